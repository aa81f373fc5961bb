/*
 * Writes order headers, items and their dependent rows through the insertion routines and reads
 * them back with SQL. The header routine draws the order number itself and returns it, while the
 * item and dependent routines need the number passed in and throw without it. Values are rounded
 * to the scale of their columns, and the item routine returns the rounded figures, which must
 * equal the stored ones exactly.
 */
#include "pedido_fixture.h"

#include "framework/core/errors.h"
#include "invoicing/insercoes_pedido_venda.h"

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;

namespace {

class InsercoesPedidoVenda : public tarvo::sales::testing::PedidoTest {
protected:
    // Gives the first value of the query, and a null when no row matches, which the check for
    // order 999 relies on.
    QVariant campo(const char *sql) { return db.scalar(QString::fromLatin1(sql)); }
};

} // namespace

// The header takes its number from the company's counter, whatever number it is given, and
// stores each value at its column's scale.
TEST_F(InsercoesPedidoVenda, TheHeaderDrawsItsNumberAndStoresAtTheColumnsScale)
{
    // With order 41 stored, the next number is 42, so the 999 passed below must not appear
    // anywhere.
    pedido(1, 41, u"F"_s);
    const SP_ERP_INSERE_PV_PEDIDO_Result r =
        SP_ERP_INSERE_PV_PEDIDO(db, {.PCOD_EMP = 1,
                                     .PCOD_CLI = 7,
                                     .PSITUACAO = u"A"_s,
                                     .PVR_PEDIDO = 10.126,
                                     .PVLR_FRETE = 2.5,
                                     .PPED_BLOQUEADO = u"S"_s,
                                     .PCOD_PED = 999});
    EXPECT_EQ(r.PCOD_PED, 42);
    EXPECT_DOUBLE_EQ(campo("SELECT VR_PEDIDO FROM PV_PEDIDO WHERE COD_PED = 42").toDouble(), 10.13);
    EXPECT_EQ(campo("SELECT PED_BLOQUEADO_TPMOVTO FROM PV_PEDIDO WHERE COD_PED = 42").toString(),
              u"S"_s);
    // A seller that was not given is stored as null, not as zero.
    EXPECT_TRUE(campo("SELECT COD_VEND FROM PV_PEDIDO WHERE COD_PED = 42").isNull());
    EXPECT_TRUE(campo("SELECT COD_PED FROM PV_PEDIDO WHERE COD_PED = 999").isNull());
    // Without a company there is no counter to draw from, and the routine throws.
    EXPECT_THROW(SP_ERP_INSERE_PV_PEDIDO(db, {.PCOD_CLI = 7}), Error);
}

TEST_F(InsercoesPedidoVenda, AnItemIsStoredAtItsScalesAndEveryRowNeedsItsOrder)
{
    // Quantity keeps three places, unit price two and discount four: 1.23456 becomes 1.235,
    // 3.14159 becomes 3.14 and 0.123456 becomes 0.1235.
    SP_ERP_INSERE_PV_PED_ITEM(db, {.PCOD_EMP = 1,
                                   .PITEM = 1,
                                   .PCOD_PROD = 10,
                                   .PQTD = 1.23456,
                                   .PVR_UNIT = 3.14159,
                                   .PCOD_PED = 50,
                                   .PDESCONTO = 0.123456});
    QSqlQuery q = db.exec(u"SELECT QTD, VR_UNIT, DESCONTO, COD_PROD FROM PV_PED_ITEM"
                          " WHERE COD_EMP = 1 AND COD_PED = 50 AND ITEM = 1"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 1.235);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 3.14);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 0.1235);
    // Compared as trimmed text, so padding around the stored code does not matter.
    EXPECT_EQ(q.value(3).toString().trimmed(), u"10"_s);

    // Each call leaves out PCOD_PED. The writes are wrapped in functions so that they run, and
    // throw, inside EXPECT_THROW.
    const struct {
        const char *tabela;
        std::function<void()> grava;
    } semPedido[] = {
        {"PV_PED_ITEM", [&] { SP_ERP_INSERE_PV_PED_ITEM(db, {.PCOD_EMP = 1, .PITEM = 2}); }},
        {"PV_PEDIDO_ENDERECO",
         [&] { PRC_ERP_INSERE_PV_PEDIDO_ENDERECO(db, {.PCOD_EMP = 1, .PENDERECO = u"RUA"_s}); }},
        {"PV_PEDIDO_PARCELAS",
         [&] { PRC_ERP_INSERE_PV_PEDIDO_PARCELAS(db, {.PCOD_EMP = 1, .PPARCELA = 1}); }},
        {"PV_PED_ITEM_VOLUMES",
         [&] { SP_ERP_INSERE_PV_PED_ITEM_VOLUMES(db, {.PCOD_EMP = 1, .PITEM = 1}); }},
        {"PV_PED_ITEM_LOTE_MED",
         [&] { SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED(db, {.PCOD_EMP = 1, .PITEM = 1}); }},
    };
    for (const auto &c : semPedido) {
        SCOPED_TRACE(c.tabela);
        EXPECT_THROW(c.grava(), Error);
    }
    // The one row is the item stored at the start; the refused writes added none.
    EXPECT_EQ(campo("SELECT COUNT(*) FROM PV_PED_ITEM").toInt(), 1);
    EXPECT_EQ(campo("SELECT COUNT(*) FROM PV_PEDIDO_ENDERECO").toInt(), 0);
}

// What the item writer returns of the values its taxes read is what a read of its row gives,
// to the last bit, on either engine: halves at each scale, long fractions, negatives, nulls.
TEST_F(InsercoesPedidoVenda, AnItemsStoredValuesAreWhatReadingItsRowBackGives)
{
    // The fields are QVariant so that one table can hold numbers, nulls and numeric text. Decimals
    // such as 2.675 and 1.005 have no exact binary form, so a return value rounded in another way
    // than the stored one could differ by a cent.
    const struct {
        QVariant qtd, vrUnit, vrTotal, desconto;
    } casos[] = {
        {1.23456, 3.14159, 3.88, 0.123456},
        {1.0005, 2.675, 2.68, 0.00005},
        {2.0015, 1.005, 1234567.895, 0.12345},
        {-3.0005, -0.125, -0.375, -0.33335},
        {0.1 + 0.2, 0.1 + 0.2, (0.1 + 0.2) * 3, 1.0 / 3},
        {QVariant(), QVariant(), QVariant(), QVariant()},
        {u"4.5"_s, u"10.005"_s, u"45.0225"_s, u"0.5"_s},
    };
    int item = 0;
    for (const auto &c : casos) {
        // The increment also gives each case its own item number within order 60, starting at 1.
        SCOPED_TRACE(++item);
        const ValoresItemPedido gravados = SP_ERP_INSERE_PV_PED_ITEM(db, {.PCOD_EMP = 1,
                                                                          .PITEM = item,
                                                                          .PCOD_PROD = 10,
                                                                          .PQTD = c.qtd,
                                                                          .PVR_UNIT = c.vrUnit,
                                                                          .PCOD_PED = 60,
                                                                          .PDESCONTO = c.desconto,
                                                                          .PVR_TOTAL = c.vrTotal});
        QSqlQuery q = db.exec(u"SELECT QTD, VR_UNIT, VR_TOTAL, DESCONTO FROM PV_PED_ITEM"
                              " WHERE COD_EMP = 1 AND COD_PED = 60 AND ITEM = ?"_s,
                              {item});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(gravados.qtd, q.value(0).toDouble());
        EXPECT_EQ(gravados.vrUnit, q.value(1).toDouble());
        EXPECT_EQ(gravados.vrTotal, q.value(2).toDouble());
        EXPECT_EQ(gravados.desconto, q.value(3).toDouble());
    }
}
