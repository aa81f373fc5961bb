/*
 * Builds and drives the supplier registration form: a searchable list plus a detail area of tabbed
 * pages whose editors are bound to the current dataset row. The constructor sets the query, pages
 * and actions; FormShow then fills the lookup lists and loads the details. Contacts and new posts
 * are held outside the dataset, in contatos and novosPosts, reloaded when the list scrolls and
 * kept in memory while editing. A save gathers grid and fields into one CadastroFornecedor,
 * validates it until it passes or is refused, and then writes it. The flag ieAceita_ carries an
 * accepted invalid state registration from the field's exit to the save.
 */
#include "admin/ui/frm_fornecedores.h"

#include "admin/relacao_fornecedores.h"
#include "framework/app/rights.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QUrl>

namespace tarvo::admin::ui {

using namespace Qt::StringLiterals;

namespace {

// The text is what the user sees; the value goes in as item data, which findData and currentData
// work with. An item with an invalid QVariant stands for nothing chosen.
QComboBox *caixa(QWidget *p, const QString &nome, const QList<QPair<QString, QVariant>> &itens,
                 int largura = 160)
{
    auto *c = new QComboBox(p);
    c->setObjectName(nome);
    c->setMinimumWidth(largura);
    for (const auto &[texto, valor] : itens)
        c->addItem(texto, valor);
    return c;
}

// The spare width goes to column 4, so the two label and editor pairs that par places in columns 0
// to 3 are not pulled apart.
QGridLayout *grade(QWidget *p)
{
    auto *g = new QGridLayout(p);
    g->setColumnStretch(4, 1);
    return g;
}

// The column counts pairs, not grid columns: pair 1 puts its label in grid column 2 and its editor
// in column 3. The span widens the editor alone, so the Obs. field at pair 0 with span 3 covers
// grid columns 1 to 3.
void par(QGridLayout *g, int linha, int coluna, const QString &rotulo, QWidget *w, int span = 1)
{
    g->addWidget(new QLabel(rotulo, w->parentWidget()), linha, coluna * 2);
    g->addWidget(w, linha, coluna * 2 + 1, 1, span);
}

// Keeps a field that was not filled in apart from zero: null or blank text gives nullopt, while
// "0" gives 0. The difference matters for values such as the purchase periodicity, where 0 is a
// real choice (daily).
std::optional<int> inteiro(const db::Field &f)
{
    return f.IsNull() || f.AsString().trimmed().isEmpty() ? std::nullopt
                                                          : std::optional<int>(f.AsInteger());
}

// This text is also a marker: while the post editor holds exactly this, it counts as empty.
// btnNewPostClick refuses to post it and wwdbrchNewPostClick clears it, so whatever puts the
// invitation back must use this constant.
const QString kPostInicial = u"Insira aqui um novo post sobre o fornecedor."_s;

// Runs `acao` when the edit is double-clicked.
class AoClicarDuasVezes : public QObject {
public:
    // The edit is the parent of the filter, so the filter is destroyed with it and callers need
    // not keep the pointer that new returns.
    AoClicarDuasVezes(QLineEdit *edit, std::function<void()> acao)
        : QObject(edit), acao_(std::move(acao))
    {
        edit->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            tarvo::ui::guarded(acao_);
        // The event goes on to the edit, which still does its own double-click selection.
        return false;
    }

private:
    std::function<void()> acao_;
};

// Runs `acao` before the first effect of a click or a key on the text editor.
class AoTocar : public QObject {
public:
    // As with the double-click filter, the editor owns this object.
    AoTocar(QPlainTextEdit *edit, std::function<void()> acao)
        : QObject(edit), acao_(std::move(acao))
    {
        edit->installEventFilter(this);
        // Mouse presses on a QPlainTextEdit arrive at its viewport and keys at the editor itself,
        // so the filter has to sit on both. With only one of them, either the click or the key
        // would go unnoticed.
        edit->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
            tarvo::ui::guarded(acao_);
        // The filter runs before the editor handles the event, and false lets the event through.
        // The action can therefore empty the editor first, and the key that triggered it is still
        // typed into the cleared text.
        return false;
    }

private:
    std::function<void()> acao_;
};

} // namespace

TfrmFornecedores::TfrmFornecedores(QWidget *parent)
    : TfrmFornecedores(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmFornecedores::TfrmFornecedores(db::Database &db, QWidget *parent)
    : TfrmCadastroAdmin(db, u"frmFornecedores"_s, Caption(), parent)
{
    const app::MenuRoutine direito = DireitoCadastroFornecedores();
    setRoutine(direito.system, direito.menu, direito.item);
    rdbOpc1->setText(u"Nome Fantasia"_s);
    rdbOpc2->setText(u"Razão Social"_s);
    rdbOpc3->setText(u"CNPJ"_s);
    auto *rdbOpc4 = new QRadioButton(u"Código"_s, rdbOpc3->parentWidget());
    rdbOpc4->setObjectName(u"rdbOpc4"_s);
    // The fourth search choice goes directly after the third when the parent has a box layout. In
    // any other layout the button would exist without being placed.
    if (auto *l = qobject_cast<QBoxLayout *>(rdbOpc3->parentWidget()->layout()))
        l->insertWidget(l->indexOf(rdbOpc3) + 1, rdbOpc4);
    rdbOpc1->setChecked(true);
    // The left joins keep suppliers whose city or payment term is empty or has no match; an inner
    // join would drop them from the list. The one parameter is the company code. Each search
    // button is paired with the column it searches, and the CNPJ and code searches carry a
    // digits-only pattern.
    configuraLista(u"SELECT F.*, RTRIM(C.DESCRICAO) AS DESC_CIDADE, RTRIM(P.DESCRICAO) AS DESC_CPG"
                   " FROM TFORNECEDOR F LEFT JOIN TCIDADES C ON C.COD_EMP = F.COD_EMP AND"
                   " C.COD_CID = F.CIDADE LEFT JOIN TCPG P ON P.COD_EMP = F.COD_EMP AND"
                   " P.COD_PAGTO = F.CPG WHERE F.COD_EMP = ?"_s,
                   {empresa()}, u" ORDER BY F.COD_FORN, F.RAZAO_SOCIAL"_s, u"COD_FORN"_s,
                   {{rdbOpc1, u"F.FANTASIA"_s, {}},
                    {rdbOpc2, u"F.RAZAO_SOCIAL"_s, {}},
                    {rdbOpc3, u"F.CNPJ"_s, u"[0-9]*"_s},
                    {rdbOpc4, u"F.COD_FORN"_s, u"[0-9]*"_s}});
    model()->setColumns({{u"COD_FORN"_s, u"Código"_s},
                         {u"RAZAO_SOCIAL"_s, u"Razão Social"_s},
                         {u"FANTASIA"_s, u"Nome Fantasia"_s},
                         {u"CNPJ"_s, u"CNPJ"_s},
                         {u"IE"_s, u"Inscrição Estadual"_s},
                         {u"DESC_CIDADE"_s, u"Cidade"_s},
                         {u"UF"_s, u"UF"_s},
                         {u"CEP"_s, u"CEP"_s},
                         {u"TELEFONES"_s, u"Telefones"_s},
                         {u"DESC_CPG"_s, u"Cond.Pagto."_s}});
    pgcDetalhe = new QTabWidget(tbsDetalhe);
    pgcDetalhe->setObjectName(u"pgcDetalhe"_s);
    auto *v = new QVBoxLayout(tbsDetalhe);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(pgcDetalhe);
    // The pages are built before currentChanged is connected. Adding the first tab already emits
    // that signal, and the handler reads widgets that the later pages create.
    montaRegistro();
    montaComercial();
    montaFiscal();
    montaRelacionamento();
    montaAuditoria();
    // Showing the commercial page starts at the salesperson, the posts page at a new post.
    connect(pgcDetalhe, &QTabWidget::currentChanged, this, [this] {
        if (pgcDetalhe->currentWidget() == tbsComercial)
            dbvendedor->setFocus();
        else if (pgcDetalhe->currentWidget() == tbsRelacionamento && btnNewPost->isEnabled() &&
                 !wwdbrchNewPost->isReadOnly())
            wwdbrchNewPost->setFocus();
    });
    // Each of these three methods runs the base form's step first and then brings contacts, posts
    // and account lookups into line with the new state.
    rebindAction(actNovo, &TfrmFornecedores::actNovoExecute);
    rebindAction(actAlterar, &TfrmFornecedores::actAlterarExecute);
    rebindAction(actCancelar, &TfrmFornecedores::actCancelarExecute);
    actImprimir = new QAction(u"Imprimir"_s, this);
    actImprimir->setObjectName(u"actImprimir"_s);
    tlbPrincipal->addAction(actImprimir);
    connect(actImprimir, &QAction::triggered, this,
            [this] { tarvo::ui::guarded([this] { actImprimirExecute(); }); });
    // Contacts and posts are not columns of the list's row, so they are fetched again whenever the
    // list moves to another supplier.
    registros.AfterScroll = [this](db::Dataset &) { carregaDetalhes(); };
}

QString TfrmFornecedores::Caption()
{
    return u":: Fornecedores ::"_s;
}

// Creates the editors first, then lays them out, then binds each to its column. The city list is
// still empty here; preencheListas fills it when the form is shown.
void TfrmFornecedores::montaRegistro()
{
    tbsRegistro = new QWidget(pgcDetalhe);
    pgcDetalhe->addTab(tbsRegistro, u"Registro"_s);
    QWidget *p = tbsRegistro;
    dbcod = edicao(p, u"dbcod"_s, 80, 0);
    dbrazao = edicao(p, u"dbrazao"_s, 380, 50);
    dbfantasia = edicao(p, u"dbfantasia"_s, 320, 40);
    dbcnpj = edicao(p, u"dbcnpj"_s, 160, 18);
    dbie = edicao(p, u"dbie"_s, 160, 18);
    dbendereco = edicao(p, u"dbendereco"_s, 380, 50);
    dbnumero = edicao(p, u"dbnumero"_s, 100, 10);
    dbcomplemento = edicao(p, u"dbcomplemento"_s, 320, 50);
    dbbairro = edicao(p, u"dbbairro"_s, 320, 40);
    dbcep = edicao(p, u"dbcep"_s, 100, 9);
    // The pattern also matches an empty text, so the field can be cleared again.
    dbcep->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), p));
    bbtnPesquisarCEP = new QPushButton(u"Pesquisar CEP"_s, p);
    bbtnPesquisarCEP->setObjectName(u"bbtnPesquisarCEP"_s);
    dblkuCid = caixa(p, u"dblkuCid"_s, {}, 260);
    dbuf = edicao(p, u"dbuf"_s, 50, 2);
    dbtelefones = edicao(p, u"dbtelefones"_s, 240, 60);
    dbfax = edicao(p, u"dbfax"_s, 160, 15);
    dbsite = edicao(p, u"dbsite"_s, 380, 80);
    dbobs = edicao(p, u"dbobs"_s, 380, 512);
    for (QLineEdit *largo : {dbrazao, dbendereco, dbcomplemento})
        largo->setMinimumWidth(260);
    dbckAtivo = new QCheckBox(u"Ativo"_s, p);
    dbckAtivo->setObjectName(u"dbckAtivo"_s);
    QGridLayout *g = grade(p);
    par(g, 0, 0, u"Código"_s, dbcod);
    g->addWidget(dbckAtivo, 0, 3);
    par(g, 1, 0, u"Razão Social"_s, dbrazao);
    par(g, 1, 1, u"Nome Fantasia"_s, dbfantasia);
    par(g, 2, 0, u"CPF/CNPJ"_s, dbcnpj);
    par(g, 2, 1, u"RG/Inscrição Estadual"_s, dbie);
    par(g, 3, 0, u"Endereço"_s, dbendereco);
    par(g, 3, 1, u"Número"_s, dbnumero);
    par(g, 4, 0, u"Complemento"_s, dbcomplemento);
    par(g, 4, 1, u"Bairro"_s, dbbairro);
    // The postal code and its search button share one grid cell, which par cannot do, so this pair
    // is laid out by hand.
    auto *cep = new QHBoxLayout;
    cep->addWidget(dbcep);
    cep->addWidget(bbtnPesquisarCEP);
    cep->addStretch();
    g->addWidget(new QLabel(u"CEP"_s, p), 5, 0);
    g->addLayout(cep, 5, 1);
    par(g, 5, 1, u"Cidade"_s, dblkuCid);
    par(g, 6, 0, u"UF"_s, dbuf);
    par(g, 6, 1, u"Telefones"_s, dbtelefones);
    par(g, 7, 0, u"Fax"_s, dbfax);
    par(g, 7, 1, u"Site"_s, dbsite);
    par(g, 8, 0, u"Obs."_s, dbobs, 3);
    g->setRowStretch(9, 1);
    binder_->bindDisplay(dbcod, u"COD_FORN"_s);
    binder_->bindText(dbrazao, u"RAZAO_SOCIAL"_s, true);
    binder_->bindText(dbfantasia, u"FANTASIA"_s, true);
    binder_->bindText(dbcnpj, u"CNPJ"_s);
    binder_->bindText(dbie, u"IE"_s);
    binder_->bindText(dbendereco, u"ENDERECO"_s, true);
    binder_->bindText(dbnumero, u"NUMERO"_s);
    binder_->bindText(dbcomplemento, u"COMPLEMENTO"_s, true);
    binder_->bindText(dbbairro, u"BAIRRO"_s, true);
    binder_->bindText(dbcep, u"CEP"_s);
    binder_->bindCombo(dblkuCid, u"CIDADE"_s);
    // The state is bound for display because it is not typed here: dblkuCidClick fills it from the
    // chosen city.
    binder_->bindDisplay(dbuf, u"UF"_s);
    binder_->bindText(dbtelefones, u"TELEFONES"_s);
    binder_->bindText(dbfax, u"FAX"_s);
    binder_->bindText(dbsite, u"SITE"_s);
    binder_->bindText(dbobs, u"OBS"_s);
    binder_->bindCheck(dbckAtivo, u"ATIVO"_s);
    // The activated signal comes from a choice by the user and not from code that sets the index.
    // Showing another row therefore does not rewrite its state from the city table.
    connect(dblkuCid, &QComboBox::activated, this,
            [this] { tarvo::ui::guarded([this] { dblkuCidClick(); }); });
    configuraBuscaCEP(dbcep, bbtnPesquisarCEP, dbnumero);
    connect(dbie, &QLineEdit::editingFinished, this,
            [this] { tarvo::ui::guarded([this] { dbieExit(); }); });
    new AoClicarDuasVezes(dbsite, [this] { dbsiteDblClick(); });
}

// Holds the purchasing data bound to the supplier's row and, below it, the contact grid, which is
// not bound: mostraContatos fills it and leContatosDaGrade reads it back.
void TfrmFornecedores::montaComercial()
{
    tbsComercial = new QWidget(pgcDetalhe);
    pgcDetalhe->addTab(tbsComercial, u"...&Comercial..."_s);
    QWidget *p = tbsComercial;
    dbvendedor = edicao(p, u"dbvendedor"_s, 320, 30);
    dbemail = edicao(p, u"dbemail"_s, 380, 80);
    dblkuCpg = caixa(p, u"dblkuCpg"_s, {}, 220);
    // The first item has an invalid value and means no periodicity. It must stay distinct from
    // daily, whose value is 0; wwcbbPeriodicidadeClick tests isValid for that reason.
    wwcbbPeriodicidade = caixa(p, u"wwcbbPeriodicidade"_s,
                               {{QString(), QVariant()},
                                {u"0 - Diário"_s, 0},
                                {u"1 - Semanal"_s, 1},
                                {u"2 - Quinzenal"_s, 2},
                                {u"3 - Mensal"_s, 3}});
    wwcbbParImpar = caixa(p, u"wwcbbParImpar"_s,
                          {{QString(), QVariant()}, {u"Par"_s, 0}, {u"Ímpar"_s, 1}}, 100);
    btnHelpInstrucoesCaixa = new QPushButton(u"?"_s, p);
    btnHelpInstrucoesCaixa->setObjectName(u"btnHelpInstrucoesCaixa"_s);
    btnHelpInstrucoesCaixa->setMaximumWidth(30);
    dbSemana = edicao(p, u"dbSemana"_s, 50, 1);
    // Allows one digit or nothing, so the week can be left blank.
    dbSemana->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]?"_s), p));
    dbEstMin = edicao(p, u"dbEstMin"_s, 60, 3);
    dbEstMax = edicao(p, u"dbEstMax"_s, 60, 3);
    wwdbgdFornecedorVendedor = new QTableWidget(0, 4, p);
    wwdbgdFornecedorVendedor->setObjectName(u"wwdbgdFornecedorVendedor"_s);
    wwdbgdFornecedorVendedor->setHorizontalHeaderLabels(
        {u"Nome Vendedor"_s, u"Telefone"_s, u"E-mail"_s, u"Cond.Pagto."_s});
    QHeaderView *cab = wwdbgdFornecedorVendedor->horizontalHeader();
    // Name, telephone and payment term can be resized by hand, while the e-mail column takes
    // whatever width is left.
    for (int c : {0, 1, 3})
        cab->setSectionResizeMode(c, QHeaderView::Interactive);
    cab->setSectionResizeMode(2, QHeaderView::Stretch);
    wwdbgdFornecedorVendedor->setColumnWidth(0, 220);
    wwdbgdFornecedorVendedor->setColumnWidth(1, 140);
    wwdbgdFornecedorVendedor->setColumnWidth(3, 180);
    btnAdicionar = new QPushButton(u"Adicionar"_s, p);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    btnRemover = new QPushButton(u"Remover"_s, p);
    btnRemover->setObjectName(u"btnRemover"_s);
    QGridLayout *g = grade(p);
    par(g, 0, 0, u"Vendedor"_s, dbvendedor);
    par(g, 0, 1, u"E-mail NF-e"_s, dbemail);
    par(g, 1, 0, u"Cond. Pagto."_s, dblkuCpg);
    auto *periodicidade = new QHBoxLayout;
    periodicidade->addWidget(wwcbbPeriodicidade);
    periodicidade->addWidget(btnHelpInstrucoesCaixa);
    periodicidade->addStretch();
    g->addWidget(new QLabel(u"Periodicidade Compras"_s, p), 1, 2);
    g->addLayout(periodicidade, 1, 3);
    par(g, 2, 0, u"Semana Par/Ímpar"_s, wwcbbParImpar);
    par(g, 2, 1, u"Semana do Mês"_s, dbSemana);
    par(g, 3, 0, u"Dias Estoque Mínimo"_s, dbEstMin);
    par(g, 3, 1, u"Dias Estoque Máximo"_s, dbEstMax);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(new QLabel(u"Contatos"_s, p));
    botoes->addStretch();
    botoes->addWidget(btnAdicionar);
    botoes->addWidget(btnRemover);
    g->addLayout(botoes, 4, 0, 1, 5);
    g->addWidget(wwdbgdFornecedorVendedor, 5, 0, 1, 5);
    g->setRowStretch(5, 1);
    binder_->bindText(dbvendedor, u"VENDEDOR"_s, true);
    binder_->bindText(dbemail, u"EMAIL"_s);
    binder_->bindCombo(dblkuCpg, u"CPG"_s);
    binder_->bindCombo(wwcbbPeriodicidade, u"PERIODICIDADE_COMPRAS"_s);
    binder_->bindCombo(wwcbbParImpar, u"PERIODICIDADE_PAR_IMPAR"_s);
    binder_->bindNumber(dbSemana, u"PERIODICIDADE_SEMANA"_s, 0);
    binder_->bindNumber(dbEstMin, u"QTD_DIAS_EST_MIN"_s, 0);
    binder_->bindNumber(dbEstMax, u"QTD_DIAS_EST_MAX"_s, 0);
    connect(btnAdicionar, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnAdicionarClick(); }); });
    connect(btnRemover, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnRemoverClick(); }); });
    // A click or a key that changes the choice adjusts the fields it needs.
    connect(wwcbbPeriodicidade, &QComboBox::currentIndexChanged, this, [this] {
        // Unlike activated, currentIndexChanged also fires when code moves the index. The handler
        // itself calls binder_->load(), so without the loading() test a reload could start the
        // handler again and change fields the user did not touch.
        if (emEdicao() && !binder_->loading())
            tarvo::ui::guarded([this] { wwcbbPeriodicidadeClick(); });
    });
    connect(btnHelpInstrucoesCaixa, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnHelpInstrucoesCaixaClick(); }); });
    for (QLineEdit *e : {dbEstMax, dbSemana})
        connect(e, &QLineEdit::editingFinished, this,
                [this] { tarvo::ui::guarded([this] { dbEstMaxExit(); }); });
    new AoClicarDuasVezes(dbemail, [this] { dbemailDblClick(); });
}

void TfrmFornecedores::montaFiscal()
{
    tbsFiscal = new QWidget(pgcDetalhe);
    pgcDetalhe->addTab(tbsFiscal, u"...&Fiscal/Custo..."_s);
    QWidget *p = tbsFiscal;
    dbcbEtiqueta = caixa(p, u"dbcbEtiqueta"_s,
                         {{u"0 - Normal"_s, u"0"_s},
                          {u"1 - GS1 128"_s, u"1"_s},
                          {u"2 - Por Fabricante"_s, u"2"_s}});
    dbcbContribuinte = caixa(p, u"dbcbContribuinte"_s, {{u"Sim"_s, u"S"_s}, {u"Não"_s, u"N"_s}}, 100);
    // Builds a blank choice and then twelve numbered ones, with the number padded to two digits: 1
    // gives "01 Mês" and 12 gives "12 Meses". The stored value is the plain number.
    QList<QPair<QString, QVariant>> meses{{QString(), QVariant()}};
    for (int m = 1; m <= 12; ++m)
        meses.append({u"%1 %2"_s.arg(m, 2, 10, QLatin1Char('0')).arg(m == 1 ? u"Mês"_s : u"Meses"_s),
                      m});
    dbcbRateio = caixa(p, u"dbcbRateio"_s, meses, 120);
    dbCodCliAux = edicao(p, u"dbCodCliAux"_s, 100, 9);
    dbCodIntCtb = edicao(p, u"dbCodIntCtb"_s, 160, 15);
    dbIdEstrangeiro = edicao(p, u"dbIdEstrangeiro"_s, 200, 20);
    dblckContaResultadoRed = edicao(p, u"dblckContaResultadoRed"_s, 120, 9);
    dblckContaResultadoRed->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), p));
    // Both lookups carry the reduced account code as item data; one shows the account code and the
    // other its description. They are not bound to the dataset, so mostraContaResultado has to
    // position them.
    dblckContaResultado = caixa(p, u"dblckContaResultado"_s, {}, 160);
    dblckContaResultadoDesc = caixa(p, u"dblckContaResultadoDesc"_s, {}, 260);
    QGridLayout *g = grade(p);
    par(g, 0, 0, u"Tipo Etiqueta Recebimento"_s, dbcbEtiqueta);
    par(g, 0, 1, u"Contribuinte ICMS"_s, dbcbContribuinte);
    par(g, 1, 0, u"Código Auxiliar"_s, dbCodCliAux);
    par(g, 1, 1, u"Cód. Integração Contábil"_s, dbCodIntCtb);
    par(g, 2, 0, u"Identificação Estrangeiro"_s, dbIdEstrangeiro);
    par(g, 2, 1, u"Conta Resultado (Reduzido)"_s, dblckContaResultadoRed);
    par(g, 3, 0, u"Conta Resultado"_s, dblckContaResultado);
    par(g, 3, 1, u"Descrição Conta Resultado"_s, dblckContaResultadoDesc);
    par(g, 4, 0, u"Rateio do Custo"_s, dbcbRateio);
    g->setRowStretch(5, 1);
    binder_->bindCombo(dbcbEtiqueta, u"ID_TIPO_ETIQ_RECEB_CODEBAR"_s);
    binder_->bindCombo(dbcbContribuinte, u"CONTRIBUINTE_ICMS"_s);
    binder_->bindCombo(dbcbRateio, u"RATEIO_CUSTO"_s);
    binder_->bindNumber(dbCodCliAux, u"COD_CLI_AUX"_s, 0);
    binder_->bindText(dbCodIntCtb, u"COD_INTCTB"_s);
    binder_->bindText(dbIdEstrangeiro, u"ID_ESTRANGEIRO"_s);
    binder_->bindNumber(dblckContaResultadoRed, u"CONTA_RESULTADO_RED"_s, 0);
    // The typed digits find the company's first account whose reduced code begins with them.
    connect(dblckContaResultadoRed, &QLineEdit::textEdited, this, [this](const QString &t) {
        tarvo::ui::guarded([this, t] {
            if (!emEdicao() || t.isEmpty())
                return;
            // When no account matches the digits, the field is not written here. Only the two
            // lookups are refreshed afterwards, not the whole form, so the reload does not
            // interfere with the edit being typed in.
            if (const std::optional<int> c = PesquisaContaReduzida(database(), empresa(), t))
                registros.FieldByName(u"CONTA_RESULTADO_RED"_s).SetValue(*c);
            mostraContaResultado();
        });
    });
    for (QComboBox *c : {dblckContaResultado, dblckContaResultadoDesc})
        connect(c, &QComboBox::activated, this, [this, c] {
            tarvo::ui::guarded([this, c] {
                if (!emEdicao())
                    return;
                db::Field &f = registros.FieldByName(u"CONTA_RESULTADO_RED"_s);
                // Either lookup writes the same field. The blank first item has no valid data, so
                // choosing it clears the account instead of storing 0.
                if (c->currentData().isValid())
                    f.SetValue(c->currentData().toInt());
                else
                    f.Clear();
                // Reloads the bound editors so that the reduced code's own edit shows the account
                // just chosen.
                binder_->load();
            });
        });
    // Connecting to the loaded signal makes the unbound lookups follow the row along with the
    // bound editors.
    connect(binder_, &tarvo::ui::DatasetEditorBinder::loaded, this,
            [this] { mostraContaResultado(); });
}

// The two account lookups follow the stored reduced code; they choose only while editing.
void TfrmFornecedores::mostraContaResultado()
{
    // With a closed or empty dataset there is no row to read, so the account counts as not set,
    // the same as a null field.
    const db::Field *f = registros.Active() && !registros.IsEmpty()
                             ? &registros.FieldByName(u"CONTA_RESULTADO_RED"_s)
                             : nullptr;
    const QVariant codigo = f && !f->IsNull() ? QVariant(f->AsInteger()) : QVariant();
    for (QComboBox *c : {dblckContaResultado, dblckContaResultadoDesc}) {
        // findData gives -1 when the stored code is not among the listed accounts, and qMax turns
        // that into 0, the blank item. Setting the index from code does not emit activated, so
        // showing an account writes nothing back to the row.
        c->setCurrentIndex(qMax(0, codigo.isValid() ? c->findData(codigo) : 0));
        c->setEnabled(emEdicao());
    }
}

// The upper editor shows the existing posts and stays read-only. The lower one takes a new post;
// it starts read-only and is opened by actNovoExecute and actAlterarExecute.
void TfrmFornecedores::montaRelacionamento()
{
    tbsRelacionamento = new QWidget(pgcDetalhe);
    pgcDetalhe->addTab(tbsRelacionamento, u"..Relacionamento.."_s);
    QWidget *p = tbsRelacionamento;
    wwdbrchPosts = new QPlainTextEdit(p);
    wwdbrchPosts->setObjectName(u"wwdbrchPosts"_s);
    wwdbrchPosts->setReadOnly(true);
    wwdbrchNewPost = new QPlainTextEdit(kPostInicial, p);
    wwdbrchNewPost->setObjectName(u"wwdbrchNewPost"_s);
    wwdbrchNewPost->setMaximumHeight(90);
    wwdbrchNewPost->setReadOnly(true);
    btnNewPost = new QPushButton(u"Inserir novo post sobre o fornecedor"_s, p);
    btnNewPost->setObjectName(u"btnNewPost"_s);
    auto *v = new QVBoxLayout(p);
    v->addWidget(wwdbrchPosts, 1);
    v->addWidget(wwdbrchNewPost);
    v->addWidget(btnNewPost, 0, Qt::AlignRight);
    connect(btnNewPost, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnNewPostClick(); }); });
    new AoTocar(wwdbrchNewPost, [this] { wwdbrchNewPostClick(); });
}

// These values are for display only: cadastro() does not collect them, so the form does not send
// them with a save.
void TfrmFornecedores::montaAuditoria()
{
    tbsAuditoria = new QWidget(pgcDetalhe);
    pgcDetalhe->addTab(tbsAuditoria, u"..Auditoria.."_s);
    QWidget *p = tbsAuditoria;
    dbDtCadastro = edicao(p, u"dbDtCadastro"_s, 120, 0);
    dbDtAlteracao = edicao(p, u"dbDtAlteracao"_s, 120, 0);
    dbUsuarioInativacao = edicao(p, u"dbUsuarioInativacao"_s, 260, 0);
    dbDataInativacao = edicao(p, u"dbDataInativacao"_s, 160, 0);
    QGridLayout *g = grade(p);
    par(g, 0, 0, u"Data Cadastro"_s, dbDtCadastro);
    par(g, 0, 1, u"Data Alteração"_s, dbDtAlteracao);
    par(g, 1, 0, u"Usuário Inativação"_s, dbUsuarioInativacao);
    par(g, 1, 1, u"Data Inativação"_s, dbDataInativacao);
    g->setRowStretch(2, 1);
    binder_->bindDisplay(dbDtCadastro, u"DT_CADASTRO"_s);
    binder_->bindDisplay(dbDtAlteracao, u"DT_ALTERACAO"_s);
    binder_->bindDisplay(dbUsuarioInativacao, u"USUARIO_INATIVACAO"_s);
    binder_->bindDisplay(dbDataInativacao, u"DATA_INATIVACAO"_s);
}

// Each list is cleared before it is filled, so showing the form again does not double its items.
// Each starts with a blank item of invalid value at index 0, which the code elsewhere uses as the
// fallback when a stored code is not found.
void TfrmFornecedores::preencheListas()
{
    db::Database &db = database();
    // The company's cities and payment terms only.
    dblkuCid->clear();
    dblkuCid->addItem(QString(), QVariant());
    QSqlQuery c = db.exec(u"SELECT COD_CID, DESCRICAO, UF FROM TCIDADES WHERE COD_EMP = ?"
                          " ORDER BY DESCRICAO"_s,
                          {empresa()});
    // A city Campinas in state SP is listed as "Campinas - SP". Its code is stored as an int, as
    // the code that compares item data expects.
    while (c.next())
        dblkuCid->addItem(c.value(1).toString().trimmed() + u" - "_s +
                              c.value(2).toString().trimmed(),
                          c.value(0).toInt());
    for (QComboBox *c : {dblckContaResultado, dblckContaResultadoDesc}) {
        c->clear();
        c->addItem(QString(), QVariant());
    }
    // Both lookups are filled from the same rows in the same order, so an index means the same
    // account in each.
    for (const ContaResultadoFornecedor &r : ContasResultadoAnaliticas(db, empresa())) {
        dblckContaResultado->addItem(r.codConta, r.codReduzido);
        dblckContaResultadoDesc->addItem(r.descricao, r.codReduzido);
    }
    dblkuCpg->clear();
    dblkuCpg->addItem(QString(), QVariant());
    QSqlQuery p = db.exec(u"SELECT COD_PAGTO, DESCRICAO FROM TCPG WHERE COD_EMP = ?"
                          " ORDER BY DESCRICAO"_s,
                          {empresa()});
    while (p.next())
        dblkuCpg->addItem(p.value(1).toString().trimmed(), p.value(0).toInt());
}

// The lookup lists come first because carregaDetalhes builds the contact rows from the items of
// dblkuCpg. The search choice is also settled before the base form's own FormShow runs.
void TfrmFornecedores::FormShow()
{
    preencheListas();
    // A user who sees customers by legal name searches suppliers by it too.
    if (database()
            .scalar(u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                    {empresa(), autor().codUser})
            .toInt() == 1)
        rdbOpc2->setChecked(true);
    // Posts are written only with their own right.
    btnNewPost->setEnabled(
        app::UsuarioTemRotina(database(), empresa(), autor().codUser, DireitoPostsFornecedor()));
    TfrmCadastroAdmin::FormShow();
    carregaDetalhes();
}

// Loads contacts and posts of the current supplier, replacing what is in memory.
void TfrmFornecedores::carregaDetalhes()
{
    // During an edit contatos and novosPosts hold unsaved work. Without this return, a scroll
    // event would replace it with the stored data.
    if (emEdicao())
        return;
    contatos.clear();
    novosPosts.clear();
    const bool vazio = !registros.Active() || registros.IsEmpty();
    // Code 0 stands for no supplier. Both reads are then skipped, and the grid and the posts are
    // shown empty.
    const int cod = vazio ? 0 : registros.FieldByName(u"COD_FORN"_s).AsInteger();
    if (cod > 0)
        if (const auto f = LeCadastroFornecedor(database(), empresa(), cod))
            contatos = f->contatos;
    mostraContatos();
    wwdbrchPosts->setPlainText(cod > 0 ? TextoPostsFornecedor(database(), empresa(), cod)
                                       : QString());
}

// Rebuilds the grid from contatos, one row per contact in the same order. Text typed into the grid
// and not yet collected is lost, so callers in the middle of an edit run leContatosDaGrade first.
void TfrmFornecedores::mostraContatos()
{
    QTableWidget *t = wwdbgdFornecedorVendedor;
    t->setRowCount(0);
    for (const ContatoFornecedor &c : contatos) {
        const int l = t->rowCount();
        t->insertRow(l);
        t->setItem(l, 0, new QTableWidgetItem(c.nome));
        t->setItem(l, 1, new QTableWidgetItem(c.fone));
        t->setItem(l, 2, new QTableWidgetItem(c.email));
        // A cell widget belongs to one cell, so every row gets its own combo with a copy of the
        // payment terms.
        auto *cpg = new QComboBox(t);
        for (int i = 0; i < dblkuCpg->count(); ++i)
            cpg->addItem(dblkuCpg->itemText(i), dblkuCpg->itemData(i));
        // A term that is not in the list shows as the blank item, because qMax turns the -1 of
        // findData into index 0.
        cpg->setCurrentIndex(qMax(0, cpg->findData(c.cpg)));
        cpg->setEnabled(emEdicao());
        t->setCellWidget(l, 3, cpg);
    }
    // The cells can be typed in only while editing, so the grid must be drawn again whenever the
    // form enters or leaves an edit.
    t->setEditTriggers(emEdicao() ? QAbstractItemView::AllEditTriggers
                                  : QAbstractItemView::NoEditTriggers);
}

// Copies the grid back into contatos by position: row 0 goes to contact 0, and so on. This relies
// on both having the same order, so it must run before contatos is changed.
void TfrmFornecedores::leContatosDaGrade()
{
    QTableWidget *t = wwdbgdFornecedorVendedor;
    for (int l = 0; l < t->rowCount() && l < contatos.size(); ++l) {
        ContatoFornecedor &c = contatos[l];
        // item() returns null for a cell that never received one, which is read as empty text.
        // Names are stored in upper case; telephone and e-mail are only trimmed.
        c.nome = t->item(l, 0) ? t->item(l, 0)->text().trimmed().toUpper() : QString();
        c.fone = t->item(l, 1) ? t->item(l, 1)->text().trimmed() : QString();
        c.email = t->item(l, 2) ? t->item(l, 2)->text().trimmed() : QString();
        auto *cpg = qobject_cast<QComboBox *>(t->cellWidget(l, 3));
        // The blank item has an invalid value, which toInt turns into 0, so 0 means a contact
        // without a payment term.
        c.cpg = cpg ? cpg->currentData().toInt() : 0;
    }
}

void TfrmFornecedores::actNovoExecute()
{
    tarvo::ui::TfrmTempManut::actNovoExecute();
    // If the base step did not start an insertion, nothing of the current supplier's details may
    // be cleared.
    if (!inserindo())
        return;
    db::Dataset &d = registros;
    // The defaults go into the dataset, not into the editors; binder_->load() below then shows
    // them.
    d.FieldByName(u"COD_EMP"_s).SetValue(empresa());
    d.FieldByName(u"CONTRIBUINTE_ICMS"_s).SetAsString(u"S"_s);
    d.FieldByName(u"ID_TIPO_ETIQ_RECEB_CODEBAR"_s).SetAsString(u"0"_s);
    d.FieldByName(u"ATIVO"_s).SetAsString(u"S"_s);
    // carregaDetalhes returns at once during an edit, so the previous supplier's contacts and
    // posts have to be cleared here. Otherwise they would be saved with the new supplier.
    contatos.clear();
    novosPosts.clear();
    ieAceita_ = false;
    wwdbrchPosts->clear();
    wwdbrchNewPost->setReadOnly(false);
    mostraContatos();
    binder_->load();
    pgcDetalhe->setCurrentWidget(tbsRegistro);
    dbrazao->setFocus();
}

void TfrmFornecedores::actAlterarExecute()
{
    tarvo::ui::TfrmTempManut::actAlterarExecute();
    // The rest applies only if the base step really put the dataset into edit.
    if (registros.State() != db::DatasetState::Edit)
        return;
    // An acceptance given for an earlier edit must not count for this one.
    ieAceita_ = false;
    wwdbrchNewPost->setReadOnly(false);
    // The contacts stay the same; the grid is drawn again so that its cells and combos become
    // editable.
    mostraContatos();
    mostraContaResultado();
}

void TfrmFornecedores::actCancelarExecute()
{
    // The base step comes first so that the form is out of the edit when carregaDetalhes runs. In
    // the other order that method would return early and the discarded contacts and posts would
    // remain.
    tarvo::ui::TfrmTempManut::actCancelarExecute();
    wwdbrchNewPost->setReadOnly(true);
    wwdbrchNewPost->setPlainText(kPostInicial);
    carregaDetalhes();
    mostraContaResultado();
}

void TfrmFornecedores::dblkuCidClick()
{
    if (!emEdicao())
        return;
    // The state is read from the city table by code instead of being cut out of the item's text,
    // so the way the list is worded does not matter.
    const QVariant uf =
        database().scalar(u"SELECT UF FROM TCIDADES WHERE COD_EMP = ? AND COD_CID = ?"_s,
                          {empresa(), dblkuCid->currentData()});
    registros.FieldByName(u"UF"_s).SetAsString(uf.toString().trimmed());
    binder_->load();
}

// Fortnightly purchases take even or odd weeks of the year, monthly ones a week of the month.
void TfrmFornecedores::wwcbbPeriodicidadeClick()
{
    if (!emEdicao())
        return;
    // -1 stands for no choice, because 0 is already daily.
    const int p = wwcbbPeriodicidade->currentData().isValid()
                      ? wwcbbPeriodicidade->currentData().toInt()
                      : -1;
    db::Dataset &d = registros;
    // The row keeps only the detail its periodicity uses. Choosing 2 turns an empty parity into 0
    // (even) and clears the week; choosing 3 clears the parity and keeps the week; choosing 0 or
    // 1, or the blank item, clears both.
    if (p != 2)
        d.FieldByName(u"PERIODICIDADE_PAR_IMPAR"_s).Clear();
    else if (d.FieldByName(u"PERIODICIDADE_PAR_IMPAR"_s).IsNull())
        d.FieldByName(u"PERIODICIDADE_PAR_IMPAR"_s).SetValue(0);
    if (p != 3)
        d.FieldByName(u"PERIODICIDADE_SEMANA"_s).Clear();
    binder_->load();
    wwcbbParImpar->setEnabled(p == 2);
    dbSemana->setEnabled(p == 3);
    // The focus goes to the detail the choice now needs, or to the minimum stock days when it
    // needs none.
    QWidget *foco = p == 2 ? static_cast<QWidget *>(wwcbbParImpar)
                    : p == 3 ? static_cast<QWidget *>(dbSemana)
                             : static_cast<QWidget *>(dbEstMin);
    foco->setFocus();
}

void TfrmFornecedores::btnHelpInstrucoesCaixaClick()
{
    MensagemSistema(
        u"Informações para preenchimento:\rQuando informado periodicidade de compras Quinzenal é"
        " necessário informar se a periodicidade ocorre nas semanas de número par ou ímpar do"
        " ano.\rQuando informado periodicidade Mensal é necessário informar a semana da"
        " compra.\rEx.: Semana 3 (ocorrerá na terceira semana do mês).\r"_s,
        u"I"_s);
}

// The editor's invitation goes away at the first click or key of an edit.
void TfrmFornecedores::wwdbrchNewPostClick()
{
    // Only the exact invitation is cleared, so later clicks and keys leave a post in progress
    // alone.
    if (emEdicao() && !wwdbrchNewPost->isReadOnly() &&
        wwdbrchNewPost->toPlainText() == kPostInicial)
        wwdbrchNewPost->clear();
}

void TfrmFornecedores::bbtnPesquisarCEPClick()
{
    PesquisaCEP();
}

void TfrmFornecedores::dbcepExit()
{
    SaidaCEP();
}

// An invalid registration accepted here is not asked again at this save.
void TfrmFornecedores::dbieExit()
{
    if (!emEdicao() || ieAceita_)
        return;
    const CadastroFornecedor f = cadastro();
    // State EX skips the check altogether; for other states a valid number ends here without a
    // question.
    if (f.uf.trimmed().toUpper() == u"EX" || InscricaoFornecedorValida(f))
        return;
    if (ConfirmacaoSistema(u"Inscrição estadual inválida! Deseja continuar?"_s, u"N"_s)) {
        ieAceita_ = true;
        return;
    }
    // When the user declines, the form returns to the field. The page is switched first because a
    // widget on a hidden page cannot show the focus.
    pgcDetalhe->setCurrentWidget(tbsRegistro);
    dbie->setFocus();
}

void TfrmFornecedores::dbEstMaxExit()
{
    if (!emEdicao())
        return;
    // Limits left blank are passed as nullopt and not as 0. An empty message means there is
    // nothing to object to.
    const QString m = ValidaEstoqueDias(inteiro(registros.FieldByName(u"QTD_DIAS_EST_MIN"_s)),
                                        inteiro(registros.FieldByName(u"QTD_DIAS_EST_MAX"_s)));
    if (m.isEmpty())
        return;
    MensagemSistema(m, u"I"_s);
    pgcDetalhe->setCurrentWidget(tbsComercial);
    dbEstMax->setFocus();
}

void TfrmFornecedores::dbsiteDblClick()
{
    const QString site = dbsite->text().trimmed();
    // fromUserInput completes a bare host name with http, so a site stored without a scheme can
    // still be opened.
    const QUrl url = QUrl::fromUserInput(site);
    // Only a web address: a path or a file: address typed as the site would hand a file, or a
    // program, to the desktop to open.
    const QString esquema = url.scheme().toLower();
    const bool web = url.isValid() && !url.host().isEmpty() &&
                     (esquema == u"http"_s || esquema == u"https"_s);
    // An empty field, an address that is not a web one and a failed start of the browser all lead
    // to the same message.
    if (site.isEmpty() || !web || !QDesktopServices::openUrl(url))
        MensagemSistema(
            u"Site não encontrado, verifique se o mesmo está digitado corretamente."_s, u"E"_s);
}

void TfrmFornecedores::dbemailDblClick()
{
    // The whole text is the address: a "?" in it reaches the mail program as part of it, never
    // as a field such as attach= or body=.
    const QString email = dbemail->text().trimmed();
    if (email.isEmpty())
        return;
    QUrl url;
    url.setScheme(u"mailto"_s);
    // DecodedMode takes the text literally, so characters with a meaning in URLs are encoded
    // instead of interpreted.
    url.setPath(email, QUrl::DecodedMode);
    // A mail program that cannot be started is not told of.
    QDesktopServices::openUrl(url);
}

void TfrmFornecedores::actImprimirExecute()
{
    if (emEdicao()) {
        MensagemSistema(
            u"É necessário salvar ou cancelar o registro antes de realizar a impressão!"_s,
            u"I"_s);
        return;
    }
    // The report receives the company and the server's time but not the search. The search text is
    // therefore cleared and the list run again before the preview opens.
    edtTxtPesquisa->clear();
    Pesquisa(true);
    report::ShowPreview(RelacaoFornecedores(database(), empresa(), db::DataHoraServidor(database())),
                        u"Relação de Fornecedores"_s, this);
}

void TfrmFornecedores::btnAdicionarClick()
{
    if (!emEdicao())
        return;
    // What was typed into the grid is collected first, since mostraContatos rebuilds the rows from
    // contatos. With two contacts, the new one becomes the third and the cursor goes to row 2.
    leContatosDaGrade();
    contatos.append(ContatoFornecedor{});
    mostraContatos();
    wwdbgdFornecedorVendedor->setCurrentCell(int(contatos.size()) - 1, 0);
    wwdbgdFornecedorVendedor->setFocus();
}

void TfrmFornecedores::btnRemoverClick()
{
    // currentRow is -1 when no cell is current, which the next test turns into doing nothing.
    const int l = wwdbgdFornecedorVendedor->currentRow();
    if (!emEdicao() || l < 0 || l >= contatos.size())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir o contato selecionado? "_s, u"N"_s))
        return;
    // Collecting must come before the removal, while rows and contacts still match. With A, B and
    // C, removing A first and collecting afterwards would write row A over contact B and row B
    // over contact C, and C would be lost.
    leContatosDaGrade();
    contatos.removeAt(l);
    mostraContatos();
}

void TfrmFornecedores::btnNewPostClick()
{
    const QString texto = wwdbrchNewPost->toPlainText().trimmed();
    // Besides an empty text, the untouched invitation is refused, and so is a user whose right to
    // post left the button disabled.
    if (!emEdicao() || !btnNewPost->isEnabled() || texto.isEmpty() || texto == kPostInicial)
        return;
    const AutorCadastro eu = autor();
    if (!ConfirmacaoSistema(
            eu.nome + u", deseja realmente inserir este post no cadastro do fornecedor?"_s, u"S"_s))
        return;
    // The post is only queued here; gravaRegistro hands it over with the supplier, and a cancel
    // discards it.
    novosPosts.append(texto);
    const QString agora = db::DataHoraServidor(database()).toString(u"dd/MM/yyyy HH:mm"_s);
    const QString antes = wwdbrchPosts->toPlainText();
    // Shows the queued post at once, above the older ones, with its author and the server's time.
    // This heading is for the display alone: novosPosts receives just the text.
    wwdbrchPosts->setPlainText(u"Criado por "_s + eu.nome + u" em "_s + agora + u"\r"_s + texto +
                               (antes.isEmpty() ? QString() : u"\r"_s + antes));
    // Putting the invitation back also keeps a second click from queuing the same post twice.
    wwdbrchNewPost->setPlainText(kPostInicial);
}

// Collects the record from the dataset's fields, not from the editors, and takes contacts and
// posts from memory. Contacts typed in the grid are included only if leContatosDaGrade ran before.
CadastroFornecedor TfrmFornecedores::cadastro() const
{
    const db::Dataset &d = registros;
    CadastroFornecedor f;
    // A supplier being inserted has no code of its own yet, so the field is not read.
    if (!inserindo())
        f.codForn = d.FieldByName(u"COD_FORN"_s).AsInteger();
    const auto t = [this](const char16_t *c) { return texto(QString::fromUtf16(c)); };
    f.razaoSocial = t(u"RAZAO_SOCIAL");
    f.fantasia = t(u"FANTASIA");
    f.cnpj = t(u"CNPJ");
    f.ie = t(u"IE");
    f.endereco = t(u"ENDERECO");
    f.numero = t(u"NUMERO");
    f.complemento = t(u"COMPLEMENTO");
    f.bairro = t(u"BAIRRO");
    f.cidade = d.FieldByName(u"CIDADE"_s).AsInteger();
    f.uf = t(u"UF");
    f.cep = t(u"CEP");
    f.telefones = t(u"TELEFONES");
    f.fax = t(u"FAX");
    f.vendedor = t(u"VENDEDOR");
    f.email = t(u"EMAIL");
    f.site = t(u"SITE");
    f.cpg = d.FieldByName(u"CPG"_s).AsInteger();
    f.obs = t(u"OBS");
    // A supplier whose active mark is blank is treated as active.
    f.ativo = t(u"ATIVO").isEmpty() ? u"S"_s : t(u"ATIVO");
    f.idTipoEtiqRecebCodebar = t(u"ID_TIPO_ETIQ_RECEB_CODEBAR");
    // These numbers are optional, so blank ones travel as nullopt and not as 0.
    f.periodicidadeCompras = inteiro(d.FieldByName(u"PERIODICIDADE_COMPRAS"_s));
    f.periodicidadeParImpar = inteiro(d.FieldByName(u"PERIODICIDADE_PAR_IMPAR"_s));
    f.periodicidadeSemana = inteiro(d.FieldByName(u"PERIODICIDADE_SEMANA"_s));
    f.qtdDiasEstMin = inteiro(d.FieldByName(u"QTD_DIAS_EST_MIN"_s));
    f.qtdDiasEstMax = inteiro(d.FieldByName(u"QTD_DIAS_EST_MAX"_s));
    f.codCliAux = inteiro(d.FieldByName(u"COD_CLI_AUX"_s));
    f.codIntctb = t(u"COD_INTCTB");
    f.contribuinteIcms = t(u"CONTRIBUINTE_ICMS");
    f.idEstrangeiro = t(u"ID_ESTRANGEIRO");
    f.contaResultadoRed = inteiro(d.FieldByName(u"CONTA_RESULTADO_RED"_s));
    f.rateioCusto = inteiro(d.FieldByName(u"RATEIO_CUSTO"_s));
    f.ieInvalidaAceita = ieAceita_;
    f.contatos = contatos;
    f.novosPosts = novosPosts;
    return f;
}

// Finds the widget for a field named in a refusal. CONTATOS is not a dataset column and stands for
// the contact grid; other names are looked up in the binder. The caller must allow for a null
// result.
QWidget *TfrmFornecedores::campo(const QString &nome) const
{
    if (nome == u"CONTATOS")
        return wwdbgdFornecedorVendedor;
    return binder_->editor(nome);
}

// Shows the refusal on its page with the focus on its field; false when the save stops.
bool TfrmFornecedores::recusa(const RecusaCadastroFornecedor &r)
{
    if (!r.recusado())
        return true;
    // Accepting the question returns true although r still counts as refused. gravaRegistro uses
    // that difference to validate once more with the acceptance set.
    if (r.perguntaIE && ConfirmacaoSistema(r.mensagem, u"N"_s)) {
        ieAceita_ = true;
        return true;
    }
    // A declined question has already shown its text in the confirmation, so no second message
    // follows.
    if (!r.perguntaIE)
        MensagemSistema(r.mensagem, r.tipo);
    // Every page name other than Comercial leads to the Registro page. The switch comes before
    // setFocus so that the field is visible when it gets the focus.
    pgcDetalhe->setCurrentWidget(r.pagina == u"Comercial" ? tbsComercial : tbsRegistro);
    if (QWidget *w = campo(r.campo))
        w->setFocus();
    return false;
}

// Returns the saved supplier's code, or an invalid QVariant when validation stopped the save; in
// that case the edit's contacts and posts stay in memory.
QVariant TfrmFornecedores::gravaRegistro()
{
    // cadastro() copies contatos, so the grid has to be collected first or the latest typing would
    // be missing from the save.
    leContatosDaGrade();
    CadastroFornecedor f = cadastro();
    // Takes one pass when nothing is refused. With an invalid state registration that the user
    // accepts, the first pass sets ieAceita_, and the second validates again so that any remaining
    // problem is still found.
    for (;;) {
        const RecusaCadastroFornecedor r = ValidaFornecedorCadastro(f);
        if (!recusa(r))
            return {};
        if (!r.recusado())
            break;
        // f is a copy made before the question, so the acceptance must be carried into it. Without
        // this line the same question would come back on every pass.
        f.ieInvalidaAceita = ieAceita_;
    }
    // A duplicate document only warns.
    if (const QString aviso = AvisoDocumentoDuplicado(database(), empresa(), f); !aviso.isEmpty())
        MensagemSistema(aviso, u"I"_s);
    const int cod = GravaFornecedorCadastro(database(), f, empresa(), autor());
    // The edit's state is reset only after the write. If the write throws, these lines are not
    // reached, and the acceptance and the queued posts are kept for another try.
    ieAceita_ = false;
    novosPosts.clear();
    wwdbrchNewPost->setReadOnly(true);
    return cod;
}

void TfrmFornecedores::excluiRegistro()
{
    ExcluiFornecedorCadastro(database(), empresa(),
                             registros.FieldByName(u"COD_FORN"_s).AsInteger(), autor());
}

} // namespace tarvo::admin::ui
