#include "receipt/entrada/situacao_fiscal_movimento.h"

#include "invoicing/item_tax_situation.h"

namespace tarvo::receipt {

using namespace Qt::StringLiterals;

std::optional<RecusaSituacaoFiscal> BuscaSituacaoFiscalItem(db::Database &db, int empresa,
                                                            const QString &cfop,
                                                            const QString &ufParceiro,
                                                            bool itemNovo, ItemXMLEntrada &item,
                                                            QVariant &ultimaAliqFcp)
{
    if (cfop.trimmed().isEmpty())
        return RecusaSituacaoFiscal{u"CFOP não informado!"_s, u"CFOP"_s};
    if (item.ProdutoVinc == 0)
        return RecusaSituacaoFiscal{u"Produto não informado!"_s, u"PRODUTO"_s};
    if (!itemNovo)
        return std::nullopt;
    const invoicing::SP_ERP_GETSITFISCENTRPROD_Result s = invoicing::SP_ERP_GETSITFISCENTRPROD(
        db, empresa, cfop.trimmed().left(5), item.ProdutoVinc, ufParceiro.trimmed().left(2));
    const auto valorOu = [](const std::optional<double> &v, const Valor &senao) -> Valor {
        return v ? Valor(*v) : senao;
    };
    item.pICMS = valorOu(s.PICMS, item.pICMS);
    item.RedBCICMS = valorOu(s.PRED_BC_ICMS, item.RedBCICMS);
    item.pIVA = valorOu(s.PST_PERC_MVA, 0.0);
    item.AliqInt = valorOu(s.PST_ALIQ_ICMS_INTERNA, 0.0);
    if (s.PCFOP_AUX)
        item.CFOP = s.PCFOP_AUX->trimmed();
    item.RedBCST = valorOu(s.PRED_BC_ICMS_PROD, 0.0);
    item.CST = item.CST_ICMS_ENFDECLARANTE = s.PCST ? s.PCST->trimmed() : u"00"_s;
    // The routine always answers the rate, null without a line.
    ultimaAliqFcp = s.PALIQ_FCP ? QVariant(*s.PALIQ_FCP) : QVariant();
    item.Perc_FCP = item.Perc_FCP_ST = valorOu(s.PALIQ_FCP, 0.0);
    return std::nullopt;
}

} // namespace tarvo::receipt
