#pragma once

// The products of an order's items as the item calculations read them, kept for as long as the
// same order is shown. A grid of 500 items must not run a query per item and per field: the
// module hands over every code of the order at the first miss and they are read in one
// statement (per few hundred codes); a code keyed later costs one statement of its own.

#include <QHash>
#include <QSet>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class OrderItemProducts {
public:
    struct Product {
        int COD_PROD = 0;
        QString PROCODBAR;
        QString DESCRICAO;
        double PE_QTD = 0; // 0 when null
        QString PE_UNID;
        double FATOR = 0; // 0 when null
        QString FATORUN;
        double PERC_TOLERANCIA_FC = 0;
        double VR_COMPRA = 0;        // 0 when null
        QString HAB_CAPTPESO_SEPAUT; // of the product's stock location
        QString displayCode;         // FN_CODIGO_PRODUTO
    };

    explicit OrderItemProducts(db::Database &db) : db_(db) {}

    // Forgets everything read (another order, or the data may have changed).
    void clear();

    // The company whose products are read; changing it forgets what was read.
    void setCompany(int company);
    int company() const { return company_; }

    bool knowsCode(int code) const { return triedCodes_.contains(code); }
    bool knowsBarcode(const QString &barcode) const { return triedBarcodes_.contains(barcode); }
    // Reads, in as few statements as the lists allow, the codes and bar codes not read yet.
    void fetch(const QSet<int> &codes, const QSet<QString> &barcodes);

    // The product by COD_PROD / by PROCODBAR (the first by COD_PROD when several carry it);
    // nullptr when there is none. Reads it when it was not read yet.
    const Product *byCode(int code);
    const Product *byBarcode(const QString &barcode);

    // The display code of an internal code (the code in decimal when no product has it).
    QString displayCode(int code);
    // The internal code of a keyed text (RetornaCodigoProdutoInterno), kept per text.
    int internalCode(const QString &text);
    bool knowsInternalCode(const QString &text) const { return internal_.contains(text); }
    // Translates the texts not translated yet, up to 200 in one statement.
    void translate(const QSet<QString> &texts);

    // Statements run since the object was made (tests check that a whole order costs a few).
    int statementCount() const { return statements_; }
    // Codes, bar codes and texts handed to fetch() and translate() since the object was made
    // (tests check that keying an order item by item hands each item's over once, not the
    // whole order's again for every item).
    int handedOverCount() const { return handedOver_; }

private:
    db::Database &db_;
    int company_ = 0;
    int statements_ = 0;
    int handedOver_ = 0;
    QSet<int> triedCodes_;
    QSet<QString> triedBarcodes_;
    QHash<int, Product> byCode_;
    QHash<QString, int> byBarcode_; // PROCODBAR → COD_PROD
    QHash<QString, int> internal_;
};

} // namespace tarvo::sales
