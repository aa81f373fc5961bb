// The needs window: a plan opened for the first time generates without asking, opened again
// shows the stored needs and "Atualizar" asks; the lists, their order, the print.

#include "production/ui/frm_pcp_necessidades.h"

#include "janelas_fixture.h"

#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "production/ui/frm_pesquisas_pcp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// One plan whose needs can be worked out by hand, and a second plan without items. Documents sent
// to the preview are kept in previas, and the destructor removes the hook because it holds this.
struct Fixture : CadastrosFixture {
    std::vector<report::Document> previas;

    Fixture()
    {
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { previas.push_back(d); });
        auto &db = t.db();
        const struct {
            int cod;
            const char16_t *descricao;
        } produtos[] = {{10, u"PAO DE QUEIJO"}, {20, u"MASSA"},   {30, u"POLVILHO"},
                        {40, u"QUEIJO"},        {60, u"BISCOITO"}};
        for (const auto &p : produtos)
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM)"
                    " VALUES (1, ?, ?, 'KG', '04')"_s,
                    {p.cod, QString::fromUtf16(p.descricao)});
        db.exec(u"INSERT INTO PCP_PARAM (COD_EMP, COD_DIV, COD_PARAM, DESCRICAO, DT_PLANO_INI,"
                " DT_PLANO_FIM) VALUES (1, 1, 3, 'MARCO', ?, ?)"_s,
                {QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime())});
        // Plan 11 shares the dates and parameter of plan 9 but gets no item rows, so it stands for
        // a plan with nothing to produce.
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                " DESC_PLANO_PROD, COD_PLANO_VENDAS, COD_PARAM, DATA_INI, DATA_FIM) VALUES"
                " (1, 1, 9, 'PLANO DE MARCO', 7, 3, ?, ?), (1, 1, 11, 'PLANO VAZIO', 7, 3, ?, ?)"_s,
                {QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime()),
                 QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime())});
        // Product 60 is planned twice, 10 as a final product and 5 as an intermediate, and must
        // show as one row of 15. Product 20 has different produced and sales quantities, 20 and
        // 25, so using the wrong column would change the needs.
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                " COD_PROD, INTERMEDIARIO, UNID, QTD_PRODUCAO, QTD_PLANO_VENDAS) VALUES"
                " (1, 1, 9, 10, 'N', 'KG', 100, 100), (1, 1, 9, 60, 'N', 'KG', 10, 10),"
                " (1, 1, 9, 20, 'S', 'KG', 20, 25), (1, 1, 9, 60, 'S', 'KG', 5, 5)"_s);
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, QTD,"
                " PERDA) VALUES (1, 1, 1, 10, 10, 0), (1, 1, 2, 20, 1, 0), (1, 1, 3, 60, 1, 0)"_s);
        // Tree quantities count per base quantity of the parent. Product 30 is needed 20 x 1 for
        // product 20 and 15 x 0.5 for product 60, 27.5 in all. Product 40 is needed 100 / 10 x 1
        // for product 10 and 15 x 2 for product 60, 40 in all.
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD,"
                " UNID, QTD, PERDA) VALUES (1, 1, 1, 20, 'KG', 2, 0), (1, 1, 1, 40, 'KG', 1, 0),"
                " (1, 1, 2, 30, 'KG', 1, 0), (1, 1, 3, 30, 'KG', 0.5, 0), (1, 1, 3, 40, 'KG', 2,"
                " 0)"_s);
        // Stock is taken off the need and the result stops at zero: 27.5 - 10 = 17.5 for product
        // 30, while 40 - 50 shows as 0 and not as -10.
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, 1, 30, 10), (1, 1, 40, 50)"_s);
    }
    ~Fixture() { report::setPreviewHook({}); }
};

// Texts of one column from top to bottom, so a single comparison checks both the rows and their
// order. Each cell must hold an item, as a null one would be dereferenced.
QStringList coluna(QTableWidget *g, int c)
{
    QStringList v;
    for (int r = 0; r < g->rowCount(); ++r)
        v << g->item(r, c)->text();
    return v;
}

TEST(TfrmPCPNecessidades, AFirstOpeningGeneratesAndAtualizarAsksBeforeGeneratingAgain)
{
    Fixture f;
    auto w = f.janela<TfrmPCPNecessidades>();
    EXPECT_EQ(w->windowTitle(), u":: Necessidades ::"_s);
    // Before a plan is chosen the start date is not the plan's; UsaPlano replaces it with
    // 01/03/2026.
    EXPECT_EQ(w->edtDataIni->text(), u"15/03/2026"_s);
    w->UsaPlano(9);
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u'\n').toStdString();
    EXPECT_EQ(w->edtDescPlanoProd->text(), u"PLANO DE MARCO"_s);
    EXPECT_EQ(w->edtFilial->text(), u"1 - FILIAL 1"_s);
    EXPECT_EQ(w->edtDataIni->text(), u"01/03/2026"_s);
    EXPECT_EQ(coluna(w->grdItens, 1), (QStringList{u"BISCOITO"_s, u"PAO DE QUEIJO"_s}));
    EXPECT_EQ(coluna(w->grdItens, 3), (QStringList{u"15,000"_s, u"100,000"_s}));
    EXPECT_EQ(coluna(w->grdSemiAcabados, 0), QStringList{u"20"_s});
    EXPECT_EQ(coluna(w->grdInsumos, 1), (QStringList{u"POLVILHO"_s, u"QUEIJO"_s}));
    EXPECT_EQ(coluna(w->grdInsumos, 5), (QStringList{u"17,500"_s, u"0,000"_s}));
    // The generation was stored, which is what makes the second opening below read instead of
    // generate.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_NECESSIDADES"_s), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_necessidades"_s);

    // Ordered by need, descending.
    w->rdgOrdemInsumos[3]->setChecked(true);
    w->cbbOrdemInsumos->setCurrentIndex(1);
    EXPECT_EQ(coluna(w->grdInsumos, 0), (QStringList{u"30"_s, u"40"_s}));

    // Opened again: the stored needs, no question; "Atualizar" asks.
    auto outra = f.janela<TfrmPCPNecessidades>();
    // The stock changes behind the stored needs. The 17.5 still shown after opening proves that
    // nothing was generated again; a new run would give 27.5.
    f.t.db().exec(u"UPDATE CE_ESTOQUEFILIAL SET ESTOQUE = 0 WHERE COD_PROD = 30"_s);
    outra->UsaPlano(9);
    EXPECT_TRUE(f.caixas.empty());
    EXPECT_EQ(coluna(outra->grdInsumos, 5), (QStringList{u"17,500"_s, u"0,000"_s}));
    // The answer is queued before the click, since the question is asked while click() is still
    // running.
    f.caixas.answerNo();
    outra->btnGerarNecessidades->click();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Necessidade de itens já gerado, deseja gerar novamente?"_s});
    EXPECT_EQ(coluna(outra->grdInsumos, 5), (QStringList{u"17,500"_s, u"0,000"_s}));
    f.caixas.clear();
    f.caixas.answerYes();
    outra->btnGerarNecessidades->click();
    // With the stock of product 30 at zero its whole need of 27.5 remains.
    EXPECT_EQ(coluna(outra->grdInsumos, 5), (QStringList{u"27,500"_s, u"0,000"_s}));
    // Generating again replaces the stored needs; it does not add a second set beside them.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_NECESSIDADES"_s), 1);

    outra->btnImprimir->click();
    ASSERT_EQ(f.previas.size(), 1u);
    QStringList textos;
    for (const report::Element &e : f.previas.back().pages.front().elements)
        if (e.kind == report::ElementKind::Text)
            textos << e.text;
    for (const QString &t : {u":: PCP - Necessidades ::"_s, u"ITENS A PRODUZIR"_s,
                             u"INSUMOS NECESSÁRIOS AOS ITENS"_s,
                             u"SEMIACABADOS NECESSÁRIOS AOS ITENS"_s, u"27,500"_s,
                             u"Plano de Produção : 9 - PLANO DE MARCO"_s})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString();
    const report::Document &d = f.previas.back();
    QImage imagem(int(d.setup.widthMm * 5), int(d.setup.heightMm * 5), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    report::paintPage(p, d.pages.front(), 5);
    p.end();
    tarvo::testing::salvaFoto(imagem, u"frm_pcp_necessidades_impressao"_s);
}

TEST(TfrmPCPNecessidades, APlanWithoutProductsEmptiesTheListsAndACancelledSearchKeepsThem)
{
    Fixture f;
    auto w = f.janela<TfrmPCPNecessidades>();
    // No plan has been chosen yet, so the button only tells the user to choose one.
    w->btnGerarNecessidades->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Escolha um Plano de Produção!"_s});
    f.caixas.clear();
    w->UsaPlano(9);
    ASSERT_EQ(w->grdItens->rowCount(), 2);
    {
        // The search closed with an empty list: the fields clear, the lists stay.
        f.t.db().exec(u"UPDATE PCP_PLANO_PRODUCAO SET COD_EMP = 5"_s);
        // The search is modal and holds the call that opens it, so the timer must be running
        // beforehand; it fires inside the dialog's own event loop and closes it. The block ends
        // the timer's life, so it cannot reject a later search.
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [] {
            // The cast gives null when no modal window is up or it is of another type, and that
            // tick does nothing.
            if (auto *b = qobject_cast<TfrmPCPPesqPlanoProd *>(QApplication::activeModalWidget()))
                b->reject();
        });
        timer.start();
        w->btnPesqPlanoProdClick();
        // The plans return to company 1 before UsaPlano(11), which has to find its plan there.
        f.t.db().exec(u"UPDATE PCP_PLANO_PRODUCAO SET COD_EMP = 1"_s);
    }
    EXPECT_TRUE(w->edtCodPlanoProd->text().isEmpty());
    EXPECT_EQ(w->grdItens->rowCount(), 2);
    w->UsaPlano(11);
    EXPECT_EQ(w->grdItens->rowCount(), 0);
    EXPECT_EQ(w->grdInsumos->rowCount(), 0);
    // Boxes shown while plan 11 was opened are dropped, so the next check sees the button's
    // message alone.
    f.caixas.clear();
    w->btnGerarNecessidades->click();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Não há itens a produzir para o Plano de Produção selecionado!"_s});
}

} // namespace
