#pragma once

// Enveloped XML signatures of the fiscal documents (NF-e, events, voiding, MDF-e) over libxml2,
// and their check. A signature is xmlsec's template filled by libxml2's canonicalisation and
// OpenSSL's digest and RSA (one pass over the signed element, no transform chain); the check is
// xmlsec's. The document is handled as bytes end to end: it never passes through a DOM that
// could rewrite what was signed.

#include "framework/core/errors.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tarvo::nfe {

class ErroAssinaturaXml : public Error {
public:
    enum class Motivo {
        Documento,   // not well-formed XML
        Elemento,    // no element of the group, or it has no Id
        JaAssinado,  // the group already has a Signature beside it
        Certificado, // the PKCS#12 cannot be read or opened
        Assinatura,  // xmlsec could not sign
    };
    ErroAssinaturaXml(Motivo motivo, QString message) : Error(std::move(message)), motivo_(motivo)
    {
    }
    Motivo motivo() const { return motivo_; }

private:
    Motivo motivo_;
};

// Signs the first element named `grupo` ("infNFe", "infEvento", "infInut", "infMDFe") through a
// Reference to its Id: RSA-SHA1 over C14N 1.0, SHA-1 digest, transforms enveloped-signature and
// C14N, the signer's certificate alone in KeyInfo/X509Data. The Signature becomes the last child
// of the element's parent. Blank text between tags is dropped and base64 stays on one line, so
// the result has no whitespace between tags. It starts with exactly
// `<?xml version="1.0" encoding="utf-8"?>` when the document had a declaration, else with the
// root element. The password opens the PKCS#12 file and is wiped after use; the key stays in
// memory, prepared for signing once per certificate and thread. Throws ErroAssinaturaXml.
QByteArray AssinaElementoXml(const QByteArray &documento, const QString &grupo,
                             const QString &certificado, const QString &senha);

// Checks every Signature of the document: one Reference to an element beside the Signature,
// only the NF-e transforms, digest and value right, and a certificate in KeyInfo that chains to
// a CA of `caPem` (PEM file). Empty when every one holds (and there is at least one), else why not.
QString VerificaAssinaturasXml(const QByteArray &documento, const QString &caPem);
// The same with the chain and the certificates' validity judged at `momento` (a received
// document's issue date: a certificate that expired since still signed it). With an empty
// `caPem` no chain is judged: each signature and digest is checked against the certificate the
// document carries, and the caller says that the issuer was not checked.
QString VerificaAssinaturasXml(const QByteArray &documento, const QString &caPem,
                               const QDateTime &momento);
// The same, a failure of the certificate (its chain or its validity at `momento`) told in our
// own words and OpenSSL's text left in `detalhe`, for the log.
QString VerificaAssinaturasXml(const QByteArray &documento, const QString &caPem,
                               const QDateTime &momento, QString &detalhe);

// Starts libxml2 and xmlsec once per process; the two functions above call it. Code that uses
// xmlsec elsewhere in the same process calls this instead of initialising it again.
void IniciaXmlSec();

} // namespace tarvo::nfe
