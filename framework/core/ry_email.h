#pragma once

// Sending one e-mail through an SMTP server (libcurl). Failures never throw: they come back
// in the caller's error text, which is written only when something fails.

#include <QString>

namespace tarvo {

// Settings a caller rarely needs; the defaults are the safe ones.
struct EmailOptions {
    // Lets the password travel over a connection without TLS. Off: a send with a password
    // and without TLS is refused before connecting.
    bool allowCredentialsWithoutTls = false;
    // Certificate authority file (PEM) trusted in place of the system's; empty: the system's.
    QString caFile;
    // Port where TLS starts with the connection (smtps) instead of through STARTTLS.
    int implicitTlsPort = 465;
};

class TRyEmail {
public:
    TRyEmail() = delete;

    // security "TLS" (exact) requires TLS; recipients are separated by ",", attachments
    // (file paths) by "|"; port <= 0 means 25; timeoutMs bounds connecting and the whole send.
    static void SendEmail(const QString &host, const QString &senderAddress,
                          const QString &password, int port, const QString &security,
                          const QString &senderName, const QString &subject, const QString &body,
                          bool highPriority, const QString &recipients,
                          const QString &attachments, int timeoutMs, QString &errorText,
                          const EmailOptions &options = EmailOptions());
};

namespace email_detail {

// The server address handed to libcurl: port <= 0 means 25; smtps:// when TLS is on and the
// port is the implicit-TLS one, smtp:// otherwise.
QString serverUrl(const QString &host, int port, bool tls, int implicitTlsPort = 465);

// A header value in RFC 2047 form when it is not plain ASCII (UTF-8, base64 words).
QByteArray encodeHeaderText(const QString &text);

} // namespace email_detail

} // namespace tarvo
