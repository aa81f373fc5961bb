#pragma once

// The QWidget destructor hides a widget and takes the focus from the edit inside it only after
// the destructors of the classes built on QWidget have run: an edit then says its editing
// finished, a model says it was reset, and a handler connected to the widget would run on a
// part of it already gone. A widget whose descendants' signals reach its own handlers cuts them
// at the start of its destructor.

class QObject;

namespace tarvo::ui {

// Disconnects every signal of owner's descendants from owner (its slots and the handlers
// connected with it as their context); connections between other objects stay.
void cutChildSignals(QObject *owner);

} // namespace tarvo::ui
