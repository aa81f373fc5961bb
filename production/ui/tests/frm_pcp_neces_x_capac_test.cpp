// Needs against capacity: the plan's posts with their hours and marks, the current post's
// products, "Validações" and the print.

#include "production/ui/frm_pcp_neces_x_capac.h"

#include "janelas_fixture.h"

#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/painted_texts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// A plan with one final product on the oven and one intermediate on the mixer. Printed documents
// land in previas, in the order printed, so a test can read the pages after the click.
struct Fixture : CadastrosFixture {
    std::vector<report::Document> previas;
    Fixture()
    {
        // The hook is global and holds this, so the destructor has to clear it: a print after the
        // fixture is gone would write into a dead vector.
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { previas.push_back(d); });
        auto &db = t.db();
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM) VALUES"
                " (1, 10, 'PAO DE QUEIJO', 'KG', '04'), (1, 20, 'MASSA', 'KG', '03')"_s);
        db.exec(u"INSERT INTO PCP_POSTO_TRAB (COD_EMP, COD_DIV, COD_POSTO, DESCRICAO,"
                " EQUIPE_QTD, ESTOQUE_INTER) VALUES (1, 1, 1, 'FORNO', 1, 'N'), (1, 1, 2,"
                " 'MISTURADOR', 1, 'N')"_s);
        // A QDateTime built from a valid date and a null QTime starts at midnight, so both dates
        // are stored without an hour of their own.
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                " DESC_PLANO_PROD, COD_PARAM, DATA_INI, DATA_FIM) VALUES (1, 1, 9, 'PLANO DE"
                " MARCO', 3, ?, ?)"_s,
                {QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime())});
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                " COD_PROD, INTERMEDIARIO, QTD_PRODUCAO) VALUES (1, 1, 9, 10, 'N', 125),"
                " (1, 1, 9, 20, 'S', 30)"_s);
        // The rates give the hours expected below: 125 / 50 = 2.5 for product 10 and 30 / 20 = 1.5
        // for product 20. The setup minutes are not part of those hours, or product 10 would show
        // more than 2 hours and 30 minutes.
        db.exec(u"INSERT INTO PCP_PROD_POSTO_TRAB (COD_EMP, COD_DIV, COD_PROD, COD_POSTO, UNID,"
                " TIPO_ITEM, LOTE_MIN, CAPAC_PRODUCAO_HR, SETUP_MIN) VALUES (1, 1, 10, 1, 'KG',"
                " '04', 100, 50, 15), (1, 1, 20, 2, 'KG', '03', 50, 20, 10)"_s);
        // Only post 1 gets hours, under parameter 3, the one the plan names. Its 2 hours are below
        // the 2.5 needed, which brings out the marks.
        db.exec(u"INSERT INTO PCP_HRS_DISP_POSTO_TRAB (COD_EMP, COD_HRS_DISP, COD_DIV, COD_PARAM,"
                " COD_POSTO, QTD_HRS) VALUES (1, 1, 1, 3, 1, 2)"_s);
    }
    ~Fixture() { report::setPreviewHook({}); }
};

// A branch and a plan named longer than their fields show the start of their names: the
// branch's code, not the tail of its company name.
TEST(TfrmPCPNecesXCapac, LongNamesShowTheirStart)
{
    Fixture f;
    f.t.db().exec(u"UPDATE TDIVISAO SET RAZAO_SOCIAL = 'DISTRIBUIDORA DE ALIMENTOS DEMONSTRACAO"
                  " LTDA - MATRIZ' WHERE COD_EMP = 1 AND COD_DIV = 1"_s);
    auto w = f.janela<TfrmPCPNecesXCapac>();
    // A fixed window size keeps the field width steady, which the last check compares with the
    // text.
    w->resize(1008, 600);
    w->UsaPlano(9);
    // Pending layout events run first, so cursor and widths are read as the user would see them.
    QCoreApplication::processEvents();
    for (QLineEdit *e : {w->edtFilial, w->edtDescPlano}) {
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_EQ(e->cursorPosition(), 0);
    }
    EXPECT_TRUE(w->edtFilial->text().startsWith(u"001 - DISTRIBUIDORA"_s));
    // Guards the test itself: if the name fitted its field, the cursor at 0 would prove nothing.
    EXPECT_LT(w->edtFilial->width(),
              w->edtFilial->fontMetrics().horizontalAdvance(w->edtFilial->text()));
}

TEST(TfrmPCPNecesXCapac, ThePostsOfThePlanWithTheirMarksAndTheCurrentPostsProducts)
{
    Fixture f;
    auto w = f.janela<TfrmPCPNecesXCapac>();
    EXPECT_EQ(w->windowTitle(), u":: PCP - Necessidades vs Capacidade ::"_s);
    w->UsaPlano(9);
    EXPECT_EQ(w->edtFilial->text(), u"001 - FILIAL 1"_s);
    ASSERT_EQ(w->grdPostos->rowCount(), 2);
    EXPECT_EQ(w->grdPostos->item(0, 1)->text(), u"FORNO"_s);
    // 125 at 50 an hour: 2.5 hours against 2 available.
    EXPECT_EQ(w->grdPostos->item(0, 3)->text(),
              u" Somatória de horas necessárias dos itens excede o total de horas disponíveis |"_s);
    EXPECT_TRUE(w->grdPostos->item(0, 4)->data(Qt::UserRole).toBool());
    ASSERT_EQ(w->grdItens->rowCount(), 1);
    EXPECT_EQ(w->grdItens->item(0, 7)->text(), u"2 horas e 30 minutos"_s);
    EXPECT_EQ(w->grdItens->item(0, 9)->text(),
              u" Quantidade a ser produzida é maior que a capacidade |"_s);
    // Moving to the second post reloads the products list. It again has one row, so the name and
    // hours checked next tell the new content from the old.
    w->grdPostos->setCurrentCell(1, 0);
    ASSERT_EQ(w->grdItens->rowCount(), 1);
    EXPECT_EQ(w->grdItens->item(0, 1)->text(), u"MASSA"_s);
    EXPECT_EQ(w->grdItens->item(0, 7)->text(), u"1 horas e 30 minutos"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_neces_x_capac"_s);

    w->btnValidacoes->click();
    ASSERT_EQ(f.caixas.texts().size(), 1);
    EXPECT_TRUE(f.caixas.texts().front().contains(u"- Quantidade a produzir deve estar dentro da"
                                                  " capacidade;"_s));
    w->btnImprimir->click();
    // The count is asserted because back() on an empty vector is undefined.
    ASSERT_EQ(f.previas.size(), 1u);
    QStringList textos;
    for (const report::Element &e : f.previas.back().pages.front().elements)
        if (e.kind == report::ElementKind::Text)
            textos << e.text;
    for (const QString &t : {u":: PCP - Necessidades vs Capacidade ::"_s, u"1 - FORNO"_s,
                             u"2 horas e 30 minutos"_s, u"Plano de Produção : 9 - PLANO DE MARCO"_s})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString();
    const report::Document &d = f.previas.back();
    // The column titles wider than their columns take two lines, clear of each other.
    EXPECT_TRUE(tarvo::testing::textsStandClear(d.pages.front()));
    // At 5 pixels per millimetre, the same scale passed to paintPage, the page fills the image
    // exactly.
    QImage imagem(int(d.setup.widthMm * 5), int(d.setup.heightMm * 5), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    report::paintPage(p, d.pages.front(), 5);
    // The painter is ended before the image is saved, so nothing is still drawing on it.
    p.end();
    tarvo::testing::salvaFoto(imagem, u"frm_pcp_neces_x_capac_impressao"_s);

    w->UsaPlano(99); // not the company's: the window clears
    EXPECT_EQ(w->grdPostos->rowCount(), 0);
    EXPECT_TRUE(w->edtCodPlano->text().isEmpty());
}

} // namespace
