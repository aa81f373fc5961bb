/*
 * Turns the arguments of one send into a MIME message and hands it to libcurl's SMTP client.
 * Recipients and files are first parsed into a MessageParts, then come the checks that need no
 * network, then the curl handle is configured and the message, built whole in memory, is fed to it
 * through a read callback. The upload state, the recipient list and the error buffer are locals
 * that curl merely points to, so they must outlive curl_easy_perform. A failure ends the call with
 * a Portuguese prefix for its stage followed by the reason.
 */
#include "framework/core/ry_email.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

namespace tarvo {

namespace {

// Holds one file whole in memory. The content stays as raw bytes until buildMessage encodes it to
// base64, where 57 bytes become 76 characters.
struct Attachment {
    QString fileName;
    QByteArray mimeType;
    QByteArray content;
};

// An empty name means there is no display name; formatMailbox then writes the address alone.
struct Mailbox {
    QString name;
    QString address;
};

// A lone carriage return, without a line feed, separates the prefix from the original message;
// code that takes the text apart must look for that character.
QString failureText(const QString &prefix, const QString &message)
{
    return prefix + QLatin1Char('\r') + QStringLiteral("Msg.Original: ") + message;
}

// Splits "a|b" and reads every file; returns the reason of the first failure.
std::optional<QString> loadAttachments(const QString &text, QList<Attachment> &attachments)
{
    // Built on first use and shared by later calls; QMimeDatabase may be used from several
    // threads.
    static const QMimeDatabase mimeTypes;
    // Empty parts are kept, so "a|" gives "a" and an empty path, and the send is refused. Trimming
    // serves the emptiness test alone: the path is opened as given, blanks included.
    const QStringList paths = text.split(QLatin1Char('|'));
    for (const QString &path : paths) {
        if (path.trimmed().isEmpty())
            return QStringLiteral("Caminho do arquivo anexo vazio.");
        const QFileInfo info(path);
        if (!info.exists())
            return QStringLiteral("Arquivo não encontrado: \"%1\".").arg(path);
        // exists() is also true for a folder, so this separate test is needed to turn folders
        // away.
        if (!info.isFile())
            return QStringLiteral("O caminho \"%1\" não é um arquivo.").arg(path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                .arg(path, file.errorString());
        Attachment attachment;
        attachment.fileName = info.fileName();
        // The type comes from the file name alone, not the content; an unknown extension gives
        // application/octet-stream.
        attachment.mimeType =
            mimeTypes.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1();
        // readAll has no failure result of its own and may return a short array, so error() has to
        // be asked before the content is used.
        attachment.content = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                .arg(path, file.errorString());
        // Files read before a later failure stay in the list; SendEmail returns in that case and
        // drops them with its MessageParts.
        attachments.append(attachment);
    }
    return std::nullopt;
}

// "Name <a@b>" or "a@b"; the envelope uses the address alone.
Mailbox parseMailbox(const QString &entry)
{
    // The last "<" is taken, so one inside the display name does not cut the address. For "Shop"
    // <a@b>, with its quotes, the bracket is at 7 and the size is 12, so 12 - 7 - 2 = 3 characters
    // are taken: a@b.
    const qsizetype open = entry.lastIndexOf(QLatin1Char('<'));
    if (open >= 0 && entry.endsWith(QLatin1Char('>'))) {
        QString name = entry.left(open).trimmed();
        // The length test keeps a lone quote mark, which both starts and ends the text, from
        // counting as a pair.
        if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
            name = name.mid(1, name.size() - 2);
        return {name, entry.mid(open + 1, entry.size() - open - 2).trimmed()};
    }
    return {QString(), entry};
}

// Empty parts are dropped here, unlike in the attachment list: "a@b,,c@d," gives two recipients.
// Blank text gives an empty list, which SendEmail refuses. Order and duplicates are kept.
QList<Mailbox> parseRecipients(const QString &text)
{
    QList<Mailbox> recipients;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QString entry = part.trimmed();
        if (!entry.isEmpty())
            recipients.append(parseMailbox(entry));
    }
    return recipients;
}

// Header values never carry line breaks of their own: that would let text inject headers.
QByteArray withoutLineBreaks(const QString &text)
{
    QString clean = text;
    // Each break character becomes one space, so a CR LF pair leaves two.
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return clean.toUtf8();
}

// Decides whether a text can stand in a header as it is. "=?" opens an encoded word, so a text
// containing it must be encoded to be shown literally. The limit of 900 stays below the 998
// characters a mail line may hold. Tabs, line breaks and non-ASCII characters fail the range test;
// empty text passes.
bool isPlainHeaderText(const QString &text)
{
    if (text.size() > 900 || text.contains(QLatin1String("=?")))
        return false;
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0x7e; });
}

// Makes a single word whatever the length; encodeHeaderText cuts its text into short pieces before
// calling this.
QByteArray encodedWord(const QByteArray &utf8)
{
    return "=?UTF-8?B?" + utf8.toBase64() + "?=";
}

QByteArray formatMailbox(const Mailbox &mailbox)
{
    const QByteArray address = "<" + withoutLineBreaks(mailbox.address) + ">";
    if (mailbox.name.isEmpty())
        return address;
    // A name with a line break is not plain either, so it takes the encoded path below and the
    // break ends up inside base64.
    if (isPlainHeaderText(mailbox.name)) {
        QByteArray quoted = mailbox.name.toLatin1();
        // Backslashes are doubled first; in the other order the ones just added before the quotes
        // would be doubled as well. The name a"b becomes a\"b.
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        return "\"" + quoted + "\" " + address;
    }
    // Mail readers do not decode an encoded word inside a quoted string, so this form goes without
    // quotes.
    return email_detail::encodeHeaderText(mailbox.name) + " " + address;
}

QByteArray rfc5322Date(const QDateTime &now)
{
    // Fixed English names, because the header format does not follow the user's locale. Qt counts
    // days from 1 for Monday and months from 1, hence the - 1 at both lookups.
    static const char *const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = now.date();
    const QTime time = now.time();
    const int offsetMinutes = now.offsetFromUtc() / 60;
    // The sign is printed apart, so the division and remainder need a positive number: -210
    // minutes gives 210, then 3 and 30, printed as -0330.
    const int absOffset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02d%02d",
                  days[date.dayOfWeek() - 1], date.day(), months[date.month() - 1], date.year(),
                  time.hour(), time.minute(), time.second(), offsetMinutes < 0 ? '-' : '+',
                  absOffset / 60, absOffset % 60);
    return QByteArray(text);
}

// Cuts into lines of 76 characters, each closed by CR LF, the last one too: 100 characters give
// lines of 76 and 24. Empty input gives empty output.
QByteArray wrapped(const QByteArray &base64)
{
    QByteArray out;
    for (qsizetype i = 0; i < base64.size(); i += 76)
        out += base64.mid(i, 76) + "\r\n";
    return out;
}

QByteArray quotedPrintable(const QString &text)
{
    QString normalised = text;
    // CR LF must be replaced before the lone CR; otherwise each pair would turn into two line
    // breaks.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Splitting the UTF-8 bytes is sound because a line feed byte never occurs inside a longer
    // character.
    const QList<QByteArray> lines = normalised.toUtf8().split('\n');
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        int column = 0;
        for (qsizetype j = 0; j < line.size(); ++j) {
            const auto c = static_cast<unsigned char>(line[j]);
            const bool lastOfLine = j + 1 == line.size();
            QByteArray fragment;
            // A blank at the end of a line is written as =20 or =09, since mail transport may
            // strip it there. Other bytes outside the printable range, and "=" itself, become "="
            // and two digits: "é" is the bytes C3 A9 and gives =C3=A9.
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !lastOfLine))
                fragment = QByteArray(1, static_cast<char>(c));
            else
                fragment = "=" + QByteArray::number(c, 16).rightJustified(2, '0').toUpper();
            // 75 characters plus the closing "=" make the 76 allowed per line. The fragment is
            // tested as a whole, so an escape is never split: at column 74 a three-character
            // escape would reach 77 and moves to the next line.
            if (column + fragment.size() > 75) {
                out += "=\r\n";
                column = 0;
            }
            out += fragment;
            column += static_cast<int>(fragment.size());
        }
        // The last line gets no break; buildMessage adds it.
        if (i + 1 < lines.size())
            out += "\r\n";
    }
    return out;
}

// Plain names are quoted the same way in both headers. For other names, extended chooses the
// percent form, where "é.txt" becomes %C3%A9.txt; buildMessage asks for it in Content-Disposition
// and for the encoded word in Content-Type.
QByteArray fileNameParameter(const char *name, const QString &fileName, bool extended)
{
    if (isPlainHeaderText(fileName)) {
        QByteArray quoted = fileName.toLatin1();
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        return QByteArray(name) + "=\"" + quoted + "\"";
    }
    // RFC 2231 for readers that know it, one encoded word for the older ones.
    if (extended)
        return QByteArray(name) + "*=UTF-8''" + QUrl::toPercentEncoding(fileName);
    return QByteArray(name) + "=\"" + encodedWord(fileName.toUtf8()) + "\"";
}

// Carries what SendEmail has parsed to buildMessage. The sender and recipients are used twice:
// here for the visible headers and in SendEmail for the SMTP envelope.
struct MessageParts {
    Mailbox sender;
    QList<Mailbox> recipients;
    QString subject;
    QString body;
    bool highPriority = false;
    QList<Attachment> attachments;
};

QByteArray buildMessage(const MessageParts &parts)
{
    QByteArray message;
    message += "From: " + formatMailbox(parts.sender) + "\r\n";
    QList<QByteArray> to;
    for (const Mailbox &recipient : parts.recipients)
        to.append(formatMailbox(recipient));
    // The space after the line break marks a continuation, so further recipients still belong to
    // the same To header.
    message += "To: " + to.join(",\r\n ") + "\r\n";
    message += "Subject: " + email_detail::encodeHeaderText(parts.subject) + "\r\n";
    message += "Date: " + rfc5322Date(QDateTime::currentDateTime()) + "\r\n";
    const QString address = parts.sender.address;
    // For "a@b" this gives "b". Without an "@" lastIndexOf is -1 and the whole address would be
    // taken, so the next test also asks for the "@".
    QByteArray domain = withoutLineBreaks(address.mid(address.lastIndexOf(QLatin1Char('@')) + 1));
    if (!address.contains(QLatin1Char('@')) || domain.isEmpty())
        domain = "localhost";
    message += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@"
               + domain + ">\r\n";
    if (parts.highPriority)
        message += "X-Priority: 1\r\nImportance: high\r\n";
    message += "MIME-Version: 1.0\r\n";

    const QByteArray textHeaders = "Content-Type: text/plain; charset=UTF-8\r\n"
                                   "Content-Transfer-Encoding: quoted-printable\r\n";
    // The added break ends the text, so that a boundary following it starts on a line of its own.
    const QByteArray text = quotedPrintable(parts.body) + "\r\n";
    if (parts.attachments.isEmpty())
        return message + textHeaders + "\r\n" + text;

    // The random part is 32 hexadecimal digits, so the boundary has 38 characters, within the 70
    // that MIME allows. Base64 lines contain no "-" and cannot be mistaken for it.
    const QByteArray boundary =
        "tarvo-" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    message += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    message += "--" + boundary + "\r\n" + textHeaders + "\r\n" + text;
    for (const Attachment &attachment : parts.attachments) {
        message += "--" + boundary + "\r\n";
        message += "Content-Type: " + attachment.mimeType + "; "
                   + fileNameParameter("name", attachment.fileName, false) + "\r\n";
        message += "Content-Transfer-Encoding: base64\r\n";
        message += "Content-Disposition: attachment; "
                   + fileNameParameter("filename", attachment.fileName, true) + "\r\n\r\n";
        // The wrapped text ends in a line break, which the next boundary relies on.
        message += wrapped(attachment.content.toBase64());
    }
    // The two dashes at the end mark the last boundary; without them the multipart would stay
    // open.
    message += "--" + boundary + "--\r\n";
    return message;
}

// position runs from 0 to data.size() and counts the bytes already handed to curl.
struct Upload {
    QByteArray data;
    qsizetype position = 0;
};

// curl calls this repeatedly and takes 0 as the end of the message. With 100000 bytes and a buffer
// of 65536, the calls return 65536, 34464 and then 0.
size_t readUpload(char *buffer, size_t size, size_t count, void *userData)
{
    auto *upload = static_cast<Upload *>(userData);
    const auto left = static_cast<size_t>(upload->data.size() - upload->position);
    const size_t chunk = std::min(left, size * count);
    std::memcpy(buffer, upload->data.constData() + upload->position, chunk);
    upload->position += static_cast<qsizetype>(chunk);
    return chunk;
}

void initialiseCurl()
{
    // Sends may start on several threads at once; call_once runs the global setup one time and
    // makes the others wait for it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

enum class FailureStage { Connect, Authenticate, Send };

// Chooses the error prefix from the curl code alone. A timeout counts as a connection failure even
// when it strikes during the transfer, and a code not listed here, such as a refused recipient,
// counts as a sending failure.
FailureStage stageOf(CURLcode code)
{
    switch (code) {
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_USE_SSL_FAILED: // the server does not offer STARTTLS
        return FailureStage::Connect;
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return FailureStage::Authenticate;
    default:
        return FailureStage::Send;
    }
}

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using CurlList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

const QString &connectPrefix()
{
    static const QString text = QStringLiteral("ERRO ao conectar com servidor de e-mail! ");
    return text;
}
const QString &authenticatePrefix()
{
    static const QString text = QStringLiteral("ERRO ao autenticar conexão com servidor de e-mail! ");
    return text;
}
const QString &sendPrefix()
{
    static const QString text = QStringLiteral("ERRO ao enviar e-mail! ");
    return text;
}

} // namespace

namespace email_detail {

QString serverUrl(const QString &host, int port, bool tls, int implicitTlsPort)
{
    QString address = host.trimmed();
    if (address.contains(QLatin1Char(':')) && !address.startsWith(QLatin1Char('[')))
        address = QLatin1Char('[') + address + QLatin1Char(']'); // IPv6 literal
    const int serverPort = port <= 0 ? 25 : port;
    const bool implicitTls = tls && serverPort == implicitTlsPort;
    return (implicitTls ? QStringLiteral("smtps://") : QStringLiteral("smtp://")) + address
           + QLatin1Char(':') + QString::number(serverPort);
}

QByteArray encodeHeaderText(const QString &text)
{
    if (isPlainHeaderText(text))
        return text.toLatin1();
    // Words of at most 45 UTF-8 bytes (60 in base64) keep each line under 76 characters
    // and never split a character.
    QList<QByteArray> words;
    QByteArray current;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one character; its halves converted apart would not give
        // valid UTF-8.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(i, length).toUtf8();
        // Tested before adding, so a word may end below 45 bytes: thirty "é" are 60 bytes and give
        // words of 44 and 16, since a 23rd "é" would make 46.
        if (current.size() + character.size() > 45) {
            words.append(encodedWord(current));
            current.clear();
        }
        current += character;
        i += length;
    }
    if (!current.isEmpty() || words.isEmpty())
        words.append(encodedWord(current));
    // Readers ignore the white space between neighbouring encoded words, so the folded pieces join
    // again without gaps.
    return words.join("\r\n ");
}

} // namespace email_detail

void TRyEmail::SendEmail(const QString &host, const QString &senderAddress,
                         const QString &password, int port, const QString &security,
                         const QString &senderName, const QString &subject, const QString &body,
                         bool highPriority, const QString &recipients, const QString &attachments,
                         int timeoutMs, QString &errorText, const EmailOptions &options)
{
    MessageParts parts;
    parts.sender = {senderName, senderAddress.trimmed()};
    parts.recipients = parseRecipients(recipients);
    parts.subject = subject;
    parts.body = body;
    parts.highPriority = highPriority;

    // Files are read before any connection is made. Empty text must skip the call: splitting it
    // gives one empty path, which loadAttachments refuses.
    if (!attachments.isEmpty()) {
        if (const auto reason = loadAttachments(attachments, parts.attachments)) {
            errorText = failureText(QStringLiteral("ERRO ao anexar arquivo ao e-mail! "), *reason);
            return;
        }
    }

    // The comparison is exact, so "tls" counts as no TLS.
    const bool tls = security == QLatin1String("TLS");
    // An empty password means sending without a login; no user name is passed either.
    const bool authenticate = !password.isEmpty();
    // The password never crosses the network in clear unless the caller allows it.
    if (authenticate && !tls && !options.allowCredentialsWithoutTls) {
        errorText = failureText(
            authenticatePrefix(),
            QStringLiteral("A senha não é enviada por conexão sem criptografia. Escolha a "
                           "segurança \"TLS\" ou use um servidor que não exija autenticação."));
        return;
    }
    if (parts.recipients.isEmpty()) {
        errorText = failureText(sendPrefix(), QStringLiteral("Nenhum destinatário informado."));
        return;
    }

    initialiseCurl();
    // The smart pointer releases the handle on each return below.
    CurlHandle curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        errorText = failureText(sendPrefix(), QStringLiteral("Falha ao iniciar o cliente de e-mail."));
        return;
    }
    CURL *handle = curl.get();

    const QByteArray url = email_detail::serverUrl(host, port, tls, options.implicitTlsPort).toUtf8();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    // Limits the handle to mail schemes, whatever the address text contains.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // Zero or a negative value leaves curl's own limits in place. The second limit covers the
    // whole transfer, connecting included.
    if (timeoutMs > 0) {
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    }

    // CURLUSESSL_ALL makes the transfer fail when the connection cannot be encrypted, instead of
    // going on in clear text.
    curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(tls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    // This is a minimum: TLS 1.2 or later.
    curl_easy_setopt(handle, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, beyond the chain check of the
    // line above.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = options.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());

    if (authenticate) {
        // libcurl keeps its own copies; ours are wiped at once.
        QByteArray user = senderAddress.trimmed().toUtf8();
        QByteArray secret = password.toUtf8();
        // The sender's address doubles as the login name.
        curl_easy_setopt(handle, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, secret.constData());
        secret.fill('\0');
    }

    // The envelope takes the bare address; the display name appears in the From header alone.
    const QByteArray mailFrom = "<" + withoutLineBreaks(parts.sender.address) + ">";
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, mailFrom.constData());
    CurlList rcpt(nullptr, &curl_slist_free_all);
    for (const Mailbox &recipient : parts.recipients) {
        const QByteArray address = "<" + withoutLineBreaks(recipient.address) + ">";
        curl_slist *grown = curl_slist_append(rcpt.get(), address.constData());
        // A failed append leaves the earlier list intact and still owned by rcpt, which frees it
        // on this return.
        if (!grown) {
            errorText = failureText(sendPrefix(), QStringLiteral("Memória insuficiente."));
            return;
        }
        (void)rcpt.release();
        // From the second recipient on, append returns the same head. Without the release above,
        // reset would free the very list it is about to keep.
        rcpt.reset(grown);
    }
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, rcpt.get());

    Upload upload{buildMessage(parts)};
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &readUpload);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);

    // Starts zeroed, so an empty text after the transfer means curl left no detail, and the
    // general text for the code is used.
    char curlError[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, curlError);

    const CURLcode result = curl_easy_perform(handle);
    if (result == CURLE_OK)
        return;

    QString original = QString::fromUtf8(curlError[0] ? curlError : curl_easy_strerror(result));
    // The server's reply may repeat the password, so it is masked. The condition also keeps an
    // empty password out of replace, where it would match between characters.
    if (authenticate)
        original.replace(password, QStringLiteral("****"));
    switch (stageOf(result)) {
    case FailureStage::Connect:
        errorText = failureText(connectPrefix(), original);
        break;
    case FailureStage::Authenticate:
        errorText = failureText(authenticatePrefix(), original);
        break;
    case FailureStage::Send:
        errorText = failureText(sendPrefix(), original);
        break;
    }
}

} // namespace tarvo
