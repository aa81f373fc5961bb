// The price-change report routine behind the pricing prints (see pricing_prints.h).

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "pricing/pricing_prints.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace tarvo::pricing {

namespace {

// A number of a column declared with `decimals`; null stays null.
QVariant decimal(const QVariant &value, int decimals)
{
    if (value.isNull())
        return QVariant();
    return ArredondaValor(value.toDouble(), decimals);
}

QString text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

// Distinct codes, in the order first met.
QList<int> distinct(const QList<int> &codes)
{
    QList<int> out;
    for (int code : codes) {
        if (!out.contains(code))
            out.append(code);
    }
    return out;
}

// --- SP_ERP_CONS_VD_LISTAPRECO_ALTERACAOPRECOSII

const QStringList kChangeColumns{
    QStringLiteral("COD_PROD"),
    QStringLiteral("UNID"),
    QStringLiteral("DESC_PROD"),
    QStringLiteral("VR_COMPRA"),
    QStringLiteral("VDA_PADRAO"),
    QStringLiteral("LUCRO_PROD"),
    QStringLiteral("COD_CLASSES"),
    QStringLiteral("DESC_CL"),
    QStringLiteral("CODLSTPRC_LISTA_ITEM"),
    QStringLiteral("CODPROD_LISTA_ITEM"),
    QStringLiteral("VDA_LISTA_ITEM"),
    QStringLiteral("LUCRO_LISTA_ITEM"),
    QStringLiteral("DESC_LISTA_ITEM"),
    QStringLiteral("COM_LISTA_ITEM"),
    QStringLiteral("VLRMIN_LISTA_ITEM"),
    QStringLiteral("CODLSTPRC_LISTA_QTD"),
    QStringLiteral("CODPROD_LISTA_QTD"),
    QStringLiteral("QTD_MIN"),
    QStringLiteral("QTD_MAX"),
    QStringLiteral("DESC_LISTA_QTD"),
    QStringLiteral("VDA_LISTA_QTD"),
    QStringLiteral("LUCRO_LISTA_QTD"),
    QStringLiteral("VR_CMV"),
    QStringLiteral("VR_ST"),
    QStringLiteral("PROD_MESTRE"),
};

// A unit value as the pricing window's text columns write it: 12 wide, "." and 2 decimals.
QString unitText(double value)
{
    return QString::number(ArredondaValor(value, 2), 'f', 2).rightJustified(12);
}

struct UnitCosts {
    QString cmv = unitText(0);
    QString st = unitText(0);
    QVariant branch; // the entry's branch
};

// The unit costs of each product's newest priced item: an invoice's book value less its ICMS
// per unit, and its book value per unit; other entries 0.
QHash<int, UnitCosts> unitCosts(db::Database &db, int company)
{
    QHash<int, UnitCosts> out;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT I.PRODUTO, I.QTD, I.VR_LV_CONTABIL, I.VR_LV_ICMS, M.TIPO, M.COD_DIV,"
                       " I.VR_FRETE_CTE FROM "
                       "CE_MOVIM_ITEM I LEFT JOIN CE_MOVIM M ON M.COD_EMP = I.COD_EMP AND M.LANC "
                       "= I.LANC WHERE I.COD_EMP = ? AND I.FLAG = 'I' ORDER BY I.LANC, I.ITEM"),
        {company});
    while (q.next()) {
        bool ok = false;
        const int product = q.value(0).toString().trimmed().toInt(&ok);
        if (!ok)
            continue;
        const double quantity = q.value(1).toDouble();
        UnitCosts costs;
        costs.branch = q.value(5);
        if (text(q.value(4)) == QLatin1String("1") && quantity != 0) {
            const double book = q.value(2).toDouble();
            const double icms = q.value(3).toDouble();
            costs.cmv = unitText(book / quantity - icms / quantity);
            // The total cost per unit carries the item's share of the CT-e freight.
            costs.st = unitText((book + q.value(6).toDouble()) / quantity);
        }
        out.insert(product, costs);
    }
    return out;
}

} // namespace

db::RowSet SP_ERP_CONS_VD_LISTAPRECO_ALTERACAOPRECOSII(db::Database &db, int PCOD_EMP)
{
    const int company = PCOD_EMP;
    const QHash<int, UnitCosts> costs = unitCosts(db, company);
    // Costs per branch: cost, price and margin just set live in the branch row of the entry.
    const bool perBranch =
        text(db.scalar(QStringLiteral("SELECT HAB_CUSTOPORFILIAL FROM CE_PARAMETRO"))) ==
        QLatin1String("S");

    struct Product {
        QVariantList head; // COD_PROD .. DESC_CL
        QVariant cmv, st, master;
    };
    QList<Product> products;
    for (int code : distinct(ProdutosItensPrecificados(db, company))) {
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT P.COD_PROD, P.UNID, P.DESCRICAO, P.VR_COMPRA, P.VR_VENDA, "
                           "P.LUCRO, P.CLASSE, C.DESCRICAO FROM CE_PRODUTOS P LEFT JOIN "
                           "CE_CLASSES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLASSES = P.CLASSE "
                           "WHERE P.COD_EMP = ? AND P.COD_PROD = ?"),
            {company, code});
        if (!q.next())
            continue;
        Product p;
        p.head = {q.value(0),
                  text(q.value(1)),
                  text(q.value(2)),
                  decimal(q.value(3), 4),
                  decimal(q.value(4), 3),
                  decimal(q.value(5), 2),
                  q.value(6),
                  text(q.value(7))};
        q.finish();
        const UnitCosts unit = costs.value(code);
        if (perBranch && !unit.branch.isNull()) {
            QSqlQuery b = db.exec(QStringLiteral("SELECT VR_COMPRA, VR_VENDA, LUCRO FROM "
                                                 "CE_PRODUTOS_FILIAL WHERE COD_EMP = ? AND "
                                                 "COD_FIL = ? AND COD_PROD = ?"),
                                  {company, unit.branch, code});
            if (b.next()) {
                p.head[3] = decimal(b.value(0), 4);
                p.head[4] = decimal(b.value(1), 3);
                p.head[5] = decimal(b.value(2), 2);
            }
        }
        p.cmv = unit.cmv;
        p.st = unit.st;
        p.master = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CE_PRODUTOS WHERE COD_EMP = ? "
                                            "AND PROD_MESTRE = ? AND COD_PROD <> ?"),
                             {company, code, code})
                       .toInt();
        products.append(p);
    }
    std::stable_sort(products.begin(), products.end(), [](const Product &a, const Product &b) {
        const auto key = [](const Product &p) {
            return std::make_tuple(p.head[7].toString(), p.head[6].toInt(), p.head[2].toString(),
                                   p.head[0].toInt());
        };
        return key(a) < key(b);
    });

    db::RowSet rows;
    rows.columns = kChangeColumns;
    for (const Product &p : std::as_const(products)) {
        const int code = p.head[0].toInt();
        auto addRow = [&](const QVariantList &listItem, const QVariantList &range) {
            QVariantList row = p.head;
            row += listItem.isEmpty() ? QVariantList(7) : listItem;
            row += range.isEmpty() ? QVariantList(7) : range;
            row << p.cmv << p.st << p.master;
            rows.rows.append(row);
        };
        QList<QVariantList> items;
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT COD_LSTPRC, COD_PROD, VR_VENDA, PERC_LUCRO, DESCONTO_MAXIMO, "
                           "PER_COMISSAO, VLR_MIN FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = ? AND "
                           "COD_PROD = ? ORDER BY COD_LSTPRC"),
            {company, code});
        while (q.next())
            items.append({text(q.value(0)), q.value(1), decimal(q.value(2), 2),
                          decimal(q.value(3), 2), decimal(q.value(4), 2), decimal(q.value(5), 2),
                          decimal(q.value(6), 2)});
        q.finish();
        if (items.isEmpty())
            addRow({}, {});
        for (const QVariantList &item : std::as_const(items)) {
            QSqlQuery r = db.exec(
                QStringLiteral("SELECT COD_LSTPRC, COD_PROD, QTD_MIN, QTD_MAX, PERC_DESCONTO, "
                               "VLR_VENDA, PERC_REAJUSTE FROM VD_LISTAPRECO_ITEMQTD WHERE COD_EMP "
                               "= ? AND COD_LSTPRC = ? AND COD_PROD = ? ORDER BY QTD_MIN, SEQ"),
                {company, item[0], code});
            bool any = false;
            while (r.next()) {
                any = true;
                addRow(item, {text(r.value(0)), r.value(1), decimal(r.value(2), 3),
                              decimal(r.value(3), 3), decimal(r.value(4), 2),
                              decimal(r.value(5), 2), decimal(r.value(6), 2)});
            }
            if (!any)
                addRow(item, {});
        }
    }
    return rows;
}

} // namespace tarvo::pricing
