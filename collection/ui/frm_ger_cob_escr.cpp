/*
 * Runs the central screen for bank collection, with tabs for the remittance, the return and the
 * audit, and one action whose work follows the open tab. On the remittance tab a search freezes
 * the ticked branches in filiais_ and fills two grids, the instalments available and those already
 * marked for generation. The move buttons never shift rows between the grids: they mark or unmark
 * boleto numbers through db_, then query again, so both grids show what the database holds. The
 * lists and dates are filled at the first show, not in the constructor.
 */
#include "collection/ui/frm_ger_cob_escr.h"

#include "collection/tdm_cobranca.h"
#include "collection/tipo_motor_boleto.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/ui/filtros_relatorio.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::collection {

namespace {

using namespace Qt::StringLiterals;

// Gives the date field its object name and a day-first format with a popup calendar. The parent
// owns the field.
QDateEdit *editData(QWidget *parent, const QString &name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    d->setCalendarPopup(true);
    return d;
}

// The caller connects the click. An empty hint leaves the button without a tooltip.
QPushButton *botao(QWidget *parent, const QString &name, const QString &text, const QString &hint)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

} // namespace

TfrmGerCobEscr::TfrmGerCobEscr(QWidget *parent)
    : TfrmGerCobEscr(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The three datasets and every later query work on this db, so it must outlive the widget.
TfrmGerCobEscr::TfrmGerCobEscr(db::Database &db, QWidget *parent)
    : QWidget(parent), adodtsParcelasDisponiveis(db), adodtsParcelasGeracao(db),
      adodtsAuditoria(db), db_(db)
{
    setObjectName(u"frmGerCobEscr"_s);
    setWindowTitle(Caption());
    // Closing deletes the object, so it must be created with new, and a pointer kept by the caller
    // is dead after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    tlbPrincipal = new QToolBar(this);
    tlbPrincipal->setObjectName(u"tlbPrincipal"_s);
    tlbPrincipal->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(tlbPrincipal);
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    layout->addWidget(pgcPrincipal, 1);
    // The remittance page has to be built first: it takes tab index 0, and pgcPrincipalChange
    // decides by index.
    montaRemessa();
    montaRetorno();
    montaAuditoria();
    montaAcoes();
    // Connected only now because QTabWidget emits currentChanged when its first page is added, and
    // pgcPrincipalChange uses the actions that montaAcoes has just created.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this] { ui::guarded([this] { pgcPrincipalChange(); }); });
    resize(1000, 600);
}

// The audit column settings are written first, while that grid still has its model; only then are
// the models detached and the datasets closed.
TfrmGerCobEscr::~TfrmGerCobEscr()
{
    // An exception that left a destructor would end the program, so the failure stops here.
    try {
        gravaLayoutAuditoria();
    } catch (const std::exception &) {
        // The column settings are a convenience: a store that cannot be written loses them.
    }
    // The views let go of their models before the datasets close, so that no repaint or selection
    // change reads a closed dataset. The datasets are members and go before the child widgets,
    // which the QWidget base deletes last.
    dbgDisponiveis->setModel(nullptr);
    dbgGeracao->setModel(nullptr);
    dbgAuditoria->setModel(nullptr);
    adodtsAuditoria.Close();
    adodtsParcelasDisponiveis.Close();
    adodtsParcelasGeracao.Close();
}

QString TfrmGerCobEscr::Caption()
{
    return u":: Central de Cobrança Escritural ::"_s;
}

// Needs tlbPrincipal to exist. The handlers go through ui::guarded, except for Fechar, which calls
// close() directly and so ends in the deletion set by WA_DeleteOnClose.
void TfrmGerCobEscr::montaAcoes()
{
    actGerar = criaAcaoTemplate(this, u"actGerar"_s, u"Gerar"_s);
    actImprimir = criaAcaoTemplate(this, u"actImprimir"_s, u"Imprimir"_s);
    actAjuda = criaAcaoTemplate(this, u"actAjuda"_s, u"Ajuda"_s, {}, QKeySequence(Qt::Key_F1));
    actFechar = criaAcaoTemplate(this, u"actFechar"_s, u"Fechar"_s);
    for (QAction *a : {actGerar, actImprimir, actAjuda, actFechar})
        tlbPrincipal->addAction(a);
    connect(actGerar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actGerarExecute(); }); });
    connect(actImprimir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    connect(actAjuda, &QAction::triggered, this,
            [this] { ui::guarded([this] { actAjudaExecute(); }); });
    connect(actFechar, &QAction::triggered, this, &QWidget::close);
}

// Builds the filter controls and connects them, but loads no data: the lists stay empty and the
// dates unset until FormShow. tbsRemessa must already exist, as it is the parent.
QWidget *TfrmGerCobEscr::montaFiltros()
{
    auto *filtros = new QWidget(tbsRemessa);
    auto *grid = new QGridLayout(filtros);
    grid->setContentsMargins(0, 0, 0, 0);
    cckFilialRemessa = new TRyCheckCombo(filtros);
    cckFilialRemessa->setObjectName(u"cckFilialRemessa"_s);
    cckFilialRemessa->setMinimumWidth(220);
    dblckFilialRemessa = new QComboBox(filtros);
    dblckFilialRemessa->setObjectName(u"dblckFilialRemessa"_s);
    dblckFilialRemessa->hide();
    cbbBanco = new QComboBox(filtros);
    cbbBanco->setObjectName(u"cbbBanco"_s);
    cbbBanco->setMinimumWidth(200);
    cbbCarCob = new QComboBox(filtros);
    cbbCarCob->setObjectName(u"cbbCarCob"_s);
    cbbCarCob->setMinimumWidth(200);
    grid->addWidget(new QLabel(u"Filial"_s, filtros), 0, 0);
    grid->addWidget(cckFilialRemessa, 1, 0);
    grid->addWidget(new QLabel(u"Banco"_s, filtros), 0, 1);
    grid->addWidget(cbbBanco, 1, 1);
    grid->addWidget(new QLabel(u"Carteira"_s, filtros), 0, 2);
    grid->addWidget(cbbCarCob, 1, 2);

    auto *periodo = new QGroupBox(u"Período de Emissão"_s, filtros);
    periodo->setObjectName(u"grbPeriodo"_s);
    auto *p = new QHBoxLayout(periodo);
    wwdbdtDataIni = editData(periodo, u"wwdbdtDataIni"_s);
    wwdbdtDataFim = editData(periodo, u"wwdbdtDataFim"_s);
    chbBoletoEmitido = new QCheckBox(u"Emissão Interna"_s, periodo);
    chbBoletoEmitido->setObjectName(u"chbBoletoEmitido"_s);
    p->addWidget(new QLabel(u"De"_s, periodo));
    p->addWidget(wwdbdtDataIni);
    p->addWidget(new QLabel(u"Até"_s, periodo));
    p->addWidget(wwdbdtDataFim);
    p->addWidget(chbBoletoEmitido);
    grid->addWidget(periodo, 2, 0, 1, 2);

    wwrdgOrdenacao = new QGroupBox(u"Ordenação"_s, filtros);
    wwrdgOrdenacao->setObjectName(u"wwrdgOrdenacao"_s);
    auto *o = new QHBoxLayout(wwrdgOrdenacao);
    rdbOrdVencimento = new QRadioButton(u"Data de Vencimento"_s, wwrdgOrdenacao);
    rdbOrdTitulo = new QRadioButton(u"Títulos"_s, wwrdgOrdenacao);
    rdbOrdBoleto = new QRadioButton(u"Boletos"_s, wwrdgOrdenacao);
    // Due date is the starting order. The handlers listen to clicked, which setChecked does not
    // emit, so setting it here starts no query.
    rdbOrdVencimento->setChecked(true);
    for (QRadioButton *r : {rdbOrdVencimento, rdbOrdTitulo, rdbOrdBoleto}) {
        o->addWidget(r);
        connect(r, &QRadioButton::clicked, this,
                [this] { ui::guarded([this] { wwrdgOrdenacaoClick(); }); });
    }
    grid->addWidget(wwrdgOrdenacao, 2, 2, 1, 1);
    cxPesq = botao(filtros, u"cxPesq"_s, u"Pesquisar"_s, {});
    grid->addWidget(cxPesq, 1, 3);
    // The branches' names take the room the search button does not need.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    connect(cxPesq, &QPushButton::clicked, this, [this] { ui::guarded([this] { cxPesqClick(); }); });
    // The activated signal comes only from a choice by the user, not from setCurrentIndex.
    // FormShow can therefore clear the bank without a carteira lookup, but code that sets an index
    // must call the handler itself.
    connect(cbbBanco, &QComboBox::activated, this,
            [this] { ui::guarded([this] { cbbBancoChange(); }); });
    connect(cbbCarCob, &QComboBox::activated, this,
            [this] { ui::guarded([this] { cbbCarCobChange(); }); });
    return filtros;
}

// Both grids share this layout; only the bank and carteira fields differ, COD_BAN and COD_CAR for
// the available instalments, BANCOB and CARCOB for those to generate. A column renamed in either
// query has to be renamed here too.
QTableView *TfrmGerCobEscr::grade(const QString &name, db::Dataset &dataset, const char *banco,
                                  const char *carteira)
{
    auto *g = new QTableView(tbsRemessa);
    g->setObjectName(name);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // The model belongs to the view but only points to the dataset, which the form owns.
    auto *model = new db::DatasetModel(&dataset, g);
    model->setColumns({{u"COD_DIV"_s, u"Filial"_s},
                       {u"TITULO"_s, u"Título"_s},
                       {u"TIPO"_s, u"Tipo"_s},
                       {u"SERIE"_s, u"Série"_s},
                       {u"PARCELA"_s, u"Par."_s},
                       {u"DT_VECTO"_s, u"Vencto."_s},
                       {u"DT_EMISSAO"_s, u"Emissão"_s},
                       {u"VR_PAR"_s, u"Valor"_s},
                       {QString::fromLatin1(banco), u"Ban.Cob."_s},
                       {QString::fromLatin1(carteira), u"Car.Cob."_s},
                       {u"VLR_MIN_EMI"_s, u"Vlr.Mín.Emissão"_s},
                       {u"BOLID"_s, u"BOLID"_s},
                       {u"SEUNUMERO"_s, u"Boleto"_s},
                       {u"NOME_FANTASIA"_s, u"Cliente"_s}});
    // Must come before the connect below, because setModel creates the selection model. Setting
    // another model later would replace it and lose that connection, and the single moves would
    // then act on the wrong row.
    g->setModel(model);
    // The moves act on the row the clerk picked.
    connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [model](const QModelIndex &atual) { model->setCurrentRow(atual.row()); });
    g->horizontalHeader()->setDefaultSectionSize(80);
    return g;
}

// Stacks the available grid, the move buttons, the generation grid and its totals. Each grid is
// tied here to its dataset for the life of the form; later searches only reopen the dataset.
QWidget *TfrmGerCobEscr::montaGrades()
{
    auto *area = new QWidget(tbsRemessa);
    auto *v = new QVBoxLayout(area);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(u"Títulos Disponíveis"_s, area));
    dbgDisponiveis = grade(u"dbgDisponiveis"_s, adodtsParcelasDisponiveis, "COD_BAN", "COD_CAR");
    v->addWidget(dbgDisponiveis, 1);
    auto *moves = new QHBoxLayout;
    cxBaixo = botao(area, u"cxBaixo"_s, u"↓"_s, u"Move o título para geração"_s);
    cxCima = botao(area, u"cxCima"_s, u"↑"_s, u"Retira o título da geração"_s);
    cxTdsBaixo = botao(area, u"cxTdsBaixo"_s, u"⇊"_s, u"Move todos os títulos para geração"_s);
    cxTdsCima = botao(area, u"cxTdsCima"_s, u"⇈"_s, u"Retira todos os títulos da geração"_s);
    for (QPushButton *b : {cxBaixo, cxCima, cxTdsBaixo, cxTdsCima})
        moves->addWidget(b);
    moves->addStretch();
    v->addLayout(moves);
    v->addWidget(new QLabel(u"Títulos p/ Geração"_s, area));
    dbgGeracao = grade(u"dbgGeracao"_s, adodtsParcelasGeracao, "BANCOB", "CARCOB");
    v->addWidget(dbgGeracao, 1);
    auto *totais = new QHBoxLayout;
    edtQtdTitulos = new QLineEdit(area);
    edtQtdTitulos->setObjectName(u"edtQtdTitulos"_s);
    edtVlrTotal = new QLineEdit(area);
    edtVlrTotal->setObjectName(u"edtVlrTotal"_s);
    // Display only: AtualizaParcelasGeracao writes both fields after each query of the generation
    // list.
    for (QLineEdit *e : {edtQtdTitulos, edtVlrTotal}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(120);
    }
    totais->addWidget(new QLabel(u"Qtd. Títulos"_s, area));
    totais->addWidget(edtQtdTitulos);
    totais->addWidget(new QLabel(u"Vlr.Total Títulos"_s, area));
    totais->addWidget(edtVlrTotal);
    totais->addStretch();
    v->addLayout(totais);
    connect(cxBaixo, &QPushButton::clicked, this, [this] { ui::guarded([this] { cxBaixoClick(); }); });
    connect(cxCima, &QPushButton::clicked, this, [this] { ui::guarded([this] { cxCimaClick(); }); });
    connect(cxTdsBaixo, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { cxTdsBaixoClick(); }); });
    connect(cxTdsCima, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { cxTdsCimaClick(); }); });
    return area;
}

// tbsRemessa is created before montaFiltros and montaGrades run, since both use it as the parent
// of what they build.
void TfrmGerCobEscr::montaRemessa()
{
    tbsRemessa = new QWidget(pgcPrincipal);
    tbsRemessa->setObjectName(u"tbsRemessa"_s);
    pgcPrincipal->addTab(tbsRemessa, u"...&Remessa..."_s);
    auto *v = new QVBoxLayout(tbsRemessa);
    v->addWidget(montaFiltros());
    v->addWidget(montaGrades(), 1);
    auto *caminho = new QHBoxLayout;
    edtPathArqInt = new QLineEdit(tbsRemessa);
    edtPathArqInt->setObjectName(u"edtPathArqInt"_s);
    sbtAbrirDialogo = botao(tbsRemessa, u"sbtAbrirDialogo"_s, u"..."_s, {});
    caminho->addWidget(new QLabel(u"Caminho para geração de arquivo de remessa"_s, tbsRemessa));
    caminho->addWidget(edtPathArqInt, 1);
    caminho->addWidget(sbtAbrirDialogo);
    v->addLayout(caminho);
    connect(sbtAbrirDialogo, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { sbtAbrirDialogoClick(); }); });
}

// Qt sends a show event each time the window appears, for instance when it is restored. mostrada_
// keeps FormShow to the first one, so the filters the clerk has set are not reset.
void TfrmGerCobEscr::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!mostrada_)
        ui::guarded([this] { FormShow(); });
}

void TfrmGerCobEscr::FormShow()
{
    // Set before the work, so a step that throws below does not make the next show start the
    // loading again.
    mostrada_ = true;
    const app::LookupScope scope = receivables::EscopoUsuario(db_);
    PreencheCheckComboFiliais(db_, scope, false, true, cckFilialRemessa);
    // The first branch starts ticked, so a search is possible at once. A user with no branch in
    // scope has no item 0 to tick.
    if (cckFilialRemessa->itemCount() > 0)
        cckFilialRemessa->setChecked(0, true);
    PreencheComboFiliais(db_, scope, false, dblckFilialRemessa);
    pgcPrincipal->setCurrentWidget(tbsRemessa);
    // Both ends of the period start at the database server's date, not the workstation's: a period
    // of one day.
    const QDate hoje = db_.serverDateTime().date();
    wwdbdtDataIni->setDate(hoje);
    wwdbdtDataFim->setDate(hoje);
    // The remittance and return tabs get the same banks, those of either boleto engine. Both start
    // with none selected, so codigoBanco() is empty until the clerk picks one.
    for (QComboBox *c : {cbbBanco, cbbBancoRet}) {
        PreencheComboBancosCobranca(db_, scope, false, c,
                                    {TipoImpressaoDoMotor(TipoMotorBoleto::ACBr),
                                     TipoImpressaoDoMotor(TipoMotorBoleto::Ry)});
        c->setCurrentIndex(-1);
    }
    edtPathArqInt->clear();
    PreparaRetorno();
    preparaAuditoria();
    // Called directly because setCurrentWidget emits nothing when the remittance page is already
    // the current one, and the action texts would then stay at their initial state.
    pgcPrincipalChange();
    cckFilialRemessa->setFocus();
}

// Fits the toolbar to the page index. Page 0 reads "Gerar" with printing visible but disabled,
// page 1 reads "Capturar" with printing enabled, and page 2 reads "Visualizar" with printing
// hidden. The labels must agree with the branches of actGerarExecute.
void TfrmGerCobEscr::pgcPrincipalChange()
{
    const int pagina = pgcPrincipal->currentIndex();
    actGerar->setVisible(true);
    actGerar->setText(pagina == 0 ? u"Gerar"_s : (pagina == 1 ? u"Capturar"_s : u"Visualizar"_s));
    actImprimir->setVisible(pagina != 2);
    actImprimir->setEnabled(pagina == 1);
}

// One action serves the three tabs. It compares page widgets, while pgcPrincipalChange compares
// indexes, so a new or reordered tab means changing both.
void TfrmGerCobEscr::actGerarExecute()
{
    if (pgcPrincipal->currentWidget() == tbsRemessa) {
        GerarRemessa();
        return;
    }
    if (pgcPrincipal->currentWidget() == tbsRetorno) {
        CapturaRetorno();
        return;
    }
    if (pgcPrincipal->currentWidget() == tbsAuditoria)
        BaixaArquivosAuditoria();
}

void TfrmGerCobEscr::actAjudaExecute()
{
    AbreAjudaAntiga(this);
}

// The code is the first three characters of the item's text, so "999 - Nome" gives "999". The
// combo filler must keep the code in front at that width. With nothing selected the result is
// empty.
QString TfrmGerCobEscr::codigoBanco() const
{
    return cbbBanco->currentText().left(3);
}

// Same rule as codigoBanco(): the carteira's text must begin with its three-character code.
QString TfrmGerCobEscr::codigoCarteira() const
{
    return cbbCarCob->currentText().left(3);
}

// Reloads the carteiras of the chosen bank and takes the first. setCurrentIndex does not emit
// activated, hence the direct call to cbbCarCobChange; with no carteira the index is -1 and that
// call returns before its query.
void TfrmGerCobEscr::cbbBancoChange()
{
    PreencheComboCarteiras(db_, receivables::EscopoUsuario(db_), codigoBanco(), false, cbbCarCob,
                           TipoImpressaoDoMotor(TipoMotorBoleto::Ry),
                           TipoImpressaoDoMotor(TipoMotorBoleto::ACBr));
    cbbCarCob->setCurrentIndex(cbbCarCob->count() > 0 ? 0 : -1);
    cbbCarCobChange();
}

// Proposes the remittance path from the folder kept for this company, bank and carteira. It needs
// both codes, as the lookup is by the full key.
void TfrmGerCobEscr::cbbCarCobChange()
{
    if (codigoBanco().trimmed().isEmpty() || codigoCarteira().trimmed().isEmpty())
        return;
    const QString pasta =
        db_.scalar(u"SELECT DIRREMESSA FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ?"
                   " AND COD_CAR = ?"_s,
                   {db::currentCompany(), codigoBanco(), codigoCarteira()})
            .toString();
    // The separator is added only if the folder lacks it: "C:\REM" and "C:\REM\" both give
    // "C:\REM\REMESSA.TXT". Any path typed before is replaced.
    if (pgcPrincipal->currentWidget() == tbsRemessa)
        edtPathArqInt->setText(pasta + (pasta.endsWith(u'\\') ? u"REMESSA.TXT"_s
                                                              : u"\\REMESSA.TXT"_s));
}

void TfrmGerCobEscr::sbtAbrirDialogoClick()
{
    ui::PedidoArquivo pedido;
    pedido.tipo = ui::PedidoArquivo::Tipo::Pasta;
    pedido.titulo = u"Selecione a pasta destino:"_s;
    // Only a folder is chosen; the file name is fixed below. An empty answer leaves the current
    // path alone.
    const QString pasta = ui::EscolheArquivo(pedido);
    if (!pasta.isEmpty())
        edtPathArqInt->setText(pasta + u"\\REMESSA.txt"_s);
}

// Copies the ticked branches to filiais_, which both queries read. Ticks changed later count only
// from the next search, whereas bank, carteira, dates and order are read from the controls at
// every query.
void TfrmGerCobEscr::cxPesqClick()
{
    filiais_.clear();
    for (const QVariant &v : cckFilialRemessa->checkedData())
        filiais_ << v.toInt();
    // With no branch ticked the clerk is told and neither query runs.
    if (filiais_.isEmpty()) {
        MensagemSistema(u"Informe a filial!"_s, u"I"_s);
        cckFilialRemessa->setFocus();
        return;
    }
    PesquisaParcelasDisponiveis();
    AtualizaParcelasGeracao();
}

// Closes the dataset before its SQL and parameters change, then opens it again. The two come from
// one ConsultaParcelas and must be set together, since the parameters belong to that text.
void TfrmGerCobEscr::reabre(db::Dataset &dataset, const ConsultaParcelas &c)
{
    dataset.Close();
    dataset.setSql(c.sql);
    dataset.setParams(c.params);
    dataset.Open();
}

// Rebuilds the filter from the controls each time, so the moves and the order buttons can call it
// to refresh the list. It leaves the cursor on the first row; a caller that wants another row must
// set it afterwards.
void TfrmGerCobEscr::PesquisaParcelasDisponiveis()
{
    FiltroParcelasDisponiveis f;
    f.empresa = db::currentCompany();
    f.filiais = filiais_;
    f.banco = codigoBanco();
    f.carteira = codigoCarteira();
    f.de = wwdbdtDataIni->date();
    f.ate = wwdbdtDataFim->date();
    f.emissaoInterna = chbBoletoEmitido->isChecked();
    using Ordem = FiltroParcelasDisponiveis::Ordem;
    // Due date is the fallback when neither of the other two buttons is checked.
    f.ordem = rdbOrdTitulo->isChecked()   ? Ordem::Titulo
              : rdbOrdBoleto->isChecked() ? Ordem::Boleto
                                          : Ordem::Vencimento;
    reabre(adodtsParcelasDisponiveis, ConsultaParcelasDisponiveis(db_, f));
    adodtsParcelasDisponiveis.First();
}

// Takes no period, order or internal issue flag: an instalment already marked stays listed here
// even if its issue date is outside the dates being searched.
void TfrmGerCobEscr::PesquisaParcelasGeracao(const QString &banco, const QString &carteira)
{
    reabre(adodtsParcelasGeracao,
           ConsultaParcelasGeracao(db_, db::currentCompany(), filiais_, banco, carteira));
}

// Queries the marked instalments again and works out the count and total from the rows just read,
// so the totals cannot drift from the grid. An empty list gives zero in both.
void TfrmGerCobEscr::AtualizaParcelasGeracao()
{
    PesquisaParcelasGeracao(codigoBanco(), codigoCarteira());
    db::Dataset &g = adodtsParcelasGeracao;
    edtQtdTitulos->setText(QString::number(g.RecordCount()));
    qint64 centavos = 0; // amounts read at their two decimals: summed exactly
    // Instalments of 10.10 and 20.20 add up as 1010 + 2020 = 3030 and show as 30.30. The loop ends
    // past the last row, which is why First() follows.
    for (g.First(); !g.Eof(); g.Next())
        centavos += EmCentavos(g.FieldByName(u"VR_PAR"_s).AsFloat());
    edtVlrTotal->setText(formatFloat(u"0.00"_s, double(centavos) / 100));
    g.First();
}

// Collects the boleto numbers to move, from the current row or from the whole list. A closed or
// empty dataset gives an empty list, on which the callers stop. Repeated numbers are kept once: 7,
// 7, null, 9 gives 7, 9.
QList<qlonglong> TfrmGerCobEscr::bolids(db::Dataset &dataset, bool soAtual)
{
    QList<qlonglong> out;
    if (!dataset.Active() || dataset.IsEmpty())
        return out;
    const auto junta = [&dataset, &out] {
        const db::Field &f = dataset.FieldByName(u"BOLID"_s);
        // An instalment without a boleto number cannot go to a remittance.
        if (!f.IsNull() && !out.contains(f.AsLargeInt()))
            out << f.AsLargeInt();
    };
    if (soAtual) {
        junta();
        return out;
    }
    // The walk moves the cursor that the grid and the single moves share, so the row is noted and
    // put back.
    const int linha = dataset.RecNo();
    for (dataset.First(); !dataset.Eof(); dataset.Next())
        junta();
    dataset.SetRecNo(linha);
    return out;
}

// Tells the clerk which instalments a move skipped; an empty text means there is nothing to tell.
// The callers run it last, so the grids are already up to date behind the message.
void TfrmGerCobEscr::mostraIgnorados(const MovimentoParcelas &m)
{
    const QString texto = MensagemParcelasIgnoradas(m);
    if (!texto.isEmpty())
        MensagemSistema(texto, u"I"_s);
}

// Marks the current instalment for the bank and carteira now selected, then refreshes both lists
// and the totals.
void TfrmGerCobEscr::cxBaixoClick()
{
    const QList<qlonglong> lista = bolids(adodtsParcelasDisponiveis, true);
    if (lista.isEmpty())
        return;
    // Noted before the refresh, which returns to the first row. If row 5 of 8 leaves the list, the
    // cursor goes back to row 5, the former row 6, and the clerk can keep clicking. After row 8 of
    // 8 only 7 remain, so the cursor stays on the first.
    const int linha = adodtsParcelasDisponiveis.RecNo();
    const MovimentoParcelas m = MarcaParcelasGeracao(db_, db::currentCompany(), lista,
                                                     codigoBanco(), codigoCarteira());
    PesquisaParcelasDisponiveis();
    AtualizaParcelasGeracao();
    if (linha <= adodtsParcelasDisponiveis.RecordCount())
        adodtsParcelasDisponiveis.SetRecNo(linha);
    mostraIgnorados(m);
}

// The reverse of cxBaixoClick. Unmarking needs only the company and the boleto number, not the
// bank or carteira.
void TfrmGerCobEscr::cxCimaClick()
{
    const QList<qlonglong> lista = bolids(adodtsParcelasGeracao, true);
    if (lista.isEmpty())
        return;
    const int linha = adodtsParcelasGeracao.RecNo();
    const MovimentoParcelas m = DesmarcaParcelasGeracao(db_, db::currentCompany(), lista);
    // The available list is refreshed only if it is already open, so taking a title back does not
    // start a search the clerk has not asked for.
    if (adodtsParcelasDisponiveis.Active())
        PesquisaParcelasDisponiveis();
    AtualizaParcelasGeracao();
    // Has to follow AtualizaParcelasGeracao, which leaves the cursor on the first row.
    if (linha <= adodtsParcelasGeracao.RecordCount())
        adodtsParcelasGeracao.SetRecNo(linha);
    mostraIgnorados(m);
}

// Marks every instalment with a boleto number that the available list holds, whichever row is
// selected. The list is the one last queried, so filters changed since then affect only the
// refresh that follows.
void TfrmGerCobEscr::cxTdsBaixoClick()
{
    const QList<qlonglong> lista = bolids(adodtsParcelasDisponiveis, false);
    if (lista.isEmpty())
        return;
    const MovimentoParcelas m = MarcaParcelasGeracao(db_, db::currentCompany(), lista,
                                                     codigoBanco(), codigoCarteira());
    PesquisaParcelasDisponiveis();
    AtualizaParcelasGeracao();
    mostraIgnorados(m);
}

// Unmarks all the instalments listed for generation, which are those of the last queried branches,
// bank and carteira. No row is restored, as the list is expected to empty.
void TfrmGerCobEscr::cxTdsCimaClick()
{
    const QList<qlonglong> lista = bolids(adodtsParcelasGeracao, false);
    if (lista.isEmpty())
        return;
    const MovimentoParcelas m = DesmarcaParcelasGeracao(db_, db::currentCompany(), lista);
    if (adodtsParcelasDisponiveis.Active())
        PesquisaParcelasDisponiveis();
    AtualizaParcelasGeracao();
    mostraIgnorados(m);
}

// Sorting is done by the query, so a new order means running it again, with the other filters as
// they stand now. Before the first search it does nothing, and the generation list is not
// affected.
void TfrmGerCobEscr::wwrdgOrdenacaoClick()
{
    if (adodtsParcelasDisponiveis.Active())
        PesquisaParcelasDisponiveis();
}

} // namespace tarvo::collection
