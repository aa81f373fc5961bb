/*
 * Exercises the NF-e component from signing to cancellation, through its public calls and their
 * numeric result codes. The offline tests take a certificate, a CA and a configuration from a
 * temporary folder, and many start from a document signed by one helper that already expects
 * success. Signatures and schema verdicts are compared with xmlsec and xmllint, whose command-line
 * checks run when the tools are installed. The service tests use a configuration pointed at a fake
 * authority on the local machine, and compare what the component returns with what the fake
 * recorded. Failure cases are tables in which a row usually changes one thing from a working
 * setup.
 */
#include "nfe/nfe_util_2g_component.h"

#include "framework/core/app_home.h"
#include "nfe/nfe_access_key.h"
#include "nfe/nfe_xml_signer.h"
#include "nfe/tests/nfe_test_support.h"
#include "nfe/tests/support/fake_authority.h"
#include "nfe/tests/support/test_pki.h"
#include "nfe/tests/support/xml_signature_check.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTemporaryDir>

#include <openssl/pem.h>
#include <openssl/pkcs12.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
namespace support = tarvo::nfe::testing;

namespace {

// The access key inside nfe_assinatura.xml, so the two must change together. It reads 35, 2412,
// CNPJ 12345678000195, model 55, series 001, number 000000123, 1, code 40302010 and check digit 6.
// The digit is modulo 11 over the other 43 with weights 2 to 9 from the right: the sum is 544, the
// remainder 5, and 11 - 5 = 6.
const QString kChaveFixture = u"35241212345678000195550010000001231403020106"_s;

// An unreadable file is recorded as a failure but the test goes on with empty bytes, because a
// fatal assertion cannot be used in a function that returns a value.
QByteArray leArquivo(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return f.readAll();
}

// The assertion leaves this function alone, not the test that called it. The file is closed on
// return, so another process started afterwards reads the complete content.
void gravaArquivo(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray nfeFixture()
{
    return leArquivo(QStringLiteral(TARVO_TEST_DATA "/nfe_assinatura.xml"));
}

// The CA-issued A1 certificate of the test PKI, its CA and a component that opens it.
struct Pki {
    // Must stay the first member: the initialisers of pfx and ca use it, and members are built in
    // the order they are declared. Its destructor removes the folder, so the Pki has to outlive
    // the calls that read its files.
    QTemporaryDir dir;
    QString pfx = dir.filePath(u"a1.pfx"_s);
    QString ca = dir.filePath(u"ca.pem"_s);
    QString senha = support::testPki().password;

    Pki()
    {
        gravaArquivo(pfx, support::testPki().clientPkcs12);
        gravaArquivo(ca, support::testPki().caCertificatePem);
    }
    // Sets no service address: tests that call a service add their own, and those that expect an
    // early refusal rely on the table being empty.
    ConfiguracaoNFeUtil configuracao() const
    {
        ConfiguracaoNFeUtil cfg;
        cfg.pastaEsquemas = PastaEsquemasPadrao();
        cfg.caAutorizadores = ca;
        cfg.timeoutSegundos = 30;
        // The callback holds its own copy of the password, so the configuration does not point
        // back into this object.
        const QString s = senha;
        cfg.senhaCertificado = [s](const QString &) { return s; };
        return cfg;
    }
};

QByteArray assina(const Pki &pki, const QByteArray &doc, const QString &grupo = u"infNFe"_s)
{
    // A new component for each call, so two calls share no more than what the component keeps
    // outside its objects. A failure is recorded with its message and the output is still
    // returned, which lets the caller's own checks run too.
    NFe_Util_2G util(pki.configuracao());
    int status = 0;
    QString mensagem;
    const QByteArray out = util.AssinarDocumento(doc, grupo, pki.pfx, status, mensagem);
    EXPECT_EQ(status, 5300) << mensagem.toStdString();
    return out;
}

// The independent check: xmlsec's own command line, when it is installed.
std::optional<bool> verificaComXmlsec1(const QByteArray &signedDoc, const QString &caPem,
                                       const char *grupo)
{
    // No value means that the tool is not installed, which is different from false, a signature
    // that was not accepted.
    const QString exe = QStandardPaths::findExecutable(u"xmlsec1"_s);
    if (exe.isEmpty())
        return std::nullopt;
    QTemporaryDir dir;
    const QString file = dir.filePath(u"assinado.xml"_s);
    gravaArquivo(file, signedDoc);
    QProcess p;
    // Without a DTD the parser does not know which attribute is an identifier. The option says
    // that Id on the named group is one; otherwise the reference "#NFe..." would point at nothing.
    p.start(exe, {u"--verify"_s, u"--trusted-pem"_s, caPem, u"--id-attr:Id"_s, QLatin1String(grupo),
                  file});
    p.waitForFinished(30000);
    // The exit code has a meaning only after a normal exit, so a crash counts as a rejection.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The certificate of a PKCS#12 file as PEM: here, a self-signed one that vouches for no one else.
QByteArray certificadoPem(const QByteArray &pkcs12, const QString &senha)
{
    // The BIO reads the caller's bytes in place, without a copy, so they must stay alive until it
    // is freed. Bytes that do not parse, or a wrong password, leave the certificate null and the
    // result empty; the OpenSSL free functions below accept null.
    BIO *in = BIO_new_mem_buf(pkcs12.constData(), int(pkcs12.size()));
    PKCS12 *p12 = d2i_PKCS12_bio(in, nullptr);
    EVP_PKEY *key = nullptr;
    X509 *cert = nullptr;
    const QByteArray pass = senha.toUtf8();
    if (p12)
        PKCS12_parse(p12, pass.constData(), &key, &cert, nullptr);
    BIO *out = BIO_new(BIO_s_mem());
    if (cert)
        PEM_write_bio_X509(out, cert);
    char *data = nullptr;
    const long size = BIO_get_mem_data(out, &data);
    // Copied before BIO_free, since the pointer leads into memory that the BIO owns.
    const QByteArray pem(data, int(size));
    BIO_free(out);
    X509_free(cert);
    EVP_PKEY_free(key);
    PKCS12_free(p12);
    BIO_free(in);
    return pem;
}

bool temXmllint()
{
    return !QStandardPaths::findExecutable(u"xmllint"_s).isEmpty();
}

QString esquemaNFe()
{
    return QDir(PastaEsquemasPadrao()).filePath(u"nfe_v4.00.xsd"_s);
}

} // namespace

// --- signature -------------------------------------------------------------------------------

TEST(NFeUtil2GComponent, SignsTheNFeAsTheAuthorityChecksIt)
{
    Pki pki;
    const QByteArray signedDoc = assina(pki, nfeFixture());
    ASSERT_FALSE(signedDoc.isEmpty());

    // The declaration and the root element touch: the line break between them is gone as well.
    EXPECT_TRUE(signedDoc.startsWith(R"(<?xml version="1.0" encoding="utf-8"?><NFe )"));
    // No whitespace between tags, one-line base64 included.
    EXPECT_FALSE(signedDoc.contains('\n'));
    EXPECT_FALSE(QRegularExpression(u">\\s+<"_s).match(QString::fromUtf8(signedDoc)).hasMatch());
    // The Signature is infNFe's next sibling and the last child of NFe; the certificate alone.
    EXPECT_TRUE(signedDoc.contains(
        "</infNFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"));
    EXPECT_TRUE(signedDoc.endsWith("</Signature></NFe>"));
    // The reference is "#" followed by the Id of the signed group, here NFe plus the 44 digits.
    EXPECT_TRUE(signedDoc.contains("<Reference URI=\"#NFe" + kChaveFixture.toLatin1() + "\">"));
    EXPECT_EQ(signedDoc.count("<X509Certificate>"), 1);
    for (const char *algorithm : {"http://www.w3.org/TR/2001/REC-xml-c14n-20010315",
                                  "http://www.w3.org/2000/09/xmldsig#rsa-sha1",
                                  "http://www.w3.org/2000/09/xmldsig#enveloped-signature",
                                  "http://www.w3.org/2000/09/xmldsig#sha1"})
        EXPECT_TRUE(signedDoc.contains(algorithm)) << algorithm;
    // Accented text stays as UTF-8 characters, entities stay escaped.
    EXPECT_TRUE(signedDoc.contains(u"DISTRIBUIDORA AÇÃO &amp; CIA LTDA"_s.toUtf8()));

    // An empty string is the good result; anything else is the reason for the refusal.
    EXPECT_EQ(VerificaAssinaturasXml(signedDoc, pki.ca), QString());
    // The condition asks whether there is a verdict, not what it is. The verdict itself is *cli,
    // so a rejected signature still enters this branch and fails there.
    if (const auto cli = verificaComXmlsec1(signedDoc, pki.ca, "infNFe")) {
        EXPECT_TRUE(*cli);
    } else {
        GTEST_LOG_(INFO) << "xmlsec1 not installed: command-line check skipped";
    }
}

// The signing key is prepared once per certificate and kept: a run over several certificates
// signs each document with its own, and signing again gives the same bytes.
TEST(NFeUtil2GComponent, EachCertificateKeepsItsOwnSigningKey)
{
    Pki pki;
    const QString outro = pki.dir.filePath(u"outro.pfx"_s);
    gravaArquivo(outro, support::testPki().untrustedClientPkcs12);
    // Takes the base64 text between the tags; 17 is the length of the opening tag.
    const auto certificadoDe = [](const QByteArray &assinado) {
        const qsizetype inicio = assinado.indexOf("<X509Certificate>") + 17;
        return assinado.mid(inicio, assinado.indexOf("</X509Certificate>") - inicio);
    };
    // Turns PEM into the form used inside the signature: the BEGIN and END lines go, and the
    // base64 lines are joined into one.
    const auto pem = [](const QByteArray &texto) {
        QByteArray base64;
        for (const QByteArray &linha : texto.split('\n'))
            if (!linha.startsWith("-----"))
                base64 += linha.trimmed();
        return base64;
    };
    // The order matters: the second certificate signs between two runs of the first, so a key kept
    // under the wrong certificate would show in the third result. Equal bytes can be demanded
    // because this RSA signature scheme uses no random padding and the output holds no time of
    // signing.
    const QByteArray primeiro = assina(pki, nfeFixture());
    NFe_Util_2G util(pki.configuracao());
    int status = 0;
    QString mensagem;
    const QByteArray segundo =
        util.AssinarDocumento(nfeFixture(), u"infNFe"_s, outro, status, mensagem);
    ASSERT_EQ(status, 5300) << mensagem.toStdString();
    const QByteArray terceiro = assina(pki, nfeFixture());

    EXPECT_EQ(terceiro, primeiro);
    EXPECT_EQ(certificadoDe(segundo),
              pem(certificadoPem(support::testPki().untrustedClientPkcs12, pki.senha)));
    // Guards the test itself: with two equal certificates the comparisons above would prove
    // nothing.
    EXPECT_NE(certificadoDe(segundo), certificadoDe(primeiro));
    EXPECT_EQ(VerificaAssinaturasXml(terceiro, pki.ca), QString());
    // The signature is sound but pki.ca did not issue this certificate, so verification against
    // that CA must give a reason.
    EXPECT_FALSE(VerificaAssinaturasXml(segundo, pki.ca).isEmpty());
}

// The signer canonicalises, digests and signs by itself; xmlsec's own signing of the same
// document with the same key is the reference it must match byte for byte, over the shapes of
// XML that canonicalisation treats apart.
TEST(NFeUtil2GComponent, SignsByteForByteAsXmlsecWould)
{
    Pki pki;
    const QString outro = pki.dir.filePath(u"outro.pfx"_s);
    gravaArquivo(outro, support::testPki().untrustedClientPkcs12);
    const QByteArray nfe = nfeFixture();
    const QByteArray semDeclaracao = nfe.mid(nfe.indexOf("<NFe"));
    const QByteArray id = "NFe" + kChaveFixture.toLatin1();
    // Works on a copy of the fixture. If the searched text is not there the copy stays as it was
    // and the case quietly repeats the plain one, so the natOp and NFe tags of the fixture must
    // keep this exact wording.
    const auto troca = [&](const char *de, const QByteArray &para) {
        return QByteArray(nfe).replace(de, para);
    };
    // Canonical XML rewrites these shapes. CDATA becomes escaped text, comments are dropped and
    // processing instructions kept; character references are resolved, but a tab written as one in
    // an attribute stays a reference; CRLF becomes LF, and <xCurto/> becomes a start and an end
    // tag. When a part of a document is signed, namespaces and xml:lang of its ancestors move onto
    // its first element, while an ordinary attribute such as z:a does not. The namespace z
    // repeated on ide must not be written twice.
    const struct {
        const char *name;
        QByteArray documento;
        const char *grupo;
        bool outroCertificado;
    } cases[] = {
        {"NF-e as generated, indented", nfe, "infNFe", false},
        {"no declaration", semDeclaracao, "infNFe", false},
        {"latin-1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
             QString::fromUtf8(semDeclaracao).toLatin1(),
         "infNFe", false},
        {"another certificate", nfe, "infNFe", true},
        {"comment, processing instruction and CDATA inside",
         troca("<natOp>VENDA DE MERCADORIA</natOp>",
               "<!-- nota --><?marca x?><natOp><![CDATA[VENDA & <MERCADORIA>]]></natOp>"),
         "infNFe", false},
        {"references, quotes and blanks in attributes and text",
         troca("<natOp>VENDA DE MERCADORIA</natOp>",
               "<natOp b=\"&quot;x&quot; &#9; y\" a='&lt;z&gt;'>VENDA &#233; &#x41;\r\n"
               "MERCADORIA &gt; </natOp><xVazio> </xVazio><xCurto/>"),
         "infNFe", false},
        {"namespaces and xml:lang from the ancestors",
         troca("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">",
               "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" xmlns:z=\"urn:z\" "
               "xml:lang=\"pt-BR\" z:a=\"1\">")
             .replace("<ide>", "<ide xmlns:w=\"urn:w\" xmlns:z=\"urn:z\"><w:marca w:v=\"1\"/>"),
         "infNFe", false},
        {"a prefixed document",
         "<n:NFe xmlns:n=\"http://www.portalfiscal.inf.br/nfe\"><n:infNFe Id=\"" + id +
             "\" versao=\"4.00\"><n:ide><n:cUF>35</n:cUF></n:ide></n:infNFe></n:NFe>",
         "infNFe", false},
        {"inside a batch",
         "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>1"
         "</idLote>" +
             semDeclaracao + "</enviNFe>",
         "infNFe", false},
        {"event",
         "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
         "<infEvento Id=\"ID110111" +
             kChaveFixture.toLatin1() + "01\"><cOrgao>35</cOrgao></infEvento></evento>",
         "infEvento", false},
        {"voiding of numbers",
         "<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">\n"
         "  <infInut Id=\"ID35241234567800019555001000000001000000010\">\n"
         "    <tpAmb>2</tpAmb>\n  </infInut>\n</inutNFe>\n",
         "infInut", false},
        {"MDF-e",
         "<?xml version=\"1.0\"?><MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\">"
         "<infMDFe Id=\"MDFe35241212345678000195580010000000011000000019\" versao=\"3.00\">"
         "<ide><cUF>35</cUF></ide></infMDFe></MDFe>",
         "infMDFe", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString certificado = c.outroCertificado ? outro : pki.pfx;
        NFe_Util_2G util(pki.configuracao());
        int status = 0;
        QString mensagem;
        const QByteArray nosso = util.AssinarDocumento(c.documento, QLatin1String(c.grupo),
                                                       certificado, status, mensagem);
        ASSERT_EQ(status, 5300) << mensagem.toStdString();
        // Uses the same document, key and password as the component, so a difference can come only
        // from how the two sign.
        const QByteArray referencia =
            support::signWithXmlsec(c.documento, c.grupo,
                                    c.outroCertificado ? support::testPki().untrustedClientPkcs12
                                                       : support::testPki().clientPkcs12,
                                    pki.senha);
        // Stops the test if the reference could not be made, so that the comparison is not run
        // against nothing.
        ASSERT_FALSE(referencia.isEmpty());
        EXPECT_EQ(nosso, referencia);
        // With no CA path the signature is checked but not who issued the certificate: the row
        // with the other certificate passes here, although that certificate is refused against
        // pki.ca in the test above.
        EXPECT_TRUE(VerificaAssinaturasXml(nosso, QString()).isEmpty())
            << VerificaAssinaturasXml(nosso, QString()).toStdString();
    }
}

TEST(NFeUtil2GComponent, AlteredDocumentFailsVerification)
{
    Pki pki;
    const QByteArray signedDoc = assina(pki, nfeFixture());
    QByteArray tampered = signedDoc;
    // The amount lies inside infNFe, which the digest covers, so changing it after signing must
    // break the signature while the document remains well-formed.
    tampered.replace("<vNF>250.00</vNF>", "<vNF>25.00</vNF>");
    // Shows that the replacement found its text; otherwise the checks below would run on an
    // untouched document.
    ASSERT_NE(tampered, signedDoc);

    EXPECT_FALSE(VerificaAssinaturasXml(tampered, pki.ca).isEmpty());
    if (const auto cli = verificaComXmlsec1(tampered, pki.ca, "infNFe")) {
        EXPECT_FALSE(*cli);
    }

    // A CA that did not issue the certificate does not vouch for it.
    QTemporaryDir dir;
    const QString other = dir.filePath(u"outra_ca.pem"_s);
    // This certificate is self-signed and unrelated to the one that signed, so it serves as a
    // valid CA file that leads nowhere.
    gravaArquivo(other, certificadoPem(support::testPki().untrustedClientPkcs12, pki.senha));
    EXPECT_FALSE(VerificaAssinaturasXml(signedDoc, other).isEmpty());
}

TEST(NFeUtil2GComponent, SignedTextHasTheExactDeclarationOrNone)
{
    Pki pki;
    const QByteArray semDeclaracao = nfeFixture().mid(nfeFixture().indexOf("<NFe"));
    // Here the accented letters are single bytes and the declaration uses single quotes and a line
    // break, none of which may survive in the output.
    QByteArray latin1 = "<?xml version='1.0' encoding='ISO-8859-1'?>\n" +
                        QString::fromUtf8(semDeclaracao).toLatin1();
    // The rule: a document that arrives with a declaration leaves with the one fixed utf-8
    // declaration, whatever its own quotes or encoding; one that arrives without stays without,
    // and a byte order mark is dropped in that case.
    const struct {
        const char *name;
        QByteArray input;
        QByteArray start;
    } cases[] = {
        {"utf-8 declaration", nfeFixture(), R"(<?xml version="1.0" encoding="utf-8"?><NFe )"},
        {"latin-1 declaration", latin1, R"(<?xml version="1.0" encoding="utf-8"?><NFe )"},
        {"none", semDeclaracao, "<NFe "},
        {"byte order mark, none", "\xEF\xBB\xBF" + semDeclaracao, "<NFe "},
    };
    for (const auto &c : cases) {
        const QByteArray out = assina(pki, c.input);
        EXPECT_TRUE(out.startsWith(c.start)) << c.name << ": " << out.left(60).toStdString();
        // Counting finds an old declaration left further inside, which the check of the first
        // bytes would miss.
        EXPECT_EQ(out.count("<?xml"), c.start.startsWith("<?xml") ? 1 : 0) << c.name;
        // Catches Latin-1 input passed through without being converted: the declaration would say
        // utf-8 and the letters would be wrong.
        EXPECT_TRUE(out.contains(u"AÇÃO"_s.toUtf8())) << c.name;
        EXPECT_EQ(VerificaAssinaturasXml(out, pki.ca), QString()) << c.name;
    }
}

TEST(NFeUtil2GComponent, SignsTheGroupTheCallerNames)
{
    Pki pki;
    // The Id is ID, the event type 110111, the access key and the sequence 01. There is no
    // declaration, so the signed text must start at the root element.
    const QByteArray evento =
        "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
        "<infEvento Id=\"ID110111" +
        kChaveFixture.toLatin1() +
        "01\"><cOrgao>35</cOrgao>"
        "<tpAmb>2</tpAmb></infEvento></evento>";
    const QByteArray out = assina(pki, evento, u"infEvento"_s);
    EXPECT_TRUE(out.startsWith("<evento "));
    // The signature follows the group that was named and stays inside the root, the same place it
    // takes after infNFe.
    EXPECT_TRUE(out.contains(
        "</infEvento><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"));
    EXPECT_TRUE(out.endsWith("</Signature></evento>"));
    EXPECT_EQ(VerificaAssinaturasXml(out, pki.ca), QString());
    if (const auto cli = verificaComXmlsec1(out, pki.ca, "infEvento")) {
        EXPECT_TRUE(*cli);
    }
}

TEST(NFeUtil2GComponent, SigningFailuresSayWhyAndNeverShowThePassword)
{
    Pki pki;
    // The pattern includes the blank after the attribute. If the fixture's attribute were last in
    // its tag, nothing would be removed and the row would sign normally instead of failing.
    const QByteArray semId =
        QByteArray(nfeFixture()).replace("Id=\"NFe" + kChaveFixture.toLatin1() + "\" ", "");
    // The codes separate the causes: 5301 for text that does not parse, 5302 for a missing group
    // or a missing Id, 5303 for a certificate that does not open, and 5305 for a second signature.
    // The last row signs the fixture while the table is being built, so it needs a working signer.
    const struct {
        const char *name;
        QByteArray documento;
        QString grupo;
        QString senha;
        int status;
        const char *mensagem;
    } cases[] = {
        {"not XML", "<NFe><infNFe>", u"infNFe"_s, pki.senha, 5301, "não é um XML válido"},
        {"no such group", nfeFixture(), u"infEvento"_s, pki.senha, 5302, "elemento infEvento"},
        {"no Id", semId, u"infNFe"_s, pki.senha, 5302, "atributo Id"},
        {"wrong password", nfeFixture(), u"infNFe"_s, u"senha-errada-123"_s, 5303,
         "senha incorreta"},
        {"already signed", assina(pki, nfeFixture()), u"infNFe"_s, pki.senha, 5305,
         "já está assinado"},
    };
    for (const auto &c : cases) {
        // Starts from the working configuration and swaps the password callback, so a row without
        // a wrong password differs from a good run in its document or group alone.
        ConfiguracaoNFeUtil cfg = pki.configuracao();
        const QString senha = c.senha;
        cfg.senhaCertificado = [senha](const QString &) { return senha; };
        NFe_Util_2G util(cfg);
        int status = 0;
        QString mensagem;
        EXPECT_TRUE(
            util.AssinarDocumento(c.documento, c.grupo, pki.pfx, status, mensagem).isEmpty())
            << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_TRUE(mensagem.contains(QString::fromUtf8(c.mensagem))) << mensagem.toStdString();
        // Looks for the very password that the callback returned, right or wrong, because a
        // message may be shown or logged by the caller.
        EXPECT_FALSE(mensagem.contains(c.senha)) << c.name;
    }
}

// The NF-e profile signs with RSA alone: a certificate with another kind of key signs nothing.
TEST(NFeUtil2GComponent, ACertificateWithoutAnRsaKeyIsRefused)
{
    Pki pki;
    const QString ec = pki.dir.filePath(u"ec.pfx"_s);
    // MakePkcs12 uses a P-256 key. Password and dates are good, so the kind of key is the one
    // thing left to refuse.
    support::MakePkcs12(ec, pki.senha, u"EMPRESA TESTE LTDA:12345678000195"_s,
                        QDateTime::currentDateTime().addYears(1));
    NFe_Util_2G util(pki.configuracao());
    int status = 0;
    QString mensagem;
    EXPECT_TRUE(util.AssinarDocumento(nfeFixture(), u"infNFe"_s, ec, status, mensagem).isEmpty());
    EXPECT_EQ(status, 5304);
    EXPECT_EQ(mensagem, u"Falha ao assinar o documento: a chave do certificado digital não é RSA."_s);
}

// --- schema ----------------------------------------------------------------------------------

TEST(NFeUtil2GComponent, TheSchemaSetIsThereAndParses)
{
    const QDir dir(PastaEsquemasPadrao());
    // The schema is split over several files that must lie in the same folder, so they are looked
    // for one by one and a missing file is reported by name.
    for (const char *file : {"nfe_v4.00.xsd", "leiauteNFe_v4.00.xsd", "tiposBasico_v4.00.xsd",
                             "xmldsig-core-schema_v1.01.xsd", "DFeTiposBasicos_v1.00.xsd"})
        EXPECT_TRUE(QFileInfo(dir.filePath(QLatin1String(file))).isFile()) << file;
    if (!temXmllint())
        GTEST_SKIP() << "xmllint not installed";
    QProcess p;
    // No --schema option here: xmllint reads the main .xsd as an ordinary XML document, which
    // shows that it is well-formed. Whether it works as a schema is left to the validation test.
    p.start(u"xmllint"_s, {u"--noout"_s, esquemaNFe()});
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

TEST(NFeUtil2GComponent, ValidatesAgainstTheNFeSchema)
{
    Pki pki;
    const QByteArray valido = assina(pki, nfeFixture());
    // The comma is put in before signing, so the signature is right for this text and the amount
    // is what the schema objects to.
    const QByteArray virgula =
        assina(pki, QByteArray(nfeFixture()).replace("<vNF>250.00</vNF>", "<vNF>250,00</vNF>"));
    // A folder that exists but holds no schema, for the 5505 row.
    QTemporaryDir vazia;
    // 5501 is a valid document, 5502 one that parses but breaks the schema, and 5503 one that does
    // not parse. 5504 is a schema code the component does not know and 5505 a schema file it
    // cannot find; these two use the valid document, so the fault is not in it. For 5502 the
    // detail leads to the place, by line or by a path such as /NFe/infNFe/total/ICMSTot/vNF.
    const struct {
        const char *name;
        QByteArray documento;
        int codigo;
        QString pasta;
        int resultado;
        const char *mensagem;
        const char *detalhe;
    } cases[] = {
        {"signed fixture", valido, 68, PastaEsquemasPadrao(), 5501, "Documento válido", ""},
        {"decimal comma", virgula, 68, PastaEsquemasPadrao(), 5502, "vNF",
         "(/NFe/infNFe/total/ICMSTot/vNF)"},
        {"unsigned", nfeFixture(), 68, PastaEsquemasPadrao(), 5502, "Signature", "Linha "},
        {"not XML", "<NFe>", 68, PastaEsquemasPadrao(), 5503, "não é um XML válido", ""},
        {"unknown schema code", valido, 99, PastaEsquemasPadrao(), 5504, "99", ""},
        {"no schema folder", valido, 68, vazia.path(), 5505, "não encontrado", ""},
    };
    for (const auto &c : cases) {
        ConfiguracaoNFeUtil cfg = pki.configuracao();
        cfg.pastaEsquemas = c.pasta;
        NFe_Util_2G util(cfg);
        QString mensagem, numero, detalhe;
        EXPECT_EQ(util.ValidarEsquema(c.documento, c.codigo, mensagem, numero, detalhe),
                  c.resultado)
            << c.name << ": " << mensagem.toStdString();
        EXPECT_TRUE(mensagem.contains(QString::fromUtf8(c.mensagem)))
            << c.name << ": " << mensagem.toStdString();
        EXPECT_TRUE(detalhe.contains(QString::fromUtf8(c.detalhe)))
            << c.name << ": " << detalhe.toStdString();
        // An error number is demanded for schema violations alone; the other results are not
        // checked for one.
        if (c.resultado == 5502) {
            EXPECT_FALSE(numero.isEmpty()) << c.name;
        }
    }

    // The same verdicts from xmllint, the independent check.
    if (!temXmllint())
        return;
    QTemporaryDir dir;
    // Both passes write the same file name: opening for writing empties the file first, so nothing
    // of the longer or earlier document remains.
    for (const auto &[doc, ok] : {std::pair{valido, true}, std::pair{virgula, false}}) {
        const QString file = dir.filePath(u"doc.xml"_s);
        gravaArquivo(file, doc);
        QProcess p;
        p.start(u"xmllint"_s, {u"--noout"_s, u"--schema"_s, esquemaNFe(), file});
        p.waitForFinished(30000);
        EXPECT_EQ(p.exitCode() == 0, ok) << p.readAllStandardError().toStdString();
    }
}

TEST(NFeUtil2GComponent, OneSchemaServesManyThreads)
{
    Pki pki;
    const QByteArray valido = assina(pki, nfeFixture());
    // Sized before the threads start and not resized afterwards, so each thread writes its own
    // element without a lock and no element moves.
    std::vector<int> resultados(6, 0);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while threads run; the rest is
    // shared by reference and is only read, apart from the thread's own result. Each thread has
    // its own component, which leaves the schema as what they may share.
    for (std::size_t i = 0; i < resultados.size(); ++i)
        threads.emplace_back([&, i] {
            NFe_Util_2G util(pki.configuracao());
            QString mensagem, numero, detalhe;
            resultados[i] = util.ValidarEsquema(valido, 68, mensagem, numero, detalhe);
        });
    // Joined before the results are read, so that the writes are finished and visible. A thread
    // object destroyed without a join would end the program.
    for (std::thread &t : threads)
        t.join();
    for (int r : resultados)
        EXPECT_EQ(r, 5501);
}

// --- access key, barcode, certificate -----------------------------------------------------------

TEST(NFeUtil2GComponent, MakesTheAccessKeyWithARandomCodeOtherThanTheNumber)
{
    // An empty configuration is enough, as the key and the barcode need no certificate, schema or
    // address.
    NFe_Util_2G util{ConfiguracaoNFeUtil()};
    // The code is random, so one round could pass by luck; fifty make a wrong length or a lost
    // leading zero more likely to show.
    for (int i = 0; i < 50; ++i) {
        QString mensagem, cNF, cDV, chave;
        ASSERT_EQ(util.GerarChaveAcesso(u"35"_s, u"24"_s, u"12"_s, u"12345678000195"_s, u"55"_s,
                                        u"1"_s, u"12345678"_s, u"1"_s, u"12345678000195"_s,
                                        mensagem, cNF, cDV, chave),
                  5601)
            << mensagem.toStdString();
        EXPECT_TRUE(QRegularExpression(u"^[0-9]{44}$"_s).match(chave).hasMatch())
            << chave.toStdString();
        EXPECT_TRUE(QRegularExpression(u"^[0-9]{8}$"_s).match(cNF).hasMatch());
        // The number has eight digits, the same length as the code, so the two could really
        // coincide and the comparison means something.
        EXPECT_NE(cNF, u"12345678"_s);
        // Series 1 is padded to 001 and number 12345678 to 012345678. The fixed part has 34
        // digits; with the 1, the eight of the code and the check digit that makes 44.
        EXPECT_EQ(chave, u"3524121234567800019555001012345678"_s + u"1"_s + cNF + cDV);
        // The digit is calculated over the 43 before it, so it must come after the random code has
        // been settled.
        EXPECT_EQ(cDV.toInt(), DigitoModulo11(chave.left(43)));
    }

    // One fault per row: a letter in the state, a CNPJ of 15 digits, and a number of ten digits
    // where the key has room for nine.
    const struct {
        const char *name;
        QString cUF, cnpj, numero;
    } bad[] = {
        {"state", u"3X"_s, u"12345678000195"_s, u"1"_s},
        {"CNPJ", u"35"_s, u"123456780001951"_s, u"1"_s},
        {"number", u"35"_s, u"12345678000195"_s, u"1234567890"_s},
    };
    for (const auto &c : bad) {
        QString mensagem, cNF, cDV, chave;
        EXPECT_EQ(util.GerarChaveAcesso(c.cUF, u"24"_s, u"12"_s, c.cnpj, u"55"_s, u"1"_s, c.numero,
                                        u"1"_s, c.cnpj, mensagem, cNF, cDV, chave),
                  5602)
            << c.name;
        EXPECT_TRUE(mensagem.contains(u"inválido"_s)) << mensagem.toStdString();
        // A refused request leaves no partial key that a caller could use by mistake.
        EXPECT_TRUE(chave.isEmpty()) << c.name;
    }
}

TEST(NFeUtil2GComponent, MakesTheContingencyBarcode)
{
    NFe_Util_2G util{ConfiguracaoNFeUtil()};
    QString barras, texto;
    EXPECT_EQ(util.GerarCodigoBarrasContingencia(u"35"_s, 2, u"12345678000195"_s, 1234.56, 1, 2,
                                                 QDateTime(QDate(2024, 12, 10), QTime(9, 30)),
                                                 barras, texto),
              5701);
    // Reads 35, 2, the CNPJ, the amount in cents over 14 digits (1234.56 gives 00000000123456), 1,
    // 2, the day 10 and a check digit. Modulo 11 with weights 2 to 9 from the right gives the sum
    // 411 and the remainder 4, and 11 - 4 = 7. That makes 36 digits, which the printed form splits
    // into nine groups of four.
    EXPECT_EQ(barras, u"352123456780001950000000012345612107"_s);
    EXPECT_EQ(texto, u"3521 2345 6780 0019 5000 0000 0123 4561 2107"_s);

    // The same variables are used again on purpose: the barcode still holds the earlier result and
    // must be cleared, while the text output now carries the reason. A default QDateTime is
    // invalid, which stands for a missing date.
    EXPECT_EQ(util.GerarCodigoBarrasContingencia(u"35"_s, 2, u"12345678000195"_s, 10, 1, 2,
                                                 QDateTime(), barras, texto),
              5702);
    EXPECT_TRUE(barras.isEmpty());
    EXPECT_TRUE(texto.contains(u"Data de emissão"_s));
}

TEST(NFeUtil2GComponent, LocatesTheCertificate)
{
    QTemporaryDir dir;
    const QString titular = u"EMPRESA TESTE LTDA:12345678000195"_s;
    // The test certificates are valid for the day before their end.
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    // With a life of one day, an end six hours ahead means the certificate began 18 hours ago and
    // is in force. One that ended an hour ago has expired, and one that ends in three days starts
    // in two.
    const QDateTime fim = agora.addSecs(6 * 3600);
    const QDateTime vencido = agora.addSecs(-3600);
    const QDateTime futuro = agora.addDays(3);
    const QString valido = dir.filePath(u"valido.pfx"_s);
    const QString antigo = dir.filePath(u"vencido.pfx"_s);
    const QString novo = dir.filePath(u"futuro.pfx"_s);
    support::MakePkcs12(valido, u"s3nh@"_s, titular, fim);
    support::MakePkcs12(antigo, u"s3nh@"_s, titular, vencido);
    support::MakePkcs12(novo, u"s3nh@"_s, titular, futuro);

    // An expired or not yet valid certificate can still be opened, so its holder and end date are
    // returned along with the code. With a wrong password or a missing file there is nothing to
    // read, and the row's invalid date tells the loop to expect empty outputs.
    const struct {
        const char *name;
        QString path;
        QString senha;
        int codigo;
        QDateTime fim; // invalid: outputs stay empty
        const char *mensagem;
    } cases[] = {
        {"usable", valido, u"s3nh@"_s, 6001, fim, "válido até"},
        {"expired", antigo, u"s3nh@"_s, 6004, vencido, "vencido em"},
        {"not yet valid", novo, u"s3nh@"_s, 6005, futuro, "somente a partir de"},
        {"wrong password", valido, u"outra-senha-9"_s, 6006, {}, "senha incorreta"},
        {"missing file",
         dir.filePath(u"nao_existe.pfx"_s),
         u"s3nh@"_s,
         6006,
         {},
         "Não foi possível abrir"},
    };
    for (const auto &c : cases) {
        ConfiguracaoNFeUtil cfg;
        const QString senha = c.senha;
        cfg.senhaCertificado = [senha](const QString &) { return senha; };
        NFe_Util_2G util(cfg);
        QString cert = c.path;
        QString s1, s2, s3, s4, s5, s6, s7;
        EXPECT_EQ(util.LocalizarCertificado(cert, s1, s2, s3, s4, s5, s6, s7), c.codigo)
            << c.name << ": " << s1.toStdString();
        EXPECT_TRUE(s1.contains(QString::fromUtf8(c.mensagem))) << s1.toStdString();
        EXPECT_FALSE(s1.contains(c.senha)) << c.name;
        if (c.fim.isValid()) {
            EXPECT_EQ(s2, titular) << c.name;
            // The CNPJ is the part of the holder's name after the colon.
            EXPECT_EQ(s6, u"12345678000195"_s) << c.name;
            // The certificate stores its end in UTC, but the output is in the machine's local time
            // and without a zone, so the expected text is converted in the same way.
            EXPECT_EQ(s7, c.fim.toLocalTime().toString(u"dd/MM/yyyy hh:mm:ss"_s)) << c.name;
        } else {
            EXPECT_TRUE(s2.isEmpty() && s7.isEmpty()) << c.name;
        }
    }
}

// --- settings and the address table ------------------------------------------------------------

TEST(NFeUtil2GComponent, ReadsItsSettingsFromKelmIni)
{
    const QString ini = homePath(u"KELM.INI"_s);
    // The settings file lies in a folder that other tests may write to, so a leftover is removed
    // before this one is written.
    QFile::remove(ini);
    // Two addresses must come out of this text. The key in [BANCO] belongs to another section, the
    // line starting with a semicolon is a comment even though it has an equals sign, and the
    // blanks and quotes around the SVRS address are not part of it.
    gravaArquivo(ini,
                 "[BANCO]\nHOST=x\n"
                 "[NFE_AUTORIZADORES]\n"
                 "SP.1.NFeStatusServico4=https://nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx\n"
                 "; a comment=not an address\n"
                 "SVRS.2.NFeAutorizacao4 = \"https://nfe-homologacao.svrs.rs.gov.br/ws/x\"\n"
                 "[NFE]\nCA_AUTORIZADORES=certificados/icp-brasil.pem\nTIMEOUT=45\n"
                 "CERTIFICADOS=/srv/a1\n");
    const ConfiguracaoNFeUtil cfg = LeConfiguracaoNFeUtil();
    QFile::remove(ini);

    EXPECT_EQ(cfg.enderecos.size(), 2);
    EXPECT_EQ(cfg.enderecos.value(u"SP.1.NFeStatusServico4"_s),
              u"https://nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx"_s);
    EXPECT_EQ(cfg.enderecos.value(u"SVRS.2.NFeAutorizacao4"_s),
              u"https://nfe-homologacao.svrs.rs.gov.br/ws/x"_s);
    // A relative path is taken from the application's home folder; the absolute /srv/a1 below is
    // kept as written.
    EXPECT_EQ(cfg.caAutorizadores, homePath(u"certificados/icp-brasil.pem"_s));
    EXPECT_EQ(cfg.timeoutSegundos, 45);
    EXPECT_EQ(cfg.pastaEsquemas, PastaEsquemasPadrao());
    EXPECT_EQ(cfg.pastaCertificados, u"/srv/a1"_s);
    // The file provides no password: the callback stays unset, and a caller that needs the
    // certificate opened has to supply one.
    EXPECT_FALSE(cfg.senhaCertificado);

    // The file is gone by now, so this read shows the defaults, and also that nothing of the first
    // read was kept.
    const ConfiguracaoNFeUtil vazia = LeConfiguracaoNFeUtil();
    EXPECT_TRUE(vazia.enderecos.isEmpty());
    EXPECT_EQ(vazia.timeoutSegundos, 30);
    EXPECT_EQ(vazia.pastaCertificados, homePath(u"Certificados"_s));
}

TEST(NFeUtil2GComponent, AddressTableFailuresAreNamed)
{
    Pki pki;
    const QString url = u"https://127.0.0.1:9/SP/NFeStatusServico4"_s;
    const struct {
        const char *name;
        QString autorizador;
        int ambiente;
        QString endereco; // of SP.2.NFeStatusServico4
        bool comCa;
        int codigo;
    } cases[] = {
        {"no authoriser", u""_s, 2, url, true, 5201},
        {"environment", u"SP"_s, 3, url, true, 5202},
        {"no address", u"SVRS"_s, 2, url, true, 5203},
        {"invalid address", u"SP"_s, 2, u"https://"_s, true, 5204},
        {"plain http", u"SP"_s, 2, u"http://nfe.fazenda.sp.gov.br/ws"_s, true, 5205},
        {"ftp", u"SP"_s, 2, u"ftp://127.0.0.1/x"_s, true, 5205},
        {"no CA file", u"SP"_s, 2, url, false, 5206},
    };
    for (const auto &c : cases) {
        ConfiguracaoNFeUtil cfg = pki.configuracao();
        cfg.enderecos.insert(u"SP.2.NFeStatusServico4"_s, c.endereco);
        if (!c.comCa)
            cfg.caAutorizadores.clear();
        NFe_Util_2G util(cfg);
        QString enviado, resposta, mensagem;
        // The address uses the local machine, and the rows are meant to be refused before a
        // connection is tried, so no server runs here.
        EXPECT_EQ(util.ConsultarStatusServico(c.autorizador, u"SP"_s, c.ambiente, pki.pfx,
                                              u"4.00"_s, enviado, resposta, mensagem, 0, 0, 0),
                  c.codigo)
            << c.name << ": " << mensagem.toStdString();
        // The message starts with the general text for the code; details may follow it, which is
        // why the whole text is not compared.
        EXPECT_TRUE(mensagem.startsWith(RetornaMensagemFalhaWS(c.codigo))) << c.name;
        EXPECT_TRUE(resposta.isEmpty()) << c.name;
    }
}

// A transport set in the configuration carries the request in soapPost's place; the address
// checks still come first, and its answer is read as one from the wire.
TEST(NFeUtil2GComponent, AConfiguredTransportCarriesTheRequestAndItsAnswer)
{
    Pki pki;
    ConfiguracaoNFeUtil cfg = pki.configuracao();
    cfg.enderecos.insert(u"SP.2.NFeStatusServico4"_s, u"https://127.0.0.1:9/SP/status"_s);
    // Plain http on purpose: this entry has to be refused even though a transport is set.
    cfg.enderecos.insert(u"RS.2.NFeStatusServico4"_s, u"http://nfe.sefaz.rs.gov.br/ws"_s);
    // Declared before the component and captured by reference, so it is still there whenever the
    // transport is called.
    QStringList pedidos;
    cfg.transporte = [&pedidos](const QUrl &url, const QByteArray &envelope, const QByteArray &,
                                const SoapOptions &options) {
        pedidos << url.toString() + u' ' + QString::fromUtf8(envelope);
        // Runs inside the call, so a custom transport is shown to receive the same size limit for
        // the answer and can respect it.
        EXPECT_EQ(options.maxBodyBytes, kMaxRespostaAutoridadeBytes);
        return SoapResponse{
            200,
            "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
            "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
            "<tpAmb>2</tpAmb><cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo>"
            "</retConsStatServ></soap:Body></soap:Envelope>",
            0};
    };
    NFe_Util_2G util(cfg);
    QString enviado, resposta, mensagem;
    EXPECT_EQ(util.ConsultarStatusServico(u"RS"_s, u"RS"_s, 2, pki.pfx, u"4.00"_s, enviado,
                                          resposta, mensagem, 0, 0, 0),
              5205);
    // Shows that the refused address did not reach the transport.
    EXPECT_TRUE(pedidos.isEmpty());
    EXPECT_EQ(util.ConsultarStatusServico(u"SP"_s, u"SP"_s, 2, pki.pfx, u"4.00"_s, enviado,
                                          resposta, mensagem, 0, 0, 0),
              107);
    // The result code is the cStat of the answer and the message is its xMotivo, both read from
    // the body that the lambda returned.
    EXPECT_EQ(mensagem, u"Servico em Operacao"_s);
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_TRUE(pedidos[0].startsWith(u"https://127.0.0.1:9/SP/status "_s)) << pedidos[0].toStdString();
    EXPECT_TRUE(pedidos[0].contains(u"<xServ>STATUS</xServ>"_s)) << pedidos[0].toStdString();
}

TEST(NFeUtil2GComponent, RefusesBadArgumentsBeforeSending)
{
    Pki pki;
    NFe_Util_2G util(pki.configuracao());
    QString a, b, c, d, e, f, g;
    // This configuration has no addresses, so an error that names the argument also shows that
    // arguments are checked before the address is looked up. A receipt has 15 digits, and this one
    // has five.
    EXPECT_TRUE(
        util.ConsultarRecibo(u"SP"_s, 2, pki.pfx, u"4.00"_s, a, b, c, u"12345"_s, d, e, 0, 0, 0)
            .isEmpty());
    EXPECT_TRUE(c.contains(u"recibo inválido"_s)) << c.toStdString();

    // Each row spoils one argument: the check digit is 0 where the key needs 6, the protocol has 7
    // digits instead of 15, "Cancelado" has 9 characters where 15 is the least, and the date is
    // not in the year-first form.
    const struct {
        const char *name;
        QString chave, protocolo, justificativa, quando;
        const char *erro;
    } eventos[] = {
        {"key check digit", kChaveFixture.left(43) + u"0"_s, u"135240000000001"_s,
         u"Pedido cancelado pelo cliente"_s, u"2024-12-10T10:00:00-03:00"_s, "chave"},
        {"protocol", kChaveFixture, u"1352400"_s, u"Pedido cancelado pelo cliente"_s,
         u"2024-12-10T10:00:00-03:00"_s, "protocolo"},
        {"short reason", kChaveFixture, u"135240000000001"_s, u"Cancelado"_s,
         u"2024-12-10T10:00:00-03:00"_s, "15 a 255"},
        {"date", kChaveFixture, u"135240000000001"_s, u"Pedido cancelado pelo cliente"_s,
         u"10/12/2024 10:00"_s, "data e hora"},
    };
    for (const auto &ev : eventos) {
        QString enviada, resposta, numero, erro, s1, s2, s3;
        EXPECT_TRUE(util.EnviarEventoCancelamento(u"SP"_s, 2, pki.pfx, u"4.00"_s, enviada, resposta,
                                                  numero, erro, ev.chave, ev.protocolo,
                                                  ev.justificativa, ev.quando, s1, s2, 0, 0, 0, s3)
                        .isEmpty())
            << ev.name;
        EXPECT_TRUE(erro.contains(QString::fromUtf8(ev.erro))) << erro.toStdString();
        // The event is not even built, so the output that would hold the sent text stays empty.
        EXPECT_TRUE(enviada.isEmpty()) << ev.name;
    }

    // 5401 is the code for a bad argument in the calls that return a number: a key of three digits
    // here, and an unfinished batch document below.
    EXPECT_EQ(util.ConsultarSituacaoNFe(u"SP"_s, 2, pki.pfx, u"4.00"_s, a, b, c, u"123"_s, 0, 0, 0),
              5401);
    EXPECT_EQ(
        util.TransmitirLote(u"SP"_s, 2, pki.pfx, u"4.00"_s, "<enviNFe>", 0, a, b, c, d, e, 0, 0, 0),
        5401);
    EXPECT_TRUE(b.contains(u"lote"_s)) << b.toStdString();
}

// --- the services, against the fake authority over mutual TLS on 127.0.0.1 -----------------------

namespace {

using support::FakeAuthority;
using support::RespostaRoteirizada;

const char *const kServicos[] = {support::kStatusServico, support::kAutorizacao,
                                 support::kRetAutorizacao, support::kRecepcaoEvento,
                                 support::kConsultaProtocolo};

// Homologation addresses of "SP" at the fake, its CA and its A1 certificate.
ConfiguracaoNFeUtil configuracaoDaAutoridade(const FakeAuthority &fake)
{
    ConfiguracaoNFeUtil cfg;
    cfg.pastaEsquemas = PastaEsquemasPadrao();
    // The 2 in the key is the environment and must match the one the tests pass to the calls; with
    // another value the lookup finds no address.
    for (const char *servico : kServicos)
        cfg.enderecos.insert(u"SP.2."_s + QLatin1String(servico),
                             fake.url(u"SP"_s, QLatin1String(servico)));
    cfg.caAutorizadores = fake.caPem();
    cfg.timeoutSegundos = 30;
    // Copied out of the fake, so the callback does not refer to it.
    const QString senha = fake.senhaCliente();
    cfg.senhaCertificado = [senha](const QString &) { return senha; };
    return cfg;
}

struct Status {
    int codigo = 0;
    QString enviado, resposta, mensagem;
};

Status consultaStatus(const ConfiguracaoNFeUtil &cfg, const QString &certificado)
{
    NFe_Util_2G util(cfg);
    Status s;
    // Authoriser and state are both SP and the environment is 2, matching the address keys that
    // configuracaoDaAutoridade fills in.
    s.codigo = util.ConsultarStatusServico(u"SP"_s, u"SP"_s, 2, certificado, u"4.00"_s, s.enviado,
                                           s.resposta, s.mensagem, 0, 0, 0);
    return s;
}

quint16 portaFechada()
{
    // Lets the system choose a free port and releases it at once, so a connection is refused as
    // long as no other program takes the port in the meantime.
    QTcpServer server;
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

TEST(NFeUtil2GComponentServices, AsksTheStatusOfTheService)
{
    FakeAuthority fake;
    const Status s = consultaStatus(configuracaoDaAutoridade(fake), fake.certificadoCliente());
    EXPECT_EQ(s.codigo, 107) << s.mensagem.toStdString();
    // The caller gets the answer element alone; the SOAP envelope around it has been removed.
    EXPECT_TRUE(s.resposta.startsWith(u"<retConsStatServ"_s)) << s.resposta.toStdString();
    EXPECT_TRUE(s.resposta.endsWith(u"</retConsStatServ>"_s));
    EXPECT_TRUE(s.resposta.contains(u"<cStat>107</cStat>"_s));

    ASSERT_EQ(fake.requisicoes().size(), 1);
    const support::RequisicaoAutoridade r = fake.requisicoes().first();
    EXPECT_EQ(r.autorizador, u"SP"_s);
    EXPECT_EQ(r.servico, u"NFeStatusServico4"_s);
    // An exact comparison: no declaration and no blanks between tags. The state SP has become its
    // code, 35.
    EXPECT_EQ(r.mensagem, "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                          "versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ>"
                          "</consStatServ>");
    EXPECT_EQ(
        r.corpo,
        "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
        "<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">" +
            r.mensagem + "</nfeDadosMsg></soap12:Body></soap12:Envelope>");
    // The text handed back as sent is the inner message, not the envelope that carried it.
    EXPECT_EQ(s.enviado.toUtf8(), r.mensagem);
}

TEST(NFeUtil2GComponentServices, KeepsTheAnswerElementByteForByte)
{
    FakeAuthority fake;
    // Each oddity catches a shortcut. Parsing and writing the element again would lose the double
    // blank, the single quotes and the blank in the end tag; searching for the first end tag would
    // cut the answer inside the comment.
    const QByteArray documento =
        "<retConsStatServ  versao='4.00' xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2"
        "</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>107</cStat><xMotivo>Serviço em "
        "Operação</xMotivo><cUF>35</cUF><dhRecbto>2024-12-10T09:30:00-03:00</dhRecbto>"
        "<tMed>1</tMed><!-- </retConsStatServ> --></retConsStatServ >";
    RespostaRoteirizada r;
    r.tipo = RespostaRoteirizada::Tipo::Documento;
    r.documento = documento;
    fake.roteiro(QLatin1String(support::kStatusServico), r);
    const Status s = consultaStatus(configuracaoDaAutoridade(fake), fake.certificadoCliente());
    EXPECT_EQ(s.codigo, 107) << s.mensagem.toStdString();
    EXPECT_EQ(s.resposta.toUtf8(), documento);
    EXPECT_EQ(s.mensagem, u"Serviço em Operação"_s);
}

TEST(NFeUtil2GComponentServices, FailuresGetTheirCodeAndText)
{
    FakeAuthority fake;
    QTemporaryDir dir;
    // A CA that did not issue the fake's server certificate.
    const QString outraCa = dir.filePath(u"outra.pem"_s);
    const QByteArray pem =
        certificadoPem(support::testPki().untrustedClientPkcs12, support::testPki().password);
    // certificadoPem returns nothing when it fails. Without this check the CA file would be empty,
    // and its row would fail for a reason other than the one it is about.
    ASSERT_TRUE(pem.startsWith("-----BEGIN CERTIFICATE-----"));
    gravaArquivo(outraCa, pem);

    // The status counts for the HttpErro answers: 500 unless the row gives another, such as 302.
    const auto roteiro = [](RespostaRoteirizada::Tipo tipo, int http = 500) {
        RespostaRoteirizada r;
        r.tipo = tipo;
        r.httpStatus = http;
        return r;
    };
    // A row gives the fake's answer, the accepted range of codes and an optional change to the
    // working setup. Most ranges are a single code. The client certificate that the authority
    // refuses has a wide one, because in TLS 1.3 the client can finish its side of the handshake
    // before it hears of the refusal, so the failure may surface at different stages.
    const struct {
        const char *name;
        RespostaRoteirizada resposta;
        int primeiro, ultimo; // the code's range
        std::function<void(ConfiguracaoNFeUtil &, QString &certificado)> ajusta;
    } cases[] = {
        {"closed port",
         {},
         5001,
         5001,
         [](ConfiguracaoNFeUtil &cfg, QString &) {
             cfg.enderecos[u"SP.2.NFeStatusServico4"_s] =
                 u"https://127.0.0.1:%1/SP/NFeStatusServico4"_s.arg(portaFechada());
         }},
        {"client certificate the authority does not trust",
         {},
         5001,
         5017,
         [&fake](ConfiguracaoNFeUtil &, QString &certificado) {
             certificado = fake.certificadoClienteNaoConfiavel();
         }},
        {"no client certificate file",
         {},
         5011,
         5011,
         [&dir](ConfiguracaoNFeUtil &, QString &certificado) {
             certificado = dir.filePath(u"nao_existe.pfx"_s);
         }},
        {"server not issued by the configured CA",
         {},
         5005,
         5005,
         [&outraCa](ConfiguracaoNFeUtil &cfg, QString &) { cfg.caAutorizadores = outraCa; }},
        {"time-out", roteiro(RespostaRoteirizada::Tipo::Silencio), 5003, 5003,
         [](ConfiguracaoNFeUtil &cfg, QString &) { cfg.timeoutSegundos = 1; }},
        {"HTTP 500", roteiro(RespostaRoteirizada::Tipo::HttpErro), 5101, 5101, {}},
        {"redirect not followed",
         roteiro(RespostaRoteirizada::Tipo::HttpErro, 302),
         5101,
         5101,
         {}},
        {"garbage", roteiro(RespostaRoteirizada::Tipo::Lixo), 5103, 5103, {}},
        {"no address",
         {},
         5203,
         5203,
         [](ConfiguracaoNFeUtil &cfg, QString &) { cfg.enderecos.clear(); }},
    };
    for (const auto &c : cases) {
        // Set again on every pass, with the row's own script or a default one, and the
        // configuration is rebuilt below, so a row does not inherit the changes of the one before.
        fake.roteiro(QLatin1String(support::kStatusServico), c.resposta);
        ConfiguracaoNFeUtil cfg = configuracaoDaAutoridade(fake);
        QString certificado = fake.certificadoCliente();
        // An empty function means the row changes nothing; calling it would throw, hence the test.
        if (c.ajusta)
            c.ajusta(cfg, certificado);
        const Status s = consultaStatus(cfg, certificado);
        EXPECT_GE(s.codigo, c.primeiro) << c.name << ": " << s.mensagem.toStdString();
        EXPECT_LE(s.codigo, c.ultimo) << c.name << ": " << s.mensagem.toStdString();
        EXPECT_TRUE(s.mensagem.startsWith(RetornaMensagemFalhaWS(s.codigo))) << c.name;
        EXPECT_TRUE(s.resposta.isEmpty()) << c.name;
        EXPECT_FALSE(s.mensagem.contains(fake.senhaCliente())) << c.name;
    }
    // The loop compares with RetornaMensagemFalhaWS, which would accept any wording that function
    // gives. This extra call pins the actual words for a failed connection.
    const Status fechada = [&] {
        ConfiguracaoNFeUtil cfg = configuracaoDaAutoridade(fake);
        cfg.enderecos[u"SP.2.NFeStatusServico4"_s] =
            u"https://127.0.0.1:%1/SP/NFeStatusServico4"_s.arg(portaFechada());
        return consultaStatus(cfg, fake.certificadoCliente());
    }();
    EXPECT_TRUE(fechada.mensagem.startsWith(
        u"Falha na tentativa de consumir o WS (problema de conexão/rede)"_s));
}

TEST(NFeUtil2GComponentServices, SendsABatchFollowsItAndCancelsTheNFe)
{
    FakeAuthority fake;
    const ConfiguracaoNFeUtil cfg = configuracaoDaAutoridade(fake);
    NFe_Util_2G util(cfg);
    const QString cert = fake.certificadoCliente();

    // The generation's document, signed without a declaration, in a batch that has one.
    const QByteArray fixture = nfeFixture();
    int status = 0;
    QString mensagem;
    const QByteArray nfe = util.AssinarDocumento(fixture.mid(fixture.indexOf("<NFe")), u"infNFe"_s,
                                                 cert, status, mensagem);
    ASSERT_EQ(status, 5300) << mensagem.toStdString();
    // The signed bytes go into the batch as they are. Formatting them again would change what the
    // digest covers, and the authority's signature check further down would fail.
    const QByteArray lote = "<?xml version=\"1.0\" encoding=\"utf-8\"?><enviNFe xmlns=\""
                            "http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>1"
                            "</idLote><indSinc>0</indSinc>" +
                            nfe + "</enviNFe>";

    QString resposta, recibo, dhRecbto, tMed;
    // From here the steps depend on one another: the receipt leads to the protocol number, which
    // the cancellation needs, and the last query sees its effect. The recorded detail of the fake
    // is added to the failure text, since it may say why a request was refused.
    EXPECT_EQ(util.TransmitirLote(u"SP"_s, 2, cert, u"4.00"_s, lote, 0, resposta, mensagem, recibo,
                                  dhRecbto, tMed, 0, 0, 0),
              103)
        << mensagem.toStdString() << fake.requisicoes().last().detalhe.toStdString();
    EXPECT_TRUE(resposta.startsWith(u"<retEnviNFe"_s)) << resposta.toStdString();
    EXPECT_TRUE(QRegularExpression(u"^[0-9]{15}$"_s).match(recibo).hasMatch())
        << recibo.toStdString();
    EXPECT_TRUE(resposta.contains(u"<nRec>"_s + recibo + u"</nRec>"_s));
    // The batch went as given, only its declaration left out; the authority checked the
    // signature.
    EXPECT_EQ(fake.requisicoes().last().mensagem, lote.mid(lote.indexOf("<enviNFe")));
    EXPECT_TRUE(fake.requisicoes().last().assinaturaValida);

    QString enviado, cStat, s1, s2;
    // Asks with the receipt just received; the fixture's access key in the answer shows that it is
    // about the document sent above.
    const QString retorno = util.ConsultarRecibo(u"SP"_s, 2, cert, u"4.00"_s, enviado, cStat,
                                                 mensagem, recibo, s1, s2, 0, 0, 0);
    EXPECT_EQ(cStat, u"104"_s) << mensagem.toStdString();
    EXPECT_EQ(enviado, u"<consReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                       "<tpAmb>2</tpAmb><nRec>"_s +
                           recibo + u"</nRec></consReciNFe>"_s);
    EXPECT_EQ(fake.requisicoes().last().mensagem, enviado.toUtf8());
    EXPECT_TRUE(retorno.startsWith(u"<retConsReciNFe"_s)) << retorno.toStdString();
    EXPECT_TRUE(retorno.contains(u"<protNFe"_s));
    EXPECT_TRUE(retorno.contains(u"<chNFe>"_s + kChaveFixture + u"</chNFe>"_s));
    // The protocol number is taken from the answer, not fixed in the test. An empty capture stops
    // the test, because the cancellation cannot be made without it.
    const QString nProt =
        QRegularExpression(u"<nProt>([0-9]{15})</nProt>"_s).match(retorno).captured(1);
    ASSERT_FALSE(nProt.isEmpty()) << retorno.toStdString();

    // The caller's two-blank local time gets the state's offset.
    QString enviada, respostaEvento, numero, erro, protEvento, dhRegEvento, xMotivo;
    // The two blanks become the T of the format and SP adds its offset: 2024-12-10  10:15:00 is
    // sent as 2024-12-10T10:15:00-03:00.
    const QString evento = util.EnviarEventoCancelamento(
        u"SP"_s, 2, cert, u"4.00"_s, enviada, respostaEvento, numero, erro, kChaveFixture, nProt,
        u"Pedido cancelado a pedido do cliente"_s, u"2024-12-10  10:15:00"_s, protEvento,
        dhRegEvento, 0, 0, 0, xMotivo);
    EXPECT_EQ(numero, u"135"_s) << erro.toStdString()
                                << fake.requisicoes().last().detalhe.toStdString();
    EXPECT_TRUE(evento.startsWith(u"<retEnvEvento"_s)) << evento.toStdString();
    EXPECT_EQ(evento, respostaEvento);
    EXPECT_TRUE(QRegularExpression(u"^[0-9]{15}$"_s).match(protEvento).hasMatch());
    // A pattern, because the component chooses the batch number itself; the rest of the opening is
    // compared literally. The caret ensures that no declaration comes before it.
    EXPECT_TRUE(QRegularExpression(u"^<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                                   "versao=\"1.00\"><idLote>[0-9]+</idLote><evento xmlns=\""
                                   "http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
                                   "<infEvento "_s)
                    .match(enviada)
                    .hasMatch())
        << enviada.toStdString();
    EXPECT_TRUE(enviada.endsWith(u"</Signature></evento></envEvento>"_s));
    // The fragments are checked one by one so that a failure names the part that is wrong.
    for (const QString &parte :
         {u"<infEvento Id=\"ID110111"_s + kChaveFixture +
              u"01\"><cOrgao>35</cOrgao><tpAmb>2"
              "</tpAmb><CNPJ>12345678000195</CNPJ>"_s,
          u"<dhEvento>2024-12-10T10:15:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
          "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento>"_s,
          u"<detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento><nProt>"_s + nProt +
              u"</nProt><xJust>Pedido cancelado a pedido do cliente</xJust>"_s,
          u"</infEvento><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"_s})
        EXPECT_TRUE(enviada.contains(parte)) << parte.toStdString();
    EXPECT_EQ(fake.requisicoes().last().mensagem, enviada.toUtf8());
    // The fake checked the signature on what it received, so the event also stayed intact inside
    // its envelope and batch.
    EXPECT_TRUE(fake.requisicoes().last().assinaturaValida);

    QString sitEnviado, situacao, sitMensagem;
    // 101 instead of an authorised status shows that the cancellation took effect at the fake; run
    // earlier, this query could not give it.
    EXPECT_EQ(util.ConsultarSituacaoNFe(u"SP"_s, 2, cert, u"4.00"_s, sitEnviado, situacao,
                                        sitMensagem, kChaveFixture, 0, 0, 0),
              101)
        << sitMensagem.toStdString();
    EXPECT_TRUE(situacao.contains(u"<procEventoNFe"_s)) << situacao.toStdString();
    EXPECT_TRUE(situacao.endsWith(u"</retConsSitNFe>"_s));
    EXPECT_EQ(fake.requisicoes().last().mensagem,
              "<consSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2"
              "</tpAmb><xServ>CONSULTAR</xServ><chNFe>" +
                  kChaveFixture.toLatin1() + "</chNFe></consSitNFe>");
}
