/*
 * Runs the window that exchanges data with the Store WMS: its five tabs cover batches with their
 * orders and items, incoming notes, products, return files and cancellations. The functions under
 * logistics/regras do the searching, exporting and importing; the form passes them the branch,
 * filters and ticks, fills the grids and shows their messages. Lists needed later stay in lotes_,
 * pedidos_, notas_ and cancelados_, and grid row r must always be row r of its list. Moving to
 * another row in a master grid searches its details. FormShow sets the starting state and, through
 * mostrado_, lets branch changes start searches.
 */
#include "logistics/ui/frm_integracao_store_wms.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "logistics/regras/integracao_store_wms.h"
#include "logistics/regras/lancamento_inicial_store.h"
#include "logistics/regras/layouts_store_wms.h"
#include "logistics/regras/parceiros_log_param.h"
#include "logistics/regras/retorno_store_wms.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// Numeric masks for the grid columns. A column with a mask is also right-aligned by preenche. The
// three decimals of kPeso serve quantities as well as weights, so fractional quantities show.
const QString kDinheiro = u"#,##0.00"_s;
const QString kPeso = u"#,##0.000"_s;

// Turns a database value into cell text, trying null, mask, date type and date-like text in that
// order. The mask wins over the date tests, so a masked column is always read as a number.
QString textoCelula(const QVariant &v, const QString &mascara)
{
    if (v.isNull())
        return {};
    // Text that is not a number also becomes 0 here, so only numeric fields should get a mask.
    if (!mascara.isEmpty())
        return formatFloat(mascara, v.toDouble());
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate().toString(u"dd/MM/yyyy"_s);
    const QString t = v.toString();
    // SQLite hands dates back as ISO text.
    if (t.size() >= 10 && t.at(4) == u'-' && t.at(7) == u'-') {
        // The dash test also lets through codes such as "1234-56-789". If TextoDataStore answers
        // with empty text, the raw text is shown instead, so the cell does not go blank.
        const QString d = TextoDataStore(v);
        if (!d.isEmpty())
            return d.left(10);
    }
    return t;
}

} // namespace

// Uses the application's shared connection; the other constructor takes the connection from its
// caller, and the form keeps only a reference, so the database must outlive it.
TfrmIntegracaoStoreWMS::TfrmIntegracaoStoreWMS(QWidget *parent)
    : TfrmIntegracaoStoreWMS(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Builds the window without searching anything. Order matters: montaFiltros creates the filter
// boxes before the layout takes them, the pages create the models before tituloGrades fills them,
// and signals that reach other widgets are connected last.
TfrmIntegracaoStoreWMS::TfrmIntegracaoStoreWMS(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmIntegracaoStoreWMS"_s);
    setWindowTitle(u":: Integração Store WMS ::"_s);
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    // The company is read once, so a later change of company in the application does not reach an
    // open form.
    empresa_ = company.companyCode;

    auto *layout = new QVBoxLayout(body());
    montaFiltros(body());
    auto *filtros = new QHBoxLayout;
    auto *grbFilial = new QGroupBox(u"Filial"_s, body());
    auto *filialLayout = new QHBoxLayout(grbFilial);
    filialLayout->addWidget(cbbFilial);
    filtros->addWidget(grbFilial);
    filtros->addWidget(grbTipo);
    filtros->addWidget(grbPeriodo);
    filtros->addWidget(grbLote);
    filtros->addStretch();
    layout->addLayout(filtros);

    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    // The order of these addTab calls fixes the page numbers 0 to 4 used in pgcPrincipalChange,
    // actAtualizarExecute, actGerarExecute and, through a cast to PaginaStoreWMS, in
    // ExportaArquivo. Moving a tab means changing all of them.
    pgcPrincipal->addTab(paginaSaida(), u"Envio - Saída"_s);
    pgcPrincipal->addTab(paginaEntrada(), u"Envio - Entrada"_s);
    pgcPrincipal->addTab(paginaProduto(), u"Envio - Produto"_s);
    pgcPrincipal->addTab(paginaRetorno(), u"Confirmação - Retorno"_s);
    pgcPrincipal->addTab(paginaCancelados(), u"Envio - Cancelamento Saída - Devolução"_s);
    tituloGrades();
    layout->addWidget(pgcPrincipal, 1);

    actAtualizar = new QAction(u"Atualizar"_s, this);
    actAtualizar->setObjectName(u"actAtualizar"_s);
    actAtualizar->setShortcut(QKeySequence(u"Ctrl+A"_s));
    addAction(actAtualizar);
    actGerar = new QAction(u"Exportar Arquivo"_s, this);
    actGerar->setObjectName(u"actGerar"_s);
    actGerar->setShortcut(QKeySequence(u"Ctrl+G"_s));
    addAction(actGerar);
    connect(actAtualizar, &QAction::triggered, this, [this] { actAtualizarExecute(); });
    connect(actGerar, &QAction::triggered, this, [this] { actGerarExecute(); });

    auto *rodape = new QHBoxLayout;
    btnAtualizar = new QPushButton(u"Atualizar"_s, body());
    btnAtualizar->setObjectName(u"btnAtualizar"_s);
    // The buttons fire the actions rather than the methods, so a click and the shortcut take the
    // same path.
    connect(btnAtualizar, &QPushButton::clicked, actAtualizar, &QAction::trigger);
    btnGerar = new QPushButton(actGerar->text(), body());
    btnGerar->setObjectName(u"btnGerar"_s);
    connect(btnGerar, &QPushButton::clicked, actGerar, &QAction::trigger);
    // pgcPrincipalChange renames only the action; this connection copies the new text to the
    // button.
    connect(actGerar, &QAction::changed, btnGerar, [this] { btnGerar->setText(actGerar->text()); });
    btnLancamentoInicial = new QPushButton(u"Lançamento Inicial"_s, body());
    btnLancamentoInicial->setObjectName(u"btnLancamentoInicial"_s);
    connect(btnLancamentoInicial, &QPushButton::clicked, this,
            [this] { btnLancamentoInicialClick(); });
    pgbProgresso = new QProgressBar(body());
    pgbProgresso->setObjectName(u"pgbProgresso"_s);
    pgbProgresso->setValue(0);
    rodape->addWidget(btnAtualizar);
    rodape->addWidget(btnGerar);
    rodape->addWidget(pgbProgresso, 1);
    rodape->addWidget(btnLancamentoInicial);
    layout->addLayout(rodape);

    // Connected only now because adding the first tab already emits currentChanged, and
    // pgcPrincipalChange needs actGerar, which is created after the tabs.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] { pgcPrincipalChange(); });
    // Filling the combo in FormShow also changes its index. While mostrado_ is false those changes
    // start no search; afterwards each branch change refreshes the open tab.
    connect(cbbFilial, &QComboBox::currentIndexChanged, this, [this] {
        if (mostrado_)
            actAtualizarExecute();
    });
    // One connection covers both radio buttons: they exclude each other, so rdbGerados toggles
    // whichever of the two is chosen.
    connect(rdbGerados, &QRadioButton::toggled, this, [this] { pgcPrincipalChange(); });
}

// Creates the filter widgets but leaves placing them to the constructor. Both dates start at today
// and "À Gerar" starts ticked, so the period and batch boxes are hidden on the first tab once
// pgcPrincipalChange runs.
void TfrmIntegracaoStoreWMS::montaFiltros(QWidget *parent)
{
    cbbFilial = new QComboBox(parent);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(220);
    grbTipo = new QGroupBox(u"Tipo"_s, parent);
    // The object name differs from the member's name, so a lookup by name has to use rdgTipo.
    grbTipo->setObjectName(u"rdgTipo"_s);
    auto *tipo = new QHBoxLayout(grbTipo);
    rdbAGerar = new QRadioButton(u"À Gerar"_s, grbTipo);
    rdbAGerar->setObjectName(u"rdbAGerar"_s);
    rdbAGerar->setChecked(true);
    rdbGerados = new QRadioButton(u"Gerados"_s, grbTipo);
    rdbGerados->setObjectName(u"rdbGerados"_s);
    tipo->addWidget(rdbAGerar);
    tipo->addWidget(rdbGerados);
    grbPeriodo = new QGroupBox(u"Período"_s, parent);
    grbPeriodo->setObjectName(u"grbPeriodo"_s);
    auto *periodo = new QHBoxLayout(grbPeriodo);
    dtpInicio = new QDateEdit(QDate::currentDate(), grbPeriodo);
    dtpInicio->setObjectName(u"dtpInicio"_s);
    dtpFim = new QDateEdit(QDate::currentDate(), grbPeriodo);
    dtpFim->setObjectName(u"dtpFim"_s);
    for (QDateEdit *d : {dtpInicio, dtpFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        periodo->addWidget(d);
    }
    grbLote = new QGroupBox(u"Lote"_s, parent);
    grbLote->setObjectName(u"grbLote"_s);
    auto *lote = new QHBoxLayout(grbLote);
    edtLote = new QLineEdit(grbLote);
    edtLote->setObjectName(u"edtLote"_s);
    // Only digits can be typed.
    edtLote->setValidator(new QIntValidator(0, 999999999, edtLote));
    lote->addWidget(edtLote);
}

// Creates a read-only grid with its own model and hands the model back through the reference
// parameter. The view owns the model, so the pointer is valid only as long as the grid. Callers
// connect to selectionModel() after this returns, because setModel installs a new selection model
// and earlier connections would be left on the old one.
QTableView *TfrmIntegracaoStoreWMS::grade(QWidget *parent, const char *name,
                                          QStandardItemModel *&model)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    model = new QStandardItemModel(view);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // No cell editor opens, yet the "Sel." boxes still react to clicks, because the delegate
    // handles checkable items without an edit trigger.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setDefaultSectionSize(20);
    return view;
}

// Builds the three-level page: batches, the orders of the current batch and the items of the
// current order. Each level follows the current row of the grid above, not the ticks, which matter
// only for the export.
QWidget *TfrmIntegracaoStoreWMS::paginaSaida()
{
    auto *page = new QWidget;
    page->setObjectName(u"tbsEnvioSaida"_s);
    auto *l = new QVBoxLayout(page);
    grdLotes = grade(page, "grdLotes", mdlLotes_);
    grdPedidosLote = grade(page, "grdPedidosLote", mdlPedidos_);
    grdItensPedido = grade(page, "grdItensPedido", mdlItensPedido_);
    l->addWidget(grdLotes, 2);
    l->addWidget(grdPedidosLote, 2);
    l->addWidget(grdItensPedido, 1);
    // A batch shows its orders, an order its items.
    connect(grdLotes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { PesquisaPedidosLote(); });
    // The current index is already the new one when this signal arrives, so the search can read it
    // from the grid.
    connect(grdPedidosLote->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { PesquisaItensPedido(); });
    return page;
}

// Builds the two-level page of incoming notes, with the current note's items below.
QWidget *TfrmIntegracaoStoreWMS::paginaEntrada()
{
    auto *page = new QWidget;
    page->setObjectName(u"tbsEnvioEntrada"_s);
    auto *l = new QVBoxLayout(page);
    grdNotasEntrada = grade(page, "grdNotasEntrada", mdlNotas_);
    grdItensEntrada = grade(page, "grdItensEntrada", mdlItensEntrada_);
    l->addWidget(grdNotasEntrada, 2);
    l->addWidget(grdItensEntrada, 1);
    connect(grdNotasEntrada->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { PesquisaItensEntrada(); });
    return page;
}

// Builds a single grid with no detail level, so it needs no selection signal.
QWidget *TfrmIntegracaoStoreWMS::paginaProduto()
{
    auto *page = new QWidget;
    page->setObjectName(u"tbsEnvioProduto"_s);
    auto *l = new QVBoxLayout(page);
    grdProdutos = grade(page, "grdProdutos", mdlProdutos_);
    l->addWidget(grdProdutos);
    return page;
}

// Builds the return page. Both result grids start hidden, since the kind of file is known only
// after an import, and ImportaArquivo then shows one of them.
QWidget *TfrmIntegracaoStoreWMS::paginaRetorno()
{
    auto *page = new QWidget;
    page->setObjectName(u"tbsConfirmacaoRetorno"_s);
    auto *l = new QVBoxLayout(page);
    auto *arquivo = new QHBoxLayout;
    arquivo->addWidget(new QLabel(u"Arquivo"_s, page));
    cbbArquivo = new QComboBox(page);
    cbbArquivo->setObjectName(u"cbbArquivo"_s);
    cbbArquivo->setMinimumWidth(320);
    arquivo->addWidget(cbbArquivo);
    arquivo->addStretch();
    l->addLayout(arquivo);
    auto *dados = new QGroupBox(u"Dados"_s, page);
    auto *d = new QVBoxLayout(dados);
    grdRetornoEntrada = grade(dados, "grdRetornoEntrada", mdlRetornoEntrada_);
    grdRetornoSaida = grade(dados, "grdRetornoSaida", mdlRetornoSaida_);
    grdRetornoEntrada->hide();
    grdRetornoSaida->hide();
    d->addWidget(grdRetornoEntrada);
    d->addWidget(grdRetornoSaida);
    l->addWidget(dados, 1);
    return page;
}

// Builds the cancellation page, where ticked rows go to the export and the current row shows its
// items below.
QWidget *TfrmIntegracaoStoreWMS::paginaCancelados()
{
    auto *page = new QWidget;
    page->setObjectName(u"tbsEnvioCancelamento"_s);
    auto *l = new QVBoxLayout(page);
    grdCancelados = grade(page, "grdCancelados", mdlCancelados_);
    grdItensCancelados = grade(page, "grdItensCancelados", mdlItensCancelados_);
    l->addWidget(grdCancelados, 2);
    l->addWidget(grdItensCancelados, 1);
    connect(grdCancelados->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { PesquisaItensCancelados(); });
    return page;
}

// Each entry gives the field to read from the result, the heading and an optional mask. COD_LOTE
// must stay in the search result even if its column goes, because the order search and the export
// read it from lotes_.
const QList<TfrmIntegracaoStoreWMS::Coluna> &TfrmIntegracaoStoreWMS::colunasLotes()
{
    static const QList<Coluna> colunas{
        {u"COD_LOTE"_s, u"Lote"_s, {}},
        {u"DATA"_s, u"Data"_s, {}},
        {u"ULT_SEQ"_s, u"Últ.Seq."_s, {}},
        {u"MODELO"_s, u"Veículo"_s, {}},
        {u"PLACA"_s, u"Placa"_s, {}},
    };
    return colunas;
}

// NUMERODOCUMENTO, shown as the order number, is also the key PesquisaItensPedido uses to find the
// items.
const QList<TfrmIntegracaoStoreWMS::Coluna> &TfrmIntegracaoStoreWMS::colunasPedidos()
{
    static const QList<Coluna> colunas{
        {u"TIPOREGISTRO"_s, u"Registro"_s, {}},
        {u"NOMEEMPRESA"_s, u"Destinatário"_s, {}},
        {u"ENDERECOEMPRESA"_s, u"Endereço"_s, {}},
        {u"BAIRROEMPRESA"_s, u"Bairro"_s, {}},
        {u"MUNICIPIOEMPRESA"_s, u"Cidade"_s, {}},
        {u"NUMERODOCUMENTO"_s, u"Pedido"_s, {}},
        {u"DATAEMISSAO"_s, u"Emissão"_s, {}},
        {u"DATAMOVIMENTO"_s, u"Entrega"_s, {}},
        {u"VALORTOTALDOCUMENTO"_s, u"Total Documento"_s, kDinheiro},
        {u"PESOBRUTO"_s, u"Peso Bruto"_s, kPeso},
        {u"PESOLIQUIDO"_s, u"Peso Líquido"_s, kPeso},
        {u"AGRUPADOR"_s, u"Lote"_s, {}},
        {u"SEQ_ENTREGA"_s, u"Sequência"_s, {}},
        {u"CODIGOEMPRESA"_s, u"CODIGOEMPRESA"_s, {}},
        {u"CGCEMPRESA"_s, u"CGCEMPRESA"_s, {}},
    };
    return colunas;
}

// Quantities take the three-decimal mask and unit values the two-decimal one.
const QList<TfrmIntegracaoStoreWMS::Coluna> &TfrmIntegracaoStoreWMS::colunasItensPedido()
{
    static const QList<Coluna> colunas{
        {u"CODIGOPRODUTO"_s, u"Código"_s, {}},
        {u"DESCRICAOPRODUTO"_s, u"Produto"_s, {}},
        {u"QUANTIDADE"_s, u"Quantidade"_s, kPeso},
        {u"TIPOUC"_s, u"Unid."_s, {}},
        {u"VALORUNITARIO"_s, u"Valor Unit."_s, kDinheiro},
    };
    return colunas;
}

// LANC is both shown and used as a key for the note's items. The other key, INFORMACAOADICIONAL1,
// has no column here but is still read from notas_, so the search must return it.
const QList<TfrmIntegracaoStoreWMS::Coluna> &TfrmIntegracaoStoreWMS::colunasNotas()
{
    static const QList<Coluna> colunas{
        {u"TIPOREGISTRO"_s, u"Registro"_s, {}},
        {u"NOMEEMPRESA"_s, u"Emitente"_s, {}},
        {u"ENDERECOEMPRESA"_s, u"Endereço"_s, {}},
        {u"BAIRROEMPRESA"_s, u"Bairro"_s, {}},
        {u"MUNICIPIOEMPRESA"_s, u"Cidade"_s, {}},
        {u"NUMERODOCUMENTO"_s, u"Nota Fiscal"_s, {}},
        {u"SERIEDOCUMENTO"_s, u"Série"_s, {}},
        {u"DATAEMISSAO"_s, u"Emissão"_s, {}},
        {u"VALORTOTALDOCUMENTO"_s, u"Valor"_s, kDinheiro},
        {u"PESOBRUTO"_s, u"Peso Bruto"_s, kPeso},
        {u"PESOLIQUIDO"_s, u"Peso Líquido"_s, kPeso},
        {u"LANC"_s, u"Lançamento"_s, {}},
    };
    return colunas;
}

// The document number and series repeat the note's own on each item row; SEQUENCIAITEM tells the
// items apart.
const QList<TfrmIntegracaoStoreWMS::Coluna> &TfrmIntegracaoStoreWMS::colunasItensEntrada()
{
    static const QList<Coluna> colunas{
        {u"TIPOREGISTRO"_s, u"Tipo Registro"_s, {}},
        {u"NUMERODOCUMENTO"_s, u"Nota Fiscal"_s, {}},
        {u"SERIEDOCUMENTO"_s, u"Série"_s, {}},
        {u"CODIGOPRODUTO"_s, u"Código"_s, {}},
        {u"DESCRICAOPRODUTO"_s, u"Produto"_s, {}},
        {u"QUANTIDADE"_s, u"Quantidade"_s, kPeso},
        {u"TIPOUC"_s, u"Unid."_s, {}},
        {u"SEQUENCIAITEM"_s, u"Item"_s, {}},
        {u"PESOBRUTO"_s, u"Peso Bruto"_s, kPeso},
        {u"PESOLIQUIDO"_s, u"Peso Líquido"_s, kPeso},
        {u"VALORUNITARIO"_s, u"Valor Unit."_s, kDinheiro},
        {u"VALORDESCONTO"_s, u"Valor Desc."_s, kDinheiro},
    };
    return colunas;
}

// The pack factors have no mask, so they appear as the database gives them, while the weights get
// three decimals.
const QList<TfrmIntegracaoStoreWMS::Coluna> &TfrmIntegracaoStoreWMS::colunasProdutos()
{
    static const QList<Coluna> colunas{
        {u"TIPOREGISTRO"_s, u"Tipo Registro"_s, {}},
        {u"CODIGOPRODUTO"_s, u"Código"_s, {}},
        {u"DESCRICAOPRODUTODET"_s, u"Produto"_s, {}},
        {u"PESOLIQUIDOPRODUTO"_s, u"Peso Líquido"_s, kPeso},
        {u"PESOBRUTOPRODUTO"_s, u"Peso Bruto"_s, kPeso},
        {u"UNIDADECONDICIONAMENTO"_s, u"Unid."_s, {}},
        {u"FATORTIPOUC"_s, u"P.E Qtd."_s, {}},
        {u"PE_UNID"_s, u"P.E Unid."_s, {}},
        {u"FATORUN"_s, u"Fator Unid."_s, {}},
        {u"FATOR"_s, u"Fator Qtd."_s, {}},
        {u"CODIGONCM"_s, u"NCM"_s, {}},
    };
    return colunas;
}

// The grid puts "Sel." in front of these, so DATAEMISSAO lands in model column 1, not 0.
const QList<TfrmIntegracaoStoreWMS::Coluna> &TfrmIntegracaoStoreWMS::colunasCancelados()
{
    static const QList<Coluna> colunas{
        {u"DATAEMISSAO"_s, u"Data"_s, {}},
        {u"COD_LOTE"_s, u"Lote"_s, {}},
        {u"NUMERODOCUMENTO"_s, u"Pedido"_s, {}},
        {u"CODIGOEMPRESA"_s, u"Cód. Cliente"_s, {}},
        {u"NOMEEMPRESA"_s, u"Razão Social"_s, {}},
        {u"VALORTOTALDOCUMENTO"_s, u"Vr. Pedido"_s, kDinheiro},
    };
    return colunas;
}

// VR_TOTAL is read from the search result like the other fields; the form does not calculate it.
const QList<TfrmIntegracaoStoreWMS::Coluna> &TfrmIntegracaoStoreWMS::colunasItensCancelados()
{
    static const QList<Coluna> colunas{
        {u"CODIGOPRODUTO"_s, u"Cód.Prod."_s, {}},
        {u"DESCRICAOPRODUTO"_s, u"Descrição"_s, {}},
        {u"QUANTIDADE"_s, u"Qtd."_s, kPeso},
        {u"VALORUNITARIO"_s, u"Vr.Unit."_s, kDinheiro},
        {u"VALORDESCONTO"_s, u"Vr.Desc."_s, kDinheiro},
        {u"VR_TOTAL"_s, u"Vr.Total"_s, kDinheiro},
    };
    return colunas;
}

// Puts the ERP quantity (QTD) beside the WMS quantity (QUANTIDADE), so differences can be seen in
// one row.
const QList<TfrmIntegracaoStoreWMS::Coluna> &TfrmIntegracaoStoreWMS::colunasRetornoEntrada()
{
    static const QList<Coluna> colunas{
        {u"TIPO"_s, u"Tipo"_s, {}},
        {u"COD_FORN"_s, u"Emitente/Dest."_s, {}},
        {u"RAZAO_SOCIAL"_s, u"Razão Social"_s, {}},
        {u"DOC"_s, u"Documento"_s, {}},
        {u"SERIE"_s, u"Série"_s, {}},
        {u"COD_PROD"_s, u"Código"_s, {}},
        {u"DESCRICAO"_s, u"Produto"_s, {}},
        {u"QTD"_s, u"Qtd. ERP"_s, kPeso},
        {u"QUANTIDADE"_s, u"Qtd. WMS"_s, kPeso},
    };
    return colunas;
}

// Lists whole orders with their weights, without the product lines that the incoming layout has.
const QList<TfrmIntegracaoStoreWMS::Coluna> &TfrmIntegracaoStoreWMS::colunasRetornoSaida()
{
    static const QList<Coluna> colunas{
        {u"COD_CLI"_s, u"Código"_s, {}},
        {u"RAZAO_SOCIAL"_s, u"Cliente"_s, {}},
        {u"NUMERODOCUMENTO"_s, u"Pedido"_s, {}},
        {u"PESOBRUTO"_s, u"Peso Bruto"_s, kPeso},
        {u"PESOLIQUIDO"_s, u"Peso Líquido"_s, kPeso},
    };
    return colunas;
}

// Each grid titled from the start, before its first search.
void TfrmIntegracaoStoreWMS::tituloGrades()
{
    // An empty row set yields headings only. The last argument must match the one used by the
    // later searches, or the "Sel." column would come or go at the first search.
    preenche(mdlLotes_, {}, colunasLotes(), true);
    preenche(mdlPedidos_, {}, colunasPedidos(), false);
    preenche(mdlItensPedido_, {}, colunasItensPedido(), false);
    preenche(mdlNotas_, {}, colunasNotas(), false);
    preenche(mdlItensEntrada_, {}, colunasItensEntrada(), false);
    preenche(mdlProdutos_, {}, colunasProdutos(), false);
    preenche(mdlCancelados_, {}, colunasCancelados(), true);
    preenche(mdlItensCancelados_, {}, colunasItensCancelados(), false);
    preenche(mdlRetornoEntrada_, {}, colunasRetornoEntrada(), false);
    preenche(mdlRetornoSaida_, {}, colunasRetornoSaida(), false);
}

// Rebuilds a grid from scratch: headings first, then one model row per result row in the same
// order. The detail searches and the export use the grid row as an index into the kept list, so
// sorting or filtering the model would make them pick the wrong record.
void TfrmIntegracaoStoreWMS::preenche(QStandardItemModel *model, const db::RowSet &rows,
                                      const QList<Coluna> &colunas, bool marcavel)
{
    // clear() also drops the headings, which is why they are set again on each fill. It resets the
    // model, and a reset emits no currentRowChanged, so callers have to empty the detail grids
    // themselves.
    model->clear();
    QStringList titulos;
    if (marcavel)
        titulos << u"Sel."_s;
    for (const Coluna &c : colunas)
        titulos << c.titulo;
    model->setHorizontalHeaderLabels(titulos);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QList<QStandardItem *> linha;
        // The tick always takes column 0, where marca and ExportaArquivo look for it. With the
        // five batch fields the model then has six columns.
        if (marcavel) {
            auto *tick = new QStandardItem;
            tick->setCheckable(true);
            // Each refill starts unticked, so a refresh discards the user's ticks.
            tick->setCheckState(Qt::Unchecked);
            linha << tick;
        }
        for (const Coluna &c : colunas) {
            auto *item = new QStandardItem(textoCelula(rows.value(r, c.campo), c.mascara));
            item->setEditable(false);
            if (!c.mascara.isEmpty())
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            linha << item;
        }
        // The model takes ownership of the items, and the next clear() deletes them.
        model->appendRow(linha);
    }
}

// Does nothing for a row that does not exist, as item() then returns null. Column 0 holds a tick
// only in models filled with marcavel; in the others it is a data cell.
void TfrmIntegracaoStoreWMS::marca(QStandardItemModel *model, int row, bool marcado)
{
    if (QStandardItem *tick = model->item(row, 0))
        tick->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
}

// An entry such as "12 - Centro" gives 12. An empty combo, or text with no number before the dash,
// gives 0.
int TfrmIntegracaoStoreWMS::filialAtual() const
{
    // The digits before the first "-" of the branch's entry.
    return cbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
}

// A window gets a show event each time it is shown again; mostrado_ keeps the branch, tab and
// dates the user chose from being reset.
void TfrmIntegracaoStoreWMS::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (!mostrado_)
        FormShow();
}

// Prepares the form once, however often it is called. It searches nothing: the lists stay empty
// until the user refreshes or changes the branch. If the branches cannot be read, the form still
// opens, with an empty combo and branch 0.
void TfrmIntegracaoStoreWMS::FormShow()
{
    if (mostrado_)
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    try {
        PreencheComboFiliais(db_, app::lookupScope(db_, empresa_, user.userCode), false, cbbFilial);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
    }
    if (cbbFilial->count() > 0)
        cbbFilial->setCurrentIndex(0);
    pgcPrincipal->setCurrentIndex(0);
    dtpInicio->setDate(QDate::currentDate());
    dtpFim->setDate(QDate::currentDate());
    // Set only after the combo is filled and positioned, so that those index changes do not start
    // a search.
    mostrado_ = true;
    // Called directly because setting tab 0 when it is already current emits no signal, and the
    // filter boxes would keep their initial visibility.
    pgcPrincipalChange();
    // Has to follow the choice of the first branch, whose number it reads.
    CarregaParametros();
}

// True means only that the read did not throw; whether the branch has parameters is not checked
// here. On failure the message is already shown, so callers need not add one.
bool TfrmIntegracaoStoreWMS::CarregaParametros()
{
    try {
        LeParametrosParceiro(db_, empresa_, filialAtual());
        return true;
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao atualizar parâmetros da integração. Msg Orig.: "_s + e.message(),
                        u"E"_s);
        return false;
    }
}

// Adapts the filters and the action's text to the open tab, without searching. The period shows on
// page 0 with "Gerados" chosen and on page 4; the batch box shows only in the first of these
// cases. It must run after a change of either tab or type.
void TfrmIntegracaoStoreWMS::pgcPrincipalChange()
{
    const int pagina = pgcPrincipal->currentIndex();
    actGerar->setText(pagina == 3 ? u"Importa arquivo"_s : u"Exportar Arquivo"_s);
    grbTipo->setVisible(pagina == 0);
    grbPeriodo->setVisible((pagina == 0 && rdbGerados->isChecked()) || pagina == 4);
    grbLote->setVisible(pagina == 0 && rdbGerados->isChecked());
}

// Reads the parameters again and refreshes only the open tab. A failed read shows its message but
// does not stop the search, unlike in actGerarExecute.
void TfrmIntegracaoStoreWMS::actAtualizarExecute()
{
    CarregaParametros();
    switch (pgcPrincipal->currentIndex()) {
    case 0:
        PesquisaLotes();
        break;
    case 1:
        PesquisaNotasEntrada();
        break;
    case 2:
        PesquisaProdutos();
        break;
    case 3:
        ListaArquivosRetorno();
        break;
    default:
        PesquisaCanceladosDevolucoes();
        break;
    }
}

namespace {

// Packs the filter for both the batch search and the export, so the two work with the same values.
// A blank batch becomes 0 and "120" becomes 120; the validator's limit of 999999999 fits an int.
// The dates and batch are passed even while their boxes are hidden.
FiltroLotesStore filtroDe(bool gerados, const QDate &inicio, const QDate &fim, const QString &lote)
{
    return FiltroLotesStore{gerados, inicio, fim, lote.trimmed().toInt()};
}

} // namespace

void TfrmIntegracaoStoreWMS::PesquisaLotes()
{
    try {
        lotes_ = PesquisaLotesStore(db_, empresa_, filialAtual(),
                                    filtroDe(rdbGerados->isChecked(), dtpInicio->date(),
                                             dtpFim->date(), edtLote->text()));
    } catch (const Error &e) {
        // Emptying the list on failure keeps it in step with the grid; old rows would otherwise
        // appear as the result of the new search.
        lotes_ = {};
        MensagemSistema(u"Erro ao pesquisar lotes. Msg Orig.: "_s + e.message(), u"E"_s);
    }
    preenche(mdlLotes_, lotes_, colunasLotes(), true);
    // Removes the rows but keeps the headings. If an order was current, this fires
    // PesquisaItensPedido with row -1, which returns at once. pedidos_ keeps its old rows, but
    // with no current row nothing reads them.
    mdlPedidos_->setRowCount(0);
    mdlItensPedido_->setRowCount(0);
}

// Loads the orders of the current batch and empties the item grid, since no order of the new list
// is current yet.
void TfrmIntegracaoStoreWMS::PesquisaPedidosLote()
{
    const int row = grdLotes->currentIndex().row();
    // The row is -1 when nothing is current; the upper test keeps the index inside the kept list.
    if (row < 0 || row >= lotes_.size())
        return;
    try {
        pedidos_ = PesquisaPedidosLoteStore(db_, empresa_, filialAtual(),
                                            lotes_.value(row, u"COD_LOTE"_s).toInt());
    } catch (const Error &e) {
        pedidos_ = {};
        MensagemSistema(u"Erro ao pesquisar pedido para envio. Msg Orig.: "_s + e.message(), u"E"_s);
    }
    preenche(mdlPedidos_, pedidos_, colunasPedidos(), false);
    mdlItensPedido_->setRowCount(0);
}

// The items stay in a local list because nothing reads them after the grid is filled. If the
// search fails, the grid is left with headings only.
void TfrmIntegracaoStoreWMS::PesquisaItensPedido()
{
    const int row = grdPedidosLote->currentIndex().row();
    if (row < 0 || row >= pedidos_.size())
        return;
    db::RowSet itens;
    try {
        itens = PesquisaItensPedidoStore(db_, empresa_,
                                         pedidos_.value(row, u"NUMERODOCUMENTO"_s).toInt());
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao pesquisar itens para envio. Msg Orig.: "_s + e.message(), u"E"_s);
    }
    preenche(mdlItensPedido_, itens, colunasItensPedido(), false);
}

// Takes only the company and branch; the period, type and batch filters play no part. The item
// grid is emptied because the refill leaves no note current.
void TfrmIntegracaoStoreWMS::PesquisaNotasEntrada()
{
    try {
        notas_ = PesquisaNotasEntradaStore(db_, empresa_, filialAtual());
    } catch (const Error &e) {
        notas_ = {};
        MensagemSistema(u"Erro ao pesquisar notas de entrada para envio. Msg Orig.: "_s +
                            e.message(),
                        u"E"_s);
    }
    preenche(mdlNotas_, notas_, colunasNotas(), false);
    mdlItensEntrada_->setRowCount(0);
}

void TfrmIntegracaoStoreWMS::PesquisaItensEntrada()
{
    const int row = grdNotasEntrada->currentIndex().row();
    // With no current note the items are cleared, whereas the order and cancellation detail
    // searches return and leave their grid as it was.
    if (row < 0 || row >= notas_.size()) {
        mdlItensEntrada_->setRowCount(0);
        return;
    }
    db::RowSet itens;
    try {
        // Both values come from the kept list, since one of them has no column in the grid.
        itens = PesquisaItensEntradaStore(db_, empresa_, notas_.value(row, u"LANC"_s).toInt(),
                                          notas_.value(row, u"INFORMACAOADICIONAL1"_s).toString());
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao pesquisar itens para envio. Msg Orig.: "_s + e.message(), u"E"_s);
    }
    preenche(mdlItensEntrada_, itens, colunasItensEntrada(), false);
}

// Keeps no list, as the grid has neither ticks nor details; the export receives the page, company
// and branch but no product rows.
void TfrmIntegracaoStoreWMS::PesquisaProdutos()
{
    db::RowSet produtos;
    try {
        produtos = PesquisaProdutosStore(db_, empresa_, filialAtual(), 0);
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao pesquisar informações de produtos, referente ao registro de"
                        " integração A05"_s + e.message(),
                        u"E"_s);
    }
    preenche(mdlProdutos_, produtos, colunasProdutos(), false);
}

// Uses the period but neither the type nor the batch. The result is kept with its columns because
// the export sends whole rows of it, not just their numbers.
void TfrmIntegracaoStoreWMS::PesquisaCanceladosDevolucoes()
{
    try {
        cancelados_ = PesquisaCanceladosStore(db_, empresa_, filialAtual(), dtpInicio->date(),
                                              dtpFim->date());
    } catch (const Error &e) {
        cancelados_ = {};
        MensagemSistema(u"Erro ao pesquisar pedidos cancelados/devoluções! Msg.Original: "_s +
                            e.message(),
                        u"E"_s);
    }
    preenche(mdlCancelados_, cancelados_, colunasCancelados(), true);
    mdlItensCancelados_->setRowCount(0);
}

// Looks the items up by the document number of the current cancellation; a failed search leaves
// only the headings.
void TfrmIntegracaoStoreWMS::PesquisaItensCancelados()
{
    const int row = grdCancelados->currentIndex().row();
    if (row < 0 || row >= cancelados_.size())
        return;
    db::RowSet itens;
    try {
        itens = PesquisaItensCanceladosStore(db_, empresa_,
                                             cancelados_.value(row, u"NUMERODOCUMENTO"_s).toInt());
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao pesquisar os itens dos pedidos cancelados/devoluções!"
                        " Msg.Original: "_s + e.message(),
                        u"E"_s);
    }
    preenche(mdlItensCancelados_, itens, colunasItensCancelados(), false);
}

void TfrmIntegracaoStoreWMS::actGerarExecute()
{
    // On the return page the same action imports. The file list is read again whether or not the
    // import worked, so the selection goes back to the first file.
    if (pgcPrincipal->currentIndex() == 3) {
        ImportaArquivo();
        ListaArquivosRetorno();
        return;
    }
    // An export starts only if the parameters could be read; CarregaParametros has already told
    // the user otherwise.
    if (CarregaParametros())
        ExportaArquivo();
}

// Gathers the request, runs the export with progress and reports the outcome. Ticks of both the
// batch and cancellation grids are sent whichever tab is open, with the page alongside them.
void TfrmIntegracaoStoreWMS::ExportaArquivo()
{
    PedidoExportacaoStore pedido;
    // The values of PaginaStoreWMS must follow the tab order, since the index is cast without a
    // check.
    pedido.pagina = static_cast<PaginaStoreWMS>(pgcPrincipal->currentIndex());
    pedido.empresa = empresa_;
    pedido.filial = filialAtual();
    pedido.filtro = filtroDe(rdbGerados->isChecked(), dtpInicio->date(), dtpFim->date(),
                             edtLote->text());
    // Grid row r is matched to lotes_ row r: with batches 10, 11 and 12 and the first and third
    // ticked, the request gets 10 and 12. The double limit stops at the shorter of the two.
    for (int r = 0; r < mdlLotes_->rowCount() && r < lotes_.size(); ++r) {
        if (mdlLotes_->item(r, 0)->checkState() == Qt::Checked)
            pedido.lotes << lotes_.value(r, u"COD_LOTE"_s).toInt();
    }
    // The columns go along with the picked rows because fields are looked up by name; they are
    // copied even when nothing is ticked.
    pedido.cancelados.columns = cancelados_.columns;
    for (int r = 0; r < mdlCancelados_->rowCount() && r < cancelados_.size(); ++r) {
        if (mdlCancelados_->item(r, 0)->checkState() == Qt::Checked)
            pedido.cancelados.rows << cancelados_.rows[r];
    }
    pgbProgresso->setValue(0);
    const ResultadoExportacaoStore r =
        ExportaArquivoStore(db_, pedido, [this](int posicao, int maximo) {
            // The maximum goes first because the bar ignores a value above its current maximum:
            // with a limit of 100, position 150 of 300 would be dropped.
            pgbProgresso->setMaximum(maximo);
            pgbProgresso->setValue(posicao);
        });
    if (!r.mensagem.isEmpty())
        MensagemSistema(r.mensagem, r.tipo);
    // Refreshes the open tab after a successful export, which also clears its ticks; after a
    // failure the ticks stay, so the user can try again.
    if (r.sucesso)
        actAtualizarExecute();
}

// Refills the file combo for the current branch. A branch without parameters just leaves it empty,
// while ImportaArquivo tells the user about it.
void TfrmIntegracaoStoreWMS::ListaArquivosRetorno()
{
    cbbArquivo->clear();
    const auto p = LeParametrosParceiro(db_, empresa_, filialAtual());
    if (!p)
        return;
    // The namespace is needed: inside the class the plain name means this method, which hides the
    // free function.
    const ListaRetorno lista = logistics::ListaArquivosRetorno(db_, *p);
    if (!lista.aviso.mensagem.isEmpty())
        MensagemSistema(lista.aviso.mensagem, lista.aviso.tipo);
    cbbArquivo->addItems(lista.arquivos);
    if (cbbArquivo->count() > 0)
        cbbArquivo->setCurrentIndex(0);
}

// Imports the file chosen in the combo and shows what was read. After a failure the grids keep the
// contents of the last successful import.
void TfrmIntegracaoStoreWMS::ImportaArquivo()
{
    const auto p = LeParametrosParceiro(db_, empresa_, filialAtual());
    if (!p) {
        MensagemSistema(u"Necessário criar parametrização para filial posicionada."_s, u"I"_s);
        return;
    }
    const ResultadoImportacaoStore r =
        ImportaArquivoRetorno(db_, empresa_, *p, cbbArquivo->currentText());
    if (r.sucesso) {
        if (r.entrada)
            preenche(mdlRetornoEntrada_, r.dados, colunasRetornoEntrada(), false);
        else
            preenche(mdlRetornoSaida_, r.dados, colunasRetornoSaida(), false);
        // Only one of the two grids is visible at a time; the hidden one may still hold rows from
        // an earlier import.
        grdRetornoEntrada->setVisible(r.entrada);
        grdRetornoSaida->setVisible(!r.entrada);
    }
    if (!r.mensagem.isEmpty())
        MensagemSistema(r.mensagem, r.tipo);
    // The file transfer reports separately from the import, so the user may get two messages in a
    // row.
    if (!r.ftp.mensagem.isEmpty())
        MensagemSistema(r.ftp.mensagem, r.ftp.tipo);
}

// Works from the company and the result of LeIdentificacaoStore alone; the branch, tab and filters
// do not affect it, and no grid is refreshed afterwards.
void TfrmIntegracaoStoreWMS::btnLancamentoInicialClick()
{
    const ResultadoStore r = GeraLancamentoInicialStore(db_, empresa_, LeIdentificacaoStore());
    if (!r.mensagem.isEmpty())
        MensagemSistema(r.mensagem, r.tipo);
}

} // namespace tarvo::logistics
