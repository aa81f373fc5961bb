#pragma once

// How a load's documents (LG_ROMANEIO_ITENS) reach what they name: an NF document its invoice,
// every document the registers of its customer and products.

#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// The document's side of the join: the columns that hold the company, the branch, the invoice's
// number and its series.
struct ColunasDocumento {
    QString empresa;
    QString filial;
    QString numero;
    QString serie;
};

// The condition that joins NF_LANC `nota` to the invoice a document names: the branch's issued
// invoice of that number and series, the series compared as stored. It is read through the
// numbered invoices' index, led by the number, with the company as an expression
// (db::columnLeadingNoIndex): never analysed, PostgreSQL took every index led by the company and
// branch for one invoice alike and read all the branch's invoices through the shallowest, once
// for each document. A document of number 0 names no issued invoice and joins none.
QString JuncaoNotaDoDocumento(const db::Database &db, const QString &nota,
                              const ColunasDocumento &documento);

// The condition that joins PV_PEDIDO `pedido` to the order of company `empresa` and number
// `codigo` (a document's, or the first order of an invoice's): led by the number, the order's
// company an expression (db::columnLeadingNoIndex), so that the order's own index is read.
// Never analysed, PostgreSQL took the company's customers' or sellers' index for the one order
// and read all the company's orders through it, once for each document.
QString JuncaoPedidoDoDocumento(const db::Database &db, const QString &pedido,
                                const QString &empresa, const QString &codigo);

// The registers a load's documents name by their keys (CE_PRODUTOS), analysed first where they
// never were (db::gatherMissingStatistics). Never analysed, their rows are so wide that
// PostgreSQL takes a company of 20,000 products for a handful; every index led by the company
// then ties with the key, and it read the whole company through the smallest one for each
// document. The customers need none: they are joined by their code's index
// (db::customerCompany), which no index led by the company can tie with. Outside any transaction only, so that no one waits on ANALYZE's lock; plans
// without statistics are slower, not wrong, so a failure is only logged.
void ConfereEstatisticasDosCadastros(db::Database &db, const QStringList &cadastros);

} // namespace tarvo::logistics
