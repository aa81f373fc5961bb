/*
 * Keeps one dataset of the company's cities behind two views: a read-only grid fed by a model, and
 * edit fields tied to the current row by a binder. The first show runs FormShow, which opens the
 * data and applies the rights; later activations refresh the price lists through FormActivate.
 * Novo and Alterar move the dataset out of Browse, Salvar and Cancelar lead it back, and
 * modoNavegacao must follow each such change so that buttons, grid and fields match the state.
 * Checking, writing and deleting a city are left to VerificaCidade, GravaCidade and ExcluiCidade.
 */
#include "commercial/ui/tf_cidades.h"

#include "commercial/cidades.h"
#include "framework/app/menu_catalogue.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

// Refills a combo while keeping its chosen code. Column 0 becomes the item's data; with comCodigo
// column 1 is joined to the text, so code 5 named Atacado shows as "5 - Atacado". Without it the
// query needs one column only.
void preencheCombo(QComboBox *combo, QSqlQuery q, bool comCodigo)
{
    const QVariant atual = combo->currentData();
    combo->clear();
    combo->addItem(QString(), QVariant());
    while (q.next()) {
        const QString codigo = q.value(0).toString().trimmed();
        combo->addItem(comCodigo ? codigo + QStringLiteral(" - ") + q.value(1).toString().trimmed()
                                 : codigo,
                       codigo);
    }
    // findData gives -1 when the earlier code is no longer among the rows; qMax turns that into 0,
    // the blank item.
    combo->setCurrentIndex(qMax(0, combo->findData(atual)));
}

} // namespace

TF_cidades::TF_cidades(QWidget *parent)
    : TF_cidades(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The database is held by reference and must outlive the window. Nothing is opened here: the
// query's company parameter is bound in FormShow.
TF_cidades::TF_cidades(db::Database &db, QWidget *parent) : QWidget(parent), db_(db), cidades_(db)
{
    setObjectName(QStringLiteral("F_cidades"));
    setWindowTitle(QStringLiteral(":: Cidades ::"));
    // An accepted close destroys the window, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    cidades_.setName(QStringLiteral("adodtsCidades"));
    cidades_.setSql(QStringLiteral("SELECT * FROM TCIDADES WHERE COD_EMP = ? ORDER BY DESCRICAO") +
                    db::textCollationClause(db_.engine()));
    cidades_.setUpdateTable(QStringLiteral("TCIDADES"));
    // SELECT * brings every column, so the grid's list is narrowed here. Hidden columns stay in
    // the dataset, where the binder still needs UF and COD_LSTPRC. Upper-casing makes the test
    // independent of the case in which names arrive.
    cidades_.AfterOpen = [](db::Dataset &d) {
        for (int i = 0; i < d.FieldCount(); ++i) {
            db::Field &f = d.Fields(i);
            const QString nome = f.FieldName().toUpper();
            f.SetVisible(nome == QLatin1String("COD_CID") || nome == QLatin1String("DESCRICAO"));
            if (nome == QLatin1String("COD_CID"))
                f.SetDisplayLabel(QStringLiteral("Código"));
            else if (nome == QLatin1String("DESCRICAO"))
                f.SetDisplayLabel(QStringLiteral("Descrição"));
        }
    };
    montaTela();
}

TF_cidades::~TF_cidades()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void TF_cidades::montaTela()
{
    auto *layout = new QVBoxLayout(this);
    tlbPrincipal = new QToolBar(this);
    tlbPrincipal->setObjectName(QStringLiteral("tlbPrincipal"));
    tlbPrincipal->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto acao = [this](const char *nome, const QString &texto, const QKeySequence &atalho,
                             void (TF_cidades::*handler)()) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QString::fromLatin1(nome));
        a->setShortcut(atalho);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setToolTip(texto + QStringLiteral(" (") + atalho.toString(QKeySequence::NativeText) +
                      QStringLiteral(")"));
        // The action is added to the window as well as to the toolbar: with the toolbar alone, the
        // shortcut would work only while the focus is inside it.
        addAction(a);
        tlbPrincipal->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, handler] { ui::guarded([this, handler] { (this->*handler)(); }); });
        return a;
    };
    actNovo = acao("actNovo", QStringLiteral("Novo"), QKeySequence(QStringLiteral("Ctrl+N")),
                   &TF_cidades::actNovoExecute);
    actAlterar = acao("actAlterar", QStringLiteral("Alterar"),
                      QKeySequence(QStringLiteral("Ctrl+A")), &TF_cidades::actAlterarExecute);
    actSalvar = acao("actSalvar", QStringLiteral("Salvar"), QKeySequence(QStringLiteral("Ctrl+S")),
                     &TF_cidades::actSalvarExecute);
    actCancelar = acao("actCancelar", QStringLiteral("Cancelar"),
                       QKeySequence(QStringLiteral("Ctrl+C")), &TF_cidades::actCancelarExecute);
    actExcluir = acao("actExcluir", QStringLiteral("Excluir"),
                      QKeySequence(QStringLiteral("Ctrl+E")), &TF_cidades::actExcluirExecute);
    layout->addWidget(tlbPrincipal);

    auto *corpo = new QHBoxLayout;
    model_ = new db::DatasetModel(&cidades_, this);
    model_->setReadOnly(true);
    dbgCidades = new QTableView(this);
    dbgCidades->setObjectName(QStringLiteral("dbgCidades"));
    dbgCidades->setModel(model_);
    dbgCidades->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgCidades->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgCidades->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgCidades->horizontalHeader()->setStretchLastSection(true);
    dbgCidades->verticalHeader()->setDefaultSectionSize(22);
    dbgCidades->verticalHeader()->hide();
    // The width is set on each reset and not once here, because the dataset is still closed while
    // the screen is built.
    connect(model_, &db::DatasetModel::modelReset, this,
            [this] { dbgCidades->setColumnWidth(0, 90); });
    corpo->addWidget(dbgCidades, 3);

    auto *dados = new QGroupBox(QStringLiteral("Cidade"), this);
    dados->setObjectName(QStringLiteral("grbCidade"));
    auto *form = new QFormLayout(dados);
    dbeCodigo = new QLineEdit(dados);
    dbeCodigo->setObjectName(QStringLiteral("dbeCodigo"));
    dbeCodigo->setMaximumWidth(120);
    dbeCodigo->setAlignment(Qt::AlignRight);
    dbeDescricao = new QLineEdit(dados);
    dbeDescricao->setObjectName(QStringLiteral("dbeDescricao"));
    dbeDescricao->setMaxLength(30);
    dbeDescricao->setMaximumWidth(360);
    dblckUF = new QComboBox(dados);
    dblckUF->setObjectName(QStringLiteral("dblckUF"));
    dblckUF->setMaximumWidth(120);
    dblckListaPreco = new QComboBox(dados);
    dblckListaPreco->setObjectName(QStringLiteral("dblckListaPreco"));
    // Chosen by code or description: typing either finds the list.
    dblckListaPreco->setEditable(true);
    // Without NoInsert, Enter on typed text would add it to the list as an item that has no
    // price-list code.
    dblckListaPreco->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(QStringLiteral("Código"), dbeCodigo);
    form->addRow(QStringLiteral("Descrição"), dbeDescricao);
    form->addRow(QStringLiteral("UF"), dblckUF);
    form->addRow(QStringLiteral("Lista de Preço"), dblckListaPreco);
    corpo->addWidget(dados, 2);
    layout->addLayout(corpo, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    rodape->addWidget(btnFechar);
    layout->addLayout(rodape);

    binder_ = new ui::DatasetEditorBinder(cidades_, this);
    binder_->bindDisplay(dbeCodigo, QStringLiteral("COD_CID"));
    binder_->bindText(dbeDescricao, QStringLiteral("DESCRICAO"), true);
    binder_->bindCombo(dblckUF, QStringLiteral("UF"));
    binder_->bindCombo(dblckListaPreco, QStringLiteral("COD_LSTPRC"));
    // This connection and the next keep grid and model on the same row. A click on row 4 moves the
    // model to 4; when the model reports 4 the grid is already there, so the comparison stops the
    // echo and only the fields are reloaded.
    connect(model_, &db::DatasetModel::currentRowChanged, this, [this](int row) {
        if (dbgCidades->currentIndex().row() != row)
            dbgCidades->setCurrentIndex(model_->index(row, 0));
        binder_->load();
    });
    // setModel has to come before this, since it creates the selection model. Row changes are
    // ignored during an edit, so the record being typed stays current.
    connect(dbgCidades->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                if (atual.isValid() && !editando())
                    ui::guarded([this, atual] { model_->setCurrentRow(atual.row()); });
            });
}

// Asked of the context at each use and not cached; the rows on screen keep the company bound by
// the last FormShow.
int TF_cidades::empresa() const
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

int TF_cidades::usuario() const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

// A closed dataset counts as not editing; on an open one, any state other than Browse counts as
// editing.
bool TF_cidades::editando() const
{
    return cidades_.Active() && cidades_.State() != db::DatasetState::Browse;
}

// The order matters: the company is bound while the dataset is closed, the states are listed
// before FormActivate loads the fields, and the rights are applied before modoNavegacao asks which
// actions were withdrawn.
void TF_cidades::FormShow()
{
    cidades_.Close();
    cidades_.setParams({empresa()});
    cidades_.Open();
    preencheCombo(dblckUF, db_.exec(QStringLiteral("SELECT SIGLA FROM T_ESTADOS ORDER BY SIGLA")),
                  false);
    FormActivate();
    ui::AplicaPermissoesPorRotina(db_, usuario(), empresa(), app::sistemaPrincipal(),
                                  rotinaCidades(), actNovo, actAlterar, actExcluir);
    modoNavegacao(true);
    dbgCidades->setCurrentIndex(model_->index(model_->currentRow(), 0));
}

// load() comes last because refilling empties the combo, and the record's own price list has to be
// selected again.
void TF_cidades::FormActivate()
{
    preencheCombo(dblckListaPreco,
                  db_.exec(QStringLiteral("SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO "
                                          "WHERE COD_EMP = ? ORDER BY COD_LSTPRC"),
                           {empresa()}),
                  true);
    binder_->load();
}

// Changes widgets only. Callers put the dataset in its new state first and then pass true for
// browsing or false for editing.
void TF_cidades::modoNavegacao(bool navegando)
{
    // A right withdrawn stays withdrawn (rights_actions.h).
    for (QAction *a : {actNovo, actAlterar, actExcluir})
        if (!ui::acaoRetirada(a))
            a->setEnabled(navegando);
    actSalvar->setEnabled(!navegando);
    actCancelar->setEnabled(!navegando);
    dblckUF->setEnabled(!navegando);
    // With the grid disabled, the user cannot leave the row during an edit.
    dbgCidades->setEnabled(navegando);
    binder_->updateEditable();
}

void TF_cidades::actNovoExecute()
{
    // One new city at a time.
    if (editando())
        return;
    cidades_.Append();
    // The company must be set by hand, as the list's query filters on it. The code starts at 0; by
    // the rule in the header, a table whose largest code is 57 gives the new city 58.
    cidades_.FieldByName(QStringLiteral("COD_EMP")).SetValue(empresa());
    cidades_.FieldByName(QStringLiteral("COD_CID")).SetValue(0);
    cidades_.FieldByName(QStringLiteral("DESCRICAO")).SetValue(QString());
    binder_->load();
    modoNavegacao(false);
    dbeDescricao->setFocus();
}

void TF_cidades::actAlterarExecute()
{
    if (editando() || !cidades_.Active() || cidades_.IsEmpty())
        return;
    cidades_.Edit();
    modoNavegacao(false);
    dbeDescricao->setFocus();
}

// Has three ways out: a refusal shows its message and stays in editing, an exception is passed on
// with the buttons still in edit mode, and success returns to browsing.
void TF_cidades::actSalvarExecute()
{
    if (!editando())
        return;
    const Recusa recusa = VerificaCidade(cidades_);
    if (!recusa.aceita()) {
        MensagemSistema(recusa.mensagem, recusa.tipo);
        dbeDescricao->setFocus();
        return;
    }
    try {
        GravaCidade(db_, cidades_, empresa(), usuario());
    } catch (...) {
        // Reads the fields back from the dataset, so the screen shows what the record holds after
        // the failure.
        binder_->load();
        throw;
    }
    binder_->load();
    modoNavegacao(true);
}

void TF_cidades::actCancelarExecute()
{
    // The cancel precedes load(), so the fields show the record as it is after the typed values
    // are dropped.
    if (cidades_.Active())
        cidades_.Cancel();
    binder_->load();
    modoNavegacao(true);
}

void TF_cidades::actExcluirExecute()
{
    if (editando() || !cidades_.Active() || cidades_.IsEmpty())
        return;
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este registro?"),
                            QStringLiteral("S")))
        return;
    ExcluiCidade(db_, cidades_, empresa(), usuario());
    // Another city, or none, is current after the deletion, so the fields are read again.
    binder_->load();
}

void TF_cidades::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrada_)
        return;
    // Set before FormShow runs, so a later show, such as a restore from minimised, does not reopen
    // the data under an edit. A FormShow that fails is not repeated either.
    mostrada_ = true;
    ui::guarded([this] { FormShow(); });
}

void TF_cidades::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Qt sends ActivationChange on gaining and on losing activation; isActiveWindow keeps the
    // first case. mostrada_ holds the refresh back until the first show.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && mostrada_)
        ui::guarded([this] { FormActivate(); });
}

void TF_cidades::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TF_cidades::closeEvent(QCloseEvent *event)
{
    // The dataset is closed in whatever state it is, so an edit still open ends here unsaved.
    cidades_.Close();
    QWidget::closeEvent(event);
}

} // namespace tarvo::commercial
