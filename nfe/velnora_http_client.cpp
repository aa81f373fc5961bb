#include "nfe/velnora_http_client.h"

#include "framework/core/errors.h"
#include "framework/core/text_cleanup.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace tarvo::nfe {

namespace {

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using CurlHeaders = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

void iniciaCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Resposta {
    QByteArray body;
    qint64 limit = 0;
    bool tooLarge = false;
};

size_t recebe(char *data, size_t size, size_t count, void *user)
{
    auto *resposta = static_cast<Resposta *>(user);
    const size_t bytes = size * count;
    if (resposta->body.size() + qint64(bytes) > resposta->limit) {
        resposta->tooLarge = true;
        return 0; // libcurl stops with CURLE_WRITE_ERROR
    }
    resposta->body.append(data, qsizetype(bytes));
    return bytes;
}

bool ehLoopback(const QUrl &url)
{
    return url.host() == QLatin1String("127.0.0.1");
}

} // namespace

ClienteVelnoraHttp::ClienteVelnoraHttp(OpcoesClienteVelnora opcoes) : opcoes_(std::move(opcoes)) {}

void ClienteVelnoraHttp::ValidaEnderecoVelnora(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const bool ok =
        url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty() &&
        (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && ehLoopback(url)));
    if (!ok)
        throw Error(QStringLiteral("Endereço do portal Velnora não permitido: %1 (use https).")
                        .arg(url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery |
                                                 QUrl::RemoveFragment)));
}

QList<QPair<QString, QString>> ClienteVelnoraHttp::CamposRequisicao(const DocumentoVelnora &d)
{
    static const char *const nomesTotais[14] = {"VBC",    "VICMS",   "VBCST",  "VST", "VPROD",
                                                "VFRETE", "VSEG",    "VDESC",  "VII", "VIPI",
                                                "VPIS",   "VCOFINS", "VOUTRO", "VNF"};
    QList<QPair<QString, QString>> c;
    auto add = [&c](const char *nome, const QString &valor) {
        c.append({QString::fromLatin1(nome), valor.trimmed()});
    };
    add("CLIENTE", d.idCliente);
    add("CNPJ", d.cnpjEmit);
    add("NF", d.nf);
    add("CHAVEACESSO", d.chave);
    add("SERIE", d.serie);
    add("STATUS", d.status);
    add("MODELO", QStringLiteral("55"));
    add("DT_EMISSAO", d.dtEmissao);
    add("DT_SAIDA", d.dtSaida);
    add("TIPO_OPER", d.tipoOper);
    add("NUM_NF_INU_INICIO", QString::number(d.inutilizacaoInicio));
    add("NUM_NF_INU_FINAL", QString::number(d.inutilizacaoFinal));
    add("PROTOCOLO", d.protocolo);
    add("JUSTIFICATIVA", d.justificativa);
    add("RAZAO_SOCIAL_EMIT", RetiraApostrofos(d.razaoEmit));
    add("UF_EMIT", d.ufEmit);
    add("RAZAO_SOCIAL_DEST", RetiraApostrofos(d.razaoDest));
    add("UF_DEST", d.ufDest);
    add("CNPJ_DEST", d.cnpjDest);
    add("RESERVADO", QString());
    for (int i = 0; i < 14; ++i)
        add(nomesTotais[i], d.totais.value(i));
    // The document goes as it is.
    c.append({QStringLiteral("XML"), d.xml});
    return c;
}

QByteArray ClienteVelnoraHttp::CorpoRequisicao(const DocumentoVelnora &documento)
{
    QByteArray body;
    for (const auto &[nome, valor] : CamposRequisicao(documento)) {
        if (!body.isEmpty())
            body += '&';
        body += nome.toLatin1() + '=' + valor.toUtf8().toPercentEncoding();
    }
    return body;
}

QString ClienteVelnoraHttp::InserirDocumento(const DocumentoVelnora &documento)
{
    const QUrl url(documento.url.trimmed(), QUrl::StrictMode);
    ValidaEnderecoVelnora(url);

    iniciaCurl();
    CurlHandle curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        throw Error(QStringLiteral("Falha ao iniciar o cliente HTTP do portal Velnora."));
    CURL *h = curl.get();

    const bool https = url.scheme().toLower() == QLatin1String("https");
    const QByteArray endereco = url.toEncoded();
    const QByteArray corpo = CorpoRequisicao(documento);
    curl_easy_setopt(h, CURLOPT_URL, endereco.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, https ? "https" : "http");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, corpo.constData());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(corpo.size()));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(1, opcoes_.connectTimeoutMs)));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(qMax(1, opcoes_.timeoutMs)));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    // The loopback fake is never reached through a proxy.
    curl_easy_setopt(h, CURLOPT_NOPROXY, "127.0.0.1");
    const QByteArray caFile = opcoes_.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());

    CurlHeaders headers(
        curl_slist_append(nullptr,
                          "Content-Type: application/x-www-form-urlencoded; charset=UTF-8"),
        &curl_slist_free_all);
    headers.reset(curl_slist_append(headers.release(), "Expect:"));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

    Resposta resposta;
    resposta.limit = opcoes_.maxBodyBytes;
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &recebe);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &resposta);
    char erro[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erro);

    const CURLcode result = curl_easy_perform(h);
    if (resposta.tooLarge)
        throw Error(QStringLiteral("A resposta do portal Velnora passa de %1 bytes.")
                        .arg(opcoes_.maxBodyBytes));
    if (result != CURLE_OK)
        throw Error(QStringLiteral("Falha na comunicação com o portal Velnora: %1")
                        .arg(QString::fromUtf8(erro[0] ? erro : curl_easy_strerror(result))));
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299)
        throw Error(QStringLiteral("O portal Velnora respondeu com o código HTTP %1.").arg(status));
    return QString::fromUtf8(resposta.body);
}

} // namespace tarvo::nfe
