/*
 * Follows a stock count taken with a barcode collector from the raw file to the posted movements.
 * LeArquivoColetor splits the file into readings and refused lines, CapturaArquivoColetor stores
 * the readings in US_ItensInventario, AtualizaUS_ItensInventario chooses them, and AtualizaEstoque
 * posts the chosen ones as count movements that set the branch stock. The steps share InvFlg, one
 * character of state per stored reading, so tests compare the whole string of flags after a step.
 */
#include "stock/inventario_coletor.h"

#include "framework/app/app_schema.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <atomic>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branch 1: product 10 (barcode 7891000000010) holds 3, product 11 (…011) holds 8;
// barcode …099 belongs to two products; company 2 has its own product with …011.
void seed(db::Database &db)
{
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
            " (2, 1, 'OUTRA')"_s);
    // Barcode …011 exists in both companies, so a lookup that ignored the company would find two
    // products for it.
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, EST_FISCAL,"
            " PROCODBAR) VALUES (1, 10, 'ARROZ', 'UN', 3, 3, '7891000000010'),"
            " (1, 11, 'FEIJAO', 'UN', 8, 8, '7891000000011'),"
            " (1, 12, 'SAL', 'UN', 0, 0, '7891000000099'),"
            " (1, 13, 'SAL FINO', 'UN', 0, 0, '7891000000099'),"
            " (2, 11, 'OUTRA EMPRESA', 'UN', 50, 50, '7891000000011')"_s);
    db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
            " VALUES (1, 1, 10, 3, 3), (1, 1, 11, 8, 8), (1, 1, 12, 0, 0), (1, 1, 13, 0, 0),"
            " (2, 1, 11, 50, 50)"_s);
    db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
}

// Starts each test with one inventory that has no readings yet. Some queries below search
// US_ItensInventario without InvID, which is unambiguous only while no other inventory has
// readings.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    registerStockSchema}};
    int inv = 0;
    Fixture()
    {
        seed(t.db());
        inv = InsertUS_Inventario(t.db(), 1,
                                  {0, 1, u"GIRO"_s, QDate(2026, 3, 2), u"ANA"_s, u"JOSE"_s, });
    }
    db::Database &db() { return t.db(); }

    // Parses and stores a file in one call, with the same answer to every question about a
    // repeated barcode. Refused lines are dropped here, so a badly built test line shows only as a
    // lower gravadas or a shorter flag string.
    CapturaColetor load(const QByteArray &file, bool answer = true)
    {
        return CapturaArquivoColetor(db(), 1, inv, 1, LeArquivoColetor(file).leituras,
                                     [answer](const QString &) { return answer; });
    }
    // Joins the flags in InvSeq order. '0' is a known product not chosen, '1' an unknown barcode,
    // '3' a chosen reading and '2' a posted one, so "301" means first chosen, second merely known,
    // third unknown.
    QString flags()
    {
        QString out;
        QSqlQuery q = db().exec(u"SELECT InvFlg FROM US_ItensInventario WHERE InvID = ?"
                                " ORDER BY InvSeq"_s,
                                {inv});
        while (q.next())
            out += q.value(0).toString();
        return out;
    }
    double branchStock(int product)
    {
        return db()
            .scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = 1"
                    " AND COD_PROD = ?"_s,
                    {product})
            .toDouble();
    }
    int countMovements(int product)
    {
        return db()
            .scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE COD_EMP = 1"
                    " AND COD_PROD = ? AND TIPO_MOVTO = 'F'"_s,
                    {product})
            .toInt();
    }
};

// Builds a 22-character record: 4 leading characters, a barcode of 13 and a quantity of 5. Nothing
// is padded here, so a shorter barcode must bring its own blanks or the quantity slides out of its
// columns.
QByteArray line(const char *barcode, const char *qty) { return QByteArray("0001") + barcode + qty; }

} // namespace

TEST(InventarioColetor, FileFieldsByPositionShortAndBadLinesReportedAndSkipped)
{
    const QByteArray file = line("7891000000010", "00004") + "XYZ\r\n" + // cols 23+ not read
                            "00017891000000\r\n" +                         // 14 characters
                            "00017891000000010000\r\n" +                   // 20 characters
                            line("7891000000011", "00A12") + "\r\n" + line("ABC          ", "00012");
    const ArquivoColetor a = LeArquivoColetor(file);
    ASSERT_EQ(a.leituras.size(), 2);
    EXPECT_EQ(a.leituras[0].codigoBarras, u"7891000000010"_s);
    EXPECT_EQ(a.leituras[0].quantidade, 4);
    EXPECT_EQ(a.leituras[1].linha, 5);
    EXPECT_EQ(a.leituras[1].codigoBarras, u"ABC          "_s); // kept untrimmed
    EXPECT_EQ(a.leituras[1].quantidade, 12);
    ASSERT_EQ(a.recusadas.size(), 3);
    EXPECT_EQ(a.recusadas[0].linha, 2);
    EXPECT_EQ(a.recusadas[1].linha, 3);
    EXPECT_TRUE(a.recusadas[1].mensagem.contains(u"20 caracteres"_s)) << a.recusadas[1].mensagem.toStdString();
    EXPECT_EQ(a.recusadas[2].linha, 4);
    EXPECT_TRUE(a.recusadas[2].mensagem.contains(u"quantidade"_s)) << a.recusadas[2].mensagem.toStdString();
    EXPECT_TRUE(LeArquivoColetor(QByteArray()).leituras.isEmpty());
}

TEST(InventarioColetor, ReadingsStoreStockStateAndTheNextSequenceOfTheInventory)
{
    Fixture f;
    const QByteArray file = line("7891000000010", "00004") + "\r\n" +
                            line("7891999999999", "00002") + "\r\n" +
                            line("7891999999999", "00001") + "\r\n";
    EXPECT_EQ(f.load(file).gravadas, 3);
    // Unknown barcode: '1', stock 0, stored twice without a question.
    EXPECT_EQ(f.flags(), u"011"_s);
    // InvEtq keeps the stock held when the reading was stored, 3 from the seed, and not the
    // counted 4.
    EXPECT_DOUBLE_EQ(f.db()
                         .scalar(u"SELECT InvEtq FROM US_ItensInventario WHERE InvSeq = 1"_s)
                         .toDouble(),
                     3);
    // A further file: a repeat asked and refused is skipped, a new barcode continues the
    // inventory's sequence instead of starting again at 1.
    int asked = 0;
    // Barcode …010 is already stored, so it raises the one question. The refusal uses up no
    // sequence number: after 1 to 3, the new barcode …011 gets 4.
    const CapturaColetor c = CapturaArquivoColetor(
        f.db(), 1, f.inv, 1,
        LeArquivoColetor(line("7891000000010", "00006") + "\r\n" + line("7891000000011", "00001"))
            .leituras,
        [&](const QString &description) {
            ++asked;
            EXPECT_EQ(description, u"ARROZ"_s);
            return false;
        });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(c.gravadas, 1);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT InvSeq FROM US_ItensInventario WHERE InvCodBar = ?"_s,
                          {u"7891000000011"_s})
                  .toInt(),
              4);
    // Registering the unknown product turns its readings '0' on "Atualizar".
    f.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PROCODBAR)"
                " VALUES (1, 20, 'NOVO', 'UN', '7891999999999')"_s);
    // The new product has no branch balance row; its barcode alone is enough to turn both readings
    // from '1' to '0'.
    AtualizaItensEncontrados(f.db(), 1, f.inv);
    EXPECT_EQ(f.flags(), u"0000"_s);
}

TEST(InventarioColetor, MovesNeverTouchUnknownOrPostedReadingsAndAFileReturnsChosenOnes)
{
    Fixture f;
    f.load(line("7891000000010", "00004") + "\r\n" + line("7891000000011", "00004") + "\r\n" +
           line("7891999999999", "00002"));
    // Each step starts from the flags the one before it left. The trailing blank in the first
    // barcode must not prevent the match, and BUm with an empty barcode has to choose nothing
    // instead of everything. BTodos turns "001" into "331": the unknown reading keeps its '1'.
    struct Step {
        const char *kind;
        const char *barcode;
        const char *flags;
    } steps[] = {{"BUm", "7891000000010 ", "301"}, {"CUm", "7891000000010", "001"},
                 {"BUm", "", "001"},               {"BTodos", "", "331"},
                 {"CTodos", "", "001"},            {"BTodos", "", "331"}};
    for (const Step &s : steps) {
        AtualizaUS_ItensInventario(f.db(), f.inv, QString::fromLatin1(s.kind),
                                   QString::fromLatin1(s.barcode));
        EXPECT_EQ(f.flags(), QString::fromLatin1(s.flags)) << s.kind;
    }
    // Another file stored into the inventory returns the chosen readings to '0'.
    f.load(line("7891000000012", "00001"));
    EXPECT_EQ(f.flags(), u"0011"_s);
}

// Unknown and known barcodes alternate in the second file, so one state given to the whole batch
// would show. The two old readings fall back to '0' and the new ones get 1, 0, 1, 0, which makes
// "001010".
TEST(InventarioColetor, AFileOfManyReadingsReturnsChosenOnesAndGivesEachReadingItsState)
{
    Fixture f;
    f.load(line("7891000000010", "00004") + "\r\n" + line("7891000000011", "00004"));
    AtualizaUS_ItensInventario(f.db(), f.inv, u"BTodos"_s, QString());
    EXPECT_EQ(f.flags(), u"33"_s);
    EXPECT_EQ(f.load(line("7891999999999", "00001") + "\r\n" + line("7891000000010", "00002") +
                     "\r\n" + line("7891999999998", "00003") + "\r\n" +
                     line("7891000000011", "00001"))
                  .gravadas,
              4);
    EXPECT_EQ(f.flags(), u"001010"_s);
}

// A count sets the balance instead of adding to it: 4 + 6 gives one movement of 10, and the branch
// stock goes from 3 to 10, not to 13.
TEST(InventarioColetor, TwoReadingsOfOneBarcodePostOneCountWithTheirSum)
{
    Fixture f;
    f.load(line("7891000000010", "00004") + "\r\n" + line("7891000000010", "00006") + "\r\n" +
           line("7891000000099", "00005"));
    AtualizaUS_ItensInventario(f.db(), f.inv, u"BTodos"_s);
    const EfetivacaoInventario e = AtualizaEstoque(f.db(), 1, 1, f.inv, u"MARIA"_s);
    EXPECT_EQ(e.movimentos, 1);
    EXPECT_EQ(f.countMovements(10), 1);
    EXPECT_DOUBLE_EQ(f.branchStock(10), 10);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT HISTORICO FROM CE_MOVIMENTO_ESTOQUE WHERE COD_PROD = 10"_s)
                  .toString(),
              u"Fechamento por Inventário (Saldo Anterior ao Fechto : 3,000)"_s);
    // The barcode of two products is reported and left chosen; nothing moved for it.
    EXPECT_EQ(e.codigosAmbiguos, QList<QString>{u"7891000000099"_s});
    EXPECT_EQ(f.countMovements(12) + f.countMovements(13), 0);
    EXPECT_EQ(f.flags(), u"223"_s);
    EXPECT_EQ(e.mensagem(), u"Inventário gravado com sucesso!\nTotal de Registros atualizados: 1"
                            "\nCódigos de barras de mais de um produto, não atualizados: "
                            "7891000000099"_s);
    // Applying again finds nothing chosen for a product: nothing more is posted.
    AtualizaUS_ItensInventario(f.db(), f.inv, u"CTodos"_s);
    const EfetivacaoInventario again = AtualizaEstoque(f.db(), 1, 1, f.inv, u"MARIA"_s);
    EXPECT_TRUE(again.semItens);
    EXPECT_EQ(again.mensagem(), u"Não há ítens para atualizar o estoque"_s);
    EXPECT_EQ(f.countMovements(10), 1);
}

// A third reading is added and the choice changed after the snapshot, so the undo has to remove a
// row as well as reset flags: "331" goes back to "00".
TEST(InventarioColetor, PostedInventoryCannotBeDeletedAndUndoRestoresTheSnapshot)
{
    Fixture f;
    f.load(line("7891000000010", "00004") + "\r\n" + line("7891000000011", "00002"));
    const QList<ItemInventario> snapshot = FotografaItensInventario(f.db(), f.inv);
    f.load(line("7891000000012", "00001"));
    AtualizaUS_ItensInventario(f.db(), f.inv, u"BTodos"_s);
    CanceAltUS_ItensInventario(f.db(), f.inv, snapshot);
    EXPECT_EQ(f.flags(), u"00"_s);
    EXPECT_DOUBLE_EQ(
        f.db().scalar(u"SELECT InvQtd FROM US_ItensInventario WHERE InvSeq = 2"_s).toDouble(), 2);

    // One posted reading is enough to lock the inventory: only …011 is chosen and posted, yet the
    // deletion is refused and both rows stay.
    AtualizaUS_ItensInventario(f.db(), f.inv, u"BUm"_s, u"7891000000011"_s);
    AtualizaEstoque(f.db(), 1, 1, f.inv, u"MARIA"_s);
    EXPECT_TRUE(ConsProAtualizado(f.db(), f.inv));
    EXPECT_FALSE(ExcluiUS_Inventario(f.db(), 1, f.inv));
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM US_ItensInventario"_s).toInt(), 2);

    // Without postings the deletion works, but only for the owning company. Both inventories have
    // the same date, so the one still found shows that just the requested one went.
    const int other = InsertUS_Inventario(f.db(), 1, {0, 1, u"B"_s, QDate(2026, 3, 2), {}, {}});
    EXPECT_FALSE(ExcluiUS_Inventario(f.db(), 2, other)); // another company's call
    EXPECT_TRUE(ExcluiUS_Inventario(f.db(), 1, other));
    EXPECT_EQ(InventariosDaData(f.db(), 1, QDate(2026, 3, 2)).size(), 1);
    EXPECT_TRUE(InventariosDaData(f.db(), 2, QDate(2026, 3, 2)).isEmpty());
}

TEST(InventarioColetor, TwoWorkstationsApplyingOneInventoryPostItOnce)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    f.load(line("7891000000010", "00004") + "\r\n" + line("7891000000011", "00006"));
    AtualizaUS_ItensInventario(f.db(), f.inv, u"BTodos"_s);
    std::atomic<int> posted{0};
    tarvo::testing::onTwoWorkstations(f.t, u"inventário"_s, [&](int, db::Database &db) {
        posted += AtualizaEstoque(db, 1, 1, f.inv, u"MARIA"_s).movimentos;
    });
    // Two products make two movements in total, whichever workstation posts them. The stock alone
    // could not reveal a double posting, since setting it to 6 twice still gives 6; the movement
    // counts can.
    EXPECT_EQ(posted.load(), 2);
    EXPECT_EQ(f.countMovements(10), 1);
    EXPECT_EQ(f.countMovements(11), 1);
    EXPECT_DOUBLE_EQ(f.branchStock(11), 6);
}
