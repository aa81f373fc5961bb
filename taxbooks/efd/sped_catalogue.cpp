#include "taxbooks/efd/sped_catalogue.h"

#include "framework/core/errors.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace tarvo::taxbooks::efd {

namespace {

using T = TipoCampoSped;

// Shorthands for the Guia Prático's columns: C(size), N(size), exact sizes, dates, values.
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

// C490, C850 and C890: one line per tax situation, CFOP and rate of the day or coupon.
std::vector<CampoSped> camposAnaliticoConsumidor()
{
    return {nx("CST_ICMS", 3, O),  nx("CFOP", 4, O),   v("ALIQ_ICMS", 2), v("VL_OPR", 2, O),
            v("VL_BC_ICMS", 2, O), v("VL_ICMS", 2, O), c("COD_OBS", 6)};
}

// The last entry of an item sold with ICMS-ST that a refund rests on.
std::vector<CampoSped> camposC176()
{
    return {cx("COD_MOD_ULT_E", 2, O),
            n("NUM_DOC_ULT_E", 9, O),
            c("SER_ULT_E", 3),
            d("DT_ULT_E", O),
            c("COD_PART_ULT_E", 60, O),
            v("QUANT_ULT_E", 3, O),
            v("VL_UNIT_ULT_E", 3, O),
            v("VL_UNIT_BC_ST", 3, O),
            nx("CHAVE_NFE_ULT_E", 44),
            n("NUM_ITEM_ULT_E", 3),
            v("VL_UNIT_BC_ICMS_ULT_E", 2),
            v("ALIQ_ICMS_ULT_E", 2),
            v("VL_UNIT_LIMITE_BC_ICMS_ULT_E", 2),
            v("VL_UNIT_ICMS_ULT_E", 3),
            v("ALIQ_ST_ULT_E", 2),
            v("VL_UNIT_RES", 3),
            nx("COD_RESP_RET", 1),
            nx("COD_MOT_RES", 1),
            nx("CHAVE_NFE_RET", 44),
            c("COD_PART_NFE_RET", 60),
            c("SER_NFE_RET", 3),
            n("NUM_NFE_RET", 9),
            n("ITEM_NFE_RET", 3),
            cx("COD_DA", 1),
            c("NUM_DA", 0),
            v("VL_UNIT_RES_FCP_ST", 3)};
}

// Layout 14 (2020) added the electronic bill's key, purpose and reference, the destination
// and the account to C500; layout 16 (2022) the earlier bill it refers to, the injected
// energy and other deductions.
std::vector<CampoSped> camposC500(const LeiauteSpedFiscal &l)
{
    std::vector<CampoSped> f{cx("IND_OPER", 1, O), cx("IND_EMIT", 1, O),
                             c("COD_PART", 60, O), cx("COD_MOD", 2, O),
                             nx("COD_SIT", 2, O),  c("SER", 4),
                             n("SUB", 3),          nx("COD_CONS", 2),
                             n("NUM_DOC", 9, O),   d("DT_DOC", O),
                             d("DT_E_S", O),       v("VL_DOC", 2, O),
                             v("VL_DESC", 2),      v("VL_FORN", 2, O),
                             v("VL_SERV_NT", 2),   v("VL_TERC", 2),
                             v("VL_DA", 2),        v("VL_BC_ICMS", 2),
                             v("VL_ICMS", 2),      v("VL_BC_ICMS_ST", 2),
                             v("VL_ICMS_ST", 2),   c("COD_INF", 6),
                             v("VL_PIS", 2),       v("VL_COFINS", 2),
                             nx("TP_LIGACAO", 1),  cx("COD_GRUPO_TENSAO", 2)};
    if (l.restituicao1010)
        for (const CampoSped &campo :
             {nx("CHV_DOCe", 44), nx("FIN_DOCe", 1), nx("CHV_DOCe_REF", 44), nx("IND_DEST", 1),
              nx("COD_MUN_DEST", 7), c("COD_CTA", 0)})
            f.push_back(campo);
    if (l.referenciaC500)
        for (const CampoSped &campo :
             {nx("COD_MOD_DOC_REF", 2), c("HASH_DOC_REF", 32), c("SER_DOC_REF", 4),
              n("NUM_DOC_REF", 9), nx("MES_DOC_REF", 6), v("ENER_INJET", 2),
              v("OUTRAS_DED", 2)})
            f.push_back(campo);
    return f;
}

std::vector<CampoSped> campos0220(const LeiauteSpedFiscal &l)
{
    std::vector<CampoSped> f{c("UNID_CONV", 6, O), v("FAT_CONV", 6, O)};
    if (l.codBarra0220)
        f.push_back(c("COD_BARRA", 0));
    return f;
}

std::vector<CampoSped> campos1010(const LeiauteSpedFiscal &l)
{
    std::vector<CampoSped> ind1010;
    for (const char *i : {"IND_EXP", "IND_CCRF", "IND_COMB", "IND_USINA", "IND_VA", "IND_EE",
                          "IND_CART", "IND_FORM", "IND_AER", "IND_GIAF1", "IND_GIAF3", "IND_GIAF4"})
        ind1010.push_back(cx(i, 1, O));
    // Layout 14 (2020) added the indicator of ICMS restitution, refund and complement.
    if (l.restituicao1010)
        ind1010.push_back(cx("IND_REST_RESSARC_COMPL_ICMS", 1, O));
    return ind1010;
}

std::vector<Linha> linhasComuns(const LeiauteSpedFiscal &l)
{
    return {
        {"0000",
         '0',
         "",
         {nx("COD_VER", 3, O), nx("COD_FIN", 1, O), d("DT_INI", O), d("DT_FIN", O),
          c("NOME", 100, O), nx("CNPJ", 14), nx("CPF", 11), cx("UF", 2, O), c("IE", 14, O),
          nx("COD_MUN", 7, O), c("IM", 0), cx("SUFRAMA", 9), cx("IND_PERFIL", 1, O),
          nx("IND_ATIV", 1, O)}},
        {"0001", '0', "0000", {cx("IND_MOV", 1, O)}},
        {"0005",
         '0',
         "0001",
         {c("FANTASIA", 60, O), nx("CEP", 8, O), c("END", 60, O), c("NUM", 10), c("COMPL", 60),
          c("BAIRRO", 60, O), c("FONE", 11), c("FAX", 11), c("EMAIL", 0)}},
        {"0015", '0', "0001", {cx("UF_ST", 2, O), c("IE_ST", 14, O)}},
        {"0100",
         '0',
         "0001",
         {c("NOME", 100, O), nx("CPF", 11, O), c("CRC", 15, O), nx("CNPJ", 14), nx("CEP", 8),
          c("END", 60), c("NUM", 10), c("COMPL", 60), c("BAIRRO", 60), c("FONE", 11), c("FAX", 11),
          c("EMAIL", 0), nx("COD_MUN", 7)}},
        {"0150",
         '0',
         "0001",
         {c("COD_PART", 60, O), c("NOME", 100, O), n("COD_PAIS", 5, O), nx("CNPJ", 14),
          nx("CPF", 11), c("IE", 14), nx("COD_MUN", 7), cx("SUFRAMA", 9), c("END", 60, O),
          c("NUM", 10), c("COMPL", 60), c("BAIRRO", 60)}},
        {"0190", '0', "0001", {c("UNID", 6, O), c("DESCR", 0, O)}},
        {"0200",
         '0',
         "0001",
         {c("COD_ITEM", 60, O), c("DESCR_ITEM", 0, O), c("COD_BARRA", 0), c("COD_ANT_ITEM", 60),
          c("UNID_INV", 6), nx("TIPO_ITEM", 2, O), cx("COD_NCM", 8), c("EX_IPI", 3),
          nx("COD_GEN", 2), c("COD_LST", 5), v("ALIQ_ICMS", 2), nx("CEST", 7)}},
        {"0210", '0', "0200", {c("COD_ITEM_COMP", 60, O), v("QTD_COMP", 6, O), v("PERDA", 4, O)}},
        {"0220", '0', "0200", campos0220(l)},
        {"0400", '0', "0001", {c("COD_NAT", 10, O), c("DESCR_NAT", 0, O)}},
        {"0450", '0', "0001", {c("COD_INF", 6, O), c("TXT", 0, O)}},
        {"0460", '0', "0001", {c("COD_OBS", 6, O), c("TXT", 0, O)}},
        {"0500",
         '0',
         "0001",
         {d("DT_ALT", O), cx("COD_NAT_CC", 2, O), cx("IND_CTA", 1, O), n("NIVEL", 5, O),
          c("COD_CTA", 0, O), c("NOME_CTA", 0, O)}},
        {"0990", '0', "", {n("QTD_LIN_0", 0, O)}},
        {"B001", 'B', "", {nx("IND_DAD", 1, O)}},
        {"B990", 'B', "", {n("QTD_LIN_B", 0, O)}},
        {"C001", 'C', "", {cx("IND_MOV", 1, O)}},
        {"C100",
         'C',
         "C001",
         {cx("IND_OPER", 1, O), cx("IND_EMIT", 1, O),  c("COD_PART", 60),  cx("COD_MOD", 2, O),
          nx("COD_SIT", 2, O),  c("SER", 3),           n("NUM_DOC", 9, O), nx("CHV_NFE", 44),
          d("DT_DOC"),          d("DT_E_S"),           v("VL_DOC", 2),     cx("IND_PGTO", 1),
          v("VL_DESC", 2),      v("VL_ABAT_NT", 2),    v("VL_MERC", 2),    cx("IND_FRT", 1),
          v("VL_FRT", 2),       v("VL_SEG", 2),        v("VL_OUT_DA", 2),  v("VL_BC_ICMS", 2),
          v("VL_ICMS", 2),      v("VL_BC_ICMS_ST", 2), v("VL_ICMS_ST", 2), v("VL_IPI", 2),
          v("VL_PIS", 2),       v("VL_COFINS", 2),     v("VL_PIS_ST", 2),  v("VL_COFINS_ST", 2)}},
        {"C101",
         'C',
         "C100",
         {v("VL_FCP_UF_DEST", 2, O), v("VL_ICMS_UF_DEST", 2, O), v("VL_ICMS_UF_REM", 2, O)}},
        {"C105", 'C', "C100", {nx("OPER", 1, O), cx("UF", 2, O)}},
        {"C110", 'C', "C100", {c("COD_INF", 6, O), c("TXT_COMPL", 0)}},
        {"C114",
         'C',
         "C110",
         {cx("COD_MOD", 2, O), c("ECF_FAB", 21, O), n("ECF_CX", 3, O), n("NUM_DOC", 9, O),
          d("DT_DOC", O)}},
        {"C170", 'C', "C100", {n("NUM_ITEM", 3, O),     c("COD_ITEM", 60, O),
                               c("DESCR_COMPL", 0),     v("QTD", 5, O),
                               c("UNID", 6, O),         v("VL_ITEM", 2, O),
                               v("VL_DESC", 2),         cx("IND_MOV", 1, O),
                               nx("CST_ICMS", 3, O),    nx("CFOP", 4, O),
                               c("COD_NAT", 10),        v("VL_BC_ICMS", 2),
                               v("ALIQ_ICMS", 2),       v("VL_ICMS", 2),
                               v("VL_BC_ICMS_ST", 2),   v("ALIQ_ST", 2),
                               v("VL_ICMS_ST", 2),      cx("IND_APUR", 1),
                               cx("CST_IPI", 2),        c("COD_ENQ", 3),
                               v("VL_BC_IPI", 2),       v("ALIQ_IPI", 2),
                               v("VL_IPI", 2),          nx("CST_PIS", 2),
                               v("VL_BC_PIS", 2),       v("ALIQ_PIS", 4),
                               v("QUANT_BC_PIS", 3),    v("ALIQ_PIS_QUANT", 4),
                               v("VL_PIS", 2),          nx("CST_COFINS", 2),
                               v("VL_BC_COFINS", 2),    v("ALIQ_COFINS", 4),
                               v("QUANT_BC_COFINS", 3), v("ALIQ_COFINS_QUANT", 4),
                               v("VL_COFINS", 2),       c("COD_CTA", 0),
                               v("VL_ABAT_NT", 2)}},
        {"C176", 'C', "C170", camposC176()},
        {"C190",
         'C',
         "C100",
         {nx("CST_ICMS", 3, O), nx("CFOP", 4, O), v("ALIQ_ICMS", 2), v("VL_OPR", 2, O),
          v("VL_BC_ICMS", 2, O), v("VL_ICMS", 2, O), v("VL_BC_ICMS_ST", 2, O),
          v("VL_ICMS_ST", 2, O), v("VL_RED_BC", 2, O), v("VL_IPI", 2, O), c("COD_OBS", 6)}},
        {"C191", 'C', "C190", {v("VL_FCP_OP", 2, O), v("VL_FCP_ST", 2, O), v("VL_FCP_RET", 2, O)}},
        {"C195", 'C', "C100", {c("COD_OBS", 6, O), c("TXT_COMPL", 0)}},
        {"C197",
         'C',
         "C195",
         {cx("COD_AJ", 10, O), c("DESCR_COMPL_AJ", 0), c("COD_ITEM", 60), v("VL_BC_ICMS", 2),
          v("ALIQ_ICMS", 2), v("VL_ICMS", 2), v("VL_OUTROS", 2)}},
        {"C400",
         'C',
         "C001",
         {cx("COD_MOD", 2, O), c("ECF_MOD", 20, O), c("ECF_FAB", 21, O), n("ECF_CX", 3, O)}},
        {"C405",
         'C',
         "C400",
         {d("DT_DOC", O), n("CRO", 3, O), n("CRZ", 6, O), n("NUM_COO_FIN", 9, O), v("GT_FIN", 2, O),
          v("VL_BRT", 2, O)}},
        {"C420",
         'C',
         "C405",
         {c("COD_TOT_PAR", 7, O), v("VLR_ACUM_TOT", 2, O), n("NR_TOT", 2), c("DESCR_NR_TOT", 0)}},
        {"C425",
         'C',
         "C420",
         {c("COD_ITEM", 60, O), v("QTD", 3, O), c("UNID", 6, O), v("VL_ITEM", 2, O), v("VL_PIS", 2),
          v("VL_COFINS", 2)}},
        {"C460",
         'C',
         "C405",
         {cx("COD_MOD", 2, O), nx("COD_SIT", 2, O), n("NUM_DOC", 9, O), d("DT_DOC"), v("VL_DOC", 2),
          v("VL_PIS", 2), v("VL_COFINS", 2), n("CPF_CNPJ", 14), c("NOM_ADQ", 60)}},
        {"C470",
         'C',
         "C460",
         {c("COD_ITEM", 60, O), v("QTD", 3, O), v("QTD_CANC", 3), c("UNID", 6, O),
          v("VL_ITEM", 2, O), nx("CST_ICMS", 3, O), nx("CFOP", 4, O), v("ALIQ_ICMS", 2),
          v("VL_PIS", 2), v("VL_COFINS", 2)}},
        {"C490", 'C', "C405", camposAnaliticoConsumidor()},
        {"C500", 'C', "C001", camposC500(l)},
        {"C590",
         'C',
         "C500",
         {nx("CST_ICMS", 3, O), nx("CFOP", 4, O), v("ALIQ_ICMS", 2), v("VL_OPR", 2, O),
          v("VL_BC_ICMS", 2, O), v("VL_ICMS", 2, O), v("VL_BC_ICMS_ST", 2, O),
          v("VL_ICMS_ST", 2, O), v("VL_RED_BC", 2, O), c("COD_OBS", 6)}},
        {"C800",
         'C',
         "C001",
         {cx("COD_MOD", 2, O), nx("COD_SIT", 2, O), n("NUM_CFE", 6, O), d("DT_DOC"), v("VL_CFE", 2),
          v("VL_PIS", 2), v("VL_COFINS", 2), n("CNPJ_CPF", 14), nx("NR_SAT", 9, O),
          nx("CHV_CFE", 44, O), v("VL_DESC", 2), v("VL_MERC", 2), v("VL_OUT_DA", 2),
          v("VL_ICMS", 2), v("VL_PIS_ST", 2), v("VL_COFINS_ST", 2)}},
        {"C850", 'C', "C800", camposAnaliticoConsumidor()},
        {"C860",
         'C',
         "C001",
         {cx("COD_MOD", 2, O), nx("NR_SAT", 9, O), d("DT_DOC", O), n("DOC_INI", 6, O),
          n("DOC_FIM", 6, O)}},
        {"C890", 'C', "C860", camposAnaliticoConsumidor()},
        {"C990", 'C', "", {n("QTD_LIN_C", 0, O)}},
        {"D001", 'D', "", {cx("IND_MOV", 1, O)}},
        {"D990", 'D', "", {n("QTD_LIN_D", 0, O)}},
        {"E001", 'E', "", {cx("IND_MOV", 1, O)}},
        {"E990", 'E', "", {n("QTD_LIN_E", 0, O)}},
        {"G001", 'G', "", {cx("IND_MOV", 1, O)}},
        {"G990", 'G', "", {n("QTD_LIN_G", 0, O)}},
        {"H001", 'H', "", {cx("IND_MOV", 1, O)}},
        {"H005", 'H', "H001", {d("DT_INV", O), v("VL_INV", 2, O), cx("MOT_INV", 2, O)}},
        {"H010",
         'H',
         "H005",
         {c("COD_ITEM", 60, O), c("UNID", 6, O), v("QTD", 3, O), v("VL_UNIT", 6, O),
          v("VL_ITEM", 2, O), cx("IND_PROP", 1, O), c("COD_PART", 60), c("TXT_COMPL", 0),
          c("COD_CTA", 0), v("VL_ITEM_IR", 2)}},
        {"H990", 'H', "", {n("QTD_LIN_H", 0, O)}},
        {"K001", 'K', "", {cx("IND_MOV", 1, O)}},
        {"K990", 'K', "", {n("QTD_LIN_K", 0, O)}},
        {"1001", '1', "", {cx("IND_MOV", 1, O)}},
        {"1010", '1', "1001", campos1010(l)},
        {"1100",
         '1',
         "1001",
         {cx("IND_DOC", 1, O), c("NRO_DE", 14, O), d("DT_DE", O), cx("NAT_EXP", 1, O),
          n("NRO_RE", 12), d("DT_RE"), c("CHC_EMB", 18, O), d("DT_CHC", O), d("DT_AVB", O),
          nx("TP_CHC", 2, O), nx("PAIS", 3, O)}},
        {"1105",
         '1',
         "1100",
         {cx("COD_MOD", 2, O), c("SERIE", 3), n("NUM_DOC", 9, O), nx("CHV_NFE", 44), d("DT_DOC", O),
          c("COD_ITEM", 60, O)}},
        {"1110",
         '1',
         "1105",
         {c("COD_PART", 60, O), cx("COD_MOD", 2, O), c("SER", 4), n("NUM_DOC", 9, O),
          d("DT_DOC", O), nx("CHV_NFE", 44), n("NR_MEMO", 0), v("QTD", 3, O), c("UNID", 6, O)}},
        {"1990", '1', "", {n("QTD_LIN_1", 0, O)}},
        {"9001", '9', "", {cx("IND_MOV", 1, O)}},
        {"9900", '9', "9001", {cx("REG_BLC", 4, O), n("QTD_REG_BLC", 0, O)}},
        {"9990", '9', "", {n("QTD_LIN_9", 0, O)}},
        {"9999", '9', "", {n("QTD_LIN", 0, O)}},
    };
}

// The records between the openers and closers of blocks D, E and K, and 1601 of block 1.
std::vector<Linha> linhasBlocosDEK()
{
    return {
        {"D100",
         'D',
         "D001",
         {cx("IND_OPER", 1, O), cx("IND_EMIT", 1, O),   c("COD_PART", 60),      cx("COD_MOD", 2, O),
          nx("COD_SIT", 2, O),  c("SER", 4),            c("SUB", 3),            n("NUM_DOC", 9, O),
          nx("CHV_CTE", 44),    d("DT_DOC", O),         d("DT_A_P"),            nx("TP_CT_E", 1),
          nx("CHV_CTE_REF", 44), v("VL_DOC", 2, O),     v("VL_DESC", 2),        cx("IND_FRT", 1, O),
          v("VL_SERV", 2, O),   v("VL_BC_ICMS", 2),     v("VL_ICMS", 2),        v("VL_NT", 2),
          c("COD_INF", 6),      c("COD_CTA", 0),        nx("COD_MUN_ORIG", 7, O),
          nx("COD_MUN_DEST", 7, O)}},
        {"D190",
         'D',
         "D100",
         {nx("CST_ICMS", 3, O), nx("CFOP", 4, O), v("ALIQ_ICMS", 2), v("VL_OPR", 2, O),
          v("VL_BC_ICMS", 2, O), v("VL_ICMS", 2, O), v("VL_RED_BC", 2, O), c("COD_OBS", 6)}},
        {"D195", 'D', "D100", {c("COD_OBS", 6, O), c("TXT_COMPL", 0)}},
        {"D197",
         'D',
         "D195",
         {c("COD_AJ", 10, O), c("DESCR_COMPL_AJ", 0), c("COD_ITEM", 60), v("VL_BC_ICMS", 2),
          v("ALIQ_ICMS", 2), v("VL_ICMS", 2), v("VL_OUTROS", 2)}},
        {"E100", 'E', "E001", {d("DT_INI", O), d("DT_FIN", O)}},
        {"E110",
         'E',
         "E100",
         {v("VL_TOT_DEBITOS", 2, O), v("VL_AJ_DEBITOS", 2, O), v("VL_TOT_AJ_DEBITOS", 2, O),
          v("VL_ESTORNOS_CRED", 2, O), v("VL_TOT_CREDITOS", 2, O), v("VL_AJ_CREDITOS", 2, O),
          v("VL_TOT_AJ_CREDITOS", 2, O), v("VL_ESTORNOS_DEB", 2, O), v("VL_SLD_CREDOR_ANT", 2, O),
          v("VL_SLD_APURADO", 2, O), v("VL_TOT_DED", 2, O), v("VL_ICMS_RECOLHER", 2, O),
          v("VL_SLD_CREDOR_TRANSPORTAR", 2, O), v("DEB_ESP", 2, O)}},
        {"E111",
         'E',
         "E110",
         {cx("COD_AJ_APUR", 8, O), c("DESCR_COMPL_AJ", 0), v("VL_AJ_APUR", 2, O)}},
        {"E115",
         'E',
         "E110",
         {cx("COD_INF_ADIC", 8, O), v("VL_INF_ADIC", 2, O), c("DESCR_COMPL_AJ", 0)}},
        {"E116",
         'E',
         "E110",
         {c("COD_OR", 3, O), v("VL_OR", 2, O), d("DT_VCTO", O), c("COD_REC", 0, O),
          c("NUM_PROC", 15), cx("IND_PROC", 1), c("PROC", 0), c("TXT_COMPL", 0),
          nx("MES_REF", 6, O)}},
        {"E200", 'E', "E001", {cx("UF", 2, O), d("DT_INI", O), d("DT_FIN", O)}},
        {"E210",
         'E',
         "E200",
         {cx("IND_MOV_ST", 1, O), v("VL_SLD_CRED_ANT_ST", 2, O), v("VL_DEVOL_ST", 2, O),
          v("VL_RESSARC_ST", 2, O), v("VL_OUT_CRED_ST", 2, O), v("VL_AJ_CREDITOS_ST", 2, O),
          v("VL_RETENCAO_ST", 2, O), v("VL_OUT_DEB_ST", 2, O), v("VL_AJ_DEBITOS_ST", 2, O),
          v("VL_SLD_DEV_ANT_ST", 2, O), v("VL_DEDUCOES_ST", 2, O), v("VL_ICMS_RECOL_ST", 2, O),
          v("VL_SLD_CRED_ST_TRANSPORTAR", 2, O), v("DEB_ESP_ST", 2, O)}},
        {"E250",
         'E',
         "E210",
         {c("COD_OR", 3, O), v("VL_OR", 2, O), d("DT_VCTO", O), c("COD_REC", 0, O),
          c("NUM_PROC", 15), cx("IND_PROC", 1), c("PROC", 0), c("TXT_COMPL", 0),
          nx("MES_REF", 6, O)}},
        {"E300", 'E', "E001", {cx("UF", 2, O), d("DT_INI", O), d("DT_FIN", O)}},
        {"E310",
         'E',
         "E300",
         {cx("IND_MOV_FCP_DIFAL", 1, O), v("VL_SLD_CRED_ANT_DIFAL", 2, O),
          v("VL_TOT_DEBITOS_DIFAL", 2, O), v("VL_OUT_DEB_DIFAL", 2, O),
          v("VL_TOT_CREDITOS_DIFAL", 2, O), v("VL_OUT_CRED_DIFAL", 2, O),
          v("VL_SLD_DEV_ANT_DIFAL", 2, O), v("VL_DEDUCOES_DIFAL", 2, O),
          v("VL_RECOL_DIFAL", 2, O), v("VL_SLD_CRED_TRANSPORTAR_DIFAL", 2, O),
          v("DEB_ESP_DIFAL", 2, O), v("VL_SLD_CRED_ANT_FCP", 2, O), v("VL_TOT_DEB_FCP", 2, O),
          v("VL_OUT_DEB_FCP", 2, O), v("VL_TOT_CRED_FCP", 2, O), v("VL_OUT_CRED_FCP", 2, O),
          v("VL_SLD_DEV_ANT_FCP", 2, O), v("VL_DEDUCOES_FCP", 2, O), v("VL_RECOL_FCP", 2, O),
          v("VL_SLD_CRED_TRANSPORTAR_FCP", 2, O), v("DEB_ESP_FCP", 2, O)}},
        {"E316",
         'E',
         "E310",
         {c("COD_OR", 3, O), v("VL_OR", 2, O), d("DT_VCTO", O), c("COD_REC", 0, O),
          c("NUM_PROC", 15), cx("IND_PROC", 1), c("PROC", 0), c("TXT_COMPL", 0),
          nx("MES_REF", 6, O)}},
        {"E500", 'E', "E001", {cx("IND_APUR", 1, O), d("DT_INI", O), d("DT_FIN", O)}},
        {"E510",
         'E',
         "E500",
         {nx("CFOP", 4, O), cx("CST_IPI", 2, O), v("VL_CONT_IPI", 2, O), v("VL_BC_IPI", 2, O),
          v("VL_IPI", 2, O)}},
        {"E520",
         'E',
         "E500",
         {v("VL_SD_ANT_IPI", 2, O), v("VL_DEB_IPI", 2, O), v("VL_CRED_IPI", 2, O),
          v("VL_OD_IPI", 2, O), v("VL_OC_IPI", 2, O), v("VL_SC_IPI", 2, O), v("VL_SD_IPI", 2, O)}},
        {"K010", 'K', "K001", {cx("IND_TP_LEIAUTE", 1, O)}},
        {"K100", 'K', "K001", {d("DT_INI", O), d("DT_FIN", O)}},
        {"K200",
         'K',
         "K100",
         {d("DT_EST", O), c("COD_ITEM", 60, O), v("QTD", 3, O), cx("IND_EST", 1, O),
          c("COD_PART", 60)}},
        {"K220",
         'K',
         "K100",
         {d("DT_MOV", O), c("COD_ITEM_ORI", 60, O), c("COD_ITEM_DEST", 60, O), v("QTD_ORI", 6, O),
          v("QTD_DEST", 6, O)}},
        {"K230",
         'K',
         "K100",
         {d("DT_INI_OP"), d("DT_FIN_OP"), c("COD_DOC_OP", 30), c("COD_ITEM", 60, O),
          v("QTD_ENC", 6, O)}},
        {"K235",
         'K',
         "K230",
         {d("DT_SAIDA", O), c("COD_ITEM", 60, O), v("QTD", 6, O), c("COD_INS_SUBST", 60)}},
        {"K250", 'K', "K100", {d("DT_PROD", O), c("COD_ITEM", 60, O), v("QTD", 6, O)}},
        {"K255",
         'K',
         "K250",
         {d("DT_CONS", O), c("COD_ITEM", 60, O), v("QTD", 6, O), c("COD_INS_SUBST", 60)}},
        {"K270",
         'K',
         "K100",
         {d("DT_INI_AP"), d("DT_FIN_AP"), c("COD_OP_OS", 30), c("COD_ITEM", 60, O),
          v("QTD_COR_POS", 6), v("QTD_COR_NEG", 6), cx("ORIGEM", 1, O)}},
        {"K275",
         'K',
         "K270",
         {c("COD_ITEM", 60, O), v("QTD_COR_POS", 6), v("QTD_COR_NEG", 6),
          c("COD_INS_SUBST", 60)}},
        {"K280",
         'K',
         "K100",
         {d("DT_EST", O), c("COD_ITEM", 60, O), v("QTD_COR_POS", 3), v("QTD_COR_NEG", 3),
          cx("IND_EST", 1, O), c("COD_PART", 60)}},
        {"1601",
         '1',
         "1001",
         {c("COD_PART_IP", 60, O), c("COD_PART_IT", 60), v("TOT_VS", 2, O), v("TOT_ISS", 2, O),
          v("TOT_OUTROS", 2, O)}},
    };
}

} // namespace

CatalogoSped::CatalogoSped(int versao)
    : versao_(versao), blocos_(ordemBlocos()), arquivo_(QStringLiteral("SPED.TXT"))
{
    const LeiauteSpedFiscal &leiaute = leiauteSpedFiscal(versao);
    std::vector<Linha> linhas = linhasComuns(leiaute);
    // each block's records go right before its closer
    for (Linha &l : linhasBlocosDEK()) {
        const std::string closer = std::string(1, l.bloco) + "990";
        auto fim = std::find_if(linhas.begin(), linhas.end(),
                                [&](const Linha &x) { return closer == x.codigo; });
        linhas.insert(fim, std::move(l));
    }
    int ordem = 0;
    for (Linha &l : linhas) {
        const std::string_view codigo(l.codigo);
        if ((!leiaute.restituicao1010 && codigo == "E115") ||
            (!leiaute.registroK010 && codigo == "K010") ||
            (!leiaute.registro1601 && codigo == "1601"))
            continue;
        RegistroSped r;
        r.codigo = QString::fromLatin1(l.codigo);
        r.bloco = QChar::fromLatin1(l.bloco);
        r.pai = QString::fromLatin1(l.pai);
        r.campos = std::move(l.campos);
        r.ordem = ordem++;
        registros_.push_back(std::move(r));
    }
}

const LeiauteSpedFiscal &leiauteSpedFiscal(int versao)
{
    // version, 1010 restitution, 0220 barcode, C500 reference, K010, 1601
    static const LeiauteSpedFiscal leiautes[] = {
        {13, false, false, false, false, false}, // 2019
        {14, true, false, false, false, false},  // 2020
        {15, true, false, false, false, false},  // 2021
        {16, true, true, true, false, false},    // 2022
        {17, true, true, true, true, true},      // 2023
        {18, true, true, true, true, true},      // 2024
    };
    for (const LeiauteSpedFiscal &l : leiautes)
        if (l.versao == versao)
            return l;
    throw Error(QStringLiteral("Leiaute %1 do SPED Fiscal sem catálogo de registros.")
                    .arg(versao, 3, 10, QChar(u'0')));
}

const CatalogoSped &CatalogoSped::doLeiaute(int versao)
{
    leiauteSpedFiscal(versao); // refuses an unknown version before any catalogue is built
    static const CatalogoSped v13(13), v14(14), v15(15), v16(16), v17(17), v18(18);
    static const CatalogoSped *const catalogos[] = {&v13, &v14, &v15, &v16, &v17, &v18};
    return *catalogos[versao - 13];
}

CatalogoSped::CatalogoSped(int versao, QString blocos, QString arquivo,
                           std::vector<RegistroSped> registros)
    : versao_(versao), registros_(std::move(registros)), blocos_(std::move(blocos)),
      arquivo_(std::move(arquivo))
{
    for (size_t i = 0; i < registros_.size(); ++i)
        registros_[i].ordem = int(i);
}

const RegistroSped *CatalogoSped::registro(const QString &codigo) const
{
    for (const RegistroSped &r : registros_)
        if (r.codigo == codigo)
            return &r;
    return nullptr;
}

QVariantList CatalogoSped::valores(const QString &codigo, const CamposNomeados &campos) const
{
    const RegistroSped *reg = registro(codigo);
    if (!reg)
        throw Error(QStringLiteral("O leiaute %1 não tem o registro %2.").arg(versao_).arg(codigo));
    QVariantList valores(qsizetype(reg->campos.size()));
    std::vector<bool> dado(reg->campos.size(), false);
    for (const CampoNomeado &c : campos) {
        const auto achado = std::find_if(reg->campos.begin(), reg->campos.end(),
                                         [&](const CampoSped &f) {
                                             return std::string_view(f.nome) == c.nome;
                                         });
        if (achado == reg->campos.end())
            throw Error(QStringLiteral("O registro %1 do leiaute %2 não tem o campo %3.")
                            .arg(codigo)
                            .arg(versao_)
                            .arg(QLatin1String(c.nome)));
        const auto i = std::size_t(achado - reg->campos.begin());
        if (dado[i])
            throw Error(QStringLiteral("O campo %1 do registro %2 foi dado duas vezes.")
                            .arg(QLatin1String(c.nome), codigo));
        dado[i] = true;
        valores[qsizetype(i)] = c.valor;
    }
    return valores;
}

const QString &CatalogoSped::ordemBlocos()
{
    static const QString ordem = QStringLiteral("0BCDEGHK19");
    return ordem;
}

} // namespace tarvo::taxbooks::efd
