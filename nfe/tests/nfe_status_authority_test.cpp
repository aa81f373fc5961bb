// The status query end to end: the NF-e component against the fake authority over 127.0.0.1,
// with the A1 certificate as the client's and the authority's certificate checked.

#include "nfe/nfe_status_service.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/text_scrambler.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "nfe/nfe_certificate.h"
#include "nfe/nfe_schema.h"
#include "nfe/nfe_session.h"
#include "nfe/nfe_util_2g_component.h"
#include "nfe/status_sefaz.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/support/fake_authority.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::nfe::testing::FakeAuthority;
using tarvo::nfe::testing::RespostaRoteirizada;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// A file that cannot be opened reads as an empty array, so a missing answer file fails the content
// checks that follow instead of raising an error here.
QByteArray leArquivo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Listening on port 0 lets the system pick a free port. Once the listener is closed nothing
// answers there, which gives the failure test an address that refuses connections.
quint16 portaFechada()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// One branch in MA, set up in a real test database, with the fake authority standing in for both
// authorisers the tests reach. The database is declared before the data module because the module
// is built on it.
struct Fixture {
    TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, registerNfeSchema}};
    TdmNFe dm{t.db()};
    FakeAuthority autoridade;
    QTemporaryDir pasta;
    QHash<QString, QString> enderecos;
    ValoresNFe valores;
    QString dataHora, mensagem, tempo, retorno;

    // The argument becomes TIPO_OPERACAO. In these tests "1" is normal emission, "2" contingency
    // and "3" the SVC.
    explicit Fixture(const char *operacao = "1")
    {
        t.db().exec(u"INSERT INTO NFE_STATUS (COD_DIV_PADRAO, AMBIENTE, TIPO_OPERACAO, "
                    "TIMEOUT_SERVICO) VALUES (1, '2', ?, 5)"_s,
                    {QString::fromLatin1(operacao)});
        // The password is stored in scrambled form and comes back in instala() through
        // SenhasCertificados. The temporary folder is the one where arquivo() later looks for the
        // saved answer.
        t.db().exec(u"INSERT INTO NFE_PARAMETROS (NFE_COD_DIV, UF_EMISSAO, "
                    "PATH_CERTIFICADO_DIGITAL, SENHA_CERTIFICADO_DIGITAL, PATHXML_STATUS_SERVICO)"
                    " VALUES (1, 'MA', ?, ?, ?)"_s,
                    {autoridade.certificadoCliente(),
                     CriptografaTexto(autoridade.senhaCliente(), u"E"_s), pasta.path() + u"/"_s});
        // Keys are authoriser, environment and service joined by dots, such as
        // "SVAN.2.NFeStatusServico4". The 2 has to agree with the AMBIENTE stored above, or the
        // query finds no address.
        for (const char *codigo : {"SVAN", "SVC-RS"})
            enderecos.insert(QString::fromLatin1(codigo) + u".2.NFeStatusServico4"_s,
                             autoridade.url(QString::fromLatin1(codigo), u"NFeStatusServico4"_s));
        // This comes after the inserts and the address map, because instala() reads the passwords
        // from the database and copies the map as it stands.
        instala();
        fixaRelogioStatusNFe(QDateTime(QDate(2024, 5, 2), QTime(14, 3, 55)));
    }
    ~Fixture()
    {
        // The clock and the component factory are set through free functions and outlive the
        // fixture, so both are put back here. Otherwise the next test would run with this one's
        // time and addresses.
        fixaRelogioStatusNFe(std::nullopt);
        instalaFabricaNFeUtil({});
    }
    // The factory captures copies of the passwords, addresses and CA, so it does not depend on the
    // fixture's members. In return, a later change to enderecos has no effect until instala() is
    // called again.
    void instala()
    {
        const QHash<QString, QString> senhas = SenhasCertificados(t.db());
        const QHash<QString, QString> urls = enderecos;
        const QString ca = autoridade.caPem();
        instalaFabricaNFeUtil([senhas, urls, ca]() {
            ConfiguracaoNFeUtil c;
            c.enderecos = urls;
            c.caAutorizadores = ca;
            c.timeoutSegundos = 30;
            // The lookup trims the certificate path first. A path that is not in the map yields an
            // empty password, not an error.
            c.senhaCertificado = [senhas](const QString &cert) {
                return senhas.value(cert.trimmed());
            };
            return std::make_unique<NFe_Util_2G>(c);
        });
    }
    void consulta()
    {
        ConsultaStatusServicoNFe(dm, valores, dataHora, mensagem, tempo, 1, retorno);
    }
    QString arquivo() const { return pasta.filePath(u"RETSTATUSSERVICO.xml"_s); }
    QString operacao()
    {
        return t.db().scalar(u"SELECT TIPO_OPERACAO FROM NFE_STATUS"_s).toString();
    }
};

} // namespace

TEST(NFeStatusAuthority, InOperationMeansNormalEmissionAndKeepsTheAnswer)
{
    Fixture f;
    f.consulta();
    EXPECT_EQ(f.valores.TipoEmissaoNFe, 1);
    EXPECT_TRUE(f.retorno.isEmpty());
    EXPECT_EQ(f.tempo, u"1"_s);
    const QByteArray guardado = leArquivo(f.arquivo());
    EXPECT_TRUE(guardado.startsWith("<retConsStatServ")) << guardado.constData();
    EXPECT_TRUE(guardado.contains("<cStat>107</cStat>"));
    ASSERT_EQ(f.autoridade.requisicoes().size(), 1);
    EXPECT_EQ(f.autoridade.requisicoes().at(0).autorizador, u"SVAN"_s); // MA's authoriser
    EXPECT_TRUE(f.autoridade.requisicoes().at(0).mensagem.contains("<cUF>21</cUF>"));

    // The second query on the same fixture gets an answer without tMed, and the reported time must
    // still be "1".
    RespostaRoteirizada semTempo;
    semTempo.semTMed = true;
    f.autoridade.roteiro(u"NFeStatusServico4"_s, semTempo);
    f.consulta();
    EXPECT_EQ(f.tempo, u"1"_s);
}

// cStat 108 makes the panel ask once. Yes stores mode "2" with emission type 2, while no leaves
// both at 1.
TEST(NFeStatusAuthority, AStoppedServiceAsksAboutContingency)
{
    const struct {
        bool sim;
        const char *modo;
        int emissao;
    } cases[] = {{true, "2", 2}, {false, "1", 1}};
    for (const auto &c : cases) {
        Fixture f;
        RespostaRoteirizada parada;
        parada.cStat = 108;
        f.autoridade.roteiro(u"NFeStatusServico4"_s, parada);
        // The NF-e query goes through the installed component factory, so no transport object is
        // needed here.
        StatusSefaz painel(f.dm, nullptr);
        ScriptedMessages caixas;
        c.sim ? caixas.answerYes() : caixas.answerNo();
        painel.AtualizaPainelStatusNFe(1);
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_EQ(f.operacao(), QString::fromLatin1(c.modo));
        EXPECT_EQ(painel.valores.TipoEmissaoNFe, c.emissao);
        const QByteArray guardado = leArquivo(f.arquivo());
        // For 108 the saved file is not in the shape seen for 107. It begins with an XML
        // declaration, names the state in xUF instead of giving cUF, and writes the date as
        // dd/MM/yyyy.
        EXPECT_TRUE(
            guardado.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><retConsStatServ "
                                "versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                                "<tpAmb>2</tpAmb><cStat>108</cStat><xMotivo>"))
            << guardado.constData();
        EXPECT_TRUE(guardado.endsWith("</xMotivo><xUF>MA</xUF><dhRecbto>02/05/2024 14:03:55"
                                      "</dhRecbto><tMed>1</tMed></retConsStatServ>"));
        // This route breaks the panel text with a lone \r, while the texts checked after
        // actStatusExecute use \r\n. The two are compared exactly, so they cannot be unified
        // without changing the tests.
        if (c.sim)
            EXPECT_EQ(painel.Painel().status,
                      u"Status de Operação NFe :          \r      CONTINGÊNCIA"_s);
        else
            EXPECT_EQ(painel.Painel().status,
                      u"Status de Operação NFe :          \r           Normal"_s);
    }
}

// The two blocks separate a connection that never opens, with codes 5001 to 5017, from a reply
// that cannot be used, with codes 5101 to 5105.
TEST(NFeStatusAuthority, TransportAndAnswerFailures)
{
    {
        Fixture f;
        f.enderecos[u"SVAN.2.NFeStatusServico4"_s] =
            u"https://127.0.0.1:%1/SVAN/NFeStatusServico4"_s.arg(portaFechada());
        // The factory still holds the old address map, so it is installed again to pick up the
        // closed port.
        f.instala();
        f.consulta();
        EXPECT_EQ(f.mensagem, u"Falha na tentativa de consumir o WS (problema de conexão/rede)"_s);
        const QByteArray guardado = leArquivo(f.arquivo());
        // "<cStat>" has seven characters, so mid() starts right at the code and takes four digits:
        // "<cStat>5007<" gives 5007. An empty file gives 0, which fails the lower bound.
        const int codigo = guardado.mid(guardado.indexOf("<cStat>") + 7, 4).toInt();
        EXPECT_GE(codigo, 5001);
        EXPECT_LE(codigo, 5017);
        EXPECT_EQ(f.valores.TipoEmissaoNFe, 2);
    }
    {
        Fixture f;
        RespostaRoteirizada erro;
        // The server is reached and replies with status 500, so this counts as a problem with the
        // answer, not with the connection.
        erro.tipo = RespostaRoteirizada::Tipo::HttpErro;
        erro.httpStatus = 500;
        f.autoridade.roteiro(u"NFeStatusServico4"_s, erro);
        f.consulta();
        EXPECT_EQ(f.mensagem, u"Falha no tratamento do XML de resposta do WS (problema na "
                              "resposta do WS)"_s);
        const QByteArray guardado = leArquivo(f.arquivo());
        const int codigo = guardado.mid(guardado.indexOf("<cStat>") + 7, 4).toInt();
        EXPECT_GE(codigo, 5101);
        EXPECT_LE(codigo, 5105);
    }
}

// Mode "3" sends the query to the state's SVC instead of its usual authoriser. The single recorded
// request proves that SVAN was not asked as well.
TEST(NFeStatusAuthority, SvcOperationAsksTheStatesSvc)
{
    Fixture f("3");
    f.consulta();
    EXPECT_EQ(f.valores.TipoEmissaoNFe, 7); // MA's SVC is SVC-RS
    EXPECT_EQ(f.retorno, u"SVC - Normal"_s);
    ASSERT_EQ(f.autoridade.requisicoes().size(), 1);
    EXPECT_EQ(f.autoridade.requisicoes().at(0).autorizador, u"SVC-RS"_s);
}

TEST(NFeStatusAuthority, AnAnswerThatIsNoStatusDocumentChangesNothing)
{
    struct Caso {
        const char *nome;
        RespostaRoteirizada::Tipo tipo;
        const char *documento;
    };
    // The first two documents carry the stop codes 108 and 109 but have a wrong or absent
    // namespace. They show that a code is not acted on unless the document around it is a valid
    // status answer.
    const Caso casos[] = {
        {"namespace errado", RespostaRoteirizada::Tipo::Documento,
         "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/outro\" versao=\"4.00\">"
         "<tpAmb>2</tpAmb><verAplic>SVAN</verAplic><cStat>108</cStat><xMotivo>Servico "
         "Paralisado</xMotivo><cUF>21</cUF><dhRecbto>2024-05-02T14:03:55-03:00</dhRecbto>"
         "<tMed>1</tMed></retConsStatServ>"},
        {"sem namespace", RespostaRoteirizada::Tipo::Documento,
         "<retConsStatServ versao=\"4.00\"><tpAmb>2</tpAmb><cStat>109</cStat>"
         "<xMotivo>Servico Paralisado</xMotivo></retConsStatServ>"},
        {"não é XML", RespostaRoteirizada::Tipo::Lixo, ""},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Fixture f;
        // A contingency the user entered earlier, with its justification and answer file.
        f.t.db().exec(u"UPDATE NFE_STATUS SET TIPO_OPERACAO = '2'"_s);
        f.valores.TipoEmissaoNFe = 2;
        f.valores.JustificativaContingenciaNFe = u"queda anterior"_s;
        {
            // The inner block closes the file, which flushes it to disk before the query runs and
            // the content is read back.
            QFile anterior(f.arquivo());
            ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
            anterior.write("anterior");
        }
        RespostaRoteirizada resposta;
        resposta.tipo = caso.tipo;
        resposta.documento = caso.documento;
        f.autoridade.roteiro(u"NFeStatusServico4"_s, resposta);

        // The error has to come before any result is stored: the emission type, the justification
        // and the earlier file are all checked for their old content.
        EXPECT_THROW(f.consulta(), Error);
        EXPECT_EQ(f.valores.TipoEmissaoNFe, 2);
        EXPECT_EQ(f.valores.JustificativaContingenciaNFe, u"queda anterior"_s);
        EXPECT_EQ(leArquivo(f.arquivo()), QByteArray("anterior"));

        // Through the panel: no contingency question, the mode stays, the emission type too.
        f.t.db().exec(u"UPDATE NFE_STATUS SET TIPO_OPERACAO = '1'"_s);
        // The panel object has its own valores, separate from the fixture's, so its starting
        // emission type is set explicitly. The answer scripted above serves this second query too.
        StatusSefaz painel(f.dm, nullptr);
        painel.valores.TipoEmissaoNFe = 1;
        ScriptedMessages caixas;
        try {
            painel.AtualizaPainelStatusNFe(1);
            ADD_FAILURE() << "a status answer that cannot be read was taken";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(u"não pôde ser lido"_s)) << e.what();
        }
        EXPECT_TRUE(caixas.empty());
        EXPECT_EQ(f.operacao(), u"1"_s);
        EXPECT_EQ(painel.valores.TipoEmissaoNFe, 1);
    }
}
