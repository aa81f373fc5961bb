/*
 * Exercises the purchase order rules, company parameters, order numbering, saving and deletion
 * against a test database. The rule tests call one function with literal values and compare the
 * result. The save tests fill the datasets of an OrderEntry without touching the order tables,
 * call GravaPedidoCompra, then check three things: the returned result, the message boxes caught
 * by ScriptedMessages, and the rows counted by SQL. A ScriptedMessages object has to be in scope
 * before a call that shows a box, since it supplies the answers and collects the texts.
 */
#include "framework/core/errors.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/two_workstations.h"
#include "purchasing/gravacao_pedido_compra.h"
#include "purchasing/numeracao_compras.h"
#include "purchasing/parametros_compras.h"
#include "purchasing/pedido_compra_regras.h"
#include "purchasing/tdm_compras.h"
#include "purchasing/tests/purchasing_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <mutex>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;
using Fixture = tarvo::purchasing::testing::PurchasingFixture;

namespace {

// The second code only matters for open orders: "A" has four texts depending on it, while the
// other statuses are tried with it empty.
TEST(PurchaseOrderRules, StatusTexts)
{
    const struct {
        const char *situacao, *xml, *texto;
    } casos[] = {
        {"A", "", "ABERTO"},
        {"A", "N", "DISPONÍVEL PARA TRANSMISSÃO"},
        {"A", "P", "PENDENTE DE TRANSMISSÃO"},
        {"A", "S", "PEDIDO TRANSMITIDO"},
        {"P", "", "APROVADO"},
        {"C", "", "CANCELADO"},
        {"D", "", "FINALIZADO-RECEBIDO/DIVERG."},
        {"N", "", "EM PROCESSO(EDI)"},
        {"X", "", "INDEFINIDO"},
    };
    // The table holds narrow literals with accented letters, so both sides go through fromUtf8
    // before they are compared.
    for (const auto &c : casos)
        EXPECT_EQ(DescricaoSituacaoPedido(QString::fromUtf8(c.situacao), QString::fromUtf8(c.xml)),
                  QString::fromUtf8(c.texto))
            << c.situacao << c.xml;
    EXPECT_EQ(DescricaoSituacaoItem(u"ABE"_s), u"ABERTO"_s);
    // Unlike an unknown order status, which reads INDEFINIDO, an unknown item status gives an
    // empty text.
    EXPECT_EQ(DescricaoSituacaoItem(u"XYZ"_s), QString());
}

TEST(PurchaseOrderRules, UnitConversionToTheBaseUnit)
{
    // One CX is 12 UN and one PL is 480 UN. The unit "PL " carries a trailing blank on purpose:
    // the case below passes "PL" and must still match it.
    const UnidadesProduto produto{u"UN"_s, u"CX"_s, 12, u"PL "_s, 480};
    const struct {
        const char *unid;
        double qtd;
        bool aceito;
        const char *unidFinal;
        double qtdFinal;
    } casos[] = {
        {"CX", 2, true, "UN", 24},
        {"PL", 1, true, "UN", 480},
        {"UN", 5, true, "UN", 5},
        {"CX", 0, false, "CX", 0},
        {"UN", -1, false, "UN", -1},
    };
    // ConvertUnid rewrites unit and quantity in place, so each case works on its own copies. 2 CX
    // become 24 UN; a zero or negative quantity is refused and both values must come back
    // unchanged.
    for (const auto &c : casos) {
        QString unid = QString::fromUtf8(c.unid);
        double qtd = c.qtd;
        EXPECT_EQ(ConvertUnid(produto, unid, qtd), c.aceito) << c.unid << c.qtd;
        EXPECT_EQ(unid, QString::fromUtf8(c.unidFinal));
        EXPECT_DOUBLE_EQ(qtd, c.qtdFinal);
    }
}

// The texts are in Brazilian format: "1.234,50" is 1234.50, and 24 times that is 29628. The parsed
// unit price comes back through the last argument, and text that is no number throws instead of
// counting as zero.
TEST(PurchaseOrderRules, ItemTotalReadsThousandsAndDecimalComma)
{
    double vrUnit = 0;
    EXPECT_DOUBLE_EQ(CalculaTotalItem(u"24"_s, u"1.234,50"_s, vrUnit), 29628.0);
    EXPECT_DOUBLE_EQ(vrUnit, 1234.50);
    EXPECT_THROW(CalculaTotalItem(u"2"_s, u"abc"_s, vrUnit), Error);
}

// The limit comes first and the count second, and the comparison is strict: with a limit of 3, a
// count of 2 passes and 3 is refused. A limit of 0 means no limit.
TEST(PurchaseOrderRules, ItemLimit)
{
    EXPECT_TRUE(ValidaLimiteItens(3, 2));
    EXPECT_FALSE(ValidaLimiteItens(3, 3));
    EXPECT_TRUE(ValidaLimiteItens(0, 500));
}

// A result that converts to false means the date is accepted; otherwise mensagem holds the text to
// show. Delivery on the order date itself is accepted.
TEST(PurchaseOrderRules, DeliveryDateAgainstTheOrderDate)
{
    const QDate pedido(2026, 12, 18);
    EXPECT_FALSE(ValidaDatas(u"18/12/26"_s, pedido));
    // The year changes here, so comparing days and months alone would wrongly refuse 5 January
    // against 18 December.
    EXPECT_FALSE(ValidaDatas(u"05/01/27"_s, pedido));
    EXPECT_EQ(ValidaDatas(u"17/12/26"_s, pedido).mensagem,
              u"Data de Previsão Entrega 17/12/26 é menor que a Data do Pedido!"_s);
    // This is what an empty date mask leaves in the field; it counts as not filled in, not as an
    // invalid date.
    EXPECT_EQ(ValidaDatas(u"  /  /  "_s, pedido).mensagem,
              u"Dt. de Entrega deve ser preenchida!"_s);
    EXPECT_EQ(ValidaDatas(u"31/02/26"_s, pedido).mensagem, u"A data 31/02/26 é inválida."_s);
    // Without an order date there is nothing to compare with, so a date refused above now passes.
    EXPECT_FALSE(ValidaDatas(u"17/12/26"_s, QDate()));
}

// The instalments have to add up to the exact total, so the last one takes the rounding remainder:
// 100 under terms 4 gives 33.33 twice and then 33.34.
TEST(PurchaseOrderRules, InstalmentsFromTheOnePlanOfThePaymentTerms)
{
    Fixture f;
    const struct {
        int condicao;
        QList<double> valores;
    } casos[] = {{3, {30.00, 30.00, 40.00}}, {4, {33.33, 33.33, 33.34}}, {5, {100.00}}};
    for (const auto &c : casos) {
        const auto geradas = GeraParcelasCompra(f.db, 1, c.condicao, 100.0, QDate(2027, 1, 10));
        // The size is asserted, not merely expected, because the loop below indexes the result by
        // the expected count.
        ASSERT_EQ(int(geradas.size()), c.valores.size()) << c.condicao;
        for (int i = 0; i < c.valores.size(); ++i) {
            EXPECT_DOUBLE_EQ(geradas[size_t(i)].valor, c.valores.at(i)) << c.condicao << i;
            EXPECT_EQ(geradas[size_t(i)].parcela, i + 1);
            // Due dates run in steps of 30 days from the base date, and the first is already one
            // step away: 10 January 2027 gives 9 February.
            EXPECT_EQ(geradas[size_t(i)].vencimento, QDate(2027, 1, 10).addDays(30 * (i + 1)));
        }
    }
    // Unknown payment terms give an empty list and no exception.
    EXPECT_TRUE(GeraParcelasCompra(f.db, 1, 99, 100.0, QDate(2027, 1, 10)).empty());
}

TEST(PurchasingParameters, SeededPerCompanyWithTheDefaults)
{
    Fixture f;
    SemeiaParametrosCompras(f.db);
    // Seeding again must add no rows: the count below stays at 2.
    SemeiaParametrosCompras(f.db);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PARAMETROS"_s), 2);
    EXPECT_EQ(f.db.scalar(u"SELECT SIT_IT_PED_COMPRA FROM CC_PARAMETROS WHERE COD_EMP = 2"_s)
                  .toString(),
              u"T"_s);
    // Only company 1 is changed, so company 2 reading "S" further down shows that the parameters
    // do not leak between companies.
    f.db.exec(u"UPDATE CC_PARAMETROS SET QTD_MAX_ITENS_PEDIDO = 3, RECEBTO_PARCIAL_PADRAO = 'N' "
              "WHERE COD_EMP = 1"_s);
    const ParametrosCompras p = LeParametrosCompras(f.db, 1);
    EXPECT_EQ(p.maxItensPedido, 3);
    EXPECT_EQ(p.recebtoParcialPadrao, u"N"_s);
    EXPECT_EQ(LeParametrosCompras(f.db, 2).recebtoParcialPadrao, u"S"_s);
    // A company without a parameter row reads a limit of 0, which ValidaLimiteItens treats as
    // unlimited.
    EXPECT_EQ(LeParametrosCompras(f.db, 9).maxItensPedido, 0);
}

// An order being entered in the data module, as the window leaves it before "Salvar".
struct OrderEntry : Fixture {
    // The base class is built before this member, so db already exists when the data module binds
    // to it, and it outlives the module.
    Tdm_compras dm{db};

    // Opens the three datasets before anything is appended, with null order keys because the order
    // has no number yet. The header is left in insert state, not posted, and without COD_PED: the
    // save supplies the number, and the tests of refused saves check that this state survives.
    OrderEntry()
    {
        dm.AbrePedidos();
        dm.AbreItens(QVariant());
        dm.AbreParcelas(10, QVariant(), true);
        dm.adodtsPed_Compra.Append();
        set(dm.adodtsPed_Compra, "COD_EMP", 1);
        set(dm.adodtsPed_Compra, "DATA", QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        set(dm.adodtsPed_Compra, "SITUACAO", u"A"_s);
        set(dm.adodtsPed_Compra, "COD_FORN", 10);
        set(dm.adodtsPed_Compra, "COD_CPG", 3);
        set(dm.adodtsPed_Compra, "COD_COMPRADOR", 1);
        set(dm.adodtsPed_Compra, "RECEBTO_PARCIAL", u"S"_s);
    }

    static void set(db::Dataset &d, const char *campo, const QVariant &v)
    {
        d.FieldByName(QLatin1String(campo)).SetValue(v);
    }

    // Adds one item to the pending set. COD_PED is 0 as a placeholder until the save gives the
    // order its number. Nothing reaches CC_PED_ITEM here, so a repeated item number goes unnoticed
    // until the save.
    void item(int numero, const QString &produto, double qtd, double preco)
    {
        db::Dataset &i = dm.adodtsPed_Compra_Item;
        i.Append();
        set(i, "COD_EMP", 1);
        set(i, "COD_PED", 0);
        set(i, "ITEM", numero);
        set(i, "COD_PROD", produto);
        set(i, "DESCRICAO", u"PRODUTO "_s + produto);
        set(i, "UNID", u"UN"_s);
        set(i, "QTD", qtd);
        set(i, "VR_UNIT", preco);
        set(i, "VR_TOTAL", qtd * preco);
        set(i, "SITUACAO", u"ABE"_s);
        i.Post();
    }

    // Saves with a delivery date 23 days after the order date, which passes ValidaDatas, and with
    // the last flag false; the test of hand-edited instalments builds its own data to pass true.
    ResultadoGravacaoPedido grava()
    {
        GravacaoPedido dados{u"10/01/27"_s, u"JOSE"_s, false};
        return GravaPedidoCompra(dm, dados);
    }
};

// A refusal has to name the field at fault, show exactly one box and leave the header in insert
// state, so that the user can add items and save again.
TEST(PurchaseOrderSave, WithoutItemsIsRefusedAndWritesNothing)
{
    OrderEntry e;
    ScriptedMessages boxes;
    const ResultadoGravacaoPedido r = e.grava();
    EXPECT_FALSE(r.gravado);
    EXPECT_EQ(r.campo, CampoPedido::Itens);
    EXPECT_EQ(boxes.texts(), QStringList{u"Não é possível gravar um pedido sem nenhum item!"_s});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(e.count(u"SELECT COUNT(*) FROM CC_PEDIDO"_s), 0);
    EXPECT_EQ(e.dm.adodtsPed_Compra.State(), db::DatasetState::Insert);
}

TEST(PurchaseOrderSave, FirstOrderOfAnEmptyTableIsOneWithItsItemsAndInstalments)
{
    OrderEntry e;
    // 10 x 6 plus 4 x 10 makes 100. The header's VALOR is never set here, so the 100 checked below
    // has to come from the save.
    e.item(1, u"7"_s, 10, 6);
    e.item(2, u"8"_s, 4, 10);
    ScriptedMessages boxes;
    const ResultadoGravacaoPedido r = e.grava();
    ASSERT_TRUE(r.gravado);
    EXPECT_TRUE(r.novo);
    EXPECT_EQ(r.pedido, 1);
    EXPECT_EQ(boxes.texts(), QStringList{u"Pedido 1 gerado com sucesso!"_s});
    QSqlQuery h = e.db.exec(
        u"SELECT VALOR, VENDEDOR, SITUACAO, PREV_ENTREGA FROM CC_PEDIDO WHERE COD_PED = 1"_s);
    ASSERT_TRUE(h.next());
    EXPECT_DOUBLE_EQ(h.value(0).toDouble(), 100.0);
    EXPECT_EQ(h.value(1).toString(), u"JOSE"_s);
    // Trimmed because a fixed-width column may come back padded with blanks.
    EXPECT_EQ(h.value(2).toString().trimmed(), u"A"_s);
    EXPECT_EQ(db::toDate(h.value(3)), QDate(2027, 1, 10));
    EXPECT_EQ(e.count(u"SELECT COUNT(*) FROM CC_PED_ITEM WHERE COD_EMP = 1 AND COD_PED = 1"_s), 2);
    // COD_TITULO carries the order number. No test step generated these instalments: the save does
    // it from terms 3, which split 100 into 30, 30 and 40.
    QSqlQuery p = e.db.exec(u"SELECT VR_PARCELA, DT_VENCTO, COD_FORN FROM CC_PARCELAS WHERE "
                            "COD_EMP = 1 AND COD_TITULO = 1 ORDER BY PARCELA"_s);
    QList<double> valores;
    while (p.next()) {
        valores << p.value(0).toDouble();
        EXPECT_EQ(p.value(2).toInt(), 10);
    }
    EXPECT_EQ(valores, (QList<double>{30.0, 30.0, 40.0}));
    // Rows left under the placeholder number 0 would belong to no order.
    EXPECT_EQ(e.count(u"SELECT COUNT(*) FROM CC_PARCELAS WHERE COD_TITULO = 0"_s), 0);
}

TEST(PurchaseOrderSave, FailureOnTheSecondItemRollsEverythingBack)
{
    OrderEntry e;
    e.item(1, u"7"_s, 10, 6);
    e.item(1, u"8"_s, 4, 10); // the same item number: the second insert fails
    ScriptedMessages boxes;
    const ResultadoGravacaoPedido r = e.grava();
    EXPECT_FALSE(r.gravado);
    ASSERT_EQ(boxes.texts().size(), 1);
    // Only the beginning is compared, as the rest is the database's own error text and differs
    // between engines.
    EXPECT_TRUE(boxes.texts().first().startsWith(u"Erro ao salvar produto. Msg. Original: "_s))
        << boxes.texts().first().toStdString();
    // The header and the first item were valid, so zero rows in these tables prove that the whole
    // save is one transaction.
    EXPECT_EQ(e.count(u"SELECT COUNT(*) FROM CC_PEDIDO"_s), 0);
    EXPECT_EQ(e.count(u"SELECT COUNT(*) FROM CC_PED_ITEM"_s), 0);
    EXPECT_EQ(e.count(u"SELECT COUNT(*) FROM CC_PARCELAS"_s), 0);
    // The order stays as the user left it, to be mended and saved again.
    EXPECT_EQ(e.dm.adodtsPed_Compra.State(), db::DatasetState::Insert);
    // The number tried by the failed save must not stay in the record; the next attempt has to
    // take a number again.
    EXPECT_TRUE(e.dm.adodtsPed_Compra.FieldByName(u"COD_PED"_s).IsNull());
    EXPECT_EQ(e.dm.adodtsPed_Compra_Item.RecordCount(), 2);
}

TEST(PurchaseOrderSave, HandEditedInstalmentsAskBeforeTheTransaction)
{
    OrderEntry e;
    e.item(1, u"7"_s, 10, 10);
    // The order is worth 100, split into 30, 30 and 40. Raising the first to 50 below makes the
    // instalments add up to 120, which provokes the second question.
    GeraParcelas(e.dm);
    db::Dataset &p = e.dm.adodtsCC_Parcelas;
    p.First();
    p.Edit();
    p.FieldByName(u"VR_PARCELA"_s).SetValue(50.0);
    p.Post();
    ScriptedMessages boxes;
    // Answers are used in the order they are queued. The first No keeps the edited instalments
    // instead of generating new ones; the second No declines to save with totals that differ.
    boxes.answer(MessageButton::No).answer(MessageButton::No);
    GravacaoPedido dados{u"10/01/27"_s, QString(), true};
    const ResultadoGravacaoPedido r = GravaPedidoCompra(e.dm, dados);
    EXPECT_FALSE(r.gravado);
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(boxes.texts().at(0).contains(u"gerar novo financeiro"_s));
    EXPECT_TRUE(boxes.texts().at(1).startsWith(u"Valor total do pedido está diferente"_s));
    EXPECT_EQ(e.count(u"SELECT COUNT(*) FROM CC_PEDIDO"_s), 0);
    // Both questions come before the transaction, so a user slow to answer holds no locks, and
    // declining leaves none open.
    EXPECT_FALSE(e.db.inTransaction());
}

TEST(PurchaseOrderSave, DeleteRemovesItemsAndInstalmentsAndRefusesApprovedOrders)
{
    OrderEntry e;
    e.item(1, u"7"_s, 10, 10);
    {
        // The inner scope keeps the success message of this save out of the list compared at the
        // end of the test.
        ScriptedMessages boxes;
        ASSERT_TRUE(e.grava().gravado);
    }
    {
        OrderEntry &x = e;
        // The datasets are reopened with null keys so that the first order's items are not still
        // loaded when the second order is entered.
        x.dm.AbrePedidos();
        x.dm.AbreItens(QVariant());
        x.dm.AbreParcelas(10, QVariant(), true);
        x.dm.adodtsPed_Compra.Append();
        for (const auto &[c, v] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"COD_EMP", 1}, {"DATA", QDateTime(QDate(2026, 12, 18), QTime(9, 0))},
                 {"SITUACAO", u"A"_s}, {"COD_FORN", 10}, {"COD_CPG", 3}, {"COD_COMPRADOR", 1}})
            OrderEntry::set(x.dm.adodtsPed_Compra, c, v);
        x.item(1, u"8"_s, 1, 5);
        ScriptedMessages boxes;
        ASSERT_EQ(x.grava().pedido, 2);
    }
    // The status is changed straight in the table, so the refusal of order 2 has to follow the
    // stored value and not what the window last loaded.
    e.db.exec(u"UPDATE CC_PEDIDO SET SITUACAO = 'P' WHERE COD_PED = 2"_s);
    ScriptedMessages boxes;
    // One answer is enough: order 1 asks for confirmation, while order 2 is refused without a
    // question.
    boxes.answer(MessageButton::Yes);
    EXPECT_TRUE(ExcluiPedidoCompra(e.dm, 1, 1));
    EXPECT_FALSE(ExcluiPedidoCompra(e.dm, 1, 2));
    EXPECT_EQ(boxes.texts(), (QStringList{u"Deseja realmente excluir este registro?"_s,
                                          u"Pedido aprovado ou finalizado, exclusão não "
                                          "permitida!"_s}));
    EXPECT_EQ(e.count(u"SELECT COUNT(*) FROM CC_PEDIDO WHERE COD_PED = 1"_s), 0);
    EXPECT_EQ(e.count(u"SELECT COUNT(*) FROM CC_PED_ITEM WHERE COD_PED = 1"_s), 0);
    EXPECT_EQ(e.count(u"SELECT COUNT(*) FROM CC_PARCELAS WHERE COD_TITULO = 1"_s), 0);
    // The refused deletion must leave the order's items in place too.
    EXPECT_EQ(e.count(u"SELECT COUNT(*) FROM CC_PED_ITEM WHERE COD_PED = 2"_s), 1);
}

// Outside a transaction the call throws, since a number read there could be taken by another
// workstation before it is written. The same call succeeds once a transaction is open.
TEST(PurchaseOrderNumbers, TakenOnlyInsideTheWritingTransaction)
{
    Fixture f;
    EXPECT_THROW(ProximoCodigoPedidoCompra(f.db), Error);
    db::Transaction tx(f.db);
    EXPECT_EQ(ProximoCodigoPedidoCompra(f.db), 1);
}

TEST(PurchaseOrderNumbers, TwoWorkstationsSavingAtOnceGetDistinctNumbers)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    // The highest number belongs to company 2 while the new orders go to company 1. Expecting 42
    // next shows that numbering runs across companies.
    f.db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, SITUACAO) VALUES (2, 41, 'A')"_s);
    std::mutex m;
    QList<int> numeros;
    tarvo::testing::onTwoWorkstations(f.t, u"pedido de compra"_s, [&](int, db::Database &db) {
        for (int i = 0; i < 5; ++i) {
            // Taking the number and inserting the order share one transaction, so the other
            // workstation cannot get the same number in between.
            db::Transaction tx(db);
            const int n = ProximoCodigoPedidoCompra(db);
            db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, SITUACAO) VALUES (1, ?, 'A')"_s,
                    {n});
            tx.commit();
            // Guards the list shared by both threads. It is taken after the commit, so no thread
            // waits for it while still holding database locks.
            std::lock_guard lock(m);
            numeros << n;
        }
    });
    // The order of arrival depends on how the threads interleave. Once sorted, two workstations
    // with five orders each must give exactly 42 to 51, with no gap and no repeat.
    std::sort(numeros.begin(), numeros.end());
    QList<int> esperados;
    for (int n = 42; n < 52; ++n)
        esperados << n;
    EXPECT_EQ(numeros, esperados);
}

} // namespace

namespace {

// The earliest delivery is the order date plus the lead time, and the later of that and the
// requested date wins. The days count from the order date: 18 December plus 20 is 7 January,
// whereas counting from the requested 20 December would give 9 January.
TEST(PurchaseOrderRules, LeadTimeMovesTheDeliveryForward)
{
    Fixture f;
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, DIAS_ENTREGA) "
              "VALUES (1, 7, 'A', 'UN', 10), (1, 8, 'B', 'UN', 0)"_s);
    // Branch 2 has its own 20 days for product 7, which take precedence over the 10 days of the
    // product; branch 1 has no such row and falls back to the product.
    f.db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, DIAS_ENTREGA) "
              "VALUES (1, 2, 7, 20)"_s);
    const QDate pedido(2026, 12, 18);
    const struct {
        int filial, produto;
        QDate entrega, esperada;
    } casos[] = {
        {2, 7, QDate(2026, 12, 20), QDate(2027, 1, 7)},  // the branch's lead time
        {1, 7, QDate(2026, 12, 20), QDate(2026, 12, 28)}, // the product's
        {1, 7, QDate(2027, 2, 1), QDate(2027, 2, 1)},     // already later
        {1, 8, QDate(2026, 12, 18), QDate(2026, 12, 18)}, // no lead time
    };
    for (const auto &c : casos)
        EXPECT_EQ(AjustaPrevisaoEntrega(f.db, 1, c.filial, c.produto, pedido, c.entrega),
                  c.esperada)
            << c.filial << " " << c.produto;
}

} // namespace

namespace {

TEST(PurchaseOrderSave, InstalmentsGeneratedDuringAnEditWaitForTheSave)
{
    OrderEntry e;
    e.item(1, u"7"_s, 10, 10);
    {
        ScriptedMessages boxes;
        ASSERT_TRUE(e.grava().gravado);
    }
    // Editing: other terms regenerate the pending instalments only; a cancel leaves the stored.
    e.dm.adodtsPed_Compra.Edit();
    // Terms 5 have a single instalment, so the pending set drops to 1 while the table still holds
    // the 3 saved under terms 3.
    OrderEntry::set(e.dm.adodtsPed_Compra, "COD_CPG", 5);
    GeraParcelas(e.dm);
    EXPECT_EQ(e.dm.adodtsCC_Parcelas.RecordCount(), 1);
    EXPECT_EQ(e.count(u"SELECT COUNT(*) FROM CC_PARCELAS WHERE COD_TITULO = 1"_s), 3);
    // The regenerated instalments are pending in their own dataset, so cancelling the header alone
    // would not discard them.
    e.dm.adodtsCC_Parcelas.CancelUpdates();
    e.dm.adodtsPed_Compra.Cancel();
    EXPECT_EQ(e.count(u"SELECT COUNT(*) FROM CC_PARCELAS WHERE COD_TITULO = 1"_s), 3);
    EXPECT_EQ(e.count(u"SELECT COUNT(*) FROM CC_PARCELAS WHERE COD_TITULO = 0"_s), 0);
}

} // namespace

namespace {

TEST(PurchaseOrderRules, BranchCodeShownByItsIntegrationCode)
{
    OrderEntry e;
    // Branch 2 has an integration code and branch 3 has none; the second must fall back to its
    // plain branch number, giving "3 - FILIAL SUL".
    e.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, COD_DIV_INTEGRACAO) VALUES "
              "(1, 2, 'FILIAL NORTE', 'X1'), (1, 3, 'FILIAL SUL', NULL)"_s);
    e.item(1, u"7"_s, 1, 1);
    OrderEntry::set(e.dm.adodtsPed_Compra, "COD_DIV", 2);
    {
        ScriptedMessages boxes;
        ASSERT_TRUE(e.grava().gravado);
    }
    e.db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, COD_FORN, COD_COMPRADOR, SITUACAO, "
              "COD_DIV) VALUES (1, 2, 10, 1, 'A', 3)"_s);
    // Order 2 was inserted by SQL behind the data module, so the orders must be reopened before
    // Locate can find it.
    e.dm.AbrePedidos();
    ASSERT_TRUE(e.dm.adodtsPed_Compra.Locate(u"COD_PED"_s, 1));
    EXPECT_EQ(e.dm.adodtsPed_Compra.FieldByName(u"COD_FILIAL"_s).AsString(), u"X1"_s);
    EXPECT_EQ(e.dm.adodtsPed_Compra.FieldByName(u"FILIAL_COMPLETA"_s).AsString(),
              u"X1 - FILIAL NORTE"_s);
    ASSERT_TRUE(e.dm.adodtsPed_Compra.Locate(u"COD_PED"_s, 2));
    EXPECT_EQ(e.dm.adodtsPed_Compra.FieldByName(u"FILIAL_COMPLETA"_s).AsString(),
              u"3 - FILIAL SUL"_s);
}

TEST(PurchaseOrderRules, PriceFromTheReplenishmentListOrTheCost)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, COD_LSTPRC_REPOSICAO) VALUES "
              "(1, 1, 'MATRIZ', NULL), (1, 2, 'LOJA', 'REP')"_s);
    // The argument is the company, not the branch: branch 2 has a replenishment list, yet 2 gives
    // false because that list belongs to company 1.
    EXPECT_FALSE(ModoReposicao(f.db, 2));
    EXPECT_TRUE(ModoReposicao(f.db, 1));
    f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA) VALUES "
              "(1, 'REP', 7, 12.5)"_s);
    f.db.exec(u"INSERT INTO CE_PARAMETRO (HAB_CUSTOPORFILIAL) VALUES ('S')"_s);
    f.db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA) VALUES "
              "(1, 1, 7, 9.25)"_s);
    PrecoItem p = PrecoItemCompra(f.db, 1, 2, 7, 8);
    EXPECT_DOUBLE_EQ(p.vrUnit, 12.5);
    EXPECT_EQ(p.codLstPrc, u"REP"_s);
    // Product 8 is not on the branch's list. The price becomes 0 with foraDaLista set, and the
    // cost of 8 passed in is not used in its place.
    p = PrecoItemCompra(f.db, 1, 2, 8, 8);
    EXPECT_TRUE(p.foraDaLista);
    EXPECT_DOUBLE_EQ(p.vrUnit, 0);
    EXPECT_TRUE(p.codLstPrc.isEmpty());
    // Branch 1 has no list, so the cost applies: its own 9.25 goes before the 8 passed in, with
    // cost per branch switched on above. The next case has no branch cost and keeps the 8.
    EXPECT_DOUBLE_EQ(PrecoItemCompra(f.db, 1, 1, 7, 8).vrUnit, 9.25);
    EXPECT_DOUBLE_EQ(PrecoItemCompra(f.db, 1, 0, 8, 8).vrUnit, 8);
}

TEST(PurchaseOrderRules, StockOfTheSupplyingDistributionCentre)
{
    Fixture f;
    // The shop names its supplying centre by integration code, so "CD01" has to be resolved to
    // branch 1, whose stock of 30 is the one checked.
    f.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, COD_DIV_INTEGRACAO, "
              "COD_CENTRO_DISTRIB_FORN) VALUES (1, 1, 'CD', 'CD01', NULL), "
              "(1, 2, 'LOJA', 'L02', 'CD01')"_s);
    f.db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES "
              "(1, 1, 7, 30)"_s);
    const double dez = 10, quarenta = 40;
    // With the flag false the check is off: 40 passes although only 30 are in stock.
    EXPECT_FALSE(ValidaEstoqueCD(f.db, 1, 2, 7, false, &quarenta));
    EXPECT_FALSE(ValidaEstoqueCD(f.db, 1, 2, 7, true, &dez));
    // The stock is printed with three decimals and a decimal comma, so "30,000" means thirty.
    EXPECT_EQ(ValidaEstoqueCD(f.db, 1, 2, 7, true, &quarenta).mensagem,
              u"Quantidade solicitada é maior que a quantidade em estoque (30,000) na filial CD "
              "fornecedora! Imposível continuar!"_s);
    // A null quantity means none has been given yet, so only the presence of stock is checked.
    // Product 8 has no stock row, and cancelaItem tells the caller to drop the item.
    const RecusaEstoqueCD semEstoque = ValidaEstoqueCD(f.db, 1, 2, 8, true, nullptr);
    EXPECT_TRUE(semEstoque.cancelaItem);
    EXPECT_EQ(semEstoque.mensagem, u"Produto está sem saldo em estoque na filial CD fornecedora! "
                                   "Imposível continuar!"_s);
}

} // namespace

namespace {

TEST(PurchaseOrderSave, RefusalsBeforeAnythingIsWritten)
{
    // Each case spoils one thing in an otherwise valid order. The last one spoils the delivery
    // date, which is not a header field, so it sets OBS to null merely to fill the column. A
    // supplier code of 0 counts as missing.
    const struct {
        const char *campo;
        QVariant valor;
        const char *prevEntrega;
        const char *mensagem;
        CampoPedido foco;
    } casos[] = {
        {"COD_COMPRADOR", QVariant(), "10/01/27", "Comprador deve ser preenchido(a) !",
         CampoPedido::Comprador},
        {"COD_CPG", QVariant(), "10/01/27", "A condição de pagamento deve ser selecionada",
         CampoPedido::Condicao},
        {"COD_FORN", 0, "10/01/27", "Informe o fornecedor!", CampoPedido::Fornecedor},
        {"OBS", QVariant(), "17/12/26", "Data de Previsão Entrega 17/12/26 é menor que a Data do "
                                        "Pedido!",
         CampoPedido::PrevEntrega},
    };
    for (const auto &c : casos) {
        // A new order per case, so that a field spoiled in one case cannot cause the refusal in
        // the next.
        OrderEntry e;
        e.item(1, u"7"_s, 1, 1);
        OrderEntry::set(e.dm.adodtsPed_Compra, c.campo, c.valor);
        ScriptedMessages boxes;
        GravacaoPedido dados{QString::fromUtf8(c.prevEntrega), QString(), false};
        const ResultadoGravacaoPedido r = GravaPedidoCompra(e.dm, dados);
        EXPECT_FALSE(r.gravado) << c.campo;
        EXPECT_EQ(r.campo, c.foco) << c.campo;
        // Comparing the whole list also checks that the save stops at the first refusal instead of
        // showing several boxes.
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.campo;
        EXPECT_EQ(e.count(u"SELECT COUNT(*) FROM CC_PEDIDO"_s), 0);
        EXPECT_EQ(e.dm.adodtsPed_Compra.State(), db::DatasetState::Insert);
    }
}

} // namespace

// The save of an order of a dozen items: its statements read no large table whole (SQLite's
// plan, PostgreSQL's without statistics) and none but each item's own insert runs once per item.
TEST(PurchaseOrderSave, ReadsNoLargeTableWholeAndNothingPerItem)
{
    OrderEntry e;
    constexpr int itens = 12;
    // The items' products are in the catalogue: an empty table gives PostgreSQL no size to
    // plan by.
    e.db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 200)"
              " INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID)"
              " SELECT 1, 100 + I, 'PRODUTO', 'UN' FROM N"_s);
    // Products 101 to 112, all within the 101 to 300 just inserted.
    for (int i = 1; i <= itens; ++i)
        e.item(i, QString::number(100 + i), i, 2.5);
    ScriptedMessages boxes;
    db::StatementRecorder gravador;
    // Attached only around the save, so neither the setup above nor the plan queries below are
    // recorded.
    e.db.setStatementRecorder(&gravador);
    const ResultadoGravacaoPedido r = e.grava();
    // Detached before the assertion, which may leave the test at once: the recorder is destroyed
    // before e, and the database must not keep a pointer to it.
    e.db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.gravado) << boxes.texts().join(u'|').toStdString();
    // ADD_FAILURE does not stop the test, so one run lists each offending statement.
    for (const tarvo::testing::PlanScan &scan :
         tarvo::testing::ScansOfBigTables(e.db, gravador.statements()))
        ADD_FAILURE() << "reads " << scan.table.toStdString() << " whole ("
                      << scan.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(scan.sql).toStdString();
    // The number of items serves as the threshold: a statement repeated for each of the 12 items
    // shows up here.
    for (const db::RecordedStatement &st :
         tarvo::testing::StatementsRunPerRow(gravador.statements(), itens))
        ADD_FAILURE() << "runs " << st.runs << " times\n  "
                      << tarvo::testing::OneLine(st.sql).toStdString();
}
