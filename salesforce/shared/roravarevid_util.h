#pragma once

// The handheld web-service client. Files between the office and the handhelds travel through
// the handheld web service; each use makes a new client. Unless said, the first two arguments
// are the service address (PDAS_CONFIG.URL_WEBService1) and the client's authentication id
// (ID_AUTENTICACAO_CLI). A failure (no connection, time-out, an answer that is no answer of
// the protocol) throws tarvo::Error with its text. The protocol is in
// docs/HANDHELD_WEB_SERVICE.md.

#include "framework/core/http_client.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tarvo::salesforce {

// The answer the service gives when a file operation succeeded.
inline QString SucessoWebServicePda()
{
    return QStringLiteral("Método executado com sucesso");
}

class RORAVArevid_Util {
public:
    virtual ~RORAVArevid_Util() = default;

    struct ArquivosPendentes {
        QStringList arquivos; // names of the documents written into the local folder
        QString resposta;
    };
    struct ContagemPendentes {
        QString texto1;
        int quantidade = 0;
        QString texto2;
        QString texto3;
    };

    // Stores the content as the file in the folder of the client's area (a handheld's
    // FTP_SINCRON, "\config_files\"…); the service's answer.
    virtual QString EnviaArquivo(const QString &url, const QString &idAutenticacao,
                                 const QString &pastaDestino, const QByteArray &conteudo,
                                 const QString &nomeArquivo) = 0;
    // Copies the handheld's pack ("TOTAL"/"PARC") to the seller's web area
    // ("WEBTOTAL"/"WEBPARC").
    virtual QString CopiaArquivosVendedorWeb(const QString &url, const QString &idAutenticacao,
                                             const QString &ftpSincron, const QString &pacote,
                                             const QString &pacoteWeb) = 0;
    // "E" protects the text, "D" restores it: "D" of "E" with the same key gives it back.
    // Done here, under the installation's secret store, never sent to the service.
    virtual QString CriptografaTextoWS(const QString &texto, const QString &modo,
                                       const QString &chave) = 0;
    // Writes the handheld's waiting documents of the kind ("PED", "CXVDR", "MOTNVENDA",
    // "PRECLIENTES") into the local folder.
    virtual ArquivosPendentes BaixaArquivosPendentes(const QString &url,
                                                     const QString &idAutenticacao,
                                                     const QString &ftpSincron,
                                                     const QString &tipo,
                                                     const QString &pastaLocal) = 0;
    // Renames a document of the handheld (".XML" to ".CAP").
    virtual QString RenomeiaArquivo(const QString &url, const QString &idAutenticacao,
                                    const QString &nomeArquivo, const QString &ftpSincron,
                                    const QString &novoNome) = 0;
    virtual ContagemPendentes ContaArquivosPendentes(const QString &url,
                                                     const QString &idAutenticacao,
                                                     const QString &ftpSincron,
                                                     const QString &tipo) = 0;
    // "OK" when the service is usable, "NOTOK" otherwise.
    virtual QString ConsultaStatus(const QString &url, const QString &idAutenticacao) = 0;
};

// The client over HTTP POST, one request per operation.
std::unique_ptr<RORAVArevid_Util> CriaRORAVArevidUtilHttp(const HttpGetOptions &options = {});

// A new client, as the routines make one for each use: the HTTP one unless a maker is installed.
std::unique_ptr<RORAVArevid_Util> CriaRORAVArevidUtil();
using FabricaRORAVArevidUtil = std::function<std::unique_ptr<RORAVArevid_Util>()>;
// Installs the maker used from now on; an empty one restores the HTTP client.
void instalaFabricaRORAVArevidUtil(FabricaRORAVArevidUtil fabrica);

} // namespace tarvo::salesforce
