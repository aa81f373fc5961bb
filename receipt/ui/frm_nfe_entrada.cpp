/*
 * Builds the NF-e receipt window in code and keeps it in step with one NFeEntrada object, which
 * holds the data and the rules. Data runs in a loop: a control's signal writes to the receipt or
 * calls one of its methods, then MostraRecebimento copies the receipt's state back into the
 * controls. The receipt reaches back through two callbacks, for the supplier and customer lookups,
 * and through focoSugerido, the name of the control that should get the focus. Construction only
 * builds and wires; the loading waits for the first showEvent. The supplier source is shared by
 * the whole process and is set by registerReceiptWindows, which also registers the window
 * factories.
 */
#include "receipt/ui/frm_nfe_entrada.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/frm_web_browser_nfe.h"
#include "framework/ui/window_opener.h"
#include "receipt/entrada/gravacao_entrada.h"
#include "receipt/ui/frm_lanc_nproc.h"
#include "receipt/ui/frm_velnora_int.h"
#include "receipt/ui/itens_nfe_entrada_model.h"
#include "sales/ui/f_con_cliente.h"
#include "stock/ui/f_cons_forn.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDockWidget>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tarvo::receipt {

namespace {

// The static lives inside the function, so it is built on first use whatever the start-up order.
// The reference returned lets setFornecedores replace the source for windows that are already open
// too, as it is read again at each search.
std::function<db::Dataset *()> &fonteFornecedores()
{
    static std::function<db::Dataset *()> fonte;
    return fonte;
}

// Read-only unless the caller passes false, as most fields here only display the document. The
// object name matters beyond styling: aplicaFoco finds controls by it, so a renamed field no
// longer answers to a focus hint.
QLineEdit *campo(QWidget *pai, const char *nome, bool somenteLeitura = true)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(somenteLeitura);
    return e;
}

QPushButton *botao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// An empty value gives empty text, so a total the document lacks stays distinct from a total of
// zero, which is shown with its two decimals.
QString valorTexto(const Valor &v)
{
    return v ? formatFloat(*v, 2) : QString();
}

// 5 March 2024 gives "05/03/2024"; an invalid date gives an empty field.
QString dataTexto(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

// The receipt is created in the initialiser list because montaItens hands a reference to it to the
// item model. The three build steps must keep their order: ligaEventos connects widgets made by
// montaTela and actions made by montaAcoes.
TfrmNFeEntrada::TfrmNFeEntrada(db::Database &db, QWidget *parent)
    : QMainWindow(parent), db_(db), recebimento_(std::make_unique<NFeEntrada>(db))
{
    setObjectName(QStringLiteral("frmNFeEntrada"));
    setWindowTitle(Caption());
    // Closing destroys the window, so it has to be created with new and no pointer to it may be
    // used after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    // The receipt needs a code from a search dialog but knows nothing of windows, so it calls back
    // here. Capturing this is sound because the window owns the receipt, and the callbacks go with
    // it.
    recebimento_->pesquisaFornecedor = [this] { return pesquisaFornecedor(); };
    recebimento_->pesquisaCliente = [this] { return pesquisaCliente(); };
    montaTela();
    montaAcoes();
    // The window is the timer's context object, so if it is destroyed within the 200 ms the lambda
    // does not run.
    ligaEventos();
    // tmrVelnora: the portal's pending documents are offered once, when the window is up.
    QTimer::singleShot(200, this, [this] { OfereceVelnoraPendentes(this, db_); });
}

// The items' model reads the receipt: it goes first, before the grids that show it are
// taken down with the window, when the receipt would already be gone.
TfrmNFeEntrada::~TfrmNFeEntrada()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // The model is also a QObject child of the window. Deleting it here takes it off the child
    // list, so the base destructor does not delete it a second time.
    delete itens_;
}

QString TfrmNFeEntrada::Caption()
{
    return QStringLiteral(":: NFe Entrada ::");
}

void TfrmNFeEntrada::setFornecedores(std::function<db::Dataset *()> fonte)
{
    fonteFornecedores() = std::move(fonte);
}

// The groups are created without a parent and get one when their layout takes them in. The whole
// document area sits in a scroll area, so a small window scrolls instead of squeezing the fields.
// The item group has the only vertical stretch in the column and takes the spare height.
void TfrmNFeEntrada::montaTela()
{
    dxdckNFeEntrada = new QWidget;
    dxdckNFeEntrada->setObjectName(QStringLiteral("dxdckNFeEntrada"));
    auto *coluna = new QVBoxLayout(dxdckNFeEntrada);
    auto *topo = new QHBoxLayout;
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(montaArquivo());
    esquerda->addWidget(montaEmitente());
    esquerda->addStretch();
    topo->addLayout(esquerda, 1);
    topo->addWidget(montaDadosNFe(), 1);
    coluna->addLayout(topo);
    coluna->addWidget(montaImpostos());
    coluna->addWidget(montaItens(), 1);

    auto *rolagem = new QScrollArea;
    rolagem->setObjectName(QStringLiteral("sbxNFeEntrada"));
    // Without this the content would keep its own size and not grow with the window.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidget(dxdckNFeEntrada);
    setCentralWidget(rolagem);
    montaMaisOpcoes();
}

QWidget *TfrmNFeEntrada::montaArquivo()
{
    auto *g = new QGroupBox(QStringLiteral("Arquivo"));
    g->setObjectName(QStringLiteral("gbxArquivo"));
    auto *l = new QHBoxLayout(g);
    cbbNomArq = new QComboBox(g);
    cbbNomArq->setObjectName(QStringLiteral("cbbNomArq"));
    // Reserves width for about 24 characters, so the box is usable before the list of files is
    // filled.
    cbbNomArq->setMinimumContentsLength(24);
    sbtAbrirDialogo = new QToolButton(g);
    sbtAbrirDialogo->setObjectName(QStringLiteral("sbtAbrirDialogo"));
    sbtAbrirDialogo->setText(QStringLiteral("..."));
    sbtAbrirDialogo->setToolTip(QStringLiteral("Abrir outro arquivo XML"));
    l->addWidget(cbbNomArq, 1);
    l->addWidget(sbtAbrirDialogo);
    return g;
}

// Rows are counted by linha: the last widget placed on a row uses linha++, the others plain linha.
// A field inserted into a row must keep that pattern, or two widgets end up in the same cells.
QWidget *TfrmNFeEntrada::montaDadosNFe()
{
    auto *g = new QGroupBox(QStringLiteral("Dados NFe"));
    g->setObjectName(QStringLiteral("gbxDadosNFe"));
    auto *f = new QGridLayout(g);
    dblckFilial = new QComboBox(g);
    dblckFilial->setObjectName(QStringLiteral("dblckFilial"));
    dblckCFOCodFiscal = new QComboBox(g);
    dblckCFOCodFiscal->setObjectName(QStringLiteral("dblckCFOCodFiscal"));
    dblckCFOCodFiscal->setMinimumContentsLength(5);
    dblckCFO = new QComboBox(g);
    dblckCFO->setObjectName(QStringLiteral("dblckCFO"));
    dblckCFO->setMinimumContentsLength(20);
    dbeNF = campo(g, "dbeNF");
    dbeSerie = campo(g, "dbeSerie");
    dbeEspecie = campo(g, "dbeEspecie");
    dbeChNfe = campo(g, "dbeChNfe");
    dbeDtEmissao = campo(g, "dbeDtEmissao");
    dbeDtSaida = campo(g, "dbeDtSaida");
    mskDtEntrada = campo(g, "mskDtEntrada", false);
    // Each 9 demands a digit, so Qt raises editingFinished only for a complete entry such as
    // 05/03/24. A half-typed date does not reach the receipt.
    mskDtEntrada->setInputMask(QStringLiteral("99/99/99"));
    btnConsNFe = botao(g, "btnConsNFe", QStringLiteral("Clique aqui para consultar NFe no SEFAZ"));
    dbeChNFeRef = campo(g, "dbeChNFeRef");
    btnConsNFeRef = botao(g, "btnConsNFeRef", QStringLiteral("Consultar NFe referenciada"));
    dbeObs = campo(g, "dbeObs");
    chbxBoleto = new QCheckBox(QStringLiteral("Boleto Anexo"), g);
    chbxBoleto->setObjectName(QStringLiteral("chbxBoleto"));
    chbxApenasEstoqueNF = new QCheckBox(QStringLiteral("Apenas Estoque (NF)"), g);
    chbxApenasEstoqueNF->setObjectName(QStringLiteral("chbxApenasEstoqueNF"));
    chbxUsoConsumo = new QCheckBox(QStringLiteral("NF de Uso Consumo"), g);
    chbxUsoConsumo->setObjectName(QStringLiteral("chbxUsoConsumo"));
    chbxIntegraWMS = new QCheckBox(QStringLiteral("Integra Store WMS"), g);
    chbxIntegraWMS->setObjectName(QStringLiteral("chbxIntegraWMS"));
    chbxIntegraWMS->hide();

    int linha = 0;
    // The labels hold accented letters in UTF-8, hence fromUtf8; the object names elsewhere are
    // plain ASCII and go through fromLatin1.
    auto rotulo = [g](const char *texto) { return new QLabel(QString::fromUtf8(texto), g); };
    f->addWidget(rotulo("Filial:"), linha, 0);
    f->addWidget(dblckFilial, linha++, 1, 1, 3);
    f->addWidget(rotulo("CFOP:"), linha, 0);
    f->addWidget(dblckCFOCodFiscal, linha, 1);
    f->addWidget(dblckCFO, linha++, 2, 1, 2);
    f->addWidget(rotulo("NF:"), linha, 0);
    f->addWidget(dbeNF, linha, 1);
    f->addWidget(rotulo("Série:"), linha, 2);
    f->addWidget(dbeSerie, linha++, 3);
    f->addWidget(rotulo("Espécie:"), linha, 0);
    f->addWidget(dbeEspecie, linha, 1);
    f->addWidget(rotulo("Entrada:"), linha, 2);
    f->addWidget(mskDtEntrada, linha++, 3);
    f->addWidget(rotulo("Emissão:"), linha, 0);
    f->addWidget(dbeDtEmissao, linha, 1);
    f->addWidget(rotulo("Saída:"), linha, 2);
    f->addWidget(dbeDtSaida, linha++, 3);
    f->addWidget(rotulo("Chave:"), linha, 0);
    f->addWidget(dbeChNfe, linha++, 1, 1, 3);
    f->addWidget(btnConsNFe, linha++, 1, 1, 3);
    f->addWidget(rotulo("Chave Ref.:"), linha, 0);
    f->addWidget(dbeChNFeRef, linha++, 1, 1, 3);
    f->addWidget(btnConsNFeRef, linha++, 1, 1, 3);
    f->addWidget(rotulo("Obs:"), linha, 0);
    f->addWidget(dbeObs, linha++, 1, 1, 3);
    auto *marcas = new QHBoxLayout;
    marcas->addWidget(chbxBoleto);
    marcas->addWidget(chbxApenasEstoqueNF);
    marcas->addWidget(chbxUsoConsumo);
    marcas->addWidget(chbxIntegraWMS);
    f->addLayout(marcas, linha++, 0, 1, 4);
    f->addWidget(montaBoleto(g), linha++, 0, 1, 4);
    f->addWidget(rotulo("Modelo: 55 - Nota Fiscal Eletrônica - NF-e"), linha++, 0, 1, 4);
    return g;
}

QWidget *TfrmNFeEntrada::montaEmitente()
{
    auto *g = new QGroupBox(QStringLiteral("Emitente"));
    g->setObjectName(QStringLiteral("gbxEmitente"));
    auto *f = new QGridLayout(g);
    lblFornecedor = new QLabel(QStringLiteral("Fornecedor / Cliente(Cadastro)"), g);
    lblFornecedor->setObjectName(QStringLiteral("lblFornecedor"));
    dbeCodForn = campo(g, "dbeCodForn", false);
    dbeCodForn->setMaximumWidth(90);
    dbeFornecedor = campo(g, "dbeFornecedor");
    btnPesqFornCli = botao(g, "btnPesqFornCli", QStringLiteral("Pesquisar"));
    edtCnpjForn = campo(g, "edtCnpjForn");
    edtrRazaoForn = campo(g, "edtrRazaoForn");
    btnPedidosCompras = botao(g, "btnPedidosCompras", QStringLiteral("Pedido de Compra"));
    f->addWidget(lblFornecedor, 0, 0, 1, 3);
    f->addWidget(dbeCodForn, 1, 0);
    f->addWidget(dbeFornecedor, 1, 1);
    f->addWidget(btnPesqFornCli, 1, 2);
    f->addWidget(new QLabel(QStringLiteral("Fornecedor / Cliente(NFE)"), g), 2, 0, 1, 3);
    f->addWidget(edtCnpjForn, 3, 0);
    f->addWidget(edtrRazaoForn, 3, 1);
    f->addWidget(btnPedidosCompras, 3, 2);
    f->setColumnStretch(1, 1);
    return g;
}

// Lays out fifteen totals, five pairs of label and field to a row. The position in the arrays is
// the only link between a label, its field and its value, so rotulos, nomes and the valores array
// in MostraRecebimento must keep the same order and length.
QWidget *TfrmNFeEntrada::montaImpostos()
{
    auto *g = new QGroupBox(QStringLiteral("Cálculo dos Impostos"));
    g->setObjectName(QStringLiteral("gbxImpostos"));
    auto *f = new QGridLayout(g);
    static const char *const rotulos[15] = {
        "Produtos:", "Base ICMS:", "ICMS:",    "Base ST:",  "ICMS ST:",
        "Total NF:", "Frete:",     "Seguro:",  "Desconto:", "Outras Desp.:",
        "IPI:",      "PIS:",       "COFINS:",  "FCP ST:",   "FCP:"};
    static const char *const nomes[15] = {
        "dbeVrProdutos", "dbeVrBCICMS", "dbeVrICMS", "dbeBCICMSST", "dbeVrICMSST",
        "dbeVrNF",       "dbevFrete",   "dbevSeguro", "dbevDesconto", "dbevDespesas",
        "dbeVrIPI",      "dbevPIS",     "dbevCOFINS", "dbeVlr_FCP_ST", "dbeVlr_FCP"};
    for (int i = 0; i < 15; ++i) {
        totais_[i] = campo(g, nomes[i]);
        totais_[i]->setAlignment(Qt::AlignRight);
        totais_[i]->setMinimumWidth(80);
        // Index 7, for example, goes to row 7 / 5 = 1, with its label in column (7 % 5) * 2 = 4
        // and its field in column 5: "Seguro:" beside dbevSeguro.
        f->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), g), i / 5, (i % 5) * 2);
        f->addWidget(totais_[i], i / 5, (i % 5) * 2 + 1);
    }
    auto *recalculo = new QHBoxLayout;
    btnRecalcICMS = botao(g, "btnRecalcICMS", QStringLiteral("Recalcular ICMS"));
    btnRecalcIPI = botao(g, "btnRecalcIPI", QStringLiteral("Recalcular IPI"));
    btnRecalcPIS = botao(g, "btnRecalcPIS", QStringLiteral("Recalcular PIS"));
    btnRecalcCOFINS = botao(g, "btnRecalcCOFINS", QStringLiteral("Recalcular COFINS"));
    edtAliqSN = campo(g, "edtAliqSN", false);
    edtAliqSN->setMaximumWidth(70);
    for (QPushButton *b : {btnRecalcICMS, btnRecalcIPI, btnRecalcPIS, btnRecalcCOFINS})
        recalculo->addWidget(b);
    recalculo->addWidget(new QLabel(QStringLiteral("Aliq.SN"), g));
    recalculo->addWidget(edtAliqSN);
    recalculo->addStretch();
    // The fifteen totals fill rows 0 to 2, so the buttons take row 3, across the ten columns of
    // the five pairs.
    f->addLayout(recalculo, 3, 0, 1, 10);
    return g;
}

QWidget *TfrmNFeEntrada::montaItens()
{
    auto *g = new QGroupBox(QStringLiteral("Itens NFe"));
    g->setObjectName(QStringLiteral("gbxItensNFe"));
    auto *l = new QVBoxLayout(g);
    auto *dica = new QLabel(QStringLiteral("Duplo clique ou tecla enter para ajustar o item"), g);
    dica->setObjectName(QStringLiteral("lblDicaItens"));
    wwdbgridItensEntrada = new QTableView(g);
    wwdbgridItensEntrada->setObjectName(QStringLiteral("wwdbgridItensEntrada"));
    // The model reads the receipt by reference and keeps no link that would notice a change:
    // recarrega has to be called after the items change, which MostraRecebimento does.
    itens_ = new ItensNFeEntradaModel(*recebimento_, this);
    wwdbgridItensEntrada->setModel(itens_);
    wwdbgridItensEntrada->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With in-place editing off, a double click is free to mean "adjust this item"; ligaEventos
    // connects it to that action.
    wwdbgridItensEntrada->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwdbgridItensEntrada->setMinimumHeight(140);
    QWidget *pedidos = montaPedidosCompra(g);
    auto *botoes = new QHBoxLayout;
    btnAjustaItens = botao(g, "btnAjustaItens", QStringLiteral("Ajusta Itens"));
    btnLegendas = botao(g, "btnLegendas", QStringLiteral("Legendas"));
    btnValidaCompras = botao(g, "btnValidaCompras", QStringLiteral("Valida Compras"));
    btnLoteValidade = botao(g, "btnLoteValidade", QStringLiteral("Lote Validade"));
    // The ampersand makes Alt+V press this button. It stays hidden until MostraRecebimento finds
    // mostraDevolucaoVenda set in the receipt.
    cxbVinculaNFDevol = botao(g, "cxbVinculaNFDevol", QStringLiteral("Devolução de &Venda"));
    cxbVinculaNFDevol->hide();
    btnResumoCompras = botao(g, "btnResumoCompras", QStringLiteral("Resumo Compras"));
    for (QPushButton *b : {btnAjustaItens, btnLegendas, btnValidaCompras, btnLoteValidade,
                           cxbVinculaNFDevol, btnResumoCompras})
        botoes->addWidget(b);
    botoes->addStretch();

    pnlLegenda = new QFrame(g);
    pnlLegenda->setObjectName(QStringLiteral("pnlLegenda"));
    pnlLegenda->setFrameShape(QFrame::StyledPanel);
    auto *legenda = new QHBoxLayout(pnlLegenda);
    // Each legend entry is written in the colour it explains. The pairs come from the same module
    // as the item model, so colours are changed there and not here.
    for (const auto &[cor, texto] : LegendaItensEntrada()) {
        auto *rotulo = new QLabel(texto, pnlLegenda);
        QPalette p = rotulo->palette();
        p.setColor(QPalette::WindowText, cor);
        rotulo->setPalette(p);
        legenda->addWidget(rotulo);
    }
    QPushButton *fechaLegenda = botao(pnlLegenda, "btnFechaLegenda", QStringLiteral("Fechar"));
    legenda->addWidget(fechaLegenda);
    connect(fechaLegenda, &QPushButton::clicked, pnlLegenda, &QWidget::hide);
    pnlLegenda->hide();

    l->addWidget(dica);
    l->addWidget(wwdbgridItensEntrada, 1);
    l->addWidget(pedidos);
    l->addLayout(botoes);
    l->addWidget(pnlLegenda);
    return g;
}

// Builds the side dock: a filter by branch and period above two tabs, unprocessed entries and
// drafts. The actions are created before the buttons that show them, and the dock starts hidden.
void TfrmNFeEntrada::montaMaisOpcoes()
{
    dxdckMaisOpcoes = new QDockWidget(QStringLiteral("Mais Opções"), this);
    dxdckMaisOpcoes->setObjectName(QStringLiteral("dxdckMaisOpcoes"));
    dxdckMaisOpcoes->setAllowedAreas(Qt::RightDockWidgetArea);
    auto *painel = new QWidget;
    auto *l = new QVBoxLayout(painel);
    auto *filtro = new QFormLayout;
    cbbFilial = new QComboBox(painel);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    // Both ends of the period start at the current date, so until the user changes them the filter
    // covers a single day.
    wwdtpIni = new QDateEdit(QDate::currentDate(), painel);
    wwdtpIni->setObjectName(QStringLiteral("wwdtpIni"));
    wwdtpIni->setCalendarPopup(true);
    wwdtpFim = new QDateEdit(QDate::currentDate(), painel);
    wwdtpFim->setObjectName(QStringLiteral("wwdtpFim"));
    wwdtpFim->setCalendarPopup(true);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(wwdtpIni);
    periodo->addWidget(wwdtpFim);
    filtro->addRow(QStringLiteral("Filial:"), cbbFilial);
    filtro->addRow(QStringLiteral("Período"), periodo);
    auto *pesquisar = new QToolButton(painel);
    pesquisar->setObjectName(QStringLiteral("btnPesquisarMaisDados"));
    filtro->addRow(QString(), pesquisar);
    l->addLayout(filtro);

    auto *abas = new QTabWidget(painel);
    abas->setObjectName(QStringLiteral("pgcMaisOpcoes"));
    tabNaoProcessadas = new QWidget;
    tabNaoProcessadas->setObjectName(QStringLiteral("tabNaoProcessadas"));
    auto *np = new QVBoxLayout(tabNaoProcessadas);
    auto *rascunhos = new QWidget;
    rascunhos->setObjectName(QStringLiteral("tabRascunhos"));
    auto *ra = new QVBoxLayout(rascunhos);
    // Adds a row of buttons under a list. Each button takes its action as default action, so its
    // text and enabled state follow the action and need no separate upkeep.
    auto acoes = [](QWidget *aba, QVBoxLayout *layout, std::initializer_list<QAction *> lista) {
        auto *linha = new QHBoxLayout;
        for (QAction *a : lista) {
            auto *b = new QToolButton(aba);
            b->setDefaultAction(a);
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            linha->addWidget(b);
        }
        linha->addStretch();
        layout->addLayout(linha);
        layout->addStretch();
    };
    actProcessar = new QAction(QStringLiteral("Processar"), this);
    actProcessar->setObjectName(QStringLiteral("actProcessar"));
    actEstornar = new QAction(QStringLiteral("Estornar"), this);
    actEstornar->setObjectName(QStringLiteral("actEstornar"));
    actRecuperar = new QAction(QStringLiteral("Recuperar"), this);
    actRecuperar->setObjectName(QStringLiteral("actRecuperar"));
    actExcluirRascunho = new QAction(QStringLiteral("Excluir"), this);
    actExcluirRascunho->setObjectName(QStringLiteral("actExcluirRascunho"));
    actPesquisarMaisDados = new QAction(QStringLiteral("Pesquisar"), this);
    actPesquisarMaisDados->setObjectName(QStringLiteral("actPesquisarMaisDados"));
    pesquisar->setDefaultAction(actPesquisarMaisDados);
    // The lists must go into their layouts before acoes runs, since that appends the button row
    // and a stretch at the bottom.
    montaListaNaoProcessadas(tabNaoProcessadas, np);
    montaListaRascunhos(rascunhos, ra);
    acoes(tabNaoProcessadas, np, {actProcessar, actEstornar});
    acoes(rascunhos, ra, {actRecuperar, actExcluirRascunho});
    // This tab has to stay first: preencheListas shows or hides it by index 0.
    abas->addTab(tabNaoProcessadas, QStringLiteral("Não Processadas"));
    abas->addTab(rascunhos, QStringLiteral("Rascunhos"));
    l->addWidget(abas, 1);
    dxdckMaisOpcoes->setWidget(painel);
    addDockWidget(Qt::RightDockWidgetArea, dxdckMaisOpcoes);
    dxdckMaisOpcoes->hide();
    // While the side panel shows, the document takes no input.
    connect(dxdckMaisOpcoes, &QDockWidget::visibilityChanged, this,
            [this](bool visivel) { dxdckNFeEntrada->setEnabled(!visivel); });
}

void TfrmNFeEntrada::montaAcoes()
{
    auto *barra = addToolBar(QStringLiteral("Principal"));
    barra->setObjectName(QStringLiteral("tlbPrincipal"));
    barra->setMovable(false);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto acao = [this](const char *nome, const QString &texto) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    actIntegrar = acao("actIntegrar", QStringLiteral("Salvar"));
    // Toolbar buttons show the icon text, even in text-only style, so the bar reads "Salvar
    // Lançamento" while the action's own text stays "Salvar".
    actIntegrar->setIconText(QStringLiteral("Salvar Lançamento"));
    actSalvarRascunho = acao("actSalvarRascunho", QStringLiteral("Salvar Rascunho"));
    actAjustaItem = acao("actAjustaItem", QStringLiteral("Ajusta Itens"));
    actAjuda = acao("actAjuda", QStringLiteral("Ajuda"));
    actFechar = acao("actFechar", QStringLiteral("Fechar"));
    actMaisOpcoes = acao("actMaisOpcoes", QStringLiteral("Mais Opções"));
    actMaisOpcoes->setCheckable(true);
    barra->addAction(actIntegrar);
    barra->addAction(actSalvarRascunho);
    barra->addSeparator();
    barra->addAction(actMaisOpcoes);
    barra->addAction(actAjuda);
    barra->addAction(actFechar);
    // This action has no place on the toolbar. A QAction's shortcut works only once the action is
    // added to a widget, so it is added to the window itself.
    addAction(actAjustaItem);
}

// Connects the controls to the receipt. Most handlers follow one pattern: change the receipt, then
// call MostraRecebimento, because one change can affect other fields. The lambdas hold a reference
// to the receipt object, so recebimento_ must point to the same object for the life of the window.
void TfrmNFeEntrada::ligaEventos()
{
    NFeEntrada &r = *recebimento_;
    connect(actIntegrar, &QAction::triggered, this, &TfrmNFeEntrada::salvaLancamento);
    ligaMaisOpcoes();
    connect(cxbVinculaNFDevol, &QPushButton::clicked, this, [this] { vinculaDevolucao(); });
    // The button and the double click trigger the action instead of calling a method, so disabling
    // the action blocks both.
    connect(btnAjustaItens, &QPushButton::clicked, actAjustaItem, &QAction::trigger);
    connect(wwdbgridItensEntrada, &QTableView::doubleClicked, actAjustaItem, &QAction::trigger);
    connect(btnLegendas, &QPushButton::clicked, pnlLegenda, &QWidget::show);
    connect(actFechar, &QAction::triggered, this, &QWidget::close);
    connect(actAjuda, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    // The next connection runs the other way, so closing the dock by its own button also unticks
    // the toolbar action. The pair does not loop, because setChecked emits toggled only when the
    // state really changes.
    connect(actMaisOpcoes, &QAction::toggled, dxdckMaisOpcoes, &QWidget::setVisible);
    connect(dxdckMaisOpcoes, &QDockWidget::visibilityChanged, actMaisOpcoes,
            &QAction::setChecked);
    // The two marks exclude each other.
    connect(chbxApenasEstoqueNF, &QCheckBox::toggled, chbxUsoConsumo,
            [this](bool marcado) { chbxUsoConsumo->setEnabled(!marcado); });
    connect(chbxUsoConsumo, &QCheckBox::toggled, chbxApenasEstoqueNF,
            [this](bool marcado) { chbxApenasEstoqueNF->setEnabled(!marcado); });

    // activated fires only on a user's choice, not when code fills the list or moves the index, so
    // a refresh does not load a file. It also fires when the current entry is picked again, which
    // selects that file once more.
    connect(cbbNomArq, &QComboBox::activated, this, [this, &r](int i) {
        r.SelecionaArquivoDaLista(cbbNomArq->itemText(i));
        MostraRecebimento();
    });
    connect(sbtAbrirDialogo, &QToolButton::clicked, this, [this] { abreDialogo(); });
    // The branch is only stored; no other control is redrawn for it. The blank first entry carries
    // 0.
    connect(dblckFilial, &QComboBox::activated, this, [this, &r](int i) {
        r.filial = dblckFilial->itemData(i).toInt();
    });
    // Both CFOP boxes carry the fiscal code as item data, so a choice in either takes the same
    // path and the refresh brings the other into line.
    connect(dblckCFOCodFiscal, &QComboBox::activated, this,
            [this](int i) { escolheCFOP(dblckCFOCodFiscal->itemData(i).toString()); });
    connect(dblckCFO, &QComboBox::activated, this,
            [this](int i) { escolheCFOP(dblckCFO->itemData(i).toString()); });
    // The date is kept even when no document is loaded, but it is validated only against a loaded
    // header. Only the focus hint is applied afterwards; the other fields are not redrawn.
    connect(mskDtEntrada, &QLineEdit::editingFinished, this, [this, &r] {
        r.dataEntrada = mskDtEntrada->text();
        if (r.cdsdtsXMLEntrada)
            r.ValidaDataEntrada();
        aplicaFoco();
    });
    // textEdited reports typing only. The setText in MostraRecebimento therefore does not come
    // back here as if the user had entered a code.
    connect(dbeCodForn, &QLineEdit::textEdited, this,
            [&r](const QString &texto) { r.DefineCodigoParceiro(texto); });
    connect(dbeCodForn, &QLineEdit::editingFinished, this, [this, &r] {
        // editingFinished comes on Enter and on loss of focus, even with nothing changed. The
        // modified flag, set by typing and reset by setText, limits the lookup to once per edit.
        // It is cleared before the call, so a second signal raised meanwhile finds nothing to do.
        if (dbeCodForn->isModified()) {
            dbeCodForn->setModified(false);
            r.SaiCodigoParceiro();
            MostraRecebimento();
        }
    });
    connect(btnPesqFornCli, &QPushButton::clicked, this, [this, &r] {
        r.PesquisaParceiro();
        MostraRecebimento();
    });
    connect(btnConsNFe, &QPushButton::clicked, this,
            [this] { consultaChave(dbeChNfe->text()); });
    ligaPedidosCompra();
    ligaRecalculos();
    ligaAjusteItens();
    ligaBoleto();
    connect(btnConsNFeRef, &QPushButton::clicked, this,
            [this] { consultaChave(dbeChNFeRef->text()); });
}

// Qt calls this each time the window is shown, also on return from minimised, so mostrada_
// restricts the loading to the first time. The flag is set before Abre, so a further show event
// during the loading does not start it again.
void TfrmNFeEntrada::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    NFeEntrada &r = *recebimento_;
    r.Abre();
    // Runs after Abre so that the boxes take the lists as Abre leaves them in the receipt.
    preencheListas();
    if (!r.arquivoSelecionado.isEmpty())
        r.SelecionaArquivoDaLista(r.arquivoSelecionado);
    // Set before MostraRecebimento, which reloads the item grid and so draws it with this setting.
    r.ColoreGradeItens = true;
    MostraRecebimento();
    PesquisaMaisDados();
}

// Copies the receipt's lists into the boxes. It leaves the selection to MostraRecebimento, which
// has to run afterwards to show the receipt's own choice.
void TfrmNFeEntrada::preencheListas()
{
    const NFeEntrada &r = *recebimento_;
    cbbNomArq->clear();
    cbbNomArq->addItems(r.arquivos);
    dblckFilial->clear();
    cbbFilial->clear();
    // The blank entry at index 0 stands for "no branch chosen". The side panel's box has no such
    // entry, so the first branch is at index 1 here and at index 0 there: compare the two boxes by
    // item data, never by index.
    dblckFilial->addItem(QString(), 0);
    for (const FilialEntrada &f : r.filiais) {
        dblckFilial->addItem(f.Filial, f.COD_DIV);
        cbbFilial->addItem(f.Filial, f.COD_DIV);
    }
    dblckCFOCodFiscal->clear();
    dblckCFO->clear();
    dblckCFOCodFiscal->addItem(QString(), QString());
    dblckCFO->addItem(QString(), QString());
    // The two CFOP boxes are filled from separately ordered lists, so equal indexes may mean
    // different codes. The item data, the fiscal code, is what ties them together.
    for (const CFOPEntrada &c : r.adodtsLckCFOPCodFiscal)
        dblckCFOCodFiscal->addItem(c.COD_FISCAL, c.COD_FISCAL);
    for (const CFOPEntrada &c : r.cfopsPorDescricao())
        dblckCFO->addItem(c.DESCRICAO, c.COD_FISCAL);
    // Hiding the page does not remove its heading from the tab bar, which is why the tab itself is
    // switched as well.
    tabNaoProcessadas->setVisible(r.mostraNaoProcessadas);
    if (auto *abas = findChild<QTabWidget *>(QStringLiteral("pgcMaisOpcoes")))
        abas->setTabVisible(0, r.mostraNaoProcessadas);
}

// Redraws the document area from the receipt and can be called at any time, with or without a
// loaded document; without one the header fields and totals are emptied. Text that a control has
// not yet passed to the receipt is overwritten.
void TfrmNFeEntrada::MostraRecebimento()
{
    const NFeEntrada &r = *recebimento_;
    // Keeps the four boxes silent until the method returns, so setting their indexes cannot set
    // off a handler that changes the receipt during the redraw.
    const QSignalBlocker b1(cbbNomArq), b2(dblckFilial), b3(dblckCFOCodFiscal), b4(dblckCFO);
    // findText gives -1 for a file that is not in the list, which leaves the box with no
    // selection. The boxes below have a blank first entry instead: findData gives -1 for an
    // unknown code and max(0, -1) selects index 0.
    cbbNomArq->setCurrentIndex(cbbNomArq->findText(r.arquivoSelecionado));
    dblckFilial->setCurrentIndex(std::max(0, dblckFilial->findData(r.filial)));
    dblckCFOCodFiscal->setCurrentIndex(std::max(0, dblckCFOCodFiscal->findData(r.cfop)));
    dblckCFO->setCurrentIndex(std::max(0, dblckCFO->findData(r.cfop)));
    const std::optional<CabecalhoXMLEntrada> &c = r.cdsdtsXMLEntrada;
    dbeNF->setText(c ? QString::number(c->NF) : QString());
    dbeSerie->setText(c ? c->Serie : QString());
    dbeChNfe->setText(c ? c->ChaveAcesso : QString());
    dbeChNFeRef->setText(c ? c->RefNFe : QString());
    dbeDtEmissao->setText(c ? dataTexto(c->DtEmissao) : QString());
    dbeDtSaida->setText(c ? dataTexto(c->DtSaida) : QString());
    dbeObs->setText(c ? c->OBS : QString());
    dbeEspecie->setText(r.especie);
    mskDtEntrada->setText(r.dataEntrada);
    // One empty value stands in for all the totals when there is no header, so the pointers below
    // are never null. The order is that of the arrays in montaImpostos.
    const Valor nada;
    const Valor *valores[15] = {
        c ? &c->VrProdutos : &nada, c ? &c->VrBCICMS : &nada, c ? &c->VrICMS : &nada,
        c ? &c->BCICMSST : &nada,   c ? &c->VrICMSST : &nada, c ? &c->VrNF : &nada,
        c ? &c->vFrete : &nada,     c ? &c->vSeguro : &nada,  c ? &c->vDesconto : &nada,
        c ? &c->vDespesas : &nada,  c ? &c->VrIPI : &nada,    c ? &c->vPIS : &nada,
        c ? &c->vCOFINS : &nada,    c ? &c->Vlr_FCP_ST : &nada, c ? &c->Vlr_FCP : &nada};
    for (int i = 0; i < 15; ++i)
        totais_[i]->setText(valorTexto(*valores[i]));
    // setText also resets the field's modified flag, so leaving the field after a redraw does not
    // start another lookup.
    dbeCodForn->setText(r.codigoParceiro);
    dbeFornecedor->setText(r.nomeParceiro);
    dbeFornecedor->setStyleSheet(r.nomeParceiroEmVermelho ? QStringLiteral("color: red;")
                                                          : QString());
    lblFornecedor->setText(r.rotuloParceiro);
    edtCnpjForn->setText(r.cnpjEmitente);
    edtrRazaoForn->setText(r.razaoEmitente);
    cxbVinculaNFDevol->setVisible(r.mostraDevolucaoVenda);
    // Read before recarrega, as reloading the model can lose the grid's current row.
    const int item = itemAtual();
    itens_->recarrega();
    // Keeps the user's row where possible: with row 4 current and 3 rows left, clamp(4, 0, 2)
    // gives row 2, and a negative row gives 0. The test for rows is needed because clamp with an
    // upper bound of -1 below the lower bound of 0 is undefined.
    if (itens_->rowCount() > 0)
        wwdbgridItensEntrada->setCurrentIndex(
            itens_->index(std::clamp(item, 0, itens_->rowCount() - 1), 0));
    // The order lines belong to the current item, so this has to follow the choice of the row.
    mostraPedidosDoItem();
    aplicaFoco();
}

// Carries out the receipt's request to move the focus, given as a control's object name. The hint
// is cleared after use, so a later redraw does not pull the user back; a name that matches no
// control is dropped without effect.
void TfrmNFeEntrada::aplicaFoco()
{
    NFeEntrada &r = *recebimento_;
    if (r.focoSugerido.isEmpty())
        return;
    if (auto *w = findChild<QWidget *>(r.focoSugerido))
        w->setFocus();
    r.focoSugerido.clear();
}

void TfrmNFeEntrada::escolheCFOP(const QString &codFiscal)
{
    recebimento_->EscolheCFOP(codFiscal);
    MostraRecebimento();
}

void TfrmNFeEntrada::abreDialogo()
{
    ui::PedidoArquivo pedido;
    pedido.titulo = QStringLiteral("Abrir");
    pedido.filtro = QStringLiteral("Documento XML (*.xml)");
    // The picker's result is passed on without a test, so a cancelled dialog is for
    // AbreArquivoDoDialogo to handle.
    recebimento_->AbreArquivoDoDialogo(ui::EscolheArquivo(pedido));
    MostraRecebimento();
}

// Used for both the document's own key and the referenced one. The receipt checks the key first,
// and no browser is opened if it refuses; the key must be set before Show.
void TfrmNFeEntrada::consultaChave(const QString &chave)
{
    if (!recebimento_->ValidaChaveConsulta(chave))
        return;
    TfrmWebBrowserNFe consulta;
    consulta.ChaveAcesso = chave;
    consulta.Show();
}

// Returns the code in the record the dataset stands on once the search dialog has closed; the
// dialog's own result is not used. Without a source, or if the source gives no dataset, there is
// no search and the answer is empty.
std::optional<int> TfrmNFeEntrada::pesquisaFornecedor()
{
    // The first pair of parentheses fetches the stored function and the second calls it. Calling
    // an empty std::function throws, hence the test before it.
    db::Dataset *fornecedores = fonteFornecedores() ? fonteFornecedores()() : nullptr;
    if (!fornecedores)
        return std::nullopt;
    stock::TF_consForn consulta(*fornecedores, this);
    consulta.exec();
    const db::Field *codigo = fornecedores->FindField(QStringLiteral("COD_FORN"));
    // Tested after the dialog, because a search can leave the shared dataset closed or without
    // records, and then there is no code to read.
    if (!fornecedores->Active() || fornecedores->IsEmpty() || !codigo)
        return std::nullopt;
    return codigo->AsInteger();
}

// Unlike the supplier search, the dialog itself holds the chosen code; zero or less counts as no
// choice.
std::optional<int> TfrmNFeEntrada::pesquisaCliente()
{
    sales::TF_conCliente consulta(db_, this);
    consulta.exec();
    return consulta.CodCli() > 0 ? std::optional<int>(consulta.CodCli()) : std::nullopt;
}

// Call it at start-up, before a window is opened through the registry. The supplier source may be
// empty, in which case the supplier search finds nothing.
void registerReceiptWindows(std::function<db::Dataset *()> fornecedores)
{
    TfrmNFeEntrada::setFornecedores(std::move(fornecedores));
    // Set before the windows are registered, so the posting function is in place when a new
    // receipt window offers the pending documents.
    DefinePostagemVelnora(&PostaVelnoraRecebimento);
    const QString classe = QStringLiteral("TfrmNFeEntrada");
    // The factory asks for the database connection when a window is created, not here, so
    // registration can come before the connection is ready.
    registerFormClass(classe, ui::fabricaInstanciaUnica(classe, []() -> QWidget * {
                          return new TfrmNFeEntrada(db::TRyApplicationContext::ADOConnection());
                      }));
    const QString naoProcessados = QStringLiteral("TfrmLancNProc");
    registerFormClass(naoProcessados, ui::fabricaInstanciaUnica(naoProcessados, []() -> QWidget * {
                          return new TfrmLancNProc(db::TRyApplicationContext::ADOConnection());
                      }));
}

} // namespace tarvo::receipt
