/*
 * Searches the orders integrated with SAP and shows them in two grids, orders above and the chosen
 * order's items below. Showing the form fills the lookups and dates; the search button gathers
 * them in filtro, has the query's arguments built or refused, runs it and keeps the result in
 * linhas_. Moving to another order calls MostraItens, which uses the grid row as an index into
 * linhas_ to get the order's key and then reads its items. The header grid and linhas_ must
 * therefore keep the same row order.
 */
#include "salesforce/ui/frm_consulta_pedidos_sap.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/tarvo_application.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// Titles are matched to the query's columns by position: title n heads value n of each row. Their
// order must follow the result's, and their number decides how many of its columns are shown.
const QStringList kTitulosCabecalho{
    u"Chave"_s,
    u"Integrado"_s,
    u"Cód. Pedido"_s,
    u"Cód. Pedido SAP - NRAFV"_s,
    u"Data - BSTDK"_s,
    u"Hora Cad. - HRINI"_s,
    u"Hora Fechto. - HRFIM"_s,
    u"VDATU"_s,
    u"Cód. Cliente - KUNNR_AG"_s,
    u"Tipo Movimento - AUART"_s,
    u"Cond. Pagto - ZTERM"_s,
    u"Cód. Forma Pagto. - ZLSCH"_s,
    u"Cód. End. Entrega - KUNNR_WE"_s,
    u"Cód. Filial - WERKS"_s,
    u"Tipo Frete - INCO1"_s,
    u"Nº Pedido Cliente - BSTKD_E"_s,
    u"Observação - ZOBS1"_s,
    u"Cód. Vendedor - KUNNR_Z1"_s,
    u"Cód. Pedido PDA - VSNMR_V"_s,
    u"Cód. Canal Distrib. - VTWEG"_s,
    u"Lista de Preço - PLTYP"_s,
    u"PEDNV"_s,
    u"NRZAN"_s,
    u"Versão"_s,
    u"Nome Arquivo"_s,
    u"WebService Sincronização"_s,
    u"WebService Captura"_s,
    u"Tipo do Cliente"_s,
};

// One column of the item grid. Unlike the order grid, values are fetched by column name, so the
// query may return them in any order.
struct ColunaItem {
    const char *coluna;
    const char *titulo;
    int casas; // -1: as read
};
// Both the headings and the cells are produced by looping over this table, so a column is added,
// moved or removed here alone. The last value is the number of decimals: 3 for the quantity, 2 for
// prices and percentages, -1 for codes and flags shown as text.
const ColunaItem kColunasItens[] = {
    {"CHAVE", "Chave", -1},
    {"COD_PROD_MATNR", "Cód. Produdo - MATNR", -1},
    {"QTD_KWMENG", "Qtd. - KWMENG", 3},
    {"VR_UNIT_NETWR", "Vr. Unit - NETWR", 2},
    {"VR_VENDA_ORIG_BRTWR", "Vr. Vda Orig. - BRTWR", 2},
    {"PERC_DESCONTO_DESCT", "% Desconto - DESCT", 2},
    {"PERC_DESCONTO_VOLUME_DESCV", "% Desc. Volume - DESCV", 2},
    {"PERC_DESCONTO_CAMPANHA_DESCC", "% Desc. Campanha - DESCC", 2},
    {"FLAG_VERBA_FLGGV", "Flag Verba - FLGGV", -1},
    {"COMISSAO_CORCA", "Comissão - CORCA", 2},
    {"MARG_LIQ_COMGL", "Marg. Líq. - COMGL", 2},
    {"VAR_MARG_LIQ_VAMGL", "Var. Marg. Líq. - VAMGL", 2},
    {"IND_FINANC_INDFI", "Ind. Financ. - INDFI", 2},
    {"ACRESC_CONTRATO_ACCON", "Acrés. Contrato - ACCON", 2},
    {"VR_ORIG_SEMCONTRATO_VLRSC", "Vr. Orig. S/ Contrato - VLRSC", 2},
    {"UNID_MEINS", "Unid. - MEINS", -1},
    {"PERC_ICMS_PERIA", "% ICMS - PERIA", 2},
    {"BASE_ICMS_PERBI", "Base ICMS - PERBI", 2},
    {"PIS_PERPA", "PIS - PERPA", 2},
    {"COFINS_PERCA", "COFINS - PERCA", 2},
    {"RED_ST_PERRS", "Red. ST - PERRS", 2},
    {"RED_ICMS_PERRI", "Red. ICMS - PERRI", 2},
    {"PERC_MVA_PERPM", "% MVA - PERPM", 2},
    {"VR_PAUTA_VLRPA", "Vr. Pauta - VLRPA", 2},
    {"VR_ST_VLRST", "Vr. ST - VLRST", 2},
    {"SEQ_PEDIDO", "SEQ_PEDIDO", -1},
    {"DOCITMLSP", "DOCITMLSP", -1},
    {"DOCITMPED", "DOCITMPED", -1},
};

QComboBox *combo(QWidget *pai, const QString &nome, int largura)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    c->setMinimumWidth(largura);
    return c;
}

// A code lookup and a name lookup over the same rows, each choosing the other's row.
void emPar(QComboBox *codigo, QComboBox *nome)
{
    // activated is emitted only when the user picks an entry, not by setCurrentIndex, so the two
    // connections do not call each other in a loop. For the same reason code that changes one
    // combo must also set the other.
    QObject::connect(codigo, &QComboBox::activated, nome, &QComboBox::setCurrentIndex);
    QObject::connect(nome, &QComboBox::activated, codigo, &QComboBox::setCurrentIndex);
}

// Fills both combos in the same order, which emPar depends on since it copies row numbers. Both
// carry the code as item data, so the selection can be read from either one.
void preenche(QComboBox *codigo, QComboBox *nome, const QList<ItemListaSap> &itens)
{
    codigo->clear();
    nome->clear();
    for (const ItemListaSap &i : itens) {
        codigo->addItem(i.codigo.toString(), i.codigo);
        nome->addItem(i.nome, i.codigo);
    }
    // Adding the first item to an empty combo selects it; resetting to -1 makes the lookups start
    // with nothing chosen.
    codigo->setCurrentIndex(-1);
    nome->setCurrentIndex(-1);
}

// No selection is returned as an empty optional rather than 0, so it cannot be mistaken for a
// code.
std::optional<int> escolhido(const QComboBox *c)
{
    if (c->currentIndex() < 0)
        return std::nullopt;
    return c->currentData().toInt();
}

// With casas of 0 or more the value is shown as a right-aligned number, so 12.5 with casas 2 gets
// two decimals and a null value shows as zero. With -1 the text is shown as read, and null gives
// an empty cell.
QStandardItem *celula(const QVariant &v, int casas)
{
    auto *item = new QStandardItem;
    if (casas >= 0) {
        item->setText(formatFloat(v.toDouble(), casas));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
        item->setText(v.toString());
    }
    item->setEditable(false);
    return item;
}

QTableView *grade(QWidget *pai, const char *nome, QStandardItemModel *modelo)
{
    auto *g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    // The view does not take ownership of the model; the models belong to the form.
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

} // namespace

QString TfrmConsultaPedidosSAP::Caption()
{
    return u":: Consulta Pedidos - Integração SAP ::"_s;
}

TfrmConsultaPedidosSAP::TfrmConsultaPedidosSAP(QWidget *parent) : TfrmTempNewForm(parent)
{
    setObjectName(u"TfrmConsultaPedidosSAP"_s);
    setWindowTitle(Caption());
    setMinimumSize(993, 576);
    // The filters come first: montaFiltros creates the body's layout, and montaGrades fetches it
    // to add the grids below.
    montaFiltros();
    montaGrades();
}

void TfrmConsultaPedidosSAP::montaFiltros()
{
    auto *layout = new QVBoxLayout(body());
    auto *painel = new QWidget(body());
    painel->setObjectName(u"pnlFiltros"_s);
    auto *lp = new QHBoxLayout(painel);
    lp->setContentsMargins(0, 0, 0, 0);

    auto *tipos = new QGroupBox(u"Tipo de Pesquisa"_s, painel);
    tipos->setObjectName(u"grbTipoPesquisa"_s);
    auto *lt = new QVBoxLayout(tipos);
    auto *linhaTipos = new QHBoxLayout;
    rgpTipoPesquisa = new QButtonGroup(this);
    const QStringList nomes{u"Vendedor"_s, u"Período"_s, u"Vendedor + Período"_s,
                            u"Cliente"_s, u"Nº Pedido"_s, u"Centro de Distribuição"_s};
    // The button's id is at once the index of its page in stkFiltros and the number cast to
    // TipoPesquisaSap, so names, pages and search types must keep one order.
    for (int i = 0; i < nomes.size(); ++i) {
        auto *b = new QRadioButton(nomes[i], tipos);
        b->setObjectName(u"rdbTipo%1"_s.arg(i));
        rgpTipoPesquisa->addButton(b, i);
        linhaTipos->addWidget(b);
    }
    linhaTipos->addStretch(1);
    lt->addLayout(linhaTipos);
    stkFiltros = new QStackedWidget(tipos);
    stkFiltros->setObjectName(u"stkFiltros"_s);
    // Pages are added in the order of the radio buttons. The numbers choose the slot in the
    // control arrays: seller lookups use 0 and 1, while the period fields use 0 for the period
    // page, 1 for seller plus period and 2 for the customer page.
    stkFiltros->addWidget(paginaVendedor(0, false));
    stkFiltros->addWidget(paginaPeriodo(new QWidget(stkFiltros), 0));
    stkFiltros->addWidget(paginaVendedor(1, true));
    stkFiltros->addWidget(paginaCliente());
    stkFiltros->addWidget(paginaNumPedido());
    stkFiltros->addWidget(paginaCentro());
    lt->addWidget(stkFiltros);
    // idClicked answers to user clicks only; escolheTipo, which checks a button in code, changes
    // the page itself.
    connect(rgpTipoPesquisa, &QButtonGroup::idClicked, stkFiltros,
            &QStackedWidget::setCurrentIndex);
    lp->addWidget(tipos, 1);

    auto *pedidos = new QGroupBox(u"Pedidos"_s, painel);
    pedidos->setObjectName(u"grbPedidos"_s);
    auto *lped = new QVBoxLayout(pedidos);
    rgpPedidos = new QButtonGroup(this);
    const QStringList estados{u"Todos"_s, u"Integrados"_s, u"Não Integrados"_s};
    for (int i = 0; i < estados.size(); ++i) {
        auto *b = new QRadioButton(estados[i], pedidos);
        b->setObjectName(u"rdbPedidos%1"_s.arg(i));
        rgpPedidos->addButton(b, i);
        lped->addWidget(b);
    }
    rgpPedidos->button(0)->setChecked(true);
    lp->addWidget(pedidos);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, painel);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
    lp->addWidget(btnPesquisar, 0, Qt::AlignBottom);
    layout->addWidget(painel);
    // Needs both the buttons and the pages, so it runs once they all exist.
    escolheTipo(TipoPesquisaSap::Vendedor);
}

// Builds a seller page and stores its lookups in slot n. With comPeriodo the same page also
// receives the date row, in period slot 1.
QWidget *TfrmConsultaPedidosSAP::paginaVendedor(int n, bool comPeriodo)
{
    auto *pagina = new QWidget(stkFiltros);
    auto *l = new QFormLayout(pagina);
    auto *par = new QHBoxLayout;
    lckCodVend[n] = combo(pagina, u"lckCodVend%1"_s.arg(n), 80);
    lckNomeVend[n] = combo(pagina, u"lckNomeVend%1"_s.arg(n), 260);
    emPar(lckCodVend[n], lckNomeVend[n]);
    par->addWidget(new QLabel(u"Código"_s, pagina));
    par->addWidget(lckCodVend[n]);
    par->addWidget(new QLabel(u"Nome"_s, pagina));
    par->addWidget(lckNomeVend[n], 1);
    l->addRow(par);
    return comPeriodo ? paginaPeriodo(pagina, 1) : pagina;
}

QWidget *TfrmConsultaPedidosSAP::paginaPeriodo(QWidget *pagina, int n)
{
    // A page that already has a form layout gets the dates as one more row below its lookups; a
    // bare page gets a new layout. This lets three search types share the method.
    auto *l = qobject_cast<QFormLayout *>(pagina->layout());
    if (!l)
        l = new QFormLayout(pagina);
    auto *linha = new QHBoxLayout;
    dtpIni[n] = new QDateEdit(pagina);
    dtpIni[n]->setObjectName(u"dtpIni%1"_s.arg(n));
    dtpFim[n] = new QDateEdit(pagina);
    dtpFim[n]->setObjectName(u"dtpFim%1"_s.arg(n));
    // The date type starts on "Captura": a search always names one.
    cbbTipoData[n] = combo(pagina, u"cbbTipoData%1"_s.arg(n), 130);
    cbbTipoData[n]->addItems({u"Captura"_s, u"Venda"_s, u"Sincronização"_s});
    for (QDateEdit *d : {dtpIni[n], dtpFim[n]}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    linha->addWidget(new QLabel(u"Data Inicial"_s, pagina));
    linha->addWidget(dtpIni[n]);
    linha->addWidget(new QLabel(u"Data Final"_s, pagina));
    linha->addWidget(dtpFim[n]);
    linha->addWidget(new QLabel(u"Tipo Data"_s, pagina));
    linha->addWidget(cbbTipoData[n]);
    linha->addStretch(1);
    l->addRow(linha);
    return pagina;
}

QWidget *TfrmConsultaPedidosSAP::paginaCliente()
{
    auto *pagina = new QWidget(stkFiltros);
    auto *l = new QFormLayout(pagina);
    auto *par = new QHBoxLayout;
    lckCodCli = combo(pagina, u"lckCodCli"_s, 80);
    lckNomeCli = combo(pagina, u"lckNomeCli"_s, 260);
    emPar(lckCodCli, lckNomeCli);
    par->addWidget(new QLabel(u"Código"_s, pagina));
    par->addWidget(lckCodCli);
    par->addWidget(new QLabel(u"Razão Social"_s, pagina));
    par->addWidget(lckNomeCli, 1);
    l->addRow(par);
    return paginaPeriodo(pagina, 2);
}

QWidget *TfrmConsultaPedidosSAP::paginaNumPedido()
{
    auto *pagina = new QWidget(stkFiltros);
    auto *l = new QHBoxLayout(pagina);
    edtNumPedIni = new QLineEdit(pagina);
    edtNumPedIni->setObjectName(u"edtNumPedIni"_s);
    edtNumPedFim = new QLineEdit(pagina);
    edtNumPedFim->setObjectName(u"edtNumPedFim"_s);
    for (QLineEdit *e : {edtNumPedIni, edtNumPedFim}) {
        // Digits only, as many as an order number holds.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,9}"_s), e));
        e->setMaximumWidth(110);
    }
    // Typing the first number copies it to the last, so searching for a single order takes one
    // entry. textEdited ignores changes made in code, and editing the last number leaves the first
    // alone; typing in the first again replaces the last.
    connect(edtNumPedIni, &QLineEdit::textEdited, edtNumPedFim, &QLineEdit::setText);
    l->addWidget(new QLabel(u"Nº Pedido Inicial"_s, pagina));
    l->addWidget(edtNumPedIni);
    l->addWidget(new QLabel(u"Nº Pedido Final"_s, pagina));
    l->addWidget(edtNumPedFim);
    l->addStretch(1);
    return pagina;
}

QWidget *TfrmConsultaPedidosSAP::paginaCentro()
{
    auto *pagina = new QWidget(stkFiltros);
    auto *l = new QHBoxLayout(pagina);
    lckCodDiv = combo(pagina, u"lckCodDiv"_s, 80);
    lckNomeDiv = combo(pagina, u"lckNomeDiv"_s, 260);
    emPar(lckCodDiv, lckNomeDiv);
    l->addWidget(new QLabel(u"Código"_s, pagina));
    l->addWidget(lckCodDiv);
    l->addWidget(new QLabel(u"Nome"_s, pagina));
    l->addWidget(lckNomeDiv, 1);
    return pagina;
}

void TfrmConsultaPedidosSAP::montaGrades()
{
    // This is the layout montaFiltros placed on the body.
    auto *layout = qobject_cast<QVBoxLayout *>(body()->layout());
    cabecalho_ = new QStandardItemModel(0, int(kTitulosCabecalho.size()), this);
    cabecalho_->setHorizontalHeaderLabels(kTitulosCabecalho);
    QStringList titulosItens;
    for (const ColunaItem &c : kColunasItens)
        titulosItens << QString::fromUtf8(c.titulo);
    itens_ = new QStandardItemModel(0, int(titulosItens.size()), this);
    itens_->setHorizontalHeaderLabels(titulosItens);

    auto *divisor = new QSplitter(Qt::Vertical, body());
    divisor->setObjectName(u"splGrades"_s);
    auto *cima = new QWidget(divisor);
    auto *lc = new QVBoxLayout(cima);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->addWidget(new QLabel(u" Cabeçalho"_s, cima));
    grdCabecalho = grade(cima, "grdCabecalho", cabecalho_);
    lc->addWidget(grdCabecalho);
    auto *baixo = new QWidget(divisor);
    auto *lb = new QVBoxLayout(baixo);
    lb->setContentsMargins(0, 0, 0, 0);
    lb->addWidget(new QLabel(u" Itens"_s, baixo));
    grdItens = grade(baixo, "grdItens", itens_);
    // Every field of the order's layout is a column: they scroll, the window stays beside the
    // main tree.
    ui::scrollsInsteadOfGrowing(grdCabecalho);
    ui::scrollsInsteadOfGrowing(grdItens);
    lb->addWidget(grdItens);
    divisor->addWidget(cima);
    divisor->addWidget(baixo);
    layout->addWidget(divisor, 1);
    // Connected after the model is set, because setModel gives the view a new selection model and
    // a connection to the earlier one would be lost. The signal covers mouse, keyboard and
    // selectRow alike.
    connect(grdCabecalho->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ui::guarded([this] { MostraItens(); }); });
}

db::Database &TfrmConsultaPedidosSAP::conexao() const
{
    return db::TRyApplicationContext::ADOConnection();
}

void TfrmConsultaPedidosSAP::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window. Skipping them keeps the user's filters, which abreListas would reset.
    if (!event->spontaneous())
        ui::guarded([this] { abreListas(); });
}

void TfrmConsultaPedidosSAP::abreListas()
{
    db::Database &db = conexao();
    const int empresa = db::currentCompany();
    // Read once and used for the seller lookups of both pages that have them.
    const QList<ItemListaSap> vendedores = ListaVendedoresSap(db, empresa);
    for (int n = 0; n < 2; ++n)
        preenche(lckCodVend[n], lckNomeVend[n], vendedores);
    preenche(lckCodCli, lckNomeCli, ListaClientesSap(db, empresa));
    preenche(lckCodDiv, lckNomeDiv, ListaCentrosDistribuicaoSap(db, empresa));
    // The dates start on the server's day, so a workstation with a wrong clock still opens on the
    // right period.
    const QDate hoje = db::DataHoraServidor(db).date();
    for (int n = 0; n < 3; ++n) {
        dtpIni[n]->setDate(hoje);
        dtpFim[n]->setDate(hoje);
    }
}

TipoPesquisaSap TfrmConsultaPedidosSAP::tipoPesquisa() const
{
    // checkedId is -1 when no button is checked; that counts as type 0, the seller search.
    return TipoPesquisaSap(std::max(0, rgpTipoPesquisa->checkedId()));
}

void TfrmConsultaPedidosSAP::escolheTipo(TipoPesquisaSap tipo)
{
    // Checking a button in code does not emit idClicked, hence the explicit page change that
    // follows.
    rgpTipoPesquisa->button(int(tipo))->setChecked(true);
    stkFiltros->setCurrentIndex(int(tipo));
}

// Collects the filter values whatever the search type; f.tipo tells MontaConsultaPedidosSap which
// search is meant. Only the seller and period fields exist in several copies, so the type decides
// which copy is read: VendedorPeriodo takes seller 1 and period 1, Periodo takes period 0, and the
// other types read seller 0 and period 2.
FiltroPedidosSap TfrmConsultaPedidosSAP::filtro() const
{
    FiltroPedidosSap f;
    f.tipo = tipoPesquisa();
    const int periodo = f.tipo == TipoPesquisaSap::Periodo           ? 0
                        : f.tipo == TipoPesquisaSap::VendedorPeriodo ? 1
                                                                     : 2;
    f.codVend = escolhido(lckNomeVend[f.tipo == TipoPesquisaSap::VendedorPeriodo ? 1 : 0]);
    f.codCli = escolhido(lckNomeCli);
    f.dtIni = dtpIni[periodo]->date();
    f.dtFim = dtpFim[periodo]->date();
    f.tipoData = std::max(0, cbbTipoData[periodo]->currentIndex());
    f.numPedIni = edtNumPedIni->text();
    f.numPedFim = edtNumPedFim->text();
    // Unlike the seller and customer codes, this one is kept as text.
    if (lckNomeDiv->currentIndex() >= 0)
        f.codDivIntegracao = lckNomeDiv->currentData().toString();
    const int pedidos = rgpPedidos->checkedId();
    // Button 0 shows all orders, so integrados is left unset; 1 asks for the integrated ones and 2
    // for those not integrated.
    if (pedidos > 0)
        f.integrados = pedidos;
    return f;
}

// Finds the control for the field named in a refusal. The slots are chosen as in filtro, so the
// focus lands on the page being shown; the two must change together. An unknown name gives a null
// pointer, which the caller tests.
QWidget *TfrmConsultaPedidosSAP::controle(const QString &campo) const
{
    const bool segundo = tipoPesquisa() == TipoPesquisaSap::VendedorPeriodo;
    const int periodo = tipoPesquisa() == TipoPesquisaSap::Periodo ? 0 : segundo ? 1 : 2;
    const QHash<QString, QWidget *> controles{{u"COD_VEND"_s, lckCodVend[segundo ? 1 : 0]},
                                              {u"DT_INI"_s, dtpIni[periodo]},
                                              {u"COD_CLI"_s, lckCodCli},
                                              {u"NUM_PED_INI"_s, edtNumPedIni},
                                              {u"NUM_PED_FIM"_s, edtNumPedFim},
                                              {u"COD_DIV"_s, lckCodDiv}};
    return controles.value(campo);
}

void TfrmConsultaPedidosSAP::btnPesquisarClick()
{
    const ConsultaPedidosSapMontada m = MontaConsultaPedidosSap(db::currentCompany(), filtro());
    // A refused filter ends here, before the query, leaving the previous result on screen.
    if (m.recusa) {
        MensagemSistema(m.recusa->mensagem, u"I"_s);
        if (QWidget *c = controle(m.recusa->campo))
            c->setFocus();
        return;
    }
    // Replaced before the grid is refilled, because selecting a row below makes MostraItens read
    // linhas_.
    linhas_ = PRC_AFVC_CONSULTA_PEDIDOS_SAP(conexao(), m.args);
    cabecalho_->removeRows(0, cabecalho_->rowCount());
    for (const QVariantList &linha : linhas_.rows) {
        QList<QStandardItem *> celulas;
        // Goes by the titles, not by the row's length: value(c) yields an empty cell if the row is
        // shorter, and extra columns are not shown.
        for (int c = 0; c < kTitulosCabecalho.size(); ++c)
            celulas << celula(linha.value(c), -1);
        cabecalho_->appendRow(celulas);
    }
    if (cabecalho_->rowCount() > 0)
        grdCabecalho->selectRow(0);
    // Covers a search that finds nothing: no row is selected then, and this call leaves the item
    // grid empty.
    MostraItens();
}

void TfrmConsultaPedidosSAP::MostraItens()
{
    // Cleared before anything else, so that with no current order, or if the query fails, the grid
    // does not show items of another order.
    itens_->removeRows(0, itens_->rowCount());
    const int linha = grdCabecalho->currentIndex().row();
    // The row is -1 when no order is current; the upper bound keeps the index within the rows
    // held.
    if (linha < 0 || linha >= linhas_.size())
        return;
    const db::RowSet itens =
        ItensPedidoSap(conexao(), linhas_.value(linha, u"COD_EMP"_s).toInt(),
                       linhas_.value(linha, u"COD_PED"_s).toInt());
    for (qsizetype r = 0; r < itens.size(); ++r) {
        QList<QStandardItem *> celulas;
        for (const ColunaItem &c : kColunasItens)
            celulas << celula(itens.value(r, QString::fromLatin1(c.coluna)), c.casas);
        itens_->appendRow(celulas);
    }
}

} // namespace tarvo::salesforce
