#include "stock/receipts_report.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"

#include <QHash>
#include <QSqlQuery>

#include <cmath>

namespace tarvo::stock {

namespace {

int requiredCode(const std::optional<int> &code, const QString &what)
{
    if (!code)
        throw Error(QStringLiteral("Informe %1.").arg(what));
    return *code;
}

double decimal(const QVariant &value, int places)
{
    const double factor = std::pow(10.0, places);
    return std::round(value.toDouble() * factor) / factor;
}

} // namespace

db::RowSet SP_ERP_CONS_RECBTO_POR_FORNEC(db::Database &db,
                                         const SP_ERP_CONS_RECBTO_POR_FORNEC_Args &args)
{
    const int company = requiredCode(args.PCOD_EMP, QStringLiteral("a empresa"));
    const int branch = requiredCode(args.PCOD_DIV, QStringLiteral("a filial"));
    const int supplier = requiredCode(args.PCOD_FORN, QStringLiteral("o fornecedor"));
    const QDate first = receiptsPeriodDate(args.PDT_INI, QStringLiteral("PDT_INI"));
    const QDate last = receiptsPeriodDate(args.PDT_FIM, QStringLiteral("PDT_FIM"));

    // Whole days: from the first day's start to before the day after the last one, so that
    // entry times never leave a receipt of the last day out.
    QSqlQuery q = db.exec(
        QStringLiteral(
            "SELECT TRIM(I.PRODUTO) AS COD_PROD, M.DATA, M.LANC,"
            " CASE M.TIPO WHEN '1' THEN 'NF' WHEN '2' THEN 'PD' ELSE '' END AS TIPO,"
            " M.DOC, I.QTD, I.VRUNIT, I.VR_TOTAL"
            " FROM CE_MOVIM M"
            " INNER JOIN CE_MOVIM_ITEM I ON (I.COD_EMP = M.COD_EMP AND I.LANC = M.LANC)"
            " WHERE M.COD_EMP = ? AND M.COD_DIV = ? AND M.COD_FORN = ? AND M.FLAG = 'F'"
            " AND SUBSTR(M.CFOP, 1, 1) IN ('1', '2', '3')"
            " AND M.DATA >= ? AND M.DATA < ?"
            " AND TRIM(I.PRODUTO) <> '' AND TRIM(I.PRODUTO) <> '0'"
            " ORDER BY LENGTH(TRIM(I.PRODUTO)), TRIM(I.PRODUTO), M.DATA, M.LANC, I.ITEM"),
        {company, branch, supplier, first, last.addDays(1)});

    // Read the items whole first: on PostgreSQL a forward-only result streams, and any other
    // statement on the connection (even preparing one) would cut it short.
    struct Item {
        QString code;
        QVariantList values;
    };
    std::vector<Item> items;
    while (q.next()) {
        QVariantList v;
        for (int i = 1; i < 8; ++i)
            v.append(q.value(i));
        items.push_back({q.value(0).toString(), v});
    }
    q.finish();

    // The item keeps the product code as text: each distinct code is read once from the
    // product register by its key, rather than joining on a converted column that no index
    // serves.
    struct Product {
        QVariant description, unit;
        double grossWeight = 0;
    };
    QHash<QString, Product> products;
    QSqlQuery product = db.prepare(QStringLiteral(
        "SELECT DESCRICAO, UNID, PESO_BRUTO FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"));
    const auto productOf = [&](const QString &code) -> const Product & {
        auto found = products.constFind(code);
        if (found != products.constEnd())
            return *found;
        Product p;
        bool numeric = false;
        const qlonglong key = code.toLongLong(&numeric);
        if (numeric && key > 0) {
            db.execPrepared(product, {company, key});
            if (product.next()) {
                p.description = product.value(0).isNull() ? QVariant()
                                                          : QVariant(product.value(0).toString());
                p.unit = product.value(1).isNull()
                             ? QVariant()
                             : QVariant(product.value(1).toString().trimmed());
                p.grossWeight = product.value(2).toDouble();
            }
            product.finish();
        }
        return *products.insert(code, p);
    };

    db::RowSet rows;
    rows.columns = {
        QStringLiteral("DESCRICAO"), QStringLiteral("COD_PROD"),  QStringLiteral("UNID"),
        QStringLiteral("DATA"),      QStringLiteral("LANC"),      QStringLiteral("TIPO"),
        QStringLiteral("DOC"),       QStringLiteral("QTD"),       QStringLiteral("VRUNIT"),
        QStringLiteral("VR_TOTAL"),  QStringLiteral("PESO_BRUTO")};
    for (const Item &item : items) {
        const Product &p = productOf(item.code);
        const QVariantList &v = item.values;
        const double quantity = decimal(v[4], 3);
        rows.rows.append({p.description, item.code, p.unit, db::toDateTime(v[0]), v[1].toInt(),
                          v[2].toString(), v[3].isNull() ? QVariant() : QVariant(v[3].toInt()),
                          quantity, decimal(v[5], 5), decimal(v[6], 3),
                          decimal(quantity * p.grossWeight, 6)});
    }
    return rows;
}

QDate receiptsPeriodDate(const QVariant &value, const QString &parameter)
{
    QDate date;
    switch (value.typeId()) {
    case QMetaType::QDate:
        date = value.toDate();
        break;
    case QMetaType::QDateTime:
        date = value.toDateTime().date();
        break;
    default:
        date = QDate::fromString(value.toString().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
        break;
    }
    if (!date.isValid())
        throw Error(
            QStringLiteral("Data inválida em @%1: \"%2\".").arg(parameter, value.toString()));
    return date;
}

} // namespace tarvo::stock
