// The invoice manipulation window: an authorised invoice refused, the item's origin required,
// the header and the edited item saved together.

#include "nfe/ui/frm_manipulacao_nf.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "integrations/integrations_schema.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/nfe_schema.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"
#include "nfe/ui/tests/nfe_ui_test_support.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// The members are built in this order because f puts its database under pasta and usuario logs in
// through f.db(). They are destroyed in reverse, so the folder goes last.
struct JanelaManipulacao {
    QTemporaryDir pasta;
    nfe::testing::NfeFiscalFixture f{
        pasta.path(),
        {app::registerAppSchema, commercial::registerCommercialSchema,
         invoicing::registerInvoicingSchema, registerNfeSchema, stock::registerStockSchema,
         sales::registerSalesSchema, catalogue::registerCatalogueSchema,
         integrations::registerIntegrationsSchema, receivables::registerReceivablesSchema,
         purchasing::registerPurchasingSchema}};
    nfe::testing::UsuarioLogado usuario{f.db()};
    ScriptedMessages caixas;
    int codLanc = 0;

    JanelaManipulacao()
    {
        app::registerAuditRoutines();
        // The context is handed the address of this fixture's own database, which is why the
        // constructor sets it for every new fixture instead of relying on an earlier test.
        db::TRyApplicationContext::SetConnections(&f.db());
        f.db().exec(
            u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL,"
            " USO_ERP, PRODUTO) VALUES ('Nota Fiscal', 1, 14, 'Manipulação', 'S', 'S', 1)"_s);
        // User 7 may alter but not include or exclude, which is enough for actAlterarExecute.
        // SISTEMA, MENU and ITEM have to match the TMENU row above.
        f.db().exec(
            u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
            " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 1, 14, 'N', 'S', 'N')"_s);
        // The table is emptied first so that it holds just these two codes; the saving test later
        // looks up '60' by its data.
        f.db().exec(u"DELETE FROM CE_CST"_s);
        f.db().exec(u"INSERT INTO CE_CST (COD_CST, DESCRICAO, SEQ) VALUES ('00', 'Tributada', 1),"
                    " ('60', 'Cobrado anteriormente por ST', 2)"_s);
        nfe::testing::FixtureInvoice inv;
        inv.nf = 321;
        // Two items are needed so that a test can edit the second and still check that the first
        // was left alone.
        inv.items = {nfe::testing::FixtureItem{}, nfe::testing::FixtureItem{}};
        codLanc = f.addInvoice(inv);
        // This starting state can be edited, as the saving test shows; the refusal test overwrites
        // it with situation '5' and status '0'.
        f.db().exec(u"UPDATE NF_LANC SET NFE_CHAVEACESSO = '35241212345678000195550010000003211"
                    "403020106', NFE_SITUACAO = '6', NFE_STATUS = '3' WHERE COD_LANC = ?"_s,
                    {codLanc});
    }
    QString sitTrib(int item)
    {
        // Reads the stored code rather than a widget, so a value changed in the form but not saved
        // does not show here. The trim lets a padded column compare equal to a three-digit
        // literal.
        return f.db()
            .scalar(u"SELECT SIT_TRIB FROM NF_LANC_ITEM WHERE COD_LANC = ? AND ITEM = ?"_s,
                    {codLanc, item})
            .toString()
            .trimmed();
    }
};

} // namespace

TEST(TfrmManipulacaoNF, RefusesAnAuthorisedInvoiceBeforeAnyEdit)
{
    JanelaManipulacao j;
    // The invoice becomes an authorised one before the window is created, so whatever the window
    // loads is already the state to be refused.
    j.f.db().exec(u"UPDATE NF_LANC SET NFE_SITUACAO = '5', NFE_STATUS = '0',"
                  " NFE_PROTOCOLO_NFE = '135240000000001' WHERE COD_LANC = ?"_s,
                  {j.codLanc});
    TfrmManipulacaoNF form(j.f.db());
    form.show();
    EXPECT_EQ(form.windowTitle(), u":: Manipulação de NF ::"_s);
    ASSERT_EQ(form.dbGridMain->rowCount(), 1);
    EXPECT_EQ(form.dbGridMain->item(0, 2)->text(), u"321"_s);
    tarvo::testing::expectFitsClerkScreens(&form, u"frm_manipulacao_nf"_s);
    form.actAlterarExecute();
    // Comparing the whole list also fails the test if a second box appears.
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Nota Fiscal Autorizada, alteração não permitida!"_s});
    EXPECT_FALSE(form.editando());
    EXPECT_EQ(form.pgcPrincipal->currentIndex(), 0);
}

TEST(TfrmManipulacaoNF, SavesTheHeaderWithTheEditedItemOnceItHasAnOrigin)
{
    JanelaManipulacao j;
    TfrmManipulacaoNF form(j.f.db());
    form.show();
    form.actAlterarExecute();
    ASSERT_TRUE(form.editando()) << j.caixas.texts().join(u'|').toStdString();
    ASSERT_EQ(form.grdItens->rowCount(), 2);
    tarvo::testing::expectFitsClerkScreens(&form, u"frm_manipulacao_nf_detalhe"_s);

    // Grid rows count from 0 and ITEM from 1, so row 1 here is the item read as sitTrib(2) below.
    form.grdItens->selectRow(1);
    form.tlbAlterarItemClick();
    EXPECT_TRUE(form.cbxOrigem->isEnabled());
    // Index -1 leaves the combo with no origin selected, the condition the item save has to
    // refuse.
    form.cbxOrigem->setCurrentIndex(-1);
    form.tlbSalvarItemClick();
    EXPECT_EQ(j.caixas.texts(),
              QStringList{u"Por favor, defina a origem da mercadoria para geração da Situação "
                          "Tributária completa do ICMS."_s});
    // After the refusal the item is still open for editing and its stored code has not changed.
    EXPECT_TRUE(form.cbxOrigem->isEnabled());
    EXPECT_EQ(j.sitTrib(2), u"000"_s);

    j.caixas.clear();
    // Origin '2' is put in front of CST '60', which is how the stored code becomes '260' at the
    // end of the test.
    form.cbxOrigem->setCurrentIndex(form.cbxOrigem->findData(u"2"_s));
    form.cbxCstIcms->setCurrentIndex(form.cbxCstIcms->findData(u"60"_s));
    form.cbxSituacao->setCurrentIndex(form.cbxSituacao->findData(u"0"_s));
    form.dbeMarca->setText(u"ACME"_s);
    // The item is still open at this point: the general save has to store it together with the
    // header, without a second tlbSalvarItemClick.
    form.actSalvarExecute();
    EXPECT_TRUE(j.caixas.texts().isEmpty()) << j.caixas.texts().join(u'|').toStdString();
    EXPECT_FALSE(form.editando());
    EXPECT_EQ(j.sitTrib(2), u"260"_s);
    EXPECT_EQ(j.sitTrib(1), u"000"_s);
    EXPECT_EQ(j.f.db()
                  .scalar(u"SELECT NFE_SITUACAO FROM NF_LANC WHERE COD_LANC = ?"_s, {j.codLanc})
                  .toString()
                  .trimmed(),
              u"0"_s);
    EXPECT_EQ(j.f.db()
                  .scalar(u"SELECT MARCA FROM NF_LANC WHERE COD_LANC = ?"_s, {j.codLanc})
                  .toString()
                  .trimmed(),
              u"ACME"_s);
}

// The date captions show only with the date fields, for the emission period; the other options
// search by the text alone. On opening no caption stands without its field.
TEST(TfrmManipulacaoNF, TheDateCaptionsShowOnlyWithTheirFields)
{
    JanelaManipulacao j;
    TfrmManipulacaoNF form(j.f.db());
    form.show();
    // isVisibleTo ignores whether the form itself is on screen and tells whether the widget, or a
    // parent below the form, was hidden. The text field must show exactly when the dates do not.
    const auto confere = [&form](bool periodo) {
        for (QWidget *w : {static_cast<QWidget *>(form.lblDtIni),
                           static_cast<QWidget *>(form.mskDtIni),
                           static_cast<QWidget *>(form.lblDtFim),
                           static_cast<QWidget *>(form.mskDtFim)})
            EXPECT_EQ(w->isVisibleTo(&form), periodo) << w->objectName().toStdString();
        EXPECT_EQ(form.edtTxtPesquisa->isVisibleTo(&form), !periodo);
    };
    {
        SCOPED_TRACE("ao abrir");
        // The expectation follows whichever option is checked on opening, so the test does not fix
        // the default one.
        confere(form.rdbOpc[4]->isChecked());
    }
    // Option 4 stands at both ends so that the dates are seen going away (4 to 0) and coming back
    // (3 to 4).
    for (int i : {4, 0, 1, 2, 3, 4}) {
        SCOPED_TRACE(i);
        form.rdbOpc[i]->setChecked(true);
        // Checking a button from code does not emit clicked(), so the handler is called by hand.
        form.rdbOpcClick();
        confere(i == 4);
    }
}
