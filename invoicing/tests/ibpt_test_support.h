#pragma once

// Helpers of the IBPT tests: zip packages made on the spot with libzip, and a web server on
// 127.0.0.1 that answers every GET with the package.

#include "framework/testing/fake_http_server.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>


namespace tarvo::invoicing::testing {

// Writes a zip file holding the entries (name, content) in order.
void MakeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries);
QByteArray ZipBytes(const QList<QPair<QString, QByteArray>> &entries);

// Answers every request with the scripted status and body (a zip package); counts the requests.
class PackageServer : public tarvo::testing::FakeHttpServer {
public:
    PackageServer() : FakeHttpServer({200, "application/zip", QByteArray(), false}) {}
    QString url() const { return baseAddress() + QStringLiteral("tabelas/IBPTax.zip"); }
};

} // namespace tarvo::invoicing::testing
