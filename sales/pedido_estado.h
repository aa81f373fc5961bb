#pragma once

// What the order entry window, its dialogs and its variants share while one order is keyed:
// the release flags the supervisor dialogs grant, the customer checks' step and the item
// pricing state. One object per open entry window, owned by it and handed by reference to
// the dialogs and rules that read or set it.

#include <QString>

namespace tarvo::sales {

struct EstadoPedido {
    // 1 while an item is added to a new order, the item count while adding to a changed
    // order, 0 otherwise.
    int InclusaoItem = 0;
    int QtdItensPedido = 0;
    // Combined customer release: 0 inactivity, 1 credit rule.
    int EtapaDesbloqueioCliente = 0;
    // The order the save transaction is writing.
    int NumeroPedidoGravado = 0;

    // Set by the save's chain when the credit rules approved the customer (no release): the
    // save checks the credit again inside its transaction, under the customer's lock, and that
    // check decides. The save clears it. The reason it refused, when it did.
    bool ConfereCreditoNaGravacao = false;
    QString MotivoCreditoRecusado;

    // Releases granted by a supervisor for this order.
    bool DesbloqueioCliente = false;
    bool DesbloqueioValorMinimo = false;
    bool DesbloqueioEstoque = false;
    bool DesbloqueioVerba = false;
    bool DesbloqueioDataEntrega = false;
    bool DesbloqueioMargem = false;

    // "2" when the window opened an order in edit state, "0" for a new one; compared with
    // VD_PARAMETRO.HAB_REGRAS_PEDIDO.
    QString ModoAberturaPedido = QStringLiteral("0");
    // The customer's ATIVO and FLAG as the customer release read them.
    QString ClienteAtivo;
    QString ClienteFlagCredito;
    // The order number(s) the last save generated.
    QString PedidosGerados;

    // Price state of the item being keyed.
    bool PromocaoQtdAceita = false;
    double PrecoOriginalPromocao = 0;
    double PrecoMinimoPromocao = 0;
    bool ListaPorPrecoEncontrada = false;
    bool RecalculoPrecoItem = false;
    bool BuscaListaPrecoItem = false;
    int ListaPrecoDigitada = 0;
    QString PrecoDigitadoAnterior;

    // The order waits for the movement-type release; its button blinks.
    bool DesbloqueioTpMovtoPendente = false;
    int PiscaBotaoDesbloqueio = 0;
    int TipoMovtoAnterior = 0;

    // Fiscal data of the save transaction.
    int TratamentoFiscalVenda = 0;
    QString UFCliente;
    QString EppMeCliente;

    // 'S' while the step trace of "UF_PEDIDO" is on.
    QString LogDesempenhoPedido = QStringLiteral("N");
    // FLAG of an existing order when the window was shown; empty for a new order.
    QString AtendInternoInicial;

    // Set by the kit composition wizard while it applies kit prices (the maximum-discount
    // check and the stock check are skipped under it).
    bool ComposicaoKitAplicada = false;
    // Set by the broker wizard while it drives the window: the customer checks, the credit
    // check and the stock check pass under it. Never inferred from a window existing.
    bool OperacaoBrokerAtiva = false;
};

} // namespace tarvo::sales
