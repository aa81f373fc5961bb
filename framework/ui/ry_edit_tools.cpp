/*
 * Limits what can be typed into a line edit, by kind: letters and digits go through a mask object,
 * integers and decimals through an event filter on the edit. The filter turns a key press into one
 * character, asks the validation rules about it and swallows the press when they answer with the
 * null character. A kind outside the three attaches nothing.
 */
#include "framework/ui/ry_edit_tools.h"

#include "framework/core/errors.h"
#include "framework/core/ry_validations.h"
#include "framework/ui/ry_mask_edit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tarvo {

QChar DecimalEditKeyPress(QLineEdit *edit, QChar key, int decimalPlaces)
{
    if (!edit)
        return key;
    return TRyValidations::DecimalKeyFilter(edit->text(), key, decimalPlaces,
                                            edit->cursorPosition());
}

TRyEditTools::TRyEditTools(QLineEdit *edit, int kind, QObject *parent)
    : QObject(parent ? parent : edit), edit_(edit), kind_(kind)
{
    // The initialisers tolerate null, so the test can wait until here; nothing is attached before
    // the throw.
    if (!edit)
        throw Error(QStringLiteral("[TRyEditTools] O componente EDIT passado como parâmetro não "
                                   "está devidamente instanciado."));
    if (kind_ == Alphanumeric)
        mask_ = new TRyMaskEdit(edit, QString(255, QLatin1Char('#')), this);
    else if (kind_ == Integer || kind_ == Decimal)
        edit->installEventFilter(this);
}

bool TRyEditTools::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the edit's own destructor still sends events, when it is no line edit.
    if (event->type() != QEvent::KeyPress || watched != edit_)
        return false;
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    QChar key;
    if (keyEvent->key() == Qt::Key_Backspace)
        key = TRyValidations::Backspace;
    else if (keyEvent->key() == Qt::Key_Tab)
        key = TRyValidations::Tab;
    else if (keyEvent->text().size() == 1 && keyEvent->text()[0].isPrint())
        key = keyEvent->text()[0];
    else
        return false; // navigation keys, shortcuts: not typed characters
    // Ctrl+Backspace and the like get this far as Backspace, so commands are let through here,
    // past the filter.
    if (keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QChar filtered = kind_ == Integer ? TRyValidations::IntegerKeyFilter(key)
                                            : DecimalEditKeyPress(edit_, key, DecimalPlaces);
    return filtered.isNull(); // refused keys never reach the edit
}

} // namespace tarvo
