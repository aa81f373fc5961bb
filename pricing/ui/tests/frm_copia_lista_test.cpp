/*
 * Checks the list copy window from its opening to the messages and rows that a copy leaves behind.
 * JanelaCopia adds an MDI area with the window to the shared FerramentasLista fixture. A test
 * picks both lists with escolhe(), queues its answer and calls tlbCopiaListaClick(). listas()
 * takes a snapshot of the price tables, which lets a test prove that a refused copy changed
 * nothing.
 */
#include "pricing/ui/frm_copia_lista.h"

#include "framework/ui/form_registry.h"
#include "pricing/ui/pricing_windows.h"
#include "pricing/ui/tests/ferramentas_lista_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::pricing::testing::FerramentasLista;

namespace {

struct JanelaCopia : FerramentasLista {
    QMdiArea area;
    // Turns null by itself when the window is destroyed elsewhere, so the destructor cannot delete
    // it twice.
    QPointer<TfrmCopiaLista> w;
    JanelaCopia()
    {
        area.resize(1280, 720);
        area.show();
        w = new TfrmCopiaLista(dm.get());
        // addSubWindow() wraps the window in a frame and returns that frame, so show() acts on the
        // frame.
        area.addSubWindow(w)->show();
    }
    // The window goes first, while the MDI area and the dm it was built on still exist.
    ~JanelaCopia() { delete w.data(); }
    // Returns the items followed by the quantity ranges, for all companies and lists. The fixed
    // ORDER BY makes two snapshots of unchanged tables compare equal.
    QStringList listas()
    {
        return linhas(u"SELECT COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA FROM VD_LISTAPRECO_ITEM"
                      " ORDER BY COD_EMP, COD_LSTPRC, COD_PROD"_s) +
               linhas(u"SELECT COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN, VLR_VENDA FROM"
                      " VD_LISTAPRECO_ITEMQTD ORDER BY COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN"_s);
    }
    void escolhe(const char *origem, const char *destino)
    {
        w->escolhe(w->dblcbOrigem, QString::fromLatin1(origem));
        w->escolhe(w->dblcbDestino, QString::fromLatin1(destino));
    }
};

} // namespace

TEST(TfrmCopiaLista, OpensFromItsClassNameWithTheCompanysLists)
{
    JanelaCopia j;
    registerPricingWindows();
    EXPECT_EQ(CriaFormPorNome(u"TfrmCopiaLista"_s), j.w.data());
    EXPECT_EQ(j.w->windowTitle(), u":: Copia Lista de Preços ::"_s);
    EXPECT_EQ(j.w->lblOrigem->text(), u"Lista de Preços de Origem"_s);
    EXPECT_EQ(j.w->lblDestino->text(), u"Lista de Preços de Destino"_s);
    EXPECT_EQ(j.w->actCopiar->text(), u"Copiar"_s);
    // Chosen by description; the code is what is passed on.
    ASSERT_EQ(j.w->dblcbOrigem->count(), 2);
    EXPECT_EQ(j.w->dblcbOrigem->itemText(0), u"LISTA VAREJO"_s);
    EXPECT_EQ(j.w->dblcbOrigem->itemData(0).toString(), u"L1"_s);
    // Nothing is chosen at opening, so the origin code stays empty until the user picks a list.
    EXPECT_EQ(j.w->origem(), QString());
}

// Copying a list onto itself (or nothing onto nothing) is refused before any question.
TEST(TfrmCopiaLista, SameListIsRefusedBeforeAnyQuestion)
{
    JanelaCopia j;
    const QStringList antes = j.listas();
    // Class template deduction turns the literals into const char *, so the three pairs share one
    // type and can form the loop's list. Two empty codes are equal as well and meet the same
    // refusal.
    for (const auto &[origem, destino] :
         {std::pair{"L1", "L1"}, std::pair{"", ""}, std::pair{"L2", "L2"}}) {
        // Cleared in each round, so that a count of 1 proves there was one message and no
        // question.
        j.boxes.clear();
        j.escolhe(origem, destino);
        j.w->tlbCopiaListaClick();
        ASSERT_EQ(j.boxes.count(), 1) << origem;
        EXPECT_EQ(
            j.boxes.last().text,
            u"Lista de Origem deve ser diferente da Lista de Destino.\nOperação cancelada!"_s);
        EXPECT_EQ(j.boxes.last().icon, MessageIcon::Information);
        // The status stays empty here, unlike after a No, which sets "Copia abortada!".
        EXPECT_EQ(j.w->statusText(), QString());
    }
    EXPECT_EQ(j.listas(), antes);
}

TEST(TfrmCopiaLista, NoLeavesEverythingAndYesCopies)
{
    JanelaCopia j;
    const QStringList antes = j.listas();
    j.escolhe("L1", "L2");
    j.boxes.answerNo();
    j.w->tlbCopiaListaClick();
    EXPECT_EQ(j.boxes.last().text, u"Deseja realmente efetuar a cópia das listas?"_s);
    EXPECT_EQ(j.boxes.last().defaultButton, MessageButton::Yes);
    EXPECT_EQ(j.w->statusText(), u"Copia abortada!"_s);
    EXPECT_EQ(j.listas(), antes);

    // The same window is used again without a new choice, which shows that a No keeps both lists
    // selected.
    j.boxes.answerYes();
    j.w->tlbCopiaListaClick();
    EXPECT_EQ(j.boxes.last().text, u"Processo de cópia executado com sucesso!"_s);
    EXPECT_EQ(j.w->statusText(), u"Cópia concluída com sucesso!"_s);
    // linhas() joins the columns of a row with a colon, so product 1 at 22 reads "1:22".
    EXPECT_EQ(j.linhas(u"SELECT COD_PROD, VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1 AND"
                       " COD_LSTPRC = 'L2' ORDER BY COD_PROD"_s),
              (QStringList{u"1:22"_s, u"2:11"_s}));
    EXPECT_EQ(
        j.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD WHERE COD_LSTPRC = 'L2'"_s).toInt(),
        1);
    // The copy brings in items and ranges but leaves the destination's own description alone.
    EXPECT_EQ(j.valor(u"SELECT DESCRICAO FROM VD_LISTAPRECO WHERE COD_EMP = 1 AND"
                      " COD_LSTPRC = 'L2'"_s)
                  .toString(),
              u"LISTA ATACADO"_s);
}

// A failing copy reports the routine's text and leaves the window for another try.
TEST(TfrmCopiaLista, FailureIsReportedWithTheRoutinesText)
{
    JanelaCopia j;
    j.escolhe("L1", "L2");
    // Someone removed the destination after the window was filled.
    j.db().exec(u"DELETE FROM VD_LISTAPRECO WHERE COD_EMP = 1 AND COD_LSTPRC = 'L2'"_s);
    // The Yes is needed to get past the question: the missing destination is noticed by the copy
    // itself, not by the check of the two codes.
    j.boxes.answerYes();
    j.w->tlbCopiaListaClick();
    EXPECT_EQ(j.boxes.last().text,
              u"Problemas na cópia : Lista de preços de destino não encontrada!"_s);
    EXPECT_EQ(j.boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(j.w->statusText(), u"Problemas ao copiar!"_s);
    // A failed copy has to end its transaction too, or later statements on this connection would
    // run inside it.
    EXPECT_FALSE(j.db().inTransaction());
}

TEST(TfrmCopiaLista, Picture)
{
    JanelaCopia j;
    j.escolhe("L1", "L2");
    // The No gives the picture a status text with both lists chosen, and leaves the tables as they
    // were.
    j.boxes.answerNo();
    j.w->tlbCopiaListaClick();
    FerramentasLista::foto(j.area, u"frm_copia_lista"_s);
}
