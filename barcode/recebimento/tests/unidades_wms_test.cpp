/*
 * Covers the storage units of the warehouse: listing the open ones, merging several into a master,
 * giving them addresses, and suggesting addresses for a batch. A unit is a label of type UA, its
 * contents are labels of type UF, and a link table says which unit holds which label. Merging
 * therefore has to change quantities and links together, and most checks read both sides. Refusals
 * come back as text, where an empty string means success. Two tests go beyond results, one to
 * concurrent merges and one to the query plans.
 */
#include "barcode/recebimento/unidades_wms.h"

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// Five open storage units of one product (UA-1 … UA-5, 10 units each and one unit label each)
// and one of another product.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, barcode::registerBarcodeSchema, stock::registerStockSchema,
                             catalogue::registerCatalogueSchema}};
    // Needs t to be built before it, hence the order of these two members.
    db::Database &db = t.db();

    Fixture()
    {
        db.setFixedClock(QDateTime(QDate(2014, 6, 11), QTime(9, 30)));
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES (1, 1306, 'QUEIJO', 'KG'),"
                " (1, 1400, 'REQUEIJAO', 'CX')"_s);
        // The sixth unit takes product 1400. Validity falls as the number rises, from 9 September
        // for UA-1 to 4 September for UA-6, so an order by validity is the reverse of the order by
        // number.
        for (int i = 1; i <= 6; ++i) {
            const QString ua = u"UA-%1"_s.arg(i);
            const QString uf = u"UF-%1"_s.arg(i);
            // Each pass writes two labels for the same lot item, the unit with sequence 1 and its
            // content with sequence 2. UA-3 and UF-3, for example, are both item 3.
            for (const auto &[codigo, tipo] : {std::pair{ua, u"UA"_s}, std::pair{uf, u"UF"_s}})
                db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD, COD_ETIQUETA,"
                        " QTD, PESO, TIPO_ETIQUETA, SITUACAO, IMPRESSA, DT_FABRIC, DT_VALIDADE)"
                        " VALUES (1, 1, '140611001', ?, ?, ?, ?, 10, 11, ?, 'A', 'S', ?, ?)"_s,
                        {i, tipo == u"UA"_s ? 1 : 2, i == 6 ? 1400 : 1306, codigo, tipo,
                         QDateTime(QDate(2014, 6, i), QTime()), QDateTime(QDate(2014, 9, 10 - i), QTime())});
            // Puts the unit label inside its storage unit. The contents are read through this row,
            // not through the shared item number.
            db.exec(u"INSERT INTO LG_CODEBAR_UA (COD_EMP, COD_ETIQUETA_UA, COD_ETIQUETA_UF) VALUES (1, ?, ?)"_s, {ua, uf});
        }
        // The third address belongs to company 2, for the cases where an address exists but not
        // for the company asking.
        db.exec(u"INSERT INTO WMS_WAREHOUSE (COD_EMP, COD_INT, ENDERECO, OCUPADO) VALUES (1, 1, 'A-01-01', 'N'),"
                " (1, 2, 'A-01-02', 'N'), (2, 3, 'B-09', 'N')"_s);
    }
    double qtd(const QString &ua)
    {
        // Looks the label up by code alone, which is enough because the fixture gives each code
        // once.
        return db.scalar(u"SELECT QTD FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = ?"_s, {ua}).toDouble();
    }
    QString texto(const QString &sql, const QVariantList &v = {}) { return db.scalar(sql, v).toString(); }
};

} // namespace

TEST(UnidadesWms, TheOpenUnitsOfAProductByQuantityOrValidity)
{
    Fixture f;
    // An emptied unit is no longer open, so four of the product's five remain. The quantity of 1
    // makes UA-1 the smallest and thus the first by quantity.
    f.db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET QTD = 0 WHERE COD_ETIQUETA = 'UA-5'"_s);
    f.db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET QTD = 1 WHERE COD_ETIQUETA = 'UA-1'"_s);
    const db::RowSet porQtd = UAsAbertasProduto(f.db, 1, 1306, false);
    ASSERT_EQ(porQtd.size(), 4);
    EXPECT_EQ(porQtd.value(0, u"COD_ETIQUETA"_s).toString(), u"UA-1"_s);
    EXPECT_EQ(porQtd.value(0, u"SEQ_ETIQUETA"_s).toInt(), 1); // the lot's item, from the record
    const db::RowSet porValidade = UAsAbertasProduto(f.db, 1, 1306, true);
    // UA-5 would expire first but is empty, so UA-4, valid until 6 September, leads.
    EXPECT_EQ(porValidade.value(0, u"COD_ETIQUETA"_s).toString(), u"UA-4"_s);
    EXPECT_TRUE(UAsAbertasProduto(f.db, 2, 1306, false).isEmpty());
    EXPECT_EQ(ConteudoUA(f.db, 1, u"UA-2"_s).value(0, u"COD_ETIQUETA"_s).toString(), u"UF-2"_s);
}

TEST(UnidadesWms, MergingMovesContentsAndQuantityIntoTheMaster)
{
    Fixture f;
    // An empty answer means that the merge was done. The master then holds 10 + 10 + 10 = 30 and
    // the merged units stay on record with zero.
    EXPECT_TRUE(UnificaUAs(f.db, 1, u"UA-1"_s, {u"UA-2"_s, u"UA-3"_s}, u"ANA"_s).isEmpty());
    EXPECT_DOUBLE_EQ(f.qtd(u"UA-1"_s), 30);
    EXPECT_DOUBLE_EQ(f.qtd(u"UA-2"_s), 0);
    // Its own unit label plus those of UA-2 and UA-3.
    EXPECT_EQ(ConteudoUA(f.db, 1, u"UA-1"_s).size(), 3);
    EXPECT_TRUE(ConteudoUA(f.db, 1, u"UA-3"_s).isEmpty());
    // The link row now points to the master but keeps the unit the label came from and who merged
    // it, so the merge can be traced.
    EXPECT_EQ(f.texto(u"SELECT COD_ETIQUETA_UA_ORIGINAL || '/' || USUARIO_UNIFICACAO_UA FROM LG_CODEBAR_UA"
                      " WHERE COD_ETIQUETA_UF = 'UF-3'"_s),
              u"UA-3/ANA"_s);
    // The earlier validity of the merged units.
    EXPECT_EQ(f.db.scalar(u"SELECT DT_VALIDADE FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = 'UA-1'"_s).toDateTime().date(),
              QDate(2014, 9, 7));
    // Of the product's five units, the two emptied ones drop off the list.
    EXPECT_EQ(UAsAbertasProduto(f.db, 1, 1306, false).size(), 3);
    // Another product, the master itself, a unit already emptied: refused, nothing moved.
    for (const QString &u : {u"UA-6"_s, u"UA-1"_s, u"UA-2"_s}) {
        // Each unit is tried in a call of its own, so one refusal cannot hide another. The
        // master's 30 after the loop shows that none of them added anything.
        const QString erro = UnificaUAs(f.db, 1, u"UA-1"_s, {u}, u"ANA"_s);
        EXPECT_TRUE(erro.startsWith(u"ERRO ao unificar etiqueta UA "_s + u + u" !"_s)) << erro.toStdString();
    }
    EXPECT_DOUBLE_EQ(f.qtd(u"UA-1"_s), 30);
}

TEST(UnidadesWms, AFailureOnTheThirdOfFiveUnitsLeavesAllFive)
{
    Fixture f;
    {
        // Only the update of UA-4 fails, after UA-2 and UA-3 in the list. The inner block ends the
        // simulated failure's life before the state is read back.
        tarvo::testing::FalhaAoGravar falha(f.db, u"LG_CODEBAR_ETIQUETA"_s, u"disco cheio"_s, tarvo::testing::FalhaAoGravar::Altera,
                                     u"NEW.COD_ETIQUETA = 'UA-4'"_s);
        const QString erro = UnificaUAs(f.db, 1, u"UA-1"_s, {u"UA-2"_s, u"UA-3"_s, u"UA-4"_s, u"UA-5"_s}, u"ANA"_s);
        EXPECT_TRUE(erro.startsWith(u"ERRO ao unificar etiqueta UA UA-4 ! Processo abortado!!!\nMsg.Original: "_s))
            << erro.toStdString();
    }
    // Without one transaction around the whole call the master would hold 30 here and UA-2 and
    // UA-3 nothing. Quantity and contents are both checked, since they live in different tables.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_DOUBLE_EQ(f.qtd(u"UA-%1"_s.arg(i)), 10) << i;
        EXPECT_EQ(ConteudoUA(f.db, 1, u"UA-%1"_s.arg(i)).size(), 1) << i;
    }
}

TEST(UnidadesWms, AddressingWritesOnlyChangedRegisteredAddresses)
{
    Fixture f;
    EXPECT_TRUE(EnderecoCadastrado(f.db, 1, u"A-01-01"_s));
    // Addresses are compared with case, so the lower-case form is not registered.
    EXPECT_FALSE(EnderecoCadastrado(f.db, 1, u"a-01-01"_s));
    EXPECT_FALSE(EnderecoCadastrado(f.db, 1, u"B-09"_s)); // another company's
    f.db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET ENDERECO = 'A-01-01' WHERE COD_ETIQUETA = 'UA-2'"_s);
    // The last argument selects lot item 2. Its unit label UF-2 has the same item but is not
    // returned, only the storage unit is.
    const db::RowSet uas = PRC_ERP_CB_PESQUISA_UA(f.db, 1, 1, u"140611001"_s, 2);
    ASSERT_EQ(uas.size(), 1);
    EXPECT_EQ(uas.value(0, u"ENDERECO"_s).toString(), u"A-01-01"_s);

    // Each entry gives the unit, the address it has now and the one wanted. Blanks around the
    // wanted address are dropped before the comparison, and an empty one is passed over.
    const ResultadoEnderecamento r =
        EnderecaUAs(f.db, 1,
                    {{u"UA-1"_s, u"ENDEREÇAR"_s, u" A-01-02 "_s},
                     {u"UA-2"_s, u"A-01-01"_s, u"  A-01-01"_s}, // the same: not written
                     {u"UA-3"_s, u"ENDEREÇAR"_s, u""_s},
                     {u"UA-4"_s, u"ENDEREÇAR"_s, u"B-09"_s},
                     {u"UA-5"_s, u"ENDEREÇAR"_s, u"A-01-01"_s}},
                    u"ANA RECEBEDORA"_s);
    // UA-1 alone is written. UA-4 asks for an address of company 2, which ends the run with the
    // error, but the unit written before it stays written.
    EXPECT_EQ(r.gravados, 1);
    EXPECT_EQ(r.erro, u"Endereço não cadastrado"_s);
    EXPECT_EQ(f.texto(u"SELECT ENDERECO FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = 'UA-1'"_s), u"A-01-02"_s);
    // Giving a unit an address also marks that address as occupied.
    EXPECT_EQ(f.texto(u"SELECT OCUPADO FROM WMS_WAREHOUSE WHERE ENDERECO = 'A-01-02'"_s), u"S"_s);
    // The address for UA-5 was valid, yet it comes after the refused entry and is not reached.
    EXPECT_TRUE(f.db.scalar(u"SELECT ENDERECO FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = 'UA-5'"_s).isNull());

    // A name longer than its column is refused, not cut.
    EXPECT_EQ(EnderecaUAs(f.db, 1, {{u"UA-3"_s, u"ENDEREÇAR"_s, u"A-01-02"_s}}, QString(61, u'N')).erro,
              u"O campo USUARIO_ALT aceita até 60 caracteres (informados 61)."_s);
    // Moving the only unit away frees the address.
    EXPECT_TRUE(EnderecaUAs(f.db, 1, {{u"UA-2"_s, u"A-01-01"_s, u"A-01-02"_s}}, u"ANA"_s).erro.isEmpty());
    EXPECT_EQ(f.texto(u"SELECT OCUPADO FROM WMS_WAREHOUSE WHERE ENDERECO = 'A-01-01'"_s), u"N"_s);
}

TEST(UnidadesWms, TwoDesksMergingIntoEachOtherNeverLoseAUnit)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    // One slot per desk, so neither writes over the other's answer.
    QString r[2];
    tarvo::testing::onTwoWorkstations(f.t, u"unificar"_s, [&](int estacao, db::Database &db) {
        r[estacao] = estacao == 0 ? UnificaUAs(db, 1, u"UA-1"_s, {u"UA-2"_s}, u"ANA"_s)
                                  : UnificaUAs(db, 1, u"UA-2"_s, {u"UA-1"_s}, u"BIA"_s);
    });
    // One after the other under the locks: both merges hold, and one unit ends with everything.
    EXPECT_TRUE(r[0].isEmpty()) << r[0].toStdString();
    EXPECT_TRUE(r[1].isEmpty()) << r[1].toStdString();
    // Which desk goes first is open, so the checks take the larger and the smaller of the two. If
    // the first merge makes UA-1 hold 20 and UA-2 zero, the second moves those 20 into UA-2.
    EXPECT_DOUBLE_EQ(std::max(f.qtd(u"UA-1"_s), f.qtd(u"UA-2"_s)), 20);
    EXPECT_DOUBLE_EQ(std::min(f.qtd(u"UA-1"_s), f.qtd(u"UA-2"_s)), 0);
    // The contents must end together as well, both unit labels in the same storage unit.
    EXPECT_EQ(std::max(ConteudoUA(f.db, 1, u"UA-1"_s).size(), ConteudoUA(f.db, 1, u"UA-2"_s).size()), 2);
}

// A batch of a small company's order of three products, the catalogue and the orders of another
// company beside it, never analysed: the address suggestion finds the batch's orders by the
// batch, their items by the order and each item's product by its code, not among the company's
// orders, items and products.
TEST(UnidadesWms, TheAddressSuggestionFindsTheItemsProductsByTheirCodes)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, barcode::registerBarcodeSchema,
                                    stock::registerStockSchema, catalogue::registerCatalogueSchema,
                                    sales::registerSalesSchema,
                                    commercial::registerCommercialSchema}};
    db::Database &db = t.db();
    db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, SITUACAO) VALUES (1, 55, '0')"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
            " (1, 1306, 'QUEIJO', 'KG'), (1, 1400, 'REQUEIJAO', 'CX'),"
            " (1, 1500, 'MANTEIGA', 'UN')"_s);
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_LOTE, SITUACAO) VALUES"
            " (1, 70, 55, 'A')"_s);
    // The item's product code is text, and the second one has a leading blank. It must still match
    // product 1400, so the lookup has to cope with the blank without giving up the product's key.
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES"
            " (1, 70, 1, '1306', 25), (1, 70, 2, ' 1400', 3), (1, 70, 3, '1500', 4)"_s);
    // Filled before the recorder is attached, so that only the statements of the suggestion are
    // examined.
    tarvo::testing::FillAnotherCompany(db);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const db::RowSet r = PRC_ERP_WMS_CONS_SUG_ENDERECO_LOTE(db, 1, 55);
    // Detached here to keep the plan check below out of the recording.
    db.setStatementRecorder(nullptr);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r.value(2, u"COD_PROD"_s).toInt(), 1400); // the code with a leading space
    EXPECT_DOUBLE_EQ(r.value(2, u"QTD"_s).toDouble(), 3);
    // Only the three tables named are held to this: a whole read of the products, the orders or
    // their items is reported.
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFreshAtAnySize(
        db, gravador.statements(), {u"CE_PRODUTOS"_s, u"PV_PEDIDO"_s, u"PV_PED_ITEM"_s}));
}
