/*
 * Drives the parameter window through its actions and widgets against a test database, then reads
 * the saved rows back by SQL. The fixture seeds menu rights, user, occurrence and payment
 * condition, and publishes connection, company and user through the static application context,
 * since the window is handed the database alone. One window goes through a refused save, an
 * accepted save and a cancelled edit, so each stage starts from what the previous one left.
 * Message texts are recorded and cleared after the refused save, so the accepted one can be shown
 * to be silent.
 */
#include "commercial/ui/frm_param_unilever.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/secret_store.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "integrations/integrations_schema.h"
#include "logistics/logistics_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;

namespace {

// User 5 keeps the parameters (Principal 12/6) of company 1; occurrence 4 "ENTREGUE";
// condition 7 at 30, 60 and 90 days.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    logistics::registerLogisticsSchema,
                                    integrations::registerIntegrationsSchema}};
    // Refers into `t`, so `t` must stay declared before it.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    Fixture()
    {
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Principal', 2, 7, 'Unilever', 'S', 'S', 1)"_s);
        // The key (company 1, user 5, 'Principal', 2, 7) has to match both the menu row above and
        // the context set below.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Principal', 2, 7, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 5, 'ANA SOUZA', 'ANA')"_s);
        db.exec(u"INSERT INTO LG_OCORRENCIAROMANEIO (COD_EMP, COD_ORM, DESCRICAO) VALUES"
                " (1, 4, 'ENTREGUE')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 7, '30/60/90')"_s);
        // The three intervals give the payment type its text: 30, 60 and 90 become "CRL-30-60-90"
        // in the test.
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO) VALUES"
                " (1, 7, 1, 30), (1, 7, 2, 60), (1, 7, 3, 90)"_s);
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
    ~Fixture()
    {
        // Objects waiting on deleteLater are destroyed now, while the database and the context
        // still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
    // A NULL result also reads as 0, so an expected 0 is meaningful only for a COUNT.
    int conta(const QString &sql) { return db.scalar(sql).toInt(); }
};

} // namespace

TEST(FrmParamUnilever, SaveNeedsTheOccurrenceThenKeepsPasswordsSealedAndTheNewPaymentType)
{
    Fixture f;
    // Declared after the fixture, so the window is destroyed before the context is reset.
    auto w = std::make_unique<TfrmParamUnilever>(f.db, nullptr);
    w->show();
    QCoreApplication::processEvents();
    w->actNovo->trigger();
    w->edtSenhaApi->setText(u"senha-api"_s);
    w->dblkpCondicao->setCurrentIndex(w->dblkpCondicao->findData(7));
    w->btnIncluirCondicao->click();
    // Must stop the test on failure: without the row, `item(0, 0)` is null.
    ASSERT_EQ(w->grdTiposPagamento->rowCount(), 1);
    EXPECT_EQ(w->grdTiposPagamento->item(0, 0)->text(), u"CRL-30-60-90"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmParamUnilever"_s);

    // No occurrence is chosen yet, so nothing is written and the typed password stays in the
    // field.
    w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Necessário selecionar uma ocorrência para armazenamento do Tracking"
                          " de Entrega!"_s});
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM INFRACOMMERCE_PARAM_UNILEVER"_s), 0);
    EXPECT_EQ(w->edtSenhaApi->text(), u"senha-api"_s);
    f.boxes.clear();

    w->dblkpOcorrencia->setCurrentIndex(w->dblkpOcorrencia->findData(4));
    // Qt emits `activated` only for a user's choice, not for `setCurrentIndex`, so the test emits
    // it itself.
    Q_EMIT w->dblkpOcorrencia->activated(w->dblkpOcorrencia->currentIndex());
    w->actSalvar->trigger();
    ASSERT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.conta(u"SELECT TRACK_COD_OCO_ROMA FROM INFRACOMMERCE_PARAM_UNILEVER"_s), 4);
    EXPECT_TRUE(SecretStore::isSealed(
        f.db.scalar(u"SELECT EXT_API_SENHA FROM INFRACOMMERCE_PARAM_UNILEVER"_s).toString()));
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM INFRACOMMERCE_PARAM_PGTO_UNILEVER"_s), 1);

    // A payment type added and then cancelled is dropped; the password is never shown again.
    w->actAlterar->trigger();
    EXPECT_TRUE(w->edtSenhaApi->text().isEmpty());
    w->btnIncluirCondicao->click();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Não é possível criar um novo tipo de pagamento para esta condição!"_s});
    w->actCancelar->trigger();
    // Still the single row of the first save.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM INFRACOMMERCE_PARAM_PGTO_UNILEVER"_s), 1);
}
