#pragma once

// The purchase suggestion routines, PRC_ERP_CONS_SUGCOMPRAS (one row per branch and product) and
// PRC_ERP_CONS_SUGCOMPRAS_AGRUPADO (the branches added together, COD_FIL 0), with the same
// thirty parameters, and the per-user column choice PRC_ERP_ATUALIZA_CC_SUGESTAO_COLUNAS_USUARIO.
//
// Lists (PCOD_DIV, PMERCADORIA, PCLASSE, PFABRICANTE, PTIPO_MOVTO, PCOMPRADOR) arrive as
// "(1,2)", "(000)" (all) or "()" (none: no row) and are read by the list-parameter parser, which
// refuses anything else; every value is bound.
//
// What the figures mean here:
// - stock (ESTOQUE): the branch's physical balance in CE_ESTOQUEFILIAL;
// - minimum, maximum, lead time (DIAS_ENTREGA) and days of stock: the branch's row of
//   CE_PRODUTOS_FILIAL, else the product's own;
// - open sales (PED_VENDA_EM_ABERTO): items not cancelled of the branch's sales orders open, for
//   separation or in process ('A', 'S', 'P'), whatever their date; ESTOQUE_R = stock less them;
// - open purchases (PED_COMPRA_EM_ABERTO): open items ('ABE') of purchase orders open, approved
//   or in process ('A', 'P', 'N') of the branch; with PPED_COMPRAS_ABERTO 1 only orders dated
//   in the purchases period;
// - consumption (CONSUMO_NO_PERIODO): items not cancelled of the branch's concluded sales
//   orders ('F') dated in the sales period, of the chosen movement types;
// - CD branch and stock: the branch whose COD_DIV_INTEGRACAO is the row branch's
//   COD_CENTRO_DISTRIB_FORN, and its physical balance of the product (none: 0 and 0);
// - quantity at the delivery date (QTD_DATA_ENTREGA): ESTOQUE_R less the daily consumption of
//   the period times the lead time (open purchases are not counted: rule 7 subtracts them);
// - reorder point: type 0 (consumption / days of the period) x lead time + minimum (a one-day
//   period counts as one day); type 1 consumption x (lead time + margin), at least the minimum;
// - last purchase: the latest item of a purchase order not cancelled, company-wide;
// - a branch with a replenishment price list (TDIVISAO.COD_LSTPRC_REPOSICAO) takes the price of
//   that list and the row keeps the list in COD_LSTPRC.
// Quantities come in the unit of PUNID_PROD (0 base, 1 purchase factor, 2 standard package),
// the first QTD_COMPRA and VR_UNIT_COMPRA by the rules of PTIPO_SUG_QTD and PTIPO_SUG_VALOR.
// VR_UNIT_BASE carries the base-unit price the client-side rules convert from.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::purchasing {

struct PRC_ERP_CONS_SUGCOMPRAS_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PMERCADORIA;
    QString PCLASSE;
    QString PFABRICANTE;
    int PFORNECEDOR = 0;
    int PATIVOS = 0;
    int PORDEM = 0;
    int PQTD_ESTOQUE = 0;
    int PQTD_ESTOQUE_PP = 0;
    double PPERC_ESTOQUE = 0; // read only with PQTD_ESTOQUE 1
    double PPERC_ESTOQUE_PP = 0;
    int PPED_COMPRAS_ABERTO = 0;
    QString PTIPO_MOVTO;
    int PUNID_PROD = 0;
    QString PGRUPO_ABC;
    QDate PDT_COMPRA_INI;
    QDate PDT_COMPRA_FIM;
    QString PCOMPRADOR;
    int PTIPO_CALC_PONTO_PEDIDO = 0;
    int PTIPO_SUG_QTD = 0;
    double PVAR_SUG_QTD = 0;
    int PTIPO_SUG_VALOR = 0;
    QString PCOD_LST_PRC_VALOR;
    int PMARGEM_LEAD_TIME = 0;
    QString PSALDO_CD;
    QString PUTILIZA_FATOR;
    QString PEXIBE_ULT_COMPRA;
};
db::RowSet PRC_ERP_CONS_SUGCOMPRAS(db::Database &db, const PRC_ERP_CONS_SUGCOMPRAS_Args &args);

using PRC_ERP_CONS_SUGCOMPRAS_AGRUPADO_Args = PRC_ERP_CONS_SUGCOMPRAS_Args;
db::RowSet PRC_ERP_CONS_SUGCOMPRAS_AGRUPADO(db::Database &db,
                                            const PRC_ERP_CONS_SUGCOMPRAS_AGRUPADO_Args &args);

// Each optional column 'S' shown, anything else hidden (stored 'N').
struct PRC_ERP_ATUALIZA_CC_SUGESTAO_COLUNAS_USUARIO_Args {
    int PCOD_EMP = 0;
    int PCOD_USER = 0;
    QString PEST_MIN;
    QString PEST_MAX;
    QString PPONTO_PEDIDO;
    QString PESTOQUE;
    QString PPED_VENDA_EM_ABERTO;
    QString PESTOQUE_R;
    QString PPED_COMPRA_EM_ABERTO;
    QString PCONSUMO_NO_PERIODO;
    QString PQTD_BONIF_COMPRA;
    QString PDIAS_ESTOQUE;
    QString PLEAD_TIME;
    QString PQTD_DATA_ENTREGA;
    QString PQTD_ESTOQUE_CD;
    QString PCOD_DIV_CD;
    QString PFABRICANTE;
    QString PCLASSE;
    QString PDATA_ULT_COMPRA;
    QString PQTD_ULT_COMPRA;
    QString PVR_ULT_COMPRA;
    QString PQTD_COMPRA_ORIGINAL;
    QString PALERTA;
    QString PICONE_ALERTA;
};
void PRC_ERP_ATUALIZA_CC_SUGESTAO_COLUNAS_USUARIO(
    db::Database &db, const PRC_ERP_ATUALIZA_CC_SUGESTAO_COLUNAS_USUARIO_Args &args);

// The 22 optional columns, in the order of the column routine's parameters.
const QStringList &colunasOpcionaisSugestao();

// The column routine's member of each of them, in the same order: a window with one box per
// column fills the arguments in a loop.
using MembroColunaSugestao = QString PRC_ERP_ATUALIZA_CC_SUGESTAO_COLUNAS_USUARIO_Args::*;
const std::array<MembroColunaSugestao, 22> &membrosColunasOpcionaisSugestao();

} // namespace tarvo::purchasing
