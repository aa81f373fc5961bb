#include "pricing/pricing_routines.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/like_pattern.h"
#include "framework/db/list_parameter.h"
#include "framework/db/server_clock.h"
#include "framework/db/server_functions.h"
#include "pricing/copia_lista.h"
#include "pricing/lista_preco_impressao.h"
#include "pricing/listas_impressas.h"
#include "pricing/negociacao_precos.h"
#include "pricing/negociacao_rede.h"
#include "pricing/precificacao.h"
#include "pricing/routine_values.h"
#include "stock/routine_params.h"

#include <QDate>
#include <QMap>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::pricing {

namespace {

// --- Product lookup panels.

// Document tables keep the product code as text.
QString productText(int product)
{
    return QString::number(product);
}

} // namespace

db::RowSet SP_ERP_CONSULTIMASCOMPRAS(db::Database &db, int PCOD_EMP, int PCOD_PROD,
                                     int PQTDULTCOMPRAS)
{
    const int count = std::max(1, PQTDULTCOMPRAS);
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT M.COD_DIV AS FILIAL, F.RAZAO_SOCIAL, F.FANTASIA, M.DATA, "
                       "I.PRODUTO, I.QTD, I.VRUNIT AS VALOR_UNIT, I.ICMS, I.RED_BASE_ICMS, "
                       "I.ST_PERC_MVA, I.ST_ALIQ_ICMS_INTERNA FROM CE_MOVIM_ITEM I "
                       "JOIN CE_MOVIM M ON M.COD_EMP = I.COD_EMP AND M.LANC = I.LANC "
                       "LEFT JOIN TFORNECEDOR F ON F.COD_EMP = M.COD_EMP AND F.COD_FORN = "
                       "M.COD_FORN WHERE I.COD_EMP = ? AND TRIM(I.PRODUTO) = ? AND "
                       "COALESCE(M.FLAG, 'F') <> 'C' ORDER BY M.DATA DESC, M.LANC DESC, I.ITEM "
                       "LIMIT ?"),
        {PCOD_EMP, productText(PCOD_PROD), count});
    return db::RowSet::fromQuery(q);
}

namespace {

// A date column as either engine returns it (SQLite: ISO text).
QDate dateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

struct Sale {
    QDate date;
    int branch = 0;
    double quantity = 0;
};

// The product's sales between two days (both included) of the listed movement types.
QList<Sale> salesBetween(db::Database &db, int company, int productCode,
                         const QString &movementTypes, const QDate &from, const QDate &to,
                         double &weight)
{
    const QString product = productText(productCode);
    weight = db.scalar(QStringLiteral("SELECT PESO_LIQ FROM CE_PRODUTOS WHERE COD_EMP = ? AND "
                                      "COD_PROD = ?"),
                       {company, product.toInt()})
                 .toDouble();
    const QList<int> types = db::parseListParameter(movementTypes, db::ListKind::Integers).codes();
    QList<Sale> sales;
    if (types.isEmpty())
        return sales;
    QVariantList params{company, product, QDateTime(from, QTime(0, 0)),
                        QDateTime(to.addDays(1), QTime(0, 0))};
    QString sql = QStringLiteral("SELECT P.DATA, P.COD_DIV, I.QTD FROM PV_PED_ITEM I JOIN "
                                 "PV_PEDIDO P ON P.COD_EMP = I.COD_EMP AND P.COD_PED = I.COD_PED "
                                 "WHERE I.COD_EMP = ? AND I.COD_PROD = ? AND P.DATA >= ? "
                                 "AND P.DATA < ? AND COALESCE(P.SITUACAO, 'A') <> 'C' AND "
                                 "COALESCE(I.CANCELADO, 'N') <> 'S'");
    sql += stock::FiltroCodigos(QStringLiteral("P.TIPO_MOVTO"), types, params);
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        sales.append({dateOf(q.value(0)), q.value(1).toInt(), q.value(2).toDouble()});
    return sales;
}

double quantity3(double value)
{
    return ArredondaValor(value, 3);
}

QDate monthStart(int PMES, int PANO)
{
    const int month = OpcaoRotina("PMES", PMES, 1, 12);
    const int year = OpcaoRotina("PANO", PANO, 1900, 9999);
    return QDate(year, month, 1);
}

} // namespace

db::RowSet SP_ERP_CONSVOLUMEVENDASPRODUTOPORMES(db::Database &db, int PCOD_EMP, int PCOD_PROD,
                                                int PQTDULTSEMANAS, const QString &PTIPO_MOVTO)
{
    const int months = std::max(1, PQTDULTSEMANAS);
    const QDate today = db::DataServidor(db).date();
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-(months - 1));
    double weight = 0;
    QMap<int, double> byMonth; // year * 100 + month
    for (const Sale &s : salesBetween(db, PCOD_EMP, PCOD_PROD, PTIPO_MOVTO, first, today, weight))
        byMonth[s.date.year() * 100 + s.date.month()] += s.quantity;
    db::RowSet rows;
    rows.columns = {QStringLiteral("EXPAND"), QStringLiteral("ANO"), QStringLiteral("MES"),
                    QStringLiteral("QTD"), QStringLiteral("PESO")};
    for (auto it = byMonth.constEnd(); it != byMonth.constBegin();) {
        --it;
        rows.rows.append({QString(), it.key() / 100, it.key() % 100, quantity3(it.value()),
                          quantity3(it.value() * weight)});
    }
    return rows;
}

db::RowSet
SP_ERP_CONSVOLUMEVENDASPRODUTOPORSEMANA(db::Database &db,
                                        const SP_ERP_CONSVOLUMEVENDASPRODUTOPORSEMANA_Args &args)
{
    const QDate first = monthStart(args.PMES, args.PANO);
    const QDate last = first.addMonths(1).addDays(-1);
    double weight = 0;
    struct Week {
        double quantity = 0;
        QDate from, to;
    };
    QMap<int, Week> weeks;
    for (const Sale &s :
         salesBetween(db, args.PCOD_EMP, args.PCOD_PROD, args.PTIPO_MOVTO, first, last, weight)) {
        Week &w = weeks[s.date.weekNumber()];
        w.quantity += s.quantity;
        // The week's days inside the month.
        const QDate monday = s.date.addDays(1 - s.date.dayOfWeek());
        w.from = std::max(monday, first);
        w.to = std::min(monday.addDays(6), last);
    }
    db::RowSet rows;
    rows.columns = {QStringLiteral("EXPAND"),     QStringLiteral("COLUMN1"),
                    QStringLiteral("COLUMN2"),    QStringLiteral("PESO"),
                    QStringLiteral("MENOR_DATA"), QStringLiteral("MAIOR_DATA")};
    // Early January days may belong to the last week of the year before: keep calendar order.
    QList<std::pair<int, Week>> ordered;
    for (auto it = weeks.constBegin(); it != weeks.constEnd(); ++it)
        ordered.append({it.key(), it.value()});
    std::sort(ordered.begin(), ordered.end(),
              [](const auto &a, const auto &b) { return a.second.from < b.second.from; });
    for (const auto &[number, w] : ordered)
        rows.rows.append({QString(), number, quantity3(w.quantity), quantity3(w.quantity * weight),
                          w.from, w.to});
    return rows;
}

namespace {

void addBranchRows(db::RowSet &rows, const QList<Sale> &sales, double weight,
                   const QVariantList &extra)
{
    QMap<int, double> byBranch;
    for (const Sale &s : sales)
        byBranch[s.branch] += s.quantity;
    for (auto it = byBranch.constBegin(); it != byBranch.constEnd(); ++it) {
        QVariantList row{it.key(), quantity3(it.value()), quantity3(it.value() * weight)};
        row << extra;
        rows.rows.append(row);
    }
}

} // namespace

db::RowSet SP_ERP_CONSVOLUMEVENDASPRODUTOPORMES_FILIAL(
    db::Database &db, const SP_ERP_CONSVOLUMEVENDASPRODUTOPORMES_FILIAL_Args &args)
{
    const QDate first = monthStart(args.PMES, args.PANO);
    double weight = 0;
    const QList<Sale> sales = salesBetween(db, args.PCOD_EMP, args.PCOD_PROD, args.PTIPO_MOVTO,
                                           first, first.addMonths(1).addDays(-1), weight);
    db::RowSet rows;
    rows.columns = {QStringLiteral("COD_DIV"), QStringLiteral("COLUMN3"), QStringLiteral("PESO"),
                    QStringLiteral("MES"), QStringLiteral("ANO")};
    addBranchRows(rows, sales, weight, {first.month(), first.year()});
    return rows;
}

db::RowSet SP_ERP_CONSVOLUMEVENDASPRODUTOPORSEMANA_FILIAL(
    db::Database &db, const SP_ERP_CONSVOLUMEVENDASPRODUTOPORSEMANA_FILIAL_Args &args)
{
    const int week = OpcaoRotina("PSEMANA", args.PSEMANA, 1, 53);
    const int year = OpcaoRotina("PANO", args.PANO, 1900, 9999);
    // Monday of ISO week 1 is the Monday of the week that holds 4 January.
    const QDate jan4(year, 1, 4);
    const QDate monday = jan4.addDays(1 - jan4.dayOfWeek()).addDays(7 * (week - 1));
    double weight = 0;
    const QList<Sale> sales = salesBetween(db, args.PCOD_EMP, args.PCOD_PROD, args.PTIPO_MOVTO,
                                           monday, monday.addDays(6), weight);
    db::RowSet rows;
    rows.columns = {QStringLiteral("COD_DIV"), QStringLiteral("COLUMN1"), QStringLiteral("PESO")};
    addBranchRows(rows, sales, weight, {});
    return rows;
}

namespace {

db::RowSet mixItems(db::Database &db, const QString &sql, int company, int key)
{
    QSqlQuery q = db.exec(sql, {company, key});
    return db::RowSet::fromQuery(q);
}

} // namespace

db::RowSet PRC_ERP_MIXIDEAL_ATIVIDADE(db::Database &db, int PCOD_EMP, int PCOD_ATIV)
{
    return mixItems(
        db,
        QStringLiteral("SELECT DISTINCT I.COD_PROD FROM VD_MIXIDEAL_ATIVIDADE M JOIN "
                       "VD_MIXIDEAL_ATIVIDADE_ITENS I ON I.COD_EMP = M.COD_EMP AND "
                       "I.COD_MIX_ATIVIDADE = M.COD_MIX_ATIVIDADE WHERE M.COD_EMP = ? AND "
                       "M.COD_ATIV = ? AND M.MIX_ATIVO = 0 ORDER BY I.COD_PROD"),
        PCOD_EMP, PCOD_ATIV);
}

db::RowSet PRC_ERP_MIXIDEAL_CLIENTE(db::Database &db, int PCOD_EMP, int PCOD_CLI)
{
    return mixItems(db,
                    QStringLiteral("SELECT DISTINCT I.COD_PROD FROM VD_MIXIDEAL_CLIENTE M JOIN "
                                   "VD_MIXIDEAL_CLIENTE_ITENS I ON I.COD_EMP = M.COD_EMP AND "
                                   "I.COD_MIX_CLIENTE = M.COD_MIX_CLIENTE WHERE M.COD_EMP = ? AND "
                                   "M.COD_CLI = ? AND M.MIX_ATIVO = 0 ORDER BY I.COD_PROD"),
                    PCOD_EMP, PCOD_CLI);
}

db::RowSet PRC_ERP_MIXIDEAL_LIVRE(db::Database &db, int PCOD_EMP, int PCOD_MIX)
{
    return mixItems(db,
                    QStringLiteral("SELECT COD_PROD FROM VD_MIXIDEAL_LIVREPROMOCIONAL_ITENS WHERE "
                                   "COD_EMP = ? AND COD_MIX_LIVRE = ? ORDER BY COD_PROD"),
                    PCOD_EMP, PCOD_MIX);
}

db::RowSet PRC_ERP_MIXIDEAL_TREEVIEW_TABPROD(db::Database &db, int PCOD_EMP, int PCOD_PROD,
                                             const QString &PDESCRICAO, const QString &COD_BARRAS)
{
    const int company = PCOD_EMP;
    const int product = PCOD_PROD;
    const QString description = PDESCRICAO.trimmed();
    const QString barCode = COD_BARRAS.trimmed();
    const QDate today = db::DataServidor(db).date();

    // The product filter, the same in each of the three selections.
    QString filter;
    QVariantList filterValues;
    if (product > 0) {
        filter = QStringLiteral(" AND P.COD_PROD = ?");
        filterValues << product;
    } else if (!description.isEmpty()) {
        filter = QStringLiteral(" AND ") +
                 db.dialect().foldExpression(QStringLiteral("P.DESCRICAO")) +
                 db::likeOperator(db.dialect().foldExpression(QStringLiteral("?")));
        filterValues << db::likeContains(description);
    } else if (!barCode.isEmpty()) {
        filter = QStringLiteral(" AND (P.PROCODBAR = ? OR EXISTS (SELECT 1 FROM "
                                "CE_PRODUTOS_COD_BARRAS B WHERE B.COD_EMP = P.COD_EMP AND "
                                "B.COD_PROD = P.COD_PROD AND B.COD_BARRAS = ?))");
        filterValues << barCode << barCode;
    }
    const QString product_join =
        QStringLiteral(" JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = I.COD_PROD");
    QString sql =
        QStringLiteral("SELECT 1 AS TIPO, 'Mix por atividade' AS TIPO_DESC, M.COD_ATIV AS "
                       "COD_MESTRE, A.DESCRICAO AS DESCRICAO_MESTRE, M.COD_MIX_ATIVIDADE AS "
                       "COD_MIX, P.COD_PROD, P.DESCRICAO AS DESC_PROD FROM "
                       "VD_MIXIDEAL_ATIVIDADE M JOIN VD_MIXIDEAL_ATIVIDADE_ITENS I ON I.COD_EMP = "
                       "M.COD_EMP AND I.COD_MIX_ATIVIDADE = M.COD_MIX_ATIVIDADE") +
        product_join +
        QStringLiteral(" LEFT JOIN TATIVIDADES A ON A.COD_EMP = M.COD_EMP AND A.COD_ATIV = "
                       "M.COD_ATIV WHERE M.COD_EMP = ? AND M.MIX_ATIVO = 0") +
        filter +
        QStringLiteral(" UNION ALL SELECT 2, 'Mix por cliente', M.COD_CLI, C.RAZAO_SOCIAL, "
                       "M.COD_MIX_CLIENTE, P.COD_PROD, P.DESCRICAO FROM VD_MIXIDEAL_CLIENTE M "
                       "JOIN VD_MIXIDEAL_CLIENTE_ITENS I ON I.COD_EMP = M.COD_EMP AND "
                       "I.COD_MIX_CLIENTE = M.COD_MIX_CLIENTE") +
        product_join +
        QStringLiteral(" LEFT JOIN TCLIENTES C ON C.COD_EMP = M.COD_EMP AND C.COD_CLI = "
                       "M.COD_CLI WHERE M.COD_EMP = ? AND M.MIX_ATIVO = 0") +
        filter +
        QStringLiteral(" UNION ALL SELECT 3, 'Mix livre/promocional', M.COD_MIX_LIVRE, "
                       "M.DESCRICAO_MIX_LIVRE, M.COD_MIX_LIVRE, P.COD_PROD, P.DESCRICAO FROM "
                       "VD_MIXIDEAL_LIVREPROMOCIONAL M JOIN VD_MIXIDEAL_LIVREPROMOCIONAL_ITENS I "
                       "ON I.COD_EMP = M.COD_EMP AND I.COD_MIX_LIVRE = M.COD_MIX_LIVRE") +
        product_join +
        QStringLiteral(" WHERE M.COD_EMP = ? AND M.DATA_INI_VIGENCIA <= ? AND "
                       "M.DATA_FIM_VIGENCIA >= ?") +
        filter + QStringLiteral(" ORDER BY 1, 3, 7");
    QVariantList params;
    params << company << filterValues << company << filterValues << company << today << today
           << filterValues;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::pricing
