/*
 * Runs a product lookup window over the tbProd dataset of a stock module. Each search takes the
 * same path: entrada gathers the window's modes, parameters and the context given by other open
 * windows, MontaPesquisaProdutos turns that into SQL with parameters, and tbProd is reopened with
 * it and its columns arranged again. FormShow has to load params_ before the first search, since
 * both the query and the columns depend on it. A choice leaves through the ProdutoSelecionado
 * signal and a global flag, and that flag decides at closing whether the result stays open.
 */
#include "pricing/ui/f_tab_prod.h"

#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/grid_layout_store.h"
#include "framework/ui/ry_grid_title_order_controller.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "pricing/ui/tab_prod_paineis.h"
#include "stock/tdm_est.h"
#include "stock/ui/stock_windows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::pricing {

// Cleared by FormShow and set by Escolhe before it closes the window, so after the close it tells
// a choice from a cancel.
bool ProdutoEscolhidoTabProd = false;
// Read on each search; the exact value "PCP" switches on the pcp option of the query.
QString RotinaChamadoraTabProd;
// The last search text that was not blank. It is global, so it outlives the window and a newly
// opened one starts from the previous search.
QString UltimaPesquisaTabProd;

namespace {

using ui::guarded;

// The static lives inside the function, so it is built on first use and can be set even while
// other files' globals are still being initialised.
std::function<db::Dataset *()> &orderHeaderSource()
{
    static std::function<db::Dataset *()> source;
    return source;
}

bool aberta(const char *className)
{
    return ui::windowOpener().isOpen(QLatin1String(className));
}

int empresa()
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

int usuario()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

// A filter of the price-list window: its property, when it holds a code above 0.
std::optional<int> filtroLista(QWidget *lista, const char *property)
{
    if (!lista)
        return std::nullopt;
    bool ok = false;
    const int code = lista->property(property).toInt(&ok);
    // A missing property or one that is not a number leaves ok false, so it counts as no filter,
    // as does 0: a property of 7 gives 7, while 0 or -1 gives nullopt.
    return ok && code > 0 ? std::optional<int>(code) : std::nullopt;
}

// Rows of inactive products in red.
class InativosDelegate : public QStyledItemDelegate {
public:
    InativosDelegate(db::Dataset &prod, QObject *parent) : QStyledItemDelegate(parent), prod_(prod)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call comes first because it fills the option from the model; a colour set
        // before it could be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        const db::Field *situacao = prod_.FindField(QStringLiteral("INC_ICM"));
        // The grid row is used directly as the dataset row, both counted from 0. The value is
        // trimmed because a padded "N " must match too.
        if (situacao && prod_.Active() &&
            prod_.valueAt(index.row(), *situacao).toString().trimmed() == QLatin1String("N"))
            option->palette.setColor(QPalette::Text, Qt::red);
    }

private:
    // Not owned: the dataset has to outlive the painting of the grid.
    db::Dataset &prod_;
};

// One grid column: the dataset field, its title as UTF-16 and its number mask. An empty mask
// leaves the field's own display format as it is.
struct ColunaGrade {
    const char *campo;
    const char16_t *titulo;
    const char *formato;
};

// The order of the entries is the order of the columns on screen. The first two share a title
// because arrumaColunas hides one of them.
const ColunaGrade kColunasGrade[] = {{"COD_PROD", u"Código", ""},
                                     {"CODBARRAS", u"Código", ""},
                                     {"DESCRICAO", u"Descrição", ""},
                                     {"UNID", u"Unid", ""},
                                     {"VR_COMPRA", u"Vr. Compra", "#,##0.00"},
                                     {"VR_VENDA", u"Vr. Venda", "#,##0.00"},
                                     {"ESTOQUE", u"Estoque", "#,##0.000"},
                                     {"PESO_KG", u"Tot. Peso Liq.", "#,##0.000"},
                                     {"SETOR_ABREV", u"Set.Est", ""},
                                     {"PROCODBAR", u"Código de Barras", ""}};

} // namespace

// Replaces any earlier source. An empty function is allowed and means there is no order, so
// FormShow uses client 0.
void setOrderHeaderSource(std::function<db::Dataset *()> source)
{
    orderHeaderSource() = std::move(source);
}

// The stock module is the one given, else the program's, else a new one kept in proprio_. In the
// first two cases the window works on a tbProd it shares with others and does not own the module.
TF_tabProd::TF_tabProd(stock::Tdm_est *est, QWidget *parent) : QWidget(parent)
{
    if (!est)
        est = stock::programStockModule();
    if (!est) {
        proprio_ = std::make_unique<stock::Tdm_est>(db::TRyApplicationContext::ADOConnection());
        est = proprio_.get();
    }
    est_ = est;
    setObjectName(QStringLiteral("F_tabProd"));
    setWindowTitle(QStringLiteral(":: Consulta de Produtos ::"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Produto"), this));
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    search->addWidget(edtPesquisa, 1);
    rdbDescricao = new QRadioButton(QStringLiteral("Descrição"), this);
    rdbDescricao->setObjectName(QStringLiteral("rdbDescricao"));
    rdbDescricao->setChecked(true);
    rdbCodigo = new QRadioButton(QStringLiteral("Código"), this);
    rdbCodigo->setObjectName(QStringLiteral("rdbCodigo"));
    rdbCodigoBarras = new QRadioButton(QStringLiteral("Código de Barras"), this);
    rdbCodigoBarras->setObjectName(QStringLiteral("rdbCodigoBarras"));
    chkSemelhanca = new QCheckBox(QStringLiteral("Por semelhança"), this);
    chkSemelhanca->setObjectName(QStringLiteral("chkSemelhanca"));
    chkSimilaridade = new QCheckBox(QStringLiteral("Por similaridade"), this);
    chkSimilaridade->setObjectName(QStringLiteral("chkSimilaridade"));
    for (QWidget *w : std::initializer_list<QWidget *>{rdbDescricao, rdbCodigo, rdbCodigoBarras,
                                                       chkSemelhanca, chkSimilaridade})
        search->addWidget(w);
    layout->addLayout(search);

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    grdProdutos = new QTableView(pgcPrincipal);
    grdProdutos->setObjectName(QStringLiteral("grdProdutos"));
    grdProdutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdProdutos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdProdutos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProdutos->setAlternatingRowColors(true);
    grdProdutos->verticalHeader()->setVisible(false);
    grdProdutos->verticalHeader()->setDefaultSectionSize(20);
    grdProdutos->horizontalHeader()->setStretchLastSection(true);
    model_ = new db::DatasetModel(&est_->tbProd, this);
    model_->setReadOnly(true);
    grdProdutos->setModel(model_);
    grdProdutos->setItemDelegate(new InativosDelegate(est_->tbProd, this));
    pgcPrincipal->addTab(grdProdutos, QStringLiteral("Consulta"));
    paineis = new TabProdPaineis(*this, *est_, pgcPrincipal);
    // Both grids show the same model, so they follow the same result and the same current record.
    paineis->grdImagem->setModel(model_);
    layout->addWidget(pgcPrincipal, 1);
    auto *mix = new QHBoxLayout;
    mix->addWidget(paineis->lblMix);
    mix->addWidget(paineis->cbxMix);
    mix->addStretch();
    layout->addLayout(mix);
    layout->addWidget(paineis);

    connect(model_, &db::DatasetModel::currentRowChanged, this,
            [this] { guarded([this] { paineis->ProdutoMudou(); }); });
    connect(grdProdutos, &QTableView::clicked, this, [this](const QModelIndex &index) {
        guarded([this, index] {
            // Record numbers start at 1 and grid rows at 0, so a click on row 0 goes to record 1.
            if (est_->tbProd.Active() && index.isValid())
                est_->tbProd.SetRecNo(index.row() + 1);
        });
    });
    connect(paineis->grdImagem, &QTableView::clicked, this, [this](const QModelIndex &index) {
        guarded([this, index] {
            if (est_->tbProd.Active() && index.isValid())
                est_->tbProd.SetRecNo(index.row() + 1);
        });
    });
    for (QRadioButton *mode : {rdbDescricao, rdbCodigo, rdbCodigoBarras})
        connect(mode, &QRadioButton::clicked, this, [this, mode] {
            // The bar code mode moves the focus even while the window is hidden, the other modes
            // only when it is visible. Only clicks come here; setChecked does not emit clicked.
            if (mode == rdbCodigoBarras || isVisible())
                edtPesquisa->setFocus();
        });
    edtPesquisa->installEventFilter(this);
    grdProdutos->installEventFilter(this);
    paineis->grdImagem->installEventFilter(this);
    // A window built while another is registered does not take its place yet; FormShow registers
    // it without asking.
    if (!ui::instanciaUnica<TF_tabProd>(QStringLiteral("TF_tabProd")))
        ui::registraInstanciaUnica(QStringLiteral("TF_tabProd"), this);
}

TF_tabProd::~TF_tabProd()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // The model is a child widget's object and dies in the QWidget part, after members such as
    // proprio_. Detached here, it does not keep pointing at a dataset that went with that module.
    model_->setDataset(nullptr);
    paineis->grdImagem->setModel(nullptr);
    // Only the registered window clears the shared state, so destroying an older one does not
    // unregister a newer one. After a normal close this was already done by closeEvent.
    if (ui::instanciaUnica<TF_tabProd>(QStringLiteral("TF_tabProd")) == this) {
        est_->TabProdAberto = nullptr;
        ui::retiraInstanciaUnica(QStringLiteral("TF_tabProd"), this);
    }
}

ModoPesquisa TF_tabProd::modo() const
{
    if (rdbCodigo->isChecked())
        return ModoPesquisa::Codigo;
    if (rdbCodigoBarras->isChecked())
        return ModoPesquisa::CodigoBarras;
    return ModoPesquisa::Descricao;
}

void TF_tabProd::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Running FormShow for them would clear the typed text and search again.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

QString TF_tabProd::nomeLayout() const
{
    // The key for both saving and loading the layout, "F_tabProd.grdProdutos"; changing the object
    // name would lose the stored layouts.
    return objectName() + QStringLiteral(".grdProdutos");
}

void TF_tabProd::closeEvent(QCloseEvent *event)
{
    // Saved before the result closes: a closed result leaves the grid without columns.
    if (layoutCarregado_) {
        try {
            GravaLayoutGrade(grdProdutos, nomeLayout());
        } catch (const std::exception &) {
            // An unwritable store keeps the default layout next time.
        }
    }
    // After a choice the result stays open on the chosen record, where code sharing the module can
    // still read it.
    if (!ProdutoEscolhidoTabProd)
        est_->tbProd.Close();
    est_->adodtsConsEstoqFil.Close();
    // Unregistered already at closing, because WA_DeleteOnClose destroys the window only later and
    // until then it would still count as open.
    if (ui::instanciaUnica<TF_tabProd>(QStringLiteral("TF_tabProd")) == this) {
        est_->TabProdAberto = nullptr;
        ui::retiraInstanciaUnica(QStringLiteral("TF_tabProd"), this);
    }
    event->accept();
}

// Prepares the window each time it is shown. The order matters: parameters, stock, first search,
// then the mix panels and the stored layout, which needs the columns of an open result.
void TF_tabProd::FormShow()
{
    // Shown on its own as a lookup it keeps its size; inside the main window the opener fits it.
    if (isWindow())
        resize(std::max(width(), 1000), 552);
    edtPesquisa->setFocus();
    ui::registraInstanciaUnica(QStringLiteral("TF_tabProd"), this);
    ProdutoEscolhidoTabProd = false;
    mix_.reset();
    db::Database &db = est_->Connection();
    params_ = LeParametrosPesquisa(db, empresa(), usuario());
    const bool digitaNf = aberta("TF_digita_nf");
    // The function captures nothing and asks the registry each time, so it holds no pointer to
    // this window.
    est_->TabProdAberto = [] {
        return ui::instanciaUnica<TF_tabProd>(QStringLiteral("TF_tabProd")) != nullptr;
    };
    // When the stock cannot be prepared, nothing is searched. On a first show layoutCarregado_
    // then stays false, so closing does not save a grid without columns over the stored layout.
    if (!paineis->PreparaEstoque(params_, digitaNf))
        return;
    if (!est_->tbclasse.Active())
        est_->tbclasse.Open();
    if (params_.semelhancaPadrao)
        chkSemelhanca->setChecked(true);
    pgcPrincipal->setTabVisible(1, params_.listasPreco);
    pgcPrincipal->setTabVisible(2, params_.veCusto);

    PesquisaProdutos();
    pgcPrincipal->setCurrentIndex(0);
    edtPesquisa->clear();

    // Stays 0 when there is no source, no dataset, or the order is closed or empty.
    int cliente = 0;
    if (orderHeaderSource())
        if (db::Dataset *pedido = orderHeaderSource()())
            if (pedido->Active() && !pedido->IsEmpty())
                cliente = pedido->FieldByName(QStringLiteral("COD_CLI")).AsInteger();
    paineis->PreparaAnalisesEMix(cliente);
    if (!ordem_)
        ordem_ = new TRyGridTitleOrderController(grdProdutos);
    arrumaColunas();
    // Loaded once, and after arrumaColunas, which would otherwise put the default order over the
    // stored one. From then on PesquisaProdutos keeps the header state across searches and
    // closeEvent saves it.
    if (!layoutCarregado_) {
        CarregaLayoutGrade(grdProdutos, nomeLayout());
        layoutCarregado_ = true;
    }
    if (!TextoSimilaridade.isEmpty()) {
        chkSimilaridade->setChecked(true);
        edtPesquisa->setText(TextoSimilaridade);
        PesquisaProdutos();
    }
}

// Collects all the search conditions except the text, which PesquisaProdutos fills in because it
// depends on the context found here.
EntradaPesquisa TF_tabProd::entrada() const
{
    EntradaPesquisa e;
    e.company = empresa();
    e.user = usuario();
    e.modo = modo();
    e.semelhanca = chkSemelhanca->isChecked();
    e.similaridade = chkSimilaridade->isChecked();
    QWidget *lista = nullptr;
    // The order entry is opened by the order list, not the window opener.
    if (aberta("TF_pedido") || ui::instanciaUnica(QStringLiteral("TF_pedido"))) {
        e.contexto = ContextoPesquisa::Pedido;
    } else if (aberta("TfrmListaPreco2")) {
        e.contexto = ContextoPesquisa::ListaPreco;
        lista = ui::windowOpener().instance(QStringLiteral("TfrmListaPreco2"));
    }
    e.pedidoCompraAberto = aberta("TfrmPed_Compra");
    e.pcp = RotinaChamadoraTabProd == QLatin1String("PCP");
    e.codFilial = Filial;
    e.somenteAtivos = params_.somenteAtivos;
    e.situacaoCompra = params_.situacaoCompra;
    // The three filters below are read from the price list only. In the other contexts lista is
    // null and they stay empty, also when the price list is open together with an order entry.
    e.estoque = estoqueExibido(aberta("TF_digita_nf"), params_.filiaisVisiveis);
    e.classe = filtroLista(lista, "FiltroClasse");
    e.grupo = filtroLista(lista, "FiltroGrupo");
    e.fabricante = filtroLista(lista, "FiltroFabricante");
    e.opcoes = Opcoes;
    e.mix = mix_;
    return e;
}

void TF_tabProd::PesquisaProdutos()
{
    db::Dataset &prod = est_->tbProd;
    // Reopening rebuilds the grid's columns: the user's order and widths go back afterwards.
    QHeaderView *header = grdProdutos->horizontalHeader();
    // Empty until the stored layout has been loaded, so the first search leaves the default
    // columns for CarregaLayoutGrade to change.
    const QByteArray estado =
        layoutCarregado_ && header->count() > 0 ? header->saveState() : QByteArray();
    prod.Close();
    const QString typed = edtPesquisa->text();
    // Blank text does not replace the remembered one. After a search for "parafuso", a search with
    // an empty box looks for "parafuso" again, but for nothing in the order context.
    if (!typed.trimmed().isEmpty())
        UltimaPesquisaTabProd = typed;
    EntradaPesquisa e = entrada();
    // The order-entry window always searches what is typed, even nothing.
    e.texto = e.contexto == ContextoPesquisa::Pedido ? typed : UltimaPesquisaTabProd;
    const ComandoSql command = MontaPesquisaProdutos(est_->Connection().dialect(), e);
    prod.setSql(command.sql);
    prod.setParams(command.params);
    prod.Open();
    arrumaColunas();
    // Has to follow arrumaColunas, which moves the columns and sets the description's width to
    // 360.
    if (!estado.isEmpty())
        header->restoreState(estado);
    // Called directly, so the panels are refreshed even if reopening brings no change of current
    // row.
    paineis->ProdutoMudou();
}

// Keeps the mix codes for later searches too, until nullopt is passed or FormShow resets them. An
// empty list is passed on as it is, distinct from nullopt.
void TF_tabProd::AplicaMix(const std::optional<QList<int>> &codes)
{
    mix_ = codes;
    PesquisaProdutos();
}

void TF_tabProd::arrumaColunas()
{
    db::Dataset &prod = est_->tbProd;
    if (!prod.Active())
        return;
    {
        // One reset of the grid for all the fields, not one for each field shown or hidden.
        prod.DisableControls();
        // Controls are enabled again on every way out of the block, exceptions included. The block
        // ends before the header is touched, so the columns moved below are the ones after the
        // reset.
        const auto oneReset = qScopeGuard([&] { prod.EnableControls(); });
        for (int i = 0; i < prod.FieldCount(); ++i)
            prod.Fields(i).SetVisible(false);
        // Starts from all fields hidden, so a field outside the table never shows, and a listed
        // field absent from the result is skipped.
        for (const ColunaGrade &c : kColunasGrade) {
            db::Field *field = prod.FindField(QLatin1String(c.campo));
            if (!field)
                continue;
            field->SetDisplayLabel(QString::fromUtf16(c.titulo));
            if (*c.formato)
                field->SetDisplayFormat(QLatin1String(c.formato));
            field->SetVisible(true);
        }
        // One code column, the numeric or the alphanumeric one; the alphanumeric one is the display
        // code, which falls back to the number for products without an alphanumeric code.
        prod.FieldByName(params_.codigoAlfanumerico ? QStringLiteral("COD_PROD")
                                                    : QStringLiteral("CODBARRAS"))
            .SetVisible(false);
        if (!params_.veCusto)
            prod.FieldByName(QStringLiteral("VR_COMPRA")).SetVisible(false);
        // With costs kept per branch both prices are hidden, whatever veCusto says.
        if (params_.custoPorFilial) {
            prod.FieldByName(QStringLiteral("VR_COMPRA")).SetVisible(false);
            prod.FieldByName(QStringLiteral("VR_VENDA")).SetVisible(false);
        }
    }
    // The grid's columns in the window's order: the code first, the bar code last.
    QHeaderView *header = grdProdutos->horizontalHeader();
    int target = 0;
    for (const ColunaGrade &c : kColunasGrade) {
        const int logical = model_->columnOf(QLatin1String(c.campo));
        if (logical < 0)
            continue;
        // moveSection takes visual positions, and each move shifts other columns, so the position
        // is asked again every time. A field without a column uses up no target: if COD_PROD has
        // none, CODBARRAS goes to 0 and DESCRICAO to 1.
        header->moveSection(header->visualIndex(logical), target++);
    }
    for (int c = 0; c < model_->columnCount(); ++c) {
        const db::Field *field = model_->fieldAt(c);
        const bool shown = field && (field->FieldName() == QLatin1String("CODBARRAS") ||
                                     field->FieldName() == QLatin1String("DESCRICAO") ||
                                     field->FieldName() == QLatin1String("UNID"));
        // The image grid has its own header, so hiding columns there leaves the main grid alone.
        paineis->grdImagem->setColumnHidden(c, !shown);
    }
    grdProdutos->setColumnWidth(model_->columnOf(QStringLiteral("DESCRICAO")), 360);
}

void TF_tabProd::teclaSolta(int key)
{
    // DisparaPesquisa decides from the key, the text and the mode whether this release starts a
    // search; other releases end here.
    if (!DisparaPesquisa(key, edtPesquisa->text(), modo(), params_.tresDigitos))
        return;
    PesquisaProdutos();
    // The tree on tab 4 is opened again only after the search, when that tab is in front.
    if (pgcPrincipal->currentIndex() == 4)
        paineis->AbreArvoreMix();
}

// The flag is set before close() because closeEvent reads it, and the signal goes out while the
// result is still open. With an empty or closed result no signal is sent, but the window closes
// all the same. fechando_ stops a repeated Enter from choosing twice.
void TF_tabProd::Escolhe()
{
    if (fechando_)
        return;
    ProdutoEscolhidoTabProd = true;
    db::Dataset &prod = est_->tbProd;
    if (prod.Active() && !prod.IsEmpty())
        Q_EMIT ProdutoSelecionado(prod.FieldByName(QStringLiteral("COD_PROD")).AsInteger());
    fechando_ = true;
    close();
}

// Returning true consumes the key, so neither the edit nor the grid handles it as well.
bool TF_tabProd::eventFilter(QObject *watched, QEvent *event)
{
    const bool grade = watched == grdProdutos || watched == paineis->grdImagem;
    if ((watched == edtPesquisa || grade) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { Escolhe(); });
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
        if (watched == edtPesquisa && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            // Up and Down only move the focus to the grid; the key itself is consumed and does not
            // change the row.
            grdProdutos->setFocus();
            return true;
        }
    }
    // Searches hang on the release, because this filter runs before the edit handles a press and
    // the text would still lack the new character. The event goes on to the edit afterwards.
    if (watched == edtPesquisa && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        guarded([this, key] { teclaSolta(key); });
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvo::pricing
