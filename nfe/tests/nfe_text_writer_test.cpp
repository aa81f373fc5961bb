/*
 * Checks the text layer that NF-e documents are built from: escaping, element writing, amounts,
 * dates with a state's offset, and the process version. Escaping is checked twice, on the bare
 * functions and through the chained writer, so that both must agree. The time tests change the
 * machine's zone between passes and expect the same digits, and the version test depends on the
 * settings file being absent at first and written halfway through.
 */
#include "nfe/nfe_text_writer.h"

#include "framework/core/app_home.h"
#include "nfe/tests/fuso_da_maquina.h"

#include <QFile>
#include <QTimeZone>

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
    // The writer trims element text before escaping it, and elementoSePreenchido writes nothing
    // for text that is blank once trimmed: xCpl leaves no tag behind, while fone does.
    t.abre("dest").elemento("xNome", s("  M&M <LTDA>  ")).elementoSePreenchido("xCpl", s("  "));
    t.elementoSePreenchido("fone", s("1133334444")).fecha("dest");
    EXPECT_EQ(t.texto(), s("<dest><xNome>M&amp;M &lt;LTDA&gt;</xNome><fone>1133334444</fone>"
                           "</dest>"));
}

// The texts between the entities go in whole: the entities at either end, one after another,
// a text of nothing else, and characters outside the basic plane beside them.
TEST(NFeTextWriter, EntitiesAnywhereInATextAreEscapedAndTheRestKept)
{
    const struct {
        const char *texto, *elemento, *atributo;
    } casos[] = {
        {"", "", ""},
        {"&", "&amp;", "&amp;"},
        {"<>&\"", "&lt;&gt;&amp;\"", "&lt;&gt;&amp;&quot;"},
        {"&inicio", "&amp;inicio", "&amp;inicio"},
        {"fim>", "fim&gt;", "fim&gt;"},
        {"a&&b<<c", "a&amp;&amp;b&lt;&lt;c", "a&amp;&amp;b&lt;&lt;c"},
        {"\"x\"", "\"x\"", "&quot;x&quot;"},
        {"\xF0\x9F\x93\xA6&\xF0\x9F\x93\xA6", "\xF0\x9F\x93\xA6&amp;\xF0\x9F\x93\xA6",
         "\xF0\x9F\x93\xA6&amp;\xF0\x9F\x93\xA6"},
        {"Pão & Cia", "Pão &amp; Cia", "Pão &amp; Cia"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(EscapaTextoNFe(s(c.texto)), s(c.elemento));
        EXPECT_EQ(EscapaAtributoNFe(s(c.texto)), s(c.atributo));
        TextoNFe t;
        // The attribute after nItem shows that a quote in the value does not end it early. The
        // blank and the tab around xProd must vanish, while the attribute value goes in as given.
        t.abre("det", {{"nItem", s(c.texto)}, {"x", s("1")}})
            .elemento("xProd", s(" ") + s(c.texto) + s("\t"))
            .fecha("det");
        EXPECT_EQ(t.texto(), s("<det nItem=\"") + s(c.atributo) + s("\" x=\"1\"><xProd>") +
                                 s(c.elemento) + s("</xProd></det>"));
    }
}

TEST(NFeTextWriter, AmountsHaveFixedDecimalsWithAPoint)
{
    // Halves round away from zero on the decimal reading of the number: 2.675 is held in binary as
    // slightly less, so formatting it directly would give 2.67 instead of 2.68. A value that
    // rounds to zero loses its sign, as -0.001 does.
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
    // Blanks around the state are ignored.
    EXPECT_EQ(DataHoraFusoNFe(when, s(" AM ")), s("2024-05-02T14:03:55-04:00"));
    EXPECT_EQ(DataNFe(QDate(2024, 5, 2)), s("2024-05-02"));
}

// The same digits on a machine in any zone: a time without a zone is the issuer's wall clock,
// one with a zone is carried into the issuer state's.
TEST(NFeTextWriter, FiscalTimesAreTheIssuersWhateverTheMachinesZone)
{
    const QDate dia(2026, 12, 29);
    // Offsets in the order of kFusosDaMaquina, read by position: a zone added to that list needs
    // its offset here too.
    const int desvios[] = {0, -3 * 3600, 9 * 3600}; // the machine's zone did change
    int n = 0;
    for (const char *tz : tarvo::nfe::testing::kFusosDaMaquina) {
        tarvo::nfe::testing::FusoDaMaquina fuso(tz);
        ASSERT_EQ(QDateTime(dia, QTime(14, 5, 9)).offsetFromUtc(), desvios[n++]) << tz;
        // Times without a zone keep their digits and just gain the state's offset. Those with one
        // are converted: 01:00 UTC is 22:00 of the day before in RJ, and 10:00 at -03:00 is 13:00
        // UTC, so 09:00 in MS.
        const struct {
            QDateTime quando;
            const char *uf;
            const char *texto;
        } casos[] = {
            {QDateTime(dia, QTime(14, 5, 9)), "SP", "2026-12-29T14:05:09-03:00"},
            {QDateTime(dia, QTime(14, 5, 9)), "AM", "2026-12-29T14:05:09-04:00"},
            {QDateTime(dia, QTime(14, 5, 9)), "AC", "2026-12-29T14:05:09-05:00"},
            {QDateTime(dia, QTime(14, 5, 9), QTimeZone::utc()), "SP", "2026-12-29T11:05:09-03:00"},
            {QDateTime(dia, QTime(14, 5, 9), QTimeZone::utc()), "AM", "2026-12-29T10:05:09-04:00"},
            {QDateTime(dia, QTime(1, 0), QTimeZone::utc()), "RJ", "2026-12-28T22:00:00-03:00"},
            {QDateTime(dia, QTime(10, 0), QTimeZone(-3 * 3600)), "MS", "2026-12-29T09:00:00-04:00"},
        };
        for (const auto &c : casos)
            EXPECT_EQ(DataHoraFusoNFe(c.quando, s(c.uf)), s(c.texto))
                << tz << " " << c.uf << " " << c.quando.toString(Qt::ISODate).toStdString();
    }
}

TEST(NFeTextWriter, ProcessVersionComesFromTheSettingsFile)
{
    // Must run before the file is written, since it expects the built-in name. The second call
    // sees the new value, so the answer may not be remembered from the first.
    EXPECT_EQ(VersaoProcessoNFe(), s("Tarvo ") + QLatin1String(TARVO_VERSION));
    QFile ini(homePath(s("KELM.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[NFE]\nVERPROC=Tarvo Filial 2.1\n");
    ini.close();
    EXPECT_EQ(VersaoProcessoNFe(), s("Tarvo Filial 2.1"));
}
