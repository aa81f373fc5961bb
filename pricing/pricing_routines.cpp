#include "pricing/pricing_routines.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/like_pattern.h"
#include "framework/db/list_parameter.h"
#include "framework/db/routines.h"
#include "framework/db/server_clock.h"
#include "framework/db/server_functions.h"
#include "pricing/copia_lista.h"
#include "pricing/lista_preco_impressao.h"
#include "pricing/listas_impressas.h"
#include "pricing/negociacao_precos.h"
#include "pricing/negociacao_rede.h"
#include "pricing/precificacao.h"
#include "pricing/hist_alt_prc.h"
#include "pricing/pricing_prints.h"
#include "stock/routine_params.h"

#include <QDate>
#include <QMap>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::pricing {

namespace {

using T = QMetaType::Type;

void updateBranchListItems(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const QVariant company = call.param(QStringLiteral("@PCOD_EMP"));
    const QVariant branch = call.param(QStringLiteral("@PCOD_FIL"));
    const QVariant product = call.param(QStringLiteral("@PCOD_PROD"));
    const double purchase = call.param(QStringLiteral("@PVR_COMPRA")).toDouble();
    const double sale = call.param(QStringLiteral("@PVR_VENDA")).toDouble();

    struct List {
        QString code;
        int base;
        double readjust;
    };
    QList<List> lists;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT COD_LSTPRC, TIPO_ALTERACAO, PERCREAJUSTEPADRAO"
                               " FROM VD_LISTAPRECO WHERE COD_EMP = ? AND COD_FIL_PDR = ?"),
                {company, branch});
    while (q.next())
        lists.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toDouble()});

    for (const List &list : lists) {
        const double cost = list.base == 1 ? purchase : sale;
        const double price = ArredondaValor(cost * (1 + list.readjust / 100), 2);
        db.exec(QStringLiteral("UPDATE VD_LISTAPRECO_ITEM SET VR_CUSTO_ATUAL = ?, VR_VENDA = ?"
                               " WHERE COD_EMP = ? AND COD_LSTPRC = ? AND COD_PROD = ?"),
                {cost, price, company, list.code, product});
    }
    call.setReturnValue(0);
}

// --- Product lookup panels.

int companyOf(db::RoutineContext &call)
{
    return stock::CodigoParametro(call, QStringLiteral("@PCOD_EMP"));
}

// Document tables keep the product code as text.
QString productText(db::RoutineContext &call)
{
    return QString::number(stock::CodigoParametro(call, QStringLiteral("@PCOD_PROD")));
}

void lastPurchases(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const int count = std::max(1, call.param(QStringLiteral("@PQTDULTCOMPRAS")).toInt());
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT M.COD_DIV AS FILIAL, F.RAZAO_SOCIAL, F.FANTASIA, M.DATA, "
                       "I.PRODUTO, I.QTD, I.VRUNIT AS VALOR_UNIT, I.ICMS, I.RED_BASE_ICMS, "
                       "I.ST_PERC_MVA, I.ST_ALIQ_ICMS_INTERNA FROM CE_MOVIM_ITEM I "
                       "JOIN CE_MOVIM M ON M.COD_EMP = I.COD_EMP AND M.LANC = I.LANC "
                       "LEFT JOIN TFORNECEDOR F ON F.COD_EMP = M.COD_EMP AND F.COD_FORN = "
                       "M.COD_FORN WHERE I.COD_EMP = ? AND TRIM(I.PRODUTO) = ? AND "
                       "COALESCE(M.FLAG, 'F') <> 'C' ORDER BY M.DATA DESC, M.LANC DESC, I.ITEM "
                       "LIMIT ?"),
        {companyOf(call), productText(call), count});
    call.addResultSet(db::RowSet::fromQuery(q));
    call.setReturnValue(0);
}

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
QList<Sale> salesBetween(db::RoutineContext &call, const QDate &from, const QDate &to,
                         double &weight)
{
    db::Database &db = call.db();
    const int company = companyOf(call);
    const QString product = productText(call);
    weight = db.scalar(QStringLiteral("SELECT PESO_LIQ FROM CE_PRODUTOS WHERE COD_EMP = ? AND "
                                      "COD_PROD = ?"),
                       {company, product.toInt()})
                 .toDouble();
    const QList<int> types =
        db::parseListParameter(call.param(QStringLiteral("@PTIPO_MOVTO")).toString(),
                               db::ListKind::Integers)
            .codes();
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

QDate monthStart(db::RoutineContext &call)
{
    const int month = stock::OpcaoParametro(call, QStringLiteral("@PMES"), 1, 12);
    const int year = stock::OpcaoParametro(call, QStringLiteral("@PANO"), 1900, 9999);
    return QDate(year, month, 1);
}

void salesByMonth(db::RoutineContext &call)
{
    const int months = std::max(1, call.param(QStringLiteral("@PQTDULTSEMANAS")).toInt());
    const QDate today = db::DataServidor(call.db()).date();
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-(months - 1));
    double weight = 0;
    QMap<int, double> byMonth; // year * 100 + month
    for (const Sale &s : salesBetween(call, first, today, weight))
        byMonth[s.date.year() * 100 + s.date.month()] += s.quantity;
    db::RowSet rows;
    rows.columns = {QStringLiteral("EXPAND"), QStringLiteral("ANO"), QStringLiteral("MES"),
                    QStringLiteral("QTD"), QStringLiteral("PESO")};
    for (auto it = byMonth.constEnd(); it != byMonth.constBegin();) {
        --it;
        rows.rows.append({QString(), it.key() / 100, it.key() % 100, quantity3(it.value()),
                          quantity3(it.value() * weight)});
    }
    call.addResultSet(rows);
    call.setReturnValue(0);
}

void salesByWeek(db::RoutineContext &call)
{
    const QDate first = monthStart(call);
    const QDate last = first.addMonths(1).addDays(-1);
    double weight = 0;
    struct Week {
        double quantity = 0;
        QDate from, to;
    };
    QMap<int, Week> weeks;
    for (const Sale &s : salesBetween(call, first, last, weight)) {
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
    call.addResultSet(rows);
    call.setReturnValue(0);
}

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

void salesByMonthAndBranch(db::RoutineContext &call)
{
    const QDate first = monthStart(call);
    double weight = 0;
    const QList<Sale> sales = salesBetween(call, first, first.addMonths(1).addDays(-1), weight);
    db::RowSet rows;
    rows.columns = {QStringLiteral("COD_DIV"), QStringLiteral("COLUMN3"), QStringLiteral("PESO"),
                    QStringLiteral("MES"), QStringLiteral("ANO")};
    addBranchRows(rows, sales, weight, {first.month(), first.year()});
    call.addResultSet(rows);
    call.setReturnValue(0);
}

void salesByWeekAndBranch(db::RoutineContext &call)
{
    const int week = stock::OpcaoParametro(call, QStringLiteral("@PSEMANA"), 1, 53);
    const int year = stock::OpcaoParametro(call, QStringLiteral("@PANO"), 1900, 9999);
    // Monday of ISO week 1 is the Monday of the week that holds 4 January.
    const QDate jan4(year, 1, 4);
    const QDate monday = jan4.addDays(1 - jan4.dayOfWeek()).addDays(7 * (week - 1));
    double weight = 0;
    const QList<Sale> sales = salesBetween(call, monday, monday.addDays(6), weight);
    db::RowSet rows;
    rows.columns = {QStringLiteral("COD_DIV"), QStringLiteral("COLUMN1"), QStringLiteral("PESO")};
    addBranchRows(rows, sales, weight, {});
    call.addResultSet(rows);
    call.setReturnValue(0);
}

void mixItems(db::RoutineContext &call, const QString &sql, const QString &keyParameter)
{
    QSqlQuery q =
        call.db().exec(sql, {companyOf(call), stock::CodigoParametro(call, keyParameter)});
    call.addResultSet(db::RowSet::fromQuery(q));
    call.setReturnValue(0);
}

void activityMix(db::RoutineContext &call)
{
    mixItems(call,
             QStringLiteral("SELECT DISTINCT I.COD_PROD FROM VD_MIXIDEAL_ATIVIDADE M JOIN "
                            "VD_MIXIDEAL_ATIVIDADE_ITEM I ON I.COD_EMP = M.COD_EMP AND "
                            "I.COD_MIX_ATIVIDADE = M.COD_MIX_ATIVIDADE WHERE M.COD_EMP = ? AND "
                            "M.COD_ATIV = ? AND M.MIX_ATIVO = 0 ORDER BY I.COD_PROD"),
             QStringLiteral("@PCOD_ATIV"));
}

void customerMix(db::RoutineContext &call)
{
    mixItems(call,
             QStringLiteral("SELECT DISTINCT I.COD_PROD FROM VD_MIXIDEAL_CLIENTE M JOIN "
                            "VD_MIXIDEAL_CLIENTE_ITEM I ON I.COD_EMP = M.COD_EMP AND "
                            "I.COD_MIX_CLIENTE = M.COD_MIX_CLIENTE WHERE M.COD_EMP = ? AND "
                            "M.COD_CLI = ? AND M.MIX_ATIVO = 0 ORDER BY I.COD_PROD"),
             QStringLiteral("@PCOD_CLI"));
}

void freeMix(db::RoutineContext &call)
{
    mixItems(call,
             QStringLiteral("SELECT COD_PROD FROM VD_MIXIDEAL_LIVREPROMOCIONAL_ITEM WHERE "
                            "COD_EMP = ? AND COD_MIX_LIVRE = ? ORDER BY COD_PROD"),
             QStringLiteral("@PCOD_MIX"));
}

void mixTree(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const int company = companyOf(call);
    const int product = call.param(QStringLiteral("@PCOD_PROD")).toInt();
    const QString description = call.param(QStringLiteral("@PDESCRICAO")).toString().trimmed();
    const QString barCode = call.param(QStringLiteral("@COD_BARRAS")).toString().trimmed();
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
                       "VD_MIXIDEAL_ATIVIDADE M JOIN VD_MIXIDEAL_ATIVIDADE_ITEM I ON I.COD_EMP = "
                       "M.COD_EMP AND I.COD_MIX_ATIVIDADE = M.COD_MIX_ATIVIDADE") +
        product_join +
        QStringLiteral(" LEFT JOIN TATIVIDADES A ON A.COD_EMP = M.COD_EMP AND A.COD_ATIV = "
                       "M.COD_ATIV WHERE M.COD_EMP = ? AND M.MIX_ATIVO = 0") +
        filter +
        QStringLiteral(" UNION ALL SELECT 2, 'Mix por cliente', M.COD_CLI, C.RAZAO_SOCIAL, "
                       "M.COD_MIX_CLIENTE, P.COD_PROD, P.DESCRICAO FROM VD_MIXIDEAL_CLIENTE M "
                       "JOIN VD_MIXIDEAL_CLIENTE_ITEM I ON I.COD_EMP = M.COD_EMP AND "
                       "I.COD_MIX_CLIENTE = M.COD_MIX_CLIENTE") +
        product_join +
        QStringLiteral(" LEFT JOIN TCLIENTES C ON C.COD_EMP = M.COD_EMP AND C.COD_CLI = "
                       "M.COD_CLI WHERE M.COD_EMP = ? AND M.MIX_ATIVO = 0") +
        filter +
        QStringLiteral(" UNION ALL SELECT 3, 'Mix livre/promocional', M.COD_MIX_LIVRE, "
                       "M.DESCRICAO_MIX_LIVRE, M.COD_MIX_LIVRE, P.COD_PROD, P.DESCRICAO FROM "
                       "VD_MIXIDEAL_LIVREPROMOCIONAL M JOIN VD_MIXIDEAL_LIVREPROMOCIONAL_ITEM I "
                       "ON I.COD_EMP = M.COD_EMP AND I.COD_MIX_LIVRE = M.COD_MIX_LIVRE") +
        product_join +
        QStringLiteral(" WHERE M.COD_EMP = ? AND M.DATA_INI_VIGENCIA <= ? AND "
                       "M.DATA_FIM_VIGENCIA >= ?") +
        filter + QStringLiteral(" ORDER BY 1, 3, 7");
    QVariantList params;
    params << company << filterValues << company << filterValues << company << today << today
           << filterValues;
    QSqlQuery q = db.exec(sql, params);
    call.addResultSet(db::RowSet::fromQuery(q));
    call.setReturnValue(0);
}

} // namespace

void registerPricingRoutines()
{
    registerPricingHistoryRoutines();
    // Network price negotiation.
    registerNegociacaoRedeRoutines();
    db::registerRoutine({QStringLiteral("SP_ERP_ATUALIZACAO_AUT_PROD_LSTPRC_FILIAL"),
                         {{QStringLiteral("@PCOD_EMP"), T::Int},
                          {QStringLiteral("@PCOD_FIL"), T::Int},
                          {QStringLiteral("@PCOD_PROD"), T::Int},
                          {QStringLiteral("@PVR_COMPRA"), T::Double},
                          {QStringLiteral("@PVR_VENDA"), T::Double}},
                         updateBranchListItems});
    const auto I = [](const char *name) {
        return db::RoutineParameter{QString::fromLatin1(name), T::Int};
    };
    const auto S = [](const char *name) {
        return db::RoutineParameter{QString::fromLatin1(name), T::QString};
    };
    db::registerRoutine({QStringLiteral("SP_ERP_CONSULTIMASCOMPRAS"),
                         {I("@PCOD_EMP"), I("@PCOD_PROD"), I("@PQTDULTCOMPRAS")},
                         lastPurchases});
    db::registerRoutine({QStringLiteral("SP_ERP_CONSVOLUMEVENDASPRODUTOPORMES"),
                         {I("@PCOD_EMP"), I("@PCOD_PROD"), I("@PQTDULTSEMANAS"), S("@PTIPO_MOVTO")},
                         salesByMonth});
    db::registerRoutine(
        {QStringLiteral("SP_ERP_CONSVOLUMEVENDASPRODUTOPORSEMANA"),
         {I("@PCOD_EMP"), I("@PCOD_PROD"), I("@PMES"), I("@PANO"), S("@PTIPO_MOVTO")},
         salesByWeek});
    db::registerRoutine(
        {QStringLiteral("SP_ERP_CONSVOLUMEVENDASPRODUTOPORMES_FILIAL"),
         {I("@PCOD_EMP"), I("@PCOD_PROD"), I("@PMES"), I("@PANO"), S("@PTIPO_MOVTO")},
         salesByMonthAndBranch});
    db::registerRoutine(
        {QStringLiteral("SP_ERP_CONSVOLUMEVENDASPRODUTOPORSEMANA_FILIAL"),
         {I("@PCOD_EMP"), I("@PCOD_PROD"), I("@PSEMANA"), I("@PANO"), S("@PTIPO_MOVTO")},
         salesByWeekAndBranch});
    db::registerRoutine({QStringLiteral("PRC_ERP_MIXIDEAL_ATIVIDADE"),
                         {I("@PCOD_EMP"), I("@PCOD_ATIV")},
                         activityMix});
    db::registerRoutine({QStringLiteral("PRC_ERP_MIXIDEAL_CLIENTE"),
                         {I("@PCOD_EMP"), I("@PCOD_CLI")},
                         customerMix});
    db::registerRoutine(
        {QStringLiteral("PRC_ERP_MIXIDEAL_LIVRE"), {I("@PCOD_EMP"), I("@PCOD_MIX")}, freeMix});
    db::registerRoutine({QStringLiteral("PRC_ERP_MIXIDEAL_TREEVIEW_TABPROD"),
                         {I("@PCOD_EMP"), I("@PCOD_PROD"), S("@PDESCRICAO"), S("@COD_BARRAS")},
                         mixTree});

    // Pricing prints: shelf-label data and the price-change report.
    registerPricingPrintRoutines();
    // Price-change history: the changes of a period, for its report and shelf labels.
    registerHistAltPrcRoutines();
    // Price list II: the list's prices beside the products'.
    registerListaPrecoImpressaoRoutines();

    // Price negotiations per customer: code check and merge.
    registerNegociacaoPrecoRoutines();
    // Whole-list tools: list copy and the customers' list change.
    registerCopiaListaRoutines();
    // Printed price lists III to VI.
    registerListasImpressasRoutines();
}

} // namespace tarvo::pricing
