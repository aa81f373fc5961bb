/*
 * Creates branch transfer orders and cancels them against a seeded database, then reads the tables
 * back to compare order, items, address, stock and audit rows with fixed expected values. The
 * shared fixture seeds company 1 and wraps the generation call, so a test varies just the
 * customer, the movement type and the items. Success, refusal, failure during the stock exit and
 * rollback by the caller are covered separately, because each leaves a different database state.
 * The cancellation tests first generate an order and need its number from that call.
 */
#include "sales/transferencia_filiais.h"

#include "framework/core/rounding.h"
#include "framework/db/transaction.h"
#include "pedido_fixture.h"

#include <QSqlQuery>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// googletest builds a new object for each test, so the seeding in the constructor runs before each
// test body. Expected stock figures can therefore be worked out from the seed values alone.
class TransferenciaFiliais : public sales::testing::PedidoTest {
protected:
    TransferenciaFiliais()
    {
        // The logged-in user has to be set before an order is generated or cancelled. The full
        // name and the nickname differ on purpose: the tests find the name in USUARIO_CADASTRO and
        // in the audit row, and the nickname in the cancelled order.
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA SOUZA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);

        // Customer 40 stands for the destination branch; 41 has no seller; 42 has no address.
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        // Stock starts at 50 for product 10 and 20 for product 11; the branch rows below repeat
        // these figures. Changing them means changing the expected balances 47 and 17.5 as well.
        db.exec(
            u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE,"
            " EST_FISCAL) VALUES (1, 10, 'ARROZ', 'UN', 50, 50), (1, 11, 'FEIJAO', 'UN', 20, 20)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL,"
                " QTD_EMPENHO) VALUES (1, 1, 10, 50, 50, 0), (1, 1, 11, 20, 20, 0)"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, INTERVALO) VALUES"
                " (1, 28, '28 DIAS', 28)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, VENDEDOR, CPG) VALUES"
                " (1, 40, 'FILIAL DOIS', 3, 28), (1, 41, 'FILIAL TRES', NULL, 28),"
                " (1, 42, 'FILIAL QUATRO', 3, 28)"_s);
        // Both addresses of customer 40 have PADRAO 'S', so TIPO is what tells them apart: the
        // order must take the 'E' row, RUA A, and leave the 'C' row, RUA B.
        db.exec(u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, ENDERECO,"
                " NUMERO, BAIRRO, CEP, UF, COD_CID, TIPO, PADRAO) VALUES"
                " (1, 40, 1, 'RUA A', '10', 'CENTRO', '01001000', 'SP', 5, 'E', 'S'),"
                " (1, 40, 2, 'RUA B', '20', 'CENTRO', '01001000', 'SP', 5, 'C', 'S')"_s);
        // Type 9 is the one that works. Type 6 exists under company 2 only and type 8 has a NULL
        // HAB_FINANCEIRO; the refusal cases rely on exactly these gaps.
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, HAB_VENDA,"
                " HAB_ESTOQUE, HAB_FINANCEIRO) VALUES (1, 9, 'TRANSF', 'S', 'N', 'S', 'N'),"
                " (2, 6, 'OUTRA', 'S', 'N', 'S', 'N'), (1, 8, 'SEM FIN', 'S', 'N', 'S', NULL)"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'JOAO')"_s);
    }

    // 3 × 12,345 and 2,5 × 4 of the origin branch's stock.
    QList<sales::ItemTransferencia> itens(int secondProduct = 11)
    {
        return {{10, u"UN"_s, 3, 12.345, 1, u"UN"_s, 1, u"UN"_s},
                {secondProduct, u"UN"_s, 2.5, 4, 1, u"UN"_s, 1, u"UN"_s}};
    }

    // Fixes company 1, branch 1 and the order date of 10/12/2026. The result comes back three
    // ways: the return value, the text in mensagem and the order number in pedido.
    bool gera(int customer, int movementType, QString &mensagem, int &pedido,
              const QList<sales::ItemTransferencia> &lista)
    {
        return sales::GeraPedidoTransferenciaFiliais(db, 1, 1, customer, movementType,
                                                     QDate(2026, 12, 10), mensagem, pedido, lista);
    }

    // Reads the balance from the branch table, not from CE_PRODUTOS, through the test's own
    // connection, so changes of a transaction still open on it are visible.
    double estoque(int product)
    {
        return db
            .scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = 1"
                    " AND COD_PROD = ?"_s,
                    {product})
            .toDouble();
    }
    // The table name is put into the SQL text because a placeholder can bind a value but not an
    // identifier. Pass fixed table names only.
    int count(const QString &table)
    {
        return db.scalar(u"SELECT COUNT(*) FROM %1"_s.arg(table)).toInt();
    }
};

TEST_F(TransferenciaFiliais, CreatesTheFinalisedOrderDueAfterTheTermsInterval)
{
    QString mensagem;
    int pedido = 0;
    ASSERT_TRUE(gera(40, 9, mensagem, pedido, itens())) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.isEmpty());
    ASSERT_GE(pedido, 1);

    QSqlQuery q = db.exec(u"SELECT SITUACAO, FLAG, DATA, DT_ENTREGA, DT_VECTO, COD_PAGTO,"
                          " COD_VEND, TIPO_MOVTO, OBS, AUTORIZACAO, USUARIO_CADASTRO,"
                          " DATA_HORA_CADASTRO, VR_PEDIDO, VR_CUSTO, COD_DIV, GERAUTNF"
                          " FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                          {pedido});
    // Stops the test when there is no row, since the value checks below need a current record.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), u"F"_s);
    EXPECT_EQ(q.value(1).toString().trimmed(), u"N"_s);
    EXPECT_EQ(db::toDate(q.value(2)), QDate(2026, 12, 10));
    EXPECT_EQ(db::toDate(q.value(3)), QDate(2026, 12, 10));
    // The due date is the order date plus the INTERVALO of the customer's payment terms:
    // 10/12/2026 plus 28 days crosses the year end to 07/01/2027.
    EXPECT_EQ(db::toDate(q.value(4)), QDate(2027, 1, 7));
    EXPECT_EQ(q.value(5).toInt(), 28);
    EXPECT_EQ(q.value(6).toInt(), 3);
    EXPECT_EQ(q.value(7).toInt(), 9);
    EXPECT_EQ(q.value(8).toString(), u"GERADO PELA TRANSFERÊNCIA ENTRE FILIAIS"_s);
    EXPECT_EQ(q.value(9).toString(), u"SEMGERVDA"_s);
    EXPECT_EQ(q.value(10).toString(), u"ANA SOUZA"_s);
    // The registration time falls on 18/12, eight days after the order date passed in, so it
    // cannot have been taken from that argument.
    EXPECT_EQ(db::toDateTime(q.value(11)), QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    // 37,035 + 10: the order adds the unrounded products, rounded once when written.
    EXPECT_EQ(ArredondaValor(q.value(12).toDouble(), 2), 47.04);
    // The cost total equals the order total, as the item's cost below equals its unit price.
    EXPECT_EQ(ArredondaValor(q.value(13).toDouble(), 2), 47.04);
    EXPECT_EQ(q.value(14).toInt(), 1);
    EXPECT_EQ(q.value(15).toString(), u"0"_s);

    QSqlQuery i = db.exec(u"SELECT ITEM, COD_PROD, QTD, QTD_SOLIC, VR_UNIT, VR_TOTAL, VR_CUSTO,"
                          " CANCELADO, COD_FIL_EST_FISICO FROM PV_PED_ITEM WHERE COD_EMP = 1"
                          " AND COD_PED = ? ORDER BY ITEM"_s,
                          {pedido});
    ASSERT_TRUE(i.next());
    EXPECT_EQ(i.value(0).toInt(), 1);
    EXPECT_EQ(i.value(1).toString().trimmed(), u"10"_s);
    EXPECT_EQ(ArredondaValor(i.value(2).toDouble(), 3), 3.0);
    EXPECT_EQ(ArredondaValor(i.value(3).toDouble(), 3), 3.0);
    // The unit price reads 12,35 at two places, yet the line total is 37,04 and not 3 × 12,35 =
    // 37,05: the product is taken from the unrounded 12,345.
    EXPECT_EQ(ArredondaValor(i.value(4).toDouble(), 2), 12.35);
    EXPECT_EQ(ArredondaValor(i.value(5).toDouble(), 2), 37.04); // 37,035 rounded on its own
    EXPECT_EQ(ArredondaValor(i.value(6).toDouble(), 2), 12.35);
    EXPECT_EQ(i.value(7).toString().trimmed(), u"N"_s);
    EXPECT_EQ(i.value(8).toInt(), 1);
    ASSERT_TRUE(i.next());
    EXPECT_EQ(i.value(0).toInt(), 2);
    EXPECT_FALSE(i.next());

    // The default delivery address only.
    QSqlQuery a = db.exec(u"SELECT ENDERECO, CIDADE FROM PV_PEDIDO_ENDERECO WHERE COD_EMP = 1"
                          " AND COD_PED = ?"_s,
                          {pedido});
    ASSERT_TRUE(a.next());
    EXPECT_EQ(a.value(0).toString(), u"RUA A"_s);
    EXPECT_EQ(a.value(1).toInt(), 5);
    EXPECT_FALSE(a.next());

    // 50 − 3 = 47 and 20 − 2,5 = 17,5: both items leave the branch's stock in the same call that
    // creates the order.
    EXPECT_DOUBLE_EQ(estoque(10), 47);
    EXPECT_DOUBLE_EQ(estoque(11), 17.5);
    EXPECT_EQ(
        db.scalar(u"SELECT HISTORICO FROM CE_MOVIMENTO_ESTOQUE WHERE COD_PROD = 10"_s).toString(),
        u"Faturamento pelo pedido de venda %1 filial 1"_s.arg(pedido));
}

// A missing address is not a refusal reason, unlike a missing seller: the call succeeds and simply
// writes no address row.
TEST_F(TransferenciaFiliais, ACustomerWithoutAddressStillGetsItsOrder)
{
    QString mensagem;
    int pedido = 0;
    ASSERT_TRUE(gera(42, 9, mensagem, pedido, itens())) << mensagem.toStdString();
    EXPECT_EQ(count(u"PV_PEDIDO_ENDERECO"_s), 0);
}

// One refusal case: the inputs that trigger it and the exact text expected. The name is printed
// when a check fails, to show which case it was.
struct Recusa {
    const char *name;
    int customer;
    int movementType;
    const char *text;
};

// Adds the parameter to the same seeded fixture in a class of its own, because TEST_P needs one
// while the plain TEST_F tests run without it.
class TransferenciaRecusada : public TransferenciaFiliais,
                              public ::testing::WithParamInterface<Recusa> {};

TEST_P(TransferenciaRecusada, StopsWithItsTextAndWritesNothing)
{
    const Recusa &c = GetParam();
    QString mensagem;
    // Starts at a non-zero value so that the check for 0 proves a refused call resets the number
    // instead of leaving it untouched.
    int pedido = 5;
    EXPECT_FALSE(gera(c.customer, c.movementType, mensagem, pedido, itens())) << c.name;
    // The texts contain accented letters held as UTF-8 bytes, so they must be decoded as such
    // before comparing.
    EXPECT_EQ(mensagem, QString::fromUtf8(c.text)) << c.name;
    EXPECT_EQ(pedido, 0);
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 0);
    EXPECT_DOUBLE_EQ(estoque(10), 50);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TransferenciaRecusada,
    ::testing::Values(
        Recusa{"no seller", 41, 9,
               "Dados incompletos de vendedor e/ou condição de pagamento no cadastro do cliente "
               "41 para geração do pedido de venda!"},
        Recusa{"no customer", 99, 9,
               "NÃO foi possível obter dados de cliente para geração do pedido de venda! Entre em "
               "contato com o suporte técnico."},
        // Type 6 belongs to company 2 only.
        Recusa{"another company's type", 40, 6,
               "Não foi possível encontrar detalhes do tipo de movimento! Entre em contato com o "
               "suporte técnico."},
        Recusa{"no financial flag", 40, 8,
               "Informação de financeiro no tipo de movimento está incompleta! Entre em contato "
               "com o suporte técnico."}));

// Product 10 is valid and comes first, product 99 does not exist. The failure must remove the
// order, its items and any exit of product 10, while the row the caller inserted earlier in the
// same transaction survives and can still be committed.
TEST_F(TransferenciaFiliais, AFailedStockExitUndoesTheTransferInsideTheCallersTransaction)
{
    db::Transaction tx(db);
    db.exec(u"INSERT INTO TATIVIDADES (COD_EMP, COD_ATIV, DESCRICAO) VALUES (1, 1, 'CALLER')"_s);
    QString mensagem;
    int pedido = 0;
    EXPECT_FALSE(gera(40, 9, mensagem, pedido, itens(99)));
    // The message joins a general text with the original error, which names the product and the
    // company.
    EXPECT_EQ(mensagem, u"ERRO ao movimentar estoque dos produtos pelo pedido de venda!\n"
                        "Msg.Original: Produto 99 não encontrado na empresa 1."_s);
    // The caller's transaction is still open and its own work still there.
    EXPECT_TRUE(db.inTransaction());
    EXPECT_EQ(count(u"TATIVIDADES"_s), 1);
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 0);
    EXPECT_EQ(count(u"PV_PED_ITEM"_s), 0);
    EXPECT_DOUBLE_EQ(estoque(10), 50);
    tx.commit();
    EXPECT_EQ(count(u"TATIVIDADES"_s), 1);
}

TEST_F(TransferenciaFiliais, TheCallersRollbackLeavesStockAsBefore)
{
    {
        // The inner block limits the transaction's lifetime, so the balances after it are read
        // once it has ended. Inside, 47 shows that the exit had really happened before the
        // rollback brought back 50.
        db::Transaction tx(db);
        QString mensagem;
        int pedido = 0;
        ASSERT_TRUE(gera(40, 9, mensagem, pedido, itens())) << mensagem.toStdString();
        EXPECT_DOUBLE_EQ(estoque(10), 47);
        tx.rollback();
    }
    EXPECT_DOUBLE_EQ(estoque(10), 50);
    EXPECT_DOUBLE_EQ(estoque(11), 20);
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 0);
    EXPECT_EQ(count(u"CE_MOVIMENTO_ESTOQUE"_s), 0);
}

// The two audit rows inserted here carry different flags, so the result shows which one was
// copied: 'S' and 'X' come from ID_ALT 2, the latest. 'X' appears nowhere in the movement types,
// which rules them out as the source.
TEST_F(TransferenciaFiliais, CancellationMarksTheOrderAndAuditsIt)
{
    QString mensagem;
    int pedido = 0;
    ASSERT_TRUE(gera(40, 9, mensagem, pedido, itens())) << mensagem.toStdString();
    // An earlier audit row with other flags is the source of the movement flags.
    db.exec(u"INSERT INTO PV_PEDIDO_AUDITORIA (COD_EMP, ID_ALT, COD_PED, ACAO, MOVTO_TIPO,"
            " MOVTO_HAB_ESTOQUE) VALUES (1, 1, ?, 'OLD', 'E', 'N'), (1, 2, ?, 'LAST', 'S', 'X')"_s,
            {pedido, pedido});
    // Moves the clock on after the order is created, so the cancellation date in OBS and the time
    // in DATA_HORA_CANCEL can be told apart from the creation time.
    db.setFixedClock(QDateTime(QDate(2026, 12, 19), QTime(16, 5, 30)));

    // 777 is the transfer number quoted in MOTIVO_CANCEL; the 1 before the order number is the
    // branch.
    ASSERT_TRUE(sales::CancelaPedidoTransferencia(db, 1, 777, 1, pedido, mensagem))
        << mensagem.toStdString();
    QSqlQuery q = db.exec(u"SELECT SITUACAO, USUARIO, OBS, USUARIO_CANCEL, DATA_HORA_CANCEL,"
                          " MOTIVO_CANCEL FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                          {pedido});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), u"C"_s);
    EXPECT_EQ(q.value(1).toString(), u"ANA"_s);
    EXPECT_EQ(q.value(2).toString(), u"CANCELADO EM 19/12/2026"_s);
    EXPECT_EQ(q.value(3).toString(), u"ANA"_s);
    EXPECT_EQ(db::toDateTime(q.value(4)), QDateTime(QDate(2026, 12, 19), QTime(16, 5, 30)));
    EXPECT_EQ(q.value(5).toString(), u"NF ref. à Transf. 777 foi inutilizada."_s);

    QSqlQuery a = db.exec(u"SELECT ACAO, USUARIO, MOVTO_TIPO, MOVTO_HAB_ESTOQUE, QTD_ITENS,"
                          " TIPO_MOVTO_ANT, TIPO_MOVTO_NOVO FROM PV_PEDIDO_AUDITORIA"
                          " WHERE COD_EMP = 1 AND COD_PED = ? ORDER BY ID_ALT DESC"_s,
                          {pedido});
    // Descending ID_ALT puts the row written by the cancellation ahead of the two inserted by
    // hand.
    ASSERT_TRUE(a.next());
    EXPECT_EQ(a.value(0).toString(), u"CANCELADO"_s);
    EXPECT_EQ(a.value(1).toString(), u"ANA SOUZA"_s);
    EXPECT_EQ(a.value(2).toString().trimmed(), u"S"_s);
    EXPECT_EQ(a.value(3).toString().trimmed(), u"X"_s);
    EXPECT_EQ(a.value(4).toInt(), 2);
    EXPECT_EQ(a.value(5).toInt(), 9);
    EXPECT_EQ(a.value(6).toInt(), 9);
}

// The order belongs to branch 1 and is cancelled as branch 2. It must keep situation 'F', and the
// audit table must stay empty, which also shows that generating an order writes no audit row.
TEST_F(TransferenciaFiliais, CancellingAnOrderOfAnotherBranchFailsWithItsText)
{
    QString mensagem;
    int pedido = 0;
    ASSERT_TRUE(gera(40, 9, mensagem, pedido, itens())) << mensagem.toStdString();
    EXPECT_FALSE(sales::CancelaPedidoTransferencia(db, 1, 777, 2, pedido, mensagem));
    EXPECT_EQ(mensagem, u"Erro ao atualizar situação do pedido de venda! Msg. Original: Pedido %1"
                        " não encontrado na filial 2."_s.arg(pedido));
    EXPECT_EQ(db.scalar(u"SELECT SITUACAO FROM PV_PEDIDO"_s).toString().trimmed(), u"F"_s);
    EXPECT_EQ(count(u"PV_PEDIDO_AUDITORIA"_s), 0);
}

} // namespace
