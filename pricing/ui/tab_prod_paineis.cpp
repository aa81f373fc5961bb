/*
 * Builds the tabs and the product panel around the product lookup window and fills them from the
 * stock module's current product. The window prepares them with PreparaEstoque and
 * PreparaAnalisesEMix and reports a new current row through ProdutoMudou; after that, tab changes,
 * spin boxes, ticks and expanders lead to the Abre methods. Master grids are filled first, and
 * each branch or range detail is read only when its row is expanded. The row sets kept in
 * listasRows_, mesesRows_ and semanasRows_ supply the keys for those details, so their row numbers
 * must match the rows shown in the grids. Months have to be read before weeks, because the weeks
 * use the current month's row.
 */
#include "pricing/ui/tab_prod_paineis.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "pricing/lookup_panels.h"
#include "pricing/pricing_routines.h"
#include "pricing/product_lookup_query.h"
#include "pricing/ui/f_tab_prod.h"
#include "stock/tdm_est.h"
#include "stock/ui/frm_empenho.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo::pricing {

namespace {

using ui::guarded;

// Describes one grid column: the row-set field it reads, its title and how the value is written.
// The lists of these fix the order of the columns on screen.
struct Coluna {
    // An empty name marks a column that reads no field, as the expander column of the master grids
    // does.
    const char *campo;
    // UTF-16 literals keep the accented titles independent of the compiler's narrow character set;
    // preenche turns them into QString.
    const char16_t *titulo;
    const char *formato; // a formatFloat mask for numbers; "" text; "d" a date
};

// Gives the text shown in a cell. Null becomes an empty cell rather than a zero, so the null test
// has to come before the number conversion, where a null would read as 0.
QString texto(const QVariant &value, const char *formato)
{
    if (value.isNull())
        return QString();
    const QString mask = QString::fromLatin1(formato);
    if (mask == QLatin1String("d")) {
        // Dates may arrive as date-time, date or text. For text only the first ten characters
        // count: "2024-03-05 10:30:00" is cut to "2024-03-05" and shown as 05/03/2024. Text that
        // is no ISO date gives an invalid QDate, whose text is empty.
        const QDate date = value.typeId() == QMetaType::QDateTime
                               ? value.toDateTime().date()
                               : (value.typeId() == QMetaType::QDate
                                      ? value.toDate()
                                      : QDate::fromString(value.toString().left(10), Qt::ISODate));
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    }
    if (!mask.isEmpty())
        return formatFloat(mask, value.toDouble());
    return value.toString().trimmed();
}

// Replaces the whole content of a model, one item per row and column, in the order of the row set.
// Callers rely on that order: row r of the model is row r of the set.
void preenche(QStandardItemModel *model, const db::RowSet &rows, const QList<Coluna> &colunas)
{
    // Clearing also drops the headers, which is why the titles are set again each time. The model
    // object itself stays, so views and selection models attached to it, and the connections made
    // to them, remain valid.
    model->clear();
    QStringList titles;
    for (const Coluna &c : colunas)
        titles << QString::fromUtf16(c.titulo);
    model->setHorizontalHeaderLabels(titles);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QList<QStandardItem *> items;
        for (const Coluna &c : colunas) {
            // The expander column (no field) reads nothing.
            const QVariant value =
                *c.campo ? rows.value(r, QLatin1String(c.campo)) : QVariant();
            auto *item = new QStandardItem(texto(value, c.formato));
            item->setEditable(false);
            // Cells with a number mask are aligned to the right; text and dates keep the default
            // alignment.
            const QString mask = QString::fromLatin1(c.formato);
            if (!mask.isEmpty() && mask != QLatin1String("d"))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The unformatted value stays on the item beside its text, so a reader of the model
            // need not parse the formatted number or date.
            item->setData(value, Qt::UserRole);
            items << item;
        }
        model->appendRow(items);
    }
}

// Makes a read-only grid with whole-row selection. A null model gives the view one of its own,
// owned by the view and destroyed with it; a model passed in keeps its owner.
QTableView *grade(QWidget *parent, const char *name, QStandardItemModel *model)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model ? model : new QStandardItemModel(view));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->setVisible(false);
    // mostraDetalhe counts 20 pixels per row when it works out the height of a detail grid, so the
    // two numbers must change together.
    view->verticalHeader()->setDefaultSectionSize(20);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

// A grid whose rows open a detail grid under them; its first column " " holds the expander.
QTreeView *gradeMestre(QWidget *parent, const char *name, QStandardItemModel *model)
{
    auto *view = new QTreeView(parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->setUniformRowHeights(false);
    view->setRootIsDecorated(true);
    view->header()->setStretchLastSection(true);
    return view;
}

// Set by mostraDetalhe on the item in column 0. Refilling the master replaces the items, so the
// mark disappears with the old rows and the new ones can be read again.
constexpr int kLinhaDetalhe = Qt::UserRole + 1; // on the expander: the detail was read

// Fills a master grid with the expander column placed before the given ones, so field column n of
// the list stands at n + 1 in the view. Refilling discards details opened earlier, together with
// their rows.
void preencheMestre(QTreeView *view, const db::RowSet &rows, const QList<Coluna> &colunas)
{
    // The cast is unchecked: the view must have been made with a QStandardItemModel, as the calls
    // to gradeMestre here do.
    auto *model = static_cast<QStandardItemModel *>(view->model());
    preenche(model, rows, QList<Coluna>{{"", u" ", ""}} + colunas);
    // One empty child per row so that every row shows its expander before it is read.
    for (int r = 0; r < model->rowCount(); ++r) {
        // The child is enabled but not selectable; it only holds the place where mostraDetalhe
        // later puts the detail grid.
        auto *child = new QStandardItem;
        child->setFlags(Qt::ItemIsEnabled);
        model->item(r, 0)->appendRow(child);
    }
    // Column 0 has nothing but the expander and keeps a fixed width; the loop therefore starts at
    // 1 and fits the others to their content.
    view->setColumnWidth(0, 36);
    for (int c = 1; c < model->columnCount(); ++c)
        view->resizeColumnToContents(c);
}

// Puts the detail rows in a grid spanning the master row's child line.
void mostraDetalhe(QTreeView *view, int row, const db::RowSet &rows, const QList<Coluna> &colunas)
{
    auto *model = static_cast<QStandardItemModel *>(view->model());
    QStandardItem *top = model->item(row, 0);
    // A row already marked is left alone, so a second expansion neither builds another grid nor
    // replaces the one in place.
    if (!top || top->data(kLinhaDetalhe).toBool())
        return;
    top->setData(true, kLinhaDetalhe);
    QStandardItem *child = top->child(0, 0);
    // The grid starts without a parent and with its own model; setIndexWidget below hands it to
    // the tree, which then owns it.
    QTableView *table = grade(nullptr, "grdDetalhe", nullptr);
    preenche(static_cast<QStandardItemModel *>(table->model()), rows, colunas);
    table->resizeColumnsToContents();
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An empty result still gets the height of one line, so the detail shows its titles over a
    // blank row. With three rows the height is the header's plus 3 * 20, the frame on both sides
    // and 4 pixels to spare.
    const int linhas = std::max<int>(1, int(rows.size()));
    const int altura =
        table->horizontalHeader()->sizeHint().height() + linhas * 20 + 2 * table->frameWidth() + 4;
    // The tree sizes the child line by its widget's limits.
    table->setFixedHeight(altura);
    // The item's size hint carries the same height as the widget, so the child line has room for
    // the whole grid; the scroll bar is off and could not reveal rows cut short.
    child->setData(QSize(0, altura), Qt::SizeHintRole);
    // Spanning makes the child line use the full width of the tree; without it the detail grid
    // would be squeezed into the 36-pixel expander column.
    view->setFirstColumnSpanned(0, top->index(), true);
    view->setIndexWidget(child->index(), table);
}

// The master row of an index (itself, or the row whose detail holds it).
int linhaMestre(const QModelIndex &index)
{
    // An invalid index has row -1, which is returned as it is; callers that need a row to read
    // from raise it to 0 with std::max.
    return index.parent().isValid() ? index.parent().row() : index.row();
}

// Reads the company code from the application context at each call, so nothing here keeps a copy
// that could go stale.
int empresa()
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

// Field names here must match the columns of the row set given to preenche. AbreFaixas also reads
// COD_LSTPRC, from the stored rows rather than from the grid.
const QList<Coluna> kColunasListas{{"COD_LSTPRC", u"Cód. Lista", ""},
                                   {"ABREVIACAO", u"Desc. Lista", ""},
                                   {"VR_VENDA", u"Vlr.Venda", "#,##0.00"},
                                   {"ATIVO", u"Ativo", ""},
                                   {"DESCONTO_MAXIMO", u"Descto. Máx.", "#,##0.00"},
                                   {"VLR_MIN", u"Vlr. Min.", "#,##0.00"}};
// Columns of the detail under a price list, filled by AbreFaixas.
const QList<Coluna> kColunasFaixas{{"QTD_MIN", u"Qtd. Min.", "0.000"},
                                   {"UNID1", u"Unid. Min.", ""},
                                   {"QTD_MAX", u"Qtd. Max.", "0.000"},
                                   {"UNID2", u"Unid. Max.", ""},
                                   {"PERC_DESCONTO", u"Perc. Descto.", "#,##0.00"},
                                   {"VLR_VENDA", u"Vlr. Venda", "#,##0.00"}};
const QList<Coluna> kColunasCompras{{"QTD", u"Qtd", "#,##0.000"},
                                    {"VALOR_UNIT", u"Vr.Unit.", "#,##0.00"},
                                    {"DATA", u"Data", "d"},
                                    {"RAZAO_SOCIAL", u"Razão Social - Fornec", ""},
                                    {"FANTASIA", u"Fantasia - Fornec", ""},
                                    {"FILIAL", u"Filial", ""},
                                    {"ICMS", u"ICMS", "#,##0.00"},
                                    {"RED_BASE_ICMS", u"Red Base ICMS", "#,##0.00"},
                                    {"ST_PERC_MVA", u"% IVA/MVA", "#,##0.00"},
                                    {"ST_ALIQ_ICMS_INTERNA", u"ST Aliq ICMS Interna", "#,##0.00"}};
// ANO and MES are shown and also serve as keys: the week and branch queries take them from the
// stored month rows.
const QList<Coluna> kColunasMeses{{"ANO", u"Ano", ""},
                                  {"MES", u"Mês", ""},
                                  {"QTD", u"Qtd", "#,##0.000"},
                                  {"PESO", u"Peso", "#,##0.000"}};
// COLUMN1 is the week number in this result, and AbreSemanaFilial passes it on as PSEMANA. In the
// branch detail of a week the same name holds the quantity, so these lists cannot be exchanged.
const QList<Coluna> kColunasSemanas{
    {"COLUMN1", u"Semana", ""}, {"COLUMN2", u"Qtd", "#,##0.000"}, {"PESO", u"Peso", "#,##0.000"}};
const QList<Coluna> kColunasMesFilial{
    {"COD_DIV", u"Filial", ""}, {"COLUMN3", u"Qtd", "#,##0.000"}, {"PESO", u"Peso", "#,##0.000"}};
const QList<Coluna> kColunasSemanaFilial{
    {"COD_DIV", u"Filial", ""}, {"COLUMN1", u"Qtd", "#,##0.000"}, {"PESO", u"Peso", "#,##0.000"}};

} // namespace

// The order of the steps matters. The models come first because the grids attach to them, and the
// picture tab comes before the product panel, which adds its actions to imgGrande. Signals are
// connected last, so the starting values of the spin boxes run no query. The tab widget must
// already hold one page: the four added here are expected at indexes 1 to 4 by MudaAba and
// ProdutoMudou.
TabProdPaineis::TabProdPaineis(TF_tabProd &janela, stock::Tdm_est &est, QTabWidget *pgc)
    : QWidget(&janela), janela_(janela), est_(est), pgc_(pgc)
{
    setObjectName(QStringLiteral("pnlProduto"));
    // Owned by this widget, the models outlive each refill; the loop assigns the members through
    // their addresses.
    for (QStandardItemModel **m : {&listas_, &compras_, &meses_, &semanas_, &filiais_})
        *m = new QStandardItemModel(this);
    montaAbaListas(pgc);
    montaAbaAnalises(pgc);
    montaAbaImagem(pgc);
    montaAbaMix(pgc);
    montaPainelProduto();
    ligaAcoes();
}

void TabProdPaineis::montaAbaListas(QTabWidget *pgc)
{
    // Tab 1: price lists and the ranges of the current one.
    auto *tabListas = new QWidget(pgc);
    auto *l1 = new QVBoxLayout(tabListas);
    lblProdutoLista = new QLabel(tabListas);
    lblProdutoLista->setObjectName(QStringLiteral("lblProdutoLista"));
    l1->addWidget(lblProdutoLista);
    // The ranges of a list appear as a detail inside this grid when its row is expanded, so the
    // tab needs no second grid.
    grdListas = gradeMestre(tabListas, "grdListas", listas_);
    l1->addWidget(grdListas);
    pgc->addTab(tabListas, QStringLiteral("Listas de Preços"));
}

void TabProdPaineis::montaAbaAnalises(QTabWidget *pgc)
{
    // Tab 2: last purchases and sales volume.
    auto *tabAnalises = new QWidget(pgc);
    auto *l2 = new QHBoxLayout(tabAnalises);
    auto *boxCompras = new QGroupBox(tabAnalises);
    auto *lc = new QVBoxLayout(boxCompras);
    auto *lcTop = new QHBoxLayout;
    lcTop->addWidget(new QLabel(QStringLiteral("Últimas"), boxCompras));
    spnCompras = new QSpinBox(boxCompras);
    spnCompras->setObjectName(QStringLiteral("spnCompras"));
    // The range keeps the number of purchases asked of the procedure between 1 and 10, starting at
    // 3.
    spnCompras->setRange(1, 10);
    spnCompras->setValue(3);
    lcTop->addWidget(spnCompras);
    lcTop->addWidget(new QLabel(QStringLiteral("Compras"), boxCompras));
    lcTop->addStretch();
    lc->addLayout(lcTop);
    grdCompras = grade(boxCompras, "grdCompras", compras_);
    lc->addWidget(grdCompras);
    l2->addWidget(boxCompras, 3);

    auto *boxVendas = new QGroupBox(QStringLiteral("Volume de Vendas"), tabAnalises);
    auto *lv = new QGridLayout(boxVendas);
    auto *lvTop = new QHBoxLayout;
    lvTop->addWidget(new QLabel(QStringLiteral("Últimos"), boxVendas));
    spnMeses = new QSpinBox(boxVendas);
    spnMeses->setObjectName(QStringLiteral("spnMeses"));
    // Between 1 and 10 months are asked for, starting at 2.
    spnMeses->setRange(1, 10);
    spnMeses->setValue(2);
    lvTop->addWidget(spnMeses);
    lvTop->addWidget(new QLabel(QStringLiteral("Meses"), boxVendas));
    lvTop->addWidget(new QLabel(QStringLiteral("Tipo de Movimento"), boxVendas));
    cbxTipoMovto = new TRyCheckCombo(boxVendas);
    cbxTipoMovto->setObjectName(QStringLiteral("cbxTipoMovto"));
    cbxTipoMovto->setMinimumWidth(160);
    lvTop->addWidget(cbxTipoMovto, 1);
    lv->addLayout(lvTop, 0, 0, 1, 2);
    grdMeses = gradeMestre(boxVendas, "grdMeses", meses_);
    // Double-clicking a month reruns its weeks; the expander alone opens the branches.
    grdMeses->setExpandsOnDoubleClick(false);
    grdSemanas = gradeMestre(boxVendas, "grdSemanas", semanas_);
    lv->addWidget(grdMeses, 1, 0);
    lv->addWidget(grdSemanas, 1, 1);
    l2->addWidget(boxVendas, 2);
    pgc->addTab(tabAnalises, QStringLiteral("Análises"));
}

void TabProdPaineis::montaAbaImagem(QTabWidget *pgc)
{
    // Tab 3: the products with the picture.
    auto *tabImagem = new QWidget(pgc);
    auto *l3 = new QHBoxLayout(tabImagem);
    grdImagem = new QTableView(tabImagem);
    grdImagem->setObjectName(QStringLiteral("grdImagem"));
    grdImagem->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdImagem->setSelectionMode(QAbstractItemView::SingleSelection);
    grdImagem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdImagem->verticalHeader()->setVisible(false);
    imgGrande = new QLabel(tabImagem);
    imgGrande->setObjectName(QStringLiteral("imgGrande"));
    imgGrande->setAlignment(Qt::AlignCenter);
    // The width equals that of the 320 x 240 box into which mostraImagem scales the picture.
    imgGrande->setMinimumWidth(320);
    l3->addWidget(grdImagem, 1);
    l3->addWidget(imgGrande, 1);
    pgc->addTab(tabImagem, QStringLiteral("Imagem"));
}

void TabProdPaineis::montaAbaMix(QTabWidget *pgc)
{
    // Tab 4: the mix tree.
    auto *tabMix = new QWidget(pgc);
    auto *l4 = new QVBoxLayout(tabMix);
    trvMix = new QTreeWidget(tabMix);
    trvMix->setObjectName(QStringLiteral("trvMix"));
    trvMix->setHeaderLabel(QStringLiteral("Mix Ideal"));
    l4->addWidget(trvMix);
    pgc->addTab(tabMix, QStringLiteral("Mix Ideal"));
}

// Lays out this widget itself: product details, small picture and buttons in the first row, with
// the stock per branch below them across all three columns. It uses imgGrande, so montaAbaImagem
// has to run before it.
void TabProdPaineis::montaPainelProduto()
{
    // The product panel.
    auto *panel = new QGridLayout(this);
    panel->setContentsMargins(0, 0, 0, 0);
    auto *info = new QGridLayout;
    info->addWidget(new QLabel(QStringLiteral("Fator de Conver."), this), 0, 0);
    lblFator = new QLabel(this);
    lblFator->setObjectName(QStringLiteral("lblFator"));
    info->addWidget(lblFator, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("Padrão de Encaix."), this), 1, 0);
    lblPadrao = new QLabel(this);
    lblPadrao->setObjectName(QStringLiteral("lblPadrao"));
    info->addWidget(lblPadrao, 1, 1);
    info->addWidget(new QLabel(QStringLiteral("Observação"), this), 2, 0, Qt::AlignTop);
    lblObs = new QLabel(this);
    lblObs->setObjectName(QStringLiteral("lblObs"));
    lblObs->setWordWrap(true);
    lblObs->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    info->addWidget(lblObs, 2, 1);
    info->setColumnStretch(1, 1);
    panel->addLayout(info, 0, 0);
    imgProduto = new QLabel(this);
    imgProduto->setObjectName(QStringLiteral("imgProduto"));
    // The box has the same 4:3 shape as the large picture's 320 x 240, so both show a picture with
    // the same margins.
    imgProduto->setFixedSize(120, 90);
    imgProduto->setAlignment(Qt::AlignCenter);
    imgProduto->setFrameShape(QFrame::Box);
    panel->addWidget(imgProduto, 0, 1);
    actCopiarImagem = new QAction(QStringLiteral("Copiar"), this);
    actCopiarImagem->setObjectName(QStringLiteral("actCopiarImagem"));
    actSalvarImagem = new QAction(QStringLiteral("Salvar como..."), this);
    actSalvarImagem->setObjectName(QStringLiteral("actSalvarImagem"));
    // Both labels share the same two actions, so enabling or disabling them once in mostraImagem
    // covers both context menus.
    for (QLabel *picture : {imgProduto, imgGrande}) {
        picture->setContextMenuPolicy(Qt::ActionsContextMenu);
        picture->addActions({actCopiarImagem, actSalvarImagem});
    }
    // There is no picture yet; mostraImagem enables the actions once a product brings one that can
    // be decoded.
    actCopiarImagem->setEnabled(false);
    actSalvarImagem->setEnabled(false);
    // SalvaImagem asks for the file name through this callable and takes an empty answer as a
    // cancelled choice.
    escolheArquivoImagem = [] {
        return ui::EscolheArquivo({ui::PedidoArquivo::Tipo::Salvar,
                                   QStringLiteral("Imagem do produto"), QString(),
                                   QStringLiteral("Imagem JPEG (*.jpg *.jpeg)")});
    };
    connect(actCopiarImagem, &QAction::triggered, this,
            [this] { guarded([this] { CopiaImagem(); }); });
    connect(actSalvarImagem, &QAction::triggered, this,
            [this] { guarded([this] { SalvaImagem(); }); });
    auto *buttons = new QVBoxLayout;
    btnExpande = new QPushButton(QStringLiteral("+"), this);
    btnExpande->setObjectName(QStringLiteral("btnExpande"));
    btnExpande->setFixedWidth(32);
    btnEmpenhoVda = new QPushButton(QStringLiteral("Empenho VDA"), this);
    btnEmpenhoVda->setObjectName(QStringLiteral("btnEmpenhoVda"));
    buttons->addWidget(btnExpande);
    buttons->addWidget(btnEmpenhoVda);
    buttons->addStretch();
    panel->addLayout(buttons, 0, 2);
    lblEstoqueFiliais = new QLabel(QStringLiteral("Estoque Filiais"), this);
    lblEstoqueFiliais->setObjectName(QStringLiteral("lblEstoqueFiliais"));
    panel->addWidget(lblEstoqueFiliais, 1, 0, 1, 3);
    grdEstoqueFiliais = grade(this, "grdEstoqueFiliais", filiais_);
    panel->addWidget(grdEstoqueFiliais, 2, 0, 1, 3);
}

// What the panel's controls do; the mix choice stands on the window's own bar.
void TabProdPaineis::ligaAcoes()
{
    connect(btnExpande, &QPushButton::clicked, this,
            [this] { guarded([this] { Expande(!expandido_); }); });
    connect(btnEmpenhoVda, &QPushButton::clicked, this,
            [this] { guarded([this] { AbreEmpenho(); }); });
    connect(spnCompras, &QSpinBox::valueChanged, this,
            [this] { guarded([this] { AbreCompras(); }); });
    // The weeks belong to the current month, so they are read after the months. The explicit call
    // is needed because AbreMeses silences the selection signal that would otherwise start it.
    connect(spnMeses, &QSpinBox::valueChanged, this, [this] {
        guarded([this] {
            AbreMeses();
            AbreSemanas();
        });
    });
    connect(cbxTipoMovto, &TRyCheckCombo::checkedChanged, this, [this] {
        guarded([this] {
            // Ticks changed on another tab run nothing here; MudaAba reads the analyses anew when
            // tab 2 is entered, with the ticks as they are then.
            if (resultadoAberto() && pgc_->currentIndex() == 2) {
                AbreMeses();
                AbreSemanas();
            }
        });
    });
    connect(grdMeses->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // Comparing master rows ignores moves between a month and its own detail line.
                // Going from month 1 to the line under it gives 1 and 1, so the weeks stay; going
                // to month 2 reads them again.
                if (linhaMestre(current) != linhaMestre(previous))
                    guarded([this] { AbreSemanas(); });
            });
    connect(grdMeses, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        // A double click on the month that is already current changes no row and so raises no row
        // signal; this connection is what reruns its weeks. Clicks on a detail line have a valid
        // parent and are ignored.
        if (!index.parent().isValid())
            guarded([this] { AbreSemanas(); });
    });
    // Details are read at expansion, one query per row opened instead of one for every row when
    // the grid is filled. The weeks and price lists below work the same way.
    connect(grdMeses, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        if (!index.parent().isValid())
            guarded([this, index] { AbreMesFilial(index.row()); });
    });
    connect(grdSemanas, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        if (!index.parent().isValid())
            guarded([this, index] { AbreSemanaFilial(index.row()); });
    });
    connect(grdListas, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        if (!index.parent().isValid())
            guarded([this, index] { AbreFaixas(index.row()); });
    });
    connect(pgc_, &QTabWidget::currentChanged, this,
            [this](int index) { guarded([this, index] { MudaAba(index); }); });
    // The label and the choice are children of the window, not of this panel, so hiding the panel
    // does not hide them. They stay hidden until PreparaAnalisesEMix finds a customer with an
    // activity.
    lblMix = new QLabel(QStringLiteral("Mix Ideal"), &janela_);
    lblMix->setObjectName(QStringLiteral("lblMix"));
    cbxMix = new QComboBox(&janela_);
    cbxMix->setObjectName(QStringLiteral("cbxMix"));
    cbxMix->setMinimumWidth(200);
    lblMix->hide();
    cbxMix->hide();
    // The activated signal comes only from a choice by the user, so clearing and refilling the
    // list in carregaListaMix applies no mix.
    connect(cbxMix, &QComboBox::activated, this,
            [this](int index) { guarded([this, index] { EscolheMix(index); }); });
}

// Returns 0 when the product dataset is closed or empty. Callers treat 0 as "no product" and show
// empty grids instead of querying.
int TabProdPaineis::produtoAtual() const
{
    const db::Dataset &prod = est_.tbProd;
    if (!prod.Active() || prod.IsEmpty())
        return 0;
    return prod.FieldByName(QStringLiteral("COD_PROD")).AsInteger();
}

// An open result without rows also counts as open; the analyses are then refreshed to empty grids
// through produtoAtual's 0.
bool TabProdPaineis::resultadoAberto() const
{
    return est_.tbProd.Active();
}

// Sets up the stock grid for a search: which optional columns abreEstoqueFiliais shows and whether
// the commitment button is visible. It returns false only when the check for commitments per
// branch fails, after showing the error.
bool TabProdPaineis::PreparaEstoque(const ParametrosPesquisa &params, bool digitaNfAberto)
{
    custoPorFilial_ = params.custoPorFilial;
    digitaNf_ = digitaNfAberto;
    Expande(false);
    btnEmpenhoVda->setVisible(params.empenho);
    // In this case the commitment columns are left out without asking the database.
    if (digitaNfAberto) {
        colunasEmpenho_ = false;
        return true;
    }
    try {
        colunasEmpenho_ = HaEmpenhoPorFilial(est_.Connection(), empresa());
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("ERRO ao pesquisar cadastro de estoque empenhado por "
                                       "filial!\rMsg.Original: ") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
        return false;
    }
    return true;
}

// Fills the movement types and decides whether the customer gets a mix choice. The mix controls
// are hidden first and come back only when the customer code is positive and an activity is found
// for it.
void TabProdPaineis::PreparaAnalisesEMix(int cliente)
{
    // With signals silent, filling and ticking the list does not start the month and week queries
    // once per item when the analyses tab is showing.
    cbxTipoMovto->blockSignals(true);
    cbxTipoMovto->clearItems();
    const auto types = TiposMovimentoSaida(est_.Connection(), empresa());
    for (const auto &[code, text] : types)
        cbxTipoMovto->addCheckItem(text, code);
    // The first two types start ticked, or fewer if the company has fewer: five types tick items 0
    // and 1, a single type ticks item 0, and none ticks nothing.
    for (int i = 0; i < std::min(2, cbxTipoMovto->itemCount()); ++i)
        cbxTipoMovto->setChecked(i, true);
    cbxTipoMovto->blockSignals(false);

    cliente_ = cliente;
    atividade_ = 0;
    lblMix->hide();
    cbxMix->hide();
    if (cliente_ <= 0)
        return;
    const std::optional<int> atividade = AtividadeCliente(est_.Connection(), empresa(), cliente_);
    if (!atividade)
        return;
    atividade_ = *atividade;
    carregaListaMix();
}

// Offers the mixes in force: by activity, by customer, then the free ones. An error in one step
// shows its message and ends the filling, leaving the choice visible with the entries added so
// far.
void TabProdPaineis::carregaListaMix()
{
    db::Database &db = est_.Connection();
    const int company = empresa();
    cbxMix->clear();
    // Index 0 is the neutral entry; choosing it makes EscolheMix remove the mix and stop.
    cbxMix->addItem(QStringLiteral("Selecionar mix"));
    lblMix->show();
    cbxMix->show();
    try {
        // EscolheMix recognises this entry and "Por cliente" by their exact text, so a change of
        // wording has to be made in both methods.
        if (MixAtividadeEmVigor(db, company, atividade_))
            cbxMix->addItem(QStringLiteral("Por atividade"));
    } catch (const std::exception &e) {
        MensagemSistema(
            QStringLiteral("Erro ao pesquisar mix ideal por atividade. Msg.original: ") +
                QString::fromUtf8(e.what()),
            QStringLiteral("E"));
        return;
    }
    try {
        if (MixClienteEmVigor(db, company, cliente_))
            cbxMix->addItem(QStringLiteral("Por cliente"));
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Erro ao pesquisar mix ideal por cliente. Msg.original: ") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
        return;
    }
    try {
        // Validity is judged by the database server's date, not the workstation's. The findText
        // test keeps a text that is already listed from appearing twice.
        for (const QString &item : MixesLivresVigentes(db, company, db::DataServidor(db).date()))
            if (cbxMix->findText(item) < 0)
                cbxMix->addItem(item);
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Erro ao pesquisar mix ideal livre. Msg.original: ") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
    }
}

// Turns the chosen entry into a mix type and key, reads its product codes and hands them to the
// window. The entry's text, not its position, tells the type, because either fixed entry may be
// absent.
void TabProdPaineis::EscolheMix(int index)
{
    // The previous mix is lifted before anything else, so the neutral entry, a failed read and an
    // empty mix all leave the window without one.
    janela_.AplicaMix(std::nullopt);
    if (index <= 0)
        return;
    const QString item = cbxMix->itemText(index);
    db::Database &db = est_.Connection();
    const int company = empresa();
    QList<int> codes;
    QString erro;
    TipoMix tipo = TipoMix::Livre;
    int chave = 0;
    if (item == QLatin1String("Por atividade")) {
        tipo = TipoMix::Atividade;
        chave = atividade_;
        erro = QStringLiteral("ERRO ao consultar itens do mix por atividade. Msg.original: ");
    } else if (item == QLatin1String("Por cliente")) {
        tipo = TipoMix::Cliente;
        chave = cliente_;
        erro = QStringLiteral("ERRO ao consultar itens do mix por cliente. Msg.original: ");
    } else {
        // A free mix carries its code in its text; when none can be read from it the key is 0.
        chave = CodigoMixLivre(item).value_or(0);
        erro = QStringLiteral("ERRO ao consultar itens do mix livre. Msg.original: ");
    }
    try {
        codes = ItensMix(db, tipo, company, chave);
    } catch (const std::exception &e) {
        MensagemSistema(erro + QString::fromUtf8(e.what()), QStringLiteral("E"));
        // An empty list sends the failed read to the check below, which returns before AplicaMix
        // could receive a partial set of codes.
        codes.clear();
    }
    if (codes.isEmpty()) {
        MensagemSistema(QStringLiteral("Não há itens no mix."), QStringLiteral("I"));
        return;
    }
    try {
        janela_.AplicaMix(codes);
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Erro ao buscar produtos do mix. Msg.original: ") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
    }
}

// Brings the panel in line with the current row of tbProd. Picture and stock are read each time,
// price lists only while their tab is showing; MudaAba reads them when the tab is opened later.
void TabProdPaineis::ProdutoMudou()
{
    const db::Dataset &prod = est_.tbProd;
    const bool temProduto = prod.Active() && !prod.IsEmpty();
    // Without a product every field gives an empty text, so the labels are cleared instead of
    // keeping the previous product's data.
    auto campo = [&](const char *name) {
        return temProduto ? prod.FieldByName(QLatin1String(name)).DisplayText() : QString();
    };
    lblFator->setText(campo("FATORUN") + QLatin1Char(' ') + campo("FATOR"));
    lblPadrao->setText(campo("PE_UNID") + QLatin1Char(' ') + campo("PE_QTD"));
    lblObs->setText(campo("OBS"));
    mostraImagem();
    abreEstoqueFiliais();
    if (pgc_->currentIndex() == 1)
        AbreListas();
}

// Loads the product's picture into both labels and keeps its stored bytes in imagem_. Those bytes
// are kept only if they decode, so a non-empty imagem_ also means that there is a picture to copy
// or save.
void TabProdPaineis::mostraImagem()
{
    const int product = produtoAtual();
    imagem_ = product > 0 ? ImagemProduto(est_.Connection(), empresa(), product) : QByteArray();
    QPixmap picture;
    if (!imagem_.isEmpty())
        picture.loadFromData(imagem_);
    if (picture.isNull())
        imagem_.clear();
    actCopiarImagem->setEnabled(!imagem_.isEmpty());
    actSalvarImagem->setEnabled(!imagem_.isEmpty());
    if (picture.isNull()) {
        imgProduto->clear();
        imgGrande->clear();
        return;
    }
    // The aspect ratio is kept: an 800 x 400 picture becomes 120 x 60 here and 320 x 160 in the
    // large label.
    imgProduto->setPixmap(
        picture.scaled(imgProduto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    imgGrande->setPixmap(
        picture.scaled(QSize(320, 240), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Decodes the stored bytes again so that the clipboard receives the picture at full size, not one
// of the scaled copies in the labels.
void TabProdPaineis::CopiaImagem()
{
    QImage picture;
    if (imagem_.isEmpty() || !picture.loadFromData(imagem_))
        return;
    QApplication::clipboard()->setImage(picture);
}

void TabProdPaineis::SalvaImagem()
{
    if (imagem_.isEmpty() || !escolheArquivoImagem)
        return;
    const QString arquivo = escolheArquivoImagem();
    if (arquivo.isEmpty())
        return;
    // The stored JPEG as it is: no second compression.
    QFile file(arquivo);
    // A short or failed write differs from the size of the picture, and flush brings out errors
    // still waiting in the file's buffer, such as a full disk. Opening for writing empties a file
    // that already exists.
    if (!file.open(QIODevice::WriteOnly) || file.write(imagem_) != imagem_.size() || !file.flush())
        MensagemSistema(QStringLiteral("Não foi possível gravar a imagem em \"%1\".").arg(arquivo),
                        QStringLiteral("E"));
}

// Finds the detail grid that mostraDetalhe placed under a master row, or null while there is none.
// The Abre methods for details use it to tell whether a row was already read.
QTableView *TabProdPaineis::detalhe(QTreeView *master, int row)
{
    const QModelIndex top = master->model()->index(row, 0);
    if (!top.isValid())
        return nullptr;
    return qobject_cast<QTableView *>(master->indexWidget(master->model()->index(0, 0, top)));
}

// Copies the branch rows into a row set, lets CompletaEstoqueFiliais complete them and shows the
// result. With no product the set stays empty and the weight is 0, but the grid is still refilled,
// which removes the previous product's rows.
void TabProdPaineis::abreEstoqueFiliais()
{
    // The stock module keeps the procedure's rows following tbProd while the lookup is open.
    db::Dataset &rows = est_.adoprcEstoqueFilialVisUsuarioRows;
    db::RowSet set;
    const int product = produtoAtual();
    if (product > 0 && rows.Active()) {
        // Names are put in capitals because the columns are looked up below by capital names such
        // as FILIAL and INATIV_FIL.
        for (int i = 0; i < rows.FieldCount(); ++i)
            set.columns << rows.Fields(i).FieldName().toUpper();
        // The loop moves the dataset's own cursor and leaves it at the end; code that needs a
        // certain branch row afterwards has to position it again.
        for (rows.First(); !rows.Eof(); rows.Next()) {
            QVariantList row;
            for (int i = 0; i < rows.FieldCount(); ++i)
                row << rows.Fields(i).Value();
            set.rows << row;
        }
    }
    const double peso =
        product > 0 ? est_.tbProd.FieldByName(QStringLiteral("PESO_LIQ")).AsFloat() : 0.0;
    const db::RowSet full =
        CompletaEstoqueFiliais(est_.Connection(), empresa(), product, set, peso);
    QList<Coluna> colunas{{"FILIAL", u"Filial", ""}, {"ESTOQUE", u"Estoque", "#,##0.000"}};
    // The columns vary with the flags set by PreparaEstoque, so the position of a column in this
    // grid is not fixed and it has to be found by its title.
    if (colunasEmpenho_)
        colunas << Coluna{"QTD_EMPENHO", u"Qtd Empenho", "0.000"}
                << Coluna{"ESTOQUE_REAL", u"Estoque Real", "0.000"};
    colunas << Coluna{"PESO_KG", u"Tot Peso Liq", "#,##0.000"};
    if (custoPorFilial_)
        colunas << Coluna{"VR_COMPRA", u"Vr Compra", "#,##0.00"}
                << Coluna{"LUCRO", u"Lucro", "#,##0.000"}
                << Coluna{"VR_VENDA", u"Vr Venda", "#,##0.00"};
    preenche(filiais_, full, colunas);
    grdEstoqueFiliais->resizeColumnsToContents();
    // INATIV_FIL is not among the columns shown, so it is read from the full row set. That works
    // because preenche adds exactly one model row for each row of the set, in order.
    for (int r = 0; r < filiais_->rowCount(); ++r)
        if (full.value(r, QStringLiteral("INATIV_FIL")).toString().trimmed() == QLatin1String("N"))
            for (int c = 0; c < filiais_->columnCount(); ++c)
                filiais_->item(r, c)->setForeground(Qt::red);
}

// Shows or hides the stock per branch and keeps the button's sign in step: "-" while expanded, "+"
// while collapsed.
void TabProdPaineis::Expande(bool expandir)
{
    expandido_ = expandir;
    btnExpande->setText(expandir ? QStringLiteral("-") : QStringLiteral("+"));
    lblEstoqueFiliais->setVisible(expandir);
    grdEstoqueFiliais->setVisible(expandir);
    // The height changes only when the lookup is a window of its own; embedded in another widget,
    // its size is left to the parent. The width is kept in both cases.
    if (!janela_.parentWidget() || janela_.isWindow())
        janela_.resize(janela_.width(), expandir ? 662 : 551);
}

// Reads what the newly chosen tab shows. The numbers are positions in the tab widget and follow
// the order in which the constructor adds the pages; index 0 needs nothing from here.
void TabProdPaineis::MudaAba(int index)
{
    switch (index) {
    case 1:
        AbreListas();
        break;
    case 2:
        // Without an open result there is no product to analyse, and the check also avoids the
        // message about movement types before a search was made.
        if (resultadoAberto()) {
            AbreCompras();
            AbreMeses();
            AbreSemanas();
        }
        break;
    case 3:
        // The stock grid is collapsed to leave the height to the picture.
        if (expandido_)
            Expande(false);
        grdImagem->setFocus();
        break;
    case 4:
        AbreArvoreMix();
        break;
    default:
        break;
    }
}

// Reads the price lists of the current product as of the server's date. The rows are kept in
// listasRows_ so that AbreFaixas can find the list code of an expanded row.
void TabProdPaineis::AbreListas()
{
    const int product = produtoAtual();
    const db::Dataset &prod = est_.tbProd;
    lblProdutoLista->setText(
        product > 0 ? prod.FieldByName(QStringLiteral("CODBARRAS")).AsString().trimmed() +
                          QStringLiteral(" - ") +
                          prod.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed()
                    : QString());
    db::Database &db = est_.Connection();
    listasRows_ = product > 0
                      ? ListasPrecoProduto(db, empresa(), product, db::DataServidor(db).date())
                      : db::RowSet();
    preencheMestre(grdListas, listasRows_, kColunasListas);
}

void TabProdPaineis::AbreFaixas(int listRow)
{
    // Rows outside the stored set and rows whose ranges are already in place are skipped, so
    // closing and reopening a list does not query again.
    if (listRow < 0 || listRow >= listasRows_.size() || detalhe(grdListas, listRow))
        return;
    const QString list = listasRows_.value(listRow, QStringLiteral("COD_LSTPRC")).toString();
    mostraDetalhe(grdListas, listRow,
                  FaixasQuantidade(est_.Connection(), empresa(), list, produtoAtual()),
                  kColunasFaixas);
    // Needed when the method is called directly and not from an expansion. Should this raise the
    // expanded signal, the second call finds the detail in place and returns at once.
    grdListas->expand(listas_->index(listRow, 0));
}

// With no product the grid keeps its titles and shows no rows, and the procedure is not called.
void TabProdPaineis::AbreCompras()
{
    const int product = produtoAtual();
    db::RowSet rows;
    if (product > 0)
        rows =
            SP_ERP_CONSULTIMASCOMPRAS(est_.Connection(), empresa(), product, spnCompras->value());
    preenche(compras_, rows, kColunasCompras);
    grdCompras->resizeColumnsToContents();
}

namespace {

// Collects the ticked movement codes. With nothing ticked the list is empty, and the methods below
// recognise the resulting filter by its text "()".
QList<int> marcados(const TRyCheckCombo &combo)
{
    QList<int> codes;
    for (const QVariant &v : combo.checkedData())
        codes << v.toInt();
    return codes;
}

} // namespace

// Reads the sales volume per month for the ticked movement types and makes the first month
// current. It does not read the weeks itself; callers run AbreSemanas after it.
void TabProdPaineis::AbreMeses()
{
    const QString filtro = FiltroTiposMovimento(marcados(*cbxTipoMovto));
    if (filtro == QLatin1String("()")) {
        // Both grids are emptied, the weeks too, because rows left there would belong to a filter
        // that is no longer chosen.
        mesesRows_ = semanasRows_ = db::RowSet();
        preencheMestre(grdMeses, mesesRows_, kColunasMeses);
        preencheMestre(grdSemanas, semanasRows_, kColunasSemanas);
        MensagemSistema(QStringLiteral("Informar Tipo de Movimento."), QStringLiteral("E"));
        cbxTipoMovto->setFocus();
        if (cbxTipoMovto->isVisible())
            cbxTipoMovto->showPopup();
        db::Abort();
    }
    const int product = produtoAtual();
    mesesRows_ = product > 0 ? SP_ERP_CONSVOLUMEVENDASPRODUTOPORMES(
                                   est_.Connection(), empresa(), product, spnMeses->value(), filtro)
                             : db::RowSet();
    // The selection is silent while the grid is refilled and its first row made current, so the
    // weeks are not read from here as well as by the caller.
    QSignalBlocker block(grdMeses->selectionModel());
    preencheMestre(grdMeses, mesesRows_, kColunasMeses);
    if (meses_->rowCount() > 0)
        grdMeses->setCurrentIndex(meses_->index(0, 0));
}

// Reads the weeks of the current month, taking month and year from mesesRows_. AbreMeses must have
// run before for the same product, or the keys would be those of the earlier one.
void TabProdPaineis::AbreSemanas()
{
    const QString filtro = FiltroTiposMovimento(marcados(*cbxTipoMovto));
    if (filtro == QLatin1String("()")) {
        MensagemSistema(QStringLiteral("Informar Tipo de Movimento."), QStringLiteral("E"));
        db::Abort();
    }
    // If the current line is the detail under the third month, linhaMestre gives 2, the month's
    // own row. With no current line it gives -1, raised to 0, the first month.
    const int row = std::max(0, linhaMestre(grdMeses->currentIndex()));
    const int product = produtoAtual();
    semanasRows_ = db::RowSet();
    // The second test covers a result without months: row is 0 and the size is 0, so the weeks
    // stay empty.
    if (product > 0 && row < mesesRows_.size())
        semanasRows_ = SP_ERP_CONSVOLUMEVENDASPRODUTOPORSEMANA(
            est_.Connection(), {.PCOD_EMP = empresa(),
                                .PCOD_PROD = product,
                                .PMES = mesesRows_.value(row, QStringLiteral("MES")).toInt(),
                                .PANO = mesesRows_.value(row, QStringLiteral("ANO")).toInt(),
                                .PTIPO_MOVTO = filtro});
    QSignalBlocker block(grdSemanas->selectionModel());
    preencheMestre(grdSemanas, semanasRows_, kColunasSemanas);
    if (semanas_->rowCount() > 0)
        grdSemanas->setCurrentIndex(semanas_->index(0, 0));
}

// Reads the branches of an expanded month, with the movement types ticked at that moment. A month
// that already has its detail is not read again until AbreMeses refills the grid.
void TabProdPaineis::AbreMesFilial(int monthRow)
{
    if (monthRow < 0 || monthRow >= mesesRows_.size() || detalhe(grdMeses, monthRow))
        return;
    const db::RowSet rows = SP_ERP_CONSVOLUMEVENDASPRODUTOPORMES_FILIAL(
        est_.Connection(), {.PCOD_EMP = empresa(),
                            .PCOD_PROD = produtoAtual(),
                            .PMES = mesesRows_.value(monthRow, QStringLiteral("MES")).toInt(),
                            .PANO = mesesRows_.value(monthRow, QStringLiteral("ANO")).toInt(),
                            .PTIPO_MOVTO = FiltroTiposMovimento(marcados(*cbxTipoMovto))});
    mostraDetalhe(grdMeses, monthRow, rows, kColunasMesFilial);
    grdMeses->expand(meses_->index(monthRow, 0));
}

// Reads the branches of an expanded week. It depends on two stored sets, the week for its number
// and first date and the current month for the fallback year, so both rows are checked first.
void TabProdPaineis::AbreSemanaFilial(int weekRow)
{
    const int monthRow = std::max(0, linhaMestre(grdMeses->currentIndex()));
    if (weekRow < 0 || weekRow >= semanasRows_.size() || monthRow >= mesesRows_.size() ||
        detalhe(grdSemanas, weekRow))
        return;
    // Early January days may be in the last week of the year before: the week's own year.
    int anoSemana = mesesRows_.value(monthRow, QStringLiteral("ANO")).toInt();
    // weekNumber writes the ISO year through its argument. A week listed under January 2027 that
    // starts on 1 January, a Friday, is week 53 of 2026, so anoSemana changes from 2027 to 2026.
    // Without a valid date the month's year stays.
    if (const QDate inicio = semanasRows_.value(weekRow, QStringLiteral("MENOR_DATA")).toDate();
        inicio.isValid())
        inicio.weekNumber(&anoSemana);
    const db::RowSet rows = SP_ERP_CONSVOLUMEVENDASPRODUTOPORSEMANA_FILIAL(
        est_.Connection(),
        {.PCOD_EMP = empresa(),
         .PCOD_PROD = produtoAtual(),
         .PSEMANA = semanasRows_.value(weekRow, QStringLiteral("COLUMN1")).toInt(),
         .PANO = anoSemana,
         .PTIPO_MOVTO = FiltroTiposMovimento(marcados(*cbxTipoMovto))});
    mostraDetalhe(grdSemanas, weekRow, rows, kColunasSemanaFilial);
    grdSemanas->expand(semanas_->index(weekRow, 0));
}

// Builds the mix tree for what the window is searching. At most one of product, description and
// bar code is filled, according to the search mode; with an empty search box all three stay empty
// or 0.
void TabProdPaineis::AbreArvoreMix()
{
    trvMix->clear();
    const QString text = janela_.edtPesquisa->text().trimmed();
    int product = 0;
    QString description, barCode;
    if (!text.isEmpty()) {
        switch (janela_.modo()) {
        case ModoPesquisa::Codigo:
            // In code mode the current product is used and not the typed text, so a code that
            // found nothing gives 0.
            product = produtoAtual();
            break;
        case ModoPesquisa::Descricao:
            description = text;
            break;
        case ModoPesquisa::CodigoBarras:
            barCode = text;
            break;
        }
    }
    // Description and bar code are cut to 60 and 20 characters before they are passed to the
    // procedure.
    const db::RowSet rows = PRC_ERP_MIXIDEAL_TREEVIEW_TABPROD(
        est_.Connection(), empresa(), product, description.left(60), barCode.left(20));
    // Three levels are drawn: type, master and leaf. Each item is created with its parent, which
    // owns it, so the clear at the start removes the whole earlier tree.
    for (const NoArvoreMix &tipo : MontaArvoreMix(rows)) {
        auto *top = new QTreeWidgetItem(trvMix, {tipo.texto});
        for (const NoArvoreMix &mestre : tipo.filhos) {
            auto *node = new QTreeWidgetItem(top, {mestre.texto});
            for (const NoArvoreMix &leaf : mestre.filhos)
                new QTreeWidgetItem(node, {leaf.texto});
        }
    }
    trvMix->expandAll();
}

// Opens the commitment window for the current product on the same stock module; without a product
// nothing opens.
void TabProdPaineis::AbreEmpenho()
{
    const int product = produtoAtual();
    if (product <= 0)
        return;
    stock::TfrmEmpenho empenho(est_);
    // Company and product are set before exec, which blocks until the window is closed; the object
    // then goes out of scope.
    empenho.CodEmpresa = empresa();
    empenho.CodProduto = product;
    empenho.exec();
}

} // namespace tarvo::pricing
