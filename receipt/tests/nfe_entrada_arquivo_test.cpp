// The receiving folder and the gate a supplier's file passes before anything of it is read.

#include "receipt/entrada/nfe_entrada_arquivo.h"

#include "receipt/tests/nfe_entrada_fixture.h"

#include <QFile>
#include <QFileInfo>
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

// Suppliers' documents through the gate: the good ones read field by field (the ICMS02 item with
// its CST and origin), the bad ones refused naming the field, with nothing read or written.
TEST(PortaoNFeEntrada, SuppliersDocumentsGoodOnesReadBadOnesRefusedNamingTheField)
{
    MundoNFeEntrada m;
    const auto titulos = [&m] {
        return m.db().scalar(u"SELECT COUNT(*) FROM NF_TITULOS_NPROC"_s).toInt() +
               m.db().scalar(u"SELECT COUNT(*) FROM NF_PARCELAS_NPROC"_s).toInt();
    };
    const QByteArray icms60 = "<ICMS60>\n            <orig>0</orig>\n            <CST>60</CST>\n"
                              "          </ICMS60>";
    const QByteArray icms02 = "<ICMS02><orig>1</orig><CST>02</CST><qBCMono>10.0000</qBCMono>"
                              "<adRemICMS>1.2000</adRemICMS><vICMSMono>12.00</vICMSMono></ICMS02>";
    struct Bom {
        const char *nome;
        QByteArray bytes;
        int nf;
        QString chave, emitente;
        double vNF;
        QStringList csts, origens;
    };
    const Bom bons[] = {
        {"purchase",
         m.documento(u"compra.xml"_s),
         123,
         u"35261212345678000195550010000001231403020100"_s,
         kCnpjFornecedor,
         855.40,
         {u"00"_s, u"51"_s, u"60"_s},
         {u"0"_s, u"0"_s, u"0"_s}},
        {"single-phase item",
         m.documento(u"compra.xml"_s, kCnpjFilial1, {{icms60, icms02}}),
         123,
         u"35261212345678000195550010000001231403020100"_s,
         kCnpjFornecedor,
         855.40,
         {u"00"_s, u"51"_s, u"02"_s},
         {u"0"_s, u"0"_s, u"1"_s}},
        {"Simples Nacional",
         m.documento(u"simples_nacional.xml"_s),
         45,
         u"35261223456789000110550010000000451403020107"_s,
         u"23456789000110"_s,
         100.00,
         {u"101"_s},
         {u"0"_s}},
    };
    for (const Bom &b : bons) {
        SCOPED_TRACE(b.nome);
        m.caixas.clear();
        std::unique_ptr<NFeEntrada> r = carrega(m, b.bytes);
        ASSERT_TRUE(r->cdsdtsXMLEntrada) << m.caixas.texts().join(u'|').toStdString();
        EXPECT_EQ(r->cdsdtsXMLEntrada->NF, b.nf);
        EXPECT_EQ(r->cdsdtsXMLEntrada->ChaveAcesso, b.chave);
        EXPECT_DOUBLE_EQ(r->cdsdtsXMLEntrada->VrNF.value(), b.vNF);
        EXPECT_EQ(r->cnpjEmitente, b.emitente);
        ASSERT_EQ(r->cdsdtsXMLEntradaItens.size(), b.csts.size());
        for (qsizetype i = 0; i < b.csts.size(); ++i) {
            EXPECT_EQ(r->cdsdtsXMLEntradaItens[i].CST, b.csts[i]) << i;
            EXPECT_EQ(r->cdsdtsXMLEntradaItens[i].OrigMerc, b.origens[i]) << i;
        }
        if (b.csts.last() == u"02"_s) {
            EXPECT_EQ(r->cdsdtsXMLEntradaItens.last().VrICMSOriginal, Valor(12.0));
            EXPECT_FALSE(r->cdsdtsXMLEntradaItens.last().vICMS);
        }
    }

    // The issue date before the test certificate's validity began: the chain did not hold then.
    QByteArray antigo = leDadoTeste(u"compra.xml"_s);
    antigo.replace("@DHEMI@", "2020-01-10T10:00:00-03:00");
    antigo.replace("@DEST@", kCnpjFilial1.toUtf8());
    struct Ruim {
        const char *nome;
        QByteArray bytes;
        QString campo;
    };
    const Ruim ruins[] = {
        {"wrong check digit",
         m.documento(u"compra.xml"_s, kCnpjFilial1,
                     {{"Id=\"NFe35261212345678000195550010000001231403020100\"",
                       "Id=\"NFe35261212345678000195550010000001231403020105\""}}),
         u"A chave de acesso (infNFe Id) 35261212345678000195550010000001231403020105 tem o "
         "dígito verificador inválido. O arquivo não foi importado."_s},
        {"another issuer's key",
         m.documento(u"compra.xml"_s, kCnpjFilial1,
                     {{"<emit>\n      <CNPJ>12345678000195</CNPJ>",
                       "<emit>\n      <CNPJ>55666777000100</CNPJ>"}}),
         u"O CNPJ do emitente (emit/CNPJ) 55666777000100 é diferente do que a chave de acesso "
         "35261212345678000195550010000001231403020100 traz (12345678000195). O arquivo não foi "
         "importado."_s},
        {"certificate not valid at the issue date", m.assinaEmbrulha(antigo),
         u"A assinatura digital do arquivo XML não foi confirmada: o certificado que assinou o "
         "documento não foi confirmado pelas autoridades (vencido ou ainda não válido na data de "
         "emissão, ou de um emissor não reconhecido). O arquivo não foi importado."_s},
    };
    const int antes = titulos();
    for (const Ruim &c : ruins) {
        SCOPED_TRACE(c.nome);
        m.caixas.clear();
        const QString arquivo = m.poeNaPasta(u"nota.xml"_s, c.bytes);
        std::unique_ptr<NFeEntrada> r = carrega(m, c.bytes);
        EXPECT_EQ(m.caixas.texts(), QStringList{c.campo});
        EXPECT_FALSE(r->documentoCarregado);
        EXPECT_FALSE(r->cdsdtsXMLEntrada);
        EXPECT_TRUE(r->cdsdtsXMLEntradaItens.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(arquivo));
    }
    EXPECT_EQ(titulos(), antes);
    // OpenSSL's own words went to the log.
    QFile log(homePath(u"Logs_NFe_Entrada/AssinaturasRecusadas.txt"_s));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Emissão: 2020-01-10T10:00:00-03:00"));
}
