#pragma once

// The payment-term register's rules, without its window: instalment generation and checks, the
// boleto-parameter checks, the uses that forbid deleting a term, and the save and delete of a
// term with its instalments (TCPG_ITENS) and boleto parameters (TCPG_COBRANCA), each in one
// transaction. Also the instalment plan that the invoice, the receivable forecast and the
// order's own due dates are built on, so that a total is split over a term in one way only.

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::commercial {

// Rights key of the register.
inline constexpr int kMenuCondicaoPagamento = 1;
inline constexpr int kItemCondicaoPagamento = 1;
QString sistemaCondicaoPagamento(); // "Principal"

// Due-date basis of the instalments (TIPO_VENCIMENTO).
enum TipoVencimento { VencimentoIntervalo = 0, VencimentoDiaSemana = 1, VencimentoDiaFixo = 2 };

// The next term code over the whole table, reserved; 99 is never given (it becomes 100).
int NovoCodigoCondicaoPagamento(db::Database &db);

// Replaces every instalment row of the cached dataset with `count` rows: instalment i at
// i × interval days with 100 / count percent kept to two decimals (no correction of the last:
// consumers give the residual cent to the last instalment).
void GeraParcelas(db::Dataset &itens, int company, int code, int count, int interval);

// The message that refuses the current instalment row under that due-date basis; empty when
// it passes.
QString ValidaParcela(int tipoVencimento, const db::Dataset &itens);

// The field of the current boleto-parameter row that is missing and its message; empty when
// the row is complete.
struct FaltaParametroBoleto {
    QString campo;
    QString mensagem;
    bool falta() const { return !campo.isEmpty(); }
};
FaltaParametroBoleto ValidaParametroBoleto(const db::Dataset &cobranca);
// Whether another row of the dataset has the current row's branch and type.
bool ParametroBoletoDuplicado(db::Dataset &cobranca);
QString msgParametroBoletoDuplicado();

// The message of the first use of the term (company, code) that forbids deleting it; empty when
// none.
QString VerificaVinculos(db::Database &db, int company, int code);

// The datasets of the register: the header over TCPG (writing through by key) and the cached
// instalments and boleto parameters.
struct DadosCondicaoPagamento {
    db::Dataset &cpg;
    db::Dataset &itens;
    db::Dataset &cobranca;
};

// Why a save stopped before writing anything: an instalment refused by ValidaParcela (the
// instalment row is current).
struct RecusaGravacao {
    QString mensagem;
};

// Saves the header being inserted or edited with its cached rows in one transaction: the right
// checked again, a new term's code taken, the NF-e means description set from the description,
// every instalment checked; then the header, the boleto parameters and the instalments are
// written. After a refusal (reported through `recusa`, returns false) or a failure (thrown)
// nothing is written and the three datasets are as they were, the header still in insert or
// edit with the pending rows. Returns true when saved.
bool GravaCondicaoPagamento(db::Database &db, const DadosCondicaoPagamento &dados, int company,
                            int user, const std::function<void(const RecusaGravacao &)> &recusa);

// Deletes the term with its instalments and boleto parameters in one transaction, after
// checking the right and the uses again (a use throws its message). Throws "Erro na exclusão da
// condição de pagamento. Msg.Original: " with the error when a write fails.
void ExcluiCondicaoPagamento(db::Database &db, int company, int user, int code);

// --- The instalment plan of a term.

// "A soma dos percentuais das parcelas da condição de pagamento ultrapassa 100%."
QString msgPercentuaisExcedem100();

// Whether shares (PERC_PARCELA, in percent) add up to more than 100. Each share kept to two
// decimals may be up to half a hundredth above its exact part, so n shares pass up to
// 100 + n × 0.005: 3 × 33.33 and the register's own 6 × 16.67 pass, 12 × 13.33 does not.
bool PercentuaisExcedem100(const std::vector<double> &percentuais);

// One instalment of a term (a TCPG_ITENS row).
struct ParcelaCondicao {
    int parcela = 0;       // PARCELA
    double percentual = 0; // PERC_PARCELA
    int intervalo = 0;     // INTERVALO
    int diaSemanaVenc = 0; // DIA_SEMANA_VENC
    int diaFixoVenc = 0;   // DIA_FIXO_VENC
};

// A term's due-date basis and its instalments in PARCELA order; a term that does not exist has
// basis 0 and no instalments.
struct PlanoCondicao {
    int tipoVencimento = VencimentoIntervalo; // TIPO_VENCIMENTO
    std::vector<ParcelaCondicao> parcelas;
    std::vector<double> percentuais() const;
};

// Reads the plan of the term (company, code). A term whose shares exceed 100 % is refused here,
// before its user writes anything: throws tarvo::Error with msgPercentuaisExcedem100().
PlanoCondicao LePlanoCondicao(db::Database &db, int company, int code);

// Splits `total` (to the cent) by the shares through RateiaCentavos: each instalment takes
// R2(share × total / 100), the last one what the others left, whatever its own share. An instalment
// never takes more than is left, so none has the opposite sign of the total. Throws tarvo::Error
// with msgPercentuaisExcedem100() when the shares exceed 100 %.
std::vector<double> RateiaPorPercentuais(double total, const std::vector<double> &percentuais);

// The due date of instalment `parcela` counted from `base` by the payment term's kind
// `tipoVencimento` (TIPO_VENCIMENTO) through the server function FN_ERP_RETORNA_VENCIMENTO:
// - 0 (and any unknown kind): `base` plus `intervalo` days;
// - 1, weekday: `base` plus `intervalo` days, moved forward to the first `diaSemanaVenc`
//   (1 Sunday, 2 Monday … 6 Friday, 7 Saturday) on or after it;
// - 2, fixed day: the `parcela`-th day `diaFixoVenc` after `base` (the first one falls in the
//   base month when still ahead, else in the next; instalment 0 counts as 1); 30 and 31 stand
//   for the month's last day, and a day the month does not have (29 in February) takes its
//   last day too.
// An invalid `base` gives an invalid date; a weekday or fixed day out of range raises.
QDate RetornaVencimento(db::Database &db, const QDate &base, int tipoVencimento, int parcela,
                        int intervalo, int diaSemanaVenc, int diaFixoVenc);

// The due date of instalment PPARCELA counted from PDATA_BASE by the term's PTIPO_VENCIMENTO,
// PINTERVALO, PDIA_SEMANA_VENC and PDIA_FIXO_VENC (RetornaVencimento's rule).
struct FN_ERP_RETORNA_VENCIMENTO_Args {
    QDate PDATA_BASE;
    int PTIPO_VENCIMENTO = 0;
    int PPARCELA = 0;
    int PINTERVALO = 0;
    int PDIA_SEMANA_VENC = 0;
    int PDIA_FIXO_VENC = 0;
};
// The due date; invalid (null) without a base date.
struct FN_ERP_RETORNA_VENCIMENTO_Result {
    QDate returnValue;
};
FN_ERP_RETORNA_VENCIMENTO_Result
FN_ERP_RETORNA_VENCIMENTO(db::Database &db, const FN_ERP_RETORNA_VENCIMENTO_Args &args);

} // namespace tarvo::commercial
