/*
 * Lists a company's CFO rows and returns the one the user confirms. The constructor fills the grid
 * and, in the same order, foraEstado_, so one row index serves both. Typing goes through
 * Posiciona, which only moves the current row; Enter, OK and a double click all end in Confirma,
 * which sets CFOSelecionado and accepts. The caller reads codFiscal and foraEstado afterwards, and
 * both stay empty unless a row was confirmed.
 */
#include "invoicing/ui/tf_selcfo.h"

#include "framework/db/database.h"
#include "framework/db/text_collation.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

TF_selcfo::TF_selcfo(db::Database &db, int empresa, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_selcfo"_s);
    setWindowTitle(u"Seleciona CFO"_s);
    edtDescricao = new QLineEdit(this);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    grdCfo = new QTableWidget(0, 3, this);
    grdCfo->setObjectName(u"grdCfo"_s);
    grdCfo->setHorizontalHeaderLabels({u"DESCRIÇÃO"_s, u"C.F.O.P."_s, u"EST"_s});
    grdCfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCfo->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    QSqlQuery q = db.exec(u"SELECT DESCRICAO, COD_FISCAL, EST, FORA_ESTADO FROM TCFO"
                          " WHERE COD_EMP = ? ORDER BY DESCRICAO"_s +
                              db::textCollationClause(db.engine()),
                          {empresa});
    // Each row gets an item in all three columns, even for null data, so item(r, 0) and item(r, 1)
    // can be used without a null check. FORA_ESTADO is not shown and goes to foraEstado_ instead;
    // sorting the grid would break the match between the two.
    while (q.next()) {
        const int r = grdCfo->rowCount();
        grdCfo->insertRow(r);
        for (int c = 0; c < 3; ++c)
            grdCfo->setItem(r, c, new QTableWidgetItem(q.value(c).toString().trimmed()));
        foraEstado_ << q.value(3).toString().trimmed();
    }
    // Starts on the first row so that Enter works at once. An empty list keeps currentRow at -1,
    // which Confirma ignores.
    if (grdCfo->rowCount() > 0)
        grdCfo->setCurrentCell(0, 0);
    auto *ok = new QPushButton(u"OK"_s, this);
    ok->setShortcut(QKeySequence(u"Ctrl+O"_s));
    auto *cancela = new QPushButton(u"Cancelar"_s, this);
    cancela->setShortcut(QKeySequence(u"Ctrl+C"_s));
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(u"Descrição"_s, this));
    topo->addWidget(edtDescricao, 1);
    auto *base = new QHBoxLayout;
    base->addStretch();
    base->addWidget(ok);
    base->addWidget(cancela);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(grdCfo, 1);
    layout->addLayout(base);
    // textEdited reports the user's typing and not setText, so writing the capitals back does not
    // call this again; the blocker silences the field's other signals meanwhile.
    connect(edtDescricao, &QLineEdit::textEdited, this, [this](const QString &t) {
        const QSignalBlocker b(edtDescricao);
        edtDescricao->setText(t.toUpper());
        Posiciona(t.toUpper());
    });
    connect(grdCfo, &QTableWidget::cellDoubleClicked, this, &TF_selcfo::Confirma);
    connect(ok, &QPushButton::clicked, this, &TF_selcfo::Confirma);
    connect(cancela, &QPushButton::clicked, this, &QDialog::reject);
    edtDescricao->installEventFilter(this);
    grdCfo->installEventFilter(this);
}

// Takes the first match from the top: with COMPRA, VENDA A and VENDA B, typing VENDA selects row
// 1. The comparison is case-sensitive. Empty text matches row 0, and text without a match leaves
// the current row alone.
void TF_selcfo::Posiciona(const QString &texto)
{
    for (int r = 0; r < grdCfo->rowCount(); ++r)
        if (grdCfo->item(r, 0)->text().startsWith(texto)) {
            grdCfo->setCurrentCell(r, 0);
            return;
        }
}

void TF_selcfo::Confirma()
{
    if (grdCfo->currentRow() < 0)
        return;
    CFOSelecionado = true;
    accept();
}

QString TF_selcfo::codFiscal() const
{
    const int r = grdCfo->currentRow();
    return CFOSelecionado && r >= 0 ? grdCfo->item(r, 1)->text() : QString();
}

QString TF_selcfo::foraEstado() const
{
    const int r = grdCfo->currentRow();
    return CFOSelecionado && r >= 0 ? foraEstado_.value(r) : QString();
}

// Watches both the text field and the grid. Enter is consumed here so that it does not also reach
// the dialog's own handling of that key.
bool TF_selcfo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Confirma();
            return true;
        }
        // Up and Down move the grid while the focus stays in the text field. At row 0, Up gives -1
        // and is dropped, as is Down on the last row; the key is consumed even then.
        if (watched == edtDescricao && (key == Qt::Key_Down || key == Qt::Key_Up)) {
            const int r = grdCfo->currentRow() + (key == Qt::Key_Down ? 1 : -1);
            if (r >= 0 && r < grdCfo->rowCount())
                grdCfo->setCurrentCell(r, 0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::invoicing
