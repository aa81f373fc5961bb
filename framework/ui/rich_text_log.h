#pragma once

// A coloured run log (a QTextEdit) saved as rich text, so it reopens with its colours.

#include <QByteArray>
#include <QString>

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

} // namespace tarvo::ui
