// The branch transfer window over two databases, opened from its payables row.

#include "payables/ui/frm_transf_titulos_filiais.h"

#include "framework/app/module_menu_table.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/window_opener.h"
#include "payables/tests/transferencia_filiais_fixture.h"
#include "payables/ui/payables_windows.h"
#include "receivables/menus_financeiros.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::payables;
using namespace Qt::StringLiterals;

// Takes the transfer from the menu row to the result: the window is opened by class name, lists
// the paid instalments for another branch, refuses to send with nothing to send or nothing ticked,
// and then sends three of which one fails.
TEST(TfrmTransfTitulosFiliais, OpensFromItsRowListsAndSendsTheTickedInstalments)
{
    tarvo::payables::testing::Transferencia f;
    tarvo::testing::ScriptedMessages caixas;
    db::TRyApplicationContext::SetConnections(&f.origem);
    db::TRyApplicationContextUserData u;
    u.companyCode = 1;
    u.userCode = 7;
    u.name = u"CARLA"_s;
    db::TRyApplicationContext::SetUserData(u);
    f.origem.exec(u"UPDATE TUSUARIOS SET HABVISFIL = 'N'"_s);
    // The opener finds the window by the class named in the menu row, so the registration has to
    // come first.
    registerPayablesWindows();
    const app::LinhaMenuModulo *linha = app::LinhaPorCaption(
        receivables::TabelaMenuPagar(), u"Transferência entre Filiais - C.P"_s);
    ASSERT_NE(linha, nullptr);
    // Null when nothing was opened or when the class is another; the assertion then prints the
    // messages shown so far.
    auto *w = qobject_cast<TfrmTransfTitulosFiliais *>(
        ui::windowOpener().open(linha->classe, ui::ModoAbertura()));
    ASSERT_NE(w, nullptr) << caixas.texts().join(u" | "_s).toStdString();
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Transferência de Títulos/Parcelas entre Filiais ::"_s);
    // The destination lookup starts at branch 1: nothing goes from branch 1 to itself.
    EXPECT_EQ(w->wwdbgdParcelas->rowCount(), 0);
    w->btnEnviarDadosClick();
    // Chosen by branch code and not by position in the lookup.
    w->dblckFilialDestino->setCurrentIndex(w->dblckFilialDestino->findData(2));
    w->CarregaParcelas();
    ASSERT_EQ(w->wwdbgdParcelas->rowCount(), 3);
    EXPECT_EQ(w->lblQtdTitulos->text(), u"Qtd. de Títulos: 3"_s);
    EXPECT_EQ(w->lblValorTotal->text(), u"Valor Total: R$ 240,00"_s);
    EXPECT_EQ(w->lblValorPago->text(), u"Valor Total Pago: R$ 240,00"_s);
    w->btnEnviarDadosClick();
    // The first message comes from the click on the empty list, the second from the click with
    // three rows and none ticked.
    EXPECT_EQ(caixas.texts(), (QStringList{u"Não há parcelas disponíveis para transferência!"_s,
                                           u"Não há parcelas selecionadas para integração!"_s}));
    caixas.clear();
    w->chkSelecionaTodos->setChecked(true);
    // setChecked does not emit clicked, so the handler that ticks the rows is called here.
    w->chkSelecionaTodosClick();
    caixas.answerYes();
    w->btnEnviarDadosClick();
    EXPECT_EQ(caixas.shown().first().text,
              u"CARLA, deseja realmente fazer a integração das parcelas selecionadas?"_s);
    EXPECT_EQ(caixas.last().text, u"CARLA ATENÇÃO! Algumas das parcelas selecionadas não foram"
                                  " integradas! Verifique o log de cada uma!"_s);
    // Two sent and one failed account for the three rows; the failed one is the last, shown in
    // red.
    EXPECT_EQ(w->lblOk->text(), u"2 PARCELAS ENVIADAS COM SUCESSO!"_s);
    EXPECT_EQ(w->lblErro->text(), u"1 PARCELA NÃO ENVIADA POR ERRO!"_s);
    EXPECT_EQ(w->stbPainel0->text(), u"Concluído!"_s);
    EXPECT_FALSE(w->btnEnviarDados->isEnabled());
    EXPECT_EQ(w->wwdbgdParcelas->item(0, 14)->text(), u"Integrado com sucesso!"_s);
    EXPECT_EQ(w->wwdbgdParcelas->item(2, 0)->foreground().color(), QColor(Qt::red));
    // The fixture's own count agrees with the label.
    EXPECT_EQ(f.transferidas(), 2);
    tarvo::testing::expectFitsClerkScreens(w, u"frm_transf_titulos_filiais"_s);
    // The opener holds this window, not the test. It is closed before the databases go out of
    // scope with f.
    ui::windowOpener().closeAll(u"TfrmTransfTitulosFiliais"_s);
}
