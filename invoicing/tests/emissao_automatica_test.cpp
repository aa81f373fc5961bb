#include "invoicing/emissao_automatica.h"

#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <functional>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::testing::ScriptedMessages;

namespace {

const QDate kDia(2026, 3, 2);
const QString kUsuario = u"FATURISTA"_s;

// Finalised orders of the SP customer at branch 1, movement type 10 (treatment 1, 5102).
// The window's side of the checks' questions: each one asked, answered with `resposta`.
struct Perguntas {
    QStringList feitas;
    bool resposta = true;
    ConfirmaEmissaoNF confirma()
    {
        return [this](const QString &pergunta) {
            feitas << pergunta;
            return resposta;
        };
    }
};

class EmissaoAutomatica : public ::testing::Test {
protected:
    void SetUp() override
    {
        db().exec(u"INSERT INTO VD_PARAMETRO (TIPOFORMPED) VALUES ('1')"_s);
        db().exec(u"INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')"_s);
        db().exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO) VALUES"
                  " (1, 1, 'A VISTA', 0)"_s);
        db().exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
                  " VALUES (1, 1, 1, 100, 0)"_s);
        db().exec(u"UPDATE TCLIENTES SET CNPJ = '11222333000181' WHERE COD_CLI = 2"_s);
        db().exec(u"UPDATE NF_PARAMETROS SET SEGREGA_PED_FILIAL = 'N', ORIGEM_CFOP_NF = 'C'"_s);
        db().exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, DESCRICAO, APELIDO, DESCONTO,"
                  " COD_TIPO_OP_DESC, PERC_DESC) VALUES (1, 30, 'DESCONTO', 'BONUS', 'S', 10, 0)"_s);
        for (int codPed : {500, 501, 502})
            pedido(codPed);
    }

    void pedido(int codPed, int cliente = F::kClientePJ, int produto = F::kProdutoSimples,
                int tipoMovto = F::kTipoBasico)
    {
        db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                  " COD_PAGTO, DATA, SITUACAO, VR_PEDIDO, TIPO_MOVTO) VALUES"
                  " (1, ?, 1, ?, 1, 1, ?, 'F', 10, ?)"_s,
                  {codPed, cliente, QDateTime(kDia, QTime(15, 0)), tipoMovto});
        db().exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, UF) VALUES (1, ?, 'SP')"_s,
                  {codPed});
        db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                  " VR_UNIT, DESCONTO, VR_TOTAL, TIPO_OPER, CANCELADO) VALUES"
                  " (1, ?, 1, ?, 'UN', 1, 10, 0, 10, 'VDA', 'N')"_s,
                  {codPed, produto});
    }

    ParametrosEmissaoNF parametros() { return ParametrosEmissaoNF::le(db(), F::kEmpresa); }

    std::vector<PedidoEncontradoNF> pesquisa(int filialCombo = 0)
    {
        return PesquisaPedidosPeriodo(db(), F::kEmpresa, parametros(), kDia, kDia, filialCombo,
                                      kUsuario);
    }

    // The listed orders moved straight in (as the window does after its checks).
    std::vector<PedidoGerarNF> aGerar(const std::vector<int> &pedidos)
    {
        std::vector<PedidoGerarNF> out;
        for (const PedidoEncontradoNF &p : pesquisa(F::kFilialSP)) {
            if (std::find(pedidos.begin(), pedidos.end(), p.codPed) == pedidos.end())
                continue;
            PedidoGerarNF g;
            g.pedido = p;
            g.filialNF = F::kFilialSP;
            g.codTratFisc = F::kTratVendaEstado;
            out.push_back(g);
        }
        return out;
    }

    DadosEmissaoNF dados()
    {
        DadosEmissaoNF d;
        d.dataSaida = kDia;
        d.horaSaida = u"08:30"_s;
        d.semFrete = true;
        d.filialCombo = F::kFilialSP;
        d.tratamento = F::kTratVendaEstado;
        d.usuario = kUsuario;
        return d;
    }

    std::vector<int> pedidosFaturados()
    {
        std::vector<int> out;
        QSqlQuery q = db().exec(u"SELECT COD_PED FROM NF_PEDIDO ORDER BY COD_PED"_s);
        while (q.next())
            out.push_back(q.value(0).toInt());
        return out;
    }

    // Order 500 moved in at branch 1 after each case's statements (";"-separated), rolled back.
    struct CasoInclusao {
        const char *nome;
        const char *preparo;
        QString mensagem; // empty: moved in
    };
    void confereInclusao(const std::vector<CasoInclusao> &casos)
    {
        const ParametrosEmissaoNF par = parametros();
        const std::vector<PedidoEncontradoNF> l = pesquisa(F::kFilialSP);
        ASSERT_FALSE(l.empty());
        for (const CasoInclusao &c : casos) {
            SCOPED_TRACE(c.nome);
            db::Transaction tx(db());
            for (const QString &sql : QString::fromUtf8(c.preparo).split(u';', Qt::SkipEmptyParts))
                db().exec(sql);
            ScriptedMessages boxes;
            Perguntas perguntas;
            int tratamento = F::kTratVendaEstado;
            PedidoGerarNF g;
            bool negada = false;
            MensagemEmissaoNF recusa;
            const bool ok =
                IncluiPedidoGeracaoNF(db(), F::kEmpresa, par, l.front(), F::kFilialSP, tratamento,
                                      g, negada, perguntas.confirma(), recusa);
            EXPECT_EQ(ok, c.mensagem.isEmpty());
            // The refusal is the window's to show: nothing on the screen meanwhile.
            EXPECT_EQ(recusa.texto, c.mensagem);
            EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
            EXPECT_TRUE(perguntas.feitas.isEmpty());
            if (c.mensagem.isEmpty()) {
                EXPECT_EQ(g.pedido.codPed, 500);
                EXPECT_EQ(g.filialNF, F::kFilialSP);
                EXPECT_EQ(g.codTratFisc, F::kTratVendaEstado);
                EXPECT_EQ(g.desconto, u"N"_s);
            }
            tx.rollback();
        }
    }

    db::Database &db() { return f.db(); }
    FiscalDatabase f;
};

std::vector<int> codigos(const std::vector<PedidoEncontradoNF> &l)
{
    std::vector<int> out;
    for (const PedidoEncontradoNF &p : l)
        out.push_back(p.codPed);
    return out;
}

TEST_F(EmissaoAutomatica, SearchListsTheFinalisedOrdersWithoutInvoice)
{
    db().exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'A' WHERE COD_PED = 502"_s);
    db().exec(u"UPDATE PV_PEDIDO SET COD_DIV = 0 WHERE COD_PED = 501"_s);
    pedido(503);
    db().exec(u"UPDATE PV_PEDIDO SET DATA = ? WHERE COD_PED = 503"_s,
              {QDateTime(kDia.addDays(1), QTime(0, 0))});
    const std::vector<PedidoEncontradoNF> l = pesquisa(F::kFilialSP);
    // 501 has no branch of its own: FILIAL_NF 0 leaves it out.
    EXPECT_EQ(codigos(l), (std::vector<int>{500}));

    // Segregated, the invoicing branch is the one of the items' stock sector; an order without
    // a branch of its own is listed under the branch searched and takes it; one whose product
    // has no sector gets no invoicing branch and is left out.
    db().exec(u"UPDATE NF_PARAMETROS SET SEGREGA_PED_FILIAL = 'S'"_s);
    db().exec(u"UPDATE PV_PED_ITEM SET COD_PROD = 100 WHERE COD_PED IN (500, 501)"_s);
    const std::vector<PedidoEncontradoNF> s = pesquisa(F::kFilialSP);
    ASSERT_EQ(codigos(s), (std::vector<int>{500, 501}));
    EXPECT_EQ(s[0].filialNF, F::kFilialSP);
    EXPECT_EQ(s[0].filial, F::kFilialSP);
    EXPECT_EQ(s[1].filial, F::kFilialSP);
    EXPECT_EQ(codigos(pesquisa(F::kFilialMG)), (std::vector<int>{501}));
    db().exec(u"UPDATE PV_PED_ITEM SET COD_PROD = 200 WHERE COD_PED = 501"_s);
    EXPECT_EQ(codigos(pesquisa(F::kFilialSP)), (std::vector<int>{500}));
}

// Twenty finalised orders; 505 has an invoice and 506 only a cancelled one. Either way the
// search reads the orders' invoicing branches and invoices together, not once per order.
TEST_F(EmissaoAutomatica, TheSearchReadsTheOrdersBranchesAndInvoicesTogether)
{
    for (int codPed = 503; codPed < 520; ++codPed)
        pedido(codPed);
    db().exec(u"UPDATE PV_PED_ITEM SET COD_PROD = 100"_s);
    db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, FLAG) VALUES"
              " (1, 1, 9001, 9001, '1', 'I'), (1, 1, 9002, 9002, '1', 'C')"_s);
    db().exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES"
              " (1, 1, 9001, 505), (1, 1, 9002, 506)"_s);
    db().exec(u"INSERT INTO NF_SEGREGACAO (COD_EMP, COD_DIV_NF, COD_LANC, COD_DIV_PED, COD_PED)"
              " VALUES (1, 1, 9001, 1, 505), (1, 1, 9002, 1, 506)"_s);
    std::vector<int> esperados;
    for (int codPed = 500; codPed < 520; ++codPed)
        if (codPed != 505)
            esperados.push_back(codPed);
    for (const char *segrega : {"N", "S"}) {
        SCOPED_TRACE(segrega);
        db().exec(u"UPDATE NF_PARAMETROS SET SEGREGA_PED_FILIAL = ?"_s,
                  {QString::fromLatin1(segrega)});
        db::StatementRecorder gravador;
        db().setStatementRecorder(&gravador);
        const std::vector<PedidoEncontradoNF> l = pesquisa(F::kFilialSP);
        db().setStatementRecorder(nullptr);
        EXPECT_EQ(codigos(l), esperados);
        for (const PedidoEncontradoNF &p : l)
            EXPECT_EQ(p.filialNF, F::kFilialSP) << p.codPed;
        for (const db::RecordedStatement &st : tarvo::testing::StatementsRunPerRow(
                 gravador.statements(), 5))
            ADD_FAILURE() << st.runs << "x " << tarvo::testing::OneLine(st.sql).toStdString();
    }
}

// The search reads the orders' links, then each linked invoice by its key: never NF_LANC
// whole nor the company's invoices, segregated or not, on a database never analysed
// (framework/testing/statement_plans.h).
TEST_F(EmissaoAutomatica, TheSearchReadsTheLinkedInvoicesByTheirKeysNeverAnalysed)
{
    for (int codPed = 503; codPed < 510; ++codPed)
        pedido(codPed);
    db().exec(u"UPDATE PV_PED_ITEM SET COD_PROD = 100"_s);
    db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, FLAG) VALUES"
              " (1, 1, 9001, 9001, '1', 'I'), (1, 1, 9002, 9002, '1', 'C')"_s);
    db().exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES"
              " (1, 1, 9001, 505), (1, 1, 9002, 506), (1, 1, 9003, 507)"_s);
    db().exec(u"INSERT INTO NF_SEGREGACAO (COD_EMP, COD_DIV_NF, COD_LANC, COD_DIV_PED, COD_PED)"
              " VALUES (1, 1, 9001, 1, 505), (1, 1, 9002, 1, 506), (1, 1, 9003, 1, 507)"_s);
    for (const char *segrega : {"N", "S"}) {
        SCOPED_TRACE(segrega);
        db().exec(u"UPDATE NF_PARAMETROS SET SEGREGA_PED_FILIAL = ?"_s,
                  {QString::fromLatin1(segrega)});
        db::StatementRecorder gravador;
        db().setStatementRecorder(&gravador);
        const std::vector<int> achados = codigos(pesquisa(F::kFilialSP));
        db().setStatementRecorder(nullptr);
        // 505's live invoice keeps it out; a cancelled invoice or a link without one does not.
        EXPECT_EQ(std::count(achados.begin(), achados.end(), 505), 0);
        for (const int codPed : {506, 507})
            EXPECT_EQ(std::count(achados.begin(), achados.end(), codPed), 1) << codPed;
        tarvo::testing::ReportScans(tarvo::testing::ScansWhenFreshAtAnySize(
            db(), gravador.statements(), {u"NF_LANC"_s}));
    }
}

TEST_F(EmissaoAutomatica, TheRunSkipsReservedInvoicedAndDiscountRows)
{
    std::vector<PedidoGerarNF> lista = aGerar({500, 501, 502});
    ASSERT_EQ(lista.size(), 3u);
    // 501 is held by another workstation's run; 502 is a discount row; 500 goes through.
    db().exec(u"UPDATE PV_PEDIDO SET USUARIO_GERACAONF = 'OUTRO', DT_HR_GERACAONF = ?"
              " WHERE COD_PED = 501"_s,
              {db().serverDateTime()});
    lista[2].desconto = u"S"_s;
    ScriptedMessages boxes;
    ResultadoEmissaoNF r = ExecutaEmissaoNF(db(), F::kEmpresa, parametros(), lista, dados());
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(r.mensagens.isEmpty());
    EXPECT_EQ(r.geradas.size(), 1u);
    EXPECT_EQ(r.ignorados, (std::vector<int>{501, 502}));
    EXPECT_EQ(pedidosFaturados(), (std::vector<int>{500}));
    EXPECT_EQ(db().scalar(u"SELECT USUARIO_GERACAONF FROM PV_PEDIDO WHERE COD_PED = 500"_s)
                  .toString(),
              kUsuario);

    // A second run over the same list: 500 has its invoice now, even once released.
    db().exec(u"UPDATE PV_PEDIDO SET USUARIO_GERACAONF = NULL"_s);
    lista[2].desconto = u"N"_s;
    lista.erase(lista.begin() + 2);
    r = ExecutaEmissaoNF(db(), F::kEmpresa, parametros(), lista, dados());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(r.ignorados, (std::vector<int>{500}));
    EXPECT_EQ(pedidosFaturados(), (std::vector<int>{500, 501}));
}

// Order 500 of a company of thousands of orders never analysed: its run locks it by its key
// while still finalised, in the first run's plan and in the one PostgreSQL reuses after the
// fifth. Every index led by the company prices like the key there, and a shallow one (the empty
// invoice times) walks all the company's orders.
TEST_F(EmissaoAutomatica, TheRunOfACompanyWithThousandsOfOrdersLocksEachByItsKey)
{
    db().exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 2000)"
              " INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO,"
              " DATA, SITUACAO, VR_PEDIDO, TIPO_MOVTO) SELECT 1, 1000 + X, 1, ?, 1, 1, ?, 'F',"
              " 10, ? FROM N"_s,
              {F::kClientePJ, QDateTime(kDia.addYears(-1), QTime(15, 0)), F::kTipoBasico});
    std::vector<PedidoGerarNF> lista = aGerar({500, 501});
    ASSERT_EQ(lista.size(), 2u);
    db::StatementRecorder gravador;
    db().setStatementRecorder(&gravador);
    const ResultadoEmissaoNF r = ExecutaEmissaoNF(db(), F::kEmpresa, parametros(), lista, dados());
    db().setStatementRecorder(nullptr);
    EXPECT_EQ(r.geradas.size(), 2u);
    EXPECT_EQ(pedidosFaturados(), (std::vector<int>{500, 501}));
    std::vector<db::RecordedStatement> travas;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.startsWith(u"SELECT COD_PED FROM PV_PEDIDO WHERE"_s) &&
            st.sql.contains(u"SITUACAO = 'F'"_s))
            travas.push_back(st);
    ASSERT_EQ(travas.size(), 1u);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(db(), travas, {u"PV_PEDIDO"_s},
                                                tarvo::testing::PlanRuns::AlsoGeneric),
        "order lock, never analysed");
    tarvo::testing::ReportScans(
        tarvo::testing::ReadsOfRecordedNotThroughIndexes(db(), travas, u"pv_pedido"_s,
                                                         {u"pv_pedido_pkey"_s, u"pv_pedido_ped"_s}),
        "order lock through another index, never analysed");
    db::updateStatistics(db());
    tarvo::testing::ReportScans(
        tarvo::testing::ScansOfBigTables(db(), travas, {u"PV_PEDIDO"_s},
                                         tarvo::testing::PlanRuns::AlsoGeneric),
        "order lock, analysed");
}

TEST_F(EmissaoAutomatica, ARefusedOrderLeavesTheOthersInvoiced)
{
    std::vector<PedidoGerarNF> lista = aGerar({500, 501, 502});
    lista[1].pedido.codCli = 999; // the invoice routine refuses it
    ScriptedMessages boxes;
    const ResultadoEmissaoNF r = ExecutaEmissaoNF(db(), F::kEmpresa, parametros(), lista, dados());
    EXPECT_EQ(r.recusados, (std::vector<int>{501}));
    EXPECT_EQ(pedidosFaturados(), (std::vector<int>{500, 502}));
    // The routine's refusal comes back for the window, as an error.
    ASSERT_EQ(r.mensagens.size(), 1);
    EXPECT_FALSE(r.mensagens.front().texto.isEmpty());
    EXPECT_EQ(r.mensagens.front().tipo, u"E"_s);
    EXPECT_TRUE(boxes.empty());
}

// An order cancelled or reopened on another desk after the list was built gets no invoice
// when its turn comes; the run names it once it ends and goes on with the others.
TEST_F(EmissaoAutomatica, AnOrderNoLongerFinalisedWhenItsTurnComesGetsNoInvoice)
{
    const std::vector<PedidoGerarNF> lista = aGerar({500, 501, 502});
    ASSERT_EQ(lista.size(), 3u);
    db().exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'C' WHERE COD_PED = 500"_s);
    db().exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'A' WHERE COD_PED = 502"_s);
    ScriptedMessages boxes;
    const ResultadoEmissaoNF r = ExecutaEmissaoNF(db(), F::kEmpresa, parametros(), lista, dados());
    EXPECT_EQ(r.naoFinalizados, (std::vector<int>{500, 502}));
    EXPECT_EQ(r.geradas.size(), 1u);
    EXPECT_TRUE(r.recusados.empty());
    EXPECT_EQ(pedidosFaturados(), (std::vector<int>{501}));
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC"_s).toInt(), 1);
    EXPECT_EQ(r.mensagens, (QList<MensagemEmissaoNF>{{u"Pedido(s) cancelado(s) ou reaberto(s) após"
                                                      " a pesquisa, nota fiscal não gerada: 500,"
                                                      " 502"_s,
                                                      u"I"_s}}));
    EXPECT_TRUE(boxes.empty());
}

// Segregated, an order none of whose items is in a sector of the issuing branch any more makes
// no empty invoice: nothing is written, the run names it, and the order waits for the branch
// that holds its items.
TEST_F(EmissaoAutomatica, AnOrderWithoutItemsOfTheIssuingBranchMakesNoInvoice)
{
    db().exec(u"UPDATE NF_PARAMETROS SET SEGREGA_PED_FILIAL = 'S'"_s);
    db().exec(u"UPDATE PV_PED_ITEM SET COD_PROD = '100'"_s);
    const std::vector<PedidoGerarNF> lista = aGerar({500, 501});
    ASSERT_EQ(lista.size(), 2u);
    ASSERT_EQ(lista[0].filialNF, F::kFilialSP);
    // Order 500's product now lies in a sector of the MG branch.
    db().exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, COD_FIL, DESCRICAO, SETOR_ABREV)"
              " VALUES (1, 2, 2, 'DEPOSITO MG', 'DMG')"_s);
    db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, COD_SET, EST_FISCAL,"
              " TIPO_INF_FISC, ORIG_MERC) VALUES (1, 300, 'ACUCAR 1KG', 'UN', 2, 10, '0', '0')"_s);
    db().exec(u"UPDATE PV_PED_ITEM SET COD_PROD = '300' WHERE COD_PED = 500"_s);
    ScriptedMessages boxes;
    const ResultadoEmissaoNF r = ExecutaEmissaoNF(db(), F::kEmpresa, parametros(), lista, dados());
    EXPECT_EQ(r.semItens, (std::vector<int>{500}));
    EXPECT_TRUE(r.recusados.empty());
    ASSERT_EQ(r.geradas.size(), 1u);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC"_s).toInt(), 1);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_FATURA WHERE COD_LANC <> ?"_s,
                          {r.geradas.front()})
                  .toInt(),
              0);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_SEGREGACAO WHERE COD_PED = 500"_s).toInt(),
              0);
    EXPECT_EQ(r.mensagens, (QList<MensagemEmissaoNF>{
                               {u"Pedido(s) sem itens no estoque da filial de emissão, nota"
                                " fiscal não gerada (ficam para a filial que tem os itens):"
                                " 500"_s,
                                u"I"_s}}));
    EXPECT_TRUE(boxes.empty());
    // The order is still listed, now for the MG branch that holds its item.
    const std::vector<PedidoEncontradoNF> depois = pesquisa(F::kFilialSP);
    const auto it = std::find_if(depois.begin(), depois.end(),
                                 [](const PedidoEncontradoNF &p) { return p.codPed == 500; });
    ASSERT_NE(it, depois.end());
    EXPECT_EQ(it->filialNF, F::kFilialMG);
}

TEST_F(EmissaoAutomatica, CancelStopsBetweenOrders)
{
    const std::vector<PedidoGerarNF> lista = aGerar({500, 501, 502});
    std::vector<int> vistos;
    const ResultadoEmissaoNF r =
        ExecutaEmissaoNF(db(), F::kEmpresa, parametros(), lista, dados(), [&](int i, int codPed) {
            vistos.push_back(codPed);
            return i < 1;
        });
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(vistos, (std::vector<int>{500, 501}));
    EXPECT_EQ(pedidosFaturados(), (std::vector<int>{500}));
}

TEST_F(EmissaoAutomatica, ASearchReleasesOnlyOwnAndStaleReservations)
{
    const QDateTime agora = db().serverDateTime();
    struct Caso {
        int pedido;
        const char *usuario;
        int minutosAtras;
        bool liberada;
    };
    const std::vector<Caso> casos{
        {500, "FATURISTA", 0, true}, // the user's own
        {501, "OUTRO", 5, false},    // another workstation's, fresh
        {502, "OUTRO", 61, true},    // another's, older than the setting's 60 minutes
    };
    for (const Caso &c : casos)
        db().exec(u"UPDATE PV_PEDIDO SET USUARIO_GERACAONF = ?, DT_HR_GERACAONF = ?"
                  " WHERE COD_PED = ?"_s,
                  {QLatin1String(c.usuario), agora.addSecs(-60 * c.minutosAtras), c.pedido});
    db().exec(u"UPDATE NF_PARAMETROS SET MIN_RESERVA_GERACAONF = 60"_s);
    db::StatementRecorder gravador;
    db().setStatementRecorder(&gravador);
    pesquisa(F::kFilialSP);
    db().setStatementRecorder(nullptr);
    // The three orders' reservations go in one statement, run once.
    int liberacoes = 0;
    for (const db::RecordedStatement &s : gravador.statements())
        if (s.sql.contains(u"USUARIO_GERACAONF = NULL"_s))
            liberacoes += s.runs;
    EXPECT_EQ(liberacoes, 1);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pedido);
        EXPECT_EQ(db().scalar(u"SELECT USUARIO_GERACAONF FROM PV_PEDIDO WHERE COD_PED = ?"_s,
                              {c.pedido})
                      .isNull(),
                  c.liberada);
    }
}

TEST_F(EmissaoAutomatica, TwoWorkstationsNeverInvoiceAnOrderTwice)
{
    for (const char *segrega : {"N", "S"}) {
        SCOPED_TRACE(segrega);
        db().exec(u"DELETE FROM NF_PEDIDO"_s);
        db().exec(u"DELETE FROM NF_SEGREGACAO"_s);
        db().exec(u"DELETE FROM NF_LANC_ITEM"_s);
        db().exec(u"DELETE FROM NF_LANC"_s);
        db().exec(u"UPDATE PV_PEDIDO SET USUARIO_GERACAONF = NULL, DT_HR_GERACAONF = NULL"_s);
        db().exec(u"UPDATE PV_PED_ITEM SET COD_PROD = 100"_s);
        db().exec(u"UPDATE NF_PARAMETROS SET SEGREGA_PED_FILIAL = ?"_s, {QLatin1String(segrega)});
        const std::vector<PedidoGerarNF> lista = aGerar({500, 501, 502});
        ASSERT_EQ(lista.size(), 3u);
        std::array<ResultadoEmissaoNF, 2> r;
        tarvo::testing::onTwoWorkstations(f.test(), u"emissao automatica"_s,
                                          [&](int estacao, db::Database &outra) {
                                              DadosEmissaoNF d = dados();
                                              d.usuario = estacao == 0 ? u"CAIXA1"_s : u"CAIXA2"_s;
                                              r[std::size_t(estacao)] = ExecutaEmissaoNF(
                                                  outra, F::kEmpresa,
                                                  ParametrosEmissaoNF::le(outra, F::kEmpresa),
                                                  lista, d);
                                          });
        EXPECT_EQ(r[0].geradas.size() + r[1].geradas.size(), 3u);
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC"_s).toInt(), 3);
        EXPECT_EQ(db().scalar(u"SELECT COUNT(DISTINCT COD_PED) FROM NF_PEDIDO"_s).toInt(), 3);
    }
}

TEST_F(EmissaoAutomatica, MovingAnOrderInChecksItsAddressee)
{
    const std::vector<CasoInclusao> casos{
        {"accepted", "", QString()},
        {"fiscal pending", "UPDATE TCLIENTES SET TIPO_VENDA = '2' WHERE COD_CLI = 2",
         u"Não é possivel gerar NF, Cliente com pendência fiscal!"_s},
        {"blank UF", "UPDATE TCLIENTES SET UF = ' ' WHERE COD_CLI = 2",
         u"UF do lançamento inválido!"_s},
        {"invalid CNPJ", "UPDATE TCLIENTES SET CNPJ = '11222333000182' WHERE COD_CLI = 2",
         u"CNPJ/CPF do lançamento inválido!"_s},
        {"CFOP against the UFs", "UPDATE TCFO SET FORA_ESTADO = 'S' WHERE COD_FISCAL = '5102'",
         u"CFOP do lançamento não é válido para a UF do emitente!"_s},
        {"already invoiced",
         "INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, FLAG) VALUES (1, 1, 90, 'A');"
         "INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, 1, 90, 500)",
         u"NF já foi emitida para o pedido 500. Por favor, selecione um novo pedido!"_s},
    };
    confereInclusao(casos);
}

// An exit reversal's CFOP addresses the supplier with the customer's code: its own UF and state
// registration are the ones checked.
TEST_F(EmissaoAutomatica, AReversalIsCheckedAgainstTheSuppliersRegistration)
{
    const std::vector<CasoInclusao> casos{
        {"valid IE", "INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, CNPJ, UF, IE) VALUES"
                     " (1, 2, '11222333000181', 'SP', '110.042.490.114')",
         QString()},
        {"invalid IE", "INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, CNPJ, UF, IE) VALUES"
                       " (1, 2, '11222333000181', 'SP', '110042490115')",
         u"Inscrição estadual do lançamento inválida!"_s},
        {"IE of another state", "INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, CNPJ, UF, IE) VALUES"
                                " (1, 2, '11222333000181', 'MG', '110042490114')",
         u"Inscrição estadual do lançamento inválida!"_s},
        {"blank UF", "INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, CNPJ, UF, IE) VALUES"
                     " (1, 2, '11222333000181', ' ', '110042490114')",
         u"UF do lançamento inválido!"_s},
        {"no supplier", "", u"Fornecedor não encontrado!"_s},
    };
    db().exec(u"UPDATE TCFO SET ESTORNO = 'S' WHERE COD_FISCAL = '5102'"_s);
    // The customer of the same code would fail every check: only the supplier is read.
    db().exec(u"UPDATE TCLIENTES SET IE = '1', CNPJ = NULL, TIPO_VENDA = '2' WHERE COD_CLI = 2"_s);
    confereInclusao(casos);
}

// The treatment that follows the movement type is judged in or out of the state of the branch
// that issues the invoice; the class row stays the order's own branch's.
TEST_F(EmissaoAutomatica, TheTreatmentFollowsTheIssuingBranchsState)
{
    struct Caso {
        const char *nome;
        int tipoMovto;
        int filialCombo;
        int tratamento;
    };
    const std::vector<Caso> casos{
        {"basic, issued in SP", F::kTipoBasico, F::kFilialSP, F::kTratVendaEstado},
        {"basic, issued in MG", F::kTipoBasico, F::kFilialMG, F::kTratVendaFora},
        {"advanced, issued in MG", F::kTipoAvancado, F::kFilialMG, 22},
    };
    db().exec(u"UPDATE NF_PARAMETROS SET ORIGEM_CFOP_NF = 'M'"_s);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        db::Transaction tx(db());
        db().exec(u"UPDATE PV_PEDIDO SET TIPO_MOVTO = ? WHERE COD_PED = 500"_s, {c.tipoMovto});
        // Searched without a branch: the order of branch 1 may be issued by either.
        PedidoEncontradoNF p = pesquisa(0).front();
        ASSERT_EQ(p.codPed, 500);
        ASSERT_EQ(p.filial, F::kFilialSP);
        Perguntas perguntas;
        int tratamento = 0;
        PedidoGerarNF g;
        bool negada = false;
        MensagemEmissaoNF recusa;
        EXPECT_TRUE(IncluiPedidoGeracaoNF(db(), F::kEmpresa, parametros(), p, c.filialCombo,
                                          tratamento, g, negada, perguntas.confirma(), recusa))
            << recusa.texto.toStdString();
        EXPECT_EQ(tratamento, c.tratamento);
        EXPECT_EQ(g.codTratFisc, c.tratamento);
        EXPECT_EQ(g.filialNF, c.filialCombo);
        tx.rollback();
    }
}

TEST_F(EmissaoAutomatica, ADiscountOrderMovesInUncheckedAndComesBackWhole)
{
    pedido(510, 999, F::kProdutoSimples, 30); // no customer, no treatment: no check applies
    PedidoEncontradoNF p;
    for (const PedidoEncontradoNF &e : pesquisa(F::kFilialSP))
        if (e.codPed == 510)
            p = e;
    ASSERT_EQ(p.codPed, 510);
    p.seq = 4;
    ScriptedMessages boxes;
    Perguntas perguntas;
    int tratamento = 0;
    PedidoGerarNF g;
    bool negada = false;
    MensagemEmissaoNF recusa;
    ASSERT_TRUE(IncluiPedidoGeracaoNF(db(), F::kEmpresa, parametros(), p, F::kFilialMG, tratamento,
                                      g, negada, perguntas.confirma(), recusa));
    EXPECT_FALSE(recusa);
    EXPECT_TRUE(perguntas.feitas.isEmpty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(g.desconto, u"S"_s);
    EXPECT_EQ(g.filialNF, F::kFilialMG);
    const PedidoEncontradoNF volta = RetiraPedidoGeracaoNF(g);
    EXPECT_EQ(volta.filial, p.filial);
    EXPECT_EQ(volta.seq, p.seq);
    EXPECT_EQ(volta.codVend, p.codVend);
    EXPECT_EQ(volta.filialNF, F::kFilialMG);
}

TEST_F(EmissaoAutomatica, ItemsShortOfFiscalStockAreAskedAboutOncePerOrder)
{
    db().exec(u"UPDATE NF_PARAMETROS SET INFFATSLDNEG = 'S'"_s);
    db().exec(u"UPDATE PV_PED_ITEM SET QTD = 500 WHERE COD_PED = 500"_s);
    db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
              " DESCONTO, VR_TOTAL, TIPO_OPER, CANCELADO) VALUES"
              " (1, 500, 2, '200', 'UN', 900, 1, 0, 900, 'VDA', 'N')"_s);
    const PedidoEncontradoNF p = pesquisa(F::kFilialSP).front();
    const QString pergunta = u"O lançamento possui itens com saldo negativo, Deseja continuar ?"_s;
    for (const bool sim : {true, false}) {
        SCOPED_TRACE(sim);
        ScriptedMessages boxes;
        Perguntas perguntas;
        perguntas.resposta = sim;
        int tratamento = F::kTratVendaEstado;
        PedidoGerarNF g;
        bool negada = false;
        MensagemEmissaoNF recusa;
        EXPECT_EQ(IncluiPedidoGeracaoNF(db(), F::kEmpresa, parametros(), p, F::kFilialSP,
                                        tratamento, g, negada, perguntas.confirma(), recusa),
                  sim);
        EXPECT_EQ(perguntas.feitas, QStringList{pergunta});
        // Declined, it is no refusal to show.
        EXPECT_FALSE(recusa);
        EXPECT_TRUE(boxes.empty());
        EXPECT_FALSE(negada);
    }
}

TEST_F(EmissaoAutomatica, TheChecksBeforeTheRunStopAtTheFirstFailure)
{
    struct Caso {
        const char *nome;
        std::function<void(DadosEmissaoNF &, std::vector<PedidoGerarNF> &)> prepara;
        QString mensagem; // empty: the run may start
    };
    const std::vector<Caso> casos{
        {"ready", [](DadosEmissaoNF &, std::vector<PedidoGerarNF> &) {}, QString()},
        {"no branch", [](DadosEmissaoNF &d, auto &) { d.filialCombo = 0; },
         u"Informe a Filial para Geração"_s},
        {"no treatment", [](DadosEmissaoNF &d, auto &) { d.tratamento = 0; },
         u"Informe o Tratamento Fiscal"_s},
        {"nothing to invoice", [](DadosEmissaoNF &, auto &l) { l.clear(); },
         u"Não há pedidos selecionados para gerar Nota Fiscal"_s},
        {"no freight mode", [](DadosEmissaoNF &d, auto &) { d.semFrete = false; },
         u"Informe a modalidade do Frete"_s},
        {"no carrier",
         [](DadosEmissaoNF &d, auto &) {
             d.semFrete = false;
             d.modalidadeFrete = u"0"_s;
         },
         u"Informe a Transportadora"_s},
        // One order out of the CFOP's scope ends the action before any invoice.
        {"CFOP against the UFs", [](DadosEmissaoNF &, auto &l) { l.back().filialNF = 2; },
         u"CFOP do lançamento: 502 não é válido para a UF do emitente!, Processo abortado!"_s},
        {"hour 24", [](DadosEmissaoNF &d, auto &) { d.horaSaida = u"24:00"_s; },
         u"Hora de Saída informada Inválida!"_s},
        {"minute 60", [](DadosEmissaoNF &d, auto &) { d.horaSaida = u"12:60"_s; },
         u"Hora de Saída informada Inválida!"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<PedidoGerarNF> lista = aGerar({500, 501, 502});
        DadosEmissaoNF d = dados();
        c.prepara(d, lista);
        ScriptedMessages boxes;
        EXPECT_EQ(ValidaEmissaoNF(db(), F::kEmpresa, parametros(), lista, d).texto, c.mensagem);
        EXPECT_TRUE(boxes.empty());
    }
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC"_s).toInt(), 0);
}

// An invoice whose address row fails is still made (the routine tells the failure and goes
// on): the box waits until that order's transaction has ended, so no order stays locked while
// it is read, and each failed order tells it once.
TEST_F(EmissaoAutomatica, AFailedAddressIsToldOnceEachOrdersTransactionHasEnded)
{
    std::vector<PedidoGerarNF> lista = aGerar({500, 501});
    ASSERT_EQ(lista.size(), 2u);
    ScriptedMessages boxes;
    ResultadoEmissaoNF r;
    {
        tarvo::testing::FalhaAoGravar falha(db(), u"NF_LANC_ENDERECO"_s, u"disco cheio"_s,
                                            tarvo::testing::FalhaAoGravar::Insere);
        r = ExecutaEmissaoNF(db(), F::kEmpresa, parametros(), lista, dados());
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(pedidosFaturados(), (std::vector<int>{500, 501}));
    EXPECT_EQ(r.geradas.size(), 2u);
    const QString texto = u"Erro ao gravar endereço para lançamento da Nota Fiscal."_s;
    EXPECT_EQ(boxes.texts(), (QStringList{texto, texto}));
    EXPECT_TRUE(r.mensagens.empty());
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC_ENDERECO"_s).toInt(), 0);
}

TEST(HoraSaida, HoursUpTo23AndMinutesUpTo59)
{
    const std::vector<std::pair<QString, bool>> casos{
        {u"23:59"_s, true}, {u"00:00"_s, true}, {u""_s, true},     {u"  :  "_s, true},
        {u"24:00"_s, false}, {u"12:60"_s, false}, {u"1:30"_s, false}, {u"ab:cd"_s, false},
    };
    for (const auto &[hora, valida] : casos)
        EXPECT_EQ(HoraSaidaValida(hora), valida) << hora.toStdString();
}

} // namespace
