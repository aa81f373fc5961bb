#include "receivables/ui/grades.h"

#include "framework/core/format_float.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

// Ctrl+Delete deletes a row in the grids the clerks know: here it does nothing.
class GradeSemExclusao : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
            event->accept();
            return;
        }
        QTableWidget::keyPressEvent(event);
    }
};

void poe(QTableWidget *grid, int row, int column, const QString &text, Qt::Alignment a)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(a | Qt::AlignVCenter);
    grid->setItem(row, column, item);
}

} // namespace

QTableWidget *gradeSomenteLeitura(QWidget *parent, const QString &name, const QStringList &titles)
{
    auto *grid = new GradeSemExclusao(0, int(titles.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(titles);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

void iniciaGrade(QTableWidget *grid, int rows)
{
    grid->clearContents();
    grid->setRowCount(rows);
}

void celulaTexto(QTableWidget *grid, int row, int column, const QString &text)
{
    poe(grid, row, column, text, Qt::AlignLeft);
}

void celulaValor(QTableWidget *grid, int row, int column, double value)
{
    poe(grid, row, column, formatFloat(u"#,##0.00"_s, value), Qt::AlignRight);
}

void celulaInteiro(QTableWidget *grid, int row, int column, int value)
{
    poe(grid, row, column, QString::number(value), Qt::AlignRight);
}

void celulaData(QTableWidget *grid, int row, int column, const QDate &date)
{
    poe(grid, row, column, date.isValid() ? date.toString(u"dd/MM/yyyy"_s) : QString(),
        Qt::AlignLeft);
}

} // namespace tarvo::receivables
