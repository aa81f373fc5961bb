// The receiving folder and the gate a supplier's file passes before anything of it is read.

#include "receipt/entrada/nfe_entrada_arquivo.h"

#include "receipt/tests/nfe_entrada_fixture.h"

#include <QTcpServer>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

const QString kForaDoPadrao =
    u"Arquivo fora do padrão especificado de acordo com layout da NFe da SEFAZ, para arquivos "
    "de distribuição. Msg Org: "_s;
const QString kAssinatura = u"A assinatura digital do arquivo XML não foi confirmada: "_s;

// Loads `bytes` put in the folder as "nota.xml" and gives back the receipt.
std::unique_ptr<NFeEntrada> carrega(MundoNFeEntrada &m, const QByteArray &bytes)
{
    m.poeNaPasta(u"nota.xml"_s, bytes);
    std::unique_ptr<NFeEntrada> r = m.abre();
    r->SelecionaArquivoDaLista(u"nota.xml"_s);
    return r;
}

} // namespace

TEST(PastaNFeEntrada, ListsXmlFilesInAnyCaseAndSkipsTheSavedOnes)
{
    QTemporaryDir pasta;
    for (const char *nome : {"A.xml", "_B.xml", "c.XML", "d.txt"})
        MundoNFeEntrada::grava(pasta.filePath(QString::fromLatin1(nome)), "x");
    EXPECT_EQ(ListaArquivosEntrada(pasta.path()), (QStringList{u"A.xml"_s, u"c.XML"_s}));

    QTemporaryDir vazia;
    EXPECT_EQ(ListaArquivosEntrada(vazia.path()), QStringList{QString()});
    EXPECT_EQ(ListaArquivosEntrada(vazia.filePath(u"nao-existe"_s)), std::nullopt);
}

TEST(PastaNFeEntrada, AMissingFolderIsToldAndLeavesTheListEmpty)
{
    MundoNFeEntrada m;
    m.exec("UPDATE CE_PARAMETRO SET PATH_XML_ENTRADA = ?", {m.pastaEntrada + u"/falta/"_s});
    std::unique_ptr<NFeEntrada> r = m.abre();
    EXPECT_EQ(m.caixas.texts(), QStringList{u"Não existem arquivos no diretório parametrizado. "
                                            "Verifique a parametrização!"_s});
    EXPECT_TRUE(r->arquivos.isEmpty());
}

TEST(PastaNFeEntrada, TheFileNameLosesOnlyItsFinalExtension)
{
    struct Caso {
        const char *caminho, *nome;
    };
    const Caso casos[] = {
        {"/home/ana/.local/share/tarvo/NFe/Entrada/35261212.xml", "35261212"},
        {"NF.123.xml", "NF.123"},
        {"C:\\Notas.2026\\NF.XML", "NF"},
        {"semextensao", "semextensao"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(NomeArquivoXMLDe(QString::fromUtf8(c.caminho)), QString::fromUtf8(c.nome))
            << c.caminho;
}

TEST(PortaoNFeEntrada, ASignedDocumentLoadsWithNoMessage)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = carrega(m, m.documento(u"compra.xml"_s));
    EXPECT_TRUE(m.caixas.texts().isEmpty()) << m.caixas.texts().join(u'|').toStdString();
    ASSERT_TRUE(r->cdsdtsXMLEntrada);
    EXPECT_EQ(r->cdsdtsXMLEntrada->NF, 123);
    EXPECT_EQ(r->NomeArquivoXML, u"nota"_s);
    EXPECT_EQ(r->cdsdtsXMLEntradaItens.size(), 3);
}

TEST(PortaoNFeEntrada, RefusesAlteredUnsignedUntrustedTruncatedAndUnwrappedFiles)
{
    MundoNFeEntrada m;
    const QByteArray assinado = m.documento(u"compra.xml"_s);
    QByteArray alterado = assinado;
    alterado.replace("<vProd>600.00</vProd>", "<vProd>700.00</vProd>");
    QByteArray semAssinatura = leDadoTeste(u"compra.xml"_s);
    semAssinatura.replace("@DHEMI@", "2026-12-01T10:00:00-03:00");
    semAssinatura.replace("@DEST@", kCnpjFilial1.toUtf8());
    semAssinatura.remove(0, semAssinatura.indexOf("<NFe"));
    semAssinatura = nfe::MontaNFeProc(semAssinatura, protocoloDe(chaveDe(semAssinatura)));
    // The same document signed by a certificate that no authority issued.
    const QString estranho = m.pasta.filePath(u"estranho.pfx"_s);
    MundoNFeEntrada::grava(estranho, nfe::testing::testPki().untrustedClientPkcs12);
    QByteArray xml = leDadoTeste(u"compra.xml"_s);
    xml.replace("@DHEMI@", QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + "-03:00");
    xml.replace("@DEST@", kCnpjFilial1.toUtf8());
    const QByteArray naoConfiavel = nfe::MontaNFeProc(
        nfe::AssinaElementoXml(xml, u"infNFe"_s, estranho, nfe::testing::testPki().password),
        protocoloDe(chaveDe(xml)));

    struct Caso {
        const char *nome;
        QByteArray bytes;
        QString inicio;
    };
    const Caso casos[] = {
        {"vProd changed after signing", alterado, kAssinatura},
        {"unsigned copy", semAssinatura, kAssinatura + u"o documento não tem assinatura"_s},
        {"untrusted certificate", naoConfiavel, kAssinatura},
        {"truncated copy", assinado.left(assinado.size() / 2), kForaDoPadrao},
        {"NF-e without its protocol", m.documento(u"sem_protocolo.xml"_s), kForaDoPadrao},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        m.caixas.clear();
        std::unique_ptr<NFeEntrada> r = carrega(m, c.bytes);
        ASSERT_EQ(m.caixas.count(), 1);
        EXPECT_TRUE(m.caixas.texts().first().startsWith(c.inicio))
            << m.caixas.texts().first().toStdString();
        EXPECT_FALSE(r->documentoCarregado);
        EXPECT_FALSE(r->cdsdtsXMLEntrada);
        EXPECT_TRUE(r->cdsdtsXMLEntradaItens.isEmpty());
    }
}

TEST(PortaoNFeEntrada, ADoctypeNamingAnEntityOnALoopbackServerIsRefusedUnread)
{
    MundoNFeEntrada m;
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    QByteArray assinado = m.documento(u"compra.xml"_s);
    const QByteArray doctype = "<!DOCTYPE nfeProc [<!ENTITY ext SYSTEM \"http://127.0.0.1:" +
                               QByteArray::number(servidor.serverPort()) + "/x\">]>";
    assinado.insert(assinado.indexOf("<nfeProc"), doctype);
    assinado.replace("<infCpl>", "<infCpl>&ext;");

    std::unique_ptr<NFeEntrada> r = carrega(m, assinado);
    ASSERT_EQ(m.caixas.count(), 1);
    EXPECT_TRUE(m.caixas.texts().first().startsWith(kForaDoPadrao));
    EXPECT_FALSE(r->documentoCarregado);
    EXPECT_FALSE(servidor.waitForNewConnection(200));
}

TEST(PortaoNFeEntrada, WithoutAnAuthoritiesFileTheClerkIsToldTheIssuerWasNotChecked)
{
    MundoNFeEntrada m;
    MundoNFeEntrada::configuraAutoridades(QString());
    std::unique_ptr<NFeEntrada> r = carrega(m, m.documento(u"compra.xml"_s));
    EXPECT_EQ(m.caixas.texts(), QStringList{MensagemCadeiaNaoConferida()});
    EXPECT_TRUE(r->documentoCarregado);

    // Altered, it is still refused: the signature is checked against its own certificate.
    QByteArray alterado = m.documento(u"compra.xml"_s);
    alterado.replace("<vProd>600.00</vProd>", "<vProd>700.00</vProd>");
    m.caixas.clear();
    r = carrega(m, alterado);
    ASSERT_EQ(m.caixas.count(), 1);
    EXPECT_TRUE(m.caixas.texts().first().startsWith(kAssinatura));
}

TEST(PortaoNFeEntrada, ACertificateIsJudgedAtTheIssueDate)
{
    // Issued before the test certificate's validity began: the chain does not hold then.
    MundoNFeEntrada m;
    QByteArray xml = leDadoTeste(u"compra.xml"_s);
    xml.replace("@DHEMI@", "2020-01-10T10:00:00-03:00");
    xml.replace("@DEST@", kCnpjFilial1.toUtf8());
    const QByteArray antigo = nfe::MontaNFeProc(
        nfe::AssinaElementoXml(xml, u"infNFe"_s, m.certificado, nfe::testing::testPki().password),
        protocoloDe(chaveDe(xml)));
    std::unique_ptr<NFeEntrada> r = carrega(m, antigo);
    ASSERT_EQ(m.caixas.count(), 1);
    EXPECT_TRUE(m.caixas.texts().first().startsWith(kAssinatura));
}
