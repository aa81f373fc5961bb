/*
 * Tests the window that splits an invoice's total into instalments. Rows are added and removed in
 * the grid alone; Ok writes them to NF_FATURA if their sum equals VR_NF, and closing in another
 * way drops the changes. The tests therefore compare the grid with the table after each step.
 * Others check the due date against the database's day and the way the invoice's total is read.
 */
#include "invoicing/ui/tf_fatura.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/fuso_da_maquina.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::testing::ScriptedMessages;

namespace {

// Counts what is stored, not what the grid shows, so it tells whether an Ok really wrote.
int linhasFatura(db::Database &db)
{
    return db.scalar(u"SELECT COUNT(*) FROM NF_FATURA WHERE COD_LANC = 3"_s).toInt();
}

// Goes through the same three steps as a clerk: open the entry panel, fill it, confirm. The date
// lies 30 days ahead so that the due date check cannot be what refuses the instalment.
void parcela(invoicing::TF_fatura &w, const QString &valor)
{
    w.btnIncluirClick();
    w.dbeVrParc->setText(valor);
    w.dbeDtVencto->setDate(QDate::currentDate().addDays(30));
    w.btnConfirmaClick();
}

// 50,00 + 49,99 = 99,99 against a total of 100: one cent short is enough to refuse Ok.
TEST(TF_fatura, InstalmentsMissingTheTotalStayOpenAndWriteNothing)
{
    FiscalDatabase f;
    f.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, VR_NF)"
                " VALUES (1, 1, 3, 0, 100)"_s);
    ScriptedMessages caixas;
    {
        invoicing::TF_fatura w(f.db(), 1, 1, 3);
        w.show();
        EXPECT_EQ(w.windowTitle(), u":: Fatura :: "_s);
        parcela(w, u"50,00"_s);
        parcela(w, u"49,99"_s);
        EXPECT_EQ(w.DBGrid1->rowCount(), 2);
        w.btnOkClick();
        EXPECT_EQ(caixas.texts(), (QStringList{u"Valores não conferem"_s}));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(linhasFatura(f.db()), 0);
        QCoreApplication::processEvents();
        tarvo::testing::expectFitsClerkScreens(&w, u"tf_fatura"_s);

        // A removed row stays in the database until a matching Ok.
        w.DBGrid1->setCurrentCell(1, 0);
        // Given beforehand, since the removal asks for confirmation inside the call below.
        caixas.answerYes();
        w.btnExcluirClick();
        EXPECT_EQ(w.DBGrid1->rowCount(), 1);
        parcela(w, u"50,00"_s);
        // 50,00 + 50,00 now equals the total, so Ok closes the window and both rows are stored.
        w.btnOkClick();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(linhasFatura(f.db()), 2);
    }
    // Closing without Ok discards the changes.
    {
        // A second window on the same invoice starts from the two stored rows. One is removed in
        // the grid, and reject() leaves both in the table.
        invoicing::TF_fatura w(f.db(), 1, 1, 3);
        w.show();
        w.DBGrid1->setCurrentCell(0, 0);
        caixas.answerYes();
        w.btnExcluirClick();
        w.reject();
        EXPECT_EQ(linhasFatura(f.db()), 2);
    }
}

// On a database never analysed the window reads its invoice's total by the invoice's key
// through the invoice's own index, not through one of the branch's
// (framework/testing/statement_plans.h).
TEST(TF_fatura, TheInvoicesTotalIsReadByItsKeyNeverAnalysed)
{
    FiscalDatabase f;
    f.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, VR_NF)"
                " VALUES (1, 1, 3, 0, 100)"_s);
    db::StatementRecorder gravador;
    // Attached before the window is built, because the total is already on the label when the
    // constructor returns.
    f.db().setStatementRecorder(&gravador);
    {
        invoicing::TF_fatura w(f.db(), 1, 1, 3);
        EXPECT_EQ(w.lblValorTotal->text(), u"Valor total: "_s + formatFloat(u"0.00"_s, 100));
    }
    // Detached before the plans are examined, so the recorder holds the window's statements only,
    // and before gravador goes out of scope ahead of f.
    f.db().setStatementRecorder(nullptr);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(f.db(), gravador.statements(), {u"NF_LANC"_s}));
}

TEST(TF_fatura, AYesterdaysDueDateIsRefused)
{
    FiscalDatabase f;
    f.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, VR_NF)"
                " VALUES (1, 1, 3, 0, 100)"_s);
    ScriptedMessages caixas;
    invoicing::TF_fatura w(f.db(), 1, 1, 3);
    w.show();
    w.btnIncluirClick();
    // The amount equals the invoice's total, which leaves the date as the one thing to refuse.
    w.dbeVrParc->setText(u"100,00"_s);
    w.dbeDtVencto->setDate(QDate::currentDate().addDays(-1));
    w.btnConfirmaClick();
    EXPECT_EQ(caixas.texts(),
              (QStringList{u"Data de Vencimento deve ser maior ou igual a data atual!"_s}));
    // The entry panel stays open so that the date can be corrected.
    EXPECT_TRUE(w.Panel1->isVisible());
}

// "Today" for the due date is the server's day, whatever zone the workstation runs in or day its
// own clock shows: late in the evening a due date of that same day is accepted.
TEST(TF_fatura, TheDueDateIsCheckedAgainstTheServersDayWhateverTheMachinesZone)
{
    struct Caso {
        QDate vencimento;
        bool aceito;
    };
    // Twenty minutes before midnight, a machine in a zone further east is already on the 6th. A
    // check against its local date would refuse the 5th, which is still today for the server.
    const QDateTime agora(QDate(2026, 12, 5), QTime(23, 40));
    const Caso casos[] = {{QDate(2026, 12, 5), true}, {QDate(2026, 12, 4), false}};
    for (const char *tz : tarvo::testing::kFusosDaMaquina) {
        const tarvo::testing::FusoDaMaquina fuso(tz);
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(tz) + " " + c.vencimento.toString(Qt::ISODate).toStdString());
            FiscalDatabase f;
            // Fixes the database's clock, not the machine's, and does so before the window exists.
            f.db().setFixedClock(agora);
            f.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, VR_NF)"
                        " VALUES (1, 1, 3, 0, 100)"_s);
            ScriptedMessages caixas;
            invoicing::TF_fatura w(f.db(), 1, 1, 3);
            w.show();
            w.btnIncluirClick();
            w.dbeVrParc->setText(u"100,00"_s);
            w.dbeDtVencto->setDate(c.vencimento);
            w.btnConfirmaClick();
            // Accepted means no message and a closed panel; refused means a message and a panel
            // still open.
            EXPECT_EQ(caixas.texts().isEmpty(), c.aceito)
                << caixas.texts().join(u"|"_s).toStdString();
            EXPECT_EQ(w.Panel1->isVisible(), !c.aceito);
        }
    }
}

} // namespace
