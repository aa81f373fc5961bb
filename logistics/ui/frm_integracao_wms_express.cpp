/*
 * Drives a window that sends one branch's products, entities and inbound and outbound documents to
 * a WMS database, shows what came back and releases the returned documents. The expected path is a
 * search, which connects, loads the lists and fills the grids, then the synchronisation of those
 * lists, then the release. The loaded lists, the searched flag and the connection are shared by
 * these steps and belong to the selected branch, so changing the branch drops them together. Grid
 * rows remember their position in the loaded list, which is how a document finds its items after
 * sorting. The two return pages are built and run by a separate object that may be absent, so its
 * uses here are guarded.
 */
#include "logistics/ui/frm_integracao_wms_express.h"

#include "framework/app/job_runner.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "logistics/ui/paginas_retorno_wms.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// The values are the page indexes of pgcWMS, 0 to 5, so they must follow the order of the addTab
// calls in the constructor. A page inserted there without a matching entry here would shift the
// status texts, the release button's state and the page chosen during a synchronisation.
enum Aba { Produtos, Entidades, Entradas, Saidas, RetornoEntradas, RetornoSaidas };

// The two number masks go to formatFloat. The two date masks are just markers that textoCelula
// compares, and it spells the matching Qt format itself, so a new date mask needs its own branch
// there or it would be treated as a number.
const QString kDinheiro = u"#,0.00"_s;
const QString kQuantidade = u"#,0.000"_s;
const QString kData = u"dd/mm/yyyy"_s;
const QString kDataHora = u"dd/mm/yyyy hh:nn:ss"_s;

const QString kStatusEnvio = u"CLIQUE EM \"Sincronizar com WMS\" PARA ENVIO DE PRODUTOS, ENTIDADES,"
                             " DOCUMENTOS E CONSULTA DE RETORNO DOS MESMOS..."_s;

// The grid colour of an integration state, as the legend shows it.
QColor corDoEstado(const QString &estado)
{
    if (estado == u"P"_s)
        return QColor(0xFF, 0xFF, 0xE1); // clInfoBk
    if (estado == u"S"_s)
        return QColor(0xC0, 0xDC, 0xC0); // clMoneyGreen
    if (estado == u"N"_s)
        return QColor(0xFF, 0x00, 0x00); // clRed
    // An empty state and any letter not tested above both end up white, the legend's "not
    // synchronised" colour.
    return QColor(Qt::white);
}

// Turns a database value into the text of a cell. The mask decides first; without one, the type of
// the value does, so a true date still gets the day-first format and other values become trimmed
// text. Null gives an empty cell even under a number mask, which keeps a missing amount distinct
// from zero.
QString textoCelula(const QVariant &v, const QString &mascara)
{
    if (v.isNull())
        return {};
    if (mascara == kDataHora) {
        const QDateTime d = db::toDateTime(v);
        // A value that can't be read as a date is shown as it came, so the user sees the raw
        // content and not a blank.
        return d.isValid() ? d.toString(u"dd/MM/yyyy HH:mm:ss"_s) : v.toString();
    }
    if (mascara == kData) {
        const QDate d = db::toDate(v);
        return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : v.toString();
    }
    if (!mascara.isEmpty())
        return formatFloat(mascara, v.toDouble());
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(u"dd/MM/yyyy HH:mm:ss"_s);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(u"dd/MM/yyyy"_s);
    return v.toString().trimmed();
}

// Builds the colour key below the register grids. It asks corDoEstado for its colours, as preenche
// does for the rows, so a colour changed there changes in both places.
QWidget *legenda(QWidget *parent)
{
    auto *caixa = new QGroupBox(u"Legenda"_s, parent);
    caixa->setObjectName(u"grbLegenda"_s);
    auto *l = new QHBoxLayout(caixa);
    // The empty state of the first entry matches no letter in corDoEstado and so gets white.
    const QList<std::pair<QString, QString>> estados = {
        {QString(), u"Não sincronizado ao WMS"_s},
        {u"P"_s, u"Pendente de retorno WMS"_s},
        {u"S"_s, u"Integrado OK no WMS"_s},
        {u"N"_s, u"Erro ao integrar no WMS"_s}};
    for (const auto &[estado, texto] : estados) {
        auto *cor = new QLabel(caixa);
        cor->setFixedSize(16, 16);
        // A label normally leaves its background unpainted; without this the Window colour set
        // below would not show.
        cor->setAutoFillBackground(true);
        QPalette p = cor->palette();
        p.setColor(QPalette::Window, corDoEstado(estado));
        cor->setPalette(p);
        cor->setFrameShape(QFrame::Box);
        l->addWidget(cor);
        l->addWidget(new QLabel(texto, caixa));
        l->addSpacing(12);
    }
    l->addStretch();
    return caixa;
}

} // namespace

// Uses the application's shared connection and leaves the third argument, the way the WMS database
// is opened, at its default.
TfrmIntegracaoWMSExpress::TfrmIntegracaoWMSExpress(QWidget *parent)
    : TfrmIntegracaoWMSExpress(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Builds the whole window, but reads no branch and no list: that waits for FormShow and the first
// search. The order matters, because the pages, the actions and the progress bar must exist before
// the signals connected at the end can reach them.
TfrmIntegracaoWMSExpress::TfrmIntegracaoWMSExpress(db::Database &db, QWidget *parent,
                                                   AbreBancoWMS abre)
    : TfrmTempNewForm(parent), db_(db), conexao_(std::move(abre))
{
    setObjectName(u"frmIntegracaoWMSExpress"_s);
    setWindowTitle(u":: Integração - WMS Via Express ::"_s);
    empresa_ = db::currentCompany();

    auto *layout = new QVBoxLayout(body());
    auto *topo = new QHBoxLayout;
    auto *grbFilial = new QGroupBox(u"Filial"_s, body());
    grbFilial->setObjectName(u"grbFilial"_s);
    auto *filial = new QHBoxLayout(grbFilial);
    cbbFilial = new QComboBox(grbFilial);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(280);
    filial->addWidget(cbbFilial);
    topo->addWidget(grbFilial);
    topo->addStretch();
    layout->addLayout(topo);

    // The two callbacks look up the status panel and the progress bar when they are called. The
    // bar is created further down, so the progress callback must not run while the pages are being
    // built.
    retornos_ = CriaPaginasRetornoWMS(
        this, db_, conexao_, [this](const QString &texto) { status(texto); },
        [this](int feitos, int total) {
            // A bar whose minimum and maximum are both 0 shows Qt's endless busy animation, so a
            // total of zero resets it instead.
            if (total <= 0) {
                cxProgressBar->reset();
                return;
            }
            cxProgressBar->setMaximum(total);
            cxProgressBar->setValue(feitos);
        });
    pgcWMS = new QTabWidget(body());
    pgcWMS->setObjectName(u"pgcWMS"_s);
    pgcWMS->addTab(paginaCadastro("tbsProdutos", grdProdutos, mdlProdutos_), u"Produtos"_s);
    pgcWMS->addTab(paginaCadastro("tbsEntidades", grdEntidades, mdlEntidades_), u"Entidades"_s);
    pgcWMS->addTab(paginaDocumentos("tbsEntradas", grdEntradas, mdlEntradas_, grdItensEntradas,
                                    mdlItensEntradas_),
                   u"Entradas"_s);
    pgcWMS->addTab(paginaDocumentos("tbsSaidas", grdSaidas, mdlSaidas_, grdItensSaidas,
                                    mdlItensSaidas_),
                   u"Saídas"_s);
    // Without a return object two empty pages take the places, so that the indexes in Aba stay
    // valid.
    QWidget *retEntradas = retornos_ ? retornos_->paginaEntradas() : new QWidget;
    QWidget *retSaidas = retornos_ ? retornos_->paginaSaidas() : new QWidget;
    // A name is given just to a page that arrives without one; a name already set by the return
    // object is kept.
    if (retEntradas->objectName().isEmpty())
        retEntradas->setObjectName(u"tbsRetornoEntradas"_s);
    if (retSaidas->objectName().isEmpty())
        retSaidas->setObjectName(u"tbsRetornoSaidas"_s);
    pgcWMS->addTab(retEntradas, u"Retorno das Entradas"_s);
    pgcWMS->addTab(retSaidas, u"Retorno das Saídas"_s);
    tituloGrades();
    layout->addWidget(pgcWMS, 1);

    actPesquisar->setShortcut(QKeySequence(u"Ctrl+P"_s));
    actSincronizaWMS = new QAction(u"Sincronizar com WMS"_s, this);
    actSincronizaWMS->setObjectName(u"actSincronizaWMS"_s);
    actSincronizaWMS->setToolTip(
        u"Envia dados da aba posicionada conforme parâmetros para envio (Produtos e Entidades) e"
        " consulta retorno dos dados enviados anteriormente ao WMS"_s);
    actLiberaDocumentos = new QAction(u"Liberar Documentos"_s, this);
    actLiberaDocumentos->setObjectName(u"actLiberaDocumentos"_s);
    actLiberaDocumentos->setToolTip(
        u"Atualiza documentos de entrada e saída conforme retorno do WMS e os libera para"
        " processos posteriores dentro do Tarvo"_s);
    addAction(actSincronizaWMS);
    addAction(actLiberaDocumentos);
    connect(actPesquisar, &QAction::triggered, this, [this] { actPesquisarExecute(); });
    connect(actSincronizaWMS, &QAction::triggered, this, [this] { actSincronizaWMSExecute(); });
    connect(actLiberaDocumentos, &QAction::triggered, this,
            [this] { actLiberaDocumentosExecute(); });

    auto *rodape = new QHBoxLayout;
    // Makes a footer button that stands for an action. The click goes through QAction::trigger,
    // which does nothing while the action is disabled, and the button copies the enabled state at
    // each change. Code elsewhere therefore enables or disables the action and leaves the button
    // alone.
    const auto botao = [&](const char *nome, QAction *acao) {
        auto *b = new QPushButton(acao->text(), body());
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(acao->toolTip());
        connect(b, &QPushButton::clicked, acao, &QAction::trigger);
        connect(acao, &QAction::changed, b, [b, acao] { b->setEnabled(acao->isEnabled()); });
        // The changed signal reports later changes only, so the state at creation has to be copied
        // once by hand.
        b->setEnabled(acao->isEnabled());
        rodape->addWidget(b);
        return b;
    };
    cxbtnPesquisar = botao("cxbtnPesquisar", actPesquisar);
    cxbtnSincWMS = botao("cxbtnSincWMS", actSincronizaWMS);
    cxbtnLiberaDocs = botao("cxbtnLiberaDocs", actLiberaDocumentos);
    cxProgressBar = new QProgressBar(body());
    cxProgressBar->setObjectName(u"cxProgressBar"_s);
    cxProgressBar->setValue(0);
    cxProgressBar->setMaximum(1);
    cxProgressBar->reset();
    rodape->addWidget(cxProgressBar, 1);
    layout->addLayout(rodape);

    // Nothing can be sent or released before a search; actPesquisarExecute and atualizaLibera
    // enable these later.
    actSincronizaWMS->setEnabled(false);
    actLiberaDocumentos->setEnabled(false);
    // Connected last on purpose: adding the first tab already emits currentChanged, and
    // pgcWMSChange needs actLiberaDocumentos, which did not exist at that point.
    connect(pgcWMS, &QTabWidget::currentChanged, this, [this] { pgcWMSChange(); });
    connect(cbbFilial, &QComboBox::currentIndexChanged, this, [this] { cbbFilialChange(); });
}

TfrmIntegracaoWMSExpress::~TfrmIntegracaoWMSExpress()
{
    // The pages use the connection: they go first, then the connection closes.
    retornos_.reset();
    conexao_.desconecta();
}

// Creates a read-only grid with row selection and hands its model back through modelo. The view
// owns the model, so both go together. The model stays the same for the life of the grid and is
// just refilled; setting another one would give the view a new selection model and lose the
// connection made in paginaDocumentos.
QTableView *TfrmIntegracaoWMSExpress::grade(QWidget *parent, const char *nome,
                                            QStandardItemModel *&modelo)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(nome));
    modelo = new QStandardItemModel(view);
    view->setModel(modelo);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setDefaultSectionSize(20);
    // A click on a column title sorts by it.
    view->setSortingEnabled(true);
    // The registers' many columns scroll: the window stays beside the main tree.
    ui::scrollsInsteadOfGrowing(view);
    return view;
}

// Builds a register page: one grid over the legend. The grid's name is derived from the page's by
// swapping the three-letter prefix, so "tbsProdutos" gives "grdProdutos". The name must therefore
// keep a prefix of exactly three characters.
QWidget *TfrmIntegracaoWMSExpress::paginaCadastro(const char *nome, QTableView *&g,
                                                  QStandardItemModel *&modelo)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(nome));
    auto *l = new QVBoxLayout(page);
    const QByteArray grid = QByteArray("grd") + QByteArray(nome).mid(3);
    g = grade(page, grid.constData(), modelo);
    l->addWidget(g, 1);
    l->addWidget(legenda(page));
    return page;
}

// Builds a document page, with the documents above and the items of the current one below, sharing
// the height 2 to 1. From "tbsSaidas" come the names "grdSaidas" and "grdItensSaidas".
QWidget *TfrmIntegracaoWMSExpress::paginaDocumentos(const char *nome, QTableView *&mestre,
                                                    QStandardItemModel *&mm, QTableView *&itens,
                                                    QStandardItemModel *&mi)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(nome));
    auto *l = new QVBoxLayout(page);
    const QByteArray base = QByteArray(nome).mid(3);
    mestre = grade(page, (QByteArray("grd") + base).constData(), mm);
    itens = grade(page, (QByteArray("grdItens") + base).constData(), mi);
    l->addWidget(mestre, 2);
    l->addWidget(itens, 1);
    // The page name also chooses the side: "tbsSaidas" leaves "Saidas" and gives true, while
    // "tbsEntradas" gives false. Renaming the outbound page without changing this text would make
    // its selection refresh the inbound items.
    const bool saidas = base == "Saidas";
    // The current document shows its items.
    connect(mestre->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, saidas] { mostraItens(saidas); });
    return page;
}

// Each entry pairs a field of the row set with a title and an optional mask. A "~" in a title
// marks a line break, which preenche puts in. INTEGRADO is shown here as its letter and also sets
// the row's colour.
const QList<TfrmIntegracaoWMSExpress::Coluna> &TfrmIntegracaoWMSExpress::colunasProdutos()
{
    static const QList<Coluna> colunas{
        {u"PARTNUMBER"_s, u"Código"_s, {}},
        {u"DESCRICAO"_s, u"Descrição"_s, {}},
        {u"UNIDADE"_s, u"Unid"_s, {}},
        {u"BARCODE13"_s, u"EAN"_s, {}},
        {u"CLASSIFICACAO_FISCAL"_s, u"NBM"_s, {}},
        {u"INTEGRADO"_s, u"Integrado"_s, {}},
        {u"RETORNO_WMS"_s, u"Retorno ~WMS"_s, {}},
        {u"COD_RETORNO_WMS"_s, u"Cód Ret ~WMS"_s, {}},
        {u"DT_ALTERA"_s, u"Data Alteração ~Cadastro"_s, kDataHora},
        {u"DATA_INTEGRACAO"_s, u"Data Última ~Sincronização"_s, kDataHora},
    };
    return colunas;
}

// The change date uses the date mask and the synchronisation date the one with time, so the first
// shows no hour even if the value holds one.
const QList<TfrmIntegracaoWMSExpress::Coluna> &TfrmIntegracaoWMSExpress::colunasEntidades()
{
    static const QList<Coluna> colunas{
        {u"CNPJ"_s, u"CNPJ"_s, {}},
        {u"RAZAO"_s, u"Razão Social"_s, {}},
        {u"FANTASIA"_s, u"Nome Fantasia"_s, {}},
        {u"INTEGRADO"_s, u"Integrado"_s, {}},
        {u"RETORNO_WMS"_s, u"Retorno ~WMS"_s, {}},
        {u"COD_RETORNO_WMS"_s, u"Cód Ret ~WMS"_s, {}},
        {u"DT_ALTERACAO"_s, u"Data Alteração ~Cadastro"_s, kData},
        {u"DATA_INTEGRACAO"_s, u"Data Última ~Sincronização"_s, kDataHora},
        {u"ENDERECO"_s, u"Endereço"_s, {}},
        {u"NUMERO"_s, u"Número"_s, {}},
        {u"COMPLEMENTO"_s, u"Complemento"_s, {}},
        {u"BAIRRO"_s, u"Bairro"_s, {}},
        {u"CIDADE"_s, u"Cidade"_s, {}},
        {u"ESTADO"_s, u"UF"_s, {}},
        {u"CEP"_s, u"CEP"_s, {}},
        {u"FONE1"_s, u"Telefone"_s, {}},
        {u"EMAIL"_s, u"E-mail"_s, {}},
        {u"IE"_s, u"IE"_s, {}},
        {u"LIVRE02"_s, u"Tipo"_s, {}},
    };
    return colunas;
}

// The two dates carry no mask, so textoCelula goes by the type of the value: a date is formatted,
// and a text is shown trimmed but otherwise as it came.
const QList<TfrmIntegracaoWMSExpress::Coluna> &TfrmIntegracaoWMSExpress::colunasEntradas()
{
    static const QList<Coluna> colunas{
        {u"NUMNOTA"_s, u"Documento"_s, {}},
        {u"SERIE"_s, u"Série"_s, {}},
        {u"CFOP"_s, u"CFOP"_s, {}},
        {u"DT_EMISSAO"_s, u"Data Emissão"_s, {}},
        {u"DT_ENTRADA"_s, u"Data Entrada"_s, {}},
        {u"CNPJFORNECEDOR"_s, u"CNPJ Emitente"_s, {}},
        {u"VALORTOTAL"_s, u"Valor Total"_s, kDinheiro},
        {u"COD_EMITENTE"_s, u"Código Emit"_s, {}},
        {u"EMITENTE"_s, u"Razão Social"_s, {}},
    };
    return colunas;
}

const QList<TfrmIntegracaoWMSExpress::Coluna> &TfrmIntegracaoWMSExpress::colunasSaidas()
{
    static const QList<Coluna> colunas{
        {u"NUMNOTA"_s, u"Documento"_s, {}},
        {u"SERIE"_s, u"Série"_s, {}},
        {u"DT_EMISSAO"_s, u"Data Emissão"_s, kData},
        {u"CNPJDESTINATARIO"_s, u"CNPJ Destinatário"_s, {}},
        {u"VALORTOT"_s, u"Valor Total"_s, kDinheiro},
        {u"PESOTOT"_s, u"Peso Total"_s, kQuantidade},
        {u"COD_DESTINATARIO"_s, u"Código Dest"_s, {}},
        {u"DESTINATARIO"_s, u"Razão Social"_s, {}},
    };
    return colunas;
}

// Serves the item grids of both directions, so a field listed here has to exist in the inbound and
// in the outbound items. The key that ties an item to its document is not shown; mostraItens reads
// it from the row set.
const QList<TfrmIntegracaoWMSExpress::Coluna> &TfrmIntegracaoWMSExpress::colunasItens()
{
    static const QList<Coluna> colunas{
        {u"PRODUTO"_s, u"Código"_s, {}},
        {u"DESCRICAO"_s, u"Descrição"_s, {}},
        {u"QTDE"_s, u"Quantidade"_s, kQuantidade},
        {u"VALORUNITARIO"_s, u"Vr. Unitário"_s, kDinheiro},
    };
    return colunas;
}

// Each grid titled from the start, before the first search and after the lists are closed.
void TfrmIntegracaoWMSExpress::tituloGrades()
{
    preenche(mdlProdutos_, {}, colunasProdutos(), false);
    preenche(mdlEntidades_, {}, colunasEntidades(), false);
    preenche(mdlEntradas_, {}, colunasEntradas(), false);
    preenche(mdlItensEntradas_, {}, colunasItens(), false);
    preenche(mdlSaidas_, {}, colunasSaidas(), false);
    preenche(mdlItensSaidas_, {}, colunasItens(), false);
}

// Rebuilds a grid from a row set, for any column list. With cores true the row set must have the
// INTEGRADO column, even when that column is not among those shown; with false it is not looked
// for, which lets tituloGrades pass a row set without columns to get titles alone.
void TfrmIntegracaoWMSExpress::preenche(QStandardItemModel *modelo, const db::RowSet &rows,
                                        const QList<Coluna> &colunas, bool cores)
{
    // Clearing the model also removes its header labels, so the titles are set again on each fill.
    modelo->clear();
    QStringList titulos;
    for (const Coluna &c : colunas)
        titulos << QString(c.titulo).replace(QRegularExpression(u"\\s*~\\s*"_s), u"\n"_s);
    modelo->setHorizontalHeaderLabels(titulos);
    const qsizetype estado = cores ? rows.requireColumn(u"INTEGRADO"_s) : -1;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QList<QStandardItem *> linha;
        // The state is trimmed before it is compared, so a padded "P " is still coloured as
        // pending.
        const QColor fundo =
            cores ? corDoEstado(rows.rows[r].value(estado).toString().trimmed()) : QColor();
        for (const Coluna &c : colunas) {
            auto *item = new QStandardItem(textoCelula(rows.value(r, c.campo), c.mascara));
            item->setEditable(false);
            // The list's row, so a sorted grid still finds its document.
            item->setData(int(r), Qt::UserRole);
            // A mask that isn't one of the two date masks means a number, and numbers are aligned
            // to the right.
            if (!c.mascara.isEmpty() && c.mascara != kData && c.mascara != kDataHora)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (cores) {
                item->setBackground(fundo);
                // Black is fixed because the backgrounds are light or red whatever the desktop
                // theme; a dark theme's white text would vanish on them.
                item->setForeground(QColor(Qt::black));
            }
            linha << item;
        }
        modelo->appendRow(linha);
    }
}

// Shows what listas_ holds now, so it must run after each replacement of listas_; otherwise the
// row numbers kept in the grids would point into another list.
void TfrmIntegracaoWMSExpress::preencheListas()
{
    preenche(mdlProdutos_, listas_.produtos, colunasProdutos(), true);
    preenche(mdlEntidades_, listas_.entidades, colunasEntidades(), true);
    preenche(mdlEntradas_, listas_.entradas, colunasEntradas(), false);
    preenche(mdlSaidas_, listas_.saidas, colunasSaidas(), false);
    // Called by hand because clearing a model resets its selection without emitting
    // currentRowChanged. With no current document, the item grids are emptied down to their titles
    // instead of keeping the items of the previous search.
    mostraItens(false);
    mostraItens(true);
}

// Fills one item grid from the items already in memory, without a query. The current grid row
// leads to a row of the document list, that row to its ID, and the ID to the items whose key
// column holds it. With no current row, or before a search, the grid gets its titles only.
void TfrmIntegracaoWMSExpress::mostraItens(bool saidas)
{
    QTableView *mestre = saidas ? grdSaidas : grdEntradas;
    QStandardItemModel *mm = saidas ? mdlSaidas_ : mdlEntradas_;
    const db::RowSet &docs = saidas ? listas_.saidas : listas_.entradas;
    const db::RowSet &todos = saidas ? listas_.itensSaidas : listas_.itensEntradas;
    const QString chave = saidas ? u"FK_SAIDADOCSREC"_s : u"FK_ENTRADADOCSREC"_s;
    db::RowSet itens;
    // The columns are copied even when no item matches, since the fields are looked up by name.
    itens.columns = todos.columns;
    const QModelIndex atual = mestre->currentIndex();
    if (atual.isValid() && !todos.columns.isEmpty()) {
        // The grid row is not the list row once the user has sorted. If the document at list row 3
        // is sorted to the top, the grid row is 0 and the stored number is still 3. Any column
        // would do, as all cells of a row carry the same number.
        const int linha = mm->item(atual.row(), 0)->data(Qt::UserRole).toInt();
        const QString id = docs.value(linha, u"ID"_s).toString().trimmed();
        const qsizetype fk = todos.requireColumn(chave);
        for (const QVariantList &r : todos.rows)
            if (r.value(fk).toString().trimmed() == id)
                itens.rows << r;
    }
    preenche(saidas ? mdlItensSaidas_ : mdlItensEntradas_, itens, colunasItens(), false);
}

// "3 - Centro" gives 3. An empty list, or an entry that doesn't start with a number, gives 0.
int TfrmIntegracaoWMSExpress::filialAtual() const
{
    // The number before the first "-" of the branch's entry.
    return cbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
}

// A window can be shown many times; mostrado_ lets just the first one load the branches, so hiding
// and showing it again keeps the chosen branch and the lists.
void TfrmIntegracaoWMSExpress::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (!mostrado_)
        FormShow();
}

// Loads the branches and puts the window in its starting state, once. If the list of branches
// can't be read, the error is shown and the window still opens.
void TfrmIntegracaoWMSExpress::FormShow()
{
    if (mostrado_)
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    {
        // Filling the combo changes its index. The signals are held back for the block so that
        // loading isn't taken for a branch change by the user.
        const QSignalBlocker bloqueio(cbbFilial);
        try {
            PreencheComboFiliais(db_, app::lookupScope(db_, empresa_, user.userCode), false,
                                 cbbFilial);
        } catch (const Error &e) {
            MensagemSistema(e.message(), u"E"_s);
        }
        if (cbbFilial->count() > 0)
            cbbFilial->setCurrentIndex(0);
    }
    pgcWMS->setCurrentIndex(Produtos);
    mostrado_ = true;
    // Called directly because setCurrentIndex emits nothing when the products page is already the
    // current one, and the status text and release button would then stay unset.
    pgcWMSChange();
}

void TfrmIntegracaoWMSExpress::status(const QString &texto)
{
    // Painted at once: the connection is made on this thread without an event loop.
    stbPainel0->setText(texto);
    stbPainel0->repaint();
}

// Runs on a user's click and also when the code moves between pages, as the synchronisation does,
// so a status text that must remain has to be set after the page change.
void TfrmIntegracaoWMSExpress::pgcWMSChange()
{
    const int aba = pgcWMS->currentIndex();
    if (aba == RetornoEntradas)
        stbPainel0->setText(u"CLIQUE EM \"Liberar Documentos\" PARA PROCESSAR OS RETORNOS DAS"
                            " ENTRADAS ENVIADAS E LIBERAR OS DOCUMENTOS..."_s);
    else if (aba == RetornoSaidas)
        stbPainel0->setText(u"CLIQUE EM \"Liberar Documentos\" PARA PROCESSAR OS RETORNOS DAS"
                            " SAÍDAS ENVIADAS E LIBERAR OS DOCUMENTOS..."_s);
    else
        stbPainel0->setText(kStatusEnvio);
    atualizaLibera();
}

// Decides alone when documents can be released: there must have been a search and a return must be
// waiting. A return page looks at its own direction, the other four at either. With outbound
// returns only, the button is enabled on the products page and disabled on the inbound return
// page.
void TfrmIntegracaoWMSExpress::atualizaLibera()
{
    if (!pesquisado_ || !retornos_) {
        actLiberaDocumentos->setEnabled(false);
        return;
    }
    const int aba = pgcWMS->currentIndex();
    if (aba == RetornoEntradas)
        actLiberaDocumentos->setEnabled(retornos_->temRetornosEntradas());
    else if (aba == RetornoSaidas)
        actLiberaDocumentos->setEnabled(retornos_->temRetornosSaidas());
    else
        actLiberaDocumentos->setEnabled(retornos_->temRetornosEntradas() ||
                                        retornos_->temRetornosSaidas());
}

// Puts the window back to its state before a search. The flag is cleared before atualizaLibera
// runs, since that method reads it and so disables the release.
void TfrmIntegracaoWMSExpress::fechaListas()
{
    listas_ = {};
    pesquisado_ = false;
    tituloGrades();
    if (retornos_)
        retornos_->fecha();
    actSincronizaWMS->setEnabled(false);
    atualizaLibera();
}

// Does nothing before the first show, when there is neither a list nor a connection to drop.
void TfrmIntegracaoWMSExpress::cbbFilialChange()
{
    if (!mostrado_)
        return;
    // Another branch is another warehouse: nothing of the last one stays.
    fechaListas();
    conexao_.desconecta();
}

// Opens the connection for the branch now selected. On failure it restores the idle text, shows
// the reason and returns false; on success the waiting text stays, and the caller has to replace
// it when its work ends.
bool TfrmIntegracaoWMSExpress::ConectaWMS()
{
    status(u"AGUARDE, CONECTANDO COM BASE DE DADOS WMS VIAEXPRESS..."_s);
    QString erro;
    if (conexao_.conecta(db_, empresa_, filialAtual(), &erro))
        return true;
    stbPainel0->setText(kStatusEnvio);
    MensagemSistema(erro, conexao_.tipoErro());
    return false;
}

// Runs the search as a job and refills the grids, also when the job did not complete. The result
// tells only whether the job ran to its end: messages gathered in erros are shown but don't turn
// it into false. It leaves pesquisado_ and the actions to the caller.
bool TfrmIntegracaoWMSExpress::PesquisaListas()
{
    QStringList erros;
    // The job fills this local set, so listas_ and the grids still agree while it is running.
    ListasWMSViaExpress listas;
    const jobs::JobOutcome fim =
        jobs::runJob(JobPesquisaListasWMS(db_, empresa_, filialAtual(), listas, erros));
    if (fim.falhou())
        erros << fim.mensagem;
    // A cancelled search shows nothing: no list of it may be sent.
    listas_ = std::move(listas);
    for (const QString &e : erros)
        MensagemSistema(e, u"E"_s);
    preencheListas();
    return fim.concluido();
}

// Connects, searches and only then enables the sending. If the connection fails, it returns before
// touching the lists or the actions; if the search fails or is cancelled, everything is closed, so
// that no partial list can be sent.
void TfrmIntegracaoWMSExpress::actPesquisarExecute()
{
    if (!ConectaWMS())
        return;
    actSincronizaWMS->setEnabled(false);
    actLiberaDocumentos->setEnabled(false);
    if (!PesquisaListas()) {
        fechaListas();
        stbPainel0->setText(kStatusEnvio);
        return;
    }
    if (retornos_)
        retornos_->pesquisa(filialAtual());
    // Has to be set before atualizaLibera, which otherwise keeps the release disabled, and after
    // the return pages have searched, because it asks them what is waiting.
    pesquisado_ = true;
    actSincronizaWMS->setEnabled(true);
    atualizaLibera();
    stbPainel0->setText(u"CLIQUE EM \"Atualiza WMS\" PARA ENVIO DOS PRODUTOS SELECIONADOS..."_s);
}

// Sends the lists of the last search, not a fresh reading of the database. A failure keeps those
// lists on screen; a cancelled or finished run searches again. Each of the three endings has to
// enable the action again and reset the bar.
void TfrmIntegracaoWMSExpress::actSincronizaWMSExecute()
{
    // The lists are closed after a branch change until the next search.
    if (!pesquisado_ || !conexao_.conectado())
        return;
    actSincronizaWMS->setEnabled(false);
    // Follows the job on screen: the page of the stage being sent comes to the front and the bar
    // shows its count. A stage other than the first three named here falls to the outbound page.
    const auto avanco = [this](EtapaWMS etapa, int feitas, int total) {
        const int aba = etapa == EtapaWMS::Produtos    ? Produtos
                        : etapa == EtapaWMS::Entidades ? Entidades
                        : etapa == EtapaWMS::Entradas  ? Entradas
                                                       : Saidas;
        if (pgcWMS->currentIndex() != aba)
            pgcWMS->setCurrentIndex(aba);
        // At least 1, because a stage with nothing to send would give a maximum of 0 and start the
        // busy animation.
        cxProgressBar->setMaximum(std::max(total, 1));
        cxProgressBar->setValue(feitas);
    };
    // Keeps the last stage and its counts outside the job, so they can still be read after a
    // cancellation. With 40 sent out of 120, the status line ends in "40 DE 120 ENVIADOS."
    AndamentoWMS andamento;
    const jobs::JobOutcome fim =
        jobs::runJob(JobSincronizaWMS(conexao_, empresa_, listas_, andamento, avanco));
    if (fim.falhou()) {
        MensagemSistema(fim.mensagem, u"E"_s);
        cxProgressBar->reset();
        actSincronizaWMS->setEnabled(true);
        return;
    }
    if (fim.cancelado()) {
        // What was sent stays sent; the lists are searched again to show what is left.
        PesquisaListas();
        cxProgressBar->reset();
        actSincronizaWMS->setEnabled(true);
        stbPainel0->setText(u"SINCRONIZAÇÃO CANCELADA EM %1: %2 DE %3 ENVIADOS."_s.arg(
            nomeEtapaWMS(andamento.etapa).toUpper(), QString::number(andamento.feitas),
            QString::number(andamento.total)));
        return;
    }
    PesquisaListas();
    pgcWMS->setCurrentIndex(Produtos);
    actSincronizaWMS->setEnabled(true);
    MensagemSistema(u"Processo de sincronização com WMS finalizado!"_s, u"I"_s);
    cxProgressBar->reset();
}

void TfrmIntegracaoWMSExpress::actLiberaDocumentosExecute()
{
    // The enabled state is tested again because this method can be called directly, without
    // passing through the action that would refuse.
    if (!pesquisado_ || !retornos_ || !actLiberaDocumentos->isEnabled())
        return;
    retornos_->liberaDocumentos(pgcWMS->currentIndex() == RetornoSaidas);
    // A release can use up the waiting returns, so the button's state is worked out again.
    atualizaLibera();
}

} // namespace tarvo::logistics
