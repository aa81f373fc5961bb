#include "framework/ui/grid_layout_store.h"

#include "framework/core/registry_store.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/grid_defaults.h"

#include <QHeaderView>
#include <QTableView>

namespace tarvo {

namespace {

db::DatasetModel *modeloDe(QTableView *grid)
{
    return grid ? qobject_cast<db::DatasetModel *>(grid->model()) : nullptr;
}

} // namespace

QString chaveLayoutGrades()
{
    return QStringLiteral("Software\\Corvane\\RyKELM");
}

void GravaLayoutGrade(QTableView *grid, const QString &nome)
{
    db::DatasetModel *model = modeloDe(grid);
    if (!model)
        return;
    QStringList entries;
    QHeaderView *header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        const db::Field *field = model->fieldAt(logical);
        if (!field)
            continue;
        entries.append(
            field->FieldName() + QStringLiteral(";;") +
            QString::number(header->sectionSize(logical)) + QStringLiteral(";;") +
            (header->isSectionHidden(logical) ? QStringLiteral("N") : QStringLiteral("S")));
    }
    registryWrite(chaveLayoutGrades(), nome, entries);
}

bool CarregaLayoutGrade(QTableView *grid, const QString &nome)
{
    db::DatasetModel *model = modeloDe(grid);
    if (!model || model->columnCount() == 0)
        return false;
    const std::optional<QVariant> saved = registryRead(chaveLayoutGrades(), nome);
    if (!saved)
        return false;
    QHeaderView *header = grid->horizontalHeader();
    ui::keepUserColumnWidths(grid, nome);
    int visual = 0;
    for (const QString &entry : saved->toStringList()) {
        const QStringList parts = entry.split(QStringLiteral(";;"));
        const int logical = model->columnOf(parts.value(0));
        if (logical < 0)
            continue;
        header->moveSection(header->visualIndex(logical), visual++);
        const int width = parts.value(1).toInt();
        if (width > 0)
            header->resizeSection(logical, width);
        header->setSectionHidden(logical, parts.value(2) == QLatin1String("N"));
    }
    return true;
}

} // namespace tarvo
