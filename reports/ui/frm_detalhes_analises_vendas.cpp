/*
 * Keeps the company's analyses in one dataset shown through the template's grid and a bound detail
 * page, and the users granted access in two list widgets on a page of its own. Field edits reach
 * the dataset through binder_, while access moves change only the widgets. Both come together in
 * actSalvarExecute, which validates, stamps the record and calls the template's save;
 * GravaJuntoComRegistro then writes the access rows from the selected list. Showing the form,
 * changing page and pressing Alterar read the lists again for the current row, except while
 * salvando_ is set.
 */
#include "reports/ui/frm_detalhes_analises_vendas.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/dataset_editor_binder.h"
#include "reports/detalhes_analises_vendas.h"
#include "reports/ui/frm_grid_analises_vendas.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// A largura of 0 leaves the editor free to grow: dbeCodigo passes 90 and is capped there,
// dbeDescricao passes nothing and is not.
QLineEdit *campo(QWidget *parent, const QString &nome, int largura = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    if (largura > 0)
        e->setMaximumWidth(largura);
    return e;
}

QToolButton *botaoAcesso(QWidget *parent, const QString &nome, const QString &texto,
                         const QString &dica)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    return b;
}

} // namespace

TfrmDetalhesAnalisesVendas::TfrmDetalhesAnalisesVendas(QWidget *parent)
    : TfrmDetalhesAnalisesVendas(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The form and its dataset work on the same connection, held by reference, so db must outlive the
// form. The fields are declared before setDataset and montaDetalhe because both the template and
// the binder work on them by name.
TfrmDetalhesAnalisesVendas::TfrmDetalhesAnalisesVendas(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut2(parent), db_(db), analises_(db)
{
    setObjectName(u"TfrmDetalhesAnalisesVendas"_s);
    setWindowTitle(Caption());
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    empresa_ = db::currentCompany();
    usuario_ = user.userCode;
    usuarioNome_ = user.name;
    // The same menu entry gives the management right in the analysis centre.
    setRoutine(u"Vendas"_s, 18, 2);
    analises_.setName(u"adoqryAnalises"_s);
    analises_.setUpdateTable(u"VD_ANALISES"_s);
    analises_.addField(u"COD_ANALISE"_s, db::FieldType::Integer).SetDisplayLabel(u"Código"_s);
    analises_.addField(u"DESCRICAO"_s, db::FieldType::String, db::FieldKind::Data, 60)
        .SetDisplayLabel(u"Descrição"_s);
    analises_.addField(u"ATIVO"_s, db::FieldType::String, db::FieldKind::Data, 1)
        .SetDisplayLabel(u"Ativo"_s);
    // The type follows from the name: DATA_CRIACAO starts with DATA and becomes a DateTime of size
    // 0, COD_EMP an Integer of size 0, and USUARIO_CRIACAO a String of 30. A new hidden column
    // whose name breaks this pattern needs its own addField.
    for (const char *oculto : {"COD_EMP", "DATA_CRIACAO", "USUARIO_CRIACAO", "DATA_ALTERACAO",
                               "USUARIO_ALTERACAO", "DATA_INATIVACAO", "USUARIO_INATIVACAO"}) {
        const QString nome = QString::fromLatin1(oculto);
        const bool data = nome.startsWith(u"DATA"_s);
        analises_
            .addField(nome,
                      data
                          ? db::FieldType::DateTime
                          : (nome == u"COD_EMP"_s ? db::FieldType::Integer : db::FieldType::String),
                      db::FieldKind::Data, data || nome == u"COD_EMP"_s ? 0 : 30)
            .SetVisible(false);
    }
    setDataset(&analises_);
    // Analyses are created in the centre and retired by inactivation: no Novo, no Excluir.
    for (QAction *a : tlbPrincipal->actions()) {
        // The action is hidden, not the button, because a toolbar governs the visibility of its
        // widgets through their actions. An action without a widget gives null and is skipped.
        const QWidget *botao = tlbPrincipal->widgetForAction(a);
        if (botao &&
            (botao->objectName() == u"tlbInsert"_s || botao->objectName() == u"tlbExcluir"_s))
            a->setVisible(false);
    }
    // The register has no period.
    pnlParametros->hide();
    rdbOpc1->setText(u"Descrição"_s);
    rdbOpc1->setChecked(true);
    rdbOpc2->hide();
    rdbOpc3->hide();
    montaDetalhe();
    montaAcesso();
    // Novo and Excluir are bound to empty bodies, so triggering them does nothing even apart from
    // the hidden buttons. Alterar and Salvar go to this class's handlers, which call the
    // template's own at the right moment.
    rebindAction(actNovo, &TfrmDetalhesAnalisesVendas::actNovoExecute);
    rebindAction(actExcluir, &TfrmDetalhesAnalisesVendas::actExcluirExecute);
    rebindAction(actAlterar, &TfrmDetalhesAnalisesVendas::actAlterarExecute);
    rebindAction(actSalvar, &TfrmDetalhesAnalisesVendas::actSalvarExecute);
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        // The page switches of the save itself keep the lists as the user left them.
        if (!salvando_)
            guardedCall([this] { CarregaUsuariosAnalise(); });
    });
    // clicked is emitted for the user's click and not for setChecked, so code that sets the box
    // does not start a search.
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { guardedCall([this] { Pesquisar(); }); });
    resize(760, 520);
}

// analises_ is a member and is destroyed before the base class's destructor runs, so the template
// must let go of it here or it would be left pointing at a dead dataset.
TfrmDetalhesAnalisesVendas::~TfrmDetalhesAnalisesVendas()
{
    setDataset(nullptr);
}

QString TfrmDetalhesAnalisesVendas::Caption()
{
    return u":: Análises de Vendas ::"_s;
}

// Builds the detail page and ties each control to its field. Only the description and the active
// box are bound for editing; the code and the creation, alteration and inactivation data are
// display only, the last two pairs being filled by actSalvarExecute.
void TfrmDetalhesAnalisesVendas::montaDetalhe()
{
    auto *form = new QFormLayout(tbsDetalhe);
    dbeCodigo = campo(tbsDetalhe, u"dbeCodigo"_s, 90);
    dbckbAtivo = new QCheckBox(u"Análise Ativa"_s, tbsDetalhe);
    dbckbAtivo->setObjectName(u"dbckbAtivo"_s);
    dbeDescricao = campo(tbsDetalhe, u"dbeDescricao"_s);
    // The same 60 as the size of the DESCRICAO field declared in the constructor; change both
    // together.
    dbeDescricao->setMaxLength(60);
    dbeDescricao->setMinimumWidth(380);
    dbeUsuarioCriacao = campo(tbsDetalhe, u"dbeUsuarioCriacao"_s, 240);
    dbeDataCriacao = campo(tbsDetalhe, u"dbeDataCriacao"_s, 160);
    dbeUsuarioAlteracao = campo(tbsDetalhe, u"dbeUsuarioAlteracao"_s, 240);
    dbeDataAlteracao = campo(tbsDetalhe, u"dbeDataAlteracao"_s, 160);
    dbeUsuarioInativacao = campo(tbsDetalhe, u"dbeUsuarioInativacao"_s, 240);
    dbeDataInativacao = campo(tbsDetalhe, u"dbeDataInativacao"_s, 160);
    form->addRow(u"Código"_s, dbeCodigo);
    form->addRow(QString(), dbckbAtivo);
    form->addRow(u"Descrição"_s, dbeDescricao);
    form->addRow(u"Usuário Criação"_s, dbeUsuarioCriacao);
    form->addRow(u"Data Criação"_s, dbeDataCriacao);
    form->addRow(u"Usuário Alteração"_s, dbeUsuarioAlteracao);
    form->addRow(u"Data Alteração"_s, dbeDataAlteracao);
    form->addRow(u"Usuário Inativação"_s, dbeUsuarioInativacao);
    form->addRow(u"Data Inativação"_s, dbeDataInativacao);
    binder_ = new ui::DatasetEditorBinder(analises_, this);
    binder_->bindDisplay(dbeCodigo, u"COD_ANALISE"_s);
    binder_->bindCheck(dbckbAtivo, u"ATIVO"_s);
    binder_->bindText(dbeDescricao, u"DESCRICAO"_s, true);
    binder_->bindDisplay(dbeUsuarioCriacao, u"USUARIO_CRIACAO"_s);
    binder_->bindDisplay(dbeDataCriacao, u"DATA_CRIACAO"_s);
    binder_->bindDisplay(dbeUsuarioAlteracao, u"USUARIO_ALTERACAO"_s);
    binder_->bindDisplay(dbeDataAlteracao, u"DATA_ALTERACAO"_s);
    binder_->bindDisplay(dbeUsuarioInativacao, u"USUARIO_INATIVACAO"_s);
    binder_->bindDisplay(dbeDataInativacao, u"DATA_INATIVACAO"_s);
}

// Adds the access page to the template's tabs at run time, with the available users in column 0,
// the selected ones in column 2 and the four move buttons between them. addTab takes ownership of
// the page, which is why it is created without a parent.
void TfrmDetalhesAnalisesVendas::montaAcesso()
{
    tbsAcesso = new QWidget;
    tbsAcesso->setObjectName(u"tbsAcesso"_s);
    pgcPrincipal->addTab(tbsAcesso, u"...&Acesso..."_s);
    auto *grade = new QGridLayout(tbsAcesso);
    dbgDisponiveis = new QListWidget(tbsAcesso);
    dbgDisponiveis->setObjectName(u"dbgDisponiveis"_s);
    dbgSelecionados = new QListWidget(tbsAcesso);
    dbgSelecionados->setObjectName(u"dbgSelecionados"_s);
    grade->addWidget(new QLabel(u"Usuários disponíveis"_s, tbsAcesso), 0, 0);
    grade->addWidget(new QLabel(u"Usuários selecionados"_s, tbsAcesso), 0, 2);
    grade->addWidget(dbgDisponiveis, 1, 0);
    grade->addWidget(dbgSelecionados, 1, 2);
    auto *botoes = new QVBoxLayout;
    sbtAtribuiAcesso = botaoAcesso(tbsAcesso, u"sbtAtribuiAcesso"_s, u">"_s, u"Atribui acesso"_s);
    sbtAtribuiAcessoTodos = botaoAcesso(tbsAcesso, u"sbtAtribuiAcessoTodos"_s, u">>"_s,
                                        u"Atribui acesso a todos usuários"_s);
    sbtRetiraAcesso = botaoAcesso(tbsAcesso, u"sbtRetiraAcesso"_s, u"<"_s, u"Retira acesso"_s);
    sbtRetiraAcessoTodos = botaoAcesso(tbsAcesso, u"sbtRetiraAcessoTodos"_s, u"<<"_s,
                                       u"Retira acesso de todos usuários"_s);
    // This stretch and the one after the buttons share the spare height and keep the buttons in
    // the middle of the lists.
    botoes->addStretch();
    for (QToolButton *b :
         {sbtAtribuiAcesso, sbtAtribuiAcessoTodos, sbtRetiraAcesso, sbtRetiraAcessoTodos})
        botoes->addWidget(b);
    botoes->addStretch();
    grade->addLayout(botoes, 1, 1);
    connect(sbtAtribuiAcesso, &QToolButton::clicked, this, [this] { sbtAtribuiAcessoClick(); });
    connect(sbtRetiraAcesso, &QToolButton::clicked, this, [this] { sbtRetiraAcessoClick(); });
    connect(sbtAtribuiAcessoTodos, &QToolButton::clicked, this,
            [this] { sbtAtribuiAcessoTodosClick(); });
    connect(sbtRetiraAcessoTodos, &QToolButton::clicked, this,
            [this] { sbtRetiraAcessoTodosClick(); });
}

// Description is the one field with a control to offer here; for other names the answer is
// nullptr, so a caller must accept that.
QWidget *TfrmDetalhesAnalisesVendas::controlForField(const QString &fieldName) const
{
    return fieldName == u"DESCRICAO"_s ? dbeDescricao : nullptr;
}

// The order matters: the dataset is filled before the template's own FormShow, then the editors
// load from its current row, and the user lists come last because codigoAtual() reads that row.
void TfrmDetalhesAnalisesVendas::FormShow()
{
    // The first list is the company's every analysis (never another company's).
    PesquisaAnalises(analises_, empresa_, QString(), false, true);
    ui::TfrmTempManut2::FormShow();
    binder_->load();
    CarregaUsuariosAnalise();
}

// Repeats the read with the search text and the two boxes, then refreshes the editors for the new
// current row. The user lists are not read here; they follow at the next page change or Alterar.
void TfrmDetalhesAnalisesVendas::Pesquisar()
{
    PesquisaAnalises(analises_, empresa_, edtTxtPesquisa->text(), ckbPorSemelhanca->isChecked(),
                     ckbTodosRegistros->isChecked());
    binder_->load();
}

// Gives 0 when the dataset is closed or has no rows, so callers can ask for the code without
// checking for a current record.
int TfrmDetalhesAnalisesVendas::codigoAtual() const
{
    if (!analises_.Active() || analises_.IsEmpty())
        return 0;
    return analises_.FieldByName(u"COD_ANALISE"_s).AsInteger();
}

void TfrmDetalhesAnalisesVendas::CarregaUsuariosAnalise()
{
    // The reports:: prefix is required: inside the class the plain name finds this method, which
    // takes no arguments, and hides the free function.
    const UsuariosAnaliseVendas u = reports::CarregaUsuariosAnalise(db_, empresa_, codigoAtual());
    PreencheListaUsuarios(dbgDisponiveis, u.disponiveis);
    PreencheListaUsuarios(dbgSelecionados, u.selecionados);
}

// Reads the codes from the widget, not from the database, so moves not yet saved are included.
// Both the validation and the recording of access use this.
QList<int> TfrmDetalhesAnalisesVendas::selecionados() const
{
    QList<int> out;
    for (const UsuarioAnaliseVendas &u : UsuariosDaLista(dbgSelecionados))
        out.append(u.codUser);
    return out;
}

// The template enters the edit state first; the lists are then read again so that the moves start
// from what is stored.
void TfrmDetalhesAnalisesVendas::actAlterarExecute()
{
    ui::TfrmTempManut2::actAlterarExecute();
    CarregaUsuariosAnalise();
}

// Swaps source and target for the two directions: move(false, true) sends the whole selected list
// back to the available one. Only the widgets change, and the database follows at the save. The
// name hides QWidget::move inside this class, so moving the window from here needs the qualified
// call.
void TfrmDetalhesAnalisesVendas::move(bool atribui, bool todos)
{
    if (analises_.State() != db::DatasetState::Edit)
        return;
    if (atribui)
        TfrmAdicionarAnaliseVendas::Move(dbgDisponiveis, dbgSelecionados, todos);
    else
        TfrmAdicionarAnaliseVendas::Move(dbgSelecionados, dbgDisponiveis, todos);
}

void TfrmDetalhesAnalisesVendas::sbtAtribuiAcessoClick()
{
    move(true, false);
}

void TfrmDetalhesAnalisesVendas::sbtRetiraAcessoClick()
{
    move(false, false);
}

void TfrmDetalhesAnalisesVendas::sbtAtribuiAcessoTodosClick()
{
    move(true, true);
}

void TfrmDetalhesAnalisesVendas::sbtRetiraAcessoTodosClick()
{
    move(false, true);
}

void TfrmDetalhesAnalisesVendas::actSalvarExecute()
{
    if (analises_.State() != db::DatasetState::Edit)
        return;
    // Must be set before the page switch below: that switch emits currentChanged, whose handler
    // would read the lists again and drop the user's unsaved moves. The guard clears the flag on
    // every way out, exceptions included.
    salvando_ = true;
    const auto fim = qScopeGuard([this] { salvando_ = false; });
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    // Passing the focus through both controls makes whichever editor had it lose it, so a value
    // committed on leaving a control is in the dataset before the fields are read.
    dbckbAtivo->setFocus();
    dbeDescricao->setFocus();
    const QString descricao = analises_.FieldByName(u"DESCRICAO"_s).AsString();
    // Only N means inactive, after trimming: "N " is inactive, while an empty or null value counts
    // as active.
    const bool ativo = analises_.FieldByName(u"ATIVO"_s).AsString().trimmed() != u"N"_s;
    // An empty optional means accepted. On a refusal the page shown depends on the description: if
    // it is blank, as with "  ", the user lands on the detail page, otherwise on the access page
    // with the focus on the available users.
    if (const std::optional<QString> recusa = ValidaAnalise(descricao, ativo, selecionados())) {
        const bool semDescricao = descricao.trimmed().isEmpty();
        pgcPrincipal->setCurrentWidget(semDescricao ? tbsDetalhe : tbsAcesso);
        MensagemSistema(*recusa, u"I"_s);
        if (semDescricao)
            dbeDescricao->setFocus();
        else
            dbgDisponiveis->setFocus();
        return;
    }
    // One reading of the server's clock serves both the alteration and the inactivation, so the
    // two dates of a save are equal.
    const QDateTime agora = db::DataHoraServidor(db_);
    // Stored trimmed and in capitals: " vendas sul " becomes "VENDAS SUL". GravaJuntoComRegistro
    // reads the field after this and passes on the same form.
    analises_.FieldByName(u"DESCRICAO"_s).SetAsString(descricao.trimmed().toUpper());
    analises_.FieldByName(u"DATA_ALTERACAO"_s).SetValue(agora);
    analises_.FieldByName(u"USUARIO_ALTERACAO"_s).SetAsString(usuarioNome_);
    // Making an analysis active again wipes who inactivated it.
    analises_.FieldByName(u"USUARIO_INATIVACAO"_s)
        .SetValue(ativo ? QVariant() : QVariant(usuarioNome_));
    analises_.FieldByName(u"DATA_INATIVACAO"_s).SetValue(ativo ? QVariant() : QVariant(agora));
    try {
        ui::TfrmTempManut2::actSalvarExecute();
    } catch (const std::exception &e) {
        // Shown after the save's transaction has rolled back.
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        // Leaves without reloading the editors.
        return;
    }
    // Brings the capitals and the new stamps, set directly on the dataset, into the editors.
    binder_->load();
}

// Runs as part of the template's save, so an exception here undoes the record too and is reported
// by actSalvarExecute. It passes the user's code, whereas the record's stamps carry the user's
// name.
void TfrmDetalhesAnalisesVendas::GravaJuntoComRegistro()
{
    GravaUsuariosAnalise(db_, empresa_, usuario_, codigoAtual(),
                         analises_.FieldByName(u"DESCRICAO"_s).AsString(), selecionados());
}

} // namespace tarvo::reports
