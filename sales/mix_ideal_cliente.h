#pragma once

// The customer's ideal mix as the customer register's page "Mix Ideal" shows it.

#include "framework/db/row_set.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// PRC_ERP_MIXIDEAL_TREEVIEW_CLIENTES (company PCOD_EMP, customer PCOD_CLI, its activity
// PCOD_ATIV): in rows, one per product of the mixes in force that reach the
// customer: TIPO 1 "Mix por atividade" (the mixes of the customer's activity; COD_MESTRE the
// activity), 2 "Mix por cliente" (the customer's own; COD_MESTRE the customer), 3 "Mix
// livre/promocional" (free mixes valid today, both ends included; COD_MESTRE the mix), with
// TIPO_DESC, DESCRICAO_MESTRE, COD_MIX, COD_PROD and DESC_PROD, ordered by TIPO, COD_MESTRE
// and DESC_PROD. returnValue 0.
struct PRC_ERP_MIXIDEAL_TREEVIEW_CLIENTES_Result {
    int returnValue = 0;
    db::RowSet rows;
};
PRC_ERP_MIXIDEAL_TREEVIEW_CLIENTES_Result
PRC_ERP_MIXIDEAL_TREEVIEW_CLIENTES(db::Database &db, int PCOD_EMP, int PCOD_CLI, int PCOD_ATIV);

// A node of the tree: its caption and children.
struct NoMixIdeal {
    QString texto;
    QList<NoMixIdeal> filhos;
};

// The tree of the routine's rows: a top node per change of TIPO (captioned TIPO_DESC); under
// TIPO 3 a node per change of COD_MESTRE (DESCRICAO_MESTRE) holding its products; under the
// other types the products (DESC_PROD) directly.
QList<NoMixIdeal> MontaMixIdeal(const db::RowSet &linhas);

} // namespace tarvo::sales
