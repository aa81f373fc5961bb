#pragma once

// Cancelling a sales order from the order consultation window: the refusals, in their order,
// then in one transaction the reversal of a finalised order, the header, the return links, the
// tracking records, the audit row, the supply links and the handheld status. The steps that may
// fail and let the cancellation go on (tracking, links, handheld status) run in savepoints and
// come back as warnings.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::sales {

struct RecusaCancelamento {
    QString mensagem;
    QString tipo = QStringLiteral("I");
};

// The order as the cancellation reads it.
struct PedidoCancelamento {
    int company = 0;
    int order = 0;
    int branch = 0;
    QString situacao;
    QString statusPed;
    QVariant nf;
    QString numVenPdv;
    QString apelidoTipoMovto;
    QVariant tipoMovto;
    QString pedidoIntegrador;
    double vrPedido = 0;
    QString idPda;
    int codCli = 0;
    int codUserStatusPed = 0; // who holds a 'B'
    QString estacaoStatusPed;
};

// What a finalised order produced and a cancellation takes back: allowance statement,
// receivable forecast, payable expense titles, stock and lots. The order reversal routine
// provides it.
class EstornoCancelamentoPedido {
public:
    virtual ~EstornoCancelamentoPedido() = default;
    // Runs inside the cancellation's transaction; throws on failure (all is rolled back).
    virtual void estornaPedidoFinalizado(db::Database &db, const PedidoCancelamento &pedido,
                                         bool habVenda, bool habEstoque,
                                         const QString &usuario) = 0;
};

// The cancellation's reversal over the order reversal blocks: the allowance entries
// (SP_ERP_EXCVBEXTRATO_DEVOLPEDVDA when sales are enabled, then
// SP_ERP_INCVBEXTRATO_DEDTPMOVPEDVDA), the 'PD' forecast, the extra-expense ('PV', flag 'D') and
// customer-expense ('DP') payables with their instalments, and, when stock is enabled, the
// items' stock and lots.
class EstornoCancelamentoPadrao : public EstornoCancelamentoPedido {
public:
    void estornaPedidoFinalizado(db::Database &db, const PedidoCancelamento &pedido,
                                 bool habVenda, bool habEstoque,
                                 const QString &usuario) override;
};

// Reads the company's order; none when it does not exist.
std::optional<PedidoCancelamento> LePedidoCancelamento(db::Database &db, int company, int order);

// The refusals before the reason is asked: the cancel right ("Vendas", menu 2, item 10), the
// order's origin, situation, invoice (its number, or any invoice of it that still counts, only
// written or released: LancamentoFiscalPedido), integrator, value and movement type, its
// van-sales link and its lock ('B' open in an entry form, 'H' at the billing centre). None: it
// may go on. CancelaPedido asks again for the invoice under the order's hold.
std::optional<RecusaCancelamento> VerificaCancelamentoPedido(db::Database &db, int company,
                                                             int user, int order);

struct ResultadoCancelamento {
    std::optional<RecusaCancelamento> recusa; // set: nothing was written
    QStringList avisos;                       // failures of the steps that let it go on ("E")
};

// Cancels the order with the confirmed reason. `apelido` and `nome` are the user's nickname
// and name. Throws tarvo::Error on a failed step, or on a reason longer than its column (the
// field named); then nothing is written.
ResultadoCancelamento CancelaPedido(db::Database &db, int company, int user, int order,
                                    const QString &motivo, const QString &apelido,
                                    const QString &nome, EstornoCancelamentoPedido &estorno);

} // namespace tarvo::sales
