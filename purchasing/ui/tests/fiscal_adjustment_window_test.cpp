// The fiscal adjustment window: it opens on the undated entries, edits an entry's item split
// (refused while it does not add up) and saves the header totals with the items; and it fits
// the clerk's screens.

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "purchasing/tests/purchasing_fixture.h"
#include "purchasing/ui/frm_ajusta_fiscal_entradas.h"
#include "purchasing/ui/purchasing_windows.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Holds two entries of one item each: 7 (document 555), which has a DATA, and 8 (document 556),
// which has none. Rights are granted in full, so a refusal in these tests comes from the amounts.
struct JanelaAjusteFiscal : ::testing::Test {
    purchasing::testing::PurchasingFixture f;
    // Bound to the database inside f, so it must stay declared after f: members are initialised in
    // declaration order.
    db::Database &db = f.db;
    tarvo::testing::ScriptedMessages boxes;
    QPointer<QWidget> janela;

    JanelaAjusteFiscal()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Nota Fiscal', 6, 2, 'Entradas', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Nota Fiscal', 6, 2, 'S', 'S', 'S')"_s);
        const QDateTime dia(QDate(2026, 12, 2), QTime(0, 0));
        // The placeholders run across both rows: three dates for entry 7, whose DATA is
        // 03/12/2026, then two for entry 8, whose DATA is a literal NULL.
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, DT_EMISSAO,"
                " DT_SAIDA, DATA, CFOP, FLAG) VALUES (1, 7, 1, 10, 555, ?, ?, ?, '1102', 'F'),"
                " (1, 8, 1, 10, 556, ?, ?, NULL, '1102', 'F')"_s,
                {dia, dia, dia.addDays(1), dia, dia});
        // Both items start balanced: 100 = 100 + 0 + 0 for entry 7 and 10 = 0 + 0 + 10 for entry
        // 8.
        db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VR_LV_CONTABIL,"
                " VR_LV_BASE_CALC_ICMS, VR_LV_ICMS, VR_LV_ISENTAS, VR_LV_OUTRAS,"
                " COD_FIL_EST_FISICO) VALUES (1, 7, 1, '100', 1, 100, 100, 18, 0, 0, 1),"
                " (1, 8, 1, '100', 1, 10, 0, 0, 0, 10, 1)"_s);
    }
    ~JanelaAjusteFiscal() override
    {
        delete janela.data();
        // Objects left to deleteLater are destroyed here, while the connection is still published.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    // The window is also kept in janela, so the fixture's destructor frees it even when an ASSERT
    // ends the test early.
    TfrmAjustaFiscalEntradas *abre()
    {
        auto *w = new TfrmAjustaFiscalEntradas(db);
        janela = w;
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
};

} // namespace

TEST_F(JanelaAjusteFiscal, EditsTheItemSplitAndSavesTheTotalsWithIt)
{
    TfrmAjustaFiscalEntradas *w = abre();
    EXPECT_EQ(w->adoqryFiscalEntradas.RecordCount(), 1); // the undated entry only
    EXPECT_FALSE(w->actNovo->isVisible());
    w->ckbTodosRegistros->click();
    ASSERT_EQ(w->adoqryFiscalEntradas.RecordCount(), 2);
    w->adoqryFiscalEntradas.SetRecNo(2); // entry 555
    w->actAlterar->trigger();
    ASSERT_EQ(w->wwdbgrdItens->rowCount(), 1);
    // Setting the cell's text emits itemChanged, as a typed edit does. The split is now 60 + 0 + 0
    // against 100, so the message comes at once, before saving.
    w->wwdbgrdItens->item(0, 3)->setText(u"60,00"_s);
    EXPECT_EQ(boxes.texts().value(0),
              u"Somatória de Base de Cálculo, Isentas e Outras diferente do Valor Contábil!"_s);
    w->wwdbgrdItens->item(0, 5)->setText(u"30,00"_s);
    // 60 + 30 + 9,99 = 99,99, one cent short of 100. Clearing the boxes next leaves just the
    // message of the save to compare.
    w->wwdbgrdItens->item(0, 6)->setText(u"9,99"_s);
    boxes.clear();
    w->actSalvar->trigger();
    EXPECT_EQ(
        boxes.texts(),
        QStringList{
            u"Somatória de Base de Cálculo, Isentas e Outras diferente do Valor Contábil!"_s});
    // 60 + 30 + 10 = 100, so the save passes without a message. The header row was inserted
    // without VR_LV_ISENTAS, so the 30 read back from it was written by the save.
    w->wwdbgrdItens->item(0, 6)->setText(u"10,00"_s);
    boxes.clear();
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(db.scalar(u"SELECT VR_LV_ISENTAS FROM CE_MOVIM WHERE LANC = 7"_s).toDouble(),
                     30.00);
    EXPECT_DOUBLE_EQ(
        db.scalar(u"SELECT VR_LV_OUTRAS FROM CE_MOVIM_ITEM WHERE LANC = 7"_s).toDouble(), 10.00);
}

TEST_F(JanelaAjusteFiscal, IsRegisteredByClassNameAndFitsTheClerksScreens)
{
    registerPurchasingWindows();
    // The class name must be registered before it can be created by name, hence the call above.
    // Assigning to janela hands the window to the fixture for deletion.
    janela = CriaFormPorNome(u"TfrmAjustaFiscalEntradas"_s);
    ASSERT_NE(janela, nullptr);
    janela->show();
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(janela, u"TfrmAjustaFiscalEntradas"_s);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}
