/*
 * Checks what the loader accepts and how it refuses the rest: DOCTYPE, malformed text, input over
 * the size limit and elements with too many attributes, each with its own exception type. Several
 * cases sit exactly on a limit and one past it, and others show which check comes first. The
 * remaining tests cover loading from a file and the bytes a document keeps, which must survive
 * changes to its DOM.
 */
#include "framework/xml/xml_loader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::xml;

namespace {

// The assertions return from this helper only, so a failed write is reported but the calling test
// goes on. The file is closed when `file` goes out of scope, so its content is complete before the
// caller loads it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

TEST(XmlLoader, RefusesAnyDoctype)
{
    // The refusal depends on the DOCTYPE itself, not on what it declares or whether an entity is
    // used: the last case declares nothing and is still refused, even behind an XML declaration.
    const char *cases[] = {
        // an internal entity
        "<!DOCTYPE a [<!ENTITY e \"segredo\">]><a>&e;</a>",
        // an external entity
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
        // an entity bomb
        ("<!DOCTYPE a [<!ENTITY a0 \"xxxxxxxxxx\"><!ENTITY a1 \"&a0;&a0;&a0;&a0;&a0;\">"
         "<!ENTITY a2 \"&a1;&a1;&a1;&a1;&a1;\">]><a>&a2;</a>"),
        // an external DTD on the network
        "<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/a.dtd\"><a/>",
        // a bare DOCTYPE
        "<?xml version=\"1.0\"?>\n<!DOCTYPE a><a/>",
    };
    for (const char *xml : cases) {
        SCOPED_TRACE(xml);
        try {
            loadXml(xml);
            FAIL();
        } catch (const XmlDoctypeRefused &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Documento XML com DOCTYPE não é aceito."));
        }
    }
}

TEST(XmlLoader, RefusesMalformedXml)
{
    // In order: nothing, blanks only, text without a root, an unclosed element, a mismatched end
    // tag, two roots, an undeclared entity and an unquoted attribute value.
    const char *cases[] = {"",        "   ",      "texto",      "<a>",
                           "<a></b>", "<a/><b/>", "<a>&e;</a>", "<a x=1/>"};
    for (const char *xml : cases) {
        SCOPED_TRACE(xml);
        try {
            loadXml(xml);
            FAIL();
        } catch (const XmlMalformed &e) {
            // Just the start of the message is fixed, so the test doesn't depend on the detail
            // that follows.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("XML inválido"))) << e.what();
        }
    }
}

TEST(XmlLoader, RefusesOversizedInput)
{
    const QByteArray head("<a>");
    const QByteArray tail("</a>");
    // The two tags take 7 bytes, so kMaxXmlBytes - 7 + 1 filler bytes bring the total to exactly
    // one over the limit. The document is otherwise well formed, so size is the sole ground for
    // refusal.
    QByteArray big = head + QByteArray(kMaxXmlBytes - head.size() - tail.size() + 1, 'x') + tail;
    ASSERT_EQ(big.size(), kMaxXmlBytes + 1);
    try {
        loadXml(big);
        FAIL();
    } catch (const XmlTooLarge &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("O documento XML excede o tamanho máximo de %1 bytes.")
                      .arg(kMaxXmlBytes));
    }
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("grande.xml")), big);
    EXPECT_THROW(loadXmlFile(dir.filePath(QStringLiteral("grande.xml"))), XmlTooLarge);

    // Exactly kMaxXmlBytes bytes remain, which shows that the limit itself is still allowed.
    big.remove(0, 1); // "a>": malformed, but one byte under: it is parsed, not refused for size
    EXPECT_THROW(loadXml(big), XmlMalformed);
}

TEST(XmlLoader, KeepsTheOriginalBytes)
{
    // Spacing, quotes and an attribute order that serialising again would change.
    const QByteArray bytes("<?xml version='1.0' encoding='UTF-8'?>\r\n"
                           "<a  z='1' b=\"2\">\r\n  <b>ção</b>\r\n</a>");
    XmlDocument doc = loadXml(bytes);
    ASSERT_TRUE(doc.hasRoot());
    EXPECT_EQ(doc.rootNode().nodeName(), QStringLiteral("a"));
    // Changes the DOM through the raw handle, so the next two checks tell the kept bytes apart
    // from the current tree.
    xmlNewChild(doc.rootNode().handle(), nullptr, BAD_CAST "novo", nullptr);
    EXPECT_EQ(doc.originalBytes(), bytes);
    EXPECT_NE(doc.serialize(), bytes);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nota.xml"));
    writeFile(path, bytes);
    EXPECT_EQ(loadXmlFile(path).originalBytes(), bytes);
}

TEST(XmlLoader, MissingFileFails)
{
    QTemporaryDir dir;
    EXPECT_THROW(loadXmlFile(dir.filePath(QStringLiteral("nada.xml"))), XmlLoadError);
}

TEST(XmlLoader, RefusesAnElementWithMoreAttributesThanAnyDocumentCarries)
{
    // Names are numbered because a repeated attribute name would be malformed XML and fail for
    // another reason. Each attribute starts with a space, so the result can directly follow an
    // element name.
    const auto atributos = [](int quantos, const char *valor = "x") {
        QByteArray out;
        for (int i = 0; i < quantos; ++i)
            out += " a" + QByteArray::number(i) + "=\"" + valor + '"';
        return out;
    };
    const QByteArray limite = atributos(kMaxXmlAttributesPerElement);
    const QByteArray demais = atributos(kMaxXmlAttributesPerElement + 1);
    // Twice as many equals signs as attributes allowed: a count that took each = for an attribute
    // would refuse the cases using it, which must load.
    const QByteArray igualEmTudo(2 * kMaxXmlAttributesPerElement, '=');
    struct Caso {
        const char *nome;
        QByteArray xml;
        int linhaRecusada; // 0: loaded
    } casos[] = {
        {"the limit on the root", "<a" + limite + "/>", 0},
        {"one more on the root", "<a" + demais + "/>", 1},
        {"one more on a child on line 3", "<a>\n<b" + limite + "/>\n<c" + demais + "></c></a>", 3},
        {"each element under the limit", "<a" + limite + "><b" + limite + "/></a>", 0},
        {"= in values, text, comments, CDATA and instructions",
         "<?p " + igualEmTudo + "?><a" + atributos(kMaxXmlAttributesPerElement, "1=2") + "><!-- " +
             igualEmTudo + " --><![CDATA[" + igualEmTudo + "]]>" + igualEmTudo + "</a>",
         0},
        {"single quotes", "<a b='" + igualEmTudo + "' c=\"'\"/>", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.linhaRecusada == 0) {
            EXPECT_NO_THROW(loadXml(c.xml));
            continue;
        }
        try {
            loadXml(c.xml);
            FAIL();
        } catch (const XmlTooManyAttributes &e) {
            EXPECT_EQ(e.message(), QStringLiteral("O documento XML tem na linha %1 um elemento com "
                                                  "mais de %2 atributos e não é aceito.")
                                       .arg(c.linhaRecusada)
                                       .arg(kMaxXmlAttributesPerElement));
        }
    }
}

TEST(XmlLoader, RefusesInputBeyondTheCallersLimitBeforeParsing)
{
    // Not even well formed: the size is refused first.
    const QByteArray bytes = "<a>" + QByteArray(97, 'x');
    ASSERT_EQ(bytes.size(), 100);
    EXPECT_THROW(loadXml(bytes, 100), XmlMalformed);
    try {
        loadXml(bytes + 'x', 100);
        FAIL();
    } catch (const XmlTooLarge &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("O documento XML excede o tamanho máximo de 100 bytes."));
    }
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("resposta.xml")), bytes + 'x');
    EXPECT_THROW(loadXmlFile(dir.filePath(QStringLiteral("resposta.xml")), 100), XmlTooLarge);
    // The file holds 101 bytes, so raising the limit by one moves the failure from the size check
    // to the parser.
    EXPECT_THROW(loadXmlFile(dir.filePath(QStringLiteral("resposta.xml")), 101), XmlMalformed);
}
