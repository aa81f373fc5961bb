// Sales per class, city and manufacturer over a small company: which items count, the cost
// modes, the zero guards, the lists and the restricted user.
#include "framework/db/database.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "reports/group_sales.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// March: order 1 (seller 5, customer 10 of CAMPINAS) sells 10 of product 1 (ALIMENTOS,
// maker 1) at 5,00 less 0,50 with cost 2,00 and 2 of product 2 (BEBIDAS, maker 2) at 10,00
// without cost; order 2 (seller 12, customer 11 of SANTOS) 3 of product 2, a bonus of product
// 3 (DIVERSOS) at zero and a return of one of product 3.
struct VendasGrupos : ::testing::Test, reports::testing::VendasFixture {
    // The VendasFixture base is built before this body runs, so customers 10 and 11 already exist
    // when the UPDATEs give them a city.
    VendasGrupos()
    {
        // Codes and names sort differently here: BEBIDAS is 1 and ALIMENTOS 2, yet the tests
        // expect ALIMENTOS first, which shows an order by name.
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 1, 'BEBIDAS'), (1, 2, 'ALIMENTOS'), (1, 3, 'DIVERSOS')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 1, 'FAB UM'), (1, 2, 'FAB DOIS')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 100, 'CAMPINAS', 'SP'), (1, 200, 'SANTOS', 'SP')"_s);
        db.exec(u"UPDATE TCLIENTES SET CIDADE = 100 WHERE COD_EMP = 1 AND COD_CLI = 10"_s);
        db.exec(u"UPDATE TCLIENTES SET CIDADE = 200 WHERE COD_EMP = 1 AND COD_CLI = 11"_s);
        // Product 1 has a purchase price of 3,00 against an item cost of 2,00, so a class cost of
        // 20 or 30 would reveal which of the two was read.
        for (const auto &[codigo, nome, classe, fabricante, compra] :
             {std::tuple{1, "ARROZ", 2, 1, 3.0}, std::tuple{2, "SUCO", 1, 2, 4.0},
              std::tuple{3, "BRINDE", 3, 2, 0.0}})
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, CLASSE, FABRICANTE,"
                    " VR_COMPRA) VALUES (1, ?, ?, ?, ?, ?)"_s,
                    {codigo, QString::fromLatin1(nome), classe, fabricante, compra});
        // With itens at 0 the fixture adds no items of its own, leaving item() below to set every
        // quantity and price.
        pedido({.codigo = 1, .data = dia(5), .vendedor = 5, .cliente = 10, .itens = 0});
        pedido({.codigo = 2, .data = dia(6), .vendedor = 12, .cliente = 11, .itens = 0});
        item(1, 1, 1, 10, 5, 0.5, 2);
        item(1, 2, 2, 2, 10, 0, 0);
        item(2, 1, 2, 3, 10, 0, 0);
        item(2, 2, 3, 0, 7, 0, 0);
        item(2, 3, 3, -1, 7, 0, 0);
    }
    // The discount is per unit, so the total is quantity times the reduced price: 10 × (5 − 0,5) =
    // 45 for the first item. A return passes a negative quantity and gets a negative total.
    void item(int pedido, int item, int produto, double qtd, double unit, double desconto,
              double custo)
    {
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                " DESCONTO, VR_CUSTO, VR_TOTAL) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {pedido, item, QString::number(produto), qtd, unit, desconto, custo,
                 qtd * (unit - desconto)});
    }
    // Branch, cost mode and the bonus and return boxes keep their defaults. With these, the class
    // DIVERSOS does not appear, as it has only a bonus and a return.
    ParametrosVendasClasse classe() const
    {
        ParametrosVendasClasse p;
        p.COD_EMP = 1;
        p.vendedores = app::MontaFiltroVendedores(u"000-TODOS"_s);
        p.dtIni = QDate(2024, 3, 1);
        p.dtFim = QDate(2024, 3, 31);
        return p;
    }
    VendasGrupo_Args args() const
    {
        return {.PCOD_EMP = 1, .PDT_INI = QDate(2024, 3, 1), .PDT_FIM = QDate(2024, 3, 31)};
    }
    static QStringList nomes(const db::RowSet &r)
    {
        QStringList out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"DESCRICAO"_s).toString();
        return out;
    }
    // A null also reads as 0, so an expected 0 does not tell a stored zero from a missing value.
    static double valor(const db::RowSet &r, qsizetype linha, const QString &coluna)
    {
        return r.value(linha, coluna).toDouble();
    }
};

} // namespace

TEST_F(VendasGrupos, ClassFiguresWithThePurchasePriceWhenTheItemsHaveNoCost)
{
    const db::RowSet r = ConsultaVendasClasse(db, classe());
    // This must stop the test on failure, because the rows are read by position below.
    ASSERT_EQ(nomes(r), (QStringList{u"ALIMENTOS"_s, u"BEBIDAS"_s}));
    struct Caso {
        QString coluna;
        double alimentos, bebidas;
    };
    // For ALIMENTOS, gross is 10 × 5 = 50, net 45 and cost 10 × 2 = 20. LiqBruto is gross less
    // cost, 30, while Perc starts from net: (45 − 20) / 20 = 125%. BEBIDAS sums 2 + 3 = 5 units
    // over both orders and gives (50 − 20) / 20 = 150%.
    for (const Caso &c : QList<Caso>{{u"Peso"_s, 10, 5},
                                     {u"VendasBru"_s, 50, 50},
                                     {u"VendasLiq"_s, 45, 50},
                                     {u"UnitMedVda"_s, 5, 10},
                                     {u"Custo"_s, 20, 20}, // 4,00 × 5 for the juice
                                     {u"UnitMedCus"_s, 2, 4},
                                     {u"LiqBruto"_s, 30, 30},
                                     {u"Perc"_s, 125, 150}}) {
        EXPECT_DOUBLE_EQ(valor(r, 0, c.coluna), c.alimentos) << c.coluna.toStdString();
        EXPECT_DOUBLE_EQ(valor(r, 1, c.coluna), c.bebidas) << c.coluna.toStdString();
    }
    // A product line keeps its own recorded cost: none, and no ratio over it.
    const db::RowSet p = ConsultaVendasClasseProdutos(db, classe(), 1);
    // The last argument limits the lines to class 1, BEBIDAS, so only the juice is listed.
    ASSERT_EQ(nomes(p), QStringList{u"SUCO"_s});
    EXPECT_DOUBLE_EQ(valor(p, 0, u"Custo"_s), 0);
    EXPECT_DOUBLE_EQ(valor(p, 0, u"Perc"_s), 0);
    // With no cost to take off, the whole gross of 5 × 10 remains, unlike the 30 shown for its
    // class.
    EXPECT_DOUBLE_EQ(valor(p, 0, u"LiqBruto"_s), 50);
}

TEST_F(VendasGrupos, BonusAndReturnBoxesChooseTheItemsAndAZeroGroupPrintsZero)
{
    struct Caso {
        bool bonificacao, devolucao;
        bool diversos;
        double peso;
    };
    // With both boxes on, the bonus of 0 and the return of −1 add up to −1. The bonus alone still
    // lists the group although its quantity is zero.
    for (const Caso &c : QList<Caso>{{false, false, false, 0},
                                     {true, false, true, 0},  // the zero bonus only
                                     {false, true, true, -1}, // the return only
                                     {true, true, true, -1}}) {
        ParametrosVendasClasse p = classe();
        p.bonificacao = c.bonificacao;
        p.devolucao = c.devolucao;
        const db::RowSet r = ConsultaVendasClasse(db, p);
        const qsizetype i = nomes(r).indexOf(u"DIVERSOS"_s);
        EXPECT_EQ(i >= 0, c.diversos) << c.bonificacao << c.devolucao;
        // A group that was left out has no row to read.
        if (i < 0)
            continue;
        EXPECT_DOUBLE_EQ(valor(r, i, u"Peso"_s), c.peso);
        // Both averages divide by the quantity, and Perc by a cost that is also zero here, so each
        // must come out as 0 rather than as an invalid number.
        if (c.peso == 0) {
            EXPECT_DOUBLE_EQ(valor(r, i, u"UnitMedVda"_s), 0);
            EXPECT_DOUBLE_EQ(valor(r, i, u"UnitMedCus"_s), 0);
            EXPECT_DOUBLE_EQ(valor(r, i, u"Perc"_s), 0);
        }
    }
}

TEST_F(VendasGrupos, CostModesReadTheItemTheMonthsClosingOrTheAverageOfTheMonths)
{
    struct Modo {
        bool custoMedio;
        QDate ini, fim;
        ModoCusto modo;
    };
    // The average cost box decides first: without it the mode is Cadastro. With it, a period
    // inside one month reads that month's closing and a longer one the function. March 2024 to
    // March 2025 shows that the year counts too, not just the month number.
    for (const Modo &m : QList<Modo>{
             {true, QDate(2024, 3, 10), QDate(2024, 3, 25), ModoCusto::Fechamento},
             {true, QDate(2024, 3, 10), QDate(2024, 4, 5), ModoCusto::Funcao},
             {true, QDate(2024, 3, 10), QDate(2025, 3, 10), ModoCusto::Funcao},
             {false, QDate(2024, 3, 10), QDate(2024, 3, 25), ModoCusto::Cadastro}})
        EXPECT_EQ(ModoCustoVendas(m.custoMedio, m.ini, m.fim), m.modo) << m.fim.toString().toStdString();
    // Branch 2 has a cost of 99 for the same product and month, which would push the figures far
    // off if branches were mixed.
    db.exec(u"INSERT INTO CE_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, CUSTO_MEDIO)"
            " VALUES (1, 1, 1, '03/2024', 2.5), (1, 1, 1, '04/2024', 3.5),"
            " (1, 2, 1, '03/2024', 99)"_s);
    // The mean of the March and April closings is (2,5 + 3,5) / 2 = 3. A single month returns its
    // own 2,5, and product 2, with no closing, returns 0.
    EXPECT_DOUBLE_EQ(FN_ERP_CUSTOMEDIOPROD(db, {1, 1, 1, QDate(2024, 3, 1), QDate(2024, 4, 1)}),
                     3.0);
    EXPECT_DOUBLE_EQ(FN_ERP_CUSTOMEDIOPROD(db, {1, 1, 1, QDate(2024, 3, 1), QDate(2024, 3, 1)}),
                     2.5);
    EXPECT_DOUBLE_EQ(FN_ERP_CUSTOMEDIOPROD(db, {1, 1, 2, QDate(2024, 3, 1), QDate(2024, 4, 1)}),
                     0);
    ParametrosVendasClasse p = classe();
    // In branch 1 the March closing gives 10 × 2,5 = 25 for ALIMENTOS, instead of the 20 that
    // comes from the item's own cost.
    p.COD_DIV = 1;
    p.custo = ModoCusto::Fechamento;
    EXPECT_DOUBLE_EQ(valor(ConsultaVendasClasse(db, p), 0, u"Custo"_s), 25);
    p.custo = ModoCusto::Funcao;
    // Ending in April brings in the second closing, so the cost is 10 × 3 = 30. The fixture sells
    // nothing in April, which leaves the quantity at 10.
    p.dtFim = QDate(2024, 4, 5);
    EXPECT_DOUBLE_EQ(valor(ConsultaVendasClasse(db, p), 0, u"Custo"_s), 30);
    VendasGrupo_Args a = args();
    a.PCOD_FIL = 1;
    // Value 2 makes the procedure use the closing, hence 25 again. FAB UM is at row 1 because FAB
    // DOIS sorts before it.
    a.PTIPO_CUSTO = 2;
    EXPECT_DOUBLE_EQ(valor(SP_ERP_CONSVDAFABRICANTE(db, a), 1, u"Custo"_s), 25); // FAB UM
}

TEST_F(VendasGrupos, CitiesAndMakersWithTheirListsAndGroupNames)
{
    VendasGrupo_Args a = args();
    const db::RowSet c = SP_ERP_CONSVDACIDADE(db, a);
    ASSERT_EQ(nomes(c), (QStringList{u"CAMPINAS"_s, u"SANTOS"_s}));
    // Customer 10's whole order counts for CAMPINAS: 10 × 5 + 2 × 10 = 70.
    EXPECT_DOUBLE_EQ(valor(c, 0, u"VendasBru"_s), 70);
    EXPECT_EQ(c.value(1, u"COD_CID"_s).toInt(), 200);
    a.PCOD_CID = u"(200)"_s;
    EXPECT_EQ(nomes(SP_ERP_CONSVDACIDADE(db, a)), QStringList{u"SANTOS"_s});
    const db::RowSet d = SP_ERP_CONSVDACIDADE_DET(db, a);
    ASSERT_EQ(nomes(d), QStringList{u"SUCO"_s});
    // Each detail row carries the name of its group, which lets the city and maker layouts be
    // drawn from detail rows alone.
    EXPECT_EQ(d.value(0, u"CID_DESC"_s).toString(), u"SANTOS"_s);
    // The list "(000)" lifts the city filter. The quantity of 5 below depends on it, since SANTOS
    // alone would give 3.
    a.PCOD_CID = u"(000)"_s;
    a.PCOD_FAB = 2;
    const db::RowSet f = SP_ERP_CONSVDAFABRICANTE_DET(db, a);
    ASSERT_EQ(nomes(f), QStringList{u"SUCO"_s});
    EXPECT_EQ(f.value(0, u"DESC_FABRIC"_s).toString(), u"FAB DOIS"_s);
    EXPECT_DOUBLE_EQ(valor(f, 0, u"Peso"_s), 5);
    // A list entry that is not a number must raise an exception, whatever its type, rather than be
    // skipped.
    a.PCOD_VEND = u"(5,x)"_s;
    EXPECT_ANY_THROW(SP_ERP_CONSVDAFABRICANTE(db, a));
}

TEST_F(VendasGrupos, ARestrictedUserSeesOnlyHisSupervisorsSellers)
{
    db.exec(u"UPDATE VD_VENDEDOR SET COD_SUP_VDA = 1 WHERE COD_EMP = 1 AND COD_VEND = 12"_s);
    // User 1 may see supervisor 1, to whom only seller 12 was just assigned. The seller filter
    // still says all, so the narrowing comes from this permission.
    db.exec(u"INSERT INTO TUSUARIOS_VISSUPER (COD_EMP, COD_USER, COD_SUPVDA) VALUES (1, 1, 1)"_s);
    ParametrosVendasClasse p = classe();
    p.HABVISSUPER = u"S"_s;
    p.COD_USER = 1;
    EXPECT_EQ(nomes(ConsultaVendasClasseProdutos(db, p)), QStringList{u"SUCO"_s});
    // Only the 3 units of order 2 remain of the 5 sold. BEBIDAS is row 0 because ALIMENTOS was
    // sold by seller 5 and drops out.
    EXPECT_DOUBLE_EQ(valor(ConsultaVendasClasse(db, p), 0, u"Peso"_s), 3);
}

// The check works on plain values, so it needs neither the fixture nor a database.
TEST(ConfereVendasGrupo, EachWindowChecksInItsOrder)
{
    using G = GrupoVendas;
    using C = CampoVendasGrupo;
    const QDate d(2024, 3, 10);
    struct Caso {
        G grupo;
        QDate fim;
        bool vendedor, cidade;
        QString mensagem;
        C campo;
    };
    // The first case breaks two rules at once, and the message shows which is tested first: the
    // seller for classes, the dates for cities. Equal dates pass, and a missing city matters only
    // in the city window.
    for (const Caso &c : QList<Caso>{
             {G::Classe, d.addDays(-1), false, false, u"Informe ao menos um vendedor!"_s,
              C::Vendedor},
             {G::Classe, d.addDays(-1), true, false, u"A data inicial é maior que a data final"_s,
              C::DataInicial},
             {G::Classe, d, true, false, {}, C::Nenhum},
             {G::Cidade, d.addDays(-1), false, false,
              u"A data inicial é maior que a data final"_s, C::DataInicial},
             {G::Cidade, d, false, false, u"Por favor, informe ao menos um vendedor."_s,
              C::Vendedor},
             {G::Cidade, d, true, false, u"Por favor, informe ao menos uma cidade."_s, C::Cidade},
             {G::Fabricante, d, true, false, {}, C::Nenhum}}) {
        const RecusaVendasGrupo r = ConfereVendasGrupo(c.grupo, d, c.fim, c.vendedor, c.cidade);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.campo, c.campo);
    }
}

// The six layouts over the fixture's March, as pages: the expected dumps in data/.
TEST_F(VendasGrupos, EachLayoutLaysOutAsItsExpectedPages)
{
    // The issue time is fixed, so the dumps do not change with the clock.
    const CabecalhoVendasGrupo cab{u"001-MATRIZ"_s, u"(000)"_s, u"000-TODOS"_s,
                                   QDate(2024, 3, 1), QDate(2024, 3, 31),
                                   QDateTime(QDate(2024, 3, 25), QTime(9, 30))};
    const VendasGrupo_Args a = args();
    struct Caso {
        GrupoVendas grupo;
        bool analitico;
        db::RowSet grupos, produtos;
        const char *arquivo;
    };
    // Summary layouts take group rows only. The detailed class layout needs groups and products,
    // while the city and maker ones leave the groups empty and rely on the names in their product
    // rows.
    const QList<Caso> casos = {
        {GrupoVendas::Classe, false, ConsultaVendasClasse(db, classe()), {},
         "vendas_classe_sintetico.txt"},
        {GrupoVendas::Classe, true, ConsultaVendasClasse(db, classe()),
         ConsultaVendasClasseProdutos(db, classe()), "vendas_classe_analitico.txt"},
        {GrupoVendas::Cidade, false, SP_ERP_CONSVDACIDADE(db, a), {},
         "vendas_cidade_sintetico.txt"},
        {GrupoVendas::Cidade, true, {}, SP_ERP_CONSVDACIDADE_DET(db, a),
         "vendas_cidade_analitico.txt"},
        {GrupoVendas::Fabricante, false, SP_ERP_CONSVDAFABRICANTE(db, a), {},
         "vendas_fabricante_sintetico.txt"},
        {GrupoVendas::Fabricante, true, {}, SP_ERP_CONSVDAFABRICANTE_DET(db, a),
         "vendas_fabricante_analitico.txt"},
    };
    for (const Caso &c : casos)
        tarvo::testing::expectMatchesGolden(
            report::dumpPages(DesenhaVendasGrupo(c.grupo, c.analitico, c.grupos, c.produtos, cab)),
            QStringLiteral(TARVO_TEST_DATA "/") + QLatin1String(c.arquivo));
}
