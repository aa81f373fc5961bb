// Weight captures of the bar-code windows: the registered scale's model and time-out, the
// message of a reading without weight, and the P05 route with its settings file.

#include "barcode/balanca_rotina.h"
#include "barcode/captura_peso.h"

#include "framework/core/p05_scale.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/simulated_scale.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// The P05 library on the test's desk: what it was asked, and what it answers.
struct P05Simulado final : P05Driver {
    // 1 is success for both calls; a test sets 0 to make the opening or the reading fail.
    int abre = 1;
    int pega = 1;
    QByteArray digitos;
    // The calls in order with their arguments, so a test can check what was asked and that closing
    // came last.
    QStringList chamadas;

    int AbrePorta(int porta, int baudRate, int dataBits, int paridade) override
    {
        chamadas << u"AbrePorta %1 %2 %3 %4"_s.arg(porta).arg(baudRate).arg(dataBits).arg(paridade);
        return abre;
    }
    int PegaPeso(int disponibilizacao, QByteArray &buffer, const QString &) override
    {
        chamadas << u"PegaPeso %1"_s.arg(disponibilizacao);
        buffer = digitos;
        return pega;
    }
    void FechaPorta() override { chamadas << u"FechaPorta"_s; }
};

class CapturaPesoTest : public ::testing::Test {
protected:
    tarvo::testing::ScriptedMessages caixas;
    QTemporaryDir home;
    // The waits the capture asks for, in milliseconds: noted here instead of slept, which keeps
    // the tests fast.
    QList<int> esperas;

    ~CapturaPesoTest() override
    {
        // Installed drivers live outside the fixture. Left in place, they would give the next test
        // a library where it expects none, so the single one and both numbered ones are removed.
        installP05Driver(nullptr);
        installP05Driver(1, nullptr);
        installP05Driver(2, nullptr);
    }

    // With no `balanca` the capture takes the P05 route, looking for P05.INI under the temporary
    // `home`.
    CapturaPeso captura(ScaleDriver *balanca = nullptr)
    {
        return {balanca, home.path(), [this](int ms) { esperas << ms; }};
    }
    void ini(const QString &pasta, const QByteArray &texto)
    {
        // Creates the folder when it is missing, as BALANCA02 is. Opening with WriteOnly empties
        // the file, so no setting of an earlier case is carried into the next.
        QDir().mkpath(pasta);
        QFile f(pasta + u"/P05.INI"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    // 0 installs the library of the single-scale route, 1 or 2 that of one scale of the two-scale
    // form. The installed driver owns the object; the pointer returned is for setting answers and
    // reading the log, and is good only while that driver stays installed.
    P05Simulado *instala(int balanca = 0)
    {
        auto p = std::make_unique<P05Simulado>();
        P05Simulado *bruto = p.get();
        balanca == 0 ? installP05Driver(std::move(p)) : installP05Driver(balanca, std::move(p));
        return bruto;
    }
};

TEST_F(CapturaPesoTest, TheRawAnswerIsShownCharacterByCharacterBeforeTheState)
{
    // Each character is followed by a space. Control characters, the three quote marks and codes
    // from 127 up appear as # and their number, so \r\n reads "#13 #10 " and \xff reads "#255 ",
    // while ~ (126) stays itself. An empty answer leaves just the line break and the state's
    // message.
    const struct {
        QByteArray resposta;
        int estado;
        QString texto;
    } casos[] = {
        {"ST,GS\r\n", -10, u"S T , G S #13 #10 \nSobrepeso!"_s},
        {"a\"'`~\x7f", 0, u"a #34 #39 #96 ~ #127 \nTimeOut!\nColoque o produto sobre a balança!"_s},
        {QByteArray("\xff!", 2), -1, u"#255 ! \nPeso instável!\nTente nova leitura"_s},
        {"", -2, u"\nPeso negativo!"_s},
    };
    for (const auto &c : casos)
        EXPECT_EQ(LePesoBalanca(c.estado, c.resposta), c.texto) << c.resposta.toStdString();
}

TEST_F(CapturaPesoTest, OnlyAModelWhoseProtocolIsKnownGetsADriverWithTheRowsTimeOut)
{
    // 0 and -5 both fall back to 2000 ms, while 1500 is kept. The model is trimmed, so " 1 "
    // works; an empty or non-numeric one is treated as unsupported. The last case has a good model
    // whose scale doesn't open, and so gets a different message.
    const struct {
        QString modelo;
        int timeOut;
        bool abre;
        int esperado; // the driver's time-out; 0: no driver
        QString mensagem;
    } casos[] = {
        {u"2"_s, 0, true, 2000, QString()},
        {u" 1 "_s, 1500, true, 1500, QString()},
        {u"16"_s, -5, true, 2000, QString()},
        {u"5"_s, 0, true, 0, u"Modelo de balança não suportado"_s},
        {QString(), 0, true, 0, u"Modelo de balança não suportado"_s},
        {u"TOLEDO"_s, 0, true, 0, u"Modelo de balança não suportado"_s},
        {u"2"_s, 0, false, 0, u"ERRO ao configurar balança DOCA !"_s},
    };
    for (const auto &c : casos) {
        caixas.clear();
        BalancaCadastrada b;
        b.DESCRICAO = u"DOCA"_s;
        b.MODELO = c.modelo;
        b.PORTA = u"/dev/ttyUSB0"_s;
        b.TIME_OUT = c.timeOut;
        int pedido = 0;
        const auto driver = ConfiguraBalanca(
            b, [&](const QString &, const SerialScaleDriver::Line &, int timeoutMs) {
                pedido = timeoutMs;
                auto s = std::make_unique<tarvo::testing::SimulatedScale>();
                s->abre = c.abre;
                return s;
            });
        // The factory also runs when the scale then fails to open, so `pedido` counts only if a
        // driver came back.
        EXPECT_EQ(driver ? pedido : 0, c.esperado) << c.modelo.toStdString();
        EXPECT_EQ(caixas.texts().join(u"|"_s), c.mensagem) << c.modelo.toStdString();
    }
}

TEST_F(CapturaPesoTest, TheRegisteredScaleGivesItsWeightOrSaysWhyNot)
{
    tarvo::testing::SimulatedScale balanca;
    // Three implied decimals: 12500 is 12.5.
    balanca.peso = 12500;
    EXPECT_DOUBLE_EQ(CapturaPesoBalanca(captura(&balanca)), 12.5);
    // One wait of a second per capture from the registered scale.
    EXPECT_EQ(esperas, QList<int>{1000});
    EXPECT_TRUE(caixas.empty());

    // No weight: the raw answer and the state, as information, and 0.
    balanca.peso = 0;
    balanca.resposta = "OL\r";
    const struct {
        int estado;
        QString texto;
    } semPeso[] = {
        {0, u"O L #13 \nTimeOut!\nColoque o produto sobre a balança!"_s},
        {-1, u"O L #13 \nPeso instável!\nTente nova leitura"_s},
        {-2, u"O L #13 \nPeso negativo!"_s},
        {-10, u"O L #13 \nSobrepeso!"_s},
    };
    for (const auto &c : semPeso) {
        balanca.estado = c.estado;
        EXPECT_EQ(CapturaPesoBalanca(captura(&balanca)), 0);
        EXPECT_EQ(caixas.texts(), QStringList{c.texto}) << c.estado;
        EXPECT_EQ(caixas.last().icon, MessageIcon::Information) << c.estado;
        caixas.clear();
    }

    // Unlike the register's test reading, a capture doesn't throw when the scale is closed: it
    // shows the error in a box and returns 0.
    balanca.abre = false;
    balanca.erro = u"porta ocupada"_s;
    EXPECT_EQ(CapturaPesoBalanca(captura(&balanca)), 0);
    EXPECT_EQ(caixas.texts(),
              QStringList{u"ERRO ao obter peso da balança!\nMsg.Original: porta ocupada"_s});
}

TEST_F(CapturaPesoTest, TheP05RouteReadsItsSettingsBeforeEveryWeight)
{
    // No scale and no library installed yet: the user is told that the library is missing.
    EXPECT_EQ(CapturaPesoBalanca(captura()), 0);
    EXPECT_EQ(caixas.texts(),
              QStringList{u"Não será possível leitura de peso. Biblioteca P05.dll não encontrada "
                          "no diretório da aplicação!"_s});
    caixas.clear();

    P05Simulado *p05 = instala();
    // Without P05.INI nothing is asked of the library.
    EXPECT_EQ(CapturaPesoBalanca(captura()), 0);
    EXPECT_EQ(caixas.texts(), QStringList{u"Necessário arquivo de configuração da balança "
                                          "(P05.ini). Entre em contato com o suporte."_s});
    // The port is closed even though it was never opened.
    EXPECT_EQ(p05->chamadas, QStringList{u"FechaPorta"_s});

    const QString lendo = u"Erro na leitura da Balança. Msg. Original:"_s;
    // The digits carry no decimal point; CasasDecimais places it: 12345 with 3 gives 12.345. With
    // 0 or no setting two decimals are used, so 01234 gives 12.34. Success with no digits and a
    // failed reading have separate messages, and a port that doesn't open gives 0 with no box at
    // all.
    const struct {
        QByteArray ini;
        int abre;
        int pega;
        QByteArray digitos;
        double peso;
        QString mensagem;
    } casos[] = {
        {"[CFG]\nSerial=1\nBaudRate=3\nCasasDecimais=3\n", 1, 1, "12345", 12.345, QString()},
        {"[CFG]\nCasasDecimais=0\n", 1, 1, "01234", 12.34, QString()},
        {"[CFG]\n", 1, 1, "01234", 12.34, QString()},
        {"[CFG]\nCasasDecimais=2\n", 1, 1, "", 0, lendo + u"A balança não informou o peso."_s},
        {"[CFG]\nCasasDecimais=2\n", 1, 0, "99", 0, u"Erro na leitura da balança"_s},
        {"[CFG]\nCasasDecimais=2\n", 0, 1, "99", 0, QString()},
    };
    for (const auto &c : casos) {
        caixas.clear();
        p05->chamadas.clear();
        // Rewritten for each case with the same driver in place, which shows that the settings are
        // read anew at each capture.
        ini(home.path(), c.ini);
        p05->abre = c.abre;
        p05->pega = c.pega;
        p05->digitos = c.digitos;
        EXPECT_DOUBLE_EQ(CapturaPesoBalanca(captura()), c.peso) << c.ini.toStdString();
        EXPECT_EQ(caixas.texts().join(u"|"_s), c.mensagem) << c.ini.toStdString();
        // Closing comes last in every case, including those where the opening or the reading
        // failed.
        EXPECT_EQ(p05->chamadas.last(), u"FechaPorta"_s);
    }
    // The log was cleared per case, so this is the last case, whose file sets only the decimals.
    // Port 1 comes from a Serial of 0, as Serial counts from zero; baud rate and data bits default
    // to 0 and parity to 2.
    EXPECT_EQ(p05->chamadas.first(), u"AbrePorta 1 0 0 2"_s);
}

TEST_F(CapturaPesoTest, TheTwoScaleFormReadsEachScalesOwnFolderAndRefusesNoDecimals)
{
    P05Simulado *um = instala(1);
    P05Simulado *dois = instala(2);
    dois->digitos = "00750";
    ini(home.path() + u"/BALANCA02"_s, "[CFG]\nSerial=2\nBaudRate=5\nParidade=1\nDataBits=8\n"
                                       "CasasDecimais=3\n");
    // 00750 with three decimals is 0.75.
    EXPECT_DOUBLE_EQ(CapturaPesoBalancaDupla(captura(), 2), 0.75);
    // Serial=2 opens port 3. The arguments are port, baud rate, data bits and parity, an order
    // different from that of the settings file.
    EXPECT_EQ(dois->chamadas.first(), u"AbrePorta 3 5 8 1"_s);
    // Reading scale 2 must not touch scale 1's library.
    EXPECT_TRUE(um->chamadas.isEmpty());
    EXPECT_EQ(esperas, QList<int>{1000});

    // Scale 1 has no file: no decimals.
    EXPECT_EQ(CapturaPesoBalancaDupla(captura(), 1), 0);
    EXPECT_EQ(caixas.texts(), QStringList{u"Não informado parâmetro para Casas Decimais da "
                                          "balança posicionada."_s});
    // Without decimals the port is not opened, only closed; the two-scale form doesn't fall back
    // to two decimals as the single route does.
    EXPECT_EQ(um->chamadas, QStringList{u"FechaPorta"_s});
    caixas.clear();

    // Here a port that doesn't open is reported, while the single route stays silent. The message
    // shows the settings as written in the file, so Porta is 2 although port 3 was tried.
    dois->abre = 0;
    EXPECT_EQ(CapturaPesoBalancaDupla(captura(), 2), 0);
    EXPECT_EQ(caixas.texts(),
              QStringList{u"Falha ao abrir Porta.\nPorta=2\nBaudRate=5\nParidade=1\nDataBits=8\n"
                          "CasasDecimais=3"_s});
    caixas.clear();

    // The registered scale is read at once.
    esperas.clear();
    tarvo::testing::SimulatedScale balanca;
    balanca.peso = 2000;
    EXPECT_DOUBLE_EQ(CapturaPesoBalancaDupla(captura(&balanca), 1), 2.0);
    EXPECT_TRUE(esperas.isEmpty());
    // Each position has a routine name of its own, the prefix plus the scale's number, so each can
    // have its own registered scale.
    EXPECT_EQ(RotinaBalancaDupla(u"UF_frmCodeBarConfPesoProdPed_"_s, 2),
              u"UF_frmCodeBarConfPesoProdPed_2"_s);
}

} // namespace
