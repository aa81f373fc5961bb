/*
 * Runs a list, a detail and an audit page over one dataset, lista_, whose current row feeds the
 * other two pages. A search fills lista_, and entering the detail or audit page in browse mode
 * loads that page from the current row. New and change enter the edit state through TfrmTempManut;
 * on saving, daTela gathers the controls into a SuspensaoSap, which is then checked, confirmed and
 * written. An id of 0 stands for "no saved record" in idAtual and daTela alike. combosNovo locks
 * or opens the branch and status controls as the mode changes.
 */
#include "salesforce/ui/frm_suspensao_integra_sap.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/adm_afv_menu.h"
#include "salesforce/cadastro_pdas.h"
#include "salesforce/pdas_config.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

QLineEdit *leitura(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    return e;
}

QComboBox *combo(QWidget *pai, const char *nome, int largura)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMinimumWidth(largura);
    return c;
}

// The two branch combos show one choice: the code in one, the text in the other.
void ligaPar(QComboBox *codigo, QComboBox *texto)
{
    // The two connections do not loop: setting a combo to the index it already has emits no
    // signal, so the echo ends after one round. Rows are matched by position alone, so both combos
    // must be filled in the same order.
    QObject::connect(codigo, &QComboBox::currentIndexChanged, texto,
                     [texto](int i) { texto->setCurrentIndex(i); });
    QObject::connect(texto, &QComboBox::currentIndexChanged, codigo,
                     [codigo](int i) { codigo->setCurrentIndex(i); });
}

// Hands the three edits back through the reference parameters; the group box owns them. Object
// names are the prefix plus a suffix, so "edtCadastro" gives "edtCadastroUser", "edtCadastroDthr"
// and "edtCadastroCodUser".
QGroupBox *grupoUsuario(QWidget *pai, const QString &titulo, QLineEdit *&user, QLineEdit *&dthr,
                        QLineEdit *&cod, const char *prefixo)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *f = new QFormLayout(g);
    const QString p = QString::fromLatin1(prefixo);
    // The temporary byte array lives until the call ends, and leitura copies the name into a
    // QString, so no dangling pointer is kept.
    user = leitura(g, (p + u"User"_s).toLatin1().constData());
    dthr = leitura(g, (p + u"Dthr"_s).toLatin1().constData());
    cod = leitura(g, (p + u"CodUser"_s).toLatin1().constData());
    f->addRow(u"Usuário"_s, user);
    f->addRow(u"Data/Hora"_s, dthr);
    f->addRow(u"Cód. Usuário"_s, cod);
    return g;
}

// A null value gives an empty string, so a record that was never altered shows a blank time.
QString dataHora(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(u"dd/MM/yyyy HH:mm:ss"_s);
}

} // namespace

TfrmSuspensaoIntegraSAP::TfrmSuspensaoIntegraSAP(QWidget *parent)
    : TfrmCadastroComercial(parent), lista_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmSuspensaoIntegraSAP"_s);
    setWindowTitle(Caption());
    const auto [menu, item] = LugarRotinaAdmAfv(u"Suspensão Integração SAP"_s);
    setRoutine(SistemaAdmAfv(), menu, item);
    DeclaraListaSuspensoesSap(lista_);
    setDataset(&lista_);
    model()->setColumns({{u"ID_SUSPENSAO"_s, u"ID"_s},
                         {u"COD_DIV"_s, u"Filial"_s},
                         {u"COD_STATUS_TRAD"_s, u"Status"_s},
                         {u"CADASTRO_USER"_s, u"Usuário Cadastro"_s},
                         {u"CADASTRO_DTHR"_s, u"Data Cadastro"_s}});
    // The order of these titles matters: opcaoMudou and pesquisaCom test for 1 (ID), 2 (Filial)
    // and 3 (Status). Reordering them means changing both methods.
    montaOpcoes({u"ID"_s, u"Filial"_s, u"Status"_s}, {1});
    montaPesquisa();
    montaDetalhe();
    montaAuditoria();
    // Suspensions are never deleted: the action and its toolbar button go.
    ui::retiraAcao(actExcluir);
    // The button is found by the object name of its toolbar widget. widgetForAction may return
    // null for an action that has no widget there, hence the first test.
    for (QAction *a : tlbPrincipal->actions()) {
        if (tlbPrincipal->widgetForAction(a) &&
            tlbPrincipal->widgetForAction(a)->objectName() == u"tlbExcluir"_s)
            a->setVisible(false);
    }
    // Pages are loaded when entered, not when the list row moves. Outside browse mode nothing is
    // loaded, because switching tabs during an edit would otherwise overwrite what the user has
    // typed with the stored row.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (!browseMode())
            return;
        if (pgcPrincipal->currentWidget() == tbsDetalhe)
            ui::guarded([this] { mostraAtual(); });
        else if (pgcPrincipal->currentWidget() == tbsAuditoria)
            ui::guarded([this] { tbsAuditoriaEnter(); });
    });
    // Points the actions at this class's handlers. New, change and cancel call the TfrmTempManut
    // versions themselves; save does its own writing and ends with concluiGravacao.
    rebindAction(actNovo, &TfrmSuspensaoIntegraSAP::actNovoExecute);
    rebindAction(actAlterar, &TfrmSuspensaoIntegraSAP::actAlterarExecute);
    rebindAction(actSalvar, &TfrmSuspensaoIntegraSAP::actSalvarExecute);
    rebindAction(actCancelar, &TfrmSuspensaoIntegraSAP::actCancelarExecute);
}

TfrmSuspensaoIntegraSAP::~TfrmSuspensaoIntegraSAP()
{
    // lista_ is destroyed before the base class destructor runs, so the window is detached first
    // and the base is not left holding a pointer to a dead dataset.
    setDataset(nullptr);
}

QString TfrmSuspensaoIntegraSAP::Caption()
{
    return u":: Suspensão de Integração SAP ::"_s;
}

void TfrmSuspensaoIntegraSAP::montaPesquisa()
{
    // Needs pnlPesquisa to have a horizontal box layout that already holds edtTxtPesquisa. The new
    // controls go right after it: with the edit at index 2, they take 3, 4, 5 and 6. They start
    // hidden and opcaoMudou shows those that fit the chosen option.
    auto *linha = qobject_cast<QHBoxLayout *>(pnlPesquisa->layout());
    int pos = linha->indexOf(edtTxtPesquisa) + 1;
    lckPesqFilialCodigo = combo(pnlPesquisa, "lckPesqFilialCodigo", 70);
    lckPesqFilial = combo(pnlPesquisa, "lckPesqFilial", 220);
    cbxPesqStatus = combo(pnlPesquisa, "cbxPesqStatus", 100);
    // The item data holds the status code as a string, and pesquisaCom passes it on as the search
    // text.
    cbxPesqStatus->addItem(u"Ativa"_s, u"0"_s);
    cbxPesqStatus->addItem(u"Inativa"_s, u"1"_s);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, pnlPesquisa);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    for (QWidget *w : std::initializer_list<QWidget *>{lckPesqFilialCodigo, lckPesqFilial,
                                                       cbxPesqStatus, btnPesquisar}) {
        linha->insertWidget(pos++, w);
        w->setVisible(false);
    }
    ligaPar(lckPesqFilialCodigo, lckPesqFilial);
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { Pesquisar(); }); });
}

// Shows the input that fits the search option and gives it the focus: the text edit for 1, the
// branch pair for 2, the status combo for 3. The search button appears for the combos but not for
// the text edit. Choosing the status option puts its combo back to "Ativa".
void TfrmSuspensaoIntegraSAP::opcaoMudou()
{
    const int o = opcao();
    edtTxtPesquisa->setVisible(o == 1);
    lckPesqFilialCodigo->setVisible(o == 2);
    lckPesqFilial->setVisible(o == 2);
    cbxPesqStatus->setVisible(o == 3);
    btnPesquisar->setVisible(o != 1);
    if (o == 3)
        cbxPesqStatus->setCurrentIndex(0);
    (o == 1   ? static_cast<QWidget *>(edtTxtPesquisa)
     : o == 2 ? static_cast<QWidget *>(lckPesqFilialCodigo)
              : cbxPesqStatus)
        ->setFocus();
}

void TfrmSuspensaoIntegraSAP::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *topo = new QFormLayout;
    edtId = leitura(tbsDetalhe, "edtId");
    edtId->setMaximumWidth(100);
    topo->addRow(u"ID"_s, edtId);
    cbxStatus = combo(tbsDetalhe, "cbxStatus", 120);
    // These codes must stay strings: mostraAtual finds the item by the text of COD_STATUS, and
    // actSalvarExecute compares the chosen data with "1".
    cbxStatus->addItem(u"Ativa"_s, u"0"_s);
    cbxStatus->addItem(u"Inativa"_s, u"1"_s);
    topo->addRow(u"Status"_s, cbxStatus);
    layout->addLayout(topo);
    auto *grbAcao = new QGroupBox(u"Pedidos recebidos durante suspensão?"_s, tbsDetalhe);
    grbAcao->setObjectName(u"rdgAcaoDesativar"_s);
    auto *linhaAcao = new QHBoxLayout(grbAcao);
    rdbIntegrar = new QRadioButton(u"Integrar ao SAP"_s, grbAcao);
    rdbIntegrar->setObjectName(u"rdbIntegrar"_s);
    rdbIgnorar = new QRadioButton(u"Ignorar na integração"_s, grbAcao);
    rdbIgnorar->setObjectName(u"rdbIgnorar"_s);
    acao_ = new QButtonGroup(this);
    // The button ids are the stored ACAO_DESATIVAR values: mostraAtual finds the button by the
    // field's value and daTela writes the checked id back. Changing an id changes the meaning of
    // saved records.
    acao_->addButton(rdbIntegrar, 0);
    acao_->addButton(rdbIgnorar, 1);
    linhaAcao->addWidget(rdbIntegrar);
    linhaAcao->addWidget(rdbIgnorar);
    linhaAcao->addStretch(1);
    layout->addWidget(grbAcao);
    auto *grbFilial = new QGroupBox(u"Filial / Centro"_s, tbsDetalhe);
    auto *linhaFilial = new QHBoxLayout(grbFilial);
    lckFilialCodigo = combo(grbFilial, "lckFilialCodigo", 70);
    lckFilial = combo(grbFilial, "lckFilial", 300);
    linhaFilial->addWidget(lckFilialCodigo);
    linhaFilial->addWidget(lckFilial, 1);
    ligaPar(lckFilialCodigo, lckFilial);
    layout->addWidget(grbFilial);
    auto *grupos = new QHBoxLayout;
    grupos->addWidget(grupoUsuario(tbsDetalhe, u"Cadastro"_s, edtCadastroUser, edtCadastroDthr,
                                   edtCadastroCodUser, "edtCadastro"));
    grupos->addWidget(grupoUsuario(tbsDetalhe, u"Alteração"_s, edtAlteracaoUser, edtAlteracaoDthr,
                                   edtAlteracaoCodUser, "edtAlteracao"));
    layout->addLayout(grupos);
    layout->addStretch(1);
    // The page starts locked. combosNovo ties the status combo to the browse mode, so the next
    // line locks it whatever that mode is.
    combosNovo(false);
    cbxStatus->setEnabled(false);
}

void TfrmSuspensaoIntegraSAP::montaAuditoria()
{
    // Created without a parent because addTab hands the page to the tab widget, which then owns
    // it.
    tbsAuditoria = new QWidget;
    tbsAuditoria->setObjectName(u"tbsAuditoria"_s);
    pgcPrincipal->addTab(tbsAuditoria, u"...&Auditoria..."_s);
    auto *layout = new QVBoxLayout(tbsAuditoria);
    auto *topo = new QFormLayout;
    edtAudId = leitura(tbsAuditoria, "edtAudId");
    edtAudFilial = leitura(tbsAuditoria, "edtAudFilial");
    topo->addRow(u"ID"_s, edtAudId);
    topo->addRow(u"Filial"_s, edtAudFilial);
    layout->addLayout(topo);
    // The six columns follow the order of the values list in tbsAuditoriaEnter; change both
    // together.
    grdAuditoria = new QTableWidget(0, 6, tbsAuditoria);
    grdAuditoria->setObjectName(u"grdAuditoria"_s);
    grdAuditoria->setHorizontalHeaderLabels({u"Status"_s, u"Ação Desativar"_s, u"Data Alteração"_s,
                                             u"Usuário Alteração"_s, u"Cód. Usuário"_s,
                                             u"Filial"_s});
    grdAuditoria->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAuditoria->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdAuditoria, 1);
}

// Loads the current company's branches into the detail pair and the search pair. Both lists are
// built in the same loop, so row n is the same branch in the code combo and in the text combo, as
// ligaPar requires.
void TfrmSuspensaoIntegraSAP::preencheFiliais()
{
    QList<QPair<QVariant, QString>> codigos;
    QList<QPair<QVariant, QString>> textos;
    QSqlQuery q = conexao().exec(u"SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ?"
                                 " ORDER BY COD_DIV"_s,
                                 {db::currentCompany()});
    while (q.next()) {
        const int codigo = q.value(0).toInt();
        // The item data is the branch code as an int; mostraAtual looks it up with an int and
        // daTela reads it back as one.
        codigos.append({codigo, QString::number(codigo)});
        textos.append({codigo, TextoFilialSuspensao(conexao(), codigo)});
    }
    for (auto [c, t] :
         {std::pair{lckFilialCodigo, lckFilial}, std::pair{lckPesqFilialCodigo, lckPesqFilial}}) {
        // Signals are held while a pair is filled. Otherwise, filling one combo would move its
        // partner through ligaPar while the two lists do not yet match.
        const QSignalBlocker b1(c);
        const QSignalBlocker b2(t);
        preencheLookup(c, codigos);
        preencheLookup(t, textos);
    }
}

// Branches are reloaded on each show, but the search runs only while the list is not open, so
// showing the window again keeps the earlier result. Branches come first because pesquisaCom may
// read the branch combo.
void TfrmSuspensaoIntegraSAP::FormShow()
{
    TfrmCadastroComercial::FormShow();
    preencheFiliais();
    if (!lista_.Active())
        Pesquisar();
}

// Works on a copy, replacing the search text with the code from the visible combo. Option 3 with
// "Inativa" searches for "1"; option 2 with no branch selected passes an empty text; any other
// option keeps the typed text.
void TfrmSuspensaoIntegraSAP::pesquisaCom(const PesquisaComercial &p)
{
    PesquisaComercial q = p;
    if (q.opcao == 2)
        q.texto = lckPesqFilialCodigo->currentIndex() >= 0
                      ? lckPesqFilialCodigo->currentData().toString()
                      : QString();
    else if (q.opcao == 3)
        q.texto = cbxPesqStatus->currentData().toString();
    PesquisaSuspensoesSap(lista_, q);
}

// Returns 0 when there is no saved record to work on: the list is closed or empty, or a row is
// being inserted and has no id yet. Callers take 0 as a sign to do nothing.
int TfrmSuspensaoIntegraSAP::idAtual() const
{
    if (!lista_.Active() || lista_.IsEmpty() || lista_.State() == db::DatasetState::Insert)
        return 0;
    return lista_.FieldByName(u"ID_SUSPENSAO"_s).AsInteger();
}

// Empties the text fields but not the combos or radio buttons. Clearing edtId has a further
// effect: daTela reads its empty text as id 0, which actSalvarExecute treats as a new record.
void TfrmSuspensaoIntegraSAP::limpa()
{
    for (QLineEdit *e : {edtId, edtCadastroUser, edtCadastroDthr, edtCadastroCodUser,
                         edtAlteracaoUser, edtAlteracaoDthr, edtAlteracaoCodUser})
        e->clear();
}

// Copies the current row of lista_ to the detail page; without a current record the text fields
// stay blank.
void TfrmSuspensaoIntegraSAP::mostraAtual()
{
    limpa();
    if (idAtual() == 0)
        return;
    const db::Dataset &d = lista_;
    edtId->setText(d.FieldByName(u"ID_SUSPENSAO"_s).AsString());
    // findData returns -1 for a code that is not in the combo, which leaves the combo with no
    // selection rather than a wrong one.
    cbxStatus->setCurrentIndex(cbxStatus->findData(d.FieldByName(u"COD_STATUS"_s).AsString()));
    const QVariant acao = d.FieldByName(u"ACAO_DESATIVAR"_s).Value();
    if (QAbstractButton *b = acao.isNull() ? nullptr : acao_->button(acao.toInt()))
        b->setChecked(true);
    // Setting the code combo is enough, since ligaPar moves the branch text combo to the same row.
    lckFilialCodigo->setCurrentIndex(
        lckFilialCodigo->findData(d.FieldByName(u"COD_DIV"_s).AsInteger()));
    edtCadastroUser->setText(d.FieldByName(u"CADASTRO_USER"_s).AsString());
    edtCadastroDthr->setText(dataHora(d.FieldByName(u"CADASTRO_DTHR"_s).Value()));
    edtCadastroCodUser->setText(d.FieldByName(u"CADASTRO_COD_USER"_s).AsString());
    edtAlteracaoUser->setText(d.FieldByName(u"ALTERACAO_USER"_s).AsString());
    edtAlteracaoDthr->setText(dataHora(d.FieldByName(u"ALTERACAO_DTHR"_s).Value()));
    edtAlteracaoCodUser->setText(d.FieldByName(u"ALTERACAO_COD_USER"_s).AsString());
}

void TfrmSuspensaoIntegraSAP::tbsAuditoriaEnter()
{
    const int id = idAtual();
    // Cleared before the id is tested, so rows of an earlier suspension do not remain when there
    // is no current one.
    grdAuditoria->setRowCount(0);
    if (id == 0)
        return;
    edtAudId->setText(QString::number(id));
    edtAudFilial->setText(
        TextoFilialSuspensao(conexao(), lista_.FieldByName(u"COD_DIV"_s).AsInteger()));
    const db::RowSet a = AuditoriaSuspensaoSap(conexao(), id);
    grdAuditoria->setRowCount(int(a.size()));
    for (int i = 0; i < a.size(); ++i) {
        const QStringList valores{a.value(i, u"STATUS_TRAD"_s).toString(),
                                  a.value(i, u"ACAO_TRAD"_s).toString(),
                                  dataHora(a.value(i, u"ALTERACAO_DTHR"_s)),
                                  a.value(i, u"ALTERACAO_USER"_s).toString(),
                                  a.value(i, u"ALTERACAO_COD_USER"_s).toString(),
                                  a.value(i, u"COD_DIV"_s).toString()};
        for (int c = 0; c < valores.size(); ++c)
            grdAuditoria->setItem(i, c, new QTableWidgetItem(valores[c]));
    }
}

// The branch can be chosen only for a new record. The status can be changed only when an existing
// one is being edited: it is locked for a new record and also while browsing.
void TfrmSuspensaoIntegraSAP::combosNovo(bool novo)
{
    lckFilialCodigo->setEnabled(novo);
    lckFilial->setEnabled(novo);
    cbxStatus->setEnabled(!novo && !browseMode());
}

// Builds the record from the controls. An empty edtId gives id 0, meaning new, and no selected
// branch gives 0. ACAO_DESATIVAR is set only when a radio button is checked; otherwise it keeps
// its default.
SuspensaoSap TfrmSuspensaoIntegraSAP::daTela() const
{
    SuspensaoSap s;
    s.ID_SUSPENSAO = edtId->text().toInt();
    s.COD_DIV = lckFilialCodigo->currentIndex() >= 0 ? lckFilialCodigo->currentData().toInt() : 0;
    s.COD_STATUS = cbxStatus->currentData().toString();
    if (acao_->checkedId() >= 0)
        s.ACAO_DESATIVAR = acao_->checkedId();
    return s;
}

// Maps a field name to the control that stands for it. The action's two radio buttons are
// represented by the first one, and any field not named here falls back to the status combo.
QWidget *TfrmSuspensaoIntegraSAP::controlForField(const QString &fieldName) const
{
    if (fieldName == u"COD_DIV"_s)
        return lckFilialCodigo;
    if (fieldName == u"ACAO_DESATIVAR"_s)
        return rdbIntegrar;
    return cbxStatus;
}

void TfrmSuspensaoIntegraSAP::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // Still in browse mode means the insert did not start, so the controls are left as they were.
    if (browseMode())
        return;
    limpa();
    // Defaults for a new record are the first branch, active, and integrate. With no branches
    // loaded the index is -1, which daTela turns into branch 0.
    lckFilialCodigo->setCurrentIndex(lckFilialCodigo->count() > 0 ? 0 : -1);
    cbxStatus->setCurrentIndex(0);
    rdbIntegrar->setChecked(true);
    combosNovo(true);
    cbxStatus->setEnabled(false);
}

void TfrmSuspensaoIntegraSAP::actAlterarExecute()
{
    if (idAtual() == 0)
        return;
    // Asked before the edit begins, so a refusal leaves the window in browse mode with nothing to
    // undo.
    if (auto recusa = PermiteAlterarSuspensaoSap(conexao(), idAtual())) {
        MensagemSistema(recusa->mensagem, recusa->tipo);
        return;
    }
    ui::TfrmTempManut::actAlterarExecute();
    if (browseMode())
        return;
    // The detail page is otherwise loaded only on entering its tab, so it may still show another
    // row; it is filled here before the user starts changing it.
    mostraAtual();
    combosNovo(false);
    cbxStatus->setEnabled(true);
}

// Checks, asks, writes and then closes the edit, in that order. A refusal or an error returns with
// the edit still open and the typed values in place, while answering no to a question cancels the
// edit.
void TfrmSuspensaoIntegraSAP::actSalvarExecute()
{
    if (browseMode())
        return;
    const SuspensaoSap s = daTela();
    // The check made here covers new records only. For an existing one, a refusal can still come
    // back from GravaSuspensaoSap and is shown further down.
    if (auto recusa = s.ID_SUSPENSAO == 0 ? ValidaSuspensaoSap(conexao(), s) : std::nullopt) {
        mostraRecusa(*recusa);
        return;
    }
    // The questions come before the save's transaction.
    const bool novo = s.ID_SUSPENSAO == 0;
    if (novo && s.COD_DIV > 0 &&
        !ConfirmacaoSistema(PerguntaCadastroSuspensao(conexao(), s), u"N"_s)) {
        actCancelarExecute();
        return;
    }
    // Asked only when an existing record is saved as inactive, code "1"; saving it with "0" goes
    // straight to the write.
    if (!novo && s.COD_STATUS == u"1"_s &&
        !ConfirmacaoSistema(PerguntaInativacaoSuspensao(conexao(), s), u"N"_s)) {
        actCancelarExecute();
        return;
    }
    ResultadoGravaSuspensao r;
    try {
        r = GravaSuspensaoSap(conexao(), s);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    if (r.recusa) {
        mostraRecusa(*r.recusa);
        return;
    }
    // Uses the id returned by the write, because for a new record the one read from the screen is
    // still 0.
    concluiGravacao(u"ID_SUSPENSAO"_s, {r.ID_SUSPENSAO});
    combosNovo(false);
    cbxStatus->setEnabled(false);
}

void TfrmSuspensaoIntegraSAP::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    combosNovo(false);
    cbxStatus->setEnabled(false);
}

} // namespace tarvo::salesforce
