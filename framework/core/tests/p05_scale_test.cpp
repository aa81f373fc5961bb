/*
 * Checks the P05 scale code at three points: placing the decimal comma in a digit buffer, reading
 * settings from an INI file, and passing port and weight calls on to a scale object. The settings
 * test writes real files into a temporary folder. The port test hands in a factory that builds a
 * simulated scale, so it needs no serial hardware.
 */
#include "framework/core/errors.h"
#include "framework/core/p05_scale.h"
#include "framework/testing/simulated_scale.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// Each call truncates and rewrites the same P05.INI. The QFile destructor flushes and closes it on
// return, so the reader sees the complete text.
QString escreveIni(const QTemporaryDir &dir, const QByteArray &texto)
{
    const QString caminho = dir.filePath(u"P05.INI"_s);
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
    return caminho;
}

} // namespace

TEST(P05, BufferDigitsAreSplitBeforeTheSetDecimals)
{
    struct Case {
        const char *digitos;
        int casas;
        const char *peso;
    };
    // The last `casas` digits go after the comma, and short buffers are padded with zeros: "5"
    // with three decimals becomes "0005" and then "0,005".
    const Case cases[] = {
        {"12345", 0, "12,345"}, // 0 is taken as 3
        {"12345", 2, "123,45"}, {"12345", 3, "12,345"}, {"5", 0, "0,005"}, {"120", 1, "12,0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.digitos);
        EXPECT_EQ(SeparaCasasDecimaisP05(QString::fromLatin1(c.digitos), c.casas),
                  QString::fromLatin1(c.peso));
    }
}

TEST(P05, SettingsAreReadWithTheirDefaults)
{
    QTemporaryDir dir;
    const ConfiguracaoP05 lido = LeConfiguracaoP05(
        escreveIni(dir, "[CFG]\nSerial=1\nBaudRate=9600\nDiponibilizacao=4\nDirPeso=/tmp/peso\n"
                        "CasasDecimais=2\n"),
        u"/opt/tarvo"_s);
    EXPECT_EQ(lido.Serial, 1);
    EXPECT_EQ(lido.BaudRate, 9600);
    // Paridade and DataBits are absent from the INI text, so these are the defaults.
    EXPECT_EQ(lido.Paridade, 2);
    EXPECT_EQ(lido.DataBits, 0);
    EXPECT_EQ(lido.Diponibilizacao, 4);
    EXPECT_EQ(lido.DirPeso, u"/tmp/peso"_s);
    EXPECT_EQ(lido.CasasDecimais, 2);

    const ConfiguracaoP05 vazio = LeConfiguracaoP05(escreveIni(dir, "[CFG]\n"), u"/opt/tarvo"_s);
    EXPECT_EQ(vazio.Serial, 0);
    EXPECT_EQ(vazio.DirPeso, u"/opt/tarvo"_s);
    EXPECT_EQ(vazio.CasasDecimais, 3);

    // An empty section yields defaults, but a missing file throws.
    EXPECT_THROW(LeConfiguracaoP05(dir.filePath(u"NADA.INI"_s), u"/opt"_s), Error);
}

TEST(P05, CallsGoToTheCounterScaleOfThePort)
{
    QString aberto;
    // The factory writes to `aberto` by reference, so that variable is declared first and outlives
    // p05.
    P05SobreBalanca p05([&aberto](const QString &dispositivo, int) {
        aberto = dispositivo;
        auto balanca = std::make_unique<tarvo::testing::SimulatedScale>();
        balanca->peso = 12345;
        return balanca;
    });
    QByteArray buffer;
    EXPECT_EQ(p05.PegaPeso(0, buffer, {}), 0); // no port open
    ASSERT_EQ(p05.AbrePorta(1, 9600, 8, 0), 1);
    // Port numbers count from one and device names from zero, so port 1 is ttyS0.
    EXPECT_EQ(aberto, u"/dev/ttyS0"_s);
    ASSERT_EQ(p05.PegaPeso(0, buffer, {}), 1);
    EXPECT_EQ(buffer, QByteArray("12345"));
    p05.FechaPorta();
    EXPECT_EQ(p05.PegaPeso(0, buffer, {}), 0);
}
