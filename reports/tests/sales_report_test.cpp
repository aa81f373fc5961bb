/*
 * Follows the sales report from its filters to the printed page: the refusals of the filter check,
 * the rows the query returns and the text the drawing places. A test usually stores a few orders,
 * adjusts the parameters built by the fixture, runs ConsultaVendas and either compares a column or
 * draws the rows and searches the dump. Dump lines read page, x, y and text, so an expected string
 * also pins a position. The database is the state the steps share, and orders must be stored
 * before the query runs. The first test needs none of this and checks the period, code and list
 * helpers alone.
 */
#include "framework/core/errors.h"
#include "framework/report/page_dump.h"
#include "reports/report_forms.h"
#include "reports/sales_report.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace tarvo::reports::testing;
using namespace Qt::StringLiterals;

namespace {

struct RelVendas : ::testing::Test, VendasFixture {
    // The widest filters for March: all sellers, movement types 1 and 2. Branch and customer types
    // keep their defaults, which let everything through, so a test changes only the field it is
    // about.
    ParametrosRelVendas parametros(ExibicaoVendas exibicao) const
    {
        ParametrosRelVendas p;
        p.COD_EMP = 1;
        p.vendedores = app::MontaFiltroVendedores(u"000-TODOS"_s);
        p.tiposMovimento = app::MontaFiltroTiposMovimento(u"1-VENDA,2-BONIF"_s);
        p.exibicao = exibicao;
        p.dtIni = QDate(2024, 3, 1);
        p.dtFim = QDate(2024, 3, 31);
        return p;
    }
    // Returns the column in row order, so comparing it with a list checks the sorting as well as
    // the content.
    QList<QVariant> coluna(const db::RowSet &rows, const QString &nome) const
    {
        QList<QVariant> v;
        for (qsizetype i = 0; i < rows.size(); ++i)
            v << rows.value(i, nome);
        return v;
    }
    // Filled by position, so the order of the values matters. The texts are fixed and not derived
    // from the parameters, and so is the print time, which keeps the dump the same on every run.
    CabecalhoVendas cabecalho() const
    {
        return {u"000-TODAS"_s, u"1-VENDA,2-BONIF"_s, u"(000)"_s, QDate(2024, 3, 1),
                QDate(2024, 3, 31), QDateTime(QDate(2024, 3, 25), QTime(9, 30))};
    }
};

} // namespace

TEST(FormulariosRelatorio, PeriodCodesAndLists)
{
    // An empty text means the period is accepted, and a single day is a valid period.
    EXPECT_TRUE(ConferePeriodo(QDate(2024, 3, 10), QDate(2024, 3, 10)).isEmpty());
    EXPECT_EQ(ConferePeriodo(QDate(2024, 3, 10), QDate(2024, 3, 9)),
              u"A data inicial é maior que a final!"_s);
    EXPECT_EQ(TextoPeriodo(QDate(2024, 3, 10), QDate(2024, 3, 25)), u"10/03/2024 à 25/03/2024"_s);
    // The end is exclusive: a period of 10 March alone runs up to midnight of the 11th, so orders
    // from late on the last day still belong to it.
    const LimitesPeriodo l = Limites(QDate(2024, 3, 10), QDate(2024, 3, 10));
    EXPECT_EQ(l.fimAberto, QDateTime(QDate(2024, 3, 11), QTime(0, 0)));
    // The code is what comes before the first hyphen, with leading zeros dropped; the second
    // hyphen of "12-CARLA - SUL" belongs to the name.
    const QList<std::pair<QString, int>> codigos = {
        {u"000-TODOS"_s, 0}, {u"005-ANA"_s, 5}, {u"12-CARLA - SUL"_s, 12}};
    for (const auto &[item, codigo] : codigos)
        EXPECT_EQ(CodigoItem(item), codigo) << item.toStdString();
    // A code that is not a number throws instead of giving 0, which is the code of the item for
    // all.
    EXPECT_THROW(CodigoItem(u"X1-ANA"_s), ConversionError);
    EXPECT_EQ(TextoLista(app::MontaFiltroVendedores(u"000-TODOS"_s)), u"(000)"_s);
    EXPECT_EQ(TextoLista(app::MontaFiltroVendedores(u"000-TODOS,005-ANA,012-CARLA"_s)),
              u"(0,5,12)"_s);
    EXPECT_FALSE(SemRestricao(app::MontaFiltroVendedores(u"000-TODOS,005-ANA"_s)));
}

TEST_F(RelVendas, RefusalsComeInTheWindowsOrder)
{
    struct Caso {
        QString nome;
        std::function<void(ParametrosRelVendas &, bool &)> muda;
        QString mensagem;
        CampoVendas campo;
    };
    // Each refused case also breaks a rule checked later, and only the first message may appear:
    // the dates case has no seller either, the seller case no movement type, and the movement case
    // no customer type. Swapping two checks would make a case fail.
    const QList<Caso> casos = {
        {u"datas"_s, [](ParametrosRelVendas &p, bool &v) { p.dtFim = p.dtIni.addDays(-1); v = false; },
         u"Data inicial maior que a final!"_s, CampoVendas::DataFinal},
        {u"vendedor"_s, [](ParametrosRelVendas &p, bool &v) { v = false; p.tiposMovimento = {}; },
         u"Informe ao menos um vendedor!"_s, CampoVendas::Vendedor},
        {u"tipo de movimento"_s, [](ParametrosRelVendas &p, bool &) { p.tiposMovimento = {}; p.tiposCliente.clear(); },
         u"Selecione pelo menos um Tipo de Movimento!"_s, CampoVendas::TipoMovimento},
        {u"tipo de cliente"_s, [](ParametrosRelVendas &p, bool &) { p.tiposCliente.clear(); },
         u"Selecione pelo menos um tipo de cliente!"_s, CampoVendas::TipoCliente},
        {u"equal dates pass"_s, [](ParametrosRelVendas &p, bool &) { p.dtFim = p.dtIni; },
         QString(), CampoVendas::Nenhum},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        ParametrosRelVendas p = parametros(ExibicaoVendas::Pedido);
        bool vendedor = true;
        c.muda(p, vendedor);
        const RecusaVendas r = ConfereFiltrosVendas(p, vendedor);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.campo, c.campo);
    }
    // Only the order layout reads the customer types.
    ParametrosRelVendas resumo = parametros(ExibicaoVendas::Cliente);
    resumo.tiposCliente.clear();
    EXPECT_TRUE(ConfereFiltrosVendas(resumo, true).mensagem.isEmpty());
}

TEST_F(RelVendas, TheSellerListRestrictsOnlyWithoutTheAllItem)
{
    pedido({.codigo = 1, .data = dia(5), .valor = 100, .vendedor = 5});
    pedido({.codigo = 2, .data = dia(5), .valor = 200, .vendedor = 7});
    pedido({.codigo = 3, .data = dia(5), .valor = 300, .vendedor = 12});
    struct Caso {
        QString lista;
        QList<QVariant> vendedores;
    };
    // The item for all counts only when it stands alone. Next to ANA and CARLA it is ignored, and
    // the order of seller 7 is left out.
    const QList<Caso> casos = {
        {u"000-TODOS"_s, {5, 7, 12}},
        {u"000-TODOS,005-ANA,012-CARLA"_s, {5, 12}},
        {u"007-BRUNO"_s, {7}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.lista.toStdString());
        ParametrosRelVendas p = parametros(ExibicaoVendas::Vendedor);
        p.vendedores = app::MontaFiltroVendedores(c.lista);
        const db::RowSet rows = ConsultaVendas(db, p);
        QList<QVariant> codigos;
        // Converted to int so that the comparison does not depend on the numeric type the database
        // returns for the code.
        for (const QVariant &v : coluna(rows, u"COD_VEND"_s))
            codigos << v.toInt();
        EXPECT_EQ(codigos, c.vendedores);
    }
}

TEST_F(RelVendas, OnlyFinalisedOrdersOfTheCompanyPeriodAndMovementTypesCount)
{
    // Apart from 1, each order tests one rule, and its code tells which one failed: 3 is dated
    // after the period, 4 is not finalised, 5 is of another company and 6 has movement type 3.
    pedido({.codigo = 1, .data = dia(1), .valor = 10});
    // 23:30 on the last day still counts; comparing with the bare end date would lose it.
    pedido({.codigo = 2, .data = dia(31, 3, QTime(23, 30)), .valor = 20});
    pedido({.codigo = 3, .data = dia(1, 4), .valor = 40});
    pedido({.codigo = 4, .data = dia(5), .valor = 80, .situacao = u"A"_s});
    pedido({.codigo = 5, .data = dia(5), .valor = 160, .empresa = 2});
    pedido({.codigo = 6, .data = dia(5), .valor = 320, .tipoMovto = 3});
    pedido({.codigo = 7, .data = dia(5), .valor = 640, .filial = 2});
    // Ordered in February and delivered on 6 March, so it is absent by order date and the only one
    // present by delivery date.
    pedido({.codigo = 8, .data = dia(2, 2), .valor = 1280, .entrega = dia(6)});
    ParametrosRelVendas p = parametros(ExibicaoVendas::Pedido);
    EXPECT_EQ(coluna(ConsultaVendas(db, p), u"COD_PED"_s), (QList<QVariant>{1, 2, 7}));
    // Branch 1 drops order 7, which is of branch 2; with 0 the branch does not restrict.
    p.COD_DIV = 1;
    EXPECT_EQ(coluna(ConsultaVendas(db, p), u"COD_PED"_s), (QList<QVariant>{1, 2}));
    p.COD_DIV = 0;
    p.porEntrega = true;
    EXPECT_EQ(coluna(ConsultaVendas(db, p), u"COD_PED"_s), (QList<QVariant>{8}));
}

TEST_F(RelVendas, CustomerTypesJoinTheCheckedItemsWithOr)
{
    // Each order takes its customer's code, so the expected lists can be read as customers.
    for (int c = 10; c <= 13; ++c)
        pedido({.codigo = c, .data = dia(5), .valor = 10.0 * c, .cliente = c});
    struct Caso {
        QList<int> tipos;
        QList<QVariant> pedidos;
    };
    // As with the sellers, the item for all gives way to a specific one: with SimplesNacional
    // checked too, only customer 12 remains. Two specific types add up, giving 11 and 13.
    const QList<Caso> casos = {
        {{TodosTipos}, {10, 11, 12, 13}},
        {{PessoaFisica}, {10}},
        {{TodosTipos, SimplesNacional}, {12}},
        {{PessoaJuridica, Isento}, {11, 13}},
    };
    for (const Caso &c : casos) {
        ParametrosRelVendas p = parametros(ExibicaoVendas::Pedido);
        p.tiposCliente = c.tipos;
        const db::RowSet rows = ConsultaVendas(db, p);
        EXPECT_EQ(coluna(rows, u"COD_PED"_s), c.pedidos);
    }
    const db::RowSet todos = ConsultaVendas(db, parametros(ExibicaoVendas::Pedido));
    EXPECT_EQ(coluna(todos, u"TIPO_PESSOA"_s),
              (QList<QVariant>{u"FÍSICA"_s, u"JURÍDICA"_s, u"SIMPLES NAC."_s, u"ISENTO"_s}));
}

TEST_F(RelVendas, TheFiftyFirstCustomerStartsPageTwoWithTheFullHeader)
{
    db::RowSet rows;
    rows.columns = {u"COD_CLI"_s, u"CLIENTE"_s, u"VR"_s};
    // The number is padded to two digits, "CLIENTE 01", and 51 rows of 10,00 give the 510,00 of
    // the totals line.
    for (int i = 1; i <= 51; ++i)
        rows.rows << QVariantList{i, u"CLIENTE %1"_s.arg(i, 2, 10, QLatin1Char('0')), 10.0};
    const report::Document doc = DesenhaVendas(ExibicaoVendas::Cliente, rows, cabecalho());
    ASSERT_EQ(doc.pages.size(), 2u);
    const QString dump = report::dumpPages(doc);
    // Rows are 5 mm apart from 30.0 on, so the 50th stands at 30 + 49 × 5 = 275 and is the last
    // that fits. The next one starts again at 30.0 on page two.
    EXPECT_TRUE(dump.contains(u"1 10.0 275.0 text CLIENTE 50"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"2 10.0 30.0 text CLIENTE 51"_s));
    EXPECT_TRUE(dump.contains(u"2 10.0 10.0 text Filial: 000-TODAS Vendas Por Cliente - De "
                              "01/03/2024 à 31/03/2024"_s));
    EXPECT_TRUE(dump.contains(u"text Pagina : 2"_s));
    EXPECT_TRUE(dump.contains(u"2 10.0 22.0 text CLIENTE"_s));
    EXPECT_TRUE(dump.contains(u"2 40.0 40.0 text Total de Registros 51       Valor Total 510,00"_s));
}

TEST_F(RelVendas, AnEmptySummaryPrintsOnlyTheTotalsLine)
{
    const db::RowSet rows = ConsultaVendas(db, parametros(ExibicaoVendas::Cliente));
    const QString dump = report::dumpPages(DesenhaVendas(ExibicaoVendas::Cliente, rows, cabecalho()));
    // Compared whole and not searched, so a title, a column heading or a page number would make it
    // fail. The totals line moves up to 10.0.
    EXPECT_EQ(dump.trimmed(), u"1 40.0 10.0 text Total de Registros 0       Valor Total 0,00"_s);
}

TEST_F(RelVendas, DateGroupsFollowTheOrderCodesAndTheTotalsWeighTheTerm)
{
    // Dates 10, 11, 10 in code order: three groups. Order 3 has no due date.
    pedido({.codigo = 1, .data = dia(10), .valor = 100, .itens = 2, .entrega = dia(10),
            .vecto = dia(20)});
    pedido({.codigo = 2, .data = dia(11), .valor = 300, .itens = 1, .entrega = dia(11),
            .vecto = dia(21)});
    // Left without delivery and due dates, yet it still counts in the value and the average term.
    pedido({.codigo = 3, .data = dia(10), .valor = 100, .itens = 2});
    const db::RowSet rows = ConsultaVendas(db, parametros(ExibicaoVendas::Pedido));
    const QString dump = report::dumpPages(DesenhaVendas(ExibicaoVendas::Pedido, rows, cabecalho()));
    // A new group's order 12 mm below the last line, the closing subtotal 4 mm below it.
    EXPECT_TRUE(dump.contains(u"1 5.0 32.0 text 1"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"1 5.0 44.0 text 2"_s));
    EXPECT_TRUE(dump.contains(u"1 5.0 56.0 text 3"_s));
    // The subtotal of the first group: 32 + 4 = 36. The last group closes the same way at 56 + 4 =
    // 60.
    EXPECT_TRUE(dump.contains(u"1 35.0 36.0 text 100,00"_s));
    EXPECT_TRUE(dump.contains(u"1 35.0 60.0 text 100,00"_s));
    EXPECT_EQ(dump.count(u" text 100,00"_s), 4); // two order lines and two subtotals
    EXPECT_EQ(dump.count(u" text 300,00"_s), 2);
    // The 500,00 includes order 3, which adds no days. It stays in the divisor of the average
    // term, which comes to 8 and not 10.
    EXPECT_TRUE(dump.contains(u"text Total de Registros 3 Valor total R$500,00"_s));
    // (100 × 10 + 300 × 10) / 500 = 8 days.
    EXPECT_TRUE(dump.contains(u"text Prazo médio de venda :         8,00"_s));
    // 500 over 3 orders is 166,67; the items are 2 + 1 + 2 = 5, and 5 over 3 gives the 1,67
    // checked next.
    EXPECT_TRUE(dump.contains(u"text Ticket médio: R$166,67"_s));
    EXPECT_TRUE(dump.contains(u"text Média de itens por pedido: 1,67"_s));
    EXPECT_TRUE(dump.contains(u"1 5.0 6.0 text :: ERP Tarvo :: - Filial : 000-TODAS - Tipo Movto: 1-VENDA,2-BONIF"_s));
    EXPECT_TRUE(dump.contains(u"text Vendedor :(000)"_s));
}
