#pragma once

// The customer checks of the order entry: the customer set-up when the customer code is
// accepted, the credit rules with their supervisor releases, and the small header checks that
// depend on the customer. They work on the order header of the sales data module (tbPedido);
// the dialogs they open are the window's, reached through GanchosClientePedido.

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class ListaPedidos;
class Tdm_venda;
struct EstadoPedido;

// The dialogs the customer checks open, supplied by the window.
struct GanchosClientePedido {
    // The customer release dialog with this reason; it sets estado.DesbloqueioCliente when a
    // supervisor password was accepted.
    std::function<void(const QString &motivo)> DesbloqueiaCliente;
    // The sale-block window for the customer, with this caption and message.
    std::function<void(int customer, const QString &caption, const QString &mensagem)>
        ExibeBloqueioVenda;
};

// Where the window puts the focus after a check.
enum class FocoCliente { Nenhum, CodigoCliente, Observacao };

struct ResultadoClientePedido {
    FocoCliente foco = FocoCliente::Nenhum;
    // The credit rules refused the customer (the window clears its "checking" mark).
    bool creditoRecusado = false;
};

// The customer set-up (the "Atend. interno" enter) on tbPedido's customer: `codigoDigitado` is
// the text of the customer code edit ("0": an order without customer).
ResultadoClientePedido PreparaClientePedido(Tdm_venda &dm, EstadoPedido &estado,
                                            ListaPedidos &lista, const QString &codigoDigitado,
                                            const GanchosClientePedido &ganchos);

// The credit rules of the order when HAB_REGRAS_PEDIDO asks for them: true when the customer
// passes the credit check or a supervisor released it.
bool RegrasCreditoPedido(Tdm_venda &dm, EstadoPedido &estado, const GanchosClientePedido &ganchos);
bool ValidaCreditoCliente(Tdm_venda &dm, EstadoPedido &estado, const GanchosClientePedido &ganchos);
bool VerificaDesbloqueioCliente(Tdm_venda &dm, EstadoPedido &estado,
                                const GanchosClientePedido &ganchos);

// True when the customer is missing or both CliGerVda and CliGerCR are "S".
bool VerificaClienteGeraVendaCR(db::Database &db, int customer, int company);

// FN_ERP_RETORNA_DATA_ENTREGA_ITINERARIO of the customer; empty (after the message) when the
// function fails.
std::optional<QDate> RetornaDataEntregaItinerario(db::Database &db, int company, int customer);

// Header handlers: the delivery date exit (false keeps the focus there), the observation enter,
// the seller combo click (false sends the focus to the customer code), the "Atend. interno"
// click, and the related-document button's visibility.
bool DataEntregaSaida(Tdm_venda &dm);
FocoCliente ObservacaoEntrada(Tdm_venda &dm);
bool VendedorClique(Tdm_venda &dm);
void AtendimentoInternoClique(Tdm_venda &dm, bool marcado);
bool ExibeBotaoDocumentoRelacional(Tdm_venda &dm);
void AtribuiObservacaoCliente(Tdm_venda &dm);

// The due date the first window variant keeps up to date whenever the window is activated: on a
// new order without its own instalment list, DT_VECTO from the customer's payment condition and
// the delivery date. Nothing changes when the customer has no condition or it does not exist.
void AtualizaVencimentoAtivacao(Tdm_venda &dm, const ListaPedidos &lista);

} // namespace tarvo::sales
