/*
 * Queries orders grouped by hour, weekday or month and presents them as a printed report or as a
 * bar chart. Parametros reads the controls and refuses bad input, Tipo picks the grouping and
 * Consulta runs the matching query; printing and charting both pass through these three. The chart
 * has one window class per grouping, all sharing one base that redraws itself from the rows given
 * to Exibe. Three global guarded pointers remember the open chart windows, so a second request
 * refreshes the existing window.
 */
#include "reports/ui/frm_produtividade_vendedor.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/sql_filters.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/report/ui/report_printer.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "reports/report_forms.h"
#include "reports/ui/eixo_inteiro.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadialGradient>
#include <QRadioButton>
#include <QStackedBarSeries>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

// QPointer goes null by itself when the window is destroyed, and chart windows are destroyed on
// closing. The null test in actGraficoExecute relies on both.
QPointer<TfrmGraficoProdPorHora> frmGraficoProdPorHora;
QPointer<TfrmGraficoProdPorDia> frmGraficoProdPorDia;
QPointer<TfrmGraficoProdPorMes> frmGraficoProdPorMes;

namespace {

// coluna is different from the other three: it is no display text but the name of the result
// column that holds the bar's label, and it must match what the query of that grouping returns.
struct TextosGrafico {
    QString caption;
    QString titulo;
    QString rodape;
    QString coluna;
};

TextosGrafico textos(TipoProdutividade tipo)
{
    switch (tipo) {
    case TipoProdutividade::Hora:
        return {u":: Produtividade dos Vendedores Por Hora ::"_s, u"Produtividade Por Hora"_s,
                u"Horas do Dia"_s, u"HORA_PED"_s};
    case TipoProdutividade::Dia:
        return {u":: Produtividade dos Vendedores Por Dia ::"_s, u"Produtividade Por Dia"_s,
                u"Dias da Semana"_s, u"DIA_SEM"_s};
    // Month leaves the switch and is served by the final return, so the function returns a value
    // on every path.
    case TipoProdutividade::Mes:
        break;
    }
    return {u":: Produtividade dos Vendedores Por Mês ::"_s, u"Produtividade Por Mês"_s,
            u"Meses do Ano"_s, u"MES"_s};
}

QColor corDaBarra(int i)
{
    // Eight colours used in rotation: row 0 is red, row 7 dark blue, and row 8 is red again. The
    // index must not be negative.
    static const QColor cores[] = {Qt::red, Qt::darkGreen, Qt::blue, Qt::darkYellow,
                                   Qt::magenta, Qt::darkCyan, Qt::darkRed, Qt::darkBlue};
    return cores[i % 8];
}

int usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

} // namespace

TfrmGraficoProdutividade::TfrmGraficoProdutividade(TipoProdutividade tipo, QWidget *parent)
    : QWidget(parent), tipo_(tipo)
{
    const TextosGrafico t = textos(tipo);
    setObjectName(tipo == TipoProdutividade::Hora  ? u"frmGraficoProdPorHora"_s
                  : tipo == TipoProdutividade::Dia ? u"frmGraficoProdPorDia"_s
                                                   : u"frmGraficoProdPorMes"_s);
    setWindowTitle(t.caption);
    // Closing destroys the window, which is what empties its global pointer and makes the next
    // request open a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *raiz = new QVBoxLayout(this);
    dbChart = new QChartView(new QChart, this);
    dbChart->setObjectName(u"dbChart"_s);
    // Wider and taller than 400 × 250: the hours' labels and the scale's title read whole.
    dbChart->setMinimumSize(560, 320);
    dbChart->setRenderHint(QPainter::Antialiasing);
    QChart *chart = dbChart->chart();
    chart->setTitle(t.titulo);
    QRadialGradient fundo(QPointF(0.5, 0.5), 0.75);
    // In this mode the centre and radius are fractions of the painted area, so the gradient keeps
    // its proportions when the window is resized.
    fundo.setCoordinateMode(QGradient::ObjectBoundingMode);
    fundo.setColorAt(0, Qt::white);
    fundo.setColorAt(1, QColor(0xc0, 0xc0, 0xc0));
    chart->setBackgroundBrush(fundo);
    chart->legend()->setVisible(false);
    raiz->addWidget(dbChart, 1);
    auto *rodape = new QLabel(t.rodape, this);
    rodape->setAlignment(Qt::AlignCenter);
    raiz->addWidget(rodape);
    auto *barra = new QToolBar(this);
    actImprimir = barra->addAction(u"Imprime Gráfico"_s);
    actImprimir->setShortcut(QKeySequence(u"Ctrl+I"_s));
    actFechar = barra->addAction(u"Fechar"_s);
    actFechar->setShortcut(QKeySequence(u"Ctrl+F"_s));
    raiz->addWidget(barra);
    // The page is built at the moment of the click, so it shows the chart at its current size and
    // with the latest rows.
    connect(actImprimir, &QAction::triggered, this,
            [this] { ui::guarded([this] { report::printDocument(DocumentoGrafico()); }); });
    connect(actFechar, &QAction::triggered, this, &QWidget::close);
    // The series joins the chart once, still empty, and lives as long as the chart. Exibe changes
    // only its sets and the axes, and attaching an axis requires the series to be in the chart
    // already.
    Series1 = new QStackedBarSeries(chart);
    chart->addSeries(Series1);
}

// Can be called repeatedly on the same window: the old sets and axes go first, then both are
// rebuilt from the rows. An empty result leaves a chart without bars and a maximum of 0 for the
// scale.
void TfrmGraficoProdutividade::Exibe(const db::RowSet &rows)
{
    linhas_ = rows;
    QChart *chart = dbChart->chart();
    Series1->clear();
    // removeAxis hands ownership back to the caller, so each axis is deleted here. Without this
    // step every refresh would add another pair of axes.
    for (QAbstractAxis *a : chart->axes()) {
        chart->removeAxis(a);
        delete a;
    }
    const QString coluna = textos(tipo_).coluna;
    QStringList categorias;
    int maximo = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int qtd = rows.value(i, u"QTD_PED"_s).toInt();
        // Colour belongs to a set and not to a single bar, so each row gets a set of its own, with
        // its quantity at its own position and zero elsewhere. Quantities 4, 7 and 2 give the sets
        // 4,0,0 then 0,7,0 then 0,0,2; stacked, each position shows one bar at its full height.
        auto *set = new QBarSet(rows.value(i, coluna).toString());
        set->setColor(corDaBarra(int(i)));
        for (qsizetype j = 0; j < rows.size(); ++j)
            set->append(j == i ? qtd : 0);
        Series1->append(set);
        categorias << rows.value(i, coluna).toString();
        maximo = std::max(maximo, qtd);
    }
    Series1->setLabelsVisible(false);
    auto *eixoX = new QBarCategoryAxis;
    eixoX->append(categorias);
    // The axis has to be in the chart before the series is attached to it. The chart takes
    // ownership at this point, which holds for the value axis below as well.
    chart->addAxis(eixoX, Qt::AlignBottom);
    Series1->attachAxis(eixoX);
    auto *eixoY = new QValueAxis;
    // The scale depends on the largest quantity, so it can be set only after the loop over the
    // rows.
    EscalaInteira(eixoY, maximo);
    eixoY->setTitleText(u"Quantidade de Pedidos"_s);
    QFont fonte(u"Courier New"_s);
    fonte.setBold(true);
    fonte.setPointSize(8);
    eixoY->setTitleFont(fonte);
    chart->addAxis(eixoY, Qt::AlignLeft);
    Series1->attachAxis(eixoY);
}

report::Document TfrmGraficoProdutividade::DocumentoGrafico() const
{
    report::Document doc;
    doc.setup = report::PageSetup::a4(report::Orientation::Portrait);
    // A snapshot of the widget as it appears, so the printed picture has the window's resolution
    // and proportions.
    const QImage imagem = dbChart->grab().toImage();
    report::Element e;
    e.kind = report::ElementKind::Image;
    e.xMm = doc.setup.leftMm;
    e.yMm = doc.setup.topMm;
    e.widthMm = doc.setup.contentWidthMm();
    // Height follows from the width so that the picture isn't distorted: a 560 × 320 image on 175
    // mm of content width becomes 100 mm high. A null image gets height 0.
    e.heightMm = imagem.isNull() ? 0 : e.widthMm * imagem.height() / std::max(1, imagem.width());
    e.image = imagem;
    doc.pages.emplace_back();
    doc.pages.back().elements.push_back(e);
    return doc;
}

TfrmProdutividade_Vendedor::TfrmProdutividade_Vendedor(QWidget *parent)
    : TfrmProdutividade_Vendedor(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmProdutividade_Vendedor::TfrmProdutividade_Vendedor(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"frmProdutividade_Vendedor"_s, Caption(),
                          u"UfrmProdutividade_Vendedor"_s, parent)
{
    auto *form = new QFormLayout(body());
    const auto combo = [&](const QString &nome) {
        auto *c = new QComboBox(body());
        c->setObjectName(nome);
        c->setMinimumWidth(260);
        return c;
    };
    cbbFilial = combo(u"cbbFilial"_s);
    cbbVendedor = combo(u"cbbVendedor"_s);
    cbbTipoMovto = combo(u"cbbTipoMovto"_s);
    cbbCanalVenda = combo(u"cbbCanalVenda"_s);
    cbbCanalVenda->addItems({u"0-TODOS"_s, u"1-ERP"_s, u"2-AFV"_s});
    form->addRow(u"Filial"_s, cbbFilial);
    form->addRow(u"Vendedor"_s, cbbVendedor);
    form->addRow(u"Tipo de Movimento"_s, cbbTipoMovto);
    form->addRow(u"Canal Venda"_s, cbbCanalVenda);
    const auto grupo = [&](const QString &nome, const QString &titulo) {
        auto *g = new QGroupBox(titulo, body());
        g->setObjectName(nome);
        // The layout installs itself on the group box, and opcao later reaches it through
        // g->layout(), so it must exist before the first option is added.
        new QHBoxLayout(g);
        return g;
    };
    // Radio buttons exclude each other among siblings. With the group box as parent, the
    // consultation type and the date type are chosen independently.
    const auto opcao = [](QGroupBox *g, const QString &nome, const QString &texto) {
        auto *r = new QRadioButton(texto, g);
        r->setObjectName(nome);
        g->layout()->addWidget(r);
        return r;
    };
    QGroupBox *tipoCons = grupo(u"wwrdgTipoCons"_s, u"Tipo de Consulta"_s);
    rbPorHora = opcao(tipoCons, u"rbPorHora"_s, u"Por Hora"_s);
    rbPorDia = opcao(tipoCons, u"rbPorDia"_s, u"Por Dia"_s);
    rbPorMes = opcao(tipoCons, u"rbPorMes"_s, u"Por Mês"_s);
    rbPorHora->setChecked(true);
    QGroupBox *tipoData = grupo(u"wwgrpTipoData"_s, u"Tipo de Data"_s);
    rbDtEmissao = opcao(tipoData, u"rbDtEmissao"_s, u"Data de Emissão ERP"_s);
    rbDtEntrega = opcao(tipoData, u"rbDtEntrega"_s, u"Data de Entrega"_s);
    rbDtCadastro = opcao(tipoData, u"rbDtCadastro"_s, u"Data de Cadastro"_s);
    rbDtEmissao->setChecked(true);
    // Matches the channel combo, which starts at its first item; canalAlterado enables this option
    // later for channel 2.
    rbDtCadastro->setEnabled(false);
    form->addRow(tipoCons);
    form->addRow(tipoData);
    form->addRow(grpPeriodo);

    actGrafico = new QAction(u"Gráfico"_s, this);
    actGrafico->setObjectName(u"actGrafico"_s);
    actGrafico->setToolTip(u"Gera Gráfico"_s);
    actGrafico->setShortcut(QKeySequence(u"Ctrl+G"_s));
    const QList<QAction *> acoes = tblBottom->actions();
    // Placed in front of the toolbar's existing actions. With a null position, used when the
    // toolbar is empty, insertAction appends.
    tblBottom->insertAction(acoes.isEmpty() ? nullptr : acoes.first(), actGrafico);
    connect(actGrafico, &QAction::triggered, this, [this] { actGraficoExecute(); });
    // Connected last on purpose: filling the combo above already changes its index, and
    // canalAlterado needs the radio buttons to exist.
    connect(cbbCanalVenda, &QComboBox::currentIndexChanged, this, [this] { canalAlterado(); });
}

QString TfrmProdutividade_Vendedor::Caption()
{
    return u":: Produtividade dos Vendedores ::"_s;
}

void TfrmProdutividade_Vendedor::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), usuarioAtual());
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    PreencheComboVendedoresAtivos(db_, scope, false, cbbVendedor);
    app::TiposMovimentoFiltro saidas;
    saidas.tipo = u"S"_s;
    saidas.ativo = u"S"_s;
    PreencheComboTiposMovimento(db_, scope, saidas, true, true, cbbTipoMovto);
    for (QComboBox *c : {cbbFilial, cbbVendedor, cbbTipoMovto})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    cbbCanalVenda->setCurrentIndex(0);
    // Setting index 0 emits nothing if the combo was there already, so the dependent radio buttons
    // are brought into line by a direct call.
    canalAlterado();
}

void TfrmProdutividade_Vendedor::canalAlterado()
{
    // Position 2 is the AFV item. For the other channels the registration date is disabled and the
    // issue date selected, even if the delivery date was chosen; a disabled option left checked
    // would still be read by Parametros.
    const bool afv = cbbCanalVenda->currentIndex() == 2;
    rbDtCadastro->setEnabled(afv);
    if (!afv)
        rbDtEmissao->setChecked(true);
}

TipoProdutividade TfrmProdutividade_Vendedor::Tipo() const
{
    // Hour is the fallback, so there is a valid grouping even if no button is checked.
    return rbPorDia->isChecked()   ? TipoProdutividade::Dia
           : rbPorMes->isChecked() ? TipoProdutividade::Mes
                                   : TipoProdutividade::Hora;
}

// Fills the arguments before checking them, so after false they are filled but must not be used.
// focoInicial only decides which date field gets the focus when the period is reversed: the first
// for the chart, the last for printing.
bool TfrmProdutividade_Vendedor::Parametros(ArgsProdutividade &a, bool focoInicial)
{
    // A combo without a selection gives 0, and its text isn't parsed.
    const auto codigo = [](QComboBox *c) { return c->currentIndex() < 0 ? 0 : CodigoItem(c->currentText()); };
    a.PCOD_EMP = db::currentCompany();
    a.PCOD_DIV = codigo(cbbFilial);
    a.PCOD_VEND = codigo(cbbVendedor);
    a.PTIPO_MOVTO = codigo(cbbTipoMovto);
    a.PCANAL_VENDA = std::max(0, cbbCanalVenda->currentIndex());
    // Delivery date is 1, registration date 2, and issue date is the remaining case, 0.
    a.PTIPO_DT = rbDtEntrega->isChecked() ? 1 : rbDtCadastro->isChecked() ? 2 : 0;
    a.PDT_INI = wwdtpIni->date();
    a.PDT_FINAL = wwdtpFim->date();
    // Equal dates pass, so a report of a single day is possible.
    if (a.PDT_INI > a.PDT_FINAL) {
        MensagemSistema(u"Data final menor que inicial"_s, u"I"_s);
        (focoInicial ? wwdtpIni : wwdtpFim)->setFocus();
        return false;
    }
    // An empty pair of brackets means that the branch text yielded no branch at all for the
    // filter.
    if (app::MontaFiltroFiliais(cbbFilial->currentText()).sql == u"()"_s) {
        MensagemSistema(u"Selecione pelo menos uma Filial!"_s, u"I"_s);
        cbbFilial->setFocus();
        return false;
    }
    return true;
}

// The same arguments serve the three queries. The grouping is read from the controls at this
// moment, not carried in the arguments.
db::RowSet TfrmProdutividade_Vendedor::Consulta(const ArgsProdutividade &a) const
{
    switch (Tipo()) {
    case TipoProdutividade::Hora:
        return SP_ERP_CONS_PRODUTIVIDADE_POR_HORA(db_, a);
    case TipoProdutividade::Dia:
        return SP_ERP_CONS_PRODUTIVIDADE_POR_DIA(db_, a);
    case TipoProdutividade::Mes:
        break;
    }
    return SP_ERP_CONS_PRODUTIVIDADE_POR_MES(db_, a);
}

bool TfrmProdutividade_Vendedor::actImprimirExecute()
{
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    // Some refusals in imprime return with the wait cursor still set, so it is restored here,
    // after the guard, for refused and printed runs alike.
    QApplication::restoreOverrideCursor();
    FinalizaStatus();
    return impresso;
}

bool TfrmProdutividade_Vendedor::imprime()
{
    // The base step comes before the wait cursor, so a refusal there leaves the screen unchanged.
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    stbPainel0->setText(u"Aguarde..."_s);
    ArgsProdutividade a;
    if (!Parametros(a, false))
        return false;
    const CabecalhoProdutividade cab{a.PDT_INI, a.PDT_FINAL, cbbTipoMovto->currentText().trimmed()};
    // The rows are queried while the arguments of the drawing function are being evaluated, so a
    // failing query opens no preview.
    report::ShowPreview(DesenhaProdutividade(Tipo(), Consulta(a), cab), Caption(), this);
    return true;
}

TfrmGraficoProdutividade *TfrmProdutividade_Vendedor::actGraficoExecute()
{
    TfrmGraficoProdutividade *janela = nullptr;
    ui::guarded([&] {
        ArgsProdutividade a;
        // Checked before a window is opened, so refused input neither creates an empty chart nor
        // disturbs one already open.
        if (!Parametros(a, true))
            return;
        // Through the opener, so that the chart is a window of the program's area.
        const auto abre = [](auto &global, const QString &classe) -> TfrmGraficoProdutividade * {
            using Janela = std::remove_reference_t<decltype(*global)>;
            // Opens a window only when none of this type is alive. The cast gives null if the
            // opener returns nothing or a window of another class, and the caller then stops
            // without querying.
            if (!global)
                global = qobject_cast<Janela *>(ui::windowOpener().open(classe, {}));
            return global;
        };
        const TipoProdutividade tipo = Tipo();
        janela = tipo == TipoProdutividade::Hora  ? abre(frmGraficoProdPorHora, u"TfrmGraficoProdPorHora"_s)
                 : tipo == TipoProdutividade::Dia ? abre(frmGraficoProdPorDia, u"TfrmGraficoProdPorDia"_s)
                                                  : abre(frmGraficoProdPorMes, u"TfrmGraficoProdPorMes"_s);
        if (!janela)
            return;
        // A reused window gets fresh rows too, and is then shown and raised because it may be
        // hidden behind others.
        janela->Exibe(Consulta(a));
        janela->show();
        janela->raise();
    });
    return janela;
}

} // namespace tarvo::reports
