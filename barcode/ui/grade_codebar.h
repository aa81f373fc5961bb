#pragma once

// The grids of the receiving windows: a row set shown by its columns' kinds, codes and
// texts on the left, quantities right-aligned with three decimals, dates as dd/MM/yyyy.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStyledItemDelegate>

class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace tarvo::barcode {

struct ColunaGrade {
    enum class Tipo { Texto, Inteiro, Quantidade, Data, DataHora };
    QString campo;
    QString titulo;
    Tipo tipo = Tipo::Texto;
};

QTableWidget *NovaGradeCodeBar(QWidget *parent, const QString &nome, const QList<ColunaGrade> &colunas);
// Fills the grid with the rows; the row's first column value is kept as the row's data.
void PreencheGradeCodeBar(QTableWidget *grade, const QList<ColunaGrade> &colunas, const db::RowSet &rows);
// The text of a quantity as the grids show it.
QString TextoQuantidadeCodeBar(double valor);

// A typed cell holds its value (a double quantity, a QDate) beside the text the grid shows.
inline constexpr int PapelValorCodeBar = Qt::UserRole + 1;
void PoeValorGradeCodeBar(QTableWidgetItem *celula, const QVariant &valor);
// The typed value, or the text of a cell that holds none.
QVariant ValorGradeCodeBar(const QTableWidgetItem *celula);

// Edits typed cells in place: a quantity with three decimals, a date on a calendar (a blank one
// opens on `dataVazia`); other cells as text.
class EditorGradeCodeBar final : public QStyledItemDelegate {
public:
    explicit EditorGradeCodeBar(QObject *parent = nullptr);
    QDate dataVazia;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

} // namespace tarvo::barcode
