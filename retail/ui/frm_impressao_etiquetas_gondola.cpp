/*
 * Runs two label printing tabs, each backed by a controller that holds the rows, the selections
 * and the printing, while the form just mirrors them. Showing the window creates both controllers,
 * sets their callbacks and fills the lists. User actions go to a controller through a wrapper that
 * then refreshes the widgets, and the controllers call back to redraw the grids or to drive the
 * one-second timer. The flag preenchendo_ separates changes made by the code from those of the
 * user. While the first tab is monitoring, neither changing tabs nor closing is accepted.
 */
#include "retail/ui/frm_impressao_etiquetas_gondola.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_printer.h"
#include "framework/ui/tarvo_application.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// The colour of a row whose product is not on the selected list (the legend's too).
const QColor kForaDaLista(0xFF, 0xB9, 0xB9);

// One grid column: campo is the name looked up in the controller's rows, titulo the UTF-8 heading.
struct Coluna {
    const char *campo;
    const char *titulo;
};
// The first entry has no field because column 0 holds the check box; the code that copies values
// therefore starts at 1.
const Coluna kColunasApp[] = {{"", ""},
                              {"COD_EMP", "Empresa"},
                              {"COD_DIV", "Filial"},
                              {"COD_PROD", "Produto"},
                              {"DESCRICAO", "Descrição"},
                              {"EAN", "EAN"},
                              {"COD_USER", "Usuário"},
                              {"NOME", "Nome"},
                              {"DT_LEITURA", "Leitura"}};
// mostraPreco formats column 6, VALOR, as money by its position, so moving or inserting columns
// before it means changing that index too.
const Coluna kColunasPreco[] = {{"ITEM", "Item"},
                                {"COD_PROD", "Produto"},
                                {"DESCR_PROD", "Descrição"},
                                {"EAN", "EAN"},
                                {"COD_LISTA_PRECO", "Lista"},
                                {"DESCR_LISTA_PRECO", "Descrição da Lista"},
                                {"VALOR", "Valor"},
                                {"DESCR_TIPO", "Tipo"}};

// N is deduced from the column table, so the grid's column count and headings come from the same
// array that the fill loops walk.
template <std::size_t N>
QTableWidget *grade(QWidget *pai, const char *nome, const Coluna (&colunas)[N])
{
    auto *g = new QTableWidget(0, int(N), pai);
    g->setObjectName(QString::fromLatin1(nome));
    QStringList titulos;
    for (const Coluna &c : colunas)
        titulos << QString::fromUtf8(c.titulo);
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QComboBox *combo(QWidget *pai, const QString &nome)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    c->setMinimumContentsLength(18);
    // The width follows the 18 characters above and not the longest item, so long names do not
    // stretch the form.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

// Refills a list without emitting its change signal, so the handlers of ligaApp and ligaPreco do
// not run. Whoever calls it must therefore refill the dependent lists as well. An empty list ends
// with no selection, index -1.
void recarrega(QComboBox *c, const QStringList &itens)
{
    const QSignalBlocker bloqueio(c);
    c->clear();
    c->addItems(itens);
    c->setCurrentIndex(0);
}

// Gives the grid text of a value: date and time with seconds, for example 05/03/2024 14:07:09, and
// other values trimmed. A null value becomes an empty cell.
QString celula(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(u"dd/MM/yyyy hh:mm:ss"_s);
    return v.toString().trimmed();
}

int usuarioLogado()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.userCode;
}

} // namespace

TfrmImpressaoEtiquetasGondola::TfrmImpressaoEtiquetasGondola(QWidget *parent)
    : TfrmImpressaoEtiquetasGondola(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmImpressaoEtiquetasGondola::TfrmImpressaoEtiquetasGondola(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmImpressaoEtiquetasGondola"_s);
    setWindowTitle(Caption());
    stbPainel0->setText(u"U_frmImpressaoEtiquetasGondola"_s);
    tmrMonitor = new QTimer(this);
    tmrMonitor->setObjectName(u"tmrMonitor"_s);
    tmrMonitor->setInterval(1000);
    // The timer starts stopped; the controller turns it on and off through OnTimer. The test of
    // app_ covers the time before the first showing, when no controller exists yet.
    connect(tmrMonitor, &QTimer::timeout, this, [this] {
        ui::guarded([this] {
            if (app_)
                app_->Tick();
        });
    });
    auto *layout = new QVBoxLayout(body());
    pcImpressaoEtiquetas = new QTabWidget(body());
    pcImpressaoEtiquetas->setObjectName(u"pcImpressaoEtiquetas"_s);
    auto *paginaApp = new QWidget(pcImpressaoEtiquetas);
    auto *paginaPreco = new QWidget(pcImpressaoEtiquetas);
    montaApp(paginaApp);
    montaPreco(paginaPreco);
    pcImpressaoEtiquetas->addTab(paginaApp, u"Aplicativo de Conferência"_s);
    pcImpressaoEtiquetas->addTab(paginaPreco, u"Alteração de Preço"_s);
    // Connected after the tabs were added, because adding the first one already changes the
    // current tab and would run this handler.
    connect(pcImpressaoEtiquetas, &QTabWidget::currentChanged, this, [this](int aba) {
        // abaAtual_ is the last tab accepted. When a change is refused, the tab bar has already
        // moved, so it is put back with signals blocked to keep this handler from running again
        // inside itself.
        if (app_ && app_->monitorando() && aba != abaAtual_) {
            const QSignalBlocker bloqueio(pcImpressaoEtiquetas);
            pcImpressaoEtiquetas->setCurrentIndex(abaAtual_);
            MensagemSistema(u"Pare o monitoramento antes de trocar de aba."_s, u"I"_s);
            return;
        }
        abaAtual_ = aba;
        if (aba == 1 && cbFilialPreco->isEnabled())
            cbFilialPreco->setFocus();
    });
    layout->addWidget(pcImpressaoEtiquetas);
    setMinimumSize(840, 500);
}

TfrmImpressaoEtiquetasGondola::~TfrmImpressaoEtiquetasGondola() = default;

QString TfrmImpressaoEtiquetasGondola::Caption()
{
    return u":: Impressão de Etiquetas de Gôndola ::"_s;
}

// Returns the shared output by reference, so it can be replaced; criaControladores hands it to
// both controllers.
SaidaEtiquetasGondola &TfrmImpressaoEtiquetasGondola::Saida()
{
    static SaidaEtiquetasGondola saida = [](const report::Document &d, const QString &impressora,
                                            const QString &trabalho) {
        QPrinter printer;
        // An empty name leaves QPrinter on the system's default printer.
        if (!impressora.isEmpty())
            printer.setPrinterName(impressora);
        printer.setDocName(trabalho);
        report::printDocument(d, printer);
    };
    return saida;
}

void TfrmImpressaoEtiquetasGondola::montaApp(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    auto *escolhas = new QHBoxLayout;
    auto *form = new QFormLayout;
    cbUsuario = combo(pagina, u"cbUsuario"_s);
    cbFilial = combo(pagina, u"cbFilial"_s);
    cbListaPreco = combo(pagina, u"cbListaPreco"_s);
    cbLayout = combo(pagina, u"cbLayout"_s);
    form->addRow(u"Usuário monitorado"_s, cbUsuario);
    form->addRow(u"Filial de trabalho"_s, cbFilial);
    form->addRow(u"Lista de Preço"_s, cbListaPreco);
    form->addRow(u"Layout de Impressão"_s, cbLayout);
    chkAutomatico = new QCheckBox(u"Imprimir etiquetas automaticamente"_s, pagina);
    chkAutomatico->setObjectName(u"chkAutomatico"_s);
    form->addRow(QString(), chkAutomatico);
    escolhas->addLayout(form, 1);
    auto *monitor = new QGroupBox(u"Monitor"_s, pagina);
    auto *lm = new QVBoxLayout(monitor);
    lblStatus = new QLabel(u"Parado"_s, monitor);
    lblStatus->setObjectName(u"lblStatus"_s);
    lblStatus->setAlignment(Qt::AlignCenter);
    btnMonitor = new QPushButton(u"Iniciar\nMonitor"_s, monitor);
    btnMonitor->setObjectName(u"btnMonitor"_s);
    btnMonitor->setMinimumHeight(48);
    lm->addWidget(lblStatus);
    lm->addWidget(btnMonitor);
    escolhas->addWidget(monitor);
    layout->addLayout(escolhas);
    grdProdutos = grade(pagina, "grdProdutos", kColunasApp);
    layout->addWidget(grdProdutos, 1);
    auto *rodape = new QHBoxLayout;
    btnMarcarTodos = new QPushButton(u"Marcar Todos"_s, pagina);
    btnDesmarcarTodos = new QPushButton(u"Desmarcar Todos"_s, pagina);
    btnInverter = new QPushButton(u"Inverter Seleção"_s, pagina);
    for (QPushButton *b : {btnMarcarTodos, btnDesmarcarTodos, btnInverter}) {
        b->setFlat(true);
        rodape->addWidget(b);
    }
    auto *legenda = new QLabel(pagina);
    legenda->setFixedSize(14, 14);
    // Same colour as kForaDaLista, written out a second time for the style sheet; change both
    // together.
    legenda->setStyleSheet(u"background-color: #FFB9B9; border: 1px solid gray;"_s);
    rodape->addWidget(legenda);
    rodape->addWidget(new QLabel(u"O produto não está na lista de preço selecionada"_s, pagina));
    rodape->addStretch(1);
    btnImprimir = new QPushButton(u"Imprimir Selecionadas"_s, pagina);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    btnRemover = new QPushButton(u"Remover Selecionadas"_s, pagina);
    btnRemover->setObjectName(u"btnRemover"_s);
    rodape->addWidget(btnImprimir);
    rodape->addWidget(btnRemover);
    layout->addLayout(rodape);
    // Connecting comes last because the widgets used as signal sources must exist by then.
    ligaApp();
}

void TfrmImpressaoEtiquetasGondola::montaPreco(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    auto *linha = new QHBoxLayout;
    auto *form = new QFormLayout;
    cbFilialPreco = combo(pagina, u"cbFilialPreco"_s);
    cbData = combo(pagina, u"cbData"_s);
    cbLote = combo(pagina, u"cbLote"_s);
    cbTipo = combo(pagina, u"cbTipo"_s);
    form->addRow(u"Filial"_s, cbFilialPreco);
    form->addRow(u"Data"_s, cbData);
    form->addRow(u"Lote"_s, cbLote);
    form->addRow(u"Tipo de Impressão"_s, cbTipo);
    linha->addLayout(form, 1);
    auto *filtro = new QGroupBox(u" Filtro de itens "_s, pagina);
    auto *lf = new QFormLayout(filtro);
    edtItemDe = new QLineEdit(filtro);
    edtItemDe->setObjectName(u"edtItemDe"_s);
    edtItemAte = new QLineEdit(filtro);
    edtItemAte->setObjectName(u"edtItemAte"_s);
    for (QLineEdit *e : {edtItemDe, edtItemAte}) {
        // Eight characters match the validator's upper bound of 99999999.
        e->setMaxLength(8);
        e->setValidator(new QIntValidator(0, 99999999, e));
    }
    lf->addRow(u"A partir do item"_s, edtItemDe);
    lf->addRow(u"Até o item"_s, edtItemAte);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, filtro);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    lf->addRow(QString(), btnPesquisar);
    linha->addWidget(filtro);
    auto *impressao = new QFormLayout;
    cbLayoutPreco = combo(pagina, u"cbLayoutPreco"_s);
    impressao->addRow(u"Layout de Impressão"_s, cbLayoutPreco);
    btnImprimirPreco = new QPushButton(u"Imprimir Etiquetas"_s, pagina);
    btnImprimirPreco->setObjectName(u"btnImprimirPreco"_s);
    impressao->addRow(QString(), btnImprimirPreco);
    linha->addLayout(impressao, 1);
    layout->addLayout(linha);
    grdItens = grade(pagina, "grdItens", kColunasPreco);
    layout->addWidget(grdItens, 1);
    ligaPreco();
}

void TfrmImpressaoEtiquetasGondola::ligaApp()
{
    // Wraps a step as a slot for different signals: auto... swallows whatever arguments they
    // carry. The step is skipped while the code itself is filling widgets or before the
    // controllers exist. estadoApp runs after the step within the same guarded call, so it is not
    // reached if the step throws.
    const auto passo = [this](auto f) {
        return [this, f](auto...) {
            if (!preenchendo_ && app_)
                ui::guarded([this, f] {
                    f();
                    estadoApp();
                });
        };
    };
    connect(cbUsuario, &QComboBox::currentIndexChanged, this, passo([this] {
                app_->SelecionaUsuario(cbUsuario->currentIndex());
                // The branches offered belong to the monitored user, so the list is read after the
                // controller has taken the new user.
                recarrega(cbFilial, app_->FillDivisions(app_->usuarioMonitorado()));
            }));
    connect(cbFilial, &QComboBox::currentIndexChanged, this, passo([this] {
                // The controller decides which branch results from the selection. Price lists and
                // layouts are reloaded just when that branch really changed, which otherwise keeps
                // the user's choices in them.
                const int antes = app_->filialSelecionada();
                app_->SelecionaFilial(cbFilial->currentIndex());
                if (app_->filialSelecionada() != antes) {
                    recarrega(cbListaPreco, app_->FillPriceLists(app_->filialSelecionada()));
                    recarrega(cbLayout, app_->FillLayouts(app_->filialSelecionada()));
                }
            }));
    connect(cbListaPreco, &QComboBox::currentIndexChanged, this,
            passo([this] { app_->SelecionaLista(cbListaPreco->currentIndex()); }));
    connect(cbLayout, &QComboBox::currentIndexChanged, this,
            passo([this] { app_->SelecionaLayout(cbLayout->currentIndex()); }));
    connect(chkAutomatico, &QCheckBox::toggled, this,
            passo([this] { app_->ImprimeAutomatico(chkAutomatico->isChecked()); }));
    connect(btnMonitor, &QPushButton::clicked, this, passo([this] { app_->Toggle(); }));
    connect(btnImprimir, &QPushButton::clicked, this, passo([this] { app_->DoPrint(false, true); }));
    connect(btnRemover, &QPushButton::clicked, this, passo([this] { app_->Remove(); }));
    // These three skip the wrapper because marcas tests the controller itself and redraws the
    // grid, which also refreshes the buttons.
    connect(btnMarcarTodos, &QPushButton::clicked, this, [this] { marcas(1); });
    connect(btnDesmarcarTodos, &QPushButton::clicked, this, [this] { marcas(0); });
    connect(btnInverter, &QPushButton::clicked, this, [this] { marcas(2); });
    connect(grdProdutos, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // itemChanged also fires when mostraApp fills cells, hence the flag; without it, drawing
        // would write marks back to the controller. Column 0 is the one with the check box.
        if (!preenchendo_ && app_ && item->column() == 0)
            app_->marca(item->row(), item->checkState() == Qt::Checked);
    });
    // Keeps the controller's position equal to the grid's current row, so that mostraApp can
    // restore it after a redraw.
    connect(grdProdutos, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (!preenchendo_ && app_)
            app_->posiciona(linha);
    });
}

void TfrmImpressaoEtiquetasGondola::ligaPreco()
{
    // Works like the wrapper of ligaApp, but redraws the whole price grid after the step, since a
    // selection may change the rows as well as the state of the range fields.
    const auto passo = [this](auto f) {
        return [this, f](auto...) {
            if (!preenchendo_ && preco_)
                ui::guarded([this, f] {
                    f();
                    mostraPreco();
                });
        };
    };
    connect(cbFilialPreco, &QComboBox::currentIndexChanged, this, passo([this] {
                const int antes = preco_->filialSelecionada();
                preco_->SelecionaFilial(cbFilialPreco->currentIndex());
                // A new branch renews layouts, dates and batches by hand, because recarrega keeps
                // the date handler from running. Dates come before batches, as in that handler,
                // where the batches are read after a date is selected.
                if (preco_->filialSelecionada() != antes) {
                    recarrega(cbLayoutPreco, preco_->FillLayouts(preco_->filialSelecionada()));
                    recarrega(cbData, preco_->FillDates());
                    recarrega(cbLote, preco_->FillBatches());
                }
            }));
    connect(cbData, &QComboBox::currentIndexChanged, this, passo([this] {
                preco_->SelecionaData(cbData->currentIndex());
                recarrega(cbLote, preco_->FillBatches());
            }));
    connect(cbLote, &QComboBox::currentIndexChanged, this,
            passo([this] { preco_->SelecionaLote(cbLote->currentIndex()); }));
    connect(cbLayoutPreco, &QComboBox::currentIndexChanged, this,
            passo([this] { preco_->SelecionaLayout(cbLayoutPreco->currentIndex()); }));
    connect(cbTipo, &QComboBox::currentIndexChanged, this,
            passo([this] { preco_->SelecionaTipo(cbTipo->currentIndex()); }));
    connect(btnPesquisar, &QPushButton::clicked, this, passo([this] {
                // Typing in the range fields does not reach the controller by itself, so the range
                // is handed over right before the search.
                preco_->Faixa(edtItemDe->text(), edtItemAte->text());
                preco_->Search();
            }));
    connect(btnImprimirPreco, &QPushButton::clicked, this, passo([this] {
                // Handed over again because the fields may have been edited since the last search.
                preco_->Faixa(edtItemDe->text(), edtItemAte->text());
                preco_->DoPrint(false, true);
            }));
    // The range end follows its start until the user edits it.
    connect(edtItemDe, &QLineEdit::textEdited, this, [this](const QString &texto) {
        // "anterior" keeps the previous start text. Typing 12 into empty fields: at "1" the end is
        // empty like the stored text and becomes "1"; at "12" the end equals the stored "1" and
        // becomes "12". If the end was edited to 50, it no longer matches and stays.
        const QString antes = edtItemDe->property("anterior").toString();
        if (edtItemAte->text() == antes)
            edtItemAte->setText(texto);
        edtItemDe->setProperty("anterior", texto);
    });
}

// Runs at each showing and replaces both controllers, so rows and selections of an earlier showing
// are dropped. The callbacks are set before the lists are filled, and both grids are drawn at the
// end from the new controllers.
void TfrmImpressaoEtiquetasGondola::criaControladores()
{
    const int empresa = db::currentCompany();
    const int usuario = usuarioLogado();
    app_ = std::make_unique<ControladorEtiquetasAppConferencia>(db_, empresa, usuario, Saida());
    preco_ = std::make_unique<ControladorEtiquetasAlteracaoPreco>(db_, empresa, usuario, Saida());
    // The timer belongs to the form; the controller merely asks for it to run or stop.
    app_->OnTimer = [this](bool ativo) {
        if (ativo)
            tmrMonitor->start();
        else
            tmrMonitor->stop();
    };
    app_->OnAfterLoad = [this] { mostraApp(); };
    app_->OnAfterPrint = [this] {
        mostraApp();
        // Brings the window back above the others once printing is over.
        raise();
    };
    app_->OnMonitorStateChanged = [this] {
        // Automatic printing starts with no marked rows. The marks are cleared before mostraApp so
        // that the redraw shows them cleared.
        if (app_->monitorando() && app_->automatico())
            app_->marcaTodas(false);
        mostraApp();
    };
    preco_->OnAfterPrint = [this] { mostraPreco(); };

    // recarrega blocks the lists' own signals, but unticking the check box below does emit
    // toggled; this flag makes its handler ignore that.
    preenchendo_ = true;
    recarrega(cbUsuario, app_->FillUsers());
    // The order follows the dependencies: the users come first, then the monitored user's
    // branches, then the price lists and layouts of the branch that resulted.
    recarrega(cbFilial, app_->FillDivisions(app_->usuarioMonitorado()));
    recarrega(cbListaPreco, app_->FillPriceLists(app_->filialSelecionada()));
    recarrega(cbLayout, app_->FillLayouts(app_->filialSelecionada()));
    chkAutomatico->setChecked(false);
    // This tab offers the branches of the logged-in user, unlike the first one, which follows the
    // monitored user.
    recarrega(cbFilialPreco, preco_->FillDivisions(usuario));
    recarrega(cbTipo, {u"Impressão"_s, u"Reimpressão"_s});
    recarrega(cbLayoutPreco, preco_->FillLayouts(preco_->filialSelecionada()));
    recarrega(cbData, preco_->FillDates());
    recarrega(cbLote, preco_->FillBatches());
    edtItemDe->clear();
    edtItemAte->clear();
    preenchendo_ = false;
    mostraApp();
    mostraPreco();
}

// Derives the enabled state of the first tab from two facts, monitoring and automatic. The choices
// are locked while monitoring. Printing, removing and marking need monitoring in manual mode: with
// automatic on, the grid stays enabled but those buttons do not. Without a controller the tab
// appears stopped.
void TfrmImpressaoEtiquetasGondola::estadoApp()
{
    const bool monitorando = app_ && app_->monitorando();
    const bool automatico = app_ && app_->automatico();
    for (QWidget *w : std::initializer_list<QWidget *>{cbUsuario, cbFilial, cbListaPreco, cbLayout,
                                                       chkAutomatico})
        w->setEnabled(!monitorando);
    btnImprimir->setEnabled(monitorando && !automatico);
    btnRemover->setEnabled(monitorando && !automatico);
    for (QPushButton *b : {btnMarcarTodos, btnDesmarcarTodos, btnInverter})
        b->setEnabled(monitorando && !automatico);
    grdProdutos->setEnabled(monitorando);
    btnMonitor->setText(app_ ? app_->captionBotao() : u"Iniciar\nMonitor"_s);
    lblStatus->setText(monitorando ? u"Monitorando..."_s : u"Parado"_s);
    lblStatus->setStyleSheet(monitorando ? u"color: green;"_s : QString());
}

// Redraws the grid from the controller's rows, marks and position, then refreshes the buttons. It
// needs app_ to exist. preenchendo_ is set for the duration so that the cell signals do not feed
// the controller its own data.
void TfrmImpressaoEtiquetasGondola::mostraApp()
{
    preenchendo_ = true;
    const db::RowSet &linhas = app_->linhas();
    grdProdutos->setRowCount(int(linhas.size()));
    const qsizetype naLista = linhas.columnIndex(u"ESTA_NA_LISTA"_s);
    for (int r = 0; r < linhas.size(); ++r) {
        // Anything other than "S", a null included, counts as outside the selected list and gets
        // the legend's colour.
        const bool fora = linhas.rows[r].value(naLista).toString() != u"S"_s;
        auto *marca = new QTableWidgetItem;
        marca->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        marca->setCheckState(app_->marcada(r) ? Qt::Checked : Qt::Unchecked);
        // The grid takes ownership of the item and deletes the one it replaces, so redrawing does
        // not pile up old cells.
        grdProdutos->setItem(r, 0, marca);
        for (int c = 1; c < int(std::size(kColunasApp)); ++c)
            grdProdutos->setItem(r, c, new QTableWidgetItem(celula(linhas.rows[r].value(
                                           linhas.columnIndex(QString::fromLatin1(
                                               kColunasApp[c].campo))))));
        // Comes after the row's cells were created, because item() returns null for a cell that
        // was not set.
        for (int c = 0; c < grdProdutos->columnCount(); ++c)
            if (fora)
                grdProdutos->item(r, c)->setBackground(kForaDaLista);
    }
    // A negative position means there is no current row to restore. This happens before the flag
    // is cleared, so the move is not reported back through posiciona.
    if (app_->posicao() >= 0)
        grdProdutos->setCurrentCell(app_->posicao(), 0);
    preenchendo_ = false;
    estadoApp();
}

// Redraws the price grid and sets the range fields to suit the print type. The grid has no signals
// connected to the controller, so the filling flag is not needed here.
void TfrmImpressaoEtiquetasGondola::mostraPreco()
{
    const db::RowSet &linhas = preco_->linhas();
    grdItens->setRowCount(int(linhas.size()));
    for (int r = 0; r < linhas.size(); ++r)
        for (int c = 0; c < int(std::size(kColunasPreco)); ++c) {
            const QVariant v = linhas.rows[r].value(
                linhas.columnIndex(QString::fromLatin1(kColunasPreco[c].campo)));
        {
            auto *item = new QTableWidgetItem(c == 6 ? u"R$"_s + formatFloat(v.toDouble(), 2)
                                                     : celula(v));
            if (c == 6)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdItens->setItem(r, c, item);
        }
        }
    // Type 2 is the reprint. The item range can be typed just for it; with the other type the
    // fields are disabled and turn silver, but keep their text.
    const bool reimpressao = preco_->tipo() == 2;
    for (QLineEdit *e : {edtItemDe, edtItemAte}) {
        e->setEnabled(reimpressao);
        e->setStyleSheet(reimpressao ? QString() : u"background-color: silver;"_s);
    }
}

// modo 1 marks the rows, 0 unmarks them and 2 inverts them: with rows marked yes, no, yes, mode 2
// gives no, yes, no. The marks are changed in the controller and the grid is then redrawn from it.
void TfrmImpressaoEtiquetasGondola::marcas(int modo)
{
    if (!app_)
        return;
    for (int r = 0; r < app_->linhas().size(); ++r)
        app_->marca(r, modo == 2 ? !app_->marcada(r) : modo == 1);
    mostraApp();
}

void TfrmImpressaoEtiquetasGondola::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    fechando_ = false;
    // The first tab is restored before the new controllers exist. After a normal close the tab
    // handler lets this through, since closing is refused while monitoring.
    pcImpressaoEtiquetas->setCurrentIndex(0);
    ui::guarded([this] { criaControladores(); });
}

void TfrmImpressaoEtiquetasGondola::closeEvent(QCloseEvent *event)
{
    // The test comes before any state changes, so a refused close leaves the timer and the
    // monitoring running.
    if (app_ && app_->monitorando()) {
        event->ignore();
        MensagemSistema(u"Pare o monitoramento antes de fechar a tela."_s, u"I"_s);
        return;
    }
    // Set before the window goes away, so that losing activation on closing does not make
    // changeEvent pull it back to the front.
    fechando_ = true;
    tmrMonitor->stop();
    TfrmTempNewForm::closeEvent(event);
}

void TfrmImpressaoEtiquetasGondola::changeEvent(QEvent *event)
{
    TfrmTempNewForm::changeEvent(event);
    // Stays in front while open, but never over a modal box.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && !fechando_ &&
        isVisible())
        QTimer::singleShot(0, this, [this] {
            // The call is deferred until the activation change has been processed, so the
            // conditions are tested again: in between, the window may have closed or a modal box
            // may have opened. Taking activation from such a box would get in the user's way while
            // it waits for an answer.
            if (!fechando_ && isVisible() && !QApplication::activeModalWidget())
                activateWindow();
        });
}

} // namespace tarvo::retail
