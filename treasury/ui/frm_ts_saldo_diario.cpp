/*
 * Shows, records, alters and deletes the balance of a current account on a given day, and finds
 * stored balances by branch and date range. The main window holds one balance at a time in atual_,
 * while novo_ and original_ tell Salvar whether it writes a new row or replaces one. Loading goes
 * from branch to accounts to balance, and each step reads the combo filled by the step before, so
 * the order matters. The search dialog hands its chosen balance back through PesquisaSaldo, and
 * the window then narrows itself to that account and date.
 */
#include "treasury/ui/frm_ts_saldo_diario.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/rights_actions.h"
#include "treasury/tdm_tesouraria.h"
#include "treasury/ui/cheques_ui.h"
#include "treasury/ui/registros_caixa_ui.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

int usuarioAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.userCode;
}

// Used by both the dialog and the main window, so the branch combo has the same object name in
// each. The parent owns it.
QComboBox *comboFilial(QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(u"cbbFilial"_s);
    c->setMinimumWidth(240);
    return c;
}

} // namespace

TfrmPesqSaldoDiario::TfrmPesqSaldoDiario(db::Database &db, QWidget *parent)
    : QDialog(parent), db_(db)
{
    setObjectName(u"frmPesqSaldoDiario"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    cbbFilial = comboFilial(this);
    mskDatIni = criaEditData(this, u"mskDatIni"_s);
    mskDatFim = criaEditData(this, u"mskDatFim"_s);
    btnPesq = new QPushButton(u"&Pesquisar"_s, this);
    btnPesq->setObjectName(u"btnPesq"_s);
    topo->addWidget(new QLabel(u"Filial"_s, this));
    topo->addWidget(cbbFilial);
    topo->addWidget(new QLabel(u"Data Inicial"_s, this));
    topo->addWidget(mskDatIni);
    topo->addWidget(new QLabel(u"Data Final"_s, this));
    topo->addWidget(mskDatFim);
    topo->addWidget(btnPesq);
    layout->addLayout(topo);
    dbgPesqComposicao = new QTableWidget(this);
    dbgPesqComposicao->setObjectName(u"dbgPesqComposicao"_s);
    PreparaGradeCheques(dbgPesqComposicao, {u"Banco"_s, u"Data"_s, u"Saldo"_s});
    layout->addWidget(dbgPesqComposicao, 1);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    layout->addWidget(btnFechar, 0, Qt::AlignRight);
    stbPrincipal = new QStatusBar(this);
    layout->addWidget(stbPrincipal);
    PreencheFiliaisCaixa(db_, cbbFilial);
    cbbFilial->setCurrentIndex(0);
    mskDatIni->setFocus();
    connect(btnPesq, &QPushButton::clicked, this, [this] { btnPesqClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(dbgPesqComposicao, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    // The listed balances belong to the branch they were searched for, so choosing another one
    // empties both the list and the grid. With resultado_ empty, escolhido() returns nothing until
    // a new search. The signal activated comes from the user's choice only, so the setCurrentIndex
    // above does not trigger it.
    connect(cbbFilial, &QComboBox::activated, this, [this] {
        resultado_.clear();
        dbgPesqComposicao->setRowCount(0);
    });
}

QString TfrmPesqSaldoDiario::Caption()
{
    return u":: Pesquisa Saldo Diário ::"_s;
}

void TfrmPesqSaldoDiario::btnPesqClick()
{
    if (DataEmBranco(mskDatIni)) {
        MensagemSistema(u"Informe a data inicial"_s, u"I"_s);
        mskDatIni->setFocus();
        return;
    }
    if (DataEmBranco(mskDatFim)) {
        MensagemSistema(u"Informe a data final"_s, u"I"_s);
        mskDatFim->setFocus();
        return;
    }
    // Runs after both blank tests, and the search below dereferences both dates without testing
    // them. A new path to the search has to pass through these checks first.
    if (!ConsisteDataCheque(mskDatIni, mskDatFim, true))
        return;
    stbPrincipal->showMessage(u"Aguarde Pesquisando..."_s);
    resultado_ = PesquisaSaldos(db_, db::currentCompany(), cbbFilial->currentData().toInt(),
                                *DataDoEdit(mskDatIni), *DataDoEdit(mskDatFim));
    dbgPesqComposicao->setRowCount(int(resultado_.size()));
    for (int r = 0; r < resultado_.size(); ++r) {
        const SaldoPesquisado &s = resultado_[r];
        const QStringList textos{s.codBan, s.saldo.dtSaldo.toString(u"dd/MM/yy"_s),
                                 formatFloat(u"#,##0.00"_s, s.saldo.sldDispon.value_or(0))};
        for (int c = 0; c < textos.size(); ++c) {
            auto *item = new QTableWidgetItem(textos[c]);
            item->setData(Qt::UserRole, r);
            // Column 2 is the balance, aligned right like the other amounts.
            if (c == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgPesqComposicao->setItem(r, c, item);
        }
    }
    if (!resultado_.isEmpty())
        dbgPesqComposicao->selectRow(0);
    else
        MensagemSistema(u"Não há saldo cadastrado neste intervalo de datas"_s, u"I"_s);
    stbPrincipal->clearMessage();
}

// Uses the grid row as an index into resultado_, so the grid must keep the order in which
// btnPesqClick() filled it. An empty optional means that the last search found nothing or that
// none was made.
std::optional<SaldoPesquisado> TfrmPesqSaldoDiario::escolhido() const
{
    if (resultado_.isEmpty())
        return std::nullopt;
    // currentRow() is -1 when no cell is current; qMax turns that into 0, so the first balance
    // found is the default choice.
    const int r = qMax(0, dbgPesqComposicao->currentRow());
    return resultado_.value(r);
}

// Delegates to the other constructor with the application's own connection; that one lets the
// caller supply the database.
TfrmTs_SaldoDiario::TfrmTs_SaldoDiario(QWidget *parent)
    : TfrmTs_SaldoDiario(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmTs_SaldoDiario::TfrmTs_SaldoDiario(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"frmTs_SaldoDiario"_s);
    setWindowTitle(Caption());
    // Closing destroys the window, so it must be created with new, and pointers to it are invalid
    // after Fechar or Esc.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    tlbPrincipal = new QToolBar(this);
    // Builds an action with its shortcut, puts it on the toolbar and ties it to a member function.
    // The inner lambda captures f by value because it runs long after this call has returned. An
    // Error thrown by the operation becomes a message here instead of escaping into Qt's event
    // loop.
    const auto acao = [this](const char *nome, const QString &texto, const QString &atalho,
                             void (TfrmTs_SaldoDiario::*f)()) {
        QAction *a = criaAcaoTemplate(this, QString::fromLatin1(nome), texto, QString(),
                                      QKeySequence(atalho));
        tlbPrincipal->addAction(a);
        connect(a, &QAction::triggered, this, [this, f] {
            try {
                (this->*f)();
            } catch (const Error &e) {
                MensagemSistema(e.message(), u"E"_s);
            }
        });
        return a;
    };
    actNovo = acao("actNovo", u"Novo"_s, u"Ctrl+N"_s, &TfrmTs_SaldoDiario::NovoExecute);
    actAlterar = acao("actAlterar", u"Alterar"_s, u"Ctrl+A"_s, &TfrmTs_SaldoDiario::AlterarExecute);
    actSalvar = acao("actSalvar", u"Salvar"_s, u"Ctrl+S"_s, &TfrmTs_SaldoDiario::SalvarExecute);
    actCancelar =
        acao("actCancelar", u"Cancelar"_s, u"Ctrl+C"_s, &TfrmTs_SaldoDiario::CancelarExecute);
    actExcluir = acao("actExcluir", u"Excluir"_s, u"Ctrl+E"_s, &TfrmTs_SaldoDiario::ExcluirExecute);
    actPesquisar =
        acao("actPesquisar", u"Pesquisar"_s, u"Ctrl+P"_s, &TfrmTs_SaldoDiario::PesquisarExecute);
    layout->addWidget(tlbPrincipal);
    auto *form = new QFormLayout;
    cbbFilial = comboFilial(this);
    cbbContaCorrente = new QComboBox(this);
    cbbContaCorrente->setObjectName(u"cbbContaCorrente"_s);
    cbbContaCorrente->setMinimumWidth(240);
    dbeDatSaldo = criaEditData(this, u"dbeDatSaldo"_s);
    dbeSaldoDisp = new QLineEdit(this);
    dbeSaldoDisp->setObjectName(u"dbeSaldoDisp"_s);
    dbeSaldoDisp->setAlignment(Qt::AlignRight);
    dbeSaldoDisp->setMaximumWidth(160);
    form->addRow(u"Filial"_s, cbbFilial);
    form->addRow(u"Conta Corrente"_s, cbbContaCorrente);
    form->addRow(u"Data Saldo"_s, dbeDatSaldo);
    form->addRow(u"Saldo Disponível"_s, dbeSaldoDisp);
    layout->addLayout(form);
    layout->addStretch();
    auto *barra = new QHBoxLayout;
    btnCancelarConsulta = new QPushButton(u"Cancelar C&onsulta"_s, this);
    btnCancelarConsulta->setObjectName(u"btnCancelarConsulta"_s);
    // The hidden state of this button doubles as the flag for "no search result is being shown",
    // which editando() reads. isHidden() reports an explicit hide(), so it can be relied on even
    // before the window itself is on screen, when isVisible() would be false for every child.
    btnCancelarConsulta->hide();
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    barra->addWidget(btnCancelarConsulta);
    barra->addStretch();
    barra->addWidget(btnAjuda);
    barra->addWidget(btnFechar);
    layout->addLayout(barra);
    // Default search, replaceable by assigning another function. The result of exec() is not
    // consulted: whether there is a choice depends on escolhido() alone. The balance is returned
    // by value, so it outlives the dialog.
    PesquisaSaldo = [this]() -> std::optional<SaldoPesquisado> {
        TfrmPesqSaldoDiario d(db_, this);
        d.exec();
        return d.escolhido();
    };
    connect(cbbFilial, &QComboBox::activated, this, [this] { cbbFilialClick(); });
    connect(cbbContaCorrente, &QComboBox::activated, this, [this] { cbbContaCorrenteClick(); });
    connect(btnCancelarConsulta, &QPushButton::clicked, this, [this] { CancelarExecute(); });
    connect(btnAjuda, &QPushButton::clicked, this, [this] { AbreAjudaAntiga(this); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
}

QString TfrmTs_SaldoDiario::Caption()
{
    return u":: Saldo Diário ::"_s;
}

void TfrmTs_SaldoDiario::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A show event can arrive more than once, for example when a minimised window is restored.
    // Loading again then would discard a balance being edited.
    if (mostrado_)
        return;
    mostrado_ = true;
    // Comes before FormShow(), because editando() asks which actions were withdrawn when it
    // enables them.
    ui::AplicaPermissoesPorRotina(db_, usuarioAtual(), db::currentCompany(), u"Tesouraria"_s,
                                  u"Saldo Diário CC"_s, actNovo, actAlterar, actExcluir);
    FormShow();
}

// With no branch in the combo, currentData() is an invalid QVariant and this gives 0.
int TfrmTs_SaldoDiario::filial() const
{
    return cbbFilial->currentData().toInt();
}

// Gives 0 when no account is selected; carregaSaldos() and NovoExecute() test for that before
// using it.
int TfrmTs_SaldoDiario::conta() const
{
    return cbbContaCorrente->currentData().toInt();
}

// Also runs after a save and a cancel, so the window returns to the first branch and its first
// account, not to the one just worked on.
void TfrmTs_SaldoDiario::FormShow()
{
    PreencheFiliaisCaixa(db_, cbbFilial);
    cbbFilial->setCurrentIndex(0);
    carregaContas();
    carregaSaldos();
    editando(false);
    btnCancelarConsulta->hide();
}

// Lists the company's accounts that belong to the selected branch, or only the account `somente`
// within it. The branch combo must therefore be set beforehand.
void TfrmTs_SaldoDiario::carregaContas(std::optional<int> somente)
{
    cbbContaCorrente->clear();
    for (const ContaCorrente &c : TdmTesouraria(db_).ContasCorrentes(db::currentCompany())) {
        if (c.codFil != filial() || (somente && *somente != c.codCc))
            continue;
        // The code is padded to three digits for display, so account 7 starts with "007-" and 1234
        // stays whole. The item's data keeps the plain number, which conta() reads.
        cbbContaCorrente->addItem(QString::number(c.codCc).rightJustified(3, u'0') + u"-"_s +
                                      c.codBan + u" "_s + c.agencia + u" "_s + c.contaCorrente,
                                  c.codCc);
    }
    // Index -1 leaves no account selected, so conta() gives 0 and no balance is read.
    cbbContaCorrente->setCurrentIndex(cbbContaCorrente->count() > 0 ? 0 : -1);
}

// Without `data`, takes the last row in the order SaldosDaConta returns them; with it, the last
// row of that date. Three rows read as days 1, 2 and 5 leave day 5 in atual_, and asking for day 2
// leaves day 2. If nothing matches, atual_ stays empty and the fields are cleared.
void TfrmTs_SaldoDiario::carregaSaldos(std::optional<QDate> data)
{
    atual_.reset();
    const QList<SaldoBancario> saldos =
        conta() > 0 ? SaldosDaConta(db_, db::currentCompany(), filial(), conta())
                    : QList<SaldoBancario>();
    for (const SaldoBancario &s : saldos)
        if (!data || s.dtSaldo == *data)
            atual_ = s; // the last one read
    mostraSaldo();
}

void TfrmTs_SaldoDiario::mostraSaldo()
{
    dbeDatSaldo->setText(atual_ ? atual_->dtSaldo.toString(u"dd/MM/yy"_s) : QString());
    dbeSaldoDisp->setText(atual_ && atual_->sldDispon
                              ? formatFloat(u"0.00"_s, *atual_->sldDispon)
                              : QString());
}

// Sets the fields and actions for editing or viewing. While a search result is shown, the combos
// and Novo stay disabled even outside editing, but Alterar and Excluir remain available for the
// balance found.
void TfrmTs_SaldoDiario::editando(bool sim)
{
    cbbFilial->setEnabled(!sim && btnCancelarConsulta->isHidden());
    cbbContaCorrente->setEnabled(!sim && btnCancelarConsulta->isHidden());
    dbeDatSaldo->setReadOnly(!sim);
    dbeSaldoDisp->setReadOnly(!sim);
    // A right the user lacks stays withdrawn.
    const auto habilita = [](QAction *a, bool on) { a->setEnabled(on && !ui::acaoRetirada(a)); };
    habilita(actSalvar, sim);
    habilita(actCancelar, sim);
    habilita(actNovo, !sim && btnCancelarConsulta->isHidden());
    habilita(actAlterar, !sim);
    habilita(actExcluir, !sim);
}

void TfrmTs_SaldoDiario::cbbFilialClick()
{
    carregaContas();
    carregaSaldos();
}

void TfrmTs_SaldoDiario::cbbContaCorrenteClick()
{
    carregaSaldos();
}

void TfrmTs_SaldoDiario::NovoExecute()
{
    if (!actNovo->isEnabled() || conta() <= 0)
        return;
    novo_ = true;
    original_.reset();
    // Starts from the database server's date, not the workstation's, and with no amount, so the
    // balance field opens blank. Nothing is stored until Salvar.
    atual_ = SaldoBancario{db::currentCompany(), filial(), conta(),
                           db::DataServidor(db_).date(), std::nullopt};
    mostraSaldo();
    editando(true);
    dbeSaldoDisp->setFocus();
}

void TfrmTs_SaldoDiario::AlterarExecute()
{
    if (!actAlterar->isEnabled() || !atual_ || !atual_->dtSaldo.isValid())
        return;
    novo_ = false;
    // Keeps the row as it was read, because the date can be edited too. If day 5 is changed to day
    // 6, Salvar passes day 6 as the new row and day 5 as the one it replaces.
    original_ = atual_;
    editando(true);
    dbeDatSaldo->setFocus();
}

void TfrmTs_SaldoDiario::SalvarExecute()
{
    if (!actSalvar->isEnabled() || !atual_)
        return;
    // Edits go into a copy, so a failed check or write leaves atual_ as it was loaded.
    SaldoBancario s = *atual_;
    s.codFil = filial();
    // A field that yields no date becomes an invalid QDate, which the test below rejects.
    s.dtSaldo = DataDoEdit(dbeDatSaldo).value_or(QDate());
    s.sldDispon = ValorDigitado(dbeSaldoDisp->text());
    if (!s.dtSaldo.isValid()) {
        MensagemSistema(u"Informe a data do saldo"_s, u"I"_s);
        dbeDatSaldo->setFocus();
        return;
    }
    // Tests for a missing amount, not for its value: zero or a negative balance is not stopped
    // here.
    if (!s.sldDispon) {
        MensagemSistema(u"Informe o saldo do dia"_s, u"I"_s);
        dbeSaldoDisp->setFocus();
        return;
    }
    // Caught here and shown as information, not as the error that the action's own handler would
    // show. Returning before FormShow() keeps the typed values, which a reload would overwrite.
    try {
        GravaSaldoBancario(db_, s, novo_ ? std::nullopt : original_);
    } catch (const Error &e) {
        // The row stays in its editing state.
        MensagemSistema(e.message(), u"I"_s);
        return;
    }
    FormShow();
}

// Serves both the Cancelar action and the button that leaves a search result. Typed values are
// dropped because FormShow() reads the balance from the database again.
void TfrmTs_SaldoDiario::CancelarExecute()
{
    original_.reset();
    FormShow();
}

void TfrmTs_SaldoDiario::ExcluirExecute()
{
    if (!actExcluir->isEnabled() || !atual_)
        return;
    if (ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        ExcluiSaldoBancario(db_, *atual_);
    // Runs even when the user declines, and without a date, so the last balance read for the
    // selected account is shown next.
    carregaSaldos();
}

void TfrmTs_SaldoDiario::PesquisarExecute()
{
    const std::optional<SaldoPesquisado> r = PesquisaSaldo ? PesquisaSaldo() : std::nullopt;
    if (!r)
        return;
    // The branch goes first because carregaContas() filters by it. findData() gives -1 for a
    // branch not in the list, and qMax then selects the first one.
    cbbFilial->setCurrentIndex(qMax(0, cbbFilial->findData(r->saldo.codFil)));
    carregaContas(r->saldo.codCc);
    carregaSaldos(r->saldo.dtSaldo);
    // Must precede editando(false), which checks whether this button is hidden to decide if the
    // combos and Novo are enabled.
    btnCancelarConsulta->show();
    editando(false);
}

} // namespace tarvo::treasury
