/*
 * Keeps the register of a company's users: search, data, options, branch and supervisor
 * visibility, e-mail, the conference app and access rights. The dataset feeds the list and,
 * through binder_, the editors, but saving does not post it: cadastro() gathers the dataset
 * fields, the link lists, the app panel and the typed e-mail password into one record for
 * GravaUsuario. Links and panel live outside the dataset, so carregaVinculos must reload them
 * whenever the current user changes or an edit is dropped. Saving and deleting both end in
 * voltaLista, which reopens the list and returns to browse mode.
 */
#include "admin/ui/frm_usuarios.h"

#include "admin/ui/frm_acesso_usuario.h"
#include "admin/ui/frm_altera_senha.h"
#include "admin/ui/frm_copia_acesso_usuarios.h"
#include "admin/ui/ry_usuario_app_conferencia.h"
#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/main_window_service.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTabWidget>

namespace tarvo::admin::ui {

using namespace Qt::StringLiterals;

namespace {

db::TRyApplicationContextUserData usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

// Every column of the user's row but the secret ones: no password of any kind is read here.
QString colunasLista()
{
    // The table must be declared in the schema, as its definition is used directly. The result is
    // a ready column list, such as "COD_USER, NOME, APELIDO", for the SELECTs below.
    QStringList nomes;
    for (const db::ColumnDef &c : db::findTable(u"TUSUARIOS"_s)->columns)
        if (!app::colunaSecreta(c.name))
            nomes << c.name;
    return nomes.join(u", "_s);
}

// Keeps an empty field apart from a zero: null gives an invalid QVariant, while a stored 0 gives
// 0.
QVariant inteiroOuNulo(const db::Field &f)
{
    return f.IsNull() ? QVariant() : QVariant(f.AsInteger());
}

} // namespace

TfrmUsuarios::TfrmUsuarios(QWidget *parent)
    : TfrmUsuarios(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmUsuarios::TfrmUsuarios(db::Database &db, QWidget *parent)
    : tarvo::ui::TfrmTempManut(parent), adodtsUsuarios(db)
{
    setObjectName(u"frmUsuarios"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    const app::MenuRoutine direito = DireitoCadastroUsuarios();
    setRoutine(direito.system, direito.menu, direito.item);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Nome"_s);
    rdbOpc3->setText(u"Apelido"_s);
    rdbOpc2->setChecked(true);
    adodtsUsuarios.setSql(u"SELECT %1 FROM TUSUARIOS WHERE COD_EMPRESA = ? ORDER BY NOME,"
                          " COD_USER"_s.arg(colunasLista()));
    adodtsUsuarios.setParams({db::currentCompany()});
    setDataset(&adodtsUsuarios);
    ckbSYSFechaDataSet->setChecked(true);
    ckbSYSValidarCamposObrigatorios->setChecked(true);
    // The two lists run in parallel: the first line pairs NOME with the label Nome, the second
    // APELIDO with Apelido. A field added to one needs its line in the other.
    mmFieldsReq->setPlainText(u"NOME\nAPELIDO"_s);
    mmFieldsReqMsg->setPlainText(u"Nome\nApelido"_s);
    model()->setColumns({{u"COD_USER"_s, u"Código"_s},
                         {u"NOME"_s, u"Nome"_s},
                         {u"APELIDO"_s, u"Apelido"_s},
                         {u"ATIVO"_s, u"Ativo"_s}});
    binder_ = new tarvo::ui::DatasetEditorBinder(adodtsUsuarios, this);
    montaDetalhe();
    montaOpcoes();
    montaVisualizacao();
    montaEmail();
    montaAppConferencia();
    montaAcesso();
    rebindAction(actNovo, &TfrmUsuarios::actNovoExecute);
    rebindAction(actAlterar, &TfrmUsuarios::actAlterarExecute);
    rebindAction(actSalvar, &TfrmUsuarios::actSalvarExecute);
    rebindAction(actCancelar, &TfrmUsuarios::actCancelarExecute);
    rebindAction(actExcluir, &TfrmUsuarios::actExcluirExecute);
    // During an edit the links are not reloaded on a change of page, since that would replace the
    // branches and supervisors picked but not yet saved with the stored ones.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        tarvo::ui::guarded([this] {
            if (!emEdicao())
                carregaVinculos();
            pgcOpcoes->setCurrentIndex(0);
        });
    });
    // Some fields decide what other controls show or allow, so their effect is applied as soon as
    // they are edited, not at the next load.
    connect(binder_, &tarvo::ui::DatasetEditorBinder::fieldEdited, this,
            [this](const QString &campo) {
                if (campo == u"HABVISFIL"_s || campo == u"HABVISSUPER"_s)
                    aplicaVisibilidade();
                else if (campo == u"DESC_FORA_LISTA"_s)
                    aplicaDescontoKit();
                else if (campo == u"TIPO_MENU"_s || campo == u"ESTILO_MENU"_s)
                    aplicaEstilo();
                // A chosen style is shown on the main window's bars at once.
                if (campo == u"ESTILO_MENU"_s && cbxEstilo->currentData().toInt() > 0)
                    tarvo::ui::mainWindowService().aplicaEstiloMenu(
                        cbxEstilo->currentData().toInt());
            });
}

TfrmUsuarios::~TfrmUsuarios()
{
    // The dataset is a member of this class and is destroyed before the base part of the form.
    // Detaching it here keeps the base from holding a dataset that no longer exists.
    setDataset(nullptr);
}

QString TfrmUsuarios::Caption()
{
    return u" :: Usuários ::"_s;
}

db::Database &TfrmUsuarios::database() const
{
    return *adodtsUsuarios.database();
}

// Knows the editors of the two required fields; other names give nullptr.
QWidget *TfrmUsuarios::controlForField(const QString &fieldName) const
{
    if (fieldName == u"NOME"_s)
        return dbeNome;
    if (fieldName == u"APELIDO"_s)
        return dbeApelido;
    return nullptr;
}

void TfrmUsuarios::carregaLookups()
{
    db::Database &db = database();
    const int empresa = db::currentCompany();
    // Each query must return the code first and the description second: the description is the
    // text shown and the code is the item's data. Nothing is selected until the binder loads a
    // record.
    const auto preenche = [&](QComboBox *combo, const QString &sql) {
        combo->clear();
        QSqlQuery q = db.exec(sql, {empresa});
        while (q.next())
            combo->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
        combo->setCurrentIndex(-1);
    };
    preenche(dblTipoMovto, u"SELECT COD_TIPO_OP, DESCRICAO FROM VD_TIPOMOVTO WHERE COD_EMP = ?"
                           " ORDER BY DESCRICAO, COD_TIPO_OP"_s);
    preenche(dblVendedor, u"SELECT COD_VEND, NOME FROM VD_VENDEDOR WHERE COD_EMP = ?"
                          " ORDER BY NOME, COD_VEND"_s);
    cbxEstilo->clear();
    // The menu styles, where the administration schema declares them.
    if (db::findTable(u"TESTILO_MENU"_s)) {
        QSqlQuery q = db.exec(u"SELECT COD_ESTILO, DESCRICAO FROM TESTILO_MENU"
                              " ORDER BY COD_ESTILO"_s);
        while (q.next())
            cbxEstilo->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    }
    // Without the parameter table the query is not run and the discount option stays hidden.
    // Otherwise only an "S", after trimming, allows it.
    permiteDescontoKit_ =
        db::findTable(u"VD_PARAMETRO"_s) &&
        db.scalar(u"SELECT PERMITE_DESC_FORA_LISTA FROM VD_PARAMETRO"_s).toString().trimmed() ==
            u"S"_s;
}

void TfrmUsuarios::FormShow()
{
    // The combos are filled before the binder loads, so that the current user's codes have items
    // to be matched with.
    carregaLookups();
    tarvo::ui::TfrmTempManut::FormShow();
    PesquisaUsuarios(true);
    carregaVinculos();
    binder_->load();
    // These read the state of the check box, radio button and combo, so they come after the load
    // that sets them.
    aplicaDescontoKit();
    aplicaEstilo();
    // Only the administrator right gives full access.
    actAcessoTotal->setVisible(fraAcesso->VerificaAcessoTotal());
    fraAcesso->escolhePrimeiroProduto();
}

void TfrmUsuarios::PesquisaUsuarios(bool todos)
{
    QString sql = u"SELECT %1 FROM TUSUARIOS WHERE COD_EMPRESA = ?"_s.arg(colunasLista());
    QVariantList params{db::currentCompany()};
    const QString texto = edtTxtPesquisa->text().trimmed();
    if (!todos && !ckbTodosRegistros->isChecked() && !texto.isEmpty()) {
        // The column name comes from these three fixed choices; the typed text travels only as a
        // parameter.
        const QString coluna = rdbOpc1->isChecked()   ? u"COD_USER"_s
                               : rdbOpc2->isChecked() ? u"NOME"_s
                                                      : u"APELIDO"_s;
        if (ckbPorSemelhanca->isChecked()) {
            // Both sides are in upper case, so "ana" searched by name also finds "Mariana" through
            // the pattern made from "ANA".
            sql += u" AND UPPER(CAST(%1 AS VARCHAR(30)))"_s.arg(coluna) + db::likeOperator();
            params << db::likeContains(texto.toUpper());
        } else {
            // The column is compared as text, so searching the code for "12" finds user 12 but not
            // 123, and letters typed there find no row instead of failing a number conversion.
            sql += u" AND CAST(%1 AS VARCHAR(30)) = ?"_s.arg(coluna);
            params << texto;
        }
    }
    adodtsUsuarios.Close();
    adodtsUsuarios.setSql(sql + u" ORDER BY NOME, COD_USER"_s);
    adodtsUsuarios.setParams(params);
    adodtsUsuarios.Open();
    // Reopening may change the current user, so the editors and the links are both loaded again.
    binder_->load();
    carregaVinculos();
}

bool TfrmUsuarios::emEdicao() const
{
    const db::DatasetState s = adodtsUsuarios.State();
    return s == db::DatasetState::Insert || s == db::DatasetState::Edit;
}

void TfrmUsuarios::carregaApp()
{
    // A user being inserted has no stored access yet. It is loaded with company 0 and user 0, as
    // when the list is empty.
    const bool temRegistro = adodtsUsuarios.Active() && !adodtsUsuarios.IsEmpty() &&
                             adodtsUsuarios.State() != db::DatasetState::Insert;
    app->CarregaAcesso(database(), temRegistro ? db::currentCompany() : 0,
                       temRegistro ? adodtsUsuarios.FieldByName(u"COD_USER"_s).AsInteger() : 0);
    app->DefineSomenteLeitura(!emEdicao());
}

void TfrmUsuarios::carregaVinculos()
{
    // Cleared first, so a new user or an empty list starts with no links instead of keeping those
    // of the user shown before.
    filiais.clear();
    supervisores.clear();
    if (adodtsUsuarios.Active() && !adodtsUsuarios.IsEmpty() &&
        adodtsUsuarios.State() != db::DatasetState::Insert) {
        const int cod = adodtsUsuarios.FieldByName(u"COD_USER"_s).AsInteger();
        filiais = FiliaisDoUsuario(database(), db::currentCompany(), cod);
        supervisores = SupervisoresDoUsuario(database(), db::currentCompany(), cod);
    }
    // The lists are drawn from filiais and supervisores, so this comes after both are read. Called
    // during an edit, this method puts the stored links back over the unsaved ones.
    preencheListas();
    aplicaVisibilidade();
    carregaApp();
    // A password typed for one user must not remain in the box when another is shown, as
    // cadastro() takes whatever is there.
    edtEmailSenha->clear();
    atualizaAcesso();
}

void TfrmUsuarios::atualizaAcesso()
{
    const db::Dataset &d = adodtsUsuarios;
    const bool alterando = d.State() == db::DatasetState::Edit;
    // The code is passed only while a stored user is being altered. Browsing user 7, Ana, gives 0,
    // "Ana" and false; altering her gives 7, "Ana" and true. An insertion gives 0 with true.
    fraAcesso->setUsuario(alterando ? d.FieldByName(u"COD_USER"_s).AsInteger() : 0,
                          d.Active() && !d.IsEmpty() ? d.FieldByName(u"NOME"_s).AsString().trimmed()
                                                     : QString(),
                          emEdicao());
}

void TfrmUsuarios::preencheListas()
{
    const auto preenche = [](QListWidget *disp, QListWidget *sel,
                             const QList<ItemVisibilidade> &todos, const QList<int> &escolhidos) {
        disp->clear();
        sel->clear();
        // Each item goes to just one of the two lists, chosen or available, and carries its code
        // in UserRole because the text is only the name.
        for (const ItemVisibilidade &i : todos) {
            auto *item = new QListWidgetItem(i.nome);
            item->setData(Qt::UserRole, i.codigo);
            (escolhidos.contains(i.codigo) ? sel : disp)->addItem(item);
        }
    };
    // Only the current company's branches and supervisors, each list by name.
    preenche(grdFiliaisDisponiveis, grdFiliaisSelecionadas,
             FiliaisDaEmpresa(database(), db::currentCompany()), filiais);
    preenche(grdSupervisoresDisponiveis, grdSupervisoresSelecionados,
             SupervisoresDaEmpresa(database(), db::currentCompany()), supervisores);
}

void TfrmUsuarios::aplicaVisibilidade()
{
    // Each group opens only in an edit and with its own option ticked; ticking HABVISFIL does not
    // open the supervisors.
    const bool edita = emEdicao();
    grpFiliais->setEnabled(edita && opcoes[u"HABVISFIL"_s]->isChecked());
    grpSupervisores->setEnabled(edita && opcoes[u"HABVISSUPER"_s]->isChecked());
}

void TfrmUsuarios::aplicaDescontoKit()
{
    QCheckBox *kit = opcoes[u"DESC_FORA_LISTA"_s];
    kit->setVisible(permiteDescontoKit_);
    // The percentage needs both the company-side permission and the user's own tick. When the
    // option is hidden, a tick stored earlier does not bring the percentage up.
    const bool percentual = permiteDescontoKit_ && kit->isChecked();
    lblPercDesc->setVisible(percentual);
    dbePercDesc->setVisible(percentual);
}

void TfrmUsuarios::aplicaEstilo()
{
    const bool aprimorado = rdbMenuAprimorado->isChecked();
    grpEstilo->setVisible(aprimorado);
    // The colours belong to style code 15 alone. With no style selected the data converts to 0, so
    // they stay hidden.
    grpCores->setVisible(aprimorado && cbxEstilo->currentData().toInt() == 15);
}

// Guard for changes to the links: true in an insertion or alteration, otherwise it tells the user
// why and returns false.
bool TfrmUsuarios::podeMudarVinculos()
{
    if (emEdicao())
        return true;
    MensagemSistema(
        u"É necessário estar em modo de edição ou inserção para realizar esta operação!"_s, u"I"_s);
    return false;
}

void TfrmUsuarios::actNovoExecute()
{
    tarvo::ui::TfrmTempManut::actNovoExecute();
    db::Dataset &d = adodtsUsuarios;
    // The base may leave the dataset out of insertion; in that case no default is written and the
    // form stays as it is.
    if (d.State() != db::DatasetState::Insert)
        return;
    const CadastroUsuario novo = NovoCadastroUsuario(db::currentCompany());
    d.FieldByName(u"COD_EMPRESA"_s).SetAsInteger(novo.codEmpresa);
    d.FieldByName(u"ATIVO"_s).SetAsString(novo.ativo);
    for (auto it = novo.opcoes.begin(); it != novo.opcoes.end(); ++it)
        d.FieldByName(it.key()).SetAsString(it.value());
    d.FieldByName(u"TIPO_EXIBICAO"_s).SetAsInteger(novo.tipoExibicao);
    d.FieldByName(u"TIPO_MENU"_s).SetAsInteger(novo.tipoMenu);
    d.FieldByName(u"COR_BARRA_SUPERIOR"_s).SetAsString(novo.corBarraSuperior);
    d.FieldByName(u"COR_FONTE_BARRA_SUPERIOR"_s).SetAsString(novo.corFonteBarraSuperior);
    d.FieldByName(u"EMAIL_CRIPTOGRAFIA"_s).SetAsString(novo.emailCriptografia);
    d.FieldByName(u"HAB_ADMIN_MORVICREL"_s).SetAsString(novo.habAdminMorvicrel);
    // The defaults were written straight to the dataset, so the editors show them only after this
    // load. The calls that follow read those editors or the insert state.
    binder_->load();
    carregaVinculos();
    app->DefineSomenteLeitura(false);
    pgcOpcoes->setCurrentIndex(0);
    aplicaDescontoKit();
    aplicaEstilo();
    dbeNome->setFocus();
}

void TfrmUsuarios::actAlterarExecute()
{
    tarvo::ui::TfrmTempManut::actAlterarExecute();
    // Goes on only if the base really opened the edit. The panels are then unlocked without
    // reloading the links, which already belong to this user.
    if (adodtsUsuarios.State() != db::DatasetState::Edit)
        return;
    binder_->load();
    aplicaVisibilidade();
    atualizaAcesso();
    app->DefineSomenteLeitura(false);
    pgcOpcoes->setCurrentIndex(0);
    dbeNome->setFocus();
}

void TfrmUsuarios::actCancelarExecute()
{
    // The base goes first, because carregaVinculos looks at the dataset's state to decide what is
    // locked and which user is read.
    tarvo::ui::TfrmTempManut::actCancelarExecute();
    // The links and the panel typed are dropped with the user's edit.
    carregaVinculos();
}

// Gathers what is on the form into one record without writing anything. Texts from the dataset are
// trimmed; the e-mail password is taken exactly as typed.
CadastroUsuario TfrmUsuarios::cadastro() const
{
    const db::Dataset &d = adodtsUsuarios;
    const auto texto = [&](const QString &campo) {
        return d.FieldByName(campo).AsString().trimmed();
    };
    CadastroUsuario u;
    u.codEmpresa = db::currentCompany();
    // The code is set only for an alteration. Left unset it marks a new user, which
    // actSalvarExecute tests after saving to open the password window.
    if (d.State() == db::DatasetState::Edit)
        u.codUser = d.FieldByName(u"COD_USER"_s).AsInteger();
    u.nome = texto(u"NOME"_s);
    u.apelido = texto(u"APELIDO"_s);
    u.ativo = texto(u"ATIVO"_s);
    // An option with no value is left out of the map, so a missing key means empty.
    for (const OpcaoUsuario &o : OpcoesUsuario())
        if (const QString v = texto(o.coluna); !v.isEmpty())
            u.opcoes.insert(o.coluna, v);
    const db::Field &perc = d.FieldByName(u"DESC_FORA_LISTA_PERCENT_MAX"_s);
    // An empty maximum discount stays null and is not turned into 0, which would be a real
    // percentage.
    u.descForaListaPercentMax = perc.IsNull() ? QVariant() : QVariant(perc.AsFloat());
    u.tipoMovtoPadrao = inteiroOuNulo(d.FieldByName(u"TIPO_MOVTO_PADRAO"_s));
    u.codVend = inteiroOuNulo(d.FieldByName(u"COD_VEND"_s));
    u.tipoExibicao = d.FieldByName(u"TIPO_EXIBICAO"_s).AsInteger();
    u.tipoMenu = d.FieldByName(u"TIPO_MENU"_s).AsInteger();
    u.estiloMenu = inteiroOuNulo(d.FieldByName(u"ESTILO_MENU"_s));
    u.corBarraSuperior = texto(u"COR_BARRA_SUPERIOR"_s);
    u.corFonteBarraSuperior = texto(u"COR_FONTE_BARRA_SUPERIOR"_s);
    u.emailHost = texto(u"EMAIL_HOST"_s);
    u.emailEndereco = texto(u"EMAIL_ENDERECO"_s);
    u.emailPorta = inteiroOuNulo(d.FieldByName(u"EMAIL_PORTA"_s));
    u.emailCriptografia = texto(u"EMAIL_CRIPTOGRAFIA"_s);
    u.habAdminMorvicrel = texto(u"HAB_ADMIN_MORVICREL"_s);
    u.emailSenhaDigitada = edtEmailSenha->text();
    u.filiais = filiais;
    u.supervisores = supervisores;
    u.app = app->acesso();
    return u;
}

// The opening words of the message choose both the icon and the page. "Já existe" gives an
// information message and goes to the name; "Visualização" gives an error and opens the visibility
// page; "Erro" changes no page. Rewording a message at its start therefore changes what happens
// here.
void TfrmUsuarios::recusa(const QString &mensagem)
{
    const bool erro = mensagem.startsWith(u"Visualização"_s) ||
                      mensagem.startsWith(u"Há erros"_s) || mensagem.startsWith(u"Não existem"_s) ||
                      mensagem.startsWith(u"Erro"_s);
    MensagemSistema(mensagem, erro ? u"E"_s : u"I"_s);
    if (mensagem.startsWith(u"Já existe"_s)) {
        pgcPrincipal->setCurrentWidget(tbsDetalhe);
        dbeNome->setFocus();
    } else if (mensagem.startsWith(u"Visualização"_s) || mensagem.startsWith(u"Não existem"_s)) {
        pgcOpcoes->setCurrentWidget(tbsVisualizacao);
    } else if (mensagem.startsWith(u"Há erros"_s)) {
        pgcOpcoes->setCurrentWidget(tbsAppConferencia);
    }
}

void TfrmUsuarios::actSalvarExecute()
{
    if (!emEdicao())
        return;
    if (!ValidateRequiredFields())
        return;
    const CadastroUsuario u = cadastro();
    // The rules are checked before anything is written. A refusal here, or an Error from
    // GravaUsuario below, leaves the edit open with all that was typed.
    if (const QString m = RecusaCadastroUsuario(u); !m.isEmpty()) {
        recusa(m);
        return;
    }
    int cod = 0;
    const db::TRyApplicationContextUserData eu = usuarioAtual();
    try {
        // The returned code is needed for a new user, who had none: it finds the row in the list
        // again and tells the password window whom to serve.
        cod = GravaUsuario(database(), u, {eu.userCode, eu.name});
    } catch (const Error &e) {
        recusa(e.message());
        return;
    }
    // This reloads the form, so the steps after it use the copy in u and not the editors.
    voltaLista(cod);
    setStatus(u"Gravado"_s);
    // A new user has no password yet: the password window sets the first one.
    if (!u.codUser)
        abreJanelaSenha(cod);
    MensagemSistema(u"O usuário "_s + u.nome +
                        u" deve sair do sistema e entrar novamente para as alterações terem"
                        " efeito."_s,
                    u"I"_s);
}

void TfrmUsuarios::actExcluirExecute()
{
    db::Dataset &d = adodtsUsuarios;
    // Deletes only from browse mode with a current user; an open insertion or alteration has to be
    // saved or cancelled first.
    if (!browseMode() || !d.Active() || d.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"N"_s))
        return;
    const db::TRyApplicationContextUserData eu = usuarioAtual();
    try {
        ExcluiUsuario(database(), db::currentCompany(), d.FieldByName(u"COD_USER"_s).AsInteger(),
                      {eu.userCode, eu.name});
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    // Code 0 looks for no row, since the deleted user is no longer there to return to.
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

void TfrmUsuarios::btnRedefinirSenhaClick()
{
    // An insertion is refused as well, because the user has no code yet; saving opens the password
    // window in that case.
    if (adodtsUsuarios.State() != db::DatasetState::Edit) {
        MensagemSistema(u"É necessário estar em modo de edição para realizar esta operação!"_s,
                        u"I"_s);
        return;
    }
    abreJanelaSenha(adodtsUsuarios.FieldByName(u"COD_USER"_s).AsInteger());
}

void TfrmUsuarios::abreJanelaSenha(int codUser)
{
    // One password window serves the form. If it is already open it is pointed at the new user and
    // raised, not opened twice.
    if (!redefineSenha) {
        redefineSenha = new TfrmAlterarSenha(database(), nullptr);
        redefineSenha->setAttribute(Qt::WA_DeleteOnClose);
        redefineSenha->setWindowModality(Qt::ApplicationModal);
    }
    redefineSenha->setUsuario(codUser);
    redefineSenha->show();
    // Another user's password is set without the current one (the rules ask the right).
    redefineSenha->edtSenhaAtual->setEnabled(false);
    redefineSenha->raise();
}

void TfrmUsuarios::actAcessoTotalExecute()
{
    if (!emEdicao())
        return;
    setStatus(u"Aguarde, liberando acesso..."_s);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool liberado = false;
    QString falha;
    try {
        // A failure is kept as text until the cursor has been restored, so the message does not
        // appear under the wait cursor.
        liberado = fraAcesso->LiberaAcessoTotal();
    } catch (const std::exception &e) {
        falha = errorMessage(e);
    }
    QApplication::restoreOverrideCursor();
    setStatus(QString());
    if (!falha.isEmpty()) {
        MensagemSistema(falha, u"E"_s);
        return;
    }
    // Granting full access saves the whole user at once, with any other change pending on the form
    // and the same checks as Salvar. When nothing was granted, the edit simply stays open.
    if (liberado)
        actSalvarExecute();
}

void TfrmUsuarios::actCopiarExecute()
{
    QMdiSubWindow *quadro = nullptr;
    // Climbs the parents to the MDI frame, if there is one, because minimising has to act on the
    // frame and not on the form inside it.
    for (QWidget *w = parentWidget(); w && !quadro; w = w->parentWidget())
        quadro = qobject_cast<QMdiSubWindow *>(w);
    // This widget is also the context of the destroyed connection below: if it goes first, Qt
    // drops the connection and showNormal is not called on a dead window.
    QWidget *esta = quadro ? static_cast<QWidget *>(quadro) : this;
    if (!copiaAcesso) {
        copiaAcesso = new TfrmCopiaAcessoUsuarios(database(), nullptr);
        // Back to its size when the copy window closes.
        connect(copiaAcesso, &QObject::destroyed, esta, [esta] { esta->showNormal(); });
        // Inside an MDI area the copy window becomes another child of it; otherwise it opens as a
        // window of its own.
        if (quadro && quadro->mdiArea()) {
            QMdiSubWindow *filha = quadro->mdiArea()->addSubWindow(copiaAcesso);
            filha->setAttribute(Qt::WA_DeleteOnClose);
            filha->show();
        } else {
            copiaAcesso->show();
        }
    }
    // Done on repeated calls too: with the copy window already open, this one is minimised again
    // and the open one is raised.
    esta->showMinimized();
    copiaAcesso->raise();
}

void TfrmUsuarios::closeEvent(QCloseEvent *event)
{
    // Silently kept open while the copy window works on its users.
    if (copiaAcesso) {
        event->ignore();
        return;
    }
    tarvo::ui::TfrmTempManut::closeEvent(event);
}

void TfrmUsuarios::voltaLista(int codUser)
{
    // The record was written by GravaUsuario and not through the dataset, so the dataset's own
    // pending edit is cancelled, not posted.
    if (adodtsUsuarios.State() != db::DatasetState::Browse)
        adodtsUsuarios.Cancel();
    // All users are listed, whatever the search box holds, so a filter cannot hide the one just
    // saved from Locate.
    PesquisaUsuarios(true);
    if (codUser > 0)
        adodtsUsuarios.Locate(u"COD_USER"_s, codUser);
    // With signals on, the page change would run the handler that reloads the links. They are
    // loaded once at the end instead, after browse mode is set.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    binder_->load();
    carregaVinculos();
}

} // namespace tarvo::admin::ui
