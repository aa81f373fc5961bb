#include "framework/app/geolocalizador.h"

#include "framework/core/errors.h"
#include "framework/core/http_client.h"
#include "framework/core/registry_store.h"

#include <QUrl>
#include <QXmlStreamReader>

namespace tarvo::app {

namespace {

Geolocalizador *installed = nullptr;

constexpr qint64 maxAnswerBytes = 256 * 1024;

QByteArray formField(const char *name, const QString &value)
{
    return QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
}

} // namespace

QString geolocalizadorSettingsKey()
{
    return chaveSistemaTarvo() + QStringLiteral("\\ServicoGeolocalizacao");
}

PosicaoGeografica LeDadosRet(const QByteArray &document)
{
    QXmlStreamReader xml(document);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("DadosRet"))
        throw Error(xml.hasError() ? xml.errorString()
                                   : QStringLiteral("elemento DadosRet não encontrado"));
    PosicaoGeografica p;
    bool ret = false;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Ret") || ret) {
            xml.skipCurrentElement();
            continue;
        }
        ret = true;
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (name == QLatin1String("endereco"))
                p.endereco = text;
            else if (name == QLatin1String("score"))
                p.score = text;
            else if (name == QLatin1String("entrada_nome"))
                p.entradaNome = text;
            else if (name == QLatin1String("X"))
                p.X = text;
            else if (name == QLatin1String("Y"))
                p.Y = text;
        }
    }
    if (xml.hasError())
        throw Error(QStringLiteral("%1 (linha %2)").arg(xml.errorString()).arg(xml.lineNumber()));
    if (!ret)
        throw Error(QStringLiteral("elemento Ret não encontrado"));
    return p;
}

CurlGeolocalizador::CurlGeolocalizador(QString baseAddress, int timeoutSeconds)
    : baseAddress_(std::move(baseAddress).trimmed()),
      timeoutSeconds_(timeoutSeconds > 0 ? timeoutSeconds : 20)
{
}

CurlGeolocalizador CurlGeolocalizador::fromSettings()
{
    const std::optional<QVariant> address =
        registryRead(geolocalizadorSettingsKey(), geolocalizadorAddressName());
    const std::optional<QVariant> timeout =
        registryRead(geolocalizadorSettingsKey(), geolocalizadorTimeoutName());
    bool ok = false;
    const int seconds = timeout ? timeout->toString().trimmed().toInt(&ok) : 0;
    return CurlGeolocalizador(address ? address->toString() : QString(), ok ? seconds : 0);
}

QByteArray CurlGeolocalizador::localiza(const QString &idAutenticacao, const QString &cidade,
                                        const QString &uf, const QString &endereco,
                                        const QString &numero)
{
    if (baseAddress_.isEmpty())
        throw Error(QStringLiteral("O endereço do serviço de geolocalização não está configurado "
                                   "(%1, valor %2).")
                        .arg(geolocalizadorSettingsKey(), geolocalizadorAddressName()));
    QString base = baseAddress_;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QUrl url(base + QStringLiteral("posicao"), QUrl::StrictMode);
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        throw Error(
            QStringLiteral("Endereço do serviço de geolocalização inválido: %1").arg(baseAddress_));

    const QByteArray body = formField("cliente", idAutenticacao) + '&' +
                            formField("cidade", cidade) + '&' + formField("uf", uf) + '&' +
                            formField("endereco", endereco) + '&' + formField("numero", numero);
    HttpGetOptions options;
    options.connectTimeoutMs = timeoutSeconds_ * 1000;
    options.timeoutMs = timeoutSeconds_ * 1000;
    options.maxBodyBytes = maxAnswerBytes;
    const HttpResponse response = httpPost(url, body, "application/x-www-form-urlencoded", options);
    if (response.status < 200 || response.status > 299)
        throw Error(QStringLiteral("O serviço de geolocalização respondeu com o código HTTP %1.")
                        .arg(response.status));
    return response.body;
}

Geolocalizador *installGeolocalizador(Geolocalizador *geolocalizador)
{
    Geolocalizador *previous = installed;
    installed = geolocalizador;
    return previous;
}

Geolocalizador *installedGeolocalizador()
{
    return installed;
}

} // namespace tarvo::app
