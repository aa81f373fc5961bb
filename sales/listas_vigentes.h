#pragma once

// The price lists a sale may use today: the current company's lists marked active (ATIVO "S")
// whose validity holds the server's date, both ends included (a list ending today is still in
// force), ordered by code.

#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

// Opens `query` (on its own connection) with COD_LSTPRC, DESCRICAO and ABREVIACAO of those
// lists; the caller's combo or grid reads it.
void CarregaListasPrecoVigentes(db::Dataset &query);

// Whether the company's list `code` is in force today by the same rule.
bool ListaPrecoVigente(db::Database &db, int company, const QString &code);

} // namespace tarvo::sales
