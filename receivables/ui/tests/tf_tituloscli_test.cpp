/*
 * Drives the customer titles window on a test database: the open and paid lists, the boleto flag
 * and its audit, order movements, cheques, printing, export and the windows it opens or is opened
 * from. TitulosCliFixture seeds the titles of one customer and creates the window, and two derived
 * fixtures add orders and cheques. A typical test loads a customer with CarregaCliente, sets
 * controls, calls the handlers directly and reads grid cells, labels, tables or the scripted
 * message boxes. The preview hook and the export opener are set through free functions and not on
 * the window, so the tests that replace them also clear them.
 */
#include "receivables/ui/tf_tituloscli.h"

#include "framework/app/audit_log.h"
#include "framework/app/usage_log.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/window_opener.h"
#include "receivables/ui/tests/bxcrp_window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tarvo;
using namespace tarvo::receivables;
using tarvo::receivables::testing::WindowFixture;
using namespace Qt::StringLiterals;

namespace {

// Gives midnight of a day in 2026, in December unless a month is passed: dia(1) is 01/12/2026 and
// dia(20, 11) is 20/11/2026. The null QTime turns into midnight because the date is valid.
QDateTime dia(int d, int m = 12)
{
    return QDateTime(QDate(2026, m, d), QTime());
}

// Today is 01/12/2026. Customer 10 owns title 10 (due today), 11 (due 20/11), 12 (due 10/12),
// all open at 100.00, and title 13, due 15/11 and paid on 25/11. Company 2 holds a title 10 of
// the same key for the same customer.
struct TitulosCliFixture : WindowFixture {
    TitulosCliFixture()
    {
        // Comes before any toggle, since the tests count the audit rows the toggles write.
        app::registerAuditRoutines();
        titulo(13);
        // Has no WHERE: each title seeded so far goes to customer 10 with the flag at 'N', the
        // value the toggle tests start from. A title added later needs its own update.
        db.exec(u"UPDATE CR_TITULO SET COD_CLI = 10, BOLETO = 'N'"_s);
        const struct {
            int titulo;
            QDateTime vecto;
        } vectos[] = {{10, dia(1)}, {11, dia(20, 11)}, {12, dia(10)}, {13, dia(15, 11)}};
        // Matches by title number alone. Company 2's title 10 does not exist yet and brings its
        // own due date below.
        for (const auto &v : vectos)
            db.exec(u"UPDATE CR_PARCELAS SET DT_VECTO = ? WHERE TITULO = ?"_s, {v.vecto, v.titulo});
        db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = ?, VR_PAGO = 100 WHERE TITULO = 13"_s,
                {dia(25, 11)});
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, BOLETO,"
                " SITUACAO) VALUES (2, 1, 10, 'NF', '1', 10, 'N', 'A')"_s);
        // The amount 999 exposes a query that forgets the company: the open total would be
        // 1.299,00 instead of 300,00.
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, VR_PAR) VALUES (2, 1, 10, 'NF', '1', 1, ?, 999)"_s,
                {dia(1)});
    }
    // The unique_ptr owns the window, so delete-on-close is switched off; otherwise a test that
    // closes it would have it deleted twice. show() is part of the setup because showing is when
    // the window takes over a caller's customer.
    std::unique_ptr<TF_tituloscli> janela()
    {
        auto w = std::make_unique<TF_tituloscli>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // Returns the displayed texts of one column from top to bottom, so a comparison checks both
    // the rows and their order. Each row must have an item in that column.
    static QStringList coluna(const TF_tituloscli &w, int c)
    {
        QStringList textos;
        for (int r = 0; r < w.DBGrid1->rowCount(); ++r)
            textos << w.DBGrid1->item(r, c)->text();
        return textos;
    }
    // Counts the whole audit table, whatever the title or company, so expected values add up over
    // a test.
    int auditoria() { return count(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s); }
    // Trims the value so that padding from a fixed-width column does not affect the comparison.
    // The company is part of the key because title 10 exists in companies 1 and 2.
    QString boleto(int empresa, int titulo)
    {
        return scalar(u"SELECT BOLETO FROM CR_TITULO WHERE COD_EMP = ? AND TITULO = ?"_s,
                      {empresa, titulo})
            .toString()
            .trimmed();
    }
};

TEST(TF_tituloscli, ListsTheOpenInstalmentsOfTheCompanyWithTotalsAndColours)
{
    TitulosCliFixture f;
    // Payment term 4 is linked to the customer by CPG in the next statement; its description is
    // what lblCondPagto has to show.
    f.db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 4, '28 DIAS')"_s);
    f.db.exec(u"UPDATE TCLIENTES SET CPG = 4, CLIVLRLIMCRD = 500 WHERE COD_CLI = 10"_s);
    auto w = f.janela();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TF_tituloscli"_s);
    w->CarregaCliente(10);
    EXPECT_EQ(w->DBEdit1->text(), u"CLIENTE 10"_s);
    QStringList titulos;
    for (int c = 0; c < w->DBGrid1->columnCount(); ++c)
        titulos << w->DBGrid1->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titulos,
              (QStringList{u"Filial"_s, u"Título"_s, u"Tipo"_s, u"Par."_s, u"Série"_s, u"Data"_s,
                           u"Valor"_s, u"Dt.Vecto"_s, u"Valor Pago"_s, u"Dt.Pagto"_s, u"BO"_s,
                           u"Boleto"_s, u"Dias em Atraso"_s, u"Rom.Carga"_s, u"Rom.Cob."_s,
                           u"Dt.Vecto.Orig."_s, u"Tipo Liq."_s, u"Vlr.Saldo"_s, u"Parc.Transp"_s}));
    // By due date; the other company's title and the paid one stay out.
    EXPECT_EQ(TitulosCliFixture::coluna(*w, TF_tituloscli::ColTitulo),
              (QStringList{u"11"_s, u"10"_s, u"12"_s}));
    // From 20/11 to 01/12 is 11 days. Title 10, due today, and title 12, due later, show an empty
    // cell and not a zero.
    EXPECT_EQ(TitulosCliFixture::coluna(*w, TF_tituloscli::ColAtraso),
              (QStringList{u"11"_s, u""_s, u""_s}));
    // In row order: title 11 is overdue and red, title 10 is due today and navy, title 12 is due
    // later and black.
    const QColor cores[] = {Qt::red, QColor(0, 0, 128), Qt::black};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(w->DBGrid1->item(r, 0)->foreground().color(), cores[r]);
    }
    // Only title 11 counts as overdue. Title 10, due today, goes to the other total with title 12,
    // hence 100,00 and 200,00.
    EXPECT_EQ(w->lblTotVenc->text(), u"100,00"_s);
    EXPECT_EQ(w->lblTotNVenc->text(), u"200,00"_s);
    EXPECT_EQ(w->lblTotTotalAberto->text(), u"300,00"_s);
    // 11 / 3 is 3.67, so the fraction is dropped, not rounded.
    EXPECT_EQ(w->lblMediaDiasAtraso->text(), u"3"_s); // (11 + 0 + 0) / 3
    EXPECT_EQ(w->lblCondPagto->text(), u"28 DIAS"_s);
    // Permitted, used (the open total) and available credit.
    EXPECT_EQ(w->lblLimite[2][0]->text(), u"500,00"_s);
    // The used credit equals the open total of 300,00, which leaves 500,00 - 300,00 = 200,00
    // available.
    EXPECT_EQ(w->lblLimite[2][1]->text(), u"300,00"_s);
    EXPECT_EQ(w->lblLimite[2][2]->text(), u"200,00"_s);
    EXPECT_EQ(w->lblLimite[1][1]->text(), u"3"_s);
    EXPECT_EQ(w->lblLimite[0][1]->text(), u"1"_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

TEST(TF_tituloscli, PaidTitleIsBlackEvenWhenOverdue)
{
    // Calls the colour rule directly, with no window or database. The due date alone gives red;
    // adding the payment date must win over the delay.
    LinhaTituloCliente l;
    l.dtVecto = dia(15, 11);
    const QDateTime agora(QDate(2026, 12, 1), QTime(10, 0));
    EXPECT_EQ(CorLinhaTitulo(l, agora), CorTitulo::Vermelho);
    l.dtPagto = dia(25, 11);
    EXPECT_EQ(CorLinhaTitulo(l, agora), CorTitulo::Preto);
    // Clears the payment date left from the previous step. The title is due at midnight and the
    // clock says 10:00 of the same day, yet it is not overdue: days are compared, not instants.
    l = {};
    l.dtVecto = dia(1);
    EXPECT_EQ(CorLinhaTitulo(l, agora), CorTitulo::Azul);
}

// An order title opens the order consult; an invoice title the invoice window.
TEST(TF_tituloscli, DoubleClickOnAnOrderTitleOpensTheOrderConsult)
{
    TitulosCliFixture f;
    // Added after the fixture's constructor, so its update to customer 10 did not reach this title
    // and the next statement repeats it.
    f.titulo(14, u"PD"_s);
    f.db.exec(u"UPDATE CR_TITULO SET COD_CLI = 10 WHERE TITULO = 14"_s);
    int abertas = 0;
    // The factory counts how often the order consult is created and returns an empty window that
    // deletes itself on close.
    registerFormClass(u"TF_cancela"_s, [&abertas]() -> QWidget * {
        ++abertas;
        auto *w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    });
    auto w = f.janela();
    w->CarregaCliente(10);
    const QStringList tipos = TitulosCliFixture::coluna(*w, TF_tituloscli::ColTipo);
    ASSERT_TRUE(tipos.contains(u"PD"_s));
    // An invoice row comes first, before this test registers a TF_digita_nf factory: the click
    // must leave the order counter at 0.
    w->DBGrid1->setCurrentCell(int(tipos.indexOf(u"NF"_s)), 0);
    w->DBGrid1DblClick();
    EXPECT_EQ(abertas, 0);
    int notas = 0;
    registerFormClass(u"TF_digita_nf"_s, [&notas]() -> QWidget * {
        ++notas;
        auto *n = new QWidget;
        n->setAttribute(Qt::WA_DeleteOnClose);
        return n;
    });
    // Repeats the click on the same invoice row, now with a factory to count, so notas goes to 1
    // while abertas stays at 0.
    w->DBGrid1DblClick();
    EXPECT_EQ(notas, 1);
    EXPECT_EQ(abertas, 0);
    w->DBGrid1->setCurrentCell(int(tipos.indexOf(u"PD"_s)), 0);
    w->DBGrid1DblClick();
    EXPECT_EQ(abertas, 1);
    // The opened windows have no owner here, and closing them frees them through WA_DeleteOnClose.
    // The window under test is skipped because w owns it.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != w.get() && top->isVisible())
            top->close();
}

TEST(TF_tituloscli, RefusesACustomerWithoutTradeName)
{
    TitulosCliFixture f;
    // The customer row still exists; a null trade name is enough for the window to report it as
    // not found, empty the code box and list nothing.
    f.db.exec(u"UPDATE TCLIENTES SET NOME_FANTASIA = NULL WHERE COD_CLI = 10"_s);
    auto w = f.janela();
    w->CarregaCliente(10);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Cliente não encontrado!"_s});
    EXPECT_TRUE(w->Ecli->text().isEmpty());
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
}

// Each toggle writes one audit row and touches only the company's title.
TEST(TF_tituloscli, AlteraBoTogglesTheFlagOfTheCompanysTitleWithAnAuditRow)
{
    TitulosCliFixture f;
    auto w = f.janela();
    w->CarregaCliente(10);
    // The list is ordered by due date (11, 10, 12), which puts title 10 on row 1.
    w->DBGrid1->setCurrentCell(1, 0); // title 10
    const struct {
        QString depois;
        int auditoria;
    } passos[] = {{u"S"_s, 1}, {u"N"_s, 2}};
    // Runs on the state of the previous step: 'N' becomes 'S' with one audit row, then 'S' becomes
    // 'N' with two in total. The grid cell must follow without a new CarregaCliente.
    for (const auto &p : passos) {
        w->BitBtn1Click();
        EXPECT_EQ(f.boleto(1, 10), p.depois);
        EXPECT_EQ(f.auditoria(), p.auditoria);
        EXPECT_EQ(w->DBGrid1->item(1, TF_tituloscli::ColBO)->text(), p.depois);
    }
    EXPECT_EQ(f.boleto(2, 10), u"N"_s);
    // A paid instalment is left alone.
    LinhaTituloCliente paga;
    // The paid title is not in the open list, so its key is filled in by hand and passed straight
    // to AlteraBoletoTitulo. An empty result, an unchanged flag and an audit count still at 2 show
    // that nothing was written.
    paga.codDiv = 1;
    paga.titulo = 13;
    paga.tipo = u"NF"_s;
    paga.serie = u"1"_s;
    paga.dtPagto = dia(25, 11);
    EXPECT_TRUE(AlteraBoletoTitulo(f.db, 1, 7, u"Ana Souza"_s, paga).isEmpty());
    EXPECT_EQ(f.boleto(1, 13), u"N"_s);
    EXPECT_EQ(f.auditoria(), 2);
}

// Two workstations toggling one title: every toggle reads the flag it changes under the row
// lock, so an even number of toggles ends where it began, with one audit row each.
TEST(TF_tituloscli, AlteraBoOnTwoConnectionsLosesNoToggle)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    TitulosCliFixture f;
    // Both threads toggle this same key, which makes them compete for one row.
    LinhaTituloCliente linha;
    linha.codDiv = 1;
    linha.titulo = 10;
    linha.tipo = u"NF"_s;
    linha.serie = u"1"_s;
    constexpr int porConexao = 15;
    // Taken as a value so that each thread opens its own connection inside estacao and the
    // fixture's connection stays with the main thread.
    const db::ConnectionSettings settings = f.t.settings();
    std::atomic<int> falhas{0};
    const auto estacao = [&] {
        // An exception leaving a std::thread function ends the process, so failures are counted
        // here and checked after the joins.
        try {
            auto db = db::Database::open(settings, u"estacao"_s);
            for (int i = 0; i < porConexao; ++i)
                AlteraBoletoTitulo(*db, 1, 7, u"Ana Souza"_s, linha);
        } catch (...) {
            ++falhas;
        }
    };
    std::thread a(estacao), b(estacao);
    // Both threads must have finished before the counts are read and before the locals they refer
    // to go away.
    a.join();
    b.join();
    // Stops here if a connection or a toggle failed, since the counts below assume that all 30
    // toggles ran.
    ASSERT_EQ(falhas.load(), 0);
    EXPECT_EQ(f.auditoria(), 2 * porConexao);
    EXPECT_EQ(f.boleto(1, 10), u"N"_s);
    // The toggles alternate: half of them set 'S'.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE FLASH_ATUAL LIKE '%BOLETO=S'"_s),
              porConexao);
}

TEST(TF_tituloscli, AlteraBoNeedsTheChangeRight)
{
    TitulosCliFixture f;
    // Takes away just the change right, so the list still loads and the refusal comes from the
    // button.
    f.db.exec(u"UPDATE TUSUARIOS_MENU SET ALTERAR = 'N' WHERE MENU = ? AND ITEM = ?"_s,
              {kMenuTitulosCliente, kItemTitulosCliente});
    auto w = f.janela();
    w->CarregaCliente(10);
    w->DBGrid1->setCurrentCell(1, 0);
    // The error has to be raised before the first write: both the flag and the audit table are
    // checked to be untouched.
    EXPECT_THROW(w->BitBtn1Click(), Error);
    EXPECT_EQ(f.boleto(1, 10), u"N"_s);
    EXPECT_EQ(f.auditoria(), 0);
}

TEST(TF_tituloscli, PeriodSearchByMode)
{
    TitulosCliFixture f;
    auto w = f.janela();
    w->CarregaCliente(10);
    w->medti->setText(u"01/11/26"_s);
    w->medtf->setText(u"30/11/26"_s);

    // Changing the mode empties the open list at once, so rows of one mode are not shown under
    // another.
    w->RadioButton2->setChecked(true);
    EXPECT_EQ(w->DBGrid1->rowCount(), 0); // closed until the search
    // Leaving the end date box is what runs the search; the test calls that handler instead of
    // moving the focus.
    w->medtfExit();
    // Title 13 has both its due date (15/11) and its payment date (25/11) inside the range, so
    // this result does not show which of them is filtered.
    EXPECT_EQ(TitulosCliFixture::coluna(*w, TF_tituloscli::ColTitulo), QStringList{u"13"_s});
    EXPECT_EQ(w->lblTotRec->text(), u"Total Liquidado R$ : 100,00"_s);
    // A paid title's delay runs from due date to payment: 15/11 to 25/11 is 10 days, whatever
    // today is.
    EXPECT_EQ(w->lblMediaDiasAtrasoLiq->text(), u"Média Dias Atraso : 10"_s);
    EXPECT_FALSE(w->grpTotais->isVisible());

    // Paid plus open; rows without delay count in the average: (10 + 11 + 0 + 0) / 4.
    w->rdgbtnAmbos->setChecked(true);
    w->medtfExit();
    // Title 10 (01/12) and title 12 (10/12) are due after the range ends and are still listed: the
    // period does not limit the open instalments by due date.
    EXPECT_EQ(TitulosCliFixture::coluna(*w, TF_tituloscli::ColTitulo),
              (QStringList{u"13"_s, u"11"_s, u"10"_s, u"12"_s}));
    // 21 / 4 is 5.25 and again the fraction is dropped.
    EXPECT_EQ(w->MediaAmbos(), 5);
    EXPECT_EQ(w->lblMediaDiasAtraso->text(), u"5"_s);
    EXPECT_TRUE(w->grpTotais->isVisible());
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

// A blank or wrong bound is refused before anything is read.
TEST(TF_tituloscli, PeriodSearchRefusesBlankOrInvalidDates)
{
    // Covers a blank start, a blank end and a day that does not exist, each paired with a valid
    // other bound.
    const struct {
        QString inicio, fim;
    } casos[] = {{u""_s, u"30/11/26"_s}, {u"01/11/26"_s, u""_s}, {u"32/11/26"_s, u"30/11/26"_s}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.inicio.toStdString() + " " + c.fim.toStdString());
        // A new fixture per case keeps the message list to that case's single refusal.
        TitulosCliFixture f;
        auto w = f.janela();
        w->CarregaCliente(10);
        w->RadioButton2->setChecked(true);
        w->medti->setText(c.inicio);
        w->medtf->setText(c.fim);
        w->medtfExit();
        EXPECT_EQ(f.boxes.texts(), QStringList{u"Data Inválida !"_s});
        // The mode change had already emptied the grid, and the refused search must leave it, and
        // the paid total, empty.
        EXPECT_EQ(w->DBGrid1->rowCount(), 0);
        EXPECT_TRUE(w->lblTotRec->text().isEmpty());
    }
}

// The print follows the current row's title state, or "Ambos" whatever the row.
TEST(TF_tituloscli, PrintsTheListWithTheSituationOfTheMode)
{
    TitulosCliFixture f;
    QStringList dumps;
    // Collects each previewed document as text, so the size of dumps is also the number of prints.
    report::setPreviewHook(
        [&dumps](const report::Document &d, const QString &) { dumps << report::dumpPages(d); });
    // The hook refers to the local dumps, so it has to be cleared even when an ASSERT returns
    // early; a scope guard does that on each way out.
    const auto restaura = qScopeGuard([] { report::setPreviewHook({}); });
    auto w = f.janela();
    w->btnImpConsClick();
    EXPECT_TRUE(dumps.isEmpty()); // nothing listed yet
    w->CarregaCliente(10);
    w->btnImpConsClick();
    ASSERT_EQ(dumps.size(), 1);
    // The last two entries must be absent: the period line and the "R$" form of the total belong
    // to the print of the period modes, checked further down.
    const struct {
        QString texto;
        bool presente;
    } aberto[] = {{u":: ERP - Tarvo ::"_s, true}, {u"Titulos por Cliente"_s, true},
                  {u"CLIENTE 10"_s, true},          {u"Aberto"_s, true},
                  {u"Total Aberto :"_s, true},      {u"300,00"_s, true},
                  {u"Período :"_s, false},          {u"Total Aberto R$ :"_s, false}};
    for (const auto &c : aberto)
        EXPECT_EQ(dumps[0].contains(c.texto), c.presente) << c.texto.toStdString();

    w->rdgbtnAmbos->setChecked(true);
    w->medti->setText(u"01/11/26"_s);
    w->medtf->setText(u"30/11/26"_s);
    w->medtfExit();
    w->btnImpConsClick();
    ASSERT_EQ(dumps.size(), 2);
    // 100,00 is the paid total of title 13, which joins the open total when both kinds are listed.
    for (const QString &texto : {u"Ambos"_s, u"Total Aberto R$ :"_s, u"Total Liquidado R$ :"_s,
                                 u"100,00"_s, u"Período :"_s, u"01/11/26 à 30/11/26"_s})
        EXPECT_TRUE(dumps[1].contains(texto)) << texto.toStdString();
}

// Customer 10's orders 500 (20/11, concluded, "30 DIAS"), 501 (25/11, cancelled) and 502
// (28/11, a movement outside receivables), 503 before the range; 504 is another customer's.
struct MovimentosFixture : TitulosCliFixture {
    MovimentosFixture()
    {
        // Adds the columns that the movement rows below fill in.
        for (const char *coluna : {"COD_DIV INTEGER", "COD_CLI INTEGER", "DATA TIMESTAMP",
                                   "DT_ENTREGA TIMESTAMP", "VR_PEDIDO NUMERIC(12,2)",
                                   "SITUACAO CHAR(1)", "TIPO_MOVTO INTEGER", "COD_PAGTO INTEGER"})
            db.exec(u"ALTER TABLE PV_PEDIDO ADD COLUMN "_s + QLatin1String(coluna));
        // Type 2 has HAB_FINANCEIRO 'N', which is what makes order 502 a movement outside
        // receivables.
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, HAB_FINANCEIRO) VALUES"
                " (1, 1, 'VENDA', 'S'), (1, 2, 'BONIFICACAO', 'N')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 2, '30 DIAS')"_s);
        // Each of the first three orders gets a different colour. Order 503, from 15/10, falls
        // before the start of 01/11, and 504 tests the customer filter with a date inside the
        // range.
        const struct {
            int pedido, cliente;
            QDateTime data;
            QString situacao;
            int tipo;
        } pedidos[] = {{500, 10, dia(20, 11), u"F"_s, 1},
                       {501, 10, dia(25, 11), u"C"_s, 1},
                       {502, 10, dia(28, 11), u"A"_s, 2},
                       {503, 10, dia(15, 10), u"F"_s, 1},
                       {504, 11, dia(20, 11), u"F"_s, 1}};
        for (const auto &p : pedidos)
            db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, VR_PEDIDO,"
                    " SITUACAO, TIPO_MOVTO, COD_PAGTO) VALUES (1, ?, 1, ?, ?, 1234.5, ?, ?, 2)"_s,
                    {p.pedido, p.cliente, p.data, p.situacao, p.tipo});
    }
};

TEST(TF_tituloscli, MovementsOfTheLastThirtyDaysWithColoursAndPrint)
{
    MovimentosFixture f;
    QStringList dumps;
    report::setPreviewHook(
        [&dumps](const report::Document &d, const QString &) { dumps << report::dumpPages(d); });
    const auto restaura = qScopeGuard([] { report::setPreviewHook({}); });
    auto w = f.janela();
    w->CarregaCliente(10);
    // Opening the third tab is enough to load the list; the test calls no search before reading
    // it.
    w->pgcPrincipal->setCurrentIndex(2);
    // 30 days back from 01/12/2026 is 01/11/2026, as November has 30 days.
    EXPECT_EQ(w->wwdtpIni->date(), QDate(2026, 11, 1));
    QStringList pedidos;
    for (int r = 0; r < w->wwdbgrdMovimentacao->rowCount(); ++r)
        pedidos << w->wwdbgrdMovimentacao->item(r, 1)->text();
    EXPECT_EQ(pedidos, (QStringList{u"500"_s, u"501"_s, u"502"_s}));
    ASSERT_EQ(pedidos.size(), 3);
    // Row by row: the concluded order 500 is black, the cancelled 501 red, and 502, with the
    // non-financial type, blue.
    const QColor cores[] = {Qt::black, Qt::red, Qt::blue};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(w->wwdbgrdMovimentacao->item(r, 0)->foreground().color(), cores[r]) << r;
    }
    EXPECT_EQ(w->wwdbgrdMovimentacao->item(0, 4)->text(), u"1.234,50"_s);
    EXPECT_EQ(w->wwdbgrdMovimentacao->item(1, 5)->text(), u"CANCELADO"_s);
    // Shows the payment code and its description joined, here code 2 from the order and "30 DIAS"
    // from TCPG.
    EXPECT_EQ(w->wwdbgrdMovimentacao->item(0, 7)->text(), u"2 - 30 DIAS"_s);
    // The same print button as for the titles; with this tab current it prints the movements.
    w->btnImpConsClick();
    ASSERT_EQ(dumps.size(), 1);
    for (const QString &texto : {u"Movimentação de Clientes"_s, u"01/11/2026 à 01/12/2026"_s,
                                 u"10 - CLIENTE 10"_s, u"Condição de Pagamento"_s})
        EXPECT_TRUE(dumps[0].contains(texto)) << texto.toStdString();

    // An end before the start is refused and keeps the list.
    w->wwdtpFim->setDate(QDate(2026, 10, 1));
    // The start is still 01/11/2026, so an end of 01/10/2026 is refused and the three rows of the
    // last good search remain.
    w->btnPesqMovEnter();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Data inicial não pode ser maior que a data final!"_s});
    EXPECT_EQ(w->wwdbgrdMovimentacao->rowCount(), 3);

    // Nothing in the range: nothing to print.
    f.boxes.clear();
    // January 2025 lies before all the seeded orders, so the search is valid but returns no rows.
    // The print then ends in a message and dumps stays at 1.
    w->wwdtpIni->setDate(QDate(2025, 1, 1));
    w->wwdtpFim->setDate(QDate(2025, 1, 31));
    w->btnPesqMovEnter();
    w->btnImpConsClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há dados a serem impressos!"_s});
    EXPECT_EQ(dumps.size(), 1);
}

// Title 11 of customer 10 was paid with cheques 1–5 (statuses '0', '1', '4', '9' and none);
// cheque 6 ('0') paid the other company's title 10.
struct ChequesFixture : TitulosCliFixture {
    ChequesFixture()
    {
        // The values double from cheque to cheque, so a total identifies the cheques behind it: 50
        // can only be 10 + 40. Cheque 6 would add 320 if the company filter failed.
        const struct {
            int id, empresa, titulo;
            QVariant status;
            double valor;
        } cheques[] = {{1, 1, 11, u"0"_s, 10},      {2, 1, 11, u"1"_s, 20},
                       {3, 1, 11, u"4"_s, 40},      {4, 1, 11, u"9"_s, 80},
                       {5, 1, 11, QVariant(), 160}, {6, 2, 10, u"0"_s, 320}};
        for (const auto &c : cheques) {
            // A null QVariant is stored as NULL, which gives cheque 5 no status. Each cheque's
            // date is the December day equal to its id.
            db.exec(u"INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, STATUS, NUM_CHEQ, VALOR_CHEQ,"
                    " DATA_PAGTO) VALUES (?, ?, ?, ?, ?, ?)"_s,
                    {c.id, c.empresa, c.status, QString::number(c.id), c.valor, dia(c.id)});
            // This row ties the cheque to an instalment; the cheque row itself names no customer
            // or title.
            db.exec(u"INSERT INTO TS_CHEQUE_TITULO_CR (CHEQUE_ID, COD_EMP, COD_FIL, TITULO_CR,"
                    " TIPO, SERIE, PARCELA) VALUES (?, ?, 1, ?, 'NF', '1', 1)"_s,
                    {c.id, c.empresa, c.titulo});
        }
    }
};

TEST(TF_tituloscli, ChequesByStatusBoxesWithTotalAndCountOfTheRows)
{
    ChequesFixture f;
    auto w = f.janela();
    w->CarregaCliente(10);
    // The order of this array gives meaning to the indexes in marcadas: 0 is chkDisponivel, 4 is
    // chkDevolvido and 5 is chkTodos.
    QCheckBox *caixas[] = {w->chkDisponivel,   w->chkUtilizado, w->chkDepositado,
                           w->chkDepositoProg, w->chkDevolvido, w->chkTodos};
    // With no box ticked, the cheques with status '9' and with none appear as INDEFINIDO (80 + 160
    // = 240,00). Ticking chkTodos brings 1, 2 and 3 (10 + 20 + 40 = 70,00) and leaves those two
    // out.
    const struct {
        QList<int> marcadas; // indexes into caixas; empty: none ticked
        QStringList numeros, status;
        QString total, qtd;
    } casos[] = {
        {{0, 4}, {u"1"_s, u"3"_s}, {u"DISPONÍVEL"_s, u"DEVOLVIDO"_s}, u"50,00"_s, u"2"_s},
        {{}, {u"4"_s, u"5"_s}, {u"INDEFINIDO"_s, u"INDEFINIDO"_s}, u"240,00"_s, u"2"_s},
        {{5},
         {u"1"_s, u"2"_s, u"3"_s},
         {u"DISPONÍVEL"_s, u"UTILIZADO"_s, u"DEVOLVIDO"_s},
         u"70,00"_s,
         u"3"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.qtd.toStdString() + " " + c.total.toStdString());
        // Sets all six boxes in each round, ticked or not, so nothing carries over from the
        // previous case.
        for (int i = 0; i < 6; ++i)
            caixas[i]->setChecked(c.marcadas.contains(i));
        w->ConsultaChequesCliente();
        QStringList numeros, status;
        for (int r = 0; r < w->wwdbegridCheques->rowCount(); ++r) {
            numeros << w->wwdbegridCheques->item(r, 4)->text();
            status << w->wwdbegridCheques->item(r, 7)->text();
        }
        EXPECT_EQ(numeros, c.numeros);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(w->edtTotal->text(), c.total);
        EXPECT_EQ(w->edtQtd->text(), c.qtd);
    }
    // The returned cheque is red; its date and value on sky blue.
    w->chkTodos->setChecked(false);
    w->chkDisponivel->setChecked(true);
    w->chkDevolvido->setChecked(true);
    w->ConsultaChequesCliente();
    // Cheques 1 and 3 are listed in that order, so row 1 is the returned one. The assertion also
    // protects the item() calls on that row.
    ASSERT_EQ(w->wwdbegridCheques->rowCount(), 2);
    EXPECT_EQ(w->wwdbegridCheques->item(1, 5)->background().color(), QColor(166, 202, 240));
    EXPECT_EQ(w->wwdbegridCheques->item(1, 0)->foreground().color(), QColor(Qt::red));
}

TEST(TF_tituloscli, ExportsTheChequesAsSylkIntoTheHomeFolder)
{
    ChequesFixture f;
    auto w = f.janela();
    w->CarregaCliente(10);
    QStringList abertos;
    // Records the path instead of starting a program for the file. It refers to the local abertos,
    // so it is cleared right after the export.
    ui::setExportedFileOpener([&abertos](const QString &path) { abertos << path; });
    w->actExportar->trigger();
    ui::setExportedFileOpener({});
    // The file name is fixed, so each export goes to the same path in the home folder; that is why
    // the file is removed at the end.
    const QString caminho = homePath(u"ChequesPorCliente.slk"_s);
    EXPECT_EQ(abertos, QStringList{caminho});
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray conteudo = arquivo.readAll();
    // A SYLK file starts with an ID record. The status text shows that cheque 3 was exported,
    // although this test never calls ConsultaChequesCliente itself.
    EXPECT_TRUE(conteudo.startsWith("ID;")) << conteudo.left(40).toStdString();
    EXPECT_TRUE(conteudo.contains("DEVOLVIDO"));
    // Closed before removal because some platforms refuse to delete an open file.
    arquivo.close();
    QFile::remove(caminho);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

} // namespace

namespace {

// A click on a cheque column title sorts the list by that column: text, amounts and dates in
// their own order; an empty list stays empty.
TEST(TF_tituloscli, ChequesSortByTheClickedColumnTitle)
{
    ChequesFixture f;
    auto w = f.janela();
    w->CarregaCliente(10);
    w->chkTodos->setChecked(true);
    w->ConsultaChequesCliente();
    // Reads the cheque numbers afresh on each call, in the order the grid shows them.
    const auto numeros = [&] {
        QStringList l;
        for (int r = 0; r < w->wwdbegridCheques->rowCount(); ++r)
            l << w->wwdbegridCheques->item(r, 4)->text();
        return l;
    };
    // The status column goes first because it is the case that changes the initial order; sorting
    // by value must then bring 1, 2, 3 back. The rows keep their count in each case.
    const struct {
        int coluna;
        QStringList ordem;
    } casos[] = {
        {7, {u"3"_s, u"1"_s, u"2"_s}}, // DEVOLVIDO, DISPONÍVEL, UTILIZADO
        {5, {u"1"_s, u"2"_s, u"3"_s}}, // 10,00, 20,00, 40,00
        {6, {u"1"_s, u"2"_s, u"3"_s}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.coluna);
        // Emits the header's own signal, which tests the connection to the sort without working
        // out mouse positions.
        Q_EMIT w->wwdbegridCheques->horizontalHeader()->sectionClicked(c.coluna);
        EXPECT_EQ(numeros(), c.ordem);
        EXPECT_EQ(w->edtQtd->text(), u"3"_s);
    }
    w->chkTodos->setChecked(false);
    w->CarregaCliente(10);
    // Without the links no cheque belongs to the customer, so the next search returns no rows and
    // OrdenaCheques has to cope with an empty grid.
    f.db.exec(u"DELETE FROM TS_CHEQUE_TITULO_CR"_s);
    w->ConsultaChequesCliente();
    w->OrdenaCheques(5);
    EXPECT_EQ(w->wwdbegridCheques->rowCount(), 0);
}

// Ecli takes digits and Backspace; Enter reloads the typed customer; Esc closes the window.
TEST(TF_tituloscli, CustomerCodeBoxKeys)
{
    TitulosCliFixture f;
    auto w = f.janela();
    // Of "1a0-" the letter and the dash are dropped, leaving "10".
    QTest::keyClicks(w->Ecli, u"1a0-"_s);
    EXPECT_EQ(w->Ecli->text(), u"10"_s);
    QTest::keyClick(w->Ecli, Qt::Key_Backspace);
    EXPECT_EQ(w->Ecli->text(), u"1"_s);
    // Completes the code to 10 again, so that Return loads the customer with three open
    // instalments.
    QTest::keyClicks(w->Ecli, u"0"_s);
    QTest::keyClick(w->Ecli, Qt::Key_Return);
    EXPECT_FALSE(w->DBEdit1->text().isEmpty());
    EXPECT_EQ(w->Linhas().size(), 3);
    // Escape closes the window but does not delete it, since janela() turned delete-on-close off,
    // so isVisible() can still be asked.
    QTest::keyClick(w->Ecli, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

// Showing takes the customer of the open order list, and the billing centre's over it.
TEST(TF_tituloscliAbertura, ShowingTakesTheCallersCustomer)
{
    TitulosCliFixture f;
    // Builds a factory for a caller window that offers its customer in two places: a child box
    // named Ecli and the property ClientePedidoAtual. The literals are captured as pointers, which
    // stay valid for the whole run.
    const auto janela = [](const char *nome, const char *ecli, int cliente) {
        return [nome, ecli, cliente] {
            auto *w = new QWidget;
            w->setObjectName(QString::fromLatin1(nome));
            auto *e = new QLineEdit(QString::fromLatin1(ecli), w);
            e->setObjectName(u"Ecli"_s);
            w->setProperty("ClientePedidoAtual", cliente);
            return w;
        };
    };
    // The order list has 99 in its box and 0 in the property; the billing centre has an empty box
    // and 10 in the property.
    registerFormClass(u"TF_orcamentos"_s, janela("pedidos", "99", 0));
    registerFormClass(u"TfrmCentralFaturamento"_s, janela("central", "", 10));
    // Asks for a single instance of each caller window.
    ui::ModoAbertura unica;
    unica.instancia = ui::ModoAbertura::Instancia::Unica;
    QWidget *pedidos = ui::windowOpener().open(u"TF_orcamentos"_s, unica);
    ASSERT_NE(pedidos, nullptr);
    {
        // the order list alone: its customer, here one that does not exist
        auto w = f.janela();
        // The window has looked up a customer merely by being shown. The inner scope destroys it
        // before the second caller is opened.
        EXPECT_EQ(f.boxes.texts(), QStringList{u"Cliente não encontrado!"_s});
    }
    // Drops the refusal of the first part, so the emptiness check below covers the second window
    // alone.
    f.boxes.clear();
    QWidget *central = ui::windowOpener().open(u"TfrmCentralFaturamento"_s, unica);
    ASSERT_NE(central, nullptr);
    auto w = f.janela();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    // Both callers are open now. The 10 can only have come from the billing centre, so it takes
    // precedence over the order list.
    EXPECT_EQ(w->Ecli->text(), u"10"_s);
    EXPECT_EQ(w->Linhas().size(), 3);
    // Closes both callers so that a window shown by a later test does not take its customer from
    // them.
    ui::windowOpener().closeAll(u"TF_orcamentos"_s);
    ui::windowOpener().closeAll(u"TfrmCentralFaturamento"_s);
}

} // namespace

namespace {

// The customer register the titles window opens: it records the search it was asked.
class FakeCadastroCliente : public QWidget {
    Q_OBJECT
public:
    // The opener creates it through a factory and no test holds it, so it deletes itself on close.
    FakeCadastroCliente() { setAttribute(Qt::WA_DeleteOnClose); }
    // Invokable, so it can be called by name on a plain QWidget, without the caller knowing this
    // class.
    Q_INVOKABLE void PesquisaRazaoSocial(const QString &razao) { pesquisas << razao; }
    // Static because the test never gets the instance before the call. The list lives on between
    // tests and has to be cleared before use.
    static inline QStringList pesquisas;
};

// "Cliente" opens the register at 0,0 searching the customer's corporate name, with a usage row.
TEST(TF_tituloscliAbertura, CustomerRegisterButtonSearchesTheCorporateName)
{
    TitulosCliFixture f;
    // Set up before the click, which must leave one usage row for 'Clientes'.
    app::registerUsageLogRoutines();
    registerFormClass(u"TfrmCliente"_s, [] { return static_cast<QWidget *>(new FakeCadastroCliente); });
    // Differs from the trade name "CLIENTE 10", so the recorded search shows which of the two
    // names was passed on.
    f.db.exec(u"UPDATE TCLIENTES SET RAZAO_SOCIAL = 'MERCADO DEZ LTDA' WHERE COD_CLI = 10"_s);
    auto w = f.janela();
    w->CarregaCliente(10);
    FakeCadastroCliente::pesquisas.clear();
    w->btnCadCliClick();
    EXPECT_EQ(FakeCadastroCliente::pesquisas, QStringList{u"MERCADO DEZ LTDA"_s});
    QWidget *cadastro = ui::windowOpener().instance(u"TfrmCliente"_s);
    ASSERT_NE(cadastro, nullptr);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS WHERE ROTINA = 'Clientes'"_s), 1);
    ui::windowOpener().closeAll(u"TfrmCliente"_s);
}

// The delivery-load receipt the titles window opens: it records the load it was asked to show
// and closes at once.
class FakeRecRomaneio : public QWidget {
    Q_OBJECT
public:
    // Records the load number only; the list is static for the same reason as in the class above.
    Q_INVOKABLE void MostraRomaneio(int romId) { cargas << romId; }
    static inline QList<int> cargas;

protected:
    void showEvent(QShowEvent *) override
    {
        // Queued, so the hide runs from the event loop after the show has finished and not in the
        // middle of it. A caller that waits for the window to close then gets control back without
        // a user.
        QMetaObject::invokeMethod(this, "hide", Qt::QueuedConnection);
    }
};

// The ellipsis of "Rom.Carga" shows the load of the title's last delivery; an empty cell nothing.
TEST(TF_tituloscliAbertura, TheLoadColumnOpensTheLoadReceiptOnThatLoad)
{
    TitulosCliFixture f;
    registerFormClass(u"TfrmRecRomaneio"_s,
                      [] { return static_cast<QWidget *>(new FakeRecRomaneio); });
    // Gives load 9 to document 10, 'NF', series '1' of company 1. Titles 11 and 12 have no load,
    // so their cells stay empty.
    f.db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
              " COD_FIL, SEQ) VALUES (1, 9, 10, 'NF', '1', 1, 1)"_s);
    auto w = f.janela();
    w->CarregaCliente(10);
    FakeRecRomaneio::cargas.clear();
    // Clicks the load column on all three rows. The single 9 shows both that title 10 opens its
    // load and that the empty cells open nothing.
    for (int r = 0; r < w->DBGrid1->rowCount(); ++r) {
        QTableWidgetItem *item = w->DBGrid1->item(r, TF_tituloscli::ColRomCarga);
        ASSERT_NE(item, nullptr);
        Q_EMIT w->DBGrid1->cellClicked(r, TF_tituloscli::ColRomCarga);
    }
    EXPECT_EQ(FakeRecRomaneio::cargas, QList<int>{9});
}

} // namespace

#include "tf_tituloscli_test.moc"
