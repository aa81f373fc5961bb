/*
 * Lets the user search job schedules on a list page and enter, change, copy or delete one on a
 * detail page. The first show runs Inicia, which reads the properties set by the caller and picks
 * the list, a new schedule or a stored one. mostra copies a schedule into the fields and
 * Agendamento builds one back from them, while Salva validates, offers a new next run, stores and
 * rereads. The flags editando_ and novo_ drive what AplicaPeriodicidade enables, so code that
 * changes them calls it afterwards. Where the window came from decides how it ends: back to the
 * list, closed, or left in place as a wizard page.
 */
#include "salesforce/ui/frm_cad_agendamentos.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/cadastro_agendamento.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

const QString kFormatoData = u"dd/MM/yyyy HH:mm"_s;

// An invalid date gives blank text, which is how the Last Run of a copied schedule appears.
QString textoData(const QDateTime &d)
{
    return d.isValid() ? d.toString(kFormatoData) : QString();
}

} // namespace

// A null db selects the application's connection. The form keeps a reference to the database, not
// a copy, so a connection passed in must outlive the window.
TfrmCadAgendamentos::TfrmCadAgendamentos(QWidget *parent, db::Database *db)
    : TfrmTempNewForm(parent), db_(db ? *db : db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"frmCadAgendamentos"_s);
    setWindowTitle(u":: Agendamentos ::"_s);
    cbxJob = new QComboBox(body());
    cbxJob->setObjectName(u"cbxJob"_s);
    edtIdAgendamento = new QLineEdit(body());
    edtIdAgendamento->setReadOnly(true);
    edtLastRun = new QLineEdit(body());
    edtLastRun->setReadOnly(true);
    dtpNextRun = new QDateTimeEdit(body());
    dtpNextRun->setDisplayFormat(kFormatoData);
    dtpNextRun->setCalendarPopup(true);
    edtNextRun = new QLineEdit(body());
    edtNextRun->setReadOnly(true);
    btnSalvar = new QPushButton(u"Salvar"_s, body());
    btnCancelar = new QPushButton(u"Cancelar"_s, body());
    connect(btnSalvar, &QPushButton::clicked, this, [this] { ui::guarded([this] { Salva(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { ui::guarded([this] { Cancela(); }); });
    auto *topo = new QFormLayout;
    topo->addRow(u"Job"_s, cbxJob);
    topo->addRow(u"ID Agendamento"_s, edtIdAgendamento);
    auto *datas = new QFormLayout;
    datas->addRow(u"Last Run"_s, edtLastRun);
    auto *proxima = new QHBoxLayout;
    proxima->addWidget(dtpNextRun);
    proxima->addWidget(edtNextRun);
    datas->addRow(u"Next Run"_s, proxima);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnCancelar);
    auto *detalhe = new QWidget(body());
    auto *l = new QVBoxLayout(detalhe);
    l->addLayout(topo);
    l->addWidget(montaPeriodicidade());
    l->addWidget(montaHorario());
    l->addWidget(montaDias());
    l->addLayout(datas);
    l->addStretch(1);
    l->addLayout(botoes);
    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    // The order of the two tabs matters: mostraLista selects page 0 and mostra selects page 1 by
    // number.
    pgcPrincipal->addTab(montaLista(), u"Lista"_s);
    pgcPrincipal->addTab(detalhe, u"Detalhe"_s);
    auto *corpo = new QVBoxLayout(body());
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->addWidget(pgcPrincipal);
}

QWidget *TfrmCadAgendamentos::montaLista()
{
    auto *w = new QWidget(body());
    cbxPesquisa = new QComboBox(w);
    cbxPesquisa->setObjectName(u"cbxPesquisa"_s);
    // The position of these items carries meaning: Pesquisa casts the index to
    // CampoPesquisaAgendamento, and the validator below treats index 2 as the name search.
    // Reordering them means changing both places and the index 1 that Inicia sets.
    cbxPesquisa->addItems({u"ID Agendamento"_s, u"ID Job"_s, u"Nome Job"_s});
    edtPesquisa = new QLineEdit(w);
    edtPesquisa->setObjectName(u"edtPesquisa"_s);
    ckbSemelhanca = new QCheckBox(u"Por Semelhança"_s, w);
    ckbSemelhanca->setChecked(true);
    ckbTodos = new QCheckBox(u"Todos os registros"_s, w);
    modeloLista_ = new QStandardItemModel(this);
    grdLista = new QTableView(w);
    grdLista->setObjectName(u"grdLista"_s);
    grdLista->setModel(modeloLista_);
    grdLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLista->setSelectionMode(QAbstractItemView::SingleSelection);
    // The keys take digits only; a letter typed there is dropped.
    auto *digitos = new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), edtPesquisa);
    // The validator is a child of the edit, so taking it off for the name search does not delete
    // it and it can be put back later.
    auto aplicaOpcao = [this, digitos] {
        edtPesquisa->setValidator(cbxPesquisa->currentIndex() == 2 ? nullptr : digitos);
    };
    aplicaOpcao();
    connect(cbxPesquisa, &QComboBox::currentIndexChanged, this, aplicaOpcao);
    // textEdited comes from typing and not from setText, so Inicia can fill the field without
    // starting a search. Emptying the field leaves the last result on screen.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this](const QString &texto) {
        if (!texto.isEmpty())
            ui::guarded([this] { Pesquisa(); });
    });
    // Asking for all records makes the choice of field and the similarity option irrelevant, so
    // both are locked while it is on. The list is reread on switching either way.
    connect(ckbTodos, &QCheckBox::toggled, this, [this](bool todos) {
        cbxPesquisa->setEnabled(!todos);
        ckbSemelhanca->setEnabled(!todos);
        ui::guarded([this] { Pesquisa(); });
    });
    connect(grdLista, &QTableView::doubleClicked, this,
            [this] { ui::guarded([this] { AbreSelecionado(); }); });
    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(u"Pesquisar por"_s, w));
    busca->addWidget(cbxPesquisa);
    busca->addWidget(edtPesquisa, 1);
    busca->addWidget(ckbSemelhanca);
    busca->addWidget(ckbTodos);
    auto *v = new QVBoxLayout(w);
    v->addLayout(busca);
    v->addWidget(grdLista, 1);
    return w;
}

// Fills lista_ and the grid's model together, in the same order. AbreSelecionado relies on that to
// turn a grid row into an entry of lista_, so sorting or filtering just one of them would open the
// wrong schedule.
void TfrmCadAgendamentos::Pesquisa()
{
    PesquisaCadAgendamento p;
    // A combo without a selection reports index -1, which is raised to 0 and searches by the
    // schedule's ID.
    p.campo = static_cast<CampoPesquisaAgendamento>(std::max(0, cbxPesquisa->currentIndex()));
    p.texto = edtPesquisa->text();
    p.porSemelhanca = ckbSemelhanca->isChecked();
    p.todosRegistros = ckbTodos->isChecked();
    // The alert's code narrows the list when FormOrigem names the alert window; the same name in
    // FormChamador does not have this effect.
    if (property("FormOrigem").toString() == u"frmRyAlertas"_s)
        p.codAlerta = property("CodAlerta").toInt();
    lista_ = ListaCadAgendamentos(db_, p);
    modeloLista_->clear();
    // clear() also drops the column headers, so they are set again on every search.
    modeloLista_->setHorizontalHeaderLabels(
        {u"Agendamento"_s, u"ID Job"_s, u"Nome Job"_s, u"Last Run Job"_s, u"Next Run Job"_s});
    for (const LinhaCadAgendamento &linha : lista_)
        modeloLista_->appendRow({new QStandardItem(QString::number(linha.ID_AGENDAMENTO)),
                                 new QStandardItem(QString::number(linha.ID_JOB)),
                                 new QStandardItem(linha.NOME.trimmed()),
                                 new QStandardItem(textoData(linha.LASTRUN_JOB)),
                                 new QStandardItem(textoData(linha.NEXTRUN_JOB))});
    grdLista->resizeColumnsToContents();
}

void TfrmCadAgendamentos::AbreSelecionado()
{
    const QModelIndex i = grdLista->currentIndex();
    // A double click is ignored while a schedule is being edited, because mostra would overwrite
    // what has been typed but not stored.
    if (editando_ || !i.isValid() || i.row() >= static_cast<int>(lista_.size()))
        return;
    // The schedule is read again by its ID instead of being taken from the list row. If it no
    // longer exists, the click does nothing.
    if (const auto lido = LeAgendamentoJob(db_, lista_[i.row()].ID_AGENDAMENTO))
        mostra(*lido, false);
}

// Leaves edit mode before calling AplicaPeriodicidade, which reads editando_ to lock the detail
// fields, and searches again so the list shows what was just stored.
void TfrmCadAgendamentos::mostraLista()
{
    editando_ = false;
    AplicaPeriodicidade();
    Pesquisa();
    pgcPrincipal->setCurrentIndex(0);
}

QString TfrmCadAgendamentos::Classe()
{
    return u"TfrmCadAgendamentos"_s;
}

QWidget *TfrmCadAgendamentos::montaPeriodicidade()
{
    auto *g = new QGroupBox(u"Periodicidade"_s, body());
    rdbUnico = new QRadioButton(u"Único"_s, g);
    rdbDiario = new QRadioButton(u"Diário"_s, g);
    rdbSemanal = new QRadioButton(u"Semanal"_s, g);
    periodicidade_ = new QButtonGroup(g);
    // The button ids are the values of TIPO_PERIODICIDADE: mostra finds the button by that number
    // and Agendamento writes the checked id back as text, so Semanal is stored as "2".
    periodicidade_->addButton(rdbUnico, 0);
    periodicidade_->addButton(rdbDiario, 1);
    periodicidade_->addButton(rdbSemanal, 2);
    edtFreqExecucao = new QSpinBox(g);
    edtFreqExecucao->setRange(0, 9999);
    auto *l = new QHBoxLayout(g);
    for (QWidget *w : {static_cast<QWidget *>(rdbUnico), static_cast<QWidget *>(rdbDiario),
                       static_cast<QWidget *>(rdbSemanal)})
        l->addWidget(w);
    l->addSpacing(20);
    l->addWidget(new QLabel(u"Frequência de Execução"_s, g));
    l->addWidget(edtFreqExecucao);
    l->addStretch(1);
    // idClicked answers the user's click and not setChecked, so loading a schedule in mostra does
    // not alter its values. A new schedule starts with frequency 0, and clicking Diário raises it
    // to 1.
    connect(periodicidade_, &QButtonGroup::idClicked, this, [this] {
        if (editando_ && edtFreqExecucao->value() < 1 && !rdbUnico->isChecked())
            edtFreqExecucao->setValue(1);
        // A weekly schedule runs at a fixed time. AplicaPeriodicidade disables the frequency
        // button for it, so the choice has to be moved here or a disabled option would stay
        // checked.
        if (rdbSemanal->isChecked())
            rdbHorarioFixo->setChecked(true);
        AplicaPeriodicidade();
    });
    return g;
}

QWidget *TfrmCadAgendamentos::montaHorario()
{
    auto *g = new QGroupBox(u"Horário"_s, body());
    // These two buttons exclude each other because they share the group box as parent,
    // independently of the periodicity buttons in their own box.
    rdbFreqHorario = new QRadioButton(u"Frequência de Horário"_s, g);
    rdbHorarioFixo = new QRadioButton(u"Horário Fixo"_s, g);
    edtFreqHorario = new QSpinBox(g);
    edtFreqHorario->setRange(0, 9999);
    cbxTipoFreq = new QComboBox(g);
    // The item's data, not its caption, is what goes into TIPO_FREQ_HORARIO. The third value, "3"
    // for a fixed time, is not offered here; Agendamento writes it.
    cbxTipoFreq->addItem(u"1-Minuto"_s, u"1"_s);
    cbxTipoFreq->addItem(u"2-Hora"_s, u"2"_s);
    edtHorarioFixo = new QTimeEdit(g);
    edtHorarioFixo->setDisplayFormat(u"HH:mm"_s);
    auto *l = new QGridLayout(g);
    l->addWidget(rdbFreqHorario, 0, 0);
    l->addWidget(edtFreqHorario, 0, 1);
    l->addWidget(cbxTipoFreq, 0, 2);
    l->addWidget(rdbHorarioFixo, 1, 0);
    l->addWidget(edtHorarioFixo, 1, 1);
    l->addWidget(new QLabel(u"3-Diário"_s, g), 1, 2);
    l->setColumnStretch(3, 1);
    for (QRadioButton *r : {rdbFreqHorario, rdbHorarioFixo})
        connect(r, &QRadioButton::clicked, this, [this] { AplicaPeriodicidade(); });
    return g;
}

QWidget *TfrmCadAgendamentos::montaDias()
{
    auto *g = new QGroupBox(u"Semanal - Dias"_s, body());
    // The order from Monday to Sunday is that of the SEMANAL entries, since mostra and Agendamento
    // pair them by index.
    const QStringList nomes{u"Segunda - Feira"_s, u"Terça - Feira"_s, u"Quarta - Feira"_s,
                            u"Quinta - Feira"_s,  u"Sexta - Feira"_s, u"Sábado"_s,
                            u"Domingo"_s};
    auto *l = new QGridLayout(g);
    for (int i = 0; i < 7; ++i) {
        ckbDias[i] = new QCheckBox(nomes[i], g);
        // Four days fit in a row: Saturday, index 5, lands in row 1, column 1.
        l->addWidget(ckbDias[i], i / 4, i % 4);
    }
    return g;
}

// Derives the state of the fields from the checked buttons, editando_ and novo_, without changing
// any value. It must run again after any of these change in code, since setChecked does not emit
// the clicked signals that call it.
void TfrmCadAgendamentos::AplicaPeriodicidade()
{
    const bool unico = rdbUnico->isChecked();
    const bool semanal = rdbSemanal->isChecked();
    // The frequency button may still be checked under another periodicity, so it counts for a
    // daily schedule alone.
    const bool porFrequencia = rdbDiario->isChecked() && rdbFreqHorario->isChecked();
    edtFreqExecucao->setEnabled(editando_ && rdbDiario->isChecked());
    rdbFreqHorario->setEnabled(editando_ && rdbDiario->isChecked());
    rdbHorarioFixo->setEnabled(editando_ && !unico);
    edtFreqHorario->setEnabled(editando_ && porFrequencia);
    cbxTipoFreq->setEnabled(editando_ && porFrequencia);
    // A fixed time is open for a weekly schedule, and for a daily one with Horário Fixo checked.
    // Único leaves it closed.
    edtHorarioFixo->setEnabled(editando_ && !unico && !porFrequencia);
    for (QCheckBox *c : ckbDias)
        c->setEnabled(editando_ && semanal);
    btnSalvar->setEnabled(editando_);
    // Cancel stays available outside edit mode because it is also the way out of the window; a
    // wizard page has no window of its own to leave.
    btnCancelar->setEnabled(!embutido());
    // The two next run fields share one row and exactly one is shown: the editable one while a new
    // schedule is entered, the read-only text otherwise.
    dtpNextRun->setVisible(novo_ && editando_);
    edtNextRun->setVisible(!(novo_ && editando_));
}

void TfrmCadAgendamentos::carregaJobs()
{
    cbxJob->clear();
    // The job's ID goes along as item data, which mostra searches to select the job and
    // Agendamento reads back.
    QSqlQuery q = db_.exec(u"SELECT ID_JOB, NOME FROM AFVC_JOB ORDER BY NOME, ID_JOB"_s);
    while (q.next())
        cbxJob->addItem(q.value(0).toString() + u" - "_s + q.value(1).toString().trimmed(),
                        q.value(0).toInt());
}

bool TfrmCadAgendamentos::semOrigem() const
{
    return (property("FormChamador").toString() + property("FormOrigem").toString()).isEmpty();
}

bool TfrmCadAgendamentos::embutido() const
{
    // The caller fills one of the two properties and the other reads as empty, so joining them
    // yields the name whichever was used. With both filled, no name here would match.
    const QString origem = property("FormChamador").toString() + property("FormOrigem").toString();
    return origem == u"frmRyAlertas"_s || origem == u"frmECGerenciamento"_s ||
           origem == u"frmB2BGerenciamento"_s;
}

void TfrmCadAgendamentos::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // Show events also arrive when a window is hidden and shown again, and starting over would
    // discard the user's entry. The flag is set before Inicia because Inicia can wait in a
    // confirmation dialog.
    if (iniciado_)
        return;
    iniciado_ = true;
    ui::guarded([this] { Inicia(); });
}

void TfrmCadAgendamentos::Inicia()
{
    // The jobs must be loaded first, because mostra selects the schedule's job among the combo's
    // items.
    carregaJobs();
    const QString operacao = property("Operacao").toString();
    // Without a caller the window is a register of its own: the list opens at once.
    if (semOrigem() && operacao.isEmpty()) {
        mostraLista();
        return;
    }
    const int codigo = property("Codigo").toInt();
    // For a new schedule Codigo may carry the job, so it stands in when IdJob is missing or not
    // positive: Codigo 12 without IdJob gives job 12.
    const int idJob = property("IdJob").toInt() > 0 ? property("IdJob").toInt() : codigo;
    AgendamentoJob a;
    // A wizard's page works on its job's first schedule, or makes it.
    if (embutido()) {
        cbxPesquisa->setCurrentIndex(1);
        edtPesquisa->setText(QString::number(idJob));
        ckbSemelhanca->setChecked(false);
        const QList<QWidget *> painel{cbxPesquisa, edtPesquisa, ckbSemelhanca, ckbTodos};
        for (QWidget *parte : painel)
            parte->setEnabled(false);
        // Called directly because setText above does not emit textEdited.
        Pesquisa();
        // MIN over no rows gives NULL, which toInt turns into 0. When the read then finds no
        // schedule, control falls through to the new one below.
        const QVariant primeiro = db_.scalar(u"SELECT MIN(ID_AGENDAMENTO) FROM AFVC_AGENDAMENTO_JOB"
                                             " WHERE ID_JOB = ?"_s,
                                             {idJob});
        if (const auto lido = LeAgendamentoJob(db_, primeiro.toInt())) {
            mostra(*lido, false);
            return;
        }
    }
    if (operacao == u"Novo"_s || embutido()) {
        // A new schedule starts as Único, with no weekday marked and the next run 3600 seconds,
        // one hour, after the time DataHoraServidor returns.
        a.ID_JOB = idJob;
        a.TIPO_PERIODICIDADE = u"0"_s;
        a.SEMANAL.fill(u"N"_s);
        a.NEXTRUN_JOB = db::DataHoraServidor(db_).addSecs(3600);
        mostra(a, true);
        return;
    }
    const std::optional<AgendamentoJob> lido = LeAgendamentoJob(db_, codigo);
    if (!lido) {
        encerra();
        return;
    }
    a = *lido;
    if (operacao == u"Copiar"_s) {
        // A copy keeps the job and timing but drops what belongs to the source: its ID, last run
        // and next run. ID_JOB stays filled, so mostra keeps the job combo locked.
        a.ID_AGENDAMENTO = 0;
        a.LASTRUN_JOB = {};
        a.NEXTRUN_JOB = db::DataHoraServidor(db_).addSecs(3600);
        mostra(a, true);
        return;
    }
    mostra(a, false);
    if (operacao == u"Excluir"_s) {
        // The schedule is shown first so the user sees what is to be deleted, then locked, since
        // mostra turns edit mode on.
        editando_ = false;
        AplicaPeriodicidade();
        if (ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"N"_s)) {
            if (const auto recusa = ExcluiAgendamento(db_, a.ID_AGENDAMENTO))
                MensagemSistema(*recusa, u"I"_s);
        }
        // Set whether the user agreed, declined or the deletion was refused: from here on Salva
        // and Cancela just close the window.
        setProperty("Operacao", u"Close"_s);
    }
}

void TfrmCadAgendamentos::mostra(const AgendamentoJob &a, bool novo)
{
    // The whole schedule is kept, so that Agendamento can return the columns the fields do not
    // supply.
    atual_ = a;
    novo_ = novo;
    editando_ = true;
    pgcPrincipal->setCurrentIndex(1);
    cbxJob->setCurrentIndex(cbxJob->findData(a.ID_JOB));
    // The job can be chosen only for a new schedule that arrived without one.
    cbxJob->setEnabled(novo && a.ID_JOB <= 0);
    edtIdAgendamento->setText(a.ID_AGENDAMENTO > 0 ? QString::number(a.ID_AGENDAMENTO) : QString());
    if (QAbstractButton *b = periodicidade_->button(a.TIPO_PERIODICIDADE.toInt()))
        b->setChecked(true);
    edtFreqExecucao->setValue(a.FREQUENCIA_EXECUCAO.value_or(0));
    edtFreqHorario->setValue(a.FREQUENCIA_HORARIO.value_or(0));
    // "3" and an empty type are not among the items, so findData gives -1 and the first item is
    // shown instead.
    const int tipo = cbxTipoFreq->findData(a.TIPO_FREQ_HORARIO);
    cbxTipoFreq->setCurrentIndex(tipo < 0 ? 0 : tipo);
    (AgendamentoPorFrequencia(a) ? rdbFreqHorario : rdbHorarioFixo)->setChecked(true);
    edtHorarioFixo->setTime(QTime::fromString(a.HORARIO_FIXO, u"HH:mm"_s));
    for (int i = 0; i < 7; ++i)
        ckbDias[i]->setChecked(a.SEMANAL[i] == u"S"_s);
    edtLastRun->setText(textoData(a.LASTRUN_JOB));
    dtpNextRun->setDateTime(a.NEXTRUN_JOB);
    edtNextRun->setText(textoData(a.NEXTRUN_JOB));
    AplicaPeriodicidade();
}

AgendamentoJob TfrmCadAgendamentos::Agendamento() const
{
    // Starting from the loaded schedule preserves its ID and last run, and the next run when it is
    // not new.
    AgendamentoJob a = atual_;
    a.ID_JOB = cbxJob->currentData().toInt();
    a.TIPO_PERIODICIDADE = QString::number(std::max(0, periodicidade_->checkedId()));
    a.FREQUENCIA_EXECUCAO = edtFreqExecucao->value();
    const bool porFrequencia = a.TIPO_PERIODICIDADE == u"1"_s && rdbFreqHorario->isChecked();
    a.FREQUENCIA_HORARIO = edtFreqHorario->value();
    // Daily by frequency stores the combo's "1" or "2", daily at a fixed time and weekly store
    // "3", and Único stores an empty text.
    a.TIPO_FREQ_HORARIO = porFrequencia ? cbxTipoFreq->currentData().toString()
                          : a.TIPO_PERIODICIDADE == u"0"_s ? QString()
                                                           : u"3"_s;
    a.HORARIO_FIXO = porFrequencia ? QString() : edtHorarioFixo->time().toString(u"HH:mm"_s);
    for (int i = 0; i < 7; ++i)
        a.SEMANAL[i] = ckbDias[i]->isChecked() ? u"S"_s : u"N"_s;
    // For a stored schedule the next run is not typed: it keeps the loaded value unless Salva
    // replaces it with the recalculated one.
    if (novo_)
        a.NEXTRUN_JOB = dtpNextRun->dateTime();
    return a;
}

// Takes the column named by the validation's refusal. A column not listed leads to the first
// weekday box.
void TfrmCadAgendamentos::focaCampo(const QString &coluna)
{
    if (coluna == u"ID_JOB"_s)
        cbxJob->setFocus();
    else if (coluna == u"NEXTRUN_JOB"_s)
        dtpNextRun->setFocus();
    else if (coluna == u"FREQUENCIA_EXECUCAO"_s)
        edtFreqExecucao->setFocus();
    else if (coluna == u"FREQUENCIA_HORARIO"_s)
        edtFreqHorario->setFocus();
    else if (coluna == u"HORARIO_FIXO"_s)
        edtHorarioFixo->setFocus();
    else
        ckbDias[0]->setFocus();
}

bool TfrmCadAgendamentos::Salva()
{
    if (property("Operacao").toString() == u"Close"_s) {
        encerra();
        return true;
    }
    // With nothing being edited there is nothing to store, and true lets the wizard move on.
    if (!editando_)
        return true;
    AgendamentoJob a = Agendamento();
    if (const auto recusa = ValidaAgendamento(db_, a, novo_)) {
        MensagemSistema(recusa->mensagem, u"I"_s);
        focaCampo(recusa->campo);
        return false;
    }
    // A proposed next run is applied only if the user agrees; declining stores the schedule with
    // the current one.
    if (const auto proxima = NextRunRecalculado(db_, a)) {
        if (ConfirmacaoSistema(u"As Alterações no Cadastro de Agendamento "_s +
                                   QString::number(a.ID_AGENDAMENTO) + u" irão alterar o Next Run de "_s +
                                   textoData(a.NEXTRUN_JOB) + u" para "_s + textoData(*proxima) +
                                   u".\rDeseja aplicar novo(Sim) ou manter o Next Run atual(Não)?"_s,
                               u"N"_s))
            a.NEXTRUN_JOB = *proxima;
    }
    const ResultadoGravaAgendamento r = GravaAgendamento(db_, a);
    // A refusal leaves edit mode on and the fields untouched, so the user can correct the entry
    // and save again.
    if (r.recusa) {
        MensagemSistema(*r.recusa, u"I"_s);
        return false;
    }
    a.ID_AGENDAMENTO = r.ID_AGENDAMENTO;
    // Reading the row back shows what was stored, including a new schedule's ID, and clears novo_
    // so a later save changes this row and does not insert another.
    mostra(*LeAgendamentoJob(db_, r.ID_AGENDAMENTO), false);
    // mostra has just turned edit mode on, so it is switched off after it, not before.
    editando_ = false;
    AplicaPeriodicidade();
    // The standalone register returns to its list and a called window closes. A wizard page stays,
    // out of edit mode, so a second Next passes straight through Salva.
    if (semOrigem())
        mostraLista();
    else if (!embutido())
        encerra();
    return true;
}

void TfrmCadAgendamentos::Cancela()
{
    if (embutido())
        return;
    // After a deletion Operacao is "Close", and the window closes instead of returning to the
    // list.
    if (semOrigem() && property("Operacao").toString() != u"Close"_s)
        mostraLista();
    else
        encerra();
}

void TfrmCadAgendamentos::encerra()
{
    // A page placed inside the wizard must not close itself, as that would leave an empty page.
    if (!embutido())
        close();
}

} // namespace tarvo::salesforce
