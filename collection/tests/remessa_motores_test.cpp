#include "collection/remessa_escritural.h"

#include "collection/conta_cobrebem.h"
#include "collection/motor_boleto.h"
#include "collection/motor_cobrebem.h"
#include "collection/tdm_cobranca.h"
#include "framework/db/database.h"
#include "framework/testing/golden_file.h"
#include "receivables/receivables_menu.h"
#include "receivables/tests/boxes_na_transacao.h"
#include "collection/tests/remessa_fixture.h"

#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using boxes_na_transacao::BoxesNaTransacao;
using tarvo::collection::TipoMotorBoleto;
using tarvo::receivables::testing::RemessaFixture;

namespace {

// The remittance company with a CobreBem portfolio beside the own engine's and the pack's:
// 341/109 (company-issued boletos, SEQ_REMESSA 5) with boleto 507 = title 16 of branch 1. The
// module's CobreBem and pack engines are the recording ones; the own engine is the program's.
struct Fixture : RemessaFixture {
    collection::TdmCobranca dm{db};
    collection::ContaCobreBemGravador *conta = nullptr;
    collection::MotorBoletoGravador *pacote = nullptr;
    // Every box is shown with no transaction open: no portfolio stays locked while it is read.
    BoxesNaTransacao boxes{db};

    Fixture()
    {
        carteira("341", "109", "COBREBEM", 0, "CNAB400", 5);
        db.exec(u"UPDATE CB_CARCOB SET BANCO_EMI_BOL = 'N' WHERE COD_BAN = '341'"_s);
        parcela(1, 16, 1, 507, "341", "109", 77.70);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR) VALUES (1, 9, ?, ?, ?, 'S')"_s,
                {SistemaContasReceber(), kMenuCobrancaEscritural, kItemGeracaoRemessa});
        auto c = std::make_unique<collection::ContaCobreBemGravador>();
        conta = c.get();
        auto p = std::make_unique<collection::MotorBoletoGravador>(TipoMotorBoleto::ACBr);
        pacote = p.get();
        dm.InstalaMotores(std::make_unique<collection::MotorCobreBem>(std::move(c)), std::move(p),
                          nullptr);
    }
};

struct Estrada {
    const char *motor;
    const char *banco, *carteira;
    int boleto;
    int sequencia; // before the run
    QString sucesso;
    // The file's name and bytes as the engine writes them.
    std::function<QString()> nome;
    std::function<void(const QByteArray &)> confere;
    // Makes the engine refuse the title at its writer; the message then shown.
    std::function<void(Fixture &)> recusa;
    QString mensagemRecusa;
};

const QString kSucesso = u"Arquivo de remessa gerado com sucesso!"_s;

QList<Estrada> estradas()
{
    return {
        {"own engine", "033", "101", 501, 7, kSucesso, [] { return u"REMESSA.TXT"_s; },
         [](const QByteArray &bytes) {
             tarvo::testing::expectBytesMatchGolden(
                 bytes, QStringLiteral(TARVO_TEST_DATA "/remessa_santander_400.rem"));
         },
         [](Fixture &f) { f.opcao("033", "101", u"TamanhoMaximoNossoNum.2"_s); },
         u"Erro ao gerar arquivo de remessa Ry. Msg Org: Tamanho Máximo do Nosso Número é: 2"_s},
        {"boleto pack", "237", "009", 503, 7, kSucesso,
         // The server's day (the fixture's clock).
         [] { return u"CB28121A.REM"_s; },
         [](const QByteArray &bytes) {
             EXPECT_EQ(bytes, QByteArray("REMESSA 7\r\n503;210.00\r\n506;45.00\r\n"));
         },
         [](Fixture &f) { f.pacote->falha = u"Carteira recusada pelo banco"_s; },
         u"Erro ao gerar arquivo de remessa. Msg Org: Carteira recusada pelo banco"_s},
        {"CobreBem", "341", "109", 507, 5, u"Arquivo de cobrança gerado com sucesso!"_s,
         [] { return u"CB5.REM"_s; },
         [](const QByteArray &bytes) { EXPECT_EQ(bytes, QByteArray("507;507;77.7\r\n")); },
         [](Fixture &f) { f.conta->falha = u"Documento recusado pelo componente"_s; },
         u"Documento recusado pelo componente"_s},
    };
}

} // namespace

TEST(RemessaMotores, EachEnginesRoadWritesItsFileThroughTheOneRun)
{
    for (const Estrada &e : estradas()) {
        SCOPED_TRACE(e.motor);
        Fixture f;
        const ResultadoRemessaEscritural r =
            GerarRemessaEscritural(f.db, f.dm, f.pedido(e.banco, e.carteira));
        ASSERT_TRUE(r.gerado()) << f.boxes.textos().join(u'|').toStdString();
        EXPECT_EQ(f.boxes.textos(), QStringList{e.sucesso});
        EXPECT_EQ(r.arquivo, QDir(f.pasta.path()).filePath(e.nome()));
        // Only the file under its final name: the run's temporary folder is gone.
        EXPECT_EQ(f.arquivos(), QStringList{e.nome()});
        e.confere(RemessaFixture::bytes(r.arquivo));
        EXPECT_GE(f.remetidas(e.boleto), 1);
        EXPECT_EQ(f.seqRemessa(e.banco, e.carteira), e.sequencia + 1);
        // Every engine's batch is empty again.
        for (auto *m : {&f.dm.RyBoleto(), &f.dm.ACBrBoleto(), &f.dm.DCOMConnCobreBemX()})
            EXPECT_TRUE(m->Lote().ListadeBoletos.empty());
        // Nothing is left to send: a second run stops before the engine.
        EXPECT_FALSE(f.boxes.algumaNaTransacao());
        f.boxes.vistos.clear();
        EXPECT_EQ(GerarRemessaEscritural(f.db, f.dm, f.pedido(e.banco, e.carteira)).parada,
                  ResultadoRemessaEscritural::Parada::SemTitulos);
        EXPECT_EQ(f.seqRemessa(e.banco, e.carteira), e.sequencia + 1);
        EXPECT_FALSE(f.boxes.algumaNaTransacao());
    }
}

TEST(RemessaMotores, ATitleTheEngineRefusesWritesNoFileAndMarksNothingSent)
{
    for (const Estrada &e : estradas()) {
        SCOPED_TRACE(e.motor);
        Fixture f;
        e.recusa(f);
        const ResultadoRemessaEscritural r =
            GerarRemessaEscritural(f.db, f.dm, f.pedido(e.banco, e.carteira));
        EXPECT_FALSE(r.gerado());
        EXPECT_EQ(f.boxes.vistos, (QList<std::pair<QString, bool>>{{e.mensagemRecusa, false}}));
        EXPECT_TRUE(f.arquivos().isEmpty()) << f.arquivos().join(u", "_s).toStdString();
        EXPECT_EQ(f.remetidas(e.boleto), 0);
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_GER_ARQ_REM IS NOT"
                              " NULL"_s)
                      .toInt(),
                  0);
        EXPECT_EQ(f.seqRemessa(e.banco, e.carteira), e.sequencia);
        EXPECT_EQ(f.auditorias(), 0);
        EXPECT_FALSE(f.db.inTransaction());
    }
}

// The module's own and CobreBem engines hold the batch of the boletos being issued: a
// remittance leaves it as it was.
TEST(RemessaMotores, TheModulesIssueBatchIsLeftAsItWas)
{
    struct Caso {
        const char *motor;
        const char *banco, *carteira;
        collection::MotorBoleto &(collection::TdmCobranca::*modulo)();
    };
    const QList<Caso> casos = {
        {"own engine", "033", "101", &collection::TdmCobranca::RyBoleto},
        {"CobreBem", "341", "109", &collection::TdmCobranca::DCOMConnCobreBemX},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.motor);
        Fixture f;
        collection::MotorBoleto &m = (f.dm.*c.modulo)();
        m.Lote().Cedente.CodigoCedente = u"EMISSAO"_s;
        m.Lote().OutroDadoConfiguracao1 = u"CONF"_s;
        m.AdicionaTitulo().NossoNumero = u"999"_s;
        ASSERT_TRUE(GerarRemessaEscritural(f.db, f.dm, f.pedido(c.banco, c.carteira)).gerado())
            << f.boxes.textos().join(u'|').toStdString();
        ASSERT_EQ(m.Lote().ListadeBoletos.size(), 1u);
        EXPECT_EQ(m.Lote().ListadeBoletos.front().NossoNumero, u"999"_s);
        EXPECT_EQ(m.Lote().Cedente.CodigoCedente, u"EMISSAO"_s);
        EXPECT_EQ(m.Lote().OutroDadoConfiguracao1, u"CONF"_s);
        EXPECT_TRUE(m.Lote().DirArqRemessa.isEmpty());
    }
}
