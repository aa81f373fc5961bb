#pragma once

// Helpers the smaller form templates share: named actions, status bar panels, the older way of
// opening the help window, and the period date edits.

#include <QKeySequence>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QStatusBar;
class QWidget;

namespace tarvo {

// An action owned by and added to the window, with its object name, caption, hint and shortcut.
QAction *criaAcaoTemplate(QWidget *window, const QString &name, const QString &caption,
                          const QString &hint = QString(),
                          const QKeySequence &shortcut = QKeySequence());

// Adds a fixed-width panel to the status bar and returns its label.
QLabel *criaPainelStatus(QStatusBar *bar, int width, const QString &text = QString());

// A date edit with the mask "99/99/99" that reads "  /  /  " while empty.
QLineEdit *criaEditData(QWidget *parent, const QString &name);

// The help of older windows: one help window kept for the program, captioned `prefixo` + the
// form's caption without its marks + " ::", keyed "T" + the form's object name, shown modally.
void AbreAjudaAntiga(QWidget *form, const QString &prefixo = QStringLiteral(":: Ajuda -"));
class TfrmTemplateAjuda;
// The kept help window of AbreAjudaAntiga; nullptr before the first or after it was freed.
TfrmTemplateAjuda *AjudaAntigaAtual();

} // namespace tarvo
