/*
 * Builds the sales dashboard and holds the full-screen toggle that the production dashboard uses
 * too. The form loads its figures on the first show and at the refresh button, in seven numbered
 * steps: cities, three ranking groups, sellers, billing by month and the monthly summary. Each
 * step reads and draws at once, so when one throws, the charts of the earlier steps keep their new
 * figures and limpaDesde empties the rest. The step number ties together the read, its error text
 * and the charts to clear, so a change of order has to be made in all three places.
 */
#include "reports/ui/frm_dashboard_vendas.h"

#include "framework/core/messages.h"
#include "reports/ui/dashboard_graficos.h"

#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// A title is bold and 15% larger than the inherited font, so 10 points become 11.5; other labels
// keep the font as it is.
QLabel *legenda(const QString &nome, bool titulo, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(nome);
    if (titulo) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.15);
        l->setFont(f);
    }
    return l;
}

// A tab page of a title, a period and the chart.
QWidget *pagina(QLabel *titulo, QLabel *periodo, QWidget *conteudo, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(titulo);
    l->addWidget(periodo);
    l->addWidget(conteudo, 1);
    return w;
}

} // namespace

// Moves the dashboard between an MDI subwindow and a maximized window of its own, judging the
// current state by the parent alone: a QMdiSubWindow means docked, no parent means full screen,
// and with another kind of parent nothing happens. The same widget is moved each way, so its
// charts are kept and need no new reads.
void AlternaTelaCheia(QWidget *dashboard, QPushButton *botao)
{
    try {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(dashboard->parentWidget())) {
            // The area is remembered on the dashboard itself, since once it is detached its parent
            // no longer leads there; the way back reads this property.
            dashboard->setProperty("areaDashboard",
                                   QVariant::fromValue<QObject *>(sub->mdiArea()));
            // Detach first, close second: closing a subwindow also closes the widget inside it,
            // and a dashboard with WA_DeleteOnClose would be deleted in the middle of the move.
            sub->setWidget(nullptr);
            dashboard->setParent(nullptr);
            sub->close();
            botao->setText(u"Diminuir -"_s);
            dashboard->showMaximized();
            return;
        }
        if (dashboard->parentWidget())
            return;
        auto *area = qobject_cast<QMdiArea *>(dashboard->property("areaDashboard").value<QObject *>());
        // A dashboard that never was in a subwindow has no stored area, so the property yields
        // null and the toggle leaves the window and the button's text unchanged.
        if (!area)
            return;
        botao->setText(u"Tela cheia +"_s);
        QMdiSubWindow *sub = area->addSubWindow(dashboard);
        // The next move to full screen closes this subwindow, and with this attribute the emptied
        // frame is deleted instead of staying hidden in the area.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->showMaximized();
        // Changing a widget's parent hides it, so the dashboard is shown explicitly inside its new
        // frame.
        dashboard->show();
    } catch (const std::exception &e) {
        MensagemSistema(u"Não foi possível redimensionar a janela. Msg. original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
    }
}

PainelVendas::PainelVendas(QWidget *parent) : ui::PainelDashboard(parent)
{
    QWidget *p = painel();
    auto *raiz = new QVBoxLayout(p);
    raiz->setContentsMargins(4, 4, 4, 4);
    captionSmallBoxes = legenda(u"captionSmallBoxes"_s, true, p);
    raiz->addWidget(captionSmallBoxes);
    // By box position, the first two figures get the currency in front and the last two nothing;
    // the empty second list means no box has text after its figure.
    caixas = new CaixasResumoView({u"R$ "_s, u"R$ "_s, {}, {}}, {}, p);
    raiz->addWidget(caixas);

    auto *corpo = new QHBoxLayout;
    raiz->addLayout(corpo, 1);
    auto *esquerda = new QTabWidget(p);
    esquerda->setObjectName(u"tabsEsquerda"_s);
    captionTitleLine = legenda(u"captionTitleLine"_s, true, p);
    captionPeriodLine = legenda(u"captionPeriodLine"_s, false, p);
    area = novoGrafico(u"area-chart"_s, 220, p);
    esquerda->addTab(pagina(captionTitleLine, captionPeriodLine, area, esquerda), u"Área"_s);
    captionTitleDonut = legenda(u"captionTitleDonut"_s, true, p);
    captionPeriodDonut = legenda(u"captionPeriodDonut"_s, false, p);
    donut = novoGrafico(u"donut-chart"_s, 220, p);
    esquerda->addTab(pagina(captionTitleDonut, captionPeriodDonut, donut, esquerda), u"Donut"_s);
    corpo->addWidget(esquerda, 7);

    auto *direita = new QTabWidget(p);
    direita->setObjectName(u"tabsDireita"_s);
    captionProgressTrio = legenda(u"captionProgressTrio"_s, true, p);
    progresso = new BarrasProgressoView(p);
    // The progress page has no period to show, so a blank label fills that place in pagina.
    direita->addTab(pagina(captionProgressTrio, new QLabel(p), progresso, direita), u"Progress"_s);
    captionTitleBar = legenda(u"captionTitleBar"_s, true, p);
    captionPeriodBar = legenda(u"captionPeriodBar"_s, false, p);
    barras = novoGrafico(u"bar-chart"_s, 200, p);
    direita->addTab(pagina(captionTitleBar, captionPeriodBar, barras, direita), u"Cidades"_s);
    captionTitleGroupKnobs = legenda(u"captionTitleGroupKnobs"_s, true, p);
    captionPeriodGroupKnobs = legenda(u"captionPeriodGroupKnobs"_s, false, p);
    knobs = new GradeKnobsView(p);
    direita->addTab(pagina(captionTitleGroupKnobs, captionPeriodGroupKnobs, knobs, direita),
                    u"Ranking"_s);
    corpo->addWidget(direita, 5);
}

TfrmDashboardVendas::TfrmDashboardVendas(db::Database &db, int empresa, int usuario,
                                         QWidget *parent)
    : QWidget(parent), db_(db), empresa_(empresa), usuario_(usuario)
{
    setObjectName(u"TfrmDashboardVendas"_s);
    setWindowTitle(u"Dashboard - Vendas"_s);
    setProperty("unidade", u"UF_frmDashboardVendas"_s);
    // One function serves all five rankings, chosen by its argument. It uses the form's members at
    // each call, so the database must outlive the form.
    leRanking = [this](RankingDash t) { return PRC_ERP_DASH_TOP(db_, empresa_, usuario_, t); };
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    painel = new PainelVendas(this);
    painel->setObjectName(u"wbDashboardVendas"_s);
    raiz->addWidget(painel, 1);
    auto *barra = new QHBoxLayout;
    barra->setContentsMargins(6, 2, 6, 4);
    tbtnExpandirTela = new QPushButton(u"Tela cheia"_s, this);
    tbtnExpandirTela->setObjectName(u"tbtnExpandirTela"_s);
    tbtnAtualizar = new QPushButton(u"Atualizar dados"_s, this);
    tbtnAtualizar->setObjectName(u"tbtnAtualizar"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    barra->addWidget(tbtnExpandirTela);
    barra->addWidget(tbtnAtualizar);
    barra->addStretch();
    barra->addWidget(btnFechar);
    raiz->addLayout(barra);
    connect(tbtnExpandirTela, &QPushButton::clicked, this,
            [this] { AlternaTelaCheia(this, tbtnExpandirTela); });
    connect(tbtnAtualizar, &QPushButton::clicked, this, [this] { MontaDashboard(); });
    // Decided at the click, not at construction, because AlternaTelaCheia may have moved the form
    // out of its subwindow or into a new one since.
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    setAttribute(Qt::WA_DeleteOnClose);
    resize(980, 560);
}

void TfrmDashboardVendas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown again by the dock toggle: the figures stay as they are.
    if (montado_)
        return;
    // Marked before the build and whatever its result, so a repeated show event neither overlaps a
    // running build nor retries a failed one.
    montado_ = true;
    MontaDashboard();
}

// Empties the charts of step passo and of those after it, leaving the earlier ones as drawn. With
// passo 3, the second ranking group failed: the bars and group 0 stay, while groups 1 and 2, the
// donut, the area chart, the boxes and the progress bars are emptied.
void TfrmDashboardVendas::limpaDesde(int passo)
{
    PainelVendas *p = painel;
    if (passo <= 1)
        mostraBarras(p->barras, {}, {});
    for (int g = 0; g < 3; ++g)
        if (passo <= 2 + g)
            p->knobs->mostraGrupo(g, QString(), {});
    if (passo <= 5)
        mostraDonut(p->donut, {});
    if (passo <= 6)
        mostraSeries(p->area, {}, {}, true);
    // The summary is the last step, so a failure at any step from 1 to 7 clears its boxes and
    // progress bars.
    if (passo <= 7) {
        p->caixas->limpa();
        p->progresso->limpa();
    }
}

// Returns true only when all seven steps finish. Until its step is reached, a chart still shows
// the previous build. Drawing sits in the same try as the reads, so a standard exception thrown
// while drawing is reported under that step too, and its chart is cleared with the rest.
bool TfrmDashboardVendas::MontaDashboard()
{
    // One text per step in step order; steps count from 1, so the text of step passo is
    // erros[passo - 1].
    static const char *erros[] = {
        "Houve um erro ao obter as informações do ranking de cidades. Msg. original: ",
        "Houve um erro ao obter as informações do ranking de produtos. Msg. original: ",
        "Houve um erro ao obter as informações do ranking de fabricantes. Msg. original: ",
        "Houve um erro ao obter as informações do ranking de clientes. Msg. original: ",
        "Houve um erro ao obter as informações do ranking de vendedores. Msg. original: ",
        "Houve um erro ao obter as informações da análise de faturamento. Msg. original: ",
        "Houve um erro ao obter as informações do resumo mensal. Msg. original: "};
    PainelVendas *p = painel;
    p->mostraGraficos();
    int passo = 1;
    try {
        const ResultadoDash cidades = leRanking(RankingDash::Cidades);
        // The city ranking's period also labels the ranking groups and the donut, whose own reads
        // are not asked for one, so this read has to come first.
        const QString periodo = cidades.legendas.value(u"PCAPTION_PERIODO"_s);
        mostraBarras(p->barras, cidades.linhas, u"Faturamento R$"_s);
        p->captionTitleBar->setText(cidades.legendas.value(u"PCAPTION_BARRAS_1"_s));
        p->captionPeriodBar->setText(periodo);
        p->captionTitleGroupKnobs->setText(
            cidades.legendas.value(u"CAPTION_GRUPO_KNOB_RANKING"_s));
        p->captionPeriodGroupKnobs->setText(periodo);
        p->captionPeriodDonut->setText(periodo);
        const RankingDash grupos[] = {RankingDash::Produtos, RankingDash::Fabricantes,
                                      RankingDash::Clientes};
        // Groups 0 to 2 are steps 2 to 4, and passo is set before the read so that a failure is
        // charged to the right one: g = 1 reads Fabricantes as step 3, takes the title
        // PCAPTION_KNOB_2 and, on failure, the text erros[2].
        for (int g = 0; g < 3; ++g) {
            passo = 2 + g;
            const ResultadoDash r = leRanking(grupos[g]);
            p->knobs->mostraGrupo(g, r.legendas.value(u"PCAPTION_KNOB_%1"_s.arg(g + 1)),
                                  MontaGrupoKnobs(r.linhas));
        }
        passo = 5;
        const ResultadoDash vendedores = leRanking(RankingDash::Vendedores);
        p->captionTitleDonut->setText(vendedores.legendas.value(u"PCAPTION_DONUT_1"_s));
        mostraDonut(p->donut, MontaGraficoDonut(vendedores.linhas, u"S"_s));
        passo = 6;
        const FaturamentoDash f = PRC_ERP_DASH_VDA_PESO_CUSTO(db_, empresa_, usuario_);
        // Each month becomes one row of three values, in the order billing, weight, cost; the
        // series names given to mostraSeries below must keep that order.
        QList<LinhaDashSeries> meses;
        for (const MesFaturamento &m : f.meses)
            meses.append({m.MES_ANO, {m.VR_FATURAMENTO, m.PESO_LIQUIDO, m.VR_CUSTO}});
        mostraSeries(p->area, meses, {u"Venda R$"_s, u"Peso(kg)"_s, u"Custo"_s}, true);
        p->captionTitleLine->setText(f.legendas.value(u"PCAPTION_AREA"_s));
        p->captionPeriodLine->setText(f.legendas.value(u"PCAPTION_PERIODO"_s));
        passo = 7;
        const ResumoDash r = PRC_ERP_DASH_TOT_FATURAMENTO(db_, empresa_, usuario_);
        p->caixas->mostra(MontaCaixasResumo(r.caixas, r.legendasCaixas, u"VENDAS"_s));
        p->progresso->mostra(MontaBarrasProgresso(r.barras, r.legendasBarras));
        p->captionSmallBoxes->setText(r.legendas.value(u"PCAPTION_BARRAS"_s));
        p->captionProgressTrio->setText(r.legendas.value(u"PCAPTION_PROGRESSBAR"_s));
        return true;
    } catch (const std::exception &e) {
        // What this build has not read is shown empty, never as the previous build left it.
        limpaDesde(passo);
        // The message comes after the clearing, so no figures from the previous build are left in
        // the failed charts when it appears.
        MensagemSistema(QString::fromUtf8(erros[passo - 1]) + QString::fromUtf8(e.what()),
                        u"E"_s);
        return false;
    }
}

} // namespace tarvo::reports
