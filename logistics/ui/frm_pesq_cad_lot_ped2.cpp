/*
 * Runs a batch search and hands the chosen batch back to the caller. Pesquisar() reads the
 * itinerary and the two check boxes, keeps the result in resultado_ and copies it row for row into
 * the grid, so a grid row number is also an index into resultado_. CodLote() depends on that match
 * to find the current batch. A double click or Enter goes through dbgLotesDblClick(), which loads
 * the batch into escolhido_ and accepts the dialog; "Fechar" rejects it and leaves resultado_
 * readable.
 */
#include "logistics/ui/frm_pesq_cad_lot_ped2.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/regras/lotes_entrega.h"
#include "sales/pesquisa_lote_pedido.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// Ties a field of the search result to a grid column: campo is the key looked up in the row set,
// and tipo decides both the text format and the alignment of the cell.
struct ColunaLote {
    const char *campo;
    const char *titulo;
    enum { Texto, Numero, Peso, Data } tipo;
};

// The position here is the grid column number. The constructor stretches column 2, the itinerary
// description, by its index, so a column inserted before it means changing that number too.
const ColunaLote colunas[] = {
    {"COD_LOTE", "Lote", ColunaLote::Numero},
    {"ITNCOD", "Cód. Itinerário", ColunaLote::Numero},
    {"ITNDES", "Itinerário", ColunaLote::Texto},
    {"MODELO", "Veículo", ColunaLote::Texto},
    {"CAPAC_KG", "Capac. Kg", ColunaLote::Peso},
    {"CAPAC_CUBADO", "Capac. Cubado", ColunaLote::Peso},
    {"DATA", "Data", ColunaLote::Data},
    {"COD_EMP", "Empresa", ColunaLote::Numero},
    {"SIT", "Situação", ColunaLote::Texto},
};

} // namespace

TfrmPesqCadLotPed2::TfrmPesqCadLotPed2(db::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(u"frmPesqCadLotPed2"_s);
    setWindowTitle(u":: Pesquisa Lote Cadastrado do Pedido ::"_s);
    auto *layout = new QVBoxLayout(this);
    auto *filtros = new QHBoxLayout;
    auto *itinerario = new QVBoxLayout;
    itinerario->addWidget(new QLabel(u"Itinerário"_s, this));
    cboxDesc = new QComboBox(this);
    cboxDesc->setObjectName(u"cboxDesc"_s);
    cboxDesc->setMinimumWidth(320);
    for (const sales::ItinerarioLista &i :
         sales::ItinerariosPesquisaLote(db_, db::currentCompany()))
        cboxDesc->addItem(i.texto(), i.codigo);
    itinerario->addWidget(cboxDesc);
    itinerario->addStretch(1);
    filtros->addLayout(itinerario);

    grbPesquisaAvancada = new QGroupBox(u"Pesquisa Avançada"_s, this);
    grbPesquisaAvancada->setObjectName(u"grbPesquisaAvancada"_s);
    auto *avancada = new QVBoxLayout(grbPesquisaAvancada);
    ckbSomenteHoje = new QCheckBox(u"Lotes de Hoje"_s, grbPesquisaAvancada);
    ckbSomenteHoje->setObjectName(u"ckbSomenteHoje"_s);
    ckbLotesFechados = new QCheckBox(u"Lotes Fechados"_s, grbPesquisaAvancada);
    ckbLotesFechados->setObjectName(u"ckbLotesFechados"_s);
    ckbLotesFechados->setVisible(false);
    avancada->addWidget(ckbSomenteHoje);
    avancada->addWidget(ckbLotesFechados);
    filtros->addWidget(grbPesquisaAvancada);

    btnPesquisar = new QPushButton(u"Pesquisar"_s, this);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnPesquisar->setToolTip(u"Pesquisar"_s);
    // QDialog makes its push buttons auto-default, so Enter elsewhere in the dialog could press
    // one of them; this turns that off, as for btnFechar below.
    btnPesquisar->setAutoDefault(false);
    filtros->addWidget(btnPesquisar, 0, Qt::AlignBottom);
    filtros->addStretch(1);
    layout->addLayout(filtros);

    dbgLotes = new QTableWidget(0, int(std::size(colunas)), this);
    dbgLotes->setObjectName(u"dbgLotes"_s);
    QStringList titulos;
    for (const ColunaLote &c : colunas)
        titulos << QString::fromUtf8(c.titulo);
    dbgLotes->setHorizontalHeaderLabels(titulos);
    dbgLotes->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgLotes->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgLotes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::applyGridDefaults(dbgLotes);
    dbgLotes->verticalHeader()->setVisible(false);
    dbgLotes->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dbgLotes->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // The grid's key presses reach eventFilter() before the table handles them, which is how Enter
    // becomes a choice.
    dbgLotes->installEventFilter(this);
    layout->addWidget(dbgLotes, 1);

    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setAutoDefault(false);
    layout->addWidget(btnFechar, 0, Qt::AlignRight);
    resize(900, 440);

    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { Pesquisar(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(dbgLotes, &QTableWidget::cellDoubleClicked, this,
            [this] { ui::guarded([this] { dbgLotesDblClick(); }); });
}

TfrmPesqCadLotPed2::~TfrmPesqCadLotPed2() = default;

void TfrmPesqCadLotPed2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and must not reset the itinerary being used. A show() or exec() from the program
    // goes back to the first entry.
    if (!event->spontaneous() && cboxDesc->count() > 0)
        cboxDesc->setCurrentIndex(0);
}

int TfrmPesqCadLotPed2::CodLote() const
{
    // The grid row is used directly as the row of resultado_, so the grid must not be sorted or
    // filtered on its own.
    return pesquisou_ ? resultado_.value(dbgLotes->currentRow(), u"COD_LOTE"_s).toInt() : 0;
}

void TfrmPesqCadLotPed2::Pesquisar()
{
    // This also stops the search when the combo has no entries, since its current text is then
    // empty.
    if (cboxDesc->currentText().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o Itinerário"_s, u"I"_s);
        cboxDesc->setFocus();
        return;
    }
    // The first entry searches with code 0; from index 1 on, the code is taken from the entry's
    // text.
    const int itinerario =
        cboxDesc->currentIndex() > 0 ? sales::CodigoItinerarioLista(cboxDesc->currentText()) : 0;
    // "Today" is the database server's date, so a wrong workstation clock does not change the
    // result. Unchecked, a null date is passed.
    const QDate dia = ckbSomenteHoje->isChecked() ? db_.serverDateTime().date() : QDate();
    resultado_ = PesquisaLotesEntrega(db_, itinerario, ckbLotesFechados->isChecked(), dia);
    pesquisou_ = true;
    // Going through zero rows drops the old cells and the old current row before the new result is
    // laid out.
    dbgLotes->setRowCount(0);
    dbgLotes->setRowCount(int(resultado_.size()));
    for (int linha = 0; linha < resultado_.size(); ++linha) {
        for (int c = 0; c < int(std::size(colunas)); ++c) {
            const QVariant v = resultado_.value(linha, QString::fromLatin1(colunas[c].campo));
            QString texto = v.toString().trimmed();
            Qt::Alignment alinhamento = Qt::AlignRight;
            switch (colunas[c].tipo) {
            case ColunaLote::Texto:
                alinhamento = Qt::AlignLeft;
                break;
            case ColunaLote::Peso:
                // A null weight leaves the cell blank, while a stored zero is still shown as a
                // number with three decimals.
                texto = v.isNull() ? QString() : formatFloat(u"#,##0.000"_s, v.toDouble());
                break;
            case ColunaLote::Data:
                texto = db::toDate(v).toString(u"dd/MM/yyyy"_s);
                alinhamento = Qt::AlignCenter;
                break;
            case ColunaLote::Numero:
                break;
            }
            auto *item = new QTableWidgetItem(texto);
            item->setTextAlignment(alinhamento | Qt::AlignVCenter);
            dbgLotes->setItem(linha, c, item);
        }
    }
    if (!resultado_.isEmpty())
        dbgLotes->selectRow(0);
}

void TfrmPesqCadLotPed2::dbgLotesDblClick()
{
    const int lote = CodLote();
    // Without a batch the dialog stays open and escolhido_ keeps its value.
    if (lote == 0)
        return;
    // Loaded before accept(), so the caller finds the batch ready when exec() returns.
    escolhido_ = sales::CarregaLoteCadastrado(db_, db::currentCompany(), lote);
    accept();
}

bool TfrmPesqCadLotPed2::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the grid chooses, and goes no further.
    if (watched == dbgLotes && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::guarded([this] { dbgLotesDblClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::logistics
