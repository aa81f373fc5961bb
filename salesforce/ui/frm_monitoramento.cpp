/*
 * Lists the scheduled jobs of one day, keeps the list fresh and lets the user block, unblock or
 * run the job of the current row. ConsultaMonitoramento is the centre: the date and radio choices,
 * Enter in the date field and the one-second clock all lead to it. It replaces lista_, refills the
 * grid, returns to the schedule that was current and reads the service status. Row n of the grid
 * is row n of lista_, and the row actions find their keys through that match. The constructor
 * builds the window without reading any schedules; the first show event does that through
 * FormShow.
 */
#include "salesforce/ui/frm_monitoramento.h"

#include "framework/app/rights.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/expandable_rows.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/detalhe_monitoramento.h"
#include "salesforce/tdm_serv_auto.h"
#include "salesforce/ui/frm_log_auditoria.h"
#include "salesforce/ui/grade_servicos.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

using F = FormatoColuna;

// Positions matter here. Entry 0 has no field and receives the status icon in preencheGrade; the
// empty entries 2 and 5 are kColunaDetalheAgenda and kColunaDetalheJob, where the row expanders
// sit. A column inserted before either expander means changing those constants too.
const QList<ColunaGrade> &colunasLista()
{
    static const QList<ColunaGrade> colunas{
        {nullptr, nullptr},
        {"ID_AGENDAMENTO", "ID Agenda."},
        {nullptr, nullptr},
        {"TRAD_TIPO_PERIODICIDADE", "Periodicidade"},
        {"ID_JOB", "ID Job"},
        {nullptr, nullptr},
        {"NOME", "Job"},
        {"TRAD_TIPO_JOB", "Tipo Job"},
        {"TRAD_SITUACAO_JOB", "Situação Job"},
        {"TRAD_STATUS_JOB", "Status Job"},
        {"LASTRUN_JOB", "Last Run Job", F::DataHora},
        {"NEXTRUN_JOB", "Next Run Job", F::DataHora},
    };
    return colunas;
}

// The field names must match those of the rows that ConsultaDetalheJob returns for the same kind.
// Nenhum gives an empty list, though detalheDoJob returns before asking for it.
QList<ColunaGrade> colunasDetalheJob(DetalheJob tipo)
{
    switch (tipo) {
    case DetalheJob::Carga:
        return {{"ID_PROCESSO_GET", "ID"},
                {"NOME_PROCESSO", "Processo GET"},
                {"LAST_LEN_CARGA", "Last Len Carga"}};
    case DetalheJob::Distribuicao:
        // Each title once in a grid: the two identifiers say whose they are.
        return {{"ID_SEGMENTO", "ID Segmento"},
                {"NOME_SEGMENTO", "Segmento"},
                {"ID_ESTRUTURA", "ID Estrutura"},
                {"NOME_ESTRUTURA", "Estrutura"},
                {"ID_PDA_SUPERIOR", "ID PDA"},
                {"NOME_PDA_SUPERIOR", "Nome PDA Superior"},
                {"LAST_LEN_DISTR", "Last Len Distrib."}};
    case DetalheJob::Captura:
        return {{"ID_PROCESSO_PUT", "ID"},
                {"NOME_PROCESSO", "Nome Processo Put"},
                {"NUMERO_QUEBRA_PROCESSOS", "Nº Quebra Processo"},
                {"LAST_LEN_CAPTURA", "Last Len Captura"}};
    case DetalheJob::Alerta:
        return {{"COD_ALERTA", "Alerta"},
                {"NOME_ALERTA", "Nome"},
                {"TRAD_TIPO_RETORNO", "Tipo Retorno"},
                {"TRAD_SITUACAO", "Situacao"},
                {"TRAD_CRITICIDADE", "Criticidade"},
                {"MSG", "Msg"}};
    case DetalheJob::Integracao:
        return {{"ID_INTEGRACAO", "ID Integração"}, {"COD_DIV_INTEG", "Filial"}, {"NOME", "Nome"}};
    case DetalheJob::Nenhum:
        break;
    }
    return {};
}

// The same pairing as in colunasDetalheJob, here with the rows of ConsultaDetalheAgendamento. A
// weekly schedule shows its days as marks, one column for each day from Monday to Sunday.
QList<ColunaGrade> colunasDetalheAgenda(DetalheAgendamento tipo)
{
    switch (tipo) {
    case DetalheAgendamento::PorFrequencia:
        return {{"FREQUENCIA_EXECUCAO", "Freq. Execução"},
                {"FREQUENCIA_HORARIO", "Freq. Horário"},
                {"TRAD_TIPO_FREQ_HORARIO", "Tipo Freq. Hr."}};
    case DetalheAgendamento::HorarioFixo:
        return {{"FREQUENCIA_EXECUCAO", "Freq. Execução"}, {"HORARIO_FIXO", "Horário Fixo"}};
    case DetalheAgendamento::Semanal:
        return {{"TRAD_TIPO_FREQ_HORARIO", "Freq. Horário"},
                {"HORARIO_FIXO", "Horário Fixo"},
                {"SEMANAL_SEG", "Segunda", F::Marca},
                {"SEMANAL_TER", "Terça", F::Marca},
                {"SEMANAL_QUA", "Quarta", F::Marca},
                {"SEMANAL_QUI", "Quinta", F::Marca},
                {"SEMANAL_SEX", "Sexta", F::Marca},
                {"SEMANAL_SAB", "Sábado", F::Marca},
                {"SEMANAL_DOM", "Domingo", F::Marca}};
    case DetalheAgendamento::Nenhum:
        break;
    }
    return {};
}

QPushButton *botao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

QLabel *rotulo(QWidget *pai, const QString &nome, const QString &texto = QString())
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

// The timer is a child of dono, and dono is also the context of the connection. The ticks
// therefore end with the window, and tique, which holds a pointer to it, is not called afterwards.
void iniciaRelogioPadrao(QObject &dono, std::function<void()> tique)
{
    auto *timer = new QTimer(&dono);
    timer->setObjectName(u"Timer1"_s);
    // Timer1Timer adds 1000 per tick without looking at a clock, so this interval and that step
    // must change together.
    timer->setInterval(1000);
    QObject::connect(timer, &QTimer::timeout, &dono, std::move(tique));
    timer->start();
}

} // namespace

// Returns a reference so that the starter can be replaced. The constructor calls it, so a
// replacement affects only windows created afterwards and stays in force until it is set again.
TfrmMonitoramento::IniciaRelogio &TfrmMonitoramento::Relogio()
{
    static IniciaRelogio relogio = &iniciaRelogioPadrao;
    return relogio;
}

// propria_ is declared before dm_, so it is already constructed when ModuloServAutoDaJanela
// receives it by reference. With the declarations swapped it would be initialised after that call
// and lose whatever was stored in it.
TfrmMonitoramento::TfrmMonitoramento(QWidget *parent)
    : TfrmTempNewForm(parent),
      dm_(ModuloServAutoDaJanela(db::TRyApplicationContext::ADOConnection(), propria_))
{
    setObjectName(u"frmMonitoramento"_s);
    setWindowTitle(u":: Monitoramento ::"_s);

    modelo_ = new QStandardItemModel(this);
    wwdbgrdConsMonitoramento = criaGradeLeitura(body(), u"wwdbgrdConsMonitoramento"_s);
    wwdbgrdConsMonitoramento->setModel(modelo_);
    // The monitor's many columns scroll: the window stays beside the main tree.
    ui::scrollsInsteadOfGrowing(wwdbgrdConsMonitoramento);
    // Rows a fifth higher than the grid's own.
    wwdbgrdConsMonitoramento->verticalHeader()->setDefaultSectionSize(
        wwdbgrdConsMonitoramento->verticalHeader()->defaultSectionSize() * 6 / 5);
    // lista_ is still empty at this point; the first rows come with FormShow.
    preencheGrade();
    // One detail under the grid at a time: opening one closes any other.
    wwexpbtnAgenda = new ui::ExpandableRows(
        wwdbgrdConsMonitoramento, kColunaDetalheAgenda, [this](int linha) {
            // w is set only if the detail was built to the end, so after an error the expander
            // receives null.
            QWidget *w = nullptr;
            ui::guarded([&] { w = detalheDoAgendamento(linha); });
            return w;
        });
    wwexpbtnJob = new ui::ExpandableRows(
        wwdbgrdConsMonitoramento, kColunaDetalheJob, [this](int linha) {
            QWidget *w = nullptr;
            ui::guarded([&] { w = detalheDoJob(linha); });
            return w;
        });

    auto *direita = new QVBoxLayout;
    direita->addWidget(montaPainelStatus());
    direita->addWidget(wwdbgrdConsMonitoramento, 1);
    auto *principal = new QHBoxLayout(body());
    principal->addWidget(montaPainelEsquerdo());
    principal->addLayout(direita, 1);

    // setModel() installs a new selection model, so this connection has to come after it. It also
    // follows montaPainelEsquerdo(), because AtualizaBotoes writes to buttons created there.
    connect(wwdbgrdConsMonitoramento->selectionModel(), &QItemSelectionModel::currentRowChanged,
            this, [this] { AtualizaBotoes(); });
    // The job operations ask the schedules' ALTERAR right; without it their buttons stay off.
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    // Read once for the life of the window: a right granted or withdrawn later does not change the
    // buttons until the window is created again. Block and run now also ask PermiteAlterarJob at
    // each click.
    alterar_ = app::DireitosPorItemMenu(dm_.Connection(), u.userCode, db::currentCompany(),
                                        sistemaAgendamentos(), kMenuAgendamentos,
                                        kItemAgendamentos)
                   .alterar;
    // The day comes from the database server, not from the workstation, whose date may differ.
    dtpckDtAgenda->setDate(db::DataHoraServidor(dm_.Connection()).date());
    // setChecked() does not emit clicked(), so preselecting Next Run starts no reading.
    rdbNextRun->setChecked(true);
    AtualizaBotoes();
    // Started last, when all that a tick touches exists. Ticks arriving before the first show are
    // ignored by Timer1Timer.
    Relogio()(*this, [this] { ui::guarded([this] { Timer1Timer(); }); });
}

// Defined here because the header only forward-declares TdmServAuto, and the unique_ptr needs the
// complete type to delete it.
TfrmMonitoramento::~TfrmMonitoramento() = default;

// Creates controls that ConsultaMonitoramento, AtualizaBotoes and FormShow use without null
// checks, so the constructor must call it before any of them can run.
QWidget *TfrmMonitoramento::montaPainelEsquerdo()
{
    auto *painel = new QWidget(body());
    painel->setObjectName(u"pnlEsquerdo"_s);
    painel->setMaximumWidth(200);
    btnDiaAnt = botao(painel, u"btnDiaAnt"_s, u"<"_s);
    btnDiaPost = botao(painel, u"btnDiaPost"_s, u">"_s);
    for (QPushButton *b : {btnDiaAnt, btnDiaPost})
        b->setMaximumWidth(32);
    dtpckDtAgenda = new QDateEdit(painel);
    dtpckDtAgenda->setObjectName(u"dtpckDtAgenda"_s);
    dtpckDtAgenda->setDisplayFormat(u"dd/MM/yyyy"_s);
    dtpckDtAgenda->setCalendarPopup(true);
    dtpckDtAgenda->installEventFilter(this);
    auto *data = new QHBoxLayout;
    data->addWidget(btnDiaAnt);
    data->addWidget(dtpckDtAgenda, 1);
    data->addWidget(btnDiaPost);
    auto *rdgTipoPesq = new QGroupBox(u"Pesquisar"_s, painel);
    rdgTipoPesq->setObjectName(u"rdgTipoPesq"_s);
    rdbNextRun = new QRadioButton(u"Next Run"_s, rdgTipoPesq);
    rdbNextRun->setObjectName(u"rdbNextRun"_s);
    rdbLastRun = new QRadioButton(u"Last Run"_s, rdgTipoPesq);
    rdbLastRun->setObjectName(u"rdbLastRun"_s);
    auto *lTipo = new QVBoxLayout(rdgTipoPesq);
    lTipo->addWidget(rdbNextRun);
    lTipo->addWidget(rdbLastRun);
    imgOk = botao(painel, u"imgOk"_s, u"OK"_s);
    btnExecutar = botao(painel, u"btnExecutar"_s, u"EXECUTAR\nAGORA"_s);
    btnBloquear = botao(painel, u"btnBloquear"_s, u"DESBLOQUEAR\nJOB"_s);
    btnLog = botao(painel, u"btnLog"_s, u"LOG"_s);
    for (QPushButton *b : {btnExecutar, btnBloquear, btnLog})
        b->setMinimumHeight(48);
    pgbRefresh = new QProgressBar(painel);
    pgbRefresh->setObjectName(u"pgbRefresh"_s);
    pgbRefresh->setOrientation(Qt::Vertical);
    pgbRefresh->setTextVisible(false);
    pgbRefresh->setMinimumHeight(80);
    auto *refresh = new QHBoxLayout;
    refresh->addWidget(rotulo(painel, u"lblProximoRefresh"_s, u"Próximo\nRefresh"_s));
    refresh->addWidget(pgbRefresh);
    refresh->addStretch(1);

    auto *l = new QVBoxLayout(painel);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(data);
    l->addWidget(rdgTipoPesq);
    l->addWidget(imgOk);
    l->addSpacing(12);
    l->addWidget(btnExecutar);
    l->addWidget(btnBloquear);
    l->addWidget(btnLog);
    l->addSpacing(12);
    l->addLayout(refresh);
    l->addStretch(1);

    const std::pair<QPushButton *, void (TfrmMonitoramento::*)()> botoes[] = {
        {btnDiaAnt, &TfrmMonitoramento::btnDiaAntClick},
        {btnDiaPost, &TfrmMonitoramento::btnDiaPostClick},
        {imgOk, &TfrmMonitoramento::ConsultaMonitoramento},
        {btnExecutar, &TfrmMonitoramento::btnExecutarClick},
        {btnBloquear, &TfrmMonitoramento::btnBloquearClick},
        {btnLog, &TfrmMonitoramento::btnLogClick}};
    for (const auto &par : botoes) {
        // The connected lambda outlives the loop and the local table, so it keeps its own copy of
        // the method pointer.
        const auto acao = par.second;
        connect(par.first, &QPushButton::clicked, this,
                [this, acao] { ui::guarded([this, acao] { (this->*acao)(); }); });
    }
    // clicked() answers the user only. It also fires on the option already chosen, which then
    // simply reads the list again.
    for (QRadioButton *r : {rdbNextRun, rdbLastRun})
        connect(r, &QRadioButton::clicked, this,
                [this] { ui::guarded([this] { ConsultaMonitoramento(); }); });
    return painel;
}

// The three value labels start empty; mostraStatusServico fills them after each successful
// reading.
QWidget *TfrmMonitoramento::montaPainelStatus()
{
    auto *painel = new QGroupBox(u"Serviço de Automação"_s, body());
    painel->setObjectName(u"pnlStatusServico"_s);
    lblUltExec = rotulo(painel, u"lblUltExec"_s);
    lblVersao = rotulo(painel, u"lblVersao"_s);
    lblStatus = rotulo(painel, u"lblStatus"_s);
    imgStatusServ = new QToolButton(painel);
    imgStatusServ->setObjectName(u"imgStatusServ"_s);
    imgStatusServ->setIconSize(QSize(32, 32));
    imgStatusServ->setAutoRaise(true);
    connect(imgStatusServ, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { imgStatusServClick(); }); });
    auto *g = new QGridLayout(painel);
    g->addWidget(rotulo(painel, u"lblTitUltExec"_s, u"Última Execução :"_s), 0, 0);
    g->addWidget(lblUltExec, 0, 1);
    g->addWidget(rotulo(painel, u"lblTitVersao"_s, u"Versão Atual :"_s), 1, 0);
    g->addWidget(lblVersao, 1, 1);
    g->addWidget(rotulo(painel, u"lblTitStatus"_s, u"Status :"_s), 2, 0);
    g->addWidget(lblStatus, 2, 1);
    g->addWidget(imgStatusServ, 0, 2, 3, 1);
    g->setColumnStretch(1, 1);
    return painel;
}

// Qt sends a show event each time the window reappears, so mostrada_ limits FormShow to the first
// one. It is set before the call: an error in FormShow does not make it run again at the next
// show, and the clock starts counting either way.
void TfrmMonitoramento::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    ui::guarded([this] { FormShow(); });
}

// Return and the keypad's Enter in the date field read the list and are consumed, so the date edit
// itself does not see that key press. Everything else goes on to the base form.
bool TfrmMonitoramento::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dtpckDtAgenda && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            ui::guarded([this] { ConsultaMonitoramento(); });
            return true;
        }
    }
    return TfrmTempNewForm::eventFilter(watched, event);
}

void TfrmMonitoramento::FormShow()
{
    // Kept in thousandths to match posicao_: a refresh time of 30 gives 30000.
    maximo_ = TempoRefreshAuto(dm_.Connection(), db::currentCompany()) * 1000;
    // A progress bar ranging from 0 to 0 shows a busy animation, so a refresh time of 0 still gets
    // a maximum of 1.
    pgbRefresh->setRange(0, std::max(maximo_, 1));
    posicao_ = 1000;
    ConsultaMonitoramento();
    dtpckDtAgenda->setFocus();
}

// Counts ticks, not elapsed time. With maximo_ at 30000, thirty ticks after a reading bring
// posicao_ to 30000 and the thirty-first reads again; with maximo_ at 0 the test holds at every
// tick. The comparison is by equality, so posicao_ must start from 0 and move in steps of 1000,
// since maximo_ is a multiple of 1000.
void TfrmMonitoramento::Timer1Timer()
{
    if (!mostrada_)
        return;
    // The bar full reads the list (which empties it); else it fills by a second.
    if (posicao_ == maximo_) {
        ConsultaMonitoramento();
        return;
    }
    posicao_ += 1000;
    pgbRefresh->setValue(std::min(posicao_, pgbRefresh->maximum()));
}

void TfrmMonitoramento::ConsultaMonitoramento()
{
    // Taken before lista_ is replaced, because afterwards the same grid row may hold another
    // schedule. An empty list gives 0; if no new row has that ID, voltaAoAgendamento goes to the
    // first row.
    const int lembrado = lista_.isEmpty() ? 0 : valorDaLinha("ID_AGENDAMENTO");
    // Reset before reading: if the reading fails, the next automatic one waits a full cycle
    // instead of being tried at each tick.
    posicao_ = 0;
    pgbRefresh->setValue(0);
    try {
        // 1 searches by last run, 0 by next run.
        lista_ =
            dm_.ConsultaMonitoramento(dtpckDtAgenda->date(), rdbLastRun->isChecked() ? 1 : 0);
    } catch (...) {
        // A failed reading leaves the list empty until the next one.
        lista_ = {};
        preencheGrade();
        AtualizaBotoes();
        // Passed on to the caller, so the lines below are skipped and the service labels keep
        // their earlier contents.
        throw;
    }
    preencheGrade();
    voltaAoAgendamento(lembrado);
    // The service is asked after the grid is complete, so an error here leaves the new rows in
    // place beside the previous status.
    status_ = dm_.ValidaServico();
    mostraStatusServico();
}

// The icons set here and the lookups through linhaAtual depend on model row i being row i of
// lista_. Sorting or filtering the model alone would make the buttons act on the wrong job.
void TfrmMonitoramento::preencheGrade()
{
    preencheModelo(*modelo_, lista_, colunasLista());
    for (int i = 0; i < modelo_->rowCount(); ++i) {
        modelo_->item(i, 0)->setIcon(
            iconeStatusJob(lista_.value(i, u"STATUS_JOB"_s).toString()));
        modelo_->item(i, 0)->setData(int(Qt::AlignCenter), Qt::TextAlignmentRole);
    }
    wwdbgrdConsMonitoramento->resizeColumnsToContents();
    // Set after resizeColumnsToContents(), which would otherwise overwrite these fixed widths of
    // the icon and expander columns.
    for (int c : {0, kColunaDetalheAgenda, kColunaDetalheJob})
        wwdbgrdConsMonitoramento->setColumnWidth(c, 26);
}

void TfrmMonitoramento::mostraStatusServico()
{
    lblUltExec->setText(status_.ULT_EXEC.toString(u"dd/MM/yyyy hh:mm:ss"_s));
    lblVersao->setText(status_.VERSAO);
    lblStatus->setText(status_.ID_STATUS_DESC);
    imgStatusServ->setIcon(iconeStatusServico(status_.ID_STATUS));
}

// Falls back to row 0 when the grid has no current row or its row lies past the end of lista_, and
// gives -1 only for an empty list. With three records, a current row of 5 gives 0.
int TfrmMonitoramento::linhaAtual() const
{
    const int linha = wwdbgrdConsMonitoramento->currentIndex().row();
    return linha >= 0 && linha < lista_.size() ? linha : (lista_.isEmpty() ? -1 : 0);
}

void TfrmMonitoramento::posiciona(int linha)
{
    if (linha >= 0 && linha < modelo_->rowCount())
        wwdbgrdConsMonitoramento->setCurrentIndex(modelo_->index(linha, 1));
    // Called explicitly because currentRowChanged stays silent when the row does not change, while
    // the job status behind that row may be new.
    AtualizaBotoes();
}

// Without a match, as when the schedule has left the day's list, the first row becomes current.
// The loop does not stop at a match, so the last of several wins: with IDs 7, 9, 9 a search for 9
// gives row 2.
void TfrmMonitoramento::voltaAoAgendamento(int idAgendamento)
{
    int linha = 0;
    for (int i = 0; i < lista_.size(); ++i)
        if (lista_.value(i, u"ID_AGENDAMENTO"_s).toInt() == idAgendamento)
            linha = i;
    posiciona(linha);
}

// 0 can mean an empty list as well as a blank or non-numeric field, so the methods that act on a
// job test lista_ first.
int TfrmMonitoramento::valorDaLinha(const char *coluna) const
{
    if (lista_.isEmpty())
        return 0;
    return lista_.value(linhaAtual(), QString::fromLatin1(coluna)).toInt();
}

// Trimmed, so that padding in a text column does not disturb comparisons such as that of
// STATUS_JOB with 3.
QString TfrmMonitoramento::textoDaLinha(const char *coluna) const
{
    if (lista_.isEmpty())
        return {};
    return lista_.value(linhaAtual(), QString::fromLatin1(coluna)).toString().trimmed();
}

// Status 3 is a blocked job: the button then offers to unblock it, and running stays off until
// that is done. An empty list reads as not blocked and leaves both buttons to alterar_ alone, so
// the click methods test for it themselves.
void TfrmMonitoramento::AtualizaBotoes()
{
    const bool bloqueada = textoDaLinha("STATUS_JOB") == u"3"_s;
    btnBloquear->setText(bloqueada ? u"DESBLOQUEAR\nJOB"_s : u"BLOQUEAR\nJOB"_s);
    btnBloquear->setEnabled(alterar_);
    btnExecutar->setEnabled(alterar_ && !bloqueada);
}

// Calendar arithmetic, so it crosses month and year ends: 31 December with 1 gives 1 January, and
// 1 March with -1 gives the last day of February.
QDate TfrmMonitoramento::DiaAdjacente(QDate dia, int dias)
{
    return dia.addDays(dias);
}

void TfrmMonitoramento::btnDiaAntClick()
{
    // No slot listens to date changes, so the reading has to be called for after setting the day.
    dtpckDtAgenda->setDate(DiaAdjacente(dtpckDtAgenda->date(), -1));
    ConsultaMonitoramento();
}

void TfrmMonitoramento::btnDiaPostClick()
{
    dtpckDtAgenda->setDate(DiaAdjacente(dtpckDtAgenda->date(), 1));
    ConsultaMonitoramento();
}

// Toggles the block of the current row's job. The direction follows from the status last read: 3
// unblocks, anything else blocks.
void TfrmMonitoramento::btnBloquearClick()
{
    if (lista_.isEmpty())
        return;
    const int job = valorDaLinha("ID_JOB");
    if (!dm_.PermiteAlterarJob(job))
        return;
    // Job, schedule and direction are copied before the question is asked, so a refresh by the
    // clock while it is open cannot redirect the action to another row.
    const int agendamento = valorDaLinha("ID_AGENDAMENTO");
    const bool bloqueio = textoDaLinha("STATUS_JOB") != u"3"_s;
    if (ConfirmacaoSistema((bloqueio ? u"Confirma bloqueio da Job "_s
                                     : u"Confirma desbloqueio da Job "_s) +
                               textoDaLinha("NOME") + u"?"_s,
                           u"N"_s)) {
        const std::optional<QString> recusa = dm_.BloqueiaDesbloqueiaJob(
            OrigemJob::Monitoramento, job, agendamento,
            bloqueio ? AcaoBloqueio::Bloqueio : AcaoBloqueio::Desbloqueio);
        // Read again even after a refusal, so that the grid shows the state in the database.
        // voltaAoAgendamento then returns to the schedule acted on, wherever the new list puts it.
        ConsultaMonitoramento();
        voltaAoAgendamento(agendamento);
        // A value holds the text of a refusal; without one the action ends with no message.
        if (recusa)
            MensagemSistema(*recusa, u"I"_s);
    }
    AtualizaBotoes();
}

// Tests for a blocked job itself, not only through the disabled button, since the method is public
// and can be called directly.
void TfrmMonitoramento::btnExecutarClick()
{
    if (lista_.isEmpty() || textoDaLinha("STATUS_JOB") == u"3"_s)
        return;
    if (!dm_.PermiteAlterarJob(valorDaLinha("ID_JOB")))
        return;
    const int agendamento = valorDaLinha("ID_AGENDAMENTO");
    if (!ConfirmacaoSistema(u"Confirma execução do agendamento\rID: "_s +
                                QString::number(agendamento) + u" Job: "_s +
                                textoDaLinha("NOME") +
                                u"?\r(Next Run será agendado para 1 minuto após confirmação)"_s,
                            u"N"_s))
        return;
    const std::optional<QString> recusa = dm_.ExecutaAgora(OrigemJob::Monitoramento, agendamento);
    // Running now moves the next run, which can take the schedule off the day being shown; the
    // first row then becomes current.
    ConsultaMonitoramento();
    voltaAoAgendamento(agendamento);
    if (recusa)
        MensagemSistema(*recusa, u"I"_s);
}

void TfrmMonitoramento::btnLogClick()
{
    if (lista_.isEmpty())
        return;
    // Copied out of the row first, so the log window opens for this job even if lista_ is replaced
    // meanwhile.
    const int job = valorDaLinha("ID_JOB");
    const QString nome = textoDaLinha("NOME");
    abreJanelaModal(TfrmLogAuditoria::Classe(), [&](QWidget &janela) {
        // The cast holds only while the form created under the name from Classe() is a
        // TfrmLogAuditoria.
        auto &log = static_cast<TfrmLogAuditoria &>(janela);
        log.IdJob = job;
        log.NomeJob = nome;
    });
}

// Shows status_ as of the last reading; the service is not asked again.
void TfrmMonitoramento::imgStatusServClick()
{
    MensagemSistema(MensagemDadosExecucao(status_), u"I"_s);
}

// linha is the row being expanded, which need not be the current one, so the fields are read by
// linha and not through valorDaLinha. Null means nothing to open: a row outside lista_ or a job
// whose keys lead to no detail.
QWidget *TfrmMonitoramento::detalheDoJob(int linha)
{
    if (lista_.isEmpty() || linha < 0 || linha >= lista_.size())
        return nullptr;
    auto chave = [&](const char *c) { return lista_.value(linha, QString::fromLatin1(c)).toInt(); };
    const ChavesJob chaves{chave("ID_PROCESSO_GET"), chave("ID_SEGMENTO"), chave("ID_PROCESSO_PUT"),
                           chave("COD_ALERTA"), chave("ID_INTEGRACAO")};
    const DetalheJob tipo = DetalheDoJob(chaves);
    if (tipo == DetalheJob::Nenhum)
        return nullptr;
    const db::RowSet linhas = ConsultaDetalheJob(dm_.Connection(), db::currentCompany(), tipo,
                                                 chave("ID_JOB"), chaves.COD_ALERTA);
    // Collapsed only once the query has succeeded, so an error leaves a detail that is already
    // open in place.
    wwexpbtnAgenda->collapseAll();
    wwexpbtnJob->collapseAll();
    return criaGradeDetalhe(linhas, colunasDetalheJob(tipo), u"wwdbgrdDetalheJob"_s);
}

// Follows the course of detalheDoJob, but the kind comes from two text fields, the periodicity and
// the type of hourly frequency, instead of the job's keys.
QWidget *TfrmMonitoramento::detalheDoAgendamento(int linha)
{
    if (lista_.isEmpty() || linha < 0 || linha >= lista_.size())
        return nullptr;
    const DetalheAgendamento tipo =
        DetalheDoAgendamento(lista_.value(linha, u"TIPO_PERIODICIDADE"_s).toString(),
                             lista_.value(linha, u"TIPO_FREQ_HORARIO"_s).toString());
    if (tipo == DetalheAgendamento::Nenhum)
        return nullptr;
    const db::RowSet linhas = ConsultaDetalheAgendamento(
        dm_.Connection(), tipo, lista_.value(linha, u"ID_AGENDAMENTO"_s).toInt());
    wwexpbtnAgenda->collapseAll();
    wwexpbtnJob->collapseAll();
    return criaGradeDetalhe(linhas, colunasDetalheAgenda(tipo), u"wwdbgrdDetalheAgenda"_s);
}

} // namespace tarvo::salesforce
