// The billing centre's frame, its start, selection and end pages, the search, the page flow
// and the close request. The pages on the order list are in frm_central_faturamento_paginas.cpp.

#include "sales/ui/frm_central_faturamento.h"

#include "framework/app/address_lookups.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/lookup_lists_movement_types.h"
#include "framework/app/rights.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/grid_layout_store.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/window_opener.h"
#include "receivables/tdm_crp.h"
#include "sales/central_faturamento_desbloqueio.h"
#include "sales/central_faturamento_estoque.h"
#include "sales/central_faturamento_pesquisa.h"
#include "sales/parametros_venda.h"
#include "sales/tdm_venda.h"
#include "sales/ui/frm_pesq_cad_lot_ped.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// The current user's data from the application context, fetched again by each helper or method
// that needs it. A companyCode of 0 is possible, so the callers that need a company handle that
// case by falling back to another source.
db::TRyApplicationContextUserData CentralJanelaUsuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

// The user's column (NOME, APELIDO, CFG_PATHPRINTER_PEDIDO); `coluna` is a fixed name.
QString CentralJanelaCampoUsuario(db::Database &db, const char *coluna)
{
    // The row is found by company and user code. When the context carries no company,
    // db::currentCompany() takes its place, the same fallback the window's constructor uses for
    // the centre itself.
    const db::TRyApplicationContextUserData u = CentralJanelaUsuario();
    // A column name can't be a bound parameter, so `coluna` is joined into the SQL text and must
    // stay a constant written in the code, never something typed or read. The company and user
    // code are bound.
    QSqlQuery q = db.exec(u"SELECT "_s + QLatin1String(coluna) +
                              u" FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                          {u.companyCode ? u.companyCode : db::currentCompany(), u.userCode});
    // A missing row and a blank column count the same: both drop to the session's own data below,
    // so a greeting built with NOME still has the context's name to show when the table has none.
    if (q.next() && !q.value(0).toString().trimmed().isEmpty())
        return q.value(0).toString().trimmed();
    return QString::fromLatin1(coluna) == u"APELIDO"_s ? u.nickname : u.name;
}

// The integer before the first "-" of a combo item's text; 0 for the "all" item.
int CentralJanelaCodigoTexto(const QString &t)
{
    const qsizetype i = t.indexOf(u'-');
    return (i < 0 ? t : t.left(i)).trimmed().toInt();
}

// Reads the code from the visible text, not from item data, so the result depends on how the
// combo's items are written. An empty combo gives 0.
int CentralJanelaCodigoCombo(const QComboBox *combo)
{
    return CentralJanelaCodigoTexto(combo->currentText());
}

} // namespace

// The centre's link to its window: the overrides below add what the screen must show to the base
// class's work. The window is only stored here and must not be used yet, because its constructor
// creates this object before the wait label and the pages exist. The window owns this object
// through central_, so the reference stays valid for as long as it is needed.
CentralFaturamentoJanela::CentralFaturamentoJanela(TfrmCentralFaturamento &janela, db::Database &db,
                                                   int empresa,
                                                   const db::TRyApplicationContextUserData &usuario)
    : CentralFaturamento(db, empresa, usuario), janela_(janela)
{
}

void CentralFaturamentoJanela::ExibeAguarde(bool exibe, const QString &texto)
{
    janela_.ExibeAguarde(exibe, texto);
}

// Called as a run advances: moves the page's bar, lets pending events through and answers whether
// to go on. False means a stop was asked for. Because events are processed in here, clicks and key
// presses can reach the window in the middle of a run, and PedeEncerramento handles that by
// checking executando_ first.
bool CentralFaturamentoJanela::Progresso(PaginaCentralFaturamento pagina, int posicao, int maximo)
{
    if (QProgressBar *barra = janela_.progressoDaPagina(pagina)) {
        // With minimum and maximum both 0 a QProgressBar turns into a busy indicator, so an empty
        // run gets a maximum of 1. The maximum is set before the value, because QProgressBar
        // ignores a value outside its current range.
        barra->setMaximum(std::max(maximo, 1));
        barra->setValue(posicao);
    }
    // The window stays responsive between orders, and a stop asked meanwhile is seen here.
    QApplication::processEvents();
    return !janela_.InterrupcaoPedida();
}

// The base class applies the page's filter first and the total is refreshed after it, so the
// figure belongs to the orders now in view. Going through this override, not straight to the
// dataset filter, is what keeps the total and the holds up to date.
void CentralFaturamentoJanela::FiltraPedidosPagina(PaginaCentralFaturamento pagina, int indice)
{
    CentralFaturamento::FiltraPedidosPagina(pagina, indice);
    janela_.MostraTotal(pagina);
    // Each step of the clerk keeps the centre's holds alive.
    if (cdsPedidos.Active() && !cdsPedidos.IsEmpty())
        RenovaReservasCentral(db(), empresa(), dono());
}

// True when orders are left to work on. Otherwise the clerk is told and the window has already
// moved to the end page when this returns false, so callers make it their last step: code after it
// would act on a page that is no longer current.
bool CentralFaturamentoJanela::VerificaPedidosRestantes()
{
    if (CentralFaturamento::VerificaPedidosRestantes())
        return true;
    MensagemSistema(u"Não há mais pedidos para continuar! Você será direcionado para o final "
                    "deste assistente."_s,
                    u"I"_s);
    // The jump skips the pages in between, so preparations made in their leave hooks don't run for
    // this route.
    janela_.goTo(TfrmCentralFaturamento::jvWizPgcFim, false);
    return false;
}

QString TfrmCentralFaturamento::Caption()
{
    return u":: Central de Faturamento ::"_s;
}

// Builds the window in a fixed order: data modules and centre, wait label, pages, parameters,
// combos, rights, hooks, dates, saved grid layouts, start. Each stage uses what the earlier ones
// made; the combos and grids, for example, exist only after the criaXxx() calls.
TfrmCentralFaturamento::TfrmCentralFaturamento(db::Database &db, QWidget *parent)
    : ui::Wizard(parent), db_(db)
{
    setObjectName(u"TfrmCentralFaturamento"_s);
    setWindowTitle(Caption());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(1125, 618);
    setBackCaption(u"Anterior"_s);
    setDefaultNextCaption(u"Próximo"_s);
    setFinishCaption(u"Concluir"_s);
    setCancelCaption(u"Fechar"_s);

    const db::TRyApplicationContextUserData usuario = CentralJanelaUsuario();
    // A context without a company works with the current one. The centre keeps this value, and the
    // rest of the window reads it back through central_->empresa() so that lookups and rights
    // refer to the same company as the orders.
    const int empresa = usuario.companyCode ? usuario.companyCode : db::currentCompany();
    dm_ = std::make_unique<Tdm_venda>(db_);
    crp_ = std::make_unique<receivables::Tdm_crp>(db_);
    central_ = std::make_unique<CentralFaturamentoJanela>(*this, db_, empresa, usuario);
    // A centre of this user and workstation that ended without giving its orders back.
    LiberaSobrasCentral(db_, empresa, central_->dono());
    // The lists are created after the leftovers are released, so the new centre starts with no
    // orders of its own on hold from an earlier run.
    central_->CriaListas();

    lblAguarde = new QLabel(this);
    lblAguarde->setObjectName(u"lblAguarde"_s);
    lblAguarde->setStyleSheet(u"color: #b00000; font-weight: bold;"_s);
    lblAguarde->setVisible(false);

    // Steps are added in the order of the jvWizPgc constants, which the rest of the window uses as
    // page ids. A new page needs its constant and its addStep at the same position, or hooks,
    // skips and jumps would address the wrong page.
    addStep(u"Início"_s, u"Início"_s, QString(), criaInicio());
    addStep(u"Selecionar Pedidos"_s, u"Selecionar Pedidos"_s,
            u"Selecione os pedidos de venda que deseja finalizar"_s, criaSelecao());
    addStep(u"Data de Entrega"_s, u"Data de Entrega"_s,
            u"Confira e atualize a data de entrega dos pedidos"_s, criaAtualizarDados());
    addStep(u"Validações Financeiras"_s, u"Validações Financeiras"_s,
            u"Realize consultas a Regra de Crédito do cliente e demais validações financeiras"_s,
            criaFinanceiro());
    addStep(u"Regras Comerciais"_s, u"Regras Comerciais"_s,
            u"Verifique quais pedidos estão bloqueados para faturamento de acordo com regras "
            "para valor do pedido, verba comercial, tipo de movimento, data de entrega, entre "
            "outros"_s,
            criaRegrasComerciais());
    addStep(u"Saldo em Estoque"_s, u"Saldo em Estoque"_s,
            u"Valide o saldo em estoque dos produtos"_s, criaEstoque());
    addStep(u"Pedido Complementar"_s, u"Pedido Complementar"_s,
            u"Geração automática do Pedido Complementar dos Pedidos de Venda listados abaixo:"_s,
            criaPedidoComplementar());
    addStep(u"Finalizar Pedidos"_s, u"Finalizar Pedidos"_s,
            u"Nesta tela será realizado o faturamento de todos os pedidos em tela"_s,
            criaFinalizar());
    addStep(u"Fim"_s, u"Fim"_s, QString(), criaFim());
    // Counts through the page constants, so they must stay consecutive from jvWizPgcInicio to
    // jvWizPgcFim. Finishing is switched off on each of them; the end page offers its own two
    // buttons instead.
    for (int id = jvWizPgcInicio; id <= jvWizPgcFim; ++id)
        setFinishEnabled(id, false);
    setBackEnabled(jvWizPgcInicio, false);
    setBackEnabled(jvWizPgcFim, false);
    setNextEnabled(jvWizPgcFim, false);

    // The wait line sits above the pages, under the header.
    if (auto *grade = qobject_cast<QGridLayout *>(layout()))
        grade->addWidget(lblAguarde, 0, 0, 1, grade->columnCount(), Qt::AlignRight | Qt::AlignTop);

    // Cancel asks first; closing the window by code does not.
    if (QPushButton *fechar = cancelButton()) {
        // QWizard ties its cancel button to reject(). Those connections to this window are removed
        // first, otherwise one click would both reject the dialog and ask the question in
        // PedeEncerramento.
        disconnect(fechar, nullptr, this, nullptr);
        connect(fechar, &QPushButton::clicked, this, [this] { PedeEncerramento(); });
    }
    onCancel = [] { return true; };
    setOption(QWizard::HaveHelpButton, true);
    setButtonText(QWizard::HelpButton, u"Ajuda"_s);
    setButtonLayout({QWizard::HelpButton, QWizard::Stretch, QWizard::CustomButton1,
                     QWizard::CustomButton2, QWizard::CustomButton3, QWizard::CancelButton});
    connect(this, &QWizard::helpRequested, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });

    // The parameters at opening.
    const ParametrosVenda pv = ParametrosVenda::le(db_);
    // The stock page is offered only when both parameters are "S"; with either one off it is
    // skipped, and the leave hook of the commercial rules page marks the orders as stock-checked
    // in its place.
    ofereceEstoque_ = pv.VLD_ESTOQ_ITEM == u"S"_s && pv.BLOQ_PED_ESTQ_ZER == u"S"_s;
    ofereceComplementar_ = pv.HAB_GER_AUTO_PED_COMPL == u"S"_s;
    setSkipped(jvWizPgcEstoque, !ofereceEstoque_);
    // Skipped at first even when the parameter offers it: whether any order needs this page is
    // known only after the stock step, where proximoDoEstoque decides again.
    setSkipped(jvWizPgcPedidoComplementar, true);
    cxbtnDesbloquearPedidoFinanceiro->setVisible(pv.HAB_DESB_PED_CRED == u"S"_s);
    setStepSubtitle(jvWizPgcInicio,
                    app::RetornaSaudacao(CentralJanelaCampoUsuario(db_, "NOME"), db_) +
                        u", seja bem vindo a Central de Faturamento do Tarvo!"_s);
    preencheCombos();
    liberaDireitos();
    configuraFluxo();
    cxbtnLimparDataClick();
    ExibeAguarde(false);
    // The layout key is the window's name, a dot and the grid's name, as in
    // "TfrmCentralFaturamento.wwdbgrdFinalizar". closeEvent saves under the same key, so renaming
    // a grid loses the layouts users have stored.
    for (QTableView *g : grades())
        CarregaLayoutGrade(g, objectName() + u"."_s + g->objectName());
    start(jvWizPgcInicio);
}

// The grids whose layout is loaded at opening and saved at closing. A grid left out of this list
// would neither recover nor keep its columns. The pages must be built before the first call, since
// the pointers are set there.
QList<QTableView *> TfrmCentralFaturamento::grades() const
{
    return {wwdbgrdSelecionaPedidos,      wwdbgrdAtualizarDados,
            wwdbgrdValidacoesFinanceiro,  wwdbgrdValidacoesComerciais,
            wwdbgrdItensRegrasComerciais, wwdbgrdSaldoEstoque,
            wwdbgrdItensSaldoEstoque,     wwdbgrdPedidoComplementar,
            wwdbgrdItensPedidoComp,       wwdbgrdFinalizar};
}

TfrmCentralFaturamento::~TfrmCentralFaturamento()
{
    // Whatever way the window goes, its orders go back.
    if (central_ && central_->cdsPedidos.Active() && !central_->cdsPedidos.IsEmpty()) {
        // An exception leaving a destructor would end the program, so a failed release is
        // swallowed here. Nobody is left to answer a message at this point either.
        try {
            DescartaLista();
        } catch (const std::exception &) {
            // The next centre of this workstation gives them back.
        }
    }
    // Members such as central_, with its datasets, are destroyed before Qt deletes the window's
    // child objects. Models detached here can't reach for a dataset that is already gone during
    // that interval.
    for (db::DatasetModel *m : std::as_const(modelos_))
        m->setDataset(nullptr);
}

// Shows or hides the wait line. When hiding, the text argument is ignored and the old text stays
// in the label unseen.
void TfrmCentralFaturamento::ExibeAguarde(bool exibe, const QString &texto)
{
    if (exibe)
        lblAguarde->setText(texto);
    lblAguarde->setVisible(exibe);
    // The callers start blocking work right after this, with no return to the event loop. An
    // ordinary update would be painted only when that work is over, so the label is painted at
    // once.
    if (exibe)
        lblAguarde->repaint();
}

// Maps the centre's own page values to the wizard's page ids, keeping the centre free of the
// wizard's numbering. The switch has no default, so a compiler can warn when a new enum value
// isn't handled; the return after it serves values outside the enum.
int TfrmCentralFaturamento::pagina(PaginaCentralFaturamento p) const
{
    switch (p) {
    case PaginaCentralFaturamento::Selecao:
        return jvWizPgcFiltrarPedidos;
    case PaginaCentralFaturamento::DataEntrega:
        return jvWizPgcAtualizarDados;
    case PaginaCentralFaturamento::Financeiro:
        return jvWizPgcFinanceiro;
    case PaginaCentralFaturamento::RegrasComerciais:
        return jvWizPgcRegrasComerciais;
    case PaginaCentralFaturamento::Estoque:
        return jvWizPgcEstoque;
    case PaginaCentralFaturamento::PedidoComplementar:
        return jvWizPgcPedidoComplementar;
    case PaginaCentralFaturamento::Finalizar:
        return jvWizPgcFinalizar;
    }
    return jvWizPgcFiltrarPedidos;
}

QWidget *TfrmCentralFaturamento::criaInicio()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    lblInicio = new QLabel(u"Através deste assistente será possível realizar todo o processo de "
                           "finalização de pedidos de venda,\r\nseguindo os passos abaixo:"_s,
                           w);
    lblInicio->setObjectName(u"lblInicio"_s);
    lblInicio->setWordWrap(true);
    l->addWidget(lblInicio);
    for (const QString &passo :
         {u"Seleção dos pedidos de venda"_s, u"Atualização da data de entrega"_s,
          u"Validações financeiras"_s, u"Validações de regras comerciais"_s,
          u"Validação do saldo em estoque"_s, u"Geração de pedido complementar"_s,
          u"Finalização dos pedidos de venda"_s}) {
        auto *p = new QLabel(u"•  "_s + passo, w);
        p->setIndent(24);
        l->addWidget(p);
    }
    l->addStretch();
    return w;
}

// Builds the selection page: the filters, the batch box, the marks, the search and the order grid.
// Nothing is searched while it is built; the combos are filled later by preencheCombos, and the
// dates by cxbtnLimparDataClick.
QWidget *TfrmCentralFaturamento::criaSelecao()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    auto *filtros = new QGridLayout;
    l->addLayout(filtros);

    auto *tipo = new QGroupBox(u"Tipo da Data"_s, w);
    auto *tl = new QHBoxLayout(tipo);
    wwrdgTipoData = new QButtonGroup(this);
    wwrdgTipoData->setObjectName(u"wwrdgTipoData"_s);
    rbDataEmissao = new QRadioButton(u"Data de Emissão"_s, tipo);
    rbDataEntrega = new QRadioButton(u"Data de Entrega"_s, tipo);
    // The ids 0 for issue and 1 for delivery are the same values the search puts in tipoData, so
    // the two must be changed together.
    wwrdgTipoData->addButton(rbDataEmissao, 0);
    wwrdgTipoData->addButton(rbDataEntrega, 1);
    rbDataEntrega->setChecked(true);
    tl->addWidget(rbDataEmissao);
    tl->addWidget(rbDataEntrega);
    filtros->addWidget(tipo, 0, 0);

    auto *datas = new QHBoxLayout;
    const auto data = [w](const char *nome) {
        auto *d = new QDateEdit(w);
        d->setObjectName(QString::fromLatin1(nome));
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        return d;
    };
    wwdtpIni = data("wwdtpIni");
    wwdtpFim = data("wwdtpFim");
    cxbtnLimparData = new QPushButton(u"Limpar"_s, w);
    cxbtnLimparData->setObjectName(u"cxbtnLimparData"_s);
    datas->addWidget(new QLabel(u"Data"_s, w));
    datas->addWidget(wwdtpIni);
    datas->addWidget(new QLabel(u"até"_s, w));
    datas->addWidget(wwdtpFim);
    datas->addWidget(cxbtnLimparData);
    datas->addStretch();
    filtros->addLayout(datas, 0, 1);

    const auto combo = [w](const char *nome) {
        auto *c = new QComboBox(w);
        c->setObjectName(QString::fromLatin1(nome));
        c->setMinimumContentsLength(18);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return c;
    };
    cbbFilial = combo("cbbFilial");
    cbbVendedor = combo("cbbVendedor");
    cbbItinerario = combo("cbbItinerario");
    cbbTipoMovto = combo("cbbTipoMovto");
    auto *combos = new QFormLayout;
    combos->addRow(u"Filial"_s, cbbFilial);
    combos->addRow(u"Vendedor"_s, cbbVendedor);
    auto *combos2 = new QFormLayout;
    combos2->addRow(u"Itinerário principal - Cliente"_s, cbbItinerario);
    combos2->addRow(u"Tipo de Movimento"_s, cbbTipoMovto);
    filtros->addLayout(combos, 1, 0);
    filtros->addLayout(combos2, 1, 1);
    filtros->setColumnStretch(2, 1);

    auto *lote = new QGroupBox(u"Lote de Pedidos"_s, w);
    // Two lines: the batch and its buttons, then its itinerary and vehicle; in one line the
    // box would be wider than a 1280-pixel screen leaves.
    auto *ll = new QGridLayout(lote);
    // The batch fields are read-only: they change only through the batch lookup and its clear
    // button, or when the start page is left. That keeps the itinerary and vehicle shown in step
    // with the batch code the search uses.
    const auto edit = [lote](const char *nome, int largura) {
        auto *e = new QLineEdit(lote);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        e->setMinimumWidth(largura);
        return e;
    };
    edtCodLote = edit("edtCodLote", 80);
    edtItinerario = edit("edtItinerario", 180);
    edtVeiculo = edit("edtVeiculo", 160);
    cxbtnPesqLote = new QPushButton(u"Pesquisar Lote"_s, lote);
    cxbtnPesqLote->setObjectName(u"cxbtnPesqLote"_s);
    cxbtnLimparLote = new QPushButton(u"Limpar Lote"_s, lote);
    cxbtnLimparLote->setObjectName(u"cxbtnLimparLote"_s);
    auto *botoesLote = new QHBoxLayout;
    botoesLote->addWidget(edtCodLote);
    botoesLote->addWidget(cxbtnPesqLote);
    botoesLote->addWidget(cxbtnLimparLote);
    botoesLote->addStretch();
    ll->addWidget(new QLabel(u"Cód Lote"_s, lote), 0, 0);
    ll->addLayout(botoesLote, 0, 1, 1, 3);
    ll->addWidget(new QLabel(u"Lote - Itinerário"_s, lote), 1, 0);
    ll->addWidget(edtItinerario, 1, 1);
    ll->addWidget(new QLabel(u"Lote - Veículo"_s, lote), 1, 2);
    ll->addWidget(edtVeiculo, 1, 3);
    ll->setColumnStretch(1, 1);
    ll->setColumnStretch(3, 1);
    l->addWidget(lote);

    auto *marcas = new QGridLayout;
    const auto check = [w](const char *nome, const QString &texto) {
        auto *c = new QCheckBox(texto, w);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    chkSeparacaoCXAPAL = check("chkSeparacaoCXAPAL", u"Separação - CXA/PAL"_s);
    chkPedidosObservacao = check("chkPedidosObservacao", u"Pedidos com observação"_s);
    chkPedidosItensCancelados =
        check("chkPedidosItensCancelados", u"Pedidos com itens cancelados"_s);
    chkPedidosBloqTipoMovto = check("chkPedidosBloqTipoMovto", u"Bloqueados: Tipo de Movimento"_s);
    chkPedidosBloqRegraCredito =
        check("chkPedidosBloqRegraCredito", u"Bloqueados: Regra de Crédito"_s);
    chkPedidosProcesso = check("chkPedidosProcesso", u"Pedidos em Processo"_s);
    marcas->addWidget(chkSeparacaoCXAPAL, 0, 0);
    marcas->addWidget(chkPedidosObservacao, 0, 1);
    marcas->addWidget(chkPedidosItensCancelados, 0, 2);
    marcas->addWidget(chkPedidosBloqTipoMovto, 1, 0);
    marcas->addWidget(chkPedidosBloqRegraCredito, 1, 1);
    marcas->addWidget(chkPedidosProcesso, 1, 2);
    cxbtnPesquisarPedidos = new QPushButton(u"Pesquisar"_s, w);
    cxbtnPesquisarPedidos->setObjectName(u"cxbtnPesquisarPedidos"_s);
    cxbtnPesquisarPedidos->setMinimumWidth(120);
    marcas->setColumnStretch(3, 1);
    l->addLayout(marcas);

    auto *topo = new QHBoxLayout;
    chkSelecionaTodos = check("chkSelecionaTodos", u"Seleciona todos"_s);
    lblTotalPedidos = new QLabel(w);
    lblTotalPedidos->setObjectName(u"lblTotalPedidos"_s);
    lblTotalPedidos->setMinimumWidth(160);
    lblTotalPedidos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The search beside the selection, not after the marks: a 1280-pixel screen holds it so.
    topo->addWidget(cxbtnPesquisarPedidos);
    topo->addSpacing(12);
    topo->addWidget(chkSelecionaTodos);
    topo->addStretch();
    topo->addWidget(lblTotalPedidos);
    l->addLayout(topo);
    wwdbgrdSelecionaPedidos =
        criaGradePedidos(u"wwdbgrdSelecionaPedidos"_s, {u"SELECIONA"_s}, true);
    l->addWidget(wwdbgrdSelecionaPedidos, 1);

    connect(cxbtnLimparData, &QPushButton::clicked, this, [this] { cxbtnLimparDataClick(); });
    connect(cxbtnPesqLote, &QPushButton::clicked, this, [this] { cxbtnPesqLoteClick(); });
    connect(cxbtnLimparLote, &QPushButton::clicked, this, [this] { cxbtnLimparLoteClick(); });
    connect(cxbtnPesquisarPedidos, &QPushButton::clicked, this,
            [this] { cxbtnPesquisarPedidosClick(); });
    // Uses clicked, which fires only on the user's action. With toggled, the setChecked(false)
    // after a search would run the handler too and rewrite SELECIONA in each order just found.
    connect(chkSelecionaTodos, &QCheckBox::clicked, this, [this] { chkSelecionaTodosClick(); });
    return w;
}

QWidget *TfrmCentralFaturamento::criaFim()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    lblFinal = new QLabel(w);
    lblFinal->setObjectName(u"lblFinal"_s);
    lblFinal->setWordWrap(true);
    auto *pergunta = new QLabel(u"O que deseja fazer agora?"_s, w);
    cxbtnVoltar = new QPushButton(u"Voltar ao início"_s, w);
    cxbtnVoltar->setObjectName(u"cxbtnVoltar"_s);
    cxbtnEncerrar = new QPushButton(u"Encerrar"_s, w);
    cxbtnEncerrar->setObjectName(u"cxbtnEncerrar"_s);
    for (QPushButton *b : {cxbtnVoltar, cxbtnEncerrar})
        b->setMinimumWidth(160);
    l->addWidget(lblFinal);
    l->addSpacing(16);
    l->addWidget(pergunta);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(cxbtnVoltar);
    botoes->addWidget(cxbtnEncerrar);
    botoes->addStretch();
    l->addLayout(botoes);
    l->addStretch();
    connect(cxbtnVoltar, &QPushButton::clicked, this, [this] { cxbtnVoltarClick(); });
    // On the end page PedeEncerramento closes without its question, so this button ends the
    // session in one click.
    connect(cxbtnEncerrar, &QPushButton::clicked, this, [this] { PedeEncerramento(); });
    return w;
}

// Fills the four filter combos within the user's lookup scope. One failure stops the remaining
// fills and is shown as a message; the loop after it still gives each combo a first item of code
// 0, so the page stays usable.
void TfrmCentralFaturamento::preencheCombos()
{
    const db::TRyApplicationContextUserData u = CentralJanelaUsuario();
    const app::LookupScope escopo = app::lookupScope(db_, central_->empresa(), u.userCode);
    try {
        PreencheComboFiliais(db_, escopo, true, cbbFilial);
        PreencheComboVendedoresAtivos(db_, escopo, true, cbbVendedor);
        PreencheComboTiposMovimento(db_, escopo, {}, true, true, cbbTipoMovto);
        cbbItinerario->clear();
        PreencheComboItinerarios(db_, escopo, true, cbbItinerario);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
    }
    // Without a scope's "all" item the first item still means every one.
    for (QComboBox *c : {cbbFilial, cbbVendedor, cbbTipoMovto, cbbItinerario}) {
        if (c->count() == 0 || CentralJanelaCodigoTexto(c->itemText(0)) != 0)
            c->insertItem(0, u"000-TODOS"_s);
        c->setCurrentIndex(0);
    }
}

// Enables the shortcuts to other windows according to the user's menu rights. It runs once, at
// opening, so a right changed meanwhile shows only in a new window.
void TfrmCentralFaturamento::liberaDireitos()
{
    const db::TRyApplicationContextUserData u = CentralJanelaUsuario();
    const auto direito = [&](const QString &sistema, int menu, int item) {
        try {
            return app::UsuarioTemAcessoItemMenu(db_, central_->empresa(), u.userCode, 1, menu,
                                                 item, sistema, u"S"_s);
        } catch (const std::exception &) {
            // A check that fails counts as no right: the button is disabled and the window still
            // opens.
            return false;
        }
    };
    cxbtnCadCliente->setEnabled(direito(u"Principal"_s, 1, 6));
    cxbtnTitulosCliente->setEnabled(direito(u"Contas a Receber"_s, 2, 1));
    cxbtnGestaoPedido->setEnabled(direito(u"Vendas"_s, 2, 2));
}

// Sets what happens between pages. A leave hook returning false keeps the clerk on the page.
// Preparation of a page is done in the leave hook of the one before it and only for Next, so going
// back doesn't reset a bar or disable Next again; enter hooks run for either direction and rebuild
// the page's filter.
void TfrmCentralFaturamento::configuraFluxo()
{
    setLeaveHook(jvWizPgcInicio, [this](Direction d) {
        if (d == Direction::Next)
            jvWizPgcInicioNextButtonClick();
        return true;
    });
    setLeaveHook(jvWizPgcFiltrarPedidos, [this](Direction d) {
        // Going back is always allowed; only Next needs a list with at least one selected order.
        return d != Direction::Next || jvWizPgcFiltrarPedidosNextButtonClick();
    });
    setEnterHook(jvWizPgcAtualizarDados, [this](Direction) { entraDataEntrega(); });
    setLeaveHook(jvWizPgcAtualizarDados, [this](Direction d) {
        if (d == Direction::Next)
            preparaValidacao(jvWizPgcFinanceiro);
        return true;
    });
    setEnterHook(jvWizPgcFinanceiro, [this](Direction) {
        entraValidacao(PaginaCentralFaturamento::Financeiro, jvWizPgcFinanceiro);
    });
    setLeaveHook(jvWizPgcFinanceiro, [this](Direction d) {
        if (d == Direction::Next)
            preparaValidacao(jvWizPgcRegrasComerciais);
        return true;
    });
    // The orders that don't go on are released before the page's own filter is set, because the
    // release works on a filter of its own. If it fails, the page isn't set up.
    setEnterHook(jvWizPgcRegrasComerciais, [this](Direction) {
        if (liberaSaidas(PaginaCentralFaturamento::RegrasComerciais))
            entraValidacao(PaginaCentralFaturamento::RegrasComerciais, jvWizPgcRegrasComerciais);
    });
    setLeaveHook(jvWizPgcRegrasComerciais, [this](Direction d) {
        if (d != Direction::Next)
            return true;
        if (ofereceEstoque_) {
            preparaValidacao(jvWizPgcEstoque);
            return true;
        }
        // Without the stock page the orders that passed go on as stock-checked.
        db::Dataset &p = central_->cdsPedidos;
        // Keeps the grid from following the cursor and repainting for each order while the loop
        // walks the list. It must be matched by EnableControls.
        p.DisableControls();
        for (p.First(); !p.Eof(); p.Next()) {
            p.Edit();
            p.FieldByName(u"VALIDACAO_SALDO_ESTOQUE"_s).SetAsString(u"OK"_s);
            p.Post();
        }
        p.First();
        p.EnableControls();
        // The leave hook of the skipped stock page won't run, so the decision about the
        // complementary order page is made from here.
        return proximoDoEstoque();
    });
    setEnterHook(jvWizPgcEstoque, [this](Direction) {
        if (liberaSaidas(PaginaCentralFaturamento::Estoque))
            entraValidacao(PaginaCentralFaturamento::Estoque, jvWizPgcEstoque);
    });
    setLeaveHook(jvWizPgcEstoque,
                 [this](Direction d) { return d != Direction::Next || proximoDoEstoque(); });
    setEnterHook(jvWizPgcPedidoComplementar, [this](Direction) { entraComplementar(); });
    setLeaveHook(jvWizPgcPedidoComplementar, [this](Direction d) {
        if (d == Direction::Next)
            preparaFinalizacao();
        return true;
    });
    setEnterHook(jvWizPgcFinalizar, [this](Direction) { entraFinalizar(); });
    setEnterHook(jvWizPgcFim, [this](Direction) { entraFim(); });
}

// Qt sends a show event again whenever the window is hidden and shown, so mostrado_ limits the
// extra step to the first time. Later shows leave a wait or error line as it was.
void TfrmCentralFaturamento::showEvent(QShowEvent *event)
{
    ui::Wizard::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    // The route and the wait line read as a clerk expects on first sight.
    ExibeAguarde(false);
}

void TfrmCentralFaturamento::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        event->accept();
        TfrmTemplateAjuda::ShowHelp(this);
        return;
    }
    // QDialog answers Escape with reject(), which would skip the question and the check for a
    // running execution. Handling the key here sends it down the same path as the cancel button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        PedeEncerramento();
        return;
    }
    ui::Wizard::keyPressEvent(event);
}

void TfrmCentralFaturamento::closeEvent(QCloseEvent *event)
{
    // The whole list goes back before the window goes.
    if (!DescartaLista()) {
        event->ignore();
        return;
    }
    for (QTableView *g : grades()) {
        try {
            GravaLayoutGrade(g, objectName() + u"."_s + g->objectName());
        } catch (const std::exception &) {
            // An unwritable store keeps the default layout next time.
        }
    }
    ui::Wizard::closeEvent(event);
}

// The common way out for the cancel button, Escape and the end page's button. It returns false
// when the window is to stay open: during an execution, or when the clerk declines.
bool TfrmCentralFaturamento::PedeEncerramento()
{
    // Closing during a run would take the lists away from under the loop that is using them. So a
    // stop after the current order is offered instead, and once it has been accepted the question
    // isn't repeated. The clerk asks to close again when the run is over.
    if (executando_) {
        if (!parar_ &&
            ConfirmacaoSistema(u"Deseja interromper a execução após o pedido atual?"_s, u"N"_s))
            parar_ = true;
        return false;
    }
    if (currentId() != jvWizPgcFim &&
        !ConfirmacaoSistema(CentralJanelaCampoUsuario(db_, "NOME") +
                                u", deseja encerrar a Central de Faturamento?"_s,
                            u"N"_s))
        return false;
    encerrando_ = true;
    close();
    return true;
}

// Gives back the held orders and starts an empty list. False means the release failed and the list
// was kept; callers must then stop, whether they were about to search, close or return to the
// start. With no active list there is nothing to release and the answer is true.
bool TfrmCentralFaturamento::DescartaLista()
{
    db::Dataset &p = central_->cdsPedidos;
    if (!p.Active())
        return true;
    // Clears the page's filter first. The release follows the filter in force, so with it left on,
    // orders hidden from the current page would stay held.
    AplicaFiltroCentral(p, {});
    if (!central_->LiberaPedidos(true))
        return false;
    central_->CriaListas();
    MostraTotal(PaginaCentralFaturamento::Selecao);
    return true;
}

// Runs on each Next from the start page, including after "Voltar ao início", so a new round begins
// with delivery date, today's dates, no batch and unrestricted combos instead of the previous
// round's choices.
void TfrmCentralFaturamento::jvWizPgcInicioNextButtonClick()
{
    rbDataEntrega->setChecked(true);
    cxbtnLimparDataClick();
    for (QComboBox *c : {cbbFilial, cbbVendedor, cbbItinerario, cbbTipoMovto})
        c->setCurrentIndex(0);
    cxbtnLimparLoteClick();
    for (QCheckBox *c : {chkSeparacaoCXAPAL, chkPedidosObservacao, chkPedidosItensCancelados,
                         chkPedidosBloqTipoMovto, chkPedidosBloqRegraCredito})
        c->setChecked(false);
}

void TfrmCentralFaturamento::cxbtnLimparDataClick()
{
    // Today comes from the database server, so a workstation with a wrong clock still proposes the
    // right day. Both ends get the same date, which makes the default search a single day.
    const QDate hoje = db_.serverDateTime().date();
    wwdtpIni->setDate(hoje);
    wwdtpFim->setDate(hoje);
}

void TfrmCentralFaturamento::cxbtnLimparLoteClick()
{
    edtCodLote->clear();
    edtItinerario->clear();
    edtVeiculo->clear();
}

void TfrmCentralFaturamento::cxbtnPesqLoteClick()
{
    // When pesquisaLote is set it replaces the dialog completely, and filling the three batch
    // fields is then its own job.
    if (pesquisaLote) {
        pesquisaLote();
        return;
    }
    TfrmPesqCadLotPed pesquisa(db_, this);
    pesquisa.exec();
    const db::RowSet &lote = pesquisa.LoteEscolhido();
    // An empty result means no batch was chosen; the batch already on the page stays in force.
    if (lote.isEmpty())
        return;
    edtCodLote->setText(lote.value(0, u"COD_LOTE"_s).toString());
    edtItinerario->setText(lote.value(0, u"ITNDES"_s).toString().trimmed());
    edtVeiculo->setText(lote.value(0, u"MODELO"_s).toString().trimmed());
}

void TfrmCentralFaturamento::cxbtnPesquisarPedidosClick()
{
    db::Dataset &p = central_->cdsPedidos;
    if (p.Active() && !p.IsEmpty()) {
        // The old list goes back before the filters are even checked, so a search refused below
        // for its dates or movement type has already emptied the grid. If the release fails, no
        // new search is started and the old orders remain.
        if (!DescartaLista())
            return;
    }
    if (cbbTipoMovto->currentText().toUpper().contains(u"PED RASCUNHO AFV"_s)) {
        MensagemSistema(u"Não é permitido finalizar um pedido Rascunho AFV!"_s, u"I"_s);
        cbbTipoMovto->setCurrentIndex(0);
        cbbTipoMovto->setFocus();
        return;
    }
    // Equal dates pass and search that one day; only an end before the start is refused.
    if (wwdtpFim->date() < wwdtpIni->date()) {
        MensagemSistema(u"Data inicial maior que a final!"_s, u"I"_s);
        wwdtpFim->setFocus();
        return;
    }
    lblTotalPedidos->setVisible(false);
    ExibeAguarde(true, u"Aguarde, pesquisando pedidos..."_s);
    FiltroPesquisaCentral f;
    // The combo codes go in as numbers, 0 standing for the "all" item. The batch goes in as text
    // and is empty when none was chosen.
    f.filial = CentralJanelaCodigoCombo(cbbFilial);
    f.inicio = wwdtpIni->date();
    f.fim = wwdtpFim->date();
    f.tipoData = rbDataEmissao->isChecked() ? 0 : 1;
    f.vendedor = CentralJanelaCodigoCombo(cbbVendedor);
    f.tipoMovto = CentralJanelaCodigoCombo(cbbTipoMovto);
    f.itinerario = CentralJanelaCodigoCombo(cbbItinerario);
    f.lote = edtCodLote->text();
    f.cxaPal = chkSeparacaoCXAPAL->isChecked();
    f.observacao = chkPedidosObservacao->isChecked();
    f.itensCancelados = chkPedidosItensCancelados->isChecked();
    f.bloqTipoMovto = chkPedidosBloqTipoMovto->isChecked();
    f.bloqRegraCredito = chkPedidosBloqRegraCredito->isChecked();
    f.emProcesso = chkPedidosProcesso->isChecked();
    QString erro;
    const bool ok = PesquisaPedidosCentral(*central_, f, erro);
    // Done whether or not the search succeeded, so no condition left from an earlier page can hide
    // orders from the selection grid or from the IsEmpty test below.
    AplicaFiltroCentral(p, {});
    if (!ok) {
        // The wait line isn't hidden on this path: mostraErro has just put the error text in it,
        // and it should remain readable after the message is closed.
        mostraErro(erro);
        MostraTotal(PaginaCentralFaturamento::Selecao);
        return;
    }
    if (p.IsEmpty()) {
        MensagemSistema(u"Não há pedidos para finalizar com os filtros informados!"_s, u"I"_s);
        ExibeAguarde(false);
        return;
    }
    MostraTotal(PaginaCentralFaturamento::Selecao);
    // A new list starts with the box unticked, since a tick left from the last list would say
    // nothing about these orders.
    chkSelecionaTodos->setChecked(false);
    ExibeAguarde(false);
    wwdbgrdSelecionaPedidos->resizeColumnsToContents();
}

void TfrmCentralFaturamento::mostraErro(const QString &texto)
{
    MensagemSistema(texto, u"E"_s);
    QString linha = texto;
    // The message box gets the text with its line break, while the one-line label gets a copy with
    // the carriage return turned into a space: "Falha\rMsg.Original: x" becomes "Falha
    // Msg.Original: x". The line stays until the next ExibeAguarde call.
    ExibeAguarde(true, linha.replace(u"\rMsg.Original: "_s, u" Msg.Original: "_s));
}

// Writes "S" or "N" into each order in view, one Edit and Post per row, then returns to the first.
// Without a list it does nothing. The field written is the one the Next button of this page looks
// at.
void TfrmCentralFaturamento::chkSelecionaTodosClick()
{
    db::Dataset &p = central_->cdsPedidos;
    if (!p.Active() || p.IsEmpty())
        return;
    const QString valor = chkSelecionaTodos->isChecked() ? u"S"_s : u"N"_s;
    p.DisableControls();
    for (p.First(); !p.Eof(); p.Next()) {
        p.Edit();
        p.FieldByName(u"SELECIONA"_s).SetAsString(valor);
        p.Post();
    }
    p.First();
    p.EnableControls();
}

bool TfrmCentralFaturamento::jvWizPgcFiltrarPedidosNextButtonClick()
{
    db::Dataset &p = central_->cdsPedidos;
    if (!p.Active() || p.IsEmpty()) {
        MensagemSistema(u"Não há pedidos para continuar!"_s, u"I"_s);
        return false;
    }
    // Lookup gives a null value when no row has SELECIONA equal to "S". It searches without moving
    // the cursor, so the clerk's current row in the grid stays where it was.
    if (p.Lookup(u"SELECIONA"_s, {u"S"_s}, u"COD_PED"_s).isNull()) {
        MensagemSistema(u"Selecione ao menos um pedido para continuar!"_s, u"I"_s);
        return false;
    }
    return true;
}

// Releases the orders that don't go on to the given page. It narrows the list to the page's
// release conditions and lets LiberaPedidos work on that, so the caller must set the page's own
// filter afterwards. True also covers a page with no such conditions and a list that isn't active.
bool TfrmCentralFaturamento::liberaSaidas(PaginaCentralFaturamento pagina)
{
    const QList<CondicaoFiltroCentral> saidas = CondicoesLiberacaoPaginaCentral(pagina);
    if (saidas.isEmpty() || !central_->cdsPedidos.Active())
        return true;
    AplicaFiltroCentral(central_->cdsPedidos, saidas);
    return central_->LiberaPedidos(true);
}

void TfrmCentralFaturamento::entraDataEntrega()
{
    if (!liberaSaidas(PaginaCentralFaturamento::DataEntrega))
        return;
    central_->FiltraPedidosPagina(PaginaCentralFaturamento::DataEntrega, 0);
    QString erro;
    // The billing records are created for the orders that remain after the release and the filter,
    // so both must come first. On failure the error is shown and the numbering and focus are left
    // out.
    if (!CriaRegistroFaturamento(db_, central_->cdsPedidos, erro)) {
        mostraErro(erro);
        return;
    }
    central_->RenumeraOrdem();
    wwdbgrdAtualizarDados->setFocus();
}

// Resets a validation page before it is entered: Next and the filter buttons off, bar at 0, so the
// clerk can't pass it on the strength of an earlier validation. It knows three pages; an id that
// is neither the financial nor the commercial one gets the stock page's controls.
void TfrmCentralFaturamento::preparaValidacao(int id)
{
    setNextEnabled(id, false);
    QButtonGroup *grupo = id == jvWizPgcFinanceiro         ? wwrdgFiltroValidacoesFinanceiras
                          : id == jvWizPgcRegrasComerciais ? wwrdgFiltroValidacoesRegrasComerciais
                                                           : wwrdgFiltroValidacoesSaldoEstoque;
    for (QAbstractButton *b : grupo->buttons())
        b->setEnabled(false);
    QProgressBar *barra = id == jvWizPgcFinanceiro         ? cxpgbFinanceiro
                          : id == jvWizPgcRegrasComerciais ? cxpgbRegrasComerciais
                                                           : cxpgbSaldoEstoque;
    barra->setValue(0);
}

// Shared entry of the three validation pages: hides the total, selects the "all" filter, numbers
// the orders in view and puts the focus on the validate button. The validation itself waits for
// that button.
void TfrmCentralFaturamento::entraValidacao(PaginaCentralFaturamento p, int id)
{
    QLabel *total = totalDaPagina(p);
    total->setVisible(false);
    QButtonGroup *grupo = id == jvWizPgcFinanceiro         ? wwrdgFiltroValidacoesFinanceiras
                          : id == jvWizPgcRegrasComerciais ? wwrdgFiltroValidacoesRegrasComerciais
                                                           : wwrdgFiltroValidacoesSaldoEstoque;
    {
        // Ticking the "all" button would make the group emit its signals and could run the filter
        // handler a second time. They are blocked just for this block, and the filter is applied
        // explicitly after it.
        const QSignalBlocker quieto(grupo);
        grupo->button(kFiltroCentralTodos)->setChecked(true);
    }
    central_->FiltraPedidosPagina(p, kFiltroCentralTodos);
    central_->RenumeraOrdem();
    QPushButton *validar = id == jvWizPgcFinanceiro         ? cxbtnValidarFinanceiro
                           : id == jvWizPgcRegrasComerciais ? cxbtnValidarRegrasComerciais
                                                            : cxbtnValidarSaldoEstoque;
    validar->setFocus();
    // Stays last because it may move the window to the end page when no order is left.
    central_->VerificaPedidosRestantes();
}

// Chooses the page after the stock step, also when that step was skipped. The complementary page
// is shown only if its filter leaves orders; otherwise it is skipped and the final page is
// prepared here, since the skipped page's leave hook won't do it. It never holds the clerk back,
// so it returns true throughout.
bool TfrmCentralFaturamento::proximoDoEstoque()
{
    if (!ofereceComplementar_) {
        setSkipped(jvWizPgcPedidoComplementar, true);
        preparaFinalizacao();
        return true;
    }
    central_->FiltraPedidosPagina(PaginaCentralFaturamento::PedidoComplementar, 0);
    const bool temPedidos = !central_->cdsPedidos.IsEmpty();
    // Set in both directions, because an earlier pass with other orders may have left the page
    // skipped or open.
    setSkipped(jvWizPgcPedidoComplementar, !temPedidos);
    if (temPedidos) {
        setNextEnabled(jvWizPgcPedidoComplementar, false);
        cxpgbPedidoComplementar->setValue(0);
        cxbtnValidarPedidoComplementar->setEnabled(true);
    } else {
        preparaFinalizacao();
    }
    return true;
}

// Resets the final page before it is entered. Each route there comes through this method: from the
// complementary page's leave hook, or from proximoDoEstoque when that page is skipped.
void TfrmCentralFaturamento::preparaFinalizacao()
{
    setNextEnabled(jvWizPgcFinalizar, false);
    cxpgbFinalizar->setValue(0);
}

void TfrmCentralFaturamento::entraComplementar()
{
    central_->FiltraPedidosPagina(PaginaCentralFaturamento::PedidoComplementar, 0);
    // The items get a filter of their own on this page, separate from the orders' filter.
    // entraFinalizar switches it off again.
    FiltraItensPedidoComplementar(central_->cdsItens);
    central_->RenumeraOrdem();
}

void TfrmCentralFaturamento::entraFinalizar()
{
    // Drops the item filter the complementary page may have left, before anything on the final
    // page looks at the items; otherwise it would see only part of them.
    central_->cdsItens.SetFiltered(false);
    if (!liberaSaidas(PaginaCentralFaturamento::Finalizar))
        return;
    central_->FiltraPedidosPagina(PaginaCentralFaturamento::Finalizar, 0);
    // Enabled on each entry, so a button switched off by an earlier run works again when a new
    // round reaches this page.
    cxbtnFinalizarPedidos->setEnabled(true);
    cxbtnFinalizarPedidos->setFocus();
    central_->VerificaPedidosRestantes();
}

void TfrmCentralFaturamento::entraFim()
{
    lblFinal->setText(CentralJanelaCampoUsuario(db_, "NOME") +
                      u", obrigado por utilizar a Central de Faturamento - Tarvo!"_s);
}

// Starts another round in the same window. The orders are released first, and if that fails the
// clerk stays on the end page with the list intact. The filters are reset later, when the start
// page is left with Next.
void TfrmCentralFaturamento::cxbtnVoltarClick()
{
    if (!DescartaLista())
        return;
    goTo(jvWizPgcInicio, false);
}

} // namespace tarvo::sales
