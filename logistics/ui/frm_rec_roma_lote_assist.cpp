/*
 * Fills a dialog with the load's instalments, keeps the user's ticks and hands the ticked ones
 * back through Escolhidas(). parcelas_ is the state that counts, and the grid is a drawing of it
 * in which row i is parcelas_[i]. A sort or a mark-all changes the list and has mostra redraw
 * everything, while a click or a key goes through AlternaMarca, which changes one row in place.
 * Both paths end in atualizaBotao, whose button label in turn decides what the next mark-all does.
 */
#include "logistics/ui/frm_rec_roma_lote_assist.h"

#include "framework/core/format_float.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {
// The values are the grid's column numbers, from Baixar = 0 to Valor = 8. The header labels, the
// sort switch and the value list in mostra follow the same order, so a new column has to enter all
// of them at the same place.
enum Coluna { Baixar, Filial, Cliente, Pagamento, Documento, Parcela, Tipo, Serie, Valor };
}

QString TfrmRecRomaLote_Assist::Caption()
{
    return u":: Assistente de Inclusão ::"_s;
}

TfrmRecRomaLote_Assist::TfrmRecRomaLote_Assist(db::Database &db, int romId, QWidget *parent)
    : QDialog(parent), db_(db)
{
    setObjectName(u"frmRecRomaLote_Assist"_s);
    setWindowTitle(Caption());
    dbgParcelas = new QTableWidget(0, 9, this);
    dbgParcelas->setObjectName(u"dbgParcelas"_s);
    dbgParcelas->setHorizontalHeaderLabels({u"   "_s, u"Filial"_s, u"Cliente"_s, u"Pagamento"_s,
                                            u"Documento"_s, u"Parcela"_s, u"Tipo"_s, u"Série"_s,
                                            u"Valor"_s});
    dbgParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgParcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgParcelas->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgParcelas->verticalHeader()->hide();
    dbgParcelas->setColumnWidth(Baixar, 30);
    dbgParcelas->setColumnWidth(Cliente, 200);
    dbgParcelas->setColumnWidth(Pagamento, 140);
    dbgParcelas->horizontalHeader()->setStretchLastSection(true);
    dbgParcelas->installEventFilter(this);
    btnMarcar = new QPushButton(u"&Marcar Todos"_s, this);
    btnMarcar->setObjectName(u"btnMarcar"_s);
    btnIncluir = new QPushButton(u"&Incluir"_s, this);
    btnIncluir->setObjectName(u"btnIncluir"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    // In a QDialog, push buttons are auto-default unless told otherwise, and Enter pressed in the
    // grid could then click one of them.
    for (QPushButton *b : {btnMarcar, btnIncluir, btnFechar})
        b->setAutoDefault(false);
    auto *nota = new QLabel(u"* Destacados apenas títulos sem boleto vinculado"_s, this);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnMarcar);
    botoes->addStretch();
    botoes->addWidget(btnIncluir);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dbgParcelas, 1);
    layout->addWidget(nota);
    layout->addLayout(botoes);
    resize(860, 420);

    connect(btnMarcar, &QPushButton::clicked, this, [this] { btnMarcarClick(); });
    connect(btnIncluir, &QPushButton::clicked, this, [this] { btnIncluirClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(dbgParcelas, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == Baixar)
            AlternaMarca(linha);
    });
    // A title of the column orders the list by it.
    connect(dbgParcelas->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (parcelas_.isEmpty())
            return;
        // The list is sorted, not the widget, so that a row number still indexes parcelas_. Being
        // stable, the sort keeps the former order among equals: a click on Cliente and then on
        // Filial gives branches with their customers in order. The order is ascending, except for
        // Baixar, where ">" brings ticked rows to the top.
        std::stable_sort(parcelas_.begin(), parcelas_.end(),
                         [c](const ParcelaAssistente &a, const ParcelaAssistente &b) {
                             switch (c) {
                             case Baixar:
                                 return a.baixar > b.baixar;
                             case Filial:
                                 return a.codFil < b.codFil;
                             case Cliente:
                                 return a.cliente < b.cliente;
                             case Pagamento:
                                 return a.condPagto < b.condPagto;
                             case Documento:
                                 return a.documento < b.documento;
                             case Parcela:
                                 return a.parcela < b.parcela;
                             case Tipo:
                                 return a.tipo < b.tipo;
                             case Serie:
                                 return a.serie < b.serie;
                             default:
                                 return a.valor < b.valor;
                             }
                         });
        mostra();
    });
    ui::guarded([this, romId] {
        parcelas_ = ParcelasAssistenteLote(db_, db::currentCompany(), romId);
        mostra();
    });
}

void TfrmRecRomaLote_Assist::mostra()
{
    // Holds back only the table's own signals during the rebuild; its model still notifies the
    // view. The current row has to be read before setRowCount(0), which loses it.
    const QSignalBlocker bloqueio(dbgParcelas);
    const int atual = dbgParcelas->currentRow();
    dbgParcelas->setRowCount(0);
    for (const ParcelaAssistente &p : parcelas_) {
        const int i = dbgParcelas->rowCount();
        dbgParcelas->insertRow(i);
        auto *marca = new QTableWidgetItem;
        // Without Qt::ItemIsUserCheckable the view does not flip the box by itself, so a click
        // changes it once, through AlternaMarca.
        marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        marca->setCheckState(p.baixar ? Qt::Checked : Qt::Unchecked);
        dbgParcelas->setItem(i, Baixar, marca);
        const QList<std::pair<QString, bool>> valores{{QString::number(p.codFil), true},
                                                      {p.cliente, false},
                                                      {p.condPagto, false},
                                                      {QString::number(p.documento), true},
                                                      {QString::number(p.parcela), true},
                                                      {p.tipo, false},
                                                      {p.serie, true},
                                                      {formatFloat(p.valor, 2), true}};
        // The list starts at the second column, hence c + 1: valores[0], the branch, goes to
        // column 1 and valores[7], the amount, to column 8.
        for (int c = 0; c < valores.size(); ++c) {
            auto *item = new QTableWidgetItem(valores[c].first);
            if (valores[c].second)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgParcelas->setItem(i, c + 1, item);
        }
    }
    // Goes back to the same row number, not to the same instalment, so after a sort another one
    // may be highlighted. With 5 rows, 3 stays 3, while -1 or 7 becomes 0.
    if (!parcelas_.isEmpty())
        dbgParcelas->setCurrentCell(atual >= 0 && atual < parcelas_.size() ? atual : 0, Baixar);
    atualizaBotao();
}

void TfrmRecRomaLote_Assist::atualizaBotao()
{
    const bool todas =
        !parcelas_.isEmpty() && std::all_of(parcelas_.cbegin(), parcelas_.cend(),
                                            [](const ParcelaAssistente &p) { return p.baixar; });
    btnMarcar->setText(todas ? u"&Desmarcar Todos"_s : u"&Marcar Todos"_s);
}

void TfrmRecRomaLote_Assist::AlternaMarca(int linha)
{
    // currentRow() is -1 when the grid has no current cell, and eventFilter passes it on
    // unchecked.
    if (linha < 0 || linha >= parcelas_.size())
        return;
    parcelas_[linha].baixar = !parcelas_[linha].baixar;
    dbgParcelas->item(linha, Baixar)
        ->setCheckState(parcelas_[linha].baixar ? Qt::Checked : Qt::Unchecked);
    atualizaBotao();
}

void TfrmRecRomaLote_Assist::btnMarcarClick()
{
    const bool marcar = btnMarcar->text() == u"&Marcar Todos"_s;
    dbgParcelas->setUpdatesEnabled(false);
    for (ParcelaAssistente &p : parcelas_)
        p.baixar = marcar;
    mostra();
    dbgParcelas->setUpdatesEnabled(true);
}

void TfrmRecRomaLote_Assist::btnIncluirClick()
{
    escolhidas_.clear();
    // Copies are taken in the order now on screen, including any sort the user made.
    for (const ParcelaAssistente &p : parcelas_)
        if (p.baixar)
            escolhidas_ << p;
    accept();
}

bool TfrmRecRomaLote_Assist::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbgParcelas && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // In the tick column a key press toggles the row and stops here, so neither the table nor
        // the dialog sees it. The four keys left out go on to the table, which uses them to move
        // between cells.
        if (dbgParcelas->currentColumn() == Baixar && key->key() != Qt::Key_Tab &&
            key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Up &&
            key->key() != Qt::Key_Down) {
            AlternaMarca(dbgParcelas->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::logistics
