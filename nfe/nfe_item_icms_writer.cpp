#include "nfe/nfe_item_icms_writer.h"

#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_text_writer.h"

namespace tarvo::nfe {

namespace {

QString col(const char *name)
{
    return NomeColunaNFe(name);
}

// Writes the ICMS building blocks of the current row.
struct Blocos {
    ContextoGeracaoNFe &c;
    const LinhaNFe &l;
    TextoNFe &t;

    QString texto(const char *name) const { return l.texto(col(name)); }
    double numero(const char *name) const { return l.numero(col(name)); }

    void orig() { t.elemento("orig", texto("ORIG_MERC")); }
    void modBC()
    {
        const QString mod = texto("MOD_BC_ICMS");
        t.elemento("modBC", mod.isEmpty() ? RetornaModBCPadrao(l) : mod);
    }
    void pRedBC() { t.valor("pRedBC", numero("pRedBC")); }
    void proprio()
    {
        t.valor("vBC", numero("VR_LV_BASE_CALC_ICMS_IT"))
            .valor("pICMS", numero("ICMS_IT"))
            .valor("vICMS", numero("VR_LV_ICMS_IT"));
    }
    void fcp()
    {
        if (numero("VL_FCP_IT") > 0)
            t.valor("vBCFCP", numero("BC_FCP_IT"))
                .valor("pFCP", numero("ALIQ_FCP_IT"))
                .valor("vFCP", numero("VL_FCP_IT"));
    }
    void modBCST()
    {
        const QString mod = texto("MOD_BC_ICMS_ST");
        t.elemento("modBCST", mod.isEmpty() ? QStringLiteral("4") : mod);
    }
    // The MVA is stated only where it made the base (modBCST 4): a base from a list value or
    // from the operation's value with the MVA beside it would contradict itself.
    bool stPorMva() const
    {
        const QString mod = texto("MOD_BC_ICMS_ST");
        return mod.isEmpty() || mod == QLatin1String("4");
    }
    void valoresST()
    {
        t.valor("vBCST", numero("BC_ICMS_ST_IT"))
            .valor("pICMSST", numero("ALIQ_ICMS_INTERNA_ST"))
            .valor("vICMSST", numero("VR_ICMS_ST_IT"));
    }
    void stNormal()
    {
        modBCST();
        if (stPorMva())
            t.valor("pMVAST", numero("MVA_ST"));
        if (numero("RED_BC_ICMS_INTERNA_ST") != 0)
            t.valor("pRedBCST", numero("RED_BC_ICMS_INTERNA_ST"));
        valoresST();
    }
    void stSimples()
    {
        modBCST();
        if (stPorMva() && numero("MVA_ST") > 0)
            t.valor("pMVAST", numero("MVA_ST"));
        if (numero("RED_BC_ICMS_INTERNA_ST") > 0)
            t.valor("pRedBCST", numero("RED_BC_ICMS_INTERNA_ST"));
        valoresST();
    }
    void fcpST()
    {
        if (numero("VL_FCP_ST_IT") > 0)
            t.valor("vBCFCPST", numero("BC_FCP_ST_IT"))
                .valor("pFCPST", numero("ALIQ_FCP_IT"))
                .valor("vFCPST", numero("VL_FCP_ST_IT"));
    }
    void desoneracao()
    {
        if (numero("VR_ICMS_DESONERADO") > 0)
            t.valor("vICMSDeson", numero("VR_ICMS_DESONERADO"))
                .elemento("motDesICMS", QString::number(l.inteiro(col("MOTIVO_ICMS_DESONERADO"))));
    }
    void stRetido()
    {
        if (l.inteiro(col("IND_FINAL")) != 1) {
            t.valor("vBCSTRet", numero("BC_ICMS_ST_RET"))
                .valor("pST", numero("ALIQ_SUP_CONSUMIDOR_FINAL"), 4)
                .valor("vICMSSubstituto", numero("VR_ICMS_SUBSTITUTO"))
                .valor("vICMSSTRet", numero("VR_ICMS_ST_RET"));
            return;
        }
        // An unset date reads as the earliest date, so the elements are sent.
        if (c.apartirDe(QStringLiteral("ENV_ICMS_EFETIVO"), true))
            t.valor("pRedBCEfet", numero("RED_BC_ICMS_EFETIVO"), 4)
                .valor("vBCEfet", numero("BC_ICMS_EFETIVO"))
                .valor("pICMSEfet", numero("ALIQ_ICMS_EFETIVO"), 4)
                .valor("vICMSEfet", numero("VR_ICMS_EFETIVO"));
    }
    void creditoSimples()
    {
        t.valor("pCredSN", numero("ALIQ_ICMS_ME")).valor("vCredICMSSN", numero("VR_ICMS_ME"));
    }
};

void regimeNormal(Blocos &b, const QString &cst)
{
    TextoNFe &t = b.t;
    auto abre = [&](const char *group) {
        t.abre(group);
        b.orig();
        t.elemento("CST", cst);
    };
    if (cst == QLatin1String("00")) {
        abre("ICMS00");
        b.modBC();
        b.proprio();
        if (b.numero("VL_FCP_IT") > 0)
            t.valor("pFCP", b.numero("ALIQ_FCP_IT")).valor("vFCP", b.numero("VL_FCP_IT"));
        t.fecha("ICMS00");
    } else if (cst == QLatin1String("10")) {
        abre("ICMS10");
        b.modBC();
        b.proprio();
        b.fcp();
        b.stNormal();
        b.fcpST();
        t.fecha("ICMS10");
    } else if (cst == QLatin1String("20")) {
        abre("ICMS20");
        b.modBC();
        b.pRedBC();
        b.proprio();
        b.fcp();
        b.desoneracao();
        t.fecha("ICMS20");
    } else if (cst == QLatin1String("30")) {
        abre("ICMS30");
        b.stNormal();
        b.fcpST();
        b.desoneracao();
        t.fecha("ICMS30");
    } else if (cst == QLatin1String("40") || cst == QLatin1String("41") ||
               cst == QLatin1String("50")) {
        abre("ICMS40");
        b.desoneracao();
        t.fecha("ICMS40");
    } else if (cst == QLatin1String("51")) {
        abre("ICMS51");
        b.modBC();
        b.pRedBC();
        const double proprio = b.numero("VR_LV_ICMS_IT");
        const double diferido = b.numero("VR_ICMS_DIFERIDO");
        t.valor("vBC", b.numero("VR_LV_BASE_CALC_ICMS_IT"))
            .valor("pICMS", b.numero("ICMS_IT"))
            .valor("vICMSOp", proprio + diferido)
            .valor("pDif", b.numero("PERC_DIFER_ICMS"))
            .valor("vICMSDif", diferido)
            .valor("vICMS", proprio);
        b.fcp();
        t.fecha("ICMS51");
    } else if (cst == QLatin1String("60")) {
        abre("ICMS60");
        b.stRetido();
        t.fecha("ICMS60");
    } else if (cst == QLatin1String("70")) {
        abre("ICMS70");
        b.modBC();
        b.pRedBC();
        b.proprio();
        b.fcp();
        b.stNormal();
        b.fcpST();
        b.desoneracao();
        t.fecha("ICMS70");
    } else if (cst == QLatin1String("90")) {
        t.abre("ICMS90");
        if (b.texto("NFE_FINALIDADE_EMISSAO") != QLatin1String("3")) {
            t.elementoSePreenchido("orig", b.texto("ORIG_MERC"));
            if (!b.texto("SIT_TRIB").isEmpty())
                t.elemento("CST", cst);
            if (b.numero("VR_LV_BASE_CALC_ICMS_IT") > 0) {
                b.modBC();
                t.valor("vBC", b.numero("VR_LV_BASE_CALC_ICMS_IT"));
                if (b.numero("pRedBC") > 0)
                    b.pRedBC();
                t.valor("pICMS", b.numero("ICMS_IT")).valor("vICMS", b.numero("VR_LV_ICMS_IT"));
            }
            b.fcp();
            if (b.numero("BC_ICMS_ST_IT") > 0) {
                b.modBCST();
                if (b.stPorMva())
                    t.valor("pMVAST", b.numero("MVA_ST"));
                t.valor("pRedBCST", b.numero("RED_BC_ICMS_INTERNA_ST"));
                b.valoresST();
            }
            b.fcpST();
        } else if (b.numero("VR_TOTAL") > 0) {
            b.orig();
            t.elemento("CST", cst);
        } else if (b.numero("VR_LV_ICMS_IT") > 0) {
            b.orig();
            t.elemento("CST", cst).bruto(QStringLiteral("<modBC>0</modBC>"));
            b.proprio();
            b.fcp();
        }
        b.desoneracao();
        t.fecha("ICMS90");
    }
}

void simplesNacional(Blocos &b, const QString &csosn)
{
    TextoNFe &t = b.t;
    auto abre = [&](const char *group) {
        t.abre(group);
        b.orig();
        t.elemento("CSOSN", csosn);
    };
    auto is = [&](std::initializer_list<const char *> codes) {
        for (const char *code : codes)
            if (csosn == QLatin1String(code))
                return true;
        return false;
    };
    if (is({"101"})) {
        abre("ICMSSN101");
        b.creditoSimples();
        t.fecha("ICMSSN101");
    } else if (is({"102", "103", "300", "400"})) {
        abre("ICMSSN102");
        t.fecha("ICMSSN102");
    } else if (is({"201"})) {
        abre("ICMSSN201");
        b.stSimples();
        b.fcpST();
        b.creditoSimples();
        t.fecha("ICMSSN201");
    } else if (is({"202", "203"})) {
        abre("ICMSSN202");
        b.stSimples();
        b.fcpST();
        t.fecha("ICMSSN202");
    } else if (is({"500"})) {
        abre("ICMSSN500");
        b.stRetido();
        t.fecha("ICMSSN500");
    } else if (is({"900"})) {
        abre("ICMSSN900");
        b.modBC();
        t.valor("vBC", b.numero("VR_LV_BASE_CALC_ICMS_IT"));
        if (b.numero("pRedBC") > 0)
            b.pRedBC();
        t.valor("pICMS", b.numero("ICMS_IT")).valor("vICMS", b.numero("VR_LV_ICMS_IT"));
        if (b.numero("BC_ICMS_ST_IT") > 0)
            b.stSimples();
        b.fcpST();
        if (b.numero("ALIQ_ICMS_ME") > 0)
            b.creditoSimples();
        t.fecha("ICMSSN900");
    }
}

} // namespace

QString RetornaModBCPadrao(const LinhaNFe &l)
{
    const bool importacao = l.texto(col("CFOP_MESTRE")).startsWith(QLatin1Char('3')) &&
                            l.texto(col("HAB_IMPORTACAO")) == QLatin1String("S");
    return importacao ? QStringLiteral("3") : QStringLiteral("0");
}

QString GrupoICMS(ContextoGeracaoNFe &c)
{
    const LinhaNFe &l = c.linha;
    TextoNFe t;
    Blocos b{c, l, t};
    const QString situacao = l.texto(col("SIT_TRIB"));
    if (l.inteiro(col("CRT")) != 1)
        regimeNormal(b, situacao.mid(1, 2));
    else
        simplesNacional(b, situacao.mid(1, 3));
    return t.texto();
}

QString GrupoICMSUFDest(const LinhaNFe &l)
{
    if (l.inteiro(col("IDDEST")) != 2 || l.inteiro(col("IND_FINAL")) != 1 ||
        l.texto(col("INDIEDEST")) != QLatin1String("9"))
        return {};
    TextoNFe t;
    t.abre("ICMSUFDest")
        .valor("vBCUFDest", l.numero(col("VL_BC")))
        .valor("vBCFCPUFDest", l.numero(col("BC_FCP")))
        .valor("pFCPUFDest", l.numero(col("ALIQ_FCP")), 4)
        .valor("pICMSUFDest", l.numero(col("ALIQ_ICMS_UF_DEST")), 4)
        .valor("pICMSInter", l.numero(col("ALIQ_ICMS_INTER")))
        .valor("pICMSInterPart", l.numero(col("ALIQ_ICMS_INTER_PART")), 4)
        .valor("vFCPUFDest", l.numero(col("VL_FCP")))
        .valor("vICMSUFDest", l.numero(col("VL_ICMS_UF_DEST")))
        .valor("vICMSUFRemet", l.numero(col("VL_ICMS_UF_REMET")))
        .fecha("ICMSUFDest");
    return t.texto();
}

} // namespace tarvo::nfe
