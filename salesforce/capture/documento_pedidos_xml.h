#pragma once

// The orders a Windows handheld sends in one XML file ("XMLPED_*.XML"), read into the same two
// capture tables a Palm handheld fills, so that one posting serves both kinds of handheld. Only
// the document is read here: the customer's payment term, the delivery-date cut and the bonus
// records are decided by the posting.

#include "salesforce/capture/tabelas_captura_palm.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tarvo::salesforce {

// Largest order file accepted, checked before parsing: a day of one handheld's orders is a few
// hundred kilobytes.
inline constexpr qint64 kMaxBytesDocumentoPedidos = 8 * 1024 * 1024;

struct DocumentoPedidos {
    QList<LinhaCaptura> pedidos; // one per PedInterno, in document order
    QList<LinhaCaptura> itens;   // one per PedInternoItem, in document order
};

// Reads the document's bytes. `origem` names the file in the refusal; `filialJanela` is the
// branch of an order that names none. The encoding is the one the document declares, else
// UTF-8, else Windows-1252. Any unreadable value, a root other than Pedidos, a text longer
// than its column or an element mapped to a field the tables lack fails the whole file with
// "Arquivo de pedido <origem> com erro. Msg Org: <cause>".
DocumentoPedidos leDocumentoPedidosXml(const QByteArray &bytes, const QString &origem,
                                       int filialJanela,
                                       qint64 maxBytes = kMaxBytesDocumentoPedidos);

} // namespace tarvo::salesforce
