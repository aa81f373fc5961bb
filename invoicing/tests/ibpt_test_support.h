#pragma once

// Helpers of the IBPT tests: zip packages made on the spot with libzip, and a web server on
// 127.0.0.1 that answers every GET with the package.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QThread>

#include <atomic>
#include <mutex>

namespace tarvo::invoicing::testing {

// Writes a zip file holding the entries (name, content) in order.
void MakeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries);
QByteArray ZipBytes(const QList<QPair<QString, QByteArray>> &entries);

// Answers every request with the scripted status and body; counts the requests.
class PackageServer : public QThread {
public:
    PackageServer();
    ~PackageServer() override;
    QString url() const;
    void script(int status, const QByteArray &body);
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
};

} // namespace tarvo::invoicing::testing
