/*
 * Runs the older register windows for classes, brands, units and makers as one shared form, with
 * small subclasses adding their own fields. The base constructor picks one dataset of the stock
 * module, opens it if needed and builds toolbar, grid and editors. Adding or changing a row puts
 * the dataset in insert or edit state and sets a mode flag; saving hands the row and the typed
 * description to SalvaCadastroAntigo, and a refusal keeps the window in that mode. Subclasses join
 * in through newRow, showRow, checkFields and afterSave. The mode flags, the dataset state and
 * setBrowsing have to change together.
 */
#include "catalogue/ui/older_registers.h"

#include "catalogue/ui/tf_grupos.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"
#include "stock/tdm_est.h"
#include "stock/ui/stock_windows.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::catalogue {

namespace {

// Makers have no case of their own: Cadastro::Fabricantes leaves through default and gets
// tbFabric, as would a value added to the enum without a case here. The result is a reference into
// the module, so it lives only as long as est does.
db::Dataset &datasetOf(stock::Tdm_est &est, Cadastro cadastro)
{
    switch (cadastro) {
    case Cadastro::Classes:
        return est.tbclasse;
    case Cadastro::Marcas:
        return est.tbmarcas;
    case Cadastro::Unidades:
        return est.tbUnid;
    case Cadastro::Mercadoria:
        return est.tbgrupos;
    default:
        break;
    }
    return est.tbFabric;
}

// Makers carry a fixed title here; the other registers take theirs from cadastroInfo.
QString captionOf(Cadastro cadastro)
{
    return cadastro == Cadastro::Fabricantes ? QStringLiteral(":: Fabricante ::")
                                             : cadastroInfo(cadastro).titulo;
}

// The action goes to both the window and the bar. WidgetWithChildrenShortcut looks at the widgets
// an action was added to, so with the bar alone the keys would work only while the focus is inside
// the toolbar. The same context keeps two open registers from competing for one key, since only
// the one holding the focus answers.
QAction *toolAction(QWidget *window, QToolBar *bar, const char *name, const QString &text,
                    const QKeySequence &shortcut)
{
    auto *action = new QAction(text, window);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window->addAction(action);
    bar->addAction(action);
    return action;
}

// Form(nullptr) selects the constructor that takes a parent, as a null pointer cannot bind to the
// Tdm_est reference of the other one. A window made by class name therefore looks for the shared
// module or builds its own.
template <typename Form> void registerOlder(const QString &className)
{
    registerFormClass(className, []() -> QWidget * { return new Form(nullptr); });
}

// A module of its own over the application's connection, when none is given or shared.
std::unique_ptr<stock::Tdm_est> ownModuleIfNeeded(stock::Tdm_est *given)
{
    // An empty result means that a given or a shared module exists. The constructor relies on
    // this: with est null and no own module, it dereferences programStockModule() without another
    // test.
    if (given || stock::programStockModule())
        return {};
    return std::make_unique<stock::Tdm_est>(db::TRyApplicationContext::ADOConnection());
}

} // namespace

// The initializers build on each other: est_ looks at ownModule_, and rows_ is taken out of est_.
// Members are initialized in the order of their declaration, so the class must declare them in
// this order. A module that was given or shared is only referenced and has to outlive the window.
TF_CadastroAntigo::TF_CadastroAntigo(Cadastro cadastro, stock::Tdm_est *est, QWidget *parent)
    : QWidget(parent), cadastro_(cadastro), ownModule_(ownModuleIfNeeded(est)),
      est_(est          ? *est
           : ownModule_ ? *ownModule_
                        : *stock::programStockModule()),
      rows_(datasetOf(est_, cadastro))
{
    const CadastroInfo &i = cadastroInfo(cadastro);
    // Drops the first three characters of the table name and lowers the rest: a table called
    // ABC_ITEM would give F__item.
    setObjectName(QStringLiteral("F_") + i.tabela.mid(3).toLower());
    setWindowTitle(captionOf(cadastro));
    // Closing destroys the window, and the destructor then gives the dataset back. Pointers kept
    // to a window of this kind are invalid after close().
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    novo = toolAction(this, ToolBar1, "novo", QStringLiteral("Novo"),
                      QKeySequence(Qt::CTRL | Qt::Key_N));
    alterar = toolAction(this, ToolBar1, "alterar", QStringLiteral("Alterar"),
                         QKeySequence(Qt::CTRL | Qt::Key_A));
    salvar = toolAction(this, ToolBar1, "salvar", QStringLiteral("Salvar"),
                        QKeySequence(Qt::CTRL | Qt::Key_S));
    Cancelar = toolAction(this, ToolBar1, "Cancelar", QStringLiteral("Cancelar"),
                          QKeySequence(Qt::CTRL | Qt::Key_C));
    excluir = toolAction(this, ToolBar1, "excluir", QStringLiteral("Excluir"),
                         QKeySequence(Qt::CTRL | Qt::Key_E));
    Pesquisa = toolAction(this, ToolBar1, "Pesquisa", QStringLiteral("Pesquisa"),
                          QKeySequence(Qt::CTRL | Qt::Key_P));
    Imprimir = toolAction(this, ToolBar1, "Imprimir", QStringLiteral("Imprimir"),
                          QKeySequence(Qt::CTRL | Qt::Key_I));
    layout->addWidget(ToolBar1);
    // Ties an action to a member function through a member pointer, so that the handlers run
    // inside ui::guarded without repeating the wrapper for each action.
    const auto bind = [this](QAction *action, void (TF_CadastroAntigo::*handler)()) {
        connect(action, &QAction::triggered, this,
                [this, handler] { ui::guarded([this, handler] { (this->*handler)(); }); });
    };
    bind(novo, &TF_CadastroAntigo::novoExecute);
    bind(alterar, &TF_CadastroAntigo::alterarExecute);
    bind(salvar, &TF_CadastroAntigo::salvarExecute);
    bind(Cancelar, &TF_CadastroAntigo::CancelarExecute);
    bind(excluir, &TF_CadastroAntigo::excluirExecute);

    // The company's rows by description; the statement the module had comes back at close.
    if (!rows_.Active()) {
        // Set only when this window opens the dataset. One that was already active keeps its
        // statement and its rows, and the destructor leaves it open, because somebody else is
        // using it.
        openedDataset_ = true;
        previousSql_ = rows_.sql();
        rows_.setSql(QStringLiteral("SELECT * FROM %1 WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY "
                                    "DESCRICAO%2")
                         .arg(i.tabela, db::textCollationClause(rows_.database()->engine())));
        rows_.Open();
    }
    // Hides all columns but the key and DESCRICAO. The loop also runs for a dataset that was open
    // before, so the grid looks the same either way.
    for (int n = 0; n < rows_.FieldCount(); ++n) {
        db::Field &field = rows_.Fields(n);
        const bool code = field.FieldName() == i.chave;
        const bool description = field.FieldName() == QLatin1String("DESCRICAO");
        field.SetVisible(code || description);
        if (code)
            field.SetDisplayLabel(QStringLiteral("Código"));
        if (description)
            field.SetDisplayLabel(QStringLiteral("Descrição"));
    }

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    model_ = new db::DatasetModel(&rows_, this);
    model_->setReadOnly(true);
    DBGrid1->setModel(model_);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // The grid moves the dataset only while it is browsing. Append can shift the
                // current row before setBrowsing disables the grid, and following that signal
                // would move the dataset in the middle of an insert.
                if (current.isValid() && rows_.State() == db::DatasetState::Browse)
                    model_->setCurrentRow(current.row());
            });
    layout->addWidget(DBGrid1, 1);

    editors_ = new QVBoxLayout;
    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setReadOnly(!i.chaveDigitada);
    edtDes = new QLineEdit(this);
    edtDes->setObjectName(QStringLiteral("edtDes"));
    // Brands take 15 characters, the other registers 30.
    edtDes->setMaxLength(cadastro == Cadastro::Marcas ? 15 : 30);
    // Uppercases while typing. setText emits textChanged but not textEdited, so the handler does
    // not call itself; it also sends the cursor to the end, hence the saved position. Typing "x"
    // in the middle of "ABCD" gives "ABXCD" with the cursor still behind the X.
    for (QLineEdit *edit : {edtCodigo, edtDes})
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
            if (text != text.toUpper()) {
                const int cursor = edit->cursorPosition();
                edit->setText(text.toUpper());
                edit->setCursorPosition(cursor);
            }
        });
    if (i.chaveDigitada) {
        edtCodigo->setMaxLength(4); // the column holds 4
        // Connected after the uppercase handler and therefore run after it. It reads the field
        // instead of the signal's argument, which still holds the text as typed, so the row gets
        // the uppercase code. Outside an insert the key is never written from here.
        connect(edtCodigo, &QLineEdit::textEdited, this, [this, key = i.chave] {
            if (rows_.State() == db::DatasetState::Insert)
                rows_.FieldByName(key).SetValue(edtCodigo->text().trimmed());
        });
    }
    const auto row = [this](const QString &label, QWidget *editor) {
        auto *line = new QHBoxLayout;
        line->addWidget(new QLabel(label, this));
        line->addWidget(editor, 1);
        editors_->addLayout(line);
    };
    row(QStringLiteral("Código"), edtCodigo);
    row(QStringLiteral("Descrição"), edtDes);
    layout->addLayout(editors_);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    connect(btnFechar, &QPushButton::clicked, this, &TF_CadastroAntigo::btnFecharClick);
    layout->addWidget(btnFechar, 0, Qt::AlignRight);
    // Sets the starting state without calling showRow: during this constructor the subclass part
    // does not exist yet, and its check boxes or combo box are created later by build(). The row
    // is first shown from FormShow.
    setBrowsing(true);
}

TF_CadastroAntigo::~TF_CadastroAntigo()
{
    // The model is a child of the widget and is deleted after the members, the own module
    // included. Detaching it first keeps it from holding a dataset that is closed or already
    // destroyed.
    model_->setDataset(nullptr);
    // An unfinished insert or edit is dropped here, before the close, so leaving the window in the
    // middle of a change saves nothing from it.
    if (openedDataset_ && rows_.Active()) {
        if (rows_.State() != db::DatasetState::Browse)
            rows_.Cancel();
        rows_.Close();
    }
    // Depends on the flag alone: the earlier statement is put back even if the dataset was closed
    // by someone else in the meantime.
    if (openedDataset_)
        rows_.setSql(previousSql_);
}

// Editors land below the code and description, since editors_ already sits in the window's layout
// above the close button. Call it after the base constructor, which creates editors_.
void TF_CadastroAntigo::addEditor(QWidget *editor)
{
    editors_->addWidget(editor);
}

int TF_CadastroAntigo::currentCompany() const
{
    return db::currentCompany();
}

// Switches between browsing and editing: the grid and the actions that start something are enabled
// exactly when save and cancel are not. It does not touch insertMode_ or alterMode_, so callers
// set those themselves.
void TF_CadastroAntigo::setBrowsing(bool browsing)
{
    novo->setEnabled(browsing);
    alterar->setEnabled(browsing);
    excluir->setEnabled(browsing);
    salvar->setEnabled(!browsing);
    Cancelar->setEnabled(!browsing);
    DBGrid1->setEnabled(browsing);
}

void TF_CadastroAntigo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Running FormShow then would call setBrowsing(true) in the middle of an edit.
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

void TF_CadastroAntigo::closeEvent(QCloseEvent *event)
{
    event->accept();
}

void TF_CadastroAntigo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TF_CadastroAntigo::FormShow()
{
    setBrowsing(true);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    ui::AplicaPermissoesPorRotina(*rows_.database(), user.userCode, currentCompany(),
                                  sistemaCadastros(), rotinaCadastroAntigo(cadastro_), novo,
                                  alterar, excluir);
    showRow();
}

void TF_CadastroAntigo::novoExecute()
{
    // The same guard stands in the other handlers: a second Append or Edit must not start while
    // one is pending.
    if (insertMode_ || alterMode_)
        return;
    rows_.Append();
    rows_.FieldByName(QStringLiteral("COD_EMP")).SetValue(currentCompany());
    // Keys that are not typed start at 0, so the row reaches SalvaCadastroAntigo with a 0 in the
    // key. Typed keys are filled in by the handler on edtCodigo.
    if (!cadastroInfo(cadastro_).chaveDigitada)
        rows_.FieldByName(cadastroInfo(cadastro_).chave).SetValue(0);
    // Has to follow Append, because the subclass writes its defaults into the new row.
    newRow();
    setBrowsing(false);
    insertMode_ = 1;
    // clear() does not emit textEdited, so emptying the fields leaves the values just set in the
    // row alone.
    edtDes->clear();
    edtCodigo->clear();
    (cadastro_ == Cadastro::Unidades ? edtCodigo : edtDes)->setFocus();
}

// Opens the current row for editing and copies key and description into the editors. The
// description travels back only through the text given to SalvaCadastroAntigo; typing in edtDes
// does not write to the row.
void TF_CadastroAntigo::alterarExecute()
{
    if (insertMode_ || alterMode_ || rows_.IsEmpty())
        return;
    rows_.Edit();
    alterMode_ = 1;
    edtCodigo->setText(rows_.FieldByName(cadastroInfo(cadastro_).chave).AsString());
    // The code names the row products point to: it stays as it is.
    edtCodigo->setReadOnly(true);
    edtDes->setText(rows_.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed());
    if (cadastro_ == Cadastro::Fabricantes)
        rows_.FieldByName(QStringLiteral("COD_EMP")).SetValue(currentCompany());
    showRow();
    edtDes->setFocus();
    setBrowsing(false);
}

// Classes and brands show a plain box under the window's own title, the other registers the system
// message. ask() makes the same split for questions.
void TF_CadastroAntigo::refusal(const QString &message)
{
    if (cadastro_ == Cadastro::Classes || cadastro_ == Cadastro::Marcas) {
        MessageRequest box;
        box.caption = windowTitle();
        box.text = message;
        box.buttons = {MessageButton::Ok};
        messagePresenter().present(box);
    } else {
        MensagemSistema(message, QStringLiteral("I"));
    }
}

void TF_CadastroAntigo::salvarExecute()
{
    if (!insertMode_ && !alterMode_)
        return;
    // Tests the trimmed text, so a description of three blanks is refused like an empty one. This
    // and checkFields run before anything is saved, and a failed check leaves the mode unchanged.
    if (edtDes->text().trimmed().isEmpty()) {
        MensagemSistema(QStringLiteral("Informe a descrição"), QStringLiteral("I"));
        edtDes->setFocus();
        return;
    }
    if (!checkFields())
        return;
    ToolBar1->setFocus();
    writeRow();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const Recusa recusa =
        SalvaCadastroAntigo(rows_, cadastro_, currentCompany(), user.userCode, edtDes->text());
    // Only an accepted save ends the mode. After a refusal the flags, the buttons and the typed
    // text stay, so the user can correct the entry and save again.
    if (recusa.aceita()) {
        setBrowsing(true);
        insertMode_ = 0;
        alterMode_ = 0;
        edtDes->clear();
        edtCodigo->clear();
        edtCodigo->setReadOnly(!cadastroInfo(cadastro_).chaveDigitada);
    }
    // Runs after a refusal too, and before the message, so the lists a subclass reopens are
    // already fresh when the message appears.
    afterSave();
    if (!recusa.aceita())
        refusal(recusa.mensagem);
}

void TF_CadastroAntigo::CancelarExecute()
{
    // Cancels first, so that showRow at the end reads the stored values and not the abandoned
    // ones.
    if (rows_.State() != db::DatasetState::Browse)
        rows_.Cancel();
    insertMode_ = 0;
    alterMode_ = 0;
    edtDes->clear();
    edtCodigo->clear();
    // Undoes the read-only state alterarExecute put on the code; without this a typed code could
    // not be entered at the next insert.
    edtCodigo->setReadOnly(!cadastroInfo(cadastro_).chaveDigitada);
    setBrowsing(true);
    showRow();
}

bool TF_CadastroAntigo::ask(const QString &question)
{
    if (cadastro_ == Cadastro::Classes || cadastro_ == Cadastro::Marcas) {
        MessageRequest box;
        box.caption = QStringLiteral("ATENÇÃO");
        box.text = question;
        box.icon = MessageIcon::Question;
        box.buttons = {MessageButton::Yes, MessageButton::No};
        box.defaultButton = MessageButton::Yes;
        return messagePresenter().present(box) == MessageButton::Yes;
    }
    return ConfirmacaoSistema(question, QStringLiteral("S"));
}

void TF_CadastroAntigo::excluirExecute()
{
    if (insertMode_ || alterMode_ || rows_.IsEmpty())
        return;
    // Shows the description of the row in question while the user decides. Each way out of the
    // method below clears it again.
    edtDes->setText(rows_.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed());
    // Rows still named by products stay.
    const Recusa inUse = VerificaExclusao(rows_, cadastro_);
    // Checked before the question, so the user is not asked to confirm a deletion that is refused
    // anyway.
    if (!inUse.aceita()) {
        MensagemSistema(inUse.mensagem, inUse.tipo);
        edtDes->clear();
        return;
    }
    QString question = QStringLiteral("Deseja excluir este registro?");
    if (cadastro_ == Cadastro::Classes)
        question = QStringLiteral("Deseja excluir esta classe?");
    else if (cadastro_ == Cadastro::Marcas)
        question = QStringLiteral("Deseja excluir esta marca?");
    else if (cadastro_ == Cadastro::Mercadoria)
        question = QStringLiteral("Deseja realmente excluir este registro?");
    const bool yes = ask(question);
    if (yes) {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        const Recusa recusa =
            ExcluiCadastroAntigo(rows_, cadastro_, currentCompany(), user.userCode);
        if (!recusa.aceita())
            MensagemSistema(recusa.mensagem, recusa.tipo);
        // Reached after a refused deletion as well: the window returns to browsing whether or not
        // the row went.
        insertMode_ = 0;
        alterMode_ = 0;
        setBrowsing(true);
        edtCodigo->clear();
    }
    edtDes->clear();
    if (cadastro_ == Cadastro::Fabricantes || cadastro_ == Cadastro::Mercadoria)
        afterSave(); // the maker and group lists are read again whatever the answer
}

void TF_CadastroAntigo::btnFecharClick()
{
    close();
}

// --- Classes.

TF_classes::TF_classes(QWidget *parent) : TF_CadastroAntigo(Cadastro::Classes, nullptr, parent)
{
    build();
}

TF_classes::TF_classes(stock::Tdm_est &est, QWidget *parent)
    : TF_CadastroAntigo(Cadastro::Classes, &est, parent)
{
    build();
}

// Called by both constructors, because FormShow later reaches showRow, which uses the two boxes
// without testing them.
void TF_classes::build()
{
    setToolTip(QStringLiteral("Cadastro de classes"));
    chkImpEtiq = new QCheckBox(QStringLiteral("Imprime etiqueta"), this);
    chkImpEtiq->setObjectName(QStringLiteral("chkImpEtiq"));
    chkImpLista = new QCheckBox(QStringLiteral("Imprime lista de preço"), this);
    chkImpLista->setObjectName(QStringLiteral("chkImpLista"));
    addEditor(chkImpEtiq);
    addEditor(chkImpLista);
    const auto bind = [this](QCheckBox *box, const char *field) {
        // clicked comes from the user only; setChecked in showRow does not emit it, so displaying
        // a row never writes to it. While browsing, a click leaves the row unchanged.
        connect(box, &QCheckBox::clicked, this, [this, box, field] {
            if (rows().State() != db::DatasetState::Browse)
                rows()
                    .FieldByName(QLatin1String(field))
                    .SetValue(box->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
        });
    };
    bind(chkImpEtiq, "IMP_ETIQ");
    bind(chkImpLista, "IMP_LISTA");
}

void TF_classes::newRow()
{
    // A new class starts without labels and on the price list; showRow then brings the boxes in
    // line with the row.
    rows().FieldByName(QStringLiteral("IMP_ETIQ")).SetValue(QStringLiteral("N"));
    rows().FieldByName(QStringLiteral("IMP_LISTA")).SetValue(QStringLiteral("S"));
    showRow();
}

void TF_classes::showRow()
{
    const bool hasRow = rows().Active() && !rows().IsEmpty();
    chkImpEtiq->setChecked(hasRow && rows().FieldByName(QStringLiteral("IMP_ETIQ")).AsString() ==
                                         QLatin1String("S"));
    chkImpLista->setChecked(hasRow && rows().FieldByName(QStringLiteral("IMP_LISTA")).AsString() ==
                                          QLatin1String("S"));
}

// Closes and reopens the lookup list so that it reads the classes again after a save.
void TF_classes::afterSave()
{
    est().adodtsLckClasse.Close();
    est().adodtsLckClasse.Open();
}

// --- Brands and units.

TF_marcas::TF_marcas(QWidget *parent) : TF_CadastroAntigo(Cadastro::Marcas, nullptr, parent) {}

TF_marcas::TF_marcas(stock::Tdm_est &est, QWidget *parent)
    : TF_CadastroAntigo(Cadastro::Marcas, &est, parent)
{
}

TF_unidades::TF_unidades(QWidget *parent) : TF_CadastroAntigo(Cadastro::Unidades, nullptr, parent)
{
}

TF_unidades::TF_unidades(stock::Tdm_est &est, QWidget *parent)
    : TF_CadastroAntigo(Cadastro::Unidades, &est, parent)
{
}

void TF_unidades::newRow()
{
    // The container flags the table needs: a new unit is no container.
    rows().FieldByName(QStringLiteral("EXIGE_VASILHAME")).SetValue(QStringLiteral("N"));
    rows().FieldByName(QStringLiteral("VASILHAME")).SetValue(QStringLiteral("N"));
}

// --- Makers.

TF_fabricante::TF_fabricante(QWidget *parent)
    : TF_CadastroAntigo(Cadastro::Fabricantes, nullptr, parent)
{
    build();
}

TF_fabricante::TF_fabricante(stock::Tdm_est &est, QWidget *parent)
    : TF_CadastroAntigo(Cadastro::Fabricantes, &est, parent)
{
    build();
}

void TF_fabricante::build()
{
    cmbHabCompras = new QComboBox(this);
    cmbHabCompras->setObjectName(QStringLiteral("cmbHabCompras"));
    cmbHabCompras->addItems({QStringLiteral("S"), QStringLiteral("N")});
    // Adding items to an empty combo box selects the first one, which would show "S" before any
    // row was read.
    cmbHabCompras->setCurrentIndex(-1);
    auto *line = new QWidget(this);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Hab. Compras"), line));
    layout->addWidget(cmbHabCompras, 1);
    addEditor(line);
    // activated fires on a choice by the user, even of the value already shown, and not on
    // setCurrentIndex, so showRow cannot write back into the row.
    connect(cmbHabCompras, &QComboBox::activated, this, [this] {
        if (rows().State() != db::DatasetState::Browse)
            rows()
                .FieldByName(QStringLiteral("HAB_PARA_COMPRAS"))
                .SetValue(cmbHabCompras->currentText());
    });
}

void TF_fabricante::newRow()
{
    showRow();
}

void TF_fabricante::showRow()
{
    // The insert state counts as having a row, so a maker being added is read even when the table
    // holds none yet.
    const bool hasRow =
        rows().Active() && (!rows().IsEmpty() || rows().State() == db::DatasetState::Insert);
    const QString value =
        hasRow ? rows().FieldByName(QStringLiteral("HAB_PARA_COMPRAS")).AsString().trimmed()
               : QString();
    // "S" gives index 0 and "N" index 1. A blank value, like that of a row not yet filled in, is
    // not in the list: findText returns -1 and nothing is selected.
    cmbHabCompras->setCurrentIndex(cmbHabCompras->findText(value));
}

// Looks at the row and not at the combo box. A new maker with the field still blank is refused
// until the user picks a value, since newRow sets no default.
bool TF_fabricante::checkFields()
{
    if (!rows().FieldByName(QStringLiteral("HAB_PARA_COMPRAS")).AsString().trimmed().isEmpty())
        return true;
    MensagemSistema(QStringLiteral("Informe Hab. Compras"), QStringLiteral("I"));
    cmbHabCompras->setFocus();
    return false;
}

void TF_fabricante::afterSave()
{
    est().adodtsLckFabricante.Close();
    est().adodtsLckFabricante.Open();
}

// Must run before one of these windows is requested by class name. The group window is registered
// here too, though its class comes from its own header.
void registerOlderRegisterWindows()
{
    registerOlder<TF_classes>(QStringLiteral("TF_classes"));
    registerOlder<TF_marcas>(QStringLiteral("TF_marcas"));
    registerOlder<TF_unidades>(QStringLiteral("TF_unidades"));
    registerOlder<TF_fabricante>(QStringLiteral("TF_fabricante"));
    registerOlder<TF_grupos>(QStringLiteral("TF_grupos"));
}

} // namespace tarvo::catalogue
