#pragma once

// The return capture of a CobreBem collection portfolio: the component reads the bank's return
// file, each occurrence is applied (paid boletos settle their instalments through the settlement
// writers, "02" marks the boleto as registered, the others are recorded as rejections), interest
// and discount become payables entries and the settled total goes to cash and banks. Each
// occurrence is under a savepoint of its own: one that fails is an error line of the memo and undoes
// only its own boleto. The cash posting and the file's new name come last, together: a refused
// posting keeps the name and leaves the settlements as they were committed. A number that names
// no boleto (a letter among its digits) is an error line, never a settlement. A boleto already
// settled is refused by the routine, so a return captured twice posts nothing the second time.

#include "framework/report/page_model.h"
#include "receivables/baixa_receber.h"
#include "receivables/retorno_caixa.h"

#include <QDate>
#include <QDateTime>

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}
namespace tarvo::app {
class ReleasePasswordCheck;
}
namespace tarvo::collection {
class MotorCobreBem;
}

namespace tarvo::receivables {

struct SP_ERP_OcorrenciaRetorno_Args {
    int NossoNumeroBanco = 0;
    int Empresa = 0;
    QString Carteira;
    QString Banco;
    QString Ocorrencia;
    QDate DataOcorrencia; // invalid: none
    QDate DataCredito;    // invalid: the occurrence's
    QString Agencia;
    double ValorDesconto = 0;
    double ValorJuros = 0;
    std::optional<double> ValorPago; // none: an occurrence without payment
    QString Usuario;
    std::optional<int> FormaPagamento; // the payment form's COD_FPG; none: none
    QString MotivoRetorno;
    double ValorAbatimento = 0;
    double ValorDespesaCob = 0;
};

struct SP_ERP_OcorrenciaRetorno_Result {
    int Encontrado = 0; // 1 when the boleto has instalments
    int BolId = 0;
};

// A return occurrence of the company's boleto NossoNumeroBanco: with a paid value, the
// settlement of its open instalments in one receipt batch (refused, writing nothing, when the
// boleto is settled already); without, the occurrence recorded on its open instalments and on
// the boleto.
SP_ERP_OcorrenciaRetorno_Result SP_ERP_OcorrenciaRetorno(db::Database &db,
                                                         const SP_ERP_OcorrenciaRetorno_Args &c);

struct SP_ERP_OcorrenciaRegistro_Args {
    QString NossoNumeroBanco;
    QString NossoNumeroSistema;
    int Empresa = 0;
    QString Carteira;
    QString Banco;
    QString Ocorrencia;
    QDate DataOcorrencia; // invalid: none
    QString NovoModeloCap;
    QString MotivoRegistro;
};

struct SP_ERP_OcorrenciaRegistro_Result {
    int Encontrado = 0; // 1 when the boleto has instalments
};

// The bank's registration of the company's boleto: its unpaid instalments and the boleto carry
// the occurrence.
SP_ERP_OcorrenciaRegistro_Result SP_ERP_OcorrenciaRegistro(db::Database &db,
                                                           const SP_ERP_OcorrenciaRegistro_Args &c);

struct PedidoCaptura {
    UsuarioBaixa usuario; // company, APELIDO, NOME
    int codUsuario = 0;   // for the rights
    QString banco;        // the bank edit
    QString carteira;     // the portfolio item ("109 - SIMPLES")
    QString arquivo;      // the file name inside the portfolio's DIRRETORNO
    QString formaPagto;   // payment form item ("001-BOLETO"), empty for none
    // Cash integration: holder, account and counterpart items; no holder, no integration.
    QString portador, conta, contrapartida;
    QString historico;
    QString senha; // the holder's password as typed
    int filialCaptura = 0; // the capture's branch: a holder of another is refused; 0 no check
    // Called just before the settled total is posted to cash and banks (a long step).
    std::function<void()> aoIntegrarCaixa;
};

enum class ValidacaoCaptura { Aceita, PedeSenha, Recusada };

struct ResultadoValidacao {
    ValidacaoCaptura estado = ValidacaoCaptura::Aceita;
    QString mensagem; // kind "I", empty when none
};

// The integration checks before a capture: a holder when the parameters demand one, the
// holder's password (through `senhas`), its opening, the account.
ResultadoValidacao ValidaIntegracao(db::Database &db, const PedidoCaptura &p,
                                    app::ReleasePasswordCheck &senhas);

struct TotaisCaptura {
    double original = 0, pago = 0, juros = 0, desconto = 0, abatimento = 0, integrado = 0;
    double despesa = 0; // collection expenses, where the portfolio passes them on
    int liquidados = 0, erros = 0, registros = 0, outras = 0;
};

struct ResultadoCaptura {
    QString mensagem; // kind "I" ("Não há Ocorrências…"), empty when none
    QStringList linhas; // the result memo
    TotaisCaptura totais;
    QList<TituloBaixadoCR> titulos; // for the conference report
    MemoRetorno memo1, memo2;       // discount divergences and the cash summary
    QString arquivoRenomeado;       // the captured file's new path, empty when not renamed
};

// Runs the capture: the engine's account takes the portfolio's data and the engine reads the
// file (CobreBem: its account object). Throws the rights message and the component's failure before anything is
// posted, and the cash posting's failure after the occurrences were committed (the file then
// keeps its name). A registration that fails ("Erro ao gravar as informações capturadas do
// arquivo de retorno. …") is a line of the memo.
ResultadoCaptura CapturaRetorno(db::Database &db, collection::MotorCobreBem &motor,
                                const PedidoCaptura &p);

// The captured file's new name: the path up to the file name's first "." and the extension.
QString NomeAposCaptura(const QString &caminho, const QString &extensao);

// The conference report's order ("Ordenação"): as captured, grouped by seller, by due date.
enum class OrdemConferencia { Captura, Vendedor, Vencimento };

// The reported titles in the report's order: by due date, occurrence and boleto for
// Vencimento, by seller for Vendedor (each seller's titles as captured), as captured otherwise.
QList<TituloBaixadoCR> OrdenaConferencia(QList<TituloBaixadoCR> titulos, OrdemConferencia ordem);

// What differs between the captures' reports.
struct LayoutConferencia {
    bool despesaCobranca = false;          // the "Desp.Cob." column and its total
    bool vendedorNaOrdemDaCaptura = false; // seller groups break wherever the seller changes
};

// The conference report of a capture: the per-seller layout for Vendedor, the capture layout
// otherwise; `carteira` is the portfolio item.
report::Document ImprimeConferenciaCaptura(const ResultadoCaptura &r, const QString &carteira,
                                           OrdemConferencia ordem, const QDateTime &emissao,
                                           const LayoutConferencia &layout = {});

// Where the report's PDF goes: the home folder's Log_Cap_Bol, named after the bank, the
// portfolio item, the file name up to its first "." and the time.
QString CaminhoPdfConferencia(const QString &banco, const QString &carteira, const QString &arquivo,
                              const QDateTime &quando);

// Throws the rights message when the user may not capture returns.
void ExigeDireitoCaptura(db::Database &db, int empresa, int usuario);

} // namespace tarvo::receivables
