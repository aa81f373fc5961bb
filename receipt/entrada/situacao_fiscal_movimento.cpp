#include "receipt/entrada/situacao_fiscal_movimento.h"

#include "framework/db/routines.h"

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
    db::StoredProc prc(db, u"SP_ERP_GETSITFISCENTRPROD"_s);
    prc.setParam(u"@PCOD_EMP"_s, empresa);
    prc.setParam(u"@PCFOP"_s, cfop.trimmed().left(5));
    prc.setParam(u"@PCOD_PROD"_s, item.ProdutoVinc);
    prc.setParam(u"@PESTADO"_s, ufParceiro.trimmed().left(2));
    prc.setParam(u"@PALIQ_FCP"_s, ultimaAliqFcp);
    prc.ExecProc();
    const auto saida = [&prc](const char *nome) { return prc.param(QLatin1String(nome)); };
    const auto valorOu = [&saida](const char *nome, const Valor &senao) -> Valor {
        const QVariant v = saida(nome);
        return v.isNull() ? senao : Valor(v.toDouble());
    };
    item.pICMS = valorOu("@PICMS", item.pICMS);
    item.RedBCICMS = valorOu("@PRED_BC_ICMS", item.RedBCICMS);
    item.pIVA = valorOu("@PST_PERC_MVA", 0.0);
    item.AliqInt = valorOu("@PST_ALIQ_ICMS_INTERNA", 0.0);
    if (!saida("@PCFOP_AUX").isNull())
        item.CFOP = saida("@PCFOP_AUX").toString().trimmed();
    item.RedBCST = valorOu("@PRED_BC_ICMS_PROD", 0.0);
    const QVariant cst = saida("@PCST");
    item.CST = item.CST_ICMS_ENFDECLARANTE = cst.isNull() ? u"00"_s : cst.toString().trimmed();
    ultimaAliqFcp = saida("@PALIQ_FCP");
    item.Perc_FCP = item.Perc_FCP_ST = valorOu("@PALIQ_FCP", 0.0);
    return std::nullopt;
}

} // namespace tarvo::receipt
