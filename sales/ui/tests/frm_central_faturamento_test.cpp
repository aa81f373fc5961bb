/*
 * Drives the billing wizard against a test database and checks, page by page, what it does to the
 * orders it holds. The fixture opens the window, runs the search and writes validation results.
 * The tests then move with goNext() or goTo() and compare the page, the message boxes and the
 * order rows. The column to follow is STATUS_PED: a search turns a free order from 'D' to 'H', and
 * leaving the wizard or dropping the order turns it back to 'D'. A run has to start with abre(),
 * then pesquisa(), because the later pages work on the list the search leaves in cdsPedidos.
 */
#include "sales/ui/frm_central_faturamento.h"

#include "framework/db/dataset_field.h"
#include "framework/db/dataset_model.h"
#include "framework/db/statement_recorder.h"
#include "framework/ui/form_registry.h"
#include "framework/testing/layout_check.h"
#include "sales/tests/central_faturamento_fixture.h"
#include "sales/ui/sales_windows.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// Adds the window and a statement recorder to the base fixture, which brings the database, the
// scripted message boxes and the order helpers. Expected box answers have to be queued before the
// click that opens the box.
class CentralJanelaTest : public tarvo::sales::testing::CentralFaturamentoTest {
protected:
    // Owned by the fixture and not by the test body, so the destructor decides when the window
    // goes, even after a failed ASSERT.
    std::unique_ptr<TfrmCentralFaturamento> janela;
    // Declared after janela, so it would be destroyed first. That is why the destructor ends the
    // window and detaches the recorder by hand.
    db::StatementRecorder gravador;

    CentralJanelaTest()
    {
        // Gives the movement-type combo a draft type to choose, which the refused search needs.
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, HAB_VENDA,"
                " ATIVO) VALUES (1, 2, 'PED RASCUNHO AFV', 'S', 'S', 'S')"_s);
        // No WHERE here: it also activates the types that were already in the table.
        db.exec(u"UPDATE VD_TIPOMOVTO SET ATIVO = 'S'"_s);
        // Attached after the inserts above, so the recorder holds none of the set-up statements.
        db.setStatementRecorder(&gravador);
    }
    ~CentralJanelaTest() override
    {
        // The window goes while the recorder is still attached and alive; the pointer to it is
        // cleared next, before the member is destroyed.
        janela.reset();
        db.setStatementRecorder(nullptr);
    }

    // The searches run: each takes its holds in one statement.
    int pesquisas() const
    {
        // Adds up runs instead of counting entries, so one entry that ran twice counts as two
        // searches. The total covers the whole test, from the constructor on.
        int n = 0;
        for (const db::RecordedStatement &s : gravador.statements())
            if (s.sql.startsWith(u"UPDATE PV_PEDIDO SET STATUS_PED = 'H', COD_USER_STATUS_PED"_s))
                n += s.runs;
        return n;
    }

    // Builds and shows the window. The reference is good until the next call or the end of the
    // test, since janela owns the object.
    TfrmCentralFaturamento &abre()
    {
        janela = std::make_unique<TfrmCentralFaturamento>(db);
        // Printing becomes a call that does nothing, so finalising an order needs no printer.
        janela->imprimePedido = [](int, int) {};
        // The size matters to the opening test: Qt enlarges a window whose layout needs more, and
        // the width would then no longer be 1280.
        janela->resize(1280, 720);
        janela->show();
        return *janela;
    }
    // Start → selection, a search over December, every order selected.
    void pesquisa(TfrmCentralFaturamento &w, bool todos = true)
    {
        // Expects the start page or the selection page. A failed ASSERT below leaves this helper
        // only; the calling test carries on.
        w.goNext();
        ASSERT_EQ(w.currentId(), TfrmCentralFaturamento::jvWizPgcFiltrarPedidos);
        w.wwdtpIni->setDate(QDate(2026, 12, 1));
        w.wwdtpFim->setDate(QDate(2026, 12, 31));
        w.cxbtnPesquisarPedidos->click();
        if (todos) {
            w.chkSelecionaTodos->click();
        }
    }
    // Writes one result into a column of all the orders in the current view, as if that check had
    // run. It does not touch the Next button, so callers follow it with setNextEnabled() where the
    // page needs it.
    void valida(TfrmCentralFaturamento &w, const char *campo, const char *valor)
    {
        db::Dataset &p = w.central().cdsPedidos;
        // Keeps the grids from following the cursor through the loop; the matching
        // EnableControls() comes after the cursor is back on the first order.
        p.DisableControls();
        for (p.First(); !p.Eof(); p.Next()) {
            p.Edit();
            p.FieldByName(QString::fromLatin1(campo)).SetAsString(QString::fromLatin1(valor));
            p.Post();
        }
        p.First();
        p.EnableControls();
    }
    // Checks the layout and saves a picture under the same name: "inicio" gives
    // central_faturamento_inicio for both.
    void grava(QWidget &w, const QString &nome)
    {
        tarvo::testing::expectFitsClerkScreens(&w, u"central_faturamento_"_s + nome);
        tarvo::testing::salvaFoto(w.grab().toImage(), u"central_faturamento_"_s + nome);
    }
};

TEST_F(CentralJanelaTest, OpensFromItsRegisteredClassWithTheGreeting)
{
    // Needed for the name check only, since abre() constructs the window directly and not through
    // the registry.
    registerSalesWindows();
    EXPECT_TRUE(isFormClassRegistered(u"TfrmCentralFaturamento"_s));
    TfrmCentralFaturamento &w = abre();
    EXPECT_EQ(w.windowTitle(), u":: Central de Faturamento ::"_s);
    // Compares the end of the subtitle, leaving whatever precedes the user's name open.
    EXPECT_TRUE(w.stepSubtitle(TfrmCentralFaturamento::jvWizPgcInicio)
                    .endsWith(u"ANA SOUZA, seja bem vindo a Central de Faturamento do Tarvo!"_s));
    // With the fixture's own parameters the stock page is not offered; a later test sets two
    // parameters to bring it in.
    EXPECT_TRUE(w.isSkipped(TfrmCentralFaturamento::jvWizPgcEstoque));
    // Every page fits a 1280 x 720 screen.
    EXPECT_LE(w.minimumSizeHint().width(), 1280);
    EXPECT_LE(w.minimumSizeHint().height(), 720);
    // Still the width asked for in abre(), so the layout did not push the window wider.
    EXPECT_EQ(w.width(), 1280);
    grava(w, u"inicio"_s);
    // The first item of every combo means all.
    for (QComboBox *c : {w.cbbFilial, w.cbbVendedor, w.cbbItinerario, w.cbbTipoMovto}) {
        // Index 0 is preselected, so a search with untouched combos is not narrowed by them.
        EXPECT_EQ(c->currentIndex(), 0) << c->objectName().toStdString();
        EXPECT_TRUE(c->currentText().startsWith(u"000"_s)) << c->objectName().toStdString();
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

// Each refusal comes before the search routine runs.
TEST_F(CentralJanelaTest, ASearchWithBadFiltersIsRefusedBeforeItRuns)
{
    // An order that exists and is free: if a refused search ran after all, its status would no
    // longer be 'D'.
    pedido(500);
    TfrmCentralFaturamento &w = abre();
    w.goNext();
    // One refused search: the filters to set and the one message expected, which also labels the
    // failure output.
    struct Caso {
        QDate inicio;
        QDate fim;
        bool rascunho;
        QString mensagem;
    };
    // The first range is reversed by a single day, 20 to 19 December. The second range is in
    // order, so only the draft type can cause its refusal.
    const Caso casos[] = {
        {QDate(2026, 12, 20), QDate(2026, 12, 19), false, u"Data inicial maior que a final!"_s},
        {QDate(2026, 12, 1), QDate(2026, 12, 31), true,
         u"Não é permitido finalizar um pedido Rascunho AFV!"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // The texts are compared as a whole list, so the message of the round before has to go.
        boxes.clear();
        w.wwdtpIni->setDate(c.inicio);
        w.wwdtpFim->setDate(c.fim);
        // Searched by contained text because the items do not consist of the name alone; index 0
        // is the entry for all types.
        w.cbbTipoMovto->setCurrentIndex(
            c.rascunho ? w.cbbTipoMovto->findText(u"PED RASCUNHO AFV"_s, Qt::MatchContains) : 0);
        // findText() gives -1 when the type is absent, and the search would then run without the
        // filter under test.
        ASSERT_GE(w.cbbTipoMovto->currentIndex(), 0);
        w.cxbtnPesquisarPedidos->click();
        EXPECT_EQ(boxes.texts(), QStringList{c.mensagem});
        EXPECT_EQ(pesquisas(), 0);
        // After the draft refusal the combo is back on the entry for all types. In the date case
        // it was there from the start.
        EXPECT_EQ(w.cbbTipoMovto->currentIndex(), 0);
        EXPECT_EQ(campo(500, "STATUS_PED"), u"D"_s);
    }
}

// A second search, "Voltar ao início" and closing the window each give back every order.
TEST_F(CentralJanelaTest, SearchingAgainGoingBackOrClosingGivesEveryOrderBack)
{
    // Two orders, so that one can be taken by another desk while the other stays with this window.
    pedido(500);
    pedido(501);
    TfrmCentralFaturamento &w = abre();
    pesquisa(w);
    EXPECT_EQ(w.lblTotalPedidos->text(), u"Total de 2 pedidos"_s);
    grava(w, u"selecao"_s);
    EXPECT_EQ(campo(500, "STATUS_PED"), u"H"_s);
    // Another desk takes 501 meanwhile (a stale hold taken over): ours is not released over it.
    db.exec(u"UPDATE PV_PEDIDO SET STATUS_PED = 'B', ESTACAO_STATUS_PED = 'CAIXA9'"
            " WHERE COD_PED = 501"_s);
    // The second search first lets go of the holds of the first one, then takes holds again on
    // what is free.
    w.cxbtnPesquisarPedidos->click();
    // One from pesquisa() and one from the click above.
    EXPECT_EQ(pesquisas(), 2);
    EXPECT_EQ(campo(501, "STATUS_PED"), u"B"_s);
    EXPECT_EQ(campo(500, "STATUS_PED"), u"H"_s); // listed again
    // Order 501 has status 'B' at this point and is not listed, which leaves 500 alone and the
    // label in the singular.
    EXPECT_EQ(w.lblTotalPedidos->text(), u"Total de 1 pedido"_s);
    // Frees 501 again so that the next search can hold both orders.
    db.exec(u"UPDATE PV_PEDIDO SET STATUS_PED = 'D' WHERE COD_PED = 501"_s);

    w.cxbtnPesquisarPedidos->click();
    // Jumps over the pages between, with both orders still held, so their release has to come from
    // the button on the end page.
    w.goTo(TfrmCentralFaturamento::jvWizPgcFim, false);
    w.cxbtnVoltar->click();
    EXPECT_EQ(w.currentId(), TfrmCentralFaturamento::jvWizPgcInicio);
    EXPECT_EQ(campo(500, "STATUS_PED"), u"D"_s);
    EXPECT_EQ(campo(501, "STATUS_PED"), u"D"_s);

    // Possible because cxbtnVoltar left the wizard on the start page, where pesquisa() begins.
    pesquisa(w);
    EXPECT_EQ(campo(501, "STATUS_PED"), u"H"_s);
    // "Fechar" asks; No keeps everything, Yes gives the orders back.
    boxes.answerNo();
    w.cancelButton()->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(boxes.last().text, u"ANA SOUZA, deseja encerrar a Central de Faturamento?"_s);
    // Answering No released nothing: the hold is as it was before the question.
    EXPECT_EQ(campo(501, "STATUS_PED"), u"H"_s);
    boxes.answerYes();
    w.cancelButton()->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(campo(500, "STATUS_PED"), u"D"_s);
    EXPECT_EQ(campo(501, "STATUS_PED"), u"D"_s);
}

TEST_F(CentralJanelaTest, NextFromTheSelectionNeedsAListAndASelectedOrder)
{
    pedido(500);
    TfrmCentralFaturamento &w = abre();
    w.goNext();
    // No search has run, so the list is empty and the first of the two refusals applies.
    EXPECT_FALSE(w.goNext());
    EXPECT_EQ(boxes.last().text, u"Não há pedidos para continuar!"_s);
    // pesquisa() calls goNext() itself. That call is refused here because the list is still empty,
    // so the wizard is on the selection page as the helper asserts.
    pesquisa(w, false);
    EXPECT_FALSE(w.goNext());
    EXPECT_EQ(boxes.last().text, u"Selecione ao menos um pedido para continuar!"_s);
    EXPECT_EQ(w.currentId(), TfrmCentralFaturamento::jvWizPgcFiltrarPedidos);
}

// With the stock page not offered, the orders that passed the commercial rules reach the
// finalisation as stock-checked and are finalised; an unselected order is given back on the
// delivery-date page.
TEST_F(CentralJanelaTest, WithoutTheStockPageValidatedOrdersAreFinalised)
{
    pedido(500);
    pedido(501);
    pedido(502);
    TfrmCentralFaturamento &w = abre();
    pesquisa(w);
    // Takes 502 out of the selection by hand after all three orders were selected.
    ASSERT_TRUE(w.central().cdsPedidos.Locate(u"COD_PED"_s, 502));
    w.central().cdsPedidos.Edit();
    w.central().cdsPedidos.FieldByName(u"SELECIONA"_s).SetAsString(u"N"_s);
    w.central().cdsPedidos.Post();
    ASSERT_TRUE(w.goNext());
    EXPECT_EQ(w.currentId(), TfrmCentralFaturamento::jvWizPgcAtualizarDados);
    // Leaving the selection page has already freed 502, while 500 and 501 go on.
    EXPECT_EQ(campo(502, "STATUS_PED"), u"D"_s);
    EXPECT_EQ(w.lblTotalPedidosAtualizarDados->text(), u"Total de 2 pedidos"_s);
    grava(w, u"data_entrega"_s);
    ASSERT_TRUE(w.goNext());
    ASSERT_EQ(w.currentId(), TfrmCentralFaturamento::jvWizPgcFinanceiro);
    // Next stays closed on this page until the validation has been done.
    EXPECT_FALSE(w.nextButton()->isEnabled());
    valida(w, "VALIDACAO_FINANCEIRO", "OK");
    // Opens Next as a finished validation would; valida() only wrote the results.
    w.setNextEnabled(TfrmCentralFaturamento::jvWizPgcFinanceiro, true);
    grava(w, u"financeiro"_s);
    ASSERT_TRUE(w.goNext());
    ASSERT_EQ(w.currentId(), TfrmCentralFaturamento::jvWizPgcRegrasComerciais);
    valida(w, "VALIDACAO_REGRAS_COMERCIAIS", "OK");
    w.setNextEnabled(TfrmCentralFaturamento::jvWizPgcRegrasComerciais, true);
    grava(w, u"regras_comerciais"_s);
    ASSERT_TRUE(w.goNext());
    ASSERT_EQ(w.currentId(), TfrmCentralFaturamento::jvWizPgcFinalizar);
    EXPECT_EQ(w.lblTotalPedidosFinalizar->text(), u"Total de 2 pedidos"_s);
    // A reference to the window's own dataset, so it shows whatever view the current page has set.
    db::Dataset &p = w.central().cdsPedidos;
    // The test never wrote this column: the 'OK' was filled in on the way here, because the stock
    // page was skipped.
    for (p.First(); !p.Eof(); p.Next())
        EXPECT_EQ(p.FieldByName(u"VALIDACAO_SALDO_ESTOQUE"_s).AsString(), u"OK"_s);
    EXPECT_TRUE(w.cxbtnFinalizarPedidos->isEnabled());
    // Drops the earlier messages; the Yes queued next answers the question that starts the
    // finalisation.
    boxes.clear();
    boxes.answerYes();
    w.cxbtnFinalizarPedidos->click();
    EXPECT_EQ(boxes.last().text, u"Finalização de pedidos concluída com sucesso!"_s);
    for (p.First(); !p.Eof(); p.Next())
        EXPECT_EQ(p.FieldByName(u"RETORNO_FINALIZACAO"_s).AsString(), u"OK"_s);
    // SITUACAO goes from 'A' to 'F' for a finalised order; 502, left out at the selection, keeps
    // 'A'.
    EXPECT_EQ(campo(500, "SITUACAO"), u"F"_s);
    EXPECT_EQ(campo(501, "SITUACAO"), u"F"_s);
    EXPECT_EQ(campo(502, "SITUACAO"), u"A"_s);
    // The same list cannot be finalised twice, and Next opens in its place.
    EXPECT_FALSE(w.cxbtnFinalizarPedidos->isEnabled());
    EXPECT_TRUE(w.nextButton()->isEnabled());
    grava(w, u"finalizar"_s);
    ASSERT_TRUE(w.goNext());
    EXPECT_EQ(w.currentId(), TfrmCentralFaturamento::jvWizPgcFim);
    EXPECT_EQ(w.lblFinal->text(),
              u"ANA SOUZA, obrigado por utilizar a Central de Faturamento - Tarvo!"_s);
    grava(w, u"fim"_s);
}

// With the stock page offered, entering it gives back the orders the commercial rules blocked;
// entering the finalisation gives back those the stock check blocked.
TEST_F(CentralJanelaTest, EachValidationPageGivesBackTheOrdersThePreviousOneBlocked)
{
    // Set before abre(), since the window is asked right after opening whether the stock page is
    // skipped.
    db.exec(u"UPDATE VD_PARAMETRO SET VLD_ESTOQ_ITEM = 'S', BLOQ_PED_ESTQ_ZER = 'S'"_s);
    pedido(500);
    pedido(501);
    pedido(502);
    TfrmCentralFaturamento &w = abre();
    EXPECT_FALSE(w.isSkipped(TfrmCentralFaturamento::jvWizPgcEstoque));
    EXPECT_LE(w.minimumSizeHint().width(), 1280);
    pesquisa(w);
    // The first step goes to the delivery-date page and the second to the financial page.
    ASSERT_TRUE(w.goNext());
    ASSERT_TRUE(w.goNext());
    valida(w, "VALIDACAO_FINANCEIRO", "OK");
    w.setNextEnabled(TfrmCentralFaturamento::jvWizPgcFinanceiro, true);
    ASSERT_TRUE(w.goNext());
    db::Dataset &p = w.central().cdsPedidos;
    // Approves all three orders, then overwrites the result of 501 alone. A text other than 'OK'
    // marks the order as blocked and is also its reason.
    valida(w, "VALIDACAO_REGRAS_COMERCIAIS", "OK");
    ASSERT_TRUE(p.Locate(u"COD_PED"_s, 501));
    p.Edit();
    p.FieldByName(u"VALIDACAO_REGRAS_COMERCIAIS"_s).SetAsString(u"Pedido abaixo do valor mínimo"_s);
    p.Post();
    w.setNextEnabled(TfrmCentralFaturamento::jvWizPgcRegrasComerciais, true);
    ASSERT_TRUE(w.goNext());
    ASSERT_EQ(w.currentId(), TfrmCentralFaturamento::jvWizPgcEstoque);
    // 501 has left the view and is free in the database, while 500 and 502 stay held.
    EXPECT_EQ(pedidosDaLista(p), (QList<int>{500, 502}));
    EXPECT_EQ(w.lblTotalPedidosSaldoEstoque->text(), u"Total de 2 pedidos"_s);
    EXPECT_EQ(campo(501, "STATUS_PED"), u"D"_s);
    EXPECT_EQ(campo(500, "STATUS_PED"), u"H"_s);
    EXPECT_FALSE(w.nextButton()->isEnabled());
    grava(w, u"estoque"_s);
    valida(w, "VALIDACAO_SALDO_ESTOQUE", "OK");
    ASSERT_TRUE(p.Locate(u"COD_PED"_s, 502));
    p.Edit();
    p.FieldByName(u"VALIDACAO_SALDO_ESTOQUE"_s).SetAsString(u"Saldo insuficiente"_s);
    p.Post();
    w.setNextEnabled(TfrmCentralFaturamento::jvWizPgcEstoque, true);
    ASSERT_TRUE(w.goNext());
    ASSERT_EQ(w.currentId(), TfrmCentralFaturamento::jvWizPgcFinalizar);
    // Of three orders one is left: 501 fell to the commercial rules and 502 to the stock check.
    EXPECT_EQ(pedidosDaLista(p), QList<int>{500});
    EXPECT_EQ(campo(502, "STATUS_PED"), u"D"_s);
    EXPECT_EQ(campo(500, "STATUS_PED"), u"H"_s);
}

// The VALIDAR buttons run the checks on the page's view and then offer Next and the radio
// group.
TEST_F(CentralJanelaTest, ValidarRunsTheChecksAndOffersNext)
{
    // A single order, so the progress bar below ends at 1 and the current row is the one
    // validated.
    pedido(500);
    TfrmCentralFaturamento &w = abre();
    pesquisa(w);
    ASSERT_TRUE(w.goNext());
    ASSERT_TRUE(w.goNext());
    ASSERT_EQ(w.currentId(), TfrmCentralFaturamento::jvWizPgcFinanceiro);
    boxes.clear();
    w.cxbtnValidarFinanceiro->click();
    db::Dataset &p = w.central().cdsPedidos;
    // The fields below are read from the current row, which has to exist.
    ASSERT_FALSE(p.IsEmpty());
    EXPECT_EQ(p.FieldByName(u"VALIDACAO_FINANCEIRO"_s).AsString(), u"OK"_s);
    EXPECT_EQ(boxes.texts(), QStringList{u"Validações efetuadas com sucesso!"_s});
    EXPECT_TRUE(w.nextButton()->isEnabled());
    EXPECT_TRUE(w.wwrdgFiltroValidacoesFinanceiras->button(kFiltroCentralBloqueados)->isEnabled());
    EXPECT_EQ(w.cxpgbFinanceiro->value(), 1);
    ASSERT_TRUE(w.goNext());
    ASSERT_EQ(w.currentId(), TfrmCentralFaturamento::jvWizPgcRegrasComerciais);
    // Next is opened page by page: the financial validation does not open it here.
    EXPECT_FALSE(w.nextButton()->isEnabled());
    boxes.clear();
    w.cxbtnValidarRegrasComerciais->click();
    // Ten units of a product packed by twelve.
    EXPECT_EQ(p.FieldByName(u"VALIDACAO_REGRAS_COMERCIAIS"_s).AsString(),
              u"Existem itens com quantidade fora do permitido (fator de conversão/padrão de "
              "encaixotamento)"_s);
    // Next opens although the only order was blocked; what counts is that the check ran.
    EXPECT_TRUE(w.nextButton()->isEnabled());
    // The radio group shows the blocked or the validated orders of the page.
    struct Caso {
        // The button to press in the radio group, with the orders and the label it should give.
        int indice;
        QList<int> pedidos;
        QString total;
    };
    for (const Caso &c : {Caso{kFiltroCentralValidados, {}, u"Total de 0 pedidos"_s},
                          Caso{kFiltroCentralBloqueados, {500}, u"Total de 1 pedido"_s}}) {
        // The first round empties the view and the second brings order 500 back, so the filter
        // hides rows without dropping them.
        w.wwrdgFiltroValidacoesRegrasComerciais->button(c.indice)->click();
        EXPECT_EQ(pedidosDaLista(p), c.pedidos) << c.indice;
        EXPECT_EQ(w.lblTotalPedidosRegrasComerciais->text(), c.total) << c.indice;
    }
}

// "Fechar" during the finalisation asks to stop; Yes ends the run after the order in hand, says
// it was stopped and keeps the window open.
TEST_F(CentralJanelaTest, FecharDuringARunStopsItAfterTheOrderInHand)
{
    pedido(500);
    pedido(501);
    TfrmCentralFaturamento &w = abre();
    pesquisa(w);
    ASSERT_TRUE(w.goNext());
    // All three results are written from the delivery-date page, so the jump to the finalisation
    // finds both orders approved and keeps them.
    for (const char *campo :
         {"VALIDACAO_FINANCEIRO", "VALIDACAO_REGRAS_COMERCIAIS", "VALIDACAO_SALDO_ESTOQUE"})
        valida(w, campo, "OK");
    ASSERT_TRUE(w.goTo(TfrmCentralFaturamento::jvWizPgcFinalizar, false));
    ASSERT_EQ(w.lblTotalPedidosFinalizar->text(), u"Total de 2 pedidos"_s);
    boxes.clear();
    // The first Yes starts the finalisation and the second agrees to stop it.
    boxes.answerYes().answerYes();
    // Queued before the click below, because that click returns only when the run is over. The
    // timer fires when events are processed during the run.
    QTimer::singleShot(0, &w, [&w] { w.cancelButton()->click(); });
    w.cxbtnFinalizarPedidos->click();
    EXPECT_EQ(boxes.texts(),
              (QStringList{u"ANA, deseja realmente finalizar TODOS os pedidos da tela?"_s,
                           u"Deseja interromper a execução após o pedido atual?"_s,
                           u"Finalização de pedidos interrompida pelo usuário: 1 pedido(s) "
                           "finalizado(s); os demais pedidos da tela não foram processados."_s}));
    EXPECT_TRUE(w.isVisible());
    // The order in hand, 500, was completed; 501 was never started.
    EXPECT_EQ(campo(500, "SITUACAO"), u"F"_s);
    EXPECT_EQ(campo(501, "SITUACAO"), u"A"_s);
    // The running state is cleared after a stopped run too.
    EXPECT_FALSE(w.EmExecucao());
}

// Entering a page whose view is empty jumps to the end page.
TEST_F(CentralJanelaTest, NoOrdersLeftLeadsToTheEndPage)
{
    pedido(500);
    TfrmCentralFaturamento &w = abre();
    pesquisa(w);
    ASSERT_TRUE(w.goNext());
    ASSERT_TRUE(w.goNext());
    // Blocks the only order, so the next page would open with an empty list.
    valida(w, "VALIDACAO_FINANCEIRO", "Cliente Bloqueado por Regra de Crédito");
    w.setNextEnabled(TfrmCentralFaturamento::jvWizPgcFinanceiro, true);
    boxes.clear();
    // The return value is left aside: the page reached is checked below.
    w.goNext();
    EXPECT_EQ(boxes.texts(), QStringList{u"Não há mais pedidos para continuar! Você será "
                                         "direcionado para o final deste assistente."_s});
    EXPECT_EQ(w.currentId(), TfrmCentralFaturamento::jvWizPgcFim);
    // The blocked order was released on the way, not left held by the jump to the end.
    EXPECT_EQ(campo(500, "STATUS_PED"), u"D"_s);
}

} // namespace
