/*
 * Shows an employee's financial sheet for a branch, period and status, and lets the user add,
 * alter and delete its entries. The main window checks the filters, then opens two datasets of its
 * dm_: the entries and, when the employee has a linked customer, that customer's orders. That
 * link, codCli_, is set when the employee code is checked, so the check has to precede the search.
 * Two modal dialogs serve the window: one stores entries itself through GravaLancamento and
 * reports their numbers in gravados, the other returns a chosen employee. In both status lists the
 * position in the list is the status value.
 */
#include "hr/ui/frm_dp_ficha_financ.h"

#include "framework/core/dates.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/rights_actions.h"
#include "hr/depto_pessoal.h"
#include "hr/ui/rh_janela.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::hr {

using namespace Qt::StringLiterals;

namespace {

// The shared application connection, used by the window and both dialogs alike.
db::Database &conexao()
{
    return db::TRyApplicationContext::ADOConnection();
}

// The list index doubles as the stored status, so the order of StatusFicha() has meaning: the
// third text stands for status 2. No choice is index -1.
QComboBox *listaStatus(QWidget *pai, const QString &nome)
{
    // A drop-down list only: a typed text could give a status the sheet does not know.
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    c->setEditable(false);
    c->addItems(StatusFicha());
    // Adding items to an empty combo box selects the first; this undoes that, so the user must
    // choose a status knowingly.
    c->setCurrentIndex(-1);
    return c;
}

QLineEdit *campo(QWidget *pai, const QString &nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    return e;
}

} // namespace

// --- The entry dialog.

TfrmDetFichaFinanc::TfrmDetFichaFinanc(int filial, int colaborador, QWidget *parent)
    : QDialog(parent), filial_(filial), colaborador_(colaborador)
{
    // Branch and employee are fixed for the dialog's whole life; with seq_ at 0 it adds entries
    // until editaLancamento turns it to a stored one.
    setObjectName(u"TfrmDetFichaFinanc"_s);
    setWindowTitle(u":: Detalhe da Ficha Financeira ::"_s);
    auto *f = new QFormLayout(this);
    cbbTipo = new QComboBox(this);
    cbbTipo->setObjectName(u"cbbTipo"_s);
    const db::RowSet tipos = ListaTiposDespesa(conexao(), db::currentCompany());
    // Type 7 named "Vale" is listed as "007-Vale"; a code above 999 is shown in full. The bare
    // code travels as item data, so the label is not parsed back.
    for (int i = 0; i < tipos.size(); ++i)
        cbbTipo->addItem(u"%1-%2"_s.arg(tipos.value(i, u"COD_TIPO"_s).toInt(), 3, 10, QChar(u'0'))
                             .arg(tipos.value(i, u"NOME"_s).toString()),
                         tipos.value(i, u"COD_TIPO"_s));
    // No type is preselected, so one left unchosen reaches the rules as 0 instead of as the first
    // of the list.
    cbbTipo->setCurrentIndex(-1);
    edtData = campo(this, u"edtData"_s);
    edtData->setInputMask(u"99/99/00"_s);
    edtValor = campo(this, u"edtValor"_s);
    cbbStatus = listaStatus(this, u"cbbStatus"_s);
    btnAdicionar = new QPushButton(u"Adicionar"_s, this);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    auto *fechar = new QPushButton(u"Fechar"_s, this);
    f->addRow(u"Tipo"_s, cbbTipo);
    f->addRow(u"Data"_s, edtData);
    f->addRow(u"Valor"_s, edtValor);
    f->addRow(u"Status"_s, cbbStatus);
    f->addRow(btnAdicionar, fechar);
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { btnAdicionarClick(); });
    // Fechar accepts rather than rejects, so exec returns Accepted even if nothing was stored;
    // gravados tells what really was.
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
}

// Call it before exec. A seq above 0 is what makes the save replace that entry and close the
// dialog.
void TfrmDetFichaFinanc::editaLancamento(int seq, int tipo, const QDate &data, double valor,
                                         int status)
{
    seq_ = seq;
    // findData gives -1 for a type that is no longer listed; the box then stays blank and a save
    // would send type 0.
    cbbTipo->setCurrentIndex(cbbTipo->findData(tipo));
    edtData->setText(data.toString(u"dd/MM/yy"_s));
    edtValor->setText(formatFloat(valor, 2, false));
    // Works because the status value and the list index are the same number.
    cbbStatus->setCurrentIndex(status);
    btnAdicionar->setText(u"Salvar"_s);
}

// Collects the editors into one entry and lets GravaLancamento judge it; missing choices are
// passed on as values the rules can refuse, not checked here.
void TfrmDetFichaFinanc::btnAdicionarClick()
{
    LancamentoFicha l;
    l.seq = seq_;
    l.filial = filial_;
    l.colaborador = colaborador_;
    // With nothing selected currentData would be an invalid variant, so 0 is named explicitly as
    // "no type".
    l.tipo = cbbTipo->currentIndex() < 0 ? 0 : cbbTipo->currentData().toInt();
    // Goes as typed text, slashes included; an untouched field is "//".
    l.data = edtData->text();
    // A blank field leaves valor at its initial state, so it is not the same as a typed zero.
    if (!edtValor->text().trimmed().isEmpty())
        l.valor = TextoParaValor(edtValor->text());
    // Is -1 when no status is chosen.
    l.status = cbbStatus->currentIndex();
    RecusaRH r;
    try {
        r = GravaLancamento(conexao(), l, UsuarioAtualRH());
    } catch (const std::exception &e) {
        // The dialog stays open with its contents, so the same entry can be tried again.
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    if (!r.aceita()) {
        // Leads from the refused column to the editor at fault. Unlike the registration windows, a
        // refusal without a field does not end the editing either.
        MostraRecusa(r, {{u"COD_TIPO"_s, cbbTipo}, {u"DATA"_s, edtData}, {u"VALOR"_s, edtValor},
                         {u"STATUS"_s, cbbStatus}});
        return;
    }
    // Read after the save, when a new entry has received its number.
    gravados << l.seq;
    // An altered entry is done, so the dialog closes. When adding, it stays open with the fields
    // as they are, seq_ still 0, and the next click stores a further entry.
    if (seq_ > 0) {
        accept();
        return;
    }
    cbbTipo->setFocus();
}

// --- The employee search.

TfrmDpPesqColaborador::TfrmDpPesqColaborador(int filial, QWidget *parent)
    : QDialog(parent), filial_(filial)
{
    setObjectName(u"TfrmDpPesqColaborador"_s);
    setWindowTitle(u"Pesquisar Colaborador"_s);
    auto *l = new QGridLayout(this);
    edtCol = campo(this, u"edtCol"_s);
    cbbSemelhanca = new QComboBox(this);
    // The first item is selected on being added, so the search starts with "Sim"; pesquisa tests
    // for index 0, which ties it to this order.
    cbbSemelhanca->addItems({u"Sim"_s, u"Não"_s});
    dbgPesCol = new QTableWidget(0, 2, this);
    dbgPesCol->setObjectName(u"dbgPesCol"_s);
    dbgPesCol->setHorizontalHeaderLabels({u"Codigo"_s, u"Nome"_s});
    dbgPesCol->horizontalHeader()->setStretchLastSection(true);
    dbgPesCol->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgPesCol->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->addWidget(new QLabel(u"Nome"_s, this), 0, 0);
    l->addWidget(edtCol, 0, 1);
    l->addWidget(new QLabel(u"Pequisar por Semelhança"_s, this), 0, 2);
    l->addWidget(cbbSemelhanca, 0, 3);
    l->addWidget(dbgPesCol, 1, 0, 1, 4);
    // textEdited answers to typing, not to setText, and a query runs at each change of the text.
    connect(edtCol, &QLineEdit::textEdited, this, [this] { pesquisa(); });
    // The double click is the one way to choose. It copies the row into codigo and nome, which the
    // caller reads after exec returns Accepted.
    connect(dbgPesCol, &QTableWidget::cellDoubleClicked, this, [this](int r) {
        codigo = dbgPesCol->item(r, 0)->text().toInt();
        nome = dbgPesCol->item(r, 1)->text();
        accept();
    });
    resize(520, 360);
}

// Searches the employees of this branch by the typed name and refills the table from the result.
void TfrmDpPesqColaborador::pesquisa()
{
    const db::RowSet r = PesquisaColaboradoresFilial(conexao(), db::currentCompany(), filial_,
                                                     edtCol->text(),
                                                     cbbSemelhanca->currentIndex() == 0);
    // Sets the size before filling: going from 10 hits to 3 drops seven rows. The table owns its
    // items, and setItem deletes the one it replaces.
    dbgPesCol->setRowCount(int(r.size()));
    for (int i = 0; i < r.size(); ++i) {
        dbgPesCol->setItem(i, 0, new QTableWidgetItem(r.value(i, u"COD_COL"_s).toString()));
        dbgPesCol->setItem(i, 1, new QTableWidgetItem(r.value(i, u"NOME"_s).toString()));
    }
}

// --- The sheet.

TfrmDpFichaFinanc::TfrmDpFichaFinanc(QWidget *parent)
    : QWidget(parent), dm_(conexao())
{
    setObjectName(u"TfrmDpFichaFinanc"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *l = new QVBoxLayout(this);
    auto *barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Novo = barra->addAction(u"Novo"_s);
    Novo->setObjectName(u"Novo"_s);
    Novo->setShortcut(QKeySequence(u"Ctrl+N"_s));
    Alterar = barra->addAction(u"Alterar"_s);
    Alterar->setObjectName(u"Alterar"_s);
    Alterar->setShortcut(QKeySequence(u"Ctrl+A"_s));
    Excluir = barra->addAction(u"Excluir"_s);
    Excluir->setObjectName(u"Excluir"_s);
    Excluir->setShortcut(QKeySequence(u"Ctrl+E"_s));
    Fechar = barra->addAction(u"Fechar"_s);
    connect(Fechar, &QAction::triggered, this, &QWidget::close);
    l->addWidget(barra);
    auto *g = new QGridLayout;
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    PreencheFiliais(conexao(), db::currentCompany(), cbbFilial);
    // Starts on the first branch; with none registered the index is -1 and filial() answers 0.
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    edtCodCol = campo(this, u"edtCodCol"_s);
    edtCodCol->setMaximumWidth(90);
    edtNomeCol = campo(this, u"edtNomeCol"_s);
    edtNomeCol->setReadOnly(true);
    btnPesqCol = new QPushButton(u"..."_s, this);
    btnPesqCol->setToolTip(u"Pesquisar "_s);
    edtDataIni = campo(this, u"edtDataIni"_s);
    // In a Qt mask # is an optional digit or sign, so the mask alone does not ensure a date;
    // btnPesqDesItnClick parses both fields before using them.
    edtDataIni->setInputMask(u"##/##/##"_s);
    edtDataFim = campo(this, u"edtDataFim"_s);
    edtDataFim->setInputMask(u"##/##/##"_s);
    cbbStatus = listaStatus(this, u"cbbStatus"_s);
    btnPesqDesItn = new QPushButton(u"Pesquisar"_s, this);
    btnPesqDesItn->setToolTip(u"Pesquisar Situação do Colaborador"_s);
    btnIncluir = new QPushButton(u"&Incluir"_s, this);
    g->addWidget(new QLabel(u"Filial"_s, this), 0, 0);
    g->addWidget(cbbFilial, 0, 1, 1, 3);
    g->addWidget(new QLabel(u"Colaborador"_s, this), 1, 0);
    g->addWidget(edtCodCol, 1, 1);
    g->addWidget(btnPesqCol, 1, 2);
    g->addWidget(edtNomeCol, 1, 3);
    g->addWidget(new QLabel(u"Período"_s, this), 2, 0);
    g->addWidget(edtDataIni, 2, 1);
    g->addWidget(edtDataFim, 2, 3);
    g->addWidget(new QLabel(u"Status"_s, this), 3, 0);
    g->addWidget(cbbStatus, 3, 1, 1, 2);
    g->addWidget(btnPesqDesItn, 3, 3, Qt::AlignLeft);
    g->addWidget(btnIncluir, 4, 3, Qt::AlignLeft);
    g->setColumnStretch(3, 1);
    l->addLayout(g);
    pgcFicha = new QTabWidget(this);
    dbgVales = new QTableView(pgcFicha);
    dbgVales->setObjectName(u"dbgVales"_s);
    // Both models hold the address of a dataset in dm_, so opening or closing that dataset is what
    // changes the grids.
    vales_ = new db::DatasetModel(&dm_.cdsFichaFinanc, this);
    vales_->setReadOnly(true);
    vales_->setColumns({{u"SEQ"_s, u"Seq"_s}, {u"TIPONOME"_s, u"Tipo"_s}, {u"DATA"_s, u"Data"_s},
                        {u"VALOR"_s, u"Valor"_s}, {u"STATUS_TEXTO"_s, u"Status"_s},
                        {u"DATA_ULT_ALT"_s, u"Data Últ. Alteração"_s}});
    dbgVales->setModel(vales_);
    dbgPedidos = new QTableView(pgcFicha);
    dbgPedidos->setObjectName(u"dbgPedidos"_s);
    pedidos_ = new db::DatasetModel(&dm_.sqlqryColabCli, this);
    pedidos_->setReadOnly(true);
    pedidos_->setColumns({{u"COD_PED"_s, u"Num"_s}, {u"VR_PEDIDO"_s, u"Valor"_s},
                          {u"DATA"_s, u"Data"_s}, {u"DT_VECTO"_s, u"Vencimento"_s}});
    dbgPedidos->setModel(pedidos_);
    pgcFicha->addTab(dbgVales, u"Vales"_s);
    pgcFicha->addTab(dbgPedidos, u"Ped.Venda"_s);
    l->addWidget(pgcFicha, 1);
    actIncluir = new QAction(u"Incluir"_s, this);
    actIncluir->setShortcut(QKeySequence(u"Ctrl+I"_s));
    addAction(actIncluir);
    const UsuarioRH u = UsuarioAtualRH();
    // The insert right governs actIncluir, the action that adds entries, while Novo merely clears
    // the window.
    ui::AplicaPermissoesPorItemMenu(conexao(), u.usuario, u.empresa, SistemaDeptoPessoal(), 1,
                                    kItemDpFichaFinanceira, actIncluir, Alterar, Excluir);
    // Novo goes together with the insert right, and the button is matched to its action below.
    // Both tests need the rights applied first.
    if (ui::acaoRetirada(actIncluir))
        ui::retiraAcao(Novo);
    btnIncluir->setEnabled(!ui::acaoRetirada(actIncluir));
    // Opens the sheet under zero keys, as NovoExecute does to blank it, so Alterar and Excluir
    // find an open dataset before the first search.
    dm_.AbreFicha(0, 0, 0, 0, QDate(2000, 1, 1), QDate(2000, 1, 1));
    connect(edtCodCol, &QLineEdit::editingFinished, this, [this] { edtCodColExit(); });
    connect(btnPesqCol, &QPushButton::clicked, this, [this] { btnPesqColClick(); });
    connect(btnPesqDesItn, &QPushButton::clicked, this, [this] { btnPesqDesItnClick(); });
    connect(btnIncluir, &QPushButton::clicked, actIncluir, &QAction::trigger);
    connect(actIncluir, &QAction::triggered, this, [this] { actIncluirExecute(); });
    connect(Excluir, &QAction::triggered, this, [this] { ExcluirExecute(); });
    connect(Novo, &QAction::triggered, this, [this] { NovoExecute(); });
    connect(Alterar, &QAction::triggered, this, [this] { AlterarExecute(); });
    resize(760, 540);
}

// Without the cut, a late editingFinished of edtCodCol could run edtCodColExit and bring up its
// message while the window is being destroyed.
TfrmDpFichaFinanc::~TfrmDpFichaFinanc()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QString TfrmDpFichaFinanc::Caption()
{
    return u":: Ficha Financeira ::"_s;
}

// Gives 0 when no branch is selected, the value actIncluirExecute refuses.
int TfrmDpFichaFinanc::filial() const
{
    return cbbFilial->currentIndex() < 0 ? 0 : cbbFilial->currentData().toInt();
}

void TfrmDpFichaFinanc::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Checks the typed code against the branch and fetches the name and the linked customer. It runs
// on leaving the field, on Enter, and directly from btnPesqColClick.
void TfrmDpFichaFinanc::edtCodColExit()
{
    if (edtCodCol->text().trimmed().isEmpty())
        return;
    // Text that is not a number becomes 0 through toInt and is looked up as such.
    const std::optional<ColaboradorFilial> c = ColaboradorDaFilial(
        conexao(), db::currentCompany(), filial(), edtCodCol->text().trimmed().toInt());
    if (!c) {
        // Name and customer are cleared together, so the orders of the employee shown before
        // cannot be opened under a code that was not found.
        edtNomeCol->clear();
        codCli_.reset();
        MensagemSistema(MensagemColaboradorInvalido(), u"I"_s);
        btnPesqCol->setFocus();
        return;
    }
    edtNomeCol->setText(c->nome);
    // May be empty even for a valid employee: without a linked customer the search skips the
    // orders.
    codCli_ = c->codCli;
}

void TfrmDpFichaFinanc::btnPesqColClick()
{
    TfrmDpPesqColaborador dialogo(filial(), this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    // setText does not emit editingFinished, so the check is called by hand below; without it
    // codCli_ would still belong to the former employee.
    edtCodCol->setText(dialogo.codigo ? QString::number(dialogo.codigo) : QString());
    edtNomeCol->setText(dialogo.nome);
    edtCodColExit();
}

// Tests code, dates and status in that order, stopping at the first that fails with the focus on
// its field, and then opens the sheet and the orders.
void TfrmDpFichaFinanc::btnPesqDesItnClick()
{
    if (edtCodCol->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o Código do Colaborador"_s, u"I"_s);
        edtCodCol->setFocus();
        return;
    }
    const std::optional<QDate> de = lerDataBR(edtDataIni->text());
    const std::optional<QDate> ate = lerDataBR(edtDataFim->text());
    // When both dates fail, the focus goes to the first one.
    if (!de || !ate) {
        MensagemSistema(u"Informe uma data válida"_s, u"I"_s);
        (!de ? edtDataIni : edtDataFim)->setFocus();
        return;
    }
    if (cbbStatus->currentIndex() < 0) {
        MensagemSistema(u"Informe o Status do Colaborador"_s, u"I"_s);
        cbbStatus->setFocus();
        return;
    }
    const int empresa = db::currentCompany();
    const int col = edtCodCol->text().trimmed().toInt();
    // The status goes here as its list index, while AbrePedidos takes the displayed text.
    dm_.AbreFicha(empresa, filial(), col, cbbStatus->currentIndex(), *de, *ate);
    if (dm_.cdsFichaFinanc.IsEmpty()) {
        MensagemSistema(u"Não há lançamento na ficha financeira neste intervalo de datas"_s,
                        u"I"_s);
        return;
    }
    // No linked customer means no account whose orders could be listed.
    if (!codCli_)
        return;
    // The orders are those of the sheet's period.
    dm_.AbrePedidos(empresa, filial(), *codCli_, *de, *ate, cbbStatus->currentText());
}

// Branch and employee must be present because the dialog fixes both at its creation and offers no
// field for them.
void TfrmDpFichaFinanc::actIncluirExecute()
{
    if (filial() <= 0) {
        MensagemSistema(u"Informe a Filial"_s, u"I"_s);
        cbbFilial->setFocus();
        return;
    }
    if (edtCodCol->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o código do Colaborador"_s, u"I"_s);
        edtCodCol->setFocus();
        return;
    }
    TfrmDetFichaFinanc dialogo(filial(), edtCodCol->text().trimmed().toInt(), this);
    dialogo.exec();
}

// Returns the window to its starting state; it creates no record. Entries are added by
// actIncluirExecute.
void TfrmDpFichaFinanc::NovoExecute()
{
    pgcFicha->setCurrentIndex(0);
    dm_.sqlqryColabCli.Close();
    dm_.AbreFicha(0, 0, 0, 0, QDate(2000, 1, 1), QDate(2000, 1, 1));
    // clear emits no editingFinished, so edtCodColExit does not run and codCli_ has to be reset
    // separately below.
    for (QLineEdit *e : {edtCodCol, edtNomeCol, edtDataIni, edtDataFim})
        e->clear();
    cbbStatus->setCurrentIndex(-1);
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    codCli_.reset();
    // If edtCodCol held the focus, this move fires edtCodColExit, which returns at once since the
    // code is already blank; moving the focus before clearing would start a lookup.
    cbbFilial->setFocus();
}

void TfrmDpFichaFinanc::AlterarExecute()
{
    db::Dataset &d = dm_.cdsFichaFinanc;
    if (d.IsEmpty())
        return;
    // Branch and employee come from the selected row, not from the filter fields, which may have
    // been changed since the search.
    TfrmDetFichaFinanc dialogo(d.FieldByName(u"COD_FIL"_s).AsInteger(),
                               d.FieldByName(u"COD_COL"_s).AsInteger(), this);
    // Must precede exec. STATUS is read as text and converted, for it serves as the index in the
    // status list.
    dialogo.editaLancamento(d.FieldByName(u"SEQ"_s).AsInteger(),
                            d.FieldByName(u"COD_TIPO"_s).AsInteger(),
                            d.FieldByName(u"DATA"_s).Value().toDate(),
                            d.FieldByName(u"VALOR"_s).AsFloat(),
                            d.FieldByName(u"STATUS"_s).AsString().toInt());
    // gravados covers a dialog left by another way than accept after something was stored; a plain
    // cancel spares the refresh.
    if (dialogo.exec() == QDialog::Accepted || !dialogo.gravados.isEmpty())
        d.Refresh();
}

// Deletes the selected entry after a confirmation, identified by its SEQ alone.
void TfrmDpFichaFinanc::ExcluirExecute()
{
    db::Dataset &d = dm_.cdsFichaFinanc;
    if (d.IsEmpty()) {
        MensagemSistema(u"Não há registros a serem excluídos"_s, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    try {
        MostraRecusa(ExcluiLancamento(conexao(), d.FieldByName(u"SEQ"_s).AsInteger(),
                                      UsuarioAtualRH()));
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        // On an exception both grids stay as they were; the refresh below is for a call that
        // returned, accepted or refused.
        return;
    }
    d.Refresh();
    // The orders list is emptied too and fills again at the next search.
    dm_.sqlqryColabCli.Close();
}

} // namespace tarvo::hr
