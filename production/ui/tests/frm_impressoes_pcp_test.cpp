// "Imprimir" of the post, product-per-post and tree registers: the list's rows previewed under
// the window's caption, nothing while a record is edited or the list is empty. With
// TARVO_PICTURES set, each first page is kept as a picture.

#include "production/ui/frm_pcp_arvore_formul.h"
#include "production/ui/frm_pcp_posto_trab.h"
#include "production/ui/frm_pcp_prod_posto_trab.h"

#include "janelas_fixture.h"

#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/painted_texts.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Seeds one small set of products, posts and a tree, and collects each previewed document with its
// title so that tests can read the pages. The base fixture is built first, which is why its
// database can be used in the constructor.
struct ImpressoesFixture : CadastrosFixture {
    std::vector<std::pair<QString, report::Document>> previas;

    ImpressoesFixture()
    {
        // The hook receives the documents that are previewed; they are copied into previas, so
        // they can be inspected after the call that produced them has ended.
        report::setPreviewHook([this](const report::Document &d, const QString &titulo) {
            previas.emplace_back(titulo, d);
        });
        auto &db = t.db();
        const struct {
            int cod;
            const char16_t *descricao;
            const char16_t *tipo;
        } produtos[] = {{10, u"PAO DE QUEIJO", u"04"}, {20, u"MASSA", u"03"},
                        {30, u"POLVILHO", u"01"}};
        for (const auto &p : produtos)
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM)"
                    " VALUES (1, ?, ?, 'KG', ?)"_s,
                    {p.cod, QString::fromUtf16(p.descricao), QString::fromUtf16(p.tipo)});
        // The two posts belong to different branches, so a printed list that shows both has to
        // span branches.
        db.exec(u"INSERT INTO PCP_POSTO_TRAB (COD_EMP, COD_DIV, COD_POSTO, DESCRICAO, EQUIPE_QTD,"
                " ESTOQUE_INTER) VALUES (1, 1, 1, 'FORNO', 3, 'S'), (1, 2, 2, 'MISTURADOR', 1,"
                " 'N')"_s);
        // The rows differ in product, branch and quantities, so a text from one can't be mistaken
        // for the other's when a filtered list is checked.
        db.exec(u"INSERT INTO PCP_PROD_POSTO_TRAB (COD_EMP, COD_DIV, COD_PROD, COD_POSTO, UNID,"
                " TIPO_ITEM, ESTAGIO_FINAL, LOTE_MIN, CAPAC_PRODUCAO_HR, SETUP_MIN,"
                " EXIGE_APONTAMENTO) VALUES (1, 1, 10, 1, 'KG', '04', 'S', 100, 250, 30, 'S'),"
                " (1, 2, 20, 2, 'KG', '03', 'N', 10, 40, 5, 'N')"_s);
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, UNID,"
                " QTD, TIPO, PROD_FINAL, COD_POSTO, PERDA) VALUES (1, 1, 1, 10, 'KG', 10, 'C', 'S',"
                " 1, 0)"_s);
        // The tree makes product 10 from 8 of product 20 and 2.5 of product 30; the whole and the
        // fractional quantity both test the three decimals in print.
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD,"
                " UNID, QTD, PERDA, COD_POSTO) VALUES (1, 1, 1, 20, 'KG', 8, 0, 1), (1, 1, 1, 30,"
                " 'KG', 2.5, 0, 1)"_s);
    }
    // The hook holds this fixture's address, so it must be removed before previas is destroyed, or
    // a later preview would write to a dead object.
    ~ImpressoesFixture() { report::setPreviewHook({}); }

    // The texts of the last preview's first page.
    QStringList textos() const
    {
        QStringList t;
        // With no preview or no page the list is empty, so a test fails on its missing texts
        // instead of reading past the end.
        if (previas.empty() || previas.back().second.pages.empty())
            return t;
        for (const report::Element &e : previas.back().second.pages.front().elements)
            if (e.kind == report::ElementKind::Text)
                t << e.text;
        return t;
    }
    // Needs at least one preview with at least one page, as neither is checked here; the tests
    // call it after asserting that a preview exists.
    void foto(const QString &nome) const
    {
        const report::Document &d = previas.back().second;
        constexpr double kPontosPorMm = 5.0;
        // Five pixels per millimetre: a page 210 mm wide and 297 mm high becomes an image of 1050
        // by 1485.
        QImage imagem(int(d.setup.widthMm * kPontosPorMm), int(d.setup.heightMm * kPontosPorMm),
                      QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so the paper has to be painted before the elements.
        imagem.fill(Qt::white);
        QPainter p(&imagem);
        p.setRenderHint(QPainter::Antialiasing);
        report::paintPage(p, d.pages.front(), kPontosPorMm);
        // The painter is closed before the image is handed on, so that nothing is still drawing on
        // it while it is saved.
        p.end();
        tarvo::testing::salvaFoto(imagem, nome);
    }
};

// The printed rows must carry both branches, and the stored 'S' and 3 must appear as SIM and
// 3,000.
TEST(ImpressoesPcp, PostsPrintTheListAndNothingWhileARecordIsEdited)
{
    ImpressoesFixture f;
    auto w = f.janela<TfrmPCPPostoTrab>();
    ASSERT_TRUE(w->actImprimir);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_posto_trab_imprimir"_s);
    w->actImprimir->trigger();
    ASSERT_EQ(f.previas.size(), 1u);
    EXPECT_EQ(f.previas.back().first, TfrmPCPPostoTrab::Caption());
    const QStringList t = f.textos();
    for (const QString &esperado :
         {u":: PCP - Postos de Trabalho ::"_s, u"Usuário Emissão   : ANA"_s,
          u"Data/Hora Emissão : 15/03/2026 10:00:00"_s, u"1 - FILIAL 1"_s, u"2 - FILIAL 2"_s,
          u"FORNO"_s, u"SIM"_s, u"3,000"_s, u"MISTURADOR"_s, u"Total de Registros :"_s})
        EXPECT_TRUE(t.contains(esperado)) << esperado.toStdString();
    f.foto(u"relatorio_postos_trabalho"_s);
    // A new record puts the window in editing, and the count staying at 1 shows that the second
    // trigger produced no preview. This holds whether the action is disabled or its handler
    // declines, since a disabled QAction ignores trigger.
    w->actNovo->trigger();
    w->actImprimir->trigger();
    EXPECT_EQ(f.previas.size(), 1u);
}

// Printing must follow the list's current search and not reread the whole table.
TEST(ImpressoesPcp, ProductsPerPostPrintWhatTheListFound)
{
    ImpressoesFixture f;
    auto w = f.janela<TfrmPCPProdPostotrab>();
    w->ckbTodosRegistros->setChecked(false);
    w->rdbOpc1->setChecked(true);
    // Typed key by key so that the list filters as it would for a clerk; product 10 remains, and
    // product 20, MASSA, must be absent from the page.
    QTest::keyClicks(w->edtTxtPesquisa, u"10"_s);
    ASSERT_EQ(w->dataset()->RecordCount(), 1);
    w->actImprimir->trigger();
    ASSERT_EQ(f.previas.size(), 1u);
    const QStringList t = f.textos();
    EXPECT_TRUE(t.contains(u":: PCP - Produto/Material por Posto de Trabalho ::"_s));
    EXPECT_TRUE(t.contains(u"04-PRODUTO ACABADO"_s));
    EXPECT_TRUE(t.contains(u"250,000"_s));
    EXPECT_FALSE(t.contains(u"MASSA"_s));
    // "Capac. Prod./Hr", "Exige Apont." and "Estágio Final" take two lines, clear of each other.
    EXPECT_TRUE(tarvo::testing::textsStandClear(f.previas.back().second.pages.front()));
    f.foto(u"relatorio_produtos_posto_trabalho"_s);
    // An empty list prints nothing.
    w->edtTxtPesquisa->clear();
    QTest::keyClicks(w->edtTxtPesquisa, u"99"_s);
    ASSERT_EQ(w->dataset()->RecordCount(), 0);
    w->actImprimir->trigger();
    EXPECT_EQ(f.previas.size(), 1u);
}

// The page has to join three levels of data: the tree's product, its post, and the two inputs with
// their own types and quantities of 8,000 and 2,500.
TEST(ImpressoesPcp, TreesPrintTheirInputs)
{
    ImpressoesFixture f;
    auto w = f.janela<TfrmPCPArvoreFormul>();
    ASSERT_EQ(w->dataset()->RecordCount(), 1);
    w->actImprimir->trigger();
    ASSERT_EQ(f.previas.size(), 1u);
    const QStringList t = f.textos();
    for (const QString &esperado :
         {u":: PCP - Árvore de Produtos / Formulação ::"_s, u"PAO DE QUEIJO"_s, u"FORNO"_s,
          u"MASSA"_s, u"03-PRODUTO EM PROCESSO"_s, u"8,000"_s, u"POLVILHO"_s, u"2,500"_s,
          u"Qtd Padrão"_s})
        EXPECT_TRUE(t.contains(esperado)) << esperado.toStdString();
    f.foto(u"relatorio_arvore_produtos"_s);
}

} // namespace
