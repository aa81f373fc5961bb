#include "nfe/velnora_http_client.h"

#include "framework/core/errors.h"
#include "framework/core/http_client.h"
#include "framework/core/text_cleanup.h"

namespace tarvo::nfe {

namespace {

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
    HttpGetOptions opcoes;
    opcoes.connectTimeoutMs = opcoes_.connectTimeoutMs;
    opcoes.timeoutMs = opcoes_.timeoutMs;
    opcoes.maxBodyBytes = opcoes_.maxBodyBytes;
    opcoes.caFile = opcoes_.caFile;
    HttpResponse resposta;
    try {
        resposta =
            httpPost(url, CorpoRequisicao(documento),
                     QByteArrayLiteral("application/x-www-form-urlencoded; charset=UTF-8"), opcoes);
    } catch (const Error &e) {
        throw Error(QStringLiteral("Falha na comunicação com o portal Velnora: ") + e.message());
    }
    if (resposta.status < 200 || resposta.status > 299)
        throw Error(QStringLiteral("O portal Velnora respondeu com o código HTTP %1.")
                        .arg(resposta.status));
    return QString::fromUtf8(resposta.body);
}

} // namespace tarvo::nfe
