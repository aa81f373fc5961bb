/*
 * Moves cheques from one situation to another in two stages: the user marks cheques of the origin
 * situation, then applies the change to all the marked ones. The marks are kept in the database,
 * so each arrow button writes them and then reloads both grids; origem_ and selecionados_ mirror
 * what the grids show. Applying runs through validation, the cash panel's password, a check for
 * refusals and a confirmation before AplicaMovimentacaoCheques(). As marks outlast the window's
 * own state, closing is refused while any remain.
 */
#include "treasury/ui/frm_movimentacao_cheques.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_temp_actions.h"
#include "treasury/alineas.h"
#include "treasury/cheques.h"
#include "treasury/tdm_tesouraria.h"
#include "treasury/ui/cheques_ui.h"
#include "treasury/ui/painel_caixa_cheques.h"
#include "treasury/ui/registros_caixa_ui.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// Index of the amount in the text list that mostra() builds; the payment date follows at 4.
// Columns added before it would shift both.
constexpr int kColValor = 3;

// Button ids are the values 0 to 3 of SituacaoCheque, which escolhe() and escolhida() convert
// back. The box needs its object name before the call, because the buttons derive theirs from it:
// "rdgOrigem" gives "rdgOrigem0" to "rdgOrigem3".
QButtonGroup *grupoSituacoes(QGroupBox *caixa, QObject *owner)
{
    auto *grupo = new QButtonGroup(owner);
    auto *layout = new QHBoxLayout(caixa);
    for (int i = 0; i < 4; ++i) {
        auto *r = new QRadioButton(CaptionSituacao(SituacaoCheque(i)), caixa);
        r->setObjectName(caixa->objectName() + QString::number(i));
        grupo->addButton(r, i);
        layout->addWidget(r);
    }
    return grupo;
}

// Checks the button of s, or none when s is empty. An exclusive group won't let its checked button
// be unchecked, hence the switch. No idClicked follows from setChecked(), so callers see to the
// consequences themselves.
void escolhe(QButtonGroup *grupo, std::optional<SituacaoCheque> s)
{
    // Nothing chosen needs the group open for a moment.
    grupo->setExclusive(false);
    for (QAbstractButton *b : grupo->buttons())
        b->setChecked(s && grupo->id(b) == int(*s));
    grupo->setExclusive(true);
}

// Id 0 is a real situation, so the absence of a choice is told by a negative id and returned as an
// empty optional.
std::optional<SituacaoCheque> escolhida(const QButtonGroup *grupo)
{
    const int id = grupo->checkedId();
    return id < 0 ? std::nullopt : std::optional(SituacaoCheque(id));
}

QToolButton *botaoSeta(QWidget *parent, const QString &nome, const QString &texto,
                       const QString &dica)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setMinimumWidth(36);
    return b;
}

QLineEdit *totalizador(QWidget *parent, const QString &nome, int largura)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(largura);
    return e;
}

} // namespace

TfrmMovimentacaoCheques::TfrmMovimentacaoCheques(QWidget *parent)
    : TfrmMovimentacaoCheques(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Builds the widgets and their connections; branches, accounts and return reasons are loaded by
// FormShow() at the first show. The window deletes itself on closing, so it has to be created with
// new. The database is held by reference and must outlive it.
TfrmMovimentacaoCheques::TfrmMovimentacaoCheques(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"frmMovimentacaoCheques"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(montaFiltros());
    layout->addWidget(montaGrades(), 1);
    layout->addWidget(montaDestino());
    painelCaixa = new PainelLancamentoCheques(db_, u"(movimentação de cheques)"_s, this);
    layout->addWidget(painelCaixa);
    auto *barra = new QHBoxLayout;
    btnDepositar = new QPushButton(u"&Aplicar"_s, this);
    btnDepositar->setObjectName(u"btnDepositar"_s);
    btnDepositar->setShortcut(QKeySequence(u"Ctrl+A"_s));
    pgbStatus = new QProgressBar(this);
    pgbStatus->setObjectName(u"pgbStatus"_s);
    pgbStatus->setValue(0);
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    barra->addWidget(btnDepositar);
    barra->addWidget(pgbStatus, 1);
    barra->addWidget(btnAjuda);
    barra->addWidget(btnFechar);
    layout->addLayout(barra);
    connect(btnDepositar, &QPushButton::clicked, this, [this] { actDepositarExecute(); });
    connect(btnAjuda, &QPushButton::clicked, this, [this] { AbreAjudaAntiga(this); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    // Escape goes through close() like the button, so the check for pending cheques in
    // closeEvent() covers it as well.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { AbreAjudaAntiga(this); });
}

TfrmMovimentacaoCheques::~TfrmMovimentacaoCheques()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QString TfrmMovimentacaoCheques::Caption()
{
    return u":: Movimentação de Cheques ::"_s;
}

QWidget *TfrmMovimentacaoCheques::montaFiltros()
{
    auto *topo = new QWidget(this);
    auto *grid = new QGridLayout(topo);
    grid->setContentsMargins(0, 0, 0, 0);
    cbbFilial = new QComboBox(topo);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(220);
    grid->addWidget(new QLabel(u"Filial"_s, topo), 0, 0);
    grid->addWidget(cbbFilial, 0, 1);
    auto *filtros = new QGroupBox(u"Filtros"_s, topo);
    filtros->setObjectName(u"grpFiltros"_s);
    auto *f = new QHBoxLayout(filtros);
    mskDtPagto = criaEditData(filtros, u"mskDtPagto"_s);
    mskDtMovto = criaEditData(filtros, u"mskDtMovto"_s);
    edtBanco = new QLineEdit(filtros);
    edtBanco->setObjectName(u"edtBanco"_s);
    edtBanco->setMaxLength(3);
    edtBanco->setMaximumWidth(60);
    edtAgencia = new QLineEdit(filtros);
    edtAgencia->setObjectName(u"edtAgencia"_s);
    edtAgencia->setMaxLength(20);
    edtAgencia->setMaximumWidth(90);
    edtContaCorrente = new QLineEdit(filtros);
    edtContaCorrente->setObjectName(u"edtContaCorrente"_s);
    edtContaCorrente->setMaxLength(30);
    edtContaCorrente->setMaximumWidth(120);
    const std::pair<QString, QLineEdit *> campos[] = {{u"Data Pagto"_s, mskDtPagto},
                                                      {u"Data Movto"_s, mskDtMovto},
                                                      {u"Banco"_s, edtBanco},
                                                      {u"Agencia"_s, edtAgencia},
                                                      {u"Conta Corrente"_s, edtContaCorrente}};
    // editingFinished comes on Enter or when the field is left, so the origin list isn't queried
    // at each keystroke.
    for (const auto &[rotulo, edit] : campos) {
        f->addWidget(new QLabel(rotulo, filtros));
        f->addWidget(edit);
        connect(edit, &QLineEdit::editingFinished, this, [this] { CarregaChequesOrigem(); });
    }
    f->addStretch();
    grid->addWidget(filtros, 1, 0, 1, 4);
    auto *de = new QGroupBox(u"De"_s, topo);
    de->setObjectName(u"rdgOrigem"_s);
    rdgOrigem = grupoSituacoes(de, this);
    auto *para = new QGroupBox(u"Para"_s, topo);
    para->setObjectName(u"rdgDestino"_s);
    rdgDestino = grupoSituacoes(para, this);
    grid->addWidget(de, 2, 0, 1, 2);
    grid->addWidget(para, 2, 2, 1, 2);
    // These signals report user actions alone. Code that changes the branch or a situation has to
    // call the handler itself, as FormShow() and escolheOrigem() do.
    connect(cbbFilial, &QComboBox::activated, this, [this] { cbbFilialChange(); });
    connect(rdgOrigem, &QButtonGroup::idClicked, this, [this] { rdgOrigemClick(); });
    connect(rdgDestino, &QButtonGroup::idClicked, this, [this] { rdgDestinoClick(); });
    return topo;
}

QWidget *TfrmMovimentacaoCheques::montaGrades()
{
    auto *meio = new QWidget(this);
    auto *grid = new QGridLayout(meio);
    grid->setContentsMargins(0, 0, 0, 0);
    wwdbgrdCheqDisp = new QTableWidget(meio);
    wwdbgrdCheqDisp->setObjectName(u"wwdbgrdCheqDisp"_s);
    // The headings must follow the order of the texts in mostra(). This grid has eight columns;
    // the selected one has nine, with the previous situation inserted at index 6.
    PreparaGradeCheques(wwdbgrdCheqDisp, {u"Banco"_s, u"Agência"_s, u"Conta Corrente"_s,
                                          u"Valor"_s, u"Dt.Pagto"_s, u"Núm.Cheque"_s, u"Nome"_s,
                                          u"CFP/CNPJ"_s});
    wwdbgrdCheqDep = new QTableWidget(meio);
    wwdbgrdCheqDep->setObjectName(u"wwdbgrdCheqDep"_s);
    PreparaGradeCheques(wwdbgrdCheqDep, {u"Banco"_s, u"Agência"_s, u"Conta Corrente"_s,
                                         u"Valor"_s, u"Dt.Pagto"_s, u"Núm.Cheque"_s,
                                         u"Sit. Anterior"_s, u"Nome"_s, u"CPF/CNPJ"_s});
    auto *setas = new QVBoxLayout;
    sbtInclui = botaoSeta(meio, u"sbtInclui"_s, u">"_s, u"Incluir rotina"_s);
    sbtIncluiTodos = botaoSeta(meio, u"sbtIncluiTodos"_s, u">>"_s, u"Incluir todas rotinas"_s);
    sbtExclui = botaoSeta(meio, u"sbtExclui"_s, u"<"_s, u"Remover rotina"_s);
    SbtExcluiTodos = botaoSeta(meio, u"SbtExcluiTodos"_s, u"<<"_s, u"Remover todas rotinas"_s);
    setas->addStretch();
    for (QToolButton *b : {sbtInclui, sbtIncluiTodos, sbtExclui, SbtExcluiTodos})
        setas->addWidget(b);
    setas->addStretch();
    grid->addWidget(wwdbgrdCheqDisp, 0, 0, 1, 4);
    grid->addLayout(setas, 0, 4);
    grid->addWidget(wwdbgrdCheqDep, 0, 5, 1, 4);
    edtTotal = totalizador(meio, u"edtTotal"_s, 120);
    edtQtd = totalizador(meio, u"edtQtd"_s, 60);
    edtTotalDep = totalizador(meio, u"edtTotalDep"_s, 120);
    edtQtdDep = totalizador(meio, u"edtQtdDep"_s, 60);
    grid->addWidget(new QLabel(u"Total R$:"_s, meio), 1, 0);
    grid->addWidget(edtTotal, 1, 1);
    grid->addWidget(new QLabel(u"Qtd:"_s, meio), 1, 2);
    grid->addWidget(edtQtd, 1, 3);
    grid->addWidget(new QLabel(u"Total R$:"_s, meio), 1, 5);
    grid->addWidget(edtTotalDep, 1, 6);
    grid->addWidget(new QLabel(u"Qtd:"_s, meio), 1, 7);
    grid->addWidget(edtQtdDep, 1, 8);
    connect(sbtInclui, &QToolButton::clicked, this, [this] { sbtIncluiClick(); });
    connect(sbtIncluiTodos, &QToolButton::clicked, this, [this] { sbtIncluiTodosClick(); });
    connect(sbtExclui, &QToolButton::clicked, this, [this] { sbtExcluiClick(); });
    connect(SbtExcluiTodos, &QToolButton::clicked, this, [this] { SbtExcluiTodosClick(); });
    // Activating a row does the same as the single arrow of that grid.
    connect(wwdbgrdCheqDisp, &QTableWidget::cellActivated, this, [this] { sbtIncluiClick(); });
    connect(wwdbgrdCheqDep, &QTableWidget::cellActivated, this, [this] { sbtExcluiClick(); });
    return meio;
}

QWidget *TfrmMovimentacaoCheques::montaDestino()
{
    auto *linha = new QWidget(this);
    auto *h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    // Builds one box with a date and a list. The two pointers are taken by reference, so the call
    // itself sets the form's members.
    const auto grupo = [&](const QString &titulo, const QString &nome, QLineEdit *&data,
                           QComboBox *&lista, const QString &rotulo, const QString &dica) {
        auto *g = new QGroupBox(titulo, linha);
        g->setObjectName(nome);
        auto *l = new QGridLayout(g);
        data = criaEditData(g, nome + u"Data"_s);
        lista = new QComboBox(g);
        lista->setToolTip(dica);
        lista->setMinimumWidth(170);
        l->addWidget(new QLabel(u"Data"_s, g), 0, 0);
        l->addWidget(data, 0, 1);
        l->addWidget(new QLabel(rotulo, g), 1, 0);
        l->addWidget(lista, 1, 1);
        h->addWidget(g);
    };
    grupo(u"Depósito"_s, u"grpDeposito"_s, mskDataDeposito, dblckContaCorrenteDep,
          u"Conta Corrente"_s, u"Banco+Agência+Conta Corrente"_s);
    grupo(u"Programado"_s, u"grpProgramado"_s, mskDataProg, dblckContaCorrenteProg,
          u"Conta Corrente"_s, u"Banco+Agência+Conta Corrente"_s);
    grupo(u"Devolução"_s, u"grpDevolucao"_s, mskDataDev, dblckAlinea, u"Alínea"_s,
          u"Código+Descrição"_s);
    // Replaces the names given inside the helper, such as "grpDepositoData", with the members' own
    // names.
    mskDataDeposito->setObjectName(u"mskDataDeposito"_s);
    mskDataProg->setObjectName(u"mskDataProg"_s);
    mskDataDev->setObjectName(u"mskDataDev"_s);
    dblckContaCorrenteDep->setObjectName(u"dblckContaCorrenteDep"_s);
    dblckContaCorrenteProg->setObjectName(u"dblckContaCorrenteProg"_s);
    dblckAlinea->setObjectName(u"dblckAlinea"_s);
    btnIntegracaoMC = new QPushButton(u"+"_s, linha);
    btnIntegracaoMC->setObjectName(u"btnIntegracaoMC"_s);
    btnIntegracaoMC->setToolTip(u"Lançamento Caixas e Bancos"_s);
    btnIntegracaoMC->setMaximumWidth(40);
    h->addWidget(btnIntegracaoMC, 0, Qt::AlignBottom);
    connect(btnIntegracaoMC, &QPushButton::clicked, this, [this] { btnIntegracaoMCClick(); });
    return linha;
}

void TfrmMovimentacaoCheques::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A show event comes each time the window is shown again, and loading again would discard the
    // user's choices. The flag is set before FormShow(), so a show event raised during loading
    // can't start it twice.
    if (mostrado_)
        return;
    mostrado_ = true;
    FormShow();
}

void TfrmMovimentacaoCheques::FormShow()
{
    const int company = db::currentCompany();
    for (QComboBox *c : {dblckContaCorrenteDep, dblckContaCorrenteProg}) {
        c->clear();
        // The first entry is blank and carries 0, which stands for no account. reinicia() counts
        // on it being at index 0; the return reasons below are built the same way.
        c->addItem(QString(), 0);
        for (const ContaCorrente &cc : TdmTesouraria(db_).ContasCorrentes(company))
            c->addItem(cc.texto(), cc.codCc);
    }
    dblckAlinea->clear();
    dblckAlinea->addItem(QString(), 0);
    for (const Alinea &a : Alineas(db_))
        dblckAlinea->addItem(a.texto(), a.codAlinea);
    PreencheFiliaisCaixa(db_, cbbFilial);
    cbbFilial->setCurrentIndex(0);
    // Setting the index from code doesn't emit activated, so the first load is called directly.
    cbbFilialChange();
    painelCaixa->hide();
    btnIntegracaoMC->setText(u"+"_s);
}

int TfrmMovimentacaoCheques::filial() const
{
    return cbbFilial->currentData().toInt();
}

// The two click handlers are reused to reload both grids, and the cash panel then follows the
// branch. The selected cheques are read by company without a branch, so marks made under another
// branch remain visible.
void TfrmMovimentacaoCheques::cbbFilialChange()
{
    rdgOrigemClick();
    rdgDestinoClick();
    painelCaixa->carrega(filial());
}

std::optional<SituacaoCheque> TfrmMovimentacaoCheques::origem() const
{
    return escolhida(rdgOrigem);
}

std::optional<SituacaoCheque> TfrmMovimentacaoCheques::destino() const
{
    return escolhida(rdgDestino);
}

// Sets the origin from code with the same effects as a click; an empty value clears the choice and
// therefore empties the origin grid.
void TfrmMovimentacaoCheques::escolheOrigem(std::optional<SituacaoCheque> s)
{
    escolhe(rdgOrigem, s);
    rdgOrigemClick();
}

void TfrmMovimentacaoCheques::escolheDestino(std::optional<SituacaoCheque> s)
{
    escolhe(rdgDestino, s);
    rdgDestinoClick();
}

// Origin and destination may not be equal, and here the origin wins: choosing Depositado as origin
// while it is the destination clears the destination. The fields are enabled last, so that they
// follow the cleared choice.
void TfrmMovimentacaoCheques::rdgOrigemClick()
{
    CarregaChequesOrigem();
    if (origem() && origem() == destino())
        escolhe(rdgDestino, std::nullopt);
    HabilitaDadosDestino();
}

void TfrmMovimentacaoCheques::rdgDestinoClick()
{
    CarregaChequesSelecionados();
    // A destination equal to the origin is taken back at once, leaving none chosen. Without an
    // origin any destination stands.
    if (destino() && origem() == destino())
        escolhe(rdgDestino, std::nullopt);
    HabilitaDadosDestino();
}

// An empty optional equals none of the three situations, so with no destination, as with
// Disponivel, all six fields are disabled.
void TfrmMovimentacaoCheques::HabilitaDadosDestino()
{
    const std::optional<SituacaoCheque> d = destino();
    const bool dep = d == SituacaoCheque::Depositado;
    const bool prog = d == SituacaoCheque::Programado;
    const bool dev = d == SituacaoCheque::Devolvido;
    mskDataDeposito->setEnabled(dep);
    dblckContaCorrenteDep->setEnabled(dep);
    mskDataProg->setEnabled(prog);
    dblckContaCorrenteProg->setEnabled(prog);
    mskDataDev->setEnabled(dev);
    dblckAlinea->setEnabled(dev);
}

// Fills a grid from the list. With anterior set, the previous situation goes in after the cheque
// number, matching the extra heading of the selected grid.
void TfrmMovimentacaoCheques::mostra(QTableWidget *grade, const QList<ChequeMovimentacao> &cheques,
                                     bool anterior)
{
    // With sorting on, a row could move as soon as an item is set, and the remaining cells would
    // land in another cheque's row.
    grade->setSortingEnabled(false);
    grade->setRowCount(int(cheques.size()));
    const QColor azul(135, 206, 235);
    for (int r = 0; r < cheques.size(); ++r) {
        const ChequeMovimentacao &c = cheques[r];
        QStringList textos{c.codBan, c.agencia, c.contaCorrente, ValorCheque(c.valor),
                           c.dataPagto.toString(u"dd/MM/yy"_s), c.numCheq};
        if (anterior)
            textos << DescricaoStatusAnterior(c.status);
        textos << c.nome << c.cpf;
        for (int col = 0; col < textos.size(); ++col) {
            auto *item = new QTableWidgetItem(textos[col]);
            // Every cell carries the cheque's id, so the arrow handlers identify the cheque by its
            // item and not by its position in the list.
            item->setData(Qt::UserRole, c.chequeId);
            if (col == kColValor || col == kColValor + 1) {
                item->setBackground(azul);
                item->setForeground(Qt::black);
            }
            if (col == kColValor)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grade->setItem(r, col, item);
        }
    }
    // Selecting the first row gives the arrow buttons a current row right after loading, so
    // repeated clicks can work down the list.
    if (!cheques.isEmpty())
        grade->selectRow(0);
}

// Reloads the origin grid with its total and count. With no origin chosen the list stays empty,
// and the totals are shown for an empty list.
void TfrmMovimentacaoCheques::CarregaChequesOrigem()
{
    origem_.clear();
    if (origem()) {
        FiltroOrigemCheques f;
        f.company = db::currentCompany();
        f.codFil = filial();
        f.origem = *origem();
        // A filter date that is no date finds nothing.
        for (auto [edit, data] : {std::pair{mskDtPagto, &f.dataPagto}, {mskDtMovto, &f.dataMovto}})
            if (!DataEmBranco(edit))
                *data = DataDoEdit(edit).value_or(QDate(1, 1, 1));
        f.banco = edtBanco->text();
        f.agencia = edtAgencia->text();
        f.contaCorrente = edtContaCorrente->text();
        // The date 01/01/0001 serves as the mark of an unreadable filter: a text that DataDoEdit()
        // can't turn into a date sets it, and the query is skipped. A blank field leaves the
        // filter date untouched, so it doesn't block the search.
        if (f.dataPagto != QDate(1, 1, 1) && f.dataMovto != QDate(1, 1, 1))
            origem_ = ChequesOrigem(db_, f);
    }
    mostra(wwdbgrdCheqDisp, origem_, false);
    edtTotal->setText(ValorCheque(TotalCheques(origem_)));
    edtQtd->setText(QString::number(origem_.size()));
}

// Reads the marked cheques back from the database. This list is what ValidaMovimentacao() later
// hands over, so it must be reloaded after any change to the marks.
void TfrmMovimentacaoCheques::CarregaChequesSelecionados()
{
    selecionados_ = ChequesSelecionados(db_, db::currentCompany());
    mostra(wwdbgrdCheqDep, selecionados_, true);
    edtTotalDep->setText(ValorCheque(TotalCheques(selecionados_)));
    edtQtdDep->setText(QString::number(selecionados_.size()));
}

void TfrmMovimentacaoCheques::sbtIncluiClick()
{
    const int r = wwdbgrdCheqDisp->currentRow();
    // An empty grid has no current row, and a row may lack its item; without this test the id
    // below would be read through a null pointer.
    if (!origem() || origem_.isEmpty() || r < 0 || !wwdbgrdCheqDisp->item(r, 0))
        return;
    MarcaCheques(db_, db::currentCompany(), *origem(),
                 {wwdbgrdCheqDisp->item(r, 0)->data(Qt::UserRole).toInt()});
    // Marking changes what both queries return, so both grids are loaded again: the cheque leaves
    // one and appears in the other.
    CarregaChequesOrigem();
    CarregaChequesSelecionados();
}

void TfrmMovimentacaoCheques::sbtIncluiTodosClick()
{
    if (!origem() || origem_.isEmpty())
        return;
    QList<int> ids;
    // The ids come from the list as filtered, so "all" means the cheques shown and not every
    // cheque in the situation.
    for (const ChequeMovimentacao &c : origem_)
        ids << c.chequeId;
    MarcaCheques(db_, db::currentCompany(), *origem(), ids);
    CarregaChequesOrigem();
    CarregaChequesSelecionados();
}

// Asks only if the cheque's mark tells of another situation than the origin now chosen. A cheque
// marked from Programado while the origin is Disponivel brings up the question; one marked from
// Disponivel goes back without it. With no origin chosen nothing is asked.
bool TfrmMovimentacaoCheques::ConfirmaRetornoCheque(const ChequeMovimentacao &c)
{
    if (!origem() || SituacaoDaMarca(c.status) == origem())
        return true;
    return ConfirmacaoSistema(u"O cheque anteriormente estava selecionado como "_s +
                                  DescricaoStatusAnterior(c.status) +
                                  u" está sendo retornado para "_s + CaptionSituacao(*origem()) +
                                  u". Deseja continuar?"_s,
                              u"N"_s);
}

void TfrmMovimentacaoCheques::sbtExcluiClick()
{
    const int r = wwdbgrdCheqDep->currentRow();
    if (selecionados_.isEmpty() || r < 0 || !wwdbgrdCheqDep->item(r, 0))
        return;
    const int id = wwdbgrdCheqDep->item(r, 0)->data(Qt::UserRole).toInt();
    // The id is looked up in the list because the confirmation needs the cheque's mark. The grids
    // are reloaded after the loop, since that replaces the list being walked. A refusal leaves
    // everything as it was.
    for (const ChequeMovimentacao &c : selecionados_)
        if (c.chequeId == id) {
            if (!ConfirmaRetornoCheque(c))
                return;
            DesmarcaCheques(db_, db::currentCompany(), origem(), {id});
        }
    CarregaChequesOrigem();
    CarregaChequesSelecionados();
}

// Collects confirmed cheques up to the first refusal and returns those together. With five
// selected and a "no" at the third, the first two go back and the last three stay marked.
void TfrmMovimentacaoCheques::SbtExcluiTodosClick()
{
    QList<int> ids;
    for (const ChequeMovimentacao &c : selecionados_) {
        if (!ConfirmaRetornoCheque(c))
            break;
        ids << c.chequeId;
    }
    if (!ids.isEmpty())
        DesmarcaCheques(db_, db::currentCompany(), origem(), ids);
    CarregaChequesOrigem();
    CarregaChequesSelecionados();
}

void TfrmMovimentacaoCheques::btnIntegracaoMCClick()
{
    // isHidden() tells whether the panel itself was hidden, whatever the state of its parent. The
    // button shows the action available next: "-" while open, "+" while closed.
    const bool abre = painelCaixa->isHidden();
    painelCaixa->setVisible(abre);
    btnIntegracaoMC->setText(abre ? u"-"_s : u"+"_s);
}

// Reads a required date, with separate messages for a blank field and for an invalid one. Either
// failure puts the focus on the field, and data is written on success alone.
bool TfrmMovimentacaoCheques::dataDestino(QLineEdit *edit, const QString &falta,
                                          const QString &invalida, QDate &data)
{
    if (DataEmBranco(edit)) {
        MensagemSistema(falta, u"I"_s);
        edit->setFocus();
        return false;
    }
    const std::optional<QDate> d = DataDoEdit(edit);
    if (!d) {
        MensagemSistema(invalida, u"I"_s);
        edit->setFocus();
        return false;
    }
    data = *d;
    return true;
}

// Checks the form and fills m on the way: origin, destination, selected cheques, then the date the
// destination needs. After a false result m may be partly filled and must be dropped, as the
// caller does.
bool TfrmMovimentacaoCheques::ValidaMovimentacao(MovimentacaoCheques &m)
{
    if (!origem()) {
        MensagemSistema(u"Selecione o tipo de operação de origem da movimentação do(s) cheque(s)!"_s,
                        u"I"_s);
        return false;
    }
    if (!destino()) {
        MensagemSistema(u"Selecione o tipo de operação para que o(s) cheque(s) "_s +
                            CaptionSituacao(*origem()) +
                            (origem() == SituacaoCheque::Disponivel ? u"(eis)"_s : u"(s)"_s) +
                            u" irá(ão) ser(em) alterado(s)!"_s,
                        u"I"_s);
        return false;
    }
    m.company = db::currentCompany();
    m.codFil = filial();
    m.origem = *origem();
    m.destino = *destino();
    m.usuario = NomeUsuarioCaixa();
    m.selecionados = selecionados_;
    if (selecionados_.isEmpty()) {
        MensagemSistema(u"Não há nenhum cheque selecionado para depósito!"_s, u"I"_s);
        return false;
    }
    // Each destination takes its own date, plus an account or a return reason. The list codes are
    // passed on unchecked, with 0 for the blank entry; the date alone is tested here. Disponivel
    // needs none of these and passes with m.data unset.
    switch (m.destino) {
    case SituacaoCheque::Depositado:
        m.codCc = dblckContaCorrenteDep->currentData().toInt();
        return dataDestino(mskDataDeposito, u"Data para depósito não foi selecionada!"_s,
                           u"Data para depósito inválida!"_s, m.data);
    case SituacaoCheque::Programado:
        m.codCc = dblckContaCorrenteProg->currentData().toInt();
        return dataDestino(mskDataProg, u"Data para depósito programado não foi selecionada!"_s,
                           u"Data para depósito programado inválida!"_s, m.data);
    case SituacaoCheque::Devolvido:
        m.codAlinea = dblckAlinea->currentData().toInt();
        return dataDestino(mskDataDev, u"Data para devolução não foi selecionada!"_s,
                           u"Data para devolução inválida!"_s, m.data);
    case SituacaoCheque::Disponivel:
        break;
    }
    return true;
}

// The cheaper checks come first and the database is changed last. Returns before the question keep
// what the user typed; once the question has been answered, the form is reset whatever the
// outcome.
void TfrmMovimentacaoCheques::actDepositarExecute()
{
    MovimentacaoCheques m;
    if (!ValidaMovimentacao(m))
        return;
    m.caixa = painelCaixa->lancamento();
    if (!painelCaixa->senhaConfere())
        return;
    const QString recusa = RecusaMovimentacao(db_, m);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        // The failing field gets the focus.
        const std::pair<const char16_t *, QWidget *> campos[] = {
            {u"Depósito Programado não", dblckContaCorrenteProg},
            {u"Depósito não", dblckContaCorrenteDep},
            {u"Alínea", dblckAlinea},
            {u"Conta de integração", painelCaixa->cbbConta}};
        // The field is recognised by a fragment of the message, so rewording a refusal in
        // RecusaMovimentacao() would lose the focus change without any error. A message with none
        // of the fragments moves no focus.
        for (const auto &[trecho, campo] : campos)
            if (recusa.contains(QString::fromUtf16(trecho))) {
                campo->setFocus();
                break;
            }
        return;
    }
    const QString de = CaptionSituacao(m.origem);
    const QString para = CaptionSituacao(m.destino);
    const int n = int(m.selecionados.size());
    // The number fills %1 first; the two captions then fill %2 and %3 in a single pass, so a
    // percent sign in a caption isn't taken for a place marker.
    if (ConfirmacaoSistema(u"Deseja realmente alterar %1 cheques de %2 para %3?"_s.arg(n).arg(de, para),
                           u"S"_s)) {
        // Validation has ensured at least one cheque, so the maximum isn't 0, which would turn the
        // bar into a busy indicator. The bar jumps to n once the whole change is done.
        pgbStatus->setMaximum(n);
        try {
            const ResultadoMovimentacao r = AplicaMovimentacaoCheques(db_, m);
            pgbStatus->setValue(n);
            // The count reported is the one returned by the change, not the n shown in the
            // question.
            MensagemSistema(u"%1 cheques foram alterados de %2 para %3!"_s.arg(r.cheques).arg(de, para),
                            u"I"_s);
        } catch (const Error &e) {
            MensagemSistema(e.message(), u"E"_s);
        }
    }
    // Runs after success, failure and a declined question alike. It doesn't remove marks, so
    // cheques still marked in the database appear again in the selected grid.
    reinicia();
}

// Clears the destination data and closes the cash panel, but keeps branch, filters and both
// situations, ready for the next batch. Index 0 is the blank entry of each list. The grids are
// reloaded at the end to show the new state.
void TfrmMovimentacaoCheques::reinicia()
{
    pgbStatus->setValue(0);
    for (QLineEdit *e : {mskDataDeposito, mskDataProg, mskDataDev})
        e->clear();
    for (QComboBox *c : {dblckContaCorrenteDep, dblckContaCorrenteProg, dblckAlinea})
        c->setCurrentIndex(0);
    painelCaixa->limpa();
    painelCaixa->hide();
    btnIntegracaoMC->setText(u"+"_s);
    CarregaChequesOrigem();
    CarregaChequesSelecionados();
}

// The marks are queried afresh instead of trusting selecionados_, so the decision rests on what
// the database holds now. Ignoring the event keeps the window open and also prevents its deletion
// on close.
void TfrmMovimentacaoCheques::closeEvent(QCloseEvent *event)
{
    if (!ChequesSelecionados(db_, db::currentCompany()).isEmpty()) {
        MensagemSistema(u"Existem cheques pendentes para alteração de situação. Não é permitido sair"
                        " sem efetuar ou desfazer as alterações!"_s,
                        u"I"_s);
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace tarvo::treasury
