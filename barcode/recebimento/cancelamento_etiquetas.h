#pragma once

// Cancelling what a receiving lot labelled: one label, an item with all its labels, or the whole
// lot. A printed label whose quantity entered the stock leaves it again ('S'), and a production
// lot's record follows its labels when the branch moves stock by production quantities. Each
// runs in one transaction (joined when the caller holds one), checks its right again, locks the
// labels in code order and cancels them with a guarded update, so the exit is booked once
// however many workstations cancel. Invoiced ('F') or production-taken ('T') labels already left
// the stock: they are refused by name. Nothing here shows a message.

#include "framework/db/row_set.h"

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

struct CancelamentoCodeBar {
    int empresa = 0;
    int usuario = 0;   // the user whose right is checked
    QString apelido;   // the user's nickname, for the label, the item and the stock history
};

struct ResultadoCancelamento {
    QString lote;    // the lot the label belongs to (for the log)
    QString recusa;  // kind "I"
    QString falha;   // kind "E", with the step's text; to be logged with the lot
    int saidas = 0;  // exits booked
    bool ok() const { return recusa.isEmpty() && falha.isEmpty(); }
};

ResultadoCancelamento CancelaEtiqueta(db::Database &db, const CancelamentoCodeBar &c, const QString &codigo);
ResultadoCancelamento CancelaItem(db::Database &db, const CancelamentoCodeBar &c, int filial,
                                  const QString &lote, int item);
ResultadoCancelamento CancelaLote(db::Database &db, const CancelamentoCodeBar &c, int filial,
                                  const QString &lote);

// The lot's items for the window: ITEM, COD_PROD, DESCRICAO, UNID, QTD_ACUM, PESO_ACUM,
// ETIQ_IMP ("printed/all", "0/0" without labels), CANCELADO; only the product's when given.
db::RowSet ItensCancelamento(db::Database &db, int empresa, int filial, const QString &lote,
                             int produto = 0);
// The item's printed labels: QTD, PESO, DT_FABRIC, DT_VALIDADE, COD_ETIQUETA, IMPRESSA,
// USUARIO_CANC, DT_HR_CANC, CONSIDERA_EST, MOV_EST_FISCFISIC, SITUACAO.
db::RowSet EtiquetasCancelamento(db::Database &db, int empresa, int filial, const QString &lote, int item);

} // namespace tarvo::barcode
