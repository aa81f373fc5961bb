#pragma once

// Plain text logs beside the audit trail, in folders of the program's home folder: the step
// trace of long routines (Logs_Desempenho, switched on per routine by TDESEMPENHO) and the
// error file of the barcode batch receipt (Logs_CodeBar). Each call writes a new small file,
// so workstations never share one.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::app {

// Writes "Log_<computer>_<dd_mm_yy_hh_mm_ss_zzz>_<step>.txt" in Logs_Desempenho: a line of
// 108 asterisks, then the user, the computer, the routine and the step. Throws tarvo::Error
// when the folder or the file cannot be written.
void GravaLogDesempenho(const QString &routine, const QString &user, const QString &step);

// "S" when TDESEMPENHO has the routine with ATIVO 'S', otherwise "N".
QString LogDesempenhoAtivo(const QString &routine, db::Database &db);

// Writes "Log_<batch>_<dd_mm_yy_hh_mm_ss>.txt" in Logs_CodeBar (asterisks, user, batch and
// message), then shows the message and a second box saying the batch was not closed and the
// file was saved, both captioned "Aviso do Sistema" with the error icon. File errors reach the
// caller before any box.
void GravaLogCodeBar(const QString &message, const QString &batch, const QString &user);

// The failure file those logs share: "Log_<key>_<dd_mm_yy_hh_mm_ss>.txt" in `folder` of the home
// folder, a line of 108 asterisks and then `lines`; a file of the same name is overwritten.
// Returns its path; throws tarvo::Error when it cannot be written.
QString GravaLogFalha(const QString &folder, const QString &key, const QStringList &lines);
// A run log in `pasta`, a folder of this system (the handheld capture's logs, in folders under
// PDAS_CONFIG.ORIGEM_ARQUIVO): "<prefixo><dd_mm_yy_hh_mm_ss>.txt" of `quando` (now when
// invalid), `linhas` one a line, written whole under a temporary name and then put in place of
// a file of the same name. The folder is created when missing, one level: its parent must
// exist. Returns the file's path; throws tarvo::Error when it cannot be written. GravaLogFalha
// writes through it.
QString GravaLogExecucao(const QString &pasta, const QString &prefixo, const QStringList &linhas,
                         const QDateTime &quando = QDateTime());
// The line of 108 asterisks that opens and divides those logs.
QString LinhaAsteriscosLog();
// "VERSÃO VEDAROZUDU         : " and the program's file version, the run logs' second line.
QString LinhaVersaoLog();

// The two error boxes after a failure file: the message, then the closing text.
void MostraFalhaGravada(const QString &message, const QString &closing);

} // namespace tarvo::app
