#include "sales/order_item_products.h"

#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/value_slices.h"
#include "stock/product_helpers.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <algorithm>

namespace tarvo::sales {

namespace {

// Bound values per statement, well below the limits of both engines.
constexpr int kBatch = 400;


} // namespace

void OrderItemProducts::clear()
{
    triedCodes_.clear();
    triedBarcodes_.clear();
    byCode_.clear();
    byBarcode_.clear();
    internal_.clear();
}

void OrderItemProducts::setCompany(int company)
{
    if (company == company_)
        return;
    clear();
    company_ = company;
}

void OrderItemProducts::fetch(const QSet<int> &codes, const QSet<QString> &barcodes)
{
    handedOver_ += int(codes.size() + barcodes.size());
    QList<int> newCodes;
    for (int code : codes)
        if (!triedCodes_.contains(code))
            newCodes << code;
    QStringList newBarcodes;
    for (const QString &barcode : barcodes)
        if (!triedBarcodes_.contains(barcode))
            newBarcodes << barcode;
    std::sort(newCodes.begin(), newCodes.end());
    newBarcodes.sort();

    qsizetype c = 0;
    qsizetype b = 0;
    while (c < newCodes.size() || b < newBarcodes.size()) {
        const qsizetype codeCount = std::min<qsizetype>(kBatch, newCodes.size() - c);
        const qsizetype barcodeCount = std::min<qsizetype>(kBatch, newBarcodes.size() - b);
        QStringList conditions;
        QVariantList values{company_};
        QString where = QStringLiteral("P.COD_EMP = ? AND (");
        if (barcodeCount == 0) {
            // Codes alone are named by their whole keys: beside the company a database never
            // analysed reads all the company's products for each item keyed.
            QVariantList codes;
            for (qsizetype i = 0; i < codeCount; ++i)
                codes << newCodes[c + i];
            const db::CompanyKeys keys = db::companyKeys(
                db_, QStringLiteral("COD_EMP"), company_, QStringLiteral("COD_PROD"), codes,
                QStringLiteral("P."));
            where = QStringLiteral("(");
            conditions << keys.condition;
            values = keys.values;
        } else if (codeCount > 0) {
            conditions << QStringLiteral("P.COD_PROD IN (") + db::placeholderList(codeCount) +
                              QStringLiteral(")");
            for (qsizetype i = 0; i < codeCount; ++i)
                values << newCodes[c + i];
        }
        if (barcodeCount > 0) {
            conditions << QStringLiteral("P.PROCODBAR IN (") + db::placeholderList(barcodeCount) +
                              QStringLiteral(")");
            for (qsizetype i = 0; i < barcodeCount; ++i)
                values << newBarcodes[b + i];
        }
        // The stock location is matched within the company: locations are numbered per company.
        QSqlQuery q = db_.exec(
            QStringLiteral(
                "SELECT P.COD_PROD, P.PROCODBAR, P.DESCRICAO, P.PE_QTD, P.PE_UNID, P.FATOR, "
                "P.FATORUN, P.PERC_TOLERANCIA_FC, P.VR_COMPRA, L.HAB_CAPTPESO_SEPAUT, "
                "FN_CODIGO_PRODUTO(P.COD_EMP, P.COD_PROD) AS COD_EXIBE "
                "FROM CE_PRODUTOS P LEFT JOIN CE_LOCAL L "
                "ON L.COD_EMP = P.COD_EMP AND L.COD_LOCAL = P.LOCALIZA "
                "WHERE ") + where +
                conditions.join(QStringLiteral(" OR ")) + QStringLiteral(") ORDER BY P.COD_PROD"),
            values);
        ++statements_;
        while (q.next()) {
            Product p;
            p.COD_PROD = q.value(0).toInt();
            p.PROCODBAR = q.value(1).toString().trimmed();
            p.DESCRICAO = q.value(2).toString();
            p.PE_QTD = q.value(3).toDouble();
            p.PE_UNID = q.value(4).toString().trimmed();
            p.FATOR = q.value(5).toDouble();
            p.FATORUN = q.value(6).toString().trimmed();
            p.PERC_TOLERANCIA_FC = q.value(7).toDouble();
            p.VR_COMPRA = q.value(8).toDouble();
            p.HAB_CAPTPESO_SEPAUT = q.value(9).toString().trimmed();
            p.displayCode =
                q.value(10).isNull() ? QString::number(p.COD_PROD) : q.value(10).toString();
            if (!p.PROCODBAR.isEmpty() && !byBarcode_.contains(p.PROCODBAR))
                byBarcode_.insert(p.PROCODBAR, p.COD_PROD);
            triedCodes_.insert(p.COD_PROD);
            byCode_.insert(p.COD_PROD, std::move(p));
        }
        for (qsizetype i = 0; i < codeCount; ++i)
            triedCodes_.insert(newCodes[c + i]);
        for (qsizetype i = 0; i < barcodeCount; ++i)
            triedBarcodes_.insert(newBarcodes[b + i]);
        c += codeCount;
        b += barcodeCount;
    }
}

const OrderItemProducts::Product *OrderItemProducts::byCode(int code)
{
    if (!triedCodes_.contains(code))
        fetch({code}, {});
    const auto it = byCode_.constFind(code);
    return it == byCode_.constEnd() ? nullptr : &*it;
}

const OrderItemProducts::Product *OrderItemProducts::byBarcode(const QString &barcode)
{
    if (!triedBarcodes_.contains(barcode))
        fetch({}, {barcode});
    const auto it = byBarcode_.constFind(barcode);
    return it == byBarcode_.constEnd() ? nullptr : byCode(*it);
}

QString OrderItemProducts::displayCode(int code)
{
    const Product *p = byCode(code);
    return p ? p->displayCode : QString::number(code);
}

void OrderItemProducts::translate(const QSet<QString> &texts)
{
    handedOver_ += int(texts.size());
    QStringList pending;
    for (const QString &text : texts)
        if (!text.isEmpty() && !internal_.contains(text))
            pending << text;
    pending.sort();
    // One column per text: the same server function RetornaCodigoProdutoInterno asks, for many
    // texts at once (a bakery order may hold hundreds of scale labels).
    for (qsizetype start = 0; start < pending.size(); start += kBatch / 2) {
        const qsizetype count = std::min<qsizetype>(kBatch / 2, pending.size() - start);
        QStringList columns;
        QVariantList values;
        for (qsizetype i = 0; i < count; ++i) {
            columns << QStringLiteral("FN_CODIGO_PRODUTO_STRING(?, ?)");
            values << company_ << pending[start + i];
        }
        QSqlQuery q =
            db_.exec(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")), values);
        ++statements_;
        const bool row = q.next();
        for (qsizetype i = 0; i < count; ++i) {
            const QString &text = pending[start + i];
            int code = 0;
            if (row && !q.value(int(i)).isNull()) {
                code = q.value(int(i)).toInt();
            } else if (row) {
                bool ok = false;
                const int number = text.trimmed().toInt(&ok);
                code = ok ? number : 0;
            }
            internal_.insert(text, code);
        }
    }
}

int OrderItemProducts::internalCode(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const auto it = internal_.constFind(text);
    if (it != internal_.constEnd())
        return *it;
    const int code = stock::RetornaCodigoProdutoInterno(db_, company_, text);
    ++statements_;
    internal_.insert(text, code);
    return code;
}

} // namespace tarvo::sales
