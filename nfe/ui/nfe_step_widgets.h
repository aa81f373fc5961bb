#pragma once

// What the NF-e step windows share: the company and branch lists scoped to the user, and the
// coloured run logs with their "save" menu.

#include "framework/ui/rich_text_log.h"

#include <QString>
#include <Qt>

class QAction;
class QComboBox;
class QPushButton;
class QTableView;
class QTextEdit;
class QWidget;

#include <initializer_list>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::nfe {

class TdmNFe;

// The companies where the logged-in user has a record, by razão social; the logged-in company
// selected.
void PreencheEmpresasNFe(db::Database &db, QComboBox *combo);
// The company's branches the user may see (his HABVISFIL rule); none selected.
void PreencheFiliaisNFe(db::Database &db, int empresa, QComboBox *combo);
// The item's code, 0 when none is selected.
int CodigoSelecionado(const QComboBox *combo);
// Opens the NF-e status and branch lists where closed; the status's default branch, 0 without
// one. The cancellation windows start from it.
int AbreStatusEFiliais(TdmNFe &dm);

// A push button that triggers the action and follows its enabled state.
QPushButton *BotaoDaAcao(QAction *action, QWidget *parent, const char *name);

// A read-only grid over the step's log dataset: whole-row selection, no row numbers, the last
// column stretched.
QTableView *CriaGradeLog(QWidget *parent, const QString &name, db::Dataset &log);

// A column of a step's log grid: field, title, width in digits.
struct ColunaLogNFe {
    const char *campo;
    const char *titulo;
    int digitos;
};
// Titles and widths of the columns, in this order, and "Tipo" hidden. The log's fields are made
// again each time its dataset opens, so this runs after every opening.
void FormataGradeLog(QTableView *grid, db::Dataset &log,
                     std::initializer_list<ColunaLogNFe> colunas);

// The log's lines as plain text; false (and a message) when the file cannot be written.
bool SalvaLinhasLog(const QTextEdit *log, const QString &arquivo);
// The run-log helpers live in framework/ui (rich_text_log.h).
using ui::AdicionaLinhaLog;
using ui::CriaLogEtapa;
using ui::LogEmRtf;
using ui::SalvaLogComo;
using ui::SalvaLogRtf;

} // namespace tarvo::nfe
