#pragma once
// Acting while a modal box is up: the box is answered from inside the nested loop it runs.

#include <QString>
#include <functional>

class QDialog;

namespace testing_support {

// What a modal box showed before the helper closed it.
struct BoxSeen {
    bool shown = false;
    QString caption;
    QString text;
};

// Runs action; while it runs, answer gets the modal dialog that is up each time the event loop
// looks (every 5 ms). answer closes it, or leaves it for a later look.
void answerModalBoxes(const std::function<void()>& action, const std::function<void(QDialog*)>& answer);

// Runs action; the first modal box that opens meanwhile (the error box or a message dialog) is
// read and closed with its default button.
BoxSeen closeModalBox(const std::function<void()>& action);

} // namespace testing_support
