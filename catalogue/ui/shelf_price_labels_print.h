#pragma once

// Output of the shelf price labels: straight to the user's label printer, with no dialog, or to
// a PDF file.

#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::catalogue {

// Lays out the labels of `produtos` (catalogue/shelf_price_labels.h) and writes them to
// `pdfPath` when one is given, else prints them on the user's configured label printer (the
// default printer when none is configured). Throws tarvo::Error when the output fails.
void EmiteEtiquetasPreco(db::Database &db, db::Dataset &produtos, int empresa, int usuario,
                         const QString &pdfPath = QString());

} // namespace tarvo::catalogue
