/*
 * Searches the order batches of the current company and hands one of them to the calling window.
 * The constructor loads the itineraries and the parameter about closed batches; each search then
 * turns the controls into a filter and fills the grid from resultado_. Grid row and result row
 * share one index, which both CodLote and the final choice rely on, so the grid must not be
 * reordered by itself. A choice loads the full batch into escolhido_ before the dialog is
 * accepted.
 */
#include "sales/ui/frm_pesq_cad_lot_ped.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_frame.h"
#include "sales/pesquisa_lote_pedido.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// Column positions in dbgLotes. They must keep the order of the header labels set in the
// constructor, and the column count given there must match.
enum Coluna { colLote, colItinerario, colVeiculo, colData, colSituacao };

} // namespace

TfrmPesqCadLotPed::TfrmPesqCadLotPed(db::Database &db, QWidget *parent, const QString &formChamador)
    : QDialog(parent), FormChamador(formChamador), db_(db)
{
    setObjectName(u"frmPesqCadLotPed"_s);
    setWindowTitle(u":: Pesquisa Lote Cadastrado do Pedido ::"_s);

    auto *layout = new QVBoxLayout(this);
    auto *filtros = new QHBoxLayout;
    auto *itinerario = new QVBoxLayout;
    itinerario->addWidget(new QLabel(u"Itinerário"_s, this));
    cboxDesc = new QComboBox(this);
    cboxDesc->setObjectName(u"cboxDesc"_s);
    cboxDesc->setMinimumWidth(320);
    // The code travels as item data, but the search reads it back from the item's text, so texto()
    // and CodigoItinerarioLista must agree on the format.
    for (const ItinerarioLista &i : ItinerariosPesquisaLote(db_, db::currentCompany()))
        cboxDesc->addItem(i.texto(), i.codigo);
    // Adding the first item to an empty combo box makes it current, so the choice is cleared here;
    // FormShow picks the first entry when the dialog appears.
    cboxDesc->setCurrentIndex(-1);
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
    // Hidden, "Lotes de Hoje" stands at the top of the group.
    avancada->addWidget(ckbLotesFechados);
    avancada->addWidget(ckbSomenteHoje);
    filtros->addWidget(grbPesquisaAvancada);

    btnPesquisar = new QPushButton(u"Pesquisar"_s, this);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnPesquisar->setToolTip(u"Pesquisar"_s);
    btnPesquisar->setAutoDefault(false);
    filtros->addWidget(btnPesquisar, 0, Qt::AlignBottom);
    filtros->addStretch(1);
    layout->addLayout(filtros);

    dbgLotes = new QTableWidget(0, 5, this);
    dbgLotes->setObjectName(u"dbgLotes"_s);
    dbgLotes->setHorizontalHeaderLabels(
        {u"Lote"_s, u"Itinerário"_s, u"Veículo"_s, u"Data"_s, u"Situação"_s});
    dbgLotes->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgLotes->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgLotes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::applyGridDefaults(dbgLotes);
    dbgLotes->verticalHeader()->setVisible(false);
    // The itinerary takes the width left; the other columns fit what they hold.
    dbgLotes->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dbgLotes->horizontalHeader()->setSectionResizeMode(colItinerario, QHeaderView::Stretch);
    dbgLotes->installEventFilter(this);
    layout->addWidget(dbgLotes, 1);

    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setAutoDefault(false);
    layout->addWidget(btnFechar, 0, Qt::AlignRight);

    auto *status = new QStatusBar(this);
    status->setObjectName(u"stbPrincipal"_s);
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(this), 1);
    auto *unidade = new QLabel(u"UF_frmPesqCadLotPed"_s, this);
    unidade->setObjectName(u"lblUnidade"_s);
    status->addWidget(unidade);
    // The clerk sees who is working, not the unit's internal name.
    ui::hideInternalNamePanel(unidade);
    ui::addUserPanel(status);
    layout->addWidget(status);
    resize(780, 440);

    // The parameter has to be read before mostraLotesFechados, which decides from it whether the
    // box is locked. The searches reuse the stored value, so a change to the parameter is seen by
    // the next dialog created, not by this one.
    exibeFechados_ = ParametroExibeLotesFechados(db_, db::currentCompany());
    mostraLotesFechados();

    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { Pesquisar(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(dbgLotes, &QTableWidget::cellDoubleClicked, this,
            [this] { ui::guarded([this] { dbgLotesDblClick(); }); });
}

TfrmPesqCadLotPed::~TfrmPesqCadLotPed() = default;

// Runs in the constructor and again on showing, because FormChamador is public and may be set
// between the two. When the option is not offered, the box is hidden and its check mark is left as
// it stands. When offered, it ends up either checked and disabled or unchecked and enabled, so a
// mark the user made earlier does not survive a new showing.
void TfrmPesqCadLotPed::mostraLotesFechados()
{
    const bool oferece = OfereceLotesFechados(FormChamador);
    ckbLotesFechados->setVisible(oferece);
    if (!oferece)
        return;
    const bool travado = LotesFechadosTravados(FormChamador, exibeFechados_);
    ckbLotesFechados->setChecked(travado);
    ckbLotesFechados->setEnabled(!travado);
}

void TfrmPesqCadLotPed::FormShow()
{
    if (cboxDesc->count() > 0)
        cboxDesc->setCurrentIndex(0);
    mostraLotesFechados();
}

void TfrmPesqCadLotPed::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Skipping them keeps the itinerary the user has picked from jumping back to the
    // first.
    if (!event->spontaneous())
        FormShow();
}

// Works from the grid's current row, not from escolhido_, so it also answers when the dialog was
// left without a choice. The flag keeps it at 0 until a search has completed.
int TfrmPesqCadLotPed::CodLote() const
{
    if (!pesquisou_)
        return 0;
    const int linha = dbgLotes->currentRow();
    return resultado_.value(linha, u"COD_LOTE"_s).toInt();
}

void TfrmPesqCadLotPed::Pesquisar()
{
    if (cboxDesc->currentText().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o Itinerário"_s, u"I"_s);
        cboxDesc->setFocus();
        return;
    }
    FiltroPesquisaLote filtro;
    // Entry 0 stands for all itineraries and leaves the filter's itinerary unset; from entry 1 on
    // the code is taken from the text.
    if (cboxDesc->currentIndex() > 0)
        filtro.itinerario = CodigoItinerarioLista(cboxDesc->currentText());
    // The checkbox is read even while hidden; the caller's name and the stored parameter go along
    // so that the situations are decided in one place.
    filtro.situacoes = SituacoesPesquisaLote(FormChamador, exibeFechados_,
                                             ckbLotesFechados->isChecked());
    // Today is the database server's date, so a wrong clock on the workstation does not shift the
    // result.
    if (ckbSomenteHoje->isChecked())
        filtro.somenteDia = db_.serverDateTime().date();
    // The flag is set after the query returns. If the query throws, the previous result, the flag
    // and the grid all stay as they were and still match.
    resultado_ = PesquisaLotesCadastrados(db_, db::currentCompany(), filtro);
    pesquisou_ = true;

    // Going through zero rows drops the old cells and the old current row before the new ones are
    // made.
    dbgLotes->setRowCount(0);
    dbgLotes->setRowCount(int(resultado_.size()));
    for (int linha = 0; linha < resultado_.size(); ++linha) {
        const auto celula = [&](int coluna, const QString &texto, Qt::Alignment alinhamento) {
            auto *item = new QTableWidgetItem(texto);
            item->setTextAlignment(alinhamento | Qt::AlignVCenter);
            // The table takes ownership of the item, so nothing here deletes it.
            dbgLotes->setItem(linha, coluna, item);
        };
        const auto valor = [&](const char *coluna) {
            return resultado_.value(linha, QString::fromLatin1(coluna));
        };
        celula(colLote, valor("COD_LOTE").toString(), Qt::AlignRight);
        celula(colItinerario, valor("ITNDES").toString().trimmed(), Qt::AlignLeft);
        celula(colVeiculo, valor("MODELO").toString().trimmed(), Qt::AlignLeft);
        celula(colData, db::toDate(valor("DATA")).toString(u"dd/MM/yyyy"_s), Qt::AlignCenter);
        celula(colSituacao, valor("SIT").toString(), Qt::AlignLeft);
    }
    // Makes the first batch current, so CodLote has an answer and Enter works in the grid without
    // a click first.
    if (!resultado_.isEmpty())
        dbgLotes->selectRow(0);
}

// Does nothing when there is no usable lot in the current row, and the dialog stays open.
// Otherwise the batch is read with the company code of its own row, and escolhido_ is filled
// before accept so that the caller finds it as soon as the dialog returns.
void TfrmPesqCadLotPed::dbgLotesDblClick()
{
    const int lote = CodLote();
    if (lote == 0 ||
        resultado_.value(dbgLotes->currentRow(), u"COD_LOTE"_s).isNull())
        return;
    escolhido_ = CarregaLoteCadastrado(
        db_, resultado_.value(dbgLotes->currentRow(), u"COD_EMP"_s).toInt(), lote);
    accept();
}

bool TfrmPesqCadLotPed::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the grid chooses, and goes no further.
    if (watched == dbgLotes && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::guarded([this] { dbgLotesDblClick(); });
            // The key is consumed even when the grid is empty and nothing could be chosen, so it
            // does not reach the dialog's own handling of Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::sales
