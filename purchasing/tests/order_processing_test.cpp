#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/two_workstations.h"
#include "purchasing/credencial_senha.h"
#include "purchasing/pedido_compra_regras.h"
#include "purchasing/processa_pedido_compra.h"
#include "purchasing/tests/requisition_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <atomic>
#include <functional>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Approved requisition 1 of branch 2, not for quotation: line 1 of product 100 (last price
// 4.125), line 2 of product 200 (no product record).
struct Processamento : tarvo::purchasing::testing::RequisitionFixture {
    Processamento()
    {
        db.exec(u"UPDATE CE_PRODUTOS SET VR_COMPRA = 4.125 WHERE COD_PROD = 100"_s);
        db.exec(u"INSERT INTO CC_REQUISICAO (COD_EMP, COD_REQ, COD_DIV, STATUS) VALUES "
                "(1, 1, 2, 4)"_s);
        for (const auto &[item, produto, qtd] :
             QList<std::tuple<int, int, double>>{{1, 100, 3}, {2, 200, 5}})
            db.exec(u"INSERT INTO CC_REQ_ITEM (COD_EMP, COD_REQ, ITEM, COD_PROD, UNID, QTD, "
                    "COTACAO, STATUS_COTACAO) VALUES (1, 1, ?, ?, 'UN', ?, 'N', 0)"_s,
                    {item, produto, qtd});
    }
    ProcessamentoPedido dados(QList<LinhaRequisicao> linhas) const
    {
        ProcessamentoPedido d;
        d.pedido.empresa = 1;
        d.pedido.filial = 2;
        d.pedido.fornecedor = 10;
        d.pedido.comprador = 1;
        d.pedido.cpg = 3;
        d.pedido.previsaoEntrega = QDateTime(QDate(2026, 12, 28), QTime(0, 0));
        d.pedido.recebimentoParcial = u"N"_s;
        d.codUser = 1;
        d.linhas = std::move(linhas);
        return d;
    }
    QString marcas()
    {
        QString r;
        QSqlQuery q = db.exec(u"SELECT COALESCE(PD_COMPRA_FLAG, 'N'), COALESCE(PD_COMPRA_USER, "
                              "0) FROM CC_REQ_ITEM ORDER BY ITEM"_s);
        while (q.next())
            r += q.value(0).toString() + q.value(1).toString() + u' ';
        return r.trimmed();
    }
};

const LinhaRequisicao kLinha1{1, 1, 100};
const LinhaRequisicao kLinha2{1, 2, 200};

TEST(OrderProcessing, PicksAreEachUsersOwn)
{
    Processamento f;
    EXPECT_TRUE(MarcaItemPedido(f.db, 1, kLinha1, true, 1));
    EXPECT_FALSE(MarcaItemPedido(f.db, 1, kLinha1, true, 2)); // already user 1's
    EXPECT_TRUE(MarcaItemPedido(f.db, 1, kLinha2, true, 2));
    EXPECT_FALSE(MarcaItemPedido(f.db, 1, kLinha2, false, 1)); // not user 1's to drop
    EXPECT_EQ(f.marcas(), u"S1 S2"_s);
    // A new order of user 2 releases only user 2's picks.
    LiberaItensMarcados(f.db, 1, 2);
    EXPECT_EQ(f.marcas(), u"S1 N0"_s);
    EXPECT_TRUE(MarcaItemPedido(f.db, 1, kLinha1, false, 1));
    EXPECT_EQ(f.marcas(), u"N0 N0"_s);
}

TEST(OrderProcessing, SaveLinksTheLinesAndAddsTheFreeItemsAfterThem)
{
    Processamento f;
    ASSERT_TRUE(MarcaItemPedido(f.db, 1, kLinha2, true, 1));
    ASSERT_TRUE(MarcaItemPedido(f.db, 1, kLinha1, true, 1));
    ProcessamentoPedido d = f.dados({kLinha2, kLinha1});
    // A free item typed as 3 pallets of 40 and "1.234,50" each.
    UnidadesProduto unidades{u"UN"_s, u"CX"_s, 12, u"PL "_s, 40};
    ItemAvulso avulso{300, u"ACUCAR 1KG"_s, u"PL"_s, 3, 0, 0};
    ASSERT_TRUE(ConvertUnid(unidades, avulso.unid, avulso.qtd));
    EXPECT_EQ(avulso.unid, u"UN"_s);
    EXPECT_DOUBLE_EQ(avulso.qtd, 120);
    avulso.vrTotal = CalculaTotalItem(u"120"_s, u"1.234,50"_s, avulso.vrUnit);
    EXPECT_DOUBLE_EQ(avulso.vrUnit, 1234.5);
    d.avulsos << avulso;
    const ResultadoEscolha r = ProcessaPedidoCompra(f.db, d);
    ASSERT_EQ(r.erro, QString());
    ASSERT_NE(r.pedido, 0);
    QSqlQuery q = f.db.exec(u"SELECT ITEM, COD_PROD, QTD, VR_UNIT, VR_TOTAL, UNID FROM "
                            "CC_PED_ITEM WHERE COD_PED = ? ORDER BY ITEM"_s,
                            {r.pedido});
    const QList<std::tuple<int, QString, double, double, double>> esperados{
        {1, u"200"_s, 5, 0, 0}, // no product record: price 0
        {2, u"100"_s, 3, 4.125, 12.38},
        {3, u"300"_s, 120, 1234.5, 148140}};
    for (const auto &[item, produto, qtd, unit, total] : esperados) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), item);
        EXPECT_EQ(q.value(1).toString(), produto);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), qtd);
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), unit);
        EXPECT_DOUBLE_EQ(q.value(4).toDouble(), total);
    }
    EXPECT_FALSE(q.next());
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT VALOR FROM CC_PEDIDO WHERE COD_PED = ?"_s, {r.pedido})
                         .toDouble(),
                     148152.38);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REQ_ITEM WHERE PD_COMPRA_COD = ? AND "
                      "STATUS_COTACAO = 5"_s,
                      {r.pedido}),
              2);
}

TEST(OrderProcessing, RefusedWithoutRequisitionLinesOrWithALineNoLongerPicked)
{
    Processamento f;
    ProcessamentoPedido somenteAvulsos = f.dados({});
    somenteAvulsos.avulsos << ItemAvulso{300, u"ACUCAR"_s, u"UN"_s, 1, 2, 2};
    EXPECT_EQ(ProcessaPedidoCompra(f.db, somenteAvulsos).erro,
              u"Não é permitido processamento de pedido de compra\rsem itens. Operação "
              "cancelada!"_s);
    // Line 2 is another user's pick: the whole order rolls back, line 1 included.
    ASSERT_TRUE(MarcaItemPedido(f.db, 1, kLinha1, true, 1));
    ASSERT_TRUE(MarcaItemPedido(f.db, 1, kLinha2, true, 2));
    const ResultadoEscolha r = ProcessaPedidoCompra(f.db, f.dados({kLinha1, kLinha2}));
    EXPECT_EQ(r.pedido, 0);
    EXPECT_TRUE(r.erro.contains(u"O item 2 da requisição 1 não está mais separado"_s))
        << r.erro.toStdString();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PEDIDO"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PED_ITEM"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REQ_ITEM WHERE PD_COMPRA_COD IS NOT NULL"_s), 0);
    EXPECT_EQ(f.marcas(), u"S1 S2"_s);
}

// Requisition 1 of 01/12 15:30 (lines 1 and 2, defaults), requisition 2 of 10/12 with line 1
// of cost centre 1, urgent, for resale; lines never listed: one for quotation, one cancelled,
// one already in an order, one of requisition 3 (branch 3) and one of requisition 4 (status 3).
TEST(OrderProcessing, RequisitionLineSearchByPickAndFilters)
{
    Processamento f;
    f.db.exec(u"UPDATE CC_REQUISICAO SET DATA = ? WHERE COD_REQ = 1"_s,
              {QDateTime(QDate(2026, 12, 1), QTime(15, 30))});
    f.db.exec(u"INSERT INTO CC_REQUISICAO (COD_EMP, COD_REQ, COD_DIV, STATUS, DATA) VALUES "
              "(1, 2, 2, 4, ?), (1, 3, 3, 4, ?), (1, 4, 2, 3, ?)"_s,
              {QDateTime(QDate(2026, 12, 10), QTime(9, 0)),
               QDateTime(QDate(2026, 12, 10), QTime(9, 0)),
               QDateTime(QDate(2026, 12, 10), QTime(9, 0))});
    f.db.exec(u"INSERT INTO CC_REQ_ITEM (COD_EMP, COD_REQ, ITEM, COD_PROD, UNID, QTD, COTACAO, "
              "CANCELADO, PD_COMPRA_COD, ID_CENTRO_CUSTO, PRIORIDADE, FINALIDADE) VALUES "
              "(1, 2, 1, 100, 'UN', 1, 'N', 'N', NULL, 1, '2', '2'), "
              "(1, 2, 2, 100, 'UN', 1, 'S', 'N', NULL, NULL, '1', '1'), "
              "(1, 2, 3, 100, 'UN', 1, 'N', 'S', NULL, NULL, '1', '1'), "
              "(1, 2, 4, 100, 'UN', 1, 'N', 'N', 9, NULL, '1', '1'), "
              "(1, 3, 1, 100, 'UN', 1, 'N', 'N', NULL, NULL, '1', '1'), "
              "(1, 4, 1, 100, 'UN', 1, 'N', 'N', NULL, NULL, '1', '1')"_s);
    ASSERT_TRUE(MarcaItemPedido(f.db, 1, kLinha2, true, 2)); // user 2's pick

    const auto linhas = [&](const FiltroItensRequisicao &filtro) {
        QVariantList valores;
        QSqlQuery q = f.db.exec(SqlItensRequisicao(filtro, valores), valores);
        QStringList r;
        while (q.next())
            r << q.value(0).toString() + u'.' + q.value(1).toString() + u' ' +
                     q.value(3).toString();
        return r.join(u", "_s);
    };
    struct Caso {
        const char *nome;
        FiltroItensRequisicao filtro;
        QString esperado;
    };
    const QDate d1(2026, 12, 1), d9(2026, 12, 9), d10(2026, 12, 10);
    const QList<Caso> casos{
        {"upper grid, no filter", {1, 2, 1, false}, u"1.1 ARROZ 1KG, 2.1 ARROZ 1KG"_s},
        {"another user's pick is in no grid of user 1", {1, 2, 1, true}, u""_s},
        {"own picks", {1, 2, 2, true}, u"1.2 "_s},
        {"cost centre", {1, 2, 1, false, 1}, u"2.1 ARROZ 1KG"_s},
        {"priority 2", {1, 2, 1, false, 0, 2}, u"2.1 ARROZ 1KG"_s},
        {"priority 1", {1, 2, 1, false, 0, 1}, u"1.1 ARROZ 1KG"_s},
        {"purpose 2", {1, 2, 1, false, 0, 0, 2}, u"2.1 ARROZ 1KG"_s},
        {"last day counted whole", {1, 2, 1, false, 0, 0, 0, d1, d1}, u"1.1 ARROZ 1KG"_s},
        {"period without lines", {1, 2, 1, false, 0, 0, 0, d9, d9}, u""_s},
        {"one date adds nothing", {1, 2, 1, false, 0, 0, 0, d10, {}},
         u"1.1 ARROZ 1KG, 2.1 ARROZ 1KG"_s},
        {"other branch", {1, 3, 1, false}, u"3.1 ARROZ 1KG"_s},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(linhas(c.filtro), c.esperado) << c.nome;
}

TEST(OrderProcessing, ChecksBeforeTheSaveInOrder)
{
    Processamento f;
    const QString credencial = GeraCredencialSenha(u"CHAVE"_s);
    using C = CampoProcessamento;
    struct Caso {
        const char *nome;
        std::function<void(ProcessamentoPedido &)> muda;
        bool autorizador;
        QString senha;
        QString mensagem;
        C campo;
    };
    const QList<Caso> casos{
        {"valid buyer", [](ProcessamentoPedido &) {}, false, u"chave"_s, u""_s, C::Nenhum},
        {"no branch first", [](ProcessamentoPedido &d) { d.pedido.filial = 0; d.pedido.cpg = 0; },
         false, u"X"_s, u"Informe a filial do pedido!"_s, C::Filial},
        {"no supplier", [](ProcessamentoPedido &d) { d.pedido.fornecedor = 0; }, false,
         u"CHAVE"_s, u"Informe o fornecedor do pedido!"_s, C::Fornecedor},
        {"free items only", [](ProcessamentoPedido &d) { d.linhas.clear(); }, false, u"CHAVE"_s,
         msgProcessamentoSemItens(), C::Itens},
        {"no delivery date", [](ProcessamentoPedido &d) { d.pedido.previsaoEntrega = {}; },
         false, u"CHAVE"_s, u"Informe a data de previsão de entrega!"_s, C::Entrega},
        {"no payment term", [](ProcessamentoPedido &d) { d.pedido.cpg = 0; }, false, u"CHAVE"_s,
         u"Informe a condição de pagamento!"_s, C::CondPagto},
        {"authoriser without buyer", [](ProcessamentoPedido &d) { d.pedido.comprador = 0; },
         true, u"CHAVE"_s, u"Informe o comprador!"_s, C::Comprador},
        {"buyer needs no buyer chosen", [](ProcessamentoPedido &d) { d.pedido.comprador = 0; },
         false, u"CHAVE"_s, u""_s, C::Nenhum},
        {"wrong password", [](ProcessamentoPedido &) {}, true, u"OUTRA"_s, u"Senha incorreta!"_s,
         C::Senha},
    };
    for (const Caso &c : casos) {
        ProcessamentoPedido d = f.dados({kLinha1});
        c.muda(d);
        const FalhaProcessamento r = ValidaProcessamento(d, c.autorizador, c.senha, credencial);
        EXPECT_EQ(r.mensagem, c.mensagem) << c.nome;
        EXPECT_EQ(r.campo, c.campo) << c.nome;
        EXPECT_EQ(r.tipo, c.campo == C::Senha ? u"E"_s : u"I"_s) << c.nome;
    }
}

TEST(OrderProcessing, ARepeatedProductIsFoundAmongPicksAndFreeItems)
{
    const QList<LinhaRequisicao> picados{kLinha1};
    const QList<ItemAvulso> avulsos{{300, u"ACUCAR"_s, u"UN"_s, 1, 2, 2}};
    EXPECT_TRUE(ItemRepetido(100, picados, avulsos));
    EXPECT_TRUE(ItemRepetido(300, picados, avulsos));
    EXPECT_FALSE(ItemRepetido(200, picados, avulsos));
    EXPECT_FALSE(ItemRepetido(100, {}, {}));
}

TEST(OrderProcessing, TwoWorkstationsOrderingOneLineLinkItOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Processamento f;
    ASSERT_TRUE(MarcaItemPedido(f.db, 1, kLinha1, true, 1));
    std::atomic<int> pedidos[2] = {0, 0};
    const ProcessamentoPedido d = f.dados({kLinha1});
    tarvo::testing::onTwoWorkstations(f.t, u"processa pedido"_s, [&](int n, db::Database &db) {
        pedidos[n] = ProcessaPedidoCompra(db, d).pedido;
    });
    EXPECT_TRUE((pedidos[0] == 0) != (pedidos[1] == 0));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PEDIDO"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PED_ITEM"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REQ_ITEM WHERE PD_COMPRA_COD = ?"_s,
                      {pedidos[0] + pedidos[1]}),
              1);
}

} // namespace

TEST(OrderProcessing, FreeItemChecksAndNumbers)
{
    struct Caso {
        int produto;
        const char *unid;
        const char *qtd;
        const char *vrUnit;
        const char *mensagem;
        CampoAvulso campo;
    };
    for (const Caso &c : {Caso{0, "UN", "1", "2", "Informe o código do produto", CampoAvulso::Produto},
                          Caso{100, " ", "1", "2", "Informe a unidade do produto",
                               CampoAvulso::Unidade},
                          Caso{100, "UN", "", "2", "Informe a quantidade do produto",
                               CampoAvulso::Quantidade},
                          Caso{100, "UN", "1", " ", "Informe o valor unitário do produto",
                               CampoAvulso::VrUnitario},
                          Caso{100, "UN", "1", "2", "", CampoAvulso::Nenhum}}) {
        const FalhaItemAvulso f =
            ValidaItemAvulso(c.produto, QString::fromUtf8(c.unid), QString::fromUtf8(c.qtd),
                             QString::fromUtf8(c.vrUnit));
        EXPECT_EQ(f.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(f.campo, c.campo) << c.mensagem;
    }
    EXPECT_EQ(ProximoItemAvulso({}), 1);
    EXPECT_EQ(ProximoItemAvulso({1, 2, 3}), 4);
    EXPECT_EQ(ProximoItemAvulso({1, 3}), 4); // item 2 deleted: its number is not reused
}

// Under the statement-plan guard: the requisition lines' search and the save read the
// products, the orders and their items by their keys, also on a database never analysed.
TEST(OrderProcessing, ReadsTheProductsAndTheOrderByTheirKeys)
{
    Processamento f;
    tarvo::testing::FillAnotherCompany(f.db);
    ASSERT_TRUE(MarcaItemPedido(f.db, 1, kLinha1, true, 1));
    ASSERT_TRUE(MarcaItemPedido(f.db, 1, kLinha2, true, 1));
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    QVariantList valores;
    f.db.exec(SqlItensRequisicao({1, 2, 1, true}, valores), valores);
    ProcessamentoPedido d = f.dados({kLinha1, kLinha2});
    d.avulsos << ItemAvulso{300, u"ACUCAR 1KG"_s, u"UN"_s, 3, 2, 6};
    const ResultadoEscolha r = ProcessaPedidoCompra(f.db, d);
    f.db.setStatementRecorder(nullptr);
    ASSERT_EQ(r.erro, QString());
    for (const auto &scans : {tarvo::testing::ScansOfBigTables(f.db, gravador.statements()),
                              tarvo::testing::ScansPerRowWhenFresh(f.db, gravador.statements())})
        for (const tarvo::testing::PlanScan &s : scans)
            ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                          << s.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(s.sql, 4000).toStdString();
}
