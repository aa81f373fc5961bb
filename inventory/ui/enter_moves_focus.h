#pragma once

class QWidget;

namespace tarvo::inventory {

// Enter (or Return) in `from` moves the focus to `to` instead of reaching the dialog's default
// button; a widget without a returnPressed of its own (a date picker) needs this.
void EnterMovesFocus(QWidget *from, QWidget *to);

} // namespace tarvo::inventory
