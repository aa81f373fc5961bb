#include "receipt/entrada/nfe_entrada_impostos.h"

#include "invoicing/tax_engine.h"
#include "receipt/entrada/nfe_entrada_numeros.h"

#include <QHash>

#include <cstring>

namespace tarvo::receipt {

namespace {

// Where each ICMS field of the item comes from, by group: an element of the group, "0" for
// zero, "-" for not set (stays empty), "*" for the derived ST reduction.
struct OrigemIcms {
    const char *grupo;
    const char *pICMS, *RedBCICMS, *vBCICMS, *vICMS, *pIVA, *RedBCST, *BCICMSST, *AliqInt,
        *VrICMSST, *VrICMSOriginal, *VrBaseICMSOriginal;
};

constexpr OrigemIcms kOrigensIcms[] = {
    {"ICMS00", "pICMS", "0", "vBC", "vICMS", "0", "0", "0", "0", "0", "vICMS", "vBC"},
    // The single-phase fuel groups carry an amount per unit, no base or rate: nothing to credit
    // here; the document's own single-phase ICMS is kept as its stated value.
    {"ICMS02", "0", "0", "-", "-", "0", "0", "0", "0", "0", "vICMSMono", "0"},
    {"ICMS15", "0", "0", "-", "-", "0", "0", "0", "0", "0", "vICMSMono", "0"},
    {"ICMS53", "0", "0", "-", "-", "0", "0", "0", "0", "0", "vICMSMono", "0"},
    {"ICMS61", "0", "0", "-", "-", "0", "0", "0", "0", "0", "0", "0"},
    {"ICMS10", "0", "0", "0", "0", "pMVAST", "*", "vBCST", "pICMSST", "vICMSST", "vICMS", "vBC"},
    {"ICMS20", "pICMS", "pRedBC", "vBC", "vICMS", "0", "0", "0", "0", "0", "vICMS", "vBC"},
    {"ICMS30", "0", "0", "-", "-", "pMVAST", "pRedBCST", "vBCST", "pICMSST", "vICMSST", "0", "0"},
    {"ICMS40", "0", "0", "-", "-", "0", "0", "0", "0", "0", "0", "0"},
    {"ICMS51", "pICMS", "pRedBC", "0", "0", "0", "0", "0", "0", "0", "vICMS", "vBC"},
    {"ICMS60", "0", "0", "-", "-", "0", "0", "0", "0", "0", "0", "0"},
    {"ICMS70", "0", "0", "0", "0", "pMVAST", "pRedBCST", "vBCST", "pICMSST", "vICMSST", "vICMS",
     "vBC"},
    {"ICMS90", "pICMS", "pRedBC", "vBC", "vICMS", "pMVAST", "pRedBCST", "vBCST", "pICMSST",
     "vICMSST", "vICMS", "vBC"},
    // The share between states (CST 10 or 90) has ICMS90's elements.
    {"ICMSPart", "pICMS", "pRedBC", "vBC", "vICMS", "pMVAST", "pRedBCST", "vBCST", "pICMSST",
     "vICMSST", "vICMS", "vBC"},
    // ST passed on to the destination state (CST 41 or 60): retained before, as ICMS60.
    {"ICMSST", "0", "0", "-", "-", "0", "0", "0", "0", "0", "0", "0"},
    {"ICMSSN101", "pCredSN", "0", "0", "vCredICMSSN", "0", "0", "0", "0", "0", "vCredICMSSN", "0"},
    {"ICMSSN102", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
    {"ICMSSN201", "pCredSN", "0", "0", "vCredICMSSN", "pMVAST", "pRedBCST", "vBCST", "pICMSST",
     "vICMSST", "vCredICMSSN", "0"},
    {"ICMSSN202", "0", "0", "0", "0", "pMVAST", "*", "vBCST", "pICMSST", "vICMSST", "0", "0"},
    {"ICMSSN500", "0", "0", "0", "0", "0", "0", "vBCST", "pICMSST", "0", "0", "0"},
    {"ICMSSN900", "pCredSN", "pRedBC", "vBC", "vCredICMSSN", "pMVAST", "pRedBCST", "vBCST",
     "pICMSST", "vICMSST", "vCredICMSSN", "vBC"},
};

using TextosGrupo = QHash<QString, QString>;

TextosGrupo textosDoGrupo(const xml::Node &grupo)
{
    TextosGrupo t;
    for (const xml::Node &c : grupo.childNodes())
        t.insert(c.localName(), c.text());
    return t;
}

double valorDoGrupo(const TextosGrupo &t, const char *nome)
{
    return numeroDoDocumento(t.value(QString::fromLatin1(nome))).value_or(0);
}

// The ST base reduction of ICMS10 and ICMSSN202, in percent: the one the figures imply, else
// the document's.
Valor reducaoStDerivada(const QString &grupo, const TextosGrupo &t, const QString &vProd)
{
    const std::optional<double> implicita = invoicing::ReducaoBaseSTImplicita(
        grupo == QLatin1String("ICMS10"), valorDoGrupo(t, "pICMSST"), valorDoGrupo(t, "pICMS"),
        valorDoGrupo(t, "vBCST"), valorDoGrupo(t, "vICMSST"), numeroDoDocumento(vProd).value_or(0));
    if (implicita)
        return *implicita;
    return numeroDoDocumento(t.value(QStringLiteral("pRedBCST")));
}

void aplica(Valor &campo, const char *origem, const TextosGrupo &t, const Valor &derivado)
{
    const QLatin1String o(origem);
    if (o == QLatin1String("-"))
        return;
    if (o == QLatin1String("0"))
        campo = 0.0;
    else if (o == QLatin1String("*"))
        campo = derivado;
    else
        campo = numeroDoDocumento(t.value(QString::fromLatin1(origem)));
}

} // namespace

QString GrupoIcmsDoItem(const nfe::proc::TXMLImpostoType &imposto)
{
    const std::vector<xml::Node> grupos = imposto.ICMS().childNodes();
    return grupos.empty() ? QString() : grupos.front().localName();
}

void CopiaIcmsDoDocumento(const nfe::proc::TXMLImpostoType &imposto, const QString &vProd,
                          bool destacaCreditoSN, ItemXMLEntrada &item)
{
    const std::vector<xml::Node> grupos = imposto.ICMS().childNodes();
    if (grupos.empty())
        return;
    const QString grupo = grupos.front().localName();
    const OrigemIcms *o = nullptr;
    for (const OrigemIcms &c : kOrigensIcms)
        if (grupo == QLatin1String(c.grupo))
            o = &c;
    if (!o)
        return;
    const TextosGrupo t = textosDoGrupo(grupos.front());
    const bool simples = grupo.startsWith(QLatin1String("ICMSSN"));
    item.OrigMerc = t.value(QStringLiteral("orig"));
    item.CST = t.value(simples ? QStringLiteral("CSOSN") : QStringLiteral("CST"));
    const Valor derivado = std::strcmp(o->RedBCST, "*") == 0 ? reducaoStDerivada(grupo, t, vProd)
                                                             : Valor();
    aplica(item.pICMS, o->pICMS, t, derivado);
    aplica(item.RedBCICMS, o->RedBCICMS, t, derivado);
    aplica(item.vBCICMS, o->vBCICMS, t, derivado);
    aplica(item.vICMS, o->vICMS, t, derivado);
    aplica(item.pIVA, o->pIVA, t, derivado);
    aplica(item.RedBCST, o->RedBCST, t, derivado);
    aplica(item.BCICMSST, o->BCICMSST, t, derivado);
    aplica(item.AliqInt, o->AliqInt, t, derivado);
    aplica(item.VrICMSST, o->VrICMSST, t, derivado);
    aplica(item.VrICMSOriginal, o->VrICMSOriginal, t, derivado);
    aplica(item.VrBaseICMSOriginal, o->VrBaseICMSOriginal, t, derivado);
    if (grupo == QLatin1String("ICMS10")) {
        item.Vlr_BC_FCP_ST = numeroDoDocumento(t.value(QStringLiteral("vBCFCPST")));
        item.Perc_FCP_ST = numeroDoDocumento(t.value(QStringLiteral("pFCPST")));
        item.Vlr_FCP_ST = numeroDoDocumento(t.value(QStringLiteral("vFCPST")));
        item.Vlr_BC_FCP = numeroDoDocumento(t.value(QStringLiteral("vBCFCP")));
        item.Perc_FCP = numeroDoDocumento(t.value(QStringLiteral("pFCP")));
        item.Vlr_FCP = numeroDoDocumento(t.value(QStringLiteral("vFCP")));
    }
    const bool comCredito = grupo == QLatin1String("ICMSSN101") ||
                            grupo == QLatin1String("ICMSSN201") ||
                            grupo == QLatin1String("ICMSSN900");
    if (comCredito && destacaCreditoSN) {
        item.ALIQ_ICMS_SN = numeroDoDocumento(t.value(QStringLiteral("pCredSN")));
        item.VL_ICMS_SN = numeroDoDocumento(t.value(QStringLiteral("vCredICMSSN")));
    }
}

void CopiaIpiDoDocumento(const nfe::proc::TXMLImpostoType &imposto,
                         const nfe::proc::TXMLProdType &prod, ItemXMLEntrada &item)
{
    const nfe::proc::TXMLIPIType ipi = imposto.IPI();
    item.COD_ENQ_IPI = ipi.cEnq();
    const nfe::proc::TXMLIPITribType trib = ipi.IPITrib();
    if (!trib.CST().trimmed().isEmpty()) {
        item.CST_IPI = trib.CST();
        item.BC_IPI = numeroDoDocumento(trib.vBC());
        item.pIPI = numeroDoDocumento(trib.pIPI());
        item.vIPI = numeroDoDocumento(trib.vIPI());
        item.qUnid = numeroDoDocumento(trib.qUnid());
        item.vUnid = numeroDoDocumento(trib.vUnid());
        item.uTrib = prod.uTrib();
        item.vUnTrib = numeroDoDocumento(prod.vUnTrib());
        return;
    }
    item.CST_IPI = ipi.IPINT().CST();
    item.BC_IPI = item.pIPI = item.vIPI = item.qUnid = item.vUnid = item.vUnTrib = 0.0;
    item.uTrib.clear();
}

void CopiaPisCofinsDoDocumento(const nfe::proc::TXMLImpostoType &imposto, ItemXMLEntrada &item)
{
    const nfe::proc::TXMLPISType pis = imposto.PIS();
    const std::vector<xml::Node> gruposPis = pis.childNodes();
    if (!gruposPis.empty() && gruposPis.front().localName() == QLatin1String("PISOutr")) {
        const nfe::proc::TXMLPISOutrType g = pis.PISOutr();
        item.CST_PIS = g.CST();
        item.BC_PIS = numeroDoDocumento(g.vBC());
        item.pPIS = numeroDoDocumento(g.pPIS());
        item.vPIS = numeroDoDocumento(g.vPIS());
    } else if (!gruposPis.empty() && gruposPis.front().localName() == QLatin1String("PISAliq")) {
        const nfe::proc::TXMLPISAliqType g = pis.PISAliq();
        item.CST_PIS = g.CST();
        item.BC_PIS = numeroDoDocumento(g.vBC());
        item.pPIS = numeroDoDocumento(g.pPIS());
        item.vPIS = numeroDoDocumento(g.vPIS());
    }
    const nfe::proc::TXMLCOFINSType cofins = imposto.COFINS();
    const std::vector<xml::Node> gruposCofins = cofins.childNodes();
    if (!gruposCofins.empty() && gruposCofins.front().localName() == QLatin1String("COFINSOutr")) {
        const nfe::proc::TXMLCOFINSOutrType g = cofins.COFINSOutr();
        item.CST_COFINS = g.CST();
        item.BC_COFINS = numeroDoDocumento(g.vBC());
        item.pCOFINS = numeroDoDocumento(g.pCOFINS());
        item.vCOFINS = numeroDoDocumento(g.vCOFINS());
    } else if (!gruposCofins.empty() &&
               gruposCofins.front().localName() == QLatin1String("COFINSAliq")) {
        const nfe::proc::TXMLCOFINSAliqType g = cofins.COFINSAliq();
        item.CST_COFINS = g.CST();
        item.BC_COFINS = numeroDoDocumento(g.vBC());
        item.pCOFINS = numeroDoDocumento(g.pCOFINS());
        item.vCOFINS = numeroDoDocumento(g.vCOFINS());
    }
}

} // namespace tarvo::receipt
