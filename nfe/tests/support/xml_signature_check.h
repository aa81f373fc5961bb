#pragma once

// Verifies the XMLDSig signatures of NF-e messages the way the tax authority does: each
// Signature against the one X509Certificate it carries, with the algorithms of the NF-e profile
// (C14N 1.0, RSA-SHA1, SHA-1, enveloped-signature + C14N transforms).

#include <QByteArray>
#include <QList>
#include <QString>

#include <libxml/tree.h>

namespace tarvo::nfe::testing {

struct SignatureCheck {
    xmlNodePtr signature = nullptr;
    bool valid = false;
    QString referenceUri; // "#NFe3524…"
    QString digestValue;  // of the reference, as written
    QString problem;      // empty when valid
};

// Checks every ds:Signature of `doc`. Every attribute named "Id" is declared an ID first, since
// there is no DTD to say so. xmlsec is started through the NF-e services' own IniciaXmlSec, so
// the process starts it once.
QList<SignatureCheck> checkSignatures(xmlDocPtr doc);

// The first element `group` of `document` signed by xmlsec's own signing over the key and
// certificate of the PKCS#12 file, with the NF-e template and the blank text between tags
// dropped: the bytes the program's signer must give, byte for byte. Empty when it cannot sign.
QByteArray signWithXmlsec(const QByteArray &document, const char *group, const QByteArray &pkcs12,
                          const QString &password);

} // namespace tarvo::nfe::testing
