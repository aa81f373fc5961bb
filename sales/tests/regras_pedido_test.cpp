#include "pedido_fixture.h"

#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "sales/regras_pedido.h"

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

class RegrasPedido : public tarvo::sales::testing::PedidoTest {
protected:
    QString statusRow(int company, int order)
    {
        QSqlQuery q = db.exec(u"SELECT SITUACAO, STATUS_ITENS, ENVIADO FROM PV_PEDIDO_STATUS_PED "
                              "WHERE COD_EMP = ? AND COD_PED = ?"_s,
                              {company, order});
        return q.next() ? q.value(0).toString() + q.value(1).toString() + q.value(2).toString()
                        : QString();
    }
};

} // namespace

// The customer code alone no longer picks the row: another company's customer 7 is not ours.
TEST_F(RegrasPedido, CustomerLookupsReadTheCurrentCompanysCustomer)
{
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, ATIVO, FLAG) VALUES (1, 7, 'S', 'A'), "
            "(2, 8, 'N', 'B'), (2, 7, 'N', 'B')"_s);
    const struct {
        int customer;
        const char *active, *flag;
    } cases[] = {{7, "S", "A"}, {8, "", ""}, {99, "", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.customer);
        EXPECT_EQ(RetornaClienteAtivo(db, c.customer), QString::fromLatin1(c.active));
        EXPECT_EQ(RetornaFlagCliente(db, c.customer), QString::fromLatin1(c.flag));
    }
}

TEST_F(RegrasPedido, PaymentConditionLowersStockOnlyWithBxestS)
{
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, BXEST) VALUES (1, 1, 'S'), (1, 2, 'N'), "
            "(1, 3, NULL), (2, 4, 'S')"_s);
    const struct {
        int company, condition;
        bool lowers;
    } cases[] = {{1, 1, true}, {1, 2, false}, {1, 3, false}, {1, 4, false}, {2, 4, true}};
    for (const auto &c : cases)
        EXPECT_EQ(CondicaoPagtoBaixaEstoque(db, c.company, c.condition), c.lowers)
            << c.company << "/" << c.condition;
}

TEST_F(RegrasPedido, PaidOrBoletoTitleAndPriceListLookups)
{
    db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_PAGTO, "
            "BOLID) VALUES (1, 1, 100, 'PD', '1', 1, '2026-12-01 00:00:00', NULL), "
            "(1, 1, 101, 'PD', '1', 1, NULL, 55), (1, 1, 102, 'PD', '1', 1, NULL, NULL), "
            "(2, 1, 103, 'PD', '1', 1, '2026-12-01 00:00:00', NULL)"_s);
    db::Dataset query(db);
    const struct {
        int title;
        const char *type;
        bool found;
    } titles[] = {{100, "PD ", true},
                  {101, "PD", true},
                  {102, "PD", false},
                  {100, "NF", false},
                  {103, "PD", false}};
    for (const auto &c : titles)
        EXPECT_EQ(TituloPedidoLiquidadoOuBoleto(query, 1, c.title, QString::fromLatin1(c.type)),
                  c.found)
            << c.title << c.type;

    db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO) VALUES "
            "(1, 'L1', 'LISTA UM'), (2, 'L2', 'OUTRA')"_s);
    db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD) VALUES "
            "(1, 'L1', 10), (1, 'L1', 11), (2, 'L1', 12)"_s);
    EXPECT_TRUE(ConsultaListaPreco(query, 1, u"L1"_s));
    EXPECT_EQ(query.FieldByName(u"DESCRICAO"_s).AsString(), u"LISTA UM"_s);
    EXPECT_FALSE(ConsultaListaPreco(query, 1, u"L2"_s));
    EXPECT_TRUE(ConsultaItemListaPreco(query, 1, u"L1"_s, 0));
    EXPECT_EQ(query.RecordCount(), 2);
    EXPECT_TRUE(ConsultaItemListaPreco(query, 1, u"L1"_s, 11));
    EXPECT_EQ(query.RecordCount(), 1);
    EXPECT_FALSE(ConsultaItemListaPreco(query, 1, u"L1"_s, 12));
}

// The feed is marked to be sent again even when nothing changed, for that order only; a call
// without an order is refused and touches nothing.
TEST_F(RegrasPedido, StatusFeedIsRewrittenForOneOrder)
{
    db.exec(u"INSERT INTO PV_PEDIDO_STATUS_PED (COD_EMP, COD_PED, SITUACAO, STATUS_ITENS, "
            "ENVIADO) VALUES (1, 5, 'A', 'X', 'S'), (1, 6, 'A', 'X', 'S'), "
            "(2, 5, 'A', 'X', 'S')"_s);
    AtualizaStatusPedidoEnvio(db, 1, 5, u"A"_s, u"X"_s);
    EXPECT_EQ(statusRow(1, 5), u"AXN"_s);
    AtualizaStatusPedidoEnvio(db, 1, 6, u"C"_s, u"C"_s);
    EXPECT_EQ(statusRow(1, 6), u"CCN"_s);
    EXPECT_EQ(statusRow(2, 5), u"AXS"_s);

    db.exec(u"UPDATE PV_PEDIDO_STATUS_PED SET ENVIADO = 'S'"_s);
    EXPECT_THROW(AtualizaStatusPedidoEnvio(db, 1, 0, u"F"_s, u"A"_s), Error);
    EXPECT_EQ(statusRow(1, 5), u"AXS"_s);
    EXPECT_EQ(statusRow(1, 6), u"CCS"_s);
}

TEST_F(RegrasPedido, BillingStatusFollowsTheOrder)
{
    pedido(1, 1, u"A"_s);
    pedido(1, 2, u"F"_s);
    item(1, 2, 1, 10, 5, 5);
    pedido(1, 3, u"F"_s);
    item(1, 3, 1, 10, 5, 5);
    item(1, 3, 2, 11, 3, 4); // sold short
    pedido(1, 4, u"F"_s);
    item(1, 4, 1, 10, 5, 5, -1, "S");
    pedido(1, 5, u"C"_s);
    db.exec(u"INSERT INTO PV_PEDIDO_STATUS_PED (COD_EMP, COD_PED, SITUACAO, STATUS_ITENS, "
            "ENVIADO) VALUES (1, 2, 'A', 'X', 'S')"_s);
    const struct {
        int order;
        const char *row;
    } cases[] = {{1, "AXN"}, {2, "FAN"}, {3, "FBN"}, {4, "FBN"}, {5, "CCN"}};
    for (const auto &c : cases) {
        QString error;
        EXPECT_TRUE(AtualizaStatusFaturamentoPedido(db, 1, c.order, error));
        EXPECT_EQ(statusRow(1, c.order), QString::fromLatin1(c.row)) << c.order;
        EXPECT_TRUE(error.isEmpty());
    }
}

// A failure is answered with its text and leaves the caller's transaction usable.
TEST_F(RegrasPedido, BillingStatusFailureKeepsTheCallersTransaction)
{
    db::Transaction save(db);
    pedido(1, 1, u"A"_s);
    QString error;
    EXPECT_FALSE(AtualizaStatusFaturamentoPedido(db, 2, 1, error));
    EXPECT_EQ(error, u"ERRO ao atualizar status do faturamento do pedido! Msg.Original: "
                     "Pedido 1 não encontrado na empresa 2."_s);
    pedido(1, 2, u"A"_s);
    save.commit();
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 2);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RegrasPedido, BatchWithOpenOrdersCannotCloseWhenTheParameterAsks)
{
    pedido(1, 1, u"F"_s, 30);
    pedido(1, 2, u"C"_s, 30);
    pedido(2, 3, u"A"_s, 30);
    pedido(1, 4, u"S"_s, 31);
    pedido(1, 5, u"A"_s, 32);
    const struct {
        const char *parameter;
        int batch;
        bool refused;
    } cases[] = {
        {"S", 30, false}, {"S", 31, true}, {"S", 32, true}, {"N", 31, false}, {"", 32, false}};
    for (const auto &c : cases) {
        db.exec(u"DELETE FROM VD_PARAMETRO"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (VALIDA_PED_ABERTO_FEC_LOTE) VALUES (?)"_s,
                {QString::fromLatin1(c.parameter)});
        QString text;
        EXPECT_EQ(ValidaPedidosAbertosLote(db, 1, c.batch, text), c.refused)
            << c.parameter << c.batch;
        EXPECT_EQ(text, c.refused ? u"Existem pedidos em aberto nesse lote, finalize-os para "
                                    "concluir esse processo."_s
                                  : QString());
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RegrasPedido, AFailedBatchCheckRefusesTheClose)
{
    db.exec(u"DROP TABLE VD_PARAMETRO"_s);
    QString text;
    EXPECT_TRUE(ValidaPedidosAbertosLote(db, 1, 30, text));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(
        u"Erro ao pesquisar pedidos em aberto no lote, para validação desse fechamento. "
        "Msg Orig.: "_s));
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(text, boxes.last().text);
}

TEST_F(RegrasPedido, ProductAndB2BTestsReadTheCurrentCompany)
{
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, FAT_OBRGMULTUNDSAUX) VALUES "
            "(1, 10, 'S'), (1, 11, 'N'), (2, 12, 'S')"_s);
    pedido(1, 1, u"A"_s);
    pedido(1, 2, u"A"_s);
    pedido(2, 3, u"A"_s);
    db.exec(u"INSERT INTO PV_PEDIDO_B2B (COD_EMP, COD_PED) VALUES (1, 1), (2, 3), (1, 3)"_s);
    EXPECT_TRUE(ProdutoFaturaMultiploUnidAux(db, 10));
    EXPECT_FALSE(ProdutoFaturaMultiploUnidAux(db, 11));
    EXPECT_FALSE(ProdutoFaturaMultiploUnidAux(db, 12));
    EXPECT_TRUE(PedidoVinculadoB2B(db, 1));
    EXPECT_FALSE(PedidoVinculadoB2B(db, 2));
    EXPECT_FALSE(PedidoVinculadoB2B(db, 3)); // a link without the order
    EXPECT_TRUE(boxes.empty());

    db.exec(u"DROP TABLE PV_PEDIDO_B2B"_s);
    EXPECT_FALSE(PedidoVinculadoB2B(db, 1));
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Não foi possível validar vínculo do pedido com Pedidos B2B!"_s});
}
