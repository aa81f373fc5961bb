#include "framework/xml/xml_loader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::xml;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

TEST(XmlLoader, RefusesAnyDoctype)
{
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
    const char *cases[] = {"",        "   ",      "texto",      "<a>",
                           "<a></b>", "<a/><b/>", "<a>&e;</a>", "<a x=1/>"};
    for (const char *xml : cases) {
        SCOPED_TRACE(xml);
        try {
            loadXml(xml);
            FAIL();
        } catch (const XmlMalformed &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("XML inválido"))) << e.what();
        }
    }
}

TEST(XmlLoader, RefusesOversizedInput)
{
    const QByteArray head("<a>");
    const QByteArray tail("</a>");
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
