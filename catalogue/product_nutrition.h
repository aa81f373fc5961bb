#pragma once

// A product's nutrition table (CE_PRODUTOS_NUTR): free rows of a description and a value,
// numbered from 1 within the product, printed on labels. The rows are kept in a cached
// dataset and written or discarded together with the product by its save or cancel.
// Nothing is checked: rows are stored as typed.

#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::catalogue {

QString tabelaNutricional(); // "CE_PRODUTOS_NUTR"

// Sets `rows` up over CE_PRODUTOS_NUTR: cached updates, the titles "Código" (read-only),
// "Descrição" and "Valor", the company and product hidden.
void preparaTabelaNutricional(db::Database &db, db::Dataset &rows);

// Opens the product's rows by ID_NUTR. When the dataset already holds this product's rows it
// is left as it is, so that rows cached by an earlier opening of the window are not lost.
void abreTabelaNutricional(db::Dataset &rows, int product);

// "Incluir": posts a row numbered after the list's last one (1 for an empty list) with the
// company and product, keeping what was typed in a row being inserted. Returns its number.
int incluiLinhaNutricional(db::Dataset &rows, int company, int product);

// "Excluir": deletes the current row from the cache, without a question.
void excluiLinhaNutricional(db::Dataset &rows);

// At closing: a current row with neither description nor value that is still being typed is
// dropped; posted rows stay cached, empty or not.
void fechaTabelaNutricional(db::Dataset &rows);

// The product save: stamps the company and final product code on every row and applies the
// cached changes in one batch (nothing when the dataset is closed).
void gravaTabelaNutricional(db::Dataset &rows, int company, int product);

// The product cancel: the cached changes are discarded.
void descartaTabelaNutricional(db::Dataset &rows);

} // namespace tarvo::catalogue
