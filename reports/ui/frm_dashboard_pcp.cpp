/*
 * Builds the production dashboard: a panel that lays out captions, summary boxes and four charts
 * in two tab groups, and a form that hosts the panel above a bar of buttons and fills it. The
 * first show event starts the first build, and the refresh button runs the same build again. A
 * build empties the charts, reads everything into locals and only then draws, writing straight
 * into the panel's public widgets. The full-screen toggle comes from the sales dashboard and
 * reparents the form while it lives, so code here must not assume a fixed parent.
 */
#include "reports/ui/frm_dashboard_pcp.h"

#include "framework/core/messages.h"
#include "reports/ui/dashboard_graficos.h"
#include "reports/ui/frm_dashboard_vendas.h"

#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// font() gives the label's current font, so the copy is made bold and has to be set again to take
// effect; a label that is not a title keeps the font it inherits.
QLabel *legenda(const QString &nome, bool titulo, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(nome);
    if (titulo) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// The labels and the chart arrive as children of the panel; adding them to this layout makes the
// page their parent, so they are deleted with it. Only the content has a stretch factor, so it
// takes the spare height.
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

PainelPCP::PainelPCP(QWidget *parent) : ui::PainelDashboard(parent)
{
    QWidget *p = painel();
    auto *raiz = new QVBoxLayout(p);
    raiz->setContentsMargins(4, 4, 4, 4);
    captionSmallBoxes = legenda(u"captionSmallBoxes"_s, true, p);
    raiz->addWidget(captionSmallBoxes);
    // Both lists go by box position, the first with the text before the figure and the second with
    // the text after it: three boxes get a unit after, the fourth only the currency before.
    caixas = new CaixasResumoView({{}, {}, {}, u"R$ "_s}, {u" kg"_s, u" kg"_s, u" %"_s, {}}, p);
    raiz->addWidget(caixas);
    auto *corpo = new QHBoxLayout;
    raiz->addLayout(corpo, 1);
    auto *esquerda = new QTabWidget(p);
    captionTitleDonut = legenda(u"captionTitleDonut"_s, true, p);
    captionSubTitleDonut = legenda(u"captionSubTitleDonut"_s, false, p);
    donut = novoGrafico(u"donut-chart"_s, 220, p);
    esquerda->addTab(pagina(captionTitleDonut, captionSubTitleDonut, donut, esquerda), u"Donut"_s);
    captionTitleBar = legenda(u"captionTitleBar"_s, true, p);
    captionPeriodBar = legenda(u"captionPeriodBar"_s, false, p);
    barras = new GraficoRolagem(u"bar-chart"_s, 220, p);
    esquerda->addTab(pagina(captionTitleBar, captionPeriodBar, barras, esquerda), u"Barra"_s);
    // Stretch 7 here against 5 for the right-hand tabs: of 960 free pixels the left side gets 560
    // and the right 400, as far as the minimum sizes allow.
    corpo->addWidget(esquerda, 7);
    auto *direita = new QTabWidget(p);
    captionTitleStackedBar = legenda(u"captionTitleStackedBar"_s, true, p);
    captionPeriodStackedBar = legenda(u"captionPeriodStackedBar"_s, false, p);
    empilhadas = new GraficoRolagem(u"bar-chart-stacked"_s, 200, p);
    direita->addTab(pagina(captionTitleStackedBar, captionPeriodStackedBar, empilhadas, direita),
                    u"Barra Empilhada"_s);
    captionTitleLine = legenda(u"captionTitleLine"_s, true, p);
    captionPeriodLine = legenda(u"captionPeriodLine"_s, false, p);
    linha = novoGrafico(u"line-chart"_s, 220, p);
    direita->addTab(pagina(captionTitleLine, captionPeriodLine, linha, direita), u"Linha"_s);
    corpo->addWidget(direita, 5);
}

TfrmDashboardPCP::TfrmDashboardPCP(db::Database &db, int empresa, int usuario, QWidget *parent)
    : QWidget(parent), db_(db), empresa_(empresa), usuario_(usuario)
{
    setObjectName(u"TfrmDashboardPCP"_s);
    setWindowTitle(u"Dashboard - PCP"_s);
    setProperty("unidade", u"UF_frmDashboardPCP"_s);
    // The form deletes itself when closed, so it has to be created with new, and no pointer to it
    // may be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    // Uses the members at each call, so the database must outlive the form. The first build waits
    // for the show event, which leaves room to replace this function after construction.
    leResumo = [this] { return PRC_ERP_DASH_PCP_SMALLBOX(db_, empresa_, usuario_); };
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    painel = new PainelPCP(this);
    painel->setObjectName(u"wbDashboardPCP"_s);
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
    // The parent is looked up at the click because the full-screen toggle changes it: docked, the
    // whole subwindow is closed; in full screen there is none and the form closes itself.
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    resize(980, 560);
}

void TfrmDashboardPCP::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Going to full screen and back shows the form again, and those later shows must not repeat
    // the five reads.
    if (montado_)
        return;
    // Set before the build, so a show event arriving while it runs cannot start a second one.
    // After a failed first build, showing the form again does not retry; the refresh button does.
    montado_ = true;
    MontaDashboard();
}

// Draws each chart with no data through the same functions that fill it. The last flag repeats the
// one the build passes, true for the stacked bars and false for the others.
void TfrmDashboardPCP::limpa()
{
    PainelPCP *p = painel;
    p->caixas->limpa();
    mostraDonut(p->donut, {});
    mostraBarrasDuplas(p->barras->grafico(), {}, {}, false);
    mostraBarrasDuplas(p->empilhadas->grafico(), {}, {}, true);
    mostraSeries(p->linha, {}, {}, false);
}

bool TfrmDashboardPCP::MontaDashboard()
{
    PainelPCP *p = painel;
    p->mostraGraficos();
    limpa();
    ResumoDash resumo;
    SeriesDash linha, empilhadas, barras;
    ResultadoDash donut;
    // Index of the read in progress, counted from 0 like erros. It moves on only after a read
    // returns: if the donut read throws, passo is still 2 and erros[2], the production index
    // message, is shown. Reordering the reads means reordering the texts.
    int passo = 0;
    static const char *erros[] = {
        "Houve um erro ao obter as informações do resumo mensal. Msg. original: ",
        "Houve um erro ao obter as informações de produzido x perda por mês/ano. Msg. original: ",
        "Houve um erro ao obter as informações do índice de produção. Msg. original: ",
        "Houve um erro ao obter as informações de insumos - consumo x perda. Msg. original: ",
        // One message, split only to fit the line.
        ("Houve um erro ao obter as informações de plano de produção X produzido . Msg. "
         "original: ")};
    try {
        resumo = leResumo();
        passo = 1;
        linha = PRC_ERP_DASH_PCP_LINE_1(db_, empresa_);
        passo = 2;
        donut = PRC_ERP_DASH_PCP_DONUT_1(db_, empresa_);
        passo = 3;
        empilhadas = PRC_ERP_DASH_PCP_BARSTACKED_1(db_, empresa_);
        passo = 4;
        barras = PRC_ERP_DASH_PCP_BAR_1(db_, empresa_);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(erros[passo]) + QString::fromUtf8(e.what()), u"E"_s);
        return false;
    }
    p->captionSmallBoxes->setText(resumo.legendas.value(u"PCAPTION"_s));
    p->caixas->mostra(MontaCaixasResumo(resumo.caixas, resumo.legendasCaixas, u"PCP"_s));
    p->captionTitleDonut->setText(donut.legendas.value(u"PCAPTION"_s));
    p->captionSubTitleDonut->setText(donut.legendas.value(u"PCAPTION_PERIODO"_s));
    mostraDonut(p->donut, MontaGraficoDonut(donut.linhas, u"S"_s));
    p->captionTitleBar->setText(barras.legendas.value(u"PCAPTION"_s));
    p->captionPeriodBar->setText(barras.legendas.value(u"PSUBCAPTION"_s));
    p->barras->ajustaLargura(int(barras.duplas.size()));
    mostraBarrasDuplas(p->barras->grafico(), barras.duplas,
                       {u"Planejado"_s, u"Produzido"_s}, false);
    p->captionTitleStackedBar->setText(empilhadas.legendas.value(u"PCAPTION"_s));
    p->captionPeriodStackedBar->setText(empilhadas.legendas.value(u"PCAPTION_PERIODO"_s));
    p->empilhadas->ajustaLargura(int(empilhadas.duplas.size()));
    // The two series names come from the read's own legends here, while the plan bars above use
    // fixed ones.
    mostraBarrasDuplas(p->empilhadas->grafico(), empilhadas.duplas,
                       {empilhadas.legendas.value(u"PLEGENDA_1"_s),
                        empilhadas.legendas.value(u"PLEGENDA_2"_s)},
                       true);
    p->captionTitleLine->setText(linha.legendas.value(u"PCAPTION"_s));
    p->captionPeriodLine->setText(linha.legendas.value(u"PCAPTION_PERIODO"_s));
    // The names go by position with the values in each row, so swapping them would mislabel the
    // lines without any error.
    mostraSeries(p->linha, linha.linhas, {u"Perda"_s, u"Produção"_s}, false);
    return true;
}

} // namespace tarvo::reports
