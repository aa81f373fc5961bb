/*
 * Tests the monthly reports that set each seller's goals by maker, class, merchandise or product
 * beside what was sold. The fixture seeds a small month whose sums can be worked out by hand, and
 * marco() builds the parameters the tests start from. The report functions turn those into row
 * sets, which are checked as figures, by the number of reads of the orders they cost, and finally
 * as printed pages compared with golden files. A change to the seeded rows therefore reaches the
 * golden files as well as the expected numbers.
 */
#include "commissions/metas_relatorios.h"

#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "commissions/relatorio_meta_mensal.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commissions;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Seller 5 ANA of branch 1 (MATRIZ): March 2024 goals for maker 9 NESTLE (general 100 units,
// per merchandise 4 SECOS 40), class 3 BISCOITOS (general 50) and product 70 (30 units), type
// 1; her March orders: 10 units of product 70 (NESTLE, BISCOITOS, SECOS, 0,5 kg) and 5 of
// product 71 (NESTLE, FRIOS), one order cancelled, one of type 2.
struct Relatorios : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    registerCommissionsSchema}};
    db::Database &db = t.db();

    Relatorios()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 5, 'ANA')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 9, 'NESTLE')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 3, 'BISCOITOS')"_s);
        db.exec(u"INSERT INTO CE_GRUPOS (COD_EMP, COD_GRUPO, DESCRICAO) VALUES (1, 4, 'SECOS'),"
                " (1, 6, 'FRIOS')"_s);
        // The two products share the maker but differ in class, merchandise and weight, so a read
        // that groups by the wrong column gives a different sum.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, FABRICANTE, CLASSE,"
                " GRUPO, PESO_LIQ) VALUES (1, 70, 'BISCOITO 200G', 9, 3, 4, 0.5),"
                " (1, 71, 'IOGURTE', 9, 8, 6, 1)"_s);
        // A general goal has no merchandise and type 'G'; one by merchandise has both COD_MERC and
        // 'M'. The two kinds feed separate reports, so goal 1 shows in one and goal 2 in the
        // other.
        db.exec(u"INSERT INTO VD_META_VENDFABRIC (COD_EMP, COD_META, COD_DIV, COD_VEND,"
                " COD_FABRIC, COD_MERC, TIPO_META, MES_ANO, META_RS, META_QTD, DIAS_UTEIS)"
                " VALUES (1, 1, 1, 5, 9, NULL, 'G', '03/2024', 1000, 100, 22),"
                " (1, 2, 1, 5, 9, 4, 'M', '03/2024', 400, 40, 22)"_s);
        db.exec(u"INSERT INTO VD_META_VENDCLASSE (COD_EMP, COD_META, COD_DIV, COD_VEND,"
                " COD_CLASSE, COD_MERC, TIPO_META, MES_ANO, META_RS, META_QTD, DIAS_UTEIS) VALUES"
                " (1, 1, 1, 5, 3, NULL, 'G', '03/2024', 500, 50, 22),"
                " (1, 2, 1, 5, 3, 4, 'M', '03/2024', 200, 20, 22)"_s);
        db.exec(u"INSERT INTO VD_META_VENDPROD (COD_EMP, COD_META, COD_DIV, COD_VEND, COD_PROD,"
                " MES_ANO, META_RS, META_QTD) VALUES (1, 1, 1, 5, 70, '03/2024', 300, 30)"_s);
        // The table name is put into the text with arg() because SQL can't bind an identifier; the
        // names come from this fixed list.
        for (const char *links : {"VD_META_VENDFABRIC_TIPO_MOVTO", "VD_META_VENDCLASSE_TIPO_MOVTO",
                                  "VD_META_VENDPROD_TIPO_MOVTO"})
            db.exec(u"INSERT INTO %1 (COD_EMP, COD_META, TIPO_MOVTO) VALUES (1, 1, 1),"
                    " (1, 2, 1)"_s.arg(QLatin1String(links)));
        // Order 1 is ordered in March but delivered in April, which separates the two date
        // choices. Orders 2 and 3 fall in March by either date, so their status and their type are
        // what keep them out.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_VEND, DATA, DT_ENTREGA,"
                " TIPO_MOVTO, SITUACAO) VALUES"
                " (1, 1, 1, 5, '2024-03-04 10:00:00', '2024-04-02 00:00:00', 1, 'F'),"
                " (1, 2, 1, 5, '2024-03-05 10:00:00', '2024-03-06 00:00:00', 1, 'C'),"
                " (1, 3, 1, 5, '2024-03-06 10:00:00', '2024-03-07 00:00:00', 2, 'F')"_s);
        // Quantities of 99 and 77 are far above the 10 and 5 that count, so an order let in by
        // mistake is plain in the sum.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL)"
                " VALUES (1, 1, 1, '70', 10, 55), (1, 1, 2, '71', 5, 20), (1, 2, 1, '70', 99, 99),"
                " (1, 3, 1, '70', 77, 77)"_s);
    }

    // The whole of March for company 1. PANALISE chooses what VR_TOTAL_FAT and META hold: 1 gives
    // quantities, 0 gives amounts in money.
    static RelatorioMetaMensalParams marco(int analise = 1)
    {
        RelatorioMetaMensalParams p;
        p.PCOD_EMP = 1;
        p.PDT_INI = QDate(2024, 3, 1);
        p.PDT_FIM = QDate(2024, 3, 31);
        p.PANALISE = analise;
        return p;
    }
};

} // namespace

TEST_F(Relatorios, EachGoalBesideWhatItsSellerSold)
{
    const db::RowSet fabric = PRC_ERP_REL_METAMENSAL_FABRIC(db, marco());
    ASSERT_EQ(fabric.rows.size(), 1);
    // 10 + 5 units, as both products are of maker 9. The weight is 10 x 0.5 + 5 x 1 = 10, and 15
    // units against a goal of 100 make 15%.
    EXPECT_DOUBLE_EQ(fabric.value(0, u"VR_TOTAL_FAT"_s).toDouble(), 15.0);
    EXPECT_DOUBLE_EQ(fabric.value(0, u"PESO_LIQUIDO"_s).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(fabric.value(0, u"IND_REPRES"_s).toDouble(), 15.0);
    const db::RowSet merc = PRC_ERP_REL_METAMENSAL_FABRIC_MERC(db, marco(0));
    ASSERT_EQ(merc.rows.size(), 1);
    EXPECT_EQ(merc.value(0, u"MERC"_s).toString(), u"SECOS"_s);
    // By value and for SECOS alone: the 55 of product 70, without the 20 of product 71, which is
    // in FRIOS. The goal is META_RS of goal 2.
    EXPECT_DOUBLE_EQ(merc.value(0, u"VR_TOTAL_FAT"_s).toDouble(), 55.0);
    EXPECT_DOUBLE_EQ(merc.value(0, u"META"_s).toDouble(), 400.0);
    // Product 71 is of class 8, so the 10 units of product 70 remain.
    EXPECT_DOUBLE_EQ(PRC_ERP_REL_METAMENSAL_CLASSE(db, marco()).value(0, u"VR_TOTAL_FAT"_s)
                         .toDouble(),
                     10.0);
    const db::RowSet prod = SP_ERP_REL_METAMENSAL(db, marco());
    // Compares the whole QVariant, so the code must come back as text; a numeric 70 would not be
    // equal.
    EXPECT_EQ(prod.value(0, u"COD_PROD"_s), QVariant(u"70"_s));
    EXPECT_EQ(prod.value(0, u"MES"_s).toString(), u"03"_s);
    RelatorioMetaMensalParams outroFabricante = marco();
    // The product goal stores no maker, so the filter has to go through the product's own: 8 finds
    // nothing, 9 finds product 70.
    outroFabricante.PFABRICANTE = 8;
    EXPECT_TRUE(SP_ERP_REL_METAMENSAL(db, outroFabricante).rows.isEmpty());
    outroFabricante.PFABRICANTE = 9;
    EXPECT_EQ(SP_ERP_REL_METAMENSAL(db, outroFabricante).rows.size(), 1);
    // By delivery date the order falls in April.
    RelatorioMetaMensalParams entrega = marco();
    entrega.PDATA = 0;
    // The goal keeps its row with 0 sold; a goal without sales isn't dropped from the report.
    EXPECT_DOUBLE_EQ(SP_ERP_REL_METAMENSAL(db, entrega).value(0, u"VR_TOTAL_FAT"_s).toDouble(), 0);
    RelatorioMetaMensalParams invertido = marco();
    // A period that ends before it starts gives no rows, not an error.
    std::swap(invertido.PDT_INI, invertido.PDT_FIM);
    EXPECT_TRUE(PRC_ERP_REL_METAMENSAL_FABRIC(db, invertido).rows.isEmpty());
}

// Goals for five more makers: FAB 10 to FAB 14 sell 1 to 5 units of products 80 to 84 for
// 10,00 a unit in order 1 (type 1); FAB 11's goal also counts type 2, where order 3 sells 7
// more of product 81 for 70,00. The goals of one seller, month and types share one read of
// the seller's orders, each with its own maker's sums.
TEST_F(Relatorios, TheGoalsOfOneSellersMonthShareOneReadOfTheOrders)
{
    // The offsets keep clear of the fixture's keys: items and goals start at 3 because 1 and 2 are
    // taken. For k = 1 this makes maker 11, product 81, goal 4, and 2 units for 20.
    for (int k = 0; k < 5; ++k) {
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES (1, ?, ?)"_s,
                {10 + k, u"FAB %1"_s.arg(10 + k)});
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, FABRICANTE, GRUPO,"
                " PESO_LIQ) VALUES (1, ?, 'ITEM', ?, 4, 2)"_s,
                {80 + k, 10 + k});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL)"
                " VALUES (1, 1, ?, ?, ?, ?)"_s,
                {3 + k, QString::number(80 + k), k + 1, 10 * (k + 1)});
        db.exec(u"INSERT INTO VD_META_VENDFABRIC (COD_EMP, COD_META, COD_DIV, COD_VEND,"
                " COD_FABRIC, TIPO_META, MES_ANO, META_RS, META_QTD, DIAS_UTEIS)"
                " VALUES (1, ?, 1, 5, ?, 'G', '03/2024', 100, 10, 22)"_s,
                {3 + k, 10 + k});
        db.exec(u"INSERT INTO VD_META_VENDFABRIC_TIPO_MOVTO (COD_EMP, COD_META, TIPO_MOVTO)"
                " VALUES (1, ?, 1)"_s,
                {3 + k});
    }
    // Goal 4 is FAB 11's. With type 2 added it reaches order 3, so its sums become 20 + 70 = 90, 2
    // + 7 = 9 units and 9 x 2 = 18 of weight.
    db.exec(u"INSERT INTO VD_META_VENDFABRIC_TIPO_MOVTO (COD_EMP, COD_META, TIPO_MOVTO)"
            " VALUES (1, 4, 2)"_s);
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL)"
            " VALUES (1, 3, 2, '81', 7, 70)"_s);

    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const db::RowSet porValor = PRC_ERP_REL_METAMENSAL_FABRIC(db, marco(0));
    const db::RowSet porQuantidade = PRC_ERP_REL_METAMENSAL_FABRIC(db, marco());
    db.setStatementRecorder(nullptr);

    // In the order of the report's rows, by description. NESTLE stays at 55 + 20 = 75 because its
    // goal counts type 1 alone, although order 3 also has 77 units of its product 70.
    const struct {
        const char *fabricante;
        double valor, quantidade, peso;
    } esperados[] = {{"FAB 10", 10, 1, 2},  {"FAB 11", 90, 9, 18}, {"FAB 12", 30, 3, 6},
                     {"FAB 13", 40, 4, 8},  {"FAB 14", 50, 5, 10}, {"NESTLE", 75, 15, 10}};
    // Fatal on purpose: the loop below reads six rows by position from both sets.
    ASSERT_EQ(porValor.rows.size(), 6);
    ASSERT_EQ(porQuantidade.rows.size(), 6);
    for (qsizetype i = 0; i < 6; ++i) {
        const auto &e = esperados[i];
        SCOPED_TRACE(e.fabricante);
        EXPECT_EQ(porValor.value(i, u"DESCRICAO"_s).toString(), QString::fromUtf8(e.fabricante));
        EXPECT_DOUBLE_EQ(porValor.value(i, u"VR_TOTAL_FAT"_s).toDouble(), e.valor);
        EXPECT_DOUBLE_EQ(porQuantidade.value(i, u"VR_TOTAL_FAT"_s).toDouble(), e.quantidade);
        EXPECT_DOUBLE_EQ(porValor.value(i, u"PESO_LIQUIDO"_s).toDouble(), e.peso);
    }
    // Per report: the goals, their types, and the orders once for type 1 and once for 1 and 2.
    int leiturasDePedidos = 0;
    // Adds up runs, not statements, so one prepared query executed again for each goal would count
    // each time. Two reports with two sets of types make 4, however many goals share a set.
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"FROM PV_PEDIDO"_s))
            leiturasDePedidos += st.runs;
    EXPECT_EQ(leiturasDePedidos, 4);
    EXPECT_TRUE(tarvo::testing::StatementsRunPerRow(gravador.statements(), 3).empty());
}

TEST_F(Relatorios, TheLayoutsOfTheMonthlyReports)
{
    // A fixed issue time, because it goes into the report's header data and the pages must be the
    // same on every run.
    const QDateTime emissao(QDate(2024, 4, 2), QTime(8, 0));
    for (const TipoMetaVenda tipo : {TipoMetaVenda::Fabricante, TipoMetaVenda::Classe,
                                     TipoMetaVenda::Produto})
        for (const bool porDimensao : {false, true})
            for (const bool porMercadoria : {false, true}) {
                // The product report has no variant by merchandise, which leaves 10 of the 12
                // combinations, each with its own golden file.
                if (tipo == TipoMetaVenda::Produto && porMercadoria)
                    continue;
                CabecalhoMetaMensalDimensao c{tipo, porDimensao, porMercadoria, 1,
                                              u"000-TODOS"_s, u"01/03/2024 à 31/03/2024"_s,
                                              emissao};
                // The rows must come from the read that matches the header's type and merchandise
                // flag. porDimensao doesn't change the read, so both of its layouts are drawn from
                // the same data.
                const db::RowSet linhas =
                    tipo == TipoMetaVenda::Fabricante
                        ? (porMercadoria ? PRC_ERP_REL_METAMENSAL_FABRIC_MERC(db, marco())
                                         : PRC_ERP_REL_METAMENSAL_FABRIC(db, marco()))
                    : tipo == TipoMetaVenda::Classe
                        ? (porMercadoria ? PRC_ERP_REL_METAMENSAL_CLASSE_MERC(db, marco())
                                         : PRC_ERP_REL_METAMENSAL_CLASSE(db, marco()))
                        : SP_ERP_REL_METAMENSAL(db, marco());
                // The enum's number is part of the file name, so reordering TipoMetaVenda would
                // pair layouts with the wrong golden files. The first arg() fills %1, then the
                // second fills %2 and %3 together, the latter empty without merchandise.
                const QString nome = u"rel_meta_mensal_%1_%2%3.txt"_s.arg(
                    int(tipo)).arg(porDimensao ? u"dim"_s : u"vend"_s,
                                   porMercadoria ? u"_merc"_s : QString());
                const QString dump = report::dumpPages(RelatorioMetaMensalDimensao(linhas, c));
                tarvo::testing::expectMatchesGolden(dump, TARVO_TEST_DATA "/"_L1 + nome);
                // Checks the title apart from the golden file, so a file stored with the wrong
                // heading still fails.
                EXPECT_TRUE(dump.contains(TituloMetaMensalDimensao(c))) << nome.toStdString();
            }
}
