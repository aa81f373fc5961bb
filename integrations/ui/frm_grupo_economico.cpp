/*
 * Maintains economic groups and, on a second inner tab, moves the current company's customers in
 * and out of the open group. Two datasets feed the two grids: adodtsClientes holds the candidates
 * found by the search, adodtsClientesV the customers already linked to the group given by
 * codigoAtual(). The link buttons go through vincula or desvincula, which collect customer codes
 * with codigos, write them at once and then rerun the list queries. Linking needs a saved group,
 * so inserindo() blocks it while a new record is being entered.
 */
#include "integrations/ui/frm_grupo_economico.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "integrations/customer_groups.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

// Reads the context on each call instead of keeping a copy, so a write carries the user the
// context holds at that moment.
Operador operador()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return {u.userCode, u.name};
}

// Builds one of the two read-only customer grids. The model belongs to the grid but works on the
// caller's dataset, so the dataset has to outlive the model's use; the destructor takes care of
// that order.
QTableView *gradeClientes(QWidget *pai, const QString &nome, db::Dataset &lista, bool grupo)
{
    auto *g = new QTableView(pai);
    g->setObjectName(nome);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *m = new db::DatasetModel(&lista, g);
    QList<db::DatasetModel::Column> colunas{{u"COD_CLI"_s, u"Código"_s},
                                            {u"NOME_FANTASIA"_s, u"Nome Fantasia"_s},
                                            {u"RAZAO_SOCIAL"_s, u"Razão Social"_s},
                                            {u"CNPJ"_s, u"CNPJ"_s}};
    // Only the linked list asks for the group column; the candidate list is built without it.
    if (grupo)
        colunas << db::DatasetModel::Column{u"GRUPO_ECONOMICO"_s, u"Grupo"_s};
    m->setColumns(colunas);
    m->setReadOnly(true);
    g->setModel(m);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QPushButton *botao(QWidget *pai, const QString &nome, const QString &texto, const QString &dica)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setToolTip(dica);
    return b;
}

// Reopens a dataset with a new query. It is closed first so that the SQL and parameters of the
// previous search are replaced before Open runs. Errors pass through to the callers, which turn
// them into messages.
void abre(db::Dataset &d, const Consulta &c)
{
    d.Close();
    d.setSql(c.sql);
    d.setParams(c.params);
    d.Open();
}

} // namespace

TfrmGrupoEconomico::TfrmGrupoEconomico(db::Database &db, QWidget *parent)
    : TfrmCadastroDescricao(db, parent), adodtsClientes(&db), adodtsClientesV(&db)
{
    setObjectName(u"frmGrupoEconomico"_s);
    setWindowTitle(Caption());
    setRoutine(u"Principal"_s, 1, kItemGruposEconomicos);
    auto *layout = new QVBoxLayout(tbsDetalhe);
    pgcDetalhe = new QTabWidget(tbsDetalhe);
    pgcDetalhe->setObjectName(u"pgcDetalhe"_s);
    auto *dados = new QWidget(pgcDetalhe);
    montaDetalhe(dados);
    pgcDetalhe->addTab(dados, u"Grupo Econômico"_s);
    tbsVinculo = new QWidget(pgcDetalhe);
    tbsVinculo->setObjectName(u"tbsVinculo"_s);
    pgcDetalhe->addTab(tbsVinculo, u"...Vínculo Automático..."_s);
    layout->addWidget(pgcDetalhe);
    // Has to come after tbsVinculo is created, because it lays out its widgets there, and before
    // the page signals are connected, because entraNoDetalhe uses the search widgets it creates.
    montaVinculo();
    rebindAction(actNovo, &TfrmGrupoEconomico::actNovoExecute);
    rebindAction(actAlterar, &TfrmGrupoEconomico::actAlterarExecute);
    rebindAction(actCancelar, &TfrmGrupoEconomico::actCancelarExecute);
    rebindAction(actSalvar, &TfrmGrupoEconomico::actSalvarExecute);
    rebindAction(actExcluir, &TfrmGrupoEconomico::actExcluirExecute);
    // After the template's page rules.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (pgcPrincipal->currentWidget() == tbsDetalhe)
            ui::guarded([this] { entraNoDetalhe(); });
    });
    // The signal comes with each change of tab, so the check for an unsaved group is repeated
    // whenever the link page is entered.
    connect(pgcDetalhe, &QTabWidget::currentChanged, this, [this] {
        if (pgcDetalhe->currentWidget() == tbsVinculo)
            entraNoVinculo();
    });
}

// The datasets are members and die before the QWidget base deletes its child grids. Detaching the
// models here keeps the views from reading rows of a dataset that no longer exists.
TfrmGrupoEconomico::~TfrmGrupoEconomico()
{
    grdClientes->setModel(nullptr);
    grdVinculados->setModel(nullptr);
}

Consulta TfrmGrupoEconomico::pesquisa(OpcaoPesquisa opcao, const QString &texto,
                                      bool semelhanca, bool todos) const
{
    return PesquisaGruposEconomicos(db::currentCompany(), opcao, texto, semelhanca, todos);
}

QString TfrmGrupoEconomico::Caption()
{
    return u":: Grupo Econômico ::"_s;
}

void TfrmGrupoEconomico::montaVinculo()
{
    auto *layout = new QVBoxLayout(tbsVinculo);
    auto *pesquisa = new QHBoxLayout;
    // The three radio buttons share tbsVinculo as parent, which is what makes Qt treat them as one
    // exclusive choice. Placing one under another parent would let two be checked together.
    rdbFantasia = new QRadioButton(u"Nome Fantasia"_s, tbsVinculo);
    rdbRazao = new QRadioButton(u"Razão Social"_s, tbsVinculo);
    rdbCnpj = new QRadioButton(u"CNPJ"_s, tbsVinculo);
    rdbRazao->setChecked(true);
    edtPesqCliente = new QLineEdit(tbsVinculo);
    edtPesqCliente->setObjectName(u"edtPesqCliente"_s);
    ckbSemelhancaCli = new QCheckBox(u"Por Semelhança"_s, tbsVinculo);
    ckbSemelhancaCli->setChecked(true);
    ckbTodosCli = new QCheckBox(u"Todos os registros"_s, tbsVinculo);
    ckbTodosCli->setObjectName(u"ckbTodosCli"_s);
    for (QWidget *w : std::initializer_list<QWidget *>{rdbFantasia, rdbRazao, rdbCnpj})
        pesquisa->addWidget(w);
    pesquisa->addWidget(edtPesqCliente, 1);
    pesquisa->addWidget(ckbSemelhancaCli);
    pesquisa->addWidget(ckbTodosCli);
    layout->addLayout(pesquisa);
    grdClientes = gradeClientes(tbsVinculo, u"grdClientes"_s, adodtsClientes, false);
    layout->addWidget(grdClientes, 1);
    auto *botoes = new QHBoxLayout;
    btnVincular = botao(tbsVinculo, u"btnVincular"_s, u"↓"_s, u"Vincular Cliente"_s);
    btnDesvincular = botao(tbsVinculo, u"btnDesvincular"_s, u"↑"_s, u"Desvincular Cliente"_s);
    btnVincularTodos = botao(tbsVinculo, u"btnVincularTodos"_s, u"⇊"_s, u"Vincular Todos"_s);
    btnDesvincularTodos =
        botao(tbsVinculo, u"btnDesvincularTodos"_s, u"⇈"_s, u"Desvincular todos"_s);
    botoes->addStretch(1);
    for (QPushButton *b : {btnVincular, btnDesvincular, btnVincularTodos, btnDesvincularTodos})
        botoes->addWidget(b);
    botoes->addStretch(1);
    layout->addLayout(botoes);
    grdVinculados = gradeClientes(tbsVinculo, u"grdVinculados"_s, adodtsClientesV, true);
    layout->addWidget(grdVinculados, 1);

    auto *digitos = new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), this);
    // Runs both when CNPJ is chosen and when it is left, so the digits-only validator is set in
    // one case and removed in the other. The text is cleared both times, since a name does not fit
    // a CNPJ search nor the reverse. Switching between the two name options keeps the text.
    // clear() does not emit textEdited, so no query runs here.
    connect(rdbCnpj, &QRadioButton::toggled, this, [this, digitos](bool cnpj) {
        edtPesqCliente->setValidator(cnpj ? digitos : nullptr);
        edtPesqCliente->clear();
    });
    // textEdited comes only from the user's typing, so the setText below does not call this again.
    // The cursor is saved because setText moves it to the end: typing b between A and C leaves the
    // cursor at 2, and it stays at 2 in ABC.
    connect(edtPesqCliente, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int cursor = edtPesqCliente->cursorPosition();
            edtPesqCliente->setText(t.toUpper());
            edtPesqCliente->setCursorPosition(cursor);
        }
        ListaClientes();
    });
    // Connected to clicked, not toggled, so the setChecked(false) calls elsewhere in the form do
    // not start a query.
    connect(ckbTodosCli, &QCheckBox::clicked, this, [this](bool todos) {
        ckbSemelhancaCli->setEnabled(!todos);
        edtPesqCliente->setEnabled(!todos);
        if (!todos)
            edtPesqCliente->setFocus();
        ListaClientes();
    });
    connect(btnVincular, &QPushButton::clicked, this, [this] { btnVincularClick(); });
    connect(btnDesvincular, &QPushButton::clicked, this, [this] { btnDesvincularClick(); });
    connect(btnVincularTodos, &QPushButton::clicked, this, [this] { btnVincularTodosClick(); });
    connect(btnDesvincularTodos, &QPushButton::clicked, this,
            [this] { btnDesvincularTodosClick(); });
}

// Asks the dataset for its state instead of keeping a flag, so there is nothing to reset after a
// save or a cancel.
bool TfrmGrupoEconomico::inserindo() const
{
    return adodtsCadastro.State() == db::DatasetState::Insert;
}

// Prepares the link page for the group now shown: its linked customers are loaded, while the
// candidate list stays closed until the user searches.
void TfrmGrupoEconomico::entraNoDetalhe()
{
    ckbTodosCli->setChecked(false);
    // Unchecking the box by code does not emit clicked, so the two fields that its handler
    // disables are enabled here by hand.
    ckbSemelhancaCli->setEnabled(true);
    edtPesqCliente->setEnabled(true);
    ListaVinculados();
    edtPesqCliente->clear();
    adodtsClientes.Close();
}

// While the group is being inserted the page is disabled as a whole and the user is told to save
// first; on any later visit the same line enables it again.
void TfrmGrupoEconomico::entraNoVinculo()
{
    tbsVinculo->setEnabled(!inserindo());
    if (inserindo())
        MensagemSistema(u"Necessário salvar o registro antes de realizar o vínculo."_s, u"I"_s);
}

// Searches the candidates with the options on the page. CNPJ is the fallback when neither name
// option is checked. A failed query is reported here and not passed on, so vincula and the typing
// handler can call this without their own error handling.
void TfrmGrupoEconomico::ListaClientes()
{
    const OpcaoCliente opcao = rdbFantasia->isChecked() ? OpcaoCliente::NomeFantasia
                               : rdbRazao->isChecked()  ? OpcaoCliente::RazaoSocial
                                                        : OpcaoCliente::Cnpj;
    try {
        abre(adodtsClientes,
             ClientesSemGrupo(db::currentCompany(), opcao, edtPesqCliente->text().trimmed(),
                              ckbSemelhancaCli->isChecked(), ckbTodosCli->isChecked()));
    } catch (const Error &e) {
        MensagemSistema(u"ERRO ao pesquisar Clientes para realizar o vínculo.\nMsg.Original: "_s +
                            e.message(),
                        u"E"_s);
    }
}

// Depends on the register dataset standing on the wanted group, because the query takes its code
// from codigoAtual().
void TfrmGrupoEconomico::ListaVinculados()
{
    try {
        abre(adodtsClientesV, ClientesComGrupo(db::currentCompany(), codigoAtual()));
    } catch (const Error &e) {
        MensagemSistema(
            u"ERRO ao pesquisar Clientes vinculados a um grupo econômico.!\nMsg.Original: "_s +
                e.message(),
            u"E"_s);
    }
}

// Runs the template's step first, so that the binder loads the values of the new record and not
// those of the previous one. Both customer lists are closed because a new group has no links to
// show.
void TfrmGrupoEconomico::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    binder_->load();
    edtPesqCliente->clear();
    adodtsClientes.Close();
    adodtsClientesV.Close();
    edtDescricao->setFocus();
}

// Unlike a new record, an existing group may already have customers, so the linked list is loaded
// and only the candidate search is emptied.
void TfrmGrupoEconomico::actAlterarExecute()
{
    TfrmTempManut::actAlterarExecute();
    ListaVinculados();
    edtPesqCliente->clear();
    adodtsClientes.Close();
    edtDescricao->setFocus();
}

// Enables the link page again, as entraNoVinculo may have disabled it during the insertion that is
// now cancelled.
void TfrmGrupoEconomico::actCancelarExecute()
{
    TfrmTempManut::actCancelarExecute();
    tbsVinculo->setEnabled(true);
}

void TfrmGrupoEconomico::actSalvarExecute()
{
    // The write is passed to salva as a lambda, so the code and description are read from the
    // dataset when salva runs it, not when the button is pressed.
    salva([this] {
        return GravaGrupoEconomico(
            *adodtsCadastro.database(), db::currentCompany(), operador(),
            {.codigo = codigoAtual(),
             .descricao = adodtsCadastro.FieldByName(u"DESCRICAO"_s).AsString()});
    });
    tbsVinculo->setEnabled(true);
    ckbTodosCli->setChecked(false);
}

// Works only in browse mode on an existing row. A failure while looking up the linked customers
// ends the method before anything is deleted, and so does a refusal of the question.
void TfrmGrupoEconomico::actExcluirExecute()
{
    if (!browseMode() || !adodtsCadastro.Active() || adodtsCadastro.IsEmpty())
        return;
    db::Database &db = *adodtsCadastro.database();
    // The code is taken before the questions, so the group that was asked about is the one
    // deleted.
    const int grupo = codigoAtual();
    // Every question is asked before the deletion's transaction begins.
    QString pergunta;
    try {
        pergunta = PerguntaExclusaoGrupo(ClientesDoGrupoEconomico(db, db::currentCompany(), grupo));
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao verificar vínculos da rotina! Msg.Original: "_s + e.message(),
                        u"E"_s);
        return;
    }
    // An empty text means there is nothing special to ask, so the plain deletion question is used;
    // otherwise the text built from the group's customers takes its place.
    const bool confirmado = pergunta.isEmpty()
                                ? ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s,
                                                     u"S"_s)
                                : ConfirmacaoSistema(pergunta, u"N"_s);
    if (!confirmado) {
        setStatus(u"Cancelado"_s);
        return;
    }
    try {
        ExcluiGrupoEconomico(db, db::currentCompany(), operador(), grupo);
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao excluir Grupo Econômico! Msg.Original: "_s + e.message(),
                        u"E"_s);
        return;
    }
    // Reached only when the deletion did not throw; on an error the user stays where they were.
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

QList<int> TfrmGrupoEconomico::codigos(db::Dataset &lista, QTableView *grade, bool todos)
{
    QList<int> out;
    if (todos) {
        for (lista.First(); !lista.Eof(); lista.Next())
            out << lista.FieldByName(u"COD_CLI"_s).AsInteger();
        return out;
    }
    // Grid rows count from 0 and records from 1, so row 4 becomes record 5. With no current cell,
    // row 0 is taken and the first record is used.
    const int linha = grade->currentIndex().isValid() ? grade->currentIndex().row() : 0;
    lista.SetRecNo(linha + 1);
    out << lista.FieldByName(u"COD_CLI"_s).AsInteger();
    return out;
}

// Links one or all of the listed candidates to the current group. The codes are copied into a list
// before the write, so reopening the datasets afterwards does not affect them.
void TfrmGrupoEconomico::vincula(bool todos)
{
    if (inserindo())
        return;
    if (!adodtsClientes.Active() || adodtsClientes.IsEmpty()) {
        MensagemSistema(
            u"Não existe nenhum cliente selecionado para efetuar o vinculo ao grupo econômico."_s,
            u"I"_s);
        return;
    }
    const QList<int> clientes = codigos(adodtsClientes, grdClientes, todos);
    int feitos = 0;
    try {
        feitos = VinculaClientesGrupo(*adodtsCadastro.database(), db::currentCompany(),
                                      operador(), codigoAtual(), clientes);
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao vincular clientes ao grupo econômico. "_s + e.message(), u"E"_s);
        return;
    }
    // Both lists are read again because a linked customer leaves the upper grid and appears in the
    // lower one.
    ListaClientes();
    ListaVinculados();
    // The count returned can be lower than the number sent: with 5 codes and a result of 3, the
    // user is told that some customers were left unchanged.
    if (feitos < clientes.size())
        MensagemSistema(u"Cliente(s) vinculado(s) a outro grupo econômico por outro usuário não"
                        " foi(ram) alterado(s)."_s,
                        u"I"_s);
}

// Mirror of vincula, taking its rows from the linked list. No count is compared here; only an
// exception is reported.
void TfrmGrupoEconomico::desvincula(bool todos)
{
    if (inserindo())
        return;
    if (!adodtsClientesV.Active() || adodtsClientesV.IsEmpty()) {
        MensagemSistema(u"Não existe nenhum cliente selecionado para efetuar o desvinculo do grupo"
                        " econômico."_s,
                        u"I"_s);
        return;
    }
    const QList<int> clientes = codigos(adodtsClientesV, grdVinculados, todos);
    try {
        DesvinculaClientesGrupo(*adodtsCadastro.database(), db::currentCompany(), operador(),
                                codigoAtual(), clientes);
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao desvincular clientes ao grupo econômico. "_s + e.message(),
                        u"E"_s);
        return;
    }
    ListaVinculados();
    // The candidates are refreshed only if a search is already open; otherwise removing a link
    // would fill a list the user had not asked for.
    if (adodtsClientes.Active())
        ListaClientes();
}

void TfrmGrupoEconomico::btnVincularClick()
{
    vincula(false);
}

void TfrmGrupoEconomico::btnDesvincularClick()
{
    desvincula(false);
}

void TfrmGrupoEconomico::btnVincularTodosClick()
{
    vincula(true);
}

void TfrmGrupoEconomico::btnDesvincularTodosClick()
{
    desvincula(true);
}

} // namespace tarvo::integrations
