/*
 * Builds the load composition window in code and ties its controls to the handlers that do the
 * work. The constructor creates the toolbar, tabs and footer first and connects signals
 * afterwards, since the connections need the widgets to exist. While building, several page
 * builders append column name and widget pairs to campos_, the shared list that links editable
 * controls to the columns of the load header held in cab_. The combo boxes that depend on the
 * database stay empty until carregaListas fills them, and the delivery totals are worked out again
 * when the user opens their tab. One guarded pointer remembers the window most recently built, for
 * callers that need to find it.
 */
#include "logistics/ui/frm_composicao.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/main_window_service.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/tdm_itinerario.h"
#include "logistics/ui/campos_composicao.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// Keeps the pointer in a function-local static, so it is created on first use and does not depend
// on the start-up order of other globals. QPointer turns null by itself once the window is
// destroyed. The reference returned lets the constructor and destructor assign to it.
QPointer<TfrmComposicao> &aberta()
{
    static QPointer<TfrmComposicao> janela;
    return janela;
}

// Makes an empty table with the given column titles in which whole rows are selected, one at a
// time, and cells cannot be edited in place. Changes to the rows therefore have to come from code,
// such as the handlers of the buttons beside each grid.
QTableWidget *grade(const QString &nome, const QStringList &titulos, QWidget *parent)
{
    auto *g = new QTableWidget(0, int(titulos.size()), parent);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // The last column takes the spare width, so the grid has no blank strip at its right edge.
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->hide();
    return g;
}

// A largura of 0 leaves the minimum width to Qt; a positive one keeps the box readable while it
// still has no items to size itself by.
QComboBox *lista(const QString &nome, QWidget *parent, int largura = 0)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nome);
    if (largura > 0)
        c->setMinimumWidth(largura);
    return c;
}

// Stores the kind as a dynamic property, so a plain QLineEdit can carry it without a subclass. The
// kinds used here are "dataHora", "inteiro" and "valor"; the spelling is not checked by the
// compiler, so a mistyped one would pass unnoticed.
void marca(QLineEdit *e, const char *tipo)
{
    e->setProperty("tipoCampo", QString::fromLatin1(tipo));
}

} // namespace

QString TfrmComposicao::Caption()
{
    return u":: Composição ::"_s;
}

// Gives null when no window is open, so callers must test the result before using it.
TfrmComposicao *TfrmComposicao::instancia()
{
    return aberta().data();
}

// Uses the application's shared connection; the other constructor takes the database explicitly
// and does all the work.
TfrmComposicao::TfrmComposicao(QWidget *parent)
    : TfrmComposicao(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The database is held by reference, so it must outlive the window. No list is loaded and no load
// is opened here.
TfrmComposicao::TfrmComposicao(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmComposicao"_s);
    setWindowTitle(Caption());
    // Closing the window deletes it. Code that keeps a pointer to it past that moment needs a
    // QPointer or has to ask instancia() again.
    setAttribute(Qt::WA_DeleteOnClose);
    // A second window built while the first is open takes over this slot, which is why the
    // destructor compares before clearing it.
    aberta() = this;
    // Must come before liga and ligaCampos: both connect to widgets and actions that are still
    // unassigned until monta has run.
    monta();
    liga();
    ligaCampos();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // Registered last, when the child widgets already exist and carry their object names. The
    // destructor undoes the registration.
    tarvo::ui::mainWindowService().registraJanelaPersonalizavel(*this, user.supportUser);
}

TfrmComposicao::~TfrmComposicao()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    tarvo::ui::mainWindowService().removeJanelaPersonalizavel(*this);
    // Clears the slot only if it still points here, so an older window closing does not make
    // instancia() forget a newer one. Doing it by hand also hides the window from callers before
    // the base class parts are torn down, which is when QPointer would react by itself.
    if (aberta() == this)
        aberta() = nullptr;
}

// Creates the frame of the window and calls the page builders, which fill the member pointers and
// campos_. It is meant to run once: a second run would append the same columns to campos_ again.
void TfrmComposicao::monta()
{
    tlbCompo = new QToolBar(this);
    tlbCompo->setObjectName(u"tlbCompo"_s);
    tlbCompo->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Novo = acaoCompo(tlbCompo, u"Novo"_s, u"Novo"_s, u"Ctrl+N"_s, this);
    Alterar = acaoCompo(tlbCompo, u"Alterar"_s, u"Alterar"_s, u"Ctrl+A"_s, this);
    Salvar = acaoCompo(tlbCompo, u"Salvar"_s, u"Salvar"_s, u"Ctrl+S"_s, this);
    Cancelar = acaoCompo(tlbCompo, u"Cancelar"_s, u"Cancelar"_s, u"Ctrl+C"_s, this);
    Excluir = acaoCompo(tlbCompo, u"Excluir"_s, u"Excluir"_s, u"Ctrl+E"_s, this);
    // The action starts out hidden, yet it is created and connected like the others, so showing it
    // needs no further wiring.
    Excluir->setVisible(false);
    Pesquisar = acaoCompo(tlbCompo, u"Pesquisar"_s, u"Pesquisar"_s, u"Ctrl+P"_s, this);
    // These actions are given no toolbar. The user reaches them through the push buttons that liga
    // pairs with them, and the ones with a key sequence through the keyboard as well.
    actIncluir = acaoCompo(nullptr, u"actIncluir"_s, u"I&ncluir"_s, QString(), this);
    actAlterar = acaoCompo(nullptr, u"actAlterar"_s, u"Alte&rar"_s, u"Ctrl+R"_s, this);
    actExcluir = acaoCompo(nullptr, u"actExcluir"_s, u"E&xcluir"_s, u"Ctrl+X"_s, this);
    actImprimir = acaoCompo(nullptr, u"actImprimir"_s, u"&Imprimir"_s, u"Ctrl+I"_s, this);
    actImprimir->setToolTip(u"Clique com o botão direito do mouse para mais opções de"
                            " impressão"_s);
    actTela = acaoCompo(nullptr, u"actTela"_s, u"&Tela"_s, u"Ctrl+T"_s, this);

    // The order of the tabs matters: ligaCampos recognises the delivery page by its index, 1. A
    // tab inserted before it would make the totals refresh on the wrong page.
    pgcCompo = new QTabWidget(this);
    pgcCompo->setObjectName(u"pgcCompo"_s);
    pgcCompo->addTab(montaCadastro(), u"Dad&os Cadastrais"_s);
    pgcCompo->addTab(montaEntrega(), u"Dados da Entre&ga"_s);
    pgcCompo->addTab(montaAuditoria(), u"Auditoria"_s);
    pgcCompo->addTab(montaMDFe(), u"Dados MDF-e"_s);
    pgcCompo->addTab(montaStatus(), u"Status MDF-e"_s);

    btnImprimir = botaoCompo(u"btnImprimir"_s, u"&Imprimir"_s, this);
    btnTela = botaoCompo(u"btnTela"_s, u"&Tela"_s, this);
    btnAjuda = botaoCompo(u"btnAjuda"_s, u"Ajuda"_s, this);
    btnFechar = botaoCompo(u"btnFechar"_s, u"&Fechar"_s, this);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(btnImprimir);
    rodape->addWidget(btnTela);
    rodape->addStretch();
    rodape->addWidget(btnAjuda);
    rodape->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tlbCompo);
    // The stretch of 1 gives the tabs all the extra height; the toolbar, footer and status bar
    // keep their own.
    layout->addWidget(pgcCompo, 1);
    layout->addLayout(rodape);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
}

// Lays out the main page in a grid of six columns, label and field alternating, with the items
// grid and its buttons below. The page is first parented to the window and passes to the tab
// widget when monta adds it, so nobody has to delete it.
QWidget *TfrmComposicao::montaCadastro()
{
    auto *pagina = new QWidget(this);
    auto *g = new QGridLayout(pagina);
    dbeRomId = caixaCompo(u"dbeRomId"_s, pagina, true);
    dbeData = caixaCompo(u"dbeData"_s, pagina, true);
    dblFilialMDFe = lista(u"dblFilialMDFe"_s, pagina, 220);
    dblVeiculo = lista(u"dblVeiculo"_s, pagina, 220);
    dbePlaca = caixaCompo(u"dbePlaca"_s, pagina, true);
    dblMotorista = lista(u"dblMotorista"_s, pagina, 220);
    dblAjudante = lista(u"dblAjudante"_s, pagina, 220);
    dbeConferente = caixaCompo(u"dbeConferente"_s, pagina, false, 40);
    edtItnCod = caixaNumeroCompo(u"edtItnCod"_s, pagina, 6);
    btnPesqItinerario = botaoCompo(u"btnPesqItinerario"_s, u"..."_s, pagina);
    btnPesqItinerario->setToolTip(u"Pesquisar Alt + P"_s);
    btnPesqItinerario->setShortcut(QKeySequence(u"Alt+P"_s));
    lblItnDes = new QLabel(pagina);
    lblItnDes->setObjectName(u"lblItnDes"_s);
    lblItnDes->setMinimumWidth(200);
    dbeDatHorSai = caixaCompo(u"dbeDatHorSai"_s, pagina);
    dbeDatHorSai->setPlaceholderText(u"dd/mm/aaaa hh:mm"_s);
    dbeKMIni = caixaNumeroCompo(u"dbeKMIni"_s, pagina, 9);

    // Makes a label and sets the field as its buddy, which links the two for keyboard mnemonics
    // and accessibility tools. The field must therefore be created before its label.
    const auto rotulo = [pagina](const char16_t *texto, QWidget *campo) {
        auto *l = new QLabel(QString::fromUtf16(texto), pagina);
        l->setBuddy(campo);
        return l;
    };
    g->addWidget(rotulo(u"Número", dbeRomId), 0, 0);
    g->addWidget(dbeRomId, 0, 1);
    g->addWidget(rotulo(u"Data", dbeData), 0, 2);
    g->addWidget(dbeData, 0, 3);
    g->addWidget(rotulo(u"Filial MDF-e", dblFilialMDFe), 0, 4);
    g->addWidget(dblFilialMDFe, 0, 5);
    g->addWidget(rotulo(u"Veículo", dblVeiculo), 1, 0);
    // Spans columns 1 to 3, so the vehicle box is as wide as the number box, the date label and
    // the date box above it together.
    g->addWidget(dblVeiculo, 1, 1, 1, 3);
    g->addWidget(rotulo(u"Placa", dbePlaca), 1, 4);
    g->addWidget(dbePlaca, 1, 5);
    g->addWidget(rotulo(u"Motorista", dblMotorista), 2, 0);
    g->addWidget(dblMotorista, 2, 1, 1, 3);
    g->addWidget(rotulo(u"Ajudante", dblAjudante), 2, 4);
    g->addWidget(dblAjudante, 2, 5);
    g->addWidget(rotulo(u"Conferente", dbeConferente), 3, 0);
    g->addWidget(dbeConferente, 3, 1, 1, 3);
    g->addWidget(rotulo(u"Itinerário", edtItnCod), 4, 0);
    auto *itn = new QHBoxLayout;
    itn->addWidget(edtItnCod);
    itn->addWidget(btnPesqItinerario);
    itn->addWidget(lblItnDes, 1);
    g->addLayout(itn, 4, 1, 1, 3);
    g->addWidget(rotulo(u"Data/Hora Saída", dbeDatHorSai), 3, 4);
    g->addWidget(dbeDatHorSai, 3, 5);
    g->addWidget(rotulo(u"Kilometragem Saída", dbeKMIni), 4, 4);
    g->addWidget(dbeKMIni, 4, 5);

    dbgItens = grade(u"dbgItens"_s,
                     {u"Seq"_s, u"Filial"_s, u"Num. Pedido"_s, u"Nome Fantasia"_s, u"Tipo"_s,
                      u"Obs"_s, u"Tipo de Movimento"_s},
                     pagina);
    // Columns count from 0, so 3 is "Nome Fantasia", the one likely to hold the longest text.
    dbgItens->setColumnWidth(3, 220);
    g->addWidget(dbgItens, 5, 0, 1, 6);
    // Row 5 is the items grid; being the one row with stretch, it grows with the window while the
    // fields above keep their height.
    g->setRowStretch(5, 1);

    btnIncluir = botaoCompo(u"btnIncluir"_s, u"I&ncluir"_s, pagina);
    btnAlterar = botaoCompo(u"btnAlterar"_s, u"Alte&rar"_s, pagina);
    btnExcluir = botaoCompo(u"btnExcluir"_s, u"E&xcluir"_s, pagina);
    auto *seq = new QGroupBox(u"Ajustar Seq."_s, pagina);
    auto *hs = new QHBoxLayout(seq);
    btnCimaUm = botaoCompo(u"btnCimaUm"_s, u"Acima"_s, seq);
    btnBaixoUm = botaoCompo(u"btnBaixoUm"_s, u"Abaixo"_s, seq);
    hs->addWidget(btnCimaUm);
    hs->addWidget(btnBaixoUm);
    btnCob = botaoCompo(u"btnCob"_s, u"Cob."_s, pagina);
    btnCarga = botaoCompo(u"btnCarga"_s, u"Carga"_s, pagina);
    pnlCopia = new QGroupBox(u"Código Rom. Cobrança"_s, pagina);
    pnlCopia->setObjectName(u"pnlCopia"_s);
    auto *hc = new QHBoxLayout(pnlCopia);
    edtCodCopia = caixaNumeroCompo(u"edtCodCopia"_s, pnlCopia, 9);
    btnConfirmarCopia = botaoCompo(u"btnConfirmarCopia"_s, u"Confirmar"_s, pnlCopia);
    btnCancelarCopia = botaoCompo(u"btnCancelarCopia"_s, u"Cancelar"_s, pnlCopia);
    hc->addWidget(edtCodCopia);
    hc->addWidget(btnConfirmarCopia);
    hc->addWidget(btnCancelarCopia);
    // Stays hidden until it is needed; the cancel button wired in liga hides it again.
    pnlCopia->hide();
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnIncluir, btnAlterar, btnExcluir})
        botoes->addWidget(b);
    botoes->addWidget(seq);
    botoes->addStretch();
    botoes->addWidget(pnlCopia);
    botoes->addWidget(btnCob);
    botoes->addWidget(btnCarga);
    g->addLayout(botoes, 6, 0, 1, 6);
    g->setColumnStretch(3, 1);

    // Links header columns to their controls. The casts give all pairs the same type, as the
    // controls are of different classes. The number, date, plate and itinerary boxes are left out,
    // so code that walks campos_ does not touch them and they must be filled separately; the
    // itinerary code has its own handler, edtItnCodExit.
    campos_ << qMakePair(u"MDFE_DIV"_s, static_cast<QWidget *>(dblFilialMDFe))
            << qMakePair(u"COD_VEI"_s, static_cast<QWidget *>(dblVeiculo))
            << qMakePair(u"COD_MOT"_s, static_cast<QWidget *>(dblMotorista))
            << qMakePair(u"AJUDANTE"_s, static_cast<QWidget *>(dblAjudante))
            << qMakePair(u"CONFERENTE"_s, static_cast<QWidget *>(dbeConferente))
            << qMakePair(u"DATHORSAI"_s, static_cast<QWidget *>(dbeDatHorSai))
            << qMakePair(u"KMINI"_s, static_cast<QWidget *>(dbeKMIni));
    marca(dbeDatHorSai, "dataHora");
    marca(dbeKMIni, "inteiro");
    return pagina;
}

// Builds the page of delivery figures. The delivery count and both weights are not put in campos_,
// because the tab change handler in ligaCampos computes and shows them; the number of crates field
// and the remark are ordinary columns.
QWidget *TfrmComposicao::montaEntrega()
{
    auto *pagina = new QWidget(this);
    auto *f = new QFormLayout(pagina);
    dbeQtdEnt = caixaCompo(u"dbeQtdEnt"_s, pagina, true);
    dbeQtdEngSai = caixaNumeroCompo(u"dbeQtdEngSai"_s, pagina, 4);
    dbePesLiq = caixaCompo(u"dbePesLiq"_s, pagina, true);
    dbePesBru = caixaCompo(u"dbePesBru"_s, pagina, true);
    dbeObsSai = caixaCompo(u"dbeObsSai"_s, pagina, false, 80);
    for (QLineEdit *e : {dbePesLiq, dbePesBru})
        e->setAlignment(Qt::AlignRight);
    f->addRow(u"Qtd. Entrega"_s, dbeQtdEnt);
    f->addRow(u"Qtd. Eng."_s, dbeQtdEngSai);
    f->addRow(u"Peso Liquido"_s, dbePesLiq);
    f->addRow(u"Peso Bruto"_s, dbePesBru);
    f->addRow(u"Obs. Saída"_s, dbeObsSai);
    marca(dbeQtdEngSai, "inteiro");
    campos_ << qMakePair(u"QTDENGSAI"_s, static_cast<QWidget *>(dbeQtdEngSai))
            << qMakePair(u"OBSSAI"_s, static_cast<QWidget *>(dbeObsSai));
    return pagina;
}

// Builds the page that shows who created and changed the load, and when. None of its boxes enters
// campos_, so a new box here needs its own code to be filled.
QWidget *TfrmComposicao::montaAuditoria()
{
    auto *pagina = new QWidget(this);
    auto *f = new QFormLayout(pagina);
    dbeUsuario = caixaCompo(u"dbeUsuario"_s, pagina, true);
    dbeUsuaIncalt = caixaCompo(u"dbeUsuaIncalt"_s, pagina, true);
    dbeDtIncalt = caixaCompo(u"dbeDtIncalt"_s, pagina, true);
    f->addRow(u"Usuário Cadastro"_s, dbeUsuario);
    f->addRow(u"Usuário Alteração"_s, dbeUsuaIncalt);
    auto *grupo = new QGroupBox(u"Data/Hora de Manipulação"_s, pagina);
    auto *fg = new QFormLayout(grupo);
    fg->addRow(u"Dt.Hora"_s, dbeDtIncalt);
    f->addRow(grupo);
    return pagina;
}

// Returns a tab widget rather than a plain page, so these pages appear as a second level of tabs
// inside the main one. The two text areas are registered here because their page is built here;
// the other builders register their own fields.
QWidget *TfrmComposicao::montaMDFe()
{
    pgcMDFe = new QTabWidget(this);
    pgcMDFe->setObjectName(u"pgcMDFe"_s);
    pgcMDFe->addTab(montaPercurso(), u"...Percurso..."_s);
    pgcMDFe->addTab(montaValePedagio(), u"...Vale Pedágio..."_s);
    auto *info = new QWidget(pgcMDFe);
    auto *vi = new QVBoxLayout(info);
    mmoInfAdicionais = new QPlainTextEdit(info);
    mmoInfAdicionais->setObjectName(u"mmoInfAdicionais"_s);
    mmoInfComplementares = new QPlainTextEdit(info);
    mmoInfComplementares->setObjectName(u"mmoInfComplementares"_s);
    vi->addWidget(new QLabel(u"Informações adicionais (de interesse do Fisco)"_s, info));
    vi->addWidget(mmoInfAdicionais);
    vi->addWidget(new QLabel(u"Informações complementares (de interesse do Contribuinte)"_s, info));
    vi->addWidget(mmoInfComplementares);
    pgcMDFe->addTab(info, u"...Informações Adicionais..."_s);
    pgcMDFe->addTab(montaCTe(), u"...CT-e..."_s);
    pgcMDFe->addTab(montaProduto(), u"...Produto Predominante..."_s);
    campos_ << qMakePair(u"INF_ADICIONAIS"_s, static_cast<QWidget *>(mmoInfAdicionais))
            << qMakePair(u"INF_COMPLEMENTARES"_s, static_cast<QWidget *>(mmoInfComplementares));
    return pgcMDFe;
}

// Builds the list of states crossed on the way. It is a list of rows and not a header column, so
// nothing goes into campos_; the add and remove buttons have handlers of their own.
QWidget *TfrmComposicao::montaPercurso()
{
    auto *pagina = new QWidget(this);
    auto *v = new QVBoxLayout(pagina);
    auto *h = new QHBoxLayout;
    edtUF = caixaCompo(u"edtUF"_s, pagina, false, 2);
    edtUF->setMaximumWidth(60);
    cxbtnAddPercurso = botaoCompo(u"cxbtnAddPercurso"_s, u"Adicionar"_s, pagina);
    cxbtnDelPercurso = botaoCompo(u"cxbtnDelPercurso"_s, u"Remover"_s, pagina);
    h->addWidget(new QLabel(u"UF(s) de percurso"_s, pagina));
    h->addWidget(edtUF);
    h->addWidget(cxbtnAddPercurso);
    h->addWidget(cxbtnDelPercurso);
    h->addStretch();
    v->addLayout(h);
    v->addWidget(new QLabel(u"Informe as UFs de percurso, além das UFs de carregamento e"
                            " descarregamento. Quantidade limitada a 25 UFs."_s,
                            pagina));
    grdPercurso = grade(u"grdPercurso"_s, {u"#"_s, u"UF"_s}, pagina);
    v->addWidget(grdPercurso, 1);
    return pagina;
}

// Builds the toll voucher page. The check box is both a stored column and a switch: toggling it
// calls HabilitaValePedagio, which also runs on each change of main tab.
QWidget *TfrmComposicao::montaValePedagio()
{
    auto *pagina = new QWidget(this);
    auto *f = new QFormLayout(pagina);
    chkValePedagio = new QCheckBox(u"Utiliza Vale Pedágio"_s, pagina);
    chkValePedagio->setObjectName(u"chkValePedagio"_s);
    dbeCnpjForn = caixaNumeroCompo(u"dbeCnpjForn"_s, pagina, 14);
    dbeCnpjPagador = caixaNumeroCompo(u"dbeCnpjPagador"_s, pagina, 14);
    dbeNumCompra = caixaNumeroCompo(u"dbeNumCompra"_s, pagina, 20);
    dbeVrValePed = caixaCompo(u"dbeVrValePed"_s, pagina);
    dbeVrValePed->setAlignment(Qt::AlignRight);
    dbeCiot = caixaNumeroCompo(u"dbeCiot"_s, pagina, 12);
    // One box serves for both kinds of document: a CNPJ has 14 digits and a CPF 11, so 14 covers
    // the longer.
    dbeCnpjCpfCiot = caixaNumeroCompo(u"dbeCnpjCpfCiot"_s, pagina, 14);
    f->addRow(chkValePedagio);
    f->addRow(u"CNPJ Fornecedor"_s, dbeCnpjForn);
    f->addRow(u"CNPJ/CPF Pagador"_s, dbeCnpjPagador);
    f->addRow(u"Nº Pedido de Compra"_s, dbeNumCompra);
    f->addRow(u"Valor Vale Pedágio"_s, dbeVrValePed);
    f->addRow(u"CIOT"_s, dbeCiot);
    f->addRow(u"CNPJ/CPF do CIOT"_s, dbeCnpjCpfCiot);
    marca(dbeVrValePed, "valor");
    campos_ << qMakePair(u"UTILIZA_VALEPEDAGIO"_s, static_cast<QWidget *>(chkValePedagio))
            << qMakePair(u"CNPJ_FORN_VALEPEDAGIO"_s, static_cast<QWidget *>(dbeCnpjForn))
            << qMakePair(u"CNPJ_PAGADOR_VALEPEDAGIO"_s, static_cast<QWidget *>(dbeCnpjPagador))
            << qMakePair(u"NUM_COMPRA_VALEPEDAGIO"_s, static_cast<QWidget *>(dbeNumCompra))
            << qMakePair(u"VR_VALE_PED"_s, static_cast<QWidget *>(dbeVrValePed))
            << qMakePair(u"CIOT"_s, static_cast<QWidget *>(dbeCiot))
            << qMakePair(u"CNPJCPF_CIOT"_s, static_cast<QWidget *>(dbeCnpjCpfCiot));
    return pagina;
}

// Builds a third level of tabs with the transport documents, the cargo insurance and the totals.
// The grid of documents is kept up by its add and remove buttons, while the single fields go
// through campos_.
QWidget *TfrmComposicao::montaCTe()
{
    pgcCTe = new QTabWidget(this);
    pgcCTe->setObjectName(u"pgcCTe"_s);
    auto *docs = new QWidget(pgcCTe);
    auto *g = new QGridLayout(docs);
    cbbTipoTransp = lista(u"cbbTipoTransp"_s, docs, 300);
    // The blank first entry carries an invalid QVariant, so "not chosen" can be told apart from a
    // code.
    cbbTipoTransp->addItem(QString(), QVariant());
    cbbTipoTransp->addItem(u"ETC - Empresa de Transporte de Cargas"_s, 1);
    // The code is not the position: this entry sits at index 2 but carries 3. Reading or selecting
    // must go through the item data, never through currentIndex.
    cbbTipoTransp->addItem(u"CTC - Cooperativa de Transporte de Cargas"_s, 3);
    edtChaveCTe = caixaNumeroCompo(u"edtChaveCTe"_s, docs, 44);
    edtSegCodBarras = caixaNumeroCompo(u"edtSegCodBarras"_s, docs, 36);
    // Starts disabled, since the second bar code applies to documents issued in contingency.
    // Typing or loading a key that ChaveContingencia accepts enables it, through the connection in
    // ligaCampos.
    edtSegCodBarras->setEnabled(false);
    cbbCidadeCTe = lista(u"cbbCidadeCTe"_s, docs, 220);
    cxbtnAddCvAcesso = botaoCompo(u"cxbtnAddCvAcesso"_s, u"Adicionar"_s, docs);
    cxbtnDelCvAcesso = botaoCompo(u"cxbtnDelCvAcesso"_s, u"Remover"_s, docs);
    g->addWidget(new QLabel(u"Tipo do Transportador"_s, docs), 0, 0);
    g->addWidget(cbbTipoTransp, 0, 1, 1, 2);
    g->addWidget(new QLabel(u"Chave de Acesso CT-e"_s, docs), 1, 0);
    g->addWidget(edtChaveCTe, 1, 1, 1, 2);
    g->addWidget(
        new QLabel(u"Segundo Código de Barras (quando CT-e emitido em Contingência)"_s, docs), 2, 0,
        1, 2);
    g->addWidget(edtSegCodBarras, 2, 2);
    g->addWidget(new QLabel(u"Cidade de Descarregamento"_s, docs), 3, 0);
    g->addWidget(cbbCidadeCTe, 3, 1);
    auto *hb = new QHBoxLayout;
    hb->addWidget(cxbtnAddCvAcesso);
    hb->addWidget(cxbtnDelCvAcesso);
    hb->addStretch();
    g->addLayout(hb, 3, 2);
    grdCTe = grade(u"grdCTe"_s, {u"#"_s, u"Cidade"_s, u"Chave de Acesso"_s, u"Seg. Cód. Barras"_s},
                   docs);
    g->addWidget(grdCTe, 4, 0, 1, 3);
    g->addWidget(new QLabel(u"Ao referenciar CT-e, informe os dados do Seguro de Carga."_s, docs),
                 5, 0, 1, 3);
    g->setRowStretch(4, 1);
    pgcCTe->addTab(docs, u"...Documentos..."_s);

    auto *seguro = new QWidget(pgcCTe);
    auto *fs = new QFormLayout(seguro);
    cbbRespSeg = lista(u"cbbRespSeg"_s, seguro, 300);
    cbbRespSeg->addItem(QString(), QVariant());
    cbbRespSeg->addItem(u"Emitente do MDF-e"_s, 1);
    cbbRespSeg->addItem(u"Responsável pela contratação do serviço de transporte (contratante)"_s,
                        2);
    dbeDocRespSeg = caixaNumeroCompo(u"dbeDocRespSeg"_s, seguro, 14);
    dbeNomeSeg = caixaCompo(u"dbeNomeSeg"_s, seguro, false, 100);
    dbeCnpjSeg = caixaNumeroCompo(u"dbeCnpjSeg"_s, seguro, 14);
    dbeApoliceSeg = caixaNumeroCompo(u"dbeApoliceSeg"_s, seguro, 9);
    dbeAverbacaoSeg = caixaNumeroCompo(u"dbeAverbacaoSeg"_s, seguro, 9);
    fs->addRow(u"Responsável pelo Seguro"_s, cbbRespSeg);
    fs->addRow(u"CPF / CNPJ do Responsável"_s, dbeDocRespSeg);
    fs->addRow(u"Nome"_s, dbeNomeSeg);
    fs->addRow(u"CNPJ"_s, dbeCnpjSeg);
    fs->addRow(u"Nº Apólice"_s, dbeApoliceSeg);
    fs->addRow(u"Nº Averbação"_s, dbeAverbacaoSeg);
    pgcCTe->addTab(seguro, u"...Informações do Seguro de Carga..."_s);

    auto *totais = new QWidget(pgcCTe);
    auto *ft = new QFormLayout(totais);
    dbeVrTotalCarga = caixaCompo(u"dbeVrTotalCarga"_s, totais);
    dbePesBruTotal = caixaCompo(u"dbePesBruTotal"_s, totais);
    for (QLineEdit *e : {dbeVrTotalCarga, dbePesBruTotal})
        e->setAlignment(Qt::AlignRight);
    ft->addRow(u"Valor Total da Carga / Mercadorias transportadas"_s, dbeVrTotalCarga);
    ft->addRow(u"Peso Bruto Total da Carga / Mercadorias transportadas"_s, dbePesBruTotal);
    pgcCTe->addTab(totais, u"...Totais..."_s);

    marca(dbeApoliceSeg, "inteiro");
    marca(dbeAverbacaoSeg, "inteiro");
    marca(dbeVrTotalCarga, "valor");
    marca(dbePesBruTotal, "valor");
    // PESBRU is also displayed on the delivery page, in dbePesBru, but of the two boxes this is
    // the one registered for the column. Registering both would give the column two sources.
    campos_ << qMakePair(u"TIPO_TRANSP"_s, static_cast<QWidget *>(cbbTipoTransp))
            << qMakePair(u"RESP_SEG"_s, static_cast<QWidget *>(cbbRespSeg))
            << qMakePair(u"DOC_RESP_SEG"_s, static_cast<QWidget *>(dbeDocRespSeg))
            << qMakePair(u"NOME_SEG"_s, static_cast<QWidget *>(dbeNomeSeg))
            << qMakePair(u"CNPJ_SEG"_s, static_cast<QWidget *>(dbeCnpjSeg))
            << qMakePair(u"APOLICE_SEG"_s, static_cast<QWidget *>(dbeApoliceSeg))
            << qMakePair(u"AVERBACAO_SEG"_s, static_cast<QWidget *>(dbeAverbacaoSeg))
            << qMakePair(u"VR_TOTAL_CARGA"_s, static_cast<QWidget *>(dbeVrTotalCarga))
            << qMakePair(u"PESBRU"_s, static_cast<QWidget *>(dbePesBruTotal));
    return pgcCTe;
}

// Builds the page for the predominant product, numbering the cargo types from their order in the
// array.
QWidget *TfrmComposicao::montaProduto()
{
    auto *pagina = new QWidget(this);
    auto *f = new QFormLayout(pagina);
    cbbTipoCarga = lista(u"cbbTipoCarga"_s, pagina, 260);
    cbbTipoCarga->addItem(QString(), QVariant());
    // The position in this array decides the stored code. A new type belongs at the end: inserted
    // in the middle, it would shift the codes after it and change the meaning of loads already
    // saved.
    const char16_t *const tipos[] = {u"Granel sólido",
                                     u"Granel líquido",
                                     u"Frigorificada",
                                     u"Conteinerizada",
                                     u"Carga Geral",
                                     u"Neogranel",
                                     u"Perigosa (granel sólido)",
                                     u"Perigosa (granel líquido)",
                                     u"Perigosa (carga frigorificada)",
                                     u"Perigosa (conteinerizada)",
                                     u"Perigosa (carga geral)"};
    int codigo = 0;
    for (const char16_t *t : tipos) {
        // The counter rises before use and is padded to two digits with a zero, so the first type
        // becomes "01" and the eleventh "11". The first entry then reads "01 - Granel sólido" with
        // "01" as its data. That data is text, unlike the numeric codes of the combo boxes on the
        // CT-e page, so the leading zero is kept.
        const QString c = QStringLiteral("%1").arg(++codigo, 2, 10, QLatin1Char('0'));
        cbbTipoCarga->addItem(c + u" - "_s + QString::fromUtf16(t), c);
    }
    dbeProdDesc = caixaCompo(u"dbeProdDesc"_s, pagina, false, 120);
    dbeProdEan = caixaNumeroCompo(u"dbeProdEan"_s, pagina, 14);
    dbeProdNcm = caixaNumeroCompo(u"dbeProdNcm"_s, pagina, 8);
    f->addRow(u"Tipo Carga"_s, cbbTipoCarga);
    f->addRow(u"Descrição Produtos Predominante"_s, dbeProdDesc);
    f->addRow(u"Cód. EAN"_s, dbeProdEan);
    f->addRow(u"Cód. NCM"_s, dbeProdNcm);
    campos_ << qMakePair(u"PRODPRED_TIPOCARGA"_s, static_cast<QWidget *>(cbbTipoCarga))
            << qMakePair(u"PRODPRED_DESCPROD"_s, static_cast<QWidget *>(dbeProdDesc))
            << qMakePair(u"PRODPRED_CODEAN"_s, static_cast<QWidget *>(dbeProdEan))
            << qMakePair(u"PRODPRED_NCM"_s, static_cast<QWidget *>(dbeProdNcm));
    return pagina;
}

// Builds the read-out of the MDF-e from a table of labels and columns; showing another column
// takes one more entry in the table. The boxes are collected in camposStatus and not in campos_,
// which keeps them apart from the editable fields.
QWidget *TfrmComposicao::montaStatus()
{
    auto *pagina = new QWidget(this);
    auto *g = new QGridLayout(pagina);
    const std::pair<const char16_t *, const char16_t *> campos[] = {
        {u"MDFe", u"MDFE_NUM"},
        {u"Série", u"MDFE_SERIE"},
        {u"Situação", u"MDFE_SITUACAO_DESC"},
        {u"Protocolo Autorização", u"MDFE_PROTOCOLO"},
        {u"Data Autorização", u"MDFE_DATA_PROTOCOLO"},
        {u"Usuário Autorização", u"MDFE_USUARIO_REGISTRO"},
        {u"Protocolo Encerramento", u"MDFE_PROTOCOLO_ENCERRAMENTO"},
        {u"Data Encerramento", u"MDFE_DATA_ENCERRAMENTO"},
        {u"Usuário Encerramento", u"MDFE_USUARIO_ENCERRAMENTO"},
        {u"Protocolo Cancelamento", u"MDFE_PROTOCOLO_CANCEL"},
        {u"Data Cancelamento", u"MDFE_DATAHORA_PROTOCOLO_CANCEL"},
        {u"Usuário Cancelamento", u"MDFE_USUARIO_CANCEL"},
        {u"Chave de Acesso", u"MDFE_CHAVEACESSO"}};
    int i = 0;
    for (const auto &c : campos) {
        QLineEdit *e = caixaCompo(u"dbe"_s + QString::fromUtf16(c.second), pagina, true);
        // The column name travels with the box, so code going through camposStatus can find the
        // value to show without a second table.
        e->setProperty("coluna", QString::fromUtf16(c.second));
        camposStatus << e;
        // Two label and field pairs share a row. For i = 3 the row is 1, the label goes to column
        // 2 and the field to column 3; for i = 4 it is row 2, columns 0 and 1.
        g->addWidget(new QLabel(QString::fromUtf16(c.first), pagina), i / 2, (i % 2) * 2);
        g->addWidget(e, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    // Gives the spare height to an empty row below the last one. With 13 entries i ends at 13, so
    // row 7 stretches while the last box is in row 6.
    g->setRowStretch(i / 2 + 1, 1);
    return pagina;
}

// Connects actions, buttons and shortcuts to their handlers. It must run once per window, because
// a repeated connect would make each click run its handler twice.
void TfrmComposicao::liga()
{
    // Connects an action to a member function with no arguments and no result. The call goes
    // through ui::guarded, and the member pointer is captured by value because this helper is gone
    // by the time the signal fires.
    const auto acao = [this](QAction *a, void (TfrmComposicao::*f)()) {
        connect(a, &QAction::triggered, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    acao(Novo, &TfrmComposicao::NovoExecute);
    acao(Alterar, &TfrmComposicao::AlterarExecute);
    // Connected with its own lambda, as the helper above takes nothing but members of type void
    // ().
    connect(Salvar, &QAction::triggered, this,
            [this] { ui::guarded([this] { SalvarExecute(); }); });
    acao(Cancelar, &TfrmComposicao::CancelarExecute);
    acao(Excluir, &TfrmComposicao::ExcluirExecute);
    acao(Pesquisar, &TfrmComposicao::PesquisarExecute);
    acao(actIncluir, &TfrmComposicao::actIncluirExecute);
    acao(actAlterar, &TfrmComposicao::actAlterarExecute);
    acao(actExcluir, &TfrmComposicao::actExcluirExecute);
    acao(actImprimir, &TfrmComposicao::actImprimirExecute);
    acao(actTela, &TfrmComposicao::actImpTelaExecute);
    const std::pair<QPushButton *, QAction *> botoes[] = {{btnIncluir, actIncluir},
                                                          {btnAlterar, actAlterar},
                                                          {btnExcluir, actExcluir},
                                                          {btnImprimir, actImprimir},
                                                          {btnTela, actTela}};
    for (const auto &par : botoes) {
        QPushButton *b = par.first;
        QAction *a = par.second;
        // The button triggers the action instead of calling the handler, so button and shortcut
        // share one path, and a disabled action ignores the click.
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        // Copies the enabled state whenever the action changes, so code has to enable or disable
        // the action alone. Setting the button directly would last only until the action's next
        // change.
        connect(a, &QAction::changed, b, [b, a] { b->setEnabled(a->isEnabled()); });
    }
    const auto botao = [this](QPushButton *b, void (TfrmComposicao::*f)()) {
        connect(b, &QPushButton::clicked, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    botao(btnCimaUm, &TfrmComposicao::btnCimaUmClick);
    botao(btnPesqItinerario, &TfrmComposicao::btnPesqItinerarioClick);
    botao(btnBaixoUm, &TfrmComposicao::btnBaixoUmClick);
    botao(btnConfirmarCopia, &TfrmComposicao::btnConfirmarCopiaClick);
    botao(cxbtnAddPercurso, &TfrmComposicao::cxbtnAddPercursoClick);
    botao(cxbtnDelPercurso, &TfrmComposicao::cxbtnDelPercursoClick);
    botao(cxbtnAddCvAcesso, &TfrmComposicao::cxbtnAddCvAcessoClick);
    botao(cxbtnDelCvAcesso, &TfrmComposicao::cxbtnDelCvAcessoClick);
    // Both buttons share one handler; the flag tells it which was pressed, false for "Cob." and
    // true for "Carga".
    connect(btnCob, &QPushButton::clicked, this, [this] { btnCopiaClick(false); });
    connect(btnCarga, &QPushButton::clicked, this, [this] { btnCopiaClick(true); });
    // Drops the typed number along with the panel, so a later copy starts from an empty box, and
    // puts the focus back on the vehicle, since the box that had it is now hidden.
    connect(btnCancelarCopia, &QPushButton::clicked, this, [this] {
        pnlCopia->hide();
        edtCodCopia->clear();
        dblVeiculo->setFocus();
    });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(u"Ctrl+F"_s), this), &QShortcut::activated, this,
            &QWidget::close);
    // Escape, Ctrl+F and the footer button all go through close(), so whatever the window does on
    // closing applies to the three alike.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    const auto ajuda = [this] { TfrmTemplateAjuda::ShowHelp(this); };
    connect(btnAjuda, &QPushButton::clicked, this, ajuda);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ajuda);
}

// Connects the signals that fields emit as their content changes. Unlike button clicks, several of
// these also fire when code changes the field, so the handlers run while data is being loaded too.
void TfrmComposicao::ligaCampos()
{
    // Fires on changes made by code as well: carregaListas empties and refills this box, which
    // moves the index to -1 and then to 0. veiculoEscolhido must therefore cope with no item and
    // with the blank one.
    connect(dblVeiculo, &QComboBox::currentIndexChanged, this,
            [this] { ui::guarded([this] { veiculoEscolhido(); }); });
    // Waits for Enter or for the focus to leave, so the itinerary is not looked up for a
    // half-typed code.
    connect(edtItnCod, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtItnCodExit(); }); });
    connect(chkValePedagio, &QCheckBox::toggled, this, [this] { HabilitaValePedagio(); });
    connect(edtChaveCTe, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (ChaveContingencia(t))
            edtSegCodBarras->setEnabled(true);
    });
    connect(pgcCompo, &QTabWidget::currentChanged, this, [this](int pagina) {
        ui::guarded([this, pagina] {
            // Recomputes only on the delivery page, with a header present, during an insert or a
            // change, and once the header is saved. The test of cab_ comes before its use below.
            // Outside these cases the boxes keep what they show, so merely viewing a load does not
            // alter its header.
            if (pagina == 1 && cab_ && (incluindo_ || alterando_) && cabecalhoGravado_) {
                // Stores the count in the header and not just on screen, so later code that reads
                // cab_ sees the same figure as the box.
                cab_->set(u"QTDENT"_s, logistics::QtdEntrega(db_, cab_->codEmp(), cab_->romId()));
                // Must precede the loop below, which reads both weights back from this same
                // header.
                CalcPesoLiqPesoBruto(db_, *cab_);
                dbeQtdEnt->setText(cab_->texto(u"QTDENT"_s));
                // Each box picks its column by comparing pointers. The format groups thousands and
                // shows three decimals, so 1234.5 appears as 1,234.500 with the separators in
                // force; a weight with no value converts to 0 and shows as zero.
                for (QLineEdit *e : {dbePesLiq, dbePesBru})
                    e->setText(formatFloat(
                        u"#,0.000;-#,0.000"_s,
                        cab_->valor(e == dbePesLiq ? u"PESLIQ"_s : u"PESBRU"_s).toDouble()));
            }
            // Outside the condition, so the voucher fields are brought up to date on every tab
            // change, whatever the page or mode.
            HabilitaValePedagio();
        });
    });
}

// Empties and refills the combo boxes that depend on the current company. Any selection is lost,
// so the values of an open load have to be set again afterwards. The boxes start with a blank
// entry, so that none of them forces a choice.
void TfrmComposicao::carregaListas()
{
    const int company = db::currentCompany();
    TdmItinerario dm(db_);
    dblFilialMDFe->clear();
    // The blank branch carries 0 as its data, while the blank vehicle, driver and city carry an
    // invalid QVariant. Code that tests for "none chosen" must allow for the difference, although
    // toInt() gives 0 for both.
    dblFilialMDFe->addItem(QString(), 0);
    // The list is scoped to the company and the current user, so two users may see different
    // branches here.
    const app::LookupItems filiais =
        app::ComboFiliais(db_, app::lookupScope(db_, company, usuarioCompo()), false);
    for (const app::LookupItem &f : filiais)
        dblFilialMDFe->addItem(f.text, f.code);
    dblVeiculo->clear();
    dblVeiculo->addItem(QString(), QVariant());
    for (const VeiculoRomaneio &v : dm.Veiculos(company))
        dblVeiculo->addItem(v.modelo + u" - "_s + v.placa, v.codVei);
    dblMotorista->clear();
    dblMotorista->addItem(QString(), QVariant());
    for (const ItemLista &m : dm.Motoristas(company))
        dblMotorista->addItem(m.texto, m.codigo);
    // Staff who may ride along replace the free text when there are any.
    const QStringList ajudantes = dm.Ajudantes(company);
    dblAjudante->clear();
    // Set on every load, in both directions: with no names the box takes typed text, and with at
    // least one it goes back to a closed list. Its items carry no data, so the helper's value is
    // the text itself and not a code, unlike the driver.
    dblAjudante->setEditable(ajudantes.isEmpty());
    dblAjudante->addItem(QString());
    dblAjudante->addItems(ajudantes);
    cbbCidadeCTe->clear();
    cbbCidadeCTe->addItem(QString(), QVariant());
    // The city code goes along as item data, so the CT-e page can use the code while the user
    // picks by name.
    for (const ItemLista &c : dm.Cidades(company))
        cbbCidadeCTe->addItem(c.texto, c.codigo);
}

} // namespace tarvo::logistics
