// One Palm handheld's total pack: its sources read (products by list with the van branch's
// stock, customers with their instalments, credit, financial position, price lists, route,
// classes, cities and terms), the Palm tables written and packed, against the baseline of a
// plain read of the same tables' rows, in the same run. SQLite, or PostgreSQL when
// TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as tools/with-postgres sets
// them). With --full (or TARVO_BENCH_FULL=1) the same again over the full-size database
// (bench/large_database.h: 50,000 products, 20,000 customers), both ratios at the end. On
// PostgreSQL each set's statements also pass the plan guard's check for reads per row.

#include "bench/bench_session.h"
#include "bench/large_database.h"
#include "bench/median.h"
#include "bench/smoke.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/schema.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/saldo_verba_vendedor.h"
#include "sales/sales_schema.h"
#include "salesforce/distribution/fontes_palm.h"
#include "salesforce/distribution/pacote_palm.h"
#include "salesforce/distribution/tabelas_palm.h"
#include "salesforce/salesforce_schema.h"
#include "salesforce/tdm_monitor_distrib.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace tarvo;
using namespace tarvo::salesforce;

namespace {

const int productCount = tarvo::bench::smokeOr(5000, 20);
const int customerCount = tarvo::bench::smokeOr(2000, 10);
constexpr int rounds = 3;
const QDate kHoje(2026, 5, 4);

void seed(db::Database &db)
{
    db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, ATIVO, HABVLRCOMPRA,"
                           " TAMANHO_BLOCO) VALUES (1, 'B1', 'PALM', 'S', 'S', 4096)"));
    db.exec(QStringLiteral("INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO, ID_PDA)"
                           " VALUES (1, 3, 'VENDEDOR', 'S', 'B1')"));
    db.exec(QStringLiteral("INSERT INTO PDAS_CONFIG (COD_EMP, SINC_PROD_NEGZERADO) VALUES (1, 'S')"));
    db.exec(QStringLiteral("INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO,"
                           " HAB_LST_PDA) VALUES (1, 'A', 'LISTA A', 'S', 'S')"));
    QSqlQuery produto = db.prepare(QStringLiteral(
        "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, VR_VENDA,"
        " VR_COMPRA) VALUES (1, ?, ?, 'UN', ?, 9.9, 4.5)"));
    QSqlQuery filial = db.prepare(QStringLiteral(
        "INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, QTD_EMPENHO)"
        " VALUES (1, 2, ?, 50, 5)"));
    for (int p = 1; p <= productCount; ++p) {
        db.execPrepared(produto, {p, QStringLiteral("PRODUTO %1").arg(p), p % 40});
        db.execPrepared(filial, {p});
    }
    // The handheld list holds every active product of the company, the generated ones too (a
    // Palm table holds at most 65,535 records: two lists of the full-size catalogue would not
    // fit).
    db.exec(QStringLiteral("INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD,"
                           " VR_VENDA, ATIVO, DESCONTO_MAXIMO) SELECT 1, L.COD_LSTPRC, P.COD_PROD,"
                           " 10, 'S', 5 FROM CE_PRODUTOS P, VD_LISTAPRECO L WHERE P.COD_EMP = 1"
                           " AND L.COD_EMP = 1"));
    QSqlQuery cliente = db.prepare(QStringLiteral(
        "INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, VENDEDOR, CLIVLRLIMCRD, VISITA,"
        " SEQ_ENTREGA) VALUES (1, ?, ?, 3, 1000, 'SEGUNDA', ?)"));
    QSqlQuery titulo = db.prepare(QStringLiteral(
        "INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA, VALOR)"
        " VALUES (1, 1, ?, 'DM', 'B', ?, ?, 80)"));
    QSqlQuery parcela = db.prepare(QStringLiteral(
        "INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_VECTO,"
        " VR_PAR) VALUES (1, 1, ?, 'DM', 'B', ?, ?, 40)"));
    for (int c = 1; c <= customerCount; ++c) {
        db.execPrepared(cliente, {c, QStringLiteral("CLIENTE %1").arg(c), c});
        db.execPrepared(titulo, {c, c, QDateTime(kHoje.addDays(-40), QTime(0, 0))});
        for (int p = 1; p <= 2; ++p)
            db.execPrepared(parcela, {c, p, QDateTime(kHoje.addDays(30 * p - 45), QTime(0, 0))});
    }
    // The generated customers of the full-size database are the seller's too.
    db.exec(QStringLiteral("UPDATE TCLIENTES SET VENDEDOR = 3 WHERE COD_EMP = 1"));
    tx.commit();
}

const QStringList &tabelasPacote()
{
    static const QStringList t{
        QStringLiteral("PRODUTOS.PDB"),       QStringLiteral("CLASSES.PDB"),
        QStringLiteral("LSTPRCPRODUTOS.PDB"), QStringLiteral("CIDADES.PDB"),
        QStringLiteral("CONDPAGTO.PDB"),      QStringLiteral("CLIENTES.PDB"),
        QStringLiteral("CONFIG.PDB"),         QStringLiteral("POSIC_FINANCEIRA.PDB"),
        QStringLiteral("CRED_CLI.PDB"),       QStringLiteral("ROTEIRO_VISITA.PDB"),
        QStringLiteral("LSTPRC_ITEMQTD.PDB"), QStringLiteral("SINC_AUTO.PDB")};
    return t;
}

// The handheld's sources, its tables and the pack; the pack's bytes, or -1.
qint64 pacoteTotal(db::Database &db, const QString &pasta)
{
    TdmMonitorDistrib dm(db);
    dm.DefinePasta(pasta);
    const SP_ERP_CONSPDA_LISTAPRODUTOS_Args args{.PCOD_EMP = 1, .PVENDEDOR = 3,
                                                 .PPROD_VINCLSTPRC = QStringLiteral("S"),
                                                 .PCOD_FIL = 2,
                                                 .PHAB_PRONTAENTREGA = QStringLiteral("S")};
    dm.GravaProdutos(SP_ERP_CONSPDA_LISTAPRODUTOS(db, args), QStringLiteral("S"),
                     QStringLiteral("S"));
    dm.GravaClasses(SP_ERP_CONSPDA_CLASSE(db, 1));
    dm.GravaListaPrecoProdutos(SP_ERP_CONSPDA_LSTPRCPROD(db, 1, 3, 2, QStringLiteral("S")));
    dm.GravaCidades(SP_ERP_CONSPDA_CIDADES(db, 1));
    dm.GravaCondPagto(SP_ERP_CONSPDA_CONDPAGTO(db, 1));
    dm.GravaClientes(
        SP_ERP_CONSCLIENTE_PARA_GERAR_PDB(db, 1, QStringLiteral("B1"), QStringLiteral("N"), kHoje));
    dm.GravaConfig(SP_ERP_CONS_CONFIG_GERAR_PDB(db, 1, QStringLiteral("B1")));
    dm.GravaPosicaoFinanceira(SP_ERP_CONSPARCELAS_PARA_GERAR_PDB(db, 1, QStringLiteral("B1")));
    dm.GravaCreditoClientes(ConsultaCreditoClientes(db, 1, 3, kHoje));
    dm.GravaRoteiroVisita(SP_ERP_CONSPDA_ROTEIRO_VISITA(db, 1, 3));
    dm.GravaPrecoPorQuantidade(SP_ERP_CONS_ITENS_LSTPRC_ITEMQTD(db, 1), QStringLiteral("N"));
    dm.GravaSincAuto(ConsultaSincAuto(db, 1, QStringLiteral("B1")));
    PacotePalm pacote;
    if (pacote.IniciaPacotePalm(pasta, QStringLiteral("PDBCOMPAC.bench.pdb"),
                                QStringLiteral("PDBCOMPAC.bench"), "PDBP") != 0)
        return -1;
    for (const QString &t : tabelasPacote())
        if (const int c = pacote.AdicionaArquivoPacotePalm(pasta, t, 4096)) {
            std::printf("%s: %d\n", qPrintable(t), c);
            return -1;
        }
    if (pacote.FinalizaPacotePalm() != 0)
        return -1;
    return QFileInfo(QDir(pasta).filePath(QStringLiteral("PDBCOMPAC.bench.pdb"))).size();
}

// The baseline: the same tables' rows of the company, read plainly.
qsizetype leituraSimples(db::Database &db)
{
    qsizetype linhas = 0;
    for (const char *sql :
         {"SELECT * FROM CE_PRODUTOS WHERE COD_EMP = 1", "SELECT * FROM CE_ESTOQUEFILIAL"
                                                         " WHERE COD_EMP = 1 AND COD_FIL = 2",
          "SELECT * FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1",
          "SELECT * FROM TCLIENTES WHERE COD_EMP = 1",
          "SELECT * FROM CR_PARCELAS WHERE COD_EMP = 1 AND DT_PAGTO IS NULL"}) {
        QSqlQuery q = db.exec(QString::fromLatin1(sql));
        linhas += db::RowSet::fromQuery(q).size();
    }
    return linhas;
}

// PostgreSQL: the pack's statements under the plan guard, planned as over a database never
// analysed; none may read a big table again for each row of another.
bool semReleituraPorLinha(db::Database &db, const QString &pasta)
{
    if (db.engine() != db::Engine::Postgres)
        return true;
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const qint64 bytes = pacoteTotal(db, pasta);
    db.setStatementRecorder(nullptr);
    const std::vector<tarvo::testing::PlanScan> scans =
        tarvo::testing::ScansPerRowWhenFresh(db, gravador.statements());
    for (const tarvo::testing::PlanScan &s : scans)
        std::printf("reads %s per row (%s)\n  %s\n", qPrintable(s.table), qPrintable(s.planLine),
                    qPrintable(tarvo::testing::OneLine(s.sql)));
    return bytes >= 0 && scans.empty();
}

double measure(db::Database &db, const char *set)
{
    bench::entraSessaoBench();
    // The full-size database is generated without the handheld tables: they are added here.
    db::applySchema(db);
    QTemporaryDir home;
    setHomeFolder(home.path());
    const QString pasta = QDir(home.path()).filePath(QStringLiteral("AFV/PDB"));
    QDir().mkpath(pasta);
    seed(db);
    std::vector<double> simples;
    std::vector<double> pacote;
    qint64 bytes = 0;
    qsizetype linhas = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        linhas = leituraSimples(db);
        simples.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        try {
            bytes = pacoteTotal(db, pasta);
        } catch (const std::exception &e) {
            std::printf("%s\n", e.what());
            return -1;
        }
        if (bytes < 0)
            return -1;
        pacote.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    try {
        if (!semReleituraPorLinha(db, pasta))
            return -1;
    } catch (const std::exception &e) {
        std::printf("%s\n", e.what());
        return -1;
    }
    const double simplesMs = tarvo::bench::median(simples);
    const double pacoteMs = tarvo::bench::median(pacote);
    std::printf("%s, %s, one handheld, median of %d rounds:\n", qPrintable(db.dialect().name()),
                set, rounds);
    std::printf("  sources, tables and pack: %9.1f ms  (%lld bytes)\n", pacoteMs,
                static_cast<long long>(bytes));
    std::printf("  plain read of the rows:   %9.1f ms  (%lld rows)\n", simplesMs,
                static_cast<long long>(linhas));
    std::printf("  ratio pack / plain read: %.1fx\n", pacoteMs / simplesMs);
    return pacoteMs / simplesMs;
}

} // namespace

int main(int argc, char **argv)
{
    const bool full = bench::fullSizeRequested(argc, argv);
    QCoreApplication app(argc, argv);
    const auto schemas = {app::registerAppSchema,         commercial::registerCommercialSchema,
                          stock::registerStockSchema,     pricing::registerPricingSchema,
                          receivables::registerReceivablesSchema,
                          invoicing::registerInvoicingSchema, sales::registerSalesSchema,
                          registerSalesforceSchema, catalogue::registerCatalogueSchema};
    return bench::runOnBothSets(full, schemas, measure, "handheld pack / plain read");
}
