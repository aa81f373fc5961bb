// The ABC curve's routines over a small company: the period total, the rankings' order and
// shares, the list parameters and the percentage column's format.
#include "framework/core/errors.h"
#include "framework/db/list_parameter.h"
#include "framework/report/page_dump.h"
#include "reports/abc_curve.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Orders of March: product 1 sells 50,00 (5 units), product 2 30,00 (10 units), product 3
// 20,00 (2 units); seller 5 has orders 1 and 3, seller 12 order 2, seller 7 order 4 of
// type 2 (BONIF), left out by the movement list.
struct CurvaABC : ::testing::Test, reports::testing::VendasFixture {
    // Seller 5 ends up with 50 + 20 = 70 and seller 12 with 30, the figures most shares below are
    // derived from.
    CurvaABC()
    {
        produto(1, u"ARROZ"_s, 1);
        produto(2, u"FEIJAO"_s, 1);
        produto(3, u"ACUCAR"_s, 1);
        // Product 2 is the one product given a net weight here, so its 10 units make up the whole
        // 20 of the weight total.
        db.exec(u"UPDATE CE_PRODUTOS SET PESO_LIQ = 2 WHERE COD_EMP = 1 AND COD_PROD = 2"_s);
        pedido({.codigo = 1, .data = dia(5), .vendedor = 5, .cliente = 10, .itens = 0});
        pedido({.codigo = 2, .data = dia(6), .vendedor = 12, .cliente = 11, .itens = 0});
        pedido({.codigo = 3, .data = dia(7), .vendedor = 5, .cliente = 12, .itens = 0});
        // Dated inside the month, so that the movement type alone keeps this order out of the
        // results.
        pedido({.codigo = 4, .data = dia(7), .vendedor = 7, .cliente = 13, .tipoMovto = 2,
                .itens = 0});
        item(1, 1, 1, 5, 50);
        item(2, 1, 2, 10, 30);
        item(3, 1, 3, 2, 20);
        // Large on purpose of contrast: if this order were counted, the value total would be 1099
        // instead of 100 and product 1 would lead the quantity ranking.
        item(4, 1, 1, 100, 999);
    }
    // Leaves PVR_FAT to each test, because the rankings divide by the total they are handed and do
    // not work it out from the rows.
    CurvaABC_Args args() const
    {
        return {.PCOD_EMP = 1, .PDT_INI = QDate(2024, 3, 1), .PDT_FIM = QDate(2024, 3, 31),
                .PTIPO_MOVTO = u"(1)"_s};
    }
    // Reads a column as whole numbers, which suits codes and whole shares; shares with decimals
    // have to be compared as doubles.
    static QList<int> coluna(const db::RowSet &r, const QString &nome)
    {
        QList<int> out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, nome).toInt();
        return out;
    }
};

} // namespace

// Value is 50 + 30 + 20 = 100, quantity 5 + 10 + 2 = 17, and weight 10 units of 2 = 20.
TEST_F(CurvaABC, TotalOfEachBasisCountsOnlyTheListedMovementTypes)
{
    const db::RowSet t = SP_ERP_TOTAL_CURVA_ABC(
        db, {.PCOD_EMP = 1, .PDT_INI = QDate(2024, 3, 1), .PDT_FIM = QDate(2024, 3, 31),
             .PTIPO_MOVTO = u"(1)"_s});
    ASSERT_EQ(t.size(), 1);
    EXPECT_DOUBLE_EQ(t.value(0, u"VR"_s).toDouble(), 100);
    EXPECT_DOUBLE_EQ(t.value(0, u"QT"_s).toDouble(), 17);
    EXPECT_DOUBLE_EQ(t.value(0, u"KG"_s).toDouble(), 20);
}

TEST_F(CurvaABC, RankingsOrderByTheChosenFieldAndShareTheTotal)
{
    // Order and percentage basis are separate arguments; each case sets both to the same measure
    // and passes that measure's total.
    struct Caso {
        int ordem;
        int base;
        double total;
        QList<int> produtos;
        QList<int> percentuais;
    };
    // By weight, products 1 and 3 both stand at 0 and are expected in code order behind product 2.
    const QList<Caso> casos = {
        {1, 1, 100, {1, 2, 3}, {50, 30, 20}},
        {2, 2, 17, {2, 1, 3}, {0, 0, 0}}, // shares checked in sum below
        {3, 3, 20, {2, 1, 3}, {100, 0, 0}},
    };
    for (const Caso &c : casos) {
        CurvaABC_Args a = args();
        a.PORDEM = c.ordem;
        a.PTIPO = c.base;
        a.PVR_FAT = c.total;
        const db::RowSet r = SP_ERP_CURVA_ABC_PRODUTOS(db, a);
        EXPECT_EQ(coluna(r, u"COD_PROD"_s), c.produtos) << c.ordem;
        double soma = 0;
        for (qsizetype i = 0; i < r.size(); ++i)
            soma += r.value(i, u"PERC"_s).toDouble();
        // The quantity shares are 10/17, 5/17 and 2/17; at two decimals 58.82, 29.41 and 11.76 add
        // up to 99.99, which the margin admits.
        EXPECT_NEAR(soma, 100, 0.02) << c.ordem;
        // The quantity shares are not whole numbers, so the integer comparison is kept to value
        // and weight.
        if (c.base != 2) {
            EXPECT_EQ(coluna(r, u"PERC"_s), c.percentuais) << c.ordem;
        }
    }
}

// Sellers are ranked on the fixture as it stands; the data is then changed to force a tie between
// customers.
TEST_F(CurvaABC, SellersAndCustomersRankWithTiesByCode)
{
    CurvaABC_Args a = args();
    a.PVR_FAT = 100;
    const db::RowSet v = SP_ERP_CURVA_ABC_VENDEDORES(db, a);
    EXPECT_EQ(coluna(v, u"COD_VEND"_s), (QList<int>{5, 12}));
    EXPECT_EQ(v.value(0, u"NOME"_s).toString(), u"ANA"_s);
    EXPECT_EQ(coluna(v, u"PERC"_s), (QList<int>{70, 30}));
    // Raises order 3 from 20 to 30, level with order 2. Customers 11 and 12 then tie behind
    // customer 10's 50, and the lower code must come first. PVR_FAT stays at 100 although the
    // sales now add up to 110, so no customer share is compared.
    db.exec(u"UPDATE PV_PED_ITEM SET VR_TOTAL = 30 WHERE COD_EMP = 1 AND COD_PED = 3"_s);
    const db::RowSet c = SP_ERP_CURVA_ABC_CLIENTES(db, a);
    EXPECT_EQ(coluna(c, u"COD_CLI"_s), (QList<int>{10, 11, 12}));
    EXPECT_EQ(c.value(1, u"NOME_FANTASIA"_s).toString(), u"BETA"_s);
}

TEST_F(CurvaABC, SellerListAllEntryRestrictsNothingAndCodesRestrict)
{
    // An entry 000 lifts the restriction even when another code stands beside it, as in (000,5).
    // Seller 7 gives an empty ranking because the only order of that seller is of movement type 2.
    const QList<std::pair<QString, QList<int>>> casos = {
        {u"(000)"_s, {5, 12}}, {u"(000,5)"_s, {5, 12}}, {u"(5,12)"_s, {5, 12}},
        {u"(12)"_s, {12}}, {u"(7)"_s, {}}};
    for (const auto &[lista, vendedores] : casos) {
        CurvaABC_Args a = args();
        a.PCOD_VEND = lista;
        a.PVR_FAT = 100;
        EXPECT_EQ(coluna(SP_ERP_CURVA_ABC_VENDEDORES(db, a), u"COD_VEND"_s), vendedores)
            << lista.toStdString();
    }
}

// The seller list is refused by the product ranking too, so the check does not depend on the
// dimension ranked.
TEST_F(CurvaABC, MalformedListIsRefusedWithItsText)
{
    CurvaABC_Args a = args();
    a.PCOD_VEND = u"(5,x)"_s;
    try {
        SP_ERP_CURVA_ABC_PRODUTOS(db, a);
        // Reached only when no exception came; it records the failure and returns, so the handler
        // below does not hide it.
        FAIL() << "list accepted";
    } catch (const Error &e) {
        // The message quotes the list exactly as it was passed, brackets included.
        EXPECT_EQ(e.message(), u"Parâmetro de lista inválido: (5,x)"_s);
    }
}

TEST_F(CurvaABC, PercentageDecimalsRoundTheShareAndSetTheFormat)
{
    // The decimals asked for appear in both halves of the format, the positive and the negative.
    const QList<std::pair<int, QString>> formatos = {
        {2, u"#,0.00;-#,0.00"_s}, {3, u"#,0.000;-#,0.000"_s}, {6, u"#,0.000000;-#,0.000000"_s}};
    for (const auto &[casas, formato] : formatos)
        EXPECT_EQ(FormatoPercentualABC(casas), formato);
    CurvaABC_Args a = args();
    // A total of 300 against sales of 100 gives a share that does not end: 70/300 is 23.3333...,
    // while 30/300 is exactly 10.
    a.PVR_FAT = 300;
    a.PDECIMAL = 6;
    const db::RowSet v = SP_ERP_CURVA_ABC_VENDEDORES(db, a);
    EXPECT_DOUBLE_EQ(v.value(1, u"PERC"_s).toDouble(), 10.0);
    // The comparison tolerates only a few units in the last place of a double, so a share left
    // unrounded would not pass.
    EXPECT_DOUBLE_EQ(v.value(0, u"PERC"_s).toDouble(), 23.333333);
}

// Calls the check on plain filter values, with no database behind it.
TEST(ConfereCurvaABC, StopsAtTheFirstFailureOnItsControl)
{
    using C = CampoCurvaABC;
    using D = DimensaoABC;
    const QDate dia(2024, 3, 10);
    // The expected message is empty and the field is Nenhum when the filters are accepted.
    struct Caso {
        FiltrosCurvaABC f;
        QString mensagem;
        C campo;
    };
    // Filters failing in two places fix the order of the checks: the dates come before the
    // movement type, and the movement type before the seller. The first case sets just the dates
    // and passes, so the marks not named in a case count as set. The level cases show that a
    // section needs its department, a category its section as well, and a subcategory a category
    // on top; ranking departments needs none of them.
    const QList<Caso> casos = {
        {{.dtIni = dia, .dtFim = dia}, {}, C::Nenhum},
        {{.dtIni = dia, .dtFim = dia.addDays(-1), .tipoMovtoMarcado = false},
         u"A data inicial não pode ser maior que a final!"_s, C::DataFinal},
        {{.dtIni = dia, .dtFim = dia, .tipoMovtoMarcado = false, .vendedorMarcado = false},
         u"Selecione pelo menos um Tipo de Movimento!"_s, C::TipoMovimento},
        {{.dtIni = dia, .dtFim = dia, .vendedorMarcado = false},
         u"Selecione pelo menos um Vendedor!"_s, C::Vendedor},
        {{.dtIni = dia, .dtFim = dia, .fabricanteMarcado = false},
         u"Selecione pelo menos um Fabricante!"_s, C::Fabricante},
        {{.dtIni = dia, .dtFim = dia, .classeMarcada = false},
         u"Selecione pelo menos uma Classe!"_s, C::Classe},
        {{.dtIni = dia, .dtFim = dia, .classificacaoMarcada = false},
         u"Selecione pelo menos uma Classificação!"_s, C::Classificacao},
        {{.dtIni = dia, .dtFim = dia, .dimensao = D::Secao},
         u"Selecione um departamento!"_s, C::Departamento},
        {{.dtIni = dia, .dtFim = dia, .dimensao = D::Secao, .COD_DEPTO = 2}, {}, C::Nenhum},
        {{.dtIni = dia, .dtFim = dia, .dimensao = D::CategoriaLocal, .COD_DEPTO = 2},
         u"Selecione uma seção!"_s, C::Secao},
        {{.dtIni = dia, .dtFim = dia, .dimensao = D::SubCategoria},
         u"Selecione um departamento!"_s, C::Departamento},
        {{.dtIni = dia, .dtFim = dia, .dimensao = D::SubCategoria, .COD_DEPTO = 2, .COD_SECAO = 4},
         u"Selecione uma Categoria/Local!"_s, C::CategoriaLocal},
        {{.dtIni = dia, .dtFim = dia, .dimensao = D::Departamento}, {}, C::Nenhum},
    };
    // The index is printed on failure, as the cases carry no name.
    for (qsizetype i = 0; i < casos.size(); ++i) {
        const RecusaCurvaABC r = ConfereCurvaABC(casos[i].f);
        EXPECT_EQ(r.mensagem, casos[i].mensagem) << i;
        EXPECT_EQ(r.campo, casos[i].campo) << i;
    }
}

// The quantity caption depends on the dimension: products speak of invoiced quantity, customers
// and sellers of orders.
TEST(ConfereCurvaABC, CaptionsOfOrderAndPercentageBasis)
{
    using D = DimensaoABC;
    // The second argument picks the kind of value, 0 for the sale and 2 for the conditional
    // discount, as the next two lines show.
    EXPECT_EQ(TextoOrdemABC(1, 0, D::Produto), u"Valor (Venda)"_s);
    EXPECT_EQ(TextoOrdemABC(1, 2, D::Produto), u"Valor (Desc. Cond.)"_s);
    EXPECT_EQ(TextoOrdemABC(2, 0, D::Produto), u"Quantidade (Faturada)"_s);
    EXPECT_EQ(TextoOrdemABC(2, 0, D::Clientes), u"Quantidade (Pedidos)"_s);
    // The percentage captions have no space before the bracket, unlike the order captions above.
    EXPECT_EQ(TextoPercentualABC(2, D::Produto), u"Quantidade(Faturada)"_s);
    EXPECT_EQ(TextoPercentualABC(2, D::Vendedores), u"Quantidade(Pedidos)"_s);
    EXPECT_EQ(TextoPercentualABC(3, D::Vendedores), u"Peso Líquido"_s);
    EXPECT_EQ(TextoPercentualABC(1, D::Vendedores), u"R$"_s);
}

TEST_F(CurvaABC, PageListsTheRowsAsTheyCameWithTheirTotals)
{
    CurvaABC_Args a = args();
    // The total of 300 again gives shares with six decimals, so the page must apply
    // casasPercentual and not a fixed format.
    a.PVR_FAT = 300;
    a.PDECIMAL = 6;
    // The decimals are given twice, in PDECIMAL for the rounding by the routine and in
    // casasPercentual for the printing; both have to be 6 for the texts expected below.
    CabecalhoCurvaABC cab{.dimensao = DimensaoABC::Vendedores, .filial = u"000-TODAS"_s,
                          .vendedor = u"000-TODOS"_s, .ordenadoPor = u"Valor (Venda)"_s,
                          .percentualPor = u"R$"_s, .dtIni = QDate(2024, 3, 1),
                          .dtFim = QDate(2024, 3, 31), .casasPercentual = 6,
                          .emissao = QDateTime(QDate(2024, 3, 25), QTime(9, 30))};
    const report::Document doc = DesenhaCurvaABC(SP_ERP_CURVA_ABC_VENDEDORES(db, a), cab);
    ASSERT_EQ(doc.pages.size(), 1u);
    // The dump turns the page into text, where a drawn string shows up behind the word "text"; the
    // expected entries carry that prefix for this reason.
    const QString dump = report::dumpPages(doc);
    for (const QString &texto :
         {u"text Curva ABC (Vendedor)"_s, u"text Período(Dt Ped) :"_s, u"text 01/03/24 à 31/03/24"_s,
          u"text ANA"_s, u"text 70,00"_s, u"text 23,333333"_s, u"text 10,000000"_s,
          u"text Totais....................:"_s, u"text 2"_s, u"text 100,00"_s})
        EXPECT_TRUE(dump.contains(texto)) << texto.toStdString() << "\n" << dump.toStdString();
    // Seller 5 with 70 must be printed above seller 12 with 30, the order in which the ranking
    // returned them.
    EXPECT_LT(dump.indexOf(u"text ANA"_s), dump.indexOf(u"text CARLA"_s));
}

// Adds the descriptions and links these three rankings group by, then combines two filters in a
// last call.
TEST_F(CurvaABC, ManufacturerClassAndClassificationRankingsGroupTheirProductsAndCustomers)
{
    db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES (1, 3, 'NORTE'),"
            " (1, 4, 'SUL')"_s);
    db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 1, 'GRAOS'),"
            " (1, 2, 'DOCES')"_s);
    db.exec(u"INSERT INTO VD_CLASSCLI (COD_EMP, COD_CLASS, DESCRICAO) VALUES (1, 'A', 'OURO'),"
            " (1, 'B', 'PRATA')"_s);
    // Product 3 goes alone to manufacturer 4 and class 2, and the next update gives products 1 and
    // 2 to manufacturer 3. That splits the value into 80 and 20.
    db.exec(u"UPDATE CE_PRODUTOS SET FABRICANTE = 4, CLASSE = 2 WHERE COD_PROD = 3"_s);
    db.exec(u"UPDATE CE_PRODUTOS SET FABRICANTE = 3 WHERE COD_PROD <> 3"_s);
    // Customer 11 alone is in A, with 30; customers 10 and 12 share B, with 50 + 20 = 70. B
    // therefore ranks first although A comes first by code.
    db.exec(u"UPDATE TCLIENTES SET COD_CLASS = CASE WHEN COD_CLI = 11 THEN 'A' ELSE 'B' END"_s);
    CurvaABC_Args a = args();
    a.PVR_FAT = 100;
    const db::RowSet f = PRC_ERP_CURVA_ABC_FABRICANTE(db, a);
    EXPECT_EQ(coluna(f, u"COD_FABRIC"_s), (QList<int>{3, 4}));
    EXPECT_EQ(f.value(0, u"DESCRICAO"_s).toString(), u"NORTE"_s);
    EXPECT_EQ(coluna(f, u"PERC"_s), (QList<int>{80, 20}));
    const db::RowSet c = PRC_ERP_CURVA_ABC_CLASSE(db, a);
    EXPECT_EQ(coluna(c, u"COD_CLASSES"_s), (QList<int>{1, 2}));
    EXPECT_EQ(c.value(1, u"DESCRICAO"_s).toString(), u"DOCES"_s);
    const db::RowSet k = PRC_ERP_CURVA_ABC_CLASSIFICACAOCLIENTES(db, a);
    ASSERT_EQ(k.size(), 2);
    // Trimmed so that padding in the code column does not affect the comparison.
    EXPECT_EQ(k.value(0, u"COD_CLASS"_s).toString().trimmed(), u"B"_s);
    EXPECT_EQ(k.value(1, u"DESCRICAO"_s).toString(), u"OURO"_s);
    EXPECT_EQ(coluna(k, u"PERC"_s), (QList<int>{70, 30}));
    // Classification codes are texts and go quoted in the list, while manufacturer codes are plain
    // integers.
    a.PCLASSIFICACAO = u"('A')"_s;
    a.PFABRICANTE = u"(3)"_s;
    // Classification A leaves order 2, whose product 2 belongs to manufacturer 3, so one class
    // remains with 30. Its share is still 30 and not 100 because PVR_FAT keeps the unfiltered
    // total.
    EXPECT_EQ(coluna(PRC_ERP_CURVA_ABC_CLASSE(db, a), u"PERC"_s), (QList<int>{30}));
}

namespace {

// Departments 1 (MERCEARIA) and 2 (LIMPEZA) of branch 1, sections 10 and 11 of department 1:
// product 1 in section 10, product 2 in section 11, product 3 in department 2; branch 2 keeps
// product 1 in department 2.
struct CurvaABCNiveis : CurvaABC {
    // Runs after the base constructor, so the products and orders already exist. Ids and codes
    // differ on purpose of the checks: department id 1 has code 101, and section id 11 has code 8.
    CurvaABCNiveis()
    {
        db.exec(u"INSERT INTO CC_DEPTOS (COD_EMP, ID_DEPTO, COD_DIV, DESCRICAO, COD_DEPTO) VALUES"
                " (1, 1, 1, 'MERCEARIA', 101), (1, 2, 1, 'LIMPEZA', 102)"_s);
        db.exec(u"INSERT INTO CC_SECAO (COD_EMP, ID_SECAO, ID_DEPTO, COD_DIV, DESCRICAO, COD_SECAO)"
                " VALUES (1, 10, 1, 1, 'GRAOS', 7), (1, 11, 1, 1, 'CEREAIS', 8)"_s);
        // A section of 0 in this table means none and is stored as null, as for product 3 and for
        // product 1 in branch 2.
        for (const auto &[filial, produto, depto, secao] :
             {std::tuple{1, 1, 1, 10}, std::tuple{1, 2, 1, 11}, std::tuple{1, 3, 2, 0},
              std::tuple{2, 1, 2, 0}})
            db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, ID_DEPTO,"
                    " ID_SECAO) VALUES (1, ?, ?, ?, ?)"_s,
                    {filial, produto, depto, secao == 0 ? QVariant() : QVariant(secao)});
    }
};

} // namespace

TEST_F(CurvaABCNiveis, DepartmentsAndSectionsAreTheProductsOfTheOrdersBranch)
{
    CurvaABC_Args a = args();
    a.PVR_FAT = 100;
    // Department 101 gathers products 1 and 2, 50 + 30 = 80, and department 102 has product 3 with
    // 20.
    const db::RowSet d = PRC_ERP_CURVA_ABC_DEPARTAMENTO(db, a);
    EXPECT_EQ(coluna(d, u"COD_DEPTO"_s), (QList<int>{101, 102}));
    EXPECT_EQ(d.value(0, u"DESCRICAO"_s).toString(), u"MERCEARIA"_s);
    EXPECT_EQ(coluna(d, u"PERC"_s), (QList<int>{80, 20}));
    // The filter takes the department's id, while the rankings return its code. It stays set in
    // the same arguments for the section and product calls that follow.
    a.PCOD_DEPTO = 1;
    const db::RowSet s = PRC_ERP_CURVA_ABC_SECAO(db, a);
    EXPECT_EQ(coluna(s, u"COD_SECAO"_s), (QList<int>{7, 8}));
    // The shares are of the overall 100 and not of the department's 80, so they add up to 80.
    EXPECT_EQ(coluna(s, u"PERC"_s), (QList<int>{50, 30}));
    // Id 11 is the section of product 2, the one product left once department and section both
    // apply.
    a.PCOD_SECAO = 11;
    EXPECT_EQ(coluna(SP_ERP_CURVA_ABC_PRODUTOS(db, a), u"COD_PROD"_s), QList<int>{2});
    SP_ERP_TOTAL_CURVA_ABC_Args t{.PCOD_EMP = 1, .PDT_INI = a.PDT_INI, .PDT_FIM = a.PDT_FIM,
                                  .PTIPO_MOVTO = u"(1)"_s, .PCOD_DEPTO = 1};
    // The total takes the same department filter, so it matches the 80 of the department ranking.
    EXPECT_DOUBLE_EQ(SP_ERP_TOTAL_CURVA_ABC(db, t).value(0, u"VR"_s).toDouble(), 80);
    // The same product sold by branch 2 counts in that branch's department.
    db.exec(u"UPDATE PV_PEDIDO SET COD_DIV = 2 WHERE COD_EMP = 1 AND COD_PED = 1"_s);
    // Order 1 takes its 50 out of department 1, because branch 2 keeps product 1 in department 2;
    // the 30 of product 2 remains.
    EXPECT_DOUBLE_EQ(SP_ERP_TOTAL_CURVA_ABC(db, t).value(0, u"VR"_s).toDouble(), 30);
}

// Goes through RankingCurvaABC, which picks the routine for a dimension, and checks the key column
// by name.
TEST_F(CurvaABCNiveis, EachDimensionHasItsRankingAndItsKeyColumn)
{
    using D = DimensaoABC;
    const QList<std::pair<D, QString>> casos = {
        {D::Produto, u"COD_PROD_EXIBE"_s},   {D::Vendedores, u"COD_VEND"_s},
        {D::Clientes, u"COD_CLI"_s},         {D::Fabricante, u"COD_FABRIC"_s},
        {D::Classe, u"COD_CLASSES"_s},       {D::Departamento, u"COD_DEPTO"_s},
        {D::Secao, u"COD_SECAO"_s},          {D::CategoriaLocal, u"COD_LOCAL"_s},
        {D::SubCategoria, u"COD_SUBCATEGORIA"_s}, {D::Classificacao, u"COD_CLASS"_s}};
    CurvaABC_Args a = args();
    a.PVR_FAT = 100;
    for (const auto &[dimensao, chave] : casos) {
        const db::RowSet r = RankingCurvaABC(db, dimensao, a);
        EXPECT_TRUE(r.columns.contains(chave)) << chave.toStdString();
        double soma = 0;
        for (qsizetype i = 0; i < r.size(); ++i)
            soma += r.value(i, u"PERC"_s).toDouble();
        // Sales without a level must still be ranked for this to hold: product 3 has no section,
        // and without its 20 the section shares would stop at 80.
        EXPECT_NEAR(soma, 100, 0.02) << chave.toStdString();
    }
}

// Follows a combo's text, codes with descriptions joined by commas, into the list parameter and
// into the header line.
TEST(ConfereCurvaABC, ListsAsTheRoutinesTakeThemAndAsTheHeaderPrintsThem)
{
    struct Caso {
        QString combo;
        bool textos;
        QString parametro;
        QString cabecalho;
    };
    // Integer codes lose their leading zeros, 005 becoming 5 and 000 becoming 0, while text codes
    // keep them and are quoted. A quote inside a code is doubled in the parameter only; the header
    // prints it as it is.
    const QList<Caso> casos = {
        {u"000-TODOS"_s, false, u"(0)"_s, u"000-TODOS"_s},
        {u"000-TODOS,005-ANA,012-CARLA"_s, false, u"(0,5,12)"_s, u"000-TODOS,5,12"_s},
        {u"005-ANA,012-CARLA"_s, false, u"(5,12)"_s, u"5,12"_s},
        {u"000-TODAS,A-OURO"_s, true, u"('000','A')"_s, u"000-TODOS,A"_s},
        {u"B'X-PRATA"_s, true, u"('B''X')"_s, u"B'X"_s},
    };
    for (const Caso &c : casos) {
        // The kind of code decides which builder reads the combo, and the same flag must go to
        // ListaParametroABC so that texts come out quoted.
        const app::InListFilter l = c.textos ? app::MontaFiltroClassificacoes(c.combo)
                                             : app::MontaFiltroVendedores(c.combo);
        EXPECT_EQ(ListaParametroABC(l, c.textos), c.parametro) << c.combo.toStdString();
        EXPECT_EQ(TextoFiltroABC(l, u"000-TODOS"_s), c.cabecalho) << c.combo.toStdString();
        // What the routine reads back is the combo's codes.
        EXPECT_NO_THROW(db::parseListParameter(
            c.parametro, c.textos ? db::ListKind::Texts : db::ListKind::Integers));
    }
}
