#pragma once

// The price of the order item being keyed: the chain of price lists (typed, customer, payment
// condition, seller, city), the branch and register prices, the allowance minimum, the
// commission and negotiated price of the server, the quantity promotion bands, the checks of a
// typed price, the customer discount of an item, the last price and the order's margin.
//
// Server routines (registerPrecoItemPedidoRoutines):
// - SP_ERP_CONSLISTAPRECO (@PCOD_EMP, @PCOD_LSTPRC, @PCOD_PROD, @POPC_CONS): VR_VENDA,
//   COD_LSTPRC, DESCONTO_MAXIMO of the product's row of the list.
// - SP_ERP_GETCOMSOBREVENDAS: @PVLRCOM, @PVLRUNINEGOC, @PVLRCOMPRODUNID.
// - SP_ERP_CONS_VLR_VDA_POR_LST_PRECO (@PCOD_EMP, @PCOD_PROD, @PVR_VDA, @PATIVO, @PDT_ATUAL):
//   COD_EMP, COD_LSTPRC of the lists selling the product at that price.

#include "sales/item_pedido.h"
#include "sales/parametros_item_pedido.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct EstadoPedido;

// What the pricing reads of the order header.
struct ContextoPrecoPedido {
    int empresa = 0;
    int filial = 0; // COD_DIV
    int cliente = 0;
    int condicao = 0; // COD_PAGTO
    int vendedor = 0;
    QDate data;
    QString atendimentoInterno; // FLAG
    double descontoCliente = 0; // TCLIENTES.DESCONTO
};

// A message for the window to show: text and kind ("I", "E", or empty for a plain box).
struct MensagemPreco {
    QString texto;
    QString tipo;
};

// The last answer of SP_ERP_CONSLISTAPRECO (the list dataset that stays open).
struct ListaPrecoConsultada {
    bool aberta = false;  // a list was consulted
    bool temLinha = false;
    double VR_VENDA = 0;
    QString COD_LSTPRC;
    QVariant DESCONTO_MAXIMO;
};

// One object per order window; it keeps the last list consulted between calls, as the
// window's list dataset does. Database errors are raised.
class PrecoItemPedido {
public:
    PrecoItemPedido(db::Database &db, const ParametrosItemPedido &param, EstadoPedido &estado);

    ContextoPrecoPedido contexto;

    const ListaPrecoConsultada &UltimaLista() const { return lista_; }

    // The list price of the product through the chain; `listaDigitada` is the price-list edit's
    // trimmed text. Sets the last list consulted and, when a list gives the price, the winning
    // list's code (ListaVencedora).
    double RetornaPrecoListaItem(int produto, const QString &listaDigitada);
    const QString &ListaVencedora() const { return vencedora_; }
    double RetornaPrecoCadastroProduto(int produto);
    double RetornaPrecoFilial(int produto, int filial);
    double RetornaPrecoMinimoLista(int produto, const QString &listaDigitada);

    // The set-up price of a new item (VR_UNIT, VR_VENDA_ORIG, COD_LSTPRC).
    void PrecoInicialItem(ItemPedido &item, const ProdutoItemPedido &produto,
                          const QString &listaDigitada);
    // The commission and negotiated price of the server for the item.
    void ComissaoNegociacaoItem(ItemPedido &item, const QString &listaDigitada);
    // Leaving the price list: the price from the typed list, then the commission.
    void SaidaListaPreco(ItemPedido &item, const ProdutoItemPedido &produto,
                         const QString &listaDigitada);

    // The quantity promotion for the item's quantity; `pergunta` asks the user to take the
    // band ("Produto no critério de promoção por qtd. Deseja utilizá-lo?"). Sets the
    // promotion state of EstadoPedido.
    void VerificaPromocaoQuantidade(ItemPedido &item, const QString &listaDigitada,
                                    const std::function<bool(const QString &)> &pergunta);
    // The typed-price search: the list holding the typed price becomes the item's and the
    // price-list exit runs on it. False with the message when no list holds it.
    bool PesquisaListaPorPreco(ItemPedido &item, const ProdutoItemPedido &produto, double preco,
                               MensagemPreco &erro);

    bool ValidaPrecoZerado(const ItemPedido &item, MensagemPreco &erro) const;
    bool ValidaDescontoMaximoLista(const ItemPedido &item, const QString &precoDigitado,
                                   const QString &listaDigitada, MensagemPreco &erro);
    bool ValidaPrecoMinimoPromocao(const QString &precoDigitado, MensagemPreco &erro) const;
    // The cash-sale floor warning (empty when none applies).
    QString AvisoPrecoAVista(const ItemPedido &item, const ProdutoItemPedido &produto,
                             bool vencimentoIgualEntrega) const;

    // The customer discount of an item (customers with DESCONTO > 0).
    void DescontoClienteItem(ItemPedido &item, const ProdutoItemPedido &produto,
                             const QString &listaDigitada);

    // PV_ULTPRECO.VR_VENDA of the customer and product; nullopt when none.
    std::optional<double> UltimoPreco(int produto);

private:
    db::Database &db_;
    const ParametrosItemPedido &param_;
    EstadoPedido &estado_;
    ListaPrecoConsultada lista_;
    QString vencedora_;
};

// The order's profit margin over its items (cancelled ones included): cost Σ QTD × VR_COMPRA of
// the product (RetornaCustoCompraProduto), revenue `valorPedido` for mode 0 and Σ VR_TOTAL
// otherwise; CalculaMargemLucro rounded to 2 decimals.
double MargemPedido(db::Database &db, int company, const QList<ItemPedido> &itens, int modo,
                    double valorPedido);

void registerPrecoItemPedidoRoutines();

} // namespace tarvo::sales
