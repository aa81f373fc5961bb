/*
 * Keeps a line edit's text in the shape of a mask by filtering its key events. Both paths work
 * alike: the literals are stripped from the text, and the remaining raw characters are laid out
 * over the mask from the start. A printable key is handled here and never reaches the edit, while
 * other keys act on the edit first and the text is put right on release.
 */
#include "framework/ui/ry_mask_edit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tarvo {

namespace {

bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('X');
}

// Accented letters do not count, so "X" and "#" refuse them.
bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isAsciiDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

bool fits(QChar placeholder, QChar c)
{
    switch (placeholder.unicode()) {
    case u'#': return isAsciiLetter(c) || isAsciiDigit(c);
    case u'0': return isAsciiDigit(c);
    case u'X': return isAsciiLetter(c);
    default: return false;
    }
}

} // namespace

TRyMaskEdit::TRyMaskEdit(QLineEdit *edit, const QString &mask, QObject *parent)
    : QObject(parent ? parent : edit), edit_(edit), mask_(mask)
{
    if (edit_)
        edit_->installEventFilter(this);
}

// Takes a literal out wherever it occurs, not just at its mask position: "12/34" with mask "00/00"
// gives "1234". The literals should therefore be characters that the data itself does not contain.
QString TRyMaskEdit::RemoveMask(const QString &text, const QString &mask)
{
    QString out = text;
    for (QChar c : mask) {
        if (!isPlaceholder(c))
            out.remove(c);
    }
    return out;
}

QString TRyMaskEdit::LayOut(const QString &raw, const QString &mask, bool *allFitted)
{
    QString out;
    qsizetype m = 0;
    qsizetype r = 0;
    bool dropped = false;
    // A literal is written only while raw characters remain, so with mask "00/00" the raw "12"
    // gives "12" and "123" gives "12/3".
    while (m < mask.size() && r < raw.size()) {
        const QChar mc = mask[m];
        if (!isPlaceholder(mc)) {
            out += mc;
            ++m;
        } else if (fits(mc, raw[r])) {
            out += raw[r];
            ++m;
            ++r;
        } else {
            // The character is skipped but the mask position stays, so the next one is tried
            // against the same placeholder: "a1" over "00" gives "1".
            dropped = true;
            ++r;
        }
    }
    // Raw characters left over when the mask is full also count as not fitting, as with "12345"
    // over "00/00".
    if (allFitted)
        *allFitted = !dropped && r == raw.size();
    return out;
}

bool TRyMaskEdit::isLiteral(qsizetype maskIndex) const
{
    return maskIndex >= 0 && maskIndex < mask_.size() && !isPlaceholder(mask_[maskIndex]);
}

TRyMaskEditValueDetails TRyMaskEdit::valueDetails() const
{
    TRyMaskEditValueDetails details;
    if (!edit_)
        return details;
    details.text = edit_->text();
    details.textWithoutLiterals = RemoveMask(details.text, mask_);
    // A caret before the first character is reported as 1; 0 is left for an edit that is gone.
    details.caretPosition = edit_->cursorPosition() + 1;
    return details;
}

void TRyMaskEdit::typeKey(QChar key)
{
    // The key replaces the selection, as in a plain edit.
    if (edit_->hasSelectedText())
        edit_->del();
    const QString text = edit_->text();
    const int caret = edit_->cursorPosition();
    const QString raw =
        RemoveMask(text.left(caret), mask_) + key + RemoveMask(text.mid(caret), mask_);
    bool allFitted = false;
    const QString result = LayOut(raw, mask_, &allFitted);
    int newCaret = caret;
    if (allFitted) {
        newCaret = caret + 1;
        // Steps over a literal just inserted. With "12", the caret at 2 and a "3" typed, the text
        // becomes "12/3" and the caret goes to 4, not 3. A key that does not fit leaves the caret
        // where it was.
        if (caret < result.size() && isLiteral(caret))
            ++newCaret;
    }
    edit_->setText(result);
    // setText moves the caret to the end, so it has to be put back afterwards.
    edit_->setCursorPosition(std::min<int>(newCaret, int(result.size())));
}

void TRyMaskEdit::reMask()
{
    const int caret = edit_->cursorPosition();
    const QString result = LayOut(RemoveMask(edit_->text(), mask_), mask_);
    // An unchanged text is not set again, as setText would clear the undo history.
    if (result != edit_->text())
        edit_->setText(result);
    edit_->setCursorPosition(std::min<int>(caret, int(result.size())));
}

bool TRyMaskEdit::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the edit's own destructor still sends events, when it is no line edit.
    const QEvent::Type type = event->type();
    // A destroyed edit makes edit_ null, which no watched object equals, so the code below can use
    // edit_ without a check.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || watched != edit_)
        return false;
    if (type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Backspace)
            return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false; // shortcuts such as paste; re-masked on release
        const QString text = key->text();
        // Keys without text, such as the arrows, and control characters, such as that of Delete,
        // end here.
        if (text.size() != 1 || !text[0].isPrint())
            return false; // navigation and editing keys keep their meaning
        typeKey(text[0]);
        return true;
    }
    reMask();
    return true;
}

} // namespace tarvo
