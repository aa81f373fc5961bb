/*
 * Shows the list of schedules with its search filters and the buttons that act on the current row.
 * A search reads the rows into lista_ and the grid's model is filled from it in the same order, so
 * a grid row number is also an index into lista_; sorting therefore reorders lista_ and refills
 * the model. The buttons take their ids and codes from that row, hand the work to dm_ or to a
 * modal register window, and search again afterwards. Since a search replaces lista_ and moves to
 * the first row, values needed later must be read before it.
 */
#include "salesforce/ui/frm_agendamentos.h"

#include "framework/app/rights.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/tdm_serv_auto.h"
#include "salesforce/ui/frm_log_auditoria.h"
#include "salesforce/ui/grade_servicos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPartialOrdering>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

using F = FormatoColuna;

// The position in this list is the grid's column number, which OrdenaPorCampo turns back into a
// field name. A field named here must exist in the result of the search, or sorting by it can't
// find its column. The list is built once and handed out by reference.
const QList<ColunaGrade> &colunasLista()
{
    static const QList<ColunaGrade> colunas{
        {"ID_AGENDAMENTO", "Agendamento"},
        {"ID_JOB", "ID Job"},
        {"NOME", "Nome Job"},
        {"TRAD_TIPO_JOB", "Tipo Job"},
        {"TRAD_SITUACAO_JOB", "Situação Job"},
        {"TRAD_STATUS_JOB", "Status Job"},
        {"TRAD_TIPO_PERIODICIDADE", "Tipo Periodicidade"},
        {"FREQUENCIA_EXECUCAO", "Freq. de Exec."},
        {"HORARIO_FIXO", "Horário Fixo"},
        {"FREQUENCIA_HORARIO", "Freq. Horário"},
        {"TRAD_TIPO_FREQ_HORARIO", "Tipo Freq. Horário."},
        {"SEMANAL_SEG", "Segunda", F::Marca},
        {"SEMANAL_TER", "Terça", F::Marca},
        {"SEMANAL_QUA", "Quarta", F::Marca},
        {"SEMANAL_QUI", "Quinta", F::Marca},
        {"SEMANAL_SEX", "Sexta", F::Marca},
        {"SEMANAL_SAB", "Sábado", F::Marca},
        {"SEMANAL_DOM", "Domingo", F::Marca},
        {"LASTRUN_JOB", "Last Run Job", F::DataHora},
        {"NEXTRUN_JOB", "Next Run Job", F::DataHora},
    };
    return colunas;
}

// Asks the application context at each call instead of keeping a copy, so a rights check uses the
// user of that moment.
db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

QPushButton *botao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

} // namespace

TfrmAgendamentos::TfrmAgendamentos(QWidget *parent)
    : TfrmTempNewForm(parent),
      dm_(ModuloServAutoDaJanela(db::TRyApplicationContext::ADOConnection(), propria_))
{
    setObjectName(u"frmAgendamentos"_s);
    setWindowTitle(u":: Agendamentos ::"_s);
    // Comes first because it creates the body's layout, to which the grid and the row of buttons
    // are added below.
    montaFiltros();
    modelo_ = new QStandardItemModel(this);
    wwdbgrdAgenda = criaGradeLeitura(body(), u"wwdbgrdAgenda"_s);
    // Setting the model gives the view a new selection model, so this has to happen before the
    // currentRowChanged connection below; made earlier, it would listen to the old one.
    wwdbgrdAgenda->setModel(modelo_);
    // Its columns, sized to their contents, scroll: the window stays beside the main tree.
    ui::scrollsInsteadOfGrowing(wwdbgrdAgenda);
    wwdbgrdAgenda->horizontalHeader()->setSectionsClickable(true);
    preencheModelo(*modelo_, {}, colunasLista());
    montaBotoes();
    // The layout already holds the filters at 0 and the buttons at 1. Inserting at 1 pushes the
    // buttons down, and the stretch of 1 gives the grid the spare height.
    static_cast<QVBoxLayout *>(body()->layout())->insertWidget(1, wwdbgrdAgenda, 1);

    connect(wwdbgrdAgenda->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { ui::guarded([=, this] { OrdenaPorCampo(coluna); }); });
    // Keeps the block button's caption in step when the user moves to a row with another status.
    connect(wwdbgrdAgenda->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { AtualizaBotaoBloqueio(); });
    aplicaDireitos();
}

TfrmAgendamentos::~TfrmAgendamentos() = default;

QString TfrmAgendamentos::ClasseCadastro()
{
    return u"TfrmCadAgendamentos"_s;
}

void TfrmAgendamentos::montaFiltros()
{
    auto *filtros = new QGroupBox(u"Pesquisa"_s, body());
    filtros->setObjectName(u"grbPesquisa"_s);
    ckbTodosRegistros = new QCheckBox(u"Todos os registros"_s, filtros);
    ckbTodosRegistros->setObjectName(u"ckbTodosRegistros"_s);
    // These radios share one parent, so Qt lets only one of them be checked at a time. The choices
    // of type and situation sit in group boxes of their own and don't disturb that.
    auto radio = [filtros](const QString &nome, const QString &texto) {
        auto *r = new QRadioButton(texto, filtros);
        r->setObjectName(nome);
        return r;
    };
    rdbIDJob = radio(u"rdbIDJob"_s, u"ID Job"_s);
    rdbNomeJob = radio(u"rdbNomeJob"_s, u"Nome Job"_s);
    rdbTipoJob = radio(u"rdbTipoJob"_s, u"Tipo Job"_s);
    rdbSituacaoJob = radio(u"rdbSituacaoJob"_s, u"Situação Job"_s);
    rdbIDAgendamento = radio(u"rdbIDAgendamento"_s, u"ID Agendamento"_s);
    rdbIDJob->setChecked(true);
    edtTxtPesquisa = new QLineEdit(filtros);
    edtTxtPesquisa->setObjectName(u"edtTxtPesquisa"_s);
    edtTxtPesquisa->setMinimumWidth(220);
    ckbSemelhanca = new QCheckBox(u"Por Semelhança"_s, filtros);
    ckbSemelhanca->setObjectName(u"ckbSemelhanca"_s);

    auto grupo = [filtros](const QString &nome, const QStringList &textos, QButtonGroup *&ids) {
        auto *g = new QGroupBox(filtros);
        g->setObjectName(nome);
        auto *l = new QHBoxLayout(g);
        ids = new QButtonGroup(g);
        for (int i = 0; i < textos.size(); ++i) {
            auto *r = new QRadioButton(textos[i], g);
            ids->addButton(r, i);
            l->addWidget(r);
        }
        ids->button(0)->setChecked(true);
        // Hidden until AjustaFiltros finds the matching radio chosen.
        g->setVisible(false);
        return g;
    };
    wwrdgTipoJob = grupo(u"wwrdgTipoJob"_s,
                         {u"Todos"_s, u"Carga"_s, u"Distribuição"_s, u"Captura"_s, u"Alerta"_s,
                          u"Integração"_s},
                         tiposJob);
    wwrdgSituacaoJob =
        grupo(u"wwrdgSituacaoJob"_s, {u"Todos"_s, u"Ativos"_s, u"Inativos"_s}, situacoesJob);

    auto *linha1 = new QHBoxLayout;
    linha1->addWidget(ckbTodosRegistros);
    for (QRadioButton *r : {rdbIDJob, rdbNomeJob, rdbTipoJob, rdbSituacaoJob, rdbIDAgendamento})
        linha1->addWidget(r);
    linha1->addStretch(1);
    auto *linha2 = new QHBoxLayout;
    linha2->addWidget(edtTxtPesquisa);
    linha2->addWidget(ckbSemelhanca);
    linha2->addWidget(wwrdgTipoJob);
    linha2->addWidget(wwrdgSituacaoJob);
    linha2->addStretch(1);
    auto *l = new QVBoxLayout(filtros);
    l->addLayout(linha1);
    l->addLayout(linha2);
    auto *principal = new QVBoxLayout(body());
    principal->addWidget(filtros);

    // Connected only now, after the initial setChecked: an earlier connection would start a search
    // while the grid and its model don't exist yet.
    for (QRadioButton *r : {rdbIDJob, rdbNomeJob, rdbTipoJob, rdbSituacaoJob, rdbIDAgendamento})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            // A change of choice toggles two radios, one off and one on. Reacting to the checked
            // one alone gives a single search.
            if (marcado)
                ui::guarded([this] { AjustaFiltros(); });
        });
    connect(ckbTodosRegistros, &QCheckBox::toggled, this,
            [this] { ui::guarded([this] { AjustaFiltros(); }); });
    // idClicked comes from the user's clicks only, so checking a button from code starts no
    // search.
    for (QButtonGroup *g : {tiposJob, situacoesJob})
        connect(g, &QButtonGroup::idClicked, this,
                [this] { ui::guarded([this] { PesquisaAgendamentos(); }); });
    // The search takes capitals, and runs again at each key.
    connect(edtTxtPesquisa, &QLineEdit::textEdited, this, [this](const QString &texto) {
        // textEdited is not emitted by setText, so this correction doesn't call itself again.
        // setText moves the cursor to the end; putting it back lets the user type in the middle of
        // the text.
        if (texto != texto.toUpper()) {
            const int cursor = edtTxtPesquisa->cursorPosition();
            edtTxtPesquisa->setText(texto.toUpper());
            edtTxtPesquisa->setCursorPosition(cursor);
        }
        ui::guarded([this] { PesquisaAgendamentos(); });
    });
}

void TfrmAgendamentos::montaBotoes()
{
    btnAgendaNovo = botao(body(), u"btnAgendaNovo"_s, u"Novo"_s);
    btnAgendaAltera = botao(body(), u"btnAgendaAltera"_s, u"Alterar"_s);
    btnAgendaExclui = botao(body(), u"btnAgendaExclui"_s, u"Excluir"_s);
    btnAgendaCopia = botao(body(), u"btnAgendaCopia"_s, u"Copiar"_s);
    // Only a starting caption: AtualizaBotaoBloqueio sets it from the current row once the list
    // has rows.
    btnAgendaBloq = botao(body(), u"btnAgendaBloq"_s, u"Desbloquear"_s);
    btnAgendaExec = botao(body(), u"btnAgendaExec"_s, u"Executar"_s);
    btnAgendaLog = botao(body(), u"btnAgendaLog"_s, u"Log"_s);
    auto *linha = new QHBoxLayout;
    const std::pair<QPushButton *, void (TfrmAgendamentos::*)()> botoes[] = {
        {btnAgendaNovo, &TfrmAgendamentos::btnAgendaNovoClick},
        {btnAgendaAltera, &TfrmAgendamentos::btnAgendaAlteraClick},
        {btnAgendaExclui, &TfrmAgendamentos::btnAgendaExcluiClick},
        {btnAgendaCopia, &TfrmAgendamentos::btnAgendaCopiaClick},
        {btnAgendaBloq, &TfrmAgendamentos::btnAgendaBloqClick},
        {btnAgendaExec, &TfrmAgendamentos::btnAgendaExecClick},
        {btnAgendaLog, &TfrmAgendamentos::btnAgendaLogClick}};
    for (const auto &par : botoes) {
        linha->addWidget(par.first);
        // Copied into a local because the lambda outlives both the loop and the array.
        const auto acao = par.second;
        connect(par.first, &QPushButton::clicked, this,
                [this, acao] { ui::guarded([this, acao] { (this->*acao)(); }); });
    }
    linha->addStretch(1);
    static_cast<QVBoxLayout *>(body()->layout())->addLayout(linha);
}

// Runs once, from the constructor, so the buttons show the rights of that moment. The handlers
// that open the register check their right again on each click, and dm_ itself refuses a block or
// a run without the alter right.
void TfrmAgendamentos::aplicaDireitos()
{
    // Fail closed: without the routine's rights row no button stays.
    const db::TRyApplicationContextUserData u = usuario();
    const app::DireitosRotina d =
        app::DireitosPorItemMenu(dm_.Connection(), u.userCode, db::currentCompany(),
                                 sistemaAgendamentos(), kMenuAgendamentos, kItemAgendamentos);
    btnAgendaNovo->setVisible(d.incluir);
    btnAgendaCopia->setVisible(d.incluir);
    btnAgendaAltera->setVisible(d.alterar);
    btnAgendaExclui->setVisible(d.excluir);
    btnAgendaBloq->setEnabled(d.alterar);
    btnAgendaExec->setEnabled(d.alterar);
}

void TfrmAgendamentos::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // A window can receive a show event more than once. Running FormShow again would throw away
    // the filter the user has chosen.
    if (mostrada_)
        return;
    // Set before the call, so FormShow isn't repeated on a later show even if it fails.
    mostrada_ = true;
    ui::guarded([this] { FormShow(); });
}

void TfrmAgendamentos::FormShow()
{
    // The first search is the one of "ID Job".
    rdbIDJob->setChecked(true);
    // Called explicitly because the radio is normally checked already, and setChecked emits no
    // toggled signal when nothing changes. Without this line the window would open with an empty
    // list.
    AjustaFiltros();
}

// Fits the controls to the chosen filter and ends with a search, so the list always follows the
// choice.
void TfrmAgendamentos::AjustaFiltros()
{
    const bool todos = ckbTodosRegistros->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{rdbIDJob, rdbNomeJob, rdbTipoJob,
                                                       rdbSituacaoJob, rdbIDAgendamento,
                                                       edtTxtPesquisa, ckbSemelhanca})
        w->setEnabled(!todos);
    wwrdgTipoJob->setVisible(!todos && rdbTipoJob->isChecked());
    wwrdgSituacaoJob->setVisible(!todos && rdbSituacaoJob->isChecked());
    // The text field stays visible but disabled, with its text kept; the search doesn't read it in
    // this mode.
    if (todos) {
        edtTxtPesquisa->setVisible(true);
    } else if (rdbTipoJob->isChecked() || rdbSituacaoJob->isChecked()) {
        edtTxtPesquisa->setVisible(false);
        (rdbTipoJob->isChecked() ? wwrdgTipoJob : wwrdgSituacaoJob)->setFocus();
    } else {
        edtTxtPesquisa->setVisible(true);
        // A name typed before makes no sense as an id, and the reverse. Clearing from code emits
        // no textEdited, so the only search is the one at the end.
        edtTxtPesquisa->clear();
        // The identifiers take digits only.
        const bool numero = rdbIDJob->isChecked() || rdbIDAgendamento->isChecked();
        // setValidator does not delete the validator it replaces, so without this each change of
        // filter would leave another one behind under the line edit. On the first pass there is
        // none, and deleting null does nothing. A search by name is left with no validator and
        // accepts letters.
        delete edtTxtPesquisa->validator();
        if (numero)
            edtTxtPesquisa->setValidator(new QRegularExpressionValidator(
                QRegularExpression(u"[0-9]*"_s), edtTxtPesquisa));
        edtTxtPesquisa->setFocus();
    }
    PesquisaAgendamentos();
}

// Builds the arguments from scratch on each call, so nothing of an earlier filter remains, and
// sets at most one criterion besides the similarity flag.
void TfrmAgendamentos::PesquisaAgendamentos()
{
    PRC_AFVC_CONS_AGENDAMENTOS_Args a;
    a.PSEMELHANCA = ckbSemelhanca->isChecked() ? u"S"_s : u"N"_s;
    if (!ckbTodosRegistros->isChecked()) {
        const QString texto = edtTxtPesquisa->text().trimmed();
        if (rdbIDJob->isChecked())
            a.PID_JOB = texto.toInt();
        else if (rdbNomeJob->isChecked())
            a.PNOME = texto;
        else if (rdbTipoJob->isChecked() && tiposJob->checkedId() > 0)
            a.PTIPO_JOB = QString::number(tiposJob->checkedId());
        else if (rdbSituacaoJob->isChecked() && situacoesJob->checkedId() > 0)
            a.PSITUACAO_JOB = QString::number(situacoesJob->checkedId());
        else if (rdbIDAgendamento->isChecked())
            a.PID_AGENDAMENTO = texto.toInt();
    }
    lista_ = dm_.ConsultaAgendamentos(a);
    // The new rows come in the order of the query, so the earlier click on a header no longer
    // describes them and its arrow is taken away.
    colunaOrdenada_ = -1;
    wwdbgrdAgenda->horizontalHeader()->setSortIndicatorShown(false);
    preencheGrade();
    posiciona(0);
}

void TfrmAgendamentos::preencheGrade()
{
    preencheModelo(*modelo_, lista_, colunasLista());
    wwdbgrdAgenda->resizeColumnsToContents();
}

// Gives the row the buttons act on: the grid's current row, or the first one when there are rows
// but none is current, or -1 for an empty list. With five rows and no current index, row() is -1
// and the result is 0.
int TfrmAgendamentos::linhaAtual() const
{
    const int linha = wwdbgrdAgenda->currentIndex().row();
    return linha >= 0 && linha < lista_.size() ? linha : (lista_.isEmpty() ? -1 : 0);
}

void TfrmAgendamentos::posiciona(int linha)
{
    if (linha >= 0 && linha < modelo_->rowCount())
        wwdbgrdAgenda->setCurrentIndex(modelo_->index(linha, 0));
    // Called even when the row doesn't change: going from row 0 to row 0 after a search need not
    // emit currentRowChanged, although the schedule there may now be another one.
    AtualizaBotaoBloqueio();
}

// Gives 0 for an empty list, and also for a null or non-numeric value, so a 0 doesn't tell these
// cases apart. Handlers check for an empty list themselves where it matters.
int TfrmAgendamentos::valorDaLinha(const char *coluna) const
{
    if (lista_.isEmpty())
        return 0;
    return lista_.value(linhaAtual(), QString::fromLatin1(coluna)).toInt();
}

// Trimmed so that a code padded by a fixed-width column still equals "3" in the comparisons of the
// callers.
QString TfrmAgendamentos::textoDaLinha(const char *coluna) const
{
    if (lista_.isEmpty())
        return {};
    return lista_.value(linhaAtual(), QString::fromLatin1(coluna)).toString().trimmed();
}

// The caption names what a click would do: "Desbloquear" for status 3, "Bloquear" for any other,
// including none. btnAgendaBloqClick decides by the same test, and the two must stay alike. An
// empty list leaves the last caption.
void TfrmAgendamentos::AtualizaBotaoBloqueio()
{
    if (lista_.isEmpty())
        return;
    btnAgendaBloq->setText(textoDaLinha("STATUS_JOB") == u"3"_s ? u"Desbloquear"_s
                                                                : u"Bloquear"_s);
}

void TfrmAgendamentos::OrdenaPorCampo(int coluna)
{
    if (lista_.isEmpty() || coluna < 0 || coluna >= colunasLista().size())
        return;
    // The field's place in the query result can differ from its place in the grid, so it is looked
    // up by name.
    const qsizetype c = lista_.requireColumn(QString::fromLatin1(colunasLista()[coluna].campo));
    // Rows with equal values keep their order, so sorting by name and then by status gives the
    // names in order within each status. Only "less" moves a row; values that can't be compared
    // count as equal here.
    std::stable_sort(lista_.rows.begin(), lista_.rows.end(),
                     [c](const QVariantList &a, const QVariantList &b) {
                         return QVariant::compare(a.value(c), b.value(c)) ==
                                QPartialOrdering::Less;
                     });
    colunaOrdenada_ = coluna;
    preencheGrade();
    wwdbgrdAgenda->horizontalHeader()->setSortIndicatorShown(true);
    // The arrow is set by hand because the rows are sorted here and not by the view. The order is
    // ascending on each click, also on a second one.
    wwdbgrdAgenda->horizontalHeader()->setSortIndicator(coluna, Qt::AscendingOrder);
    posiciona(0);
}

// Asks for the right at the moment of the click, since it may have been changed after the buttons
// were set up.
void TfrmAgendamentos::exigeDireitoCadastro(app::Direito direito)
{
    const db::TRyApplicationContextUserData u = usuario();
    app::exigeDireito(dm_.Connection(), db::currentCompany(), u.userCode, sistemaAgendamentos(),
                      kMenuAgendamentos, kItemAgendamentos, direito);
}

// Opens the register and tells it through Qt properties who called, what to do and on which
// record. The meaning of `id` depends on the operation: "Novo" passes the current row's job, or 0
// without rows, and the others pass a schedule.
void TfrmAgendamentos::abreCadastro(const QString &operacao, int id)
{
    QWidget *cadastro = abreJanelaModal(ClasseCadastro(), [&](QWidget &janela) {
        janela.setProperty("FormChamador", u"frmAgendamentos"_s);
        janela.setProperty("Operacao", operacao);
        janela.setProperty("Codigo", id);
    });
    // With no window there will be no destroyed signal to wait for, so the search runs at once.
    if (!cadastro) {
        PesquisaAgendamentos();
        return;
    }
    // The search runs again once the register has gone, however it ended.
    connect(cadastro, &QObject::destroyed, this,
            [this] { ui::guarded([this] { PesquisaAgendamentos(); }); });
}

void TfrmAgendamentos::btnAgendaNovoClick()
{
    exigeDireitoCadastro(app::Direito::Incluir);
    abreCadastro(u"Novo"_s, lista_.isEmpty() ? 0 : valorDaLinha("ID_JOB"));
}

void TfrmAgendamentos::btnAgendaAlteraClick()
{
    exigeDireitoCadastro(app::Direito::Alterar);
    if (lista_.isEmpty()) {
        PesquisaAgendamentos();
        return;
    }
    // The refusal message has already been shown by PermiteAlterarJob, so there is nothing to add
    // here.
    if (!dm_.PermiteAlterarJob(valorDaLinha("ID_JOB")))
        return;
    abreCadastro(u"Alterar"_s, valorDaLinha("ID_AGENDAMENTO"));
}

// Deletes nothing itself: after the checks it opens the register in its "Excluir" operation for
// the schedule of the current row.
void TfrmAgendamentos::btnAgendaExcluiClick()
{
    exigeDireitoCadastro(app::Direito::Excluir);
    if (lista_.isEmpty()) {
        PesquisaAgendamentos();
        return;
    }
    if (!dm_.PermiteAlterarJob(valorDaLinha("ID_JOB")))
        return;
    abreCadastro(u"Excluir"_s, valorDaLinha("ID_AGENDAMENTO"));
}

void TfrmAgendamentos::btnAgendaCopiaClick()
{
    // Copying has no running check: the copy is a new schedule.
    exigeDireitoCadastro(app::Direito::Incluir);
    if (lista_.isEmpty()) {
        PesquisaAgendamentos();
        return;
    }
    abreCadastro(u"Copiar"_s, valorDaLinha("ID_AGENDAMENTO"));
}

void TfrmAgendamentos::btnAgendaBloqClick()
{
    if (lista_.isEmpty())
        return;
    const int job = valorDaLinha("ID_JOB");
    if (!dm_.PermiteAlterarJob(job))
        return;
    // The direction comes from the row as last loaded, the same data the caption was set from, so
    // the question matches what the button says.
    const bool bloqueio = textoDaLinha("STATUS_JOB") != u"3"_s;
    const QString nome = textoDaLinha("NOME");
    const bool sim = ConfirmacaoSistema(
        (bloqueio ? u"Confirma bloqueio da Job "_s : u"Confirma desbloqueio da Job "_s) + nome +
            u"?"_s,
        u"N"_s);
    // The job may start while the question is open, after PermiteAlterarJob has passed.
    // BloqueiaDesbloqueiaJob checks again and returns its refusal, which is kept until after the
    // search so that the message appears over the refreshed list.
    std::optional<QString> recusa;
    if (sim)
        recusa = dm_.BloqueiaDesbloqueiaJob(
            OrigemJob::Agendamentos, job, valorDaLinha("ID_AGENDAMENTO"),
            bloqueio ? AcaoBloqueio::Bloqueio : AcaoBloqueio::Desbloqueio);
    // Searched again also after a No, on the first row.
    PesquisaAgendamentos();
    if (recusa)
        MensagemSistema(*recusa, u"I"_s);
}

void TfrmAgendamentos::btnAgendaExecClick()
{
    if (lista_.isEmpty())
        return;
    if (!dm_.PermiteAlterarJob(valorDaLinha("ID_JOB")))
        return;
    // Spares the user a question that could only end in a refusal. ExecutaAgora makes the same
    // check itself, for a job blocked since the list was loaded.
    if (textoDaLinha("STATUS_JOB") == u"3"_s) {
        MensagemSistema(mensagemJobBloqueada(), u"I"_s);
        return;
    }
    // Kept in a local because the search below replaces the rows, and this id is what finds the
    // schedule again.
    const int agendamento = valorDaLinha("ID_AGENDAMENTO");
    if (!ConfirmacaoSistema(u"Confirma execução do agendamento\rID: "_s +
                                QString::number(agendamento) + u" Job: "_s +
                                textoDaLinha("NOME") +
                                u"?\r(Next Run será agendado para 1 minuto após confirmação)"_s,
                            u"N"_s))
        return;
    const std::optional<QString> recusa = dm_.ExecutaAgora(OrigemJob::Agendamentos, agendamento);
    PesquisaAgendamentos();
    int linha = 0;
    // Returns to the schedule just run, wherever the new result has it. If it no longer matches
    // the filter, `linha` stays 0 and the first row is chosen.
    for (int i = 0; i < lista_.size(); ++i)
        if (lista_.value(i, u"ID_AGENDAMENTO"_s).toInt() == agendamento)
            linha = i;
    posiciona(linha);
    if (recusa)
        MensagemSistema(*recusa, u"I"_s);
}

// Only shows the job's audit, so it asks neither whether the job is running nor for a right.
void TfrmAgendamentos::btnAgendaLogClick()
{
    if (lista_.isEmpty())
        return;
    const int job = valorDaLinha("ID_JOB");
    const QString nome = textoDaLinha("NOME");
    abreJanelaModal(TfrmLogAuditoria::Classe(), [&](QWidget &janela) {
        // The cast holds because the window is created from the class name that TfrmLogAuditoria
        // itself supplies; both must name the same class.
        auto &log = static_cast<TfrmLogAuditoria &>(janela);
        log.IdJob = job;
        log.NomeJob = nome;
    });
}

} // namespace tarvo::salesforce
