/*
 * Drives the NF-e generation window over a fiscal test database and checks its lists, messages,
 * files and handover to the next step. Invoices are added before the window opens, because it
 * lists the pending ones on opening. Boxes land in a scripted recorder, often cleared before an
 * action so that its messages alone are compared. Window and tests share one status: EtapaNFe is E
 * after a run and empty after Fechar or a failed run. For transfers, a recorder of calls stands in
 * for the wizard.
 */
#include "nfe/ui/frm_gerar_nfe.h"

#include "framework/core/app_home.h"
#include "framework/core/registry_store.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/grid_layout_store.h"
#include "nfe/nfe_step_lock.h"
#include "nfe/status_sefaz.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"
#include "nfe/tests/support/nfe_util_double.h"
#include "nfe/ui/nfe_windows.h"
#include "nfe/ui/nfe_wizard_host.h"
#include "nfe/ui/tests/nfe_ui_test_support.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

using Ambiente = AmbienteNFeUi;

// The window frees itself on close; the guard frees it otherwise.
struct Janela {
    QPointer<TfrmGerarNFe> form;
    explicit Janela(Ambiente &a) : form(new TfrmGerarNFe(a.dm, a.status))
    {
        form->resize(1280, 720);
        form->show();
    }
    ~Janela() { delete form.data(); }
    TfrmGerarNFe *operator->() const { return form.data(); }
};

QStringList itens(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

QStringList titulos(const QTableView *grid)
{
    QStringList out;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        out << grid->model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

} // namespace

TEST(TfrmGerarNFe, RegisteredByClassNameOnTheProgramsModuleAndStatus)
{
    Ambiente a;
    registerNfeWindows([&a] { return AmbienteNFe{&a.dm, &a.status}; });
    std::unique_ptr<QWidget> w(CriaFormPorNome(u"TfrmGerarNFe"_s));
    ASSERT_NE(qobject_cast<TfrmGerarNFe *>(w.get()), nullptr);
    EXPECT_EQ(w->windowTitle(), s(":: Gerar NFe ::"));

    // An environment without a module makes the registry return null in place of a window. It also
    // replaces the provider that refers to the local environment.
    registerNfeWindows([] { return AmbienteNFe{}; });
    EXPECT_EQ(CriaFormPorNome(u"TfrmGerarNFe"_s), nullptr);
}

TEST(TfrmGerarNFe, OpensOnTheLoggedInCompanyAndItsBranchesWithThePendingInvoices)
{
    Ambiente a;
    // Three companies exist in the end, but user 7 has a user row in 1 and 2 alone, so the company
    // box must offer two and leave company 3 out.
    a.exec("INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL) VALUES (2, 'Filiada Dois Ltda')");
    a.exec("INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL) VALUES (3, 'Outra Empresa Ltda')");
    a.exec("INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
           " (2, 7, 'ANA', 'ANA')");
    a.exec("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 2, 'Depósito Sul')");
    a.exec("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (2, 9, 'Loja Nove')");
    FixtureInvoice n;
    n.nf = 501;
    n.items = {FixtureItem()};
    a.f.addInvoice(n);

    Janela w(a);
    EXPECT_TRUE(a.caixas.empty()) << a.caixas.texts().join(u'\n').toStdString();
    EXPECT_EQ(itens(w->dblckEmpresa).size(), 2);
    // The window starts on the company the user is logged into, and the branch box is filled for
    // that company.
    EXPECT_EQ(w->empresaSelecionada(), 1);
    EXPECT_EQ(itens(w->dblckFilial).size(), 2); // branches 1 and 2 of company 1
    EXPECT_EQ(w->filialSelecionada(), 1);
    EXPECT_TRUE(w->pastaGeracaoExiste());
    EXPECT_EQ(titulos(w->wwdbgrdNFsPendentes),
              (QStringList{s("NF"), s("Data Emissão"), s("Razão Social"), s("Cidade"), s("UF"),
                           s("Situação"), s("Motivo")}));
    EXPECT_EQ(w->edtTotal->text(), s("1"));
    const QAbstractItemModel *m = w->wwdbgrdNFsPendentes->model();
    // Cells are read by column position, in the order of the titles above: 0 is the number, 1 the
    // issue date and 5 the situation.
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), s("501"));
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), s("02/05/2024"));
    EXPECT_EQ(m->data(m->index(0, 5)).toString(), s("PENDENTE"));
    EXPECT_EQ(w->memoGeracao->toolTip(),
              s("Pressione o botão direito do mouse para salvar o log de informações."));
    EXPECT_EQ(w->btnAvancar->toolTip(),
              s("Avança para o processo de assinatura, validação e envio dos lotes de notas."));
    for (const char *caixa : {"Notas Fiscais Pendentes", "Resultados"}) {
        bool achou = false;
        for (const QGroupBox *g : w->findChildren<QGroupBox *>())
            achou = achou || g->title() == s(caixa);
        EXPECT_TRUE(achou) << caixa;
    }

    // Another company lists its own branches only; under HABVISFIL only those the user sees.
    a.exec("UPDATE TUSUARIOS SET HABVISFIL = 'S' WHERE COD_EMPRESA = 1");
    // The restriction is switched on for company 1 and grants branch 2. Company 2 has no such
    // flag, so its branch 9 is listed although no grant names it.
    a.exec("INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (1, 7, 2)");
    w->dblckEmpresa->setCurrentIndex(w->dblckEmpresa->findData(2));
    // Qt sends activated when a user picks an item, not on setCurrentIndex, so the signal is
    // emitted by hand to make the window reload its branches.
    Q_EMIT w->dblckEmpresa->activated(w->dblckEmpresa->currentIndex());
    // Branch codes are shown with three digits, so code 9 becomes 009 before the name.
    EXPECT_EQ(itens(w->dblckFilial), QStringList{s("009-Loja Nove")});
    w->dblckEmpresa->setCurrentIndex(w->dblckEmpresa->findData(1));
    Q_EMIT w->dblckEmpresa->activated(w->dblckEmpresa->currentIndex());
    // Back on company 1 the list has shrunk from two branches to the granted one, so the
    // visibility is read again at each change of company.
    EXPECT_EQ(itens(w->dblckFilial), QStringList{s("002-Depósito Sul")});
}

TEST(TfrmGerarNFe, PesquisarAsksForCompanyAndBranch)
{
    Ambiente a;
    Janela w(a);
    a.caixas.clear();
    // Index -1 means nothing selected. The first search lacks the branch alone; the second lacks
    // both and still adds a single message, about the company, so the company is checked first.
    w->dblckFilial->setCurrentIndex(-1);
    w->actPesquisar->trigger();
    w->dblckEmpresa->setCurrentIndex(-1);
    w->actPesquisar->trigger();
    EXPECT_EQ(a.caixas.texts(),
              (QStringList{s("Filial deve ser selecionada!"), s("Empresa deve ser selecionada!")}));
}

TEST(TfrmGerarNFe, GerarWithNothingPendingAndAvancarBeforeGerar)
{
    Ambiente a;
    Janela w(a);
    EXPECT_EQ(a.status.valores.EtapaNFe, QString());
    a.caixas.clear();
    // No run has been made, so the advance is refused and the window stays open.
    w->actAvancar->trigger();
    EXPECT_EQ(a.caixas.texts(),
              QStringList{s("É necessário gerar os arquivos para avançar para o próximo passo !")});
    EXPECT_TRUE(w->isVisible());

    a.caixas.clear();
    w->actGerar->trigger();
    EXPECT_EQ(a.caixas.texts(), QStringList{s("Não existem NF para geração !")});
    // A run that finds nothing still counts as made: E is set, and an advance would no longer be
    // refused for want of a run.
    EXPECT_EQ(a.status.valores.EtapaNFe, s("E"));
    EXPECT_TRUE(w->actGerar->isEnabled());

    // Fechar chains no further step.
    w->actFechar->trigger();
    // Fechar empties the step so that no window follows, yet the branch stays recorded.
    EXPECT_EQ(a.status.valores.EtapaNFe, QString());
    EXPECT_EQ(a.status.valores.FilialEtapaNFe, 1);
}

TEST(TfrmGerarNFe, GerarWritesTheDocumentsAndAvancarCloses)
{
    Ambiente a;
    // The lambda builds the invoice in place. Its two items belong to one invoice, so a single
    // file is expected below.
    a.f.addInvoice([] {
        FixtureInvoice n;
        n.items = {FixtureItem(), FixtureItem()};
        return n;
    }());
    Janela w(a);
    a.caixas.clear();
    w->actGerar->trigger();
    EXPECT_EQ(a.caixas.texts(),
              QStringList{s("Processo de Geração dos arquivos concluída com sucesso!")});
    EXPECT_EQ(a.status.valores.EtapaNFe, s("E"));
    EXPECT_EQ(QDir(a.pasta.path()).entryList({u"NFEPENDE_*.xml"_s}, QDir::Files).size(), 1);
    EXPECT_TRUE(w->memoGeracao->toPlainText().contains(s("Notas Geradas com sucesso: 1")));
    EXPECT_EQ(w->edtTotal->text(), s("0")); // the list shows what is still pending

    QTemporaryDir d;
    // The log goes to a temporary folder that is removed with the test, and it is read back to
    // prove that the run's summary was really written.
    ASSERT_TRUE(w->SalvaLog(d.filePath(u"log.rtf"_s)));
    QFile log(d.filePath(u"log.rtf"_s));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(s("Notas Geradas com sucesso: 1")));

    w->actAvancar->trigger();
    EXPECT_FALSE(w->isVisible());
    // Advancing keeps E, where Fechar would clear it: this value is what lets the sending step
    // follow.
    EXPECT_EQ(a.status.valores.EtapaNFe, s("E"));
}

TEST(TfrmGerarNFe, AFailingGerarIsShownAndChainsNoStep)
{
    Ambiente a;
    a.f.addInvoice([] {
        FixtureInvoice n;
        n.items = {FixtureItem()};
        return n;
    }());
    Janela w(a);
    // The second connection acts as another station holding the step lock for company 1 and branch
    // 1. It must outlive the lock, which the order of declaration ensures.
    auto outra = a.f.testDatabase().openAnother(u"estacao2"_s);
    const auto trava = TravaEtapaNFe(*outra, 1, 1);
    a.caixas.clear();
    w->actGerar->trigger();
    ASSERT_EQ(a.caixas.count(), 1);
    EXPECT_EQ(a.caixas.last().icon, MessageIcon::Error);
    EXPECT_TRUE(a.caixas.texts().constFirst().startsWith(s("Outra estação está gerando")))
        << a.caixas.texts().constFirst().toStdString();
    EXPECT_EQ(a.status.valores.EtapaNFe, QString());
    // Both actions must be usable again after the failure, so the clerk can retry once the other
    // station is done.
    EXPECT_TRUE(w->actGerar->isEnabled());
    EXPECT_TRUE(w->actAvancar->isEnabled());
    // The pattern has no extension, so a leftover under any other ending would be caught as well.
    EXPECT_TRUE(QDir(a.pasta.path()).entryList({u"NFEPENDE_*"_s}, QDir::Files).isEmpty());
}

TEST(TfrmGerarNFe, AMissingFolderWarnsOnShowAndRefusesGerar)
{
    Ambiente a;
    // The path lies inside the temporary folder but is not created. It has to be set before the
    // window is shown, since the first warning is raised then.
    a.exec("UPDATE NFE_PARAMETROS SET PATHXML_NFE = ?", {a.pasta.filePath(u"naoexiste/"_s)});
    Janela w(a);
    ASSERT_EQ(a.caixas.count(), 1);
    EXPECT_TRUE(a.caixas.texts().constFirst().startsWith(
        s("Diretório de geração da NFe não existe ou não está acessível.")));
    // On showing, the missing folder is mere information and the window still opens. Generating
    // with the same folder missing is an error and is refused.
    EXPECT_EQ(a.caixas.last().icon, MessageIcon::Information);
    a.caixas.clear();
    w->actGerar->trigger();
    ASSERT_EQ(a.caixas.count(), 1);
    EXPECT_TRUE(a.caixas.texts().constFirst().startsWith(s("Geração de NFe não permitida!")));
    EXPECT_EQ(a.caixas.last().icon, MessageIcon::Error);
}

TEST(TfrmGerarNFe, TheGridLayoutIsKeptForTheNextWindow)
{
    Ambiente a;
    {
        // The inner scope ends the first window before the second is made, so what the second
        // shows can come just from the stored layout.
        Janela w(a);
        QHeaderView *h = w->wwdbgrdNFsPendentes->horizontalHeader();
        h->resizeSection(2, 333);
        // moveSection works on positions on screen, so column 4 is first translated with
        // visualIndex and then moved to the front.
        h->moveSection(h->visualIndex(4), 0);
        w->close();
    }
    // The layout is stored under the form's name, a dot and the grid's name. Renaming either would
    // lose the layouts already kept.
    ASSERT_TRUE(registryRead(chaveLayoutGrades(), u"frmGerarNFe.wwdbgrdNFsPendentes"_s));
    Janela w(a);
    QHeaderView *h = w->wwdbgrdNFsPendentes->horizontalHeader();
    // sectionSize takes the column's own number, so the width is still found under 2 after the
    // move, while logicalIndex(0) says which column now stands first, here 4, the UF.
    EXPECT_EQ(h->sectionSize(2), 333);
    EXPECT_EQ(h->logicalIndex(0), 4);
}

TEST(TfrmGerarNFe, DockedInAWizardPage)
{
    Ambiente a;
    QWidget pagina;
    Janela w(a);
    // Docking turns the top-level window into a child of the page and hides its toolbar. That is
    // checked after the page is shown, so an invisible toolbar is not merely the effect of an
    // unshown parent.
    w->Acopla(&pagina);
    pagina.resize(900, 600);
    pagina.show();
    EXPECT_EQ(w->parentWidget(), &pagina);
    EXPECT_FALSE(w->isWindow());
    EXPECT_FALSE(w->tlbButton->isVisible());
    w.form->setParent(nullptr); // the guard frees it
}

// The transfer wizard: the transfer invoice goes on to the sending step when it was generated;
// one left outside that step is refused, the transfer marked 'A' and recorded again.
TEST(TfrmGerarNFe, AvancarInTheTransferWizard)
{
    // Stands in for the transfer wizard and records each call in order. The invoice number is a
    // variable, so the second half can point to another invoice; 55 is the entry number quoted in
    // the refusal and 9 the transfer's code.
    struct Assistente : AssistentesNFe {
        int nf = 777;
        QStringList chamadas;
        bool TransferenciaAberta() const override { return true; }
        TransferenciaNFe Transferencia() const override { return {1, nf, 55, 1, 9}; }
        void EnviaLoteTransferencia() override { chamadas << u"EnviaLote"_s; }
        void MarcaStatusTransferencia(const QString &st) override { chamadas << st; }
        void GravaTransferencia(int tipo) override { chamadas << QString::number(tipo); }
        void HabilitaCancelarNFe() override { chamadas << u"Cancelar"_s; }
    } assistente;
    // The installed pointer is global and refers to a local object. The guard below is declared
    // after that object, so it uninstalls the pointer first, even when an assertion leaves the
    // test early.
    instalaAssistentesNFe(&assistente);
    struct Desinstala {
        ~Desinstala() { instalaAssistentesNFe(nullptr); }
    } desinstala;

    Ambiente a;
    FixtureInvoice n;
    n.nf = 777;
    n.items = {FixtureItem()};
    a.f.addInvoice(n);
    {
        Janela w(a);
        w->actGerar->trigger();
        w->actAvancar->trigger();
        // Invoice 777 was generated, so one call sends the batch and the window closes. No status
        // is marked.
        EXPECT_EQ(assistente.chamadas, QStringList{u"EnviaLote"_s});
        EXPECT_FALSE(w->isVisible());
    }

    assistente.chamadas.clear();
    assistente.nf = 778; // never generated
    // The refused transfer needs its row, company 1 and code 9, the same pair that the recorder
    // reports.
    a.exec("INSERT INTO CE_TRANSFERENCIA_FILIAL (COD_EMP, COD_TRANS) VALUES (1, 9)");
    Janela w(a);
    // Nothing is pending any more, but the run still sets E. Without it the advance would stop at
    // the request to generate first and not reach the check on the transfer.
    w->actGerar->trigger();
    a.caixas.clear();
    w->actAvancar->trigger();
    ASSERT_EQ(a.caixas.count(), 1);
    EXPECT_EQ(a.caixas.texts().constFirst(),
              s("NFe rejeitada e/ou cancelada pelo processo de geração da Nota Fiscal!\nPor "
                "favor, verifique o retorno da Nota nº778 (Lançamento nº 55) para mais "
                "informações."));
    // The order matters: the transfer is marked A, then recorded with type 1, and then cancelling
    // is enabled. The window stays open with its advance switched off, so the clerk can read the
    // reason but not go on.
    EXPECT_EQ(assistente.chamadas, (QStringList{u"A"_s, u"1"_s, u"Cancelar"_s}));
    EXPECT_FALSE(w->actAvancar->isEnabled());
    EXPECT_TRUE(w->isVisible());
}

// The window as the clerk sees it after a run, at 1280×720, kept beside the test binary.
TEST(TfrmGerarNFe, Picture)
{
    Ambiente a;
    for (int nf : {801, 802}) {
        FixtureInvoice n;
        n.nf = nf;
        n.items = {FixtureItem()};
        a.f.addInvoice(n);
    }
    // An invoice with a situation and a rejection text of its own, so the picture shows the last
    // columns filled with a long accented reason.
    FixtureInvoice rejeitada;
    rejeitada.nf = 803;
    rejeitada.items = {FixtureItem()};
    rejeitada.situacao = u"6"_s;
    rejeitada.motivoRet = u"Rejeição: IE do destinatário não cadastrada"_s;
    a.f.addInvoice(rejeitada);
    Janela w(a);
    // The log lines are added by hand, one plain and one red, so the picture shows both colours
    // without a real run.
    w->AdicionaLog(s("Gerando NF 801"));
    w->AdicionaLog(s("Falha na NF 803"), Qt::red);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(w.form, u"frm_gerar_nfe"_s);
}
