#include "sales/preco_item_pedido.h"

#include "sales/pedido_estado.h"

namespace tarvo::sales {

PrecoItemPedido::PrecoItemPedido(db::Database &db, const ParametrosItemPedido &param,
                                 EstadoPedido &estado)
    : db_(db), param_(param), estado_(estado)
{
}

double PrecoItemPedido::RetornaPrecoListaItem(int, const QString &) { return 0; }
double PrecoItemPedido::RetornaPrecoCadastroProduto(int) { return 0; }
double PrecoItemPedido::RetornaPrecoFilial(int, int) { return 0; }
double PrecoItemPedido::RetornaPrecoMinimoLista(int, const QString &) { return 0; }
void PrecoItemPedido::PrecoInicialItem(ItemPedido &, const ProdutoItemPedido &, const QString &) {}
void PrecoItemPedido::ComissaoNegociacaoItem(ItemPedido &, const QString &) {}
void PrecoItemPedido::SaidaListaPreco(ItemPedido &, const ProdutoItemPedido &, const QString &) {}
void PrecoItemPedido::VerificaPromocaoQuantidade(ItemPedido &, const QString &,
                                                 const std::function<bool(const QString &)> &)
{
}
bool PrecoItemPedido::PesquisaListaPorPreco(ItemPedido &, const ProdutoItemPedido &, double,
                                            MensagemPreco &)
{
    return true;
}
bool PrecoItemPedido::ValidaPrecoZerado(const ItemPedido &, MensagemPreco &) const { return true; }
bool PrecoItemPedido::ValidaDescontoMaximoLista(const ItemPedido &, const QString &,
                                                const QString &, MensagemPreco &)
{
    return true;
}
bool PrecoItemPedido::ValidaPrecoMinimoPromocao(const QString &, MensagemPreco &) const
{
    return true;
}
QString PrecoItemPedido::AvisoPrecoAVista(const ItemPedido &, const ProdutoItemPedido &,
                                          bool) const
{
    return {};
}
void PrecoItemPedido::DescontoClienteItem(ItemPedido &, const ProdutoItemPedido &,
                                          const QString &)
{
}
std::optional<double> PrecoItemPedido::UltimoPreco(int) { return std::nullopt; }

double MargemPedido(db::Database &, int, const QList<ItemPedido> &, int, double) { return 0; }

void registerPrecoItemPedidoRoutines() {}

} // namespace tarvo::sales
