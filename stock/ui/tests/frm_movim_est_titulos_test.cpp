// The payables and receivables windows a stock movement's save opens after its commit.

#include "stock/ui/frm_movim_est_cp.h"
#include "stock/ui/frm_movim_est_cr.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "payables/tdm_pagar.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "receivables/tdm_crp.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 on 10/01/2025: payable title 77 of supplier 5 for entry 77 (100.00, issued
// 10/01/2025) with two instalments of 50.00; analytic result accounts 1 (reduced 130), 1.1
// (reduced 120) and 2 (reduced 200), a synthetic one (reduced 125); cost centres 3 and 31;
// standard history 9 "PAGAMENTO FORNECEDOR". Receivable title 600 (PD, branch 1, series 0) of
// customer 8 for −250.00 dated 01/03/2025 with commission −12.50 in one instalment.
struct TitulosJanelaFixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    payables::registerPayablesSchema, receivables::registerReceivablesSchema,
                    treasury::registerTreasurySchema, registerStockSchema,
                    catalogue::registerCatalogueSchema}};
    // Bound to t, so it must be declared after it: members initialise in declaration order, and t
    // is also destroyed later than everything that uses db.
    db::Database &db = t.db();
    ScriptedMessages boxes;
    // Left empty until the constructor body, so that the module is built after the connection, the
    // company and the clock are in place. Being the last member, it is destroyed first, while the
    // database still exists.
    std::unique_ptr<payables::Tdm_pagar> pagar;

    TitulosJanelaFixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        // Fixes "today" at 10/01/2025, the day the due-date check measures against: in the tests
        // 09/01/2025 is refused and 10/01/2025 accepted.
        db.setFixedClock(QDateTime(QDate(2025, 1, 10), QTime(9, 0)));
        pagar = std::make_unique<payables::Tdm_pagar>(db);
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                " DT_EMISSAO, VR_TOTAL, OBS, FLAG) VALUES (1, 5, 77, 'NF', 1, ?, 100, ' ', 'F')"_s,
                {QDate(2025, 1, 10)});
        // The due dates lie 30 and 60 days after the issue date (10/01 + 30 = 09/02, 10/01 + 60 =
        // 11/03), well after the fixed clock, so an untouched title passes the due-date check.
        db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                " VR_PARCELA, DT_VENCTO, DT_VENCTO_ORIG) VALUES (1, 5, 77, 'NF', 1, 50, ?, ?),"
                " (1, 5, 77, 'NF', 2, 50, ?, ?)"_s,
                {QDate(2025, 2, 9), QDate(2025, 2, 9), QDate(2025, 3, 11), QDate(2025, 3, 11)});
        // Two rows are there to be left out. Synthetic 1.2 (reduced 125) and company 2's account 0
        // (reduced 121) both match a typed "12", and account 0 would sort ahead of account 1 if
        // the company were not filtered.
        db.exec(u"INSERT INTO TS_CONTARESULTADO (COD_EMP, COD_CONTA, COD_REDUZIDO, DESCRICAO,"
                " FLAG_SINTANALIT) VALUES (1, '1', 130, 'DESPESAS GERAIS', 'A'),"
                " (1, '1.1', 120, 'FRETES', 'A'), (1, '1.2', 125, 'SINTETICA', 'S'),"
                " (1, '2', 200, 'IMPOSTOS', 'A'), (2, '0', 121, 'OUTRA EMPRESA', 'A')"_s);
        // One code is the beginning of the other, so typing 3 and then 1 shows whether the second
        // digit extends the search or starts a new one.
        db.exec(u"INSERT INTO CP_CUSTOS (COD_EMPR, COD_CUSTOS, DESCRICAO) VALUES"
                " (1, 3, 'ADMINISTRATIVO'), (1, 31, 'COMERCIAL')"_s);
        db.exec(u"INSERT INTO TS_HISTORICOPADRAO (COD_EMP, COD_HIST, DESCRICAO) VALUES"
                " (1, 9, 'PAGAMENTO FORNECEDOR')"_s);
        // The null QTime becomes midnight in a QDateTime with a valid date, so the column gets
        // 01/03/2025 00:00.
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
                " VALOR, VR_COMISSAO) VALUES (1, 1, 600, 'PD', '0', 8, ?, -250, -12.5)"_s,
                {QDateTime(QDate(2025, 3, 1), QTime())});
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, VR_PAR,"
                " DT_VECTO, DT_VECTO_ORIG, SITUACAO, VR_COMISSAO) VALUES (1, 1, 600, 'PD', '0',"
                " 1, -250, ?, ?, 'A', -12.5)"_s,
                {QDateTime(QDate(2025, 3, 1), QTime()), QDateTime(QDate(2025, 3, 1), QTime())});
    }
    // Runs before the members are destroyed, so windows deleted here still find the database and
    // the payables module alive. A test's own window must be a local declared after the fixture:
    // it is then gone before this loop and is not deleted twice.
    ~TitulosJanelaFixture()
    {
        // Windows of their own only: a combo's drop-down is a top-level child the combo still
        // points at, and goes with it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!w->parent())
                w->deleteLater();
        // deleteLater only posts an event and no event loop runs at this point, so the deletions
        // are carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Sets, in this order, the total check, the mandatory cost centre and the mandatory result
    // account, each "S" or "N". The old row is deleted first, so that a single one remains. Call
    // it before pagarJanela(), because the window's flags already depend on it when the window is
    // built.
    void parametros(const char *total, const char *custo, const char *conta)
    {
        db.exec(u"DELETE FROM CP_PARAMETROS"_s);
        db.exec(
            u"INSERT INTO CP_PARAMETROS (COD_EMP, HAB_VALIDA_TOTAL_FINANCXNF,"
            " OBG_CENTRO_CUSTO, OBRIGA_CONTA_RESULTADO) VALUES (1, ?, ?, ?)"_s,
            {QString::fromLatin1(total), QString::fromLatin1(custo), QString::fromLatin1(conta)});
    }

    // Opens the window on title 77 for a movement of 100.00, the amount the instalments are later
    // compared with. It is shown at once because isVisible() on a child such as pnlRecalcular is
    // true only while the window itself is shown.
    std::unique_ptr<TfrmMovimEstCP> pagarJanela()
    {
        MovimentoJanelaTitulo m{77, QDate(2025, 1, 10), 100, u"E"_s, u"N"_s};
        auto w = std::make_unique<TfrmMovimEstCP>(db, *pagar,
                                                  receipt::ChaveTituloPagar{1, 5, 77, u"NF"_s}, m);
        w->show();
        return w;
    }

    // Reads the stored values in instalment order instead of the grid's, so a test sees what
    // reached the table and not merely what is displayed.
    QList<double> valoresPagar()
    {
        QList<double> v;
        QSqlQuery q = db.exec(u"SELECT VR_PARCELA FROM CP_PARCELAS WHERE COD_TITULO = 77 ORDER BY"
                              " PARCELA"_s);
        while (q.next())
            v << q.value(0).toDouble();
        return v;
    }
};

// Delivers the press and the release straight to the widget, synchronously and without needing
// real focus. Digits must carry their text as well as the key code; Return, Escape and Backspace
// are sent without any.
void tecla(QWidget *w, int k, const QString &texto = QString())
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &release);
}

// Simulates arriving by Tab without moving the real focus. The window starts a new code search on
// this event, so call it before typing into another lookup.
void entra(QWidget *w)
{
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(TfrmMovimEstCP, OpensOnTheTitleWithItsCaptionsAndFitsTheClerkScreens)
{
    TitulosJanelaFixture f;
    auto w = f.pagarJanela();
    EXPECT_EQ(w->windowTitle(), u":: Contas a Pagar ::"_s);
    EXPECT_EQ(w->findChild<QLabel *>(u"lblCabecalho"_s)->text(),
              u":: Geração do Contas a Pagar ::"_s);
    EXPECT_EQ(w->lblLancamento->text(), u"Lançamento : 77"_s);
    EXPECT_EQ(w->edtTitulo->text(), u"77"_s);
    EXPECT_EQ(w->edtData->text(), u"10/01/2025"_s);
    QAbstractItemModel *m = w->grdParcelas->model();
    ASSERT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), u"Parc."_s);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), u"Vr.Parcela"_s);
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), u"Dt.Vencto."_s);
    EXPECT_EQ(m->rowCount(), 2);
    // Only company 1's analytic accounts, by account code.
    EXPECT_EQ(w->dblckConta->count(), 4);
    // Index 1 holds the first account, so one entry precedes the list: 4 = that entry + accounts
    // 1, 1.1 and 2.
    EXPECT_EQ(w->dblckConta->itemText(1), u"1"_s);
    EXPECT_EQ(w->btnOk->toolTip(), u"Clique para criar a quantidade de parcelas desejada"_s);
    // No total check is configured here, so the close box stays; the next test turns the check on
    // and expects the flag to be gone.
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmMovimEstCP"_s);
}

TEST(TfrmMovimEstCP, RecalcularAndFecharWithTheTotalCheck)
{
    TitulosJanelaFixture f;
    f.parametros("S", "N", "N");
    auto w = f.pagarJanela();
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    w->btnRecalcular->click();
    EXPECT_TRUE(w->pnlRecalcular->isVisible());
    EXPECT_EQ(w->edtNumParc->text(), u"1"_s);
    EXPECT_EQ(w->edtIntDias->text(), u"30"_s);
    w->edtNumParc->setText(u"3"_s);
    w->btnOk->click();
    EXPECT_FALSE(w->pnlRecalcular->isVisible());
    EXPECT_EQ(w->grdParcelas->model()->rowCount(), 3);
    // 100.00 / 3 is rounded to 33.33 and the last instalment takes the remainder: 100.00 − 2 ×
    // 33.33 = 33.34. The sum stays equal to the movement's total.
    EXPECT_EQ(f.valoresPagar(), (QList<double>{33.33, 33.33, 33.34}));

    // A count that is no whole number changes nothing.
    w->btnRecalcular->click();
    w->edtNumParc->setText(u"2,5"_s);
    // Called directly instead of through btnOk, to get at the return value.
    EXPECT_FALSE(w->ConfirmaRecalculo());
    EXPECT_EQ(f.valoresPagar().size(), 3);

    // Enter on the title edits the current instalment; "Salvar" stores it.
    w->grdParcelas->selectRow(0);
    tecla(w->edtTitulo, Qt::Key_Return);
    ASSERT_TRUE(w->editando());
    EXPECT_EQ(w->edtVlr->text(), u"33,33"_s);
    w->edtVlr->setText(u"30,00"_s);
    // Saving does not compare totals: 30.00 is stored although the sum drops to 96.67. The
    // comparison waits until the window is closed, so that several instalments can be adjusted one
    // after another.
    ASSERT_TRUE(w->SalvaParcela());
    EXPECT_EQ(f.valoresPagar(), (QList<double>{30, 33.33, 33.34}));

    // The close box does nothing; "Fechar" reports the difference and stays.
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->Fechar());
    // The list holds a single text, which also proves that the close() above raised no message of
    // its own. The sum is 30.00 + 33.33 + 33.34 = 96.67.
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Somatória das Parcelas difere do Total do Movimento de Entrada.\r"
                          "Realize os ajustes para igualar os totais:\r"
                          "Total das Parcelas: R$ 96,67\r"
                          "Total da Entrada  : R$ 100,00"_s});
    // Texts accumulate until cleared; without this the empty check at the end would still see the
    // difference message.
    f.boxes.clear();
    tecla(w->edtTitulo, Qt::Key_Return);
    w->edtVlr->setText(u"33,33"_s);
    ASSERT_TRUE(w->SalvaParcela());
    EXPECT_TRUE(w->Fechar());
    EXPECT_TRUE(f.boxes.texts().isEmpty());
}

TEST(TfrmMovimEstCP, ADueDateBeforeTodayKeepsTheWindowOpen)
{
    TitulosJanelaFixture f;
    auto w = f.pagarJanela();
    w->grdParcelas->selectRow(0);
    w->EditaParcela();
    w->edtVencto->setDate(QDate(2025, 1, 9));
    // The past date is accepted and stored here; it is refused only on closing.
    ASSERT_TRUE(w->SalvaParcela());
    // Without the total check the close box runs the other checks.
    w->close();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Data de vencimento da parcela não pode ser menor que a data atual!"_s});
    EXPECT_TRUE(w->isVisible());
    w->EditaParcela();
    // Today itself is allowed, so the limit is inclusive.
    w->edtVencto->setDate(QDate(2025, 1, 10));
    ASSERT_TRUE(w->SalvaParcela());
    // Two edits moved DT_VENCTO, yet the original due date must still be the 09/02/2025 inserted
    // by the fixture.
    EXPECT_EQ(db::toDate(f.db.scalar(u"SELECT DT_VENCTO_ORIG FROM CP_PARCELAS WHERE PARCELA ="
                                     " 1"_s)),
              QDate(2025, 2, 9));
    EXPECT_TRUE(w->Fechar());
}

TEST(TfrmMovimEstCP, TheTitleIsCompletedAndCheckedOnClose)
{
    TitulosJanelaFixture f;
    f.parametros("N", "S", "S");
    auto w = f.pagarJanela();
    // The title was inserted with neither a cost centre nor a result account, yet one message
    // comes back: closing stops at the first failure, the cost centre.
    EXPECT_FALSE(w->Fechar());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o Centro de Custo!"_s});
    f.boxes.clear();

    // Typed codes find the rows: 1 then 2 finds reduced code 120; Backspace searches by 1,
    // another Backspace takes the first account by code.
    entra(w->dblckContaRed);
    tecla(w->dblckContaRed, Qt::Key_1, u"1"_s);
    tecla(w->dblckContaRed, Qt::Key_2, u"2"_s);
    EXPECT_EQ(w->textoBusca(), u"12"_s);
    // Of the codes beginning with 12, just 120 belongs to an analytic account of company 1.
    EXPECT_EQ(w->dblckContaRed->currentText(), u"120"_s);
    EXPECT_EQ(w->dblckContaDescricao->currentText(), u"FRETES"_s);
    tecla(w->dblckContaRed, Qt::Key_Backspace);
    // With "1" left both 130 and 120 match. 130 wins because the search goes by account code, and
    // account 1 comes before 1.1.
    EXPECT_EQ(w->dblckContaRed->currentText(), u"130"_s);
    tecla(w->dblckContaRed, Qt::Key_Backspace);
    EXPECT_EQ(w->dblckConta->currentText(), u"1"_s);
    // A code that matches nothing empties the search.
    tecla(w->dblckContaRed, Qt::Key_9, u"9"_s);
    EXPECT_TRUE(w->textoBusca().isEmpty());
    // Finds 200 only because the failed 9 was dropped; a search for "92" would match nothing.
    tecla(w->dblckContaRed, Qt::Key_2, u"2"_s);
    EXPECT_EQ(w->dblckContaRed->currentText(), u"200"_s);

    entra(w->dblckCentroCusto);
    // The "2" typed for the account must not survive the move, or the next keys would search for
    // "231" instead of "31".
    EXPECT_TRUE(w->textoBusca().isEmpty());
    tecla(w->dblckCentroCusto, Qt::Key_3, u"3"_s);
    tecla(w->dblckCentroCusto, Qt::Key_1, u"1"_s);
    EXPECT_EQ(w->dblckCentroCustoDescricao->currentText(), u"COMERCIAL"_s);

    entra(w->dblckHistPadrao);
    tecla(w->dblckHistPadrao, Qt::Key_9, u"9"_s);
    EXPECT_EQ(w->DBMemo1->toPlainText(), u"PAGAMENTO FORNECEDOR"_s);
    // The memo turns the text to upper case and drops the line break.
    w->DBMemo1->setPlainText(u"nota 321\n"_s);
    EXPECT_EQ(w->DBMemo1->toPlainText(), u"NOTA 321"_s);

    EXPECT_TRUE(w->Fechar()) << f.boxes.texts().join(u" | "_s).toStdString();
    // A successful Fechar() also writes the title. The account is stored by its reduced code, 200,
    // and not by its account code "2".
    QSqlQuery q = f.db.exec(u"SELECT CONTA_RESULTADO_RED, COD_CUSTOS, COD_HIST_PADRAO, OBS FROM"
                            " CP_TITULOS WHERE COD_EMP = 1 AND TITULO = 77"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 200);
    EXPECT_EQ(q.value(1).toInt(), 31);
    EXPECT_EQ(q.value(2).toInt(), 9);
    EXPECT_EQ(q.value(3).toString().trimmed(), u"NOTA 321"_s);
}

TEST(TfrmMovimEstCR, RecalcularSalvarAndACloseThatAsksNothing)
{
    TitulosJanelaFixture f;
    receivables::Tdm_crp crp(f.db);
    MovimentoJanelaTitulo m{4711, QDate(2025, 3, 1), 250, u"E"_s, u"S"_s};
    // A local window that is still read after btnFechar, so it must not delete itself on close. It
    // is declared after crp and the fixture and therefore goes before them. Movement 4711 differs
    // from title 600, which shows that the caption takes the movement's number.
    TfrmMovimEstCR w(f.db, crp, receipt::ChaveTituloReceber{1, 1, 600, u"PD"_s, u"0"_s}, 8, m);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Contas a Receber ::"_s);
    EXPECT_EQ(w.findChild<QLabel *>(u"lblCabecalho"_s)->text(),
              u":: Geração do Contas a Receber ::"_s);
    EXPECT_EQ(w.lblLancamento->text(), u"Lançamento : 4711"_s);
    EXPECT_EQ(w.grdParcelas->model()->headerData(1, Qt::Horizontal).toString(), u"Valor"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmMovimEstCR"_s);

    w.btnRecalcular->click();
    w.edtNumParc->setText(u"2"_s);
    w.edtIntDias->setText(u"15"_s);
    ASSERT_TRUE(w.ConfirmaRecalculo());
    EXPECT_EQ(w.grdParcelas->model()->rowCount(), 2);
    // The split keeps the title's negative sign: −250.00 in two gives −125.00 twice.
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT SUM(VR_PAR) FROM CR_PARCELAS"_s).toDouble(), -250);

    w.grdParcelas->selectRow(1);
    tecla(w.edtTitulo, Qt::Key_Return);
    ASSERT_TRUE(w.editando());
    EXPECT_EQ(w.edtValor->text(), u"-125,00"_s);
    // Escape leaves the edit without saving, so the instalment has to be opened again below.
    tecla(w.edtValor, Qt::Key_Escape);
    EXPECT_FALSE(w.editando());
    w.EditaParcela();
    w.edtValor->setText(u"-100,00"_s);
    ASSERT_TRUE(w.SalvaParcela());
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT VR_PAR FROM CR_PARCELAS WHERE PARCELA = 2"_s).toDouble(),
                     -100);
    // The instalments now add up to −125.00 − 100.00 = −225.00 against −250.00, and the window
    // still closes. The boxes were never cleared, so the last check covers the whole test.
    w.btnFechar->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(f.boxes.texts().isEmpty());
}
