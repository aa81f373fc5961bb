#pragma once

// The Velnora portal on 127.0.0.1 for tests: answers every posting with a scripted text
// ("Sucesso!" until told otherwise) and keeps the fields of the last one, decoded, in order.

#include "framework/testing/fake_http_server.h"

#include <QList>
#include <QPair>
#include <QString>

namespace tarvo::nfe::testing {

class FakePortalVelnora {
public:
    FakePortalVelnora();

    // The portal's address (plain http on 127.0.0.1).
    QString url() const;
    // The answer to the next postings.
    void responde(const QString &texto, int status = 200);
    // The last posting's form fields, in the order received.
    QList<QPair<QString, QString>> campos() const;
    QString campo(const QString &nome) const;
    QByteArray corpo() const { return server_.lastRequest(); }
    int requisicoes() const { return server_.requests(); }
    quint16 porta() const { return server_.port(); }

private:
    tarvo::testing::FakeHttpServer server_;
};

} // namespace tarvo::nfe::testing
