// The alert wizard: the version and rights gates, the checks of each page, and a new alert
// stored with its job, its schedule (the register placed in the page) and its recipients.

#include "salesforce/ui/frm_ry_alertas.h"

#include "framework/app/menu_catalogue.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/frm_ajuda.h"
#include "salesforce/tests/executor_servicos_fake.h"
#include "salesforce/ui/frm_cad_agendamentos.h"
#include "salesforce_ui_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;

namespace {

// Walks the alert wizard page by page and checks the messages, the error marks and the rows each
// step writes. A goNext that returns false means the page stayed, either because a check failed or
// because the page first saved its own data. Assistente fixes the database clock at this moment
// and seeds the service version, users of two companies and, unless told otherwise, the right to
// configure alerts. A test that needs another state changes those rows after building it.
const QDateTime kAgora(QDate(2026, 3, 10), QTime(8, 10));

struct Assistente : salesforce::testing::SalesforceUiFixture {
    explicit Assistente(bool direito = true)
    {
        db().setFixedClock(kAgora);
        db().exec(u"INSERT INTO TVERSAO (PRODUTO, VERSAO) VALUES (8, '31.10.14.0')"_s);
        // Has no WHERE and runs before the next INSERT, so only the users already there get the
        // address. BRUNO and CAIO have none.
        db().exec(u"UPDATE TUSUARIOS SET ATIVO = 'S', EMAIL_ENDERECO = 'ana@exemplo.com.br'"_s);
        // CAIO belongs to company 2 and must not be offered as a recipient, which the row count of
        // 2 on the recipients page checks.
        db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO)"
                  " VALUES (1, 9, 'BRUNO', 'BRUNO', 'S'), (2, 10, 'CAIO', 'CAIO', 'S')"_s);
        if (direito)
            db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                      " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, ?, 13, 10, 'S', 'S', 'S')"_s,
                      {app::sistemaPrincipal()});
    }
    int contagem(const QString &tabela)
    {
        // A table name cannot be bound as a parameter, so it is joined to the text. Pass only
        // literals.
        return db().scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt();
    }
};

void preencheDados(TfrmRyAlertas &w)
{
    w.edtNome->setText(u"VERSAO INSTALADA"_s);
    w.edtMensagem->setText(u"Confira a versão."_s);
    w.ckbErp->setChecked(true);
    w.rdbCriticidade[2]->setChecked(true);
}

} // namespace

TEST(TfrmRyAlertas, OnlyHoldersOfTheAlertConfigurationOpenIt)
{
    Assistente a(false);
    EXPECT_EQ(TfrmRyAlertas::Cria(), nullptr);
    ASSERT_EQ(a.caixas.count(), 1);
    Assistente b;
    // Cria returns a bare pointer, which the unique_ptr takes over and deletes.
    std::unique_ptr<QWidget> w(TfrmRyAlertas::Cria());
    EXPECT_NE(w, nullptr);
}

TEST(TfrmRyAlertas, AnOutdatedVersionKeepsTheFirstPage)
{
    Assistente a;
    // One step below the version seeded by the fixture, with which the other tests get past this
    // page.
    a.db().exec(u"UPDATE TVERSAO SET VERSAO = '31.10.13.0'"_s);
    TfrmRyAlertas w;
    w.show();
    EXPECT_FALSE(w.goNext());
    EXPECT_EQ(w.currentId(), w.pgInicio);
    EXPECT_EQ(a.caixas.texts(),
              QStringList{u"Não é possível fazer o cadastro de novos alertas. Versão do Serviço "
                          "desatualizada."_s});
}

TEST(TfrmRyAlertas, ANewAlertGoesThroughEveryPageAndStoresItsJobScheduleAndRecipients)
{
    Assistente a;
    TfrmRyAlertas w;
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Assistente de Configuração de Alertas"_s);
    ASSERT_TRUE(w.goNext());
    // Basic data: the required fields are marked until filled.
    EXPECT_FALSE(w.goNext());
    EXPECT_TRUE(ui::Wizard::showsErrorIndicator(w.edtNome));
    preencheDados(w);
    ASSERT_TRUE(w.goNext());
    // "USE " inside a word is refused; the lower-case literal passes once upper-cased.
    w.memValidacao->setPlainText(u"SELECT 'TRUE' AS CAUSE FROM TVERSAO"_s);
    EXPECT_FALSE(w.goNext());
    // The refused goNext and this direct call together are expected to leave a single message.
    w.ValidaInstrucao(true);
    EXPECT_EQ(a.caixas.texts(), QStringList{u"Instrução contém comandos inválidos"_s});
    w.memValidacao->setPlainText(u"select 'true' from TVERSAO"_s);
    ASSERT_TRUE(w.goNext());
    EXPECT_FALSE(w.goNext()); // an empty result statement
    w.memResultado->setPlainText(u"SELECT VERSAO AS Versao FROM TVERSAO"_s);
    ASSERT_TRUE(w.goNext());
    EXPECT_EQ(w.currentId(), w.pgAgendamento);
    // The alert and its job are already stored on reaching the schedule page, before a schedule or
    // a recipient is chosen.
    EXPECT_EQ(a.db().scalar(u"SELECT COD_ALERTA FROM AFVC_JOB WHERE TIPO_JOB = '4'"_s).toInt(),
              w.alerta().COD_ALERTA);
    // The schedule register fills the page.
    ASSERT_TRUE(w.cadastroAgendamento);
    EXPECT_TRUE(w.cadastroAgendamento->isVisible());
    // The register is a window class of its own elsewhere, so this checks that here it is placed
    // as a child of the page.
    EXPECT_FALSE(w.cadastroAgendamento->isWindow());
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_ry_alertas"_s);
    w.cadastroAgendamento->rdbDiario->click();
    w.cadastroAgendamento->rdbFreqHorario->click();
    w.cadastroAgendamento->edtFreqHorario->setValue(30);
    // Half an hour after the fixed clock, 08:40 on the same day, so the next run lies in the
    // future whatever the real date is.
    w.cadastroAgendamento->dtpNextRun->setDateTime(kAgora.addSecs(1800));
    EXPECT_FALSE(w.goNext()); // saved, the page stays
    EXPECT_EQ(a.contagem(u"AFVC_AGENDAMENTO_JOB"_s), 1);
    // Leaving this page takes two calls: the first stores the schedule and stays, the second moves
    // on.
    ASSERT_TRUE(w.goNext());
    // Users of the current company: ANA and BRUNO.
    ASSERT_EQ(w.grdUsuarios->model()->rowCount(), 2);
    // A static_cast is not checked at run time, so this holds only while the grid uses a
    // QStandardItemModel. The check box is in column 2.
    auto *modelo = static_cast<QStandardItemModel *>(w.grdUsuarios->model());
    modelo->item(0, 2)->setCheckState(Qt::Checked);
    ASSERT_TRUE(w.goNext());
    EXPECT_EQ(w.currentId(), w.pgFim);
    EXPECT_EQ(w.cancelButton()->text(), u"Finalizar"_s);
    EXPECT_EQ(a.db().scalar(u"SELECT COD_USER FROM SA_USUARIOS"_s).toInt(), 7);
    // Even a single address ends with the semicolon.
    EXPECT_EQ(a.db().scalar(u"SELECT PARA FROM TSQL_ALERTAS_EMAIL"_s).toString(),
              u"ana@exemplo.com.br;"_s);
    // The executor then fires it to ANA.
    EXPECT_EQ(salesforce::testing::ExecutorServicosFake(a.db()).AvaliaAlerta(w.alerta().COD_ALERTA), 1);
}

TEST(TfrmRyAlertas, ARunningAlertIsNotEdited)
{
    Assistente a;
    Alerta alerta;
    alerta.NOME_ALERTA = u"VERSAO"_s;
    alerta.MSG = u"Versão"_s;
    alerta.SQL_VALIDACAO = u"SELECT 'TRUE' FROM TVERSAO"_s;
    alerta.SQL_RESULTADO = u"SELECT VERSAO FROM TVERSAO"_s;
    // Stores the alert directly, without the wizard, so there is one to pick for editing. The
    // result carries the job identifier needed to start it.
    const ResultadoGravaAlerta r = GravaAlerta(a.db(), alerta, kAgora);
    salesforce::testing::ExecutorServicosFake(a.db()).IniciaJob(r.ID_JOB);
    TfrmRyAlertas w;
    w.show();
    w.rdbEditar->click();
    // Editing is chosen but no alert is selected yet, so that check answers before the one on the
    // running job.
    EXPECT_FALSE(w.goNext());
    EXPECT_EQ(a.caixas.texts(), QStringList{u"Selecione um alerta!"_s});
    w.cbxAlertas->setCurrentIndex(0);
    EXPECT_FALSE(w.goNext());
    EXPECT_EQ(a.caixas.texts().last(), u"Não é possível editar um alerta em Execução!"_s);
    // Changed straight in the table with the same alert still selected. The next goNext passes, so
    // it must read the status anew and not rely on what was loaded with the list.
    a.db().exec(u"UPDATE AFVC_JOB SET STATUS_JOB = '3'"_s);
    ASSERT_TRUE(w.goNext());
    EXPECT_EQ(w.edtNome->text(), u"VERSAO"_s);
}

TEST(TfrmRyAlertas, CancelAsksAndNoKeepsTheWizardOpen)
{
    Assistente a;
    TfrmRyAlertas w;
    w.show();
    // Set beforehand because cancel asks its question before it returns. False means the wizard
    // stays open.
    a.caixas.answerNo();
    EXPECT_FALSE(w.cancel());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(a.caixas.texts(), QStringList{u"Deseja sair do assistente?"_s});
    a.caixas.answerYes();
    EXPECT_TRUE(w.cancel());
}

TEST(TfrmRyAlertas, F1AndTheHelpButtonOpenTheWizardsHelp)
{
    Assistente a;
    TfrmRyAlertas w;
    QStringList aberturas;
    // Replaces the modal run of the help window, which would block the test until someone closed
    // it, and records the title and key of each opening.
    TfrmTemplateAjuda::setModalRunner([&](TfrmTemplateAjuda &ajuda) {
        aberturas << ajuda.windowTitle() + u" | "_s + ajuda.helpKey();
    });
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers the key straight to the wizard and returns when it is handled, so the
    // window needs neither focus nor to be shown.
    QCoreApplication::sendEvent(&w, &f1);
    w.button(QWizard::HelpButton)->click();
    // The runner is static and its lambda refers to the local aberturas, so it must be reset
    // before the test ends.
    TfrmTemplateAjuda::setModalRunner({});
    // windowTitle returns a copy, so remove leaves the wizard's title alone. Without "::" the
    // title keeps its leading space, giving ":: Ajuda - Assistente de Configuração de Alertas :: |
    // TfrmRyAlertas".
    const QString esperado = u":: Ajuda -"_s + w.windowTitle().remove(u"::"_s) + u" :: | TfrmRyAlertas"_s;
    EXPECT_EQ(aberturas, QStringList({esperado, esperado}));
}
