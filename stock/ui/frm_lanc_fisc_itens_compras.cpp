// The group "Compras" of the item fiscal detail: the item's links to approved purchase orders,
// made from the lookup of the item's approved orders or from an order and item typed into a
// new row, removed row by row, and tidied when the window closes.

#include "stock/ui/frm_lanc_fisc_itens.h"

#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "stock/tdm_est.h"
#include "stock/ui/tf_ctrlcompra.h"
#include "stock/ui/vinculos_compra_item_model.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo::stock {

using namespace Qt::StringLiterals;

// Builds the group and decides once, from the state at construction, whether the grid can be
// changed. That one answer sets the model, the edit triggers and both actions, so a read-only grid
// refuses typing, Insert and Ctrl+Del alike. The selection model exists only after setModel, which
// is why the column-exit connection comes last.
QGroupBox *TfrmLancFiscItens::montaCompras()
{
    auto *g = new QGroupBox(u"Compras"_s, body());
    g->setObjectName(u"grpCompras"_s);
    auto *v = new QVBoxLayout(g);
    v->setContentsMargins(4, 4, 4, 4);
    wwdbgrdPedCompra = new QTableView(g);
    wwdbgrdPedCompra->setObjectName(u"wwdbgrdPedCompra"_s);
    vinculos_ = new VinculosCompraItemModel(compras_, itemCompras(), wwdbgrdPedCompra);
    // Rows are added, typed and removed only while the item is keyed.
    const bool editavel = editandoItem() && contexto_.compras;
    vinculos_->setEditavel(editavel);
    wwdbgrdPedCompra->setModel(vinculos_);
    wwdbgrdPedCompra->setEditTriggers(editavel ? QAbstractItemView::DoubleClicked |
                                                     QAbstractItemView::EditKeyPressed |
                                                     QAbstractItemView::AnyKeyPressed
                                               : QAbstractItemView::NoEditTriggers);
    wwdbgrdPedCompra->verticalHeader()->hide();
    wwdbgrdPedCompra->horizontalHeader()->setStretchLastSection(true);
    // Narrow number columns, so that the conference text shows in the group's width.
    wwdbgrdPedCompra->horizontalHeader()->setMinimumSectionSize(24);
    const int larguras[] = {44, 32, 36, 46};
    for (int c = 0; c < 4; ++c)
        wwdbgrdPedCompra->setColumnWidth(c, larguras[c]);
    actNovaLinhaPedido = new QAction(u"Novo vínculo"_s, wwdbgrdPedCompra);
    actNovaLinhaPedido->setObjectName(u"actNovaLinhaPedido"_s);
    actNovaLinhaPedido->setShortcut(QKeySequence(Qt::Key_Insert));
    // Widget context makes the shortcut fire only while the grid itself has the focus, so in the
    // window's line edits Insert and Ctrl+Del keep their usual meaning.
    actNovaLinhaPedido->setShortcutContext(Qt::WidgetShortcut);
    actExcluiLinhaPedido = new QAction(u"Excluir vínculo"_s, wwdbgrdPedCompra);
    actExcluiLinhaPedido->setObjectName(u"actExcluiLinhaPedido"_s);
    actExcluiLinhaPedido->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    actExcluiLinhaPedido->setShortcutContext(Qt::WidgetShortcut);
    for (QAction *a : {actNovaLinhaPedido, actExcluiLinhaPedido}) {
        a->setEnabled(editavel);
        wwdbgrdPedCompra->addAction(a);
    }
    wwdbgrdPedCompra->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(actNovaLinhaPedido, &QAction::triggered, this, [this] { NovoVinculoPedido(); });
    connect(actExcluiLinhaPedido, &QAction::triggered, this, [this] { ExcluiVinculoPedido(); });
    // A column left: once the grid has settled (the typed cell committed), as its exit.
    connect(wwdbgrdPedCompra->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &atual, const QModelIndex &anterior) {
                // Moving up or down within a column is not an exit. A current index that becomes
                // invalid has column -1, so that does count as leaving the column.
                if (!anterior.isValid() || atual.column() == anterior.column())
                    return;
                // The link's own index is kept instead of the grid row, because rows may have
                // shifted by the time the timer fires; it is turned back into a row then, and a
                // link no longer shown is ignored. With this window as the timer's context,
                // nothing runs once the window is destroyed.
                const int linha = vinculos_->linhaDoVinculo(anterior.row());
                const int coluna = anterior.column();
                QTimer::singleShot(0, this, [this, linha, coluna] {
                    const int row = vinculos_->rowDoVinculo(linha);
                    if (row >= 0)
                        wwdbgrdPedCompraColExit(row, coluna);
                });
            });
    v->addWidget(wwdbgrdPedCompra);
    return g;
}

// Reads the item afresh on each call, so searches and links use the quantity and product as they
// stand at that moment. The unit comes from the context, and a product code that is not a number
// becomes 0.
receipt::ItemConferenciaCompras TfrmLancFiscItens::itemCompras() const
{
    receipt::ItemConferenciaCompras i;
    i.ITEM = int(numeroItem("ITEM"));
    i.COD_PROD = textoItem("PRODUTO").toInt();
    i.DESCRICAO = textoItem("DESCRICAO");
    i.UNID = contexto_.unidProduto;
    i.QTD = numeroItem("QTD");
    return i;
}

// Takes a link index, not a grid row. If the model no longer shows that link, the grid still gets
// the focus but its current cell stays where it was.
void TfrmLancFiscItens::focaVinculo(int linha, int coluna)
{
    wwdbgrdPedCompra->setFocus();
    const int row = vinculos_->rowDoVinculo(linha);
    if (row >= 0)
        wwdbgrdPedCompra->setCurrentIndex(vinculos_->index(row, coluna));
}

void TfrmLancFiscItens::NovoVinculoPedido()
{
    if (!actNovaLinhaPedido->isEnabled())
        return;
    // The new link must be in the model before it can be focused, so the reload stands between
    // creating it and looking up its row.
    const int linha = compras_.NovoVinculo(itemCompras(), contexto_.lanc);
    vinculos_->recarrega();
    focaVinculo(linha, VinculosCompraItemModel::Pedido);
}

void TfrmLancFiscItens::ExcluiVinculoPedido()
{
    if (!actExcluiLinhaPedido->isEnabled())
        return;
    // With no current cell the row is -1; the negative link index that results ends the method
    // before anything is removed.
    const int linha = vinculos_->linhaDoVinculo(wwdbgrdPedCompra->currentIndex().row());
    if (linha < 0)
        return;
    compras_.ExcluiVinculo(linha);
    vinculos_->recarrega();
}

// Decides what leaving a cell triggers. A row without an order, left at the order column, opens
// the search. Order 812 with item 3 and a blank unit, left at the item column, is looked up as
// typed; once the row has a unit, leaving that column again does not repeat the lookup.
void TfrmLancFiscItens::wwdbgrdPedCompraColExit(int linhaGrade, int coluna)
{
    const int linha = vinculos_->linhaDoVinculo(linhaGrade);
    if (linha < 0 || !contexto_.compras || !editandoItem())
        return;
    const receipt::VinculoCompraMovimento &v = compras_.cdsPedCompra.at(linha);
    if (coluna == VinculosCompraItemModel::Pedido && v.COD_PED_CC <= 0)
        consultaPedidosDoItem(linha);
    else if (coluna == VinculosCompraItemModel::Item && v.COD_PED_CC > 0 && v.IT_COD_PED_CC > 0 &&
             v.UNID.trimmed().isEmpty())
        pedidoDigitado(linha);
}

// Searches by supplier, CNPJ and product, without order or item, then lets the user choose from
// the result. A search that returns no list ends silently, while an empty list is reported and
// puts the user back on the order cell.
void TfrmLancFiscItens::consultaPedidosDoItem(int linha)
{
    const receipt::ItemConferenciaCompras item = itemCompras();
    receipt::FiltroPedidosAprovados filtro;
    filtro.fornecedor = contexto_.fornecedor;
    filtro.cnpj = contexto_.cnpjFornecedor;
    filtro.produto = item.COD_PROD;
    std::optional<receipt::ListaPedidosCompra> lista =
        receipt::PesquisaPedidosMovimento(est_.Connection(), filtro);
    if (!lista)
        return;
    if (lista->isEmpty()) {
        MensagemSistema(receipt::textos_vinculo::semPedidosParaProduto(), u"I"_s);
        focaVinculo(linha, VinculosCompraItemModel::Pedido);
        return;
    }
    // The lookup can process events while it is open, so this window may be gone when it returns.
    // The guard is tested before any member is touched; a lookup not concluded leaves the starting
    // row as it was.
    QPointer<TfrmLancFiscItens> vivo(this);
    const bool concluida = ConsultaPedidosAprovados(est_.Connection(), *lista, this);
    if (!vivo || !concluida)
        return;
    // The empty row the search started from gives way to the orders linked.
    if (linha < compras_.cdsPedCompra.size() &&
        compras_.cdsPedCompra.at(linha).COD_PED_CC <= 0 &&
        compras_.cdsPedCompra.at(linha).IT_COD_PED_CC <= 0)
        compras_.ExcluiVinculo(linha);
    const QStringList recusas = compras_.VinculaPedidosSelecionados(*lista, item, contexto_.lanc);
    // Reloading before the messages lets the grid already show the links that were accepted while
    // the refusals are read out one by one.
    vinculos_->recarrega();
    for (const QString &r : recusas)
        MensagemSistema(r, u"I"_s);
}

void TfrmLancFiscItens::pedidoDigitado(int linha)
{
    const receipt::ItemConferenciaCompras item = itemCompras();
    // This is a reference into the link list, so it is used only to fill the filter and not after
    // the linking call below, which may change that list.
    const receipt::VinculoCompraMovimento &v = compras_.cdsPedCompra.at(linha);
    receipt::FiltroPedidosAprovados filtro;
    filtro.fornecedor = contexto_.fornecedor;
    filtro.cnpj = contexto_.cnpjFornecedor;
    filtro.produto = item.COD_PROD;
    filtro.pedido = v.COD_PED_CC;
    filtro.item = v.IT_COD_PED_CC;
    std::optional<receipt::ListaPedidosCompra> lista =
        receipt::PesquisaPedidosMovimento(est_.Connection(), filtro);
    if (!lista)
        return;
    // The list is moved into the call and must not be read afterwards. The outcome is either a
    // refusal, which returns the user to the item cell, or a link that may carry warnings to show.
    const receipt::ConferenciaComprasMovimento::ResultadoDigitado r =
        compras_.VinculaPedidoDigitado(linha, std::move(*lista), item, contexto_.lanc);
    vinculos_->recarrega();
    if (r.recusa) {
        MensagemSistema(*r.recusa, u"I"_s);
        focaVinculo(linha, VinculosCompraItemModel::Item);
        return;
    }
    for (const QString &aviso : r.avisos)
        MensagemSistema(aviso, u"I"_s);
}

bool TfrmLancFiscItens::fechaVinculos()
{
    if (!contexto_.compras || !editandoItem())
        return true;
    // A row with its order or its item typed and the other missing cannot be left.
    const int atual = vinculos_->linhaDoVinculo(wwdbgrdPedCompra->currentIndex().row());
    if (atual >= 0) {
        const receipt::VinculoCompraMovimento &v = compras_.cdsPedCompra.at(atual);
        // True when exactly one of the two numbers is filled: order 812 with item 0 is refused,
        // while 812 with item 3 passes, and so does a row with both still at 0.
        if ((v.COD_PED_CC > 0) != (v.IT_COD_PED_CC > 0)) {
            MensagemSistema(u"Existe(m) pedido(s) de compra inválido(s) vinculado(s) ao produto, "
                            "verifique antes de continuar!"_s,
                            u"E"_s);
            wwdbgrdPedCompra->setFocus();
            return false;
        }
    }
    // Runs only after the current row has passed, so a half-typed row under the cursor is reported
    // to the user instead of being dropped here. Only the current item's number is passed.
    compras_.ExcluiVinculosIncompletos(itemCompras().ITEM);
    vinculos_->recarrega();
    return true;
}

} // namespace tarvo::stock
