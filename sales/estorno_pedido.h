#pragma once

// Undoing what the finalisation of a sales order wrote: its receivable forecast ('PD'), its
// payables ('PV'), the stock exit of each item and the lot allocations, and the commercial
// allowance entries. The steps join the caller's transaction; ReabrePedidoFinalizado runs them
// all as one, with the order held against other desks, so a failure at any step leaves every
// table as it was.

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct DonoTrava;

// The COD_LANC of an invoice of the company's order that still counts (FLAG not 'C'), whether
// only written, numbered or released, linked by NF_PEDIDO or, for a branch's share of a
// segregated order, by NF_SEGREGACAO; none when the order has no such invoice.
std::optional<int> LancamentoFiscalPedido(db::Database &db, int company, int order);

// The refusal of a change to an order that has the invoice `codLanc`.
QString MensagemPedidoComLancamentoFiscal(int codLanc);

// True when an instalment of the order's receivable forecast ('PD') is paid or has a boleto.
bool PrevisaoPedidoLiquidada(db::Database &db, int company, int order);

// The stock switch of the reversal: MOVTO_HAB_ESTOQUE of the order's newest audit row (highest
// ID_ALT), or, without one, HAB_ESTOQUE of the order's current movement type. Trimmed.
QString FlagEstoqueEstorno(db::Database &db, int company, int order);

// Deletes the order's receivable forecast (CR_PARCELAS and CR_TITULO of type 'PD').
void ExcluiPrevisaoReceberPedido(db::Database &db, int company, int order);

// Deletes every payable title of the order (CP_TITULOS of type 'PV').
void ExcluiTitulosPagarPedido(db::Database &db, int company, int order);

// What the reversal's stock history says: a reopening or a cancellation.
enum class MotivoEstornoEstoque { Reabertura, Cancelamento };

// An entry movement per item on its COD_FIL_EST_FISICO ("Estorno de faturamento pelo pedido de
// venda  <order> filial <branch>" at a reopening, "Cancelamento de faturamento pelo pedido de
// venda <order> filial <branch>" at a cancellation, by `usuario`), then the lots given back and
// the automatic allocations deleted.
void EstornaEstoquePedido(db::Database &db, int company, int order, int branch,
                          const QString &usuario,
                          MotivoEstornoEstoque motivo = MotivoEstornoEstoque::Reabertura);

// The allowance statement at reopening: SP_ERP_EXCVBEXTRATO_PEDVDA when `autorizacao` is blank,
// then SP_ERP_INCVBEXTRATO_DEDTPMOVPEDVDA in every case (@PCOD_FIL the order's COD_DIV).
void EstornaVerbasReabertura(db::Database &db, int company, int branch, int order,
                             const QString &autorizacao);

enum class ResultadoReabertura {
    Reaberto,
    EmUso,           // held by another desk or the billing centre: nothing changed
    NaoFinalizado,   // no longer finalised (changed elsewhere) or missing: nothing changed
    TituloLiquidado, // a paid or boleto instalment: nothing changed
    PossuiNF,        // an invoice of the order counts (LancamentoFiscalPedido): nothing changed
    SemPrivilegio,   // the user may not reopen finalised orders: nothing changed
};

struct RetornoReabertura {
    ResultadoReabertura resultado = ResultadoReabertura::NaoFinalizado;
    QString falhaStatus; // the handheld status feed's failure; the reopening stands
    QString recusa;      // why it was refused, for the window to show (empty: nothing to tell)
    QString tipoRecusa = QStringLiteral("I");
};

// Reopens the company's finalised order ('F' → 'A') in one transaction: refuses, before
// anything, the user `dono` whose HAB_REABERTURA_PED is "N" ("Usuário não possui privilégio
// para efetuar reabertura no pedido de venda finalizado!", kind "I"); holds the order;
// refuses an order with an invoice (MensagemPedidoComLancamentoFiscal, kind "I"), asked under
// the hold so that an emission on another desk has either committed or waits, a paid or boleto
// instalment ("Título liquidado ou boleto relacionado. Alteração não permitida !", kind "I") or
// a lock held elsewhere (MensagemPedidoEmUso, kind "E"); moves the order back to 'A' by an
// update conditional on 'F' (an order changed meanwhile is left alone), deletes the forecast
// and the payables, marks its status feed row (in a savepoint: its failure is kept in
// falhaStatus, for "Não foi possível atualizar o retorno do pedido. Mensagem Original : …",
// kind "E", after the commit), and, as FlagEstoqueEstorno says, reverses the stock and lots,
// then the allowance entries. Nothing is shown: the refusal comes back in `recusa` with its
// kind, for the window to show with the transaction closed. `usuario` is the nickname
// (APELIDO) the stock history records. Any other failure rolls everything back and raises.
RetornoReabertura ReabrePedidoFinalizado(db::Database &db, int company, int order,
                                         const QString &usuario, const DonoTrava &dono);

} // namespace tarvo::sales
