#pragma once

// An FTP client over libcurl for the partner file exchanges: each call logs in, works in one
// remote folder and logs out. Passive mode (EPSV, then PASV), binary transfers; FTPS (explicit
// TLS, required) when asked. Remote folders are joined with "/" below the login folder. Every
// failure throws tarvo::Error carrying the library's or the server's message.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo {

struct FtpConfig {
    QString address; // host name or address, with ":port" when not 21
    QString user;
    QString password;
    bool tls = false;
    int timeoutSeconds = 60;
    // A download larger than this is refused (the partners' files are a few megabytes at most).
    qint64 largestDownload = 64ll * 1024 * 1024;
    // A folder listing longer than this, or naming more files, is refused (a partner's folder
    // holds some hundreds of files).
    qint64 largestListing = 4ll * 1024 * 1024;
    int mostListedNames = 20000;

    // From an address as a user keys it: "ftps://host" (or "ftpes://") asks for TLS, "ftp://"
    // and a trailing "/" are dropped.
    static FtpConfig fromAddress(const QString &address, const QString &user,
                                 const QString &password);
};

class FtpClient {
public:
    explicit FtpClient(FtpConfig config) : config_(std::move(config)) {}

    // Logs in and out: whether the server takes the address, the user and the password.
    void connect() const;
    // Stores the bytes under `name` in `folder`, replacing a file of that name.
    void upload(const QString &folder, const QString &name, const QByteArray &content) const;
    // The names in `folder` (NLST) that match the mask ("ediD*.txt", case as Windows folders:
    // ignored); refused, naming the folder, past config.largestListing bytes or
    // config.mostListedNames names.
    QStringList list(const QString &folder, const QString &mask) const;
    // The file's bytes; refused, naming the file, past config.largestDownload or when the name
    // holds a control character (a NUL from a listing included), which no request can carry.
    QByteArray download(const QString &folder, const QString &name) const;
    // The same, telling `progress` the bytes received and the total (0 while unknown) as they
    // come; `progress` answering false stops the transfer (a cancel), which then throws.
    using Progress = std::function<bool(qint64 received, qint64 total)>;
    QByteArray download(const QString &folder, const QString &name, const Progress &progress) const;
    // The file's size in bytes as the server tells it (SIZE); throws when it cannot.
    qint64 size(const QString &folder, const QString &name) const;
    void rename(const QString &folder, const QString &from, const QString &to) const;

    // "a\b\" or "/a/b" → "a/b": the folder below the login folder, "" for the login folder.
    static QString remoteFolder(const QString &folder);

private:
    FtpConfig config_;
};

} // namespace tarvo
