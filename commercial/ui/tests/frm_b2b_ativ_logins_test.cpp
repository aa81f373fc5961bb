/*
 * Follows one contact's B2B logins through their life in the window: added per branch, refused
 * when duplicated, saved, removed and cancelled, then locked once integrated. Two helpers work the
 * entry controls as a clerk would. Changes gather in the window's list, read through logins(), and
 * reach the database on actSalvar, so the test compares the list with the tables at each stage.
 * The steps build on one another and can't be reordered.
 */
#include "commercial/ui/frm_b2b_ativ_logins.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "integrations/integrations_schema.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;

namespace {

// User 5 keeps the logins ("DoD2O - Ativação Logins", Principal 15/4) of company 1: customer 9,
// branches 1 (stores 3 and 12) and 2 (store 5) with B2B stores.
struct Fixture {
    // Must outlive the window and the application context's pointer to it. Being the first member,
    // it is destroyed last.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, pricing::registerPricingSchema,
                                    catalogue::registerCatalogueSchema,
                                    sales::registerSalesSchema,
                                    integrations::registerIntegrationsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    Fixture()
    {
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Principal', 15, 4, 'DoD2O - Ativação Logins', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Principal', 15, 4, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL SUL'), (1, 4, 'SEM LOJA')"_s);
        // Company 2 uses branch number 1 as well, so a lookup by branch without the company would
        // bring in its store 7. Branch 4, seeded above, gets no store and should not be offered.
        db.exec(u"INSERT INTO B2B_PRESTASHOP_PARAMETROS (COD_EMP, COD_DIV, ID_LOJA, NOME_LOJA,"
                " ATIVO) VALUES (1, 1, 3, 'LOJA A', 'S'), (1, 1, 12, 'LOJA B', 'S'),"
                " (1, 2, 5, 'LOJA C', 'S'), (2, 1, 7, 'OUTRA', 'S')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ)"
                " VALUES (1, 9, 'MERCADO BOM LTDA', 'MERCADO BOM', '11222333000181')"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA SOUZA"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
    // The window is a local created after the fixture, so it is already destroyed here. Deletions
    // it left pending run before the context lets go of the database.
    ~Fixture()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
    int contar(const QString &sql) { return db.scalar(sql).toInt(); }
};

// Compares the whole text, so "3" does not tick "12". A store that isn't in the list ticks nothing
// and raises no error, which then shows up in the saved value.
void marca(QListWidget *lista, const QString &loja)
{
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->text() == loja)
            lista->item(i)->setCheckState(Qt::Checked);
}

// Enters one login row. The branch has to be chosen before the stores are ticked, since the list
// offers the stores of that branch. With no stores given it still tries to save, which the
// duplicate check uses.
void adiciona(TfrmB2BAtivLogins &w, int filial, QStringList lojas)
{
    w.btnAdicionaLogin->click();
    w.dblkpFilial->setCurrentIndex(w.dblkpFilial->findData(filial));
    for (const QString &loja : lojas)
        marca(w.lstLojas, loja);
    // These labels are clickable and fill their fields from the contact, so no name or e-mail is
    // typed for the login.
    w.lblNome->click();
    w.lblSobrenome->click();
    w.lblEmail->click();
    w.btnSalvaLogin->click();
}

} // namespace

TEST(FrmB2BAtivLogins, NewContactWithLoginsForTwoBranches)
{
    Fixture f;
    auto w = std::make_unique<TfrmB2BAtivLogins>(f.db, nullptr);
    w->show();
    QCoreApplication::processEvents();
    // Only branches with stores, never another company's.
    EXPECT_EQ(w->dblkpFilial->count(), 3);
    w->actNovo->trigger();
    w->dbedtCodCli->setText(u"9"_s);
    // Setting the text from code doesn't emit editingFinished, which a user triggers by leaving
    // the field. Without it the customer would not be looked up.
    Q_EMIT w->dbedtCodCli->editingFinished();
    EXPECT_EQ(w->registros().FieldByName(u"RAZAO_SOCIAL"_s).AsString(), u"MERCADO BOM LTDA"_s);
    // The uneven spaces and the middle word test the split: the login takes the first word, JOANA,
    // and the last, SILVA, and drops DA.
    w->registros().FieldByName(u"NOME"_s).SetValue(u"JOANA  DA   SILVA"_s);
    w->registros().FieldByName(u"EMAIL"_s).SetValue(u"joana@mercadobom.com.br"_s);
    adiciona(*w, 1, {u"3"_s, u"12"_s});
    ASSERT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(w->logins().size(), 1);
    EXPECT_EQ(w->logins()[0].nome, u"JOANA"_s);
    EXPECT_EQ(w->logins()[0].sobrenome, u"SILVA"_s);
    // A second row for the same branch.
    adiciona(*w, 1, {});
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"A Filial selecionada já existe nas configurações, não é permitido"
                          " duplicar a Filial."_s});
    f.boxes.clear();
    // The refused row is still being entered, so it has to be cancelled before another one is
    // started.
    w->btnCancelaLogin->click();
    adiciona(*w, 2, {u"5"_s});
    ASSERT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmB2BAtivLogins"_s);
    w->actSalvar->trigger();
    ASSERT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    // Both rows belong to contact 1, the number given to the new contact on saving; the list alone
    // held them until then.
    EXPECT_EQ(f.contar(u"SELECT COUNT(*) FROM TCLIENTES_LOGINS_B2B WHERE COD_CLI = 9 AND"
                       " COD_CONTATO = 1"_s),
              2);
    // Ticked stores are kept as one string after a semicolon, with the length of each number
    // before it: store 3 is 1:3 and store 12 is 2:12. Anything that reads this column depends on
    // the exact form.
    EXPECT_EQ(f.db.scalar(u"SELECT B2B_LOJAS_HABILITADAS_COMBO FROM TCLIENTES_LOGINS_B2B WHERE"
                          " COD_DIV = 1"_s)
                  .toString(),
              u";1:32:12"_s);

    // Cancelling an edit leaves the stored rows as they were.
    w->actAlterar->trigger();
    // The remove button works on the grid's current row, so one has to be selected first.
    w->grdLogins->setCurrentCell(0, 0);
    w->btnRemoveLogin->click();
    EXPECT_EQ(w->logins().size(), 1);
    w->actCancelar->trigger();
    EXPECT_EQ(w->logins().size(), 2);
    EXPECT_EQ(f.contar(u"SELECT COUNT(*) FROM TCLIENTES_LOGINS_B2B"_s), 2);

    // An integrated login keeps its row and its contact.
    f.db.exec(u"INSERT INTO B2B_PRESTASHOP_INTEGRACAO_LOGINS (COD_EMP, COD_DIV, COD_CLI,"
              " COD_CONTATO, ID_LOJA, ID_LOGIN, ATIVO) VALUES (1, 1, 9, 1, 3, 88, 'S')"_s);
    // The integration row was written after the window had loaded and saved the contact, so the
    // refusal has to come from a fresh look at the table and not from what the window already
    // held.
    w->actAlterar->trigger();
    w->grdLogins->setCurrentCell(0, 0);
    w->btnRemoveLogin->click();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Contato já está integrado ao B2B! Operação cancelada."_s});
    f.boxes.clear();
    w->actCancelar->trigger();
    // Deleting the whole contact must be stopped by the same integration. The proof is in the
    // tables: one contact and two logins are still there.
    w->actExcluir->trigger();
    EXPECT_EQ(f.contar(u"SELECT COUNT(*) FROM TCLIENTES_CONTATOS_ADICIONAIS"_s), 1);
    EXPECT_EQ(f.contar(u"SELECT COUNT(*) FROM TCLIENTES_LOGINS_B2B"_s), 2);
}
