// The WMS Via Express parameters: the checks in their order, the branch's connection read with
// its sealed password, and the partner's database opened as a second connection of its own.

#include "logistics/regras/param_wms_via_express.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();
    Fixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
    }
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }
    void parametro(int div, const QString &host, const QString &senha)
    {
        db.exec(u"INSERT INTO LG_PARAM_WMS_VIA_EXPRESS (COD_EMP, COD_DIV, WMS_VIA_EXP_HOST_BD,"
                " WMS_VIA_EXP_USUARIO_BD, WMS_VIA_EXP_SENHA_BD, WMS_VIA_EXP_NOME_BD)"
                " VALUES (1, ?, ?, ?, ?, ?)"_s,
                {div, host, t.settings().user.isEmpty() ? u"wms"_s : t.settings().user,
                 senha.isEmpty() ? QString() : db::sealCredential(db, senha),
                 t.settings().database.isEmpty() ? u"wms"_s : t.settings().database});
    }
};

const QString kAcesse = u"\rAcesse a rotina de parâmetros em Comercial - Logística - Parceiros"
                        " Logísticos - Parâmetros - WMS ViaExpress"_s;

} // namespace

TEST(ParamWMSViaExpress, ChecksComeInOrder)
{
    struct Caso {
        std::function<void(ParametrosWMSViaExpress &)> muda;
        QString mensagem, campo;
    };
    const QList<Caso> casos = {
        {[](ParametrosWMSViaExpress &p) { p.codDiv = QVariant(); p.host.clear(); },
         u"Informe a filial!"_s, u"COD_DIV"_s},
        {[](ParametrosWMSViaExpress &p) {
             p.pedidoAberto = p.pedidoSeparacao = p.pedidoEmProcesso = false;
         },
         u"Informe ao menos uma situação de pedido para integração!"_s, u"PEDIDO_ABERTO"_s},
        {[](ParametrosWMSViaExpress &p) { p.pedidoAberto = p.pedidoSeparacao = false; },
         QString(), QString()},
        {[](ParametrosWMSViaExpress &p) { p.host = u"  "_s; }, u"Informe o Host!"_s,
         u"WMS_VIA_EXP_HOST_BD"_s},
        {[](ParametrosWMSViaExpress &p) { p.usuario.clear(); }, u"Informe o Usuário!"_s,
         u"WMS_VIA_EXP_USUARIO_BD"_s},
        {[](ParametrosWMSViaExpress &p) { p.senha = u" "_s; }, u"Informe a Senha!"_s,
         u"WMS_VIA_EXP_SENHA_BD"_s},
        {[](ParametrosWMSViaExpress &p) { p.senha.clear(); p.senhaGuardada = true; }, QString(),
         QString()},
        {[](ParametrosWMSViaExpress &p) { p.banco.clear(); },
         u"Informe o nome do Banco de Dados!"_s, u"WMS_VIA_EXP_NOME_BD"_s},
    };
    for (const Caso &c : casos) {
        ParametrosWMSViaExpress p;
        p.codDiv = 1;
        p.host = u"wms.local"_s;
        p.usuario = u"erp"_s;
        p.senha = u"x"_s;
        p.banco = u"wms"_s;
        c.muda(p);
        const commercial::Recusa r = VerificaParametrosWMSViaExpress(p);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.campo, c.campo);
    }
}

TEST(ParamWMSViaExpress, TheBranchsConnectionIsReadWithItsPasswordOpened)
{
    Fixture f;
    EXPECT_EQ(LeConexaoWMSViaExpress(f.db, 1).recusa,
              u"Necessário realizar a configuração para conexão com o banco de dados externo WMS"
              " ViaExpress para a filial selecionada!"_s +
                  kAcesse);
    f.parametro(2, u"wms.local"_s, QString());
    EXPECT_EQ(LeConexaoWMSViaExpress(f.db, 2).recusa,
              u"Configuração para conexão com o banco de dados externo WMS ViaExpress está"
              " incompleta! Impossível continuar!"_s +
                  kAcesse);
    f.parametro(1, u"wms.local:5499"_s, u"s3gredo"_s);
    EXPECT_TRUE(f.db.scalar(u"SELECT WMS_VIA_EXP_SENHA_BD FROM LG_PARAM_WMS_VIA_EXPRESS"
                            " WHERE COD_DIV = 1"_s)
                    .toString()
                    .startsWith(u"SB1:"_s));
    const LeituraConexaoWMS l = LeConexaoWMSViaExpress(f.db, 1);
    ASSERT_TRUE(l.conexao);
    EXPECT_EQ(l.conexao->senha, u"s3gredo"_s);
    EXPECT_EQ(l.conexao->host, u"wms.local:5499"_s);
}

// The password typed is written sealed on the branch's row; a blank one keeps the stored one.
TEST(ParamWMSViaExpress, TheTypedPasswordIsWrittenSealedAndABlankOneKeepsTheStored)
{
    Fixture f;
    f.parametro(1, u"wms.local"_s, u"antiga"_s);
    f.parametro(2, u"wms.local"_s, u"outra"_s);
    GravaSenhaWMSViaExpress(f.db, 1, 1, u" n0va "_s);
    const QString gravada = f.db.scalar(u"SELECT WMS_VIA_EXP_SENHA_BD FROM"
                                        " LG_PARAM_WMS_VIA_EXPRESS WHERE COD_DIV = 1"_s)
                                .toString();
    EXPECT_TRUE(gravada.startsWith(u"SB1:"_s)) << gravada.toStdString();
    EXPECT_FALSE(gravada.contains(u"n0va"_s));
    EXPECT_EQ(SenhaGuardadaWMSViaExpress(f.db, 1, 1), u"n0va"_s);
    EXPECT_EQ(SenhaGuardadaWMSViaExpress(f.db, 1, 2), u"outra"_s);
    GravaSenhaWMSViaExpress(f.db, 1, 1, u"  "_s);
    EXPECT_EQ(SenhaGuardadaWMSViaExpress(f.db, 1, 1), u"n0va"_s);
}

// "Validar": the partner's database is a second connection; a closed port fails with the
// driver's text, the test server answers.
TEST(ParamWMSViaExpress, ValidarOpensTheSecondConnection)
{
    Fixture f;
    const auto [falha, tipoFalha] =
        TestaConexaoWMSViaExpress({u"127.0.0.1:1"_s, u"erp"_s, u"s3nh4-wms"_s, u"wms"_s});
    EXPECT_EQ(tipoFalha, u"E"_s);
    EXPECT_TRUE(falha.startsWith(u"Erro ao conectar com banco de dados!\rMsg.Original: "_s));
    EXPECT_FALSE(falha.contains(u"s3nh4-wms"_s));
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "the partner's database is PostgreSQL";
    const db::ConnectionSettings &s = f.t.settings();
    const QString host = s.port > 0 ? s.host + u":"_s + QString::number(s.port) : s.host;
    const auto [ok, tipo] =
        TestaConexaoWMSViaExpress({host, s.user, s.password.isEmpty() ? u"-"_s : s.password,
                                   s.database});
    EXPECT_EQ(ok, u"Conexão com banco de dados efetuada com sucesso!"_s);
    EXPECT_EQ(tipo, u"I"_s);
}
