#pragma once

// What every bank-return capture does alike: the one capture loop over the engines' titles
// (CapturaTitulosRetorno, each road's rules as its options), the customer's commercial contract,
// the discount findings against it for the report memos, and the payables that book the
// interest charged and the discount granted.

#include "collection/motor_boleto.h"
#include "collection/valor_pago_retorno.h"
#include "receivables/baixa_receber.h"
#include "collection/captura_retorno.h"

#include <QDate>
#include <QString>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// The capture's transaction rule, one per title: `titulo(i)` runs for each title from 0 under a
// savepoint of its own (which also holds when the caller's transaction is open) and is kept when
// it returns true. One that returns false (it said why itself) or throws is taken back alone,
// `falha` getting the thrown message, and the next title follows. The kept titles are committed
// together, at most kTitulosPorGravacao of them or kMsPorGravacao of work at a time; a commit
// that fails ends the run with an Error naming the titles it took back (those committed before
// stay). Nothing here asks or shows anything.
constexpr qsizetype kTitulosPorGravacao = 200;
constexpr qint64 kMsPorGravacao = 250;
void CapturaPorTitulo(db::Database &db, qsizetype quantidade,
                      const std::function<bool(qsizetype)> &titulo,
                      const std::function<void(const QString &)> &falha);

// The portfolio row (CB_CARCOB) by column name, upper case. Each read throws Error "Campo 'X'
// não encontrado." for a column the row does not have, so a misspelt name never reads as a
// flag not set or an empty code.
struct LinhaCarteiraRetorno {
    QVariantMap col;
    // The column's value (null when the column is null).
    QVariant valor(const char *nome) const;
    // The column's text, trimmed.
    QString s(const char *nome) const;
    // The column is 'S'.
    bool sim(const char *nome) const;
};

// Throws "Carteira de cobrança <car> do banco <banco> não cadastrada." without the row.
LinhaCarteiraRetorno LeCarteiraRetorno(db::Database &db, int empresa, const QString &banco,
                                       const QString &carteira);

struct ContratoComercialRetorno {
    QDate inicio, fim;
    double perc = 0;
};

// The customer's first VD_CONTRATOCOMERCIAL row: by the CNPJ's first eight characters for a
// 'B' row, by the whole CNPJ otherwise. Nothing without a CNPJ or a contract.
std::optional<ContratoComercialRetorno> ContratoComercialCliente(db::Database &db, int empresa,
                                                                 const QString &cnpj);

// The discount findings of a settled boleto `numero` (as shown), one line each: outside the
// contract's validity, above its percentage of `vrPar`, or without a contract.
QStringList DivergenciasDescontoRetorno(const QString &numero, double desconto, const QString &cnpj,
                                        const QDate &dataTitulo, double vrPar,
                                        const std::optional<ContratoComercialRetorno> &contrato);

// The occurrence's code is one of the portfolio's settlement codes (COD_OCO_LIQ1..3, trimmed).
bool CodigoLiquidacaoRetorno(const QString &codigo, const QStringList &codigosCarteira);

// The underpayment rule of a settling occurrence: `pago` (with whatever the capture adds back to
// it, such as the abatement or the negated collection expense) below the instalments' `total` is
// short, and settles nothing, unless the customer has a commercial contract or the code is one of
// the portfolio's settlement codes. Both rounded to the cent.
bool PagamentoInferiorRetorno(double pago, double total, bool temContrato, bool codigoLiquidacao);

// The amounts a settlement writes, in reais: the whole amount received, the interest (with the
// fine) and the discount.
struct ValoresLiquidacaoRetorno {
    double recebido = 0, juros = 0, desconto = 0;
};

// The first amount that does not fit the narrowest column it is written to (the boleto's, the
// instalment's, the receipt's), as "Valor Pago de R$ … maior que o máximo de R$ … do campo";
// empty when all fit. Every road refuses such a title before writing anything.
QString ValorAlemDoCampoRetorno(const ValoresLiquidacaoRetorno &valores);

// The overpayment rule of every road: what `pago` leaves above `devido` (the instalments with
// the interest the file states, less its discount) is interest. The excess rounded to the cent;
// 0 when there is none.
double ExcessoPagamentoRetorno(double pago, double devido);

// The memo line of an excess booked as interest: "AVISO : Valor pago (R$ …) maior que o valor
// das parcelas com juros e descontos (R$ …) no boleto(…): a diferença de R$ … foi lançada como
// juros."
QString AvisoExcessoRetorno(double pago, double devido, const QString &boleto, double excesso);

// The branch of the boleto's first instalment (by title and instalment); 0 when it has none.
int FilialDoBoleto(db::Database &db, int empresa, qint64 boleto);

// The "JC" payable of the interest charged (negative) and the "DC" one of the discount granted,
// each when its amount is above zero and the parameters give its account; the boleto's branch.
void GeraJurosDescontoRetorno(db::Database &db, const ParametrosJurosDesconto &par, int empresa,
                              qint64 boleto, double juros, double desconto, const QDate &data,
                              const QString &usuario);

// How the one capture settles a title: through SP_ERP_OcorrenciaRetorno by its occurrence
// (the CobreBem and escritural roads), or writing the file's return data into the boleto and
// settling its instalments with what the file paid (the own CNAB 400 road).
enum class BaixaRetorno { Ocorrencia, Parcelas };

// A title's numbers and dates as the road's number rule gives them.
struct NumeroTituloRetorno {
    bool ignorar = false;   // the rule skips the title: nothing is recorded
    bool semBoleto = false; // the number names no boleto: an error line
    QString numero;         // the bank number, a whole number when it names a boleto
    QString lido;           // the number the error line of a title without boleto shows
    QString exibicao;       // the number the other lines show; empty: the bank number
    QString sistema;        // the system's number (registration and its refusal)
    QString dataOcorrencia, dataCredito; // dd/MM/yyyy, as the report rows take them
    bool pagamento = false;              // the reader classes the occurrence as a payment
};

// The portfolio, user and cash holder of a capture, read once by its road.
struct ContextoCapturaRetorno {
    int empresa = 0;
    QString banco, carteira; // their codes
    QString apelido, nome;   // the user's APELIDO and NOME
    QVariant forma;          // the payment form's COD_FPG, null for none
    QString portador;        // the holder item; empty: no cash integration
    QDate ultimoFechamento;  // the holder's last closing, null: never closed
    LinhaCarteiraRetorno carteiraRetorno; // the CB_CARCOB row (occurrence settlement)
    ParametrosJurosDesconto par;
    QStringList codigosLiquidacao; // COD_OCO_LIQ1..3

    // The user's, the portfolio's codes and the payment form item's code ("001-DINHEIRO").
    static ContextoCapturaRetorno de(const UsuarioBaixa &usuario, const QString &banco,
                                     const QString &carteira, const QString &formaPagto);
};

// Where the roads' rules differ.
struct OpcoesCapturaRetorno {
    BaixaRetorno baixa = BaixaRetorno::Ocorrencia;
    // The road's number rule (occurrence settlement).
    std::function<NumeroTituloRetorno(const collection::TituloRetornoMotor &)> numero;
    // The paid value composed by the portfolio's flags; none: the received value as read.
    std::optional<collection::ComposicaoValorPago> composicao;
    // Interest is the other credits and the fine the mora (escritural); else the mora and the
    // fine as read (CobreBem).
    bool jurosEmOutrosCreditos = false;
    bool despesaCobranca = false;     // NEGATIV_VR_DESP_COB: the expense counts as paid
    bool descontoDoPedido = false;    // VALIDA_DESC: the order's discount is not expected
    bool originalDoDocumento = false; // the original total: document values, not first VR_PAR
    // A refused registration is kept for a box of its own and the capture goes on; else it
    // takes its title back as a failure.
    bool errosAParte = false;
    bool filialCaptura = false; // the first boleto's branch is looked up (the audit row)
    QString prefixoFalha;       // before the line of a title taken back
};

struct ResultadoCapturaTitulos {
    ResultadoCaptura captura;
    QStringList errosGravacao; // with errosAParte: the failures, one box each
    int filialCaptura = 0;
};

// The one capture over the engines' titles, every road's: each title in the file's order under a
// savepoint of its own (CapturaPorTitulo), so that a title that fails is taken back alone (a
// line of the memo) and a boleto already settled settles nothing again. Nothing here asks or
// shows anything; the caller reports the lines, totals and the file's new name.
void CapturaTitulosRetorno(db::Database &db, const QList<collection::TituloRetornoMotor> &titulos,
                           const ContextoCapturaRetorno &contexto,
                           const OpcoesCapturaRetorno &opcoes, ResultadoCapturaTitulos &r);

} // namespace tarvo::receivables
