#include "framework/report/ui/pivot_grid.h"

#include "framework/core/format_float.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarvo::report {

namespace {

const QStringList kAreas{QStringLiteral("Coluna"), QStringLiteral("Linha"), QStringLiteral("Filtro"),
                         QStringLiteral("Dados")};

QString cellText(const QVariant &v, const QString &mask)
{
    if (v.isNull())
        return QString();
    if (!mask.isEmpty())
        return formatFloat(mask, v.toDouble());
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return v.toString();
}

} // namespace

PivotGrid::PivotGrid(QWidget *parent) : QTableWidget(parent)
{
    setObjectName(QStringLiteral("cxdbpvgrdAnaliseProdutos"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    verticalHeader()->setVisible(false);
    connect(this, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { toggleGroup(row, column); });
}

void PivotGrid::moveField(const QString &id, PivotArea area, int areaIndex, bool visible)
{
    const PivotField *f = model_.field(id);
    if (!f)
        return;
    const bool moved = f->area != area || f->areaIndex != areaIndex || f->visible != visible;
    model_.place(id, area, areaIndex, visible);
    if (moved)
        Q_EMIT fieldMoved(id);
}

void PivotGrid::toggleGroup(int row, int level)
{
    if (row < 0 || row >= table_.rows.size() || level < 0 ||
        level >= table_.rowFieldCount - 1 || table_.totalRows.value(row))
        return;
    const int collapsedAt = table_.collapsedLevel.value(row, -1);
    if (collapsedAt > 0 && level >= collapsedAt)
        level = collapsedAt - 1;
    QStringList key;
    for (int i = 0; i <= level; ++i) {
        const QVariant &v = table_.rows[row][i];
        key.append(v.isNull() ? QString() : v.toString());
    }
    model_.setCollapsed(key, !model_.isCollapsed(key));
    refresh();
}

void PivotGrid::setPivotModel(PivotModel model)
{
    model_ = std::move(model);
    refresh();
}

void PivotGrid::setRows(db::RowSet rows)
{
    rows_ = std::move(rows);
    refresh();
}

void PivotGrid::refresh()
{
    table_ = buildPivotTable(model_, rows_.columns, rows_.rows);
    clear();
    setColumnCount(static_cast<int>(table_.headers.size()));
    setHorizontalHeaderLabels(table_.headers);
    setRowCount(static_cast<int>(table_.rows.size()));
    for (int r = 0; r < table_.rows.size(); ++r) {
        const QVariantList &line = table_.rows[r];
        for (int c = 0; c < line.size(); ++c) {
            auto *item = new QTableWidgetItem(cellText(line[c], table_.masks.value(c)));
            if (!table_.masks.value(c).isEmpty())
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (table_.totalRows.value(r) || table_.totalColumns.value(c)) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            if (c < table_.rowFieldCount - 1)
                item->setToolTip(QStringLiteral("Clique duas vezes para recolher ou expandir"));
            setItem(r, c, item);
        }
    }
    const PivotField *first = model_.firstRowField();
    const QString caption = first ? first->caption : QString();
    if (caption != firstRow_) {
        firstRow_ = caption;
        Q_EMIT firstRowFieldChanged(caption);
    }
}

PivotFieldChooser::PivotFieldChooser(PivotGrid *grid, QWidget *parent)
    : QDockWidget(QStringLiteral("Campos"), parent), grid_(grid)
{
    setObjectName(QStringLiteral("frmEscolhaCampos"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    // Placed by its owner over the window: floating, as the grid's own customisation window.
    setFloating(true);
    auto *conteudo = new QWidget(this);
    setWidget(conteudo);
    auto *layout = new QVBoxLayout(conteudo);
    lista = new QTableWidget(conteudo);
    lista->setObjectName(QStringLiteral("lstCampos"));
    lista->setColumnCount(4);
    lista->setHorizontalHeaderLabels({QStringLiteral("Campo"), QStringLiteral("Área"),
                                      QStringLiteral("Posição"), QStringLiteral("Exibir")});
    lista->verticalHeader()->setVisible(false);
    lista->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(lista);
    auto *botoes = new QDialogButtonBox(conteudo);
    QPushButton *aplicar = botoes->addButton(QStringLiteral("Aplicar"), QDialogButtonBox::ApplyRole);
    aplicar->setObjectName(QStringLiteral("btnAplicar"));
    QPushButton *fechar = botoes->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
    connect(aplicar, &QPushButton::clicked, this, &PivotFieldChooser::apply);
    connect(fechar, &QPushButton::clicked, this, &QWidget::hide);
    layout->addWidget(botoes);
    load();
}

void PivotFieldChooser::load()
{
    const QList<PivotField> &fields = grid_->model().fields();
    lista->setRowCount(static_cast<int>(fields.size()));
    for (int i = 0; i < fields.size(); ++i) {
        const PivotField &f = fields[i];
        auto *nome = new QTableWidgetItem(f.caption);
        nome->setFlags(nome->flags() & ~Qt::ItemIsEditable);
        nome->setData(Qt::UserRole, f.id);
        lista->setItem(i, 0, nome);
        auto *area = new QComboBox(lista);
        area->addItems(kAreas);
        area->setCurrentIndex(static_cast<int>(f.area));
        area->setEnabled(!f.control);
        lista->setCellWidget(i, 1, area);
        auto *indice = new QSpinBox(lista);
        indice->setRange(0, 999);
        indice->setValue(f.areaIndex);
        lista->setCellWidget(i, 2, indice);
        auto *exibir = new QCheckBox(lista);
        exibir->setChecked(f.visible);
        lista->setCellWidget(i, 3, exibir);
    }
}

void PivotFieldChooser::apply()
{
    for (int i = 0; i < lista->rowCount(); ++i) {
        const QString id = lista->item(i, 0)->data(Qt::UserRole).toString();
        const auto *area = static_cast<QComboBox *>(lista->cellWidget(i, 1));
        const auto *indice = static_cast<QSpinBox *>(lista->cellWidget(i, 2));
        const auto *exibir = static_cast<QCheckBox *>(lista->cellWidget(i, 3));
        grid_->moveField(id, static_cast<PivotArea>(area->currentIndex()), indice->value(),
                         exibir->isChecked());
    }
    grid_->refresh();
}

} // namespace tarvo::report
