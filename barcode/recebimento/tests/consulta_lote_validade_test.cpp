/*
 * Runs the lot validity query on a small test database and checks which lots come back for each
 * filter. The fixture's constructor inserts the partners, movements and lots, and the query test
 * then reuses one argument struct from step to step. ParceiroConsultaLoteValidade rewrites the
 * partner part of that struct, so a filter stays in force until it is cleared. The check for
 * backwards periods works on the arguments alone and needs no database.
 */
#include "barcode/consulta_lote_validade.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    purchasing::registerPurchasingSchema, inventory::registerInventorySchema,
                                    stock::registerStockSchema}};
    db::Database &db = t.db();
    Fixture()
    {
        // Supplier and customer share code 9 on purpose: the code alone cannot tell which name
        // belongs to a movement.
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA) VALUES (1, 9, 'LATICINIOS SERRA')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 9, 'MERCADO NOVE')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES (1, 1306, 'QUEIJO', 'KG')"_s);
        // Movement 10 from supplier 9, movement 11 a return of customer 9; another company's 10.
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_FORN, DOC, TIPO, VR_PRODUTOS) VALUES"
                " (1, 10, 9, 5500, 'F', 900), (1, 11, 9, 77, 'C', 40), (2, 10, 9, 5500, 'F', 1)"_s);
        // Lot 3 repeats product, lot number and LANC of lot 1 under company 2, so a join or filter
        // that forgot the company would show up in the ids.
        db.exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD, NUM_LOTE, LANC,"
                " DT_VALIDADE, DT_FABRICACAO, SLD_INICIAL, SAIDAS, SLD_FINAL, DT_CADASTRO, LOTE_FORNECEDOR)"
                " VALUES (1, 1, 1, 1306, 1, 10, '2014-10-30', '2014-06-01', 100, 20, 80,"
                " '2014-06-02 10:00:00', 'LS-31'),"
                " (2, 1, 1, 1306, 2, 11, '2014-08-15', '2014-05-01', 5, 0, 5, '2014-06-09 08:00:00', 'R-1'),"
                " (3, 2, 1, 1306, 1, 10, '2014-12-01', '2014-06-01', 1, 0, 1, '2014-06-02 10:00:00', 'X')"_s);
    }
    // Returns the ids in the order of the rows, so the comparisons below check order as well as
    // content.
    QList<int> ids(const PRC_ERP_CODEBAR_CONSLOTEVALIDADE_Args &a)
    {
        const db::RowSet r = PRC_ERP_CODEBAR_CONSLOTEVALIDADE(db, a);
        QList<int> l;
        for (qsizetype i = 0; i < r.size(); ++i)
            l << r.value(i, u"ID_LOTEVALIDADE"_s).toInt();
        return l;
    }
};

} // namespace

TEST(ConsultaLoteValidade, TheCompanysLotsByWhatIsGiven)
{
    Fixture f;
    PRC_ERP_CODEBAR_CONSLOTEVALIDADE_Args a;
    a.PCOD_EMP = 1;
    EXPECT_EQ(f.ids(a), (QList<int>{1, 2}));
    const db::RowSet r = PRC_ERP_CODEBAR_CONSLOTEVALIDADE(f.db, a);
    EXPECT_EQ(r.value(0, u"DOC"_s).toInt(), 5500);
    EXPECT_EQ(r.value(0, u"LOTE_FORNECEDOR"_s).toString(), u"LS-31"_s);
    EXPECT_EQ(r.value(0, u"COD_FORN_DESC"_s).toString(), u"9 - LATICINIOS SERRA"_s);
    // Movement 11 has TIPO 'C', so the same code 9 takes its name from the customer table.
    EXPECT_EQ(r.value(1, u"COD_FORN_DESC"_s).toString(), u"9 - MERCADO NOVE"_s);

    // Both partners typed: the supplier is the one asked.
    ParceiroConsultaLoteValidade(a, 9, 9);
    EXPECT_EQ(a.PTIPO_FORN, u"F"_s);
    EXPECT_EQ(f.ids(a), QList<int>{1});
    ParceiroConsultaLoteValidade(a, std::nullopt, 9);
    EXPECT_EQ(f.ids(a), QList<int>{2});
    ParceiroConsultaLoteValidade(a, std::nullopt, std::nullopt);
    a.PDT_CADASTRO_INI = QDate(2014, 6, 9);
    // Lot 2 was registered at 08:00 that day; an end date read as midnight would lose it.
    a.PDT_CADASTRO_FIM = QDate(2014, 6, 9); // the whole day
    EXPECT_EQ(f.ids(a), QList<int>{2});
    // Lot 1 was registered on 2 June, so leaving this period set would empty the next result.
    a.PDT_CADASTRO_INI.reset();
    a.PDT_CADASTRO_FIM.reset();
    a.PLANC_DOC = 5500;
    EXPECT_EQ(f.ids(a), QList<int>{1});
}

TEST(ConsultaLoteValidade, APeriodBackwardsIsRefused)
{
    PRC_ERP_CODEBAR_CONSLOTEVALIDADE_Args a;
    EXPECT_TRUE(RecusaPeriodosLoteValidade(a).isEmpty());
    a.PDT_CADASTRO_INI = QDate(2014, 6, 10);
    a.PDT_CADASTRO_FIM = QDate(2014, 6, 9);
    EXPECT_EQ(RecusaPeriodosLoteValidade(a), u"Data Cadastro Inicial Maior que Final!"_s);
    // Both periods are now backwards and the fabrication message comes out, so that period is
    // checked before the registration one.
    a.PDT_FABRICACAO_INI = QDate(2014, 6, 2);
    a.PDT_FABRICACAO_FIM = QDate(2014, 6, 1);
    EXPECT_EQ(RecusaPeriodosLoteValidade(a), u"Data Fabricação Inicial Menor que Final!"_s);
}
