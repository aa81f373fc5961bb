/*
 * Shows one customer's purchases around a base date in four panels, two with totals per order and
 * two with an ABC curve per product, each pair split into the visits before and after that date.
 * Leaving the code field loads the customer's header, and processing takes one filter snapshot,
 * runs four queries and stores each result in its panel's rows. Grid, chart and sorting are
 * redrawn from those rows, so they are the single source for the screen. The earlier period must
 * be processed before the later one, which is compared against it. A small dialog picks a panel
 * and calls back to print it as data or as a chart.
 */
#include "sales/ui/frm_central_cliente.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/lookup_lists_movement_types.h"
#include "framework/app/usage_log.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "sales/ui/f_cancela.h"
#include "sales/ui/f_con_cliente.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace tarvo::sales {

namespace {

// Literals here hold accented UTF-8 text, so they go through fromUtf8; a Latin-1 conversion would
// turn each accented letter into two wrong characters.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Maps a database column name to its heading and display format. The heading may hold accents and
// is converted with s(), while name and mask are plain ASCII and are read as Latin-1.
struct ColunaResultado {
    const char *nome;
    const char *titulo;
    // A mask other than empty or "D" goes to formatFloat, and the cell is right-aligned.
    const char *mascara; // empty: text; "D": date
};

// Grid titles and formats of the result columns.
const ColunaResultado colunas[] = {
    {"COD_PROD", "Código", ""},
    {"DESCRICAO", "Descrição", ""},
    {"PRECO_MEDIO", "Preço Médio", "#,##0.00"},
    {"TOTAL_QTD", "Quantidade", "#,##0.000"},
    {"TOTAL_PESO", "Total Peso KG", "#,##0.000"},
    {"TOTAL_MONETARIO", "Total R$", "#,##0.00"},
    {"VAR_TOTAL_MONETARIO", "% Var.Tot. R$ ", "#,##0.00"},
    {"VAR_TOTAL_QTD", "% Var.Tot. QTD ", "#,##0.00"},
    {"DATA", "Data", "D"},
    {"COD_PED", "Cód. Pedido", ""},
    {"CPG", "Cond. Pagto.", ""},
    {"APELIDO_TIPO_MOVTO", "Tipo Movto.", ""},
};

// The match is exact, case included. The pointer leads into the static table, so nobody frees it;
// nullptr means the column has no entry and callers fall back to the raw name and plain text.
const ColunaResultado *colunaDe(const QString &nome)
{
    for (const ColunaResultado &c : colunas) {
        if (nome == QLatin1String(c.nome))
            return &c;
    }
    return nullptr;
}

// Gives the printed chart its heading. A column without an entry is titled with its own name, so a
// new chart column still prints.
QString tituloGrafico(const QString &coluna)
{
    static const std::pair<const char *, const char *> titulos[] = {
        {"TOTAL_MONETARIO", "Valor Total R$ x Pedido"},
        {"TOTAL_PESO", "Total Peso KG x Pedido"},
        {"PRECO_MEDIO", "Preço Médio x Código do Produto"},
        {"TOTAL_QTD", "Total Quantidade x Código do Produto"},
        {"VAR_TOTAL_MONETARIO", "% Variação Total R$ x Código do Produto"},
        {"VAR_TOTAL_QTD", "% Variação Total Quantidade x Código do Produto"}};
    for (const auto &[nome, titulo] : titulos) {
        if (coluna == QLatin1String(nome))
            return s(titulo);
    }
    return coluna;
}

QString valor2(double v)
{
    return formatFloat(QStringLiteral("#,##0.00"), v);
}

// Three-way comparison for sorting a grid column. Nulls come before every value and tie with each
// other; two values QVariant cannot order count as equal and keep their relative position in a
// stable sort.
int comparaValores(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less)
        return -1;
    if (o == QPartialOrdering::Greater)
        return 1;
    return 0;
}

// One page of a chart: bars (one colour per point) or a line, over the rows' labels.
QChart *montaGrafico(const db::RowSet &rows, const QString &coluna, bool barras,
                     const QString &rotulo, int pagina, bool inteiro)
{
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setLocalizeNumbers(true);
    // Pages count from zero here, although the spin box shows them from one: page 2 starts at
    // twice PontosPorPaginaGrafico. The end is cut to the row count, so the last page may be
    // shorter and a page past the end draws nothing.
    const qsizetype inicio = static_cast<qsizetype>(pagina) * PontosPorPaginaGrafico;
    const qsizetype fim = std::min<qsizetype>(rows.size(), inicio + PontosPorPaginaGrafico);
    QStringList categorias;
    QList<double> valores;
    for (qsizetype i = inicio; i < fim; ++i) {
        categorias << rows.value(i, rotulo).toString();
        const double v = rows.value(i, coluna).toDouble();
        // With inteiro the value itself is rounded, not just its axis label, so points and scale
        // agree: 12.4 is plotted at 12.
        valores << (inteiro ? ArredondaValor(v, 0) : v);
    }
    auto *eixoX = new QBarCategoryAxis;
    // Without rows the axis still gets one blank category, so it is never left without any.
    eixoX->append(categorias.isEmpty() ? QStringList{QString()} : categorias);
    auto *eixoY = new QValueAxis;
    eixoY->setLabelFormat(inteiro ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
    chart->addAxis(eixoX, Qt::AlignBottom);
    chart->addAxis(eixoY, Qt::AlignLeft);
    // Both limits start at zero, which keeps the zero line inside the scale: values of 80 and 100
    // give 0 to 100, not 80 to 100.
    double minimo = 0.0;
    double maximo = 0.0;
    for (double v : valores) {
        minimo = std::min(minimo, v);
        maximo = std::max(maximo, v);
    }
    if (barras) {
        // A stacked series with one set per point gives each bar its own colour.
        auto *serie = new QStackedBarSeries;
        for (qsizetype i = 0; i < valores.size(); ++i) {
            auto *set = new QBarSet(categorias[i]);
            // Each set has a value only at its own position and zero elsewhere, so stacking leaves
            // one visible piece per bar. Values 5, 8 and 2 give the sets (5,0,0), (0,8,0) and
            // (0,0,2).
            for (qsizetype j = 0; j < valores.size(); ++j)
                set->append(i == j ? valores[i] : 0.0);
            // Stepping the hue by 47 degrees keeps neighbours apart, and the remainder wraps it
            // round the colour circle: point 1 gets 47, point 7 gets 329 and point 8 gets 376 -
            // 360 = 16.
            set->setColor(QColor::fromHsv(static_cast<int>((i * 47) % 360), 170, 220));
            serie->append(set);
        }
        serie->setBarWidth(0.7);
        chart->addSeries(serie);
        serie->attachAxis(eixoX);
        serie->attachAxis(eixoY);
    } else {
        auto *serie = new QLineSeries;
        // A point's x is its position within the page, not its row number, because the category
        // axis numbers its labels from zero on every page.
        for (qsizetype i = 0; i < valores.size(); ++i)
            serie->append(static_cast<double>(i), valores[i]);
        serie->setPointsVisible(true);
        chart->addSeries(serie);
        serie->attachAxis(eixoX);
        serie->attachAxis(eixoY);
    }
    // Room above the highest point, so it is not drawn on the frame.
    const double folga = (maximo - minimo) * 0.1;
    // The lower margin is added only when something is negative. Values 100 and 250 give 0 to 275;
    // values -40 and -10 give -44 to 4. When everything is zero the limits are equal, and the
    // range becomes 0 to 1 so the axis keeps a height.
    eixoY->setRange(minimo < 0.0 ? minimo - folga : minimo,
                    maximo > minimo ? maximo + folga : minimo + 1.0);
    // Must follow setRange, since it rounds the range already set to readable tick values.
    eixoY->applyNiceNumbers();
    return chart;
}

} // namespace

// Uses the application's shared connection; the other constructor accepts a given database and
// does the real work.
TfrmCentralCliente::TfrmCentralCliente(QWidget *parent)
    : TfrmCentralCliente(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The order matters: the panels' type and period are set first because montaTela builds different
// controls from them, and the combos, date and clearing come after it because they need the
// widgets to exist.
TfrmCentralCliente::TfrmCentralCliente(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("TfrmCentralCliente"));
    setWindowTitle(Caption());
    // The window deletes itself when closed, so it has to be created with new, and a pointer kept
    // to it is dangling after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    paineis_[0].tipo = PainelCentral::Tipo::CompraTotal;
    paineis_[1].tipo = PainelCentral::Tipo::CompraTotal;
    paineis_[1].periodo = PeriodoCentral::Proximas;
    paineis_[2].tipo = PainelCentral::Tipo::CurvaABC;
    paineis_[3].tipo = PainelCentral::Tipo::CurvaABC;
    paineis_[3].periodo = PeriodoCentral::Proximas;
    montaTela();

    // A missing right hides the button here, and the click handlers test the same right again
    // before opening anything.
    btnCliente->setVisible(temDireito(QStringLiteral("PRINCIPAL"), 1, 6));
    btnTitulos->setVisible(temDireito(s("Contas a Receber"), 2, 1));
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), user.userCode), true,
                         cbbFilial);
    // With no branch in the list the index is -1, which leaves the text empty and makes filtro()
    // pass branch 0.
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    // The base date starts from the database server's clock, so it does not depend on the
    // workstation's date.
    dtpDataBase->setDate(db_.serverDateTime().date());
    limpaCliente();
}

TfrmCentralCliente::~TfrmCentralCliente() = default;

QString TfrmCentralCliente::Caption()
{
    return s(":: Central do Cliente ::");
}

// Builds the whole window once, from the constructor: customer header on top, the four panels in a
// tab, the button row at the bottom. Widgets belong to the window or to their panel, so Qt deletes
// them with it.
void TfrmCentralCliente::montaTela()
{
    auto *raiz = new QVBoxLayout(body());
    raiz->setContentsMargins(6, 6, 6, 6);

    auto *cab = new QGridLayout;
    const auto rotulo = [this](const char *texto) { return new QLabel(s(texto), this); };
    edtCodCliente = new QLineEdit(this);
    edtCodCliente->setObjectName(QStringLiteral("edtCodCliente"));
    // Nine digits at most keep the code within an int: 999999999 is below 2147483647, so the later
    // toInt cannot overflow. An empty field is valid too, because it leads to the customer search.
    edtCodCliente->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this));
    edtCodCliente->setMaximumWidth(90);
    // Entering, leaving, Esc and Enter in this field are handled in eventFilter, which drives
    // clearing and loading the customer.
    edtCodCliente->installEventFilter(this);
    btnPesqCliente = new QPushButton(QStringLiteral("..."), this);
    btnPesqCliente->setObjectName(QStringLiteral("btnPesqCliente"));
    btnPesqCliente->setToolTip(s("Consulta de Clientes"));
    btnPesqCliente->setMaximumWidth(30);
    edtNomeCliente = new QLineEdit(this);
    edtNomeCliente->setObjectName(QStringLiteral("edtNomeCliente"));
    edtNomeCliente->setReadOnly(true);
    edtVendedor = new QLineEdit(this);
    edtVendedor->setObjectName(QStringLiteral("edtVendedor"));
    edtVendedor->setReadOnly(true);
    lblTelefone = new QLabel(this);
    lblTelefone->setObjectName(QStringLiteral("lblTelefone"));
    lblContato = new QLabel(this);
    lblContato->setObjectName(QStringLiteral("lblContato"));
    lblCondPagto = new QLabel(this);
    lblCondPagto->setObjectName(QStringLiteral("lblCondPagto"));
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    cbbFilial->setMinimumWidth(220);
    cbbTipoMovto = new QComboBox(this);
    cbbTipoMovto->setObjectName(QStringLiteral("cbbTipoMovto"));
    cbbTipoMovto->setMinimumWidth(180);
    dtpDataBase = new QDateEdit(this);
    dtpDataBase->setObjectName(QStringLiteral("dtpDataBase"));
    dtpDataBase->setCalendarPopup(true);
    dtpDataBase->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    speQtdFreq = new QSpinBox(this);
    speQtdFreq->setObjectName(QStringLiteral("speQtdFreq"));
    speQtdFreq->setRange(3, 15);
    speQtdFreq->setValue(3);
    // An empty or 0 value left in the field goes back to 3 (the spin edit's range holds 3..15).
    speQtdFreq->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    speQtdFreq->installEventFilter(this);

    auto *linhaCliente = new QHBoxLayout;
    linhaCliente->addWidget(edtCodCliente);
    linhaCliente->addWidget(btnPesqCliente);
    linhaCliente->addWidget(edtNomeCliente, 1);
    cab->addWidget(rotulo("Cliente"), 0, 0);
    cab->addLayout(linhaCliente, 0, 1, 1, 3);
    cab->addWidget(rotulo("Vendedor"), 0, 4);
    cab->addWidget(edtVendedor, 0, 5, 1, 3);
    cab->addWidget(rotulo("Telefone:"), 1, 0);
    cab->addWidget(lblTelefone, 1, 1);
    cab->addWidget(rotulo("Contato:"), 1, 2);
    cab->addWidget(lblContato, 1, 3);
    cab->addWidget(rotulo("Cond. Pagto.:"), 1, 4);
    cab->addWidget(lblCondPagto, 1, 5, 1, 3);
    cab->addWidget(rotulo("Filial"), 2, 0);
    cab->addWidget(cbbFilial, 2, 1);
    cab->addWidget(rotulo("Tipo Movto."), 2, 2);
    cab->addWidget(cbbTipoMovto, 2, 3);
    cab->addWidget(rotulo("Data Base"), 2, 4);
    cab->addWidget(dtpDataBase, 2, 5);
    cab->addWidget(rotulo("Quantidade/Frequência"), 2, 6);
    cab->addWidget(speQtdFreq, 2, 7);
    cab->setColumnStretch(1, 1);
    cab->setColumnStretch(3, 1);
    cab->setColumnStretch(5, 1);
    raiz->addLayout(cab);

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    auto *comercial = new QWidget(pgcPrincipal);
    auto *grade = new QGridLayout(comercial);
    grade->setContentsMargins(2, 2, 2, 2);
    // montaPainel creates the group box, so it has to run before the panel is placed in the grid
    // below. The name passed in becomes the suffix of the panel's object names.
    montaPainel(paineis_[0], QStringLiteral("CompraAnterior"));
    montaPainel(paineis_[1], QStringLiteral("CompraPosterior"));
    montaPainel(paineis_[2], QStringLiteral("CurvaAnterior"));
    montaPainel(paineis_[3], QStringLiteral("CurvaPosterior"));
    grade->addWidget(paineis_[0].grupo, 0, 0);
    grade->addWidget(paineis_[1].grupo, 0, 1);
    grade->addWidget(paineis_[2].grupo, 1, 0);
    grade->addWidget(paineis_[3].grupo, 1, 1);
    // Both columns the same width, whatever the panels' footers ask for, within the room a
    // 1280-pixel screen leaves.
    for (int c = 0; c < 2; ++c) {
        grade->setColumnStretch(c, 1);
        grade->setColumnMinimumWidth(c, 470);
    }
    pgcPrincipal->addTab(comercial, s(".. Comercial .."));
    raiz->addWidget(pgcPrincipal, 1);

    auto *botoes = new QHBoxLayout;
    // Each call appends its button to the row at once, so the order of the calls is the order on
    // screen. The stretch between them pushes the help and close buttons to the right.
    const auto botao = [this, botoes](const char *nome, const char *texto) {
        auto *b = new QPushButton(s(texto), this);
        b->setObjectName(QString::fromLatin1(nome));
        botoes->addWidget(b);
        return b;
    };
    btnProcessar = botao("btnProcessar", "&Processar");
    btnImprimir = botao("btnImprimir", "&Imprimir");
    btnCliente = botao("btnCliente", "Clientes");
    btnCliente->setToolTip(s("Consulta ao formulário de Clientes"));
    btnTitulos = botao("btnTitulos", "Títulos");
    btnTitulos->setToolTip(s("Consulta ao formulário de Títulos por Clientes"));
    botoes->addStretch(1);
    btnAjuda = botao("btnAjuda", "Ajuda");
    btnFechar = botao("btnFechar", "&Fechar");
    raiz->addLayout(botoes);
    // The window's own buttons stand for the template's toolbar; F1 still asks for help.
    tlbButton->hide();
    // Qt fires an action's shortcut only while a visible widget holds the action, so the window
    // takes it over from the hidden toolbar.
    addAction(actAjuda);

    // Connects a click to a member handler run inside ui::guarded, so the five handlers wired
    // below share one way of dealing with errors.
    const auto liga = [this](QPushButton *b, void (TfrmCentralCliente::*handler)()) {
        connect(b, &QPushButton::clicked, this,
                [this, handler] { ui::guarded([this, handler] { (this->*handler)(); }); });
    };
    liga(btnProcessar, &TfrmCentralCliente::btnProcessarClick);
    liga(btnImprimir, &TfrmCentralCliente::btnImprimirClick);
    liga(btnPesqCliente, &TfrmCentralCliente::btnPesqClienteClick);
    liga(btnCliente, &TfrmCentralCliente::btnClienteClick);
    liga(btnTitulos, &TfrmCentralCliente::btnTitulosClick);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnAjuda, &QPushButton::clicked, this, [this] { actAjudaExecute(); });
}

// Builds one panel from its tipo and periodo, which must already be set. It leaves lblMedia unset
// in an ABC panel, and creates lblVariacao and lblPalavra only in the purchase panel of the later
// period, so code using these labels must first know which panel it has.
void TfrmCentralCliente::montaPainel(PainelCentral &p, const QString &nome)
{
    const bool compra = p.tipo == PainelCentral::Tipo::CompraTotal;
    p.grupo = new QGroupBox(this);
    p.grupo->setObjectName(QStringLiteral("grp") + nome);
    auto *v = new QVBoxLayout(p.grupo);
    v->setContentsMargins(4, 4, 4, 4);
    p.paginas = new QStackedWidget(p.grupo);
    p.grade = new QTableView(p.paginas);
    p.grade->setObjectName(QStringLiteral("grd") + nome);
    // The grid is the model's parent, so both are deleted together.
    p.modelo = new QStandardItemModel(p.grade);
    p.grade->setModel(p.modelo);
    p.grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    p.grade->setSelectionMode(QAbstractItemView::SingleSelection);
    p.grade->verticalHeader()->hide();
    p.grade->verticalHeader()->setDefaultSectionSize(20);
    p.grade->setAlternatingRowColors(true);
    p.grade->horizontalHeader()->setSectionsClickable(true);
    p.grafico = new QChartView(p.paginas);
    p.grafico->setObjectName(QStringLiteral("cht") + nome);
    p.grafico->setRenderHint(QPainter::Antialiasing);
    p.grafico->setChart(new QChart);
    // The order sets the page numbers used by mostraModo: 0 is the grid and 1 the chart.
    p.paginas->addWidget(p.grade);
    p.paginas->addWidget(p.grafico);
    v->addWidget(p.paginas, 1);

    auto *rodape = new QHBoxLayout;
    p.rdbDados = new QRadioButton(s("Dados"), p.grupo);
    p.rdbDados->setObjectName(QStringLiteral("rdbDados") + nome);
    p.rdbGrafico = new QRadioButton(s("Gráfico"), p.grupo);
    p.rdbGrafico->setObjectName(QStringLiteral("rdbGrafico") + nome);
    auto *grupoTipo = new QButtonGroup(p.grupo);
    grupoTipo->addButton(p.rdbDados);
    grupoTipo->addButton(p.rdbGrafico);
    p.cbbTipoGrafico = new QComboBox(p.grupo);
    p.cbbTipoGrafico->setObjectName(QStringLiteral("cbbTipoGrafico") + nome);
    // The combo's entries and colunasGrafico run in parallel: entry i draws column i. In the later
    // ABC panel entry 2, "% Var. R$", selects VAR_TOTAL_MONETARIO. Add or move entries in both
    // lists together.
    if (compra) {
        p.cbbTipoGrafico->addItems({s("por R$"), s("por KG")});
        p.colunasGrafico = {QStringLiteral("TOTAL_MONETARIO"), QStringLiteral("TOTAL_PESO")};
    } else {
        p.cbbTipoGrafico->addItems({s("Preço Médio"), s("Qtd.")});
        p.colunasGrafico = {QStringLiteral("PRECO_MEDIO"), QStringLiteral("TOTAL_QTD")};
        // The variation columns are offered only for the later period, since they compare it with
        // the earlier one.
        if (p.periodo == PeriodoCentral::Proximas) {
            p.cbbTipoGrafico->addItems({s("% Var. R$"), s("% Var. QTD")});
            p.colunasGrafico << QStringLiteral("VAR_TOTAL_MONETARIO")
                             << QStringLiteral("VAR_TOTAL_QTD");
        }
    }
    p.spePagina = new QSpinBox(p.grupo);
    p.spePagina->setObjectName(QStringLiteral("spePagina") + nome);
    p.spePagina->setPrefix(s("Página "));
    // Just one page until results arrive; mostraResultado then widens the range to fit the rows.
    p.spePagina->setRange(1, 1);
    rodape->addWidget(p.rdbDados);
    rodape->addWidget(p.rdbGrafico);
    rodape->addWidget(p.cbbTipoGrafico);
    rodape->addWidget(p.spePagina);
    rodape->addStretch(1);
    v->addLayout(rodape);
    if (compra) {
        rodape = new QHBoxLayout;
        rodape->addWidget(new QLabel(s("Média de Compras por Pedido R$"), p.grupo));
        p.lblMedia = new QLabel(s("0,00"), p.grupo);
        p.lblMedia->setObjectName(QStringLiteral("lblMedia") + nome);
        p.lblMedia->setMinimumWidth(70);
        p.lblMedia->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rodape->addWidget(p.lblMedia);
        if (p.periodo == PeriodoCentral::Proximas) {
            rodape->addWidget(new QLabel(s("Variação %"), p.grupo));
            p.lblVariacao = new QLabel(s("0,00"), p.grupo);
            p.lblVariacao->setObjectName(QStringLiteral("lblVariacao") + nome);
            p.lblVariacao->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            rodape->addWidget(p.lblVariacao);
            p.lblPalavra = new QLabel(p.grupo);
            p.lblPalavra->setObjectName(QStringLiteral("lblPalavra") + nome);
            p.lblPalavra->setMinimumWidth(75);
            rodape->addWidget(p.lblPalavra);
        }
        rodape->addStretch(1);
        v->addLayout(rodape);
    }

    // The "xx" stands in the title until the first processing, which puts the chosen number of
    // visits there.
    const QString quando = p.periodo == PeriodoCentral::Ultimas ? s("Últimas") : s("Próximas");
    p.grupo->setTitle((compra ? s("Compra Total - ") : s("Curva ABC dos Produtos Vendidos - ")) +
                      quando + s(" xx Visitas"));

    // The connections below keep this pointer for the life of the window, so the panel must stay
    // at the same address; paineis_ may not be rearranged or its elements moved afterwards.
    PainelCentral *pp = &p;
    const auto mostraModo = [pp] {
        const bool grafico = pp->rdbGrafico->isChecked();
        pp->paginas->setCurrentIndex(grafico ? 1 : 0);
        pp->cbbTipoGrafico->setVisible(grafico);
        pp->spePagina->setVisible(grafico);
    };
    // Exactly one of the two radio buttons is checked, so rdbDados toggles on each switch in
    // either direction and listening to it alone is enough.
    connect(p.rdbDados, &QRadioButton::toggled, this, mostraModo);
    // Before processing, or with an empty result, a change of column has nothing to draw and is
    // ignored. The page box below follows the same rule.
    connect(p.cbbTipoGrafico, &QComboBox::currentIndexChanged, this, [this, pp] {
        if (pp->aberto && !pp->rows.isEmpty())
            RedesenhaGrafico(*pp);
    });
    connect(p.spePagina, &QSpinBox::valueChanged, this, [this, pp] {
        if (pp->aberto && !pp->rows.isEmpty())
            RedesenhaGrafico(*pp);
    });
    // Sorting is done by ordena on the stored rows, not by the view, so that grid, chart and
    // printout keep the same order.
    connect(p.grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, pp](int coluna) { ordena(*pp, coluna); });
    // Only purchase panels carry COD_PED. The clicked row can index p.rows directly because the
    // model is always rebuilt in the order of those rows; sorting the view on its own would open
    // the wrong order.
    if (compra) {
        connect(p.grade, &QTableView::doubleClicked, this, [this, pp](const QModelIndex &index) {
            const int pedido = pp->rows.value(index.row(), QStringLiteral("COD_PED")).toInt();
            ui::guarded([this, pedido] { AbrePedido(pedido); });
        });
    }
    // Set after the connections, so the panel starts on the grid with the chart controls hidden.
    p.rdbDados->setChecked(true);
    mostraModo();
}

// A right exists when at least one row in TUSUARIOS_MENU matches the current company and user
// together with the system, menu and item. It asks the database on each call, so a changed right
// counts from the next click.
bool TfrmCentralCliente::temDireito(const QString &sistema, int menu, int item) const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return db_.scalar(QStringLiteral("SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ?"
                                     " AND COD_USER = ? AND SISTEMA = ? AND MENU = ? AND"
                                     " ITEM = ?"),
                      {user.companyCode, user.userCode, sistema, menu, item})
               .toInt() > 0;
}

// The user's TIPO_EXIBICAO decides which name is shown: 0 gives the trade name and any other value
// the company name. A null converts to 0 and so gives the trade name.
QString TfrmCentralCliente::nomeExibido(const QString &fantasia, const QString &razao) const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int tipo = db_.scalar(QStringLiteral("SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE"
                                               " COD_EMPRESA = ? AND COD_USER = ?"),
                                {user.companyCode, user.userCode})
                         .toInt();
    return tipo != 0 ? razao : fantasia;
}

// Empties the four panels and puts them back on the grid with the first chart column. It runs when
// the customer is cleared and before new results are loaded, so old rows never stand beside a new
// customer.
void TfrmCentralCliente::fechaResultados()
{
    for (PainelCentral &p : paineis_) {
        p.rows = db::RowSet();
        // Cleared before the controls are reset, so a signal they raise finds the panel closed and
        // draws nothing.
        p.aberto = false;
        p.modelo->clear();
        p.grafico->setChart(new QChart);
        // Checking this button also turns the stack back to the grid, through the toggled
        // connection made in montaPainel.
        p.rdbDados->setChecked(true);
        const QSignalBlocker bloqueio(p.cbbTipoGrafico);
        p.cbbTipoGrafico->setCurrentIndex(0);
    }
}

// Returns the window to having no customer. Zero in codCliente_ is the mark for that, and event()
// relies on it to skip the reload. Branch, movement type, base date and frequency keep their
// values.
void TfrmCentralCliente::limpaCliente()
{
    edtCodCliente->clear();
    edtNomeCliente->clear();
    edtVendedor->clear();
    lblTelefone->clear();
    lblContato->clear();
    lblCondPagto->clear();
    codCliente_ = 0;
    razaoSocial_.clear();
    codCpg_ = 0;
    codVendedor_ = 0;
    fechaResultados();
}

// Loads the customer into the header and the cached fields; the panels' results are not touched.
// Returns false after telling the user when the code does not exist in the company.
bool TfrmCentralCliente::CarregaCliente(int empresa, int codigo)
{
    QSqlQuery q =
        db_.exec(QStringLiteral("SELECT COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL, TELEFONES, SITE, CPG,"
                                " VENDEDOR FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
                 {empresa, codigo});
    if (!q.next()) {
        // Reset before the message is shown: if the window loses and regains activation around the
        // message, event() would otherwise reload the earlier customer.
        codCliente_ = 0;
        MensagemSistema(s("Cliente não encontrado!"), QStringLiteral("I"));
        // When the focus comes from elsewhere, this counts as the user entering the field, so
        // eventFilter clears the code and the customer's data ready for a new try.
        edtCodCliente->setFocus();
        return false;
    }
    // Values are read by position, so the numbers must follow the order of the columns in the
    // SELECT.
    codCliente_ = q.value(0).toInt();
    razaoSocial_ = q.value(2).toString();
    edtNomeCliente->setText(nomeExibido(q.value(1).toString(), razaoSocial_));
    lblTelefone->setText(q.value(3).toString());
    lblContato->setText(q.value(4).toString());
    codCpg_ = q.value(5).toInt();
    codVendedor_ = q.value(6).toInt();
    // Has to come after codCpg_ and codVendedor_ are filled, because it looks up their
    // descriptions.
    ExibeDadosCliente();
    return true;
}

// Turns the stored payment term and salesperson codes into text. Salesperson 12 shows as "12 - "
// followed by the name, a name not found leaves just "12 - ", and code 0 leaves the field empty.
void TfrmCentralCliente::ExibeDadosCliente()
{
    const int empresa = db::currentCompany();
    lblCondPagto->setText(db_.scalar(QStringLiteral("SELECT DESCRICAO FROM TCPG WHERE COD_EMP = ?"
                                                    " AND COD_PAGTO = ?"),
                                     {empresa, codCpg_})
                              .toString());
    const QString nome = app::NomeVendedor(db_, empresa, codVendedor_).value_or(QString());
    edtVendedor->setText(codVendedor_ > 0 ? QString::number(codVendedor_) + s(" - ") + nome
                                          : QString());
}

// A window can be shown many times, for instance after being hidden, but the movement types are
// filled only on the first show, so a later one keeps the user's choice.
void TfrmCentralCliente::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (mostrado_)
        return;
    // From here on event() may reload the customer when the window is activated.
    mostrado_ = true;
    pgcPrincipal->setCurrentIndex(0);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::TiposMovimentoFiltro filtro;
    // Restricts the list to types with tipo "S" that are also enabled for sales.
    filtro.tipo = QStringLiteral("S");
    filtro.habVenda = QStringLiteral("S");
    const QSignalBlocker bloqueio(cbbTipoMovto);
    PreencheComboTiposMovimento(db_, app::lookupScope(db_, db::currentCompany(), user.userCode),
                                filtro, false, true, cbbTipoMovto);
    cbbTipoMovto->setCurrentIndex(cbbTipoMovto->count() > 0 ? 0 : -1);
    edtCodCliente->setFocus();
}

// The reload refreshes only the customer's header data; results already on screen stay until the
// next processing. The event then goes on to the base class.
bool TfrmCentralCliente::event(QEvent *event)
{
    // Coming back to the window shows the customer as it is now.
    if (event->type() == QEvent::WindowActivate && mostrado_ && codCliente_ > 0)
        ui::guarded([this] { CarregaCliente(db::currentCompany(), codCliente_); });
    return TfrmTempNewForm::event(event);
}

// Handles the customer code and frequency fields. It returns true only for Esc and Enter in the
// code field, which stops them there; focus events are passed on so the fields still do their own
// work. Leaving the code field is answered by a zero timer, after the focus change is complete,
// since the answer may open a dialog or move the focus again. The timer is bound to the window and
// is dropped if the window goes first.
bool TfrmCentralCliente::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtCodCliente) {
        // Focus that only comes back with the window (or a popup) is not the user entering
        // or leaving the field.
        const auto deUsuario = [event] {
            // The cast is valid only for focus events, so the conditions below test the event type
            // before calling this lambda.
            const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
            return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
        };
        if (event->type() == QEvent::FocusIn && deUsuario()) {
            edtCodClienteEnter();
        } else if (event->type() == QEvent::FocusOut && deUsuario()) {
            // Not when the user is on his way to "&Fechar".
            if (!btnFechar->hasFocus() && !btnFechar->underMouse())
                QTimer::singleShot(0, this,
                                   [this] { ui::guarded([this] { edtCodClienteExit(); }); });
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape) {
                close();
                return true;
            }
            // With a code typed, Enter just moves to the next field, and the loss of focus then
            // loads the customer. With an empty field it opens the search directly.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (edtCodCliente->text().trimmed().isEmpty())
                    ui::guarded([this] { btnPesqClienteClick(); });
                else
                    focusNextChild();
                return true;
            }
        }
    } else if (watched == speQtdFreq && event->type() == QEvent::FocusOut) {
        // The filter sees the focus loss before the spin box does, so the text is still what the
        // user typed and not yet corrected to the range.
        if (speQtdFreq->cleanText().trimmed().toInt() <= 0)
            speQtdFreq->setValue(QuantidadeFrequencia(speQtdFreq->cleanText()));
    }
    return TfrmTempNewForm::eventFilter(watched, event);
}

// Entering the field starts a new enquiry: the previous code goes, and with it the customer's data
// and all four results.
void TfrmCentralCliente::edtCodClienteEnter()
{
    limpaCliente();
}

// Runs after the field is left. A code loads the customer and an empty field opens the search; a
// code of only zeros becomes 0 and is looked up like any other.
void TfrmCentralCliente::edtCodClienteExit()
{
    const QString codigo = edtCodCliente->text().trimmed();
    if (!codigo.isEmpty()) {
        CarregaCliente(db::currentCompany(), codigo.toInt());
        return;
    }
    abreConsultaCliente();
}

void TfrmCentralCliente::btnPesqClienteClick()
{
    abreConsultaCliente();
}

// Lets the user pick a customer and loads the choice. If escolheCliente is set it supplies the
// code in place of the dialog. Zero means nothing was chosen, and the screen is then left as it
// was.
void TfrmCentralCliente::abreConsultaCliente()
{
    int codigo = 0;
    if (escolheCliente) {
        codigo = escolheCliente();
    } else {
        TF_conCliente consulta(db_, this);
        consulta.setWindowModality(Qt::ApplicationModal);
        if (consulta.exec() == QDialog::Accepted)
            codigo = consulta.CodCli();
    }
    if (codigo >= 1) {
        const QSignalBlocker bloqueio(edtCodCliente);
        edtCodCliente->setText(QString::number(codigo));
        CarregaCliente(db::currentCompany(), codigo);
    }
}

// Collects the values on screen into one filter. The customer comes from the code field itself,
// not from codCliente_.
FiltroCentralCliente TfrmCentralCliente::filtro() const
{
    FiltroCentralCliente f;
    f.empresa = db::currentCompany();
    // Takes the number before the first dash: "3 - Matriz" gives "3 ", trimmed to 3. An entry
    // without a dash is read whole, and text that is not a number gives 0. The movement type below
    // is read the same way.
    f.filial = cbbFilial->currentText().section(QLatin1Char('-'), 0, 0).trimmed().toInt();
    f.cliente = edtCodCliente->text().trimmed().toInt();
    f.dataBase = dtpDataBase->date();
    f.qtdFrequencia = speQtdFreq->value();
    f.tipoMovto = cbbTipoMovto->currentText().section(QLatin1Char('-'), 0, 0).trimmed().toInt();
    return f;
}

// Runs the four queries and fills the panels. The titles are updated first, so they show the
// chosen number of visits even when no customer is entered and the method stops early.
void TfrmCentralCliente::btnProcessarClick()
{
    const QString n = QString::number(speQtdFreq->value());
    curvaAntes().grupo->setTitle(s("Curva ABC dos Produtos Vendidos - Últimas ") + n +
                                 s(" Visitas"));
    curvaDepois().grupo->setTitle(s("Curva ABC dos Produtos Vendidos - Próximas ") + n +
                                  s(" Visitas"));
    compraAntes().grupo->setTitle(s("Compra Total - Últimas ") + n + s(" Visitas"));
    compraDepois().grupo->setTitle(s("Compra Total - Próximas ") + n + s(" Visitas"));
    const QString codigo = edtCodCliente->text().trimmed();
    if (codigo.isEmpty() || codigo == QLatin1String("0"))
        return;
    // Closing all panels first means that if a query fails midway, the panels after it stay empty
    // instead of showing the previous run.
    fechaResultados();
    // Built once, so all four queries work with the same customer, dates and quantity.
    const FiltroCentralCliente f = filtro();

    curvaAntes().rows = AbreCurvaABC(db_, f, PeriodoCentral::Ultimas);
    curvaAntes().aberto = true;
    mostraResultado(curvaAntes());

    // Kept in a local until the variations against the earlier period are in, so the panel
    // receives finished rows. This is why the earlier curve has to be loaded first.
    db::RowSet depois = AbreCurvaABC(db_, f, PeriodoCentral::Proximas);
    CalculaVariacoes(curvaAntes().rows, depois);
    curvaDepois().rows = std::move(depois);
    curvaDepois().aberto = true;
    mostraResultado(curvaDepois());

    compraAntes().rows = AbreCompraTotal(db_, f, PeriodoCentral::Ultimas);
    compraAntes().aberto = true;
    // Kept in a member because the later panel's comparison below needs it.
    mediaAntes_ = MediaComprasPorPedido(compraAntes().rows);
    compraAntes().lblMedia->setText(valor2(mediaAntes_));
    mostraResultado(compraAntes());

    compraDepois().rows = AbreCompraTotal(db_, f, PeriodoCentral::Proximas);
    compraDepois().aberto = true;
    // Start from zero and a blank word, so that a later period without orders shows 0,00 and no
    // comparison instead of the values of the previous run.
    mediaDepois_ = 0.0;
    compraDepois().lblMedia->setText(valor2(0.0));
    compraDepois().lblVariacao->setText(valor2(0.0));
    compraDepois().lblPalavra->clear();
    if (!compraDepois().rows.isEmpty()) {
        mediaDepois_ = MediaComprasPorPedido(compraDepois().rows);
        const ComparacaoMedias c = ComparaMedias(mediaAntes_, mediaDepois_);
        compraDepois().lblMedia->setText(valor2(mediaDepois_));
        compraDepois().lblVariacao->setText(valor2(c.variacao));
        compraDepois().lblPalavra->setText(c.palavra);
    }
    mostraResultado(compraDepois());
}

// Rebuilds the grid and chart of a panel from p.rows, in their current order. Used after loading
// and after sorting; model row n must remain row n of p.rows, as opening an order by double click
// depends on it.
void TfrmCentralCliente::mostraResultado(PainelCentral &p)
{
    // Removes the columns and headings as well as the rows, so they are set again below.
    p.modelo->clear();
    QStringList titulos;
    for (const QString &c : p.rows.columns) {
        const ColunaResultado *col = colunaDe(c);
        titulos << (col ? s(col->titulo) : c);
    }
    p.modelo->setHorizontalHeaderLabels(titulos);
    for (const QVariantList &row : p.rows.rows) {
        QList<QStandardItem *> itens;
        // Goes by the list of columns, not by the row's cells; value() yields an empty variant if
        // a row is shorter, so the cell is blank and the columns stay aligned.
        for (qsizetype c = 0; c < p.rows.columns.size(); ++c) {
            const ColunaResultado *col = colunaDe(p.rows.columns[c]);
            const QString mascara = col ? QString::fromLatin1(col->mascara) : QString();
            const QVariant v = row.value(c);
            auto *it = new QStandardItem;
            if (mascara == QLatin1String("D")) {
                it->setText(db::toDate(v).toString(QStringLiteral("dd/MM/yyyy")));
            } else if (!mascara.isEmpty()) {
                // A null converts to 0.0 here, so a masked number column shows it as zero, not as
                // a blank.
                it->setText(formatFloat(mascara, v.toDouble()));
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else {
                it->setText(v.toString());
                // Integers without a mask, such as codes, are aligned like numbers; other plain
                // values stay on the left.
                if (v.typeId() == QMetaType::Int)
                    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            itens << it;
        }
        // The model takes ownership of the items.
        p.modelo->appendRow(itens);
    }
    p.grade->resizeColumnsToContents();
    const int descricao = static_cast<int>(p.rows.columnIndex(QStringLiteral("DESCRICAO")));
    // Comes after the automatic sizing, so that long descriptions do not push the number columns
    // out of view.
    if (descricao >= 0)
        p.grade->setColumnWidth(descricao, 200);
    {
        // Each change to the page box would redraw the chart through its connection. Blocking the
        // signals leaves the single redraw below, with range and page both settled.
        const QSignalBlocker bloqueio(p.spePagina);
        p.spePagina->setRange(1, PaginasGrafico(static_cast<int>(p.rows.size())));
        // New or newly sorted rows always start on the first chart page, since the points on a
        // given page are no longer the same.
        p.spePagina->setValue(1);
    }
    RedesenhaGrafico(p);
}

// Sorts the rows themselves and shows them again, so the chart and printout follow. The order is
// always ascending, also on a second click on the same heading. Clicks on a closed panel are
// ignored.
void TfrmCentralCliente::ordena(PainelCentral &p, int coluna)
{
    if (!p.aberto || coluna < 0 || coluna >= p.rows.columns.size())
        return;
    // The raw values are compared, not the formatted text, so 9.5 comes before 10. Being stable,
    // the sort keeps the earlier order among ties: sorting by description and then by quantity
    // leaves equal quantities in description order.
    std::stable_sort(p.rows.rows.begin(), p.rows.rows.end(),
                     [coluna](const QVariantList &a, const QVariantList &b) {
                         return comparaValores(a.value(coluna), b.value(coluna)) < 0;
                     });
    mostraResultado(p);
    p.grade->horizontalHeader()->setSortIndicatorShown(true);
    p.grade->horizontalHeader()->setSortIndicator(coluna, Qt::AscendingOrder);
}

// Draws the selected column for the current page. Purchases are a line over order numbers and ABC
// curves are bars over product codes.
void TfrmCentralCliente::RedesenhaGrafico(PainelCentral &p)
{
    const bool compra = p.tipo == PainelCentral::Tipo::CompraTotal;
    // The combo's index is -1 when nothing is selected, and then the first column is used.
    const QString coluna = p.colunasGrafico.value(std::max(0, p.cbbTipoGrafico->currentIndex()));
    // The page box counts from 1 and montaGrafico from 0. On screen the values are rounded to
    // whole numbers, unlike on paper.
    p.grafico->setChart(montaGrafico(
        p.rows, coluna, !compra, compra ? QStringLiteral("COD_PED") : QStringLiteral("COD_PROD"),
        p.spePagina->value() - 1, true));
}

// Renders every chart page to an image for the report. A tipo of 0 draws bars and any other value
// draws a line.
QList<QImage> TfrmCentralCliente::ImprimeGrafico(const db::RowSet &rows, const QString &coluna,
                                                 int tipo, const QString &rotulo)
{
    QList<QImage> paginas;
    const int total = PaginasGrafico(static_cast<int>(rows.size()));
    for (int pagina = 0; pagina < total; ++pagina) {
        // Drawn straight from a scene: a chart view that is never shown keeps its first size.
        QGraphicsScene cena;
        // The last argument keeps the exact values and two decimals on the axis for printing.
        QChart *chart = montaGrafico(rows, coluna, tipo == 0, rotulo, pagina, false);
        // The scene takes ownership of the chart and deletes it at the end of each turn of the
        // loop.
        cena.addItem(chart);
        const QSizeF tamanho(1100, 560);
        chart->resize(tamanho);
        // Scene, chart and image share one size, so the drawing is copied one to one, without
        // scaling or cropping.
        cena.setSceneRect(QRectF(QPointF(0, 0), tamanho));
        QImage imagem(tamanho.toSize(), QImage::Format_ARGB32);
        imagem.fill(Qt::white);
        QPainter painter(&imagem);
        painter.setRenderHint(QPainter::Antialiasing);
        cena.render(&painter, QRectF(QPointF(0, 0), tamanho), cena.sceneRect());
        // Painting has to be finished before the image is added to the list, as the list shares
        // its pixel data.
        painter.end();
        paginas << imagem;
    }
    return paginas;
}

// Header shared by the reports. It is read from the fields at the moment of printing, and the
// title from the panel's own box, for example ":: Compra Total - Últimas 3 Visitas ::". The issue
// time is the server's.
CabecalhoCentralCliente TfrmCentralCliente::cabecalho(const PainelCentral &p) const
{
    CabecalhoCentralCliente c;
    c.cliente = edtCodCliente->text().trimmed() + s(" - ") + edtNomeCliente->text();
    c.vendedor = edtVendedor->text();
    c.dataBase = dtpDataBase->date();
    c.titulo = s(":: ") + p.grupo->title() + s(" ::");
    c.emissao = db_.serverDateTime();
    return c;
}

// The earlier ABC panel is the first one opened by processing, so if it is closed there is nothing
// to print. When executaImpressao is set it receives the dialog instead of the dialog being run
// modally.
void TfrmCentralCliente::btnImprimirClick()
{
    if (!curvaAntes().aberto)
        return;
    TfrmCentralClienteImpExp dialogo(*this, this);
    if (executaImpressao)
        executaImpressao(dialogo);
    else
        dialogo.exec();
}

// Prints panel opcao, 0 to 3, in the order of paineis_; a number outside that range is ignored. A
// chart takes priority over the panel's type, and data then splits into the purchase and ABC
// reports.
void TfrmCentralCliente::Imprime(bool grafico, int opcao)
{
    if (opcao < 0 || opcao > 3)
        return;
    PainelCentral &p = paineis_[static_cast<std::size_t>(opcao)];
    const CabecalhoCentralCliente c = cabecalho(p);
    const bool compra = p.tipo == PainelCentral::Tipo::CompraTotal;
    report::Document documento;
    if (grafico) {
        // The printed chart uses the column chosen in the panel's own combo, even when the panel
        // is showing its grid.
        const QString coluna =
            p.colunasGrafico.value(std::max(0, p.cbbTipoGrafico->currentIndex()));
        documento = RelatorioGrafico(
            c, tituloGrafico(coluna),
            ImprimeGrafico(p.rows, coluna, compra ? 1 : 0,
                           compra ? QStringLiteral("COD_PED") : QStringLiteral("COD_PROD")));
    } else if (compra) {
        // Reuses the texts already on the labels, so paper and screen agree. For the later period
        // it adds the comparison word, " de " and the percentage; those two labels exist only
        // there, hence the test on the period.
        QString media = s("Média de Compras por Pedido: R$ ") + p.lblMedia->text();
        if (p.periodo == PeriodoCentral::Proximas)
            media += s(" ") + p.lblPalavra->text() + s(" de ") + p.lblVariacao->text() + s("%");
        documento = RelatorioCompraTotal(c, p.rows, media);
    } else {
        documento = RelatorioCurvaABC(c, p.rows, p.periodo == PeriodoCentral::Proximas);
    }
    report::ShowPreview(documento, c.titulo, this);
}

// Opens the order window through the window opener and loads the order into it. If the opener
// returns nothing, or a window of another class, the method ends without doing anything.
void TfrmCentralCliente::AbrePedido(int pedido)
{
    ui::ModoAbertura modo;
    modo.top = 10;
    modo.left = 10;
    auto *consulta =
        qobject_cast<TF_cancela *>(ui::windowOpener().open(QStringLiteral("TF_cancela"), modo));
    if (!consulta)
        return;
    consulta->bbE_prod->hide();
    consulta->Eped->setReadOnly(true);
    consulta->Eped->setText(QString::number(pedido));
    // Setting the text from code moves no focus, so EpedExit is called by hand, once the number is
    // in the field.
    consulta->EpedExit();
}

// Tests the right again even though the button is hidden without it, then records the use before
// opening the window.
void TfrmCentralCliente::btnClienteClick()
{
    if (!temDireito(QStringLiteral("PRINCIPAL"), 1, 6))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::GravaAuditoriaRotina(db_, user.name, s("Clientes"));
    ui::ModoAbertura modo;
    modo.instancia = ui::ModoAbertura::Instancia::Unica;
    modo.top = 0;
    modo.left = 0;
    // The window is reached only as a QWidget and by method name, so this code needs no header of
    // its class. The name and signature in the strings must match the method there exactly, as the
    // compiler cannot check them.
    QWidget *form = ui::windowOpener().open(QStringLiteral("TfrmCliente"), modo);
    // The full register searches by company name; a stand-in without it just opens.
    if (form && form->metaObject()->indexOfMethod("PesquisaRazaoSocial(QString)") >= 0)
        QMetaObject::invokeMethod(form, "PesquisaRazaoSocial", Q_ARG(QString, razaoSocial_));
}

// Works like btnClienteClick with its own right, but hands over the customer's code instead of the
// name; that code is 0 when no customer is loaded.
void TfrmCentralCliente::btnTitulosClick()
{
    if (!temDireito(s("Contas a Receber"), 2, 1))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::GravaAuditoriaRotina(db_, user.name, s("Titulos por cliente"));
    ui::ModoAbertura modo;
    modo.instancia = ui::ModoAbertura::Instancia::Unica;
    modo.top = 0;
    modo.left = 0;
    QWidget *form = ui::windowOpener().open(QStringLiteral("TF_tituloscli"), modo);
    if (form && form->metaObject()->indexOfMethod("CarregaCliente(int)") >= 0)
        QMetaObject::invokeMethod(form, "CarregaCliente", Q_ARG(int, codCliente_));
}

// Keeps a reference to the main window and calls it to print, so the main window must outlive the
// dialog; btnImprimirClick ensures this by creating the dialog on its own stack.
TfrmCentralClienteImpExp::TfrmCentralClienteImpExp(TfrmCentralCliente &central, QWidget *parent)
    : QDialog(parent), central_(central)
{
    setObjectName(QStringLiteral("TfrmCentralClienteImpExp"));
    setWindowTitle(s(":: Impressão ::"));
    auto *raiz = new QVBoxLayout(this);
    auto *tipo = new QGroupBox(s("Tipo"), this);
    auto *tl = new QHBoxLayout(tipo);
    rdbDados = new QRadioButton(s("Dados"), tipo);
    rdbDados->setObjectName(QStringLiteral("rdbDados"));
    rdbGrafico = new QRadioButton(s("Gráfico"), tipo);
    rdbGrafico->setObjectName(QStringLiteral("rdbGrafico"));
    rdbDados->setChecked(true);
    tl->addWidget(rdbDados);
    tl->addWidget(rdbGrafico);
    raiz->addWidget(tipo);
    auto *opcoes = new QGroupBox(s("Opções"), this);
    auto *ol = new QVBoxLayout(opcoes);
    // The position of each text is the panel number passed to Imprime, so this order must match
    // paineis_. There must be a text for each element of rdbOpcoes, because the loop indexes both.
    const char *textos[] = {"Compra Total Anterior à Dt. Base", "Compra Total Posterior à Dt. Base",
                            "Curva ABC Anterior à Dt. Base", "Curva ABC Posterior à Dt. Base"};
    for (std::size_t i = 0; i < rdbOpcoes.size(); ++i) {
        rdbOpcoes[i] = new QRadioButton(s(textos[i]), opcoes);
        rdbOpcoes[i]->setObjectName(QStringLiteral("rdbOpcao%1").arg(i));
        ol->addWidget(rdbOpcoes[i]);
    }
    rdbOpcoes[0]->setChecked(true);
    raiz->addWidget(opcoes);
    auto *botoes = new QHBoxLayout;
    actImprimir = new QAction(s("&Imprimir"), this);
    actImprimir->setObjectName(QStringLiteral("actImprimir"));
    actImprimir->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    actFechar = new QAction(s("&Fechar"), this);
    actFechar->setObjectName(QStringLiteral("actFechar"));
    actFechar->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    // Adding the actions to the dialog itself is what makes their shortcuts work, since the
    // buttons below are plain ones that only trigger them. Click and shortcut therefore follow the
    // same path.
    addAction(actImprimir);
    addAction(actFechar);
    for (QAction *a : {actImprimir, actFechar}) {
        auto *b = new QPushButton(a->text(), this);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    connect(actImprimir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    connect(actFechar, &QAction::triggered, this, &QDialog::close);
}

// Turns the checked option into the panel number, 0 being used if none is checked. Nothing here
// closes the dialog, so several reports can be printed one after another.
void TfrmCentralClienteImpExp::actImprimirExecute()
{
    int opcao = 0;
    for (std::size_t i = 0; i < rdbOpcoes.size(); ++i) {
        if (rdbOpcoes[i]->isChecked())
            opcao = static_cast<int>(i);
    }
    central_.Imprime(rdbGrafico->isChecked(), opcao);
}

} // namespace tarvo::sales
