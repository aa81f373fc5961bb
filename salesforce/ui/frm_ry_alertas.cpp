/*
 * Guides the user through creating or editing an alert, one wizard step at a time. Leave hooks
 * check a step when Next is pressed, and alerta_ carries the alert between them. Leaving the first
 * step loads or blanks alerta_ and fills the pages; leaving the result step saves it and takes
 * back its code and job number. The schedule and user steps depend on those two numbers, so they
 * can come only after that save. The users are written last, when their own step is left.
 */
#include "salesforce/ui/frm_ry_alertas.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/janela_embutida.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/ui/frm_cad_agendamentos.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// Hands back the layout through the reference, so the caller can add widgets to the page it
// receives.
QWidget *novaPagina(QVBoxLayout *&l)
{
    auto *w = new QWidget;
    l = new QVBoxLayout(w);
    return w;
}

// The framework's Error carries its own message as a QString; for other exceptions the what() text
// is read as UTF-8.
QString textoErro(const std::exception &e)
{
    if (const auto *erro = dynamic_cast<const Error *>(&e))
        return erro->message();
    return QString::fromUtf8(e.what());
}

} // namespace

TfrmRyAlertas::TfrmRyAlertas(QWidget *parent, db::Database *db)
    : ui::Wizard(parent), db_(db ? *db : db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"frmRyAlertas"_s);
    setWindowTitle(Caption());
    pgInicio = addStep(u"Início"_s, u"Início"_s, u"Novo alerta ou edição"_s, paginaInicio());
    pgDados = addStep(u"Dados Básicos"_s, u"Dados Básicos"_s, u"Nome, mensagem e retorno"_s,
                      paginaDados());
    pgValidacao = addStep(u"Validação"_s, u"Instrução de Validação"_s,
                          u"Deve retornar TRUE ou FALSE"_s, paginaInstrucao(true));
    pgResultado = addStep(u"Resultado"_s, u"Instrução de Resultado"_s,
                          u"Linhas entregues com o alerta"_s, paginaInstrucao(false));
    QVBoxLayout *la = nullptr;
    pgAgendamento = addStep(u"Agendamento"_s, u"Agendamento"_s, u"Quando o alerta é avaliado"_s,
                            novaPagina(la));
    pgUsuarios = addStep(u"Usuários"_s, u"Usuários"_s, u"Quem recebe o alerta"_s, paginaUsuarios());
    pgFim = addStep(u"Fim"_s, u"Fim"_s, QString(), paginaFim());
    setDefaultNextCaption(u"Próximo"_s);
    setBackCaption(u"Anterior"_s);
    setCancelCaption(u"Cancelar"_s);
    setOption(QWizard::HaveHelpButton, true);
    setButtonText(QWizard::HelpButton, u"Ajuda"_s);
    connect(this, &QWizard::helpRequested, this, [this] { AbreAjudaAntiga(this); });
    // Counts on the step ids being consecutive in the order they were added. Finish stays disabled
    // on each step, so the window is left through the cancel button, which saiUsuarios renames
    // "Finalizar".
    for (int id = pgInicio; id <= pgFim; ++id)
        setFinishEnabled(id, false);
    // Only Next is checked: for another direction the left side is already true and saiInicio is
    // not called. The other leave hooks follow the same pattern.
    setLeaveHook(pgInicio, [this](Direction d) { return d != Direction::Next || saiInicio(); });
    setLeaveHook(pgDados, [this](Direction d) { return d != Direction::Next || saiDados(); });
    setLeaveHook(pgValidacao, [this](Direction d) {
        if (d != Direction::Next)
            return true;
        // An empty reason means the instruction is valid. Otherwise the page's mandatory fields
        // are marked and the step is not left.
        const bool ok = VerificaInstrucaoAlerta(db_, memValidacao->toPlainText(), true).isEmpty();
        ok ? clearMandatoryMarks(pgValidacao) : markMandatoryFields(pgValidacao);
        return ok;
    });
    setLeaveHook(pgResultado, [this](Direction d) { return d != Direction::Next || saiResultado(); });
    setEnterHook(pgAgendamento, [this](Direction) { entraAgendamento(); });
    // While the embedded schedule is being edited, Next saves it and stays on the step; a further
    // Next moves on once the edit has ended. If the schedule could not be opened, the pointer is
    // null and the step can be passed.
    setLeaveHook(pgAgendamento, [this](Direction d) {
        if (d != Direction::Next || !cadastroAgendamento || !cadastroAgendamento->EmEdicao())
            return true;
        cadastroAgendamento->Salva();
        return false;
    });
    // The alert is already in the database at this step, so the pages that define it are closed to
    // the user from here on.
    setBackEnabled(pgAgendamento, false);
    setEnterHook(pgUsuarios, [this](Direction) { entraUsuarios(); });
    setLeaveHook(pgUsuarios, [this](Direction d) { return d != Direction::Next || saiUsuarios(); });
    setEnterHook(pgFim, [this](Direction) {
        nextButton()->hide();
        backButton()->hide();
    });
    // The question is asked when leaving through the cancel button, with "N" passed along as its
    // second argument; it is skipped while closeEvent is running.
    onCancel = [this] {
        return fechando_ || ConfirmacaoSistema(u"Deseja sair do assistente?"_s, u"N"_s);
    };
    resize(900, 620);
    // Comes last because starting enters the first step, and the steps, captions and hooks have to
    // be in place by then.
    start();
}

void TfrmRyAlertas::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        AbreAjudaAntiga(this);
        return;
    }
    ui::Wizard::keyPressEvent(event);
}

// The flag surrounds the base call because closing a dialog also rejects it, which would otherwise
// bring up the cancel question. It is reset afterwards so that a later cancel asks again.
void TfrmRyAlertas::closeEvent(QCloseEvent *event)
{
    fechando_ = true;
    ui::Wizard::closeEvent(event);
    fechando_ = false;
}

QString TfrmRyAlertas::Classe()
{
    return u"TfrmRyAlertas"_s;
}

QString TfrmRyAlertas::Caption()
{
    return u":: Assistente de Configuração de Alertas"_s;
}

// Gives nullptr, after showing the reason, when the right to configure alerts is denied or its
// check throws, so callers must be ready for no window. The window it creates has no parent and
// uses the application's connection.
QWidget *TfrmRyAlertas::Cria()
{
    try {
        exigeDireitoConfiguracaoAlertas(db::TRyApplicationContext::ADOConnection());
    } catch (const std::exception &e) {
        MensagemSistema(textoErro(e), u"E"_s);
        return nullptr;
    }
    return new TfrmRyAlertas;
}

QWidget *TfrmRyAlertas::paginaInicio()
{
    QVBoxLayout *l = nullptr;
    QWidget *w = novaPagina(l);
    rdbNovo = new QRadioButton(u"Novo Alerta"_s, w);
    rdbEditar = new QRadioButton(u"Editar Alerta"_s, w);
    rdbNovo->setChecked(true);
    cbxAlertas = new QComboBox(w);
    cbxAlertas->setObjectName(u"cbxAlertas"_s);
    cbxAlertas->hide();
    // clicked answers the user and not setChecked, so selecting a radio button from code runs
    // neither handler. listaAlertas relies on this and hides the combo itself when it goes back to
    // "Novo Alerta".
    connect(rdbEditar, &QRadioButton::clicked, this, [this] { ui::guarded([this] { listaAlertas(); }); });
    connect(rdbNovo, &QRadioButton::clicked, this, [this] {
        cbxAlertas->clear();
        cbxAlertas->hide();
    });
    l->addWidget(rdbNovo);
    l->addWidget(rdbEditar);
    l->addWidget(cbxAlertas);
    l->addStretch(1);
    return w;
}

QWidget *TfrmRyAlertas::paginaDados()
{
    QVBoxLayout *l = nullptr;
    QWidget *w = novaPagina(l);
    edtNome = new QLineEdit(w);
    edtNome->setMaxLength(60);
    edtMensagem = new QLineEdit(w);
    edtMensagem->setMaxLength(200);
    auto *f = new QFormLayout;
    f->addRow(u"Nome Alerta"_s, edtNome);
    f->addRow(u"Mensagem para o Usuário"_s, edtMensagem);
    l->addLayout(f);
    auto *linha = new QHBoxLayout;
    auto *crit = new QHBoxLayout;
    crit->addWidget(new QLabel(u" Criticidade "_s, w));
    const QStringList nomes{u"Baixo"_s, u"Médio"_s, u"Alto"_s};
    for (int i = 0; i < 3; ++i) {
        // The position in the array is the stored CRITICIDADE: 0 for Baixo, 1 for Médio, 2 for
        // Alto. Reordering the names would change the meaning of saved alerts.
        rdbCriticidade[i] = new QRadioButton(nomes[i], w);
        crit->addWidget(rdbCriticidade[i]);
    }
    ckbErp = new QCheckBox(u"ERP Tarvo"_s, w);
    ckbEmail = new QCheckBox(u"E-mail"_s, w);
    // Radio buttons with the same parent exclude each other. The status pair needs this parent of
    // its own, or choosing "Ativo" would uncheck the chosen criticality.
    auto *situacao = new QWidget(w);
    auto *ls = new QHBoxLayout(situacao);
    rdbAtivo = new QRadioButton(u"Ativo"_s, situacao);
    rdbInativo = new QRadioButton(u"Inativo"_s, situacao);
    ls->addWidget(new QLabel(u" Situação "_s, situacao));
    ls->addWidget(rdbAtivo);
    ls->addWidget(rdbInativo);
    linha->addLayout(crit);
    linha->addWidget(new QLabel(u" Tipo de Retorno "_s, w));
    linha->addWidget(ckbErp);
    linha->addWidget(ckbEmail);
    linha->addWidget(situacao);
    linha->addStretch(1);
    l->addLayout(linha);
    l->addWidget(mandatoryLegend(pgDados));
    l->addStretch(1);
    // The return type is required too, but being a pair of check boxes it is tested in saiDados
    // and not marked here.
    for (QWidget *c : {static_cast<QWidget *>(edtNome), static_cast<QWidget *>(edtMensagem)})
        setMandatory(c, true);
    return w;
}

QWidget *TfrmRyAlertas::paginaInstrucao(bool validacao)
{
    QVBoxLayout *l = nullptr;
    QWidget *w = novaPagina(l);
    // A reference to the member pointer, so the assignment below fills memValidacao or
    // memResultado and one builder serves both pages.
    QPlainTextEdit *&memo = validacao ? memValidacao : memResultado;
    memo = new QPlainTextEdit(w);
    setMandatory(memo, true);
    auto *validar = new QPushButton(u"Validar"_s, w);
    // The button just reports the outcome. It sets no flag that the leave hook reads, so the
    // instruction is checked again on Next even after a successful click.
    connect(validar, &QPushButton::clicked, this,
            [this, validacao] { ui::guarded([this, validacao] { ValidaInstrucao(validacao); }); });
    l->addWidget(memo, 1);
    if (!validacao) {
        l->addWidget(new QLabel(u"OBS1: Os 'alias' dos campos no SELECT serão utilizados na "
                                "descrição das colunas quando o alerta for disparado. "_s,
                                w));
        l->addWidget(new QLabel(u"OBS2: Para utilizar um campo DATA no retorno, utilize no mesmo "
                                "uma função de conversão para STRING no formato desejado."_s,
                                w));
    }
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(validar);
    l->addLayout(botoes);
    return w;
}

QWidget *TfrmRyAlertas::paginaUsuarios()
{
    QVBoxLayout *l = nullptr;
    QWidget *w = novaPagina(l);
    modeloUsuarios_ = new QStandardItemModel(this);
    grdUsuarios = new QTableView(w);
    grdUsuarios->setObjectName(u"grdUsuarios"_s);
    grdUsuarios->setModel(modeloUsuarios_);
    grdUsuarios->verticalHeader()->hide();
    grdUsuarios->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(grdUsuarios);
    return w;
}

// The success text needs no check here, because Next reaches this page only after saiUsuarios has
// written the users without an exception.
QWidget *TfrmRyAlertas::paginaFim()
{
    QVBoxLayout *l = nullptr;
    QWidget *w = novaPagina(l);
    l->addWidget(new QLabel(u"Obrigado por utilizar o assistente de Configuração de Alertas!"_s, w));
    l->addWidget(new QLabel(u"Alerta Cadastrado/Alterado com sucesso!"_s, w));
    l->addStretch(1);
    return w;
}

void TfrmRyAlertas::ValidaInstrucao(bool validacao)
{
    const QString motivo = VerificaInstrucaoAlerta(
        db_, (validacao ? memValidacao : memResultado)->toPlainText(), validacao);
    MensagemSistema(motivo.isEmpty() ? u"Instrução válida! "_s : motivo, u"I"_s);
}

// Refills the combo each time "Editar Alerta" is clicked, so newly saved alerts appear. The code
// travels as item data because two alerts may have the same name.
void TfrmRyAlertas::listaAlertas()
{
    cbxAlertas->clear();
    QSqlQuery q = db_.exec(u"SELECT COD_ALERTA, NOME_ALERTA, SITUACAO FROM TSQL_ALERTAS"
                           " ORDER BY SITUACAO, NOME_ALERTA"_s);
    while (q.next())
        cbxAlertas->addItem(q.value(1).toString().trimmed() +
                                (q.value(2).toInt() == 1 ? u" (Ativo)"_s : u" (Inativo)"_s),
                            q.value(0).toInt());
    if (cbxAlertas->count() == 0) {
        MensagemSistema(u"Não existem alertas cadastrados"_s, u"I"_s);
        // With nothing to edit the choice returns to a new alert, so saiInicio does not ask for a
        // selection that cannot be made.
        rdbNovo->setChecked(true);
        cbxAlertas->hide();
        return;
    }
    // Starts with no selection so that the user has to choose; saiInicio refuses an index below 0.
    cbxAlertas->setCurrentIndex(-1);
    cbxAlertas->show();
}

// Runs on each Next from the first step and refills the later pages, so text typed there before
// going back is replaced by the stored alert or by blanks.
bool TfrmRyAlertas::saiInicio()
{
    if (!VerificaVersaoAlertas(db_)) {
        MensagemSistema(u"Não é possível fazer o cadastro de novos alertas. Versão do Serviço "
                        "desatualizada."_s,
                        u"I"_s);
        return false;
    }
    // Starting from a blank alert keeps the code and job of one chosen earlier from passing to a
    // new alert.
    alerta_ = Alerta();
    if (rdbEditar->isChecked()) {
        if (cbxAlertas->currentIndex() < 0) {
            MensagemSistema(u"Selecione um alerta!"_s, u"I"_s);
            cbxAlertas->setFocus();
            return false;
        }
        // The left join keeps an alert that has no job. Its status is then null, which reads as
        // empty text and passes the test for "2" below.
        QSqlQuery q = db_.exec(u"SELECT A.COD_ALERTA, A.ID_JOB, A.NOME_ALERTA, A.MSG,"
                               " A.SQL_VALIDACAO, A.SQL_RESULTADO, A.TIPO_RETORNO, A.SITUACAO,"
                               " A.CRITICIDADE, J.STATUS_JOB FROM TSQL_ALERTAS A"
                               " LEFT JOIN AFVC_JOB J ON J.ID_JOB = A.ID_JOB"
                               " WHERE A.COD_ALERTA = ?"_s,
                               {cbxAlertas->currentData()});
        // The alert may have been removed since the list was filled; the step is then not left.
        if (!q.next())
            return false;
        if (q.value(9).toString().trimmed() == u"2"_s) {
            MensagemSistema(mensagemAlertaEmExecucao(), u"I"_s);
            return false;
        }
        // The values are assigned by position, so the first nine columns of the SELECT must keep
        // the order of the fields in Alerta. The job status is column 9 and stays outside.
        alerta_ = {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed(),
                   q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                   q.value(6).toString(), q.value(7).toString(), q.value(8).toInt()};
    }
    mostraAlerta();
    return true;
}

void TfrmRyAlertas::mostraAlerta()
{
    edtNome->setText(alerta_.NOME_ALERTA);
    edtMensagem->setText(alerta_.MSG);
    // Clamped because the value indexes an array of three: a stored 7 selects Alto and a -1
    // selects Baixo.
    rdbCriticidade[std::clamp(alerta_.CRITICIDADE, 0, 2)]->setChecked(true);
    const bool novo = alerta_.COD_ALERTA <= 0;
    // For a stored alert "1" ticks ERP, "2" ticks e-mail and other values such as "0" tick both. A
    // new alert starts with neither, so saiDados makes the user choose.
    ckbErp->setChecked(!novo && alerta_.TIPO_RETORNO != u"2"_s);
    ckbEmail->setChecked(!novo && alerta_.TIPO_RETORNO != u"1"_s);
    (alerta_.SITUACAO == u"2"_s ? rdbInativo : rdbAtivo)->setChecked(true);
    memValidacao->setPlainText(alerta_.SQL_VALIDACAO);
    memResultado->setPlainText(alerta_.SQL_RESULTADO);
}

// Copies alerta_ first so that the code and job number, which are on no page, are kept; the values
// from the pages then overwrite the rest.
Alerta TfrmRyAlertas::alertaDasPaginas() const
{
    Alerta a = alerta_;
    a.NOME_ALERTA = edtNome->text().trimmed();
    a.MSG = edtMensagem->text().trimmed();
    for (int i = 0; i < 3; ++i)
        if (rdbCriticidade[i]->isChecked())
            a.CRITICIDADE = i;
    // The reverse of mostraAlerta: both boxes give "0", e-mail alone "2", and the rest "1".
    // Neither box ticked would also give "1", but saiDados does not let that through.
    a.TIPO_RETORNO = ckbErp->isChecked() && ckbEmail->isChecked() ? u"0"_s
                     : ckbEmail->isChecked()                        ? u"2"_s
                                                                    : u"1"_s;
    a.SITUACAO = rdbInativo->isChecked() ? u"2"_s : u"1"_s;
    a.SQL_VALIDACAO = memValidacao->toPlainText();
    a.SQL_RESULTADO = memResultado->toPlainText();
    return a;
}

bool TfrmRyAlertas::saiDados()
{
    // Texts are trimmed first, so a name made of spaces counts as missing. At least one return
    // type must be ticked.
    const bool ok = !edtNome->text().trimmed().isEmpty() &&
                    !edtMensagem->text().trimmed().isEmpty() &&
                    (ckbErp->isChecked() || ckbEmail->isChecked());
    ok ? clearMandatoryMarks(pgDados) : markMandatoryFields(pgDados);
    return ok;
}

// The point where the alert is written. The instruction is checked first, and a refusal or an
// exception keeps the user on the step with alerta_ unchanged.
bool TfrmRyAlertas::saiResultado()
{
    if (!VerificaInstrucaoAlerta(db_, memResultado->toPlainText(), false).isEmpty()) {
        markMandatoryFields(pgResultado);
        return false;
    }
    clearMandatoryMarks(pgResultado);
    try {
        const ResultadoGravaAlerta r = GravaAlerta(db_, alertaDasPaginas(), QDateTime::currentDateTime());
        if (r.recusa) {
            MensagemSistema(*r.recusa, u"I"_s);
            return false;
        }
        // The pages are copied first and the returned numbers set after, because the copy brings
        // the old code and job with it. For a new alert these are the numbers that
        // entraAgendamento and entraUsuarios need.
        alerta_ = alertaDasPaginas();
        alerta_.COD_ALERTA = r.COD_ALERTA;
        alerta_.ID_JOB = r.ID_JOB;
        return true;
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao Inserir Alerta.#13 Msg Orig.: "_s + textoErro(e), u"E"_s);
        return false;
    }
}

void TfrmRyAlertas::entraAgendamento()
{
    // The schedule window is created once and kept, so coming back from the users step shows the
    // same one.
    if (cadastroAgendamento)
        return;
    try {
        auto *janela = new TfrmCadAgendamentos(nullptr, &db_);
        // The properties are set before the window is embedded, so they are already there when it
        // is shown. The job and code are those taken back by saiResultado.
        janela->setProperty("FormOrigem", u"frmRyAlertas"_s);
        janela->setProperty("Operacao", u"Alterar"_s);
        janela->setProperty("IdJob", alerta_.ID_JOB);
        janela->setProperty("CodAlerta", alerta_.COD_ALERTA);
        // Stored before embedding so that the catch can delete the window if embedding fails. If
        // the constructor itself throws, the pointer is still null and the delete does nothing.
        // Being null again afterwards, it lets a later entry try once more.
        cadastroAgendamento = janela;
        ui::EmbutaJanelaNaPagina(*janela, *step(pgAgendamento),
                                 {u"tlbButton"_s, u"stbPrincipal"_s});
    } catch (const std::exception &e) {
        delete cadastroAgendamento.data();
        MensagemSistema(u"Erro ao abrir cadastro do agendamento. Msg Orig.: "_s + textoErro(e), u"E"_s);
    }
}

// Reads the recipients again on each entry, so the marks show what is stored and unsaved ticks
// from an earlier visit are lost.
void TfrmRyAlertas::entraUsuarios()
{
    try {
        destinatarios_ = DestinatariosAlerta(db_, alerta_.COD_ALERTA);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao carregar o acesso dos usuários! Msg.Original: "_s + textoErro(e),
                        u"E"_s);
        return;
    }
    modeloUsuarios_->clear();
    modeloUsuarios_->setHorizontalHeaderLabels(
        {u"Código"_s, u"Nome Usuário"_s, u"Alerta"_s, u"E-mail"_s});
    // Rows are added in the order of destinatarios_, and saiUsuarios matches them by index.
    // Sorting or filtering the model would give the ticks to the wrong users.
    for (const DestinatarioAlerta &d : destinatarios_) {
        auto *marca = new QStandardItem;
        marca->setCheckable(true);
        marca->setCheckState(d.alerta ? Qt::Checked : Qt::Unchecked);
        modeloUsuarios_->appendRow({new QStandardItem(QString::number(d.COD_USER)),
                                    new QStandardItem(d.NOME), marca, new QStandardItem(d.EMAIL)});
    }
    // Set after the refill, because clear() removes the columns.
    grdUsuarios->setColumnWidth(1, 300);
}

bool TfrmRyAlertas::saiUsuarios()
{
    setCancelCaption(u"Finalizar"_s);
    // Column 2 holds the check box. Its state replaces the loaded value, so users who were
    // unticked go into the save as well as those ticked.
    for (int i = 0; i < destinatarios_.size(); ++i)
        destinatarios_[i].alerta = modeloUsuarios_->item(i, 2)->checkState() == Qt::Checked;
    try {
        GravaDestinatariosAlerta(db_, alerta_.COD_ALERTA, destinatarios_);
        // Next goes on to the final page only from here; an exception keeps the user on this step
        // with the ticks still in the grid.
        return true;
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao atribuir permissões aos usuários (Alertas)! Msg.Original: "_s +
                            textoErro(e),
                        u"E"_s);
        return false;
    }
}

} // namespace tarvo::salesforce
