#include "sales/leitura_peso_separacao.h"

#include "framework/core/p05_scale.h"
#include "framework/core/scale.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/simulated_scale.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

using BalancaSimulada = tarvo::testing::SimulatedScale;

class LeituraPesoSeparacao : public ::testing::Test {
protected:
    QTemporaryDir home;
    tarvo::testing::ScriptedMessages boxes;
    QList<int> esperas;
    // Each settings file in a folder of its own: QSettings keeps a file it read in a cache that
    // a rewrite within the same millisecond does not refresh.
    QString arquivo;
    int arquivos = 0;

    ~LeituraPesoSeparacao() override
    {
        installP05Driver(nullptr);
        installScaleDriver(nullptr);
    }
    BalancaSeparacao balanca(const char *tipo)
    {
        BalancaSeparacao b;
        b.TIPO_BALSEPARAUTOMT = QString::fromLatin1(tipo);
        b.arquivoP05 = arquivo;
        b.pastaPrograma = home.path();
        b.espera = [this](int ms) { esperas << ms; };
        return b;
    }
    void p05(const QByteArray &ini, double peso, bool abre = true)
    {
        const QString pasta = home.filePath(QString::number(++arquivos));
        QDir().mkpath(pasta);
        arquivo = pasta + u"/P05.INI"_s;
        if (!ini.isNull()) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        installP05Driver(std::make_unique<P05SobreBalanca>([peso, abre](const QString &, int) {
            auto simulada = std::make_unique<BalancaSimulada>();
            simulada->peso = peso;
            simulada->abre = abre;
            return simulada;
        }));
    }
};

} // namespace

TEST_F(LeituraPesoSeparacao, P05DigitsAreSplitByTheSetDecimals)
{
    struct Case {
        const char *ini;
        const char *peso;
    };
    const Case cases[] = {
        {"[CFG]\nCasasDecimais=0\n", "12,345"},
        {"[CFG]\nCasasDecimais=2\n", "123,45"},
        {"[CFG]\n", "12,345"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ini);
        p05(QByteArray(c.ini), 12345);
        EXPECT_EQ(LePesoBalancaSeparacao(balanca("1")), QString::fromLatin1(c.peso));
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(LeituraPesoSeparacao, EveryFailureIsShownAndLeavesNoWeight)
{
    struct Case {
        const char *name;
        QByteArray ini; // null: no file
        double peso;
        bool abre;
        bool driver;
        QString mensagem;
    };
    const Case cases[] = {
        {"no driver", "[CFG]\n", 12345, true, false,
         u"Não será possível leitura de peso. Biblioteca P05.dll não encontrada no diretório da "
         "aplicação!"_s},
        {"no settings file", QByteArray(), 12345, true, true,
         u"Não foi possível ler arquivo INI de configuração da balança. Msg. Original:Arquivo "
         "%1 não encontrado."_s},
        {"port closed", "[CFG]\nSerial=1\nBaudRate=9600\nDataBits=8\nParidade=0\n", 12345, false,
         true, u"Erro ao abrir porta. Porta=2, BaudRate=9600, DataBits=8, Paridade=0"_s},
        {"no weight", "[CFG]\n", 0, true, true, u"Erro na leitura da balança"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        p05(c.ini, c.peso, c.abre);
        if (!c.driver)
            installP05Driver(nullptr);
        EXPECT_EQ(LePesoBalancaSeparacao(balanca("1")), u"0.000"_s);
        EXPECT_EQ(boxes.texts(),
                  QStringList{c.mensagem.contains(u"%1"_s) ? c.mensagem.arg(arquivo) : c.mensagem});
    }
}

// The register's scale takes precedence over the scale kind; a reading without weight shows
// the scale's state.
TEST_F(LeituraPesoSeparacao, TheRegisteredScaleComesFirst)
{
    struct Case {
        const char *name;
        double peso;
        bool abre;
        int estado;
        QString texto;
        QStringList mensagens;
    };
    const Case cases[] = {
        {"weighed", 1234567, true, 0, u"1.234,567"_s, {}},
        {"unstable", 0, true, -1, u"0.000"_s, {u"x\nPeso instável!\nTente nova leitura"_s}},
        {"timeout", 0, true, 0, u"0.000"_s, {u"x\nTimeOut!\nColoque o produto sobre a balança!"_s}},
        {"port closed",
         0,
         false,
         0,
         u"0.000"_s,
         {u"ERRO ao obter peso da balança!\rMsg.Original: x"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        p05("[CFG]\n", 999);
        BalancaSimulada cadastrada;
        cadastrada.peso = c.peso;
        cadastrada.abre = c.abre;
        cadastrada.estado = c.estado;
        cadastrada.erro = u"x"_s;
        BalancaSeparacao b = balanca("1");
        b.cadastrada = &cadastrada;
        EXPECT_EQ(LePesoBalancaSeparacao(b), c.texto);
        EXPECT_EQ(boxes.texts(), c.mensagens);
    }
}

TEST_F(LeituraPesoSeparacao, TheInstalledCounterScaleReadsKindZero)
{
    auto simulada = std::make_unique<BalancaSimulada>();
    simulada->peso = 12345;
    installScaleDriver(std::move(simulada));
    EXPECT_EQ(LePesoBalancaSeparacao(balanca("0")), u"12,345"_s);
    EXPECT_EQ(esperas, (QList<int>{1000, 1000}));
    EXPECT_EQ(LePesoBalancaSeparacao(balanca("2")), u"0.000"_s);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(LeituraPesoSeparacao, TheMultiplierScalesTheWeight)
{
    EXPECT_EQ(QuantidadeDoPeso(u"1,250"_s, u"1000"_s), u"1.250,000"_s);
    EXPECT_EQ(QuantidadeDoPeso(u"1,250"_s, u""_s), u"1,250"_s);
}
