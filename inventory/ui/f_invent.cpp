/*
 * Runs the inventory window: the filters choose the products, the model holds the listed rows
 * while they are edited, and a job closes the inventory from the model's list. The filters'
 * handlers empty the list through fechaLista, and an empty list cannot be saved, so products must
 * be listed again after a filter changes. The closing kind governs the other filters and is passed
 * on to the job. After a successful closing the usage row is written and the same filters are
 * listed again.
 */
#include "inventory/ui/f_invent.h"

#include "framework/app/job_runner.h"
#include "framework/app/usage_log.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/tarvo_application.h"
#include "inventory/ui/frm_imp_inv.h"
#include "inventory/ui/frm_setor_estoque.h"
#include "inventory/ui/modelo_lista_inventario.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::inventory {

namespace {

// The box must already have its layout, as the button is added to it. Buttons with the same parent
// box exclude each other, so checking one unchecks the rest of its group.
QRadioButton *opcao(QGroupBox *box, const QString &name, const QString &text, bool checked)
{
    auto *r = new QRadioButton(text, box);
    r->setObjectName(name);
    r->setChecked(checked);
    box->layout()->addWidget(r);
    return r;
}

// With auto-default off, Enter in another field of a dialog does not press the button.
QPushButton *botao(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TF_invent::TF_invent(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db), company_(db::currentCompany())
{
    setObjectName(u"F_invent"_s);
    setWindowTitle(u"Inventário"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildFilters());
    modelo_ = new ModeloListaInventario(this);
    dbgInventario = new QTableView(this);
    dbgInventario->setObjectName(u"dbgInventario"_s);
    dbgInventario->setModel(modelo_);
    dbgInventario->verticalHeader()->hide();
    dbgInventario->setEditTriggers(QAbstractItemView::AllEditTriggers);
    layout->addWidget(dbgInventario, 1);
    stbStatus = new QStatusBar(this);
    stbStatus->setObjectName(u"stbStatus"_s);
    stbStatus->setSizeGripEnabled(false);
    layout->addWidget(stbStatus);
    // The number of columns can differ between lists, so the layout is set after each reset.
    // Columns 0 to 3 have their own widths, those from 4 up to colunaCodSet() take 70, that one is
    // hidden and the one after it takes 38. If colunaCodSet() is 7, columns 4 to 6 take 70 and
    // column 8 takes 38.
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] {
        if (modelo_->columnCount() == 0)
            return;
        dbgInventario->setColumnHidden(modelo_->colunaCodSet(), true);
        const int widths[] = {42, 400, 35, 70};
        for (int c = 0; c < 4; ++c)
            dbgInventario->setColumnWidth(c, widths[c]);
        for (int c = 4; c < modelo_->colunaCodSet(); ++c)
            dbgInventario->setColumnWidth(c, 70);
        dbgInventario->setColumnWidth(modelo_->colunaCodSet() + 1, 38);
    });
    // Read before rdgTipoFechtoClick, which empties the list for the first time and passes these
    // branches to the model.
    filiais_ = stock::FiliaisInventario(db_, company_);
    fillLists();
    // The first closing kind is chosen at this point, so this unchecks the all-boxes and each
    // filled list jumps to its first entry. Checking the boxes again below sets the lists back to
    // no selection.
    rdgTipoFechtoClick();
    // The all-boxes start checked; the closing kinds' handler unchecks them.
    for (QCheckBox *c : {chkTodasClasses, chkTodosSetores, chkTodosFab})
        c->setChecked(true);
}

TF_invent::~TF_invent()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QWidget *TF_invent::buildFilters()
{
    auto *panel = new QWidget(this);
    auto *g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    lcbclasse = new QComboBox(panel);
    lcbclasse->setObjectName(u"lcbclasse"_s);
    cbbSetorEstoque = new QComboBox(panel);
    cbbSetorEstoque->setObjectName(u"cbbSetorEstoque"_s);
    dblckFab = new QComboBox(panel);
    dblckFab->setObjectName(u"dblckFab"_s);
    chkTodasClasses = new QCheckBox(u"Todas"_s, panel);
    chkTodasClasses->setObjectName(u"chkTodasClasses"_s);
    chkTodosSetores = new QCheckBox(u"Todos"_s, panel);
    chkTodosSetores->setObjectName(u"chkTodosSetores"_s);
    chkTodosFab = new QCheckBox(u"Todos"_s, panel);
    chkTodosFab->setObjectName(u"chkTodosFab"_s);
    const struct {
        const char *label;
        QComboBox *list;
        QCheckBox *all;
    } filters[] = {{"Classe", lcbclasse, chkTodasClasses},
                   {"Setor de Estoque", cbbSetorEstoque, chkTodosSetores},
                   {"Fabricante", dblckFab, chkTodosFab}};
    int column = 0;
    for (const auto &f : filters) {
        g->addWidget(new QLabel(QString::fromUtf8(f.label), panel), 0, column);
        g->addWidget(f.list, 1, column);
        g->addWidget(f.all, 1, column + 1);
        f.list->setMinimumWidth(200);
        // Checked before the connections are made: the toggled handler calls fechaLista, which
        // uses the model, and the constructor creates the model only after this panel.
        f.all->setChecked(true);
        // The last choice comes back when the all-box is unchecked again.
        connect(f.list, &QComboBox::activated, this, [this, list = f.list, all = f.all](int i) {
            // Stored before the box is unchecked, because that runs the handler below, which
            // selects the stored index. Choosing entry 3 stores 3, unchecks the box and selects 3
            // again. The activated signal comes from the user's choice and not from
            // setCurrentIndex, so the two handlers do not call each other in a circle.
            lembrados_[list] = i;
            all->setChecked(false);
            fechaLista();
        });
        connect(f.all, &QCheckBox::toggled, this, [this, list = f.list](bool on) {
            // Checking the box clears the selection but keeps the stored index. Unchecking it
            // without a stored index selects entry 0; an empty list stays without a selection.
            if (on)
                list->setCurrentIndex(-1);
            else if (list->count() > 0)
                list->setCurrentIndex(lembrados_.value(list, 0));
            fechaLista();
        });
        f.list->installEventFilter(this);
        // Each filter takes two grid columns, the list and its all-box, so the three fill columns
        // 0 to 5, the width that the rows below share.
        column += 2;
    }
    const auto grupo = [panel](const QString &name, const QString &title) {
        auto *box = new QGroupBox(title, panel);
        box->setObjectName(name);
        box->setLayout(new QHBoxLayout);
        return box;
    };
    rdgSituacao = grupo(u"rdgSituacao"_s, u"Filtar Produtos"_s);
    rbAtivo = opcao(rdgSituacao, u"rbAtivo"_s, u"Ativo"_s, true);
    rbInativo = opcao(rdgSituacao, u"rbInativo"_s, u"Inativo"_s, false);
    rbAmbos = opcao(rdgSituacao, u"rbAmbos"_s, u"Ambos"_s, false);
    QGroupBox *rdgTipoFechto = grupo(u"rdgTipoFechto"_s, u"Fechamento (registro)"_s);
    rbDivergentes = opcao(rdgTipoFechto, u"rbDivergentes"_s, u"Somente divergentes"_s, true);
    rbFiltrados = opcao(rdgTipoFechto, u"rbFiltrados"_s, u"Apenas os produtos filtrados"_s, false);
    rbTodos = opcao(rdgTipoFechto, u"rbTodos"_s, u"Todos divergente e identicos"_s, false);
    rdgZerar = grupo(u"rdgZerar"_s, u"Zerar não alterados"_s);
    rbZerarNao = opcao(rdgZerar, u"rbZerarNao"_s, u"Não"_s, true);
    rbZerarSim = opcao(rdgZerar, u"rbZerarSim"_s, u"Sim"_s, false);
    g->addWidget(rdgSituacao, 2, 0, 1, 2);
    g->addWidget(rdgTipoFechto, 2, 2, 1, 3);
    g->addWidget(rdgZerar, 2, 5);
    for (QRadioButton *r : {rbAtivo, rbInativo, rbAmbos, rbZerarNao, rbZerarSim})
        connect(r, &QRadioButton::toggled, this, [this] { fechaLista(); });
    for (QRadioButton *r : {rbDivergentes, rbFiltrados, rbTodos})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // A new choice toggles two buttons, the one left and the one taken; only the one taken
            // runs the handler.
            if (on)
                rdgTipoFechtoClick();
        });

    auto *buttons = new QHBoxLayout;
    bbListar = botao(panel, u"bbListar"_s, u"&Listar Produtos"_s);
    bbSalvar = botao(panel, u"bbSalvar"_s, u"&Salvar"_s);
    btnCancelar = botao(panel, u"btnCancelar"_s, u"&Cancelar"_s);
    btnAlterar = botao(panel, u"btnAlterar"_s, u"&Alterar Setor"_s);
    btnImp = botao(panel, u"btnImp"_s, u"Im&primir"_s);
    btnAjuda = botao(panel, u"btnAjuda"_s, u"Ajuda"_s);
    for (QPushButton *b : {bbListar, bbSalvar, btnCancelar, btnAlterar, btnImp, btnAjuda})
        buttons->addWidget(b);
    buttons->addStretch(1);
    g->addLayout(buttons, 3, 0, 1, 6);
    const auto on = [this](QPushButton *b, void (TF_invent::*handler)()) {
        connect(b, &QPushButton::clicked, this,
                [this, handler] { ui::guarded([&] { (this->*handler)(); }); });
    };
    on(bbListar, &TF_invent::bbListarClick);
    on(bbSalvar, &TF_invent::bbSalvarClick);
    on(btnCancelar, &TF_invent::btnCancelarClick);
    on(btnAlterar, &TF_invent::btnAlterarClick);
    on(btnImp, &TF_invent::btnImpClick);
    connect(btnAjuda, &QPushButton::clicked, this, [this] { AbreAjudaAntiga(this); });
    return panel;
}

// Each entry shows the trimmed description and carries the code as its data. bbListarClick filters
// class and maker by the code but the stock sector by the text shown.
void TF_invent::fillLists()
{
    const struct {
        QComboBox *list;
        const char *sql;
    } lists[] = {
        {lcbclasse, "SELECT COD_CLASSES, DESCRICAO FROM CE_CLASSES WHERE COD_EMP = ? "
                    "ORDER BY DESCRICAO"},
        {cbbSetorEstoque, "SELECT COD_SET, DESCRICAO FROM CE_SETORESTOQUE WHERE COD_EMP = ? "
                          "ORDER BY DESCRICAO"},
        {dblckFab, "SELECT COD_FABRIC, DESCRICAO FROM CE_FABRICANTE WHERE COD_EMP = ? "
                   "ORDER BY DESCRICAO"}};
    for (const auto &l : lists) {
        QSqlQuery q = db_.exec(QString::fromLatin1(l.sql), {company_});
        while (q.next())
            l.list->addItem(q.value(1).toString().trimmed(), q.value(0));
        // Adding the first entry to an empty combo box selects it, so the selection is cleared to
        // agree with the checked all-boxes.
        l.list->setCurrentIndex(-1);
    }
}

// The three buttons exclude each other, so when neither rbTodos nor rbFiltrados is checked the
// kind is the divergent items only.
stock::TipoFechamento TF_invent::tipoFechamento() const
{
    if (rbTodos->isChecked())
        return stock::TipoFechamento::TodosDivergentesEIdenticos;
    return rbFiltrados->isChecked() ? stock::TipoFechamento::ProdutosFiltrados
                                    : stock::TipoFechamento::SomenteDivergentes;
}

// The closing of everything takes no filters: it forces rbAmbos, checks and locks the all-boxes
// and disables the lists. The other kinds uncheck the boxes, which brings back each list's stored
// choice through the toggled handler, and unlock the fields. The zeroing choice shows only for the
// closing of everything.
void TF_invent::rdgTipoFechtoClick()
{
    const bool todos = rbTodos->isChecked();
    rdgZerar->setVisible(todos);
    if (todos)
        rbAmbos->setChecked(true);
    for (QCheckBox *c : {chkTodasClasses, chkTodosSetores, chkTodosFab}) {
        c->setChecked(todos);
        c->setEnabled(!todos);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{rdgSituacao, lcbclasse, cbbSetorEstoque,
                                                       dblckFab})
        w->setEnabled(!todos);
    fechaLista();
}

// The list emptied, its columns still titled.
void TF_invent::fechaLista()
{
    // The row count is then 0, which makes bbSalvarClick refuse until products are listed again.
    modelo_->fecha(filiais_);
}

void TF_invent::bbListarClick()
{
    stock::FiltroInventario f;
    // For the closing of everything the sector, class and maker keep their default values in the
    // filter, whatever the lists hold.
    if (tipoFechamento() != stock::TipoFechamento::TodosDivergentesEIdenticos) {
        // A filter applies only with its all-box unchecked and an entry selected. A list cleared
        // with Delete has index -1 and so does not restrict the products, even with the box
        // unchecked.
        if (!chkTodosSetores->isChecked() && cbbSetorEstoque->currentIndex() >= 0)
            f.setor = cbbSetorEstoque->currentText();
        if (!chkTodasClasses->isChecked() && lcbclasse->currentIndex() >= 0)
            f.classe = lcbclasse->currentData().toInt();
        if (!chkTodosFab->isChecked() && dblckFab->currentIndex() >= 0)
            f.fabricante = dblckFab->currentData().toInt();
    }
    f.situacao = rbAtivo->isChecked() ? u"A"_s : rbInativo->isChecked() ? u"I"_s : u"T"_s;
    modelo_->setLista(stock::ListaProdutos(db_, company_, f));
}

QString TF_invent::textoAuditoria() const
{
    // Gives the caption of the checked button; the zeroing group has only two, so it passes null
    // as the third.
    const auto item = [](QRadioButton *a, QRadioButton *b, QRadioButton *c) {
        return a->isChecked() ? a->text() : b->isChecked() ? b->text() : c ? c->text() : QString();
    };
    // The zeroing choice is named only for the closing of everything; for the other kinds its
    // label stands with nothing after it. isVisible() is also false while the window itself is not
    // shown, so rbTodos is asked as well.
    return u"Inventário - Salvar; Classe: "_s + lcbclasse->currentText() +
           u"; Setor Estoque: "_s + cbbSetorEstoque->currentText() + u"; Fabricante: "_s +
           dblckFab->currentText() + u"; Filtrar Produtos: "_s +
           item(rbAtivo, rbInativo, rbAmbos) + u"; Fechamento: "_s +
           item(rbDivergentes, rbFiltrados, rbTodos) + u"; Zerar Não Alterados: "_s +
           (rdgZerar->isVisible() || rbTodos->isChecked()
                ? item(rbZerarNao, rbZerarSim, nullptr)
                : QString());
}

void TF_invent::bbSalvarClick()
{
    if (modelo_->rowCount() == 0) {
        MensagemSistema(u"Clique em \"Listar Produtos\" para carregar os dados na lista antes de "
                        "salvar. Caso o mesmo não retorne valor, reveja os filtros selecionados."_s,
                        u"I"_s);
        return;
    }
    stbStatus->showMessage(u"Aguarde..."_s);
    stock::ResultadoFechamento r;
    // The job works on the model's list, with the edits made on screen, and not on a new reading
    // of the products.
    const jobs::JobOutcome out = jobs::runJob(stock::JobFechamentoInventario(
        db_, company_, modelo_->lista(), tipoFechamento(), rbZerarSim->isChecked(),
        db::currentNickname(), db_.serverDateTime(), r));
    stbStatus->clearMessage();
    if (out.falhou()) {
        MensagemSistema(out.mensagem, u"E"_s);
        return;
    }
    // A cancelled run ends without a message or a usage row and leaves the list on screen as it
    // was.
    if (out.cancelado())
        return;
    // The usage row records a closing that happened, so it follows the commit.
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::GravaAuditoriaRotina(db_, user.name, textoAuditoria());
    // Reads the products again under the same filters, so the rows shown come from the database
    // after the closing and no longer from the edited list.
    bbListarClick();
    MensagemSistema(u"Itens Atualizados com sucesso"_s, u"I"_s);
}

void TF_invent::btnCancelarClick()
{
    if (!ConfirmacaoSistema(u"Deseja realmente cancelar a Alteração?"_s))
        return;
    // Unchecking a box selects the stored or first entry of its list, so the lists are cleared
    // after the boxes; in the opposite order they would end with entries selected. Unchecked boxes
    // with cleared lists filter nothing.
    for (QCheckBox *c : {chkTodasClasses, chkTodosSetores, chkTodosFab})
        c->setChecked(false);
    for (QComboBox *l : {lcbclasse, cbbSetorEstoque, dblckFab})
        l->setCurrentIndex(-1);
    fechaLista();
    // A disabled widget does not take the focus, so the list is enabled first.
    lcbclasse->setEnabled(true);
    lcbclasse->setFocus();
}

void TF_invent::btnAlterarClick()
{
    // Without a current cell the index is invalid and its row is -1, so nothing is opened.
    const int row = dbgInventario->currentIndex().row();
    if (row < 0 || row >= modelo_->rowCount())
        return;
    TfrmSetorEstoque dialog(db_, company_, this);
    if (dialog.exec() == QDialog::Accepted && dialog.escolhido())
        modelo_->alteraSetor(row, dialog.escolhido()->codigo, dialog.escolhido()->abreviacao);
}

// The print window receives the model's list as it stands, even when it is empty. exec() returns
// only when that window closes, so the status message stays up until then.
void TF_invent::btnImpClick()
{
    stbStatus->showMessage(u"Aguarde Pesquisando..."_s);
    TfrmImpInv dialog(db_, company_, modelo_->lista(), lcbclasse->currentText(), this);
    dialog.exec();
    stbStatus->clearMessage();
}

// buildFilters installs this on the three filter lists. The base call returns false, so the combo
// box still handles the key, and an arrow, for instance, goes on to move the selection after the
// product list has been emptied.
bool TF_invent::eventFilter(QObject *watched, QEvent *event)
{
    auto *list = qobject_cast<QComboBox *>(watched);
    if (list && event->type() == QEvent::KeyPress) {
        // Delete clears the filter and forgets its choice; any key closes the list.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            // With the stored index gone, unchecking the all-box later selects entry 0 instead of
            // the old choice.
            lembrados_.remove(list);
            list->setCurrentIndex(-1);
        }
        fechaLista();
    }
    return QWidget::eventFilter(watched, event);
}

// A plain QWidget window, unlike a QDialog, does not close on Escape by itself.
void TF_invent::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tarvo::inventory
