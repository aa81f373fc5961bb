// Invoices of 500 finalised orders of 20 items (GeraNFPedidoVenda, one transaction per invoice:
// items, taxes, instalments, fiscal stock) against the baseline of plain inserts of the same
// invoice rows (header, items, order link, instalments), grouped in the same 500 transactions,
// in the same run. SQLite, or PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables
// name a server (as tools/with-postgres sets them). Prints invoices per second and the ratio;
// with --full (or TARVO_BENCH_FULL=1) the same again over the full-size database
// (bench/large_database.h), both ratios at the end. Only the invoices made here are read back
// and deleted: the generated ones stay.

#include "bench/bench_session.h"
#include "bench/large_database.h"
#include "bench/median.h"
#include "bench/smoke.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoice_from_order.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/nfe_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <cstdio>
#include <map>
#include <vector>

using namespace tarvo;

namespace {

const int orderCount = tarvo::bench::smokeOr(500, 5);
constexpr int itemsPerOrder = 20;
const int productCount = tarvo::bench::smokeOr(200, 20);
constexpr int rounds = 3;

// The bench's own invoices: every one outside the generated range.
const QString ownInvoices = QStringLiteral(" WHERE (COD_LANC < ? OR COD_LANC > ?)");
const QVariantList generatedRange{bench::kFirstGeneratedInvoice,
                                  bench::kFirstGeneratedInvoice + bench::LargeDatabaseSize::orders -
                                      1};

const QStringList invoiceTables{QStringLiteral("NF_LANC"), QStringLiteral("NF_LANC_ITEM"),
                                QStringLiteral("NF_PEDIDO"), QStringLiteral("NF_FATURA")};

void seed(db::Database &db)
{
    db::Transaction tx(db);
    const auto run = [&](const char *sql) { db.exec(QString::fromUtf8(sql)); };
    run("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES (1, 1, 'MATRIZ', 'SP')");
    run("INSERT INTO T_ESTADOS (SIGLA, DESCRICAO) VALUES ('SP', 'SAO PAULO')");
    run("INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, MOV_ESTOQUE, FORA_ESTADO)"
        " VALUES (1, 1, '5102', 'VENDA NO ESTADO', 'S', 'S', 'N')");
    run("INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO, ATIVO,"
        " RED_BAS_CALC_FE, IND_FINAL, CALC_DIFAL) VALUES (1, 1, '5102', 'VENDA', 'S', 'N', 0, 1)");
    run("INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, SERIE, ESPECIE) VALUES (1, 1, '1', 'NFE')");
    run("INSERT INTO NF_PARAMETROS (COD_EMP, SEGREGA_PED_FILIAL) VALUES (1, 'N')");
    run("INSERT INTO VD_PARAMETRO (TIPOFORMPED) VALUES ('1')");
    run("INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')");
    run("INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, DESCRICAO, HAB_FINANCEIRO)"
        " VALUES (1, 1, 'VENDA', 'VENDA', 'S')");
    run("INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO) VALUES"
        " (1, 10, '28/56 DIAS', 0)");
    run("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO) VALUES"
        " (1, 10, 1, 50, 28), (1, 10, 2, 50, 56)");
    run("INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, TRIB_ICMS) VALUES"
        " (1, 1, 'TRIBUTADO', '00')");
    run("INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, COD_FIL, DESCRICAO, SETOR_ABREV)"
        " VALUES (1, 1, 1, 'MERCEARIA', 'MER')");
    for (int c = 1; c <= 50; ++c)
        db.exec(QStringLiteral("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL,"
                               " CNPJ, UF, EPP_ME, CONTRIBUINTE_ICMS) VALUES"
                               " (1, ?, 'J', ?, ?, 'SP', 'N', 'S')"),
                {c, QStringLiteral("CLIENTE %1").arg(c),
                 QStringLiteral("%1").arg(10000000000000LL + c)});
    for (int p = 1; p <= productCount; ++p) {
        db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                               " COD_SET, ESTOQUE, EST_FISCAL, TIPO_INF_FISC, ORIG_MERC, PESO_LIQ)"
                               " VALUES (1, ?, ?, 'UN', 1, 100000, 100000, '1', '0', 1.5)"),
                {p, QStringLiteral("PRODUTO %1").arg(p)});
        db.exec(QStringLiteral("INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD,"
                               " ESTOQUE, EST_FISCAL) VALUES (1, 1, ?, 100000, 100000)"),
                {p});
        db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF,"
                               " ALIQ_ICMS, RED_BC_ICMS, COD_FISCAL, CST_PIS, ALIQ_PIS,"
                               " CST_COFINS, ALIQ_COFINS, MOD_BC_ICMS) VALUES"
                               " (1, ?, '5102', 'SP', 18, 0, 1, '01', 1.65, '01', 7.6, '3')"),
                {p});
    }
    for (int o = 1; o <= orderCount; ++o) {
        double total = 0;
        for (int i = 1; i <= itemsPerOrder; ++i) {
            const int product = (o * 7 + i * 13) % productCount + 1;
            const double qty = (o + i) % 9 + 1;
            const double unit = 1.5 + product % 17;
            total += qty * unit;
            db.exec(QStringLiteral("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD,"
                                   " UNID, QTD, VR_UNIT, DESCONTO, VR_TOTAL, TIPO_OPER, CANCELADO)"
                                   " VALUES (1, ?, ?, ?, 'UN', ?, ?, 0, ?, 'VDA', 'N')"),
                    {o, i, QString::number(product), qty, unit, qty * unit});
        }
        db.exec(QStringLiteral("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI,"
                               " COD_VEND, COD_PAGTO, TIPO_MOVTO, SITUACAO, DATA, VR_PEDIDO)"
                               " VALUES (1, ?, 1, ?, 3, 10, 1, 'F', ?, ?)"),
                {o, o % 50 + 1, QDateTime(QDate(2026, 12, 10), QTime(0, 0)), total});
        db.exec(QStringLiteral("INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, UF) VALUES"
                               " (1, ?, 'SP')"),
                {o});
    }
    tx.commit();
}

invoicing::PedidoVendaNF argumentsOf(int order)
{
    invoicing::PedidoVendaNF p;
    p.codPed = order;
    p.codEmp = 1;
    p.codCli = order % 50 + 1;
    p.dataPedido = QDate(2026, 12, 10);
    p.modalidadeFrete = QStringLiteral("1");
    p.filialNF = 1;
    p.codPagto = 10;
    p.codTratFisc = QStringLiteral("1");
    p.filialPedido = 1;
    p.codVend = 3;
    p.dataSaida = QDate(2026, 12, 11);
    p.usuario = QStringLiteral("BENCH");
    return p;
}

// Returns the time, or a negative value after printing the first refusal.
double invoices(db::Database &db)
{
    QElapsedTimer timer;
    timer.start();
    for (int o = 1; o <= orderCount; ++o) {
        QString message;
        if (invoicing::GeraNFPedidoVenda(db, argumentsOf(o), message) == 0) {
            std::printf("order %d: %s\n", o, qPrintable(message));
            return -1;
        }
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// One invoice's rows: for each table, each row's non-null columns and their values.
struct Row {
    QStringList columns;
    QVariantList values;
};
using InvoiceRows = std::map<QString, std::vector<Row>>;

std::map<int, InvoiceRows> writtenRows(db::Database &db)
{
    std::map<int, InvoiceRows> out;
    for (const QString &table : invoiceTables) {
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT * FROM %1").arg(table) + ownInvoices, generatedRange);
        while (q.next()) {
            const QSqlRecord r = q.record();
            Row row;
            for (int c = 0; c < r.count(); ++c)
                if (!r.isNull(c)) {
                    row.columns << r.fieldName(c).toUpper();
                    row.values << r.value(c);
                }
            out[r.value(QStringLiteral("COD_LANC")).toInt()][table].push_back(std::move(row));
        }
    }
    return out;
}

void deleteInvoices(db::Database &db)
{
    db::Transaction tx(db);
    for (const QString &table : invoiceTables)
        db.exec(QStringLiteral("DELETE FROM %1").arg(table) + ownInvoices, generatedRange);
    db.exec(QStringLiteral("DELETE FROM NF_LANC_ITEM_INF_COM") + ownInvoices, generatedRange);
    db.exec(QStringLiteral("DELETE FROM NF_LANC_ENDERECO") + ownInvoices, generatedRange);
    tx.commit();
}

// The same rows through one plain INSERT each, one transaction per invoice.
double plainInserts(db::Database &db, const std::map<int, InvoiceRows> &all)
{
    QElapsedTimer timer;
    timer.start();
    for (const auto &[codLanc, invoice] : all) {
        db::Transaction tx(db);
        for (const QString &table : invoiceTables) {
            const auto it = invoice.find(table);
            if (it == invoice.end())
                continue;
            for (const Row &row : it->second) {
                QStringList marks;
                for (qsizetype i = 0; i < row.values.size(); ++i)
                    marks << QStringLiteral("?");
                db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, row.columns.join(u','), marks.join(u',')),
                        row.values);
            }
        }
        tx.commit();
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// The rounds over one database; returns the ratio, or a negative value when an order failed.
double measure(db::Database &db, const char *set)
{
    bench::entraSessaoBench();
    seed(db);

    std::vector<double> made;
    std::vector<double> plain;
    for (int r = 0; r < rounds; ++r) {
        deleteInvoices(db);
        const double ms = invoices(db);
        if (ms < 0)
            return -1;
        made.push_back(ms);
        const std::map<int, InvoiceRows> rows = writtenRows(db);
        deleteInvoices(db);
        plain.push_back(plainInserts(db, rows));
    }
    const double madeMs = tarvo::bench::median(made);
    const double plainMs = tarvo::bench::median(plain);
    std::printf("%s, %s, %d invoices of %d items (one transaction per invoice), median of %d "
                "rounds:\n",
                qPrintable(db.dialect().name()), set, orderCount, itemsPerOrder, rounds);
    std::printf("  GeraNFPedidoVenda:            %9.1f ms  %7.1f invoices/s\n", madeMs,
                orderCount / (madeMs / 1000));
    std::printf("  plain inserts of those rows:  %9.1f ms  %7.1f invoices/s\n", plainMs,
                orderCount / (plainMs / 1000));
    std::printf("  ratio invoice from order / plain inserts: %.1fx (target 30x)\n",
                madeMs / plainMs);
    return madeMs / plainMs;
}

} // namespace

int main(int argc, char **argv)
{
    const bool full = bench::fullSizeRequested(argc, argv);
    QCoreApplication app(argc, argv);
    const auto schemas = {app::registerAppSchema,
                          commercial::registerCommercialSchema,
                          invoicing::registerInvoicingSchema,
                          receivables::registerReceivablesSchema,
                          sales::registerSalesSchema,
                          stock::registerStockSchema,
                          catalogue::registerCatalogueSchema,
                          inventory::registerInventorySchema,
                          nfe::registerNfeSchema,
                          commissions::registerCommissionsSchema,
                          pricing::registerPricingSchema,
                          payables::registerPayablesSchema};
    return bench::runOnBothSets(full, schemas, measure, "invoice from order / plain inserts");
}
