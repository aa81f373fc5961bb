#pragma once

// The frame every template window shares: the button row at the bottom right, in the order
// the window's own actions, then Ajuda, then Fechar; standard icons beside the captions; and a
// status bar that shows the user and the record's state. Internal names (the window's unit or
// class) stay in their panels for support, out of sight.

class QAction;
class QApplication;
class QBoxLayout;
class QLabel;
class QStatusBar;
class QToolBar;
class QWidget;

namespace tarvo::ui {

// Puts `bar` at the right end of a new row added to `layout`, with its buttons' icons beside
// their captions.
void addButtonRow(QBoxLayout *layout, QToolBar *bar);

// Gives the window's known actions (actNovo, actSalvar, actImprimir, actAjuda, actFechar, …)
// and push buttons of the same names (btnImprimir, btnFechar, …) the style's standard icon,
// leaving an icon the window set.
void applyStandardIcons(QWidget *window);

// A permanent panel at the bar's right with "Usuário: NAME" of the logged-in user.
QLabel *addUserPanel(QStatusBar *bar);

// Hides a status panel that holds an internal name; its text is kept.
void hideInternalNamePanel(QLabel *panel);

// A scrolled area filling `page`, for content taller than the screen; returns the widget to
// lay the content out on (controls added to its layout move into it).
QWidget *scrollingPage(QWidget *page);

// `content` inside a scrolled area (a tab page taller than the screen); returns the area.
QWidget *scrolled(QWidget *content);

// The look of every form's controls: read-only text boxes get one look, the window's grey of
// a disabled combo, kept in step when a box turns read-only or editable; combo boxes take a
// sensible width (20 characters) instead of their longest item's, and grow with the layout.
void installFormLook(QApplication &application);

} // namespace tarvo::ui
