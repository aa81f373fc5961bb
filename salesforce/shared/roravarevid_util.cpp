/*
 * Talks to the handheld packs' web service by HTTP and gives callers a client through a
 * replaceable factory. Each remote operation builds a JSON object of arguments and goes through
 * one shared request method, which adds the operation's name and the identification, checks the
 * reply and returns its object. Failures of transport, format or content are raised as Error,
 * while the service's own verdict comes back as plain text for the caller to judge. Downloaded
 * files are checked one by one before being written to the local folder. Text sealing is the
 * exception: it uses the installation's key and makes no request.
 */
#include "salesforce/shared/roravarevid_util.h"

#include "framework/core/errors.h"
#include "framework/core/secret_store.h"
#include "framework/db/installation_secrets.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// Holds the one factory of the process. Being a local static it is built on first use, so it is
// ready even when another file's static initialisation installs a factory.
FabricaRORAVArevidUtil &fabricaInstalada()
{
    static FabricaRORAVArevidUtil fabrica;
    return fabrica;
}

// A name the service gives must be a plain file name before anything is written under it.
void exigeNomeSimples(const QString &nome)
{
    const bool controle = std::any_of(nome.cbegin(), nome.cend(),
                                      [](QChar c) { return c.unicode() < 0x20; });
    // Any ".." is refused, even inside a name: "a..b.xml" fails as "../b.xml" does. A name of 200
    // characters passes and one of 201 does not, and the message quotes at most 200.
    if (nome.isEmpty() || nome.contains(u'/') || nome.contains(u'\\') || nome == u"."_s ||
        nome.contains(QStringLiteral("..")) || controle || nome.size() > 200)
        throw Error(QStringLiteral("O serviço dos PDAs enviou um nome de arquivo inválido: %1")
                        .arg(nome.left(200)));
}

// QSaveFile writes to a temporary file and puts it in place at the commit. A failed or short write
// therefore leaves an earlier file of the same name intact, and readers never see half a file.
void gravaArquivo(const QString &pasta, const QString &nome, const QByteArray &conteudo)
{
    // The result is not tested here: without the folder the open below fails and raises the error.
    QDir().mkpath(pasta);
    QSaveFile file(QDir(pasta).filePath(nome));
    if (!file.open(QIODevice::WriteOnly) || file.write(conteudo) != conteudo.size() ||
        !file.commit())
        throw Error(QStringLiteral("Erro ao gravar o arquivo ") +
                    QDir::toNativeSeparators(file.fileName()) + QStringLiteral(": ") +
                    file.errorString());
}

// The installation's key, which the first start made; a workstation without it is told where
// to copy it from.
SecretStore cofre()
{
    if (std::optional<SecretStore> store = SecretStore::load())
        return *store;
    throw Error(db::keyFileAdvice(false));
}

// The client used when no factory is installed. It keeps only the HTTP options, so the address and
// identification come with each call and one object can serve several addresses.
class RORAVArevidUtilHttp final : public RORAVArevid_Util {
public:
    explicit RORAVArevidUtilHttp(const HttpGetOptions &options) : options_(options) {}

    QString EnviaArquivo(const QString &url, const QString &id, const QString &pastaDestino,
                         const QByteArray &conteudo, const QString &nomeArquivo) override
    {
        // JSON has no binary type, so the bytes travel as Base64 text, which is plain ASCII and
        // about a third longer.
        return resposta(pede(url, id, QStringLiteral("EnviaArquivo"),
                             {{u"pasta"_s, pastaDestino},
                              {u"nomeArquivo"_s, nomeArquivo},
                              {u"conteudo"_s, QString::fromLatin1(conteudo.toBase64())}}));
    }

    QString CopiaArquivosVendedorWeb(const QString &url, const QString &id,
                                     const QString &ftpSincron, const QString &pacote,
                                     const QString &pacoteWeb) override
    {
        return resposta(pede(url, id, QStringLiteral("CopiaArquivosVendedorWeb"),
                             {{u"ftpSincron"_s, ftpSincron},
                              {u"pacote"_s, pacote},
                              {u"pacoteWeb"_s, pacoteWeb}}));
    }

    QString CriptografaTextoWS(const QString &texto, const QString &modo,
                               const QString &chave) override
    {
        // The key letter travels inside the sealed text, so that "D" under another key fails.
        const QString marca = chave + QChar(0x1f);
        // "E" seals the marker and the text together. The 0x1f character ends the key: without it,
        // key "A" with text "Bx" would be the same as key "AB" with text "x".
        if (modo == u"E"_s)
            return cofre().seal(marca + texto);
        if (modo == u"D"_s) {
            const QString aberto = cofre().open(texto);
            // Text sealed under "A" opens to "A", 0x1f and the text, so asking with "B" finds no
            // match and throws. On a match the marker is cut off and the original text returned.
            if (!aberto.startsWith(marca))
                throw Error(QStringLiteral("Texto protegido com outra chave."));
            return aberto.mid(marca.size());
        }
        throw Error(QStringLiteral("Modo de criptografia inválido: %1").arg(modo));
    }

    ArquivosPendentes BaixaArquivosPendentes(const QString &url, const QString &id,
                                             const QString &ftpSincron, const QString &tipo,
                                             const QString &pastaLocal) override
    {
        const QJsonObject answer = pede(url, id, QStringLiteral("BaixaArquivosPendentes"),
                                        {{u"ftpSincron"_s, ftpSincron}, {u"tipo"_s, tipo}});
        ArquivosPendentes out;
        out.resposta = resposta(answer);
        // A reply without "arquivos" gives an empty array, so only the answer text is returned.
        // Files are handled in the reply's order, each checked and written before the next, so an
        // Error at the third leaves the first two on disk.
        for (const QJsonValue &v : answer.value(u"arquivos"_s).toArray()) {
            const QJsonObject arquivo = v.toObject();
            const QString nome = arquivo.value(u"nome"_s).toString();
            exigeNomeSimples(nome);
            // Strict decoding is asked for because the default skips invalid characters and would
            // store altered contents without a sign of it.
            const QByteArray::FromBase64Result conteudo = QByteArray::fromBase64Encoding(
                arquivo.value(u"conteudo"_s).toString().toLatin1(),
                QByteArray::AbortOnBase64DecodingErrors);
            if (!conteudo)
                throw Error(u"O serviço dos PDAs enviou o arquivo %1 com conteúdo inválido."_s
                                .arg(nome));
            gravaArquivo(pastaLocal, nome, *conteudo);
            // Only the name is listed, and only once the file is in place. The caller joins it to
            // the local folder it passed.
            out.arquivos << nome;
        }
        return out;
    }

    QString RenomeiaArquivo(const QString &url, const QString &id, const QString &nomeArquivo,
                            const QString &ftpSincron, const QString &novoNome) override
    {
        return resposta(pede(url, id, QStringLiteral("RenomeiaArquivo"),
                             {{u"nomeArquivo"_s, nomeArquivo},
                              {u"ftpSincron"_s, ftpSincron},
                              {u"novoNome"_s, novoNome}}));
    }

    ContagemPendentes ContaArquivosPendentes(const QString &url, const QString &id,
                                             const QString &ftpSincron,
                                             const QString &tipo) override
    {
        const QJsonObject answer = pede(url, id, QStringLiteral("ContaArquivosPendentes"),
                                        {{u"ftpSincron"_s, ftpSincron}, {u"tipo"_s, tipo}});
        const QJsonValue quantidade = answer.value(u"quantidade"_s);
        const double n = quantidade.toDouble();
        // A missing or textual value converts to 0, so the type test is what tells it from a real
        // count of 0. Fractions such as 2.5 and negative numbers are refused, and the upper bound
        // keeps the conversion to int in range.
        if (!quantidade.isDouble() || n < 0 || n != std::floor(n) || n > 1e9)
            throw Error(QStringLiteral("O serviço dos PDAs não informou a quantidade."));
        ContagemPendentes out;
        out.quantidade = quantidade.toInt();
        out.texto1 = answer.value(u"texto1"_s).toString();
        out.texto2 = answer.value(u"texto2"_s).toString();
        out.texto3 = answer.value(u"texto3"_s).toString();
        return out;
    }

    QString ConsultaStatus(const QString &url, const QString &id) override
    {
        return resposta(pede(url, id, QStringLiteral("ConsultaStatus"), {}));
    }

private:
    // Sends one operation as a POST and returns the reply's JSON object. It makes a single request
    // and throws on any outcome but a 200 with an object in it, so callers may read fields
    // straight away.
    QJsonObject pede(const QString &url, const QString &id, const QString &operacao,
                     const QJsonObject &argumentos) const
    {
        const QUrl address(url.trimmed());
        if (url.trimmed().isEmpty() || !address.isValid())
            throw Error(QStringLiteral("Endereço do serviço dos PDAs inválido: %1").arg(url));
        QJsonObject body = argumentos;
        // These two are inserted last and replace any argument of the same name, so an operation's
        // own arguments must not use them.
        body.insert(u"operacao"_s, operacao);
        body.insert(u"idAutenticacao"_s, id);
        const HttpResponse answer =
            httpPost(address, QJsonDocument(body).toJson(QJsonDocument::Compact),
                     "application/json; charset=UTF-8", options_);
        // Only 200 counts as success, not the other 2xx codes. The message quotes at most the
        // first 200 bytes of the body.
        if (answer.status != 200)
            throw Error(QStringLiteral("O serviço dos PDAs respondeu HTTP %1 a %2: %3")
                            .arg(answer.status)
                            .arg(operacao, QString::fromUtf8(answer.body.left(200))));
        QJsonParseError erro;
        const QJsonDocument doc = QJsonDocument::fromJson(answer.body, &erro);
        if (erro.error != QJsonParseError::NoError || !doc.isObject())
            throw Error(QStringLiteral("Resposta inválida do serviço dos PDAs a %1.").arg(operacao));
        return doc.object();
    }

    static QString resposta(const QJsonObject &answer)
    {
        // A reply whose "resposta" is missing or is not text gives an empty string and no error,
        // so callers must allow for an empty answer.
        return answer.value(u"resposta"_s).toString();
    }

    HttpGetOptions options_;
};

} // namespace

std::unique_ptr<RORAVArevid_Util> CriaRORAVArevidUtilHttp(const HttpGetOptions &options)
{
    return std::make_unique<RORAVArevidUtilHttp>(options);
}

std::unique_ptr<RORAVArevid_Util> CriaRORAVArevidUtil()
{
    // An installed factory takes over completely. An empty one tests false and leaves the HTTP
    // client with its default options.
    if (const FabricaRORAVArevidUtil &fabrica = fabricaInstalada())
        return fabrica();
    return CriaRORAVArevidUtilHttp();
}

void instalaFabricaRORAVArevidUtil(FabricaRORAVArevidUtil fabrica)
{
    // Replaces the factory for clients created from now on, while those already handed out stay as
    // they are. Installing an empty factory brings the HTTP client back.
    fabricaInstalada() = std::move(fabrica);
}

} // namespace tarvo::salesforce
