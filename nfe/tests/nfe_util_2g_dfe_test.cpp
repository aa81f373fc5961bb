// Number voiding, the national distribution of documents and the recipient's manifest events
// of the NF-e component, against the fake tax authority over loopback.

#include "framework/testing/fake_http_server.h"
#include "nfe/nfe_schema_validator.h"
#include "nfe/nfe_util_2g_component.h"
#include "nfe/nfe_xml_document.h"
#include "nfe/tests/support/fake_authority.h"
#include "nfe/tests/support/nfe_util_double.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
namespace support = tarvo::nfe::testing;

namespace dfe2gteste {

const QString kChave = u"35241212345678000195550010000001231403020106"_s;
const QString kDestinatario = u"12345678000195"_s;

ConfiguracaoNFeUtil configuracao(const support::FakeAuthority &fake)
{
    ConfiguracaoNFeUtil cfg;
    cfg.pastaEsquemas = PastaEsquemasPadrao();
    cfg.enderecos.insert(u"SP.2.NFeInutilizacao4"_s, fake.url(u"SP"_s, u"NFeInutilizacao4"_s));
    cfg.enderecos.insert(u"AN.2.NFeDistribuicaoDFe"_s,
                         fake.url(u"AN"_s, u"NFeDistribuicaoDFe"_s));
    cfg.enderecos.insert(u"AN.2.NFeRecepcaoEvento4"_s, fake.url(u"AN"_s, u"NFeRecepcaoEvento4"_s));
    cfg.caAutorizadores = fake.caPem();
    const QString senha = fake.senhaCliente();
    cfg.senhaCertificado = [senha](const QString &) { return senha; };
    return cfg;
}

bool valido(const QByteArray &mensagem, const char *esquema)
{
    const ValidacaoEsquema v =
        ValidaEsquemaXml(mensagem, QDir(PastaEsquemasPadrao()).filePath(QLatin1String(esquema)));
    EXPECT_EQ(v.situacao, ValidacaoEsquema::Situacao::Valido) << v.mensagem.toStdString();
    return v.situacao == ValidacaoEsquema::Situacao::Valido;
}

QByteArray resumo(const QString &chave, const QString &vNF)
{
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resNFe "
            "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\">\n<chNFe>"_s +
            chave +
            u"</chNFe><CNPJ>12345678000195</CNPJ><xNome>FORNECEDOR TESTE LTDA</xNome>"
            "<IE>111111111111</IE><dhEmi>2024-12-10T10:15:00-03:00</dhEmi><tpNF>1</tpNF>"
            "<vNF>"_s +
            vNF +
            u"</vNF><digVal>vFL68WETQ+mvj1aJAMDx+oVi928=</digVal>"
            "<dhRecbto>2024-12-10T10:16:00-03:00</dhRecbto><nProt>135240000000001</nProt>"
            "<cSitNFe>1</cSitNFe></resNFe>"_s)
        .toUtf8();
}

QByteArray procNFe(const QString &chave)
{
    return (u"<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe>"
            "<infNFe Id=\"NFe"_s +
            chave + u"\" versao=\"4.00\"><ide><cUF>35</cUF></ide></infNFe></NFe>"
                    "<protNFe versao=\"4.00\"><infProt><chNFe>"_s +
            chave + u"</chNFe></infProt></protNFe></nfeProc>"_s)
        .toUtf8();
}

struct Consulta {
    int status = 0;
    int indicador = 1;
    QString mensagem, ultimo, documentos;
};

Consulta consulta(NFe_Util_2G &util, const QString &cert, const QString &ultimoNSU)
{
    Consulta c;
    c.status = util.ConsultaDistribuicaoNSU(u"AN"_s, 2, cert, u"4.00"_s, kDestinatario, u"35"_s,
                                            ultimoNSU, c.indicador, c.mensagem, c.ultimo,
                                            c.documentos);
    return c;
}

} // namespace dfe2gteste

using namespace dfe2gteste;

TEST(NFeUtil2GDfe, VoidsARangeWithASignedRequestOfTheLayout)
{
    support::FakeAuthority fake;
    NFe_Util_2G util(configuracao(fake));
    QString mensagem, resposta, protocolo, dataHora;
    const int status = util.InutilizaNumeracao(
        u"SP"_s, 2, fake.certificadoCliente(), u"4.00"_s, u"35"_s, u"24"_s, kDestinatario,
        u"55"_s, u"1"_s, u"120"_s, u"125"_s, u"Numeracao pulada por falha do sistema"_s, {}, {},
        {}, mensagem, resposta, protocolo, dataHora);
    ASSERT_EQ(status, 102) << mensagem.toStdString();
    EXPECT_TRUE(QRegularExpression(u"^[0-9]{15}$"_s).match(protocolo).hasMatch())
        << protocolo.toStdString();
    EXPECT_TRUE(QDateTime::fromString(dataHora, Qt::ISODate).isValid()) << dataHora.toStdString();
    EXPECT_TRUE(resposta.contains(u"<retInutNFe"_s));

    const support::RequisicaoAutoridade r = fake.requisicoes().last();
    EXPECT_EQ(r.autorizador, u"SP"_s);
    EXPECT_EQ(r.servico, u"NFeInutilizacao4"_s);
    EXPECT_TRUE(r.assinaturaValida);
    EXPECT_TRUE(r.detalhe.isEmpty()) << r.detalhe.toStdString();
    EXPECT_TRUE(r.mensagem.contains(
        "<infInut Id=\"ID3524" + kDestinatario.toLatin1() + "55001000000120000000125\">"));
    EXPECT_TRUE(valido(r.mensagem, "inutNFe_v4.00.xsd"));
}

TEST(NFeUtil2GDfe, VoidingRefusesArgumentsOutOfTheLayoutBeforeSending)
{
    support::FakeAuthority fake;
    NFe_Util_2G util(configuracao(fake));
    struct Caso {
        QString cnpj, serie, inicial, final, justificativa;
    };
    const Caso casos[] = {
        {u"1234567800019"_s, u"1"_s, u"1"_s, u"2"_s, u"Justificativa bastante longa"_s},
        {kDestinatario, u"1"_s, u"5"_s, u"2"_s, u"Justificativa bastante longa"_s},
        {kDestinatario, u"1"_s, u"1"_s, u"2"_s, u"curta"_s},
        {kDestinatario, u"1000"_s, u"1"_s, u"2"_s, u"Justificativa bastante longa"_s},
    };
    for (const Caso &c : casos) {
        QString mensagem, resposta, protocolo, dataHora;
        EXPECT_EQ(util.InutilizaNumeracao(u"SP"_s, 2, fake.certificadoCliente(), u"4.00"_s,
                                          u"35"_s, u"24"_s, c.cnpj, u"55"_s, c.serie, c.inicial,
                                          c.final, c.justificativa, {}, {}, {}, mensagem,
                                          resposta, protocolo, dataHora),
                  5401)
            << c.cnpj.toStdString() << " " << c.inicial.toStdString();
        EXPECT_TRUE(protocolo.isEmpty());
    }
    EXPECT_TRUE(fake.requisicoes().isEmpty());
}

TEST(NFeUtil2GDfe, DistributesASummaryAndAFullDocumentThenNothing)
{
    support::FakeAuthority fake;
    NFe_Util_2G util(configuracao(fake));
    const QString cert = fake.certificadoCliente();
    const QString outra = u"35241212345678000195550010000001241403020103"_s;
    const QString nsu1 = fake.publicaDocumento(kDestinatario, u"resNFe_v1.01.xsd"_s,
                                               resumo(kChave, u"1234.50"_s), kChave);
    fake.publicaDocumento(u"99999999000191"_s, u"resNFe_v1.01.xsd"_s, resumo(outra, u"1"_s));
    const QString nsu3 =
        fake.publicaDocumento(kDestinatario, u"procNFe_v4.00.xsd"_s, procNFe(outra), outra);

    const Consulta c = consulta(util, cert, u"0"_s);
    ASSERT_EQ(c.status, 138) << c.mensagem.toStdString();
    EXPECT_EQ(c.ultimo, nsu3);
    EXPECT_EQ(c.indicador, 2);
    const QStringList linhas = c.documentos.split(u'\n');
    ASSERT_EQ(linhas.size(), 2) << c.documentos.toStdString();
    EXPECT_EQ(linhas[0].left(15), nsu1);
    EXPECT_TRUE(linhas[0].contains(u"|<resNFe "_s));
    EXPECT_TRUE(linhas[0].mid(52).startsWith(u"<resNFe "_s)) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[0].contains(u"<vNF>1234.50</vNF>"_s));
    EXPECT_EQ(linhas[1].left(15), nsu3);
    EXPECT_TRUE(linhas[1].contains(u"|<nfeProc "_s));
    EXPECT_TRUE(linhas[1].mid(52).startsWith(u"<nfeProc "_s));
    EXPECT_TRUE(valido(fake.requisicoes().last().mensagem, "distDFeInt_v1.01.xsd"));
    EXPECT_TRUE(fake.requisicoes().last().mensagem.contains("<ultNSU>000000000000000</ultNSU>"));

    const Consulta depois = consulta(util, cert, c.ultimo);
    EXPECT_EQ(depois.status, 137) << depois.mensagem.toStdString();
    EXPECT_TRUE(depois.documentos.isEmpty());
    EXPECT_EQ(depois.ultimo, nsu3);
}

namespace dfe2gteste {

QByteArray gzip(const QByteArray &data)
{
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9,
                           Z_DEFAULT_STRATEGY),
              Z_OK);
    QByteArray out(qsizetype(deflateBound(&zs, uLong(data.size()))), '\0');
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

// An answer of the national distribution holding these documents, each gzip'd.
QByteArray respostaCom(const QList<QByteArray> &documentos,
                       const QByteArray &esquema = "resNFe_v1.01.xsd")
{
    QByteArray lote;
    for (qsizetype i = 0; i < documentos.size(); ++i)
        lote += "<docZip NSU=\"" + QByteArray::number(i + 1).rightJustified(15, '0') +
                "\" schema=\"" + esquema + "\">" + gzip(documentos.at(i)).toBase64() +
                "</docZip>";
    return "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\">"
           "<tpAmb>2</tpAmb><verAplic>1</verAplic><cStat>138</cStat>"
           "<xMotivo>Documento localizado</xMotivo><dhResp>2024-12-10T10:16:00-03:00</dhResp>"
           "<ultNSU>000000000000051</ultNSU><maxNSU>000000000000051</maxNSU><loteDistDFeInt>" +
           lote + "</loteDistDFeInt></retDistDFeInt>";
}

} // namespace dfe2gteste

// A few megabytes of answer once inflated to gigabytes: the documents an answer gives are
// counted and their inflated size summed, and past the limits the answer is refused.
TEST(NFeUtil2GDfe, RefusesADistributionAnswerOfTooManyDocumentsOrTooLargeInflated)
{
    const QByteArray pequeno = resumo(kChave, u"1"_s);
    const QByteArray grande = pequeno + QByteArray(40 * 1024 * 1024, ' ');
    struct Case {
        QList<QByteArray> documentos;
        const char *motivo;
    };
    const Case cases[] = {
        {QList<QByteArray>(51, pequeno), "a resposta traz mais de 50 documentos"},
        {{pequeno, grande, grande},
         "os documentos da resposta passam de 64 MiB descompactados (no NSU 000000000000003)"},
    };
    support::FakeAuthority fake;
    NFe_Util_2G util(configuracao(fake));
    for (const Case &c : cases) {
        support::RespostaRoteirizada r;
        r.tipo = support::RespostaRoteirizada::Tipo::Documento;
        r.documento = respostaCom(c.documentos);
        fake.roteiro(u"NFeDistribuicaoDFe"_s, r);
        const Consulta consultada = consulta(util, fake.certificadoCliente(), u"0"_s);
        EXPECT_EQ(consultada.status, 5103) << consultada.mensagem.toStdString();
        EXPECT_TRUE(consultada.mensagem.contains(QString::fromUtf8(c.motivo)))
            << consultada.mensagem.toStdString();
        EXPECT_TRUE(consultada.documentos.isEmpty());
    }
    // Fifty documents, as the service gives at most, are read.
    support::RespostaRoteirizada r;
    r.tipo = support::RespostaRoteirizada::Tipo::Documento;
    r.documento = respostaCom(QList<QByteArray>(50, pequeno));
    fake.roteiro(u"NFeDistribuicaoDFe"_s, r);
    const Consulta lida = consulta(util, fake.certificadoCliente(), u"0"_s);
    EXPECT_EQ(lida.status, 138) << lida.mensagem.toStdString();
    EXPECT_EQ(lida.indicador, 50);
}

// The line's fields are the NSU, the schema's name and the XML: a name longer than its 35
// characters is refused, never cut, and a "|" inside the XML goes as its character reference.
TEST(NFeUtil2GDfe, ADocumentsLineRefusesALongSchemaNameAndKeepsTheSeparatorOutOfTheXml)
{
    support::FakeAuthority fake;
    NFe_Util_2G util(configuracao(fake));
    const auto consultaCom = [&](const QByteArray &documento, const QByteArray &esquema) {
        support::RespostaRoteirizada r;
        r.tipo = support::RespostaRoteirizada::Tipo::Documento;
        r.documento = respostaCom({documento}, esquema);
        fake.roteiro(u"NFeDistribuicaoDFe"_s, r);
        return consulta(util, fake.certificadoCliente(), u"0"_s);
    };
    const QByteArray comBarra =
        resumo(kChave, u"1"_s).replace("FORNECEDOR TESTE", "FORNECEDOR A|B");
    const Consulta lida = consultaCom(comBarra, "resNFe_v1.01.xsd");
    ASSERT_EQ(lida.status, 138) << lida.mensagem.toStdString();
    EXPECT_EQ(lida.documentos.count(u'|'), 2) << lida.documentos.toStdString();
    EXPECT_EQ(lida.documentos.mid(15, 37), u"|resNFe_v1.01.xsd                   |"_s);
    EXPECT_TRUE(lida.documentos.contains(u"<xNome>FORNECEDOR A&#124;B LTDA</xNome>"_s));

    const Consulta recusada = consultaCom(resumo(kChave, u"1"_s), QByteArray(36, 'x'));
    EXPECT_EQ(recusada.status, 5103) << recusada.mensagem.toStdString();
    EXPECT_TRUE(recusada.mensagem.contains(u"schema"_s)) << recusada.mensagem.toStdString();
    EXPECT_TRUE(recusada.documentos.isEmpty());
}

TEST(NFeUtil2GDfe, DownloadsAFullDocumentByItsKey)
{
    support::FakeAuthority fake;
    NFe_Util_2G util(configuracao(fake));
    fake.publicaDocumento(kDestinatario, u"procNFe_v4.00.xsd"_s, procNFe(kChave), kChave);
    QString mensagem, esquema, documento;
    EXPECT_EQ(util.BaixaNFeChave(u"AN"_s, 2, fake.certificadoCliente(), u"4.00"_s, kDestinatario,
                                 kChave, mensagem, esquema, documento),
              138)
        << mensagem.toStdString();
    EXPECT_EQ(esquema, u"procNFe_v4.00.xsd"_s);
    EXPECT_EQ(documento.toUtf8(), procNFe(kChave));
    EXPECT_TRUE(valido(fake.requisicoes().last().mensagem, "distDFeInt_v1.01.xsd"));

    const QString desconhecida = u"35241212345678000195550010000001241403020103"_s;
    EXPECT_NE(util.BaixaNFeChave(u"AN"_s, 2, fake.certificadoCliente(), u"4.00"_s, kDestinatario,
                                 desconhecida, mensagem, esquema, documento),
              138);
    EXPECT_TRUE(documento.isEmpty());
    // A key with a wrong check digit never leaves.
    const int antes = int(fake.requisicoes().size());
    EXPECT_EQ(util.BaixaNFeChave(u"AN"_s, 2, fake.certificadoCliente(), u"4.00"_s, kDestinatario,
                                 kChave.left(43) + u"9"_s, mensagem, esquema, documento),
              5401);
    EXPECT_EQ(fake.requisicoes().size(), antes);
}

TEST(NFeUtil2GDfe, SendsEachManifestEventSignedToTheNationalEnvironment)
{
    support::FakeAuthority fake;
    NFe_Util_2G util(configuracao(fake));
    struct Caso {
        int evento;
        const char *tpEvento;
        QString justificativa;
        bool levaJustificativa;
    };
    const Caso casos[] = {
        {0, "210200", {}, false},
        {1, "210210", {}, false},
        {2, "210220", {}, false},
        {3, "210240", u"Mercadoria nao foi entregue"_s, true},
        // Sent without a justification when none was given.
        {3, "210240", {}, false},
    };
    int sequencia = 0;
    for (const Caso &c : casos) {
        // Each its own key, so that the fake does not take the last for a repetition.
        const QString chave =
            sequencia++ == 4 ? u"35241212345678000195550010000001241403020103"_s : kChave;
        QString mensagem;
        const int status =
            util.EnviaManifestacao(u"AN"_s, 2, fake.certificadoCliente(), u"4.00"_s, chave,
                                   kDestinatario, u"2024-12-10 10:15:00"_s, c.evento,
                                   c.justificativa, mensagem);
        EXPECT_EQ(status, 135) << c.tpEvento << " " << mensagem.toStdString();
        const support::RequisicaoAutoridade r = fake.requisicoes().last();
        EXPECT_EQ(r.autorizador, u"AN"_s);
        EXPECT_TRUE(r.assinaturaValida);
        EXPECT_TRUE(r.mensagem.contains(QByteArray("<tpEvento>") + c.tpEvento + "</tpEvento>"));
        EXPECT_TRUE(r.mensagem.contains("<cOrgao>91</cOrgao>"));
        EXPECT_TRUE(r.mensagem.contains("<dhEvento>2024-12-10T10:15:00-03:00</dhEvento>"));
        EXPECT_EQ(r.mensagem.contains("<xJust>"), c.levaJustificativa) << c.tpEvento;
        EXPECT_TRUE(valido(r.mensagem, "envConfRecebto_v1.00.xsd"));
    }
    QString mensagem;
    EXPECT_EQ(util.EnviaManifestacao(u"AN"_s, 2, fake.certificadoCliente(), u"4.00"_s, kChave,
                                     kDestinatario, u"2024-12-10 10:15:00"_s, 4, {}, mensagem),
              5401);
}

TEST(NFeUtil2GDfe, PicksACertificateOfTheConfiguredFolder)
{
    QTemporaryDir pasta;
    for (const char *nome : {"a.pfx", "b.p12", "leia-me.txt"}) {
        QFile f(pasta.filePath(QLatin1String(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ConfiguracaoNFeUtil cfg;
    cfg.pastaCertificados = pasta.path();
    QStringList oferecidos;
    cfg.escolheCertificado = [&oferecidos](const QStringList &arquivos) {
        oferecidos = arquivos;
        return arquivos.value(1);
    };
    NFe_Util_2G util(cfg);
    EXPECT_EQ(util.SelecionaCertificado(), pasta.filePath(u"b.p12"_s));
    EXPECT_EQ(oferecidos, (QStringList{pasta.filePath(u"a.pfx"_s), pasta.filePath(u"b.p12"_s)}));

    // A pick outside the folder is no pick.
    cfg.escolheCertificado = [](const QStringList &) { return u"/etc/passwd"_s; };
    EXPECT_TRUE(NFe_Util_2G(cfg).SelecionaCertificado().isEmpty());
}

// The national distribution names its operation around nfeDadosMsg and answers inside the
// operation's Result; an answer elsewhere in the body is not the service's.
TEST(NFeUtil2GDfe, DistributionSpeaksTheNationalServicesEnvelope)
{
    support::FakeAuthority fake;
    NFe_Util_2G util(configuracao(fake));
    fake.publicaDocumento(kDestinatario, u"resNFe_v1.01.xsd"_s, resumo(kChave, u"10.00"_s), kChave);
    ASSERT_EQ(consulta(util, fake.certificadoCliente(), u"0"_s).status, 138);

    const QByteArray corpo = fake.requisicoes().last().corpo;
    const DocumentoXml envelope = DocumentoXml::le(corpo);
    const char *wsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe";
    xmlNode *corpoSoap =
        PrimeiroElementoXml(envelope.raiz(), "Body", "http://www.w3.org/2003/05/soap-envelope");
    xmlNode *operacao = PrimeiroElementoXml(corpoSoap, "nfeDistDFeInteresse", wsdl);
    ASSERT_NE(operacao, nullptr) << corpo.toStdString();
    EXPECT_EQ(operacao->parent, corpoSoap);
    xmlNode *dados = PrimeiroElementoXml(operacao, "nfeDadosMsg", wsdl);
    ASSERT_NE(dados, nullptr) << corpo.toStdString();
    EXPECT_EQ(dados->parent, operacao);
    xmlNode *pedido = PrimeiroElementoXml(dados, "distDFeInt", "http://www.portalfiscal.inf.br/nfe");
    ASSERT_NE(pedido, nullptr);
    EXPECT_EQ(pedido->parent, dados);

    tarvo::testing::FakeHttpServer outro(
        {200, "application/soap+xml; charset=utf-8",
         "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
         "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe\">"
         "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\">"
         "<tpAmb>2</tpAmb><verAplic>X</verAplic><cStat>137</cStat><xMotivo>Nenhum</xMotivo>"
         "<dhResp>2024-12-10T10:16:00-03:00</dhResp><ultNSU>000000000000000</ultNSU>"
         "<maxNSU>000000000000000</maxNSU></retDistDFeInt></nfeResultMsg></soap12:Body>"
         "</soap12:Envelope>",
         false});
    ConfiguracaoNFeUtil cfg = configuracao(fake);
    cfg.enderecos.insert(u"AN.2.NFeDistribuicaoDFe"_s, outro.baseAddress() + u"AN"_s);
    NFe_Util_2G semOperacao(cfg);
    const Consulta c = consulta(semOperacao, fake.certificadoCliente(), u"0"_s);
    EXPECT_EQ(c.status, 5105) << c.mensagem.toStdString();
    EXPECT_TRUE(c.ultimo.isEmpty());
    EXPECT_TRUE(outro.lastRequest().contains("<nfeDistDFeInteresse "));
}
