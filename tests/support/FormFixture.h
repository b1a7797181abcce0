#pragma once
// The real window, shown and active on the offscreen platform, with its 20 ms tick driven by
// hand, and helpers that act on it the way a user does.

#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/TestAccess.h"
#include "ui/Form1.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

class QWidget;

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace testing_support {

// The Qt objects behind the components, for acting on them as a user does.
inline QWidget* qtWidget(const plat::Control* c) {
    return plat::TestAccess::widget(*c);
}
inline QMainWindow* qtWindow(const plat::Form& f) {
    return plat::TestAccess::window(f);
}
inline QWidget* qtClient(const plat::Form& f) {
    return plat::TestAccess::client(f);
}
inline QAction* qtAction(const plat::MenuItem* item) {
    return plat::TestAccess::action(*item);
}
inline QMenu* qtMenu(const plat::MenuItem* item) {
    return plat::TestAccess::menu(*item);
}

// Windows-1252 bytes from a UTF-8 literal, for readable expectations.
std::string cp(const char* utf8);

// A clipboard that cannot be taken.
struct UnavailableClipboard : plat::ClipboardBackend {
    bool setText(const QString&) override { return false; }
    bool clear() override { return false; }
};

// What a modal box showed before the helper closed it.
struct BoxSeen {
    bool shown = false;
    QString caption;
    QString text;
};

// Runs the event loop until pred holds or timeoutMs passes; returns whether it held.
// Use as ASSERT_TRUE(waitFor(...)): QTest's own waiting macros say nothing to GoogleTest.
bool waitFor(const std::function<bool()>& pred, int timeoutMs = 5000);

// Runs action; the first error box that opens meanwhile is read and dismissed with OK.
BoxSeen closeErrorBox(const std::function<void()>& action);

class FormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TForm1& form() { return *form_; }
    void tick();
    // Types text into the focused widget with real key events.
    void typeKeys(const QString& text);
    QWidget* focused() const;
    // Finds a widget or action of the window by its objectName.
    QWidget* widget(const char* name) const;

private:
    std::unique_ptr<TForm1> form_;
};

} // namespace testing_support
