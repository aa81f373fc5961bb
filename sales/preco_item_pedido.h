#pragma once

// The price of the order item being keyed: the chain of price lists (typed, customer, payment
// condition, seller, city), the branch and register prices, the allowance minimum, the
// commission and negotiated price of the server, the quantity promotion bands, the checks of a
// typed price, the customer discount of an item, the last price and the order's margin.
//
// The routines below bind company, list, product and customer, and compare a list code
// trimmed. A list is in force when its ATIVO is "S" and its validity holds the day
// (DT_VIGENCIA_INICIO before the next day, DT_VIGENCIA_FINAL on or after it, as the
// current-lists lookup counts); an item whose ATIVO is "N" is out of its list. The list's
// commission and the negotiated price are the invoicing's SP_ERP_GETCOMSOBREVENDAS
// (invoicing/comissao_lista_preco.h).

#include "framework/db/row_set.h"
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
    bool aberta = false; // a list was consulted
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
    // Leaving the price list: the price from the typed list, then the commission (asked with the
    // item's list as the exit leaves it). The caller sets ListaPrecoDigitada and re-runs the
    // item set-up.
    void SaidaListaPreco(ItemPedido &item, const ProdutoItemPedido &produto,
                         const QString &listaDigitada);

    // The quantity promotion for the item's quantity; `pergunta` asks the user to take the
    // band ("Produto no critério de promoção por qtd. Deseja utilizá-lo?"). Sets the
    // promotion state of EstadoPedido. Without a band the original price is the keyed list's
    // item price, or, without a list, the register price when it was still 0.
    void VerificaPromocaoQuantidade(ItemPedido &item, const QString &listaDigitada,
                                    const std::function<bool(const QString &)> &pergunta);
    // The typed-price search: the first list holding the typed price becomes the item's, the
    // price-list exit runs on it and ListaPorPrecoEncontrada is set. False with the message when
    // no list holds it. The caller keeps RecalculoPrecoItem and puts the typed price back.
    bool PesquisaListaPorPreco(ItemPedido &item, const ProdutoItemPedido &produto, double preco,
                               MensagemPreco &erro);

    bool ValidaPrecoZerado(const ItemPedido &item, MensagemPreco &erro) const;
    // Passes for an empty list, a typed "0,00", or when the list the check prices from has no
    // maximum discount (null or 0); otherwise the typed price must reach the list's minimum.
    bool ValidaDescontoMaximoLista(const ItemPedido &item, const QString &precoDigitado,
                                   const QString &listaDigitada, MensagemPreco &erro);
    bool ValidaPrecoMinimoPromocao(const QString &precoDigitado, MensagemPreco &erro) const;
    // The cash-sale floor warning (empty when none applies).
    QString AvisoPrecoAVista(const ItemPedido &item, const ProdutoItemPedido &produto,
                             bool vencimentoIgualEntrega) const;

    // The customer discount of an item (the caller asks for customers with DESCONTO > 0).
    void DescontoClienteItem(ItemPedido &item, const ProdutoItemPedido &produto,
                             const QString &listaDigitada);

    // PV_ULTPRECO.VR_VENDA of the customer and product; nullopt when none.
    std::optional<double> UltimoPreco(int produto);

private:
    // SP_ERP_CONSLISTAPRECO; the answer becomes the last list consulted.
    void ConsultaListaPreco(const QString &lista, int produto, const QString &origem);
    // A list price less the maximum discount (percent) of the last list consulted.
    double MinimoDaLista(double preco) const;

    db::Database &db_;
    const ParametrosItemPedido &param_;
    EstadoPedido &estado_;
    ListaPrecoConsultada lista_;
    QString vencedora_;
};

// The order's profit margin over its items (cancelled ones included): cost Σ QTD × VR_COMPRA of
// the company's product (all products read together), revenue
// `valorPedido` for mode 0 and Σ VR_TOTAL otherwise; CalculaMargemLucro rounded to 2 decimals. A
// missing product costs 0; a failing cost query is raised rather than read as a free item.
double MargemPedido(db::Database &db, int company, const QList<ItemPedido> &itens, int modo,
                    double valorPedido);

// SP_ERP_CONSLISTAPRECO: one row VR_VENDA, COD_LSTPRC, DESCONTO_MAXIMO when the list PCOD_LSTPRC
// of company PCOD_EMP (the current company when none is given) is in force on the server's
// date and holds product PCOD_PROD; DESCONTO_MAXIMO is the item's, or the list's
// PERCDESCONTOMAXIMO when the item has none. No row otherwise. POPC_CONS only tells where the
// list came from.
db::RowSet SP_ERP_CONSLISTAPRECO(db::Database &db, std::optional<int> PCOD_EMP,
                                 const QString &PCOD_LSTPRC, int PCOD_PROD,
                                 const QString &POPC_CONS);

// SP_ERP_CONS_VLR_VDA_POR_LST_PRECO: COD_EMP, COD_LSTPRC of the company's lists with ATIVO =
// PATIVO in force on PDT_ATUAL (the server's date when none is given) whose item for product
// PCOD_PROD sells at PVR_VDA (compared at 2 decimals), by list code.
struct SP_ERP_CONS_VLR_VDA_POR_LST_PRECO_Args {
    std::optional<int> PCOD_EMP;
    int PCOD_PROD = 0;
    double PVR_VDA = 0;
    QString PATIVO;
    std::optional<QDate> PDT_ATUAL;
};
db::RowSet SP_ERP_CONS_VLR_VDA_POR_LST_PRECO(db::Database &db,
                                             const SP_ERP_CONS_VLR_VDA_POR_LST_PRECO_Args &args);


} // namespace tarvo::sales
