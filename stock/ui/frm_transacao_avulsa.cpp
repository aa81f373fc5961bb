/*
 * Runs the manual stock entry and exit windows and builds their printed report. One base class
 * serves both kinds, choosing texts and rules by the transaction type; the entry alone also
 * handles containers and their receivable. The header and item datasets of the stock module hold
 * the state, and their Insert or Edit state decides which actions are open. A search fills the
 * header list, the detail page loads the items, and new or alter opens editing. Saving gathers
 * editors, items and containers into one TransacaoAvulsa for SalvaTransacao, while processing is
 * the same save with a flag raised first.
 */
#include "stock/ui/frm_transacao_avulsa.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "stock/average_cost_period.h"
#include "stock/tdm_est.h"
#include "stock/ui/frm_transacao_avulsa_shared.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

namespace tarvo::stock {

using namespace transacao_avulsa;

namespace {

// Three decimals is the form in which quantities and factors stand in the editors, from where
// leNumero reads them back.
QString numero3(double value)
{
    // "#,0.000;-#,0.000"
    return formatFloat(value, 3);
}

// Unreadable text yields 0, the same value as a typed zero; a caller that must tell the two apart
// passes ok.
double leNumero(const QString &text, bool *ok = nullptr)
{
    // "1.234,500" as shown, or a plain "2.5" as typed.
    const std::optional<double> value = ValorDigitado(text);
    if (ok)
        *ok = value.has_value();
    return value.value_or(0);
}

// The order here is the order of the search grid. The table serves twice: for the labels set when
// the header dataset opens and for the columns of the grid model. Labels carry accents and go
// through u8, while the field names are plain Latin-1.
const Coluna colunasPesquisa[] = {
    {"COD_LANC", "Cód. Lançamento"},
    {"COD_DIV", "Filial"},
    {"DATA", "Data Entrada"},
    {"DT_DOC", "Data Lancto"},
    {"OBSERVACAO", "Observação"},
    {"CE_STATUS", "Status"},
    {"TIPO_ESTOQUE", "Tipo Estoque"},
    {"RESPONSAVEL", "Responável Processado"},
    {"DT_PROCESSO", "Data Processado"},
    {"USU_CRIACAO", "Usuário Criação"},
    {"DATA_CRIACAO", "Data Hr. Criação"},
    {"USU_ALTERACAO", "Usuário Alteração"},
    {"DATA_ALTERACAO", "Data Hr. Alteração"},
};

} // namespace

// Works from its arguments alone, without database or window. The transaction holds codes for
// branch, stock type and status, so their readable names must come in through rotulos.
report::Document ImprimeTransacaoAvulsa(const TransacaoAvulsa &t,
                                        const RotulosImpressaoTransacao &rotulos)
{
    using report::Align;
    const bool entrada = t.tipo == TipoTransacaoAvulsa::Entrada;
    const QString mask = QStringLiteral("#,##0.000");
    report::Font plain;
    plain.pointSize = 8.0;
    report::Font bold = plain;
    bold.bold = true;
    report::Font big = bold;
    big.pointSize = 11.0;
    // An invalid date prints as blank, as for the process date of a transaction not yet processed.
    const auto when = [](const QDateTime &dt, bool time) {
        return dt.isValid() ? dt.toString(time ? QStringLiteral("dd/MM/yyyy HH:mm:ss")
                                               : QStringLiteral("dd/MM/yyyy"))
                            : QString();
    };

    report::BandReport r(report::PageSetup::a4());
    r.pageHeader()
        .height(14)
        .text(0, 0, entrada ? u8("Transações de Entrada") : u8("Transações de Saída"), big,
              Align::Center, 190)
        .text(0, 6, QStringLiteral(":: Tarvo ::"), bold)
        .text(60, 6,
              entrada ? u8("Transações Estoque - Entrada") : u8("Transações Estoque - Saída"), bold)
        .text(120, 6, u8("Emissão : ") + when(rotulos.emissao, true), plain)
        .pageNumber(160, 6, 30, u8("Página : %1"), Align::Right, plain)
        .line(0, 12, 190, 12);
    report::Band &title = r.title();
    // The height must hold the whole field table below: 13 fields in pairs take seven rows, the
    // last starting at 6 x 4.5 = 27, above the rule drawn at 34. Further rows need both numbers
    // raised.
    title.height(36);
    const struct {
        const char *label;
        QString value;
    } fields[] = {
        {"Cód. Lancto", QString::number(t.codLanc)},
        {"Filial", rotulos.filial},
        {"Data Lancto", when(t.dtDoc, true)},
        {"Data Entrada", when(t.data, false)},
        {"Observação", t.observacao},
        {"Tipo de Estoque", rotulos.tipoEstoque},
        {"Status", rotulos.status},
        {"Data Processo", when(t.dtProcesso, true)},
        {"Responsável - Processo", t.responsavel},
        {"Usuário Cadastro", t.usuCriacao},
        {"Data Hora Cadastro", when(t.dataCriacao, true)},
        {"Usuário Alteração", t.usuAlteracao},
        {"Data Hora Alteração", when(t.dataAlteracao, true)},
    };
    double y = 0;
    int column = 0;
    // Fills left to right, then down. The third field, for example, finds column back at 0 and y
    // at 4.5, so it prints at the left edge of the second row.
    for (const auto &f : fields) {
        const double x = column == 0 ? 0 : 95;
        title.text(x, y, u8(f.label) + QStringLiteral(":"), bold).text(x + 38, y, f.value, plain);
        if (++column == 2) {
            column = 0;
            y += 4.5;
        }
    }
    title.line(0, 34, 190, 34);
    // Each item takes two printed lines, at 0.5 and 4.5, within a band of height 9.
    r.detail()
        .height(9)
        .text(0, 0.5, QStringLiteral("Produto"), bold)
        .field(14, 0.5, 16, QStringLiteral("COD_PROD"), QString(), Align::Left, plain)
        .field(30, 0.5, 100, QStringLiteral("DESCRICAO"), QString(), Align::Left, plain)
        .text(132, 0.5, QStringLiteral("Qtd."), bold)
        .field(140, 0.5, 25, QStringLiteral("QTD"), mask, Align::Right, plain)
        .text(0, 4.5, QStringLiteral("EAN"), bold)
        .field(10, 4.5, 30, QStringLiteral("EAN"), QString(), Align::Left, plain)
        .text(42, 4.5, QStringLiteral("Unid"), bold)
        .field(52, 4.5, 12, QStringLiteral("UNID"), QString(), Align::Left, plain)
        .text(66, 4.5, u8("Conversão Unid"), bold)
        .field(90, 4.5, 12, QStringLiteral("UNID_FATOR"), QString(), Align::Left, plain)
        .text(104, 4.5, QStringLiteral("Fator"), bold)
        .field(113, 4.5, 20, QStringLiteral("FATOR"), mask, Align::Right, plain)
        .text(136, 4.5, QStringLiteral("Encaix. Unid"), bold)
        .field(156, 4.5, 10, QStringLiteral("UNID_PE"), QString(), Align::Left, plain)
        .text(167, 4.5, QStringLiteral("Fator"), bold)
        .field(176, 4.5, 14, QStringLiteral("FATOR_PE"), mask, Align::Right, plain);

    report::ReportRun run(r);
    // The row keys must match the field names given to the detail band above, since that is how a
    // value finds its place.
    for (const ItemTransacaoAvulsa &item : t.itens) {
        report::Row row;
        row.insert(QStringLiteral("COD_PROD"), item.codProd);
        row.insert(QStringLiteral("DESCRICAO"), item.descricao);
        row.insert(QStringLiteral("QTD"), item.qtd);
        row.insert(QStringLiteral("EAN"), item.ean);
        row.insert(QStringLiteral("UNID"), item.unid);
        row.insert(QStringLiteral("UNID_FATOR"), item.unidFator);
        row.insert(QStringLiteral("FATOR"), item.fator);
        row.insert(QStringLiteral("UNID_PE"), item.unidPe);
        row.insert(QStringLiteral("FATOR_PE"), item.fatorPe);
        run.addRow(row);
    }
    return run.finish();
}

// Makes both windows available by class name, so that a caller needs neither their headers nor
// their constructors.
void registerManualEntryExitWindows()
{
    // Each window keeps a stock module of its own on the program's connection: the entry and
    // exit windows may be open together and must not reopen each other's datasets.
    registerFormClass(QStringLiteral("TfrmTransacaoAvulsaEntrada"), []() -> QWidget * {
        // A window already registered is handed back as it stands, position and unsaved editing
        // included, instead of a second one.
        if (TfrmTransacaoAvulsaEntrada *open = TfrmTransacaoAvulsaEntrada::instance())
            return open;
        // The null module makes the base constructor create and own one.
        auto *window = new TfrmTransacaoAvulsaEntrada(nullptr);
        window->move(0, 0);
        return window;
    });
    registerFormClass(QStringLiteral("TfrmTransacaoAvulsaSaida"), []() -> QWidget * {
        if (TfrmTransacaoAvulsaSaida *open = TfrmTransacaoAvulsaSaida::instance())
            return open;
        // As for the entry: no module is passed, so this window gets its own.
        auto *window = new TfrmTransacaoAvulsaSaida(nullptr);
        window->move(0, 0);
        return window;
    });
}

// Accepts a module from the caller or creates one. A caller's module is not owned here and must
// outlive the window, because the destructor still reaches its datasets.
TfrmTransacaoAvulsa::TfrmTransacaoAvulsa(TipoTransacaoAvulsa tipo, Tdm_est *est, QWidget *parent)
    : ui::TfrmTempManut(parent), tipo_(tipo)
{
    if (!est) {
        proprio_ = std::make_unique<Tdm_est>(db::TRyApplicationContext::ADOConnection());
        est = proprio_.get();
    }
    // Must be set before the first use of cabecalho() or itens(), which both go through it.
    est_ = est;
    setObjectName(entrada() ? QStringLiteral("frmTransacaoAvulsaEntrada")
                            : QStringLiteral("frmTransacaoAvulsaSaida"));
    setWindowTitle(texto(":: Transações Estoque - Entrada ::", ":: Transações Estoque - Saída ::"));
    setRoutine(SistemaTransacoes(), MenuTransacoes, ItemMenuTransacao(tipo));
    rdbOpc1->setText(u8("Código"));
    rdbOpc2->setText(QStringLiteral("Filial"));
    // The search knows two criteria, code or branch, so the base template's third option has no
    // meaning here.
    rdbOpc3->setVisible(false);
    // Both criteria are numeric codes, so the line takes digits only; empty text is also accepted.
    edtTxtPesquisa->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));

    // Set as a hook because the labels have to be put on the fields again after every reopening by
    // a search.
    cabecalho().AfterOpen = [](db::Dataset &d) {
        rotulaColunas(d, std::begin(colunasPesquisa), std::end(colunasPesquisa));
    };
    // The model gets its dataset first and its fixed column list after it.
    setDataset(&cabecalho());
    {
        // The search grid's columns in their own order, whatever order the select gives.
        QList<db::DatasetModel::Column> colunas;
        for (const Coluna &c : colunasPesquisa)
            colunas.append({QString::fromLatin1(c.field), u8(c.label)});
        model()->setColumns(colunas);
    }
    buildDetail();
    rebindActions();
    actImprimir = new QAction(QStringLiteral("Imprimir"), this);
    actImprimir->setObjectName(QStringLiteral("actImprimir"));
    tlbPrincipal->addAction(actImprimir);
    connect(actImprimir, &QAction::triggered, this,
            [this] { guarded([this] { tlbImprimirClick(); }); });
    // Ticking the box lists everything at once. Unticking it leaves the grid as it is until the
    // next search.
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this](bool all) {
        if (all)
            guarded([this] { PesquisaTransacoes(false); });
    });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this] { guarded([this] { pgcPrincipalChangeTransacao(); }); });
}

// Cuts the ties between the window and the datasets. With a caller's module the datasets live on,
// and a hook left behind would run against a destroyed window. An owned module is still alive
// here, since members are destroyed after this body.
TfrmTransacaoAvulsa::~TfrmTransacaoAvulsa()
{
    // The models let go of the datasets before the hooks are cleared, so no grid follows them
    // during the teardown.
    if (itensModel_)
        itensModel_->setDataset(nullptr);
    setDataset(nullptr);
    cabecalho().AfterOpen = nullptr;
    itens().AfterOpen = nullptr;
    itens().AfterScroll = nullptr;
    itens().BeforePost = nullptr;
    itens().AfterPost = nullptr;
}

TfrmTransacaoAvulsaEntrada::TfrmTransacaoAvulsaEntrada(Tdm_est *est, QWidget *parent)
    : TfrmTransacaoAvulsa(TipoTransacaoAvulsa::Entrada, est, parent)
{
    // Only the first window takes the registered name; another one created directly leaves
    // instance() pointing to the first.
    if (!instance())
        ui::registraInstanciaUnica(QStringLiteral("TfrmTransacaoAvulsaEntrada"), this);
}

// Null when no entry window is registered, which the constructor and the form factory both test.
TfrmTransacaoAvulsaEntrada *TfrmTransacaoAvulsaEntrada::instance()
{
    return ui::instanciaUnica<TfrmTransacaoAvulsaEntrada>(
        QStringLiteral("TfrmTransacaoAvulsaEntrada"));
}

TfrmTransacaoAvulsaSaida::TfrmTransacaoAvulsaSaida(Tdm_est *est, QWidget *parent)
    : TfrmTransacaoAvulsa(TipoTransacaoAvulsa::Saida, est, parent)
{
    // Same rule as the entry window: an existing registration is not replaced.
    if (!instance())
        ui::registraInstanciaUnica(QStringLiteral("TfrmTransacaoAvulsaSaida"), this);
}

TfrmTransacaoAvulsaSaida *TfrmTransacaoAvulsaSaida::instance()
{
    return ui::instanciaUnica<TfrmTransacaoAvulsaSaida>(QStringLiteral("TfrmTransacaoAvulsaSaida"));
}

// --- Helpers.

QString TfrmTransacaoAvulsa::texto(const char *entradaText, const char *saidaText) const
{
    // Both wordings are passed and the one for this window's kind is chosen, so each message keeps
    // its two versions side by side.
    return u8(entrada() ? entradaText : saidaText);
}

db::Dataset &TfrmTransacaoAvulsa::cabecalho() const
{
    return est_->adodtsTransacaoAvulsaEstoque;
}

db::Dataset &TfrmTransacaoAvulsa::itens() const
{
    return est_->adodtsTransacaoAvulsaEstoqueItem;
}

// There is no separate editing flag: the header dataset's state is the single source, and a closed
// or browsing dataset counts as not editing.
bool TfrmTransacaoAvulsa::editando() const
{
    const db::DatasetState state = cabecalho().State();
    return state == db::DatasetState::Insert || state == db::DatasetState::Edit;
}

// An item can be in edit while the header is too. Handlers test this to keep the transaction from
// being saved, processed or switched to another item halfway through a change.
bool TfrmTransacaoAvulsa::itensEditando() const
{
    const db::DatasetState state = itens().State();
    return state == db::DatasetState::Insert || state == db::DatasetState::Edit;
}

// Reads the code stored with the combo entry. With nothing selected the empty data converts to 0,
// which ValidaCampos reports as a missing branch.
int TfrmTransacaoAvulsa::filialAtual() const
{
    return cbbFilial->currentData().toInt();
}

QString TfrmTransacaoAvulsa::apelido() const
{
    return db::currentNickname();
}

// Switches what the user may fill in. Number, status and the audit fields are left out because the
// program supplies them. The casts give the initializer list a single element type.
void TfrmTransacaoAvulsa::habilitaCabecalho(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(cbbFilial), static_cast<QWidget *>(dbedtData),
                       static_cast<QWidget *>(dbedtDtDoc), static_cast<QWidget *>(dbedtObservacao),
                       static_cast<QWidget *>(cbbTipoEstoque), static_cast<QWidget *>(edtCodCli),
                       static_cast<QWidget *>(btnPesqCli), static_cast<QWidget *>(rdbGeraCrSim),
                       static_cast<QWidget *>(rdbGeraCrNao)})
        w->setEnabled(enabled);
}

// Copies the current header row to the editors. It does not write back: edits stay in the editors
// until actSalvarExecute collects them. Without a row only the number is cleared.
void TfrmTransacaoAvulsa::mostraCabecalho()
{
    db::Dataset &h = cabecalho();
    if (!h.Active() || h.IsEmpty()) {
        dbedtCodLanc->clear();
        return;
    }
    // Trimming matters for the combos below: a padded code would not match the data stored with an
    // entry.
    const auto text = [&h](const char *name) {
        return h.FieldByName(QString::fromLatin1(name)).AsString().trimmed();
    };
    // A null date must become blank text here, before it is read as a date and formatted.
    const auto when = [&h](const char *name) {
        const db::Field &f = h.FieldByName(QString::fromLatin1(name));
        return f.IsNull() ? QString()
                          : f.AsDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    };
    // The branch combo has to be filled already. A code absent from it gives index -1, which
    // leaves the combo without a selection; the stock type and status combos behave the same way.
    cbbFilial->setCurrentIndex(
        cbbFilial->findData(h.FieldByName(QStringLiteral("COD_DIV")).AsInteger()));
    dbedtCodLanc->setText(text("COD_LANC"));
    dbedtData->setDate(h.FieldByName(QStringLiteral("DATA")).AsDate());
    dbedtDtDoc->setDateTime(h.FieldByName(QStringLiteral("DT_DOC")).AsDateTime());
    dbedtObservacao->setText(h.FieldByName(QStringLiteral("OBSERVACAO")).AsString());
    cbbTipoEstoque->setCurrentIndex(cbbTipoEstoque->findData(text("TIPO_ESTOQUE")));
    cbbStatus->setCurrentIndex(cbbStatus->findData(text("CE_STATUS")));
    dbedtDtProcesso->setText(when("DT_PROCESSO"));
    dbedtResponsavel->setText(text("RESPONSAVEL"));
    dbedtUsuCriacao->setText(text("USU_CRIACAO"));
    dbedtDataCriacao->setText(when("DATA_CRIACAO"));
    dbedtUsuAlteracao->setText(text("USU_ALTERACAO"));
    dbedtDataAlteracao->setText(when("DATA_ALTERACAO"));
}

// Lists the branches within the current user's scope, with the branch code as entry data. Errors
// end in a message, so the window stays usable without the list.
void TfrmTransacaoAvulsa::CarregaFiliais()
{
    try {
        db::Database &db = modulo().Connection();
        const UsuarioTransacao user = UsuarioAtualTransacao(db);
        const app::LookupScope scope = app::lookupScope(db, user.company, user.userCode);
        // Cleared after the scope was found: a failure before this point keeps the old entries,
        // and one while listing leaves the combo empty.
        cbbFilial->clear();
        for (const app::LookupItem &item : app::ComboFiliais(db, scope, false))
            cbbFilial->addItem(item.text, item.code);
    } catch (const std::exception &e) {
        // The program's own Error carries its message as a QString; other exceptions offer only
        // what(), read as UTF-8.
        const auto *error = dynamic_cast<const Error *>(&e);
        MensagemSistema(u8("ERRO ao carregar combo de filiais!\rMsg.Original: ") +
                            (error ? error->message() : QString::fromUtf8(e.what())),
                        QStringLiteral("E"));
    }
}

// Reloads the item list for one transaction and throws away item changes not yet saved. Callers
// pass 0 when no stored transaction applies, as for a new one or after a cancel.
void TfrmTransacaoAvulsa::CarregaItens(int codLanc)
{
    db::Dataset &i = itens();
    // The row in edit is cancelled first and the changes already posted to the dataset are dropped
    // next, so nothing of the former transaction is carried into the reopened list.
    if (i.Active() && itensEditando())
        i.Cancel();
    if (i.Active() && i.UpdatesPending())
        i.CancelUpdates();
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function.
    stock::CarregaItens(i, company.companyCode, codLanc);
    // Called by hand so that the container group matches the first row of the new list.
    wwdbgridItensRowChanged();
}

// The two button groups are opposites. True is list mode, with add, edit, delete and process;
// false is an item being typed, with just save and cancel.
void TfrmTransacaoAvulsa::HabilitaBotoesItens(bool enabled)
{
    cxbtnAdicionar->setEnabled(enabled);
    cxbtnEditar->setEnabled(enabled);
    cxbtnExcluir->setEnabled(enabled);
    cxbtnProcessar->setEnabled(enabled);
    cxbtnSalvar->setEnabled(!enabled);
    cxbtnCancelar->setEnabled(!enabled);
}

// An enabled product code also stands for "an item is being added": cxbtnSalvarClick,
// edtCodProdExit and wwdbgridItensRowChanged all test it. Changing when it is enabled changes what
// they do.
void TfrmTransacaoAvulsa::HabilitaCamposProduto(bool enabled)
{
    edtCodProd->setEnabled(enabled);
    BitBtn1->setEnabled(enabled);
    edtQtd->setEnabled(enabled);
}

void TfrmTransacaoAvulsa::LimpaCamposProduto()
{
    for (QLineEdit *e : {edtCodProd, edtDescricao, edtQtd, edtUnid, edtEAN, edtUnidFator, edtFator,
                         edtUnidPE, edtFatorPE})
        e->clear();
}

// The exit window never shows the group, whatever is asked. The stored result is read again when
// an item is saved, to decide whether a customer is required.
void TfrmTransacaoAvulsa::mostraVasilhames(bool show)
{
    mostrandoVasilhames_ = entrada() && show;
    grpVasilhames->setVisible(mostrandoVasilhames_);
    // The settled notice depends on crBaixado_, so that flag must be loaded before this runs.
    lblCRBaixado->setVisible(mostrandoVasilhames_ && crBaixado_);
    PosicionaComponentes();
}

void TfrmTransacaoAvulsa::PosicionaComponentes()
{
    // The layout places the grid below the container groups when they show; nothing to move.
}

// Returns the window to browsing after a save. The header dataset is cancelled, not posted,
// because SalvaTransacao has already stored the values; the callers then search again to show
// them.
void TfrmTransacaoAvulsa::sairDaEdicao()
{
    if (editando())
        cabecalho().Cancel();
    dbGridMain->setEnabled(true);
    SetBrowseMode(true);
    habilitaCabecalho(false);
    HabilitaCamposProduto(false);
    processaAoSalvar_ = false;
}

void TfrmTransacaoAvulsa::localiza(int codLanc)
{
    if (cabecalho().Active())
        cabecalho().Locate(QStringLiteral("COD_LANC"), codLanc);
}

// True means the month is closed and the user has been told, so the caller must stop. The month is
// that of the entry date, not of the launch date: 15/03/2024 asks about year 2024, month 3, for
// the chosen branch.
bool TfrmTransacaoAvulsa::periodoFechado(const QString &complemento)
{
    const QDate date = dbedtData->date();
    if (!stock::PeriodoFechadoCustoMedio(modulo().Connection(), db::currentCompany(), filialAtual(),
                                         date.year(), date.month()))
        return false;
    MensagemSistema(apelido() + u8(", período do lançamento com status FECHADO!\r") + complemento,
                    QStringLiteral("E"));
    dbedtData->setFocus();
    return true;
}

// --- Handlers.

void TfrmTransacaoAvulsa::FormShow()
{
    ui::TfrmTempManut::FormShow();
    PesquisaTransacoes(false);
    CarregaFiliais();
    CarregaItens(0);
    HabilitaBotoesItens(true);
    LimpaCamposProduto();
    HabilitaCamposProduto(false);
    processaAoSalvar_ = false;
}

// Item changes that were never saved with their transaction are discarded on closing.
void TfrmTransacaoAvulsa::FormClose()
{
    ui::TfrmTempManut::FormClose();
    if (itens().Active() && itens().UpdatesPending())
        itens().CancelUpdates();
}

// Qt sends this event on gaining and on losing activation, so the second test keeps the gaining
// case.
void TfrmTransacaoAvulsa::changeEvent(QEvent *event)
{
    ui::TfrmTempManut::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        guarded([this] { FormActivate(); });
}

// Picks up a product chosen in the lookup window once this window is active again. It does nothing
// on the search page or when no choice is waiting.
void TfrmTransacaoAvulsa::FormActivate()
{
    if (pgcPrincipal->currentWidget() != tbsDetalhe || produtoEscolhido_ <= 0)
        return;
    const int chosen = produtoEscolhido_;
    // Cleared before the search, because a message shown by PesquisaProduto can cause another
    // activation, which would look up the same product again.
    produtoEscolhido_ = 0;
    edtCodProd->setText(QString::number(chosen));
    PesquisaProduto();
}

// Keeps the choice and uses it at once if this window is already active; otherwise changeEvent
// delivers it on activation.
void TfrmTransacaoAvulsa::produtoEscolhidoNaConsulta(int codProd)
{
    produtoEscolhido_ = codProd;
    if (isActiveWindow())
        guarded([this] { FormActivate(); });
}

void TfrmTransacaoAvulsa::Pesquisar()
{
    PesquisaTransacoes(true);
}

// Fills the header list. With comCondicao the typed criterion applies, unless the box for all
// records is ticked, which wins over it.
void TfrmTransacaoAvulsa::PesquisaTransacoes(bool comCondicao)
{
    try {
        db::Database &db = modulo().Connection();
        const UsuarioTransacao user = UsuarioAtualTransacao(db);
        CriterioTransacao criterio;
        criterio.porCodigo = rdbOpc1->isChecked();
        criterio.semelhanca = ckbPorSemelhanca->isChecked();
        criterio.texto = edtTxtPesquisa->text().trimmed();
        // A null criterion means no filter. With the code option checked and " 120 " typed, the
        // search gets porCodigo true and the text "120".
        stock::PesquisaTransacoes(cabecalho(), tipo_, user,
                                  comCondicao && !ckbTodosRegistros->isChecked() ? &criterio
                                                                                 : nullptr);
    } catch (const std::exception &e) {
        const auto *error = dynamic_cast<const Error *>(&e);
        MensagemSistema(u8("ERRO ao pesquisar registros!\rMsg.Original: ") +
                            (error ? error->message() : QString::fromUtf8(e.what())),
                        QStringLiteral("E"));
    }
}

// Loads the detail for the current row on a page change. During editing it must do nothing:
// reloading would drop the unsaved items and overwrite the editors.
void TfrmTransacaoAvulsa::pgcPrincipalChangeTransacao()
{
    if (editando())
        return;
    const bool detalhe = pgcPrincipal->currentWidget() == tbsDetalhe;
    // The entry reads the items when its detail page shows; the exit on every page change.
    if (!detalhe && entrada())
        return;
    // An empty or closed list has no number to read, so the items are loaded for 0.
    const bool comRegistro = cabecalho().Active() && !cabecalho().IsEmpty();
    if (detalhe)
        mostraCabecalho();
    CarregaItens(comRegistro ? cabecalho().FieldByName(QStringLiteral("COD_LANC")).AsInteger() : 0);
}

// Opens the window on one transaction through the normal search, as if its code had been typed.
void TfrmTransacaoAvulsa::MostraTransacao(int codLanc)
{
    if (!isVisible())
        show();
    rdbOpc1->setChecked(true);
    // Left ticked, this box would make the search ignore the code.
    ckbTodosRegistros->setChecked(false);
    edtTxtPesquisa->setEnabled(true);
    edtTxtPesquisa->setText(QString::number(codLanc));
    PesquisaTransacoes(true);
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    // Changing to a page that is already current emits no signal, so the detail is loaded
    // explicitly.
    pgcPrincipalChangeTransacao();
    // With the toolbar off, the transaction can be looked at but not altered from there.
    tlbPrincipal->setEnabled(false);
}

// Starts a new transaction with default values. The base method does the move into insert state,
// and if it does not happen the screen is left as it was.
void TfrmTransacaoAvulsa::actNovoExecute()
{
    if (editando())
        return;
    ui::TfrmTempManut::actNovoExecute();
    if (!editando())
        return;
    db::Database &db = modulo().Connection();
    // The date comes from the database server, so a wrong workstation clock does not reach the
    // transaction.
    const QDateTime now = db.serverDateTime();
    // Shown as 0 until saved; actSalvarExecute also passes 0 as the number of a new transaction.
    dbedtCodLanc->setText(QStringLiteral("0"));
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    cbbTipoEstoque->setCurrentIndex(cbbTipoEstoque->findData(QStringLiteral("2")));
    cbbStatus->setCurrentIndex(cbbStatus->findData(QStringLiteral("0")));
    dbedtDtDoc->setDateTime(now);
    dbedtData->setDate(now.date());
    dbedtObservacao->clear();
    for (QLineEdit *e : {dbedtDtProcesso, dbedtResponsavel, dbedtUsuCriacao, dbedtDataCriacao,
                         dbedtUsuAlteracao, dbedtDataAlteracao, edtCodCli, edtNomeCli})
        e->clear();
    habilitaCabecalho(true);
    cbbFilial->setFocus();
    HabilitaBotoesItens(true);
    // Container list and receivable flags are reset before the items are loaded, since that load
    // refreshes the container group and its settled notice.
    vasilhames_ = ListaVasilhames();
    crExiste_ = false;
    crBaixado_ = false;
    CarregaItens(0);
    LimpaCamposProduto();
    HabilitaCamposProduto(false);
    mostraVasilhames(false);
    processaAoSalvar_ = false;
}

// Opens the current transaction for editing and rebuilds the state that the save needs: items,
// container list and receivable situation.
void TfrmTransacaoAvulsa::actAlterarExecute()
{
    if (editando() || !cabecalho().Active() || cabecalho().IsEmpty())
        return;
    // Status "1" is a processed transaction, refused before the dataset enters edit state.
    if (cabecalho().FieldByName(QStringLiteral("CE_STATUS")).AsString().trimmed() ==
        QLatin1String("1")) {
        MensagemSistema(MensagemAlteracaoProcessada(apelido()), QStringLiteral("E"));
        pgcPrincipal->setCurrentWidget(tbsPesquisa);
        return;
    }
    ui::TfrmTempManut::actAlterarExecute();
    if (!editando())
        return;
    mostraCabecalho();
    habilitaCabecalho(true);
    vasilhames_ = ListaVasilhames();
    HabilitaBotoesItens(true);
    // Comes before CarregaItens, whose row refresh may show the settled notice and reads
    // crBaixado_ for it.
    CarregaSituacaoCRVasilhame();
    const int codLanc = cabecalho().FieldByName(QStringLiteral("COD_LANC")).AsInteger();
    CarregaItens(codLanc);
    if (entrada()) {
        // Every container item of the transaction enters the list, so a re-save keeps them all.
        db::Database &db = modulo().Connection();
        vasilhames_ = ListaVasilhamesDosItens(db, db::currentCompany(), ItensDoDataset(itens()),
                                              LeParametrosVasilhame(db));
        // This only informs; the editing goes on.
        if (!vasilhames_.isEmpty() && crExiste_ && crBaixado_)
            MensagemSistema(u8("Existem informações de contas a receber já baixadas. Não será"
                               " possível alterações dos registros que possuem vinculo com"
                               " vasilhames!"),
                            QStringLiteral("I"));
    }
    LimpaCamposProduto();
    HabilitaCamposProduto(false);
    processaAoSalvar_ = false;
}

// Finds whether the entry has a container receivable and whether it is settled, and shows its
// customer. Both flags start false, so an exit or a failed query leaves them off.
void TfrmTransacaoAvulsa::CarregaSituacaoCRVasilhame()
{
    crExiste_ = false;
    crBaixado_ = false;
    if (!entrada())
        return;
    try {
        db::Database &db = modulo().Connection();
        const SituacaoCRVasilhame s = stock::CarregaSituacaoCRVasilhame(
            db, db::currentCompany(),
            cabecalho().FieldByName(QStringLiteral("COD_DIV")).AsInteger(),
            cabecalho().FieldByName(QStringLiteral("COD_LANC")).AsInteger(),
            LeParametrosVasilhame(db));
        crExiste_ = s.existe;
        crBaixado_ = s.baixado;
        if (s.existe) {
            edtCodCli->setText(QString::number(s.codCli));
            edtNomeCli->setText(NomeCliente(db, db::currentCompany(), s.codCli));
        } else {
            // Without a receivable, the customer left from another transaction must not stay, as
            // the save reads the code from this editor.
            edtCodCli->clear();
            edtNomeCli->clear();
        }
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

// Cancels the item first, then the header through the base. If the header is still in edit
// afterwards, the screen keeps its editing layout.
void TfrmTransacaoAvulsa::actCancelarExecute()
{
    if (itensEditando())
        itens().Cancel();
    ui::TfrmTempManut::actCancelarExecute();
    if (editando())
        return;
    habilitaCabecalho(false);
    CarregaItens(0);
    LimpaCamposProduto();
    HabilitaCamposProduto(false);
    HabilitaBotoesItens(true);
    vasilhames_ = ListaVasilhames();
    mostraVasilhames(false);
    processaAoSalvar_ = false;
}

// Deletes the current transaction after confirmation. A processed one is refused with its own
// message and the window returns to the search page.
void TfrmTransacaoAvulsa::actExcluirExecute()
{
    if (editando() || !cabecalho().Active() || cabecalho().IsEmpty())
        return;
    if (cabecalho().FieldByName(QStringLiteral("CE_STATUS")).AsString().trimmed() ==
        QLatin1String("1")) {
        MensagemSistema(MensagemExclusaoProcessada(apelido()), QStringLiteral("E"));
        pgcPrincipal->setCurrentWidget(tbsPesquisa);
        return;
    }
    vasilhames_ = ListaVasilhames();
    // Read before the deletion and the new search, after which the current row is a different one.
    const int codLanc = cabecalho().FieldByName(QStringLiteral("COD_LANC")).AsInteger();
    CarregaItens(codLanc);
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este registro?"),
                            QStringLiteral("S")))
        return;
    db::Database &db = modulo().Connection();
    ExcluiTransacao(db, db::currentCompany(), codLanc, tipo_, UsuarioAtualTransacao(db));
    // Repeats the search as set on screen, so the user's filter survives the deletion.
    PesquisaTransacoes(true);
    CarregaItens(0);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
}

// Note the sense: true means something is missing and the caller must stop; false means all is
// filled in. The checks stop at the first failure, which shows one message and puts the focus on
// the field concerned.
bool TfrmTransacaoAvulsa::ValidaCampos()
{
    const QString nick = apelido();
    // Returns true so that a check can report, move the focus and end the method in one statement.
    const auto missing = [&](const char *message, QWidget *focus) {
        MensagemSistema(nick + u8(message), QStringLiteral("I"));
        focus->setFocus();
        return true;
    };
    if (filialAtual() <= 0)
        return missing(entrada() ? ", informe a filial da transação de Entrada."
                                 : ", informe a filial da transação de Saída.",
                       cbbFilial);
    if (!dbedtData->date().isValid())
        return missing(entrada() ? ", informe a Data de Entrada da transação de Entrada."
                                 : ", informe a Data de Entrada da transação de Saída.",
                       dbedtData);
    if (!dbedtDtDoc->dateTime().isValid())
        return missing(entrada() ? ", informe a Data do Lançamento da transação de Entrada."
                                 : ", informe a Data do Lançamento da transação de Saída.",
                       dbedtDtDoc);
    if (cbbTipoEstoque->currentIndex() < 0)
        return missing(entrada() ? ", informe o Tipo de Estoque da transação de Entrada."
                                 : ", informe o Tipo de Estoque da transação de Saída.",
                       cbbTipoEstoque);
    if (itens().Active() && itens().IsEmpty()) {
        MensagemSistema(texto("Adicione ao menos um produto para a transação de Entrada.",
                              "Adicione ao menos um produto para a transação de Saída."),
                        QStringLiteral("I"));
        // With the add button enabled no item is being typed, so the focus goes there; otherwise
        // it goes to the product code already open for typing.
        if (cxbtnAdicionar->isEnabled())
            cxbtnAdicionar->setFocus();
        else
            edtCodProd->setFocus();
        return true;
    }
    return false;
}

// Validates, builds the transaction from the editors and saves it, processing it as well when
// cxbtnProcessarClick raised the flag. The editors are the source of the values, apart from the
// number and the items, which come from the datasets.
void TfrmTransacaoAvulsa::actSalvarExecute()
{
    if (!editando())
        return;
    // An item in edit has values not yet posted, so the user must settle it first.
    if (itensEditando()) {
        MensagemSistema(u8("Salve ou cancele o item em edição antes de salvar a transação."),
                        QStringLiteral("I"));
        return;
    }
    if (ValidaCampos())
        return;
    if (periodoFechado(processaAoSalvar_ ? u8("Processamento não permitido.")
                                         : u8("Inserção não permitida.")))
        return;

    db::Database &db = modulo().Connection();
    const UsuarioTransacao user = UsuarioAtualTransacao(db);
    TransacaoAvulsa t;
    db::Dataset &h = cabecalho();
    t.company = user.company;
    // A new transaction goes in with number 0; t.codLanc is read again after the save to find the
    // row.
    t.codLanc = h.State() == db::DatasetState::Insert
                    ? 0
                    : h.FieldByName(QStringLiteral("COD_LANC")).AsInteger();
    t.branch = filialAtual();
    t.tipo = tipo_;
    // The entry date is stored at midnight, while the launch date keeps its time.
    t.data = QDateTime(dbedtData->date(), QTime(0, 0));
    t.dtDoc = dbedtDtDoc->dateTime();
    t.observacao = dbedtObservacao->text();
    t.tipoEstoque = cbbTipoEstoque->currentData().toString();
    t.itens = ItensDoDataset(itens());

    OpcoesSalvar opcoes;
    opcoes.processar = processaAoSalvar_;
    // Just the entry passes containers, receivable and customer; the exit leaves these options at
    // their defaults.
    if (entrada()) {
        opcoes.vasilhames = &vasilhames_;
        opcoes.crExiste = crExiste_;
        opcoes.codCli = edtCodCli->text().toInt();
    }
    // The flag is copied and cleared before the save. If the save fails, the next ordinary save
    // must not process the transaction by surprise; the copy still chooses the final message.
    const bool processando = processaAoSalvar_;
    processaAoSalvar_ = false;
    try {
        SalvaTransacao(db, t, user, opcoes);
    } catch (const TransacaoAvulsaError &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        // If nothing was stored, the window stays in edit with everything typed, so the user can
        // correct it and try again.
        if (e.transacaoSalva()) {
            // Saved but not processed: the window edits it again.
            const int saved = t.codLanc;
            sairDaEdicao();
            // The unfiltered search makes sure a leftover criterion does not hide the row that
            // localiza has to find, since actAlterarExecute works on the current row.
            PesquisaTransacoes(false);
            localiza(saved);
            actAlterarExecute();
        }
        return;
    }
    const int saved = t.codLanc;
    // Editing must end before the page changes and the list is searched again, because
    // pgcPrincipalChangeTransacao ignores page changes during editing.
    sairDaEdicao();
    vasilhames_ = ListaVasilhames();
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    PesquisaTransacoes(false);
    localiza(saved);
    CarregaItens(0);
    if (processando)
        MensagemSistema(texto("Transação de Entrada foi processada com sucesso",
                              "Transação de Saída foi processada com sucesso"),
                        QStringLiteral("I"));
}

// Checks what processing demands beyond a plain save, then raises the flag and saves. It needs a
// transaction in edit with at least one item and no item half changed.
void TfrmTransacaoAvulsa::cxbtnProcessarClick()
{
    if (!editando() || itensEditando() || !itens().Active() || itens().IsEmpty())
        return;
    if (ValidaCampos())
        return;
    db::Database &db = modulo().Connection();
    const QDate today = db.serverDateTime().date();
    // Processing requires today's date by the server. With an entry date of 10/03 and a server
    // date of 12/03, the user either accepts 12/03 or the process stops.
    if (dbedtData->date() != today) {
        if (!ConfirmacaoSistema(
                texto("Data da entrada não pode ser diferente da data atual.\r\rDeseja alterar "
                      "para a data de hoje e prosseguir com o processo? Caso contrário, o mesmo "
                      "será abortado.",
                      "Data da saída não pode ser diferente da data atual.\r\rDeseja alterar "
                      "para a data de hoje e prosseguir com o processo? Caso contrário, o mesmo "
                      "será abortado."),
                QStringLiteral("S")))
            return;
        dbedtData->setDate(today);
    }
    // Tested after the date change, which may have moved the transaction to another month.
    if (periodoFechado(u8("Processamento não permitido.")))
        return;
    if (!ConfirmacaoSistema(apelido() + u8(", tem certeza que deseja processar a Transação? "),
                            QStringLiteral("N")))
        return;
    processaAoSalvar_ = true;
    actSalvarExecute();
}

// Opens the product editors for a new item. The dataset is not touched yet; the row is appended
// when the item is saved.
void TfrmTransacaoAvulsa::cxbtnAdicionarClick()
{
    if (!editando() || itensEditando())
        return;
    // Comes before setFocus, because a disabled editor cannot take the focus.
    HabilitaCamposProduto(true);
    edtCodProd->setFocus();
    HabilitaBotoesItens(false);
    LimpaCamposProduto();
    produtoVasilhame_ = false;
}

// Leaving the code looks up the product while adding. When an existing item is edited the code is
// fixed and its data must not be searched again.
void TfrmTransacaoAvulsa::edtCodProdExit()
{
    if (!edtCodProd->isEnabled() || itensEditando())
        return;
    PesquisaProduto();
}

// Leaves the quantity alone, as that is the user's to type.
void TfrmTransacaoAvulsa::preencheProduto(const ProdutoTransacao &p)
{
    edtCodProd->setText(QString::number(p.codProd));
    edtDescricao->setText(p.descricao);
    edtUnid->setText(p.unid);
    edtUnidFator->setText(p.unidFator);
    edtFator->setText(numero3(p.fator));
    edtUnidPE->setText(p.unidPe);
    edtFatorPE->setText(numero3(p.fatorPe));
    edtEAN->setText(p.ean);
}

// Looks up the typed code, fills the product editors and shows the container group when the
// product is a container. An empty description afterwards tells cxbtnSalvarClick that no usable
// product was found.
void TfrmTransacaoAvulsa::PesquisaProduto()
{
    const QString code = edtCodProd->text().trimmed();
    if (code.isEmpty()) {
        LimpaCamposProduto();
        return;
    }
    const ProdutoTransacao p =
        stock::PesquisaProduto(modulo().Connection(), db::currentCompany(), code.toInt(), tipo_);
    if (!p.found) {
        MensagemSistema(u8("Produto não cadastrado!"), QStringLiteral("I"));
        edtCodProd->setFocus();
        return;
    }
    preencheProduto(p);
    produtoVasilhame_ = p.vasilhame;
    mostraVasilhames(p.vasilhame);
    // Lookup gives an invalid value when no row matches. A product may appear once per
    // transaction: typing 57 when 57 is in the list ends in the message and cleared editors.
    if (itens().Active() &&
        itens()
            .Lookup(QStringLiteral("COD_PROD"), {p.codProd}, QStringLiteral("COD_PROD"))
            .isValid()) {
        MensagemSistema(u8("Produto já adicionado!"), QStringLiteral("E"));
        LimpaCamposProduto();
        edtCodProd->setFocus();
    }
}

// Saves the item being typed. The item dataset's state chooses the case: in Edit just the quantity
// changes, otherwise a new row is appended. Either way the transaction itself is stored later, by
// actSalvarExecute.
void TfrmTransacaoAvulsa::cxbtnSalvarClick()
{
    db::Dataset &i = itens();
    const QString nick = apelido();
    bool ok = false;
    const double qtd = leNumero(edtQtd->text(), &ok);
    if (i.State() == db::DatasetState::Edit) {
        // Refuses unreadable text as well as zero and negative quantities.
        if (!ok || qtd <= 0) {
            MensagemSistema(nick + u8(", informe a quantidade do produto selecionado."),
                            QStringLiteral("I"));
            edtQtd->setFocus();
            return;
        }
        i.FieldByName(QStringLiteral("QTD")).SetAsFloat(qtd);
        i.Post();
    } else {
        if (!editando() || !edtCodProd->isEnabled())
            return;
        if (edtCodProd->text().trimmed().isEmpty()) {
            MensagemSistema(nick + u8(", informe o produto que deseja."), QStringLiteral("I"));
            edtCodProd->setFocus();
            return;
        }
        // The description is still empty when the product was not looked up yet, so the search
        // runs here.
        if (edtDescricao->text().isEmpty())
            PesquisaProduto();
        // Still empty means the product was unknown or already listed; PesquisaProduto has shown
        // its message, so none is added.
        if (edtDescricao->text().isEmpty())
            return;
        if (edtQtd->text().trimmed().isEmpty() || !ok || qtd <= 0) {
            MensagemSistema(nick + u8(", informe a quantidade do produto selecionado."),
                            QStringLiteral("I"));
            edtQtd->setFocus();
            return;
        }
        // The customer is required when the container group shows and a receivable is to be
        // generated, since the receivable needs someone to be charged.
        if (mostrandoVasilhames_ && edtCodCli->text().toInt() <= 0 && rdbGeraCrSim->isChecked()) {
            MensagemSistema(u8("Gerar contas a receber marcado, o cliente deve ser informado"),
                            QStringLiteral("I"));
            edtCodCli->setFocus();
            return;
        }
        // The new item follows the highest number, not the row count, because deletions leave
        // gaps: with items 1 and 3 the next is 4, where the count would give 3 again. An empty
        // list starts at 1.
        int last = 0;
        for (const ItemTransacaoAvulsa &item : ItensDoDataset(i))
            last = std::max(last, item.item);
        i.Append();
        const auto set = [&i](const char *name, const QVariant &value) {
            i.FieldByName(QString::fromLatin1(name)).SetValue(value);
        };
        set("COD_EMP", db::currentCompany());
        set("COD_LANC", 0);
        set("ITEM", last + 1);
        set("COD_PROD", edtCodProd->text().toInt());
        set("DESCRICAO", edtDescricao->text());
        set("QTD", qtd);
        set("UNID", edtUnid->text());
        set("UNID_FATOR", edtUnidFator->text());
        set("FATOR", edtFator->text().isEmpty() ? 0.0 : leNumero(edtFator->text()));
        set("UNID_PE", edtUnidPE->text());
        set("FATOR_PE", edtFatorPE->text().isEmpty() ? 0.0 : leNumero(edtFatorPE->text()));
        set("EAN", edtEAN->text());
        i.Post(); // the container list follows (AfterPost)
    }
    produtoVasilhame_ = false;
    // The add button is enabled here, before it receives the focus below.
    HabilitaBotoesItens(true);
    LimpaCamposProduto();
    HabilitaCamposProduto(false);
    cxbtnAdicionar->setFocus();
}

// Brings the container list and the GERA_CR_VASILHAME mark into line with the item just posted. A
// container with the receivable option on is listed and marked "S"; with it off it leaves the list
// and gets "N"; other products get "N" and leave the list alone.
void TfrmTransacaoAvulsa::AtualizaVasilhameItem()
{
    db::Dataset &i = itens();
    if (!entrada() || !i.Active() || i.IsEmpty())
        return;
    const bool marcado = i.FieldByName(QStringLiteral("GERA_CR_VASILHAME")).AsString().trimmed() ==
                         QLatin1String("S");
    QString flag = QStringLiteral("N");
    const int product = i.FieldByName(QStringLiteral("COD_PROD")).AsInteger();
    if ((produtoVasilhame_ || marcado) && rdbGeraCrSim->isChecked()) {
        db::Database &db = modulo().Connection();
        // Removing first keeps a single entry per product. When a quantity goes from 10 to 12, the
        // entry for 10 goes and one for 12 takes its place at the current unit value.
        vasilhames_.Remove(product);
        vasilhames_.Adiciona(
            product, i.FieldByName(QStringLiteral("QTD")).AsFloat(),
            ValorUnitarioVasilhame(db, db::currentCompany(), product, LeParametrosVasilhame(db)));
        flag = QStringLiteral("S");
    } else if (produtoVasilhame_ || marcado) {
        vasilhames_.Remove(product);
    }
    // The row was already posted, so writing the mark takes a second edit and post.
    i.Edit();
    i.FieldByName(QStringLiteral("GERA_CR_VASILHAME")).SetValue(flag);
    i.Post();
}

// Puts the current item in edit, the state by which cxbtnSalvarClick knows that it is a change and
// not an addition.
void TfrmTransacaoAvulsa::cxbtnEditarClick()
{
    db::Dataset &i = itens();
    if (!editando() || itensEditando() || !i.Active() || i.IsEmpty())
        return;
    i.Edit();
    edtCodProd->setText(i.FieldByName(QStringLiteral("COD_PROD")).AsString());
    edtDescricao->setText(i.FieldByName(QStringLiteral("DESCRICAO")).AsString());
    edtQtd->setText(numero3(i.FieldByName(QStringLiteral("QTD")).AsFloat()));
    // The product is not looked up again, so its container nature is taken from the mark on the
    // row.
    produtoVasilhame_ = i.FieldByName(QStringLiteral("GERA_CR_VASILHAME")).AsString().trimmed() ==
                        QLatin1String("S");
    HabilitaBotoesItens(false);
    // The code stays locked: another product means deleting this item and adding a new one.
    edtCodProd->setEnabled(false);
    BitBtn1->setEnabled(false);
    edtQtd->setEnabled(true);
    edtQtd->setFocus();
}

// Serves both adding and editing. An addition has not reached the dataset yet, so just an edit has
// something to cancel there.
void TfrmTransacaoAvulsa::cxbtnCancelarClick()
{
    if (itensEditando())
        itens().Cancel();
    produtoVasilhame_ = false;
    HabilitaBotoesItens(true);
    LimpaCamposProduto();
    HabilitaCamposProduto(false);
}

void TfrmTransacaoAvulsa::cxbtnExcluirClick()
{
    db::Dataset &i = itens();
    if (!editando() || itensEditando() || !i.Active() || i.IsEmpty())
        return;
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este Registro?"),
                            QStringLiteral("S")))
        return;
    // Done before the deletion, while the current row still gives the code of the item being
    // removed.
    vasilhames_.Remove(i.FieldByName(QStringLiteral("COD_PROD")).AsInteger());
    i.Delete();
}

// Shows the container group according to the current row's mark. While an item is being typed the
// group belongs to that product, as set by PesquisaProduto, so moving in the grid must not change
// it.
void TfrmTransacaoAvulsa::wwdbgridItensRowChanged()
{
    db::Dataset &i = itens();
    const bool container =
        entrada() && i.Active() && !i.IsEmpty() &&
        i.FieldByName(QStringLiteral("GERA_CR_VASILHAME")).AsString().trimmed() ==
            QLatin1String("S");
    if (!itensEditando() && !edtCodProd->isEnabled())
        mostraVasilhames(container);
}

// Opens the product lookup without blocking. The choice comes back later through
// produtoEscolhidoNaConsulta.
void TfrmTransacaoAvulsa::BitBtn1Click()
{
    QWidget *lookup = CriaFormPorNome(QStringLiteral("TF_tabProd"));
    if (!lookup) {
        MensagemSistema(u8("A consulta de produtos não está disponível."), QStringLiteral("I"));
        return;
    }
    // The window is known here by name and not by type, so the branch goes in as a property and
    // the signal is connected by its text.
    lookup->setProperty("Filial", filialAtual());
    // UniqueConnection prevents a second delivery of the same choice if the lookup handed back is
    // one already connected.
    connect(lookup, SIGNAL(ProdutoSelecionado(int)), this, SLOT(produtoEscolhidoNaConsulta(int)),
            Qt::UniqueConnection);
    lookup->move(10, 0);
    lookup->show();
}

// Shows the name for the typed customer code, or blank when there is no code. An Error from the
// query becomes a message and the name already shown stays.
void TfrmTransacaoAvulsa::edtCodCliExit()
{
    const QString code = edtCodCli->text().trimmed();
    if (code.isEmpty()) {
        edtNomeCli->clear();
        return;
    }
    try {
        edtNomeCli->setText(NomeCliente(modulo().Connection(), db::currentCompany(), code.toInt()));
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

// Unlike the product lookup, this one is modal: the result is read when the dialog ends, and this
// method deletes the dialog.
void TfrmTransacaoAvulsa::actPesqCliExecute()
{
    QWidget *lookup = CriaFormPorNome(QStringLiteral("TF_conCliente"));
    auto *dialog = qobject_cast<QDialog *>(lookup);
    if (!dialog) {
        // Covers both a missing form, where deleting null does nothing, and a form that is not a
        // dialog, which would otherwise be left behind.
        delete lookup;
        MensagemSistema(u8("A consulta de clientes não está disponível."), QStringLiteral("I"));
        return;
    }
    const bool chosen = dialog->exec() == QDialog::Accepted;
    // Code and name are copied before the dialog is deleted.
    const int code = dialog->property("CodCli").toInt();
    const QString name = dialog->property("NomeFantasia").toString();
    delete dialog;
    // Needs both acceptance and a positive code; otherwise the customer already entered stays.
    if (chosen && code > 0) {
        edtCodCli->setText(QString::number(code));
        edtNomeCli->setText(name.trimmed());
    }
}

// Prints what is stored, not what is on screen: the transaction is read again from the database.
// That is why it refuses to run during editing.
void TfrmTransacaoAvulsa::tlbImprimirClick()
{
    if (editando()) {
        MensagemSistema(texto("É necessário salvar ou cancelar o registro antes de realizar a "
                              "impressão da Transação de Entrada",
                              "É necessário salvar ou cancelar o registro antes de realizar a "
                              "impressão da Transação de Saída"),
                        QStringLiteral("I"));
        return;
    }
    if (!cabecalho().Active() || cabecalho().IsEmpty()) {
        MensagemSistema(QStringLiteral("Nenhum registro salvo para impressão."),
                        QStringLiteral("I"));
        return;
    }
    db::Database &db = modulo().Connection();
    const TransacaoAvulsa t = CarregaTransacao(
        db, db::currentCompany(), cabecalho().FieldByName(QStringLiteral("COD_LANC")).AsInteger());
    RotulosImpressaoTransacao rotulos;
    // The names come from the window's combos by code. A code that a combo does not list gives
    // index -1 and prints as blank.
    rotulos.filial = cbbFilial->itemText(cbbFilial->findData(t.branch));
    rotulos.status = cbbStatus->itemText(cbbStatus->findData(t.status));
    rotulos.tipoEstoque = cbbTipoEstoque->itemText(cbbTipoEstoque->findData(t.tipoEstoque));
    rotulos.emissao = db.serverDateTime();
    report::ShowPreview(ImprimeTransacaoAvulsa(t, rotulos),
                        texto("Transações Estoque - Entrada", "Transações Estoque - Saída"), this);
}

} // namespace tarvo::stock
