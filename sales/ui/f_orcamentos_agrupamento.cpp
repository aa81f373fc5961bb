// The order list grouped by a column: with chkAgrupamento checked the listed orders show under
// one branch per value of the last clicked column, in a tree laid over the grid; the rows and
// columns are the grid's own. Also the refresh on activation and the main data module's
// datasets the list opens with itself.

#include "sales/ui/f_orcamentos.h"

#include "framework/db/dataset_model.h"
#include "framework/ui/tarvo_application.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// The function-local static is built at the first call, so the source can be set or read at any
// moment of the program's start.
std::function<DadosKelmListaPedidos()> &fonteDadosKelm()
{
    static std::function<DadosKelmListaPedidos()> fonte;
    return fonte;
}

// Null members are skipped, so callers can use each pointer in the list without testing it.
QList<db::Dataset *> compartilhados(const DadosKelmListaPedidos &d)
{
    QList<db::Dataset *> out;
    for (db::Dataset *ds : {d.tbCida, d.tb_cpg, d.tb_cpg_it})
        if (ds)
            out << ds;
    return out;
}

} // namespace

void setProgramOrderListDatasets(std::function<DadosKelmListaPedidos()> source)
{
    fonteDadosKelm() = std::move(source);
}

DadosKelmListaPedidos programOrderListDatasets()
{
    return fonteDadosKelm() ? fonteDadosKelm()() : DadosKelmListaPedidos{};
}

// Datasets found already open are not noted in abertosKelm_, which is how fechaDadosKelm knows to
// leave them to whoever opened them.
void TF_orcamentos::abreDadosKelm()
{
    for (db::Dataset *d : compartilhados(programOrderListDatasets()))
        if (!d->Active()) {
            d->Open();
            abertosKelm_ << d;
        }
}

void TF_orcamentos::fechaDadosKelm()
{
    // Only what this window opened, and not while another window edits it.
    const QList<db::Dataset *> proprios = compartilhados(programOrderListDatasets());
    // The membership test comes first on purpose: a noted pointer that the source no longer
    // supplies is compared but not dereferenced.
    for (db::Dataset *d : std::as_const(abertosKelm_))
        if (proprios.contains(d) && d->Active() && d->State() == db::DatasetState::Browse)
            d->Close();
    // Datasets left open above are forgotten too, so a later call does not try them again.
    abertosKelm_.clear();
}

// The tree starts hidden and its model empty; AjustaAgrupamento fills it and swaps it with the
// grid.
void TF_orcamentos::buildAgrupamento()
{
    chkAgrupamento = new QCheckBox(u"Agrupar pela coluna"_s, this);
    chkAgrupamento->setObjectName(u"chkAgrupamento"_s);
    chkAgrupamento->setToolTip(u"Agrupa os pedidos pela última coluna clicada"_s);
    grdAgrupada = new QTreeView(this);
    grdAgrupada->setObjectName(u"dbGridAgrupada"_s);
    grdAgrupada->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAgrupada->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAgrupada->setAlternatingRowColors(true);
    grdAgrupada->setUniformRowHeights(true);
    grdAgrupada->header()->setFont(grdPedidos->horizontalHeader()->font());
    grdAgrupada->hide();
    agrupado_ = new QStandardItemModel(this);
    grdAgrupada->setModel(agrupado_);
    connect(chkAgrupamento, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { chkAgrupamentoClick(); }); });
    connect(grdAgrupada, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        // Order rows keep their number in the first cell under Qt::UserRole. Branch rows have
        // nothing there, so a double click on one stops here. For an order, Locate first makes it
        // the dataset's current one, because dbGridMainDblClick is given no number.
        const QVariant order = index.siblingAtColumn(0).data(Qt::UserRole);
        if (order.isValid() && adodtsPedidos.Locate(u"COD_PED"_s, order.toInt()))
            ui::guarded([this] { dbGridMainDblClick(); });
    });
}

void TF_orcamentos::chkAgrupamentoClick()
{
    if (!colunaOrdem_.isEmpty())
        TituloClicado(colunaOrdem_);
    ConsultaPedidos();
}

void TF_orcamentos::AgrupaPelaColuna(const QString &fieldName)
{
    colunaAgrupamento_ = fieldName;
    AjustaAgrupamento();
}

void TF_orcamentos::AjustaAgrupamento()
{
    if (!grdAgrupada)
        return;
    // A column the model does not have gives a negative index, which counts as no grouping and
    // brings the plain grid back.
    const int coluna = model_->columnOf(colunaAgrupamento_);
    const bool agrupa = chkAgrupamento->isChecked() && coluna >= 0 && adodtsPedidos.Active();
    // Cleared in both cases, so a hidden tree holds no old orders. It also drops the header
    // labels, so they have to be set after it.
    agrupado_->clear();
    if (!agrupa) {
        grdAgrupada->hide();
        grdPedidos->show();
        return;
    }
    const int colunas = model_->columnCount();
    QStringList titulos;
    for (int c = 0; c < colunas; ++c)
        titulos << model_->headerData(c, Qt::Horizontal).toString();
    agrupado_->setHorizontalHeaderLabels(titulos);
    const int pedidoCol = model_->columnOf(u"COD_PED"_s);
    // Branches in the order the list shows their first order.
    QHash<QString, QStandardItem *> grupos;
    // The hash finds a branch by its value but has no order of its own; this list keeps the
    // branches for the labelling pass.
    QList<QStandardItem *> ordem;
    for (int r = 0; r < model_->rowCount(); ++r) {
        const QString valor = model_->index(r, coluna).data(Qt::DisplayRole).toString();
        QStandardItem *grupo = grupos.value(valor);
        if (!grupo) {
            grupo = new QStandardItem;
            // Without a role, setData stores under Qt::UserRole + 1. The raw value waits there for
            // the label, and Qt::UserRole stays empty, which marks the row as a branch for the
            // double click.
            grupo->setData(valor);
            grupos.insert(valor, grupo);
            ordem << grupo;
            QList<QStandardItem *> linha{grupo};
            for (int c = 1; c < colunas; ++c)
                linha << new QStandardItem;
            agrupado_->appendRow(linha);
        }
        QList<QStandardItem *> filho;
        for (int c = 0; c < colunas; ++c) {
            const QModelIndex i = model_->index(r, c);
            auto *item = new QStandardItem(i.data(Qt::DisplayRole).toString());
            item->setTextAlignment(Qt::Alignment(i.data(Qt::TextAlignmentRole).toInt()));
            filho << item;
        }
        // The number goes into the first cell whatever column is shown there, so the double click
        // can find it without knowing the column order.
        if (pedidoCol >= 0)
            filho.first()->setData(model_->index(r, pedidoCol).data(Qt::EditRole), Qt::UserRole);
        grupo->appendRow(filho);
    }
    const QString titulo = model_->headerData(coluna, Qt::Horizontal).toString();
    // Labelled after the rows are in, when each count is final. With the title "Situação", the
    // value "Aberta" and three orders the branch reads "Situação: Aberta (3)"; an empty value
    // reads "(vazio)".
    for (QStandardItem *g : std::as_const(ordem)) {
        const QString valor = g->data().toString();
        g->setText(u"%1: %2 (%3)"_s.arg(titulo, valor.isEmpty() ? u"(vazio)"_s : valor)
                       .arg(g->rowCount()));
        QFont negrito = g->font();
        negrito.setBold(true);
        g->setFont(negrito);
    }
    for (int c = 0; c < colunas; ++c)
        grdAgrupada->setColumnWidth(c, grdPedidos->columnWidth(c));
    grdAgrupada->expandAll();
    grdAgrupada->setFirstColumnSpanned(0, QModelIndex(), false);
    // The span lets a branch's label run over the whole row instead of being cut at the first
    // column's width. It is set per row, so the rows must exist by now.
    for (int g = 0; g < agrupado_->rowCount(); ++g)
        grdAgrupada->setFirstColumnSpanned(g, QModelIndex(), true);
    grdPedidos->hide();
    grdAgrupada->show();
}

// With the customer-service page in front, activation leaves the lists as they are.
void TF_orcamentos::FormActivate()
{
    if (!AtendimentoCliente())
        RadioButton2Click();
}

// Safe to call again: the flag prevents a second connection, which would refresh twice per
// activation. While no QMdiSubWindow is found among the parents the flag stays false, so a later
// call, once the window is placed in one, can still connect.
void TF_orcamentos::ligaAtivacao()
{
    if (ativacaoLigada_)
        return;
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
            connect(sub, &QMdiSubWindow::aboutToActivate, this,
                    [this] { ui::guarded([this] { FormActivate(); }); });
            ativacaoLigada_ = true;
            return;
        }
}

} // namespace tarvo::sales
