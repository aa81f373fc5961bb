/*
 * Fills the tax columns of one movement item in a fixed order: IPI rate and CST first, then the
 * IPI amounts, then PIS and COFINS, which read the IPI value just written. Defaults from the
 * product go only into columns the item lacks, whereas a state-specific tax line may replace the
 * IPI data. The amounts are worked out by the invoicing engine from a line built out of the item's
 * own columns, and the results are written back to the same record.
 */
#include "receipt/entrada/movimento_fiscal_item.h"

#include "framework/core/rounding.h"
#include "framework/db/dataset.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/tax_engine.h"

namespace tarvo::receipt {

namespace {

db::Field &campoItem(db::Dataset &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome));
}

const db::Field &campoProduto(const db::Dataset &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome));
}

// Blank text counts as missing here, as null does. A numeric 0 is not missing, so a product rate
// of 0 is still copied.
bool vazio(const db::Field &f)
{
    return f.IsNull() || f.AsString().trimmed().isEmpty();
}

// The item's IPI: by its rate, else by the list value per taxable unit.
void preencheIpiItem(db::Dataset &item, const TratamentoFiscalEntrada &tratamento)
{
    const double total = campoItem(item, "VR_TOTAL").AsFloat();
    const double desconto = campoItem(item, "VR_DESCONTO").AsFloat();
    const double quantidade = campoItem(item, "QTD").AsFloat();
    const double aliquota = campoItem(item, "PERC_IPI").AsFloat();
    const double pauta = campoItem(item, "VLR_PAUTA_IPI").AsFloat();
    invoicing::LinhaFiscal l;
    l.tribIpi = true;
    l.valor = total;
    // VR_TOTAL is already net of the discount, so the gross is rebuilt by adding it back: a total
    // of 90 with a discount of 10 gives 100. The engine receives both, together with the flag that
    // says how the discount enters the IPI base.
    l.valorBruto = total + desconto;
    l.despesas = campoItem(item, "VR_DESPACESS").AsFloat();
    l.seguro = campoItem(item, "VR_SEGURO").AsFloat();
    l.frete = campoItem(item, "VR_FRETE").AsFloat();
    l.descontoNaBaseIpi = tratamento.DESC_BASE_IPI == QLatin1String("S");
    l.freteNaBaseIpi = tratamento.FRETE_BASE_IPI == QLatin1String("S");
    // A rate above 0 wins over a list value, so an item holding both is taxed by the rate and its
    // VLR_PAUTA_IPI is ignored.
    if (aliquota > 0) {
        l.aliqIpi = aliquota;
        invoicing::TributosLinha t;
        invoicing::CalculaIPILinha(l, invoicing::PerfilEntrada, t);
        campoItem(item, "BC_IPI").SetValue(t.bcIpi);
        campoItem(item, "VLR_IPI").SetValue(t.vrIpi);
        return;
    }
    // With no rate, and no list value or quantity, the item's IPI columns stay as they were; they
    // are not reset to 0.
    if (pauta <= 0 || quantidade <= 0)
        return;
    // The same rounded quantity goes to the engine, to QTD_TRIB and into the unit value, so the
    // three agree. A quantity of 10 with a factor of 0.5 gives 5.000, and a total of 100 then
    // gives a unit value of 20.
    const double qtdTrib =
        ArredondaValor(quantidade * campoItem(item, "FATOR_QTD_TRIB").AsFloat(), 3);
    l.pautaIpi = pauta;
    l.qtdTribIpi = qtdTrib;
    invoicing::TributosLinha t;
    invoicing::CalculaIPILinha(l, invoicing::PerfilEntrada, t);
    campoItem(item, "BC_IPI").SetValue(0.0);
    campoItem(item, "QTD_TRIB").SetValue(qtdTrib);
    // A factor of 0 leaves no taxable quantity to divide by: no unit value then.
    campoItem(item, "VLR_UNIT_TRIB").SetValue(qtdTrib > 0 ? total / qtdTrib : 0.0);
    campoItem(item, "VLR_IPI").SetValue(t.vrIpi);
}

// PIS or COFINS of the item: the product's rate and CST when the item has none; the base is
// worked out only under a rate above 0, the value whenever the item has a rate.
void preencheContribuicaoItem(db::Dataset &item, const db::Dataset &produto, bool pis,
                              const TratamentoFiscalEntrada &tratamento)
{
    const char *aliq = pis ? "ALIQ_PIS" : "ALIQ_COFINS";
    const char *base = pis ? "BC_PIS" : "BC_COFINS";
    const char *valor = pis ? "VR_PIS" : "VR_COFINS";
    const char *cst = pis ? "CST_PIS" : "CST_COFINS";
    // The item's rate is tested for null only, so a 0 typed by the user is kept and not replaced
    // by the product's rate.
    if (!vazio(campoProduto(produto, aliq)) && campoItem(item, aliq).IsNull())
        campoItem(item, aliq).SetValue(campoProduto(produto, aliq).AsFloat());
    const double aliquota = campoItem(item, aliq).AsFloat();
    invoicing::LinhaFiscal l;
    l.valor = campoItem(item, "VR_TOTAL").AsFloat();
    l.frete = campoItem(item, "VR_FRETE").AsFloat();
    l.seguro = campoItem(item, "VR_SEGURO").AsFloat();
    l.despesas = campoItem(item, "VR_DESPACESS").AsFloat();
    l.ipiNaBasePisCofins = tratamento.IPI_BC_PISCOFINS == QLatin1String("S");
    (pis ? l.aliqPis : l.aliqCofins) = aliquota;
    invoicing::TributosLinha t;
    // The IPI amount enters through the result structure, not the line, since the engine may need
    // it for the base; VLR_IPI must therefore be final by now.
    t.vrIpi = campoItem(item, "VLR_IPI").AsFloat();
    invoicing::CalculaPisCofinsLinha(l, t);
    if (aliquota > 0)
        campoItem(item, base).SetValue(pis ? t.bcPis : t.bcCofins);
    // Three cases: a null rate leaves base and value untouched, a rate of 0 writes a value of 0
    // but leaves the base, and a rate above 0 writes both.
    if (!campoItem(item, aliq).IsNull())
        campoItem(item, valor).SetValue(aliquota > 0 ? (pis ? t.vrPis : t.vrCofins) : 0.0);
    if (!vazio(campoProduto(produto, cst)) && vazio(campoItem(item, cst)))
        campoItem(item, cst).SetValue(campoProduto(produto, cst).AsString().trimmed());
}

} // namespace

void PreencheFiscalItem(db::Database &db, int company, db::Dataset &item,
                        const db::Dataset &produto, const TratamentoFiscalEntrada &tratamento,
                        const QString &ufParceiro, const QString &cfop)
{
    if (item.State() != db::DatasetState::Insert && item.State() != db::DatasetState::Edit)
        return;
    // Written on every call, replacing whatever the item had, unlike the defaults below.
    campoItem(item, "COD_ENQUAD_IPI").SetValue(QStringLiteral("999"));
    const double ipiProduto = campoProduto(produto, "IPI").AsFloat();
    if (ipiProduto > 0 && campoItem(item, "PERC_IPI").IsNull())
        campoItem(item, "PERC_IPI").SetValue(ipiProduto);
    // Both CST columns receive the same text, "XX" when the product has none. Their being equal is
    // what later tells that the CST may still be replaced.
    if (vazio(campoItem(item, "CST_IPI"))) {
        const QString cstProduto = campoProduto(produto, "CST_IPI").AsString().trimmed();
        const QString cst = cstProduto.isEmpty() ? QStringLiteral("XX") : cstProduto;
        campoItem(item, "CST_IPI").SetValue(cst);
        campoItem(item, "CST_IPI_ENFDECLARANTE").SetValue(cst);
    }
    if (campoProduto(produto, "TIPO_INF_FISC").AsString().trimmed() == QLatin1String("1")) {
        invoicing::IpiProdutoUF ipi;
        invoicing::ConsultaIPIProdutoUF(db, company, campoProduto(produto, "COD_PROD").AsInteger(),
                                        ufParceiro, cfop, ipi);
        // A result without a CST is treated as no tax line at all: its rate and list value are
        // ignored too, and the product's defaults stand.
        if (!ipi.cstIpi.trimmed().isEmpty()) {
            // When the two columns differ, the CST in use was set apart from the declarant's one,
            // so neither is overwritten. The rate or list value below is applied even then.
            if (campoItem(item, "CST_IPI").AsString().trimmed() ==
                campoItem(item, "CST_IPI_ENFDECLARANTE").AsString().trimmed()) {
                campoItem(item, "CST_IPI").SetValue(ipi.cstIpi.trimmed());
                campoItem(item, "CST_IPI_ENFDECLARANTE").SetValue(ipi.cstIpi.trimmed());
            }
            if (ipi.aliqIpi > 0) {
                campoItem(item, "PERC_IPI").SetValue(ipi.aliqIpi);
            } else if (ipi.vlrPautaIpi > 0) {
                // The rate must be cleared here: the product's rate may have been filled in above,
                // and any rate over 0 would make preencheIpiItem ignore the list value.
                campoItem(item, "BC_IPI").SetValue(0.0);
                campoItem(item, "PERC_IPI").SetValue(0.0);
                campoItem(item, "VLR_PAUTA_IPI").SetValue(ipi.vlrPautaIpi);
                campoItem(item, "UNID_TRIB").SetValue(ipi.unidTrib.trimmed());
                campoItem(item, "FATOR_QTD_TRIB").SetValue(ipi.fatorQtdTrib);
            }
        }
    }
    // IPI comes first because PIS and COFINS read the VLR_IPI it stores.
    preencheIpiItem(item, tratamento);
    preencheContribuicaoItem(item, produto, true, tratamento);
    preencheContribuicaoItem(item, produto, false, tratamento);
    if (!vazio(campoProduto(produto, "ORIG_MERC")) && vazio(campoItem(item, "ORIG_MERC")))
        campoItem(item, "ORIG_MERC")
            .SetValue(campoProduto(produto, "ORIG_MERC").AsString().trimmed());
}

} // namespace tarvo::receipt
