#include "collection/tdm_cobranca.h"
#include "collection/tipo_motor_boleto.h"

#include "collection/collection_schema.h"
#include "collection/opcoes_carteira.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "receivables/contadores_receber.h"
#include "receivables/receivables_schema.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Wallet 17 of bank 001 charges 2,50 on boletos up to 500,00; company 2 has a wallet of the
// same codes without costs.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, receivables::registerReceivablesSchema,
                    registerCollectionSchema}};
    TdmCobranca dm{t.db()};

    Fixture()
    {
        t.db().exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO,"
                    " VLR_MINCUSEMI, VLR_CUSEMIBOL) VALUES (1, '001', '17', 'SIMPLES', 500, 2.5),"
                    " (1, '001', '18', 'DESCONTO', NULL, NULL),"
                    " (2, '001', '17', 'OUTRA', NULL, NULL)"_s);
    }
};

TEST(TdmCobranca, TheWalletQueryIsPositionedOnOneWalletWithItsBoletoCosts)
{
    Fixture f;
    struct Case {
        const char *name;
        int company;
        const char16_t *bank;
        const char16_t *wallet;
        bool found;
        QVariant minimo;
        QVariant custo;
    };
    const Case cases[] = {
        {"wallet with costs", 1, u"001", u"17", true, 500.0, 2.5},
        {"wallet without costs", 1, u"001", u"18", true, QVariant(), QVariant()},
        {"another company's wallet of the same codes", 2, u"001", u"17", true, QVariant(),
         QVariant()},
        {"no such wallet", 1, u"237", u"17", false, QVariant(), QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PosicionaCarteira(f.dm, c.company, QString::fromUtf16(c.bank),
                                    QString::fromUtf16(c.wallet)),
                  c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(f.dm.qry_CarCob.RecordCount(), 1);
        const QVariant minimo = f.dm.qry_CarCob.FieldByName(u"VLR_MINCUSEMI"_s).Value();
        const QVariant custo = f.dm.qry_CarCob.FieldByName(u"VLR_CUSEMIBOL"_s).Value();
        EXPECT_EQ(minimo.isNull(), c.minimo.isNull());
        EXPECT_EQ(custo.isNull(), c.custo.isNull());
        EXPECT_DOUBLE_EQ(minimo.toDouble(), c.minimo.toDouble());
        EXPECT_DOUBLE_EQ(custo.toDouble(), c.custo.toDouble());
    }
}

TEST(TdmCobranca, TheRouteBatchProcedureGivesTheCompanysNextBatch)
{
    Fixture f;
    f.t.db().exec(u"INSERT INTO TPARAMETROS (COD_EMP, LOTE_COB) VALUES (1, 8)"_s);
    const auto lote = [&f](int pedido) {
        return receivables::SP_ERP_CONSLOTE_COB(f.t.db(), 1, pedido).PLOTE_COB;
    };
    EXPECT_EQ(lote(0), 9);
    EXPECT_EQ(lote(4), 4);
    EXPECT_EQ(lote(0), 10);
}

TEST(TdmCobranca, TheProgramsModuleLivesWithItsOwner)
{
    Fixture f;
    EXPECT_EQ(dmCobranca(), nullptr);
    {
        auto owner = std::make_unique<QObject>();
        TdmCobranca &made = CriaDmCobranca(f.t.db(), *owner);
        EXPECT_EQ(dmCobranca(), &made);
        EXPECT_EQ(&made.Connection(), &f.t.db());
    }
    EXPECT_EQ(dmCobranca(), nullptr);
}

} // namespace

TEST(TdmCobranca, TheWalletQueryCarriesItsBankTypeAndTheOptionsOpenWithIt)
{
    Fixture f;
    f.t.db().exec(u"INSERT INTO CB_ACBR_TIPO_COBRANCA (COD_TIPO, COD_EMP, TIPO_COBRANCA, DIG_BANCO)"
                  " VALUES (1, 1, 'cobBancoDoBrasil', 9)"_s);
    f.t.db().exec(u"UPDATE CB_CARCOB SET COD_TIPO_COBRANCA = 1 WHERE COD_CAR = '17'"_s);
    f.t.db().exec(u"INSERT INTO CB_CONFIG_ADIC (COD_EMP, COD_BAN, COD_CAR, DADO_CONFIG) VALUES"
                  " (1, '001', '17', 'DATAPROTESTO'), (1, '001', '17', 'AddDataMulta.2'),"
                  " (2, '001', '17', 'LOCALPAGTO')"_s);
    ASSERT_TRUE(PosicionaCarteira(f.dm, 1, u"001"_s, u"17"_s));
    EXPECT_EQ(f.dm.qry_CarCob.FieldByName(u"COBRANCA"_s).AsString(), u"cobBancoDoBrasil"_s);
    EXPECT_EQ(f.dm.qry_CarCob.FieldByName(u"DIG_BANCO"_s).AsInteger(), 9);
    const OpcoesCarteira opcoes = OpcoesCarteira::DoDataset(f.dm.adodtsConfigAdic);
    EXPECT_TRUE(opcoes.Tem(u"DATAPROTESTO"_s));
    EXPECT_FALSE(opcoes.Tem(u"DATAPROTESTO2"_s));
    EXPECT_FALSE(opcoes.Tem(u"LOCALPAGTO"_s)); // another company's
    EXPECT_EQ(opcoes.NumeroApos(u"AddDataMulta."_s), 2);
    EXPECT_EQ(opcoes.NumeroApos(u"AddDataJurosMora."_s), std::nullopt);
    // A wallet without a bank type has neither.
    ASSERT_TRUE(PosicionaCarteira(f.dm, 1, u"001"_s, u"18"_s));
    EXPECT_TRUE(f.dm.qry_CarCob.FieldByName(u"COBRANCA"_s).IsNull());
    EXPECT_TRUE(OpcoesCarteira::DoDataset(f.dm.adodtsConfigAdic).TemNenhuma());
}

TEST(TdmCobranca, EnginesTakeTheBatchAndGiveTheirRefusalToPrintIt)
{
    Fixture f;
    tarvo::testing::ScriptedMessages boxes;
    struct Case {
        const char16_t *tipo;
        const char16_t *mensagem;
    };
    const Case cases[] = {
        {u"COBREBEM", u"Componente de boleto CobreBem não está instalado nesta estação."},
        {u"ACBR", u"Componente de boleto ACBr não está instalado nesta estação."},
        // the own engine is linked to its printer: a batch without bank is its refusal
        {u"Ry", u"Banco não definido, impossivel listar boleto"},
        {u"ACBr", u"ATENÇÃO! Boleto NÃO gerado! Carteira de cobrança não possui tipo de impressão "
                  "configurado (ACBr/CobreBem/Ry)! Entre em contato com o Suporte Técnico!"},
    };
    for (const Case &c : cases) {
        boxes.clear();
        const TipoMotorBoleto tipo = LeTipoMotorBoleto(QString::fromUtf16(c.tipo));
        if (MotorBoleto *motor = MotorDaCarteira(f.dm, tipo)) {
            motor->AdicionaTitulo().NossoNumero = u"1"_s;
            EXPECT_EQ(motor->Lote().ListadeBoletos.size(), 1u);
        }
        EXPECT_FALSE(ImprimeBoletos(f.dm, tipo));
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf16(c.mensagem)});
    }
    // A recording engine prints what it holds.
    auto gravador = std::make_unique<MotorBoletoGravador>(tarvo::collection::TipoMotorBoleto::Ry);
    MotorBoletoGravador &ry = *gravador;
    f.dm.InstalaMotores(nullptr, nullptr, std::move(gravador));
    ry.AdicionaTitulo();
    boxes.clear();
    EXPECT_TRUE(ImprimeBoletos(f.dm, TipoMotorBoleto::Ry));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ry.impressos.size(), 1u);
}

TEST(DefineNossoNumero, PadsToTheBanksSizeAndRefusesALongerNumber)
{
    BoletoBanco banco;
    BoletoTitulo t;
    banco.TamanhoMaximoNossoNum = 5;
    DefineNossoNumero(t, banco, u"12-3"_s);
    EXPECT_EQ(t.NossoNumero, u"00123"_s);
    banco.TamanhoMaximoNossoNum = 2;
    try {
        DefineNossoNumero(t, banco, u"12-3"_s);
        FAIL() << "a longer number was taken";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Tamanho Máximo do Nosso Número é: 2"_s);
    }
    EXPECT_EQ(t.NossoNumero, u"00123"_s);
    banco.TamanhoMaximoNossoNum = 0; // the engine's bank decides
    DefineNossoNumero(t, banco, u"0042"_s);
    EXPECT_EQ(t.NossoNumero, u"0042"_s);
}

TEST(TipoMotorBoleto, TheColumnsTextIsReadExactlyAndWrittenBack)
{
    using tarvo::collection::TipoMotorBoleto;
    const std::pair<const char *, TipoMotorBoleto> casos[] = {
        {"COBREBEM", TipoMotorBoleto::CobreBem}, {"ACBR", TipoMotorBoleto::ACBr},
        {"Ry", TipoMotorBoleto::Ry},             {"RY", TipoMotorBoleto::Nenhum},
        {"ACBr", TipoMotorBoleto::Nenhum},       {"", TipoMotorBoleto::Nenhum},
    };
    for (const auto &c : casos) {
        const QString texto = QString::fromLatin1(c.first);
        EXPECT_EQ(tarvo::collection::LeTipoMotorBoleto(texto), c.second) << c.first;
        if (c.second != TipoMotorBoleto::Nenhum) {
            EXPECT_EQ(tarvo::collection::TipoImpressaoDoMotor(c.second), texto);
        }
    }
    EXPECT_EQ(tarvo::collection::NomeMotorBoleto(TipoMotorBoleto::ACBr), QStringLiteral("ACBr"));
}

// Every issue and reprint road reads the portfolio's two columns through this one rule.
TEST(TipoMotorBoleto, ThePortfoliosRoadIsTheNewGenerationsForItsFlagAndForACBrAndRy)
{
    using tarvo::collection::TipoMotorBoleto;
    struct Caso {
        const char *tipoImpressao, *novaGeracao;
        TipoMotorBoleto tipo;
        bool novaGeracaoEsperada;
        TipoMotorBoleto motorDaEmissao;
    };
    const Caso casos[] = {
        {"COBREBEM", "N", TipoMotorBoleto::CobreBem, false, TipoMotorBoleto::CobreBem},
        {"COBREBEM", "S", TipoMotorBoleto::CobreBem, true, TipoMotorBoleto::CobreBem},
        {"ACBR", "N", TipoMotorBoleto::ACBr, true, TipoMotorBoleto::ACBr},
        {"Ry", "", TipoMotorBoleto::Ry, true, TipoMotorBoleto::Ry},
        {"Ry  ", " N ", TipoMotorBoleto::Ry, true, TipoMotorBoleto::Ry},
        // an older portfolio naming no engine is filled by the CobreBem account
        {"", "N", TipoMotorBoleto::Nenhum, false, TipoMotorBoleto::CobreBem},
        // the new generation with no engine named has none to fill
        {"", " S", TipoMotorBoleto::Nenhum, true, TipoMotorBoleto::Nenhum},
        {"ACBr", "s", TipoMotorBoleto::Nenhum, false, TipoMotorBoleto::CobreBem},
    };
    for (const Caso &c : casos) {
        const tarvo::collection::MotorCarteira m = tarvo::collection::LeMotorCarteira(
            QString::fromLatin1(c.tipoImpressao), QString::fromLatin1(c.novaGeracao));
        const std::string nome = std::string(c.tipoImpressao) + "/" + c.novaGeracao;
        EXPECT_EQ(m.tipo, c.tipo) << nome;
        EXPECT_EQ(m.novaGeracao, c.novaGeracaoEsperada) << nome;
        EXPECT_EQ(m.motorDaEmissao(), c.motorDaEmissao) << nome;
    }
}
