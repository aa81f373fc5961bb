// The XML pack's sources under the statement-plan guard: the order history (both kinds), the
// special prices, the goals, the other Windows sections and the record of what was sent read no
// big table whole, with or without statistics, nor once per row on a database never analysed.

#include "salesforce/distribution/fontes_palm.h"
#include "salesforce/distribution/pacote_xml_conjunto_parcial.h"
#include "salesforce/distribution/pacote_xml_conjunto_total.h"
#include "salesforce/distribution/pacote_xml_fontes.h"
#include "salesforce/distribution/pacote_xml_registro_envio.h"
#include "salesforce/distribution/pacote_xml_secoes.h"

#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "salesforce/tests/pacote_xml_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

constexpr int kProdutos = 2000;
constexpr int kClientes = 500;
constexpr int kPedidos = 2000;

// Beside the small handheld, 2,000 orders of 500 customers of other sellers, two items each
// over 2,000 products, and another company's rows in every big table.
class PlanosPacoteXml : public ::testing::Test {
protected:
    PacoteXmlDb f;

    PlanosPacoteXml()
    {
        const QString n =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        f.db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) SELECT 1, 100 + I,"
                      " 'PRODUTO' FROM N"_s,
                  {kProdutos});
        f.db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, VENDEDOR) SELECT"
                      " 1, 1000 + I, 'CLIENTE', 20 + I % 7 FROM N"_s,
                  {kClientes});
        f.db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                      " SITUACAO, VR_PEDIDO) SELECT 1, 10000 + I, 1, 1000 + I % ?, 20 + I % 7, ?,"
                      " 'F', 10 FROM N"_s,
                  {kPedidos, kClientes, QDateTime(QDate(2024, 2, 15), QTime(8, 0))});
        f.db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, HAB_LST_PDA) VALUES"
                  " (1, 'L1', 'S')"_s);
        f.db.exec(n + u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD) SELECT 1,"
                      " 'L1', 100 + I FROM N"_s,
                  {kProdutos});
        f.db.exec(n + u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
                      " SELECT 1, 10000 + (I + 1) / 2, 1 + I % 2, CAST(100 + I % ? AS"
                      " VARCHAR(25)), 1, 'N' FROM N"_s,
                  {2 * kPedidos, kProdutos});
        tarvo::testing::FillAnotherCompany(f.db);
    }

    std::vector<db::RecordedStatement> gera(const PdaPacoteXml &pda)
    {
        PacoteXml pacote(f.caminho());
        pacote.AbreArquivoXml();
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        EscreveHistoricoPedidosXml(f.db, pacote, pda);
        const ResultadoSecoesWindowsXml windows = EscreveSecoesSomenteWindowsXml(f.db, pacote, pda);
        RegistraEnvioPda(f.db, {.empresa = pda.empresa,
                                .idPda = pda.idPda,
                                .data = pda.hoje,
                                .preClientesEnviados = windows.preClientesEnviados});
        f.db.setStatementRecorder(nullptr);
        EXPECT_TRUE(pacote.erros().isEmpty()) << pacote.erros().join(u'\n').toStdString();
        return gravador.statements();
    }
};

} // namespace

TEST_F(PlanosPacoteXml, TheHistoryAndTheWindowsSectionsReadTheBigTablesByTheirKeys)
{
    PdaPacoteXml ultimos = f.pda();
    PdaPacoteXml doMes = f.pda();
    doMes.tipoHistoricoVendas = 1;
    for (const PdaPacoteXml &pda : {ultimos, doMes}) {
        std::vector<db::RecordedStatement> comandos = gera(pda);
        ASSERT_GE(comandos.size(), 10u);
        // The items' descriptions are the company's products read once for the handheld (the
        // whole set's test below checks it reads them no more).
        const auto descricoes = std::find_if(comandos.begin(), comandos.end(), [](const auto &s) {
            return s.sql.startsWith(u"SELECT COD_PROD, DESCRICAO FROM CE_PRODUTOS"_s);
        });
        ASSERT_NE(descricoes, comandos.end());
        EXPECT_EQ(descricoes->runs, 1);
        comandos.erase(descricoes);
        tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(f.db, comandos));
        tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(f.db, comandos));
    }
}

// The whole total set: the shared sources read the company's products and customers once per
// handheld, and on a database never analysed nothing is read again for each row of another.
TEST_F(PlanosPacoteXml, TheWholeTotalSetReadsNoBigTableOncePerRow)
{
    const PdaPacoteXml pda = LePdaPacoteXml(f.db, 1, u"P01"_s, QDate(2024, 3, 5));
    PacoteXml pacote(f.caminho());
    pacote.AbreArquivoXml();
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const ResultadoConjuntoTotalXml r = EscreveConjuntoTotalXml(f.db, pacote, pda);
    f.db.setStatementRecorder(nullptr);
    ASSERT_EQ(r.secoesComErro, 0) << pacote.erros().join(u'\n').toStdString();
    // The products and the customers are read by one statement each.
    for (const db::RecordedStatement &s : gravador.statements())
        if (s.sql.contains(u"FROM CE_PRODUTOS"_s) || s.sql.contains(u"FROM TCLIENTES C"_s)) {
            EXPECT_EQ(s.runs, 1) << tarvo::testing::OneLine(s.sql).toStdString();
        }
    if (f.db.engine() != db::Engine::Postgres)
        return; // SQLite plans without statistics: a company's rows are what is asked for
    tarvo::testing::ReportScans(tarvo::testing::ScansPerRowWhenFresh(f.db, gravador.statements()));
}

// The partial set: the stock, price lists, customers, credit and titles are read once per
// section that sends them (the open instalments by the customer data, the credit and the
// titles), never once per row; nothing is read again for each row of another, and no big table is read whole
// where a key would do.
TEST_F(PlanosPacoteXml, TheWholePartialSetReadsNoBigTableOncePerRow)
{
    f.db.exec(u"UPDATE PDAS_PDA SET HAB_SELECAO_FILIAL_ATEND = 'S'"_s);
    f.db.exec(u"INSERT INTO PDAS_FILIAL_ATEND (COD_EMP, ID_PDA, COD_FIL, ORDEM) VALUES"
              " (1, 'P01', 2, 1)"_s);
    const PdaParcialXml pda = LePdaParcialXml(f.db, 1, u"P01"_s, QDate(2024, 3, 5));
    PacoteXml pacote(f.caminho());
    pacote.AbreArquivoXml();
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const ResultadoConjuntoParcialXml r = EscreveConjuntoParcialXml(f.db, pacote, pda);
    f.db.setStatementRecorder(nullptr);
    ASSERT_EQ(r.secoesComErro, 0) << pacote.erros().join(u'\n').toStdString();
    for (const db::RecordedStatement &s : gravador.statements())
        if (s.sql.contains(u"FROM CE_PRODUTOS"_s) || s.sql.contains(u"FROM TCLIENTES C"_s) ||
            s.sql.contains(u"FROM CR_PARCELAS"_s) || s.sql.contains(u"FROM PV_PEDIDO"_s)) {
            EXPECT_LE(s.runs, 3) << tarvo::testing::OneLine(s.sql).toStdString();
        }
    if (f.db.engine() != db::Engine::Postgres)
        return; // SQLite plans without statistics: a company's rows are what is asked for
    tarvo::testing::ReportScans(tarvo::testing::ScansPerRowWhenFresh(f.db, gravador.statements()));
}

// A new company's first handhelds: 300 customers of three sellers, two concluded orders each with
// three items, a special price each, never analysed. The plans PostgreSQL keeps for the special
// prices, the last orders and their items after their fifth run go by the keys too: no seller
// read again per customer, no customers read by the company alone, no company's items read
// whole for a list of orders.
TEST(PlanosPacoteXmlEmpresaPequena, TheReusedPlansOfASmallCompanyGoByTheKeys)
{
    PacoteXmlDb f;
    const QString n = u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE"
                      " I < 300) "_s;
    f.db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO, ID_PDA) VALUES"
              " (1, 21, 'BIA', 'S', 'P21'), (1, 22, 'CAIO', 'S', 'P22')"_s);
    f.db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, VENDEDOR) SELECT 1,"
                  " 1000 + I, 'CLIENTE', CASE I % 3 WHEN 0 THEN 3 WHEN 1 THEN 21 ELSE 22 END"
                  " FROM N"_s);
    f.db.exec(n + u"INSERT INTO VD_CLIENTEPRECO (COD_EMP, COD_CLI, COD_PROD, VALOR_VENDA) SELECT"
                  " 1, 1000 + I, 7, 2 FROM N"_s);
    f.db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                  " SITUACAO) SELECT 1, 1000 + I + D.K, 1, 1000 + I, CASE I % 3 WHEN 0 THEN 3"
                  " WHEN 1 THEN 21 ELSE 22 END, ?, 'F' FROM N, (SELECT 0 AS K UNION ALL SELECT"
                  " 300) D"_s,
              {QDateTime(QDate(2024, 2, 15), QTime(8, 0))});
    f.db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO) SELECT"
              " P.COD_EMP, P.COD_PED, T.ITEM, '7', 1, 'N' FROM PV_PEDIDO P, (SELECT 1 AS ITEM"
              " UNION ALL SELECT 2 UNION ALL SELECT 3) T WHERE P.COD_EMP = 1 AND"
              " P.COD_PED >= 1000"_s);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    EXPECT_EQ(ConsultaPrecoDiferenciadoPda(f.db, 1, u"P01"_s).size(), 102); // and customers 10, 11
    const db::RowSet ultimos = ConsultaUltimosPedidosClientes(f.db, 1, 3, 3);
    EXPECT_EQ(ultimos.size(), 102);
    QList<PedidoGerarPdb> chaves;
    for (qsizetype linha = 0; linha < ultimos.size(); ++linha)
        for (const int pedido : CodigosUltimosPedidos(ultimos, linha, 3))
            chaves << PedidoGerarPdb{.empresa = 1, .filial = 1, .pedido = pedido};
    const std::vector<db::RowSet> itens = ItensPedidosGerarPdb(f.db, chaves);
    f.db.setStatementRecorder(nullptr);
    ASSERT_EQ(itens.size(), size_t(chaves.size()));
    EXPECT_EQ(itens.back().size(), 3);
    if (f.db.engine() != db::Engine::Postgres)
        return; // SQLite plans without statistics: a company's rows are what is asked for
    const QStringList grandes =
        tarvo::testing::LargeTables() + QStringList{u"VD_VENDEDOR"_s, u"VD_CLIENTEPRECO"_s};
    constexpr auto ambos = tarvo::testing::PlanRuns::AlsoGeneric;
    tarvo::testing::ReportScans(
        tarvo::testing::ScansPerRowWhenFresh(f.db, gravador.statements(), grandes, ambos),
        "per row when fresh");
    // The handheld's sellers and the company's special prices are read once, whole by design;
    // the customers, orders and items only by their keys.
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(f.db, gravador.statements(), ambos),
                                "when fresh");
}

// A new company's sellers: 300 customers of three sellers with two concluded orders each, and an
// order of seller 3 without a customer, never analysed. A seller's last orders per customer are
// read through the seller's orders: the test for a customer made SQLite's search of the
// customers' index a range, bounded by the company alone, over every order of the company.
TEST(PlanosPacoteXmlEmpresaPequena, TheLastOrdersPerCustomerAreReadByTheSellersOrders)
{
    PacoteXmlDb f;
    f.db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 300)"
              " INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
              " SITUACAO) SELECT 1, 1000 + I + D.K, 1, 1000 + I, CASE I % 3 WHEN 0 THEN 3"
              " WHEN 1 THEN 21 ELSE 22 END, ?, 'F' FROM N, (SELECT 0 AS K UNION ALL SELECT"
              " 300) D"_s,
              {QDateTime(QDate(2024, 2, 15), QTime(8, 0))});
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_VEND, DATA, SITUACAO)"
              " VALUES (1, 5000, 1, 3, ?, 'F')"_s,
              {QDateTime(QDate(2024, 2, 16), QTime(8, 0))});
    const QStringList grandes = tarvo::testing::LargeTables();
    for (const bool analisado : {false, true}) {
        if (analisado)
            db::updateStatistics(f.db);
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        db::RowSet ultimos;
        for (int vez = 0; vez < 6; ++vez)
            ultimos = ConsultaUltimosPedidosClientes(f.db, 1, 3, 2);
        f.db.setStatementRecorder(nullptr);
        // Customers 10 and 11 of the fixture, then the hundred of seller 3, newest order first;
        // the order without a customer is no customer's.
        ASSERT_EQ(ultimos.size(), 102);
        EXPECT_EQ(ultimos.rows[0], (QVariantList{10, 110, 105}));
        EXPECT_EQ(ultimos.rows[1], (QVariantList{11, 130, QVariant()}));
        EXPECT_EQ(ultimos.rows[2], (QVariantList{1003, 1303, 1003}));
        EXPECT_EQ(ultimos.rows[101], (QVariantList{1300, 1600, 1300}));
        ASSERT_EQ(gravador.statements().size(), 1u);
        const db::RecordedStatement &consulta = gravador.statements().front();
        EXPECT_EQ(consulta.runs, 6);
        if (f.db.engine() == db::Engine::Postgres) {
            // Never analysed, every index led by the company reads "one row" alike there, and a
            // shallower one (the origin's) would be taken over the seller's, with all the
            // company's orders; in the plan reused after the fifth run too.
            constexpr auto ambos = tarvo::testing::PlanRuns::AlsoGeneric;
            tarvo::testing::ReportScans(
                analisado
                    ? tarvo::testing::ScansOfBigTables(f.db, {consulta}, grandes, ambos)
                    : tarvo::testing::ScansWhenFreshAtAnySize(f.db, {consulta}, grandes, ambos),
                analisado ? "last orders, analysed" : "last orders, never analysed");
            if (!analisado)
                tarvo::testing::ReportScans(
                    tarvo::testing::ReadsOfRecordedNotThroughIndexes(
                        f.db, {consulta}, u"pv_pedido"_s,
                        {u"pv_pedido_vend_data_ped"_s, u"pv_pedido_emp_vend_data_ped"_s}),
                    "last orders not through the seller's index, never analysed");
            continue;
        }
        tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(f.db, {consulta}, grandes));
        QSqlQuery plano = f.db.exec(u"EXPLAIN QUERY PLAN "_s + consulta.sql, consulta.firstValues);
        int buscas = 0;
        while (plano.next()) {
            const QString linha = plano.value(3).toString();
            if (!linha.contains(u"PV_PEDIDO"_s))
                continue;
            ++buscas;
            EXPECT_TRUE(linha.contains(u"COD_VEND=?"_s)) << linha.toStdString();
        }
        EXPECT_EQ(buscas, 1);
    }
}

} // namespace tarvo::salesforce::testing
