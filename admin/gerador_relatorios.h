#pragma once

// The report generator's menu: the folders and reports granted to the signed-in user in the
// current company (TMORVICREL_USUARIOS), as the menu window shows them.

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

struct NoGeradorRelatorios {
    QString texto;
    bool relatorio = false; // a report (picture 1), else a folder (picture 0)
    int pasta = 0;          // FOLDER_ID
    QList<NoGeradorRelatorios> filhos;
};

// The tree: a folder row (ITEM_ID 0) is a top node named without its leading "-->"; a report
// row goes under the last folder added; a report of folder 0 is a top node. Rows by FOLDER_ID,
// ITEM_NAME.
QList<NoGeradorRelatorios> ArvoreGeradorRelatorios(db::Database &db, int empresa, int usuario);

} // namespace tarvo::admin
