#include "framework/xml/xml_errors.h"
#include "framework/xml/xml_loader.h"
#include "nfe/xml_nfe_proc.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using namespace tarvo::nfe::proc;

namespace {

// The leaves the broker desk reads from a principal's invoice, through the one binding of the
// processed NF-e: three items and two instalments.
const char *const kNotaBroker = R"(<?xml version="1.0" encoding="UTF-8"?>
<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00">
<NFe><infNFe Id="NFe35260100012345000195550010000009871000098700" versao="4.00">
<ide><cUF>35</cUF><nNF>987</nNF></ide>
<dest><CNPJ>01765432000110</CNPJ><xNome>Mercado Bom Preço</xNome></dest>
<det nItem="1"><prod><cEAN>7891000100101</cEAN><xProd>Arroz</xProd><qCom>12.3456</qCom></prod></det>
<det nItem="2"><prod><cEAN>7891000100102</cEAN><xProd>Feijão</xProd></prod></det>
<det nItem="3"><prod><cEAN>SEM GTIN</cEAN><xProd>Sal</xProd></prod></det>
<total><ICMSTot><vNF>1234.56</vNF></ICMSTot></total>
<cobr><fat><nFat>987</nFat></fat>
<dup><nDup>001</nDup><dVenc>2026-01-30</dVenc></dup><dup><nDup>002</nDup><dVenc>2026-02-28</dVenc></dup>
</cobr></infNFe></NFe>
<protNFe versao="4.00"><infProt><chNFe>35260100012345000195550010000009871000098700</chNFe>
<cStat>100</cStat></infProt></protNFe></nfeProc>)";

TXMLInfNFeType inf(xml::XmlDocument &doc)
{
    return GetNfeProcBinding(doc).NFe().infNFe();
}

} // namespace

TEST(XmlNfeProcBroker, ReadsWhatTheBrokerDeskNeeds)
{
    xml::XmlDocument doc = xml::loadXml(kNotaBroker);
    const TXMLInfNFeType nota = inf(doc);

    EXPECT_EQ(nota.ide().nNF(), 987);
    EXPECT_EQ(nota.dest().CNPJ(), u"01765432000110");
    EXPECT_EQ(nota.dest().xNome(), u"Mercado Bom Preço");
    EXPECT_EQ(nota.total().ICMSTot().vNF(), u"1234.56");
    // The instalments in document order, the invoice's numbers beside them.
    ASSERT_EQ(nota.cobr().count(), 2);
    EXPECT_EQ(nota.cobr().item(0).dVenc(), u"2026-01-30");
    EXPECT_EQ(nota.cobr().item(1).nDup(), u"002");
    EXPECT_EQ(nota.cobr().fat().nFat(), u"987");
    // Decimal leaves keep the document's text.
    EXPECT_EQ(nota.det().item(0).prod().qCom(), u"12.3456");
}

TEST(XmlNfeProcBroker, TheItemsAreAListInDocumentOrder)
{
    xml::XmlDocument doc = xml::loadXml(kNotaBroker);
    const TXMLDetTypeList det = inf(doc).det();

    ASSERT_EQ(det.count(), 3);
    const char *const nomes[] = {"Arroz", "Feijão", "Sal"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(det.item(i).prod().xProd(), QString::fromUtf8(nomes[i])) << i;
    EXPECT_THROW(det.item(3), xml::XmlIndexError);
}

TEST(XmlNfeProcBroker, APersonRecipientCarriesItsCpf)
{
    xml::XmlDocument doc =
        xml::loadXml("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe><dest>"
                     "<CPF>12345678909</CPF><xNome>Maria</xNome></dest></infNFe></NFe></nfeProc>");
    const TXMLDestType dest = inf(doc).dest();

    EXPECT_EQ(dest.CPF(), u"12345678909");
    EXPECT_EQ(dest.CNPJ(), u"");
}

// Reading cobr of an invoice paid at sight adds an empty element to the loaded document only.
TEST(XmlNfeProcBroker, AnInvoiceWithoutBillingReadsAnEmptyDueDateAndLeavesTheFileAlone)
{
    const QByteArray semCobranca =
        "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe><ide><nNF>1</nNF>"
        "</ide></infNFe></NFe></nfeProc>";
    QTemporaryDir dir;
    const QString path = dir.filePath(u"nota.xml"_s);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(semCobranca);
    }
    xml::XmlDocument doc = xml::loadXmlFile(path);
    EXPECT_EQ(inf(doc).cobr().count(), 0);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), semCobranca);
}

TEST(XmlNfeProcBroker, RefusesWhatIsNoProcessedInvoice)
{
    const struct {
        const char *nome;
        const char *xml;
    } casos[] = {
        {"another root", "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe/></NFe>"},
        {"a DOCTYPE", "<!DOCTYPE nfeProc [<!ENTITY x \"y\">]>"
                      "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"/>"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_THROW(
            {
                xml::XmlDocument doc = xml::loadXml(caso.xml);
                GetNfeProcBinding(doc);
            },
            xml::XmlError);
    }
}

TEST(XmlNfeProcBroker, AnIntegerLeafThatIsNoNumberIsAConversionError)
{
    xml::XmlDocument doc = xml::loadXml(
        "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe><ide><nNF>9A</nNF>"
        "</ide></infNFe></NFe></nfeProc>");
    EXPECT_THROW(inf(doc).ide().nNF(), ConversionError);
}
