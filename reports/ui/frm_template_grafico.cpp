/*
 * Shows a dataset's values as a bar, line or pie chart, with controls for style, marks, legend and
 * paging, and prints the chart on display. AtualizaGrafico() copies the dataset into valores_ and
 * rotulos_, two lists in step by index, and later changes to the controls redraw from these lists
 * without reading the dataset again. The three charts sit in one stack; TipoGrafico selects the
 * page shown, and the type combo's index selects the series filled. Paging by pagina_ and SpnPts
 * applies to the bars alone. The dataset, field names and titles must be set before
 * AtualizaGrafico() is called.
 */
#include "reports/ui/frm_template_grafico.h"

#include "framework/core/format_float.h"
#include "framework/core/locale_brasil.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/report/ui/report_printer.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

// Turns null by itself when the window it points to is destroyed, which closing the window brings
// about.
QPointer<TfrmTemplateGrafico> frmTemplateGrafico;

namespace {

// The values are at once the item positions in rdgTipoGrafico and the page positions in pilha_, so
// the three orders must change together.
enum Tipo { Barras = 0, Linhas = 1, Pizza = 2 };

QChartView *grafico(const QString &name, QWidget *parent)
{
    // The view takes ownership of the new chart.
    auto *v = new QChartView(new QChart, parent);
    v->setObjectName(name);
    v->setRenderHint(QPainter::Antialiasing);
    // The locale set next affects the axis numbers only while localised numbers are switched on.
    v->chart()->setLocalizeNumbers(true);
    v->chart()->setLocale(localeBrasil());
    v->chart()->legend()->setAlignment(Qt::AlignRight);
    return v;
}

// The labels below and the scale at the left, made once and refilled.
void eixos(QChart *chart, QAbstractSeries *serie, const QStringList &categorias, double maximo)
{
    auto *x = qobject_cast<QBarCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
    auto *y = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).value(0));
    // Both axes are made in the same call, so a missing horizontal axis means that the vertical
    // one is missing too. An axis must be added to the chart before the series is attached to it,
    // and the series must already belong to the chart, which criaSeries() sees to.
    if (!x) {
        x = new QBarCategoryAxis(chart);
        chart->addAxis(x, Qt::AlignBottom);
        serie->attachAxis(x);
        y = new QValueAxis(chart);
        y->setLabelFormat(u"%.0f"_s);
        chart->addAxis(y, Qt::AlignLeft);
        serie->attachAxis(y);
    }
    x->setCategories(categorias);
    // With no data or only zeros the scale runs to 1, as a range from 0 to 0 would have no height.
    y->setRange(0, maximo > 0 ? maximo : 1);
    // Rounds the range and the tick count to even steps; it has to follow setRange(), whose limits
    // it works from.
    y->applyNiceNumbers();
}

QColor corDoPonto(int i)
{
    static const QColor cores[] = {QColor(0xff, 0x00, 0x00), QColor(0x00, 0x80, 0x00),
                                   QColor(0xff, 0xff, 0x00), QColor(0x00, 0x00, 0xff),
                                   QColor(0xff, 0xff, 0xff), QColor(0x80, 0x80, 0x80),
                                   QColor(0xff, 0x00, 0xff), QColor(0x00, 0x80, 0x80),
                                   QColor(0x00, 0x00, 0x80), QColor(0x80, 0x00, 0x00),
                                   QColor(0x00, 0xff, 0x00), QColor(0x80, 0x80, 0x00)};
    // The twelve colours repeat, so point 12 gets the colour of point 0. The index must not be
    // negative.
    return cores[i % 12];
}

Qt::Alignment lado(int indice)
{
    static const Qt::Alignment lados[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignTop,
                                          Qt::AlignBottom};
    // The table follows the item order of RgLegPos. The clamp turns -1, a combo with no choice,
    // into left.
    return lados[std::clamp(indice, 0, 3)];
}

QLineEdit *informativo(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFixedWidth(56);
    return e;
}

} // namespace

// The order matters: montaControles() makes the combo that gives TipoGrafico its first value and
// the charts that criaSeries() adds to, and mostraTipo() needs both the text and the stack.
TfrmTemplateGrafico::TfrmTemplateGrafico(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"frmTemplateGrafico"_s);
    setWindowTitle(u":: Nome do Gráfico ::"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    montaControles();
    TipoGrafico = rdgTipoGrafico->currentText();
    criaSeries();
    mostraTipo();
}

TfrmTemplateGrafico::~TfrmTemplateGrafico() = default;

void TfrmTemplateGrafico::montaControles()
{
    auto *raiz = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    raiz->addLayout(topo);

    grpTipo = new QGroupBox(u"Tipo Gráfico"_s, this);
    auto *lt = new QVBoxLayout(grpTipo);
    rdgTipoGrafico = new QComboBox(grpTipo);
    rdgTipoGrafico->setObjectName(u"rdgTipoGrafico"_s);
    rdgTipoGrafico->addItems({u"Barras"_s, u"Linhas"_s, u"Pizza"_s});
    lt->addWidget(rdgTipoGrafico);
    topo->addWidget(grpTipo);

    auto *grpEstilo = new QGroupBox(u"Estilo"_s, this);
    auto *le = new QGridLayout(grpEstilo);
    le->addWidget(new QLabel(u"Gráfico de Barras"_s, grpEstilo), 0, 0);
    CmbEstilo = new QComboBox(grpEstilo);
    CmbEstilo->setObjectName(u"CmbEstilo"_s);
    // aplicaEstilo() tests these items by position, so a new one inserted before "Cilindro" or
    // "Ret.gradiente" would shift its tests.
    CmbEstilo->addItems({u"Retângulo"_s, u"Pirâmide"_s, u"Pirâmide (inv)"_s, u"Cilindro"_s,
                         u"Elipse"_s, u"Seta"_s, u"Ret.gradiente"_s});
    CmbEstilo->setToolTip(u"Altera o estilo de exibição das informações do gráfico"_s);
    le->addWidget(CmbEstilo, 0, 1);
    CkMarcas = new QCheckBox(u"Marcações"_s, grpEstilo);
    CkMarcas->setObjectName(u"CkMarcas"_s);
    CkMarcas->setChecked(true);
    CkMarcas->setToolTip(u"Adiciona marcações às informações do gráfico"_s);
    le->addWidget(CkMarcas, 1, 0);
    cbbEstiloMarcacoes = new QComboBox(grpEstilo);
    cbbEstiloMarcacoes->setObjectName(u"cbbEstiloMarcacoes"_s);
    // textoMarca() switches on the position of these items; their order and its cases belong
    // together.
    cbbEstiloMarcacoes->addItems({u"Valor"_s, u"Percentual"_s, u"Rótulo"_s,
                                  u"Rótulo e Percentual"_s, u"Rótulo e Valor"_s, u"Legenda"_s,
                                  u"Percentual Total"_s, u"Rótulo e Percentual Total"_s,
                                  u"Valor de X"_s});
    cbbEstiloMarcacoes->setCurrentIndex(2);
    cbbEstiloMarcacoes->setToolTip(u"Altera o estilo de exibição das marcações do gráfico"_s);
    le->addWidget(cbbEstiloMarcacoes, 1, 1);
    topo->addWidget(grpEstilo);

    topo->addWidget(montaPaginas(this));

    auto *grpLegenda = new QGroupBox(u"Legenda"_s, this);
    auto *ll = new QGridLayout(grpLegenda);
    CkLegenda = new QCheckBox(u"Visível"_s, grpLegenda);
    CkLegenda->setObjectName(u"CkLegenda"_s);
    CkLegenda->setChecked(true);
    CkLegenda->setToolTip(u"Define se legenda será visível"_s);
    ll->addWidget(CkLegenda, 0, 0, 1, 2);
    ll->addWidget(new QLabel(u"Posição"_s, grpLegenda), 1, 0);
    RgLegPos = new QComboBox(grpLegenda);
    RgLegPos->setObjectName(u"RgLegPos"_s);
    RgLegPos->addItems({u"Esquerda"_s, u"Direita"_s, u"Acima"_s, u"Abaixo"_s});
    RgLegPos->setCurrentIndex(1);
    RgLegPos->setToolTip(u"Define posição da legenda quando a mesma estiver visível"_s);
    ll->addWidget(RgLegPos, 1, 1);
    topo->addWidget(grpLegenda);
    topo->addStretch(1);

    pilha_ = new QStackedWidget(this);
    dbChartBarras = grafico(u"dbChartBarras"_s, pilha_);
    dbChartLinha = grafico(u"dbChartLinha"_s, pilha_);
    dbChartPizza = grafico(u"dbChartPizza"_s, pilha_);
    // Added in the order of Tipo, since mostraTipo() uses a combo position as the page number.
    pilha_->addWidget(dbChartBarras);
    pilha_->addWidget(dbChartLinha);
    pilha_->addWidget(dbChartPizza);
    pilha_->setMinimumHeight(320);
    raiz->addWidget(pilha_, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    btnImprimir = new QPushButton(u"Imprimir"_s, this);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    btnImprimir->setShortcut(QKeySequence(u"Ctrl+I"_s));
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setShortcut(QKeySequence(u"Ctrl+F"_s));
    rodape->addWidget(btnImprimir);
    rodape->addWidget(btnFechar);
    raiz->addLayout(rodape);

    // Connected last, so the starting values set above run no handler while charts and series are
    // still to be made.
    connect(rdgTipoGrafico, &QComboBox::currentIndexChanged, this, [this] { tipoAlterado(); });
    connect(CmbEstilo, &QComboBox::currentIndexChanged, this, [this] { aplicaEstilo(); });
    connect(CkMarcas, &QCheckBox::toggled, this, [this] { aplicaMarcas(); });
    connect(cbbEstiloMarcacoes, &QComboBox::currentIndexChanged, this, [this] { aplicaMarcas(); });
    connect(CkLegenda, &QCheckBox::toggled, this, [this] { aplicaLegenda(); });
    connect(RgLegPos, &QComboBox::currentIndexChanged, this, [this] { aplicaLegenda(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

QWidget *TfrmTemplateGrafico::montaPaginas(QWidget *parent)
{
    auto *grp = new QGroupBox(u"Pontos/Página"_s, parent);
    auto *lp = new QGridLayout(grp);
    lp->addWidget(new QLabel(u"Registro"_s, grp), 0, 0);
    SpnPts = new QSpinBox(grp);
    SpnPts->setObjectName(u"SpnPts"_s);
    // Below 0 is refused by a message, so the box lets it be typed.
    SpnPts->setRange(-1000000, 1000000);
    // 0 means no paging: all the points are drawn together.
    SpnPts->setValue(0);
    SpnPts->setToolTip(u"Delimita quantas registros serão exibidos por página"_s);
    lp->addWidget(SpnPts, 0, 1);
    lp->addWidget(new QLabel(u"de"_s, grp), 0, 2);
    edtTotalReg = informativo(u"edtTotalReg"_s, grp);
    lp->addWidget(edtTotalReg, 0, 3);
    lp->addWidget(new QLabel(u"Página"_s, grp), 1, 0);
    edtPaginaAtual = informativo(u"edtPaginaAtual"_s, grp);
    lp->addWidget(edtPaginaAtual, 1, 1);
    lp->addWidget(new QLabel(u"de"_s, grp), 1, 2);
    edtTotalPagina = informativo(u"edtTotalPagina"_s, grp);
    lp->addWidget(edtTotalPagina, 1, 3);
    auto *setas = new QHBoxLayout;
    btnPaginaAnterior = new QToolButton(grp);
    btnPaginaAnterior->setObjectName(u"btnPaginaAnterior"_s);
    btnPaginaAnterior->setArrowType(Qt::LeftArrow);
    btnProximaPagina = new QToolButton(grp);
    btnProximaPagina->setObjectName(u"btnProximaPagina"_s);
    btnProximaPagina->setArrowType(Qt::RightArrow);
    for (QToolButton *b : {btnPaginaAnterior, btnProximaPagina})
        b->setToolTip(u"Altera a página de exibição do relatório"_s);
    setas->addWidget(new QLabel(u"Altera página do gráfico"_s, grp));
    setas->addWidget(btnPaginaAnterior);
    setas->addWidget(btnProximaPagina);
    lp->addLayout(setas, 2, 0, 1, 4);
    connect(SpnPts, &QSpinBox::valueChanged, this, [this] { aplicaPontosPorPagina(); });
    connect(btnPaginaAnterior, &QToolButton::clicked, this, [this] { PaginaAnterior(); });
    connect(btnProximaPagina, &QToolButton::clicked, this, [this] { ProximaPagina(); });
    return grp;
}

// Creates only the series that do not exist yet, so it can be called before every redraw. Each
// series has its chart as parent and is added to it here, ahead of the axes that eixos() attaches.
void TfrmTemplateGrafico::criaSeries()
{
    if (!SerieBarras) {
        SerieBarras = new QStackedBarSeries(dbChartBarras->chart());
        SerieBarras->setName(u"Geral"_s);
        dbChartBarras->chart()->addSeries(SerieBarras);
    }
    if (!SerieLinhas) {
        SerieLinhas = new QLineSeries(dbChartLinha->chart());
        SerieLinhas->setName(u"Geral"_s);
        dbChartLinha->chart()->addSeries(SerieLinhas);
    }
    if (!SeriePizza) {
        SeriePizza = new QPieSeries(dbChartPizza->chart());
        SeriePizza->setName(u"Geral"_s);
        dbChartPizza->chart()->addSeries(SeriePizza);
    }
}

void TfrmTemplateGrafico::mostraTipo()
{
    // A text not found in the combo gives -1, which becomes 0, the bars.
    const int i = std::max(0, rdgTipoGrafico->findText(TipoGrafico));
    pilha_->setCurrentIndex(i);
    // The title "Vendas" with the subtitle "Maio" reads "Vendas - Maio". All three charts get it,
    // so a change of type keeps the heading.
    const QString titulo = TituloGrafico + u" - "_s + SubtituloGrafico;
    for (QChartView *v : {dbChartBarras, dbChartLinha, dbChartPizza})
        v->chart()->setTitle(titulo);
}

// Reads from the dataset's current record to its end and leaves it there, so the caller positions
// it beforehand. Without a dataset the lists are empty and the total is 0.
void TfrmTemplateGrafico::AtualizaGrafico()
{
    valores_.clear();
    rotulos_.clear();
    totalRegistros_ = DataSetGrafico ? DataSetGrafico->RecordCount() : 0;
    if (DataSetGrafico) {
        // Unknown fields or values that are no whole number raise the dataset's error.
        while (!DataSetGrafico->Eof()) {
            valores_ << QString::number(DataSetGrafico->FieldByName(CampoValor).AsInteger());
            rotulos_ << DataSetGrafico->FieldByName(CampoRotulo).AsString();
            DataSetGrafico->Next();
        }
    }
    criaSeries();
    mostraTipo();
    // Set before the fill, because the bars drawn depend on the page and the old one may lie
    // beyond the new data.
    pagina_ = 1;
    preencheSerie();
    if (rdgTipoGrafico->currentIndex() == Pizza)
        aplicaLegenda();
    // Also fills the boxes with the record total, the page total and the current page, for every
    // type of chart.
    aplicaPontosPorPagina();
}

void TfrmTemplateGrafico::preencheSerie()
{
    switch (rdgTipoGrafico->currentIndex()) {
    case Linhas:
        preencheLinhas();
        break;
    case Pizza:
        preenchePizza();
        break;
    default:
        preencheBarras();
        break;
    }
    // Comes after the fill because the pie's slices are new objects and do not yet carry the
    // chosen mark.
    aplicaMarcas();
}

// One set per point, stacked on its own category: each bar has its own colour and the
// legend names the points.
void TfrmTemplateGrafico::preencheBarras()
{
    // Deletes the old sets as well, so no pointer to a set may be kept across a refill.
    SerieBarras->clear();
    const int n = int(valores_.size());
    const int porPagina = std::max(0, SpnPts->value());
    // Example: 25 values at 10 per page, on page 3, give inicio 20 and fim 25, the smaller of 25
    // and 30, so five bars are drawn. Without paging the whole list is taken.
    const int inicio = porPagina > 0 ? (pagina_ - 1) * porPagina : 0;
    const int fim = porPagina > 0 ? std::min(n, inicio + porPagina) : n;
    QStringList categorias;
    double maximo = 0;
    for (int i = inicio; i < fim; ++i) {
        auto *set = new QBarSet(rotulos_[i]);
        // The colour follows the position in the whole list and not on the page, so a point has
        // the same colour under any page size.
        set->setColor(corDoPonto(i));
        // Each set needs one value per category. Points 5, 8 and 2 give the sets 5 0 0, 0 8 0 and
        // 0 0 2, which stack to bars of 5, 8 and 2.
        for (int j = inicio; j < fim; ++j)
            set->append(j == i ? valores_[i].toDouble() : 0.0);
        SerieBarras->append(set);
        categorias << rotulos_[i];
        maximo = std::max(maximo, valores_[i].toDouble());
    }
    // The highest value is that of the page, so the scale can change from one page to the next.
    eixos(dbChartBarras->chart(), SerieBarras, categorias, maximo);
    // The sets are new and have only their plain colour, so the chosen style is applied again.
    aplicaEstilo();
}

void TfrmTemplateGrafico::preencheLinhas()
{
    SerieLinhas->clear();
    double maximo = 0;
    for (int i = 0; i < valores_.size(); ++i) {
        // The x value is the point's position, which is where the category axis centres the label
        // of the same index. All points are drawn, whatever the page size.
        SerieLinhas->append(i, valores_[i].toDouble());
        maximo = std::max(maximo, valores_[i].toDouble());
    }
    eixos(dbChartLinha->chart(), SerieLinhas, rotulos_, maximo);
}

void TfrmTemplateGrafico::preenchePizza()
{
    SeriePizza->clear();
    for (int i = 0; i < valores_.size(); ++i) {
        // Slices are appended in list order, so slice i is point i; aplicaMarcas() relies on that
        // to find its text.
        QPieSlice *fatia = SeriePizza->append(rotulos_[i], valores_[i].toDouble());
        fatia->setColor(corDoPonto(i));
    }
}

int TfrmTemplateGrafico::TotalPaginas() const
{
    const int porPagina = SpnPts->value();
    if (porPagina <= 0)
        return 1;
    // Division rounded up: 25 records at 10 per page give 34 / 10 = 3 pages, and 20 give 29 / 10 =
    // 2. No records with a positive page size give 0 pages.
    return (totalRegistros_ + porPagina - 1) / porPagina;
}

void TfrmTemplateGrafico::aplicaPontosPorPagina()
{
    if (SpnPts->value() < 0) {
        MensagemSistema(u"Não é permitido seleção de valores abaixo de 0."_s, u"I"_s);
        SpnPts->setValue(0); // comes back here with 0
        return;
    }
    // A larger page size can leave the current page past the end: with 25 records, page 3 at 10
    // per page becomes page 2 at 20. The inner max is needed because TotalPaginas() can be 0 and a
    // clamp needs its upper limit to be no lower than its lower one.
    pagina_ = std::clamp(pagina_, 1, std::max(1, TotalPaginas()));
    if (rdgTipoGrafico->currentIndex() == Barras)
        preencheBarras();
    edtTotalReg->setText(QString::number(totalRegistros_));
    edtTotalPagina->setText(QString::number(TotalPaginas()));
    mostraPagina();
}

void TfrmTemplateGrafico::mostraPagina()
{
    edtPaginaAtual->setText(QString::number(pagina_));
}

void TfrmTemplateGrafico::ProximaPagina()
{
    // On the last page, or without paging, nothing is redrawn. The bars are filled directly
    // because tipoAlterado() disables the page buttons for the other types.
    if (SpnPts->value() > 0 && pagina_ < TotalPaginas()) {
        ++pagina_;
        preencheBarras();
        aplicaMarcas();
    }
    mostraPagina();
}

void TfrmTemplateGrafico::PaginaAnterior()
{
    // The mirror of ProximaPagina(): page 1 is the lower limit.
    if (SpnPts->value() > 0 && pagina_ > 1) {
        --pagina_;
        preencheBarras();
        aplicaMarcas();
    }
    mostraPagina();
}

void TfrmTemplateGrafico::aplicaEstilo()
{
    if (rdgTipoGrafico->currentIndex() != Barras || !SerieBarras)
        return;
    const int estilo = CmbEstilo->currentIndex();
    const bool gradiente = estilo == 3 || estilo == 6; // cylinder, gradient rectangle
    const QList<QBarSet *> sets = SerieBarras->barSets();
    for (int i = 0; i < sets.size(); ++i) {
        const QColor cor = sets[i]->color();
        if (!gradiente) {
            sets[i]->setBrush(cor);
            continue;
        }
        // In object bounding mode the coordinates run from 0 to 1 across each bar, whatever its
        // size. The cylinder shades straight across, from (0,0) to (1,0); the gradient rectangle
        // shades diagonally, to (1,1).
        QLinearGradient g(0, 0, 1, estilo == 3 ? 0 : 1);
        g.setCoordinateMode(QGradient::ObjectBoundingMode);
        g.setColorAt(0, cor.darker(160));
        g.setColorAt(0.5, cor.lighter(130));
        g.setColorAt(1, cor.darker(160));
        QBrush brush(g);
        sets[i]->setBrush(brush);
    }
}

// The mark's text of point `indice` in the chosen style (the pie's slices carry it).
QString TfrmTemplateGrafico::textoMarca(int indice) const
{
    // The sum covers all the points loaded, not one page, which is why styles 1 and 6 can share a
    // result.
    double total = 0;
    for (const QString &v : valores_)
        total += v.toDouble();
    const double valor = valores_[indice].toDouble();
    // Values 30, 50 and 20 add up to 100, so the second one reads "50 %". A total of 0 or less
    // gives "0 %" and avoids a division by zero.
    const QString perc = formatFloat(total > 0 ? valor / total * 100 : 0, 0) + u" %"_s;
    const QString rotulo = rotulos_[indice];
    switch (cbbEstiloMarcacoes->currentIndex()) {
    case 0:
        return valores_[indice];
    case 1:
    case 6:
        return perc;
    case 3:
    case 7:
        return rotulo + u" "_s + perc;
    case 4:
        return rotulo + u" "_s + valores_[indice];
    case 8:
        // The position counted from 0, the same x that the line chart uses.
        return QString::number(indice);
    default:
        return rotulo;
    }
}

void TfrmTemplateGrafico::aplicaMarcas()
{
    const bool marcas = CkMarcas->isChecked();
    cbbEstiloMarcacoes->setVisible(marcas);
    if (SerieBarras) {
        SerieBarras->setLabelsVisible(marcas);
        // Bars and lines print their number through a format pattern, so the mark style affects
        // only the pie.
        SerieBarras->setLabelsFormat(u"@value"_s);
    }
    if (SerieLinhas) {
        SerieLinhas->setPointLabelsVisible(marcas);
        SerieLinhas->setPointLabelsFormat(u"@yPoint"_s);
    }
    if (SeriePizza) {
        const QList<QPieSlice *> fatias = SeriePizza->slices();
        // The second limit matters when new data is loaded while another type is shown: the pie
        // still has its former slices, perhaps more than there are values now, and textoMarca()
        // reads the lists by index.
        for (int i = 0; i < fatias.size() && i < valores_.size(); ++i) {
            // Set even with the marks off, because the pie's legend takes its texts from the slice
            // labels.
            fatias[i]->setLabel(textoMarca(i));
            fatias[i]->setLabelVisible(marcas);
        }
    }
}

void TfrmTemplateGrafico::aplicaLegenda()
{
    const bool visivel = CkLegenda->isChecked();
    const int pos = RgLegPos->currentIndex();
    for (QChartView *v : {dbChartBarras, dbChartLinha, dbChartPizza})
        v->chart()->legend()->setVisible(visivel);
    dbChartBarras->chart()->legend()->setAlignment(lado(pos));
    dbChartLinha->chart()->legend()->setAlignment(lado(pos));
    // The pie's legend moves only for "Acima" and "Abaixo", positions 2 and 3; for the other two
    // it stays where it is.
    if (pos >= 2)
        dbChartPizza->chart()->legend()->setAlignment(lado(pos));
}

void TfrmTemplateGrafico::tipoAlterado()
{
    // Must come before mostraTipo(), which looks up the page to show from this text.
    TipoGrafico = rdgTipoGrafico->currentText();
    criaSeries();
    mostraTipo();
    const bool barras = rdgTipoGrafico->currentIndex() == Barras;
    preencheSerie();
    // Bar style and paging have no effect on lines or pie, so their controls are enabled for bars
    // only.
    for (QWidget *w : {static_cast<QWidget *>(CmbEstilo), static_cast<QWidget *>(SpnPts),
                       static_cast<QWidget *>(btnPaginaAnterior),
                       static_cast<QWidget *>(btnProximaPagina)})
        w->setEnabled(barras);
    // Each switch to the pie puts its legend on top, whatever RgLegPos says.
    if (rdgTipoGrafico->currentIndex() == Pizza)
        dbChartPizza->chart()->legend()->setAlignment(Qt::AlignTop);
}

QChartView *TfrmTemplateGrafico::GraficoVisivel() const
{
    // The cast holds as long as pilha_ contains nothing but chart views.
    return static_cast<QChartView *>(pilha_->currentWidget());
}

report::Document TfrmTemplateGrafico::DocumentoGrafico() const
{
    report::Document doc;
    doc.setup = report::PageSetup::a4(report::Orientation::Landscape);
    QChartView *v = GraficoVisivel();
    // At the size on display; a hidden window is drawn at the size it would have.
    if (!v->isVisible())
        v->resize(v->size().expandedTo(QSize(960, 600)));
    const QImage imagem = v->grab().toImage();
    // An empty picture counts as 1 by 1, so the height below is never divided by zero.
    const QSize tamanho = imagem.size().isEmpty() ? QSize(1, 1) : imagem.size();
    report::Element e;
    e.kind = report::ElementKind::Image;
    e.xMm = doc.setup.leftMm;
    e.yMm = doc.setup.topMm;
    e.widthMm = doc.setup.contentWidthMm();
    // Keeps the picture's proportions over the full content width: 960 by 600 pixels on 240 mm
    // come out 150 mm high.
    e.heightMm = e.widthMm * tamanho.height() / tamanho.width();
    e.image = imagem;
    e.text = v->objectName();
    doc.pages.emplace_back();
    doc.pages.back().elements.push_back(e);
    return doc;
}

void TfrmTemplateGrafico::Imprimir()
{
    // Prints the chart as last drawn, with its current type, page, marks and legend.
    report::printDocument(DocumentoGrafico());
}

} // namespace tarvo::reports
