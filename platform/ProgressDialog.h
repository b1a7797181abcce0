#pragma once
// A long task run on a thread of its own while the window stays live: the window repaints but
// takes no input, and once the task has taken half a second a modal box shows how far it is,
// with a button that asks it to stop.

#include "platform/base/Progress.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace plat {

enum class ProgressAnswer { Finish, Cancel };

// The caption and text of a ProgressDialog::run call, and whether its box showed.
struct ProgressRecord {
    std::string caption;
    std::string text;
    bool shown = false;
};

class ProgressDialog {
public:
    // Runs task(progress) on another thread and returns when it ends, throwing what it threw;
    // after the box's button, the task is asked to stop and throws plat::Cancelled when it
    // does. caption and text are Windows-1252; the box is modal to the active window.
    static void run(const std::string& caption, const std::string& text,
                    const std::function<void(Progress&)>& task);

    // The test seam, in the style of every modal service of the platform: setNextAnswer makes
    // the next run show no box and either let the task finish or ask it to stop at once, the
    // task then running on the calling thread (consumed once); dropNextAnswer discards one not taken and says
    // whether there was one; last() is the last run.
    static void setNextAnswer(ProgressAnswer answer);
    static bool dropNextAnswer();
    static std::optional<ProgressRecord> last();
    // How long a task runs before its box shows: half a second unless a test sets another.
    static void setShowDelay(std::chrono::milliseconds delay);
    static std::chrono::milliseconds showDelay();
};

} // namespace plat
