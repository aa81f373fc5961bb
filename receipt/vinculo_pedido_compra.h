#pragma once

// The purchase-order link of a goods receipt: the link lines that tie each NF-e item to lines
// of the supplier's approved purchase orders, the orders so linked, the two ways of linking
// (every ticked order against all items, or against the current item), and the check "Valida
// Compras" that gives each line its quantity and value statuses under the acceptance
// percentages of the purchasing parameters and returns what blocks the receipt.
//
// Everything here works on plain rows kept in memory; only the approved-order search, the
// parameters and the orders' partial-receipt rule are read from the database, always of the
// current company. Nothing is written: the save writes the link and its effect on the orders.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

// What the link reads of an NF-e item of the receipt (cdsdtsXMLEntradaItens).
struct ItemNFeVinculo {
    int ITEM = 0;      // item number 1..n in document order
    int posicao = 0;   // record number of the item in the item dataset, from 1
    int ProdutoVinc = 0; // linked product; 0 when none
    QString UnidProdCad;
    double QtdVinc = 0;
    double VrUnitVinc = 0;
    double vDesc = 0;
    double VrICMSST = 0;
    double vIPI = 0;
    double vFrete = 0;
    double vSeguro = 0;
    double vOutras = 0;
    QString CodProd;
    QString Produto;
    QString DESC_PROD_VINC;
};

// A link line (cdsPedCompra): one purchase-order line tied to one NF-e item.
struct LinhaPedCompra {
    int COD_EMP = 0;
    int PEDIDO = 0;
    int ITEM = 0;
    QString UNID;
    double QTD = 0;
    double VR_UNIT = 0;
    int COD_PROD = 0;
    int ID_RELACAO = 0; // ITEM of the NF-e item
    int ITEM_NFE = 0;   // its record number
    double QTD_NFE = 0;
    double VR_UNIT_NFE = 0;
    double DESC_UNIT_NFE = 0;
    QString COD_PROD_NFE;
    QString DESC_PROD_NFE;
    QString DESC_PROD_VINC;
    QString CONF_QTD = QStringLiteral("N");
    QString CONF_VALOR = QStringLiteral("N");
    QString SITUACAO;
    QString OBS;
    QString OBS_PEDIDO;
    double QTD_DIVERGENTE = 0;
    int NOVO_PEDIDO = 0;
    int NOVO_ITEM = 0;
};

// A purchase order linked to the receipt (cdsPedidosVinculados).
struct PedidoVinculado {
    int COD_EMP = 0;
    int COD_PED = 0;
    QString CONF_RECEBTOPARCIAL; // "N" once linked, "S" once found acceptable
};

// NF-e quantity of a product for the quantity check (cdsValidaQtdCompras).
struct QtdProdutoVinculado {
    int COD_PROD = 0;
    double QTD = 0;
    int ITEM = 0; // the item totalled, when the conference goes item by item
};

// Where a conference differs from the goods receipt's (the defaults): a stock entry confers
// item by item in link order, gives an item's last link "A" within the quantity tolerance,
// stops at the first item rejected by quantity, and compares quantities at 3 decimals and
// money at 2.
struct OpcoesConferencia {
    bool porItem = false;
    bool ultimaLinhaAceita = false;
    bool paraNaRejeicao = false;
    int casasQtd = 4;
    int casasValor = 10;
};

// An order of the approved-order list (Tdm_compras.tb_ped).
struct PedidoCompraLista {
    int COD_EMP = 0;
    int COD_PED = 0;
    QDateTime DATA;
    QDateTime PREV_ENTREGA;
    double VALOR = 0;
    int COD_FORN = 0;
    QString SITUACAO;
    QString AUTORIZADOR;
    QString RECEBTO_PARCIAL;
    QString RAZAO_SOCIAL; // the supplier's
    QString FANTASIA;     // the supplier's trade name
    int COD_COMPRADOR = 0;
    QString OBS;
    QString VENDEDOR;
    QDateTime DT_HORA_AUT;
    QString GERADO_XML;
    QString SELECIONA = QStringLiteral("N");
};

// A line of a listed order (Tdm_compras.tb_ped_it).
struct ItemPedidoCompraLista {
    int COD_EMP = 0;
    int COD_PED = 0;
    int ITEM = 0;
    int COD_PROD = 0; // 0 when the stored text is no product code
    QString DESCRICAO;
    double QTD = 0;
    double VR_UNIT = 0;
    double VR_TOTAL = 0;
    QString SITUACAO;
    QString UNID;
};

// The approved orders found for a supplier, each once in order-number order, with every line
// of each.
struct ListaPedidosCompra {
    QList<PedidoCompraLista> tb_ped;
    QList<ItemPedidoCompraLista> tb_ped_it; // by order number, then item

    bool isEmpty() const { return tb_ped.isEmpty(); }
    QList<ItemPedidoCompraLista> linhasDoPedido(int empresa, int pedido) const;
    // Ticks the order (SELECIONA "S"); false when the list has no such order.
    bool seleciona(int pedido);
    int selecionados() const;
};

// The columns of CC_PARAMETROS the link reads; a null column reads as the purchasing defaults
// (flags "N", numbers 0).
struct ParametrosAceiteCompras {
    double PERC_ACEITE_QTD = 0;
    double PERC_ACEITE_VLR = 0;
    QString ACEITA_QTD_INF_PERC_ACEITE = QStringLiteral("N");
    QString ACEITA_VLR_INF_PERC_ACEITE = QStringLiteral("N");
    int TIPO_VALOR = 0;
    int DIVERGENCIA_COMPRAS_RECEBTO = 0;
    QString PERM_FORN_MESMA_BASE_CNPJ = QStringLiteral("N");
    QString EXIBE_ESTOQUE_CD = QStringLiteral("N");
    QString CONSIDERA_PED_EMPROCESSO = QStringLiteral("N");
};

// The current company's row; the defaults when it has none.
ParametrosAceiteCompras LeParametrosAceiteCompras(db::Database &db);

// Whom and what the approved-order search looks for.
struct FiltroPedidosAprovados {
    int fornecedor = 0; // code of the supplier (or customer) of the receipt
    QString cnpj;       // its CNPJ, punctuation or not
    int produto = 0;    // > 0: only orders with a line of this product (the item's search)
    int pedido = 0;     // > 0 with produto: only this order…
    int item = 0;       // …and this line of it (an order typed into the link grid)
};

// PesquisaPedidosAprovados: the supplier's approved orders of the current company (with
// PERM_FORN_MESMA_BASE_CNPJ not "N", those of every supplier whose CNPJ has the same first
// 8 digits; a CNPJ of fewer digits falls back to the supplier's code). A database error shows
// "Erro ao pesquisar pedido de compra! Msg Org: " and the error's text and gives nothing.
std::optional<ListaPedidosCompra> PesquisaPedidosAprovados(db::Database &db,
                                                          const ParametrosAceiteCompras &params,
                                                          const FiltroPedidosAprovados &filtro);

// The buyers' names of the current company (CC_COMPRADOR), by code.
QHash<int, QString> LeCompradores(db::Database &db);

// MarcaPedidosXML: ticks every listed order whose number an item quotes in xPed; how many.
int MarcaPedidosXML(ListaPedidosCompra &lista, const QList<int> &pedidosDoXml);

// The partial-receipt rule of the linked orders, as read for the check.
struct PedidoLido {
    QString RECEBTO_PARCIAL;
    QList<std::pair<int, int>> linhas; // (ITEM, COD_PROD) of every line, any situation
};
using PedidosLidos = QHash<int, PedidoLido>; // by COD_PED

// The linked orders of the current company with their lines.
PedidosLidos LePedidosVinculados(db::Database &db, const QList<PedidoVinculado> &pedidos);

// The steps of "Valida Compras", each over rows.
QList<QtdProdutoVinculado> TotalizaQtdProdutosVinculados(const QList<ItemNFeVinculo> &itens,
                                                         const OpcoesConferencia &op = {});
// The first item without any link line as "Produto <code> - <description> sem vínculo com
// algum pedido de compra!"; nothing when every item has one.
std::optional<QString> ItensComPedidoVinculado(const QList<ItemNFeVinculo> &itens,
                                               const QList<LinhaPedCompra> &linhas);
// The first order that refuses partial receipt while some of its lines are not linked; the
// orders that pass get CONF_RECEBTOPARCIAL "S". Each order line counts once however many
// items it is linked to.
std::optional<int> PedidosPermitemRecebimento(QList<PedidoVinculado> &pedidos,
                                              const QList<LinhaPedCompra> &linhas,
                                              const PedidosLidos &lidos);
// True when no line is rejected by quantity ("R").
bool ValidaQuantidadePedidos(QList<LinhaPedCompra> &linhas,
                             const QList<QtdProdutoVinculado> &totais,
                             const ParametrosAceiteCompras &params,
                             const OpcoesConferencia &op = {});
// True when no line is rejected by value ("R").
bool ValidaValorPedidos(QList<LinhaPedCompra> &linhas, const QList<ItemNFeVinculo> &itens,
                        const ParametrosAceiteCompras &params, const OpcoesConferencia &op = {});
// The NF-e unit value the value check compares, by TIPO_VALOR.
double ValorUnitarioComparado(const ItemNFeVinculo &item, int tipoValor);
// The status text (OBS) of every line from its statuses.
void AtualizaSituacaoVinculos(QList<LinhaPedCompra> &linhas);

// The font colour of a link line in the grid, by its status text.
enum class CorVinculo { Padrao, Vermelho, Verde, Oliva };
CorVinculo CorSituacaoVinculo(const QString &obs);

// What "Valida Compras" found: nothing blocks, or the one message to show (kind "I").
struct ResultadoValidaCompras {
    bool ok = false;
    QString mensagem;
};

// Texts the window shows around the link.
namespace textos_vinculo {
QString semPedidosAprovados();        // no order for the supplier
QString semPedidosParaProduto();      // no order for the item's product
QString semPedidoDigitado();          // the typed order and item are not an approved line
QString itemSemProdutoVinculado();    // an item without product cannot search orders
QString obrigatorioValidacao();       // the save's refusal when the link must be validated
} // namespace textos_vinculo

// The link of one receipt: its lines, its orders, the lookup's conclusion and the validated
// state (the tag of "Valida Compras"). Whoever holds the receipt keeps one.
class VinculoPedidosCompra {
public:
    QList<LinhaPedCompra> cdsPedCompra;
    QList<PedidoVinculado> cdsPedidosVinculados;
    QString PedidoCompraConcluido; // "Sim" when the lookup was concluded, "Não" once linked

    bool validado() const { return validado_; }
    // Any change of the link (and the window's reset of its recalculation buttons) undoes
    // a validation.
    void InvalidaValidacao() { validado_ = false; }

    // A new document, a changed supplier, a saved draft: no lines, no orders.
    void Limpa();

    // The question before choosing orders again when some are linked; empty when none is.
    QString PerguntaPedidosJaVinculados() const;

    // The lines of one item (its product and ITEM), in their order, as indices.
    QList<int> LinhasDoItem(const ItemNFeVinculo &item) const;

    // VinculaPedidosCompra: links the ticked orders of the list: mode "Total" against every
    // item, any other mode against `itemAtual` (an index of `itens`) only. Returns the notices
    // for the lines it skipped (kind "I", linking goes on).
    QStringList VinculaPedidosCompra(const ListaPedidosCompra &lista,
                                     const QList<ItemNFeVinculo> &itens, const QString &modo,
                                     int itemAtual = -1);
    // After the lookup: when it was concluded, the link starts again from the ticked orders
    // in mode "Total". The notices of VinculaPedidosCompra.
    QStringList AplicaConsultaConcluida(const ListaPedidosCompra &lista,
                                        const QList<ItemNFeVinculo> &itens);
    // An order and item typed into a new line of the item: `encontrados` is the item's search
    // restricted to them. Not found: the line's order and item are cleared and the message is
    // returned as `recusa`; found: the typed line gives way to the order's lines of the
    // item's product.
    struct ResultadoDigitado {
        std::optional<QString> recusa;
        QStringList avisos;
    };
    ResultadoDigitado VinculaPedidoDigitado(int indiceLinha, ListaPedidosCompra encontrados,
                                            const QList<ItemNFeVinculo> &itens, int itemAtual);

    void InsereVinculoPedido(const ItemPedidoCompraLista &linhaPedido,
                             const ItemNFeVinculo &item);
    void RegistraPedidoVinculado(int empresa, int pedido);

    // A line the clerk starts under an item (no order yet); its index.
    int NovaLinha(const ItemNFeVinculo &item);
    // A line posted from the grid.
    void PostaLinha(int indice, const LinhaPedCompra &linha);
    // Removes a line and the validation; an order no line names any more leaves the linked
    // orders.
    void ExcluiLinha(int indice);
    void ExcluiLinhasSemPedido();

    // "Valida Compras": reads the parameters and the linked orders' rule, then checks.
    ResultadoValidaCompras ValidaCompras(db::Database &db, const QList<ItemNFeVinculo> &itens);
    // The check over what was read. Each line's earlier results are cleared first.
    ResultadoValidaCompras ValidaComprasSobre(const QList<ItemNFeVinculo> &itens,
                                              const ParametrosAceiteCompras &params,
                                              const PedidosLidos &lidos);

private:
    void removePedidosSemLinha();
    bool validado_ = false;
};

} // namespace tarvo::receipt
