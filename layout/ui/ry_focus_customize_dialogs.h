#pragma once

// The editors of the two custom properties: a grid's columns (title and visibility per field)
// and a list's item labels (one per line). Each edits a copy; OK with changes asks to save.

#include "layout/custom_values.h"

#include <QDialog>

class QPlainTextEdit;
class QTableWidget;

namespace tarvo::layout::ui {

class TRyFocusCustomizeGridColumns : public QDialog {
public:
    explicit TRyFocusCustomizeGridColumns(const GridColumnsValue &value, QWidget *parent = nullptr);
    // Edits the value; true when it was changed and saved.
    static bool Execute(GridColumnsValue &value);

    QTableWidget *grid() const { return grdValues_; }
    const GridColumnsValue &edited() const { return copy_; }
    void MarcarTodos() { setAll(0); }
    void DesmarcarTodos() { setAll(1); }
    void InverterSelecao() { setAll(2); }
    void done(int result) override;

private:
    void setAll(int how);
    bool changed() const;
    void takeRows();

    GridColumnsValue original_;
    GridColumnsValue copy_;
    QTableWidget *grdValues_;
};

class TRyFocusCustomizeItemLabels : public QDialog {
public:
    explicit TRyFocusCustomizeItemLabels(const ItemLabelsValue &value, QWidget *parent = nullptr);
    static bool Execute(ItemLabelsValue &value);

    QPlainTextEdit *memo() const { return mmoItems_; }
    const ItemLabelsValue &edited() const { return copy_; }
    void done(int result) override;

private:
    QString initial_;
    ItemLabelsValue copy_;
    QPlainTextEdit *mmoItems_;
};

} // namespace tarvo::layout::ui
