// The reads that join a load's documents to their invoices under the statement-plan guard: a
// branch of 300 issued invoices of one day and one NF-e situation, never analysed and analysed.

#include "logistics/regras/averbacao_carga.h"
#include "logistics/regras/consulta_mdfe.h"
#include "logistics/regras/entregas_motorista.h"
#include "logistics/regras/historico_romaneio.h"
#include "logistics/regras/impressao_damdfe.h"
#include "logistics/regras/ocorrencias_logisticas.h"
#include "logistics/regras/produtos_clientes_romaneio.h"
#include "logistics/regras/tests/nota_do_documento_fixture.h"

#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

struct CaminhoDasCargas {
    const char *nome;
    std::function<db::RowSet()> roda;
};

// Each road run twice (each run's rows checked by `confere`); of its statements those naming
// `trecho`, planned never analysed and then analysed with LG_ROMANEIO a big table.
void confereLeiturasDasCargas(db::Database &db, std::span<const CaminhoDasCargas> caminhos,
                              const QString &trecho,
                              const std::function<void(const db::RowSet &)> &confere)
{
    std::vector<std::vector<db::RecordedStatement>> porCaminho;
    for (const CaminhoDasCargas &c : caminhos) {
        SCOPED_TRACE(c.nome);
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        for (int vez = 0; vez < 2; ++vez)
            confere(c.roda());
        db.setStatementRecorder(nullptr);
        std::vector<db::RecordedStatement> &dasCargas = porCaminho.emplace_back();
        for (const db::RecordedStatement &st : gravador.statements())
            if (st.sql.contains(trecho))
                dasCargas.push_back(st);
        EXPECT_FALSE(dasCargas.empty());
    }
    const QStringList cargas{u"LG_ROMANEIO"_s};
    for (std::size_t i = 0; i < porCaminho.size(); ++i)
        tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(db, porCaminho[i], cargas),
                                    std::string(caminhos[i].nome) + ", never analysed");
    db::updateStatistics(db);
    for (std::size_t i = 0; i < porCaminho.size(); ++i)
        tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, porCaminho[i], cargas),
                                    std::string(caminhos[i].nome) + ", analysed");
}

} // namespace

// Each road runs twice and its joins reach NF_LANC through the numbered invoices' index, and the
// customer register by the customer's key, in the first run's plans and the reused ones, never
// analysed and analysed. Without statistics every
// index led by the company and branch seemed to give the one invoice alike and the shallowest
// was taken (the one of the NF-e situation, one entry a situation): at a real size, all the
// branch's invoices read for each document of the load.
TEST(PlanosNotaDoDocumento, ALoadsInvoicesAreJoinedByTheirNumberNeverAnalysedAndAnalysed)
{
    NotasDaCarga f(300);
    db::Database &db = f.db;
    // The customer register with a size to plan by: another company's customers.
    tarvo::testing::FillAnotherCompany(db, {u"TCLIENTES"_s});
    const QDate inicio(2025, 3, 1);
    const QDate fim(2025, 3, 5);
    struct Caminho {
        const char *nome;
        std::function<db::RowSet()> roda;
    };
    const Caminho caminhos[] = {
        {"the driver's deliveries",
         [&] { return ConsultaEntregasPorMotorista(db, 1, 3, inicio, fim); }},
        {"the deliveries with an occurrence",
         [&] { return PRC_ERP_CONSOCORR_ENTREGA_TOTAL(db, 1, inicio, fim, 0); }},
        {"the loads' history",
         [&] {
             return SP_ERP_CONS_HISTORICO_ROM(
                 db, {.PCOD_EMP = 1, .PDT_INI = inicio, .PDT_FIM = fim, .PSITUACAO = u"T"_s});
         }},
        {"the load's customers of a product",
         [&] { return SP_ERP_CONSPRODUTOSXCLIENTESPORROMID(db, 1, 60, u"100"_s); }},
        {"the cargo insurance's invoices",
         [&] {
             return PRC_ERP_AVERBACAO_CARGA_PS(db, {.PCOD_EMP = 1,
                                                    .PCOD_FIL = 1,
                                                    .PDT_INI = u"2025-03-01"_s,
                                                    .PDT_FIM = u"2025-03-05"_s});
         }},
        {"the branch's manifests",
         [&] {
             return ConsultaMDFes(db, 1, 1, ConsultaMDFe{.numero = u"500"_s, .serie = u"1"_s});
         }},
        {"the manifest's invoices", [&] { return NotasDoMDFe(db, 1, 1, 500, u"1"_s); }},
    };
    std::vector<std::vector<db::RecordedStatement>> porCaminho;
    for (const Caminho &c : caminhos) {
        SCOPED_TRACE(c.nome);
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        for (int vez = 0; vez < 2; ++vez)
            EXPECT_FALSE(c.roda().isEmpty());
        db.setStatementRecorder(nullptr);
        std::vector<db::RecordedStatement> &daNota = porCaminho.emplace_back();
        for (const db::RecordedStatement &st : gravador.statements())
            if (st.sql.contains(u"JOIN NF_LANC "_s))
                daNota.push_back(st);
        EXPECT_FALSE(daNota.empty());
    }
    // Every road asked on the database as it stands, never analysed, before any is analysed.
    for (std::size_t i = 0; i < porCaminho.size(); ++i)
        tarvo::testing::ReportScans(
            tarvo::testing::ReadsOfRecordedNotThroughIndexes(db, porCaminho[i], u"nf_lanc"_s,
                                                             {u"nf_lanc_numero"_s}),
            std::string(caminhos[i].nome) + ", through another index, never analysed");
    for (std::size_t i = 0; i < porCaminho.size(); ++i)
        tarvo::testing::ReportScansFreshRestoredThenAnalysed(
            db, porCaminho[i], {u"NF_LANC"_s, u"TCLIENTES"_s}, caminhos[i].nome);
}

// The orders a load's documents name (the order of a PD document, the first order of an NF
// document's invoice) are read by their number, never analysed and analysed, also past the
// orders' own index, which is not unique. Never analysed, PostgreSQL took the company's
// customers' or sellers' index for the one order and read all the company's orders through it,
// once for each document.
TEST(PlanosNotaDoDocumento, ALoadsOrdersAreReadByTheirNumberNeverAnalysedAndAnalysed)
{
    NotasDaCarga f(300);
    db::Database &db = f.db;
    const QDate inicio(2025, 3, 1);
    const QDate fim(2025, 3, 5);
    struct Caminho {
        const char *nome;
        std::function<db::RowSet()> roda;
    };
    const Caminho caminhos[] = {
        {"the driver's deliveries",
         [&] { return ConsultaEntregasPorMotorista(db, 1, 3, inicio, fim); }},
        {"the deliveries with an occurrence",
         [&] { return PRC_ERP_CONSOCORR_ENTREGA_TOTAL(db, 1, inicio, fim, 0); }},
        {"the loads' history",
         [&] {
             return SP_ERP_CONS_HISTORICO_ROM(
                 db, {.PCOD_EMP = 1, .PDT_INI = inicio, .PDT_FIM = fim, .PSITUACAO = u"T"_s});
         }},
        {"the load's customers of a product",
         [&] { return SP_ERP_CONSPRODUTOSXCLIENTESPORROMID(db, 1, 60, u"100"_s); }},
    };
    std::vector<std::vector<db::RecordedStatement>> porCaminho;
    for (const Caminho &c : caminhos) {
        SCOPED_TRACE(c.nome);
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        for (int vez = 0; vez < 2; ++vez)
            EXPECT_FALSE(c.roda().isEmpty());
        db.setStatementRecorder(nullptr);
        std::vector<db::RecordedStatement> &doPedido = porCaminho.emplace_back();
        for (const db::RecordedStatement &st : gravador.statements())
            if (st.sql.contains(u"JOIN PV_PEDIDO "_s))
                doPedido.push_back(st);
        EXPECT_FALSE(doPedido.empty());
    }
    const QStringList pedidos{u"PV_PEDIDO"_s};
    for (std::size_t i = 0; i < porCaminho.size(); ++i)
        tarvo::testing::ReportScans(
            tarvo::testing::ScansWhenFreshFromAnyKey(db, porCaminho[i], pedidos),
            std::string(caminhos[i].nome) + ", never analysed");
    db::updateStatistics(db);
    for (std::size_t i = 0; i < porCaminho.size(); ++i)
        tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, porCaminho[i], pedidos),
                                    std::string(caminhos[i].nome) + ", analysed");
}

// The driver's deliveries, the deliveries with an occurrence, the loads' history (its sums and
// its list) and the cargo insurance's roads read the loads of the filter once, by their dates
// where an index has them, never analysed and analysed: they read every load of the company
// through the loads' key, once for each kind of document. The insurance's addressee on payment
// term 99, a supplier, is read by its code: the suppliers' cities index was taken for the
// company, all of its suppliers read for each invoice.
TEST(PlanosNotaDoDocumento, TheLoadRoadsReadTheLoadsOfThePeriodNeverAnalysedAndAnalysed)
{
    NotasDaCarga f(300);
    db::Database &db = f.db;
    // The company's other loads: 400 of other drivers, a year before.
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 400)"
            " INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, COD_MOT, SITUACAO)"
            " SELECT 1, 1000 + I, ?, 4 + I % 50, '2' FROM N"_s,
            {QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
    // The company's suppliers, of five cities: the cities' index holds one entry a city, far
    // shallower than the key's, and the insurance's addressee on payment term 99 is one of them.
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000)"
            " INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, CIDADE, UF)"
            " SELECT 1, I, 'FORNECEDOR', I % 5, 'SC' FROM N"_s);
    const QDate inicio(2025, 3, 1);
    const QDate fim(2025, 3, 5);
    struct Caminho {
        const char *nome;
        std::function<db::RowSet()> roda;
        std::size_t leituras; // its statements that read the loads
    };
    const auto averbacao = [](int tipo) {
        return PRC_ERP_AVERBACAO_CARGA_PS_Args{.PCOD_EMP = 1,
                                               .PCOD_FIL = 1,
                                               .PDT_INI = u"2025-03-01"_s,
                                               .PDT_FIM = u"2025-03-05"_s,
                                               .PROM_INI = 60,
                                               .PROM_FIM = 60,
                                               .PTIPO = tipo};
    };
    const Caminho caminhos[] = {
        {"the driver's deliveries",
         [&] { return ConsultaEntregasPorMotorista(db, 1, 3, inicio, fim); }, 1},
        {"the deliveries with an occurrence",
         [&] { return PRC_ERP_CONSOCORR_ENTREGA_TOTAL(db, 1, inicio, fim, 0); }, 1},
        {"the loads' history",
         [&] {
             return SP_ERP_CONS_HISTORICO_ROM(
                 db, {.PCOD_EMP = 1, .PDT_INI = inicio, .PDT_FIM = fim, .PSITUACAO = u"T"_s});
         },
         3},
        {"the cargo insurance's invoices by date",
         [&] { return PRC_ERP_AVERBACAO_CARGA_PS(db, averbacao(0)); }, 1},
        {"the cargo insurance's invoices by load",
         [&] { return PRC_ERP_AVERBACAO_CARGA_PS(db, averbacao(1)); }, 1},
        {"the second insurer's invoices by date",
         [&] { return PRC_ERP_AVERBACAO_ORIENTE_CARGA_PS(db, averbacao(0)); }, 1},
        {"the insurance's count of loads by date",
         [&] { return PRC_ERP_AVERBACAO_QTDROM_PS(db, averbacao(0)); }, 1},
    };
    std::vector<std::vector<db::RecordedStatement>> porCaminho;
    for (const Caminho &c : caminhos) {
        SCOPED_TRACE(c.nome);
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        for (int vez = 0; vez < 2; ++vez)
            EXPECT_FALSE(c.roda().isEmpty());
        db.setStatementRecorder(nullptr);
        std::vector<db::RecordedStatement> &dasCargas = porCaminho.emplace_back();
        for (const db::RecordedStatement &st : gravador.statements())
            if (st.sql.contains(u"LG_ROMANEIO"_s))
                dasCargas.push_back(st);
        EXPECT_EQ(dasCargas.size(), c.leituras);
    }
    const QStringList cargas{u"LG_ROMANEIO"_s, u"TFORNECEDOR"_s};
    for (std::size_t i = 0; i < porCaminho.size(); ++i)
        tarvo::testing::ReportScans(
            tarvo::testing::ScansWhenFreshFromAnyKey(db, porCaminho[i], cargas),
            std::string(caminhos[i].nome) + ", never analysed");
    db::updateStatistics(db);
    for (std::size_t i = 0; i < porCaminho.size(); ++i)
        tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, porCaminho[i], cargas),
                                    std::string(caminhos[i].nome) + ", analysed");
}

// The manifests' query by number and by access key and a manifest's invoices read its loads
// through the manifests' number or key, over 400 other manifests of the branch, never analysed and
// analysed: never analysed, PostgreSQL priced the company's load indexes alike with the one
// manifest and read every load of the company through the shallowest.
TEST(PlanosNotaDoDocumento, AManifestsLoadsAreReadByItsNumberOrKeyNeverAnalysedAndAnalysed)
{
    NotasDaCarga f(300);
    db::Database &db = f.db;
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 400)"
            " INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, SITUACAO, MDFE_DIV, MDFE_NUM,"
            " MDFE_SERIE, MDFE_CHAVEACESSO) SELECT 1, 1000 + I, ?, '2', 1, 1000 + I, '1',"
            " '352403' || CAST(1000 + I AS VARCHAR(10)) FROM N"_s,
            {QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
    db.exec(u"UPDATE LG_ROMANEIO SET MDFE_CHAVEACESSO = '35250312345678000199580010000005001'"
            " WHERE ROMID = 60"_s);
    const CaminhoDasCargas caminhos[] = {
        {"the manifest by its number",
         [&] {
             return ConsultaMDFes(db, 1, 1, ConsultaMDFe{.numero = u"500"_s, .serie = u"1"_s});
         }},
        {"the manifest by its key",
         [&] {
             return ConsultaMDFes(
                 db, 1, 1,
                 ConsultaMDFe{.filtro = FiltroMDFe::Chave,
                              .chave = u"35250312345678000199580010000005001"_s});
         }},
        {"the manifest's invoices", [&] { return NotasDoMDFe(db, 1, 1, 500, u"1"_s); }},
    };
    confereLeiturasDasCargas(db, caminhos, u"LG_ROMANEIO R"_s,
                             [](const db::RowSet &r) { EXPECT_FALSE(r.isEmpty()); });
}

// The manifests of a period and the manifests to print, by period and by a span of numbers, read
// the loads of the filter once, by their dates or numbers, never analysed and analysed, over 400
// manifests of the branch a year before: never analysed, PostgreSQL read every load of the
// branch's manifests through the manifests' situations index.
TEST(PlanosNotaDoDocumento, TheManifestListsReadTheLoadsOfTheFilterNeverAnalysedAndAnalysed)
{
    NotasDaCarga f(300);
    db::Database &db = f.db;
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 400)"
            " INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, SITUACAO, MDFE_DIV, MDFE_NUM,"
            " MDFE_SERIE, MDFE_PROTOCOLO) SELECT 1, 1000 + I, ?, '2', 1, 1000 + I, '1', 'P'"
            " FROM N"_s,
            {QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
    db.exec(u"UPDATE LG_ROMANEIO SET MDFE_PROTOCOLO = '135250000000001' WHERE ROMID = 60"_s);
    const QDate inicio(2025, 3, 1);
    const QDate fim(2025, 3, 5);
    const auto aImprimir = [&](bool porData) {
        PRC_NFE_CONSMDFES_Args a{.PCOD_EMP = 1, .PCOD_DIV = 1, .PREIMPRESSAO = u"N"_s};
        if (porData) {
            a.PDT_INICIAL = inicio;
            a.PDT_FINAL = fim;
        } else {
            a.PMDFE_INI = 500;
            a.PMDFE_FIM = 500;
            a.PMDFE_SERIE = 1;
        }
        return PRC_NFE_CONSMDFES(db, a);
    };
    const CaminhoDasCargas caminhos[] = {
        {"the manifests of a period",
         [&] {
             return ConsultaMDFes(
                 db, 1, 1, ConsultaMDFe{.filtro = FiltroMDFe::Data, .inicio = inicio, .fim = fim});
         }},
        {"the manifests to print of a period", [&] { return aImprimir(true); }},
        {"the manifests to print by number", [&] { return aImprimir(false); }},
    };
    confereLeiturasDasCargas(db, caminhos, u"LG_ROMANEIO"_s,
                             [](const db::RowSet &r) { EXPECT_EQ(r.size(), 1); });
}

// A customer register and catalogue of a real company's size that were never analysed (typed in
// by hand, restored, imported): their rows are so wide that PostgreSQL takes each for a handful,
// every index led by the company ties with the key, and it read the whole company through the
// smallest for each document of the load. The roads gather the catalogue's statistics first,
// outside any transaction, and read it by its key; the customers they read by their code's
// index with the register left never analysed, also in the plans kept after a statement's
// fifth run. A second run finds nothing to gather.
TEST(PlanosNotaDoDocumento, ALoadsCustomersAreReadByTheirKeyWhenTheRegisterWasNeverAnalysed)
{
    NotasDaCarga f;
    db::Database &db = f.db;
    const QString n =
        u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
    // Twenty sellers: the sellers' index holds one entry a seller, far shallower than the key's.
    db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, VENDEDOR) SELECT 1,"
                " I + 300, 'CLIENTE', I % 20 FROM N"_s,
            {12000});
    db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) SELECT 1, I + 500,"
                " 'PRODUTO' FROM N"_s,
            {12000});
    const QDate inicio(2025, 3, 1);
    const QDate fim(2025, 3, 5);
    struct Caminho {
        const char *nome;
        std::function<db::RowSet()> roda;
    };
    const Caminho caminhos[] = {
        {"the driver's deliveries",
         [&] { return ConsultaEntregasPorMotorista(db, 1, 3, inicio, fim); }},
        {"the deliveries with an occurrence",
         [&] { return PRC_ERP_CONSOCORR_ENTREGA_TOTAL(db, 1, inicio, fim, 0); }},
        {"the load's customers of a product",
         [&] { return SP_ERP_CONSPRODUTOSXCLIENTESPORROMID(db, 1, 60, u"100"_s); }},
        {"the cargo insurance's invoices",
         [&] {
             return PRC_ERP_AVERBACAO_CARGA_PS(db, {.PCOD_EMP = 1,
                                                    .PCOD_FIL = 1,
                                                    .PDT_INI = u"2025-03-01"_s,
                                                    .PDT_FIM = u"2025-03-05"_s});
         }},
        {"the manifest's invoices", [&] { return NotasDoMDFe(db, 1, 1, 500, u"1"_s); }},
    };
    const auto rodaTodos = [&] {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        for (const Caminho &c : caminhos) {
            SCOPED_TRACE(c.nome);
            EXPECT_FALSE(c.roda().isEmpty());
        }
        db.setStatementRecorder(nullptr);
        return gravador.statements();
    };
    const std::vector<db::RecordedStatement> primeira = rodaTodos();
    std::vector<db::RecordedStatement> doCliente;
    for (const db::RecordedStatement &st : primeira)
        if (st.sql.contains(u"JOIN TCLIENTES C "_s))
            doCliente.push_back(st);
    EXPECT_EQ(doCliente.size(), std::size(caminhos));
    // The register stays never analysed: the reads below are planned as such.
    const QString estatisticas =
        db.engine() == db::Engine::Postgres
            ? u"SELECT COUNT(*) FROM pg_stats WHERE tablename = 'tclientes'"_s
            : u"SELECT 0"_s;
    EXPECT_EQ(db.scalar(estatisticas).toInt(), 0);
    tarvo::testing::ReportScans(tarvo::testing::ReadsOfRecordedNotThroughIndexes(
        db, doCliente, u"tclientes"_s, {u"tclientes_cli_emp"_s}));
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(db, doCliente, {u"TCLIENTES"_s}),
        "load's customers, never analysed");
    tarvo::testing::ReportScans(tarvo::testing::ReadsOfRecordedNotThroughIndexes(
        db, doCliente, u"ce_produtos"_s, {u"ce_produtos_pkey"_s, u"ce_produtos_cod_prod"_s}));
    EXPECT_EQ(tarvo::testing::AnalyseStatements(primeira),
              db.engine() == db::Engine::Postgres ? 1 : 0);
    EXPECT_EQ(tarvo::testing::AnalyseStatements(rodaTodos()), 0);
}
