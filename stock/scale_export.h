#pragma once

// Product files for shop scales that print price labels (Filizola and Toledo families): one
// fixed-width line per product in a products file and a sectors file, CR LF, Windows-1252.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

enum class ScaleBrand { Filizola = 0, Toledo = 1 };
enum class ScaleLabelType { Price = 0, Weight = 1 };

// "000-Nenhuma lista de preço", then "code-description" of every active list of the company.
QStringList CarregaListasPreco(db::Database &db, int company);

// The list code of an entry: the text before its first "-".
QString priceListCodeOf(const QString &entry);

struct ScaleProduct {
    QString code;          // cod_prod
    QString unit;          // unid
    QString label;         // abrev
    QVariant price;        // list price (3 decimals) or the product's own; null when neither
    int shelfLifeDays = 0; // tmp_vida
    QString place;         // stock place description
};

// The company's products to export, in code order.
QList<ScaleProduct> scaleExportRows(db::Database &db, int company, const QString &priceListCode,
                                    ScaleLabelType labelType);

struct ScaleLines {
    QByteArray product; // with CR LF
    QByteArray sector;  // with CR LF
};

// Both lines of a product; `sequence` is its running number in the export, from 1.
// Throws tarvo::Error when the product has no price to write.
ScaleLines scaleExportLines(const ScaleProduct &product, int sequence, ScaleBrand brand,
                            ScaleLabelType labelType);

struct ScaleExportRequest {
    QString folder;
    QString productsFile = QStringLiteral("CADTXT.TXT");
    QString sectorsFile = QStringLiteral("SETORTXT.TXT");
    QString priceListEntry = QStringLiteral("000-Nenhuma lista de preço");
    ScaleLabelType labelType = ScaleLabelType::Price;
    ScaleBrand brand = ScaleBrand::Filizola;
};

// Writes both files (each replaced only when complete). A product whose lines cannot be built
// is reported and skipped; "Geração completa" closes the run. Throws tarvo::Error when a file
// cannot be written.
void exportScaleFiles(db::Database &db, int company, const ScaleExportRequest &request);

} // namespace tarvo::stock
