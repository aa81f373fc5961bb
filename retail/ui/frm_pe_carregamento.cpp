/*
 * Drives the vehicle loads of the Pronta Entrega through a wizard: a load is opened or continued,
 * products are checked into it and the result is carried out, with recharge and cancelling sharing
 * that last step. `carga_`, `lote_` and `operacao_` carry the choice between pages, and
 * `efetivarPage` reads them to pick the job. After a product is added the grids are filled again
 * from the database, so they are a view and not the data. The constructor builds the pages before
 * the hooks, which need the ids `addStep` returns, and calls `start` last.
 */
#include "retail/ui/frm_pe_carregamento.h"

#include "framework/app/address_lookups.h"
#include "framework/app/job_runner.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/locale_brasil.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_ajuda.h"
#include "retail/carregamento_operacoes.h"
#include "retail/conferencia_carregamento.h"
#include "retail/efetivacao_carregamento.h"
#include "retail/encerramento_carregamento.h"
#include "retail/pesquisa_carregamento.h"
#include "retail/tdm_pronta_entrega.h"
#include "logistics/ui/frm_rel_merc_carreg.h"
#include "retail/ui/entrada_produto_pe.h"
#include "retail/ui/frm_pesq_carregto_pronta_entrega.h"
#include "retail/ui/pagina_passos.h"
#include "sales/senhas_liberacao.h"
#include "sales/ui/frm_pesq_cad_lot_ped.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// Rows are selected whole, one at a time, and cells can't be edited, so the handlers can work from
// `currentRow()` alone and the content changes only through code.
QTableWidget *grade(const QStringList &colunas, QWidget *parent)
{
    auto *t = new QTableWidget(0, int(colunas.size()), parent);
    t->setHorizontalHeaderLabels(colunas);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// The item has no owner until `setItem` hands it to a table, which then deletes it.
QTableWidgetItem *celula(const QString &texto)
{
    return new QTableWidgetItem(texto);
}

// A wizard is a dialog, where an auto-default button is clicked by Enter in an edit. Turning that
// off leaves Enter to the `returnPressed` handlers of the bar code and product code edits.
QPushButton *botao(const QString &texto, QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    b->setAutoDefault(false);
    return b;
}

// Column positions in `tblCarregamentos`. `cCodigo` to `cSituacao` follow the order of the
// headings given in `montaPesquisa`, so the two change together.
enum ColunaCarga { cCodigo, cFilial, cData, cSituacao, cStatus };

} // namespace

QString TfrmPECarregamento::Caption()
{
    return u":: Carregamento - Pronta Entrega ::"_s;
}

// Returns a reference to one function shared by every window of the process, so assigning to it
// replaces the batch search everywhere. The default gives 0 unless the dialog was accepted, and
// `actLoteExecute` takes 0 as no choice.
std::function<int(db::Database &, QWidget *)> &TfrmPECarregamento::PesquisaLote()
{
    static std::function<int(db::Database &, QWidget *)> pesquisa = [](db::Database &db,
                                                                        QWidget *parent) {
        sales::TfrmPesqCadLotPed janela(db, parent);
        return janela.exec() == QDialog::Accepted ? janela.CodLote() : 0;
    };
    return pesquisa;
}

// Replaceable in the same way as `PesquisaLote`, but here the dialog's result is ignored and the
// id is read however it was closed.
std::function<int(db::Database &, QWidget *)> &TfrmPECarregamento::PesquisaCarregamento()
{
    static std::function<int(db::Database &, QWidget *)> pesquisa = [](db::Database &db,
                                                                        QWidget *parent) {
        // Closed by "Fechar" after a search, the current row still counts.
        TfrmPesqCarregtoProntaEntrega janela(db, parent);
        janela.exec();
        return janela.IdCarregto();
    };
    return pesquisa;
}

TfrmPECarregamento::TfrmPECarregamento(QWidget *parent)
    : TfrmPECarregamento(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmPECarregamento::TfrmPECarregamento(db::Database &db, QWidget *parent)
    : ui::Wizard(parent), db_(db)
{
    setObjectName(u"TfrmPECarregamento"_s);
    // A company with no row in `PE_PARAMETROS` yields a null, which reads as 0 and leaves
    // `porPedido_` false, the same as a stored 0.
    porPedido_ = db_.scalar(u"SELECT COALESCE(TIPO_CONF_PRE_VENDA, 0) FROM PE_PARAMETROS WHERE "
                            "COD_EMP = ?"_s,
                            {db::currentCompany()})
                     .toInt() != 0;
    pesquisaProduto = [this] { return PesquisaProdutoProntaEntrega(db_, this); };
    setWindowTitle(Caption());
    // The window deletes itself when closed, so it has to be created with `new` and not touched by
    // its creator afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    // Company and user are read once and kept for the window's life. The later queries use
    // `empresa_`, so one load is handled under one company from start to end.
    empresa_ = db::currentCompany();
    codUsuario_ = u.userCode;
    usuario_ = u.name.trimmed();
    apelido_ = u.nickname.trimmed();
    setDefaultNextCaption(u"Próximo"_s);
    setBackCaption(u"Anterior"_s);
    setFinishCaption(u"Concluir"_s);
    setCancelCaption(u"Fechar"_s);
    montaAjuda();
    montaInicio();
    montaAbertura();
    montaConferencia();
    montaResumo();
    montaPesquisa();
    pagEfetivar = new TPaginaPassos(u"Log do Carregamento"_s);
    pgEfetivar = addStep(u"Efetivar"_s, u"Efetivar"_s,
                         u"Aguarde enquanto o carregamento da Pronta Entrega é gerado"_s,
                         pagEfetivar);
    montaDistribuicao();
    montaConsultar();
    auto *fim = new QWidget;
    auto *lf = new QVBoxLayout(fim);
    lblFim = new QLabel(fim);
    lblFim->setWordWrap(true);
    lf->addWidget(lblFim);
    lf->addWidget(new QLabel(u"O que deseja fazer agora?"_s, fim));
    auto *botoesFim = new QHBoxLayout;
    btnVoltar = botao(u"Voltar ao início"_s, fim);
    btnEncerrar = botao(u"Encerrar"_s, fim);
    botoesFim->addWidget(btnVoltar);
    botoesFim->addWidget(btnEncerrar);
    botoesFim->addStretch();
    lf->addLayout(botoesFim);
    lf->addStretch();
    pgFim = addStep(u"Fim!"_s, u"Fim!"_s, QString(), fim);
    // `operacao_` has to go back to `Carregamento` here: a finished cancelling or recharge would
    // otherwise still be the job `efetivarPage` picks on the next route.
    connect(btnVoltar, &QPushButton::clicked, this, [this] {
        // The start again: "Novo" chosen, the loads in progress read again.
        carga_ = 0;
        lote_ = 0;
        operacao_ = Operacao::Carregamento;
        rdbNovo->setChecked(true);
        acao_ = Acao::Novo;
        defineRota(Acao::Novo);
        CarregaAndamento();
        goTo(pgInicio, false);
    });
    connect(btnEncerrar, &QPushButton::clicked, this, &QWidget::close);
    // True lets the window close. The tests run left to right, so on the last page, or while
    // `closeEvent` is running, the question is not shown at all.
    onCancel = [this] {
        // Closing the window itself asks nothing: only "Fechar" does.
        return currentId() == pgFim || fechandoJanela_ ||
               ConfirmacaoSistema(usuario_ + u", deseja encerrar o Carregamento da Pronta "
                                             "Entrega?"_s,
                                  u"N"_s);
    };

    // Only going forward is checked; any other direction leaves the page freely.
    setLeaveHook(pgInicio, [this](Direction d) { return d != Direction::Next || inicioNext(); });
    // The targets are read before the pages' checks: from the choice and the chosen load.
    setNextTarget(pgInicio, [this] {
        const Acao a = acao();
        return a == Acao::Cancelar ? pgCancelar : a == Acao::Consultar ? pgConsultar : pgAbertura;
    });
    // Continuing a load whose row holds "N" in the first cell's user data jumps straight to
    // `pgEfetivar`, past the checking and the summary. With no current row `currentRow()` is -1,
    // so the range test must come before `item` is read.
    setNextTarget(pgAbertura, [this] {
        const int l = tblAbrir->currentRow();
        const bool efetivado = acao_ == Acao::Continuar && l >= 0 && l < tblAbrir->rowCount() &&
                               tblAbrir->item(l, 0)->data(Qt::UserRole).toString() == u"N"_s;
        return efetivado ? pgEfetivar : pgConferencia;
    });
    // Going back is never refused: it drops the marks on the mandatory fields and reads the loads
    // in progress again. Any other direction depends on `ValidarAbertura`.
    setLeaveHook(pgAbertura, [this](Direction d) {
        if (d == Direction::Back) {
            clearMandatoryMarks(pgAbertura);
            CarregaAndamento();
            return true;
        }
        return ValidarAbertura();
    });
    setLeaveHook(pgConferencia,
                 [this](Direction d) { return d != Direction::Next || validarConferencia(); });
    setEnterHook(pgResumo, [this](Direction) { MontaResumo(); });
    setLeaveHook(pgResumo, [this](Direction d) {
        return d != Direction::Next ||
               ConfirmacaoSistema(usuario_ + u", deseja continuar e efetivar os dados "
                                             "conferidos?"_s);
    });
    // Runs on every entry, coming back from the summary included. The batch controls are off in a
    // recharge because `actAdicionarProdExecute` then sends each read to the vehicle whatever the
    // batch. `CarregaProdutos` reads `carga_` and `operacao_`, so both must be set before the page
    // is entered.
    setEnterHook(pgConferencia, [this](Direction) {
        // The page always opens with the pre-sale first and an empty entry.
        preVendaPrimeiro_ = true;
        posicionaGrupos();
        entrada->limpa();
        edtQtd->setText(u"1"_s);
        const bool recarga = operacao_ == Operacao::Recarga;
        for (QWidget *c : {static_cast<QWidget *>(btnLote), static_cast<QWidget *>(btnLimparLote),
                           static_cast<QWidget *>(btnInverter),
                           static_cast<QWidget *>(grpPreVenda)})
            c->setEnabled(!recarga);
        CarregaProdutos();
    });
    // Entering the page is what starts the work; there is no further button. Whoever jumps here
    // must therefore have set `operacao_`, `carga_` and, for a cancelling, `motivo_` beforehand.
    setEnterHook(pgEfetivar, [this](Direction d) {
        if (d != Direction::Back)
            efetivarPage();
    });
    // From the start the page opens with no load; back from the consultation, with its own.
    setEnterHook(pgCancelar, [this](Direction d) {
        if (d == Direction::Next)
            mostraCargaCancelar(0);
    });
    // Its own "Cancelar Carregamento" runs the steps; "Próximo" ends the route.
    setNextTarget(pgCancelar, [this] { return pgFim; });
    // Once the job has been started there is no stepping back to the checking, neither from its
    // own page nor from the last one.
    setBackEnabled(pgEfetivar, false);
    setBackEnabled(pgFim, false);
    for (int id : {pgInicio, pgAbertura, pgConferencia, pgResumo, pgCancelar, pgEfetivar,
                   pgDistribuicao})
        setFinishEnabled(id, false);
    setFinishEnabled(pgConsultar, false);
    setEnterHook(pgFim, [this](Direction) {
        lblFim->setText(usuario_ + u", obrigado por utilizar o Carregamento da Pronta Entrega - "
                                  "Tarvo!"_s);
    });
    setStepSubtitle(pgInicio, app::RetornaSaudacao(usuario_, db_) +
                                  u", seja bem vindo ao Carregamento da Pronta Entrega!"_s);
    // With incomplete parameters the window still opens, but "Próximo" is off on the first page
    // and the reason stays in its subtitle. The text is appended to the greeting, so this must
    // come after the `setStepSubtitle` that sets it.
    if (!ParametrosProntaEntregaCompletos(db_, empresa_)) {
        const QString falta = u"Os parâmetros da Pronta Entrega estão incompletos! Verifique os "
                              "mesmos em Pronta Entrega - Parâmetros antes de continuar."_s;
        MensagemSistema(usuario_ + u", os parâmetros da Pronta Entrega estão incompletos! "
                                   "Verifique os mesmos em Pronta Entrega - Parâmetros antes de "
                                   "continuar."_s,
                        u"I"_s);
        setStepSubtitle(pgInicio, stepSubtitle(pgInicio) + u"\n"_s + falta);
        setNextEnabled(pgInicio, false);
    }
    CarregaAndamento();
    defineRota(Acao::Novo);
    resize(1200, 660);
    // Comes last, once pages, hooks, targets and the route for `Acao::Novo` are in place for the
    // first page shown.
    start();
}

TfrmPECarregamento::~TfrmPECarregamento() = default;

// The flag is up only during the base call, where `onCancel` can read it. It is lowered again
// afterwards, so if the close is refused a later "Fechar" still asks.
void TfrmPECarregamento::closeEvent(QCloseEvent *event)
{
    fechandoJanela_ = true;
    ui::Wizard::closeEvent(event);
    fechandoJanela_ = false;
}

void TfrmPECarregamento::montaAjuda()
{
    // "Ajuda" on every page, left of the route buttons, and F1: this window's help.
    setOption(QWizard::HaveHelpButton, true);
    setButtonText(QWizard::HelpButton, u"Ajuda"_s);
    // An explicit layout replaces the wizard's default one: a button not listed here is not shown,
    // even when its option is on.
    setButtonLayout({QWizard::HelpButton, QWizard::Stretch, QWizard::CustomButton1,
                     QWizard::CustomButton2, QWizard::CustomButton3, QWizard::CancelButton});
    connect(this, &QWizard::helpRequested, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { TfrmTemplateAjuda::ShowHelp(this); });
}

// Builds the cancelling page. Its grid holds at most the load found by the search, which is why it
// is kept low; both buttons below act on that row.
void TfrmPECarregamento::montaPesquisa()
{
    auto *pagina = new QWidget;
    auto *lp = new QVBoxLayout(pagina);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(u"Carregamento"_s));
    btnPesquisar = botao(u"Pesquisar"_s, pagina);
    connect(btnPesquisar, &QPushButton::clicked, this,
            &TfrmPECarregamento::actPesqCarregtoCancelarExecute);
    linha->addWidget(btnPesquisar);
    linha->addStretch();
    lp->addLayout(linha);
    // The chosen load only.
    tblCarregamentos = grade({u"Código"_s, u"Filial PE"_s, u"Data"_s, u"Situação"_s}, pagina);
    tblCarregamentos->setMaximumHeight(80);
    CorLinhaAtual(*tblCarregamentos);
    lp->addWidget(tblCarregamentos);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnConsultarDetalhes = botao(u"Consultar detalhes"_s, pagina);
    connect(btnConsultarDetalhes, &QPushButton::clicked, this,
            &TfrmPECarregamento::cxbtnConsultarDetalhesClick);
    botoes->addWidget(btnConsultarDetalhes);
    btnCancelar = botao(u"Cancelar Carregamento"_s, pagina);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmPECarregamento::actCancelarExecute);
    botoes->addWidget(btnCancelar);
    lp->addLayout(botoes);
    lp->addStretch();
    pgCancelar = addStep(u"Cancelar"_s, u"Cancelar"_s,
                         u"Cancele carregamentos gerados e estorne suas movimentações"_s, pagina);
}

// Builds the checking page around a `TEntradaProdutoPE`. The edits and buttons taken from it are
// borrowed pointers to the same widgets, so `entrada->limpa()` and `entrada->mostra()` also change
// what `edtCodProd` and `edtQtd` read.
void TfrmPECarregamento::montaConferencia()
{
    auto *pagina = new QWidget;
    auto *lc = new QVBoxLayout(pagina);
    entrada = new TEntradaProdutoPE({u"< F4 Limpa/remove produto/pedido >"_s}, pagina);
    edtCodBarras = entrada->edtCodBarras;
    edtCodProd = entrada->edtCodProd;
    edtQtd = entrada->edtQtd;
    edtQtd->setText(u"1"_s);
    btnPesqProd = entrada->btnPesqProd;
    btnAdicionar = entrada->btnAdicionar;
    connect(btnAdicionar, &QPushButton::clicked, this,
            &TfrmPECarregamento::actAdicionarProdExecute);
    // Despite the method's name it runs on Enter, not when the focus leaves the edit, so tabbing
    // out of the field adds nothing.
    connect(edtCodBarras, &QLineEdit::returnPressed, this, &TfrmPECarregamento::edtCodBarrasExit);
    connect(btnPesqProd, &QPushButton::clicked, this, &TfrmPECarregamento::actPesqProdExecute);
    connect(edtCodProd, &QLineEdit::returnPressed, this, &TfrmPECarregamento::actPesqProdExecute);
    lc->addWidget(entrada);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(u"Lote"_s));
    edtCodLote = new QLineEdit(pagina);
    edtCodLote->setObjectName(u"edtCodLote"_s);
    // The batch number is not typed: it is written when a batch is linked or when
    // `CarregaProdutos` reads the load, which keeps the field in step with `lote_`.
    edtCodLote->setReadOnly(true);
    linha->addWidget(edtCodLote);
    btnLote = botao(u"Lote..."_s, pagina);
    btnListagem = botao(u"Listagem"_s, pagina);
    connect(btnLote, &QPushButton::clicked, this, &TfrmPECarregamento::actLoteExecute);
    connect(btnListagem, &QPushButton::clicked, this, &TfrmPECarregamento::actListagemExecute);
    btnLimparLote = botao(u"Limpar Lote"_s, pagina);
    btnLimparLote->setToolTip(u"Limpar Lote"_s);
    btnInverter = botao(u"Inverter Conferência"_s, pagina);
    connect(btnLimparLote, &QPushButton::clicked, this, &TfrmPECarregamento::cxbtnLimparLoteClick);
    connect(btnInverter, &QPushButton::clicked, this, &TfrmPECarregamento::actInverterGridsExecute);
    for (QPushButton *b : {btnLote, btnLimparLote, btnListagem, btnInverter})
        linha->addWidget(b);
    linha->addStretch();
    lc->addLayout(linha);
    montaPreVenda(pagina, lc);
    pgConferencia = addStep(u"Conferência"_s, u"Conferência"_s,
                            u"Realize a conferência dos produtos que serão carregados no "
                            "veículo da pronta entrega"_s,
                            pagina);
}

// Fills the cancelling grid from one load number. Zero or less skips the query and leaves an empty
// row set, so `mostraCargaCancelar(0)` is the way to clear the grid.
void TfrmPECarregamento::mostraCargaCancelar(int carga)
{
    const FiltroCarregamento f{.por = PesquisaPor::Codigo, .codigo = QString::number(carga)};
    const db::RowSet rs = carga > 0 ? PesquisarCarregamentos(db_, empresa_, f) : db::RowSet{};
    tblCarregamentos->setRowCount(0);
    for (qsizetype i = 0; i < rs.size(); ++i) {
        const int r = tblCarregamentos->rowCount();
        tblCarregamentos->insertRow(r);
        tblCarregamentos->setItem(r, cCodigo, celula(rs.value(i, u"ID_CARREGTO"_s).toString()));
        tblCarregamentos->setItem(r, cFilial, celula(rs.value(i, u"FILIAL"_s).toString()));
        tblCarregamentos->setItem(
            r, cData,
            celula(rs.value(i, u"DATA"_s).toDateTime().date().toString(u"dd/MM/yyyy"_s)));
        auto *situacao = celula(rs.value(i, u"STATUS_DESC"_s).toString());
        // The cell shows the description, while the bare status letter travels in its user data.
        // `cargaSelecionada` hands out that letter, so the tests for "C" and "F" don't depend on
        // the wording.
        situacao->setData(Qt::UserRole, rs.value(i, u"STATUS"_s).toString().trimmed());
        tblCarregamentos->setItem(r, cSituacao, situacao);
    }
    // `cargaSelecionada` goes by the current row, so the load found must be made current here
    // without waiting for a click.
    if (tblCarregamentos->rowCount() > 0)
        tblCarregamentos->selectRow(0);
}

// Shows the chosen load first and judges it afterwards from the grid. A search given up returns 0,
// which empties the grid and ends at the `cargaSelecionada` test. A refused load is taken off the
// grid again, so "Cancelar Carregamento" finds nothing to work on.
void TfrmPECarregamento::actPesqCarregtoCancelarExecute()
{
    const int carga = PesquisaCarregamento()(db_, this);
    mostraCargaCancelar(carga);
    QString status;
    if (cargaSelecionada(&status) <= 0)
        return;
    QString recusa;
    if (status == u"C"_s)
        recusa = u"Carregamento nº %1 já está cancelado! Impossível continuar!"_s.arg(carga);
    else if (status == u"F"_s)
        recusa = u"Carregamento nº %1 está finalizado! Impossível continuar!"_s.arg(carga);
    else
        try {
            // Asked only when the status alone does not refuse the load. An empty text means no
            // objection, and an exception counts as a refusal: the load is removed rather than
            // left selectable with its NFe unchecked.
            recusa = VerificarNFeEmbarque(db_, empresa_, carga);
        } catch (const std::exception &e) {
            recusa = u"ERRO ao consultar NFe de embarque do carregamento!\nMsg.Original: "_s +
                     errorMessage(e);
            MensagemSistema(recusa, u"E"_s);
            mostraCargaCancelar(0);
            return;
        }
    if (recusa.isEmpty())
        return;
    MensagemSistema(recusa, u"I"_s);
    mostraCargaCancelar(0);
}

// Gives 0 when no row is current, and then leaves `status` as the caller had it. Callers test the
// number before looking at the letter.
int TfrmPECarregamento::cargaSelecionada(QString *status) const
{
    const int r = tblCarregamentos->currentRow();
    if (r < 0 || r >= tblCarregamentos->rowCount())
        return 0;
    if (status)
        *status = tblCarregamentos->item(r, cSituacao)->data(Qt::UserRole).toString();
    return tblCarregamentos->item(r, cCodigo)->text().toInt();
}

// Gathers everything the cancelling needs but writes nothing to the database: each early return
// leaves the load as it was. The work itself is done by `efetivarPage`.
void TfrmPECarregamento::actCancelarExecute()
{
    QString status;
    const int carga = cargaSelecionada(&status);
    if (carga <= 0) {
        MensagemSistema(u"Informe um carregamento antes de continuar!"_s, u"I"_s);
        btnPesquisar->setFocus();
        return;
    }
    // Tested again here because the grid can hold an already cancelled load: `efetivarPage`
    // redraws it with its new status after the job.
    if (status == u"C"_s) {
        MensagemSistema(u"Carregamento de nº %1 já está cancelado! Impossível continuar."_s.arg(
                            carga),
                        u"I"_s);
        return;
    }
    int preVenda = 0;
    try {
        // The count of pre-sale orders in the load's batches only chooses the wording of the
        // question. Zero asks the plain one, one or more warns about what happens to open and
        // invoiced orders.
        preVenda = db_.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO P JOIN PE_CARREGTO_LOTE_PRE_VENDA L "
                              "ON L.COD_EMP = P.COD_EMP AND L.COD_LOTE = P.COD_LOTE WHERE "
                              "L.COD_EMP = ? AND L.ID_CARREGTO = ?"_s,
                              {empresa_, carga})
                       .toInt();
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao consultar existência pré-venda no carregamento!\nMsg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        return;
    }
    const QString pergunta =
        preVenda > 0 ? usuario_ + u", o carregamento de nº %1 está vinculado a um lote com "
                                  "pedidos de pré-venda. Deseja continuar? Pedidos abertos terão "
                                  "sua conferência limpa e os pedidos faturados não sofrerão "
                                  "alteração."_s.arg(carga)
                     : usuario_ + u", deseja realmente cancelar o carregamento de nº %1?"_s.arg(
                                      carga);
    if (!ConfirmacaoSistema(pergunta))
        return;
    // No value means the prompt was cancelled. A reason made only of blanks ends the same way, so
    // `motivo_` is never empty in a cancelling.
    const std::optional<QString> motivo = PerguntaTexto(u"Motivo"_s, u"Motivo do cancelamento"_s);
    if (!motivo || motivo->trimmed().isEmpty())
        return;
    // These three members are the job's input and must be set before `goTo`, since entering the
    // page runs it.
    carga_ = carga;
    motivo_ = motivo->trimmed();
    operacao_ = Operacao::Cancelamento;
    goTo(pgEfetivar, false);
}

// A load takes one batch at a time. An earlier batch is cleared before the new one is searched, so
// giving up in the search leaves the window with no batch and its checking gone, as the question
// announced.
void TfrmPECarregamento::actLoteExecute()
{
    if (lote_ > 0) {
        if (!ConfirmacaoSistema(usuario_ + u", só é possível vincular um lote por vez ao "
                                           "carregamento. Ao selecionar um novo lote a "
                                           "conferência realizada será apagada. Deseja "
                                           "continuar?"_s,
                                u"N"_s))
            return;
        const ResultadoConferencia limpo = LimparConferenciaLoteCarregamento(db_, empresa_, carga_);
        if (!limpo) {
            MensagemSistema(limpo.mensagem, u"I"_s);
            return;
        }
        lote_ = 0;
        edtCodLote->clear();
        CarregaPreVenda();
    }
    const int lote = PesquisaLote()(db_, this);
    if (lote <= 0)
        return;
    const ResultadoConferencia r = VincularLoteCarregamento(db_, empresa_, carga_, lote);
    if (!r) {
        MensagemSistema(r.mensagem, u"I"_s);
        return;
    }
    // Set only after the link succeeded, so a refused batch never shows in the field or receives
    // reads.
    lote_ = lote;
    edtCodLote->setText(QString::number(lote));
    CarregaPreVenda();
    edtCodBarras->setFocus();
}

void TfrmPECarregamento::actListagemExecute()
{
    if (lote_ <= 0) {
        MensagemSistema(u"Informe o lote!"_s, u"I"_s);
        return;
    }
    logistics::TfrmRelMercCarreg::AbreComLote(db_, lote_, false);
}

// Rebuilds the page from the database, `lote_` included, so it can be called after any change.
// With no linked batch `MIN` gives a null, which reads as 0 and empties the batch field.
void TfrmPECarregamento::CarregaProdutos()
{
    lote_ = db_.scalar(u"SELECT MIN(COD_LOTE) FROM PE_CARREGTO_LOTE_PRE_VENDA WHERE COD_EMP = ? "
                       "AND ID_CARREGTO = ?"_s,
                       {empresa_, carga_})
                .toInt();
    edtCodLote->setText(lote_ > 0 ? QString::number(lote_) : QString());
    // A recharge shows what should still be on the vehicle and what this recharge adds.
    const bool recarga = operacao_ == Operacao::Recarga;
    tblProdutos->setColumnCount(recarga ? 5 : 4);
    tblProdutos->setHorizontalHeaderLabels(
        recarga ? QStringList{u"Código"_s, u"Descrição"_s, u"Unid"_s, u"Quantidade Atual"_s,
                              u"Quantidade da Recarga"_s}
                : QStringList{u"Código"_s, u"Descrição"_s, u"Unid"_s, u"Quantidade"_s});
    lblNotaRecarga->setVisible(recarga);
    // Sold quantities matter only to a recharge, so the normal loading skips that query.
    const QHash<int, double> vendidas =
        recarga ? QuantidadesVendidasCarregamento(db_, empresa_, carga_) : QHash<int, double>{};
    tblProdutos->setRowCount(0);
    // The `LEFT JOIN` keeps a checked product in the grid, with an empty description, even when
    // its `CE_PRODUTOS` row is not found. A null `QTD_CARREG_ANT` counts as 0.
    QSqlQuery q = db_.exec(u"SELECT C.COD_PROD, P.DESCRICAO, C.UNID, C.QTD, "
                           "COALESCE(C.QTD_CARREG_ANT, 0) FROM "
                           "PE_CARREGTO_CONF_PRODUTOS C LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = ? "
                           "AND P.COD_PROD = C.COD_PROD WHERE C.ID_CARREGTO = ? AND C.TIPO_ER = "
                           "'E' ORDER BY C.COD_PROD"_s,
                           {empresa_, carga_});
    const auto quantidade = [](double valor) {
        auto *c = celula(localeBrasil().toString(valor, 'f', 3));
        c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return c;
    };
    while (q.next()) {
        const int r = tblProdutos->rowCount();
        tblProdutos->insertRow(r);
        for (int c = 0; c < 3; ++c)
            tblProdutos->setItem(r, c, celula(q.value(c).toString().trimmed()));
        const double qtd = q.value(3).toDouble(), anterior = q.value(4).toDouble();
        if (!recarga) {
            tblProdutos->setItem(r, 3, quantidade(qtd));
            continue;
        }
        // With 10 loaded before, 3 sold and 15 now recorded, the current quantity is 10 - 3 = 7
        // and the recharge is 15 - 10 = 5. A product with no sale is absent from `vendidas`, which
        // then gives 0.
        tblProdutos->setItem(
            r, 3, quantidade(ArredondaValor(anterior - vendidas.value(q.value(0).toInt()), 3)));
        tblProdutos->setItem(r, 4, quantidade(ArredondaValor(qtd - anterior, 3)));
    }
    // Must follow the read of `lote_` above, since the pre-sale side belongs to that batch.
    CarregaPreVenda();
}

// Serves both the search button and Enter in the code edit. A typed code is looked up directly,
// even from the button; only an empty edit opens the search. Text that is not a number becomes 0
// and goes through the same lookup.
void TfrmPECarregamento::actPesqProdExecute()
{
    int produto = edtCodProd->text().trimmed().toInt();
    if (edtCodProd->text().trimmed().isEmpty()) {
        // `pesquisaProduto` is a replaceable function and may be unset, which counts as nothing
        // chosen.
        produto = pesquisaProduto ? pesquisaProduto() : 0;
        if (produto <= 0) {
            entrada->limpa();
            edtCodProd->setFocus();
            return;
        }
    }
    const auto p = LocalizarProduto(db_, empresa_, QString::number(produto), BuscaProduto::Codigo);
    if (!p) {
        MensagemSistema(u"Produto não encontrado!"_s, u"I"_s);
        entrada->limpa();
        edtCodProd->setFocus();
        return;
    }
    entrada->mostra(*p);
    // The product already on the vehicle becomes the grid's current row.
    for (int l = 0; l < tblProdutos->rowCount(); ++l)
        if (tblProdutos->item(l, 0)->text().toInt() == produto)
            tblProdutos->setCurrentCell(l, 0);
    edtQtd->setFocus();
    edtQtd->selectAll();
}

// Shows the shortage, then asks for the password until one is accepted or the prompt is cancelled.
// True is returned only for an accepted one, so the caller goes on with the product just in that
// case.
bool TfrmPECarregamento::liberaEstoqueNegativo(const QString &falta)
{
    MensagemSistema(falta, u"I"_s);
    // Each refusal is counted and delays the next try: the clerk gives up with Cancel.
    for (;;) {
        const std::optional<QString> senha =
            PerguntaTexto(u"Liberação de estoque negativo"_s, u"Senha"_s);
        if (!senha)
            return false;
        const LiberacaoEstoqueNegativo l =
            DesbloqueiaEstoqueNegativo(db_, sales::SenhasLiberacao::instancia(), *senha);
        if (l.liberado)
            return true;
        MensagemSistema(l.mensagem, u"I"_s);
    }
}

// Decides what Enter does in the bar code edit. Empty moves on to the product code, an unknown
// code goes to `actAdicionarProdExecute` for its wider search, and a found product is shown first.
void TfrmPECarregamento::edtCodBarrasExit()
{
    const QString codigo = edtCodBarras->text().trimmed();
    if (codigo.isEmpty()) {
        edtCodProd->setFocus();
        return;
    }
    // The product's box or unit bar code proposes its quantity; other codes are read by "Adicionar".
    const auto p = LocalizarProdutoCodBarras(db_, empresa_, codigo);
    if (!p) {
        actAdicionarProdExecute();
        return;
    }
    entrada->mostra(*p);
    // Only a stored "S" stops at the quantity. Another value, or no parameter row, adds the
    // product at once, so a series of reads needs no further key.
    const bool digitaQtd =
        db_.scalar(u"SELECT CONF_COD_BARRAS FROM PE_PARAMETROS WHERE COD_EMP = ?"_s, {empresa_})
            .toString()
            .trimmed() == u"S"_s;
    if (!digitaQtd) {
        actAdicionarProdExecute();
        return;
    }
    edtQtd->setFocus();
    edtQtd->selectAll();
}

// Turns the entry into product, unit and quantity, checks the stock and records the read. Each
// refusal returns before the fields are cleared, so the clerk can correct what was typed.
void TfrmPECarregamento::actAdicionarProdExecute()
{
    const QString codigo = edtCodBarras->text().trimmed();
    bool ok = false;
    // Read in Brazilian format, so "1,5" is 1.5. Text that is not a number, zero and negative
    // values are refused alike.
    double qtd = localeBrasil().toDouble(edtQtd->text().trimmed(), &ok);
    if (!ok || qtd <= 0) {
        MensagemSistema(u"Informe a quantidade!"_s, u"I"_s);
        return;
    }
    // A product found by its code (or the search) counts the quantity as typed; otherwise a bar
    // code stands for its product times its factor and a plain number for the product code.
    const QString codProd = edtCodProd->text().trimmed();
    QSqlQuery b = db_.exec(u"SELECT COD_PROD, FATOR, UNID FROM CE_PRODUTOS_COD_BARRAS WHERE "
                           "COD_EMP = ? AND COD_BARRAS = ? ORDER BY COD_PROD"_s,
                           {empresa_, codigo});
    int produto = 0;
    QString unid;
    // Looked up only when the product code is empty, so a filled code wins over whatever is left
    // in the bar code edit.
    const auto lido = codProd.isEmpty() ? LocalizarProdutoCodBarras(db_, empresa_, codigo)
                                        : std::nullopt;
    if (!codProd.isEmpty()) {
        produto = codProd.toInt(&ok);
    } else if (lido) {
        produto = lido->COD_PROD;
    } else if (b.next()) {
        produto = b.value(0).toInt();
        // A quantity of 2 with a factor of 12 counts 24. A null, zero or negative factor is taken
        // as 1, which keeps the typed quantity. Only this branch multiplies.
        qtd *= b.value(1).toDouble() > 0 ? b.value(1).toDouble() : 1.0;
    } else {
        // The last resort takes the text as a product code. If it is not a number the result is 0,
        // which the test below refuses as product not found.
        produto = codigo.toInt(&ok);
    }
    b.finish();
    // Confirms that the product exists in this company, whichever branch supplied the number, and
    // gives the unit recorded with the read: the product's own, not the one of the bar code row.
    QSqlQuery p = db_.exec(u"SELECT UNID FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                           {empresa_, produto});
    if (produto <= 0 || !p.next()) {
        MensagemSistema(u"Produto não encontrado!"_s, u"I"_s);
        return;
    }
    unid = p.value(0).toString().trimmed();
    p.finish();
    // Has to run after the factor was applied, so that the stock is compared with the real
    // quantity. A shortage is not final: the release password lets the read through.
    const EstoqueConferencia estoque = ValidarQtdProdZerNeg(db_, empresa_, produto, qtd);
    if (!estoque.passa && !liberaEstoqueNegativo(estoque.mensagem))
        return;
    // A read goes to the group shown first: the linked batch's orders or the vehicle.
    const ResultadoConferencia r =
        lote_ > 0 && operacao_ != Operacao::Recarga && preVendaPrimeiro_
            ? conferirPreVenda(produto, unid, qtd)
            : IncluirProdutoProntaEntrega(db_, empresa_, carga_, produto, unid, qtd,
                                          operacao_ == Operacao::Recarga);
    // A refusal may come with no text; it then ends quietly, with the entry kept.
    if (!r) {
        if (!r.mensagem.isEmpty())
            MensagemSistema(r.mensagem, u"I"_s);
        return;
    }
    entrada->limpa();
    edtQtd->setText(u"1"_s);
    entrada->focaEntrada();
    CarregaProdutos();
}

// Runs the job chosen by `operacao_` and shows its outcome. "Próximo" is off from the start and
// comes back only when the result says `concluido`; "Anterior" is off too, so after a failure the
// route cannot go on.
void TfrmPECarregamento::efetivarPage()
{
    setNextEnabled(pgEfetivar, false);
    const UsuarioProntaEntrega usuario{usuario_, apelido_};
    // Filled by the job through a reference and read right after `executa`, so this method depends
    // on `executa` returning only once the work is over.
    ResultadoEfetivacao r;
    jobs::Job job{.banco = &db_, .cancelavel = false};
    if (operacao_ == Operacao::Recarga) {
        pagEfetivar->definePassos(PassosRecarga());
        job.titulo = u"Recarga"_s;
        // Capturing by reference works here because `r` and `usuario` belong to the whole method
        // and outlive the call to `executa`.
        job.trabalho = [&](db::Database &db, jobs::JobControl &c) {
            r = EfetivarRecarga(db, {.empresa = empresa_, .idCarregto = carga_, .usuario = usuario},
                                c);
        };
    } else if (operacao_ == Operacao::Cancelamento) {
        pagEfetivar->definePassos(PassosCancelamento());
        job.titulo = u"Cancelamento"_s;
        job.trabalho = [&](db::Database &db, jobs::JobControl &c) {
            r = ExecutarCancelamento(db,
                                     {.empresa = empresa_, .idCarregto = carga_,
                                      .usuario = usuario, .motivo = motivo_},
                                     c);
        };
    } else {
        pagEfetivar->definePassos(PassosEfetivacaoCarregamento());
        job.titulo = u"Carregamento"_s;
        // The pre-sale orders are read now, before the job starts, and travel inside the request.
        // `pausa` is given in seconds and passed on in milliseconds, so 2 becomes 2000.
        EfetivacaoCarregamento e{.empresa = empresa_,
                                 .idCarregto = carga_,
                                 .usuario = usuario,
                                 .preVenda = PedidosPreVendaCarregamento(db_, empresa_, carga_),
                                 .pausa = [this](int s) { pagEfetivar->pausa(s * 1000); }};
        // `e` is captured by value because it lives only in this block, while the job runs after
        // the block has ended. A reference would dangle.
        job.trabalho = [&r, e](db::Database &db, jobs::JobControl &c) {
            r = EfetivarCarregamento(db, e, c);
        };
    }
    pagEfetivar->executa(job);
    // The numbers refer to the steps given to `definePassos` above, so the list shown and the
    // operation run must belong together.
    for (int passo : r.passosFalhos)
        pagEfetivar->marcaFalha(passo);
    // The cancelled load shown again, now "C".
    if (operacao_ == Operacao::Cancelamento)
        mostraCargaCancelar(carga_);
    // The load and `operacao_` are left as they are; the message is what tells the clerk why the
    // job did not finish.
    if (!r.concluido) {
        MensagemSistema(r.mensagem, u"E"_s);
        return;
    }
    setNextEnabled(pgEfetivar, true);
}

} // namespace tarvo::retail
