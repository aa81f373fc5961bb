#include "nfe/danfe_nfe_proc.h"

#include "framework/core/errors.h"
#include "framework/report/page_dump.h"
#include "nfe/nfe_util_2g_component.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::nfe;

namespace {

// A supplier's authorised NF-e of two items, two instalments and a carrier.
const char *const kNFe = R"(<?xml version="1.0" encoding="UTF-8"?>
<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00">
<NFe><infNFe Id="NFe35261112345678000190550010000123451000123458" versao="4.00">
<ide><cUF>35</cUF><cNF>00012345</cNF><natOp>VENDA DE MERCADORIA</natOp><mod>55</mod>
<serie>1</serie><nNF>12345</nNF><dhEmi>2026-11-03T10:00:00-03:00</dhEmi>
<dhSaiEnt>2026-11-04T08:30:00-03:00</dhSaiEnt><tpNF>1</tpNF><tpEmis>1</tpEmis></ide>
<emit><CNPJ>12345678000190</CNPJ><xNome>Atacado Serra Azul Ltda</xNome>
<enderEmit><xLgr>Av. das Industrias</xLgr><nro>1500</nro><xBairro>Distrito Industrial</xBairro>
<xMun>Campinas</xMun><UF>SP</UF><CEP>13054700</CEP><fone>1932321000</fone></enderEmit>
<IE>244123456117</IE><CRT>3</CRT></emit>
<dest><CNPJ>98765432000110</CNPJ><xNome>Mercado Bom Preco Ltda</xNome>
<enderDest><xLgr>Rua Governador</xLgr><nro>321</nro><xBairro>Centro</xBairro>
<xMun>Piracicaba</xMun><UF>SP</UF><CEP>13400000</CEP></enderDest><IE>535000111222</IE></dest>
<det nItem="1"><prod><cProd>1001</cProd><xProd>ARROZ TIPO 1 PACOTE 5 KG</xProd><NCM>10063021</NCM>
<CFOP>5102</CFOP><uCom>FD</uCom><qCom>12.0000</qCom><vUnCom>50.0000000000</vUnCom>
<vProd>600.00</vProd></prod></det>
<det nItem="2"><prod><cProd>1002</cProd><xProd>FEIJAO CARIOCA 1 KG</xProd><NCM>07133319</NCM>
<CFOP>5102</CFOP><uCom>FD</uCom><qCom>5.0000</qCom><vUnCom>126.9000000000</vUnCom>
<vProd>634.50</vProd></prod></det>
<total><ICMSTot><vBC>1234.50</vBC><vICMS>222.21</vICMS><vBCST>0.00</vBCST><vST>0.00</vST>
<vProd>1234.50</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc>
<vIPI>0.00</vIPI><vOutro>0.00</vOutro><vNF>1234.50</vNF></ICMSTot></total>
<transp><modFrete>0</modFrete><transporta><CNPJ>11222333000144</CNPJ>
<xNome>Transportes Rapidos Ltda</xNome><IE>244000000111</IE><xEnder>Rod. Anhanguera, km 100</xEnder>
<xMun>Campinas</xMun><UF>SP</UF></transporta><vol><qVol>17</qVol><esp>CAIXA</esp></vol></transp>
<cobr><fat><nFat>12345</nFat></fat><dup><nDup>001</nDup><dVenc>2026-12-03</dVenc>
<vDup>617.25</vDup></dup><dup><nDup>002</nDup><dVenc>2027-01-02</dVenc><vDup>617.25</vDup></dup></cobr>
<infAdic><infCpl>Pedido do cliente 4711</infCpl></infAdic>
</infNFe></NFe>
<protNFe versao="4.00"><infProt><tpAmb>1</tpAmb>
<chNFe>35261112345678000190550010000123451000123458</chNFe>
<dhRecbto>2026-11-03T10:01:00-03:00</dhRecbto><nProt>135260001234567</nProt>
<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>
</nfeProc>)";

} // namespace

TEST(DanfeNFeXml, RowsCarryTheDocumentsValues)
{
    const DanfeDocumentoXml d = linhasDanfeXml(QByteArray(kNFe));
    ASSERT_EQ(d.linhas.size(), 2u);
    const report::Row &r = d.linhas.front();
    const struct {
        const char *coluna;
        QVariant esperado;
    } casos[] = {
        {"NFE_CHAVEACESSO", u"35261112345678000190550010000123451000123458"_s},
        {"NFE_CHAVEACESSO_2", u"3526 1112 3456 7800 0190 5500 1000 0123 4510 0012 3458"_s},
        {"nNF", u"000.012.345"_s},
        {"CNPJ_EMIT", u"12.345.678/0001-90"_s},
        {"CEP_EMIT", u"13054-700"_s},
        {"CNPJ_DEST", u"98.765.432/0001-10"_s},
        {"DT_EMISSAO", QDate(2026, 11, 3)},
        {"DT_SAIDA", QDate(2026, 11, 4)},
        {"NFE_HR_SAIDA", u"08:30"_s},
        {"VR_NF", 1234.5},
        {"NFE_PROTOCOLO_NFE", u"135260001234567"_s},
        {"NFE_DADOSFATURA", u"001 03/12/2026 617,25   002 02/01/2027 617,25"_s},
        {"FRETE_CONTA", u"0"_s},
        {"nVOL", u"17"_s},
        {"RAZAO_SOCIAL_TRA", u"Transportes Rapidos Ltda"_s},
    };
    for (const auto &c : casos)
        EXPECT_EQ(r.value(QString::fromLatin1(c.coluna)), c.esperado) << c.coluna;
    EXPECT_EQ(d.linhas[1].value(u"DESCRICAO"_s), u"FEIJAO CARIOCA 1 KG"_s);
    EXPECT_EQ(d.linhas[1].value(u"VR_TOTAL"_s).toDouble(), 634.5);
    EXPECT_EQ(d.preparo.nomeEmitente, u"Atacado Serra Azul Ltda"_s);
}

TEST(DanfeNFeXml, PrintsKeyIssuerItemsAndTotal)
{
    const QString dump = report::dumpPages(imprimeDanfeXml(QByteArray(kNFe)));
    for (const QString &texto :
         {u"3526 1112 3456 7800 0190 5500 1000 0123 4510 0012 3458"_s,
          u"Atacado Serra Azul Ltda"_s, u"ARROZ TIPO 1 PACOTE 5 KG"_s, u"FEIJAO CARIOCA 1 KG"_s,
          u"1.234,50"_s, u"135260001234567"_s})
        EXPECT_TRUE(dump.contains(texto)) << texto.toStdString();
}

TEST(DanfeNFeXml, RefusesWhatIsNotAnNFeWithItems)
{
    const char *const casos[] = {
        "not xml",
        "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\"/></NFe>",
        ("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe>"
         "<ide><serie>1</serie><nNF>1</nNF><tpNF>1</tpNF></ide></infNFe></NFe></nfeProc>"),
    };
    for (const char *xml : casos)
        EXPECT_THROW(linhasDanfeXml(QByteArray(xml)), Error) << xml;
}

// The component shows it where the program tells it to.
TEST(DanfeNFeXml, TheComponentShowsItThroughTheConfiguredPreview)
{
    const QString xml =
        u"<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe>"
        "<infNFe Id=\"NFe35241212345678000195550010000001231403020106\" versao=\"4.00\">"
        "<ide><natOp>VENDA</natOp><serie>1</serie><nNF>123</nNF><tpNF>1</tpNF></ide>"
        "<emit><CNPJ>12345678000195</CNPJ><xNome>Fornecedor Ltda</xNome></emit>"
        "<det nItem=\"1\"><prod><cProd>A1</cProd><xProd>CAFE 500 G</xProd><CFOP>5102</CFOP>"
        "<qCom>2.0000</qCom><vUnCom>10.00</vUnCom><vProd>20.00</vProd></prod></det>"
        "<total><ICMSTot><vProd>20.00</vProd><vNF>20.00</vNF></ICMSTot></total></infNFe></NFe>"
        "</nfeProc>"_s;
    ConfiguracaoNFeUtil cfg;
    QString mensagem;
    EXPECT_EQ(NFe_Util_2G(cfg).GeraDANFE(xml, {}, u"I"_s, u"N"_s, u"N"_s, {}, u"L"_s, {}, mensagem),
              7903);

    QString mostrado;
    cfg.mostraDanfe = [&mostrado](const report::Document &d, const QString &) {
        mostrado = report::dumpPages(d);
    };
    NFe_Util_2G util(cfg);
    EXPECT_EQ(util.GeraDANFE(xml, {}, u"I"_s, u"N"_s, u"N"_s, {}, u"L"_s, {}, mensagem), 7901)
        << mensagem.toStdString();
    EXPECT_TRUE(mostrado.contains(u"CAFE 500 G"_s));
    EXPECT_TRUE(mostrado.contains(u"Fornecedor Ltda"_s));

    mostrado.clear();
    EXPECT_EQ(util.GeraDANFE(u"<nfeProc/>"_s, {}, {}, {}, {}, {}, {}, {}, mensagem), 7902);
    EXPECT_FALSE(mensagem.isEmpty());
    EXPECT_TRUE(mostrado.isEmpty());
}
