/*
 * Drives the customer window: one customer dataset, handed in by the program or owned by the
 * window, is shown on four tabs through a binder and switched between browsing, insertion and
 * editing. Novo, Alterar, Salvar and Excluir check the user's right again before acting, and
 * aplicaEstado then derives the buttons and read-only fields from the dataset state. Values
 * remembered when editing starts (itineraries, sequences, seller, credit columns) are used later
 * by the itinerary fields, the save and the hand-off. A save goes through GravaRegistroCliente,
 * then EnviaClientePDA, then fimEdicao; a refusal leaves the record in editing and leads to the
 * field.
 */
#include "commercial/ui/tf_clientes.h"

#include "commercial/cadastro_clientes.h"
#include "commercial/dialogos_cliente.h"
#include "commercial/ficha_cadastral.h"
#include "commercial/pre_cadastro.h"
#include "commercial/ui/frm_blq_vda_tit_vcd.h"
#include "commercial/ui/frm_conf_ava_cli.h"
#include "commercial/ui/frm_historico_credito.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/text_collation.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/rights_actions.h"
#include "sales/cadastro_cliente.h"
#include "sales/ui/f_con_cliente.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::commercial {

using namespace Qt::StringLiterals;

namespace {

// Holds the one source shared by all windows. As a local static it is built on first use, so
// setting it does not depend on the order of static initialisation; the reference lets the setter
// assign to it.
std::function<DadosProgramaClientes()> &programSource()
{
    static std::function<DadosProgramaClientes()> source;
    return source;
}

// With no source registered the result is an empty structure, and the constructor falls back to
// the window's own dataset for each null pointer.
DadosProgramaClientes programDatasets()
{
    return programSource() ? programSource()() : DadosProgramaClientes{};
}

// The credit columns a user without the credit right may not change.
const char *const kCamposCredito[] = {"ATIVO",           "FLAG",
                                      "CLIQTDTITVCDBLQ", "CLIVLRTITVCDBLQ",
                                      "CLIQTDTITABEBLQ", "CLIVLRTITABEBLQ",
                                      "CLIDATVLDLIMCRD", "CLIVLRLIMCRD"};

// Decodes UTF-8, which accented captions such as "Histórico" need; read as Latin-1 they would come
// out garbled.
QString t(const char *s)
{
    return QString::fromUtf8(s);
}

int usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

// Fills a lookup list: a blank first item (nothing chosen), then code → text rows.
void preencheLista(db::Database &db, QComboBox *combo, const QString &sql,
                   const QVariantList &params = {})
{
    // The choice is read before clear() loses it. Signals are blocked so that emptying and
    // refilling the list is not taken for a choice by the user.
    const QVariant current = combo->currentData();
    const QSignalBlocker quiet(combo);
    combo->clear();
    combo->addItem(QString(), QVariant());
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        combo->addItem(q.value(1).toString().trimmed(), q.value(0));
    // A code no longer among the rows gives -1, which becomes item 0, the blank one.
    const int index = combo->findData(current);
    combo->setCurrentIndex(index < 0 ? 0 : index);
}

// The action's right again, not only its hidden button.
void exigeDireitoClientes(db::Database &db, app::Direito direito)
{
    app::exigeDireitoRotina(db, db::currentCompany(), usuarioAtual(), u"Principal"_s, u"Clientes"_s,
                            direito);
}

} // namespace

// Affects windows built afterwards; one already open keeps the datasets it took in its
// constructor. Passing an empty function brings back the windows' own datasets.
void setProgramCustomerDatasets(std::function<DadosProgramaClientes()> source)
{
    programSource() = std::move(source);
}

TF_Clientes::TF_Clientes(QWidget *parent)
    : TF_Clientes(db::TRyApplicationContext::ADOConnection(), programDatasets(), parent)
{
}

// The steps depend on one another: the dataset pointers are chosen first because buildUi binds to
// *clientes_, the lists are filled once their combos exist, and the fields and buttons are set
// when the record set is open.
TF_Clientes::TF_Clientes(db::Database &db, DadosProgramaClientes dados, QWidget *parent)
    : QWidget(parent), db_(db), proprioClientes_(&db, db::Dataset::Kind::Client),
      proprioTitVcd_(&db, db::Dataset::Kind::Client),
      proprioTitAbe_(&db, db::Dataset::Kind::Client), tb_cdesp(db)
{
    setObjectName(u"TF_Clientes"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    // Each dataset is chosen on its own, so the program may supply just some of them. Those it
    // supplies remain its property and must outlive the window.
    clientes_ = dados.clientes ? dados.clientes : &proprioClientes_;
    titVcd_ = dados.titVcd ? dados.titVcd : &proprioTitVcd_;
    titAbe_ = dados.titAbe ? dados.titAbe : &proprioTitAbe_;
    preparaDatasetsProprios();
    // The window's modal dialogs are run through this replaceable function; by default it blocks
    // in exec().
    executaDialogo = [](QDialog &d) { d.exec(); };

    buildUi();
    abreListas();
    // A caller that positioned the record set keeps its customer.
    if (!clientes_->Active()) {
        // The flag records that the window opened the set itself, so closeEvent closes it again. A
        // set that was already open is left open for its owner.
        clientes_->Open();
        fechaClientesAoSair_ = true;
    }
    binder_->load();
    ExibirDadosCli();
    HabDesabCredito();
    aplicaEstado();
}

TF_Clientes::~TF_Clientes()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // Covers destruction without a close, for example through the parent. The dataset may belong
    // to the program and must not be left in the middle of an edit.
    if (clientes_ && clientes_->State() != db::DatasetState::Browse && clientes_->Active())
        clientes_->Cancel();
}

QString TF_Clientes::Caption()
{
    return u":: Clientes ::"_s;
}

// Prepares the window's own datasets even when the program supplied others; those not pointed to
// are simply never opened.
void TF_Clientes::preparaDatasetsProprios()
{
    // The company is filled in at each opening, so a reopened dataset follows the current one. A
    // query without this parameter passes through untouched.
    const auto escopo = [](db::Dataset &d) {
        d.BeforeOpen = [](db::Dataset &ds) {
            if (db::Param *p = ds.FindParam(u"EMPRESA_ATUAL"_s))
                p->SetValue(db::currentCompany());
        };
    };
    proprioClientes_.setName(u"tbCliente"_s);
    proprioClientes_.setSql(u"SELECT * FROM TCLIENTES WHERE COD_EMP = :EMPRESA_ATUAL"
                            " ORDER BY COD_CLI"_s);
    escopo(proprioClientes_);
    // Built from the old values, so the statement finds the row by the key it was read with, even
    // if the key fields have changed in the record since.
    const auto chave = [](db::Dataset &d) {
        return app::RecordKey{{u"COD_EMP"_s, d.FieldByName(u"COD_EMP"_s).OldValue()},
                              {u"COD_CLI"_s, d.FieldByName(u"COD_CLI"_s).OldValue()}};
    };
    // The write to TCLIENTES happens here: a record in Insert becomes an insert, any other an
    // update located by the old key.
    proprioClientes_.BeforePost = [this, chave](db::Dataset &d) {
        if (d.State() == db::DatasetState::Insert)
            app::InsereRegistroSQL(d, db_, u"TCLIENTES"_s);
        else
            app::AtualizaRegistroSQL(d, db_, u"TCLIENTES"_s, chave(d));
    };
    proprioClientes_.BeforeDelete = [this, chave](db::Dataset &d) {
        app::ExcluiRegistroSQL(db_, u"TCLIENTES"_s, chave(d));
    };
    // Builds both instalment lists from one text, with the comparison as the sole difference. An
    // unpaid instalment due exactly at AGORA goes to the "<=" list and one due a minute later to
    // the ">" list, so none appears in both. The argument is pasted into the SQL and must remain a
    // literal from this method.
    const auto parcelas = [](const char *comparison) {
        return u"SELECT P.TITULO, P.TIPO, T.DATA, P.DT_VECTO, P.VR_PAR FROM CR_PARCELAS P "
               "INNER JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV "
               "AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE "
               "INNER JOIN TCLIENTES C ON C.COD_EMP = T.COD_EMP AND C.COD_CLI = T.COD_CLI "
               "WHERE P.COD_EMP = :EMPRESA_ATUAL AND C.COD_CLI = :pCliCod "
               "AND P.DT_PAGTO IS NULL AND T.SITUACAO = 'A' AND P.DT_VECTO %1 :AGORA "
               "ORDER BY P.DT_VECTO, P.TITULO, P.PARCELA"_s.arg(QLatin1String(comparison));
    };
    proprioTitVcd_.setName(u"tb_TitVcd"_s);
    proprioTitVcd_.setSql(parcelas("<="));
    escopo(proprioTitVcd_);
    proprioTitAbe_.setName(u"tb_TitAbe"_s);
    proprioTitAbe_.setSql(parcelas(">"));
    escopo(proprioTitAbe_);
    // Uses a positional parameter, bound in abreListas and not by the opening hook above. It is
    // opened only when the advanced configuration is asked for.
    tb_cdesp.setName(u"tb_cdesp"_s);
    tb_cdesp.setSql(u"SELECT COD_CONTA, DESCRICAO FROM CP_CONTASDESP WHERE COD_EMP = ?"
                    " ORDER BY DESCRICAO"_s +
                    db::textCollationClause(db_.engine()));
}

void TF_Clientes::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(u"tlbAcoes"_s);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Creates an action, stores it in the member passed by reference, and adds it to both window
    // and toolbar, so its shortcut works wherever the focus is in the window.
    const auto acao = [&](QAction *&a, const char *name, const char *caption, QKeySequence key,
                          void (TF_Clientes::*slot)()) {
        a = new QAction(t(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Qt does not support exceptions leaving a slot into its event loop, so they end here as
        // an error message. The buttons below do the same.
        connect(a, &QAction::triggered, this, [this, slot] {
            try {
                (this->*slot)();
            } catch (const std::exception &e) {
                MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
            }
        });
        addAction(a);
        bar->addAction(a);
    };
    acao(actNovo, "actNovo", "Novo", QKeySequence(Qt::CTRL | Qt::Key_N),
         &TF_Clientes::actNovoExecute);
    // A click on a checkable action flips its mark before the handler runs. actNovoExecute and
    // aplicaEstado therefore set it again from the dataset state: marked means a customer is being
    // inserted.
    actNovo->setCheckable(true);
    acao(actAlterar, "actAlterar", "Alterar", QKeySequence(Qt::CTRL | Qt::Key_A),
         &TF_Clientes::actAlterarExecute);
    acao(actSalvar, "actSalvar", "Salvar", QKeySequence(Qt::CTRL | Qt::Key_S),
         &TF_Clientes::actSalvarExecute);
    acao(actCancelar, "actCancelar", "Cancelar", QKeySequence(Qt::CTRL | Qt::Key_C),
         &TF_Clientes::actCancelarExecute);
    acao(actExcluir, "actExcluir", "Excluir", QKeySequence(Qt::CTRL | Qt::Key_E),
         &TF_Clientes::actExcluirExecute);
    acao(actPesquisar, "actPesquisar", "Pesquisar", QKeySequence(Qt::CTRL | Qt::Key_P),
         &TF_Clientes::actPesquisarExecute);
    acao(actFichaCadastral, "actFichaCadastral", "Ficha Cadastral", QKeySequence(),
         &TF_Clientes::actFichaCadastralExecute);
    layout->addWidget(bar);
    auto *esc = new QAction(this);
    esc->setObjectName(u"actFecharEsc"_s);
    esc->setShortcut(QKeySequence(Qt::Key_Escape));
    esc->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QAction::triggered, this, &QWidget::close);
    addAction(esc);

    // Must precede the tab builders, as ligaData binds its fields through it.
    binder_ = new ui::DatasetEditorBinder(*clientes_, this);
    pgcCliente = new QTabWidget(this);
    pgcCliente->setObjectName(u"pgcCliente"_s);
    tbsDados = buildDados();
    tbsEnderecos = buildEnderecos();
    tbsComercial = buildComercial();
    tbsCredito = buildCredito();
    pgcCliente->addTab(tbsDados, u"Dados cadastrais"_s);
    pgcCliente->addTab(tbsEnderecos, u"Endereços"_s);
    pgcCliente->addTab(tbsComercial, u"Comercial/Fiscal"_s);
    pgcCliente->addTab(tbsCredito, u"Crédito"_s);
    layout->addWidget(pgcCliente, 1);

    auto *buttons = new QHBoxLayout;
    const auto botao = [&](QPushButton *&b, const char *name, const char *caption,
                           void (TF_Clientes::*slot)()) {
        b = new QPushButton(t(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, [this, slot] {
            try {
                (this->*slot)();
            } catch (const std::exception &e) {
                MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
            }
        });
        buttons->addWidget(b);
    };
    botao(btnHistoricoCliente, "btnHistoricoCliente", "Histórico do Cliente",
          &TF_Clientes::btnHistoricoClienteClick);
    botao(btnHistoricoConsultas, "btnHistoricoConsultas", "Histórico das Consultas",
          &TF_Clientes::btnHistoricoConsultasClick);
    botao(btnConfiguracaoAvancada, "btnConfiguracaoAvancada", "Configuração Avançada",
          &TF_Clientes::btnConfiguracaoAvancadaClick);
    buttons->addStretch(1);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(btnFechar);
    layout->addLayout(buttons);

    // Short values in short boxes.
    const std::pair<const char *, int> larguras[] = {
        {"dbeCodigo", 110},        {"dbeNumero", 110},
        {"dbeCEP", 130},           {"dbeUF", 60},
        {"dbeDataNascto", 130},    {"dbeDtCadastro", 130},
        {"dbeDtAlteracao", 130},   {"dbeSeqEntrega", 110},
        {"dbeSeqEntregaSec", 110}, {"dbeDesconto", 110},
        {"dbeSetor", 110},         {"dbeNUMERO_E", 110},
        {"dbeNUMERO_C", 110},      {"dbeCEP_E", 130},
        {"dbeCEP_C", 130},         {"dbeUF_E", 60},
        {"dbeUF_C", 60},           {"dbeQtdTitVcdBlq", 110},
        {"dbeQtdTitAbeBlq", 110},  {"dbeVlrTitVcdBlq", 160},
        {"dbeVlrTitAbeBlq", 160},  {"dbeDatVldLimCrd", 130},
        {"dbeVlrLimCrd", 160}};
    // Fields are looked up by object name, and a name that is not found is skipped. Renaming a
    // field therefore loses its width without any error.
    for (const auto &[name, width] : larguras)
        if (auto *e = findChild<QLineEdit *>(QString::fromLatin1(name)))
            e->setMaximumWidth(width);

    // Fills in values that follow from another choice: each of the three cities sets its own state
    // column, and each itinerary its own delivery sequence.
    connect(binder_, &ui::DatasetEditorBinder::fieldEdited, this, [this](const QString &field) {
        try {
            if (field == "CIDADE"_L1)
                cidadeEscolhida(dblckCidade, "UF");
            else if (field == "CIDADE_E"_L1)
                cidadeEscolhida(dblckCidadeEntrega, "UF_E");
            else if (field == "CIDADE_C"_L1)
                cidadeEscolhida(dblckCidadeCobranca, "UF_C");
            else if (field == "ITNCOD"_L1)
                itinerarioEscolhido(false);
            else if (field == "ITNCOD_SEC"_L1)
                itinerarioEscolhido(true);
        } catch (const std::exception &e) {
            MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        }
    });
}

// Reads the lists that are loaded once, at construction; those in abreListasAtivacao are read
// again on later activations. load() closes the method so that the record's codes are selected
// among items that now exist.
void TF_Clientes::abreListas()
{
    const int company = db::currentCompany();
    preencheLista(
        db_, dblckCidade,
        u"SELECT COD_CID, DESCRICAO FROM TCIDADES WHERE COD_EMP = ? ORDER BY DESCRICAO"_s +
            db::textCollationClause(db_.engine()),
        {company});
    for (QComboBox *c : {dblckCidadeEntrega, dblckCidadeCobranca}) {
        preencheLista(db_, c,
                      u"SELECT COD_CID, DESCRICAO FROM TCIDADES WHERE COD_EMP = ?"
                      " ORDER BY DESCRICAO"_s +
                          db::textCollationClause(db_.engine()),
                      {company});
    }
    preencheLista(db_, dblckAtividade,
                  u"SELECT COD_ATIV, DESCRICAO FROM TATIVIDADES WHERE COD_EMP = ?"
                  " ORDER BY DESCRICAO"_s +
                      db::textCollationClause(db_.engine()),
                  {company});
    preencheLista(db_, dblckVendedor, app::SqlVendedoresPorNome(db_, false), {company});
    preencheLista(db_, dblckCondPagto,
                  u"SELECT COD_PAGTO, DESCRICAO FROM TCPG WHERE COD_EMP = ? ORDER BY DESCRICAO"_s +
                      db::textCollationClause(db_.engine()),
                  {company});
    preencheLista(db_, dblckCfop,
                  u"SELECT COD_CFO, COALESCE(COD_FISCAL, '') || ' - ' || COALESCE(DESCRICAO, '')"
                  " FROM TCFO WHERE COD_EMP = ? ORDER BY DESCRICAO"_s +
                      db::textCollationClause(db_.engine()),
                  {company});
    // Every branch of every company.
    preencheLista(db_, dblckFilial,
                  u"SELECT COD_DIV, '00' || CAST(COD_DIV AS VARCHAR(10)) || '-' ||"
                  " COALESCE(RAZAO_SOCIAL, '') FROM TDIVISAO ORDER BY COD_EMP, COD_DIV"_s);
    tb_cdesp.setParams({company});
    abreListasAtivacao();
    binder_->load();
}

// Price lists and itineraries can be changed in other windows while this one is open, so they are
// kept apart for rereading. The caller must run binder_->load() afterwards.
void TF_Clientes::abreListasAtivacao()
{
    const int company = db::currentCompany();
    preencheLista(db_, dblckListaPreco,
                  u"SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO WHERE COD_EMP = ?"
                  " ORDER BY DESCRICAO"_s +
                      db::textCollationClause(db_.engine()),
                  {company});
    for (QComboBox *c : {dblckItinerario, dblckItinerarioSec}) {
        preencheLista(db_, c,
                      u"SELECT ITNCOD, ITNDES FROM LG_ITINERARIO WHERE COD_EMP = ?"
                      " ORDER BY ITNDES"_s +
                          db::textCollationClause(db_.engine()),
                      {company});
    }
}

void TF_Clientes::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimised. Going on
    // would switch the tab and forget the remembered values in the middle of an edit.
    if (event->spontaneous())
        return;
    pgcCliente->setCurrentWidget(tbsDados);
    limpaLembrados();
    try {
        ui::AplicaPermissoesPorRotina(db_, usuarioAtual(), db::currentCompany(), u"Principal"_s,
                                      u"Clientes"_s, actNovo, actAlterar, actExcluir);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
    }
}

bool TF_Clientes::event(QEvent *event)
{
    // The refill comes first and load() second, so an item new to the list can be selected for the
    // record. An error is shown here and does not leave the event handler.
    if (event->type() == QEvent::WindowActivate) {
        try {
            abreListasAtivacao();
            binder_->load();
        } catch (const std::exception &e) {
            MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        }
    }
    return QWidget::event(event);
}

void TF_Clientes::closeEvent(QCloseEvent *event)
{
    limpaLembrados();
    // The pending edit is cancelled before the dataset is closed or given back to its owner.
    if (clientes_->Active() && clientes_->State() != db::DatasetState::Browse)
        clientes_->Cancel();
    tb_cdesp.Close();
    if (fechaClientesAoSair_)
        clientes_->Close();
    // Withdraws the registered dataset, which may be a member of this window and would soon be
    // destroyed.
    RegistraClienteEmEdicao(nullptr);
    event->accept();
}

// Watches focus changes only: the base class's answer is returned, so the field still receives the
// event.
bool TF_Clientes::eventFilter(QObject *watched, QEvent *event)
{
    try {
        if (watched == dbeCNPJ && event->type() == QEvent::FocusIn)
            dbeCNPJEnter();
        else if (watched == dbeCNPJ && event->type() == QEvent::FocusOut)
            dbeCNPJExit();
        else if (watched == dbeRazaoSocial && event->type() == QEvent::FocusOut)
            razaoSocialExit();
        else if (watched == dblckCondPagto && event->type() == QEvent::FocusOut)
            condicaoPagamentoExit();
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
    }
    return QWidget::eventFilter(watched, event);
}

void TF_Clientes::ligaData(QLineEdit *edit, const QString &field)
{
    // Shown by the binder; written only when the whole date is typed.
    binder_->bindDisplay(edit, field);
    // Remembered because aplicaEstado sets these fields' read-only state itself.
    datas_ << edit;
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, field] {
        const db::DatasetState state = clientes_->State();
        if (state != db::DatasetState::Insert && state != db::DatasetState::Edit)
            return;
        const QString text = edit->text().trimmed();
        const QDate date = QDate::fromString(text, u"dd/MM/yyyy"_s);
        // An impossible day such as 31/02 is refused: the record keeps its earlier value while the
        // typed text stays on screen for correction.
        if (!text.isEmpty() && !date.isValid()) {
            MensagemSistema(
                u"Data inválida: "_s + text + u". Informe dia, mês e ano (dd/mm/aaaa)."_s, u"E"_s);
            return;
        }
        // An emptied field stores null, which clears the date.
        clientes_->FieldByName(field).SetValue(text.isEmpty() ? QVariant() : QVariant(date));
    });
}

// Derives everything from the dataset, so it has to be called after each change of state. With no
// record, Alterar and Excluir stay disabled while Novo and Pesquisar remain reachable.
void TF_Clientes::aplicaEstado()
{
    const db::DatasetState state = clientes_->State();
    const bool editando = state == db::DatasetState::Insert || state == db::DatasetState::Edit;
    const bool temRegistro = clientes_->Active() && !clientes_->IsEmpty();
    actNovo->setChecked(state == db::DatasetState::Insert);
    actAlterar->setEnabled(!editando && temRegistro);
    actExcluir->setEnabled(!editando && temRegistro);
    actSalvar->setEnabled(editando);
    actCancelar->setEnabled(editando);
    actPesquisar->setEnabled(!editando);
    cbbTipoVenda->setEnabled(editando);
    binder_->updateEditable();
    aplicaCredito();
    // Runs after aplicaCredito, since the date fields lying directly on the credit tab need both
    // an edit in progress and the credit right.
    for (QLineEdit *d : std::as_const(datas_))
        d->setReadOnly(!editando || (d->parentWidget() == tbsCredito && !podeCredito_));
    // The dataset is registered only during an insert or edit; returning to browsing replaces it
    // with null.
    RegistraClienteEmEdicao(editando ? clientes_ : nullptr);
}

// Null means that nothing is remembered. vendedorLembrado_ then converts to 0, the same earlier
// seller that a new customer gets. The credit columns are kept elsewhere and are not touched.
void TF_Clientes::limpaLembrados()
{
    itinerarioLembrado_ = {};
    sequenciaLembrada_ = {};
    itinerarioSecLembrado_ = {};
    sequenciaSecLembrada_ = {};
    vendedorLembrado_ = {};
}

// Asks the database for the right again and stores the answer; aplicaCredito merely applies the
// stored one, so it can run at each change of state.
void TF_Clientes::HabDesabCredito()
{
    podeCredito_ = PodeAcessarCreditoCliente(db_, db::currentCompany(), usuarioAtual());
    aplicaCredito();
}

// findChildren also returns the inner parts of combos and other nested widgets. The parent test
// limits the change to the tab's direct children, from which the inner ones take their enabled
// state.
void TF_Clientes::aplicaCredito()
{
    // The payment condition stays reachable: a customer cannot be saved without one.
    for (QWidget *w : tbsCredito->findChildren<QWidget *>())
        if (w != dblckCondPagto && w->parentWidget() == tbsCredito && !podeCredito_)
            w->setEnabled(false);
        else if (w != dblckCondPagto && w->parentWidget() == tbsCredito)
            w->setEnabled(true);
    btnHistoricoConsultas->setEnabled(podeCredito_);
    btnConfiguracaoAvancada->setEnabled(podeCredito_);
}

void TF_Clientes::ExibirDadosCli()
{
    const QSignalBlocker quiet(cbbTipoVenda);
    if (!clientes_->Active() || clientes_->IsEmpty()) {
        cbbTipoVenda->setCurrentIndex(-1);
        return;
    }
    // The column holds the combo's index as text: "1" selects the second item. Empty text, text
    // that is not a number, or an index beyond the list selects nothing. actSalvarExecute writes
    // it back in the same form.
    const QString tipo = clientes_->FieldByName(u"TIPO_VENDA"_s).AsString().trimmed();
    bool ok = false;
    const int index = tipo.toInt(&ok);
    cbbTipoVenda->setCurrentIndex(ok && index >= 0 && index < cbbTipoVenda->count() ? index : -1);
}

void TF_Clientes::DefinirTipoPessoa()
{
    const QString documento = clientes_->FieldByName(u"CNPJ"_s).AsString().trimmed();
    // The namespace is spelled out because this method has the same name and would hide the free
    // function.
    clientes_->FieldByName(u"PESSOA_FJ"_s).SetValue(commercial::DefinirTipoPessoa(documento));
    binder_->load();
}

// Copies the eight credit columns for GravaRegistroCliente to receive at saving. It must run after
// the program has set its defaults, or they would look like changes made by the user.
void TF_Clientes::lembraCredito()
{
    creditoLembrado_.clear();
    for (const char *c : kCamposCredito)
        creditoLembrado_.insert(t(c), clientes_->FieldByName(t(c)).Value());
}

void TF_Clientes::actNovoExecute()
{
    const db::DatasetState state = clientes_->State();
    if (state == db::DatasetState::Insert || state == db::DatasetState::Edit) {
        // Already inserting or editing: the click changed only the button's mark, which is put
        // back to match the state.
        actNovo->setChecked(state == db::DatasetState::Insert);
        return;
    }
    exigeDireitoClientes(db_, app::Direito::Incluir);
    pgcCliente->setCurrentWidget(tbsDados);
    HabDesabCredito();
    const int company = db::currentCompany();
    const QDate today = hoje();
    clientes_->Insert();
    const auto set = [this](const char *field, const QVariant &value) {
        clientes_->FieldByName(t(field)).SetValue(value);
    };
    set("COD_EMP", company);
    const double limite =
        db_.scalar(u"SELECT PARVLRLIMCRDPDR FROM TPARAMETROS WHERE COD_EMP = ?"_s, {company})
            .toDouble();
    // A parameter that is zero or empty leaves both limit and expiry unset. Any other value
    // becomes the limit, valid for 365 days from today.
    if (limite != 0) {
        set("CLIVLRLIMCRD", limite);
        set("CLIDATVLDLIMCRD", today.addDays(365));
    }
    set("CLIGERCR", u"S"_s);
    set("CLIGERVDA", u"S"_s);
    set("COD_CLI", 0);
    set("PESSOA_FJ", u"F"_s);
    set("ATIVO", u"S"_s);
    set("FLAG", u"S"_s);
    set("DT_CADASTRO", today.toString(u"dd/MM/yyyy"_s));
    set("DT_ALTERACAO", today);
    set("CIDADE_E", 0);
    set("CIDADE_C", 0);
    // The branch of the sales parameters: the user's first branch of the company.
    const QVariant filial =
        db_.scalar(u"SELECT MIN(COD_DIV) FROM TDIVISAO WHERE COD_EMP = ?"_s, {company});
    set("FILGERNF", filial);
    set("TIPO_VENDA", u"1"_s);
    set("EPP_ME", u"S"_s);
    inserindo_ = true;
    // Taken after the defaults above, so they count as the starting point and not as the user's
    // changes.
    lembraCredito();
    binder_->load();
    ExibirDadosCli();
    limpaLembrados();
    aplicaEstado();
    dbeRazaoSocial->setFocus();
}

void TF_Clientes::actAlterarExecute()
{
    if (!clientes_->Active() || clientes_->IsEmpty())
        return;
    exigeDireitoClientes(db_, app::Direito::Alterar);
    pgcCliente->setCurrentWidget(tbsDados);
    ExibirDadosCli();
    HabDesabCredito();
    clientes_->Edit();
    // Needs the Edit() above, as a field can be written only while the record is being edited. The
    // change date is set at the start, so cancelling discards it too.
    clientes_->FieldByName(u"DT_ALTERACAO"_s).SetValue(hoje());
    inserindo_ = false;
    // Keeps the values from before the user's changes: the itinerary pairs for
    // itinerarioEscolhido, the seller for EnviaClientePDA.
    itinerarioLembrado_ = clientes_->FieldByName(u"ITNCOD"_s).Value();
    sequenciaLembrada_ = clientes_->FieldByName(u"SEQ_ENTREGA"_s).Value();
    itinerarioSecLembrado_ = clientes_->FieldByName(u"ITNCOD_SEC"_s).Value();
    sequenciaSecLembrada_ = clientes_->FieldByName(u"SEQ_ENTREGA_SEC"_s).Value();
    vendedorLembrado_ = clientes_->FieldByName(u"VENDEDOR"_s).Value();
    lembraCredito();
    binder_->load();
    aplicaEstado();
    dbeRazaoSocial->setFocus();
}

void TF_Clientes::dbeCNPJEnter()
{
    // An 11-digit CPF and a 14-digit CNPJ are both entered in this field, so no single mask fits
    // while typing.
    dbeCNPJ->setInputMask(QString());
}

// Runs as the field loses focus: the document is checked first, and only a valid one decides the
// person type and is searched for among other customers. An empty document is let through without
// a message.
void TF_Clientes::dbeCNPJExit()
{
    const db::DatasetState state = clientes_->State();
    if (state != db::DatasetState::Insert && state != db::DatasetState::Edit)
        return;
    const QString documento = clientes_->FieldByName(u"CNPJ"_s).AsString().trimmed();
    if (documento.isEmpty())
        return;
    const QString erro = ValidaDocumentoCliente(documento);
    if (!erro.isEmpty()) {
        MensagemSistema(erro, u"E"_s);
        dbeCNPJ->setInputMask(QString());
        // The focus is still moving to another widget at this point. Queuing the call makes it run
        // after that move, which would otherwise take the focus away again.
        QMetaObject::invokeMethod(dbeCNPJ, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        return;
    }
    DefinirTipoPessoa();
    VerificaCNPJDuplicado();
}

void TF_Clientes::VerificaCNPJDuplicado()
{
    const QString documento = clientes_->FieldByName(u"CNPJ"_s).AsString().trimmed();
    const auto outro = ClienteComMesmoDocumento(db_, db::currentCompany(), documento,
                                                clientes_->FieldByName(u"COD_CLI"_s).AsInteger());
    // This only informs: the document stays in the record and editing goes on.
    if (outro)
        MensagemSistema(MensagemDocumentoDuplicado(*outro), u"I"_s);
}

void TF_Clientes::cidadeEscolhida(QComboBox *cidade, const char *ufField)
{
    const QVariant code = cidade->currentData();
    // The blank item carries no code; choosing it leaves the state as it was.
    if (code.isNull())
        return;
    const QVariant uf = db_.scalar(u"SELECT UF FROM TCIDADES WHERE COD_EMP = ? AND COD_CID = ?"_s,
                                   {db::currentCompany(), code});
    clientes_->FieldByName(t(ufField)).SetValue(uf.toString().trimmed());
    binder_->load();
}

void TF_Clientes::itinerarioEscolhido(bool secundario)
{
    const db::DatasetState state = clientes_->State();
    if (state != db::DatasetState::Insert && state != db::DatasetState::Edit)
        return;
    // UF_F takes the state of the customer's main city, whichever of the two itineraries was
    // chosen.
    const QVariant cidade = clientes_->FieldByName(u"CIDADE"_s).Value();
    if (!cidade.isNull()) {
        const QVariant uf =
            db_.scalar(u"SELECT UF FROM TCIDADES WHERE COD_EMP = ? AND COD_CID = ?"_s,
                       {db::currentCompany(), cidade});
        clientes_->FieldByName(u"UF_F"_s).SetValue(uf.toString().trimmed());
    }
    const QVariant escolhido =
        clientes_->FieldByName(secundario ? u"ITNCOD_SEC"_s : u"ITNCOD"_s).Value();
    // The pair remembered by actAlterarExecute goes in with the new choice, so the function can
    // compare the two itineraries. For a new customer the remembered pair is null.
    const int sequencia =
        secundario
            ? SequenciaEntregaItinerario(itinerarioSecLembrado_, sequenciaSecLembrada_, escolhido)
            : SequenciaEntregaItinerario(itinerarioLembrado_, sequenciaLembrada_, escolhido);
    clientes_->FieldByName(secundario ? u"SEQ_ENTREGA_SEC"_s : u"SEQ_ENTREGA"_s)
        .SetValue(sequencia);
    binder_->load();
}

void TF_Clientes::razaoSocialExit()
{
    // Applies to new customers alone. Each time the field is left the name is copied again,
    // replacing whatever NOME_FANTASIA held; an existing customer keeps its own.
    if (clientes_->State() != db::DatasetState::Insert)
        return;
    clientes_->FieldByName(u"NOME_FANTASIA"_s)
        .SetValue(clientes_->FieldByName(u"RAZAO_SOCIAL"_s).Value());
    binder_->load();
}

void TF_Clientes::condicaoPagamentoExit()
{
    if (clientes_->State() != db::DatasetState::Insert)
        return;
    const QVariant cpg = clientes_->FieldByName(u"CPG"_s).Value();
    if (cpg.isNull())
        return;
    QSqlQuery q = db_.exec(u"SELECT QTDTITABEPDR, QTDTITVCDPDR FROM TCPG WHERE COD_EMP = ? AND"
                           " COD_PAGTO = ?"_s,
                           {db::currentCompany(), cpg});
    if (!q.next())
        return;
    // Each default goes to the record and to the remembered credit values. With 5 open and 2
    // overdue, both sides hold 5 and 2, and the comparison at saving finds no difference.
    clientes_->FieldByName(u"CLIQTDTITABEBLQ"_s).SetValue(q.value(0));
    clientes_->FieldByName(u"CLIQTDTITVCDBLQ"_s).SetValue(q.value(1));
    // The condition's defaults are the program's, not the user's change of credit.
    creditoLembrado_.insert(u"CLIQTDTITABEBLQ"_s, q.value(0));
    creditoLembrado_.insert(u"CLIQTDTITVCDBLQ"_s, q.value(1));
    binder_->load();
}

void TF_Clientes::mostraRecusa(const sales::RecusaCliente &recusa)
{
    // The message is shown by the check; the window takes the user to the field.
    if (recusa.campo == u"CIDADE"_s) {
        // The tab is brought forward first, because a widget on a hidden page can neither take the
        // focus nor open its list. The same holds for the credit tab below.
        pgcCliente->setCurrentWidget(tbsDados);
        dblckCidade->setFocus();
        dblckCidade->showPopup();
    } else if (recusa.campo == u"CPG"_s) {
        pgcCliente->setCurrentWidget(tbsCredito);
        dblckCondPagto->setFocus();
        dblckCondPagto->showPopup();
    }
}

void TF_Clientes::actSalvarExecute()
{
    // The state is read once, before the save changes it; both the right to demand and the later
    // handling of a new customer depend on this copy.
    const db::DatasetState state = clientes_->State();
    if (state != db::DatasetState::Insert && state != db::DatasetState::Edit)
        return;
    // Pending input reaches the record.
    if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    exigeDireitoClientes(db_, state == db::DatasetState::Insert ? app::Direito::Incluir
                                                                : app::Direito::Alterar);
    // The sale type is written by hand from the combo's index: the second item stores "1", and no
    // selection stores null.
    clientes_->FieldByName(u"TIPO_VENDA"_s)
        .SetValue(cbbTipoVenda->currentIndex() < 0
                      ? QVariant()
                      : QVariant(QString::number(cbbTipoVenda->currentIndex())));
    sales::ContextoCliente ctx;
    ctx.handheld = handheld;
    ctx.company = db::currentCompany();
    ctx.user = usuarioAtual();
    ctx.apelido = db::currentNickname();
    const bool novo = state == db::DatasetState::Insert;
    const sales::ResultadoGravacao gravacao =
        sales::GravaRegistroCliente(*clientes_, creditoLembrado_, ctx);
    if (gravacao.recusa) {
        // The dataset stays in Insert or Edit and nothing is reset, so the user can correct the
        // field and save again.
        mostraRecusa(*gravacao.recusa);
        return;
    }
    pgcCliente->setCurrentWidget(tbsDados);
    if (novo)
        clientes_->Locate(u"COD_EMP;COD_CLI"_s, {ctx.company, gravacao.codigo});
    // The customer is saved: a failed hand-off is reported, and the window leaves editing.
    try {
        EnviaClientePDA(novo);
    } catch (...) {
        // Editing ends before the exception goes on to the toolbar handler, which shows it.
        // Otherwise the buttons would still offer to save a customer that is already stored.
        fimEdicao();
        throw;
    }
    fimEdicao();
}

void TF_Clientes::EnviaClientePDA(bool novo)
{
    const int cliente = clientes_->FieldByName(u"COD_CLI"_s).AsInteger();
    const int vendedor = clientes_->FieldByName(u"VENDEDOR"_s).AsInteger();
    // The earlier seller is the one held when editing began, or 0 for a new customer. A change
    // from seller 4 to 7 passes 7 as current and 4 as earlier.
    const int anterior = novo ? 0 : vendedorLembrado_.toInt();
    commercial::EnviaClientePDA(db_, db::currentCompany(), cliente, vendedor, anterior, hoje(),
                                handheld);
}

// Common ending of save, cancel and delete. It does not touch the dataset state, so callers must
// have left Insert or Edit before it; aplicaEstado then returns the buttons to browsing.
void TF_Clientes::fimEdicao()
{
    inserindo_ = false;
    itinerarioLembrado_ = {};
    sequenciaLembrada_ = {};
    binder_->load();
    ExibirDadosCli();
    aplicaEstado();
}

void TF_Clientes::actCancelarExecute()
{
    if (clientes_->Active() && clientes_->State() != db::DatasetState::Browse)
        clientes_->Cancel();
    fimEdicao();
}

void TF_Clientes::actExcluirExecute()
{
    if (!clientes_->Active() || clientes_->IsEmpty())
        return;
    exigeDireitoClientes(db_, app::Direito::Excluir);
    if (TRyMessage::Confirm(u"Excluir cliente?"_s, true, u"ATENÇÃO"_s))
        clientes_->Delete();
    // After a deletion the current record is a neighbour, or none if the set is now empty. Its
    // code is taken before the set is reopened, because the position is lost by then.
    const QVariant atual =
        clientes_->IsEmpty() ? QVariant() : clientes_->FieldByName(u"COD_CLI"_s).Value();
    // The set is reopened even when the user answers no, which also brings in rows changed
    // elsewhere.
    clientes_->Close();
    clientes_->Open();
    if (!atual.isNull())
        clientes_->Locate(u"COD_CLI"_s, atual);
    fimEdicao();
}

void TF_Clientes::actPesquisarExecute()
{
    // The search window is not modal, so this method returns before anything is chosen. It is
    // therefore made with new and deletes itself on closing, and the choice arrives through the
    // accepted signal.
    auto *consulta = new sales::TF_conCliente(db_, this);
    consulta->setAttribute(Qt::WA_DeleteOnClose);
    consulta->setWindowFlag(Qt::Window);
    consulta->move(30, 30);
    // Code 0 means that no customer was chosen, and the record stays where it is. Naming this
    // window as the context drops the connection if it is destroyed first.
    connect(consulta, &QDialog::accepted, this, [this, consulta] {
        if (consulta->CodCli() > 0 && clientes_->Active())
            clientes_->Locate(u"COD_CLI"_s, consulta->CodCli());
        binder_->load();
        ExibirDadosCli();
        aplicaEstado();
    });
    consulta->setModal(false);
    consulta->show();
    HabDesabCredito();
    limpaLembrados();
}

void TF_Clientes::actFichaCadastralExecute()
{
    const QString codigo = dbeCodigo->text().trimmed();
    if (codigo.isEmpty())
        return;
    // The sheet is read from the database by the displayed code, not from the record, so changes
    // not yet saved do not appear in it.
    const auto dados = DadosFichaCadastralCliente(db_, db::currentCompany(), codigo.toInt());
    if (!dados) {
        MensagemSistema(u"Código de cliente não encontrado!"_s, u"I"_s);
        return;
    }
    report::ShowPreview(MontaFichaCadastral(*dados, false), u"Ficha Cadastral"_s, this);
}

void TF_Clientes::btnHistoricoClienteClick()
{
    const int cliente = dbeCodigo->text().trimmed().toInt();
    // One reading of the server's clock serves both queries. With two readings, an instalment
    // falling due in between could be missing from both lists or appear in both, depending on the
    // order.
    const QDateTime agora = db::DataServidor(db_);
    for (db::Dataset *d : {titVcd_, titAbe_}) {
        d->Close();
        d->ParamByName(u"pCliCod"_s).SetValue(cliente);
        // A dataset supplied by the program may lack AGORA and is then opened without it; pCliCod
        // is expected in either list.
        if (db::Param *p = d->FindParam(u"AGORA"_s))
            p->SetValue(agora);
        d->Open();
    }
    // The dialog works on the two lists opened above. Its message is blanked, and the counts shown
    // are the customer's own blocking limits, not the number of rows.
    TfrmBlqVdaTitVcd janela(*titVcd_, *titAbe_, this);
    janela.setWindowTitle(u" :: Histórico do Cliente :: "_s);
    janela.lblMensagem->setText(QString());
    janela.lblQtdTitVcd->setText(clientes_->FieldByName(u"CLIQTDTITVCDBLQ"_s).AsString());
    janela.lblQtdTitAbe->setText(clientes_->FieldByName(u"CLIQTDTITABEBLQ"_s).AsString());
    executa(janela);
}

void TF_Clientes::btnHistoricoConsultasClick()
{
    // The right is asked of the database again, since podeCredito_ may date from an earlier
    // moment.
    if (!PodeAcessarCreditoCliente(db_, db::currentCompany(), usuarioAtual()))
        return;
    // Done before the dialog is built, so it finds the record being edited, or null when the
    // window is only browsing.
    RegistraClienteEmEdicao(clientes_->State() == db::DatasetState::Browse ? nullptr : clientes_);
    TfrmHistoricoCredito janela(db_, clientes_->FieldByName(u"COD_CLI"_s).AsInteger(), this);
    executa(janela);
}

void TF_Clientes::btnConfiguracaoAvancadaClick()
{
    if (!PodeAcessarCreditoCliente(db_, db::currentCompany(), usuarioAtual()))
        return;
    // Closing first forces a fresh read, so accounts added since the last use appear.
    tb_cdesp.Close();
    tb_cdesp.Open();
    // The dialog receives the customer dataset itself, not a copy, so it works on this window's
    // current record.
    TfrmConfAvaCli janela(*clientes_, tb_cdesp, this);
    executa(janela);
}

void TF_Clientes::executa(QDialog &dialog)
{
    // With the function emptied, the dialog is built but never shown, and the caller goes on as if
    // it had been closed.
    if (executaDialogo)
        executaDialogo(dialog);
}

} // namespace tarvo::commercial
