// The job monitor: the list read again every TIMER_REFRESH_AUTO + 1 seconds of a clock the
// test drives, the details under a row, block, unblock and run now with their messages, the
// connector's status and the day's neighbours.

#include "salesforce/ui/frm_monitoramento.h"

#include "framework/testing/layout_check.h"
#include "framework/ui/expandable_rows.h"
#include "salesforce/ui/frm_log_auditoria.h"
#include "servicos_fixture.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;
using tarvo::salesforce::testing::ServicosFixture;

namespace {

// The monitor's seconds, ticked by the test.
struct RelogioDoTeste {
    std::function<void()> tique;
    // Member initialisers run before the constructor's body, so this keeps the clock factory that
    // was in place before the body replaces it.
    TfrmMonitoramento::IniciaRelogio anterior = TfrmMonitoramento::Relogio();
    RelogioDoTeste()
    {
        // Instead of starting a timer, the factory stores the window's callback for the test to
        // call. It captures this, so the object must stay where it is while installed, and a
        // second window would overwrite the first one's callback.
        TfrmMonitoramento::Relogio() = [this](QObject &, std::function<void()> t) {
            tique = std::move(t);
        };
    }
    // The factory is shared by all windows. Without putting the old one back, later tests would
    // call into a destroyed object, and the test of the window's own timer would find none.
    ~RelogioDoTeste() { TfrmMonitoramento::Relogio() = anterior; }
    // A window must exist before the first tick, since calling an empty std::function throws. Zero
    // seconds calls nothing, which the case with refresh 0 relies on.
    void segundos(int n)
    {
        for (int i = 0; i < n; ++i)
            tique();
    }
};

struct Monitor : ServicosFixture {
    // Installed when the fixture is built, so a window created after it gets the test's clock.
    // Tests declare the window after the fixture, and it is therefore destroyed first.
    RelogioDoTeste relogio;
    // The second argument holds one letter for each right, S or N; the middle one is the right to
    // alter, which a test below takes away with "SNS".
    explicit Monitor(int refresh = 5, const QString &direitos = u"SSS"_s)
        : ServicosFixture(direitos)
    {
        db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, TIMER_REFRESH_AUTO) VALUES (1, ?)"_s,
                  {refresh});
    }
};

// Gives the schedule ids in the order of the list, so a comparison checks the sorting as well as
// the contents.
QList<int> listados(const TfrmMonitoramento &w)
{
    QList<int> ids;
    for (int i = 0; i < w.lista().size(); ++i)
        ids << w.lista().value(i, u"ID_AGENDAMENTO"_s).toInt();
    return ids;
}

QStringList titulos(QWidget *detalhe)
{
    QStringList t;
    // The cast gives null for a missing detail or one that is no table, and the caller then gets
    // an empty list instead of a crash.
    auto *grade = qobject_cast<QTableView *>(detalhe);
    if (!grade)
        return t;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        t << grade->model()->headerData(c, Qt::Horizontal).toString();
    return t;
}

} // namespace

TEST(TfrmMonitoramento, TheListIsReadAgainEveryRefreshPlusOneSecondsOfTheClock)
{
    // The reading comes one tick after the configured count: 5 gives 6 ticks, 2 gives 3, and 0
    // still reads on every tick rather than never.
    struct Caso {
        int refresh;
        int segundos; // ticks until the next reading
    } casos[] = {{5, 6}, {0, 1}, {2, 3}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.refresh);
        Monitor m(c.refresh);
        TfrmMonitoramento w;
        w.show();
        ASSERT_TRUE(m.relogio.tique);
        EXPECT_EQ(listados(w), (QList<int>{4, 1, 2, 3}));
        // Two readings in a row, each after the same count of seconds.
        for (int leitura = 0; leitura < 2; ++leitura) {
            // A new schedule makes the next reading visible as one more row. With refresh 5 the
            // list stays at 4 rows for five ticks and has 5 after the sixth; the second round goes
            // from 5 to 6 in the same way. The times 23:00 and 23:01 keep the two schedules apart.
            m.agenda(1, u"'0', NULL, NULL, NULL, NULL, 'N', 'N'", QTime(23, leitura));
            const qsizetype antes = w.lista().size();
            m.relogio.segundos(c.segundos - 1);
            EXPECT_EQ(w.lista().size(), antes);
            m.relogio.segundos(1);
            EXPECT_EQ(w.lista().size(), antes + 1);
            // The counter starts again from zero after a reading, which is why the second round
            // needs the same number of ticks.
            EXPECT_EQ(w.posicaoRefresh(), 0);
        }
    }
}

TEST(TfrmMonitoramento, AFailedReadingEmptiesTheListUntilTheNextOne)
{
    // With refresh 0 a single tick is a full reading, so each step below needs just one.
    Monitor m(0);
    TfrmMonitoramento w;
    w.show();
    ASSERT_EQ(w.lista().size(), 4);
    // Renaming the table makes the next query fail while the window stays open.
    m.db().exec(u"ALTER TABLE AFVC_AGENDAMENTO_JOB RENAME TO AFVC_AGENDAMENTO_JOB_X"_s);
    m.relogio.segundos(1);
    EXPECT_TRUE(w.lista().isEmpty());
    EXPECT_EQ(w.wwdbgrdConsMonitoramento->model()->rowCount(), 0);
    EXPECT_EQ(m.caixas.count(), 1);
    m.db().exec(u"ALTER TABLE AFVC_AGENDAMENTO_JOB_X RENAME TO AFVC_AGENDAMENTO_JOB"_s);
    // The failure did not stop the clock: the next tick reads again and the four rows return
    // without the window being opened anew.
    m.relogio.segundos(1);
    EXPECT_EQ(w.lista().size(), 4);
}

TEST(TfrmMonitoramento, DetailsOpenUnderTheRowByItsJobAndItsSchedule)
{
    Monitor m;
    TfrmMonitoramento w;
    w.show();
    // Rows count from 0 and differ from the schedule ids: row 0 is schedule 4, while rows 1 to 3
    // happen to carry the ids 1 to 3. The calls below take rows.
    ASSERT_EQ(listados(w), (QList<int>{4, 1, 2, 3}));
    // Row 1: the load job's process; its schedule every 30 minutes.
    w.wwexpbtnJob->expand(1);
    ASSERT_TRUE(w.wwexpbtnJob->isExpanded(1));
    EXPECT_EQ(titulos(w.wwexpbtnJob->detail(1)),
              (QStringList{u"ID"_s, u"Processo GET"_s, u"Last Len Carga"_s}));
    auto *grade = qobject_cast<QTableView *>(w.wwexpbtnJob->detail(1));
    EXPECT_EQ(grade->model()->index(0, 1).data().toString(), u"CARGA CLIENTES"_s);
    // One detail at a time: the schedule's closes the job's.
    w.wwexpbtnAgenda->expand(1);
    EXPECT_FALSE(w.wwexpbtnJob->isExpanded(1));
    EXPECT_EQ(titulos(w.wwexpbtnAgenda->detail(1)),
              (QStringList{u"Freq. Execução"_s, u"Freq. Horário"_s, u"Tipo Freq. Hr."_s}));
    // Row 2: the distribution job's segment; the weekly schedule with its days.
    w.wwexpbtnJob->expand(2);
    // The two kinds of detail exclude each other across rows as well: opening the job under row 2
    // closes the schedule under row 1.
    EXPECT_FALSE(w.wwexpbtnAgenda->isExpanded(1));
    EXPECT_EQ(titulos(w.wwexpbtnJob->detail(2)).value(1), u"Segmento"_s);
    w.wwexpbtnAgenda->expand(2);
    EXPECT_EQ(titulos(w.wwexpbtnAgenda->detail(2)).size(), 9);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_monitoramento_detalhe"_s);
    // The alert job has no positive key: no detail. A daily schedule by day: none; one with no
    // type: the fixed time.
    w.wwexpbtnJob->expand(3);
    EXPECT_FALSE(w.wwexpbtnJob->isExpanded(3));
    w.wwexpbtnAgenda->expand(3);
    EXPECT_FALSE(w.wwexpbtnAgenda->isExpanded(3));
    w.wwexpbtnAgenda->expand(0);
    EXPECT_EQ(titulos(w.wwexpbtnAgenda->detail(0)),
              (QStringList{u"Freq. Execução"_s, u"Horário Fixo"_s}));
    // Asking for a detail that does not exist is silent; the row just stays closed.
    EXPECT_TRUE(m.caixas.empty()) << m.caixas.texts().join(u" | "_s).toStdString();
}

TEST(TfrmMonitoramento, BlockUnblockAndRunNowFromTheMonitorShowTheirMessages)
{
    Monitor m;
    TfrmMonitoramento w;
    w.show();
    w.posiciona(2); // schedule 2, its job blocked
    EXPECT_EQ(w.btnBloquear->text(), u"DESBLOQUEAR\nJOB"_s);
    EXPECT_FALSE(w.btnExecutar->isEnabled());
    m.caixas.answerYes();
    w.btnBloquearClick();
    // The whole list of messages is compared, so this also proves that no second message follows a
    // successful unblock.
    EXPECT_EQ(m.caixas.texts(), QStringList{u"Confirma desbloqueio da Job DISTRIBUICAO TOTAL?"_s});
    EXPECT_EQ(m.status(2), u"1"_s);
    // The newest audit row, by descending id, names the form the change was made from.
    EXPECT_EQ(m.db()
                  .scalar(u"SELECT FORM_DESBLOQ_JOB FROM AFVC_JOB_AUDITORIA"
                          " ORDER BY ID_JOB_AUDITORIA DESC LIMIT 1"_s)
                  .toString(),
              u"MONITORAMENTO"_s);
    // Unblocking leaves a row in the schedule's own audit too, under the same form name.
    EXPECT_EQ(m.db().scalar(u"SELECT FORM_SET_NEXRUN FROM AFVC_AGENDAMENTO_JOB_AUDITORIA"_s)
                  .toString(),
              u"MONITORAMENTO"_s);
    // Back on the same schedule, now runnable.
    EXPECT_EQ(w.lista().value(w.linhaAtual(), u"ID_AGENDAMENTO"_s).toInt(), 2);
    EXPECT_EQ(w.btnBloquear->text(), u"BLOQUEAR\nJOB"_s);
    EXPECT_TRUE(w.btnExecutar->isEnabled());

    // Cleared so that the comparison below sees only the messages of this step.
    m.caixas.clear();
    m.caixas.answerYes();
    w.btnExecutarClick();
    EXPECT_EQ(m.caixas.texts(),
              QStringList{u"Confirma execução do agendamento\rID: 2 Job: DISTRIBUICAO TOTAL?\r"
                          "(Next Run será agendado para 1 minuto após confirmação)"_s});
    // The new time is counted from the fixture's fixed now: 60 seconds, the one minute that the
    // question announces.
    EXPECT_EQ(m.proxima(2), tarvo::salesforce::testing::kAgoraServicos.addSecs(60));
    // The day's list now holds it at its new time; the cursor stays on it.
    EXPECT_EQ(w.lista().value(w.linhaAtual(), u"ID_AGENDAMENTO"_s).toInt(), 2);

    // The service starts the job meanwhile: the message, no question, nothing changed.
    m.poeStatus(2, u"2"_s);
    m.caixas.clear();
    // No answer is queued, since a running job must be refused before any question.
    w.btnBloquearClick();
    EXPECT_EQ(m.caixas.texts(),
              QStringList{u"Job DISTRIBUICAO TOTAL está em execução!\rAlteração não permitida!"_s});
    EXPECT_EQ(m.status(2), u"2"_s);
}

TEST(TfrmMonitoramento, WithoutTheSchedulesAlterRightTheJobButtonsStayOff)
{
    Monitor m(5, u"SNS"_s);
    TfrmMonitoramento w;
    w.show();
    w.posiciona(1);
    EXPECT_FALSE(w.btnBloquear->isEnabled());
    EXPECT_FALSE(w.btnExecutar->isEnabled());
    // Reading the log does not depend on the right to alter.
    EXPECT_TRUE(w.btnLog->isEnabled());
}

TEST(TfrmMonitoramento, TheServicesStatusAndTheNeighbouringDays)
{
    Monitor m;
    m.db().exec(u"INSERT INTO AFVC_SERVICO_STATUS (COD_VALID, ID_STATUS, ID_STATUS_DESC,"
                " ULT_EXEC, VERSAO) VALUES (1, 'S', 'Em execução', ?, '3.0')"_s,
                {tarvo::salesforce::testing::kAgoraServicos});
    // The four schedules of the fixture have ids 1 to 4, so this one gets 5, the id that the
    // update below uses.
    m.agenda(1, u"'0', NULL, NULL, NULL, NULL, 'N', 'N'", QTime(9, 0));
    // The next run falls one day after 10 March and the last run one day before. Schedule 5 is
    // thus absent on the 10th, listed on the 11th by next run and on the 9th by last run.
    m.db().exec(u"UPDATE AFVC_AGENDAMENTO_JOB SET NEXTRUN_JOB = ?, LASTRUN_JOB = ?"
                " WHERE ID_AGENDAMENTO = 5"_s,
                {QDateTime(QDate(2026, 3, 11), QTime(9, 0)),
                 QDateTime(QDate(2026, 3, 9), QTime(9, 0))});
    TfrmMonitoramento w;
    w.show();
    EXPECT_EQ(w.dtpckDtAgenda->date(), QDate(2026, 3, 10));
    EXPECT_TRUE(w.rdbNextRun->isChecked());
    EXPECT_EQ(w.lblStatus->text(), u"Em execução"_s);
    EXPECT_EQ(w.lblVersao->text(), u"3.0"_s);
    w.imgStatusServClick();
    ASSERT_EQ(m.caixas.count(), 1);
    EXPECT_TRUE(m.caixas.last().text.startsWith(
        u"***********   Dados de Execução REVErezuvera\r** Cód. Validação: 1 / Em execução"_s));
    w.btnDiaPostClick();
    EXPECT_EQ(w.dtpckDtAgenda->date(), QDate(2026, 3, 11));
    EXPECT_EQ(listados(w), QList<int>{5});
    // A date typed and Enter read the list too.
    w.dtpckDtAgenda->setDate(QDate(2026, 3, 10));
    QTest::keyClick(w.dtpckDtAgenda, Qt::Key_Return);
    EXPECT_EQ(listados(w), (QList<int>{4, 1, 2, 3}));
    // One day forward and two back from the 10th ends on the 9th, where no schedule has its next
    // run.
    w.btnDiaPostClick();
    w.btnDiaAntClick();
    w.btnDiaAntClick();
    EXPECT_TRUE(w.lista().isEmpty());
    // click() is used because it also emits the button's clicked signal, which setChecked() would
    // not.
    w.rdbLastRun->click();
    EXPECT_EQ(listados(w), QList<int>{5});
    // The neighbouring day crosses the ends of months and years: 2026 is no leap year, so 28
    // February is followed by 1 March.
    EXPECT_EQ(TfrmMonitoramento::DiaAdjacente(QDate(2026, 2, 28), 1), QDate(2026, 3, 1));
    EXPECT_EQ(TfrmMonitoramento::DiaAdjacente(QDate(2026, 1, 1), -1), QDate(2025, 12, 31));
    w.btnDiaPostClick();
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_monitoramento"_s);
}

TEST(TfrmMonitoramento, ItsOwnClockIsAOneSecondTimerAndEachRowShowsItsJobsStatus)
{
    // The plain fixture leaves the clock factory alone, so this window runs on its real timer.
    ServicosFixture f;
    TfrmMonitoramento w;
    // Found by object name among the window's children, so the name Timer1 and the timer's place
    // under the window must both be kept.
    auto *timer = w.findChild<QTimer *>(u"Timer1"_s);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(timer->isActive());
    w.show();
    QAbstractItemModel *m = w.wwdbgrdConsMonitoramento->model();
    ASSERT_EQ(m->rowCount(), 4);
    for (int linha = 0; linha < 4; ++linha)
        EXPECT_FALSE(m->index(linha, 0).data(Qt::DecorationRole).isNull()) << linha;
    // Row 2 is schedule 2, whose job starts out blocked.
    EXPECT_EQ(m->index(2, 9).data().toString(), u"BLOQUEADO"_s);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), u"ID Agenda."_s);
    EXPECT_EQ(m->headerData(11, Qt::Horizontal).toString(), u"Next Run Job"_s);
}

TEST(TfrmMonitoramento, LogOpensTheLogWindowOfTheRowsJobModally)
{
    Monitor m;
    TfrmMonitoramento w;
    w.show();
    w.posiciona(1);
    w.btnLogClick();
    TfrmLogAuditoria *log = nullptr;
    // The monitor hands out no pointer to the log window, so it is looked for among the
    // application's top-level windows. Only a visible one counts, which leaves out closed windows
    // that still exist. The handler has already returned here, so the window is modal without
    // holding up its caller.
    for (QWidget *janela : QApplication::topLevelWidgets())
        if (auto *l = qobject_cast<TfrmLogAuditoria *>(janela); l && l->isVisible())
            log = l;
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->IdJob, 1);
    EXPECT_EQ(log->edtNomeJob->text(), u"CARGA CLIENTES"_s);
    EXPECT_EQ(log->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(log->dias().size(), 2);
    // Closed and released while the fixture and its database are still there.
    log->close();
    ServicosFixture::liberaFechadas();
}
