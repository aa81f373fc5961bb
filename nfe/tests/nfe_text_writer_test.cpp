#include "nfe/nfe_text_writer.h"

#include "framework/core/app_home.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;

namespace {
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

TEST(NFeTextWriter, TextsCannotBreakTheDocumentOrAddElements)
{
    EXPECT_EQ(EscapaTextoNFe(s("M&M <LTDA>")), s("M&amp;M &lt;LTDA&gt;"));
    EXPECT_EQ(EscapaTextoNFe(s("</xNome><xNome>X")), s("&lt;/xNome&gt;&lt;xNome&gt;X"));
    EXPECT_EQ(EscapaTextoNFe(s("Açúcar \"União\"")), s("Açúcar \"União\""));
    EXPECT_EQ(EscapaAtributoNFe(s("a\"b&c")), s("a&quot;b&amp;c"));

    TextoNFe t;
    t.abre("dest").elemento("xNome", s("  M&M <LTDA>  ")).elementoSePreenchido("xCpl", s("  "));
    t.elementoSePreenchido("fone", s("1133334444")).fecha("dest");
    EXPECT_EQ(t.texto(), s("<dest><xNome>M&amp;M &lt;LTDA&gt;</xNome><fone>1133334444</fone>"
                           "</dest>"));
}

TEST(NFeTextWriter, AmountsHaveFixedDecimalsWithAPoint)
{
    const struct {
        double value;
        int decimals;
        const char *text;
    } cases[] = {
        {1234.5, 2, "1234.50"},
        {2.675, 2, "2.68"},
        {-2.345, 2, "-2.35"},
        {-0.001, 2, "0.00"},
        {1234.5, 3, "1234.500"},
        {0.5, 4, "0.5000"},
        {1000000000.0, 2, "1000000000.00"},
        {0.1 + 0.2, 2, "0.30"},
        {12.0, 0, "12"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NumeroNFe(c.value, c.decimals), s(c.text)) << c.value << " " << c.decimals;
}

TEST(NFeTextWriter, DateTimesCarryTheEmitterStatesOffset)
{
    const QDateTime when(QDate(2024, 5, 2), QTime(14, 3, 55));
    EXPECT_EQ(DataHoraFusoNFe(when, s("SP")), s("2024-05-02T14:03:55-03:00"));
    EXPECT_EQ(DataHoraFusoNFe(when, s(" AM ")), s("2024-05-02T14:03:55-04:00"));
    EXPECT_EQ(DataNFe(QDate(2024, 5, 2)), s("2024-05-02"));
}

TEST(NFeTextWriter, ProcessVersionComesFromTheSettingsFile)
{
    EXPECT_EQ(VersaoProcessoNFe(), s("Tarvo ") + QLatin1String(TARVO_VERSION));
    QFile ini(homePath(s("KELM.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[NFE]\nVERPROC=Tarvo Filial 2.1\n");
    ini.close();
    EXPECT_EQ(VersaoProcessoNFe(), s("Tarvo Filial 2.1"));
}
