/*
 * Runs the product cut of an order lot: it finds the lot, lists its items and the orders behind
 * each one, executes or undoes the cut and prints what was cut. A lot code passes through
 * LocalizaLoteAberto, which sets lote_; filtroCorte combines that with the screen's choices and
 * the stored parameters for the queries and the cut itself. CarregaItens fills itens_ and the
 * upper grid, whose current row decides what AbrePedidosDoItem loads below. Editing the code
 * closes both lists, and listaAberta_ tells the other controls whether there is a list to reload.
 */
#include "commercial/ui/frm_corte.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/lookup_lists_movement_types.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/band_report.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "pricing/ui/consultas_modais.h"
#include "sales/lote_digitacao.h"
#include "sales/ui/frm_pesq_cad_lot_ped.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

using report::Align;
using report::Font;

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

Font fonte(double size, bool negrito = false)
{
    Font f;
    f.pointSize = size;
    f.bold = negrito;
    return f;
}

const QString mascaraQtd = QStringLiteral("#,0.000;-#,0.000");

// Common setup of the read-only lists: whole-row, single selection and one column per title, so
// the column count follows the titles passed in.
QTableWidget *criaGrade(QWidget *parent, const char *nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, static_cast<int>(titulos.size()), parent);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(22);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setAlternatingRowColors(true);
    // The cut's lists share the window: their columns scroll, the window stays beside the tree.
    ui::scrollsInsteadOfGrowing(g);
    return g;
}

QTableWidgetItem *celula(const QString &texto, bool numero = false)
{
    auto *it = new QTableWidgetItem(texto);
    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    if (numero)
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return it;
}

// Three decimals, right-aligned. A null value converts to 0 and is shown as zero, not as a blank
// cell.
QTableWidgetItem *quantidade(const QVariant &v)
{
    return celula(formatFloat(mascaraQtd, v.toDouble()), true);
}

} // namespace

// Lays out the cut items by branch, then product, with one line per order and a total per product.
// Nothing here sorts the rows, so they are fed in the order the query gave them. Lot, date, route
// and vehicle in the page header come from the first row, which assumes that all rows belong to
// one lot; bttImpressaoClick does not get here with an empty list.
report::Document RelacaoItensCortados(const CabecalhoRelacaoCorte &c, const db::RowSet &linhas)
{
    report::BandReport r(report::PageSetup::a4().margins(6.35, 6.35, 6.35, 6.35));
    const double largura = r.setup().contentWidthMm();
    const Font titulos = fonte(8, true);
    const Font valores = fonte(8);
    const auto primeiro = [&](const char *coluna) {
        return linhas.value(0, QString::fromLatin1(coluna));
    };
    const QDate data = db::toDate(primeiro("DATA"));
    // Positions are in millimetres. The right-hand block is placed back from largura, with labels
    // 60 mm and values 44 mm before the edge, so it follows a change of margins.
    r.pageHeader()
        .height(31)
        .text(0, 0, s(":: ERP - Tarvo ::"), fonte(9, true))
        .text(0, 5, s("Relação de Itens - Corte"), fonte(11, true), Align::Center, largura)
        .text(0, 11, s("Empresa :"), titulos)
        .text(19, 11, c.empresa, valores)
        .text(largura - 60, 0, s("Emissão :"), titulos)
        .text(largura - 44, 0, c.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), valores)
        .text(largura - 60, 4, s("Página :"), titulos)
        .pageNumber(largura - 44, 4, 44, QStringLiteral("%1"), Align::Left, valores)
        .text(largura - 60, 11, s("Usuário :"), titulos)
        .text(largura - 44, 11, c.usuario, valores)
        .text(0, 16, s("Lote       :"), titulos)
        .text(19, 16, primeiro("COD_LOTE").toString(), valores)
        .text(60, 16, s("Data :"), titulos)
        .text(70, 16, data.toString(QStringLiteral("dd/MM/yyyy")), valores)
        .text(0, 21, s("Itinerário :"), titulos)
        .text(19, 21, primeiro("ITNDES").toString(), valores)
        .text(100, 21, s("Veículo :"), titulos)
        .text(115, 21, primeiro("MODELO").toString(), valores)
        .line(0, 27, largura, 27);
    report::GroupLevel &filial = r.addGroup(QStringLiteral("COD_DIV"));
    filial.grouping.keepTogether = true;
    // The column titles are printed once per branch, not per product. Their positions must stay in
    // step with the bands below: the cut quantity sits at 110 with width 25 in this header, in the
    // detail and in the product total, and the stock at 160 here and in the product header.
    filial.header.height(11)
        .text(0, 1, s("Filial :"), titulos)
        .field(12, 1, 20, QStringLiteral("COD_DIV"), QString(), Align::Left, titulos)
        .text(0, 6, s("Pedido"), titulos, Align::Right, 16)
        .text(110, 6, s("Qtd Cortada"), titulos, Align::Right, 25)
        .text(140, 6, s("Unidade"), titulos)
        .text(160, 6, s("Estoque"), titulos, Align::Right, 25)
        .line(0, 10.5, largura, 10.5);
    report::GroupLevel &produto = r.addGroup(QStringLiteral("COD_PROD"));
    produto.grouping.keepTogether = true;
    produto.header.height(5)
        .field(0, 0.5, 16, QStringLiteral("COD_PROD"), QString(), Align::Right, titulos)
        .field(20, 0.5, 80, QStringLiteral("DESCRICAO"), QString(), Align::Left, titulos)
        .field(102, 0.5, 30, QStringLiteral("COD_BARRAS"), QString(), Align::Left, valores)
        .field(140, 0.5, 15, QStringLiteral("UNID"), QString(), Align::Left, valores)
        .field(160, 0.5, 25, QStringLiteral("ESTOQUE"), mascaraQtd, Align::Right, valores);
    // Adds up QTD_SOLIC over the product's orders: lines of 2, 3.5 and 1 give a total of 6.5.
    produto.footer.height(6)
        .text(20, 0.5, s("Total..........................................."), titulos)
        .sum(110, 0.5, 25, QStringLiteral("QTD_SOLIC"), mascaraQtd, titulos);
    r.detail()
        .height(4.5)
        .field(0, 0.5, 16, QStringLiteral("COD_PED"), QString(), Align::Right, valores)
        .field(20, 0.5, 85, QStringLiteral("CLIENTE"), QString(), Align::Left, valores)
        .field(110, 0.5, 25, QStringLiteral("QTD_SOLIC"), mascaraQtd, Align::Right, valores);
    report::ReportRun run(r);
    // The user's display setting picks the customer's name: 0 prints the trade name, any other
    // value the corporate name.
    const QString nome =
        c.tipoExibicao != 0 ? QStringLiteral("RAZAO_SOCIAL") : QStringLiteral("NOME_FANTASIA");
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        report::Row row;
        // The report reads fields by name, so each row is copied column by column. CLIENTE is not
        // taken from a query column of that name; it is filled in below with whichever name was
        // chosen, and the detail band prints it.
        for (qsizetype col = 0; col < linhas.columns.size(); ++col)
            row.insert(linhas.columns.at(col), linhas.rows.at(i).value(col));
        row.insert(QStringLiteral("CLIENTE"), linhas.value(i, nome));
        run.addRow(row);
    }
    return run.finish();
}

TfrmCorte::TfrmCorte(QWidget *parent)
    : TfrmCorte(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Builds both process panels side by side in the same layout; FormShow and the process buttons
// then keep just one of them visible. No lot data is read here, as that waits until the form is
// shown.
TfrmCorte::TfrmCorte(db::Database &db, QWidget *parent) : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("TfrmCorte"));
    setWindowTitle(Caption());

    auto *layout = new QHBoxLayout(body());
    layout->addWidget(criaPainelLote());

    auto *processos = new QGroupBox(s("Processos"), body());
    processos->setObjectName(QStringLiteral("pnlProcessos"));
    auto *pl = new QVBoxLayout(processos);
    auto *nav = new QHBoxLayout;
    nvbCorte = new QPushButton(s("Corte"), processos);
    nvbCorte->setObjectName(QStringLiteral("nvbCorte"));
    nvbSubstituicao = new QPushButton(s("Substituição"), processos);
    nvbSubstituicao->setObjectName(QStringLiteral("nvbSubstituicao"));
    for (QPushButton *b : {nvbCorte, nvbSubstituicao}) {
        b->setCheckable(true);
        // Makes the two push buttons behave like tabs: pressing one releases the other.
        b->setAutoExclusive(true);
        b->setMinimumWidth(120);
        nav->addWidget(b);
    }
    nav->addStretch(1);
    pl->addLayout(nav);
    pnlCorte = criaPainelCorte();
    pnlSubstituicao = criaPainelSubstituicao();
    pl->addWidget(pnlCorte, 1);
    pl->addWidget(pnlSubstituicao, 1);
    layout->addWidget(processos, 1);

    connect(nvbCorte, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { MostraCorte(); }); });
    connect(nvbSubstituicao, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { MostraSubstituicao(); }); });
}

TfrmCorte::~TfrmCorte() = default;

QString TfrmCorte::Caption()
{
    return QStringLiteral(":: Corte de Produtos :: ");
}

QWidget *TfrmCorte::criaPainelLote()
{
    auto *painel = new QGroupBox(s("Lote"), body());
    painel->setObjectName(QStringLiteral("pnlLote"));
    painel->setFixedWidth(300);
    auto *v = new QVBoxLayout(painel);

    auto *grupo = new QGroupBox(s("Lote Digitação"), painel);
    grupo->setObjectName(QStringLiteral("grpLoteDigitacao"));
    auto *g = new QGridLayout(grupo);
    edtCodLote = new QLineEdit(grupo);
    edtCodLote->setObjectName(QStringLiteral("edtCodLote"));
    edtCodLote->setFixedWidth(90);
    // Digits only, because the code is later converted with toInt. An empty text is accepted and
    // is dealt with at the search.
    edtCodLote->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtCodLote));
    // The filter is what notices the user leaving the edit and starts the lot search; see
    // eventFilter.
    edtCodLote->installEventFilter(this);
    btnPesq = new QToolButton(grupo);
    btnPesq->setObjectName(QStringLiteral("btnPesq"));
    btnPesq->setText(QStringLiteral("..."));
    btnPesq->setToolTip(s("Pesquisar lote"));
    edtItinerario = new QLineEdit(grupo);
    edtItinerario->setObjectName(QStringLiteral("edtItinerario"));
    edtVeiculo = new QLineEdit(grupo);
    edtVeiculo->setObjectName(QStringLiteral("edtVeiculo"));
    for (QLineEdit *e : {edtItinerario, edtVeiculo}) {
        e->setReadOnly(true);
        // These two only display the lot that was found, so tabbing passes over them.
        e->setFocusPolicy(Qt::NoFocus);
    }
    cbbTipoMovto = new QComboBox(grupo);
    cbbTipoMovto->setObjectName(QStringLiteral("cbbTipoMovto"));
    auto *codigo = new QHBoxLayout;
    codigo->addWidget(edtCodLote);
    codigo->addWidget(btnPesq);
    codigo->addStretch(1);
    g->addWidget(new QLabel(s("Código"), grupo), 0, 0);
    g->addLayout(codigo, 0, 1);
    g->addWidget(new QLabel(s("Itinerário"), grupo), 1, 0);
    g->addWidget(edtItinerario, 1, 1);
    g->addWidget(new QLabel(s("Veículo"), grupo), 2, 0);
    g->addWidget(edtVeiculo, 2, 1);
    g->addWidget(new QLabel(s("Tipo de Movimento"), grupo), 3, 0, 1, 2);
    g->addWidget(cbbTipoMovto, 4, 0, 1, 2);
    v->addWidget(grupo);

    auto *hoje = new QGroupBox(s("Lotes de Hoje"), painel);
    hoje->setObjectName(QStringLiteral("pnlLotesHoje"));
    auto *hl = new QVBoxLayout(hoje);
    grdLotesHoje =
        criaGrade(hoje, "grdLotesHoje", {s("Lote"), s("Situação"), s("Veículo"), s("Qtd Pedidos")});
    grdLotesHoje->horizontalHeader()->setMinimumSectionSize(30);
    grdLotesHoje->horizontalHeader()->setDefaultSectionSize(80);
    grdLotesHoje->setColumnWidth(0, 36);
    grdLotesHoje->setColumnWidth(1, 58);
    grdLotesHoje->setColumnWidth(2, 72);
    grdLotesHoje->horizontalHeader()->setStretchLastSection(true);
    hl->addWidget(grdLotesHoje);
    v->addWidget(hoje, 1);

    connect(btnPesq, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqClick(); }); });
    // textEdited fires for typing but not for setText or clear. Typing therefore drops lists that
    // belong to the previous code, while code that changes the text itself has to call
    // FechaListas.
    connect(edtCodLote, &QLineEdit::textEdited, this, [this] { FechaListas(); });
    // This signal also fires when the index is changed by code, which is why FormShow blocks it
    // while filling the combo.
    connect(cbbTipoMovto, &QComboBox::currentIndexChanged, this,
            [this] { ui::guarded([this] { cbbTipoMovtoChange(); }); });
    return painel;
}

QWidget *TfrmCorte::criaPainelCorte()
{
    auto *painel = new QWidget(body());
    painel->setObjectName(QStringLiteral("pnlCorte"));
    auto *v = new QVBoxLayout(painel);
    v->setContentsMargins(0, 0, 0, 0);
    auto *topo = new QHBoxLayout;
    auto *rdgTipo = new QGroupBox(painel);
    rdgTipo->setObjectName(QStringLiteral("rdgTipo"));
    auto *rl = new QHBoxLayout(rdgTipo);
    rdbItensCorte = new QRadioButton(s("Itens para Corte"), rdgTipo);
    rdbItensCorte->setObjectName(QStringLiteral("rdbItensCorte"));
    rdbProcessados = new QRadioButton(s("Já Processados"), rdgTipo);
    rdbProcessados->setObjectName(QStringLiteral("rdbProcessados"));
    rdbItensCorte->setChecked(true);
    rl->addWidget(rdbItensCorte);
    rl->addWidget(rdbProcessados);
    bttOrdCheg = new QPushButton(s("Corte  Automático"), painel);
    bttOrdCheg->setObjectName(QStringLiteral("bttOrdCheg"));
    bttOrdCheg->setMinimumWidth(150);
    bttImpressao = new QPushButton(s("Relação de Itens Cortados"), painel);
    bttImpressao->setObjectName(QStringLiteral("bttImpressao"));
    // Hidden until a list has been loaded; CarregaItens shows it.
    bttImpressao->hide();
    topo->addWidget(rdgTipo);
    topo->addWidget(bttOrdCheg);
    topo->addWidget(bttImpressao);
    topo->addStretch(1);
    v->addLayout(topo);

    auto *divisor = new QSplitter(Qt::Vertical, painel);
    grdItens = criaGrade(divisor, "grdItens",
                         {s("Filial"), s("Produto"), s("Descrição"), s("Unidade"), s("Peso Bruto"),
                          s("Qtd Total"), s("Estoque"), s("Qtd Pedidos")});
    // One width for each of the eight titles above. A new column needs its width here, a higher
    // loop limit and its cell in PreencheItens.
    const int larguraItens[] = {50, 70, 300, 60, 90, 90, 90, 95};
    for (int c = 0; c < 8; ++c)
        grdItens->setColumnWidth(c, larguraItens[c]);
    grdPedidos = criaGrade(divisor, "grdPedidos",
                           {s("Pedido"), s("Cliente"), s("Vendedor"), s("Peso Bruto"),
                            s("Quantidade"), s("Tipo Movto"), s("Situação")});
    // Seven widths for seven titles, to be kept in step with PreenchePedidos in the same way.
    const int larguraPedidos[] = {70, 260, 160, 90, 90, 110, 70};
    for (int c = 0; c < 7; ++c)
        grdPedidos->setColumnWidth(c, larguraPedidos[c]);
    divisor->addWidget(grdItens);
    divisor->addWidget(grdPedidos);
    // Extra height is shared 3 to 2 in favour of the items: of 500 spare pixels they take 300 and
    // the orders 200.
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 2);
    v->addWidget(divisor, 1);

    connect(rdbItensCorte, &QRadioButton::clicked, this,
            [this] { ui::guarded([this] { rdgTipoClick(); }); });
    connect(rdbProcessados, &QRadioButton::clicked, this,
            [this] { ui::guarded([this] { rdgTipoClick(); }); });
    connect(bttOrdCheg, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { bttOrdChegClick(); }); });
    connect(bttImpressao, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { bttImpressaoClick(); }); });
    // Of the signal's arguments only the first, the new current row, is used. It is -1 when the
    // grid loses its current cell, which AbrePedidosDoItem treats as "no item".
    connect(grdItens, &QTableWidget::currentCellChanged, this,
            [this](int linha) { ui::guarded([this, linha] { AbrePedidosDoItem(linha); }); });
    return painel;
}

// Spontaneous show events come from the window system, for example when a minimized window is
// restored. Skipping them keeps the work on screen; each show requested by the program runs
// FormShow again.
void TfrmCorte::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

bool TfrmCorte::eventFilter(QObject *watched, QEvent *event)
{
    // Serves both the lot code and the product code edit, telling them apart by the watched
    // object. The event is not consumed: it still goes on to the base class, and the edit handles
    // its focus loss as usual.
    if ((watched == edtCodLote || watched == edtCodProd) && event->type() == QEvent::FocusOut) {
        // Only the user leaving the edit: closing or switching windows searches nothing.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::MouseFocusReason) {
            if (watched == edtCodLote)
                ui::guarded([this] { edtCodLoteExit(); });
            else
                ui::guarded([this] { edtCodProdExit(); });
        }
    }
    return TfrmTempNewForm::eventFilter(watched, event);
}

// Brings the form to its starting state: movement types for the current company and user, today's
// lots, the cut panel in front and the cursor in the lot code. No item list is loaded, since a lot
// has to be chosen first.
void TfrmCorte::FormShow()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::TiposMovimentoFiltro filtro;
    filtro.tipo = QStringLiteral("S");
    filtro.ativo = QStringLiteral("S");
    filtro.habVenda = QStringLiteral("S");
    {
        // Without the blocker, filling the combo would run cbbTipoMovtoChange for index changes
        // the user did not make.
        const QSignalBlocker bloqueio(cbbTipoMovto);
        PreencheComboTiposMovimento(db_, app::lookupScope(db_, db::currentCompany(), user.userCode),
                                    filtro, true, true, cbbTipoMovto);
        // An empty combo gets index -1, which TipoMovtoSelecionado turns into 0.
        cbbTipoMovto->setCurrentIndex(cbbTipoMovto->count() > 0 ? 0 : -1);
    }
    AtualizaLotesHoje();
    bttOrdCheg->setText(s("Corte  Automático"));
    bttImpressao->hide();
    nvbCorte->setChecked(true);
    pnlSubstituicao->hide();
    pnlCorte->show();
    edtCodLote->setFocus();
}

QString TfrmCorte::usuario() const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name;
}

// Read from the database on each call, so a changed parameter counts from the next query on
// without reopening the form.
QString TfrmCorte::empenho() const
{
    return db_.scalar(QStringLiteral("SELECT HAB_EMPENHO FROM CE_PARAMETRO")).toString().trimmed();
}

// A user with no row, or a null setting, yields 0, which makes the printed list use the trade
// name.
int TfrmCorte::tipoExibicao() const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return db_
        .scalar(QStringLiteral("SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ?"
                               " AND COD_USER = ?"),
                {user.companyCode, user.userCode})
        .toInt();
}

// Searches the lot and makes the result the current one. Both outcomes update lote_ and the two
// display fields, so a failed search never leaves the previous lot's data behind. The return value
// says whether a lot was found.
bool TfrmCorte::LocalizaLoteAberto(const QString &codigo)
{
    // An empty code is searched as lot 0. Digits too large for an int also end up as 0, because
    // toInt returns 0 when it fails.
    const QString texto = codigo.trimmed().isEmpty() ? QStringLiteral("0") : codigo.trimmed();
    std::optional<sales::LoteDigitacao> lote;
    try {
        lote = sales::LocalizaLoteAberto(db_, texto.toInt());
    } catch (const std::exception &e) {
        // The error is shown and the method carries on with no lot, so a failed query clears the
        // fields and returns false just as "not found" does.
        MensagemSistema(s("Erro ao pesquisar lote - Msg. Org: ") + errorMessage(e),
                        QStringLiteral("E"));
    }
    // 0 stands for "no lot"; bttImpressaoClick relies on this.
    lote_ = lote ? lote->COD_LOTE : 0;
    // The route code is padded to three digits: route 7 named NORTE shows as "007 - NORTE", while
    // 1234 keeps its four digits.
    edtItinerario->setText(
        lote
            ? QStringLiteral("%1 - %2").arg(lote->ITNCOD, 3, 10, QLatin1Char('0')).arg(lote->ITNDES)
            : QString());
    edtVeiculo->setText(lote ? QStringLiteral("%1 - %2").arg(lote->COD_VEI).arg(lote->MODELO)
                             : QString());
    return lote.has_value();
}

// Uses the server's date, so a workstation with a wrong clock still lists the right day.
void TfrmCorte::AtualizaLotesHoje()
{
    const db::RowSet lotes =
        ConsultaLotesHoje(db_, db::currentCompany(), db::DataServidor(db_).date());
    // Going through zero rows deletes the old cells before the new ones are created.
    grdLotesHoje->setRowCount(0);
    grdLotesHoje->setRowCount(static_cast<int>(lotes.size()));
    for (int r = 0; r < lotes.size(); ++r) {
        grdLotesHoje->setItem(r, 0,
                              celula(lotes.value(r, QStringLiteral("COD_LOTE")).toString(), true));
        grdLotesHoje->setItem(r, 1, celula(lotes.value(r, QStringLiteral("SITUACAO")).toString()));
        grdLotesHoje->setItem(r, 2, celula(lotes.value(r, QStringLiteral("MODELO")).toString()));
        grdLotesHoje->setItem(r, 3,
                              celula(lotes.value(r, QStringLiteral("QTD_PED")).toString(), true));
    }
}

void TfrmCorte::btnPesqClick()
{
    int escolhido = 0;
    // When pesquisaLote is set, it stands in for the search dialog and returns the chosen code
    // directly.
    if (pesquisaLote) {
        escolhido = pesquisaLote();
    } else {
        sales::TfrmPesqCadLotPed pesquisa(db_, this);
        pesquisa.exec();
        escolhido = pesquisa.CodLote();
    }
    // Nothing was chosen: the present lot and its lists stay as they are.
    if (escolhido <= 0)
        return;
    edtCodLote->setText(QString::number(escolhido));
    // setText does not emit textEdited, so the lists of the former lot are closed by hand.
    FechaListas();
    LocalizaLoteAberto(edtCodLote->text());
    // Processed items are listed as soon as the lot is chosen. For items still to be cut, the user
    // opens the list with the Corte button.
    if (Modo() == ModoCorte::JaProcessados && pnlCorte->isVisible())
        MostraCorte();
}

// Reached when the user leaves the code by Tab or mouse. The lists need no closing here, as typing
// has already done it; an unchanged code just refreshes the lot and the open lots of the day.
void TfrmCorte::edtCodLoteExit()
{
    LocalizaLoteAberto(edtCodLote->text());
    AtualizaLotesHoje();
    if (Modo() == ModoCorte::JaProcessados && pnlCorte->isVisible())
        MostraCorte();
}

// Takes the number before the first hyphen: "12 - VENDA" gives 12. Without a hyphen, indexOf
// returns -1 and left(-1) keeps the whole text; a text that is not a number gives 0.
int TfrmCorte::TipoMovtoSelecionado() const
{
    const QString texto = cbbTipoMovto->currentText();
    return texto.left(texto.indexOf(QLatin1Char('-'))).trimmed().toInt();
}

void TfrmCorte::cbbTipoMovtoChange()
{
    AtualizaLotesHoje();
    // Reloads a list that is already on screen. With none open there may be no valid lot yet, so
    // nothing is queried.
    if (listaAberta_)
        CarregaItens();
}

ModoCorte TfrmCorte::Modo() const
{
    return rdbProcessados->isChecked() ? ModoCorte::JaProcessados : ModoCorte::ItensParaCorte;
}

// Built anew for each use from the current lot, type and mode, so queries and the cut follow what
// is on screen. The values are positional and must keep the order of FiltroCorte's fields. It
// takes lote_, the last lot found, not the text in the edit.
FiltroCorte TfrmCorte::filtroCorte() const
{
    return {db::currentCompany(), lote_, empenho(), TipoMovtoSelecionado(), tipoExibicao(), Modo()};
}

// Empties the cached rows together with both grids, because grid row numbers are used as indexes
// into those rows. The lot itself is left alone.
void TfrmCorte::FechaListas()
{
    listaAberta_ = false;
    itens_ = {};
    pedidos_ = {};
    grdItens->setRowCount(0);
    grdPedidos->setRowCount(0);
}

// Searches the lot again even if it was found before, since it may have been finished in the
// meantime. Each refusal tells the user why and moves the focus to the search button.
bool TfrmCorte::ValidaLote()
{
    if (edtCodLote->text().trimmed().isEmpty()) {
        MensagemSistema(s("Pesquisa do lote não realizada!"), QStringLiteral("I"));
        btnPesq->setFocus();
        return false;
    }
    if (!LocalizaLoteAberto(edtCodLote->text())) {
        MensagemSistema(s("Lote não encontrado ou FINALIZADO !"), QStringLiteral("I"));
        btnPesq->setFocus();
        // LocalizaLoteAberto has already reset the lot; clearing the edit emits no textEdited, so
        // the lists are closed explicitly below.
        edtCodLote->clear();
        FechaListas();
        return false;
    }
    return true;
}

// Brings the cut panel forward and loads its items. The panel is switched before the lot is
// checked, so a refused lot leaves the user on this panel with a message and no query is run.
void TfrmCorte::MostraCorte()
{
    // Needed when the call comes from the lot search rather than from the button itself.
    nvbCorte->setChecked(true);
    pnlSubstituicao->hide();
    pnlCorte->show();
    AtualizaLotesHoje();
    if (!ValidaLote())
        return;
    CarregaItens();
}

// The flag is set only after the query has returned, so a first load that fails does not count as
// an open list.
void TfrmCorte::CarregaItens()
{
    itens_ = ConsultaItensCorte(db_, filtroCorte());
    listaAberta_ = true;
    bttImpressao->show();
    PreencheItens();
}

// Copies itens_ to the grid in the same order. Row n of the grid must stay row n of itens_,
// because AbrePedidosDoItem and filialDoItemAtual look items up by row number; sorting the grid
// alone would pair items with the wrong orders.
void TfrmCorte::PreencheItens()
{
    // Blocks currentCellChanged while the rows are replaced and the first cell is selected. The
    // orders are then loaded once, by the explicit call at the end.
    const QSignalBlocker bloqueio(grdItens);
    grdItens->setRowCount(0);
    grdItens->setRowCount(static_cast<int>(itens_.size()));
    for (int r = 0; r < itens_.size(); ++r) {
        const auto v = [&](const char *c) { return itens_.value(r, QString::fromLatin1(c)); };
        grdItens->setItem(r, 0, celula(v("COD_DIV").toString(), true));
        grdItens->setItem(r, 1, celula(v("COD_PROD").toString(), true));
        grdItens->setItem(r, 2, celula(v("DESCRICAO").toString()));
        grdItens->setItem(r, 3, celula(v("UNID").toString()));
        grdItens->setItem(r, 4, quantidade(v("PESO_BRUTO")));
        grdItens->setItem(r, 5, quantidade(v("QTD_LOTE")));
        grdItens->setItem(r, 6, quantidade(v("ESTOQUE_REAL")));
        grdItens->setItem(r, 7, celula(v("QTD_PED").toString(), true));
    }
    // With no items there is no row to select, so the orders of the previous list have to be
    // removed here.
    if (itens_.isEmpty()) {
        pedidos_ = {};
        grdPedidos->setRowCount(0);
        return;
    }
    grdItens->setCurrentCell(0, 0);
    AbrePedidosDoItem(0);
}

// Loads the orders for one item, identified by branch and product together: the same product in
// two branches is two rows with separate orders. A row outside the list clears the orders instead
// of querying.
void TfrmCorte::AbrePedidosDoItem(int linha)
{
    if (linha < 0 || linha >= itens_.size()) {
        pedidos_ = {};
        grdPedidos->setRowCount(0);
        return;
    }
    pedidos_ = ConsultaPedidosCorte(
        db_, filtroCorte(), itens_.value(linha, QStringLiteral("COD_DIV")).toInt(),
        itens_.value(linha, QStringLiteral("COD_PROD")).toString().toInt());
    PreenchePedidos();
}

void TfrmCorte::PreenchePedidos()
{
    grdPedidos->setRowCount(0);
    grdPedidos->setRowCount(static_cast<int>(pedidos_.size()));
    for (int r = 0; r < pedidos_.size(); ++r) {
        const auto v = [&](const char *c) { return pedidos_.value(r, QString::fromLatin1(c)); };
        grdPedidos->setItem(r, 0, celula(v("COD_PED").toString(), true));
        grdPedidos->setItem(r, 1, celula(v("RAZAO_SOCIAL").toString()));
        grdPedidos->setItem(r, 2, celula(v("VENDEDOR").toString()));
        grdPedidos->setItem(r, 3, quantidade(v("PESO_BRUTO")));
        grdPedidos->setItem(r, 4, quantidade(v("QTD")));
        grdPedidos->setItem(r, 5, celula(v("APELIDO").toString()));
        grdPedidos->setItem(r, 6, celula(v("SITUACAO").toString()));
    }
    if (!pedidos_.isEmpty())
        grdPedidos->setCurrentCell(0, 0);
}

// Falls back to the first item when the grid has no current row.
int TfrmCorte::filialDoItemAtual() const
{
    const int linha = grdItens->currentRow();
    return itens_.value(linha < 0 ? 0 : linha, QStringLiteral("COD_DIV")).toInt();
}

// Switches between items to cut and items already processed. The same button then cuts or undoes
// the cut, so its caption has to follow the mode, as does the quantity column's title. Column 5 is
// that quantity column and moves if columns are inserted before it.
void TfrmCorte::rdgTipoClick()
{
    const bool processados = Modo() == ModoCorte::JaProcessados;
    bttOrdCheg->setText(processados ? s("Desfazer Corte") : s("Corte  Automático"));
    grdItens->horizontalHeaderItem(5)->setText(processados ? s("Qtd Cortada") : s("Qtd Total"));
    if (listaAberta_)
        CarregaItens();
}

// Locks the grids while the cut runs, so that the current item cannot be changed under it.
void TfrmCorte::congela(bool sim)
{
    grdItens->setEnabled(!sim);
    grdPedidos->setEnabled(!sim);
    // The work that follows blocks the event loop, so the status text would not be painted in time
    // without a direct repaint.
    if (sim)
        stbPainel0->repaint();
}

// Executes or undoes the cut for the whole lot, depending on the mode. The order is check,
// confirm, lock, run, report, reload and unlock, so a refusal or a "no" leaves before anything is
// locked or changed.
void TfrmCorte::bttOrdChegClick()
{
    // Read once, so that the check, the question, the operation and the messages all speak of the
    // same mode.
    const ModoCorte modo = Modo();
    if (const QString aviso = ValidaItensCorte(itens_, modo); !aviso.isEmpty()) {
        MensagemSistema(aviso, QStringLiteral("I"));
        return;
    }
    const bool corte = modo == ModoCorte::ItensParaCorte;
    if (!ConfirmacaoSistema(corte ? s("Deseja realmente executar o Corte Automático para o lote ?")
                                  : s("Deseja realmente estornar o Corte para o lote ?")))
        return;
    stbPainel0->setText(corte ? s("Processando Corte...") : s("Processando Estorno do Corte..."));
    congela(true);
    try {
        const ResultadoCorte r = corte ? ExecutaCorteAutomatico(db_, filtroCorte(), usuario())
                                       : EstornaCorte(db_, filtroCorte(), usuario());
        MensagemSistema(corte ? s("Corte Automático Concluído!") : s("Estorno do corte concluído!"),
                        QStringLiteral("I"));
        // Orders still being typed are reported in a message of their own, after the one that
        // announces completion.
        if (!r.pedidosEmDigitacao.isEmpty())
            MensagemSistema(MensagemPedidosEmDigitacao(r.pedidosEmDigitacao), QStringLiteral("I"));
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
    }
    // Runs after a failure too, so the grids show what the database holds now instead of the
    // quantities from before the attempt.
    ui::guarded([this] { CarregaItens(); });
    stbPainel0->clear();
    congela(false);
}

// Prints the cut items of the last lot found. The query receives just the company and the lot, so
// the list does not depend on the movement type or mode selected on screen.
void TfrmCorte::bttImpressaoClick()
{
    // The button stays visible after a later search finds no lot, so the lot is checked again
    // here.
    if (lote_ <= 0) {
        MensagemSistema(s("Lote não pesquisado."), QStringLiteral("I"));
        return;
    }
    const db::RowSet linhas = ConsultaRelPedCorte(db_, db::currentCompany(), lote_);
    if (linhas.isEmpty()) {
        MensagemSistema(s("Lote não possui itens cortados."), QStringLiteral("I"));
        return;
    }
    db::TRyApplicationContextCompanyData empresa;
    // The heading shows the company's corporate name and the server's time as the issue time. The
    // values are positional, in the order of CabecalhoRelacaoCorte's fields.
    db::TRyApplicationContext::GetCompanyData(empresa);
    const CabecalhoRelacaoCorte cabecalho{empresa.corporateName, db::DataHoraServidor(db_),
                                          usuario(), tipoExibicao()};
    const report::Document doc = RelacaoItensCortados(cabecalho, linhas);
    // When mostraRelatorio is set, it receives the finished document in place of the preview
    // window.
    if (mostraRelatorio)
        mostraRelatorio(doc);
    else
        report::ShowPreview(doc, s("Relação de Itens Cortados"), this);
}

} // namespace tarvo::commercial
