// The server routines behind the pricing prints (see pricing_prints.h).

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/routines.h"
#include "pricing/hist_alt_prc.h"
#include "pricing/pricing_prints.h"
#include "stock/routine_params.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace tarvo::pricing {

namespace {

using T = QMetaType::Type;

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

// --- PRC_ERP_CONS_ETIQUETA_GONDOLA

const QStringList kGondolaColumns{
    QStringLiteral("COD_PROD"),
    QStringLiteral("COD_PROD_EXIBE"),
    QStringLiteral("DESC_PROD"),
    QStringLiteral("ABREV_PROD"),
    QStringLiteral("UNID"),
    QStringLiteral("COD_BARRAS"),
    QStringLiteral("COD_CLASSES"),
    QStringLiteral("CLASSE_DESC"),
    QStringLiteral("COD_MARCAS"),
    QStringLiteral("MARCA_DESC"),
    QStringLiteral("COD_FABRIC"),
    QStringLiteral("FABRICANTE_DESC"),
    QStringLiteral("COD_EMB"),
    QStringLiteral("EMBALAGEM_DESC"),
    QStringLiteral("VR_VENDA"),
    QStringLiteral("DESC_LSTPRC"),
    QStringLiteral("COD_LSTPRC"),
    QStringLiteral("QTD_MIN_PROMO_QTD"),
    QStringLiteral("QTD_MAX_PROMO_QTD"),
    QStringLiteral("PERC_DESCONTO_PROMO_QTD"),
    QStringLiteral("VLR_VENDA_PROMO_QTD"),
    QStringLiteral("PERC_REAJUSTE_PROMO_QTD"),
    QStringLiteral("PESO_LIQ"),
};

// The company's products that print labels (active, of a class with IMP_ETIQ 'S') picked by
// the label window's filter: the kind's column among the bound codes (none: every product),
// in the order kind's column, then by code. Sorted here: an ORDER BY on a description index
// would walk the company's whole product table for a handful of chosen codes.
QList<int> filteredLabelProducts(db::RoutineContext &call, int company)
{
    static const char *const columns[] = {"P.COD_PROD", "P.CLASSE", "P.LOCALIZA", "P.FABRICANTE"};
    // The order kinds' columns: code, description, class, location, maker.
    static const char *const orders[] = {"P.COD_PROD", "P.DESCRICAO", "P.CLASSE", "P.LOCALIZA",
                                         "P.FABRICANTE"};
    const int by = stock::OpcaoParametro(call, QStringLiteral("@PFILTRO_POR"), 0, 3);
    const int order = stock::OpcaoParametro(call, QStringLiteral("@PFILTRO_ORDEM"), 0, 4);
    const QList<int> codes =
        db::parseListParameter(call.param(QStringLiteral("@PFILTRO_CODIGOS")).toString(),
                               db::ListKind::Integers)
            .codes();
    QVariantList params{company};
    QString sql = QStringLiteral("SELECT P.COD_PROD, ") + QLatin1String(orders[order]) +
                  QStringLiteral(" FROM CE_PRODUTOS P JOIN CE_CLASSES C ON C.COD_EMP = "
                                 "P.COD_EMP AND C.COD_CLASSES = P.CLASSE WHERE P.COD_EMP = ? "
                                 "AND P.INC_ICM = 'S' AND C.IMP_ETIQ = 'S'");
    sql += stock::FiltroCodigos(QLatin1String(columns[by]), codes, params);
    sql += QStringLiteral(" ORDER BY P.COD_PROD");
    std::vector<std::pair<int, QVariant>> found;
    QSqlQuery q = call.db().exec(sql, params);
    while (q.next())
        found.emplace_back(q.value(0).toInt(), order == 1 ? QVariant(text(q.value(1)))
                                                          : q.value(1));
    // A product without the order's value comes first; within a value, by code.
    std::stable_sort(found.begin(), found.end(), [order](const auto &a, const auto &b) {
        if (a.second.isNull() || b.second.isNull())
            return a.second.isNull() && !b.second.isNull();
        if (order == 1)
            return a.second.toString() < b.second.toString();
        return a.second.toLongLong() < b.second.toLongLong();
    });
    QList<int> out;
    for (const auto &f : found)
        out.append(f.first);
    return out;
}

void shelfLabelData(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const int tipo = call.param(QStringLiteral("@PTIPO")).toInt();
    if (tipo < 0 || tipo > 3)
        throw Error(QStringLiteral("PRC_ERP_CONS_ETIQUETA_GONDOLA: a consulta do tipo %1 ainda "
                                   "não está disponível (@PTIPO).")
                        .arg(tipo));
    if (!text(call.param(QStringLiteral("@PFILTRO"))).isEmpty() ||
        !text(call.param(QStringLiteral("@PORDEM"))).isEmpty())
        throw Error(QStringLiteral("PRC_ERP_CONS_ETIQUETA_GONDOLA: filtros e ordenações em texto "
                                   "SQL não são aceitos (@PFILTRO, @PORDEM)."));
    const int company = stock::CodigoParametro(call, QStringLiteral("@PCOD_EMP"));
    const int only = call.param(QStringLiteral("@PCOD_PROD")).toInt();
    const QString list = text(call.param(QStringLiteral("@PCOD_LSTPRC")));

    QString listDescription;
    if (!list.isEmpty())
        listDescription = text(db.scalar(QStringLiteral("SELECT DESCRICAO FROM VD_LISTAPRECO "
                                                        "WHERE COD_EMP = ? AND COD_LSTPRC = ?"),
                                         {company, list}));

    db::RowSet rows;
    rows.columns = kGondolaColumns;
    QList<int> products;
    if (tipo == 0)
        products = filteredLabelProducts(call, company);
    else if (tipo == 2)
        products = ProdutosAlteradosEtiqueta(call, company, list);
    else
        products = distinct(ProdutosItensPrecificados(db, company, tipo == 3));
    for (int product : products) {
        if (only > 0 && product != only)
            continue;
        QSqlQuery q = db.exec(
            QStringLiteral(
                "SELECT P.COD_PROD, P.COD_PROD_STRING, P.DESCRICAO, P.ABREV, P.UNID, P.PROCODBAR, "
                "P.CLASSE, C.DESCRICAO, P.MARCA, M.DESCRICAO, P.FABRICANTE, F.DESCRICAO, "
                "P.COD_EMB, E.DESCRICAO, P.VR_VENDA, P.PESO_LIQ FROM CE_PRODUTOS P "
                "JOIN CE_CLASSES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLASSES = P.CLASSE "
                "LEFT JOIN CE_MARCAS M ON M.COD_EMP = P.COD_EMP AND M.COD_MARCAS = P.MARCA "
                "LEFT JOIN CE_FABRICANTE F ON F.COD_EMP = P.COD_EMP AND F.COD_FABRIC = "
                "P.FABRICANTE LEFT JOIN CE_EMBALAGEM E ON E.COD_EMP = P.COD_EMP AND E.COD_EMB = "
                "P.COD_EMB WHERE P.COD_EMP = ? AND P.COD_PROD = ? AND P.INC_ICM = 'S' AND "
                "C.IMP_ETIQ = 'S'"),
            {company, product});
        if (!q.next())
            continue;
        const QString displayCode = text(q.value(1));
        double price = ArredondaValor(q.value(14).toDouble(), 2);
        QVariantList row{q.value(0),
                         displayCode.isEmpty() ? QString::number(product) : displayCode,
                         text(q.value(2)),
                         text(q.value(3)),
                         text(q.value(4)),
                         text(q.value(5)),
                         q.value(6),
                         text(q.value(7)),
                         q.value(8),
                         text(q.value(9)),
                         q.value(10),
                         text(q.value(11)),
                         q.value(12),
                         text(q.value(13)),
                         QVariant(),
                         listDescription,
                         list,
                         QVariant(),
                         QVariant(),
                         QVariant(),
                         QVariant(),
                         QVariant(),
                         decimal(q.value(15), 3)};
        q.finish();
        if (!list.isEmpty()) {
            const double listPrice =
                db.scalar(QStringLiteral("SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_EMP "
                                         "= ? AND COD_LSTPRC = ? AND COD_PROD = ?"),
                          {company, list, product})
                    .toDouble();
            if (ArredondaValor(listPrice, 2) > 0)
                price = ArredondaValor(listPrice, 2);
            QSqlQuery range = db.exec(
                QStringLiteral("SELECT QTD_MIN, QTD_MAX, PERC_DESCONTO, VLR_VENDA, PERC_REAJUSTE "
                               "FROM VD_LISTAPRECO_ITEMQTD WHERE COD_EMP = ? AND COD_LSTPRC = ? "
                               "AND COD_PROD = ? ORDER BY QTD_MIN, SEQ"),
                {company, list, product});
            if (range.next()) {
                row[17] = decimal(range.value(0), 3);
                row[18] = decimal(range.value(1), 3);
                row[19] = decimal(range.value(2), 2);
                row[20] = decimal(range.value(3), 2);
                row[21] = decimal(range.value(4), 2);
            }
        }
        row[14] = price;
        rows.rows.append(row);
    }
    // The label window's kind keeps the order its filter asked for.
    if (tipo != 0)
        std::stable_sort(rows.rows.begin(), rows.rows.end(),
                     [](const QVariantList &a, const QVariantList &b) {
                         const QString ca = a[7].toString(), cb = b[7].toString();
                         if (ca != cb)
                             return ca < cb;
                         return a[2].toString() < b[2].toString();
                     });
    call.addResultSet(rows);
    call.setReturnValue(0);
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

QList<int> ProdutosItensPrecificados(db::Database &db, int empresa, bool similares)
{
    QList<int> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT PRODUTO FROM CE_MOVIM_ITEM WHERE COD_EMP = ? AND "
                                         "FLAG = 'I' ORDER BY LANC, ITEM"),
                          {empresa});
    while (q.next()) {
        // The document tables keep the product code as text; anything else names no product.
        bool ok = false;
        const int code = q.value(0).toString().trimmed().toInt(&ok);
        if (ok)
            out.append(code);
    }
    if (!similares)
        return out;
    QSqlQuery s = db.exec(
        QStringLiteral("SELECT S.COD_PROD_SIMIL FROM CE_MOVIM_ITEM_SIMILARIDADE S JOIN "
                       "CE_MOVIM_ITEM I ON I.COD_EMP = S.COD_EMP AND I.LANC = S.COD_LANC AND "
                       "I.ITEM = S.ITEM_LANC WHERE S.COD_EMP = ? AND I.FLAG = 'I' ORDER BY "
                       "S.COD_LANC, S.ITEM_LANC, S.COD_PROD_SIMIL"),
        {empresa});
    while (s.next())
        out.append(s.value(0).toInt());
    return out;
}

void registerPricingPrintRoutines()
{
    db::registerRoutine({QStringLiteral("PRC_ERP_CONS_ETIQUETA_GONDOLA"),
                         {{QStringLiteral("@PCOD_EMP"), T::Int},
                          {QStringLiteral("@PCOD_PROD"), T::Int},
                          {QStringLiteral("@PCOD_LSTPRC"), T::QString},
                          {QStringLiteral("@PFILTRO"), T::QString},
                          {QStringLiteral("@PORDEM"), T::QString},
                          {QStringLiteral("@PTIPO"), T::Int},
                          // The label window's filter (@PTIPO 0): kind, bound codes, order.
                          {QStringLiteral("@PFILTRO_POR"), T::Int},
                          {QStringLiteral("@PFILTRO_CODIGOS"), T::QString},
                          {QStringLiteral("@PFILTRO_ORDEM"), T::Int},
                          // The price-change history's labels (@PTIPO 2): lists and period.
                          {QStringLiteral("@PFABRIC"), T::QString},
                          {QStringLiteral("@PCLASSE"), T::QString},
                          {QStringLiteral("@PSET_ESTOQ"), T::QString},
                          {QStringLiteral("@PSET_BLNC"), T::QString},
                          {QStringLiteral("@PDT_INI"), T::QDateTime},
                          {QStringLiteral("@PDT_FIM"), T::QDateTime}},
                         shelfLabelData});
}

} // namespace tarvo::pricing
