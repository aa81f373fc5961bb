#pragma once

// Posting of NF-e outcomes (authorised documents, cancellations, number voidings) to the Velnora
// portal, for the branches where VELNORA_ATIVA is 'S'. The portal is reached through a client
// (ClienteVelnora); its one operation takes the document's fields in the order of
// DocumentoVelnora and answers "Sucesso!" when the portal took it. Each posting is recorded in
// NF_VELNORA with INTEGRADO 'S' or 'N', so the portal window can post the refused ones again.
// Failures never stop the NF-e operation that posts: they go to log files in the home folder's
// "Logs_Velnora". The portal credential (ID_AUTENTICACAO_CLI) never reaches a log or a message.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

class TdmNFe;

// One posting. Texts as the callers have them; dates "yyyy-mm-dd" (with " hh:mm:ss" where there
// is a time); amounts as text, "," or "." for the decimals, empty for 0.
struct DocumentoVelnora {
    int inutilizacaoInicio = 0; // first voided number (0 when not a voiding)
    int inutilizacaoFinal = 0;
    QString url;       // URL_WSVELNORA
    QString idCliente; // ID_AUTENTICACAO_CLI: never logged or shown
    QString codDiv;
    QString cnpjEmit;
    QString nf;
    QString chave;
    QString serie;
    QString status; // "0" authorised, "1" cancelled, "2" denied, "4" voided
    QString dtEmissao;
    QString dtSaida;
    QString tipoOper; // '1' outgoing
    QString protocolo;
    QString justificativa;
    QString razaoEmit;
    QString ufEmit;
    QString cnpjDest;
    QString razaoDest;
    QString ufDest;
    // VBC, VICMS, VBCST, VST, VPROD, VFRETE, VSEG, VDESC, VII, VIPI, VPIS, VCOFINS, VOUTRO, VNF.
    QStringList totais;
    QString xml;     // the document's XML text
    QString arquivo; // its file
};

// The portal client. A failed call throws; any answer but "Sucesso!" is a refusal.
class ClienteVelnora {
public:
    virtual ~ClienteVelnora() = default;
    virtual QString InserirDocumento(const DocumentoVelnora &documento) = 0;
};

using FabricaClienteVelnora = std::function<std::unique_ptr<ClienteVelnora>()>;
// Replaces the program's client (tests install a fake); empty puts the program's back.
void instalaClienteVelnora(FabricaClienteVelnora fabrica);
// A new client: the installed one, else the program's HTTPS client (velnora_http_client.h).
std::unique_ptr<ClienteVelnora> CriaClienteVelnora();

// Posts the document when the loaded branch parameters have VELNORA_ATIVA 'S' and gives the
// portal's answer (empty when posting is off or the call failed). Unless naoGrava, the posting
// is recorded in NF_VELNORA. A failing client creation reaches the caller.
QString IntegraVelnora(TdmNFe &dm, bool naoGrava, const DocumentoVelnora &documento);

// The branch's portal address and credential (URL_WSVELNORA, ID_AUTENTICACAO_CLI), trimmed;
// empty when the branch has no NF-e parameters. The NF-e data module's datasets never select
// the credential; it is read here only, for the posting. The credential is stored sealed by the
// installation's secret store; one an older version kept in the clear is sealed in its place
// when this workstation holds the key. A sealed value this workstation cannot open throws.
struct AcessoVelnora {
    QString url;
    QString idCliente;
};
AcessoVelnora LeAcessoVelnora(db::Database &db, int codDiv);

// "0" ↔ "A", "1" ↔ "C", "2" ↔ "D", "4" ↔ "I", both ways, on the trimmed text; empty for
// anything else.
QString ConverteStatusVelnora(const QString &texto);

// The file's whole content (name trimmed), read as UTF-8; empty when the file does not exist.
QString LeArquivoTexto(const QString &arquivo);

// Writes one log file "Log_" + nf + "_dd_mm_yy_hh_mm_ss.txt" in the home folder's
// "Logs_Velnora" (created when missing): seven lines in Windows-1252. A second entry of the
// same name within one second gets "_2", "_3"… before ".txt", so neither is lost. When the file
// cannot be written, shows the failure (kind "E"). Gives the file written (empty on failure).
// `momento` empty: now.
QString GravaLogVelnora(TdmNFe &dm, const QString &mensagem, const QString &nf,
                        const QString &chave, const QString &arquivo,
                        const QDateTime &momento = QDateTime());
// The same for a user named by the caller (windows without the NF-e data module).
QString GravaLogVelnoraUsuario(const QString &usuario, const QString &mensagem, const QString &nf,
                               const QString &chave, const QString &arquivo,
                               const QDateTime &momento = QDateTime());

// One NF_VELNORA row with its column types. Texts are cut to their columns' widths.
struct RegistroVelnora {
    int codEmp = 0; // the company whose workstations post the row again
    int codDiv = 0;
    QString status; // the letter
    QString cnpj;
    int nf = 0;
    QString serie;
    QDateTime dtEmissao; // null: no date
    QDateTime dtSaida;
    QString tipoOper;
    QString chave;
    QString protocolo;
    QString justificativa;
    QString razaoEmit;
    QString ufEmit;
    QString cnpjDest;
    QString razaoDest;
    QString ufDest;
    std::array<double, 14> totais{}; // in the column order of DocumentoVelnora::totais
    QDateTime dtHora;
    QString usuario;
    int inutilizacaoInicio = 0;
    int inutilizacaoFinal = 0;
    QString arquivo;
    double tamanhoKB = 0;
    QString integrado; // "S" / "N"
};
// Inserts the row with a new COD_INTEGRACAO and gives that code. Amounts are rounded to their
// columns' scales first, so both engines keep the same value. Joins the caller's transaction
// inside a savepoint, so a failure here leaves it usable. Throws the database error.
qint64 InsereRegistroVelnora(TdmNFe &dm, const RegistroVelnora &registro);
qint64 InsereRegistroVelnora(db::Database &db, const RegistroVelnora &registro);

// INTEGRADO = 'S' on the row of that code.
void MarcaIntegradoVelnora(TdmNFe &dm, qint64 codIntegracao);

// The portal window's filter; each limit applies only when given. Dates are whole days.
struct FiltroVelnora {
    std::optional<QDate> emissaoDe;
    std::optional<QDate> emissaoAte;
    std::optional<int> nfDe;
    std::optional<int> nfAte;
};
// Reopens adodtsVelnora on the postings of the company's branch (only INTEGRADO 'N' ones when
// soNaoIntegrados), in posting order, on its first row.
void PesquisaVelnora(TdmNFe &dm, int codEmp, bool soNaoIntegrados, int codDiv,
                     const FiltroVelnora &filtro);

// Posts the current row of adodtsVelnora again (IntegraVelnora with naoGrava, the row's values
// and the XML read back from DIRETORIO_ARQ_XML); inserts nothing.
void ReenviaRegistroVelnora(TdmNFe &dm, const QString &url, const QString &idCliente,
                            QString &resposta);
// ReenviaRegistroVelnora, then marks the row integrated when the trimmed answer is "Sucesso!".
// Gives the answer.
QString ReenviaVelnora(TdmNFe &dm, const QString &url, const QString &idCliente);

} // namespace tarvo::nfe
