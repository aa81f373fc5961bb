/*
 * Saves and restores the order, width and visibility of a grid's columns as a string list in the
 * registry store. Entries carry the field name, not the position, so a layout still applies after
 * the model's columns change places. The overloads without a column list take the names from the
 * dataset model and hand over to the others.
 */
#include "framework/ui/grid_layout_store.h"

#include "framework/core/registry_store.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/grid_defaults.h"

#include <QHeaderView>
#include <QTableView>

namespace tarvo {

namespace {

// Null for a proxy model too, even one laid over a DatasetModel.
db::DatasetModel *modeloDe(QTableView *grid)
{
    return grid ? qobject_cast<db::DatasetModel *>(grid->model()) : nullptr;
}

// A column without a field adds an empty name, so that list index and model column stay equal.
QStringList colunasDo(db::DatasetModel *model)
{
    QStringList colunas;
    for (int c = 0; model && c < model->columnCount(); ++c) {
        const db::Field *field = model->fieldAt(c);
        colunas.append(field ? field->FieldName() : QString());
    }
    return colunas;
}

// Field names match whatever their case.
int colunaDe(const QStringList &colunas, const QString &nome)
{
    for (qsizetype i = 0; !nome.isEmpty() && i < colunas.size(); ++i)
        if (colunas.at(i).compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace

QString chaveLayoutGrades()
{
    return chaveSoftwareTarvo();
}

void GravaLayoutGrade(QTableView *grid, const QString &nome)
{
    if (db::DatasetModel *model = modeloDe(grid))
        GravaLayoutGrade(grid, nome, colunasDo(model));
}

bool CarregaLayoutGrade(QTableView *grid, const QString &nome)
{
    db::DatasetModel *model = modeloDe(grid);
    return model && CarregaLayoutGrade(grid, nome, colunasDo(model));
}

void GravaLayoutGrade(QTableView *grid, const QString &nome, const QStringList &colunas)
{
    if (!grid || !grid->model())
        return;
    QStringList entries;
    QHeaderView *header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        // value() gives an empty name past the list's end, so unnamed columns are left out.
        if (colunas.value(logical).isEmpty())
            continue;
        // A shown column gives "CODIGO;;80;;S". Qt reports size 0 for a hidden one, hence
        // "NOME;;0;;N".
        entries.append(
            colunas.at(logical) + QStringLiteral(";;") +
            QString::number(header->sectionSize(logical)) + QStringLiteral(";;") +
            (header->isSectionHidden(logical) ? QStringLiteral("N") : QStringLiteral("S")));
    }
    registryWrite(chaveLayoutGrades(), nome, entries);
}

bool CarregaLayoutGrade(QTableView *grid, const QString &nome, const QStringList &colunas)
{
    if (!grid || !grid->model() || grid->model()->columnCount() == 0)
        return false;
    const std::optional<QVariant> saved = registryRead(chaveLayoutGrades(), nome);
    if (!saved)
        return false;
    QHeaderView *header = grid->horizontalHeader();
    ui::keepUserColumnWidths(grid, nome);
    int visual = 0;
    for (const QString &entry : saved->toStringList()) {
        const QStringList parts = entry.split(QStringLiteral(";;"));
        const int logical = colunaDe(colunas, parts.value(0));
        // Skipped before visual advances, so a field that is gone leaves no gap.
        if (logical < 0 || logical >= header->count())
            continue;
        // With A, B, C on screen and C, A saved, C moves to 0 and A to 1, leaving B last.
        header->moveSection(header->visualIndex(logical), visual++);
        const int width = parts.value(1).toInt();
        // Hidden columns were saved as 0 and keep the width they have.
        if (width > 0)
            header->resizeSection(logical, width);
        header->setSectionHidden(logical, parts.value(2) == QLatin1String("N"));
    }
    return true;
}

} // namespace tarvo
