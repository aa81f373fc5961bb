#include "nfe/status_servico.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/testing/test_database.h"
#include "nfe/nfe_schema.h"
#include "nfe/tests/nfe_test_support.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::nfe::testing::FakeSefaz;
using tarvo::nfe::testing::StatusAnswer;
using tarvo::testing::TestDatabase;

namespace {

struct Fixture {
    TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, registerNfeSchema}};
    Fixture()
    {
        t.db().exec(u"INSERT INTO NFE_STATUS (COD_DIV_PADRAO, AMBIENTE, TIPO_OPERACAO) "
                    "VALUES (1, '2', '1')"_s);
        t.db().exec(u"INSERT INTO NFE_PARAMETROS (NFE_COD_DIV, UF_EMISSAO) VALUES (1, 'SP')"_s);
    }
    void setUrl(const QString &url)
    {
        t.db().exec(u"UPDATE NFE_PARAMETROS SET URL_STATUS_SERVICO = ?"_s, {url});
    }
};

// The status answer of the fake authority as the MDF-e service gives it.
QByteArray RespostaMDFe(int cStat, const QString &xMotivo, const QString &dhRecbto = {},
                        int tMed = 1)
{
    QByteArray answer = StatusAnswer(cStat, xMotivo, dhRecbto, tMed);
    answer.replace("retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\"",
                   "retConsStatServMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"");
    answer.replace("</retConsStatServ>", "</retConsStatServMDFe>");
    return answer;
}

} // namespace

TEST(NFeStatusServico, EnvelopeCarriesTheEnvironment)
{
    PedidoStatusServico pedido;
    pedido.tpAmb = 1;
    EXPECT_EQ(MontaEnvelopeStatusServico(pedido),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope xmlns:soap12=\""
              "http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><mdfeDadosMsg xmlns=\""
              "http://www.portalfiscal.inf.br/mdfe/wsdl/MDFeStatusServico\"><consStatServMDFe "
              "xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><tpAmb>1</tpAmb>"
              "<xServ>STATUS</xServ></consStatServMDFe></mdfeDadosMsg></soap12:Body>"
              "</soap12:Envelope>");
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(MontaEnvelopeStatusServico(pedido), true));
    const QDomElement cons =
        doc.documentElement().firstChildElement().firstChildElement().firstChildElement();
    EXPECT_EQ(cons.localName(), u"consStatServMDFe"_s);
    EXPECT_EQ(cons.namespaceURI(), u"http://www.portalfiscal.inf.br/mdfe"_s);
    EXPECT_EQ(CodigoUF(u"pr"_s), 41);
    EXPECT_EQ(CodigoUF(u"XX"_s), 0);
}

TEST(NFeStatusServico, ParsesTheAnswerAndRefusesOthers)
{
    const RetConsStatServ ret = LeRetornoStatusServico(
        RespostaMDFe(107, u"Serviço em Operação"_s, u"2026-12-16T21:05:10-03:00"_s, 3));
    EXPECT_EQ(ret.cStat, 107);
    EXPECT_EQ(ret.xMotivo, u"Serviço em Operação"_s);
    EXPECT_EQ(ret.dhRecbto, u"2026-12-16T21:05:10-03:00"_s);
    EXPECT_EQ(ret.tMed, 3);
    EXPECT_EQ(ret.cUF, 35);
    EXPECT_TRUE(ret.xml.contains("retConsStatServMDFe"));
    EXPECT_THROW(LeRetornoStatusServico("<a/>"), Error);
    EXPECT_THROW(LeRetornoStatusServico("not xml"), Error);
}

TEST(NFeStatusServico, MdfeUsesItsOwnAddress)
{
    Fixture f;
    FakeSefaz sefaz;
    NfeStatusServicoHttp http(5000);
    f.setUrl(sefaz.url());
    ResultadoStatusServico r = ConsultaStatusServicoMDFe(f.t.db(), 1, http);
    EXPECT_EQ(r.resultado, u"Serviço de status do MDF-e não configurado para a filial."_s);

    f.t.db().exec(u"UPDATE NFE_PARAMETROS SET URL_STATUS_SERVICO_MDFE = ?"_s, {sefaz.url()});
    sefaz.script(200, RespostaMDFe(107, u"Serviço em Operação"_s));
    r = ConsultaStatusServicoMDFe(f.t.db(), 1, http);
    EXPECT_EQ(r.resultado, QString());
    EXPECT_TRUE(sefaz.lastRequest().contains("consStatServMDFe"));
}

TEST(NFeStatusServico, AStatusAnswerInAnotherNamespaceIsNoAnswer)
{
    // The MDF-e answer's name in the NF-e namespace, and the NF-e answer itself.
    QByteArray mdfeEmNFe = StatusAnswer(107, u"Serviço em Operação"_s);
    mdfeEmNFe.replace("<retConsStatServ ", "<retConsStatServMDFe ");
    mdfeEmNFe.replace("</retConsStatServ>", "</retConsStatServMDFe>");
    EXPECT_THROW(LeRetornoStatusServico(mdfeEmNFe), RetornoStatusInvalido);
    EXPECT_THROW(LeRetornoStatusServico(StatusAnswer(107, u"Serviço em Operação"_s)),
                 RetornoStatusInvalido);

    // Through the MDF-e status: reported, never taken for an outage, no answer file kept.
    Fixture f;
    FakeSefaz sefaz;
    NfeStatusServicoHttp http(5000);
    QTemporaryDir pasta;
    f.t.db().exec(u"UPDATE NFE_PARAMETROS SET URL_STATUS_SERVICO_MDFE = ?, PATHXML_MDFE = ?"_s,
                  {sefaz.url(), pasta.path()});
    sefaz.script(200, mdfeEmNFe);
    EXPECT_THROW(ConsultaStatusServicoMDFe(f.t.db(), 1, http), RetornoStatusInvalido);
    EXPECT_FALSE(QFile::exists(pasta.filePath(u"RETSTATUSSERVICOMDFE.xml"_s)));
}
