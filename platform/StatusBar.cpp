/*
 * Puts one stretching label into a Qt status bar and keeps the text as given beside the converted
 * one shown, so that reading it back needs no conversion.
 */
#include "platform/StatusBar.h"

#include "platform/Form.h"
#include "platform/text/Win1252.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>

namespace plat {

StatusBar::StatusBar(Form& owner, const std::string& name)
    : Control(owner, new QStatusBar(parentView(owner)), name) {
    auto* bar = static_cast<QStatusBar*>(widget());
    bar->setSizeGripEnabled(false);
    // The system's status bar font, whatever the form's.
    bar->setFont(QApplication::font("QStatusBar"));
    label_ = new QLabel(bar);
    label_->setObjectName(QString::fromStdString(name) + "Text");
    label_->setTextFormat(Qt::PlainText);
    // Otherwise a long text would set the label's minimum width and keep the form from being
    // narrowed.
    label_->setMinimumWidth(1);
    bar->addWidget(label_, 1);
}

void StatusBar::SetSimpleText(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    label_->setText(win1252::toQt(text));
}

} // namespace plat
