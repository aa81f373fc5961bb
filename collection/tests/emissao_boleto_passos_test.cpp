#include "collection/emissao_boleto_passos.h"

#include "collection/conta_cobrebem.h"
#include "collection/motor_cobrebem.h"
#include "collection/tdm_cobranca.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "receivables/tests/boxes_na_transacao.h"
#include "collection/tests/emissao_fixture.h"

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using boxes_na_transacao::BoxesNaTransacao;
using emissao_fixture::EmissaoFixture;

namespace {

const QString kDuplicado = u"Não foi possível emitir o boleto, já existe boleto com o mesmo número "
                           "que está para ser impresso. Entre em contato com o suporte técnico "
                           "antes de tentar novamente!"_s;

} // namespace

TEST(PassosEmissao, ADuplicateNumberIsRefusedBeforeTheTransactionOpensAndStoresNothing)
{
    struct Caso {
        const char *nome;
        bool cobreBemDireto;
    };
    for (const Caso &c : {Caso{"engine filling", false}, Caso{"direct CobreBem", true}}) {
        SCOPED_TRACE(c.nome);
        EmissaoFixture f;
        collection::ContaCobreBemGravador *conta = nullptr;
        if (c.cobreBemDireto) {
            auto a = std::make_unique<collection::ContaCobreBemGravador>();
            conta = a.get();
            f.dm.InstalaMotores(std::make_unique<collection::MotorCobreBem>(std::move(a)), nullptr,
                                nullptr);
            f.db.exec(u"UPDATE CB_CARCOB SET TIPO_IMPRESSAO = 'COBREBEM', NOVA_GERACAO = 'N'"_s);
        }
        f.db.exec(
            u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, FLAG) VALUES (1, 300, '0')"_s);
        BoxesNaTransacao boxes(f.db);
        EXPECT_EQ(f.emissao().ImprimeBoletosPorCodCli(f.lista().first(), u"001"_s, u"17"_s),
                  ResultadoEmissao::Recusado);
        EXPECT_EQ(boxes.vistos, (QList<std::pair<QString, bool>>{{kDuplicado, false}}));
        EXPECT_EQ(f.boletos(), 1);
        EXPECT_EQ(f.nossoNumero(), 300);
        EXPECT_EQ(f.bolIds(), (QList<qint64>{0, 0, 0}));
        if (conta) {
            EXPECT_TRUE(conta->registro.isEmpty());
        }
    }
}

// The wallet's title-number switch cannot be read: the issue stops, stores nothing and the
// clerk reads why after the rollback, not a boleto with another document number.
TEST(PassosEmissao, AFailedReadOfTheTitleNumberSwitchStopsTheIssue)
{
    EmissaoFixture f;
    f.db.exec(u"ALTER TABLE CB_CARCOB DROP COLUMN NUM_TIT_BOLETO"_s);
    BoxesNaTransacao boxes(f.db);
    EXPECT_EQ(f.emissao().ImprimeBoletosPorCodCli(f.lista().first(), u"001"_s, u"17"_s),
              ResultadoEmissao::Recusado);
    ASSERT_EQ(boxes.vistos.size(), 1);
    EXPECT_TRUE(boxes.vistos.first().first.startsWith(u"ERRO AO GERAR BOLETO! Msg.Original: "_s))
        << boxes.vistos.first().first.toStdString();
    EXPECT_FALSE(boxes.vistos.first().second);
    EXPECT_EQ(f.boletos(), 0);
    EXPECT_EQ(f.nossoNumero(), 300);
}

// The program's own engine refuses a title whose value or assignor numbers do not fit the
// bank's fields: the refusal comes before the boleto row and is shown after the rollback.
TEST(PassosEmissao, AFieldTheEngineRefusesIsShownAfterTheRollbackWithNoBoletoRow)
{
    struct Caso {
        const char *nome;
        std::function<void(EmissaoFixture &)> prepara;
        QString recusa;
    };
    const std::vector<Caso> casos{
        {"a value of 100.000.000,00",
         [](EmissaoFixture &f) {
             f.db.exec(u"UPDATE CR_PARCELAS SET VR_PAR = 99999800 WHERE TITULO = 1520"
                       " AND PARCELA = 1"_s);
         },
         u"Valor do boleto não cabe no código de barras (máximo 99.999.999,99)."_s},
        {"an agency of five digits",
         [](EmissaoFixture &f) {
             f.db.exec(u"INSERT INTO CB_ACBR_TIPO_COBRANCA (COD_TIPO, COD_EMP, COD_BAN,"
                       " TIPO_COBRANCA) VALUES (1, 1, '001', 'RycobSantander')"_s);
             f.db.exec(u"UPDATE CB_CARCOB SET COD_TIPO_COBRANCA = 1, AGENCIA = '12345',"
                       " COD_CEDENTE = '1234567', MODALIDADE = '101' WHERE COD_CAR = '17'"_s);
         },
         u"Agência \"12345\" não cabe no campo de 4 dígitos do banco"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EmissaoFixture f(false); // the program's own engine
        c.prepara(f);
        BoxesNaTransacao boxes(f.db);
        EmissaoBoletos e = f.emissao();
        EXPECT_EQ(e.ImprimeBoletosPorCodCli(f.lista().first(), u"001"_s, u"17"_s),
                  ResultadoEmissao::Recusado);
        ASSERT_EQ(boxes.vistos.size(), 1);
        EXPECT_TRUE(boxes.vistos.first().first.contains(c.recusa))
            << boxes.vistos.first().first.toStdString();
        EXPECT_FALSE(boxes.vistos.first().second);
        EXPECT_EQ(f.boletos(), 0);
        EXPECT_EQ(f.nossoNumero(), 300);
        EXPECT_EQ(f.bolIds(), (QList<qint64>{0, 0, 0}));
        EXPECT_TRUE(f.dm.RyBoleto().Lote().ListadeBoletos.empty());
    }
}
