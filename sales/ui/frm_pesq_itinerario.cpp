/*
 * Lets the user find an itinerary by its description and leaves code and description in two public
 * members. A change of the text or the checkbox runs the query again, the result is sorted in
 * memory and the grid is rebuilt from it. Sorting works on itinerarios_, never on the grid, so a
 * grid row is also an index into the list. Closing empties that list, so a choice has to be copied
 * out before the dialog is accepted.
 */
#include "sales/ui/frm_pesq_itinerario.h"

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/geral_itinerario.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

TfrmPesqItinerario::TfrmPesqItinerario(db::Database &db, QWidget *parent)
    : QDialog(parent), db_(db)
{
    setObjectName(u"frmPesqItinerario"_s);
    setWindowTitle(u":: Pesquisa Itinerário ::"_s);

    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    auto *caixa = new QVBoxLayout;
    caixa->addWidget(new QLabel(u"Itinerário"_s, this));
    edtItn = new QLineEdit(this);
    edtItn->setObjectName(u"edtItn"_s);
    edtItn->setMaxLength(50);
    caixa->addWidget(edtItn);
    topo->addLayout(caixa, 1);
    ckbSemelhanca = new QCheckBox(u"Por semelhança"_s, this);
    ckbSemelhanca->setObjectName(u"ckbSemelhanca"_s);
    ckbSemelhanca->setChecked(true);
    topo->addWidget(ckbSemelhanca, 0, Qt::AlignBottom);
    layout->addLayout(topo);

    dbgItinerario = new QTableWidget(0, 2, this);
    dbgItinerario->setObjectName(u"dbgItinerario"_s);
    dbgItinerario->setHorizontalHeaderLabels({u"Código"_s, u"Descrição"_s});
    dbgItinerario->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItinerario->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgItinerario->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::applyGridDefaults(dbgItinerario);
    dbgItinerario->verticalHeader()->setVisible(false);
    dbgItinerario->horizontalHeader()->setStretchLastSection(true);
    dbgItinerario->setColumnWidth(0, 80);
    layout->addWidget(dbgItinerario, 1);

    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setAutoDefault(false);
    layout->addWidget(btnFechar, 0, Qt::AlignRight);
    auto *status = new QStatusBar(this);
    status->setObjectName(u"stbPrincipal"_s);
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(this), 1);
    status->addWidget(new QLabel(u"UF_frmPesqItinerario"_s, this));
    layout->addWidget(status);
    resize(520, 420);

    edtItn->installEventFilter(this);
    // Upper case as typed; the list follows the text after each change.
    connect(edtItn, &QLineEdit::textEdited, this, [this](const QString &texto) {
        const QString maiusculo = texto.toUpper();
        if (maiusculo != texto) {
            // setText moves the cursor to the end, so its place is kept: typing "b" between "A"
            // and "C" leaves the cursor at 2 instead of 3. setText does not emit textEdited, so
            // this handler does not call itself.
            const int cursor = edtItn->cursorPosition();
            edtItn->setText(maiusculo);
            edtItn->setCursorPosition(cursor);
        }
    });
    // textChanged also fires for the upper-case rewrite above. Pesquisa reads the box itself, not
    // the signal's argument, so it searches with the converted text.
    connect(edtItn, &QLineEdit::textChanged, this, [this] { ui::guarded([this] { Pesquisa(); }); });
    connect(ckbSemelhanca, &QCheckBox::toggled, this,
            [this] { ui::guarded([this] { Pesquisa(); }); });
    connect(dbgItinerario->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { OrdenaPor(coluna); });
    connect(dbgItinerario, &QTableWidget::cellDoubleClicked, this, [this] { Escolhe(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);

    // The box is still empty, so this first call lists all itineraries. It must follow the
    // creation of the widgets it reads and fills.
    Pesquisa();
}

TfrmPesqItinerario::~TfrmPesqItinerario() = default;

// An empty text lists everything, whatever the checkbox says. With "SUL", the checked box finds
// both "ZONA SUL" and "ZONA SUL 2", the unchecked one just "ZONA SUL". The text is not trimmed, so
// a trailing space counts. Each search returns to the order by code, even if the user had sorted
// by description.
void TfrmPesqItinerario::Pesquisa()
{
    using logistics::FiltroDescricaoItinerario;
    const QString texto = edtItn->text();
    const FiltroDescricaoItinerario filtro =
        texto.isEmpty()                 ? FiltroDescricaoItinerario::Todos
        : ckbSemelhanca->isChecked()    ? FiltroDescricaoItinerario::Contem
                                        : FiltroDescricaoItinerario::TerminaCom;
    itinerarios_ = logistics::ConsultaGeralItinerario(db_, db::currentCompany(), filtro, texto);
    OrdenaPor(0);
}

void TfrmPesqItinerario::OrdenaPor(int coluna)
{
    // Any column other than 1 falls back to the code, so ordem_ stays 0 or 1, as the header
    // colouring in mostra expects.
    ordem_ = coluna == 1 ? 1 : 0;
    std::stable_sort(itinerarios_.rows.begin(), itinerarios_.rows.end(),
                     [this](const QVariantList &a, const QVariantList &b) {
                         // Codes compare as numbers, so 9 comes before 10. Descriptions compare by
                         // character code, not by language rules, so a name starting with "Á"
                         // comes after one starting with "Z". Equal entries keep their previous
                         // order because the sort is stable.
                         return ordem_ == 0 ? a.value(0).toInt() < b.value(0).toInt()
                                            : a.value(1).toString() < b.value(1).toString();
                     });
    mostra();
}

void TfrmPesqItinerario::mostra()
{
    // The default brush takes the red off the column that is no longer the sort column.
    for (int c = 0; c < 2; ++c)
        dbgItinerario->horizontalHeaderItem(c)->setForeground(c == ordem_ ? QBrush(Qt::red)
                                                                           : QBrush());
    dbgItinerario->setRowCount(0);
    dbgItinerario->setRowCount(int(itinerarios_.size()));
    for (int linha = 0; linha < itinerarios_.size(); ++linha) {
        const QVariantList &r = itinerarios_.rows[linha];
        auto *codigo = new QTableWidgetItem(QString::number(r.value(0).toInt()));
        codigo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dbgItinerario->setItem(linha, 0, codigo);
        dbgItinerario->setItem(linha, 1, new QTableWidgetItem(r.value(1).toString().trimmed()));
    }
    // The first row becomes current after each search or sort, so Enter in the text box takes the
    // top entry without a visit to the grid.
    if (!itinerarios_.isEmpty())
        dbgItinerario->selectRow(0);
}

void TfrmPesqItinerario::Escolhe()
{
    const int linha = dbgItinerario->currentRow();
    // The row is -1 when nothing is current. The upper limit matters as well: done empties the
    // list but leaves the grid's rows in place.
    if (linha < 0 || linha >= itinerarios_.size())
        return;
    // Both values are copied before accept, because accept runs done, which empties itinerarios_.
    ItnCodPesq = itinerarios_.rows[linha].value(0).toInt();
    ItnDesPesq = itinerarios_.rows[linha].value(1).toString().trimmed();
    accept();
}

// The result is cleared before the dialog closes, so a choice left from an earlier use is not read
// as the answer to this one.
void TfrmPesqItinerario::Cancela()
{
    ItnCodPesq = 0;
    ItnDesPesq.clear();
    reject();
}

// Enter is used up even with an empty list, so the window stays open. Esc is handled here because
// the QDialog default would reject without clearing the result.
void TfrmPesqItinerario::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (dbgItinerario->rowCount() > 0)
            Escolhe();
        return;
    case Qt::Key_Escape:
        Cancela();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TfrmPesqItinerario::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtItn && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Down) {
            dbgItinerario->setFocus();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->key() == Qt::Key_Escape) {
            // The key is passed on by hand and then consumed. Left to the line edit, it could
            // travel up to the dialog and be handled a second time.
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// accept and reject both end here, so the clean-up covers a choice, Esc and the close button
// alike.
void TfrmPesqItinerario::done(int result)
{
    // Closing clears the order and the list.
    ordem_ = 0;
    itinerarios_ = {};
    QDialog::done(result);
}

} // namespace tarvo::sales
