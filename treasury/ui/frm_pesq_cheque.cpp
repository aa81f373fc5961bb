/*
 * Runs a modal-style cheque search by payment date, cheque number or client and hands the picked
 * cheque back as ChequeIdSelecionado. The radio buttons decide which fields show; btnPesqClick
 * checks them, ConsultaCheque builds a filter from them and mostra fills the grid. A double click
 * or Enter on a row stores its id and accepts the dialog. The id is reset to 0 on a change of
 * search type, on a new search and on the close button, so a nonzero id goes with an accepted
 * choice.
 */
#include "treasury/ui/frm_pesq_cheque.h"

#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/tarvo_application.h"
#include "treasury/ui/cheques_ui.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// Column numbers of the grid. Their order must match both the titles given to PreparaGradeCheques
// and the texts built in mostra, or values would land under the wrong heading.
enum Coluna { kDataPagto, kNumCheque, kValor, kCliente };

} // namespace

TfrmPesq_Cheque::TfrmPesq_Cheque(QWidget *parent)
    : TfrmPesq_Cheque(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The widgets are built first, then laid out, then connected. The first call to rdgTipoPesqClick
// comes last because it touches the fields, their labels and the grid.
TfrmPesq_Cheque::TfrmPesq_Cheque(db::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(u"frmPesq_Cheque"_s);
    setWindowTitle(Caption());
    auto *grupo = new QGroupBox(u"Tipo da Pesquisa"_s, this);
    grupo->setObjectName(u"rdgTipoPesq"_s);
    rdbDataPagto = new QRadioButton(u"Data Pagto"_s, grupo);
    rdbNumCheque = new QRadioButton(u"Num.Cheque"_s, grupo);
    rdbCliente = new QRadioButton(u"Cliente"_s, grupo);
    auto *radios = new QHBoxLayout(grupo);
    auto *botoes = new QButtonGroup(this);
    // The group is exclusive by default, so checking one button unchecks the others, and tipo()
    // can treat the date search as what remains.
    for (QRadioButton *r : {rdbDataPagto, rdbNumCheque, rdbCliente}) {
        radios->addWidget(r);
        botoes->addButton(r);
    }
    // setChecked does not emit clicked, the signal connected below, so this line alone does not
    // show or hide any field.
    rdbDataPagto->setChecked(true);
    mskDatIni = criaEditData(this, u"mskDatIni"_s);
    mskDatFim = criaEditData(this, u"mskDatFim"_s);
    edtNumCheque = new QLineEdit(this);
    edtNumCheque->setObjectName(u"edtNumCheque"_s);
    // The pattern also accepts an empty text, which is why btnPesqClick still tests for a blank
    // number.
    edtNumCheque->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edtNumCheque));
    edtCli = new QLineEdit(this);
    edtCli->setObjectName(u"edtCli"_s);
    // textEdited fires for user input but not for setText, so the handler does not call itself.
    // setText moves the cursor to the end, hence the restore: typing "x" between "A" and "B"
    // leaves the cursor at 2, setText puts it at 3, and it goes back to 2.
    connect(edtCli, &QLineEdit::textEdited, edtCli, [this](const QString &t) {
        const int pos = edtCli->cursorPosition();
        edtCli->setText(t.toUpper());
        edtCli->setCursorPosition(pos);
    });
    btnPesq = new QPushButton(u"&Pesquisar"_s, this);
    btnPesq->setObjectName(u"btnPesq"_s);
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter could then
    // press one of them instead of moving through the fields.
    btnPesq->setAutoDefault(false);
    dbgPesqCheque = new QTableWidget(this);
    dbgPesqCheque->setObjectName(u"dbgPesqCheque"_s);
    PreparaGradeCheques(dbgPesqCheque,
                        {u"Data Pagto"_s, u"Num.Cheque"_s, u"Valor"_s, u"Cliente"_s});
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setAutoDefault(false);
    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setSizeGripEnabled(false);
    criaPainelStatus(stbPrincipal, 160, u"UF_frmPesq_Cheque"_s);

    auto *filtros = new QHBoxLayout;
    for (auto [rotulo, edit] : {std::pair{u"Data Inicial"_s, mskDatIni},
                                std::pair{u"Data Final"_s, mskDatFim},
                                std::pair{u"Num.Cheque"_s, edtNumCheque},
                                std::pair{u"Cliente"_s, edtCli}}) {
        auto *l = new QLabel(rotulo, this);
        l->setBuddy(edit);
        filtros->addWidget(l);
        filtros->addWidget(edit);
        // Each field carries a pointer to its own label, so rdgTipoPesqClick can hide the two
        // together without a member for every label.
        edit->setProperty("rotulo", QVariant::fromValue<QObject *>(l));
    }
    edtCli->setMinimumWidth(220);
    filtros->addWidget(btnPesq);
    filtros->addStretch();
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addLayout(filtros);
    layout->addWidget(dbgPesqCheque, 1);
    layout->addLayout(rodape);
    layout->addWidget(stbPrincipal);
    dbgPesqCheque->setColumnWidth(kDataPagto, 90);
    dbgPesqCheque->setColumnWidth(kNumCheque, 110);
    dbgPesqCheque->setColumnWidth(kValor, 110);
    resize(620, 420);

    connect(rdbDataPagto, &QRadioButton::clicked, this, [this] { rdgTipoPesqClick(Tipo::DataPagto); });
    connect(rdbNumCheque, &QRadioButton::clicked, this, [this] { rdgTipoPesqClick(Tipo::NumCheque); });
    connect(rdbCliente, &QRadioButton::clicked, this, [this] { rdgTipoPesqClick(Tipo::Cliente); });
    connect(btnPesq, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnPesqClick(); }); });
    connect(dbgPesqCheque, &QTableWidget::cellDoubleClicked, this,
            [this] { dbgPesqChequeDblClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        ChequeIdSelecionado = 0;
        reject();
    });
    // Enter is handled in eventFilter for just these five widgets; a new search field has to be
    // added here to behave the same way.
    for (QWidget *w : {static_cast<QWidget *>(mskDatIni), static_cast<QWidget *>(mskDatFim),
                       static_cast<QWidget *>(edtNumCheque), static_cast<QWidget *>(edtCli),
                       static_cast<QWidget *>(dbgPesqCheque)})
        w->installEventFilter(this);
    rdgTipoPesqClick(Tipo::DataPagto);
}

QString TfrmPesq_Cheque::Caption()
{
    return u":: Pesquisa Cheque ::"_s;
}

TfrmPesq_Cheque::Tipo TfrmPesq_Cheque::tipo() const
{
    if (rdbNumCheque->isChecked())
        return Tipo::NumCheque;
    if (rdbCliente->isChecked())
        return Tipo::Cliente;
    return Tipo::DataPagto;
}

// Switching type drops the old results and the chosen id, since they belong to a search whose
// fields are no longer on screen.
void TfrmPesq_Cheque::rdgTipoPesqClick(Tipo t)
{
    lista_.clear();
    dbgPesqCheque->setRowCount(0);
    ChequeIdSelecionado = 0;
    // Clears the field whether it is shown or hidden, so text typed for one search type does not
    // reappear when the user returns to it. The cast gives null if a field has no label property,
    // and the label step is then skipped.
    const auto mostraEdit = [](QLineEdit *e, bool visivel) {
        e->clear();
        e->setVisible(visivel);
        if (auto *l = qobject_cast<QWidget *>(e->property("rotulo").value<QObject *>()))
            l->setVisible(visivel);
    };
    mostraEdit(mskDatIni, t == Tipo::DataPagto);
    mostraEdit(mskDatFim, t == Tipo::DataPagto);
    mostraEdit(edtNumCheque, t == Tipo::NumCheque);
    mostraEdit(edtCli, t == Tipo::Cliente);
    (t == Tipo::DataPagto ? mskDatIni : t == Tipo::NumCheque ? edtNumCheque : edtCli)->setFocus();
    RealcaTituloGrade(dbgPesqCheque, t == Tipo::DataPagto   ? kDataPagto
                                     : t == Tipo::NumCheque ? kNumCheque
                                                            : kCliente);
}

// Resets the id before validating, so a search that stops at a blank field also leaves no earlier
// choice behind.
void TfrmPesq_Cheque::btnPesqClick()
{
    ChequeIdSelecionado = 0;
    switch (tipo()) {
    case Tipo::DataPagto:
        if (!ConsisteDataCheque(mskDatIni, mskDatFim, false))
            return;
        break;
    case Tipo::NumCheque:
        if (edtNumCheque->text().trimmed().isEmpty()) {
            MensagemSistema(u"Informe o Núm. do Cheque"_s, u"I"_s);
            edtNumCheque->setFocus();
            return;
        }
        break;
    case Tipo::Cliente:
        if (edtCli->text().trimmed().isEmpty()) {
            MensagemSistema(u"Informe o Cliente"_s, u"I"_s);
            edtCli->setFocus();
            return;
        }
        break;
    }
    ConsultaCheque();
    dbgPesqCheque->setFocus();
}

void TfrmPesq_Cheque::ConsultaCheque()
{
    stbPrincipal->showMessage(u"Aguarde pesquisando..."_s);
    // Every list is of the current company, both dates blank included.
    FiltroCheques f{.company = db::currentCompany(), .comCliente = true};
    const Tipo t = tipo();
    if (t == Tipo::DataPagto) {
        // A date field that yields no value is passed to the filter as a null QDate.
        f.dataIni = DataDoEdit(mskDatIni).value_or(QDate());
        f.dataFim = DataDoEdit(mskDatFim).value_or(QDate());
    } else if (t == Tipo::NumCheque) {
        f.numCheq = edtNumCheque->text();
    } else {
        f.nomeCliente = edtCli->text();
    }
    mostra(ConsultaCheques(db_, f));
    stbPrincipal->clearMessage();
    // With no rows found, the message depends on the search type, and the fields that were used
    // are emptied for another try.
    if (!lista_.isEmpty())
        return;
    if (t == Tipo::DataPagto) {
        MensagemSistema(u"Não há cheque(s) cadastrado"_s, u"I"_s);
        mskDatIni->clear();
        mskDatFim->clear();
        mskDatIni->setFocus();
    } else if (t == Tipo::NumCheque) {
        MensagemSistema(u"Número do Cheque inválido"_s, u"I"_s);
        edtNumCheque->clear();
        edtNumCheque->setFocus();
    } else {
        MensagemSistema(u"Nome do Cliente inválido"_s, u"I"_s);
        edtCli->clear();
        edtCli->setFocus();
    }
}

void TfrmPesq_Cheque::mostra(const QList<ChequeLido> &cheques)
{
    lista_ = cheques;
    // With sorting on, setItem in the sorted column could move the row at once, and the remaining
    // cells of that cheque would go into another row.
    dbgPesqCheque->setSortingEnabled(false);
    dbgPesqCheque->setRowCount(int(cheques.size()));
    for (int r = 0; r < cheques.size(); ++r) {
        const ChequeLido &c = cheques[r];
        const QStringList textos{c.dataPagto.toString(u"dd/MM/yy"_s), c.numCheq,
                                 ValorCheque(c.valor), c.nomeFantasia};
        for (int col = 0; col < textos.size(); ++col) {
            auto *item = new QTableWidgetItem(textos[col]);
            // Every cell carries the cheque id, so the id can be read from any column and stays
            // with its row if the order changes.
            item->setData(Qt::UserRole, c.chequeId);
            if (col == kValor)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgPesqCheque->setItem(r, col, item);
        }
    }
    // With the first row selected, Enter in the grid can pick it without an arrow key or a click
    // first.
    if (!cheques.isEmpty())
        dbgPesqCheque->selectRow(0);
}

// Shared by the double click and the Enter key. Enter can arrive with an empty grid or no current
// row, so those cases return with the dialog still open.
void TfrmPesq_Cheque::dbgPesqChequeDblClick()
{
    const int r = dbgPesqCheque->currentRow();
    if (lista_.isEmpty() || r < 0 || !dbgPesqCheque->item(r, 0))
        return;
    // The id comes from the cell and not from lista_[r], so it does not depend on the grid and the
    // list being in the same order. It is set before accept() so that it is ready when the dialog
    // finishes.
    ChequeIdSelecionado = dbgPesqCheque->item(r, 0)->data(Qt::UserRole).toInt();
    accept();
}

// Enter picks the current row in the grid and moves to the next widget from a field. Returning
// true stops the key there, so neither the watched widget nor the dialog handles it again; other
// events follow the normal path.
bool TfrmPesq_Cheque::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (watched == dbgPesqCheque)
                dbgPesqChequeDblClick();
            else
                focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::treasury
