/*
 * Runs the product lookup's query builder against a test database and compares the product codes
 * it lists, order included. Test inputs come from base(), MontaPesquisaProdutos turns them into
 * SQL with parameters, and search() opens that on a client dataset and collects COD_PROD row by
 * row. Tests that need more rows insert them through the fixture's database before searching. The
 * remaining checks look at the query plan, the bound parameters, the user's rights and the rule
 * that decides whether a key press starts a search.
 */
#include "pricing/product_lookup_query.h"

#include "framework/db/dataset.h"
#include "pricing/tests/lookup_fixture.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;

namespace {

// The codes come back in the order the query gives them, and QList equality compares position by
// position, so an expected list checks the sort order as well as the content.
QList<int> search(db::Database &db, const EntradaPesquisa &e)
{
    db::Dataset list(&db, db::Dataset::Kind::Client);
    stock::AbreConsultaProduto(list, MontaPesquisaProdutos(db.dialect(), e));
    QList<int> codes;
    for (list.First(); !list.Eof(); list.Next())
        codes << list.FieldByName(u"COD_PROD"_s).AsInteger();
    return codes;
}

// Company 1 and user 7 are the keys used by the rows the tests insert. Another company or user
// here would stop the branch, customer and rights rows from matching.
EntradaPesquisa base(const QString &text, ModoPesquisa mode = ModoPesquisa::Descricao,
                     bool likeness = true)
{
    EntradaPesquisa e;
    e.company = 1;
    e.user = 7;
    e.texto = text;
    e.modo = mode;
    e.semelhanca = likeness;
    return e;
}

} // namespace

TEST(ProductLookupQuery, SearchModesLikenessAndScopes)
{
    lookup_testing::LookupFixture f;
    struct Case {
        const char *name;
        EntradaPesquisa e;
        QList<int> expected;
    };
    EntradaPesquisa pcp = base(u"o"_s);
    pcp.pcp = true;
    EntradaPesquisa ativos = base(u"arroz"_s);
    ativos.somenteAtivos = true;
    EntradaPesquisa compraInativos = base(u"arroz"_s);
    // Two fields work together here: the open purchase order flag and the situation letter. With
    // "I" the search for "arroz" yields 11, the product that somenteAtivos leaves out.
    compraInativos.pedidoCompraAberto = true;
    compraInativos.situacaoCompra = u"I"_s;
    EntradaPesquisa pedidoVazio = base(QString());
    pedidoVazio.contexto = ContextoPesquisa::Pedido;
    EntradaPesquisa pedidoVazioExato = base(QString(), ModoPesquisa::Descricao, false);
    pedidoVazioExato.contexto = ContextoPesquisa::Pedido;
    EntradaPesquisa barrasPedido = base(u"7895"_s, ModoPesquisa::CodigoBarras, false);
    barrasPedido.contexto = ContextoPesquisa::Pedido;
    EntradaPesquisa mix = base(u"arroz"_s);
    mix.mix = QList<int>{11};
    EntradaPesquisa mixVazio = base(u"arroz"_s);
    // Assigning an empty list differs from leaving mix unset. Unset does not narrow the search,
    // {11} cuts 10 and 11 down to 11, and an empty list yields no product.
    mixVazio.mix = QList<int>{};
    const Case cases[] = {
        {"likeness, any case and accents", base(u"acucar"_s), {12}},
        {"contains, in description order", base(u"RRO"_s), {10, 11}},
        {"exact without likeness", base(u"arroz"_s, ModoPesquisa::Descricao, false), {10}},
        {"display code", base(u"12"_s, ModoPesquisa::Codigo, false), {12}},
        {"main bar code", base(u"789001"_s, ModoPesquisa::CodigoBarras, false), {12}},
        {"further bar code, equal", base(u"789555"_s, ModoPesquisa::CodigoBarras, false), {12}},
        {"further bar code, part needs order entry",
         base(u"7895"_s, ModoPesquisa::CodigoBarras, false),
         {}},
        {"further bar code, part in order entry", barrasPedido, {12}},
        {"production item types", pcp, {10, 11, 14}},
        {"active only", ativos, {10}},
        {"purchasing: inactive only", compraInativos, {11}},
        // By description, accents set aside: "AÇÚCAR" before "ARROZ".
        {"order entry, empty text, likeness: all", pedidoVazio, {12, 10, 11, 13, 14}},
        {"order entry, empty text, exact: none", pedidoVazioExato, {}},
        {"ideal mix narrows", mix, {11}},
        {"empty mix lists nothing", mixVazio, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(search(f.db, c.e), c.expected) << c.name;
}

TEST(ProductLookupQuery, BranchSituationOverridesTheRegister)
{
    lookup_testing::LookupFixture f;
    // The branch rows reverse the register: there 10 is the active one of the two, while branch 3
    // marks 10 as 'N' and 11 as 'S'. The active-only search must therefore switch from 10 to 11.
    f.db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, SITUACAO) VALUES "
              "(1, 3, 10, 'N'), (1, 3, 11, 'S')"_s);
    EntradaPesquisa e = base(u"arroz"_s);
    e.somenteAtivos = true;
    e.codFilial = 3;
    EXPECT_EQ(search(f.db, e), QList<int>({11}));
    e.codFilial = 4; // no branch rows: the register's situation
    EXPECT_EQ(search(f.db, e), QList<int>({10}));
}

TEST(ProductLookupQuery, SimilarProductsAreListedOnceWithTheMatches)
{
    lookup_testing::LookupFixture f;
    EntradaPesquisa e = base(u"arroz"_s);
    e.similaridade = true;
    // ARROZ matches directly and as similar of itself; MILHO only as similar.
    EXPECT_EQ(search(f.db, e), QList<int>({10, 11, 14}));
    // The same expansion to similar products has to work from a bar code search: one code typed,
    // and 14 is listed beside 10.
    e.modo = ModoPesquisa::CodigoBarras;
    e.texto = u"789004"_s;
    EXPECT_EQ(search(f.db, e), QList<int>({10, 14}));
}

// A likeness search by description goes through the description's trigram index, in the main
// selection and in the similar products' one, and finds what the folded comparison found; a
// text shorter than three characters keeps the plain comparison.
TEST(ProductLookupQuery, ALikenessSearchByDescriptionReadsTheTrigramIndex)
{
    lookup_testing::LookupFixture f;
    const struct {
        const char *text;
        // The cases cover accents typed by the user ("çúc"), a match that runs across a space
        // ("ucar cr"), and texts of one and two characters, which cannot form a trigram and still
        // have to find their products.
        QList<int> expected;
    } cases[] = {{"çúc", {12}},           {"ucar cr", {12}}, {"ARROZ INT", {11}}, {"ao", {13}},
                 {"o", {10, 11, 13, 14}}, {"naoexiste", {}}, {"feijao", {13}}};
    for (const auto &c : cases)
        EXPECT_EQ(search(f.db, base(QString::fromUtf8(c.text))), c.expected) << c.text;

    if (tarvo::testing::TestDatabase::onPostgres())
        return; // the plan of a tiny table on PostgreSQL is a plain scan
    const auto plan = [&](const QString &text) {
        EntradaPesquisa e = base(text);
        e.similaridade = true;
        const ComandoSql c = MontaPesquisaProdutos(f.db.dialect(), e);
        // The plan is asked for with the same parameters as the real query. In SQLite's answer the
        // fourth column, index 3, holds the readable step, and the steps are joined so that one
        // contains() can look through the whole plan.
        QSqlQuery q = f.db.exec(u"EXPLAIN QUERY PLAN "_s + c.sql, c.params);
        QString out;
        while (q.next())
            out += q.value(3).toString() + u'\n';
        return out;
    };
    // No product is read but the ones the index names, in either selection.
    const QString indexed = plan(u"acucar"_s);
    EXPECT_TRUE(indexed.contains(u"SCAN PRODUTOS_DESCRICAO_TRGM VIRTUAL TABLE"_s))
        << indexed.toStdString();
    // PRD and P2 are the table aliases of the two selections. A SCAN step on either would mean a
    // pass over the whole product table, whereas a SEARCH step is a keyed read and passes this
    // check.
    EXPECT_FALSE(indexed.contains(u"SCAN PRD"_s)) << indexed.toStdString();
    EXPECT_FALSE(indexed.contains(u"SCAN P2"_s)) << indexed.toStdString();
    EXPECT_FALSE(plan(u"ac"_s).contains(u"VIRTUAL TABLE"_s)) << plan(u"ac"_s).toStdString();
}

TEST(ProductLookupQuery, CustomerLinkIsABoundValue)
{
    lookup_testing::LookupFixture f;
    f.db.exec(u"INSERT INTO VD_CLIENTEXPRODUTO (COD_EMP, COD_CLI, COD_PROD) VALUES (1, 5, 11)"_s);
    EntradaPesquisa e = base(u"arroz"_s);
    e.opcoes.clienteVinculado = 5;
    const ComandoSql c = MontaPesquisaProdutos(f.db.dialect(), e);
    // The customer number must travel in the parameters. Were it written into the statement, the
    // text would hold the 5 before a closing parenthesis.
    EXPECT_FALSE(c.sql.contains(u"5)"_s));
    EXPECT_EQ(search(f.db, e), QList<int>({11}));
    // Customer 6 has no link row, so the filter has to empty the list rather than be dropped.
    e.opcoes.clienteVinculado = 6;
    EXPECT_TRUE(search(f.db, e).isEmpty());
}

TEST(ProductLookupQuery, StockColumnFollowsTheUsersBranches)
{
    lookup_testing::LookupFixture f;
    f.db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL,"
              " QTD_EMPENHO) VALUES (1, 1, 10, 2, 4, 1), (1, 2, 10, 3, 6, 0)"_s);
    // User 7 sees branch 2 and not branch 1, so the visible stock is 3. The fiscal figures take
    // off the committed quantity: (4 - 1) + (6 - 0) = 9 over both branches, and 6 for branch 2
    // alone.
    f.db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (1, 7, 2)"_s);
    const std::pair<EstoqueExibido, double> cases[] = {{EstoqueExibido::Produto, 5},
                                                       {EstoqueExibido::FiliaisVisiveis, 3},
                                                       {EstoqueExibido::FiscalTodas, 9},
                                                       {EstoqueExibido::FiscalFiliaisVisiveis, 6}};
    for (const auto &[kind, expected] : cases) {
        EntradaPesquisa e = base(u"arroz"_s, ModoPesquisa::Descricao, false);
        e.estoque = kind;
        db::Dataset list(&f.db, db::Dataset::Kind::Client);
        stock::AbreConsultaProduto(list, MontaPesquisaProdutos(f.db.dialect(), e));
        // An assertion that stops the test, because the field reads below make sense only with
        // exactly one row to stand on.
        ASSERT_EQ(list.RecordCount(), 1);
        EXPECT_DOUBLE_EQ(list.FieldByName(u"ESTOQUE"_s).AsFloat(), expected) << int(kind);
        EXPECT_EQ(list.FieldByName(u"CODBARRAS"_s).AsString(), u"10"_s);
    }
    // The first flag chooses the fiscal stock, the second restricts it to the visible branches.
    EXPECT_EQ(estoqueExibido(true, false), EstoqueExibido::FiscalTodas);
    EXPECT_EQ(estoqueExibido(false, true), EstoqueExibido::FiliaisVisiveis);
}

TEST(ProductLookupQuery, RightKeysMatchInAnyCase)
{
    lookup_testing::LookupFixture f;
    // One system name is written 'Vendas' and the other 'estoques'. Both rights must be found in
    // spite of the differing case, and user 8, for whom no row is inserted here, must not get the
    // likeness default.
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES "
              "(1, 7, 'Vendas', 1, 7), (1, 7, 'estoques', 1, 15)"_s);
    const ParametrosPesquisa p = LeParametrosPesquisa(f.db, 1, 7);
    EXPECT_TRUE(p.semelhancaPadrao);
    EXPECT_TRUE(p.veCusto);
    EXPECT_FALSE(LeParametrosPesquisa(f.db, 1, 8).semelhancaPadrao);
}

TEST(ProductLookupQuery, ThreeDigitsRule)
{
    struct Case {
        int key;
        const char *text;
        ModoPesquisa mode;
        bool searches;
    };
    // With the rule on, a typed letter searches a description from three characters up: "AR"
    // waits, "ARR" goes. Backspace searches with a single character left but not with an empty
    // text, codes and bar codes search from the first digit, and a cursor key starts nothing.
    const Case cases[] = {{Qt::Key_R, "AR", ModoPesquisa::Descricao, false},
                          {Qt::Key_R, "ARR", ModoPesquisa::Descricao, true},
                          {Qt::Key_Backspace, "A", ModoPesquisa::Descricao, true},
                          {Qt::Key_1, "1", ModoPesquisa::Codigo, true},
                          {Qt::Key_7, "7", ModoPesquisa::CodigoBarras, true},
                          {Qt::Key_Down, "ARROZ", ModoPesquisa::Descricao, false},
                          {Qt::Key_Backspace, "", ModoPesquisa::Descricao, false}};
    for (const Case &c : cases)
        EXPECT_EQ(DisparaPesquisa(c.key, QString::fromLatin1(c.text), c.mode, true), c.searches)
            << c.text << ' ' << c.key;
    // With the rule switched off, the same "AR" searches at once.
    EXPECT_TRUE(DisparaPesquisa(Qt::Key_R, u"AR"_s, ModoPesquisa::Descricao, false));
}
