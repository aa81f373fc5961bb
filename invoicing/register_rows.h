#pragma once

// Rows of the fiscal registers as column → value maps: written by a fixed list of columns (a
// key of the map outside the list is refused, so no text of a map reaches SQL), read back by
// key, and turned into the audit image the register windows write.

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

struct TabelaRegistro {
    QString nome;
    QStringList chave;   // key columns, in order
    QStringList colunas; // every column the register writes, key included
};

// INSERT of the row's columns that the table lists (a null value writes NULL).
void insereRegistro(db::Database &db, const TabelaRegistro &tabela, const QVariantMap &linha);
// UPDATE of the row's non-key columns by its key; the number of rows changed.
int atualizaRegistro(db::Database &db, const TabelaRegistro &tabela, const QVariantMap &linha);
// The stored row of that key, with every listed column; empty when there is none.
QVariantMap leRegistro(db::Database &db, const TabelaRegistro &tabela, const QVariantMap &chave);
// "NAME: value|" for each listed column: every column ("VA"), or those whose value differs
// from `antes` with the value before ("OV").
QString imagemRegistro(const TabelaRegistro &tabela, const QVariantMap &linha,
                       const QVariantMap &antes = {});

// The digits of the text.
QString soDigitos(const QString &text);

} // namespace tarvo::invoicing
