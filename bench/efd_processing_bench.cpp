// The EFD processing and the SINTEGRA file of one branch's month of N invoices of five items
// (2,000 customers, 500 products, two rates and CFOPs per invoice), as the invoicing leaves
// them in NF_LANC and NF_LANC_ITEM:
// - EfdProcessing: the processing run of the month as the window runs it (the period processed
//   again each round), its documents and items written into the work tables NF_C100 and NF_C170;
// - SintegraFile: the SINTEGRA file of the month (records 10 to 90, 54 with every item);
// - BaselinePlainQuery: one plain SELECT of the same invoices and one of their items, every
//   value of every row read.
// Each runs at every size of --invoices=5000,50000 (default 5000); the ratio of each to the
// baseline of its size (target: at most 5), its growth between sizes (at most 11 per 10) and its
// peak memory (peak_MB, and growth_MB over what the process held before it) are printed.
// On SQLite, or on PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a
// server (as tools/with-postgres sets them).

#include "bench/invoice_sizes.h"
#include "bench/peak_memory.h"
#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/nfe_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "taxbooks/efd_processing.h"
#include "taxbooks/sintegra_file.h"
#include "taxbooks/taxbooks_schema.h"
#include "treasury/treasury_schema.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

using namespace tarvo;

namespace {

constexpr int itemsPerInvoice = 5;
constexpr int customerCount = 2000;
constexpr int productCount = 500;
const QDate first(2024, 3, 1);
const QDate last(2024, 3, 31);

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

void fillRegisters(db::Database &db)
{
    db.exec(QStringLiteral(
        "INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ, UF, IE, COD_CFO, CIDADE,"
        " COD_CID_IBGE, CEP, ENDERECO, NUMERO, BAIRRO, TELEFONES, CRT, MATRIZ, VIRTUAL)"
        " VALUES (1, 1, 'Distribuidora Minas', '11222333000181', 'MG', '0623079040081', 5102,"
        " 'BELO HORIZONTE', 3106200, '30140071', 'Av. Afonso Pena', '100', 'Centro',"
        " '3135551234', 3, 'S', 'N')"));
    db.exec(QStringLiteral("INSERT INTO NF_PARAM_EFDPISCOFINS (COD_EMP, IND_TIPO_ATIV,"
                           " IND_APUR_IPI, IGNORA_ENF_DECLA_ICMS_ST) VALUES (1, '1', '0', 'S')"));
    QSqlQuery customer = db.prepare(QStringLiteral(
        "INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, PESSOA_FJ, CNPJ, IE, UF)"
        " VALUES (1, ?, ?, 'J', '11444777000161', '0623079040162', 'MG')"));
    for (int c = 1; c <= customerCount; ++c)
        db.execPrepared(customer, {c, QStringLiteral("Cliente %1").arg(c)});
    QSqlQuery product = db.prepare(QStringLiteral(
        "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM, NBM, ICMS)"
        " VALUES (1, ?, ?, 'UN', '00', '22021000', 18)"));
    for (int p = 1; p <= productCount; ++p)
        db.execPrepared(product, {p, QStringLiteral("Produto %1").arg(p)});
}

// The month's released invoices and their items.
void fillInvoices(db::Database &db, int invoiceCount)
{
    QSqlQuery invoice = db.prepare(QStringLiteral(
        "INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI, CPG, CFOP,"
        " DT_EMISSAO, DT_SAIDA, FLAG, NFE_TIPO_ENTSAI, NFE_CHAVEACESSO, NFE_PROTOCOLO_NFE,"
        " NFE_SITUACAO, NFE_STATUS, RECEBER, FRETE_CONTA, VR_NF, VR_PRODUTOS, BASE_ICMS, VR_ICMS,"
        " VR_PIS, VR_COFINS) VALUES (1, 1, ?, ?, '1', ?, 1, '5.102', ?, ?, 'I', '1', ?,"
        " '131240000000001', '1', '0', 'S', '1', 200, 200, 200, ?, 3.3, 15.2)"));
    QSqlQuery item = db.prepare(QStringLiteral(
        "INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD, VR_TOTAL,"
        " ICMS, CFOP_NFS, SIT_TRIB, BC_ICMS, VR_ICMS, VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS,"
        " VR_LV_ICMS, CST_PIS, BC_PIS, ALIQ_PIS, VR_PIS, CST_COFINS, BC_COFINS, ALIQ_COFINS,"
        " VR_COFINS) VALUES (1, 1, ?, ?, ?, 2, 40, ?, ?, '000', 40, ?, 40, 40, ?, '01', 40,"
        " 1.65, 0.66, '01', 40, 7.6, 3.04)"));
    const double icms = 40.0 * (3 * 0.18 + 2 * 0.12);
    for (int n = 1; n <= invoiceCount; ++n) {
        // Numbered as the days pass, as a distributor's invoices are.
        const QDateTime issued(first.addDays(qint64(n - 1) * 31 / invoiceCount), QTime(10, 0));
        const QString key = QStringLiteral("3124031122233300018155001%1%2")
                                .arg(n, 9, 10, QChar(u'0'))
                                .arg(n, 10, 10, QChar(u'0'));
        db.execPrepared(invoice,
                        {n, n, 1 + n % customerCount, issued, issued.addSecs(3600), key, icms});
        for (int i = 1; i <= itemsPerInvoice; ++i) {
            const int prod = 1 + (n * itemsPerInvoice + i) % productCount;
            const double rate = i <= 3 ? 18.0 : 12.0;
            db.execPrepared(item, {n, i, QString::number(prod), rate,
                                   QString::fromLatin1(i <= 3 ? "5102" : "6102"),
                                   40.0 * rate / 100.0, 40.0 * rate / 100.0});
        }
    }
}

// The database of the size being measured; the previous size's is dropped first, so that the
// memory of one size is never counted in another's.
int currentSize = 0;
std::unique_ptr<testing::TestDatabase> &databaseSlot()
{
    static std::unique_ptr<testing::TestDatabase> t;
    return t;
}

db::Database &database(int invoiceCount)
{
    std::unique_ptr<testing::TestDatabase> &t = databaseSlot();
    if (t && currentSize == invoiceCount)
        return t->db();
    t.reset();
    t = std::make_unique<testing::TestDatabase>(std::initializer_list<void (*)()>{
        app::registerAppSchema, stock::registerStockSchema, commercial::registerCommercialSchema,
        purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
        inventory::registerInventorySchema, treasury::registerTreasurySchema,
        sales::registerSalesSchema, receivables::registerReceivablesSchema, nfe::registerNfeSchema,
        taxbooks::registerTaxbooksSchema});
    currentSize = invoiceCount;
    db::Database &db = t->db();
    db::Transaction tx(db);
    fillRegisters(db);
    fillInvoices(db, invoiceCount);
    tx.commit();
    if (db.engine() == db::Engine::Postgres)
        tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
    return db;
}

// The peak memory of the rounds, and its growth over what the process held before them.
class MemoryWatch {
public:
    MemoryWatch()
    {
        bench::zeraPicoMemoria();
        before_ = bench::memoriaAtualMb();
    }
    void report(benchmark::State &state) const
    {
        const double peak = bench::picoMemoriaMb();
        state.counters["peak_MB"] = peak;
        state.counters["growth_MB"] = peak - before_;
    }

private:
    double before_ = 0;
};

void EfdProcessing(benchmark::State &state, int invoices)
{
    db::Database &db = database(invoices);
    const taxbooks::PedidoProcessamentoEFD pedido{1, {1}, first, last, 0};
    const MemoryWatch memory;
    for (auto _ : state) {
        const taxbooks::PreparacaoEFD prep = taxbooks::PreparaProcessamentoEFD(db, pedido);
        jobs::JobControl ctl;
        const taxbooks::ResultadoProcessamentoEFD r =
            taxbooks::ProcessaRegistrosEFD(db, pedido, prep, ctl);
        if (!r.sucesso()) {
            state.SkipWithError(qPrintable(r.erros.join(u'\n')));
            return;
        }
    }
    memory.report(state);
    state.counters["items"] = db.scalar(QStringLiteral("SELECT COUNT(*) FROM NF_C170")).toDouble();
}

void SintegraFile(benchmark::State &state, int invoices)
{
    db::Database &db = database(invoices);
    const MemoryWatch memory;
    int lines = 0;
    for (auto _ : state) {
        taxbooks::ParametrosSintegra p;
        p.empresa = 1;
        p.filial = 1;
        p.dataIni = first;
        p.dataFim = last;
        p.contato = QStringLiteral("BENCH");
        p.arquivo = folder().filePath(QStringLiteral("SINTEGRA.TXT"));
        QString falha;
        const taxbooks::ResultadoSintegra r = taxbooks::GeraSintegra(
            db, p, [&falha](const QString &texto, taxbooks::CorLogSintegra cor) {
                if (cor == taxbooks::CorLogSintegra::Vermelho && falha.isEmpty())
                    falha = texto;
            });
        if (!r.gerado) {
            state.SkipWithError(qPrintable(falha.isEmpty() ? QStringLiteral("run failed") : falha));
            return;
        }
        lines = r.gravados;
    }
    memory.report(state);
    state.counters["lines"] = lines;
}

// The invoices and items the processing reads, by two plain statements, every value read.
void BaselinePlainQuery(benchmark::State &state, int invoices)
{
    db::Database &db = database(invoices);
    const MemoryWatch memory;
    qint64 values = 0;
    for (auto _ : state) {
        values = 0;
        const QVariantList period{1, 1, QDateTime(first, QTime(0, 0)),
                                  QDateTime(last.addDays(1), QTime(0, 0))};
        for (const char *sql :
             {"SELECT L.* FROM NF_LANC L WHERE L.COD_EMP = ? AND L.COD_DIV = ?"
              " AND L.DT_EMISSAO >= ? AND L.DT_EMISSAO < ? ORDER BY L.COD_LANC",
              "SELECT I.* FROM NF_LANC L JOIN NF_LANC_ITEM I ON I.COD_EMP = L.COD_EMP"
              " AND I.COD_LANC = L.COD_LANC WHERE L.COD_EMP = ? AND L.COD_DIV = ?"
              " AND L.DT_EMISSAO >= ? AND L.DT_EMISSAO < ? ORDER BY I.COD_LANC, I.ITEM"}) {
            QSqlQuery q = db.exec(QString::fromLatin1(sql), period);
            const int columns = q.record().count();
            while (q.next())
                for (int c = 0; c < columns; ++c)
                    values += q.value(c).isNull() ? 0 : 1;
        }
    }
    memory.report(state);
    state.counters["values"] = double(values);
}

} // namespace

int main(int argc, char **argv)
{
    const QList<int> sizes = bench::invoiceSizesRequested(argc, argv);
    benchmark::Initialize(&argc, argv);
    const char *const names[] = {"EfdProcessing", "SintegraFile", "BaselinePlainQuery"};
    void (*const runs[])(benchmark::State &, int) = {EfdProcessing, SintegraFile,
                                                     BaselinePlainQuery};
    for (int size : sizes)
        for (int f = 0; f < 3; ++f)
            benchmark::RegisterBenchmark(bench::sizedName(names[f], size).c_str(), runs[f], size)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
                ->UseRealTime();
    std::printf("%s, %d items per invoice\n", qPrintable(database(sizes.first()).dialect().name()),
                itemsPerInvoice);
    tarvo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (int size : sizes)
        for (const char *f : {"EfdProcessing", "SintegraFile"})
            reporter.printRatio(bench::sizedName(f, size),
                                bench::sizedName("BaselinePlainQuery", size));
    for (qsizetype k = 1; k < sizes.size(); ++k)
        for (const char *f : names)
            reporter.printRatio(bench::sizedName(f, sizes[k]), bench::sizedName(f, sizes[k - 1]));
    // before the statics of Qt's SQL module go
    databaseSlot().reset();
    return reporter.exitCode();
}
