#include "stock/average_cost_closing.h"

#include "stock/average_cost_month.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"

#include <QHash>
#include <QSqlQuery>

#include <map>
#include <vector>

namespace tarvo::stock {

namespace {

QDate monthOf(const QString &text)
{
    return QDate::fromString(QStringLiteral("01/") + text.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

struct Opening {
    double quantity = 0;
    double value = 0;
    bool closed = false; // from the previous closing
    double averageCost = 0;
};

struct Month {
    double before = 0; // physical balance before the month
    QVariant lastCost; // last cost known before the month
    struct Movement {
        double quantity;
        QVariant cost;
    };
    std::vector<Movement> movements; // the month's, in posting order
};

} // namespace

SP_ERP_PERCORREPROD_CUSTOMEDIOEST_Result
SP_ERP_PERCORREPROD_CUSTOMEDIOEST(db::Database &db, const SP_ERP_PERCORREPROD_CUSTOMEDIOEST_Args &args)
{
    const int company = args.PCOD_EMP;
    const int branch = args.PCOD_FIL;
    const QString previous = args.PMESANOULTFECHTO.trimmed();
    const QString month = args.PMESANOFECHTOATUAL.trimmed();
    const QDate first = args.PDT_INICIAL;
    const QDate last = args.PDT_FINAL;
    if (company <= 0 || branch <= 0)
        throw Error(QStringLiteral("Empresa ou filial não informada."));
    if (month.size() != 7 || !monthOf(month).isValid() || !first.isValid() || !last.isValid() ||
        last < first)
        throw Error(QStringLiteral("Período do fechamento inválido."));

    const QDateTime from(first, QTime(0, 0));
    const QDateTime before(last.addDays(1), QTime(0, 0));

    db::Transaction tx(db);
    // Every product the branch moved up to the month's end, with what the month needs of it.
    // Rows are read whole before the next statement (a PostgreSQL result streams). The last
    // cost is read once per product by its key: there the branch leads no index, so that no
    // index of the branch's dates reads the branch's history for each product.
    std::map<int, Month> months;
    {
        QSqlQuery q = db.exec(
            QStringLiteral(
                "SELECT M.COD_PROD,"
                " COALESCE(SUM(CASE WHEN M.DT_MOVIMENTO < ? THEN M.QTD_FISICO ELSE 0 END), 0),"
                " (SELECT C.CUSTO_PRODUTO FROM CE_MOVIMENTO_ESTOQUE C WHERE C.COD_EMP = ? AND"
                " %1 = ? AND C.COD_PROD = M.COD_PROD AND C.DT_MOVIMENTO < ? AND"
                " C.CUSTO_PRODUTO IS NOT NULL ORDER BY C.DT_MOVIMENTO DESC, C.SEQ_MOVIMENTO DESC"
                " LIMIT 1)"
                " FROM CE_MOVIMENTO_ESTOQUE M WHERE M.COD_EMP = ? AND M.COD_FIL = ? AND"
                " M.DT_MOVIMENTO < ? GROUP BY M.COD_PROD")
                .arg(db::columnLeadingNoIndex(db, QStringLiteral("C.COD_FIL"))),
            {from, company, branch, from, company, branch, before});
        while (q.next()) {
            Month &m = months[q.value(0).toInt()];
            m.before = q.value(1).toDouble();
            m.lastCost = q.value(2);
        }
    }
    {
        // A costless entry joins at the average of what came before it: posting order counts.
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT COD_PROD, QTD_FISICO, CUSTO_PRODUTO FROM CE_MOVIMENTO_ESTOQUE"
                           " WHERE COD_EMP = ? AND COD_FIL = ? AND DT_MOVIMENTO >= ? AND"
                           " DT_MOVIMENTO < ? AND QTD_FISICO <> 0"
                           " ORDER BY COD_PROD, DT_MOVIMENTO, SEQ_MOVIMENTO"),
            {company, branch, from, before});
        while (q.next())
            months[q.value(0).toInt()].movements.push_back(
                {q.value(1).toDouble(), q.value(2).isNull() ? QVariant() : q.value(2)});
    }
    QHash<int, Opening> closed;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PROD, SALDO_QTD, SALDO_VALOR, CUSTO_MEDIO"
                                             " FROM CE_FECHTO_ESTOQUE WHERE COD_EMP = ? AND"
                                             " COD_FIL = ? AND MES_ANO = ?"),
                              {company, branch, previous});
        while (q.next()) {
            closed.insert(q.value(0).toInt(), {q.value(1).toDouble(), q.value(2).toDouble(), true,
                                               q.value(3).toDouble()});
            months.try_emplace(q.value(0).toInt());
        }
    }

    // Again for a month: its rows are replaced, never added to.
    db.exec(QStringLiteral(
                "DELETE FROM CE_FECHTO_ESTOQUE WHERE COD_EMP = ? AND COD_FIL = ? AND MES_ANO = ?"),
            {company, branch, month});
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const QDateTime now = db.serverDateTime();
    QSqlQuery insert = db.prepare(QStringLiteral(
        "INSERT INTO CE_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, SALDO_QTD,"
        " CUSTO_MEDIO, SALDO_VALOR, TOTAL_ENTRADAS_QTD, TOTAL_ENTRADAS_VALOR, TOTAL_SAIDAS_QTD,"
        " TOTAL_SAIDAS_VALOR, USUARIO, DATA_HORA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const auto &[product, m] : months) {
        Opening opening = closed.value(product);
        if (!opening.closed) {
            opening.quantity = ArredondaValor(m.before, 3);
            opening.value = ArredondaValor(opening.quantity * m.lastCost.toDouble(), 2);
        }
        AverageCostMonth valued(opening.quantity, opening.value,
                                opening.closed ? opening.averageCost : m.lastCost.toDouble());
        for (const Month::Movement &movement : m.movements)
            valued.add(movement.quantity, movement.cost);
        db.execPrepared(insert,
                        {company, branch, product, month, valued.quantity(), valued.averageCost(),
                         valued.value(), valued.entriesQuantity(), valued.entriesValue(),
                         valued.exitsQuantity(), valued.exitsValue(), user.nickname.left(30), now});
    }
    tx.commit();
    return {0};
}

SP_ERP_CONSULTACUSTOMEDIOPRODUTOS_EST_Result
SP_ERP_CONSULTACUSTOMEDIOPRODUTOS_EST(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                      const QString &PMES_ANO)
{
    const int company = PCOD_EMP;
    const int branch = PCOD_DIV;
    const QString month = PMES_ANO.trimmed();
    QSqlQuery q = db.exec(
        QStringLiteral(
            "SELECT COALESCE(NULLIF(TRIM(P.COD_PROD_STRING), ''), CAST(F.COD_PROD AS TEXT)),"
            " P.DESCRICAO, F.SALDO_QTD, F.SALDO_VALOR, F.CUSTO_MEDIO FROM CE_FECHTO_ESTOQUE F"
            " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = F.COD_EMP AND P.COD_PROD = F.COD_PROD"
            " WHERE F.COD_EMP = ? AND F.COD_FIL = ? AND F.MES_ANO = ? ORDER BY F.COD_PROD"),
        {company, branch, month});
    db::RowSet rows;
    rows.columns = {QStringLiteral("COD_PROD_EXIBE"), QStringLiteral("DESCRICAO"),
                    QStringLiteral("SALDO_QTD"), QStringLiteral("SALDO_VALOR"),
                    QStringLiteral("CUSTO_MEDIO")};
    while (q.next())
        rows.rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(),
                          q.value(3).toDouble(), q.value(4).toDouble()});
    return {0, std::move(rows)};
}

QString mesAnoFechamento(const QDate &date)
{
    return date.toString(QStringLiteral("MM/yyyy"));
}

PeriodoFechamentoCustoMedio periodoFechamentoCustoMedio(const QDate &date)
{
    const QDate first(date.year(), date.month(), 1);
    return {mesAnoFechamento(first.addMonths(-1)), first, first.addMonths(1).addDays(-1),
            mesAnoFechamento(first)};
}

void ProcessaCustoMedioEstoque(db::Database &db, int company, int branch, const QDate &date)
{
    const PeriodoFechamentoCustoMedio p = periodoFechamentoCustoMedio(date);
    SP_ERP_PERCORREPROD_CUSTOMEDIOEST(db, {.PCOD_EMP = company,
                                           .PCOD_FIL = branch,
                                           .PMESANOULTFECHTO = p.mesAnoUltFechto,
                                           .PDT_INICIAL = p.inicial,
                                           .PDT_FINAL = p.final_,
                                           .PMESANOFECHTOATUAL = p.mesAnoAtual});
}

db::RowSet ConsultaCustoMedioEstoque(db::Database &db, int company, int branch,
                                     const QString &mesAno)
{
    return SP_ERP_CONSULTACUSTOMEDIOPRODUTOS_EST(db, company, branch, mesAno).rows;
}

} // namespace tarvo::stock
