#include "invoicing/invoice_fiscal_values.h"

#include "framework/core/format_float.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "invoicing/invoice_lookups.h"
#include "invoicing/item_icms_computations.h"
#include "invoicing/parametros_nota_fiscal.h"
#include "invoicing/tax_engine.h"
#include "invoicing/tax_record_values.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::invoicing {

namespace {

using valores::num;
using valores::put;
using valores::round2;
using valores::txt;

// The treatment's columns the computation reads, by name.
RegistroNf leTratamento(db::Database &db, int company, int treatment)
{
    RegistroNf t(QStringLiteral("NF_TRAT_FISC"));
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM NF_TRAT_FISC WHERE COD_EMP = ? AND"
                                         " COD_TRAT_FISC = ?"),
                          {company, treatment});
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            t.set(q.record().fieldName(i), q.value(i));
    return t;
}

struct Produto {
    double vrMedioSt = 0, vrMedioBaseSt = 0, vrMedioIcms = 0, vrCompra = 0, pesoBruto = 0,
           pesoLiq = 0;
};

// The item's product: by company and code, then by the barcode the item may carry instead.
Produto leProduto(db::Database &db, int company, const QString &produto)
{
    static const QString colunas = QStringLiteral(
        "SELECT VR_MEDIO_ST, VR_MEDIO_BASE_ST, VR_MEDIO_ICMS, VR_COMPRA, PESO_BRUTO, PESO_LIQ"
        " FROM CE_PRODUTOS WHERE COD_EMP = ? AND ");
    bool numero = false;
    const int codigo = produto.trimmed().toInt(&numero);
    QSqlQuery q;
    bool achou = false;
    if (numero) {
        q = db.exec(colunas + QStringLiteral("COD_PROD = ?"), {company, codigo});
        achou = q.next();
    }
    if (!achou) {
        q = db.exec(colunas + QStringLiteral("CODBARRAS = ?"), {company, produto.trimmed()});
        achou = q.next();
    }
    Produto p;
    if (achou)
        p = {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
             q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toDouble()};
    return p;
}

// The record's value of the column rounded to the cent, written back when it is set.
double arredondada(RegistroNf &r, const char *column)
{
    if (!r.has(QLatin1String(column)))
        return 0;
    const double v = round2(num(r, column));
    put(r, column, v);
    return v;
}

struct Totais {
    double baseIcms = 0, icms = 0, diferido = 0, st = 0, baseSt = 0, ipi = 0, desonerado = 0;
    double pesoBruto = 0, pesoLiq = 0, frete = 0, desconto = 0, descontoArredondado = 0;
    double mercadorias = 0, transparencia = 0, fcp = 0, fcpSt = 0, ufDest = 0, ufRemet = 0;
    double pis = 0, cofins = 0;
};

} // namespace

STRetidoNF CalculaValoresFiscaisNF(db::Database &db, RascunhoNf &nf,
                                   const OpcoesValoresFiscaisNF &opcoes)
{
    RegistroNf &h = nf.cabecalho;
    const int company = nf.codEmp;
    const RegistroNf trat =
        leTratamento(db, company, h.value(QStringLiteral("COD_TRAT_FISC")).toInt());
    const auto flag = [&](const char *column) { return txt(trat, column); };
    const bool simples =
        db.scalar(QStringLiteral("SELECT MICRO_EMP FROM NF_CFG_P WHERE COD_EMP = ? AND"
                                 " COD_DIV = ?"),
                  {company, opcoes.filialNF})
            .toString()
            .trimmed() == QLatin1String("S");
    const QString redIcmsSt = ParametrosNotaFiscal::le(db, company).RED_ICMS_ST;
    const QString cfopNf = txt(h, "CFOP");
    const int calcDifal = trat.value(QStringLiteral("CALC_DIFAL")).toInt();

    STRetidoNF retido;
    Totais tot;

    // 1. The other expenses shared out, the last item taking what the cut left over.
    double despesas = num(h, "DESP_ACESSOR");
    if (!(despesas > 0)) {
        despesas = 0;
        put(h, "DESP_ACESSOR", 0.0);
    }
    const qsizetype n = static_cast<qsizetype>(nf.itens.size());
    const double cota = n > 0 && despesas > 0 ? TruncaDecimais(despesas / n, 2) : 0;

    for (qsizetype idx = 0; idx < n; ++idx) {
        ItemRascunhoNf &ir = nf.itens[static_cast<size_t>(idx)];
        RegistroNf &it = ir.campos;
        const bool ultimo = idx == n - 1;
        const double parte = despesas > 0 ? (ultimo ? round2(despesas - cota * (n - 1)) : cota) : 0;
        const Produto prod = leProduto(db, company, txt(it, "PRODUTO"));
        const QString cst = txt(it, "SIT_TRIB").mid(1);
        const double qtd = num(it, "QTD");
        const double vrTotal = num(it, "VR_TOTAL");
        // Every figure is rounded on its item, so the header's sums agree with the items.
        const double frete = round2(num(it, "VR_FRETE"));
        put(it, "VR_FRETE", frete);
        double baseIcms = 0, baseCheia = 0, vrIcms = 0;

        // 2. ST retained earlier.
        if ((cst == QLatin1String("60") || cst == QLatin1String("500")) &&
            !opcoes.consumidorFinal) {
            if (flag("DESTACA_ST_ENTRADA_INFCPL") == QLatin1String("S") && prod.vrMedioSt > 0 &&
                prod.vrMedioBaseSt > 0) {
                const double b = round2(prod.vrMedioBaseSt * qtd);
                const double v = round2(prod.vrMedioSt * qtd);
                put(it, "BC_ICMS_ST_RET", b);
                put(it, "VR_ICMS_ST_RET", v);
                retido.base += b;
                retido.valor += v;
            }
            if (prod.vrMedioIcms > 0)
                put(it, "VR_ICMS_SUBSTITUTO", round2(prod.vrMedioIcms * qtd));
        }

        // The item as the tax engine reads it.
        LinhaFiscal l;
        l.cst = cst;
        l.valor = vrTotal;
        l.valorBruto = vrTotal + num(it, "VR_DESCONTO");
        l.despesas = parte;
        l.frete = frete;
        l.seguro = num(it, "VR_SEGURO");
        l.valorSt = vrTotal;
        // A product without a purchase price still bears ST on its sale value: the MVA base is
        // never left at the IPI alone.
        l.mercadoriaSt = flag("ICMS_ST_VR_COMPRA") != QLatin1String("N") && prod.vrCompra > 0
                             ? qtd * prod.vrCompra
                             : vrTotal;
        l.descontoSt =
            flag("DESC_BASE_ICMS_ST") == QLatin1String("S") ? 0 : num(it, "VR_DESCONTO");
        l.aliqIcms = num(it, "ICMS");
        l.redBcIcms = num(it, "RED_BASE_ICMS");
        l.aliqSt = num(it, "ST_ALIQ_ICMS_INTERNA");
        l.redBcSt = num(it, "ST_RED_BC_ICMS_INTERNA");
        l.mva = num(it, "ST_PERC_MVA");
        l.cargaMediaSt = num(it, "CARGA_MEDIA_ST");
        l.aliqFcp = num(it, "ALIQ_FCP");
        l.aliqIpi = num(it, "PERC_IPI");
        l.pautaIpi = num(it, "VLR_PAUTA_IPI");
        l.qtdTribIpi = qtd * num(it, "FATOR_QTD_TRIB");
        l.aliqPis = num(it, "ALIQ_PIS");
        l.aliqCofins = num(it, "ALIQ_COFINS");
        l.tribIpi = flag("TRIB_IPI") == QLatin1String("S");
        l.descontoNaBaseIpi = flag("DESC_BASE_IPI") == QLatin1String("S");
        l.freteNaBaseIpi = flag("FRETE_BASE_IPI") == QLatin1String("S");
        l.ocultaIcms = flag("OCULTA_ICMS") != QLatin1String("N");
        l.despesasNaBaseIcmsReduzida = flag("N_TRIB_OUTRAS_BCICMS") == QLatin1String("N");
        l.stRedBcIcms = flag("ST_RED_BCICMS") == QLatin1String("S");
        l.redIcmsSt = redIcmsSt == QLatin1String("S");
        l.tipoCalculoStD = txt(it, "TIPO_CALCULO_ST") == QLatin1String("D");
        l.stSobreCompra = flag("ICMS_ST_VR_COMPRA") == QLatin1String("S");
        l.simples = simples;
        l.consumidorFinal = opcoes.consumidorFinal;
        l.despesasNaBasePisCofins = flag("BC_PIS_COFINS_DESPACESS") != QLatin1String("N");
        l.subtraiIcmsPisCofins = flag("SUBTRAI_ICMS_BC_PIS_COFINS") == QLatin1String("S");
        TributosLinha t;

        // 3. IPI.
        if (l.tribIpi) {
            CalculaIPILinha(l, t);
            if (t.ipiPorPauta) {
                put(it, "BC_IPI", 0.0);
                put(it, "QTD_TRIB", l.qtdTribIpi);
                // Without a factor there is no taxable quantity to share the value by.
                put(it, "VLR_UNIT_TRIB",
                    l.qtdTribIpi > 0 ? QVariant(TruncaDecimais(l.valorBruto / l.qtdTribIpi, 10))
                                     : QVariant());
                put(it, "VR_IPI", t.vrIpi);
            } else if (l.aliqIpi > 0) {
                put(it, "BC_IPI", round2(t.bcIpi));
                put(it, "VR_IPI", t.vrIpi);
            }
        }
        t.vrIpi = round2(num(it, "VR_IPI"));
        if (l.tribIpi)
            tot.ipi += t.vrIpi;

        // 4. List-value bases: a list value counts only above 0.
        const BasesPauta pauta = CalculaBasesPautaItem(it, flag("DESC_BASE_ICMS_ST"), true);
        l.basePautaIcms = pauta.icms;
        l.basePautaSt = pauta.st;

        // 5. Own ICMS.
        if (!simples && !l.ocultaIcms) {
            CalculaICMSProprioLinha(l, PerfilNotaFiscal, t);
            baseIcms = round2(t.bcIcms);
            baseCheia = t.baseCheiaIcms;
            vrIcms = t.vrIcms;
            tot.baseIcms += baseIcms;
            tot.icms += vrIcms;
            if (cst.left(2) == QLatin1String("51")) {
                const double diferido = round2(num(it, "PERC_DIFER_ICMS") * vrIcms / 100);
                put(it, "VR_ICMS_DIFERIDO", diferido);
                tot.diferido += diferido;
            }
        }
        t.bcIcms = baseIcms;
        t.vrIcms = vrIcms;
        put(it, "BC_ICMS", baseIcms);
        put(it, "VR_ICMS", vrIcms);

        // 6. ICMS-ST.
        CalculaICMSSTLinha(l, PerfilNotaFiscal, t);
        if (t.zeraAliqIcms)
            put(it, "ICMS", 0.0);
        const double baseSt = round2(t.bcSt);
        const double vrSt = t.vrSt;
        tot.baseSt += baseSt;
        tot.st += vrSt;
        put(it, "BC_ICMS_ST", baseSt);
        put(it, "VR_ICMS_ST", vrSt);

        // 7. Effective ICMS of a consumer sale under ST retained earlier.
        if ((cst == QLatin1String("60") || cst == QLatin1String("500")) && opcoes.consumidorFinal)
            CalculaICMSEfetivoItemNF(it, baseIcms);

        // 8. Relieved ICMS.
        if (num(it, "ALIQ_ICMS_DESONERADO") > 0) {
            if (baseCheia == 0)
                baseCheia = vrTotal + parte + frete;
            const double desonerado = CalculaValorICMSDesonerado(
                txt(it, "SIT_TRIB"), flag("ADD_VR_ICMS_DESONERADO_BC") == QLatin1String("S"),
                baseCheia, num(it, "RED_BASE_ICMS"), num(it, "ALIQ_ICMS_DESONERADO"));
            put(it, "VR_ICMS_DESONERADO", desonerado);
            tot.desonerado += desonerado;
        }

        // 9. Taxable quantity.
        if (!txt(it, "UNID_TRIB").isEmpty() && num(it, "FATOR_QTD_TRIB") > 0 &&
            num(it, "QTD_TRIB") == 0) {
            const double qtdTrib = qtd * num(it, "FATOR_QTD_TRIB");
            put(it, "QTD_TRIB", qtdTrib);
            put(it, "VLR_UNIT_TRIB",
                TruncaDecimais((vrTotal + num(it, "VR_DESCONTO")) / qtdTrib, 10));
        }

        // 10. FCP.
        if (opcoes.calculaFcp)
            CalculaFCPItemNF(it, simples, opcoes.foraEstado, flag("SUBTRAI_FCP_PROPRIO_FCP_ST"),
                             flag("ICMS_ST_VR_COMPRA"), baseIcms, baseSt);

        // 11. Destination share.
        AliquotasUFDestino rates;
        const bool temAliquotas = RetornaAliquotasICMSUFDestino(
            db, company, nf.codDiv, h.value(QStringLiteral("COD_CLI")).toInt(),
            txt(it, "PRODUTO").toInt(), cfopNf, rates);
        const bool baseDupla = temAliquotas && calcDifal == 3;
        if (opcoes.partilhaUfDestino) {
            if (baseDupla) {
                baseIcms = round2(vrTotal / DivisorICMSUFDestino(rates.interna));
                CalculaICMSPartilhaUFDestino(db, nf, ir, calcDifal, cfopNf, true, baseIcms, baseSt);
            } else {
                CalculaICMSPartilhaUFDestino(db, nf, ir, calcDifal, cfopNf, false, baseIcms,
                                             baseSt);
            }
        }

        // 12. PIS and COFINS, each on its own base.
        CalculaPisCofinsLinha(l, t);
        put(it, "BC_PIS", round2(t.bcPis));
        put(it, "BC_COFINS", round2(t.bcCofins));
        put(it, "VR_PIS", t.vrPis);
        put(it, "VR_COFINS", t.vrCofins);
        tot.pis += t.vrPis;
        tot.cofins += t.vrCofins;

        // 13. Sums.
        tot.pesoBruto += prod.pesoBruto * ArredondaValor(qtd, 3);
        tot.pesoLiq += prod.pesoLiq * ArredondaValor(qtd, 3);
        tot.frete += frete;
        tot.desconto += num(it, "VR_DESCONTO");
        tot.descontoArredondado += round2(num(it, "VR_DESCONTO"));
        tot.mercadorias += vrTotal;
        tot.transparencia += arredondada(it, "TRIB_LEI_TRANSP");
        if (ir.partilhaUfDest) {
            tot.fcp += arredondada(*ir.partilhaUfDest, "VL_FCP");
            tot.ufDest += arredondada(*ir.partilhaUfDest, "VL_ICMS_UF_DEST");
            tot.ufRemet += arredondada(*ir.partilhaUfDest, "VL_ICMS_UF_REMET");
        } else {
            tot.fcp += arredondada(it, "VL_FCP");
            tot.fcpSt += arredondada(it, "VL_FCP_ST");
        }

        // 14.
        put(it, "VR_SEGURO", 0.0);
        put(it, "VR_DESPACESS", parte);

        // 15. The rounded item discounts add up to the rounded invoice discount.
        if (ultimo && round2(tot.desconto) > 0)
            put(it, "VR_DESCONTO",
                num(it, "VR_DESCONTO") + round2(tot.desconto) - round2(tot.descontoArredondado));
    }

    // 3. Header totals.
    put(h, "VR_FRETE", round2(tot.frete));
    put(h, "VR_SEGURO", 0.0);
    tot.desconto = round2(tot.desconto);
    put(h, "VR_DESCONTO", tot.desconto);
    put(h, "BASE_ICMS", round2(tot.baseIcms));
    put(h, "VR_ICMS", round2(tot.icms - tot.diferido));
    put(h, "VR_PRODUTOS", round2(tot.mercadorias + tot.desconto));
    put(h, "VR_ICMS_DESONERADO", round2(tot.desonerado));
    put(h, "VR_ICMS_SUB", round2(tot.st));
    put(h, "B_ICMS_SUB", round2(tot.baseSt));
    put(h, "VR_IPI", round2(tot.ipi));
    put(h, "PESO_BRUTO", formatFloat(QStringLiteral("###,##0.000"), tot.pesoBruto));
    put(h, "PESO_LIQ", formatFloat(QStringLiteral("###,##0.000"), tot.pesoLiq));
    put(h, "TOT_TRIB_LEI_TRANSP", round2(tot.transparencia));
    put(h, "VL_FCP", round2(tot.fcp));
    put(h, "VL_FCP_ST", round2(tot.fcpSt));
    put(h, "VL_ICMS_UF_DEST", round2(tot.ufDest));
    put(h, "VL_ICMS_UF_REMET", round2(tot.ufRemet));
    put(h, "VR_PIS", round2(tot.pis));
    put(h, "VR_COFINS", round2(tot.cofins));

    // 4. Invoice total.
    double vrNf = tot.mercadorias + tot.desconto + tot.frete + 0 + tot.ipi + despesas + tot.st -
                  tot.desconto + tot.fcpSt;
    if (flag("ADD_VR_ICMS_DESONERADO_BC") == QLatin1String("N"))
        vrNf -= tot.desonerado;
    put(h, "VR_NF", round2(vrNf));
    return retido;
}

} // namespace tarvo::invoicing
