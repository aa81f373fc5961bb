// The analysis windows: production and loss evolution of a post in the server's year, the loss
// statistics with their paged bars and pie, their prints with the charts drawn, and their fit
// on the clerks' screens. With TARVO_PICTURES set the windows and the chart pages are kept.

#include "production/ui/rpt_rel_pcp_analises.h"

#include "janelas_fixture.h"

#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Adds to CadastrosFixture one post, one plan, five products and ten production records, and
// collects the documents sent to the preview. The expected figures in the tests come from this
// data, so a quantity changed here changes grids, averages and prints.
struct AnalisesFixture : CadastrosFixture {
    // Window title first, then a copy of the document, in print order. The helpers below read the
    // last entry, so they need at least one print.
    std::vector<std::pair<QString, report::Document>> previas;
    int proximo = 1;

    AnalisesFixture()
    {
        report::setPreviewHook([this](const report::Document &d, const QString &titulo) {
            previas.emplace_back(titulo, d);
        });
        auto &db = t.db();
        for (int i = 1; i <= 5; ++i)
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM)"
                    " VALUES (1, ?, ?, 'KG', '04')"_s,
                    {i * 10, u"PRODUTO %1"_s.arg(i * 10)});
        db.exec(u"INSERT INTO PCP_POSTO_TRAB (COD_EMP, COD_DIV, COD_POSTO, DESCRICAO, EQUIPE_QTD,"
                " ESTOQUE_INTER) VALUES (1, 1, 1, 'FORNO', 3, 'S')"_s);
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                " DESC_PLANO_PROD) VALUES (1, 1, 9, 'MARCO')"_s);
        // Five products, March and May of the server's year.
        for (int i = 1; i <= 5; ++i) {
            // Product 10 gets 10.9 produced and 1 lost on 1 March, then 5 and 0.5 on 1 May: 15.9
            // and 1.5 in the year. Product 50 ends at 55.9 and 7.5.
            apontamento(QDate(2026, 3, i), i * 10, 10.0 * i + 0.9, i);
            apontamento(QDate(2026, 5, i), i * 10, 5, 0.5 * i);
        }
    }
    // The hook's lambda holds this fixture's address; left in place, a later preview would write
    // into a destroyed object.
    ~AnalisesFixture() { report::setPreviewHook({}); }
    // Writes the record and its one item under the same new code, at 08:00 of the day. Both refer
    // to plan 9 and post 1, which the constructor inserts before it calls this.
    void apontamento(const QDate &dia, int prod, double produzido, double perda)
    {
        const int cod = proximo++;
        t.db().exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT,"
                    " COD_PLANO_PROD, COD_POSTO, DT_HR_APONT) VALUES (1, 1, ?, 9, 1, ?)"_s,
                    {cod, QDateTime(dia, QTime(8, 0))});
        t.db().exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_APONT,"
                    " COD_PROD, UNID, QTD_PROD_LIQ, QTD_PERDA) VALUES (1, 1, ?, ?, 'KG', ?, ?)"_s,
                    {cod, prod, produzido, perda});
    }
    // Gathers the text elements of one page of the last preview, in their stored order. The local
    // t hides the fixture's own t here.
    QStringList textos(qsizetype pagina = 0) const
    {
        QStringList t;
        for (const report::Element &e : previas.back().second.pages.at(pagina).elements)
            if (e.kind == report::ElementKind::Text)
                t << e.text;
        return t;
    }
    // Paints at 5 pixels per millimetre, so a 297 x 210 mm page becomes 1485 x 1050 pixels. The
    // size comes from the last preview's setup, so the page must belong to that document.
    void foto(const report::Page &pagina, const QString &nome) const
    {
        const report::Document &d = previas.back().second;
        constexpr double kPontosPorMm = 5.0;
        QImage imagem(int(d.setup.widthMm * kPontosPorMm), int(d.setup.heightMm * kPontosPorMm),
                      QImage::Format_RGB32);
        imagem.fill(Qt::white);
        QPainter p(&imagem);
        report::paintPage(p, pagina, kPontosPorMm);
        p.end();
        tarvo::testing::salvaFoto(imagem, nome);
    }
};

// Counts the chart's line series, not their points: 5 with a line per product, 0 once the chart is
// emptied. Series of another type are passed over.
int pontos(QChartView *v)
{
    int n = 0;
    for (QAbstractSeries *s : v->chart()->series())
        n += s->type() == QAbstractSeries::SeriesTypeLine ? 1 : 0;
    return n;
}

} // namespace

TEST(AnalisesPcp, TheProductionEvolutionFollowsThePostAndTheYear)
{
    AnalisesFixture f;
    auto w = f.janela<TrptrelPCPEvolProd>();
    EXPECT_EQ(w->windowTitle(), u":: Evolução da Produção ::"_s);
    EXPECT_EQ(w->spnAno->value(), 2026);
    EXPECT_TRUE(w->edtCodPosto->isReadOnly());
    // Without a post the year asks for one.
    w->spnAno->setValue(2025);
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe um posto de trabalho!"_s});
    f.caixas.clear();
    // Choosing the post searches at once, still in 2025, where the fixture has no records: hence
    // the message and the empty grid.
    w->UsaPosto(1, u"FORNO"_s);
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Não há dados a serem exibidos!"_s});
    EXPECT_EQ(w->grdEvolucao->rowCount(), 0);
    f.caixas.clear();
    // With a post set, changing the year is enough to search again; no button is pressed.
    w->spnAno->setValue(2026);
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(w->grdEvolucao->rowCount(), 5);
    EXPECT_EQ(w->grdEvolucao->item(0, 1)->text(), u"PRODUTO 10"_s);
    EXPECT_EQ(w->grdEvolucao->item(0, 5)->text(), u"10,900"_s); // March
    // With March in column 5 the twelve months run from 3 to 14, which puts the total in 15.
    EXPECT_EQ(w->grdEvolucao->horizontalHeaderItem(15)->text(), u"Qtd. Total"_s);
    EXPECT_EQ(pontos(w->grafico), 5);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"rptrel_pcp_evol_prod"_s);

    w->btnExpandir->click();
    EXPECT_FALSE(w->grdEvolucao->isVisible());
    EXPECT_EQ(w->btnExpandir->text(), u"Retrair Gráfico"_s);
    w->btnExpandir->click();
    EXPECT_TRUE(w->grdEvolucao->isVisible());

    w->actImprimir->trigger();
    ASSERT_EQ(f.previas.size(), 1u);
    // d refers into f.previas; another print could move the vector's storage and leave it
    // dangling.
    const report::Document &d = f.previas.back().second;
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_TRUE(f.textos(0).contains(u"MAR/2026"_s));
    EXPECT_TRUE(f.textos(1).contains(u":: Gráfico Evolução da Produção ::"_s));
    // The chart is expected as the last element of its page. The ASSERT ends the test before a
    // null chart is dereferenced.
    const report::Element &grafico = d.pages[1].elements.back();
    ASSERT_TRUE(grafico.chart);
    EXPECT_EQ(grafico.chart->series.size(), 5);
    EXPECT_FALSE(grafico.image.isNull()); // drawn for the preview
    f.foto(d.pages[1], u"rptrel_pcp_evol_prod_grafico"_s);
}

TEST(AnalisesPcp, TheLossEvolutionSearchesTheTypedPostOnPesquisar)
{
    AnalisesFixture f;
    auto w = f.janela<TrptrelPCPEvolPerda>();
    EXPECT_EQ(w->windowTitle(), u":: Evolução da Perda ::"_s);
    EXPECT_FALSE(w->edtCodPosto->isReadOnly());
    EXPECT_EQ(w->grdEvolucao->horizontalHeaderItem(15)->text(), u"Acum."_s);
    // Typing the post and changing the year must not search here: 2025 would bring the no-data
    // message and 2026 would fill the grid.
    w->edtCodPosto->setText(u"1"_s);
    w->spnAno->setValue(2025);
    EXPECT_TRUE(f.caixas.empty());
    w->spnAno->setValue(2026);
    EXPECT_EQ(w->grdEvolucao->rowCount(), 0);
    w->btnPesquisar->click();
    EXPECT_EQ(w->edtDescPosto->text(), u"FORNO"_s);
    ASSERT_EQ(w->grdEvolucao->rowCount(), 5);
    EXPECT_EQ(w->grdEvolucao->item(1, 15)->text(), u"3,000"_s); // 2 + 1
    w->rdbInsumos->setChecked(true);
    w->btnPesquisar->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Não há dados a serem exibidos!"_s});
    EXPECT_EQ(pontos(w->grafico), 0); // the chart emptied too
    tarvo::testing::expectFitsClerkScreens(w.get(), u"rptrel_pcp_evol_perda"_s);
}

TEST(AnalisesPcp, LossStatisticsPageTheBarsAndPrintTheOrdering)
{
    AnalisesFixture f;
    auto w = f.janela<TrptrelPCPEstPerda>();
    EXPECT_FALSE(w->dtIni->isEnabled());
    // Neither a plan nor the period: nothing happens.
    w->btnPesquisar->click();
    EXPECT_EQ(w->grdPerdas->rowCount(), 0);
    EXPECT_TRUE(f.caixas.empty());
    w->actImprimir->trigger();
    EXPECT_TRUE(f.previas.empty());

    w->UsaPlano(9, u"MARCO"_s);
    w->rdbDecrescente->setChecked(true);
    w->btnPesquisar->click();
    ASSERT_EQ(w->grdPerdas->rowCount(), 5);
    // Descending by loss, product 50 leads with 5 + 2.5 = 7.5. Column 2 holds the sum over the
    // five products: 15 in March and 7.5 in May make 22.5.
    EXPECT_EQ(w->grdPerdas->item(0, 3)->text(), u"50 - PRODUTO 50"_s);
    EXPECT_EQ(w->grdPerdas->item(0, 5)->text(), u"7,500"_s);
    EXPECT_EQ(w->grdPerdas->item(0, 2)->text(), u"22,500"_s);
    EXPECT_EQ(w->spnPorPagina->value(), 5);
    EXPECT_EQ(w->lblPaginas->text(), u"Páginas 1 / 1"_s);
    // Five bars at two a page need three pages: 2 + 2 + 1.
    w->spnPorPagina->setValue(2);
    EXPECT_EQ(w->lblPaginas->text(), u"Páginas 1 / 3"_s);
    // Two clicks go from page 1 to page 3; the third must stay on the last page.
    w->btnProximaPagina->click();
    w->btnProximaPagina->click();
    w->btnProximaPagina->click();
    EXPECT_EQ(w->lblPaginas->text(), u"Páginas 3 / 3"_s);
    w->btnPaginaAnterior->click();
    EXPECT_EQ(w->Pagina(), 2);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"rptrel_pcp_est_perda"_s);

    // The button steps through three states: the pie hidden, then the grid hidden under the
    // caption "Retrair Gráfico", then both shown again.
    w->btnExpandir->click();
    EXPECT_FALSE(w->graficoPizza->isVisible());
    EXPECT_TRUE(w->grdPerdas->isVisible());
    w->btnExpandir->click();
    EXPECT_FALSE(w->grdPerdas->isVisible());
    EXPECT_EQ(w->btnExpandir->text(), u"Retrair Gráfico"_s);
    w->btnExpandir->click();
    EXPECT_TRUE(w->grdPerdas->isVisible());
    EXPECT_TRUE(w->graficoPizza->isVisible());
    EXPECT_EQ(w->btnExpandir->text(), u"Expandir Gráfico"_s);

    // The ordering changes after the search and is printed without a new one, so the print must
    // take the option as it stands when the action runs.
    w->rdbOrdemPosto->setChecked(true);
    w->actImprimir->trigger();
    ASSERT_EQ(f.previas.size(), 1u);
    EXPECT_TRUE(f.textos(0).contains(u"Tipo de Ordenação : Perda total por custo"_s));
    const report::Document &d = f.previas.back().second;
    EXPECT_FALSE(d.pages.back().elements.back().image.isNull());
    f.foto(d.pages.back(), u"rptrel_pcp_est_perda_grafico"_s);
}

TEST(AnalisesPcp, PlanVersusProducedPagesItsBarsAndPrintsTheAverages)
{
    AnalisesFixture f;
    // The plan's items go in before the search: 40 planned of each product, against the 15.9 to
    // 55.9 produced.
    for (int i = 1; i <= 5; ++i)
        f.t.db().exec(u"INSERT INTO PCP_PLANO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                      " COD_PROD, INTERMEDIARIO, QTD_PRODUCAO) VALUES (1, 1, 9, ?, 'N', 40)"_s,
                      {i * 10});
    auto w = f.janela<TrptrelPCPPlanoXProduzido>();
    EXPECT_EQ(w->windowTitle(), u":: Plano de Produção X Produzido ::"_s);
    w->PesquisaPosto();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Por favor, selecione um Plano de Produção antes de"
                                            " buscar por um Posto de Trabalho."_s});
    f.caixas.clear();
    w->UsaPlano(9, u"MARCO"_s);
    w->btnPesquisar->click();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(w->grdPlano->rowCount(), 5);
    // By "% Atingido", ascending: product 10 made 15.9 of 40.
    EXPECT_EQ(w->grdPlano->item(0, 1)->text(), u"10"_s);
    EXPECT_EQ(w->grdPlano->item(0, 7)->text(), u"39,75"_s);
    EXPECT_EQ(w->lblPaginas->text(), u"Páginas 1 / 1"_s);
    w->spnPorPagina->setValue(2);
    EXPECT_EQ(w->lblPaginas->text(), u"Páginas 1 / 3"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"rptrel_pcp_plano_x_produzido"_s);

    w->btnExpandir->click();
    EXPECT_FALSE(w->graficoPizza->isVisible());
    w->btnExpandir->click();
    EXPECT_FALSE(w->grdPlano->isVisible());
    EXPECT_EQ(w->btnExpandir->text(), u"Retrair Gráfico"_s);
    w->btnExpandir->click();
    EXPECT_TRUE(w->grdPlano->isVisible());
    EXPECT_TRUE(w->graficoPizza->isVisible());

    w->actImprimir->trigger();
    ASSERT_EQ(f.previas.size(), 1u);
    const report::Document &d = f.previas.back().second;
    ASSERT_EQ(d.pages.size(), 3u);
    EXPECT_TRUE(f.textos(0).contains(u"Tipo de Ordenação : % Atingido"_s));
    // The list's own contains() matches whole strings; joining the texts lets the check find the
    // word inside a longer one.
    EXPECT_FALSE(f.textos(0).join(u'|').contains(u"Período"_s));
    ASSERT_TRUE(d.pages[2].elements.back().chart);
    EXPECT_EQ(d.pages[2].elements.back().chart->title, u"% Total Produzido"_s);
    f.foto(d.pages[1], u"rptrel_pcp_plano_x_produzido_grafico"_s);
}
