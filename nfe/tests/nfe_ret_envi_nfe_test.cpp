/*
 * Reads lot answers from fixture files through the typed wrappers, writes through the same
 * wrappers and checks the refusals. The wrappers act on the XmlDocument they were taken from, so a
 * setter's effect shows when that document is serialized.
 */
#include "nfe/ret_envi_nfe.h"

#include "framework/core/errors.h"
#include "framework/xml/xml_loader.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;

namespace {

// TARVO_TEST_DATA must be a string literal macro, since it is joined to "/" at compile time.
QString fixture(const char *name)
{
    return QStringLiteral(TARVO_TEST_DATA "/") + QString::fromLatin1(name);
}

} // namespace

TEST(NFeRetEnviNFe, ReadsAcceptedLotFixture)
{
    xml::XmlDocument doc;
    LoadNFeXml(doc, fixture("retEnviNFe.xml"));
    TXMLRetEnviNFeType ret = GetretEnviNFe(doc);
    EXPECT_EQ(ret.Getxmlns(), u"http://www.portalfiscal.inf.br/nfe"_s);
    EXPECT_EQ(ret.Getversao(), u"4.00"_s);
    EXPECT_EQ(ret.GettpAmb(), 2);
    EXPECT_EQ(ret.GetverAplic(), u"SP_NFE_PL009_V4"_s);
    EXPECT_EQ(ret.GetcStat(), 103);
    EXPECT_EQ(ret.GetxMotivo(), u"Lote recebido com sucesso"_s);
    EXPECT_EQ(ret.GetcUF(), 35);
    TXMLInfRecType rec = ret.GetinfRec();
    // Fatal on purpose: the reads below need a receipt node to work on.
    ASSERT_FALSE(rec.isNull());
    EXPECT_EQ(rec.GetnRec(), u"351000012345678"_s);
    // The authority's text, not parsed.
    EXPECT_EQ(rec.GetdhRecbto(), u"2026-12-16T21:05:10-03:00"_s);
    EXPECT_EQ(rec.GettMed(), 2);
}

TEST(NFeRetEnviNFe, RejectedLotHasNoReceipt)
{
    xml::XmlDocument doc;
    LoadNFeXml(doc, fixture("retEnviNFe_rejeitado.xml"));
    TXMLRetEnviNFeType ret = GetretEnviNFe(doc);
    EXPECT_EQ(ret.GetcStat(), 225);
    EXPECT_EQ(ret.GetxMotivo(), u"Rejeição: Falha no Schema XML do lote de NFe"_s);
    // No receipt: with auto-create off the read finds none; on, it reads empty.
    doc.setDoNodeAutoCreate(false);
    EXPECT_THROW(ret.GetinfRec(), xml::XmlNodeNotFound);
    doc.setDoNodeAutoCreate(true);
    EXPECT_EQ(ret.GetinfRec().GetnRec(), QString());
}

TEST(NFeRetEnviNFe, SettersWriteTheDocument)
{
    xml::XmlDocument doc;
    LoadNFeXml(doc, fixture("retEnviNFe.xml"));
    TXMLRetEnviNFeType ret = GetretEnviNFe(doc);
    ret.SetcStat(104);
    ret.SetxMotivo(u"Lote processado"_s);
    ret.Setversao(u"4.01"_s);
    TXMLInfRecType rec = ret.GetinfRec();
    rec.SettMed(7);
    rec.SetnRec(u"999"_s);

    // Parsing the serialized bytes into a second document shows that the setters changed the XML
    // itself, not just values held by the wrappers.
    xml::XmlDocument again = xml::loadXml(doc.serialize());
    TXMLRetEnviNFeType read = GetretEnviNFe(again);
    EXPECT_EQ(read.GetcStat(), 104);
    EXPECT_EQ(read.GetxMotivo(), u"Lote processado"_s);
    EXPECT_EQ(read.Getversao(), u"4.01"_s);
    EXPECT_EQ(read.GetinfRec().GettMed(), 7);
    EXPECT_EQ(read.GetinfRec().GetnRec(), u"999"_s);
}

TEST(NFeRetEnviNFe, OtherDocumentsAndBadFilesAreRefused)
{
    // Same namespace, different root name: the name alone has to cause the refusal.
    xml::XmlDocument other =
        xml::loadXml(QByteArray("<retConsReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"/>"));
    EXPECT_THROW(GetretEnviNFe(other), Error);

    // A missing file throws, so a caller never goes on with an empty document.
    xml::XmlDocument doc;
    EXPECT_THROW(LoadNFeXml(doc, fixture("nao_existe.xml")), Error);
}
