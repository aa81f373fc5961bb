/*
 * Panel for granting one user access to routines, or to reports when the chosen module is the
 * report generator. A product and a module select what is shown: the left list holds what can
 * still be granted, the right one what the user already has. setUsuario must supply a user in edit
 * mode before the lists can open. Button actions go to the database through executa, which then
 * rebuilds both lists through HabilitaGridRotinas, so the lists are never edited in place. The
 * signed-in user and the user being edited are distinct, and both codes accompany each request.
 */
#include "admin/ui/frm_acesso_usuario.h"

#include "admin/direitos_usuario.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::admin::ui {

namespace {

const QString emEdicaoMensagem =
    QStringLiteral("É necessário estar em modo de edição para realizar esta operação!");

// Every row carries its key in these two roles: menu and item for a routine, folder id and item id
// for a report. The next role, Qt::UserRole + 2, holds the action flags and is filled for granted
// routines only.
constexpr int rotuloMenu = Qt::UserRole;
constexpr int rotuloItem = Qt::UserRole + 1;

// Gives -1 for an empty list, which volta later turns into the first row.
int linhaAtual(const QListWidget *list)
{
    return list->count() > 0 ? list->currentRow() : -1;
}

// Back to the row number it had, or the last row when fewer remain.
void volta(QListWidget *list, int row)
{
    if (list->count() == 0)
        return;
    // With row 4 remembered and three rows left, min(4, 2) selects row 2, the last one. A negative
    // row means nothing was selected before, so the first is taken.
    list->setCurrentRow(row < 0 ? 0 : std::min(row, list->count() - 1));
}

// Reads the session anew on each call instead of keeping a copy in the panel.
db::TRyApplicationContextUserData signedIn()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

} // namespace

TfraAcessoUsuario::TfraAcessoUsuario(QWidget *parent)
    : TfraAcessoUsuario(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfraAcessoUsuario::TfraAcessoUsuario(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("tbsAcesso"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    dblckSistemas = new QComboBox(this);
    dblckSistemas->setObjectName(QStringLiteral("dblckSistemas"));
    dblckModulo = new QComboBox(this);
    dblckModulo->setObjectName(QStringLiteral("dblckModulo"));
    top->addWidget(new QLabel(QStringLiteral("Sistema"), this), 0, 0);
    top->addWidget(dblckSistemas, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Módulo"), this), 0, 2);
    top->addWidget(dblckModulo, 0, 3);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(3, 1);
    layout->addLayout(top);

    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Rotinas Disponíveis"), this));
    grdDisponiveis = new QListWidget(this);
    grdDisponiveis->setObjectName(QStringLiteral("grdDisponiveis"));
    left->addWidget(grdDisponiveis);
    lists->addLayout(left, 1);

    auto *buttons = new QVBoxLayout;
    const auto button = [this, buttons](const char *name, const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        buttons->addWidget(b);
        return b;
    };
    buttons->addStretch();
    sbtInclui = button("sbtInclui", QStringLiteral(">"), QStringLiteral("Incluir rotina"));
    sbtIncluiTodos =
        button("sbtIncluiTodos", QStringLiteral(">>"), QStringLiteral("Incluir todas rotinas"));
    sbtExclui = button("sbtExclui", QStringLiteral("<"), QStringLiteral("Remover rotina"));
    SbtExcluiTodos =
        button("SbtExcluiTodos", QStringLiteral("<<"), QStringLiteral("Remover todas rotinas"));
    buttons->addStretch();
    lists->addLayout(buttons);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Rotinas Selecionadas"), this));
    grdSelecionadas = new QListWidget(this);
    grdSelecionadas->setObjectName(QStringLiteral("grdSelecionadas"));
    right->addWidget(grdSelecionadas);
    auto *flags = new QHBoxLayout;
    dbchkIncluir = new QCheckBox(QStringLiteral("Incluir"), this);
    dbchkIncluir->setObjectName(QStringLiteral("dbchkIncluir"));
    dbchkAlterar = new QCheckBox(QStringLiteral("Alterar"), this);
    dbchkAlterar->setObjectName(QStringLiteral("dbchkAlterar"));
    dbchkExcluir = new QCheckBox(QStringLiteral("Excluir"), this);
    dbchkExcluir->setObjectName(QStringLiteral("dbchkExcluir"));
    chkPerfilDesenvolvedor = new QCheckBox(QStringLiteral("Perfil Desenvolvedor"), this);
    chkPerfilDesenvolvedor->setObjectName(QStringLiteral("chkPerfilDesenvolvedor"));
    // Stays hidden until HabilitaGridRotinas opens the report generator module.
    chkPerfilDesenvolvedor->hide();
    flags->addWidget(dbchkIncluir);
    flags->addWidget(dbchkAlterar);
    flags->addWidget(dbchkExcluir);
    flags->addWidget(chkPerfilDesenvolvedor);
    flags->addStretch();
    right->addLayout(flags);
    lists->addLayout(right, 1);
    layout->addLayout(lists, 1);

    // activated fires only on a choice made by the user. Setting the index in code, as
    // carregaProdutos and setUsuario do, therefore neither reloads the lists nor raises the edit
    // mode message.
    connect(dblckSistemas, qOverload<int>(&QComboBox::activated), this,
            [this] { dblckSistemasClick(); });
    connect(dblckModulo, qOverload<int>(&QComboBox::activated), this,
            [this] { dblckModuloClick(); });
    connect(sbtInclui, &QPushButton::clicked, this, [this] { sbtIncluiClick(); });
    connect(sbtIncluiTodos, &QPushButton::clicked, this, [this] { sbtIncluiTodosClick(); });
    connect(sbtExclui, &QPushButton::clicked, this, [this] { sbtExcluiClick(); });
    connect(SbtExcluiTodos, &QPushButton::clicked, this, [this] { SbtExcluiTodosClick(); });
    // Unlike activated, this signal also fires when code changes the row, so the check boxes
    // follow the selection restored after a reload.
    connect(grdSelecionadas, &QListWidget::currentRowChanged, this,
            [this] { mostraAcoesSelecionada(); });
    // clicked is not emitted by setChecked, so showing a row's flags does not write them back to
    // the database. With toggled, merely moving through the list would save.
    for (QCheckBox *box : {dbchkIncluir, dbchkAlterar, dbchkExcluir})
        connect(box, &QCheckBox::clicked, this, [this] { dbchkAcaoExit(); });
    carregaProdutos();
    setEnabled(false);
}

// Entering edit mode only enables the panel; the lists open later, from a combo choice or
// tbsAcessoEnter. Leaving it empties both lists and drops the module, while the chosen product
// stays.
void TfraAcessoUsuario::setUsuario(int codigo, const QString &nome, bool emEdicao)
{
    usuario_ = codigo;
    nome_ = nome;
    emEdicao_ = emEdicao;
    setEnabled(emEdicao);
    if (!emEdicao) {
        HabilitaGridRotinas(false);
        dblckModulo->setCurrentIndex(-1);
        chkPerfilDesenvolvedor->hide();
    }
}

void TfraAcessoUsuario::carregaProdutos()
{
    dblckSistemas->clear();
    for (const ProdutoAcesso &p : ProdutosAcesso(db_, db::currentCompany()))
        dblckSistemas->addItem(p.descricao, p.codigo);
    // Qt makes the first item added to an empty combo current, so the selection is cleared here to
    // make the user pick a product.
    dblckSistemas->setCurrentIndex(-1);
}

// Picks a product and loads its modules but leaves the module unselected, so the lists remain
// closed until one is chosen. With no products, both combos end up without a selection.
void TfraAcessoUsuario::escolhePrimeiroProduto()
{
    dblckSistemas->setCurrentIndex(dblckSistemas->count() > 0 ? 0 : -1);
    dblckModulo->clear();
    if (dblckSistemas->currentIndex() >= 0)
        dblckModulo->addItems(ModulosProduto(db_, dblckSistemas->currentData().toInt()));
    dblckModulo->setCurrentIndex(-1);
}

// Decides between routines and reports for loading and for every grant or removal. Spaces around
// the module text are ignored here, though the requests pass that text as it stands.
bool TfraAcessoUsuario::geradorRelatorios() const
{
    return dblckModulo->currentText().trimmed() == moduloGeradorRelatorios();
}

// Guard for the user's actions: it shows the message itself, so callers simply return on false. A
// user code of zero or less counts as no user, even in edit mode.
bool TfraAcessoUsuario::exigeEdicao()
{
    if (emEdicao_ && usuario_ > 0)
        return true;
    MensagemSistema(emEdicaoMensagem, QStringLiteral("I"));
    return false;
}

void TfraAcessoUsuario::dblckSistemasClick()
{
    if (!exigeEdicao())
        return;
    dblckModulo->clear();
    dblckModulo->addItems(ModulosProduto(db_, dblckSistemas->currentData().toInt()));
    dblckModulo->setCurrentIndex(dblckModulo->count() > 0 ? 0 : -1);
    // Called directly because setCurrentIndex does not emit activated. If the product has no
    // modules the index is -1, and this call just empties the lists.
    dblckModuloClick();
}

void TfraAcessoUsuario::dblckModuloClick()
{
    HabilitaGridRotinas(true);
}

void TfraAcessoUsuario::tbsAcessoEnter()
{
    if (!exigeEdicao())
        return;
    // Without a product the list of products is opened for the user at once. A missing module
    // gives no message; the lists merely stay closed.
    if (dblckSistemas->currentIndex() < 0) {
        MensagemSistema(
            QStringLiteral("É necessário selecionar o produto que se deseja abrir as rotinas!"),
            QStringLiteral("I"));
        dblckSistemas->setFocus();
        dblckSistemas->showPopup();
        return;
    }
    HabilitaGridRotinas(true);
}

// Rebuilds both lists from the database, or only empties them when abre is false or the user or
// module is missing. aberto_ records which of the two happened, and the action handlers rely on
// it.
void TfraAcessoUsuario::HabilitaGridRotinas(bool abre)
{
    // The row numbers must be read before clear, which deletes the items and loses the selection.
    const int disponivel = linhaAtual(grdDisponiveis);
    const int selecionada = linhaAtual(grdSelecionadas);
    grdDisponiveis->clear();
    grdSelecionadas->clear();
    aberto_ = abre && usuario_ > 0 && dblckModulo->currentIndex() >= 0;
    if (!aberto_)
        return;
    // The order of the fields matters: company, signed-in user, edited user, product, module. The
    // two user codes are plain integers side by side, so the compiler would not notice a swap.
    const AcessoUsuario a{db::currentCompany(), signedIn().userCode, usuario_,
                          dblckSistemas->currentData().toInt(), dblckModulo->currentText()};
    const bool relatorios = geradorRelatorios();
    // Reports have no include, change and delete rights, so those three boxes give way to the
    // developer profile box.
    chkPerfilDesenvolvedor->setVisible(relatorios);
    for (QCheckBox *box : {dbchkIncluir, dbchkAlterar, dbchkExcluir})
        box->setVisible(!relatorios);
    // Constructing the item with the list as parent appends it and gives the list ownership, so
    // the returned pointer is valid only until the next clear.
    const auto add = [](QListWidget *list, const QString &text, int menu, int item) {
        auto *row = new QListWidgetItem(text, list);
        row->setData(rotuloMenu, menu);
        row->setData(rotuloItem, item);
        return row;
    };
    if (relatorios) {
        for (const RelatorioAcesso &r : RelatoriosDisponiveis(db_, a))
            add(grdDisponiveis, r.nome, r.folderId, r.itemId);
        for (const RelatorioAcesso &r : RelatoriosConcedidos(db_, a))
            add(grdSelecionadas, r.nome, r.folderId, r.itemId);
    } else {
        for (const RotinaAcesso &r : RotinasDisponiveis(db_, a))
            add(grdDisponiveis, r.textoExibido(), r.menu, r.item);
        for (const RotinaAcesso &r : RotinasSelecionadas(db_, a)) {
            QListWidgetItem *row = add(grdSelecionadas, r.textoExibido(), r.menu, r.item);
            const auto sn = [](bool on) { return on ? QStringLiteral("S") : QStringLiteral("N"); };
            // Packs the rights as three letters in the order include, change, delete. A routine
            // that may include and delete but not change gets "SNS".
            row->setData(Qt::UserRole + 2,
                         sn(r.direitos.incluir) + sn(r.direitos.alterar) + sn(r.direitos.excluir));
        }
    }
    volta(grdDisponiveis, disponivel);
    volta(grdSelecionadas, selecionada);
    // Needed when the right list is empty: volta then returns without selecting a row, and this
    // call is what unchecks the boxes.
    mostraAcoesSelecionada();
}

void TfraAcessoUsuario::mostraAcoesSelecionada()
{
    const QListWidgetItem *row = grdSelecionadas->currentItem();
    // No selected row, or a report row without flags, yields an empty string. The length test
    // below then unchecks the boxes and also keeps the indexing within bounds.
    const QString flags = row ? row->data(Qt::UserRole + 2).toString() : QString();
    dbchkIncluir->setChecked(flags.size() == 3 && flags[0] == u'S');
    dbchkAlterar->setChecked(flags.size() == 3 && flags[1] == u'S');
    dbchkExcluir->setChecked(flags.size() == 3 && flags[2] == u'S');
}

// Runs one database action, reports a std::exception as a message, and reloads in either case. The
// reload deletes the list items, so a caller must not touch its row pointer after this returns.
// The action runs before the return, which is why the lambdas may capture locals by reference.
void TfraAcessoUsuario::executa(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const std::exception &e) {
        // The rules' transaction has ended: the refusal is shown after it.
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
    }
    // Done after a failure as well, so that the lists and boxes show what is stored rather than
    // what was attempted.
    HabilitaGridRotinas(true);
}

void TfraAcessoUsuario::sbtIncluiClick()
{
    // The edit check comes first because it is the one that tells the user something; closed lists
    // or a missing selection end the click silently.
    if (!exigeEdicao() || !aberto_ || !grdDisponiveis->currentItem())
        return;
    const QListWidgetItem *row = grdDisponiveis->currentItem();
    const AcessoUsuario a{db::currentCompany(), signedIn().userCode, usuario_,
                          dblckSistemas->currentData().toInt(), dblckModulo->currentText()};
    executa([&] {
        // A report is granted by its item id alone, whereas a routine needs both menu and item.
        if (geradorRelatorios())
            IncluiRelatorio(db_, a, row->data(rotuloItem).toInt());
        else
            IncluiRotina(db_, a, row->data(rotuloMenu).toInt(), row->data(rotuloItem).toInt());
    });
}

void TfraAcessoUsuario::sbtIncluiTodosClick()
{
    if (!exigeEdicao() || !aberto_)
        return;
    const AcessoUsuario a{db::currentCompany(), signedIn().userCode, usuario_,
                          dblckSistemas->currentData().toInt(), dblckModulo->currentText()};
    executa([&] {
        if (geradorRelatorios())
            IncluiTodosRelatorios(db_, a);
        else
            IncluiTodasRotinas(db_, a);
    });
}

void TfraAcessoUsuario::sbtExcluiClick()
{
    if (!exigeEdicao() || !aberto_ || !grdSelecionadas->currentItem())
        return;
    const QListWidgetItem *row = grdSelecionadas->currentItem();
    const AcessoUsuario a{db::currentCompany(), signedIn().userCode, usuario_,
                          dblckSistemas->currentData().toInt(), dblckModulo->currentText()};
    // The report is rebuilt from the row with its item id first, then the folder id, then the
    // name, the reverse of the order in which the two roles are numbered.
    executa([&] {
        if (geradorRelatorios())
            RemoveRelatorio(
                db_, a,
                {row->data(rotuloItem).toInt(), row->data(rotuloMenu).toInt(), row->text()});
        else
            RemoveRotina(db_, a, row->data(rotuloMenu).toInt(), row->data(rotuloItem).toInt());
    });
}

void TfraAcessoUsuario::SbtExcluiTodosClick()
{
    if (!exigeEdicao() || !aberto_)
        return;
    // Asked only once the state checks have passed, so no confirmation appears when there are no
    // open lists to act on.
    if (!ConfirmacaoSistema(
            QStringLiteral("Tem certeza que deseja remover todas rotinas deste usuário ?"),
            QStringLiteral("N")))
        return;
    const AcessoUsuario a{db::currentCompany(), signedIn().userCode, usuario_,
                          dblckSistemas->currentData().toInt(), dblckModulo->currentText()};
    executa([&] {
        if (geradorRelatorios())
            RemoveTodosRelatorios(db_, a);
        else
            RemoveTodasRotinas(db_, a);
    });
}

void TfraAcessoUsuario::dbchkAcaoExit()
{
    // Quiet counterpart of exigeEdicao: outside edit mode, with closed lists or for reports, the
    // click is dropped without a message.
    if (!emEdicao_ || !aberto_ || geradorRelatorios())
        return;
    const QListWidgetItem *row = grdSelecionadas->currentItem();
    if (!row) {
        // With no granted routine selected there is nothing to save, so the box just clicked is
        // unchecked again.
        mostraAcoesSelecionada();
        return;
    }
    const AcessoUsuario a{db::currentCompany(), signedIn().userCode, usuario_,
                          dblckSistemas->currentData().toInt(), dblckModulo->currentText()};
    // All three rights are saved together from the boxes, even though only one was clicked. The
    // order is the same as in the flag string.
    const app::DireitosRotina direitos{dbchkIncluir->isChecked(), dbchkAlterar->isChecked(),
                                       dbchkExcluir->isChecked()};
    executa([&] {
        GravaAcoesRotina(db_, a, row->data(rotuloMenu).toInt(), row->data(rotuloItem).toInt(),
                         direitos);
    });
}

// Asks about the signed-in user, the one who would grant total access, not about the user being
// edited.
bool TfraAcessoUsuario::VerificaAcessoTotal() const
{
    return UsuarioLiberaAcessoTotal(db_, db::currentCompany(), signedIn().userCode);
}

// Returns false without a message when not editing or when no user is set, and true once access
// has been granted.
bool TfraAcessoUsuario::LiberaAcessoTotal()
{
    if (!emEdicao_ || usuario_ <= 0)
        return false;
    // Here the edited user comes before the signed-in one, the opposite of AcessoUsuario. The call
    // does not go through executa, so an exception reaches the caller and both the message and the
    // reload are skipped.
    app::SP_ERP_ACESSO_TOTAL_USUARIO(db_, db::currentCompany(), usuario_, signedIn().userCode);
    MensagemSistema(QStringLiteral("Acesso total ao sistema liberado ao usuário ") + nome_ +
                        QStringLiteral(" !"),
                    QStringLiteral("I"));
    // Passing aberto_ refreshes lists that were open and leaves closed ones closed.
    HabilitaGridRotinas(aberto_);
    return true;
}

} // namespace tarvo::admin::ui
