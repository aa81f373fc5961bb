/*
 * Follows the commission report from the query to the printed page: the tests insert orders,
 * select them by variant and filter, lay the rows out as a document and check it as a text dump or
 * by the positions of its painted texts. Settling the listed orders and the query plans are
 * covered too. When TARVO_PAGE_IMAGES names a folder, two of the tests also save page images
 * there.
 */
#include "commissions/comissao_i.h"
#include "commissions/comissao_liquidacao.h"
#include "commissions/tests/comissoes_fixture.h"

#include "framework/db/statement_recorder.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/painted_texts.h"
#include "framework/testing/statement_plans.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

using namespace tarvo;
using namespace tarvo::commissions;
using namespace tarvo::commissions::testing;
using namespace Qt::StringLiterals;

namespace {

struct Fixture : ComissoesTest {
    // Inserts an order dated 5 January 2027 with payment date 10 January, inside the ranges that
    // filtro sets. The first of its two items carries the whole value and the second 0, so a query
    // that joins the items without grouping would return the order twice. Without an nf argument
    // the order is stored with NF 0.
    void pedido(int numero, double valor, double comissao, int nf = 0)
    {
        exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA, SITUACAO,"
             " DT_PG, VR_PEDIDO, VR_COMISSAO, NF, SERIE) VALUES (1, ?, 1, 10, 1, ?, 'F', ?, ?, ?,"
             " ?, '1')"_s,
             {numero, QDateTime(QDate(2027, 1, 5), QTime()), QDateTime(QDate(2027, 1, 10), QTime()),
              valor, comissao, nf});
        exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL) VALUES"
             " (1, ?, 1, '100', 1, ?), (1, ?, 2, '101', 1, 0)"_s,
             {numero, valor, numero});
    }
    FiltroComissaoI filtro(VarianteComissaoI v)
    {
        FiltroComissaoI f;
        f.variante = v;
        f.company = 1;
        f.vendedor = 1;
        f.de = QDate(2027, 1, 1);
        f.ate = QDate(2027, 1, 31);
        f.vendaDe = f.de;
        f.vendaAte = f.ate;
        return f;
    }
    ImpressaoComissaoI impressao() { return {u"DISTRIBUIDORA MODELO LTDA"_s, u"ANA VENDAS"_s, RotuloComissaoI(db), {}}; }
};

} // namespace

TEST_F(Fixture, AnInvoicedOrdersDiscountLowersTheSettlementVariantsOnly)
{
    pedido(1, 100, 2, 555);
    pedido(2, 50, 1, 556); // its invoice has no instalments: its own "PD" ones count
    // Invoice 555 has discounts of 6 and 4, so order 1 falls from 100 to 90. Order 2 falls from 50
    // to 45 through the instalment whose title is the order's own number.
    exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DESCONTO)"
         " VALUES (1, 1, 555, 'NF', '1', 1, 6), (1, 1, 555, 'NF', '1', 2, 4),"
         " (1, 1, 2, 'PD', '0', 1, 5)"_s);
    const db::RowSet liq = ConsultaComissaoI(db, filtro(VarianteComissaoI::Liquidacao));
    ASSERT_EQ(liq.size(), 2);
    EXPECT_DOUBLE_EQ(liq.value(0, u"VALOR"_s).toDouble(), 90);
    EXPECT_DOUBLE_EQ(liq.value(1, u"VALOR"_s).toDouble(), 45);
    const db::RowSet fat = ConsultaComissaoI(db, filtro(VarianteComissaoI::Faturamento));
    EXPECT_DOUBLE_EQ(fat.value(0, u"VALOR"_s).toDouble(), 100);
    EXPECT_EQ(ConsultaComissaoI(db, filtro(VarianteComissaoI::ComissaoII)).size(), 2);
    // The maker filter: each order once, with its whole value.
    exec(u"UPDATE CE_PRODUTOS SET FABRICANTE = 7 WHERE COD_EMP = 1"_s);
    // Both items of each order now match the maker, the case in which a plain join would repeat
    // the order.
    FiltroComissaoI f = filtro(VarianteComissaoI::Faturamento);
    f.fabricante = 7;
    const db::RowSet fabricante = ConsultaComissaoI(db, f);
    ASSERT_EQ(fabricante.size(), 2);
    EXPECT_DOUBLE_EQ(fabricante.value(0, u"VALOR"_s).toDouble(), 100);
    f.fabricante = 8;
    EXPECT_TRUE(ConsultaComissaoI(db, f).isEmpty());
    EXPECT_EQ(ValidaComissaoI(filtro(VarianteComissaoI::Liquidacao), false), std::nullopt);
    f = filtro(VarianteComissaoI::Liquidacao);
    // Seller 0 counts as none chosen.
    f.vendedor = 0;
    EXPECT_EQ(ValidaComissaoI(f, false)->mensagem, u"Informe o Vendedor"_s);
}

TEST_F(Fixture, TheFortyNinthOrderStartsPageTwoAndTheTotalsHaveAPageOfTheirOwn)
{
    // A page holds 48 orders, so 49 of them need two pages and the totals a third. The expected
    // totals are 49 * 10 = 490 and 49 * 0.5 = 24.50.
    for (int p = 1; p <= 49; ++p)
        pedido(p, 10, 0.5);
    const FiltroComissaoI f = filtro(VarianteComissaoI::Liquidacao);
    const db::RowSet rows = ConsultaComissaoI(db, f);
    ASSERT_EQ(rows.size(), 49);
    const report::Document doc = ImprimeComissaoI(rows, f, impressao());
    ASSERT_EQ(doc.pages.size(), 3u);
    const QString pasta = qEnvironmentVariable("TARVO_PAGE_IMAGES");
    for (std::size_t i = 0; !pasta.isEmpty() && i < doc.pages.size(); ++i) {
        // A4 is 210 by 297 mm, which at the 4 pixels per millimetre passed to paintPage makes 840
        // by 1188.
        QImage img(840, 1188, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        report::paintPage(painter, doc.pages[i], 4);
        painter.end();
        img.save(pasta + u"/comissao-i-"_s + QString::number(i + 1) + u".png"_s);
    }
    const QString dump = report::dumpPages(doc);
    // Page two's first line is the 49th order, at the first line's place.
    const QStringList segunda = dump.split(u'\n').filter(u"text 49"_s);
    ASSERT_EQ(segunda.size(), 1) << dump.toStdString().substr(0, 400);
    EXPECT_TRUE(segunda.first().startsWith(u"2 1.0 "_s));
    EXPECT_TRUE(dump.contains(u" text Total de Registros 49      Valor Total  490,00"
                              "    COMISSAO  24,50"_s));
    EXPECT_TRUE(dump.contains(u"text Comissão - De 01/01/27 até 31/01/27"_s));
    // The query's filter ends on 1 January, before the orders' dates, and finds nothing; the
    // heading is printed from f and still names the whole month.
    tarvo::testing::expectMatchesGolden(
        report::dumpPages(ImprimeComissaoI(ConsultaComissaoI(db, [&] {
                                               FiltroComissaoI g = f;
                                               g.ate = QDate(2027, 1, 1);
                                               return g;
                                           }()),
                                           f, impressao())),
        QStringLiteral(TARVO_TEST_DATA) + u"/comissao_i_vazia.txt"_s);
}

// Every text of each variant's pages, the dash rule under the headings included, is painted
// within the paper's width.
TEST_F(Fixture, EveryVariantIsPaintedWithinThePaper)
{
    pedido(1, 1234567.89, 98765.43, 555);
    for (const VarianteComissaoI v : {VarianteComissaoI::Liquidacao,
                                      VarianteComissaoI::ComissaoII,
                                      VarianteComissaoI::Faturamento}) {
        SCOPED_TRACE(int(v));
        const FiltroComissaoI f = filtro(v);
        const db::RowSet rows = ConsultaComissaoI(db, f);
        ASSERT_EQ(rows.size(), 1);
        const report::Document d = ImprimeComissaoI(rows, f, impressao());
        int regua = 0;
        for (const report::Page &pagina : d.pages) {
            for (const report::Element &e : pagina.elements) {
                if (e.kind != report::ElementKind::Text)
                    continue;
                const tarvo::testing::PaintedText t = tarvo::testing::paintedText(e);
                regua += e.text.startsWith(u"-----"_s) ? 1 : 0;
                // Both edges are checked on the text as painted, since a long right-aligned value
                // grows out to the left.
                EXPECT_GE(t.startMm, 0) << e.text.toStdString();
                EXPECT_LE(t.endMm, d.setup.widthMm) << e.text.toStdString();
            }
        }
        EXPECT_EQ(regua, 2); // the order's page and the totals' page
    }
}

// The texts of an order's line, as painted, stand clear of each other in every variant: the
// largest values the list prints do not run over the payment date or the commission.
TEST_F(Fixture, AnOrdersLineIsPaintedWithoutOverlaps)
{
    const struct {
        double valor;
        double comissao;
    } casos[] = {{10000, 200}, {1234567.89, 98765.43}, {9999999.99, 9999999.99}};
    int numero = 0;
    for (const auto &caso : casos) {
        // Emptying both tables leaves one order per round, while numero keeps growing so that the
        // saved images of one case do not replace those of another.
        exec(u"DELETE FROM PV_PED_ITEM"_s);
        exec(u"DELETE FROM PV_PEDIDO"_s);
        pedido(++numero, caso.valor, caso.comissao, 555);
        for (const VarianteComissaoI v : {VarianteComissaoI::Liquidacao,
                                          VarianteComissaoI::ComissaoII,
                                          VarianteComissaoI::Faturamento}) {
            SCOPED_TRACE(u"%1 na variante %2"_s.arg(caso.valor, 0, 'f', 2).arg(int(v)).toStdString());
            const FiltroComissaoI f = filtro(v);
            const db::RowSet rows = ConsultaComissaoI(db, f);
            ASSERT_EQ(rows.size(), 1);
            const report::Document d = ImprimeComissaoI(rows, f, impressao());
            ASSERT_FALSE(d.pages.empty());
            if (const QString pasta = qEnvironmentVariable("TARVO_PAGE_IMAGES"); !pasta.isEmpty()) {
                QImage img(840, 1188, QImage::Format_RGB32);
                img.fill(Qt::white);
                QPainter painter(&img);
                report::paintPage(painter, d.pages.front(), 4);
                painter.end();
                img.save(pasta + u"/comissao-i-linha-%1-%2.png"_s.arg(numero).arg(int(v)));
            }
            const report::Element *primeiro = nullptr;
            for (const report::Element &e : d.pages.front().elements) {
                if (e.kind != report::ElementKind::Text)
                    continue;
                // The line is found by a text equal to the order number; its height then picks out
                // the line's other texts.
                if (e.text == QString::number(numero))
                    primeiro = &e; // the order number opens the line
            }
            ASSERT_NE(primeiro, nullptr);
            const double y = primeiro->yMm;
            // The comparison is exact, so it relies on the line's texts sharing one height; a text
            // set even slightly higher or lower would be missed and the count of six would fail.
            const tarvo::testing::PaintedTextOptions daLinha{
                .only = [y](const report::Element &e) { return e.yMm == y; }};
            const std::vector<tarvo::testing::PaintedText> linha =
                tarvo::testing::paintedTexts(d.pages.front(), daLinha);
            ASSERT_EQ(linha.size(), 6u); // number, client, date, payment date, value, commission
            EXPECT_TRUE(tarvo::testing::textsStandClear(linha, daLinha));
        }
    }
}

TEST_F(Fixture, BaixaRelatorioListsTheOpenOrdersAndSettlesExactlyThose)
{
    pedido(1, 100, 2);
    pedido(2, 50, 1);
    // A date in DT_BX marks order 2 as settled, so soEmAberto leaves only order 1 in the list.
    exec(u"UPDATE PV_PEDIDO SET DT_BX = ? WHERE COD_PED = 2"_s,
         {QDateTime(QDate(2027, 1, 11), QTime())});
    FiltroComissaoI f = filtro(VarianteComissaoI::Liquidacao);
    f.soEmAberto = true;
    const db::RowSet rows = ConsultaComissaoI(db, f);
    ASSERT_EQ(PedidosListados(rows), QList<int>{1});
    // Settling works from the numbers already listed and returns those it settled; the same query
    // then finds no open order.
    EXPECT_EQ(QuitaComissoesListadas(db, 1, RelatorioComissao::III, PedidosListados(rows)),
              QList<int>{1});
    EXPECT_TRUE(ConsultaComissaoI(db, f).isEmpty());
    // The rows were read before the settlement, so the report can still print the order that a new
    // query would no longer return.
    ImpressaoComissaoI p = impressao();
    p.baixadoEm = QDate(2027, 1, 15);
    const QString dump = report::dumpPages(ImprimeComissaoI(rows, f, p));
    EXPECT_TRUE(dump.contains(u"text Relatório baixado em : 15/01/2027"_s));
}

// The statement-plan guard of the I/II consultations over a month of a large order table.
TEST_F(Fixture, TheConsultationsOfIAndIIReadTheMonthByIndex)
{
    // On a small table a planner may prefer a whole read whatever the indexes, so the plans mean
    // something only once the tables are large.
    tarvo::testing::FillAnotherCompany(db);
    // Odd orders get invoices 701 to 729 and even ones none, so the month holds both kinds.
    for (int p = 1; p <= 30; ++p)
        pedido(p, 10, 0.5, p % 2 ? 700 + p : 0);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    for (VarianteComissaoI v : {VarianteComissaoI::Liquidacao, VarianteComissaoI::ComissaoII,
                                VarianteComissaoI::Faturamento})
        ConsultaComissaoI(db, filtro(v));
    FiltroComissaoI f = filtro(VarianteComissaoI::Faturamento);
    f.fabricante = 7;
    ConsultaComissaoI(db, f);
    // The recorder is a local that the connection points to. Detaching it here also keeps
    // statements run while the plans are examined out of the list being read.
    db.setStatementRecorder(nullptr);
    // Each whole read of a big table is reported as its own failure with its plan line and SQL; no
    // scans means the test passes.
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")\n  " << s.sql.toStdString();
}
