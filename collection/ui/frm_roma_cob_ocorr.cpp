/*
 * Edits the occurrence register straight through the route module's dataset: fields, grid and
 * toolbar all work on dm_.adoqryRomaCobOcorr, whose state (Browse or not) decides what an action
 * may do. The first show opens the dataset if needed, loads the fields and applies the user's
 * rights. Novo and Alterar take it out of Browse and switch the toolbar to editing; Salvar checks
 * the description before writing and Cancelar drops the change. Closing the window cancels a
 * pending edit first, and closes the dataset only for an MDI child.
 */
#include "collection/ui/frm_roma_cob_ocorr.h"

#include "framework/core/messages.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/romaneio_cobranca.h"
#include "receivables/tdm_roma_cob.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::collection {

using namespace Qt::StringLiterals;

namespace {

// The action goes to the window as well as to the toolbar, so its shortcut belongs to the whole
// window and does not depend on the toolbar being shown. An empty key sequence, as for Excluir,
// leaves the action without a shortcut.
QAction *acao(QToolBar *barra, const QString &nome, const QString &texto, const QKeySequence &tecla,
              QWidget *janela)
{
    auto *a = new QAction(texto, janela);
    a->setObjectName(nome);
    a->setShortcut(tecla);
    a->setShortcutContext(Qt::WindowShortcut);
    janela->addAction(a);
    barra->addAction(a);
    return a;
}

} // namespace

QString TfrmRomaCobOcorr::Caption()
{
    return u":: Romaneio de Cobrança Ocorrência ::"_s;
}

TfrmRomaCobOcorr::TfrmRomaCobOcorr(receivables::TdmRomaCob &dm, bool filhoMdi, QWidget *parent)
    : QDialog(parent), dm_(dm), filhoMdi_(filhoMdi)
{
    setObjectName(u"frmRomaCobOcorr"_s);
    setWindowTitle(Caption());
    tlbOcorr = new QToolBar(this);
    tlbOcorr->setObjectName(u"tlbOcorr"_s);
    tlbOcorr->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actNovo = acao(tlbOcorr, u"actNovo"_s, u"Novo"_s, QKeySequence(u"Ctrl+N"_s), this);
    actAlterar = acao(tlbOcorr, u"actAlterar"_s, u"Alterar"_s, QKeySequence(u"Ctrl+A"_s), this);
    actSalvar = acao(tlbOcorr, u"actSalvar"_s, u"Salvar"_s, QKeySequence(u"Ctrl+S"_s), this);
    actCancelar =
        acao(tlbOcorr, u"actCancelar"_s, u"Cancelar"_s, QKeySequence(u"Ctrl+C"_s), this);
    // The register deletes nothing: the delete action is there only for the rights.
    actExcluir = acao(tlbOcorr, u"actExcluir"_s, u"Excluir"_s, QKeySequence(), this);
    actExcluir->setVisible(false);

    dbeCodigo = new QLineEdit(this);
    dbeCodigo->setObjectName(u"dbeCodigo"_s);
    dbeCodigo->setMaximumWidth(90);
    dbeDescricao = new QLineEdit(this);
    dbeDescricao->setObjectName(u"dbeDescricao"_s);
    dbeDescricao->setMaxLength(40);
    binder_ = new ui::DatasetEditorBinder(dm_.adoqryRomaCobOcorr, this);
    // The code is bound for display only: actNovoExecute fills it in, the user does not type it.
    binder_->bindDisplay(dbeCodigo, u"COD_ORM"_s);
    binder_->bindText(dbeDescricao, u"DESCRICAO"_s, true);

    dbgOcorr = new QTableView(this);
    dbgOcorr->setObjectName(u"dbgOcorr"_s);
    auto *modelo = new db::DatasetModel(&dm_.adoqryRomaCobOcorr, dbgOcorr);
    modelo->setColumns({{u"COD_ORM"_s, u"Código"_s}, {u"DESCRICAO"_s, u"Descrição"_s}});
    modelo->setReadOnly(true);
    dbgOcorr->setModel(modelo);
    dbgOcorr->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgOcorr->horizontalHeader()->setStretchLastSection(true);
    // Choosing a row in the grid moves the model's current row with it, so that Alterar edits the
    // row the user has selected.
    connect(dbgOcorr->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [modelo](const QModelIndex &atual) { modelo->setCurrentRow(atual.row()); });
    dbgOcorr->installEventFilter(this);

    btnImprimir = new QPushButton(u"Im&primir"_s, this);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    // With autoDefault off on both buttons, Enter in a field does not press one of them, as it
    // would by default in a QDialog.
    btnImprimir->setAutoDefault(false);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setAutoDefault(false);

    auto *campos = new QFormLayout;
    campos->addRow(u"Código"_s, dbeCodigo);
    campos->addRow(u"Descrição"_s, dbeDescricao);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tlbOcorr);
    layout->addLayout(campos);
    layout->addWidget(dbgOcorr, 1);
    layout->addLayout(botoes);
    resize(560, 420);

    const auto liga = [this](QAction *a, void (TfrmRomaCobOcorr::*f)()) {
        connect(a, &QAction::triggered, this, [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    liga(actNovo, &TfrmRomaCobOcorr::actNovoExecute);
    liga(actAlterar, &TfrmRomaCobOcorr::actAlterarExecute);
    liga(actSalvar, &TfrmRomaCobOcorr::actSalvarExecute);
    liga(actCancelar, &TfrmRomaCobOcorr::actCancelarExecute);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { TfrmTemplateAjuda::ShowHelp(this); });
}

// The setup runs on the first show only; hiding and showing the window again must not reset an
// edit in progress.
void TfrmRomaCobOcorr::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    // Opened from the event window, the dataset may already be open for that window's list, so it
    // is opened here only when it is not.
    if (!dm_.adoqryRomaCobOcorr.Active())
        dm_.adoqryRomaCobOcorr.Open();
    binder_->load();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    ui::AplicaPermissoesPorRotina(dm_.db(), user.userCode, db::currentCompany(), u"Cobrança"_s,
                                  u"Ocorrência"_s, actNovo, actAlterar, actExcluir);
    // Hidden again because the rights call above is also handed this action.
    actExcluir->setVisible(false);
    VerficaDadosOcoRomaVazio();
}

// Grid and toolbar change together. The grid is locked while editing so that the selection cannot
// move the dataset off the row being edited.
void TfrmRomaCobOcorr::editando(bool sim)
{
    dbgOcorr->setEnabled(!sim);
    actSalvar->setEnabled(sim);
    actCancelar->setEnabled(sim);
    actNovo->setEnabled(!sim);
    actAlterar->setEnabled(!sim);
    actExcluir->setEnabled(!sim);
}

int TfrmRomaCobOcorr::MaxCodOcoRoma() const
{
    return receivables::MaxCodOcoRoma(dm_.db());
}

void TfrmRomaCobOcorr::actNovoExecute()
{
    db::Dataset &d = dm_.adoqryRomaCobOcorr;
    // The state is tested besides the action, so a direct call during an edit does not append a
    // second row.
    if (!actNovo->isEnabled() || d.State() != db::DatasetState::Browse)
        return;
    // Append comes before the field writes, which would otherwise land on the row that was
    // current.
    d.Append();
    editando(true);
    d.FieldByName(u"COD_EMP"_s).SetAsInteger(db::currentCompany());
    d.FieldByName(u"COD_ORM"_s).SetAsInteger(MaxCodOcoRoma());
    dbeDescricao->setFocus();
}

void TfrmRomaCobOcorr::actAlterarExecute()
{
    db::Dataset &d = dm_.adoqryRomaCobOcorr;
    if (!actAlterar->isEnabled() || d.State() != db::DatasetState::Browse || d.IsEmpty())
        return;
    d.Edit();
    editando(true);
    dbeDescricao->setFocus();
}

// Reads the dataset's field and not the edit box, so it depends on the binder having passed on the
// typed text. A description of spaces alone is trimmed to nothing and refused.
bool TfrmRomaCobOcorr::ConsistirDadosOcoRoma()
{
    if (!dm_.adoqryRomaCobOcorr.FieldByName(u"DESCRICAO"_s).AsString().trimmed().isEmpty())
        return true;
    MensagemSistema(u"Informe a Descrição"_s, u"I"_s);
    dbeDescricao->setFocus();
    return false;
}

void TfrmRomaCobOcorr::actSalvarExecute()
{
    if (dm_.adoqryRomaCobOcorr.State() == db::DatasetState::Browse || !ConsistirDadosOcoRoma())
        return;
    // When the write returns false the dataset and toolbar stay in editing, so the user can
    // correct the description and save again.
    if (!receivables::GravaOcorrenciaRomaneio(dm_)) {
        dbeDescricao->setFocus();
        return;
    }
    editando(false);
}

void TfrmRomaCobOcorr::actCancelarExecute()
{
    if (dm_.adoqryRomaCobOcorr.State() != db::DatasetState::Browse)
        dm_.adoqryRomaCobOcorr.Cancel();
    dbgOcorr->setEnabled(true);
    VerficaDadosOcoRomaVazio();
}

// editando(false) has to come first: it enables Novo, Alterar and Excluir together, and an empty
// dataset then takes the last two away again, as there is no row for them.
void TfrmRomaCobOcorr::VerficaDadosOcoRomaVazio()
{
    editando(false);
    if (dm_.adoqryRomaCobOcorr.IsEmpty()) {
        actAlterar->setEnabled(false);
        actExcluir->setEnabled(false);
    }
}

bool TfrmRomaCobOcorr::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+Delete in the grid would delete the row: the register keeps every occurrence.
    if (watched == dbgOcorr && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // testFlag asks only whether Ctrl is among the modifiers, so Ctrl+Shift+Delete is
        // swallowed too; Delete alone goes on to the grid.
        if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Accepting and rejecting a QDialog, Escape and Fechar included, both end here. The cancel
// precedes the close so that no half-typed row is pending, and the event window gets its dataset
// back open and in Browse.
void TfrmRomaCobOcorr::done(int result)
{
    db::Dataset &d = dm_.adoqryRomaCobOcorr;
    if (d.Active() && d.State() != db::DatasetState::Browse)
        d.Cancel();
    if (filhoMdi_)
        d.Close();
    QDialog::done(result);
}

} // namespace tarvo::collection
