/*
 * Builds the windows of four production-planning reports, two of which share one base whose
 * behaviour turns on a loss flag. Each window gathers its filters, passes them to a PRC_ERP_PCP
 * call and keeps the returned rows in linhas_. The grid, the charts and the print preview are then
 * all drawn from those rows, so linhas_ has to be replaced before any of them is refreshed. The
 * two paged windows also keep the current page in pagina_, and redraw through MontaGraficos
 * whenever the rows, the page or the page size change.
 */
#include "production/ui/rpt_rel_pcp_analises.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/chart_view.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "production/ui/pcp_janela.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

// Each window here calls this first in its constructor, after the base has created the standard
// period controls. The windows that filter by date create their own dtIni and dtFim instead.
void escondePeriodo(TfrmTempRel *j)
{
    // The casts give the braced list a single element type; without them the loop could not deduce
    // one from labels, edits and a check box.
    for (QWidget *w : {static_cast<QWidget *>(j->lblDtIni), static_cast<QWidget *>(j->lblDtFim),
                       static_cast<QWidget *>(j->mskDtIni), static_cast<QWidget *>(j->mskDtFim),
                       static_cast<QWidget *>(j->ckbSYSPerObrigatorio)})
        w->hide();
    // Hiding a check box leaves its state as it was, so the mark is cleared separately.
    j->ckbSYSPerObrigatorio->setChecked(false);
}

// The button belongs to pai through Qt parenting, so callers keep the pointer without ever
// deleting it. The object name makes it reachable through findChild.
QPushButton *botao(const QString &texto, const QString &nome, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

// Code, search button and description of one filter on a row of `l`.
void filtro(QGridLayout *l, int linha, const QString &rotulo, QLineEdit *codigo,
            QPushButton *busca, QLineEdit *descricao, QPushButton *limpa = nullptr)
{
    // The label takes its parent from codigo, so codigo must already have been created inside the
    // group box that owns the grid layout.
    l->addWidget(new QLabel(rotulo, codigo->parentWidget()), linha, 0);
    codigo->setFixedWidth(70);
    busca->setFixedWidth(30);
    descricao->setMinimumWidth(200);
    auto *h = new QHBoxLayout;
    h->addWidget(codigo);
    h->addWidget(busca);
    h->addWidget(descricao, 1);
    if (limpa) {
        limpa->setFixedWidth(30);
        h->addWidget(limpa);
    }
    // The row layout was created without a parent; adding it here hands it over to the grid
    // layout.
    l->addLayout(h, linha, 1);
}

// The grid is for display and row choice only: cells cannot be edited and at most one whole row is
// selected, which lets the charts and the printout work from currentRow.
QTableWidget *grade(const QString &nome, QWidget *pai)
{
    auto *g = new QTableWidget(pai);
    g->setObjectName(nome);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    return g;
}

// The table takes ownership of the item and deletes the one that was in that cell before, so
// refilling a grid does not pile up items. The row and column counts must be set first, because
// setItem does not place an item outside them.
void celula(QTableWidget *g, int linha, int coluna, const QString &texto, bool numero)
{
    auto *item = new QTableWidgetItem(texto);
    if (numero)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(linha, coluna, item);
}

} // namespace

// tipo.perda selects between two ways of working. With it set, the window gets the product-type
// radios and a search button, and nothing is searched until that button is clicked. Without it,
// choosing a workstation or changing the year searches at once.
TrptrelPCPEvolucao::TrptrelPCPEvolucao(EvolucaoPcp tipo, const QString &objeto, QWidget *parent)
    : TfrmTempRel(parent), db_(db::TRyApplicationContext::ADOConnection()), tipo_(std::move(tipo))
{
    // The parameter tipo has been moved from by this point, so the body reads the member tipo_
    // throughout.
    setObjectName(objeto);
    setWindowTitle(tipo_.caption);
    // Closing the window deletes it, so an instance must be created with new and its pointer not
    // used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    escondePeriodo(this);
    auto *corpo = new QVBoxLayout(body());
    auto *filtros = new QGroupBox(body());
    auto *l = new QGridLayout(filtros);
    edtCodPosto = CampoPcp(filtros, u"edtCodPosto"_s, !tipo_.perda);
    btnPesqPosto = botao(u"..."_s, u"btnPesqPosto"_s, filtros);
    edtDescPosto = CampoPcp(filtros, u"edtDescPosto"_s, true);
    filtro(l, 0, u"Posto de Trabalho"_s, edtCodPosto, btnPesqPosto, edtDescPosto);
    l->addWidget(new QLabel(u"Ano"_s, filtros), 0, 2);
    spnAno = new QSpinBox(filtros);
    spnAno->setObjectName(u"spnAno"_s);
    spnAno->setRange(2015, 3000);
    // The starting year comes from DataServidor rather than from the workstation clock. It is set
    // before valueChanged is connected, so opening the window does not trigger a search.
    spnAno->setValue(db::DataServidor(db_).date().year());
    // With keyboard tracking off, valueChanged waits until typing is finished, so entering a year
    // by hand leads to one search instead of one for every acceptable value on the way.
    spnAno->setKeyboardTracking(false);
    l->addWidget(spnAno, 0, 3);
    // These radios and the button exist only in the loss variant. Other code must test tipo_.perda
    // before touching rdbInsumos, as PesquisaEvolucao does.
    if (tipo_.perda) {
        auto *exibe = new QGroupBox(u"Exibição de Produtos"_s, filtros);
        auto *h = new QHBoxLayout(exibe);
        rdbElaborados = new QRadioButton(u"Elaborados"_s, exibe);
        rdbElaborados->setObjectName(u"rdbElaborados"_s);
        rdbElaborados->setChecked(true);
        rdbInsumos = new QRadioButton(u"Insumos"_s, exibe);
        rdbInsumos->setObjectName(u"rdbInsumos"_s);
        h->addWidget(rdbElaborados);
        h->addWidget(rdbInsumos);
        l->addWidget(exibe, 0, 4);
        btnPesquisar = botao(u"Pesquisar"_s, u"btnPesquisar"_s, filtros);
        l->addWidget(btnPesquisar, 0, 5);
        connect(btnPesquisar, &QPushButton::clicked, this,
                [this] { ui::guarded([this] { PesquisaEvolucao(); }); });
    }
    // The filters use columns 0 to 5 at most, so the empty column 6 takes up the spare width and
    // keeps them packed to the left.
    l->setColumnStretch(6, 1);
    corpo->addWidget(filtros);
    grdEvolucao = grade(u"grdEvolucao"_s, body());
    // Three product columns, twelve months and one total make 16 columns, numbered 0 to 15.
    // mostraLinhas writes to these positions by number, so both places must change together.
    QStringList titulos{u"Código"_s, u"Descrição"_s, u"Unid"_s};
    for (const QString &m : {u"Janeiro"_s, u"Fevereiro"_s, u"Março"_s, u"Abril"_s, u"Maio"_s,
                             u"Junho"_s, u"Julho"_s, u"Agosto"_s, u"Setembro"_s, u"Outubro"_s,
                             u"Novembro"_s, u"Dezembro"_s})
        titulos << m;
    titulos << tipo_.colunaTotal;
    grdEvolucao->setColumnCount(int(titulos.size()));
    grdEvolucao->setHorizontalHeaderLabels(titulos);
    corpo->addWidget(grdEvolucao, 1);
    grafico = report::newChartView(u"grafico"_s, body());
    grafico->setMinimumHeight(220);
    corpo->addWidget(grafico, 2);
    btnExpandir = botao(u"Expandir Gráfico"_s, u"btnExpandir"_s, body());
    corpo->addWidget(btnExpandir, 0, Qt::AlignLeft);
    // Handlers that open a search form or query the database run inside ui::guarded, whereas
    // ExpandeGrafico only shows and hides widgets and is connected directly.
    connect(btnPesqPosto, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { PesquisaPosto(); }); });
    connect(btnExpandir, &QPushButton::clicked, this, [this] { ExpandeGrafico(); });
    // Without a search button, the year itself starts the search. The workstation is checked here
    // because PesquisaEvolucao returns silently when there is none, and the user would get no hint
    // of what is missing.
    if (!tipo_.perda)
        connect(spnAno, &QSpinBox::valueChanged, this, [this] {
            ui::guarded([this] {
                // toInt gives 0 for an empty or non-numeric text, so both cases count as no
                // workstation.
                if (edtCodPosto->text().toInt() <= 0) {
                    MensagemSistema(u"Informe um posto de trabalho!"_s, u"I"_s);
                    btnPesqPosto->setFocus();
                    return;
                }
                PesquisaEvolucao();
            });
        });
}

// Runs the search form as a modal dialog and reads the choice after exec returns, while the form
// on the stack still exists. An empty result clears the workstation and puts the focus back on the
// search button.
void TrptrelPCPEvolucao::PesquisaPosto()
{
    TfrmPCPPesqPT busca(db_, this);
    // The two options are locked before the form opens, so they keep the state the form gave them
    // for the whole search.
    busca.ckbTodosRegistros->setEnabled(false);
    busca.ckbPorSemelhanca->setEnabled(false);
    busca.move(10, 0);
    busca.exec();
    const QVariantMap escolhido = busca.Escolhido();
    if (escolhido.isEmpty()) {
        UsaPosto(0, QString());
        btnPesqPosto->setFocus();
        return;
    }
    UsaPosto(escolhido.value(u"COD_POSTO"_s).toInt(), escolhido.value(u"DESCRICAO"_s).toString());
}

// A code of zero or less means no workstation and blanks both fields, whatever description came
// with it. For example, code 0 leaves code and description empty, while code 12 writes 12 and its
// description.
void TrptrelPCPEvolucao::UsaPosto(int codPosto, const QString &descricao)
{
    // The code must be in the field before PesquisaEvolucao is called below, since that method
    // takes the workstation from the field and not from an argument.
    edtCodPosto->setText(codPosto > 0 ? QString::number(codPosto) : QString());
    edtDescPosto->setText(codPosto > 0 ? descricao : QString());
    if (codPosto > 0 && !tipo_.perda)
        PesquisaEvolucao();
}

// Replaces linhas_ with the rows for the workstation in the field and the year in spnAno, then
// refreshes the grid and the chart. An empty, non-numeric or non-positive code ends it with no
// message.
void TrptrelPCPEvolucao::PesquisaEvolucao()
{
    const int posto = edtCodPosto->text().toInt();
    if (posto <= 0)
        return;
    // In the loss variant the description is looked up from the code now in the field, so the two
    // agree even if the code did not come through UsaPosto. The lookup stands outside the try
    // below, so an exception from it goes on to the caller.
    if (tipo_.perda)
        edtDescPosto->setText(db_.scalar(u"SELECT DESCRICAO FROM PCP_POSTO_TRAB WHERE COD_EMP = ?"
                                         " AND COD_POSTO = ?"_s,
                                         {db::currentCompany(), posto})
                                  .toString());
    try {
        // Only the chosen side of the conditional is evaluated, which is why rdbInsumos can be
        // read here although it is created just for the loss variant.
        linhas_ = tipo_.perda
                      ? PRC_ERP_PCP_EVOL_PERDA(db_, {.PCOD_EMP = db::currentCompany(),
                                                     .PANO = spnAno->value(),
                                                     .PMOD_EXB = modExb_,
                                                     .PCOD_POSTO = posto,
                                                     .PTIPO_PROD = rdbInsumos->isChecked() ? 1 : 0})
                      : PRC_ERP_PCP_EVOL_PROD(db_, db::currentCompany(), spnAno->value(), modExb_,
                                              posto);
    } catch (const std::exception &e) {
        // The exception left the assignment undone, so linhas_ still holds the previous rows and
        // still matches what the grid and chart show.
        MensagemSistema(u"Erro ao pesquisar dados! Msg.Original: "_s + QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    // The display is refreshed before the empty check, so a search without results clears the old
    // rows as well as reporting that there are none.
    mostraLinhas();
    if (linhas_.isEmpty())
        MensagemSistema(u"Não há dados a serem exibidos!"_s, u"I"_s);
}

// Copies linhas_ into the grid, one row for each result row in the same order. That shared order
// is what lets the printout use the grid's current row as an index into linhas_.
void TrptrelPCPEvolucao::mostraLinhas()
{
    grdEvolucao->setRowCount(int(linhas_.size()));
    // These are field names in the result, written without accents (MARCO), and are separate from
    // the headings shown to the user. Their order must follow the calendar, because month m goes
    // to column 3 + m: JANEIRO to column 3, DEZEMBRO to column 14.
    const QStringList meses{u"JANEIRO"_s, u"FEVEREIRO"_s, u"MARCO"_s,    u"ABRIL"_s,
                            u"MAIO"_s,    u"JUNHO"_s,     u"JULHO"_s,    u"AGOSTO"_s,
                            u"SETEMBRO"_s, u"OUTUBRO"_s,  u"NOVEMBRO"_s, u"DEZEMBRO"_s};
    for (int i = 0; i < linhas_.size(); ++i) {
        celula(grdEvolucao, i, 0, linhas_.value(i, u"COD_PROD"_s).toString(), true);
        celula(grdEvolucao, i, 1, linhas_.value(i, u"PROD_DESC"_s).toString(), false);
        celula(grdEvolucao, i, 2, linhas_.value(i, u"UNID"_s).toString(), false);
        for (int m = 0; m < 12; ++m)
            celula(grdEvolucao, i, 3 + m,
                   formatFloat(linhas_.value(i, meses[m]).toDouble(), 3), true);
        celula(grdEvolucao, i, 15, formatFloat(linhas_.value(i, u"ACUM"_s).toDouble(), 3), true);
    }
    // Without rows the chart is emptied with the grid.
    report::buildChart(grafico->chart(), GraficoEvolucao(linhas_, tipo_.tituloGrafico));
}

// The grid's own visibility serves as the state, so no extra field is needed. With the grid
// hidden, the layout gives its space to the chart, and the next click brings it back.
void TrptrelPCPEvolucao::ExpandeGrafico()
{
    const bool expande = grdEvolucao->isVisible();
    grdEvolucao->setVisible(!expande);
    btnExpandir->setText(expande ? u"Retrair Gráfico"_s : u"Expandir Gráfico"_s);
}

// Prints the rows already held in linhas_ without running the search again. The grid's current row
// is passed along as the selected product.
bool TrptrelPCPEvolucao::actImprimirExecute()
{
    // The base runs first and may refuse; leaving here means that neither the status text nor the
    // cursor has been touched yet.
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    stbPainel0->setText(u"Aguarde pesquisando ..."_s);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    modExb_ = 1;
    // Override cursors form a stack, so the one pushed above must be popped exactly once. The
    // guard does that and clears the status text on every way out, including an exception while
    // the report is being built or shown.
    const auto restaura = qScopeGuard([this] {
        stbPainel0->clear();
        QApplication::restoreOverrideCursor();
    });
    // currentRow is -1 when no cell is current; that becomes 0, so the first row is used. A
    // current row of 4 stays 4.
    const int atual = std::max(0, grdEvolucao->currentRow());
    report::ShowPreview(ImprimeEvolucao(linhas_, atual, spnAno->value(), tipo_,
                                        EmissaoAtualPcp(db_)),
                        tipo_.caption, this);
    return true;
}

// Supplies only the descriptor and the object name; the whole behaviour stays in the shared base
// and follows the flags and titles in that descriptor.
TrptrelPCPEvolProd::TrptrelPCPEvolProd(QWidget *parent)
    : TrptrelPCPEvolucao(EvolucaoProducao(), u"TrptrelPCPEvolProd"_s, parent)
{
}

TrptrelPCPEvolPerda::TrptrelPCPEvolPerda(QWidget *parent)
    : TrptrelPCPEvolucao(EvolucaoPerda(), u"TrptrelPCPEvolPerda"_s, parent)
{
}

namespace {

// Radio buttons with the same parent exclude one another, so a button created already marked
// unmarks its siblings in pai. Callers have to mind the order in which they create pairs.
QRadioButton *opcao(const QString &texto, const QString &nome, QWidget *pai, bool marcado)
{
    auto *r = new QRadioButton(texto, pai);
    r->setObjectName(nome);
    r->setChecked(marcado);
    return r;
}

// Moving both buttons into a new group box makes them exclusive with each other only, apart from
// any other radios that had the same first parent.
QGroupBox *par(const QString &titulo, QRadioButton *a, QRadioButton *b, QWidget *pai)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *h = new QVBoxLayout(g);
    a->setParent(g);
    b->setParent(g);
    h->addWidget(a);
    h->addWidget(b);
    return g;
}

} // namespace

// Sets up the filters, the grid beside the product combo and pie, the paged bar chart and its
// footer. The signals are connected at the end, when every widget their handlers use exists.
TrptrelPCPEstPerda::TrptrelPCPEstPerda(QWidget *parent)
    : TfrmTempRel(parent), db_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TrptrelPCPEstPerda"_s);
    setWindowTitle(u":: Relatório Estatísticas das Perdas  ::"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    escondePeriodo(this);
    auto *corpo = new QVBoxLayout(body());
    auto *filtros = new QGroupBox(body());
    auto *l = new QGridLayout(filtros);
    edtCodPlano = CampoPcp(filtros, u"edtCodPlano"_s, true);
    btnPesqPlano = botao(u"..."_s, u"btnPesqPlano"_s, filtros);
    edtDescPlano = CampoPcp(filtros, u"edtDescPlano"_s, true);
    btnLimpaPlano = botao(u"X"_s, u"btnLimpaPlano"_s, filtros);
    filtro(l, 0, u"Plano de Produção"_s, edtCodPlano, btnPesqPlano, edtDescPlano, btnLimpaPlano);
    edtCodPosto = CampoPcp(filtros, u"edtCodPosto"_s, true);
    btnPesqPosto = botao(u"..."_s, u"btnPesqPosto"_s, filtros);
    edtDescPosto = CampoPcp(filtros, u"edtDescPosto"_s, true);
    btnLimpaPosto = botao(u"X"_s, u"btnLimpaPosto"_s, filtros);
    filtro(l, 1, u"Posto de Trabalho"_s, edtCodPosto, btnPesqPosto, edtDescPosto, btnLimpaPosto);
    auto *opcoes = new QHBoxLayout;
    auto *periodo = new QGroupBox(u"Período"_s, filtros);
    auto *hp = new QGridLayout(periodo);
    // One date is read and used for both ends, so the period starts as a single day that cannot
    // straddle midnight between two reads.
    const QDate hoje = db::DataServidor(db_).date();
    dtIni = new QDateEdit(hoje, periodo);
    dtIni->setObjectName(u"dtIni"_s);
    dtFim = new QDateEdit(hoje, periodo);
    dtFim->setObjectName(u"dtFim"_s);
    // The dates stay locked until ckbUtilizarData is marked. They are still passed to the query
    // while locked, with PDT_ATIVO set to 0 to tell that they are not in use.
    for (QDateEdit *d : {dtIni, dtFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setEnabled(false);
    }
    ckbUtilizarData = new QCheckBox(u"Utilizar data"_s, periodo);
    ckbUtilizarData->setObjectName(u"ckbUtilizarData"_s);
    hp->addWidget(dtIni, 0, 0);
    hp->addWidget(dtFim, 0, 1);
    hp->addWidget(ckbUtilizarData, 1, 0, 1, 2);
    opcoes->addWidget(periodo);
    auto *ordem = new QGroupBox(u"Ordenação"_s, filtros);
    auto *ho = new QGridLayout(ordem);
    // These two already have the group box ordem as their parent, so they are exclusive without
    // going through par. The check box beside them is independent of both.
    rdbAscendente = opcao(u"Ascendente"_s, u"rdbAscendente"_s, ordem, true);
    rdbDecrescente = opcao(u"Decrescente"_s, u"rdbDecrescente"_s, ordem, false);
    ckbOrdenaPosto = new QCheckBox(u"Ordenar por posto de trabalho"_s, ordem);
    ckbOrdenaPosto->setObjectName(u"ckbOrdenaPosto"_s);
    ho->addWidget(rdbAscendente, 0, 0);
    ho->addWidget(rdbDecrescente, 0, 1);
    ho->addWidget(ckbOrdenaPosto, 1, 0, 1, 2);
    opcoes->addWidget(ordem);
    rdbOrdemProduto = opcao(u"Produto"_s, u"rdbOrdemProduto"_s, filtros, true);
    rdbOrdemPosto = opcao(u"Posto"_s, u"rdbOrdemPosto"_s, filtros, false);
    // This pair must be moved into its own box before the next pair is created. If all four shared
    // filtros for a moment, creating rdbElaborados marked would unmark rdbOrdemProduto and leave
    // the loss order with no choice.
    opcoes->addWidget(par(u"Ordenação da Perda"_s, rdbOrdemProduto, rdbOrdemPosto, filtros));
    rdbElaborados = opcao(u"Elaborados"_s, u"rdbElaborados"_s, filtros, true);
    rdbInsumos = opcao(u"Insumos"_s, u"rdbInsumos"_s, filtros, false);
    opcoes->addWidget(par(u"Exibição de Produtos"_s, rdbElaborados, rdbInsumos, filtros));
    btnPesquisar = botao(u"Pesquisar"_s, u"btnPesquisar"_s, filtros);
    opcoes->addWidget(btnPesquisar, 0, Qt::AlignBottom);
    opcoes->addStretch(1);
    l->addLayout(opcoes, 2, 0, 1, 2);
    corpo->addWidget(filtros);

    auto *meio = new QHBoxLayout;
    grdPerdas = grade(u"grdPerdas"_s, body());
    grdPerdas->setColumnCount(6);
    grdPerdas->setHorizontalHeaderLabels({u"Plano de Produção"_s, u"Posto de Trabalho"_s,
                                          u"Perda Posto\n(Peso Líq)"_s, u"Produto"_s, u"Unid"_s,
                                          u"Perda Produto\n(Peso Líq)"_s});
    meio->addWidget(grdPerdas, 3);
    auto *lado = new QVBoxLayout;
    cmbProduto = new QComboBox(body());
    cmbProduto->setObjectName(u"cmbProduto"_s);
    cmbProduto->setMaximumWidth(360);
    lado->addWidget(cmbProduto);
    graficoPizza = report::newChartView(u"graficoPizza"_s, body());
    graficoPizza->setMinimumSize(260, 120);
    lado->addWidget(graficoPizza, 1);
    meio->addLayout(lado, 2);
    corpo->addLayout(meio, 1);
    graficoBarras = report::newChartView(u"graficoBarras"_s, body());
    graficoBarras->setMinimumHeight(140);
    corpo->addWidget(graficoBarras, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(u"N° por página"_s, body()));
    spnPorPagina = new QSpinBox(body());
    spnPorPagina->setObjectName(u"spnPorPagina"_s);
    spnPorPagina->setRange(1, 999);
    spnPorPagina->setToolTip(u"Delimita quantas registros serão exibidos por página"_s);
    rodape->addWidget(spnPorPagina);
    btnPaginaAnterior = new QToolButton(body());
    btnPaginaAnterior->setObjectName(u"btnPaginaAnterior"_s);
    btnPaginaAnterior->setArrowType(Qt::LeftArrow);
    btnProximaPagina = new QToolButton(body());
    btnProximaPagina->setObjectName(u"btnProximaPagina"_s);
    btnProximaPagina->setArrowType(Qt::RightArrow);
    for (QToolButton *b : {btnPaginaAnterior, btnProximaPagina}) {
        b->setToolTip(u"Altera a página de exibição do relatório"_s);
        rodape->addWidget(b);
    }
    lblPaginas = new QLabel(u"Páginas 1 / 1"_s, body());
    lblPaginas->setObjectName(u"lblPaginas"_s);
    rodape->addWidget(lblPaginas);
    rodape->addStretch(1);
    btnExpandir = botao(u"Expandir Gráfico"_s, u"btnExpandir"_s, body());
    rodape->addWidget(btnExpandir);
    corpo->addLayout(rodape);

    connect(ckbUtilizarData, &QCheckBox::toggled, this, [this](bool on) {
        dtIni->setEnabled(on);
        dtFim->setEnabled(on);
    });
    connect(btnPesqPlano, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            // Leaving the form without a choice gives an empty map, from which toInt returns 0 and
            // toString an empty text. UsaPlano then clears the filter, so cancelling also removes
            // a plan chosen earlier.
            TfrmPCPPesqPlanoProd busca(db_, this);
            busca.exec();
            const QVariantMap e = busca.Escolhido();
            UsaPlano(e.value(u"COD_PLANO_PROD"_s).toInt(), e.value(u"DESC_PLANO_PROD"_s).toString());
        });
    });
    connect(btnPesqPosto, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            TfrmPCPPesqPT busca(db_, this);
            busca.ckbTodosRegistros->setEnabled(false);
            busca.ckbPorSemelhanca->setEnabled(false);
            busca.move(10, 0);
            busca.exec();
            const QVariantMap e = busca.Escolhido();
            UsaPosto(e.value(u"COD_POSTO"_s).toInt(), e.value(u"DESCRICAO"_s).toString());
        });
    });
    connect(btnLimpaPlano, &QPushButton::clicked, this, [this] { UsaPlano(0, QString()); });
    connect(btnLimpaPosto, &QPushButton::clicked, this, [this] { UsaPosto(0, QString()); });
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { PesquisaEstatisticasPerda(); }); });
    // A page number has meaning only for the page size it was reached with, so a new size starts
    // again from page 1.
    connect(spnPorPagina, &QSpinBox::valueChanged, this, [this] {
        pagina_ = 1;
        MontaGraficos();
    });
    connect(btnPaginaAnterior, &QToolButton::clicked, this, [this] { MudaPagina(-1); });
    connect(btnProximaPagina, &QToolButton::clicked, this, [this] { MudaPagina(1); });
    connect(btnExpandir, &QPushButton::clicked, this, [this] { ExpandeGrafico(); });
    // The signal carries the new and the old position, and the handler takes just the new row.
    // Combo item and grid row share the same index; the bounds check covers -1, sent when no cell
    // is current, for which the pie falls back to row 0.
    connect(grdPerdas, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (linha >= 0 && linha < cmbProduto->count())
            cmbProduto->setCurrentIndex(linha);
        report::buildChart(graficoPizza->chart(), GraficoPerdaPizza(linhas_, std::max(0, linha)));
    });
}

// codPlano_ is the value used by the search, and the two fields only display it. Negative codes
// are stored as 0, which stands for no plan and leaves both fields blank.
void TrptrelPCPEstPerda::UsaPlano(int codPlano, const QString &descricao)
{
    codPlano_ = std::max(0, codPlano);
    edtCodPlano->setText(codPlano_ > 0 ? QString::number(codPlano_) : QString());
    edtDescPlano->setText(codPlano_ > 0 ? descricao : QString());
}

// Works like UsaPlano but leaves the plan alone: in this window the two filters are independent,
// and clearing one keeps the other.
void TrptrelPCPEstPerda::UsaPosto(int codPosto, const QString &descricao)
{
    codPosto_ = std::max(0, codPosto);
    edtCodPosto->setText(codPosto_ > 0 ? QString::number(codPosto_) : QString());
    edtDescPosto->setText(codPosto_ > 0 ? descricao : QString());
}

// Needs a plan or an active period to start; with neither it returns without a message, even if a
// workstation is chosen. A successful search refills the grid and the combo, returns to page 1 and
// redraws both charts.
void TrptrelPCPEstPerda::PesquisaEstatisticasPerda()
{
    if (codPlano_ <= 0 && !ckbUtilizarData->isChecked())
        return;
    try {
        linhas_ = PRC_ERP_PCP_EST_PERDA(
            db_, {.PCOD_EMP = db::currentCompany(),
                  .PCOD_PLANO_PROD = codPlano_,
                  .PCOD_POSTO = codPosto_,
                  .PDT_INI = dtIni->date(),
                  .PDT_FIM = dtFim->date(),
                  .PDT_ATIVO = ckbUtilizarData->isChecked() ? 1 : 0,
                  .PORDENACAO = rdbDecrescente->isChecked() ? 1 : 0,
                  .PORDE_POSTO = ckbOrdenaPosto->isChecked() ? 1 : 0,
                  .PTIPO_ORDEN = rdbOrdemPosto->isChecked() ? 1 : 0,
                  .PTIPO_PROD = rdbInsumos->isChecked() ? 1 : 0});
    } catch (const std::exception &e) {
        // On failure the method stops before touching the widgets, so rows, grid and charts all
        // remain those of the last successful search.
        MensagemSistema(u"Erro ao processar dados da pesquisa! - Msg. Org: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    // Filling the grid and moving its current cell would otherwise fire currentCellChanged and
    // redraw the pie halfway through. The block lasts to the end of the method, so MontaGraficos
    // does the drawing once, with everything in place.
    const QSignalBlocker b1(grdPerdas);
    grdPerdas->setRowCount(int(linhas_.size()));
    cmbProduto->clear();
    // The order follows the six headings set in the constructor. Positions 2 and 5 are the two
    // loss weights, which are formatted and right-aligned as numbers below.
    const QStringList colunas{u"PLANO_PRODUCAO"_s, u"POSTO_TRABALHO"_s, u"SOMA_QTD_PERDA_ACUM"_s,
                              u"PRODUTO"_s, u"UNID"_s, u"QTD_PERDA_ACUM"_s};
    for (int i = 0; i < linhas_.size(); ++i) {
        for (int c = 0; c < colunas.size(); ++c) {
            const bool numero = c == 2 || c == 5;
            celula(grdPerdas, i, c,
                   numero ? formatFloat(linhas_.value(i, colunas[c]).toDouble(), 3)
                          : linhas_.value(i, colunas[c]).toString(),
                   numero);
        }
        // Each row adds one item, so item index and row index stay equal. The first item added to
        // an empty combo becomes its current one, which agrees with the grid's move to row 0
        // below.
        cmbProduto->addItem(linhas_.value(i, u"PLANO_PRODUTO"_s).toString());
    }
    // The bar chart shows every product on one page until the clerk pages it.
    {
        // Without this block, the new value would run the valueChanged handler and draw the charts
        // an extra time before the current row is set.
        const QSignalBlocker b2(spnPorPagina);
        // The clamp keeps the value within the range of the spin box: no rows give 1, 40 rows give
        // 40, and 1500 rows give 999.
        spnPorPagina->setValue(std::clamp(int(linhas_.size()), 1, 999));
    }
    pagina_ = 1;
    if (!linhas_.isEmpty())
        grdPerdas->setCurrentCell(0, 0);
    MontaGraficos();
}

// Moves by passo pages and stops at either end. With 3 pages, going forward from page 3 gives
// clamp(4, 1, 3) = 3, and going back from page 1 gives clamp(0, 1, 3) = 1.
void TrptrelPCPEstPerda::MudaPagina(int passo)
{
    const int total = TotalPaginasGrafico(linhas_.size(), spnPorPagina->value());
    pagina_ = std::clamp(pagina_ + passo, 1, total);
    MontaGraficos();
}

// Redraws the page label and both charts from linhas_, pagina_ and the grid's current row. It
// changes no rows, so it can be called after any change to those.
void TrptrelPCPEstPerda::MontaGraficos()
{
    const int total = TotalPaginasGrafico(linhas_.size(), spnPorPagina->value());
    // The page is limited again because the row count or page size may have changed since it was
    // set. std::clamp requires an upper bound no lower than the lower one, so the total has to be
    // at least 1 even without rows.
    pagina_ = std::clamp(pagina_, 1, total);
    lblPaginas->setText(u"Páginas "_s + QString::number(pagina_) + u" / "_s +
                        QString::number(total));
    report::buildChart(graficoBarras->chart(),
                       GraficoPerdaBarras(linhas_, pagina_, spnPorPagina->value()));
    report::buildChart(graficoPizza->chart(),
                       GraficoPerdaPizza(linhas_, std::max(0, grdPerdas->currentRow())));
}

void TrptrelPCPEstPerda::ExpandeGrafico()
{
    // Everything shown → no combo and pie → no grid either → everything again.
    expansao_ = (expansao_ + 1) % 3;
    // expansao_ runs 0, 1, 2 and back to 0, since (2 + 1) % 3 = 0. The combo and pie appear only
    // at 0, while the grid goes away only at 2.
    cmbProduto->setVisible(expansao_ == 0);
    graficoPizza->setVisible(expansao_ == 0);
    grdPerdas->setVisible(expansao_ != 2);
    // The caption changes only at the last step, because from 1 a further click still enlarges the
    // chart, while from 2 it restores everything.
    btnExpandir->setText(expansao_ == 2 ? u"Retrair Gráfico"_s : u"Expandir Gráfico"_s);
}

bool TrptrelPCPEstPerda::actImprimirExecute()
{
    // Checked before the base is called, so with no rows from a search the print action ends
    // without running any of the base's steps.
    if (linhas_.isEmpty())
        return false;
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    // The rows come from the last search, while the grouping choice and the workstation
    // description are read from the filters as they stand at the moment of printing.
    report::ShowPreview(ImprimeEstatisticasPerda(linhas_, rdbOrdemPosto->isChecked(),
                                                 edtDescPosto->text(), EmissaoAtualPcp(db_)),
                        u":: PCP - Estatísticas das Perdas ::"_s, this);
    return true;
}

// Sets up the filters and the grid, with two chart tabs below. The product tab is paged and
// follows the selected row, while the general tab shows totals over all rows.
TrptrelPCPPlanoXProduzido::TrptrelPCPPlanoXProduzido(QWidget *parent)
    : TfrmTempRel(parent), db_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TrptrelPCPPlanoXProduzido"_s);
    setWindowTitle(u":: Plano de Produção X Produzido ::"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    escondePeriodo(this);
    auto *corpo = new QVBoxLayout(body());
    auto *filtros = new QGroupBox(body());
    auto *l = new QGridLayout(filtros);
    edtCodPlano = CampoPcp(filtros, u"edtCodPlano"_s, true);
    btnPesqPlano = botao(u"..."_s, u"btnPesqPlano"_s, filtros);
    edtDescPlano = CampoPcp(filtros, u"edtDescPlano"_s, true);
    btnLimpaPlano = botao(u"X"_s, u"btnLimpaPlano"_s, filtros);
    btnLimpaPlano->setToolTip(u"Limpar Plano de Produção"_s);
    filtro(l, 0, u"Plano de Produção"_s, edtCodPlano, btnPesqPlano, edtDescPlano, btnLimpaPlano);
    edtCodPosto = CampoPcp(filtros, u"edtCodPosto"_s, true);
    btnPesqPosto = botao(u"..."_s, u"btnPesqPosto"_s, filtros);
    edtDescPosto = CampoPcp(filtros, u"edtDescPosto"_s, true);
    btnLimpaPosto = botao(u"X"_s, u"btnLimpaPosto"_s, filtros);
    btnLimpaPosto->setToolTip(u"Limpar Posto de Trabalho"_s);
    filtro(l, 1, u"Posto de Trabalho"_s, edtCodPosto, btnPesqPosto, edtDescPosto, btnLimpaPosto);
    auto *opcoes = new QHBoxLayout;
    auto *periodo = new QGroupBox(u"Período"_s, filtros);
    auto *hp = new QGridLayout(periodo);
    const QDate hoje = db::DataServidor(db_).date();
    dtIni = new QDateEdit(hoje, periodo);
    dtIni->setObjectName(u"dtIni"_s);
    dtFim = new QDateEdit(hoje, periodo);
    dtFim->setObjectName(u"dtFim"_s);
    for (QDateEdit *d : {dtIni, dtFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setEnabled(false);
    }
    ckbUtilizarData = new QCheckBox(u"Utilizar data"_s, periodo);
    ckbUtilizarData->setObjectName(u"ckbUtilizarData"_s);
    hp->addWidget(dtIni, 0, 0);
    hp->addWidget(dtFim, 0, 1);
    hp->addWidget(ckbUtilizarData, 1, 0, 1, 2);
    opcoes->addWidget(periodo);
    rdbAtingido = opcao(u"% Atingido"_s, u"rdbAtingido"_s, filtros, true);
    rdbQuantidade = opcao(u"Quantidade Produzida"_s, u"rdbQuantidade"_s, filtros, false);
    // Each pair is boxed by par before the next one is created, so that marking rdbAscendente does
    // not unmark rdbAtingido while both would still be children of filtros.
    opcoes->addWidget(par(u"Tipo Ordenação"_s, rdbAtingido, rdbQuantidade, filtros));
    rdbAscendente = opcao(u"Ascendente"_s, u"rdbAscendente"_s, filtros, true);
    rdbDecrescente = opcao(u"Decrescente"_s, u"rdbDecrescente"_s, filtros, false);
    opcoes->addWidget(par(u"Ordenação"_s, rdbAscendente, rdbDecrescente, filtros));
    btnPesquisar = botao(u"Pesquisar"_s, u"btnPesquisar"_s, filtros);
    opcoes->addWidget(btnPesquisar, 0, Qt::AlignBottom);
    opcoes->addStretch(1);
    l->addLayout(opcoes, 2, 0, 1, 2);
    corpo->addWidget(filtros);

    grdPlano = grade(u"grdPlano"_s, body());
    grdPlano->setColumnCount(9);
    grdPlano->setHorizontalHeaderLabels({u"Posto de Trabalho"_s, u"Código"_s,
                                         u"Produto/Componente"_s, u"Unid"_s, u"Qtd. Produzir"_s,
                                         u"Qtd. Produzida"_s, u"Qtd. Restante"_s,
                                         u"% Atingido"_s, u"Fórmulas Utilizadas"_s});
    corpo->addWidget(grdPlano, 1);
    auto *paginas = new QTabWidget(body());
    paginas->setObjectName(u"pgcVisoes"_s);
    auto *produto = new QWidget(paginas);
    auto *lp = new QGridLayout(produto);
    graficoProdutos = report::newChartView(u"graficoProdutos"_s, produto);
    graficoProdutos->setMinimumHeight(150);
    // The bar chart spans two grid rows, leaving the right-hand column for the combo above the
    // pie. When ExpandeGrafico hides both of those, the chart can widen into that column.
    lp->addWidget(graficoProdutos, 0, 0, 2, 1);
    cmbPlano = new QComboBox(produto);
    cmbPlano->setObjectName(u"cmbPlano"_s);
    cmbPlano->setMaximumWidth(300);
    lp->addWidget(cmbPlano, 0, 1);
    graficoPizza = report::newChartView(u"graficoPizza"_s, produto);
    graficoPizza->setMinimumSize(240, 120);
    lp->addWidget(graficoPizza, 1, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(u"N° por página"_s, produto));
    spnPorPagina = new QSpinBox(produto);
    spnPorPagina->setObjectName(u"spnPorPagina"_s);
    spnPorPagina->setRange(1, 999);
    spnPorPagina->setToolTip(u"Delimita quantas registros serão exibidos por página"_s);
    rodape->addWidget(spnPorPagina);
    btnPaginaAnterior = new QToolButton(produto);
    btnPaginaAnterior->setObjectName(u"btnPaginaAnterior"_s);
    btnPaginaAnterior->setArrowType(Qt::LeftArrow);
    btnProximaPagina = new QToolButton(produto);
    btnProximaPagina->setObjectName(u"btnProximaPagina"_s);
    btnProximaPagina->setArrowType(Qt::RightArrow);
    for (QToolButton *b : {btnPaginaAnterior, btnProximaPagina}) {
        b->setToolTip(u"Altera a página de exibição do relatório"_s);
        rodape->addWidget(b);
    }
    lblPaginas = new QLabel(u"Páginas 1 / 1"_s, produto);
    lblPaginas->setObjectName(u"lblPaginas"_s);
    rodape->addWidget(lblPaginas);
    rodape->addStretch(1);
    btnExpandir = botao(u"Expandir Gráfico"_s, u"btnExpandir"_s, produto);
    rodape->addWidget(btnExpandir);
    lp->addLayout(rodape, 2, 0, 1, 2);
    lp->setColumnStretch(0, 3);
    lp->setColumnStretch(1, 1);
    paginas->addTab(produto, u"....Visão por &Produto...."_s);
    auto *geral = new QWidget(paginas);
    auto *lg = new QHBoxLayout(geral);
    graficoTotal = report::newChartView(u"graficoTotal"_s, geral);
    graficoPizzaTotal = report::newChartView(u"graficoPizzaTotal"_s, geral);
    lg->addWidget(graficoTotal, 2);
    lg->addWidget(graficoPizzaTotal, 1);
    paginas->addTab(geral, u"...Visão &Geral..."_s);
    corpo->addWidget(paginas, 2);

    connect(ckbUtilizarData, &QCheckBox::toggled, this, [this](bool on) {
        dtIni->setEnabled(on);
        dtFim->setEnabled(on);
    });
    connect(btnPesqPlano, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { PesquisaPlano(); }); });
    connect(btnPesqPosto, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { PesquisaPosto(); }); });
    connect(btnLimpaPlano, &QPushButton::clicked, this, [this] { UsaPlano(0, QString()); });
    connect(btnLimpaPosto, &QPushButton::clicked, this, [this] { UsaPosto(0, QString()); });
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { Pesquisar(); }); });
    // Going back to page 1 before redrawing avoids applying a page number counted with the old
    // page size.
    connect(spnPorPagina, &QSpinBox::valueChanged, this, [this] {
        pagina_ = 1;
        MontaGraficos();
    });
    connect(btnPaginaAnterior, &QToolButton::clicked, this, [this] { MudaPagina(-1); });
    connect(btnProximaPagina, &QToolButton::clicked, this, [this] { MudaPagina(1); });
    connect(btnExpandir, &QPushButton::clicked, this, [this] { ExpandeGrafico(); });
    // Selecting a row moves the combo to the item of the same index and redraws the pie for that
    // row; -1 leaves the combo alone and draws row 0. The handler stays silent while mostraLinhas
    // fills the grid, because that method blocks the grid's signals.
    connect(grdPlano, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (linha >= 0 && linha < cmbPlano->count())
            cmbPlano->setCurrentIndex(linha);
        report::buildChart(graficoPizza->chart(), GraficoPlanoPizza(linhas_, std::max(0, linha)));
    });
}

void TrptrelPCPPlanoXProduzido::PesquisaPlano()
{
    // Clearing first also drops the workstation through UsaPlano. Picking a new plan therefore
    // starts with no workstation, instead of keeping one that was searched under the previous
    // plan.
    UsaPlano(0, QString());
    TfrmPCPPesqPlanoProd busca(db_, this);
    busca.exec();
    const QVariantMap e = busca.Escolhido();
    UsaPlano(e.value(u"COD_PLANO_PROD"_s).toInt(), e.value(u"DESC_PLANO_PROD"_s).toString());
}

// A workstation can be searched only within a plan, so without one the user is told and no form
// opens. Cancelling the form yields code 0 and clears the workstation.
void TrptrelPCPPlanoXProduzido::PesquisaPosto()
{
    if (codPlano_ <= 0) {
        MensagemSistema(u"Por favor, selecione um Plano de Produção antes de buscar por um Posto"
                        " de Trabalho."_s,
                        u"I"_s);
        return;
    }
    TfrmPCPPesqPT busca(db_, this);
    // The filter has to be set before exec, which does not return until the form is closed.
    busca.CodPlanoFiltro = codPlano_;
    busca.ckbTodosRegistros->setEnabled(false);
    busca.ckbPorSemelhanca->setEnabled(false);
    busca.move(10, 0);
    busca.exec();
    const QVariantMap e = busca.Escolhido();
    UsaPosto(e.value(u"COD_POSTO"_s).toInt(), e.value(u"DESCRICAO"_s).toString());
}

// Keeps the rule that a workstation is not left chosen without a plan: storing 0 here clears it
// too. A valid plan code leaves the workstation as it is.
void TrptrelPCPPlanoXProduzido::UsaPlano(int codPlano, const QString &descricao)
{
    codPlano_ = std::max(0, codPlano);
    edtCodPlano->setText(codPlano_ > 0 ? QString::number(codPlano_) : QString());
    edtDescPlano->setText(codPlano_ > 0 ? descricao : QString());
    if (codPlano_ == 0)
        UsaPosto(0, QString());
}

void TrptrelPCPPlanoXProduzido::UsaPosto(int codPosto, const QString &descricao)
{
    codPosto_ = std::max(0, codPosto);
    edtCodPosto->setText(codPosto_ > 0 ? QString::number(codPosto_) : QString());
    edtDescPosto->setText(codPosto_ > 0 ? descricao : QString());
}

// Runs with whatever filters are set; a missing plan or workstation is passed as 0 and not
// refused. Both the search button and the print action come through here.
void TrptrelPCPPlanoXProduzido::Pesquisar()
{
    try {
        linhas_ = PRC_ERP_PCP_PLANO_PROD_REALIZADA(
            db_, {.PCOD_EMP = db::currentCompany(),
                  .PCOD_PLANO_PROD = codPlano_,
                  .PCOD_POSTO = codPosto_,
                  .PTIPO_ORDEN = rdbQuantidade->isChecked() ? 1 : 0,
                  .PORDENACAO = rdbDecrescente->isChecked() ? 1 : 0,
                  .PDT_ATIVO = ckbUtilizarData->isChecked() ? 1 : 0,
                  .PDT_INI = dtIni->date(),
                  .PDT_FIM = dtFim->date()});
    } catch (const std::exception &e) {
        // A failed search also drops the chosen plan and, through UsaPlano, the workstation,
        // before the error is shown.
        UsaPlano(0, QString());
        MensagemSistema(u"Erro ao processar dados da pesquisa! - Msg. Org: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    mostraLinhas();
    if (linhas_.isEmpty())
        MensagemSistema(u"Não há dados a serem exibidos!"_s, u"I"_s);
}

void TrptrelPCPPlanoXProduzido::mostraLinhas()
{
    // Keeps currentCellChanged from redrawing the pie while the grid and combo are only partly
    // filled; the calls at the end draw each chart once.
    const QSignalBlocker b1(grdPlano);
    grdPlano->setRowCount(int(linhas_.size()));
    cmbPlano->clear();
    // The nine fields follow the order of the headings set in the constructor, and the tests on c
    // below depend on their positions.
    const QStringList colunas{u"POSTO_TRAB"_s,   u"COD_PROD"_s,      u"DESC_PROD"_s,
                              u"UNID"_s,         u"QTD_PRODUZIR"_s,  u"QTD_PRODUZIDA"_s,
                              u"DIF"_s,          u"PERC_ATINGIDO"_s, u"QTD_FORMULAS"_s};
    for (int i = 0; i < linhas_.size(); ++i) {
        for (int c = 0; c < colunas.size(); ++c) {
            // Columns 4 to 8 are numeric. Column 7, the percentage, is formatted with 2 and the
            // others with 3. Column 1, the product code, stays as text but is right-aligned like a
            // number.
            const bool numero = c >= 4;
            const QVariant v = linhas_.value(i, colunas[c]);
            celula(grdPlano, i, c,
                   numero ? formatFloat(v.toDouble(), c == 7 ? 2 : 3) : v.toString(), numero || c == 1);
        }
        // One item for each row keeps the combo index equal to the grid row, which the handler of
        // currentCellChanged relies on.
        cmbPlano->addItem(linhas_.value(i, u"PLANO_PROD"_s).toString());
    }
    {
        // Blocked so that the new page size does not draw the charts before the page and the
        // current row have been reset.
        const QSignalBlocker b2(spnPorPagina);
        spnPorPagina->setValue(std::clamp(int(linhas_.size()), 1, 999));
    }
    pagina_ = 1;
    if (!linhas_.isEmpty())
        grdPlano->setCurrentCell(0, 0);
    // The totals cover all rows and do not depend on the page or the selected row. The two general
    // charts are therefore drawn here, once for each search, and not in MontaGraficos.
    const TotaisPlanoProduzido t = TotalizaPlanoProduzido(linhas_);
    report::buildChart(graficoTotal->chart(), GraficoPlanoTotal(t));
    report::buildChart(graficoPizzaTotal->chart(), GraficoPlanoPizzaTotal(t));
    MontaGraficos();
}

void TrptrelPCPPlanoXProduzido::MudaPagina(int passo)
{
    // The result stays between the first and the last page: from page 2 of 2, a step of 1 gives
    // clamp(3, 1, 2) = 2, and the same page is drawn again.
    pagina_ = std::clamp(pagina_ + passo, 1, TotalPaginasGrafico(linhas_.size(), spnPorPagina->value()));
    MontaGraficos();
}

void TrptrelPCPPlanoXProduzido::MontaGraficos()
{
    const int total = TotalPaginasGrafico(linhas_.size(), spnPorPagina->value());
    // pagina_ is corrected before the label and the bar chart use it, so both refer to the same
    // existing page after a change in rows or page size.
    pagina_ = std::clamp(pagina_, 1, total);
    lblPaginas->setText(u"Páginas "_s + QString::number(pagina_) + u" / "_s +
                        QString::number(total));
    report::buildChart(graficoProdutos->chart(),
                       GraficoPlanoProdutos(linhas_, pagina_, spnPorPagina->value()));
    // The pie follows the selected grid row and not the page; with no current row, -1 becomes 0.
    report::buildChart(graficoPizza->chart(),
                       GraficoPlanoPizza(linhas_, std::max(0, grdPlano->currentRow())));
}

void TrptrelPCPPlanoXProduzido::ExpandeGrafico()
{
    // Visibility is the only state, so the order of the tests sets the sequence: first the pie and
    // combo go, then the grid, then everything returns. isVisible would be false on a tab that is
    // not showing, but the button sits on the same tab as the pie, so a click finds that tab open.
    if (graficoPizza->isVisible()) {
        graficoPizza->hide();
        cmbPlano->hide();
    } else if (grdPlano->isVisible()) {
        grdPlano->hide();
        btnExpandir->setText(u"Retrair Gráfico"_s);
    } else {
        grdPlano->show();
        cmbPlano->show();
        graficoPizza->show();
        btnExpandir->setText(u"Expandir Gráfico"_s);
    }
}

bool TrptrelPCPPlanoXProduzido::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    // Printing runs the search itself with the filters now set, so the user need not have clicked
    // the search button first. When there are no rows, Pesquisar has already said so, and the
    // method just returns false.
    Pesquisar();
    if (linhas_.isEmpty())
        return false;
    // The filter values go in by position, so their order must match the members of the structure
    // that ImprimePlanoProduzido takes. The two dates are passed even when the period is off,
    // together with the check box state that tells which case applies.
    report::ShowPreview(ImprimePlanoProduzido(linhas_,
                                              {edtDescPlano->text(), edtDescPosto->text(),
                                               rdbQuantidade->isChecked(),
                                               ckbUtilizarData->isChecked(), dtIni->date(),
                                               dtFim->date()},
                                              EmissaoAtualPcp(db_)),
                        u"[ Plano X Produção Realizada ]"_s, this);
    return true;
}

} // namespace tarvo::production
