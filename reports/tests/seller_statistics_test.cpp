/*
 * Checks the seller statistics from query to printed page. The fixture adds classes, activities
 * and products to the shared company; two tests run ConsultaEstatisticaVendas on seeded orders,
 * while the other two build DadosEstatisticaVendas by hand to reach a page break and negative
 * figures. DesenhaEstatisticaVendas turns the data into a document and dumpPages turns that into
 * text, whose lines give page, x, y and the printed words. Many assertions compare those
 * positions, so moving a line in the layout breaks them.
 */
#include "framework/report/page_dump.h"
#include "reports/seller_statistics.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace tarvo::reports::testing;
using namespace Qt::StringLiterals;

namespace {

// Classes 1 BEBIDAS, 2 LIMPEZA, 3 MERCEARIA with products 101–103; customers 10 and 11 of
// activity 1 MERCADO, 12 and 13 of activity 2 PADARIA.
struct EstatisticaVendas : ::testing::Test, VendasFixture {
    EstatisticaVendas()
    {
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 1, 'BEBIDAS'), (1, 2, 'LIMPEZA'), (1, 3, 'MERCEARIA')"_s);
        db.exec(u"INSERT INTO TATIVIDADES (COD_EMP, COD_ATIV, DESCRICAO) VALUES"
                " (1, 1, 'MERCADO'), (1, 2, 'PADARIA')"_s);
        // The base constructor has already inserted customers 10 to 13. Giving the four of them to
        // seller 5 as active is what makes his clientesAtivos 4 later, though he sells to just two
        // of them.
        db.exec(u"UPDATE TCLIENTES SET ATIVIDADE = CASE WHEN COD_CLI < 12 THEN 1 ELSE 2 END,"
                " VENDEDOR = 5, ATIVO = 'S'"_s);
        produto(101, u"REFRIGERANTE"_s, 1);
        produto(102, u"SABAO"_s, 2);
        produto(103, u"ARROZ"_s, 3);
    }
    ParametrosEstatisticaVendas parametros(OrdenacaoEstatistica ordem) const
    {
        ParametrosEstatisticaVendas p;
        p.COD_EMP = 1;
        p.dtIni = QDate(2024, 3, 1);
        p.dtFim = QDate(2024, 3, 31);
        p.ordem = ordem;
        return p;
    }
    const CabecalhoEstatistica cab{u"DISTRIBUIDORA"_s, QDate(2024, 3, 1), QDate(2024, 3, 31)};
};

} // namespace

TEST_F(EstatisticaVendas, NoSalesInThePeriodGiveNothingToPrint)
{
    pedido({.codigo = 1, .data = dia(5), .valor = 10, .empresa = 2, .itens = 0});
    pedido({.codigo = 2, .data = dia(5), .valor = 10, .itens = 0, .autorizacao = u"SEMGERVDA"_s});
    // A period without sales comes back as a false result, not as empty data, so a caller must
    // test it before reading the figures.
    EXPECT_FALSE(ConsultaEstatisticaVendas(db, parametros(OrdenacaoEstatistica::PorProduto)));
}

TEST_F(EstatisticaVendas, ASellerInThreeClassesPrintsOneBlockWithHisOwnPositivation)
{
    // itens = 0 keeps pedido() from adding its default line, so the items below are the whole
    // order: 30 + 20 + 50 = 100, its value.
    pedido({.codigo = 1, .data = dia(5), .valor = 100, .vendedor = 5, .cliente = 10, .itens = 0});
    item(1, 1, 101, 2, 30);
    item(1, 2, 102, 1, 20);
    item(1, 3, 103, 5, 50);
    pedido({.codigo = 2, .data = dia(6), .valor = 60, .vendedor = 5, .cliente = 11, .itens = 0});
    item(2, 1, 101, 1, 60);
    pedido({.codigo = 3, .data = dia(6), .valor = 40, .vendedor = 12, .cliente = 12, .itens = 0});
    item(3, 1, 103, 4, 40);
    // Another company's order of the same code never joins in.
    pedido({.codigo = 3, .data = dia(6), .valor = 999, .vendedor = 5, .cliente = 10, .empresa = 2,
            .itens = 0});
    const auto dados = ConsultaEstatisticaVendas(db, parametros(OrdenacaoEstatistica::PorProduto));
    ASSERT_TRUE(dados);
    EXPECT_DOUBLE_EQ(dados->totalEmpresa, 200.0);
    // Two customers bought from him. His three classes and four item lines must not multiply the
    // count.
    EXPECT_EQ(dados->vendedores.value(5).positivacao, 2);
    EXPECT_EQ(dados->vendedores.value(12).positivacao, 1);
    EXPECT_EQ(dados->vendedores.value(5).clientesAtivos, 4);
    const QString dump = report::dumpPages(
        DesenhaEstatisticaVendas(OrdenacaoEstatistica::PorProduto, *dados, cab));
    EXPECT_EQ(dump.count(u"text ANA Total de clientes : 4"_s), 1) << dump.toStdString();
    // Seller, class, detail, class, detail, class, detail, then his total block.
    for (const QString &linha : {u"1 10.0 30.0 text ANA"_s, u"1 35.0 35.0 text BEBIDAS"_s,
                                 u"1 45.0 40.0 text REFRIGERANTE"_s, u"1 35.0 45.0 text LIMPEZA"_s,
                                 u"1 45.0 50.0 text SABAO"_s, u"1 35.0 55.0 text MERCEARIA"_s,
                                 u"1 45.0 60.0 text ARROZ"_s})
        EXPECT_TRUE(dump.contains(linha)) << linha.toStdString();
    // Records are printed product rows, not orders: REFRIGERANTE was sold in two orders but takes
    // one row of 30 + 60 = 90. The total stands 10 below the last detail, two line steps.
    EXPECT_TRUE(dump.contains(u"20.0 70.0 text Total 3 Registros "_s));
    // 160 of his own 160 and of the company's 200.
    EXPECT_TRUE(dump.contains(u"text Vendedor : 100,00"_s));
    EXPECT_TRUE(dump.contains(u"text Total : 80,00"_s));
    EXPECT_TRUE(dump.contains(u"text Total 4 Registros "_s)); // the grand total
}

TEST_F(EstatisticaVendas, TheFortyNinthLineOpensAPageWithTwoContinuationLines)
{
    DadosEstatisticaVendas dados;
    dados.totalEmpresa = 100;
    dados.linhas.columns = {u"COD_VEND"_s, u"NOME"_s, u"CLASSE"_s, u"DESCR"_s, u"QTC"_s,
                            u"QTD"_s, u"VR"_s};
    // One seller line, one class line and 47 details make 49 lines. Lines stand 5 apart from 30
    // down, so the 48th, ATIV 46, is at 30 + 47 * 5 = 265 and closes page 1. Keeping one seller
    // and one class stops other headings from taking up lines.
    for (int i = 1; i <= 47; ++i)
        dados.linhas.rows << QVariantList{5, u"ANA"_s, u"BEBIDAS"_s, u"ATIV %1"_s.arg(i), 1, 1.0,
                                          1.0};
    const report::Document doc =
        DesenhaEstatisticaVendas(OrdenacaoEstatistica::PorAtividade, dados, cab);
    ASSERT_EQ(doc.pages.size(), 2u);
    const QString dump = report::dumpPages(doc);
    EXPECT_TRUE(dump.contains(u"1 65.0 265.0 text ATIV 46"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"2 10.0 30.0 text ANA (cont.)"_s));
    EXPECT_TRUE(dump.contains(u"2 40.0 35.0 text BEBIDAS (cont.)"_s));
    EXPECT_TRUE(dump.contains(u"2 65.0 40.0 text ATIV 47"_s));
    // The two continuation lines are not counted as records.
    EXPECT_TRUE(dump.contains(u"text Total 47 Registros "_s));
}

TEST_F(EstatisticaVendas, FiguresPrintByTheLayoutsTestAndTheGrandTotalBySelection)
{
    DadosEstatisticaVendas dados;
    dados.totalEmpresa = 100;
    dados.linhas.columns = {u"COD_VEND"_s, u"NOME"_s, u"CLASSE"_s, u"DESCR"_s, u"QTC"_s,
                            u"QTD"_s, u"VR"_s};
    dados.linhas.rows << QVariantList{5, u"ANA"_s, u"BEBIDAS"_s, u"DEVOLUCAO"_s, 1, -2.0, -15.0};
    // The quantity of -2 is printed in the product layout and left out in the activity layout,
    // while the value of -15 shows in both. Selecting a seller removes the grand total in the
    // activity layout but not in the product one.
    struct Caso {
        OrdenacaoEstatistica ordem;
        bool selecionado;
        bool quantidade;  // the negative quantity printed
        bool totalGeral;
    };
    for (const Caso &c : QList<Caso>{{OrdenacaoEstatistica::PorAtividade, false, false, true},
                                     {OrdenacaoEstatistica::PorAtividade, true, false, false},
                                     {OrdenacaoEstatistica::PorProduto, true, true, true}}) {
        CabecalhoEstatistica cabecalho = cab;
        cabecalho.vendedorSelecionado = c.selecionado;
        const QString dump =
            report::dumpPages(DesenhaEstatisticaVendas(c.ordem, dados, cabecalho));
        EXPECT_EQ(dump.contains(u"text -2,000"_s), c.quantidade) << dump.toStdString();
        EXPECT_TRUE(dump.contains(u"text -15,00"_s));
        // With a single row the seller's total and the grand total read alike, so the grand total
        // is recognised by the text occurring twice.
        EXPECT_EQ(dump.contains(u"text Total 1 Registros "_s) &&
                      dump.count(u"Total 1 Registros"_s) == 2,
                  c.totalGeral);
    }
}
