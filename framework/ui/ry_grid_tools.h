#pragma once

// The usual behaviours of a data grid (a QTableView over a DatasetModel): ordering by a click
// on a column title, an optional check column with its labels and shortcuts, and removing
// columns by field name.
//
//     auto *tools = new TRyGridTools(ui->grid);   // parented to the grid; throws Error when
//                                                 // the grid does not show a DatasetModel
//     tools->CreateSelectionController(u"SELECIONADO"_s, ui->lblTodos, ui->lblInverter,
//                                      ui->lblNenhum, {});
//     tools->RemoveColumns({u"COD_EMP"_s});

#include "framework/ui/ry_grid_selection_controller.h"
#include "framework/ui/ry_grid_title_order_controller.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTableView>

#include <memory>

namespace tarvo {

class TRyGridTools : public QObject {
    Q_OBJECT
public:
    // Parented to the grid unless a parent is given.
    explicit TRyGridTools(QTableView *grid, QObject *parent = nullptr);
    ~TRyGridTools() override;

    // Replaces the grid's selection controller, if any.
    TRyGridSelectionController *CreateSelectionController(const QString &selectionColumn,
                                                          QLabel *selectAllControl,
                                                          QLabel *invertControl,
                                                          QLabel *unselectAllControl,
                                                          const QStringList &ignoreConditions);
    // Takes the columns of these fields (any case) out of the grid.
    void RemoveColumns(const QStringList &fieldNames);
    void ClearOrder() { titleOrder_->ClearOrder(); }

    QTableView *grid() const { return grid_; }
    TRyGridTitleOrderController &titleOrderController() const { return *titleOrder_; }
    // nullptr until CreateSelectionController.
    TRyGridSelectionController *selectionController() const { return selection_.get(); }

private:
    QPointer<QTableView> grid_;
    std::unique_ptr<TRyGridSelectionController> selection_;
    std::unique_ptr<TRyGridTitleOrderController> titleOrder_;
};

} // namespace tarvo
