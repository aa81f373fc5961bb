// The schedule register: a new schedule checked against the server clock and audited with its
// key, a changed one offering its recomputed next run, and a deletion that ends the window.

#include "salesforce/ui/frm_cad_agendamentos.h"

#include "framework/testing/layout_check.h"
#include "salesforce/cadastro_agendamento.h"
#include "servicos_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDateTimeEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;
using tarvo::salesforce::testing::kAgoraServicos;
using tarvo::salesforce::testing::ServicosFixture;

namespace {

// Drives the schedule window as a caller would: abre sets the FormChamador, Operacao and Codigo
// properties before show(), and each test then works the widgets and checks the fixture's
// database, the message boxes or the list. The window deletes itself on close, so tests hold it by
// QPointer and see its end when the pointer turns null. That deletion is posted, which is why
// events are processed before the check.
QPointer<TfrmCadAgendamentos> abre(const QString &operacao, int codigo,
                                   const QString &origem = u"frmAgendamentos"_s)
{
    QPointer<TfrmCadAgendamentos> w = new TfrmCadAgendamentos;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setProperty("FormChamador", origem);
    w->setProperty("Operacao", operacao);
    w->setProperty("Codigo", codigo);
    w->show();
    return w;
}

} // namespace

TEST(TfrmCadAgendamentos, ANewScheduleIsCheckedOnTheServerClockAndAuditedWithItsKey)
{
    ServicosFixture f;
    QPointer<TfrmCadAgendamentos> w = abre(u"Novo"_s, 3);
    EXPECT_EQ(w->windowTitle(), u":: Agendamentos ::"_s);
    EXPECT_TRUE(w->dtpNextRun->isVisible());
    tarvo::testing::expectFitsClerkScreens(w, u"frm_cad_agendamentos"_s);
    w->rdbDiario->click();
    EXPECT_EQ(w->edtFreqExecucao->value(), 1);
    w->rdbFreqHorario->click();
    w->edtFreqHorario->setValue(15);
    // One minute before the fixture's clock counts as expired. The refused save leaves the window
    // open, so the same one is corrected to ten minutes ahead (600 s) and saved.
    w->dtpNextRun->setDateTime(kAgoraServicos.addSecs(-60));
    EXPECT_FALSE(w->Salva());
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Next Run informado já expirou. Informe um valor futuro válido!"_s});
    w->dtpNextRun->setDateTime(kAgoraServicos.addSecs(600));
    EXPECT_TRUE(w->Salva());
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isNull()); // closed after the save
    // The fixture holds schedules 1 to 4, so the insert gives key 5; the audit row must carry that
    // key and not the 3 passed as Codigo.
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT ID_AGENDAMENTO FROM AFVC_AGENDAMENTO_JOB_AUDITORIA"
                          " WHERE FORM_SET_NEXRUN = 'CADASTRO AGENDAMENTO'"_s)
                  .toInt(),
              5);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT FREQUENCIA_HORARIO FROM AFVC_AGENDAMENTO_JOB"
                          " WHERE ID_AGENDAMENTO = 5"_s)
                  .toInt(),
              15);
}

TEST(TfrmCadAgendamentos, ChangingTheWeekdaysAsksAndNoKeepsTheNextRun)
{
    ServicosFixture f;
    // Schedule 2: weekly on Mondays and Thursdays at 06:00, next run today 10:00.
    QPointer<TfrmCadAgendamentos> w = abre(u"Alterar"_s, 2);
    EXPECT_FALSE(w->dtpNextRun->isVisible());
    // The days count from Monday, so index 2 is Wednesday. From Tuesday 10/03/2026, with Monday
    // and Thursday already set, the nearest run becomes Wednesday 11/03/2026 at 06:00.
    w->ckbDias[2]->setChecked(true);
    f.caixas.answerNo();
    EXPECT_TRUE(w->Salva());
    ASSERT_EQ(f.caixas.count(), 1);
    EXPECT_TRUE(f.caixas.texts().first().startsWith(
        u"As Alterações no Cadastro de Agendamento 2 irão alterar o Next Run de 10/03/2026 10:00"
        " para 11/03/2026 06:00."_s))
        << f.caixas.texts().first().toStdString();
    const std::optional<AgendamentoJob> a = LeAgendamentoJob(f.db(), 2);
    // Answering no rejects just the recomputed date: the next run stays today at 10:00 while the
    // new weekday is stored all the same.
    EXPECT_EQ(a->NEXTRUN_JOB, QDateTime(kAgoraServicos.date(), QTime(10, 0)));
    EXPECT_EQ(a->SEMANAL[2], u"S"_s);
}

TEST(TfrmCadAgendamentos, DecliningTheDeletionKeepsTheScheduleAndTheNextActionCloses)
{
    ServicosFixture f;
    // The answer is scripted before abre because the deletion question comes up while the window
    // is opening.
    f.caixas.answerNo();
    QPointer<TfrmCadAgendamentos> w = abre(u"Excluir"_s, 1);
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Deseja realmente excluir este registro?"_s});
    EXPECT_EQ(f.contagem(u"AFVC_AGENDAMENTO_JOB"_s), 4);
    // With the deletion declined, Salva has nothing to refuse: it returns true and closes the
    // window.
    EXPECT_TRUE(w->Salva());
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isNull());
    f.caixas.answerYes();
    // The deletion is done by the time abre returns, so the count falls from 4 to 3 without a call
    // to Salva.
    abre(u"Excluir"_s, 1);
    EXPECT_EQ(f.contagem(u"AFVC_AGENDAMENTO_JOB"_s), 3);
}

namespace {

// Keeps the order of Lista(), so one comparison checks both which schedules match and how they are
// sorted.
std::vector<int> listados(const TfrmCadAgendamentos &w)
{
    std::vector<int> chaves;
    for (const LinhaCadAgendamento &l : w.Lista())
        chaves.push_back(l.ID_AGENDAMENTO);
    return chaves;
}

} // namespace

TEST(TfrmCadAgendamentos, WithoutACallerTheListOpensAndIsSearchedAsTyped)
{
    ServicosFixture f;
    QPointer<TfrmCadAgendamentos> w = abre(QString(), 0, QString());
    EXPECT_EQ(w->pgcPrincipal->currentIndex(), 0);
    EXPECT_EQ(listados(*w), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(w->grdLista->model()->headerData(4, Qt::Horizontal).toString(), u"Next Run Job"_s);
    tarvo::testing::expectFitsClerkScreens(w, u"frm_cad_agendamentos_lista"_s);
    // Criterion 2 searches the job's name without regard to case: "alerta" finds the two schedules
    // of "ALERTA SEM VENDA".
    w->cbxPesquisa->setCurrentIndex(2);
    QTest::keyClicks(w->edtPesquisa, u"alerta"_s);
    EXPECT_EQ(listados(*w), (std::vector<int>{3, 4}));
    EXPECT_EQ(w->grdLista->model()->index(0, 2).data().toString(), u"ALERTA SEM VENDA"_s);
    w->cbxPesquisa->setCurrentIndex(1);
    w->edtPesquisa->clear();
    QTest::keyClicks(w->edtPesquisa, u"x2"_s); // the letter is dropped
    EXPECT_EQ(w->edtPesquisa->text(), u"2"_s);
    EXPECT_EQ(listados(*w), (std::vector<int>{2}));
    // Showing everything overrides the "2" still typed in the search edit and locks the criterion.
    w->ckbTodos->click();
    EXPECT_FALSE(w->cbxPesquisa->isEnabled());
    EXPECT_EQ(listados(*w), (std::vector<int>{1, 2, 3, 4}));
    w->grdLista->setCurrentIndex(w->grdLista->model()->index(2, 0));
    w->AbreSelecionado();
    EXPECT_EQ(w->pgcPrincipal->currentIndex(), 1);
    EXPECT_EQ(w->edtIdAgendamento->text(), u"3"_s);
    w->Cancela();
    EXPECT_FALSE(w.isNull()); // a register of its own goes back to its list
    EXPECT_EQ(w->pgcPrincipal->currentIndex(), 0);
    // Cancela went back to the list instead of closing, so WA_DeleteOnClose never acts and the
    // test deletes the window itself.
    delete w.data();
}
