/*
 * Edits the store integration parameters of one company, one row per branch, in a window with a
 * search page and a detail page. The base class's dataset and grid show the rows, and binder_
 * copies the current row to and from the detail editors; the password edits stay outside it.
 * Reading goes through Pesquisa, which swaps the dataset's SQL and reloads the editors. Saving and
 * deleting do not post the dataset: they call the functions of parametros_ecommerce.h, then
 * voltaLista drops the local edit and reads the list again. The state of adodtsCadastro (Insert,
 * Edit or Browse) decides which fields are open and what the password edits show.
 */
#include "integrations/ui/frm_ec_param.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "integrations/parametros_ecommerce.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

// Code and name of the current user, read from the application context at each call; saving and
// deleting pass them on with the write.
Operador operador()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return {u.userCode, u.name};
}

// The item data are the letters S and N, so a combo bound to a column works with the letter while
// the user reads Sim or Não.
QComboBox *simNao(QWidget *pai, const QString &nome)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    c->addItem(u"Sim"_s, u"S"_s);
    c->addItem(u"Não"_s, u"N"_s);
    return c;
}

// The 40 character limit is a default; a caller that needs a longer secret raises it afterwards.
QLineEdit *senha(QWidget *pai, const QString &nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(40);
    return e;
}

} // namespace

TfrmECParam::TfrmECParam(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsCadastro(&db), db_(db)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"frmECParam"_s);
    setWindowTitle(Caption());
    setRoutine(u"Principal"_s, kMenuEcommerce, kItemParametrosEcommerce);
    rdbOpc1->setText(u"Filial"_s);
    rdbOpc2->setText(u"Provedor"_s);
    rdbOpc3->hide();
    rdbOpc1->setChecked(true);
    edtTxtPesquisa->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), this));
    // Removes the connections from this click to this window before adding its own, so that one
    // click does not run two handlers. The new handler must call ckbTodosRegistrosClick itself and
    // then searches with the box's new state.
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            Pesquisa(ckbTodosRegistros->isChecked());
        });
    });
    // textEdited fires for typing but not for setText, so each keystroke runs a new search and
    // filling the edit from code does not.
    connect(edtTxtPesquisa, &QLineEdit::textEdited, this,
            [this] { ui::guarded([this] { Pesquisa(false); }); });
    // Creates binder_ and the detail editors; the searches and actions below use them without a
    // null test, so this has to run before any of them.
    montaDetalhe();
    rebindAction(actNovo, &TfrmECParam::actNovoExecute);
    rebindAction(actAlterar, &TfrmECParam::actAlterarExecute);
    rebindAction(actCancelar, &TfrmECParam::actCancelarExecute);
    rebindAction(actSalvar, &TfrmECParam::actSalvarExecute);
    rebindAction(actExcluir, &TfrmECParam::actExcluirExecute);
}

// The dataset is a member of this class and is destroyed before the base class and its child
// widgets. Taking the model off the grid first keeps the grid from reading rows through a dataset
// that is gone.
TfrmECParam::~TfrmECParam()
{
    dbGridMain->setModel(nullptr);
}

QString TfrmECParam::Caption()
{
    return u":: Parâmetros E-Commerce ::"_s;
}

void TfrmECParam::montaDetalhe()
{
    // Starting query without a search text. Pesquisa later replaces both the SQL and its
    // parameters, so the two must be set together here as well.
    const Consulta base = PesquisaParametrosEcommerce(db::currentCompany(), false, {}, false, true);
    adodtsCadastro.setSql(base.sql);
    adodtsCadastro.setParams(base.params);
    setDataset(&adodtsCadastro);
    model()->setColumns({{u"COD_DIV"_s, u"Filial"_s},
                         {u"COD_PROVEDOR"_s, u"Provedor"_s},
                         {u"ATIVO"_s, u"Ativo"_s},
                         {u"COD_VEND_PDR"_s, u"Vendedor Padrão"_s},
                         {u"ID_PROVEDOR"_s, u"ID Provedor"_s},
                         {u"LOGIN_PROVEDOR"_s, u"Login Provedor"_s},
                         {u"TIPO_INTEGRACAO"_s, u"Integração"_s}});
    // Must exist before the pages are built, because paginaProvedor, paginaPadrao and
    // paginaParametros bind their editors while creating them.
    binder_ = new ui::DatasetEditorBinder(adodtsCadastro, this);
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *topo = new QHBoxLayout;
    lblFilial = new QLabel(u"Filial"_s, tbsDetalhe);
    cbxFilial = new QComboBox(tbsDetalhe);
    cbxFilial->setObjectName(u"cbxFilial"_s);
    cbxFilial->setMinimumWidth(320);
    auto *ativo = new QCheckBox(u"Ativo"_s, tbsDetalhe);
    ativo->setObjectName(u"ckbAtivo"_s);
    topo->addWidget(lblFilial);
    topo->addWidget(cbxFilial);
    topo->addWidget(ativo);
    topo->addStretch(1);
    layout->addLayout(topo);
    binder_->bindCombo(cbxFilial, u"COD_DIV"_s);
    binder_->bindCheck(ativo, u"ATIVO"_s);
    pgcProvedor = new QTabWidget(tbsDetalhe);
    pgcProvedor->setObjectName(u"pgcProvedor"_s);
    pgcProvedor->addTab(paginaProvedor(), u".. Provedor .."_s);
    pgcProvedor->addTab(paginaPadrao(), u".. Config. Padrão .."_s);
    pgcProvedor->addTab(paginaParametros(), u"..Parâmetros.."_s);
    layout->addWidget(pgcProvedor, 1);
    // After each load of a row the password edits are emptied, so text typed for one row cannot
    // stay behind for the next, and the connection tabs are matched to the row's integration type.
    connect(binder_, &ui::DatasetEditorBinder::loaded, this, [this] {
        limpaSegredos();
        cbxTipoIntegracaoChange();
    });
    // Changing the outer page also brings the connection tab of the chosen type to the front. Code
    // that wants another connection tab must therefore set pgcProvedor first and pgcConexao
    // second.
    connect(pgcProvedor, &QTabWidget::currentChanged, this, [this] { cbxTipoIntegracaoChange(); });
}

QWidget *TfrmECParam::paginaProvedor()
{
    auto *p = new QWidget;
    auto *l = new QVBoxLayout(p);
    auto *f = new QFormLayout;
    auto *provedor = new QComboBox(p);
    provedor->setObjectName(u"cbxProvedor"_s);
    provedor->addItem(u"0 - Tarvo"_s, 0);
    provedor->addItem(u"1 - Tray E-Commerce"_s, 1);
    provedor->addItem(u"2 - WooCommerce"_s, 2);
    // The codes are strings, and cbxTipoIntegracaoChange compares them as text; the provider combo
    // above uses integers. Defaults written to the dataset follow the same types.
    cbxTipoIntegracao = new QComboBox(p);
    cbxTipoIntegracao->setObjectName(u"cbxTipoIntegracao"_s);
    cbxTipoIntegracao->addItem(u"1 - FTP"_s, u"1"_s);
    cbxTipoIntegracao->addItem(u"2 - WebService"_s, u"2"_s);
    cbxTipoIntegracao->addItem(u"3 - API"_s, u"3"_s);
    f->addRow(u"Provedor"_s, provedor);
    f->addRow(u"Tipo de Integração"_s, cbxTipoIntegracao);
    l->addLayout(f);
    binder_->bindCombo(provedor, u"COD_PROVEDOR"_s);
    binder_->bindCombo(cbxTipoIntegracao, u"TIPO_INTEGRACAO"_s);
    // Connected after the items are added: the first addItem moves the index from -1 to 0 and
    // would otherwise call the handler while pgcConexao is still null.
    connect(cbxTipoIntegracao, &QComboBox::currentIndexChanged, this,
            [this] { cbxTipoIntegracaoChange(); });
    pgcConexao = new QTabWidget(p);
    pgcConexao->setObjectName(u"pgcConexao"_s);
    // Adds one edit bound to a column. The object name comes from the column, so FTP_HOST gives
    // edtFTP_HOST, and the width passed in is the maximum number of characters.
    auto texto = [this](QFormLayout *form, const QString &rotulo, const QString &campo,
                        int largura) {
        auto *e = new QLineEdit;
        e->setObjectName(u"edt"_s + campo);
        e->setMaxLength(largura);
        form->addRow(rotulo, e);
        binder_->bindText(e, campo);
    };
    auto *dados = new QWidget;
    auto *dl = new QVBoxLayout(dados);
    auto *aut = new QGroupBox(u"Autenticação do Provedor"_s, dados);
    auto *af = new QFormLayout(aut);
    texto(af, u"ID"_s, u"ID_PROVEDOR"_s, 100);
    texto(af, u"Login"_s, u"LOGIN_PROVEDOR"_s, 100);
    // Not bound to the dataset, like the other two passwords: binder_ never fills it, and valores
    // reads it straight from the edit.
    edtSenhaProvedor = senha(aut, u"edtSenhaProvedor"_s);
    af->addRow(u"Senha"_s, edtSenhaProvedor);
    dl->addWidget(aut);
    dl->addStretch(1);
    // The order of the four addTab calls is fixed: mostraPagina turns a page name into an index by
    // it, with Dados 0, FTP 1, WebService 2 and API 3. Hiding a tab does not shift these indexes.
    pgcConexao->addTab(dados, u"..Dados.."_s);
    tbsFtp = new QWidget;
    auto *fl = new QHBoxLayout(tbsFtp);
    auto *ff = new QFormLayout;
    texto(ff, u"Host / Endereço"_s, u"FTP_HOST"_s, 200);
    texto(ff, u"Diretório Padrão"_s, u"FTP_DIR"_s, 100);
    texto(ff, u"Usuário / Login"_s, u"FTP_USER"_s, 100);
    edtFtpSenha = senha(tbsFtp, u"edtFtpSenha"_s);
    ff->addRow(u"Senha"_s, edtFtpSenha);
    fl->addLayout(ff);
    auto *dirs = new QGroupBox(u"Diretórios dos Arquivos de Integração"_s, tbsFtp);
    auto *df = new QFormLayout(dirs);
    texto(df, u"Importação de Estoque"_s, u"FTP_DIRIMP_ESTOQ"_s, 200);
    texto(df, u"Exportação de Estoque"_s, u"FTP_DIREXP_ESTOQ"_s, 200);
    texto(df, u"Importação de Pedidos"_s, u"FTP_DIRIMP_PEDCLI"_s, 200);
    texto(df, u"Exportação de Produtos"_s, u"FTP_DIREXP_PRODS"_s, 200);
    fl->addWidget(dirs, 1);
    pgcConexao->addTab(tbsFtp, u"..FTP.."_s);
    tbsWs = new QWidget;
    auto *wf = new QFormLayout(tbsWs);
    texto(wf, u"Host / Endereço WS"_s, u"WS_HOST"_s, 200);
    pgcConexao->addTab(tbsWs, u"..WebService.."_s);
    auto *api = new QWidget;
    auto *apf = new QFormLayout(api);
    texto(apf, u"Host / Endereço"_s, u"API_HOST"_s, 200);
    texto(apf, u"Chave Cliente(CK)"_s, u"API_CUSTOMER_KEY"_s, 200);
    edtApiSecret = senha(api, u"edtApiSecret"_s);
    // Replaces the 40 characters set by senha, since this secret may be longer.
    edtApiSecret->setMaxLength(200);
    apf->addRow(u"Senha Cliente(CS)"_s, edtApiSecret);
    pgcConexao->addTab(api, u"..API.."_s);
    l->addWidget(pgcConexao, 1);
    return p;
}

QWidget *TfrmECParam::paginaPadrao()
{
    auto *p = new QWidget;
    auto *f = new QFormLayout(p);
    // The column name is the key in listas_. carregaListas asks for these same keys and uses the
    // combo without a null test, so a key renamed or removed here has to change there too.
    const QList<std::pair<QString, QString>> campos = {
        {u"Lista de Preços"_s, u"COD_LSTPRC_PDR"_s},
        {u"Condição de Pagamento"_s, u"COD_CPG_PDR"_s},
        {u"Forma de Pagamento"_s, u"COD_FPG_PDR"_s},
        {u"Tipo de Movimento"_s, u"COD_TPMOVTO_PDR"_s},
        {u"Cidade"_s, u"COD_CID_PDR"_s},
        {u"Vendedor"_s, u"COD_VEND_PDR"_s}};
    for (const auto &[rotulo, campo] : campos) {
        auto *c = new QComboBox(p);
        c->setObjectName(u"cbx"_s + campo);
        c->setMinimumWidth(360);
        f->addRow(rotulo, c);
        listas_.insert(campo, c);
        binder_->bindCombo(c, campo);
    }
    auto *nfe = simNao(p, u"cbxGerNfeAutomatico"_s);
    f->addRow(u"Ger. Aut. NFe (Novos Clientes)"_s, nfe);
    binder_->bindCombo(nfe, u"GER_NFE_AUTOMATICO"_s);
    return p;
}

QWidget *TfrmECParam::paginaParametros()
{
    auto *p = new QWidget;
    auto *f = new QFormLayout(p);
    auto *status = new QLineEdit(p);
    status->setObjectName(u"edtStatusFinalizaPd"_s);
    status->setMaxLength(100);
    f->addRow(u"Status do Pedido - Para Integração"_s, status);
    binder_->bindText(status, u"STATUS_FINALIZA_PD"_s, true);
    cbxPreExistente = simNao(p, u"cbxPreExistente"_s);
    lblPreExistente = new QLabel(u"Integração Pré-Existente"_s, p);
    f->addRow(lblPreExistente, cbxPreExistente);
    binder_->bindCombo(cbxPreExistente, u"PRE_EXISTENTE"_s);
    const QList<std::pair<QString, QString>> chaves = {
        {u"Habilita Preço Promocional Lst. Prc."_s, u"HAB_PRC_PROM_LSTPRC"_s},
        {u"Habilita Orçamentos"_s, u"HAB_ORCAMENTO"_s},
        {u"Habilita Descrição Prod. Customizada"_s, u"HAB_DESCPROD_CUSTOMIZADA"_s}};
    for (const auto &[rotulo, campo] : chaves) {
        auto *c = simNao(p, u"cbx"_s + campo);
        f->addRow(rotulo, c);
        binder_->bindCombo(c, campo);
        // Quotations are shown, not chosen here.
        if (campo == u"HAB_ORCAMENTO")
            c->setEnabled(false);
    }
    return p;
}

// Fills the branch combo and the six default combos for the current company. It runs when the
// window is shown and again before a new row, so codes added meanwhile can be chosen.
void TfrmECParam::carregaListas()
{
    const int empresa = db::currentCompany();
    const app::LookupScope escopo = app::lookupScope(db_, empresa, operador().codigo);
    // Refills a combo and keeps its choice. The current code is remembered, a blank item goes in
    // at index 0, and the code is searched again; a code no longer listed gives -1 from findData,
    // which max turns into 0, the blank item.
    auto poe = [](QComboBox *c, const app::LookupItems &itens) {
        const QVariant atual = c->currentData();
        c->clear();
        c->addItem(QString(), QVariant());
        for (const app::LookupItem &i : itens)
            c->addItem(i.text, i.code);
        c->setCurrentIndex(std::max(0, c->findData(atual)));
    };
    // Runs a query with the company as its single parameter. The first column is the code and the
    // text joins both columns, so code 3 with name Centro reads "3 - Centro". If reading fails
    // halfway, the rows already read are kept.
    auto consulta = [&](const QString &sql) {
        app::LookupItems itens;
        try {
            QSqlQuery q = db_.exec(sql, {empresa});
            while (q.next())
                itens << app::LookupItem{q.value(0),
                                         q.value(0).toString() + u" - "_s + q.value(1).toString()};
        } catch (const Error &) {
            // A database without the list's table leaves it empty.
        }
        return itens;
    };
    app::LookupItems filiais;
    for (const app::LookupItem &i : app::ComboFiliais(db_, escopo, false))
        filiais << i;
    poe(cbxFilial, filiais);
    poe(listas_.value(u"COD_LSTPRC_PDR"_s),
        consulta(u"SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO WHERE COD_EMP = ?"
                 " ORDER BY COD_LSTPRC"_s));
    poe(listas_.value(u"COD_CPG_PDR"_s),
        consulta(u"SELECT COD_PAGTO, DESCRICAO FROM TCPG WHERE COD_EMP = ? ORDER BY COD_PAGTO"_s));
    poe(listas_.value(u"COD_FPG_PDR"_s),
        consulta(u"SELECT COD_FPG, DESCRICAO FROM PV_FPG WHERE COD_EMP = ? ORDER BY COD_FPG"_s));
    poe(listas_.value(u"COD_TPMOVTO_PDR"_s),
        consulta(u"SELECT COD_TIPO_OP, APELIDO FROM VD_TIPOMOVTO WHERE COD_EMP = ?"
                 " ORDER BY COD_TIPO_OP"_s));
    poe(listas_.value(u"COD_CID_PDR"_s),
        consulta(u"SELECT COD_CID, DESCRICAO FROM TCIDADES WHERE COD_EMP = ? ORDER BY"
                 " DESCRICAO"_s));
    poe(listas_.value(u"COD_VEND_PDR"_s),
        consulta(u"SELECT COD_VEND, NOME FROM VD_VENDEDOR WHERE COD_EMP = ? ORDER BY COD_VEND"_s));
}

// The lists are filled before the search, because the load at the end of Pesquisa has to find the
// row's codes among the combo items.
void TfrmECParam::FormShow()
{
    TfrmTempManut::FormShow();
    carregaListas();
    Pesquisa(false);
    fixaChave(true);
}

void TfrmECParam::Pesquisa(bool todos)
{
    const Consulta c = PesquisaParametrosEcommerce(db::currentCompany(), rdbOpc2->isChecked(),
                                                   edtTxtPesquisa->text().trimmed(),
                                                   ckbPorSemelhanca->isChecked(), todos);
    try {
        adodtsCadastro.Close();
        adodtsCadastro.setSql(c.sql);
        adodtsCadastro.setParams(c.params);
        adodtsCadastro.Open();
    } catch (const Error &e) {
        MensagemSistema(u"ERRO ao pesquisar Parâmetros E-Commerce!\nMsg.Original: "_s +
                            e.message(),
                        u"E"_s);
    }
    // Runs after a failed search too, so the editors are refreshed whichever way the search ended.
    binder_->load();
}

// Shows the tab of the chosen type, hides the other one and selects the shown one: type 1 shows
// FTP and hides WebService, type 2 does the reverse. Dados and API are not hidden here.
void TfrmECParam::cbxTipoIntegracaoChange()
{
    const QString tipo = cbxTipoIntegracao->currentData().toString();
    const int ftp = pgcConexao->indexOf(tbsFtp);
    const int ws = pgcConexao->indexOf(tbsWs);
    if (tipo == u"1") {
        pgcConexao->setTabVisible(ftp, true);
        pgcConexao->setTabVisible(ws, false);
        pgcConexao->setCurrentIndex(ftp);
    } else if (tipo == u"2") {
        pgcConexao->setTabVisible(ws, true);
        pgcConexao->setTabVisible(ftp, false);
        pgcConexao->setCurrentIndex(ws);
    }
}

// Locks or opens the branch and the pre-existing flag, which are chosen once, at insertion.
// Passing false opens them only while the dataset is in Insert or Edit, so it must be called after
// the state has changed; actNovoExecute is the one caller that does so.
void TfrmECParam::fixaChave(bool fixa)
{
    for (QWidget *w : {static_cast<QWidget *>(cbxFilial), static_cast<QWidget *>(cbxPreExistente)})
        w->setEnabled(!fixa && editando());
    lblFilial->setEnabled(!fixa);
    lblPreExistente->setEnabled(!fixa);
}

void TfrmECParam::limpaSegredos()
{
    // A stored password is never shown; while altering, an empty edit keeps it.
    const bool alterando = adodtsCadastro.State() == db::DatasetState::Edit;
    // The hint depends on the dataset state at this moment, so callers that change the state must
    // do it before calling.
    for (QLineEdit *e : {edtSenhaProvedor, edtFtpSenha, edtApiSecret}) {
        e->clear();
        e->setPlaceholderText(alterando ? u"(inalterada)"_s : QString());
    }
}

bool TfrmECParam::editando() const
{
    return adodtsCadastro.State() == db::DatasetState::Insert ||
           adodtsCadastro.State() == db::DatasetState::Edit;
}

// The lists are refreshed first, then the base action starts the insertion. If the dataset did not
// enter an editing state, nothing more is done and no default is written.
void TfrmECParam::actNovoExecute()
{
    carregaListas();
    TfrmTempManut::actNovoExecute();
    if (!editando())
        return;
    // The values go into the dataset, not into the editors. HAB_ORCAMENTO needs its N here because
    // its combo is disabled and the user cannot fill it.
    const std::pair<const char16_t *, QVariant> padroes[] = {
        {u"COD_EMP", db::currentCompany()}, {u"COD_PROVEDOR", 0},
        {u"TIPO_INTEGRACAO", u"2"_s},       {u"HAB_ORCAMENTO", u"N"_s},
        {u"HAB_PRC_PROM_LSTPRC", u"N"_s},   {u"ATIVO", u"S"_s},
        {u"PRE_EXISTENTE", u"N"_s}};
    for (const auto &[campo, valor] : padroes)
        adodtsCadastro.FieldByName(QString::fromUtf16(campo)).SetValue(valor);
    // Copies the defaults to the editors; the loaded signal then empties the passwords and picks
    // the connection tab for type 2.
    binder_->load();
    fixaChave(false);
    pgcProvedor->setCurrentIndex(0);
    pgcConexao->setCurrentIndex(0);
}

// Without a current row nothing happens. The branch and the pre-existing flag stay locked although
// the row is being edited.
void TfrmECParam::actAlterarExecute()
{
    if (adodtsCadastro.IsEmpty())
        return;
    pgcProvedor->setCurrentIndex(0);
    pgcConexao->setCurrentIndex(0);
    TfrmTempManut::actAlterarExecute();
    // Repeated after the base action, when the dataset is already in Edit and the unchanged hint
    // can appear.
    limpaSegredos();
    fixaChave(true);
}

void TfrmECParam::actCancelarExecute()
{
    TfrmTempManut::actCancelarExecute();
    limpaSegredos();
    fixaChave(true);
}

// Collects what validation and saving receive: the ordinary columns from the dataset, the three
// secrets from their edits. The secrets are present in the map even when empty, and an empty one
// means the stored value is kept while altering.
QVariantMap TfrmECParam::valores() const
{
    QVariantMap v;
    for (const QString &c : ColunasParametrosEcommerce())
        if (!SegredosParametrosEcommerce().contains(c))
            v.insert(c, adodtsCadastro.FieldByName(c).Value());
    v.insert(u"SENHA_PROVEDOR"_s, edtSenhaProvedor->text());
    v.insert(u"FTP_PASSWORD"_s, edtFtpSenha->text());
    v.insert(u"API_CUSTOMER_SECRET"_s, edtApiSecret->text());
    return v;
}

// Takes the user to the field a validation refused. An empty page name leaves the tabs alone, and
// an unknown one falls back to Dados, since indexOf gives -1 and max makes it 0.
void TfrmECParam::mostraPagina(const QString &pagina, const QString &campo)
{
    if (pagina == u"Padrao")
        pgcProvedor->setCurrentIndex(1);
    else if (pagina == u"Parametros")
        pgcProvedor->setCurrentIndex(2);
    else if (!pagina.isEmpty()) {
        // The outer page comes first, because its change handler may select a connection tab
        // itself; the wanted tab is set after that.
        pgcProvedor->setCurrentIndex(0);
        const QStringList abas = {u"Dados"_s, u"FTP"_s, u"WebService"_s, u"API"_s};
        pgcConexao->setCurrentIndex(std::max(0, static_cast<int>(abas.indexOf(pagina))));
    }
    // The secrets have no bound editor, so their columns are matched to the edits by hand. A
    // column without an editor moves no focus.
    QWidget *editor = binder_->editor(campo);
    if (campo == u"SENHA_PROVEDOR")
        editor = edtSenhaProvedor;
    else if (campo == u"FTP_PASSWORD")
        editor = edtFtpSenha;
    else if (campo == u"API_CUSTOMER_SECRET")
        editor = edtApiSecret;
    if (editor)
        editor->setFocus();
}

// Validates, asks for confirmation on insertion, writes, and returns to the list. Each early
// return leaves the dataset in its editing state, so the user can correct the values and save
// again.
void TfrmECParam::actSalvarExecute()
{
    if (!editando())
        return;
    // The state and the values are taken now, because voltaLista later cancels the dataset's edit;
    // the branch to locate afterwards comes from this copy.
    const bool inserindo = adodtsCadastro.State() == db::DatasetState::Insert;
    const QVariantMap v = valores();
    const int empresa = db::currentCompany();
    if (const auto f = ValidaParametrosEcommerce(db_, empresa, v, inserindo)) {
        MensagemSistema(f->mensagem, QString(QChar::fromLatin1(f->tipo)));
        mostraPagina(f->pagina, f->campo);
        return;
    }
    // Asked on insertion alone, since fixaChave keeps the flag locked when altering. A refusal
    // opens the Parâmetros page, where the flag can be changed before saving again.
    if (inserindo) {
        const bool pre = v.value(u"PRE_EXISTENTE"_s).toString() == u"S";
        const QString pergunta =
            u"Confirma que integração deste parâmetro de e-Commerce\n"_s +
            (pre ? u"é Pré-Existente?"_s : u"não é Pré-Existente?"_s) +
            u" Esta informação não poderá ser alterada\napós esta confirmação!"_s;
        if (!ConfirmacaoSistema(pergunta, u"N"_s)) {
            pgcProvedor->setCurrentIndex(2);
            return;
        }
    }
    try {
        SalvaParametrosEcommerce(db_, empresa, operador(), v, inserindo);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        return;
    }
    voltaLista(v.value(u"COD_DIV"_s).toInt());
    setStatus(u"Gravado"_s);
}

// Works only from the list, with an open dataset that has a current row. The branch is read before
// the question, so the row named in the deletion is the one selected when the action began.
void TfrmECParam::actExcluirExecute()
{
    if (!browseMode() || !adodtsCadastro.Active() || adodtsCadastro.IsEmpty())
        return;
    const int filial = adodtsCadastro.FieldByName(u"COD_DIV"_s).AsInteger();
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s)) {
        setStatus(u"Cancelado"_s);
        return;
    }
    try {
        ExcluiParametrosEcommerce(db_, db::currentCompany(), operador(), filial);
    } catch (const Error &e) {
        // The wording decides the kind of message: an error starting with "Não é possível" is
        // shown as information, the rest as an error. Changing that text where it is raised
        // changes the kind shown here.
        MensagemSistema(e.message(), e.message().startsWith(u"Não é possível"_s) ? u"I"_s
                                                                                  : u"E"_s);
        return;
    }
    // Zero means there is no row to look for after the list is read again.
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

// Common end of saving and deleting. The pending edit is cancelled because the write already went
// to the database by another path, and the new search brings back what was stored.
void TfrmECParam::voltaLista(int filial)
{
    if (adodtsCadastro.State() != db::DatasetState::Browse)
        adodtsCadastro.Cancel();
    Pesquisa(ckbTodosRegistros->isChecked());
    // A saved branch that the current filter leaves out is simply not found, and the list keeps
    // its own position.
    if (filial > 0)
        adodtsCadastro.Locate(u"COD_DIV"_s, filial);
    // The signals are held so that the handlers of a page change do not run while the window is
    // still leaving the editing mode.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    // Pesquisa loaded the editors before Locate moved the row, so they are loaded again for the
    // row now current.
    binder_->load();
    fixaChave(true);
}

} // namespace tarvo::integrations
