#include "sales/ui/f_orcamentos.h"
#include "sales/parametros_venda.h"
#include "sales/ui/f_orcamentos_atendimento.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/grid_layout_store.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_frame.h"
#include "framework/ui/window_opener.h"
#include "sales/abertura_pedido.h"
#include "sales/pedido_entrada.h"
#include "sales/pedidos_ecommerce.h"
#include "sales/tdm_venda.h"
#include "sales/ui/f_pedido.h"
#include "sales/ui/variantes_pedido.h"
#include "sales/variante_pedido.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::sales {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The list's rows in a blue font as the window decides (TF_orcamentos::LinhaAzul).
class CorLinhaDelegate : public QStyledItemDelegate {
public:
    CorLinhaDelegate(TF_orcamentos &lista, QObject *parent)
        : QStyledItemDelegate(parent), lista_(lista)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (lista_.LinhaAzul(index.row()))
            option->palette.setColor(QPalette::Text, Qt::blue);
    }

private:
    TF_orcamentos &lista_;
};

// The grid's columns as the user left them (visual order, widths, hidden), to survive reopening.
struct EstadoColuna {
    QString campo;
    int largura = 0;
    bool oculta = false;
};

QList<EstadoColuna> estadoGrade(QTableView *grid, const db::DatasetModel &model)
{
    QList<EstadoColuna> estado;
    QHeaderView *header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (const db::Field *f = model.fieldAt(logical))
            estado.append(
                {f->FieldName(), header->sectionSize(logical), header->isSectionHidden(logical)});
    }
    return estado;
}

void aplicaEstadoGrade(QTableView *grid, const db::DatasetModel &model,
                       const QList<EstadoColuna> &estado)
{
    QHeaderView *header = grid->horizontalHeader();
    int visual = 0;
    for (const EstadoColuna &c : estado) {
        const int logical = model.columnOf(c.campo);
        if (logical < 0)
            continue;
        header->moveSection(header->visualIndex(logical), visual++);
        if (c.largura > 0)
            header->resizeSection(logical, c.largura);
        header->setSectionHidden(logical, c.oculta);
    }
}

struct Coluna {
    const char *campo;
    const char *titulo;
    int largura; // characters
    const char *formato;
};

// The grid's columns, titles, widths and masks.
const Coluna colunas[] = {
    {"COD_PED", "Número", 10, nullptr},
    {"DATA", "Dt.Emissão", 14, "dd/MM/yyyy"},
    {"COD_CLI", "Cód.Cli", 10, nullptr},
    {"NOME_CLI", "Cliente", 50, nullptr},
    {"DESC_SIT", "Situação", 20, nullptr},
    {"DT_ENTREGA", "Dt.Entrega", 14, "dd/MM/yyyy"},
    {"NOME_VEND", "Vendedor", 25, nullptr},
    {"BAIRRO", "Bairro", 60, nullptr},
    {"CIDADE", "Cidade", 30, nullptr},
    {"APELIDO_TIPO_MOVTO", "Tipo do Movimento", 40, nullptr},
    {"DATA_HORA_CADASTRO", "Dt. Hora de Cadastro", 14, "dd/MM/yyyy hh:nn"},
    {"DT_CADASTRO_PDA", "Dt.Cadastro PDA", 20, "dd/MM/yyyy hh:nn"},
    {"DT_SINCRONIZACAO_PDA", "Dt.Sincronização PDA", 20, "dd/MM/yyyy hh:nn"},
    {"ID_PDA", "ID PDA", 5, nullptr},
    {"COD_PEDIDO_PDA", "Cód.Ped.PDA", 10, nullptr},
    {"OBS", "Observação", 50, nullptr},
    {"ItnDes", "Itinerário", 50, nullptr},
    {"VR_PEDIDO", "Vr. Pedido", 20, "#,##0.00"},
    {"PESO_BRUTO_TOT", "Peso Bruto", 25, "#,###0.000"},
    {"PESO_LIQ_TOT", "Peso Líquido", 25, "#,###0.000"},
    {"PED_INFRACOMMERCE", "Ped. B2B Unilever", 1, nullptr},
    {"PGTO_INFRACOMMERCE", "Status Pgto. B2B Unilever", 2, nullptr},
};

// Widths in characters become pixels within what a screen shows.
int larguraPixels(const QFontMetrics &fm, int caracteres, const QString &titulo)
{
    const int porTexto = fm.averageCharWidth() * std::min(caracteres, 30) + 12;
    return std::max(porTexto, fm.horizontalAdvance(titulo) + 16);
}

} // namespace

QString TF_orcamentos::Caption()
{
    return text(":: Pedidos de Vendas ::");
}

QString TF_orcamentos::ClassName()
{
    return text("TF_orcamentos");
}

QString TF_orcamentos::ClasseBroker()
{
    return text("TfrmOperacaoBroker");
}

QString TF_orcamentos::ClasseEnvioEmail()
{
    return text("TfrmEnviaPedVenda");
}

QString TF_orcamentos::ClasseFechamentoLote()
{
    return text("TfrmFecLot");
}

TF_orcamentos::TF_orcamentos(Tdm_venda *venda, QWidget *parent)
    : QWidget(parent), adodtsPedidos(db::TRyApplicationContext::ADOConnection()),
      own_(venda ? nullptr
                 : std::make_unique<Tdm_venda>(db::TRyApplicationContext::ADOConnection())),
      dm_(venda ? venda : own_.get())
{
    setObjectName(ClassName());
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    adodtsPedidos.setName(text("adodtsPrincPedidos"));
    adodtsPedidos.setDatabase(&dm_->Connection());
    ui::registraInstanciaUnica(ClassName(), this);

    db::Database &db = dm_->Connection();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    parametros_ = LeParametrosListaPedidos(db);
    usuarioCodigo_ = user.userCode;
    usuario_ = LeUsuarioListaPedidos(db, user.userCode);
    colunasB2B_ = ColunasB2BAtivas(db, db::currentCompany());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *bar = new QToolBar(this);
    bar->setObjectName(text("ToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto tool = [&](const char *name, const char *caption, const char *hint) {
        auto *b = new QToolButton(bar);
        b->setObjectName(text(name));
        b->setText(text(caption));
        b->setToolTip(text(hint));
        b->setCheckable(true);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    tbnovo = tool("tbnovo", "Novo", "Novo orçamento");
    tbaltera = tool("tbaltera", "Alterar", "Alterar");
    tbatualiza = tool("tbatualiza", "Atualizar", "Atualizar a lista");
    tbatualiza->setCheckable(false);
    alterar = new QAction(text("Alterar"), this);
    alterar->setObjectName(text("alterar"));
    alterar->setShortcut(QKeySequence(text("Ctrl+A")));
    addAction(alterar);
    auto *novo = new QAction(text("Novo"), this);
    novo->setObjectName(text("novo"));
    novo->setShortcut(QKeySequence(text("Ctrl+N")));
    addAction(novo);
    connect(novo, &QAction::triggered, tbnovo, &QToolButton::click);
    buildNovoVolume();
    buildSeparacao(bar);
    buildAcoes(bar);
    auto *tblAjuda = tool("tblAjuda", "Ajuda", "Ajuda");
    tblAjuda->setCheckable(false);
    actAjuda = new QAction(text("Ajuda"), this);
    actAjuda->setObjectName(text("actAjuda"));
    actAjuda->setShortcut(QKeySequence(Qt::Key_F1));
    actAjuda->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actAjuda);
    connect(tblAjuda, &QToolButton::clicked, actAjuda, &QAction::trigger);
    connect(actAjuda, &QAction::triggered, this, [this] { actAjudaExecute(); });
    layout->addWidget(bar);

    adodtsPedidos.AfterOpen = [](db::Dataset &d) {
        for (const Coluna &c : colunas)
            if (db::Field *f = d.FindField(text(c.campo))) {
                f->SetDisplayLabel(text(c.titulo));
                f->SetDisplayWidth(c.largura);
                if (c.formato)
                    f->SetDisplayFormat(text(c.formato));
            }
    };
    grdPedidos = new QTableView(this);
    grdPedidos->setObjectName(text("dbGridMain"));
    grdPedidos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPedidos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPedidos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPedidos->setAlternatingRowColors(true);
    grdPedidos->setStyleSheet(
        text("QTableView { alternate-background-color: rgb(218, 218, 218); }"));
    grdPedidos->verticalHeader()->setVisible(false);
    grdPedidos->setToolTip(text("Clique na coluna para ordenar os registros ou arraste e solte "
                                "para organizar o grid."));
    QFont titulo = grdPedidos->horizontalHeader()->font();
    titulo.setBold(true);
    grdPedidos->horizontalHeader()->setFont(titulo);
    model_ = new db::DatasetModel(&adodtsPedidos, this);
    model_->setReadOnly(true);
    QList<db::DatasetModel::Column> mostradas;
    for (const Coluna &c : colunas) {
        const QString campo = text(c.campo);
        if (!colunasB2B_ && campo.endsWith(text("INFRACOMMERCE")))
            continue;
        mostradas.append({campo, text(c.titulo)});
    }
    model_->setColumns(mostradas);
    grdPedidos->setModel(model_);
    grdPedidos->setItemDelegate(new CorLinhaDelegate(*this, grdPedidos));
    // The user arranges the columns by dragging their titles; the layout is his (GravaLayout).
    grdPedidos->horizontalHeader()->setSectionsMovable(true);
    grdPedidos->setWordWrap(false);
    grdPedidos->verticalHeader()->setDefaultSectionSize(grdPedidos->fontMetrics().height() + 6);

    buildColunasFixas();
    buildAgrupamento();

    auto *pagina = new QWidget(this);
    auto *paginaLayout = new QVBoxLayout(pagina);
    paginaLayout->setContentsMargins(0, 0, 0, 0);
    paginaLayout->addWidget(buildFiltros());
    auto *centro = new QHBoxLayout;
    auto *grade = new QVBoxLayout;
    auto *trava = new QHBoxLayout;
    trava->addWidget(chkTravaColunas);
    trava->addWidget(cxSpinColunas);
    trava->addWidget(chkAgrupamento);
    trava->addStretch();
    grade->addLayout(trava);
    grade->addWidget(grdPedidos, 1);
    grade->addWidget(grdAgrupada, 1);
    centro->addLayout(grade, 1);
    centro->addWidget(buildPaineis());
    paginaLayout->addLayout(centro, 1);
    layout->addWidget(buildPaginas(pagina), 1);
    pgcPedidos->tabBar()->installEventFilter(this);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(text("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    auto *painel = new QLabel(text("UF_orcamentos"), StatusBar1);
    StatusBar1->addPermanentWidget(painel);
    // The clerk sees who is working, not the unit's internal name.
    ui::hideInternalNamePanel(painel);
    ui::addUserPanel(StatusBar1);
    layout->addWidget(StatusBar1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(text("Timer1"));
    Timer1->setInterval(20000);
    connect(Timer1, &QTimer::timeout, this, [this] { ui::guarded([this] { Timer1Timer(); }); });

    connect(tbnovo, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { tbnovoClick(); }); });
    connect(tbaltera, &QToolButton::clicked, alterar, &QAction::trigger);
    connect(alterar, &QAction::triggered, this,
            [this] { ui::guarded([this] { alterarExecute(); }); });
    connect(tbatualiza, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { RadioButton2Click(); }); });
    connect(grdPedidos, &QTableView::doubleClicked, this,
            [this] { ui::guarded([this] { dbGridMainDblClick(); }); });
    // Enter in the grid is 'Alterar'.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *enter =
            new QShortcut(QKeySequence(key), grdPedidos, nullptr, nullptr, Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, alterar, &QAction::trigger);
    }
    connect(grdPedidos->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (db::Field *f = model_->fieldAt(c))
            ui::guarded([this, f] {
                const QString campo = f->FieldName();
                TituloClicado(campo);
                AgrupaPelaColuna(campo);
            });
    });
    connect(model_, &db::DatasetModel::currentRowChanged, this,
            [this] { atualizaBotaoSeparacao(); });
    ui::guarded([this] { preencheFiltros(); });
    pausaPelasJanelasAbertas();
    ajustaTimer();
    ui::guarded([this] { abreDadosKelm(); });
    ui::guarded([this] { RadioButton2Click(); });
}

TF_orcamentos::~TF_orcamentos()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // The entry window works on this list's data module: it goes first.
    if (pedido_) {
        pedido_->setAttribute(Qt::WA_DeleteOnClose, false);
        delete pedido_.data();
    }
    model_->setDataset(nullptr);
    db::releaseDatasetModels(*this);
    ui::retiraInstanciaUnica(ClassName(), this);
}

void TF_orcamentos::closeEvent(QCloseEvent *event)
{
    if (pedido_) {
        MensagemSistema(text("Feche a janela do pedido antes de fechar a lista de pedidos."),
                        text("I"));
        event->ignore();
        return;
    }
    GravaLayout();
    ui::guarded([this] { fechaDadosKelm(); });
    event->accept();
}

QString TF_orcamentos::NomeLayoutGrade() const
{
    return ClassName() + text(".dbGridMain.") + QString::number(usuarioCodigo_);
}

void TF_orcamentos::GravaLayout()
{
    // Only a layout that was put back (or the default one) after the list opened: a closed list
    // leaves the grid without columns.
    if (!layoutCarregado_ || model_->columnCount() == 0)
        return;
    try {
        GravaLayoutGrade(grdPedidos, NomeLayoutGrade());
    } catch (const std::exception &) {
        // An unwritable store keeps the default layout next time.
    }
}

void TF_orcamentos::buildColunasFixas()
{
    chkTravaColunas = new QCheckBox(text("Travar Colunas"), this);
    chkTravaColunas->setObjectName(text("chkTravaColunas"));
    cxSpinColunas = new QSpinBox(this);
    cxSpinColunas->setObjectName(text("cxSpinColunas"));
    cxSpinColunas->setRange(1, 10);
    cxSpinColunas->setEnabled(false);

    grdFixas = new QTableView(grdPedidos);
    grdFixas->setObjectName(text("dbGridFixas"));
    grdFixas->setModel(model_);
    grdFixas->setSelectionModel(grdPedidos->selectionModel());
    grdFixas->setItemDelegate(new CorLinhaDelegate(*this, grdFixas));
    grdFixas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFixas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdFixas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFixas->setAlternatingRowColors(true);
    grdFixas->setStyleSheet(grdPedidos->styleSheet());
    grdFixas->setFocusPolicy(Qt::NoFocus);
    // Frameless, so that its rows line up with the grid's.
    grdFixas->setFrameShape(QFrame::NoFrame);
    grdFixas->setWordWrap(false);
    grdFixas->verticalHeader()->setVisible(false);
    grdFixas->verticalHeader()->setDefaultSectionSize(
        grdPedidos->verticalHeader()->defaultSectionSize());
    grdFixas->horizontalHeader()->setFont(grdPedidos->horizontalHeader()->font());
    grdFixas->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdFixas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdFixas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdFixas->setToolTip(grdPedidos->toolTip());
    grdFixas->hide();

    connect(chkTravaColunas, &QCheckBox::toggled, this, [this](bool on) {
        cxSpinColunas->setEnabled(on);
        AjustaColunasFixas();
    });
    connect(cxSpinColunas, &QSpinBox::valueChanged, this, [this] { AjustaColunasFixas(); });
    QHeaderView *header = grdPedidos->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this] { AjustaColunasFixas(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { AjustaColunasFixas(); });
    connect(grdPedidos->verticalScrollBar(), &QScrollBar::valueChanged,
            grdFixas->verticalScrollBar(), &QScrollBar::setValue);
    connect(grdFixas->verticalScrollBar(), &QScrollBar::valueChanged,
            grdPedidos->verticalScrollBar(), &QScrollBar::setValue);
    connect(grdFixas, &QTableView::doubleClicked, this,
            [this] { ui::guarded([this] { dbGridMainDblClick(); }); });
    connect(grdFixas->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (db::Field *f = model_->fieldAt(c))
            ui::guarded([this, f] {
                const QString campo = f->FieldName();
                TituloClicado(campo);
                AgrupaPelaColuna(campo);
            });
    });
    grdPedidos->installEventFilter(this);
}

void TF_orcamentos::AjustaColunasFixas()
{
    if (!grdFixas)
        return;
    if (!chkTravaColunas->isChecked() || model_->columnCount() == 0) {
        grdFixas->hide();
        return;
    }
    // The same columns in the same order and widths; only the first ones shown.
    QHeaderView *main = grdPedidos->horizontalHeader();
    QHeaderView *fixas = grdFixas->horizontalHeader();
    const int quantas = cxSpinColunas->value();
    int mostradas = 0;
    for (int visual = 0; visual < main->count(); ++visual) {
        const int logical = main->logicalIndex(visual);
        fixas->moveSection(fixas->visualIndex(logical), visual);
        fixas->resizeSection(logical, main->sectionSize(logical));
        const bool mostra = !main->isSectionHidden(logical) && mostradas < quantas;
        if (mostra)
            ++mostradas;
        grdFixas->setColumnHidden(logical, !mostra);
    }
    posicionaColunasFixas();
    grdFixas->show();
    grdFixas->raise();
}

void TF_orcamentos::posicionaColunasFixas()
{
    QHeaderView *fixas = grdFixas->horizontalHeader();
    int largura = 0;
    for (int c = 0; c < fixas->count(); ++c)
        if (!fixas->isSectionHidden(c))
            largura += fixas->sectionSize(c);
    const int frame = grdPedidos->frameWidth();
    grdFixas->setGeometry(frame, frame, largura,
                          grdPedidos->viewport()->height() +
                              grdPedidos->horizontalHeader()->height());
    grdFixas->verticalScrollBar()->setValue(grdPedidos->verticalScrollBar()->value());
}

bool TF_orcamentos::LinhaAzul(int row)
{
    if (!adodtsPedidos.Active() || row < 0 || row >= adodtsPedidos.viewRowCount())
        return false;
    const bool separacao = parametros_.marcaSeparacaoCompleta;
    const db::Field *campo =
        adodtsPedidos.FindField(separacao ? text("SP_PED_CPLT") : text("STATUS_PED"));
    if (!campo)
        return false;
    return adodtsPedidos.valueAt(row, *campo).toString().trimmed() ==
           (separacao ? text("S") : text("C"));
}

void TF_orcamentos::actAjudaExecute()
{
    TfrmTemplateAjuda::ShowHelp(this);
}

void TF_orcamentos::RadioButton2Click()
{
    if (ui::instanciaUnica(ClasseBroker()))
        return;
    if (AtendimentoCliente()) {
        pagAtendimento->CarregaPedidosCliente(Ecli->text());
        return;
    }
    ConsultaPedidos();
}

void TF_orcamentos::ConsultaPedidos()
{
    if (JanelaPedidoAberta(text("Tfrm_pedido5")))
        return;
    grbPDA->setVisible(parametros_.habPda);
    grb_LoteDig->setVisible(parametros_.loteDigitacao);
    if (parametros_.loteDigitacao && lote_.Escolhido())
        ConsultaLoteDigitacaoLista();
    const FiltroPedidos filtro = Filtro();
    situacaoUnica_.clear();
    const QList<EstadoColuna> estado =
        layoutCarregado_ ? estadoGrade(grdPedidos, *model_) : QList<EstadoColuna>();
    ReabreListaPedidos(adodtsPedidos,
                       MontaConsultaPedidos(dm_->Connection().dialect(), db::currentCompany(),
                                            filtro, colunaOrdem_, usuario_.razaoSocial));
    if (colunaOrdem_.trimmed().isEmpty() && adodtsPedidos.IsEmpty())
        colunaOrdem_ = text("COD_PED");
    ajustaGrade();
    if (!layoutCarregado_) {
        // The user's saved layout, once, over the default widths.
        CarregaLayoutGrade(grdPedidos, NomeLayoutGrade());
        layoutCarregado_ = true;
    } else {
        aplicaEstadoGrade(grdPedidos, *model_, estado);
    }
    AjustaColunasFixas();
    AjustaAgrupamento();
    atualizaBotaoSeparacao();
}

void TF_orcamentos::ajustaGrade()
{
    // Reopening resets the header: the columns take their widths again.
    const QFontMetrics fm(grdPedidos->font());
    for (int i = 0; i < model_->columnCount(); ++i)
        if (const db::Field *f = model_->fieldAt(i))
            for (const Coluna &c : colunas)
                if (f->FieldName().compare(text(c.campo), Qt::CaseInsensitive) == 0)
                    grdPedidos->setColumnWidth(
                        i, larguraPixels(fm, c.largura,
                                         model_->headerData(i, Qt::Horizontal).toString()));
}

TF_pedido *TF_orcamentos::Pedido() const
{
    return pedido_.data();
}

bool TF_orcamentos::NovoPedido() const
{
    return tbnovo->isChecked();
}

bool TF_orcamentos::AlteraPedido() const
{
    return tbaltera->isChecked();
}

void TF_orcamentos::raiseButtons()
{
    tbnovo->setChecked(false);
    tbaltera->setChecked(false);
    alterar->setEnabled(true);
}

void TF_orcamentos::tbnovoClick()
{
    if (pedido_) {
        tbnovo->setChecked(false);
        pedido_->activateWindow();
        return;
    }
    if (recusaAtendimentoSemCliente())
        return;
    tbnovo->setChecked(true);
    tbaltera->setChecked(false);
    db::Dataset &pedido = dm_->tbPedido;
    if (pedido.Active())
        pedido.Close();
    openEntry();
}

void TF_orcamentos::tbalteraClick()
{
    if (pedido_) {
        tbaltera->setChecked(false);
        pedido_->activateWindow();
        return;
    }
    const std::optional<int> escolhido = PedidoEscolhido();
    if (!escolhido) {
        tbaltera->setChecked(false);
        return;
    }
    const int company = db::currentCompany();
    const int order = *escolhido;
    const auto trava = LeTravaPedido(dm_->Connection(), company, order);
    if (!trava) {
        tbaltera->setChecked(false);
        MensagemSistema(text("Pedido %1 não encontrado.").arg(order), text("I"));
        RadioButton2Click();
        return;
    }
    const QString refused = MensagemPedidoTravado(*trava, order);
    if (!refused.isEmpty()) {
        tbaltera->setChecked(false);
        MensagemSistema(refused, text("I"));
        RadioButton2Click();
        return;
    }
    tbnovo->setChecked(false);
    tbaltera->setChecked(true);
    db::Dataset &pedido = dm_->tbPedido;
    pedido.Close();
    pedido.ParamByName(text("COD_EMP")).SetValue(company);
    pedido.ParamByName(text("COD_PED")).SetValue(order);
    pedido.Open();
    if (pedido.IsEmpty()) {
        raiseButtons();
        return;
    }
    pedido.Edit();
    openEntry();
}

void TF_orcamentos::openEntry()
{
    alterar->setEnabled(false);
    if (abreAtendimentoCliente())
        return;
    // The installation's variant of the entry window.
    const ParametrosVenda pv = ParametrosVenda::le(dm_->Connection());
    const QString tipo = pv.TIPOFORMPED;
    const QString pesoPorVolume = pv.HAB_PESO_POR_VOLUME;
    const bool modal = pv.ABE_PED_SHOWMODAL == text("S");
    const bool novo = NovoPedido();
    const QString classe =
        classeForcada_.isEmpty() ? ClasseJanelaPedido(tipo, pesoPorVolume, novo) : classeForcada_;
    if (!novo && dm_->tbPedido.Active() && !dm_->tbPedido.IsEmpty()) {
        const int stored = dm_->tbPedido.FieldByName(text("COD_PED")).AsInteger();
        // The weighed-box variant starts from the order's boxes, the batch variant from its
        // item lots.
        if (classe == text("Tfrm_pedido9")) {
            if (dm_->tbVolumes2.Active())
                dm_->tbVolumes2.Close();
            AbreVolumesPedido(*dm_, db::currentCompany(), stored);
        } else if (classe == text("Tfrm_pedido10")) {
            if (dm_->tbLoteMed.Active())
                dm_->tbLoteMed.Close();
            dm_->tbLoteMed.Open();
        }
    }
    std::unique_ptr<TF_pedido> janela = CriaJanelaPedido(classe, *dm_, *this);
    if (!janela || !janela->Criado()) {
        if (janela)
            janela->setAttribute(Qt::WA_DeleteOnClose, false);
        raiseButtons();
        RadioButton2Click();
        return;
    }
    const int numero = dm_->tbPedido.Active() && !dm_->tbPedido.IsEmpty()
                           ? dm_->tbPedido.FieldByName(text("COD_PED")).AsInteger()
                           : 0;
    if (janela->objectName() != text("Tfrm_pedido6"))
        janela->setWindowTitle(
            CaptionAberturaPedido(tipo, novo ? AberturaPedido::Novo : abertura_, numero));
    // The divergence reason and the cancelled mark: off for a new order, on when a stored one
    // is changed; a double click leaves the form's own setting except on variants 4 and 8.
    const bool ajustaMotivo = novo || abertura_ != AberturaPedido::DuploClique ||
                              tipo.trimmed() == text("4") || tipo.trimmed() == text("8");
    if (ajustaMotivo) {
        janela->DBEdit14->setEnabled(!novo);
        janela->DBRadioGroup1->setEnabled(!novo);
    }
    if (janela->objectName() == text("Tfrm_pedido2"))
        AjustaFilialEstoquePedido2(*janela, novo && tipo.trimmed() == text("5"));
    abertura_ = AberturaPedido::DuploClique;
    TF_pedido *form = janela.release();
    pedido_ = form;
    PausaAtualizacao(form);
    // A new order keyed while the broker wizard is open is the wizard's.
    if (QWidget *broker = novo ? ui::instanciaUnica(ClasseBroker()) : nullptr) {
        abrePeloBroker(*form, *broker);
        return;
    }
    QMdiSubWindow *sub = nullptr;
    for (QWidget *w = parentWidget(); w && !sub; w = w->parentWidget())
        sub = qobject_cast<QMdiSubWindow *>(w);
    // Sized as the window opener sizes any window: fitted to its room (the MDI area or the
    // screen), so its buttons and dates stay reachable.
    // Variant 4 may be kept over the whole program until it is closed.
    if (modal && form->objectName() == text("Tfrm_pedido4")) {
        form->setParent(window(), Qt::Window);
        form->setWindowModality(Qt::ApplicationModal);
        form->move(window()->geometry().center() - form->rect().center());
        form->show();
        ui::showsItsControls(form);
    } else if (sub && sub->mdiArea()) {
        QMdiSubWindow *child = sub->mdiArea()->addSubWindow(form);
        child->setAttribute(Qt::WA_DeleteOnClose);
        child->show();
        ui::showsItsControls(form);
    } else {
        form->show();
        ui::showsItsControls(form);
    }
}

bool TF_orcamentos::AtualizaStatusPedido(int order, const QString &status)
{
    return AtualizaStatusPedidoBanco(dm_->Connection(), db::currentCompany(), order, status);
}

bool TF_orcamentos::PedidoInfracommercePagtoAprovado(int company, int order)
{
    return sales::PedidoInfracommercePagtoAprovado(dm_->Connection(), company, order);
}

void TF_orcamentos::PedidoFechado()
{
    ModoNovoPedido.clear();
    raiseButtons();
    if (pedido_)
        retomaAtualizacao(pedido_.data());
    ui::guarded([this] { RadioButton2Click(); });
}

} // namespace tarvo::sales
