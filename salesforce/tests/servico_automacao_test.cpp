#include "salesforce/servico_automacao.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "salesforce/salesforce_schema.h"

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;

TEST(ServicoAutomacao, WithoutTheServicesRowTheStatusIsAnError)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerSalesforceSchema}};
    const PRC_ERP_VALIDA_VOVIZAZEVU_Result r = PRC_ERP_VALIDA_VOVIZAZEVU(t.db());
    EXPECT_EQ(r.ID_STATUS, u"E"_s);
    EXPECT_EQ(r.ID_STATUS_DESC, u"Serviço de automação não encontrado"_s);
    EXPECT_FALSE(r.ULT_EXEC.isValid());
}

TEST(ServicoAutomacao, TheServicesOwnRowIsReadAsItWroteIt)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerSalesforceSchema}};
    const QDateTime ultima(QDate(2026, 3, 10), QTime(8, 15, 30));
    t.db().exec(u"INSERT INTO AFVC_SERVICO_STATUS (COD_VALID, ID_STATUS, ID_STATUS_DESC, ULT_EXEC,"
                " VERSAO, AMBIENTE_NOME, AMBIENTE_DIRETORIO, MENSAGEM_VALIDACAO)"
                " VALUES (7, 'A', 'Atraso na execução', ?, '2.1.0', 'SERVIDOR01', '/opt/afv', 'Fila"
                " longa')"_s,
                {ultima});
    t.db().exec(u"INSERT INTO AFVC_SERVICO_STATUS (COD_VALID, ID_STATUS) VALUES (9, 'S')"_s);
    const PRC_ERP_VALIDA_VOVIZAZEVU_Result r = PRC_ERP_VALIDA_VOVIZAZEVU(t.db());
    EXPECT_EQ(r.COD_VALID, 7);
    EXPECT_EQ(r.ID_STATUS, u"A"_s);
    EXPECT_EQ(r.ID_STATUS_DESC, u"Atraso na execução"_s);
    EXPECT_EQ(r.ULT_EXEC, ultima);
    EXPECT_EQ(r.VERSAO, u"2.1.0"_s);
    EXPECT_EQ(r.AMBIENTE_NOME, u"SERVIDOR01"_s);
    EXPECT_EQ(r.AMBIENTE_DIRETORIO, u"/opt/afv"_s);
    EXPECT_EQ(r.MENSAGEM_VALIDACAO, u"Fila longa"_s);
}

} // namespace
} // namespace tarvo::salesforce
