/*
 * Checks the reader of the grid's XML packets, LePacoteXmlGrid, against one valid packet, blank
 * text and a list of malformed ones, and the writer by reading its output back. A refusal has to
 * be an Error whose message opens with a fixed prefix and names the cause. The two size limits are
 * tested just past the reader's own constants, so the tests follow if those change.
 */
#include "salesforce/pacote_xml_grid.h"

#include "framework/core/errors.h"

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;

// The second row leaves out VALOR and carries RowState, which no FIELD declares: the first must
// read as null, and the second must not be refused as an unknown field.
const QString kPacote =
    u"<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
    "<FIELD attrname=\"CLIENTE\" fieldtype=\"string\" WIDTH=\"40\"/>"
    "<FIELD attrname=\"VALOR\" fieldtype=\"r8\"/></FIELDS><PARAMS/></METADATA><ROWDATA>"
    "<ROW CLIENTE=\"MERCADO &amp; CIA\" VALOR=\"1520.5\"/><ROW RowState=\"4\" CLIENTE=\"SOL\"/>"
    "</ROWDATA></DATAPACKET>"_s;

TEST(PacoteXmlGrid, ReadsTheFieldsAndTheRowsAbsentValuesBeingNull)
{
    const PacoteXmlGrid p = LePacoteXmlGrid(kPacote);
    ASSERT_EQ(p.campos.size(), 2);
    EXPECT_EQ(p.campos[0].nome, u"CLIENTE"_s);
    EXPECT_EQ(p.campos[0].largura, 40);
    EXPECT_EQ(p.campos[1].tipo, u"r8"_s);
    ASSERT_EQ(p.linhas.size(), 2);
    // The entity is decoded on reading; values are compared as text.
    EXPECT_EQ(p.linhas[0][0].toString(), u"MERCADO & CIA"_s);
    EXPECT_EQ(p.linhas[0][1].toString(), u"1520.5"_s);
    EXPECT_TRUE(p.linhas[1][1].isNull());
    // What the writer writes reads back the same.
    const PacoteXmlGrid volta = LePacoteXmlGrid(EscrevePacoteXmlGrid(p));
    // Comparing whole rows also covers the null, which must not come back as an empty text.
    EXPECT_EQ(volta.linhas, p.linhas);
    EXPECT_EQ(volta.campos.size(), 2);
}

TEST(PacoteXmlGrid, AnEmptyTextIsAnEmptyPacket)
{
    for (const QString &vazio : {QString(), u"  \n"_s}) {
        const PacoteXmlGrid p = LePacoteXmlGrid(vazio);
        EXPECT_TRUE(p.campos.isEmpty());
        EXPECT_TRUE(p.linhas.isEmpty());
    }
}

TEST(PacoteXmlGrid, RefusesWhatIsNotSuchAPacketLoudly)
{
    // An empty motivo matches any message, so the cut packet is checked by the prefix alone: its
    // wording comes from the XML parser. Cutting 20 characters ends the text inside the closing
    // ROWDATA tag. The "too long" case exceeds the limit by the 12 characters of its opening tag.
    const struct {
        const char *nome;
        QString xml;
        const char *motivo;
    } casos[] = {
        {"a row naming an undeclared field",
         u"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS>"
         "</METADATA><ROWDATA><ROW B=\"1\"/></ROWDATA></DATAPACKET>"_s,
         "campo B"},
        {"a field without a name",
         u"<DATAPACKET><METADATA><FIELDS><FIELD fieldtype=\"i4\"/></FIELDS></METADATA>"
         "</DATAPACKET>"_s,
         "attrname"},
        {"a field without a type",
         u"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\"/></FIELDS></METADATA>"
         "</DATAPACKET>"_s,
         "fieldtype"},
        {"a repeated field",
         u"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/>"
         "<FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS></METADATA></DATAPACKET>"_s,
         "repetido"},
        {"another root", u"<HTML><ROW A=\"1\"/></HTML>"_s, "DATAPACKET"},
        {"cut XML", kPacote.left(kPacote.size() - 20), ""},
        {"too long", u"<DATAPACKET>"_s + QString(kTamanhoMaximoPacote, u' '), "tamanho"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            (void)LePacoteXmlGrid(c.xml);
            // Reached only when the packet was accepted; the failure is recorded and the remaining
            // cases still run.
            ADD_FAILURE() << "read";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(u"Pacote XML do alerta inválido: "_s));
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.motivo)))
                << e.message().toStdString();
        }
    }
}

TEST(PacoteXmlGrid, TooManyRowsAreRefused)
{
    QString xml = u"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/>"
                  "</FIELDS></METADATA><ROWDATA>"_s;
    // The "<=" writes one row more than the maximum.
    for (int i = 0; i <= kMaximoLinhasPacote; ++i)
        xml += u"<ROW A=\"1\"/>"_s;
    xml += u"</ROWDATA></DATAPACKET>"_s;
    EXPECT_THROW((void)LePacoteXmlGrid(xml), Error);
}

} // namespace
} // namespace tarvo::salesforce
