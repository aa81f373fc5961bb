#include "logistics/etiqueta_gondola.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace tarvo::logistics {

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

// A whole number from `low` to `high`; anything else is refused naming the parameter (its
// name without the "@").
int opcao(int value, const QString &parameter, int low, int high)
{
    if (value < low || value > high)
        throw Error(QStringLiteral("Valor inválido em @%1: \"%2\".").arg(parameter).arg(value));
    return value;
}

// " AND <column> IN (?, ?)" for a non-empty list, the codes appended to `params`; empty for
// none. `column` is a fixed name of the caller's statement.
QString filtroCodigos(const QString &column, const QList<int> &codes, QVariantList &params)
{
    if (codes.isEmpty())
        return QString();
    QStringList marks;
    for (int code : codes) {
        marks << QStringLiteral("?");
        params << code;
    }
    return QStringLiteral(" AND %1 IN (%2)").arg(column, marks.join(QStringLiteral(", ")));
}

void addIn(QString &sql, QVariantList &params, const QString &column,
           const db::ListParameter &list)
{
    if (list.isEmpty())
        return;
    sql += QStringLiteral(" AND ") + column + QStringLiteral(" IN ") + list.sql;
    params += list.values;
}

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
QList<int> filteredLabelProducts(db::Database &db, const PRC_ERP_CONS_ETIQUETA_GONDOLA_Args &args)
{
    static const char *const columns[] = {"P.COD_PROD", "P.CLASSE", "P.LOCALIZA", "P.FABRICANTE"};
    // The order kinds' columns: code, description, class, location, maker.
    static const char *const orders[] = {"P.COD_PROD", "P.DESCRICAO", "P.CLASSE", "P.LOCALIZA",
                                         "P.FABRICANTE"};
    const int by = opcao(args.PFILTRO_POR, QStringLiteral("PFILTRO_POR"), 0, 3);
    const int order = opcao(args.PFILTRO_ORDEM, QStringLiteral("PFILTRO_ORDEM"), 0, 4);
    const QList<int> codes =
        db::parseListParameter(args.PFILTRO_CODIGOS, db::ListKind::Integers).codes();
    QVariantList params{args.PCOD_EMP};
    QString sql = QStringLiteral("SELECT P.COD_PROD, ") + QLatin1String(orders[order]) +
                  QStringLiteral(" FROM CE_PRODUTOS P JOIN CE_CLASSES C ON C.COD_EMP = "
                                 "P.COD_EMP AND C.COD_CLASSES = P.CLASSE WHERE P.COD_EMP = ? "
                                 "AND P.INC_ICM = 'S' AND C.IMP_ETIQ = 'S'");
    sql += filtroCodigos(QLatin1String(columns[by]), codes, params);
    sql += QStringLiteral(" ORDER BY P.COD_PROD");
    std::vector<std::pair<int, QVariant>> found;
    QSqlQuery q = db.exec(sql, params);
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

// The products of the labels of the price-change history (PTIPO 2), in code order.
QList<int> changedProducts(db::Database &db, const PRC_ERP_CONS_ETIQUETA_GONDOLA_Args &a,
                           const QString &lista)
{
    const auto [from, to] = PeriodoHistoricoPrecos(a.PDT_INI, a.PDT_FIM);
    QVariantList params{a.PCOD_EMP, from, to};
    QString sql = QStringLiteral(
        "SELECT DISTINCT H.COD_PROD FROM VD_LISTAPRECO_ITEM_HIST_ALTPRC H JOIN CE_PRODUTOS P ON "
        "P.COD_EMP = H.COD_EMP AND P.COD_PROD = H.COD_PROD WHERE H.COD_EMP = ? AND H.DATA_HORA "
        ">= ? AND H.DATA_HORA < ?");
    FiltraProdutosHistorico(sql, params, {a.PFABRIC, a.PCLASSE, a.PSET_ESTOQ, a.PSET_BLNC});
    if (!lista.isEmpty()) {
        sql += QStringLiteral(" AND H.COD_LSTPRC = ?");
        params.append(lista);
    }
    sql += QStringLiteral(" ORDER BY H.COD_PROD");
    QList<int> out;
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        out.append(q.value(0).toInt());
    return out;
}

} // namespace

db::RowSet PRC_ERP_CONS_ETIQUETA_GONDOLA(db::Database &db,
                                         const PRC_ERP_CONS_ETIQUETA_GONDOLA_Args &args)
{
    const int tipo = args.PTIPO;
    if (tipo < 0 || tipo > 3)
        throw Error(QStringLiteral("PRC_ERP_CONS_ETIQUETA_GONDOLA: a consulta do tipo %1 ainda "
                                   "não está disponível (@PTIPO).")
                        .arg(tipo));
    if (!args.PFILTRO.trimmed().isEmpty() || !args.PORDEM.trimmed().isEmpty())
        throw Error(QStringLiteral("PRC_ERP_CONS_ETIQUETA_GONDOLA: filtros e ordenações em texto "
                                   "SQL não são aceitos (@PFILTRO, @PORDEM)."));
    const int company = args.PCOD_EMP;
    const int only = args.PCOD_PROD;
    const QString list = args.PCOD_LSTPRC.trimmed();

    QString listDescription;
    if (!list.isEmpty())
        listDescription = text(db.scalar(QStringLiteral("SELECT DESCRICAO FROM VD_LISTAPRECO "
                                                        "WHERE COD_EMP = ? AND COD_LSTPRC = ?"),
                                         {company, list}));

    db::RowSet rows;
    rows.columns = kGondolaColumns;
    QList<int> products;
    if (tipo == 0)
        products = filteredLabelProducts(db, args);
    else if (tipo == 2)
        products = changedProducts(db, args, list);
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
    return rows;
}

db::ListParameter ListaHistoricoPrecos(const QString &name, const QString &texto,
                                       db::ListKind kind)
{
    const QString raw = texto.trimmed();
    db::ListParameter list;
    try {
        list = db::parseListParameter(raw, kind);
    } catch (const Error &e) {
        throw Error(QStringLiteral("@") + name + QStringLiteral(": ") + e.message());
    }
    if (kind == db::ListKind::Integers && list.holdsAll())
        return {};
    if (kind == db::ListKind::Texts) {
        db::ListParameter out;
        QStringList marks;
        for (const QVariant &v : std::as_const(list.values)) {
            const QString item = v.toString().trimmed();
            if (item.isEmpty())
                continue;
            if (item.size() > 10)
                throw Error(QStringLiteral("@") + name +
                            QStringLiteral(": lista de preços inválida: ") + item);
            out.values.append(item);
            marks.append(QStringLiteral("?"));
        }
        out.sql = QStringLiteral("(") + marks.join(u',') + QStringLiteral(")");
        return out;
    }
    return list;
}

std::pair<QDateTime, QDateTime> PeriodoHistoricoPrecos(const QDateTime &ini, const QDateTime &fim)
{
    if (!ini.isValid() || !fim.isValid())
        throw Error(QStringLiteral("Período inválido (@PDT_INI, @PDT_FIM)."));
    return {QDateTime(ini.date(), QTime(0, 0)), QDateTime(fim.date().addDays(1), QTime(0, 0))};
}

void FiltraProdutosHistorico(QString &sql, QVariantList &params,
                             const FiltroProdutosHistorico &f)
{
    addIn(sql, params, QStringLiteral("P.FABRICANTE"),
          ListaHistoricoPrecos(QStringLiteral("PFABRIC"), f.PFABRIC, db::ListKind::Integers));
    addIn(sql, params, QStringLiteral("P.CLASSE"),
          ListaHistoricoPrecos(QStringLiteral("PCLASSE"), f.PCLASSE, db::ListKind::Integers));
    addIn(sql, params, QStringLiteral("P.COD_SET"),
          ListaHistoricoPrecos(QStringLiteral("PSET_ESTOQ"), f.PSET_ESTOQ,
                               db::ListKind::Integers));
    addIn(sql, params, QStringLiteral("P.LOCALIZA"),
          ListaHistoricoPrecos(QStringLiteral("PSET_BLNC"), f.PSET_BLNC, db::ListKind::Integers));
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

} // namespace tarvo::logistics
