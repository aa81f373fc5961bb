/*
 * Tests the window that moves the customers of one price list to another, inside an MDI area as in
 * the program. Each test picks the two lists, scripts the answer to the confirmation and runs the
 * action, then compares the message, the status text and the customers table. The answer has to be
 * scripted before the action runs, because the box is shown during it.
 */
#include "pricing/ui/frm_altera_lista_preco_clientes.h"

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

// The base is built first, so the rows and dm exist before the window is made.
struct JanelaAltera : FerramentasLista {
    QMdiArea area;
    QPointer<TfrmAlteraListaPreco_Clientes> w;
    JanelaAltera()
    {
        area.resize(1280, 720);
        area.show();
        w = new TfrmAlteraListaPreco_Clientes(dm.get());
        area.addSubWindow(w)->show();
    }
    // Deletes the window before the area and the base go, since it works on dm. If it is already
    // gone, the pointer is null and the delete does nothing.
    ~JanelaAltera() { delete w.data(); }
    // Company, customer and list for all companies in a fixed order, so a comparison also catches
    // a change in company 2.
    QStringList clientes()
    {
        return linhas(u"SELECT COD_EMP, COD_CLI, COD_LSTPRC FROM TCLIENTES"
                      " ORDER BY COD_EMP, COD_CLI"_s);
    }
    // An empty text stands for no list chosen.
    void escolhe(const char *origem, const char *destino)
    {
        w->escolhe(w->dblcbOrigem, QString::fromLatin1(origem));
        w->escolhe(w->dblcbDestino, QString::fromLatin1(destino));
    }
};

} // namespace

TEST(TfrmAlteraListaPreco_Clientes, OpensFromItsClassName)
{
    JanelaAltera j;
    // The class name can be looked up only after registration. The lookup must then return the
    // window already open, not a second one.
    registerPricingWindows();
    EXPECT_EQ(CriaFormPorNome(u"TfrmAlteraListaPreco_Clientes"_s), j.w.data());
    EXPECT_EQ(j.w->windowTitle(), u":: Altera Lista de Preços dos Clientes  ::"_s);
    EXPECT_EQ(j.w->lblOrigem->text(), u"Clientes da vinculados à lista de preços"_s);
    EXPECT_EQ(j.w->lblDestino->text(), u"serão vinculados à lista de preços"_s);
    EXPECT_EQ(j.w->actAlterarListaClientes->text(), u"Alterar"_s);
    EXPECT_EQ(j.w->actAlterarListaClientes->toolTip(), u"Alterar Clientes da Lista de Preços "_s);
    EXPECT_EQ(j.w->actAlterarListaClientes->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
}

TEST(TfrmAlteraListaPreco_Clientes, NoLeavesTheCustomersAndYesMovesThem)
{
    JanelaAltera j;
    // Taken before anything runs, so that refusing can be shown to leave the table exactly as it
    // was.
    const QStringList antes = j.clientes();
    j.escolhe("L1", "L2");
    j.boxes.answerNo();
    j.w->actAlterarListaClientesExecute();
    EXPECT_EQ(
        j.boxes.last().text,
        u"Deseja realmente efetuar a alteração dos clientes da lista de preços L1 para L2?"_s);
    EXPECT_EQ(j.w->statusText(), u"Alteração abortada!"_s);
    EXPECT_EQ(j.clientes(), antes);

    j.boxes.answerYes();
    j.w->actAlterarListaClientesExecute();
    EXPECT_EQ(j.boxes.last().text, u"Processo de alteração executado com sucesso!"_s);
    EXPECT_EQ(j.w->statusText(), u"Alteração concluída!"_s);
    // Customers 10 and 11 move from L1 to L2 and 12 was there already. Customer 10 of company 2
    // keeps its own L1.
    EXPECT_EQ(j.clientes(), (QStringList{u"1:10:L2"_s, u"1:11:L2"_s, u"1:12:L2"_s, u"2:10:L1"_s}));
}

// The same list twice runs the procedure, which moves nobody.
TEST(TfrmAlteraListaPreco_Clientes, SameListTwiceRunsAndMovesNothing)
{
    JanelaAltera j;
    const QStringList antes = j.clientes();
    // Customer 12 is on L2, so the run has a row it could touch, and the table must still come out
    // the same.
    j.escolhe("L2", "L2");
    j.boxes.answerYes();
    j.w->actAlterarListaClientesExecute();
    EXPECT_EQ(j.boxes.last().text, u"Processo de alteração executado com sucesso!"_s);
    EXPECT_EQ(j.clientes(), antes);

    // Without a destination the routine refuses and the window says so.
    j.escolhe("L1", "");
    // The confirmation comes even without a destination, so it needs an answer; the refusal
    // follows after the Yes.
    j.boxes.answerYes();
    j.w->actAlterarListaClientesExecute();
    EXPECT_EQ(j.boxes.last().text,
              u"Problemas na alteração : Lista de preços de destino não encontrada!"_s);
    EXPECT_EQ(j.boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(j.w->statusText(), u"Problemas ao alterar!"_s);
    EXPECT_EQ(j.clientes(), antes);
}

TEST(TfrmAlteraListaPreco_Clientes, Picture)
{
    JanelaAltera j;
    j.escolhe("L1", "L2");
    // The whole area is checked, not the window alone, so its frame inside the MDI area is
    // included.
    FerramentasLista::foto(j.area, u"frm_altera_lista_preco_clientes"_s);
}
