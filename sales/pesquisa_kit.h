#pragma once

// The kit wizard's search of existing kits (PRC_ERP_PESQUISA_KIT). A kit is a product with a
// product tree (CE_ARVOREPRODUTOS rows under its COD_PROD): its components and their quantity
// in one kit. The search lists, for the company's kits whose description holds the typed text
// (case and accents aside), one row per component with the tree's own price as the previous
// price, today's price in the chosen list and the stock at the branch. Every value is bound.

#include "framework/db/row_set.h"

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct FiltroKit {
    int company = 0;
    int branch = 0;
    QString priceList;
    QString descricao;
};

// CH, EX, COD_PROD, DESCRICAO_KIT, COD_COMPONENTE, DESCRICAO_COMP, UNID, SALDO_ESTOQUE,
// QTD_COMPONENTE, VR_VENDA_ORIG, VR_VENDA_ORIG_TOTAL, VR_VENDA, VR_TOTAL, PESO_BRUTO,
// PESO_TOTAL, FATOR, FATORUN, FAT_OBRGMULTUNDSAUX, PERC_TOLERANCIA_FC, PE_QTD, PE_UNID; by
// kit description, kit and component, the rows of one kit together. A component without a
// price in the list has VR_VENDA 0; without a stock row, SALDO_ESTOQUE 0.
db::RowSet PesquisaKit(db::Database &db, const FiltroKit &filtro);

// PRC_ERP_PESQUISA_KIT: PesquisaKit of company PCOD_EMP, price list PCOD_LSTPRC, branch
// PCOD_DIV and description text PFILTRO_DESC.
db::RowSet PRC_ERP_PESQUISA_KIT(db::Database &db, int PCOD_EMP, const QString &PCOD_LSTPRC,
                                int PCOD_DIV, const QString &PFILTRO_DESC);

} // namespace tarvo::sales
