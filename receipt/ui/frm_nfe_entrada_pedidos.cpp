// The purchase-order part of the incoming NF-e window: "Pedido de Compra", the link grid under
// the current item and "Valida Compras". The receipt does the work; this part asks, shows the
// lookup and refreshes the grids.

#include "receipt/ui/frm_nfe_entrada.h"

#include "framework/core/messages.h"
#include "receipt/ui/pedidos_compra_item_model.h"
#include "stock/ui/tf_ctrlcompra.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>

namespace tarvo::receipt {

QWidget *TfrmNFeEntrada::montaPedidosCompra(QWidget *pai)
{
    wwdbgrdPedCompra = new QTableView(pai);
    wwdbgrdPedCompra->setObjectName(QStringLiteral("wwdbgrdPedCompra"));
    pedidosItem_ = new PedidosCompraItemModel(*recebimento_, this);
    wwdbgrdPedCompra->setModel(pedidosItem_);
    wwdbgrdPedCompra->verticalHeader()->setVisible(false);
    wwdbgrdPedCompra->horizontalHeader()->setStretchLastSection(true);
    wwdbgrdPedCompra->setEditTriggers(QAbstractItemView::DoubleClicked |
                                      QAbstractItemView::EditKeyPressed |
                                      QAbstractItemView::AnyKeyPressed);
    wwdbgrdPedCompra->setMinimumHeight(70);
    wwdbgrdPedCompra->setMaximumHeight(110);
    actNovaLinhaPedido = new QAction(QStringLiteral("Novo vínculo"), wwdbgrdPedCompra);
    actNovaLinhaPedido->setObjectName(QStringLiteral("actNovaLinhaPedido"));
    actNovaLinhaPedido->setShortcut(QKeySequence(Qt::Key_Insert));
    actNovaLinhaPedido->setShortcutContext(Qt::WidgetShortcut);
    actExcluiLinhaPedido = new QAction(QStringLiteral("Excluir vínculo"), wwdbgrdPedCompra);
    actExcluiLinhaPedido->setObjectName(QStringLiteral("actExcluiLinhaPedido"));
    actExcluiLinhaPedido->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    actExcluiLinhaPedido->setShortcutContext(Qt::WidgetShortcut);
    wwdbgrdPedCompra->addAction(actNovaLinhaPedido);
    wwdbgrdPedCompra->addAction(actExcluiLinhaPedido);
    wwdbgrdPedCompra->setContextMenuPolicy(Qt::ActionsContextMenu);
    return wwdbgrdPedCompra;
}

void TfrmNFeEntrada::ligaPedidosCompra()
{
    connect(btnPedidosCompras, &QPushButton::clicked, this, [this] { pedidosCompra(); });
    connect(btnValidaCompras, &QPushButton::clicked, this, [this] { validaCompras(); });
    connect(actNovaLinhaPedido, &QAction::triggered, this, [this] { novaLinhaPedido(); });
    connect(actExcluiLinhaPedido, &QAction::triggered, this, [this] { excluiLinhaPedido(); });
    connect(wwdbgridItensEntrada->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { mostraPedidosDoItem(); });
    // After the edit has closed: the typed line gives way to the order's lines.
    connect(pedidosItem_, &PedidosCompraItemModel::pedidoDigitado, this,
            [this](int linha) { pedidoDigitado(linha); }, Qt::QueuedConnection);
    // Leaving "Código" of a line without order opens the item's lookup.
    connect(wwdbgrdPedCompra->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &atual, const QModelIndex &anterior) {
                if (!anterior.isValid() || anterior.column() != 0 || atual.column() == 0)
                    return;
                const int linha = pedidosItem_->linhaDoVinculo(anterior.row());
                const QList<LinhaPedCompra> &linhas = recebimento_->vinculoPedidosCompra.cdsPedCompra;
                if (linha >= 0 && linhas.at(linha).PEDIDO <= 0)
                    QTimer::singleShot(0, this, [this, linha] { consultaPedidosDoItem(linha); });
            });
}

int TfrmNFeEntrada::itemAtual() const
{
    const QModelIndex atual = wwdbgridItensEntrada->currentIndex();
    return atual.isValid() ? atual.row() : -1;
}

void TfrmNFeEntrada::mostraPedidosDoItem()
{
    pedidosItem_->mostraItem(itemAtual());
    mostraValidacao();
}

void TfrmNFeEntrada::mostraValidacao()
{
    // The button's Tag and glyph: 1 validated, 0 not.
    const bool validado = recebimento_->vinculoPedidosCompra.validado();
    btnValidaCompras->setProperty("Tag", validado ? 1 : 0);
    btnValidaCompras->setIcon(style()->standardIcon(validado ? QStyle::SP_DialogApplyButton
                                                             : QStyle::SP_BrowserReload));
    mostraMarcasRecalculo();
}

void TfrmNFeEntrada::pedidosCompra()
{
    NFeEntrada &r = *recebimento_;
    const QString pergunta = r.vinculoPedidosCompra.PerguntaPedidosJaVinculados();
    if (!pergunta.isEmpty() && !ConfirmacaoSistema(pergunta))
        return;
    std::optional<ListaPedidosCompra> lista = r.PedidosParaConsulta();
    if (lista && stock::ConsultaPedidosAprovados(db_, *lista, this))
        r.ConcluiConsultaPedidos(*lista);
    mostraPedidosDoItem();
    aplicaFoco();
}

void TfrmNFeEntrada::consultaPedidosDoItem(int linhaVinculo)
{
    NFeEntrada &r = *recebimento_;
    const int item = itemAtual();
    if (linhaVinculo < 0 || linhaVinculo >= r.vinculoPedidosCompra.cdsPedCompra.size() ||
        r.vinculoPedidosCompra.cdsPedCompra.at(linhaVinculo).PEDIDO > 0)
        return;
    std::optional<ListaPedidosCompra> lista = r.PedidosParaConsultaDoItem(item);
    if (lista && stock::ConsultaPedidosAprovados(db_, *lista, this))
        r.ConcluiConsultaPedidosDoItem(*lista, item);
    mostraPedidosDoItem();
    aplicaFoco();
}

void TfrmNFeEntrada::pedidoDigitado(int linhaVinculo)
{
    recebimento_->VinculaPedidoDigitado(linhaVinculo, itemAtual());
    mostraPedidosDoItem();
    aplicaFoco();
}

void TfrmNFeEntrada::novaLinhaPedido()
{
    NFeEntrada &r = *recebimento_;
    const QList<ItemNFeVinculo> itens = r.itensVinculoPedidos();
    const int item = itemAtual();
    if (item < 0 || item >= itens.size())
        return;
    const int linha = r.vinculoPedidosCompra.NovaLinha(itens.at(item));
    mostraPedidosDoItem();
    for (int row = 0; row < pedidosItem_->rowCount(); ++row)
        if (pedidosItem_->linhaDoVinculo(row) == linha) {
            wwdbgrdPedCompra->setFocus();
            wwdbgrdPedCompra->setCurrentIndex(pedidosItem_->index(row, 0));
        }
}

void TfrmNFeEntrada::excluiLinhaPedido()
{
    const int linha = pedidosItem_->linhaDoVinculo(wwdbgrdPedCompra->currentIndex().row());
    if (linha < 0)
        return;
    recebimento_->vinculoPedidosCompra.ExcluiLinha(linha);
    mostraPedidosDoItem();
}

void TfrmNFeEntrada::validaCompras()
{
    recebimento_->ValidaCompras();
    mostraPedidosDoItem();
    aplicaFoco();
}

} // namespace tarvo::receipt
