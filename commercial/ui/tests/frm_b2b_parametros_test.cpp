/*
 * Takes a new B2B store through the parameter window: entry, a save refused for lack of a token,
 * the real save, reopening for edit and a refused deletion. The centre of it is the access token,
 * which is typed in a field of its own, stored sealed and kept out of the window's dataset. Values
 * go in partly through controls and partly through the dataset, so signals that a user would cause
 * are emitted by hand.
 */
#include "commercial/ui/frm_b2b_parametros.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/secret_store.h"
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

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;

namespace {

// User 5 keeps the stores (Principal 12/3) of company 1: branch 1, list VIG, movement type 1,
// and two statuses of store 3 of branch 1.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, pricing::registerPricingSchema,
                                    catalogue::registerCatalogueSchema,
                                    sales::registerSalesSchema,
                                    integrations::registerIntegrationsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    Fixture()
    {
        // Fixes the database clock inside the validity of price list VIG, 1 January to 31 December
        // 2026. If either date is moved, keep the clock within that range.
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Principal', 15, 3, 'DoD2O', 'S', 'S', 1)"_s);
        // The right has to carry the same system, menu and item as the menu row above, here
        // Principal 15/3.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Principal', 15, 3, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 5, 'ANA SOUZA', 'ANA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO,"
                " DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL) VALUES (1, 'VIG', 'VAREJO', 'S',"
                " '2026-01-01 00:00:00', '2026-12-31 00:00:00')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, DESCRICAO, TIPO, DEVOLUCAO,"
                " ATIVO) VALUES (1, 1, 'VENDA', 'S', 'N', 'S')"_s);
        // These rows exist before the store itself is saved. They feed the status lists once
        // branch 1 and store 3 are entered, and later they are what stops the deletion.
        db.exec(u"INSERT INTO B2B_PRESTASHOP_INTEGRACAO_STATUSPED (COD_EMP, COD_DIV, ID_LOJA,"
                " ID_STATUS, PS_NAME) VALUES (1, 1, 3, 2, 'Pagamento aceito'),"
                " (1, 1, 3, 5, 'Entregue')"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA SOUZA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
    // Pending deletions run while the database still exists, and the reset then drops the
    // context's pointer to it. The test's window, created after the fixture, has already gone.
    ~Fixture()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
    QVariant valor(const QString &sql) { return db.scalar(sql); }
};

// Qt emits activated when a user picks an entry, not when setCurrentIndex is called, so the signal
// is sent by hand. A key that isn't in the list gives index -1 and clears the choice.
void escolhe(QComboBox *combo, const QVariant &chave)
{
    combo->setCurrentIndex(combo->findData(chave));
    Q_EMIT combo->activated(combo->currentIndex());
}

} // namespace

TEST(FrmB2BParametros, ANewStoreIsSavedWithItsTokenSealedAndNeverShown)
{
    Fixture f;
    auto w = std::make_unique<TfrmB2BParametros>(f.db, nullptr);
    w->show();
    QCoreApplication::processEvents();
    w->actNovo->trigger();
    // The branch comes before the store number because statuses belong to the pair of branch and
    // store.
    escolhe(w->dblkpFilial, 1);
    w->dbedtIdLoja->setText(u"3"_s);
    // setText emits neither textEdited nor editingFinished. Both are sent, as typing and then
    // leaving the field would do.
    Q_EMIT w->dbedtIdLoja->textEdited(u"3"_s);
    Q_EMIT w->dbedtIdLoja->editingFinished();
    // Store 3 has two statuses seeded; the check asks for at least two, which leaves room for an
    // extra entry.
    EXPECT_GE(w->status[0]->count(), 2);
    w->registros().FieldByName(u"NOME_LOJA"_s).SetValue(u"LOJA SUL"_s);
    w->registros().FieldByName(u"API_URL"_s).SetValue(u"https://sul.example"_s);
    escolhe(w->dblkpListaPreco, u"VIG"_s);
    escolhe(w->dblkpTipoMovto, 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmB2BParametros"_s);

    // Everything but the token is filled in, so the message is about the token and the count shows
    // that nothing was half written.
    w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o Token de Acesso à loja!"_s});
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM B2B_PRESTASHOP_PARAMETROS"_s).toInt(), 0);
    f.boxes.clear();

    w->edtToken->setText(u"tok-123"_s);
    // The refused save left the window in entry, so the same record can be completed and saved
    // without starting over.
    w->actSalvar->trigger();
    ASSERT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.valor(u"SELECT ID_LOJA FROM B2B_PRESTASHOP_PARAMETROS WHERE COD_EMP = 1"_s).toInt(),
              3);
    // The stored text is tested for its sealed form, not compared with the typed token.
    EXPECT_TRUE(SecretStore::isSealed(
        f.valor(u"SELECT API_TOKEN FROM B2B_PRESTASHOP_PARAMETROS"_s).toString()));
    // With no such field in the dataset, the sealed token can't reach a bound control or be
    // written back from one.
    EXPECT_FALSE(w->registros().FindField(u"API_TOKEN"_s));

    w->actAlterar->trigger();
    // An empty token field on edit does not mean that none is stored. The store number is locked
    // at this point, as statuses and other integrated rows refer to it.
    EXPECT_TRUE(w->edtToken->text().isEmpty());
    EXPECT_FALSE(w->dbedtIdLoja->isEnabled());
    w->actCancelar->trigger();

    // The store's statuses were brought from it: it is not deleted.
    w->actExcluir->trigger();
    // The message parts are separated by a carriage return, not a newline, and the comparison is
    // exact.
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Existe(m) dado(s) integrado(s) desta Filial/Loja com o B2B!\r"
                          "Operação cancelada."_s});
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM B2B_PRESTASHOP_PARAMETROS"_s).toInt(), 1);
}
