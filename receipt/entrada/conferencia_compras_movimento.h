#pragma once

// "Valida Compras" of a keyed stock entry: each entry item is linked to lines of the
// supplier's approved purchase orders (CC_PEDCOMP_RECEBTO rows held in memory while the
// movement is open), and the conference checks that every item is linked, that orders which
// forbid partial receipt are received whole, and compares quantities and unit values under the
// purchasing acceptance percentages, item by item. The rules are the goods receipt's
// (vinculo_pedido_compra.h) under the entry's options. Nothing is written here: the save
// records the links.

#include "receipt/vinculo_pedido_compra.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

// What the conference reads of an entry item (CE_MOVIM_ITEM).
struct ItemConferenciaCompras {
    int ITEM = 0;
    int COD_PROD = 0;
    QString DESCRICAO;
    QString UNID; // the product's unit in the entry
    double QTD = 0;
    double VRUNIT = 0;
    double VR_ICMS_ST = 0;
    double VLR_IPI = 0;
    double VR_FRETE = 0;
    double VR_SEGURO = 0;
    double VR_DESPACESS = 0;
    double VR_DESCONTO = 0;
};

// A link row (cdsPedCompra): the stored columns and the conference's in-memory outcomes.
struct VinculoCompraMovimento {
    int COD_EMP = 0;
    int COD_PED_CC = 0;
    int IT_COD_PED_CC = 0;
    QString UNID;
    int COD_PROD = 0;
    int COD_LANC_CE = 0;
    int IT_COD_LANC_CE = 0;
    double QTD_REC = 0; // the ordered quantity while the movement is open
    double VR_UNIT = 0;
    QString OBS;
    int FLAG = 0;
    QString SITUACAO;
    int COD_PED_CC_NOVO = 0;
    int IT_COD_PED_CC_NOVO = 0;
    double QTD_IT_COD_PED_CC_NOVO = 0; // quantity short, carried to a remainder order
    QString CONF_QTD = QStringLiteral("N");
    QString CONF_VALOR = QStringLiteral("N");
    QString OBS_PEDIDO;
};

// An entry item as the goods receipt's rules read an item.
ItemNFeVinculo ItemVinculoDaEntrada(const ItemConferenciaCompras &item);

// A link row that lacks its order, its item or its unit (not linked yet).
bool VinculoIncompleto(const VinculoCompraMovimento &v);

// The approved orders a stock entry may link for `filtro` (only approved ones, whatever the
// goods receipt's options); nothing after a database error, already told.
std::optional<ListaPedidosCompra> PesquisaPedidosMovimento(db::Database &db,
                                                           const FiltroPedidosAprovados &filtro);

// The options under which the entry confers with the goods receipt's rules.
OpcoesConferencia OpcoesConferenciaMovimento();

// The entry's reading of the purchasing parameters: TIPO_VALOR other than 0 is the landed
// value, and neither "accept below" flag applies.
ParametrosAceiteCompras ParametrosConferenciaMovimento(ParametrosAceiteCompras lidos);

struct ResultadoConferenciaCompras {
    bool ok = false;
    QString mensagem; // shown with the information icon
};

// The links of the movement open in the window, its linked orders and its validation flag.
class ConferenciaComprasMovimento {
public:
    QList<VinculoCompraMovimento> cdsPedCompra;
    QList<PedidoVinculado> cdsPedidosVinculados;

    bool validado() const { return validado_; }
    // "Valida" sets validated, anything else sets to validate.
    void SinalizaValidacaoCompras(const QString &estado);

    // The link rows of one entry item, as indices, in their order.
    QList<int> VinculosDoItem(const ItemConferenciaCompras &item) const;

    // VinculaPedidosSelecionados: links to `item` the first line of its product of every
    // ticked order of `lista`; `lanc` is 0 while the movement is being inserted. The refusals
    // of orders whose unit differs from the entry's (those orders are skipped).
    QStringList VinculaPedidosSelecionados(const ListaPedidosCompra &lista,
                                           const ItemConferenciaCompras &item, int lanc);
    void RegistraPedidoVinculado(int empresa, int pedido);
    // A row the clerk starts under `item` (no order yet); its index.
    int NovoVinculo(const ItemConferenciaCompras &item, int lanc);
    // An order and item typed into row `indice`: `encontrados` is the item's search restricted
    // to them. Not found: the refusal, the row kept as typed. Found: the order is ticked, the
    // typed row gives way and the order is linked as by the lookup (the refusals of
    // VinculaPedidosSelecionados as `avisos`).
    struct ResultadoDigitado {
        std::optional<QString> recusa;
        QStringList avisos;
    };
    ResultadoDigitado VinculaPedidoDigitado(int indice, ListaPedidosCompra encontrados,
                                            const ItemConferenciaCompras &item, int lanc);
    // Removes a link row; an order no row names any more leaves the linked orders. The flag
    // is left as it was.
    void ExcluiVinculo(int indice);
    // The rows of an item lacking order, item or unit, when its window closes.
    void ExcluiVinculosIncompletos(int itemLanc);

    // The steps of the conference.
    std::optional<QString> VerificaItensSemVinculo(const QList<ItemConferenciaCompras> &itens) const;
    std::optional<int> VerificaRecebimentoParcial(const PedidosLidos &lidos);
    bool ConfereQuantidadeCompras(const QList<ItemConferenciaCompras> &itens,
                                  const ParametrosAceiteCompras &params);
    bool ConfereValorCompras(const QList<ItemConferenciaCompras> &itens,
                             const ParametrosAceiteCompras &params);
    void AtualizaObsVinculos();

    // btnValidaComprasClick: reads the parameters and the linked orders, then confers.
    ResultadoConferenciaCompras ConfereCompras(db::Database &db,
                                               const QList<ItemConferenciaCompras> &itens);
    ResultadoConferenciaCompras ConfereComprasSobre(const QList<ItemConferenciaCompras> &itens,
                                                    const ParametrosAceiteCompras &params,
                                                    const PedidosLidos &lidos);

    // The links as the goods receipt's rules hold them (ID_RELACAO the entry item).
    QList<LinhaPedCompra> linhas() const;

private:
    void aplica(const QList<LinhaPedCompra> &linhas);
    void removePedidosSemVinculo();
    bool validado_ = false;
};

} // namespace tarvo::receipt
