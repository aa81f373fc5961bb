#pragma once

// The services of the fake tax authority without the network: reads a SOAP request, keeps what
// an authority keeps (batches under their receipts, authorisation protocols, registered events)
// and writes the answer.

#include "nfe/tests/support/fake_authority.h"
#include "nfe/tests/support/xml_signature_check.h"

#include "framework/xml/xml_document.h"

#include <QHash>

#include <optional>

namespace tarvo::nfe::testing {

struct HttpAnswer {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    bool silent = false; // keep the connection and never answer
};

// One request's envelope, message and signatures, read without touching the services' state.
class ReceivedRequest {
public:
    ReceivedRequest(const QString &service, const QByteArray &contentType, const QByteArray &body);
    ~ReceivedRequest();
    ReceivedRequest(const ReceivedRequest &) = delete;
    ReceivedRequest &operator=(const ReceivedRequest &) = delete;

    const QString &service() const { return service_; }
    const QByteArray &message() const { return message_; } // the content of nfeDadosMsg
    bool signaturesValid() const;                          // at least one, all valid
    const QString &envelopeProblem() const { return envelopeProblem_; }
    xmlNodePtr root() const; // the message's document element (null when unreadable)
    const QList<SignatureCheck> &signatures() const { return signatures_; }

private:
    QString service_;
    QByteArray message_;
    std::optional<xml::XmlDocument> document_; // the message loaded alone
    QString envelopeProblem_;
    QList<SignatureCheck> signatures_;
};

// Answers wrapped in a SOAP 1.2 envelope.
QByteArray soapAnswer(const QString &service, const QByteArray &retElement);
bool isKnownService(const QString &service);

class AuthorityServices {
public:
    // The answer of the service to a Normal script (its cStat and texts applied). Not
    // thread-safe: the fake calls it under its lock. `detail` says why a request was refused.
    HttpAnswer answer(const ReceivedRequest &request, const RespostaRoteirizada &script,
                      const QDateTime &now, QString &detail);

    struct Protocol {
        QString xml; // the protNFe element
        QString nProt;
        int cStat = 0;
    };
    struct Event {
        QString key;
        QString tpEvento;
        int nSeqEvento = 0;
        QString authorisation; // detEvento/nProt of a cancellation
        QString evento;        // as received
        QString retEvento;
    };
    struct Batch {
        struct Document {
            QString key;
            QString digest;
            QString tpAmb;
        };
        QList<Document> documents;
        QStringList protocols; // protNFe elements, made at the first receipt query
    };

private:
    struct Outcome;
    struct Fields;
    Outcome status(const ReceivedRequest &, Fields &, const RespostaRoteirizada &);
    Outcome authorise(const ReceivedRequest &, Fields &, const RespostaRoteirizada &);
    Outcome receipt(const ReceivedRequest &, Fields &, const RespostaRoteirizada &);
    Outcome event(const ReceivedRequest &, Fields &, const RespostaRoteirizada &);
    Outcome situation(const ReceivedRequest &, Fields &, const RespostaRoteirizada &);

    QString nextNumber(const QString &prefix, int digits);
    void process(Batch &batch, const RespostaRoteirizada &script, const Fields &fields);

    qint64 counter_ = 0;
    QHash<QString, Batch> batches_;      // by nRec
    QHash<QString, Protocol> protocols_; // authorised or denied NF-e, by key
    QList<Event> events_;                // registered, in order
};

} // namespace tarvo::nfe::testing
