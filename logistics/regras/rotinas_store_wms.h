#pragma once

// The server routines of the Store WMS exchange, one body for both engines. What each lists:
// - PRC_ERP_SAIDAS_LOTE_STOREWMS: the company's delivery batches of the branch (no order of
//   another branch), not yet sent (PGERADO 'N': GERADO_STORE not 'S') or sent ('S', dated in
//   PDT_INI..PDT_FIM); PLOTE > 0 keeps that batch only. COD_LOTE, DATA, ULT_SEQ, MODELO,
//   PLACA of the batch's vehicle; by batch.
// - PRC_ERP_SAIDAS_DOC_STOREWMS: the batch's orders of the branch that are not cancelled, in
//   delivery order, as A01 sources (record type "03", document "PED", the customer as
//   counterpart, weights summed over the live items, AGRUPADOR the batch) and SEQ_ENTREGA.
// - PRC_ERP_SAIDAS_ITENS_STOREWMS: the order's live items as A02 sources (record type "04";
//   weights = unit weight × quantity; discount = quantity × unit price − item total, not below
//   zero) and DESCRICAOPRODUTO.
// - PRC_ERP_ENTRADA_DOC_STOREWMS: the branch's unprocessed entries waiting for the warehouse
//   (INTEGRA_STORE 'S', INTEGRADO_STORE 'N', as goods receipt writes them), as A01 sources (record type "01", document
//   "NF", the supplier, or the customer of a customer's entry), LANC and INFORMACAOADICIONAL1
//   "CE_MOVIM_NPROC", the table their items are read from.
// - PRC_ERP_ENTRADA_ITENS_STOREWMS: the entry's items from the PTAB_RELACAO table (record type
//   "02"); another table name lists nothing.
// - PRC_ERP_PRODUTOS_STOREWMS: the company's active products as A05/A06 sources (record type
//   "06", group "1" as the one A04 group): PTIPO 0 all of them, 1 those of the waiting entries
//   of the branch, 2 those of the orders of the batches PRC_ERP_SAIDAS_LOTE_STOREWMS lists with
//   the same filter; by code.
// - PRC_ERP_SAIDAS_CANC_DOC_STOREWMS: the branch's orders cancelled in the period (the day of
//   DATA_HORA_CANCEL) whose batch was sent to the warehouse, as A01 sources of an inbound
//   document (TIPO_REGISTRO "01", INFORMACAOADICIONAL1 "CA"), COD_LOTE; by order.
// - PRC_ERP_SAIDAS_CANC_ITENS_STOREWMS: every item of the cancelled order (record type "02"),
//   DESCRICAOPRODUTO and VR_TOTAL.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct PRC_ERP_SAIDAS_LOTE_STOREWMS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PGERADO;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PLOTE = 0;
};
db::RowSet PRC_ERP_SAIDAS_LOTE_STOREWMS(db::Database &db,
                                        const PRC_ERP_SAIDAS_LOTE_STOREWMS_Args &args);
db::RowSet PRC_ERP_SAIDAS_DOC_STOREWMS(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LOTE);
db::RowSet PRC_ERP_SAIDAS_ITENS_STOREWMS(db::Database &db, int PCOD_EMP, int PCOD_PED);
db::RowSet PRC_ERP_ENTRADA_DOC_STOREWMS(db::Database &db, int PCOD_EMP, int PCOD_DIV);
db::RowSet PRC_ERP_ENTRADA_ITENS_STOREWMS(db::Database &db, int PCOD_EMP, int PCOD_LANC,
                                          const QString &PTAB_RELACAO);

struct PRC_ERP_PRODUTOS_STOREWMS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PTIPO = 0;
    QString PGERADO;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PLOTE = 0;
};
db::RowSet PRC_ERP_PRODUTOS_STOREWMS(db::Database &db, const PRC_ERP_PRODUTOS_STOREWMS_Args &args);
db::RowSet PRC_ERP_SAIDAS_CANC_DOC_STOREWMS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                            const QDate &PDT_INI, const QDate &PDT_FIM);
db::RowSet PRC_ERP_SAIDAS_CANC_ITENS_STOREWMS(db::Database &db, int PCOD_EMP, int PCOD_PED);

} // namespace tarvo::logistics
