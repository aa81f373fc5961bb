#include "stock/ui/f_side_register.h"
#include "framework/db/text_collation.h"
#include "stock/ui/stock_windows.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_frame.h"
#include "stock/tdm_est.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

std::function<void()> &stockSectorsChangedHook()
{
    static std::function<void()> hook;
    return hook;
}

using ui::guarded;

QString flag(bool checked)
{
    return checked ? QStringLiteral("S") : QStringLiteral("N");
}

// The grid shows the code and the description only.
class CodeAndDescription : public QSortFilterProxyModel {
public:
    CodeAndDescription(db::DatasetModel *source, QString codeColumn, QObject *parent)
        : QSortFilterProxyModel(parent), source_(source), codeColumn_(std::move(codeColumn))
    {
        setSourceModel(source);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            if (const db::Field *field = source_->fieldAt(sourceColumn(section)))
                return isCode(*field) ? QStringLiteral("Código") : QStringLiteral("Descrição");
        }
        return QSortFilterProxyModel::headerData(section, orientation, role);
    }

protected:
    bool filterAcceptsColumn(int column, const QModelIndex &) const override
    {
        const db::Field *field = source_->fieldAt(column);
        return field && (isCode(*field) || field->FieldName().compare(QLatin1String("DESCRICAO"),
                                                                      Qt::CaseInsensitive) == 0);
    }

private:
    bool isCode(const db::Field &field) const
    {
        return field.FieldName().compare(codeColumn_, Qt::CaseInsensitive) == 0;
    }
    // The source column shown at a section.
    int sourceColumn(int section) const
    {
        int shown = -1;
        for (int c = 0; c < source_->columnCount(); ++c)
            if (filterAcceptsColumn(c, {}) && ++shown == section)
                return c;
        return -1;
    }

    db::DatasetModel *source_;
    QString codeColumn_;
};

void upperCaseEdit(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(cursor);
        }
    });
}

QAction *toolAction(QWidget *window, QToolBar *bar, const char *name, const QString &text,
                    const QKeySequence &shortcut)
{
    auto *action = new QAction(text, window);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window->addAction(action);
    bar->addAction(action);
    return action;
}

} // namespace

void setStockSectorsChangedHook(std::function<void()> stockSectorsChanged)
{
    stockSectorsChangedHook() = std::move(stockSectorsChanged);
}

namespace {

template <typename Form> void registerSideRegister(const QString &className)
{
    registerFormClass(className, []() -> QWidget * {
        if (Tdm_est *shared = programStockModule())
            return new Form(*shared);
        auto own = std::make_unique<Tdm_est>(db::TRyApplicationContext::ADOConnection());
        Tdm_est &module = *own;
        return new Form(module, nullptr, std::move(own));
    });
}

} // namespace

void registerSideRegisterWindows()
{
    registerSideRegister<TF_tipos>(QStringLiteral("TF_tipos"));
    registerSideRegister<TF_Embalagem>(QStringLiteral("TF_Embalagem"));
    registerSideRegister<TF_local>(QStringLiteral("TF_local"));
    registerSideRegister<TF_SetorEstoque>(QStringLiteral("TF_SetorEstoque"));
}

TF_SideRegister::TF_SideRegister(SideRegister kind, Tdm_est &est, QWidget *parent,
                                 std::unique_ptr<Tdm_est> own)
    : QWidget(parent), kind_(kind), ownModule_(std::move(own)),
      rows_(sideRegisterDataset(est, kind))
{
    const SideRegisterInfo &i = info();
    setObjectName(i.formName);
    setWindowTitle(i.caption);
    setAttribute(Qt::WA_DeleteOnClose);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFocusPolicy(Qt::StrongFocus);
    actNovo = toolAction(this, ToolBar1, "actNovo", QStringLiteral("Novo"),
                         QKeySequence(Qt::CTRL | Qt::Key_N));
    actAlterar = toolAction(this, ToolBar1, "actAlterar", QStringLiteral("Alterar"),
                            QKeySequence(Qt::CTRL | Qt::Key_A));
    actSalvar = toolAction(this, ToolBar1, "actSalvar", QStringLiteral("Salvar"),
                           QKeySequence(Qt::CTRL | Qt::Key_S));
    actCancelar = toolAction(this, ToolBar1, "actCancelar", QStringLiteral("Cancelar"),
                             QKeySequence(Qt::CTRL | Qt::Key_C));
    actExcluir = toolAction(this, ToolBar1, "actExcluir", QStringLiteral("Excluir"),
                            QKeySequence(Qt::CTRL | Qt::Key_E));
    ToolBar1->addSeparator();
    // Search and print have no handler.
    actPesquisa = toolAction(this, ToolBar1, "actPesquisa", QStringLiteral("Pesquisa"),
                             QKeySequence(Qt::CTRL | Qt::Key_P));
    actImprimir = toolAction(this, ToolBar1, "actImprimir", QStringLiteral("Imprimir"),
                             QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(actNovo, &QAction::triggered, this, [this] { guarded([this] { actNovoExecute(); }); });
    connect(actAlterar, &QAction::triggered, this,
            [this] { guarded([this] { actAlterarExecute(); }); });
    connect(actSalvar, &QAction::triggered, this,
            [this] { guarded([this] { actSalvarExecute(); }); });
    connect(actCancelar, &QAction::triggered, this,
            [this] { guarded([this] { actCancelarExecute(); }); });
    connect(actExcluir, &QAction::triggered, this,
            [this] { guarded([this] { actExcluirExecute(); }); });

    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setReadOnly(true);
    edtDescricao = new QLineEdit(this);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    if (i.plainDescriptionEdit) {
        edtDescricao->setMaxLength(15);
        upperCaseEdit(edtDescricao);
    }

    grdRegistros = new QTableView(this);
    grdRegistros->setObjectName(QStringLiteral("grdRegistros"));
    grdRegistros->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRegistros->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRegistros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRegistros->horizontalHeader()->setStretchLastSection(true);

    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    auto *escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->addPermanentWidget(new QLabel(this), 1);
    lblUnidade = new QLabel(i.unitName, this);
    lblUnidade->setObjectName(QStringLiteral("lblUnidade"));
    StatusBar1->addPermanentWidget(lblUnidade);
    ui::hideInternalNamePanel(lblUnidade);
    ui::addUserPanel(StatusBar1);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Código"), edtCodigo);
    form->addRow(QStringLiteral("Descrição"), edtDescricao);
    editors_ = new QVBoxLayout;
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar1);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addLayout(form);
    body->addLayout(editors_);
    body->addWidget(grdRegistros, 1);
    body->addLayout(bottom);
    layout->addLayout(body, 1);
    layout->addWidget(StatusBar1);

    // Opening: this window opens the register only when no one has it open, and then closes it
    // again. Only the current company's rows are listed.
    if (!rows_.Active()) {
        openedDataset_ = true;
        rows_.setSql(sideRegisterListSql(kind_) +
                     db::textCollationClause(rows_.database()->engine()));
        rows_.Open();
    }
    model_ = new db::DatasetModel(&rows_, this);
    model_->setReadOnly(true);
    grdRegistros->setModel(new CodeAndDescription(model_, i.codeColumn, this));
    connect(grdRegistros->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && rows_.State() == db::DatasetState::Browse)
                    model_->setCurrentRow(current.row());
            });
    connect(model_, &db::DatasetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != grdRegistros->currentIndex().row())
            grdRegistros->setCurrentIndex(grdRegistros->model()->index(row, 0));
    });
    rows_.addObserver(this);
    attached_ = true;
    refreshCode();
    resize(420, 380);
}

TF_SideRegister::~TF_SideRegister()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    if (attached_)
        rows_.removeObserver(this);
}

void TF_SideRegister::addEditorRow(QWidget *editor)
{
    editors_->addWidget(editor);
}

int TF_SideRegister::currentCompany() const
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

void TF_SideRegister::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void TF_SideRegister::FormShow()
{
    setBrowsing(true);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    ui::AplicaPermissoesPorRotina(*rows_.database(), user.userCode, currentCompany(),
                                  sideRegisterSystem(), info().routine, actNovo, actAlterar,
                                  actExcluir);
}

void TF_SideRegister::setBrowsing(bool browsing)
{
    actNovo->setEnabled(browsing);
    actAlterar->setEnabled(browsing);
    actExcluir->setEnabled(browsing);
    actSalvar->setEnabled(!browsing);
    actCancelar->setEnabled(!browsing);
    grdRegistros->setEnabled(browsing);
}

void TF_SideRegister::actNovoExecute()
{
    rows_.Append();
    rows_.FieldByName(QStringLiteral("COD_EMP")).SetValue(currentCompany());
    rows_.FieldByName(info().codeColumn).SetValue(0);
    insertMode_ = 1;
    setBrowsing(false);
    editorsAfterNew();
}

void TF_SideRegister::actAlterarExecute()
{
    if (rows_.IsEmpty())
        return;
    rows_.Edit();
    alterMode_ = 1;
    setBrowsing(false);
    editorsAfterAlter();
}

void TF_SideRegister::actSalvarExecute()
{
    if (insertMode_ != 1 && alterMode_ != 1)
        return;
    if (edtDescricao->text().trimmed().isEmpty()) {
        MensagemSistema(QStringLiteral("Informe a descrição"), QStringLiteral("I"));
        edtDescricao->setFocus();
        return;
    }
    ToolBar1->setFocus();
    editorsToRow();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    switch (SalvaRegistroAuxiliar(rows_, kind_, currentCompany(), user.userCode)) {
    case SaveOutcome::EmptyDescription:
        MensagemSistema(QStringLiteral("Informe a descrição"), QStringLiteral("I"));
        edtDescricao->setFocus();
        return;
    case SaveOutcome::Duplicate:
        MensagemSistema(info().duplicateMessage, QStringLiteral("I"));
        return;
    case SaveOutcome::Saved:
        break;
    }
    insertMode_ = 0;
    alterMode_ = 0;
    setBrowsing(true);
    editorsAfterSave();
    afterSave();
}

void TF_SideRegister::actCancelarExecute()
{
    rows_.Cancel();
    insertMode_ = 0;
    alterMode_ = 0;
    setBrowsing(true);
    editorsAfterCancel();
}

void TF_SideRegister::actExcluirExecute()
{
    if (rows_.IsEmpty() || rows_.State() != db::DatasetState::Browse)
        return;
    if (!ConfirmacaoSistema(info().deleteQuestion, QStringLiteral("S")))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    ExcluiRegistroAuxiliar(rows_, kind_, currentCompany(), user.userCode);
    insertMode_ = 0;
    alterMode_ = 0;
    editorsAfterDelete();
}

void TF_SideRegister::editorsAfterNew()
{
    edtDescricao->clear();
    edtDescricao->setFocus();
}

void TF_SideRegister::editorsAfterAlter()
{
    edtDescricao->setText(rows_.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed());
    edtDescricao->setFocus();
}

void TF_SideRegister::editorsToRow()
{
    rows_.FieldByName(QStringLiteral("DESCRICAO")).SetValue(edtDescricao->text());
}

void TF_SideRegister::editorsAfterSave()
{
    edtDescricao->clear();
}

void TF_SideRegister::editorsAfterCancel()
{
    edtDescricao->clear();
}

void TF_SideRegister::editorsAfterDelete()
{
    edtDescricao->clear();
}

void TF_SideRegister::refreshCode()
{
    if (!rows_.Active() || (rows_.IsEmpty() && rows_.State() != db::DatasetState::Insert)) {
        edtCodigo->clear();
        return;
    }
    edtCodigo->setText(rows_.FieldByName(info().codeColumn).AsString());
}

void TF_SideRegister::datasetNotice(db::Dataset &, db::DatasetNotice notice, int)
{
    if (notice == db::DatasetNotice::StateChanged && rows_.State() == db::DatasetState::Inactive)
        return;
    guarded([this] {
        refreshCode();
        showRow();
    });
}

void TF_SideRegister::datasetDestroyed(db::Dataset &)
{
    attached_ = false;
}

void TF_SideRegister::closeEvent(QCloseEvent *event)
{
    guarded([this] {
        if (rows_.State() == db::DatasetState::Insert || rows_.State() == db::DatasetState::Edit)
            rows_.Cancel();
        if (openedDataset_) {
            rows_.removeObserver(this);
            attached_ = false;
            rows_.Close();
        }
    });
    QWidget::closeEvent(event);
}

// --- Types and packagings: the description edit only.

TF_tipos::TF_tipos(Tdm_est &est, QWidget *parent, std::unique_ptr<Tdm_est> own)
    : TF_SideRegister(SideRegister::Tipos, est, parent, std::move(own))
{
}

TF_Embalagem::TF_Embalagem(Tdm_est &est, QWidget *parent, std::unique_ptr<Tdm_est> own)
    : TF_SideRegister(SideRegister::Embalagem, est, parent, std::move(own))
{
}

// --- Scale sectors: the weight-capture check box, unbound.

TF_local::TF_local(Tdm_est &est, QWidget *parent, std::unique_ptr<Tdm_est> own)
    : TF_SideRegister(SideRegister::Local, est, parent, std::move(own))
{
    chkHabCaptPeso =
        new QCheckBox(QStringLiteral("Habilita captura de peso na separação automatizada"), this);
    chkHabCaptPeso->setObjectName(QStringLiteral("chkHabCaptPeso"));
    addEditorRow(chkHabCaptPeso);
}

void TF_local::editorsAfterAlter()
{
    chkHabCaptPeso->setChecked(
        rows().FieldByName(QStringLiteral("HAB_CAPTPESO_SEPAUT")).AsString() == QLatin1String("S"));
    TF_SideRegister::editorsAfterAlter();
}

void TF_local::editorsToRow()
{
    TF_SideRegister::editorsToRow();
    rows()
        .FieldByName(QStringLiteral("HAB_CAPTPESO_SEPAUT"))
        .SetValue(flag(chkHabCaptPeso->isChecked()));
}

void TF_local::editorsAfterSave()
{
    TF_SideRegister::editorsAfterSave();
    chkHabCaptPeso->setChecked(false);
}

// The typed description stays in the edit.
void TF_local::editorsAfterCancel()
{
    chkHabCaptPeso->setChecked(false);
    edtDescricao->setFocus();
}

// --- Stock sectors: editors bound to the row.

TF_SetorEstoque::TF_SetorEstoque(Tdm_est &est, QWidget *parent, std::unique_ptr<Tdm_est> own)
    : TF_SideRegister(SideRegister::SetorEstoque, est, parent, std::move(own))
{
    edtDescricao->setMaxLength(40);
    edtAbrev = new QLineEdit(this);
    edtAbrev->setObjectName(QStringLiteral("edtAbrev"));
    edtAbrev->setMaxLength(3);
    upperCaseEdit(edtAbrev);
    chkConsSeparacao = new QCheckBox(QStringLiteral("Considerar na separação por CXA/PAL"), this);
    chkConsSeparacao->setObjectName(QStringLiteral("chkConsSeparacao"));
    cmbFilial = new QComboBox(this);
    cmbFilial->setObjectName(QStringLiteral("cmbFilial"));
    for (const auto &[code, name] : filiaisRegistroAuxiliar(*rows().database(), currentCompany()))
        cmbFilial->addItem(name, code);

    auto *row = new QWidget(this);
    auto *form = new QFormLayout(row);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Abrev."), edtAbrev);
    form->addRow(QString(), chkConsSeparacao);
    form->addRow(QStringLiteral("Filial"), cmbFilial);
    addEditorRow(row);
    setEditable(false);
    showRow();
}

void TF_SetorEstoque::setEditable(bool editable)
{
    edtDescricao->setReadOnly(!editable);
    edtAbrev->setReadOnly(!editable);
    chkConsSeparacao->setEnabled(editable);
    cmbFilial->setEnabled(editable);
}

void TF_SetorEstoque::showRow()
{
    if (!rows().Active() || (rows().IsEmpty() && rows().State() != db::DatasetState::Insert)) {
        edtDescricao->clear();
        edtAbrev->clear();
        chkConsSeparacao->setChecked(false);
        cmbFilial->setCurrentIndex(-1);
        return;
    }
    // While editing, what is typed is the row's; the editors are read back on save.
    if (rows().State() != db::DatasetState::Browse)
        return;
    edtDescricao->setText(rows().FieldByName(QStringLiteral("DESCRICAO")).AsString());
    edtAbrev->setText(rows().FieldByName(QStringLiteral("SETOR_ABREV")).AsString());
    chkConsSeparacao->setChecked(
        rows().FieldByName(QStringLiteral("CONS_SEPARACAOCXAPAL")).AsString() ==
        QLatin1String("S"));
    const QVariant branch = rows().FieldByName(QStringLiteral("COD_FIL")).Value();
    cmbFilial->setCurrentIndex(branch.isNull() ? -1 : cmbFilial->findData(branch.toInt()));
}

void TF_SetorEstoque::editorsAfterNew()
{
    rows().FieldByName(QStringLiteral("COD_FIL")).SetValue(1);
    edtDescricao->clear();
    edtAbrev->clear();
    chkConsSeparacao->setChecked(false);
    cmbFilial->setCurrentIndex(cmbFilial->findData(1));
    setEditable(true);
    edtDescricao->setFocus();
}

void TF_SetorEstoque::editorsAfterAlter()
{
    setEditable(true);
    edtAbrev->setFocus();
}

void TF_SetorEstoque::editorsToRow()
{
    TF_SideRegister::editorsToRow();
    rows().FieldByName(QStringLiteral("SETOR_ABREV")).SetValue(edtAbrev->text());
    rows()
        .FieldByName(QStringLiteral("CONS_SEPARACAOCXAPAL"))
        .SetValue(flag(chkConsSeparacao->isChecked()));
    // A branch that is not in the list stays as it was.
    if (cmbFilial->currentIndex() >= 0)
        rows().FieldByName(QStringLiteral("COD_FIL")).SetValue(cmbFilial->currentData());
}

void TF_SetorEstoque::editorsAfterSave()
{
    setEditable(false);
    showRow();
}

void TF_SetorEstoque::editorsAfterCancel()
{
    setEditable(false);
    showRow();
    edtDescricao->setFocus();
}

void TF_SetorEstoque::editorsAfterDelete()
{
    showRow();
}

// Other windows read the sectors through the main data module's look-up.
void TF_SetorEstoque::afterSave()
{
    if (stockSectorsChangedHook())
        stockSectorsChangedHook()();
}

} // namespace tarvo::stock
