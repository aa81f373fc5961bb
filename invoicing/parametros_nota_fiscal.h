#pragma once

// The company's invoice parameters (NF_PARAMETROS), typed: read by one statement, at the start
// of the operation that needs them, and handed to the routines it calls. Without the company's
// row, or without a column in an older database, a field keeps its default below (empty text,
// 0, no value); a caller whose rule has another default applies it where it reads the field.
//
// CHAR columns come trimmed (PostgreSQL pads them). The negative-stock password's hash is not
// here: only its check reads it.

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

struct ParametrosNotaFiscal {
    bool existe = false; // the company has its row
    QString VALIDA_CONS_FISCAL;
    QString CONSIDERA_CODPROD_ALFANUMERICO;
    QString RED_ICMS_ST;
    QString SEGREGA_PED_FILIAL;
    QString ORIGEM_CFOP_NF;
    QString HABFATITESLDNEG;
    int PESQ_ALIQ_LEI_TRANSP = 0;
    QString CALC_QTDVOLUME_PED;
    QString HAB_PRODUTO_KIT;
    int TIPO_ORD_ITENS_NFE = 0;
    int APLI_DESC_NF = 0;
    int TIPO_FAT_ITEM = 0;
    double PERC_COMISSAO_PADRAO = 0;
    QString IND_DIRETA_NF_FECLOTE;
    QString INFFATSLDNEG;
    QString QTDVOLUME_PED_PERMITE_ALT;
    // Entries: 'S' keeps the ST keyed on an entry item; 'S' checks a simplified-regime credit.
    QString HAB_DIG_ICMS_ST_ENTRADA;
    QString HAB_CREDITO_ICMS_SN;
    QString VALIDA_DT_EMISSAO_NF; // 'S': the form print checks its emission date
    std::optional<int> MIN_RESERVA_GERACAONF;

    static ParametrosNotaFiscal le(db::Database &db, int company);
};

} // namespace tarvo::invoicing
