#pragma once

// Invoices of e-commerce orders sent to the partner through the relay. For each invoice a
// request is defined in the request store (WEB_API_EXTERNA_URL, WEB_API_EXTERNA_CAMPO: the
// partner's address, token flags and typed body fields) and its id is posted to the relay
// ("URL_PADRAO" + id), whose HTTP status says what the partner did. The sending state of an
// order's invoice is NF_ENVIO_API.TRANSMITE_PED (1 sent, 2 failed).

#include "framework/db/row_set.h"

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::jobs {
class JobControl;
}

namespace tarvo::integrations {

// The e-commerce partner among the integrators.
inline constexpr int kOrigemEcommerceApi = 2;

struct PRC_ENVIA_NFS_API_Args {
    int PCOD_EMP = 0;
    std::optional<int> PCOD_DIV; // none: every branch
    int PTIPO_PESQUISA = 0;      // 0 to send, 1 sent, 2 failed
    QDate PDTINICIO;             // invalid: no bound
    QDate PDTFIM;
    int PCLIENTE = 0; // 0: any
    int PCOD_PED_INI = 0;
    int PCOD_PED_FIN = 0; // 0: no upper bound
};

// The company's invoices of the partner's orders (PV_PEDIDO_VINC_WEBP origin 2) that are not
// cancelled, in the search's state, ordered by issue and number: COD_LANC, NF, RAZAO_SOCIAL,
// DT_EMISSAO, VR_NF, COD_PED, TRANSMITE_PED, NFE_CHAVEACESSO, SERIE, COD_DIV, VR_PRODUTOS,
// PESO_BRUTO, PESO_LIQ, INFO_PAGTO, VR_FRETE.
db::RowSet PRC_ENVIA_NFS_API(db::Database &db, const PRC_ENVIA_NFS_API_Args &args);

// The invoice's items in item order: COD_LANC, NF, COD_PROD, QTD, VR_UNIT, VR_TOTAL, VR_FRETE.
db::RowSet PRC_ENVIA_NFS_ITEM_API(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LANC);

// A new request id of the company and origin (counter WEB_API_EXTERNA), never handed out twice.
int PRC_GET_WEB_API_EXTERNA(db::Database &db, int PEMPCOD, int PCOD_ORIGEM);

// The request's target: the partner's address and token flags ("S"/"N").
void PRC_INSERE_WEB_API_EXTERNA_URL(db::Database &db, int PCOD_EMP, int PCOD_ORIGEM, int PID,
                                    const QString &URL, const QString &SOLICITA_TOKEN,
                                    const QString &ENVIA_TOKEN);

enum class TipoCampoApi { Texto, Numero };

// One body field of the request, after those written before: at level 1 (PNOME_NIVEL empty,
// PSUBNIVEL 0) or as a field of item PSUBNIVEL of the list PNOME_NIVEL (level 2). A number is
// given in C notation ("1234.5"). A name or value longer than 100 characters is refused.
void PRC_INSERE_WEB_API_EXTERNA(db::Database &db, int PCOD_EMP, int PCOD_ORIGEM, int PID,
                                const QString &PCAMPO, const QString &PVALOR, TipoCampoApi tipo,
                                int PNIVEL, const QString &PNOME_NIVEL, int PSUBNIVEL);

// The order's invoice state in its branch: 1 sent, 2 failed.
void PRC_ATUALIZA_NFS_API(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_PED,
                          int PTRANSMITE_PED);

// The request's body as the relay builds it: the level-1 fields, and each list as an array of
// its items' objects; numbers as JSON numbers.
QJsonObject CorpoRequisicaoApi(db::Database &db, int codEmp, int codOrigem, int id);

// A decimal in C notation with no thousands separator: "1234,5" and 1234.50 give "1234.5".
QString NumeroApi(const QVariant &valor);

// The relay's user and the password (sealed); an empty password keeps the stored one. Only the
// system's administrator keeps them.
void GravaAutorizacaoApi(db::Database &db, int codEmp, const QString &usuario,
                         const QString &senhaDigitada);
QString UsuarioAutorizacaoApi(db::Database &db, int codEmp);

// The relay as the sending sees it: posts a JSON body and returns the HTTP status; throws
// tarvo::Error when the relay cannot be reached.
class RelayEcommerce {
public:
    virtual ~RelayEcommerce() = default;
    virtual long posta(const QUrl &url, const QByteArray &json) = 0;
};

// The relay over HTTP(S), with the partner's user agent.
class RelayEcommerceHttp final : public RelayEcommerce {
public:
    long posta(const QUrl &url, const QByteArray &json) override;
};

// One invoice of the list to send (a row of PRC_ENVIA_NFS_API).
struct NfEnvioApi {
    int codDiv = 0;
    int codLanc = 0;
    int codPed = 0;
    int nf = 0;
    QString chave;
    QString serie;
    QDate emissao;
    QVariant vrNf, vrProdutos, vrFrete;
    QString pesoBruto, pesoLiq;
    int estadoLido = 0; // TRANSMITE_PED as the list read it
    static NfEnvioApi daLinha(const db::RowSet &rows, qsizetype row);
};

struct ResumoEnvioApi {
    int enviadas = 0;
    int comFalha = 0;
    int semResposta = 0; // another status: nothing recorded
    int jaEmEnvio = 0;   // sent or being sent by another workstation
    bool interrompido = false;
    QString motivo; // why the pass stopped
    QString texto() const;
};

// What the window shows while the pass runs: a label text, green (ok) or red, and, after an
// invoice's answer, its row and new state (0 when unchanged).
using AvisoEnvioApi = std::function<void(const QString &texto, bool ok, int linha, int estado)>;

// Sends the invoices in order. Each is claimed under a lock in a short transaction (state 3),
// its request written, posted with no transaction open, and its answer recorded: 200 → 1,
// 400/500 → 2, another status → released unchanged. A 401 asks once per pass for the relay's
// authorisation (the credentials written only for that request and deleted once answered) and
// sends that invoice again; a second 401 stops. A request that cannot be written marks the
// invoice failed and posts nothing; a relay that cannot be reached stops the pass at that
// invoice. Cancel is checked between invoices.
ResumoEnvioApi EnviaNfsApi(db::Database &db, RelayEcommerce &relay, int codEmp,
                           const QList<NfEnvioApi> &nfs, jobs::JobControl &control,
                           const AvisoEnvioApi &aviso = {});

} // namespace tarvo::integrations
