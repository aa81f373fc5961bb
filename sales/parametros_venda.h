#pragma once

// The sales parameters' row (VD_PARAMETRO), typed: read by one statement, at the start of the
// operation that needs it, and handed to the routines it calls. Without a row, or without a
// column in an older database, a field keeps its default below (empty text, 0, no value);
// a caller whose rule has another default applies it where it reads the field.
//
// CHAR columns come trimmed (PostgreSQL pads them); VARCHAR columns as stored. The release
// passwords (SEN_*, SENHA_*) are not here: they are read only by the release checks.

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct ParametrosVenda {
    bool existe = false; // the table has its row
    QString HAB_SEPARAUTOMAT;
    QString HABDESAB_TIPO_LIBERACAO;
    QString CALCAUTVOLUME_CXAPALET;
    QString VERIF_PROD_DUPL;
    QString ITEM_INATIVO_VENDE_CANCEL;
    int TIPO_DESBLOQ_PED_ESTOQUE_ZERADO = 0;
    int QTD_ITEM_PED = 0;
    QString PED3_TODASUNIDS;
    QString HAB_PESO_POR_VOLUME;
    QString VALIDA_VOLUME_PESO_PADRAO;
    QString CPG_INTERVALO;
    QString HAB_PESQ_VLRVDA_PROD_LSTPRC;
    QString HABVISVLRVENDA_SEPAUT;
    QString HABDESCVRSDIF;
    QString HABDESAB_OBRIGMOTIVODIVERG;
    QString HABDESAB_OBRIGMOTIVOCANCEL;
    QString HAB_DESP_PEDVENDA;
    QString HABDESABALTCONDPAGTO;
    QString HABDESABICMSDETPEDVEN;
    QString CALCULA_PE_FATOR_PED_VENDA;
    QString DEFINE_VR_NEG_CLI_FATOR_CONV;
    QString BLOQUEIA_MOTORISTA_PED4;
    QString HABPRCAUTORIZADO_PORVBCOMERCIAL;
    QString HAB_BXEST_FIL_POR_VDA;
    QString ABE_PED_SHOWMODAL;
    QString HAB_REGRAS_PEDIDO;
    QString HAB_DESB_PED_CRED;
    QString FILIAL_ITINERARIO;
    int TIPO_IMP_FATPDRE_PED3 = 0;
    QString CALC_PE_CONVEXATA;
    QString CALC_ST_PEDIDO_VENDA;
    QString CONTROLA_TRANSACAO_MOV_EST;
    QString DESC_LIVRE_PROD_PEDVENDA;
    int QTD_DIG_PROD_ETIQ_PADARIA = 0;
    int TIPO_PESQ_PROD = 0;
    double PERC_LUCRO_MIN_PED = 0;
    std::optional<int> QTDVIASIMPGRAFPED;
    QString TIPO_IMP_PED_VDA;
    int QTD_ITEM_NPAGINA = 0;
    int SALTAR_LIN_QUEBRA_NPAGINA = 0;
    int SALLINIMPPEDUMAVIA = 0;
    QString SALPAGFIMIMPPEDUMAVIA;
    QString MEN_COM;
    QString IMP_COMP_CLI;
    QString HAB_INDICE_CORRECAO_IMP_PED_VDA;
    int QTD_IMP = 0;
    QString HABIMPLUCROPEDVEN;
    QString IMP_APENAS_PEDIDO_FINALIZ;
    int ORDEM_IMP_PEDIDO = 0;
    QString PROD_ATI_INA_PED_VEN;
    QString EXIBE_LSTPRECO_CONSPROD;
    QString PATH_LOGOTIPO_IMP;
    QString IMP_MSK_QTD;
    QString IMPPEDVENFIN;
    std::optional<int> TIPO_ORD_IMPITPEDVEN;
    QString VALIDA_PED_ABERTO_FEC_LOTE;
    QString HAB_NEGOCCMS_VDRMRGLUCRO;
    QString HAB_BAIXASLD_ETIQCODEBAR_VIAFAT;
    QString HAB_DATA_FATURAMENTO;
    QString ALTERA_DATA_FATURAMENTO;
    QString EXIBE_TRIBUTOS_IMP_PED_VDA;
    QString HAB_NEGOCCMS_VDRPRO;
    QString HAB_NEGOCCMS_VDRDESC;
    int TIPO_DESC_NEGOCCMS_VDRDESC = 0;
    int HAB_TIPO_BONIFICACAO = 0;
    int FLAG_CUSTO = 0;
    QString FIL_MESTRE_BX_ITENSPED;
    QString HABLOTDIG;
    QString TIPOFORMPED;
    QString HABALTVENDEDORVDA;
    QString HABTRCDEV;
    QString HAB_DESCONTO_TOTAL;
    QString PERMITE_DESC_FORA_LISTA;
    QString BLOQ_PED_ESTQ_ZER;
    QString BLOQ_PED_VLR_MIN;
    QString BLOQ_DT_ENTREGA;
    int PROD_PARA_CONF = 0;
    QString OBRIGA_CODBARRAS_PROD_SPAUT;
    QString TAM_COD_BARRAS_SEP_AUTO;
    QString LEITURA_PESO_ACUM;
    QString BLOQ_BOTAO_LIMPAR_SEPAUT;
    QString BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT;
    QString BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT;
    QString HAB_ETIQUETAS_VOLUME;
    QString SP_HABMARCPEDCPT;
    QString SEP_AUT_VALIDA_QTD_SALVAR;
    QString TIPO_BALSEPARAUTOMT;
    int TIPO_PESO_SEPAUT = 0;
    QString HAB_ETIQUETAS_PESOITEM;
    QString OBG_LOTE_FAT;
    QString HAB_CONF_FAT_UNID_MULT;
    QString OBRIG_DIG_CXA_PAL;
    QString TOT_PED_ZERO;
    QString TIPO_BLOQ_MARGEM_LUCRO_MIN_PED;
    QString VLD_ESTOQ_ITEM;
    QString VALIDA_LOTE_VALIDADE_MANUAL;
    QString BLOQ_VDA_SLDVERBA;
    QString PED_ABERTO_VB_COMERCIAL;
    QString VLT_TOT_PED_CLI_DIA;
    double VLR_MIN_FAT_PED = 0;
    QString BLOQ_ALT_EMPROCESSO;
    QString EXIBE_MSG_NUMPED_FINAL;
    int TIPO_MOVTO_CONSIGNADO = 0;
    QString PERMITE_ITEM_DUPL_COMP;
    QString HAB_INS_EMB_AUTO;
    QString EMB_OBRIG_COMP;
    QString BLOQ_COMP_ESTQ_ZER;
    QString HAB_ETIQUETA_MIUDEZA;
    QString IMP_PE_FATOR_PEDIDO;
    int HAB_INST_PGTO = 0;
    QString HAB_GER_AUTO_PED_COMPL;
    std::optional<int> MIN_EXPIRA_CENTRAL_FAT;

    static ParametrosVenda le(db::Database &db);
};

} // namespace tarvo::sales
