/*
 * Drives the capture window over a seeded database, and for full captures also over a fake
 * handheld service and a temporary folder. The base fixture supplies branches, handhelds and
 * sellers; the derived one adds the service settings, the capture right and two no-sale visit
 * files for P1. Tests choose filters, queue the answer to the confirmation, trigger the action,
 * and then compare the window's state with the database and the service's files. The clock, the
 * help runner and the job presenter are replaced where a test needs to control or observe them.
 */
#include "salesforce/ui/frm_monitor_captura.h"

#include "framework/app/job_runner.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/two_workstations.h"
#include "framework/ui/frm_ajuda.h"
#include "salesforce/tests/support/fake_web_service_pda.h"
#include "salesforce_ui_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// The leading :: is needed because this code sits in a namespace also called testing, which would
// otherwise hide GoogleTest's. SalesforceUiFixture is a base, so its database is ready before the
// constructor's body inserts rows.
struct MonitorCaptura : ::testing::Test, SalesforceUiFixture {
    MonitorCaptura()
    {
        // Company 2 has a branch with code 1 as well, so a list that ignored the company would
        // show three branches instead of two.
        db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                  " (1, 2, 'FILIAL SUL'), (2, 1, 'OUTRA EMPRESA')"_s);
        // P1 and P3 are seen by supervisor 10; P2 belongs to supervisor 20; P4 has no seller,
        // P5 is inactive and P6 belongs to another company.
        for (const auto &[emp, pda, ativo, sup] :
             {std::tuple{1, "P1", "S", 10}, std::tuple{1, "P2", "S", 20},
              std::tuple{1, "P3", "S", 10}, std::tuple{1, "P4", "S", 0},
              std::tuple{1, "P5", "N", 10}, std::tuple{2, "P6", "S", 10}}) {
            db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, ATIVO, TIPO_SO)"
                      " VALUES (?, ?, 'WIN', ?, 'W')"_s,
                      {emp, QString::fromLatin1(pda), QString::fromLatin1(ativo)});
            // Supervisor 0 means that no seller is inserted at all, which is the case of P4. The
            // others get the code 100 plus the handheld's digit, so P3 belongs to seller 103.
            if (sup)
                db().exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ID_PDA, COD_SUP_VDA)"
                          " VALUES (?, ?, 'VENDEDOR', ?, ?)"_s,
                          {emp, 100 + QString::fromLatin1(pda).mid(1).toInt(),
                           QString::fromLatin1(pda), sup});
        }
    }
    QStringList itens(const QComboBox *c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
};

TEST_F(MonitorCaptura, TodosListsTheActiveHandheldsWithASellerTheUserMaySee)
{
    struct Caso {
        const char *habVisSuper;
        QStringList pdas;
    };
    // With 'N' the user sees the handhelds of both supervisors. With 'S' only those of the
    // supervisors listed for the user are left, so P2, which is under supervisor 20, drops out.
    // P4, P5 and P6 are missing from both lists.
    for (const Caso &c : {Caso{"N", {u"Todos"_s, u"P1 - WIN"_s, u"P2 - WIN"_s, u"P3 - WIN"_s}},
                          Caso{"S", {u"Todos"_s, u"P1 - WIN"_s, u"P3 - WIN"_s}}}) {
        db().exec(u"UPDATE TUSUARIOS SET HABVISSUPER = ?"_s, {QString::fromLatin1(c.habVisSuper)});
        // Emptied on each round, so that the insert after it leaves exactly one row and does not
        // repeat the one from the round before.
        db().exec(u"DELETE FROM TUSUARIOS_VISSUPER"_s);
        db().exec(u"INSERT INTO TUSUARIOS_VISSUPER (COD_EMP, COD_USER, COD_SUPVDA) VALUES (1, 7, 10)"_s);
        // A new window for each case, because the handheld list is checked as it stands right
        // after opening.
        TfrmMonitorCaptura w;
        w.show();
        EXPECT_EQ(itens(w.cbbPda), c.pdas) << c.habVisSuper;
        w.btnPesqClick();
        EXPECT_EQ(w.trvArquivoCaptura->topLevelItemCount(), c.pdas.size() - 1);
        EXPECT_EQ(w.trvArquivoCaptura->topLevelItem(0)->text(0), u"PDA: P1 WIN"_s);
        EXPECT_EQ(w.trvArquivoCaptura->topLevelItem(0)->child(0)->text(0), u"Pedido"_s);
    }
}

TEST_F(MonitorCaptura, OpensWithTheCurrentCompanysBranchesAndFitsTheClerkScreens)
{
    TfrmMonitorCaptura w;
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Monitor de Captura ::"_s);
    EXPECT_EQ(w.stbPainel1->text(), u"UF_frmMonitorCaptura"_s);
    // Kept for support; hidden as every status bar's unit name is.
    EXPECT_FALSE(w.stbPainel1->isVisible());
    EXPECT_EQ(w.dblckFilial->count(), 2);
    // The current branch is already chosen on opening, so a capture can be asked for without
    // touching this combo.
    EXPECT_EQ(w.dblckFilial->currentData().toInt(), 1);
    EXPECT_TRUE(w.trvArquivoCaptura->isHidden());
    // No FTP transport: nothing downloaded, never connected.
    EXPECT_EQ(w.BaixaArquivoPDA(u"PEDIDOS1.pdb"_s), 0);
    EXPECT_FALSE(w.ConectaFTPPda());
    // Puts a line in the pane so that the layout is measured with text in it.
    w.RichEdit1->setText(u"Hora Inicio Captura: 09:00:00"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_monitor_captura"_s);
}

TEST_F(MonitorCaptura, NoBranchStopsAtInformeAFilialBeforeAsking)
{
    TfrmMonitorCaptura w;
    w.show();
    // Index -1 leaves the combo without a current branch. The capture must then stop at the
    // message, which is the only box shown, so the confirmation was never reached.
    w.dblckFilial->setCurrentIndex(-1);
    w.actCapturarArqsExecute();
    ASSERT_EQ(caixas.shown().size(), 1);
    EXPECT_EQ(caixas.shown()[0].text, u"Informe a Filial"_s);
    EXPECT_EQ(w.execucoes, 0);
}

TEST_F(MonitorCaptura, AutomaticIntervalAndADueTimePastMidnightFiresOnce)
{
    struct Caso {
        QVariant intervalMsg;
        int ms;
    };
    // Intervals are in milliseconds with a floor of one minute: 30000 is raised to 60000 and a
    // null setting also gives 60000, while 90000 and 300000 pass unchanged.
    for (const Caso &c : {Caso{30000, 60000}, Caso{300000, 300000}, Caso{QVariant(), 60000},
                          Caso{90000, 90000}})
        EXPECT_EQ(TfrmMonitorCaptura::IntervaloDeCaptura(c.intervalMsg), c.ms);

    // A setting below the floor, so the window itself is seen to apply it: IntervaloCapturaAuto
    // becomes 60000 and not 30000.
    db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, INTERVALMSG) VALUES (1, 30000)"_s);
    TfrmMonitorCaptura w;
    w.show();
    QDateTime relogio(QDate(2024, 3, 7), QTime(23, 59, 30));
    // The window asks this function for the time. It refers to the local variable, so assigning to
    // `relogio` moves the window's clock without any waiting.
    w.agora = [&relogio] { return relogio; };
    w.cbbTipo->setCurrentIndex(1);
    w.chkCapturaAuto->setChecked(true);
    // setChecked does not emit clicked(), so the handler is called directly after it.
    w.chkCapturaAutoClick();
    EXPECT_EQ(w.cbbTipo->currentText(), u"Todos"_s);
    EXPECT_FALSE(w.actCapturarArqs->isEnabled());
    EXPECT_TRUE(w.Timer3->isActive());
    EXPECT_EQ(w.IntervaloCapturaAuto, 60000);
    // 23:59:30 plus 60 seconds falls on the next day at 00:00:30. The due moment therefore has to
    // carry its date: compared by time of day alone, 23:59:59 would already be past it.
    EXPECT_EQ(w.ProximaCaptura, QDateTime(QDate(2024, 3, 8), QTime(0, 0, 30)));
    // Before the due moment (its time of day already past on the old day) nothing runs.
    relogio = QDateTime(QDate(2024, 3, 7), QTime(23, 59, 59));
    w.Timer3Timer();
    EXPECT_EQ(w.execucoes, 0);
    // From 23:59:59 to 00:00:30 of the next day there are 31 seconds.
    EXPECT_EQ(w.lblTempoCaptura->text(), u"Próxima Captura em: 00:00:31"_s);
    relogio = QDateTime(QDate(2024, 3, 8), QTime(0, 0, 31));
    // Two ticks at the same instant, one second past the due moment. The first runs the capture
    // and moves the due moment forward, so the second finds nothing due and the count stays at 1.
    w.Timer3Timer();
    w.Timer3Timer();
    EXPECT_EQ(w.execucoes, 1);
    EXPECT_FALSE(w.CapturaAutoEmExecucao);
    EXPECT_TRUE(w.chkCapturaAuto->isEnabled());
    // The next due moment counts from the time of the run and not from the one that was due:
    // 00:00:31 plus 60 seconds is 00:01:31, where the old due moment would have given 00:01:30.
    EXPECT_EQ(w.ProximaCaptura, QDateTime(QDate(2024, 3, 8), QTime(0, 1, 31)));
    // Clearing the box stops the countdown.
    w.chkCapturaAuto->setChecked(false);
    w.chkCapturaAutoClick();
    EXPECT_FALSE(w.Timer3->isActive());
    EXPECT_TRUE(w.lblTempoCaptura->isHidden());
    EXPECT_TRUE(w.actCapturarArqs->isEnabled());
}

// F1 opens the framework's help, keyed by the window's class, titled by its caption.
TEST_F(MonitorCaptura, F1OpensTheHelpOfTheMonitor)
{
    QStringList ajudas;
    // Stands in for the modal display of the help window, which would otherwise hold the test, and
    // notes the key and title it would have opened with.
    TfrmTemplateAjuda::setModalRunner([&ajudas](TfrmTemplateAjuda &a) {
        ajudas << a.helpKey() + u" "_s + a.title();
    });
    TfrmMonitorCaptura w;
    w.show();
    auto *ajuda = w.findChild<QAction *>(u"actAjuda"_s);
    ASSERT_NE(ajuda, nullptr);
    EXPECT_EQ(ajuda->shortcut(), QKeySequence(Qt::Key_F1));
    ajuda->trigger();
    // Put back before the assertions, since the runner refers to the local list and a failed
    // ASSERT leaves the test at once.
    TfrmTemplateAjuda::setModalRunner({});
    EXPECT_EQ(ajudas, QStringList{u"TfrmMonitorCaptura Monitor de Captura"_s});
    auto *fechar = w.findChild<QAction *>(u"actFechar"_s);
    ASSERT_NE(fechar, nullptr);
    EXPECT_EQ(fechar->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
}

// The window's run against the fake handheld service: P1's no-sale visits.
struct MonitorCapturaServico : MonitorCaptura {
    // The service and the folder are members, so both exist before the constructor's body writes
    // their address and path into the settings.
    FakeWebServicePda service;
    QTemporaryDir pasta;

    MonitorCapturaServico()
    {
        db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, URL_WEBService1, HAB_CAPTURA_WEBSERVICE,"
                  " ORIGEM_ARQUIVO) VALUES (1, ?, 'S', ?)"_s,
                  {service.url(), pasta.path()});
        // '001' is the service folder of P1: the files are placed under it below, and the tests
        // list the same folder after the run.
        db().exec(u"UPDATE PDAS_PDA SET FTP_SINCRON = '001', DIRTEMPDOWNLOADPDB = ?"
                  " WHERE ID_PDA = 'P1'"_s,
                  {pasta.path()});
        // The capture right.
        db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, PRODUTO)"
                  " VALUES ('Principal', 9, 2, 'CAPTURA', 'S', 1)"_s);
        // Grants to user 7 of company 1 the item 9/2 inserted just above; system, menu and item
        // must be equal in both rows for the grant to refer to it.
        db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
                  " VALUES (1, 7, 'Principal', 9, 2)"_s);
        // Each file holds one visit, and its number goes into both the file name and
        // COD_MOTNVENDA_PDA. The two visits thus have different codes, and a full run leaves two
        // rows in PV_NAOVENDA.
        for (int n : {1, 2})
            service.poeArquivo(
                u"001"_s, u"XMLMOTNVENDA%1.XML"_s.arg(n),
                "<DataSet><MotNVendaInterno><COD_MOTNVENDA_PDA>" + QByteArray::number(n) +
                    "</COD_MOTNVENDA_PDA><COD_MOTIVO>2</COD_MOTIVO><COD_CLI>501</COD_CLI>"
                    "<DATA_NVENDA>2024-11-16</DATA_NVENDA><S_HORACAD>16:02</S_HORACAD>"
                    "<GERADO_SINC>S</GERADO_SINC><DATA_SINC>2024-11-17</DATA_SINC>"
                    "<S_HORASINC>17:31</S_HORASINC></MotNVendaInterno></DataSet>");
    }
    // P1's visits only.
    void escolhe(TfrmMonitorCaptura &w)
    {
        // Chosen by text and not by position. findText gives -1 when the text is absent, which
        // would leave the combo with no choice, so these strings must match the entries exactly.
        w.cbbPda->setCurrentIndex(w.cbbPda->findText(u"P1 - WIN"_s));
        w.cbbTipo->setCurrentIndex(w.cbbTipo->findText(QString::fromUtf8("Não Venda")));
    }
};

TEST_F(MonitorCapturaServico, ConfirmaCapturaAnsweredNoRunsNothing)
{
    TfrmMonitorCaptura w;
    w.show();
    escolhe(w);
    w.RichEdit1->setPlainText(u"linha anterior"_s);
    // The answer is queued before the trigger because the question is asked while trigger() is
    // still running.
    caixas.answerNo();
    w.actCapturarArqs->trigger();
    ASSERT_EQ(caixas.shown().size(), 1);
    EXPECT_EQ(caixas.shown()[0].text, u"Confirma captura?"_s);
    // The default button is Yes, so it is the explicit No that stops the run here.
    EXPECT_EQ(caixas.shown()[0].defaultButton, MessageButton::Yes);
    EXPECT_EQ(w.execucoes, 0);
    // The earlier text is still there, so the pane may be cleared only after the user has
    // confirmed.
    EXPECT_EQ(w.RichEdit1->toPlainText(), u"linha anterior"_s);
    EXPECT_TRUE(w.stbPainel0->text().isEmpty());
    EXPECT_EQ(service.requests(), 0);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_NAOVENDA"_s).toInt(), 0);
    EXPECT_FALSE(QDir(pasta.path()).exists(u"LogsCaptura"_s));
}

// The bars and their labels follow the run as the job's progress does, and are cleared after.
TEST_F(MonitorCapturaServico, TheBarsFollowTheRunThroughTheJobsProgress)
{
    // Plays both roles: as presenter it receives the job and runs it on the spot, and it passes
    // itself as the observer told of each change.
    struct Acompanha final : jobs::JobPresenter, jobs::JobObserver {
        QStringList passos;
        void jobChanged(jobs::JobControl &c) override
        {
            const QString passo =
                u"%1/%2 %3"_s.arg(c.position()).arg(c.maximum()).arg(c.status());
            // Equal steps in a row are kept once, so the final comparison does not depend on how
            // often the job reports the same state.
            if (passos.isEmpty() || passos.last() != passo)
                passos << passo;
        }
        jobs::JobOutcome present(const jobs::Job &job) override
        {
            return jobs::runJobHere(job, this);
        }
    } acompanha;
    // Only a pointer to the local object is handed over, so it is taken back with nullptr right
    // after the run, before the object goes out of scope.
    jobs::installJobPresenter(&acompanha);
    TfrmMonitorCaptura w;
    w.show();
    escolhe(w);
    // What the bars show when each line reaches the pane.
    QMap<QString, QString> barras;
    // Takes a sample of the bars whenever the pane changes, keyed by the pane's last line. If the
    // text changes again with the same last line, the newer sample replaces the older.
    QObject::connect(w.RichEdit1, &QTextEdit::textChanged, [&] {
        const QString linha = w.RichEdit1->document()->lastBlock().text();
        if (!linha.isEmpty())
            barras[linha] = u"%1/%2 %3/%4 %5 | %6"_s.arg(w.prgBar->value())
                                .arg(w.prgBar->maximum())
                                .arg(w.prgBarTotal->value())
                                .arg(w.prgBarTotal->maximum())
                                .arg(w.lblPDACapt->text(), w.lblTipoArq->text());
    });
    caixas.answerYes();
    w.actCapturarArqs->trigger();
    jobs::installJobPresenter(nullptr);
    ASSERT_EQ(w.execucoes, 1);
    EXPECT_FALSE(w.ultimoResultado.erro) << w.RichEdit1->toPlainText().toStdString();
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_NAOVENDA"_s).toInt(), 2);
    // A captured file stays on the service with its extension changed from XML to CAP.
    EXPECT_EQ(service.arquivos(u"001"_s),
              (QStringList{u"XMLMOTNVENDA1.CAP"_s, u"XMLMOTNVENDA2.CAP"_s}));
    const QString tipo = QString::fromUtf8("Capturando 2 Não Venda");
    // The success line is written before the file bar advances: the first file still shows 0/2 and
    // the second 1/2. The total bar counts handhelds, so with only P1 chosen it stays at 0/1 until
    // the end.
    EXPECT_EQ(barras.value(u"Arquivo \"XMLMOTNVENDA1.XML\" capturado com sucesso."_s),
              u"0/2 0/1 Capturando WIN | "_s + tipo);
    EXPECT_EQ(barras.value(u"Arquivo \"XMLMOTNVENDA2.XML\" capturado com sucesso."_s),
              u"1/2 0/1 Capturando WIN | "_s + tipo);
    // The closing line contains the time of the run, so it is looked up by its fixed words. By
    // then both bars are full, 2/2 and 1/1.
    const QStringList fim = barras.keys().filter(u"Hora Fim Captura: "_s);
    ASSERT_EQ(fim.size(), 1);
    EXPECT_TRUE(barras.value(fim[0]).startsWith(u"2/2 1/1 "_s)) << barras.value(fim[0]).toStdString();
    // The job counts handhelds, not files. The first step ends in a blank because its status is
    // still empty when the text is put together.
    EXPECT_EQ(acompanha.passos,
              (QStringList{u"0/1 "_s, u"0/1 Capturando WIN"_s, u"1/1 Capturando WIN"_s}));
    // Done: both bars and their labels cleared.
    EXPECT_EQ(w.prgBar->value(), 0);
    EXPECT_EQ(w.prgBarTotal->value(), 0);
    EXPECT_TRUE(w.lblPDACapt->text().isEmpty());
    EXPECT_TRUE(w.lblTipoArq->text().isEmpty());
    EXPECT_TRUE(w.stbPainel0->text().isEmpty());
}

// Another workstation writes while the window captures: on SQLite the run's postings wait for its
// lock instead of failing every retry at once with a read of the window's still open.
TEST_F(MonitorCapturaServico, ARunWaitsForAnotherWorkstationsWriteInsteadOfFailing)
{
    // PostgreSQL locks single rows, so there the other write would not hold up the capture and the
    // test would show nothing.
    if (tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite's one write lock; PostgreSQL locks rows";
    TfrmMonitorCaptura w;
    w.show();
    escolhe(w);
    caixas.answerYes();
    // Runs the capture while a second connection writes; the result must be true, and the checks
    // below then confirm that the capture still ended without error.
    EXPECT_TRUE(tarvo::testing::whileAnotherWorkstationWrites(
        t, db(), [&] { w.actCapturarArqs->trigger(); },
        [](db::Database &outra) {
            // Writes to P2, which the capture does not handle, and sets the model it already has.
            // The data is unchanged, yet on SQLite the write still takes the lock of the whole
            // database.
            outra.exec(u"UPDATE PDAS_PDA SET MODELO = 'WIN' WHERE ID_PDA = 'P2'"_s);
        }));
    ASSERT_EQ(w.execucoes, 1);
    EXPECT_FALSE(w.ultimoResultado.erro) << w.RichEdit1->toPlainText().toStdString();
    // Both visits are stored and both files renamed, the same result as a run with no other
    // workstation writing.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_NAOVENDA"_s).toInt(), 2);
    EXPECT_EQ(service.arquivos(u"001"_s),
              (QStringList{u"XMLMOTNVENDA1.CAP"_s, u"XMLMOTNVENDA2.CAP"_s}));
}

} // namespace
} // namespace tarvo::salesforce::testing
