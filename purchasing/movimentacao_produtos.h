#pragma once

// The product-movement routine.
//
// PRC_ERP_CONS_MOV_PRODUTOS: one row per product of the company with a balance or a movement in the
// branch:
// - SALDO_ANT: the fiscal ("book") balance before the initial date (CE_MOVIMENTO_ESTOQUE);
// - QTD_COMPRA, VR_TOTAL_COMPRA: the items of the branch's stock entries (CE_MOVIM) dated in
//   the period; those whose CFOP is the branch's custom entry CFOP (CE_PARAM_REL_MOV_PRODUTOS,
//   compared without dots) go to QTD_ENTRADA_PERSO, VR_ENTRADA_PERSO instead;
// - QTD_VENDA, VR_TOTAL_VENDA: the items not cancelled of the branch's finalised sales orders
//   (SITUACAO 'F') whose order or delivery date falls in the period; those of the three custom
//   movement types go to QTD_SAIDA_PERSO_n, VR_SAIDA_PERSO_n instead;
// - SALDO_CONTABIL: SALDO_ANT plus the entries less the exits above; SALDO_FISICO: the physical
//   balance at the end of the final date; QTD_QUEBRA = SALDO_FISICO − SALDO_CONTABIL, and
//   PERC_QUEBRA its percentage of SALDO_CONTABIL (0 without one);
// - VR_UNIT_COMPRA, VR_UNIT_VENDA: total over quantity (0 without quantity); VR_COMPRA_ATUAL the
//   product's purchase value, which values VR_SALDO_ANT and VR_SALDO_FISICO;
// - LUCROS: VR_TOTAL_VENDA less QTD_VENDA at VR_COMPRA_ATUAL; PERCENTUAL_LUCRO the sum of LUCROS
//   over the sum of VR_TOTAL_VENDA × 100 for the whole result (0 without sales), the same on
//   every row;
// - the custom columns' titles from the branch's parameter row (empty without one).
// Rows come by class description, then by the chosen order and direction, then description.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

struct PRC_ERP_CONS_MOV_PRODUTOS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDATA_INI;
    QDate PDATA_FIM;
    int PTIPO_DATA_VENDAS = 0; // 0 order date, 1 delivery date
    QString PCLASSE;           // "(0,3)"; the code 0: all classes
    int PATIVOS = 0;           // 0 active, 1 inactive, 2 both
    int PORDENACAO = 0;        // 0 to 10
    int PTIPO_ORDENACAO = 0;   // 0 ascending, 1 descending
};
db::RowSet PRC_ERP_CONS_MOV_PRODUTOS(db::Database &db, const PRC_ERP_CONS_MOV_PRODUTOS_Args &args);

struct FiltroMovProdutos {
    int empresa = 0;
    int filial = 0;
    QDate inicio, fim;
    int tipoDataVendas = 0;
    QString classes = QStringLiteral("(0)");
    int ativos = 0;
    int ordenacao = 0;
    int tipoOrdenacao = 0;
};
db::RowSet ConsultaMovProdutos(db::Database &db, const FiltroMovProdutos &filtro);

// The parameter rows of the current company for the window's list: every branch, or those
// whose corporate name contains (`semelhanca`) or equals the text, by branch.
db::RowSet PesquisaParametrosRelMovProdutos(db::Database &db, int empresa, const QString &texto,
                                            bool semelhanca, bool todos);

} // namespace tarvo::purchasing
