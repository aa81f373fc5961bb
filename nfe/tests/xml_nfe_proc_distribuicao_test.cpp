#include "framework/xml/xml_loader.h"
#include "nfe/xml_nfe_proc.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace Qt::StringLiterals;
using namespace tarvo::nfe::proc;

namespace {

// A distribution file as the Velnora posting reads it, through the one binding of the processed
// NF-e: one infNFe with an item under ICMS10 and the authority's protocol.
const char *const kDistribuicao = R"(<?xml version="1.0" encoding="UTF-8"?>
<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="3.10">
<NFe xmlns="http://www.portalfiscal.inf.br/nfe">
<infNFe Id="NFe35240100012345000195550010000001231000123450" versao="3.10">
<ide><cUF>35</cUF><serie>001</serie><nNF>123</nNF><dhEmi>2024-01-15T10:00:00-03:00</dhEmi>
<tpNF>1</tpNF></ide>
<emit><CNPJ>00012345000195</CNPJ><xNome>Distribuidora Ltda</xNome>
<enderEmit><nro>S/N</nro><UF>SP</UF></enderEmit><IE>012345678901</IE></emit>
<dest><CNPJ>01765432000110</CNPJ><xNome>Cliente SA</xNome><enderDest><UF>MG</UF></enderDest>
</dest>
<det nItem="1"><prod><cProd>000A12</cProd><NCM>84713012</NCM><CFOP>5102</CFOP>
<vProd>20.00</vProd><indTot>1</indTot></prod>
<imposto><ICMS><ICMS10><orig>0</orig><CST>10</CST><vBC>1234</vBC><pICMS>18</pICMS>
</ICMS10></ICMS>
<PIS><PISAliq><CST>01</CST><vPIS>0</vPIS></PISAliq></PIS></imposto></det>
<total><ICMSTot><vBC>1234.50</vBC><vProd>20.00</vProd><vNF>20.00</vNF></ICMSTot></total>
<transp><modFrete>0</modFrete><transporta><CNPJ>01222333000181</CNPJ></transporta></transp>
<cobr><fat><nFat>123</nFat><vOrig>20.00</vOrig></fat>
<dup><nDup>001</nDup><vDup>10.00</vDup></dup><dup><nDup>002</nDup><vDup>10.00</vDup></dup></cobr>
</infNFe></NFe>
<protNFe versao="3.10"><infProt><tpAmb>2</tpAmb>
<chNFe>35240100012345000195550010000001231000123450</chNFe>
<nProt>035240000012345</nProt><cStat>100</cStat></infProt></protNFe>
</nfeProc>)";

// The typed views' static nodeType hides the generic accessor.
const xml::NodeType *tipo(const xml::Node &no)
{
    return no.nodeType();
}

TXMLInfNFeType primeira(xml::XmlDocument &doc)
{
    return GetNfeProcBinding(doc).NFe().infNFe();
}

TEST(XmlNfeProcDistribuicao, TheDocumentsInfNFeIsReadWithoutAddingAnother)
{
    xml::XmlDocument doc = xml::loadXml(kDistribuicao);
    const TXMLNFeType nfe = GetNfeProcBinding(doc).NFe();
    const TXMLInfNFeType inf = nfe.infNFe();

    EXPECT_EQ(inf.ide().nNF(), 123);
    EXPECT_EQ(inf.emit().xNome(), u"Distribuidora Ltda");
    EXPECT_EQ(inf.dest().enderDest().UF(), u"MG");
    EXPECT_EQ(inf.total().ICMSTot().vNF(), u"20.00");
    EXPECT_EQ(nfe.childNodes().size(), 1u);
}

TEST(XmlNfeProcDistribuicao, TotalsAndTaxAmountsReadAsTextAsWritten)
{
    xml::XmlDocument doc = xml::loadXml(kDistribuicao);
    const TXMLInfNFeType inf = primeira(doc);

    EXPECT_EQ(inf.total().ICMSTot().vBC(), u"1234.50");
    EXPECT_EQ(inf.det().item(0).imposto().ICMS().ICMS10().vBC(), u"1234");
    EXPECT_EQ(inf.det().item(0).imposto().ICMS().ICMS10().orig(), u"0");
}

// The distribution file reads through the same node types as the goods receipt's.
TEST(XmlNfeProcDistribuicao, EveryGroupIsTheProcessedBindingsType)
{
    xml::XmlDocument doc = xml::loadXml(kDistribuicao);
    const TXMLInfNFeType inf = primeira(doc);

    EXPECT_EQ(tipo(inf.dest()), &TXMLDestType::nodeType);
    EXPECT_EQ(tipo(inf.det().item(0).imposto().PIS()), &TXMLPISType::nodeType);
    EXPECT_EQ(tipo(GetNfeProcBinding(doc).protNFe()), &TXMLProtNFeType::nodeType);
    EXPECT_EQ(tipo(inf.ide()), &TXMLIdeType::nodeType);
    EXPECT_EQ(tipo(inf.cobr()), &TXMLCobrType::nodeType);
    EXPECT_EQ(tipo(inf.cobr().fat()), &TXMLFatType::nodeType);
}

TEST(XmlNfeProcDistribuicao, KeysProtocolsCnpjsAndProductCodesKeepTheirZeros)
{
    xml::XmlDocument doc = xml::loadXml(kDistribuicao);
    const TXMLNfeProcType proc = GetNfeProcBinding(doc);
    const TXMLInfNFeType inf = proc.NFe().infNFe();

    EXPECT_EQ(proc.protNFe().infProt().chNFe(), u"35240100012345000195550010000001231000123450");
    EXPECT_EQ(proc.protNFe().infProt().nProt(), u"035240000012345");
    EXPECT_EQ(inf.emit().CNPJ(), u"00012345000195");
    EXPECT_EQ(inf.emit().IE(), u"012345678901");
    EXPECT_EQ(inf.dest().CNPJ(), u"01765432000110");
    EXPECT_EQ(inf.transp().transporta().CNPJ(), u"01222333000181");
    EXPECT_EQ(inf.det().item(0).prod().cProd(), u"000A12");
}

TEST(XmlNfeProcDistribuicao, LeavesAcrossTheGroups)
{
    struct Caso {
        const char *nome;
        std::function<QString(const TXMLNfeProcType &)> ler;
        QString esperado;
    };
    const auto inf = [](const TXMLNfeProcType &p) { return p.NFe().infNFe(); };
    const Caso casos[] = {
        {"serie", [&](const auto &p) { return QString::number(inf(p).ide().serie()); }, u"1"_s},
        {"NCM", [&](const auto &p) { return inf(p).det().item(0).prod().NCM(); }, u"84713012"_s},
        {"enderEmit/nro", [&](const auto &p) { return inf(p).emit().enderEmit().nro(); }, u"S/N"_s},
        {"PISAliq/CST",
         [&](const auto &p) { return inf(p).det().item(0).imposto().PIS().PISAliq().CST(); },
         u"01"_s},
        {"dup count", [&](const auto &p) { return QString::number(inf(p).cobr().count()); },
         u"2"_s},
        {"dup 2 nDup", [&](const auto &p) { return inf(p).cobr().item(1).nDup(); }, u"002"_s},
        {"fat/nFat", [&](const auto &p) { return inf(p).cobr().fat().nFat(); }, u"123"_s},
        {"cStat", [](const auto &p) { return QString::number(p.protNFe().infProt().cStat()); },
         u"100"_s},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        xml::XmlDocument doc = xml::loadXml(kDistribuicao);
        EXPECT_EQ(caso.ler(GetNfeProcBinding(doc)), caso.esperado);
    }
}

TEST(XmlNfeProcDistribuicao, ReadingCobrOfADocumentWithoutBillingAddsAnEmptyOne)
{
    xml::XmlDocument doc = xml::loadXml(
        "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe/></NFe></nfeProc>");
    const TXMLCobrType cobr = primeira(doc).cobr();

    EXPECT_EQ(cobr.count(), 0);
    EXPECT_EQ(cobr.fat().vOrig(), u"");
    EXPECT_EQ(primeira(doc).childNodes().size(), 1u);
}

TEST(XmlNfeProcDistribuicao, IntegerLeavesFailOnTextAndWriteTheirDecimalText)
{
    xml::XmlDocument doc = xml::loadXml(kDistribuicao);
    const TXMLIdeType ide = primeira(doc).ide();

    ide.setNNF(456);
    EXPECT_EQ(ide.nNF(), 456);
    EXPECT_EQ(ide.xml().contains("<nNF>456</nNF>"), true);
    xml::XmlDocument comLetra = xml::loadXml(QByteArray(kDistribuicao)
                                                 .replace("<nNF>123</nNF>", "<nNF>A1</nNF>")
                                                 .replace("<nFat>123</nFat>", "<nFat>A1</nFat>"));
    EXPECT_THROW(primeira(comLetra).ide().nNF(), xml::XmlConversionError);
    // the invoice's own number is text: real invoices number with letters
    EXPECT_EQ(primeira(comLetra).cobr().fat().nFat(), u"A1");
}

} // namespace
