/*
 * Sends mail through TRyEmail::SendEmail to a fake SMTP server inside the test program, then
 * checks both the commands the server saw and the message it received. Each test fills a Mail,
 * passes it to send() and reads the returned error text, where empty means success. The small MIME
 * readers undo the transfer encodings so that content can be compared with what was sent. The last
 * two tests call the URL and header helpers directly, without a server.
 */
#include "framework/core/ry_email.h"

#include "framework/testing/fake_smtp_server.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::testing::FakeSmtpConfig;
using tarvo::testing::FakeSmtpServer;
using tarvo::testing::ReceivedMail;

namespace {

// Taken from the fake server's default configuration, so the client's credentials match the ones
// it accepts.
const QString kUser = FakeSmtpConfig().user;
const QString kPassword = FakeSmtpConfig().password;
// These prefixes tell which stage failed: connecting, authenticating or attaching. The carriage
// return is part of the expected text. What follows the prefix for connection and login errors is
// only checked for presence, while attachment errors are compared in full.
const QString kConnectError = QStringLiteral("ERRO ao conectar com servidor de e-mail! \rMsg.Original: ");
const QString kAuthError =
    QStringLiteral("ERRO ao autenticar conexão com servidor de e-mail! \rMsg.Original: ");
const QString kAttachError = QStringLiteral("ERRO ao anexar arquivo ao e-mail! \rMsg.Original: ");

// The arguments of one send, with plain defaults each test overrides.
struct Mail {
    QString host = QStringLiteral("127.0.0.1");
    QString sender = kUser;
    // Left empty, the send skips authentication altogether.
    QString password;
    // Each test that sends must set this. Zero means the standard port 25, as the serverUrl cases
    // show.
    int port = 0;
    // Exactly "TLS" asks for encryption; an empty value or "tls" sends in the clear.
    QString security;
    QString senderName = QStringLiteral("Distribuidora Exemplo");
    QString subject = QStringLiteral("Pedido 123");
    QString body = QStringLiteral("Segue o pedido.");
    bool highPriority = false;
    // Several addresses are separated by commas, whereas attachment paths are separated by '|'.
    QString recipients = QStringLiteral("cliente@exemplo.com.br");
    QString attachments;
    int timeoutMs = 5000;
    EmailOptions options;
};

// SendEmail reports through its error parameter, which stays empty on success, so tests compare
// the result with QString().
QString send(const Mail &mail)
{
    QString error;
    TRyEmail::SendEmail(mail.host, mail.sender, mail.password, mail.port, mail.security,
                        mail.senderName, mail.subject, mail.body, mail.highPriority,
                        mail.recipients, mail.attachments, mail.timeoutMs, error, mail.options);
    return error;
}

// A TLS send to the server, trusting the test certificate.
Mail tlsMail(const FakeSmtpServer &server)
{
    Mail mail;
    mail.port = server.port();
    mail.security = QStringLiteral("TLS");
    mail.password = kPassword;
    // Without this file the client does not trust the server's certificate and the send fails
    // before login.
    mail.options.caFile = FakeSmtpServer::certificateFile();
    return mail;
}

// Just enough MIME reading to check what the server received.
struct MimeEntity {
    // A repeated header keeps its last value, because insert() replaces the earlier one.
    QMap<QByteArray, QByteArray> headers; // lower-case names, unfolded values
    QByteArray body;
};

// Used for the whole message and again for each part of a multipart body. The input must contain
// the blank line that separates headers from body.
MimeEntity parseEntity(const QByteArray &raw)
{
    const qsizetype split = raw.indexOf("\r\n\r\n");
    QByteArray head = raw.left(split);
    // Unfolding has to come before the split into lines, otherwise a continuation line would be
    // taken for a header of its own. "Subject: a", a line break and " b" become "Subject: a b".
    head.replace("\r\n ", " ").replace("\r\n\t", " ");
    MimeEntity entity;
    for (const QByteArray &line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Skips lines with no name before the colon. The carriage return left by splitting on the
        // line feed is removed by trimmed().
        if (colon > 0)
            entity.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    entity.body = raw.mid(split + 4);
    return entity;
}

// Splits a multipart body into its parts, in order. An entity without a quoted boundary in its
// Content-Type gives an empty list, so a size check on the result also proves that the message is
// multipart.
QList<MimeEntity> parts(const MimeEntity &entity)
{
    const QRegularExpression boundaryPattern(QStringLiteral("boundary=\"([^\"]+)\""));
    const auto match = boundaryPattern.match(QString::fromLatin1(entity.headers.value("content-type")));
    if (!match.hasMatch())
        return {};
    const QByteArray delimiter = "--" + match.captured(1).toLatin1();
    QList<MimeEntity> result;
    qsizetype at = entity.body.indexOf(delimiter);
    while (at >= 0) {
        const qsizetype start = at + delimiter.size();
        // Two dashes right after the delimiter mark the end of the multipart body.
        if (entity.body.mid(start, 2) == "--")
            break;
        // The line break before a delimiter belongs to the delimiter and not to the part, so it is
        // included in the search and left out of the part.
        const qsizetype next = entity.body.indexOf("\r\n" + delimiter, start);
        // The 2 skips the line break that ends the delimiter line.
        result.append(parseEntity(entity.body.mid(start + 2, next - start - 2)));
        // Moves past the line break so that `at` points at the dashes again, as on entry to the
        // loop.
        at = next < 0 ? -1 : next + 2;
    }
    return result;
}

// Decodes the base64 form of encoded words and copies other text unchanged. Each word is decoded
// as UTF-8 by itself, so a character split between two words would come out damaged and fail the
// comparison. For example, "=?UTF-8?B?w6c=?= =?UTF-8?B?YQ==?=" gives "ça", without the blank.
QString decodeHeader(const QByteArray &value)
{
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?="));
    const QString text = QString::fromLatin1(value);
    QString decoded;
    qsizetype last = 0;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // Text since the previous encoded word. Before the first word it is kept as it is, even
        // when blank.
        const QString between = text.mid(last, m.capturedStart() - last);
        // Blanks between two encoded words are folding, not text.
        if (last == 0 || !between.trimmed().isEmpty())
            decoded += between;
        decoded += QString::fromUtf8(QByteArray::fromBase64(m.captured(1).toLatin1()));
        last = m.capturedEnd();
    }
    return decoded + text.mid(last);
}

// Collects bytes first and converts from UTF-8 once at the end, because a character may span
// several escapes: "=C3=A7" gives two bytes that together make "ç".
QString decodeQuotedPrintable(const QByteArray &encoded)
{
    QByteArray out;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '=') {
            out += encoded[i];
        } else if (encoded.mid(i + 1, 2) == "\r\n") {
            // A soft line break adds nothing to the text. Together with the loop's own increment,
            // three characters are passed over.
            i += 2;
        } else {
            out += static_cast<char>(encoded.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        }
    }
    return QString::fromUtf8(out);
}

// Also asserts the content type and encoding, so it suits the plain text part only.
QString textBody(const MimeEntity &entity)
{
    EXPECT_EQ(entity.headers.value("content-type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(entity.headers.value("content-transfer-encoding"), "quoted-printable");
    QByteArray body = entity.body;
    // Removes just the one line break that closes the text; extra blank lines at the end would
    // still show up as a difference.
    if (body.endsWith("\r\n"))
        body.chop(2);
    return decodeQuotedPrintable(body);
}

// Listening on port 0 lets the system choose a free port. Once the probe is closed nothing listens
// there, so a connection is refused instead of timing out.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// The file is flushed and closed on return, before the mail code opens it.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

} // namespace

TEST(TRyEmail, PlainSendDeliversToEveryRecipientWithTheHeaders)
{
    FakeSmtpServer server;
    Mail mail;
    mail.port = server.port();
    mail.recipients = QStringLiteral(" compras@cliente.com.br ,financeiro@cliente.com.br ");
    // A line holding a single dot would end the SMTP DATA stage and a leading dot is special
    // there, so both must survive the trip. The '=' tests the quoted-printable escape, and the
    // bare line feeds must arrive as CRLF.
    mail.body = QStringLiteral("Linha 1\n.\n.ponto no início\r\nAção, preço = 5");
    ASSERT_EQ(send(mail), QString());

    const QList<ReceivedMail> received = server.messages();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].mailFrom, kUser);
    EXPECT_EQ(received[0].recipients,
              (QStringList{QStringLiteral("compras@cliente.com.br"), QStringLiteral("financeiro@cliente.com.br")}));
    EXPECT_FALSE(received[0].overTls);
    EXPECT_FALSE(server.sawCommand(QStringLiteral("STARTTLS")));
    EXPECT_FALSE(server.sawCommand(QStringLiteral("AUTH")));

    const MimeEntity message = parseEntity(received[0].data);
    EXPECT_EQ(message.headers.value("from"), "\"Distribuidora Exemplo\" <" + kUser.toLatin1() + ">");
    EXPECT_EQ(message.headers.value("to"), "<compras@cliente.com.br>, <financeiro@cliente.com.br>");
    EXPECT_EQ(message.headers.value("subject"), "Pedido 123");
    EXPECT_EQ(message.headers.value("mime-version"), "1.0");
    EXPECT_TRUE(QDateTime::fromString(QString::fromLatin1(message.headers.value("date")), Qt::RFC2822Date).isValid())
        << message.headers.value("date").constData();
    // The recipients are at cliente.com.br, so this domain does not come from them.
    EXPECT_TRUE(message.headers.value("message-id").endsWith("@exemplo.com.br>"));
    EXPECT_FALSE(message.headers.contains("x-priority"));
    EXPECT_EQ(textBody(message), QStringLiteral("Linha 1\r\n.\r\n.ponto no início\r\nAção, preço = 5"));
}

TEST(TRyEmail, StartTlsSendAuthenticatesAndKeepsAttachmentsIntact)
{
    QTemporaryDir dir;
    QByteArray binary;
    // 3000 bytes run through the 256 byte values more than eleven times, including NUL, CR and LF,
    // and their base64 form is too long for one line.
    for (int i = 0; i < 3000; ++i)
        binary += static_cast<char>(i % 256);
    const QByteArray text = QStringLiteral("Relação de preços\n").toUtf8();
    const QString first = writeFile(dir, QStringLiteral("tabela.bin"), binary);
    const QString second = writeFile(dir, QStringLiteral("relação.txt"), text);

    FakeSmtpServer server;
    Mail mail = tlsMail(server);
    mail.senderName = QStringLiteral("Distribuidora São João");
    // These 66 characters need at least 88 in base64, more than one header line may hold, so the
    // subject must be split into several encoded words.
    mail.subject = QStringLiteral("Cotação nº 5 — confirmação de preços e prazos de entrega da semana");
    mail.highPriority = true;
    mail.attachments = first + QLatin1Char('|') + second;
    ASSERT_EQ(send(mail), QString());

    const QStringList commands = server.commands();
    const auto startTls = commands.indexOf(QStringLiteral("STARTTLS"));
    // Matched by prefix because the mechanism name follows the AUTH command.
    const auto auth = std::find_if(commands.cbegin(), commands.cend(), [](const QString &c) {
        return c.startsWith(QLatin1String("AUTH"));
    });
    ASSERT_GE(startTls, 0);
    ASSERT_NE(auth, commands.cend());
    // The credentials may go out only after the connection has been switched to TLS.
    EXPECT_LT(startTls, auth - commands.cbegin());

    const QList<ReceivedMail> received = server.messages();
    ASSERT_EQ(received.size(), 1);
    EXPECT_TRUE(received[0].overTls);
    EXPECT_EQ(received[0].authenticatedUser, kUser);

    const MimeEntity message = parseEntity(received[0].data);
    EXPECT_EQ(decodeHeader(message.headers.value("subject")), mail.subject);
    EXPECT_EQ(decodeHeader(message.headers.value("from")),
              QStringLiteral("Distribuidora São João <") + kUser + QLatin1Char('>'));
    EXPECT_EQ(message.headers.value("x-priority"), "1");
    EXPECT_EQ(message.headers.value("importance"), "high");

    const QList<MimeEntity> fragments = parts(message);
    // The text comes first, followed by the attachments in the order they were listed.
    ASSERT_EQ(fragments.size(), 3);
    EXPECT_EQ(textBody(fragments[0]), QStringLiteral("Segue o pedido."));
    EXPECT_EQ(fragments[1].headers.value("content-disposition"), "attachment; filename=\"tabela.bin\"");
    // fromBase64 skips the line breaks inside the encoded body.
    EXPECT_EQ(QByteArray::fromBase64(fragments[1].body), binary);
    // A name outside ASCII uses the extended parameter with percent-encoded UTF-8, where "ç" is C3
    // A7 and "ã" is C3 A3.
    EXPECT_EQ(fragments[2].headers.value("content-disposition"),
              "attachment; filename*=UTF-8''rela%C3%A7%C3%A3o.txt");
    EXPECT_TRUE(fragments[2].headers.value("content-type").startsWith("text/plain"));
    EXPECT_EQ(QByteArray::fromBase64(fragments[2].body), text);
}

TEST(TRyEmail, AuthenticatesWithPlainOrLogin)
{
    for (const QString &mechanism : {QStringLiteral("PLAIN"), QStringLiteral("LOGIN")}) {
        FakeSmtpConfig config;
        // With a single mechanism on offer the client has no other choice, so each one is really
        // exercised.
        config.authMechanisms = {mechanism};
        FakeSmtpServer server(config);
        EXPECT_EQ(send(tlsMail(server)), QString()) << mechanism.toStdString();
        ASSERT_EQ(server.messages().size(), 1) << mechanism.toStdString();
        EXPECT_EQ(server.messages()[0].authenticatedUser, kUser);
        EXPECT_TRUE(server.sawCommand(QStringLiteral("AUTH ") + mechanism));
    }
}

TEST(TRyEmail, WrongPasswordStopsBeforeSending)
{
    FakeSmtpServer server;
    Mail mail = tlsMail(server);
    mail.password = QStringLiteral("senha-errada-123");
    const QString error = send(mail);
    EXPECT_TRUE(error.startsWith(kAuthError)) << error.toStdString();
    // Something must follow the prefix to explain the failure, yet the password itself must not
    // appear in it.
    EXPECT_GT(error.size(), kAuthError.size());
    EXPECT_FALSE(error.contains(mail.password));
    EXPECT_TRUE(server.sawCommand(QStringLiteral("AUTH")));
    EXPECT_FALSE(server.sawCommand(QStringLiteral("MAIL")));
    EXPECT_FALSE(server.sawCommand(QStringLiteral("DATA")));
    EXPECT_TRUE(server.messages().isEmpty());
}

TEST(TRyEmail, PasswordWithoutTlsIsRefusedUnlessAllowed)
{
    FakeSmtpServer server;
    Mail mail;
    mail.port = server.port();
    mail.password = kPassword;
    const QString error = send(mail);
    EXPECT_TRUE(error.startsWith(kAuthError)) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("sem criptografia")));
    EXPECT_FALSE(error.contains(kPassword));
    // The refusal is decided locally, before a connection is opened.
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_FALSE(server.sawCommand(QStringLiteral("AUTH")));

    // The same mail goes through once the caller explicitly allows it, which shows that nothing
    // else was holding it back.
    mail.options.allowCredentialsWithoutTls = true;
    EXPECT_EQ(send(mail), QString());
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_FALSE(server.messages()[0].overTls);
    EXPECT_EQ(server.messages()[0].authenticatedUser, kUser);
}

TEST(TRyEmail, UnreadableAttachmentFailsBeforeConnecting)
{
    QTemporaryDir dir;
    const QString existing = writeFile(dir, QStringLiteral("pedido.txt"), "x");
    struct Case {
        QString attachments;
        QString reason;
    };
    // A trailing '|' counts as a second, empty path. The missing file is listed before a valid
    // one, so a good attachment later in the list does not hide the error. The last case names a
    // folder.
    const Case cases[] = {
        {existing + QLatin1Char('|'), QStringLiteral("Caminho do arquivo anexo vazio.")},
        {dir.filePath(QStringLiteral("falta.pdf")) + QLatin1Char('|') + existing,
         QStringLiteral("Arquivo não encontrado: \"%1\".").arg(dir.filePath(QStringLiteral("falta.pdf")))},
        {dir.path(), QStringLiteral("O caminho \"%1\" não é um arquivo.").arg(dir.path())},
    };
    FakeSmtpServer server;
    for (const Case &c : cases) {
        Mail mail;
        mail.port = server.port();
        mail.attachments = c.attachments;
        EXPECT_EQ(send(mail), kAttachError + c.reason);
    }
    // Attachments are checked before the network is used, so a failing list leaves no
    // half-finished session on the server.
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST(TRyEmail, RefusedConnectionGivesTheConnectError)
{
    Mail mail;
    mail.port = closedPort();
    const QString error = send(mail);
    EXPECT_TRUE(error.startsWith(kConnectError)) << error.toStdString();
    EXPECT_GT(error.size(), kConnectError.size());
}

TEST(TRyEmail, TlsFailuresAreConnectErrorsAndSendNothing)
{
    {
        SCOPED_TRACE("server without STARTTLS");
        FakeSmtpConfig config;
        // When TLS was asked for and the server does not offer it, the send must stop and not
        // carry on unencrypted.
        config.offerStartTls = false;
        FakeSmtpServer server(config);
        const QString error = send(tlsMail(server));
        EXPECT_TRUE(error.startsWith(kConnectError)) << error.toStdString();
        EXPECT_FALSE(server.sawCommand(QStringLiteral("AUTH")));
        EXPECT_FALSE(server.sawCommand(QStringLiteral("MAIL")));
    }
    {
        SCOPED_TRACE("certificate not trusted");
        FakeSmtpServer server;
        Mail mail = tlsMail(server);
        mail.options.caFile.clear(); // system authorities do not know the test certificate
        const QString error = send(mail);
        EXPECT_TRUE(error.startsWith(kConnectError)) << error.toStdString();
        // STARTTLS was already sent, so the failure falls in the handshake, before credentials or
        // mail are transmitted.
        EXPECT_TRUE(server.sawCommand(QStringLiteral("STARTTLS")));
        EXPECT_FALSE(server.sawCommand(QStringLiteral("AUTH")));
        EXPECT_TRUE(server.messages().isEmpty());
    }
}

TEST(TRyEmail, LowerCaseTlsSendsWithoutTls)
{
    FakeSmtpServer server;
    Mail mail;
    mail.port = server.port();
    // The value is compared with regard to case. No password is set here, since an unencrypted
    // send with one would be refused.
    mail.security = QStringLiteral("tls");
    EXPECT_EQ(send(mail), QString());
    EXPECT_FALSE(server.sawCommand(QStringLiteral("STARTTLS")));
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_FALSE(server.messages()[0].overTls);
}

TEST(TRyEmail, ImplicitTlsPortStartsTlsWithTheConnection)
{
    FakeSmtpConfig config;
    config.implicitTls = true;
    FakeSmtpServer server(config);
    Mail mail = tlsMail(server);
    // The fake server listens on a port of its own, so the option marks that port as one where TLS
    // begins at once, without STARTTLS.
    mail.options.implicitTlsPort = server.port();
    EXPECT_EQ(send(mail), QString());
    EXPECT_FALSE(server.sawCommand(QStringLiteral("STARTTLS")));
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_TRUE(server.messages()[0].overTls);
    EXPECT_EQ(server.messages()[0].authenticatedUser, kUser);
}

TEST(TRyEmail, ServerUrlChoosesSchemeAndPort)
{
    struct Case {
        const char *host;
        int port;
        bool tls;
        const char *url;
    };
    // Zero or a negative port falls back to 25. Port 465 selects smtps only when TLS is requested.
    // An IPv6 address is trimmed and put in brackets, because its colons would otherwise run into
    // the port number.
    const Case cases[] = {
        {"smtp.exemplo.com.br", 0, false, "smtp://smtp.exemplo.com.br:25"},
        {"smtp.exemplo.com.br", -1, true, "smtp://smtp.exemplo.com.br:25"},
        {"smtp.exemplo.com.br", 587, true, "smtp://smtp.exemplo.com.br:587"},
        {"smtp.exemplo.com.br", 465, true, "smtps://smtp.exemplo.com.br:465"},
        {"smtp.exemplo.com.br", 465, false, "smtp://smtp.exemplo.com.br:465"},
        {" ::1 ", 25, false, "smtp://[::1]:25"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(email_detail::serverUrl(QString::fromLatin1(c.host), c.port, c.tls),
                  QString::fromLatin1(c.url))
            << c.host << ' ' << c.port;
}

TEST(TRyEmail, HeaderTextIsEncodedOnlyWhenNeeded)
{
    EXPECT_EQ(email_detail::encodeHeaderText(QStringLiteral("Pedido 123")), "Pedido 123");
    EXPECT_EQ(email_detail::encodeHeaderText(QString()), "");
    // Each text needs encoding for its own reason: non-ASCII letters; a line break that would
    // otherwise start a new Bcc header; text that already looks like an encoded word and would be
    // decoded by the reader; and a text too long for one line, with a four-byte character that
    // must not be cut in two.
    const QString texts[] = {
        QStringLiteral("Ação"),
        QStringLiteral("Linha\r\nBcc: intruso@exemplo.com"),
        QStringLiteral("=?UTF-8?B?x?="),
        QString(40, QChar(0x00e7)) + QStringLiteral(" emoji 😀 ") + QString(40, QLatin1Char('a')),
    };
    for (const QString &text : texts) {
        const QByteArray encoded = email_detail::encodeHeaderText(text);
        EXPECT_EQ(decodeHeader(encoded), text);
        for (const QByteArray &line : encoded.split('\n')) {
            // The limit applies to each folded line. Trimming drops the carriage return that
            // belongs to the line ending, so one found after that lies inside the text.
            EXPECT_LE(line.size(), 76) << encoded.constData();
            EXPECT_FALSE(line.trimmed().contains('\r'));
        }
    }
}
