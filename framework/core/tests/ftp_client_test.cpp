#include "framework/core/ftp_client.h"

#include "framework/core/errors.h"
#include "framework/testing/fake_ftp_server.h"

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::testing::FakeFtpServer;

namespace {

FtpConfig configFor(const FakeFtpServer &server, const QString &password = QStringLiteral("s3nha"))
{
    return FtpConfig{server.address(), QStringLiteral("wms"), password, false, 10};
}

} // namespace

TEST(FtpClient, UploadsListsDownloadsAndRenamesInRemoteFolders)
{
    FakeFtpServer server(QStringLiteral("wms"), QStringLiteral("s3nha"));
    const FtpClient ftp(configFor(server));
    ftp.connect();
    ftp.upload(QStringLiteral("\\ENVIO\\"), QStringLiteral("ediPs_1.txt"), "linha 1\r\n");
    // An upload replaces the remote file, never appends to it.
    ftp.upload(QStringLiteral("\\ENVIO\\"), QStringLiteral("ediPs_1.txt"), "linha 2\r\n");
    EXPECT_EQ(server.files().value(QStringLiteral("ENVIO/ediPs_1.txt")), QByteArray("linha 2\r\n"));

    server.putFile(QStringLiteral("CONF/ediDs_20240105101500_0001.txt"), QByteArray("03x\r\n"));
    server.putFile(QStringLiteral("CONF/_ediDs_20240105101500_0000.txt"), QByteArray("03\r\n"));
    server.putFile(QStringLiteral("CONF/outro.txt"), QByteArray());
    EXPECT_EQ(ftp.list(QStringLiteral("\\CONF\\"), QStringLiteral("ediD*.txt")),
              QStringList{QStringLiteral("ediDs_20240105101500_0001.txt")});
    EXPECT_EQ(ftp.download(QStringLiteral("/CONF/"), QStringLiteral("ediDs_20240105101500_0001.txt")),
              QByteArray("03x\r\n"));

    ftp.rename(QStringLiteral("\\CONF\\"), QStringLiteral("ediDs_20240105101500_0001.txt"),
               QStringLiteral("_ediDs_20240105101500_0001.txt"));
    EXPECT_TRUE(server.files().contains(QStringLiteral("CONF/_ediDs_20240105101500_0001.txt")));
    EXPECT_FALSE(server.files().contains(QStringLiteral("CONF/ediDs_20240105101500_0001.txt")));
    EXPECT_FALSE(server.commands().join(u'\n').contains(QStringLiteral("s3nha")));
}

TEST(FtpClient, AWrongPasswordOrAMissingFileFailsWithTheServersMessage)
{
    FakeFtpServer server(QStringLiteral("wms"), QStringLiteral("s3nha"));
    struct Case {
        const char *what;
        std::function<void()> call;
    };
    const FtpClient wrong(configFor(server, QStringLiteral("errada")));
    const FtpClient right(configFor(server));
    const Case cases[] = {
        {"connect", [&] { wrong.connect(); }},
        {"upload", [&] { wrong.upload(QStringLiteral("ENVIO"), QStringLiteral("a.txt"), "x"); }},
        {"download", [&] { right.download(QStringLiteral("CONF"), QStringLiteral("nada.txt")); }},
        {"rename", [&] { right.rename(QStringLiteral("CONF"), QStringLiteral("nada.txt"),
                                      QStringLiteral("_nada.txt")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    EXPECT_TRUE(server.files().isEmpty());
}

TEST(FtpClient, ARenameRefusesALineBreakInAnyOfItsNames)
{
    FakeFtpServer server(QStringLiteral("wms"), QStringLiteral("s3nha"));
    server.putFile(QStringLiteral("CONF/a.txt"), QByteArray("x"));
    server.putFile(QStringLiteral("CONF/b.txt"), QByteArray("y"));
    const FtpClient ftp(configFor(server));
    struct Case {
        const char *folder;
        const char *from;
        const char *to;
        const char *field;
    };
    const Case cases[] = {
        {"CONF", "a.txt\r\nDELE CONF/b.txt", "_a.txt", "nome atual"},
        {"CONF", "a.txt", "_a.txt\nDELE CONF/b.txt", "novo nome"},
        {"CONF\r\nDELE CONF/b.txt\r\n", "a.txt", "_a.txt", "pasta"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        try {
            ftp.rename(QString::fromLatin1(c.folder), QString::fromLatin1(c.from),
                       QString::fromLatin1(c.to));
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.field)))
                << e.message().toStdString();
        }
    }
    EXPECT_TRUE(server.files().contains(QStringLiteral("CONF/a.txt")));
    EXPECT_TRUE(server.files().contains(QStringLiteral("CONF/b.txt")));
}

TEST(FtpClient, TheAddressSaysWhetherTlsIsAsked)
{
    struct Case {
        const char *address;
        const char *host;
        bool tls;
    };
    const Case cases[] = {
        {"ftp.armazem.com.br", "ftp.armazem.com.br", false},
        {" ftp://10.0.0.5:2121/ ", "10.0.0.5:2121", false},
        {"FTPS://ftp.armazem.com.br", "ftp.armazem.com.br", true},
        {"ftpes://ftp.armazem.com.br:990", "ftp.armazem.com.br:990", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        const FtpConfig config = FtpConfig::fromAddress(QString::fromLatin1(c.address),
                                                        QStringLiteral("u"), QStringLiteral("p"));
        EXPECT_EQ(config.address, QString::fromLatin1(c.host));
        EXPECT_EQ(config.tls, c.tls);
    }
    EXPECT_EQ(FtpClient::remoteFolder(QStringLiteral("\\ENVIO\\WMS\\")), QStringLiteral("ENVIO/WMS"));
}

// A listed name with a NUL in it, and a file past the largest download, are refused by name
// before anything is taken.
TEST(FtpClient, ADownloadRefusesAControlCharacterInItsNameAndAFileTooLarge)
{
    FakeFtpServer server(QStringLiteral("wms"), QStringLiteral("s3nha"));
    const QString comNul = QStringLiteral("ediDs_1") + QChar(0) + QStringLiteral(".txt");
    server.putFile(QStringLiteral("CONF/") + comNul, QByteArray("x"));
    server.putFile(QStringLiteral("CONF/grande.txt"), QByteArray(4096, 'x'));
    server.putFile(QStringLiteral("CONF/justo.txt"), QByteArray(1024, 'x'));
    FtpConfig config = configFor(server);
    config.largestDownload = 1024;
    const FtpClient ftp(config);
    const QStringList listed = ftp.list(QStringLiteral("CONF"), QStringLiteral("ediD*.txt"));
    ASSERT_EQ(listed.size(), 1);
    struct Case {
        QString name;
        const char *message;
    };
    const Case cases[] = {
        {listed.first(), "FTP: o nome \"ediDs_1?.txt\" tem um caractere de controle (NUL, na "
                         "posição 8) e não pode ser baixado."},
        {QStringLiteral("a\tb.txt"), "(U+0009, na posição 2)"},
        {QStringLiteral("grande.txt"),
         "FTP: o arquivo \"grande.txt\" passa de 1024 bytes, o maior que se baixa."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        try {
            ftp.download(QStringLiteral("CONF"), c.name);
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message)))
                << e.message().toStdString();
        }
    }
    EXPECT_EQ(ftp.download(QStringLiteral("CONF"), QStringLiteral("justo.txt")).size(), 1024);
}

// A folder listing past the largest one, in bytes or in names, is refused naming the folder; one
// within both is read.
TEST(FtpClient, AListingRefusesTooManyBytesOrNames)
{
    FakeFtpServer server(QStringLiteral("wms"), QStringLiteral("s3nha"));
    for (int i = 0; i < 5; ++i)
        server.putFile(QStringLiteral("CONF/ediDs_%1.txt").arg(i), QByteArray("x"));
    struct Case {
        qint64 largestListing;
        int mostListedNames;
        const char *message; // "" when the listing is read
    };
    const Case cases[] = {
        {4096, 5, ""},
        {4096, 4, "FTP: a pasta \"CONF\" lista mais de 4 arquivos, o máximo que se lê."},
        {40, 100, "FTP: a lista da pasta \"CONF\" passa de 40 bytes, a maior que se lê."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        FtpConfig config = configFor(server);
        config.largestListing = c.largestListing;
        config.mostListedNames = c.mostListedNames;
        const FtpClient ftp(config);
        try {
            EXPECT_EQ(ftp.list(QStringLiteral("\\CONF\\"), QStringLiteral("ediD*.txt")).size(), 5);
            EXPECT_STREQ(c.message, "");
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
}
