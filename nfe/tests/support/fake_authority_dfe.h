#pragma once

// The fake tax authority's number voiding ("/SP/NFeInutilizacao4") and, at "AN", the national
// distribution of documents ("/AN/NFeDistribuicaoDFe"): the documents the test publishes for a
// CNPJ or CPF get NSUs in order and are given fifty at a time, each docZip gzip + base64.

#include "nfe/tests/support/fake_authority.h"
#include "nfe/tests/support/fake_authority_services.h"

#include <QHash>

namespace tarvo::nfe::testing {

bool isDfeService(const QString &service);

class DfeAuthorityServices {
public:
    HttpAnswer answer(const ReceivedRequest &request, const RespostaRoteirizada &script,
                      const QDateTime &now, QString &detail);

    // The document's NSU (15 digits).
    QString publish(const QString &recipient, const QString &schema, const QByteArray &xml,
                    const QString &key);

    struct Published {
        qint64 nsu = 0;
        QString recipient, schema, key;
        QByteArray xml;
    };

private:
    QList<Published> published_;
    qint64 lastNsu_ = 0;
    qint64 protocolCounter_ = 0;
};

} // namespace tarvo::nfe::testing
