#pragma once

// The parameters and user rights the keying of order items reads, once when the order window
// opens: sales (VD_PARAMETRO), stock (CE_PARAMETRO), general (TPARAMETROS), allowance
// (VD_VBPARAM) and the user's record (TUSUARIOS). A missing row or column reads as empty / 0.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct ParametrosItemPedido {
    // --- Product entry (VD_PARAMETRO)
    QString PROD_ATI_INA_PED_VEN;      // "S": every product; "N": only active in the branch
    int TIPO_PESQ_PROD = 0;            // 0: CODBARRAS; other: PROCODBAR or CODBARRAS
    int QTD_DIG_PROD_ETIQ_PADARIA = 0; // 4: four digits of product in a scale label, else 6
    QString VERIF_PROD_DUPL;
    QString ITEM_INATIVO_VENDE_CANCEL;
    QString BLOQ_PED_ESTQ_ZER;
    int TIPO_DESBLOQ_PED_ESTOQUE_ZERADO = 0;
    int QTD_ITEM_PED = 0;
    QString TIPOFORMPED;
    QString PED3_TODASUNIDS;
    QString HAB_PESO_POR_VOLUME;
    // --- Pricing (VD_PARAMETRO)
    QString HAB_PESQ_VLRVDA_PROD_LSTPRC;
    QString HABVISVLRVENDA_SEPAUT;
    QString HABDESCVRSDIF;
    int TIPO_CALC_VR_VENDA = 0;
    // --- Item save (VD_PARAMETRO)
    QString HABDESAB_OBRIGMOTIVODIVERG;
    QString HABDESAB_OBRIGMOTIVOCANCEL;
    double PERC_LUCRO_MIN_PED = 0;
    QString EXIBE_TRIBUTOS_IMP_PED_VDA;
    // --- Stock (CE_PARAMETRO)
    QString HAB_EMPENHO;
    QString EMPENHO_EMPROCESSO;
    QString EMPENHO_ABERTO;
    QString EMPENHO_PARASEPARACAO;
    QString HAB_CUSTOPORFILIAL;
    // --- General (TPARAMETROS)
    QString BUSCA_PRODUTO;
    // --- Allowance (VD_VBPARAM): empty when the company has no row.
    QString VLRVENDA_VLRMINIMO;
    bool vbParamExiste_ = false; // the company has a VD_VBPARAM row
    // --- User (TUSUARIOS)
    QString HAB_FAT_FORAMULTIPLOS_FATOR_PE;
    QString EDIT_PRECO_PEDVENDA;
    QString HAB_VLRZERADO;
    QString HAB_DIG_PRECO_MENOR_LSTPRC;

    static ParametrosItemPedido le(db::Database &db, int company, int user);

    // Items start at the list's minimum price: the allowance parameters exist and
    // VLRVENDA_VLRMINIMO is not "0" (an empty row counts as the list price).
    bool precoMinimoVerba() const;
};

} // namespace tarvo::sales
