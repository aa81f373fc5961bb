#include "framework/ui/colunas_fixas.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace tarvo::ui {

namespace {

class ColunasFixas : public QObject {
public:
    // Owned by the viewport: a grid deletes its viewport before its model, and the model's
    // last reset must not reach a helper that measures the viewport already gone.
    ColunasFixas(QTableView *grade, int quantas)
        : QObject(grade->viewport()), grade_(grade), quantas_(quantas),
          fixas_(new QTableView(grade))
    {
        setObjectName(QStringLiteral("colunasFixas"));
        fixas_->setObjectName(grade->objectName() + QStringLiteral("Fixas"));
        fixas_->setModel(grade->model());
        fixas_->setSelectionModel(grade->selectionModel());
        fixas_->setSelectionBehavior(grade->selectionBehavior());
        fixas_->setSelectionMode(grade->selectionMode());
        fixas_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        fixas_->setFocusPolicy(Qt::NoFocus);
        fixas_->setFrameShape(QFrame::NoFrame); // its rows line up with the grid's
        fixas_->setWordWrap(grade->wordWrap());
        fixas_->setAlternatingRowColors(grade->alternatingRowColors());
        fixas_->setStyleSheet(grade->styleSheet());
        fixas_->verticalHeader()->setVisible(false);
        fixas_->verticalHeader()->setDefaultSectionSize(
            grade->verticalHeader()->defaultSectionSize());
        fixas_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        fixas_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fixas_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fixas_->setVerticalScrollMode(grade->verticalScrollMode());

        QHeaderView *header = grade->horizontalHeader();
        connect(header, &QHeaderView::sectionResized, this, &ColunasFixas::ajusta);
        connect(header, &QHeaderView::sectionMoved, this, &ColunasFixas::ajusta);
        connect(header, &QHeaderView::sortIndicatorChanged, this,
                [this](int coluna, Qt::SortOrder ordem) {
                    QHeaderView *fixas = fixas_->horizontalHeader();
                    fixas->setSortIndicatorShown(grade_->horizontalHeader()->isSortIndicatorShown());
                    fixas->setSortIndicator(coluna, ordem);
                });
        connect(fixas_->horizontalHeader(), &QHeaderView::sectionClicked, header,
                [header](int coluna) { Q_EMIT header->sectionClicked(coluna); });
        connect(grade->verticalScrollBar(), &QScrollBar::valueChanged,
                fixas_->verticalScrollBar(), &QScrollBar::setValue);
        connect(fixas_->verticalScrollBar(), &QScrollBar::valueChanged,
                grade->verticalScrollBar(), &QScrollBar::setValue);
        QAbstractItemModel *model = grade->model();
        connect(model, &QAbstractItemModel::columnsInserted, this, &ColunasFixas::ajusta);
        connect(model, &QAbstractItemModel::columnsRemoved, this, &ColunasFixas::ajusta);
        connect(model, &QAbstractItemModel::modelReset, this, &ColunasFixas::ajusta);
        connect(model, &QAbstractItemModel::rowsInserted, this, &ColunasFixas::ajusta);
        grade->viewport()->installEventFilter(this);
        ajusta();
    }

    QTableView *vista() const { return fixas_; }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
            posiciona();
        return false;
    }

private:
    // The same columns in the same order and widths; only the first ones shown.
    void ajusta()
    {
        QHeaderView *grade = grade_->horizontalHeader();
        QHeaderView *fixas = fixas_->horizontalHeader();
        fixas->setFont(grade->font());
        int mostradas = 0;
        for (int visual = 0; visual < grade->count(); ++visual) {
            const int logica = grade->logicalIndex(visual);
            fixas->moveSection(fixas->visualIndex(logica), visual);
            fixas->resizeSection(logica, grade->sectionSize(logica));
            const bool mostra = !grade->isSectionHidden(logica) && mostradas < quantas_;
            if (mostra)
                ++mostradas;
            fixas_->setColumnHidden(logica, !mostra);
        }
        fixas_->setVisible(mostradas > 0);
        posiciona();
    }

    void posiciona()
    {
        QHeaderView *fixas = fixas_->horizontalHeader();
        int largura = 0;
        for (int c = 0; c < fixas->count(); ++c)
            if (!fixas->isSectionHidden(c))
                largura += fixas->sectionSize(c);
        const int moldura = grade_->frameWidth();
        fixas_->horizontalHeader()->setFixedHeight(grade_->horizontalHeader()->height());
        fixas_->setGeometry(moldura, moldura, largura,
                            grade_->viewport()->height() + grade_->horizontalHeader()->height());
        fixas_->verticalScrollBar()->setValue(grade_->verticalScrollBar()->value());
        fixas_->raise();
    }

    QTableView *grade_;
    int quantas_;
    QTableView *fixas_;
};

} // namespace

QTableView *FixaPrimeirasColunas(QTableView *grade, int quantas)
{
    return (new ColunasFixas(grade, quantas))->vista();
}

} // namespace tarvo::ui
