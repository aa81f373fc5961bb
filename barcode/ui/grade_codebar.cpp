/*
 * Shows row sets in table grids and lets typed cells be edited in place. A grid is made once from
 * a column list and filled from a row set with that same list, which fixes the column order for
 * headers and cells alike. Typed cells work apart from that filling: they carry their value under
 * PapelValorCodeBar beside the visible text, and the delegate picks its editor from that value's
 * type. Editing and PoeValorGradeCodeBar write both value and text, formatted by the same
 * textoValor, so the two stay in step.
 */
#include "barcode/ui/grade_codebar.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QTableWidget>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

QString TextoQuantidadeCodeBar(double valor)
{
    return formatFloat(u"#,##0.000"_s, valor);
}

QTableWidget *NovaGradeCodeBar(QWidget *parent, const QString &nome, const QList<ColunaGrade> &colunas)
{
    auto *grade = new QTableWidget(0, int(colunas.size()), parent);
    grade->setObjectName(nome);
    QStringList titulos;
    for (const ColunaGrade &c : colunas)
        titulos << c.titulo;
    grade->setHorizontalHeaderLabels(titulos);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

// Cells are plain display text; PapelValorCodeBar is not set here, so EditorGradeCodeBar treats
// cells filled this way as text. Refilling replaces the old items, which setItem deletes.
void PreencheGradeCodeBar(QTableWidget *grade, const QList<ColunaGrade> &colunas, const db::RowSet &rows)
{
    grade->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < colunas.size(); ++c) {
            const ColunaGrade &col = colunas[c];
            const QVariant v = rows.value(r, col.campo);
            QString texto;
            Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
            switch (col.tipo) {
            case ColunaGrade::Tipo::Texto:
                texto = v.toString();
                break;
            case ColunaGrade::Tipo::Inteiro:
                // A null stays blank instead of turning into 0, which toLongLong would give;
                // quantities below follow the same rule.
                texto = v.isNull() ? QString() : QString::number(v.toLongLong());
                alinhamento = Qt::AlignRight | Qt::AlignVCenter;
                break;
            case ColunaGrade::Tipo::Quantidade:
                texto = v.isNull() ? QString() : TextoQuantidadeCodeBar(v.toDouble());
                alinhamento = Qt::AlignRight | Qt::AlignVCenter;
                break;
            case ColunaGrade::Tipo::Data:
                texto = db::toDate(v).toString(u"dd/MM/yyyy"_s);
                break;
            case ColunaGrade::Tipo::DataHora:
                texto = db::toDateTime(v).toString(u"dd/MM/yyyy hh:mm"_s);
                break;
            }
            auto *item = new QTableWidgetItem(texto);
            item->setTextAlignment(alinhamento);
            // Only column 0 carries the raw value, so a caller can get the row's key back without
            // parsing the text. It sits in Qt::UserRole, one below PapelValorCodeBar, so the two
            // never overwrite each other.
            if (c == 0)
                item->setData(Qt::UserRole, rows.rows[r].value(rows.columns.indexOf(col.campo)));
            grade->setItem(r, c, item);
        }
    grade->resizeColumnsToContents();
    // The first row becomes current only when the grid has none, so a refill does not move a
    // position that survived it.
    if (grade->rowCount() > 0 && grade->currentRow() < 0)
        grade->setCurrentCell(0, 0);
}

namespace {

// The stored type decides the format: 2.5 held as a double gets three decimals, while an int 2
// falls through to plain "2". An invalid QDate gives empty text.
QString textoValor(const QVariant &valor)
{
    if (valor.typeId() == QMetaType::Double)
        return TextoQuantidadeCodeBar(valor.toDouble());
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate().toString(u"dd/MM/yyyy"_s);
    return valor.toString();
}

} // namespace

void PoeValorGradeCodeBar(QTableWidgetItem *celula, const QVariant &valor)
{
    celula->setData(PapelValorCodeBar, valor);
    celula->setText(textoValor(valor));
    if (valor.typeId() == QMetaType::Double)
        celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// A position with no item gives an invalid QVariant, so callers may pass the result of item()
// unchecked. The typed value wins over the text whenever one was stored.
QVariant ValorGradeCodeBar(const QTableWidgetItem *celula)
{
    if (!celula)
        return {};
    const QVariant v = celula->data(PapelValorCodeBar);
    return v.isValid() ? v : QVariant(celula->text());
}

EditorGradeCodeBar::EditorGradeCodeBar(QObject *parent) : QStyledItemDelegate(parent) {}

QWidget *EditorGradeCodeBar::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    const QVariant v = index.data(PapelValorCodeBar);
    if (v.typeId() == QMetaType::Double) {
        auto *e = new QDoubleSpinBox(parent);
        // Three decimals are needed for the limit below: at the spin box's default of two,
        // 9999.999 would be rounded to 10000.00. The minimum stays at its default of 0, so
        // negative quantities cannot be typed.
        e->setDecimals(3);
        e->setMaximum(9999.999);
        e->setAlignment(Qt::AlignRight);
        return e;
    }
    if (v.typeId() == QMetaType::QDate) {
        auto *e = new QDateEdit(parent);
        e->setCalendarPopup(true);
        e->setDisplayFormat(u"dd/MM/yyyy"_s);
        return e;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

// The branch follows the editor that createEditor built, so a new typed editor needs its case
// there, here and in setModelData.
void EditorGradeCodeBar::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant v = index.data(PapelValorCodeBar);
    if (auto *e = qobject_cast<QDoubleSpinBox *>(editor))
        e->setValue(v.toDouble());
    else if (auto *d = qobject_cast<QDateEdit *>(editor))
        d->setDate(v.toDate().isValid() ? v.toDate() : dataVazia);
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void EditorGradeCodeBar::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QVariant v;
    if (auto *e = qobject_cast<QDoubleSpinBox *>(editor))
        v = e->value();
    else if (auto *d = qobject_cast<QDateEdit *>(editor))
        v = d->date();
    else
        return QStyledItemDelegate::setModelData(editor, model, index);
    // The value goes in before the text, and the table signals each write that alters the cell. A
    // handler reading ValorGradeCodeBar on the first signal already gets the new value, though the
    // text is still the old one.
    model->setData(index, v, PapelValorCodeBar);
    model->setData(index, textoValor(v), Qt::DisplayRole);
}

} // namespace tarvo::barcode
