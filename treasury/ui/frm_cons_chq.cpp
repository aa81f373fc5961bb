/*
 * Dialog that looks up the current company's available cheques by one criterion at a time and
 * hands the chosen one to its opener as a payment line. The checked radio button decides which
 * edits are visible, which grid title is highlighted and which filter field is filled. A search
 * stores its result in lista_, and each grid cell carries the index of its cheque there. A double
 * click or Enter on the grid turns that cheque into a line and passes it to the IncluiLinha
 * callback, without which the grid only displays.
 */
#include "treasury/ui/frm_cons_chq.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/tarvo_application.h"
#include "treasury/ui/cheques_ui.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// The grid column of each criterion: bank, agency, account, number, value, date, movement.
int colunaDo(TfrmConsChq::Criterio c)
{
    // Value and movement date, columns 4 and 6, have no criterion. DataPagto leaves the switch and
    // gets 5, the payment date.
    switch (c) {
    case TfrmConsChq::Criterio::Banco:
        return 0;
    case TfrmConsChq::Criterio::Agencia:
        return 1;
    case TfrmConsChq::Criterio::ContaCorrente:
        return 2;
    case TfrmConsChq::Criterio::NumCheque:
        return 3;
    case TfrmConsChq::Criterio::DataPagto:
        break;
    }
    return 5;
}

QLineEdit *edit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

} // namespace

TfrmConsChq::TfrmConsChq(QWidget *parent)
    : TfrmConsChq(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmConsChq::TfrmConsChq(db::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(u"frmConsChq"_s);
    setWindowTitle(Caption());
    auto *grupo = new QGroupBox(u"Tipo de Consulta"_s, this);
    grupo->setObjectName(u"rdgTipoCons"_s);
    auto *radios = new QHBoxLayout(grupo);
    auto *botoes = new QButtonGroup(this);
    // The position of a caption is cast to Criterio, here and in criterio(), so the captions must
    // keep the order of the enumerators: index 1, for instance, must be Banco.
    const QStringList opcoes{u"Data Pagto"_s, u"Banco"_s, u"Agência"_s, u"Conta Corrente"_s,
                             u"Núm. Cheque"_s};
    for (int i = 0; i < opcoes.size(); ++i) {
        auto *r = new QRadioButton(opcoes[i], grupo);
        radios->addWidget(r);
        botoes->addButton(r, i);
        rdgTipoCons << r;
        connect(r, &QRadioButton::clicked, this,
                [this, i] { rdgTipoConsClick(static_cast<Criterio>(i)); });
    }
    rdgTipoCons[0]->setChecked(true);
    mskDatIni = criaEditData(this, u"mskDatIni"_s);
    mskDatFim = criaEditData(this, u"mskDatFim"_s);
    edtCodBanco = edit(this, u"edtCodBanco"_s);
    edtAgencia = edit(this, u"edtAgencia"_s);
    edtContaCorrente = edit(this, u"edtContaCorrente"_s);
    edtNumCheque = edit(this, u"edtNumCheque"_s);
    btnPesq = new QPushButton(u"Pesquisar"_s, this);
    btnPesq->setObjectName(u"btnPesq"_s);
    // In a QDialog push buttons are auto-default and could be triggered by Enter, which this
    // dialog uses to move between edits and to pick a cheque.
    btnPesq->setAutoDefault(false);
    dbgCons = new QTableWidget(this);
    dbgCons->setObjectName(u"dbgCons"_s);
    PreparaGradeCheques(dbgCons, {u"Cód.Banco"_s, u"Agência"_s, u"Conta Corrente"_s,
                                  u"Núm. Cheque"_s, u"Valor"_s, u"Data Pagto"_s,
                                  u"Data Movto"_s});
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setAutoDefault(false);
    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setSizeGripEnabled(false);
    criaPainelStatus(stbPrincipal, 160, u"UF_frmConsChq"_s);

    auto *filtros = new QHBoxLayout;
    const QList<std::pair<QString, QLineEdit *>> campos{
        {u"Data Inicial"_s, mskDatIni},        {u"Data Final"_s, mskDatFim},
        {u"Banco"_s, edtCodBanco},             {u"Agência"_s, edtAgencia},
        {u"Conta Corrente"_s, edtContaCorrente}, {u"Núm. Cheque"_s, edtNumCheque}};
    for (const auto &[rotulo, e] : campos) {
        auto *l = new QLabel(rotulo, this);
        l->setBuddy(e);
        // The label is kept as a property of its edit, so rdgTipoConsClick can show and hide the
        // two together. The property holds a QObject pointer and must be read back as one.
        e->setProperty("rotulo", QVariant::fromValue<QObject *>(l));
        filtros->addWidget(l);
        filtros->addWidget(e);
        e->installEventFilter(this);
    }
    filtros->addWidget(btnPesq);
    filtros->addStretch();
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addLayout(filtros);
    layout->addWidget(dbgCons, 1);
    layout->addLayout(rodape);
    layout->addWidget(stbPrincipal);
    resize(760, 420);
    dbgCons->installEventFilter(this);

    // Exceptions must not escape into Qt's event loop, so the slots that reach the database run
    // inside ui::guarded; btnPesqClick relies on this when it rethrows.
    connect(btnPesq, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnPesqClick(); }); });
    connect(dbgCons, &QTableWidget::cellDoubleClicked, this,
            [this] { ui::guarded([this] { dbgConsDblClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the initial visibility and highlight. It has to come last, since it uses the edits,
    // their label properties and the grid.
    rdgTipoConsClick(Criterio::DataPagto);
}

QString TfrmConsChq::Caption()
{
    return u":: Consultar Cheque ::"_s;
}

TfrmConsChq::Criterio TfrmConsChq::criterio() const
{
    for (int i = 0; i < rdgTipoCons.size(); ++i)
        if (rdgTipoCons[i]->isChecked())
            return static_cast<Criterio>(i);
    return Criterio::DataPagto;
}

// Gives the edit that takes the criterion's text and focus. The payment date has two edits; this
// returns the initial date, and callers deal with mskDatFim themselves.
QLineEdit *TfrmConsChq::editDoCriterio(Criterio c) const
{
    switch (c) {
    case Criterio::Banco:
        return edtCodBanco;
    case Criterio::Agencia:
        return edtAgencia;
    case Criterio::ContaCorrente:
        return edtContaCorrente;
    case Criterio::NumCheque:
        return edtNumCheque;
    case Criterio::DataPagto:
        break;
    }
    return mskDatIni;
}

// All edits are cleared, hidden ones included, so no text from the previous criterion survives the
// change. Choosing Banco leaves only edtCodBanco visible; choosing Data Pagto shows both dates.
void TfrmConsChq::rdgTipoConsClick(Criterio c)
{
    for (QLineEdit *e : {mskDatIni, mskDatFim, edtCodBanco, edtAgencia, edtContaCorrente,
                         edtNumCheque}) {
        e->clear();
        const bool visivel =
            e == editDoCriterio(c) || (c == Criterio::DataPagto && e == mskDatFim);
        e->setVisible(visivel);
        if (auto *l = qobject_cast<QWidget *>(e->property("rotulo").value<QObject *>()))
            l->setVisible(visivel);
    }
    editDoCriterio(c)->setFocus();
    RealcaTituloGrade(dbgCons, colunaDo(c));
}

void TfrmConsChq::btnPesqClick()
{
    const Criterio c = criterio();
    // The dates are checked before the wait cursor is set, so this early return has nothing to
    // restore.
    if (c == Criterio::DataPagto && !ConsisteDataCheque(mskDatIni, mskDatFim, false))
        return;
    // Override cursors are stacked, so each one set needs one restore: the catch block does it on
    // failure and the end of the filling does it on success.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    stbPrincipal->showMessage(u"Aguarde Pesquisando..."_s);
    // Only the current company's available cheques.
    FiltroCheques f{.company = db::currentCompany(), .status = QStringList{u"0"_s}};
    // Only the chosen criterion's field is filled. Each of the others also sets the matching
    // order, while the payment date keeps the filter's default order.
    switch (c) {
    case Criterio::DataPagto:
        // A date edit that yields no value becomes a null QDate in the filter.
        f.dataIni = DataDoEdit(mskDatIni).value_or(QDate());
        f.dataFim = DataDoEdit(mskDatFim).value_or(QDate());
        break;
    case Criterio::Banco:
        f.codBan = edtCodBanco->text();
        f.ordem = FiltroCheques::Ordem::Banco;
        break;
    case Criterio::Agencia:
        f.agencia = edtAgencia->text();
        f.ordem = FiltroCheques::Ordem::Agencia;
        break;
    case Criterio::ContaCorrente:
        f.contaCorrente = edtContaCorrente->text();
        f.ordem = FiltroCheques::Ordem::ContaCorrente;
        break;
    case Criterio::NumCheque:
        f.numCheq = edtNumCheque->text();
        f.ordem = FiltroCheques::Ordem::NumCheque;
        break;
    }
    try {
        lista_ = ConsultaCheques(db_, f);
    } catch (...) {
        // If the query throws, lista_ is not assigned, so it still matches the rows left in the
        // grid. The error goes on to the caller once the cursor and message are undone.
        stbPrincipal->clearMessage();
        QApplication::restoreOverrideCursor();
        throw;
    }
    // With sorting on, the table could move a row as soon as a cell is set, and the remaining
    // cells would land in other rows.
    dbgCons->setSortingEnabled(false);
    dbgCons->setRowCount(int(lista_.size()));
    for (int r = 0; r < lista_.size(); ++r) {
        const ChequeLido &k = lista_[r];
        const QStringList textos{k.codBan,
                                 k.agencia,
                                 k.contaCorrente,
                                 k.numCheq,
                                 ValorCheque(k.valor),
                                 k.dataPagto.toString(u"dd/MM/yy"_s),
                                 k.dataMovto.toString(u"dd/MM/yy"_s)};
        for (int col = 0; col < textos.size(); ++col) {
            auto *item = new QTableWidgetItem(textos[col]);
            // The index into lista_ travels with the cell, so the cheque is found from the item
            // and not from its row position.
            item->setData(Qt::UserRole, r);
            if (col == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgCons->setItem(r, col, item);
        }
    }
    if (!lista_.isEmpty())
        dbgCons->selectRow(0);
    stbPrincipal->clearMessage();
    // The cursor is restored before the message box, so the user does not answer it under a wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (lista_.isEmpty()) {
        MensagemSistema(u"Não existe cheque disponível"_s, u"I"_s);
        editDoCriterio(c)->setFocus();
    }
}

// Sends the current row's cheque to the opener. It does nothing with an empty list, no current row
// or no IncluiLinha set. The method does not close the dialog itself, and an Error raised while
// building or adding the line is shown here.
void TfrmConsChq::dbgConsDblClick()
{
    const int r = dbgCons->currentRow();
    if (lista_.isEmpty() || r < 0 || !dbgCons->item(r, 0) || !IncluiLinha)
        return;
    const ChequeLido &c = lista_[dbgCons->item(r, 0)->data(Qt::UserRole).toInt()];
    try {
        IncluiLinha(LinhaPagamentoDoCheque(c, CodFormaPagamentoCheque,
                                           db::DataServidor(db_).date()));
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
    }
}

// Enter on the grid acts as a double click; on an edit it moves the focus to the next control.
// Returning true consumes the key, so neither the control nor QDialog handles it again. All other
// events go to the base class.
bool TfrmConsChq::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // This call comes from the event filter and not from a connected slot, so it needs its
            // own guard.
            if (watched == dbgCons)
                ui::guarded([this] { dbgConsDblClick(); });
            else
                focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::treasury
