#pragma once

// Production orders against their production records: what each order asked of each product and
// input and what its records made, consumed and lost, with the inputs' labels; and the same per
// input over the orders. With its three prints.

#include "production/relatorios_pcp.h"

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

struct PRC_ERP_PCP_OP_X_AP_Args {
    int PCOD_EMP = 0;
    int PCOD_OP = 0;   // 0: every order
    int PPESQ_DT = 0;  // 1: orders whose plan is in force in the period
    int PCOD_FORN = 0; // 0: every supplier of the inputs
    QDate PDT_INI;
    QDate PDT_FIM;
};
// One row per order, product made, input and label of the input (one row without label when it
// has none): COD_OP, COD_PROD_ELAB, PRODUTO_ELAB_OP, UNID_ELAB_OP, QTD_ELAB_OP,
// COD_PROD_INSUMO_OP, PRODUTO_INSUMO_OP, UNID_INSUMO_OP, QTD_INSUMO_OP, COD_FORN,
// FORNECEDOR_INSUMO_OP, QTD_ELAB_AP, QTD_PERDA_ELAB_AP, QTD_INSUMO_AP, QTD_PERDA_INSUMO_AP,
// QTD_CONSUMO_IDEAL (the input's standard quantity × the formulas recorded), DIF_ELAB, DIF_INSUMO
// (the order's less recorded plus lost), COD_ETIQUETA, LOTE_ETIQUETA, DT_VALIDADE, QTD_ETIQUETA,
// FORNECEDOR_INSUMO_ETIQUETA, DESCRICAO_OP, QTD_REAL_ELAB_AP, QTD_REAL_INSUMO_AP, QTD_FORMULAS.
db::RowSet PRC_ERP_PCP_OP_X_AP(db::Database &db, const PRC_ERP_PCP_OP_X_AP_Args &a);

struct PRC_ERP_PCP_OP_X_AP_ANAL_INSUMO_Args {
    int PCOD_EMP = 0;
    int PCOD_OP = 0;
    int PCOD_FORN = 0;
    int PPESQ_DT = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PCOD_PROD = 0; // 0: every input
};
// One row per input over the orders: COD_PROD, DESCRICAO, UNID, QTD_INSUMO_OP,
// QTD_CONSUMO_IDEAL, QTD_INSUMO_AP, QTD_PERDA_INSUMO_AP, DIF_INSUMO.
db::RowSet PRC_ERP_PCP_OP_X_AP_ANAL_INSUMO(db::Database &db,
                                           const PRC_ERP_PCP_OP_X_AP_ANAL_INSUMO_Args &a);

// The order's production records, "7, 9".
QString ApontamentosDaOrdem(db::Database &db, int empresa, int codOp);

enum class TipoOpXAp { Sintetico, Analitico, AnaliticoInsumos };

// The header lines; an empty one is left out.
struct CabecalhoOpXAp {
    QString apontamentos;
    QString ordem;
    QString fornecedor;
    QString periodo;
    QString produto;
};
report::Document ImprimeOpXAp(const db::RowSet &linhas, TipoOpXAp tipo, const CabecalhoOpXAp &c,
                              const EmissaoPcp &e);

} // namespace tarvo::production
