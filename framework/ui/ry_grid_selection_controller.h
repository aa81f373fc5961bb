#pragma once

// The check column of a grid: three labels "Marcar Todos", "Inverter Seleção" and "Desmarcar
// Todos" and the shortcuts Ctrl+M, Ctrl+I and Ctrl+D mark, invert or unmark every record
// except those the ignore conditions match. The column is a string column ("S"/"N") or a
// Boolean one. The grid must show a DatasetModel.
//
//     TRyGridSelectionController selection(grid, u"SELECIONADO"_s, lblTodos, lblInverter,
//                                          lblNenhum, {u"OR"_s, u"SITUACAO=F;SITUACAO=C"_s});
//
// A misconfigured controller reports every problem in one error box and hooks nothing.

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableView>

namespace tarvo::db {
class Dataset;
class Field;
} // namespace tarvo::db

namespace tarvo {

class TRyGridSelectionController : public QObject {
    Q_OBJECT
public:
    enum Mode { SelectMode = 0, UnselectMode = 1, InvertMode = 2 };

    // ignoreConditions: empty, or exactly the operator ("OR": any condition ignores a record;
    // anything else: all of them must hold) and the conditions "FIELD=VALUE;FIELD=VALUE".
    TRyGridSelectionController(QTableView *grid, const QString &selectionColumn,
                               QLabel *selectAllControl, QLabel *invertControl,
                               QLabel *unselectAllControl, const QStringList &ignoreConditions);
    ~TRyGridSelectionController() override;

    // Shows every problem of the parameters in one error box; false when there is any.
    bool ValidateParameters();

    void SelectAll() { ChangeSelection(SelectMode); }
    void UnselectAll() { ChangeSelection(UnselectMode); }
    void InvertSelection() { ChangeSelection(InvertMode); }
    // Marks the records that are not ignored; the current record stays current.
    void ChangeSelection(int mode);

    bool enabled() const { return enabled_; }
    // Off: labels disabled and inert, shortcuts ignored. On: labels set up again.
    void SetEnabled(bool enabled);

    const QString &selectionColumn() const { return selectionColumn_; }
    const QString &ignoreOperator() const { return ignoreOperator_; }
    const QString &ignoreConditions() const { return ignoreConditions_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Dataset *dataset() const;
    bool isMarked(const db::Field &mark) const;
    void writeMark(db::Field &mark, bool marked) const;
    bool isIgnored(const db::Dataset &dataset) const;
    void setLabelsUp();
    void arrangeLabels();
    QList<QLabel *> labels() const;
    void gridKeyPressed(QEvent *event);
    void labelClicked(QLabel *label);

    QPointer<QTableView> grid_;
    QString selectionColumn_;
    QPointer<QLabel> selectAllControl_;
    QPointer<QLabel> invertControl_;
    QPointer<QLabel> unselectAllControl_;
    bool enabled_ = true;
    QString ignoreOperator_;
    QString ignoreConditions_;
    QStringList ignoreParameters_;
    const QString markedText_ = QStringLiteral("S");
    const QString unmarkedText_ = QStringLiteral("N");
    bool hooked_ = false;        // parameters valid: grid and labels hooked
    bool deliveringKey_ = false; // the grid is handling a key we passed on
};

} // namespace tarvo
