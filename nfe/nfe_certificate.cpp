#include "nfe/nfe_certificate.h"

#include "framework/core/errors.h"
#include "framework/core/text_scrambler.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "nfe/nfe_pkcs12.h"

#include <QSqlQuery>

#include <QFile>

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <memory>
#include <mutex>

namespace tarvo::nfe {

namespace {

template <auto Free> struct Deleter {
    template <typename T> void operator()(T *p) const { Free(p); }
};

QString commonName(const X509_NAME *name)
{
    if (!name)
        return {};
    const int index = X509_NAME_get_index_by_NID(name, NID_commonName, -1);
    if (index < 0)
        return {};
    const ASN1_STRING *data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
    unsigned char *utf8 = nullptr;
    const int length = ASN1_STRING_to_UTF8(&utf8, data);
    if (length < 0)
        return {};
    const QString out = QString::fromUtf8(reinterpret_cast<const char *>(utf8), length);
    OPENSSL_free(utf8);
    return out;
}

QDateTime toLocal(const ASN1_TIME *time)
{
    struct tm tm {};
    if (!time || ASN1_TIME_to_tm(time, &tm) != 1)
        return {};
    const QDate date(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    const QTime clock(tm.tm_hour, tm.tm_min, tm.tm_sec);
    return QDateTime(date, clock, Qt::UTC).toLocalTime();
}

QString serialText(const X509 *cert)
{
    std::unique_ptr<BIGNUM, Deleter<BN_free>> bn(
        ASN1_INTEGER_to_BN(X509_get0_serialNumber(cert), nullptr));
    if (!bn)
        return {};
    char *hex = BN_bn2hex(bn.get());
    const QString out = QString::fromLatin1(hex);
    OPENSSL_free(hex);
    return out;
}

} // namespace

QString CertificadoA1::ValidadeTexto() const
{
    return validoAte.isValid() ? validoAte.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                               : QString();
}

void CarregaProvedoresOpenSsl()
{
    // Loading "legacy" by itself would hide the default provider, so both are loaded; a system
    // without the legacy module still reads the files made with current algorithms.
    static std::once_flag once;
    std::call_once(once, [] {
        OSSL_PROVIDER_load(nullptr, "default");
        OSSL_PROVIDER_load(nullptr, "legacy");
        ERR_clear_error();
    });
}

CertificadoA1 LeCertificadoA1(const QString &path, const QString &password)
{
    CarregaProvedoresOpenSsl();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível abrir o arquivo do certificado digital: ") +
                    path);
    // One byte past the bound tells a file too large from one that fits.
    const QByteArray bytes = file.read(kMaiorArquivoPkcs12 + 1);
    if (bytes.size() > kMaiorArquivoPkcs12)
        throw Error(MensagemArquivoPkcs12Grande(path));

    const Pkcs12Aberto aberto = AbrePkcs12(bytes, password);
    switch (aberto.falha) {
    case Pkcs12Aberto::Falha::NaoPkcs12:
        throw Error(QStringLiteral("O arquivo do certificado digital não é um certificado A1 "
                                   "(PKCS#12) válido: ") +
                    path);
    case Pkcs12Aberto::Falha::Senha:
        throw Error(QStringLiteral("Não foi possível abrir o certificado digital: senha "
                                   "incorreta ou arquivo danificado."));
    case Pkcs12Aberto::Falha::Iteracoes:
        throw Error(MensagemIteracoesPkcs12(aberto.iteracoes, path));
    case Pkcs12Aberto::Falha::SemCertificado:
        throw Error(QStringLiteral("O arquivo não contém um certificado digital: ") + path);
    case Pkcs12Aberto::Falha::Nenhuma:
        break;
    }
    X509 *cert = aberto.certificado.get();

    CertificadoA1 out;
    out.titular = commonName(X509_get_subject_name(cert));
    out.emissor = commonName(X509_get_issuer_name(cert));
    out.numeroSerie = serialText(cert);
    out.validoDe = toLocal(X509_get0_notBefore(cert));
    out.validoAte = toLocal(X509_get0_notAfter(cert));
    return out;
}

QString SenhaCertificado(db::Database &db, int branch, const QVariant &stored)
{
    const QString text = stored.toString();
    return db::revealCredential(db, text, [&](const QString &sealed) {
        // Only the value read is replaced: another workstation may have converted it first.
        db::Transaction tx(db);
        db.exec(QStringLiteral("UPDATE NFE_PARAMETROS SET SENHA_CERTIFICADO_DIGITAL = ? "
                               "WHERE NFE_COD_DIV = ? AND SENHA_CERTIFICADO_DIGITAL = ?"),
                {sealed, branch, text});
        tx.commit();
    });
}

QHash<QString, QString> SenhasCertificados(db::Database &db)
{
    QHash<QString, QString> out;
    // Read whole first: a password's reading may write, and so begin a transaction.
    const db::RowSet rows =
        db.rows(QStringLiteral("SELECT PATH_CERTIFICADO_DIGITAL, "
                               "SENHA_CERTIFICADO_DIGITAL, NFE_COD_DIV FROM "
                               "NFE_PARAMETROS WHERE PATH_CERTIFICADO_DIGITAL IS NOT NULL"),
                {});
    for (const QVariantList &row : rows.rows)
        out.insert(row.value(0).toString().trimmed(),
                   SenhaCertificado(db, row.value(2).toInt(), row.value(1)));
    return out;
}

} // namespace tarvo::nfe
