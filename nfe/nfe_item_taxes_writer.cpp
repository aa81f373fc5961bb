#include "nfe/nfe_item_taxes_writer.h"

#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_text_writer.h"

namespace tarvo::nfe {

namespace {

QString col(const char *name)
{
    return NomeColunaNFe(name);
}

bool umDe(const QString &code, std::initializer_list<const char *> codes)
{
    for (const char *c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

// PISAliq/PISNT/PISOutr and their COFINS twins differ only in names and columns.
struct Contribuicao {
    const char *aliq, *nt, *outr, *taxa, *valor;
    const char *colCst, *colBase, *colTaxa, *colValor;
};

QString grupoContribuicao(const LinhaNFe &l, const Contribuicao &k)
{
    const QString cst = l.texto(col(k.colCst));
    TextoNFe t;
    if (umDe(cst, {"04", "05", "06", "07", "08", "09"})) {
        t.abre(k.nt).elemento("CST", cst).fecha(k.nt);
        return t.texto();
    }
    const char *group = umDe(cst, {"01", "02"}) ? k.aliq : k.outr;
    t.abre(group)
        .elemento("CST", cst)
        .valor("vBC", l.numero(col(k.colBase)))
        .valor(k.taxa, l.numero(col(k.colTaxa)))
        .valor(k.valor, l.numero(col(k.colValor)))
        .fecha(group);
    return t.texto();
}

} // namespace

QString GrupoIPI(const LinhaNFe &l)
{
    const QString bruto = l.textoBruto(col("CST_IPI"));
    if (bruto == QLatin1String("XX") || bruto.isEmpty())
        return {};
    const QString cst = bruto.trimmed();
    TextoNFe t;
    // cEnq goes as delivered; only the escaping applies.
    t.abre("IPI").bruto(QStringLiteral("<cEnq>") +
                        EscapaTextoNFe(l.textoBruto(col("COD_ENQUAD_IPI"))) +
                        QStringLiteral("</cEnq>"));
    if (umDe(cst, {"00", "49", "50", "99"})) {
        t.abre("IPITrib").elemento("CST", cst);
        if (l.numero(col("BC_IPI")) > 0)
            t.valor("vBC", l.numero(col("BC_IPI"))).valor("pIPI", l.numero(col("PERC_IPI")));
        else
            t.valor("qUnid", l.numero(col("qTRIB")), 3)
                .valor("vUnid", l.numero(col("VLR_PAUTA_IPI")), 4);
        t.valor("vIPI", l.numero(col("VR_IPI"))).fecha("IPITrib");
    } else if (umDe(cst, {"01", "02", "03", "04", "05", "51", "52", "53", "54", "55"})) {
        t.abre("IPINT").elemento("CST", cst).fecha("IPINT");
    }
    t.fecha("IPI");
    return t.texto();
}

QString GrupoII(const LinhaNFe &l)
{
    if (!l.texto(col("CFOP_MESTRE")).startsWith(QLatin1Char('3')) ||
        l.texto(col("HAB_IMPORTACAO")) != QLatin1String("S"))
        return {};
    TextoNFe t;
    t.abre("II")
        .valor("vBC", l.numero(col("VR_BC_II_ITEM")))
        .valor("vDespAdu", l.numero(col("VR_DESP_ADU_II_ITEM")))
        .valor("vII", l.numero(col("VR_II_ITEM")))
        .valor("vIOF", l.numero(col("VR_IOF_II_ITEM")))
        .fecha("II");
    return t.texto();
}

QString GrupoPIS(const LinhaNFe &l)
{
    return grupoContribuicao(l, {"PISAliq", "PISNT", "PISOutr", "pPIS", "vPIS", "CST_PIS",
                                 "BASE_PIS", "ALIQ_PIS", "VR_PIS"});
}

QString GrupoCOFINS(const LinhaNFe &l)
{
    return grupoContribuicao(l, {"COFINSAliq", "COFINSNT", "COFINSOutr", "pCOFINS", "vCOFINS",
                                 "CST_COFINS", "BASE_COFINS", "ALIQ_COFINS", "VR_COFINS"});
}

QString GrupoImpostoDevol(const ContextoGeracaoNFe &c)
{
    const double ipi = c.linha.numero(col("VL_IPI_DEVOL_IT"));
    if (c.devolucoes.isEmpty() || !(ipi > 0))
        return {};
    TextoNFe t;
    t.abre("impostoDevol")
        .valor("pDevol", c.linha.numero(col("PERC_DEVOL")))
        .abre("IPI")
        .valor("vIPIDevol", ipi)
        .fecha("IPI")
        .fecha("impostoDevol");
    return t.texto();
}

} // namespace tarvo::nfe
