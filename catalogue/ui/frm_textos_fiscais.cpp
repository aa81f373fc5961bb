/*
 * Maintains the fiscal texts of the current company: search, insert, alter, save and delete, on
 * top of the maintenance template. The window owns the dataset; the grid and the detail controls
 * both follow it. A dataset observer calls mostraRegistro to copy the row into the controls, and
 * the controls' change signals call gravaCampo to copy values back while the row is being inserted
 * or altered. The flag carregando_ separates the two directions: whoever fills controls from code
 * sets it, so that the resulting signals write nothing. Saving and deleting hand the template's
 * own action as a callback to the functions of fiscal_texts, which apply the rules around it.
 */
#include "catalogue/ui/frm_textos_fiscais.h"

#include "catalogue/fiscal_texts.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QVBoxLayout>

namespace tarvo::catalogue {

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

constexpr int maxDescricao = 250;

// Runs a handler started by the user: a silent abort says nothing, anything else reaches the
// application's handler (an exception must not cross Qt's event dispatch).
using ui::guarded;

// Each item carries its code as data beside the text shown, which is what selecionaCodigo and
// codigoEscolhido work with.
QComboBox *comboDe(QWidget *parent, const char *name, const QList<Opcao> &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    for (const Opcao &o : items)
        box->addItem(o.texto, o.codigo);
    // Adding the first item to an empty combo selects it; going back to -1 keeps a new control
    // from showing a choice nobody made.
    box->setCurrentIndex(-1);
    return box;
}

void selecionaCodigo(QComboBox *box, const QString &code)
{
    // Padding from the database is trimmed before the lookup. A code that is not in the list makes
    // findData return -1, which leaves the combo without a selection.
    box->setCurrentIndex(box->findData(code.trimmed()));
}

QString codigoEscolhido(const QComboBox *box)
{
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

} // namespace

// Shows the current record whenever the list moves, opens, closes or changes state.
class TfrmTextosFiscais::RowObserver : public db::DatasetObserver {
public:
    explicit RowObserver(TfrmTextosFiscais &form) : form_(form) {}
    void datasetNotice(db::Dataset &dataset, db::DatasetNotice notice, int) override
    {
        // While editing, what is typed is the record's: the controls are not read back.
        const bool editing = dataset.State() == db::DatasetState::Insert ||
                             dataset.State() == db::DatasetState::Edit;
        // Only row changes are skipped. State changes still pass, because mostraRegistro is also
        // what enables the controls when an insert or edit begins. Reading back after each
        // keystroke would refill the description and move its cursor.
        if (notice == db::DatasetNotice::RowChanged && editing)
            return;
        guarded([this] { form_.mostraRegistro(); });
    }
    // Nothing to release: the form owns the dataset and removes this observer in its destructor,
    // before the dataset goes.
    void datasetDestroyed(db::Dataset &) override {}

private:
    TfrmTextosFiscais &form_;
};

// Works over the program's shared connection; the other constructor takes the database from its
// caller.
TfrmTextosFiscais::TfrmTextosFiscais(QWidget *parent)
    : TfrmTextosFiscais(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmTextosFiscais::TfrmTextosFiscais(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), textos_(db)
{
    setObjectName(QStringLiteral("frmTextosFiscais"));
    setWindowTitle(QStringLiteral(":: Textos Fiscais ::"));
    setRoutine(sistemaTextosFiscais(), menuTextosFiscais, itemTextosFiscais);

    rdbOpc1->setText(u8("Código"));
    rdbOpc2->setText(u8("Descrição"));
    rdbOpc2->setChecked(true);
    rdbOpc3->setVisible(false);
    ckbSYSFechaDataSet->setChecked(true);
    edtUniqueTable->setText(tabelaTextosFiscais());
    // The last panel of the status bar names the unit.
    const QList<QLabel *> panels = stbPrincipal->findChildren<QLabel *>();
    if (!panels.isEmpty())
        panels.last()->setText(rotinaTextosFiscais());

    textos_.setName(QStringLiteral("adodtsTextosFiscais"));
    textos_.setUpdateTable(tabelaTextosFiscais());
    setDataset(&textos_);
    // The grid moves the dataset only while browsing, so clicking another row does not leave a
    // record that is being edited.
    connect(dbGridMain->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && textos_.State() == db::DatasetState::Browse)
                    model()->setCurrentRow(current.row());
            });
    // The opposite direction, for moves that start in the dataset. Comparing the rows first stops
    // the two connections from calling each other in turn.
    connect(model(), &db::DatasetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != dbGridMain->currentIndex().row())
            dbGridMain->setCurrentIndex(dbGridMain->model()->index(row, 0));
    });
    // Uses clicked rather than toggled, so ticking the box from code loads nothing. Unticking it
    // does nothing here either; the rows stay as they are.
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this](bool all) {
        if (all)
            guarded([this] { abreTextosFiscais(textos_, empresaAtual()); });
    });

    buildDetail();
    rebindActions();
    // Comes after buildDetail because a notice leads straight to mostraRegistro, which uses the
    // detail controls without checking that they exist.
    observer_ = std::make_unique<RowObserver>(*this);
    textos_.addObserver(observer_.get());
    // The first window keeps the registration; a second one opened meanwhile does not replace it.
    if (!ui::instanciaUnica(QStringLiteral("TfrmTextosFiscais")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmTextosFiscais"), this);
    resize(760, 520);
}

TfrmTextosFiscais::~TfrmTextosFiscais()
{
    // The observer and the template are detached by hand because the dataset is a member: it is
    // destroyed before the base class destructor runs, which would otherwise still hold a pointer
    // to it.
    textos_.removeObserver(observer_.get());
    setDataset(nullptr);
    // Repeats what FormClose does, for a window that is destroyed without having been closed.
    ui::retiraInstanciaUnica(QStringLiteral("TfrmTextosFiscais"), this);
}

// Asked from the application context at each call and not stored, so a search, save or delete uses
// the company current at that moment.
int TfrmTextosFiscais::empresaAtual() const
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

bool TfrmTextosFiscais::emEdicao() const
{
    return textos_.State() == db::DatasetState::Insert || textos_.State() == db::DatasetState::Edit;
}

void TfrmTextosFiscais::buildDetail()
{
    auto *form = new QFormLayout(tbsDetalhe);

    dbeCodigo = new QLineEdit(tbsDetalhe);
    dbeCodigo->setObjectName(QStringLiteral("dbeCodigo"));
    dbeCodigo->setReadOnly(true);
    form->addRow(u8("Código"), dbeCodigo);

    dbmDescricao = new QPlainTextEdit(tbsDetalhe);
    dbmDescricao->setObjectName(QStringLiteral("dbmDescricao"));
    dbmDescricao->setTabChangesFocus(true);
    dbmDescricao->installEventFilter(this);
    // QPlainTextEdit has no length limit of its own, so it is applied here: of 260 characters
    // pasted into an empty box, the first 250 stay and are written to the record.
    connect(dbmDescricao, &QPlainTextEdit::textChanged, this, [this] {
        if (carregando_)
            return;
        QString text = dbmDescricao->toPlainText();
        if (text.size() > maxDescricao) {
            text.truncate(maxDescricao);
            // setPlainText emits textChanged again; the flag makes that nested call return at
            // once. The cursor is moved afterwards because setPlainText puts it back at the start.
            carregando_ = true;
            dbmDescricao->setPlainText(text);
            dbmDescricao->moveCursor(QTextCursor::End);
            carregando_ = false;
        }
        guarded([this, text] { gravaCampo(QStringLiteral("DESCRICAO"), text); });
    });
    form->addRow(u8("Descrição"), dbmDescricao);

    dbrgTodosClientes = new QGroupBox(QStringLiteral("Todos os Clientes"), tbsDetalhe);
    dbrgTodosClientes->setObjectName(QStringLiteral("dbrgTodosClientes"));
    auto *todos = new QHBoxLayout(dbrgTodosClientes);
    rbTodosSim = new QRadioButton(QStringLiteral("Sim"), dbrgTodosClientes);
    rbTodosSim->setObjectName(QStringLiteral("rbTodosSim"));
    rbTodosNao = new QRadioButton(u8("Não"), dbrgTodosClientes);
    rbTodosNao->setObjectName(QStringLiteral("rbTodosNao"));
    todos->addWidget(rbTodosSim);
    todos->addWidget(rbTodosNao);
    todos->addStretch(1);
    connect(rbTodosSim, &QRadioButton::toggled, this, [this](bool on) {
        if (!carregando_)
            guarded([this, on] {
                gravaCampo(QStringLiteral("APL_TXT_FIS_TODOS_CLI"),
                           on ? QStringLiteral("S") : QStringLiteral("N"));
            });
    });
    form->addRow(dbrgTodosClientes);

    cbbTotAuxiliar = comboDe(tbsDetalhe, "cbbTotAuxiliar", opcoesTotalizador());
    connect(cbbTotAuxiliar, &QComboBox::currentIndexChanged, this, [this] {
        if (!carregando_)
            guarded([this] { cbbTotAuxiliarChange(); });
    });
    form->addRow(QStringLiteral("Totalizador Auxiliar"), cbbTotAuxiliar);

    // Created empty, since its items depend on the company; recarregaCfops fills it when the
    // window is shown.
    dblcbCfopAux = comboDe(tbsDetalhe, "dblcbCfopAux", {});
    connect(dblcbCfopAux, &QComboBox::currentIndexChanged, this, [this] {
        if (!carregando_)
            guarded(
                [this] { gravaCampo(QStringLiteral("CFOP_AUX"), codigoEscolhido(dblcbCfopAux)); });
    });
    form->addRow(QStringLiteral("CFOP Auxiliar (NFs)"), dblcbCfopAux);

    dbcbbEscrituracao = comboDe(tbsDetalhe, "dbcbbEscrituracao", opcoesEscrituracao());
    connect(dbcbbEscrituracao, &QComboBox::currentIndexChanged, this, [this] {
        if (!carregando_)
            guarded([this] {
                gravaCampo(QStringLiteral("ESCRITURACAO_LV_ICMS"),
                           codigoEscolhido(dbcbbEscrituracao));
            });
    });
    btnAjudaEscrituracao = new QPushButton(QStringLiteral("?"), tbsDetalhe);
    btnAjudaEscrituracao->setObjectName(QStringLiteral("btnAjudaEscrituracao"));
    btnAjudaEscrituracao->setFixedWidth(28);
    connect(btnAjudaEscrituracao, &QPushButton::clicked, this,
            [this] { guarded([this] { btnAjudaEscrituracaoClick(); }); });
    auto *escrituracao = new QHBoxLayout;
    escrituracao->addWidget(dbcbbEscrituracao, 1);
    escrituracao->addWidget(btnAjudaEscrituracao);
    form->addRow(u8("Tipo de Escrituração"), escrituracao);

    dbcbbTribIcmsEcf = comboDe(tbsDetalhe, "dbcbbTribIcmsEcf", opcoesTributacaoEcf());
    connect(dbcbbTribIcmsEcf, &QComboBox::currentIndexChanged, this, [this] {
        if (!carregando_)
            guarded([this] {
                gravaCampo(QStringLiteral("TRIB_ICMS_ECF"), codigoEscolhido(dbcbbTribIcmsEcf));
            });
    });
    form->addRow(u8("Tributação ICMS (ECF)"), dbcbbTribIcmsEcf);

    // Also starts empty; recarregaSituacoes fills it from the database and refreshes it several
    // times during the window's life.
    dblcbTribIcms = comboDe(tbsDetalhe, "dblcbTribIcms", {});
    connect(dblcbTribIcms, &QComboBox::currentIndexChanged, this, [this] {
        if (!carregando_)
            guarded([this] {
                gravaCampo(QStringLiteral("TRIB_ICMS"), codigoEscolhido(dblcbTribIcms));
            });
    });
    form->addRow(u8("Tributação ICMS (NF-e, NFC-e, CF-e - SAT)"), dblcbTribIcms);
}

void TfrmTextosFiscais::rebindActions()
{
    // The template's own handlers are replaced by this window's, which call them in turn.
    rebindAction(actNovo, &TfrmTextosFiscais::actNovoExecute);
    rebindAction(actAlterar, &TfrmTextosFiscais::actAlterarExecute);
    rebindAction(actSalvar, &TfrmTextosFiscais::actSalvarExecute);
    rebindAction(actExcluir, &TfrmTextosFiscais::actExcluirExecute);
}

// Maps a field name, in upper or lower case, to the control that edits it. The yes/no group
// answers with its "Sim" button, and a field without a control gives nullptr.
QWidget *TfrmTextosFiscais::controlForField(const QString &fieldName) const
{
    const QString name = fieldName.toUpper();
    if (name == QLatin1String("COD_FISCAL"))
        return dbeCodigo;
    if (name == QLatin1String("DESCRICAO"))
        return dbmDescricao;
    if (name == QLatin1String("APL_TXT_FIS_TODOS_CLI"))
        return rbTodosSim;
    if (name == QLatin1String("TOT_AUXILIAR"))
        return cbbTotAuxiliar;
    if (name == QLatin1String("CFOP_AUX"))
        return dblcbCfopAux;
    if (name == QLatin1String("ESCRITURACAO_LV_ICMS"))
        return dbcbbEscrituracao;
    if (name == QLatin1String("TRIB_ICMS_ECF"))
        return dbcbbTribIcmsEcf;
    if (name == QLatin1String("TRIB_ICMS"))
        return dblcbTribIcms;
    return nullptr;
}

// The single way from the controls into the record. Outside insert and edit the value is dropped,
// so a stray signal while browsing cannot touch the row.
void TfrmTextosFiscais::gravaCampo(const QString &field, const QVariant &value)
{
    if (carregando_ || !emEdicao())
        return;
    textos_.FieldByName(field).SetValue(value);
}

void TfrmTextosFiscais::mostraRegistro()
{
    carregando_ = true;
    // Clears the flag on every way out, including an exception from a field access; left set, it
    // would make all later input be ignored. It resets to false and not to the earlier value, so a
    // caller cannot count on its own flag surviving this call.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{carregando_};

    const bool editavel = emEdicao();
    // The description becomes read-only instead of disabled, so its text can still be scrolled and
    // selected while browsing.
    dbmDescricao->setReadOnly(!editavel);
    for (QWidget *w :
         std::initializer_list<QWidget *>{dbrgTodosClientes, cbbTotAuxiliar, dblcbCfopAux,
                                          dbcbbEscrituracao, dbcbbTribIcmsEcf, dblcbTribIcms})
        w->setEnabled(editavel);

    // Active is tested first, so a closed dataset is not asked for its rows. A record being
    // inserted counts even when the dataset holds no other; without a record all controls are
    // blanked.
    const bool temRegistro =
        textos_.Active() && (!textos_.IsEmpty() || textos_.State() == db::DatasetState::Insert);
    const auto valor = [this, temRegistro](const char *field) {
        return temRegistro ? textos_.FieldByName(QLatin1String(field)).AsString() : QString();
    };
    dbeCodigo->setText(valor("COD_FISCAL"));
    dbmDescricao->setPlainText(valor("DESCRICAO"));
    const QString todos = valor("APL_TXT_FIS_TODOS_CLI");
    // An exclusive group does not let its checked button be unchecked. Lifting that for a moment
    // lets a blank value leave both buttons off, for example after a record with "S" was shown.
    rbTodosSim->setAutoExclusive(false);
    rbTodosNao->setAutoExclusive(false);
    rbTodosSim->setChecked(todos == QLatin1String("S"));
    rbTodosNao->setChecked(todos == QLatin1String("N"));
    rbTodosSim->setAutoExclusive(true);
    rbTodosNao->setAutoExclusive(true);
    // The empty item stands for a blank totaliser.
    selecionaCodigo(cbbTotAuxiliar, valor("TOT_AUXILIAR"));
    selecionaCodigo(dblcbCfopAux, valor("CFOP_AUX"));
    selecionaCodigo(dbcbbEscrituracao, valor("ESCRITURACAO_LV_ICMS"));
    selecionaCodigo(dbcbbTribIcmsEcf, valor("TRIB_ICMS_ECF"));
    selecionaCodigo(dblcbTribIcms, valor("TRIB_ICMS"));
}

// Rebuilds the ICMS situation list, then selects the record's value again. A choice made during an
// edit survives, because the combo's signal has already written it to the record.
void TfrmTextosFiscais::recarregaSituacoes()
{
    // Clearing and refilling changes the current index; without the flag, an edit in progress
    // would get those passing values in TRIB_ICMS.
    carregando_ = true;
    dblcbTribIcms->clear();
    for (const Opcao &o : situacoesIcms(*textos_.database()))
        dblcbTribIcms->addItem(o.texto, o.codigo);
    carregando_ = false;
    const bool temRegistro =
        textos_.Active() && (!textos_.IsEmpty() || textos_.State() == db::DatasetState::Insert);
    carregando_ = true;
    selecionaCodigo(dblcbTribIcms, temRegistro
                                       ? textos_.FieldByName(QStringLiteral("TRIB_ICMS")).AsString()
                                       : QString());
    carregando_ = false;
}

// Does not restore the selection: after refilling, the first item is current. The caller has to
// run mostraRegistro afterwards, as FormShow does.
void TfrmTextosFiscais::recarregaCfops()
{
    carregando_ = true;
    dblcbCfopAux->clear();
    for (const Opcao &o : cfopsAuxiliares(*textos_.database(), empresaAtual()))
        dblcbCfopAux->addItem(o.texto, o.codigo);
    carregando_ = false;
}

void TfrmTextosFiscais::FormShow()
{
    ui::TfrmTempManut::FormShow();
    // The lists are filled before the final mostraRegistro, since a code can only be selected once
    // its item exists. A dataset that is already open keeps its rows and position.
    recarregaCfops();
    if (!textos_.Active())
        abreTextosFiscais(textos_, empresaAtual());
    recarregaSituacoes();
    mostraRegistro();
}

void TfrmTextosFiscais::FormActivate()
{
    recarregaSituacoes();
}

void TfrmTextosFiscais::changeEvent(QEvent *event)
{
    ui::TfrmTempManut::changeEvent(event);
    // This event arrives on losing activation too, hence the isActiveWindow test. Coming back to
    // the window reloads the situations, so changes made to them elsewhere show up; before the
    // dataset is open there is nothing to refresh.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && textos_.Active())
        guarded([this] { FormActivate(); });
}

void TfrmTextosFiscais::FormClose()
{
    // Unsaved input is discarded before the template closes the window, so the dataset is not left
    // in the middle of an insert or edit.
    if (emEdicao())
        textos_.Cancel();
    ui::TfrmTempManut::FormClose();
    ui::retiraInstanciaUnica(QStringLiteral("TfrmTextosFiscais"), this);
}

void TfrmTextosFiscais::Pesquisar()
{
    // Anything other than the code option searches by description; the third option is hidden in
    // the constructor.
    const CampoPesquisa campo =
        rdbOpc1->isChecked() ? CampoPesquisa::Codigo : CampoPesquisa::Descricao;
    pesquisaTextosFiscais(textos_, empresaAtual(), campo, edtTxtPesquisa->text(),
                          ckbPorSemelhanca->isChecked());
}

// Restricts typing only while searching by code: "7" passes and "a" is refused. Keys without text,
// such as the arrows, and control characters, such as the one Ctrl+V produces, pass so that
// editing keeps working.
bool TfrmTextosFiscais::edtTxtPesquisaKeyPress(int key, const QString &text) const
{
    if (!rdbOpc1->isChecked() || key == Qt::Key_Backspace || text.isEmpty())
        return true;
    for (QChar c : text)
        if (!c.isDigit() && c.isPrint())
            return false;
    return true;
}

bool TfrmTextosFiscais::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Returning true swallows the key before the edit sees it.
        if (watched == edtTxtPesquisa && !edtTxtPesquisaKeyPress(key->key(), key->text()))
            return true;
        // The text is one paragraph: Enter does not break it.
        if (watched == dbmDescricao &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            return true;
    }
    return ui::TfrmTempManut::eventFilter(watched, event);
}

void TfrmTextosFiscais::actNovoExecute()
{
    // The totaliser shown is written to the new text.
    const QString totalizador = codigoEscolhido(cbbTotAuxiliar);
    ui::TfrmTempManut::actNovoExecute();
    // The template may have declined to start; the defaults are written only if a new row is
    // really there.
    if (textos_.State() != db::DatasetState::Insert)
        return;
    textos_.FieldByName(QStringLiteral("APL_TXT_FIS_TODOS_CLI")).SetValue(QStringLiteral("S"));
    textos_.FieldByName(QStringLiteral("TOT_AUXILIAR")).SetValue(totalizador);
    // The observer ignores row changes during an insert, so the defaults just set need this
    // explicit call to appear.
    mostraRegistro();
    dbmDescricao->setFocus();
}

void TfrmTextosFiscais::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (textos_.State() != db::DatasetState::Edit)
        return;
    mostraRegistro();
    // Runs after the controls show the row, so the user chooses from a fresh list with the
    // record's own situation still selected.
    recarregaSituacoes();
    dbmDescricao->setFocus();
}

void TfrmTextosFiscais::cbbTotAuxiliarChange()
{
    const QString chosen = cbbTotAuxiliar->currentText();
    // Stores the first character of the text shown, not the item's data: "X - text" writes "X". As
    // mostraRegistro finds the item again by its data, an option's text has to begin with its
    // one-character code. The empty item writes a blank.
    gravaCampo(QStringLiteral("TOT_AUXILIAR"), chosen.isEmpty() ? QString() : chosen.left(1));
}

void TfrmTextosFiscais::btnAjudaEscrituracaoClick()
{
    MensagemSistema(msgAjudaTipoEscrituracao(), QStringLiteral("I"));
}

void TfrmTextosFiscais::actSalvarExecute()
{
    if (!emEdicao())
        return;
    // Pending typing reaches the record before the checks.
    pgcPrincipal->setFocus();
    // Reloads the situations so that the list offered is current if the tax situation is refused
    // below.
    recarregaSituacoes();

    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const Operador op{empresaAtual(), user.userCode, user.name};
    // The template's save is passed as a callback, so gravaTextoFiscal decides when it runs. The
    // qualified name matters: a plain actSalvarExecute() would dispatch back to this method and
    // recurse.
    switch (gravaTextoFiscal(textos_, op, [this] { ui::TfrmTempManut::actSalvarExecute(); })) {
    case Verificacao::TributacaoInvalida:
        MensagemSistema(msgTributacaoInvalida(), QStringLiteral("E"));
        // Focus moves to the combo at fault before the second message, which shows the valid
        // table, so the user returns to the right control on closing it.
        dblcbTribIcms->setFocus();
        MensagemSistema(msgTabelaTributacaoIcms(), QStringLiteral("I"));
        return;
    case Verificacao::TipoEscrituracaoInvalido:
        MensagemSistema(msgTipoEscrituracaoInvalido(), QStringLiteral("E"));
        dbcbbEscrituracao->setFocus();
        btnAjudaEscrituracaoClick();
        return;
    // Only an accepted record goes on to the refresh below; both refusals return with the controls
    // untouched.
    case Verificacao::Aceita:
        break;
    }
    mostraRegistro();
}

void TfrmTextosFiscais::actExcluirExecute()
{
    if (!textos_.Active() || textos_.IsEmpty()) {
        // The template tells the user a search must come first.
        ui::TfrmTempManut::actExcluirExecute();
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const Operador op{empresaAtual(), user.userCode, user.name};
    const Exclusao result = excluiTextoFiscal(textos_, op, [this] {
        ui::TfrmTempManut::actExcluirExecute();
        // The template reports its outcome only through the status text, so success is read from
        // there. The comparison is exact: the word has no accent, and if the template's wording
        // changed, a completed deletion would be reported as not done.
        return statusText() == QLatin1String("Excluido");
    });
    // Only a text still in use gets a message from this window; any other result ends without one
    // here.
    if (result == Exclusao::EmUso)
        MensagemSistema(msgTextoFiscalVinculado(), QStringLiteral("E"));
}

// Registers a factory under the class name, so the window can be created by name; windows made
// this way have no parent and use the shared connection.
void registerFiscalTextsWindow()
{
    registerFormClass(QStringLiteral("TfrmTextosFiscais"),
                      []() -> QWidget * { return new TfrmTextosFiscais(nullptr); });
}

} // namespace tarvo::catalogue
