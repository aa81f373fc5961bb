/*
 * Checks the search window template through a subclass that records each search as the chosen
 * option's index and the typed text. The single test fills the options, types, searches by
 * shortcut and by button, then closes the window with Ctrl+F.
 */
#include "framework/ui/frm_temp_pesq.h"

#include "framework/testing/layout_check.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// A descendant: "Localizar" counts its searches with the text and the chosen kind.
class Pesquisa final : public TfrmTempPesq {
public:
    QStringList buscas;

protected:
    void actLocalizarExecute() override
    {
        buscas << u"%1:%2"_s.arg(pesquisa()).arg(edtPesq->text());
    }
};

} // namespace

TEST(TfrmTempPesq, TheTemplateSearchesByTheChosenKindInUpperCaseAndCloses)
{
    Pesquisa w;
    // Each text becomes a radio button in the same order, with the first one chosen, so pesquisa()
    // starts at 0.
    w.definePesquisas({u"Código"_s, u"Data"_s});
    EXPECT_EQ(w.rgPesq->title(), u"Pesquisa por"_s);
    const QList<QRadioButton *> opcoes = w.rgPesq->findChildren<QRadioButton *>();
    ASSERT_EQ(opcoes.size(), 2);
    EXPECT_EQ(w.pesquisa(), 0);
    EXPECT_EQ(w.dbgPesq->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(w.actLocalizar->text(), u"Localizar"_s);
    EXPECT_EQ(w.actFechar->text(), u"Fechar"_s);

    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClicks(w.edtPesq, u"rota"_s);
    EXPECT_EQ(w.edtPesq->text(), u"ROTA"_s);
    opcoes[1]->setChecked(true);
    QTest::keyClick(w.edtPesq, Qt::Key_L, Qt::ControlModifier);
    w.btnLocalizar->click();
    // Ctrl+L and the button lead to the same search, hence two equal entries; 1 is the second
    // option, "Data".
    EXPECT_EQ(w.buscas, (QStringList{u"1:ROTA"_s, u"1:ROTA"_s}));
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_temp_pesq"_s);

    // Activated again after the layout check, because Ctrl+F needs an active window to fire.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(w.dbgPesq, Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(w.isVisible());
}
