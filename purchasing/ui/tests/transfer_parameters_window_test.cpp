// The branch-transfer parameters window: the rights of the menu it came from, a pair entered
// twice refused, a typed customer that does not exist told and cleared, the list drawn without
// messages for a party gone, a deletion answered No, and the clerk's screens.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/app/current_module.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "purchasing/ui/frm_param_transf_filiais.h"
#include "purchasing/ui/purchasing_windows.h"
#include "stock/stock_schema.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Branches 1 to 3, customer 40, supplier 50, movement type 1, CFOP 1152; the pair 1 → 2 is
// stored for customer 99, who no longer exists.
struct JanelaParametrosTransf : ::testing::Test {
    // Registers the schemas of the modules whose tables the fixture fills or the window may read.
    // It is declared before db, which is a reference into it.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         inventory::registerInventorySchema, pricing::registerPricingSchema,
         invoicing::registerInvoicingSchema, purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();
    // Declared before the window pointer and used throughout, it records the messages in place of
    // real boxes, which would stop the test.
    tarvo::testing::ScriptedMessages boxes;
    QPointer<TfrmParamTransfFiliais> w;

    JanelaParametrosTransf()
    {
        // The application context is shared by the whole process, so whatever an earlier test left
        // is cleared before company 1 and user 1 are set.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA SOUZA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContext::SetConnections(&db);
        app::registerAuditRoutines();
        // The same window hangs on two menu entries, item 12 of menu 2 in one system and item 26
        // of menu 1 in the other. The user gets insert, change and delete rights on both, so a
        // refusal in these tests comes from the data and not from missing rights.
        for (const auto &[sistema, menu, item] :
             {std::tuple{"Estoques", 2, 12}, std::tuple{"Nota Fiscal", 1, 26}}) {
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES (?, ?, ?, 'Parâmetros - Transf. entre Filiais', 'S', 'S',"
                    " 1)"_s,
                    {QString::fromUtf8(sistema), menu, item});
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, ?, ?, ?, 'S', 'S', 'S')"_s,
                    {QString::fromUtf8(sistema), menu, item});
        }
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL NORTE'), (1, 3, 'FILIAL SUL')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 40, 'FILIAL SUL LTDA', 'FILIAL SUL')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
                " (1, 50, 'MATRIZ LTDA', 'MATRIZ')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO) VALUES"
                " (1, 1, 'TRANSFERENCIA')"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO) VALUES"
                " (1, 1, '1152', 'TRANSFERENCIA')"_s);
        // The stored row names customer 99 while TCLIENTES holds just 40, which gives the list a
        // party it cannot find.
        db.exec(u"INSERT INTO CE_PARAM_TRANSF_FILIAL (COD_EMP, COD_DIV, COD_DIV_DEST, TIPO_MOVTO,"
                " COD_CLI, COD_FORN, CFOP, TIPO_ESTQ, HAB_EDC_VR_UNIT) VALUES"
                " (1, 1, 2, 1, 99, 50, '1152', 'N', 'N')"_s);
    }
    ~JanelaParametrosTransf() override
    {
        delete w.data();
        // No event loop runs after a test, so objects waiting on deleteLater() are destroyed here
        // by hand, while the connection is still set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::SetConnections(nullptr);
        // The origin flag outlives the fixture, so it goes back to false for the next test.
        app::setFlagOrigemMenu(false);
    }

    // Sets the origin flag before the window is built, so that it is in place whenever the window
    // works out which menu entry it belongs to. True stands for the stock menu, false for the
    // invoicing one.
    void abre(bool doEstoque)
    {
        app::setFlagOrigemMenu(doEstoque);
        w = new TfrmParamTransfFiliais(db);
        // No modal lookup in a test: a blank code finds nobody unless a test says otherwise.
        w->pesquisaCliente = [] { return std::optional<int>(); };
        w->pesquisaFornecedor = [] { return std::optional<int>(); };
        w->show();
        QCoreApplication::processEvents();
    }

    // Picks an entry by its stored value, not its caption. A failed ASSERT leaves this helper but
    // not the test that called it.
    static void escolhe(QComboBox *lista, const QVariant &valor)
    {
        const int i = lista->findData(valor);
        ASSERT_GE(i, 0) << valor.toString().toStdString();
        lista->setCurrentIndex(i);
        // setCurrentIndex does not send activated(), which Qt keeps for a choice made by the user,
        // so it is sent by hand to run the window's handlers.
        Q_EMIT lista->activated(i);
    }

    // Counts the whole table; the fixture starts it at 1.
    int conta() { return db.scalar(u"SELECT COUNT(*) FROM CE_PARAM_TRANSF_FILIAL"_s).toInt(); }
};

} // namespace

TEST_F(JanelaParametrosTransf, TakesTheRightsOfTheMenuItCameFrom)
{
    abre(false);
    EXPECT_EQ(w->sistema(), u"Nota Fiscal"_s);
    EXPECT_EQ(w->item(), 26);
    // The first window is deleted before abre() puts another in the same pointer.
    delete w.data();
    abre(true);
    EXPECT_EQ(w->sistema(), u"Estoques"_s);
    EXPECT_EQ(w->menu(), 2);
    EXPECT_EQ(w->item(), 12);
    // The stored row's customer is gone: the list shows an empty name and no message.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // The missing customer does not drop the row from the list.
    EXPECT_EQ(w->adodtsParamTransf.RecordCount(), 1);
}

// Fills one new record step by step and tries to save it twice, first with the pair already stored
// and then with a free one.
TEST_F(JanelaParametrosTransf, RefusesAPairTwiceAndAMissingCustomerThenSaves)
{
    abre(true);
    w->actNovo->trigger();
    escolhe(w->dblckFilialOrigem, 1);
    escolhe(w->dblckFilialDestino, 2);
    escolhe(w->dblckTipoMovto, 1);
    escolhe(w->dblckCFOP, u"1152"_s);
    // Code 98 is not in TCLIENTES, so the typed code must be refused and wiped.
    w->edtCodCli->setText(u"98"_s);
    w->actPesqCliExecute();
    EXPECT_EQ(boxes.texts(), QStringList{u"Cliente não encontrado!"_s});
    EXPECT_TRUE(w->edtCodCli->text().isEmpty());
    w->edtCodCli->clear();
    // With the code blank, the window turns to its lookup, which here answers 40 as if the user
    // had picked that customer. The name shown is the trade name, not 'FILIAL SUL LTDA'.
    w->pesquisaCliente = [] { return std::optional<int>(40); };
    w->actPesqCliExecute();
    EXPECT_EQ(w->edtNomeCli->text(), u"FILIAL SUL"_s);
    w->edtCodForn->setText(u"50"_s);
    w->actPesqFornExecute();
    boxes.clear();
    // The pair 1 and 2 is already stored, though for another customer: the pair alone decides, and
    // the count stays at 1.
    w->actSalvar->trigger();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith(u"Filial Origem já cadastrada"_s));
    EXPECT_EQ(conta(), 1);
    // Changing the destination is enough for the second save, which shows that the refusal kept
    // the record open with its other values.
    escolhe(w->dblckFilialDestino, 3);
    boxes.clear();
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(conta(), 2);
    // The customer saved is the one the lookup gave, not the refused 98.
    EXPECT_EQ(
        db.scalar(u"SELECT COD_CLI FROM CE_PARAM_TRANSF_FILIAL WHERE COD_DIV_DEST = 3"_s).toInt(),
        40);
}

// Answers No and then Yes to the same deletion. The row must survive the first and go with the
// second, and neither may leave a transaction open.
TEST_F(JanelaParametrosTransf, ADeletionAnsweredNoLeavesNothingOpen)
{
    abre(true);
    boxes.answerNo();
    w->actExcluir->trigger();
    EXPECT_EQ(conta(), 1);
    EXPECT_FALSE(db.inTransaction());
    boxes.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(conta(), 0);
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(JanelaParametrosTransf, IsRegisteredByClassNameAndFitsTheClerksScreens)
{
    // The registration has to come before CriaFormPorNome, which finds the window by its class
    // name.
    registerPurchasingWindows();
    app::setFlagOrigemMenu(true);
    // The cast gives null for a window of another class, so the check below covers both a missing
    // and a wrong registration.
    w = qobject_cast<TfrmParamTransfFiliais *>(CriaFormPorNome(u"TfrmParamTransfFiliais"_s));
    ASSERT_NE(w, nullptr);
    // abre() is not used here, so the lookups are replaced again before the window is shown.
    w->pesquisaCliente = [] { return std::optional<int>(); };
    w->pesquisaFornecedor = [] { return std::optional<int>(); };
    w->show();
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(w, u"TfrmParamTransfFiliais"_s);
}
