#pragma once

// The payment-term choice and fixed freight of the order entry variants that let the user pick
// the term: which proposal an activation makes, the first due date from the term the list
// stands on, the authorisation a picked term implies, and the state's fixed freight. Window
// state (whether the user has picked a term) stays in the window; these take it as an argument.

#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

// The nickname of the handheld draft movement type, whose finalise keeps the picked term.
inline constexpr char kApelidoRascunhoAfv[] = "PED RASCUNHO AFV";

// VR_FRETE of the current company's VD_FRETE_FIXO row for the state; 0 when there is none, and
// 0 with "Erro ao pesquisar frete fixo ref. UF do cliente. Msg Orig.: …" in `falha` (kind "I",
// for the window to show) when the read fails (in a savepoint, so the caller's transaction
// stays usable). `falha` is empty otherwise.
double RetornaFreteFixo(db::Database &db, const QString &uf, QString &falha);

// The term combo is enabled when the sales parameter HABDESABALTCONDPAGTO and the user's
// HAB_ALTCPG_PEDVDA are both "S".
bool CondicaoPagtoAlteravel(const QString &habDesabAltCondPagto, const QString &habAltCpgPedVda);

// The freight edit is shown on TIPOFORMPED "5" with HAB_DESP_PEDVENDA "S", unless the automated
// picking window is open. The customer exit proposes the fixed freight under the same
// parameters when the customer has a state.
bool MostraFretePedido(bool separacaoAutomatizadaAberta, const QString &habDespPedVenda,
                       const QString &tipoFormPed);
bool PropoeFreteFixo(const QString &habDespPedVenda, const QString &uf, const QString &tipoFormPed);

// The freight as stored when it is left: a typed amount not above 0 (or none) becomes 0.
double FreteDigitado(double typed);

// What an activation proposes for a customer with default term `cpgCliente`.
enum class PropostaCondicao {
    Nenhuma,   // the customer has no default term, or the order keeps what it has
    DoPedido,  // an existing order being changed: its own COD_PAGTO
    DoCliente, // a new order with no term picked yet: first due date, then the customer's term
};
PropostaCondicao PropostaAtivacao(int cpgCliente, bool alterandoPedido, bool pedidoEmEdicao,
                                  bool pedidoInserindo, bool temCodPagto, bool condicaoEscolhida);

// Whether the picked term survives a finalise: only for the handheld draft movement type.
bool MantemCondicaoEscolhida(const QString &apelidoTipoMovto);

// AUTORIZACAO of an order whose term the user picked: empty when the term moves stock
// (CondicaoPagtoBaixaEstoque), "SEMGERVDA" otherwise.
QString AutorizacaoCondicaoEscolhida(db::Database &db, int company, int condition);

// Reopens the term list on the current company's terms by description (`terms`, TCPG) and its
// instalments (`instalments`, TCPG_ITENS, detail of `terms`); the list stands on its first term.
void RecarregaCondicoesPagto(db::Dataset &terms, db::Dataset &instalments);

// Moves the list to the term; false when the list does not hold it.
bool PosicionaCondicaoPagto(db::Dataset &terms, int condition);

// DT_VECTO of the order (`pedido`, PV_PEDIDO in edit or insert) from DT_ENTREGA by
// RetornaVencimento with TIPO_VENCIMENTO of the term the list stands on and PARCELA, INTERVALO,
// DIA_FIXO_VENC and DIA_SEMANA_VENC of its current instalment. Nothing changes when the list is
// empty or the order's own instalments (`parcelasPedido`) are open: they give the due dates.
// True when DT_VECTO was written.
bool AtualizaPrimeiroVencimento(db::Database &db, db::Dataset &terms, db::Dataset &instalments,
                                db::Dataset &pedido, const db::Dataset &parcelasPedido);

} // namespace tarvo::sales
