/*
 * Builds the two registration windows of the personnel department, employees and expense types, on
 * one shared toolbar-and-grid base. A derived constructor makes its editors, hands them with a
 * dataset to monta, then wires the actions and loads the company's rows. Selecting a grid row
 * moves the dataset and copies the record into plain line edits. Inserting and altering touch just
 * those edits and two flags; the database changes when SalvarExecute passes a filled struct to the
 * rules in depto_pessoal, and after a successful save the rows are reopened. A refusal or an
 * exception comes back as a message to the user.
 */
#include "hr/ui/frm_dp_cadastros.h"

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
#include <QFormLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::hr {

using namespace Qt::StringLiterals;

namespace {

// The object name lets code outside the class find the editor. A read-only field can still be
// filled by setText, which is how codes reach the screen.
QLineEdit *campo(QWidget *pai, const QString &nome, bool somenteLeitura = false)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(somenteLeitura);
    return e;
}

// A null date gives an empty text; 5 March 2024 gives "05/03/24", the day-first, two-digit-year
// shape that the "99/99/00" masks accept.
QString dataCurta(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDate().toString(u"dd/MM/yy"_s);
}

} // namespace

// Builds no widgets: the derived constructor must call monta once its form exists. Closing deletes
// the object, so a window has to be created with new and its pointer dropped after close.
JanelaDp::JanelaDp(const QString &nome, const QString &caption, int item, QWidget *parent)
    : QWidget(parent), dm_(db::TRyApplicationContext::ADOConnection()), item_(item)
{
    setObjectName(nome);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
}

// Creates the actions, the grid and modelo_, so it has to run before a derived constructor
// connects to Novo or grade, or sets the columns. The dataset is held by address in the model and
// must be one that lives as long as the window, as those of dm_ do.
void JanelaDp::monta(db::Dataset &lista, QWidget *form)
{
    auto *l = new QVBoxLayout(this);
    auto *barra = new QToolBar(this);
    barra->setObjectName(u"tlbPrincipal"_s);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto acao = [&](const QString &nome, const QString &texto, const QKeySequence &tecla) {
        QAction *a = barra->addAction(texto);
        a->setObjectName(nome);
        a->setShortcut(tecla);
        return a;
    };
    Novo = acao(u"Novo"_s, u"Novo"_s, QKeySequence(u"Ctrl+N"_s));
    Alterar = acao(u"Alterar"_s, u"Alterar"_s, QKeySequence(u"Ctrl+A"_s));
    Salvar = acao(u"Salvar"_s, u"Salvar"_s, QKeySequence(u"Ctrl+S"_s));
    Cancelar = acao(u"Cancelar"_s, u"Cancelar"_s, QKeySequence(u"Ctrl+C"_s));
    Excluir = acao(u"Excluir"_s, u"Excluir"_s, QKeySequence(u"Ctrl+E"_s));
    Fechar = acao(u"Fechar"_s, u"Fechar"_s, QKeySequence());
    connect(Fechar, &QAction::triggered, this, &QWidget::close);
    l->addWidget(barra);
    grade = new QTableView(this);
    grade->setObjectName(u"dbgGrid"_s);
    modelo_ = new db::DatasetModel(&lista, this);
    modelo_->setReadOnly(true);
    // The view gets its selection model here; the derived constructors connect to that one, so
    // replacing the model later would leave their row-change connection behind.
    grade->setModel(modelo_);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(grade, 1);
    l->addWidget(form);
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    const UsuarioRH u = UsuarioAtualRH();
    // Rights come before editando(false), which tests acaoRetirada and so does not enable again an
    // action that the user's rights took away.
    ui::AplicaPermissoesPorItemMenu(db, u.usuario, u.empresa, SistemaDeptoPessoal(), 1, item_,
                                    Novo, Alterar, Excluir);
    editando(false);
    resize(720, 520);
}

// Switches between browsing and editing: Salvar and Cancelar are enabled in one state, Novo,
// Alterar, Excluir and the grid in the other. It does not touch inserindo_ and alterando_; callers
// set those themselves and must keep the two in step.
void JanelaDp::editando(bool sim)
{
    Salvar->setEnabled(sim);
    Cancelar->setEnabled(sim);
    for (QAction *a : {Novo, Alterar, Excluir})
        if (!ui::acaoRetirada(a))
            a->setEnabled(!sim);
    // With the grid disabled the user cannot pick another row while editing, which would make
    // mostraAtual overwrite the typed values.
    grade->setEnabled(!sim);
}

// Receives keys the focused editor leaves unhandled. Escape closes, and through WA_DeleteOnClose
// deletes, the window, also during an insert or edit.
void JanelaDp::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// --- Employees.

TfrmDpColaborador::TfrmDpColaborador(QWidget *parent)
    : JanelaDp(u"TfrmDpColaborador"_s, Caption(), kItemDpColaborador, parent)
{
    auto *form = new QWidget(this);
    auto *f = new QFormLayout(form);
    // Read-only because the code is assigned at the save, not typed.
    dbeCodigo = campo(form, u"dbeCodigo"_s, true);
    dbeNome = campo(form, u"dbeNome"_s);
    dbeNome->setMaxLength(50);
    dbeTelefone = campo(form, u"dbeTelefone"_s);
    dbeTelefone->setMaxLength(15);
    dbeSalario = campo(form, u"dbeSalario"_s);
    dbeAdmissao = campo(form, u"dbeAdmissao"_s);
    // In a Qt mask 9 is a required digit and 0 an optional one. The slashes belong to the text, so
    // an empty field reads as "//" and not as an empty string.
    dbeAdmissao->setInputMask(u"99/99/00"_s);
    dbeDemissao = campo(form, u"dbeDemissao"_s);
    dbeDemissao->setInputMask(u"99/99/00"_s);
    // Filled by dbeNomeExit from the name, hence not open to typing.
    dbeCodCli = campo(form, u"dbeCodCli"_s, true);
    f->addRow(u"Código"_s, dbeCodigo);
    f->addRow(u"Nome"_s, dbeNome);
    f->addRow(u"Telefone"_s, dbeTelefone);
    f->addRow(u"Salário Atual"_s, dbeSalario);
    f->addRow(u"Data Adimissão"_s, dbeAdmissao);
    f->addRow(u"Data Demissão"_s, dbeDemissao);
    f->addRow(u"Colaborador Cliente "_s, dbeCodCli);
    // From here on modelo_, grade and the actions exist; the lines below depend on that.
    monta(dm_.cdsColaborador, form);
    modelo_->setColumns({{u"COD_COL"_s, u"Código"_s}, {u"NOME"_s, u"Nome"_s}});
    connect(Novo, &QAction::triggered, this, [this] { NovoExecute(); });
    connect(Alterar, &QAction::triggered, this, [this] { AlterarExecute(); });
    connect(Salvar, &QAction::triggered, this, [this] { SalvarExecute(); });
    connect(Cancelar, &QAction::triggered, this, [this] { CancelarExecute(); });
    connect(Excluir, &QAction::triggered, this, [this] { ExcluirExecute(); });
    connect(dbeNome, &QLineEdit::editingFinished, this, [this] { dbeNomeExit(); });
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
                // The dataset has to move first, since mostraAtual reads its current record.
                modelo_->setCurrentRow(i.row());
                mostraAtual();
            });
    FormShow();
}

// The signal that matters is editingFinished of dbeNome, which would start the customer lookup of
// dbeNomeExit on a half-destroyed window.
TfrmDpColaborador::~TfrmDpColaborador()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// Static, so the constructor can pass it to the base class before the object exists.
QString TfrmDpColaborador::Caption()
{
    return u":: Colaboradores ::"_s;
}

// Reopens the company's rows and shows the current one. Besides the constructor, saving and
// deleting call it to pick up the stored state, so a caller that wants a given row must locate it
// afterwards.
void TfrmDpColaborador::FormShow()
{
    dm_.AbreColaboradores(db::currentCompany());
    mostraAtual();
}

// Copies the dataset's current record into the editors, overwriting whatever is typed there.
// CancelarExecute relies on this to undo an edit.
void TfrmDpColaborador::mostraAtual()
{
    db::Dataset &d = dm_.cdsColaborador;
    const bool vazio = d.IsEmpty();
    // Yields a null variant when there is no record, which turns into an empty text below, so no
    // field is read from an empty dataset.
    const auto valor = [&](const char16_t *c) {
        return vazio ? QVariant() : d.FieldByName(QString::fromUtf16(c)).Value();
    };
    dbeCodigo->setText(valor(u"COD_COL").toString());
    dbeNome->setText(valor(u"NOME").toString());
    dbeTelefone->setText(valor(u"TELEFONE").toString());
    dbeSalario->setText(vazio || valor(u"SALARIO_ATUAL").isNull()
                            ? QString()
                            : formatFloat(valor(u"SALARIO_ATUAL").toDouble(), 2));
    dbeAdmissao->setText(dataCurta(valor(u"DT_ADIMISSAO")));
    dbeDemissao->setText(dataCurta(valor(u"DT_DEMISSAO")));
    dbeCodCli->setText(valor(u"COD_CLI").toString());
}

// Blanks the editors without adding a row to the dataset, so a cancelled insert leaves nothing to
// remove.
void TfrmDpColaborador::NovoExecute()
{
    if (inserindo_)
        return;
    inserindo_ = true;
    for (QLineEdit *e : {dbeCodigo, dbeNome, dbeTelefone, dbeSalario, dbeAdmissao, dbeDemissao,
                         dbeCodCli})
        e->clear();
    editando(true);
    dbeNome->setFocus();
}

// The editors already show the current record, so raising the flag and unlocking the buttons is
// enough. With no record there is nothing to alter.
void TfrmDpColaborador::AlterarExecute()
{
    if (alterando_ || dm_.cdsColaborador.IsEmpty())
        return;
    alterando_ = true;
    editando(true);
    dbeNome->setFocus();
}

// Runs when the name field loses focus or Enter is pressed, but acts just during an insert or edit
// with a name present. It links the employee to the customer found by that name; finding none
// clears a link shown before.
void TfrmDpColaborador::dbeNomeExit()
{
    if ((!inserindo_ && !alterando_) || dbeNome->text().trimmed().isEmpty())
        return;
    const std::optional<int> cli = ClienteDoColaborador(db::TRyApplicationContext::ADOConnection(),
                                                        db::currentCompany(), dbeNome->text());
    dbeCodCli->setText(cli ? QString::number(*cli) : QString());
}

void TfrmDpColaborador::SalvarExecute()
{
    if (!inserindo_ && !alterando_)
        return;
    ColaboradorDP c;
    // Code 0 marks a new employee. The final code is read back from c after the save, to locate
    // the row.
    c.codigo = inserindo_ ? 0 : dbeCodigo->text().toInt();
    c.nome = dbeNome->text();
    c.telefone = dbeTelefone->text();
    // A blank salary leaves salarioAtual at its initial state instead of parsing an empty text.
    if (!dbeSalario->text().trimmed().isEmpty())
        c.salarioAtual = TextoParaValor(dbeSalario->text());
    c.admissao = dbeAdmissao->text();
    // The empty mask still returns its slashes, so the parse, not isEmpty, decides whether there
    // is a dismissal date.
    if (const std::optional<QDate> d = lerDataBR(dbeDemissao->text().trimmed()))
        c.demissao = *d;
    if (!dbeCodCli->text().isEmpty())
        c.codCli = dbeCodCli->text().toInt();
    RecusaRH r;
    try {
        r = GravaColaboradorDP(db::TRyApplicationContext::ADOConnection(), c, UsuarioAtualRH());
    } catch (const std::exception &e) {
        // The flags stay set, so the window remains in editing with the typed values and the user
        // can try again.
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    if (!r.aceita()) {
        // Pairs the column names a refusal can carry with their editors. A refusal tied to no
        // field cannot be cured by correcting one, so that case drops the edit; otherwise editing
        // goes on.
        MostraRecusa(r, {{u"NOME"_s, dbeNome}, {u"SALARIO_ATUAL"_s, dbeSalario},
                         {u"DT_ADIMISSAO"_s, dbeAdmissao}});
        if (r.campo.isEmpty())
            CancelarExecute();
        return;
    }
    inserindo_ = alterando_ = false;
    editando(false);
    // Reopening may leave another row current, so the saved one is located by its code and the
    // editors are filled a second time.
    FormShow();
    dm_.cdsColaborador.Locate(u"COD_COL"_s, c.codigo);
    mostraAtual();
}

void TfrmDpColaborador::CancelarExecute()
{
    inserindo_ = alterando_ = false;
    editando(false);
    mostraAtual();
}

void TfrmDpColaborador::ExcluirExecute()
{
    db::Dataset &d = dm_.cdsColaborador;
    // The empty test stands first so that no question is asked when there is nothing to delete.
    if (d.IsEmpty() ||
        !ConfirmacaoSistema(u"Deseja realmente excluír este registro?"_s, u"S"_s))
        return;
    try {
        MostraRecusa(ExcluiColaboradorDP(*d.database(), d.FieldByName(u"COD_COL"_s).AsInteger(),
                                         UsuarioAtualRH()));
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
    }
    // Reloads after success, refusal or exception alike, so the grid shows what the database
    // holds.
    FormShow();
}

// --- Expense types.

TfrmDpTipoDespesa::TfrmDpTipoDespesa(QWidget *parent)
    : JanelaDp(u"TfrmDpTipoDespesa"_s, Caption(), kItemDpTipoDespesa, parent)
{
    // The same build order as the employee window: editors, monta, columns, connections, first
    // load.
    auto *form = new QWidget(this);
    auto *f = new QFormLayout(form);
    dbeCodigo = campo(form, u"dbeCodigo"_s, true);
    dbeNome = campo(form, u"dbeNome"_s);
    dbeNome->setMaxLength(50);
    f->addRow(u"Código"_s, dbeCodigo);
    f->addRow(u"Nome"_s, dbeNome);
    monta(dm_.cdsTipoDesp, form);
    modelo_->setColumns({{u"COD_TIPO"_s, u"Código"_s}, {u"NOME"_s, u"Nome"_s}});
    connect(Novo, &QAction::triggered, this, [this] { NovoExecute(); });
    connect(Alterar, &QAction::triggered, this, [this] { AlterarExecute(); });
    connect(Salvar, &QAction::triggered, this, [this] { SalvarExecute(); });
    connect(Cancelar, &QAction::triggered, this, [this] { CancelarExecute(); });
    connect(Excluir, &QAction::triggered, this, [this] { ExcluirExecute(); });
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
                modelo_->setCurrentRow(i.row());
                mostraAtual();
            });
    FormShow();
}

QString TfrmDpTipoDespesa::Caption()
{
    return u":: Tipo de Despesa ::"_s;
}

void TfrmDpTipoDespesa::FormShow()
{
    dm_.AbreTiposDespesa(db::currentCompany());
    mostraAtual();
}

// An empty dataset blanks both editors without reading a field.
void TfrmDpTipoDespesa::mostraAtual()
{
    db::Dataset &d = dm_.cdsTipoDesp;
    dbeCodigo->setText(d.IsEmpty() ? QString() : d.FieldByName(u"COD_TIPO"_s).AsString());
    dbeNome->setText(d.IsEmpty() ? QString() : d.FieldByName(u"NOME"_s).AsString());
}

// A second Novo during an insert returns at once, so it cannot wipe a name being typed.
void TfrmDpTipoDespesa::NovoExecute()
{
    if (inserindo_)
        return;
    inserindo_ = true;
    dbeCodigo->clear();
    dbeNome->clear();
    editando(true);
    dbeNome->setFocus();
}

void TfrmDpTipoDespesa::AlterarExecute()
{
    if (alterando_ || dm_.cdsTipoDesp.IsEmpty())
        return;
    alterando_ = true;
    editando(true);
    dbeNome->setFocus();
}

void TfrmDpTipoDespesa::SalvarExecute()
{
    if (!inserindo_ && !alterando_)
        return;
    // A new type named "Vale" goes as {0, "Vale"}; an altered type 7 goes with its own code, read
    // from the read-only editor.
    TipoDespesa t{inserindo_ ? 0 : dbeCodigo->text().toInt(), dbeNome->text()};
    RecusaRH r;
    try {
        r = GravaTipoDespesa(db::TRyApplicationContext::ADOConnection(), t, UsuarioAtualRH());
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    // A refused name keeps the edit open; a refusal without a field cancels it and restores the
    // record.
    if (!r.aceita()) {
        MostraRecusa(r, {{u"NOME"_s, dbeNome}});
        if (r.campo.isEmpty())
            CancelarExecute();
        return;
    }
    // Editing has to end before the reload; t.codigo then holds the code used to find the stored
    // row.
    inserindo_ = alterando_ = false;
    editando(false);
    FormShow();
    dm_.cdsTipoDesp.Locate(u"COD_TIPO"_s, t.codigo);
    mostraAtual();
}

// Nothing was written to the dataset, so reading the record again is the whole undo.
void TfrmDpTipoDespesa::CancelarExecute()
{
    inserindo_ = alterando_ = false;
    editando(false);
    mostraAtual();
}

void TfrmDpTipoDespesa::ExcluirExecute()
{
    db::Dataset &d = dm_.cdsTipoDesp;
    if (d.IsEmpty() ||
        !ConfirmacaoSistema(u"Deseja realmente excluír este registro?"_s, u"S"_s))
        return;
    try {
        // The code comes from the dataset's current record, the one selected in the grid, not from
        // the editor's text.
        MostraRecusa(ExcluiTipoDespesa(*d.database(), d.FieldByName(u"COD_TIPO"_s).AsInteger(),
                                       UsuarioAtualRH()));
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
    }
    FormShow();
}

} // namespace tarvo::hr
