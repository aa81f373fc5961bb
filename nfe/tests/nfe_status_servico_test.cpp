#include "nfe/status_servico.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/testing/test_database.h"
#include "nfe/nfe_schema.h"
#include "nfe/tests/nfe_test_support.h"

#include <QDomDocument>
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

// A port nobody listens on.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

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

TEST(NFeStatusServico, InOperationAgainstFakeService)
{
    Fixture f;
    FakeSefaz sefaz;
    ASSERT_NE(sefaz.port(), 0);
    sefaz.script(200,
                 StatusAnswer(107, u"Serviço em Operação"_s, u"2026-12-16T21:05:10-03:00"_s, 2));
    f.setUrl(sefaz.url());
    QTemporaryDir dir;
    f.t.db().exec(u"UPDATE NFE_PARAMETROS SET PATHXML_STATUS_SERVICO = ?"_s, {dir.path()});

    NfeStatusServicoHttp http(5000);
    const ResultadoStatusServico r = ConsultaStatusServicoNFe(f.t.db(), 1, http);
    EXPECT_EQ(r.resultado, QString());
    EXPECT_EQ(r.mensagem, u"Serviço em Operação"_s);
    EXPECT_EQ(r.dataHora, u"16/12/2026 21:05:10"_s);
    EXPECT_EQ(r.tempoResposta, u"2"_s);
    // The request carried the branch's state and environment.
    const QByteArray request = sefaz.lastRequest();
    EXPECT_TRUE(request.contains("<cUF>35</cUF>")) << request.constData();
    EXPECT_TRUE(request.contains("<tpAmb>2</tpAmb>"));
    EXPECT_TRUE(QFile::exists(dir.filePath(u"RETSTATUSSERVICO.xml"_s)));
}

TEST(NFeStatusServico, FailuresGiveAResultText)
{
    Fixture f;
    FakeSefaz sefaz;
    NfeStatusServicoHttp http(5000);
    const QRegularExpression stamp(u"^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"_s);

    // Not configured: unavailable, never in operation; the service is not asked.
    ResultadoStatusServico r = ConsultaStatusServicoNFe(f.t.db(), 1, http);
    EXPECT_EQ(r.resultado, u"Serviço de status da NF-e não configurado para a filial."_s);
    EXPECT_TRUE(stamp.match(r.dataHora).hasMatch()) << r.dataHora.toStdString();
    EXPECT_EQ(r.tempoResposta, u"1"_s);

    // No branch parameters.
    r = ConsultaStatusServicoNFe(f.t.db(), 9, http);
    EXPECT_EQ(r.resultado, u"Filial não cadastrada para emissão de NFe"_s);

    // Stopped service: answered, but not in operation.
    f.setUrl(sefaz.url());
    sefaz.script(200, StatusAnswer(109, u"Serviço Paralisado sem Previsão"_s));
    r = ConsultaStatusServicoNFe(f.t.db(), 1, http);
    EXPECT_EQ(r.resultado, u"109 - Serviço Paralisado sem Previsão"_s);

    // HTTP error and unreachable service.
    sefaz.script(500, "oops");
    r = ConsultaStatusServicoNFe(f.t.db(), 1, http);
    EXPECT_EQ(r.resultado, u"O serviço respondeu com o código HTTP 500."_s);
    f.setUrl(u"http://127.0.0.1:%1/ws"_s.arg(closedPort()));
    r = ConsultaStatusServicoNFe(f.t.db(), 1, http);
    EXPECT_FALSE(r.resultado.trimmed().isEmpty());
    EXPECT_EQ(sefaz.requests(), 2);
}

TEST(NFeStatusServico, SvcModeResults)
{
    Fixture f;
    FakeSefaz sefaz;
    NfeStatusServicoHttp http(5000);
    f.t.db().exec(u"UPDATE NFE_STATUS SET TIPO_OPERACAO = '3'"_s);
    f.setUrl(sefaz.url());
    const struct {
        int cStat;
        const char *expected;
    } cases[] = {{107, "SVC - Normal"},
                 {113, "SVC em processo de desativação - Inoperante"},
                 {114, "SVC - Desabilitado"}};
    for (const auto &c : cases) {
        sefaz.script(200, StatusAnswer(c.cStat, u"x"_s));
        EXPECT_EQ(ConsultaStatusServicoNFe(f.t.db(), 1, http).resultado,
                  QString::fromUtf8(c.expected));
    }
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
