/*
 * Fills one typed struct from the sales parameter row by walking five tables that pair a column
 * name with a pointer to a struct member. Each table stands for one conversion: trimmed text, text
 * as stored, whole number, decimal number and optional whole number. ParametrosVenda::le runs a
 * single SELECT, resolves every table entry against that result and writes the converted value
 * through the member pointer. A new parameter therefore needs a member in the header and an entry
 * in the table matching its type and padding; without the entry the member stays at its default
 * and nothing reports it.
 */
#include "sales/parametros_venda.h"

#include "framework/db/database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::sales {

namespace {

// The columns by kind; a column the database lacks leaves its field at the default.
const struct {
    // Looked up by name in the result, so neither the order of the entries nor the column order of
    // the database matters. QSqlRecord ignores case in field names, which lets these upper-case
    // names match the lower-case ones PostgreSQL reports.
    const char *coluna;
    // The member type is part of the pointer type, so an int member listed here does not compile.
    // A column paired with the wrong text member does compile, so the two names of an entry have
    // to be compared by eye.
    QString ParametrosVenda::*campo;
} kVendaAparados[] = {
    {"HAB_SEPARAUTOMAT", &ParametrosVenda::HAB_SEPARAUTOMAT},
    {"HABDESAB_TIPO_LIBERACAO", &ParametrosVenda::HABDESAB_TIPO_LIBERACAO},
    {"CALCAUTVOLUME_CXAPALET", &ParametrosVenda::CALCAUTVOLUME_CXAPALET},
    {"VERIF_PROD_DUPL", &ParametrosVenda::VERIF_PROD_DUPL},
    {"ITEM_INATIVO_VENDE_CANCEL", &ParametrosVenda::ITEM_INATIVO_VENDE_CANCEL},
    {"PED3_TODASUNIDS", &ParametrosVenda::PED3_TODASUNIDS},
    {"HAB_PESO_POR_VOLUME", &ParametrosVenda::HAB_PESO_POR_VOLUME},
    {"VALIDA_VOLUME_PESO_PADRAO", &ParametrosVenda::VALIDA_VOLUME_PESO_PADRAO},
    {"CPG_INTERVALO", &ParametrosVenda::CPG_INTERVALO},
    {"HAB_PESQ_VLRVDA_PROD_LSTPRC", &ParametrosVenda::HAB_PESQ_VLRVDA_PROD_LSTPRC},
    {"HABVISVLRVENDA_SEPAUT", &ParametrosVenda::HABVISVLRVENDA_SEPAUT},
    {"HABDESCVRSDIF", &ParametrosVenda::HABDESCVRSDIF},
    {"HABDESAB_OBRIGMOTIVODIVERG", &ParametrosVenda::HABDESAB_OBRIGMOTIVODIVERG},
    {"HABDESAB_OBRIGMOTIVOCANCEL", &ParametrosVenda::HABDESAB_OBRIGMOTIVOCANCEL},
    {"HAB_DESP_PEDVENDA", &ParametrosVenda::HAB_DESP_PEDVENDA},
    {"HABDESABALTCONDPAGTO", &ParametrosVenda::HABDESABALTCONDPAGTO},
    {"HABDESABICMSDETPEDVEN", &ParametrosVenda::HABDESABICMSDETPEDVEN},
    {"CALCULA_PE_FATOR_PED_VENDA", &ParametrosVenda::CALCULA_PE_FATOR_PED_VENDA},
    {"DEFINE_VR_NEG_CLI_FATOR_CONV", &ParametrosVenda::DEFINE_VR_NEG_CLI_FATOR_CONV},
    {"BLOQUEIA_MOTORISTA_PED4", &ParametrosVenda::BLOQUEIA_MOTORISTA_PED4},
    {"HABPRCAUTORIZADO_PORVBCOMERCIAL", &ParametrosVenda::HABPRCAUTORIZADO_PORVBCOMERCIAL},
    {"HAB_BXEST_FIL_POR_VDA", &ParametrosVenda::HAB_BXEST_FIL_POR_VDA},
    {"ABE_PED_SHOWMODAL", &ParametrosVenda::ABE_PED_SHOWMODAL},
    {"HAB_REGRAS_PEDIDO", &ParametrosVenda::HAB_REGRAS_PEDIDO},
    {"HAB_DESB_PED_CRED", &ParametrosVenda::HAB_DESB_PED_CRED},
    {"FILIAL_ITINERARIO", &ParametrosVenda::FILIAL_ITINERARIO},
    {"CALC_PE_CONVEXATA", &ParametrosVenda::CALC_PE_CONVEXATA},
    {"CALC_ST_PEDIDO_VENDA", &ParametrosVenda::CALC_ST_PEDIDO_VENDA},
    {"CONTROLA_TRANSACAO_MOV_EST", &ParametrosVenda::CONTROLA_TRANSACAO_MOV_EST},
    {"DESC_LIVRE_PROD_PEDVENDA", &ParametrosVenda::DESC_LIVRE_PROD_PEDVENDA},
    {"SALPAGFIMIMPPEDUMAVIA", &ParametrosVenda::SALPAGFIMIMPPEDUMAVIA},
    {"IMP_COMP_CLI", &ParametrosVenda::IMP_COMP_CLI},
    {"HAB_INDICE_CORRECAO_IMP_PED_VDA", &ParametrosVenda::HAB_INDICE_CORRECAO_IMP_PED_VDA},
    {"HABIMPLUCROPEDVEN", &ParametrosVenda::HABIMPLUCROPEDVEN},
    {"IMP_APENAS_PEDIDO_FINALIZ", &ParametrosVenda::IMP_APENAS_PEDIDO_FINALIZ},
    {"PROD_ATI_INA_PED_VEN", &ParametrosVenda::PROD_ATI_INA_PED_VEN},
    {"EXIBE_LSTPRECO_CONSPROD", &ParametrosVenda::EXIBE_LSTPRECO_CONSPROD},
    {"IMP_MSK_QTD", &ParametrosVenda::IMP_MSK_QTD},
    {"IMPPEDVENFIN", &ParametrosVenda::IMPPEDVENFIN},
    {"VALIDA_PED_ABERTO_FEC_LOTE", &ParametrosVenda::VALIDA_PED_ABERTO_FEC_LOTE},
    {"HAB_NEGOCCMS_VDRMRGLUCRO", &ParametrosVenda::HAB_NEGOCCMS_VDRMRGLUCRO},
    {"HAB_BAIXASLD_ETIQCODEBAR_VIAFAT", &ParametrosVenda::HAB_BAIXASLD_ETIQCODEBAR_VIAFAT},
    {"HAB_DATA_FATURAMENTO", &ParametrosVenda::HAB_DATA_FATURAMENTO},
    {"ALTERA_DATA_FATURAMENTO", &ParametrosVenda::ALTERA_DATA_FATURAMENTO},
    {"EXIBE_TRIBUTOS_IMP_PED_VDA", &ParametrosVenda::EXIBE_TRIBUTOS_IMP_PED_VDA},
    {"HAB_NEGOCCMS_VDRPRO", &ParametrosVenda::HAB_NEGOCCMS_VDRPRO},
    {"HAB_NEGOCCMS_VDRDESC", &ParametrosVenda::HAB_NEGOCCMS_VDRDESC},
    {"FIL_MESTRE_BX_ITENSPED", &ParametrosVenda::FIL_MESTRE_BX_ITENSPED},
    {"HABLOTDIG", &ParametrosVenda::HABLOTDIG},
    {"HABALTVENDEDORVDA", &ParametrosVenda::HABALTVENDEDORVDA},
    {"HABTRCDEV", &ParametrosVenda::HABTRCDEV},
    {"HAB_DESCONTO_TOTAL", &ParametrosVenda::HAB_DESCONTO_TOTAL},
    {"PERMITE_DESC_FORA_LISTA", &ParametrosVenda::PERMITE_DESC_FORA_LISTA},
    {"BLOQ_PED_ESTQ_ZER", &ParametrosVenda::BLOQ_PED_ESTQ_ZER},
    {"BLOQ_PED_VLR_MIN", &ParametrosVenda::BLOQ_PED_VLR_MIN},
    {"BLOQ_DT_ENTREGA", &ParametrosVenda::BLOQ_DT_ENTREGA},
    {"OBRIGA_CODBARRAS_PROD_SPAUT", &ParametrosVenda::OBRIGA_CODBARRAS_PROD_SPAUT},
    {"LEITURA_PESO_ACUM", &ParametrosVenda::LEITURA_PESO_ACUM},
    {"BLOQ_BOTAO_LIMPAR_SEPAUT", &ParametrosVenda::BLOQ_BOTAO_LIMPAR_SEPAUT},
    {"BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT", &ParametrosVenda::BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT},
    {"BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT", &ParametrosVenda::BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT},
    {"HAB_ETIQUETAS_VOLUME", &ParametrosVenda::HAB_ETIQUETAS_VOLUME},
    {"SP_HABMARCPEDCPT", &ParametrosVenda::SP_HABMARCPEDCPT},
    {"SEP_AUT_VALIDA_QTD_SALVAR", &ParametrosVenda::SEP_AUT_VALIDA_QTD_SALVAR},
    {"TIPO_BALSEPARAUTOMT", &ParametrosVenda::TIPO_BALSEPARAUTOMT},
    {"HAB_ETIQUETAS_PESOITEM", &ParametrosVenda::HAB_ETIQUETAS_PESOITEM},
    {"OBG_LOTE_FAT", &ParametrosVenda::OBG_LOTE_FAT},
    {"HAB_CONF_FAT_UNID_MULT", &ParametrosVenda::HAB_CONF_FAT_UNID_MULT},
    {"OBRIG_DIG_CXA_PAL", &ParametrosVenda::OBRIG_DIG_CXA_PAL},
    {"TOT_PED_ZERO", &ParametrosVenda::TOT_PED_ZERO},
    {"TIPO_BLOQ_MARGEM_LUCRO_MIN_PED", &ParametrosVenda::TIPO_BLOQ_MARGEM_LUCRO_MIN_PED},
    {"VLD_ESTOQ_ITEM", &ParametrosVenda::VLD_ESTOQ_ITEM},
    {"VALIDA_LOTE_VALIDADE_MANUAL", &ParametrosVenda::VALIDA_LOTE_VALIDADE_MANUAL},
    {"BLOQ_VDA_SLDVERBA", &ParametrosVenda::BLOQ_VDA_SLDVERBA},
    {"PED_ABERTO_VB_COMERCIAL", &ParametrosVenda::PED_ABERTO_VB_COMERCIAL},
    {"VLT_TOT_PED_CLI_DIA", &ParametrosVenda::VLT_TOT_PED_CLI_DIA},
    {"BLOQ_ALT_EMPROCESSO", &ParametrosVenda::BLOQ_ALT_EMPROCESSO},
    {"EXIBE_MSG_NUMPED_FINAL", &ParametrosVenda::EXIBE_MSG_NUMPED_FINAL},
    {"PERMITE_ITEM_DUPL_COMP", &ParametrosVenda::PERMITE_ITEM_DUPL_COMP},
    {"HAB_INS_EMB_AUTO", &ParametrosVenda::HAB_INS_EMB_AUTO},
    {"EMB_OBRIG_COMP", &ParametrosVenda::EMB_OBRIG_COMP},
    {"BLOQ_COMP_ESTQ_ZER", &ParametrosVenda::BLOQ_COMP_ESTQ_ZER},
    {"HAB_ETIQUETA_MIUDEZA", &ParametrosVenda::HAB_ETIQUETA_MIUDEZA},
    {"IMP_PE_FATOR_PEDIDO", &ParametrosVenda::IMP_PE_FATOR_PEDIDO},
    {"HAB_GER_AUTO_PED_COMPL", &ParametrosVenda::HAB_GER_AUTO_PED_COMPL},
};

// Text in which blanks may carry meaning, kept exactly as it comes. A padded CHAR column listed
// here would keep its padding: "S" in a CHAR(3) would read as "S" plus two blanks, and a
// comparison with "S" would fail.
const struct {
    const char *coluna;
    QString ParametrosVenda::*campo;
} kVendaComoGravados[] = {
    {"TIPO_IMP_PED_VDA", &ParametrosVenda::TIPO_IMP_PED_VDA},
    {"MEN_COM", &ParametrosVenda::MEN_COM},
    {"PATH_LOGOTIPO_IMP", &ParametrosVenda::PATH_LOGOTIPO_IMP},
    {"TIPOFORMPED", &ParametrosVenda::TIPOFORMPED},
    {"TAM_COD_BARRAS_SEP_AUTO", &ParametrosVenda::TAM_COD_BARRAS_SEP_AUTO},
};

// Whole numbers for which "nothing stored" and 0 mean the same: NULL, an absent column and text
// that is no number all end as 0. A parameter whose callers must tell 0 from nothing belongs in
// kVendaOpcionais.
const struct {
    const char *coluna;
    int ParametrosVenda::*campo;
} kVendaInteiros[] = {
    {"TIPO_DESBLOQ_PED_ESTOQUE_ZERADO", &ParametrosVenda::TIPO_DESBLOQ_PED_ESTOQUE_ZERADO},
    {"QTD_ITEM_PED", &ParametrosVenda::QTD_ITEM_PED},
    {"TIPO_IMP_FATPDRE_PED3", &ParametrosVenda::TIPO_IMP_FATPDRE_PED3},
    {"QTD_DIG_PROD_ETIQ_PADARIA", &ParametrosVenda::QTD_DIG_PROD_ETIQ_PADARIA},
    {"TIPO_PESQ_PROD", &ParametrosVenda::TIPO_PESQ_PROD},
    {"QTD_ITEM_NPAGINA", &ParametrosVenda::QTD_ITEM_NPAGINA},
    {"SALTAR_LIN_QUEBRA_NPAGINA", &ParametrosVenda::SALTAR_LIN_QUEBRA_NPAGINA},
    {"SALLINIMPPEDUMAVIA", &ParametrosVenda::SALLINIMPPEDUMAVIA},
    {"QTD_IMP", &ParametrosVenda::QTD_IMP},
    {"ORDEM_IMP_PEDIDO", &ParametrosVenda::ORDEM_IMP_PEDIDO},
    {"TIPO_DESC_NEGOCCMS_VDRDESC", &ParametrosVenda::TIPO_DESC_NEGOCCMS_VDRDESC},
    {"HAB_TIPO_BONIFICACAO", &ParametrosVenda::HAB_TIPO_BONIFICACAO},
    {"FLAG_CUSTO", &ParametrosVenda::FLAG_CUSTO},
    {"PROD_PARA_CONF", &ParametrosVenda::PROD_PARA_CONF},
    {"TIPO_PESO_SEPAUT", &ParametrosVenda::TIPO_PESO_SEPAUT},
    {"TIPO_MOVTO_CONSIGNADO", &ParametrosVenda::TIPO_MOVTO_CONSIGNADO},
    {"HAB_INST_PGTO", &ParametrosVenda::HAB_INST_PGTO},
};

// Decimal values, with NULL and an absent column ending as 0.0. They are held as binary doubles,
// so a stored 0.1 is an approximation and exact equality tests on these members are unreliable.
const struct {
    const char *coluna;
    double ParametrosVenda::*campo;
} kVendaNumeros[] = {
    {"PERC_LUCRO_MIN_PED", &ParametrosVenda::PERC_LUCRO_MIN_PED},
    {"VLR_MIN_FAT_PED", &ParametrosVenda::VLR_MIN_FAT_PED},
};

// Whole numbers that keep "no value" apart from 0: a stored 0 gives an optional holding 0, while
// NULL leaves the optional empty. Callers must test the optional before reading it, or use
// value_or with their own default.
const struct {
    const char *coluna;
    std::optional<int> ParametrosVenda::*campo;
} kVendaOpcionais[] = {
    {"QTDVIASIMPGRAFPED", &ParametrosVenda::QTDVIASIMPGRAFPED},
    {"TIPO_ORD_IMPITPEDVEN", &ParametrosVenda::TIPO_ORD_IMPITPEDVEN},
    {"MIN_EXPIRA_CENTRAL_FAT", &ParametrosVenda::MIN_EXPIRA_CENTRAL_FAT},
};

} // namespace

// Nothing is cached: every call queries the table again and returns an independent copy. A change
// saved in between shows up in the next call but not in a struct already handed out, so one
// operation should pass its copy along to keep its decisions consistent.
ParametrosVenda ParametrosVenda::le(db::Database &db)
{
    ParametrosVenda p;
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM VD_PARAMETRO"));
    // Without a row the struct goes back untouched, with existe still false. The statement has no
    // WHERE, and only the first row delivered is read.
    if (!q.next())
        return p;
    // Tells that a row was found, not that its columns are filled: existe can be true while any
    // other member is at its default.
    p.existe = true;
    // Taken once, before the loops, because the lambda below consults it for every table entry. It
    // serves for finding positions; the values themselves come from the query, which must stay on
    // this row until the last loop ends.
    const QSqlRecord r = q.record();
    // Lenient on purpose, unlike the row readers: the parameter row of an older database lacks
    // the newer columns, and each of them reads as its default (an invalid value).
    const auto valor = [&](const char *coluna) {
        // indexOf gives -1 for a name the result does not have.
        const int i = r.indexOf(QString::fromLatin1(coluna));
        // The invalid QVariant converts to an empty string, 0 or 0.0, which is what makes an
        // absent column end at the default in the loops below.
        return i < 0 ? QVariant() : q.value(i);
    };
    // Padding has to go before callers compare flags: a stored "S" followed by blanks becomes "S",
    // and a value made of blanks alone becomes the empty string.
    for (const auto &c : kVendaAparados)
        p.*c.campo = valor(c.coluna).toString().trimmed();
    for (const auto &c : kVendaComoGravados)
        p.*c.campo = valor(c.coluna).toString();
    for (const auto &c : kVendaInteiros)
        p.*c.campo = valor(c.coluna).toInt();
    for (const auto &c : kVendaNumeros)
        p.*c.campo = valor(c.coluna).toDouble();
    // The one loop that may leave a member unassigned. toInt on a NULL would return 0 and the
    // assignment would then give the optional a value, so the test must come before the
    // conversion.
    for (const auto &c : kVendaOpcionais) {
        const QVariant v = valor(c.coluna);
        if (v.isValid() && !v.isNull())
            p.*c.campo = v.toInt();
    }
    return p;
}

} // namespace tarvo::sales
