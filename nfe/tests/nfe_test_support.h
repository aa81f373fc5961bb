#pragma once

// Helpers of the NF-e tests: A1 certificate files made on the spot, and a fake tax-authority
// service on 127.0.0.1 that answers with scripted documents.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QThread>

#include <atomic>
#include <mutex>

namespace tarvo::nfe::testing {

enum class Pkcs12Encryption { Current, Legacy };

// Writes a PKCS#12 file with a fresh key and a self-signed certificate for `holder`, valid
// from a day before `notAfter` to `notAfter` (UTC).
void MakePkcs12(const QString &path, const QString &password, const QString &holder,
                const QDateTime &notAfter, Pkcs12Encryption encryption = Pkcs12Encryption::Current);

// An HTTP server on 127.0.0.1 answering every POST with the scripted status and body; it keeps
// the last request body. Runs on its own thread, so that a blocking client on the test's
// thread can reach it.
class FakeSefaz : public QThread {
public:
    FakeSefaz();
    ~FakeSefaz() override;
    quint16 port() const { return port_; }
    QString url() const;
    void script(int httpStatus, const QByteArray &body);
    QByteArray lastRequest() const;
    int requests() const { return requests_; }

protected:
    void run() override;

private:
    std::atomic<quint16> port_{0};
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    int status_ = 200;
    QByteArray body_;
    QByteArray lastRequest_;
};

// A retConsStatServ answer in a SOAP envelope.
QByteArray StatusAnswer(int cStat, const QString &xMotivo, const QString &dhRecbto = QString(),
                        int tMed = 1);

} // namespace tarvo::nfe::testing
