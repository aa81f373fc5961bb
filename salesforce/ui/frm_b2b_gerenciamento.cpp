/*
 * Runs a wizard that sets up the integration jobs of one B2B store, group by group, and then
 * checks them. Each of the four groups has a job page, followed by a schedule page that is visited
 * only after a job was edited and saved. The store chosen on the first page feeds all later pages,
 * and ultimoJob_ carries the id of the saved job to the schedule page. Hooks on entering and
 * leaving load and save the data, so the page methods are tied to the order of navigation. In each
 * group, emEdicao tells whether its form holds a job that may be saved.
 */
#include "salesforce/ui/frm_b2b_gerenciamento.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/janela_embutida.h"
#include "salesforce/ui/frm_cad_agendamentos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// One index g runs through the whole class: 0 products, 1 clients, 2 prices, 3 orders. These
// endings tell apart the object names of the groups' widgets, and their order has to agree with
// the title arrays and with GruposIntegracaoB2B().
const char *const kPrefixos[] = {"Prod", "Cli", "Preco", "Pedido"};

QLineEdit *leitura(QWidget *parent, const QString &nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    return e;
}

} // namespace

QString TfrmB2BGerenciamento::Classe()
{
    return u"TfrmB2BGerenciamento"_s;
}

// Creates all pages first, then ties the hooks and targets to the page ids that addStep returned.
// A connection passed in takes the place of the application's own and is also handed on to the
// embedded schedule register.
TfrmB2BGerenciamento::TfrmB2BGerenciamento(QWidget *parent, db::Database *db)
    : ui::Wizard(parent), db_(db ? *db : db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"frmB2BGerenciamento"_s);
    setWindowTitle(u":: Gerenciamento B2B ::"_s);
    const QStringList grupos = GruposIntegracaoB2B();
    const QString titulos[] = {u"Produtos"_s, u"Clientes"_s, u"Preços"_s, u"Pedidos"_s};
    const QString subtitulos[] = {
        u"Adiciona e/ou atualiza os dados referentes ao Grupo de Produtos(Categorias, Marcas,"
        " Produtos e Estoques)."_s,
        u"Adiciona e/ou atualiza os dados referentes ao Grupo de Clientes(País, Estados,"
        " Clientes, Endereços e Ativação de Clientes)."_s,
        u"Adiciona e/ou atualiza os dados referentes ao Grupo de Preços(Grupos de Clientes,"
        " Vincula Clientes aos Grupos e Preços de Venda)."_s,
        u"Adiciona e/ou atualiza os dados referentes ao Grupo de Pedidos(Status Pedido, Pedido e"
        " Itens, Frete, Cálculo Frete e Status Processamento do Pedido)."_s};
    // Inside the constructor this local array hides the member of the same name, which holds the
    // embedded schedule windows. The empty last entry leaves the orders' schedule page without a
    // subtitle.
    const QString agendas[] = {u"Grupo de Produtos"_s, u"Grupo de Clientes"_s,
                               u"Grupo de Preços"_s, QString()};
    pgInicio = addStep(u"Gerenciamento B2B"_s, u"Gerenciamento B2B"_s,
                       u"Assistente de Configuração e Gerenciamento da Integração B2B. "_s,
                       paginaInicio());
    // The schedule page is added as an empty widget; entraAgenda fills it later, when the id of
    // the job is known.
    for (int g = 0; g < 4; ++g) {
        paginas[g].grupo = grupos[g];
        pgJob[g] = addStep(titulos[g], titulos[g], subtitulos[g], paginaJob(g));
        auto *pagina = new QWidget;
        pagina->setObjectName(u"jvwipB2BAgend"_s + QString::fromLatin1(kPrefixos[g]));
        pgAgenda[g] = addStep(u"Agenda "_s + titulos[g], u"Agenda "_s + titulos[g],
                              agendas[g].isEmpty()
                                  ? QString()
                                  : u"Ajuste de Periodicidade do Agendamento de Integração do "_s +
                                        agendas[g],
                              pagina);
    }
    pgValidacao = addStep(u"Validações"_s, u"Validações"_s,
                          u"Valida todas as configurações necessárias para Integração B2B"_s,
                          paginaValidacao());
    pgFim = addStep(u"Fim"_s, u"Fim"_s, u"Final do Gerenciamento de Integração B2B"_s,
                    paginaFim());
    setDefaultNextCaption(u"&Próximo >"_s);
    setBackCaption(u"< &Voltar"_s);
    setCancelCaption(u"&Fechar"_s);
    setOption(QWizard::HaveHelpButton, true);
    setButtonText(QWizard::HelpButton, u"&Ajuda"_s);
    connect(this, &QWizard::helpRequested, this, [this] { AbreAjudaAntiga(this); });
    // Counts on the page ids being consecutive from first to last, 11 in all: the start, four
    // pairs, the validation and the end. No page offers Finish; the wizard is left through its
    // cancel button or "Encerrar".
    for (int id = pgInicio; id <= pgFim; ++id)
        setFinishEnabled(id, false);
    for (int g = 0; g < 4; ++g) {
        setEnterHook(pgJob[g], [this, g](Direction) { entraJob(g); });
        // Going back passes over the group's schedule page.
        setBackTarget(pgJob[g], [this, g] { return g == 0 ? pgInicio : pgJob[g - 1]; });
        // A job saved on leaving leads to its schedule page; a skipped one to the next group.
        setNextTarget(pgJob[g], [this, g] {
            // saiJob clears emEdicao after saving, so this choice holds only if the target is
            // worked out before the leave hook runs.
            const PaginaJob &p = paginas[g];
            if (!p.pular->isChecked() && p.emEdicao)
                return pgAgenda[g];
            return g < 3 ? pgJob[g + 1] : pgValidacao;
        });
        // Only Next saves the job; going back leaves without saving or checking the form.
        setLeaveHook(pgJob[g], [this, g](Direction d) { return d != Direction::Next || saiJob(g); });
        setEnterHook(pgAgenda[g], [this, g](Direction) { entraAgenda(g); });
        setLeaveHook(pgAgenda[g], [this, g](Direction d) {
            return d != Direction::Next || saiAgenda(g);
        });
    }
    setEnterHook(pgInicio, [this](Direction) { listaLojas(); });
    setLeaveHook(pgInicio, [this](Direction d) { return d != Direction::Next || saiInicio(); });
    setNextTarget(pgInicio, [this] { return pgJob[0]; });
    setEnterHook(pgValidacao, [this](Direction) { entraValidacao(); });
    setBackTarget(pgValidacao, [this] { return pgJob[3]; });
    // Reaching the end marks the job pages as skipped and hides the navigation buttons, leaving
    // the two buttons of the page itself. saiInicio takes the skip marks off again when a new
    // round begins.
    setEnterHook(pgFim, [this](Direction) {
        for (int g = 0; g < 4; ++g)
            setSkipped(pgJob[g], true);
        nextButton()->hide();
        backButton()->hide();
    });
    // Brings the buttons back for "Voltar ao início", which leaves this page through goTo.
    setLeaveHook(pgFim, [this](Direction) {
        nextButton()->show();
        backButton()->show();
        return true;
    });
    onCancel = [] { return true; };
    // Room for the embedded schedule register.
    setMinimumSize(860, 540);
    resize(960, 600);
    // Comes last, so that the hooks are in place when the first page is entered and its store list
    // is loaded.
    start();
}

void TfrmB2BGerenciamento::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        AbreAjudaAntiga(this);
        // F1 is used up here and does not reach the wizard's own key handling.
        return;
    }
    ui::Wizard::keyPressEvent(event);
}

QWidget *TfrmB2BGerenciamento::paginaInicio()
{
    auto *w = new QWidget;
    w->setObjectName(u"jvwipB2BInicio"_s);
    auto *l = new QVBoxLayout(w);
    l->addWidget(new QLabel(u"Escolha uma Filial / Loja. \nPara continuar, clique em Próximo."_s, w));
    wwdbgrdB2BParam = new QTableWidget(0, 6, w);
    wwdbgrdB2BParam->setObjectName(u"wwdbgrdB2BParam"_s);
    wwdbgrdB2BParam->setHorizontalHeaderLabels({u"Filial"_s, u"Loja"_s, u"Nome Loja"_s,
                                                u"Razão Social"_s, u"Lista Preço"_s, u"Ativo"_s});
    wwdbgrdB2BParam->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwdbgrdB2BParam->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwdbgrdB2BParam->setSelectionMode(QAbstractItemView::SingleSelection);
    wwdbgrdB2BParam->setAlternatingRowColors(true);
    wwdbgrdB2BParam->verticalHeader()->hide();
    wwdbgrdB2BParam->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    l->addWidget(wwdbgrdB2BParam, 1);
    return w;
}

// Builds the page of group g and keeps its widgets in paginas[g], where the other methods find
// them. The lambdas capture g by value, as the loop variable is gone by the time they run.
QWidget *TfrmB2BGerenciamento::paginaJob(int g)
{
    PaginaJob &p = paginas[g];
    const QString px = QString::fromLatin1(kPrefixos[g]);
    auto *w = new QWidget;
    w->setObjectName(u"jvwipB2BJob"_s + px);
    auto *l = new QVBoxLayout(w);
    auto *loja = new QFormLayout;
    p.loja = leitura(w, u"edtLoja"_s + px);
    p.id = leitura(w, u"edtIdLoja"_s + px);
    p.filial = leitura(w, u"edtFilial"_s + px);
    p.loja->setMinimumWidth(360);
    loja->addRow(u"Loja"_s, p.loja);
    loja->addRow(u"ID"_s, p.id);
    loja->addRow(u"Filial"_s, p.filial);
    l->addLayout(loja);
    auto *opcoes = new QHBoxLayout;
    p.pular = new QRadioButton(u"Pular Configuração"_s, w);
    p.novo = new QRadioButton(u"Novo"_s, w);
    p.altera = new QRadioButton(u"Altera"_s, w);
    p.pular->setObjectName(u"rdbPular"_s + px);
    p.novo->setObjectName(u"rdbNovo"_s + px);
    p.altera->setObjectName(u"rdbAltera"_s + px);
    // The three buttons share the parent w, so Qt lets only one of them be checked at a time.
    // clicked comes from the user alone; a setChecked in code has to call escolheOpcao itself.
    for (QRadioButton *r : {p.pular, p.novo, p.altera}) {
        opcoes->addWidget(r);
        connect(r, &QRadioButton::clicked, this, [this, g] { escolheOpcao(g); });
    }
    p.jobs = new QComboBox(w);
    p.jobs->setObjectName(u"dblkpJobs"_s + px);
    p.jobs->setMinimumWidth(300);
    opcoes->addWidget(p.jobs);
    opcoes->addStretch();
    l->addLayout(opcoes);
    connect(p.jobs, &QComboBox::activated, this, [this, g] { escolheJob(g); });
    p.cadastro = new QGroupBox(u"Cadastro Job"_s, w);
    p.cadastro->setObjectName(u"grpCadastroJob"_s + px);
    auto *f = new QFormLayout(p.cadastro);
    p.nome = new QLineEdit(p.cadastro);
    p.nome->setObjectName(u"edtNome"_s + px);
    p.nome->setMaxLength(60);
    p.nome->setMinimumWidth(360);
    // Turns the name into capitals while it is typed. setText moves the cursor to the end, so its
    // place is put back, or typing in the middle would jump. textEdited is not sent for setText,
    // so the handler does not call itself.
    connect(p.nome, &QLineEdit::textEdited, p.nome, [e = p.nome](const QString &t) {
        const int at = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(at);
    });
    p.integracao = new QComboBox(p.cadastro);
    p.integracao->setObjectName(u"dblkpIntegracao"_s + px);
    p.situacao = new QComboBox(p.cadastro);
    p.situacao->setObjectName(u"cbxSituacao"_s + px);
    // The item data, not the label, is what gets stored: "1" or "2" as text here, and 0 or 1 as
    // numbers for the contingency option. mostraJob looks the items up by the same values.
    p.situacao->addItem(u"Ativo"_s, u"1"_s);
    p.situacao->addItem(u"Inativo"_s, u"2"_s);
    p.contingencia = new QComboBox(p.cadastro);
    p.contingencia->setObjectName(u"cbxContingencia"_s + px);
    p.contingencia->addItem(u"Next Run"_s, 0);
    p.contingencia->addItem(u"Executar Agora"_s, 1);
    f->addRow(u"Nome"_s, p.nome);
    f->addRow(u"Integração"_s, p.integracao);
    f->addRow(u"Situação"_s, p.situacao);
    f->addRow(u"Opção Contingência"_s, p.contingencia);
    l->addWidget(p.cadastro);
    l->addStretch(1);
    return w;
}

QWidget *TfrmB2BGerenciamento::paginaValidacao()
{
    auto *w = new QWidget;
    w->setObjectName(u"jvwipB2BValid"_s);
    auto *l = new QVBoxLayout(w);
    const QString nomes[] = {u"Produtos"_s, u"Clientes"_s, u"Preços"_s, u"Pedido"_s};
    for (int g = 0; g < 4; ++g) {
        auto *caixa = new QGroupBox(nomes[g], w);
        auto *c = new QVBoxLayout(caixa);
        linhaJob[g] = new QLabel(caixa);
        linhaAgenda[g] = new QLabel(caixa);
        linhaJob[g]->setObjectName(u"lblJob"_s + QString::fromLatin1(kPrefixos[g]));
        linhaAgenda[g]->setObjectName(u"lblAgenda"_s + QString::fromLatin1(kPrefixos[g]));
        c->addWidget(linhaJob[g]);
        c->addWidget(linhaAgenda[g]);
        l->addWidget(caixa);
    }
    l->addStretch(1);
    return w;
}

QWidget *TfrmB2BGerenciamento::paginaFim()
{
    auto *w = new QWidget;
    w->setObjectName(u"jvwipB2BFim"_s);
    auto *l = new QHBoxLayout(w);
    auto *encerrar = new QPushButton(u"Encerrar"_s, w);
    encerrar->setObjectName(u"btnEncerrar"_s);
    auto *inicio = new QPushButton(u"Voltar ao início"_s, w);
    inicio->setObjectName(u"btnVoltarInicio"_s);
    l->addWidget(encerrar);
    l->addWidget(inicio);
    l->addStretch(1);
    // Goes through cancel(), where onCancel agrees at once, so no question is asked.
    connect(encerrar, &QPushButton::clicked, this, [this] { cancel(); });
    connect(inicio, &QPushButton::clicked, this, [this] { goTo(pgInicio); });
    return w;
}

// Loads the stores once and keeps them while the window lives, so coming back to the first page
// keeps the chosen row. An empty result is not remembered: the query runs again at the next entry.
void TfrmB2BGerenciamento::listaLojas()
{
    if (!lojas_.isEmpty())
        return;
    // The company's stores, active or not; the token is never read here.
    QSqlQuery q = db_.exec(
        u"SELECT P.COD_DIV, P.ID_LOJA, P.NOME_LOJA, D.RAZAO_SOCIAL, P.COD_LISTA_PRECO, P.ATIVO"
        " FROM B2B_PRESTASHOP_PARAMETROS P JOIN TDIVISAO D ON D.COD_EMP = P.COD_EMP AND"
        " D.COD_DIV = P.COD_DIV WHERE P.COD_EMP = ? ORDER BY P.COD_DIV, P.ID_LOJA"_s,
        {db::currentCompany()});
    wwdbgrdB2BParam->setRowCount(0);
    while (q.next()) {
        const QString filial = (q.value(0).toString() + u" - "_s + q.value(3).toString()).left(255);
        // Goes in step with the table rows: row r of the table is lojas_[r], and lojaEscolhida
        // relies on that. Sorting or filtering the table alone would pick the wrong store.
        lojas_.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), filial});
        const int r = wwdbgrdB2BParam->rowCount();
        wwdbgrdB2BParam->insertRow(r);
        const QString textos[] = {q.value(0).toString(), q.value(1).toString(),
                                  q.value(2).toString(), filial,
                                  q.value(4).toString(), q.value(5).toString()};
        for (int c = 0; c < 6; ++c)
            wwdbgrdB2BParam->setItem(r, c, new QTableWidgetItem(textos[c]));
    }
    if (!lojas_.isEmpty())
        wwdbgrdB2BParam->setCurrentCell(0, 0);
}

const TfrmB2BGerenciamento::Loja *TfrmB2BGerenciamento::lojaEscolhida() const
{
    const int r = wwdbgrdB2BParam->currentRow();
    // Null when no row is current, as in an empty table. The pointer leads into lojas_, so it must
    // not be kept across a change of that list.
    return r >= 0 && r < lojas_.size() ? &lojas_[r] : nullptr;
}

bool TfrmB2BGerenciamento::saiInicio()
{
    if (!lojaEscolhida()) {
        MensagemSistema(u"Para utilizar o Gerenciamento B2B, necessária ao menos\ruma loja"
                        " configurada! Operação cancelada."_s,
                        u"I"_s);
        return false;
    }
    // Undoes the skip marks set by the last page, so a second round can visit the job pages again.
    for (int g = 0; g < 4; ++g)
        setSkipped(pgJob[g], false);
    return true;
}

// Starts the page afresh at each entry, also when coming back to it: the store fields, the list of
// integrations and the choice "Pular Configuração" are set again, and edits not saved before are
// lost.
void TfrmB2BGerenciamento::entraJob(int g)
{
    PaginaJob &p = paginas[g];
    const Loja *loja = lojaEscolhida();
    p.loja->setText(loja ? loja->nome : QString());
    p.id->setText(loja ? QString::number(loja->idLoja) : QString());
    p.filial->setText(loja ? loja->filial : QString());
    p.pular->setChecked(true);
    p.integracoes = PRC_B2B_PRESTASHOP_GETDADOS_GERENC(db_, p.grupo);
    p.integracao->clear();
    for (const IntegracaoB2B &i : p.integracoes)
        p.integracao->addItem(i.NOME_PROCINT, i.ID_INTEGRACAO);
    // setChecked sends no clicked signal, so the choice is applied by hand; this hides the form
    // and clears emEdicao.
    escolheOpcao(g);
}

// Applies the radio button chosen in group g. Skipping leaves nothing to edit, a new job starts
// from defaults tied to the store, and changing one loads the store's jobs of this group and opens
// the first.
void TfrmB2BGerenciamento::escolheOpcao(int g)
{
    PaginaJob &p = paginas[g];
    const Loja *loja = lojaEscolhida();
    // Cleared before anything else, so that an early return can't leave an earlier job open for
    // saving.
    p.emEdicao = false;
    p.jobs->setVisible(p.altera->isChecked());
    p.cadastro->setVisible(!p.pular->isChecked());
    if (p.pular->isChecked() || !loja)
        return;
    if (p.novo->isChecked()) {
        p.job = JobB2B{};
        p.job.COD_DIV_INTEG = loja->codDiv;
        p.job.ID_LOJA_INTEG = loja->idLoja;
        // Proposes the first integration of the group, or 0 if there is none; 0 normally matches
        // no item and leaves the combo box blank.
        p.job.ID_INTEGRACAO = p.integracoes.isEmpty() ? 0 : p.integracoes.first().ID_INTEGRACAO;
        p.emEdicao = true;
        mostraJob(g);
        return;
    }
    p.lista = JobsLojaB2B(db_, loja->codDiv, loja->idLoja, p.grupo);
    {
        const QSignalBlocker bloqueio(p.jobs);
        p.jobs->clear();
        // Keeps the items in the order of p.lista, because escolheJob uses the combo index as the
        // list index. Adding the first item also makes it current, so the call below opens job 0,
        // or finds -1 if there are no jobs.
        for (const JobB2B &j : p.lista)
            p.jobs->addItem(j.NOME, j.ID_JOB);
    }
    p.job = p.lista.value(0);
    escolheJob(g);
}

void TfrmB2BGerenciamento::escolheJob(int g)
{
    PaginaJob &p = paginas[g];
    p.emEdicao = false;
    const int i = p.jobs->currentIndex();
    // A store without jobs in this group comes here: the form shows empty and disabled, and
    // emEdicao stays false, so Next saves nothing.
    if (i < 0 || i >= p.lista.size()) {
        p.job = JobB2B{};
        mostraJob(g);
        return;
    }
    p.job = p.lista[i];
    // Shown disabled first, so that the job is already visible behind the message that tells why
    // it can't be changed.
    mostraJob(g);
    if (const QString motivo = MotivoJobB2BBloqueado(p.job); !motivo.isEmpty()) {
        MensagemSistema(motivo, u"I"_s);
        return;
    }
    p.emEdicao = true;
    // Called a second time because emEdicao has changed, and mostraJob enables the form by it.
    mostraJob(g);
}

void TfrmB2BGerenciamento::mostraJob(int g)
{
    PaginaJob &p = paginas[g];
    p.nome->setText(p.job.NOME);
    // An integration that is not in the list gives -1 and a blank box, while the two lines below
    // fall back to the first item. A situation that matches neither "1" nor "2" thus shows as
    // "Ativo", and "1" is what saiJob would read back.
    p.integracao->setCurrentIndex(p.integracao->findData(p.job.ID_INTEGRACAO));
    p.situacao->setCurrentIndex(qMax(0, p.situacao->findData(p.job.SITUACAO_JOB)));
    p.contingencia->setCurrentIndex(qMax(0, p.contingencia->findData(p.job.OPCAO_CONTINGENCIA)));
    p.cadastro->setEnabled(p.emEdicao);
}

// Decides whether Next may leave the job page. Without a store it stays; with nothing in edit it
// passes without writing; otherwise the fields are copied into p.job and saved. A refusal,
// returned as text or thrown as Error, is shown and keeps the page open with emEdicao still true,
// so the user can correct and try again.
bool TfrmB2BGerenciamento::saiJob(int g)
{
    PaginaJob &p = paginas[g];
    if (!lojaEscolhida()) {
        MensagemSistema(u"Para utilizar o Gerenciamento B2B, necessária ao menos\ruma loja"
                        " configurada! Operação cancelada."_s,
                        u"I"_s);
        return false;
    }
    if (p.pular->isChecked() || !p.emEdicao)
        return true;
    p.job.NOME = p.nome->text();
    p.job.ID_INTEGRACAO = p.integracao->currentData().toInt();
    p.job.SITUACAO_JOB = p.situacao->currentData().toString();
    p.job.OPCAO_CONTINGENCIA = p.contingencia->currentData().toInt();
    QString recusa;
    try {
        recusa = GravaJobB2B(db_, p.job);
    } catch (const Error &erro) {
        recusa = erro.message();
    }
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return false;
    }
    // Hands the id to entraAgenda, which opens the schedule for this job; it is set only after a
    // save that was accepted.
    ultimoJob_ = p.job.ID_JOB;
    p.emEdicao = false;
    return true;
}

// Opens the schedule register inside the page for the job saved last. The window of an earlier
// visit is deleted first, so the page never holds two.
void TfrmB2BGerenciamento::entraAgenda(int g)
{
    if (ultimoJob_ <= 0)
        return;
    delete agendas[g].data();
    try {
        auto *janela = new TfrmCadAgendamentos(nullptr, &db_);
        // The properties tell the register who opened it, what to do and for which job; they are
        // set before the window is embedded.
        janela->setProperty("FormChamador", u"frmB2BGerenciamento"_s);
        janela->setProperty("Operacao", u"Alterar"_s);
        janela->setProperty("IdJob", ultimoJob_);
        // Stored before embedding, so that the handler below can delete the window if embedding
        // throws. If the constructor itself throws, the pointer is still null and the delete does
        // nothing.
        agendas[g] = janela;
        ui::EmbutaJanelaNaPagina(*janela, *step(pgAgenda[g]), {u"tlbButton"_s, u"stbPrincipal"_s});
    } catch (const std::exception &e) {
        // Error carries its own message text; for other exceptions what() is read as UTF-8.
        const auto *erro = dynamic_cast<const Error *>(&e);
        delete agendas[g].data();
        MensagemSistema(u"Erro ao abrir cadastro do agendamento. Msg Orig.: "_s +
                            (erro ? erro->message() : QString::fromUtf8(e.what())),
                        u"E"_s);
    }
}

bool TfrmB2BGerenciamento::saiAgenda(int g)
{
    // Without a window, for instance after a failed opening, or with nothing in edit, there is
    // nothing to lose and the page may be left.
    if (!agendas[g] || !agendas[g]->EmEdicao())
        return true;
    // Answering yes leaves the page and gives up the unsaved schedule; no stays on it.
    return ConfirmacaoSistema(u"Agendamento não foi salvo!\rCancelar operação?"_s, u"N"_s);
}

void TfrmB2BGerenciamento::entraValidacao()
{
    const Loja *loja = lojaEscolhida();
    if (!loja)
        return;
    const QStringList grupos = GruposIntegracaoB2B();
    for (int g = 0; g < 4; ++g) {
        // Asked once for each group with the store's division code; the store's own id takes no
        // part in it.
        const ValidacaoJobsB2B v = PRC_B2B_VALIDA_JOBS_OBG(db_, loja->codDiv, grupos[g]);
        const auto marca = [](QLabel *linha, const QString &msg, bool ok) {
            linha->setText((ok ? u"✔ Sucesso - "_s : u"✖ Incorreto - "_s) + msg);
            linha->setStyleSheet(ok ? u"color: green"_s : u"color: red"_s);
        };
        // Only the flag "N" marks a line as incorrect; another value, an empty one included, shows
        // as success in green. Job and schedule are judged apart, so one group can show one line
        // of each colour.
        marca(linhaJob[g], v.JOB_MSG, v.JOB_FLAG != u"N"_s);
        marca(linhaAgenda[g], v.AGEND_MSG, v.AGEND_FLAG != u"N"_s);
    }
}

} // namespace tarvo::salesforce
