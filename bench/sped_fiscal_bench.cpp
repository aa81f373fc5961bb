// The SPED Fiscal (EFD ICMS/IPI) and EFD Contribuições files of one branch's month: N processed
// invoices of five items each in the work tables NF_C100 and NF_C170 (filled here as the EFD
// processing leaves them: 2,000 customers, 500 products, two rates and CFOPs per invoice), with
// every item's C170:
// - SpedFiscalFile: GeraSpedFiscal014 as the window runs it, blocks 0 to 9 through the pipe
//   writer and its catalogue, into "SPED.TXT"; SpedFiscalFile018 the same for layout 18;
// - ContribuicoesFile: the EFD Contribuições run of the month (documental, layout 6);
// - BaselinePlainWriter: one plain SELECT of the same documents and items, each row written as
//   a pipe line of its columns through a buffered file, as many lines as the SPED file has.
// Each runs at every size of --invoices=5000,50000 (default 5000); the ratio of each file to the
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
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "taxbooks/efd/sped_fiscal_generator.h"
#include "taxbooks/efd/sped_fiscal_run.h"
#include "taxbooks/efd_contribuicoes/geracao_contribuicoes.h"
#include "taxbooks/efd_contribuicoes/rotinas_contribuicoes.h"
#include "taxbooks/efd_processing.h"
#include "taxbooks/taxbooks_schema.h"
#include "treasury/treasury_schema.h"

#include <QFile>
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
const int customerCount = tarvo::bench::smokeOr(2000, 20);
const int productCount = tarvo::bench::smokeOr(500, 20);
const QDate first(2024, 3, 1);
const QDate last(2024, 3, 31);

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

void fillRegisters(db::Database &db)
{
    db.exec(QStringLiteral("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ, UF, IE,"
                           " COD_CID_IBGE, CEP, ENDERECO, NUMERO, BAIRRO, CRT, MATRIZ) VALUES (1,"
                           " 1, 'Distribuidora Minas', '11222333000181', 'MG', '0623079040081',"
                           " 3106200, '30140071', 'Av. Afonso Pena', '100', 'Centro', 3, 'S')"));
    db.exec(QStringLiteral("INSERT INTO NF_PARAM_EFDPISCOFINS (COD_EMP, VERSAO_LAYOUT,"
                           " IND_SIT_ESP, IND_NAT_PJ, IND_TIPO_ATIV, COD_INC_TRIB,"
                           " COD_IND_MET_CRED_COMUM, COD_IND_TIPO_CONTR_PER, IND_REG_CUM_0110,"
                           " TMP_TIME_OUT, IGNORA_ENF_DECLA_ICMS_ST, BLOCO_K_PADRAO) VALUES (1,"
                           " '6', '', '00', '1', '1', '1', '1', '', 0, 'S', 'N')"));
    db.exec(QStringLiteral("INSERT INTO NF_PARAM_SPED_FILIAL (COD_EMP, COD_DIV, PERFIL,"
                           " ENV_C197_RJ, LEIAUTE_K010, DIAS_VENCTO, COD_OR_E116) VALUES (1, 1,"
                           " 'A', 'N', 0, 10, '000')"));
    db.exec(QStringLiteral("INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF, COD_IBGE,"
                           " COD_PAIS) VALUES (1, 10, 'Belo Horizonte', 'MG', 3106200, 1058)"));
    db.exec(QStringLiteral("INSERT INTO NF_DADOS_CONTABILISTA (COD_EMP, CRC, NOME, CPF, COD_CID,"
                           " CEP, EMAIL, PATH_ARQUIVO, PATH_ARQUIVO_SPED_FISCAL) VALUES (1,"
                           " 'MG-12345', 'Contador Um', '52998224725', 10, '30140071',"
                           " 'contador@exemplo.com.br', ?, ?)"),
            {folder().path(), folder().path()});
    db.exec(QStringLiteral("INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO) VALUES"
                           " (1, 'UN', 'Unidade')"));
    QSqlQuery customer = db.prepare(QStringLiteral(
        "INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, PESSOA_FJ, CNPJ, UF, CIDADE,"
        " ENDERECO, NUMERO, BAIRRO) VALUES (1, ?, ?, 'J', '11444777000161', 'MG', 10, 'Rua B',"
        " '5', 'Sul')"));
    for (int c = 1; c <= customerCount; ++c)
        db.execPrepared(customer, {c, QStringLiteral("Cliente %1").arg(c)});
    QSqlQuery product = db.prepare(QStringLiteral(
        "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM, NBM) VALUES"
        " (1, ?, ?, 'UN', '00', '22021000')"));
    for (int p = 1; p <= productCount; ++p)
        db.execPrepared(product, {p, QStringLiteral("Produto %1").arg(p)});
}

// The work tables as the processing of the month leaves them.
void fillWorkTables(db::Database &db, int invoiceCount)
{
    QSqlQuery doc = db.prepare(QStringLiteral(
        "INSERT INTO NF_C100 (COD_EMP, COD_DIV, ID_C100, IND_OPER, IND_EMIT, COD_PART, COD_MOD,"
        " COD_SIT, SER, NUM_DOC, CHV_NFE, DT_DOC, DT_E_S, DT_TRIB, VL_DOC, IND_PGTO, VL_DESC,"
        " VL_MERC, IND_FRT, VL_BC_ICMS, VL_ICMS, VL_PIS, VL_COFINS, TAB_RELACAO, ID_RELACAO, UF,"
        " CNPJ_CPF) VALUES (1, 1, ?, '1', '0', ?, '55', '00', '1', ?, ?, ?, ?, ?, ?, '1', 0, ?,"
        " '0', ?, ?, ?, ?, 'NF_LANC', ?, 'MG', '11444777000161')"));
    QSqlQuery item = db.prepare(QStringLiteral(
        "INSERT INTO NF_C170 (COD_EMP, COD_DIV, ID_C170, ID_C100, NUM_ITEM, COD_ITEM,"
        " DESCR_COM, QTD, UNID, VL_ITEM, VL_DESC, IND_MOV, CST_ICMS, CFOP, VL_BC_ICMS, ALIQ_ICMS,"
        " VL_ICMS, CST_PIS, VL_BC_PIS, ALIQ_PIS, VL_PIS, CST_COFINS, VL_BC_COFINS, ALIQ_COFINS,"
        " VL_COFINS) VALUES (1, 1, ?, ?, ?, ?, ?, 2, 'UN', 40, 0, '0', ?, ?, 40, ?, ?, '01', 40,"
        " 1.65, 0.66, '01', 40, 7.6, 3.04)"));
    for (int n = 1; n <= invoiceCount; ++n) {
        // Numbered as the days pass, as a distributor's invoices are.
        const QDate day = first.addDays(qint64(n - 1) * 31 / invoiceCount);
        const QString key = QStringLiteral("3124031122233300018155001%1%2")
                                .arg(n, 9, 10, QChar(u'0'))
                                .arg(n, 10, 10, QChar(u'0'));
        const double icms = 40.0 * (3 * 0.18 + 2 * 0.12);
        db.execPrepared(doc, {n, QStringLiteral("CLI%1").arg(1 + n % customerCount), n, key, day,
                              day, day, 40.0 * itemsPerInvoice, 40.0 * itemsPerInvoice,
                              40.0 * itemsPerInvoice, icms, 0.66 * itemsPerInvoice,
                              3.04 * itemsPerInvoice, n});
        for (int i = 1; i <= itemsPerInvoice; ++i) {
            const int prod = 1 + (n * itemsPerInvoice + i) % productCount;
            const double rate = i <= 3 ? 18.0 : 12.0;
            db.execPrepared(item, {qint64(n) * 10 + i, n, i, QString::number(prod),
                                   QStringLiteral("Produto %1").arg(prod), QStringLiteral("000"),
                                   i <= 3 ? 5102 : 6102, rate, 40.0 * rate / 100.0});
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
        sales::registerSalesSchema, taxbooks::registerTaxbooksSchema});
    currentSize = invoiceCount;
    db::Database &db = t->db();
    db::Transaction tx(db);
    fillRegisters(db);
    fillWorkTables(db, invoiceCount);
    tx.commit();
    if (db.engine() == db::Engine::Postgres)
        tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
    return db;
}

taxbooks::efd::TParamGeracao options()
{
    taxbooks::efd::TParamGeracao p;
    p.empresa = 1;
    p.CodFilial = 1;
    p.DataInicial = first;
    p.DataFinal = last;
    p.usuario = QStringLiteral("BENCH");
    p.pastaSaida = folder().path();
    p.crcContabilista = QStringLiteral("MG-12345");
    p.registros = taxbooks::efd::marcacaoInicialSped(taxbooks::efd::ParametrosListaSped{});
    p.registros[QStringLiteral("C170")] = true;
    return p;
}

std::map<int, int> fileLines; // by size: the SPED file's lines, which the baseline writes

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

using Gerador = taxbooks::efd::ResultadoSped (*)(db::Database &, taxbooks::efd::TParamGeracao &,
                                                 jobs::JobControl &);

void geraArquivo(benchmark::State &state, int invoices, Gerador gera)
{
    db::Database &db = database(invoices);
    const MemoryWatch memory;
    for (auto _ : state) {
        taxbooks::efd::TParamGeracao p = options();
        jobs::JobControl ctl;
        const taxbooks::efd::ResultadoSped r = gera(db, p, ctl);
        fileLines[invoices] = r.linhas;
        if (p.ErroGeracao || !r.erros.isEmpty()) {
            state.SkipWithError(qPrintable(r.erros.value(0, QStringLiteral("run failed"))));
            return;
        }
    }
    memory.report(state);
    state.counters["invoices"] = invoices;
    state.counters["lines"] = fileLines[invoices];
}

void SpedFiscalFile(benchmark::State &state, int invoices)
{
    geraArquivo(state, invoices, taxbooks::efd::GeraSpedFiscal014);
}

void SpedFiscalFile018(benchmark::State &state, int invoices)
{
    geraArquivo(state, invoices, taxbooks::efd::GeraSpedFiscal018);
}

void ContribuicoesFile(benchmark::State &state, int invoices)
{
    namespace contrib = taxbooks::efd_contribuicoes;
    db::Database &db = database(invoices);
    const MemoryWatch memory;
    for (auto _ : state) {
        contrib::TParamGeracao p;
        p.ListaFiliais = QStringLiteral("(1)");
        p.DataInicial = first;
        p.DataFinal = last;
        p.empresa = 1;
        p.usuario = QStringLiteral("BENCH");
        p.pastaSaida = folder().path();
        p.contabilista = QStringLiteral("Contador Um");
        const contrib::DesfechoContribuicoes d = contrib::GeraArquivoContribuicoes(db, p, 6, true);
        if (d.estado != contrib::DesfechoContribuicoes::Estado::Gerado) {
            state.SkipWithError(qPrintable(d.erros.value(0, d.mensagem)));
            return;
        }
    }
    memory.report(state);
    state.counters["invoices"] = invoices;
}

// The same documents and items read by two plain statements and written as pipe lines of their
// columns through a buffered file, going round the rows until as many lines as the file's.
void BaselinePlainWriter(benchmark::State &state, int invoices)
{
    db::Database &db = database(invoices);
    const int lines = fileLines.count(invoices) ? fileLines[invoices] : invoices * 7;
    const MemoryWatch memory;
    int written = 0;
    for (auto _ : state) {
        QFile out(folder().filePath(QStringLiteral("PLAIN.TXT")));
        if (!out.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the plain file");
            return;
        }
        const QVariantList period{1, 1, first, last};
        QSqlQuery d = db.exec(QStringLiteral("SELECT * FROM NF_C100 WHERE COD_EMP = ?"
                                             " AND COD_DIV = ? AND DT_TRIB >= ? AND DT_TRIB <= ?"
                                             " ORDER BY ID_C100"),
                              period);
        const db::RowSet docs = db::RowSet::fromQuery(d);
        QSqlQuery i = db.exec(QStringLiteral("SELECT I.* FROM NF_C100 D JOIN NF_C170 I"
                                             " ON I.ID_C100 = D.ID_C100 WHERE D.COD_EMP = ?"
                                             " AND D.COD_DIV = ? AND D.DT_TRIB >= ?"
                                             " AND D.DT_TRIB <= ? ORDER BY I.ID_C100, I.NUM_ITEM"),
                              period);
        const db::RowSet items = db::RowSet::fromQuery(i);
        // Going round the items needs at least one.
        if (items.isEmpty() && docs.size() < lines) {
            state.SkipWithError("the period has no items to write");
            return;
        }
        QByteArray buffer;
        const auto line = [&](const char *reg, const QVariantList &row) {
            buffer += reg;
            for (const QVariant &v : row) {
                buffer += v.toString().toLatin1();
                buffer += '|';
            }
            buffer += "\r\n";
            if (buffer.size() > (1 << 16)) {
                out.write(buffer);
                buffer.clear();
            }
        };
        for (qsizetype k = 0; k < lines; ++k) {
            if (k < docs.size())
                line("|C100|", docs.rows[k]);
            else
                line("|C170|", items.rows[(k - docs.size()) % items.size()]);
        }
        out.write(buffer);
        written = lines;
    }
    memory.report(state);
    state.counters["lines"] = written;
}

} // namespace

int main(int argc, char **argv)
{
    const QList<int> sizes = bench::invoiceSizesRequested(argc, argv);
    benchmark::Initialize(&argc, argv);
    const char *const files[] = {"SpedFiscalFile", "SpedFiscalFile018", "ContribuicoesFile"};
    void (*const runs[])(benchmark::State &, int) = {SpedFiscalFile, SpedFiscalFile018,
                                                     ContribuicoesFile, BaselinePlainWriter};
    for (int size : sizes)
        for (int f = 0; f < 4; ++f)
            benchmark::RegisterBenchmark(
                bench::sizedName(f < 3 ? files[f] : "BaselinePlainWriter", size).c_str(), runs[f],
                size)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
                ->UseRealTime();
    std::printf("%s, %d items per invoice\n", qPrintable(database(sizes.first()).dialect().name()),
                itemsPerInvoice);
    tarvo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (int size : sizes)
        for (const char *f : files)
            reporter.printRatio(bench::sizedName(f, size),
                                bench::sizedName("BaselinePlainWriter", size));
    for (qsizetype k = 1; k < sizes.size(); ++k)
        for (const char *f : files)
            reporter.printRatio(bench::sizedName(f, sizes[k]), bench::sizedName(f, sizes[k - 1]));
    // before the statics of Qt's SQL module go
    databaseSlot().reset();
    return reporter.exitCode();
}
