#include "sales/pedidos_ecommerce.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "integrations/integrations_schema.h"
#include "sales/sales_schema.h"
#include "sales/tdm_integradores.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

namespace tarvo::sales {
namespace {

using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

// Company 1 with the web-shop integration on (delivery occurrence 12); company 2 has none.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, catalogue::registerCatalogueSchema,
                    sales::registerSalesSchema, integrations::registerIntegrationsSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    Fixture()
    {
        db.exec(u"INSERT INTO INFRACOMMERCE_PARAM_UNILEVER (COD_EMP, INTEGRACAO_ATIVA,"
                " TRACK_COD_OCO_ROMA) VALUES (1, 'S', 12)"_s);
    }
};

TEST(PedidosEcommerce, ACompanyWithoutParametersHasTheIntegrationOff)
{
    Fixture f;
    EXPECT_TRUE(IntegracaoUnileverAtiva(f.db, 1));
    EXPECT_EQ(RetornaOcorrenciaTrackingRomaneio(f.db, 1), 12);
    EXPECT_FALSE(IntegracaoUnileverAtiva(f.db, 2));
    EXPECT_EQ(RetornaOcorrenciaTrackingRomaneio(f.db, 2), 0);
    f.db.exec(u"UPDATE INFRACOMMERCE_PARAM_UNILEVER SET INTEGRACAO_ATIVA = 'N'"_s);
    EXPECT_FALSE(IntegracaoUnileverAtiva(f.db, 1));
    EXPECT_TRUE(f.boxes.empty());
}

TEST(PedidosEcommerce, APaymentTypeWithCrlIsNeverPaid)
{
    Fixture f;
    const struct {
        int order;
        const char *tipo, *status;
        bool pago;
    } casos[] = {
        {1, "CARTAO", "AP", true},   {2, "CARTAO", "PE", false}, {3, "CRL", "AP", false},
        {4, "PIX_CRL_1", "AP", false}, {5, "BOLETO", nullptr, false},
    };
    for (const auto &c : casos)
        f.db.exec(u"INSERT INTO INFRACOMMERCE_PEDIDO (COD_EMP, COD_PED, TIPO_PGTO, STATUSPGTO)"
                  " VALUES (1, ?, ?, ?)"_s,
                  {c.order, QString::fromLatin1(c.tipo),
                   c.status ? QVariant(QString::fromLatin1(c.status)) : QVariant()});
    for (const auto &c : casos) {
        SCOPED_TRACE(c.order);
        EXPECT_TRUE(ExistePedidoInfracommerce(f.db, 1, c.order));
        EXPECT_EQ(PedidoInfracommercePagtoAprovado(f.db, 1, c.order), c.pago);
        // Another company's order of the same number is not this one.
        EXPECT_FALSE(ExistePedidoInfracommerce(f.db, 2, c.order));
        EXPECT_FALSE(PedidoInfracommercePagtoAprovado(f.db, 2, c.order));
    }
    EXPECT_FALSE(ExistePedidoInfracommerce(f.db, 1, 99));
    EXPECT_TRUE(f.boxes.empty());
}

TEST(PedidosEcommerce, WebOrderCancellationFollowsItsOwnCompanysLink)
{
    Fixture f;
    f.db.exec(u"INSERT INTO WEB_PEDIDO (COD_EMP, COD_PEDWEB, ORIGEM_PEDIDO, PERMITE_CANCELAMENTO)"
              " VALUES (1, 500, 1, 'S'), (1, 501, 1, 'N'), (1, 502, 1, NULL), (2, 600, 1, 'S')"_s);
    f.db.exec(u"INSERT INTO PV_PEDIDO_VINC_WEBP (COD_EMP, COD_PED, COD_PEDWEB, ORIGEM_PEDIDO)"
              " VALUES (1, 10, 500, 1), (1, 11, 501, 1), (1, 12, 502, 1), (2, 13, 600, 1)"_s);
    const struct {
        int company, order;
        bool permite;
    } casos[] = {{1, 10, true}, {1, 11, false}, {1, 12, false},
                 // No link in company 1, though company 2's order 13 may be cancelled.
                 {1, 13, false}, {2, 13, true}, {1, 99, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.order);
        EXPECT_EQ(PedidoWebPermiteCancelamento(f.db, c.company, c.order), c.permite);
    }
    EXPECT_TRUE(f.boxes.empty());
}

TEST(PedidosEcommerce, IntegratorFlagIsReadOnlyForAnExistingOrder)
{
    Fixture f;
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, PEDIDO_INTEGRADOR) VALUES (1, 10, 'S'),"
              " (2, 11, 'S')"_s);
    QString flag = u"?"_s;
    PedidoPossuiIntegrador(f.db, 1, 10, flag);
    EXPECT_EQ(flag, u"S"_s);
    flag = u"?"_s;
    PedidoPossuiIntegrador(f.db, 1, 11, flag);
    EXPECT_EQ(flag, u"?"_s);
}

TEST(PedidosEcommerce, PrestaShopLoginsOfOtherCustomersOnly)
{
    Fixture f;
    f.db.exec(u"INSERT INTO B2B_PRESTASHOP_PARAMETROS (ID_PARAMETRO, COD_EMP, ID_LOJA, ATIVO,"
              " UTILIZA_REFERENCIA_CLIENTE) VALUES (1, 1, 3, 'S', 'S'), (2, 2, 3, 'N', 'S')"_s);
    EXPECT_TRUE(UtilizaReferenciaClientePrestaShop(f.db, 1));
    EXPECT_FALSE(UtilizaReferenciaClientePrestaShop(f.db, 2));
    f.db.exec(u"INSERT INTO TCLIENTES_CONTATOS_ADICIONAIS (COD_EMP, COD_CLI, COD_CONTATO,"
              " LOGIN_PRESTASHOP, ID_REF, ID_LOJA) VALUES (1, 5, 1, 'S', 77, 3),"
              " (1, 6, 1, 'S', 77, 3), (1, 8, 1, 'S', 77, 3), (1, 9, 1, 'N', 77, 3),"
              " (1, 10, 1, 'S', 77, 4), (2, 11, 1, 'S', 77, 3)"_s);
    QString clientes = u"antes"_s;
    EXPECT_FALSE(VerificaContaRepetidaPrestaShop(f.db, 1, 5, 77, 3, clientes));
    EXPECT_EQ(clientes, u"\rCliente 6\rCliente 8"_s);
    // The customer's own contact is not a repetition.
    f.db.exec(u"DELETE FROM TCLIENTES_CONTATOS_ADICIONAIS WHERE COD_CLI IN (6, 8)"_s);
    EXPECT_TRUE(VerificaContaRepetidaPrestaShop(f.db, 1, 5, 77, 3, clientes));
    EXPECT_TRUE(clientes.isEmpty());
    EXPECT_TRUE(f.boxes.empty());
}

TEST(PedidosEcommerce, AFailingReadShowsItsMessageAndGivesTheFallback)
{
    Fixture f;
    f.db.exec(u"DROP TABLE INFRACOMMERCE_PARAM_UNILEVER"_s);
    f.db.exec(u"DROP TABLE PV_PEDIDO_VINC_WEBP"_s);
    f.db.exec(u"DROP TABLE TCLIENTES_CONTATOS_ADICIONAIS"_s);
    EXPECT_FALSE(IntegracaoUnileverAtiva(f.db, 1));
    EXPECT_EQ(RetornaOcorrenciaTrackingRomaneio(f.db, 1), 0);
    EXPECT_FALSE(PedidoWebPermiteCancelamento(f.db, 1, 10));
    QString clientes;
    EXPECT_TRUE(VerificaContaRepetidaPrestaShop(f.db, 1, 5, 77, 3, clientes));
    const QStringList textos = f.boxes.texts();
    ASSERT_EQ(textos.size(), 4);
    EXPECT_TRUE(textos[0].startsWith(u"Erro ao pesquisar Status de Integração Unilever!\r"
                                     "Msg.Original: "_s));
    EXPECT_TRUE(textos[1].startsWith(u"Erro ao consultar ocorrência de Tracking de Entrega!\r"_s));
    EXPECT_TRUE(textos[2].startsWith(u"Erro ao verificar se pedido pode ser cancelado!\r"_s));
    EXPECT_TRUE(
        textos[3].startsWith(u"Erro ao verificar Conta Repetida de Referência com PrestaShop!\r"_s));
}

TEST(PedidosEcommerce, TrackingGoesThroughTheRoutines)
{
    Fixture f;
    f.db.exec(u"INSERT INTO INFRACOMMERCE_PEDIDO (COD_EMP, COD_PED, TIPO_PGTO, STATUSPGTO)"
              " VALUES (1, 10, 'CARTAO', 'AP')"_s);
    GravaPedidoTracking(f.db, 1, 10, 3);
    EXPECT_EQ(f.db.scalar(u"SELECT COD_TRACKING FROM PV_PEDIDO_TRACKING WHERE COD_EMP = 1 AND"
                          " COD_PED = 10"_s)
                  .toInt(),
              3);

    // The integrator the request names is the one the event is recorded for.
    f.db.exec(u"INSERT INTO INTEGRADORES_PEDIDO_TRCK (COD_EMP, COD_PED, COD_INTEGRADOR,"
              " SOLICITA_TRCK) VALUES (1, 20, 7, 'S')"_s);
    Tdm_integradores dm(f.db);
    int integrador = -1;
    ASSERT_TRUE(dm.VerificaSolicitacaoTracking(1, 20, integrador));
    EXPECT_EQ(integrador, 7);
    dm.GravaTrackingIntegrador(1, 20, integrador, 1);
    EXPECT_EQ(f.db.scalar(u"SELECT INTEGRADO || TIPO FROM INTEGRADORES_TRCK WHERE COD_EMP = 1"
                          " AND COD_PED = 20 AND COD_INTEGRADOR = 7 AND COD_TRACKING = 1"_s)
                  .toString(),
              u"NI"_s);
    EXPECT_FALSE(dm.VerificaSolicitacaoTracking(1, 21, integrador));
    EXPECT_EQ(integrador, 0);
    EXPECT_TRUE(f.boxes.empty());
}

TEST(PedidosEcommerce, IntegratorsDataModuleReadsTheCompanysRows)
{
    Fixture f;
    f.db.exec(u"INSERT INTO PARAM_INTEGRADORES (COD_EMP, COD_DIV, COD_ORIGEM, NOME_PARAM,"
              " VALOR_PARAM) VALUES (1, 1, 1, 'X', 'Y'), (2, 1, 1, 'Z', 'W')"_s);
    Tdm_integradores dm(f.db);
    dm.adodtsParamIntegradores.ParamByName(u"COD_EMP"_s).SetValue(1);
    dm.adodtsParamIntegradores.Open();
    EXPECT_EQ(dm.adodtsParamIntegradores.RecordCount(), 1);
    EXPECT_EQ(dm.adodtsParamIntegradores.FieldByName(u"NOME_PARAM"_s).DisplayLabel(),
              u"Nome Parametro"_s);
    EXPECT_EQ(dm.adodtsParamIntegradores.FieldByName(u"NOME_PARAM_EXIBICAO"_s).DisplayLabel(),
              u"Descrição parametro"_s);
    for (db::Dataset *d : {&dm.adodtsIntegradores, &dm.adodtsListPrcIntegradores}) {
        d->ParamByName(u"COD_EMP"_s).SetValue(1);
        d->Open();
        EXPECT_TRUE(d->IsEmpty());
    }
}

} // namespace
} // namespace tarvo::sales
