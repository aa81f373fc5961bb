#pragma once

// What earlier returns took back from a document: the quantities of the return invoices that
// refer to it (NF_LANC_DEVOL_REF for invoices, entries, SAT and NFC-e coupons; NF_LANC_CUPOM_REF
// for ECF coupons) and are not cancelled, per product. A document is offered again only for
// what is left, and not at all once everything went back.

#include "invoicing/return_draft.h"

#include <QHash>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// The document a reference names, as SQL expressions (columns of the outer query, or "?"):
// company, branch, key (COD_LANC, LANC, COD_PED), number (NF, DOC, the coupon number; for ECF
// the order's NUMVENPDV) and access key (SAT and NFC-e only).
struct ReferenciaDocumento {
    QString empresa, filial, chave, numero, chaveAcesso;
};

// What the returns not cancelled that refer to the document took back of a product (`produto`:
// an SQL expression of the outer query, the product code of one of the document's lines), as an
// SQL expression: their items' quantity, 0 when none.
QString DevolvidoDoProduto(const db::Database &db, TipoNotaDevolucao tipo,
                           TipoCupomDevolucao tipoCupom, const ReferenciaDocumento &doc,
                           const QString &produto);

// The document's returned quantities by product code (trimmed text), one statement.
QHash<QString, double> QuantidadesDevolvidas(db::Database &db, TipoNotaDevolucao tipo,
                                             TipoCupomDevolucao tipoCupom,
                                             const DocumentoDevolucao &doc);

} // namespace tarvo::invoicing
