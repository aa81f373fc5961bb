/*
 * Shows the window of deleted title copies over a seeded database and checks its list, its
 * searches and its saved grid layout. The fixture stores four copies for two companies, chosen so
 * that a missing company, creditor or type condition would change the row count. The window reads
 * through the data module's datasets, so a test may move the dataset and watch the detail tab
 * follow. Closing a window writes the instalment grid's layout, which the next window loads.
 */
#include "payables/ui/frm_titulos_exc_cp.h"

#include "framework/app/app_schema.h"
#include "framework/core/registry_store.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/grid_layout_store.h"
#include "payables/payables_schema.h"
#include "payables/tdm_pagar.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using payables::TfrmTitulosExcCP;

namespace {

// Company 1's copies: SEQ 1 of supplier 12 ACME's title 40 (two instalments), SEQ 2 of expense
// account 12 LUZ's title 40 (one), SEQ 3 of supplier 13 that is gone; company 2's SEQ 4.
struct Janela {
    // Adds the two tables the seeding needs beside the registered schemas. Their inserts name no
    // columns, so the column order here matters.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, payables::registerPayablesSchema},
        u"CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER NOT NULL,"
        " FANTASIA VARCHAR(40), PRIMARY KEY (COD_EMP, COD_FORN));"
        " CREATE TABLE TCPG (COD_EMP INTEGER NOT NULL, COD_PAGTO INTEGER NOT NULL,"
        " DESCRICAO VARCHAR(40), PRIMARY KEY (COD_EMP, COD_PAGTO))"_s};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    std::unique_ptr<payables::Tdm_pagar> dm;

    Janela()
    {
        // The static context may still hold another test's state, so it is cleared before this
        // database is set.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        // Supplier 12 exists in both companies: company 2's copy must be kept out by its company,
        // not for want of a supplier.
        db.exec(u"INSERT INTO TFORNECEDOR VALUES (1, 12, 'ACME'), (2, 12, 'ACME')"_s);
        // The expense account carries the same number 12 as the supplier, so the flag alone, F or
        // D, decides between ACME and LUZ.
        db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES"
                " (1, 12, 'LUZ')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO TCPG VALUES (1, 30, '30 DIAS')"_s);
        // Company, SEQ, creditor, flag and number of instalments. Supplier 13 has no row of its
        // own.
        for (const auto &[emp, seq, forn, flag, parcelas] :
             {std::tuple{1, 1, 12, "F", 2}, std::tuple{1, 2, 12, "D", 1},
              std::tuple{1, 3, 13, "F", 1}, std::tuple{2, 4, 12, "F", 1}}) {
            // The deletion time is 10:00 plus SEQ minutes on 10/12/2026, so SEQ 2 reads 10:02 and
            // no copy falls exactly on midnight.
            db.exec(u"INSERT INTO CP_TITULOS_EXC (COD_EMP, SEQ, COD_FORN, TITULO, TIPO_TITULO,"
                    " COD_DIV, FLAG, FPG, OPERACAO, MOTIVO_EXC, DATA_EXC) VALUES (?, ?, ?, 40,"
                    " 'NF', 1, ?, 30, 'P', 'LANCADO EM DUPLICIDADE', ?)"_s,
                    {emp, seq, forn, QString::fromLatin1(flag),
                     QDateTime(QDate(2026, 12, 10), QTime(10, seq))});
            for (int p = 1; p <= parcelas; ++p)
                db.exec(u"INSERT INTO CP_PARCELAS_EXC (COD_EMPR, SEQ, COD_FORN, COD_TITULO, TIPO,"
                        " PARCELA, VR_PARCELA) VALUES (?, ?, ?, 40, 'NF', ?, 50)"_s,
                        {emp, seq, forn, p});
        }
        dm = std::make_unique<payables::Tdm_pagar>(db);
    }
    // Runs before the members are destroyed, while the database the context points to is still
    // there.
    ~Janela() { db::TRyApplicationContext::ResetForTesting(); }

    std::unique_ptr<TfrmTitulosExcCP> abre()
    {
        auto w = std::make_unique<TfrmTitulosExcCP>(*dm);
        // The unique_ptr deletes the window; closing it must not do so as well.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
};

} // namespace

// Of the four copies two are listed: SEQ 3 drops out because supplier 13 is gone, SEQ 4 because it
// belongs to company 2. The edit actions are disabled, which leaves the window for looking at.
TEST(TfrmTitulosExcCP, ListsTheCompanysCopiesOfLiveCreditorsAndOnlyLooks)
{
    Janela j;
    auto w = j.abre();
    EXPECT_EQ(w->windowTitle(), u":: Títulos Cancelados ::"_s);
    EXPECT_EQ(w->model()->rowCount(), 2);
    EXPECT_EQ(w->model()->headerData(2, Qt::Horizontal).toString(), u"Fornec./Desp."_s);
    for (QAction *a : {w->actNovo, w->actAlterar, w->actSalvar, w->actExcluir})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmTitulosExcCP"_s);
    // The second copy, the expense account's, shows its one instalment copy.
    w->dbGridMain->selectRow(1);
    // Places the dataset on the second copy as well, so the detail tab does not rest on the grid
    // selection alone.
    j.dm->adodtsTitulosExcCP.Last();
    w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
    EXPECT_EQ(w->edtMotivo->text(), u"LANCADO EM DUPLICIDADE"_s);
    // LUZ and not ACME: the name follows the flag D, although both creditors are number 12.
    EXPECT_EQ(w->findChild<QLineEdit *>(u"edtNOME_CLI"_s)->text(), u"LUZ"_s);
    // The stored operation 'P' is shown as a word.
    EXPECT_EQ(w->findChild<QLineEdit *>(u"edtOPERACAO"_s)->text(), u"Previsão"_s);
    // SEQ 1 has two instalment copies, so a single row means the detail grid follows the selected
    // title.
    EXPECT_EQ(w->dbgParcelas->model()->rowCount(), 1);
    EXPECT_TRUE(j.caixas.texts().isEmpty());
}

// Switches through the search options and runs them. Choosing an option also resets the similarity
// tick and swaps the text field for the two dates.
TEST(TfrmTitulosExcCP, TheSearchOptionsSwapTheirFieldsAndFilter)
{
    Janela j;
    auto w = j.abre();
    EXPECT_FALSE(w->ckbPorSemelhanca->isChecked()); // "Titulo"
    w->rdbOpc2->setChecked(true);
    EXPECT_TRUE(w->ckbPorSemelhanca->isChecked());
    // Lower case "ac" finds ACME at the start of the name and leaves LUZ out.
    w->edtTxtPesquisa->setText(u"ac"_s);
    w->PesquisaTitulosExc(true);
    EXPECT_EQ(w->model()->rowCount(), 1);
    w->rdbOpc3->setChecked(true);
    // isHidden() looks at the widget's own state, so the answer does not change with a parent that
    // is not on screen.
    EXPECT_TRUE(w->edtTxtPesquisa->isHidden());
    EXPECT_FALSE(w->edtDtInicial->isHidden());
    EXPECT_FALSE(w->ckbPorSemelhanca->isChecked());
    // Both ends are the same day, yet the copies made at 10:01 and 10:02 are found: the final date
    // counts to the end of its day.
    w->edtDtInicial->setText(u"10/12/26"_s);
    w->edtDtFinal->setText(u"10/12/26"_s);
    w->PesquisaTitulosExc(true);
    EXPECT_EQ(w->model()->rowCount(), 2);
    w->PesquisaTitulosExc(false);
    EXPECT_EQ(w->model()->rowCount(), 2);
}

// Changes a column's width and position, closes the window and opens a second one that must come
// up the same way.
TEST(TfrmTitulosExcCP, TheInstalmentGridsLayoutIsKeptForTheNextWindow)
{
    Janela j;
    {
        auto w = j.abre();
        QHeaderView *h = w->dbgParcelas->horizontalHeader();
        h->resizeSection(1, 211);
        // moveSection works on visual positions, so column 6 is first translated from its logical
        // index and then put in position 3.
        h->moveSection(h->visualIndex(6), 3);
        w->close();
    }
    // The layout must already be stored once the first window is closed; without it the checks
    // below would say nothing about loading.
    ASSERT_TRUE(registryRead(chaveLayoutGrades(), TfrmTitulosExcCP::NomeLayoutParcelas()));
    auto w = j.abre();
    QHeaderView *h = w->dbgParcelas->horizontalHeader();
    EXPECT_EQ(h->sectionSize(1), 211);
    // Position 3 maps back to logical column 6, while the width above was asked for by logical
    // index.
    EXPECT_EQ(h->logicalIndex(3), 6);
}
