/*
 * Turns the message service's requests into modal Qt dialogs and their results back into the
 * service's own values. Both calls block until the user answers, and Qt's event loop runs
 * meanwhile, so other handlers can run before they return.
 */
#include "framework/ui/qt_message_presenter.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <limits>

namespace tarvo {

namespace {

QMessageBox::Icon toQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    // No icon is also the answer for a value outside the enumeration.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton toQtButton(MessageButton button)
{
    switch (button) {
    case MessageButton::Ok:
        return QMessageBox::Ok;
    case MessageButton::Cancel:
        return QMessageBox::Cancel;
    case MessageButton::Yes:
        return QMessageBox::Yes;
    case MessageButton::No:
        return QMessageBox::No;
    case MessageButton::None:
        break;
    }
    return QMessageBox::NoButton;
}

} // namespace

MessageButton QtMessagePresenter::present(const MessageRequest &request)
{
    QWidget *owner = request.ownedByApplication ? QApplication::activeWindow() : nullptr;
    // Messages break lines with CR as well as LF; the box only breaks on LF.
    QString text = request.text;
    // The pairs go first: replacing lone CRs first would turn "A\r\nB" into two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(toQtIcon(request.icon), request.caption, text, QMessageBox::NoButton, owner);
    for (MessageButton b : request.buttons)
        box.addButton(toQtButton(b));
    // Must follow the loop above, as Qt only accepts a default among the buttons already added.
    box.setDefaultButton(toQtButton(request.defaultButton));
    // With no owner window to keep it in front, the box is pinned on top and activated by hand.
    if (!request.ownedByApplication) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.show();
        box.raise();
        box.activateWindow();
    }
    const int pressed = box.exec();
    for (MessageButton b : request.buttons) {
        if (pressed == toQtButton(b))
            return b;
    }
    // Closed with Esc or the title bar: the escape button, as the platform box reports it.
    if (request.buttons.contains(MessageButton::Cancel))
        return MessageButton::Cancel;
    // So Yes and No without Cancel gives No, while a lone Ok falls to the last line and gives Ok.
    if (request.buttons.contains(MessageButton::No))
        return MessageButton::No;
    return request.buttons.isEmpty() ? MessageButton::Ok : request.buttons.first();
}

// An empty result means the user cancelled; an accepted blank text comes back as an empty string,
// so callers can tell them apart.
std::optional<QString> QtMessagePresenter::ask(const InputRequest &request)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(request.caption);
    dialog.setLabelText(request.prompt);
    if (request.integer) {
        dialog.setInputMode(QInputDialog::IntInput);
        // QInputDialog's range is 0 to 99 by default. It must be widened before the value is set,
        // or 150 would be cut to 99.
        dialog.setIntRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        // Blank or non-numeric initial text starts the box at 0.
        dialog.setIntValue(request.initialText.trimmed().toInt());
    } else {
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setTextValue(request.initialText);
        if (request.password)
            dialog.setTextEchoMode(QLineEdit::Password);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return request.integer ? QString::number(dialog.intValue()) : dialog.textValue();
}

} // namespace tarvo
