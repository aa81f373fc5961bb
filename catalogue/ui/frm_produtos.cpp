/*
 * Runs the product window: a search list and a registration page over one dataset,
 * est_->adodtsProdutos. New and alter set the list's query aside and reopen that dataset on no row
 * or on one row; a save puts the list back, while a cancel searches again. Fiscal lines, bar
 * codes, branches, nutrition and picture live in their own datasets, which follow the current
 * product and are handed to GravaProduto together. Most handlers first ask emEdicao(), since
 * reloading a side dataset is meant for browsing or for the start of an edit. Slots run inside
 * ui::guarded.
 */
#include "catalogue/ui/frm_produtos.h"

#include "catalogue/product_barcodes.h"
#include "catalogue/product_branches.h"
#include "catalogue/product_copy.h"
#include "catalogue/product_deletion.h"
#include "catalogue/product_ecommerce.h"
#include "catalogue/product_fiscal_lines.h"
#include "catalogue/product_nutrition.h"
#include "catalogue/product_picture.h"
#include "catalogue/product_prices.h"
#include "catalogue/product_save.h"
#include "catalogue/product_window_rules.h"
#include "catalogue/ui/frm_tab_nutri.h"
#include "catalogue/ui/frm_textos_fiscais.h"
#include "catalogue/ui/product_branches_tab.h"
#include "catalogue/ui/product_commercial_tab.h"
#include "catalogue/ui/product_ecommerce_tab.h"
#include "catalogue/ui/product_fiscal_lines_tab.h"
#include "catalogue/ui/product_picture_widget.h"
#include "catalogue/ui/product_stock_reset_actions.h"
#include "catalogue/ui/product_storage_tab.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "framework/db/text_collation.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/grid_modal_helpers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_frame.h"
#include "framework/ui/window_opener.h"
#include "receipt/tdm_compras2.h"
#include "stock/tdm_est.h"
#include "stock/ui/frm_empenho.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::catalogue {

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

QString TfrmProdutos::rotinaIndisponivel()
{
    return QStringLiteral("Rotina ainda não disponível");
}

namespace {

// Clears a flag when the scope ends.
struct Marca {
    // A reference, so the flag has to outlive the scope. It is cleared on an early return or an
    // exception too.
    bool &valor;
    explicit Marca(bool &v) : valor(v) { valor = true; }
    ~Marca() { valor = false; }
};

} // namespace

TfrmProdutos *frmProdutos()
{
    return ui::instanciaUnica<TfrmProdutos>(QStringLiteral("TfrmProdutos"));
}

QString TfrmProdutos::Caption()
{
    return QStringLiteral(":: Produtos ::");
}

TfrmProdutos::TfrmProdutos(QWidget *parent)
    : TfrmProdutos(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The parameters are read once here, and the later methods consult this copy. est_ has to exist
// before setDataset, because produtos() returns a dataset inside it.
TfrmProdutos::TfrmProdutos(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), db_(db), est_(std::make_unique<stock::Tdm_est>(db)),
      parametros_(std::make_unique<ParametrosJanelaProdutos>(lerParametrosJanelaProdutos(db))),
      textosFiscais_(db), linhasFiscais_(db), codigosBarras_(db), nutricao_(db), prodFilial_(db),
      imagem_(db)
{
    setObjectName(QStringLiteral("frmProdutos"));
    setWindowTitle(Caption());
    setRoutine(QStringLiteral("Estoques"), 1, 15);
    setDataset(&produtos());
    // The side registers, the stock commitment, the fiscal check and the nutrition window are all
    // shown through this function, so replacing it changes how each of them is presented.
    exibeModal = [](QWidget *form) { ui::ExibeFormModal(form); };

    // The search runs at show; the list closes with the window.
    ckbSYSAbreDataSetFormShow->setChecked(false);
    ckbSYSFechaDataSet->setChecked(true);
    rdbOpc1->setText(u8("Código"));
    rdbOpc2->setText(u8("Descrição"));
    rdbOpc3->setText(u8("Código de Barras"));
    rdbOpc3->setVisible(true);
    rdbOpc2->setChecked(true);

    // The lambdas are evaluated at each call, so the fiscal lines see the company and product
    // current at that moment.
    preparaLinhasFiscais(linhasFiscais_, &textosFiscais_,
                         {[this] { return empresaAtual(); },
                          [this] {
                              // A record being inserted counts even when the dataset reports
                              // itself empty; with neither an edit nor a row the code is 0. The
                              // same test returns in the other methods that need the current
                              // product.
                              const db::Dataset &p = produtos();
                              return p.Active() && (emEdicao() || !p.IsEmpty())
                                         ? p.FieldByName(QStringLiteral("COD_PROD")).AsInteger()
                                         : 0;
                          }});
    barras_ = std::make_unique<CodigosBarrasProduto>(db_, codigosBarras_);
    // A refused bar code brings its grid into view: first the registration page, then the storage
    // page, then the focus.
    barras_->aoRecusar = [this] {
        pgcPrincipal->setCurrentWidget(tbsDetalhe);
        pgcRegistro->setCurrentWidget(tbsArmazenamento);
        wwdbgrdCodBarras->setFocus();
    };
    preparaTabelaNutricional(db_, nutricao_);
    preparaImagemProduto(imagem_);
    // The branch rules get functions instead of values, because the product, its state and the
    // user are asked for long after this constructor has ended.
    ContextoFiliaisProduto contexto;
    contexto.produtoEditando = [this] { return emEdicao(); };
    contexto.empresa = [this] { return empresaAtual(); };
    contexto.produto = [this] {
        const db::Dataset &p = produtos();
        return p.Active() && (emEdicao() || !p.IsEmpty())
                   ? p.FieldByName(QStringLiteral("COD_PROD")).AsInteger()
                   : 0;
    };
    contexto.situacaoProduto = [this] {
        const db::Dataset &p = produtos();
        return p.Active() && (emEdicao() || !p.IsEmpty())
                   ? p.FieldByName(QStringLiteral("INC_ICM")).AsString().trimmed()
                   : QString();
    };
    contexto.nomeUsuario = [] {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        return user.name;
    };
    contexto.apelidoUsuario = [] { return db::currentNickname(); };
    filiais_ = std::make_unique<FiliaisProduto>(db_, prodFilial_, std::move(contexto));
    hierarquia_ = std::make_unique<receipt::Tdm_compras2>(db_);
    ecommerce_ = std::make_unique<ECommerceProduto>();

    binder_ = new ui::DatasetEditorBinder(produtos(), this);
    connect(binder_, &ui::DatasetEditorBinder::fieldEdited, this,
            [this](const QString &field) { ui::guarded([this, field] { fieldEdited(field); }); });

    buildList();
    buildDetail();
    rebindActions();
    // The classification tree shows branch data, so removing a branch has to rebuild it.
    tabFiliais->aposRemocao = [this] { tabEcommerce->MontaArvoreClassificacao(); };
    tabComercial->AjustaCamposPrecoPorFilial(parametros_->custoPorFilial, parametros_->tipoCalculo);
    reinicioEstoque_ =
        new ProductStockResetActions(db_, produtos(), &est_->adodtsConsEstoqFil, this);
    reinicioEstoque_->ajustaColunaCodigo = [this] { AjustaColunaCodigo(); };
    filiais_->AjustaFormatoCustoFilial(parametros_->casasCusto);
    tabFiliais->setCustoPorFilial(parametros_->custoPorFilial);
    tabFiliais->setTipoCalculo(parametros_->tipoCalculo);
    // Browsing, the registration page shows the listed product with its side records.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        // The signal also fires on the way back to the list, where nothing is to be loaded.
        if (pgcPrincipal->currentWidget() != tbsDetalhe)
            return;
        ui::guarded([this] {
            // actNovoExecute and actAlterarExecute switch to this page with the record already in
            // edit and load the side data themselves. Loading here as well would replace rows that
            // are being edited.
            if (!emEdicao()) {
                carregaSide();
                mostraTextoFiscal();
                const db::Dataset &p = produtos();
                carregaImagemCusto(p.Active() && !p.IsEmpty()
                                       ? p.FieldByName(QStringLiteral("COD_PROD")).AsInteger()
                                       : 0);
            }
            // Done in edit as well, so the registration page opens on its first tab.
            pgcRegistro->setCurrentWidget(tbsPrincipal);
        });
    });
    connect(pgcRegistro, &QTabWidget::currentChanged, this,
            [this] { ui::guarded([this] { pgcRegistroChange(); }); });
    connect(ckbPorSemelhanca, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { ExecutaPesquisa(false); }); });
    ligaLegendasCadastros();

    // FormCreate: the description is typed only when the parameter says so.
    dbeDescricao->setProperty("digitavel", parametros_->habDigDescrProduto == QLatin1String("S"));
    // Any value but "S" locks the description. The code starts locked too; atualizaEstadoEdicao
    // unlocks it only for an insert with typed codes.
    binder_->setLocked(QStringLiteral("DESCRICAO"),
                       parametros_->habDigDescrProduto != QLatin1String("S"));
    binder_->setLocked(QStringLiteral("COD_PROD"), true);

    // Only the first window enters the registry; a further one leaves the registered window in
    // place.
    if (!frmProdutos())
        ui::registraInstanciaUnica(QStringLiteral("TfrmProdutos"), this);
}

TfrmProdutos::~TfrmProdutos()
{
    // The tabs go before the datasets and rules they show.
    delete tabEcommerce;
    delete tabFiliais;
    delete tabFiscal;
    // Dropped so that the dataset can no longer call back into a window that is being taken apart.
    produtos().AfterOpen = nullptr;
    delete binder_;
    // campo() tests this pointer, so it must not keep the deleted address.
    binder_ = nullptr;
    // The base class is destroyed after the members, est_ among them, and so must not keep a
    // pointer to the dataset held there.
    setDataset(nullptr);
    ui::retiraInstanciaUnica(QStringLiteral("TfrmProdutos"), this);
}

// The dataset is owned through est_, which is why a const method can hand out a reference that
// allows changes.
db::Dataset &TfrmProdutos::produtos() const
{
    return est_->adodtsProdutos;
}

int TfrmProdutos::empresaAtual() const
{
    return db::currentCompany();
}

// Insert and Edit both count as editing. A closed dataset is in neither, so this may be called at
// any time.
bool TfrmProdutos::emEdicao() const
{
    const db::DatasetState state = produtos().State();
    return state == db::DatasetState::Insert || state == db::DatasetState::Edit;
}

void TfrmProdutos::rebindActions()
{
    // The template's actions are pointed at this window's methods, which call the template's own
    // version where they need it.
    rebindAction(actNovo, &TfrmProdutos::actNovoExecute);
    rebindAction(actAlterar, &TfrmProdutos::actAlterarExecute);
    rebindAction(actSalvar, &TfrmProdutos::actSalvarExecute);
    rebindAction(actCancelar, &TfrmProdutos::actCancelarExecute);
    rebindAction(actExcluir, &TfrmProdutos::actExcluirExecute);

    actCopiaProduto = new QAction(QStringLiteral("Copiar"), this);
    actCopiaProduto->setObjectName(QStringLiteral("actCopiaProduto"));
    actCopiaProduto->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    connect(actCopiaProduto, &QAction::triggered, this,
            [this] { ui::guarded([this] { actCopiaProdutoExecute(); }); });
    tlbPrincipal->addAction(actCopiaProduto);
    actImprimir = new QAction(QStringLiteral("Imprimir"), this);
    actImprimir->setObjectName(QStringLiteral("actImprimir"));
    actImprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    // Added to the window and not to the toolbar, so the action is reachable by its shortcut
    // without a button.
    addAction(actImprimir);

    btnConsistencia = new QPushButton(u8("Consistência Fiscal"), this);
    btnConsistencia->setObjectName(QStringLiteral("btnConsistencia"));
    tlbPrincipal->addWidget(btnConsistencia);
    connect(btnConsistencia, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnConsistenciaClick(); }); });

    // The template's connection has to go first, or one click would run both handlers.
    // ckbTodosRegistrosClickExecute calls the template's handler itself.
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { ckbTodosRegistrosClickExecute(); }); });
}

// --- List page.

void TfrmProdutos::AjustaColunaCodigo()
{
    db::Dataset &rows = produtos();
    if (!rows.Active())
        return;
    // The two code columns exclude each other: the alphanumeric one is visible when the parameter
    // asks for it, the numeric one otherwise. A list that lacks one of them is tolerated.
    const bool alfa = parametros_->exibeCodigoAlfa;
    if (db::Field *f = rows.FindField(QStringLiteral("COD_PROD_STRING")))
        f->SetVisible(alfa);
    if (db::Field *f = rows.FindField(QStringLiteral("COD_PROD")))
        f->SetVisible(!alfa);
}

void TfrmProdutos::Pesquisar()
{
    ExecutaPesquisa(false);
}

void TfrmProdutos::ExecutaPesquisa(bool todos)
{
    PesquisaProduto pesquisa;
    pesquisa.todos = todos;
    // With neither the code nor the bar code option marked, the search goes by description.
    pesquisa.opcao = rdbOpc1->isChecked()   ? OpcaoPesquisaProduto::Codigo
                     : rdbOpc3->isChecked() ? OpcaoPesquisaProduto::CodigoBarras
                                            : OpcaoPesquisaProduto::Descricao;
    pesquisa.semelhanca = ckbPorSemelhanca->isChecked();
    pesquisa.texto = edtTxtPesquisa->text();
    pesquisa.empresa = empresaAtual();
    ExecutaPesquisaProdutos(produtos(), pesquisa);
}

void TfrmProdutos::ckbTodosRegistrosClickExecute()
{
    // The template's handler runs first; the search after it asks for all products whatever the
    // state of the box.
    ui::TfrmTempManut::ckbTodosRegistrosClick();
    ExecutaPesquisa(true);
}

// --- Registration page.

QWidget *TfrmProdutos::campo(const QString &column) const
{
    // Editors known to the binder win. The others are found by their "dataField" property,
    // compared without regard to case; null means that no editor shows the column.
    if (QWidget *w = binder_ ? binder_->editor(column) : nullptr)
        return w;
    // Editors of the embedded tabs carry their column too.
    for (QWidget *w : tbsDetalhe->findChildren<QWidget *>())
        if (w->property("dataField").toString().compare(column, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

QWidget *TfrmProdutos::controlForField(const QString &fieldName) const
{
    if (QWidget *w = campo(fieldName))
        return w;
    return ui::TfrmTempManut::controlForField(fieldName);
}

// Imitates a user's input. Setting a Qt widget from code does not emit textEdited, activated or
// clicked, so these are emitted by hand to let the connected handlers run. A memo needs none, as
// setPlainText itself emits textChanged.
void TfrmProdutos::defineCampo(const QString &column, const QVariant &value)
{
    QWidget *w = campo(column);
    if (!w)
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->setText(value.toString());
        Q_EMIT edit->textEdited(edit->text());
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
        memo->setPlainText(value.toString());
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        // The value is tried as an item's data first and as its text second. When both fail the
        // index is -1 and the choice is cleared.
        int index = combo->findData(value);
        if (index < 0)
            index = combo->findText(value.toString());
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    } else if (auto *box = qobject_cast<QCheckBox *>(w)) {
        box->setChecked(value.toString() == QLatin1String("S") || value.toBool());
        Q_EMIT box->clicked(box->isChecked());
    } else if (auto *radio = qobject_cast<QRadioButton *>(w)) {
        // Radio buttons are told apart by the end of their object name: the value "1" clicks the
        // button under the same parent whose name ends in "1".
        for (QRadioButton *button : radio->parentWidget()->findChildren<QRadioButton *>())
            if (button->objectName().endsWith(value.toString())) {
                button->setChecked(true);
                Q_EMIT button->clicked(true);
            }
    }
}

// --- Lookups.

void TfrmProdutos::fillLookup(QComboBox *combo, const QString &sql, const QVariantList &params)
{
    // Callers find the list by its object name, so a name with no widget behind it arrives here as
    // null and is passed over.
    if (!combo)
        return;
    // The choice is kept by its data and not by its row, since the refilled list may be in another
    // order. If the item is gone, findData returns -1 and nothing is selected.
    const QVariant keep = combo->currentData();
    combo->clear();
    QSqlQuery q = db_.exec(sql, params);
    // The query has to return the key in its first column and the text to show in its second.
    while (q.next())
        combo->addItem(q.value(1).toString().trimmed(), q.value(0));
    combo->setCurrentIndex(combo->findData(keep));
}

void TfrmProdutos::carregaLookups()
{
    const int empresa = empresaAtual();
    const auto porEmpresa = [&](const char *name, const char *sql) {
        fillLookup(findChild<QComboBox *>(QLatin1String(name)), QString::fromLatin1(sql),
                   {empresa});
    };
    // A list by its description ("… ORDER BY DESCRICAO"), in the order a person reads it.
    const QString collate = db::textCollationClause(db_.engine());
    // The collation clause is appended to the statement, so each query given here must end with
    // its ORDER BY expression.
    const auto porDescricao = [&](const char *name, const char *sql) {
        fillLookup(findChild<QComboBox *>(QLatin1String(name)), QString::fromLatin1(sql) + collate,
                   {empresa});
    };
    porDescricao("lcbgrupo",
                 "SELECT COD_GRUPO, DESCRICAO FROM CE_GRUPOS WHERE COD_EMP = ? ORDER BY DESCRICAO");
    porDescricao("lcbtipo",
                 "SELECT COD_TIPO, DESCRICAO FROM CE_TIPOS WHERE COD_EMP = ? ORDER BY DESCRICAO");
    porDescricao(
        "lcbEmbalagem",
        "SELECT COD_EMB, DESCRICAO FROM CE_EMBALAGEM WHERE COD_EMP = ? ORDER BY DESCRICAO");
    porDescricao(
        "lcbmarca",
        "SELECT COD_MARCAS, DESCRICAO FROM CE_MARCAS WHERE COD_EMP = ? ORDER BY DESCRICAO");
    porDescricao(
        "lcbclasse",
        "SELECT COD_CLASSES, DESCRICAO FROM CE_CLASSES WHERE COD_EMP = ? ORDER BY DESCRICAO");
    porDescricao("lcbfabricante",
                 "SELECT COD_FABRIC, DESCRICAO FROM CE_FABRICANTE WHERE COD_EMP = ?"
                 " ORDER BY DESCRICAO");
    porDescricao("lcbClasseSIF", "SELECT COD_CLASSE_SIF, DESCRICAO FROM CE_CLASSE_SIF"
                                 " WHERE COD_EMP = ? ORDER BY DESCRICAO");
    porDescricao("lcbLocaliza",
                 "SELECT COD_LOCAL, DESCRICAO FROM CE_LOCAL WHERE COD_EMP = ? ORDER BY DESCRICAO");
    // Grouping leaves one item for each COD_SET even where the table repeats the code; MAX picks
    // one of its descriptions.
    porDescricao("lcbSetorEstoque", "SELECT COD_SET, MAX(DESCRICAO) FROM CE_SETORESTOQUE"
                                    " WHERE COD_EMP = ? GROUP BY COD_SET ORDER BY MAX(DESCRICAO)");
    // Units have their code as both key and text, so they are ordered by code without the
    // collation clause.
    for (const char *name :
         {"lcbUnid", "lcbUnidPdrPda", "lcbFatorUn", "lcbPeUnid", "lcbVolumeUnid"})
        porEmpresa(
            name, "SELECT COD_UNID, COD_UNID FROM CE_UNIDADES WHERE COD_EMP = ? ORDER BY COD_UNID");
    // Without this table the account lists stay as they are and no query is run; the label layouts
    // below follow the same rule.
    if (db::findTable(QStringLiteral("TS_CONTARESULTADO"))) {
        for (const char *name : {"lcbCtContEnt", "lcbCtContSaida", "lcbCtContPis",
                                 "lcbCtContCofins", "lcbCtContInventario"})
            porEmpresa(name, "SELECT DISTINCT COD_CONTA_EFD, COD_CONTA_EFD FROM TS_CONTARESULTADO"
                             " WHERE COD_EMP = ? AND EFD = 'S' AND COD_CONTA_EFD IS NOT NULL"
                             " ORDER BY 1");
    }
    if (db::findTable(QStringLiteral("LG_CODEBAR_LAYOUT_ETIQUETAS"))) {
        // Code 7 with the name "Caixa" reads "7 - Caixa". COALESCE keeps the item readable when
        // the name is null, where the concatenation would be null as well; after the trim in
        // fillLookup it then reads "7 -".
        const char *sql = "SELECT COD_LAYOUT, CAST(COD_LAYOUT AS VARCHAR(10)) || ' - ' ||"
                          " COALESCE(NOME_LAYOUT, '') FROM LG_CODEBAR_LAYOUT_ETIQUETAS"
                          " WHERE MODELO_ETIQUETA = ? ORDER BY COD_LAYOUT";
        // The parameter of these two lists is the label model, 0 or 1, and not the company as in
        // the lists above.
        fillLookup(findChild<QComboBox *>(QStringLiteral("lcbEtiquetaUF")),
                   QString::fromLatin1(sql), {0});
        fillLookup(findChild<QComboBox *>(QStringLiteral("lcbEtiquetaUA")),
                   QString::fromLatin1(sql), {1});
    }
    // The lists have been emptied and refilled, so the editors take their values from the record
    // once more.
    binder_->load();
}

// The side datasets follow the product shown: fiscal lines, bar codes and the nutrition rows.
void TfrmProdutos::carregaSide()
{
    const db::Dataset &p = produtos();
    // With no product the code is 0, and the side datasets are still reopened with it, so that
    // rows of the previous product do not stay on screen.
    const int codigo = p.Active() && (emEdicao() || !p.IsEmpty())
                           ? p.FieldByName(QStringLiteral("COD_PROD")).AsInteger()
                           : 0;
    codigoAtual_ = codigo;
    AbreTributacaoProduto();
    barras_->empresa = empresaAtual();
    barras_->produto = codigo;
    barras_->CarregaCodigosBarras(empresaAtual(), codigo);
    tabFiscal->codProduto = codigo;
    // The branches get a flag for whether a product exists, and find its code through the context
    // given in the constructor.
    filiais_->CarregaDadosFiliais(p.Active() && (emEdicao() || !p.IsEmpty()));
    // Comes after the loading, so the branch tabs get the editing state that matches the rows just
    // read.
    habilitaFiliais(emEdicao());
}

void TfrmProdutos::habilitaFiliais(bool editando)
{
    tabFiliais->setProdutoEditando(editando);
    tabEcommerce->HabilitaEdicaoFiliais(editando);
}

// Reopens the fiscal lines from the database. During an edit that would replace lines being
// changed, so pgcRegistroChange calls it only in Browse, and carregaSide runs when an edit begins
// or has ended.
void TfrmProdutos::AbreTributacaoProduto()
{
    const db::Dataset &p = produtos();
    const int codigo = p.Active() && (emEdicao() || !p.IsEmpty())
                           ? p.FieldByName(QStringLiteral("COD_PROD")).AsInteger()
                           : 0;
    abreLinhasFiscais(linhasFiscais_, empresaAtual(), codigo);
}

// --- Life cycle.

void TfrmProdutos::FormShow()
{
    // The preparation below runs at the first show only; showing the window again keeps the search
    // and the record as they are.
    if (mostrado_)
        return;
    mostrado_ = true;

    // Rights of Novo / Alterar / Excluir come from the template's show.
    ui::TfrmTempManut::FormShow();
    // The lists and the fiscal texts are loaded before the first search, so the first product
    // shown finds its descriptions.
    carregaLookups();
    abreListaTextosFiscais(textosFiscais_);

    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // The company and user are handed to the tabs at this point, as they are those of the session
    // at the time of showing.
    tabFiscal->empresa = empresaAtual();
    tabFiscal->usuario = user.userCode;
    tabComercial->empresa = empresaAtual();
    tabComercial->apelido = user.nickname;
    reinicioEstoque_->empresa = empresaAtual();
    reinicioEstoque_->apelido = user.nickname;
    // Rights are read once for this user and company, then applied to the commercial tab and to
    // the stock reset buttons.
    const PermissoesProduto permissoes =
        VerificaPermissoesProduto(db_, empresaAtual(), user.userCode);
    tabComercial->aplicaPermissoes(permissoes);
    reinicioEstoque_->aplicaPermissao(permissoes.reiniciaEstoque, btnReiniciarEstoque, btnTabela);

    for (NivelHierarquia nivel : {NivelHierarquia::Departamento, NivelHierarquia::Secao,
                                  NivelHierarquia::Local, NivelHierarquia::SubCategoria})
        FiliaisProduto::RestauraListaHierarquia(*hierarquia_, nivel);
    ecommerce_->CarregaLojasB2B(db_, empresaAtual());
    ecommerce_->CarregaClassificacaoMercadologica(db_, empresaAtual());
    tabEcommerce->HabilitaEdicaoFiliais(false);

    // The first search lists all products. It has to come before carregaSide, which takes the
    // product from the current row.
    ExecutaPesquisa(true);
    spbEstoq->setVisible(parametros_->empenho);
    btnAutPre->setEnabled(false);
    lblCodProdString->setVisible(parametros_->consideraCodigoAlfa);
    dbeCodProdString->setVisible(parametros_->consideraCodigoAlfa);
    HabilitaTributacaoResumida(false);
    atualizaEstadoEdicao();
    carregaSide();

    // Franchise lock: the products may only be viewed.
    if (BloqueioFranquia(db_)) {
        // Hiding alone would leave the shortcuts working; a disabled action does not answer to
        // them either. This stands at the end, after the template's show has set the rights.
        for (QAction *action :
             {actNovo, actAlterar, actSalvar, actCancelar, actExcluir, actCopiaProduto}) {
            action->setVisible(false);
            action->setEnabled(false);
            tlbPrincipal->removeAction(action);
        }
    }
}

// After the template's own closing, the product and branch stock datasets are closed and the
// window leaves the registry, so the next request for it does not find a closed one.
void TfrmProdutos::FormClose()
{
    ui::TfrmTempManut::FormClose();
    produtos().Close();
    est_->adodtsConsEstoqFil.Close();
    ui::retiraInstanciaUnica(QStringLiteral("TfrmProdutos"), this);
}

void TfrmProdutos::atualizaEstadoEdicao()
{
    const bool editando = emEdicao();
    // The code can be typed only in a new record and only when the parameter allows it; in an
    // alteration it stays locked, as it is part of the row's key.
    binder_->setLocked(
        QStringLiteral("COD_PROD"),
        !(editando && produtos().State() == db::DatasetState::Insert && parametros_->digitaCodigo));
    tabFiscal->setProdutoEditando(editando);
    // "1" selects the detailed tax model. Other values, a blank one and the lack of a record
    // included, select the summarised model.
    const QString tipo =
        produtos().Active() && (editando || !produtos().IsEmpty())
            ? produtos().FieldByName(QStringLiteral("TIPO_INF_FISC")).AsString().trimmed()
            : QString();
    tabFiscal->setModelo(tipo == QLatin1String("1"), tipo != QLatin1String("1"));
    modelBarras_->setReadOnly(!editando);
    binder_->updateEditable();
}

// Switches between the two ways of giving taxes: the line editors of the summarised page and the
// fiscal lines tab are enabled in opposition, and the page in use is brought forward. Only
// QLineEdit widgets are touched, so other controls on the summarised page keep their state.
void TfrmProdutos::HabilitaTributacaoResumida(bool resumida)
{
    for (QWidget *w : tbsResumido->findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w))
            w->setEnabled(resumida);
    tabFiscal->setEnabled(!resumida);
    pgcTributacao->setCurrentWidget(resumida ? tbsResumido : tbsDetalhado);
}

void TfrmProdutos::actNovoExecute()
{
    if (!isBrowsingOrClosed())
        return;
    // The query, its parameters and the position are kept before the dataset is turned over to the
    // single record; restauraLista needs all three. Position 0 stands for a list that was not
    // open.
    sqlLista_ = produtos().sql();
    paramsLista_ = produtos().params();
    recNoLista_ = produtos().Active() ? produtos().RecNo() : 0;

    // The record starts from an empty list.
    produtos().Close();
    // A condition that is false for every row gives the columns of the table without any data,
    // which is enough to insert into.
    produtos().setSql(QStringLiteral("SELECT P.* FROM CE_PRODUTOS P WHERE 1 = 0"));
    produtos().setParams({});
    produtos().Open();
    ui::TfrmTempManut::actNovoExecute();
    // The template may decline the insert, and then no defaults may be written, as there is no
    // record to take them.
    if (produtos().State() != db::DatasetState::Insert)
        return;

    // copia_ tells the defaults that a copied product is about to fill the record;
    // actCopiaProdutoExecute sets it before coming here.
    AplicaPadroesNovoProduto(produtos(), empresaAtual(), copia_, parametros_->custoPorFilial);
    tabComercial->limpaEstado();
    // Code 0 empties the picture and the cost panel of the product shown before.
    carregaImagemCusto(0);
    imagemProduto->setProdutoEditando(true);
    // This fires the page handler of the constructor, which finds the record in edit and loads
    // nothing; carregaSide below does it.
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    pgcRegistro->setCurrentWidget(tbsPrincipal);
    HabilitaTributacaoResumida(false);
    carregaSide();
    atualizaEstadoEdicao();
    // Last of the loading steps, so the editors show the defaults and follow the locks set just
    // above.
    binder_->load();
    // The focus goes to the first field to be typed: the code if the user supplies it, otherwise
    // the bar code.
    if (parametros_->digitaCodigo)
        dbeCodProd->setFocus();
    else
        dbeProCodBar->setFocus();
}

// Insert and Edit answer false, so a second "Novo" cannot throw away a record in progress.
bool TfrmProdutos::isBrowsingOrClosed() const
{
    return !produtos().Active() || produtos().State() == db::DatasetState::Browse;
}

void TfrmProdutos::actAlterarExecute()
{
    db::Dataset &p = produtos();
    if (!p.Active() || p.State() != db::DatasetState::Browse)
        return;
    if (p.IsEmpty()) {
        ui::TfrmTempManut::actAlterarExecute(); // the template's message
        return;
    }
    sqlLista_ = p.sql();
    paramsLista_ = p.params();
    recNoLista_ = p.RecNo();
    // The key is copied out before Close, because the fields belong to the open row.
    const QVariant empresa = p.FieldByName(QStringLiteral("COD_EMP")).Value();
    const QVariant codigo = p.FieldByName(QStringLiteral("COD_PROD")).Value();

    // Exactly the current row, re-read before editing.
    p.Close();
    p.setSql(
        QStringLiteral("SELECT P.* FROM CE_PRODUTOS P WHERE P.COD_EMP = ? AND P.COD_PROD = ?"));
    p.setParams({empresa, codigo});
    p.Open();
    // The row may have been deleted since the list was read. The list is then put back and no edit
    // begins.
    if (p.IsEmpty()) {
        restauraLista();
        return;
    }
    ui::TfrmTempManut::actAlterarExecute();
    if (p.State() != db::DatasetState::Edit)
        return;

    btnAutPre->setEnabled(true);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // The time and the user's nickname go into the record when the alteration starts, not when it
    // is saved.
    AplicaPadroesAlteracaoProduto(p, QDateTime::currentDateTime(), user.nickname);

    // The commercial tab forgets the previous edit before it starts on this one; the order of
    // these two calls matters.
    tabComercial->limpaEstado();
    tabComercial->iniciaAlteracao();
    tabComercial->dbeCodFornExit();
    carregaImagemCusto(p.FieldByName(QStringLiteral("COD_PROD")).AsInteger());
    imagemProduto->setProdutoEditando(true);

    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    pgcRegistro->setCurrentWidget(tbsPrincipal);
    dbeProCodBar->setFocus();
    // TIPO_INF_FISC "1" gives false and opens the detailed page; "0" or a blank gives true and
    // opens the summarised one.
    HabilitaTributacaoResumida(
        p.FieldByName(QStringLiteral("TIPO_INF_FISC")).AsString().trimmed() != QLatin1String("1"));
    carregaSide();
    atualizaEstadoEdicao();
    binder_->load();
}

// Undoes the switch to a single record made by new and alter: runs the list's query again, so
// saved values show, and returns to the old position.
void TfrmProdutos::restauraLista()
{
    db::Dataset &p = produtos();
    p.Close();
    p.setSql(sqlLista_);
    p.setParams(paramsLista_);
    p.Open();
    try {
        // Records count from 1. From position 40 in a list that now has 39 rows the cursor goes to
        // 39. With position 0 it stays where Open left it.
        if (recNoLista_ > 0 && !p.IsEmpty())
            p.SetRecNo(std::min(recNoLista_, p.RecordCount()));
    } catch (const Error &) {
        // The record may have left the list.
    }
}

void TfrmProdutos::destacaObrigatorios(bool destaca)
{
    // Required fields are recognised by a caption that begins with "* ", so a new one needs no
    // code here. Turning the mark off empties the label's style sheet.
    for (QLabel *label : tbsDetalhe->findChildren<QLabel *>())
        if (label->text().startsWith(QLatin1String("* ")))
            label->setStyleSheet(destaca ? QStringLiteral("color: red;") : QString());
}

// Leads the user to the field that stopped the save: page, inner tab, tax page, fiscal line and
// finally the focus. GravaProduto reaches it through ctx.aoRecusar.
void TfrmProdutos::mostraRecusa(const RecusaProduto &recusa)
{
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    if (recusa.destacaObrigatorios || recusa.fiscal.destacaObrigatorios)
        destacaObrigatorios(true);
    // Columns for the refusals outside the tax data. A field missing from this table still gets
    // its tab shown, but no focus.
    static const QHash<CampoProduto, const char *> campos{
        {CampoProduto::Descricao, "DESCRICAO"},
        {CampoProduto::Unidade, "UNID"},
        {CampoProduto::Grupo, "GRUPO"},
        {CampoProduto::Fabricante, "FABRICANTE"},
        {CampoProduto::Classe, "CLASSE"},
        {CampoProduto::Marca, "MARCA"},
        {CampoProduto::ValorCompra, "VR_COMPRA"},
        {CampoProduto::Lucro, "LUCRO"},
        {CampoProduto::ValorVenda, "VR_VENDA"},
        {CampoProduto::Comissao, "COMISSAO"},
        {CampoProduto::SetorEstoque, "COD_SET"},
        {CampoProduto::PesoLiquido, "PESO_LIQ"},
        {CampoProduto::PesoBruto, "PESO_BRUTO"},
        {CampoProduto::FatorConversao, "FATOR"},
        {CampoProduto::UnidadeConversao, "FATORUN"},
        {CampoProduto::QuantidadeEncaixotamento, "PE_QTD"},
        {CampoProduto::UnidadeEncaixotamento, "PE_UNID"},
        {CampoProduto::CodigoBarras, "PROCODBAR"},
        {CampoProduto::CodigoBarrasPE, "PROCODBARPE"},
        {CampoProduto::FilialProdutoMestre, "COD_FIL_PRODMESTRE"},
        {CampoProduto::FCI, "FCI"},
        {CampoProduto::Vasilhame, "COD_PROD_VASILHAME"},
        {CampoProduto::CodigoProduto, "COD_PROD"}};
    static const QHash<CampoFiscal, const char *> fiscais{
        {CampoFiscal::OrigemMercadoria, "ORIG_MERC"},
        {CampoFiscal::AliquotaPis, "ALIQ_PIS"},
        {CampoFiscal::CstPis, "CST_PIS"},
        {CampoFiscal::AliquotaCofins, "ALIQ_COFINS"},
        {CampoFiscal::CstCofins, "CST_COFINS"},
        {CampoFiscal::AliquotaIpi, "IPI"},
        {CampoFiscal::CstIpi, "CST_IPI"},
        {CampoFiscal::EnquadramentoIpi, "COD_ENQUAD_IPI"},
        {CampoFiscal::Ncm, "NBM"},
        {CampoFiscal::Cest, "CEST"},
        {CampoFiscal::ContaInventario, "COD_CTCONT_INVENTARIO"},
        {CampoFiscal::AliquotaIcmsResumido, "ICMS"}};

    QWidget *foco = nullptr;
    if (recusa.campo == CampoProduto::Fiscal) {
        const CampoFiscal fiscal = recusa.fiscal.campo;
        if (fiscal == CampoFiscal::ContaInventario) {
            pgcRegistro->setCurrentWidget(tbsContabil);
        } else {
            // Changing the tab runs pgcRegistroChange at once, which picks a tax page and moves
            // the focus itself. The page and focus for the refusal must therefore be set after
            // this line.
            pgcRegistro->setCurrentWidget(tbsTributacao);
            if (fiscal == CampoFiscal::PaginaDetalhado || fiscal == CampoFiscal::LinhaFiscal ||
                fiscal == CampoFiscal::GradeLinhaFiscal) {
                pgcTributacao->setCurrentWidget(tbsDetalhado);
                if (recusa.fiscal.linha >= 0 && linhasFiscais_.Active())
                    linhasFiscais_.SetRecNo(recusa.fiscal.linha + 1);
                if (fiscal == CampoFiscal::GradeLinhaFiscal)
                    foco = tabFiscal->wwdbgFiscal;
            } else if (fiscal == CampoFiscal::AliquotaIcmsResumido) {
                pgcTributacao->setCurrentWidget(tbsResumido);
            }
        }
        // A focus already given to the grid is kept; the other tax fields are found through their
        // column.
        if (!foco && fiscais.contains(fiscal))
            foco = campo(QLatin1String(fiscais.value(fiscal)));
    } else {
        // Outside the tax data the refusal itself carries the index of the tab.
        pgcRegistro->setCurrentIndex(recusa.aba);
        if (campos.contains(recusa.campo))
            foco = campo(QLatin1String(campos.value(recusa.campo)));
    }
    if (foco)
        foco->setFocus();
}

void TfrmProdutos::actSalvarExecute()
{
    if (!emEdicao())
        return;
    // Each save starts from the first tab; a refusal then moves on to the tab it concerns.
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    pgcRegistro->setCurrentWidget(tbsPrincipal);

    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    ContextoGravacaoProduto ctx;
    ctx.empresa = empresaAtual();
    ctx.apelido = user.nickname;
    // The code is passed as the text in the editor, so GravaProduto sees exactly what was typed.
    ctx.codigoDigitado = dbeCodProd->text();
    ctx.situacaoAlterada = tabComercial->situacaoAlterada;
    // The functions in ctx are called while GravaProduto is running. They put their own page and
    // focus forward and answer false to stop the save.
    ctx.aoRecusar = [this](const RecusaProduto &recusa) { mostraRecusa(recusa); };
    ctx.classificacaoMercadologicaCompleta = [this] {
        return filiais_->ClassificacaoMercadologicaCompleta();
    };
    ctx.validaDadosECommerce = [this] {
        if (ValidaDadosECommerce(prodFilial_))
            return true;
        pgcPrincipal->setCurrentWidget(tbsDetalhe);
        pgcRegistro->setCurrentWidget(tbsEstoque);
        tabFiliais->setFocus();
        destacaObrigatorios(true);
        return false;
    };
    ctx.validaUnidadeECommerce = [this] {
        // The answer names the missing figure, FATOR or PE_QTD, and the focus goes to the editor
        // of that one.
        const UnidadeECommerceFaltando falta = ValidaUnidadeECommerce(
            prodFilial_, produtos().FieldByName(QStringLiteral("FATOR")).AsFloat(),
            produtos().FieldByName(QStringLiteral("PE_QTD")).AsFloat());
        if (falta == UnidadeECommerceFaltando::Nenhuma)
            return true;
        pgcPrincipal->setCurrentWidget(tbsDetalhe);
        pgcRegistro->setCurrentWidget(tbsArmazenamento);
        if (QWidget *w =
                campo(falta == UnidadeECommerceFaltando::FatorConversao ? QStringLiteral("FATOR")
                                                                        : QStringLiteral("PE_QTD")))
            w->setFocus();
        return false;
    };
    // Only references and pointers are handed over; the datasets stay the window's own and must
    // stay open until GravaProduto returns.
    DadosProduto dados{produtos(), linhasFiscais_};
    dados.filiais = &prodFilial_;
    dados.codigosBarras = barras_.get();
    dados.linhasCodigosBarras = &codigosBarras_;
    dados.nutricao = &nutricao_;
    dados.imagem = &imagem_;

    int codigo = 0;
    const ResultadoGravacao resultado = GravaProduto(db_, dados, ctx, &codigo);
    // Nothing was attempted, so the record stays in edit with all that was typed and with the
    // focus where mostraRecusa put it.
    if (resultado == ResultadoGravacao::NadaAFazer || resultado == ResultadoGravacao::Recusado)
        return;

    // After the transaction, saved or not.
    tabComercial->limpaEstado();
    // The save was attempted without success: the editors and locks are brought in line with the
    // record, and the list is not restored.
    if (resultado != ResultadoGravacao::Gravado) {
        atualizaEstadoEdicao();
        binder_->load();
        return;
    }

    destacaObrigatorios(false);
    btnAutPre->setEnabled(false);
    // The copy ends here, otherwise the next new product would get the defaults meant for a copied
    // one.
    copia_ = false;
    imagemProduto->setProdutoEditando(false);
    dbGridMain->setEnabled(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    SetBrowseMode(true);
    setStatus(QStringLiteral("Gravado"));
    restauraLista();
    // restauraLista has reopened the dataset, so the visibility of the code columns has to be set
    // again.
    AjustaColunaCodigo();
    // Follows the restored list, because the product is taken from its current row.
    carregaSide();
    atualizaEstadoEdicao();
    if (edtTxtPesquisa->isEnabled())
        edtTxtPesquisa->setFocus();
}

void TfrmProdutos::actCancelarExecute()
{
    if (!emEdicao())
        return;
    ui::TfrmTempManut::actCancelarExecute();
    // Covers the case where the template's cancel left the record in edit; the search below
    // replaces the dataset's query.
    if (emEdicao())
        produtos().Cancel();
    // The side datasets hold changes of their own that cancelling the product does not undo. Each
    // is discarded separately, and those that may be closed are tested first.
    CancelaLinhasFiscais(linhasFiscais_);
    if (prodFilial_.Active())
        prodFilial_.CancelUpdates();
    barras_->Descarta();
    if (nutricao_.Active())
        descartaTabelaNutricional(nutricao_);

    // The dataset still holds the query for a single record, so the list comes from a new search
    // with the present options instead of the old position.
    ExecutaPesquisa(ckbTodosRegistros->isChecked());
    destacaObrigatorios(false);
    btnAutPre->setEnabled(false);
    tabComercial->limpaEstado();
    if (imagem_.Active())
        imagem_.CancelUpdates();
    imagemProduto->setProdutoEditando(false);
    copia_ = false;
    carregaSide();
    atualizaEstadoEdicao();
}

// Deletes only from Browse. A deletion runs the search again, a cancelled one just reports its
// status, and a refused or failed one leaves the page, the list and the status as they are.
void TfrmProdutos::actExcluirExecute()
{
    db::Dataset &p = produtos();
    if (!p.Active() || p.State() != db::DatasetState::Browse)
        return;
    if (p.IsEmpty()) {
        ui::TfrmTempManut::actExcluirExecute(); // the template's message
        return;
    }
    const int codigo = p.FieldByName(QStringLiteral("COD_PROD")).AsInteger();
    switch (ExcluiProduto(db_, empresaAtual(), codigo)) {
    case ResultadoExclusao::Excluida:
        pgcPrincipal->setCurrentWidget(tbsPesquisa);
        setStatus(QStringLiteral("Excluido"));
        ExecutaPesquisa(ckbTodosRegistros->isChecked());
        break;
    case ResultadoExclusao::Cancelada:
        setStatus(QStringLiteral("Cancelado"));
        break;
    case ResultadoExclusao::Recusada:
    case ResultadoExclusao::Falhou:
        break;
    }
}

// Copies in two halves around actNovoExecute: the source is read while its row is still current,
// then written into the new record.
void TfrmProdutos::actCopiaProdutoExecute()
{
    db::Dataset &p = produtos();
    if (!p.Active() || p.State() != db::DatasetState::Browse)
        return;
    if (p.IsEmpty()) {
        MensagemSistema(msgSemProdutosParaCopiar(), QStringLiteral("I"));
        return;
    }
    const int origem = p.FieldByName(QStringLiteral("COD_PROD")).AsInteger();
    // The product, its fiscal lines and its branch data are all read before the insert, because
    // actNovoExecute closes the list and reloads the side datasets for the new record.
    const CopiaProduto copiaLida = LeProdutoParaCopia(db_, empresaAtual(), origem);
    db::Dataset modelo(db_);
    CopiaLinhasFiscaisModelo(true, modelo, linhasFiscais_, db_, empresaAtual(), origem);
    filiais_->CopiaDadosFiliaisModelo(true, origem);

    // Set before the insert, whose defaults depend on it, and taken back if no insert results.
    // After that a save or a cancel clears it.
    copia_ = true;
    actNovoExecute();
    if (produtos().State() != db::DatasetState::Insert) {
        copia_ = false;
        return;
    }
    const int codigo = DespejaCopiaProduto(db_, produtos(), copiaLida, empresaAtual());
    dbeCodProd->setText(QString::number(codigo));
    // The same calls with false write what was read with true. They come after carregaSide, run
    // within actNovoExecute, which would otherwise reload over the copied rows.
    CopiaLinhasFiscaisModelo(false, modelo, linhasFiscais_, db_, empresaAtual(), origem);
    filiais_->CopiaDadosFiliaisModelo(false);
    binder_->load();
    atualizaEstadoEdicao();
}

void TfrmProdutos::btnReiniciarEstoqueClick()
{
    reinicioEstoque_->btnReiniciarEstoqueClick();
}

void TfrmProdutos::btnTabelaClick()
{
    reinicioEstoque_->btnTabelaClick();
}

void TfrmProdutos::carregaImagemCusto(int produto)
{
    // The dataset is loaded before the widget. Code 0 stands for a new product or an empty list.
    CarregaImagemProduto(imagem_, empresaAtual(), produto);
    imagemProduto->CarregaImagemProduto(empresaAtual(), produto);
    painelCustoMedio->CarregaCustoMedioFiliais(empresaAtual(), produto);
}

// --- Detail tabs and side-register shortcuts.

bool TfrmProdutos::precisaPesquisa()
{
    const db::Dataset &p = produtos();
    if (p.Active() && (emEdicao() || !p.IsEmpty()))
        return false;
    MensagemSistema(QStringLiteral("Pesquisa deve ser efetuada para detalhes do registro !"),
                    QStringLiteral("I"));
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    if (edtTxtPesquisa->isEnabled() && edtTxtPesquisa->isVisible())
        edtTxtPesquisa->setFocus();
    return true;
}

// Prepares the inner tab just entered. Data is read again only while browsing, so moving between
// tabs does not undo an edit.
void TfrmProdutos::pgcRegistroChange()
{
    // The handler changes pages and may show a message, either of which can bring the signal back;
    // the flag ends such a nested call at once.
    if (trocandoAba_)
        return;
    Marca trocando(trocandoAba_);
    if (pgcPrincipal->currentWidget() != tbsPesquisa && precisaPesquisa())
        return;
    if (produtos().Active() && produtos().State() == db::DatasetState::Browse) {
        AbreTributacaoProduto();
        mostraTextoFiscal();
        filiais_->CarregaDadosFiliais(!produtos().IsEmpty());
    }
    tabComercial->AtualizaVasilhame();
    QWidget *aba = pgcRegistro->currentWidget();
    if (aba == tbsTributacao) {
        dbrdgTipoInfoFisc->setFocus();
        const QString tipo =
            produtos().FieldByName(QStringLiteral("TIPO_INF_FISC")).AsString().trimmed();
        // Here "0" opens the summarised page, and any other value, a blank one included, opens the
        // detailed page.
        pgcTributacao->setCurrentWidget(tipo == QLatin1String("0") ? tbsResumido : tbsDetalhado);
    } else if (aba == tbsArmazenamento) {
        // A row being typed (or refused and shown here) is never reloaded away.
        const db::DatasetState estado = codigosBarras_.State();
        if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
            barras_->CarregaCodigosBarras(
                empresaAtual(), produtos().FieldByName(QStringLiteral("COD_PROD")).AsInteger());
        modelBarras_->setReadOnly(!emEdicao());
    } else if (aba == tbsEcommerce) {
        // The tree is built on entering the tab, from the branch rows as they stand; the buttons
        // are adjusted after it.
        tabEcommerce->MontaArvoreClassificacao();
        tabEcommerce->AjustaBotoesFiliais();
    }
}

// Turns the captions of the lookup lists into shortcuts to their registers. A caption belongs to a
// list when that list is its buddy, so a label without a buddy stays plain text.
void TfrmProdutos::ligaLegendasCadastros()
{
    const QList<QPair<const char *, const char *>> atalhos{
        {"lcbgrupo", "TfrmMercadoria"},        {"lcbmarca", "TfrmMarcas"},
        {"lcbclasse", "TfrmClasses"},          {"lcbUnid", "TfrmUnidades"},
        {"lcbfabricante", "TfrmFabricantes"},  {"lcbtipo", "TfrmTipos"},
        {"lcbEmbalagem", "TfrmEmbalagem"},     {"lcbLocaliza", "TfrmSetorBalanca"},
        {"lcbSetorEstoque", "TfrmSetEstoque"}, {"lcbClasseSIF", "TfrmClassificacaoSIF"}};
    const QList<QLabel *> labels = tbsDetalhe->findChildren<QLabel *>();
    for (const auto &[lookup, classe] : atalhos) {
        auto *combo = tbsDetalhe->findChild<QComboBox *>(QLatin1String(lookup));
        for (QLabel *label : labels) {
            if (combo && label->buddy() == combo) {
                label->setCursor(Qt::PointingHandCursor);
                label->installEventFilter(this);
                // The class name and the list are stored by label, and eventFilter looks the
                // clicked label up here.
                legendas_.insert(label, {QLatin1String(classe), combo});
            }
        }
    }
}

// The reverse search, from a register's class name to its caption; null when no caption leads to
// that register.
QLabel *TfrmProdutos::legendaCadastro(const QString &className) const
{
    for (auto it = legendas_.begin(); it != legendas_.end(); ++it)
        if (it.value().first == className)
            return it.key();
    return nullptr;
}

void TfrmProdutos::AbreCadastroLateral(const QString &className, QComboBox *lookup)
{
    // The registers are reached from a caption only while a product is being edited, when a new
    // entry can be chosen at once.
    if (!emEdicao())
        return;
    QWidget *form = CriaFormPorNome(className);
    if (!form) {
        MensagemSistema(rotinaIndisponivel(), QStringLiteral("I"));
        return;
    }
    // The list is refreshed also when the register failed.
    struct Recarrega {
        TfrmProdutos *w;
        QComboBox *lookup;
        ~Recarrega()
        {
            // Guarded because this runs in a destructor, where an exception that got out would end
            // the program.
            ui::guarded([this] {
                w->carregaLookups();
                if (lookup)
                    lookup->setFocus();
            });
        }
    } recarrega{this, lookup};
    exibeModal(form);
}

// --- Editor handlers.

void TfrmProdutos::fieldEdited(const QString &field)
{
    if (field == QLatin1String("TIPO_INF_FISC"))
        atualizaEstadoEdicao();
    else if (field == QLatin1String("COD_FISCAL"))
        mostraTextoFiscal();
}

void TfrmProdutos::mostraTextoFiscal()
{
    const db::Dataset &p = produtos();
    QString texto;
    if (p.Active() && (emEdicao() || !p.IsEmpty())) {
        const QVariant codigo = p.FieldByName(QStringLiteral("COD_FISCAL")).Value();
        // The three lookups share one key. A null or unknown code, or a closed list, leaves the
        // caption empty; otherwise it reads like "Venda  CST ICMS: 60  CFOP Aux: 5405".
        if (!codigo.isNull() && textosFiscais_.Active()) {
            const QVariant descricao = textosFiscais_.Lookup(QStringLiteral("COD_FISCAL"), {codigo},
                                                             QStringLiteral("DESCRICAO"));
            const QVariant cst = textosFiscais_.Lookup(QStringLiteral("COD_FISCAL"), {codigo},
                                                       QStringLiteral("TRIB_ICMS"));
            const QVariant cfop = textosFiscais_.Lookup(QStringLiteral("COD_FISCAL"), {codigo},
                                                        QStringLiteral("CFOP_AUX"));
            if (!descricao.isNull())
                texto = descricao.toString().trimmed() + QStringLiteral("  CST ICMS: ") +
                        cst.toString().trimmed() + QStringLiteral("  CFOP Aux: ") +
                        cfop.toString().trimmed();
        }
    }
    lblTextoFiscal->setText(texto);
}

void TfrmProdutos::dbeCodProdExit()
{
    if (!parametros_->digitaCodigo || produtos().State() != db::DatasetState::Insert)
        return;
    const QString codigo = dbeCodProd->text().trimmed();
    // An empty code or "0" is let through without a query or a message.
    if (codigo.isEmpty() || codigo == QLatin1String("0"))
        return;
    // A code already in use sends the user back to the field as soon as it is left, before the
    // rest is filled in.
    if (CodigoProdutoExiste(db_, codigo)) {
        MensagemSistema(QStringLiteral("Este código de produto já existe, favor fornecer outro."),
                        QStringLiteral("I"));
        pgcPrincipal->setCurrentWidget(tbsDetalhe);
        dbeCodProd->setFocus();
    }
}

void TfrmProdutos::dbeDescricaoEnter()
{
    // With the parameter at "N" the description is put together from the lists, so entering it in
    // a new record clears the old text; the load makes the editor show that.
    if (produtos().State() == db::DatasetState::Insert &&
        parametros_->habDigDescrProduto == QLatin1String("N")) {
        produtos().FieldByName(QStringLiteral("DESCRICAO")).Clear();
        binder_->load();
    }
}

QString TfrmProdutos::textoCombo(QComboBox *combo) const
{
    // Without a selected item the result is empty, so a list left blank adds no text to the
    // description.
    return combo && combo->currentIndex() >= 0 ? combo->currentText() : QString();
}

void TfrmProdutos::montaDescricao()
{
    // The editors are reloaded only when the call reports true.
    if (AtualizaDescricaoMontada(produtos(), parametros_->habDigDescrProduto, textoCombo(lcbgrupo),
                                 textoCombo(lcbtipo), textoCombo(lcbEmbalagem),
                                 textoCombo(lcbmarca)))
        binder_->load();
}

// Leaving the group, type or packaging list rebuilds the description only under "N". The brand
// list goes to montaDescricao directly, which passes the parameter on.
void TfrmProdutos::lcbgrupoExit()
{
    if (parametros_->habDigDescrProduto == QLatin1String("N"))
        montaDescricao();
}

void TfrmProdutos::lcbtipoExit()
{
    lcbgrupoExit();
}

void TfrmProdutos::lcbEmbalagemExit()
{
    lcbgrupoExit();
}

void TfrmProdutos::lcbmarcaExit()
{
    montaDescricao();
}

void TfrmProdutos::dbrdgTipoInfoFiscChange()
{
    // The page is switched first; the editing state is then worked out again from the record.
    HabilitaTributacaoResumida(rbResumido->isChecked());
    atualizaEstadoEdicao();
}

void TfrmProdutos::dbeCodFiscalExit()
{
    // The code is checked only in an edit under the summarised model. An empty code is accepted,
    // and one that fails the check gets the focus back.
    if (!emEdicao() || rbDetalhado->isChecked())
        return;
    const QString codigo = dbeCodFiscal->text().trimmed();
    if (!codigo.isEmpty() && !ValidaCodigoFiscal(db_, codigo))
        dbeCodFiscal->setFocus();
}

// The button is enabled by an alteration and disabled by a save or a cancel. The editors are
// reloaded only if something was filled in.
void TfrmProdutos::btnAutPreClick()
{
    if (PreenchimentoAutomaticoFiscal(db_, produtos(), linhasFiscais_, empresaAtual()) ==
        ResultadoPreenchimento::Preenchido)
        binder_->load();
}

void TfrmProdutos::spbEstoqClick()
{
    if (!produtos().Active() || produtos().IsEmpty())
        return;
    auto *view = new stock::TfrmEmpenho(*est_, this);
    // The view has this window as parent, so without the flag it would be drawn inside it as a
    // child widget.
    view->setWindowFlag(Qt::Window);
    view->CodEmpresa = empresaAtual();
    view->CodProduto = produtos().FieldByName(QStringLiteral("COD_PROD")).AsInteger();
    // Deletes the view when the method ends, also if showing it throws.
    struct Libera {
        QWidget *w;
        ~Libera() { delete w; }
    } libera{view};
    exibeModal(view);
}

void TfrmProdutos::btnConsistenciaClick()
{
    // The fiscal check opens only outside an edit, when no unsaved product is pending.
    if (emEdicao())
        return;
    QWidget *form = CriaFormPorNome(QStringLiteral("TrptrelConsistenciaFiscal"));
    if (!form) {
        MensagemSistema(rotinaIndisponivel(), QStringLiteral("I"));
        return;
    }
    exibeModal(form);
}

void TfrmProdutos::cxbtnAjudaGS1Click()
{
    MensagemSistema(msgAjudaGS1(), QStringLiteral("I"));
}

void TfrmProdutos::btnTabNutriClick()
{
    const db::Dataset &p = produtos();
    const int codigo = p.Active() && (emEdicao() || !p.IsEmpty())
                           ? p.FieldByName(QStringLiteral("COD_PROD")).AsInteger()
                           : 0;
    // Opened before the window is built, as the window works on this same dataset; the save later
    // passes it to GravaProduto.
    abreTabelaNutricional(nutricao_, codigo);
    auto *form = new TfrmTabelaNutricional(nutricao_, this);
    form->setWindowFlag(Qt::Window);
    // The window deletes itself on closing, so nothing here may use it after exibeModal.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->CodEmpresa = empresaAtual();
    form->CodProduto = dbeCodProd->text();
    // Outside an edit there is no save to carry changes along, so the window is for viewing only.
    if (!emEdicao())
        form->SomenteLeitura();
    exibeModal(form);
}

bool TfrmProdutos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto *label = qobject_cast<QLabel *>(watched); label && legendas_.contains(label)) {
            const QPair<QString, QComboBox *> legenda = legendas_.value(label);
            ui::guarded([this, legenda] { AbreCadastroLateral(legenda.first, legenda.second); });
            // The click on a caption is used up here and does not reach the label.
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && watched->objectName() == QLatin1String("dbeObs")) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true; // the observation stays on one line
    }
    if (event->type() == QEvent::FocusOut) {
        // The exit handlers run before the widget handles its own loss of focus, and the event
        // then goes on to the template.
        ui::guarded([this, watched] {
            if (watched == dbeCodProd)
                dbeCodProdExit();
            else if (watched == lcbgrupo)
                lcbgrupoExit();
            else if (watched == lcbtipo)
                lcbtipoExit();
            else if (watched == lcbEmbalagem)
                lcbEmbalagemExit();
            else if (watched == lcbmarca)
                lcbmarcaExit();
            else if (watched == dbeCodFiscal)
                dbeCodFiscalExit();
        });
    } else if (event->type() == QEvent::FocusIn && watched == dbeDescricao) {
        ui::guarded([this] { dbeDescricaoEnter(); });
    } else if (watched == wwdbgrdCodBarras && emEdicao() &&
               (event->type() == QEvent::KeyPress ||
                event->type() == QEvent::MouseButtonDblClick)) {
        // Typing or double-clicking puts the current code row into edit.
        ui::guarded([this] {
            // Only an open, filled grid in Browse is put into edit. The key or double click still
            // travels on, so the first character typed is not lost.
            if (codigosBarras_.Active() && codigosBarras_.State() == db::DatasetState::Browse &&
                !codigosBarras_.IsEmpty())
                codigosBarras_.Edit();
        });
    }
    return ui::TfrmTempManut::eventFilter(watched, event);
}

bool TfrmProdutos::situacaoAlterada() const
{
    // Answers false as long as there is no commercial tab to ask.
    return tabComercial && tabComercial->situacaoAlterada;
}

void registerProductWindow()
{
    // The name given here is the one by which CriaFormPorNome can create the window.
    registerFormClass<TfrmProdutos>(QStringLiteral("TfrmProdutos"));
}

} // namespace tarvo::catalogue
