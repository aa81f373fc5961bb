#pragma once

// A coloured run log (a QTextEdit) saved as rich text, so it reopens with its colours.

#include <QByteArray>
#include <QString>
#include <Qt>

class QAction;
class QTextEdit;
class QWidget;

namespace tarvo::ui {

// The log as rich text (RTF 1.x): its lines, each piece in its colour, in one font.
QByteArray LogEmRtf(const QTextEdit *log);
// LogEmRtf into the file; false (and a message) when it cannot be written.
bool SalvaLogRtf(const QTextEdit *log, const QString &arquivo);
// Asks for a file ("RichText|*.rtf", starting in the program's folder) and saves the log there
// as rich text.
void SalvaLogComo(QWidget *parent, const QTextEdit *log);

// A read-only run log with both scroll bars, the hint about saving, and `salvar` on its
// right-click menu.
QTextEdit *CriaLogEtapa(QWidget *parent, const QString &name, QAction *salvar);
// Appends the line; the colour becomes the log's, and the window repaints at once.
void AdicionaLinhaLog(QTextEdit *log, const QString &texto, Qt::GlobalColor cor);
// Appends the trimmed line: kind "E" red, bold and underlined, any other black and plain; the
// log returns to black plain text afterwards.
void AdicionaLinhaLog(QTextEdit *log, const QString &texto, const QString &tipo);

} // namespace tarvo::ui
