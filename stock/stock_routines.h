#pragma once

// The server routines of stock balances. Each runs in the caller's transaction, or in one of
// its own when none is open.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

// One stock movement. The stock of a product with a master product is the master's. 'E' adds
// the quantity, 'S' takes it away, 'F' makes the balance equal to it; '0' moves the physical
// balance, '1' the fiscal, '2' both, in the branch (CE_ESTOQUEFILIAL) and in the company total
// (CE_PRODUTOS). Each movement adds one row to CE_MOVIMENTO_ESTOQUE with the signed changes,
// the history and the user. Balances change by atomic increments; the product row is locked
// first and the branch row next, so movements of one product queue one behind the other and
// two workstations never lose an update.
// A retroactive movement ('S' with a date) is dated then (at PHORA_MOVIMENTO, 23:59:59 without
// one); a setting by count is then measured against the balance at that date. The transaction
// flag is accepted and not needed.
struct SP_ERP_ALTCE_PRODUTO_ESTOQUE_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_PROD = 0;
    QString PUNID;
    QString PTIPO_MOVTO;
    double PQTD_MOVTO = 0;
    QString PHISTORICO;
    QString PUSUARIO;
    QString PTIPO_BAIXA;
    QDate PDATA_MOVIMENTO; // invalid: not dated back
    QTime PHORA_MOVIMENTO;
    std::optional<double> PCUSTO_PRODUTO; // none: the history row keeps no cost
    QString PLANC_RETROATIVO;
    QString PHAB_TRANSACAO;
};
void SP_ERP_ALTCE_PRODUTO_ESTOQUE(db::Database &db, const SP_ERP_ALTCE_PRODUTO_ESTOQUE_Args &args);

// DT_COMPRA of the product, never moved back by an older date; an invalid date changes nothing.
void SP_ERP_ALTCE_PRODUTOS_DATAULTCOMPRA(db::Database &db, int PCOD_EMP, int PCOD_PROD,
                                         const QDate &PDT_ULTCOMPRA);

// The items of the branch's entry (CE_MOVIM_ITEM, quantity above 0) wait for pricing, FLAG 'A',
// when the entry's operation (TCFO by the header's CFOP) has HAB_PRECIFICACAO 'S' and is no
// reversal; items priced (a DT_PRECIFICACAO) or saved ('I') are left alone. The two flags are
// the pricing window's to apply when it lists the items. Refuses a missing company or entry.
struct PRC_ERP_ATUALIZA_IT_PRECIF_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    QString PCUSTO_FILIAL;
    QString PVR_COMPRA_IGUAL;
};
void PRC_ERP_ATUALIZA_IT_PRECIF(db::Database &db, const PRC_ERP_ATUALIZA_IT_PRECIF_Args &args);

// After the entry's movements, each product of the entry (the item's PRODUTO is the product's
// CODBARRAS) gets as VR_MEDIO_BASE_ST, VR_MEDIO_ST and VR_MEDIO_ICMS (per unit, 2 decimals)
// (average x stock before the entry + the entry's BC_ICMS_ST, VR_ICMS_ST, VR_ICMS_ORIGINAL) /
// (stock before the entry + the entry's quantity), a negative stock before counting as 0.
// Refuses a missing company or entry.
void PRC_ERP_ATUALIZA_IMPOSTO_MEDIO_PRODUTO(db::Database &db, int PCOD_EMP, int PLANC);

// One item of a posted entry as PRC_ERP_ATUALIZA_IMPOSTO_MEDIO_PRODUTO takes it (CE_MOVIM_ITEM's
// values as written; a null amount counts as 0).
struct ItemImpostoMedio {
    QString PRODUTO; // trimmed
    double QTD = 0;
    double BC_ICMS_ST = 0;
    double VR_ICMS_ST = 0;
    double VR_ICMS_ORIGINAL = 0;
};

// As above, for a caller that has the entry's items as its posting wrote them (in ITEM order):
// the same averages without reading the items back.
void PRC_ERP_ATUALIZA_IMPOSTO_MEDIO_PRODUTO(db::Database &db, int PCOD_EMP,
                                            const QList<ItemImpostoMedio> &itens);

// One row per product of the branch (branch 0: of every branch, summed): COD_EMP, COD_FIL,
// COD_PROD, ESTOQUE, QTD_EMPENHO, ESTOQUE_REAL (the physical balance less the committed
// quantity), DESCRICAO, UNID (the product's description and unit); only PCOD_PROD when given.
db::RowSet FN_ERP_ESTOQUE_EMPENHO(db::Database &db, int PCOD_EMP, int PCOD_FIL,
                                  std::optional<int> PCOD_PROD = std::nullopt);

// The fiscal counterpart, one row per branch and product (branch 0: every branch) of
// VW_ERP_ESTOQUE_EMPENHO_FISCAL: COD_EMP, COD_FIL, COD_PROD, ESTOQUE (the fiscal balance),
// QTD_EMPENHO, ESTOQUE_REAL.
db::RowSet FN_ERP_ESTOQUE_EMPENHO_FISCAL(db::Database &db, int PCOD_EMP, int PCOD_FIL);

// The product's stock in each branch of the company (only those of TUSUARIOS_VISFILIAL when a
// user is given): COD_FIL, FILIAL, ESTOQUE (the fiscal balance when PFISC is "S"),
// QTD_EMPENHO.
db::RowSet SP_ERP_CONS_ESTOQUE_VISFILIAL_USUARIO(db::Database &db, int PCOD_EMP, int PCOD_PROD,
                                                 std::optional<int> PCOD_USER,
                                                 const QString &PFISC);

} // namespace tarvo::stock
