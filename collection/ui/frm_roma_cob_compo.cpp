/*
 * Drives a window that shows one route at a time, held in cab_ with its items in itens_, and moves
 * it between browsing, including and altering. A header is read into cab_, goes to the fields
 * through mostraCabecalho, and comes back through leCampos just before a write. The mode flags
 * decide whether that write inserts or updates, and whether leaving must delete a route already
 * written by its first item. Item changes go through a modal dialog that calls back to reload the
 * grid. The first showEvent has to run before the window is usable, since it fills the seller list
 * and chooses the name column.
 */
#include "collection/ui/frm_roma_cob_compo.h"

#include "collection/ui/campos_roma_cob.h"
#include "collection/ui/frm_roma_cob_ite.h"
#include "collection/ui/janela_cobranca.h"
#include "collection/ui/qrp_roma_cob_rel.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/composicao_romaneio_cobranca.h"
#include "receivables/romaneio_cobranca.h"
#include "receivables/ui/frm_pesq_viagem.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::collection {

using namespace Qt::StringLiterals;

namespace {

// Holds the registered window in one place. The constructor sets it; closeEvent and the destructor
// clear it, but just when it still points at themselves, so an older window going away does not
// unregister a newer one.
QPointer<TfrmRomaCobCompo> &aberta()
{
    // A QPointer turns null once its widget is destroyed, so instancia() cannot hand out a
    // dangling pointer.
    static QPointer<TfrmRomaCobCompo> janela;
    return janela;
}

// The rights are the routine "Composição"'s; a catalogue that holds the routine only under its
// menu caption gives them there.
QString rotinaComposicao(db::Database &db)
{
    // One matching row is enough for the short name; a count of 0 falls back to the long one.
    const bool curta = db.scalar(u"SELECT COUNT(*) FROM TMENU WHERE SISTEMA = ? AND DESCRICAO = ?"_s,
                                 {u"Cobrança"_s, u"Composição"_s})
                           .toInt() > 0;
    return curta ? u"Composição"_s : u"Composição Romaneio de Cobrança"_s;
}

} // namespace

QString TfrmRomaCobCompo::Caption()
{
    return u":: Composição Romaneio de Cobrança ::"_s;
}

TfrmRomaCobCompo *TfrmRomaCobCompo::instancia()
{
    return aberta().data();
}

TfrmRomaCobCompo::TfrmRomaCobCompo(QWidget *parent)
    : TfrmRomaCobCompo(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The database is kept by reference and must outlive the window. monta comes before liga because
// the connections need the widgets it creates. The sellers and the route are loaded by showEvent,
// not here.
TfrmRomaCobCompo::TfrmRomaCobCompo(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmRomaCobCompo"_s);
    setWindowTitle(Caption());
    // Registered at construction, so instancia() already finds a window that was built but not yet
    // shown.
    aberta() = this;
    monta();
    liga();
}

// Covers a window destroyed without passing through closeEvent, which normally clears the
// registration.
TfrmRomaCobCompo::~TfrmRomaCobCompo()
{
    if (aberta() == this)
        aberta() = nullptr;
}

void TfrmRomaCobCompo::monta()
{
    tlbCompo = new QToolBar(this);
    tlbCompo->setObjectName(u"tlbCompo"_s);
    tlbCompo->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Novo = acaoRomaCob(tlbCompo, u"Novo"_s, u"Novo"_s, u"Ctrl+N"_s, this);
    Alterar = acaoRomaCob(tlbCompo, u"Alterar"_s, u"Alterar"_s, u"Ctrl+A"_s, this);
    Salvar = acaoRomaCob(tlbCompo, u"Salvar"_s, u"Salvar"_s, u"Ctrl+S"_s, this);
    Cancelar = acaoRomaCob(tlbCompo, u"Cancelar"_s, u"Cancelar"_s, u"Ctrl+C"_s, this);
    Excluir = acaoRomaCob(tlbCompo, u"Excluir"_s, u"Excluir"_s, u"Ctrl+E"_s, this);
    // Hidden until the delete right shows it.
    Excluir->setVisible(false);
    Pesquisar = acaoRomaCob(tlbCompo, u"Pesquisar"_s, u"Pesquisar"_s, u"Ctrl+P"_s, this);
    // The item actions are given no toolbar; liga ties them to the buttons below the grid, which
    // trigger them and follow their enabled state.
    actIncluir = acaoRomaCob(nullptr, u"actIncluir"_s, u"Incluir"_s, u"Ctrl+I"_s, this);
    actAlterar = acaoRomaCob(nullptr, u"actAlterar"_s, u"Alterar"_s, u"Ctrl+R"_s, this);
    actExcluir = acaoRomaCob(nullptr, u"actExcluir"_s, u"Excluir"_s, u"Ctrl+X"_s, this);
    // Ctrl+P belongs to "Pesquisar"; two actions on one key would run neither.
    actImprimir = acaoRomaCob(nullptr, u"actImprimir"_s, u"Imprimir"_s, QString(), this);

    pgcCompo = new QTabWidget(this);
    pgcCompo->setObjectName(u"pgcCompo"_s);
    pgcCompo->addTab(montaCabecalho(), u"Dad&os Cadastrais"_s);
    auto *auditoria = new QWidget(pgcCompo);
    auto *fa = new QFormLayout(auditoria);
    dbeUsuario = caixaRomaCob(u"dbeUsuario"_s, auditoria, true);
    dbeUsuaIncalt = caixaRomaCob(u"dbeUsuaIncalt"_s, auditoria, true);
    dbeDtIncalt = caixaRomaCob(u"dbeDtIncalt"_s, auditoria, true);
    fa->addRow(u"Usuário Cadastro"_s, dbeUsuario);
    fa->addRow(u"Usuário Alteração"_s, dbeUsuaIncalt);
    auto *grupo = new QGroupBox(u"Data/Hora de Manipulação"_s, auditoria);
    auto *fg = new QFormLayout(grupo);
    fg->addRow(u"Dt.Hora"_s, dbeDtIncalt);
    fa->addRow(grupo);
    pgcCompo->addTab(auditoria, u"Auditoria"_s);

    btnAjuda = botaoRomaCob(u"btnAjuda"_s, u"Ajuda"_s, this);
    btnFechar = botaoRomaCob(u"btnFechar"_s, u"Fechar"_s, this);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnAjuda);
    rodape->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tlbCompo);
    layout->addWidget(pgcCompo);
    // The stretch of 1 gives the spare height to the grid, while the header tabs keep their own
    // size.
    layout->addWidget(montaItens(), 1);
    layout->addLayout(rodape);
    resize(900, 600);
}

QWidget *TfrmRomaCobCompo::montaCabecalho()
{
    auto *pagina = new QWidget(this);
    auto *g = new QGridLayout(pagina);
    dbeNumero = caixaRomaCob(u"dbeNumero"_s, pagina, true);
    dbeData = caixaRomaCob(u"dbeData"_s, pagina, true);
    dblVendedor = new QComboBox(pagina);
    dblVendedor->setObjectName(u"dblVendedor"_s);
    dblVendedor->setMinimumWidth(260);
    dbeDatHorSai = caixaRomaCob(u"dbeDatHorSai"_s, pagina);
    dbeDatHorSai->setPlaceholderText(u"dd/mm/aaaa hh:mm"_s);
    // Room for the whole date and time, and for the hint that shows how to type them.
    dbeDatHorSai->setMinimumWidth(dbeDatHorSai->fontMetrics().horizontalAdvance(u"dd/mm/aaaa hh:mm"_s) + 24);
    dbeObsSai = caixaRomaCob(u"dbeObsSai"_s, pagina);
    dbeObsSai->setMaxLength(80);
    // setText emits textChanged but not textEdited, so the handler does not call itself. It also
    // sends the cursor to the end, hence the saved position: typing in the middle of a note would
    // otherwise jump after each letter.
    connect(dbeObsSai, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = dbeObsSai->cursorPosition();
        dbeObsSai->setText(t.toUpper());
        dbeObsSai->setCursorPosition(pos);
    });
    g->addWidget(new QLabel(u"Número"_s, pagina), 0, 0);
    g->addWidget(dbeNumero, 0, 1);
    g->addWidget(new QLabel(u"Data"_s, pagina), 0, 2);
    g->addWidget(dbeData, 0, 3);
    g->addWidget(new QLabel(u"Vendedor"_s, pagina), 1, 0);
    g->addWidget(dblVendedor, 1, 1, 1, 3);
    g->addWidget(new QLabel(u"Data/Hora Saída"_s, pagina), 2, 0);
    g->addWidget(dbeDatHorSai, 2, 1);
    g->addWidget(new QLabel(u"Obs. Saída"_s, pagina), 3, 0);
    g->addWidget(dbeObsSai, 3, 1, 1, 3);

    pnlCob = new QGroupBox(u"Código Rom. Cobrança"_s, pagina);
    pnlCob->setObjectName(u"pnlCob"_s);
    auto *hc = new QHBoxLayout(pnlCob);
    edtCodRomCob = caixaRomaCob(u"edtCodRomCob"_s, pnlCob);
    btnConfirmaCob = botaoRomaCob(u"btnConfirmaCob"_s, u"Confirma"_s, pnlCob);
    btnCancelaCob = botaoRomaCob(u"btnCancelaCob"_s, u"Cancelar"_s, pnlCob);
    hc->addWidget(edtCodRomCob);
    hc->addWidget(btnConfirmaCob);
    hc->addWidget(btnCancelaCob);
    // Stays hidden until btnCobClick shows it; CancelarExecute hides it again.
    pnlCob->hide();
    btnCob = botaoRomaCob(u"btnCob"_s, u"Cob."_s, pagina);
    g->addWidget(btnCob, 0, 4);
    g->addWidget(pnlCob, 1, 4, 3, 1);
    g->setColumnStretch(3, 1);
    return pagina;
}

QWidget *TfrmRomaCobCompo::montaItens()
{
    auto *painel = new QWidget(this);
    auto *layout = new QVBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    dbgItens = new QTableWidget(0, 5, painel);
    dbgItens->setObjectName(u"dbgItens"_s);
    dbgItens->setHorizontalHeaderLabels(
        {u"Num. Pedido"_s, u"Parcela"_s, u"Nome Fantasia"_s, u"Tipo"_s, u"Obs"_s});
    dbgItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItens->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgItens->horizontalHeader()->setStretchLastSection(true);
    dbgItens->setColumnWidth(2, 300);
    // Lets eventFilter see the grid's keys before the grid does.
    dbgItens->installEventFilter(this);
    btnIncluir = botaoRomaCob(u"btnIncluir"_s, u"Incluir"_s, painel);
    btnAlterar = botaoRomaCob(u"btnAlterar"_s, u"Alterar"_s, painel);
    btnExcluir = botaoRomaCob(u"btnExcluir"_s, u"Excluir"_s, painel);
    btnImprimir = botaoRomaCob(u"btnImprimir"_s, u"Imprimir"_s, painel);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnIncluir, btnAlterar, btnExcluir, btnImprimir})
        botoes->addWidget(b);
    botoes->addStretch();
    layout->addWidget(dbgItens, 1);
    layout->addLayout(botoes);
    return painel;
}

// Connects widgets to methods, wrapping the actions and the two copy buttons in ui::guarded so
// that they share one way of handling errors. It must run once, after monta; a second run would
// make every click act twice.
void TfrmRomaCobCompo::liga()
{
    // Takes a pointer to a member without arguments, so one helper serves all ten actions.
    const auto acao = [this](QAction *a, void (TfrmRomaCobCompo::*f)()) {
        connect(a, &QAction::triggered, this, [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    acao(Novo, &TfrmRomaCobCompo::NovoExecute);
    acao(Alterar, &TfrmRomaCobCompo::AlterarExecute);
    acao(Salvar, &TfrmRomaCobCompo::SalvarExecute);
    acao(Cancelar, &TfrmRomaCobCompo::CancelarExecute);
    acao(Excluir, &TfrmRomaCobCompo::ExcluirExecute);
    acao(Pesquisar, &TfrmRomaCobCompo::PesquisarExecute);
    acao(actIncluir, &TfrmRomaCobCompo::actIncluirExecute);
    acao(actAlterar, &TfrmRomaCobCompo::actAlterarExecute);
    acao(actExcluir, &TfrmRomaCobCompo::actExcluirExecute);
    acao(actImprimir, &TfrmRomaCobCompo::actImprimirExecute);
    const std::pair<QPushButton *, QAction *> botoes[] = {
        {btnIncluir, actIncluir}, {btnAlterar, actAlterar}, {btnExcluir, actExcluir},
        {btnImprimir, actImprimir}};
    for (const auto &par : botoes) {
        QPushButton *b = par.first;
        QAction *a = par.second;
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        // A button does not follow a QAction by itself. Copying the state on each change lets
        // edicao and VerificaDadosComposicao switch the actions alone.
        connect(a, &QAction::changed, b, [b, a] { b->setEnabled(a->isEnabled()); });
    }
    connect(btnCob, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnCobClick(); }); });
    connect(btnConfirmaCob, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnConfirmaCobClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    // Escape takes the same path as the close button, so closeEvent still discards an unfinished
    // new route.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    const auto ajuda = [this] { TfrmTemplateAjuda::ShowHelp(this); };
    connect(btnAjuda, &QPushButton::clicked, this, ajuda);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ajuda);
}

// Loads on the first show only. Later shows, such as after the window was minimised or hidden,
// return early and keep the route and any edit in progress.
void TfrmRomaCobCompo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrada_)
        return;
    // Set before the loading starts, so a show event that arrives while a message box is up does
    // not load a second time.
    mostrada_ = true;
    ui::guarded([this] {
        ui::AplicaPermissoesPorRotina(db_, usuarioAtual(), db::currentCompany(), u"Cobrança"_s,
                                      rotinaComposicao(db_), Novo, Alterar, Excluir);
        // The sellers must be in the combo before a header is shown, because mostraCabecalho
        // selects one of them by code.
        preencheVendedoresRomaCob(db_, dblVendedor);
        // Must be known before the items are read: ConsultaItensComposicao uses it to choose
        // between RAZAO_SOCIAL and NOME_FANTASIA for the third column.
        razaoSocial_ =
            receivables::TipoExibicaoUsuario(db_, db::currentCompany(), usuarioAtual()) == 1;
        if (razaoSocial_)
            dbgItens->setHorizontalHeaderItem(2, new QTableWidgetItem(u"Razão Social"_s));
        // A route chosen through InstSelectCompo before the window was shown is read again, now
        // with the sellers and the name preference in place; otherwise the latest route opens.
        if (cab_)
            InstSelectCompo(cab_->romId);
        else
            mostraUltimo();
        pgcCompo->setCurrentIndex(0);
        dblVendedor->setEnabled(false);
        btnCob->setEnabled(false);
        VerificaDadosComposicao();
    });
}

// Shows the company's highest numbered route. A result of 0 means there is none: cab_ stays empty,
// the fields go blank and the grid is cleared.
void TfrmRomaCobCompo::mostraUltimo()
{
    // Only the company's own routes: the highest number of all may be another company's.
    const int ultimo = receivables::UltimoRomaneioCobranca(db_, db::currentCompany());
    cab_.reset();
    if (ultimo > 0)
        cab_ = receivables::LeRomaneioCobranca(db_, db::currentCompany(), ultimo);
    mostraCabecalho();
    ConsultaItensComposicao(cab_ ? cab_->romId : 0);
}

// Replaces whatever was shown, including text typed but not saved. When the read finds nothing,
// cab_ is empty and the items are asked for with 0, which clears the grid.
void TfrmRomaCobCompo::InstSelectCompo(int romId)
{
    cab_ = receivables::LeRomaneioCobranca(db_, db::currentCompany(), romId);
    mostraCabecalho();
    ConsultaItensComposicao(cab_ ? cab_->romId : 0);
}

// With no route, a default header stands in, so the same lines blank the fields. The number is
// tested on cab_ itself, as a default header would print its number instead of an empty box.
void TfrmRomaCobCompo::mostraCabecalho()
{
    const receivables::CabecalhoRomaneioCobranca c = cab_.value_or(receivables::CabecalhoRomaneioCobranca{});
    dbeNumero->setText(cab_ ? QString::number(c.romId) : QString());
    dbeData->setText(c.data.isValid() ? c.data.date().toString(u"dd/MM/yyyy"_s) : QString());
    selecionaVendedorRomaCob(dblVendedor, c.codVend);
    dbeDatHorSai->setText(textoDataHora(c.dathorsai));
    dbeObsSai->setText(c.obssai);
    dbeUsuario->setText(c.usuario);
    dbeUsuaIncalt->setText(c.usuaIncalt);
    dbeDtIncalt->setText(c.dtIncalt.isValid() ? c.dtIncalt.toString(u"dd/MM/yyyy HH:mm:ss"_s)
                                              : QString());
}

// Copies back the three values the user can edit; the number, situation and audit stamps are set
// by the callers. Nothing is validated here, so ConsistirDadosComposicao has to pass first.
void TfrmRomaCobCompo::leCampos()
{
    if (!cab_)
        return;
    cab_->codVend = vendedorEscolhidoRomaCob(dblVendedor);
    cab_->dathorsai = dataHoraDigitada(dbeDatHorSai->text());
    // Repeated here because a note put in by setText does not pass through the upper-casing
    // handler.
    cab_->obssai = dbeObsSai->text().toUpper();
}

void TfrmRomaCobCompo::ConsultaItensComposicao(int romId)
{
    // A new route has a number before it has a header row, so until cabecalhoGravado_ is set its
    // items are taken as empty without a query. Example: a new route 58 shows an empty grid, and
    // after its first item writes the header the same call reads the items of 58.
    itens_ = romId > 0 && (!incluindo_ || cabecalhoGravado_)
                 ? receivables::ItensComposicao(db_, db::currentCompany(), romId)
                 : db::RowSet();
    dbgItens->setRowCount(int(itens_.size()));
    for (int r = 0; r < int(itens_.size()); ++r) {
        const QString nome = itens_.value(r, razaoSocial_ ? u"RAZAO_SOCIAL"_s : u"NOME_FANTASIA"_s)
                                 .toString()
                                 .trimmed();
        const QStringList celulas = {itens_.value(r, u"COD_PED"_s).toString(),
                                     itens_.value(r, u"PARCELA"_s).toString(), nome,
                                     itens_.value(r, u"TIPO"_s).toString(),
                                     itens_.value(r, u"OBS"_s).toString().trimmed()};
        for (int c = 0; c < celulas.size(); ++c)
            dbgItens->setItem(r, c, new QTableWidgetItem(celulas[c]));
    }
    // Each reload moves the selection to the last row, so a row selected earlier is not kept.
    if (!itens_.isEmpty())
        dbgItens->setCurrentCell(int(itens_.size()) - 1, 0);
}

// Gives the row that alter and delete act on. Without a valid selection it falls back to the last
// one: with 4 items and currentRow() at -1 the result is 3. With no items it is -1, so callers
// test itens_ for empty first.
int TfrmRomaCobCompo::linhaAtual() const
{
    const int r = dbgItens->currentRow();
    return r >= 0 && r < int(itens_.size()) ? r : int(itens_.size()) - 1;
}

// Keeps two opposite groups of actions: those that work inside an edit and those that work while
// browsing. Printing is in neither group, so each caller sets it separately.
void TfrmRomaCobCompo::edicao(bool sim)
{
    for (QAction *a : {Salvar, Cancelar, actIncluir, actAlterar, actExcluir})
        a->setEnabled(sim);
    for (QAction *a : {Novo, Alterar, Excluir, Pesquisar})
        a->setEnabled(!sim);
}

// Clears every mode at once. Code that still needs a flag, such as descartaNovo or the insert
// choice in SalvarExecute, must run before it.
void TfrmRomaCobCompo::limpaModos()
{
    incluindo_ = alterando_ = cabecalhoGravado_ = salvandoImpressao_ = alterandoItem_ = false;
}

// Puts the actions in their browsing state. With no route shown, altering, deleting and searching
// are off and only a new route can be started.
void TfrmRomaCobCompo::VerificaDadosComposicao()
{
    edicao(false);
    if (!cab_) {
        for (QAction *a : {Alterar, Excluir, Pesquisar})
            a->setEnabled(false);
    }
    // Printing reads the route shown; it stays open in browse.
    actImprimir->setEnabled(cab_.has_value());
}

// Prepares a new route in memory and writes nothing. The header row is created later, by the first
// item or by SalvarExecute, whichever comes first.
void TfrmRomaCobCompo::NovoExecute()
{
    if (incluindo_ || alterando_)
        return;
    // Remembered so that CancelarExecute can return to the route shown before; 0 means there was
    // none.
    anterior_ = cab_ ? cab_->romId : 0;
    receivables::CabecalhoRomaneioCobranca c;
    c.codEmp = db::currentCompany();
    // The route's date and departure are the server's, as every document date.
    c.dathorsai = db::DataHoraServidor(db_);
    // A null time on a valid date becomes midnight, so with the server at 14:35 the departure is
    // proposed as 14:35 and the route's date is that day at 00:00.
    c.data = QDateTime(c.dathorsai.date(), QTime());
    c.romId = receivables::MaxCodComposicao(db_);
    cab_ = c;
    pgcCompo->setCurrentIndex(0);
    edicao(true);
    actImprimir->setEnabled(true);
    // Both flags must be set before ConsultaItensComposicao below, which relies on them to skip
    // the query for a header that is not written yet.
    incluindo_ = true;
    cabecalhoGravado_ = false;
    mostraCabecalho();
    ConsultaItensComposicao(c.romId);
    dblVendedor->setEnabled(true);
    btnCob->setEnabled(false);
    dblVendedor->setFocus();
}

// Opens the shown route for editing unless its situation is 2 or 3. A route in situation 1 may be
// altered, and saving it without printing brings it back to 0.
void TfrmRomaCobCompo::AlterarExecute()
{
    if (!cab_ || incluindo_ || alterando_)
        return;
    if (cab_->situacao == u"2"_s) {
        MensagemSistema(u"Não é permitido alterar esta Cobrança\rPorque já foi Conferido"_s, u"I"_s);
        return;
    }
    if (cab_->situacao == u"3"_s) {
        MensagemSistema(u"Romaneio baixado pelo processo automático, alteração não permitida."_s,
                        u"I"_s);
        return;
    }
    pgcCompo->setCurrentIndex(0);
    alterando_ = true;
    // The header already exists, so the item queries run and actIncluirExecute has nothing to
    // write before its first item.
    cabecalhoGravado_ = true;
    dblVendedor->setEnabled(true);
    dblVendedor->setFocus();
    edicao(true);
    actImprimir->setEnabled(true);
    ConsultaItensComposicao(cab_->romId);
    // This is the one place that enables copying from another route, so the copy starts on a route
    // that is being altered.
    btnCob->setEnabled(true);
}

// Checks the two mandatory fields in order and stops at the first failure. It brings the first tab
// forward before setting the focus, since a field on a hidden tab could not take it.
bool TfrmRomaCobCompo::ConsistirDadosComposicao()
{
    const auto falha = [this](const QString &mensagem, QWidget *campo) {
        MensagemSistema(mensagem, u"I"_s);
        pgcCompo->setCurrentIndex(0);
        campo->setFocus();
        return false;
    };
    if (vendedorEscolhidoRomaCob(dblVendedor).isNull())
        return falha(u"Informe o Vendedor"_s, dblVendedor);
    if (!dataHoraDigitada(dbeDatHorSai->text()).isValid())
        return falha(u"Informe a Data e Hora da Saída"_s, dbeDatHorSai);
    return true;
}

// Writes the header and returns to browsing. It is also the save step of actImprimirExecute and
// btnConfirmaCobClick; outside an edit it writes nothing and just turns the copy button off.
void TfrmRomaCobCompo::SalvarExecute()
{
    if ((incluindo_ || alterando_) && !ConsistirDadosComposicao())
        return;
    {
        CursorEsperaRomaCob espera;
        if (cab_ && (incluindo_ || alterando_)) {
            leCampos();
            // An altered route saved without printing is open again, even one in progress.
            cab_->situacao = salvandoImpressao_ ? u"1"_s : u"0"_s;
            // The author is stamped on a new route and the modifier on an altered one, so altering
            // does not replace who registered it.
            if (incluindo_)
                cab_->usuario = db::currentNickname();
            else
                cab_->usuaIncalt = db::currentNickname();
            cab_->dtIncalt = db::DataHoraServidor(db_);
            // The last argument asks for an insert. It is true for a new route saved before any
            // item; once the first item has written the header, or when altering, it is false and
            // the row is updated.
            receivables::GravaCabecalhoRomaneioCobranca(db_, *cab_,
                                                        incluindo_ && !cabecalhoGravado_);
            edicao(false);
            // Comes after the write, which reads the flags. If the write throws, the modes and
            // buttons stay as they were and the edit is still open.
            limpaModos();
            dblVendedor->setEnabled(false);
            mostraCabecalho();
            VerificaDadosComposicao();
        }
        btnCob->setEnabled(false);
    }
}

// Deletes a new route whose header is already in the database. It does nothing for a route that
// exists in memory alone or is being altered, so it can be called without checking the mode, but
// it must come before limpaModos.
void TfrmRomaCobCompo::descartaNovo()
{
    // The header written by the first item goes with the items, or neither.
    if (incluindo_ && cabecalhoGravado_ && cab_)
        receivables::ExcluiRomaneioCobranca(db_, cab_->codEmp, cab_->romId);
}

// Leaves the edit and reads the database again, which drops the typed values. When altering, items
// added, changed or deleted meanwhile were written at once and remain.
void TfrmRomaCobCompo::CancelarExecute()
{
    // Kept aside because limpaModos clears incluindo_, and the choice of the route to show next
    // depends on it.
    const bool novo = incluindo_;
    descartaNovo();
    limpaModos();
    dblVendedor->setEnabled(false);
    btnCob->setEnabled(false);
    pnlCob->hide();
    // A cancelled new route gives way to the one shown before it, or to the latest one when there
    // was none.
    if (novo && anterior_ > 0)
        InstSelectCompo(anterior_);
    else if (novo)
        mostraUltimo();
    else if (cab_)
        InstSelectCompo(cab_->romId);
    VerificaDadosComposicao();
}

void TfrmRomaCobCompo::ExcluirExecute()
{
    // Visibility is tested as well because this method is public and can be called without the
    // toolbar, where a hidden action would not stop it.
    if (!Excluir->isVisible() || !cab_ || incluindo_ || alterando_)
        return;
    if (cab_->situacao == u"2"_s) {
        MensagemSistema(
            u"Não é permitido excluir este Romaneio.\rPorque o Romaneio já foi Conferido"_s,
            u"I"_s);
        return;
    }
    if (cab_->situacao == u"3"_s) {
        MensagemSistema(u"Romaneio baixado pelo processo automático, exclusão não permitida."_s,
                        u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    receivables::ExcluiRomaneioCobranca(db_, cab_->codEmp, cab_->romId);
    dblVendedor->setEnabled(false);
    mostraUltimo();
    VerificaDadosComposicao();
}

// Asks the user for a route and opens it; a cancelled search keeps the current one.
void TfrmRomaCobCompo::PesquisarExecute()
{
    if (incluindo_ || alterando_)
        return;
    // The mode belongs to the search class and not to one instance, so it is set before the search
    // is built.
    receivables::TfrmRomaCobPesq::ModoChamada() = u"Composição"_s;
    receivables::TfrmRomaCobPesq busca(db_, this);
    if (receivables::TfrmPesqViagem::executa(busca))
        InstSelectCompo(busca.romIdEscolhido());
    // Runs after a cancelled search too, so the grid is refreshed either way.
    ConsultaItensComposicao(cab_ ? cab_->romId : 0);
    VerificaDadosComposicao();
}

// Opens the dialog to add items, first making sure that a header exists for them to belong to.
// Seller and departure must be valid already, because that header may be written here.
void TfrmRomaCobCompo::actIncluirExecute()
{
    if (!actIncluir->isEnabled() || !cab_ || !ConsistirDadosComposicao())
        return;
    // Runs for the first item of a new route only. From here on SalvarExecute updates instead of
    // inserting, and cancelling or closing deletes the route.
    if (incluindo_ && !cabecalhoGravado_) {
        leCampos();
        cab_->situacao = u"0"_s;
        cab_->usuario = db::currentNickname();
        receivables::GravaCabecalhoRomaneioCobranca(db_, *cab_, true);
        // Set after the write, so a write that throws leaves the route marked as not yet stored.
        cabecalhoGravado_ = true;
        mostraCabecalho();
    }
    // An empty item puts the dialog in adding mode. The callback reloads this grid after each
    // title added, while the dialog is still open.
    TfrmRomaCobIte itens(db_, cab_->romId, std::nullopt,
                         [this](int romId) { ConsultaItensComposicao(romId); }, this);
    executaModalRomaCob(itens);
    ConsultaItensComposicao(cab_->romId);
}

void TfrmRomaCobCompo::actAlterarExecute()
{
    if (!actAlterar->isEnabled() || !cab_)
        return;
    if (itens_.isEmpty()) {
        MensagemSistema(u"Não há ítem a ser Alterado"_s, u"I"_s);
        return;
    }
    // Copied before the dialog opens, since its callback reloads itens_ and moves the selection.
    const receivables::TituloRomaneio t = receivables::TituloDoItem(itens_, linhaAtual());
    TfrmRomaCobIte itens(db_, cab_->romId, t,
                         [this](int romId) { ConsultaItensComposicao(romId); }, this);
    alterandoItem_ = true;
    // Clears the flag however the method is left, by exception included, so the window cannot stay
    // marked as altering an item.
    struct Baixa {
        bool &flag;
        ~Baixa() { flag = false; }
    } baixa{alterandoItem_};
    executaModalRomaCob(itens);
    ConsultaItensComposicao(cab_->romId);
}

void TfrmRomaCobCompo::actExcluirExecute()
{
    if (!actExcluir->isEnabled() || !cab_)
        return;
    // Stricter than altering the header: a route printed during an edit is saved as 1, and its
    // items cannot be deleted until it has been saved once without printing, which sets it to 0.
    if (cab_->situacao == u"1"_s || cab_->situacao == u"2"_s) {
        MensagemSistema(u"Não é permitido excluir ítens desta Cobrança.\rPorque a Cobrança está"
                        " em Andamento ou já foi Conferido"_s,
                        u"I"_s);
        return;
    }
    if (itens_.isEmpty()) {
        MensagemSistema(u"Não há ítens a serem excluídos"_s, u"I"_s);
        return;
    }
    receivables::ExcluiItemComposicao(db_, cab_->codEmp, cab_->romId,
                                      receivables::TituloDoItem(itens_, linhaAtual()));
    ConsultaItensComposicao(cab_->romId);
}

// Prints the route shown, from browsing or from an edit. Inside an edit it saves first, because
// the sheet's rows are read from the database and not from the screen.
void TfrmRomaCobCompo::actImprimirExecute()
{
    if (!cab_)
        return;
    // Tested before the save, so a refused print leaves the edit open and the situation unchanged.
    if (itens_.isEmpty()) {
        MensagemSistema(u"Não é possível imprimir esta Cobrança porque não há ítens a serem"
                        " impressos"_s,
                        u"I"_s);
        return;
    }
    if (incluindo_ || alterando_) {
        if (!ConsistirDadosComposicao())
            return;
        // Makes SalvarExecute store situation 1 instead of 0. Printing from browse skips this
        // block, so it does not change the situation here.
        salvandoImpressao_ = true;
        SalvarExecute();
        salvandoImpressao_ = false;
    }
    // Filled after the save, so the note is the one just stored, in upper case.
    RotulosRomaCobRel rotulos;
    rotulos.romId = cab_->romId;
    rotulos.observacao = cab_->obssai;
    rotulos.vendedor = dblVendedor->currentText();
    rotulos.cidade = db_.scalar(u"SELECT CIDADE FROM TEMPRESA WHERE COD_EMP = ?"_s,
                                {cab_->codEmp})
                         .toString();
    report::Document documento;
    {
        CursorEsperaRomaCob espera;
        const db::RowSet linhas = receivables::DadosImpressaoRomaneio(db_, cab_->codEmp, cab_->romId);
        if (linhas.isEmpty()) {
            MensagemSistema(u"Não há registros a serem impressos"_s, u"I"_s);
            return;
        }
        // The document is complete before the preview opens, so the wait cursor's block can end
        // first.
        documento = TqrpRomaCobRel(linhas, rotulos);
    }
    report::ShowPreview(documento, u":: Romaneio de Cobrança ::"_s, this);
}

void TfrmRomaCobCompo::btnCobClick()
{
    pnlCob->show();
    edtCodRomCob->setFocus();
}

// Copies another route into the one shown: saves the current header, checks the number typed, runs
// the copy and closes the window so that the next opening reads fresh data.
void TfrmRomaCobCompo::btnConfirmaCobClick()
{
    if (!cab_)
        return;
    if (ConsistirDadosComposicao())
        SalvarExecute();
    bool ok = false;
    // Spaces around the number are accepted, so " 15 " gives 15; an empty box or "12a" leaves ok
    // false and ends with the message below.
    const int origem = edtCodRomCob->text().trimmed().toInt(&ok);
    if (!ok) {
        MensagemSistema(u"'%1' não é um valor inteiro válido"_s.arg(edtCodRomCob->text()),
                        u"E"_s);
        return;
    }
    // Only a route of this company is copied.
    if (!receivables::LeRomaneioCobranca(db_, db::currentCompany(), origem)) {
        MensagemSistema(u"Romaneio de Cobrança não encontrado"_s, u"I"_s);
        return;
    }
    // The shown route is the target and comes first; the typed one is the source.
    receivables::SP_ERP_COPIA_COB_PARA_COB(db_, cab_->romId, origem);
    MensagemSistema(u"A janela será fechada para atualização dos dados"_s, u"I"_s);
    close();
}

bool TfrmRomaCobCompo::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+Delete would delete the grid's row without the window's checks.
    if (watched == dbgItens && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Discards an unfinished new route before limpaModos clears the flags that identify it. Every way
// of closing through close() comes here, including Escape and the end of a copy.
void TfrmRomaCobCompo::closeEvent(QCloseEvent *event)
{
    ui::guarded([this] { descartaNovo(); });
    limpaModos();
    // A closed window may still exist as an object, so the registration is dropped now instead of
    // waiting for its destruction.
    if (aberta() == this)
        aberta() = nullptr;
    QWidget::closeEvent(event);
}

} // namespace tarvo::collection
