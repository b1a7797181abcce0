#pragma once
// The application object: title, the main window, the message loop, hint tracking and the
// default error box that catches a failure escaping any handler.

#include "platform/Control.h"

#include <QObject>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

class QApplication;

namespace plat {

class Form;

class Application : public QObject, public Object {
    Q_OBJECT
public:
    static Application& instance();

    void Initialize();
    const std::string& Title() const { return title_; }
    // The application name, window class and icon name; the caption of the error box.
    void SetTitle(const std::string& title);

    void setMainForm(Form* form);

    // Where the program's bitmap resources lie, e.g. ":/art/"; handed in at start-up.
    const std::string& resourcePrefix() const { return resourcePrefix_; }
    void setResourcePrefix(const std::string& prefix) { resourcePrefix_ = prefix; }

    // Shows the main window and runs the loop until Terminate(); returns the loop's exit code,
    // 0 once Terminate() ends it.
    int Run();
    // Runs handler through dispatch() once the loop takes it: after the main window is shown when
    // posted before Run().
    void post(std::function<void()> handler);
    // Asks the loop to end; it ends when it takes the request. Once asked, later calls (closing
    // the window on the way out, say) add nothing until Run starts again.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The current hint and the handler called when it changes.
    const std::string& Hint() const { return hint_; }
    NotifyEvent OnHint;
    // Finds the control under the pointer and updates the hint; runs whenever the loop goes idle.
    void updateHint();
    // While a menu is open the hint is the highlighted item's (empty for ours).
    void setMenuHint(const std::string& hint);
    void menuClosed();

    // Runs an event handler; a failure that escapes it goes to the default error box.
    template <typename F> void dispatch(F&& handler) {
        try {
            handler();
        } catch (const std::bad_alloc&) {
            HandleException(kOutOfMemory);
        } catch (const std::length_error&) {
            // A size past what an allocation can ask for: memory, too.
            HandleException(kOutOfMemory);
        } catch (const std::exception& e) {
            HandleException(e.what());
        } catch (...) {
            HandleException("");
        }
    }
    void HandleException(const std::string& message);
    // The platform's message for an allocation that failed anywhere.
    static constexpr const char* kOutOfMemory = "Out of memory";

    // The text the error box shows: a period appended when the last character comes after ".".
    static std::string errorBoxText(const std::string& message);

private:
    Application() = default;
    void setHintText(const std::string& hint);

    std::string title_;
    std::string hint_;
    std::string resourcePrefix_;
    Form* mainForm_ = nullptr;
    bool menuOpen_ = false;
    bool terminated_ = false;
    bool hintHooked_ = false;
};

// The test seam of the default error box, in the style of every modal service of the platform:
// setNextAnswer makes the next box show nothing (its one answer is OK), consumed once;
// dropNextAnswer discards one not taken and says whether there was one; last() is the text of the
// last box.
class ErrorBox {
public:
    static void setNextAnswer();
    static bool dropNextAnswer();
    static std::optional<std::string> last();
};

// Makes the process's QApplication. Where Qt finds no display to show windows on, the process
// ends with exit code 1 after noDisplay (Windows-1252) on standard error, not with Qt's messages
// and an abort; the messages of a start that succeeds are passed on as they came.
std::unique_ptr<QApplication> makeQApplication(int& argc, char** argv, const std::string& noDisplay);

// Makes the process's QApplication (makeQApplication) for the program argv0 (Qt sees none of the
// program's options, which may not change the window), names the program's desktop entry for the
// desktop, and runs run inside it; returns what run returns. Where an X server is there (DISPLAY)
// and the user has chosen no platform (QT_QPA_PLATFORM unset or empty), Qt tries X first and
// Wayland after it.
int runInToolkit(const char* argv0, const std::string& desktopEntry, const std::string& noDisplay,
                 const std::function<int()>& run);

// Shorthand for Application::instance().dispatch(...).
template <typename F> void dispatch(F&& handler) {
    Application::instance().dispatch(std::forward<F>(handler));
}

} // namespace plat
