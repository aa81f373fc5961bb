// The distribution window: its opening, the filter options and their checks, an individual
// sending to the branch's alternative address, the free-address prompt over a batch, the
// rebuild's question, and a caller that drives the window without showing it.

#include "nfe/ui/frm_distribuicao_nfe.h"

#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/form_registry.h"
#include "nfe/tests/distribuicao_nfe_fixture.h"
#include "nfe/ui/frm_distri_nfe_email_alt.h"
#include "nfe/ui/nfe_windows.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

// Owns a distribution world and at most one window over it. The window is normally made by class
// name through the form registry, and the tests then press its controls and read the message
// boxes, mails and database marks that result.
class FrmDistribuicaoNfeTest : public ::testing::Test {
protected:
    DistribuicaoWorld w;
    // A QPointer turns null when the window is deleted, so a test may delete it midway and open
    // another, and the destructor then has nothing left to free twice.
    QPointer<TfrmDistribuicaoNfe> janela;

    // This body runs before the members are destroyed, so the window goes while the data module in
    // w still exists.
    ~FrmDistribuicaoNfeTest() override { delete janela.data(); }

    // Returns null when the registry makes no window or one of another class, so callers assert on
    // the result before touching janela.
    TfrmDistribuicaoNfe *abre()
    {
        // Distribution is handed no NF-e status, just the data module. The lambda reads w through
        // this and is registered anew at each opening.
        registerNfeWindows([this] { return AmbienteNFe{&w.dm, nullptr}; });
        janela = qobject_cast<TfrmDistribuicaoNfe *>(CriaFormPorNome(u"TfrmDistribuicaoNfe"_s));
        if (!janela)
            return nullptr;
        // The mail options take the fake server's own certificate as their CA file, so that a
        // sending to it can be verified.
        janela->opcoesEmail.caFile = tarvo::testing::FakeSmtpServer::certificateFile();
        janela->geraPdfDanfe = w.ambiente().danfe;
        janela->resize(1000, 640);
        janela->show();
        return janela.data();
    }
    // The period of the fixture's notes, searched.
    void pesquisaMaio()
    {
        // The window opens on today's date, which would miss notes of May 2024. These two fields
        // belong to the period filter, the one selected on opening, so this helper is meant to be
        // called before another option is chosen.
        janela->mskDatIni->setText(u"01/05/24"_s);
        janela->mskDatFim->setText(u"31/05/24"_s);
        janela->btnPesq->click();
    }
    // Looks the action up by object name among the children of the popup menu, not by the text the
    // clerk reads there. An unknown name gives null.
    QAction *acao(const char *nome) const
    {
        return janela->poupDist->findChild<QAction *>(QString::fromLatin1(nome));
    }
};

TEST_F(FrmDistribuicaoNfeTest, OpensOnTheDefaultBranchWithTodaysPeriodAndFitsTheScreens)
{
    ASSERT_NE(abre(), nullptr);
    EXPECT_EQ(janela->windowTitle(), u":: Distribuição NFe ::"_s);
    EXPECT_EQ(janela->pgcPrincipal->tabText(0), u"....&Pesquisa...."_s);
    EXPECT_EQ(janela->filialSelecionada(), 1);
    EXPECT_TRUE(janela->rdbOpc3->isChecked());
    EXPECT_EQ(janela->tipoArquivo(), TipoArquivoDistribuicao::Distribuicao);
    // The period comes from the workstation's date here. For 5 March 2025 both fields would read
    // 05/03/25.
    const QString hoje = QDate::currentDate().toString(u"dd/MM/yy"_s);
    EXPECT_EQ(janela->mskDatIni->displayText(), hoje);
    EXPECT_EQ(janela->mskDatFim->displayText(), hoje);
    EXPECT_TRUE(janela->chkDistIndividual->isChecked());
    EXPECT_FALSE(janela->lblPDFDanfe->isVisible());
    // Opening runs no search: the grid has no rows yet, although its seven columns and their
    // titles are already in place.
    EXPECT_EQ(janela->DBGrid1->model()->rowCount(), 0);
    QStringList titulos;
    for (int c = 0; c < janela->DBGrid1->model()->columnCount(); ++c)
        titulos << janela->DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{u"NF"_s, u"Série"_s, u"Data Emissão"_s, u"Destinatário"_s,
                                    u"CNPJ"_s, u"Chave de Acesso"_s, u"E-mail"_s}));
    QStringList opcoes;
    for (QAction *a : janela->poupDist->actions())
        opcoes << a->text();
    EXPECT_EQ(opcoes,
              (QStringList{u"Cliente"_s, u"Alternativo-Parâmetro"_s, u"E-mail livre"_s}));
    EXPECT_TRUE(w.caixas.empty()) << w.caixas.texts().join(u'\n').toStdString();
    tarvo::testing::expectFitsClerkScreens(janela.data(), u"frmDistribuicaoNfe"_s);

    // A branch that attaches the DANFE says so.
    delete janela.data();
    // The parameter is changed while no window exists, and the notice is then looked for in a
    // freshly opened one.
    w.exec("UPDATE NFE_PARAMETROS SET HAB_ENVIO_PDF_DANFE_DISTRIBUICAO = 'S'");
    ASSERT_NE(abre(), nullptr);
    EXPECT_TRUE(janela->lblPDFDanfe->isVisible());
    EXPECT_EQ(janela->lblPDFDanfe->toolTip(), u"DANFE apenas para NFs autorizadas"_s);
    tarvo::testing::expectFitsClerkScreens(janela.data(), u"frmDistribuicaoNfe-danfe"_s);
}

TEST_F(FrmDistribuicaoNfeTest, TheFilterOptionsShowTheirInputsAndRefuseMissingOnes)
{
    w.nota({.nf = 10});
    ASSERT_NE(abre(), nullptr);
    pesquisaMaio();
    EXPECT_EQ(janela->DBGrid1->model()->rowCount(), 1);

    // Choosing another filter empties the list, here from one row to none, so results of the
    // former filter are not taken for those of the new one.
    janela->rdbOpc1->click();
    EXPECT_EQ(janela->DBGrid1->model()->rowCount(), 0);
    EXPECT_FALSE(janela->edtIntIni->isHidden());
    EXPECT_TRUE(janela->mskDatIni->isHidden());
    EXPECT_TRUE(janela->edtTxtPesquisa->isHidden());
    janela->btnPesq->click();
    // Missing fields are reported one at a time, the number before the series. The count stays at
    // 2 after the third search, which proves that the complete filter raised no box.
    ASSERT_EQ(w.caixas.count(), 1);
    EXPECT_EQ(w.caixas.last().text, u"Informe o Nº Inicial!"_s);
    // The initial number is copied into the final one as it is typed.
    QTest::keyClicks(janela->edtIntIni, u"10"_s);
    // Keys went to the first field alone, so the 10 in the second can come just from the window's
    // own copying.
    EXPECT_EQ(janela->edtIntFim->text(), u"10"_s);
    janela->btnPesq->click();
    EXPECT_EQ(w.caixas.last().text, u"Informe a Série!"_s);
    janela->edtSerie->setText(u"1"_s);
    janela->btnPesq->click();
    EXPECT_EQ(w.caixas.count(), 2);
    EXPECT_EQ(janela->DBGrid1->model()->rowCount(), 1);
    // The bar's maximum follows the number of notes found, ready for a batch over them.
    EXPECT_EQ(janela->ProgressBar1->maximum(), 1);

    janela->rdbOpc2->click();
    // This option has no search button because the list is filtered as the text is typed. The
    // letters are turned to capitals on the way, and the row appears without a click.
    EXPECT_TRUE(janela->btnPesq->isHidden());
    QTest::keyClicks(janela->edtTxtPesquisa, u"mercado"_s);
    EXPECT_EQ(janela->edtTxtPesquisa->text(), u"MERCADO"_s);
    EXPECT_EQ(janela->DBGrid1->model()->rowCount(), 1);

    janela->rdbOpc5->click();
    // The cargo option puts its own caption on the label of the final number, and an empty search
    // is refused with a message of its own.
    EXPECT_EQ(janela->lblIntFim->text(), u"Rom.Carga"_s);
    janela->btnPesq->click();
    EXPECT_EQ(w.caixas.last().text, u"Informe o romaneio de carga!"_s);
}

TEST_F(FrmDistribuicaoNfeTest, AnIndividualSendingToTheAlternativeAddressIsNamedAndMarked)
{
    w.nota({.nf = 10});
    w.nota({.nf = 11});
    ASSERT_NE(abre(), nullptr);
    pesquisaMaio();
    ASSERT_EQ(janela->DBGrid1->model()->rowCount(), 2);
    // Rows count from 0, so row 1 is the second note listed, number 11.
    janela->DBGrid1->selectRow(1);
    acao("DistAlternativo")->trigger();

    // Two notes are listed but one mail leaves, because the individual box is ticked from the
    // opening and limits the sending to the selected row.
    ASSERT_EQ(w.smtp.messages().size(), 1);
    EXPECT_EQ(w.smtp.messages()[0].recipients, QStringList{u"fiscal@exemplo.com.br"_s});
    ASSERT_EQ(w.caixas.count(), 1);
    EXPECT_EQ(w.caixas.last().text,
              u"Arquivo XML da NFe 11 enviado para fiscal@exemplo.com.br com sucesso!"_s);
    // The mark on the note holds the customer's address, not the alternative one the mail went to.
    // Note 10 was listed but not selected, so it stays unmarked.
    EXPECT_EQ(w.marca(11, "NFE_EMAIL_ULTDISTRIB").toString(), u"compras@cliente.com.br"_s);
    EXPECT_TRUE(w.marca(10, "NFE_FLAG_DISTRIB").isNull());
    // Once the sending is over, the status text and the progress bar are back at their idle
    // values.
    EXPECT_EQ(janela->stbPainel0->text(), QString());
    EXPECT_EQ(janela->ProgressBar1->value(), 0);
}

TEST_F(FrmDistribuicaoNfeTest, TheFreeAddressPromptFeedsABatchOfEveryListedNote)
{
    w.nota({.nf = 10});
    w.nota({.nf = 11});
    ASSERT_NE(abre(), nullptr);
    pesquisaMaio();
    // With the individual box cleared, the sending covers the whole list and the selection no
    // longer matters.
    janela->chkDistIndividual->setChecked(false);
    QStringList caixasDoPrompt;
    // This hook takes the place of showing the prompt, so the test can play the clerk inside it.
    // It runs during the trigger below, while the locals it captures by reference are alive.
    janela->exibePrompt = [&](TfrmDistriNFeEmailAlt &prompt) {
        EXPECT_EQ(prompt.windowTitle(), u":: Distribuição NFe - E-mail Alternativo ::"_s);
        EXPECT_FALSE(prompt.Confirmado);
        // Three tries at confirming: an empty address, then one whose domain has no dot, both
        // refused with a box and Confirmado still false, and at last a complete one.
        prompt.btnEnviar->click();
        caixasDoPrompt << w.caixas.last().text;
        prompt.edtEmail->setText(u"contador@escritorio"_s);
        prompt.btnEnviar->click();
        caixasDoPrompt << w.caixas.last().text;
        EXPECT_FALSE(prompt.Confirmado);
        // The blanks around the address are deliberate: the recipients checked below carry it
        // without them.
        prompt.edtEmail->setText(u" contador@escritorio.com.br "_s);
        prompt.mmMsg->setPlainText(u"Notas de maio."_s);
        prompt.btnEnviar->click();
    };
    acao("DistLivre")->trigger();

    EXPECT_EQ(caixasDoPrompt.value(0), u"Informe um e-mail!"_s);
    EXPECT_TRUE(caixasDoPrompt.value(1).startsWith(u"E-mail inválido!"_s))
        << caixasDoPrompt.value(1).toStdString();
    const auto mails = w.smtp.messages();
    ASSERT_EQ(mails.size(), 2);
    for (const auto &m : mails) {
        EXPECT_EQ(m.recipients, QStringList{u"contador@escritorio.com.br"_s});
        EXPECT_TRUE(QString::fromUtf8(textoDaMensagem(m.data)).contains(u"Notas de maio."_s));
    }
    // A batch ends with one general message, where an individual sending names the note and the
    // address.
    EXPECT_EQ(w.caixas.last().text,
              u"Fim do envio automático das NFes. Verifique com os destinatários se todos "
              "receberam seus arquivos corretamente."_s);
    EXPECT_EQ(w.marca(10, "NFE_FLAG_DISTRIB").toString(), u"S"_s);
    EXPECT_EQ(w.marca(11, "NFE_FLAG_DISTRIB").toString(), u"S"_s);
}

TEST_F(FrmDistribuicaoNfeTest, TheRebuildAsksFirstAndNoChangesNothing)
{
    w.nota({.nf = 10});
    ASSERT_NE(abre(), nullptr);
    // Without a search there is nothing to rebuild, so the refusal comes in place of the question.
    janela->btnRefazerArquivos->click();
    ASSERT_EQ(w.caixas.count(), 1);
    EXPECT_EQ(w.caixas.last().text, u"Não existe pesquisa para realizar esta operação!"_s);

    pesquisaMaio();
    // The file's bytes are kept from before the question. After No they must be the same and the
    // component must have had no call, so the refusal takes effect before any work starts.
    const QByteArray antes = LeArquivoNFe(w.arquivoDistribuicao(10));
    // The answer has to be scripted before the click, since the question is raised and answered
    // while the click is being handled.
    w.caixas.answerNo();
    janela->btnRefazerArquivos->click();
    ASSERT_EQ(w.caixas.count(), 2);
    EXPECT_EQ(w.caixas.last().text,
              u"Deseja recriar o(s) XML(s) de Distribuição, conforme pesquisa realizada?"_s);
    // No is the default button, so confirming the box with a bare Enter leaves the files alone.
    EXPECT_EQ(w.caixas.last().defaultButton, MessageButton::No);
    EXPECT_EQ(LeArquivoNFe(w.arquivoDistribuicao(10)), antes);
    EXPECT_TRUE(w.componente.roteiro().chamadas.isEmpty());

    w.caixas.answerYes();
    janela->btnRefazerArquivos->click();
    EXPECT_EQ(w.caixas.last().text, u"Operação realizada com sucesso!"_s);
    // One listed note means one call to the component.
    EXPECT_EQ(w.componente.roteiro().chamadas.size(), 1);
}

TEST_F(FrmDistribuicaoNfeTest, ACallerDrivingTheWindowHiddenGetsNoChecksAndNoClosingMessage)
{
    w.nota({.nf = 10, .status = u"1"_s, .flag = u"C"_s});
    // The cancellation type attaches a file with this prefix and the note's key, so it has to lie
    // in the cancellation folder before the sending starts.
    GravaArquivoNFe(w.pastaCancelamento() + u"RETCANC_"_s + DistribuicaoWorld::chave(10) +
                        u".xml"_s,
                    "<retEvento/>");
    // As the cancellation's reversal does: a hidden window, the note's number and series.
    auto *hidden = new TfrmDistribuicaoNfe(w.dm);
    // Handing the window to janela lets the fixture's destructor free it, although abre() was not
    // used.
    janela = hidden;
    // In silent mode no box is raised, not even at the end, so the caller learns the outcome from
    // ultimoResultado.
    hidden->chamador.silencioso = true;
    hidden->opcoesEmail.caFile = tarvo::testing::FakeSmtpServer::certificateFile();
    hidden->selecionaFilial(1);
    hidden->selecionaFiltro(FiltroDistribuicao::NF);
    hidden->edtIntIni->setText(u"10"_s);
    hidden->edtIntFim->setText(u"10"_s);
    hidden->edtSerie->setText(u"1"_s);
    // Filter, numbers, series and file type are all set before the search, and the distribution
    // then works on the list that the search left in the data module.
    hidden->setTipoArquivo(TipoArquivoDistribuicao::Cancelamento);
    hidden->PesquisaNotas(false, true);
    ASSERT_EQ(w.dm.adodtsDistribuicaoNfe.RecordCount(), 1);
    hidden->btnDistribuirClick();
    EXPECT_TRUE(w.caixas.empty()) << w.caixas.texts().join(u'\n').toStdString();
    EXPECT_EQ(hidden->ultimoResultado.enviadas(), 1);
    ASSERT_EQ(w.smtp.messages().size(), 1);
    EXPECT_EQ(anexosDaMensagem(w.smtp.messages()[0].data),
              QStringList{u"RETCANC_"_s + DistribuicaoWorld::chave(10) + u".xml"_s});
}

} // namespace

// The message carries the note's real DANFE, made by the same routine the printing window uses.
TEST(DistribuicaoComDanfe, TheXmlThenTheNotesOwnDanfePdf)
{
    DistribuicaoWorld w;
    w.exec("UPDATE NFE_PARAMETROS SET HAB_ENVIO_PDF_DANFE_DISTRIBUICAO = 'S'");
    w.nota({.nf = 44});
    // DistribuiNFe gets the data module and a request for company and branch, with no period in
    // it. The notes to send are those listed in the module, so the list must be loaded first.
    w.lista(DistribuicaoWorld::periodo());
    AmbienteDistribuicao a = w.ambiente();
    a.danfe = geraPdfDanfeNota;
    PedidoDistribuicao p;
    p.empresa = 1;
    p.filial = 1;
    const ResultadoDistribuicao r = DistribuiNFe(w.dm, p, a);
    // On failure this prints the general reason when no note was reached, otherwise the error of
    // the first note.
    ASSERT_EQ(r.enviadas(), 1) << (r.notas.isEmpty() ? r.falha : r.notas[0].erro).toStdString();
    const auto mails = w.smtp.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(anexosDaMensagem(mails[0].data),
              (QStringList{u"DISTR_NFE_"_s + DistribuicaoWorld::chave(44) + u".xml"_s,
                           u"DANFE_44_1.PDF"_s}));
    // "%PDF-" in base64, at the start of the second attachment's body.
    const qsizetype danfe = mails[0].data.indexOf("filename=\"DANFE_44_1.PDF\"");
    // The search for the PDF's opening starts from the attachment's file name, so a match earlier
    // in the message does not count. In the encoded text "%PD" gives JVBE and "F-" gives Ri; the
    // last 0 also takes the top two bits of the byte after the dash, which are 00 for a digit.
    ASSERT_GT(danfe, 0);
    EXPECT_GT(mails[0].data.indexOf("JVBERi0", danfe), danfe);
    EXPECT_EQ(w.marca(44, "NFE_FLAG_DISTRIB").toString(), u"S"_s);
}
