#pragma once

// The A1 digital certificate of the NF-e services: a PKCS#12 file opened with its password.
// The password is used only to open the file; it is never logged, shown or kept.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

struct CertificadoA1 {
    QString titular;     // the holder: the subject's common name
    QString emissor;     // the issuer's common name
    QString numeroSerie; // hexadecimal
    QDateTime validoDe;  // local time
    QDateTime validoAte; // end of validity, local time

    // The end of validity as the NF-e services write it: "dd/MM/yyyy hh:mm:ss".
    QString ValidadeTexto() const;
};

// Reads the certificate of a PKCS#12 file. Files made with the older encryptions (RC2, 3DES) are
// read too. Throws tarvo::Error with a Portuguese message when the file cannot be read, the
// password does not open it, or it holds no certificate.
CertificadoA1 LeCertificadoA1(const QString &path, const QString &password);

// The certificate password of a branch's NF-e parameters (sealed by the installation's secret
// store) in the clear, ready for LeCertificadoA1; empty stays empty. A value an older version
// only scrambled is sealed in its place on this first read.
QString SenhaCertificado(db::Database &db, int branch, const QVariant &stored);

// The passwords of the branches' certificates by their file (PATH_CERTIFICADO_DIGITAL, trimmed),
// read on the connection's thread so that the NF-e component can open a certificate on another.
QHash<QString, QString> SenhasCertificados(db::Database &db);

// Makes OpenSSL's older algorithms available beside the default ones (once per process).
void CarregaProvedoresOpenSsl();

} // namespace tarvo::nfe
