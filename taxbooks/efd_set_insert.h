#pragma once

// The EFD processing writes its work tables by set: one INSERT … SELECT over a source's
// statement, each row numbered in the source's order (ORDEM_EFD, from 1), instead of a routine
// call per row.

#include "taxbooks/efd_document_sources.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

// A column's value set by the processing: an expression over the source row S, with the
// values its "?" take, in order.
struct ExpressaoFixa {
    QString expressao;
    QVariantList valores;
};
using ColunasFixas = QHash<QString, ExpressaoFixa>;

// "(?, ?, ?)" for n values.
QString marcas(qsizetype n);

// How many rows the source gives; whether it gives any.
qint64 ContaConjunto(db::Database &db, const ConsultaFonteEFD &fonte);
bool TemConjunto(db::Database &db, const ConsultaFonteEFD &fonte);

// Inserts the source's rows into the table's columns: a column takes its fixed expression,
// else the source column `colunaDe` names, else its own name; the work tables' dates lose their
// time of day. A column the source lacks fails the statement, and with it the whole set.
// Returns the rows written.
qint64 InsereConjunto(db::Database &db, const QString &tabela, const QStringList &colunas,
                    const ColunasFixas &fixas, const QHash<QString, QString> &colunaDe,
                    const ConsultaFonteEFD &fonte);

} // namespace tarvo::taxbooks
