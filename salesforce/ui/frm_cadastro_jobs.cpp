/*
 * Lists the jobs on the left and shows one on the right, with its type's page, its parameters and
 * its schedules. job_ holds the job on display and editando_ says whether it is being altered;
 * aplicaEstado derives from these two which controls are enabled. mostra copies a job into the
 * widgets and doFormulario reads it back for Salva. Parameter values are the exception: they are
 * written to the database as soon as they are added or removed, not with the job. Button and list
 * handlers run inside ui::guarded.
 */
#include "salesforce/ui/frm_cadastro_jobs.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/cadastro_agendamento.h"
#include "salesforce/tdm_serv_auto.h"
#include "salesforce/ui/busca_codigo_nome.h"
#include "salesforce/ui/frm_log_auditoria.h"
#include "salesforce/ui/grade_servicos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QToolButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// The order is part of the data: TIPO_JOB is the position plus one, and montaTipos adds its pages
// in the same order. "ALERTA" is at index 3, so it is stored as "4" and shows the fourth page.
const QStringList kTipos{u"CARGA"_s, u"DISTRIBUICAO"_s, u"CAPTURA"_s, u"ALERTA"_s,
                         u"INTEGRAÇÃO"_s};

// Turns a code counted from 1 into its text: "2" gives the second one. Empty or non-numeric codes
// convert to 0, so the index is -1 and the result is empty, as it is for codes past the end.
QString traducao(const QString &codigo, const QStringList &textos)
{
    const int i = codigo.toInt() - 1;
    return i >= 0 && i < textos.size() ? textos[i] : QString();
}

// A lookup of (key, text) rows, with an empty first choice.
void preenche(QComboBox *c, db::Database &db, const QString &sql, const QVariantList &valores = {})
{
    // Index 0 must stay the blank item, because escolhe and escolhido treat it as "nothing
    // chosen".
    c->clear();
    c->addItem(QString(), QVariant());
    try {
        QSqlQuery q = db.exec(sql, valores);
        while (q.next())
            c->addItem(q.value(0).toString() + u" - "_s + q.value(1).toString().trimmed(),
                       q.value(0));
    } catch (const Error &) {
        // A lookup whose table this database lacks stays empty.
    }
}

// "code - name" items of an open lookup list, by the key's own value.
void preencheDe(QComboBox *c, db::Dataset &d, const QString &chave, const QString &nome)
{
    c->clear();
    c->addItem(QString(), QVariant());
    // A list that could not be opened leaves just the blank choice.
    if (!d.Active())
        return;
    for (d.First(); !d.Eof(); d.Next()) {
        const QVariant v = d.FieldByName(chave).Value();
        c->addItem(v.toString().trimmed() + u" - "_s + d.FieldByName(nome).AsString().trimmed(), v);
    }
}

// Selects the blank item when the value is invalid or has no matching item, so a choice left from
// the job shown before does not remain.
void escolhe(QComboBox *c, const QVariant &v)
{
    const int i = v.isValid() ? c->findData(v.toString()) : 0;
    c->setCurrentIndex(i < 0 ? 0 : i);
}

// Returns an invalid QVariant for the blank item or no selection, which the callers test with
// isValid().
QVariant escolhido(const QComboBox *c)
{
    return c->currentIndex() > 0 ? c->currentData() : QVariant();
}

// Hides the label together with the field. It works only for a widget that is itself a row of a
// QFormLayout on its parent; elsewhere it does nothing.
void mostraLinha(QWidget *campo, bool visivel)
{
    if (auto *f = qobject_cast<QFormLayout *>(campo->parentWidget()->layout()))
        f->setRowVisible(campo, visivel);
}

QStringList nomes(const QList<DefinicaoParametro> &definicoes)
{
    QStringList r;
    for (const DefinicaoParametro &d : definicoes)
        r << d.PARAM_NAME;
    return r;
}

} // namespace

TfrmCadastroJobs::TfrmCadastroJobs(QWidget *parent, db::Database *db)
    : TfrmTempNewForm(parent), db_(db ? *db : db::TRyApplicationContext::ADOConnection()),
      dm_(std::make_unique<TdmServAuto>(db_))
{
    setObjectName(u"frmCadastroJobs"_s);
    setWindowTitle(u":: Cadastro de Jobs ::"_s);
    // Both models must exist before montaLista and montaDetalhe, which attach them to the grids.
    // The lookups, the search and aplicaEstado follow because they work on the finished widgets.
    modeloJobs_ = new QStandardItemModel(this);
    modeloAgenda_ = new QStandardItemModel(this);
    auto *l = new QHBoxLayout(body());
    l->addWidget(montaLista(), 2);
    l->addWidget(montaDetalhe(), 3);
    carregaLookups();
    Pesquisa();
    aplicaEstado();
    // Beside the main tree on a 1280×720 screen.
    resize(1000, 640);
}

TfrmCadastroJobs::~TfrmCadastroJobs() = default;

QString TfrmCadastroJobs::Classe()
{
    return u"TfrmCadastroJobs"_s;
}

QWidget *TfrmCadastroJobs::montaLista()
{
    auto *w = new QWidget(body());
    edtPesquisa = new QLineEdit(w);
    edtPesquisa->setPlaceholderText(u"Nome"_s);
    // The list is queried again on each keystroke.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this] { ui::guarded([this] { Pesquisa(); }); });
    grdJobs = criaGradeLeitura(w, u"grdJobs"_s);
    grdJobs->setModel(modeloJobs_);
    // The list shares the window with the job's details: its columns scroll.
    ui::scrollsInsteadOfGrowing(grdJobs);
    connect(grdJobs, &QTableView::clicked, this, [this] {
        // While a job is being edited a click must not replace it, since mostra would overwrite
        // what was typed. If the job can no longer be read, the details stay as they were.
        if (!editando_)
            ui::guarded([this] {
                if (const auto j = LeJobCadastro(db_, jobAtual()))
                    mostra(*j);
            });
    });
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(edtPesquisa);
    v->addWidget(grdJobs, 1);
    return w;
}

QWidget *TfrmCadastroJobs::montaDetalhe()
{
    auto *w = new QWidget(body());
    edtIdJob = new QLineEdit(w);
    edtIdJob->setReadOnly(true);
    edtNome = new QLineEdit(w);
    edtNome->setMaxLength(60);
    rdbAtivo = new QRadioButton(u"Ativo"_s, w);
    rdbInativo = new QRadioButton(u"Inativo"_s, w);
    lblStatus = new QLabel(w);
    cbxContingencia = new QComboBox(w);
    // The labels count from 1 but the index is what is stored: "1 - Next Run" is saved as 0 and "2
    // - Executar Agora" as 1.
    cbxContingencia->addItems({u"1 - Next Run"_s, u"2 - Executar Agora"_s});
    cbxTipo = new QComboBox(w);
    cbxTipo->addItems(kTipos);
    // Connected after the items were added, because adding the first one changes the index from -1
    // to 0. TipoMudou would then run before montaTipos had created the stack it switches.
    connect(cbxTipo, &QComboBox::currentIndexChanged, this, [this] { TipoMudou(); });
    auto *situacao = new QHBoxLayout;
    situacao->addWidget(rdbAtivo);
    situacao->addWidget(rdbInativo);
    situacao->addStretch(1);
    auto *f = new QFormLayout;
    f->addRow(u"ID Job"_s, edtIdJob);
    f->addRow(u"Nome"_s, edtNome);
    f->addRow(u"Situação"_s, situacao);
    f->addRow(u"Status"_s, lblStatus);
    f->addRow(u"Contingência"_s, cbxContingencia);
    f->addRow(u"Tipo Job"_s, cbxTipo);
    btnNovo = new QPushButton(u"Novo"_s, w);
    btnAlterar = new QPushButton(u"Alterar"_s, w);
    btnSalvar = new QPushButton(u"Salvar"_s, w);
    btnCancelar = new QPushButton(u"Cancelar"_s, w);
    btnExcluir = new QPushButton(u"Excluir"_s, w);
    btnBloquear = new QPushButton(u"Bloquear"_s, w);
    auto *botoes = new QHBoxLayout;
    const std::pair<QPushButton *, std::function<void()>> acoes[] = {
        {btnNovo, [this] { Novo(); }},        {btnAlterar, [this] { Altera(); }},
        {btnSalvar, [this] { Salva(); }},     {btnCancelar, [this] { Cancela(); }},
        {btnExcluir, [this] { Exclui(); }},   {btnBloquear, [this] { Bloqueia(); }}};
    for (const auto &acao : acoes) {
        botoes->addWidget(acao.first);
        // The lambda keeps its own copy of the function, as the acoes array is gone once this
        // method returns.
        connect(acao.first, &QPushButton::clicked, this,
                [f = acao.second] { ui::guarded(f); });
    }
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(f);
    v->addWidget(montaTipos());
    v->addWidget(montaAgendamentos(), 1);
    v->addLayout(botoes);
    return w;
}

// One page per job type, in the order of kTipos, since TipoMudou uses the combo's index directly
// as the page index.
QWidget *TfrmCadastroJobs::montaTipos()
{
    pgcTipos = new QStackedWidget(body());
    auto pagina = [this](const QList<std::pair<QString, QWidget *>> &campos) {
        auto *p = new QWidget;
        auto *f = new QFormLayout(p);
        // The fields were created without a parent; adding the row hands them to the page, and
        // mostraLinha later finds the form through that parent.
        for (const auto &[rotulo, campo] : campos)
            f->addRow(rotulo, campo);
        pgcTipos->addWidget(p);
    };
    cbxProcessoGet = new QComboBox;
    cbxFilialCarga = new QComboBox;
    cbxSegmento = new QComboBox;
    cbxEstrutura = new QComboBox;
    cbxPdaSuperior = new QComboBox;
    cbxProcessoPut = new QComboBox;
    edtQuebra = new QSpinBox;
    // 0 means no value was given: doFormulario turns it into an invalid QVariant.
    edtQuebra->setRange(0, 9999);
    cbxIntegracao = new QComboBox;
    cbxFilialInteg = new QComboBox;
    cbxLojaInteg = new QComboBox;
    pagina({{u"Processo Get"_s, cbxProcessoGet},
            {u"Filial"_s, cbxFilialCarga},
            {QString(), montaParametros()}});
    pagina({{u"Segmento"_s, cbxSegmento}, {u"Estrutura"_s, cbxEstrutura},
            {u"Pda Superior"_s, cbxPdaSuperior}});
    pagina({{u"Processo Put"_s, cbxProcessoPut}, {u"Nº Quebra Processos"_s, edtQuebra}});
    auto *aviso = new QLabel(u"Os parâmetros dos alertas não são gerenciados por esta rotina.\n\n"
                             "Para adicionar/editar configurações de alertas acesse: "
                             "<b>Menu > Parâmetros > Assistente de Configurações</b>"_s);
    aviso->setTextFormat(Qt::RichText);
    // Rich text treats a newline as a plain space, so the line breaks have to become tags.
    aviso->setText(aviso->text().replace(u"\n"_s, u"<br>"_s));
    aviso->setWordWrap(true);
    pagina({{QString(), aviso}});
    pagina({{u"Integração"_s, cbxIntegracao},
            {u"Filial"_s, cbxFilialInteg},
            {u"ID Loja"_s, cbxLojaInteg}});
    for (QComboBox *c : {cbxProcessoGet, cbxFilialCarga, cbxPdaSuperior, cbxIntegracao,
                         cbxFilialInteg, cbxLojaInteg})
        BuscaPorCodigoOuNome(c);
    // These combos are still empty here. Filling them later can already trigger the handlers,
    // which is harmless because with the blank item chosen they only hide rows and clear lists.
    connect(cbxProcessoGet, &QComboBox::currentIndexChanged, this,
            [this] { ui::guarded([this] { AtualizaCarga(); }); });
    for (QComboBox *c : {cbxIntegracao, cbxFilialInteg})
        connect(c, &QComboBox::currentIndexChanged, this,
                [this] { ui::guarded([this] { AtualizaIntegracao(); }); });
    return pgcTipos;
}

QWidget *TfrmCadastroJobs::montaParametros()
{
    pgcParametros = new QTabWidget;
    pgcParametros->setObjectName(u"pgcParametros"_s);
    // The first argument, "1" or "2", is the parameter kind used throughout: it goes into the
    // object names and into the parameter queries, and it selects valores_[0] or valores_[1].
    pgcParametros->addTab(montaParametro(u"1"_s, cbxParamValor, edtParamValor, grdParamValor),
                          u".. Tipo Valor .."_s);
    pgcParametros->addTab(montaParametro(u"2"_s, cbxParamTabela, edtParamTabela, grdParamTabela),
                          u".. Tipo Tabela .."_s);
    connect(cbxParamTabela, &QComboBox::currentIndexChanged, this,
            [this] { ui::guarded([this] { ListaParametrosTabela(); }); });
    return pgcParametros;
}

// One parameter page: the parameter, the value being typed with "+" and "-", the stored rows.
QWidget *TfrmCadastroJobs::montaParametro(const QString &tipo, QComboBox *&nome, QLineEdit *&valor,
                                          QTableView *&grade)
{
    auto *w = new QWidget;
    // nome, valor and grade are references to the caller's members, so these assignments are what
    // set cbxParamValor, edtParamValor and grdParamValor, or their table counterparts.
    nome = new QComboBox(w);
    nome->setObjectName(u"cbxParametro"_s + tipo);
    valor = new QLineEdit(w);
    valor->setObjectName(u"edtParametro"_s + tipo);
    valor->setMaxLength(100);
    valor->setPlaceholderText(u"Valor"_s);
    grade = criaGradeLeitura(w, u"grdParametro"_s + tipo);
    // The grid owns its model. mostraParametros casts the grid's model back to QStandardItemModel,
    // so no other model class may be set here.
    grade->setModel(new QStandardItemModel(grade));
    auto *mais = new QToolButton(w);
    mais->setText(u"+"_s);
    mais->setObjectName(u"btnIncluiParametro"_s + tipo);
    auto *menos = new QToolButton(w);
    menos->setText(u"-"_s);
    menos->setObjectName(u"btnExcluiParametro"_s + tipo);
    connect(mais, &QToolButton::clicked, this,
            [this, tipo] { ui::guarded([this, tipo] { IncluiParametro(tipo); }); });
    connect(menos, &QToolButton::clicked, this,
            [this, tipo] { ui::guarded([this, tipo] { ExcluiParametro(tipo); }); });
    auto *linha = new QHBoxLayout;
    linha->addWidget(nome, 2);
    linha->addWidget(valor, 2);
    linha->addWidget(mais);
    linha->addWidget(menos);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(2, 2, 2, 2);
    v->addLayout(linha);
    v->addWidget(grade, 1);
    return w;
}

QWidget *TfrmCadastroJobs::montaAgendamentos()
{
    auto *g = new QGroupBox(u"Agendamentos"_s, body());
    grdAgendamentos = criaGradeLeitura(g, u"grdAgendamentos"_s);
    grdAgendamentos->setModel(modeloAgenda_);
    auto *botoes = new QHBoxLayout;
    // Each text is the button's label, the end of its object name and the operation
    // AgendamentoClick compares. Changing a label therefore changes behaviour, and aplicaEstado
    // also looks for "btnAgendaLog" by name.
    for (const QString &op : {u"Novo"_s, u"Alterar"_s, u"Excluir"_s, u"Copiar"_s, u"Log"_s}) {
        auto *b = new QPushButton(op, g);
        b->setObjectName(u"btnAgenda"_s + op);
        connect(b, &QPushButton::clicked, this,
                [this, op] { ui::guarded([this, op] { AgendamentoClick(op); }); });
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    auto *v = new QVBoxLayout(g);
    v->addWidget(grdAgendamentos, 1);
    v->addLayout(botoes);
    return g;
}

void TfrmCadastroJobs::carregaLookups()
{
    try {
        dm_->AbreListas();
    } catch (const Error &) {
        // A database without one of the lists' tables leaves the lookups empty.
    }
    // Must follow AbreListas, since preencheDe reads only lists that are already open. If opening
    // failed halfway, the lists opened before the failure are still used.
    preencheDe(cbxProcessoGet, dm_->adodtslckProcessoGet, u"ID_PROCESSO"_s, u"NOME"_s);
    preencheDe(cbxProcessoPut, dm_->adodtslckProcessoPut, u"ID_PROCESSO"_s, u"NOME"_s);
    preenche(cbxSegmento, db_, u"SELECT ID_SEGMENTO, NOME FROM AFVC_SEGMENTOS ORDER BY NOME"_s);
    preencheDe(cbxEstrutura, dm_->adodtslckEstruturaEmp, u"ID_ESTRUTURA"_s, u"NOME"_s);
    preencheDe(cbxPdaSuperior, dm_->adodtslckPDASup, u"ID_PDA"_s, u"MODELO"_s);
    preencheDe(cbxIntegracao, dm_->adodtslckProcessoInteg, u"ID_INTEGRACAO"_s, u"NOME"_s);
    for (QComboBox *c : {cbxFilialCarga, cbxFilialInteg})
        preencheDe(c, dm_->adodtslckFiliais, u"COD_DIV"_s, u"RAZAO_SOCIAL"_s);
}

void TfrmCadastroJobs::Pesquisa()
{
    // An empty text makes the first condition of the query true and returns all jobs. Otherwise
    // both sides are in upper case, so "car" finds "Carga" inside a longer name.
    const QString texto = edtPesquisa->text().trimmed();
    // A typed "%" or "_" is a letter of the name, not a wildcard.
    QSqlQuery q = db_.exec(u"SELECT ID_JOB, NOME, DT_CRIACAO, DT_ALTERACAO, TIPO_JOB, SITUACAO_JOB,"
                           " STATUS_JOB FROM AFVC_JOB WHERE ? = '' OR UPPER(NOME)"_s +
                               db::likeOperator() + u" ORDER BY NOME, ID_JOB"_s,
                           {texto, db::likeContains(texto.toUpper())});
    // Cleared only after the query ran, so an exception there leaves the old list on screen.
    // Clearing also drops the headers, which is why they are set again.
    modeloJobs_->clear();
    modeloJobs_->setHorizontalHeaderLabels({u"ID Job"_s, u"Nome"_s, u"Data Criação"_s,
                                            u"Data Alteração"_s, u"Tipo Job"_s, u"Situação Job"_s,
                                            u"Status Job"_s});
    while (q.next()) {
        const QList<QStandardItem *> linha{
            new QStandardItem(q.value(0).toString()), new QStandardItem(q.value(1).toString()),
            new QStandardItem(q.value(2).toDateTime().toString(u"dd/MM/yyyy HH:mm"_s)),
            new QStandardItem(q.value(3).toDateTime().toString(u"dd/MM/yyyy HH:mm"_s)),
            new QStandardItem(traducao(q.value(4).toString(),
                                       {u"CARGA"_s, u"DISTRIBUIÇÃO"_s, u"CAPTURA"_s, u"ALERTA"_s,
                                        u"INTEGRAÇÃO"_s})),
            new QStandardItem(traducao(q.value(5).toString(), {u"ATIVO"_s, u"INATIVO"_s})),
            new QStandardItem(traducao(q.value(6).toString(),
                                       {u"AGUARDANDO"_s, u"EXECUTANDO"_s, u"BLOQUEADO"_s}))};
        modeloJobs_->appendRow(linha);
    }
}

// Reads the id back from the text of column 0, so that column must remain the id. Returns 0 when
// no row is current.
int TfrmCadastroJobs::jobAtual() const
{
    const QModelIndex i = grdJobs->currentIndex();
    return i.isValid() ? modeloJobs_->item(i.row(), 0)->text().toInt() : 0;
}

// Shows a job, or a blank form when given a default JobCadastro. The order matters: job_ first,
// then the choices, then the parts that depend on them, and the enabled state last.
void TfrmCadastroJobs::mostra(const JobCadastro &j)
{
    // Set before the widgets change, because their signals run AtualizaCarga and
    // AtualizaIntegracao, which read job_ for its id and its store.
    job_ = j;
    edtIdJob->setText(j.ID_JOB > 0 ? QString::number(j.ID_JOB) : QString());
    edtNome->setText(j.NOME);
    (j.SITUACAO_JOB == u"2"_s ? rdbInativo : rdbAtivo)->setChecked(true);
    lblStatus->setText(traducao(j.STATUS_JOB, {u"Aguardando"_s, u"Executando"_s, u"Bloqueado"_s}));
    cbxContingencia->setCurrentIndex(j.OPCAO_CONTINGENCIA == 1 ? 1 : 0);
    // An empty type converts to 0, giving -1, which is raised to 0, so a new job starts as CARGA.
    // The upper bound keeps an unknown type on the last page.
    cbxTipo->setCurrentIndex(std::clamp(j.TIPO_JOB.toInt() - 1, 0, 4));
    escolhe(cbxProcessoGet, j.ID_PROCESSO_GET);
    escolhe(cbxFilialCarga, j.COD_DIV_CARGA);
    escolhe(cbxSegmento, j.ID_SEGMENTO);
    escolhe(cbxEstrutura, j.ID_ESTRUTURA);
    escolhe(cbxPdaSuperior, j.ID_PDA_SUPERIOR);
    escolhe(cbxProcessoPut, j.ID_PROCESSO_PUT);
    edtQuebra->setValue(j.NUMERO_QUEBRA_PROCESSOS.toInt());
    escolhe(cbxIntegracao, j.ID_INTEGRACAO);
    escolhe(cbxFilialInteg, j.COD_DIV_INTEG);
    btnBloquear->setText(j.STATUS_JOB == u"3"_s ? u"Desbloquear"_s : u"Bloquear"_s);
    listaAgendamentos();
    // Marks the store list as not loaded, so AtualizaIntegracao reads it again for this job even
    // if the branch is the same as the previous job's.
    filialLojas_ = -1;
    // Called directly because the combos signal only when their index changes. Two jobs with the
    // same process would otherwise leave the first one's parameter values on screen.
    AtualizaCarga();
    AtualizaIntegracao();
    // Comes after AtualizaIntegracao, which fills the store list; before that there is nothing to
    // select from.
    escolhe(cbxLojaInteg, j.ID_LOJA_INTEG);
    aplicaEstado();
}

JobCadastro TfrmCadastroJobs::doFormulario() const
{
    // Starts from job_ so that what has no input widget is kept, such as the id and the status
    // that Bloqueia changes.
    JobCadastro j = job_;
    j.NOME = edtNome->text().trimmed();
    j.SITUACAO_JOB = rdbInativo->isChecked() ? u"2"_s : u"1"_s;
    j.OPCAO_CONTINGENCIA = cbxContingencia->currentIndex();
    j.TIPO_JOB = QString::number(cbxTipo->currentIndex() + 1);
    j.ID_PROCESSO_GET = escolhido(cbxProcessoGet);
    j.COD_DIV_CARGA = escolhido(cbxFilialCarga);
    j.ID_SEGMENTO = escolhido(cbxSegmento);
    j.ID_ESTRUTURA = escolhido(cbxEstrutura);
    j.ID_PDA_SUPERIOR = escolhido(cbxPdaSuperior);
    j.ID_PROCESSO_PUT = escolhido(cbxProcessoPut);
    j.NUMERO_QUEBRA_PROCESSOS = edtQuebra->value() > 0 ? QVariant(edtQuebra->value()) : QVariant();
    j.ID_INTEGRACAO = escolhido(cbxIntegracao);
    j.COD_DIV_INTEG = escolhido(cbxFilialInteg);
    // The first item is the blank one, so more than one item means that stores were loaded. A
    // hidden or empty list gives no store.
    j.ID_LOJA_INTEG = cbxLojaInteg->count() > 1 ? escolhido(cbxLojaInteg) : QVariant();
    // The lines above read all the pages, including those of the types not selected, so the record
    // passes through this step before Salva validates and stores it.
    return LimpaColunasDeOutrosTipos(j);
}

void TfrmCadastroJobs::TipoMudou()
{
    pgcTipos->setCurrentIndex(cbxTipo->currentIndex());
    AtualizaCarga();
    AtualizaIntegracao();
}

// Rebuilds what depends on the Get process: whether the branch row is shown, the parameter names
// of both kinds and the stored values. With another job type or no process chosen, carga_ is empty
// and these parts are emptied and hidden.
void TfrmCadastroJobs::AtualizaCarga()
{
    const bool tipoCarga = cbxTipo->currentIndex() == 0;
    const QVariant processo = escolhido(cbxProcessoGet);
    carga_ = tipoCarga && processo.isValid() ? DatasetDoProcessoCarga(db_, processo.toInt())
                                             : std::nullopt;
    mostraLinha(cbxFilialCarga, carga_ && carga_->obrigaFilial);
    const QStringList tipo1 = carga_ ? nomes(DefinicoesParametros(db_, carga_->ID_DATASETEXT, u"1"_s))
                                     : QStringList();
    const QStringList tipo2 = carga_ ? nomes(DefinicoesParametros(db_, carga_->ID_DATASETEXT, u"2"_s))
                                     : QStringList();
    // Values are kept by job id, so a job that has not been saved yet shows no parameter pages.
    // When this is true carga_ holds a value, because both name lists are empty without it; the
    // *carga_ below depends on that.
    const bool parametros = job_.ID_JOB > 0 && (!tipo1.isEmpty() || !tipo2.isEmpty());
    mostraLinha(pgcParametros, parametros);
    valores_[0].clear();
    valores_[1].clear();
    {
        // Refilling the combo would run ListaParametrosTabela for intermediate choices. It is
        // blocked here and called once below, when the names are complete.
        const QSignalBlocker bloqueio(cbxParamTabela);
        cbxParamValor->clear();
        cbxParamValor->addItems(tipo1);
        cbxParamTabela->clear();
        cbxParamTabela->addItems(tipo2);
    }
    edtParamValor->clear();
    edtParamTabela->clear();
    if (parametros)
        valores_[0] = ValoresParametros(db_, job_.ID_JOB, *carga_, u"1"_s);
    mostraParametros(u"1"_s);
    ListaParametrosTabela();
    if (parametros)
        pgcParametros->setCurrentIndex(0);
}

// Loads only the values of the table parameter selected in the combo, so it has to run again
// whenever that choice or the stored rows change.
void TfrmCadastroJobs::ListaParametrosTabela()
{
    valores_[1].clear();
    if (carga_ && job_.ID_JOB > 0 && cbxParamTabela->count() > 0)
        valores_[1] = ValoresParametros(db_, job_.ID_JOB, *carga_, u"2"_s,
                                        cbxParamTabela->currentText());
    mostraParametros(u"2"_s);
}

void TfrmCadastroJobs::mostraParametros(const QString &tipo)
{
    const bool tabela = tipo == u"2"_s;
    auto *m = static_cast<QStandardItemModel *>((tabela ? grdParamTabela : grdParamValor)->model());
    m->clear();
    m->setHorizontalHeaderLabels(tabela ? QStringList{u"Registro"_s, u"Valor"_s}
                                        : QStringList{u"Parâmetro"_s, u"Valor"_s});
    // Grid row n shows element n of the list. ExcluiParametro uses the grid's row as an index into
    // it, so rows must not be sorted or filtered in the grid alone.
    for (const ValorParametro &v : valores_[tabela ? 1 : 0])
        m->appendRow({new QStandardItem(tabela ? QString::number(v.ID_REG) : v.PARAM_NAME),
                      new QStandardItem(v.PARAM_VALUE)});
}

void TfrmCadastroJobs::IncluiParametro(const QString &tipo)
{
    const bool tabela = tipo == u"2"_s;
    QComboBox *nome = tabela ? cbxParamTabela : cbxParamValor;
    QLineEdit *valor = tabela ? edtParamTabela : edtParamValor;
    // The value is written with the job's id at once, so it needs a stored job, a known dataset
    // and a parameter to attach it to. Cancela has no step that takes it back.
    if (!editando_ || job_.ID_JOB <= 0 || !carga_ || nome->count() == 0)
        return;
    const auto recusa = IncluiValorParametro(
        db_, {carga_->ID_DATASETEXT, carga_->COMANDOEXECUCAO, job_.ID_JOB, tipo, 0,
              nome->currentText(), valor->text().trimmed()});
    if (recusa) {
        MensagemSistema(recusa->mensagem, u"I"_s);
        if (recusa->valorRepetido) {
            pgcTipos->setCurrentIndex(0);
            pgcParametros->setCurrentIndex(0);
            valor->clear();
        }
        return;
    }
    valor->clear();
    if (tabela) {
        ListaParametrosTabela();
        return;
    }
    // Read again instead of appended, so the list holds the rows as stored, which
    // ExcluiValorParametro receives later.
    valores_[0] = ValoresParametros(db_, job_.ID_JOB, *carga_, u"1"_s);
    mostraParametros(tipo);
}

void TfrmCadastroJobs::ExcluiParametro(const QString &tipo)
{
    const bool tabela = tipo == u"2"_s;
    QLineEdit *valor = tabela ? edtParamTabela : edtParamValor;
    if (!editando_ || !carga_)
        return;
    // A value still being typed is dropped first; a stored row only when nothing is typed.
    if (!valor->text().isEmpty()) {
        // With "abc" typed, the first press of "-" only empties the edit; a second press deletes
        // the selected row, without asking.
        valor->clear();
        return;
    }
    const QModelIndex i = (tabela ? grdParamTabela : grdParamValor)->currentIndex();
    QList<ValorParametro> &lista = valores_[tabela ? 1 : 0];
    if (!i.isValid() || i.row() >= lista.size())
        return;
    ExcluiValorParametro(db_, lista[i.row()]);
    if (tabela)
        ListaParametrosTabela();
    else {
        valores_[0] = ValoresParametros(db_, job_.ID_JOB, *carga_, u"1"_s);
        mostraParametros(tipo);
    }
}

// Shows the branch and store rows when the chosen integration calls for them and keeps the store
// list in step with the branch. filialLojas_ remembers the branch whose stores are loaded, with -1
// for none.
void TfrmCadastroJobs::AtualizaIntegracao()
{
    const QVariant integracao = escolhido(cbxIntegracao);
    const auto ds = integracao.isValid() ? DatasetDaIntegracao(db_, integracao.toInt())
                                         : std::nullopt;
    mostraLinha(cbxFilialInteg, ds && ds->obrigaFilial);
    const bool lojas = cbxTipo->currentIndex() == 4 && ds && ds->TIPO_DATASETEXTERNO == 5;
    mostraLinha(cbxLojaInteg, lojas);
    if (!lojas) {
        const QSignalBlocker bloqueio(cbxLojaInteg);
        cbxLojaInteg->clear();
        filialLojas_ = -1;
        return;
    }
    // No branch chosen converts to 0, and negative numbers are raised to 0, so the result cannot
    // be mistaken for the -1 that means "not loaded".
    const int filial = std::max(escolhido(cbxFilialInteg).toInt(), 0);
    // The list already belongs to this branch, so the user's choice of store is kept. Salva counts
    // on this when it calls this method just before reading the form.
    if (filial == filialLojas_)
        return;
    // A store chosen for another branch is not kept.
    const QVariant antes = filialLojas_ < 0 ? job_.ID_LOJA_INTEG : QVariant();
    // The value saved above is the job's own store on a first load and invalid after a branch
    // change. Going from branch 3 to 5 therefore ends on the blank item, while opening a job tries
    // its stored store.
    const QSignalBlocker bloqueio(cbxLojaInteg);
    cbxLojaInteg->clear();
    cbxLojaInteg->addItem(QString(), QVariant());
    for (const LojaIntegracao &l : LojasIntegracao(db_, filial))
        cbxLojaInteg->addItem(QString::number(l.ID_LOJA) + u" - "_s + l.NOME_LOJA, l.ID_LOJA);
    filialLojas_ = filial;
    escolhe(cbxLojaInteg, antes);
}

void TfrmCadastroJobs::listaAgendamentos()
{
    modeloAgenda_->clear();
    modeloAgenda_->setHorizontalHeaderLabels({u"ID Agendamento"_s, u"Periodicidade"_s,
                                              u"Horário Fixo"_s, u"Last Run Job"_s,
                                              u"Next Run Job"_s});
    // Checked after the headers are set, so a new job shows an empty grid with its columns.
    if (job_.ID_JOB <= 0)
        return;
    QSqlQuery q = db_.exec(u"SELECT ID_AGENDAMENTO, TIPO_PERIODICIDADE, HORARIO_FIXO, LASTRUN_JOB,"
                           " NEXTRUN_JOB FROM AFVC_AGENDAMENTO_JOB WHERE ID_JOB = ?"
                           " ORDER BY ID_AGENDAMENTO"_s,
                           {job_.ID_JOB});
    while (q.next()) {
        const QString per = q.value(1).toString().trimmed();
        modeloAgenda_->appendRow(
            {new QStandardItem(q.value(0).toString()),
             new QStandardItem(per == u"0"_s   ? u"Único"_s
                               : per == u"1"_s ? u"Diário"_s
                               : per == u"2"_s ? u"Semanal"_s
                                               : u"N/A"_s),
             new QStandardItem(q.value(2).toString()),
             new QStandardItem(q.value(3).toDateTime().toString(u"dd/MM/yy HH:mm"_s)),
             new QStandardItem(q.value(4).toDateTime().toString(u"dd/MM/yy HH:mm"_s))});
    }
}

// Sets the enabled state of the controls from editando_ and job_.ID_JOB. Run it after changing
// either of them; mostra does so at its end.
void TfrmCadastroJobs::aplicaEstado()
{
    for (QWidget *w : {static_cast<QWidget *>(edtNome), static_cast<QWidget *>(rdbAtivo),
                       static_cast<QWidget *>(rdbInativo), static_cast<QWidget *>(cbxContingencia),
                       static_cast<QWidget *>(cbxTipo), static_cast<QWidget *>(pgcTipos)})
        w->setEnabled(editando_);
    // Disabling pgcTipos above also disables what is inside it, whatever the children's own
    // setting. The parameter edits enabled further down thus become usable only while the stack is
    // enabled.
    btnSalvar->setEnabled(editando_);
    btnCancelar->setEnabled(editando_);
    btnNovo->setEnabled(!editando_);
    btnAlterar->setEnabled(!editando_ && job_.ID_JOB > 0);
    btnExcluir->setEnabled(!editando_ && job_.ID_JOB > 0);
    btnBloquear->setEnabled(editando_ && job_.ID_JOB > 0);
    grdJobs->setEnabled(!editando_);
    // Values are stored at once, so only while a stored job is being altered.
    for (QWidget *w : pgcParametros->findChildren<QWidget *>(Qt::FindChildrenRecursively))
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QToolButton *>(w))
            w->setEnabled(editando_ && job_.ID_JOB > 0);
    // Finds the schedule buttons by the prefix of their object names. The log can be opened while
    // just viewing a stored job; the others also need editing mode.
    for (QPushButton *b : findChildren<QPushButton *>())
        if (b->objectName().startsWith(u"btnAgenda"_s))
            b->setEnabled(b->objectName() == u"btnAgendaLog"_s ? job_.ID_JOB > 0
                                                                : editando_ && job_.ID_JOB > 0);
}

void TfrmCadastroJobs::Novo()
{
    // Asked before editando_ changes, so an exception here leaves the window in viewing mode with
    // the current job.
    exigeDireitoJobs(db_, app::Direito::Incluir);
    // Set before mostra, whose last step enables the controls according to it.
    editando_ = true;
    mostra(JobCadastro());
}

void TfrmCadastroJobs::Altera()
{
    exigeDireitoJobs(db_, app::Direito::Alterar);
    // The job on display becomes the one edited, without being read again; only the enabled state
    // changes.
    if (job_.ID_JOB <= 0 || !dm_->PermiteAlterarJob(job_.ID_JOB))
        return;
    editando_ = true;
    aplicaEstado();
}

// Validates, stores and shows the job again from the database. It returns false on a refusal, with
// the window still in editing mode and the typed job data in place.
bool TfrmCadastroJobs::Salva()
{
    // A value typed but not added with "+" is dropped, since saving the job does not store
    // parameter values.
    edtParamValor->clear();
    edtParamTabela->clear();
    AtualizaIntegracao();
    const JobCadastro j = doFormulario();
    if (const auto recusa = ValidaJobNaBase(db_, j)) {
        MensagemSistema(recusa->mensagem, u"I"_s);
        if (recusa->campo.startsWith(u"PARAM_"_s)) {
            // A refused parameter lies on the first type page: the second tab is opened for
            // "PARAM_TABELA" and the first for the other "PARAM_" fields.
            pgcTipos->setCurrentIndex(0);
            pgcParametros->setCurrentIndex(recusa->campo == u"PARAM_TABELA"_s ? 1 : 0);
        }
        return false;
    }
    // Asked again although Altera already did, because the answer may have changed while the form
    // was open. A new job has no id to ask about.
    if (j.ID_JOB > 0 && !dm_->PermiteAlterarJob(j.ID_JOB))
        return false;
    const ResultadoGravaJob r = GravaJob(db_, j);
    if (r.recusa) {
        MensagemSistema(*r.recusa, u"I"_s);
        return false;
    }
    // Comes before mostra so that its aplicaEstado locks the form.
    editando_ = false;
    Pesquisa();
    // Uses the id returned by the save, because for a new job j still carries none. Reading the
    // job back also brings what the database holds after the write.
    mostra(*LeJobCadastro(db_, r.ID_JOB));
    return true;
}

// Reads the stored job again, which also undoes a block or unblock that was not saved. When there
// is no stored job, as after Novo, the form goes blank.
void TfrmCadastroJobs::Cancela()
{
    editando_ = false;
    if (const auto j = LeJobCadastro(db_, job_.ID_JOB))
        mostra(*j);
    else
        mostra(JobCadastro());
}

void TfrmCadastroJobs::Exclui()
{
    exigeDireitoJobs(db_, app::Direito::Excluir);
    if (job_.ID_JOB <= 0 || !dm_->PermiteAlterarJob(job_.ID_JOB))
        return;
    // A job that still has schedules is refused before the question is asked; the user has to
    // delete the schedules first.
    if (db_.scalar(u"SELECT COUNT(*) FROM AFVC_AGENDAMENTO_JOB WHERE ID_JOB = ?"_s, {job_.ID_JOB})
            .toInt() > 0) {
        MensagemSistema(mensagemJobComAgendamentos(), u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"N"_s))
        return;
    if (const auto recusa = ExcluiJob(db_, job_.ID_JOB)) {
        MensagemSistema(*recusa, u"I"_s);
        return;
    }
    Pesquisa();
    // job_ would otherwise still name the deleted job and keep Alterar and Excluir enabled.
    mostra(JobCadastro());
}

// Switches the status in memory, so it takes effect only with Salva and is lost with Cancela.
void TfrmCadastroJobs::Bloqueia()
{
    if (!editando_ || !dm_->PermiteAlterarJob(job_.ID_JOB))
        return;
    // Status "3" is blocked; other values lead to a block. Unblocking sets "1", not the earlier
    // status: a job that went from "2" to "3" comes back as "1".
    const bool bloqueio = job_.STATUS_JOB != u"3"_s;
    if (!ConfirmacaoSistema((bloqueio ? u"Confirma bloqueio da Job "_s
                                      : u"Confirma desbloqueio da Job "_s) +
                                job_.NOME + u"?"_s,
                            u"N"_s))
        return;
    // Stored with the job's save.
    job_.STATUS_JOB = bloqueio ? u"3"_s : u"1"_s;
    lblStatus->setText(bloqueio ? u"Bloqueado"_s : u"Aguardando"_s);
    btnBloquear->setText(bloqueio ? u"Desbloquear"_s : u"Bloquear"_s);
}

void TfrmCadastroJobs::AgendamentoClick(const QString &operacao)
{
    if (job_.ID_JOB <= 0)
        return;
    // Handled before the rest because the log is for the whole job and needs no selected schedule.
    if (operacao == u"Log"_s) {
        abreJanelaModal(TfrmLogAuditoria::Classe(), [this](QWidget &w) {
            if (auto *log = qobject_cast<TfrmLogAuditoria *>(&w)) {
                log->IdJob = job_.ID_JOB;
                log->NomeJob = job_.NOME;
            }
        });
        return;
    }
    const QModelIndex i = grdAgendamentos->currentIndex();
    const int agenda = i.isValid() ? modeloAgenda_->item(i.row(), 0)->text().toInt() : 0;
    // Novo is the one remaining operation that works without a row; the others need a schedule id,
    // and 0 means none is selected.
    if (operacao != u"Novo"_s && agenda <= 0)
        return;
    if ((operacao == u"Alterar"_s || operacao == u"Excluir"_s) &&
        !dm_->PermiteAlterarJob(job_.ID_JOB))
        return;
    QWidget *cadastro = abreJanelaModal(u"TfrmCadAgendamentos"_s, [&](QWidget &w) {
        w.setProperty("FormChamador", u"frmCadastroJobs"_s);
        w.setProperty("Operacao", operacao);
        // What "Codigo" holds depends on the operation: the job's id for Novo and the schedule's
        // id otherwise. With job 12 and schedule 30 selected, Novo passes 12 and Alterar passes
        // 30.
        w.setProperty("Codigo", operacao == u"Novo"_s ? job_.ID_JOB : agenda);
    });
    // The schedules are listed again when that window is destroyed, so its changes appear here.
    // With this window as the context object, Qt drops the connection if this window goes first.
    if (cadastro)
        connect(cadastro, &QObject::destroyed, this,
                [this] { ui::guarded([this] { listaAgendamentos(); }); });
}

} // namespace tarvo::salesforce
