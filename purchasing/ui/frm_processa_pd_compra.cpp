/*
 * Builds a purchase order from requisition items and from free items typed in, for one branch and
 * one supplier. Starting a run clears the form; the branch and the supplier must then each be
 * confirmed before the working pages open. Requisition items are marked in the database and read
 * back into two grids, while free items stay in memory until the save. preparando_ marks a run in
 * progress and entrando_ a free item being typed, and many handlers test them before acting.
 * Saving gathers everything into one structure, validates it with the password, processes it and
 * resets the form.
 */
#include "purchasing/ui/frm_processa_pd_compra.h"

#include "framework/core/dates.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/aprovacao_pedido_compra.h"
#include "purchasing/requisicao_compra.h"
#include "purchasing/ui/consultas_compras.h"
#include "purchasing/ui/frm_cons_cotacao.h"
#include "stock/product_helpers.h"
#include "stock/tdm_est.h"
#include "stock/ui/stock_windows.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>

namespace tarvo::purchasing {

namespace {

// The literals hold accented Portuguese text, so they are decoded as UTF-8; a Latin-1 conversion
// would garble them.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The parent owns the widget, so the raw pointers kept in the form's members are not deleted by
// hand. The same holds for botao and combo below.
QLineEdit *edit(QWidget *pai, const char *nome, bool somenteLeitura = false)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(S(nome));
    e->setReadOnly(somenteLeitura);
    return e;
}

QPushButton *botao(QWidget *pai, const char *nome, const char *texto)
{
    auto *b = new QPushButton(S(texto), pai);
    b->setObjectName(S(nome));
    return b;
}

// Letters typed in upper case (passwords, remark, seller).
void maiusculas(QLineEdit *e)
{
    // textEdited fires for the user's typing but not for setText, so the rewrite does not trigger
    // itself. setText moves the cursor to the end, hence the restore: typing in the middle of a
    // word would otherwise jump to the end after each letter.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &texto) {
        const int cursor = e->cursorPosition();
        e->setText(texto.toUpper());
        e->setCursorPosition(cursor);
    });
}

QComboBox *combo(QWidget *pai, const char *nome, const QStringList &itens = {})
{
    auto *c = new QComboBox(pai);
    c->setObjectName(S(nome));
    c->addItems(itens);
    return c;
}

} // namespace

// The order of the steps matters: the pages must exist before LimpaProcessamento clears their
// fields, and the user's role must be known before the title and name are set. LimpaProcessamento
// leaves edtNome alone, so the name set here outlasts each run.
TfrmProcessaPDCompra::TfrmProcessaPDCompra(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), dm_(db), livres_(db), marcados_(db), cotacoes_(db),
      itensCota_(db)
{
    setObjectName(S("frmProcessaPDCompra"));
    setWindowTitle(S(":: Processar Pedido de Compra ::"));
    // This form connects only new, save and cancel, and hides these other inherited actions.
    for (QAction *a : {actAlterar, actExcluir, actPesquisar, actGrid, actLocalizar})
        a->setVisible(false);
    connect(actNovo, &QAction::triggered, this, [this] { ui::guarded([this] { actNovoExecute(); }); });
    connect(actSalvar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
    connect(actCancelar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actCancelarExecute(); }); });

    // Installed on the body before montaCabecalho, which fetches it back through body()->layout()
    // to add the header. That call also comes before the tabs are added, which puts the header
    // above them.
    auto *principal = new QVBoxLayout(body());
    principal->setContentsMargins(4, 4, 4, 4);
    montaCabecalho();
    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(S("pgcPrincipal"));
    principal->addWidget(pgcPrincipal, 1);
    // The approved-quotations page exists, hidden and disabled: the save never reads it.
    tbsCotacoesAprovadas = new QWidget(pgcPrincipal);
    // Being added first gives this page tab index 0. The loops that open and close the pages start
    // at 1 for that reason, so a page inserted ahead of it would shift them.
    tbsCotacoesAprovadas->setObjectName(S("tbsCotacoesAprovadas"));
    pgcPrincipal->addTab(tbsCotacoesAprovadas, S("   Cotações Aprovadas   "));
    pgcPrincipal->setTabVisible(0, false);
    pgcPrincipal->setTabEnabled(0, false);
    montaCotacoesAprovadas();
    montaItensSemCota();
    montaAvulsos();
    montaInformacoes();

    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    codUser_ = user.userCode;
    const int empresa = db::currentCompany();
    // A user can be an authoriser, a buyer or both, and the authoriser role wins. An authoriser
    // picks the order's buyer from a list on the page; otherwise the user's own COD_COMPRADOR,
    // kept in comprador_, goes on the order.
    const AutorizadorUsuario aut = AutorizadorDoUsuario(db_, empresa, codUser_);
    dm_.VerificaComprador(empresa, codUser_);
    const bool comprador = !dm_.adodtsVerifComprador.IsEmpty();
    if (comprador)
        comprador_ = dm_.adodtsVerifComprador.FieldByName(S("COD_COMPRADOR")).AsInteger();
    autorizador_ = aut.encontrado;
    LimpaProcessamento();
    actNovo->setEnabled(true);
    actSalvar->setEnabled(false);
    actCancelar->setEnabled(false);
    // With neither role all three actions go off, so nothing in the window can start a run, and
    // the handlers that test preparando_ return at once.
    if (!aut.encontrado && !comprador) {
        MensagemSistema(S("Seu usuário não possui privilégios de comprador e/ou autorizador!\r"
                          "Operações do formulário serão desabilitadas."),
                        S("E"));
        for (QAction *a : {actNovo, actSalvar, actCancelar})
            a->setEnabled(false);
    } else if (aut.encontrado) {
        grbComprador->setTitle(S("Autorizador"));
        edtNome->setText(aut.nome);
    } else {
        edtNome->setText(dm_.adodtsVerifComprador.FieldByName(S("NOME")).AsString());
    }
    FormShow();
}

// The callbacks capture this and use db_. They are removed before the members are destroyed, so a
// dataset being torn down cannot call back into a form that is partly gone.
TfrmProcessaPDCompra::~TfrmProcessaPDCompra()
{
    livres_.OnCalcFields = nullptr;
    marcados_.OnCalcFields = nullptr;
}

void TfrmProcessaPDCompra::montaCabecalho()
{
    auto *topo = new QHBoxLayout;
    grbFilial = new QGroupBox(S("Filial"), body());
    grbFilial->setObjectName(S("grbFilial"));
    auto *gFilial = new QGridLayout(grbFilial);
    dblckFilial = combo(grbFilial, "dblckFilial");
    dblckFilial->setMinimumWidth(180);
    btnConfirmaFilial = botao(grbFilial, "btnConfirmaFilial", "Confirma Filial");
    btnAlteraFilial = botao(grbFilial, "btnAlteraFilial", "Altera Filial");
    gFilial->addWidget(dblckFilial, 0, 0, 1, 2);
    gFilial->addWidget(btnConfirmaFilial, 1, 0);
    gFilial->addWidget(btnAlteraFilial, 1, 1);
    topo->addWidget(grbFilial);

    grbFornecedor = new QGroupBox(S("Fornecedor"), body());
    grbFornecedor->setObjectName(S("grbFornecedor"));
    auto *gForn = new QGridLayout(grbFornecedor);
    edtCodForn = edit(grbFornecedor, "edtCodForn");
    // Accepts digits only, or nothing at all. A number too large for an int converts to 0, and
    // edtCodFornExit then treats it like a blank field.
    edtCodForn->setValidator(new QRegularExpressionValidator(QRegularExpression(S("\\d*")),
                                                             edtCodForn));
    edtCodForn->setMaximumWidth(70);
    btnPesqForn = botao(grbFornecedor, "btnPesqForn", "...");
    btnPesqForn->setMaximumWidth(30);
    edtNomeForn = edit(grbFornecedor, "edtNomeForn", true);
    edtContato = edit(grbFornecedor, "edtContato", true);
    edtEmail = edit(grbFornecedor, "edtEmail", true);
    edtFones = edit(grbFornecedor, "edtFones", true);
    btnConfirmaForn = botao(grbFornecedor, "btnConfirmaForn", "Confirma Fornecedor");
    btnAlteraForn = botao(grbFornecedor, "btnAlteraForn", "Altera Fornecedor");
    gForn->addWidget(edtCodForn, 0, 0);
    gForn->addWidget(btnPesqForn, 0, 1);
    gForn->addWidget(edtNomeForn, 0, 2, 1, 3);
    gForn->addWidget(new QLabel(S("Contato/Vendedor"), grbFornecedor), 1, 0, 1, 2);
    gForn->addWidget(edtContato, 1, 2);
    gForn->addWidget(new QLabel(S("E-mail"), grbFornecedor), 1, 3);
    gForn->addWidget(edtEmail, 1, 4);
    gForn->addWidget(new QLabel(S("Telefones"), grbFornecedor), 2, 0, 1, 2);
    gForn->addWidget(edtFones, 2, 2);
    gForn->addWidget(btnConfirmaForn, 2, 3);
    gForn->addWidget(btnAlteraForn, 2, 4);
    topo->addWidget(grbFornecedor, 1);

    grbComprador = new QGroupBox(S("Comprador"), body());
    grbComprador->setObjectName(S("grbComprador"));
    auto *gComp = new QGridLayout(grbComprador);
    edtNome = edit(grbComprador, "edtNome", true);
    edtSenha = edit(grbComprador, "edtSenha");
    edtSenha->setEchoMode(QLineEdit::Password);
    maiusculas(edtSenha);
    gComp->addWidget(new QLabel(S("Nome"), grbComprador), 0, 0);
    gComp->addWidget(edtNome, 0, 1);
    gComp->addWidget(new QLabel(S("Senha"), grbComprador), 1, 0);
    gComp->addWidget(edtSenha, 1, 1);
    topo->addWidget(grbComprador);
    qobject_cast<QVBoxLayout *>(body()->layout())->addLayout(topo);

    connect(btnConfirmaFilial, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { ConfirmaFilial(); }); });
    connect(btnAlteraFilial, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { AlteraFilial(); }); });
    connect(btnConfirmaForn, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { ConfirmaFornecedor(); }); });
    connect(btnAlteraForn, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { AlteraFornecedor(); }); });
    // Puts 0 in the code and runs the exit routine by hand, because 0 makes that routine open the
    // supplier picker instead of reading a typed code.
    connect(btnPesqForn, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            edtCodForn->setText(S("0"));
            edtCodFornExit();
        });
    });
    // The exit routine is driven by eventFilter, which can see why the focus left the field and
    // ignore the cases where the user did not leave it.
    edtCodForn->installEventFilter(this);
}

namespace {

// The approved-quotation list's columns, copied from the chosen quotation.
const char *const kColunasAprovadas[] = {
    "COD_EMP",       "COD_DIV",          "COD_COTACAO",   "COD_LOTE_COTA",   "COD_COMPRADOR",
    "DATA_VALIDADE", "FLAG",             "CPG",           "DATA_PREV_ENTREGA", "VR_TOTAL",
    "VR_FRETE",      "VR_DESCONTO",      "VR_EMBALAGEM",  "VR_IPI",          "VR_ICMS",
    "VR_ICMS_ST",    "VR_PIS",           "VR_COFINS",     "VR_TOTAL_IMPOSTO", "VR_TOTAL_LIQ",
    "VR_TOTAL_DIFER", "FRETE_POR_CONTA"};

} // namespace

// Row n of dbgCotaDispo stands for aprovadas_[n], and selecting a row loads that quotation's items
// into the lower grid through abreItensCota. kColunasAprovadas drives both the headings here and
// the cells in ConfirmaCotacao, so changing its order moves both together.
void TfrmProcessaPDCompra::montaCotacoesAprovadas()
{
    auto *v = new QVBoxLayout(tbsCotacoesAprovadas);
    auto *grb = new QGroupBox(S("Cotações Disponíveis"), tbsCotacoesAprovadas);
    grb->setObjectName(S("grbCotacoesDisponiveis"));
    auto *g = new QGridLayout(grb);
    edtCotacao = edit(grb, "edtCotacao");
    edtCotacao->setValidator(new QRegularExpressionValidator(QRegularExpression(S("\\d*")),
                                                             edtCotacao));
    btnPesqCotacao = botao(grb, "btnPesqCotacao", "...");
    btnPesqCotacao->setMaximumWidth(30);
    edtDataCot = edit(grb, "edtDataCot", true);
    edtUsuarioCot = edit(grb, "edtUsuarioCot", true);
    edtCompradorCot = edit(grb, "edtCompradorCot", true);
    edtFilialCot = edit(grb, "edtFilialCot", true);
    btnConfirmaCotacao = botao(grb, "btnConfirmaCotacao", "OK");
    btnConfirmaCotacao->setToolTip(S("Confirma Lote"));
    int coluna = 0;
    // Each pair fills one column, caption in row 0 and widget in row 1. The two buttons carry
    // blank captions so that they take a column like the fields do.
    for (const auto &[titulo, campo] : QList<std::pair<const char *, QWidget *>>{
             {"Cotação", edtCotacao}, {"", btnPesqCotacao}, {"Data", edtDataCot},
             {"Usuário", edtUsuarioCot}, {"Comprador", edtCompradorCot},
             {"Filial", edtFilialCot}, {"", btnConfirmaCotacao}}) {
        g->addWidget(new QLabel(S(titulo), grb), 0, coluna);
        g->addWidget(campo, 1, coluna++);
    }
    v->addWidget(grb);
    dbgCotaDispo = new QTableWidget(0, int(std::size(kColunasAprovadas)), tbsCotacoesAprovadas);
    dbgCotaDispo->setObjectName(S("dbgCotaDispo"));
    QStringList titulos;
    for (const char *c : kColunasAprovadas)
        titulos << S(c);
    dbgCotaDispo->setHorizontalHeaderLabels(titulos);
    dbgCotaDispo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgCotaDispo->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(dbgCotaDispo, 1);
    // The expanded row: the quotation's items that are not cancelled.
    dbgItensCota = new QTableView(tbsCotacoesAprovadas);
    dbgItensCota->setObjectName(S("dbgItensCota"));
    auto *modelo = new db::DatasetModel(&itensCota_, this);
    modelo->setReadOnly(true);
    dbgItensCota->setModel(modelo);
    v->addWidget(dbgItensCota, 1);
    connect(dbgCotaDispo, &QTableWidget::currentCellChanged, this,
            [this] { ui::guarded([this] { abreItensCota(); }); });
    connect(btnPesqCotacao, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { PesquisaCotacao(); }); });
    connect(btnConfirmaCotacao, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { ConfirmaCotacao(); }); });
    edtCotacao->installEventFilter(this);
}

// Hands the dataset itself to the search dialog and then judges the choice by whether that dataset
// holds a row. Closing it first means a dialog left without opening a query counts as no choice:
// the field gets 0 and the details are blanked.
void TfrmProcessaPDCompra::PesquisaCotacao()
{
    if (!preparando_)
        return;
    FiltroCotacoesEscolhidas f;
    f.empresa = db::currentCompany();
    f.filial = filial_;
    f.fornecedor = fornecedor_;
    f.comprador = comprador_;
    cotacoes_.Close();
    TfrmConsCotacao consulta(cotacoes_, f, this);
    consulta.ShowModal();
    const bool escolheu = cotacoes_.Active() && !cotacoes_.IsEmpty();
    edtCotacao->setText(escolheu ? cotacoes_.FieldByName(S("COD_COTACAO")).AsString() : S("0"));
    mostraCotacao();
}

// Blank or 0 opens the search. A typed number is looked up directly, limited to the same company,
// branch, supplier and buyer that the search uses, so a quotation of another supplier is reported
// as not found.
void TfrmProcessaPDCompra::edtCotacaoExit()
{
    if (!preparando_)
        return;
    cotacoes_.Close();
    const QString texto = edtCotacao->text().trimmed();
    if (texto.isEmpty() || texto == QLatin1String("0")) {
        PesquisaCotacao();
        return;
    }
    FiltroCotacoesEscolhidas f;
    f.empresa = db::currentCompany();
    f.filial = filial_;
    f.fornecedor = fornecedor_;
    f.comprador = comprador_;
    f.texto = texto;
    f.semelhanca = false;
    QVariantList valores;
    cotacoes_.setSql(SqlCotacoesEscolhidas(f, valores));
    cotacoes_.setParams(valores);
    cotacoes_.Open();
    // Runs before the empty test, so a number that is not found also blanks the details of the
    // previous quotation.
    mostraCotacao();
    if (cotacoes_.IsEmpty()) {
        MensagemSistema(S("Cotação informada não encontrada!"), S("I"));
        edtCotacao->setFocus();
    }
}

// The active test comes first because limpaAprovadas calls this right after closing the dataset,
// when there is no row to read. In that case each detail field is set to an empty text.
void TfrmProcessaPDCompra::mostraCotacao()
{
    const bool achou = cotacoes_.Active() && !cotacoes_.IsEmpty();
    auto campo = [&](const char *nome) {
        return achou ? cotacoes_.FieldByName(S(nome)).AsString() : QString();
    };
    edtDataCot->setText(achou ? cotacoes_.FieldByName(S("DATA")).AsDateTime().toString(
                                    S("dd/MM/yyyy"))
                              : QString());
    edtUsuarioCot->setText(campo("USUARIO_CADASTRO"));
    edtCompradorCot->setText(campo("COD_COMPRADOR"));
    edtFilialCot->setText(campo("COD_DIV"));
}

void TfrmProcessaPDCompra::ConfirmaCotacao()
{
    if (!preparando_ || !cotacoes_.Active() || cotacoes_.IsEmpty())
        return;
    const int linha = dbgCotaDispo->rowCount();
    dbgCotaDispo->insertRow(linha);
    int coluna = 0;
    for (const char *c : kColunasAprovadas)
        dbgCotaDispo->setItem(linha, coluna++,
                              new QTableWidgetItem(cotacoes_.FieldByName(S(c)).AsString()));
    // The code is appended before the new row becomes current: setCurrentCell fires
    // currentCellChanged, and abreItensCota then reads aprovadas_ at that row. The other way round
    // it would find no code and show no items.
    aprovadas_ << cotacoes_.FieldByName(S("COD_COTACAO")).AsInteger();
    dbgCotaDispo->setCurrentCell(linha, 0);
}

void TfrmProcessaPDCompra::abreItensCota()
{
    // Closed before the row is checked, so without a valid row the lower grid ends up empty
    // instead of keeping the previous quotation's items.
    itensCota_.Close();
    const int linha = dbgCotaDispo->currentRow();
    if (linha < 0 || linha >= aprovadas_.size())
        return;
    itensCota_.setSql(S("SELECT I.ITEM, I.COD_PROD, P.DESCRICAO, I.UNID, I.QTD, I.VR_UNIT, "
                        "I.VR_TOTAL FROM CC_COTACAO_ITEM I LEFT JOIN CE_PRODUTOS P ON "
                        "P.COD_EMP = I.COD_EMP AND P.COD_PROD = I.COD_PROD WHERE I.COD_EMP = ? "
                        "AND I.COD_COTACAO = ? AND I.CANCELADO = 'N' ORDER BY I.ITEM"));
    itensCota_.setParams({db::currentCompany(), aprovadas_.at(linha)});
    itensCota_.Open();
}

void TfrmProcessaPDCompra::limpaAprovadas()
{
    // Emptied before the table: dropping the rows can move the current cell and call
    // abreItensCota, which then finds no code for the row and stops.
    aprovadas_.clear();
    dbgCotaDispo->setRowCount(0);
    itensCota_.Close();
    cotacoes_.Close();
    edtCotacao->clear();
    mostraCotacao();
}

// The upper grid lists the free requisition items and the lower one those marked for this order;
// one loop gives both the same columns and calculated fields. The arrows move the current row
// between them by changing its mark in the database and reloading both grids.
void TfrmProcessaPDCompra::montaItensSemCota()
{
    tbsItensSemCota = new QWidget(pgcPrincipal);
    tbsItensSemCota->setObjectName(S("tbsItensSemCota"));
    pgcPrincipal->addTab(tbsItensSemCota, S("   Fazer Cotação \"N\"   "));
    auto *v = new QVBoxLayout(tbsItensSemCota);
    auto *grbPesquisa = new QGroupBox(S("Pesquisa"), tbsItensSemCota);
    grbPesquisa->setObjectName(S("grbPesquisa"));
    auto *h = new QGridLayout(grbPesquisa);
    mskDtIni = criaEditData(grbPesquisa, S("mskDtIni"));
    mskDtFim = criaEditData(grbPesquisa, S("mskDtFim"));
    for (QLineEdit *e : {mskDtIni, mskDtFim}) {
        // In a Qt input mask 9 is a required digit and 0 an optional one, so day and month need
        // both digits while the year may be left short. The underscore after the semicolon is the
        // character shown for a gap.
        e->setInputMask(S("99/99/00;_"));
        e->setMinimumWidth(80);
    }
    // The position in the list is used as the filter value: "2 - Urgente" is index 2. Reordering
    // or inserting entries, here or in cbbFinalidade, would change what CarregaItensRequisicao
    // asks for.
    cbbPrioridade = combo(grbPesquisa, "cbbPrioridade",
                          {S("0 - Todas"), S("1 - Normal"), S("2 - Urgente"),
                           S("3 - Urgentíssima")});
    cbbFinalidade = combo(grbPesquisa, "cbbFinalidade",
                          {S("0 - Todas"), S("1 - Estoque"), S("2 - Revenda"),
                           S("3 - Uso/Consumo"), S("4 - Produção")});
    dblckCentroCusto = combo(grbPesquisa, "dblckCentroCusto");
    dblckCentroCusto->setMinimumWidth(200);
    dblckCentroCusto->installEventFilter(this);
    btnPesquisar = botao(grbPesquisa, "btnPesquisar", "Pesquisar");
    int coluna = 0;
    for (const auto &[titulo, campo] : QList<std::pair<const char *, QWidget *>>{
             {"Data Inicial", mskDtIni}, {"Data Final", mskDtFim},
             {"Prioridade", cbbPrioridade}, {"Finalidade", cbbFinalidade},
             {"Centro de Custo", dblckCentroCusto}}) {
        h->addWidget(new QLabel(S(titulo), grbPesquisa), 0, coluna);
        h->addWidget(campo, 1, coluna++);
    }
    h->setColumnStretch(4, 1);
    // The five filters take columns 0 to 4, so coluna is 5 here and the button lands to the right
    // of the last one.
    h->addWidget(btnPesquisar, 1, coluna);
    v->addWidget(grbPesquisa);

    const QList<db::DatasetModel::Column> colunas{
        {S("COD_REQ"), S("Cód. Requisição")}, {S("ITEM"), S("Item")},
        {S("COD_PROD_EXIB"), S("Cód. Produto")}, {S("DESCRICAO"), S("Descrição")},
        {S("UNID"), S("Unid.")}, {S("QTD"), S("Qtd")},
        {S("DIAS_P_ENTREGA"), S("Dias P/Entrega")}, {S("OBS"), S("Observação")},
        {S("SUJ_CQ"), S("Suj. Controle Qualidade")}, {S("PRIORIDADE_DESC"), S("Prioridade")},
        {S("FINALIDADE_DESC"), S("Finalidade")}, {S("COTACAO_DESC"), S("Cotação")}};
    const int empresa = db::currentCompany();
    for (auto [grade, lista, nome] :
         {std::tuple{&dbgLivres, &livres_, "dbgLivres"},
          std::tuple{&dbgMarcados, &marcados_, "dbgMarcados"}}) {
        // Filled by OnCalcFields below from COD_PROD, so the requisition query has to return that
        // column; linhaDe reads it as well.
        lista->addCalculatedText("COD_PROD_EXIB", 30);
        // Left empty, as the requisition grids show them.
        for (const char *vazio : {"SUJ_CQ", "PRIORIDADE_DESC", "FINALIDADE_DESC", "COTACAO_DESC"})
            lista->addCalculatedText(vazio, 1);
        // Looks up the display code for each calculated row, so its cost grows with the number of
        // rows. The company is the one read when the page was built. Because the lambda captures
        // this, the destructor removes it.
        lista->OnCalcFields = [this, empresa](db::Dataset &d) {
            d.FieldByName(S("COD_PROD_EXIB"))
                .SetValue(stock::RetornaCodigoProdutoExibicao(
                    db_, empresa, d.FieldByName(S("COD_PROD")).AsInteger()));
        };
        *grade = new QTableView(tbsItensSemCota);
        (*grade)->setObjectName(S(nome));
        auto *modelo = new db::DatasetModel(lista, this);
        modelo->setColumns(colunas);
        modelo->setReadOnly(true);
        (*grade)->setModel(modelo);
        (*grade)->setSelectionBehavior(QAbstractItemView::SelectRows);
        db::Dataset *dados = lista;
        // Connected after setModel, which gives the view a new selection model. Grid rows count
        // from 0 and dataset records from 1, so row 0 becomes record 1. This keeps the dataset on
        // the row the user picked, which is the one MoveBaixo and MoveCima act on.
        connect((*grade)->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [dados](const QModelIndex &atual) {
                    if (atual.isValid() && dados->Active())
                        dados->SetRecNo(atual.row() + 1);
                });
    }
    spbBaixo = botao(tbsItensSemCota, "spbBaixo", "▼");
    spbCima = botao(tbsItensSemCota, "spbCima", "▲");
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(spbBaixo);
    botoes->addWidget(spbCima);
    botoes->addStretch();
    v->addWidget(dbgLivres, 1);
    v->addLayout(botoes);
    v->addWidget(dbgMarcados, 1);
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { PesquisaItens(); }); });
    connect(spbBaixo, &QPushButton::clicked, this, [this] { ui::guarded([this] { MoveBaixo(); }); });
    connect(spbCima, &QPushButton::clicked, this, [this] { ui::guarded([this] { MoveCima(); }); });
}

// Free items are typed into one line of fields backed by item_ and reach the list avulsos_ only
// through actSalvar_Item. They are written nowhere else until the order itself is processed.
void TfrmProcessaPDCompra::montaAvulsos()
{
    tbsItensAvulsos = new QWidget(pgcPrincipal);
    tbsItensAvulsos->setObjectName(S("tbsItensAvulsos"));
    pgcPrincipal->addTab(tbsItensAvulsos, S("      Itens Avulsos     "));
    auto *v = new QVBoxLayout(tbsItensAvulsos);
    auto *barra = new QToolBar(tbsItensAvulsos);
    barra->setObjectName(S("tlbItens"));
    actNovo_Item = barra->addAction(S("Incluir"));
    actAlterar_Item = barra->addAction(S("Alterar"));
    actSalvar_Item = barra->addAction(S("Salvar"));
    actCancelar_Item = barra->addAction(S("Cancelar"));
    actExcluir_Item = barra->addAction(S("Excuir"));
    v->addWidget(barra);
    auto *g = new QGridLayout;
    edtProduto = edit(tbsItensAvulsos, "edtProduto", true);
    btnPesqProd = botao(tbsItensAvulsos, "btnPesqProd", "...");
    btnPesqProd->setMaximumWidth(30);
    edtDescricao = edit(tbsItensAvulsos, "edtDescricao", true);
    dblckUnidade = combo(tbsItensAvulsos, "dblckUnidade");
    edtQuantidade = edit(tbsItensAvulsos, "edtQuantidade");
    edtVrUnit = edit(tbsItensAvulsos, "edtVrUnit");
    edtVrTotal = edit(tbsItensAvulsos, "edtVrTotal", true);
    const QList<std::pair<const char *, QWidget *>> campos{
        {"Produto", edtProduto}, {"Descrição", edtDescricao}, {"Unidade", dblckUnidade},
        {"Quantidade", edtQuantidade}, {"Vlr. Unitário", edtVrUnit},
        {"Valor Total", edtVrTotal}};
    int coluna = 0;
    for (const auto &[titulo, campo] : campos) {
        g->addWidget(new QLabel(S(titulo), tbsItensAvulsos), 0, coluna);
        g->addWidget(campo, 1, coluna);
        // The product takes two columns, 0 for its text and 1 for the search button. The second
        // increment then puts the description in column 2 and the unit in column 3.
        if (campo == edtProduto)
            g->addWidget(btnPesqProd, 1, ++coluna);
        ++coluna;
    }
    g->setColumnStretch(3, 1);
    v->addLayout(g);
    dbgAvulsos = new QTableWidget(0, 7, tbsItensAvulsos);
    dbgAvulsos->setObjectName(S("dbgAvulsos"));
    dbgAvulsos->setHorizontalHeaderLabels({S("Item"), S("Produto"), S("Descrição"), S("Unidade"),
                                           S("Qtde."), S("Valor Unit."), S("Valor Total")});
    dbgAvulsos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgAvulsos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgAvulsos->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    v->addWidget(dbgAvulsos, 1);

    const QList<std::pair<QAction *, void (TfrmProcessaPDCompra::*)()>> acoes{
        {actNovo_Item, &TfrmProcessaPDCompra::actNovo_ItemExecute},
        {actAlterar_Item, &TfrmProcessaPDCompra::actAlterar_ItemExecute},
        {actSalvar_Item, &TfrmProcessaPDCompra::actSalvar_ItemExecute},
        {actCancelar_Item, &TfrmProcessaPDCompra::actCancelar_ItemExecute},
        {actExcluir_Item, &TfrmProcessaPDCompra::actExcluir_ItemExecute}};
    for (const auto &par : acoes) {
        // Taken out of the pair and captured by value, because acoes is a local list that is gone
        // by the time an action fires.
        const auto rotina = par.second;
        connect(par.first, &QAction::triggered, this, [this, rotina] {
            ui::guarded([this, rotina] {
                // Every item action shows its page first.
                pgcPrincipal->setCurrentWidget(tbsItensAvulsos);
                (this->*rotina)();
            });
        });
    }
    connect(btnPesqProd, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actPesqProdExecute(); }); });
    // edtDescricao is read-only but stays enabled, because eventFilter uses its focus to reload
    // the product. Watching all four also lets Enter move from one field to the next.
    for (QWidget *w : std::initializer_list<QWidget *>{edtDescricao, dblckUnidade, edtQuantidade,
                                                       edtVrUnit})
        w->installEventFilter(this);
    estadoItem(false);
}

void TfrmProcessaPDCompra::montaInformacoes()
{
    tbsInfAdicionais = new QWidget(pgcPrincipal);
    tbsInfAdicionais->setObjectName(S("tbsInfAdicionais"));
    pgcPrincipal->addTab(tbsInfAdicionais, S(" Informações Adicionais "));
    auto *g = new QGridLayout(tbsInfAdicionais);
    edtObs = edit(tbsInfAdicionais, "edtObs");
    edtObs->setMaxLength(20);
    maiusculas(edtObs);
    // Read-only because the user does not type it: ConfirmaFornecedor copies it from the
    // supplier's record, cut to the same 20 characters.
    edtVendedor = edit(tbsInfAdicionais, "edtVendedor", true);
    edtVendedor->setMaxLength(20);
    mskPrevEntrega = criaEditData(tbsInfAdicionais, S("mskPrevEntrega"));
    dblckCPG = combo(tbsInfAdicionais, "dblckCPG");
    grbCompradorInf = new QGroupBox(S("Comprador"), tbsInfAdicionais);
    grbCompradorInf->setObjectName(S("grbCompradorInf"));
    auto *h = new QHBoxLayout(grbCompradorInf);
    dblckComprador = combo(grbCompradorInf, "dblckComprador");
    dblckComprador->setMinimumWidth(220);
    h->addWidget(dblckComprador);
    chkRecebParcial = new QCheckBox(S("Permitido Recebimentos Parciais"), tbsInfAdicionais);
    chkRecebParcial->setObjectName(S("chkRecebParcial"));
    int linha = 0;
    for (const auto &[titulo, campo] : QList<std::pair<const char *, QWidget *>>{
             {"Observação", edtObs}, {"Vendedor", edtVendedor},
             {"Previsão de Entrega", mskPrevEntrega}, {"Cond.Pagto", dblckCPG}}) {
        g->addWidget(new QLabel(S(titulo), tbsInfAdicionais), linha, 0);
        g->addWidget(campo, linha++, 1);
    }
    // The loop used rows 0 to 3, so the buyer group takes row 4 and the check box row 5. That
    // leaves linha at 6 for the stretch that pushes everything to the top.
    g->addWidget(grbCompradorInf, linha++, 0, 1, 2);
    g->addWidget(chkRecebParcial, linha++, 0, 1, 2);
    g->setRowStretch(linha, 1);
    g->setColumnStretch(2, 1);
}

// Loads the two lists that do not depend on the confirmed branch. The constructor calls it once,
// after LimpaProcessamento, and a new run does not call it again, so a reset may deselect these
// lists but must not empty them.
void TfrmProcessaPDCompra::FormShow()
{
    dblckFilial->clear();
    db::Dataset filiais(db_);
    dm_.AbreFiliaisUsuario(0, filiais);
    for (filiais.First(); !filiais.Eof(); filiais.Next())
        dblckFilial->addItem(filiais.FieldByName(S("FILIAL")).AsString(),
                             filiais.FieldByName(S("COD_DIV")).AsInteger());
    // Adding to an empty combo selects its first entry. Removing that selection makes the user
    // choose, and ConfirmaFilial takes -1 to mean that no branch was given.
    dblckFilial->setCurrentIndex(-1);
    dblckCPG->clear();
    QSqlQuery q = db_.exec(S("SELECT COD_PAGTO, DESCRICAO FROM TCPG WHERE COD_EMP = ? ORDER BY "
                             "DESCRICAO, COD_PAGTO"),
                           {db::currentCompany()});
    while (q.next())
        dblckCPG->addItem(q.value(1).toString(), q.value(0).toInt());
    dblckCPG->setCurrentIndex(-1);
}

// Returns the form to its idle state, for the constructor, a cancel, a new run and a successful
// save alike. It writes nothing to the database: the marks on requisition items are released
// separately, in actNovoExecute and AlteraFilial.
void TfrmProcessaPDCompra::LimpaProcessamento()
{
    // Cleared first because disabling a focused field below moves the focus on, which can reach
    // the exit routines through eventFilter. With no run active they return at once instead of
    // opening a search.
    preparando_ = false;
    for (QWidget *w : std::initializer_list<QWidget *>{grbFilial, grbFornecedor, grbComprador})
        w->setEnabled(false);
    pgcPrincipal->setCurrentWidget(tbsItensSemCota);
    for (int i = 1; i < pgcPrincipal->count(); ++i)
        pgcPrincipal->widget(i)->setEnabled(false);
    edtSenha->clear();
    limpaAprovadas();
    avulsos_.clear();
    entrando_ = false;
    limpaItem();
    mostraAvulsos();
    estadoItem(false);
    livres_.Close();
    marcados_.Close();
    filial_ = 0;
    fornecedor_ = 0;
    for (QLineEdit *e : {edtCodForn, edtNomeForn, edtContato, edtEmail, edtFones, edtObs,
                         edtVendedor, mskPrevEntrega, mskDtIni, mskDtFim})
        e->clear();
    dblckFilial->setCurrentIndex(-1);
    dblckCPG->setCurrentIndex(-1);
    // This list and the buyers are emptied, unlike the branch and payment lists, because
    // ConfirmaFilial fills both again.
    dblckCentroCusto->clear();
    dblckComprador->clear();
    cbbPrioridade->setCurrentIndex(0);
    cbbFinalidade->setCurrentIndex(0);
    chkRecebParcial->setChecked(false);
}

// One button of each confirm and change pair is enabled at a time. The state of the confirm button
// is also the only record of whether its step is done, and habilitaPaginas reads it, so code that
// changes one button must change the other.
void TfrmProcessaPDCompra::PreparaProcessamento()
{
    LimpaProcessamento();
    preparando_ = true;
    grbFilial->setEnabled(true);
    dblckFilial->setEnabled(true);
    btnConfirmaFilial->setEnabled(true);
    btnAlteraFilial->setEnabled(false);
    grbFornecedor->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodForn, btnPesqForn, btnConfirmaForn})
        w->setEnabled(true);
    btnAlteraForn->setEnabled(false);
    grbComprador->setEnabled(true);
    // The buyer is chosen on the page only by an authoriser.
    grbCompradorInf->setVisible(autorizador_);
}

void TfrmProcessaPDCompra::actNovoExecute()
{
    actNovo->setEnabled(false);
    actSalvar->setEnabled(true);
    actCancelar->setEnabled(true);
    PreparaProcessamento();
    // Releases the items still marked for this user by a run that was cancelled or left open, so
    // the new order does not start with them.
    LiberaItensMarcados(db_, db::currentCompany(), codUser_);
}

void TfrmProcessaPDCompra::actCancelarExecute()
{
    actNovo->setEnabled(true);
    actSalvar->setEnabled(false);
    actCancelar->setEnabled(false);
    LimpaProcessamento();
}

// Opens the pages only when both steps are confirmed, not merely filled in. With branch 3
// confirmed and supplier 50 read but not confirmed, btnConfirmaForn is still enabled, so abre is
// false. It runs after each confirm or change, so reopening either step closes the pages again.
void TfrmProcessaPDCompra::habilitaPaginas()
{
    const bool abre = filial_ > 0 && fornecedor_ > 0 && !btnConfirmaFilial->isEnabled() &&
                      !btnConfirmaForn->isEnabled();
    for (int i = 1; i < pgcPrincipal->count(); ++i)
        pgcPrincipal->widget(i)->setEnabled(abre);
    grbCompradorInf->setEnabled(abre);
}

void TfrmProcessaPDCompra::ConfirmaFilial()
{
    if (!preparando_)
        return;
    if (dblckFilial->currentIndex() < 0) {
        MensagemSistema(S("Informe a filial!"), S("I"));
        return;
    }
    filial_ = dblckFilial->currentData().toInt();
    dblckFilial->setEnabled(false);
    btnConfirmaFilial->setEnabled(false);
    btnAlteraFilial->setEnabled(true);
    const int empresa = db::currentCompany();
    dblckCentroCusto->clear();
    // The blank first entry carries 0, which stands for no cost centre in the item filter.
    // Ctrl+Delete in the combo comes back to it by index, so it has to stay first.
    dblckCentroCusto->addItem(QString(), 0);
    // The short name is used unless it is null or empty: centre 12 with an empty ABREV and the
    // name OFICINA is listed as "12 - OFICINA".
    QSqlQuery q = db_.exec(S("SELECT ID_CENTRO_CUSTO, COALESCE(NULLIF(ABREV, ''), CENTRO_CUSTO) "
                             "FROM CC_CENTRO_CUSTO WHERE COD_EMP = ? AND COD_DIV = ? AND "
                             "ATIVO = 'S' ORDER BY ID_CENTRO_CUSTO"),
                           {empresa, filial_});
    while (q.next())
        dblckCentroCusto->addItem(q.value(0).toString() + S(" - ") + q.value(1).toString(),
                                  q.value(0).toInt());
    dm_.AbreCompradores(1);
    dblckComprador->clear();
    db::Dataset &c = dm_.adodtslckCompradores;
    for (c.First(); !c.Eof(); c.Next())
        dblckComprador->addItem(c.FieldByName(S("COD_COMPRADOR")).AsString() + S(" - ") +
                                    c.FieldByName(S("NOME")).AsString(),
                                c.FieldByName(S("COD_COMPRADOR")).AsInteger());
    // No buyer is preselected, so an authoriser has to pick one knowingly instead of passing on
    // the first name in the list.
    dblckComprador->setCurrentIndex(-1);
    habilitaPaginas();
}

// The requisition items are loaded by branch, so changing it discards the marked ones, asking
// first when the marked grid holds any. Answering no leaves the branch, the marks and both grids
// as they were. Free items are kept in either case.
void TfrmProcessaPDCompra::AlteraFilial()
{
    if (!preparando_)
        return;
    if (marcados_.Active() && !marcados_.IsEmpty()) {
        if (!ConfirmacaoSistema(S("Alterar a filial, descartará todos os itens escolhidos\rna aba "
                                  "'Fazer Cotação 'N''. Confirma alteração?"),
                                S("N")))
            return;
        LiberaItensMarcados(db_, db::currentCompany(), codUser_);
        limpaAprovadas();
    }
    // Closed so that rows of the old branch are neither shown nor collected by linhasMarcadas.
    // PesquisaItens loads the grids again, and does so only while filial_ is set.
    livres_.Close();
    marcados_.Close();
    filial_ = 0;
    dblckFilial->setEnabled(true);
    btnConfirmaFilial->setEnabled(true);
    btnAlteraFilial->setEnabled(false);
    habilitaPaginas();
}

// fornecedor_ is set only after the supplier's record has been read, and goes back to 0 on a
// cancelled search or an unknown code. ConfirmaFornecedor therefore tests a code that was found,
// not the text in the field.
void TfrmProcessaPDCompra::edtCodFornExit()
{
    if (!preparando_)
        return;
    const int empresa = db::currentCompany();
    const QString texto = edtCodForn->text().trimmed();
    int codigo = texto.toInt();
    if (texto.isEmpty() || codigo == 0) {
        const auto fornecedor = EscolheFornecedor(db_, this, true);
        if (!fornecedor) {
            fornecedor_ = 0;
            for (QLineEdit *e : {edtNomeForn, edtContato, edtEmail, edtFones})
                e->clear();
            return;
        }
        codigo = fornecedor->codigo;
        edtCodForn->setText(QString::number(codigo));
    }
    const std::optional<QStringList> contato = LeContatoFornecedor(db_, empresa, codigo);
    if (!contato) {
        fornecedor_ = 0;
        for (QLineEdit *e : {edtNomeForn, edtContato, edtEmail, edtFones})
            e->clear();
        MensagemSistema(S("Fornecedor não cadastrado!"), S("I"));
        edtCodForn->setFocus();
        return;
    }
    fornecedor_ = codigo;
    // The list is read by position: name, contact, e-mail and phones. at() needs all four entries
    // to be there, even when some are blank.
    edtNomeForn->setText(contato->at(0));
    edtContato->setText(contato->at(1));
    edtEmail->setText(contato->at(2));
    edtFones->setText(contato->at(3));
}

// Copying the payment terms and the seller is optional: answering no skips the query but still
// confirms the supplier. The three entry controls are locked afterwards, so the code cannot change
// while the pages are open.
void TfrmProcessaPDCompra::ConfirmaFornecedor()
{
    if (!preparando_)
        return;
    if (fornecedor_ <= 0) {
        MensagemSistema(S("Informe o fornecedor!"), S("I"));
        return;
    }
    if (ConfirmacaoSistema(S("Deseja incluir Condição de Pagamento e Vendedor do\rdo fornecedor "
                             "ao processamento do pedido?"),
                           S("N"))) {
        QSqlQuery q = db_.exec(S("SELECT CPG, VENDEDOR FROM TFORNECEDOR WHERE COD_EMP = ? AND "
                                 "COD_FORN = ?"),
                               {db::currentCompany(), fornecedor_});
        if (q.next()) {
            // A code of 0 or null leaves the current choice alone. A code that is not in the list
            // makes findData return -1, which clears the selection.
            if (q.value(0).toInt() > 0)
                dblckCPG->setCurrentIndex(dblckCPG->findData(q.value(0).toInt()));
            if (!q.value(1).toString().trimmed().isEmpty())
                edtVendedor->setText(q.value(1).toString().left(20));
        }
    }
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodForn, btnPesqForn, btnConfirmaForn})
        w->setEnabled(false);
    btnAlteraForn->setEnabled(true);
    habilitaPaginas();
}

// fornecedor_ and the details on screen are kept. Enabling btnConfirmaForn again is what closes
// the pages, through habilitaPaginas, and confirming without a new code accepts the same supplier.
void TfrmProcessaPDCompra::AlteraFornecedor()
{
    if (!preparando_)
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodForn, btnPesqForn, btnConfirmaForn})
        w->setEnabled(true);
    btnAlteraForn->setEnabled(false);
    habilitaPaginas();
}

// Reloads one grid from the filter fields. marcados selects the free or the marked rows; the rest
// of the filter is built the same way for both grids.
void TfrmProcessaPDCompra::CarregaItensRequisicao(db::Dataset &grade, bool marcados)
{
    FiltroItensRequisicao f;
    f.empresa = db::currentCompany();
    f.filial = filial_;
    f.codUser = codUser_;
    f.marcados = marcados;
    f.centroCusto = dblckCentroCusto->currentData().toInt();
    f.prioridade = cbbPrioridade->currentIndex();
    f.finalidade = cbbFinalidade->currentIndex();
    // With no readable date the filter gets a null QDate, so a blank field raises no error here.
    f.dataInicial = lerDataBR(mskDtIni->text()).value_or(QDate());
    f.dataFinal = lerDataBR(mskDtFim->text()).value_or(QDate());
    QVariantList valores;
    grade.Close();
    // SqlItensRequisicao fills valores while it builds the text, so it has to run before
    // setParams.
    grade.setSql(SqlItensRequisicao(f, valores));
    grade.setParams(valores);
    grade.Open();
    grade.First();
}

// Both grids are reloaded together, because changing a mark takes a row out of one and puts it
// into the other.
void TfrmProcessaPDCompra::PesquisaItens()
{
    if (!preparando_ || filial_ <= 0)
        return;
    CarregaItensRequisicao(livres_, false);
    CarregaItensRequisicao(marcados_, true);
}

// Reads the dataset's current record, so callers first make sure that it is open and has a row.
// Requisition and item locate the line; the product is there for the check on repeated items.
LinhaRequisicao TfrmProcessaPDCompra::linhaDe(db::Dataset &grade) const
{
    return {grade.FieldByName(S("COD_REQ")).AsInteger(), grade.FieldByName(S("ITEM")).AsInteger(),
            grade.FieldByName(S("COD_PROD")).AsInteger()};
}

// Walks the dataset behind the marked grid, so what is saved or checked for repeats is what that
// grid holds. A dataset not yet opened gives an empty list. The walk moves the cursor and leaves
// it on the first row.
QList<LinhaRequisicao> TfrmProcessaPDCompra::linhasMarcadas()
{
    QList<LinhaRequisicao> r;
    if (!marcados_.Active())
        return r;
    for (marcados_.First(); !marcados_.Eof(); marcados_.Next())
        r << linhaDe(marcados_);
    marcados_.First();
    return r;
}

void TfrmProcessaPDCompra::MoveBaixo()
{
    if (!preparando_ || !livres_.Active() || livres_.IsEmpty())
        return;
    // A free item being entered is dropped before the look-up.
    if (entrando_)
        actCancelar_ItemExecute();
    QList<ItemAvulso> avulsos;
    for (const LinhaAvulso &a : avulsos_)
        avulsos << a.dados;
    const LinhaRequisicao linha = linhaDe(livres_);
    // The check covers both sources: if product 15 is already among the marked rows or the free
    // items, a requisition line for 15 is refused and its mark is not written.
    if (ItemRepetido(linha.codProd, linhasMarcadas(), avulsos)) {
        MensagemSistema(S("Não é possível adicionar um item repetido!"), S("I"));
        return;
    }
    // The mark goes to the database and the grids are then read back from it, so neither grid is
    // edited directly. codUser_ ties the mark to this user, which is how the reload finds it
    // again.
    MarcaItemPedido(db_, db::currentCompany(), linha, true, codUser_);
    PesquisaItens();
}

// Undoes MoveBaixo for the current row of the marked grid. It needs no check for repeats, since it
// only takes a line out of the order.
void TfrmProcessaPDCompra::MoveCima()
{
    if (!preparando_ || !marcados_.Active() || marcados_.IsEmpty())
        return;
    MarcaItemPedido(db_, db::currentCompany(), linhaDe(marcados_), false, codUser_);
    PesquisaItens();
}

// Takes the user to the field that a failed validation names. Branch and supplier are disabled
// once confirmed and are then left alone. Fields on a page need that page brought to the front
// before they can take the focus.
void TfrmProcessaPDCompra::focaCampo(CampoProcessamento campo)
{
    using C = CampoProcessamento;
    switch (campo) {
    case C::Filial:
        if (dblckFilial->isEnabled())
            dblckFilial->setFocus();
        break;
    case C::Fornecedor:
        if (edtCodForn->isEnabled())
            edtCodForn->setFocus();
        break;
    case C::Itens: pgcPrincipal->setCurrentWidget(tbsItensSemCota); break;
    case C::Entrega:
        pgcPrincipal->setCurrentWidget(tbsInfAdicionais);
        mskPrevEntrega->setFocus();
        break;
    case C::CondPagto:
        pgcPrincipal->setCurrentWidget(tbsInfAdicionais);
        dblckCPG->setFocus();
        break;
    case C::Comprador:
        pgcPrincipal->setCurrentWidget(tbsInfAdicionais);
        dblckComprador->setFocus();
        break;
    case C::Senha:
        // The password is emptied so that it is typed again from the start; the characters on
        // screen are masked and cannot be corrected by eye.
        edtSenha->clear();
        edtSenha->setFocus();
        break;
    case C::Nenhum: break;
    }
}

// Gathers, validates and then processes the order. A failure at either of the last two stages
// returns before the reset, so what was typed stays on the form for another try.
void TfrmProcessaPDCompra::actSalvarExecute()
{
    if (!preparando_)
        return;
    if (!ConfirmacaoSistema(S("Confirma processamento do pedido de compra?"), S("N")))
        return;
    const int empresa = db::currentCompany();
    ProcessamentoPedido d;
    PedidoGerado &p = d.pedido;
    p.empresa = empresa;
    p.filial = filial_;
    p.fornecedor = fornecedor_;
    // With no buyer picked currentData() is an invalid variant and gives 0. The list counts only
    // for an authoriser; a buyer's order carries the code found in the constructor.
    p.comprador = autorizador_ ? dblckComprador->currentData().toInt() : comprador_;
    p.cpg = dblckCPG->currentIndex() < 0 ? 0 : dblckCPG->currentData().toInt();
    p.obs = edtObs->text().trimmed();
    p.vendedor = edtVendedor->text().trimmed();
    // Left unset when the text is not a date, which hands the decision to ValidaProcessamento. A
    // readable date is stored at midnight.
    if (const std::optional<QDate> entrega = lerDataBR(mskPrevEntrega->text()))
        p.previsaoEntrega = QDateTime(*entrega, QTime(0, 0));
    p.recebimentoParcial = chkRecebParcial->isChecked() ? S("S") : S("N");
    d.codUser = codUser_;
    d.linhas = linhasMarcadas();
    // Only the dados part goes into the order; the item number and the display code serve the grid
    // on screen.
    for (const LinhaAvulso &a : avulsos_)
        d.avulsos << a.dados;
    // Read from the table of the role in use, active records only. A user with both roles is
    // checked as an authoriser, in line with the choice of buyer above.
    const QString credencial =
        db_.scalar(autorizador_ ? S("SELECT SENHA FROM CC_AUTORIZADOR WHERE COD_EMP = ? AND "
                                    "COD_USER = ? AND ATIVO = 'S'")
                                : S("SELECT SENHA FROM CC_COMPRADOR WHERE COD_EMP = ? AND "
                                    "COD_USER = ? AND ATIVO = 'S'"),
                   {empresa, codUser_})
            .toString();
    const FalhaProcessamento falha =
        ValidaProcessamento(d, autorizador_, edtSenha->text().trimmed(), credencial);
    if (!falha.mensagem.isEmpty()) {
        MensagemSistema(falha.mensagem, falha.tipo);
        focaCampo(falha.campo);
        return;
    }
    const ResultadoEscolha r = ProcessaPedidoCompra(db_, d);
    if (!r.erro.isEmpty()) {
        MensagemSistema(r.erro, S("E"));
        return;
    }
    // Ends in the same state as actCancelarExecute, but only after the order was processed without
    // an error message.
    actNovo->setEnabled(true);
    actSalvar->setEnabled(false);
    actCancelar->setEnabled(false);
    LimpaProcessamento();
}

// While an item is being entered the grid and the other item actions are locked, so atual_ keeps
// pointing at the row being changed and that row cannot be deleted meanwhile.
void TfrmProcessaPDCompra::estadoItem(bool entrando)
{
    actNovo_Item->setEnabled(!entrando);
    actAlterar_Item->setEnabled(!entrando);
    actExcluir_Item->setEnabled(!entrando);
    actSalvar_Item->setEnabled(entrando);
    actCancelar_Item->setEnabled(entrando);
    dbgAvulsos->setEnabled(!entrando);
    for (QWidget *w : std::initializer_list<QWidget *>{btnPesqProd, dblckUnidade, edtQuantidade,
                                                       edtVrUnit})
        w->setEnabled(entrando);
}

// Clears the entry and its units but not entrando_ or atual_; the callers set those according to
// whether an entry is starting or ending.
void TfrmProcessaPDCompra::limpaItem()
{
    item_ = {};
    unidades_ = {};
    dblckUnidade->clear();
    for (QLineEdit *e : {edtProduto, edtDescricao, edtQuantidade, edtVrUnit, edtVrTotal})
        e->clear();
}

// Rebuilds the whole grid so that row i shows avulsos_[i]; changing and deleting use the grid's
// row directly as the list index. setItem deletes the cell it replaces, so repeated calls do not
// pile up items.
void TfrmProcessaPDCompra::mostraAvulsos()
{
    dbgAvulsos->setRowCount(int(avulsos_.size()));
    for (int i = 0; i < avulsos_.size(); ++i) {
        const LinhaAvulso &a = avulsos_[i];
        const QStringList textos{QString::number(a.item),
                                 a.codExib,
                                 a.dados.descricao,
                                 a.dados.unid,
                                 formatFloat(S("#,###0.000"), a.dados.qtd),
                                 formatFloat(S("#,##0.0000000000"), a.dados.vrUnit),
                                 formatFloat(S("#,##0.0000000000"), a.dados.vrTotal)};
        for (int c = 0; c < textos.size(); ++c)
            dbgAvulsos->setItem(i, c, new QTableWidgetItem(textos[c]));
    }
}

// The unit list must be filled before this is called: findData returns -1 for a unit that is not
// in it, and the combo would then show nothing.
void TfrmProcessaPDCompra::mostraItemAtual()
{
    edtProduto->setText(item_.codExib);
    edtDescricao->setText(item_.dados.descricao);
    dblckUnidade->setCurrentIndex(dblckUnidade->findData(item_.dados.unid));
    // A quantity of 0 is shown as a blank field, so a newly chosen product waits for a number to
    // be typed.
    edtQuantidade->setText(item_.dados.qtd > 0 ? formatFloat(item_.dados.qtd, 4, false)
                                               : QString());
    edtVrUnit->setText(formatFloat(item_.dados.vrUnit, 10, false));
    edtVrTotal->setText(formatFloat(item_.dados.vrTotal, 10, false));
}

void TfrmProcessaPDCompra::actNovo_ItemExecute()
{
    if (!preparando_ || entrando_)
        return;
    QList<int> numeros;
    for (const LinhaAvulso &a : avulsos_)
        numeros << a.item;
    // Replaces item_ as a whole, so the new number can only be assigned after it. The -1 in atual_
    // tells the save to append instead of overwriting a row.
    limpaItem();
    item_.item = ProximoItemAvulso(numeros);
    atual_ = -1;
    entrando_ = true;
    estadoItem(true);
    btnPesqProd->setFocus();
}

void TfrmProcessaPDCompra::actAlterar_ItemExecute()
{
    const int linha = dbgAvulsos->currentRow();
    if (!preparando_ || entrando_ || linha < 0 || linha >= avulsos_.size())
        return;
    atual_ = linha;
    // The entry works on a copy, so cancelling leaves the stored item as it was.
    item_ = avulsos_[linha];
    unidades_ = LeUnidadesProduto(db_, db::currentCompany(), item_.dados.codProd);
    dblckUnidade->clear();
    // Blank units are skipped and repeated ones offered once: UN, UN and a blank give a single
    // entry. The data of each entry is the bare unit code, which mostraItemAtual looks for next.
    for (const QString &u : {unidades_.unid, unidades_.fatorUn, unidades_.peUnid.trimmed()})
        if (!u.isEmpty() && dblckUnidade->findData(u) < 0)
            dblckUnidade->addItem(u, u);
    mostraItemAtual();
    entrando_ = true;
    estadoItem(true);
}

// Drops only the copy in item_; an item that was being changed keeps its stored values in
// avulsos_. MoveBaixo calls this too, to end an entry left open.
void TfrmProcessaPDCompra::actCancelar_ItemExecute()
{
    entrando_ = false;
    atual_ = -1;
    limpaItem();
    estadoItem(false);
}

void TfrmProcessaPDCompra::actExcluir_ItemExecute()
{
    const int linha = dbgAvulsos->currentRow();
    if (!preparando_ || entrando_ || linha < 0 || linha >= avulsos_.size())
        return;
    // The remaining items keep their numbers: removing item 2 from 1, 2 and 3 leaves 1 and 3.
    avulsos_.removeAt(linha);
    mostraAvulsos();
    estadoItem(false);
}

void TfrmProcessaPDCompra::actPesqProdExecute()
{
    if (!entrando_)
        return;
    const auto escolhido = EscolheProduto(db_, estoque_, this);
    const int produto = escolhido ? escolhido->codigo : 0;
    // A cancelled search counts as product 0 and drops the product already chosen. With codProd at
    // 0, eventFilter no longer converts the quantity or reloads the product.
    if (produto == 0) {
        item_.dados.codProd = 0;
        item_.codExib.clear();
        edtProduto->clear();
        btnPesqProd->setFocus();
        return;
    }
    CarregaProdutoAvulso(produto);
}

// Looks the product up before touching item_, so an unknown code leaves the entry unchanged.
// Otherwise the unit and price are replaced by the stock unit and VR_COMPRA, while the quantity
// already typed is kept.
bool TfrmProcessaPDCompra::CarregaProdutoAvulso(int codProd)
{
    const int empresa = db::currentCompany();
    QSqlQuery q = db_.exec(S("SELECT DESCRICAO, VR_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = ? AND "
                             "COD_PROD = ?"),
                           {empresa, codProd});
    if (!q.next()) {
        MensagemSistema(S("Produto não cadastrado !"), S("I"));
        btnPesqProd->setFocus();
        return false;
    }
    unidades_ = LeUnidadesProduto(db_, empresa, codProd);
    dblckUnidade->clear();
    // The units offered: the stock unit, the purchase unit and the pallet unit.
    QSqlQuery u = db_.exec(S("SELECT COD_UNID, DESCRICAO FROM CE_UNIDADES WHERE COD_EMP = ? AND "
                             "COD_UNID IN (?, ?, ?) ORDER BY COD_UNID"),
                           {empresa, unidades_.unid, unidades_.fatorUn, unidades_.peUnid.trimmed()});
    while (u.next())
        dblckUnidade->addItem(u.value(0).toString() + S(" - ") + u.value(1).toString(),
                              u.value(0).toString());
    // Adds, by code alone, a unit of the product that CE_UNIDADES did not return. Without this an
    // unregistered stock unit could not be selected below.
    for (const QString &un : {unidades_.unid, unidades_.fatorUn, unidades_.peUnid.trimmed()})
        if (!un.isEmpty() && dblckUnidade->findData(un) < 0)
            dblckUnidade->addItem(un, un);
    item_.dados.codProd = codProd;
    item_.codExib = stock::RetornaCodigoProdutoExibicao(db_, empresa, codProd);
    item_.dados.descricao = q.value(0).toString();
    item_.dados.unid = unidades_.unid;
    item_.dados.vrUnit = q.value(1).toDouble();
    // Read from the field before mostraItemAtual rewrites it. Text that gives no value counts as 0
    // and comes back as a blank field.
    const double qtd = ValorDigitado(edtQuantidade->text()).value_or(0);
    item_.dados.qtd = qtd;
    mostraItemAtual();
    edtQuantidade->setFocus();
    return true;
}

// Unit and quantity go through ConvertUnid, and the result replaces both in item_ and on screen.
// The pair must change together because this runs on leaving the quantity and again on saving: had
// 2 CX become 24 UN, the second run has to start from 24 UN, not from 24 CX.
bool TfrmProcessaPDCompra::ConverteUnidadeAvulso()
{
    QString unid = dblckUnidade->currentData().toString();
    double qtd = TextoParaValor(edtQuantidade->text());
    // A refused conversion leaves item_ and the controls as they were, and the false result makes
    // the callers skip the total and the save.
    if (!ConvertUnid(unidades_, unid, qtd)) {
        MensagemSistema(msgQuantidadeInvalida(), S("I"));
        edtQuantidade->setFocus();
        return false;
    }
    item_.dados.unid = unid;
    item_.dados.qtd = qtd;
    dblckUnidade->setCurrentIndex(dblckUnidade->findData(unid));
    edtQuantidade->setText(formatFloat(qtd, 4, false));
    return true;
}

void TfrmProcessaPDCompra::CalculaTotalAvulso()
{
    if (!entrando_ || !preparando_)
        return;
    // Zeroed first, so a calculation that ends in an exception cannot leave the total of earlier
    // values in item_.
    item_.dados.vrTotal = 0;
    item_.dados.vrTotal =
        CalculaTotalItem(edtQuantidade->text(), edtVrUnit->text(), item_.dados.vrUnit);
    edtVrTotal->setText(formatFloat(item_.dados.vrTotal, 10, false));
}

void TfrmProcessaPDCompra::actSalvar_ItemExecute()
{
    if (!entrando_)
        return;
    // Checks the texts as typed, before any conversion, and the failure names the field that gets
    // the focus. The entry stays open, so nothing has to be typed again.
    const FalhaItemAvulso falha =
        ValidaItemAvulso(item_.dados.codProd, dblckUnidade->currentData().toString(),
                         edtQuantidade->text(), edtVrUnit->text());
    if (!falha.mensagem.isEmpty()) {
        MensagemSistema(falha.mensagem, S("I"));
        switch (falha.campo) {
        case CampoAvulso::Produto: btnPesqProd->setFocus(); break;
        case CampoAvulso::Unidade: dblckUnidade->setFocus(); break;
        case CampoAvulso::Quantidade: edtQuantidade->setFocus(); break;
        case CampoAvulso::VrUnitario: edtVrUnit->setFocus(); break;
        case CampoAvulso::Nenhum: break;
        }
        return;
    }
    if (!ConverteUnidadeAvulso())
        return;
    // entrando_ must still be true here, since CalculaTotalAvulso returns at once without it. It
    // is cleared only after the item has been stored.
    CalculaTotalAvulso();
    // atual_ holds the list position of an item being changed, which is overwritten in place and
    // keeps its number; -1 means a new item.
    if (atual_ >= 0)
        avulsos_[atual_] = item_;
    else
        avulsos_ << item_;
    entrando_ = false;
    atual_ = -1;
    mostraAvulsos();
    limpaItem();
    estadoItem(false);
    btnPesqProd->setFocus();
}

// Runs the exit routines of the watched fields and turns Enter into a move between them. Focus
// events still go on to the base class after being handled; only the keys dealt with here are
// consumed.
bool TfrmProcessaPDCompra::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        // Leaving means a move by Tab, Backtab or mouse. Focus lost to a popup, to another window
        // or to a plain setFocus call has a different reason and is ignored, so a message box that
        // opens does not run the checks again.
        const bool saida = motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
                           motivo == Qt::MouseFocusReason;
        if (saida && watched == edtCodForn)
            ui::guarded([this] { edtCodFornExit(); });
        else if (saida && watched == edtCotacao)
            ui::guarded([this] { edtCotacaoExit(); });
        else if (saida && watched == edtQuantidade && entrando_ && item_.dados.codProd > 0)
            ui::guarded([this] {
                // The total is worked out from the field texts, so it has to wait for a conversion
                // that succeeded and rewrote the quantity.
                if (ConverteUnidadeAvulso())
                    CalculaTotalAvulso();
            });
        else if (saida && watched == edtVrUnit && entrando_ &&
                 !edtQuantidade->text().trimmed().isEmpty())
            ui::guarded([this] { CalculaTotalAvulso(); });
    } else if (event->type() == QEvent::FocusIn && watched == edtDescricao && entrando_ &&
               item_.dados.codProd > 0) {
        // Coming back into the description puts the stock unit and last price back.
        ui::guarded([this] { CarregaProdutoAvulso(item_.dados.codProd); });
    } else if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        // Ctrl+Delete goes back to the blank first entry, which removes the cost centre from the
        // item filter without opening the list.
        if (watched == dblckCentroCusto && tecla->key() == Qt::Key_Delete &&
            tecla->modifiers() == Qt::ControlModifier) {
            dblckCentroCusto->setCurrentIndex(0);
            return true;
        }
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
            (watched == edtDescricao || watched == dblckUnidade || watched == edtQuantidade ||
             watched == edtVrUnit)) {
            // focusNextChild moves on with the Tab reason, so Enter sets off the same exit
            // handling as Tab. Returning true keeps the key from also reaching the field.
            focusNextChild();
            return true;
        }
    }
    return TfrmTempNewForm::eventFilter(watched, event);
}

} // namespace tarvo::purchasing
