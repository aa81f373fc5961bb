#pragma once

// How a load's document (LG_ROMANEIO_ITENS, TIPO_DOCTO 'NF') is joined to its invoice.

#include <QString>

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

} // namespace tarvo::logistics
