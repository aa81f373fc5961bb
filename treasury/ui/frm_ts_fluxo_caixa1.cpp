/*
 * Keeps two sets of periods, forecast and realised, runs the cash flow over them and shows it as
 * tables, charts and exported files. A date typed in a period table is checked and stored at once;
 * processing then validates both sets and runs as a job. A synthetic run lands in resultado_,
 * which feeds the two table models and, apart from the pie of expenses, the charts. An analytic
 * run bypasses resultado_ and puts other models into the same two tables. Index 0 stands for
 * forecast and 1 for realised throughout, and changing certain filters empties results they no
 * longer match.
 */
#include "treasury/ui/frm_ts_fluxo_caixa1.h"

#include "framework/app/job_runner.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/release_password_check.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/chart.h"
#include "framework/report/ui/chart_view.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/timed_step.h"
#include "treasury/fluxo_caixa_planilha.h"
#include "treasury/portador_caixa.h"

#include <QAction>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// Columns 0 and 1 are the event and its operation, then come the periods, then the total. With
// seven periods the total is column 2 + 7 = 9, the tenth and last.
constexpr int kColunaTotal = 2 + kPeriodosFluxoCaixa;

const QColor kPrata(192, 192, 192);

// Each button's id is its position in the list, and the rest of the window compares checkedId with
// 0 or 1. Reordering the captions would therefore change the meaning of the options.
QButtonGroup *radios(QGroupBox *box, const QStringList &itens, int escolhido)
{
    auto *grupo = new QButtonGroup(box);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 2);
    for (int i = 0; i < itens.size(); ++i) {
        auto *r = new QRadioButton(itens[i], box);
        grupo->addButton(r, i);
        layout->addWidget(r);
        r->setChecked(i == escolhido);
    }
    layout->addStretch();
    return grupo;
}

QGroupBox *caixa(const QString &titulo, QWidget *parent)
{
    return new QGroupBox(titulo, parent);
}

TipoFluxoCaixa tipoDe(int i)
{
    // Anything but 0 counts as realised, so callers must pass only 0 or 1.
    return i == 0 ? TipoFluxoCaixa::Previsto : TipoFluxoCaixa::Realizado;
}

} // namespace

// --- The result tables' model.

ModeloFluxoCaixa::ModeloFluxoCaixa(TipoFluxoCaixa tipo, QObject *parent)
    : QAbstractTableModel(parent), tipo_(tipo)
{
}

void ModeloFluxoCaixa::setLinhas(const QList<LinhaFluxoCaixa> &linhas)
{
    // The rows change in number as well as content, so the views are told to read everything
    // again.
    beginResetModel();
    linhas_ = linhas;
    endResetModel();
}

void ModeloFluxoCaixa::setTitulos(const QStringList &titulosPeriodos)
{
    titulos_ = titulosPeriodos;
    // Only the headers are announced, since the titles do not touch the cells.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, kColunaTotal);
}

void ModeloFluxoCaixa::setSemCentavos(bool semCentavos)
{
    // Only the display format changes; the rows keep their full values, and the reset makes the
    // views draw them again.
    beginResetModel();
    semCentavos_ = semCentavos;
    endResetModel();
}

int ModeloFluxoCaixa::rowCount(const QModelIndex &parent) const
{
    // The table is flat: Qt asks with a valid parent for a cell's children, and there are none.
    return parent.isValid() ? 0 : int(linhas_.size());
}

int ModeloFluxoCaixa::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColunaTotal + 1;
}

// Grey rows are the bold ones plus the available balance and the two totals. Rows are recognised
// by their event text, so the texts must stay equal to these constants and functions.
bool ModeloFluxoCaixa::prata(const LinhaFluxoCaixa &l) const
{
    return l.cabecalho() || negrito(l) || l.evento == QString::fromUtf16(kFluxoSaldoDisponivel) ||
           l.evento == TextoTotalEntradas(tipo_) || l.evento == TextoTotalSaidas(tipo_);
}

bool ModeloFluxoCaixa::negrito(const LinhaFluxoCaixa &l) const
{
    return l.cabecalho() || l.evento == QString::fromUtf16(kFluxoLiquido) ||
           l.evento == QString::fromUtf16(kFluxoSaldoAcumulado);
}

QVariant ModeloFluxoCaixa::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= linhas_.size())
        return {};
    const LinhaFluxoCaixa &l = linhas_[index.row()];
    const int c = index.column();
    // Stays empty for the two text columns, and this one variable then serves both the text and
    // the colour. Column 2 reads periodos[0], column 8 reads periodos[6] and column 9 the total.
    std::optional<double> valor;
    if (c >= 2 && c < kColunaTotal)
        valor = l.periodos[c - 2];
    else if (c == kColunaTotal)
        valor = l.total;
    switch (role) {
    case Qt::DisplayRole:
        // Cut to 40 characters for display only; the row keeps the whole text, which the row tests
        // compare.
        if (c == 0)
            return l.evento.left(40);
        if (c == 1)
            return l.operacao;
        // An empty value shows as a blank cell, not as zero.
        return valor ? formatFloat(semCentavos_ ? u"#,##0"_s : u"#,##0.00"_s, *valor) : QString();
    case Qt::TextAlignmentRole:
        return c >= 2 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                      : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
        if (negrito(l)) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::BackgroundRole:
        return prata(l) ? QVariant(kPrata) : QVariant();
    // Text cells have no value and so keep the default colour.
    case Qt::ForegroundRole:
        return valor && *valor < 0 ? QVariant(QColor(Qt::red)) : QVariant();
    default:
        return {};
    }
}

QVariant ModeloFluxoCaixa::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Period headers are aligned left because their titles run over several lines; the others are
    // centred.
    if (role == Qt::TextAlignmentRole)
        return section >= 2 && section < kColunaTotal ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                      : QVariant(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (section == 0)
        return u"Evento"_s;
    if (section == 1)
        return u"OP."_s;
    if (section == kColunaTotal)
        return u"Total"_s;
    // value() gives an empty text beyond the list, so the header works before any title is set:
    // section 2 then reads "Período 1". In a real title each "~" becomes a line break.
    const QString t = titulos_.value(section - 2);
    return t.isEmpty() ? u"Período "_s + QString::number(section - 1) : QString(t).replace(u'~', u'\n');
}

ModeloFluxoAnalitico::ModeloFluxoAnalitico(TipoFluxoCaixa tipo, QObject *parent)
    : QAbstractTableModel(parent), tipo_(tipo)
{
}

void ModeloFluxoAnalitico::setLinhas(const QList<LinhaFluxoAnalitico> &linhas)
{
    beginResetModel();
    linhas_ = linhas;
    endResetModel();
}

int ModeloFluxoAnalitico::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(linhas_.size());
}

int ModeloFluxoAnalitico::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 9;
}

QVariant ModeloFluxoAnalitico::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= linhas_.size())
        return {};
    const LinhaFluxoAnalitico &l = linhas_[index.row()];
    // Rows that open or close a day are told apart by their description. They carry a balance and
    // no document, so their two date columns stay blank.
    const bool dia = l.descricao.contains(u"SALDO TOTAL DO DIA"_s) ||
                     l.descricao.contains(u"SALDO INICIAL DO DIA"_s);
    // Rows with these descriptions show no title number even when the row has one. Which
    // descriptions count depends on whether the list is forecast or realised.
    const bool semTitulo =
        dia || (tipo_ == TipoFluxoCaixa::Previsto
                    ? l.descricao.contains(u"Pedidos a Faturar"_s) ||
                          l.descricao.contains(u"Título a Receber"_s)
                    : l.descricao.contains(u"Títulos Recebidos"_s));
    const int c = index.column();
    // A missing amount gives an empty text, so a debit row shows nothing under credit.
    const auto dinheiro = [](const std::optional<double> &v) {
        return v ? formatFloat(u"#,##0.00"_s, *v) : QString();
    };
    switch (role) {
    case Qt::DisplayRole:
        switch (c) {
        case 0: return dia ? QString() : l.vencimento.toString(u"dd/MM/yyyy"_s);
        case 1: return dia ? QString() : l.vencimentoOrig.toString(u"dd/MM/yyyy"_s);
        case 2: return l.documento.left(10);
        case 3: return l.despFornRec;
        case 4: return semTitulo || !l.titulo ? QString() : QString::number(*l.titulo);
        case 5: return l.descricao;
        case 6: return dinheiro(l.debito);
        case 7: return dinheiro(l.credito);
        default: return dinheiro(l.saldo);
        }
    case Qt::TextAlignmentRole:
        return c >= 6 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                      : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    // Only the row that closes the day is shaded; the one that opens it is not.
    case Qt::BackgroundRole:
        return l.descricao.contains(u"SALDO TOTAL DO DIA"_s) ? QVariant(QColor(Qt::lightGray))
                                                             : QVariant();
    case Qt::ForegroundRole:
        // Only the balance column turns red, whatever the sign of the debit and credit beside it.
        return l.saldo && *l.saldo < 0 && c == 8 ? QVariant(QColor(Qt::red)) : QVariant();
    default:
        return {};
    }
}

QVariant ModeloFluxoAnalitico::headerData(int section, Qt::Orientation orientation,
                                          int role) const
{
    // Alignment, font and the row headers are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList titulos{u"Vencimento"_s,    u"Venc. Orig."_s,
                                     u"Documento"_s,     u"Desp/Fornecedor/Recebimento"_s,
                                     u"Título"_s,        u"Descrição"_s,
                                     u"Valor Débito"_s,  u"Valor Crédito"_s,
                                     u"Saldo"_s};
    // The position in this list is the column number, so it must stay in step with the cases in
    // data() and the widths in processaAnalitico.
    return titulos.value(section);
}

// Returns a new list without the ordinary events that have no total. Separators, headers, the net
// flow, the accumulated balance and the two totals remain in any case, so the frame of the table
// survives even when every event is dropped.
QList<LinhaFluxoCaixa> OcultaEventosSemValor(const QList<LinhaFluxoCaixa> &linhas,
                                             TipoFluxoCaixa tipo)
{
    QStringList ficam{QString::fromUtf16(kFluxoLiquido), QString::fromUtf16(kFluxoSaldoAcumulado),
                      TextoTotalEntradas(tipo), TextoTotalSaidas(tipo)};
    // Only the forecast always keeps the available balance row; in the realised list it needs a
    // total like any other event.
    if (tipo == TipoFluxoCaixa::Previsto)
        ficam << QString::fromUtf16(kFluxoSaldoDisponivel);
    QList<LinhaFluxoCaixa> out;
    for (const LinhaFluxoCaixa &l : linhas)
        if (l.separador() || l.cabecalho() || ficam.contains(l.evento) || l.total)
            out << l;
    return out;
}

QString TituloPeriodoFluxo(const PeriodoFluxoCaixa &p)
{
    // An unset period has no title; the model then falls back on the period number, and
    // montaTitulos hides the column anyway.
    if (!p.dtIni.isValid())
        return {};
    // Each "~" marks where the header breaks, giving three lines: the number, the start and the
    // end. The number is filled in first, so the two dates take the remaining markers.
    return u"Período %1 ~%2 a ~%3"_s.arg(p.periodo)
        .arg(p.dtIni.toString(u"dd/MM/yyyy"_s), p.dtFim.toString(u"dd/MM/yyyy"_s));
}

// --- The window.

TfrmTS_FluxoCaixa1::TfrmTS_FluxoCaixa1(QWidget *parent)
    : TfrmTS_FluxoCaixa1(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmTS_FluxoCaixa1::TfrmTS_FluxoCaixa1(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), dm_(db)
{
    setObjectName(u"frmTS_FluxoCaixa1"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    stbPainel1->setText(u"UF_frmTS_FluxoCaixa1"_s);
    try {
        pausas = LePausasFluxoCaixa();
    } catch (const Error &) {
        // An unreadable workstation store leaves the usual pauses.
    }
    // Every pause of a run goes through this one callable, so replacing it changes the pace of the
    // whole window.
    aguarda = [](int ms) { ui::AguardaPasso(ms); };
    // The models must exist before the pages, because montaPaginaResultado sets them on the
    // tables.
    previsto = new ModeloFluxoCaixa(TipoFluxoCaixa::Previsto, this);
    realizado = new ModeloFluxoCaixa(TipoFluxoCaixa::Realizado, this);
    previstoAnalitico = new ModeloFluxoAnalitico(TipoFluxoCaixa::Previsto, this);
    realizadoAnalitico = new ModeloFluxoAnalitico(TipoFluxoCaixa::Realizado, this);
    pgcFluxoCaixa = new QTabWidget(body());
    pgcFluxoCaixa->setObjectName(u"pgcFluxoCaixa"_s);
    tbsPeriodo = montaPaginaPeriodo();
    tbsDemos = montaPaginaResultado(TipoFluxoCaixa::Previsto);
    tbsRealizado = montaPaginaResultado(TipoFluxoCaixa::Realizado);
    tbsComparativos = montaPaginaComparativos();
    // The order of the tabs matters: other methods use 0 for the periods, 1 for the forecast, 2
    // for the realised flow and 3 for the charts, and get the flow type from the page number minus
    // one.
    pgcFluxoCaixa->addTab(tbsPeriodo, u"Período"_s);
    pgcFluxoCaixa->addTab(tbsDemos, u"Previsão"_s);
    pgcFluxoCaixa->addTab(tbsRealizado, u"Realizado"_s);
    pgcFluxoCaixa->addTab(tbsComparativos, u"Comparativos"_s);
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pgcFluxoCaixa);
    ppmGrid = new QMenu(this);
    ppmGrid->setDefaultAction(ppmGrid->addAction(u":::: Opções de Exibição ::::"_s));
    QMenu *exportar = ppmGrid->addMenu(u"Exportar"_s);
    connect(exportar->addAction(u"Microsoft Excel"_s), &QAction::triggered, this,
            [this] { ui::guarded([this] { MicrosoftExcel1Click(); }); });
    connect(exportar->addAction(u"HTML (Internet)"_s), &QAction::triggered, this, [this] {
        ui::guarded([this] { exportaGrade(int(ui::GridExportType::Html), u'\t'); });
    });
    connect(exportar->addAction(u"Arquivo Texto Colunado"_s), &QAction::triggered, this, [this] {
        ui::guarded([this] { exportaGrade(int(ui::GridExportType::Text), u'\t'); });
    });
    connect(exportar->addAction(u"Arquivo Texto CSV"_s), &QAction::triggered, this, [this] {
        ui::guarded([this] { exportaGrade(int(ui::GridExportType::Text), u','); });
    });
    // No handler is attached; choosing this entry just closes the menu.
    ppmGrid->addAction(u"Sair Configurações do Grid"_s);
    // Both result pages open the same menu, just below the button pressed. The export methods look
    // at the page on show, not at the button.
    for (QPushButton *b : {spbExportar, spbExportarRealizado})
        connect(b, &QPushButton::clicked, this,
                [this, b] { ppmGrid->popup(b->mapToGlobal(QPoint(0, b->height()))); });
    // The base form's actions are wired here, so a toolbar or a button that triggers them takes
    // the same path.
    connect(actGrid, &QAction::triggered, this, [this] { ui::guarded([this] { actGridExecute(); }); });
    connect(actExcluir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actExcluirExecute(); }); });
    resize(1180, 640);
}

TfrmTS_FluxoCaixa1::~TfrmTS_FluxoCaixa1()
{
    dm_.IgnoraValidacaoPeriodos = false;
}

QString TfrmTS_FluxoCaixa1::Caption()
{
    return u":: Fluxo de Caixa ::"_s;
}

int TfrmTS_FluxoCaixa1::company() const
{
    return db::currentCompany();
}

QWidget *TfrmTS_FluxoCaixa1::montaPaginaPeriodo()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    // Pass 0 builds the forecast table and pass 1 the realised one; the captured index later tells
    // gravaCelula which set was edited.
    for (int i = 0; i < 2; ++i) {
        auto *g = caixa(i == 0 ? u"Previsão"_s : u"Realizado"_s, page);
        auto *t = new QTableWidget(kPeriodosFluxoCaixa, 3, g);
        t->setHorizontalHeaderLabels({u"Período"_s, u"Data Inicial"_s, u"Data Final"_s});
        t->verticalHeader()->hide();
        t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        auto *l = new QVBoxLayout(g);
        l->addWidget(t);
        grid->addWidget(g, 0, i);
        (i == 0 ? wwDBGrid1 : wwDBGrid3) = t;
        t->setObjectName(i == 0 ? u"wwDBGrid1"_s : u"wwDBGrid3"_s);
        // itemChanged is sent for cells filled by code too. The carregando_ flag keeps
        // carregaPeriodos from writing back to the database what it has just read.
        connect(t, &QTableWidget::itemChanged, this, [this, i](QTableWidgetItem *item) {
            if (!carregando_)
                ui::guarded([&] { gravaCelula(tipoDe(i), item->row(), item->column()); });
        });
    }
    auto *botoes = new QHBoxLayout;
    spbLimparPeriodo = new QPushButton(u"&Limpar Períodos"_s, page);
    SpeedButton1 = new QPushButton(u"&Processar Consulta"_s, page);
    // The buttons only trigger the actions, so confirmation and processing exist in one place.
    connect(spbLimparPeriodo, &QPushButton::clicked, actExcluir, &QAction::trigger);
    connect(SpeedButton1, &QPushButton::clicked, actGrid, &QAction::trigger);
    lblStatus = new QLabel(page);
    QFont negrito = lblStatus->font();
    negrito.setBold(true);
    lblStatus->setFont(negrito);
    lblStatus->hide();
    prgBar = new QProgressBar(page);
    // The bar has a fixed length; BarraFluxo holds longer runs at this maximum.
    prgBar->setMaximum(300);
    prgBar->setValue(0);
    botoes->addWidget(spbLimparPeriodo);
    botoes->addWidget(SpeedButton1);
    botoes->addWidget(lblStatus);
    botoes->addWidget(prgBar, 1);
    grid->addLayout(botoes, 1, 0, 1, 2);

    auto *filtros = caixa(u"Filtros"_s, page);
    filtros->setObjectName(u"grpFiltros"_s);
    auto *f = new QGridLayout(filtros);
    cbbFilial = new QComboBox(filtros);
    cbbFilial->setMinimumWidth(220);
    auto *filial = new QHBoxLayout;
    filial->addWidget(new QLabel(u"Filial"_s, filtros));
    filial->addWidget(cbbFilial, 1);
    f->addLayout(filial, 0, 0);
    const QStringList simNao{u"Sim"_s, u"Não"_s};
    auto *gSld = caixa(u"Considera Saldo Inicial Disponível"_s, filtros);
    rdgConsSldDisp = radios(gSld, simNao, 0);
    auto *gExib = caixa(u"Tipo de exibição"_s, filtros);
    rdgTipoExib = radios(gExib, {u"Sintético"_s, u"Analítico"_s}, 0);
    auto *gPort = caixa(u"Caixas e Bancos - Portador"_s, filtros);
    cxckhbxCxBncPort = new TRyCheckCombo(gPort);
    // Starts disabled; CarregaPortadores enables it when the filters call for it.
    cxckhbxCxBncPort->setEnabled(false);
    (new QHBoxLayout(gPort))->addWidget(cxckhbxCxBncPort);
    grpPedCompAbe = caixa(u"Considera valores dos Pedidos de Compras em aberto"_s, filtros);
    rdgPedCompAbe = radios(grpPedCompAbe, simNao, 0);
    auto *gVda = caixa(u"Considera valores dos Pedidos de Vendas em aberto"_s, filtros);
    rdgConsPedVdaAbe = radios(gVda, simNao, 0);
    auto *gReg = caixa(u"Regime - Realizado"_s, filtros);
    rdgRegime = radios(gReg, {u"Caixa"_s, u"Competência"_s}, 0);
    grpFormataValores = caixa(u"Formatar exibição dos valores"_s, filtros);
    rdgFormataValores = radios(grpFormataValores,
                               {u"Valores em Reais"_s, u"Valores em Reais sem Centavos"_s}, 0);
    f->addWidget(gSld, 1, 0);
    f->addWidget(gExib, 2, 0);
    f->addWidget(gPort, 3, 0);
    f->addWidget(grpPedCompAbe, 0, 1);
    f->addWidget(gVda, 1, 1);
    f->addWidget(gReg, 2, 1);
    f->addWidget(grpFormataValores, 3, 1);
    grid->addWidget(filtros, 2, 0, 1, 2);
    grid->setRowStretch(0, 1);

    // activated is sent only for a choice by the user. That is why the results are emptied here
    // and not in the handler below, which also runs when code selects a branch.
    connect(cbbFilial, &QComboBox::activated, this, [this] {
        lblFilial->setText(u"Filial: "_s + cbbFilial->currentText());
        lblFilialRealiz->setText(lblFilial->text());
        esvaziaResultados(true, true);
    });
    // Runs for any change of index, so labels and holder list follow the branch selected in
    // FormShow too.
    connect(cbbFilial, &QComboBox::currentIndexChanged, this, [this] {
        lblFilial->setText(u"Filial: "_s + cbbFilial->currentText());
        lblFilialRealiz->setText(lblFilial->text());
        ui::guarded([this] { CarregaPortadores(); });
    });
    // A click on one of these three options empties the forecast but leaves the realised table as
    // it is.
    for (QButtonGroup *g : {rdgConsSldDisp, rdgPedCompAbe, rdgConsPedVdaAbe})
        connect(g, &QButtonGroup::idClicked, this, [this] { esvaziaResultados(true, false); });
    // A second slot on the same group; Qt calls slots in the order they were connected, so the
    // forecast is emptied before the holder list is reloaded.
    connect(rdgConsSldDisp, &QButtonGroup::idClicked, this,
            [this] { ui::guarded([this] { CarregaPortadores(); }); });
    connect(cxckhbxCxBncPort, &TRyCheckCombo::checkedChanged, this,
            [this] { ui::guarded([this] { portadorMarcado(); }); });
    connect(rdgTipoExib, &QButtonGroup::idClicked, this, [this] { rdgTipoExibClick(); });
    connect(rdgFormataValores, &QButtonGroup::idClicked, this,
            [this] { rdgFormataValoresClick(); });
    return page;
}

// Builds either result page with the same code; prev picks the model, the names and, at the end,
// which set of members receives the widgets.
QWidget *TfrmTS_FluxoCaixa1::montaPaginaResultado(TipoFluxoCaixa tipo)
{
    const bool prev = tipo == TipoFluxoCaixa::Previsto;
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    auto *topo = new QHBoxLayout;
    auto *filial = new QLabel(u"Filial: "_s, page);
    auto *valores = new QLabel(page);
    auto *ocultar = new QPushButton(u"Ocultar eventos sem valores"_s, page);
    auto *exportar = new QPushButton(u"Exportar Dados"_s, page);
    topo->addWidget(filial);
    topo->addSpacing(20);
    topo->addWidget(valores);
    topo->addStretch();
    topo->addWidget(ocultar);
    topo->addWidget(exportar);
    auto *grade = new QTableView(page);
    grade->setObjectName(prev ? u"wwDBGrid2"_s : u"wwDBGrid4"_s);
    // This is the synthetic model. An analytic run replaces it, and the next synthetic run puts it
    // back.
    grade->setModel(prev ? previsto : realizado);
    grade->verticalHeader()->hide();
    grade->verticalHeader()->setDefaultSectionSize(20);
    // Tall enough for period titles of three lines.
    grade->horizontalHeader()->setMinimumHeight(54);
    // The window sizes the columns: the event as wide as its texts, the periods alike.
    grade->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    l->addLayout(topo);
    l->addWidget(grade, 1);
    l->addWidget(new QLabel(u"Legenda: E = Efetivo    P = Previsão"_s, page));
    // prev is captured by value because the click comes after this method has returned.
    connect(ocultar, &QPushButton::clicked, this,
            [this, prev] { ui::guarded([&] { spbOcultarClick(!prev); }); });
    (prev ? lblFilial : lblFilialRealiz) = filial;
    (prev ? lblVlrReais : lblVlrReaisRealiz) = valores;
    (prev ? spbOcultar : spbOcultarRealizado) = ocultar;
    (prev ? spbExportar : spbExportarRealizado) = exportar;
    (prev ? wwDBGrid2 : wwDBGrid4) = grade;
    return page;
}

QWidget *TfrmTS_FluxoCaixa1::montaPaginaComparativos()
{
    auto *page = new QWidget;
    auto *g = new QGridLayout(page);
    dbchtEvolSaldo = report::newChartView(u"dbchtEvolSaldo"_s, page);
    dbchtSaidas = report::newChartView(u"dbchtSaidas"_s, page);
    dbchtTotSaiEnt = report::newChartView(u"dbchtTotSaiEnt"_s, page);
    dbchtSaidaIndiv = report::newChartView(u"dbchtSaidaIndiv"_s, page);
    cbbTipo = new QComboBox(page);
    cbbTipo->addItems({u"Previsão"_s, u"Realizado"_s});
    wwdbspQtdFreq = new QSpinBox(page);
    // The lower limit of 1 is also the value MontaGraficos resets the box to.
    wwdbspQtdFreq->setRange(1, 10);
    cbbAnalTipo = new QComboBox(page);
    cbbAnalTipo->addItems({u"Previsão"_s, u"Realizado"_s});
    cbbSaidas = new QComboBox(page);
    cbbSaidas->setMinimumWidth(220);
    auto *selSaidas = new QHBoxLayout;
    selSaidas->addWidget(cbbTipo);
    selSaidas->addWidget(wwdbspQtdFreq);
    selSaidas->addStretch();
    auto *selBarras = new QHBoxLayout;
    selBarras->addWidget(cbbAnalTipo);
    selBarras->addStretch();
    auto *selEvento = new QHBoxLayout;
    selEvento->addWidget(new QLabel(u"Realizado"_s, page));
    selEvento->addWidget(cbbSaidas);
    selEvento->addStretch();
    g->addWidget(dbchtEvolSaldo, 1, 0);
    g->addLayout(selSaidas, 0, 1);
    g->addWidget(dbchtSaidas, 1, 1);
    g->addLayout(selBarras, 2, 0);
    g->addWidget(dbchtTotSaiEnt, 3, 0);
    g->addLayout(selEvento, 2, 1);
    g->addWidget(dbchtSaidaIndiv, 3, 1);
    connect(cbbTipo, &QComboBox::activated, this, [this] { ui::guarded([this] { MontaGraficoSaidas(); }); });
    // valueChanged also fires when code sets the value, so MontaGraficos blocks it during its
    // reset.
    connect(wwdbspQtdFreq, &QSpinBox::valueChanged, this,
            [this] { ui::guarded([this] { MontaGraficoSaidas(); }); });
    connect(cbbAnalTipo, &QComboBox::activated, this, [this] { MontaGraficoPagarReceber(); });
    // This one too reacts to code filling the list, hence the blocker in MontaGraficos.
    connect(cbbSaidas, &QComboBox::currentIndexChanged, this, [this] { MontaGraficoEvento(); });
    return page;
}

void TfrmTS_FluxoCaixa1::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // Qt sends a show event each time the window reappears. The preparation runs only the first
    // time, as it would otherwise go back to the first branch and empty the results.
    if (!mostrado_) {
        mostrado_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TfrmTS_FluxoCaixa1::FormShow()
{
    dm_.IgnoraValidacaoPeriodos = false;
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    PreencheComboFiliais(db_, app::lookupScope(db_, company(), usuario.userCode), true, cbbFilial);
    // Every branch first, also for a user whose lists carry no "all" item.
    if (cbbFilial->count() == 0 || !cbbFilial->itemData(0).isNull())
        cbbFilial->insertItem(0, u"000-TODAS"_s);
    cbbFilial->setCurrentIndex(0);
    lblVlrReais->setText(rdgFormataValores->checkedButton()->text());
    lblVlrReaisRealiz->setText(lblVlrReais->text());
    lblFilial->setText(u"Filial: "_s + cbbFilial->currentText());
    lblFilialRealiz->setText(lblFilial->text());
    pgcFluxoCaixa->setCurrentIndex(0);
    // The age of the stored periods is judged by the first forecast period alone.
    const QList<PeriodoFluxoCaixa> ps = dm_.Periodos(company(), TipoFluxoCaixa::Previsto);
    const QDate hoje = db::DataServidor(db_).date();
    // Periods left from an earlier day are cleared (this company's only).
    if (ps.isEmpty() || !ps.first().dtIni.isValid() || ps.first().dtIni < hoje)
        LimpaPeriodos();
    else
        carregaPeriodos();
    esvaziaResultados(true, true);
}

void TfrmTS_FluxoCaixa1::carregaPeriodos()
{
    // Held until both tables are filled, so that none of the setItem calls below reaches
    // gravaCelula.
    carregando_ = true;
    for (int i = 0; i < 2; ++i) {
        periodos_[i] = dm_.Periodos(company(), tipoDe(i));
        QTableWidget *t = i == 0 ? wwDBGrid1 : wwDBGrid3;
        for (int r = 0; r < kPeriodosFluxoCaixa; ++r) {
            // A period missing from the database still gets its row, with its number and blank
            // dates: row 0 becomes period 1.
            const PeriodoFluxoCaixa p = periodos_[i].value(r, PeriodoFluxoCaixa{r + 1, {}, {}});
            auto *n = new QTableWidgetItem(QString::number(p.periodo));
            // The number identifies the period, so the user may not edit it.
            n->setFlags(n->flags() & ~Qt::ItemIsEditable);
            t->setItem(r, 0, n);
            for (int c = 1; c <= 2; ++c) {
                auto *d = new QTableWidgetItem;
                // Stored as a date and not as text, so the table opens a date editor and
                // gravaCelula can read it back with toDate.
                d->setData(Qt::EditRole, c == 1 ? p.dtIni : p.dtFim);
                t->setItem(r, c, d);
            }
        }
    }
    carregando_ = false;
}

// Stores one edited row. It reads both dates from the table whichever was typed, checks them, and
// writes to the database only if the check passes.
void TfrmTS_FluxoCaixa1::gravaCelula(TipoFluxoCaixa tipo, int linha, int coluna)
{
    // Column 0 is the period number, which holds nothing to store.
    if (coluna < 1)
        return;
    const int i = tipo == TipoFluxoCaixa::Previsto ? 0 : 1;
    QTableWidget *t = i == 0 ? wwDBGrid1 : wwDBGrid3;
    PeriodoFluxoCaixa p = periodos_[i].value(linha, PeriodoFluxoCaixa{linha + 1, {}, {}});
    p.dtIni = t->item(linha, 1) ? t->item(linha, 1)->data(Qt::EditRole).toDate() : QDate();
    p.dtFim = t->item(linha, 2) ? t->item(linha, 2)->data(Qt::EditRole).toDate() : QDate();
    const QDate hoje = db::DataServidor(db_).date();
    if (const auto erro = VerificaPeriodoEditado(p, tipo, hoje)) {
        MensagemSistema(*erro, u"I"_s);
        // Reloading from the database undoes the refused date on the screen.
        carregaPeriodos();
        return;
    }
    // The whole check runs when the flow is processed.
    dm_.IgnoraValidacaoPeriodos = true;
    dm_.GravaPeriodo(company(), tipo, p);
    // The copy in memory is read again because titles, charts and the spreadsheet take the periods
    // from it.
    periodos_[i] = dm_.Periodos(company(), tipo);
}

// Clears the stored periods of both types for the current company, then reloads so that tables and
// periodos_ show what is left.
void TfrmTS_FluxoCaixa1::LimpaPeriodos()
{
    esvaziaResultados(true, false);
    LimpaPeriodosFluxoCaixa(db_, company(), TipoFluxoCaixa::Previsto);
    LimpaPeriodosFluxoCaixa(db_, company(), TipoFluxoCaixa::Realizado);
    carregaPeriodos();
}

void TfrmTS_FluxoCaixa1::actExcluirExecute()
{
    if (ConfirmacaoSistema(u"Deseja limpar os períodos?"_s))
        LimpaPeriodos();
}

// Reads the filters as they stand now. In the yes/no groups id 0 is "Sim", so each test against 0
// means that the item is considered.
OpcoesFluxoCaixa TfrmTS_FluxoCaixa1::opcoes() const
{
    OpcoesFluxoCaixa o;
    // An entry without data converts to 0.
    o.codFil = cbbFilial->currentData().toInt();
    o.consideraSaldoDisponivel = rdgConsSldDisp->checkedId() == 0;
    o.consideraPedidosCompra = rdgPedCompAbe->checkedId() == 0;
    o.consideraPedidosVenda = rdgConsPedVdaAbe->checkedId() == 0;
    o.regime = rdgRegime->checkedId() == 1 ? RegimeFluxoCaixa::Competencia : RegimeFluxoCaixa::Caixa;
    o.formato = rdgFormataValores->checkedId() == 1 ? FormatoValoresFluxo::ReaisSemCentavos
                                                     : FormatoValoresFluxo::Reais;
    return o;
}

// Empties the stored result together with its model; clearing only one would leave spbOcultarClick
// and the charts working on rows the table no longer shows.
void TfrmTS_FluxoCaixa1::esvaziaResultados(bool prev, bool real)
{
    if (prev) {
        resultado_.previsto.clear();
        previsto->setLinhas({});
    }
    if (real) {
        resultado_.realizado.clear();
        realizado->setLinhas({});
    }
}

namespace {

// Feeds the window's bar and status from the run's steps, and the job's own figures (its
// progress dialog) from the same; a cancel asked there stops the work at its next step. The
// work runs on the main thread (no connection of its own), so the widgets may be touched here.
class BarraFluxo final : public jobs::JobObserver {
public:
    // Keeps references and plain pointers without owning anything, so the job control and both
    // widgets must outlive it.
    BarraFluxo(jobs::JobControl &job, QProgressBar *barra, QLabel *status)
        : job_(job), barra_(barra), status_(status)
    {
    }
    void jobChanged(jobs::JobControl &c) override
    {
        // Only differences are handed on, so the outer job is not notified again for an unchanged
        // maximum or status.
        if (c.maximum() != job_.maximum())
            job_.setMaximum(c.maximum());
        if (c.status() != job_.status())
            job_.setStatus(c.status());
        // advance takes a step, not a position: with the outer job at 40 and the run at 43 it
        // advances 3. A position that falls back is ignored.
        if (c.position() > job_.position())
            job_.advance(c.position() - job_.position());
        barra_->setValue(qMin(c.position(), barra_->maximum()));
        // An empty status leaves the last text on the label.
        if (!c.status().isEmpty())
            status_->setText(c.status());
        // repaint draws at once; the work holds the main thread, so an ordinary update would wait
        // for the event loop.
        barra_->repaint();
        status_->repaint();
        // The cancel is asked of the outer job, while the work checks the inner one, so it has to
        // be carried across.
        if (job_.cancelRequested())
            c.requestCancel();
    }

private:
    jobs::JobControl &job_;
    QProgressBar *barra_;
    QLabel *status_;
};

// The status first: the observer then hands on a cancel asked during the last pause.
void passoVisivel(jobs::JobControl &c, const QString &status)
{
    c.setStatus(status);
    c.checkCancel();
    c.advance();
}

} // namespace

// Ends each run the same way, whether it finished, failed or was refused: the final pause leaves
// the bar visible for a moment before it is reset and the label hidden.
void TfrmTS_FluxoCaixa1::terminaExecucao()
{
    repaint();
    aguarda(pausas.finalMs);
    prgBar->setValue(0);
    lblStatus->hide();
}

// Validates both sets of periods, then runs either the analytic or the synthetic flow as a job.
// The stored results are replaced only when the job completes; a failed or cancelled run returns
// before touching them.
void TfrmTS_FluxoCaixa1::actGridExecute()
{
    // Noted before the run, because the page changes at the end and the answer decides whether
    // events without values are hidden.
    const bool daPaginaPeriodo = pgcFluxoCaixa->currentIndex() == 0;
    // The forecast is checked first, and the first error stops everything before any work starts.
    for (TipoFluxoCaixa tipo : {TipoFluxoCaixa::Previsto, TipoFluxoCaixa::Realizado})
        if (const auto erro = dm_.ValidaPeriodosFluxoCaixa(company(), tipo)) {
            MensagemSistema(*erro, u"I"_s);
            terminaExecucao();
            return;
        }
    lblStatus->setText(u"Aguarde..."_s);
    lblStatus->show();
    const QDate hoje = db::DataServidor(db_).date();
    if (rdgTipoExib->checkedId() == 1) {
        processaAnalitico(hoje);
        return;
    }
    // An analytic run may have left its own models in the tables, so the synthetic ones are put
    // back.
    wwDBGrid2->setModel(previsto);
    wwDBGrid4->setModel(realizado);
    // The options are read once, before the job, so the whole run uses the same filters.
    const OpcoesFluxoCaixa o = opcoes();
    const int emp = company();
    ResultadoFluxoCaixa r;
    jobs::Job job;
    job.titulo = u"Fluxo de Caixa"_s;
    job.banco = &db_;
    // Captures the locals by reference: r, o and emp must live until runJob returns, and r is read
    // only after that.
    job.trabalho = [&](db::Database &db, jobs::JobControl &c) {
        // barra has to be declared before passos, which keeps a pointer to it; locals are
        // destroyed in reverse order, so the observer outlives the control that notifies it.
        BarraFluxo barra(c, prgBar, lblStatus);
        jobs::JobControl passos(&barra);
        r = ProcessaFluxoCaixa(db, emp, hoje, o, &passos);
        // The rows at the eye's pace once the run has committed: no lock waits on a pause.
        for (const QString &status : PassosVisiveisFluxoCaixa(r)) {
            passoVisivel(passos, status);
            aguarda(pausas.linhaMs);
        }
    };
    const jobs::JobOutcome fim = jobs::runJob(job);
    terminaExecucao();
    // Reloaded even after a failure or a cancel, so the period tables show what the database holds
    // now.
    carregaPeriodos();
    if (fim.falhou())
        MensagemSistema(fim.mensagem, u"E"_s);
    // A cancelled job ends here without a message; only a failure shows one.
    if (!fim.concluido())
        return;
    resultado_ = r;
    // A run started from the period page hides the events without values straight away, so the
    // buttons must offer to show them. A run started from a result page keeps the full list, which
    // is how spbOcultarClick brings hidden rows back.
    if (daPaginaPeriodo) {
        spbOcultar->setText(u"Ocultar eventos sem valores"_s);
        spbOcultarRealizado->setText(spbOcultar->text());
        resultado_.previsto = OcultaEventosSemValor(resultado_.previsto, TipoFluxoCaixa::Previsto);
        resultado_.realizado =
            OcultaEventosSemValor(resultado_.realizado, TipoFluxoCaixa::Realizado);
        spbOcultar->setText(u"Exibir eventos sem valores"_s);
        spbOcultarRealizado->setText(spbOcultar->text());
    }
    mostraResultado();
    pgcFluxoCaixa->setCurrentIndex(1);
    // Comes last because the charts read resultado_ and periodos_, and so also follow the rows
    // left after hiding.
    MontaGraficos();
}

// The detailed counterpart of the synthetic run: its rows go straight into the analytic models,
// and neither resultado_ nor the charts are touched.
void TfrmTS_FluxoCaixa1::processaAnalitico(const QDate &hoje)
{
    OpcoesFluxoAnalitico o;
    o.codFil = cbbFilial->currentData().toInt();
    o.consideraSaldoDisponivel = rdgConsSldDisp->checkedId() == 0;
    o.consideraPedidosVenda = rdgConsPedVdaAbe->checkedId() == 0;
    o.regime = rdgRegime->checkedId();
    // Only the holders that portadorMarcado accepted are in this list.
    o.portadores = marcados_;
    const int emp = company();
    ResultadoFluxoAnalitico r;
    jobs::Job job;
    job.titulo = u"Fluxo de Caixa"_s;
    job.banco = &db_;
    job.trabalho = [&](db::Database &db, jobs::JobControl &c) {
        BarraFluxo barra(c, prgBar, lblStatus);
        jobs::JobControl passos(&barra);
        passos.setMaximum(kMaximoBarraFluxo);
        r = ProcessaFluxoAnalitico(db, emp, hoje, o);
        // The work is already done at this point; the loop takes one step for each row of both
        // lists, so the bar moves at a visible pace and a cancel can still be noticed.
        for (qsizetype i = 0; i < r.previsto.size() + r.realizado.size(); ++i) {
            passoVisivel(passos, u"Processando Dados..."_s);
            aguarda(pausas.linhaAnaliticoMs);
        }
        // Fills what is left of the bar. With 40 rows it steps on from 40 to the maximum; with
        // more rows than the maximum it does not run at all.
        while (passos.position() < kMaximoBarraFluxo) {
            passos.advance();
            passos.checkCancel();
            aguarda(pausas.linhaAnaliticoMs);
        }
    };
    const jobs::JobOutcome fim = jobs::runJob(job);
    terminaExecucao();
    carregaPeriodos();
    if (fim.falhou())
        MensagemSistema(fim.mensagem, u"E"_s);
    if (!fim.concluido())
        return;
    previstoAnalitico->setLinhas(r.previsto);
    realizadoAnalitico->setLinhas(r.realizado);
    wwDBGrid2->setModel(previstoAnalitico);
    wwDBGrid4->setModel(realizadoAnalitico);
    // One width for each of the nine columns. The first entry is not used, because column 0 is
    // sized to its contents.
    const int larguras[] = {78, 78, 76, 200, 50, 150, 90, 90, 90};
    for (QTableView *g : {wwDBGrid2, wwDBGrid4})
        for (int c = 0; c < 9; ++c) {
            // A synthetic run hides the columns of unused periods, and the same positions hold
            // other data here, so each one is shown again.
            g->setColumnHidden(c, false);
            if (c > 0)
                g->setColumnWidth(c, larguras[c]);
        }
    pgcFluxoCaixa->setCurrentIndex(1);
}

void TfrmTS_FluxoCaixa1::montaTitulos()
{
    for (int i = 0; i < 2; ++i) {
        QStringList titulos;
        QTableView *grade = i == 0 ? wwDBGrid2 : wwDBGrid4;
        for (int n = 0; n < kPeriodosFluxoCaixa; ++n) {
            const PeriodoFluxoCaixa p = periodos_[i].value(n);
            titulos << TituloPeriodoFluxo(p);
            // The third period (n = 2) is column 4; without a start date its column is hidden, and
            // it reappears as soon as the period has one.
            grade->setColumnHidden(2 + n, !p.dtIni.isValid());
        }
        // A model reset gives the sections their default widths back.
        grade->setColumnWidth(1, 34);
        // The upper bound is inclusive, so the total gets the same width as the periods.
        for (int c = 2; c <= kColunaTotal; ++c)
            grade->setColumnWidth(c, 84);
        (i == 0 ? previsto : realizado)->setTitulos(titulos);
    }
}

// Sends resultado_ to the tables. montaTitulos has to come last, since each reset above undoes the
// column widths it sets.
void TfrmTS_FluxoCaixa1::mostraResultado()
{
    const bool semCentavos = rdgFormataValores->checkedId() == 1;
    previsto->setSemCentavos(semCentavos);
    realizado->setSemCentavos(semCentavos);
    previsto->setLinhas(resultado_.previsto);
    realizado->setLinhas(resultado_.realizado);
    montaTitulos();
}

// The caption of the button is the state: "Ocultar" means that the full list is on show. Both
// buttons change together, and both lists are filtered whichever was pressed.
void TfrmTS_FluxoCaixa1::spbOcultarClick(bool doRealizado)
{
    QPushButton *b = doRealizado ? spbOcultarRealizado : spbOcultar;
    // With no rows there is nothing to hide, and the captions stay as they are.
    if ((doRealizado ? resultado_.realizado : resultado_.previsto).isEmpty())
        return;
    // Disabled until the end, so a second click cannot start the same change while a run is going
    // on.
    b->setEnabled(false);
    if (b->text() == u"Ocultar eventos sem valores"_s) {
        spbOcultar->setText(u"Exibir eventos sem valores"_s);
        spbOcultarRealizado->setText(spbOcultar->text());
        // The rows are dropped from resultado_ itself and no copy is kept, so showing them again
        // takes a new run.
        resultado_.previsto = OcultaEventosSemValor(resultado_.previsto, TipoFluxoCaixa::Previsto);
        resultado_.realizado =
            OcultaEventosSemValor(resultado_.realizado, TipoFluxoCaixa::Realizado);
        mostraResultado();
    } else {
        spbOcultar->setText(u"Ocultar eventos sem valores"_s);
        spbOcultarRealizado->setText(spbOcultar->text());
        const int pagina = pgcFluxoCaixa->currentIndex();
        // actGridExecute hides events when it starts from page 0, which would undo this click, so
        // it is moved to a result page first.
        pgcFluxoCaixa->setCurrentIndex(pagina == 0 ? 1 : pagina);
        actGridExecute();
    }
    (doRealizado ? wwDBGrid4 : wwDBGrid2)->scrollToTop();
    b->setEnabled(true);
}

void TfrmTS_FluxoCaixa1::CarregaPortadores()
{
    const int fil = cbbFilial->currentData().toInt();
    // The list is offered only for one chosen branch, with the available balance considered and in
    // the analytic view; "all branches" gives 0 and turns it off.
    const bool liga =
        fil != 0 && rdgConsSldDisp->checkedId() == 0 && rdgTipoExib->checkedId() == 1;
    cxckhbxCxBncPort->setEnabled(liga);
    if (!liga)
        return;
    // Clearing and filling could send checkedChanged, which would lead portadorMarcado to ask for
    // passwords.
    const QSignalBlocker b(cxckhbxCxBncPort);
    cxckhbxCxBncPort->clearItems();
    // A new list starts with no accepted holder, so each one has to be confirmed again.
    marcados_.clear();
    QSqlQuery q = db_.exec(u"SELECT COD_PORT, DESCRICAO FROM CX_PORTADOR WHERE COD_EMP = ? AND"
                           " COD_FIL = ? ORDER BY COD_PORT"_s,
                           {company(), fil});
    // Holder 7 called "CAIXA" is listed as "007-CAIXA"; the bare number goes along as item data,
    // which is what the other methods read.
    while (q.next())
        cxckhbxCxBncPort->addCheckItem(u"%1-%2"_s.arg(q.value(0).toInt(), 3, 10, QChar(u'0'))
                                           .arg(q.value(1).toString().trimmed()),
                                       q.value(0).toInt());
}

// True only when the holder exists in the branch and the typed text fits: a holder without a
// password accepts nothing but an empty text, and one with a password needs the check to answer
// Concedida.
bool TfrmTS_FluxoCaixa1::ValidaSenhaPortador(int codPort, int codFil, const QString &digitada)
{
    if (db_.scalar(u"SELECT 1 FROM CX_PORTADOR WHERE COD_EMP = ? AND COD_FIL = ? AND"
                   " COD_PORT = ?"_s,
                   {company(), codFil, codPort})
            .isNull())
        return false;
    if (!PortadorTemSenha(db_, company(), codFil, codPort))
        return digitada.isEmpty();
    return VerificaSenhaPortador(db_, company(), codFil, codPort, digitada, windowTitle()) ==
           app::ResultadoLiberacao::Concedida;
}

// Asks for a password for each newly ticked holder and unticks those refused. With 1 and 2
// accepted before and 1 and 3 ticked now, only 3 is asked for; the new list is 1 and 3, or just 1
// if 3 is refused.
void TfrmTS_FluxoCaixa1::portadorMarcado()
{
    const QList<int> antes = marcados_;
    for (int i = 0; i < cxckhbxCxBncPort->itemCount(); ++i) {
        const int port = cxckhbxCxBncPort->itemData(i).toInt();
        // Holders accepted earlier are not asked for again while they stay ticked.
        if (!cxckhbxCxBncPort->isChecked(i) || antes.contains(port))
            continue;
        const QString item = cxckhbxCxBncPort->itemText(i);
        const std::optional<QString> senha =
            PerguntaSenha(u"Senha "_s + item, u"Digite a senha: "_s);
        // No value means that the prompt was cancelled: the tick goes without a message. A wrong
        // password also shows one.
        if (!senha || !ValidaSenhaPortador(port, cbbFilial->currentData().toInt(), *senha)) {
            if (senha)
                MensagemSistema(u"Senha incorreta! Operação cancelada."_s, u"E"_s);
            // Without the blocker, unticking would send checkedChanged and enter this method again
            // in the middle of its loop.
            const QSignalBlocker b(cxckhbxCxBncPort);
            cxckhbxCxBncPort->setChecked(i, false);
        }
    }
    // Rebuilt from the ticks that remain, so a holder the user unticked drops out and will be
    // asked for next time.
    marcados_.clear();
    for (const QVariant &v : cxckhbxCxBncPort->checkedData())
        marcados_ << v.toInt();
}

void TfrmTS_FluxoCaixa1::rdgTipoExibClick()
{
    const bool analitico = rdgTipoExib->checkedId() == 1;
    CarregaPortadores();
    // An analytic run draws no charts, so page 3 is hidden for it, and the two options that run
    // does not read are disabled.
    pgcFluxoCaixa->setTabVisible(3, !analitico);
    grpFormataValores->setEnabled(!analitico);
    grpPedCompAbe->setEnabled(!analitico);
}

void TfrmTS_FluxoCaixa1::rdgFormataValoresClick()
{
    // The format is also one of the run's options, so results and charts made with the other
    // choice are dropped rather than just redrawn.
    esvaziaResultados(true, true);
    for (QChartView *v : {dbchtEvolSaldo, dbchtSaidas, dbchtTotSaiEnt, dbchtSaidaIndiv})
        v->chart()->removeAllSeries();
    lblVlrReais->setText(rdgFormataValores->checkedButton()->text());
    lblVlrReaisRealiz->setText(lblVlrReais->text());
    // The models switch at once, although they are empty, so they already match the new label.
    previsto->setSemCentavos(rdgFormataValores->checkedId() == 1);
    realizado->setSemCentavos(rdgFormataValores->checkedId() == 1);
}

void TfrmTS_FluxoCaixa1::MicrosoftExcel1Click()
{
    // The analytic lists go out both, as SYLK files, from any page.
    if (wwDBGrid2->model() == previstoAnalitico) {
        for (const auto &[grade, nome] : {std::pair{wwDBGrid2, u"previsao.slk"_s},
                                          std::pair{wwDBGrid4, u"realizado.slk"_s}}) {
            const QString arquivo = homePath(nome);
            ui::exportGrid(*grade, ui::GridExportType::Sylk, arquivo);
            ui::openExportedFile(arquivo);
        }
        return;
    }
    // Only the two result pages have something to export; on any other page nothing happens.
    const int pagina = pgcFluxoCaixa->currentIndex();
    if (pagina != 1 && pagina != 2)
        return;
    // Page 1 is the forecast and page 2 the realised flow, so the page minus one indexes the type
    // and the periods.
    const TipoFluxoCaixa tipo = tipoDe(pagina - 1);
    const bool prev = tipo == TipoFluxoCaixa::Previsto;
    const QString arquivo =
        homePath(prev ? u"fluxocaixa_previsao.xlsx"_s : u"fluxocaixa_realizado.xlsx"_s);
    // Takes the rows from the model, so events hidden on the screen are missing from the
    // spreadsheet too.
    PlanilhaFluxoCaixa(prev ? previsto->linhas() : realizado->linhas(), tipo,
                       periodos_[pagina - 1],
                       {(prev ? lblFilial : lblFilialRealiz)->text(),
                        (prev ? lblVlrReais : lblVlrReaisRealiz)->text()})
        .save(arquivo);
    ui::openExportedFile(arquivo);
}

// The separator also selects the file name: a comma gives the CSV file, a tab the plain text one.
// For HTML the format decides the name and the separator is not looked at.
void TfrmTS_FluxoCaixa1::exportaGrade(int tipo, QChar separador)
{
    const int pagina = pgcFluxoCaixa->currentIndex();
    if (pagina != 1 && pagina != 2)
        return;
    const auto t = ui::GridExportType(tipo);
    const QString arquivo = homePath(t == ui::GridExportType::Html ? u"exportgrid.html"_s
                                     : separador == u','         ? u"export.csv"_s
                                                                 : u"export.txt"_s);
    QTableView *grade = pagina == 1 ? wwDBGrid2 : wwDBGrid4;
    // The title travels as a dynamic property of the table and is set again before each export, so
    // it carries the current branch and format labels.
    grade->setProperty("exportTitle",
                       (pagina == 1 ? u"Fluxo de Caixa - Previsão / "_s + lblFilial->text() +
                                          u" / "_s + lblVlrReais->text()
                                    : u"Fluxo de Caixa - Realizado / "_s +
                                          lblFilialRealiz->text() + u" / "_s +
                                          lblVlrReaisRealiz->text()));
    ui::exportGrid(*grade, t, arquivo, separador);
    ui::openExportedFile(arquivo);
}

namespace {

// Seven period names side by side: upright in a smaller face, so each is read whole.
void inclinaRotulos(QAbstractAxis *eixo)
{
    QFont f = eixo->labelsFont();
    f.setPointSizeF(7);
    eixo->setLabelsFont(f);
    eixo->setLabelsAngle(-90);
}

// Lines over the seven periods' labels; a series only where it has points.
void desenhaLinhas(QChart *chart, const QString &titulo,
                   const QList<std::pair<QString, QList<PontoFluxo>>> &series,
                   const QList<QColor> &cores)
{
    // The chart object is reused from run to run, so the earlier series and axes are removed
    // first; otherwise they would pile up.
    chart->removeAllSeries();
    for (QAbstractAxis *a : chart->axes())
        chart->removeAxis(a);
    chart->setTitle(titulo);
    auto *x = new QCategoryAxis;
    // Puts label n exactly under x = n, where the point is; by default a category label is centred
    // between two limits.
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int n = 1; n <= kPeriodosFluxoCaixa; ++n)
        x->append(RotuloPeriodoGrafico(n), n);
    x->setRange(1, kPeriodosFluxoCaixa);
    auto *y = new QValueAxis;
    y->setLabelFormat(u"%.0f"_s);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Both start at 0, so the zero line is always inside the range: values from 200 to 500 give an
    // axis from 0 to 500.
    double menor = 0, maior = 0;
    for (qsizetype i = 0; i < series.size(); ++i) {
        auto *s = new QLineSeries;
        s->setName(series[i].first);
        QPen pen(cores.value(i));
        pen.setWidth(2);
        s->setPen(pen);
        for (const PontoFluxo &p : series[i].second) {
            // The position comes from the last word of the label, so a label ending in " 3" lands
            // on x = 3. Labels must therefore end in the period number.
            s->append(p.rotulo.section(u' ', -1).toInt(), p.valor);
            menor = std::min(menor, p.valor);
            maior = std::max(maior, p.valor);
        }
        // The series must be in the chart before it can be attached to its axes.
        chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    // When all values are zero, or there are none, the axis runs from 0 to 1 instead of having no
    // height.
    y->setRange(menor, maior == menor ? menor + 1 : maior);
    // On a span below 5, whole numbers would repeat along the axis, so two decimals are shown.
    if (maior - menor < 5)
        y->setLabelFormat(u"%.2f"_s);
    inclinaRotulos(x);
}

} // namespace

// Draws all four charts after a synthetic run. The selectors it resets are blocked meanwhile, and
// each chart is then drawn by an explicit call.
void TfrmTS_FluxoCaixa1::MontaGraficos()
{
    desenhaLinhas(dbchtEvolSaldo->chart(),
                  u"Saldo Acumulado por Período - Previsão X Realizado"_s,
                  {{u"Previsão"_s, PontosSaldoAcumulado(resultado_.previsto)},
                   {u"Realizado"_s, PontosSaldoAcumulado(resultado_.realizado)}},
                  {Qt::red, Qt::darkGreen});
    {
        // Resetting the box would draw the expenses chart once through its signal and again two
        // lines below.
        const QSignalBlocker b(wwdbspQtdFreq);
        wwdbspQtdFreq->setValue(1);
    }
    MontaGraficoSaidas();
    MontaGraficoPagarReceber();
    // Stays in force to the end of the method, so filling the list does not draw the event chart
    // for entries that are only passing through.
    const QSignalBlocker b(cbbSaidas);
    cbbSaidas->clear();
    cbbSaidas->addItems(EventosGraficoRealizado(resultado_.realizado));
    // With no events the index is -1 and the text empty, which MontaGraficoEvento draws as a chart
    // without points.
    cbbSaidas->setCurrentIndex(cbbSaidas->count() > 0 ? 0 : -1);
    MontaGraficoEvento();
}

// Unlike the other charts, this one queries the database again instead of reading resultado_, so
// it follows the filters as they stand now.
void TfrmTS_FluxoCaixa1::MontaGraficoSaidas()
{
    const int tipo = cbbTipo->currentIndex() == 1 ? 1 : 0;
    const QList<PeriodoFluxoCaixa> &ps = periodos_[tipo];
    QDate ini, fim;
    // One range covers all used periods, from the earliest start to the latest end. Periods for
    // days 1 to 5 and 10 to 15 query days 1 to 15, gap included.
    for (const PeriodoFluxoCaixa &p : ps)
        if (p.usado()) {
            if (!ini.isValid() || p.dtIni < ini)
                ini = p.dtIni;
            if (!fim.isValid() || p.dtFim > fim)
                fim = p.dtFim;
        }
    fatiasSaidas.clear();
    // Without a used period there is no range to ask for, and the pie is drawn empty.
    if (ini.isValid()) {
        const OpcoesFluxoCaixa o = opcoes();
        // The routine gets the button ids as they are, so for the open orders 0 means "Sim". The
        // regime option counts only for the realised flow; the forecast always sends 1.
        fatiasSaidas = FatiasSaidas(
            SP_ERP_CONS_DESP_GRAFICO_FXCAIXA(
                db_, {.PCOD_EMP = company(),
                      .PCOD_DIV = o.codFil,
                      .PTIPO = tipo,
                      .PDT_INI = ini,
                      .PDT_FIM = fim,
                      .PREGIME = tipo == 1 ? rdgRegime->checkedId() : 1,
                      .PCONS_PEDABE = rdgPedCompAbe->checkedId()}),
            wwdbspQtdFreq->value());
    }
    report::Chart c;
    c.kind = report::ChartKind::Pie;
    c.title = u"Análise de Saídas do Fluxo de Caixa"_s;
    c.percentMarks = true;
    report::ChartSeries s;
    s.name = u"Saídas"_s;
    for (const PontoFluxo &p : fatiasSaidas) {
        c.categories << p.rotulo;
        s.values << p.valor;
    }
    c.series << s;
    report::buildChart(dbchtSaidas->chart(), c);
    // The slices show their shares; the legend names them.
    const QList<QLegendMarker *> marcas = dbchtSaidas->chart()->legend()->markers();
    // Bounded by both lists, as the number of markers is decided by the chart and need not equal
    // the number of slices.
    for (qsizetype i = 0; i < marcas.size() && i < c.categories.size(); ++i)
        marcas[i]->setLabel(c.categories[i]);
}

// Draws from resultado_ alone, so changing the selector needs no new run and no query.
void TfrmTS_FluxoCaixa1::MontaGraficoPagarReceber()
{
    const bool real = cbbAnalTipo->currentIndex() == 1;
    barras = BarrasFluxo(real ? resultado_.realizado : resultado_.previsto,
                         real ? TipoFluxoCaixa::Realizado : TipoFluxoCaixa::Previsto);
    report::Chart c;
    c.kind = report::ChartKind::Bars;
    c.title = u"Análise Pagamento/Recebimento"_s;
    c.valueMarks = false;
    report::ChartSeries pagar{u"Pagar"_s, Qt::red, {}};
    report::ChartSeries receber{u"Receber"_s, Qt::darkGreen, {}};
    // Every period gets a pair of bars, used or not; index n belongs to period n + 1.
    for (int n = 0; n < kPeriodosFluxoCaixa; ++n) {
        c.categories << RotuloPeriodoGrafico(n + 1);
        pagar.values << barras.pagar[n];
        receber.values << barras.receber[n];
    }
    c.series << pagar << receber;
    report::buildChart(dbchtTotSaiEnt->chart(), c);
    // The axes are created by buildChart, so their labels can be turned only after it.
    for (QAbstractAxis *eixo : dbchtTotSaiEnt->chart()->axes(Qt::Horizontal))
        inclinaRotulos(eixo);
}

// The chosen text is the key: it is looked up among the realised events, whose names also filled
// the list. An empty choice gives a series without points, which clears the earlier line.
void TfrmTS_FluxoCaixa1::MontaGraficoEvento()
{
    QList<PontoFluxo> pontos;
    if (!cbbSaidas->currentText().isEmpty()) {
        const auto v = ValoresEvento(resultado_.realizado, cbbSaidas->currentText());
        for (int n = 0; n < kPeriodosFluxoCaixa; ++n)
            pontos << PontoFluxo{RotuloPeriodoGrafico(n + 1), v[n]};
    }
    desenhaLinhas(dbchtSaidaIndiv->chart(), u"Demonstrativo de Eventos - Realizados"_s,
                  {{u"Realizado"_s, pontos}}, {Qt::red});
}

} // namespace tarvo::treasury
