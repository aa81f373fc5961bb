/*
 * Runs the e-Commerce integration wizard: a start page with a sales dashboard per branch, a job
 * page and a schedule page for each of five integration kinds, a validation page and an end page.
 * The constructor builds the pages and hooks them up, and from then on page enter and leave hooks
 * drive the work. The branch picked at the start yields parametro_, which the job and validation
 * pages read for their branch code. Leaving a job page forward stores the job and puts its id in
 * jobSalvo_, which the schedule page needs to open the schedule register on that job. The schedule
 * page clears that id again when left, so one job's id does not reach the next kind's schedule.
 */
#include "integrations/ui/frm_ec_gerenciamento.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/janela_embutida.h"
#include "framework/ui/tarvo_application.h"
#include "reports/ui/dashboard_graficos.h"
#include "salesforce/ui/frm_cad_agendamentos.h"

#include <QButtonGroup>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <exception>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

// Gives the text shown to the user for a caught exception. The framework's Error carries its own
// QString message; for other exceptions what() is decoded as UTF-8.
QString textoErro(const std::exception &e)
{
    if (const auto *erro = dynamic_cast<const Error *>(&e))
        return erro->message();
    return QString::fromUtf8(e.what());
}

// Object name, caption and background colour of one figure box on the dashboard.
struct Caixa {
    const char16_t *nome;
    const char16_t *legenda;
    const char *cor;
};
// The order is a contract with mostra(), which fills valores by position: money first, then
// products, then clients, each as a 7 and 30 day pair. The pairs also place the boxes in the grid,
// so index 3, products of 30 days, lands in row i % 2 = 1 and column i / 2 = 1.
const Caixa kCaixas[6] = {
    {u"txtVolVda7dVlr", u"Vendas Últ. 7 Dias", "#f39c12"},
    {u"txtVolVda30dVlr", u"Vendas Últ. 30 Dias", "#f39c12"},
    {u"txtPrdPstv7dVlr", u"Produtos Últ. 7 Dias", "#39cccc"},
    {u"txtPrdPstv30dVlr", u"Produtos Últ. 30 Dias", "#39cccc"},
    {u"txtCliPstv7dVlr", u"Clientes Últ. 7 Dias", "#0073b7"},
    {u"txtCliPstv30dVlr", u"Clientes Últ. 30 Dias", "#0073b7"},
};

// Object name, step title and subtitle of a wizard page. The entries of kJobs and kAgendas with
// the same index belong to the same integration kind.
struct Pagina {
    const char16_t *nome;
    const char16_t *titulo;
    const char16_t *subtitulo;
};
// The job pages and their schedule pages, in the kinds' order.
const Pagina kJobs[5] = {
    {u"jvwipCategorias", u"Categorias", u"Configura Integração de Categorias de Produtos"},
    {u"jvwipProdutos", u"Produtos", u"Configura Integração de Produtos habilitados para e-Commerce"},
    {u"jvwipPrcEstoqDisp", u"Estoque",
     u"Configura Integração de Preços, Estoque e Disponibilidade dos Produtos habilitados para"
     u" e-Commerce"},
    {u"jvwipPedidos", u"Pedidos", u"Configura Integração de Pedidos e-Commerce"},
    {u"jvwipNotaFiscal", u"Dados Fiscais",
     u"Configura Integração de Dados Fiscais dos Pedidos e-Commerce"},
};
// Must stay parallel to kJobs and to the list from TiposJobEcommerce(), since the constructor
// reads the three with the same index.
const Pagina kAgendas[5] = {
    {u"jvwipCategAgend", u"Agenda Categorias",
     u"Ajuste de Periodicidade do Agendamento de Integração das Categorias de Produtos"},
    {u"jvwipProdAgend", u"Agenda Produtos",
     u"Ajuste de Periodicidade do Agendamento de Integração dos Produtos"},
    {u"jvwipEstoqAgend", u"Agenda Estoque",
     u"Ajuste de Periodicidade do Agendamento de Integração de Preços, Estoque e"
     u" Disponibilidade dos Produtos habilitados para e-Commerce "},
    {u"jvwipPedidosAgend", u"Agenda Pedidos",
     u"Ajuste de Periodicidade do Agendamento de Integração dos Pedidos e-Commerce"},
    {u"jvwipFiscalAgend", u"Agenda Dados Fiscais",
     u"Ajuste de Periodicidade do Agendamento de Integração dos Dados Fiscais dos Pedidos"
     u" e-Commerce"},
};

// Creates an empty page and hands its layout back through l, so the caller can go on filling the
// page after it has been passed on.
QWidget *novaPagina(const QString &nome, QVBoxLayout *&l)
{
    auto *w = new QWidget;
    w->setObjectName(nome);
    l = new QVBoxLayout(w);
    return w;
}

// A grey field for showing text. Besides being read only it takes no focus, so Tab and clicks pass
// it by.
QLineEdit *linhaSomenteLeitura(const QString &nome, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setStyleSheet(u"QLineEdit { background: #e0e0e0; }"_s);
    return e;
}

// Shows a result as an icon from the current style, with the same result in words as the tooltip.
void indica(QLabel *imagem, bool certo)
{
    const QStyle *s = imagem->style();
    imagem->setPixmap(
        s->standardIcon(certo ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxCritical)
            .pixmap(18, 18));
    imagem->setToolTip(certo ? u"Sucesso"_s : u"Incorreto"_s);
}

} // namespace

PainelGerenciamentoEc::PainelGerenciamentoEc(QWidget *parent) : ui::PainelDashboard(parent)
{
    QWidget *p = painel();
    auto *raiz = new QVBoxLayout(p);
    raiz->setContentsMargins(4, 4, 4, 4);
    auto *resumo = new QGroupBox(u"Resumo geral"_s, p);
    auto *grade = new QGridLayout(resumo);
    // The index ties caption, colour, object name and grid cell of a box together. The value
    // labels are kept in valores, because mostra() and limpa() rewrite them later; the caption
    // labels do not change.
    for (int i = 0; i < 6; ++i) {
        auto *caixa = new QWidget(resumo);
        caixa->setStyleSheet(u"background: %1; color: white;"_s.arg(QLatin1String(kCaixas[i].cor)));
        auto *l = new QVBoxLayout(caixa);
        l->setContentsMargins(8, 4, 8, 4);
        auto *legenda = new QLabel(QString::fromUtf16(kCaixas[i].legenda), caixa);
        valores[i] = new QLabel(u"XXXXX"_s, caixa);
        valores[i]->setObjectName(QString::fromUtf16(kCaixas[i].nome));
        QFont f = valores[i]->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 3);
        valores[i]->setFont(f);
        l->addWidget(legenda);
        l->addWidget(valores[i]);
        // The 7 and 30 days of each figure one over the other.
        grade->addWidget(caixa, i % 2, i / 2);
    }
    raiz->addWidget(resumo);
    auto *acompanhamento = new QGroupBox(u"Acompanhamento de Vendas Últ. 30 dias"_s, p);
    auto *la = new QVBoxLayout(acompanhamento);
    la->addWidget(new QLabel(u"Valor R$ x Dia"_s, acompanhamento));
    linha = reports::novoGrafico(u"line-chart"_s, 220, acompanhamento);
    la->addWidget(linha, 1);
    raiz->addWidget(acompanhamento, 1);
}

// Writes both sales results to the panel: the money figures with two decimals, the product and
// client figures as plain counts, and the daily values as the line chart.
void PainelGerenciamentoEc::mostra(const DadosVendasEcommerce &d,
                                   const QList<VendaDiaEcommerce> &dias)
{
    valores[0]->setText(u"R$ "_s + formatFloat(d.VLRVDA_7, 2));
    valores[1]->setText(u"R$ "_s + formatFloat(d.VLRVDA_30, 2));
    valores[2]->setText(QString::number(d.PRODPSTV_7));
    valores[3]->setText(QString::number(d.PRODPSTV_30));
    valores[4]->setText(QString::number(d.CLIPSTV_7));
    valores[5]->setText(QString::number(d.CLIPSTV_30));
    mostraLinha(dias);
}

// Rebuilds the chart from nothing at each call. The old content is removed first, so series and
// axes do not pile up, and an empty list simply leaves the chart blank.
void PainelGerenciamentoEc::mostraLinha(const QList<VendaDiaEcommerce> &dias)
{
    QChart *chart = linha->chart();
    reports::limpaGrafico(chart);
    if (dias.isEmpty())
        return;
    // A date axis: thirty day labels do not fit side by side.
    auto *serie = new QLineSeries;
    serie->setName(u"Total R$"_s);
    serie->setPen(QPen(QColor(0x3c8dbc), 2));
    double maximo = 0;
    for (const VendaDiaEcommerce &v : dias) {
        // The date axis works in milliseconds since the epoch, so each day's text is turned into
        // midnight of that day. The text has to come as day/month/year with a four digit year for
        // the parse to succeed.
        const QDateTime dia(QDate::fromString(v.DIA, u"dd/MM/yyyy"_s), QTime(0, 0));
        serie->append(double(dia.toMSecsSinceEpoch()), v.VLR);
        maximo = std::max(maximo, v.VLR);
    }
    // The series joins the chart before the axes are attached to it, as attachAxis() needs both to
    // belong to the same chart.
    chart->addSeries(serie);
    auto *x = new QDateTimeAxis;
    x->setFormat(u"dd/MM"_s);
    x->setTickCount(7);
    chart->addAxis(x, Qt::AlignBottom);
    auto *y = new QValueAxis;
    y->setLabelFormat(u"%.0f"_s);
    // Leaves a tenth of free space above the highest day: a maximum of 1000 gives an axis from 0
    // to 1100. When no day is above zero the axis runs from 0 to 1, so that it still has a height.
    y->setRange(0, maximo > 0 ? maximo * 1.1 : 1);
    chart->addAxis(y, Qt::AlignLeft);
    serie->attachAxis(x);
    serie->attachAxis(y);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
}

// Empties the six figures and, by passing no days, the chart as well.
void PainelGerenciamentoEc::limpa()
{
    for (QLabel *v : valores)
        v->clear();
    mostraLinha({});
}

// Builds the steps in the order in which they are numbered, then the flags that depend on the
// number of steps, then the hooks, and only then starts the wizard. Company and user are read once
// here and stay the same for the window's lifetime.
TfrmECGerenciamento::TfrmECGerenciamento(db::Database &db, QWidget *parent)
    : ui::Wizard(parent), db_(db)
{
    setObjectName(u"frmECGerenciamento"_s);
    setWindowTitle(Caption());
    setProperty("unidade", u"UF_frmECGerenciamento"_s);
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    empresa_ = empresa.companyCode;
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    usuario_ = usuario.userCode;

    jvwipGerenc = addStep(u"Início"_s, QString(), QString(), paginaInicio());
    // The list must have at least five kinds, in the order of kJobs and kAgendas, because the loop
    // below indexes it without a check.
    const QStringList &tipos = TiposJobEcommerce();
    for (int k = 0; k < 5; ++k) {
        PaginaJob &p = paginas[k];
        p.tipo = tipos[k];
        p.pagina = addStep(QString::fromUtf16(kJobs[k].titulo), QString::fromUtf16(kJobs[k].titulo),
                           QString::fromUtf16(kJobs[k].subtitulo), paginaJob(p));
        // novaPagina() sets this while the arguments of addStep() are evaluated, so it is valid
        // after the call. The margins are then removed because the page will hold a whole embedded
        // window.
        QVBoxLayout *l = nullptr;
        p.agenda = addStep(QString::fromUtf16(kAgendas[k].titulo),
                           QString::fromUtf16(kAgendas[k].titulo),
                           QString::fromUtf16(kAgendas[k].subtitulo),
                           novaPagina(QString::fromUtf16(kAgendas[k].nome), l));
        l->setContentsMargins(0, 0, 0, 0);
    }
    // Has to come after the loop: paginaValidacao() uses each page's tipo, filled there, to name
    // its fields and icons.
    jvwipValidAgend = addStep(u"Validações"_s, u"Validações"_s,
                              u"Valida todas as configurações necessárias para Integração"
                              " e-Commerce"_s,
                              paginaValidacao());
    jvwipFinal = addStep(u"Fim"_s, u"Fim"_s, u"Final do Gerenciamento de Integração e-Commerce"_s,
                         paginaFim());
    // Sized once all steps exist, since step ids are used as indexes into it. At first just the
    // start and end pages are open to a jump.
    saltaveis_ = QList<bool>(stepCount(), false);
    saltavel(jvwipGerenc, true);
    saltavel(jvwipFinal, true);
    setDefaultNextCaption(u"&Próximo >"_s);
    setBackCaption(u"< &Voltar"_s);
    setCancelCaption(u"Fechar"_s);
    // No "Concluir": "Encerrar" of the last page and "Fechar" end the window.
    setButtonLayout({QWizard::HelpButton, QWizard::Stretch, QWizard::CustomButton1,
                     QWizard::CustomButton2, QWizard::CancelButton});
    for (int id = 0; id < stepCount(); ++id)
        setFinishEnabled(id, false);
    setOption(QWizard::HaveHelpButton, true);
    setButtonText(QWizard::HelpButton, u"&Ajuda"_s);
    connect(this, &QWizard::helpRequested, this, [this] { AbreAjudaAntiga(this); });
    // "Fechar" closes without asking.
    onCancel = [] { return true; };
    // Hooks are set before start(), so that the enter hook of the first page is already in place
    // when that page opens.
    ligaPaginas();
    resize(1000, 600);
    start(jvwipGerenc);
}

TfrmECGerenciamento::~TfrmECGerenciamento() = default;

QString TfrmECGerenciamento::Classe()
{
    return u"TfrmECGerenciamento"_s;
}

QString TfrmECGerenciamento::Caption()
{
    return u":: Gerenciamento Integração e-Commerce"_s;
}

// F1 opens the same help as the help button and goes no further; other keys keep the wizard's own
// handling.
void TfrmECGerenciamento::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        AbreAjudaAntiga(this);
        return;
    }
    ui::Wizard::keyPressEvent(event);
}

// Connects the page methods to the wizard's moves. The lambdas copy k, because they run long after
// the loop variable is gone.
void TfrmECGerenciamento::ligaPaginas()
{
    setEnterHook(jvwipGerenc, [this](Direction) { entraInicio(); });
    // Without a branch only the end can be reached.
    setNextTarget(jvwipGerenc, [this] {
        return cbbFilial->count() > 0 ? paginas[0].pagina : jvwipFinal;
    });
    // Going forward with a branch loaded opens the five job pages and the validation page to
    // jumps. The schedule pages stay closed here, as each is opened by GravaJob() once its job is
    // stored. The hook returns true in every case, so it does not hold the user back.
    setLeaveHook(jvwipGerenc, [this](Direction d) {
        if (d == Direction::Next && cbbFilial->count() > 0) {
            for (const PaginaJob &p : paginas)
                saltavel(p.pagina, true);
            saltavel(jvwipValidAgend, true);
        }
        return true;
    });
    for (int k = 0; k < 5; ++k) {
        setEnterHook(paginas[k].pagina, [this, k](Direction) { entraJob(k); });
        // Going forward tries to store the job, and a false result from GravaJob() keeps the user
        // on the page. Going back skips the call, so pending edits are not stored.
        setLeaveHook(paginas[k].pagina,
                     [this, k](Direction d) { return d != Direction::Next || GravaJob(k); });
        setEnterHook(paginas[k].agenda, [this, k](Direction) { entraAgenda(k); });
        // The schedule is stored by the register's own "Salvar".
        setLeaveHook(paginas[k].agenda, [this](Direction) { return saiAgenda(); });
    }
    setEnterHook(jvwipValidAgend, [this](Direction) { entraValidacao(); });
    setEnterHook(jvwipFinal, [this](Direction) { nextButton()->setEnabled(false); });
}

// An id outside the list counts as not open to a jump.
bool TfrmECGerenciamento::PodeSaltar(int pagina) const
{
    return saltaveis_.value(pagina, false);
}

void TfrmECGerenciamento::saltavel(int pagina, bool pode)
{
    if (pagina >= 0 && pagina < saltaveis_.size())
        saltaveis_[pagina] = pode;
}

// Builds the branch selector and the dashboard without reading data; the branches are loaded by
// entraInicio().
QWidget *TfrmECGerenciamento::paginaInicio()
{
    QVBoxLayout *l = nullptr;
    QWidget *w = novaPagina(u"jvwipGerenc"_s, l);
    l->setContentsMargins(0, 0, 0, 0);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(u"Filial"_s, w));
    cbbFilial = new QComboBox(w);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(320);
    topo->addWidget(cbbFilial);
    btnAtualizar = new QPushButton(u"Atualizar dados"_s, w);
    btnAtualizar->setObjectName(u"btnAtualizar"_s);
    btnAtualizar->setAutoDefault(false);
    topo->addWidget(btnAtualizar);
    topo->addStretch(1);
    l->addLayout(topo);
    wbDashboardGerEC = new PainelGerenciamentoEc(w);
    wbDashboardGerEC->setObjectName(u"wbDashboardGerEC"_s);
    l->addWidget(wbDashboardGerEC, 1);
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { ui::guarded([this] { atualizaDados(); }); });
    // Reacts to a branch chosen by the user. Filling the list also changes the current index, so
    // preenchendo_ holds back the reads until the filling is over.
    connect(cbbFilial, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!preenchendo_)
            ui::guarded([this] { atualizaDados(); });
    });
    return w;
}

// Builds the job page of one kind and leaves its widgets in p. It starts in the skip option with
// the job list and the form hidden, which is the state AplicaOpcaoJob() gives for that option.
QWidget *TfrmECGerenciamento::paginaJob(PaginaJob &p)
{
    // The index comes from the address of p, so p must be an element of paginas itself and not a
    // copy.
    const int k = int(&p - paginas.data());
    QVBoxLayout *l = nullptr;
    QWidget *w = novaPagina(QString::fromUtf16(kJobs[k].nome), l);
    auto *opcoes = new QHBoxLayout;
    p.rdbNovo = new QRadioButton(u"Novo"_s, w);
    p.rdbAltera = new QRadioButton(u"Altera"_s, w);
    p.rdbPular = new QRadioButton(u"Pular Configuração"_s, w);
    p.rdbNovo->setObjectName(u"rdbNovo"_s);
    p.rdbAltera->setObjectName(u"rdbAltera"_s);
    p.rdbPular->setObjectName(u"rdbPular"_s);
    auto *grupo = new QButtonGroup(w);
    for (QRadioButton *b : {p.rdbNovo, p.rdbAltera, p.rdbPular}) {
        grupo->addButton(b);
        opcoes->addWidget(b);
        // clicked is sent for user clicks and not for setChecked(). Code that changes the option
        // itself, as entraJob() does, has to call AplicaOpcaoJob() on its own.
        connect(b, &QRadioButton::clicked, this, [this, k] { ui::guarded([this, k] { AplicaOpcaoJob(k); }); });
    }
    opcoes->addStretch(1);
    p.rdbPular->setChecked(true);
    l->addLayout(opcoes);
    p.cbxJobs = new QComboBox(w);
    p.cbxJobs->setObjectName(u"cbxJobs"_s);
    l->addWidget(p.cbxJobs);
    // activated fires on the user's choice alone, so the setCurrentIndex() inside escolheJob()
    // does not call back into it.
    connect(p.cbxJobs, &QComboBox::activated, this,
            [this, k](int i) { ui::guarded([this, k, i] { escolheJob(k, i); }); });
    p.grpJob = new QGroupBox(u"Cadastro Job"_s, w);
    p.grpJob->setObjectName(u"grpJob"_s);
    auto *f = new QFormLayout(p.grpJob);
    p.edtNome = new QLineEdit(p.grpJob);
    p.edtNome->setObjectName(u"edtNome"_s);
    p.edtNome->setMaxLength(60);
    // Upper-cases while typing. setText() does not send textEdited, so there is no recursion, but
    // it moves the cursor to the end; the saved position is put back so that typing in the middle
    // of a name works.
    connect(p.edtNome, &QLineEdit::textEdited, p.edtNome, [e = p.edtNome](const QString &t) {
        const int cursor = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(cursor);
    });
    p.cbxSituacao = new QComboBox(p.grpJob);
    p.cbxSituacao->setObjectName(u"cbxSituacao"_s);
    p.cbxSituacao->addItem(u"Ativo"_s, u"1"_s);
    p.cbxSituacao->addItem(u"Inativo"_s, u"2"_s);
    p.cbxContingencia = new QComboBox(p.grpJob);
    p.cbxContingencia->setObjectName(u"cbxContingencia"_s);
    p.cbxContingencia->addItem(u"Next Run"_s, 0);
    p.cbxContingencia->addItem(u"Executar Agora"_s, 1);
    p.cbxIntegracao = new QComboBox(p.grpJob);
    p.cbxIntegracao->setObjectName(u"cbxIntegracao"_s);
    f->addRow(u"Nome"_s, p.edtNome);
    f->addRow(u"Situação"_s, p.cbxSituacao);
    f->addRow(u"Opção Contingência"_s, p.cbxContingencia);
    f->addRow(u"Integração"_s, p.cbxIntegracao);
    l->addWidget(p.grpJob);
    l->addStretch(1);
    p.cbxJobs->hide();
    p.grpJob->hide();
    return w;
}

// One row per kind: title, job text, job icon, schedule text, schedule icon. The cells stay empty
// until entraValidacao() fills them on entry.
QWidget *TfrmECGerenciamento::paginaValidacao()
{
    QVBoxLayout *l = nullptr;
    QWidget *w = novaPagina(u"jvwipValidAgend"_s, l);
    auto *grade = new QGridLayout;
    grade->addWidget(new QLabel(u"Job"_s, w), 0, 1);
    grade->addWidget(new QLabel(u"Agendamento"_s, w), 0, 3);
    for (int k = 0; k < 5; ++k) {
        PaginaJob &p = paginas[k];
        const QString tipo = p.tipo;
        grade->addWidget(new QLabel(QString::fromUtf16(kJobs[k].titulo), w), k + 1, 0);
        p.edtJobMsg = linhaSomenteLeitura(u"edtJobMsg_"_s + tipo, w);
        p.imgJob = new QLabel(w);
        p.imgJob->setObjectName(u"imgJob_"_s + tipo);
        p.imgJob->setFixedSize(20, 20);
        p.edtAgendMsg = linhaSomenteLeitura(u"edtAgendMsg_"_s + tipo, w);
        p.imgAgend = new QLabel(w);
        p.imgAgend->setObjectName(u"imgAgend_"_s + tipo);
        p.imgAgend->setFixedSize(20, 20);
        grade->addWidget(p.edtJobMsg, k + 1, 1);
        grade->addWidget(p.imgJob, k + 1, 2);
        grade->addWidget(p.edtAgendMsg, k + 1, 3);
        grade->addWidget(p.imgAgend, k + 1, 4);
    }
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    l->addLayout(grade);
    l->addStretch(1);
    return w;
}

QWidget *TfrmECGerenciamento::paginaFim()
{
    QVBoxLayout *l = nullptr;
    QWidget *w = novaPagina(u"jvwipFinal"_s, l);
    l->addStretch(1);
    auto *botoes = new QHBoxLayout;
    btnVoltarInicio = new QPushButton(u"Voltar ao início"_s, w);
    btnVoltarInicio->setObjectName(u"btnVoltarInicio"_s);
    btnEncerrar = new QPushButton(u"Encerrar"_s, w);
    btnEncerrar->setObjectName(u"btnEncerrar"_s);
    for (QPushButton *b : {btnVoltarInicio, btnEncerrar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    l->addLayout(botoes);
    l->addStretch(1);
    connect(btnVoltarInicio, &QPushButton::clicked, this, [this] { goTo(jvwipGerenc); });
    connect(btnEncerrar, &QPushButton::clicked, this, [this] { close(); });
    return w;
}

// Loads the branches this user has in the company. The query runs before the list is touched, so a
// failed read leaves both the list and preenchendo_ as they were.
void TfrmECGerenciamento::PreencheFiliais()
{
    const QList<FilialEcommerce> filiais = FiliaisEcommerce(db_, empresa_, usuario_);
    // clear(), the first addItem() and setCurrentIndex() can each report a changed index. Without
    // the flag the dashboard would be read in the middle of the filling.
    preenchendo_ = true;
    cbbFilial->clear();
    for (const FilialEcommerce &f : filiais)
        cbbFilial->addItem(f.texto(), f.COD_DIV);
    if (cbbFilial->count() > 0)
        cbbFilial->setCurrentIndex(0);
    preenchendo_ = false;
}

// Reads the parameters of the selected branch into parametro_ and tells whether any were found.
// When none are, the job and validation pages work with branch code 0.
bool TfrmECGerenciamento::leParametro()
{
    parametro_ = LeParametroGerenciamento(db_, empresa_, FilialDoItem(cbbFilial->currentText()));
    return parametro_.has_value();
}

// Loads branches and parameters while the list is still empty, so coming back to this page keeps
// the chosen branch and just refreshes the dashboard. An empty list is raised as an Error to share
// the failure path, and the branch count in the handler tells which of the two reads failed.
void TfrmECGerenciamento::entraInicio()
{
    if (cbbFilial->count() == 0) {
        try {
            PreencheFiliais();
            if (cbbFilial->count() == 0)
                throw Error(u"Nenhuma filial com parâmetros de e-Commerce ativos."_s);
            leParametro();
        } catch (const std::exception &e) {
            MensagemSistema((cbbFilial->count() == 0
                                 ? u"Não foi possível carregar a(s) filial(ais) habilitadas para"
                                   " e-Commerce."_s
                                 : u"Não foi possível carregar os parâmetros de e-Commerce."_s) +
                                u"\nMsg. Orig.: "_s + textoErro(e),
                            u"I"_s);
            wbDashboardGerEC->limpa();
            wbDashboardGerEC->ExibeDashErro();
            return;
        }
    }
    MontaDashboard();
}

// Used by the refresh button and by a change of branch. MontaDashboard() reports its own read
// errors, so the parameters are still read after a dashboard failure.
void TfrmECGerenciamento::atualizaDados()
{
    MontaDashboard();
    try {
        leParametro();
    } catch (const std::exception &e) {
        MensagemSistema(u"Não foi possível carregar os parâmetros de e-Commerce.\nMsg. Orig.: "_s +
                            textoErro(e),
                        u"I"_s);
    }
}

// Shows the loading state, clears the old figures, reads and shows the new ones. Each path ends in
// mostraGraficos(), so the loading state does not remain after an error or without a branch.
void TfrmECGerenciamento::MontaDashboard()
{
    wbDashboardGerEC->ExibeDashCarregando();
    // No earlier figures stay on a failed read.
    wbDashboardGerEC->limpa();
    const int filial = FilialDoItem(cbbFilial->currentText());
    // No usable branch code in the selected text: the empty charts are shown and nothing is
    // queried.
    if (filial <= 0) {
        wbDashboardGerEC->mostraGraficos();
        return;
    }
    try {
        const DadosVendasEcommerce dados = PRC_EC_GET_DASHDADOSVENDAS(db_, empresa_, filial);
        const QList<VendaDiaEcommerce> dias = PRC_EC_GET_DASHGRAF_EVOL_VDAS30(db_, empresa_, filial);
        wbDashboardGerEC->mostra(dados, dias);
    } catch (const std::exception &e) {
        MensagemSistema(u"Houve um erro ao obter as informações para geração do Dashboard. Msg."
                        " original: "_s +
                            textoErro(e),
                        u"E"_s);
    }
    wbDashboardGerEC->mostraGraficos();
}

// Each entry starts again at the skip option, so a job is changed only after the user picks an
// option on this visit. The integration processes are then read for the kind, and they feed both
// the selector and the job search in preparaJob().
void TfrmECGerenciamento::entraJob(int k)
{
    PaginaJob &p = paginas[k];
    p.rdbPular->setChecked(true);
    AplicaOpcaoJob(k);
    // The process query is made for the Tray provider alone. With another provider, or without
    // parameters, the page keeps the skip option and reads nothing.
    if (!parametro_ || parametro_->COD_PROVEDOR != kProvedorTray)
        return;
    try {
        p.processos = PRC_ECTRAY_GETDADOS_GERENC(db_, parametro_->TIPO_INTEGRACAO, p.tipo);
    } catch (const std::exception &e) {
        MensagemSistema(textoErro(e), u"E"_s);
        p.processos.clear();
    }
    p.cbxIntegracao->clear();
    for (const ProcessoIntegracaoEcommerce &pr : p.processos)
        p.cbxIntegracao->addItem(pr.NOME_PROCINT, pr.ID_INTEGRACAO);
}

// Shows the widgets that fit the chosen option. Editing is switched off first, so with the skip
// option GravaJob() finds nothing to store; preparaJob() switches it on again where it applies.
void TfrmECGerenciamento::AplicaOpcaoJob(int k)
{
    PaginaJob &p = paginas[k];
    p.editando = false;
    if (p.rdbPular->isChecked()) {
        p.cbxJobs->hide();
        p.grpJob->hide();
        return;
    }
    const bool novo = p.rdbNovo->isChecked();
    p.cbxJobs->setVisible(!novo);
    p.grpJob->show();
    preparaJob(k, novo);
}

// Loads the form for a new job or for a change. Choosing an option again starts over, so text
// typed before is replaced.
void TfrmECGerenciamento::preparaJob(int k, bool novo)
{
    PaginaJob &p = paginas[k];
    const int filial = parametro_ ? parametro_->COD_DIV : 0;
    p.cbxJobs->clear();
    p.jobs.clear();
    if (novo) {
        // A new job starts with the kind's first process, or with 0 when the kind has none.
        p.job = salesforce::NovoJobIntegracao(filial, p.processos.isEmpty() ? 0 : p.processos[0].ID_INTEGRACAO);
        p.editando = true;
        mostraJob(k);
        return;
    }
    // The branch's jobs are searched by the process ids of this kind, which keeps jobs of the
    // other kinds out of the list.
    QList<int> ids;
    for (const ProcessoIntegracaoEcommerce &pr : p.processos)
        ids << pr.ID_INTEGRACAO;
    p.jobs = salesforce::JobsIntegracaoDaFilial(db_, empresa_, filial, ids);
    for (const salesforce::JobCadastro &j : p.jobs)
        p.cbxJobs->addItem(j.NOME, j.ID_JOB);
    // Nothing to change: an empty job is shown, and as editing is still off its fields are
    // disabled and Next goes on without storing.
    if (p.jobs.isEmpty()) {
        p.job = {};
        mostraJob(k);
        return;
    }
    escolheJob(k, 0);
}

// Puts one of the listed jobs in the form. The index refers to p.jobs, which was filled in the
// same order as the selector; an index outside it is ignored.
void TfrmECGerenciamento::escolheJob(int k, int indice)
{
    PaginaJob &p = paginas[k];
    if (!p.rdbAltera->isChecked() || indice < 0 || indice >= p.jobs.size())
        return;
    // A pending change of the previous job is dropped.
    p.editando = false;
    p.cbxJobs->setCurrentIndex(indice);
    p.job = p.jobs[indice];
    // A refused job is still shown, but with its fields disabled. Editing stays off, so the user
    // can go forward and GravaJob() leaves that job alone.
    if (const auto recusa = salesforce::RecusaEdicaoJobIntegracao(p.job.NOME, p.job.STATUS_JOB)) {
        mostraJob(k);
        MensagemSistema(*recusa, u"I"_s);
        return;
    }
    p.editando = true;
    mostraJob(k);
}

// Copies p.job to the fields and enables them according to p.editando, so both must be set before
// the call.
void TfrmECGerenciamento::mostraJob(int k)
{
    PaginaJob &p = paginas[k];
    p.edtNome->setText(p.job.NOME);
    // findData() gives -1 for a value not in the list, and the maximum turns that into the first
    // item. The integration below keeps the -1, which shows no selection.
    p.cbxSituacao->setCurrentIndex(std::max(0, p.cbxSituacao->findData(p.job.SITUACAO_JOB)));
    p.cbxContingencia->setCurrentIndex(
        std::max(0, p.cbxContingencia->findData(p.job.OPCAO_CONTINGENCIA)));
    p.cbxIntegracao->setCurrentIndex(p.cbxIntegracao->findData(p.job.ID_INTEGRACAO));
    for (QWidget *c : {static_cast<QWidget *>(p.edtNome), static_cast<QWidget *>(p.cbxSituacao),
                       static_cast<QWidget *>(p.cbxContingencia),
                       static_cast<QWidget *>(p.cbxIntegracao)})
        c->setEnabled(p.editando);
}

// Starts from a copy of p.job, so what the page does not show, such as the job's id, goes along
// unchanged. The name is trimmed and upper-cased again, which also covers text that was not typed
// by the user.
salesforce::JobCadastro TfrmECGerenciamento::jobDosCampos(int k) const
{
    const PaginaJob &p = paginas[k];
    salesforce::JobCadastro j = p.job;
    j.NOME = p.edtNome->text().trimmed().toUpper();
    j.SITUACAO_JOB = p.cbxSituacao->currentData().toString();
    j.OPCAO_CONTINGENCIA = p.cbxContingencia->currentData().toInt();
    // Without a selection the integration is a null QVariant, which ValidaJobIntegracao() receives
    // as it is.
    j.ID_INTEGRACAO = p.cbxIntegracao->currentIndex() >= 0 ? p.cbxIntegracao->currentData()
                                                           : QVariant();
    return j;
}

// Stores the job and tells whether the page may be left. Skipping, or having nothing in edit,
// counts as success. A failed validation, a refusal from the store and an exception each show
// their message and return false, with the edits still in the form.
bool TfrmECGerenciamento::GravaJob(int k)
{
    PaginaJob &p = paginas[k];
    if (p.rdbPular->isChecked() || !p.editando)
        return true;
    const salesforce::JobCadastro j = jobDosCampos(k);
    if (const auto recusa = salesforce::ValidaJobIntegracao(j)) {
        MensagemSistema(*recusa, u"I"_s);
        p.edtNome->setFocus();
        return false;
    }
    try {
        const salesforce::ResultadoGravaJobIntegracao r = salesforce::GravaJobIntegracao(db_, empresa_, j);
        if (r.recusa) {
            MensagemSistema(*r.recusa, u"I"_s);
            return false;
        }
        // The stored job becomes the current one, with the id the store returned. Editing ends, so
        // the same edit is not stored twice, and the id in jobSalvo_ together with the jump flag
        // opens the schedule page for it.
        p.job = j;
        p.job.ID_JOB = r.ID_JOB;
        p.editando = false;
        jobSalvo_ = r.ID_JOB;
        saltavel(p.agenda, true);
        return true;
    } catch (const std::exception &e) {
        MensagemSistema(textoErro(e), u"I"_s);
        return false;
    }
}

// Embeds the schedule register for the job just stored. When the job page was skipped jobSalvo_ is
// 0 and the page stays empty; a register that is already open is not opened a second time.
void TfrmECGerenciamento::entraAgenda(int k)
{
    if (jobSalvo_ <= 0 || cadastroAgendamento)
        return;
    // Entered once with its job: no more jumps to it.
    saltavel(paginas[k].agenda, false);
    try {
        auto *janela = new salesforce::TfrmCadAgendamentos(nullptr, &db_);
        // The register gets its caller, its mode and the job id as properties before it is
        // embedded and shown.
        janela->setProperty("FormChamador", u"frmECGerenciamento"_s);
        janela->setProperty("Operacao", u"Alterar"_s);
        janela->setProperty("IdJob", jobSalvo_);
        // Kept before the embedding, so that the handler below can delete the window if a later
        // step throws. If the constructor itself throws, the pointer is still null and the delete
        // does nothing.
        cadastroAgendamento = janela;
        ui::EmbutaJanelaNaPagina(*janela, *step(paginas[k].agenda),
                                 {u"tlbButton"_s, u"stbPrincipal"_s});
        janela->show();
    } catch (const std::exception &e) {
        delete cadastroAgendamento.data();
        MensagemSistema(u"Erro ao abrir cadastro do agendamento. Msg Orig.: "_s + textoErro(e),
                        u"E"_s);
    }
}

// Runs in both directions and does not block the move. Clearing the id and the pointer lets the
// next kind's schedule page start fresh, as entraAgenda() checks both.
bool TfrmECGerenciamento::saiAgenda()
{
    jobSalvo_ = 0;
    if (cadastroAgendamento) {
        cadastroAgendamento->hide();
        // Deletion waits for the event loop, so the window is not destroyed while one of its own
        // events may still be running. Hiding it first takes it off the page at once.
        cadastroAgendamento->deleteLater();
        cadastroAgendamento = nullptr;
    }
    return true;
}

// Checks the stored state of the five kinds at each entry, so jobs saved earlier in the same run
// are counted. An error ends the loop, and the rows of that kind and the later ones keep what they
// showed before.
void TfrmECGerenciamento::entraValidacao()
{
    const int filial = parametro_ ? parametro_->COD_DIV : 0;
    for (PaginaJob &p : paginas) {
        QList<ValidacaoJobEcommerce> linhas;
        try {
            linhas = PRC_EC_VALIDA_JOBS_OBG(db_, empresa_, filial, p.tipo);
        } catch (const std::exception &e) {
            MensagemSistema(textoErro(e), u"E"_s);
            return;
        }
        // A kind is right when each of its processes is; the first wrong line's text is shown.
        bool jobCerto = !linhas.isEmpty(), agendaCerta = !linhas.isEmpty();
        QString jobMsg, agendMsg;
        // The text is chosen before the flag is updated, so the flag still tells whether an
        // earlier line was wrong. With flags S, N, N and texts A, B, C, A is taken first, B
        // replaces it as the first wrong one, and C is ignored because the flag is already false.
        // A kind without lines counts as wrong and shows no text.
        for (const ValidacaoJobEcommerce &v : linhas) {
            if (jobMsg.isEmpty() || (jobCerto && v.JOB_FLAG == u"N"_s))
                jobMsg = v.JOB_MSG;
            if (agendMsg.isEmpty() || (agendaCerta && v.AGEND_FLAG == u"N"_s))
                agendMsg = v.AGEND_MSG;
            jobCerto = jobCerto && v.JOB_FLAG != u"N"_s;
            agendaCerta = agendaCerta && v.AGEND_FLAG != u"N"_s;
        }
        p.edtJobMsg->setText(jobMsg);
        p.edtAgendMsg->setText(agendMsg);
        indica(p.imgJob, jobCerto);
        indica(p.imgAgend, agendaCerta);
    }
}

} // namespace tarvo::integrations
