/*
 * Drives the search dialogs for batches, itineraries and price lists, and the order totals dialog,
 * through their widgets and checks what the caller can read afterwards. Each search test builds a
 * Fixture first, whose database holds rows of two companies, so a missing company filter shows up
 * as an extra row. The dialog is declared after the Fixture and so is destroyed before the
 * database it uses. The last test creates the same four dialogs by class name through the global
 * form registry.
 */
#include "sales/ui/frm_pesq_cad_lot_ped.h"
#include "sales/ui/frm_pesq_itinerario.h"
#include "sales/ui/frm_pesq_lista_preco.h"
#include "sales/ui/frm_totais_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "sales/ui/sales_windows.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Used for the batch dates and for the fixed clock alike, so "today" in a dialog and "today" in
// the data cannot drift apart.
const QDate hoje(2026, 12, 18);

// Company 1: itineraries 1 CENTRO, 2 NORTE, 4 ZONA NORTE; vehicle 1; batches 7 (CENTRO, open,
// today), 8 (NORTE, closed), 9 (CENTRO, open, yesterday); price lists A1 "ATACADO", B2
// "BALCAO". Company 2: itinerary 3 NORTE SUL, batch 20 and price list A9.
struct Fixture {
    // Must stay ahead of db, which is a reference into it.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    logistics::registerLogisticsSchema, pricing::registerPricingSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    Fixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        // The starting value is 'N'; the test for closed batches switches it to 'S' before it
        // creates its dialog.
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, EXIBE_LOTE_FEC_MERC_CARREG) VALUES (1, 'N')"_s);
        // NORTE SUL also contains "NOR" but belongs to company 2, so the text search shows whether
        // the company is respected.
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 1, 'CENTRO'),"
                " (1, 2, 'NORTE'), (1, 4, 'ZONA NORTE'), (2, 3, 'NORTE SUL')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO) VALUES (1, 1, 'VW 9150')"_s);
        // SITUACAO '0' is listed as ABERTO and '1' as FECHADO. Batch 20 is open and dated today,
        // so only its company keeps it out of the results.
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, DATA,"
                " SITUACAO) VALUES (1, 7, 1, 1, ?, '0'), (1, 8, 2, 1, ?, '1'),"
                " (1, 9, 1, 1, ?, '0'), (2, 20, 3, 1, ?, '0')"_s,
                {hoje, hoje, hoje.addDays(-1), hoje});
        // ATACADO SUL would match "ata" as well; it is there to be left out because of its
        // company.
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO) VALUES"
                " (1, 'A1', 'ATACADO', 'S'), (1, 'B2', 'BALCAO', 'S'), (2, 'A9', 'ATACADO SUL',"
                " 'S')"_s);
        db.setFixedClock(QDateTime(hoje, QTime(9, 0)));
    }
    // Drops the global pointer before t goes away, since members are destroyed after this body.
    ~Fixture() { db::TRyApplicationContext::SetConnections(nullptr); }

    // Cell texts of one column from top to bottom, so comparing the list checks both the rows and
    // their order. An empty grid gives an empty list; each cell read must have an item, as the
    // pointer is used unchecked.
    static QStringList coluna(QTableWidget *grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, c)->text();
        return out;
    }
    // The window inside a 1280×720 desktop, fitting a clerk's screen.
    static void picture(QWidget *w, const QString &nome)
    {
        // The size is final only once the window is shown and its pending layout events have run,
        // so both come before measuring. Being static, this also serves the totals test, which has
        // no Fixture.
        w->show();
        QCoreApplication::processEvents();
        EXPECT_LE(w->width(), 1280);
        EXPECT_LE(w->height(), 720);
        tarvo::testing::expectFitsClerkScreens(w, nome);
        tarvo::testing::salvaFoto(w->grab().toImage(), nome);
    }
};

TEST(TfrmPesqCadLotPed, WithoutACallerFindsOpenBatchesOnly)
{
    Fixture f;
    TfrmPesqCadLotPed dialog(f.db);
    dialog.show();
    EXPECT_FALSE(dialog.ckbLotesFechados->isVisible());
    EXPECT_EQ(dialog.cboxDesc->currentText(), u"000-TODOS"_s);
    EXPECT_EQ(dialog.cboxDesc->count(), 4); // the other company's itinerary is not listed
    EXPECT_EQ(dialog.findChild<QLabel *>(u"lblUnidade"_s)->text(), u"UF_frmPesqCadLotPed"_s);
    EXPECT_EQ(dialog.CodLote(), 0);
    dialog.btnPesquisar->click();
    // Batch 8 is closed and 20 belongs to company 2, which leaves 7 and 9.
    EXPECT_EQ(Fixture::coluna(dialog.dbgLotes, 0), (QStringList{u"7"_s, u"9"_s}));
    EXPECT_EQ(Fixture::coluna(dialog.dbgLotes, 4), (QStringList{u"ABERTO"_s, u"ABERTO"_s}));
    dialog.ckbSomenteHoje->setChecked(true);
    dialog.btnPesquisar->click();
    // Batch 9 is dated 17/12/2026, one day before the fixed clock, so it drops out.
    EXPECT_EQ(Fixture::coluna(dialog.dbgLotes, 0), QStringList{u"7"_s});
    EXPECT_EQ(dialog.dbgLotes->item(0, 3)->text(), u"18/12/2026"_s);
    Fixture::picture(&dialog, u"frm_pesq_cad_lot_ped_aberto"_s);

    // Enter in the grid chooses the batch.
    dialog.dbgLotes->setFocus();
    // Batch 7 is the only row left and becomes the choice; accepting the dialog fills both CodLote
    // and LoteEscolhido.
    QTest::keyClick(dialog.dbgLotes, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.CodLote(), 7);
    ASSERT_EQ(dialog.LoteEscolhido().size(), 1);
    EXPECT_EQ(dialog.LoteEscolhido().value(0, u"SIT"_s).toString(), u"ABERTO"_s);
    EXPECT_TRUE(f.boxes.empty());
}

TEST(TfrmPesqCadLotPed, TheLoadedGoodsReportWithTheParameterFindsClosedBatchesOnly)
{
    Fixture f;
    // Changed before the dialog is created, so the new value holds whenever the dialog reads it.
    f.db.exec(u"UPDATE TPARAMETROS SET EXIBE_LOTE_FEC_MERC_CARREG = 'S'"_s);
    TfrmPesqCadLotPed dialog(f.db);
    // Here the caller's name is assigned between construction and show(); the next test passes it
    // to the constructor instead.
    dialog.FormChamador = u"frmPesqCadLotPed"_s;
    dialog.show();
    EXPECT_TRUE(dialog.ckbLotesFechados->isVisible());
    EXPECT_TRUE(dialog.ckbLotesFechados->isChecked());
    // Checked and locked: with the parameter at 'S' the user cannot go back to open batches, and
    // the search returns 8 without 7 and 9.
    EXPECT_FALSE(dialog.ckbLotesFechados->isEnabled());
    dialog.btnPesquisar->click();
    EXPECT_EQ(Fixture::coluna(dialog.dbgLotes, 0), QStringList{u"8"_s});
    EXPECT_EQ(dialog.dbgLotes->item(0, 4)->text(), u"FECHADO"_s);
    Fixture::picture(&dialog, u"frm_pesq_cad_lot_ped_fechado"_s);
    // Closed with "&Fechar" after a search: the current batch is still handed over.
    dialog.btnFechar->click();
    // A rejected dialog may still carry a batch code, so a caller cannot tell a cancel from
    // CodLote alone: the code is 8 while LoteEscolhido is empty.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.CodLote(), 8);
    EXPECT_TRUE(dialog.LoteEscolhido().isEmpty());
}

TEST(TfrmPesqCadLotPed, TheReportWithAnotherParameterLetsTheUserAddClosedBatches)
{
    Fixture f;
    // The parameter keeps the Fixture's 'N', so the caller's name alone makes the check box
    // visible, unchecked and free to change.
    TfrmPesqCadLotPed dialog(f.db, nullptr, u"frmPesqCadLotPed"_s);
    dialog.show();
    EXPECT_TRUE(dialog.ckbLotesFechados->isVisible());
    EXPECT_FALSE(dialog.ckbLotesFechados->isChecked());
    EXPECT_TRUE(dialog.ckbLotesFechados->isEnabled());
    // Entries are the code padded to three digits, a dash and the description. A text not found
    // would give index -1, which is the refused case of the next test.
    dialog.cboxDesc->setCurrentIndex(dialog.cboxDesc->findText(u"002-NORTE"_s));
    dialog.btnPesquisar->click();
    // The only batch of NORTE is 8, which is closed, so nothing is found until the box is ticked.
    EXPECT_EQ(dialog.dbgLotes->rowCount(), 0);
    dialog.ckbLotesFechados->setChecked(true);
    dialog.btnPesquisar->click();
    EXPECT_EQ(Fixture::coluna(dialog.dbgLotes, 0), QStringList{u"8"_s});
}

TEST(TfrmPesqCadLotPed, AnEmptyItineraryIsRefused)
{
    Fixture f;
    TfrmPesqCadLotPed dialog(f.db);
    dialog.show();
    dialog.cboxDesc->setCurrentIndex(-1);
    dialog.btnPesquisar->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o Itinerário"_s});
    EXPECT_EQ(dialog.dbgLotes->rowCount(), 0);
    EXPECT_EQ(dialog.CodLote(), 0);
}

TEST(TfrmPesqItinerario, ListFollowsTheTextAfterEachKey)
{
    Fixture f;
    TfrmPesqItinerario dialog(f.db);
    dialog.show();
    EXPECT_TRUE(dialog.ckbSemelhanca->isChecked());
    // The list is filled on show, before any key, in code order; 3 is absent because it belongs to
    // company 2.
    EXPECT_EQ(Fixture::coluna(dialog.dbgItinerario, 0), (QStringList{u"1"_s, u"2"_s, u"4"_s}));
    // The red title marks the column the list is sorted by.
    EXPECT_EQ(dialog.dbgItinerario->horizontalHeaderItem(0)->foreground().color(),
              QColor(Qt::red));
    dialog.edtItn->setFocus();
    QTest::keyClicks(dialog.edtItn, u"nor"_s);
    EXPECT_EQ(dialog.edtItn->text(), u"NOR"_s);
    // The key just typed counts: "NOR" finds both north itineraries.
    EXPECT_EQ(Fixture::coluna(dialog.dbgItinerario, 1),
              (QStringList{u"NORTE"_s, u"ZONA NORTE"_s}));
    // Without the box, a description must end with the text. The two keys are added to "NOR",
    // giving "NORTE", and both NORTE and ZONA NORTE end that way.
    dialog.ckbSemelhanca->setChecked(false);
    QTest::keyClicks(dialog.edtItn, u"TE"_s);
    EXPECT_EQ(Fixture::coluna(dialog.dbgItinerario, 1),
              (QStringList{u"NORTE"_s, u"ZONA NORTE"_s}));
    // Text set by code refreshes the list too. "ZONA" starts ZONA NORTE but ends no description,
    // so the grid empties until the box allows a match anywhere.
    dialog.edtItn->setText(u"ZONA"_s);
    EXPECT_EQ(dialog.dbgItinerario->rowCount(), 0); // no description ends with it
    dialog.ckbSemelhanca->setChecked(true);
    EXPECT_EQ(Fixture::coluna(dialog.dbgItinerario, 1), QStringList{u"ZONA NORTE"_s});

    dialog.edtItn->clear();
    // Emits the header's signal directly, as a click on the second title would. Codes 1, 2, 4 and
    // their descriptions happen to sort alike, so the red title below is what tells the new order
    // from the old one.
    dialog.dbgItinerario->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(Fixture::coluna(dialog.dbgItinerario, 1),
              (QStringList{u"CENTRO"_s, u"NORTE"_s, u"ZONA NORTE"_s}));
    EXPECT_EQ(dialog.dbgItinerario->horizontalHeaderItem(1)->foreground().color(),
              QColor(Qt::red));
    Fixture::picture(&dialog, u"frm_pesq_itinerario"_s);
    // Rows count from zero, so row 1 is NORTE with code 2. Enter is pressed in the edit, not in
    // the grid, and still takes the selected row.
    dialog.dbgItinerario->selectRow(1);
    QTest::keyClick(dialog.edtItn, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ItnCodPesq, 2);
    EXPECT_EQ(dialog.ItnDesPesq, u"NORTE"_s);
}

TEST(TfrmPesqItinerario, EscChoosesNothing)
{
    Fixture f;
    TfrmPesqItinerario dialog(f.db);
    // Old values stand in for an earlier choice; after Esc they must be gone, so that a caller
    // reading only the code gets 0 and not 9.
    dialog.ItnCodPesq = 9;
    dialog.ItnDesPesq = u"ANTIGO"_s;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.ItnCodPesq, 0);
    EXPECT_TRUE(dialog.ItnDesPesq.isEmpty());
}

TEST(TfrmPesqListaPreco, SearchesTheCompanysListsByCodeOrDescription)
{
    Fixture f;
    TfrmPesqListaPreco dialog(f.db);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u":: Pesquisar Lista de Preço ::"_s);
    EXPECT_TRUE(dialog.rdbDescricao->isChecked());
    QTest::keyClicks(dialog.edtPesq, u"ata"_s);
    // An ASSERT, because the record count below means something only on an open query.
    ASSERT_TRUE(dialog.adoqryPesq().Active());
    EXPECT_EQ(dialog.adoqryPesq().RecordCount(), 1); // not the other company's list
    EXPECT_EQ(dialog.ListaEscolhida(), u"A1"_s);
    QStringList titulos;
    // The model may hold columns the grid hides; only the titles the user sees are compared.
    for (int c = 0; c < dialog.dtsPesq()->columnCount(); ++c)
        if (!dialog.dbgPesq->isColumnHidden(c))
            titulos << dialog.dtsPesq()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{u"Código"_s, u"Descrição"_s}));
    Fixture::picture(&dialog, u"frm_pesq_lista_preco"_s);

    // click() emits clicked as a user's click does, whereas setChecked would emit only toggled.
    dialog.rdbCodigo->click();
    EXPECT_EQ(dialog.findChild<QLabel *>(u"lblDescricao"_s)->text(), u"Código"_s);
    dialog.edtPesq->setText(u"B"_s);
    EXPECT_EQ(dialog.ListaEscolhida(), u"B2"_s);
    // An empty text closes the result: the caller takes nothing.
    dialog.edtPesq->setText(u"  "_s);
    // Two spaces count as empty, so the test is on the trimmed text and the query is closed rather
    // than run for every list.
    EXPECT_FALSE(dialog.adoqryPesq().Active());
    EXPECT_TRUE(dialog.ListaEscolhida().isEmpty());
    dialog.rdbDescricao->click();
    EXPECT_EQ(dialog.findChild<QLabel *>(u"lblDescricao"_s)->text(), u"Descriçao"_s);
    dialog.edtPesq->setText(u"BAL"_s);
    // Enter closes the dialog but leaves the query open, so the chosen code can still be read from
    // the hidden dialog.
    QTest::keyClick(dialog.edtPesq, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.ListaEscolhida(), u"B2"_s);
}

TEST(TfrmTotaisPedido, ShowsTheTotalsAndZerosThemOnClose)
{
    TfrmTotaisPedido dialog;
    // The caller supplies the figures before show(), which writes them to the labels; the one left
    // unset appears as 0,00.
    dialog.VlrTotalBruto = 1234.5;
    dialog.VlrDevolucao = 34.5;
    dialog.VlrSubTotal = 1200;
    dialog.VlrTotalLiquido = 1200;
    dialog.show();
    EXPECT_EQ(dialog.lblVlrTotalBruto->text(), u"1.234,50"_s);
    EXPECT_EQ(dialog.lblVlrDevolucao->text(), u"34,50"_s);
    EXPECT_EQ(dialog.lblVlrDescCliente->text(), u"0,00"_s);
    Fixture::picture(&dialog, u"frm_totais_pedido"_s);
    dialog.btnFechar->click();
    // Closing zeroes the fields, so a dialog shown again without new figures displays 0,00 and not
    // the last order's totals. A caller therefore fills them before each show.
    EXPECT_EQ(dialog.VlrTotalBruto, 0);
    EXPECT_EQ(dialog.VlrTotalLiquido, 0);
    dialog.show();
    EXPECT_EQ(dialog.lblVlrTotalBruto->text(), u"0,00"_s);
}

TEST(SalesWindows, SearchesOpenByClassName)
{
    Fixture f;
    // The registry is global: clearing it first makes sure the classes found below come from
    // registerSalesWindows, and clearing it at the end leaves nothing for later tests.
    forgetFormClasses();
    registerSalesWindows();
    for (const char *classe :
         {"TfrmPesqCadLotPed", "TfrmPesqItinerario", "TfrmPesqListaPreco", "TfrmTotaisPedido"}) {
        SCOPED_TRACE(classe);
        // The caller owns the created window; the unique_ptr frees it at the end of each round,
        // while the Fixture's database is still there.
        std::unique_ptr<QWidget> w(CriaFormPorNome(QString::fromLatin1(classe)));
        ASSERT_NE(w, nullptr);
        EXPECT_NE(qobject_cast<QDialog *>(w.get()), nullptr);
    }
    forgetFormClasses();
}

} // namespace
