/*
 * Maintains the holders of CX_PORTADOR: their data, their bank reconciliation settings and the
 * users linked to them. A binder ties most editors to the dataset, while the typed password and
 * the linked users live outside it, in edtSenha and usuarios. Saving gathers all of these into one
 * CadastroPortadorCaixa, has it checked and hands it to GravaPortadorCaixa; voltaLista then
 * cancels the dataset's edit and queries again. The button handlers change usuarios only during an
 * insert or edit; outside one, a tab change reloads it from the database.
 */
#include "treasury/ui/frm_cx_portador.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/frm_dir.h"
#include "framework/ui/tarvo_application.h"
#include "treasury/portador_caixa.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

const QString kSistema = u"Caixa e Bancos"_s;

// Read afresh on each call. The name goes with saves and deletions, and the nickname opens the
// messages of actExcluirExecute.
db::TRyApplicationContextUserData usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

// The query must give the stored value in column 0 and the text to show in column 1.
void preencheCombo(QComboBox *combo, db::Database &db, const QString &sql,
                   const QVariantList &params)
{
    combo->clear();
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        combo->addItem(q.value(1).toString().trimmed(), q.value(0));
    // Adding the first item to an empty combo selects it, so the selection is removed; otherwise a
    // row without a value would seem to have the first one.
    combo->setCurrentIndex(-1);
}

// The parent owns the editor, so callers keep the pointer without deleting it.
QLineEdit *edicao(QWidget *parent, const QString &nome, int largura)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setMaximumWidth(largura);
    return e;
}

QLabel *explicacao(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *l = new QLabel(texto, parent);
    l->setObjectName(nome);
    l->setWordWrap(true);
    l->setStyleSheet(u"color: navy"_s);
    return l;
}

} // namespace

TfrmCXPortador::TfrmCXPortador(QWidget *parent)
    : TfrmCXPortador(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The binder has to exist before the three monta methods, which bind through it or add pages. The
// dataset has its SQL and company before the base form receives it.
TfrmCXPortador::TfrmCXPortador(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), adodtsCXPortador(db)
{
    setObjectName(u"frmCXPortador"_s);
    // The form deletes itself on closing, so it must be created on the heap.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    setRoutine(kSistema, 1, 3);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->hide();
    rdbOpc2->setChecked(true);
    adodtsCXPortador.setSql(u"SELECT * FROM CX_PORTADOR WHERE COD_EMP = ? ORDER BY DESCRICAO,"
                            " COD_PORT"_s);
    adodtsCXPortador.setParams({db::currentCompany()});
    setDataset(&adodtsCXPortador);
    ckbSYSFechaDataSet->setChecked(true);
    ckbSYSValidarCamposObrigatorios->setChecked(true);
    // The holder's code is not required: a new holder has none until GravaPortadorCaixa returns
    // it. The lines of this list and the next pair up by position.
    mmFieldsReq->setPlainText(u"COD_FIL\nDESCRICAO"_s);
    mmFieldsReqMsg->setPlainText(u"Filial\nDescrição"_s);
    model()->setColumns({{u"COD_FIL"_s, u"Filial"_s},
                         {u"COD_PORT"_s, u"Código"_s},
                         {u"DESCRICAO"_s, u"Descrição"_s},
                         {u"COD_BAN"_s, u"Banco"_s},
                         {u"AGENCIA"_s, u"Agência"_s},
                         {u"CC"_s, u"C/C"_s},
                         {u"TELEFONE"_s, u"Telefone"_s},
                         {u"CONTATO"_s, u"Contato"_s},
                         {u"FLOAT"_s, u"Float"_s}});
    binder_ = new ui::DatasetEditorBinder(adodtsCXPortador, this);
    montaDetalhe();
    montaConciliacao();
    montaAcesso();
    rebindAction(actNovo, &TfrmCXPortador::actNovoExecute);
    rebindAction(actAlterar, &TfrmCXPortador::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCXPortador::actSalvarExecute);
    rebindAction(actCancelar, &TfrmCXPortador::actCancelarExecute);
    rebindAction(actExcluir, &TfrmCXPortador::actExcluirExecute);
    // Connected only after the pages are built, so adding them does not trigger it. From then on
    // each page change refreshes the user lists, except where voltaLista blocks the signal.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this] { ui::guarded([this] { mostraUsuarios(); }); });
    stbPrincipal->setObjectName(u"stbPrincipal"_s);
    // The last panel of the status bar names the unit, as the audit rows do.
    stbPrincipal->findChildren<QLabel *>().last()->setText(u"UF_frmCXPortador"_s);
}

TfrmCXPortador::~TfrmCXPortador()
{
    // adodtsCXPortador is destroyed before the base class part, so the base must drop its pointer
    // to it first.
    setDataset(nullptr);
}

QString TfrmCXPortador::Caption()
{
    return u":: Portador (Caixas e Bancos) ::"_s;
}

void TfrmCXPortador::montaDetalhe()
{
    auto *form = new QFormLayout(tbsDetalhe);
    dblFilial = new QComboBox(tbsDetalhe);
    dblFilial->setObjectName(u"dblFilial"_s);
    dbeCodigo = edicao(tbsDetalhe, u"dbeCodigo"_s, 90);
    dblBanco = new QComboBox(tbsDetalhe);
    dblBanco->setObjectName(u"dblBanco"_s);
    dblBanco->setMinimumWidth(260);
    dbeDescricao = edicao(tbsDetalhe, u"dbeDescricao"_s, 160);
    dbeAgencia = edicao(tbsDetalhe, u"dbeAgencia"_s, 160);
    dbeCC = edicao(tbsDetalhe, u"dbeCC"_s, 220);
    dbeTelefone = edicao(tbsDetalhe, u"dbeTelefone"_s, 160);
    dbeContato = edicao(tbsDetalhe, u"dbeContato"_s, 160);
    dbeFloat = edicao(tbsDetalhe, u"dbeFloat"_s, 90);
    // The password editor has no binding below. What is typed reaches the save only through
    // cadastro, and the form has to clear the editor itself whenever the row changes hands.
    edtSenha = edicao(tbsDetalhe, u"edtSenha"_s, 120);
    edtSenha->setEchoMode(QLineEdit::Password);
    form->addRow(u"Filial"_s, dblFilial);
    form->addRow(u"Código"_s, dbeCodigo);
    form->addRow(u"Banco"_s, dblBanco);
    form->addRow(u"Descrição"_s, dbeDescricao);
    form->addRow(u"Agência"_s, dbeAgencia);
    form->addRow(u"C/C"_s, dbeCC);
    form->addRow(u"Telefone"_s, dbeTelefone);
    form->addRow(u"Contato"_s, dbeContato);
    form->addRow(u"Float"_s, dbeFloat);
    form->addRow(u"Senha"_s, edtSenha);
    binder_->bindCombo(dblFilial, u"COD_FIL"_s);
    // Bound for display, unlike its neighbours: cadastro takes the code from the row when editing
    // and leaves it unset for a new holder.
    binder_->bindDisplay(dbeCodigo, u"COD_PORT"_s);
    binder_->bindCombo(dblBanco, u"COD_BAN"_s);
    binder_->bindText(dbeDescricao, u"DESCRICAO"_s, true);
    binder_->bindText(dbeAgencia, u"AGENCIA"_s, true);
    binder_->bindText(dbeCC, u"CC"_s, true);
    binder_->bindText(dbeTelefone, u"TELEFONE"_s, true);
    binder_->bindText(dbeContato, u"CONTATO"_s, true);
    binder_->bindNumber(dbeFloat, u"FLOAT"_s, 2);
}

void TfrmCXPortador::montaConciliacao()
{
    // Created without a parent because addTab makes the tab widget its owner.
    tbsConciliacao = new QWidget;
    tbsConciliacao->setObjectName(u"tbsConciliacao"_s);
    pgcPrincipal->addTab(tbsConciliacao, u"...Conciliação Bancária..."_s);
    auto *layout = new QVBoxLayout(tbsConciliacao);
    auto *rdg = new QGroupBox(u"Conciliação Eletrônica"_s, tbsConciliacao);
    auto *rdgLayout = new QHBoxLayout(rdg);
    rdgConcSim = new QRadioButton(u"Sim"_s, rdg);
    rdgConcNao = new QRadioButton(u"Não"_s, rdg);
    rdgLayout->addWidget(rdgConcSim);
    rdgLayout->addWidget(rdgConcNao);
    rdgLayout->addStretch();
    layout->addWidget(rdg);

    grpOFX = new QGroupBox(u"Arquivo OFX"_s, tbsConciliacao);
    auto *ofx = new QFormLayout(grpOFX);
    auto *caminho = new QHBoxLayout;
    dbePathOFX = edicao(grpOFX, u"dbePathOFX"_s, 520);
    btnDiretorio = new QPushButton(u"..."_s, grpOFX);
    btnDiretorio->setObjectName(u"btnDiretorio"_s);
    caminho->addWidget(dbePathOFX);
    caminho->addWidget(btnDiretorio);
    ckbValidaOFX = new QCheckBox(u"Valida Alteração Arquivo OFX"_s, grpOFX);
    cbxCampoIdOFX = new QComboBox(grpOFX);
    cbxCampoIdOFX->setObjectName(u"cbxCampoIdOFX"_s);
    // The text shown is also the value stored in CAMPO_ID_OFX, and "FITID" must stay among the
    // items because actNovoExecute writes it as the default.
    cbxCampoIdOFX->addItem(u"FITID"_s, u"FITID"_s);
    cbxCampoIdOFX->addItem(u"CHECKNUM"_s, u"CHECKNUM"_s);
    ofx->addRow(u"Caminho do Arquivo "_s, caminho);
    ofx->addRow(QString(), ckbValidaOFX);
    ofx->addRow(u"Identificador da Transação:"_s, cbxCampoIdOFX);
    layout->addWidget(grpOFX);
    lblExplicaOFX = explicacao(tbsConciliacao, u"lblExplicaOFX"_s,
                               u"Pasta onde ficam os arquivos OFX baixados do banco; com a"
                               " validação ligada, um arquivo alterado depois de baixado é"
                               " recusado."_s);
    layout->addWidget(lblExplicaOFX);
    lblExplicaIdentificador = explicacao(
        tbsConciliacao, u"lblExplicaIdentificador"_s,
        u"O identificador distingue cada transação do extrato: a mesma transação nunca é"
        " importada duas vezes."_s);
    layout->addWidget(lblExplicaIdentificador);

    grpIntegracoes = new QGroupBox(u"Integrações Financeiro"_s, tbsConciliacao);
    auto *integ = new QFormLayout(grpIntegracoes);
    dblFpgPad = new QComboBox(grpIntegracoes);
    dblFpgPad->setObjectName(u"dblFpgPad"_s);
    dblFpgPad->setMinimumWidth(260);
    dbeSerie = edicao(grpIntegracoes, u"dbeSerie"_s, 60);
    dbeEspecie = edicao(grpIntegracoes, u"dbeEspecie"_s, 80);
    ckbIntegraCR = new QCheckBox(u"Integra Contas a Receber"_s, grpIntegracoes);
    ckbIntegraCP = new QCheckBox(u"Integra Contas a Pagar"_s, grpIntegracoes);
    integ->addRow(u"Cond. de Pagamento "_s, dblFpgPad);
    integ->addRow(u"Série "_s, dbeSerie);
    integ->addRow(u"Espécie"_s, dbeEspecie);
    integ->addRow(QString(), ckbIntegraCR);
    integ->addRow(QString(), ckbIntegraCP);
    layout->addWidget(grpIntegracoes);
    lblExplicaIntegracoes = explicacao(
        tbsConciliacao, u"lblExplicaIntegracoes"_s,
        u"Condição de pagamento, série e espécie dos títulos a receber e a pagar criados pela"
        " conciliação bancária."_s);
    layout->addWidget(lblExplicaIntegracoes);
    layout->addStretch();

    // The yes and no columns of this page hold letters; CONC_PORT uses "S" and "N", the same
    // values that actNovoExecute sets.
    binder_->bindRadios({{rdgConcSim, u"S"_s}, {rdgConcNao, u"N"_s}}, u"CONC_PORT"_s);
    binder_->bindText(dbePathOFX, u"PATH_OFX"_s);
    binder_->bindCheck(ckbValidaOFX, u"VALIDA_OFX"_s);
    binder_->bindCombo(cbxCampoIdOFX, u"CAMPO_ID_OFX"_s);
    binder_->bindCombo(dblFpgPad, u"FPG_PAD"_s);
    binder_->bindText(dbeSerie, u"TIT_SERIE"_s, true);
    binder_->bindText(dbeEspecie, u"TIT_ESPECIE"_s, true);
    binder_->bindCheck(ckbIntegraCR, u"INTEGRA_CR"_s);
    binder_->bindCheck(ckbIntegraCP, u"INTEGRA_CP"_s);
    // toggled also fires when the binder changes a button while loading a row, so the groups
    // follow the row as well as the user. One switch fires it for both buttons; the second run
    // does no harm, as the slot only reads the current state.
    for (QRadioButton *r : {rdgConcSim, rdgConcNao})
        connect(r, &QRadioButton::toggled, this, [this] { rdgConcPortClick(); });
    connect(btnDiretorio, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            // Outside an insert or edit there is no row open for writing, so the button does
            // nothing.
            if (!emEdicao())
                return;
            TfrmDir dir(this);
            dir.move(550, 200);
            // The folder goes into the field and not into the editor, and the load below then
            // shows it. A cancelled dialog or a blank folder leaves the stored path as it was.
            if (dir.exec() == QDialog::Accepted && !dir.pastaSelecionada().trimmed().isEmpty())
                adodtsCXPortador.FieldByName(u"PATH_OFX"_s).SetAsString(dir.pastaSelecionada());
            binder_->load();
        });
    });
}

void TfrmCXPortador::montaAcesso()
{
    tbsAcesso = new QWidget;
    tbsAcesso->setObjectName(u"tbsAcesso"_s);
    pgcPrincipal->addTab(tbsAcesso, u"...&Acesso..."_s);
    auto *layout = new QHBoxLayout(tbsAcesso);
    // Builds a titled box with a named list and returns both: the box goes into the layout and the
    // list is kept in a member.
    auto lista = [&](const QString &titulo, const QString &nome) {
        auto *grupo = new QGroupBox(titulo, tbsAcesso);
        auto *l = new QVBoxLayout(grupo);
        auto *w = new QListWidget(grupo);
        w->setObjectName(nome);
        l->addWidget(w);
        return std::pair{grupo, w};
    };
    auto [grpDisp, disp] = lista(u"Usuários Disponíveis"_s, u"grdDisponiveis"_s);
    auto [grpSel, sel] = lista(u"Usuários Selecionados"_s, u"grdSelecionados"_s);
    grdDisponiveis = disp;
    grdSelecionados = sel;
    auto *botoes = new QVBoxLayout;
    // Takes the handler as a member function pointer. The click lambda copies f, because the
    // parameter no longer exists when the button is pressed; the reference captures of the outer
    // lambda are used only while this method runs.
    auto botao = [&](const QString &texto, const QString &dica, void (TfrmCXPortador::*f)()) {
        auto *b = new QPushButton(texto, tbsAcesso);
        b->setToolTip(dica);
        connect(b, &QPushButton::clicked, this, [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
        botoes->addWidget(b);
        return b;
    };
    botoes->addStretch();
    btnIncluir = botao(u">"_s, u"Incluir rotina"_s, &TfrmCXPortador::btnIncluirClick);
    btnIncluirTodos = botao(u">>"_s, u"Incluir todas rotinas"_s,
                            &TfrmCXPortador::btnIncluirTodosClick);
    btnRemover = botao(u"<"_s, u"Remover rotina"_s, &TfrmCXPortador::btnRemoverClick);
    btnRemoverTodos = botao(u"<<"_s, u"Remover todas rotinas"_s,
                            &TfrmCXPortador::btnRemoverTodosClick);
    botoes->addStretch();
    layout->addWidget(grpDisp);
    layout->addLayout(botoes);
    layout->addWidget(grpSel);
}

// Covers the two required columns, both on the details page; any other column gives null.
QWidget *TfrmCXPortador::controlForField(const QString &fieldName) const
{
    if (fieldName == u"COD_FIL"_s)
        return dblFilial;
    if (fieldName == u"DESCRICAO"_s)
        return dbeDescricao;
    return nullptr;
}

// Fills the combos whose items come from tables. It has to run before the binder loads a row,
// since a stored value can only be shown if its item is there.
void TfrmCXPortador::carregaLookups()
{
    db::Database &db = *adodtsCXPortador.database();
    const int empresa = db::currentCompany();
    // The branch code is selected twice because preencheCombo expects a value and a text; here
    // they are the same.
    preencheCombo(dblFilial, db,
                  u"SELECT COD_DIV, COD_DIV FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s,
                  {empresa});
    // The banks by their codes as the holder keeps them: three digits, "001".
    dblBanco->clear();
    // Not done through preencheCombo, because each code must pass through BancoDoPortador to take
    // the form stored in COD_BAN; an unconverted code might not match the row's value.
    QSqlQuery bancos = db.exec(
        u"SELECT COD_BAN, NOME FROM CB_BANCOB WHERE COD_EMP = ? ORDER BY NOME"_s, {empresa});
    while (bancos.next())
        dblBanco->addItem(bancos.value(1).toString().trimmed(),
                          BancoDoPortador(bancos.value(0)));
    dblBanco->setCurrentIndex(-1);
    // Only payment conditions with a single instalment are offered.
    preencheCombo(dblFpgPad, db,
                  u"SELECT COD_PAGTO, DESCRICAO FROM TCPG WHERE COD_EMP = ? AND PARCELAS = 1"
                  " ORDER BY DESCRICAO, COD_PAGTO"_s,
                  {empresa});
}

// The lookups come first so that the rows find their items, and the users come after the search
// because they belong to its current row. The last load shows that row in the editors.
void TfrmCXPortador::FormShow()
{
    carregaLookups();
    ui::TfrmTempManut::FormShow();
    PesquisaPortadores(true);
    carregaUsuarios();
    binder_->load();
}

void TfrmCXPortador::PesquisaPortadores(bool todos)
{
    QString sql = u"SELECT * FROM CX_PORTADOR WHERE COD_EMP = ?"_s;
    QVariantList params{db::currentCompany()};
    const QString texto = edtTxtPesquisa->text().trimmed();
    if (!todos && !texto.isEmpty()) {
        const QString coluna = rdbOpc1->isChecked() ? u"COD_PORT"_s : u"DESCRICAO"_s;
        if (ckbPorSemelhanca->isChecked()) {
            // The cast lets the code be compared as text with what was typed, so letters typed
            // under Código simply find nothing. In the exact form below, "12" finds the holder 12
            // but not 120.
            sql += u" AND CAST(%1 AS VARCHAR(20))"_s.arg(coluna) + db::likeOperator();
            params << db::likeContains(texto);
        } else {
            sql += u" AND CAST(%1 AS VARCHAR(20)) = ?"_s.arg(coluna);
            params << texto;
        }
    }
    // Closed first, then given its new SQL and parameters, then opened. The parameters follow the
    // question marks: the company, then the text if there is one. The user lists are not refreshed
    // here; FormShow and voltaLista do that themselves.
    adodtsCXPortador.Close();
    adodtsCXPortador.setSql(sql + u" ORDER BY DESCRICAO, COD_PORT"_s);
    adodtsCXPortador.setParams(params);
    adodtsCXPortador.Open();
    binder_->load();
}

// True only for Insert and Edit. The save, the folder button and the user buttons all depend on
// it.
bool TfrmCXPortador::emEdicao() const
{
    const db::DatasetState s = adodtsCXPortador.State();
    return s == db::DatasetState::Insert || s == db::DatasetState::Edit;
}

// Replaces usuarios with the stored links of the current row, so choices not yet saved are lost. A
// closed or empty dataset gives an empty list, and so does an insert, which has no code to look
// up.
void TfrmCXPortador::carregaUsuarios()
{
    usuarios.clear();
    if (adodtsCXPortador.Active() && !adodtsCXPortador.IsEmpty()
        && adodtsCXPortador.State() != db::DatasetState::Insert)
        usuarios = UsuariosDoPortador(*adodtsCXPortador.database(), db::currentCompany(),
                                      adodtsCXPortador.FieldByName(u"COD_PORT"_s).AsInteger());
    preencheListas();
}

void TfrmCXPortador::mostraUsuarios()
{
    // During an edit the list in memory holds unsaved choices; reloading here would lose them on a
    // simple change of page, so only the two widgets are redrawn.
    if (!emEdicao()) {
        carregaUsuarios();
        return;
    }
    preencheListas();
}

// Rebuilds both widgets from usuarios, which is the real selection; the widgets only show it. With
// usuarios 3 and 7 and the company's users 3 and 5, user 3 appears as selected and 5 as available,
// while 7 appears in neither list but stays in usuarios.
void TfrmCXPortador::preencheListas()
{
    // clear deletes the items, so no item pointer may be kept across a call to this method.
    grdDisponiveis->clear();
    grdSelecionados->clear();
    // Only the company's users are offered; both lists by name.
    const QList<UsuarioPortador> todos =
        UsuariosDisponiveisPortador(*adodtsCXPortador.database(), db::currentCompany(), {});
    for (const UsuarioPortador &u : todos) {
        auto *item = new QListWidgetItem(u.nome);
        item->setData(Qt::UserRole, u.codUser);
        (usuarios.contains(u.codUser) ? grdSelecionados : grdDisponiveis)->addItem(item);
    }
}

// Tells the user why nothing happens and returns false, so the button handlers need no message of
// their own.
bool TfrmCXPortador::podeMudarUsuarios()
{
    if (emEdicao())
        return true;
    MensagemSistema(
        u"É necessário estar em modo de edição ou inserção para realizar esta operação!"_s,
        u"I"_s);
    return false;
}

void TfrmCXPortador::btnIncluirClick()
{
    // The mode is checked first, so outside an edit the user gets the message even with nothing
    // selected. In an edit with no current item the click is ignored.
    if (!podeMudarUsuarios() || !grdDisponiveis->currentItem())
        return;
    usuarios << grdDisponiveis->currentItem()->data(Qt::UserRole).toInt();
    preencheListas();
}

void TfrmCXPortador::btnIncluirTodosClick()
{
    if (!podeMudarUsuarios())
        return;
    // The available list leaves out users already in usuarios, so appending all of it creates no
    // duplicates. The loop must end before preencheListas deletes the items it reads.
    for (int i = 0; i < grdDisponiveis->count(); ++i)
        usuarios << grdDisponiveis->item(i)->data(Qt::UserRole).toInt();
    preencheListas();
}

void TfrmCXPortador::btnRemoverClick()
{
    if (!podeMudarUsuarios() || !grdSelecionados->currentItem())
        return;
    // removeAll drops every occurrence of the code, so the user cannot remain selected through a
    // repeated entry.
    usuarios.removeAll(grdSelecionados->currentItem()->data(Qt::UserRole).toInt());
    preencheListas();
}

void TfrmCXPortador::btnRemoverTodosClick()
{
    if (!podeMudarUsuarios())
        return;
    // Empties the whole list, including codes that neither widget shows.
    usuarios.clear();
    preencheListas();
}

// Only enables or disables the two groups. Their values stay in the row when reconciliation is
// switched off, and cadastro still sends them.
void TfrmCXPortador::rdgConcPortClick()
{
    const bool sim = rdgConcSim->isChecked();
    grpOFX->setEnabled(sim);
    grpIntegracoes->setEnabled(sim);
}

void TfrmCXPortador::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    db::Dataset &d = adodtsCXPortador;
    // The state shows whether the base form really began an insert. Otherwise the defaults would
    // fall on no new row and the current holder's users would be cleared.
    if (d.State() != db::DatasetState::Insert)
        return;
    // The defaults are written to the fields before the binder loads, so the editors open with
    // them: reconciliation and file validation off, both integrations on.
    d.FieldByName(u"COD_EMP"_s).SetAsInteger(db::currentCompany());
    d.FieldByName(u"COD_FIL"_s).SetAsInteger(1);
    d.FieldByName(u"CONC_PORT"_s).SetAsString(u"N"_s);
    d.FieldByName(u"VALIDA_OFX"_s).SetAsString(u"N"_s);
    d.FieldByName(u"INTEGRA_CR"_s).SetAsString(u"S"_s);
    d.FieldByName(u"INTEGRA_CP"_s).SetAsString(u"S"_s);
    d.FieldByName(u"CAMPO_ID_OFX"_s).SetAsString(u"FITID"_s);
    // The list still holds the links of the holder shown before; without this the new holder would
    // start with them.
    usuarios.clear();
    edtSenha->clear();
    binder_->load();
    preencheListas();
    // Called directly because toggled is not emitted when the load finds "Não" already checked,
    // and the groups would then keep their earlier state.
    rdgConcPortClick();
    dblFilial->setFocus();
}

void TfrmCXPortador::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    // Nothing is cleared or focused unless the base form has put the row in edit.
    if (adodtsCXPortador.State() != db::DatasetState::Edit)
        return;
    // The stored password is never shown.
    edtSenha->clear();
    binder_->load();
    // As in a new row, the radio buttons may not have changed with the load, so the groups are
    // brought in line explicitly.
    rdgConcPortClick();
    dblFilial->setFocus();
}

void TfrmCXPortador::actCancelarExecute()
{
    // The base cancels first: carregaUsuarios looks at the dataset's state and reads the code of
    // the row that is current after the cancel.
    ui::TfrmTempManut::actCancelarExecute();
    // The links typed are dropped with the holder's edit.
    carregaUsuarios();
    edtSenha->clear();
}

// Joins the three sources of a holder: the row's fields, the typed password and the linked users.
// It changes nothing, so actSalvarExecute can check the record before any write.
CadastroPortadorCaixa TfrmCXPortador::cadastro() const
{
    const db::Dataset &d = adodtsCXPortador;
    auto texto = [&](const char16_t *campo) {
        return d.FieldByName(QString::fromUtf16(campo)).AsString().trimmed();
    };
    // Hands over the raw field value for the bank, the float and the payment condition, so a null
    // is not turned into a zero or an empty text on the way.
    auto valor = [&](const char16_t *campo) {
        return d.FieldByName(QString::fromUtf16(campo)).Value();
    };
    CadastroPortadorCaixa p;
    p.codEmp = db::currentCompany();
    p.codFil = d.FieldByName(u"COD_FIL"_s).AsInteger();
    // Only an existing holder has a code to send. For an insert codPort keeps the record's initial
    // value, and the code comes back from GravaPortadorCaixa.
    if (d.State() == db::DatasetState::Edit)
        p.codPort = d.FieldByName(u"COD_PORT"_s).AsInteger();
    p.descricao = texto(u"DESCRICAO");
    p.codBan = valor(u"COD_BAN");
    p.agencia = texto(u"AGENCIA");
    p.cc = texto(u"CC");
    p.telefone = texto(u"TELEFONE");
    p.contato = texto(u"CONTATO");
    p.floatDias = valor(u"FLOAT");
    p.concPort = texto(u"CONC_PORT");
    // Read without the trimming that the other text columns get from texto.
    p.pathOfx = d.FieldByName(u"PATH_OFX"_s).AsString();
    p.validaOfx = texto(u"VALIDA_OFX");
    p.campoIdOfx = texto(u"CAMPO_ID_OFX");
    p.integraCr = texto(u"INTEGRA_CR");
    p.integraCp = texto(u"INTEGRA_CP");
    p.fpgPad = valor(u"FPG_PAD");
    p.titSerie = texto(u"TIT_SERIE");
    p.titEspecie = texto(u"TIT_ESPECIE");
    // Passed exactly as typed, without trimming, since spaces can be part of a password.
    p.senhaDigitada = edtSenha->text();
    p.usuarios = usuarios;
    return p;
}

// Shows the refusal and takes the user to the editor it concerns, chosen by the words of the
// message itself. The texts from RecusaCadastroPortador are therefore tied to this method: a new
// wording there needs the same change here, or the focus goes to the wrong place.
void TfrmCXPortador::recusa(const QString &mensagem)
{
    MensagemSistema(mensagem, u"I"_s);
    if (mensagem.startsWith(u"O campo senha"_s)) {
        pgcPrincipal->setCurrentWidget(tbsDetalhe);
        edtSenha->setFocus();
        return;
    }
    if (mensagem.contains(u"Conciliação"_s)) {
        pgcPrincipal->setCurrentWidget(tbsConciliacao);
        // Chosen by the first word, with dbeEspecie as the remaining case. A message that starts
        // with "Série" and mentions "Conciliação" opens the reconciliation page with the focus on
        // dbeSerie.
        QWidget *campo = mensagem.startsWith(u"Path"_s)       ? static_cast<QWidget *>(dbePathOFX)
                         : mensagem.startsWith(u"Condição"_s) ? static_cast<QWidget *>(dblFpgPad)
                         : mensagem.startsWith(u"Série"_s)    ? static_cast<QWidget *>(dbeSerie)
                                                              : static_cast<QWidget *>(dbeEspecie);
        campo->setFocus();
    }
}

void TfrmCXPortador::actSalvarExecute()
{
    if (!emEdicao())
        return;
    // One copy serves both the check and the write, so what was checked is what is stored.
    const CadastroPortadorCaixa p = cadastro();
    // This check comes before the required fields, so when both would refuse, its message is the
    // one shown. An empty text means there is no objection.
    if (const QString m = RecusaCadastroPortador(p); !m.isEmpty()) {
        recusa(m);
        return;
    }
    if (!ValidateRequiredFields())
        return;
    int cod = 0;
    try {
        // Returns the holder's code, which for a new holder is not known before this call;
        // voltaLista uses it to find the row.
        cod = GravaPortadorCaixa(*adodtsCXPortador.database(), p, usuarioAtual().name);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        // The edit stays open after a failure, with the password and the chosen users still in
        // place.
        return;
    }
    voltaLista(cod);
    setStatus(u"Gravado"_s);
}

void TfrmCXPortador::actExcluirExecute()
{
    db::Dataset &d = adodtsCXPortador;
    if (!browseMode() || !d.Active() || d.IsEmpty())
        return;
    db::Database &db = *d.database();
    const int empresa = db::currentCompany();
    const int cod = d.FieldByName(u"COD_PORT"_s).AsInteger();
    const QString apelido = usuarioAtual().nickname;
    // A holder with movements is refused outright, before any question is asked.
    if (PortadorTemMovimento(db, empresa, cod)) {
        MensagemSistema(apelido
                            + u", o portador possui movimentação no Caixa e Bancos. Impossível"
                              " Excluir!"_s,
                        u"E"_s);
        return;
    }
    // Read before the deletion, because it chooses both the question and, after the row is gone,
    // whether a success message is shown.
    const bool inicializado = PortadorInicializado(db, empresa, cod);
    const QString pergunta = inicializado
                                 ? apelido + u", o portador já foi inicializado. Deseja Excluir?"_s
                                 : u"Deseja realmente excluir este registro?"_s;
    if (!ConfirmacaoSistema(pergunta, u"S"_s))
        return;
    try {
        ExcluiPortadorCaixa(db, empresa, d.FieldByName(u"COD_FIL"_s).AsInteger(), cod,
                            usuarioAtual().name, apelido);
    } catch (const Error &e) {
        MensagemSistema(u"Não foi possível excluir o registro! "_s + e.message(), u"E"_s);
        return;
    }
    // Only the deletion of an initialised holder is confirmed in a message box; the others show
    // just the status text.
    if (inicializado)
        MensagemSistema(u"Portador excluído com sucesso!"_s, u"I"_s);
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

// Common end of a save and a deletion: back to a fresh list in browse mode, with the editors,
// password and users matching the current row.
void TfrmCXPortador::voltaLista(int codPort)
{
    // The data has already been written or deleted by the functions called before, so a pending
    // edit in the dataset is dropped and not posted.
    if (adodtsCXPortador.State() != db::DatasetState::Browse)
        adodtsCXPortador.Cancel();
    PesquisaPortadores(true);
    // A deletion passes 0, and then no row is searched for.
    if (codPort > 0)
        adodtsCXPortador.Locate(u"COD_PORT"_s, codPort);
    // Without the block, changing the page would run mostraUsuarios before the form is back in
    // browse mode; carregaUsuarios does that work once at the end.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    // Cleared so that a password typed for one holder cannot be sent with the next one edited.
    edtSenha->clear();
    binder_->load();
    carregaUsuarios();
}

} // namespace tarvo::treasury
