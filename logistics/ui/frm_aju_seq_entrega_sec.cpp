/*
 * Shows one itinerary's customers in a grid and stores changes to their secondary order as soon as
 * they are made. btnPesquisarClick sets itnCod_ and AbreLista reads the rows into lista_, and from
 * then on a grid row number is also the row number in lista_. Moving a row, adding a customer or
 * changing itinerary goes through the database and then AbreLista, while a typed place goes
 * through gravaSeq, which updates lista_ in memory instead. An itnCod_ or codCli_ of 0 means
 * nothing is open or chosen, and the handlers that need it return at once.
 */
#include "logistics/ui/frm_aju_seq_entrega_sec.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/regras/sequencia_entrega.h"
#include "logistics/ui/frm_aju_seq_entrega.h"
#include "sales/ui/f_con_cliente.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

constexpr auto Sec = ItinerarioCliente::Secundario;

const QStringList campos{u"SEQ_ENTREGA_SEC"_s, u"COD_CLI"_s, u"NOME_FANTASIA"_s, u"ENDERECO"_s,
                         u"NUMERO"_s,          u"BAIRRO"_s,  u"CIDADE"_s};
const QStringList titulos{u"Seq."_s, u"Cód.Cli."_s, u"Cliente"_s, u"Endereço"_s,
                          u"Num."_s, u"Bairro"_s,   u"Cidade"_s};

} // namespace

TfrmAjuSeqEntregaSec::TfrmAjuSeqEntregaSec(QWidget *parent)
    : TfrmAjuSeqEntregaSec(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Builds the widgets, then the default hooks, then the connections, and queries the itineraries
// last. The Database is kept by reference, so it must outlive the window.
TfrmAjuSeqEntregaSec::TfrmAjuSeqEntregaSec(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"frmAjuSeqEntregaSec"_s);
    setWindowTitle(u":: Ajuste Seq. Entrega Itinerário Secundário ::"_s);
    // Closing the window deletes it, so one that will be closed has to be created with new and its
    // pointer dropped afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(820, 520);
    auto *layout = new QVBoxLayout(this);
    auto *grpFiltro = new QGroupBox(u"Itinerário Secundário"_s, this);
    auto *filtro = new QHBoxLayout(grpFiltro);
    cboItinerario = new QComboBox(grpFiltro);
    cboItinerario->setObjectName(u"cboItinerario"_s);
    cboItinerario->setMinimumWidth(300);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, grpFiltro);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    filtro->addWidget(cboItinerario);
    filtro->addWidget(btnPesquisar);
    filtro->addStretch(1);
    layout->addWidget(grpFiltro);

    dbgClientes = new QTableWidget(0, int(titulos.size()), this);
    dbgClientes->setObjectName(u"dbgClientes"_s);
    dbgClientes->setHorizontalHeaderLabels(titulos);
    dbgClientes->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgClientes->setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers apply to the whole grid; AbreLista limits typing to "Seq." by taking the
    // editable flag from the other cells.
    dbgClientes->setEditTriggers(QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    ui::applyGridDefaults(dbgClientes);
    dbgClientes->verticalHeader()->setVisible(false);
    dbgClientes->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(dbgClientes, 1);

    auto *baixo = new QHBoxLayout;
    auto *grpSeq = new QGroupBox(u"Ajustar Seq.Sec."_s, this);
    auto *seq = new QVBoxLayout(grpSeq);
    btnAbaixo = new QPushButton(u"Abaixo"_s, grpSeq);
    btnAbaixo->setObjectName(u"btnAbaixo"_s);
    btnAcima = new QPushButton(u"Acima"_s, grpSeq);
    btnAcima->setObjectName(u"btnAcima"_s);
    seq->addWidget(btnAbaixo);
    seq->addWidget(btnAcima);
    baixo->addWidget(grpSeq);
    auto *cliente = new QGridLayout;
    cliente->addWidget(new QLabel(u"Cliente"_s, this), 0, 0);
    edtCliente = new QLineEdit(this);
    edtCliente->setObjectName(u"edtCliente"_s);
    edtCliente->setMaximumWidth(80);
    btnPesqCliente = new QPushButton(u"Pesquisar"_s, this);
    btnPesqCliente->setObjectName(u"btnPesqCliente"_s);
    edtNomeCliente = new QLineEdit(this);
    edtNomeCliente->setObjectName(u"edtNomeCliente"_s);
    for (QLineEdit *e : {edtCliente, edtNomeCliente})
        e->setReadOnly(true);
    btnAdicionar = new QPushButton(u"&Adicionar"_s, this);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    btnMover = new QPushButton(u"&Mover"_s, this);
    btnMover->setObjectName(u"btnMover"_s);
    cliente->addWidget(edtCliente, 0, 1);
    cliente->addWidget(btnPesqCliente, 0, 2);
    cliente->addWidget(edtNomeCliente, 0, 3);
    cliente->addWidget(btnAdicionar, 1, 1);
    cliente->addWidget(btnMover, 1, 2);
    baixo->addLayout(cliente, 1);
    layout->addLayout(baixo);
    auto *rodape = new QHBoxLayout;
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    rodape->addStretch(1);
    rodape->addWidget(btnAjuda);
    rodape->addWidget(btnFechar);
    layout->addLayout(rodape);

    // Both hooks are public members, so they can be replaced after construction. The lookup window
    // lives on the stack, and its code is read after exec() returns and before it is destroyed.
    escolheCliente = [this] {
        sales::TF_conCliente consulta(db_, this);
        consulta.move(30, 30);
        consulta.exec();
        return consulta.CodCli();
    };
    // The dialog passed in is a local of btnMoverClick, so a replacement must be finished with it
    // when it returns.
    mostraDialogo = [](QDialog &d) { d.exec(); };
    liga();
    // The itineraries as the database returns them, after an empty first entry.
    itinerarios_ = ConsultaItinerariosSequencia(db_, false);
    cboItinerario->addItem(QString());
    // Descriptions are trimmed here because btnPesquisarClick finds the itinerary again by
    // comparing trimmed text.
    for (int r = 0; r < itinerarios_.size(); ++r)
        cboItinerario->addItem(itinerarios_.value(r, u"ITNDES"_s).toString().trimmed());
}

TfrmAjuSeqEntregaSec::~TfrmAjuSeqEntregaSec()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void TfrmAjuSeqEntregaSec::liga()
{
    // Wraps a handler in ui::guarded for clicks only; calling the public method directly bypasses
    // the wrapper.
    const auto liga = [this](QPushButton *b, void (TfrmAjuSeqEntregaSec::*f)()) {
        connect(b, &QPushButton::clicked, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    liga(btnPesquisar, &TfrmAjuSeqEntregaSec::btnPesquisarClick);
    liga(btnAbaixo, &TfrmAjuSeqEntregaSec::btnAbaixoClick);
    liga(btnAcima, &TfrmAjuSeqEntregaSec::btnAcimaClick);
    liga(btnPesqCliente, &TfrmAjuSeqEntregaSec::btnPesqClienteClick);
    liga(btnAdicionar, &TfrmAjuSeqEntregaSec::btnAdicionarClick);
    liga(btnMover, &TfrmAjuSeqEntregaSec::btnMoverClick);
    // itemChanged is also emitted when code fills or restores a cell, which is why gravaSeq checks
    // preenchendo_ first.
    connect(dbgClientes, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem *item) { ui::guarded([this, item] { gravaSeq(item); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    const auto ajuda = [this] { TfrmTemplateAjuda::ShowHelp(this); };
    connect(btnAjuda, &QPushButton::clicked, this, ajuda);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ajuda);
}

int TfrmAjuSeqEntregaSec::clienteDaLinha(int r) const
{
    return lista_.value(r, u"COD_CLI"_s).toInt();
}

void TfrmAjuSeqEntregaSec::AbreLista(int codCli)
{
    // The query runs before the flag is raised: if it throws, preenchendo_ stays false and the old
    // list and grid remain in step.
    lista_ = ConsultaClientesItinerarioSecundario(db_, itnCod_);
    preenchendo_ = true;
    // Going through zero rows drops the old cells and the old current row before the new ones are
    // made.
    dbgClientes->setRowCount(0);
    dbgClientes->setRowCount(int(lista_.size()));
    for (int r = 0; r < lista_.size(); ++r)
        for (int c = 0; c < campos.size(); ++c) {
            const QVariant v = lista_.value(r, campos[c]);
            auto *item = new QTableWidgetItem(v.isNull() ? QString() : v.toString().trimmed());
            // Only column 0, the sequence, stays editable, and its cyan background marks it.
            if (c == 0) {
                item->setBackground(QColor(Qt::cyan));
                item->setForeground(QColor(Qt::black));
            } else {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            }
            dbgClientes->setItem(r, c, item);
        }
    preenchendo_ = false;
    // Falls back to the first row when codCli is not found, and to no selection when the list is
    // empty. With customers 10, 20, 30 and codCli 20, atual goes from 0 to 1.
    int atual = lista_.isEmpty() ? -1 : 0;
    for (int r = 0; r < lista_.size(); ++r)
        if (clienteDaLinha(r) == codCli)
            atual = r;
    if (atual >= 0)
        dbgClientes->selectRow(atual);
}

void TfrmAjuSeqEntregaSec::btnPesquisarClick()
{
    // The blank first entry means no choice, and the itinerary opened before stays open.
    const QString escolhido = cboItinerario->currentText();
    if (escolhido.isEmpty())
        return;
    // Starting from 0 lets the loop stop at the first match, so of two itineraries with the same
    // description the one listed first is opened.
    itnCod_ = 0;
    for (int r = 0; r < itinerarios_.size() && itnCod_ == 0; ++r)
        if (itinerarios_.value(r, u"ITNDES"_s).toString().trimmed() == escolhido)
            itnCod_ = itinerarios_.value(r, u"ITNCOD"_s).toInt();
    if (itnCod_ == 0)
        return;
    // Comes before AbreLista so that the list is read after whatever this call changes.
    MarcaClientesSemSequencia(db_, itnCod_, Sec);
    AbreLista();
    if (lista_.isEmpty())
        MensagemSistema(u"Não existem clientes relacionados com este itinerário"_s, u"I"_s);
}

// Swaps the current customer with the neighbour passo rows away, 1 for down and -1 for up. This
// name hides QWidget::move, so inside this class a plain move(...) means this method and not
// window placement.
void TfrmAjuSeqEntregaSec::move(int passo)
{
    const int r = dbgClientes->currentRow();
    const int vizinho = r + passo;
    // The test on r is needed as well as the one on vizinho: with no current row r is -1, and a
    // step of 1 would give the valid-looking row 0. In a list of 5, row 4 plus 1 gives 5 and stops
    // here.
    if (itnCod_ == 0 || r < 0 || vizinho < 0 || vizinho >= lista_.size())
        return;
    // Taken before the swap because AbreLista replaces lista_, and the code is what finds the
    // customer in its new row.
    const int codCli = clienteDaLinha(r);
    TrocaSequenciaClientes(db_, itnCod_, codCli, clienteDaLinha(vizinho), Sec);
    AbreLista(codCli);
}

void TfrmAjuSeqEntregaSec::btnAbaixoClick()
{
    move(1);
}

void TfrmAjuSeqEntregaSec::btnAcimaClick()
{
    move(-1);
}

void TfrmAjuSeqEntregaSec::gravaSeq(QTableWidgetItem *item)
{
    // Leaves out changes made by code and cells outside the sequence column.
    if (preenchendo_ || !item || item->column() != 0 || itnCod_ == 0)
        return;
    const int r = item->row();
    try {
        GravaSequenciaSecundaria(db_, clienteDaLinha(r), itnCod_, item->text());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        // Puts back the last accepted value from lista_, with the flag raised so that setText does
        // not come back here as a new edit. If lista_ holds 3 and the typed text is refused, the
        // cell shows 3 again.
        preenchendo_ = true;
        const QVariant antes = lista_.value(r, u"SEQ_ENTREGA_SEC"_s);
        item->setText(antes.isNull() ? QString() : antes.toString());
        preenchendo_ = false;
        return;
    }
    // Keeps lista_ in step so that a later refusal restores this value and not an older one. A
    // blank cell is kept as null and " 7 " as 7. The row does not change position until AbreLista
    // runs again.
    lista_.rows[r][lista_.requireColumn(u"SEQ_ENTREGA_SEC"_s)] =
        item->text().trimmed().isEmpty() ? QVariant() : QVariant(item->text().trimmed().toInt());
}

// Resets code and texts together; both fields are read-only, so the code and what is displayed
// cannot drift apart by typing.
void TfrmAjuSeqEntregaSec::limpaCliente()
{
    codCli_ = 0;
    edtCliente->clear();
    edtNomeCliente->clear();
}

void TfrmAjuSeqEntregaSec::btnPesqClienteClick()
{
    const int cod = escolheCliente ? escolheCliente() : 0;
    // Clears before looking at the answer, so a cancelled lookup also drops the customer chosen
    // earlier.
    limpaCliente();
    if (cod == 0)
        return;
    // The customer is accepted only if this query returns a row, which also supplies the name.
    const db::RowSet c = ConsultaItinerariosCliente(db_, cod);
    if (c.isEmpty())
        return;
    codCli_ = cod;
    edtCliente->setText(QString::number(cod));
    edtNomeCliente->setText(c.value(0, u"NOME_FANTASIA"_s).toString().trimmed());
}

void TfrmAjuSeqEntregaSec::btnAdicionarClick()
{
    if (itnCod_ == 0 || codCli_ == 0)
        return;
    const ResultadoAdicaoItinerario r = AdicionaClienteItinerario(db_, itnCod_, codCli_, Sec);
    if (!r.adicionado) {
        // A customer already in the itinerary is cleared from the fields; after other refusals it
        // stays, so the user can try again.
        if (r.jaNoItinerario)
            limpaCliente();
        MensagemSistema(r.mensagem, u"I"_s);
        return;
    }
    // Copied first because limpaCliente sets codCli_ to 0, and AbreLista needs the code to select
    // the added customer.
    const int cod = codCli_;
    limpaCliente();
    AbreLista(cod);
}

void TfrmAjuSeqEntregaSec::btnMoverClick()
{
    if (itnCod_ == 0 || codCli_ == 0)
        return;
    const db::RowSet c = ConsultaItinerariosCliente(db_, codCli_);
    if (c.isEmpty() || c.value(0, u"ITNCOD_SEC"_s).isNull() ||
        c.value(0, u"ITNCOD_SEC"_s).toInt() != itnCod_) {
        MensagemSistema(u"Itinerário não está vinculado à esse cliente!"_s, u"I"_s);
        return;
    }
    // The dialog moves the customer of the list's current row.
    const int r = dbgClientes->currentRow();
    if (r < 0)
        return;
    // The callback reopens the list without a customer code, so the first row becomes current
    // after a move.
    TfrmMovCliItnSec dialogo(
        db_, clienteDaLinha(r), lista_.value(r, u"NOME_FANTASIA"_s).toString().trimmed(), itnCod_,
        itinerarios_, [this] { AbreLista(); }, this);
    mostraDialogo(dialogo);
}

} // namespace tarvo::logistics
