#include "nfe/nfe_item_complement_writer.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_item_icms_writer.h"
#include "nfe/nfe_item_routines.h"
#include "nfe/nfe_text_writer.h"
#include "nfe/tdm_nfe.h"

namespace tarvo::nfe {

namespace {

// The rates are not stored: value over base rounded to 2 decimals, as a whole percentage.
double taxa(double valor, double base)
{
    return ArredondaValor(valor / base, 2) * 100;
}

struct Complemento {
    double baseIcms, icms, baseSt, st, baseIpi, ipi;
    QString cstPis, cstCofins;
};

Complemento leComplemento(const db::RowSet &rows)
{
    auto n = [&](const char *name) { return rows.value(0, QString::fromLatin1(name)).toDouble(); };
    auto s = [&](const char *name) { return rows.value(0, QString::fromLatin1(name)).toString(); };
    return {n("BASE_ICMS"), n("VR_ICMS"), n("B_ICMS_SUB"),    n("VR_ICMS_SUB"),
            n("BC_IPI"),    n("VR_IPI"),  s("CST_PIS_COMPL"), s("CST_COFINS_COMPL")};
}

QString descricao(const Complemento &k)
{
    if (k.ipi > 0 && (k.icms > 0 || k.st > 0))
        return QStringLiteral("Complemento de ICMS e IPI");
    if (k.ipi > 0 && k.icms == 0 && k.st == 0)
        return QStringLiteral("Complemento de IPI");
    return QStringLiteral("Complemento de ICMS");
}

void icms(TextoNFe &t, const Complemento &k, bool simples, const QString &modBCPadrao)
{
    const char *group = nullptr;
    auto abre = [&](const char *normal, const char *cst) {
        group = simples ? "ICMSSN900" : normal;
        t.abre(group).bruto(QStringLiteral("<orig>0</orig>"));
        if (simples)
            t.bruto(QStringLiteral("<CSOSN>900</CSOSN>"));
        else
            t.elemento("CST", QString::fromLatin1(cst));
    };
    auto st = [&] {
        t.bruto(QStringLiteral("<modBCST>0</modBCST>"))
            .valor("vBCST", k.baseSt)
            .valor("pICMSST", taxa(k.st, k.baseSt))
            .valor("vICMSST", k.st);
    };
    if (k.baseIcms != 0 && k.baseSt == 0) {
        abre("ICMS00", "00");
        t.bruto(QStringLiteral("<modBC>3</modBC>"))
            .valor("vBC", k.baseIcms)
            .valor("pICMS", taxa(k.icms, k.baseIcms))
            .valor("vICMS", k.icms);
    } else if (k.baseSt != 0 && k.baseIcms == 0) {
        abre("ICMS10", "10");
        t.elemento("modBC", modBCPadrao)
            .bruto(QStringLiteral("<vBC>0</vBC><pICMS>0</pICMS><vICMS>0</vICMS>"));
        st();
    } else if (k.baseSt != 0 && k.baseIcms != 0) {
        abre("ICMS10", "10");
        t.elemento("modBC", modBCPadrao)
            .valor("vBC", k.baseIcms)
            .valor("pICMS", taxa(k.icms, k.baseIcms))
            .valor("vICMS", k.icms);
        st();
    } else if (k.ipi > 0) {
        abre("ICMS90", "90");
        t.bruto(simples ? QStringLiteral("<modBC>3</modBC><vBC>0</vBC><pICMS>0</pICMS>"
                                         "<vICMS>0</vICMS>")
                        : QStringLiteral("<modBC>3</modBC><vBC>0.00</vBC><pICMS>0.00</pICMS>"
                                         "<vICMS>0.00</vICMS>"));
    }
    if (group)
        t.fecha(group);
}

void contribuicao(TextoNFe &t, const QString &cst, const char *outer, const char *nt,
                  const char *outr, const char *zeros)
{
    // The code is compared as delivered (fixed width).
    static const QStringList kNaoTributados{QStringLiteral("04"), QStringLiteral("05"),
                                            QStringLiteral("06"), QStringLiteral("07"),
                                            QStringLiteral("08"), QStringLiteral("09")};
    t.abre(outer);
    if (kNaoTributados.contains(cst))
        t.abre(nt).elemento("CST", cst).fecha(nt);
    else
        t.abre(outr).elemento("CST", cst).bruto(QString::fromLatin1(zeros)).fecha(outr);
    t.fecha(outer);
}

} // namespace

db::RowSet AbreNFComplementar(ContextoGeracaoNFe &c, int empresa, int filial, int codLanc, int nf)
{
    return SP_NFE_CONSNF_COMPLEMENTAR(c.dm.adoconn(), empresa, filial, codLanc, nf);
}

QString MontaItemComplementar(ContextoGeracaoNFe &c, int empresa, int filial)
{
    const LinhaNFe &l = c.linha;
    const Complemento k = leComplemento(
        AbreNFComplementar(c, empresa, filial, int(l.inteiro(QStringLiteral("COD_LANC"))),
                           int(l.inteiro(QStringLiteral("nNF")))));
    // A zero base would make the IPI rate a division by zero; refuse the invoice instead.
    if (k.ipi > 0 && k.baseIpi == 0)
        throw Error(
            QStringLiteral("Complemento de IPI com valor %1 e base de cálculo do IPI zerada.")
                .arg(NumeroNFe(k.ipi, 2)));
    const bool simples = l.texto(QStringLiteral("CRT")) == QLatin1String("1");
    TextoNFe t;
    t.bruto(QStringLiteral("<cProd>999999</cProd><cEAN>SEM GTIN</cEAN>"))
        .elemento("xProd", descricao(k))
        .bruto(QStringLiteral("<NCM>00000000</NCM>"));
    if (k.st > 0)
        t.bruto(QStringLiteral("<CEST>0000000</CEST>"));
    t.elemento("CFOP", l.texto(QStringLiteral("CFOP_IT")))
        .bruto(QStringLiteral("<uCom>-</uCom><qCom>0.0000</qCom><vUnCom>0.0000</vUnCom>"
                              "<vProd>0.00</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>-</uTrib>"
                              "<qTrib>0.0000</qTrib><vUnTrib>0.0000</vUnTrib><indTot>0</indTot>"))
        .fecha("prod")
        .abre("imposto")
        .abre("ICMS");
    icms(t, k, simples, RetornaModBCPadrao(l));
    t.fecha("ICMS");
    if (k.ipi > 0)
        t.bruto(QStringLiteral("<IPI><cEnq>999</cEnq><IPITrib><CST>99</CST>"))
            .valor("vBC", k.baseIpi)
            .valor("pIPI", taxa(k.ipi, k.baseIpi))
            .valor("vIPI", k.ipi)
            .bruto(QStringLiteral("</IPITrib></IPI>"));
    contribuicao(t, k.cstPis, "PIS", "PISNT", "PISOutr",
                 "<qBCProd>0.0000</qBCProd><vAliqProd>0.0000</vAliqProd><vPIS>0.00</vPIS>");
    contribuicao(t, k.cstCofins, "COFINS", "COFINSNT", "COFINSOutr",
                 "<qBCProd>0.0000</qBCProd><vAliqProd>0.0000</vAliqProd><vCOFINS>0.00</vCOFINS>");
    t.fecha("imposto").fecha("det");
    return t.texto();
}

} // namespace tarvo::nfe
