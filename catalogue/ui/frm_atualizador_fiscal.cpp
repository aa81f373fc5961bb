/*
 * Leads the user through a fiscal update of products in four tabs (operation, tax data, product
 * filter, confirmation) and then runs it. The window handles steps 1 and 2 itself; steps 3 and 4
 * are pages that share its dados_, where the operation, the model, the work rows and the filter
 * are gathered. Buttons and tab clicks both end in ativaPasso(), which prepares the step shown.
 * Advancing from steps 1 and 2 sets passo1_ and passo2_, and going back to a step clears its flag.
 * actSalvarExecute() hands these flags, together with step 3's own, to the run.
 */
#include "catalogue/ui/frm_atualizador_fiscal.h"

#include "catalogue/fiscal_updater_run.h"
#include "catalogue/ui/fiscal_updater_selection_page.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/grid_modal_helpers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_frame.h"
#include "framework/ui/window_opener.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::catalogue {

namespace {

// Masks for formatFloat(). The digit in each name is the number of decimals shown.
const QString mascara2 = QStringLiteral("#,##0.00");
const QString mascara4 = QStringLiteral("#,####0.0000");
const QString mascara3 = QStringLiteral("#,###0.000");

// Runs an event handler and keeps its exceptions from leaving through Qt's event loop, which can't
// carry them. An Error becomes a message of type "E"; anything else goes to the application's
// handler. A return inside the handler leaves just the lambda, and the code after guarded() still
// runs once an Error has been shown.
template <typename F> void guarded(F &&handler)
{
    try {
        handler();
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    } catch (...) {
        ui::TarvoApplication::handleEscapedException(std::current_exception());
    }
}

// The code of the box's choice; empty when none.
QString codigo(const QComboBox *box)
{
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

// Chooses the code; a code not in the list leaves the box empty.
void selecionaCodigo(QComboBox *box, const QString &code)
{
    box->setCurrentIndex(code.isEmpty() ? -1 : box->findData(code));
}

QString valorTexto(const QVariant &v, const QString &mascara)
{
    return formatFloat(mascara, v.toDouble());
}

} // namespace

TfrmAtualizadorFiscalProd::TfrmAtualizadorFiscalProd(QWidget *parent)
    : TfrmAtualizadorFiscalProd(db::TRyApplicationContext::ADOConnection(), db::currentCompany(),
                                parent)
{
}

// Builds the fields of steps 1 and 2, then the pages of steps 3 and 4, the tabs, the connections
// and the footer. carregaListas() waits for FormShow().
TfrmAtualizadorFiscalProd::TfrmAtualizadorFiscalProd(db::Database &db, int empresa, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), empresa_(empresa)
{
    ui::registraInstanciaUnica(QStringLiteral("TfrmAtualizadorFiscalProd"), this);
    setObjectName(QStringLiteral("frmAtualizadorFiscalProd"));
    setWindowTitle(QStringLiteral(":: Atualizador Fiscal de Produtos ::"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowTitleHint);

    auto *layout = new QVBoxLayout(body());
    dxTabContainerDockSite2 = new QTabWidget(body());
    dxTabContainerDockSite2->setObjectName(QStringLiteral("dxTabContainerDockSite2"));
    layout->addWidget(dxTabContainerDockSite2, 1);

    dockpnlOperacao = new QWidget(dxTabContainerDockSite2);
    dockpnlOperacao->setObjectName(QStringLiteral("dockpnlOperacao"));
    dockpnlDadosTrib = new QWidget(dxTabContainerDockSite2);
    dockpnlDadosTrib->setObjectName(QStringLiteral("dockpnlDadosTrib"));
    montaPasso1(dockpnlOperacao);
    montaPasso2(dockpnlDadosTrib);

    // Both pages keep a reference to dados_, and the confirmation page also takes the filter
    // page's dataset, so the filter page has to exist first.
    paginaFiltro = new FiscalUpdaterSelectionPage(db_, empresa_, dados_, dxTabContainerDockSite2);
    paginaFiltro->passoAtivo = [this] { return passoAtivo(); };
    dockpnlFiltro = paginaFiltro;
    dockpnlFiltro->setObjectName(QStringLiteral("dockpnlFiltro"));
    paginaConfirmacao = new FiscalUpdaterConfirmationPage(
        db_, empresa_, dados_, paginaFiltro->adodtsFiltros(), dxTabContainerDockSite2);
    dockpnlConfirmacao = paginaConfirmacao;
    dockpnlConfirmacao->setObjectName(QStringLiteral("dockpnlConfirmacao"));

    // The steps' content is wider and taller than the window may be: the pages scroll.
    dxTabContainerDockSite2->addTab(ui::scrolled(dockpnlOperacao), QStringLiteral("Operação"));
    dxTabContainerDockSite2->addTab(ui::scrolled(dockpnlDadosTrib),
                                    QStringLiteral("Dados Tributários"));
    dxTabContainerDockSite2->addTab(ui::scrolled(dockpnlFiltro),
                                    QStringLiteral("Regra de Aplicação"));
    dxTabContainerDockSite2->addTab(ui::scrolled(dockpnlConfirmacao),
                                    QStringLiteral("Confirmação"));
    // Connected after the tabs are added: QTabWidget makes the first added page current and
    // signals it, and an activation at that moment would run before the footer widgets exist. The
    // first activation comes from FormShow() instead.
    connect(dxTabContainerDockSite2, &QTabWidget::currentChanged, this,
            [this](int indice) { ativaPasso(indice); });

    connect(paginaFiltro, &FiscalUpdaterSelectionPage::avancar, this, [this] { mostraPasso(3); });
    connect(paginaFiltro, &FiscalUpdaterSelectionPage::retornar, this,
            [this] { btnRetornarFiltroClick(); });
    connect(paginaFiltro, &FiscalUpdaterSelectionPage::quantidadeProdutos, this,
            [this](const QString &texto, int quantidade) {
                lblQtdProdutos->setText(texto);
                paginaConfirmacao->atualizaQuantidade(quantidade);
            });
    connect(paginaConfirmacao, &FiscalUpdaterConfirmationPage::retornar, this,
            [this] { btnRetornarConfirmacaoClick(); });
    connect(paginaConfirmacao, &FiscalUpdaterConfirmationPage::salvar, this,
            [this] { actSalvarExecute(); });

    // The bottom of the window.
    auto *rodape = new QHBoxLayout();
    lblOperacao = new QLabel(body());
    lblOperacao->setObjectName(QStringLiteral("lblOperacao"));
    // Hidden until btnAvancarOperacaoClick() fills in the operation's caption; LimpaOperacao()
    // hides it again.
    lblOperacao->hide();
    lblQtdProdutos = new QLabel(QStringLiteral("Quantidade de Produtos: "), body());
    lblQtdProdutos->setObjectName(QStringLiteral("lblQtdProdutos"));
    pgbProgresso = new QProgressBar(body());
    pgbProgresso->setObjectName(QStringLiteral("pgbProgresso"));
    pgbProgresso->setValue(0);
    actHistorico = new QAction(QStringLiteral("Exibir Histórico de Atualizações"), this);
    actHistorico->setObjectName(QStringLiteral("actHistorico"));
    actHistorico->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    // A QAction's shortcut works once the action is added to a widget, so this is needed besides
    // the button. The button triggers the same action, which gives click and shortcut a single
    // path.
    addAction(actHistorico);
    connect(actHistorico, &QAction::triggered, this, [this] { actHistoricoExecute(); });
    actReiniciarProcesso = new QAction(QStringLiteral("Reiniciar Processo"), this);
    actReiniciarProcesso->setObjectName(QStringLiteral("actReiniciarProcesso"));
    actReiniciarProcesso->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    addAction(actReiniciarProcesso);
    connect(actReiniciarProcesso, &QAction::triggered, this,
            [this] { actReiniciarProcessoExecute(); });
    // Ctrl+S reaches actSalvarExecute() from whichever step is shown, so the run can't take it for
    // granted that the earlier steps were passed and receives the step flags.
    actSalvarAtualizacao = new QAction(QStringLiteral("Salvar"), this);
    actSalvarAtualizacao->setObjectName(QStringLiteral("actSalvarAtualizacao"));
    actSalvarAtualizacao->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actSalvarAtualizacao->setShortcutContext(Qt::WindowShortcut);
    addAction(actSalvarAtualizacao);
    connect(actSalvarAtualizacao, &QAction::triggered, this, [this] { actSalvarExecute(); });
    btnHistorico = new QPushButton(QStringLiteral("Histórico de Atualizações"), body());
    btnHistorico->setObjectName(QStringLiteral("btnHistorico"));
    connect(btnHistorico, &QPushButton::clicked, actHistorico, &QAction::trigger);
    btnReiniciar = new QPushButton(QStringLiteral("Reiniciar Processo"), body());
    btnReiniciar->setObjectName(QStringLiteral("btnReiniciar"));
    connect(btnReiniciar, &QPushButton::clicked, actReiniciarProcesso, &QAction::trigger);
    rodape->addWidget(lblOperacao);
    rodape->addWidget(lblQtdProdutos);
    rodape->addWidget(pgbProgresso, 1);
    rodape->addWidget(btnHistorico);
    rodape->addWidget(btnReiniciar);
    layout->addLayout(rodape);

    actFechar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // As wide as the steps want, within a 1280x720 screen; never below the first layout's size.
    resize(QSize(1280, 720).boundedTo(sizeHint()).expandedTo(QSize(917, 605)));
}

TfrmAtualizadorFiscalProd::~TfrmAtualizadorFiscalProd()
{
    // FormClose() already does this on a normal close; here it covers a window destroyed without a
    // close event.
    ui::retiraInstanciaUnica(QStringLiteral("TfrmAtualizadorFiscalProd"), this);
}

void TfrmAtualizadorFiscalProd::Abre()
{
    QWidget *form = ui::instanciaUnica(QStringLiteral("TfrmAtualizadorFiscalProd"));
    if (!form)
        form = new TfrmAtualizadorFiscalProd();
    ui::ExibeFormModalComDestaque(form, QStringLiteral("S"));
}

// Fills step 2's lookup boxes from the database. An item may show a code or a description, but its
// data is the trimmed code, the form that codigo() returns and selecionaCodigo() searches for.
// Boxes filled together get the same rows in the same order, so an index means the same entry in
// both.
void TfrmAtualizadorFiscalProd::carregaListas()
{
    // The query must have one placeholder, the company, and return the code in column 0 and the
    // description in column 1. With codigoComoTexto true, a row "12", "Isento" adds "12" to the
    // first box and "Isento" to the second; with false, a single box shows "Isento". The data is
    // "12" in each case.
    auto carrega = [this](QList<QComboBox *> caixas, const QString &sql, bool codigoComoTexto) {
        for (QComboBox *c : caixas)
            c->clear();
        QSqlQuery q = db_.exec(sql, {empresa_});
        while (q.next()) {
            const QString code = q.value(0).toString().trimmed();
            const QString descricao = q.value(1).toString().trimmed();
            for (int i = 0; i < caixas.size(); ++i) {
                // The first box of a pair shows the code, the second the description.
                const QString texto = (i == 0 && codigoComoTexto) ? code : descricao;
                caixas[i]->addItem(texto, code);
            }
        }
        // An empty QComboBox selects the first item it is given, so the choice is removed again;
        // otherwise the first entry would look like one the user had picked.
        for (QComboBox *c : caixas)
            c->setCurrentIndex(-1);
    };
    carrega({dblckCodTextoFiscal, dblckTextoFiscal},
            QStringLiteral("SELECT COD_FISCAL, DESCRICAO FROM CE_FISCAL WHERE COD_EMP = ?"
                           " ORDER BY COD_FISCAL"),
            true);
    // Grouping leaves one entry per code even when TCFO has several rows for it, and MIN settles
    // on one of their descriptions.
    carrega({dblckCodCFOP, dblckCFOP},
            QStringLiteral("SELECT COD_FISCAL, MIN(DESCRICAO) FROM TCFO WHERE COD_EMP = ?"
                           " GROUP BY COD_FISCAL ORDER BY COD_FISCAL"),
            true);
    // The code is selected twice because carrega reads two columns.
    carrega({dblckCFOPFiltro},
            QStringLiteral("SELECT COD_FISCAL, COD_FISCAL FROM TCFO WHERE COD_EMP = ?"
                           " GROUP BY COD_FISCAL ORDER BY COD_FISCAL"),
            true);
    carrega({dblckUnidTrib},
            QStringLiteral("SELECT COD_UNID, DESCRICAO FROM CE_UNIDADES WHERE COD_EMP = ?"
                           " ORDER BY COD_UNID"),
            false);
    // The states are read without a company, so this query has no placeholder and can't go through
    // carrega.
    for (QComboBox *c : {dblckEstados, dblckEstadosFiltro})
        c->clear();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT SIGLA FROM T_ESTADOS ORDER BY SIGLA"));
    while (q.next()) {
        const QString sigla = q.value(0).toString().trimmed();
        dblckEstados->addItem(sigla, sigla);
        dblckEstadosFiltro->addItem(sigla, sigla);
    }
    dblckEstados->setCurrentIndex(-1);
    dblckEstadosFiltro->setCurrentIndex(-1);
}

// --- Window events.

void TfrmAtualizadorFiscalProd::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    stbPainel1->setText(QStringLiteral("UF_frmAtualizadorFiscalProd"));
    if (!event->spontaneous())
        FormShow();
}

// Every show made by the program itself goes back to step 1 with fresh lists and both flags
// cleared. Spontaneous show events, such as restoring a minimised window, don't come here, so they
// keep what the user has entered.
void TfrmAtualizadorFiscalProd::FormShow()
{
    guarded([this] {
        mostraPasso(0);
        carregaListas();
        paginaFiltro->CarregaListas();
        paginaFiltro->HabilitaFiltros(false);
        HabilitaModelo(true);
        passo1_ = false;
        passo2_ = false;
    });
}

void TfrmAtualizadorFiscalProd::closeEvent(QCloseEvent *event)
{
    FormClose();
    TfrmTempNewForm::closeEvent(event);
}

void TfrmAtualizadorFiscalProd::FormClose()
{
    ui::ExibeFormModalComDestaque(this, QStringLiteral("N"));
    // The deletion set by WA_DeleteOnClose comes after the close, so the instance is taken out
    // already here and Abre() doesn't pick up a window that is going away.
    ui::retiraInstanciaUnica(QStringLiteral("TfrmAtualizadorFiscalProd"), this);
}

void TfrmAtualizadorFiscalProd::actFecharExecute()
{
    close();
}

void TfrmAtualizadorFiscalProd::actAjudaExecute()
{
    TfrmTemplateAjuda::ShowHelp(this);
}

// Turns the loss of focus into the exit handlers of the watched fields, so a value is checked or a
// model loaded as soon as the user moves on. The focus event still goes on to the base class; only
// Ctrl+Del on the state box is consumed.
bool TfrmAtualizadorFiscalProd::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested first because the cast is valid just for focus events.
    const auto razao = event->type() == QEvent::FocusOut
                           ? static_cast<QFocusEvent *>(event)->reason()
                           : Qt::OtherFocusReason;
    // Leaving a field for a message box or another window is not leaving it.
    if (event->type() == QEvent::FocusOut && !saindo_ && razao != Qt::ActiveWindowFocusReason &&
        razao != Qt::PopupFocusReason) {
        // Exit handlers call setFocus() and can open message boxes, so further FocusOut events can
        // arrive while one is still being handled. saindo_ drops those, and the scope guard resets
        // it on every way out of the block.
        saindo_ = true;
        const auto fim = qScopeGuard([this] { saindo_ = false; });
        if (watched == edtCodProd)
            edtCodProdExit();
        else if (watched == dblckEstadosFiltro)
            dblckEstadosFiltroExit();
        else if (watched == wwdbcbbSitTribPIS)
            wwdbcbbSitTribPISExit();
        else if (watched == wwdbcbbSitTribCOFINS)
            wwdbcbbSitTribCOFINSExit();
        else if (watched == wwdbcbbSitTribIPI)
            wwdbcbbSitTribIPIExit();
    } else if (event->type() == QEvent::KeyPress && watched == dblckEstados) {
        // Ctrl+Del empties the state.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier)) {
            dblckEstados->setCurrentIndex(-1);
            return true;
        }
    }
    return TfrmTempNewForm::eventFilter(watched, event);
}

// --- Steps.

int TfrmAtualizadorFiscalProd::passoAtivo() const
{
    // Tab indexes start at 0 and steps at 1, so index 2 is step 3. mostraPasso() and ativaPasso()
    // take the index, while this method and the filter page's callback give the step.
    return dxTabContainerDockSite2->currentIndex() + 1;
}

OperacaoFiscal TfrmAtualizadorFiscalProd::operacao() const
{
    // checkedId() is -1 when no button is checked; max() turns that into 0, so the cast doesn't
    // get a negative number.
    return static_cast<OperacaoFiscal>(std::max(0, cxrdgTipoOper->checkedId()));
}

// QTabWidget signals only a change of index, so asking for the tab already shown has to activate
// it by hand. FormShow() depends on this: a new window already has index 0 current, and without
// the direct call step 1 would not be activated.
void TfrmAtualizadorFiscalProd::mostraPasso(int indice)
{
    if (dxTabContainerDockSite2->currentIndex() == indice)
        ativaPasso(indice);
    else
        dxTabContainerDockSite2->setCurrentIndex(indice); // currentChanged activates it
}

// Prepares the step that has become current, whether a button or the tab bar brought it up.
// passoAtivado goes out even when the activation ended in an Error, because guarded() has dealt
// with it by then.
void TfrmAtualizadorFiscalProd::ativaPasso(int indice)
{
    guarded([this, indice] {
        switch (indice) {
        case 0:
            dockpnlOperacaoActivate();
            break;
        case 1:
            dxTabContainerDockSite2ActiveChildChanged();
            dockpnlDadosTribActivate();
            break;
        case 2:
            // The user may arrive by the tab without pressing "Avançar", so dados_ is brought up
            // to date before the page reads it.
            atualizaModeloDados();
            paginaFiltro->dockpnlFiltroActivate();
            break;
        case 3:
            paginaConfirmacao->dockpnlConfirmacaoActivate();
            break;
        default:
            break;
        }
    });
    Q_EMIT passoAtivado(indice);
}

void TfrmAtualizadorFiscalProd::dockpnlOperacaoActivate()
{
    // The flag falls on every arrival at step 1, and btnAvancarOperacaoClick() raises it again.
    // Reaching step 2 by its tab leaves it down.
    passo1_ = false;
}

void TfrmAtualizadorFiscalProd::btnAvancarOperacaoClick()
{
    dados_.operacao = operacao();
    lblOperacao->setText(legendaOperacaoFiscal(dados_.operacao));
    lblOperacao->show();
    mostraPasso(1);
    passo1_ = true;
    if (dados_.operacao == OperacaoFiscal::CopiaTotal)
        wwchkSelecionaTodos->setChecked(true);
    // No branch hides the CEST field here: choosing another operation goes through
    // LimpaOperacao(), which hides it until Atualizar is advanced again.
    if (dados_.operacao == OperacaoFiscal::Atualizar) {
        lblCEST->show();
        edtCEST->show();
    }
}

// A click on the operation already in dados_ keeps everything entered. Another operation empties
// the wizard, since the fields, work rows and filters were gathered for the previous one.
// LimpaOperacao() doesn't touch the radio buttons, so the new choice stays.
void TfrmAtualizadorFiscalProd::cxrdgTipoOperClick()
{
    if (operacao() == dados_.operacao)
        return;
    LimpaOperacao();
    dados_.operacao = operacao();
}

// Adapts step 2 to the operation. Copiar and CopiaTotal need a model, so that choice is made for
// the user and locked. CopiaTotal also swaps the tax groups for the grid of model lines.
// Atualizar, for example, leaves the model choice free, hides the CFOP and state of the new line,
// and shows the groups without the grid.
void TfrmAtualizadorFiscalProd::dxTabContainerDockSite2ActiveChildChanged()
{
    const OperacaoFiscal op = operacao();
    const bool semEscolha = op == OperacaoFiscal::Copiar || op == OperacaoFiscal::CopiaTotal;
    if (semEscolha) {
        rdbUtilizarModelo->setChecked(true);
        ExibeCFOPUFDados(false);
    } else {
        ExibeCFOPUFDados(op == OperacaoFiscal::CriarNova);
    }
    rdbUtilizarModelo->setEnabled(!semEscolha);
    rdbNaoUtilizarModelo->setEnabled(!semEscolha);
    const bool total = op == OperacaoFiscal::CopiaTotal;
    for (QWidget *w : {static_cast<QWidget *>(grpCFOPUF), static_cast<QWidget *>(grpICMS),
                       static_cast<QWidget *>(grpICMSEfetivo),
                       static_cast<QWidget *>(grpICMSDesonerado), static_cast<QWidget *>(grpPIS),
                       static_cast<QWidget *>(grpCOFINS), static_cast<QWidget *>(grpIPI),
                       static_cast<QWidget *>(grpCamposTrib), static_cast<QWidget *>(lblObsModelo)})
        w->setVisible(!total);
    grdLinhasModelo->setVisible(total);
    wwchkSelecionaTodos->setVisible(total);
}

void TfrmAtualizadorFiscalProd::dockpnlDadosTribActivate()
{
    switch (operacao()) {
    case OperacaoFiscal::Atualizar:
        lblDica->setText(QStringLiteral("Operação Atualizar: Informe apenas os campos a serem "
                                        "atualizados no produto!\rCampos deixados em branco serão "
                                        "desconsiderados na atualização, mantendo a tributação "
                                        "original!"));
        lblDica->show();
        break;
    case OperacaoFiscal::CopiaTotal:
        lblDica->setText(QStringLiteral("Operação Cópia Total: Selecione as linhas de tributação "
                                        "que deseja replicar aos produtos."));
        lblDica->show();
        break;
    default:
        lblDica->hide();
        break;
    }
    // Coming back from step 3 also withdraws the flag, so the tax data must pass its checks again
    // before step 2 counts as done.
    passo2_ = false;
}

void TfrmAtualizadorFiscalProd::btnRetornarDadosTribClick()
{
    mostraPasso(0);
}

void TfrmAtualizadorFiscalProd::btnRetornarFiltroClick()
{
    mostraPasso(1);
}

void TfrmAtualizadorFiscalProd::btnRetornarConfirmacaoClick()
{
    pgbProgresso->setValue(0);
    mostraPasso(2);
}

// Takes the user from step 2 to step 3 if avancaPasso2() reports no failure. On a failure the user
// stays on step 2, with passo2_ still false from the step's activation.
void TfrmAtualizadorFiscalProd::btnAvancarDadosTribClick()
{
    guarded([this] {
        CamposPasso2 campos = camposDaTela();
        // A work row refused by its checks is not kept (the rows are emptied before it).
        const auto falha = avancaPasso2(db_, campos, contexto(), dados_.linhasTrabalho);
        // Written back before the failure is looked at, so the screen shows rewritten values in
        // both cases and mostraFalha() has the last word on the focus.
        aplicaCampos(campos);
        if (mostraFalha(falha))
            return;
        // Only Atualizar distinguishes filled fields from blank ones, since blank ones leave the
        // product's value alone. For the other operations the set is emptied, so none is left over
        // from an earlier pass.
        dados_.camposPreenchidos =
            operacao() == OperacaoFiscal::Atualizar ? camposPreenchidos(campos) : QSet<QString>();
        atualizaModeloDados();
        paginaFiltro->escolheFiltrar();
        mostraPasso(2);
        passo2_ = true;
    });
}

// --- Model.

void TfrmAtualizadorFiscalProd::atualizaModeloDados()
{
    // dados_ is a snapshot and isn't bound to the widgets. Code that changes the operation, the
    // model choice or the product fields has to call this afterwards, or the pages work with old
    // values.
    dados_.operacao = operacao();
    dados_.modelo.utilizaModelo = rdbUtilizarModelo->isChecked();
    dados_.modelo.codigo = edtCodProd->text();
    dados_.modelo.descricao = edtDescProd->text();
}

void TfrmAtualizadorFiscalProd::cxrdgModeloClick()
{
    const bool usa = rdbUtilizarModelo->isChecked();
    HabilitaModelo(usa);
    // The product code and description stay in their disabled boxes, so switching back to the
    // model finds them again; the tax fields and the line filter are emptied.
    if (!usa)
        LimpaDadosTributarios();
    atualizaModeloDados();
}

void TfrmAtualizadorFiscalProd::HabilitaModelo(bool habilita)
{
    for (QWidget *w :
         {static_cast<QWidget *>(edtCodProd), static_cast<QWidget *>(edtDescProd),
          static_cast<QWidget *>(btnPesquisar), static_cast<QWidget *>(btnLimparProdFiltro)})
        w->setEnabled(habilita);
    actPesquisarModelo->setEnabled(habilita);
    // The line filter's enabled state follows the model only while the filter is in use; a hidden
    // filter is left as it is.
    if (filtroLinhaVisivel_ && operacao() != OperacaoFiscal::CopiaTotal)
        for (QWidget *w :
             {static_cast<QWidget *>(dblckCFOPFiltro), static_cast<QWidget *>(dblckEstadosFiltro),
              static_cast<QWidget *>(btnLimparCFOPFiltro),
              static_cast<QWidget *>(btnLimparUFFiltro)})
            w->setEnabled(habilita);
}

void TfrmAtualizadorFiscalProd::ExibeFiltroLinhaModelo(bool exibe)
{
    // Kept as a flag because isVisible() is also false while another tab covers the boxes, and
    // HabilitaModelo() needs to know whether the filter applies at all.
    filtroLinhaVisivel_ = exibe;
    for (QWidget *w :
         {static_cast<QWidget *>(lblCFOPFiltro), static_cast<QWidget *>(dblckCFOPFiltro),
          static_cast<QWidget *>(btnLimparCFOPFiltro), static_cast<QWidget *>(lblUFFiltro),
          static_cast<QWidget *>(dblckEstadosFiltro), static_cast<QWidget *>(btnLimparUFFiltro)})
        w->setVisible(exibe);
}

void TfrmAtualizadorFiscalProd::ExibeCFOPUFDados(bool exibe)
{
    for (QWidget *w : {static_cast<QWidget *>(lblCFOP), static_cast<QWidget *>(dblckCodCFOP),
                       static_cast<QWidget *>(dblckCFOP), static_cast<QWidget *>(btnLimparCFOP),
                       static_cast<QWidget *>(lblUF), static_cast<QWidget *>(dblckEstados),
                       static_cast<QWidget *>(btnLimparUF)})
        w->setVisible(exibe);
}

// Loads the model when the user leaves the product code. An empty code is accepted silently, so
// the field can be left without a model. Text that isn't a number becomes 0 in toInt() and is
// looked up as product 0.
void TfrmAtualizadorFiscalProd::edtCodProdExit()
{
    guarded([this] {
        const QString code = edtCodProd->text().trimmed();
        if (code.isEmpty())
            return;
        if (!produtoDaEmpresa(db_, empresa_, code.toInt())) {
            MensagemSistema(QStringLiteral("Produto não cadastrado!"), QStringLiteral("I"));
            edtCodProd->setFocus();
            return;
        }
        CarregaModelo();
    });
}

void TfrmAtualizadorFiscalProd::actPesquisarExecute()
{
    // A callback set in pesquisaProduto replaces the lookup window entirely.
    if (pesquisaProduto) {
        pesquisaProduto();
        return;
    }
    // The lookup is known here only as a QWidget, so its signal is connected by text. A name or
    // signature that doesn't match shows up when the program runs, not when it is compiled.
    QWidget *lookup = CriaFormPorNome(QStringLiteral("TF_tabProd"));
    if (!lookup) {
        MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
        return;
    }
    // The lookup stays open beside the wizard; its choice comes back through the signal.
    connect(lookup, SIGNAL(ProdutoSelecionado(int)), this, SLOT(produtoEscolhidoNaPesquisa(int)));
    // Makes the wizard the owner of the lookup while keeping it a window of its own. setParent()
    // also hides the widget, so show() has to come later.
    lookup->setParent(this, Qt::Window);
    lookup->setAttribute(Qt::WA_DeleteOnClose);
    lookup->show();
}

// Setting the text by code triggers no exit handler, so the model is loaded from here. The
// description is filled first and thus remains visible when the product yields no model row; with
// a row, CarregaModelo() replaces it.
void TfrmAtualizadorFiscalProd::produtoEscolhidoNaPesquisa(int codProd)
{
    guarded([this, codProd] {
        edtCodProd->setText(QString::number(codProd));
        edtDescProd->setText(
            app::DescricaoProduto(db_, empresa_, codProd).value_or(QString()).trimmed());
        CarregaModelo();
    });
}

void TfrmAtualizadorFiscalProd::btnLimparProdFiltroClick()
{
    edtCodProd->clear();
    edtDescProd->clear();
    // With no model loaded, dblckEstadosFiltroExit() does nothing until the next one arrives.
    modelo_.clear();
    modeloAberto_ = false;
    LimpaDadosTributarios();
    atualizaModeloDados();
    edtCodProd->setFocus();
}

void TfrmAtualizadorFiscalProd::btnLimparCFOPFiltroClick()
{
    dblckCFOPFiltro->setCurrentIndex(-1);
}

void TfrmAtualizadorFiscalProd::btnLimparUFFiltroClick()
{
    dblckEstadosFiltro->setCurrentIndex(-1);
}

void TfrmAtualizadorFiscalProd::dblckEstadosFiltroExit()
{
    guarded([this] {
        if (modelo_.isEmpty())
            return;
        const LinhaAtualizador &linha = modelo_.first();
        // Showing a message and reloading are separate decisions: the value of recarrega after the
        // check decides on the reload, even when a failure was shown.
        bool recarrega = true;
        const auto falha = validaLinhaModelo(
            linha.value(QStringLiteral("TIPO_INF_FISC")).toString(), codigo(dblckCFOPFiltro),
            codigo(dblckEstadosFiltro), linha.value(QStringLiteral("UF")).toString(), recarrega);
        mostraFalha(falha);
        if (recarrega)
            CarregaModelo();
    });
}

// Reads the model product's rows and spreads them over step 2. The old model is dropped first, so
// a failed query leaves none behind. CopiaTotal turns the rows into work rows for the grid; the
// other operations copy the first row to the fields. With no rows, the fields are emptied and the
// focus returns to the product code.
void TfrmAtualizadorFiscalProd::CarregaModelo()
{
    atualizaModeloDados();
    const OperacaoFiscal op = operacao();
    modelo_.clear();
    modeloAberto_ = false;
    // A database error gets its own message here and ends the load, instead of reaching guarded()
    // in the callers.
    try {
        modelo_ = carregaModelo(db_, empresa_, op, dados_.modelo, codigo(dblckCFOPFiltro),
                                codigo(dblckEstadosFiltro));
    } catch (const db::DbError &e) {
        MensagemSistema(msgErroPesquisaProduto(e.message()), QStringLiteral("E"));
        return;
    }
    modeloAberto_ = true;
    if (op != OperacaoFiscal::CopiaTotal) {
        edtIPI->setText(QStringLiteral("0,00"));
        edtPautaIPI->setText(QStringLiteral("0,00"));
        // A fixed IPI amount above 0 selects that form, and just one of the two fields is enabled.
        // VLR_PAUTA_IPI 1.5 checks rdbPauta and enables edtPautaIPI; 0, null or an empty model
        // checks rdbAliq and enables edtIPI.
        const bool pauta = !modelo_.isEmpty() &&
                           modelo_.first().value(QStringLiteral("VLR_PAUTA_IPI")).toDouble() > 0;
        rdbPauta->setChecked(pauta);
        rdbAliq->setChecked(!pauta);
        edtPautaIPI->setEnabled(pauta);
        edtIPI->setEnabled(!pauta);
    }
    if (modelo_.isEmpty()) {
        MensagemSistema(msgSemModelo(), QStringLiteral("I"));
        modeloAberto_ = false;
        LimpaDadosTributarios();
        edtCodProd->setFocus();
        return;
    }
    // This refers into modelo_, so nothing from here to the end of the method may clear or refill
    // that list.
    const LinhaAtualizador &atual = modelo_.first();
    if (op == OperacaoFiscal::CopiaTotal) {
        QList<LinhaAtualizador> linhas;
        mostraFalha(carregaLinhasModelo(db_, empresa_, modelo_, linhas));
        // The rows must be in dados_ before preencheGradeLinhas(), which reads them from there.
        // They are stored even when a failure was reported.
        dados_.linhasTrabalho = linhas;
        wwchkSelecionaTodos->setChecked(true);
        preencheGradeLinhas();
    } else {
        PreencheDadosModelo(atual);
    }
    edtDescProd->setText(atual.value(QStringLiteral("DESCRICAO")).toString());
    atualizaModeloDados();
    // Decides which CFOP and state boxes appear. In CriarNova, type "1" shows the line filter and
    // hides the boxes of the new line, and any other type does the reverse. In Atualizar and
    // Copiar the new line's boxes stay hidden either way, and the filter still depends on the
    // type.
    const bool detalhado =
        atual.value(QStringLiteral("TIPO_INF_FISC")).toString() == QLatin1String("1");
    if (op == OperacaoFiscal::CopiaTotal) {
        ExibeFiltroLinhaModelo(false);
    } else {
        ExibeFiltroLinhaModelo(detalhado);
        if (detalhado && op == OperacaoFiscal::CriarNova)
            dblckCFOPFiltro->setFocus();
    }
    // The line's own CFOP and UF come from the filter; a summary model leaves them to be typed
    // when a new line is created.
    if (op != OperacaoFiscal::CopiaTotal)
        ExibeCFOPUFDados(op == OperacaoFiscal::CriarNova && !detalhado);
}

void TfrmAtualizadorFiscalProd::PreencheDadosModelo(const LinhaAtualizador &l)
{
    auto v = [&l](const char *campo) { return l.value(QString::fromLatin1(campo)); };
    selecionaCodigo(dblckCodCFOP, v("CFOP").toString());
    selecionaCodigo(dblckCFOP, v("CFOP").toString());
    selecionaCodigo(dblckEstados, v("UF").toString());
    // Made into plain integer text to match the codes in the lists: 12 gives "12", while 0 or null
    // gives no choice.
    const QString texto =
        v("COD_FISCAL").toInt() > 0 ? QString::number(v("COD_FISCAL").toInt()) : QString();
    selecionaCodigo(dblckCodTextoFiscal, texto);
    selecionaCodigo(dblckTextoFiscal, texto);
    const std::pair<QLineEdit *, const char *> dois[] = {{edtICMS, "ICMS"},
                                                         {edtRedBC, "BASEICMS"},
                                                         {edtSTMVA, "ST_PERC_MVA"},
                                                         {edtSTAliq, "ST_ALIQ_ICMS_INTERNA"},
                                                         {edtIVAST, "IVA_ST"},
                                                         {edtRedBCST, "ST_RED_BC_ICMS_INTERNA"},
                                                         {edtAliqPIS, "ALIQ_PIS"},
                                                         {edtAliqCOFINS, "ALIQ_COFINS"},
                                                         {edtAliqInterna, "ALIQ_ICMS_INTERNA"},
                                                         {edtFCP, "PERC_FCP"}};
    for (const auto &[edit, campo] : dois)
        edit->setText(valorTexto(v(campo), mascara2));
    // A fixed amount takes precedence over the row's rate: VLR_PAUTA_IPI 1.5 with IPI 10 shows
    // "0,00" as the rate.
    edtIPI->setText(v("VLR_PAUTA_IPI").toDouble() > 0 ? QStringLiteral("0,00")
                                                      : valorTexto(v("IPI"), mascara2));
    selecionaCodigo(wwdbcbbSitTribPIS, v("CST_PIS").toString());
    selecionaCodigo(wwdbcbbSitTribCOFINS, v("CST_COFINS").toString());
    selecionaCodigo(wwdbcbbSitTribIPI, v("CST_IPI").toString());
    selecionaCodigo(wwdbcbbModBC, v("MOD_BC_ICMS").toString());
    selecionaCodigo(wwdbcbbModBCST, v("MOD_BC_ICMS_ST").toString());
    selecionaCodigo(wwdbcbbOrigem, v("ORIGEM_MERC").toString());
    const std::pair<QLineEdit *, const char *> quatro[] = {
        {edtPautaIPI, "VLR_PAUTA_IPI"},
        {edtPautaICMS, "VLR_PAUTA_ICMS_INTERNA"},
        {edtPautaICMSST, "VLR_PAUTA_ICMS_ST"},
        {edtAliqEfetivo, "ALIQ_ICMS_EFETIVO"},
        {edtRedBCEfetivo, "RED_BC_ICMS_EFETIVO"},
        {edtCargaMediaST, "CARGA_MEDIA_ST"},
        {edtAliqDesonerado, "ALIQ_ICMS_DESONERADO"}};
    for (const auto &[edit, campo] : quatro)
        edit->setText(valorTexto(v(campo), mascara4));
    edtFatorQtdTrib->setText(valorTexto(v("FATOR_QTD_TRIB"), mascara3));
    selecionaCodigo(dblckUnidTrib, v("UNID_TRIB").toString());
    edtCodEnquad->setText(v("COD_ENQUAD_IPI").toString());
    // Null leaves this field empty, unlike the rates, which show a zero.
    edtMotivoDesoneracao->setText(v("MOTIVO_DESONERACAO").isNull()
                                      ? QString()
                                      : QString::number(v("MOTIVO_DESONERACAO").toInt()));
}

// Rebuilds the grid from dados_.linhasTrabalho in the same order, so a grid row and its work row
// share an index. The names in colunas serve both as headers and as keys into the row values.
void TfrmAtualizadorFiscalProd::preencheGradeLinhas()
{
    preenchendo_ = true;
    // QStandardItemModel::clear() drops the headers along with the rows, so they are set again on
    // each fill.
    modeloLinhas_->clear();
    const QStringList colunas = {
        QStringLiteral("SELECIONA"),    QStringLiteral("CFOP"),     QStringLiteral("UF"),
        QStringLiteral("TEXTO_FISCAL"), QStringLiteral("ICMS"),     QStringLiteral("BASEICMS"),
        QStringLiteral("CST_PIS"),      QStringLiteral("ALIQ_PIS"), QStringLiteral("CST_COFINS"),
        QStringLiteral("ALIQ_COFINS"),  QStringLiteral("CST_IPI"),  QStringLiteral("IPI")};
    modeloLinhas_->setHorizontalHeaderLabels(colunas);
    for (const LinhaAtualizador &l : dados_.linhasTrabalho) {
        QList<QStandardItem *> itens;
        auto *marca = new QStandardItem();
        marca->setCheckable(true);
        marca->setCheckState(l.value(QStringLiteral("SELECIONA")).toString() == QLatin1String("S")
                                 ? Qt::Checked
                                 : Qt::Unchecked);
        itens << marca;
        for (int c = 1; c < colunas.size(); ++c) {
            const QVariant value = l.value(colunas[c]);
            // Doubles get two decimals. Other types keep their own text, so a code such as "01"
            // doesn't lose its leading zero.
            auto *item = new QStandardItem(value.typeId() == QMetaType::Double
                                               ? formatFloat(mascara2, value.toDouble())
                                               : value.toString());
            item->setEditable(false);
            itens << item;
        }
        modeloLinhas_->appendRow(itens);
    }
    preenchendo_ = false;
}

// Empties step 2's choices and values, line filter included. The product code and description,
// modelo_ and dados_ are left to the callers.
void TfrmAtualizadorFiscalProd::LimpaDadosTributarios()
{
    for (QComboBox *c :
         {dblckCFOPFiltro, dblckEstadosFiltro, dblckCodCFOP, dblckCFOP, dblckEstados, wwdbcbbOrigem,
          dblckCodTextoFiscal, dblckTextoFiscal, dblckUnidTrib, wwdbcbbModBC, wwdbcbbModBCST,
          wwdbcbbSitTribPIS, wwdbcbbSitTribCOFINS, wwdbcbbSitTribIPI})
        c->setCurrentIndex(-1);
    for (QLineEdit *e : {edtFatorQtdTrib,  edtICMS,        edtRedBC,
                         edtSTMVA,         edtSTAliq,      edtIVAST,
                         edtRedBCST,       edtAliqInterna, edtFCP,
                         edtCargaMediaST,  edtPautaICMS,   edtPautaICMSST,
                         edtAliqPIS,       edtAliqCOFINS,  edtIPI,
                         edtPautaIPI,      edtCEST,        edtCodEnquad,
                         edtRedBCEfetivo,  edtAliqEfetivo, edtMotivoDesoneracao,
                         edtAliqDesonerado})
        e->clear();
}

// Brings the wizard back to step 1 with nothing entered, but keeps the chosen operation. It serves
// a change of operation, a restart and the end of a completed run.
void TfrmAtualizadorFiscalProd::LimpaOperacao()
{
    paginaFiltro->LimpaFiltros();
    paginaConfirmacao->Limpa();
    edtCodProd->clear();
    edtDescProd->clear();
    LimpaDadosTributarios();
    lblCEST->hide();
    edtCEST->hide();
    ExibeFiltroLinhaModelo(false);
    mostraPasso(0);
    modelo_.clear();
    modeloAberto_ = false;
    dados_.linhasTrabalho.clear();
    dados_.camposPreenchidos.clear();
    dados_.produtos.clear();
    dados_.listaProdutosAberta = false;
    // With the work rows gone, this leaves the grid with its headers only.
    preencheGradeLinhas();
    pgbProgresso->setValue(0);
    lblOperacao->hide();
    lblOperacao->clear();
    lblQtdProdutos->setText(QStringLiteral("Quantidade de Produtos: "));
    passo1_ = false;
    passo2_ = false;
    // Comes last so that dados_ receives the emptied product fields.
    atualizaModeloDados();
}

// Both fields are emptied on a switch, so a value typed for one IPI form can't go along with the
// other.
void TfrmAtualizadorFiscalProd::AlternaFormaIPI()
{
    const bool pauta = rdbPauta->isChecked();
    edtIPI->setEnabled(!pauta);
    edtPautaIPI->setEnabled(pauta);
    edtIPI->clear();
    edtPautaIPI->clear();
}

void TfrmAtualizadorFiscalProd::rdbAliqClick()
{
    AlternaFormaIPI();
}

void TfrmAtualizadorFiscalProd::rdbPautaClick()
{
    AlternaFormaIPI();
}

// Brings COFINS to the same code as PIS, and the COFINS handler does the opposite. The two don't
// chase each other, because setCurrentIndex() with the index already held emits no change. A code
// absent from the other list leaves that box empty.
void TfrmAtualizadorFiscalProd::wwdbcbbSitTribPISChange()
{
    selecionaCodigo(wwdbcbbSitTribCOFINS, codigo(wwdbcbbSitTribPIS));
}

void TfrmAtualizadorFiscalProd::wwdbcbbSitTribCOFINSChange()
{
    selecionaCodigo(wwdbcbbSitTribPIS, codigo(wwdbcbbSitTribCOFINS));
}

// Checks the PIS code on a copy of the fields and writes back what the check rewrote. The result
// is false when a failure was shown.
bool TfrmAtualizadorFiscalProd::wwdbcbbSitTribPISExit()
{
    bool ok = true;
    guarded([this, &ok] {
        CamposPasso2 campos = camposDaTela();
        const auto falha = verificaCstPis(db_, campos, contexto());
        aplicaCampos(campos);
        // The focus moves on before the failure is shown, so mostraFalha() can still send it to
        // the field concerned.
        edtAliqCOFINS->setFocus();
        ok = !mostraFalha(falha);
    });
    return ok;
}

// Works like the PIS check, but moves on to whichever IPI field is enabled, as a disabled one
// can't take the focus.
bool TfrmAtualizadorFiscalProd::wwdbcbbSitTribCOFINSExit()
{
    bool ok = true;
    guarded([this, &ok] {
        CamposPasso2 campos = camposDaTela();
        const auto falha = verificaCstCofins(db_, campos, contexto());
        aplicaCampos(campos);
        (edtIPI->isEnabled() ? edtIPI : edtPautaIPI)->setFocus();
        ok = !mostraFalha(falha);
    });
    return ok;
}

bool TfrmAtualizadorFiscalProd::wwdbcbbSitTribIPIExit()
{
    bool ok = true;
    guarded([this, &ok] {
        CamposPasso2 campos = camposDaTela();
        const auto falha = verificaCstIpi(db_, campos, contexto());
        aplicaCampos(campos);
        ok = !mostraFalha(falha);
    });
    return ok;
}

// --- Fields and checks.

CamposPasso2 TfrmAtualizadorFiscalProd::camposDaTela() const
{
    // Texts are taken raw, without trimming or conversion to numbers, and choices as codes, empty
    // when nothing is chosen. Hidden and disabled fields are read too, which is why contexto()
    // says separately whether CFOP and state are shown.
    CamposPasso2 c;
    c.cfop = dblckCodCFOP->currentIndex() < 0 ? QString() : dblckCodCFOP->currentText();
    c.uf = codigo(dblckEstados);
    c.codFiscal = codigo(dblckCodTextoFiscal);
    c.origem = codigo(wwdbcbbOrigem);
    c.cest = edtCEST->text();
    c.icms = edtICMS->text();
    c.baseIcms = edtRedBC->text();
    c.stMva = edtSTMVA->text();
    c.stAliq = edtSTAliq->text();
    c.ivaSt = edtIVAST->text();
    c.stRedBc = edtRedBCST->text();
    c.modBcIcms = codigo(wwdbcbbModBC);
    c.modBcIcmsSt = codigo(wwdbcbbModBCST);
    c.aliqInterna = edtAliqInterna->text();
    c.percFcp = edtFCP->text();
    c.cargaMediaSt = edtCargaMediaST->text();
    c.pautaIcms = edtPautaICMS->text();
    c.pautaIcmsSt = edtPautaICMSST->text();
    c.aliqPis = edtAliqPIS->text();
    c.cstPis = codigo(wwdbcbbSitTribPIS);
    c.aliqCofins = edtAliqCOFINS->text();
    c.cstCofins = codigo(wwdbcbbSitTribCOFINS);
    c.cstIpi = codigo(wwdbcbbSitTribIPI);
    c.ipi = edtIPI->text();
    c.pautaIpi = edtPautaIPI->text();
    c.codEnquadIpi = edtCodEnquad->text();
    c.ipiPorPauta = rdbPauta->isChecked();
    c.fatorQtdTrib = edtFatorQtdTrib->text();
    c.unidTrib = codigo(dblckUnidTrib);
    c.redBcEfetivo = edtRedBCEfetivo->text();
    c.aliqEfetivo = edtAliqEfetivo->text();
    c.motivoDesoneracao = edtMotivoDesoneracao->text();
    c.aliqDesonerado = edtAliqDesonerado->text();
    return c;
}

// Writes back what the checks may rewrite: empty rates made "0,00" and translated CSTs.
void TfrmAtualizadorFiscalProd::aplicaCampos(const CamposPasso2 &c)
{
    edtAliqPIS->setText(c.aliqPis);
    edtAliqCOFINS->setText(c.aliqCofins);
    edtIPI->setText(c.ipi);
    edtPautaIPI->setText(c.pautaIpi);
    // A box is set only when its code differs, so an unchanged choice triggers no change handler;
    // a PIS change can alter COFINS, and the reverse.
    if (c.cstPis != codigo(wwdbcbbSitTribPIS))
        selecionaCodigo(wwdbcbbSitTribPIS, c.cstPis);
    if (c.cstCofins != codigo(wwdbcbbSitTribCOFINS))
        selecionaCodigo(wwdbcbbSitTribCOFINS, c.cstCofins);
    if (c.cstIpi != codigo(wwdbcbbSitTribIPI))
        selecionaCodigo(wwdbcbbSitTribIPI, c.cstIpi);
}

// Describes the situation for the checks from the widgets, not from dados_, so it doesn't depend
// on an earlier atualizaModeloDados(). With a CFOP chosen it queries the database and can throw,
// so it should be called inside guarded().
ContextoPasso2 TfrmAtualizadorFiscalProd::contexto() const
{
    ContextoPasso2 c;
    c.operacao = operacao();
    c.modelo.utilizaModelo = rdbUtilizarModelo->isChecked();
    c.modelo.codigo = edtCodProd->text();
    c.modelo.descricao = edtDescProd->text();
    if (!modelo_.isEmpty()) {
        c.tipoInfFiscModelo = modelo_.first().value(QStringLiteral("TIPO_INF_FISC")).toString();
        c.codProdModelo = modelo_.first().value(QStringLiteral("COD_PROD")).toInt();
    }
    // isHidden() reports the box's own setting and ignores a hidden tab around it, so the answer
    // is the same whichever step is shown.
    c.cfopUfVisiveis = !dblckCodCFOP->isHidden();
    const QString cfop = codigo(dblckCodCFOP);
    if (!cfop.isEmpty())
        c.estCfop =
            db_.scalar(
                   QStringLiteral("SELECT MIN(EST) FROM TCFO WHERE COD_EMP = ? AND COD_FISCAL = ?"),
                   {empresa_, cfop})
                .toString()
                .trimmed();
    return c;
}

void TfrmAtualizadorFiscalProd::focaCampo(CampoPasso2 campo)
{
    // Stays null for Nenhum, which leaves the focus where it is.
    QWidget *w = nullptr;
    switch (campo) {
    case CampoPasso2::Nenhum:
        break;
    case CampoPasso2::CodModelo:
        w = edtCodProd;
        break;
    case CampoPasso2::LinhasModelo:
        w = grdLinhasModelo;
        break;
    case CampoPasso2::FiltroCfop:
        w = dblckCFOPFiltro;
        break;
    case CampoPasso2::FiltroUf:
        w = dblckEstadosFiltro;
        break;
    case CampoPasso2::Cfop:
        w = dblckCodCFOP;
        break;
    case CampoPasso2::Uf:
        w = dblckEstados;
        break;
    case CampoPasso2::TextoFiscal:
        w = dblckCodTextoFiscal;
        break;
    case CampoPasso2::AliqPis:
        w = edtAliqPIS;
        break;
    case CampoPasso2::CstPis:
        w = wwdbcbbSitTribPIS;
        break;
    case CampoPasso2::AliqCofins:
        w = edtAliqCOFINS;
        break;
    case CampoPasso2::CstCofins:
        w = wwdbcbbSitTribCOFINS;
        break;
    case CampoPasso2::Ipi:
        w = edtIPI;
        break;
    case CampoPasso2::PautaIpi:
        w = edtPautaIPI;
        break;
    case CampoPasso2::CstIpi:
        w = wwdbcbbSitTribIPI;
        break;
    case CampoPasso2::Cest:
        w = edtCEST;
        break;
    case CampoPasso2::FatorQtdTrib:
        w = edtFatorQtdTrib;
        break;
    case CampoPasso2::UnidTrib:
        w = dblckUnidTrib;
        break;
    }
    if (w)
        w->setFocus();
}

// Shows the failure, if there is one, and returns true so that the caller can stop.
bool TfrmAtualizadorFiscalProd::mostraFalha(const std::optional<FalhaPasso2> &falha)
{
    if (!falha)
        return false;
    MensagemSistema(falha->mensagem, falha->tipo);
    // The work-row checks point at a field only while step 2 is the shown one.
    if (passoAtivo() == 2)
        focaCampo(falha->foco);
    return true;
}

// --- Bottom actions.

void TfrmAtualizadorFiscalProd::actReiniciarProcessoExecute()
{
    if (ConfirmacaoSistema(QStringLiteral("Deseja iniciar uma nova operação?"),
                           QStringLiteral("N")))
        LimpaOperacao();
}

void TfrmAtualizadorFiscalProd::actHistoricoExecute()
{
    QWidget *auditoria = CriaFormPorNome(QStringLiteral("TfrmAuditoriaAtualizacaoFiscalProdutos"));
    if (!auditoria) {
        MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
        return;
    }
    ui::ExibeFormModal(auditoria);
}

// Starts the run with the model and the filter as the screen holds them now, not as they were when
// the steps were passed.
void TfrmAtualizadorFiscalProd::actSalvarExecute()
{
    guarded([this] {
        atualizaModeloDados();
        dados_.filtro = paginaFiltro->filtroAtual();
        const bool passos = passo1_ && passo2_ && paginaFiltro->passado();
        db::TRyApplicationContextUserData usuario;
        db::TRyApplicationContext::GetUserData(usuario);
        ProgressoAtualizacao progresso;
        // A QProgressBar with minimum and maximum both 0 shows a busy animation, so a total of 0
        // is given the range 0 to 1.
        progresso.maximo = [this](int maximo) { pgbProgresso->setMaximum(std::max(1, maximo)); };
        progresso.posicao = [this](int posicao) {
            pgbProgresso->setValue(posicao);
            // The run doesn't return to the event loop between its progress calls, so the bar is
            // drawn at once; a queued update would wait for the end.
            pgbProgresso->repaint();
        };
        switch (EfetivaAtualizacaoFiscal(db_, dados_, passos, empresa_, usuario.name.trimmed(),
                                         progresso)) {
        case ResultadoAtualizacao::PassosPendentes:
            // Index 1 is step 2. Arriving there clears passo2_, so the user has to advance from it
            // again before another attempt.
            mostraPasso(1);
            break;
        case ResultadoAtualizacao::Concluida:
            LimpaOperacao();
            break;
        // Other results leave the step and the entered data as they are.
        default:
            break;
        }
    });
}

// Makes the window available by name to CriaFormPorNome(). The instance name given to the factory
// must be the one the constructor registers and Abre() looks up, or a second window could open
// beside the first.
void registerFiscalUpdaterWindow()
{
    registerFormClass(
        QStringLiteral("TfrmAtualizadorFiscalProd"),
        ui::fabricaInstanciaUnica(QStringLiteral("TfrmAtualizadorFiscalProd"),
                                  []() -> QWidget * { return new TfrmAtualizadorFiscalProd(); }));
}

} // namespace tarvo::catalogue
