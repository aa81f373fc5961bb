/*
 * Lets a clerk search for boletos to issue, tick them and print them, all around one list, lista_,
 * from which both grids are drawn. A search fills lista_ from the filters; the tick boxes write
 * back into it, and ticking or unticking an instalment recalculates its boleto. Printing hands the
 * list to EmissaoBoletos and then searches again. While the code itself fills a grid, carregando_
 * is set, so that the grids' own signals are not taken for clicks. Changing the grouping empties
 * the list, so a new search has to follow.
 */
#include "collection/ui/frm_emi_boleto.h"

#include "collection/tdm_cobranca.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "receivables/tdm_crp.h"
#include "sales/ui/f_con_cliente.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

// Holds the one function that asks for bank and wallet, shared by all windows of the process and
// built on first use. It returns a reference so that DefineEscolhaBancoCarteira can put another
// function in its place. The default shows the dialog modally and ignores what exec() returns:
// whether something was chosen is read from Resultado(), where no value means no choice.
TfrmEmiBoleto::EscolhaBancoCarteira &escolhaBancoCarteira()
{
    static TfrmEmiBoleto::EscolhaBancoCarteira escolha =
        [](TfrmBolSelCart &d) -> std::optional<BancoCarteiraEscolhidos> {
        d.exec();
        return d.Resultado();
    };
    return escolha;
}

QPushButton *botao(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

// The number of columns follows from the titles, so a new title also needs a cell in the method
// that fills the grid. Edit triggers are off, which stops typing in cells but not the ticking of
// column 0: that hangs on the item flags set by marca().
QTableWidget *grade(QWidget *parent, const QString &nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), parent);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->setColumnWidth(0, 24);
    return g;
}

QTableWidgetItem *celula(const QString &texto, bool direita = false)
{
    auto *i = new QTableWidgetItem(texto);
    i->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (direita)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

QTableWidgetItem *marca(bool marcada)
{
    auto *i = new QTableWidgetItem;
    i->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    i->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
    return i;
}

QString dataEmissaoBoleto(const QDate &d)
{
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

// The position of a title is the column number used elsewhere: mostraBoleto fills 0 to 11 in this
// order, and rdgAgrupamentoClick hides 9, 10 and 11 (Título, Parcela, Emissão) and resizes 8 by
// number. Inserting a title in the middle means renumbering both.
const QStringList kTitulosBoletos{u""_s,           u"Código"_s,   u"Razão Social"_s,
                                  u"Banco"_s,      u"Carteira"_s, u"Tipo"_s,
                                  u"Vencimento"_s, u"Valor R$"_s, u"Condição de Pagamento"_s,
                                  u"Título"_s,     u"Parcela"_s,  u"Emissão"_s};
const QStringList kTitulosParcelas{u""_s,        u"Emissão"_s,    u"Título"_s,
                                   u"Parcela"_s, u"Vencimento"_s, u"Valor R$"_s};

} // namespace

QString TfrmEmiBoleto::Caption()
{
    return u":: Emissão Interna de Boletos  ::"_s;
}

void TfrmEmiBoleto::DefineEscolhaBancoCarteira(EscolhaBancoCarteira escolha)
{
    escolhaBancoCarteira() = std::move(escolha);
}

TfrmEmiBoleto::TfrmEmiBoleto(QWidget *parent)
    : TfrmEmiBoleto(db::TRyApplicationContext::ADOConnection(), nullptr, parent)
{
}

TfrmEmiBoleto::TfrmEmiBoleto(db::Database &db, collection::TdmCobranca *cobranca, QWidget *parent)
    : QWidget(parent), db_(db), cobranca_(cobranca)
{
    setObjectName(u"frmEmiBoleto"_s);
    setWindowTitle(Caption());
    // Closing the window deletes it, so code that may run later, such as the callback in
    // btnPesqClienteClick, must not hold a plain pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    empresa_ = empresa.companyCode;
    if (!cobranca_)
        cobranca_ = collection::dmCobranca();
    // A collection module bound to another connection is not used, even when the caller passed it:
    // the window then builds its own on db and owns it through cobrancaPropria_, while cobranca_
    // points at whichever was chosen.
    if (!cobranca_ || &cobranca_->Connection() != &db) {
        cobrancaPropria_ = std::make_unique<collection::TdmCobranca>(db);
        cobranca_ = cobrancaPropria_.get();
    }
    crp_ = std::make_unique<Tdm_crp>(db);
    filiais_ = std::make_unique<db::Dataset>(db);
    filiais_->setSql(u"SELECT * FROM TDIVISAO WHERE COD_EMP = ?"_s);
    filiais_->setParams({empresa_});

    auto *layout = new QVBoxLayout(this);
    auto *filtros = new QHBoxLayout;
    auto *cliente = new QGroupBox(u"Cliente"_s, this);
    auto *lc = new QHBoxLayout(cliente);
    edtCod_Cli = new QLineEdit(cliente);
    edtCod_Cli->setObjectName(u"edtCod_Cli"_s);
    edtCod_Cli->setMaximumWidth(80);
    edtCod_Cli->installEventFilter(this);
    dbeNome_Fantasia = new QLineEdit(cliente);
    dbeNome_Fantasia->setObjectName(u"dbeNome_Fantasia"_s);
    dbeNome_Fantasia->setReadOnly(true);
    dbeNome_Fantasia->installEventFilter(this);
    btnPesqCliente = botao(cliente, u"btnPesqCliente"_s, u"..."_s);
    btnPesqCliente->setToolTip(u"Pesquisar Alt + P"_s);
    btnLimparCliente = botao(cliente, u"btnLimparCliente"_s, u"X"_s);
    btnLimparCliente->setToolTip(u"Limpar filtro de cliente"_s);
    lc->addWidget(edtCod_Cli);
    lc->addWidget(dbeNome_Fantasia, 1);
    lc->addWidget(btnPesqCliente);
    lc->addWidget(btnLimparCliente);
    filtros->addWidget(cliente, 2);

    rdgAgrupamento = new QGroupBox(u"Agrupamento"_s, this);
    rdgAgrupamento->setObjectName(u"rdgAgrupamento"_s);
    auto *la = new QHBoxLayout(rdgAgrupamento);
    rbCliente = new QRadioButton(u"Cliente"_s, rdgAgrupamento);
    rbVencimento = new QRadioButton(u"Vencimento"_s, rdgAgrupamento);
    rbNenhum = new QRadioButton(u"Nenhum"_s, rdgAgrupamento);
    // Ticked before the signals are connected: at this point lblAgrupamento and the grids do not
    // exist yet, and rdgAgrupamentoClick would use null pointers.
    rbCliente->setChecked(true);
    for (QRadioButton *r : {rbCliente, rbVencimento, rbNenhum}) {
        la->addWidget(r);
        // One change of grouping makes two buttons toggle, one off and one on. Acting on the one
        // that went on runs the handler once.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ui::guarded([this] { rdgAgrupamentoClick(); });
        });
    }
    filtros->addWidget(rdgAgrupamento, 1);

    auto *vencimento = new QGroupBox(u"Vencimento da Parcela"_s, this);
    auto *lv = new QHBoxLayout(vencimento);
    chkVenctParc = new QCheckBox(vencimento);
    chkVenctParc->setObjectName(u"chkVenctParc"_s);
    chkVenctParc->setToolTip(u"Habilita Filtro de Data de Vencimento da Parcela"_s);
    dtpVencIni = new QDateEdit(vencimento);
    dtpVencIni->setObjectName(u"dtpVencIni"_s);
    dtpVencFim = new QDateEdit(vencimento);
    dtpVencFim->setObjectName(u"dtpVencFim"_s);
    for (QDateEdit *d : {dtpVencIni, dtpVencFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setEnabled(false);
    }
    lv->addWidget(chkVenctParc);
    lv->addWidget(dtpVencIni);
    lv->addWidget(new QLabel(u"a"_s, vencimento));
    lv->addWidget(dtpVencFim);
    filtros->addWidget(vencimento, 1);
    btnPesquisar = botao(this, u"btnPesquisar"_s, u"Pesquisar"_s);
    filtros->addWidget(btnPesquisar);
    layout->addLayout(filtros);

    lblAgrupamento = new QLabel(this);
    lblAgrupamento->setObjectName(u"lblAgrupamento"_s);
    chkSelecionarTodos = new QCheckBox(u"Selecionar Todos"_s, this);
    chkSelecionarTodos->setObjectName(u"chkSelecionarTodos"_s);
    auto *cab = new QHBoxLayout;
    cab->addWidget(chkSelecionarTodos);
    cab->addStretch();
    cab->addWidget(lblAgrupamento);
    layout->addLayout(cab);
    grdBoletos = grade(this, u"grdBoletos"_s, kTitulosBoletos);
    grdBoletos->setColumnWidth(2, 260);
    layout->addWidget(grdBoletos);

    pnlParcelas = new QWidget(this);
    pnlParcelas->setObjectName(u"pnlParcelas"_s);
    auto *lp = new QVBoxLayout(pnlParcelas);
    lp->setContentsMargins(0, 0, 0, 0);
    chkSelecionarTodas = new QCheckBox(u"Selecionar Todas"_s, pnlParcelas);
    chkSelecionarTodas->setObjectName(u"chkSelecionarTodas"_s);
    grdParcelas = grade(pnlParcelas, u"grdParcelas"_s, kTitulosParcelas);
    lp->addWidget(chkSelecionarTodas);
    lp->addWidget(grdParcelas);
    layout->addWidget(pnlParcelas, 1);

    auto *botoes = new QHBoxLayout;
    btnImprimir = botao(this, u"btnImprimir"_s, u"Imprimir Boletos"_s);
    btnImprimir->setEnabled(false);
    btnAjuda = botao(this, u"btnAjuda"_s, u"Ajuda"_s);
    btnFechar = botao(this, u"btnFechar"_s, u"Fechar"_s);
    botoes->addWidget(btnImprimir);
    botoes->addStretch();
    botoes->addWidget(btnAjuda);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    stbStatus = new QStatusBar(this);
    stbStatus->setObjectName(u"stbStatus"_s);
    stbStatus->addPermanentWidget(new QLabel(u"UF_EmiBoleto"_s, stbStatus));
    layout->addWidget(stbStatus);

    const auto liga = [this](QPushButton *b, void (TfrmEmiBoleto::*f)()) {
        connect(b, &QPushButton::clicked, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    liga(btnPesquisar, &TfrmEmiBoleto::btnPesquisarClick);
    liga(btnImprimir, &TfrmEmiBoleto::btnImprimirClick);
    liga(btnLimparCliente, &TfrmEmiBoleto::btnLimparClienteClick);
    liga(btnPesqCliente, &TfrmEmiBoleto::btnPesqClienteClick);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnAjuda, &QPushButton::clicked, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    connect(chkVenctParc, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { chkVenctParcClick(); }); });
    // The two select-all boxes listen to clicked, not toggled, since setChecked from code does not
    // emit clicked. btnPesquisarClick relies on that when it ticks chkSelecionarTodas without
    // walking through the instalments.
    connect(chkSelecionarTodos, &QCheckBox::clicked, this, [this](bool on) { selecionaTodos(on); });
    connect(chkSelecionarTodas, &QCheckBox::clicked, this, [this](bool on) { selecionaTodas(on); });
    connect(grdBoletos, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *i) {
        if (!carregando_ && i->column() == 0)
            boletoMarcado(i->row(), i->checkState() == Qt::Checked);
    });
    connect(grdBoletos, &QTableWidget::currentCellChanged, this, [this] {
        if (!carregando_)
            mostraParcelas();
    });
    connect(grdParcelas, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *i) {
        if (!carregando_ && i->column() == 0)
            MarcaParcela(i->row(), i->checkState() == Qt::Checked);
    });
    auto *esc = new QAction(this);
    esc->setShortcut(QKeySequence(Qt::Key_Escape));
    esc->setShortcutContext(Qt::WindowShortcut);
    connect(esc, &QAction::triggered, this, &QWidget::close);
    addAction(esc);
    auto *f1 = new QAction(this);
    f1->setShortcut(QKeySequence(Qt::Key_F1));
    f1->setShortcutContext(Qt::WindowShortcut);
    connect(f1, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    addAction(f1);
    auto *altP = new QAction(this);
    altP->setShortcut(QKeySequence(u"Alt+P"_s));
    altP->setShortcutContext(Qt::WindowShortcut);
    connect(altP, &QAction::triggered, btnPesqCliente, &QPushButton::click);
    addAction(altP);
    rdgAgrupamentoClick();
    resize(1100, 640);
}

TfrmEmiBoleto::~TfrmEmiBoleto()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// 0 groups by customer, 1 by due date as well, 2 not at all. The same number goes to the search
// filter and decides the layout in rdgAgrupamentoClick.
int TfrmEmiBoleto::agrupamento() const
{
    return rbNenhum->isChecked() ? 2 : rbVencimento->isChecked() ? 1 : 0;
}

void TfrmEmiBoleto::status(const QString &texto)
{
    stbStatus->showMessage(texto);
}

// Leaving the code box looks the customer up; entering the name box with a customer loaded writes
// that customer's code back and moves on to the search button. The events are passed on
// afterwards, so the fields still handle their own focus change.
bool TfrmEmiBoleto::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtCod_Cli && event->type() == QEvent::FocusOut) {
        // By the time FocusOut arrives Qt already reports the new focus holder. Going to Close
        // needs no lookup, and the search reads the code box itself; any other target, null
        // included, runs it.
        QWidget *destino = QApplication::focusWidget();
        if (destino != btnFechar && destino != btnPesquisar)
            ui::guarded([this] { edtCod_CliExit(); });
    }
    if (watched == dbeNome_Fantasia && event->type() == QEvent::FocusIn && clienteCarregado_) {
        edtCod_Cli->setText(QString::number(clienteCarregado_));
        btnPesquisar->setFocus();
    }
    return QWidget::eventFilter(watched, event);
}

// Clears the name and clienteCarregado_ before looking up, so an empty or unknown code leaves no
// customer loaded, though the typed code stays in its box. Text that is not a number becomes 0 in
// toInt. The customer window's callback also calls it, as if the code had been typed.
void TfrmEmiBoleto::edtCod_CliExit()
{
    const QString codigo = edtCod_Cli->text().trimmed();
    dbeNome_Fantasia->clear();
    clienteCarregado_ = 0;
    if (codigo.isEmpty())
        return;
    const auto nome = app::NomeFantasiaCliente(db_, empresa_, codigo.toInt());
    if (!nome) {
        MensagemSistema(u"Cliente não encontrado na base de dados !"_s, u"I"_s);
        return;
    }
    dbeNome_Fantasia->setText(*nome);
    clienteCarregado_ = codigo.toInt();
}

void TfrmEmiBoleto::btnLimparClienteClick()
{
    edtCod_Cli->clear();
    dbeNome_Fantasia->clear();
    clienteCarregado_ = 0;
}

void TfrmEmiBoleto::btnPesqClienteClick()
{
    ui::ModoAbertura modo;
    modo.top = 30;
    modo.left = 30;
    auto *janela =
        qobject_cast<sales::TF_conCliente *>(ui::windowOpener().open(u"TF_conCliente"_s, modo));
    if (!janela)
        return;
    // The customer window can outlive this one, which deletes itself on close. The QPointer turns
    // null then, and the callback returns without touching freed fields.
    QPointer<TfrmEmiBoleto> eu(this);
    janela->DefineAoCarregarCliente([eu](int codigo) {
        if (!eu)
            return;
        eu->edtCod_Cli->setText(QString::number(codigo));
        eu->edtCod_CliExit();
    });
}

// Switches the window between grouped and single-instalment view. The list is emptied because its
// rows were built for the previous grouping; the print button is left as it is, and a click on it
// with an empty list runs a search instead of printing.
void TfrmEmiBoleto::rdgAgrupamentoClick()
{
    const int a = agrupamento();
    lblAgrupamento->setText(
        a == 0 ? u"* Agrupado por filial, banco, carteira, cliente, condição de pagamento e tipo "
                 "de documento"_s
        : a == 1 ? u"* Agrupado por filial, banco, carteira, cliente, condição de pagamento, "
                   "tipo de documento e data de vencimento"_s
                 : u"* Exibição de parcelas individuais"_s);
    const bool individual = a == 2;
    pnlParcelas->setVisible(!individual);
    grdBoletos->setMinimumHeight(individual ? 294 : 142);
    for (int c : {9, 10, 11})
        grdBoletos->setColumnHidden(c, !individual);
    grdBoletos->setColumnWidth(8, individual ? 15 * 8 : 28 * 8);
    lista_.clear();
    mostraBoletos();
}

// Both dates go back to the database server's today on each click, whether the box was ticked or
// unticked, so a range typed before is lost and a new one starts as a single day.
void TfrmEmiBoleto::chkVenctParcClick()
{
    const bool on = chkVenctParc->isChecked();
    dtpVencIni->setEnabled(on);
    dtpVencFim->setEnabled(on);
    const QDate hoje = db::DataServidor(db_).date();
    dtpVencIni->setDate(hoje);
    dtpVencFim->setDate(hoje);
}

void TfrmEmiBoleto::btnPesquisarClick()
{
    status(u"Aguarde pesquisando..."_s);
    // The order of the dates counts just when the filter is on. Equal dates pass, so 10/05 to
    // 10/05 is a one-day search; 11/05 to 10/05 is refused and the previous list stays.
    if (chkVenctParc->isChecked() && dtpVencIni->date() > dtpVencFim->date()) {
        MensagemSistema(u"Data final deve ser maior ou igual a inicial."_s, u"I"_s);
        dtpVencIni->setFocus();
        status(QString());
        return;
    }
    FiltroEmissaoBoletos f;
    f.empresa = empresa_;
    f.cliente = edtCod_Cli->text().trimmed().toInt();
    f.agrupamento = agrupamento();
    f.filtraVencimento = chkVenctParc->isChecked();
    f.vencimentoInicial = dtpVencIni->date();
    f.vencimentoFinal = dtpVencFim->date();
    // Emptied before the query so that a failure leaves an empty list and a disabled print button,
    // not rows that belong to earlier filters.
    lista_.clear();
    try {
        lista_ = PesquisaBoletosEmitir(db_, f);
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar BOLETOS!\rMsg.Original: "_s + errorMessage(e), u"E"_s);
    }
    mostraBoletos();
    chkSelecionarTodas->setChecked(true);
    btnImprimir->setEnabled(!lista_.isEmpty());
    status(QString());
}

// Redraws the upper grid from lista_ and makes the first row current again, so selecionaTodos also
// takes the user back there.
void TfrmEmiBoleto::mostraBoletos()
{
    carregando_ = true;
    grdBoletos->setRowCount(int(lista_.size()));
    for (int i = 0; i < lista_.size(); ++i)
        mostraBoleto(i);
    carregando_ = false;
    if (!lista_.isEmpty())
        grdBoletos->setCurrentCell(0, 1);
    // Called outright because setCurrentCell emits nothing when cell (0, 1) was already current,
    // and because it is skipped for an empty list, whose instalment grid must be emptied as well.
    mostraParcelas();
}

void TfrmEmiBoleto::mostraBoleto(int i)
{
    // The former value is restored rather than false, because mostraBoletos calls this with the
    // flag already set; clearing it would let the remaining rows' cells pass for clicks.
    const bool antes = carregando_;
    carregando_ = true;
    const BoletoEmissao &b = lista_.at(i);
    grdBoletos->setItem(i, 0, marca(b.seleciona));
    grdBoletos->setItem(i, 1, celula(QString::number(b.linha.cliCod), true));
    grdBoletos->setItem(i, 2, celula(b.linha.cliRazSoc));
    grdBoletos->setItem(i, 3, celula(b.linha.codBan));
    grdBoletos->setItem(i, 4, celula(b.linha.codCar));
    grdBoletos->setItem(i, 5, celula(b.linha.titTip));
    grdBoletos->setItem(i, 6, celula(dataEmissaoBoleto(b.vencimento)));
    grdBoletos->setItem(i, 7, celula(formatFloat(u"#,##0.00"_s, b.valor), true));
    grdBoletos->setItem(i, 8, celula(b.linha.descCodPagto));
    grdBoletos->setItem(i, 9, celula(QString::number(b.linha.titulo), true));
    grdBoletos->setItem(i, 10, celula(b.linha.parcelaExib));
    grdBoletos->setItem(i, 11, celula(dataEmissaoBoleto(b.emissao)));
    carregando_ = antes;
}

void TfrmEmiBoleto::mostraParcelas()
{
    const bool antes = carregando_;
    carregando_ = true;
    const int atual = grdBoletos->currentRow();
    const QList<ParcelaEmissao> parcelas =
        atual >= 0 && atual < lista_.size() ? lista_.at(atual).parcelas : QList<ParcelaEmissao>();
    grdParcelas->setRowCount(int(parcelas.size()));
    for (int i = 0; i < parcelas.size(); ++i) {
        const ParcelaEmissao &p = parcelas.at(i);
        grdParcelas->setItem(i, 0, marca(p.seleciona));
        grdParcelas->setItem(i, 1, celula(dataEmissaoBoleto(p.emissao)));
        grdParcelas->setItem(i, 2, celula(QString::number(p.titulo), true));
        grdParcelas->setItem(i, 3, celula(p.parcelaExib));
        grdParcelas->setItem(i, 4, celula(dataEmissaoBoleto(p.vencimento)));
        auto *valor = celula(formatFloat(u"#,##0.00"_s, p.valor), true);
        // Instalments of zero or negative value, 0.00 or -50.00 for example, stand out in bold.
        // Cells 1 to 4 are already in the grid and are reached through it; the value cell is not
        // placed yet and is set directly.
        if (p.valor <= 0) {
            QFont negrito = valor->font();
            negrito.setBold(true);
            for (int c = 1; c < 5; ++c)
                grdParcelas->item(i, c)->setFont(negrito);
            valor->setFont(negrito);
        }
        grdParcelas->setItem(i, 5, valor);
    }
    carregando_ = antes;
}

void TfrmEmiBoleto::boletoMarcado(int linha, bool marcado)
{
    if (linha >= 0 && linha < lista_.size())
        lista_[linha].seleciona = marcado;
}

// The boleto is the current row of the upper grid, the instalment an index into its list. The
// order matters: the tick is stored first, RecalculaBoletoEmissao then works on the boleto, and
// mostraBoleto shows the result. Indexes out of range are ignored.
void TfrmEmiBoleto::MarcaParcela(int parcela, bool marcada)
{
    const int atual = grdBoletos->currentRow();
    if (atual < 0 || atual >= lista_.size() || parcela < 0 ||
        parcela >= lista_[atual].parcelas.size())
        return;
    BoletoEmissao &b = lista_[atual];
    b.parcelas[parcela].seleciona = marcada;
    RecalculaBoletoEmissao(*crp_, b);
    mostraBoleto(atual);
    // When the call comes from code and not from a click, the box has to follow the data.
    // carregando_ keeps this change from calling the method again.
    if (QTableWidgetItem *i = grdParcelas->item(parcela, 0)) {
        const bool antes = carregando_;
        carregando_ = true;
        i->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
        carregando_ = antes;
    }
}

void TfrmEmiBoleto::selecionaTodos(bool marcado)
{
    for (BoletoEmissao &b : lista_)
        b.seleciona = marcado;
    mostraBoletos();
}

void TfrmEmiBoleto::selecionaTodas(bool marcado)
{
    const int atual = grdBoletos->currentRow();
    if (atual < 0 || atual >= lista_.size())
        return;
    for (int i = 0; i < lista_[atual].parcelas.size(); ++i)
        MarcaParcela(i, marcado);
    mostraParcelas();
}

void TfrmEmiBoleto::btnImprimirClick()
{
    btnImprimir->setEnabled(false);
    // Runs on each way out, exceptions included, and judges by the list as it then is: after a new
    // search with no rows the button stays disabled.
    const auto reabilita = qScopeGuard([this] { btnImprimir->setEnabled(!lista_.isEmpty()); });
    if (lista_.isEmpty()) {
        btnPesquisarClick();
        return;
    }
    const bool algum = std::any_of(lista_.cbegin(), lista_.cend(),
                                   [](const BoletoEmissao &b) { return b.seleciona; });
    if (!algum) {
        db::TRyApplicationContextUserData usuario;
        db::TRyApplicationContext::GetUserData(usuario);
        MensagemSistema(usuario.name + u", selecione pelo menos um boleto para emissão."_s, u"I"_s);
        return;
    }
    QString banco, carteira;
    // With this parameter on S one bank and wallet are asked for the whole run; a cancelled dialog
    // or a half-filled choice ends the print before anything is issued.
    if (crp_->Parametro("DEF_BAN_CAR_BOLETOS").toString().trimmed() == u"S"_s) {
        TfrmBolSelCart dialogo(db_, empresa_, this);
        const std::optional<BancoCarteiraEscolhidos> escolha = escolhaBancoCarteira()(dialogo);
        if (!escolha || escolha->banco.isEmpty() || escolha->carteira.isEmpty())
            return;
        banco = escolha->banco;
        carteira = escolha->carteira;
    }
    if (!filiais_->Active())
        filiais_->Open();
    EmissaoBoletos emissao(*cobranca_, *crp_, *filiais_, empresa_);
    emissao.EmiteLista(lista_, banco, carteira);
    // The list in memory describes the state before the issue, so it is searched anew with the
    // filters on screen. If EmiteLista throws, this is skipped and the old list stays.
    btnPesquisarClick();
}

} // namespace tarvo::receivables
