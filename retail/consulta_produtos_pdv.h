#pragma once

// The products of a register's data file read by a query the program builds from the register's
// settings and the system parameters (VD_PARAMETRO.NOVA_GERACAO_PDV 'N'), in place of the
// products routine. Its columns are the routine's, so a register gets the same file from either
// read of the same data. The statements are fixed texts; every value is bound, the company
// among them.

#include "framework/db/declared_columns.h"

#include <QString>
#include <QVariantList>

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

struct ConsultaPdv {
    QString sql;
    QVariantList parametros;
};

// What the statement depends on: the register's price list and its use, and the branch rows.
struct CriterioProdutosPdv {
    int empresa = 0;
    int filial = 0;
    QString listaPreco;        // empty: no list, every product at its own price
    bool somenteDaLista = true; // PROD_LST_PRC not 'N': only the listed products
    bool precoPorFilial = false; // CE_PARAMETRO.HAB_CUSTOPORFILIAL 'S': the branch's price and
                                 // cost, and only products with a branch row
};

CriterioProdutosPdv CriterioProdutosPdvDoCaixa(db::Database &db, int empresa, int caixa);
// The read of the company's products; the list items, branch rows and stock are read apart.
ConsultaPdv MontaConsultaProdutosPdv(const CriterioProdutosPdv &criterio);
db::DeclaredRowSet ConsultaProdutosPdv(db::Database &db, int empresa, int caixa);

} // namespace tarvo::retail
