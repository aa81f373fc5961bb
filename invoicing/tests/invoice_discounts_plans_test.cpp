// The discount-order lookup under the statement-plan guard: the customer's discount orders,
// their links and invoices are read by their keys, with and without statistics, and the guard
// fails on the one statement that filtered them with a NOT EXISTS through the company's links
// and invoices. Also the invoice found by its number on the invoicing roads.

#include "invoicing/invoice_discounts.h"

#include "framework/app/address_lookups.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "invoicing/nfe_step_check.h"
#include "invoicing/nota_digitada.h"
#include "invoicing/nota_digitada_cabecalho.h"
#include "invoicing/nota_digitada_gravacao.h"
#include "invoicing/numeracao_nf.h"
#include "invoicing/pesquisa_nf.h"
#include "invoicing/registro_exportacao.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

constexpr int kPedidos = 2000;
constexpr int kClientes = 200;

// 2,000 invoiced orders of 200 customers, each on its invoice of branch 1; orders of customer 2
// of the discount type 30 (every 200th order) whose invoice is issued ('I') except the last two
// ('C', cancelled).
class PlanosDescontosNF : public ::testing::Test {
protected:
    FiscalDatabase f;
    db::Database &db = f.db();

    PlanosDescontosNF()
    {
        const QString n =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, DESCRICAO, APELIDO, DESCONTO,"
                " PERC_DESC, COD_TIPO_OP_DESC) VALUES (1, 30, 'DESCONTO', 'BONUS', 'S', 10, 10)"_s);
        db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO,"
                    " VR_PEDIDO, TIPO_MOVTO) SELECT 1, 5000 + I, 1, 2 + I % ?, 'F', I,"
                    " CASE WHEN I % ? = 0 THEN 30 ELSE 10 END FROM N"_s,
                {kPedidos, kClientes, kClientes});
        db.exec(n + u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, FLAG) SELECT 1, 1, I,"
                    " CASE WHEN I > ? THEN 'C' ELSE 'I' END FROM N"_s,
                {kPedidos, kPedidos - 2 * kClientes});
        db.exec(n + u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) SELECT 1, 1, I,"
                    " 5000 + I FROM N"_s,
                {kPedidos});
    }

    std::vector<db::RecordedStatement> consulta(std::vector<int> &pedidos)
    {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        pedidos.clear();
        for (const PedidoMovimentoDesconto &d : ConsultaPedidosMovimentoDesconto(db, 1, 2, 1, 10))
            pedidos.push_back(d.codPed);
        db.setStatementRecorder(nullptr);
        return gravador.statements();
    }

    void esperaChaves(const std::vector<db::RecordedStatement> &comandos)
    {
        ASSERT_GE(comandos.size(), 3u);
        std::vector<tarvo::testing::PlanScan> scans = tarvo::testing::ScansOfBigTables(db, comandos);
        for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansPerRowWhenFresh(db, comandos))
            scans.push_back(s);
        tarvo::testing::ReportScans(scans);
    }
};

} // namespace

TEST_F(PlanosDescontosNF, TheDiscountOrdersAreReadByTheirKeysWithAndWithoutStatistics)
{
    std::vector<int> pedidos;
    // Customer 2's orders of type 30 are 5200, 5400, … 7000; those on a cancelled invoice
    // (above 1,600) are left: 6800 and 7000, ascending by value.
    esperaChaves(consulta(pedidos));
    EXPECT_EQ(pedidos, (std::vector<int>{6800, 7000}));
    db::updateStatistics(db);
    esperaChaves(consulta(pedidos));
    EXPECT_EQ(pedidos, (std::vector<int>{6800, 7000}));
}

// Never analysed, the links' invoices are read by their keys: named by the company and branch,
// PostgreSQL read the branch's invoices through an index of their exit days for any list.
TEST_F(PlanosDescontosNF, TheLinksInvoicesAreReadByTheirKeysNeverAnalysed)
{
    std::vector<int> pedidos;
    const std::vector<db::RecordedStatement> comandos = consulta(pedidos);
    EXPECT_EQ(pedidos, (std::vector<int>{6800, 7000}));
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(db, comandos, {u"NF_LANC"_s}));
}

// The guard's own check: the lookup as one statement, its NOT EXISTS through the links and the
// invoices, reads the branch's invoices again for each order on a database never analysed
// (PostgreSQL; SQLite plans it by the keys).
TEST_F(PlanosDescontosNF, TheGuardFailsOnTheOrdersFilteredThroughTheCompanysInvoices)
{
    const db::RecordedStatement junto{
        u"SELECT P.COD_DIV, P.COD_PED, P.COD_CLI, P.VR_PEDIDO, T.APELIDO, T.PERC_DESC"
        " FROM PV_PEDIDO P INNER JOIN VD_TIPOMOVTO T ON (T.COD_EMP = P.COD_EMP"
        " AND T.COD_TIPO_OP = P.TIPO_MOVTO)"
        " WHERE P.COD_EMP = ? AND P.COD_CLI = ? AND P.COD_DIV = ? AND P.SITUACAO = 'F'"
        " AND T.DESCONTO = 'S' AND T.COD_TIPO_OP_DESC = ?"
        " AND NOT EXISTS (SELECT 1 FROM NF_PEDIDO NP"
        " WHERE NP.COD_EMP = P.COD_EMP AND NP.COD_PED = P.COD_PED"
        " AND EXISTS (SELECT 1 FROM NF_LANC L WHERE L.COD_EMP = NP.COD_EMP"
        " AND L.COD_DIV = NP.COD_DIV AND L.COD_LANC = NP.COD_LANC"
        " AND L.FLAG IN ('I', 'A')))"
        " ORDER BY P.VR_PEDIDO, P.COD_PED"_s,
        {1, 2, 1, 10},
        1};
    std::vector<tarvo::testing::PlanScan> scans = tarvo::testing::ScansOfBigTables(db, {junto});
    for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansPerRowWhenFresh(db, {junto}))
        scans.push_back(s);
    EXPECT_EQ(!scans.empty(), db.engine() == db::Engine::Postgres);
    for (const tarvo::testing::PlanScan &s : scans)
        EXPECT_TRUE(s.table == u"NF_LANC"_s || s.table == u"NF_PEDIDO"_s) << s.planLine.toStdString();
}

namespace {

// A small company never analysed: 2,000 orders, each on its own invoice of branch 1, and invoice
// 9000 of branch 1 with orders 9002 and 9001 (and of branch 2 with order 9003, not written).
// Below about 2,000 orders the key's own index is as shallow as any and still wins.
class PlanosPedidosNotaNF : public ::testing::Test {
protected:
    FiscalDatabase f;
    db::Database &db = f.db();

    PlanosPedidosNotaNF()
    {
        const QString n =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2000) "_s;
        db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, VR_PEDIDO)"
                    " SELECT 1, 10000 + I, 1, 2, I FROM N"_s);
        db.exec(n + u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) SELECT 1, 1,"
                    " 10000 + I, 10000 + I FROM N"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, VR_PEDIDO,"
                " VR_COMISSAO, COD_VEND, TIPO_PERC_DESC_TOTAL, PERC_DESC_TOTAL) VALUES"
                " (1, 9001, 1, 2, 300, 3, 7, 1, 10), (1, 9002, 1, 2, 50, 1, 8, 0, 0)"_s);
        db.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES"
                " (1, 1, 9000, 9002), (1, 1, 9000, 9001), (1, 2, 9000, 9003)"_s);
    }
};

} // namespace

// The invoice's orders by their keys, read often enough for PostgreSQL to reuse a plan made
// without the values, never analysed and analysed. Read by the company and the order, every
// index led by the company looked as cheap as the key's own and a shallower one was taken (the
// generation time's, or with that gone the origin's), bounding the company alone and testing
// each of its orders.
TEST_F(PlanosPedidosNotaNF, TheReusedPlanOfASmallCompanysInvoiceOrdersGoesByTheKeys)
{
    const QStringList grandes = tarvo::testing::LargeTables();
    for (const bool analisado : {false, true}) {
        if (analisado)
            db::updateStatistics(db);
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        QList<PedidoNotaNF> pedidos;
        for (int vez = 0; vez < 6; ++vez)
            pedidos = LePedidosNotaNF(db, 1, 1, 9000);
        db.setStatementRecorder(nullptr);
        ASSERT_EQ(pedidos.size(), 2);
        EXPECT_EQ(pedidos[0].codPed, 9001);
        EXPECT_EQ(pedidos[0].codVend, 7);
        EXPECT_DOUBLE_EQ(pedidos[0].vrComissao, 3);
        EXPECT_DOUBLE_EQ(DescontoTotalPedidosNF(pedidos), 30);
        EXPECT_EQ(pedidos[1].codPed, 9002);
        EXPECT_EQ(pedidos[1].tipoPercDescTotal, 0);
        tarvo::testing::ReportScans(
            analisado ? tarvo::testing::ScansOfBigTables(db, gravador.statements(), grandes)
                      : tarvo::testing::ScansWhenFreshAtAnySize(db, gravador.statements(), grandes),
            analisado ? "invoice orders, analysed" : "invoice orders, never analysed");
    }
}

// A small branch's issued invoices 1 to 300 of series 1 (299 cancelled), never analysed, and one
// waiting for its number (NF 0) of the same series. Without statistics every index led by the
// company costs alike for one invoice, and the shallowest was taken: the branch's invoices read
// to find one by its number, also in the plan reused after the fifth run. Each road that finds
// an invoice by its number runs six times, its reads checked fresh and once analysed.
TEST(PlanosNotaPorNumero, AnInvoiceIsFoundByItsNumberNeverAnalysedAndAnalysed)
{
    FiscalDatabase f;
    db::Database &db = f.db();
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 300)"
            " INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, FLAG, NFE_CHAVEACESSO,"
            " DT_EMISSAO, DT_SAIDA) SELECT 1, 1, 7000 + I, I, '1',"
            " CASE WHEN I = 299 THEN 'C' ELSE 'I' END, 'CHAVE' || I, ?, ? FROM N"_s,
            {QDate(2024, 5, 2), QDate(2024, 5, 2)});
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, FLAG) VALUES"
            " (1, 1, 8000, 0, '1', 'A')"_s);
    // The number's check looks for a title of that number too: the titles have a size to plan.
    tarvo::testing::FillAnotherCompany(db, {u"CR_TITULO"_s});
    const auto vincula = [&db](const QString &numero, QString &recusa) {
        NotaDigitada n;
        n.codEmp = 1;
        QString nf;
        const std::optional<RecusaNf> r =
            VinculaNFComplementar(db, n, PesquisaNf{u"NF"_s, 1, numero, u"1"_s, {}}, nf);
        recusa = r ? r->mensagem : QString();
        return nf;
    };
    const auto reserva = [](int numero) {
        NumeroNFReservado r;
        r.empresa = 1;
        r.filial = 1;
        r.numero = numero;
        return r;
    };
    struct Caminho {
        const char *nome;
        std::function<void(int nf)> roda; // finds invoice `nf` of branch 1, series 1
    };
    const Caminho caminhos[] = {
        {"the complemented invoice",
         [&](int nf) {
             QString recusa;
             EXPECT_EQ(vincula(QString::number(nf), recusa), QString::number(nf));
             EXPECT_EQ(recusa, QString());
         }},
        {"the invoice search",
         [&](int nf) {
             EXPECT_EQ(
                 LocalizaNotaPesquisada(db, 1, {u"NF"_s, 1, QString::number(nf), u"1 "_s, {}}),
                 7000 + nf);
         }},
        {"the number given",
         [&](int nf) {
             EXPECT_TRUE(NumeroNFCadastrado(db, reserva(nf), u"1"_s));
             EXPECT_TRUE(NumeroNFOcupadoNaSerie(db, reserva(nf), u"1"_s).porNota);
             EXPECT_FALSE(NumeroNFCadastrado(db, reserva(nf + 400), u"1"_s));
         }},
        {"the invoice freed from its orders",
         [&](int nf) {
             db::Transaction tx(db);
             EXPECT_EQ(DesvinculaNFPedidoVenda(db, 1, 1, nf, u"1"_s), 7000 + nf);
             tx.commit();
         }},
        {"the NF-e step's invoice",
         [&](int nf) {
             db.exec(u"UPDATE NF_LANC SET CFOP = '5102' WHERE COD_EMP = 1 AND COD_LANC = ?"_s,
                     {7000 + nf});
             db::Dataset q(db);
             ConsultaNFPorNumero(q, 1, 1, QString::number(nf), u" 1"_s);
             ASSERT_EQ(q.RecordCount(), 1);
             EXPECT_EQ(q.FieldByName(u"COD_LANC"_s).AsInteger(), 7000 + nf);
         }},
        {"the export declaration's invoice",
         [&](int nf) {
             db.exec(u"UPDATE NF_LANC SET NFE_PROTOCOLO_NFE = '135260000000001' WHERE COD_EMP = 1"
                     " AND COD_LANC = ?"_s,
                     {7000 + nf});
             db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO)"
                     " VALUES (1, 1, ?, 1, '100')"_s,
                     {7000 + nf});
             DeclaracaoExportacao d = NovaDeclaracaoExportacao(1, QDate(2026, 11, 30));
             EXPECT_FALSE(AdicionaDocumentosNFEmitida(db, 1, 1, QString::number(nf), u"1 "_s, {}, d,
                                                      u"ANA"_s,
                                                      QDateTime(QDate(2026, 12, 1), QTime(9, 0))));
             ASSERT_EQ(d.documentos.size(), 1u);
             EXPECT_EQ(d.documentos[0].value(u"NUM_DOC"_s).toInt(), nf);
         }},
        {"the NF-e protocol lookup",
         [&](int nf) {
             db.exec(u"UPDATE NF_LANC SET NFE_PROTOCOLO_NFE = '135260000000002' WHERE COD_EMP = 1"
                     " AND COD_LANC = ?"_s,
                     {7000 + nf});
             EXPECT_TRUE(app::RetornaProtocoloNFe(db, u"1"_s, u"1"_s, QString::number(nf), u"1"_s));
             EXPECT_FALSE(
                 app::RetornaProtocoloNFe(db, u"1"_s, u"1"_s, QString::number(nf + 1), u"1"_s));
         }},
    };
    int nf = 0;
    for (const bool analisado : {false, true}) {
        if (analisado)
            db::updateStatistics(db);
        for (const Caminho &c : caminhos) {
            const std::string contexto =
                std::string(c.nome) + (analisado ? ", analysed" : ", never analysed");
            SCOPED_TRACE(contexto);
            db::StatementRecorder gravador;
            db.setStatementRecorder(&gravador);
            for (int vez = 0; vez < 6; ++vez)
                c.roda(++nf);
            db.setStatementRecorder(nullptr);
            std::vector<db::RecordedStatement> leituras;
            for (const db::RecordedStatement &r : gravador.statements())
                if (r.sql.contains(u"FROM NF_LANC"_s))
                    leituras.push_back(r);
            EXPECT_FALSE(leituras.empty());
            tarvo::testing::ReportScans(analisado
                                            ? tarvo::testing::ScansOfBigTables(db, leituras)
                                            : tarvo::testing::ScansWhenFreshAtAnySize(
                                                  db, leituras, tarvo::testing::LargeTables()),
                                        contexto);
        }
    }
    struct Caso {
        QString numero;
        QString nf;
        QString recusa;
    };
    const Caso casos[] = {
        {u"299"_s,
         {},
         u"NF 299 não pode ser vinculada para complemento de ICMS pois está"
         " cancelada!"_s},
        {u"301"_s, {}, u"Lançamento não encontrado"_s},
        {u"300"_s, u"300"_s, {}},
        // The invoice waiting for its number is found as before.
        {u"0"_s, u"0"_s, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.numero.toStdString());
        QString recusa;
        EXPECT_EQ(vincula(c.numero, recusa), c.nf);
        EXPECT_EQ(recusa, c.recusa);
    }
}
