/*
 * Takes one collection route through its receipt: the header is held in cab_, the items in itens_,
 * and the mode flags say whether the route is being created, altered or just looked at.
 * mostraCabecalho copies cab_ to the fields and leCampos copies the editable ones back, so
 * leCampos has to run before a header is written. Item dialogs work on the stored route by its
 * number and call ConsultaItensRecRomaneio to refresh the grid. Saving, cancelling and closing all
 * read the flags before limpaModos clears them. The financial sheets need a route in situation 2
 * or 3.
 */
#include "collection/ui/frm_roma_cob_rec.h"

#include "collection/ui/campos_roma_cob.h"
#include "collection/ui/fichas_financeiras_roma_cob.h"
#include "collection/ui/frm_eveto_roma_cob.h"
#include "collection/ui/frm_roma_cob_rec_lote.h"
#include "collection/ui/janela_cobranca.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/romaneio_cobranca.h"
#include "receivables/tdm_roma_cob.h"
#include "receivables/ui/frm_pesq_viagem.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::collection {

using namespace Qt::StringLiterals;

namespace {

// Holds the window that instancia() returns. The QPointer becomes null by itself when the window
// is destroyed, so callers do not receive a dangling pointer.
QPointer<TfrmRomaCobRec> &abertaRec()
{
    static QPointer<TfrmRomaCobRec> janela;
    return janela;
}

// This pair names the routine in every rights check of the window, so opening, toolbar and saving
// all ask about the same rights.
const QString kSistema = u"Cobrança"_s;
const QString kRotina = u"Recebimento"_s;

// The constructor keeps the module as a reference, so a missing one has to stop here with an error
// instead of being dereferenced.
receivables::TdmRomaCob &moduloDoPrograma()
{
    receivables::TdmRomaCob *dm = receivables::dmRomaCob();
    if (!dm)
        throw Error(u"O módulo de romaneios de cobrança não foi criado."_s);
    return *dm;
}

// textEdited fires for the user's typing and not for setText, so the handler does not call itself.
// setText sends the cursor to the end, hence the restore: typing "x" between A and B gives "AXB"
// with the cursor still at position 2.
void maiusculas(QLineEdit *e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
}

} // namespace

QString TfrmRomaCobRec::Caption()
{
    return u":: Recebimento do Romaneio de Cobrança ::"_s;
}

TfrmRomaCobRec *TfrmRomaCobRec::instancia()
{
    return abertaRec().data();
}

TfrmRomaCobRec::TfrmRomaCobRec(QWidget *parent) : TfrmRomaCobRec(moduloDoPrograma(), parent) {}

TfrmRomaCobRec::TfrmRomaCobRec(receivables::TdmRomaCob &dm, QWidget *parent)
    : QWidget(parent), dm_(dm)
{
    setObjectName(u"frmRomaCobRec"_s);
    setWindowTitle(Caption());
    // The newest window takes the place of any earlier one in instancia().
    abertaRec() = this;
    // monta() creates the widgets and actions that liga() connects, so the order is fixed.
    monta();
    liga();
}

// The pointer is cleared only if it is still this window's; a window created later may have
// replaced it.
TfrmRomaCobRec::~TfrmRomaCobRec()
{
    if (abertaRec() == this)
        abertaRec() = nullptr;
}

void TfrmRomaCobRec::monta()
{
    tlbRec = new QToolBar(this);
    tlbRec->setObjectName(u"tlbRec"_s);
    tlbRec->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Novo = acaoRomaCob(tlbRec, u"Novo"_s, u"Novo"_s, u"Ctrl+N"_s, this);
    Alterar = acaoRomaCob(tlbRec, u"Alterar"_s, u"Alterar"_s, u"Ctrl+A"_s, this);
    Salvar = acaoRomaCob(tlbRec, u"Salvar"_s, u"Salvar"_s, u"Ctrl+S"_s, this);
    Cancelar = acaoRomaCob(tlbRec, u"Cancelar"_s, u"Cancelar"_s, u"Ctrl+C"_s, this);
    Pesquisar = acaoRomaCob(tlbRec, u"Pesquisar"_s, u"Pesquisar"_s, u"Ctrl+P"_s, this);
    // The item actions get no toolbar. Their buttons stand under the grid and are tied to them in
    // liga().
    actIncluir = acaoRomaCob(nullptr, u"actIncluir"_s, u"&Incluir"_s, u"Ctrl+I"_s, this);
    actAlterar = acaoRomaCob(nullptr, u"actAlterar"_s, u"Alte&rar"_s, u"Ctrl+R"_s, this);
    actExcluir = acaoRomaCob(nullptr, u"actExcluir"_s, u"&Excluir"_s, u"Ctrl+E"_s, this);
    btnAjuda = botaoRomaCob(u"btnAjuda"_s, u"Ajuda"_s, this);
    btnFechar = botaoRomaCob(u"btnFechar"_s, u"&Fechar"_s, this);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(montaFichas());
    rodape->addStretch();
    rodape->addWidget(btnAjuda);
    rodape->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tlbRec);
    layout->addWidget(montaPaginas());
    layout->addWidget(montaItens(), 1);
    layout->addLayout(rodape);
    stbRec = barraStatusJanela(this, u"stbRec"_s, QString());
    layout->addWidget(stbRec);
    resize(960, 640);
}

QWidget *TfrmRomaCobRec::montaPaginas()
{
    pgcRec = new QTabWidget(this);
    pgcRec->setObjectName(u"pgcRec"_s);
    auto *dados = new QWidget(pgcRec);
    auto *g = new QGridLayout(dados);
    dbeNumero = caixaRomaCob(u"dbeNumero"_s, dados, true);
    dbeData = caixaRomaCob(u"dbeData"_s, dados);
    dbeData->setEnabled(false);
    dblVendedor = new QComboBox(dados);
    dblVendedor->setObjectName(u"dblVendedor"_s);
    dblVendedor->setMinimumWidth(260);
    dbeDatHorSai = caixaRomaCob(u"dbeDatHorSai"_s, dados, true);
    dbeDatHorChg = caixaRomaCob(u"dbeDatHorChg"_s, dados);
    dbeDatHorChg->setPlaceholderText(u"dd/mm/aaaa hh:mm"_s);
    dbeObsSai = caixaRomaCob(u"dbeObsSai"_s, dados, true);
    dbeObsEnt = caixaRomaCob(u"dbeObsEnt"_s, dados);
    dbeObsEnt->setMaxLength(80);
    maiusculas(dbeObsEnt);
    // label, field, row, column; a field of column 1 alone on its row spans the row.
    struct Linha {
        const char16_t *rotulo;
        QWidget *campo;
        int linha, coluna;
    };
    const Linha linhas[] = {{u"Número", dbeNumero, 0, 0},       {u"Data", dbeData, 0, 2},
                            {u"Vendedor", dblVendedor, 1, 0},    {u"Data Saída", dbeDatHorSai, 2, 0},
                            {u"Data Chegada", dbeDatHorChg, 2, 2}, {u"Obs. Saída", dbeObsSai, 3, 0},
                            {u"Obs. Entrega", dbeObsEnt, 4, 0}};
    for (const Linha &l : linhas) {
        // Rows 1, 3 and 4 hold one field each, which spans columns 1 to 3. Rows 0 and 2 hold two
        // label and field pairs, in columns 0-1 and 2-3, so their fields take one column.
        const bool larga = l.linha == 1 || l.linha >= 3;
        g->addWidget(new QLabel(QString::fromUtf16(l.rotulo), dados), l.linha, l.coluna);
        g->addWidget(l.campo, l.linha, l.coluna + 1, 1, larga ? 3 : 1);
    }
    g->setColumnStretch(3, 1);
    pgcRec->addTab(dados, u"Dad&os Cadastrais"_s);

    auto *despesas = new QWidget(pgcRec);
    auto *fd = new QFormLayout(despesas);
    dbeVlrRetDesp = caixaRomaCob(u"dbeVlrRetDesp"_s, despesas);
    dbeVlrRetDesp->setAlignment(Qt::AlignRight);
    dbeVlrRetDesp->setMaximumWidth(140);
    dbeObsRetDesp = caixaRomaCob(u"dbeObsRetDesp"_s, despesas);
    dbeObsRetDesp->setMaxLength(50);
    maiusculas(dbeObsRetDesp);
    fd->addRow(u"Retirada para Despesa"_s, dbeVlrRetDesp);
    fd->addRow(u"Motivo"_s, dbeObsRetDesp);
    pgcRec->addTab(despesas, u"&Despesas"_s);

    auto *auditoria = new QWidget(pgcRec);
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
    pgcRec->addTab(auditoria, u"Auditoria"_s);
    return pgcRec;
}

QWidget *TfrmRomaCobRec::montaItens()
{
    auto *painel = new QWidget(this);
    auto *layout = new QVBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    // The eight columns are in the order of the cell list in ConsultaItensRecRomaneio, and
    // showEvent renames column 5, so a column moved here must be moved there too.
    dbgItens = new QTableWidget(0, 8, painel);
    dbgItens->setObjectName(u"dbgItens"_s);
    dbgItens->setHorizontalHeaderLabels({u"Filial"_s, u"Num. Pedido"_s, u"Tipo Docto"_s,
                                         u"Série"_s, u"Parcela"_s, u"Nome Fantasia"_s,
                                         u"Ocorrência"_s, u"Obs. Saída"_s});
    dbgItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItens->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgItens->horizontalHeader()->setStretchLastSection(true);
    dbgItens->setColumnWidth(5, 240);
    dbgItens->setColumnWidth(6, 160);
    btnIncluir = botaoRomaCob(u"btnIncluir"_s, u"&Incluir"_s, painel);
    btnAlterar = botaoRomaCob(u"btnAlterar"_s, u"Alte&rar"_s, painel);
    btnExcluir = botaoRomaCob(u"btnExcluir"_s, u"&Excluir"_s, painel);
    btnRecLote = botaoRomaCob(u"btnRecLote"_s, u"Recebimento em &Lote"_s, painel);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnIncluir, btnAlterar, btnExcluir, btnRecLote})
        botoes->addWidget(b);
    botoes->addStretch();
    layout->addWidget(dbgItens, 1);
    layout->addLayout(botoes);
    return painel;
}

QWidget *TfrmRomaCobRec::montaFichas()
{
    auto *painel = new QWidget(this);
    auto *h = new QHBoxLayout(painel);
    h->setContentsMargins(0, 0, 0, 0);
    btnImp = botaoRomaCob(u"btnImp"_s, u"Fic&ha Financeira"_s, painel);
    btnFichaAnalitica = botaoRomaCob(u"btnFichaAnalitica"_s, u"Ficha Financeira Analí&tica"_s,
                                     painel);
    pmFichaAnalitica = new QMenu(btnFichaAnalitica);
    actFichaAnaliticaI = pmFichaAnalitica->addAction(u"Ficha Financeira Analítica I"_s);
    actFichaAnaliticaII = pmFichaAnalitica->addAction(u"Ficha Financeira Analítica II"_s);
    btnFichaAnalitica->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(btnFichaAnalitica, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        pmFichaAnalitica->popup(btnFichaAnalitica->mapToGlobal(p));
    });
    auto *grupo = new QGroupBox(u"Ordenação Ficha Financeira Analítica"_s, painel);
    auto *hg = new QHBoxLayout(grupo);
    rdgOrdenacao = new QButtonGroup(grupo);
    int id = 0;
    for (const QString &texto : {u"Data Pagto"_s, u"Titulo"_s, u"Nome Fantasia"_s}) {
        auto *r = new QRadioButton(texto, grupo);
        // The ids run 0, 1, 2 in the order of the texts and are later cast to OrdemFichaAnalitica,
        // so the texts must keep that enum's order.
        rdgOrdenacao->addButton(r, id++);
        hg->addWidget(r);
    }
    rdgOrdenacao->button(0)->setChecked(true);
    h->addWidget(btnImp);
    h->addWidget(btnFichaAnalitica);
    h->addWidget(grupo);
    return painel;
}

void TfrmRomaCobRec::liga()
{
    // Binds an action to a member function and runs it inside ui::guarded, the path the print and
    // batch buttons take as well.
    const auto acao = [this](QAction *a, void (TfrmRomaCobRec::*f)()) {
        connect(a, &QAction::triggered, this, [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    acao(Novo, &TfrmRomaCobRec::NovoExecute);
    acao(Alterar, &TfrmRomaCobRec::AlterarExecute);
    acao(Salvar, &TfrmRomaCobRec::SalvarExecute);
    acao(Cancelar, &TfrmRomaCobRec::CancelarExecute);
    acao(Pesquisar, &TfrmRomaCobRec::PesquisarExecute);
    acao(actIncluir, &TfrmRomaCobRec::actIncluirExecute);
    acao(actAlterar, &TfrmRomaCobRec::actAlterarExecute);
    acao(actExcluir, &TfrmRomaCobRec::actExcluirExecute);
    // Each button mirrors its action: the click triggers it, and QAction::changed copies enabled
    // and visible back. Code that changes the state therefore touches the action alone. btnRecLote
    // has no action, which is why it is enabled and disabled by hand next to them.
    const std::pair<QPushButton *, QAction *> botoes[] = {
        {btnIncluir, actIncluir}, {btnAlterar, actAlterar}, {btnExcluir, actExcluir}};
    for (const auto &par : botoes) {
        QPushButton *b = par.first;
        QAction *a = par.second;
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::changed, b, [b, a] {
            b->setEnabled(a->isEnabled());
            b->setVisible(a->isVisible());
        });
    }
    connect(btnRecLote, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnRecLoteClick(); }); });
    connect(btnImp, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnImpClick(); }); });
    connect(btnFichaAnalitica, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { ImprimeFichaFinanceiraAnalitica(1); }); });
    connect(actFichaAnaliticaI, &QAction::triggered, this,
            [this] { ui::guarded([this] { ImprimeFichaFinanceiraAnalitica(1); }); });
    connect(actFichaAnaliticaII, &QAction::triggered, this,
            [this] { ui::guarded([this] { ImprimeFichaFinanceiraAnalitica(2); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    // Escape goes through close() like the button, so closeEvent can still ask about a route that
    // was just created.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    const auto ajuda = [this] { TfrmTemplateAjuda::ShowHelp(this); };
    connect(btnAjuda, &QPushButton::clicked, this, ajuda);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ajuda);
}

void TfrmRomaCobRec::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The loading below belongs to the first show; repeating it on a later one would throw away
    // what is being edited.
    if (mostrada_)
        return;
    mostrada_ = true;
    // Two functions are handed over: one checks the user's rights, the other loads the window.
    abreComDireito(
        this,
        [this] {
            // Receiving a route is adding or changing its receipts: a user with neither right
            // does not open it.
            const app::DireitosRotina d = app::DireitosPorRotina(
                dm_.db(), usuarioAtual(), db::currentCompany(), kSistema, kRotina);
            // Either right is enough to open. The strict check runs only when both are missing,
            // and so asks for a right the user is known to lack.
            if (!d.incluir && !d.alterar)
                app::exigeDireitoRotina(dm_.db(), db::currentCompany(), usuarioAtual(), kSistema,
                                        kRotina, app::Direito::Alterar);
        },
        [this] {
            ui::AplicaPermissoesPorRotina(dm_.db(), usuarioAtual(), db::currentCompany(),
                                          kSistema, kRotina, Novo, Alterar, actExcluir);
            // The list of sellers has to be filled before a route is shown, because
            // mostraCabecalho selects the route's seller in it.
            preencheVendedoresRomaCob(dm_.db(), dblVendedor);
            // Must be known before the items are read: ConsultaItensRecRomaneio picks the
            // customer's legal or trade name by this flag. Type 1 means the legal name.
            razaoSocial_ = receivables::TipoExibicaoUsuario(dm_.db(), db::currentCompany(),
                                                            usuarioAtual()) == 1;
            if (razaoSocial_)
                dbgItens->setHorizontalHeaderItem(5, new QTableWidgetItem(u"Razão Social"_s));
            // MostraRomaneio may have chosen a route before the window was first shown. That route
            // is read again; without one, the company's last route is shown.
            if (cab_)
                InstSelectRecRoma(cab_->romId);
            else
                mostraUltimo();
            if (!dm_.adoqryRomaCobOcorr.Active())
                dm_.adoqryRomaCobOcorr.Open();
            pgcRec->setCurrentIndex(0);
            estadoEdicao(false);
            dblVendedor->setEnabled(false);
            // estadoEdicao(false) has just enabled Novo, Alterar and Pesquisar, so a window meant
            // only for looking has to be locked again.
            if (somenteConsulta_)
                MostraRomaneio(cab_ ? cab_->romId : 0);
        });
}

// With no route in the company the number is 0, cab_ stays empty, and both the fields and the grid
// are cleared.
void TfrmRomaCobRec::mostraUltimo()
{
    const int ultimo = receivables::UltimoRomaneioCobranca(dm_.db(), db::currentCompany());
    cab_.reset();
    if (ultimo > 0)
        cab_ = receivables::LeRomaneioCobranca(dm_.db(), db::currentCompany(), ultimo);
    mostraCabecalho();
    ConsultaItensRecRomaneio(cab_ ? cab_->romId : 0);
}

void TfrmRomaCobRec::InstSelectRecRoma(int romId)
{
    // By company and number: another company's route is not this company's to receive.
    cab_ = receivables::LeRomaneioCobranca(dm_.db(), db::currentCompany(), romId);
    // When no route is found cab_ is empty: the fields go blank, and the 0 passed to the next call
    // empties the grid.
    mostraCabecalho();
    ConsultaItensRecRomaneio(cab_ ? cab_->romId : 0);
}

// Shows a route for consultation only. The flag is not among those limpaModos clears, so Novo,
// Alterar and Pesquisar go on refusing. The actions are disabled one by one because a disabled
// toolbar does not disable them, and their shortcuts would still answer.
void TfrmRomaCobRec::MostraRomaneio(int romId)
{
    somenteConsulta_ = true;
    InstSelectRecRoma(romId);
    tlbRec->setEnabled(false);
    for (QAction *a : {Novo, Alterar, Salvar, Cancelar, Pesquisar, actIncluir, actAlterar,
                       actExcluir})
        a->setEnabled(false);
    btnRecLote->setEnabled(false);
}

void TfrmRomaCobRec::mostraCabecalho()
{
    // Without a route a default header stands in, so that every field is overwritten and nothing
    // of the previous route stays on screen. The number is tested on cab_ itself, or the default's
    // would be shown.
    const receivables::CabecalhoRomaneioCobranca c =
        cab_.value_or(receivables::CabecalhoRomaneioCobranca{});
    dbeNumero->setText(cab_ ? QString::number(c.romId) : QString());
    dbeData->setText(c.data.isValid() ? c.data.date().toString(u"dd/MM/yyyy"_s) : QString());
    selecionaVendedorRomaCob(dblVendedor, c.codVend);
    dbeDatHorSai->setText(textoDataHora(c.dathorsai));
    dbeDatHorChg->setText(textoDataHora(c.dathorchg));
    dbeObsSai->setText(c.obssai);
    dbeObsEnt->setText(c.obsent);
    // Null means that no withdrawal was recorded and shows as blank; a recorded zero is shown as
    // an amount.
    dbeVlrRetDesp->setText(c.vlrretdesp.isNull() ? QString()
                                                 : dinheiroRomaCob(c.vlrretdesp.toDouble()));
    dbeObsRetDesp->setText(c.obsretdesp);
    dbeUsuario->setText(c.usuario);
    dbeUsuaIncalt->setText(c.usuaIncalt);
    dbeDtIncalt->setText(c.dtIncalt.isValid() ? c.dtIncalt.toString(u"dd/MM/yyyy HH:mm:ss"_s)
                                              : QString());
}

// Copies back only what the user can edit here; number, route date, departure and departure note
// stay as they are in cab_. An empty withdrawal becomes null, not zero, which keeps it blank when
// shown again.
void TfrmRomaCobRec::leCampos()
{
    if (!cab_)
        return;
    cab_->codVend = vendedorEscolhidoRomaCob(dblVendedor);
    cab_->dathorchg = dataHoraDigitada(dbeDatHorChg->text());
    cab_->obsent = dbeObsEnt->text().toUpper();
    cab_->vlrretdesp = dbeVlrRetDesp->text().trimmed().isEmpty()
                           ? QVariant()
                           : QVariant(valorDigitado(dbeVlrRetDesp->text()));
    cab_->obsretdesp = dbeObsRetDesp->text().toUpper();
}

void TfrmRomaCobRec::ConsultaItensRecRomaneio(int romId)
{
    // While a new route's header is unwritten its number is only proposed, so nothing is read
    // under it. Once actIncluirExecute has written the header, the items are read as for any other
    // route.
    itens_ = romId > 0 && (!incluindo_ || cabecalhoGravado_)
                 ? receivables::ItensRecebimento(dm_.db(), db::currentCompany(), romId)
                 : db::RowSet();
    dbgItens->setRowCount(int(itens_.size()));
    const QString nome = razaoSocial_ ? u"RAZAO_SOCIAL"_s : u"NOME_FANTASIA"_s;
    for (int r = 0; r < int(itens_.size()); ++r) {
        const QStringList celulas = {
            itens_.value(r, u"COD_FIL"_s).toString(), itens_.value(r, u"COD_PED"_s).toString(),
            itens_.value(r, u"TIPO_DOCTO"_s).toString().trimmed(),
            itens_.value(r, u"SERIE"_s).toString().trimmed(),
            itens_.value(r, u"PARCELA"_s).toString(), itens_.value(r, nome).toString().trimmed(),
            itens_.value(r, u"DESCRICAO"_s).toString().trimmed(),
            itens_.value(r, u"OBS"_s).toString().trimmed()};
        for (int c = 0; c < celulas.size(); ++c)
            dbgItens->setItem(r, c, new QTableWidgetItem(celulas[c]));
    }
    // The last row becomes current after each reading, so a deletion right after a refresh acts on
    // the last item unless the user picks another.
    if (!itens_.isEmpty())
        dbgItens->setCurrentCell(int(itens_.size()) - 1, 0);
}

// The two groups are exact opposites: what changes the route works only while editing, what leaves
// it for another only while not.
void TfrmRomaCobRec::estadoEdicao(bool sim)
{
    for (QAction *a : {Salvar, Cancelar, actIncluir, actAlterar, actExcluir})
        a->setEnabled(sim);
    btnRecLote->setEnabled(sim);
    for (QAction *a : {Novo, Alterar, Pesquisar})
        a->setEnabled(!sim);
}

// Called last when saving or cancelling, since the steps before it still read these flags.
void TfrmRomaCobRec::limpaModos()
{
    incluindo_ = alterando_ = incluindoItem_ = alterandoItem_ = cabecalhoGravado_ = false;
}

void TfrmRomaCobRec::NovoExecute()
{
    if (incluindo_ || alterando_ || somenteConsulta_)
        return;
    // Kept so that a cancel can return to the route that was on screen; 0 means there was none.
    anterior_ = cab_ ? cab_->romId : 0;
    receivables::CabecalhoRomaneioCobranca c;
    c.codEmp = db::currentCompany();
    // The route's date and departure are the server's, as every document date.
    c.dathorsai = db::DataHoraServidor(dm_.db());
    c.data = QDateTime(c.dathorsai.date(), QTime());
    // The arrival starts as the route's date at midnight: a departure at 14:35 gives 00:00 of the
    // same day. It is a valid date, so the check for an arrival passes unless the user clears the
    // field.
    c.dathorchg = c.data;
    c.romId = receivables::MaxCodComposicao(dm_.db());
    cab_ = c;
    pgcRec->setCurrentIndex(0);
    estadoEdicao(true);
    Cancelar->setEnabled(false);
    // Has to be set before the items are consulted below, or they would be queried under a number
    // not written yet.
    incluindo_ = true;
    mostraCabecalho();
    ConsultaItensRecRomaneio(c.romId);
    dblVendedor->setEnabled(true);
    dblVendedor->setFocus();
}

void TfrmRomaCobRec::AlterarExecute()
{
    if (!cab_ || incluindo_ || alterando_ || somenteConsulta_)
        return;
    // Refused before any flag is set, so the window stays in consultation and Novo and Pesquisar
    // go on working.
    if (cab_->situacao == u"3"_s) {
        MensagemSistema(u"Romaneio baixado pelo processo automático"_s, u"I"_s);
        for (QAction *a : {actIncluir, actAlterar, actExcluir})
            a->setEnabled(false);
        btnRecLote->setEnabled(false);
        return;
    }
    pgcRec->setCurrentIndex(0);
    alterando_ = true;
    ConsultaItensRecRomaneio(cab_->romId);
    // A recorded arrival stays; an empty one starts at the moment of the alteration.
    if (!dataHoraDigitada(dbeDatHorChg->text()).isValid())
        dbeDatHorChg->setText(textoDataHora(db::DataHoraServidor(dm_.db())));
    dbeDatHorChg->setFocus();
    estadoEdicao(true);
}

// Checks in order and stops at the first failure, bringing the field's tab to the front before
// giving it the focus, since a field on a hidden page would not be seen.
bool TfrmRomaCobRec::ConsistirDadosRecRomaneio()
{
    if (!dataHoraDigitada(dbeDatHorChg->text()).isValid()) {
        MensagemSistema(u"Informe a Data e Hora da Chegada"_s, u"I"_s);
        pgcRec->setCurrentIndex(0);
        dbeDatHorChg->setFocus();
        return false;
    }
    // An amount without a reason is only questioned: a yes lets the save continue with the reason
    // blank.
    if (!dbeVlrRetDesp->text().trimmed().isEmpty() && dbeObsRetDesp->text().trimmed().isEmpty() &&
        !ConfirmacaoSistema(u"Deseja cadastrar em branco o campo Motivo?"_s, u"S"_s)) {
        pgcRec->setCurrentIndex(1);
        dbeObsRetDesp->setFocus();
        return false;
    }
    // Items without an occurrence block the save only when the company's parameter is "N"; with
    // another value they are not even counted.
    if (cab_ && receivables::ParametroOcorrCob(dm_.db(), db::currentCompany()) == u"N"_s &&
        receivables::ItensSemOcorrencia(dm_.db(), db::currentCompany(), cab_->romId) > 0) {
        MensagemSistema(u"Existem pedidos não conferidos"_s, u"I"_s);
        return false;
    }
    return true;
}

// The right asked follows the mode: Incluir for a route being created, Alterar otherwise.
void TfrmRomaCobRec::exigeDireitoGravacao()
{
    app::exigeDireitoRotina(dm_.db(), db::currentCompany(), usuarioAtual(), kSistema, kRotina,
                            incluindo_ ? app::Direito::Incluir : app::Direito::Alterar);
}

void TfrmRomaCobRec::SalvarExecute()
{
    if (!cab_ || !(incluindo_ || alterando_) || !ConsistirDadosRecRomaneio())
        return;
    {
        CursorEsperaRomaCob espera;
        // The right is asked again at the moment of writing, before cab_ or the database is
        // changed.
        exigeDireitoGravacao();
        leCampos();
        // Saving with items puts the route in situation 2, which is what fichaPermitida accepts
        // for printing. A route without items keeps the situation it had.
        if (!itens_.isEmpty())
            cab_->situacao = u"2"_s;
        if (incluindo_)
            cab_->usuario = db::currentNickname();
        else
            cab_->usuaIncalt = db::currentNickname();
        cab_->dtIncalt = db::DataHoraServidor(dm_.db());
        // The last argument is true only for a header not written yet. Novo then Salvar inserts;
        // Novo, Incluir, then Salvar updates, because actIncluirExecute has already inserted it; a
        // save after Alterar updates.
        receivables::GravaCabecalhoRomaneioCobranca(dm_.db(), *cab_,
                                                    incluindo_ && !cabecalhoGravado_);
        // The window leaves editing only after the write has returned, so an exception there keeps
        // the mode and the typed data.
        estadoEdicao(false);
        limpaModos();
        dblVendedor->setEnabled(false);
        mostraCabecalho();
    }
}

void TfrmRomaCobRec::descartaNovo()
{
    // The receipts the event windows wrote go with the route, in one transaction.
    if (incluindo_ && cabecalhoGravado_ && cab_)
        receivables::ExcluiRomaneioCobrancaComRecebimentos(dm_.db(), cab_->codEmp, cab_->romId);
}

void TfrmRomaCobRec::CancelarExecute()
{
    if (!(incluindo_ || alterando_))
        return;
    // The mode is copied because limpaModos clears it before it is used below. descartaNovo reads
    // the same flags, so it too must run before them being cleared.
    const bool novo = incluindo_;
    descartaNovo();
    limpaModos();
    dblVendedor->setEnabled(false);
    if (novo && anterior_ > 0)
        InstSelectRecRoma(anterior_);
    else if (novo)
        mostraUltimo();
    else
        InstSelectRecRoma(cab_->romId);
    estadoEdicao(false);
}

void TfrmRomaCobRec::PesquisarExecute()
{
    if (incluindo_ || alterando_ || somenteConsulta_)
        return;
    // The mode is shared by the search dialog's class and not held by one dialog, so it is set
    // again before each one is built.
    receivables::TfrmRomaCobPesq::ModoChamada() = u"Recebimento"_s;
    receivables::TfrmRomaCobPesq busca(dm_.db(), this);
    if (receivables::TfrmPesqViagem::executa(busca))
        InstSelectRecRoma(busca.romIdEscolhido());
    ConsultaItensRecRomaneio(cab_ ? cab_->romId : 0);
    estadoEdicao(false);
    if (cab_ && cab_->situacao == u"3"_s)
        MensagemSistema(u"Cobrança baixada pelo processo automático"_s, u"I"_s);
}

void TfrmRomaCobRec::actIncluirExecute()
{
    if (!actIncluir->isEnabled() || !cab_)
        return;
    if (vendedorEscolhidoRomaCob(dblVendedor).isNull()) {
        MensagemSistema(u"Informe o vendedor"_s, u"I"_s);
        dblVendedor->setFocus();
        return;
    }
    if (!dataHoraDigitada(dbeDatHorChg->text()).isValid()) {
        MensagemSistema(u"Informe a data da chegada"_s, u"I"_s);
        dbeDatHorChg->setFocus();
        return;
    }
    // The flag covers just this call. Baixa holds a reference to it and lowers it on every way
    // out, an exception from the rights check or the write included.
    incluindoItem_ = true;
    struct Baixa {
        bool &flag;
        ~Baixa() { flag = false; }
    } baixa{incluindoItem_};
    exigeDireitoGravacao();
    leCampos();
    const bool novo = incluindo_ && !cabecalhoGravado_;
    if (novo)
        cab_->usuario = db::currentNickname();
    // The header is written before the event window opens, because that window works on a stored
    // route by its number. On a new route the first inclusion inserts the header and later ones
    // update it.
    receivables::GravaCabecalhoRomaneioCobranca(dm_.db(), *cab_, novo);
    // From here on Salvar updates instead of inserting, the items are read from the database, and
    // abandoning the route has to delete it.
    if (incluindo_)
        cabecalhoGravado_ = true;
    mostraCabecalho();
    TfrmEvetoRomaCob evento(dm_, cab_->romId, TfrmEvetoRomaCob::Modo::Inclusao,
                            [this](int romId) { ConsultaItensRecRomaneio(romId); }, this);
    executaModalRomaCob(evento);
    // Read once more after the dialog closes, whether or not it called back.
    ConsultaItensRecRomaneio(cab_->romId);
}

// Unlike actIncluirExecute this writes no header, since the route is already stored when it has
// items to alter; header changes wait for Salvar.
void TfrmRomaCobRec::actAlterarExecute()
{
    if (!actAlterar->isEnabled())
        return;
    if (!cab_ || dbeNumero->text().trimmed().isEmpty()) {
        MensagemSistema(u"O número do Recebimento não pode estar vazio.\rClick no botão Pesquisa"
                        " para pesquisar um Recebimento válido"_s,
                        u"I"_s);
        return;
    }
    if (vendedorEscolhidoRomaCob(dblVendedor).isNull()) {
        MensagemSistema(u"Informe o vendedor"_s, u"I"_s);
        // Alterar leaves the seller list disabled, and a disabled list cannot take the focus, so
        // it is opened for the missing choice.
        dblVendedor->setEnabled(true);
        dblVendedor->setFocus();
        return;
    }
    if (!dataHoraDigitada(dbeDatHorChg->text()).isValid()) {
        MensagemSistema(u"Informe a data da chegada"_s, u"I"_s);
        dbeDatHorChg->setFocus();
        return;
    }
    alterandoItem_ = true;
    incluindoItem_ = false;
    TfrmEvetoRomaCob evento(dm_, cab_->romId, TfrmEvetoRomaCob::Modo::Alteracao,
                            [this](int romId) { ConsultaItensRecRomaneio(romId); }, this);
    executaModalRomaCob(evento);
    ConsultaItensRecRomaneio(cab_->romId);
}

void TfrmRomaCobRec::actExcluirExecute()
{
    if (!actExcluir->isEnabled() || !cab_)
        return;
    if (itens_.isEmpty()) {
        MensagemSistema(u"Não há ítens a serem excluídos"_s, u"I"_s);
        return;
    }
    // Falls back to the last item when no row is current: with three items that is index 2. The
    // list was found not empty above, so the index is not negative.
    const int r = dbgItens->currentRow() >= 0 ? dbgItens->currentRow() : int(itens_.size()) - 1;
    const receivables::TituloRomaneio t = receivables::TituloDoItem(itens_, r);
    // A title that already has a receipt must stay in the route, so it is tested in the database
    // right before the deletion and not in the rows on screen.
    if (receivables::ItemComRecebimento(dm_.db(), cab_->codEmp, cab_->romId, t)) {
        MensagemSistema(u"Não é permitido excluir este Titulo da Cobrança porque já está em"
                        " processo de baixa"_s,
                        u"I"_s);
        return;
    }
    {
        CursorEsperaRomaCob espera;
        receivables::ExcluiItemComposicao(dm_.db(), cab_->codEmp, cab_->romId, t);
    }
    ConsultaItensRecRomaneio(cab_->romId);
}

void TfrmRomaCobRec::btnRecLoteClick()
{
    if (!btnRecLote->isEnabled() || !cab_)
        return;
    // Only the mode is tested, so a new route is refused even after its header has been written;
    // it must be saved and opened with Alterar first.
    if (incluindo_) {
        MensagemSistema(u"O romaneio está em modo de inclusão\ro recebimento em Lote só é"
                        " permitido quando o romaneio estiver em modo de alteração"_s,
                        u"I"_s);
        return;
    }
    TfrmRomaCobRecLote lote(dm_, cab_->romId, cab_->situacao,
                            [this](int romId) { ConsultaItensRecRomaneio(romId); }, this);
    lote.move(240, 180);
    executaModalRomaCob(lote);
    ConsultaItensRecRomaneio(cab_->romId);
}

// A true result also guarantees that cab_ holds a route, which both print methods rely on when
// they dereference it.
bool TfrmRomaCobRec::fichaPermitida()
{
    if (cab_ && (cab_->situacao == u"2"_s || cab_->situacao == u"3"_s))
        return true;
    MensagemSistema(u"O Documento tem que estar conferido para impressão da ficha financeira"_s,
                    u"I"_s);
    return false;
}

namespace {

RotulosFichaFinanceira rotulosFicha(db::Database &db, const receivables::CabecalhoRomaneioCobranca &c,
                                    const QString &vendedor)
{
    RotulosFichaFinanceira r;
    r.romId = c.romId;
    r.vendedor = vendedor;
    r.data = c.data.date();
    // The time on the sheet is the workstation's clock, whereas the route's own dates come from
    // the server.
    r.hora = QTime::currentTime();
    r.usuario = db.scalar(u"SELECT NOME FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                          {db::currentCompany(), usuarioAtual()})
                    .toString()
                    .trimmed();
    return r;
}

const QString kSemRecebimento = u"Não há pedido recebido por este romaneio"_s;

} // namespace

void TfrmRomaCobRec::btnImpClick()
{
    if (!fichaPermitida())
        return;
    report::Document documento;
    {
        // The notice lives in this block and is gone before the preview opens; the document is
        // built completely inside it.
        Aguarde espera(stbRec);
        espera.mostra(u"Aguarde Pesquisando..."_s);
        const QList<receivables::LinhaFichaFinanceira> linhas =
            receivables::ConsultaRomaLoteFichaFinanc(dm_.db(), cab_->codEmp,
                                                     receivables::Viagem::Cobranca, cab_->romId);
        // A route in the right situation may still have no receipts, and then no empty sheet is
        // shown.
        if (linhas.isEmpty()) {
            MensagemSistema(kSemRecebimento, u"I"_s);
            return;
        }
        documento = Tqrp_Ficha_Financ_RomaCob(
            linhas, receivables::TotalTitulosRomaneio(dm_.db(), cab_->codEmp, cab_->romId),
            rotulosFicha(dm_.db(), *cab_, dblVendedor->currentText()));
    }
    report::ShowPreview(documento, u":: Ficha Financeira Cobrança ::"_s, this);
}

void TfrmRomaCobRec::ImprimeFichaFinanceiraAnalitica(int folha)
{
    if (!fichaPermitida())
        return;
    report::Document documento;
    {
        Aguarde espera(stbRec);
        espera.mostra(u"Aguarde Pesquisando..."_s);
        // checkedId() is -1 when no button is checked; the lower bound turns that into 0, the
        // first order.
        const auto ordem = static_cast<receivables::OrdemFichaAnalitica>(
            std::max(0, rdgOrdenacao->checkedId()));
        const db::RowSet linhas = receivables::RecebimentosFichaAnalitica(
            dm_.db(), cab_->codEmp, cab_->romId, razaoSocial_, ordem);
        if (linhas.isEmpty()) {
            MensagemSistema(kSemRecebimento, u"I"_s);
            return;
        }
        // Both sheets use the same rows; the flag is true for sheet II and false for sheet I.
        documento = Tqrp_Ficha_Financ_RomaCobSint(
            linhas, folha == 2, rotulosFicha(dm_.db(), *cab_, dblVendedor->currentText()));
    }
    report::ShowPreview(documento, u"Ficha Financeira Analítica"_s, this);
}

void TfrmRomaCobRec::closeEvent(QCloseEvent *event)
{
    // A route created here and already written is not left behind half received.
    if (incluindo_ && cabecalhoGravado_) {
        bool fica = false;
        ui::guarded([this, &fica] {
            if (ConfirmacaoSistema(u"O romaneio está em modo de inclusão. Deseja salvá-lo antes"
                                   " de fechar?"_s,
                                   u"S"_s)) {
                SalvarExecute();
                // A save refused by ConsistirDadosRecRomaneio returns with incluindo_ still true,
                // and the window then stays open for the correction. A completed save has cleared
                // the flag.
                fica = incluindo_;
            } else {
                descartaNovo();
            }
        });
        if (fica) {
            event->ignore();
            return;
        }
    }
    limpaModos();
    // Closes the occurrence dataset that showEvent opened, so it does not stay open in the shared
    // module after the window.
    if (dm_.adoqryRomaCobOcorr.Active())
        dm_.adoqryRomaCobOcorr.Close();
    // Cleared at closing and not only in the destructor, because a closed window can exist for a
    // while and instancia() should not return it.
    if (abertaRec() == this)
        abertaRec() = nullptr;
    QWidget::closeEvent(event);
}

} // namespace tarvo::collection
