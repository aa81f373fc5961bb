// The EFD Contribuições (PIS/PASEP and COFINS) record catalogue of layouts 005 and 006, from the
// Guia Prático's field tables: the records this system writes, REG excluded. Layout 006 added
// the electronic document key to C500.

#include "taxbooks/efd/sped_catalogue.h"

#include "framework/core/errors.h"

namespace tarvo::taxbooks::efd {

namespace {

using T = TipoCampoSped;

constexpr CampoSped c(const char *nome, int tamanho, bool obrigatorio = false)
{
    return {nome, T::Texto, tamanho, false, 0, obrigatorio};
}
constexpr CampoSped cx(const char *nome, int tamanho, bool obrigatorio = false)
{
    return {nome, T::Texto, tamanho, true, 0, obrigatorio};
}
constexpr CampoSped n(const char *nome, int tamanho, bool obrigatorio = false)
{
    return {nome, T::Numero, tamanho, false, 0, obrigatorio};
}
constexpr CampoSped nx(const char *nome, int tamanho, bool obrigatorio = false)
{
    return {nome, T::Numero, tamanho, true, 0, obrigatorio};
}
// a numeric code the Guia gives with its full size (a country "105" is "00105")
constexpr CampoSped nz(const char *nome, int tamanho, bool obrigatorio = false)
{
    return {nome, T::Numero, tamanho, false, 0, obrigatorio, true};
}
constexpr CampoSped d(const char *nome, bool obrigatorio = false)
{
    return {nome, T::Data, 8, true, 0, obrigatorio};
}
constexpr CampoSped v(const char *nome, int decimais, bool obrigatorio = false)
{
    return {nome, T::Valor, 0, false, decimais, obrigatorio};
}
constexpr bool O = true; // required

struct Linha {
    const char *codigo;
    char bloco;
    const char *pai;
    std::vector<CampoSped> campos;
};

// The PIS or COFINS half of a detail record: situation, CFOP, item value (and discount), base,
// rate, quantity base, rate per quantity, value and account, as C181/C185, C191/C195 and
// C491/C495 share them.
std::vector<CampoSped> detalhe(bool pis, bool comDesconto)
{
    std::vector<CampoSped> f{nx(pis ? "CST_PIS" : "CST_COFINS", 2, O), n("CFOP", 4),
                             v("VL_ITEM", 2, O)};
    if (comDesconto)
        f.push_back(v("VL_DESC", 2));
    for (const CampoSped &x :
         {v(pis ? "VL_BC_PIS" : "VL_BC_COFINS", 2), v(pis ? "ALIQ_PIS" : "ALIQ_COFINS", 4),
          v(pis ? "QUANT_BC_PIS" : "QUANT_BC_COFINS", 3),
          v(pis ? "ALIQ_PIS_QUANT" : "ALIQ_COFINS_QUANT", 4), v(pis ? "VL_PIS" : "VL_COFINS", 2),
          c("COD_CTA", 60)})
        f.push_back(x);
    return f;
}

std::vector<CampoSped> ecf(const char *t)
{
    const bool pis = QByteArray(t) == "PIS";
    return std::vector<CampoSped>{nx(pis ? "CST_PIS" : "CST_COFINS", 2, O),
                                  v("VL_ITEM", 2, O),
                                  v(pis ? "VL_BC_PIS" : "VL_BC_COFINS", 2),
                                  v(pis ? "ALIQ_PIS" : "ALIQ_COFINS", 4),
                                  v(pis ? "QUANT_BC_PIS" : "QUANT_BC_COFINS", 3),
                                  v(pis ? "ALIQ_PIS_QUANT" : "ALIQ_COFINS_QUANT", 4),
                                  v(pis ? "VL_PIS" : "VL_COFINS", 2),
                                  c("COD_ITEM", 60),
                                  c("COD_CTA", 60)};
}

std::vector<CampoSped> credito(const char *t)
{
    const bool pis = QByteArray(t) == "PIS";
    return std::vector<CampoSped>{nx(pis ? "CST_PIS" : "CST_COFINS", 2, O),
                                  v("VL_ITEM", 2, O),
                                  cx("NAT_BC_CRED", 2),
                                  v(pis ? "VL_BC_PIS" : "VL_BC_COFINS", 2),
                                  v(pis ? "ALIQ_PIS" : "ALIQ_COFINS", 4),
                                  v(pis ? "VL_PIS" : "VL_COFINS", 2),
                                  c("COD_CTA", 60)};
}

std::vector<CampoSped> frete(const char *t)
{
    const bool pis = QByteArray(t) == "PIS";
    return std::vector<CampoSped>{cx("IND_NAT_FRT", 1, O),
                                  v("VL_ITEM", 2, O),
                                  nx(pis ? "CST_PIS" : "CST_COFINS", 2, O),
                                  cx("NAT_BC_CRED", 2),
                                  v(pis ? "VL_BC_PIS" : "VL_BC_COFINS", 2),
                                  v(pis ? "ALIQ_PIS" : "ALIQ_COFINS", 4),
                                  v(pis ? "VL_PIS" : "VL_COFINS", 2),
                                  c("COD_CTA", 60)};
}

// M200 (PIS) and M600 (COFINS): the month's contribution, its credits, withholdings and other
// deductions, non-cumulative then cumulative, and what is due.
std::vector<CampoSped> consolidacao()
{
    std::vector<CampoSped> f;
    for (const char *nome :
         {"VL_TOT_CONT_NC_PER", "VL_TOT_CRED_DESC", "VL_TOT_CRED_DESC_ANT", "VL_TOT_CONT_NC_DEV",
          "VL_RET_NC", "VL_OUT_DED_NC", "VL_CONT_NC_REC", "VL_TOT_CONT_CUM_PER", "VL_RET_CUM",
          "VL_OUT_DED_CUM", "VL_CONT_CUM_REC", "VL_TOT_CONT_REC"})
        f.push_back(v(nome, 2, O));
    return f;
}

// M210 (PIS) and M610 (COFINS): one contribution code and rate, as the layout has them since
// 2019 (the base's adjustments between the base and the adjusted base).
std::vector<CampoSped> detalheContribuicao(const char *t)
{
    const bool pis = QByteArray(t) == "PIS";
    return {cx("COD_CONT", 2, O),
            v("VL_REC_BRT", 2, O),
            v("VL_BC_CONT", 2, O),
            v(pis ? "VL_AJUS_ACRES_BC_PIS" : "VL_AJUS_ACRES_BC_COFINS", 2, O),
            v(pis ? "VL_AJUS_REDUC_BC_PIS" : "VL_AJUS_REDUC_BC_COFINS", 2, O),
            v("VL_BC_CONT_AJUS", 2, O),
            v(pis ? "ALIQ_PIS" : "ALIQ_COFINS", 4),
            v(pis ? "QUANT_BC_PIS" : "QUANT_BC_COFINS", 3),
            v(pis ? "ALIQ_PIS_QUANT" : "ALIQ_COFINS_QUANT", 4),
            v("VL_CONT_APUR", 2, O),
            v("VL_AJUS_ACRES", 2, O),
            v("VL_AJUS_REDUC", 2, O),
            v("VL_CONT_DIFER", 2),
            v("VL_CONT_DIFER_ANT", 2),
            v("VL_CONT_PER", 2, O)};
}

std::vector<CampoSped> receita(const char *cst)
{
    return std::vector<CampoSped>{cx(cst, 2, O), v("VL_TOT_REC", 2, O), c("COD_CTA", 60),
                                  c("DESC_COMPL", 0)};
}

std::vector<CampoSped> natureza()
{
    return {cx("NAT_REC", 3, O), v("VL_REC", 2, O), c("COD_CTA", 60), c("DESC_COMPL", 0)};
}

std::vector<CampoSped> abre()
{
    return {cx("IND_MOV", 1, O)};
}

std::vector<CampoSped> fecha(const char *q)
{
    return {n(q, 0, O)};
}

std::vector<Linha> linhasBlocoC(int versao)
{
    std::vector<CampoSped> c500{c("COD_PART", 60, O), cx("COD_MOD", 2, O), nx("COD_SIT", 2, O),
                                c("SER", 4),          n("SUB", 3),         n("NUM_DOC", 9, O),
                                d("DT_DOC", O),       d("DT_ENT", O),      v("VL_DOC", 2, O),
                                v("VL_ICMS", 2),      c("COD_INF", 6),     v("VL_PIS", 2),
                                v("VL_COFINS", 2)};
    if (versao >= 6)
        c500.push_back(nx("CHV_DOCe", 44));
    std::vector<CampoSped> c191{n("CNPJ_CPF_PART", 14)}, c195{n("CNPJ_CPF_PART", 14)};
    for (const CampoSped &x : detalhe(true, true))
        c191.push_back(x);
    for (const CampoSped &x : detalhe(false, true))
        c195.push_back(x);
    std::vector<CampoSped> c491{c("COD_ITEM", 60)}, c495{c("COD_ITEM", 60)};
    for (const CampoSped &x : detalhe(true, false))
        c491.push_back(x);
    for (const CampoSped &x : detalhe(false, false))
        c495.push_back(x);
    return {
        {"C001", 'C', "", abre()},
        {"C010", 'C', "C001", {nx("CNPJ", 14, O), cx("IND_ESCRI", 1)}},
        {"C100",
         'C',
         "C010",
         {cx("IND_OPER", 1, O), cx("IND_EMIT", 1, O),  c("COD_PART", 60),  cx("COD_MOD", 2, O),
          nx("COD_SIT", 2, O),  c("SER", 3),           n("NUM_DOC", 9, O), nx("CHV_NFE", 44),
          d("DT_DOC"),          d("DT_E_S"),           v("VL_DOC", 2),     cx("IND_PGTO", 1),
          v("VL_DESC", 2),      v("VL_ABAT_NT", 2),    v("VL_MERC", 2),    cx("IND_FRT", 1),
          v("VL_FRT", 2),       v("VL_SEG", 2),        v("VL_OUT_DA", 2),  v("VL_BC_ICMS", 2),
          v("VL_ICMS", 2),      v("VL_BC_ICMS_ST", 2), v("VL_ICMS_ST", 2), v("VL_IPI", 2),
          v("VL_PIS", 2),       v("VL_COFINS", 2),     v("VL_PIS_ST", 2),  v("VL_COFINS_ST", 2)}},
        {"C170",
         'C',
         "C100",
         {n("NUM_ITEM", 3, O),
          c("COD_ITEM", 60, O),
          c("DESCR_COMPL", 0),
          v("QTD", 5),
          c("UNID", 6),
          v("VL_ITEM", 2, O),
          v("VL_DESC", 2),
          cx("IND_MOV", 1),
          nx("CST_ICMS", 3),
          nx("CFOP", 4),
          c("COD_NAT", 10),
          v("VL_BC_ICMS", 2),
          v("ALIQ_ICMS", 2),
          v("VL_ICMS", 2),
          v("VL_BC_ICMS_ST", 2),
          v("ALIQ_ST", 2),
          v("VL_ICMS_ST", 2),
          cx("IND_APUR", 1),
          cx("CST_IPI", 2),
          c("COD_ENQ", 3),
          v("VL_BC_IPI", 2),
          v("ALIQ_IPI", 2),
          v("VL_IPI", 2),
          nx("CST_PIS", 2, O),
          v("VL_BC_PIS", 2),
          v("ALIQ_PIS", 4),
          v("QUANT_BC_PIS", 3),
          v("ALIQ_PIS_QUANT", 4),
          v("VL_PIS", 2),
          nx("CST_COFINS", 2, O),
          v("VL_BC_COFINS", 2),
          v("ALIQ_COFINS", 4),
          v("QUANT_BC_COFINS", 3),
          v("ALIQ_COFINS_QUANT", 4),
          v("VL_COFINS", 2),
          c("COD_CTA", 60)}},
        {"C175",
         'C',
         "C100",
         {nx("CFOP", 4, O), v("VL_OPR", 2, O), v("VL_DESC", 2), nx("CST_PIS", 2, O),
          v("VL_BC_PIS", 2), v("ALIQ_PIS", 4), v("QUANT_BC_PIS", 3), v("ALIQ_PIS_QUANT", 4),
          v("VL_PIS", 2), nx("CST_COFINS", 2, O), v("VL_BC_COFINS", 2), v("ALIQ_COFINS", 4),
          v("QUANT_BC_COFINS", 3), v("ALIQ_COFINS_QUANT", 4), v("VL_COFINS", 2), c("COD_CTA", 60),
          c("INFO_COMPL", 0)}},
        {"C180",
         'C',
         "C010",
         {cx("COD_MOD", 2, O), d("DT_DOC_INI", O), d("DT_DOC_FIN", O), c("COD_ITEM", 60, O),
          cx("COD_NCM", 8), c("EX_IPI", 3), v("VL_TOT_ITEM", 2, O)}},
        {"C181", 'C', "C180", detalhe(true, true)},
        {"C185", 'C', "C180", detalhe(false, true)},
        {"C190",
         'C',
         "C010",
         {cx("COD_MOD", 2, O), d("DT_REF_INI", O), d("DT_REF_FIN", O), c("COD_ITEM", 60, O),
          cx("COD_NCM", 8), c("EX_IPI", 3), v("VL_TOT_ITEM", 2, O)}},
        {"C191", 'C', "C190", c191},
        {"C195", 'C', "C190", c195},
        {"C400",
         'C',
         "C010",
         {cx("COD_MOD", 2, O), c("ECF_MOD", 20, O), c("ECF_FAB", 21, O), n("ECF_CX", 3, O)}},
        {"C405",
         'C',
         "C400",
         {d("DT_DOC", O), n("CRO", 3, O), n("CRZ", 6, O), n("NUM_COO_FIN", 6, O), v("GT_FIN", 2, O),
          v("VL_BRT", 2, O)}},
        {"C481", 'C', "C405", ecf("PIS")},
        {"C485", 'C', "C405", ecf("COFINS")},
        {"C490", 'C', "C010", {d("DT_DOC_INI", O), d("DT_DOC_FIN", O), cx("COD_MOD", 2, O)}},
        {"C491", 'C', "C490", c491},
        {"C495", 'C', "C490", c495},
        {"C500", 'C', "C010", c500},
        {"C501", 'C', "C500", credito("PIS")},
        {"C505", 'C', "C500", credito("COFINS")},
        {"C860",
         'C',
         "C010",
         {cx("COD_MOD", 2, O), n("NR_SAT", 9, O), d("DT_DOC", O), n("DOC_INI", 6, O),
          n("DOC_FIM", 6, O)}},
        {"C870",
         'C',
         "C860",
         {c("COD_ITEM", 60), nx("CFOP", 4, O), v("VL_ITEM", 2, O), v("VL_DESC", 2),
          nx("CST_PIS", 2, O), v("VL_BC_PIS", 2), v("ALIQ_PIS", 4), v("VL_PIS", 2),
          nx("CST_COFINS", 2, O), v("VL_BC_COFINS", 2), v("ALIQ_COFINS", 4), v("VL_COFINS", 2),
          c("COD_CTA", 60)}},
        {"C990", 'C', "", fecha("QTD_LIN_C")},
    };
}

std::vector<Linha> linhas(int versao)
{
    std::vector<Linha> r{
        {"0000",
         '0',
         "",
         {nx("COD_VER", 3, O), nx("TIPO_ESCRIT", 1, O), nx("IND_SIT_ESP", 1),
          cx("NUM_REC_ANTERIOR", 41), d("DT_INI", O), d("DT_FIN", O), c("NOME", 100, O),
          nx("CNPJ", 14, O), cx("UF", 2, O), nx("COD_MUN", 7, O), cx("SUFRAMA", 9),
          nx("IND_NAT_PJ", 2), nx("IND_ATIV", 1, O)}},
        {"0001", '0', "0000", abre()},
        {"0100",
         '0',
         "0001",
         {c("NOME", 100, O), nx("CPF", 11, O), c("CRC", 15, O), nx("CNPJ", 14), nx("CEP", 8),
          c("END", 60), c("NUM", 0), c("COMPL", 60), c("BAIRRO", 60), c("FONE", 11), c("FAX", 11),
          c("EMAIL", 0), nx("COD_MUN", 7)}},
        {"0110",
         '0',
         "0001",
         {nx("COD_INC_TRIB", 1, O), nx("IND_APRO_CRED", 1), nx("COD_TIPO_CONT", 1),
          nx("IND_REG_CUM", 1)}},
        {"0140",
         '0',
         "0001",
         {c("COD_EST", 60), c("NOME", 100, O), nx("CNPJ", 14, O), cx("UF", 2, O), c("IE", 14),
          nx("COD_MUN", 7, O), c("IM", 0), cx("SUFRAMA", 9)}},
        {"0150",
         '0',
         "0140",
         {c("COD_PART", 60, O), c("NOME", 100, O), nz("COD_PAIS", 5, O), nx("CNPJ", 14),
          nx("CPF", 11), c("IE", 14), nx("COD_MUN", 7), cx("SUFRAMA", 9), c("END", 60), c("NUM", 0),
          c("COMPL", 60), c("BAIRRO", 60)}},
        {"0190", '0', "0140", {c("UNID", 6, O), c("DESCR", 0, O)}},
        {"0200",
         '0',
         "0140",
         {c("COD_ITEM", 60, O), c("DESCR_ITEM", 0, O), c("COD_BARRA", 0), c("COD_ANT_ITEM", 60),
          c("UNID_INV", 6), nx("TIPO_ITEM", 2, O), cx("COD_NCM", 8), c("EX_IPI", 3),
          nx("COD_GEN", 2), c("COD_LST", 5), v("ALIQ_ICMS", 2)}},
        {"0500",
         '0',
         "0001",
         {d("DT_ALT", O), cx("COD_NAT_CC", 2, O), cx("IND_CTA", 1, O), n("NIVEL", 5, O),
          c("COD_CTA", 60, O), c("NOME_CTA", 60, O), c("COD_CTA_REF", 60), nx("CNPJ_EST", 14)}},
        {"0990", '0', "", fecha("QTD_LIN_0")},
        {"A001", 'A', "", abre()},
        {"A990", 'A', "", fecha("QTD_LIN_A")},
    };
    for (Linha &l : linhasBlocoC(versao))
        r.push_back(std::move(l));
    std::vector<Linha> fim{
        {"D001", 'D', "", abre()},
        {"D010", 'D', "D001", {nx("CNPJ", 14, O)}},
        {"D100", 'D', "D010", {cx("IND_OPER", 1, O),  cx("IND_EMIT", 1, O), c("COD_PART", 60, O),
                               cx("COD_MOD", 2, O),   nx("COD_SIT", 2, O),  c("SER", 4),
                               c("SUB", 3),           n("NUM_DOC", 9, O),   nx("CHV_CTE", 44),
                               d("DT_DOC", O),        d("DT_A_P"),          nx("TP_CTE", 1),
                               nx("CHV_CTE_REF", 44), v("VL_DOC", 2, O),    v("VL_DESC", 2),
                               cx("IND_FRT", 1, O),   v("VL_SERV", 2, O),   v("VL_BC_ICMS", 2),
                               v("VL_ICMS", 2),       v("VL_NT", 2),        c("COD_INF", 6),
                               c("COD_CTA", 60)}},
        {"D101", 'D', "D100", frete("PIS")},
        {"D105", 'D', "D100", frete("COFINS")},
        {"D990", 'D', "", fecha("QTD_LIN_D")},
        {"F001", 'F', "", abre()},
        {"F990", 'F', "", fecha("QTD_LIN_F")},
        {"M001", 'M', "", abre()},
        {"M200", 'M', "M001", consolidacao()},
        {"M210", 'M', "M200", detalheContribuicao("PIS")},
        {"M400", 'M', "M001", receita("CST_PIS")},
        {"M410", 'M', "M400", natureza()},
        {"M600", 'M', "M001", consolidacao()},
        {"M610", 'M', "M600", detalheContribuicao("COFINS")},
        {"M800", 'M', "M001", receita("CST_COFINS")},
        {"M810", 'M', "M800", natureza()},
        {"M990", 'M', "", fecha("QTD_LIN_M")},
        {"1001", '1', "", abre()},
        {"1990", '1', "", fecha("QTD_LIN_1")},
        {"9001", '9', "", abre()},
        {"9900", '9', "9001", {cx("REG_BLC", 4, O), n("QTD_REG_BLC", 0, O)}},
        {"9990", '9', "", fecha("QTD_LIN_9")},
        {"9999", '9', "", fecha("QTD_LIN")},
    };
    for (Linha &l : fim)
        r.push_back(std::move(l));
    return r;
}

std::vector<RegistroSped> registrosContribuicoes(int versao)
{
    std::vector<RegistroSped> r;
    for (Linha &l : linhas(versao)) {
        RegistroSped x;
        x.codigo = QString::fromLatin1(l.codigo);
        x.bloco = QChar::fromLatin1(l.bloco);
        x.pai = QString::fromLatin1(l.pai);
        x.campos = std::move(l.campos);
        r.push_back(std::move(x));
    }
    return r;
}

} // namespace

const CatalogoSped &CatalogoSped::contribuicoes(int versao)
{
    // blocks I and P (financial institutions, gross-revenue contribution) are not written here
    static const CatalogoSped v5(5, QStringLiteral("0ACDFIMP19"),
                                 QStringLiteral("SPEDContribuicoes.txt"),
                                 registrosContribuicoes(5));
    static const CatalogoSped v6(6, QStringLiteral("0ACDFIMP19"),
                                 QStringLiteral("SPEDContribuicoes.txt"),
                                 registrosContribuicoes(6));
    if (versao == 5)
        return v5;
    if (versao == 6)
        return v6;
    throw Error(QStringLiteral("Versão de leiaute %1 da EFD Contribuições não suportada.")
                    .arg(versao, 3, 10, QChar(u'0')));
}

} // namespace tarvo::taxbooks::efd
