/*
 * Drives the batch-sending window against a fake authority and checks what the clerk sees and
 * which step follows. The environment holds the database, the scripted messages and the status
 * that window and tests share; the window guard opens one window on it and is declared after it,
 * so it goes first. Notes are generated before the window is shown, because the pending counts are
 * filled by then. The outcome travels in EtapaNFe: R after a sending, empty when no step is to
 * follow.
 */
#include "nfe/ui/frm_enviar_lote.h"

#include "framework/testing/layout_check.h"
#include "framework/core/app_home.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/grid_exporter.h"
#include "nfe/nfe_step_lock.h"
#include "nfe/status_sefaz.h"
#include "nfe/tests/support/nfe_envio_fixture.h"
#include "nfe/ui/nfe_windows.h"
#include "nfe/ui/tests/nfe_ui_test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The sending road with user 7 of company 1 logged in and the program's status.
struct Ambiente {
    // Declared first because the status and the user below are built on its database, and so must
    // be destroyed before it.
    EnvioNFe e;
    StatusSefaz status{e.g.dm, nullptr};

    UsuarioLogado ana{e.g.f.db()};

    tarvo::testing::ScriptedMessages &caixas() { return e.g.caixas; }
};

struct Janela {
    // Turns null if the window is deleted elsewhere, so the destructor does not free it a second
    // time.
    QPointer<TfrmEnviarLote> form;
    explicit Janela(Ambiente &a) : form(new TfrmEnviarLote(a.e.g.dm, a.status))
    {
        form->resize(1280, 720);
        form->show();
    }
    ~Janela() { delete form.data(); }
    TfrmEnviarLote *operator->() const { return form.data(); }
};

} // namespace

TEST(TfrmEnviarLote, OpensWithThePendingCountsAndAvancarWaitsForTheSend)
{
    Ambiente a;
    a.e.geraNotas(2);
    registerNfeWindows([&a] { return AmbienteNFe{&a.e.g.dm, &a.status}; });
    QPointer<QWidget> w = CriaFormPorNome(u"TfrmEnviarLote"_s);
    auto *form = qobject_cast<TfrmEnviarLote *>(w.data());
    ASSERT_NE(form, nullptr);
    // An E left by the generating step is planted before the window is shown. Showing must clear
    // it, or a stale value could pass for a finished sending.
    a.status.valores.EtapaNFe = u"E"_s;
    a.caixas().clear();
    form->show();
    EXPECT_EQ(form->windowTitle(), s(":: Enviar Lote ::"));
    EXPECT_EQ(form->filialSelecionada(), 1);
    EXPECT_EQ(form->edtQtd->text(), s("2"));
    EXPECT_EQ(form->edtLotEnv->text(), QString()); // no batch pending: left blank
    EXPECT_EQ(a.status.valores.EtapaNFe, QString());
    EXPECT_EQ(form->actEnviar->text(), s("Assinar / Validar / &Enviar"));
    EXPECT_EQ(form->actEnviar->shortcut(), QKeySequence(u"Ctrl+E"_s));
    EXPECT_EQ(form->actAvancar->toolTip(),
              s("Avança para o processo de consulta de retorno dos lotes de notas."));
    EXPECT_EQ(form->rdgLogValidacao->title(), s("Log de Validação"));
    EXPECT_EQ(form->opcoesLog->checkedId(), 2);
    QStringList caixas;
    for (const QGroupBox *g : form->findChildren<QGroupBox *>())
        caixas << g->title();
    // The titles are looked for among all group boxes, so further boxes do not break the test.
    for (const char *t :
         {"Resultados das Assinaturas", "Resultados das Validações", "Resultados do Envio"})
        EXPECT_TRUE(caixas.contains(s(t))) << t;

    form->actAvancar->trigger();
    EXPECT_EQ(a.caixas().texts(),
              QStringList{s("É necessário enviar os lotes para avançar para o próximo passo!")});
    EXPECT_TRUE(form->isVisible());
    // A double-click on an empty validation log shows nothing.
    a.caixas().clear();
    form->ExibeMensagemValidacao();
    EXPECT_TRUE(a.caixas().empty());
    delete w.data();
}

TEST(TfrmEnviarLote, EnviarSignsChecksPacksAndSends)
{
    Ambiente a;
    a.e.geraNotas(2);
    Janela w(a);
    a.caixas().clear();
    w->actEnviar->trigger();
    EXPECT_TRUE(a.caixas().empty()) << a.caixas().texts().join(u'\n').toStdString();
    EXPECT_EQ(a.status.valores.EtapaNFe, s("R"));
    // Both notes move from pending to accepted. The batch field now reads 0, whereas on opening it
    // was left blank.
    EXPECT_EQ(w->edtQtd->text(), s("0"));
    EXPECT_EQ(w->edtQtdOk->text(), s("2"));
    EXPECT_EQ(w->edtQtdErros->text(), s("0"));
    EXPECT_EQ(w->edtLotEnv->text(), s("0"));
    // Two notes went out in a single request: they travel as one batch.
    EXPECT_EQ(a.e.autoridade.requisicoes().size(), 1);
    EXPECT_TRUE(w->memoAssinatura->toPlainText().contains(s("Notas Assinadas com sucesso: 2")));
    EXPECT_FALSE(w->memoEnvio->toPlainText().isEmpty());
    EXPECT_TRUE(w->actEnviar->isEnabled());

    // Each case is an option's id and the rows it must list. With both notes valid, option 0 shows
    // none, while 1 and 2 show both. Ending on 2 leaves rows in the log for the message and the
    // export below.
    const struct {
        int opcao;
        int linhas;
    } casos[] = {{0, 0}, {1, 2}, {2, 2}};
    for (const auto &c : casos) {
        w->opcoesLog->button(c.opcao)->click();
        EXPECT_EQ(w->eedbgrdLogValidacao->model()->rowCount(), c.linhas) << c.opcao;
    }

    a.caixas().clear();
    w->ExibeMensagemValidacao();
    ASSERT_EQ(a.caixas().count(), 1);
    EXPECT_TRUE(a.caixas().texts().constFirst().startsWith(s("NFe 1 : \r\r")))
        << a.caixas().texts().constFirst().toStdString();

    QStringList abertos;
    // The opener is replaced so that the exported file is recorded and not opened on the desktop.
    // The lambda holds a reference to a local list, so it is removed right after the export.
    ui::setExportedFileOpener([&abertos](const QString &path) { abertos << path; });
    w->actSalvarValidacao->trigger();
    ui::setExportedFileOpener({});
    EXPECT_EQ(abertos, QStringList{homePath(u"LogValidacao.slk"_s)});
    EXPECT_TRUE(QFileInfo::exists(homePath(u"LogValidacao.slk"_s)));

    w->actAvancar->trigger();
    EXPECT_FALSE(w->isVisible());
    // Advancing closes the window but keeps R and the branch, which the next step needs.
    EXPECT_EQ(a.status.valores.EtapaNFe, s("R"));
    EXPECT_EQ(a.status.valores.FilialEtapaNFe, 1);
}

TEST(TfrmEnviarLote, AFailingEnviarIsShownAndChainsNoStep)
{
    Ambiente a;
    a.e.geraNotas(1);
    Janela w(a);
    // A second connection plays another station and takes the step lock for the same company and
    // branch. It is declared before the lock, so the lock is destroyed while its connection still
    // exists.
    auto outra = a.e.g.f.testDatabase().openAnother(u"estacao2"_s);
    const auto trava = TravaEtapaNFe(*outra, 1, 1);
    a.caixas().clear();
    w->actEnviar->trigger();
    ASSERT_EQ(a.caixas().count(), 1);
    EXPECT_EQ(a.caixas().last().icon, MessageIcon::Error);
    // The lock stops the run before anything reaches the authority: one error box, no step to
    // chain, and the action enabled again for another try.
    EXPECT_EQ(a.status.valores.EtapaNFe, QString());
    EXPECT_TRUE(w->actEnviar->isEnabled());
    EXPECT_TRUE(a.e.autoridade.requisicoes().isEmpty());

    // Fechar after a send leaves no step to chain either.
    a.status.valores.EtapaNFe = u"R"_s;
    w->actFechar->trigger();
    EXPECT_EQ(a.status.valores.EtapaNFe, QString());
}

TEST(TfrmEnviarLote, Picture)
{
    Ambiente a;
    a.e.geraNotas(3);
    Janela w(a);
    w->actEnviar->trigger();
    // Pending layout and paint events run first, so the check sees the window as it looks after
    // the sending.
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(w.form, u"frm_enviar_lote"_s);
}
