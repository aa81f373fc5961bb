#pragma once

// BuscaSituacaoFiscalItem of a keyed stock movement (TF_movim_est): a new item's ICMS rate and
// reduction, ST data, auxiliary CFOP, CST and FCP rate from the product's entry tax line
// (SP_ERP_GETSITFISCENTRPROD) for the header's CFOP and the partner's state. An item being
// edited keeps its values.

#include "receipt/entrada/nfe_entrada_dados.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

// The refusal (kind "I") and the control that takes the focus.
struct RecusaSituacaoFiscal {
    QString mensagem;
    QString foco; // "CFOP" or "PRODUTO"
};

// `cfop` is what the header's CFOP lookup shows, `ufParceiro` the state of the movement's
// partner (empty without one), the product item.ProdutoVinc. `ultimaAliqFcp` is the FCP rate
// the previous call left, sent again and kept for the next. Without a CFOP: "CFOP não
// informado!"; without a product: "Produto não informado!". Outputs: ICMS and RED_BASE_ICMS
// only when given, ST_PERC_MVA, ST_ALIQ_ICMS_INTERNA and ST_RED_BC_OPER_PROP 0 without, the
// auxiliary CFOP into CFOP_NFE when given, CST and CST_ICMS_ENFDECLARANTE "00" without, PERC_FCP
// and PERC_FCP_ST the same rate (0 without).
std::optional<RecusaSituacaoFiscal> BuscaSituacaoFiscalItem(db::Database &db, int empresa,
                                                            const QString &cfop,
                                                            const QString &ufParceiro,
                                                            bool itemNovo, ItemXMLEntrada &item,
                                                            QVariant &ultimaAliqFcp);

} // namespace tarvo::receipt
