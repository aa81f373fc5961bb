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

} // namespace

TEST(NFeStatusServico, EnvelopeCarriesEnvironmentAndState)
{
    PedidoStatusServico pedido;
    pedido.tpAmb = 1;
    pedido.cUF = CodigoUF(u"pr"_s);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(MontaEnvelopeStatusServico(pedido), true));
    const QDomElement cons =
        doc.documentElement().firstChildElement().firstChildElement().firstChildElement();
    EXPECT_EQ(cons.localName(), u"consStatServ"_s);
    EXPECT_EQ(cons.namespaceURI(), u"http://www.portalfiscal.inf.br/nfe"_s);
    EXPECT_EQ(cons.attribute(u"versao"_s), u"4.00"_s);
    EXPECT_EQ(cons.firstChildElement(u"tpAmb"_s).text(), u"1"_s);
    EXPECT_EQ(cons.firstChildElement(u"cUF"_s).text(), u"41"_s);
    EXPECT_EQ(cons.firstChildElement(u"xServ"_s).text(), u"STATUS"_s);
    EXPECT_EQ(CodigoUF(u"XX"_s), 0);
}

TEST(NFeStatusServico, ParsesTheAnswerAndRefusesOthers)
{
    const RetConsStatServ ret = LeRetornoStatusServico(
        StatusAnswer(107, u"Serviço em Operação"_s, u"2026-12-16T21:05:10-03:00"_s, 3),
        DocumentoFiscal::NFe);
    EXPECT_EQ(ret.cStat, 107);
    EXPECT_EQ(ret.xMotivo, u"Serviço em Operação"_s);
    EXPECT_EQ(ret.dhRecbto, u"2026-12-16T21:05:10-03:00"_s);
    EXPECT_EQ(ret.tMed, 3);
    EXPECT_EQ(ret.cUF, 35);
    EXPECT_TRUE(ret.xml.contains("retConsStatServ"));
    EXPECT_THROW(LeRetornoStatusServico("<a/>", DocumentoFiscal::NFe), Error);
    EXPECT_THROW(LeRetornoStatusServico("not xml", DocumentoFiscal::NFe), Error);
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
    QByteArray answer = StatusAnswer(107, u"Serviço em Operação"_s);
    answer.replace("retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\"",
                   "retConsStatServMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"");
    answer.replace("</retConsStatServ>", "</retConsStatServMDFe>");
    sefaz.script(200, answer);
    r = ConsultaStatusServicoMDFe(f.t.db(), 1, http);
    EXPECT_EQ(r.resultado, QString());
    EXPECT_TRUE(sefaz.lastRequest().contains("consStatServMDFe"));
}

TEST(NFeStatusServico, AStatusAnswerInAnotherNamespaceIsNoAnswer)
{
    // The NF-e answer where the MDF-e one belongs, and the other way round.
    QByteArray mdfeEmNFe = StatusAnswer(107, u"Serviço em Operação"_s);
    mdfeEmNFe.replace("<retConsStatServ ", "<retConsStatServMDFe ");
    mdfeEmNFe.replace("</retConsStatServ>", "</retConsStatServMDFe>");
    EXPECT_THROW(LeRetornoStatusServico(mdfeEmNFe, DocumentoFiscal::MDFe), RetornoStatusInvalido);
    QByteArray nfeEmMDFe = StatusAnswer(107, u"Serviço em Operação"_s);
    nfeEmMDFe.replace("http://www.portalfiscal.inf.br/nfe\"",
                      "http://www.portalfiscal.inf.br/mdfe\"");
    EXPECT_THROW(LeRetornoStatusServico(nfeEmMDFe, DocumentoFiscal::NFe), RetornoStatusInvalido);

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
