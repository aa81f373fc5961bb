// The NF-e cancellation window over the fake authority: search, refusals, the run through its
// button, the log's print.

#include "nfe/ui/frm_cancelamento_nfe.h"

#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "nfe/status_sefaz.h"
#include "nfe/tests/cancelamento_fixture.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

// The window is built over e and status, so the destructor body deletes it while both still exist;
// members are destroyed only after that body has run. status is itself built from e.dm, so e has
// to stay declared first.
struct JanelaCancelamento {
    Estorno e;
    StatusSefaz status{e.dm, nullptr};
    QPointer<TfrmCancelamentoNFe> form;

    JanelaCancelamento()
    {
        e.f.db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO)"
                      " VALUES (1, 7, 'ANA SOUZA', 'ANA')"_s);
        form = new TfrmCancelamentoNFe(e.dm, status, *e.dmc);
        form->resize(1280, 720);
        form->show();
        QCoreApplication::processEvents();
        // Messages raised while the window opened are dropped, so last() and count() in the tests
        // speak only of what the test itself did.
        e.caixas.clear();
    }
    // The QPointer turns null if the window is already gone, and deleting null does nothing.
    ~JanelaCancelamento() { delete form.data(); }
    TfrmCancelamentoNFe *operator->() const { return form.data(); }

    // Series is fixed at 1. An empty nf is passed on as typed, which is how the missing-number
    // refusal is reached.
    void pesquisa(const QString &nf)
    {
        form->edtPesquisa->setText(nf);
        form->edtSerie->setText(u"1"_s);
        form->actPesquisar->trigger();
    }
};

} // namespace

TEST(FrmCancelamentoNFe, TheFoundNFeIsCancelledAndReversedFromTheButton)
{
    JanelaCancelamento w;
    EXPECT_EQ(w->windowTitle(), u":: Cancelamento NFe ::"_s);
    EXPECT_EQ(w->dblckFilial->currentData().toInt(), 1);
    tarvo::testing::expectFitsClerkScreens(w.form.data(), u"TfrmCancelamentoNFe"_s);

    w.pesquisa(w.e.nota.nf);
    // The cells read below are null pointers when the grid is empty, so a failed search has to end
    // the test here. The window's messages are printed to tell why it failed.
    ASSERT_EQ(w->grdNotas->rowCount(), 1) << w.e.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->grdNotas->horizontalHeaderItem(0)->text(), u"Chave de Acesso"_s);
    EXPECT_EQ(w->grdNotas->horizontalHeaderItem(11)->text(), u"Retorno Cancelamento"_s);
    EXPECT_EQ(w->grdNotas->item(0, 0)->text(), w.e.janela.chaveAcesso);
    EXPECT_EQ(w->grdNotas->item(0, 11)->text(), u"0"_s);

    w->edtJustific->setText(kJustificativa);
    // The yes is scripted before the click, because the click runs the whole cancellation before
    // it returns and the results are read straight after it.
    w.e.caixas.answerYes();
    w->findChild<QPushButton *>(u"btnCancelar"_s)->click();

    EXPECT_EQ(w.e.nfLanc("FLAG"), u"C"_s) << w.e.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w.e.nfLanc("NFE_STATUS_RET_CANC"), u"135"_s);
    EXPECT_TRUE(w->rchResultadoExecAtual->toPlainText().startsWith(
        u"**** Cancelamento da NFe "_s + w.e.janela.chaveAcesso + u" ****"_s));
    EXPECT_EQ(w.e.caixas.last().text, u"NF "_s + w.e.nota.nf + u" cancelada com sucesso!"_s);
    // A cancelled note leaves both the grid and the dataset behind it, so it cannot be submitted
    // twice from the same search.
    EXPECT_EQ(w->grdNotas->rowCount(), 0);
    EXPECT_TRUE(w->adoqryCancelar().isEmpty());

    // The log prints on A4, its lines under the header.
    report::Document impresso;
    // The hook receives the document in place of a preview and writes to a local variable. It is
    // cleared before the first ASSERT, which could leave the test early with the hook still
    // pointing at that variable.
    report::setPreviewHook([&](const report::Document &d, const QString &) { impresso = d; });
    w->actImprimir->trigger();
    report::setPreviewHook({});
    ASSERT_FALSE(impresso.pages.empty());
    QStringList textos;
    for (const report::Element &el : impresso.pages.front().elements)
        textos << el.text;
    EXPECT_TRUE(textos.contains(u":: MorvicZUdEreziz ::"_s));
    EXPECT_TRUE(textos.contains(u"Cancelamento de NF-e"_s));
    EXPECT_TRUE(
        textos.contains(u"**** Cancelamento da NFe "_s + w.e.janela.chaveAcesso + u" ****"_s));
}

// The steps build on one another: the row found by the second search serves both the short
// justification and the missing right, and is still listed when the last search runs.
TEST(FrmCancelamentoNFe, RefusalsOfTheSearchTheJustificationAndTheRight)
{
    JanelaCancelamento w;
    // Nothing searched yet.
    w->actCancelar->trigger();
    EXPECT_EQ(w.e.caixas.last().text, u"Efetue a pesquisa para solicitar o cancelamento da NFe"_s);

    w.pesquisa(QString());
    EXPECT_EQ(w.e.caixas.last().text, u"Informe o Nº da NFe!"_s);

    w.pesquisa(w.e.nota.nf);
    ASSERT_EQ(w->grdNotas->rowCount(), 1);
    // Fourteen characters, one below the minimum of 15.
    w->edtJustific->setText(QString(14, u'J'));
    w->actCancelar->trigger();
    EXPECT_EQ(w.e.caixas.last().text, u"A justificativa deve ter no mínimo 15 caracteres!"_s);
    // The row stays for a second try.
    EXPECT_EQ(w->grdNotas->rowCount(), 1);

    // Without the right to cancel nothing happens.
    w.e.concedeDireito(u"N"_s);
    // The justification is now long enough, so the missing right is the reason left for refusing.
    w->edtJustific->setText(kJustificativa);
    w.e.caixas.clear();
    w->actCancelar->trigger();
    ASSERT_EQ(w.e.caixas.count(), 1);
    // The refusal comes before anything is sent: the fake authority has received no request, and
    // the note's FLAG is not 'C'.
    EXPECT_TRUE(w.e.autoridade.requisicoes().isEmpty());
    EXPECT_NE(w.e.nfLanc("FLAG"), u"C"_s);

    // The note is marked cancelled directly in the table, behind the window's back. The search
    // must refuse it and also remove the row left from the earlier search.
    w.e.f.db().exec(u"UPDATE NF_LANC SET FLAG = 'C' WHERE COD_LANC = ?"_s, {w.e.lanc});
    w.pesquisa(w.e.nota.nf);
    EXPECT_EQ(w.e.caixas.last().text, u"NFe "_s + w.e.nota.nf + u" já cancelada anteriormente!"_s);
    EXPECT_EQ(w->grdNotas->rowCount(), 0);
}

TEST(FrmCancelamentoNFe, AnEmptyLogHasNothingToPrint)
{
    JanelaCancelamento w;
    w->actImprimir->trigger();
    EXPECT_EQ(w.e.caixas.last().text, u"Sem registro de Cancelamento para impressão"_s);
}
