/*
 * Answers modal dialogs from a timer that keeps firing in the nested event loop they run, while
 * the action that opened them is still blocked. closeModalBox is one such answer: it records the
 * first box and then closes it.
 */
#include "ModalBoxes.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace testing_support {

void answerModalBoxes(const std::function<void()>& action, const std::function<void(QDialog*)>& answer) {
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()); box && box->isVisible())
            answer(box);
    });
    poll.start();
    // The timer is local, so polling ends when action returns.
    action();
}

BoxSeen closeModalBox(const std::function<void()>& action) {
    BoxSeen seen;
    answerModalBoxes(action, [&](QDialog* box) {
        if (seen.shown)
            return;
        seen.shown = true;
        seen.caption = box->windowTitle();
        if (auto* standard = qobject_cast<QMessageBox*>(box))
            seen.text = standard->text();
        else if (auto* label = box->findChild<QLabel*>("messageText"))
            seen.text = label->text();
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->isDefault()) {
                b->click();
                return;
            }
        // A box without a default button is closed as if cancelled.
        box->reject();
    });
    return seen;
}

} // namespace testing_support
