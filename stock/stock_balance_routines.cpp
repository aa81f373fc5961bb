#include "stock/stock_balance_routines.h"

#include "stock/average_cost_month.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/transaction.h"

#include <QSet>
#include <QSqlQuery>

#include <vector>

namespace tarvo::stock {

namespace {

// Few enough bound values per statement for either engine's limit.
constexpr qsizetype productsPerStatement = 500;

// "MM/YYYY" → the month's first day; invalid when the text is not such a month.
QDate monthOf(const QString &text)
{
    const QDate day =
        QDate::fromString(QStringLiteral("01/") + text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return day;
}

// Postings of stock counts are adjustments, not documents: the count that adds its products
// to the closing brings its own movement into the totals (manual_transaction_processing.cpp).
const QString kCountHistory = QStringLiteral("Transação Contagem:");

struct Movement {
    double quantity;
    QVariant cost;
};

// The month's fiscal movements in posting order, the count postings left out. Read by the
// product's key: the branch leads no index, so that no index of the branch's dates reads the
// branch's month instead.
std::vector<Movement> fiscalMovements(db::Database &db, int company, int branch, int product,
                                      const QDateTime &from, const QDateTime &before)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT QTD_FISCAL, CUSTO_PRODUTO, HISTORICO FROM CE_MOVIMENTO_ESTOQUE"
                       " WHERE COD_EMP = ? AND %1 = ? AND COD_PROD = ? AND DT_MOVIMENTO >= ?"
                       " AND DT_MOVIMENTO < ? AND QTD_FISCAL <> 0"
                       " ORDER BY DT_MOVIMENTO, SEQ_MOVIMENTO")
            .arg(db::columnLeadingNoIndex(db, QStringLiteral("COD_FIL"))),
        {company, branch, product, from, before});
    std::vector<Movement> movements;
    while (q.next()) {
        if (q.value(2).toString().startsWith(kCountHistory))
            continue;
        movements.push_back({q.value(0).toDouble(), q.value(1).isNull() ? QVariant() : q.value(1)});
    }
    return movements;
}

struct Opening {
    double quantity = 0;
    double value = 0;
    double cost = 0; // values a costless entry while nothing is in stock
};

// The previous month's closing row; without one, the fiscal balance before the month at the
// last cost the history knows, both read by the product's key as the month's movements are.
Opening openingBalance(db::Database &db, int company, int branch, int product,
                       const QString &previousMonth, const QDateTime &from)
{
    QSqlQuery closing =
        db.exec(QStringLiteral("SELECT SALDO_QTD, SALDO_VALOR, CUSTO_MEDIO FROM NF_FECHTO_ESTOQUE"
                               " WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PROD = ?"
                               " AND MES_ANO = ?"),
                {company, branch, product, previousMonth});
    if (closing.next())
        return {closing.value(0).toDouble(), closing.value(1).toDouble(),
                closing.value(2).toDouble()};
    const QString filial = db::columnLeadingNoIndex(db, QStringLiteral("COD_FIL"));
    Opening o;
    o.quantity = db.scalar(QStringLiteral("SELECT COALESCE(SUM(QTD_FISCAL), 0) FROM "
                                          "CE_MOVIMENTO_ESTOQUE WHERE COD_EMP = ? AND %1 = ?"
                                          " AND COD_PROD = ? AND DT_MOVIMENTO < ?")
                               .arg(filial),
                           {company, branch, product, from})
                     .toDouble();
    const QVariant lastCost =
        db.scalar(QStringLiteral("SELECT CUSTO_PRODUTO FROM CE_MOVIMENTO_ESTOQUE WHERE COD_EMP = ?"
                                 " AND %1 = ? AND COD_PROD = ? AND DT_MOVIMENTO < ? AND"
                                 " CUSTO_PRODUTO IS NOT NULL ORDER BY DT_MOVIMENTO DESC,"
                                 " SEQ_MOVIMENTO DESC LIMIT 1")
                      .arg(filial),
                  {company, branch, product, from});
    o.value = ArredondaValor(o.quantity * lastCost.toDouble(), 2);
    o.cost = lastCost.toDouble();
    return o;
}

// A product asked for and the code whose movements count: its master's, when it has one.
struct EstoqueDoProduto {
    int produto;
    int codigo;
};

// The products of the list that the company has, each with the code whose movements count.
// Each product is looked up by a subquery of its own, so by the key: beside a list of codes,
// PostgreSQL never analysed takes the list for the whole company and reads the company's
// catalogue through any index led by the company. On a small company it takes that index for as
// narrow as the key, so the company is named as "+ 0" and only the index of the code is left.
std::vector<EstoqueDoProduto> estoquesDosProdutos(db::Database &db, int company,
                                                  const QList<int> &products)
{
    QVariantList values;
    for (int product : products)
        values << product;
    values << company;
    QSqlQuery q = db.exec(
        QStringLiteral("WITH P (COD) AS (VALUES %1) SELECT P.COD, (SELECT"
                       " COALESCE(C.PROD_MESTRE, 0) FROM CE_PRODUTOS C WHERE C.COD_EMP + 0 = ?"
                       " AND C.COD_PROD = P.COD) FROM P")
            .arg(QStringList(products.size(), QStringLiteral("(CAST(? AS INTEGER))"))
                     .join(QStringLiteral(", "))),
        values);
    std::vector<EstoqueDoProduto> found;
    // A product the company does not have has no row to read: its subquery is null.
    while (q.next()) {
        if (q.isNull(1))
            continue;
        const int produto = q.value(0).toInt();
        const int mestre = q.value(1).toInt();
        found.push_back({produto, mestre != 0 ? mestre : produto});
    }
    q.finish();
    return found;
}

// The codes' movements from `from` to before `before`: code, instant and both quantities.
// PostgreSQL plans a list of codes beside the company, never analysed, as about all the
// company's rows, and its reused plan takes a period of unknown dates for a few days: either
// way it read the branch's movements of the period, with the list a filter, for each chunk. So
// there each code's movements are read by a subquery of its own (OFFSET 0 keeps it from being
// merged into a join the planner may hash), by the key; the branch is named as "+ 0" because an
// index led by the branch (schema.sql) ties with the key on a small company. SQLite plans by
// the columns an index matches and keeps the list in the key's range.
QSqlQuery movimentosDoPeriodo(db::Database &db, int company, std::optional<int> branch,
                              const QList<int> &codes, const QDateTime &from,
                              const QDateTime &before)
{
    const bool porCodigo = db.engine() == db::Engine::Postgres;
    QVariantList values;
    if (!porCodigo)
        values << company;
    for (int code : codes)
        values << code;
    if (porCodigo)
        values << company;
    if (branch)
        values << *branch;
    values << from << before;
    const QString filial = !branch      ? QString()
                           : porCodigo ? QStringLiteral(" AND M.COD_FIL + 0 = ?")
                                       : QStringLiteral(" AND M.COD_FIL = ?");
    if (!porCodigo)
        return db.exec(
            QStringLiteral("SELECT M.COD_PROD, M.DT_MOVIMENTO, M.QTD_FISICO, M.QTD_FISCAL"
                           " FROM CE_MOVIMENTO_ESTOQUE M WHERE M.COD_EMP = ? AND M.COD_PROD IN"
                           " (%1)%2 AND M.DT_MOVIMENTO >= ? AND M.DT_MOVIMENTO < ?")
                .arg(QStringList(codes.size(), QStringLiteral("?")).join(QStringLiteral(", ")),
                     filial),
            values);
    return db.exec(
        QStringLiteral("WITH P (COD) AS (VALUES %1) SELECT P.COD, X.DT_MOVIMENTO, X.QTD_FISICO,"
                       " X.QTD_FISCAL FROM P CROSS JOIN LATERAL (SELECT M.DT_MOVIMENTO,"
                       " M.QTD_FISICO, M.QTD_FISCAL FROM CE_MOVIMENTO_ESTOQUE M WHERE"
                       " M.COD_EMP = ? AND M.COD_PROD = P.COD%2 AND M.DT_MOVIMENTO >= ? AND"
                       " M.DT_MOVIMENTO < ? OFFSET 0) X")
            .arg(QStringList(codes.size(), QStringLiteral("(CAST(? AS INTEGER))"))
                     .join(QStringLiteral(", ")),
                 filial),
        values);
}

} // namespace

QHash<int, SaldoMovimentacoes> SomasMovimentosPorCodigo(db::Database &db, int company,
                                                        std::optional<int> branch,
                                                        const QList<int> &codes,
                                                        const QDateTime &before,
                                                        QuantidadesMovimento quais)
{
    // Each code's rows are summed by subqueries of its own, so that they are read by the key for
    // each code: beside a list of codes, PostgreSQL never analysed (and the plan it reuses) takes
    // the list for no narrower than the company and reads the branch's whole history once for
    // the list. No index led by the branch (schema.sql) may read the branch's rows instead: on
    // a small company PostgreSQL takes it for as narrow as the key, so the branch leads no index.
    QString sum = QStringLiteral("(SELECT SUM(M.%1) FROM CE_MOVIMENTO_ESTOQUE M WHERE"
                                 " M.COD_EMP = ? AND M.COD_PROD = P.COD");
    if (branch)
        sum += QStringLiteral(" AND ") + db::columnLeadingNoIndex(db, QStringLiteral("M.COD_FIL")) +
               QStringLiteral(" = ?");
    if (before.isValid())
        sum += QStringLiteral(" AND M.DT_MOVIMENTO < ?");
    sum += QLatin1Char(')');
    QVariantList keys{company};
    if (branch)
        keys << *branch;
    if (before.isValid())
        keys << before;
    const bool fisica = quais != QuantidadesMovimento::Fiscal;
    const bool fiscal = quais != QuantidadesMovimento::Fisica;
    QStringList columns;
    if (fisica)
        columns << sum.arg(QStringLiteral("QTD_FISICO"));
    if (fiscal)
        columns << sum.arg(QStringLiteral("QTD_FISCAL"));
    QHash<int, SaldoMovimentacoes> sums;
    for (qsizetype start = 0; start < codes.size(); start += productsPerStatement) {
        const QList<int> chunk = codes.mid(start, productsPerStatement);
        QVariantList values;
        for (int code : chunk)
            values << code;
        for (qsizetype c = 0; c < columns.size(); ++c)
            values << keys;
        QSqlQuery q = db.exec(
            QStringLiteral("WITH P (COD) AS (VALUES %1) SELECT P.COD, %2 FROM P")
                .arg(QStringList(chunk.size(), QStringLiteral("(CAST(? AS INTEGER))"))
                         .join(QStringLiteral(", ")),
                     columns.join(QStringLiteral(", "))),
            values);
        // No movement before the instant sums to null: the code has none yet.
        while (q.next()) {
            if (q.isNull(1))
                continue;
            SaldoMovimentacoes &s = sums[q.value(0).toInt()];
            if (fisica)
                s.fisico = q.value(1).toDouble();
            if (fiscal)
                s.fiscal = q.value(fisica ? 2 : 1).toDouble();
        }
    }
    return sums;
}

QHash<int, SaldoMovimentacoes> SaldosMovimentacoesProdutos(db::Database &db, int company,
                                                           std::optional<int> branch,
                                                           const QList<int> &products,
                                                           const QDate &date,
                                                           QuantidadesMovimento quais)
{
    QHash<int, SaldoMovimentacoes> balances;
    // Each product once, in the order asked; a set keeps this linear for a whole catalogue.
    QList<int> unique;
    QSet<int> seen;
    for (int product : products) {
        if (!seen.contains(product)) {
            seen.insert(product);
            unique.append(product);
        }
    }
    // Up to the end of the day.
    const QDateTime before =
        date.isValid() ? QDateTime(date.addDays(1), QTime(0, 0)) : QDateTime();
    for (qsizetype start = 0; start < unique.size(); start += productsPerStatement) {
        const QList<int> chunk = unique.mid(start, productsPerStatement);
        // A product with a master moves its master's stock. The masters are read first, so the
        // movement statement compares plain codes and stays on its index.
        QHash<int, int> estoqueDe; // product → the code whose movements count
        QList<int> codigos;
        for (const EstoqueDoProduto &e : estoquesDosProdutos(db, company, chunk)) {
            estoqueDe.insert(e.produto, e.codigo);
            if (!codigos.contains(e.codigo))
                codigos << e.codigo;
        }
        if (codigos.isEmpty())
            continue;
        QHash<int, SaldoMovimentacoes> porCodigo;
        const auto somas = SomasMovimentosPorCodigo(db, company, branch, codigos, before, quais);
        for (auto it = somas.cbegin(); it != somas.cend(); ++it)
            porCodigo.insert(it.key(),
                             {ArredondaValor(it->fisico, 3), ArredondaValor(it->fiscal, 3)});
        for (auto it = estoqueDe.cbegin(); it != estoqueDe.cend(); ++it)
            balances.insert(it.key(), porCodigo.value(it.value(), SaldoMovimentacoes{0, 0}));
    }
    return balances;
}

FN_GET_SALDO_MOVIMENTACOES_PRODUTO_Result
FN_GET_SALDO_MOVIMENTACOES_PRODUTO(db::Database &db, int PCOD_EMP, std::optional<int> PCOD_FIL,
                                   int PCOD_PROD, const QDate &PDATA)
{
    const int company = PCOD_EMP;
    const int product = PCOD_PROD;
    const QHash<int, SaldoMovimentacoes> balances =
        SaldosMovimentacoesProdutos(db, company, PCOD_FIL, {product}, PDATA);
    db::RowSet rows;
    rows.columns = {QStringLiteral("ESTOQUE_FISICO"), QStringLiteral("ESTOQUE_FISCAL")};
    const auto found = balances.constFind(product);
    if (found != balances.constEnd())
        rows.rows.append({found->fisico, found->fiscal});
    return {0, std::move(rows)};
}

SP_ERP_PROCESSACUSTOMEDIOPRODUTOS_Result
SP_ERP_PROCESSACUSTOMEDIOPRODUTOS(db::Database &db,
                                  const SP_ERP_PROCESSACUSTOMEDIOPRODUTOS_Args &args)
{
    const int company = args.PCOD_EMP;
    const int branch = args.PCOD_FIL;
    const int product = args.PCOD_PROD;
    const QString month = args.PMESANOFECHTOATUAL.trimmed();
    const QString previousMonth = args.PMESANOULTFECHTO.trimmed();
    const QDate first = args.PDT_INICIAL;
    const QDate last = args.PDT_FINAL;
    if (company <= 0 || product <= 0)
        return {QStringLiteral("Empresa ou produto não informado.")};
    if (!monthOf(month).isValid() || !first.isValid() || !last.isValid() || last < first)
        return {QStringLiteral("Período do fechamento inválido.")};

    db::Transaction tx(db);
    const QDateTime from(first, QTime(0, 0));
    const QDateTime before(last.addDays(1), QTime(0, 0));
    const Opening opening = openingBalance(db, company, branch, product, previousMonth, from);
    AverageCostMonth valued(opening.quantity, opening.value, opening.cost);
    for (const Movement &movement : fiscalMovements(db, company, branch, product, from, before))
        valued.add(movement.quantity, movement.cost);

    static const QStringList keys{QStringLiteral("COD_EMP"), QStringLiteral("COD_FIL"),
                                  QStringLiteral("COD_PROD"), QStringLiteral("MES_ANO")};
    static const QStringList columns = keys + QStringList{QStringLiteral("SALDO_QTD"),
                                                          QStringLiteral("CUSTO_MEDIO"),
                                                          QStringLiteral("SALDO_VALOR"),
                                                          QStringLiteral("TOTAL_ENTRADAS_QTD"),
                                                          QStringLiteral("TOTAL_ENTRADAS_VALOR"),
                                                          QStringLiteral("TOTAL_SAIDAS_QTD"),
                                                          QStringLiteral("TOTAL_SAIDAS_VALOR")};
    db.exec(db.dialect().upsertSql(QStringLiteral("NF_FECHTO_ESTOQUE"), keys, columns),
            {company, branch, product, month, valued.quantity(), valued.averageCost(),
             valued.value(), valued.entriesQuantity(), valued.entriesValue(),
             valued.exitsQuantity(), valued.exitsValue()});
    tx.commit();
    return {};
}

QHash<int, QList<SaldoMovimentacoes>> SaldosDiariosProdutos(db::Database &db, int company,
                                                            std::optional<int> branch,
                                                            const QList<int> &products,
                                                            const QDate &first,
                                                            const QDate &last)
{
    QHash<int, QList<SaldoMovimentacoes>> series;
    if (!first.isValid() || !last.isValid() || last < first)
        return series;
    const qint64 days = first.daysTo(last) + 1;
    const QHash<int, SaldoMovimentacoes> opening =
        SaldosMovimentacoesProdutos(db, company, branch, products, first.addDays(-1));
    QList<int> unique;
    QSet<int> seen;
    for (int product : products)
        if (opening.contains(product) && !seen.contains(product)) {
            seen.insert(product);
            unique.append(product);
        }
    for (qsizetype start = 0; start < unique.size(); start += productsPerStatement) {
        const QList<int> chunk = unique.mid(start, productsPerStatement);
        QMultiHash<int, int> askedFor; // the code whose movements count → products asked
        QList<int> codigos;
        for (const EstoqueDoProduto &e : estoquesDosProdutos(db, company, chunk)) {
            if (!askedFor.contains(e.codigo))
                codigos << e.codigo;
            askedFor.insert(e.codigo, e.produto);
        }
        // Each day's movements of the chunk, summed per code and day here: the statement stays
        // on the balance index and needs no engine's date function.
        QHash<int, QList<SaldoMovimentacoes>> moves;
        for (int codigo : std::as_const(codigos))
            moves.insert(codigo, QList<SaldoMovimentacoes>(days));
        QSqlQuery q = movimentosDoPeriodo(db, company, branch, codigos, QDateTime(first, QTime(0, 0)),
                                          QDateTime(last.addDays(1), QTime(0, 0)));
        while (q.next()) {
            const qint64 day = first.daysTo(q.value(1).toDateTime().date());
            if (day < 0 || day >= days)
                continue;
            SaldoMovimentacoes &m = moves[q.value(0).toInt()][day];
            m.fisico += q.value(2).toDouble();
            m.fiscal += q.value(3).toDouble();
        }
        for (auto it = moves.cbegin(); it != moves.cend(); ++it)
            for (int produto : askedFor.values(it.key())) {
                SaldoMovimentacoes running = opening.value(produto);
                QList<SaldoMovimentacoes> serie;
                serie.reserve(days);
                for (const SaldoMovimentacoes &m : it.value()) {
                    running.fisico = ArredondaValor(running.fisico + m.fisico, 3);
                    running.fiscal = ArredondaValor(running.fiscal + m.fiscal, 3);
                    serie.append(running);
                }
                series.insert(produto, serie);
            }
    }
    return series;
}

double PRC_ERP_ESTOQUE_PRODUTO_DATA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PROD,
                                    const QDate &PDATA)
{
    return SaldosMovimentacoesProdutos(db, PCOD_EMP, PCOD_FIL, {PCOD_PROD}, PDATA,
                                       QuantidadesMovimento::Fisica)
        .value(PCOD_PROD)
        .fisico;
}

int PRC_ERP_ESTOQUE_PRODUTO_DATA_JDE(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PROD,
                                     const QDate &PDATA)
{
    return static_cast<int>(PRC_ERP_ESTOQUE_PRODUTO_DATA(db, PCOD_EMP, PCOD_FIL, PCOD_PROD, PDATA));
}

} // namespace tarvo::stock
