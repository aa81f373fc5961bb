/*
 * Lets the user search sales orders and visits by branch, seller, city, client, period and
 * situation, lists them with a tick on each row, and writes an HTML map that opens in the system
 * browser. The constructor builds the controls in a fixed order, and the first show fills the
 * filter lists. A search goes from filtro() through its check and query to preencheLista(), which
 * loads the rows into cdsPedidos_. That client dataset is the shared state: the grid shows it, the
 * tick methods edit it, and linhas() reads it back when the map is built. Both pages, the buttons
 * and the grid events end in these same methods.
 */
#include "commercial/ui/frm_acompanhamento_local_ped.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/rights.h"
#include "framework/app/usage_log.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_modal_helpers.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/ry_grid_title_order_controller.h"
#include "framework/ui/tarvo_application.h"
#include "sales/ui/f_cancela.h"
#include "sales/ui/f_con_cliente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

using db::FieldType;

// Holder of the function that opens a URL, shared by every window of this class. It is a
// function-local static, so it exists from its first use whatever the order of static
// initialisation. While it is empty, abreNavegador() falls back to the system browser.
TfrmAcompanhamentoLocalPed::Navegador &navegador()
{
    static TfrmAcompanhamentoLocalPed::Navegador abre;
    return abre;
}

// The same kind of shared holder for showing the order window. While it is empty,
// AbreGestaoPedido() shows the window with ui::ExibeFormModal.
TfrmAcompanhamentoLocalPed::Exibe &exibeModal()
{
    static TfrmAcompanhamentoLocalPed::Exibe exibe;
    return exibe;
}

// Name of the tick field, which holds "S" or "N". Grid code recognises the tick column by this
// name and not by a column number, so the column may change place in colunas() without touching
// the handlers.
const QString marca = QStringLiteral("SELECIONA");
// These two texts are also state: alternaMarca() compares the label with desmarcarTodas to decide
// whether the next click ticks or unticks. Any other text on the label counts as "tick all".
const QString desmarcarTodas = QStringLiteral("* Clique em # para desmarcar todas");
const QString marcarTodas = QStringLiteral("* Clique em # para marcar todas");

// One field of the list and its grid column. The same entry defines the dataset field, its title
// and visibility, and the column width, so the three can't drift apart.
struct Coluna {
    const char *campo;
    FieldType tipo;
    // Size given to the field definition; 0 for the types here that need none.
    int tamanho;
    QString titulo; // empty: hidden
    // Column width in pixels, applied again after each model reset.
    int largura;
};

// The single list of fields. preencheLista() and linhas() address them by name, so a field added
// or renamed here has to be changed in both. TIPO has an empty title and stays hidden, yet it must
// remain: AbreGestaoPedido() reads it to tell an order from a visit.
const QList<Coluna> &colunas()
{
    static const QList<Coluna> lista{
        {"SELECIONA", FieldType::String, 1, QStringLiteral("#"), 26},
        {"TIPO", FieldType::String, 50, QString(), 0},
        {"COD_PED", FieldType::Integer, 0, QStringLiteral("Pedido"), 62},
        {"NF", FieldType::Integer, 0, QStringLiteral("Nota Fiscal"), 78},
        {"COD_CLI", FieldType::Integer, 0, QStringLiteral("Cliente"), 58},
        {"RAZAO_SOCIAL", FieldType::String, 60, QStringLiteral("Razão Social"), 210},
        {"NOME_FANTASIA", FieldType::String, 50, QStringLiteral("Nome Fantasia"), 160},
        {"SITUACAO_PED", FieldType::String, 20, QStringLiteral("Situação Pedido"), 140},
        {"VENDEDOR", FieldType::String, 40, QStringLiteral("Vendedor"), 150},
        {"DATA", FieldType::DateTime, 0, QStringLiteral("Emissão"), 140},
        {"DT_ENTREGA", FieldType::DateTime, 0, QStringLiteral("Entrega"), 140},
        {"VR_PEDIDO", FieldType::Float, 0, QStringLiteral("Valor Pedido"), 95},
        {"DT_CADASTRO_PDA", FieldType::DateTime, 0, QStringLiteral("Dt Cadastro AFV"), 140},
        {"DT_SINCRONIZACAO_PDA", FieldType::DateTime, 0, QStringLiteral("Dt Sincronização AFV"),
         145},
        {"DT_CAPTURA_PDA", FieldType::DateTime, 0, QStringLiteral("Dt Captura ERP"), 140},
        {"MOT_N_VENDA", FieldType::String, 200, QStringLiteral("Motivo Não Venda"), 200},
        {"LATITUDE", FieldType::Float, 0, QStringLiteral("Latitude"), 95},
        {"LONGITUDE", FieldType::Float, 0, QStringLiteral("Longitude"), 95},
        {"ENDERECO_GPS", FieldType::String, 200, QStringLiteral("Endereço AFV - GPS"), 260},
        {"ENDERECO_PADRAO", FieldType::String, 200, QStringLiteral("Endereço Padrão"), 260},
    };
    return lista;
}

// Draws the "#" column as a tick box.
class MarcaDelegate : public QStyledItemDelegate {
public:
    MarcaDelegate(const db::DatasetModel *modelo, QObject *parent)
        : QStyledItemDelegate(parent), modelo_(modelo)
    {
    }
    // Runs for every cell because the delegate serves the whole grid; columns other than the tick
    // one leave with the standard look.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const db::Field *f = modelo_->fieldAt(index.column());
        if (!f || f->FieldName().compare(marca, Qt::CaseInsensitive) != 0)
            return;
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        // The stored flag: the grid shows it as "Sim" or "Não".
        option->checkState =
            index.data(Qt::EditRole).toString() == QLatin1String("S") ? Qt::Checked : Qt::Unchecked;
        // Without this the cell would show the flag's text beside the box.
        option->text.clear();
    }

private:
    // Not owned; it must live as long as the delegate paints, and it maps a column number to its
    // dataset field.
    const db::DatasetModel *modelo_;
};

// The code before the first "-" of a list item.
int codigoItem(const QString &texto)
{
    // "003-CENTRO" gives 3. With no "-" in the text indexOf is -1 and left(-1) returns the whole
    // text, so "12" gives 12; an empty or non-numeric text gives 0.
    return texto.left(texto.indexOf(QLatin1Char('-'))).trimmed().toInt();
}

// "000-TODOS" ticked when the list has it, else every item.
void marcaTodos(TRyCheckCombo *combo)
{
    if (combo->itemCount() > 0 && combo->itemText(0).startsWith(QLatin1String("000-"))) {
        combo->setItemText(0, QStringLiteral("000-TODOS"));
        combo->setChecked(0, true);
    } else {
        combo->selectAll();
    }
}

QCheckBox *caixa(QWidget *parent, const char *nome, const QString &texto, bool marcada)
{
    auto *c = new QCheckBox(texto, parent);
    // The object name repeats the member's name, so the control can be found with findChild.
    c->setObjectName(QLatin1String(nome));
    c->setChecked(marcada);
    return c;
}

QPushButton *botao(QWidget *parent, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QLatin1String(nome));
    return b;
}

QDateEdit *campoData(QWidget *parent, const char *nome)
{
    auto *d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(QLatin1String(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

// Adds one line, picture and text, to the parent's layout. The parent must already have a
// QVBoxLayout: the cast gives null for any other layout and the call would then go through a null
// pointer.
QLabel *legenda(QWidget *parent, const QString &imagem, const QString &texto)
{
    auto *l = new QLabel(parent);
    l->setPixmap(QPixmap(QStringLiteral(":/mapa/") + imagem));
    auto *t = new QLabel(texto, parent);
    auto *linha = new QHBoxLayout;
    linha->addWidget(l);
    linha->addWidget(t);
    linha->addStretch();
    qobject_cast<QVBoxLayout *>(parent->layout())->addLayout(linha);
    return t;
}

} // namespace

// Replaces the way the map is opened for all windows of this class; an empty function brings back
// the system browser.
void TfrmAcompanhamentoLocalPed::setNavegador(Navegador abre)
{
    navegador() = std::move(abre);
}

// Replaces the way the order window is shown. The function receives the window by reference and
// must not delete it, because AbreGestaoPedido() does so when the function returns.
void TfrmAcompanhamentoLocalPed::setExibeModal(Exibe exibe)
{
    exibeModal() = std::move(exibe);
}

TfrmAcompanhamentoLocalPed::TfrmAcompanhamentoLocalPed(QWidget *parent)
    : TfrmAcompanhamentoLocalPed(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The order of these calls matters. montaPeriodo() adds to the grid layout made by montaFiltros(),
// and montaLayout() places and connects controls that the other three must have created.
TfrmAcompanhamentoLocalPed::TfrmAcompanhamentoLocalPed(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), cdsPedidos_(&db, db::Dataset::Kind::Client)
{
    setObjectName(QStringLiteral("TfrmAcompanhamentoLocalPed"));
    setWindowTitle(Caption());
    // The definitions are registered once here; preencheLista() later creates the dataset from
    // them for each search.
    for (const Coluna &c : colunas())
        cdsPedidos_.addFieldDef(QLatin1String(c.campo), c.tipo, c.tamanho);
    QGroupBox *filtros = montaFiltros();
    montaPeriodo(filtros);
    montaPaginas();
    montaLayout(filtros);
}

QGroupBox *TfrmAcompanhamentoLocalPed::montaFiltros()
{
    // Filters.
    auto *filtros = new QGroupBox(QStringLiteral("Filtros"), body());
    filtros->setObjectName(QStringLiteral("grpFiltros"));
    auto *g = new QGridLayout(filtros);
    g->setVerticalSpacing(4);
    cbbFilial = new QComboBox(filtros);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    cbxVendedor = new TRyCheckCombo(filtros);
    cbxVendedor->setObjectName(QStringLiteral("cbxVendedor"));
    cbxCidade = new TRyCheckCombo(filtros);
    cbxCidade->setObjectName(QStringLiteral("cbxCidade"));
    // City texts are joined with ";" in the string that filtro() hands to the search, while the
    // seller combo keeps its own default separator.
    cbxCidade->setDelimiter(QStringLiteral(";"));
    // The casts give the braced list one common type; without them the loop could not deduce it
    // from two different combo classes.
    for (QComboBox *c : {static_cast<QComboBox *>(cbbFilial), static_cast<QComboBox *>(cbxVendedor),
                         static_cast<QComboBox *>(cbxCidade)})
        c->setMinimumWidth(220);
    btnLimparVendedor = botao(filtros, "btnLimparVendedor", QStringLiteral("Limpar Filtro"));
    btnLimparCidade = botao(filtros, "btnLimparCidade", QStringLiteral("Limpar Filtro"));
    edtCodCli = new QLineEdit(filtros);
    edtCodCli->setObjectName(QStringLiteral("edtCodCli"));
    // The upper limit of 999999999 fits in a 32-bit int, so the toInt() calls on this text can't
    // overflow. The order number below has the same limit for the same reason.
    edtCodCli->setValidator(new QIntValidator(0, 999999999, edtCodCli));
    edtCodCli->setFixedWidth(80);
    btnPesqCli = botao(filtros, "btnPesqCli", QStringLiteral("..."));
    btnPesqCli->setFixedWidth(30);
    btnPesqCli->setToolTip(QStringLiteral("Pesquisar cliente"));
    edtNomeCli = new QLineEdit(filtros);
    edtNomeCli->setObjectName(QStringLiteral("edtNomeCli"));
    edtNomeCli->setReadOnly(true);
    // The name is only a result of the code typed beside it, so Tab skips it and carregaCliente()
    // is what fills it.
    edtNomeCli->setFocusPolicy(Qt::NoFocus);
    btnLimparCliente = botao(filtros, "btnLimparCliente", QStringLiteral("Limpar Filtro"));
    edtPedido = new QLineEdit(filtros);
    edtPedido->setObjectName(QStringLiteral("edtPedido"));
    edtPedido->setValidator(new QIntValidator(0, 999999999, edtPedido));
    edtPedido->setFixedWidth(80);

    auto *cliente = new QHBoxLayout;
    cliente->addWidget(edtCodCli);
    cliente->addWidget(btnPesqCli);
    cliente->addWidget(edtNomeCli, 1);
    g->addWidget(new QLabel(QStringLiteral("Filial"), filtros), 0, 0);
    g->addWidget(cbbFilial, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Vendedor"), filtros), 1, 0);
    g->addWidget(cbxVendedor, 1, 1);
    g->addWidget(btnLimparVendedor, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Cidade"), filtros), 2, 0);
    g->addWidget(cbxCidade, 2, 1);
    g->addWidget(btnLimparCidade, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Cliente"), filtros), 3, 0);
    g->addLayout(cliente, 3, 1);
    g->addWidget(btnLimparCliente, 3, 2);
    return filtros;
}

// Needs the group box returned by montaFiltros(), whose layout is a QGridLayout; the static_cast
// relies on that and checks nothing. Columns 0 to 2 are already taken there, so everything here
// goes into columns 3 and 4.
void TfrmAcompanhamentoLocalPed::montaPeriodo(QGroupBox *filtros)
{
    // Period, order and kinds.
    auto *g = static_cast<QGridLayout *>(filtros->layout());
    edtDtIni = campoData(filtros, "edtDtIni");
    edtDtFim = campoData(filtros, "edtDtFim");
    rdbEmissao = new QRadioButton(QStringLiteral("Emissão"), filtros);
    rdbEmissao->setObjectName(QStringLiteral("rdbEmissao"));
    // The two radio buttons share the same parent, so Qt keeps them exclusive. One is always
    // chosen from the start, and filtro() needs to read only rdbEntrega.
    rdbEmissao->setChecked(true);
    rdbEntrega = new QRadioButton(QStringLiteral("Entrega"), filtros);
    rdbEntrega->setObjectName(QStringLiteral("rdbEntrega"));
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(edtDtIni);
    periodo->addWidget(new QLabel(QStringLiteral("à"), filtros));
    periodo->addWidget(edtDtFim);
    periodo->addSpacing(8);
    periodo->addWidget(rdbEmissao);
    periodo->addWidget(rdbEntrega);
    periodo->addStretch();
    g->addWidget(new QLabel(QStringLiteral("Período"), filtros), 1, 3);
    g->addLayout(periodo, 1, 4);

    auto *situacao = new QGroupBox(QStringLiteral("Situação dos Pedidos"), filtros);
    situacao->setObjectName(QStringLiteral("grpSituacao"));
    grpSituacao = situacao;
    ckbFaturados = caixa(situacao, "ckbFaturados", QStringLiteral("Faturados"), true);
    ckbAbertos = caixa(situacao, "ckbAbertos", QStringLiteral("Abertos"), false);
    ckbCancelados = caixa(situacao, "ckbCancelados", QStringLiteral("Cancelados"), false);
    auto *sl = new QHBoxLayout(situacao);
    for (QCheckBox *c : {ckbFaturados, ckbAbertos, ckbCancelados})
        sl->addWidget(c);
    auto *tipo = new QGroupBox(QStringLiteral("Tipo"), filtros);
    tipo->setObjectName(QStringLiteral("grpTipo"));
    grpTipo = tipo;
    // These are check boxes, so Qt does not make them exclusive. Their three states go to the
    // search separately, and ChecaFiltrosLocalizacao() judges the combination.
    ckbVenda = caixa(tipo, "ckbVenda", QStringLiteral("Venda"), false);
    ckbNaoVenda = caixa(tipo, "ckbNaoVenda", QStringLiteral("Não Venda"), false);
    ckbAmbos = caixa(tipo, "ckbAmbos", QStringLiteral("Ambos"), true);
    auto *tl = new QHBoxLayout(tipo);
    for (QCheckBox *c : {ckbVenda, ckbNaoVenda, ckbAmbos})
        tl->addWidget(c);
    // The two kinds one over the other and the buttons beside the order field: side by side
    // they would make the window wider than the area of a 1280 px screen.
    g->addWidget(situacao, 2, 3, 1, 2, Qt::AlignLeft);
    g->addWidget(tipo, 3, 3, 1, 2, Qt::AlignLeft);

    btnPesquisar = botao(filtros, "btnPesquisar", QStringLiteral("Pesquisar"));
    btnMostrarMapa = botao(filtros, "btnMostrarMapa", QStringLiteral("Mostrar no Mapa"));
    auto *pedido = new QHBoxLayout;
    pedido->addWidget(edtPedido);
    pedido->addStretch();
    pedido->addWidget(btnPesquisar);
    pedido->addWidget(btnMostrarMapa);
    g->addWidget(new QLabel(QStringLiteral("Pedido"), filtros), 0, 3);
    g->addLayout(pedido, 0, 4);
    g->setColumnStretch(4, 1);
}

void TfrmAcompanhamentoLocalPed::montaPaginas()
{
    // Pages.
    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    tbsPedidos = new QWidget(pgcPrincipal);
    tbsPedidos->setObjectName(QStringLiteral("tbsPedidos"));
    grdPedidos = new QTableView(tbsPedidos);
    grdPedidos->setObjectName(QStringLiteral("grdPedidos"));
    grdPedidos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPedidos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPedidos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPedidos->verticalHeader()->setVisible(false);
    grdPedidos->verticalHeader()->setDefaultSectionSize(22);
    modelo_ = new db::DatasetModel(&cdsPedidos_, this);
    // The grid never edits a cell itself. Ticks change through Edit and Post on cdsPedidos_, by
    // double click, Space or a click on the "#" title.
    modelo_->setReadOnly(true);
    grdPedidos->setModel(modelo_);
    grdPedidos->setItemDelegate(new MarcaDelegate(modelo_, grdPedidos));
    // Sends the grid's key presses to eventFilter(), where Space toggles the tick.
    grdPedidos->installEventFilter(this);
    ordem_ = new TRyGridTitleOrderController(grdPedidos);
    // The controller is constructed with the grid alone; giving it this window as parent makes the
    // window delete it.
    ordem_->setParent(this);
    // A click on the "#" title ticks or unticks all rows, so that column is kept out of the
    // sorting.
    ordem_->AddIgnoredFields({marca});
    lblMarcaTodos = new QLabel(desmarcarTodas, tbsPedidos);
    lblMarcaTodos->setObjectName(QStringLiteral("lblMarcaTodos"));
    auto *pl = new QVBoxLayout(tbsPedidos);
    pl->addWidget(grdPedidos, 1);
    pl->addWidget(lblMarcaTodos);
    pgcPrincipal->addTab(tbsPedidos, QStringLiteral("...Pedidos..."));

    tbsMapa = new QWidget(pgcPrincipal);
    tbsMapa->setObjectName(QStringLiteral("tbsMapa"));
    auto *ml = new QVBoxLayout(tbsMapa);
    pnlLegenda = new QWidget(tbsMapa);
    pnlLegenda->setObjectName(QStringLiteral("pnlLegenda"));
    // The layout attaches itself to pnlLegenda and must exist before legenda() is called, since
    // that function adds its lines to the parent's layout.
    new QVBoxLayout(pnlLegenda);
    legenda(pnlLegenda, ImagemMarcadorVenda(), QStringLiteral("- Venda"));
    legenda(pnlLegenda, ImagemMarcadorNaoVenda(), QStringLiteral("- Não Venda"));
    lblMapa = new QLabel(QStringLiteral("O mapa é aberto no navegador do sistema."), tbsMapa);
    lblMapa->setObjectName(QStringLiteral("lblMapa"));
    btnAbrirMapa = botao(tbsMapa, "btnAbrirMapa", QStringLiteral("Abrir Mapa no Navegador"));
    // Stays disabled until btnMostrarMapaClick() has written a map file, so there is something to
    // open when it is pressed.
    btnAbrirMapa->setEnabled(false);
    auto *abrir = new QHBoxLayout;
    abrir->addWidget(btnAbrirMapa);
    abrir->addStretch();
    ml->addWidget(pnlLegenda);
    ml->addWidget(lblMapa);
    ml->addLayout(abrir);
    ml->addStretch();
    pgcPrincipal->addTab(tbsMapa, QStringLiteral("...Mapa..."));
}

// The window's parts, and what its controls do.
void TfrmAcompanhamentoLocalPed::montaLayout(QGroupBox *filtros)
{
    auto *layout = new QVBoxLayout(body());
    layout->addWidget(filtros);
    layout->addWidget(pgcPrincipal, 1);

    // Connects a button to a method through ui::guarded, so each button handler runs under the
    // same guard without repeating the nested lambda.
    const auto liga = [this](QPushButton *b, void (TfrmAcompanhamentoLocalPed::*f)()) {
        connect(b, &QPushButton::clicked, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    liga(btnPesquisar, &TfrmAcompanhamentoLocalPed::btnPesquisarClick);
    liga(btnMostrarMapa, &TfrmAcompanhamentoLocalPed::btnMostrarMapaClick);
    liga(btnPesqCli, &TfrmAcompanhamentoLocalPed::btnPesqCliClick);
    liga(btnLimparCliente, &TfrmAcompanhamentoLocalPed::btnLimparClienteClick);
    liga(btnLimparVendedor, &TfrmAcompanhamentoLocalPed::btnLimparVendedorClick);
    liga(btnLimparCidade, &TfrmAcompanhamentoLocalPed::btnLimparCidadeClick);
    connect(btnAbrirMapa, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            if (!arquivoMapa_.isEmpty())
                abreNavegador(QUrl::fromLocalFile(arquivoMapa_));
        });
    });
    // editingFinished comes on Enter or when the focus leaves the field, so the client's name is
    // looked up once per entry and not at each digit.
    connect(edtCodCli, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtCodCliExit(); }); });
    // Handles only the "#" title; titles of the other columns are left to the order controller
    // attached to the same grid.
    connect(grdPedidos->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        const db::Field *f = modelo_->fieldAt(col);
        if (f && f->FieldName().compare(marca, Qt::CaseInsensitive) == 0)
            ui::guarded([this] { alternaMarca(); });
    });
    connect(grdPedidos, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        const db::Field *f = modelo_->fieldAt(i.column());
        if (!f)
            return;
        // The handlers work on the dataset's current record, so it must be moved to the clicked
        // row first; otherwise the tick or the order opened could belong to another row.
        modelo_->setCurrentRow(i.row());
        const QString campo = f->FieldName();
        ui::guarded([this, campo] { grdPedidosDblClick(campo); });
    });
    // Widths are set again after each reset because a search recreates the dataset. A field
    // without a column, such as a hidden one, is skipped by the test for a negative number.
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] {
        for (const Coluna &c : colunas()) {
            const int col = modelo_->columnOf(QLatin1String(c.campo));
            if (col >= 0)
                grdPedidos->setColumnWidth(col, c.largura);
        }
    });
    // Connected after the pages were added: QTabWidget already emits currentChanged for its first
    // page, and that must not reach pgcPrincipalChange() while the window is being built.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this](int index) { ui::guarded([this, index] { pgcPrincipalChange(index); }); });
}

TfrmAcompanhamentoLocalPed::~TfrmAcompanhamentoLocalPed() = default;

QString TfrmAcompanhamentoLocalPed::Caption()
{
    return QStringLiteral(":: Localização - Pedido de Venda ::");
}

// A window can receive several show events. iniciado_ limits the initial fill to the first one, so
// hiding and showing the window again keeps the user's filters; it is set before FormShow() so
// that a show event arriving during the fill does not start it again.
void TfrmAcompanhamentoLocalPed::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (!iniciado_) {
        iniciado_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

// Fills the branch, seller and city lists for the current company and user, then starts with
// everything ticked, today as both ends of the period and the order page in front. It runs from
// the first show and not from the constructor, so creating the window does not query these lists.
void TfrmAcompanhamentoLocalPed::FormShow()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), user.userCode);
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    PreencheCheckComboVendedores(db_, scope, QStringLiteral("S"), QStringLiteral("A"), true, true,
                                 cbxVendedor);
    marcaTodos(cbxVendedor);
    PreencheCheckComboCidades(db_, scope, QStringLiteral("A"), true, true, cbxCidade);
    marcaTodos(cbxCidade);
    edtDtIni->setDate(QDate::currentDate());
    edtDtFim->setDate(QDate::currentDate());
    pgcPrincipal->setCurrentWidget(tbsPedidos);
}

// Takes a snapshot of the controls, with no checks of its own. Empty order and client fields
// become 0, and the branch is the number before the "-" of the chosen item.
FiltroLocalizacao TfrmAcompanhamentoLocalPed::filtro() const
{
    FiltroLocalizacao f;
    f.empresa = db::currentCompany();
    f.filial = codigoItem(cbbFilial->currentText());
    f.pedido = edtPedido->text().trimmed().toInt();
    f.cliente = edtCodCli->text().trimmed().toInt();
    f.vendedores = cbxVendedor->text();
    f.cidades = cbxCidade->text();
    f.porEntrega = rdbEntrega->isChecked();
    f.dataInicial = edtDtIni->date();
    f.dataFinal = edtDtFim->date();
    f.faturados = ckbFaturados->isChecked();
    f.abertos = ckbAbertos->isChecked();
    f.cancelados = ckbCancelados->isChecked();
    f.venda = ckbVenda->isChecked();
    f.naoVenda = ckbNaoVenda->isChecked();
    f.ambos = ckbAmbos->isChecked();
    return f;
}

// Checks the filters before going to the database, and puts the focus on the control that the
// check points to. The list ends in one of three states: unchanged when a filter is refused or the
// query fails, closed when nothing is found, and refilled otherwise.
void TfrmAcompanhamentoLocalPed::btnPesquisarClick()
{
    const FiltroLocalizacao f = filtro();
    const ChecagemLocalizacao checagem = ChecaFiltrosLocalizacao(f);
    if (!checagem.ok()) {
        MensagemSistema(checagem.mensagem, QStringLiteral("I"));
        switch (checagem.foco) {
        case ChecagemLocalizacao::Foco::Situacoes:
            ckbFaturados->setFocus();
            break;
        case ChecagemLocalizacao::Foco::DataInicial:
            edtDtIni->setFocus();
            break;
        case ChecagemLocalizacao::Foco::Tipos:
            ckbVenda->setFocus();
            break;
        case ChecagemLocalizacao::Foco::Nenhum:
            break;
        }
        return;
    }
    // A new search makes the map on disk out of date with the list.
    mapaConstruido_ = false;
    QList<LinhaLocalizacao> encontradas;
    try {
        encontradas = PesquisaLocalizacaoPedidos(db_, f);
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Erro ao pesquisar pedidos. Msg Original: ") +
                            errorMessage(e),
                        QStringLiteral("E"));
        return;
    }
    if (encontradas.isEmpty()) {
        // Closes the earlier result, so its rows don't stay on screen under filters that match
        // nothing.
        cdsPedidos_.Close();
        MensagemSistema(QStringLiteral("Não existem pedidos com os filtros informados"),
                        QStringLiteral("I"));
        return;
    }
    preencheLista(encontradas);
}

// Applies titles, visibility and the money format to the fields. preencheLista() calls it after
// each CreateDataSet(), when the fields can be reached by name.
void TfrmAcompanhamentoLocalPed::estruturaLista()
{
    for (const Coluna &c : colunas()) {
        db::Field &f = cdsPedidos_.FieldByName(QLatin1String(c.campo));
        f.SetVisible(!c.titulo.isEmpty());
        f.SetDisplayLabel(c.titulo);
    }
    cdsPedidos_.FieldByName(QStringLiteral("VR_PEDIDO"))
        .SetDisplayFormat(QStringLiteral("#,##0.00"));
}

// Replaces the whole list. The dataset is closed and created again, so no row of the earlier
// search survives, and the rows go in with the controls disabled to spare the grid an update for
// each one.
void TfrmAcompanhamentoLocalPed::preencheLista(const QList<LinhaLocalizacao> &linhas)
{
    cdsPedidos_.Close();
    // Drops the column order chosen for the earlier result, so the new rows don't start under it.
    ordem_->ClearOrder();
    cdsPedidos_.CreateDataSet();
    estruturaLista();
    cdsPedidos_.DisableControls();
    // An invalid date is stored as null and not as a date value; linhas() turns it back into an
    // invalid QDateTime, so the round trip keeps "no date".
    const auto data = [](const QDateTime &d) { return d.isValid() ? QVariant(d) : QVariant(); };
    for (const LinhaLocalizacao &l : linhas) {
        cdsPedidos_.Append();
        const auto poe = [this](const char *campo, const QVariant &v) {
            cdsPedidos_.FieldByName(QLatin1String(campo)).SetValue(v);
        };
        poe("SELECIONA", l.selecionada ? QStringLiteral("S") : QStringLiteral("N"));
        poe("TIPO", l.tipo);
        poe("COD_PED", l.codPed);
        poe("NF", l.nf);
        poe("COD_CLI", l.codCli);
        poe("RAZAO_SOCIAL", l.razaoSocial);
        poe("NOME_FANTASIA", l.nomeFantasia);
        poe("SITUACAO_PED", l.situacao);
        poe("VENDEDOR", l.vendedor);
        poe("DATA", data(l.data));
        poe("DT_ENTREGA", data(l.dtEntrega));
        poe("VR_PEDIDO", l.vrPedido);
        poe("DT_CADASTRO_PDA", data(l.dtCadastroPda));
        poe("DT_SINCRONIZACAO_PDA", data(l.dtSincronizacaoPda));
        poe("DT_CAPTURA_PDA", data(l.dtCapturaPda));
        poe("MOT_N_VENDA", l.motivoNaoVenda);
        poe("LATITUDE", l.latitude);
        poe("LONGITUDE", l.longitude);
        poe("ENDERECO_GPS", l.enderecoGps);
        poe("ENDERECO_PADRAO", l.enderecoPadrao);
        cdsPedidos_.Post();
    }
    cdsPedidos_.First();
    cdsPedidos_.EnableControls();
    // Puts the title's toggle back to its start: the first click on "#" after a search unticks all
    // rows, whatever their ticks are.
    lblMarcaTodos->setText(desmarcarTodas);
}

// Rebuilds the rows from the dataset and not from the search result, so they carry the ticks as
// the user left them, in the dataset's present order. A closed dataset gives an empty list. The
// cursor is moved to read the rows and then put back.
QList<LinhaLocalizacao> TfrmAcompanhamentoLocalPed::linhas()
{
    QList<LinhaLocalizacao> lista;
    if (!cdsPedidos_.Active())
        return lista;
    const auto texto = [this](const char *campo) {
        return cdsPedidos_.FieldByName(QLatin1String(campo)).Value().toString();
    };
    const auto quando = [this](const char *campo) {
        return cdsPedidos_.FieldByName(QLatin1String(campo)).Value().toDateTime();
    };
    const auto numero = [this](const char *campo) {
        return cdsPedidos_.FieldByName(QLatin1String(campo)).Value().toDouble();
    };
    // Remembers the user's row. With the controls disabled the grid does not follow the loop, and
    // the bookmark is checked before the return because an empty dataset may have no valid
    // position.
    const db::Bookmark atual = cdsPedidos_.GetBookmark();
    cdsPedidos_.DisableControls();
    for (cdsPedidos_.First(); !cdsPedidos_.Eof(); cdsPedidos_.Next()) {
        LinhaLocalizacao l;
        l.selecionada = texto("SELECIONA") == QLatin1String("S");
        l.tipo = texto("TIPO");
        // The codes pass through double, which holds every 32-bit integer exactly, so nothing is
        // lost. A null value becomes 0.
        l.codPed = int(numero("COD_PED"));
        l.nf = int(numero("NF"));
        l.codCli = int(numero("COD_CLI"));
        l.razaoSocial = texto("RAZAO_SOCIAL");
        l.nomeFantasia = texto("NOME_FANTASIA");
        l.situacao = texto("SITUACAO_PED");
        l.vendedor = texto("VENDEDOR");
        l.data = quando("DATA");
        l.dtEntrega = quando("DT_ENTREGA");
        l.vrPedido = numero("VR_PEDIDO");
        l.dtCadastroPda = quando("DT_CADASTRO_PDA");
        l.dtSincronizacaoPda = quando("DT_SINCRONIZACAO_PDA");
        l.dtCapturaPda = quando("DT_CAPTURA_PDA");
        l.motivoNaoVenda = texto("MOT_N_VENDA");
        l.latitude = numero("LATITUDE");
        l.longitude = numero("LONGITUDE");
        l.enderecoGps = texto("ENDERECO_GPS");
        l.enderecoPadrao = texto("ENDERECO_PADRAO");
        lista << l;
    }
    if (cdsPedidos_.BookmarkValid(atual))
        cdsPedidos_.GotoBookmark(atual);
    cdsPedidos_.EnableControls();
    return lista;
}

// Writes the same tick on every row, one Edit and Post per record, and returns to the row the user
// was on. It leaves the label alone; alternaMarca() keeps the two in step.
void TfrmAcompanhamentoLocalPed::marcaTodas(bool marcar)
{
    if (!cdsPedidos_.Active())
        return;
    const db::Bookmark atual = cdsPedidos_.GetBookmark();
    cdsPedidos_.DisableControls();
    for (cdsPedidos_.First(); !cdsPedidos_.Eof(); cdsPedidos_.Next()) {
        cdsPedidos_.Edit();
        cdsPedidos_.FieldByName(marca).SetValue(marcar ? QStringLiteral("S") : QStringLiteral("N"));
        cdsPedidos_.Post();
    }
    if (cdsPedidos_.BookmarkValid(atual))
        cdsPedidos_.GotoBookmark(atual);
    cdsPedidos_.EnableControls();
}

// Title click given by field name: the tick field toggles all rows, any other goes to the order
// controller.
void TfrmAcompanhamentoLocalPed::grdPedidosTitleClick(const QString &fieldName)
{
    if (fieldName.compare(marca, Qt::CaseInsensitive) == 0)
        alternaMarca();
    else
        ordem_->titleClick(fieldName);
}

// Toggles by what the label offers, not by the ticks themselves. With "desmarcar todas" shown, a
// click writes "N" on all rows and the label changes to "marcar todas"; the next click writes "S"
// and changes it back. Ticks changed one by one don't alter the label, so after the user unticks
// some rows the first click still unticks the rest.
void TfrmAcompanhamentoLocalPed::alternaMarca()
{
    if (!cdsPedidos_.Active() || cdsPedidos_.IsEmpty())
        return;
    const bool desmarcar = lblMarcaTodos->text() == desmarcarTodas;
    marcaTodas(!desmarcar);
    lblMarcaTodos->setText(desmarcar ? marcarTodas : desmarcarTodas);
}

// Acts on the dataset's current record: in the tick column it swaps "S" and "N", in any other
// column it opens the order.
void TfrmAcompanhamentoLocalPed::grdPedidosDblClick(const QString &fieldName)
{
    if (!cdsPedidos_.Active() || cdsPedidos_.IsEmpty())
        return;
    if (fieldName.compare(marca, Qt::CaseInsensitive) != 0) {
        AbreGestaoPedido();
        return;
    }
    db::Field &f = cdsPedidos_.FieldByName(marca);
    const bool marcada = f.Value().toString() == QLatin1String("S");
    cdsPedidos_.Edit();
    f.SetValue(marcada ? QStringLiteral("N") : QStringLiteral("S"));
    cdsPedidos_.Post();
}

bool TfrmAcompanhamentoLocalPed::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested before the cast, because only a key event may be read as a
    // QKeyEvent.
    if (watched == grdPedidos && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        const db::Field *f = modelo_->fieldAt(grdPedidos->currentIndex().column());
        // With no current cell there may be no field, hence the null test. Space in any other
        // column goes on to the grid's normal handling.
        if (f && f->FieldName().compare(marca, Qt::CaseInsensitive) == 0) {
            ui::guarded([this] { grdPedidosDblClick(marca); });
            // Consumes the key, so the grid does not also act on the same Space.
            return true;
        }
    }
    return TfrmTempNewForm::eventFilter(watched, event);
}

// Opens the current order in the sales window after three steps that must keep this order: the row
// has to be an order, the user needs access to the routine, and the use is recorded only once
// access is granted.
void TfrmAcompanhamentoLocalPed::AbreGestaoPedido()
{
    // A visit's code is no order: there is nothing to manage.
    if (cdsPedidos_.FieldByName(QStringLiteral("TIPO")).Value().toString() !=
        LinhaLocalizacao::tipoPedido())
        return;
    const int pedido = cdsPedidos_.FieldByName(QStringLiteral("COD_PED")).Value().toInt();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int empresa = db::currentCompany();
    if (!app::UsuarioTemAcessoItemMenu(db_, empresa, user.userCode, 1, 2, 2,
                                       QStringLiteral("Vendas"), QStringLiteral("S"))) {
        MensagemSistema(
            user.name + QStringLiteral(", você não possui acesso a rotina de Gestão do Pedido."),
            QStringLiteral("I"));
        return;
    }
    app::GravaAuditoriaRotina(db_, user.name, QStringLiteral("Gestão do Pedido"));
    auto *consulta = new sales::TF_cancela(db_);
    consulta->setAttribute(Qt::WA_DeleteOnClose);
    consulta->Eped->setText(QString::number(pedido));
    // setText() does not emit editingFinished, so the exit handler is called by hand to make the
    // window react to the number just set.
    consulta->EpedExit();
    if (exibeModal()) {
        exibeModal()(*consulta);
        // The replaced way of showing need not close the window, so WA_DeleteOnClose can't be
        // relied on here and the window is deleted directly. On the normal path below, closing it
        // is what frees it.
        delete consulta;
        return;
    }
    ui::ExibeFormModal(consulta);
}

// Sets the client's code and name together. A code of 0 or less clears both fields, which removes
// the client filter. The code is written back as a number, so "007" becomes "7"; setText() does
// not emit editingFinished, so this does not call edtCodCliExit() again.
void TfrmAcompanhamentoLocalPed::carregaCliente(int codigo)
{
    edtCodCli->setText(codigo > 0 ? QString::number(codigo) : QString());
    // Cleared before the lookup, so a failed query can't leave the earlier client's name beside
    // the new code. A code that finds no client keeps its number with an empty name.
    edtNomeCli->clear();
    if (codigo <= 0)
        return;
    try {
        edtNomeCli->setText(
            app::NomeFantasiaCliente(db_, db::currentCompany(), codigo).value_or(QString()));
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Erro ao pesquisar dados do Cliente. Msg Orig.: ") +
                            errorMessage(e),
                        QStringLiteral("E"));
    }
}

void TfrmAcompanhamentoLocalPed::edtCodCliExit()
{
    carregaCliente(edtCodCli->text().trimmed().toInt());
}

void TfrmAcompanhamentoLocalPed::btnPesqCliClick()
{
    // Stays 0 when the search is cancelled, and the client already chosen is then kept.
    int codigo = 0;
    try {
        sales::TF_conCliente consulta(db_, this);
        if (consulta.exec() == QDialog::Accepted)
            codigo = consulta.CodCli();
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Erro ao carregar pesquisa de clientes. Msg Orig.: ") +
                            errorMessage(e),
                        QStringLiteral("E"));
        return;
    }
    if (codigo > 0)
        carregaCliente(codigo);
}

void TfrmAcompanhamentoLocalPed::btnLimparClienteClick()
{
    carregaCliente(0);
}

// Fills the list again from the database, as FormShow() does, and ticks everything; clearing this
// filter means all sellers, not none.
void TfrmAcompanhamentoLocalPed::btnLimparVendedorClick()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheCheckComboVendedores(db_, app::lookupScope(db_, db::currentCompany(), user.userCode),
                                 QStringLiteral("S"), QStringLiteral("A"), true, true, cbxVendedor);
    marcaTodos(cbxVendedor);
}

void TfrmAcompanhamentoLocalPed::btnLimparCidadeClick()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheCheckComboCidades(db_, app::lookupScope(db_, db::currentCompany(), user.userCode),
                              QStringLiteral("A"), true, true, cbxCidade);
    marcaTodos(cbxCidade);
}

// Choosing the map page by hand builds the map just like the button. The button's own method also
// switches to this page, and mostrandoMapa_ keeps that switch from starting a second build inside
// the first.
void TfrmAcompanhamentoLocalPed::pgcPrincipalChange(int index)
{
    mapaConstruido_ = false;
    if (!mostrandoMapa_ && pgcPrincipal->widget(index) == tbsMapa)
        btnMostrarMapaClick();
}

// The result is false when the URL could not be handed over; btnMostrarMapaClick() then tells the
// user.
bool TfrmAcompanhamentoLocalPed::abreNavegador(const QUrl &url)
{
    if (navegador())
        return navegador()(url);
    return QDesktopServices::openUrl(url);
}

// Builds the map from the ticks and positions of the present list, writes it to the file and opens
// it. With no row ticked, or no list at all, it returns without a message, since none_of is true
// for an empty list; a map written earlier stays available through its button. mapaConstruido_
// becomes true only after the browser opened, so a failure on the way leaves it false.
void TfrmAcompanhamentoLocalPed::btnMostrarMapaClick()
{
    mapaConstruido_ = false;
    const int empresa = db::currentCompany();
    const QString chave = ChaveMapaEmpresa(db_, empresa);
    const QList<LinhaLocalizacao> lista = linhas();
    if (std::none_of(lista.cbegin(), lista.cend(),
                     [](const LinhaLocalizacao &l) { return l.selecionada; }))
        return;

    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // The display kind is a setting of the user within the company, hence the two keys; a null
    // value counts as 0.
    const int tipoExibicao = db_.scalar(QStringLiteral("SELECT TIPO_EXIBICAO FROM TUSUARIOS"
                                                       " WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                                        {empresa, user.userCode})
                                 .toInt();
    // Ticked rows without a position leave the map at 0, 0 as before.
    const CentroMapa centro = CentroMapaLocalizacao(lista).value_or(CentroMapa{});
    const QString arquivo = homePath(QStringLiteral("rymapa/RyMapa.html"));
    try {
        // The whole list goes to the map calls, unticked rows included, with the tick carried in
        // each row's selecionada.
        GravaMapaLocalizacao(arquivo, chave, ChamadasMapaLocalizacao(lista, centro, tipoExibicao));
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("ERRO ao criar RyMapa! Msg. original: ") + errorMessage(e),
                        QStringLiteral("E"));
        return;
    }
    // Stored only after the file was written. If the browser then fails to open, the button on the
    // map page is already enabled and can try the same file again.
    arquivoMapa_ = arquivo;
    btnAbrirMapa->setEnabled(true);
    // Raised just around the page change, because setCurrentWidget() emits currentChanged before
    // it returns and pgcPrincipalChange() would call this method again.
    mostrandoMapa_ = true;
    pgcPrincipal->setCurrentWidget(tbsMapa);
    mostrandoMapa_ = false;
    if (!abreNavegador(QUrl::fromLocalFile(arquivo))) {
        lblMapa->setText(QStringLiteral("O mapa não pôde ser aberto no navegador."));
        MensagemSistema(QStringLiteral("Erro ao acessar mapa!") + QLatin1Char('\n') +
                            QStringLiteral("Msg. Orig.: não foi possível abrir o navegador do "
                                           "sistema."),
                        QStringLiteral("E"));
        return;
    }
    lblMapa->setText(QStringLiteral("O mapa foi aberto no navegador."));
    cdsPedidos_.First();
    // Must come after the page change above, because pgcPrincipalChange() resets this flag each
    // time the page changes.
    mapaConstruido_ = true;
}

} // namespace tarvo::commercial
