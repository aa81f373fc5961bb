#include "framework/core/ftp_client.h"

#include "framework/core/errors.h"

#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <utility>

namespace tarvo {

namespace {

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using CurlList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

CurlHandle newHandle()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CurlHandle h(curl_easy_init(), &curl_easy_cleanup);
    if (!h)
        throw Error(QStringLiteral("Não foi possível iniciar o cliente FTP."));
    return h;
}

// Collects up to `limit` bytes; past it, stops the transfer.
struct Sink {
    QByteArray bytes;
    qint64 limit = 0;
    bool passed = false;
};

size_t collectUpTo(char *data, size_t size, size_t count, void *target)
{
    auto *sink = static_cast<Sink *>(target);
    if (qint64(sink->bytes.size()) + qint64(size * count) > sink->limit) {
        sink->passed = true;
        return 0;
    }
    sink->bytes.append(data, qsizetype(size * count));
    return size * count;
}

// A name shown with its control characters as "?" and the first one named.
void refuseControlCharacters(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (c >= 0x20 && c != 0x7F)
            continue;
        QString shown = name;
        for (QChar &ch : shown)
            if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
                ch = QLatin1Char('?');
        throw Error(QStringLiteral("FTP: o nome \"%1\" tem um caractere de controle (%2, na "
                                   "posição %3) e não pode ser baixado.")
                        .arg(shown,
                             c == 0 ? QStringLiteral("NUL")
                                    : QStringLiteral("U+%1").arg(int(c), 4, 16, QLatin1Char('0')))
                        .arg(i + 1));
    }
}

struct Source {
    const QByteArray *bytes;
    qsizetype offset = 0;
};

size_t feed(char *buffer, size_t size, size_t count, void *source)
{
    auto *s = static_cast<Source *>(source);
    const qsizetype n = std::min<qsizetype>(qsizetype(size * count), s->bytes->size() - s->offset);
    memcpy(buffer, s->bytes->constData() + s->offset, size_t(n));
    s->offset += n;
    return size_t(n);
}

QString encoded(const QString &segment)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

class Session {
public:
    Session(const FtpConfig &config, const QString &folder, const QString &name)
        : handle_(newHandle())
    {
        QString path;
        for (const QString &part : FtpClient::remoteFolder(folder).split(u'/', Qt::SkipEmptyParts))
            path += encoded(part) + QLatin1Char('/');
        url_ = (QStringLiteral("ftp://") + config.address.trimmed() + QLatin1Char('/') + path
                + encoded(name))
                   .toUtf8();
        user_ = config.user.toUtf8();
        password_ = config.password.toUtf8();
        CURL *h = handle_.get();
        curl_easy_setopt(h, CURLOPT_URL, url_.constData());
        curl_easy_setopt(h, CURLOPT_USERNAME, user_.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password_.constData());
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(config.timeoutSeconds));
        curl_easy_setopt(h, CURLOPT_TIMEOUT, long(config.timeoutSeconds) * 10);
        curl_easy_setopt(h, CURLOPT_FTP_USE_EPSV, 1L);
        curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, 0L);
        if (config.tls)
            curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        error_[0] = 0;
    }
    CURL *handle() const { return handle_.get(); }
    void perform()
    {
        const CURLcode rc = curl_easy_perform(handle_.get());
        if (rc != CURLE_OK) {
            const QString detail = error_[0] ? QString::fromUtf8(error_)
                                             : QString::fromUtf8(curl_easy_strerror(rc));
            throw Error(detail);
        }
    }

private:
    CurlHandle handle_;
    QByteArray url_;
    QByteArray user_;
    QByteArray password_;
    char error_[CURL_ERROR_SIZE] = {};
};

} // namespace

FtpConfig FtpConfig::fromAddress(const QString &address, const QString &user,
                                 const QString &password)
{
    FtpConfig c{address.trimmed(), user, password};
    for (const QString &scheme : {QStringLiteral("ftps://"), QStringLiteral("ftpes://"),
                                  QStringLiteral("ftp://")}) {
        if (c.address.startsWith(scheme, Qt::CaseInsensitive)) {
            c.tls = scheme != QLatin1String("ftp://");
            c.address = c.address.mid(scheme.size());
            break;
        }
    }
    while (c.address.endsWith(QLatin1Char('/')))
        c.address.chop(1);
    return c;
}

QString FtpClient::remoteFolder(const QString &folder)
{
    QString f = folder;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return f.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

void FtpClient::connect() const
{
    Session s(config_, QString(), QString());
    curl_easy_setopt(s.handle(), CURLOPT_NOBODY, 1L);
    s.perform();
}

void FtpClient::upload(const QString &folder, const QString &name, const QByteArray &content) const
{
    Session s(config_, folder, name);
    Source source{&content};
    curl_easy_setopt(s.handle(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(s.handle(), CURLOPT_READFUNCTION, &feed);
    curl_easy_setopt(s.handle(), CURLOPT_READDATA, &source);
    curl_easy_setopt(s.handle(), CURLOPT_INFILESIZE_LARGE, curl_off_t(content.size()));
    s.perform();
}

QStringList FtpClient::list(const QString &folder, const QString &mask) const
{
    Session s(config_, folder, QString());
    Sink sink;
    sink.limit = config_.largestListing;
    curl_easy_setopt(s.handle(), CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(s.handle(), CURLOPT_WRITEFUNCTION, &collectUpTo);
    curl_easy_setopt(s.handle(), CURLOPT_WRITEDATA, &sink);
    const QString shownFolder = remoteFolder(folder).isEmpty() ? QStringLiteral("/")
                                                               : remoteFolder(folder);
    try {
        s.perform();
    } catch (const Error &) {
        if (sink.passed)
            throw Error(QStringLiteral("FTP: a lista da pasta \"%1\" passa de %2 bytes, a maior "
                                       "que se lê.")
                            .arg(shownFolder)
                            .arg(config_.largestListing));
        throw;
    }
    const QRegularExpression pattern(
        QRegularExpression::wildcardToRegularExpression(mask),
        QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    qsizetype listed = 0;
    for (const QByteArray &line : sink.bytes.split('\n')) {
        QString name = QString::fromUtf8(line.trimmed());
        // Some servers answer NLST with the folder in front of each name.
        name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
        if (name.isEmpty())
            continue;
        if (++listed > config_.mostListedNames)
            throw Error(QStringLiteral("FTP: a pasta \"%1\" lista mais de %2 arquivos, o máximo "
                                       "que se lê.")
                            .arg(shownFolder)
                            .arg(config_.mostListedNames));
        if (pattern.match(name).hasMatch())
            names.append(name);
    }
    return names;
}

QByteArray FtpClient::download(const QString &folder, const QString &name) const
{
    return download(folder, name, Progress());
}

namespace {

int onProgress(void *data, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t)
{
    const auto *progress = static_cast<const FtpClient::Progress *>(data);
    return (*progress)(qint64(received), qint64(total)) ? 0 : 1;
}

} // namespace

qint64 FtpClient::size(const QString &folder, const QString &name) const
{
    refuseControlCharacters(folder);
    refuseControlCharacters(name);
    Session s(config_, folder, name);
    curl_easy_setopt(s.handle(), CURLOPT_NOBODY, 1L);
    s.perform();
    curl_off_t declared = -1;
    curl_easy_getinfo(s.handle(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
    if (declared < 0)
        throw Error(QStringLiteral("FTP: o servidor não informou o tamanho de \"%1\".").arg(name));
    return qint64(declared);
}

QByteArray FtpClient::download(const QString &folder, const QString &name,
                               const Progress &progress) const
{
    refuseControlCharacters(folder);
    refuseControlCharacters(name);
    Session s(config_, folder, name);
    Sink sink;
    sink.limit = config_.largestDownload;
    curl_easy_setopt(s.handle(), CURLOPT_WRITEFUNCTION, &collectUpTo);
    curl_easy_setopt(s.handle(), CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(s.handle(), CURLOPT_MAXFILESIZE_LARGE, curl_off_t(config_.largestDownload));
    if (progress) {
        curl_easy_setopt(s.handle(), CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(s.handle(), CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(s.handle(), CURLOPT_XFERINFODATA, &progress);
    }
    const auto tooLarge = [&] {
        return Error(QStringLiteral("FTP: o arquivo \"%1\" passa de %2 bytes, o maior que se "
                                    "baixa.")
                         .arg(name)
                         .arg(config_.largestDownload));
    };
    try {
        s.perform();
    } catch (const Error &) {
        curl_off_t declared = -1;
        curl_easy_getinfo(s.handle(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
        if (sink.passed || declared > config_.largestDownload)
            throw tooLarge();
        throw;
    }
    return std::move(sink.bytes);
}

void FtpClient::rename(const QString &folder, const QString &from, const QString &to) const
{
    // The names go into raw commands: a line break would end one and start another.
    for (const auto &[field, value] : {std::pair{"pasta", &folder}, std::pair{"nome atual", &from},
                                       std::pair{"novo nome", &to}}) {
        if (value->contains(QLatin1Char('\r')) || value->contains(QLatin1Char('\n')) ||
            value->contains(QChar(0)))
            throw Error(QStringLiteral("FTP: o campo %1 contém uma quebra de linha: %2")
                            .arg(QString::fromUtf8(field), value->simplified()));
    }
    // From the login folder: the commands go before any change of folder.
    Session s(config_, QString(), QString());
    const QString dir = remoteFolder(folder);
    const QString prefix = dir.isEmpty() ? QString() : dir + QLatin1Char('/');
    const QByteArray rnfr = (QStringLiteral("RNFR ") + prefix + from).toUtf8();
    const QByteArray rnto = (QStringLiteral("RNTO ") + prefix + to).toUtf8();
    CurlList commands(nullptr, &curl_slist_free_all);
    curl_slist *list = curl_slist_append(nullptr, rnfr.constData());
    list = curl_slist_append(list, rnto.constData());
    commands.reset(list);
    curl_easy_setopt(s.handle(), CURLOPT_QUOTE, commands.get());
    curl_easy_setopt(s.handle(), CURLOPT_NOBODY, 1L);
    s.perform();
}

} // namespace tarvo
