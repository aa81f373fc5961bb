/*
 * Checks the product search list and the commands that act on a product chosen from it. For a
 * search, a filter is turned into a query for the database's dialect by MontaConsultaProduto,
 * AbreConsultaProduto opens it in a dataset of Tdm_est, and the test reads a column back in list
 * order. The remaining tests cover when a key press starts a search, the parameters and rights of
 * each company, loading the chosen product, the price table switch and the stock reset. The
 * Fixture seeds two companies with overlapping codes and sets the current company in the
 * application context, which it clears again at the end.
 */
#include "stock/product_query.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "stock/stock_routines.h"
#include "stock/stock_schema.h"
#include "stock/tdm_est.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: sugar (display code AC-01, item type 00) stocked in three branches, rice (00),
// beans (07), rice flour (10), whole rice (07), a brown sugar written in lower case; company 2
// has its own AC-01 and rice.
// User 5 holds the product commands in company 1 only.
void seed(db::Database &db)
{
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
            " (1, 2, 'NORTE'), (1, 3, 'SUL'), (2, 1, 'OUTRA')"_s);
    db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO, SETOR_ABREV) VALUES"
            " (1, 1, 'MERCEARIA', 'MER'), (2, 1, 'OUTRA', 'OUT')"_s);
    // Product 1's totals agree with its branch rows: 1234.5 + 10 + 0 = 1244.5 physical and 6 + 3 =
    // 9 fiscal. Products with a NULL COD_PROD_STRING are listed under their COD_PROD. The item
    // types decide which products the PCP searches show.
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_PROD_STRING, DESCRICAO, UNID,"
            " TIPO_ITEM, ESTOQUE, EST_FISCAL, INC_ICM, COD_SET) VALUES"
            " (1, 1, 'AC-01', 'AÇÚCAR CRISTAL', 'KG', '00', 1244.5, 9, 'S', 1),"
            " (1, 2, NULL, 'ARROZ AGULHINHA', 'UN', '00', 5, 5, 'S', NULL),"
            " (1, 3, NULL, 'FEIJÃO CARIOCA', 'UN', '07', 0, 0, 'N', NULL),"
            " (1, 12, NULL, 'FARINHA DE ARROZ', 'UN', '10', 0, 0, 'S', NULL),"
            " (1, 20, NULL, 'ARROZ INTEGRAL', 'UN', '07', 0, 0, 'S', NULL),"
            " (1, 30, NULL, 'açúcar mascavo', 'KG', '00', 0, 0, 'S', NULL),"
            " (2, 1, 'AC-01', 'AÇÚCAR DA OUTRA', 'KG', '00', 50, 50, 'S', 1),"
            " (2, 2, NULL, 'ARROZ DA OUTRA', 'UN', '00', 0, 0, 'S', NULL)"_s);
    // Branch 1 has 2 reserved, which makes the balance net of reservations differ from the stored
    // one. Branch 3 has a row with a zero balance, and the stock reset must still post a movement
    // for it.
    db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL,"
            " QTD_EMPENHO) VALUES (1, 1, 1, 1234.5, 6, 2), (1, 2, 1, 10, 3, 0), (1, 3, 1, 0, 0, 0),"
            " (2, 1, 1, 50, 50, 0)"_s);
    // Branch 3 has no row here, so the price table switch touches two branch rows while the stock
    // reset touches three branches.
    db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, SITUACAO) VALUES"
            " (1, 1, 1, 'S'), (1, 2, 1, 'S'), (2, 1, 1, 'S')"_s);
    db.exec(u"INSERT INTO CE_PARAMETRO (HAB_EMPENHO) VALUES ('N')"_s);
    db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, PESQ_TRES_DIGITOS, PRESERVA_ULT_PROD_CONSULTADO)"
            " VALUES (1, 'S', 'N'), (2, NULL, NULL)"_s);
    // User 5 also has a row in company 2, but for another item, so a refusal there depends on the
    // item and not merely on the lack of a row.
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES"
            " (1, 5, 'Estoques', 1, 17), (2, 5, 'ESTOQUES', 1, 16)"_s);
}

struct Fixture {
    TestDatabase t{{app::registerAppSchema, sales::registerSalesSchema, registerStockSchema}};
    // Held by pointer so that the module is created only after the seed and the current company
    // are in place. Declared after the database, it is also destroyed before it.
    std::unique_ptr<Tdm_est> est;
    Fixture()
    {
        seed(t.db());
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        est = std::make_unique<Tdm_est>(t.db());
    }
    // The company is set through a static function and would outlive the fixture, so it is cleared
    // to keep the next test from starting with company 1.
    ~Fixture() { db::TRyApplicationContext::SetCompanyData({}); }
    db::Database &db() { return t.db(); }
};

// Starts from the first record wherever the cursor stood, and keeps the order of the list, which
// the callers compare.
QStringList column(db::Dataset &d, const QString &field)
{
    QStringList values;
    for (d.First(); !d.Eof(); d.Next())
        values << d.FieldByName(field).AsString();
    return values;
}

// Takes the company too, so that a test can show company 2's balance unchanged.
double branchStock(db::Database &db, int company, int branch, int product)
{
    return db
        .scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = ? AND COD_FIL = ? AND"
                " COD_PROD = ?"_s,
                {company, branch, product})
        .toDouble();
}

// The seed writes no movements, so the count is just what a command has posted.
int movementCount(db::Database &db)
{
    return db.scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s).toInt();
}

} // namespace

// With semelhanca true the text may stand anywhere in the description or code. With it false, a
// description has to begin with the text and a code has to equal it.
struct SearchCase {
    const char *mode;
    TipoConsulta tipo;
    bool semelhanca;
    const char *text;
    QStringList codes; // display codes in the list's order
};

class ProductQuerySearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(ProductQuerySearch, ListsTheCompanysProductsByModeKindAndLikeness)
{
    const SearchCase c = GetParam();
    Fixture f;
    FiltroConsultaProduto filtro;
    // Company 2 has its own AC-01 and a rice, so a query that ignored the company would add rows
    // to several cases.
    filtro.company = 1;
    filtro.texto = QString::fromUtf8(c.text);
    filtro.tipo = c.tipo;
    filtro.semelhanca = c.semelhanca;
    // The mode arrives as text. An empty or unknown one, such as "qualquer", gives the general
    // list.
    filtro.modo = modoConsulta(QString::fromUtf8(c.mode));
    AbreConsultaProduto(f.est->cliConPro, MontaConsultaProduto(f.db().dialect(), filtro));
    EXPECT_EQ(column(f.est->cliConPro, u"CODBARRAS"_s), c.codes);
}

// Short names for the case tables, shared by the search cases and the key cases further down.
const auto D = TipoConsulta::Descricao;
const auto C = TipoConsulta::Codigo;

// "arroz" anywhere gives 2, 20, 12, the order of ARROZ AGULHINHA, ARROZ INTEGRAL, FARINHA DE
// ARROZ; from the start only, 12 drops out. Case and accents are ignored, so "acucar c" finds
// AÇÚCAR CRISTAL. Codes are ordered as numbers: as text, 12 would precede 2. In PCP mode the
// description search for ARROZ leaves out 20 (type 07) and 12 (type 10), while the code search for
// 2 leaves out only 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProductQuerySearch,
    ::testing::Values(SearchCase{"", D, true, "arroz", {u"2"_s, u"20"_s, u"12"_s}},
                      SearchCase{"", D, false, "ARROZ", {u"2"_s, u"20"_s}},
                      SearchCase{"Digita NF", D, true, "acucar c", {u"AC-01"_s}},
                      SearchCase{"Digita NF", D, false, "feijao", {u"3"_s}},
                      SearchCase{"", D, true, "ÇUCAR MASC", {u"30"_s}},
                      SearchCase{"", D, false, "Acúcar m", {u"30"_s}},
                      SearchCase{"Digita NF", D, false, "CARIOCA", {}},
                      SearchCase{"PCP", D, true, "ARROZ", {u"2"_s}},
                      SearchCase{"PCP", D, false, "FEIJ", {}},
                      SearchCase{"", C, true, "2", {u"2"_s, u"12"_s, u"20"_s}},
                      SearchCase{"qualquer", C, true, "c-0", {u"AC-01"_s}},
                      SearchCase{"PCP", C, true, "2", {u"2"_s, u"12"_s}}));

// By code without likeness, the code shown itself: no part of it, and not the internal code of
// a product shown by another code.
INSTANTIATE_TEST_SUITE_P(WholeCode, ProductQuerySearch,
                         ::testing::Values(SearchCase{"", C, false, "2", {u"2"_s}},
                                           SearchCase{"", C, false, "AC-01", {u"AC-01"_s}},
                                           SearchCase{"", C, false, "c-0", {}},
                                           SearchCase{"", C, false, "1", {}},
                                           SearchCase{"Digita NF", C, false, " 20 ", {u"20"_s}},
                                           SearchCase{"PCP", C, false, "30", {u"30"_s}},
                                           SearchCase{"PCP", C, false, "3", {}}));

// Descriptions in the order a person reads them on both engines, in the search and in the
// reopened list: "Álvaro" between "Alberto" and "Amanda", lower case beside upper case.
TEST(ProductQuery, DescriptionsAreListedInTheOrderAPersonReadsThem)
{
    Fixture f;
    f.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM, ESTOQUE,"
                " EST_FISCAL, INC_ICM) VALUES (1, 40, 'Amanda', 'UN', '00', 0, 0, 'S'),"
                " (1, 41, 'Álvaro', 'UN', '00', 0, 0, 'S'), (1, 42, 'Alberto', 'UN', '00', 0, 0,"
                " 'S')"_s);
    // A plain comparison of character codes would put "açúcar mascavo" and "Álvaro" after all the
    // upper case names. Here Ç is placed as C and Á as A, so both AÇÚCAR products come before
    // Alberto.
    const QStringList expected{u"AÇÚCAR CRISTAL"_s, u"açúcar mascavo"_s, u"Alberto"_s,
                               u"Álvaro"_s,         u"Amanda"_s,         u"ARROZ AGULHINHA"_s,
                               u"ARROZ INTEGRAL"_s};
    FiltroConsultaProduto filtro;
    filtro.company = 1;
    filtro.texto = u"a"_s;
    filtro.tipo = TipoConsulta::Descricao;
    // The descriptions must begin with "a", in either case and with or without an accent, which
    // leaves out FARINHA and FEIJÃO.
    filtro.semelhanca = false;
    AbreConsultaProduto(f.est->cliConPro, MontaConsultaProduto(f.db().dialect(), filtro));
    EXPECT_EQ(column(f.est->cliConPro, u"DESCRICAO"_s), expected);

    // Reopening looks for "al" anywhere, so it finds CRISTAL and INTEGRAL as well as Alberto and
    // Álvaro, but not Amanda.
    AbreConsultaProduto(f.est->cliConPro,
                        MontaConsultaReabertura(f.db().dialect(), 1, u"al"_s, ModoConsulta::Geral));
    EXPECT_EQ(column(f.est->cliConPro, u"DESCRICAO"_s),
              (QStringList{u"AÇÚCAR CRISTAL"_s, u"Alberto"_s, u"Álvaro"_s, u"ARROZ INTEGRAL"_s}));
}

TEST(ProductQuery, StockColumnIsPhysicalOrFiscalNetOfReservationsInInvoiceKeying)
{
    Fixture f;
    FiltroConsultaProduto filtro;
    filtro.company = 1;
    // The final C keeps out "açúcar mascavo", so one record is left to check. The kind and
    // likeness stay at the filter's defaults.
    filtro.texto = u"AÇÚCAR C"_s;
    AbreConsultaProduto(f.est->cliConPro, MontaConsultaProduto(f.db().dialect(), filtro));
    // Refers to the same dataset that is reopened below, so it shows the newest list each time.
    db::Dataset &list = f.est->cliConPro;
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(list.FieldByName(u"ESTOQUE"_s).AsFloat(), 1244.5);
    EXPECT_EQ(list.FieldByName(u"SETOR_ABREV"_s).AsString(), u"MER"_s);
    EXPECT_EQ(list.FieldByName(u"COD_PROD"_s).AsInteger(), 1);

    // Branch 1: 6 fiscal less 2 reserved; branch 2: 3; the other company's 50 stay out.
    filtro.modo = ModoConsulta::DigitaNF;
    AbreConsultaProduto(list, MontaConsultaProduto(f.db().dialect(), filtro));
    EXPECT_DOUBLE_EQ(list.FieldByName(u"ESTOQUE"_s).AsFloat(), 7);

    // Reopening shows the last text anywhere in the description, the fiscal balance as is.
    AbreConsultaProduto(
        list, MontaConsultaReabertura(f.db().dialect(), 1, u"cristal"_s, ModoConsulta::DigitaNF));
    EXPECT_EQ(column(list, u"CODBARRAS"_s), QStringList{u"AC-01"_s});
    EXPECT_DOUBLE_EQ(list.FieldByName(u"ESTOQUE"_s).AsFloat(), 9);
    AbreConsultaProduto(
        list, MontaConsultaReabertura(f.db().dialect(), 1, u"arroz"_s, ModoConsulta::PCP));
    // No item-type filter when reopening.
    EXPECT_EQ(column(list, u"CODBARRAS"_s), (QStringList{u"2"_s, u"20"_s, u"12"_s}));
}

TEST(ProductQuery, FiscalReservationFunctionGivesTheRealStockPerBranch)
{
    Fixture f;
    const db::RowSet rows = FN_ERP_ESTOQUE_EMPENHO_FISCAL(f.db(), 1, 1);
    ASSERT_EQ(rows.rows.size(), 1);
    // The column is found by its name, so the check does not depend on the order of the columns.
    const int real = int(rows.columns.indexOf(u"ESTOQUE_REAL"_s));
    // Branch 1's fiscal 6 less the 2 reserved; the physical 1234.5 plays no part.
    EXPECT_DOUBLE_EQ(rows.rows.front().at(real).toDouble(), 4);
}

// The text is what the box holds after the key has acted: typing R in "AR" gives the case with
// "ARR".
struct KeyCase {
    int key;
    const char *text;
    TipoConsulta tipo;
    bool tresDigitos;
    bool searches;
};

class ProductQueryThreeCharacters : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ProductQueryThreeCharacters, DecidesWhetherAKeySearches)
{
    const KeyCase c = GetParam();
    EXPECT_EQ(DisparaPesquisaProduto(c.key, QString::fromUtf8(c.text), c.tipo, c.tresDigitos),
              c.searches);
}

// With the three-character option on, a typed letter searches a description from the third
// character: "AR" waits and "ARR" searches. Backspace searches even at one character, and so does
// a code. Arrows, Return and Enter do not search however long the text is, and neither does a
// Backspace that empties the box.
INSTANTIATE_TEST_SUITE_P(Cases, ProductQueryThreeCharacters,
                         ::testing::Values(KeyCase{Qt::Key_R, "AR", D, true, false},
                                           KeyCase{Qt::Key_R, "ARR", D, true, true},
                                           KeyCase{Qt::Key_Backspace, "A", D, true, true},
                                           KeyCase{Qt::Key_1, "1", C, true, true},
                                           KeyCase{Qt::Key_A, "A", D, false, true},
                                           KeyCase{Qt::Key_Down, "ARROZ", D, false, false},
                                           KeyCase{Qt::Key_Up, "ARROZ", C, false, false},
                                           KeyCase{Qt::Key_Return, "ARROZ", D, false, false},
                                           KeyCase{Qt::Key_Enter, "ARROZ", D, false, false},
                                           KeyCase{Qt::Key_Backspace, "", D, false, false}));

TEST(ProductQuery, ParametersAndRightsAreReadPerCompany)
{
    Fixture f;
    EXPECT_TRUE(PesquisaTresDigitos(f.db(), 1));
    // Company 2's parameters are both NULL. The three-character option then reads as off, but
    // keeping the last product reads as on, so the two defaults are opposite.
    EXPECT_FALSE(PesquisaTresDigitos(f.db(), 2));
    EXPECT_FALSE(PreservaUltimoProdutoConsultado(f.db(), 1));
    EXPECT_TRUE(PreservaUltimoProdutoConsultado(f.db(), 2));
    // Takes no company, as the parameter row is seeded without one.
    EXPECT_FALSE(EmpenhoHabilitado(f.db()));

    EXPECT_TRUE(PodeUsarControlesProduto(f.db(), 1, 5));  // "Estoques" matches "ESTOQUES"
    EXPECT_FALSE(PodeUsarControlesProduto(f.db(), 2, 5)); // another item in company 2
    EXPECT_FALSE(PodeUsarControlesProduto(f.db(), 1, 6));
    // Company 0 has no rights rows, so with no company chosen the commands stay closed.
    EXPECT_FALSE(PodeUsarControlesProduto(f.db(), 0, 5));
}

TEST(ProductQuery, PickLoadsTheCurrentCompanysProduct)
{
    Fixture f;
    ASSERT_TRUE(SelecionaProdutoConsulta(*f.est, 1));
    // The pick delivers its result in this dataset of the data module; the return value only says
    // whether the product was found.
    db::Dataset &prod = f.est->tbProd;
    ASSERT_TRUE(prod.Active());
    ASSERT_EQ(prod.RecordCount(), 1);
    // No company is passed to the pick. Product 1 exists in both, so this shows that the current
    // one set by the fixture was used.
    EXPECT_EQ(prod.FieldByName(u"COD_EMP"_s).AsInteger(), 1);
    EXPECT_EQ(prod.FieldByName(u"DESCRICAO"_s).AsString(), u"AÇÚCAR CRISTAL"_s);

    // A product only the other company has is not picked.
    EXPECT_FALSE(SelecionaProdutoConsulta(*f.est, 99));
    // A failed pick closes the dataset, so the product picked before it does not stay loaded.
    EXPECT_FALSE(prod.Active());
}

TEST(ProductQuery, PriceTableSwitchBothWaysInTheCompanyOnly)
{
    Fixture f;
    // A fixed clock makes the stored dates predictable. The time of 15:40 is there so that the
    // midnight expected below shows the time being dropped.
    f.db().setFixedClock(QDateTime(QDate(2026, 3, 14), QTime(15, 40)));
    // Returns the new state, here from the seeded 'S' to 'N'.
    EXPECT_EQ(AlternaTabelaPreco(f.db(), 1, 5, u"MARIA"_s, 1), u"N"_s);

    QSqlQuery p = f.db().exec(
        u"SELECT INC_ICM, DT_DESATIVACAO FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 1"_s);
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toString(), u"N"_s);
    EXPECT_EQ(db::toDateTime(p.value(1)), QDateTime(QDate(2026, 3, 14), QTime(0, 0)));
    // Ends the select before more statements run on the same connection.
    p.finish();
    QSqlQuery b = f.db().exec(u"SELECT SITUACAO, DT_INATIVACAO, USUARIO_INATIVACAO FROM"
                              " CE_PRODUTOS_FILIAL WHERE COD_EMP = 1 ORDER BY COD_FIL"_s);
    int rows = 0;
    while (b.next()) {
        ++rows;
        EXPECT_EQ(b.value(0).toString(), u"N"_s);
        EXPECT_EQ(db::toDate(b.value(1)), QDate(2026, 3, 14));
        EXPECT_EQ(b.value(2).toString(), u"MARIA"_s);
    }
    // The loop would also pass on no rows at all, so the count is checked. It is two because
    // branch 3 has no row in this table.
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(
        f.db().scalar(u"SELECT SITUACAO FROM CE_PRODUTOS_FILIAL WHERE COD_EMP = 2"_s).toString(),
        u"S"_s);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT INC_ICM FROM CE_PRODUTOS WHERE COD_EMP = 2 AND"
                          " COD_PROD = 1"_s)
                  .toString(),
              u"S"_s);

    // The second call switches back, which must also clear the dates and the user written by the
    // first.
    EXPECT_EQ(AlternaTabelaPreco(f.db(), 1, 5, u"MARIA"_s, 1), u"S"_s);
    // The join puts each branch row beside its product, so both tables are checked in one pass.
    QSqlQuery back = f.db().exec(u"SELECT P.INC_ICM, P.DT_DESATIVACAO, F.SITUACAO,"
                                 " F.DT_INATIVACAO, F.USUARIO_INATIVACAO FROM CE_PRODUTOS P"
                                 " JOIN CE_PRODUTOS_FILIAL F ON F.COD_EMP = P.COD_EMP AND"
                                 " F.COD_PROD = P.COD_PROD WHERE P.COD_EMP = 1"_s);
    while (back.next()) {
        EXPECT_EQ(back.value(0).toString(), u"S"_s);
        EXPECT_TRUE(back.value(1).isNull());
        EXPECT_EQ(back.value(2).toString(), u"S"_s);
        EXPECT_TRUE(back.value(3).isNull());
        EXPECT_TRUE(back.value(4).isNull());
    }
}

TEST(ProductQuery, CommandsRefuseAUserWithoutTheRightInTheCompany)
{
    Fixture f;
    // User 5 holds the right in company 1 but not in company 2, and user 6 has none, so both calls
    // must stop before writing.
    EXPECT_THROW(AlternaTabelaPreco(f.db(), 2, 5, u"MARIA"_s, 1), Error);
    EXPECT_THROW(ReiniciaEstoqueProduto(f.db(), 1, 6, u"JOSE"_s, 1), Error);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT INC_ICM FROM CE_PRODUTOS WHERE COD_EMP = 2 AND"
                          " COD_PROD = 1"_s)
                  .toString(),
              u"S"_s);
    EXPECT_EQ(movementCount(f.db()), 0);
    // A product the company does not have.
    EXPECT_THROW(ReiniciaEstoqueProduto(f.db(), 1, 5, u"MARIA"_s, 99), Error);
}

TEST(ProductQuery, InventoryHistoryFormatsTheFormerBalance)
{
    // A dot groups the thousands, a comma marks the decimals, and there are always three decimals:
    // 1234.5 becomes 1.234,500.
    EXPECT_EQ(HistoricoFechamentoInventario(1234.5),
              u"Fechamento por Inventário (Saldo Anterior ao Fechto : 1.234,500)"_s);
    EXPECT_EQ(HistoricoFechamentoInventario(0),
              u"Fechamento por Inventário (Saldo Anterior ao Fechto : 0,000)"_s);
    EXPECT_EQ(HistoricoFechamentoInventario(-3.25),
              u"Fechamento por Inventário (Saldo Anterior ao Fechto : -3,250)"_s);
}

TEST(ProductQuery, StockResetPostsOneSettingPerBranch)
{
    Fixture f;
    // Returns the number of branches reset. Branch 3 counts although its balance was already 0.
    EXPECT_EQ(ReiniciaEstoqueProduto(f.db(), 1, 5, u"MARIA"_s, 1), 3);

    QSqlQuery h = f.db().exec(u"SELECT COD_FIL, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, HISTORICO,"
                              " USUARIO FROM CE_MOVIMENTO_ESTOQUE ORDER BY COD_FIL"_s);
    // The balances before the reset, in branch order. The history text has to be made from these,
    // so the old balance must be read before it is set to zero.
    const QStringList formers{u"1.234,500"_s, u"10,000"_s, u"0,000"_s};
    for (int branch = 1; branch <= 3; ++branch) {
        // Stops the test if a movement is missing, since the values below need a current row.
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.value(0).toInt(), branch);
        EXPECT_EQ(h.value(1).toString(), u"F"_s);
        EXPECT_EQ(h.value(2).toString(), u"0"_s);
        // The movement holds the balance being set, 0, and not the difference from the former one;
        // that appears only in the history.
        EXPECT_DOUBLE_EQ(h.value(3).toDouble(), 0);
        EXPECT_EQ(h.value(4).toString(),
                  u"Fechamento por Inventário (Saldo Anterior ao Fechto : "_s +
                      formers.at(branch - 1) + u")"_s);
        EXPECT_EQ(h.value(5).toString(), u"MARIA"_s);
        EXPECT_DOUBLE_EQ(branchStock(f.db(), 1, branch, 1), 0);
    }
    // No fourth movement may follow, which also shows that nothing was posted for company 2's
    // product 1.
    EXPECT_FALSE(h.next());
    EXPECT_DOUBLE_EQ(branchStock(f.db(), 2, 1, 1), 50);
}

TEST(ProductQuery, AFailureMidResetLeavesNothing)
{
    Fixture f;
    // The movement of the third branch fails after the first two were written.
    tarvo::testing::FalhaAoGravar falha(f.db(), u"CE_MOVIMENTO_ESTOQUE"_s, u"falha simulada"_s,
                                        tarvo::testing::FalhaAoGravar::Insere,
                                        u"NEW.COD_FIL = 3"_s);
    // The broad exception type is expected because the failure is raised by the write to the table
    // and not by a rule of the command.
    EXPECT_THROW(ReiniciaEstoqueProduto(f.db(), 1, 5, u"MARIA"_s, 1), std::exception);
    // Branches 1 and 2 must get back the balances they had, so the whole reset has to be one
    // transaction; a commit after each branch would leave them at 0 with two movements.
    EXPECT_DOUBLE_EQ(branchStock(f.db(), 1, 1, 1), 1234.5);
    EXPECT_DOUBLE_EQ(branchStock(f.db(), 1, 2, 1), 10);
    EXPECT_EQ(movementCount(f.db()), 0);
}
