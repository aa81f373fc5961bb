/*
 * Runs the Unilever settings functions on a test database, with an application context that names
 * the current user and company. The fixture fills in menu rights and payment conditions, then puts
 * user 5 in company 1. One test builds payment types from instalments; the other saves an edit,
 * reads it back and saves it again. The context is static state shared between tests, so a change
 * of company goes through the fixture, whose destructor resets it.
 */
#include "integrations/parametros_unilever.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/secret_store.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "integrations/integrations_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// User 5 keeps the Unilever parameters (Principal 12/6) of companies 1 and 2. Conditions of
// company 1: 7 at 30, 60 and 90 days, 8 the same days, 9 without instalments.
struct Unilever {
    // Stays above db: members are initialised in declaration order, and db is bound to this
    // object's database.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    registerIntegrationsSchema}};
    db::Database &db = t.db();

    Unilever()
    {
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Principal', 2, 7, 'Unilever', 'S', 'S', 1)"_s);
        // User 5 gets the same rights in both companies, so the switch to company 2 changes the
        // data seen and not the permissions.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Principal', 2, 7, 'S', 'S', 'S'),"
                " (2, 5, 'Principal', 2, 7, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 7, '30/60/90'),"
                " (1, 8, 'OUTRA 30/60/90'), (1, 9, 'A VISTA')"_s);
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO) VALUES"
                " (1, 7, 1, 30), (1, 7, 2, 60), (1, 7, 3, 90), (1, 8, 1, 30), (1, 8, 2, 60),"
                " (1, 8, 3, 90)"_s);
        db::TRyApplicationContext::SetConnections(&db);
        contexto(1);
    }
    // The context was given the address of this object's database; the reset comes before t is
    // destroyed, as a destructor's body runs ahead of its members' destructors.
    ~Unilever() { db::TRyApplicationContext::ResetForTesting(); }
    // Company and user data carry the same company code and are set together; changing one alone
    // would leave the two disagreeing.
    static void contexto(int emp)
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = emp;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = emp;
        user.userCode = 5;
        user.name = u"ANA SOUZA"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
};

} // namespace

TEST(ParametrosUnilever, PaymentTypeIsBuiltFromTheInstalmentsAndRepeatsAreRefused)
{
    Unilever f;
    QString codigo;
    EXPECT_TRUE(MontaTipoPagamento(f.db, 7, {}, codigo).aceita());
    EXPECT_EQ(codigo, u"CRL-30-60-90"_s);
    // Condition 8 has the days of condition 7 and would give CRL-30-60-90 again, which the list
    // already holds. The list has its own copy of codigo, so reusing the variable as output does
    // not alter it.
    EXPECT_EQ(MontaTipoPagamento(f.db, 8, {codigo}, codigo).mensagem,
              u"Não é possível criar um novo tipo de pagamento para esta condição!"_s);
    EXPECT_EQ(MontaTipoPagamento(f.db, 9, {}, codigo).mensagem,
              u"Não foi possível gerar o Tipo de Pagamento!\nA condição de pagamento selecionada"
              " não possui parcelas cadastradas!"_s);
    // Another company's conditions are not read.
    Unilever::contexto(2);
    EXPECT_FALSE(MontaTipoPagamento(f.db, 7, {}, codigo).aceita());
}

TEST(ParametrosUnilever, SaveNeedsTheTrackingOccurrenceAndSealsThePasswords)
{
    Unilever f;
    EdicaoUnilever e;
    e.campos.insert(u"INTEGRACAO_ATIVA"_s, u"S"_s);
    e.campos.insert(u"URL_API"_s, u"https://api.example"_s);
    e.senhaApi = u"senha-api"_s;
    e.senhaWs = u"senha-ws"_s;
    e.novosTipos = {{u"CRL-30-60-90"_s, 7}};
    EXPECT_EQ(GravaParametrosUnilever(f.db, e).mensagem,
              u"Necessário selecionar uma ocorrência para armazenamento do Tracking de Entrega!"_s);
    // The refused edit carried a new payment type too, so both tables must be empty: a refusal
    // leaves nothing half saved.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM INFRACOMMERCE_PARAM_UNILEVER"_s).toInt(), 0);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM INFRACOMMERCE_PARAM_PGTO_UNILEVER"_s).toInt(), 0);

    e.campos.insert(u"TRACK_COD_OCO_ROMA"_s, 4);
    ASSERT_TRUE(GravaParametrosUnilever(f.db, e).aceita());
    const QString api =
        f.db.scalar(u"SELECT EXT_API_SENHA FROM INFRACOMMERCE_PARAM_UNILEVER WHERE COD_EMP = 1"_s)
            .toString();
    EXPECT_TRUE(SecretStore::isSealed(api));
    EXPECT_TRUE(SecretStore::isSealed(
        f.db.scalar(u"SELECT EXT_WS_SENHA FROM INFRACOMMERCE_PARAM_UNILEVER"_s).toString()));
    EXPECT_EQ(LeParametrosUnilever(f.db).value(u"TRACK_COD_OCO_ROMA"_s).toInt(), 4);
    EXPECT_EQ(TiposPagamentoUnilever(f.db).value(0).value(0), u"CRL-30-60-90"_s);

    // A save without typed passwords keeps them; the company's own row only.
    e.senhaApi.clear();
    e.senhaWs.clear();
    // CRL-30-60-90 was stored by the first save, so it is not offered again.
    e.novosTipos.clear();
    e.campos.insert(u"URL_API"_s, u"https://outra.example"_s);
    ASSERT_TRUE(GravaParametrosUnilever(f.db, e).aceita());
    EXPECT_EQ(f.db.scalar(u"SELECT EXT_API_SENHA FROM INFRACOMMERCE_PARAM_UNILEVER"_s).toString(),
              api);
    Unilever::contexto(2);
    EXPECT_TRUE(LeParametrosUnilever(f.db).isEmpty());
}
