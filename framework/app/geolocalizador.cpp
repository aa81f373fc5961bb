#include "framework/app/geolocalizador.h"

#include "framework/core/errors.h"
#include "framework/core/http_client.h"
#include "framework/core/registry_store.h"

#include <QUrl>
#include <QXmlStreamReader>

#include <cmath>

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
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw Error(
            QStringLiteral("Endereço do serviço de geolocalização inválido: %1").arg(baseAddress_));
    // The identification goes in the body: never over plain http, but to the loopback fake of
    // the tests.
    if (scheme != QLatin1String("https") && url.host() != QLatin1String("127.0.0.1"))
        throw Error(QStringLiteral("O endereço do serviço de geolocalização (%1, valor %2) deve "
                                   "usar https: %3")
                        .arg(geolocalizadorSettingsKey(), geolocalizadorAddressName(),
                             baseAddress_));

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

namespace {

bool aproximada(const PosicaoGeografica &p)
{
    return p.score == QLatin1String("APPROXIMATE");
}

class Pedidos {
public:
    Pedidos(Geolocalizador &servidor, const QString &id, const EnderecoGeolocalizacao &e)
        : servidor_(servidor), id_(id), e_(e)
    {
    }

    // One request and its answer; nullopt when the answer is blank.
    std::optional<PosicaoGeografica> pede(const QString &linha, int &pedidos)
    {
        QString endereco = linha.trimmed();
        endereco.replace(QLatin1Char('&'), QLatin1Char('E'));
        const int pedido = ++pedidos;
        QByteArray resposta;
        try {
            resposta = servidor_.localiza(id_, e_.cidade.trimmed(), e_.uf.trimmed(), endereco,
                                          e_.numero.trimmed());
        } catch (const Error &err) {
            throw FalhaGeolocalizacao(FalhaGeolocalizacao::Etapa::Pedido, pedido,
                                      linha.trimmed(), err.message());
        }
        if (resposta.trimmed().isEmpty())
            return std::nullopt;
        try {
            return LeDadosRet(resposta);
        } catch (const Error &err) {
            throw FalhaGeolocalizacao(FalhaGeolocalizacao::Etapa::Leitura, pedido,
                                      linha.trimmed(), err.message());
        }
    }

private:
    Geolocalizador &servidor_;
    const QString &id_;
    const EnderecoGeolocalizacao &e_;
};

} // namespace

QString LinhaEnderecoGeolocalizacao(const EnderecoGeolocalizacao &e)
{
    QString linha = e.endereco.trimmed() + QLatin1Char(' ');
    for (const QString &parte : {e.numero, e.cidade, e.uf})
        if (!parte.trimmed().isEmpty())
            linha += parte.trimmed() + QLatin1Char(' ');
    return linha + e.cep.trimmed();
}

CoordenadasGeolocalizacao GeolocalizaEndereco(Geolocalizador &servidor,
                                              const QString &idAutenticacao,
                                              const EnderecoGeolocalizacao &endereco)
{
    CoordenadasGeolocalizacao r;
    Pedidos pedidos(servidor, idAutenticacao, endereco);
    const auto primeira = pedidos.pede(LinhaEnderecoGeolocalizacao(endereco), r.pedidos);
    if (!primeira)
        return r;
    r.respondeu = true;
    if (!aproximada(*primeira)) {
        r.latitude = primeira->X.trimmed();
        r.longitude = primeira->Y.trimmed();
        return r;
    }
    // Only the area was found: the postal code alone may place it better.
    if (endereco.cep.trimmed().isEmpty())
        return r;
    const auto segunda = pedidos.pede(endereco.cep, r.pedidos);
    if (!segunda)
        return r;
    if (aproximada(*segunda)) {
        // The same area again is no better position.
        if (segunda->X.trimmed() != primeira->X.trimmed())
            r.latitude = segunda->X.trimmed();
        if (segunda->Y.trimmed() != primeira->Y.trimmed())
            r.longitude = segunda->Y.trimmed();
    } else {
        r.latitude = segunda->X.trimmed();
        r.longitude = segunda->Y.trimmed();
    }
    return r;
}

std::optional<double> CoordenadaGeolocalizacao(const QString &texto, EixoGeolocalizacao eixo,
                                               QString *motivo)
{
    QString t = texto.trimmed();
    const auto recusa = [&](const QString &porque) -> std::optional<double> {
        if (motivo)
            *motivo = porque;
        return std::nullopt;
    };
    if (t.isEmpty())
        return recusa(QStringLiteral("a coordenada está em branco"));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok); // QString::toDouble reads the C format only
    if (!ok || !std::isfinite(v))
        return recusa(QStringLiteral("'%1' não é um número válido").arg(texto.trimmed()));
    const bool latitude = eixo == EixoGeolocalizacao::Latitude;
    const double limite = latitude ? 90.0 : 180.0;
    if (std::fabs(v) > limite)
        return recusa(QStringLiteral("'%1' não é uma %2 (de -%3 a %3)")
                          .arg(texto.trimmed(),
                               latitude ? QStringLiteral("latitude") : QStringLiteral("longitude"))
                          .arg(int(limite)));
    return v;
}

ServidorDaExecucao::ServidorDaExecucao()
{
    if ((servidor_ = installedGeolocalizador()))
        return;
    auto curl = std::make_unique<CurlGeolocalizador>(CurlGeolocalizador::fromSettings());
    if (curl->baseAddress().isEmpty())
        return;
    servidor_ = curl.get();
    proprio_ = std::move(curl);
}

ServidorDaExecucao::~ServidorDaExecucao() = default;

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
