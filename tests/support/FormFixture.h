#pragma once
// The real window, shown and active, with its 20 ms tick driven by hand, and helpers that act on
// it the way a user does: press a button, choose a menu item, type keys.

#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "support/ModalBoxes.h"
#include "support/Text.h"
#include "support/Views.h"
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
#include <vector>

namespace plat {
class BitBtn;
}

namespace testing_support {

// A clipboard that cannot be taken.
struct UnavailableClipboard : plat::ClipboardBackend {
    bool setText(const QString&) override { return false; }
    bool clear() override { return false; }
};

// Runs the event loop until pred holds or timeoutMs passes; returns whether it held.
// Use as ASSERT_TRUE(waitFor(...)): QTest's own waiting macros say nothing to GoogleTest.
bool waitFor(const std::function<bool()>& pred, int timeoutMs = 5000);

// Opens the menu that holds item from the menu bar of window with the mouse, and clicks the item.
// A hidden or disabled item fails the test and is not clicked; returns whether it was.
bool chooseIn(QMainWindow* window, QAction* item);

class FormTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Fails the test when a seam answer set for a dialog was never taken.
    void TearDown() override;

    TForm1& form() { return *form_; }
    void tick();

    // Commands as the user gives them, after the 20 ms refresh has run: a mouse click on the
    // button, a click on the item in its opened menu. A hidden or disabled control fails the
    // test and is not clicked; both return whether they clicked.
    bool press(plat::BitBtn* button);
    bool choose(plat::MenuItem* item);

    // Types text into the focused widget as key presses; letters beyond ASCII come as key events
    // that carry only their text, as an input method sends them.
    void typeKeys(const QString& text);
    QWidget* focused() const;
    // The list's rows, top to bottom.
    std::vector<std::string> rows();

private:
    std::unique_ptr<TForm1> form_;
};

} // namespace testing_support
