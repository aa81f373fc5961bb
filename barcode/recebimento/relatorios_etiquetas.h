#pragma once

// The label reports' selections: labels by validity, by customer, and issued against what the
// unloading conferred. Cancelled labels are never listed. A code filter of 0 (an empty text for
// a text filter) takes all; the branch 0 all branches; the period takes whole days, both ends
// included. Each comes back ordered as its report groups it.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

struct PRC_ERP_CODEBAR_REL_ETIQUETA_DT_VAL_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_FORN = 0;
    QString PCOD_LOTE;
    int PCOD_PROD = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PORDEM = 0; // 0 supplier, 1 product, 2 validity
    int PTIPO = 0;  // 0 summary, 1 detail: the layout's, the rows are the same
};
// The unit labels issued in the period (DT_HR_CAD): COD_FORN, FORNECEDOR (the lot's supplier,
// else the item's), COD_PROD, PRODUTO, COD_LOTE, DATA, DT_VALIDADE, SEQ, UNID, QTD, PESO,
// TEMPO_VIDA (days from the server date to the validity), PERCENTUAL_VIDA (those days over the
// days from fabrication to validity, %, two decimals; 0 without both dates), DT_FABRIC.
db::RowSet PRC_ERP_CODEBAR_REL_ETIQUETA_DT_VAL(db::Database &db, const PRC_ERP_CODEBAR_REL_ETIQUETA_DT_VAL_Args &args);

struct PRC_ERP_CODEBAR_REL_ETIQ_CLI_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_CLI = 0;
    QString PCOD_LOTE;
    int PCOD_PROD = 0;
    int PCOD_PED = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PTIPO_DATA = 0; // 0 the order's date, 1 its delivery date
    QString PCOD_ETIQUETA;
    int PROMANEIO = 0;
    QString PLOTE_FORN;
};
// The labels read into sales orders' boxes (PV_PED_ITEM_VOLUMES): COD_CLI, RAZAO_SOCIAL, COD_PED,
// DATA, DT_ENTREGA, COD_PROD, PRODUTO, UNID, QTD_FAT, QTD_SOLIC, COD_LOTE, IT_LOTE, SEQ, QTD_ETIQ,
// PESO_ETIQ, COD_ETIQUETA, PESO_FAT (the item's boxes' weight), LOTE_CARREGAMENTO, ROMANEIO,
// NUM_CAIXA, LOTE_FORN, NF; by customer, order, product and label.
db::RowSet PRC_ERP_CODEBAR_REL_ETIQ_CLI(db::Database &db, const PRC_ERP_CODEBAR_REL_ETIQ_CLI_Args &args);

struct PRC_ERP_CODEBAR_REL_ETIQ_EMIT_PESO_CONF_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_FORN = 0;
    QString PCOD_LOTE;
    int PCOD_PROD = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PSIT_LOTE = 0; // 0 all, 1 closed ('F'), 2 open
    int PANALISE = 0;  // 0 all; 1, 2, 3 only the items whose labels differ in quantity, weight, or
                       // from the ordered quantity
    QString PLOTE_FORN;
};
// The unit labels of the lots of the period (lot DATA) against their items: COD_FORN, FORNECEDOR,
// ITEM_LOTE, COD_PROD, PRODUTO, COD_LOTE, DATA, DT_VALIDADE, UNID, SEQ, QTD_ETIQ, PESO_ETIQ,
// QTD_ITEM, PESO_ITEM, QTD_PED_COMP, LOTE_FORN, USUARIO_CAD, DT_HR_CAD, ENDERECO.
db::RowSet PRC_ERP_CODEBAR_REL_ETIQ_EMIT_PESO_CONF(db::Database &db,
                                                   const PRC_ERP_CODEBAR_REL_ETIQ_EMIT_PESO_CONF_Args &args);

} // namespace tarvo::barcode

namespace tarvo::barcode {

struct PRC_ERP_CODEBAR_REL_ETIQ_POR_UA_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0; // 0: every branch
    int PCOD_FORN = 0;
    QString PCOD_LOTE;
    int PCOD_PROD = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PSIT_LOTE = 0; // 0 all, 1 closed ('F'), 2 open
    QString PLOTE_FORN;
    int PAGRUPAMENTO = 0; // 0 lot, 1 product, 2 supplier invoice: the order of the rows
};
// The storage-unit labels, not cancelled, of the lots of the period (lot DATA), ordered so that
// each grouping's groups are contiguous: COD_FORN, FORNECEDOR, ITEM_LOTE, COD_PROD, PRODUTO,
// COD_LOTE, DATA, DT_FABRIC, DT_VALIDADE, UNID, SEQ, QTD_ETIQ, PESO_ETIQ, QTD_ITEM, QTD_PED_COMP,
// PESO_ITEM, LOTE_FORN, USUARIO_CAD, DT_HR_CAD, ENDERECO, NF, SERIE, COD_ETIQUETA.
db::RowSet PRC_ERP_CODEBAR_REL_ETIQ_POR_UA(db::Database &db, const PRC_ERP_CODEBAR_REL_ETIQ_POR_UA_Args &args);

} // namespace tarvo::barcode
