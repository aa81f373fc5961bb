#include "framework/xml/xml_loader.h"
#include "nfe/nfe_xml_document.h"
#include "nfe/xml_nfe_proc.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <functional>

using namespace tarvo;
using namespace tarvo::nfe::proc;

namespace {

QByteArray nfeProc(const QByteArray &content)
{
    return "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" + content +
           "</nfeProc>";
}

// An nfeProc whose single infNFe holds `content`.
QByteArray comInfNFe(const QByteArray &content)
{
    return nfeProc("<NFe><infNFe Id=\"NFe35\" versao=\"4.00\">" + content + "</infNFe></NFe>");
}

// An authorised invoice of a Simples Nacional supplier, signed, with its protocol.
const char *const kAutorizadaSimples = R"(<?xml version="1.0" encoding="UTF-8"?>
<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00">
<NFe xmlns="http://www.portalfiscal.inf.br/nfe">
<infNFe Id="NFe35240112345678000195550010000001231000123450" versao="4.00">
<ide><cUF>35</cUF><cNF>00012345</cNF><natOp>VENDA</natOp><mod>55</mod><serie>001</serie>
<nNF>123</nNF><dhEmi>2024-01-15T10:00:00-03:00</dhEmi><tpNF>1</tpNF></ide>
<emit><CNPJ>12345678000195</CNPJ><xNome>Fornecedor Ltda</xNome>
<enderEmit><xLgr>Rua A</xLgr><nro>S/N</nro><UF>SP</UF><fone>11987654321</fone></enderEmit>
<IE>012345678901</IE><CRT>1</CRT></emit>
<dest><CNPJ>98765432000110</CNPJ><enderDest><nro>12A</nro></enderDest><IE>ISENTO</IE></dest>
<det nItem="1"><prod><cProd>A1</cProd><cEAN>0789000000001</cEAN><CFOP>5102</CFOP>
<qCom>2.0000</qCom><vProd>20.00</vProd></prod>
<imposto><ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>
<PIS><PISOutr><CST>49</CST><vPIS>0.00</vPIS></PISOutr></PIS></imposto></det>
<total><ICMSTot><vProd>20.00</vProd><vNF>20.00</vNF></ICMSTot></total>
<transp><modFrete>0</modFrete><transporta><CNPJ>11222333000181</CNPJ><IE>ISENTO</IE>
<UF>SP</UF></transporta></transp>
<cobr><fat><nFat>123</nFat></fat><dup><nDup>001</nDup><dVenc>2024-02-15</dVenc>
<vDup>20.00</vDup></dup></cobr>
<infAdic><infCpl>Documento emitido por ME ou EPP optante pelo Simples Nacional</infCpl></infAdic>
</infNFe>
<Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo>
<CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>
<SignatureMethod Algorithm="http://www.w3.org/2000/09/xmldsig#rsa-sha1"/>
<Reference URI="#NFe35240112345678000195550010000001231000123450"><Transforms>
<Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/>
<Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/></Transforms>
<DigestMethod Algorithm="http://www.w3.org/2000/09/xmldsig#sha1"/>
<DigestValue>ZGlnZXN0</DigestValue></Reference></SignedInfo>
<SignatureValue>YXNzaW5hdHVyYQ==</SignatureValue>
<KeyInfo><X509Data><X509Certificate>Y2VydGlmaWNhZG8=</X509Certificate></X509Data></KeyInfo>
</Signature></NFe>
<protNFe versao="4.00"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>
<chNFe>35240112345678000195550010000001231000123450</chNFe>
<dhRecbto>2024-01-15T10:01:00-03:00</dhRecbto><nProt>135240000012345</nProt>
<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>
</nfeProc>)";

// An invoice as the issuer sends it before authorisation: root NFe, no protocol.
const char *const kSemProtocolo =
    "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\"/></NFe>";

// Element children of this local name, whatever their namespace.
int elementsNamed(const xml::Node &node, const char *name)
{
    int n = 0;
    for (const xml::Node &c : node.childNodes())
        n += c.localName() == QString::fromUtf8(name) ? 1 : 0;
    return n;
}

} // namespace

TEST(XmlNfeProc, EmptyRootBindsAndReadingNFeAppendsOneWithoutItems)
{
    xml::XmlDocument doc = xml::loadXml(nfeProc(""));
    const TXMLNfeProcType proc = GetNfeProcBinding(doc);
    EXPECT_EQ(proc.xmlns(), QString::fromUtf8(nfe::kNamespaceNFe));
    EXPECT_EQ(elementsNamed(proc, "NFe"), 0);

    const TXMLNFeType nfe = proc.NFe();
    EXPECT_EQ(elementsNamed(proc, "NFe"), 1);
    EXPECT_EQ(nfe.namespaceUri(), QString::fromUtf8(nfe::kNamespaceNFe));
    EXPECT_EQ(nfe.infNFe().det().count(), 0);
    EXPECT_THROW(nfe.infNFe().det().item(0), xml::XmlIndexError);
}

TEST(XmlNfeProc, DocumentWithoutRootGetsAnNfeProc)
{
    xml::XmlDocument doc;
    const TXMLNfeProcType proc = GetNfeProcBinding(doc);
    EXPECT_EQ(proc.nodeName(), QStringLiteral("nfeProc"));
    EXPECT_EQ(proc.namespaceUri(), QString::fromUtf8(nfe::kNamespaceNFe));
}

TEST(XmlNfeProc, InvoiceWithoutProtocolIsNotAProcessedDocument)
{
    xml::XmlDocument doc = xml::loadXml(kSemProtocolo);
    try {
        GetNfeProcBinding(doc);
        FAIL() << "root NFe bound as nfeProc";
    } catch (const xml::XmlInterfaceError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Interface não suportada: o elemento \"NFe\" não "
                                              "é um TXMLNfeProcType."));
    }
}

TEST(XmlNfeProc, IdentificationLeaves)
{
    struct Caso {
        const char *ide;
        std::function<QVariant(const TXMLIdeType &)> read;
        QVariant expected; // invalid: the read fails with a conversion error
    };
    const Caso casos[] = {
        {"<cNF>00012345</cNF>", [](const TXMLIdeType &i) { return QVariant(i.cNF()); }, 12345},
        {"<serie>001</serie>", [](const TXMLIdeType &i) { return QVariant(i.serie()); }, 1},
        {"<nNF></nNF>", [](const TXMLIdeType &i) { return QVariant(i.nNF()); }, QVariant()},
        {"<nNF>12A</nNF>", [](const TXMLIdeType &i) { return QVariant(i.nNF()); }, QVariant()},
        {"<natOp></natOp>", [](const TXMLIdeType &i) { return QVariant(i.natOp()); }, QString()},
        {"<dhEmi>2024-01-15T10:00:00-03:00</dhEmi>",
         [](const TXMLIdeType &i) { return QVariant(i.dEmi()); }, QString()},
        {"<NFref><refNFe>1</refNFe></NFref><NFref><refNFe>2</refNFe></NFref>",
         [](const TXMLIdeType &i) { return QVariant(i.NFref().refNFe()); }, QStringLiteral("1")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.ide);
        xml::XmlDocument doc = xml::loadXml(comInfNFe(QByteArray("<ide>") + caso.ide + "</ide>"));
        const TXMLIdeType ide = GetNfeProcBinding(doc).NFe().infNFe().ide();
        if (caso.expected.isValid())
            EXPECT_EQ(caso.read(ide), caso.expected);
        else
            EXPECT_THROW(caso.read(ide), xml::XmlConversionError);
    }
}

TEST(XmlNfeProc, WritingAnIntegerLeafDropsLeadingZeros)
{
    xml::XmlDocument doc = xml::loadXml(comInfNFe("<ide><nNF>000123</nNF></ide>"));
    const TXMLIdeType ide = GetNfeProcBinding(doc).NFe().infNFe().ide();
    EXPECT_EQ(ide.nNF(), 123);
    ide.setCNF(12345);
    EXPECT_TRUE(doc.serialize().contains("<cNF>12345</cNF>"));
}

// Leaves whose real values hold letters or pass the 32-bit range read as text.
TEST(XmlNfeProc, AddressPhoneAndRegistrationLeavesReadAsText)
{
    xml::XmlDocument doc = xml::loadXml(kAutorizadaSimples);
    const TXMLInfNFeType inf = GetNfeProcBinding(doc).NFe().infNFe();
    EXPECT_EQ(inf.emit().enderEmit().nro(), QStringLiteral("S/N"));
    EXPECT_EQ(inf.emit().enderEmit().fone(), QStringLiteral("11987654321"));
    EXPECT_EQ(inf.emit().IE(), QStringLiteral("012345678901"));
    EXPECT_EQ(inf.emit().CRT(), 1);
    EXPECT_EQ(inf.dest().enderDest().nro(), QStringLiteral("12A"));
    EXPECT_EQ(inf.dest().IE(), QStringLiteral("ISENTO"));
    EXPECT_EQ(inf.transp().transporta().IE(), QStringLiteral("ISENTO"));
    EXPECT_EQ(inf.transp().transporta().CNPJ(), QStringLiteral("11222333000181"));
    EXPECT_EQ(inf.transp().modFrete(), 0);
}

TEST(XmlNfeProc, EmptyIssuerRegistrationFails)
{
    xml::XmlDocument doc = xml::loadXml(comInfNFe("<emit><IE/></emit>"));
    EXPECT_THROW(GetNfeProcBinding(doc).NFe().infNFe().emit().IE(), xml::XmlConversionError);
}

TEST(XmlNfeProc, ItemsInDocumentOrder)
{
    xml::XmlDocument doc =
        xml::loadXml(comInfNFe("<ide/><det nItem=\"1\"><prod><cProd>A</cProd></prod></det>"
                               "<det nItem=\"2\"><prod><cProd>B</cProd></prod></det><total/>"
                               "<det nItem=\"3\"><prod><cProd>C</cProd></prod></det>"));
    const TXMLDetTypeList det = GetNfeProcBinding(doc).NFe().infNFe().det();
    ASSERT_EQ(det.count(), 3);
    const char *produtos[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(det.item(i).nItem(), i + 1);
        EXPECT_EQ(det.item(i).prod().cProd(), QString::fromUtf8(produtos[i]));
    }
    EXPECT_THROW(det.item(3), xml::XmlIndexError);

    const TXMLDetType novo = det.add();
    EXPECT_EQ(det.count(), 4);
    EXPECT_EQ(novo.prod().cProd(), QString());
    EXPECT_THROW(novo.nItem(), xml::XmlConversionError);
}

TEST(XmlNfeProc, ProductAndSimplesNacionalTaxes)
{
    xml::XmlDocument doc = xml::loadXml(kAutorizadaSimples);
    const TXMLDetType det = GetNfeProcBinding(doc).NFe().infNFe().det().item(0);
    EXPECT_EQ(det.prod().cEAN(), QStringLiteral("0789000000001"));
    EXPECT_EQ(det.prod().CFOP(), 5102);
    EXPECT_EQ(det.prod().qCom(), QStringLiteral("2.0000"));
    const TXMLICMSType icms = det.imposto().ICMS();
    EXPECT_EQ(icms.ICMSSN102().orig(), QStringLiteral("0"));
    EXPECT_EQ(icms.ICMSSN102().CSOSN(), QStringLiteral("102"));
    EXPECT_EQ(det.imposto().PIS().PISOutr().CST(), QStringLiteral("49"));
    // A PIS in the other form: the rate form reads empty.
    EXPECT_EQ(det.imposto().PIS().PISAliq().vPIS(), QString());
}

TEST(XmlNfeProc, IcmsGroupsAreReadByName)
{
    xml::XmlDocument doc = xml::loadXml(comInfNFe(
        "<det nItem=\"1\"><imposto><ICMS><ICMS10><orig>0</orig><CST>10</CST><modBC>3</modBC>"
        "<vFCPST>1.50</vFCPST><vBCST>150.00</vBCST><modBCST>4</modBCST></ICMS10></ICMS>"
        "</imposto></det>"));
    const TXMLICMSType icms = GetNfeProcBinding(doc).NFe().infNFe().det().item(0).imposto().ICMS();
    const TXMLICMS10Type icms10 = icms.ICMS10();
    EXPECT_EQ(icms10.vFCPST(), QStringLiteral("1.50"));
    EXPECT_EQ(icms10.vBCST(), QStringLiteral("150.00"));
    EXPECT_EQ(icms10.modBC(), 3);
    EXPECT_EQ(icms10.modBCST(), 4);
    EXPECT_EQ(icms10.CST(), QStringLiteral("10"));

    const TXMLICMS00Type icms00 = icms.ICMS00();
    EXPECT_EQ(elementsNamed(icms, "ICMS00"), 1);
    EXPECT_EQ(elementsNamed(icms, "ICMS10"), 1);
    EXPECT_EQ(icms00.vICMS(), QString());
    EXPECT_THROW(icms00.modBC(), xml::XmlConversionError);
}

TEST(XmlNfeProc, SimplesNacionalOtherOperationsModalityIsText)
{
    xml::XmlDocument doc = xml::loadXml(
        comInfNFe("<det nItem=\"1\"><imposto><ICMS><ICMSSN900><modBC>3</modBC></ICMSSN900></ICMS>"
                  "</imposto></det>"));
    const TXMLICMSType icms = GetNfeProcBinding(doc).NFe().infNFe().det().item(0).imposto().ICMS();
    EXPECT_EQ(icms.ICMSSN900().modBC(), QStringLiteral("3"));
}

TEST(XmlNfeProc, TotalsTransportAndBilling)
{
    xml::XmlDocument doc = xml::loadXml(kAutorizadaSimples);
    const TXMLInfNFeType inf = GetNfeProcBinding(doc).NFe().infNFe();
    EXPECT_EQ(inf.total().ICMSTot().vNF(), QStringLiteral("20.00"));
    EXPECT_EQ(inf.total().ICMSTot().vFCP(), QString());
    // fat is not an instalment.
    ASSERT_EQ(inf.cobr().count(), 1);
    EXPECT_EQ(inf.cobr().item(0).nDup(), QStringLiteral("001"));
    EXPECT_EQ(inf.cobr().item(0).dVenc(), QStringLiteral("2024-02-15"));
    EXPECT_THROW(inf.cobr().item(1), xml::XmlIndexError);
    EXPECT_TRUE(inf.infAdic().infCpl().startsWith(QStringLiteral("Documento emitido")));

    xml::XmlDocument semCobranca = xml::loadXml(comInfNFe(""));
    EXPECT_EQ(GetNfeProcBinding(semCobranca).NFe().infNFe().cobr().count(), 0);
}

TEST(XmlNfeProc, AuthorisationProtocol)
{
    xml::XmlDocument doc = xml::loadXml(kAutorizadaSimples);
    const TXMLInfProtType prot = GetNfeProcBinding(doc).protNFe().infProt();
    EXPECT_EQ(prot.cStat(), 100);
    EXPECT_EQ(prot.tpAmb(), 2);
    EXPECT_EQ(prot.chNFe(), QStringLiteral("35240112345678000195550010000001231000123450"));
    EXPECT_EQ(prot.chNFe().size(), 44);
    EXPECT_EQ(prot.nProt(), QStringLiteral("135240000012345"));

    xml::XmlDocument semProtocolo = xml::loadXml(nfeProc("<NFe/>"));
    const TXMLInfProtType vazio = GetNfeProcBinding(semProtocolo).protNFe().infProt();
    EXPECT_EQ(vazio.chNFe(), QString());
    EXPECT_THROW(vazio.cStat(), xml::XmlConversionError);
}

TEST(XmlNfeProc, ReadingTheSignatureLeavesASingleOne)
{
    xml::XmlDocument doc = xml::loadXml(kAutorizadaSimples);
    const TXMLNFeType nfe = GetNfeProcBinding(doc).NFe();
    const TXMLSignatureType assinatura = nfe.Signature();
    EXPECT_EQ(assinatura.xmlns(), QString::fromUtf8(nfe::kNamespaceXmlDsig));
    EXPECT_EQ(assinatura.SignatureValue(), QStringLiteral("YXNzaW5hdHVyYQ=="));
    EXPECT_EQ(assinatura.KeyInfo().X509Data().X509Certificate(),
              QStringLiteral("Y2VydGlmaWNhZG8="));
    const TXMLReferenceType referencia = assinatura.SignedInfo().Reference();
    EXPECT_EQ(referencia.DigestValue(), QStringLiteral("ZGlnZXN0"));
    ASSERT_EQ(referencia.Transforms().count(), 2);
    EXPECT_EQ(referencia.Transforms().item(0).Algorithm(),
              QStringLiteral("http://www.w3.org/2000/09/xmldsig#enveloped-signature"));
    EXPECT_EQ(elementsNamed(nfe, "Signature"), 1);
    EXPECT_EQ(doc.serialize().count("</Signature>"), 1);
}

TEST(XmlNfeProc, TwoViewsOfOneElementShareIt)
{
    xml::XmlDocument doc = xml::loadXml(comInfNFe("<emit><xNome>A</xNome></emit>"));
    const TXMLInfNFeType inf = GetNfeProcBinding(doc).NFe().infNFe();
    const TXMLEmitType uma = inf.emit();
    const TXMLEmitType outra = inf.emit();
    EXPECT_TRUE(uma == outra);
    uma.setXNome(QStringLiteral("B"));
    EXPECT_EQ(outra.xNome(), QStringLiteral("B"));
}
