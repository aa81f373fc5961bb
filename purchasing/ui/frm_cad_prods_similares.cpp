/*
 * Searches, shows and edits similarity groups, keeping a group's products in itens_ until the
 * group is saved. The dataset grupos_ supplies the list and the insert or edit state, and nearly
 * every editing method first asks editandoGrupo() about that state. The description and products
 * are read back from the window by grupoDaJanela(), checked, and handed to the functions in
 * purchasing/similaridade_produtos.h, which do the writing. The dataset's own pending row is then
 * cancelled, not posted. After a save or a delete the search runs again, so the list shows what
 * the database holds.
 */
#include "purchasing/ui/frm_cad_prods_similares.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "pricing/ui/f_tab_prod.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

// Accented captions are written as UTF-8 bytes in plain literals, so they pass through here to
// become a QString.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

int empresa()
{
    return db::currentCompany();
}

} // namespace

// Prepares the template for this window: dataset, search captions, detail page and actions. The
// template's widgets already exist at this point because its constructor has run, while the detail
// editors stay null until buildDetail().
TfrmCadProdsSimilares::TfrmCadProdsSimilares(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), db_(db), grupos_(db)
{
    setObjectName(QStringLiteral("frmCadProdsSimilares"));
    setWindowTitle(S(":: Produtos Similares ::"));
    grupos_.setName(QStringLiteral("adodtsMestreSimil"));
    setDataset(&grupos_);
    // FormShow runs its own search through PesquisaSimilaridades, which sets the SQL before
    // opening the dataset; before that first search grupos_ has no command to open.
    ckbSYSAbreDataSetFormShow->setChecked(false);
    ckbSYSBatchOpt->setChecked(true);
    ckbSYSUniqueTable->setChecked(true);
    edtUniqueTable->setText(QStringLiteral("CE_SIMILARIDADE_MESTRE"));
    rdbOpc1->setText(S("Código"));
    rdbOpc2->setText(S("Descrição"));
    rdbOpc3->setText(S("Cód. Produto"));
    rdbOpc1->setChecked(true);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { ckbTodosRegistrosClick(); }); });
    buildDetail();
    // The template's actions are pointed at this class's methods, several of which call the
    // template's version as one of their steps.
    rebindAction(actNovo, &TfrmCadProdsSimilares::actNovoExecute);
    rebindAction(actAlterar, &TfrmCadProdsSimilares::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCadProdsSimilares::actSalvarExecute);
    rebindAction(actCancelar, &TfrmCadProdsSimilares::actCancelarExecute);
    rebindAction(actExcluir, &TfrmCadProdsSimilares::actExcluirExecute);
    rebindAction(actPesquisar, &TfrmCadProdsSimilares::actPesquisarExecute);
    // Opening the detail page loads the current group, but only in browse mode. Reloading during
    // an insert or edit would replace itens_ and the typed description with the stored ones and
    // lose the unsaved work.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (pgcPrincipal->currentWidget() == tbsDetalhe && browseMode())
            ui::guarded([this] {
                mostraGrupo();
                CarregaItensSimilaridade();
                limpaProduto();
            });
    });
    // Runs after each open, since every search closes and reopens the dataset. A field is hidden
    // first and shown again only when its name, in either letter case, is among the five listed; a
    // column added to the query stays hidden until it gets a title here.
    grupos_.AfterOpen = [](db::Dataset &rows) {
        const QList<QPair<QString, QString>> colunas{
            {QStringLiteral("COD_SIMIL"), S("Código")},
            {QStringLiteral("DESCRICAO"), QStringLiteral("Similaridade")},
            {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
            {QStringLiteral("DT_CADASTRO"), QStringLiteral("Dt.Cadastro")},
            {QStringLiteral("DT_ALTERACAO"), S("Dt. Alteração")}};
        for (int n = 0; n < rows.FieldCount(); ++n) {
            db::Field &field = rows.Fields(n);
            field.SetVisible(false);
            for (const auto &[nome, titulo] : colunas)
                if (nome.compare(field.FieldName(), Qt::CaseInsensitive) == 0) {
                    field.SetDisplayLabel(titulo);
                    field.SetVisible(true);
                }
        }
    };
    // Only the first window of this class is registered as the single instance; a second one
    // leaves the existing registration alone.
    if (!ui::instanciaUnica(QStringLiteral("TfrmCadProdsSimilares")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmCadProdsSimilares"), this);
}

TfrmCadProdsSimilares::~TfrmCadProdsSimilares()
{
    // Passes its own pointer along with the name, matching the registration made in the
    // constructor.
    ui::retiraInstanciaUnica(QStringLiteral("TfrmCadProdsSimilares"), this);
    grupos_.AfterOpen = nullptr;
    // grupos_ is a member of this class and is destroyed before the template's destructor runs, so
    // the template must let go of it here.
    setDataset(nullptr);
}

// Builds the detail page in code: group header, product line and item grid. The editors have no
// binding to the dataset; mostraGrupo() fills them and grupoDaJanela() reads them back.
void TfrmCadProdsSimilares::buildDetail()
{
    auto *pagina = new QVBoxLayout(tbsDetalhe);
    auto *grbSimilaridade = new QGroupBox(QStringLiteral("Similaridade"), tbsDetalhe);
    grbSimilaridade->setObjectName(QStringLiteral("grbSimilaridade"));
    auto *form = new QFormLayout(grbSimilaridade);
    edtCodigo = new QLineEdit(grbSimilaridade);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setEnabled(false);
    edtCodigo->setMaximumWidth(100);
    form->addRow(S("Código"), edtCodigo);
    edtDescricao = new QLineEdit(grbSimilaridade);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(60);
    edtDescricao->setMinimumWidth(360);
    // Upper-cases while typing. setText() moves the cursor to the end, so the position is kept and
    // restored, which lets the user type in the middle of the text. setText() does not emit
    // textEdited, so the handler does not call itself.
    connect(edtDescricao, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int cursor = edtDescricao->cursorPosition();
        edtDescricao->setText(text.toUpper());
        edtDescricao->setCursorPosition(cursor);
    });
    form->addRow(S("Descrição"), edtDescricao);
    rdbPrecificacao = new QRadioButton(S("Precificação"), grbSimilaridade);
    rdbPrecificacao->setObjectName(QStringLiteral("rdbPrecificacao"));
    rdbPrecificacao->setChecked(true);
    rdbPrecificacao->setEnabled(false);
    form->addRow(QStringLiteral("Tipo"), rdbPrecificacao);
    pagina->addWidget(grbSimilaridade);

    grbProduto = new QGroupBox(QStringLiteral("Produto"), tbsDetalhe);
    grbProduto->setObjectName(QStringLiteral("grbProduto"));
    auto *produto = new QHBoxLayout(grbProduto);
    edtCodProd = new QLineEdit(grbProduto);
    edtCodProd->setObjectName(QStringLiteral("edtCodProd"));
    edtCodProd->setMaximumWidth(100);
    // Nine digits at most keeps the later toInt() in range: 999999999 is below the int limit of
    // 2147483647. An empty text also passes, so leaving the field blank still emits
    // editingFinished.
    edtCodProd->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtCodProd));
    // Leaving the field outside an insert or edit must not look up a product or show a message.
    connect(edtCodProd, &QLineEdit::editingFinished, this, [this] {
        if (editandoGrupo())
            ui::guarded([this] { ValidaProduto(); });
    });
    btnPesquisarProduto = new QPushButton(QStringLiteral("Pesquisar"), grbProduto);
    btnPesquisarProduto->setObjectName(QStringLiteral("btnPesquisarProduto"));
    connect(btnPesquisarProduto, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actPesquisarExecute(); }); });
    edtDescProd = new QLineEdit(grbProduto);
    edtDescProd->setObjectName(QStringLiteral("edtDescProd"));
    edtDescProd->setReadOnly(true);
    edtDescProd->setMinimumWidth(260);
    btnIncluir = new QPushButton(QStringLiteral("Incluir"), grbProduto);
    btnIncluir->setObjectName(QStringLiteral("btnIncluir"));
    connect(btnIncluir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actItemIncluirExecute(); }); });
    btnExcluir = new QPushButton(QStringLiteral("Excluir"), grbProduto);
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    connect(btnExcluir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actItemExcluirExecute(); }); });
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodProd, btnPesquisarProduto,
                                                       edtDescProd, btnIncluir, btnExcluir})
        produto->addWidget(w, w == edtDescProd ? 1 : 0);
    pagina->addWidget(grbProduto);

    grdItens = new QTableWidget(0, 9, tbsDetalhe);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    grdItens->setHorizontalHeaderLabels({S("Descrição"), S("Código"), S("Cód. Barras"),
                                         S("Unid."), S("Fator"), S("Qtd. Fator "),
                                         S("Pdr. Encx."), S("Qtd. Pdr. Encx."),
                                         S("Dt. Inclusão")});
    // The grid is a display of itens_; rows change only through Incluir and Excluir, which alter
    // the list and redraw.
    grdItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItens->setSelectionMode(QAbstractItemView::SingleSelection);
    grdItens->setMinimumHeight(160);
    pagina->addWidget(grdItens, 1);
    // The page starts locked. actNovoExecute and actAlterarExecute unlock the product group and
    // the description together, and saving or cancelling locks them again.
    grbProduto->setEnabled(false);
    edtDescricao->setEnabled(false);
}

bool TfrmCadProdsSimilares::editandoGrupo() const
{
    return grupos_.State() == db::DatasetState::Insert ||
           grupos_.State() == db::DatasetState::Edit;
}

// The search comes before the template's FormShow, so the list is already open, with all groups,
// when the template's part runs.
void TfrmCadProdsSimilares::FormShow()
{
    setRoutine(QStringLiteral("Estoques"), 1, 22);
    PesquisaSimilaridades(true);
    ui::TfrmTempManut::FormShow();
}

void TfrmCadProdsSimilares::PesquisaSimilaridades(bool todos)
{
    const OpcaoSimilaridade opcao = rdbOpc2->isChecked()   ? OpcaoSimilaridade::Descricao
                                    : rdbOpc3->isChecked() ? OpcaoSimilaridade::Produto
                                                           : OpcaoSimilaridade::Codigo;
    // The qualified name is needed because the method of the same name hides the free function.
    const ComandoSimilaridade c =
        purchasing::PesquisaSimilaridades(db_, empresa(), opcao, edtTxtPesquisa->text(),
                                          ckbPorSemelhanca->isChecked(), todos);
    grupos_.Close();
    grupos_.setSql(c.sql);
    grupos_.setParams(c.params);
    grupos_.Open();
}

void TfrmCadProdsSimilares::Pesquisar()
{
    PesquisaSimilaridades(ckbTodosRegistros->isChecked());
}

void TfrmCadProdsSimilares::ckbTodosRegistrosClick()
{
    ui::TfrmTempManut::ckbTodosRegistrosClick();
    PesquisaSimilaridades(ckbTodosRegistros->isChecked());
}

// Copies the current row to the header editors. With a closed or empty list, or a row being
// inserted, both are blanked so that no earlier group's code stays on screen.
void TfrmCadProdsSimilares::mostraGrupo()
{
    const bool linha = grupos_.Active() && !grupos_.IsEmpty() &&
                       grupos_.State() != db::DatasetState::Insert;
    edtCodigo->setText(linha ? grupos_.FieldByName(QStringLiteral("COD_SIMIL")).AsString()
                             : QString());
    edtDescricao->setText(linha ? grupos_.FieldByName(QStringLiteral("DESCRICAO")).AsString()
                                : QString());
}

// Replaces itens_ with the stored products of the current group, discarding unsaved changes to the
// list. A group being inserted has no stored products, so it starts with an empty list.
void TfrmCadProdsSimilares::CarregaItensSimilaridade()
{
    itens_.clear();
    if (grupos_.Active() && !grupos_.IsEmpty() && grupos_.State() != db::DatasetState::Insert)
        itens_ = purchasing::CarregaItensSimilaridade(
            db_, empresa(), grupos_.FieldByName(QStringLiteral("COD_SIMIL")).AsInteger());
    mostraItens();
}

// Redraws the whole grid from itens_. Row i shows itens_.at(i), and actItemExcluirExecute depends
// on that match, so enabling sorting on the grid would make it remove the wrong product.
void TfrmCadProdsSimilares::mostraItens()
{
    grdItens->setRowCount(int(itens_.size()));
    for (int i = 0; i < itens_.size(); ++i) {
        const ItemSimilaridade &item = itens_.at(i);
        // The list keeps the product code and inclusion data only; description, barcode and
        // packing are read from the database for each row at each redraw.
        const ProdutoSimilar p = LeProdutoSimilar(db_, empresa(), item.produto);
        const QStringList textos{p.descricao,
                                 QString::number(item.produto),
                                 p.codBarras,
                                 p.unidade,
                                 p.unidadeFator,
                                 formatFloat(QStringLiteral("0.000"), p.qtdFator),
                                 p.unidadeCaixa,
                                 formatFloat(QStringLiteral("0.000"), p.qtdCaixa),
                                 item.inclusao.toString(QStringLiteral("dd/MM/yyyy hh:mm"))};
        for (int c = 0; c < textos.size(); ++c) {
            auto *cell = new QTableWidgetItem(textos.at(c));
            // Columns 1, 5 and 7 hold the product code and the two quantities, aligned to the
            // right as numbers.
            if (c == 1 || c == 5 || c == 7)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdItens->setItem(i, c, cell);
        }
    }
}

void TfrmCadProdsSimilares::limpaProduto()
{
    edtCodProd->clear();
    edtDescProd->clear();
}

void TfrmCadProdsSimilares::actNovoExecute()
{
    // The template inserts into grupos_, so the list is opened first if no search has done it yet.
    if (!grupos_.Active())
        PesquisaSimilaridades(true);
    ui::TfrmTempManut::actNovoExecute();
    // The dataset state tells whether the template really started the insert; if not, the page
    // stays locked.
    if (grupos_.State() != db::DatasetState::Insert)
        return;
    // These values go to the pending row, which is cancelled on save. The company that reaches the
    // save comes from grupoDaJanela().
    grupos_.FieldByName(QStringLiteral("COD_EMP")).SetValue(empresa());
    grupos_.FieldByName(QStringLiteral("TIPO")).SetValue(QStringLiteral("0"));
    mostraGrupo();
    CarregaItensSimilaridade();
    limpaProduto();
    grbProduto->setEnabled(true);
    edtDescricao->setEnabled(true);
    edtDescricao->setFocus();
}

// Once the template has put the row in edit, header and products are read again, so the changes
// start from the stored list.
void TfrmCadProdsSimilares::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (grupos_.State() != db::DatasetState::Edit)
        return;
    mostraGrupo();
    CarregaItensSimilaridade();
    grbProduto->setEnabled(true);
    edtDescricao->setEnabled(true);
}

void TfrmCadProdsSimilares::actCancelarExecute()
{
    if (!editandoGrupo())
        return;
    // Everything kept in the window for the group and its products is discarded.
    grupos_.Cancel();
    // The cancel above has already ended the insert or edit, so the two loads below find the
    // current stored row instead of blanking the page for a pending one.
    ui::TfrmTempManut::actCancelarExecute();
    grbProduto->setEnabled(false);
    edtDescricao->setEnabled(false);
    mostraGrupo();
    CarregaItensSimilaridade();
    limpaProduto();
}

// One action with two uses: outside an edit it is the template's search, and during an insert or
// edit it opens the product lookup.
void TfrmCadProdsSimilares::actPesquisarExecute()
{
    if (!editandoGrupo()) {
        ui::TfrmTempManut::actPesquisarExecute();
        return;
    }
    // The lookup is created by its registered name and checked by type. Both a null result and a
    // window of another class end in the message, and deleting a null pointer does nothing.
    QWidget *lookup = CriaFormPorNome(QStringLiteral("TF_tabProd"));
    auto *consulta = qobject_cast<pricing::TF_tabProd *>(lookup);
    if (!consulta) {
        delete lookup;
        MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
        return;
    }
    // The lookup is shown without waiting for it, so the choice arrives later by signal. Having
    // this window as the connection's context drops the connection if the window is destroyed
    // first.
    connect(consulta, &pricing::TF_tabProd::ProdutoSelecionado, this,
            [this](int codProd) { ui::guarded([this, codProd] { produtoEscolhido(codProd); }); });
    consulta->setAttribute(Qt::WA_DeleteOnClose);
    consulta->move(10, 0);
    consulta->show();
}

void TfrmCadProdsSimilares::produtoEscolhido(int codProd)
{
    // The lookup may still be open after the group was saved or cancelled; a choice made then is
    // ignored.
    if (!editandoGrupo() || codProd <= 0)
        return;
    edtCodProd->setText(QString::number(codProd));
    ValidaProduto();
}

// Returns true only for a product found in the current company. A blank code fails without a
// message, and an unknown one fails with a message; both clear the description, so it does not
// describe another code.
bool TfrmCadProdsSimilares::ValidaProduto()
{
    const QString typed = edtCodProd->text().trimmed();
    if (typed.isEmpty()) {
        edtDescProd->clear();
        return false;
    }
    const ProdutoSimilar p = LeProdutoSimilar(db_, empresa(), typed.toInt());
    if (!p.existe) {
        edtDescProd->clear();
        MensagemSistema(S("Produto não cadastrado!"), QStringLiteral("I"));
        return false;
    }
    edtDescProd->setText(p.descricao);
    return true;
}

// Gathers the group as it stands on screen, unsaved products included, for both the inclusion
// check and the save.
Similaridade TfrmCadProdsSimilares::grupoDaJanela() const
{
    Similaridade g;
    g.empresa = empresa();
    // A group being inserted has no code yet and goes out with 0.
    g.codigo = grupos_.State() == db::DatasetState::Insert
                   ? 0
                   : grupos_.FieldByName(QStringLiteral("COD_SIMIL")).AsInteger();
    g.descricao = edtDescricao->text();
    g.itens = itens_;
    return g;
}

void TfrmCadProdsSimilares::actItemIncluirExecute()
{
    if (!editandoGrupo() || !ValidaProduto())
        return;
    const int produto = edtCodProd->text().trimmed().toInt();
    // The check receives the group as held in the window, so products included since the last save
    // are part of it. An empty text means accepted; any other text is the refusal to show.
    const QString recusa = ValidaInclusaoProduto(db_, grupoDaJanela(), produto);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, QStringLiteral("I"));
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // The inclusion time comes from the database server, not from this machine's clock. Nothing is
    // written until the group is saved.
    itens_ << ItemSimilaridade{produto, db_.serverDateTime(), user.userCode, user.name};
    mostraItens();
    limpaProduto();
}

void TfrmCadProdsSimilares::actItemExcluirExecute()
{
    if (!editandoGrupo())
        return;
    const int linha = grdItens->currentRow();
    // currentRow() is -1 when no row is selected, and then nothing is removed. The row number
    // serves directly as the index in itens_.
    if (linha >= 0 && linha < itens_.size()) {
        itens_.removeAt(linha);
        mostraItens();
    }
    limpaProduto();
}

// Validates, checks the user's right, writes, and only then leaves the edit. A refusal at
// validation or at writing returns early with the window still in edit, so nothing typed is lost.
void TfrmCadProdsSimilares::actSalvarExecute()
{
    if (!editandoGrupo())
        return;
    // Read before the cancel below, which ends the insert state; it picks both the right required
    // and the kind of write.
    const bool inserindo = grupos_.State() == db::DatasetState::Insert;
    Similaridade g = grupoDaJanela();
    if (const QString r = ValidaSimilaridade(g); !r.isEmpty()) {
        MensagemSistema(r, QStringLiteral("I"));
        if (g.descricao.trimmed().isEmpty())
            edtDescricao->setFocus();
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // No result is looked at, so a missing right can stop the save only by an exception.
    app::exigeDireito(db_, g.empresa, user.userCode, sistema(), menu(), item(),
                      inserindo ? app::Direito::Incluir : app::Direito::Alterar);
    const QString recusa = SalvaSimilaridade(db_, g, inserindo, user.userCode, user.name);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, QStringLiteral("I"));
        return;
    }
    // The rules wrote the group and its products; the list is read again, on it.
    grupos_.Cancel();
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    grbProduto->setEnabled(false);
    edtDescricao->setEnabled(false);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    setStatus(QStringLiteral("Gravado"));
    // All groups are listed, not the last search, so that the saved group can be found even when
    // it does not match the search text.
    PesquisaSimilaridades(true);
    grupos_.Locate(QStringLiteral("COD_SIMIL"), g.codigo);
}

// Deletes through ExcluiSimilaridade instead of the template's delete. It needs browse mode and a
// current row, then the user's confirmation, then the right to delete.
void TfrmCadProdsSimilares::actExcluirExecute()
{
    if (!browseMode() || !grupos_.Active() || grupos_.IsEmpty())
        return;
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este registro?"),
                            QStringLiteral("S")))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db_, empresa(), user.userCode, sistema(), menu(), item(),
                      app::Direito::Excluir);
    ExcluiSimilaridade(db_, empresa(), grupos_.FieldByName(QStringLiteral("COD_SIMIL")).AsInteger());
    // Leaves the detail page, which still shows the deleted group, before the list is read again.
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    PesquisaSimilaridades(true);
}

} // namespace tarvo::purchasing
