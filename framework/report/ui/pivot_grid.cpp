#include "framework/report/ui/pivot_grid.h"

#include "framework/core/format_float.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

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

// The chooser's list: its rows drag their field out and it takes fields dragged off the grid.
class PivotFieldList : public QTableWidget {
public:
    PivotFieldList(PivotFieldChooser *chooser, QWidget *parent)
        : QTableWidget(parent), chooser_(chooser)
    {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::MoveAction);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
    }

protected:
    QStringList mimeTypes() const override { return {PivotGrid::kFieldMime}; }
    QMimeData *mimeData(const QList<QTableWidgetItem *> &items) const override
    {
        return items.isEmpty() ? nullptr : chooser_->mimeForRow(items.first()->row());
    }
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (event->mimeData()->hasFormat(PivotGrid::kFieldMime))
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (event->mimeData()->hasFormat(PivotGrid::kFieldMime))
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent *event) override
    {
        // From the grid only; a row dropped on its own list changes nothing.
        if (event->source() == this || !event->mimeData()->hasFormat(PivotGrid::kFieldMime))
            return;
        chooser_->dropOnList(QString::fromUtf8(event->mimeData()->data(PivotGrid::kFieldMime)));
        event->acceptProposedAction();
    }

private:
    PivotFieldChooser *chooser_;
};

} // namespace

const QString PivotGrid::kFieldMime = QStringLiteral("application/x-tarvo-campo-pivot");

PivotGrid::PivotGrid(QWidget *parent) : QTableWidget(parent)
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    horizontalHeader()->viewport()->installEventFilter(this);
    setObjectName(QStringLiteral("cxdbpvgrdAnaliseProdutos"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    verticalHeader()->setVisible(false);
    connect(this, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { toggleGroup(row, column); });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int column) { toggleColumnGroup(column); });
}

void PivotGrid::toggleColumnGroup(int column)
{
    const QStringList key = table_.columnKeys.value(column);
    const int foldedAt = table_.columnCollapsedLevel.value(column, -1);
    if (foldedAt > 0) {
        model_.setColumnCollapsed(key, false);
    } else {
        if (key.size() < 2)
            return;
        model_.setColumnCollapsed(key.mid(0, key.size() - 1), true);
    }
    refresh();
}

void PivotGrid::setFixedWidths(int dataColumn, int grandTotal)
{
    dataWidth_ = dataColumn;
    grandTotalWidth_ = grandTotal;
    refresh();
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
    // Fixed, so the program's grid defaults, which fit the columns to their texts, leave them.
    if (dataWidth_ > 0 || grandTotalWidth_ > 0) {
        for (int c = 0; c < columnCount(); ++c) {
            const int width = c < table_.rowFieldCount     ? 0
                              : table_.totalColumns.value(c) ? grandTotalWidth_
                                                             : dataWidth_;
            horizontalHeader()->setSectionResizeMode(c, width > 0 ? QHeaderView::Fixed
                                                                  : QHeaderView::Interactive);
            if (width > 0)
                setColumnWidth(c, width);
        }
    }
    const PivotField *first = model_.firstRowField();
    const QString caption = first ? first->caption : QString();
    if (caption != firstRow_) {
        firstRow_ = caption;
        Q_EMIT firstRowFieldChanged(caption);
    }
}

QString PivotGrid::fieldAtColumn(int column) const
{
    if (column < 0 || column >= table_.headers.size() || table_.totalColumns.value(column))
        return {};
    if (column < table_.rowFieldCount) {
        const QList<const PivotField *> linhas = model_.inArea(PivotArea::Row);
        return column < linhas.size() ? linhas[column]->id : QString();
    }
    QList<const PivotField *> dados;
    for (const PivotField *f : model_.inArea(PivotArea::Data))
        if (!f->control && rows_.columns.contains(f->column))
            dados.append(f);
    if (dados.isEmpty())
        return {};
    return dados[(column - table_.rowFieldCount) % dados.size()]->id;
}

void PivotGrid::dropFieldAt(const QString &id, int column)
{
    const PivotField *f = model_.field(id);
    if (!f || f->control)
        return;
    const PivotField *alvo = model_.field(fieldAtColumn(column));
    PivotArea area = PivotArea::Data;
    int indice = 0;
    if (alvo && alvo->id != id) {
        area = alvo->area;
        indice = alvo->areaIndex;
    } else if (alvo) {
        return; // onto its own column
    } else {
        for (const PivotField *d : model_.inArea(PivotArea::Data))
            indice = std::max(indice, d->areaIndex + 1);
    }
    // Those at the place and after it make room, so the field (and its group) lands before the
    // one it fell on.
    const QStringList grupo = model_.groupOf(id);
    QList<std::pair<QString, int>> depois;
    for (const PivotField &o : model_.fields())
        if (!grupo.contains(o.id) && o.area == area && o.visible && o.areaIndex >= indice)
            depois.append({o.id, o.areaIndex + static_cast<int>(grupo.size())});
    for (const auto &[outro, novo] : depois)
        model_.place(outro, area, novo, true);
    moveField(id, area, indice, true);
    refresh();
}

void PivotGrid::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(kFieldMime))
        event->acceptProposedAction();
}

void PivotGrid::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(kFieldMime))
        event->acceptProposedAction();
}

void PivotGrid::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(kFieldMime))
        return;
    const int x = event->position().toPoint().x();
    const int column = columnAt(x) >= 0 ? columnAt(x) : columnCount();
    dropFieldAt(QString::fromUtf8(event->mimeData()->data(kFieldMime)), column);
    event->acceptProposedAction();
}

bool PivotGrid::eventFilter(QObject *watched, QEvent *event)
{
    // A column heading dragged away carries its field (back to the chooser, or elsewhere).
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *m = static_cast<QMouseEvent *>(event);
            pressAt_ = m->position().toPoint();
            pressColumn_ = horizontalHeader()->logicalIndexAt(pressAt_);
        } else if (event->type() == QEvent::MouseMove && pressColumn_ >= 0) {
            const auto *m = static_cast<QMouseEvent *>(event);
            if ((m->buttons() & Qt::LeftButton) &&
                (m->position().toPoint() - pressAt_).manhattanLength() >=
                    QApplication::startDragDistance()) {
                const QString id = fieldAtColumn(pressColumn_);
                pressColumn_ = -1;
                if (!id.isEmpty()) {
                    auto *drag = new QDrag(this);
                    auto *mime = new QMimeData;
                    mime->setData(kFieldMime, id.toUtf8());
                    drag->setMimeData(mime);
                    drag->exec(Qt::MoveAction);
                    return true;
                }
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            pressColumn_ = -1;
        }
    }
    return QTableWidget::eventFilter(watched, event);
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
    lista = new PivotFieldList(this, conteudo);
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
    // What the grid's drops change shows in the list at once.
    connect(grid_, &PivotGrid::fieldMoved, this, [this] {
        if (!applying_)
            load();
    });
    load();
}

QMimeData *PivotFieldChooser::mimeForRow(int row) const
{
    const QTableWidgetItem *item = lista->item(row, 0);
    if (!item)
        return nullptr;
    auto *mime = new QMimeData;
    mime->setData(PivotGrid::kFieldMime, item->data(Qt::UserRole).toString().toUtf8());
    return mime;
}

void PivotFieldChooser::dropOnList(const QString &id)
{
    const PivotField *f = grid_->model().field(id);
    if (!f || f->control)
        return;
    grid_->moveField(id, PivotArea::Filter, f->areaIndex, false);
    grid_->refresh();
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
    // The list is read whole before anything reloads it.
    applying_ = true;
    struct Fim {
        bool &f;
        ~Fim() { f = false; }
    } fim{applying_};
    // Only the rows the user changed: a grouped field's move carries its group, which the
    // group's other rows, unchanged, must not undo.
    const QList<PivotField> antes = grid_->model().fields();
    for (int i = 0; i < lista->rowCount(); ++i) {
        const QString id = lista->item(i, 0)->data(Qt::UserRole).toString();
        const auto *area = static_cast<QComboBox *>(lista->cellWidget(i, 1));
        const auto *indice = static_cast<QSpinBox *>(lista->cellWidget(i, 2));
        const auto *exibir = static_cast<QCheckBox *>(lista->cellWidget(i, 3));
        const auto era = std::find_if(antes.begin(), antes.end(),
                                      [&id](const PivotField &f) { return f.id == id; });
        if (era != antes.end() && static_cast<int>(era->area) == area->currentIndex() &&
            era->areaIndex == indice->value() && era->visible == exibir->isChecked())
            continue;
        grid_->moveField(id, static_cast<PivotArea>(area->currentIndex()), indice->value(),
                         exibir->isChecked());
    }
    grid_->refresh();
    load(); // what the groups moved along
}

} // namespace tarvo::report
