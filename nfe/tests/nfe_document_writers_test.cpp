#include "nfe_generation_support.h"

#include "nfe/nfe_closing_writer.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_header_writer.h"
#include "nfe/tests/fuso_da_maquina.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

const char *const kHomologacao =
    "<xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>";
const char *const kChaveReferida = "35240412345678000195550010000000091000000099";

FixtureInstalment parcela(int n, double valor, double desconto = 0)
{
    return {n, valor, QDate(2024, 5 + n, 2), desconto};
}

struct Caso {
    const char *nome;
    std::function<void(Geracao &, FixtureInvoice &)> prepara;
    const char *grupo; // "" the whole document
    QList<const char *> contem;
    QList<const char *> naoContem;
    // Changes to rows the invoice brings (the invoice itself, its order).
    std::function<void(Geracao &)> depois = {};
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

const Caso kCasos[] = {
    {"Homologação usa destinatário substituto",
     [](Geracao &g, FixtureInvoice &) { g.exec("UPDATE NFE_STATUS SET AMBIENTE = '2'"); },
     "dest",
     {"<dest><CNPJ>99999999000191</CNPJ>", kHomologacao, "<indIEDest>9</indIEDest>"},
     {"<IE>", "11222333000181"}},
    {"Homologação com dados do destinatário mantém o nome de homologação",
     [](Geracao &g, FixtureInvoice &) {
         g.exec("UPDATE NFE_STATUS SET AMBIENTE = '2', ENVIA_DADOS_ORIG_DEST = 'S'");
     },
     "dest",
     {"<CNPJ>11222333000181</CNPJ>", kHomologacao, "<indIEDest>1</indIEDest><IE>110042490114</IE>"},
     {"Mercado Bom"}},
    {"Homologação com destinatário substituto é operação com consumidor final",
     [](Geracao &g, FixtureInvoice &) { g.exec("UPDATE NFE_STATUS SET AMBIENTE = '2'"); },
     "ide",
     {"<indFinal>1</indFinal>"},
     {"<indFinal>0</indFinal>"}},
    {"Homologação com dados do destinatário mantém o indicador da nota",
     [](Geracao &g, FixtureInvoice &) {
         g.exec("UPDATE NFE_STATUS SET AMBIENTE = '2', ENVIA_DADOS_ORIG_DEST = 'S'");
     },
     "ide",
     {"<indFinal>0</indFinal>"},
     {"<indFinal>1</indFinal>"}},
    {"Destinatário estrangeiro",
     [](Geracao &g, FixtureInvoice &n) {
         n.codCli = g.f.addCustomer(s("Importadora del Plata"), s("EX"));
         // A sale abroad goes out under an export CFOP.
         n.cfop = s("7102");
         for (FixtureItem &i : n.items)
             i.cfop = s("7102");
     },
     "dest",
     {"<idEstrangeiro>AR123456</idEstrangeiro>", "<UF>EX</UF>", "<indIEDest>9</indIEDest>"},
     {"<CNPJ>", "<CPF>", "<IE>"}},
    {"Bairro do emitente vazio",
     [](Geracao &g, FixtureInvoice &) { g.exec("UPDATE TDIVISAO SET BAIRRO = NULL"); },
     "emit",
     {"<xBairro>NAO INFORMADO</xBairro>"},
     {}},
    {"Emitente sem nome fantasia nem telefone",
     [](Geracao &g, FixtureInvoice &) {
         g.exec("UPDATE TDIVISAO SET NOME_FANTASIA = ' ', TELEFONES = NULL");
     },
     "emit",
     {"</xNome><enderEmit>", "<xPais>Brasil</xPais></enderEmit>"},
     {"<xFant>", "<fone>"}},
    {"Parcelas acima do valor da nota",
     [](Geracao &, FixtureInvoice &n) {
         n = notaCom(1, 100);
         n.parcelas = {parcela(1, 40), parcela(2, 40), parcela(3, 40)};
     },
     "cobr",
     {"<fat><nFat>1</nFat><vOrig>100.00</vOrig><vDesc>0.00</vDesc><vLiq>100.00</vLiq></fat>",
      "<dup><nDup>001</nDup><dVenc>2024-06-02</dVenc><vDup>40.00</vDup></dup>",
      "<dup><nDup>002</nDup><dVenc>2024-07-02</dVenc><vDup>40.00</vDup></dup>",
      "<dup><nDup>003</nDup><dVenc>2024-08-02</dVenc><vDup>20.00</vDup></dup>"},
     {}},
    {"Parcela toda descontada não vira duplicata",
     [](Geracao &, FixtureInvoice &n) {
         n = notaCom(1, 100);
         n.parcelas = {parcela(1, 50, 50), parcela(2, 50)};
     },
     "cobr",
     {"<vDesc>50.00</vDesc><vLiq>50.00</vLiq>", "<nDup>002</nDup>"},
     {"<nDup>001</nDup>"}},
    {"Pesos em texto brasileiro",
     [](Geracao &, FixtureInvoice &n) { n.pesoLiq = s("1.234,500"); },
     "vol",
     {"<pesoL>1234.500</pesoL></vol>"},
     {"<pesoB>"}},
    {"Devolução referencia a nota devolvida e não cobra",
     [](Geracao &, FixtureInvoice &n) {
         n.chaveNFDevol = s(kChaveReferida);
         n.parcelas = {parcela(1, 10)};
     },
     "",
     {"<finNFe>4</finNFe>",
      "<NFref><refNFe>35240412345678000195550010000000091000000099</refNFe>"
      "</NFref>",
      "<tPag>90</tPag><vPag>0.00</vPag>"},
     {"<cobr>"}},
    {"Chave devolvida com 43 caracteres não é referida",
     [](Geracao &, FixtureInvoice &n) { n.chaveNFDevol = s(kChaveReferida).left(43); },
     "ide",
     {"<finNFe>4</finNFe>"},
     {"<NFref>"}},
    {"Complementar referencia só a nota complementada",
     [](Geracao &, FixtureInvoice &n) { n.chaveNFDevol = s(kChaveReferida); },
     "ide",
     {"<finNFe>2</finNFe>", "<NFref><refNFe>35240412345678000195550010000000081000000088</refNFe>"
                            "</NFref></ide>"},
     {kChaveReferida},
     [](Geracao &g) {
         g.exec("UPDATE NF_LANC SET NFE_CHAVEACESSO_NFCOMP = "
                "'35240412345678000195550010000000081000000088'");
         g.exec("UPDATE NF_TRAT_FISC SET CST_PIS_COMPL = '49', CST_COFINS_COMPL = '49'");
     }},
    {"Tipo de emissão SVC-RS",
     [](Geracao &g, FixtureInvoice &) { g.valores.TipoEmissaoNFe = 7; },
     "ide",
     {"<tpEmis>7</tpEmis>"},
     {}},
    {"Contingência sem justificativa",
     [](Geracao &g, FixtureInvoice &) {
         g.exec("UPDATE NFE_STATUS SET TIPO_OPERACAO = '2'");
         g.valores.DataHoraContingenciaNFe = s("02/05/2024 14:03:55");
     },
     "ide",
     {},
     {"<dhCont>", "<xJust>"}},
    {"Contingência SVC com a justificativa da filial",
     [](Geracao &g, FixtureInvoice &) {
         g.exec("UPDATE NFE_STATUS SET TIPO_OPERACAO = '3'");
         g.exec("UPDATE NF_CFG_P SET JUSTIFICATIVA_SCAN = 'Falha de comunicação com a SEFAZ'");
         g.valores.DataHoraContingenciaNFe = s("2024-05-02T14:03:55-03:00");
     },
     "ide",
     {"<dhCont>2024-05-02T14:03:55-03:00</dhCont><xJust>Falha de comunicacao com a SEFAZ</xJust>"},
     {}},
    {"Saída destacada",
     [](Geracao &g, FixtureInvoice &) {
         g.exec("UPDATE NFE_PARAMETROS SET DESTACA_DT_SAIDA = 'S'");
     },
     "ide",
     {"<dhSaiEnt>2024-05-02T10:30:00-03:00</dhSaiEnt>"},
     {}},
    {"Sem FCP antes de dezembro de 2015",
     [](Geracao &, FixtureInvoice &n) { n.emissao = QDate(2015, 11, 30); },
     "total",
     {},
     {"<vFCP>"}},
    {"FCP a partir de dezembro de 2015",
     [](Geracao &, FixtureInvoice &n) { n.emissao = QDate(2015, 12, 1); },
     "total",
     {"<vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP><vBCST>"},
     {"<vFCPUFDest>"}},
    {"Consumidor final de outro estado",
     [](Geracao &g, FixtureInvoice &n) {
         n.codCli = g.f.addCustomer(s("Consumidor"), s("RJ"));
         g.exec("UPDATE TCLIENTES SET IE = NULL WHERE UF = 'RJ'");
         n.items[0].ufDest = true;
         n.items[0].ufDestFcp = 0.2;
         n.items[0].ufDestIcms = 0.6;
         n.items[0].ufDestRemet = 0;
         n.cfop = s("6102");
     },
     "total",
     {"<vFCPUFDest>0.20</vFCPUFDest><vICMSUFDest>0.60</vICMSUFDest>"
      "<vICMSUFRemet>0.00</vICMSUFRemet><vFCP>0.00</vFCP>"},
     {},
     [](Geracao &g) { g.exec("UPDATE NF_LANC SET IND_FINAL = 1"); }},
    {"Forma de pagamento 99 com descrição",
     [](Geracao &g, FixtureInvoice &n) {
         g.exec("UPDATE TCPG SET FPG_NFE = '99', DESCRICAO_MEIODEPAGAMENTO = 'Vale'");
         n.parcelas = {parcela(1, 10)};
     },
     "pag",
     {"<tPag>99</tPag><xPag>Vale</xPag><vPag>10.00</vPag>"},
     {}},
    {"Forma de pagamento 99 sem descrição",
     [](Geracao &g, FixtureInvoice &n) {
         g.exec("UPDATE TCPG SET FPG_NFE = '99', DESCRICAO_MEIODEPAGAMENTO = NULL");
         n.parcelas = {parcela(1, 10)};
     },
     "pag",
     {"<tPag>99</tPag><vPag>10.00</vPag>"},
     {"<xPag>"}},
    {"Indicador de pagamento em branco",
     [](Geracao &g, FixtureInvoice &n) {
         g.exec("UPDATE NFE_PARAMETROS SET ENVIA_DUP_MERCANTIL = 'S', ENVIA_IND_PAG = 'S'");
         g.exec("UPDATE TCPG SET NFE_INDICADOR_PAG = NULL");
         n.parcelas = {parcela(1, 10)};
     },
     "pag",
     {"<detPag><tPag>14</tPag><vPag>10.00</vPag>"},
     {"<indPag>"}},
    {"Duplicata mercantil",
     [](Geracao &g, FixtureInvoice &n) {
         g.exec("UPDATE NFE_PARAMETROS SET ENVIA_DUP_MERCANTIL = 'S', ENVIA_IND_PAG = 'S'");
         n.parcelas = {parcela(1, 10)};
     },
     "pag",
     {"<detPag><indPag>1</indPag><tPag>14</tPag><vPag>10.00</vPag>"},
     {}},
    {"Sem parcelas: sem pagamento e sem cobrança",
     [](Geracao &, FixtureInvoice &) {},
     "",
     {"<pag><detPag><tPag>90</tPag><vPag>0.00</vPag></detPag></pag>"},
     {"<cobr>", "<infAdic>"}},
    {"Frete por conta do destinatário",
     [](Geracao &, FixtureInvoice &) {},
     "transp",
     {"<transp><modFrete>1</modFrete><vol>"},
     {"<transporta>"},
     [](Geracao &g) { g.exec("UPDATE NF_LANC SET FRETE_CONTA = '1'"); }},
    {"Veículo destacado",
     [](Geracao &g, FixtureInvoice &) {
         g.exec("UPDATE NFE_PARAMETROS SET DESTACA_PLACA_VEICULO = 'S'");
     },
     "transp",
     {"</transporta><veicTransp><placa>ABC1D23</placa><UF>SP</UF><RNTC>12345678</RNTC>"
      "</veicTransp><reboque><placa>ABC1D23</placa><UF>SP</UF><RNTC>12345678</RNTC></reboque>"},
     {}},
    {"Vendedor nas observações do contribuinte",
     [](Geracao &g, FixtureInvoice &n) {
         g.exec("UPDATE NFE_PARAMETROS SET INTEGRACAO_PANALINK = 'S'");
         n.codVend = 1;
     },
     "",
     {"<infAdic><obsCont xCampo=\"xCodNomVen\"><xTexto>1-VENDEDOR UM</xTexto></obsCont>"
      "</infAdic>"},
     {}},
    {"Textos fiscais dos itens 1 e 3 e observação da nota",
     [](Geracao &, FixtureInvoice &n) {
         n.items[0].codFiscal = 1;
         n.items << FixtureItem() << n.items[0];
         n.obs = s("Entregar pela manhã");
     },
     "infAdic",
     {"<infCpl>It: 1,3 Base de cálculo do ICMS reduzida conforme RICMS/SPEntregar pela manhã"
      "</infCpl>"},
     {}},
    {"Autorizados a baixar o documento",
     [](Geracao &g, FixtureInvoice &) {
         g.exec("INSERT INTO NFE_AUTORIZACAO (COD_EMP, COD_DIV, DOC) VALUES (1, 1, '12345678901'),"
                " (1, 1, '99888777000166'), (1, 1, '123')");
     },
     "",
     {"<autXML><CPF>12345678901</CPF></autXML>", "<autXML><CNPJ>99888777000166</CNPJ></autXML>",
      "<autXML></autXML>"},
     {}},
    {"Chaves de CF-e dos pedidos",
     [](Geracao &, FixtureInvoice &n) { n.codVend = 1; },
     "ide",
     {"<NFref><refNFe>35240512345678000195590000000000010000000017</refNFe></NFref></ide>"},
     {},
     [](Geracao &g) {
         g.exec("UPDATE PV_PEDIDO SET NUMVENPDV = '77'");
         g.exec("INSERT INTO PV_PEDIDO_AUX_CUPOM (COD_EMP, COD_PED, CHV_CFE) VALUES (1, 1, "
                "'35240512345678000195590000000000010000000017')");
     }},
};

class NFeDocumentWriters : public ::testing::TestWithParam<Caso> {};

} // namespace

TEST_P(NFeDocumentWriters, WritesTheGroupAsTheInvoiceAsks)
{
    const Caso &caso = GetParam();
    Geracao g;
    FixtureInvoice n = notaCom(1);
    caso.prepara(g, n);
    const int lanc = g.f.addInvoice(n);
    if (caso.depois)
        caso.depois(g);
    g.gera();
    const QString doc = g.documento(lanc);
    ASSERT_FALSE(doc.isEmpty()) << g.log.linhas.join(s("\n")).toStdString();
    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(doc.toUtf8(), true)) << doc.toStdString();
    const QString trecho = *caso.grupo ? grupo(doc, caso.grupo) : doc;
    for (const char *esperado : caso.contem)
        EXPECT_TRUE(trecho.contains(s(esperado))) << esperado << "\nin " << trecho.toStdString();
    for (const char *ausente : caso.naoContem)
        EXPECT_FALSE(trecho.contains(s(ausente))) << ausente << "\nin " << trecho.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, NFeDocumentWriters, ::testing::ValuesIn(kCasos));

// The note's emission and exit times, kept without a zone, are the issuer's clock on a machine
// in any zone.
TEST(NFeDocumentWritersTimes, EmissionAndExitTimesAreTheSameWhateverTheMachinesZone)
{
    for (const char *tz : tarvo::nfe::testing::kFusosDaMaquina) {
        SCOPED_TRACE(tz);
        tarvo::nfe::testing::FusoDaMaquina fuso(tz);
        Geracao g;
        g.exec("UPDATE NFE_PARAMETROS SET DESTACA_DT_SAIDA = 'S'");
        const int lanc = g.f.addInvoice(notaCom(1));
        g.gera();
        const QString ide = grupo(g.documento(lanc), "ide");
        for (const char *t : {"<dhEmi>2024-05-02T10:00:00-03:00</dhEmi>",
                              "<dhSaiEnt>2024-05-02T10:30:00-03:00</dhSaiEnt>"})
            EXPECT_TRUE(ide.contains(s(t))) << t << "\nin " << ide.toStdString();
    }
}

TEST(NFeDocumentWritersOrder, CustomerOrderNumberThroughTheInvoicesOrder)
{
    Geracao g;
    FixtureInvoice n = notaCom(1);
    n.obsPedido = s("XYZ #PED: 4711# ABC");
    g.f.addInvoice(n);
    n.obsPedido = s("#PED: A12#");
    g.f.addInvoice(n);
    ContextoGeracaoNFe c(g.dm, g.valores, 1);
    const db::RowSet linhas = SP_NFE_CONSNFPARAXML(g.f.db(), {.PCOD_EMP = 1, .PCOD_DIV = 1});
    ASSERT_EQ(linhas.size(), 2);
    c.linha = LinhaNFe(linhas, 0);
    EXPECT_EQ(NumeroPedidoClienteObs(c), s("4711"));
    c.linha = LinhaNFe(linhas, 1);
    EXPECT_EQ(NumeroPedidoClienteObs(c), QString());
}
