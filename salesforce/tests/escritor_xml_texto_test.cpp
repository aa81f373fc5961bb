/*
 * Checks the text that field values and XML elements take in the files for the handhelds.
 * FormataValorCampo is driven by a table that pairs a value and a kind with the expected text,
 * covering defaults, decimal separators, dates and length cuts. EscritorXmlTexto is then called in
 * document order, declaration first and the closing tag last, and its collected bytes are compared
 * whole.
 */
#include "salesforce/distribution/escritor_xml_texto.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// `tipo` is the kind, with a maximum length after it in cases such as S60. An empty `esperado` is
// a real expected result here, not a refusal; QString compares null and empty as equal, so the two
// are not told apart.
struct CasoValor {
    const char *descricao;
    QVariant valor;
    QString tipo;
    QString esperado;
};

TEST(FormataValorCampo, WritesEachKindAsTheHandheldsReadIt)
{
    // 35 characters, the last three blank, and 35 X make 70. A cut at 60 falls among the X and
    // leaves no blank at the end.
    const QString setenta = u"CAFE TORRADO E MOIDO EXTRA FORTE   "_s + QString(35, u'X');
    // 12 characters and 50 blanks put the next word at position 63, so a cut at 60 ends inside the
    // blanks: 48 of them have to go, leaving the 12.
    const QString comBrancosNoCorte = u"ARROZ TIPO 1"_s + QString(50, u' ') + u"PACOTE 5 KG"_s;
    // The sum 0.1 + 0.2 is stored as slightly more than 0.3, so "0,3" shows that the noise digits
    // are dropped. For kind D, NULL and blank text give 1999-01-01, but text that is no date gives
    // an empty result.
    const QList<CasoValor> casos{
        {"S trims", u"  Mercado Bom  "_s, u"S"_s, u"Mercado Bom"_s},
        {"S of NULL is empty", QVariant(QMetaType::fromType<QString>()), u"S"_s, QString()},
        {"S of a whole number", qlonglong(42), u"S"_s, u"42"_s},
        {"I of NULL is 0", QVariant(), u"I"_s, u"0"_s},
        {"I of an empty text is 0", u"   "_s, u"I"_s, u"0"_s},
        {"I of a decimal: shortest text, comma", 1234.5, u"I"_s, u"1234,5"_s},
        {"I of a whole double", 2.0, u"I"_s, u"2"_s},
        {"I of a small fraction", 0.1 + 0.2, u"I"_s, u"0,3"_s},
        {"I of a negative", -7.25, u"I"_s, u"-7,25"_s},
        {"I of a date", QDate(2024, 3, 5), u"I"_s, u"05/03/2024"_s},
        {"I of an ISO date text (SQLite)", u"2024-03-05"_s, u"I"_s, u"05/03/2024"_s},
        {"I of a date-time", QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)), u"I"_s,
         u"05/03/2024 09:07:03"_s},
        {"I of a date-time at midnight", u"2024-03-05 00:00:00"_s, u"I"_s, u"05/03/2024"_s},
        {"D of NULL", QVariant(), u"D"_s, u"1999-01-01"_s},
        {"D of an empty text", u""_s, u"D"_s, u"1999-01-01"_s},
        {"D of a date", QDate(2024, 3, 5), u"D"_s, u"2024-03-05"_s},
        {"D of a date-time", QDateTime(QDate(2024, 3, 5), QTime(9, 7)), u"D"_s, u"2024-03-05"_s},
        {"D of an ISO text", u"2024-03-05T10:00:00"_s, u"D"_s, u"2024-03-05"_s},
        {"D of a Brazilian text", u" 05/03/2024 "_s, u"D"_s, u"2024-03-05"_s},
        {"D of a text that is no date", u"31/02/2024"_s, u"D"_s, QString()},
        {"T trims, no default", u"  7 "_s, u"T"_s, u"7"_s},
        {"T of NULL stays empty", QVariant(), u"T"_s, QString()},
        {"T of a number", 12.5, u"T"_s, u"12,5"_s},
        {"S60 of 70 characters", setenta, u"S60"_s, setenta.left(60)},
        {"S60 drops the cut's trailing blanks", comBrancosNoCorte, u"S60"_s, u"ARROZ TIPO 1"_s},
        {"S25 cuts", QString(30, u'9'), u"S25"_s, QString(25, u'9')},
        {"S250 keeps a short text", u"obs"_s, u"S250"_s, u"obs"_s},
        {"P: comma to point", 1234.5, u"P"_s, u"1234.5"_s},
        {"P of a text, trimmed first", u" 10,75 "_s, u"P"_s, u"10.75"_s},
        {"P of NULL is 0", QVariant(), u"P"_s, u"0"_s},
        {"the kind is trimmed", u"x"_s, u" S "_s, u"x"_s},
        {"another kind gives nothing", u"x"_s, u"Q"_s, QString()},
    };
    // Guards the sample itself: were it edited to 60 characters or fewer, the S60 case would pass
    // without cutting anything.
    ASSERT_EQ(setenta.size(), 70);
    for (const CasoValor &c : casos)
        EXPECT_EQ(FormataValorCampo(c.valor, c.tipo), c.esperado) << c.descricao;
    // The cut of a 70-character description is 60 long, no blank at its end.
    const QString cortada = FormataValorCampo(setenta, u"S60"_s);
    EXPECT_EQ(cortada.size(), 60);
}

TEST(EscritorXmlTexto, WritesTheDeclarationElementsAndEscapedValuesOnOneLine)
{
    EscritorXmlTexto escritor;
    escritor.declaracao();
    escritor.abre(u"DataSet");
    escritor.elemento(u"RAZAO_SOCIAL", u"Pão & Cia <Ltda> \"x\" 'y'");
    escritor.elemento(u"OBS", u"");
    escritor.fecha(u"DataSet");
    // The expected bytes are UTF-8, with ã as c3 a3. Quotes stay as they are in element text, and
    // an empty value still gets an opening and a closing tag instead of the short self-closing
    // form.
    EXPECT_EQ(escritor.texto(),
              QByteArray("<?xml version=\"1.0\" standalone=\"yes\" ?><DataSet><RAZAO_SOCIAL>P\xc3\xa3o"
                         " &amp; Cia &lt;Ltda&gt; \"x\" 'y'</RAZAO_SOCIAL><OBS></OBS></DataSet>"));
    // Each ampersand is escaped once; the one that starts a new entity is not escaped again.
    EXPECT_EQ(escapaTextoXml(u"a&&b"), u"a&amp;&amp;b"_s);
}

} // namespace
} // namespace tarvo::salesforce::testing
