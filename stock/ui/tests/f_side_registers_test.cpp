/*
 * Exercises the four small stock registers, which share the base window TF_SideRegister and differ
 * in table, code column, messages and editors. Most tests loop over the register kinds, seed rows
 * through the fixture, open a window on the fixture's data module, trigger its actions and compare
 * widgets, recorded messages and stored rows. Codes are numbered per company, so the fixture gives
 * company 2 rows of its own that must never show up or change. A window uses the data module's
 * datasets, so it has to be gone before the module, and the module before the database.
 */
#include "stock/ui/f_side_register.h"
#include "stock/ui/stock_windows.h"

#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/rights_actions.h"
#include "stock/stock_schema.h"
#include "stock/tdm_est.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 logged in as user 5, who holds every right of the four routines; company 2 has
// rows of its own in every register.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, registerStockSchema}};
    ScriptedMessages boxes;
    std::unique_ptr<Tdm_est> est;
    // Becomes null by itself when a test deletes the window or the window deletes itself after
    // closing, so the destructor can delete it without knowing which happened.
    QPointer<TF_SideRegister> w;

    // Rights for users 5 and 6 are seeded either way; the argument only chooses who is logged in.
    explicit Fixture(int user = 5)
    {
        db::Database &db = t.db();
        int item = 0;
        for (SideRegister kind : sideRegisters()) {
            // Each register gets its own menu item, counted from 1, and the rights rows below use
            // the same number to refer to it.
            ++item;
            const SideRegisterInfo &info = sideRegisterInfo(kind);
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Estoques', 1, ?, ?, 'S', 'S', 1)"_s,
                    {item, info.routine});
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Estoques', 1, ?, 'S', 'S', 'S')"_s,
                    {item});
            // User 6 may not delete, and holds every right in company 2 only.
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 6, 'Estoques', 1, ?, 'S', 'S', 'N'),"
                    " (2, 6, 'Estoques', 1, ?, 'S', 'S', 'S')"_s,
                    {item, item});
            // Table and column names cannot be bound as query parameters, so they are put into the
            // text with arg(). Code 8 is higher than the codes the numbering tests expect in
            // company 1, so a next code taken across companies would show up as 9.
            db.exec(u"INSERT INTO %1 (COD_EMP, %2, DESCRICAO) VALUES (2, 8, 'OUTRA EMPRESA')"_s.arg(
                info.table, info.codeColumn));
        }
        // The first two branches belong to company 1 and must be offered by the stock sector's
        // combo; the third belongs to company 2 and must not.
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL SUL'), (2, 3, 'OUTRA')"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData userData;
        userData.companyCode = 1;
        userData.userCode = user;
        db::TRyApplicationContext::SetUserData(userData);
        est = std::make_unique<Tdm_est>(db);
    }
    ~Fixture()
    {
        // The order matters: the window goes first because it works on the module's datasets, then
        // any deletions still pending are carried out, and only then is the module released.
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        est.reset();
        // These hooks are set for the whole program and the tests' lambdas capture their locals by
        // reference, so a hook left in place would reach into a finished test. The context is
        // cleared for the same reason, before the database goes.
        setProgramStockModule({});
        setStockSectorsChangedHook({});
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    // Creates the window for the register on the shared module and shows it. It has no parent, so
    // the test closes or deletes it. Only the latest window is remembered, so the previous one
    // should be gone before the next call.
    TF_SideRegister *open(SideRegister kind)
    {
        switch (kind) {
        case SideRegister::Tipos:
            w = new TF_tipos(*est);
            break;
        case SideRegister::Embalagem:
            w = new TF_Embalagem(*est);
            break;
        case SideRegister::Local:
            w = new TF_local(*est);
            break;
        case SideRegister::SetorEstoque:
            w = new TF_SetorEstoque(*est);
            break;
        }
        w->show();
        return w;
    }

    // Writes directly to the table for company 1, without the window's checks, so rows meant to be
    // listed on opening must be inserted before open().
    void insertRow(SideRegister kind, int code, const QString &description)
    {
        const SideRegisterInfo &info = sideRegisterInfo(kind);
        t.db().exec(u"INSERT INTO %1 (COD_EMP, %2, DESCRICAO) VALUES (1, ?, ?)"_s.arg(
                        info.table, info.codeColumn),
                    {code, description});
    }

    // Reads one column of a row by company and code together, since the same code can exist in
    // both companies.
    QVariant stored(SideRegister kind, int company, int code, const QString &column)
    {
        const SideRegisterInfo &info = sideRegisterInfo(kind);
        return t.db().scalar(u"SELECT %3 FROM %1 WHERE COD_EMP = ? AND %2 = ?"_s.arg(
                                 info.table, info.codeColumn, column),
                             {company, code});
    }

    int count(SideRegister kind, int company)
    {
        return t.db()
            .scalar(
                u"SELECT COUNT(*) FROM %1 WHERE COD_EMP = ?"_s.arg(sideRegisterInfo(kind).table),
                {company})
            .toInt();
    }
};

// Counts the rows the window shows, while Fixture::count() counts the rows in the table.
int gridRows(TF_SideRegister *w)
{
    return w->grdRegistros->model()->rowCount();
}

// Sends real key events, so the edit's input handling runs; setText() would skip the validator and
// not emit textEdited. The keys are added to whatever the edit already holds.
void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

// The window's focus widget: offscreen windows need not be active.
bool focused(QWidget *window, QWidget *widget)
{
    return widget->hasFocus() || window->focusWidget() == widget;
}

// True when new, alter and delete are offered, save and cancel are not, and the grid can be used.
// It fits a user with full rights only: a withdrawn delete makes it false.
bool browsing(TF_SideRegister *w)
{
    return w->actNovo->isEnabled() && w->actAlterar->isEnabled() && w->actExcluir->isEnabled() &&
           !w->actSalvar->isEnabled() && !w->actCancelar->isEnabled() &&
           w->grdRegistros->isEnabled();
}

TEST(SideRegisterWindows, LayoutListsOnlyTheCurrentCompanysRows)
{
    struct Case {
        SideRegister kind;
        const char16_t *formName, *caption, *unit;
    };
    const Case cases[] = {
        {SideRegister::Tipos, u"F_tipos", u":: Tipos ::", u"UF_Tipos"},
        {SideRegister::Embalagem, u"F_Embalagem", u":: Embalagem ::", u"UF_Embalagem"},
        {SideRegister::Local, u"F_local", u":: Setor Balança ::", u"UF_Local"},
        {SideRegister::SetorEstoque, u"F_SetorEstoque", u":: Setor de Estoque ::",
         u"UF_SetorEstoque"},
    };
    Fixture f;
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.formName).toStdString());
        // Inserted in reverse, so the expected ALFA, BETA shows that the grid sorts its rows and
        // does not list them as stored.
        f.insertRow(c.kind, 2, u"BETA"_s);
        f.insertRow(c.kind, 1, u"ALFA"_s);
        TF_SideRegister *w = f.open(c.kind);
        EXPECT_EQ(w->objectName(), QString::fromUtf16(c.formName));
        EXPECT_EQ(w->windowTitle(), QString::fromUtf16(c.caption));
        EXPECT_EQ(w->lblUnidade->text(), QString::fromUtf16(c.unit));
        EXPECT_TRUE(browsing(w));
        EXPECT_TRUE(w->edtCodigo->isReadOnly());
        QAbstractItemModel *grid = w->grdRegistros->model();
        ASSERT_EQ(grid->columnCount(), 2);
        EXPECT_EQ(grid->headerData(0, Qt::Horizontal).toString(), u"Código"_s);
        EXPECT_EQ(grid->headerData(1, Qt::Horizontal).toString(), u"Descrição"_s);
        // The table holds three rows by now; the one of company 2 must not be listed.
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->index(0, 1).data().toString(), u"ALFA"_s);
        EXPECT_EQ(grid->index(1, 1).data().toString(), u"BETA"_s);
        // The window opens on the first listed row, ALFA, whose code is 1.
        EXPECT_EQ(w->edtCodigo->text(), u"1"_s);
        // The window found the dataset closed and opened it itself, so closing the window must
        // close it again, as checked below.
        EXPECT_TRUE(w->openedDataset());
        w->btnFechar->click();
        // No event loop runs in the test, so the window's deferred deletion takes place only when
        // it is asked for here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.w.isNull());
        EXPECT_FALSE(sideRegisterDataset(*f.est, c.kind).Active());
    }
}

TEST(SideRegisterWindows, NewRowIsSavedWithTheCompanysNextCode)
{
    Fixture f;
    // Stock sectors are left out because their editors are bound to the row and keep lower case in
    // the description; they have a test of their own.
    for (SideRegister kind : {SideRegister::Tipos, SideRegister::Embalagem, SideRegister::Local}) {
        SCOPED_TRACE(sideRegisterInfo(kind).table.toStdString());
        // Company 1's highest code becomes 4, so the new row must get 5, even though company 2
        // already uses 8.
        f.insertRow(kind, 4, u"FARDO"_s);
        TF_SideRegister *w = f.open(kind);
        // Text left in the edit while browsing must not carry over into the new row.
        w->edtDescricao->setText(u"SOBRA"_s);
        w->actNovo->trigger();
        EXPECT_EQ(w->insertMode(), 1);
        EXPECT_TRUE(w->edtDescricao->text().isEmpty());
        EXPECT_FALSE(w->grdRegistros->isEnabled());
        EXPECT_TRUE(w->actSalvar->isEnabled());
        EXPECT_FALSE(w->actNovo->isEnabled());
        type(w->edtDescricao, u"caixa com doze unidades"_s);
        EXPECT_EQ(w->edtDescricao->text(), u"CAIXA COM DOZE "_s); // upper case, 15 characters

        w->actSalvar->trigger();
        EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
        // The 15 characters that fit end in a space, and the stored description comes back without
        // it, 14 characters long.
        EXPECT_EQ(f.stored(kind, 1, 5, u"DESCRICAO"_s).toString(), u"CAIXA COM DOZE"_s);
        EXPECT_EQ(w->insertMode(), 0);
        EXPECT_TRUE(browsing(w));
        EXPECT_TRUE(w->edtDescricao->text().isEmpty());
        EXPECT_EQ(gridRows(w), 2);
        EXPECT_EQ(w->edtCodigo->text(), u"5"_s);
        // Deleting the window also clears the fixture's pointer, so the next register starts
        // without one.
        delete w;
    }
}

TEST(SideRegisterWindows, BlankOrDuplicateDescriptionKeepsTheNewRow)
{
    Fixture f;
    for (SideRegister kind : sideRegisters()) {
        const SideRegisterInfo &info = sideRegisterInfo(kind);
        SCOPED_TRACE(info.table.toStdString());
        f.insertRow(kind, 1, u"PALETE"_s);
        TF_SideRegister *w = f.open(kind);
        w->actNovo->trigger();
        // Three spaces count as no description, just like an empty edit.
        type(w->edtDescricao, u"   "_s);
        w->actSalvar->trigger();
        EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a descrição"_s});
        EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);
        EXPECT_EQ(w->insertMode(), 1);
        // The dataset must still be inserting, so that the user can correct the text and save
        // again without starting over.
        EXPECT_EQ(w->rows().State(), db::DatasetState::Insert);
        EXPECT_TRUE(focused(w, w->edtDescricao));

        // The recorder keeps adding messages, so it is emptied to let the next comparison see the
        // duplicate message alone.
        f.boxes.clear();
        // The refused spaces are still in the edit, and typing would add to them.
        w->edtDescricao->clear();
        type(w->edtDescricao, u"PALETE"_s);
        w->actSalvar->trigger();
        // Each register has its own wording for a repeated description, taken from its info
        // record.
        EXPECT_EQ(f.boxes.texts(), QStringList{info.duplicateMessage});
        EXPECT_EQ(w->insertMode(), 1);
        EXPECT_FALSE(w->grdRegistros->isEnabled());
        EXPECT_EQ(f.count(kind, 1), 1);
        f.boxes.clear();
        delete w;
    }
}

TEST(SideRegisterWindows, AlterRewritesTheRowAndCancelRestoresIt)
{
    Fixture f;
    for (SideRegister kind : {SideRegister::Tipos, SideRegister::Embalagem, SideRegister::Local}) {
        SCOPED_TRACE(sideRegisterInfo(kind).table.toStdString());
        f.insertRow(kind, 3, u"SACO"_s);
        f.insertRow(kind, 7, u"LATA"_s);
        TF_SideRegister *w = f.open(kind);
        // The grid is ordered by description, not by code: LATA with code 7 comes first, so SACO
        // with code 3 is in row 1.
        w->grdRegistros->setCurrentIndex(w->grdRegistros->model()->index(1, 0)); // SACO
        EXPECT_EQ(w->edtCodigo->text(), u"3"_s);
        w->actAlterar->trigger();
        EXPECT_EQ(w->alterMode(), 1);
        // Alter is what brings the row's description into the edit.
        EXPECT_EQ(w->edtDescricao->text(), u"SACO"_s);
        w->edtDescricao->setText(u"LATA"_s); // another row's description is accepted
        // The repeated description that stops a new row does not stop an altered one, so both rows
        // now read LATA.
        w->actSalvar->trigger();
        EXPECT_TRUE(f.boxes.empty());
        EXPECT_EQ(f.stored(kind, 1, 3, u"DESCRICAO"_s).toString(), u"LATA"_s);
        EXPECT_EQ(w->alterMode(), 0);
        EXPECT_TRUE(browsing(w));

        w->actAlterar->trigger();
        w->edtDescricao->setText(u"LATINHA"_s);
        w->actCancelar->trigger();
        EXPECT_TRUE(browsing(w));
        EXPECT_EQ(w->rows().State(), db::DatasetState::Browse);
        // The cancelled text never reached the table.
        EXPECT_EQ(f.stored(kind, 1, 3, u"DESCRICAO"_s).toString(), u"LATA"_s);
        // Types and packagings clear the edit; scale sectors keep what was typed.
        EXPECT_EQ(w->edtDescricao->text(), kind == SideRegister::Local ? u"LATINHA"_s : QString());
        delete w;
    }
}

TEST(SideRegisterWindows, ScaleSectorCheckBoxWritesTheWeightCaptureFlag)
{
    Fixture f;
    auto *w = static_cast<TF_local *>(f.open(SideRegister::Local));
    EXPECT_EQ(w->chkHabCaptPeso->text(), u"Habilita captura de peso na separação automatizada"_s);
    // Company 1 has no scale sector yet, so this row gets code 1, whatever company 2 has.
    w->actNovo->trigger();
    type(w->edtDescricao, u"BALANCA 1"_s);
    w->chkHabCaptPeso->setChecked(true);
    w->actSalvar->trigger();
    EXPECT_EQ(f.stored(SideRegister::Local, 1, 1, u"HAB_CAPTPESO_SEPAUT"_s).toString(), u"S"_s);
    // The check box is cleared after saving although the row holds 'S'. While browsing it does not
    // show the stored flag; alter loads it, as the next step checks.
    EXPECT_FALSE(w->chkHabCaptPeso->isChecked());

    w->actAlterar->trigger();
    EXPECT_TRUE(w->chkHabCaptPeso->isChecked());
    w->chkHabCaptPeso->setChecked(false);
    w->actSalvar->trigger();
    // An unchecked box is written as 'N'.
    EXPECT_EQ(f.stored(SideRegister::Local, 1, 1, u"HAB_CAPTPESO_SEPAUT"_s).toString(), u"N"_s);

    w->actAlterar->trigger();
    EXPECT_FALSE(w->chkHabCaptPeso->isChecked());
    w->chkHabCaptPeso->setChecked(true);
    w->actCancelar->trigger();
    // Cancel clears the box but leaves the description that alter had loaded in its edit.
    EXPECT_FALSE(w->chkHabCaptPeso->isChecked());
    EXPECT_EQ(w->edtDescricao->text(), u"BALANCA 1"_s);
}

TEST(SideRegisterWindows, StockSectorEditorsAreBoundToTheRow)
{
    Fixture f;
    int lookupRefreshes = 0;
    // Both hooks capture by reference. The first lends out the fixture's own module; the second
    // counts how often the window reports a change of the sectors.
    setProgramStockModule([&f] { return f.est.get(); });
    setStockSectorsChangedHook([&lookupRefreshes] { ++lookupRefreshes; });
    // The seeded row differs from the defaults of a new one, with branch 2 and the flag set, so
    // the checks after New can tell a fresh row from leftovers.
    f.t.db().exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO, SETOR_ABREV,"
                  " CONS_SEPARACAOCXAPAL, COD_FIL) VALUES (1, 2, 'Frios', 'FRI', 'S', 2)"_s);
    auto *w = static_cast<TF_SetorEstoque *>(f.open(SideRegister::SetorEstoque));
    ASSERT_EQ(w->cmbFilial->count(), 2); // the company's branches only
    // An entry shows the branch code padded to three digits and then the name, while its data
    // holds the plain number.
    EXPECT_EQ(w->cmbFilial->itemText(1), u"002-FILIAL SUL"_s);
    EXPECT_EQ(w->edtDescricao->text(), u"Frios"_s);
    EXPECT_EQ(w->edtAbrev->text(), u"FRI"_s);
    EXPECT_TRUE(w->chkConsSeparacao->isChecked());
    EXPECT_EQ(w->cmbFilial->currentData().toInt(), 2);
    // Here the editors show the current row even while browsing, so they are locked until New or
    // Alter.
    EXPECT_TRUE(w->edtDescricao->isReadOnly());

    w->actNovo->trigger();
    // The row shown before had branch 2; a new row starts with branch 1, in the dataset as well as
    // in the combo.
    EXPECT_EQ(w->rows().FieldByName(u"COD_FIL"_s).AsInteger(), 1);
    EXPECT_EQ(w->cmbFilial->currentData().toInt(), 1);
    EXPECT_TRUE(w->edtDescricao->text().isEmpty());
    EXPECT_TRUE(focused(w, w->edtDescricao));
    type(w->edtDescricao, u"Bebidas"_s);
    type(w->edtAbrev, u"beb"_s);
    // The abbreviation is turned to upper case, while the description typed above is stored just
    // as entered.
    EXPECT_EQ(w->edtAbrev->text(), u"BEB"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    // The highest code in company 1 is 2, so the new sector is looked up under 3.
    QSqlQuery q =
        f.t.db().exec(u"SELECT COD_SET, DESCRICAO, SETOR_ABREV, CONS_SEPARACAOCXAPAL,"
                      " COD_FIL FROM CE_SETORESTOQUE WHERE COD_EMP = 1 AND COD_SET = 3"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), u"Bebidas"_s);
    EXPECT_EQ(q.value(2).toString(), u"BEB"_s);
    // The check box was never touched on the new row, and the flag is still written as 'N'.
    EXPECT_EQ(q.value(3).toString(), u"N"_s);
    EXPECT_EQ(q.value(4).toInt(), 1);
    // One save makes one report. The cancelled change below must not add another.
    EXPECT_EQ(lookupRefreshes, 1);

    // Alter starts at the abbreviation; cancel shows the stored row again.
    w->actAlterar->trigger();
    EXPECT_TRUE(focused(w, w->edtAbrev));
    w->edtAbrev->setText(u"XXX"_s);
    w->actCancelar->trigger();
    EXPECT_EQ(w->edtAbrev->text(), u"BEB"_s);
    EXPECT_EQ(lookupRefreshes, 1);
}

TEST(SideRegisterWindows, DeleteAsksFirstAndRemovesOnlyOnYes)
{
    Fixture f;
    for (SideRegister kind : sideRegisters()) {
        const SideRegisterInfo &info = sideRegisterInfo(kind);
        SCOPED_TRACE(info.table.toStdString());
        f.insertRow(kind, 8, u"GRANEL"_s); // same code as company 2's row
        TF_SideRegister *w = f.open(kind);
        f.boxes.answerNo();
        w->actExcluir->trigger();
        // The question's wording differs by register and comes from its info record.
        EXPECT_EQ(f.boxes.texts(), QStringList{info.deleteQuestion});
        EXPECT_EQ(f.boxes.last().defaultButton, MessageButton::Yes);
        EXPECT_EQ(f.count(kind, 1), 1);

        f.boxes.answerYes();
        w->actExcluir->trigger();
        EXPECT_EQ(f.count(kind, 1), 0);
        // Company 2's row has the same code 8, so a delete by code alone would have removed it
        // too.
        EXPECT_EQ(f.count(kind, 2), 1);
        EXPECT_EQ(gridRows(w), 0);
        // With no rows left there is no current code to show.
        EXPECT_TRUE(w->edtCodigo->text().isEmpty());
        f.boxes.clear();
        delete w;
    }
}

TEST(SideRegisterWindows, RightsWithdrawDeleteInTheCurrentCompany)
{
    // User 6 may delete in company 2 but not in company 1, so the window must look up the rights
    // for the current company and not for the user alone.
    Fixture f(6);
    f.insertRow(SideRegister::Tipos, 1, u"FARDO"_s);
    TF_SideRegister *w = f.open(SideRegister::Tipos);
    EXPECT_TRUE(ui::acaoRetirada(w->actExcluir));
    EXPECT_FALSE(w->actExcluir->isVisible());
    EXPECT_FALSE(w->actExcluir->isEnabled());
    // Without shortcuts the withdrawn action cannot be reached from the keyboard either, which the
    // Ctrl+E below puts to the test.
    EXPECT_TRUE(w->actExcluir->shortcuts().isEmpty());
    EXPECT_TRUE(w->actNovo->isVisible());
    // Saving and cancelling enable the buttons again, never the withdrawn one.
    w->actNovo->trigger();
    w->actCancelar->trigger();
    EXPECT_FALSE(w->actExcluir->isEnabled());
    QTest::keyClick(w, Qt::Key_E, Qt::ControlModifier);
    // No question was asked, so the key press did not start a delete.
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_EQ(f.count(SideRegister::Tipos, 1), 1);
}

TEST(SideRegisterWindows, RegisteredClassesOpenOnTheSharedModule)
{
    Fixture f;
    setProgramStockModule([&f] { return f.est.get(); });
    setStockSectorsChangedHook({});
    // Makes the four window classes known by name, which CriaFormPorNome needs.
    registerSideRegisterWindows();
    // Opened here and not by a window. The last part of the test needs it still open after the
    // loop has created and destroyed a window on it.
    sideRegisterDataset(*f.est, SideRegister::Embalagem).Open();
    const QStringList classes{u"TF_tipos"_s, u"TF_Embalagem"_s, u"TF_local"_s,
                              u"TF_SetorEstoque"_s};
    for (const QString &name : classes) {
        SCOPED_TRACE(name.toStdString());
        // These windows are never closed, so the smart pointer deletes each one at the end of its
        // turn.
        std::unique_ptr<QWidget> window(CriaFormPorNome(name));
        auto *form = qobject_cast<TF_SideRegister *>(window.get());
        ASSERT_NE(form, nullptr);
        // The meta-object reports the class name with its namespace, while the registry uses the
        // bare name.
        EXPECT_EQ(QString::fromLatin1(form->metaObject()->className()), u"tarvo::stock::"_s + name);
        // Compares addresses: the window must work on the very dataset of the shared module and
        // not on one with equal contents.
        EXPECT_EQ(&form->rows(), &sideRegisterDataset(*f.est, form->kind()));
    }
    // Without the program's module a window works on one of its own.
    setProgramStockModule({});
        setStockSectorsChangedHook({});
    std::unique_ptr<QWidget> own(CriaFormPorNome(u"TF_tipos"_s));
    auto *ownTypes = qobject_cast<TF_SideRegister *>(own.get());
    ASSERT_NE(ownTypes, nullptr);
    // The rows belong to another module than the fixture's, and the window has opened them itself.
    EXPECT_NE(&ownTypes->rows(), &f.est->tbTipos);
    EXPECT_TRUE(ownTypes->rows().Active());
    own.reset();

    // A register someone else opened stays open when the window closes.
    TF_SideRegister *w = f.open(SideRegister::Embalagem);
    // The dataset was already active, so the window does not count it as its own. In the layout
    // test the flag is true and the same closing steps leave the dataset inactive.
    EXPECT_FALSE(w->openedDataset());
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sideRegisterDataset(*f.est, SideRegister::Embalagem).Active());
}

} // namespace
