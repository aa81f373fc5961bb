/*
 * Builds a five-page wizard and steers the user along one of two routes to a generated remittance:
 * a search by period or a conciliation file, picked with the radio buttons of the first page. The
 * constructor creates the pages, ligaPaginas attaches the routes and the enter and leave hooks,
 * and IniciaAssistente loads the branch data before the first page opens. Both routes share
 * titulos_ and meet at the generation page, whose enter hook starts GeraArquivo. Going back from
 * either route, or restarting from the last page, runs LimpaDados so that one run's titles don't
 * reach the next.
 */
#include "receivables/ui/frm_integra_serasa.h"

#include "framework/app/address_lookups.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/ui/filtros_relatorio.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// The parent owns the label. The object name is optional, for labels that nothing has to find by
// name.
QLabel *rotulo(QWidget *parent, const QString &texto, const char *name = nullptr)
{
    auto *l = new QLabel(texto, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    return l;
}

// The column count comes from the headings, so the two can't disagree: ten titles give ten
// columns. The grid starts with no rows and can't be edited by the user.
QTableWidget *grade(QWidget *parent, const char *name, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), parent);
    g->setObjectName(QLatin1String(name));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->setVisible(false);
    return g;
}

// The mark beside a group the user must fill, shown until the group is filled.
QLabel *marcaObrigatoria(QWidget *parent, const char *name)
{
    auto *l = rotulo(parent, u"Campo obrigatório"_s, name);
    l->setStyleSheet(u"color: red; font-weight: bold;"_s);
    l->setVisible(false);
    return l;
}

} // namespace

// Delegates to the other constructor with the application context's connection.
TfrmIntegraSERASA::TfrmIntegraSERASA(QWidget *parent)
    : TfrmIntegraSERASA(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// db is kept as a reference, so the connection must outlive the window.
TfrmIntegraSERASA::TfrmIntegraSERASA(db::Database &db, QWidget *parent)
    : ui::Wizard(parent), db_(db)
{
    setObjectName(u"frmIntegraSERASA"_s);
    setWindowTitle(Caption());
    // An accepted close deletes the window, so it must be created on the heap and pointers to it
    // must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1180, 660);
    setBackCaption(u"< Anterior"_s);
    setDefaultNextCaption(u"Próximo >"_s);
    setCancelCaption(u"Fechar"_s);
    // The steps are added in the order of Pagina, whose values serve as page ids from here on
    // (pgInicio is 0, pgFim is 4). A new step needs its enumerator at the same position.
    addStep(u"Início"_s, u"Início"_s, QString(), criaInicio());
    addStep(u"Pesquisa Títulos"_s, u"Pesquisa Títulos"_s,
            u"Informe o período e pesquise os títulos a enviar"_s, criaPesquisa());
    addStep(u"Visualizar Conciliação"_s, u"Visualizar Conciliação"_s,
            u"Escolha o arquivo de Conciliação do SERASA Experian"_s, criaConciliacao());
    addStep(u"Gerar Remessa"_s, u"Gerar Remessa"_s, u"Geração do arquivo"_s, criaGeracao());
    addStep(u"Fim!"_s, u"Fim!"_s, QString(), criaFim());
    ligaPaginas();
    // "Ajuda" and F1: the help window of the assistant.
    setOption(QWizard::HaveHelpButton, true);
    setButtonText(QWizard::HelpButton, u"Ajuda"_s);
    connect(this, &QWizard::helpRequested, this,
            [this] { ui::guarded([this] { TfrmTemplateAjuda::ShowHelp(this); }); });
    auto *f1 = new QAction(this);
    f1->setShortcut(QKeySequence(Qt::Key_F1));
    f1->setShortcutContext(Qt::WindowShortcut);
    connect(f1, &QAction::triggered, this,
            [this] { ui::guarded([this] { TfrmTemplateAjuda::ShowHelp(this); }); });
    // The action appears in no menu; its shortcut works only because the action is added to the
    // window itself.
    addAction(f1);
    // Must come after the pages are built: it dereferences the branch combo, the radio buttons,
    // the date edits and the date panel, which belong to three different pages.
    IniciaAssistente();
    start(pgInicio);
}

TfrmIntegraSERASA::~TfrmIntegraSERASA() = default;

QString TfrmIntegraSERASA::Caption()
{
    return u":: Serasa - Reciprocidade de Dados ::"_s;
}

QWidget *TfrmIntegraSERASA::criaInicio()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    v->addWidget(rotulo(w, u"Defina abaixo o tipo de arquivo remessa que deseja gerar:"_s));
    auto *filial = new QHBoxLayout;
    filial->addWidget(rotulo(w, u"Filial:"_s));
    cbbFilial = new QComboBox(w);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(320);
    filial->addWidget(cbbFilial);
    filial->addStretch();
    v->addLayout(filial);
    auto *tipo = new QGroupBox(u"Tipo de Remessa"_s, w);
    tipo->setObjectName(u"wwrdgTipoRemessa"_s);
    auto *tv = new QVBoxLayout(tipo);
    // Radio buttons with the same parent exclude each other, so checking rdbNormal in
    // IniciaAssistente also clears rdbConciliacao.
    rdbNormal = new QRadioButton(u"Normal"_s, tipo);
    rdbNormal->setObjectName(u"rdbNormal"_s);
    rdbConciliacao = new QRadioButton(u"Conciliação"_s, tipo);
    rdbConciliacao->setObjectName(u"rdbConciliacao"_s);
    tv->addWidget(rdbNormal);
    tv->addWidget(rdbConciliacao);
    v->addWidget(tipo);
    v->addStretch();
    // activated fires only on a choice made by the user, not on setCurrentIndex. Code that selects
    // a branch itself must call cbbFilialChange, as IniciaAssistente does.
    connect(cbbFilial, &QComboBox::activated, this,
            [this] { ui::guarded([this] { cbbFilialChange(); }); });
    return w;
}

QWidget *TfrmIntegraSERASA::criaPesquisa()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(rotulo(w, u"Período:"_s));
    dtpInicial = CriaEditData(w, u"dtpInicial"_s);
    dtpFinal = CriaEditData(w, u"dtpFinal"_s);
    // The lowest date shows blank: no date chosen.
    for (QDateEdit *d : {dtpInicial, dtpFinal}) {
        d->setMinimumDate(QDate(1900, 1, 1));
        // The special text replaces the minimum date, so 01/01/1900 is displayed as a space. An
        // empty text would switch the feature off and show the date.
        d->setSpecialValueText(u" "_s);
        d->setDate(d->minimumDate());
    }
    periodo->addWidget(dtpInicial);
    periodo->addWidget(rotulo(w, u"à"_s));
    periodo->addWidget(dtpFinal);
    cxbtnBuscaTitulos = new QPushButton(u"Pesquisar"_s, w);
    cxbtnBuscaTitulos->setObjectName(u"cxbtnBuscaTitulos"_s);
    periodo->addWidget(cxbtnBuscaTitulos);
    lblObrigatorioPeriodo = marcaObrigatoria(w, "lblObrigatorioPeriodo");
    periodo->addWidget(lblObrigatorioPeriodo);
    periodo->addStretch();
    v->addLayout(periodo);
    v->addWidget(rotulo(
        w, u"* Títulos em Aberto = Data de Emissão / Títulos Liquidados = Data de Pagamento"_s));
    grdTitulos = grade(w, "grdTitulos",
                       {u"Filial"_s, u"Cliente"_s, u"Título"_s, u"Parcela"_s, u"Tipo"_s, u"Série"_s,
                        u"Valor"_s, u"Data Emissão"_s, u"Data Vencimento"_s, u"Data Pagamento"_s});
    v->addWidget(grdTitulos, 1);
    v->addWidget(rotulo(w, u"* Títulos de clientes com CNPJ igual ao da filial que está fazendo o"
                           " envio do arquivo serão DESCONSIDERADOS e destacados visualmente."_s));
    connect(cxbtnBuscaTitulos, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { cxbtnBuscaTitulosClick(); }); });
    return w;
}

QWidget *TfrmIntegraSERASA::criaConciliacao()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    auto *topo = new QHBoxLayout;
    cxbtnUploadConc = new QPushButton(u"Arquivo Conciliação"_s, w);
    cxbtnUploadConc->setObjectName(u"cxbtnUploadConc"_s);
    topo->addWidget(cxbtnUploadConc);
    lblObrigatorioConc = marcaObrigatoria(w, "lblObrigatorioConc");
    topo->addWidget(lblObrigatorioConc);
    topo->addStretch();
    auto *legenda = new QGroupBox(u"Legenda - Dados no Serasa"_s, w);
    auto *lh = new QHBoxLayout(legenda);
    auto *corretos = rotulo(legenda, u"Títulos Corretos"_s);
    corretos->setStyleSheet(u"background: #2e9e2e; color: white; padding: 2px;"_s);
    auto *divergentes = rotulo(legenda, u"Títulos Divergentes"_s);
    divergentes->setStyleSheet(u"background: #d02020; color: white; padding: 2px;"_s);
    lh->addWidget(corretos);
    lh->addWidget(divergentes);
    topo->addWidget(legenda);
    v->addLayout(topo);
    auto *corpo = new QHBoxLayout;
    auto *titulos = new QGroupBox(u"Títulos"_s, w);
    auto *tv = new QVBoxLayout(titulos);
    // The first column has no heading, which shifts the data columns by one against grdTitulos:
    // "Filial" is column 1 here and column 0 there.
    grdConciliacao =
        grade(titulos, "grdConciliacao",
              {QString(), u"Filial"_s, u"Cliente"_s, u"Título"_s, u"Parcela"_s, u"Tipo"_s,
               u"Série"_s, u"Valor"_s, u"Data Emissão"_s, u"Data Vencimento"_s,
               u"Data Pagto - Tarvo"_s, u"Data Pagto - Serasa"_s});
    tv->addWidget(grdConciliacao);
    corpo->addWidget(titulos, 1);
    pnlDataConc = new QWidget(w);
    pnlDataConc->setObjectName(u"pnlDataConc"_s);
    auto *pv = new QVBoxLayout(pnlDataConc);
    pv->addWidget(rotulo(pnlDataConc, u"Defina a data final deste arquivo de Conciliação"_s));
    dtnDataFinal = new QCalendarWidget(pnlDataConc);
    dtnDataFinal->setObjectName(u"dtnDataFinal"_s);
    pv->addWidget(dtnDataFinal);
    cxbtnOKData = new QPushButton(u"OK"_s, pnlDataConc);
    cxbtnOKData->setObjectName(u"cxbtnOKData"_s);
    pv->addWidget(cxbtnOKData);
    pv->addStretch();
    // Starts hidden, and both LimpaDados and IniciaAssistente hide it again, so a new run doesn't
    // begin with the date panel of the previous one open.
    pnlDataConc->setVisible(false);
    corpo->addWidget(pnlDataConc);
    v->addLayout(corpo, 1);
    connect(cxbtnUploadConc, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { cxbtnUploadConcClick(); }); });
    connect(cxbtnOKData, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { cxbtnOKDataClick(); }); });
    return w;
}

QWidget *TfrmIntegraSERASA::criaGeracao()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    auto *dados = new QHBoxLayout;
    dados->addWidget(rotulo(w, u"Período: "_s));
    edtPeriodoIni = new QLineEdit(w);
    edtPeriodoIni->setObjectName(u"edtPeriodoIni"_s);
    edtPeriodoFim = new QLineEdit(w);
    edtPeriodoFim->setObjectName(u"edtPeriodoFim"_s);
    edtFilial = new QLineEdit(w);
    edtFilial->setObjectName(u"edtFilial"_s);
    for (QLineEdit *e : {edtPeriodoIni, edtPeriodoFim, edtFilial})
        e->setReadOnly(true);
    dados->addWidget(edtPeriodoIni);
    dados->addWidget(rotulo(w, u"à"_s));
    dados->addWidget(edtPeriodoFim);
    dados->addWidget(rotulo(w, u"Filial: "_s));
    dados->addWidget(edtFilial, 1);
    v->addLayout(dados);
    auto *corpo = new QHBoxLayout;
    lstPassos = new QListWidget(w);
    lstPassos->setObjectName(u"lstPassos"_s);
    lstPassos->addItems({u"Iniciando geração do Arquivo"_s, u"Gravando os dados dos títulos"_s,
                         u"Finalizando a geração do Arquivo"_s});
    lstPassos->setMaximumWidth(320);
    corpo->addWidget(lstPassos);
    mmLog = new QPlainTextEdit(w);
    mmLog->setObjectName(u"mmLog"_s);
    mmLog->setReadOnly(true);
    corpo->addWidget(mmLog, 1);
    v->addLayout(corpo, 1);
    btnImprimir = new QPushButton(u"Imprimir"_s, w);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    btnImprimir->setEnabled(false);
    v->addWidget(btnImprimir, 0, Qt::AlignRight);
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnImprimirClick(); }); });
    return w;
}

QWidget *TfrmIntegraSERASA::criaFim()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    lblFim = rotulo(w, QString(), "lblFim");
    v->addWidget(lblFim);
    v->addWidget(rotulo(w, u"O que deseja fazer agora?"_s));
    btnVoltarInicio = new QPushButton(u"Voltar ao início"_s, w);
    btnVoltarInicio->setObjectName(u"btnVoltarInicio"_s);
    btnEncerrar = new QPushButton(u"Encerrar"_s, w);
    btnEncerrar->setObjectName(u"btnEncerrar"_s);
    v->addWidget(btnVoltarInicio);
    v->addWidget(btnEncerrar);
    v->addStretch();
    connect(btnVoltarInicio, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnVoltarInicioClick(); }); });
    connect(btnEncerrar, &QPushButton::clicked, this, [this] { btnEncerrarClick(); });
    return w;
}

// Defines where Next and Back lead and what happens on the way. The lambdas read the widgets when
// they are called, not when they are registered, so they see the user's current choices.
void TfrmIntegraSERASA::ligaPaginas()
{
    setNextTarget(pgInicio,
                  [this] { return int(rdbConciliacao->isChecked() ? pgConciliacao : pgPesquisa); });
    // Both dates are first set to today, then cbbFilialChange may replace them with the branch's
    // own period. The order matters: the other way round, a branch set to "S" would lose its start
    // date of seven days ago. Branches with neither "S" nor "D" keep today in both fields.
    setLeaveHook(pgInicio, [this](Direction d) {
        if (d == Direction::Next) {
            dtpInicial->setDate(QDate::currentDate());
            dtpFinal->setDate(QDate::currentDate());
            cbbFilialChange();
        }
        return true;
    });
    setNextTarget(pgPesquisa, [] { return int(pgGeracao); });
    setBackTarget(pgPesquisa, [] { return int(pgInicio); });
    // Back discards the search and always succeeds; in the other direction saiPesquisa decides
    // whether the page may be left.
    setLeaveHook(pgPesquisa, [this](Direction d) {
        if (d == Direction::Back) {
            LimpaDados();
            return true;
        }
        return saiPesquisa();
    });
    setNextTarget(pgConciliacao, [] { return int(pgGeracao); });
    setBackTarget(pgConciliacao, [] { return int(pgInicio); });
    // Same rule as for the search page. Here LimpaDados also resets the branch and final date
    // taken for the conciliation, so they can't be combined with titles loaded later.
    setLeaveHook(pgConciliacao, [this](Direction d) {
        if (d == Direction::Back) {
            LimpaDados();
            return true;
        }
        return saiConciliacao();
    });
    // The file is written: no way back into the same titles.
    setBackEnabled(pgGeracao, false);
    setNextTarget(pgGeracao, [] { return int(pgFim); });
    // Generation starts by itself on arrival, with no button to press. Arriving through Back is
    // excluded so that returning to the page would not generate a second time.
    setEnterHook(pgGeracao, [this](Direction d) {
        if (d != Direction::Back)
            ui::guarded([this] { GeraArquivo(); });
    });
    setBackEnabled(pgFim, false);
    setNextEnabled(pgFim, false);
    // The text is built on entry, so it carries the user name known at that moment.
    setEnterHook(pgFim, [this](Direction) {
        lblFim->setText(nomeUsuario() + u", obrigado por utilizar o Assistente de Reciprocidade"
                                        " de Dados com o SERASA Experian!"_s);
    });
    // Finish is turned off on all pages, leaving the cancel button, "Encerrar" and the window
    // frame as ways out. The loop relies on the Pagina values being contiguous, with pgFim last.
    for (int p = pgInicio; p <= pgFim; ++p)
        setFinishEnabled(p, false);
    // Returning true lets the wizard close. The question is skipped while closeEvent is running
    // and on the last page, where the work is done; otherwise the user's answer decides.
    onCancel = [this] {
        if (fechandoJanela_ || currentId() == pgFim)
            return true;
        return ConfirmacaoSistema(nomeUsuario() + u", deseja encerrar o Assistente de"
                                                  " Reciprocidade de Dados com o SERASA"
                                                  " Experian?"_s,
                                  u"N"_s);
    };
}

// Checks the user's right once, on the first show. A window can receive further show events, for
// example when restored from minimized, and the flag is set before the check so that a failed one
// isn't repeated either.
void TfrmIntegraSERASA::showEvent(QShowEvent *event)
{
    ui::Wizard::showEvent(event);
    if (direitoConferido_)
        return;
    direitoConferido_ = true;
    try {
        ExigeDireitoSerasa(db_, db::currentCompany(), UsuarioAtual());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        // The window is still being shown at this point, so the close waits for the event loop
        // instead of running inside the show event.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

// The flag is up only while the base class handles the event, which is when onCancel must answer
// without asking. Lowering it afterwards keeps the question for "Fechar" if the window stays open.
void TfrmIntegraSERASA::closeEvent(QCloseEvent *event)
{
    fechandoJanela_ = true;
    ui::Wizard::closeEvent(event);
    fechandoJanela_ = false;
    titulos_.clear();
}

// Runs at construction and again from btnVoltarInicioClick, so it must work on a wizard already
// used. The combo is filled and a branch selected before cbbFilialChange, because that call reads
// the branch from the combo's text.
void TfrmIntegraSERASA::IniciaAssistente()
{
    PreencheComboFiliais(db_, EscopoUsuario(db_), false, cbbFilial);
    // With no branch in the list the index is -1, the text is empty and filialEscolhida returns 0.
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    cbbFilialChange();
    setStepSubtitle(pgInicio, app::RetornaSaudacao(nomeUsuario(), db_) +
                                  u", seja bem vindo(a) ao Assistente de Reciprocidade de Dados"
                                  " com o SERASA Experian!"_s);
    rdbNormal->setChecked(true);
    pnlDataConc->setVisible(false);
}

// For example, "12 - Centro" is cut at the first hyphen to "12 ", trimmed to "12" and returned as
// 12. Text that doesn't start with a number before the hyphen gives 0, so combo entries must keep
// the code in front.
int TfrmIntegraSERASA::filialEscolhida() const
{
    return cbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
}

// Reloads the parameters of the selected branch and applies its default period. With "S" on 10
// March the dates become 3 March and 10 March; with "D" both become 10 March. Other values leave
// the dates as they are, so callers set their own fallback beforehand.
void TfrmIntegraSERASA::cbbFilialChange()
{
    parametro_ = LeParametroSerasa(db_, db::currentCompany(), filialEscolhida());
    const QDate hoje = QDate::currentDate();
    if (parametro_.periodoArq == u"S"_s) {
        dtpInicial->setDate(hoje.addDays(-7));
        dtpFinal->setDate(hoje);
    } else if (parametro_.periodoArq == u"D"_s) {
        dtpInicial->setDate(hoje);
        dtpFinal->setDate(hoje);
    }
}

// Returns the wizard to a state without titles. The date edits go to their minimum, which displays
// as blank, and the conciliation's branch goes to 0. The branch combo and parametro_ are left
// alone.
void TfrmIntegraSERASA::LimpaDados()
{
    titulos_.clear();
    grdTitulos->setRowCount(0);
    grdConciliacao->setRowCount(0);
    dtpInicial->setDate(dtpInicial->minimumDate());
    dtpFinal->setDate(dtpFinal->minimumDate());
    edtPeriodoIni->clear();
    edtPeriodoFim->clear();
    dataFinalConc_.clear();
    filialConc_ = 0;
    pnlDataConc->setVisible(false);
}

// Both marks are set on each call from the current page, so at most one is visible, and a call on
// another page hides both.
void TfrmIntegraSERASA::MarcaCamposObrigatorios()
{
    lblObrigatorioPeriodo->setVisible(currentId() == pgPesquisa);
    lblObrigatorioConc->setVisible(currentId() == pgConciliacao);
}

// LimpaDados has to run first: it blanks the dates, while IniciaAssistente may fill them again
// from the branch's parameters. The direct jump is needed because Back is disabled on the last
// page.
void TfrmIntegraSERASA::btnVoltarInicioClick()
{
    LimpaDados();
    IniciaAssistente();
    goTo(pgInicio, false);
}

void TfrmIntegraSERASA::btnEncerrarClick()
{
    // Goes through closeEvent, so the confirmation in onCancel is not asked.
    close();
}

// The name is fetched from the application context on each call rather than stored in the window.
QString TfrmIntegraSERASA::nomeUsuario() const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name;
}

QString TfrmIntegraSERASA::apelido() const
{
    return db::currentNickname();
}

} // namespace tarvo::receivables
