// The MDF-e windows: the register run (homologation warning, contingency without sending, a
// failure that gives the controls back), the closing lists and run, and the cancellation checks.

#include "nfe/ui/frm_cancelamento_mdfe.h"
#include "nfe/ui/frm_encerramento_mdfe.h"
#include "nfe/ui/frm_mdfe_janelas.h"
#include "nfe/ui/frm_registro_mdfe.h"

#include "framework/app/menu_catalogue.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/timed_step.h"
#include "nfe/status_sefaz.h"
#include "nfe/tests/mdfe_fixture.h"
#include "nfe/ui/nfe_windows.h"
#include "nfe/ui/nfe_step_widgets.h"
#include "nfe/ui/tests/nfe_ui_test_support.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

// The MDF-e world with user 7 logged in (holding the three routines) and the program's status.
struct AmbienteMDFeUi {
    // The login and the status object below take their database and data module from x, so x has
    // to be declared before them and outlive them.
    MdfeFixture x;
    UsuarioLogado ana{x.db()};
    StatusSefaz status{x.dm, nullptr};
    // Keeps the value returned when the pauses are switched off; the destructor passes it back, so
    // the setting does not leak into later tests.
    bool pausas = ui::ZeraPausasPassos(true);

    AmbienteMDFeUi()
    {
        x.dm.DataModuleCreate();
        x.dm.PosicionaEmpresaUsuario(1, 7);
        app::gravaLinhasCatalogo(x.db(),
                                 {{u"Logística"_s, 1, 3, u"Registro MDFe"_s},
                                  {u"Logística"_s, 1, 4, u"Encerramento MDFe"_s},
                                  {u"Logística"_s, 1, 5, u"Cancela MDFe"_s}},
                                 app::ColunasClasse::Deixa);
        // These are the ITEM numbers of the three catalogue rows just written; a right for another
        // number would not match the routines.
        for (int item : {3, 4, 5})
            concede(item);
    }
    ~AmbienteMDFeUi() { ui::ZeraPausasPassos(pausas); }
    void concede(int item, const char *direito = "S")
    {
        // Deleting first makes a second call replace the right instead of adding a row: concede(4,
        // "N") turns a granted closing routine into a denied one. The delete looks at user and
        // item alone, whatever the system or menu.
        x.db().exec(u"DELETE FROM TUSUARIOS_MENU WHERE COD_USER = 7 AND ITEM = ?"_s, {item});
        x.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, ?, 1, ?, ?, ?, ?)"_s,
                    {u"Logística"_s, item, QString::fromLatin1(direito),
                     QString::fromLatin1(direito), QString::fromLatin1(direito)});
    }
    // A load authorised by a run of the scripted component.
    int autorizada(int mdfe)
    {
        // The document is generated before the component sends it. The load ends in MDFE_SITUACAO
        // 6, the value the cancellation test still reads after its refused attempt.
        const int carga = x.addCarga(mdfe);
        x.valores.TipoEmissaoMDFe = 1;
        x.gera();
        x.servicos.EnviaMDFe();
        return carga;
    }
};

// Shows a window for the length of a test. The QPointer turns null if the form is destroyed
// earlier, and deleting null does nothing, so the destructor can run in both cases.
template <typename Form> struct Janela {
    QPointer<Form> form;
    explicit Janela(AmbienteMDFeUi &a) : form(new Form(a.x.dm, a.status))
    {
        form->resize(1280, 720);
        form->show();
        // Lets the events posted by show() run, so the tests start from a window that is really on
        // screen.
        QCoreApplication::processEvents();
    }
    ~Janela() { delete form.data(); }
    Form *operator->() const { return form.data(); }
};

} // namespace

TEST(FrmRegistroMDFe, HomologacaoAvisaEListaPendentes)
{
    AmbienteMDFeUi a;
    // Switched before the window exists because the warning is given while it opens.
    a.x.db().exec(u"UPDATE NFE_STATUS SET AMBIENTE = '2'"_s);
    a.x.addCarga(15);
    Janela<TfrmRegistroMDFe> w(a);
    EXPECT_EQ(w->windowTitle(), u":: Registrar MDF-e ::"_s);
    EXPECT_EQ(a.x.caixas.texts(),
              QStringList{u"Atenção!\rEm ambiente de Homologação!\rOs documentos emitidos não "
                          "terão Valor Fiscal!"_s});
    EXPECT_EQ(a.status.Painel().status,
              u"Status de Operação MDFe :          \r\n           Normal"_s)
        << "the main window's MDF-e status ran through the MDF-e component";
    // isVisible() is true only if the window is shown too, which Janela has done.
    EXPECT_TRUE(w->pnlHomologacao->isVisible());
    ASSERT_EQ(w->grdPendentes->rowCount(), 1);
    EXPECT_EQ(w->grdPendentes->horizontalHeaderItem(6)->text(), u"Situação"_s);
    EXPECT_EQ(w->grdPendentes->item(0, 6)->text(), u"Pendente de Geração"_s);
    EXPECT_EQ(a.status.valores.ImprimeDAMDFe, u"N"_s);
    tarvo::testing::expectFitsClerkScreens(w.form.data(), u"TfrmRegistroMDFe"_s);
}

TEST(FrmRegistroMDFe, ProducaoSemAvisoEnviaEEspera)
{
    AmbienteMDFeUi a;
    const int carga = a.x.addCarga(15);
    Janela<TfrmRegistroMDFe> w(a);
    EXPECT_FALSE(w->pnlHomologacao->isVisible());
    // Drops whatever the opening said, so that last() below belongs to the run.
    a.x.caixas.clear();
    w->actRegistrarMDFe->trigger();
    EXPECT_EQ(a.x.coluna(carga, "MDFE_SITUACAO").toInt(), 6);
    // The pauses are zeroed by the fixture but the requested length is still recorded, so the
    // 15000 can be checked without waiting for it.
    EXPECT_EQ(ui::UltimaPausaPedida(), 15000);
    EXPECT_EQ(a.x.caixas.last().text,
              u"Processo de registro finalizado! Verifique o log de cada MDFe!"_s);
    EXPECT_EQ(w->stbPainel0->text(), u"Concluído!"_s);
    EXPECT_TRUE(w->btnRegistrar->isEnabled());
}

TEST(FrmRegistroMDFe, ContingenciaGeraSemEnviarNemEsperar)
{
    AmbienteMDFeUi a;
    const int carga = a.x.addCarga(15);
    Janela<TfrmRegistroMDFe> w(a);
    // Set after the window has opened, so the opening still met the normal status and the failure
    // is first met by the run.
    a.x.componente.roteiro().status = {5001, u"Sem conexão"_s};
    a.x.caixas.clear();
    a.x.caixas.answerYes(); // enter contingency
    // Asks for a pause of 0 to overwrite the last one recorded; otherwise the check below could
    // read the 15000 left by another test.
    ui::AguardaPasso(0);
    w->actRegistrarMDFe->trigger();
    // The load stops at 3, where the normal run reaches 6, and carries emission type 2: it was
    // generated but not sent.
    EXPECT_EQ(a.x.coluna(carga, "MDFE_SITUACAO").toInt(), 3);
    EXPECT_EQ(a.x.coluna(carga, "MDFE_TIPOEMISSAO").toInt(), 2);
    // The script keeps a list of the component's calls; no entry containing "Envia(" means the
    // sending was not even tried.
    EXPECT_TRUE(a.x.componente.roteiro().chamadas.filter(u"Envia("_s).isEmpty());
    EXPECT_EQ(ui::UltimaPausaPedida(), 0) << "no wait without a sending";
    EXPECT_TRUE(a.x.caixas.last().text.startsWith(u"Emissão de MDFe está em MODO CONTINGÊNCIA"_s));
}

TEST(FrmRegistroMDFe, FalhaNaCorridaDevolveOsControles)
{
    AmbienteMDFeUi a;
    a.x.addCarga(15);
    Janela<TfrmRegistroMDFe> w(a);
    // The folder becomes a file: the document cannot be written.
    a.x.db().exec(u"UPDATE NFE_PARAMETROS SET PATHXML_MDFE = ?, PATHXML_MDFEDISTRIBUICAO = ?"_s,
                  {a.x.pastaMdfe("mdfe_distrib") + u"/arquivo.txt/"_s,
                   a.x.pastaMdfe("mdfe_distrib") + u"/"_s});
    QFile arquivo(a.x.pastaMdfe("mdfe_distrib") + u"/arquivo.txt"_s);
    // Opening for writing creates the empty file. From then on nothing can be created below that
    // path, as a folder of the same name cannot exist beside it.
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    w->dblckFilial->setCurrentIndex(w->dblckFilial->findData(1));
    // The paths were changed after the window had opened, so the parameters are loaded again for
    // the run to meet the new ones.
    CarregaParametrosNFe(a.x.dm, 1);
    a.x.caixas.clear();
    w->actRegistrarMDFe->trigger();
    // Checked with ASSERT because last() on an empty list would have nothing to return.
    ASSERT_FALSE(a.x.caixas.empty());
    EXPECT_TRUE(a.x.caixas.last().text.startsWith(u"Erro ao gravar o arquivo"_s))
        << a.x.caixas.last().text.toStdString();
    // The run may disable these while it works; a failure must hand back the whole group, or the
    // user would be left with a window that cannot be used.
    for (QWidget *c : std::initializer_list<QWidget *>{w->dblckEmpresa, w->dblckFilial,
                                                       w->btnPesquisar, w->btnRegistrar,
                                                       w->btnImpressaoMDFes, w->grdPendentes,
                                                       w->grdResultados})
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
}

TEST(FrmEncerramentoMDFe, AdicionaRetiraEEncerra)
{
    AmbienteMDFeUi a;
    const int carga = a.autorizada(15);
    // Situation 9 is a closing that was rejected. Such a load must still be offered for closing,
    // and it goes through 9, 7, 6, 7 and 8 in this test.
    a.x.db().exec(u"UPDATE LG_ROMANEIO SET MDFE_SITUACAO = 9 WHERE ROMID = ?"_s, {carga});
    Janela<TfrmEncerramentoMDFe> w(a);
    EXPECT_EQ(w->windowTitle(), u":: Encerramento de MDF-e ::"_s);
    ASSERT_EQ(w->grdAutorizados->rowCount(), 1);
    EXPECT_EQ(w->grdEncerramento->rowCount(), 0);
    w->btnCimaUm->click(); // empty closing list: nothing
    // Moving a load down to the closing list writes 7 to the database at once, before the closing
    // itself is run.
    w->btnBaixoUm->click();
    EXPECT_EQ(a.x.coluna(carga, "MDFE_SITUACAO").toInt(), 7);
    ASSERT_EQ(w->grdEncerramento->rowCount(), 1);
    w->btnTodos2->click();
    EXPECT_EQ(a.x.coluna(carga, "MDFE_SITUACAO").toInt(), 6) << "a rejected closing comes back as 6";
    // Puts the load back on the closing list, since the step before had emptied it.
    w->btnTodos->click();
    a.x.caixas.clear();
    w->actEncerrar->trigger();
    EXPECT_EQ(a.x.coluna(carga, "MDFE_SITUACAO").toInt(), 8);
    EXPECT_EQ(a.x.caixas.last().text, u"Processo concluído! Verifique o log de cada MDFe!"_s);
    EXPECT_TRUE(w->grdResultados->isVisible());
    tarvo::testing::expectFitsClerkScreens(w.form.data(), u"TfrmEncerramentoMDFe"_s);
}

TEST(FrmEncerramentoMDFe, SemDireitoNaoEncerra)
{
    AmbienteMDFeUi a;
    const int carga = a.autorizada(15);
    Janela<TfrmEncerramentoMDFe> w(a);
    w->btnTodos->click();
    // The right is taken away with the window already open and the load already listed, so the
    // refusal has to come from a check made when the action is triggered.
    a.concede(4, "N");
    a.x.caixas.clear();
    w->actEncerrar->trigger();
    // The load keeps the 7 it got from the list; a closing that had gone through would have left
    // 8.
    EXPECT_EQ(a.x.coluna(carga, "MDFE_SITUACAO").toInt(), 7);
    ASSERT_EQ(a.x.caixas.count(), 1);
    EXPECT_TRUE(a.x.componente.roteiro().chamadas.filter(u"Encerramento("_s).isEmpty());
}

TEST(FrmCancelamentoMDFe, JustificativaDeQuinzeCaracteres)
{
    AmbienteMDFeUi a;
    const int carga = a.autorizada(15);
    Janela<TfrmCancelamentoMDFe> w(a);
    EXPECT_EQ(w->windowTitle(), u":: Cancelamento de MDFe ::"_s);
    tarvo::testing::expectFitsClerkScreens(w.form.data(), u"TfrmCancelamentoMDFe"_s);
    // The keys are sent one by one as a user would type them, because setText would put the text
    // in without passing the key handling.
    QTest::keyClicks(w->edtPesquisa, u"1a5b"_s);
    EXPECT_EQ(w->edtPesquisa->text(), u"15"_s) << "letters typed are ignored";
    w->edtSerie->setText(u"1"_s);
    w->actLocalizar->trigger();
    ASSERT_EQ(w->Encontrado().size(), 1);

    // The limit is tried from both sides. With 14 characters the load stays at 6 and a single
    // message is given; one letter more gets as far as the question.
    w->mmJustificativa->setPlainText(u"CARGA DEVOLVID"_s); // 14
    a.x.caixas.clear();
    w->actCancelarMDFe->trigger();
    EXPECT_EQ(a.x.caixas.texts(),
              QStringList{u"A justificativa deve ter no mínimo 15 caracteres!"_s});
    EXPECT_EQ(a.x.coluna(carga, "MDFE_SITUACAO").toInt(), 6);

    w->mmJustificativa->setPlainText(u"CARGA DEVOLVIDA"_s); // 15
    a.x.caixas.clear();
    // The answer is prepared before the trigger because the question is asked, and must be
    // answered, inside it.
    a.x.caixas.answerYes();
    w->actCancelarMDFe->trigger();
    EXPECT_EQ(a.x.caixas.texts().first(), u"ANA, deseja realmente cancelar o MDFe 15 ?"_s);
    EXPECT_EQ(a.x.caixas.last().text, u"MDFe cancelado com sucesso!"_s);
    EXPECT_EQ(a.x.coluna(carga, "MDFE_SITUACAO").toInt(), 11);
    // A successful cancellation clears the search, so the next one starts from an empty field.
    EXPECT_TRUE(w->edtPesquisa->text().isEmpty());
}

// The grid is titled before the first search and keeps its titles with the row found.
TEST(FrmCancelamentoMDFe, AGradeMostraOsTitulosAntesDaPesquisa)
{
    AmbienteMDFeUi a;
    a.autorizada(15);
    Janela<TfrmCancelamentoMDFe> w(a);
    // Collected afresh at each call, so the same comparison serves before and after the search
    // fills the grid.
    const auto titulos = [&w] {
        QStringList t;
        for (int c = 0; c < w->grdMDFe->columnCount(); ++c)
            t << w->grdMDFe->horizontalHeaderItem(c)->text();
        return t;
    };
    const QStringList esperados{u"MDFe"_s, u"Série"_s, u"Chave de Acesso"_s,
                                u"Data Autorização"_s, u"Situação"_s};
    EXPECT_EQ(titulos(), esperados);
    EXPECT_EQ(w->grdMDFe->rowCount(), 0);
    w->edtPesquisa->setText(u"15"_s);
    w->edtSerie->setText(u"1"_s);
    w->actLocalizar->trigger();
    EXPECT_EQ(titulos(), esperados);
    EXPECT_EQ(w->grdMDFe->rowCount(), 1);
}

TEST(FrmCancelamentoMDFe, RecusasPorSituacaoEOutraEmpresa)
{
    AmbienteMDFeUi a;
    const int carga = a.autorizada(15);
    Janela<TfrmCancelamentoMDFe> w(a);
    // Goes through the search again on each attempt, after the test has changed the situation in
    // the database. The messages are cleared between search and cancellation, so the returned
    // texts belong to the cancellation alone.
    const auto tenta = [&] {
        w->edtPesquisa->setText(u"15"_s);
        w->edtSerie->setText(u"1"_s);
        w->actLocalizar->trigger();
        w->mmJustificativa->setPlainText(u"CARGA DEVOLVIDA AO DEPOSITO"_s);
        a.x.caixas.clear();
        w->actCancelarMDFe->trigger();
        return a.x.caixas.texts();
    };
    a.x.db().exec(u"UPDATE LG_ROMANEIO SET MDFE_SITUACAO = 8 WHERE ROMID = ?"_s, {carga});
    EXPECT_EQ(tenta(), QStringList{u"MDFe está encerrado, não é possível efetuar o "
                                   "cancelamento!"_s});
    a.x.db().exec(u"UPDATE LG_ROMANEIO SET MDFE_SITUACAO = 11 WHERE ROMID = ?"_s, {carga});
    EXPECT_EQ(tenta(), QStringList{u"MDFe já cancelado!"_s});
    a.x.db().exec(u"UPDATE LG_ROMANEIO SET MDFE_SITUACAO = 9 WHERE ROMID = ?"_s, {carga});
    a.x.caixas.answerNo();
    const QStringList nove = tenta();
    // Situations 8 and 11 end in one refusal. Situation 9 gives two messages, and the first of
    // them tells the user about the rejected closing.
    ASSERT_EQ(nove.size(), 2);
    EXPECT_TRUE(nove.first().startsWith(u"MDFe encontra-se com a situação de \"Encerramento "
                                        "rejeitado\"."_s));

    // Another company's MDF-e of the same number is never found.
    a.x.db().exec(u"UPDATE LG_ROMANEIO SET COD_EMP = 2 WHERE ROMID = ?"_s, {carga});
    // The fixture is positioned on company 1 and the load has just been moved to company 2, so
    // number 15 no longer has a match.
    w->edtPesquisa->setText(u"15"_s);
    a.x.caixas.clear();
    w->actLocalizar->trigger();
    EXPECT_EQ(a.x.caixas.texts(), QStringList{u"MDFe não encontrado!"_s});
}

TEST(FrmCancelamentoMDFe, LogSalvoEmRtfComCoresEAcentos)
{
    AmbienteMDFeUi a;
    Janela<TfrmCancelamentoMDFe> w(a);
    w->AdicionaLog(u"**** Cancelamento do MDFe 15 ****"_s);
    w->AdicionaLog(u"REJEIÇÃO no cancelamento : {prazo}"_s, Qt::red);
    const QByteArray rtf = LogEmRtf(w->reLog);
    // The first entry of an RTF colour table is left empty for the default colour, so black
    // becomes \cf1 and red \cf2 in the lines below.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}"
                               "{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"))
        << rtf.data();
    EXPECT_TRUE(rtf.contains("\\cf1 **** Cancelamento do MDFe 15 ****\\par"));
    EXPECT_TRUE(rtf.contains("\\cf2 REJEI\\u199?\\u195?O no cancelamento : \\{prazo\\}\\par"))
        << rtf.data();
    EXPECT_TRUE(rtf.endsWith("}"));
    QTemporaryDir d;
    ASSERT_TRUE(SalvaLogRtf(w->reLog, d.filePath(u"log.rtf"_s)));
    QFile f(d.filePath(u"log.rtf"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The saved file has to hold the same bytes as the text built in memory.
    EXPECT_EQ(f.readAll(), rtf);
}

TEST(FrmMDFeJanelas, SemDireitoNaRotinaAJanelaNaoAbre)
{
    AmbienteMDFeUi a;
    // The registered classes outlive a test. They are forgotten here to start from nothing, and
    // again at the end because the function registered below refers to the local a.
    forgetFormClasses();
    registerMdfeWindows([&a] { return AmbienteNFe{&a.x.dm, &a.status}; });
    // The right to item 5 alone is removed; items 3 and 4 stay, so the closing window below can
    // still be created.
    a.x.db().exec(u"DELETE FROM TUSUARIOS_MENU WHERE COD_USER = 7 AND ITEM = 5"_s);
    EXPECT_EQ(CriaFormPorNome(u"TfrmCancelamentoMDFe"_s), nullptr);
    EXPECT_EQ(a.x.caixas.texts(), QStringList{u"Usuário sem acesso à rotina Cancela MDFe."_s});
    QWidget *encerramento = CriaFormPorNome(u"TfrmEncerramentoMDFe"_s);
    EXPECT_NE(encerramento, nullptr) << "user 7 holds the closing routine";
    // The created window belongs to the caller, so the test deletes it.
    delete encerramento;
    QWidget *damdfe = CriaFormPorNome(u"TfrmImpressaoDAMDFe"_s);
    ASSERT_NE(damdfe, nullptr);
    EXPECT_EQ(damdfe->windowTitle(), u":: Impressão de DAMDFe ::"_s);
    delete damdfe;
    forgetFormClasses();
}
