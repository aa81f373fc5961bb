#pragma once

// How a statement finds an invoice (NF_LANC): by its key, or a branch's by its number and series.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// The WHERE condition on NF_LANC that finds a branch's invoice by its number and series; it
// binds the company, the branch, the number and the series, in that order. `serieAparada`
// compares TRIM(SERIE); `alias` names NF_LANC in the statement (none: unqualified). A numbered
// invoice (nf > 0) is read through the numbered invoices' index, led by the number, with the
// company as an expression (db::columnLeadingNoIndex): never analysed, PostgreSQL prices every index led by the company alike for one invoice and took the
// shallowest, reading all the branch's invoices. An invoice waiting for its number (NF 0) is
// not in that index and is found by the company's indexes as before.
QString CondicaoNotaPorNumero(const db::Database &db, qint64 nf, bool serieAparada,
                              const QString &alias = {});

// The company's column of NF_LANC (`alias`.COD_EMP, or COD_EMP with no alias) as a statement that
// names the invoice by its whole key (COD_EMP, COD_DIV, COD_LANC) writes it: an expression on
// PostgreSQL (db::columnLeadingNoIndex), so that the read goes by COD_LANC's own index. Each
// invoice takes its COD_LANC from one counter over the whole table, so that index gives it alone.
// Never analysed, PostgreSQL prices the primary key alike with every index led by the company
// for one row and took the shallowest (a branch's exit days): it read all of the branch's
// invoices for each one. Joins name it so too ("L.COD_EMP + 0 = P.COD_EMP").
QString EmpresaNotaPorChave(const db::Database &db, const QString &alias = {});

// The branch's column of NF_LANC as a statement that names the invoice by its whole key writes
// it (see CondicaoNotaPorChave): an expression on PostgreSQL. Joins name it so too.
QString FilialNotaPorChave(const db::Database &db, const QString &alias = {});

// The WHERE condition on NF_LANC (named `alias`, or unqualified) that finds an invoice by its
// whole key; it binds the company, the branch and COD_LANC, in that order. On PostgreSQL the
// branch is an expression too: on a database whose tables were filled before their indexes were
// built (a restore) the server knows the row count but has no statistics, prices COD_LANC's
// index at a thousand rows and, with a plain branch, ANDs it with a scan of the whole of a
// company index on the branch (its second column), reading all of the branch's entries.
QString CondicaoNotaPorChave(const db::Database &db, const QString &alias = {});

// The condition on a link to an invoice (`link`.COD_EMP, `link`.`filial`, `link`.COD_LANC: an
// order's NF_PEDIDO or NF_SEGREGACAO row) that its invoice exists and is not cancelled. The
// invoice is read by its key once per link, in a subquery: joined instead, a database restored
// and never analysed prices COD_LANC's index at a thousand rows a link and reads the whole of
// NF_LANC, and one bulk-loaded prices the branch's indexes alike with the key.
QString NotaVivaDoVinculo(const db::Database &db, const QString &link, const QString &filial);

// One value (`expressao`, naming the invoice as L) of a link's invoice, read by its key in a
// subquery as NotaVivaDoVinculo reads it; null when the link has no invoice.
QString ValorDaNotaDoVinculo(const db::Database &db, const QString &link, const QString &filial,
                             const QString &expressao);

} // namespace tarvo::invoicing
