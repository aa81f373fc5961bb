/*
 * Runs the window that lists, searches, edits and deletes the current company's expense accounts
 * and links users to them. One dataset, adodtsContasDespesas, feeds the grid and, through binder_,
 * the fields of the detail page. It serves as an edit buffer: saving copies its fields into a
 * ContaDespesa, hands that to GravaContaDespesa, then cancels the buffer and runs the search
 * again. The constructor builds the pages and sets the SQL; FormShow fills the lookups and then
 * opens the list. User links take another path, from the arrow buttons through vinculo to the
 * database.
 */
#include "payables/ui/frm_contas_despesas.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "payables/contas_despesas.h"
#include "payables/tdm_pagar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

int usuarioAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.userCode;
}

// Keeps a null field apart from a zero. A null QVariant gives 0 from toInt(), so without the
// IsNull() test an account with no group would reach GravaContaDespesa() as one in group 0.
std::optional<int> inteiro(const db::Field &f)
{
    return f.IsNull() ? std::nullopt : std::optional<int>(f.Value().toInt());
}

QComboBox *combo(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

// Fills the combo with the rows' `texto` column, each row's item data its `chave`.
void preenche(QComboBox *c, const db::RowSet &rows, const QString &chave, const QString &texto)
{
    c->clear();
    // The blank first row has no item data and stands for no choice, so row r of the result lands
    // at combo index r + 1.
    c->addItem(QString());
    for (qsizetype r = 0; r < rows.size(); ++r)
        c->addItem(rows.value(r, texto).toString().trimmed(), rows.value(r, chave));
}

// Column 0 shows the name and carries COD_USER under Qt::UserRole, where usuarioDaLinha() reads it
// back. The table owns the items given to setItem() and deletes those it replaces.
void preencheUsuarios(QTableWidget *t, const db::RowSet &rows)
{
    t->setRowCount(int(rows.size()));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        auto *item = new QTableWidgetItem(rows.value(r, u"NOME"_s).toString().trimmed());
        item->setData(Qt::UserRole, rows.value(r, u"COD_USER"_s));
        t->setItem(int(r), 0, item);
    }
    // The first row becomes current after a fill, so repeated clicks on a single-arrow button work
    // down the list from the top. An empty table is left without a current cell.
    if (t->rowCount() > 0)
        t->setCurrentCell(0, 0);
}

QTableWidget *gradeUsuarios(QWidget *parent, const QString &name)
{
    auto *t = new QTableWidget(0, 1, parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels({u"Usuário"_s});
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->verticalHeader()->hide();
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return t;
}

} // namespace

// montaDetalhe() creates binder_, which ListaContasDespesas() uses without a null test, so no
// listing may run before it. WA_DeleteOnClose destroys the form when it closes, so a plain pointer
// to it must not be used after that.
TfrmContasDespesas::TfrmContasDespesas(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsContasDespesas(&db)
{
    setObjectName(u"frmContasDespesas"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    setRoutine(u"Contas a Pagar"_s, 1, 1);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->setText(u"Grupo"_s);
    rdbOpc2->setChecked(true);
    ckbSYSPorSemelhanca->setChecked(true);
    // This unfiltered query gives the dataset its SQL and parameters before setDataset().
    // FormShow() later replaces both through ListaContasDespesas().
    const ConsultaDespesas base = PesquisaContasDespesas(
        db::currentCompany(), OpcaoPesquisaDespesa::Codigo, {}, false, true);
    adodtsContasDespesas.setSql(base.sql);
    adodtsContasDespesas.setParams(base.params);
    setDataset(&adodtsContasDespesas);
    model()->setColumns({{u"COD_CONTA"_s, u"Código"_s},
                         {u"DESCRICAO"_s, u"Descrição"_s},
                         {u"DESC_GRUPO"_s, u"Grupo"_s},
                         {u"COD_INTCTB"_s, u"Cód. Int. CTB"_s}});
    montaDetalhe();
    montaVisualizacao();
    auto *digitos = new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), this);
    // The text is cleared on entering the code search because a validator checks new typing and
    // does not remove letters already there. Leaving it drops the validator and keeps the digits
    // typed so far.
    connect(rdbOpc1, &QRadioButton::toggled, this, [this, digitos](bool codigo) {
        edtTxtPesquisa->setValidator(codigo ? digitos : nullptr);
        if (codigo)
            edtTxtPesquisa->clear();
    });
    rebindAction(actNovo, &TfrmContasDespesas::actNovoExecute);
    rebindAction(actAlterar, &TfrmContasDespesas::actAlterarExecute);
    rebindAction(actSalvar, &TfrmContasDespesas::actSalvarExecute);
    rebindAction(actExcluir, &TfrmContasDespesas::actExcluirExecute);
    // A null slot removes every connection from this signal to this form, so this has to come
    // before the new connect or it would remove that one too. The replacement calls
    // ckbTodosRegistrosClick() itself, then lists.
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            ListaContasDespesas(ckbTodosRegistros->isChecked());
        });
    });
    // The user lists are read again when their page comes up, because the current account may have
    // changed since the last read.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (pgcPrincipal->currentWidget() == tbsVisualizacao)
            ui::guarded([this] { AbreUsuariosConta(); });
    });
}

TfrmContasDespesas::~TfrmContasDespesas()
{
    // The dataset is a member of this class, so it is destroyed before the base class deletes its
    // child widgets. Without this line the grid would still hold a model over a dataset that is
    // gone.
    dbGridMain->setModel(nullptr);
}

QString TfrmContasDespesas::Caption()
{
    return u":: Contas de Despesas ::"_s;
}

// Widgets are created first, laid out next and bound last. Since saving reads the dataset and not
// the widgets, a new field needs a widget, a binding here and a line in actSalvarExecute().
void TfrmContasDespesas::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *grade = new QGridLayout;
    const auto edit = [this](const char *name, int length) {
        auto *e = new QLineEdit(tbsDetalhe);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        return e;
    };
    edtCodigo = edit("edtCodigo", 10);
    edtCodigo->setMaximumWidth(100);
    edtDescricao = edit("edtDescricao", 30);
    edtCodIntCtb = edit("edtCodIntCtb", 15);
    dblckGrupo = combo(tbsDetalhe, u"dblckGrupo"_s);
    dblckContaResultadoRed = combo(tbsDetalhe, u"dblckContaResultadoRed"_s);
    dblckContaResultadoConta = combo(tbsDetalhe, u"dblckContaResultadoConta"_s);
    dblckContaResultadoDesc = combo(tbsDetalhe, u"dblckContaResultadoDesc"_s);
    dblckHistPadraoCod = combo(tbsDetalhe, u"dblckHistPadraoCod"_s);
    dblckHistPadraoApelido = combo(tbsDetalhe, u"dblckHistPadraoApelido"_s);
    dblckHistPadraoDesc = combo(tbsDetalhe, u"dblckHistPadraoDesc"_s);
    dblckRateioCusto = combo(tbsDetalhe, u"dblckRateioCusto"_s);
    ckbHabVisulPorUsuario = new QCheckBox(u"Habilita Visualização por Usuário"_s, tbsDetalhe);
    ckbHabVisulPorUsuario->setObjectName(u"ckbHabVisulPorUsuario"_s);
    const auto rotulo = [this](const QString &t) { return new QLabel(t, tbsDetalhe); };
    grade->addWidget(rotulo(u"Código"_s), 0, 0);
    grade->addWidget(edtCodigo, 0, 1);
    grade->addWidget(rotulo(u"Descrição"_s), 1, 0);
    grade->addWidget(edtDescricao, 1, 1, 1, 3);
    grade->addWidget(rotulo(u"Grupo"_s), 2, 0);
    grade->addWidget(dblckGrupo, 2, 1, 1, 3);
    grade->addWidget(rotulo(u"Cód. Int. CTB"_s), 3, 0);
    grade->addWidget(edtCodIntCtb, 3, 1);
    layout->addLayout(grade);

    auto *resultado = new QGroupBox(u"Conta de Resultado"_s, tbsDetalhe);
    auto *lr = new QGridLayout(resultado);
    lr->addWidget(new QLabel(u"Cód. Reduzido"_s, resultado), 0, 0);
    lr->addWidget(new QLabel(u"Conta"_s, resultado), 0, 1);
    lr->addWidget(new QLabel(u"Descrição"_s, resultado), 0, 2);
    lr->addWidget(dblckContaResultadoRed, 1, 0);
    lr->addWidget(dblckContaResultadoConta, 1, 1);
    lr->addWidget(dblckContaResultadoDesc, 1, 2);
    lr->setColumnStretch(2, 1);
    layout->addWidget(resultado);
    auto *historico = new QGroupBox(u"Histórico Padrão"_s, tbsDetalhe);
    auto *lh = new QGridLayout(historico);
    lh->addWidget(new QLabel(u"Código"_s, historico), 0, 0);
    lh->addWidget(new QLabel(u"Apelido"_s, historico), 0, 1);
    lh->addWidget(new QLabel(u"Descrição"_s, historico), 0, 2);
    lh->addWidget(dblckHistPadraoCod, 1, 0);
    lh->addWidget(dblckHistPadraoApelido, 1, 1);
    lh->addWidget(dblckHistPadraoDesc, 1, 2);
    lh->setColumnStretch(2, 1);
    layout->addWidget(historico);
    auto *custos = new QGroupBox(u"Formação de Custos"_s, tbsDetalhe);
    auto *lc = new QHBoxLayout(custos);
    lc->addWidget(new QLabel(u"Meses para rateio do custo"_s, custos));
    lc->addWidget(dblckRateioCusto);
    lc->addStretch(1);
    layout->addWidget(custos);
    layout->addWidget(ckbHabVisulPorUsuario);
    layout->addStretch(1);

    dblckRateioCusto->addItem(QString());
    // The item data is the month count and the text is for display: m = 1 gives "01 Mês" with data
    // 1, m = 12 gives "12 Meses" with data 12.
    for (int m = 1; m <= 12; ++m)
        dblckRateioCusto->addItem(
            u"%1 %2"_s.arg(m, 2, 10, QLatin1Char('0')).arg(m == 1 ? u"Mês"_s : u"Meses"_s), m);

    binder_ = new ui::DatasetEditorBinder(adodtsContasDespesas, this);
    binder_->bindDisplay(edtCodigo, u"COD_CONTA"_s);
    binder_->bindText(edtDescricao, u"DESCRICAO"_s, true);
    binder_->bindCombo(dblckGrupo, u"COD_GRUPO"_s);
    binder_->bindText(edtCodIntCtb, u"COD_INTCTB"_s, true);
    // Three lookups show one value: a choice in any of them shows in the others.
    for (QComboBox *c : {dblckContaResultadoRed, dblckContaResultadoConta, dblckContaResultadoDesc})
        binder_->bindCombo(c, u"CONTA_RESULTADO_RED"_s);
    for (QComboBox *c : {dblckHistPadraoCod, dblckHistPadraoApelido, dblckHistPadraoDesc})
        binder_->bindCombo(c, u"COD_HIST_PADRAO"_s);
    // Qt calls slots in the order of connection, so this one runs after any that bindCombo() put
    // on the same signal. activated is emitted for a user's choice and not for a change made by
    // code, so load() does not set it off again.
    for (QComboBox *c : {dblckContaResultadoRed, dblckContaResultadoConta, dblckContaResultadoDesc,
                         dblckHistPadraoCod, dblckHistPadraoApelido, dblckHistPadraoDesc})
        connect(c, &QComboBox::activated, this, [this] { binder_->load(); });
    binder_->bindCombo(dblckRateioCusto, u"RATEIO_CUSTO"_s);
    binder_->bindCheck(ckbHabVisulPorUsuario, u"HAB_VISUL_POR_USUARIO"_s);
    // From each lookup trio, the combo showing the numeric code is filtered, along with the two
    // that Ctrl+Del empties. eventFilter() tells them apart by pointer, so another combo added
    // here also needs a test there.
    for (QComboBox *c : {dblckGrupo, dblckRateioCusto, dblckContaResultadoRed, dblckHistPadraoCod})
        c->installEventFilter(this);
}

// The left grid, the buttons and the right grid appear in the order they are added to the layout.
// The page is created without a parent; addTab() passes it to the tab widget, which then owns it.
void TfrmContasDespesas::montaVisualizacao()
{
    tbsVisualizacao = new QWidget;
    tbsVisualizacao->setObjectName(u"tbsVisualizacao"_s);
    pgcPrincipal->addTab(tbsVisualizacao, u"...&Visualização..."_s);
    auto *layout = new QHBoxLayout(tbsVisualizacao);
    const auto lado = [this, layout](const QString &titulo, QTableWidget *grade) {
        auto *box = new QGroupBox(titulo, tbsVisualizacao);
        auto *l = new QVBoxLayout(box);
        l->addWidget(grade);
        layout->addWidget(box, 1);
    };
    dbgUsuariosDisponiveis = gradeUsuarios(tbsVisualizacao, u"dbgUsuariosDisponiveis"_s);
    dbgUsuariosSelecionados = gradeUsuarios(tbsVisualizacao, u"dbgUsuariosSelecionados"_s);
    lado(u"Sem Permissão de Visualização"_s, dbgUsuariosDisponiveis);
    auto *botoes = new QVBoxLayout;
    const auto botao = [this, botoes](const char *name, const QString &texto,
                                      const QString &dica) {
        auto *b = new QToolButton(tbsVisualizacao);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(texto);
        b->setToolTip(dica);
        botoes->addWidget(b);
        return b;
    };
    botoes->addStretch(1);
    sbtInclui = botao("sbtInclui", u">"_s, u"Incluir rotina"_s);
    sbtIncluiTodos = botao("sbtIncluiTodos", u">>"_s, u"Incluir todas rotinas"_s);
    sbtExclui = botao("sbtExclui", u"<"_s, u"Remover rotina"_s);
    SbtExcluiTodos = botao("SbtExcluiTodos", u"<<"_s, u"Remover todas rotinas"_s);
    botoes->addStretch(1);
    layout->addLayout(botoes);
    lado(u"Com Permissão de Visualização"_s, dbgUsuariosSelecionados);
    connect(sbtInclui, &QToolButton::clicked, this, [this] { guardedCall([this] { sbtIncluiClick(); }); });
    connect(sbtIncluiTodos, &QToolButton::clicked, this,
            [this] { guardedCall([this] { sbtIncluiTodosClick(); }); });
    connect(sbtExclui, &QToolButton::clicked, this, [this] { guardedCall([this] { sbtExcluiClick(); }); });
    connect(SbtExcluiTodos, &QToolButton::clicked, this,
            [this] { guardedCall([this] { SbtExcluiTodosClick(); }); });
}

void TfrmContasDespesas::carregaListas()
{
    db::Database &db = *adodtsContasDespesas.database();
    const int empresa = db::currentCompany();
    preenche(dblckGrupo, [&] {
        QSqlQuery q = db.exec(u"SELECT COD_GRUPO, NOME FROM CP_GRUPO_CTADESP WHERE COD_EMP = ?"
                              " ORDER BY NOME, COD_GRUPO"_s,
                              {empresa});
        return db::RowSet::fromQuery(q);
    }(), u"COD_GRUPO"_s, u"NOME"_s);
    // The three account combos are filled from one result and share COD_REDUZIDO as item data,
    // which lets the single field CONTA_RESULTADO_RED drive them all. COD_CONTA is display text
    // here. The history trio works the same way with COD_HIST.
    const db::RowSet contas = ContasResultadoAnaliticas(db, empresa);
    preenche(dblckContaResultadoRed, contas, u"COD_REDUZIDO"_s, u"COD_REDUZIDO"_s);
    preenche(dblckContaResultadoConta, contas, u"COD_REDUZIDO"_s, u"COD_CONTA"_s);
    preenche(dblckContaResultadoDesc, contas, u"COD_REDUZIDO"_s, u"DESCRICAO"_s);
    const db::RowSet historicos = HistoricosPadrao(db, empresa);
    preenche(dblckHistPadraoCod, historicos, u"COD_HIST"_s, u"COD_HIST"_s);
    preenche(dblckHistPadraoApelido, historicos, u"COD_HIST"_s, u"APELIDO"_s);
    preenche(dblckHistPadraoDesc, historicos, u"COD_HIST"_s, u"DESCRICAO"_s);
}

bool TfrmContasDespesas::editando() const
{
    return adodtsContasDespesas.State() == db::DatasetState::Insert ||
           adodtsContasDespesas.State() == db::DatasetState::Edit;
}

// Returns 0 for a closed or empty dataset. Callers take 0 as no account: AbreUsuariosConta()
// empties both grids and actExcluirExecute() returns.
int TfrmContasDespesas::contaAtual() const
{
    if (!adodtsContasDespesas.Active() || adodtsContasDespesas.IsEmpty())
        return 0;
    return adodtsContasDespesas.FieldByName(u"COD_CONTA"_s).Value().toInt();
}

// The lookups come first because ListaContasDespesas() ends in binder_->load(), which should find
// the combo rows in place. The user lists come last, as they depend on the row the list ends up
// on.
void TfrmContasDespesas::FormShow()
{
    TfrmTempManut::FormShow();
    carregaListas();
    ListaContasDespesas(false);
    AbreUsuariosConta();
}

void TfrmContasDespesas::FormClose()
{
    TfrmTempManut::FormClose();
    // Other windows read the module's account list: it goes back to its base query.
    if (Tdm_pagar *dm = dm_pagar()) {
        dm->adodtsContasDespesas.Close();
        dm->adodtsContasDespesas.setParams({db::currentCompany()});
        dm->adodtsContasDespesas.Open();
    }
}

// SQL and parameters come as a pair from PesquisaContasDespesas() and are replaced together while
// the dataset is closed; changing one alone would put placeholders and values out of step.
// Description is the search used when neither the code nor the group button is checked.
void TfrmContasDespesas::ListaContasDespesas(bool todos)
{
    const OpcaoPesquisaDespesa opcao = rdbOpc1->isChecked()   ? OpcaoPesquisaDespesa::Codigo
                                       : rdbOpc3->isChecked() ? OpcaoPesquisaDespesa::Grupo
                                                              : OpcaoPesquisaDespesa::Descricao;
    const ConsultaDespesas c =
        PesquisaContasDespesas(db::currentCompany(), opcao, edtTxtPesquisa->text().trimmed(),
                               ckbPorSemelhanca->isChecked(), todos);
    adodtsContasDespesas.Close();
    adodtsContasDespesas.setSql(c.sql);
    adodtsContasDespesas.setParams(c.params);
    adodtsContasDespesas.Open();
    binder_->load();
}

void TfrmContasDespesas::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    // The default is written only if the base action really began an insert. The load() after it
    // makes the check box show the "N".
    if (adodtsContasDespesas.State() != db::DatasetState::Insert)
        return;
    adodtsContasDespesas.FieldByName(u"HAB_VISUL_POR_USUARIO"_s).SetValue(u"N"_s);
    binder_->load();
    edtDescricao->setFocus();
}

void TfrmContasDespesas::actAlterarExecute()
{
    TfrmTempManut::actAlterarExecute();
    edtDescricao->setFocus();
}

// Common end of save and delete. The write has already gone through its own function, so the
// dataset's buffer is cancelled, not posted, and the list is read again. A codigo above 0 is
// located and made current; 0, passed after a delete, skips that.
void TfrmContasDespesas::voltaLista(int codigo)
{
    if (adodtsContasDespesas.State() != db::DatasetState::Browse)
        adodtsContasDespesas.Cancel();
    ListaContasDespesas(ckbTodosRegistros->isChecked());
    if (codigo > 0)
        adodtsContasDespesas.Locate(u"COD_CONTA"_s, codigo);
    // The tab widget's signals are blocked so that no currentChanged slot runs before the form is
    // back in browse mode.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    // ListaContasDespesas() loaded the fields for the row current after Open(); Locate() may have
    // moved since, so they are loaded again.
    binder_->load();
}

void TfrmContasDespesas::actSalvarExecute()
{
    if (!editando())
        return;
    const auto campo = [this](const char *n) -> const db::Field & {
        return adodtsContasDespesas.FieldByName(QString::fromLatin1(n));
    };
    ContaDespesa c;
    // A new account is passed with code 0. GravaContaDespesa() returns the code that voltaLista()
    // then uses to find the saved row.
    c.codigo = adodtsContasDespesas.State() == db::DatasetState::Insert
                   ? 0
                   : campo("COD_CONTA").Value().toInt();
    c.descricao = campo("DESCRICAO").AsString();
    c.codIntCtb = campo("COD_INTCTB").AsString();
    c.grupo = inteiro(campo("COD_GRUPO"));
    c.contaResultadoRed = inteiro(campo("CONTA_RESULTADO_RED"));
    c.histPadrao = inteiro(campo("COD_HIST_PADRAO"));
    c.rateioCusto = inteiro(campo("RATEIO_CUSTO"));
    c.habVisulPorUsuario = campo("HAB_VISUL_POR_USUARIO").AsString();
    int codigo = 0;
    try {
        codigo = GravaContaDespesa(*adodtsContasDespesas.database(), db::currentCompany(),
                                   usuarioAtual(), c);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        edtDescricao->setFocus();
        return;
    }
    voltaLista(codigo);
    setStatus(u"Gravado"_s);
}

void TfrmContasDespesas::actExcluirExecute()
{
    const int conta = contaAtual();
    if (!browseMode() || conta == 0)
        return;
    db::Database &db = *adodtsContasDespesas.database();
    // This check precedes the question, so nobody is asked to confirm a deletion that would then
    // be refused.
    if (ContaDespesaGerouTitulos(db, conta)) {
        MensagemSistema(u"Não é possível excluir uma despesa que gerou títulos!"_s, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    // The position is taken before the list is reopened. With linha 5 and 4 rows left, the cursor
    // goes to row 4; with linha 2 it goes to row 2, now held by the following record. An empty
    // list is skipped.
    const int linha = adodtsContasDespesas.RecNo();
    ExcluiContaDespesa(db, db::currentCompany(), usuarioAtual(), conta);
    voltaLista(0);
    if (!adodtsContasDespesas.IsEmpty())
        adodtsContasDespesas.SetRecNo(std::min(linha, adodtsContasDespesas.RecordCount()));
    setStatus(u"Excluido"_s);
}

// With no current account both grids get an empty RowSet, so the users of an earlier account do
// not stay on screen.
void TfrmContasDespesas::AbreUsuariosConta()
{
    db::Database &db = *adodtsContasDespesas.database();
    const int conta = contaAtual();
    preencheUsuarios(dbgUsuariosDisponiveis,
                     conta ? UsuariosSemPermissaoConta(db, db::currentCompany(), conta)
                           : db::RowSet{});
    preencheUsuarios(dbgUsuariosSelecionados,
                     conta ? UsuariosComPermissaoConta(db, db::currentCompany(), conta)
                           : db::RowSet{});
}

// Shows a message whenever it returns false, so it suits a user's click; editando() is the silent
// test. An insert is refused too, since actSalvarExecute() has yet to obtain a code for the new
// account.
bool TfrmContasDespesas::emEdicao() const
{
    if (adodtsContasDespesas.State() == db::DatasetState::Edit)
        return true;
    MensagemSistema(u"É necessário estar em modo de edição para realizar esta operação!"_s,
                    u"I"_s);
    return false;
}

// Shared frame of the four arrow buttons. The edit test comes first, so its message appears even
// over an empty grid, while a grid without rows ends in silence. After the write both lists are
// read again from the database; no row is moved by hand.
void TfrmContasDespesas::vinculo(const std::function<void(int conta)> &escrita, bool temLinhas)
{
    if (!emEdicao() || !temLinhas)
        return;
    escrita(contaAtual());
    AbreUsuariosConta();
}

namespace {

// currentRow() is -1 when no cell is current, and max turns that into row 0. An empty table yields
// 0, a case the rowCount() tests passed to vinculo() keep out.
int usuarioDaLinha(const QTableWidget *t)
{
    const QTableWidgetItem *item = t->item(std::max(t->currentRow(), 0), 0);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

} // namespace

void TfrmContasDespesas::sbtIncluiClick()
{
    vinculo(
        [this](int conta) {
            IncluiUsuarioConta(*adodtsContasDespesas.database(), db::currentCompany(),
                               usuarioAtual(), conta, usuarioDaLinha(dbgUsuariosDisponiveis));
        },
        dbgUsuariosDisponiveis->rowCount() > 0);
}

// No user codes are passed, so the grid's rows do not decide who is linked; the row count just
// skips the call when the grid is empty.
void TfrmContasDespesas::sbtIncluiTodosClick()
{
    vinculo(
        [this](int conta) {
            IncluiTodosUsuariosConta(*adodtsContasDespesas.database(), db::currentCompany(),
                                     usuarioAtual(), conta);
        },
        dbgUsuariosDisponiveis->rowCount() > 0);
}

void TfrmContasDespesas::sbtExcluiClick()
{
    vinculo(
        [this](int conta) {
            RemoveUsuarioConta(*adodtsContasDespesas.database(), db::currentCompany(),
                               usuarioAtual(), conta, usuarioDaLinha(dbgUsuariosSelecionados));
        },
        dbgUsuariosSelecionados->rowCount() > 0);
}

void TfrmContasDespesas::SbtExcluiTodosClick()
{
    vinculo(
        [this](int conta) {
            RemoveTodosUsuariosConta(*adodtsContasDespesas.database(), db::currentCompany(),
                                     usuarioAtual(), conta);
        },
        dbgUsuariosSelecionados->rowCount() > 0);
}

namespace {

// The buffer after the key: a digit appended, Backspace taking the last; nullopt for another
// key (the buffer left alone).
std::optional<QString> aposTecla(const QString &buffer, int key)
{
    // Qt's digit key codes are consecutive, so the distance from Key_0 is the digit: Key_7 after
    // "12" gives "127", and Backspace then gives "12". Backspace on an empty buffer returns an
    // empty string, which is still a value and not nullopt.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return buffer + QChar(u'0' + (key - Qt::Key_0));
    if (key == Qt::Key_Backspace)
        return buffer.left(std::max<qsizetype>(buffer.size() - 1, 0));
    return std::nullopt;
}

} // namespace

// Typing 1 and then 2 searches for "1" and then "12". When nothing matches, the buffer is emptied
// so that the next digit starts a new code, and the field keeps its last value. Outside an edit
// the buffer and search still run, but no field is written.
void TfrmContasDespesas::BuscaContaResultadoDigitada(int key)
{
    const std::optional<QString> novo = aposTecla(digitos_, key);
    if (!novo)
        return;
    digitos_ = *novo;
    const std::optional<int> achada = ContaResultadoPorDigitos(
        *adodtsContasDespesas.database(), db::currentCompany(), digitos_);
    if (!achada) {
        digitos_.clear();
        return;
    }
    if (editando()) {
        adodtsContasDespesas.FieldByName(u"CONTA_RESULTADO_RED"_s).SetValue(*achada);
        binder_->load();
    }
}

// Uses the same digitos_ as the account search. That works because eventFilter() empties the
// buffer when either combo gains focus.
void TfrmContasDespesas::BuscaHistoricoDigitado(int key)
{
    const std::optional<QString> novo = aposTecla(digitos_, key);
    if (!novo)
        return;
    digitos_ = *novo;
    const std::optional<int> achado =
        HistoricoPorDigitos(*adodtsContasDespesas.database(), db::currentCompany(), digitos_);
    if (!achado) {
        digitos_.clear();
        return;
    }
    if (editando()) {
        adodtsContasDespesas.FieldByName(u"COD_HIST_PADRAO"_s).SetValue(*achado);
        binder_->load();
    }
}

bool TfrmContasDespesas::eventFilter(QObject *watched, QEvent *event)
{
    const bool reduzido = watched == dblckContaResultadoRed;
    const bool historico = watched == dblckHistPadraoCod;
    // The focus event is not consumed; it goes on to the base filter below.
    if ((reduzido || historico) && event->type() == QEvent::FocusIn)
        digitos_.clear();
    if (event->type() != QEvent::KeyPress)
        return TfrmTempManut::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Ctrl+Del empties the group and the months.
    if ((watched == dblckGrupo || watched == dblckRateioCusto) && key->key() == Qt::Key_Delete &&
        key->modifiers().testFlag(Qt::ControlModifier)) {
        if (editando()) {
            adodtsContasDespesas.FieldByName(watched == dblckGrupo ? u"COD_GRUPO"_s
                                                                   : u"RATEIO_CUSTO"_s)
                .Clear();
            binder_->load();
        }
        // The key is consumed even when nothing is being edited, so the combo does not see it.
        return true;
    }
    // The digit search takes its keys: the combo's own search by text would pick another row.
    if ((reduzido || historico) && aposTecla(digitos_, key->key())) {
        // The aposTecla() call in the condition is a test that changes nothing; the search method
        // computes the buffer again and stores it.
        ui::guarded([&] {
            reduzido ? BuscaContaResultadoDigitada(key->key()) : BuscaHistoricoDigitado(key->key());
        });
        return true;
    }
    return TfrmTempManut::eventFilter(watched, event);
}

} // namespace tarvo::payables
