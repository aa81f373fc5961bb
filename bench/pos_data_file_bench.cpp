// The data file of a register (GeraArquivosPdv: the products routine, the product filter, the
// layout's lines and the file written under a temporary name) for 100,000 products in layouts
// "U" and "A", against reading the same product rows with a plain query and writing the same
// bytes to a file, in the same run (target: under 2x); by the routines and by the program's own
// queries, each the median of five rounds of both sides taken in turn. --products=N measures
// another size.
// SQLite, or PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a server;
// with --full the same again over the full-size database (bench/large_database.h).

#include "bench/bench_session.h"
#include "bench/large_database.h"
#include "bench/median.h"
#include "bench/smoke.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "retail/gerador_arquivos_pdv.h"
#include "retail/retail_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

int productCount = 100000;
int rounds = 5;
constexpr int firstProduct = 800001;
const int aliquotas[] = {7, 12, 18, 25, 98};

// Registers 81 ("U") and 82 ("A") of branch 1 of company 1, writing into `pasta`.
void seed(db::Database &db, const QString &pasta)
{
    db::Transaction tx(db);
    for (const auto &[codigo, layout] : {std::pair{81, "U"}, std::pair{82, "A"}})
        db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, COD_DIV, CFOP, "
                "TIPO_LAYOUT, VERSAO_LAYOUT, NOME_ARQ_PRODUTOS, PATH_CAIXA, TIPO_EMISSAO, ATIVO) "
                "VALUES (1, ?, ?, 1, '5102', ?, '2.2', ?, ?, 0, 'S')"_s,
                {codigo, u"CAIXA %1"_s.arg(codigo), QString::fromLatin1(layout),
                 u"bench%1"_s.arg(codigo), pasta});
    QSqlQuery insere = db.prepare(
        u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, ABREV, UNID, PROCODBAR, ICMS, "
        "VR_VENDA, VR_COMPRA, CLASSFISCAL, ORIG_MERC, INC_ICM) VALUES (1, ?, ?, ?, 'UN', ?, ?, ?, "
        "?, '10063021', '0', 'S')"_s);
    for (int i = 0; i < productCount; ++i) {
        const int p = firstProduct + i;
        db.execPrepared(insere, {p, u"PRODUTO DE BENCH %1"_s.arg(p), u"PROD %1"_s.arg(p),
                                 QString::number(7890000000000LL + p), aliquotas[i % 5],
                                 1 + (i % 997) / 10.0, 0.5 + (i % 991) / 20.0});
    }
    tx.commit();
}

// The file's bytes written again, after the same rows read by a plain query.
double baseline(db::Database &db, const QString &arquivo)
{
    QFile lido(arquivo);
    if (!lido.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = lido.readAll();
    QElapsedTimer t;
    t.start();
    QSqlQuery q = db.exec(u"SELECT COD_PROD, PROCODBAR, DESCRICAO, UNID, ICMS, VR_VENDA, "
                          "VR_COMPRA, ABREV, CLASSFISCAL, ORIG_MERC FROM CE_PRODUTOS WHERE "
                          "COD_EMP = 1 AND INC_ICM = 'S' ORDER BY COD_PROD"_s);
    qint64 linhas = 0;
    while (q.next())
        linhas += q.value(0).toLongLong() > 0;
    QFile f(arquivo + u".copia"_s);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || linhas == 0)
        return -1;
    f.close();
    return double(t.nsecsElapsed()) / 1e6;
}

// One run of the routine for one register and then the baseline over the file it wrote; false
// when the register got no file.
bool runRound(db::Database &db, int caixa, bool consultasCliente, double &ms, double &base)
{
    QList<retail::CaixaGeracaoPdv> caixas = retail::CaixasGeracaoPdv(db, 1, 1);
    for (retail::CaixaGeracaoPdv &c : caixas)
        c.selecionado = c.codigo == caixa;
    jobs::JobControl controle;
    QElapsedTimer t;
    t.start();
    const retail::ResultadoGeracaoPdv r =
        retail::GeraArquivosPdv(db, {1, u"BENCH"_s, false, consultasCliente}, caixas, controle);
    ms = double(t.nsecsElapsed()) / 1e6;
    if (r.erro || r.arquivos.size() != 1) {
        std::printf("the register %d got no file: %s\n", caixa,
                    qPrintable(controle.logLines().join(u'\n')));
        return false;
    }
    base = baseline(db, r.arquivos.first());
    return base > 0;
}

double measure(db::Database &db, const char *set)
{
    bench::entraSessaoBench();
    // The full-size database is generated without the register tables: they are added here.
    db::applySchema(db);
    QTemporaryDir pasta;
    seed(db, pasta.path());
    std::printf("%s, %s, %d products, median of %d rounds (fastest-slowest):\n",
                qPrintable(db.dialect().name()), set, productCount, rounds);
    double pior = 0;
    for (const bool consultasCliente : {false, true})
    for (int caixa : {81, 82}) {
        // A round each, one side after the other: a moment of the shared machine's load falls on
        // one round of both rather than on the only figure of one side.
        std::vector<double> gera, base;
        for (int r = 0; r < rounds; ++r)
            if (!runRound(db, caixa, consultasCliente, gera.emplace_back(), base.emplace_back()))
                return -1;
        const double ms = bench::median(gera);
        const double b = bench::median(base);
        std::printf("    layout %s, %s: GeraArquivosPdv %8.1f ms (%.0f-%.0f), plain read and "
                    "write %8.1f ms (%.0f-%.0f), ratio %.2fx\n",
                    caixa == 81 ? "U" : "A", consultasCliente ? "own queries" : "routines", ms,
                    *std::min_element(gera.begin(), gera.end()),
                    *std::max_element(gera.begin(), gera.end()), b,
                    *std::min_element(base.begin(), base.end()),
                    *std::max_element(base.begin(), base.end()), ms / b);
        pior = std::max(pior, ms / b);
    }
    return pior;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--products=", 11) == 0)
            productCount = std::max(1, std::atoi(argv[i] + 11));
    productCount = bench::smokeOr(productCount, 5);
    rounds = bench::smokeOr(rounds, 1);
    const bool full = bench::fullSizeRequested(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    setHomeFolder(home.path());
    const auto schemas = {app::registerAppSchema,         catalogue::registerCatalogueSchema,
                          commercial::registerCommercialSchema,
                          stock::registerStockSchema,     sales::registerSalesSchema,
                          pricing::registerPricingSchema, receivables::registerReceivablesSchema,
                          invoicing::registerInvoicingSchema, retail::registerRetailSchema};
    return bench::runOnBothSets(full, schemas, measure, "data file / plain read and write");
}
