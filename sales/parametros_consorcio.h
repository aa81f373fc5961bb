#pragma once

// The business-consortium parameters (CE_PARAM_CONS_EMP, one row per company and branch, with
// the fiscal treatments it counts in CE_PARAM_CONS_EMP_FISCAL) behind TfrmParamConsEmp and the
// supply-order run: the checks, the save of the row and its treatments in one transaction, the
// deletion of both, the reading of a branch's row and the company's treatments to choose from.

#include "invoicing/trat_fisc_register.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct ParametroConsorcio {
    int ID_PARAM = 0; // 0: a new row
    int COD_DIV = 0;
    int COD_CLI = 0;
    QString COD_LSTPRC;
    int COD_TIPO_OP = 0;
    QList<int> tratamentos; // COD_TRAT_FISC, as the grid holds them
};

// The checks of a save, in the window's order ("COD_DIV", "COD_CLI", "COD_LSTPRC",
// "COD_TIPO_OP" or "tratamentos" to focus). Treatments with a code of 0 are not counted.
invoicing::RecusaRegistro ValidaParametroConsorcio(db::Database &db, int company,
                                                   const ParametroConsorcio &p);

// Saves the row and its treatments in one transaction: a new row takes the next ID_PARAM of the
// whole table and the creation stamps, an alteration its own; the treatments are replaced by
// the ones given, each once and none of code 0. A second row for the branch is refused (by the
// check and by the table's key). Returns ID_PARAM; throws the check's or the database's message.
int GravaParametroConsorcio(db::Database &db, int company, ParametroConsorcio p,
                            const QString &user);

// Deletes the row and its treatments in one transaction.
void ExcluiParametroConsorcio(db::Database &db, int company, int idParam);

// The branch's row with its treatments; false when there is none.
bool LeParametroConsorcio(db::Database &db, int company, int branch, ParametroConsorcio &p);

struct TratamentoConsorcio {
    int COD_TRAT_FISC = 0;
    QString COD_FISCAL;
    QString DESCRICAO;
};
// The company's fiscal treatments, by code.
QList<TratamentoConsorcio> TratamentosConsorcio(db::Database &db, int company);

} // namespace tarvo::sales
