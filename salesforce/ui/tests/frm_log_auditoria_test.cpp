// The jobs' log and audit window: the server's month, the days with their totals newest first,
// a day's rows under it, and the audit rows of the job and of its schedules.

#include "salesforce/ui/frm_log_auditoria.h"

#include "framework/testing/layout_check.h"
#include "framework/ui/expandable_rows.h"
#include "servicos_fixture.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;
using tarvo::salesforce::testing::ServicosFixture;

namespace {

struct Janela : ServicosFixture {
    Janela()
    {
        // Two blocks of the load job, each with its schedule's audit, and one of another
        // schedule of the same job.
        TdmServAuto dm(db());
        // Each round blocks from the schedules' origin and unblocks from the monitoring one. Two
        // rounds give four audit rows of the job, which with the register's row make the five the
        // audit test expects.
        for (int vez = 0; vez < 2; ++vez) {
            dm.BloqueiaDesbloqueiaJob(OrigemJob::Agendamentos, 1, 1, AcaoBloqueio::Bloqueio);
            dm.BloqueiaDesbloqueiaJob(OrigemJob::Monitoramento, 1, 1, AcaoBloqueio::Desbloqueio);
        }
        // Adds one more schedule to job 1. The next call addresses it as 5, and the audit test
        // looks for that same number in the combo.
        agenda(1, u"'0', NULL, NULL, NULL, NULL, 'N', 'N'", QTime(9, 0));
        dm.ExecutaAgora(OrigemJob::Agendamentos, 5);
    }
};

} // namespace

TEST(TfrmLogAuditoria, ShowsTheServersMonthsDaysWithTheirTotalsNewestFirst)
{
    Janela j;
    TfrmLogAuditoria w;
    // The job is given before show(), as the checks after it expect the window to be filled
    // without any further call.
    w.IdJob = 1;
    w.NomeJob = u"CARGA CLIENTES"_s;
    w.show();
    EXPECT_EQ(w.edtIdJob->text(), u"1"_s);
    EXPECT_EQ(w.edtNomeJob->text(), u"CARGA CLIENTES"_s);
    EXPECT_EQ(w.cxcbbMes->currentText(), u"Março"_s);
    EXPECT_EQ(w.cxcbbAno->currentText(), u"2026"_s);
    ASSERT_EQ(w.dias().size(), 2);
    EXPECT_EQ(w.dias()[0].dia, QDate(2026, 3, 10));
    // The day's three rows split into two successes and one error; the older day supplies the
    // alert, so each total is seen with a value other than zero.
    EXPECT_EQ(w.dias()[0].TOT_REG, 3);
    EXPECT_EQ(w.dias()[0].TOT_SUCESSO, 2);
    EXPECT_EQ(w.dias()[0].TOT_ERRO, 1);
    EXPECT_EQ(w.dias()[1].TOT_ALERTA, 1);
    QAbstractItemModel *dias = w.wwdbgrdLogRegistros->model();
    EXPECT_EQ(dias->index(0, 1).data().toString(), u"10/03/2026"_s);
    EXPECT_EQ(dias->index(1, 1).data().toString(), u"09/03/2026"_s);

    // A day's rows open under it.
    w.wwexpbtnLogRegistros->expand(0);
    ASSERT_TRUE(w.wwexpbtnLogRegistros->isExpanded(0));
    // The detail comes back as a general widget. The cast must give a table, and the assertion
    // after it stops the test before a null pointer is used.
    auto *linhas = qobject_cast<QTableView *>(w.wwexpbtnLogRegistros->detail(0));
    ASSERT_NE(linhas, nullptr);
    EXPECT_EQ(linhas->model()->rowCount(), 3);
    EXPECT_EQ(linhas->model()->headerData(4, Qt::Horizontal).toString(), u"Log"_s);
    EXPECT_EQ(linhas->model()->index(0, 4).data().toString(),
              u"Carga de clientes: 120 registros"_s);
    // Column 0 carries an icon instead of text, so the decoration role is read.
    EXPECT_FALSE(linhas->model()->index(0, 0).data(Qt::DecorationRole).isNull());
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_log_auditoria_logs"_s);

    // Another month has no day: nothing opens.
    w.cxcbbMes->setCurrentIndex(1);
    // The combo was changed from code, so the query is run explicitly to reload the days.
    w.ConsultaDiasLog();
    EXPECT_TRUE(w.dias().isEmpty());
    // Expanding row 0 of an empty list must do nothing, leaving no row marked as expanded.
    w.wwexpbtnLogRegistros->expand(0);
    EXPECT_FALSE(w.wwexpbtnLogRegistros->isExpanded(0));
    EXPECT_TRUE(j.caixas.empty()) << j.caixas.texts().join(u" | "_s).toStdString();
}

TEST(TfrmLogAuditoria, TheAuditPageListsTheJobsRowsAndEachOrEveryScheduleOfIt)
{
    Janela j;
    TfrmLogAuditoria w;
    w.IdJob = 1;
    w.NomeJob = u"CARGA CLIENTES"_s;
    w.show();
    // The register's row, then the two blocks and unblocks.
    EXPECT_EQ(w.auditoriaJob().size(), 5);
    EXPECT_EQ(w.auditoriaJob().value(0, u"FORM_BLOQ_JOB"_s).toString(), QString());
    // Row 1 is the first block and row 2 its unblock. Each names the window it came from in its
    // own column: FORM_BLOQ_JOB for the block, FORM_DESBLOQ_JOB for the unblock.
    EXPECT_EQ(w.auditoriaJob().value(1, u"FORM_BLOQ_JOB"_s).toString(), u"AGENDAMENTOS"_s);
    EXPECT_EQ(w.auditoriaJob().value(1, u"TRAD_TIPO_JOB"_s).toString(), u"CARGA"_s);
    EXPECT_EQ(w.auditoriaJob().value(2, u"FORM_DESBLOQ_JOB"_s).toString(), u"MONITORAMENTO"_s);
    ASSERT_EQ(w.cbxAgendamentos->count(), 3);
    EXPECT_EQ(w.cbxAgendamentos->itemText(0), u"TODOS"_s);
    EXPECT_EQ(w.cbxAgendamentos->itemText(2), u"5"_s);
    EXPECT_EQ(w.auditoriaAgendamentos().size(), 3);
    w.cbxAgendamentos->setCurrentIndex(2);
    w.actPesqAgendaExecute();
    ASSERT_EQ(w.auditoriaAgendamentos().size(), 1);
    EXPECT_EQ(w.auditoriaAgendamentos().value(0, u"FORM_SET_NEXRUN"_s).toString(),
              u"AGENDAMENTO"_s);
    w.cbxAgendamentos->setCurrentIndex(0);
    w.actPesqAgendaExecute();
    EXPECT_EQ(w.auditoriaAgendamentos().size(), 3);
    // The audit tab is brought to the front so that the layout check measures that page and not
    // the log page.
    w.pgcLogAuditoria->setCurrentIndex(1);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_log_auditoria_auditoria"_s);
    EXPECT_TRUE(j.caixas.empty()) << j.caixas.texts().join(u" | "_s).toStdString();
}

TEST(TfrmLogAuditoria, WithoutAJobNothingIsRead)
{
    ServicosFixture f;
    TfrmLogAuditoria w;
    w.show();
    EXPECT_TRUE(w.dias().isEmpty());
    EXPECT_TRUE(w.auditoriaJob().isEmpty());
    EXPECT_EQ(w.cbxAgendamentos->count(), 0);
}
