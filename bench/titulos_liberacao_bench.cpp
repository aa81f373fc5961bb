// The titles step of the release (GravaTitulosNF: the invoice's receivable title, its three
// instalments, the commission and the order's total discount) for 500 invoices of branch 2, each of
// its own order and in its own transaction, over a history of 2,000 and 20,000 invoiced orders
// (with --full or TARVO_BENCH_FULL=1 also 200,000) whose launch numbers repeat across the branches,
// on SQLite without planner statistics, on PostgreSQL with them gathered after each load (never,
// with TARVO_BENCH_SEM_ESTATISTICAS=1). The baseline, in the same run: each invoice's order read
// once by its key (in the form the program reads it) and the same title and instalments written
// by plain bound inserts, in its own transaction. On SQLite, or on PostgreSQL when
// TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as tools/with-postgres sets
// them). Prints each size's times per invoice and ratio (target: under 3) and the step's growth
// per 10 times the history (target: under 1.2).

#include "bench/history_rows.h"
#include "bench/large_database.h"
#include "bench/median.h"
#include "bench/smoke.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/liberacao_nf.h"
#include "nfe/liberacao_nf_titulos.h"
#include "nfe/nfe_schema.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <cstdio>
#include <vector>

using namespace tarvo;

namespace {

const int invoiceCount = tarvo::bench::smokeOr(500, 5);
constexpr int rounds = 3;
const QDateTime agora(QDate(2026, 5, 4), QTime(9, 30));

QString s(const char *text) { return QString::fromLatin1(text); }

void seed(db::Database &db)
{
    db::TRyApplicationContext::ResetForTesting();
    db::TRyApplicationContextUserData user;
    user.nickname = s("BENCH");
    db::TRyApplicationContext::SetUserData(user);
    db.setFixedClock(agora);
    db::Transaction tx(db);
    db.exec(s("INSERT INTO CR_PARAMETROS (DATA_TITULO_CR) VALUES (1)"));
    db.exec(s("INSERT INTO NF_PARAMETROS (COD_EMP, SEGREGA_PED_FILIAL) VALUES (1, 'N')"));
    db.exec(s("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, VENDEDOR) VALUES (1, 5, 'J', 7)"));
    for (int n = 1; n <= invoiceCount; ++n) {
        db.exec(s("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, VR_COMISSAO, VR_PEDIDO,"
                  " COD_VEND, TIPO_PERC_DESC_TOTAL, PERC_DESC_TOTAL) VALUES (1, ?, 2, 5, 3, 300, 7,"
                  " 1, 10)"),
                {n});
        db.exec(s("INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, 2, ?, ?)"),
                {n, n});
    }
    tx.commit();
}

nfe::NotaEmLiberacao nota(db::Database &db, int n)
{
    nfe::NotaEmLiberacao nota;
    nota.db = &db;
    nota.empresa = 1;
    nota.filial = 2;
    nota.serie = s("1");
    nota.emissao = agora.date();
    nota.codLanc = n;
    nota.numero = n;
    nota.lancamento = {{s("COD_EMP"), 1},
                       {s("COD_DIV"), 2},
                       {s("COD_LANC"), n},
                       {s("COD_CLI"), 5},
                       {s("CPG"), 10},
                       {s("VR_NF"), 300.0},
                       {s("DATA"), QDateTime(QDate(2026, 5, 1), QTime(14, 0))},
                       {s("DT_SAIDA"), QDateTime(QDate(2026, 5, 3), QTime(0, 0))},
                       {s("RECEBER"), s("S")}};
    nota.cfop = {{s("ESTORNO"), s("N")}};
    nota.parcelas.columns = {s("PARCELA"), s("VALOR"), s("DT_VENCTO"), s("VR_DESC_ORIG_PEDIDO")};
    for (int i = 0; i < 3; ++i)
        nota.parcelas.rows.append(
            {i + 1, 100.0, QDateTime(QDate(2026, 6 + i, 10), QTime(0, 0)), QVariant()});
    return nota;
}

void reset(db::Database &db)
{
    db::Transaction tx(db);
    for (const char *table : {"CR_PARCELAS", "CR_TITULO"})
        db.exec(s("DELETE FROM %1 WHERE COD_EMP = 1 AND COD_DIV = 2 AND TITULO <= ?").arg(s(table)),
                {invoiceCount});
    tx.commit();
}

// Milliseconds per invoice.
double titles(db::Database &db)
{
    reset(db);
    QElapsedTimer timer;
    timer.start();
    for (int n = 1; n <= invoiceCount; ++n) {
        nfe::NotaEmLiberacao x = nota(db, n);
        db::Transaction tx(db);
        nfe::GravaTitulosNF(x);
        tx.commit();
    }
    return double(timer.nsecsElapsed()) / 1e6 / invoiceCount;
}

double plainStatements(db::Database &db)
{
    // The order by its key as the program reads it: never analysed, PostgreSQL takes an index led
    // by the company for the key's one row and reads all the company's orders in it, so the
    // company is left out of every index (db::columnLeadingNoIndex) and the order number's own
    // index finds the row.
    const QString orderByKey = s("SELECT P.VR_PEDIDO, P.PERC_DESC_TOTAL, P.VR_COMISSAO,"
                                 " P.COD_VEND FROM PV_PEDIDO P WHERE ") +
                               db::columnLeadingNoIndex(db, s("P.COD_EMP")) +
                               s(" = 1 AND P.COD_PED = ?");
    reset(db);
    QElapsedTimer timer;
    timer.start();
    for (int n = 1; n <= invoiceCount; ++n) {
        db::Transaction tx(db);
        QSqlQuery q = db.exec(orderByKey, {n});
        q.next();
        const double desconto = q.value(0).toDouble() * q.value(1).toDouble() / 100;
        const QVariant comissao = q.value(2);
        const QVariant vendedor = q.value(3);
        q.finish();
        db.exec(s("INSERT INTO CR_TITULO (COD_EMP, TITULO, TIPO, COD_DIV, COD_CLI, DATA, VALOR,"
                  " SITUACAO, USUARIO_INC, DT_INC, COD_PAGTO, SERIE, VR_COMISSAO, COD_VEND,"
                  " BC_COMISSAO, VR_DESC_ORIG_PEDIDO) VALUES (1, ?, 'NF', 2, 5, ?, 300, 'A', 'BENCH',"
                  " ?, 10, '1', ?, ?, 300, ?)"),
                {n, QDateTime(QDate(2026, 5, 1), QTime(0, 0)), agora, comissao, vendedor, desconto});
        for (int i = 1; i <= 3; ++i)
            db.exec(s("INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                      " DT_VECTO, DT_VECTO_ORIG, VR_PAR, SITUACAO, VR_COMISSAO) VALUES (1, 2, ?, 'NF',"
                      " '1', ?, ?, ?, 100, 'A', 1)"),
                    {n, i, QDateTime(QDate(2026, 5 + i, 10), QTime(0, 0)),
                     QDateTime(QDate(2026, 5 + i, 10), QTime(0, 0))});
        tx.commit();
    }
    return double(timer.nsecsElapsed()) / 1e6 / invoiceCount;
}

} // namespace

int main(int argc, char **argv)
{
    const bool full = tarvo::bench::fullSizeRequested(argc, argv);
    QCoreApplication app(argc, argv);
    testing::TestDatabase t({app::registerAppSchema, commercial::registerCommercialSchema,
                             stock::registerStockSchema, sales::registerSalesSchema,
                             receivables::registerReceivablesSchema,
                             payables::registerPayablesSchema,
                             invoicing::registerInvoicingSchema, nfe::registerNfeSchema});
    db::Database &db = t.db();
    seed(db);
    const std::vector<int> sizes = tarvo::bench::historySizes(full);
    std::vector<double> steps;
    int loaded = 0;
    for (const int size : sizes) {
        tarvo::bench::addOrderHistory(db, loaded, size);
        tarvo::bench::gatherStatistics(db);
        loaded = size;
        std::vector<double> routine;
        std::vector<double> plain;
        for (int r = 0; r < rounds; ++r) {
            routine.push_back(titles(db));
            plain.push_back(plainStatements(db));
            std::printf("  history %d, round %d: titles %.3f ms, plain statements %.3f ms per"
                        " invoice, ratio %.2fx\n",
                        size, r + 1, routine.back(), plain.back(), routine.back() / plain.back());
        }
        const double routineMs = tarvo::bench::median(routine);
        const double plainMs = tarvo::bench::median(plain);
        steps.push_back(routineMs);
        std::printf("%s, the titles of %d released invoices over %d invoiced orders, median of %d"
                    " rounds, per invoice:\n",
                    qPrintable(db.dialect().name()), invoiceCount, size, rounds);
        std::printf("  titles step:      %9.3f ms\n", routineMs);
        std::printf("  plain statements: %9.3f ms\n", plainMs);
        std::printf("ratio titles / plain statements at %d prior orders: %.2fx (target: under 3)\n",
                    size, routineMs / plainMs);
    }
    tarvo::bench::printGrowth("titles step", sizes, steps);
    return 0;
}
