/*
 * Checks how typed values become SQL literals for the handheld script document, and how that
 * document carries the statements. The first two tests call the literal functions directly: a
 * value that fits its kind gives finished SQL text, one that does not raises ErroLiteralScript.
 * The last test follows the whole path: literals go into an insert, the statements go into one XML
 * document, an XML reader takes them out again, and they run in order on the handheld database.
 * Reading the stored row back shows that SQL quoting and XML escaping undo each other correctly.
 */
#include "salesforce/distribution/escritor_script_pda.h"
#include "salesforce/tests/banco_pda_fixture.h"

#include <QDate>
#include <QDateTime>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// An empty `esperado` can stand for a refusal because even the literal of an empty text is two
// quotes, not an empty string.
struct CasoLiteral {
    const char *descricao;
    QVariant valor;
    TipoLiteral tipo;
    QString esperado; // empty: refused
};

TEST(LiteralScriptPda, WritesEachKindFromTypedValues)
{
    // NULL and unusable input are kept apart: a NULL date falls back to 1999-01-01 and a NULL
    // number to 0, while 31/02/2024, a day that does not exist, and 1e5 are refused. Numeric text
    // is trimmed and its comma turned into a point, so " 10,5 " gives 10.5.
    const QList<CasoLiteral> casos{
        {"text trimmed and quoted", u"  Mercado Bom "_s, TipoLiteral::Texto, u"'Mercado Bom'"_s},
        {"text quote doubled", u"D'Ávila"_s, TipoLiteral::Texto, u"'D''Ávila'"_s},
        {"text of NULL", QVariant(), TipoLiteral::Texto, u"''"_s},
        {"text of a number", 12, TipoLiteral::Texto, u"'12'"_s},
        {"upper text", u"vend'a"_s, TipoLiteral::TextoMaiusculo, u"'VEND''A'"_s},
        {"text or zero, empty", u"  "_s, TipoLiteral::TextoOuZero, u"'0'"_s},
        {"text or zero, NULL", QVariant(), TipoLiteral::TextoOuZero, u"'0'"_s},
        {"text or zero, filled", u"15"_s, TipoLiteral::TextoOuZero, u"'15'"_s},
        {"number of an integer", qlonglong(30), TipoLiteral::Numero, u"30"_s},
        {"number of a double, point", 12.75, TipoLiteral::Numero, u"12.75"_s},
        {"number of NULL", QVariant(), TipoLiteral::Numero, u"0"_s},
        {"number of an empty text", u" "_s, TipoLiteral::Numero, u"0"_s},
        {"number of a numeric text with comma", u" 10,5 "_s, TipoLiteral::Numero, u"10.5"_s},
        {"number of a text that is no number", u"1; DROP TABLE CONFIG"_s, TipoLiteral::Numero,
         QString()},
        {"number of a text with an exponent", u"1e5"_s, TipoLiteral::Numero, QString()},
        {"date of a date", QDate(2024, 3, 5), TipoLiteral::Data, u"'2024-03-05'"_s},
        {"date of a date-time", QDateTime(QDate(2024, 3, 5), QTime(9, 7)), TipoLiteral::Data,
         u"'2024-03-05'"_s},
        {"date of an ISO text (SQLite)", u"2024-03-05 00:00:00"_s, TipoLiteral::Data,
         u"'2024-03-05'"_s},
        {"date of NULL", QVariant(), TipoLiteral::Data, u"'1999-01-01'"_s},
        {"date of a text that is no date", u"31/02/2024"_s, TipoLiteral::Data, QString()},
    };
    for (const CasoLiteral &c : casos) {
        SCOPED_TRACE(c.descricao);
        if (c.esperado.isEmpty()) {
            // Written out instead of EXPECT_THROW because the message is checked too: it has to
            // name the field, here TIME_OUT, so that the bad configuration value can be found.
            try {
                (void)literalConfig(c.valor, c.tipo, u"TIME_OUT");
                // Reached when the call returned a literal where a refusal was due.
                ADD_FAILURE() << "accepted";
            } catch (const ErroLiteralScript &e) {
                EXPECT_TRUE(e.message().contains(u"TIME_OUT"_s)) << e.what();
            }
        } else {
            EXPECT_EQ(literalConfig(c.valor, c.tipo, u"X"), c.esperado);
        }
    }
}

TEST(LiteralScriptPda, CatalogueIdentifiersOnlyFromNumbers)
{
    // An identifier is written without quotes, whether it comes as a number or as digits in a
    // text. NULL becomes the SQL keyword, unlike TipoLiteral::Numero, which turns it into 0.
    EXPECT_EQ(literalIdentificador(7, u"ID_SEGMENTO"), u"7"_s);
    EXPECT_EQ(literalIdentificador(u"12"_s, u"ID_SEGMENTO"), u"12"_s);
    EXPECT_EQ(literalIdentificador(QVariant(), u"ID_SEGMENTO"), u"NULL"_s);
    // Without quotes around it, text other than a number would become part of the statement, so it
    // is refused. Empty text is refused as well, although a NULL value is accepted; so are a date
    // and NaN.
    for (const QVariant &ruim : {QVariant(u"7) OR (1=1"_s), QVariant(u"abc"_s), QVariant(u""_s),
                                 QVariant(QDate(2024, 1, 1)), QVariant(qQNaN())}) {
        SCOPED_TRACE(ruim.toString().toStdString());
        EXPECT_THROW((void)literalIdentificador(ruim, u"ID_SEGMENTO"), ErroLiteralScript);
    }
    // Catalogue text is quoted like configuration text: an inner quote is doubled, and NULL gives
    // an empty literal instead of the keyword NULL.
    EXPECT_EQ(literalTextoCatalogo(u"O'Brien"_s), u"'O''Brien'"_s);
    EXPECT_EQ(literalTextoCatalogo(QVariant()), u"''"_s);
}

TEST(LiteralScriptPda, ScriptsWithQuotesAndAmpersandRunOnTheHandheldDatabase)
{
    // The apostrophe tests the SQL quoting; the ampersand and the angle brackets test the XML
    // escaping.
    const QString feio = u"Tom & Jerry's \"<loja>\""_s;
    // The order matters when the statements run: the table has to exist before its index and its
    // row.
    const QList<ScriptPda> scripts{
        {u"0001"_s, u"DROP TABLE IF EXISTS SEGMENTOS"_s},
        {u"0002"_s, u"CREATE TABLE SEGMENTOS (ID_SEGMENTO INTEGER, NOME VARCHAR(60),"
                    "NOME_ARQUIVO_XML VARCHAR(80),ADIC_HORARIO_NOME_ARQUIVO CHAR(1))"_s},
        {u"0003"_s, indiceScript(u"UDX_SEGMENTOS_NOME", u"SEGMENTOS", u"NOME")},
        {u"0004"_s, insertScript(u"SEGMENTOS",
                                 {u"ID_SEGMENTO"_s, u"NOME"_s, u"NOME_ARQUIVO_XML"_s,
                                  u"ADIC_HORARIO_NOME_ARQUIVO"_s},
                                 {literalIdentificador(3, u"ID_SEGMENTO"),
                                  literalTextoCatalogo(feio), literalTextoCatalogo(u"A.XML"_s),
                                  literalConfig(u"s"_s, TipoLiteral::TextoMaiusculo, u"X")})},
    };
    const QByteArray documento = DocumentoScriptsPda(scripts);
    EXPECT_TRUE(documento.startsWith("<?xml version=\"1.0\" standalone=\"yes\" ?><scripts><script>"
                                     "<name>0001</name><version>1.0.0.0</version><value>"));
    // The document has to stay on one line, so neither the writer nor these statements may bring
    // in a line break.
    EXPECT_FALSE(documento.contains('\n'));

    // The document is well formed and gives the statements back as written.
    QXmlStreamReader leitor(documento);
    QStringList valores;
    while (!leitor.atEnd()) {
        // readElementText decodes the entities and leaves the reader on the closing tag, so the
        // loop goes on with the next script.
        if (leitor.readNext() == QXmlStreamReader::StartElement && leitor.name() == u"value")
            valores << leitor.readElementText();
    }
    // atEnd is also true after a parse error, so the loop alone does not prove that the document
    // was read to its end.
    ASSERT_FALSE(leitor.hasError()) << leitor.errorString().toStdString();
    ASSERT_EQ(valores.size(), scripts.size());

    // roda answers with an empty string on success; otherwise the failing statement is printed
    // with the result.
    BancoDoPda pda;
    for (const QString &sql : valores)
        EXPECT_EQ(pda.roda(sql), QString()) << sql.toStdString();
    EXPECT_EQ(pda.valor(u"SELECT NOME FROM SEGMENTOS WHERE ID_SEGMENTO = 3"_s).toString(), feio);
    EXPECT_EQ(pda.valor(u"SELECT ADIC_HORARIO_NOME_ARQUIVO FROM SEGMENTOS"_s).toString(), u"S"_s);
}

} // namespace
} // namespace tarvo::salesforce::testing
