#pragma once

// The foot of the older plain report forms: the status bar with its first panel, and the help
// on F1 and on the form's "Ajuda" button.

class QLabel;
class QPushButton;
class QStatusBar;
class QVBoxLayout;
class QWidget;

namespace tarvo::reports {

// Adds the status bar `StatusBar1` under `raiz` and returns its panel 0; F1 and `ajuda` (when
// given) open the form's help.
QLabel *RodapeFormaAntiga(QWidget *form, QVBoxLayout *raiz, QStatusBar *&barra,
                          QPushButton *ajuda);

} // namespace tarvo::reports
