#include "sales/cliente_pedido.h"

// Stand-in bodies until the customer checks land.

namespace tarvo::sales {

ResultadoClientePedido PreparaClientePedido(Tdm_venda &, EstadoPedido &, ListaPedidos &,
                                            const QString &, const GanchosClientePedido &)
{
    return {};
}

bool RegrasCreditoPedido(Tdm_venda &, EstadoPedido &, const GanchosClientePedido &)
{
    return true;
}

bool ValidaCreditoCliente(Tdm_venda &, EstadoPedido &, const GanchosClientePedido &)
{
    return true;
}

bool VerificaDesbloqueioCliente(Tdm_venda &, EstadoPedido &, const GanchosClientePedido &)
{
    return false;
}

bool VerificaClienteGeraVendaCR(db::Database &, int, int) { return true; }

std::optional<QDate> RetornaDataEntregaItinerario(db::Database &, int, int) { return {}; }

bool DataEntregaSaida(Tdm_venda &) { return true; }
FocoCliente ObservacaoEntrada(Tdm_venda &) { return FocoCliente::Nenhum; }
bool VendedorClique(Tdm_venda &) { return true; }
void AtendimentoInternoClique(Tdm_venda &, bool) {}
bool ExibeBotaoDocumentoRelacional(Tdm_venda &) { return false; }
void AtribuiObservacaoCliente(Tdm_venda &) {}

} // namespace tarvo::sales
