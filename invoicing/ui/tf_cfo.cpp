/*
 * Keeps a company's CFO records through a grid and a set of fields that share one current row.
 * recarrega fills linhas_ and the grid in the same order, so a grid row number is also the index
 * into linhas_, and mostraLinha copies that record to the fields. Novo and Alterar raise
 * inserindo_ or alterando_, and habilitaComponentes turns those flags into what can be used.
 * Salvar builds a record with lidoDosCampos, has it checked and stored, then reloads the list on
 * the returned code. After each change of the flags habilitaComponentes has to run again, or the
 * controls keep the old mode.
 */
#include "invoicing/ui/tf_cfo.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/rights_actions.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

// The shortcut works while the focus is in a widget that holds the action or in one of its
// children. The toolbar alone would be too narrow for that, so the constructor also adds each
// action to the form.
QAction *acao(QToolBar *barra, const QString &nome, const QString &texto, const QKeySequence &k)
{
    QAction *a = barra->addAction(texto);
    a->setObjectName(nome);
    a->setShortcut(k);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return a;
}

QLineEdit *edit(QWidget *pai, const QString &nome, int tamanho)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setMaxLength(tamanho);
    return e;
}

// A "Sim"/"Não" pair in a group box.
QGroupBox *simNao(QWidget *pai, const QString &titulo, const QString &nome, QRadioButton *&sim,
                  QRadioButton *&nao, const QString &textoSim = u"Sim"_s,
                  const QString &textoNao = u"Não"_s)
{
    // Both radio buttons have the group box as parent, which makes them exclude each other and
    // keeps one pair apart from the next. The buttons come back through the reference parameters,
    // named after the group, as in rgForaEstado giving rgForaEstadoSim and rgForaEstadoNao.
    auto *g = new QGroupBox(titulo, pai);
    g->setObjectName(nome);
    auto *l = new QHBoxLayout(g);
    sim = new QRadioButton(textoSim, g);
    nao = new QRadioButton(textoNao, g);
    sim->setObjectName(nome + u"Sim"_s);
    nao->setObjectName(nome + u"Nao"_s);
    l->addWidget(sim);
    l->addWidget(nao);
    return g;
}

// The stored form of a yes/no field. mostraLinha reads it back by comparing with "S", so an empty
// value shows as no.
QString marca(bool v)
{
    return v ? u"S"_s : u"N"_s;
}

} // namespace

// Closing the form deletes it, so it has to be created with new. The fields are built before the
// grid's signal is connected because mostraLinha writes to them, and FormShow comes last because
// it needs the grid, the fields and the actions.
TF_cfo::TF_cfo(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"F_cfo"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QToolBar(this);
    barra->setObjectName(u"ToolBar1"_s);
    actNovo = acao(barra, u"actNovo"_s, u"Novo"_s, QKeySequence(u"Ctrl+N"_s));
    actAlterar = acao(barra, u"actAlterar"_s, u"Alterar"_s, QKeySequence(u"Ctrl+A"_s));
    actSalvar = acao(barra, u"actSalvar"_s, u"Salvar"_s, QKeySequence(u"Ctrl+S"_s));
    actCancelar = acao(barra, u"actCancelar"_s, u"Cancelar"_s, QKeySequence(u"Ctrl+C"_s));
    actExcluir = acao(barra, u"actExcluir"_s, u"Excluir"_s, QKeySequence(u"Ctrl+E"_s));
    actFechar = acao(barra, u"actFechar"_s, u"&Fechar"_s, QKeySequence());
    for (QAction *a : {actNovo, actAlterar, actSalvar, actCancelar, actExcluir, actFechar})
        addAction(a);
    layout->addWidget(barra);
    dbgCFO = new QTableWidget(0, 2, this);
    dbgCFO->setObjectName(u"dbgCFO"_s);
    dbgCFO->setHorizontalHeaderLabels({u"CFO"_s, u"Descrição"_s});
    dbgCFO->horizontalHeader()->setStretchLastSection(true);
    dbgCFO->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgCFO->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgCFO->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(dbgCFO, 1);
    montaCampos();
    connect(dbgCFO, &QTableWidget::currentCellChanged, this, [this] { mostraLinha(); });
    connect(actNovo, &QAction::triggered, this, &TF_cfo::novoExecute);
    connect(actAlterar, &QAction::triggered, this, &TF_cfo::alterarExecute);
    connect(actSalvar, &QAction::triggered, this, &TF_cfo::salvarExecute);
    connect(actCancelar, &QAction::triggered, this, &TF_cfo::cancelarExecute);
    connect(actExcluir, &QAction::triggered, this, &TF_cfo::excluirExecute);
    connect(actFechar, &QAction::triggered, this, &QWidget::close);
    resize(720, 560);
    FormShow();
}

QString TF_cfo::Caption()
{
    return u":: CFO ::"_s;
}

// Adds the fields below the grid. The constructor must already have set a QVBoxLayout on the form,
// as the cast at the end relies on it. edtCodigo is read-only and is never read back: the code of
// a record comes from linhas_ or from SalvaCFO.
void TF_cfo::montaCampos()
{
    auto *campos = new QFormLayout;
    edtCodigo = edit(this, u"edtCodigo"_s, 10);
    edtCodigo->setReadOnly(true);
    edtDescricao = edit(this, u"edtDescricao"_s, 40);
    edtCodFiscal = edit(this, u"edtCodFiscal"_s, 5);
    edtCodFiscalCpTransf = edit(this, u"edtCodFiscalCpTransf"_s, 5);
    chkContas = new QCheckBox(u"Gera Contas Financ."_s, this);
    chkContas->setObjectName(u"chkContas"_s);
    chkEstorno = new QCheckBox(u"Estorno"_s, this);
    chkEstorno->setObjectName(u"chkEstorno"_s);
    chkTransferencia = new QCheckBox(u"Transferência"_s, this);
    chkTransferencia->setObjectName(u"chkTransferencia"_s);
    auto *marcas = new QHBoxLayout;
    marcas->addWidget(simNao(this, QString(), u"rgEst"_s, rbEntrada, rbSaida, u"Entrada"_s,
                             u"Saída"_s));
    marcas->addWidget(simNao(this, u"Fora do Estado"_s, u"rgForaEstado"_s, rbForaSim, rbForaNao));
    marcas->addWidget(simNao(this, u"Devolução de Pedido de Venda"_s, u"rgDevolucao"_s,
                             rbDevolucaoSim, rbDevolucaoNao));
    auto *checks = new QHBoxLayout;
    checks->addWidget(chkContas);
    checks->addWidget(chkEstorno);
    checks->addWidget(chkTransferencia);
    checks->addStretch(1);
    campos->addRow(u"Código"_s, edtCodigo);
    campos->addRow(u"Descrição"_s, edtDescricao);
    campos->addRow(u"Cód.Fiscal"_s, edtCodFiscal);
    campos->addRow(marcas);
    campos->addRow(checks);
    campos->addRow(u"CFOP Contra-Partida Transf.Filiais"_s, edtCodFiscalCpTransf);
    static_cast<QVBoxLayout *>(layout())->addLayout(campos);
}

void TF_cfo::FormShow()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    recarrega(0);
    habilitaComponentes();
    ui::AplicaPermissoesPorRotina(db_, user.userCode, db::currentCompany(), u"Principal"_s,
                                  u"CFO"_s, actNovo, actAlterar, actExcluir);
}

// Reads the list again and makes the row with this code current. A code that is not in the list,
// such as the 0 passed after a deletion, leaves the first row current, and an empty list gives -1.
void TF_cfo::recarrega(int codigo)
{
    linhas_ = ListaCFO(db_, db::currentCompany());
    // Signals are held back while rows are replaced, so mostraLinha does not run for rows in
    // between. It is called once at the end instead.
    dbgCFO->blockSignals(true);
    dbgCFO->setRowCount(int(linhas_.size()));
    int atual = linhas_.empty() ? -1 : 0;
    for (int i = 0; i < int(linhas_.size()); ++i) {
        dbgCFO->setItem(i, 0, new QTableWidgetItem(QString::number(linhas_[i].codigo)));
        dbgCFO->setItem(i, 1, new QTableWidgetItem(linhas_[i].descricao));
        if (linhas_[i].codigo == codigo)
            atual = i;
    }
    dbgCFO->setCurrentCell(atual, 0);
    dbgCFO->blockSignals(false);
    mostraLinha();
}

void TF_cfo::mostraLinha()
{
    const int i = dbgCFO->currentRow();
    // With no current row an empty record is shown, which blanks the fields and puts the radio
    // buttons on their defaults.
    const RegistroCFO r = i >= 0 && i < int(linhas_.size()) ? linhas_[i] : RegistroCFO{};
    edtCodigo->setText(r.codigo > 0 ? QString::number(r.codigo) : QString());
    edtDescricao->setText(r.descricao);
    edtCodFiscal->setText(r.codFiscal);
    edtCodFiscalCpTransf->setText(r.codFiscalCpTransf);
    // Both buttons of a pair are set because Qt ignores unchecking the checked button of an
    // exclusive pair. Going from "E" to "S", the first call changes nothing and the second checks
    // rbSaida, which clears rbEntrada.
    rbEntrada->setChecked(r.est != u"S"_s);
    rbSaida->setChecked(r.est == u"S"_s);
    rbForaSim->setChecked(r.foraEstado == u"S"_s);
    rbForaNao->setChecked(r.foraEstado != u"S"_s);
    rbDevolucaoSim->setChecked(r.devolucaoPedVda == u"S"_s);
    rbDevolucaoNao->setChecked(r.devolucaoPedVda != u"S"_s);
    chkContas->setChecked(r.contas == u"S"_s);
    chkEstorno->setChecked(r.estorno == u"S"_s);
    chkTransferencia->setChecked(r.transferencia == u"S"_s);
}

RegistroCFO TF_cfo::lidoDosCampos() const
{
    RegistroCFO r;
    const int i = dbgCFO->currentRow();
    // An alteration starts from the loaded record, so its code and whatever has no field on the
    // form are kept. An insertion starts from an empty record.
    if (alterando_ && i >= 0 && i < int(linhas_.size()))
        r = linhas_[i];
    r.empresa = db::currentCompany();
    r.descricao = edtDescricao->text().toUpper();
    r.codFiscal = edtCodFiscal->text().toUpper();
    r.codFiscalCpTransf = edtCodFiscalCpTransf->text().toUpper();
    r.est = rbSaida->isChecked() ? u"S"_s : u"E"_s;
    r.foraEstado = marca(rbForaSim->isChecked());
    r.devolucaoPedVda = marca(rbDevolucaoSim->isChecked());
    r.contas = marca(chkContas->isChecked());
    r.estorno = marca(chkEstorno->isChecked());
    r.transferencia = marca(chkTransferencia->isChecked());
    return r;
}

void TF_cfo::habilitaComponentes()
{
    actNovo->setEnabled(!editando());
    actAlterar->setEnabled(!editando());
    actExcluir->setEnabled(!editando());
    actSalvar->setEnabled(editando());
    actCancelar->setEnabled(editando());
    // The grid is locked while editing, since lidoDosCampos takes the record being altered from
    // the current row.
    dbgCFO->setEnabled(!editando());
    for (QWidget *w : std::initializer_list<QWidget *>{
             edtDescricao, edtCodFiscal, edtCodFiscalCpTransf, rbEntrada, rbSaida, rbForaSim,
             rbForaNao, rbDevolucaoSim, rbDevolucaoNao, chkContas, chkEstorno, chkTransferencia})
        w->setEnabled(editando());
}

void TF_cfo::novoExecute()
{
    if (editando())
        return;
    inserindo_ = true;
    // Leaving the current row makes mostraLinha blank the fields. When no row was current no
    // signal comes, so the fields are also reset one by one below.
    dbgCFO->setCurrentCell(-1, 0);
    RegistroCFO r;
    edtCodigo->clear();
    edtDescricao->clear();
    edtCodFiscal->clear();
    edtCodFiscalCpTransf->clear();
    rbEntrada->setChecked(r.est == u"E"_s);
    rbForaNao->setChecked(true);
    rbDevolucaoNao->setChecked(true);
    chkContas->setChecked(false);
    chkEstorno->setChecked(false);
    chkTransferencia->setChecked(false);
    habilitaComponentes();
    edtDescricao->setFocus();
}

// Needs a current row, because that row is the record that will be altered.
void TF_cfo::alterarExecute()
{
    if (editando() || dbgCFO->currentRow() < 0)
        return;
    alterando_ = true;
    habilitaComponentes();
    edtDescricao->setFocus();
}

void TF_cfo::salvarExecute()
{
    const RegistroCFO r = lidoDosCampos();
    // A refusal naming DESCRICAO puts the focus on the description; any other field name puts it
    // on the fiscal code.
    if (auto recusa = ValidaCFO(r)) {
        MensagemSistema(recusa->mensagem, u"I"_s);
        (recusa->campo == u"DESCRICAO"_s ? edtDescricao : edtCodFiscal)->setFocus();
        return;
    }
    if (!editando())
        return;
    int codigo = 0;
    // On failure the flags stay raised, so the form remains in edit mode with the typed values
    // still there to be corrected or saved again.
    try {
        codigo = SalvaCFO(db_, r);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    inserindo_ = alterando_ = false;
    // The code returned by the save makes the stored record current, also for a new one whose code
    // was not known before.
    recarrega(codigo);
    habilitaComponentes();
}

void TF_cfo::cancelarExecute()
{
    // After a cancelled alteration the current row is shown again from linhas_. After a cancelled
    // insertion no row is current, so the fields stay empty until one is chosen.
    inserindo_ = alterando_ = false;
    mostraLinha();
    habilitaComponentes();
}

void TF_cfo::excluirExecute()
{
    const int i = dbgCFO->currentRow();
    if (editando() || i < 0 || i >= int(linhas_.size()))
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    try {
        // The code is taken from linhas_ by row number, which is why the row was checked against
        // its size first. If the deletion throws, the list and the current row stay as they were.
        ExcluiCFO(db_, db::currentCompany(), linhas_[i].codigo);
    } catch (const std::exception &) {
        MensagemSistema(u"Erro ao excluir o registro"_s, u"E"_s);
        return;
    }
    recarrega(0);
    habilitaComponentes();
}

// Escape closes the form from any mode; other keys go on to the base class.
void TF_cfo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tarvo::invoicing
