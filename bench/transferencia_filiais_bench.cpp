// The send run of 2,000 listed paid payable instalments (1,000 supplier titles of two
// instalments) to a branch's own database, checks, titles, instalments, source marks and usage
// row included,
// against plain inserts of the same titles and instalments into the same destination in the
// same run: the ratio is the transfer's cost (target: under 3). On SQLite (two files), or on
// PostgreSQL (two databases) when TARVO_TEST_ENGINE=postgres and the PG* variables name a
// server (as tools/with-postgres sets them).

#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "framework/app/app_schema.h"
#include "framework/app/conexao_filial.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "payables/transferencia_filiais_cp.h"
#include "treasury/treasury_schema.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tarvo;

namespace {

const int titulos = tarvo::bench::smokeOr(1000, 5);

const QString kTabelas = QStringLiteral(
    "CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER NOT NULL,"
    " FANTASIA VARCHAR(40), RAZAO_SOCIAL VARCHAR(50), CNPJ VARCHAR(14),"
    " PRIMARY KEY (COD_EMP, COD_FORN));"
    " CREATE TABLE PV_FPG (COD_EMP INTEGER NOT NULL, COD_FPG INTEGER NOT NULL,"
    " DESCRICAO VARCHAR(40), HAB_TRANSF_FILIAIS CHAR(1), FILIAL_DESTINO_TRANSF INTEGER,"
    " COD_INT_FILIAL_DESTINO_TRANSF INTEGER, PRIMARY KEY (COD_EMP, COD_FPG));"
    " CREATE TABLE TCPG (COD_EMP INTEGER NOT NULL, COD_PAGTO INTEGER NOT NULL,"
    " DESCRICAO VARCHAR(40), PRIMARY KEY (COD_EMP, COD_PAGTO))");

std::unique_ptr<testing::TestDatabase> novaBase()
{
    return std::make_unique<testing::TestDatabase>(
        std::initializer_list<void (*)()>{app::registerAppSchema,
                                          treasury::registerTreasurySchema,
                                          payables::registerPayablesSchema},
        kTabelas);
}

testing::TestDatabase &destino()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto d = novaBase();
        d->db().exec(QStringLiteral("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, CNPJ)"
                                    " VALUES (1, 901, 'ALFA', '11222333000144')"));
        d->db().exec(QStringLiteral(
            "INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 4, 'A VISTA')"));
        return d;
    }();
    return *t;
}

void dadosOrigem(db::Database &db)
{
    for (const char *sql : {
             "INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
             " (1, 2, 'FILIAL')",
             "INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'CARLA')",
             "INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP, PRODUTO)"
             " VALUES ('Contas a Pagar', 1, 14, 'Transferência entre Filiais - C.P', 'S', 'S', 1)",
             "INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
             " ALTERAR, EXCLUIR) VALUES (1, 7, 'Contas a Pagar', 1, 14, 'S', 'S', 'S')",
             "INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, CNPJ) VALUES (1, 77, 'ALFA',"
             " '11222333000144')",
             "INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 1, 'A VISTA')",
             "INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, HAB_TRANSF_FILIAIS,"
             " FILIAL_DESTINO_TRANSF, COD_INT_FILIAL_DESTINO_TRANSF) VALUES (1, 5, 'TRANSF', 'S',"
             " 2, 7)",
             "INSERT INTO CP_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG) VALUES (1, 10, 1, 5)"})
        db.exec(QString::fromUtf8(sql));
    for (int t = 1; t <= titulos; ++t) {
        db.exec(QStringLiteral("INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO,"
                               " COD_DIV, DT_EMISSAO, VR_TOTAL, FLAG, DOC, ESPECIE, SERIE, FPG,"
                               " SITUACAO) VALUES (1, 77, ?, 'NF', 1, ?, 200, 'F', ?, 'DUP', '1',"
                               " 1, 'F')"),
                {t, QDate(2026, 11, 1), t});
        for (int p = 1; p <= 2; ++p) {
            db.exec(QStringLiteral("INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO,"
                                   " PARCELA, VR_PARCELA, DT_VENCTO, DT_VENCTO_ORIG, DT_PAGTO,"
                                   " VR_PAGO, OBS) VALUES (1, 77, ?, 'NF', ?, 100, ?, ?, ?, 100,"
                                   " 'NOTA DE COMPRA')"),
                    {t, p, QDate(2026, 12, p), QDate(2026, 12, p), QDate(2026, 12, 5)});
            db.exec(QStringLiteral("INSERT INTO CP_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO,"
                                   " TIPO, PARCELA, COD_FORN, LOTE, FLAG) VALUES (1, 1, ?, 'NF', ?,"
                                   " 77, 10, 'F')"),
                    {t, p});
        }
    }
}

testing::TestDatabase &origem()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto o = novaBase();
        db::Database &db = o->db();
        {
            db::Transaction tx(db);
            dadosOrigem(db);
            tx.commit();
        }
        // The destination by its server and name alone: the login is the environment's.
        const db::ConnectionSettings &s = destino().settings();
        app::ValoresConexaoFilial v;
        if (s.engine == db::Engine::Sqlite) {
            v.servidor = s.sqliteFile;
        } else {
            v.servidor = (s.host.isEmpty() ? QStringLiteral("127.0.0.1") : s.host) +
                         (s.port > 0 ? QStringLiteral(":") + QString::number(s.port) : QString());
            v.base = s.database;
        }
        app::GravaConexaoDaFilial(db, 1, 2, v);
        if (db.engine() == db::Engine::Postgres)
            tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
        return o;
    }();
    return *t;
}

// Back to no instalment transferred and an empty destination.
void recomeca()
{
    origem().db().exec(QStringLiteral("UPDATE CP_PARCELAS SET TRANSFERIDO = NULL"));
    origem().db().exec(QStringLiteral("DELETE FROM TAUDITORIA_USUARIOS"));
    destino().db().exec(QStringLiteral("DELETE FROM CP_PARCELAS"));
    destino().db().exec(QStringLiteral("DELETE FROM CP_TITULOS"));
}

void Transfere(benchmark::State &state)
{
    const payables::TransferenciaFiliais t{.empresa = 1, .filialDestino = 2, .usuario = 7,
                                           .nomeUsuario = QStringLiteral("CARLA")};
    int enviadas = 0;
    for (auto _ : state) {
        // The list is the window's, loaded before the run.
        state.PauseTiming();
        recomeca();
        QList<payables::ParcelaTransferir> l =
            payables::CarregaParcelasTransferir(origem().db(), 1, 1, 2);
        for (payables::ParcelaTransferir &p : l)
            p.seleciona = true;
        state.ResumeTiming();
        enviadas = payables::TransfereParcelas(origem().db(), t, l).enviadas;
    }
    if (enviadas != 2 * titulos)
        state.SkipWithError("not every instalment was sent");
    state.counters["instalments"] = double(enviadas);
}

// Baseline: the same titles and instalments inserted in one destination transaction.
void PlainInserts(benchmark::State &state)
{
    db::Database &d = destino().db();
    for (auto _ : state) {
        state.PauseTiming();
        recomeca();
        state.ResumeTiming();
        db::Transaction tx(d);
        for (int t = 1; t <= titulos; ++t) {
            d.exec(QStringLiteral("INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO,"
                                  " COD_DIV, DT_EMISSAO, VR_TOTAL, FLAG, DOC, ESPECIE, SERIE, FPG,"
                                  " SITUACAO) VALUES (1, 901, ?, 'NF', 7, ?, 200, 'F', ?, 'DUP',"
                                  " '1', 1, 'A')"),
                   {t, QDate(2026, 11, 1), t});
            for (int p = 1; p <= 2; ++p)
                d.exec(QStringLiteral("INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO,"
                                      " TIPO, PARCELA, VR_PARCELA, DT_VENCTO, DT_VENCTO_ORIG, OBS,"
                                      " SITUACAO) VALUES (1, 901, ?, 'NF', ?, 100, ?, ?, ?, 'A')"),
                       {t, p, QDate(2026, 12, p), QDate(2026, 12, p),
                        QStringLiteral("Via transf. entre filiais. - NOTA DE C")});
        }
        tx.commit();
    }
}

BENCHMARK(PlainInserts)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));
BENCHMARK(Transfere)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    db::TRyApplicationContext::ResetForTesting();
    db::TRyApplicationContextCompanyData empresa;
    empresa.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(empresa);
    origem(); // built before timing
    tarvo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%s, %d instalments\n", qPrintable(origem().db().dialect().name()), 2 * titulos);
    reporter.printRatio("Transfere", "PlainInserts");
    benchmark::Shutdown();
    return reporter.exitCode();
}
