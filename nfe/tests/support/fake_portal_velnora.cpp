/*
 * Lets a local HTTP server answer form postings with a scripted text and decodes the form body of
 * the last one. No parsed copy is kept: each read of the fields takes the server's last request
 * again, so a newer posting changes what the readers return.
 */
#include "nfe/tests/support/fake_portal_velnora.h"

#include <QUrl>

namespace tarvo::nfe::testing {

FakePortalVelnora::FakePortalVelnora()
    : server_({200, "text/plain; charset=UTF-8", QByteArrayLiteral("Sucesso!"), false})
{
}

QString FakePortalVelnora::url() const
{
    return server_.baseAddress() + QStringLiteral("velnora/InserirDocumento");
}

void FakePortalVelnora::responde(const QString &texto, int status)
{
    server_.script(status, texto.toUtf8());
}

QList<QPair<QString, QString>> FakePortalVelnora::campos() const
{
    QList<QPair<QString, QString>> out;
    const QByteArray body = server_.lastRequest();
    if (body.isEmpty())
        return out;
    // Splitting comes before percent-decoding, so an encoded separator stays inside its value:
    // a=1%262 gives the pair a and 1&2.
    for (const QByteArray &par : body.split('&')) {
        const qsizetype igual = par.indexOf('=');
        const QByteArray nome = igual < 0 ? par : par.left(igual);
        const QByteArray valor = igual < 0 ? QByteArray() : par.mid(igual + 1);
        out.append({QString::fromUtf8(QByteArray::fromPercentEncoding(nome)),
                    QString::fromUtf8(QByteArray::fromPercentEncoding(valor))});
    }
    return out;
}

QString FakePortalVelnora::campo(const QString &nome) const
{
    // With a repeated name the first one received wins.
    for (const auto &[n, v] : campos())
        if (n == nome)
            return v;
    return QString();
}

} // namespace tarvo::nfe::testing
