// The counting window's plain item entry: adding a product through the entry edits, editing an
// item's quantity and cost in the grid, the item buttons' browse and entry states.

#include "inventory/ui/frm_transacao_avulsa_contagem.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "stock/counting_rules.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>

namespace tarvo::inventory {

namespace {

constexpr int kQtdColumn = 2;
constexpr int kCustoColumn = 9;

bool isItemEditColumn(int column)
{
    return column == kQtdColumn || column == kCustoColumn;
}

QStandardItem *itemCell(const QVariant &value)
{
    auto *cell = new QStandardItem;
    cell->setData(value, Qt::DisplayRole);
    cell->setEditable(false);
    return cell;
}

QStandardItem *itemNumberCell(double value, int decimals)
{
    QStandardItem *cell = itemCell(formatFloat(value, decimals));
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return cell;
}

// The quantity and cost cells take a decimal of their places, as the entry edits do.
class ItemCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setValidator(TfrmTransacaoAvulsaContagem::decimalValidator(
            index.column() == kQtdColumn ? 3 : 2, edit));
        return edit;
    }
};

} // namespace

QValidator *TfrmTransacaoAvulsaContagem::decimalValidator(int places, QObject *parent)
{
    // Dots group thousands, as the grid shows them.
    return new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9.]{0,18}(,[0-9]{0,%1})?").arg(places)), parent);
}

void TfrmTransacaoAvulsaContagem::setupItemGrid()
{
    grdItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *delegate = new ItemCellDelegate(grdItens);
    grdItens->setItemDelegateForColumn(kQtdColumn, delegate);
    grdItens->setItemDelegateForColumn(kCustoColumn, delegate);
    connect(grdItens->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                ui::guarded([&] { itemGridCurrentChanged(current, previous); });
            });
    connect(itemsModel_, &QStandardItemModel::itemChanged, this,
            [this](QStandardItem *cell) { itemCellChanged(cell); });
    edtCodProd->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtCodProd));
    edtQtd->setValidator(decimalValidator(3, edtQtd));
    edtCusto->setValidator(decimalValidator(2, edtCusto));
}

void TfrmTransacaoAvulsaContagem::fillItemGrid()
{
    // The grid is rebuilt from the count: a row in edit is posted first, as leaving it does.
    finishItemEdit(true);
    itemsModel_->removeRows(0, itemsModel_->rowCount());
    for (const stock::ItemContagem &item : count_.items)
        itemsModel_->appendRow({itemCell(item.product), itemCell(item.description),
                                itemNumberCell(item.quantity, 3), itemCell(item.unit),
                                itemCell(item.ean), itemCell(item.conversionUnit),
                                itemNumberCell(item.factor, 3), itemCell(item.packUnit),
                                itemNumberCell(item.packFactor, 3), itemNumberCell(item.cost, 2)});
}

void TfrmTransacaoAvulsaContagem::showItemRow(int row)
{
    if (row < 0 || row >= count_.items.size() || row >= itemsModel_->rowCount())
        return;
    const stock::ItemContagem &item = count_.items.at(row);
    for (const auto &[column, text] : {std::pair{kQtdColumn, formatFloat(item.quantity, 3)},
                                       {kCustoColumn, formatFloat(item.cost, 2)}}) {
        QStandardItem *cell = itemsModel_->item(row, column);
        cell->setEditable(false);
        cell->setText(text);
    }
}

void TfrmTransacaoAvulsaContagem::setItemEntry(bool entry)
{
    itemEntry_ = entry;
    applyItemButtons();
}

void TfrmTransacaoAvulsaContagem::applyItemButtons()
{
    for (QPushButton *b : {btnAdicionar, btnEditarItem, btnExcluirItem, btnProcessar})
        b->setEnabled(editing_ && !itemEntry_);
    for (QPushButton *b : {btnSalvarItem, btnCancelarItem})
        b->setEnabled(editing_ && itemEntry_);
    // The entry edits take a new item only; a row in edit is edited in the grid.
    const bool newItem = editing_ && itemEntry_ && itemEdit_.row < 0;
    for (QLineEdit *edit : {edtCodProd, edtQtd, edtCusto})
        edit->setEnabled(newItem);
}

void TfrmTransacaoAvulsaContagem::clearItemEdits()
{
    for (QLineEdit *edit : {edtCodProd, edtDescricao, edtQtd, edtCusto})
        edit->clear();
}

void TfrmTransacaoAvulsaContagem::itemGridCurrentChanged(const QModelIndex &current,
                                                         const QModelIndex &previous)
{
    if (!current.isValid())
        return;
    const bool editColumn = isItemEditColumn(current.column());
    // Leaving the row in edit, or its quantity and cost, posts it (a quantity of 0 cancels).
    if (itemEdit_.row >= 0) {
        if (current.row() != itemEdit_.row || !editColumn)
            finishItemEdit(true);
    } else if (current.row() != previous.row()) {
        setItemEntry(false);
    }
    if (editing_ && editColumn)
        beginItemEdit(current.row(), current.column());
}

void TfrmTransacaoAvulsaContagem::itemCellChanged(QStandardItem *cell)
{
    if (cell->row() != itemEdit_.row || !isItemEditColumn(cell->column()))
        return;
    const double value = ValorDigitado(cell->text()).value_or(0);
    if (cell->column() == kQtdColumn)
        itemEdit_.quantity = value;
    else
        itemEdit_.cost = value;
}

void TfrmTransacaoAvulsaContagem::beginItemEdit(int row, int column)
{
    if (!editing_ || row < 0 || row >= count_.items.size() || row >= itemsModel_->rowCount())
        return;
    if (itemEdit_.row >= 0 && itemEdit_.row != row)
        finishItemEdit(true);
    if (itemEdit_.row != row) {
        // Editable before the row is marked, so the flag change is not read as a typed value.
        itemsModel_->item(row, kQtdColumn)->setEditable(true);
        itemsModel_->item(row, kCustoColumn)->setEditable(true);
        const stock::ItemContagem &item = count_.items.at(row);
        itemEdit_ = {row, item.quantity, item.cost};
        clearItemEdits();
        setItemEntry(true);
    }
    const QModelIndex index = itemsModel_->index(row, column);
    if (grdItens->currentIndex() != index)
        grdItens->setCurrentIndex(index); // comes back here through the current change
    else if (!grdItens->indexWidget(index))
        grdItens->edit(index);
}

void TfrmTransacaoAvulsaContagem::closeItemEditor(bool commit)
{
    const QModelIndex index = grdItens->currentIndex();
    QWidget *editor = index.isValid() ? grdItens->indexWidget(index) : nullptr;
    if (!editor)
        return;
    QAbstractItemDelegate *delegate = grdItens->itemDelegateForIndex(index);
    if (commit)
        Q_EMIT delegate->commitData(editor);
    Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TfrmTransacaoAvulsaContagem::finishItemEdit(bool post)
{
    if (itemEdit_.row < 0)
        return;
    closeItemEditor(post);
    const ItemEdit edit = itemEdit_;
    itemEdit_ = ItemEdit();
    if (post)
        count_.AlteraItem(edit.row, edit.quantity, edit.cost);
    showItemRow(edit.row);
    setItemEntry(false);
}

void TfrmTransacaoAvulsaContagem::btnAdicionarClick()
{
    if (!editing_)
        return;
    finishItemEdit(false);
    readHeaderControls();
    const stock::TRyInventId id = inventoryId(false);
    QStringList missing;
    if (id.branch <= 0)
        missing << QStringLiteral(" - Selecionar a Filial");
    if (!id.entryDate.isValid())
        missing << QStringLiteral(" - Selecionar a Data de Entrada");
    if (!missing.isEmpty()) {
        MensagemSistema(QStringLiteral("Antes de adicionar itens é preciso:\r\n") +
                            missing.join(QStringLiteral("\r\n")),
                        QStringLiteral("I"));
        return;
    }
    QString text;
    if (!stock::TRyConferenciaInventario::VerificaFechamentoCustoMedio(db_, id.company, id.branch,
                                                                       text, id.entryDate.date())) {
        MensagemSistema(QStringLiteral("O sistema está parametrizado para obter o custo médio para "
                                       "indicação no inventário, porém há problemas em consultar "
                                       "os valores:\r\n") +
                            text,
                        QStringLiteral("I"));
        edtData->setFocus();
        return;
    }
    clearItemEdits();
    setItemEntry(true);
    edtCodProd->setFocus();
}

void TfrmTransacaoAvulsaContagem::edtCodProdExit()
{
    const QString text = edtCodProd->text().trimmed();
    if (!editing_ || text.isEmpty())
        return;
    bool ok = false;
    const int product = text.toInt(&ok);
    const auto refuse = [this](const QString &message) {
        MensagemSistema(message, QStringLiteral("I"));
        clearItemEdits();
        edtCodProd->setFocus();
    };
    if (!ok || product == 0)
        return refuse(QStringLiteral("O Código do Produto informado é inválido."));
    for (const stock::ItemContagem &item : count_.items)
        if (item.product == product)
            return refuse(QStringLiteral("O Produto %1 já foi adicionado.").arg(product));
    const auto found = stock::ProdutoParaContagem(db_, db::currentCompany(), product);
    if (!found)
        return refuse(QStringLiteral("O Produto %1 não está cadastrado.").arg(product));
    if (found->hasMaster)
        return refuse(
            QStringLiteral("Não é permitido realizar contagem para produtos que contenham "
                           "produto mestre vinculado!\rA contagem deve ser centralizada no "
                           "produto mestre."));
    const stock::TRyInventId id = inventoryId(false);
    double cost = 0;
    try {
        cost = stock::TRyConferenciaInventario::CustoProduto(db_, id.company, id.branch,
                                                             id.entryDate.date(), product);
    } catch (const std::exception &e) {
        return refuse(QString::fromUtf8(e.what()));
    }
    edtDescricao->setText(found->description);
    edtCusto->setText(formatFloat(cost, 2));
    edtQtd->setFocus();
}

void TfrmTransacaoAvulsaContagem::btnEditarItemClick()
{
    if (!editing_ || count_.items.isEmpty())
        return;
    const int row = std::max(grdItens->currentIndex().row(), 0);
    beginItemEdit(row, kQtdColumn);
}

void TfrmTransacaoAvulsaContagem::btnSalvarItemClick()
{
    if (!editing_)
        return;
    const QString quantityMessage =
        db::currentNickname() + QStringLiteral(", informe a quantidade do produto selecionado.");
    if (itemEdit_.row >= 0) {
        // What is typed in the open cell counts.
        closeItemEditor(true);
        if (!(ArredondaValor(itemEdit_.quantity, 3) > 0)) {
            MensagemSistema(quantityMessage, QStringLiteral("I"));
            beginItemEdit(itemEdit_.row, kQtdColumn);
            return;
        }
        finishItemEdit(true);
    } else {
        if (edtCodProd->text().trimmed().isEmpty()) {
            MensagemSistema(db::currentNickname() +
                                QStringLiteral(", informe o produto que deseja."),
                            QStringLiteral("I"));
            return;
        }
        if (edtQtd->text().trimmed().isEmpty()) {
            MensagemSistema(quantityMessage, QStringLiteral("I"));
            return;
        }
        const auto found = stock::ProdutoParaContagem(db_, db::currentCompany(),
                                                      edtCodProd->text().trimmed().toInt());
        if (!found || found->hasMaster)
            return edtCodProdExit();
        stock::ItemContagem item;
        item.product = found->product;
        item.description = found->description;
        item.unit = found->unit;
        item.conversionUnit = found->conversionUnit;
        item.factor = found->factor;
        item.packUnit = found->packUnit;
        item.packFactor = found->packFactor;
        item.ean = found->ean;
        item.quantity = ArredondaValor(ValorDigitado(edtQtd->text()).value_or(0), 3);
        item.cost = ArredondaValor(ValorDigitado(edtCusto->text()).value_or(0), 4);
        count_.items << item;
        fillItemGrid();
    }
    rememberedDate_ = count_.header.value(QStringLiteral("DATA")).toDateTime().date();
    clearItemEdits();
    setItemEntry(false);
}

void TfrmTransacaoAvulsaContagem::btnCancelarItemClick()
{
    finishItemEdit(false);
    clearItemEdits();
    setItemEntry(false);
    applyEnabling();
}

void TfrmTransacaoAvulsaContagem::btnExcluirItemClick()
{
    finishItemEdit(false);
    const int row = grdItens->currentIndex().row();
    if (!editing_ || row < 0 || row >= count_.items.size())
        return;
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este Registro?"),
                            QStringLiteral("S")))
        return;
    count_.items.removeAt(row);
    fillItemGrid();
}

} // namespace tarvo::inventory
