/*
 * Builds the seller form in code: five sub-pages of editors, tied by column name to the current
 * row of registros. The constructor creates the pages and the list query, FormShow() fills the
 * combo boxes, and the binder then carries values between row and widgets. A handler that writes a
 * field itself has to call binder_->load() for the editors to show the change. Saving copies the
 * row into a CadastroVendedor, which ValidaVendedor() checks before GravaVendedor() gets it. The
 * additional price lists take another path: their buttons call the rules directly, and the grid is
 * read again from the database.
 */
#include "admin/ui/frm_vendedores.h"

#include "admin/ui/frm_pesq_cliente_fornecedor.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>

namespace tarvo::admin::ui {

using namespace Qt::StringLiterals;

namespace {

// The parent p owns the new box through Qt's object tree, so the form keeps plain pointers and
// deletes nothing itself.
QComboBox *caixa(QWidget *p, const QString &nome, int largura = 200)
{
    auto *c = new QComboBox(p);
    c->setObjectName(nome);
    c->setMinimumWidth(largura);
    return c;
}

QCheckBox *marca(QWidget *p, const QString &nome, const QString &texto)
{
    auto *c = new QCheckBox(texto, p);
    c->setObjectName(nome);
    return c;
}

// Column 4 takes the spare width, so the two label and editor pairs in columns 0 to 3 stay
// together on the left.
QGridLayout *grade(QWidget *p)
{
    auto *g = new QGridLayout(p);
    g->setColumnStretch(4, 1);
    return g;
}

// One logical column covers two grid columns: coluna 1 puts the label in grid column 2 and the
// editor in column 3. The label takes the editor's parent, so both belong to the same page.
void par(QGridLayout *g, int linha, int coluna, const QString &rotulo, QWidget *w)
{
    g->addWidget(new QLabel(rotulo, w->parentWidget()), linha, coluna * 2);
    g->addWidget(w, linha, coluna * 2 + 1);
}

// The query must return the key first and the text second: the key becomes the item's data, the
// trimmed text its caption. Clearing first lets the box be refilled at each showing without
// duplicates.
void enche(db::Database &db, QComboBox *c, const QString &sql, const QVariantList &params)
{
    c->clear();
    // The blank first entry carries a null value, which lets the user leave the field without a
    // choice.
    c->addItem(QString(), QVariant());
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        c->addItem(q.value(1).toString().trimmed(), q.value(0));
}

// A null lookup field becomes 0, so after this step an unset code and a stored 0 look the same.
int codigo(const db::Field &f)
{
    return f.IsNull() ? 0 : f.AsInteger();
}

} // namespace

TfrmVendedores::TfrmVendedores(QWidget *parent)
    : TfrmVendedores(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The pages are built before AfterScroll is set, because that handler uses the grid and combo box
// created by montaListas().
TfrmVendedores::TfrmVendedores(db::Database &db, QWidget *parent)
    : TfrmCadastroAdmin(db, u"frmVendedores"_s, Caption(), parent)
{
    const app::MenuRoutine direito = DireitoCadastroVendedores();
    setRoutine(direito.system, direito.menu, direito.item);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Nome"_s);
    rdbOpc3->setText(u"Id_Pda"_s);
    // rdbOpc2 is paired with V.NOME in the search options below, so the form opens with the search
    // by name selected.
    rdbOpc2->setChecked(true);
    // The current company's sellers, "Todos os registros" too.
    configuraLista(u"SELECT V.*, RTRIM(C.DESCRICAO) AS DESC_CIDADE FROM VD_VENDEDOR V LEFT JOIN"
                   " TCIDADES C ON C.COD_EMP = V.COD_EMP AND C.COD_CID = V.CIDADE WHERE"
                   " V.COD_EMP = ?"_s,
                   {empresa()}, u" ORDER BY V.NOME, V.COD_VEND"_s, u"COD_VEND"_s,
                   {{rdbOpc1, u"V.COD_VEND"_s, u"[0-9]*"_s},
                    {rdbOpc2, u"V.NOME"_s, {}},
                    {rdbOpc3, u"V.ID_PDA"_s, {}}});
    // DESC_CIDADE is the alias from the query above, not a column of VD_VENDEDOR. The left join
    // keeps sellers whose city code matches nothing; their city cell is just null.
    model()->setColumns({{u"COD_VEND"_s, u"Código"_s},
                         {u"NOME"_s, u"Nome"_s},
                         {u"COM1"_s, u"% Comissão"_s},
                         {u"ID_PDA"_s, u"Id. Pda"_s},
                         {u"COD_LSTPRC"_s, u"Lista"_s},
                         {u"DESC_CIDADE"_s, u"Cidade"_s},
                         {u"ATIVO"_s, u"Ativo"_s}});
    pgcVendedor = new QTabWidget(tbsDetalhe);
    pgcVendedor->setObjectName(u"pgcVendedor"_s);
    auto *v = new QVBoxLayout(tbsDetalhe);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(pgcVendedor);
    montaBasicas();
    montaVerba();
    montaListas();
    montaPessoais();
    montaComissoes();
    // Points the New action at this class's handler, which calls the inherited one itself before
    // filling in the defaults.
    rebindAction(actNovo, &TfrmVendedores::actNovoExecute);
    // The additional lists come from another table and aren't fields of the row, so the binder
    // can't refresh them; they're read again whenever the current row changes.
    registros.AfterScroll = [this](db::Dataset &) { mostraListasExtras(); };
    // Entering the record shows its first sub-page.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (pgcPrincipal->currentWidget() == tbsDetalhe)
            pgcVendedor->setCurrentWidget(tbsBasicas);
    });
}

// Static, because the constructor passes it to the base class before this object is fully built.
QString TfrmVendedores::Caption()
{
    return u":: Vendedores ::"_s;
}

// Creates the editors, lays them out, then binds them to their columns. The other page builders
// follow the same three steps, so a new field needs a line in each step, plus one in cadastro() if
// it is to be saved.
void TfrmVendedores::montaBasicas()
{
    tbsBasicas = new QWidget(pgcVendedor);
    pgcVendedor->addTab(tbsBasicas, u".. Config. Básicas .."_s);
    QWidget *p = tbsBasicas;
    dbeCodigo = edicao(p, u"dbeCodigo"_s, 80, 0);
    dbeNome = edicao(p, u"dbeNome"_s, 380, 100);
    dbeNome->setMinimumWidth(300);
    dbeComissao = edicao(p, u"dbeComissao"_s, 100, 10);
    dbeEmail = edicao(p, u"dbeEmail"_s, 380, 80);
    dbeObs = edicao(p, u"dbeObs"_s, 320, 40);
    dblkSupervisor = caixa(p, u"dblkSupervisor"_s);
    dbchkHabPda = marca(p, u"dbchkHabPda"_s, u"Habilitado"_s);
    dblkPda = caixa(p, u"dblkPda"_s);
    dbchkAtivo = marca(p, u"dbchkAtivo"_s, u"Ativo"_s);
    chkBalcao = marca(p, u"chkBalcao"_s, u"Balcão"_s);
    dbeCodIntegracao = edicao(p, u"dbeCodIntegracao"_s, 120, 20);
    QGridLayout *g = grade(p);
    par(g, 0, 0, u"Código"_s, dbeCodigo);
    g->addWidget(dbchkAtivo, 0, 3);
    par(g, 1, 0, u"Nome"_s, dbeNome);
    par(g, 1, 1, u"% Comissão"_s, dbeComissao);
    par(g, 2, 0, u"E-mail"_s, dbeEmail);
    par(g, 2, 1, u"Supervisor"_s, dblkSupervisor);
    par(g, 3, 0, u"Obs."_s, dbeObs);
    g->addWidget(new QLabel(u"PDA"_s, p), 4, 0);
    g->addWidget(dbchkHabPda, 4, 1);
    par(g, 4, 1, u"PDA Modelo"_s, dblkPda);
    g->addWidget(chkBalcao, 5, 1);
    par(g, 5, 1, u"Cód. Integração"_s, dbeCodIntegracao);
    g->setRowStretch(6, 1);
    // The seller's code is bound for display; when saving, cadastro() takes it from the row and
    // not from this widget.
    binder_->bindDisplay(dbeCodigo, u"COD_VEND"_s);
    binder_->bindText(dbeNome, u"NOME"_s, true);
    binder_->bindNumber(dbeComissao, u"COM1"_s, 2);
    binder_->bindText(dbeEmail, u"EMAIL"_s);
    binder_->bindText(dbeObs, u"OBS"_s, true);
    binder_->bindCombo(dblkSupervisor, u"COD_SUP_VDA"_s);
    binder_->bindCheck(dbchkHabPda, u"HAB_PDA"_s);
    binder_->bindCombo(dblkPda, u"ID_PDA"_s);
    binder_->bindCheck(dbchkAtivo, u"ATIVO"_s);
    binder_->bindCheck(chkBalcao, u"BALCAO"_s);
    binder_->bindText(dbeCodIntegracao, u"COD_VEND_INTEGRACAO"_s);
    // Qt emits clicked for a user's action and not for setChecked(), so setting the box from code
    // doesn't reach the handler that clears ID_PDA. The handler reads HAB_PDA from the row, not
    // from the box, so the binder must have stored the click by then; keep the bindings above
    // these connections.
    connect(dbchkHabPda, &QCheckBox::clicked, this,
            [this] { tarvo::ui::guarded([this] { dbchkHabPdaClick(); }); });
    connect(chkBalcao, &QCheckBox::clicked, this,
            [this] { tarvo::ui::guarded([this] { chkBalcaoClick(); }); });
    // Which fields are locked depends on the record's own flags, so the locks are worked out again
    // after each load.
    connect(binder_, &tarvo::ui::DatasetEditorBinder::loaded, this,
            [this] { travaPdaEIntegracao(); });
}

void TfrmVendedores::montaVerba()
{
    tbsVerba = new QWidget(pgcVendedor);
    pgcVendedor->addTab(tbsVerba, u".. Verba Comercial .."_s);
    QWidget *p = tbsVerba;
    dbchkHabVerba = marca(p, u"dbchkHabVerba"_s, u"Habilita Verba"_s);
    dbeLimVbNeg = edicao(p, u"dbeLimVbNeg"_s, 140, 15);
    dbePercEmpresa = edicao(p, u"dbePercEmpresa"_s, 100, 8);
    dbePercVendedor = edicao(p, u"dbePercVendedor"_s, 100, 8);
    dbePercVendas = edicao(p, u"dbePercVendas"_s, 100, 8);
    dbePercInadimpl = edicao(p, u"dbePercInadimpl"_s, 100, 8);
    QGridLayout *g = grade(p);
    g->addWidget(dbchkHabVerba, 0, 1);
    par(g, 1, 0, u"Limite Negativo"_s, dbeLimVbNeg);
    par(g, 2, 0, u"(%) Empresa"_s, dbePercEmpresa);
    par(g, 2, 1, u"(%) Vendedor"_s, dbePercVendedor);
    par(g, 3, 0, u"(%) Verba"_s, dbePercVendas);
    par(g, 3, 1, u"(%) Inadimplência"_s, dbePercInadimpl);
    g->setRowStretch(4, 1);
    binder_->bindCheck(dbchkHabVerba, u"HAB_VERBACOMERCIAL"_s);
    binder_->bindNumber(dbeLimVbNeg, u"VLR_LIM_NEG_VB"_s, 2);
    binder_->bindNumber(dbePercEmpresa, u"PERC_RETORNO_EMPRESA"_s, 2);
    binder_->bindNumber(dbePercVendedor, u"PERC_RETORNO_VENDEDOR"_s, 2);
    binder_->bindNumber(dbePercVendas, u"PERC_RETORNO_VENDAS"_s, 2);
    binder_->bindNumber(dbePercInadimpl, u"PERC_RETORNO_INADIMPL"_s, 2);
    // editingFinished comes on Enter or when the field loses focus. A save started with the cursor
    // still in the field could come before it, so gravaRegistro() calls the same handler again.
    connect(dbeLimVbNeg, &QLineEdit::editingFinished, this,
            [this] { tarvo::ui::guarded([this] { dbeLimVbNegExit(); }); });
}

// Two separate things share this page. The default list is the seller's own COD_LSTPRC field and
// is saved with the record, while the grid shows rows of VD_VENDEDOR_LSTPRC, which the two buttons
// add and remove without waiting for the record to be saved.
void TfrmVendedores::montaListas()
{
    tbsListas = new QWidget(pgcVendedor);
    pgcVendedor->addTab(tbsListas, u".. Listas de Preços .."_s);
    QWidget *p = tbsListas;
    dblkLista = caixa(p, u"dblkLista"_s);
    dbchkExclusivaAfv = marca(p, u"dbchkExclusivaAfv"_s, u"Exclusiva AFV"_s);
    grdListas = new QTableWidget(0, 4, p);
    grdListas->setObjectName(u"grdListas"_s);
    grdListas->setHorizontalHeaderLabels(
        {u"Cód. Lista"_s, u"Descrição"_s, u"Vigência Inicial"_s, u"Vigência Fim"_s});
    grdListas->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The grid is for choosing, not typing: removal takes the list code from column 0 of the
    // current row, so that cell must keep the text it was filled with.
    grdListas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdListas->setSelectionBehavior(QAbstractItemView::SelectRows);
    cbListaExtra = caixa(p, u"cbListaExtra"_s);
    btnAddLista = new QPushButton(u"Adicionar"_s, p);
    btnAddLista->setObjectName(u"btnAddLista"_s);
    btnExcluirLista = new QPushButton(u"Remover"_s, p);
    btnExcluirLista->setObjectName(u"btnExcluirLista"_s);
    QGridLayout *g = grade(p);
    par(g, 0, 0, u"Lista Padrão"_s, dblkLista);
    g->addWidget(dbchkExclusivaAfv, 0, 2);
    g->addWidget(new QLabel(u"Múltiplas Listas de Preços"_s, p), 1, 0);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(cbListaExtra);
    botoes->addWidget(btnAddLista);
    botoes->addWidget(btnExcluirLista);
    botoes->addStretch();
    g->addLayout(botoes, 1, 1, 1, 4);
    g->addWidget(grdListas, 2, 0, 1, 5);
    g->setRowStretch(2, 1);
    binder_->bindCombo(dblkLista, u"COD_LSTPRC"_s);
    binder_->bindCheck(dbchkExclusivaAfv, u"LSTPRC_EXCLUSIVA_AFV"_s);
    connect(btnAddLista, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { actAddVendLstPrcExecute(); }); });
    connect(btnExcluirLista, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { actExcluirVendLstPrcExecute(); }); });
}

void TfrmVendedores::montaPessoais()
{
    tbsPessoais = new QWidget(pgcVendedor);
    pgcVendedor->addTab(tbsPessoais, u".. Dados Pessoais .."_s);
    QWidget *p = tbsPessoais;
    dbeCpf = edicao(p, u"dbeCpf"_s, 160, 14);
    dbeRg = edicao(p, u"dbeRg"_s, 160, 18);
    dbeCnh = edicao(p, u"dbeCnh"_s, 240, 40);
    dbeEndereco = edicao(p, u"dbeEndereco"_s, 380, 50);
    dbeEndereco->setMinimumWidth(260);
    dbeNumero = edicao(p, u"dbeNumero"_s, 100, 10);
    dbeComplemento = edicao(p, u"dbeComplemento"_s, 320, 50);
    dbeBairro = edicao(p, u"dbeBairro"_s, 320, 40);
    dbeCep = edicao(p, u"dbeCep"_s, 100, 8);
    // The pattern accepts digits alone, or nothing: 12345678 can be typed, 12345-678 can't.
    dbeCep->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), p));
    bbtnPesquisarCEP = new QPushButton(u"Pesquisar CEP"_s, p);
    bbtnPesquisarCEP->setObjectName(u"bbtnPesquisarCEP"_s);
    dblkCidade = caixa(p, u"dblkCidade"_s, 240);
    dbeUf = edicao(p, u"dbeUf"_s, 50, 2);
    dbeTelefones = edicao(p, u"dbeTelefones"_s, 240, 30);
    dbeCelular = edicao(p, u"dbeCelular"_s, 240, 30);
    dbeObsVendedor = edicao(p, u"dbeObsVendedor"_s, 380, 200);
    QGridLayout *g = grade(p);
    par(g, 0, 0, u"CPF"_s, dbeCpf);
    par(g, 0, 1, u"RG"_s, dbeRg);
    par(g, 1, 0, u"CNH"_s, dbeCnh);
    auto *cep = new QHBoxLayout;
    cep->addWidget(dbeCep);
    cep->addWidget(bbtnPesquisarCEP);
    cep->addStretch();
    g->addWidget(new QLabel(u"CEP"_s, p), 1, 2);
    g->addLayout(cep, 1, 3);
    par(g, 2, 0, u"Endereço"_s, dbeEndereco);
    par(g, 2, 1, u"Número"_s, dbeNumero);
    par(g, 3, 0, u"Complemento"_s, dbeComplemento);
    par(g, 3, 1, u"Bairro"_s, dbeBairro);
    par(g, 4, 0, u"Cidade"_s, dblkCidade);
    par(g, 4, 1, u"UF"_s, dbeUf);
    par(g, 5, 0, u"Telefones"_s, dbeTelefones);
    par(g, 5, 1, u"Celular"_s, dbeCelular);
    par(g, 6, 0, u"Observação"_s, dbeObsVendedor);
    g->setRowStretch(7, 1);
    // The first pair is spelled out because the type of the whole list is deduced from it; the
    // remaining braces are converted to that type.
    for (const auto &[e, campo] :
         {std::pair{dbeCpf, u"CPF"_s}, {dbeRg, u"RG"_s}, {dbeCnh, u"CNH"_s},
          {dbeEndereco, u"ENDERECO"_s}, {dbeNumero, u"NUMERO"_s},
          {dbeComplemento, u"COMPLEMENTO"_s}, {dbeBairro, u"BAIRRO"_s}, {dbeCep, u"CEP"_s},
          {dbeTelefones, u"TELEFONES"_s}, {dbeCelular, u"CELULAR"_s},
          {dbeObsVendedor, u"OBS_VENDEDOR"_s}})
        binder_->bindText(e, campo, true);
    binder_->bindCombo(dblkCidade, u"CIDADE"_s);
    binder_->bindDisplay(dbeUf, u"UF"_s);
    // activated is emitted when the user picks an entry, not when code changes the index, so
    // showing a record doesn't rewrite its UF. Picking the blank entry passes a null city code,
    // and a comparison with null matches no row in TCIDADES.
    connect(dblkCidade, &QComboBox::activated, this, [this] {
        tarvo::ui::guarded([this] {
            if (!emEdicao())
                return;
            // Choosing a city copies its state.
            registros.FieldByName(u"UF"_s).SetAsString(
                database()
                    .scalar(u"SELECT UF FROM TCIDADES WHERE COD_EMP = ? AND COD_CID = ?"_s,
                            {empresa(), dblkCidade->currentData()})
                    .toString()
                    .trimmed());
            // UF was written straight to the row, so the display has to be loaded again to show
            // it.
            binder_->load();
        });
    });
    configuraBuscaCEP(dbeCep, bbtnPesquisarCEP, dbeNumero);
}

// The page has two halves: the receivable title for deductions, with its customer and payment
// form, and the payable title for the commission itself, with supplier, branch, type, series,
// species, payment condition and payment form.
void TfrmVendedores::montaComissoes()
{
    tbsComissoes = new QWidget(pgcVendedor);
    pgcVendedor->addTab(tbsComissoes, u"... Pagto Comissões ..."_s);
    QWidget *p = tbsComissoes;
    dbeCliPgto = edicao(p, u"dbeCliPgto"_s, 100, 9);
    dblkFpgBaixaCr = caixa(p, u"dblkFpgBaixaCr"_s);
    dbeFornPgto = edicao(p, u"dbeFornPgto"_s, 100, 9);
    dblkFilial = caixa(p, u"dblkFilial"_s);
    dbcbTipoTit = caixa(p, u"dbcbTipoTit"_s, 80);
    // These types are fixed here and not read from a table, so preencheListas() leaves this box
    // alone. The blank entry carries a null value, as in enche().
    for (const QString &t : {QString(), u"CH"_s, u"NF"_s, u"PD"_s})
        dbcbTipoTit->addItem(t, t.isEmpty() ? QVariant() : QVariant(t));
    dbeSerie = edicao(p, u"dbeSerie"_s, 60, 3);
    dbeEspecie = edicao(p, u"dbeEspecie"_s, 80, 5);
    dblkCpgLancto = caixa(p, u"dblkCpgLancto"_s);
    dblkFpgBaixaCp = caixa(p, u"dblkFpgBaixaCp"_s);
    QGridLayout *g = grade(p);
    g->addWidget(new QLabel(u"Deduções da Comissão (título CR)"_s, p), 0, 0, 1, 2);
    btnPesquisarCli = new QPushButton(u"Pesquisar"_s, p);
    btnPesquisarCli->setObjectName(u"btnPesquisarCli"_s);
    btnPesquisarForn = new QPushButton(u"Pesquisar"_s, p);
    btnPesquisarForn->setObjectName(u"btnPesquisarForn"_s);
    // A grid cell gets one widget, so the editor and its search button are wrapped together. The
    // editor moves from the page to the wrapper, but its pointer stays the same and the bindings
    // below still reach it.
    const auto comBotao = [p](QLineEdit *e, QPushButton *b) {
        auto *w = new QWidget(p);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        e->setParent(w);
        h->addWidget(e);
        h->addWidget(b);
        return w;
    };
    g->addWidget(new QLabel(u"Cliente"_s, p), 1, 0);
    g->addWidget(comBotao(dbeCliPgto, btnPesquisarCli), 1, 1);
    par(g, 1, 1, u"Forma Pagto. (Baixa)"_s, dblkFpgBaixaCr);
    g->addWidget(new QLabel(u"Pagamento da Comissão (título CP)"_s, p), 2, 0, 1, 2);
    g->addWidget(new QLabel(u"Fornecedor"_s, p), 3, 0);
    g->addWidget(comBotao(dbeFornPgto, btnPesquisarForn), 3, 1);
    par(g, 3, 1, u"Filial"_s, dblkFilial);
    par(g, 4, 0, u"Tipo"_s, dbcbTipoTit);
    par(g, 4, 1, u"Série"_s, dbeSerie);
    par(g, 5, 0, u"Espécie"_s, dbeEspecie);
    par(g, 5, 1, u"Cond. Pagto. (Lançamento)"_s, dblkCpgLancto);
    par(g, 6, 0, u"Forma Pagto. (Baixa)"_s, dblkFpgBaixaCp);
    g->setRowStretch(7, 1);
    // Both party codes can be typed as numbers or filled by the search buttons, which write the
    // same fields through escolheParte().
    binder_->bindNumber(dbeCliPgto, u"COD_CLI_PGTO_COM"_s, 0);
    binder_->bindCombo(dblkFpgBaixaCr, u"FPG_BAIXA_CR"_s);
    binder_->bindNumber(dbeFornPgto, u"COD_FORN_PGTO_COM"_s, 0);
    binder_->bindCombo(dblkFilial, u"COD_DIV_PAD_CP"_s);
    binder_->bindCombo(dbcbTipoTit, u"TIPO_TIT_CP"_s);
    binder_->bindText(dbeSerie, u"SERIE_TIT_CP"_s, true);
    binder_->bindText(dbeEspecie, u"ESPECIE_TIT_CP"_s, true);
    // Despite the similar column names, FPG_LANCTO_CP takes a payment condition from TCPG, while
    // the two FPG_BAIXA columns take payment forms from PV_FPG.
    binder_->bindCombo(dblkCpgLancto, u"FPG_LANCTO_CP"_s);
    binder_->bindCombo(dblkFpgBaixaCp, u"FPG_BAIXA_CP"_s);
    connect(btnPesquisarCli, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnPesquisarCliClick(); }); });
    connect(btnPesquisarForn, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnPesquisarFornClick(); }); });
}

// Refills the table-driven combo boxes. cbListaExtra isn't among them, because its entries depend
// on the seller and come from mostraListasExtras().
void TfrmVendedores::preencheListas()
{
    db::Database &db = database();
    const QVariantList e{empresa()};
    // Every list is the current company's.
    enche(db, dblkSupervisor,
          u"SELECT COD_SUP_VDA, NOME FROM SUPERVISOR_VENDAS WHERE COD_EMP = ? ORDER BY NOME"_s, e);
    enche(db, dblkPda,
          u"SELECT ID_PDA, MODELO FROM PDAS_PDA WHERE COD_EMP = ? ORDER BY MODELO"_s, e);
    enche(db, dblkLista,
          u"SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO WHERE COD_EMP = ? ORDER BY"
          " COD_LSTPRC"_s,
          e);
    enche(db, dblkCidade,
          u"SELECT COD_CID, DESCRICAO FROM TCIDADES WHERE COD_EMP = ? ORDER BY DESCRICAO"_s, e);
    // The receivable and the payable settlement offer the same payment forms; the query runs once
    // for each box.
    for (QComboBox *c : {dblkFpgBaixaCr, dblkFpgBaixaCp})
        enche(db, c, u"SELECT COD_FPG, DESCRICAO FROM PV_FPG WHERE COD_EMP = ? ORDER BY"
                     " DESCRICAO"_s,
              e);
    enche(db, dblkCpgLancto,
          u"SELECT COD_PAGTO, DESCRICAO FROM TCPG WHERE COD_EMP = ? ORDER BY DESCRICAO"_s, e);
    enche(db, dblkFilial,
          u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s, e);
}

// The combo boxes are filled before the inherited FormShow(), so that a record shown there finds
// its codes among the entries. The last call fills the additional lists for the record current at
// opening, without relying on a scroll event.
void TfrmVendedores::FormShow()
{
    preencheListas();
    TfrmCadastroAdmin::FormShow();
    mostraListasExtras();
}

// The grid and the box are emptied before the check, so an empty result or a new seller doesn't go
// on showing the previous seller's lists. While inserting there are no links to look up, so the
// method stops there.
void TfrmVendedores::mostraListasExtras()
{
    grdListas->setRowCount(0);
    cbListaExtra->clear();
    if (!registros.Active() || registros.IsEmpty() || inserindo())
        return;
    const int cod = registros.FieldByName(u"COD_VEND"_s).AsInteger();
    // The left join keeps a link whose price list isn't found: its row appears with the code and
    // empty description and dates, and can still be selected for removal.
    QSqlQuery q = database().exec(
        u"SELECT X.COD_LSTPRC, L.DESCRICAO, L.DT_VIGENCIA_INICIO, L.DT_VIGENCIA_FINAL FROM"
        " VD_VENDEDOR_LSTPRC X LEFT JOIN VD_LISTAPRECO L ON L.COD_EMP = X.COD_EMP AND"
        " L.COD_LSTPRC = X.COD_LSTPRC WHERE X.COD_EMP = ? AND X.COD_VEND = ? ORDER BY"
        " X.COD_LSTPRC"_s,
        {empresa(), cod});
    while (q.next()) {
        const int l = grdListas->rowCount();
        grdListas->insertRow(l);
        grdListas->setItem(l, 0, new QTableWidgetItem(q.value(0).toString().trimmed()));
        grdListas->setItem(l, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
        // A null date converts to an invalid QDate, whose text is empty, so an open-ended list
        // shows a blank cell.
        grdListas->setItem(l, 2, new QTableWidgetItem(q.value(2).toDate().toString(u"dd/MM/yyyy"_s)));
        grdListas->setItem(l, 3, new QTableWidgetItem(q.value(3).toDate().toString(u"dd/MM/yyyy"_s)));
    }
    // The company's lists not yet linked to the seller.
    QSqlQuery livres = database().exec(
        u"SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO L WHERE COD_EMP = ? AND NOT EXISTS"
        " (SELECT 1 FROM VD_VENDEDOR_LSTPRC X WHERE X.COD_EMP = L.COD_EMP AND X.COD_VEND = ? AND"
        " X.COD_LSTPRC = L.COD_LSTPRC) ORDER BY COD_LSTPRC"_s,
        {empresa(), cod});
    // The caption joins code and description, as in "3 - Atacado", but the item's data is the code
    // alone, which actAddVendLstPrcExecute() passes on. There's no blank entry here, so the box is
    // empty once all lists are linked.
    while (livres.next())
        cbListaExtra->addItem(livres.value(0).toString().trimmed() + u" - "_s +
                                  livres.value(1).toString().trimmed(),
                              livres.value(0).toString().trimmed());
}

// Lets the inherited handler start the insert, then sets the company and the flags a new seller
// begins with.
void TfrmVendedores::actNovoExecute()
{
    tarvo::ui::TfrmTempManut::actNovoExecute();
    // If no insert was started, the current row is still an existing seller, and the defaults
    // below would overwrite its fields.
    if (!inserindo())
        return;
    db::Dataset &d = registros;
    d.FieldByName(u"COD_EMP"_s).SetValue(empresa());
    // The flags are stored as the texts S and N. They start at N here, so the new row has a
    // definite value even for boxes the user never touches.
    for (const char16_t *c : {u"HAB_PDA", u"HAB_VERBACOMERCIAL", u"LSTPRC_EXCLUSIVA_AFV", u"BALCAO"})
        d.FieldByName(QString::fromUtf16(c)).SetAsString(u"N"_s);
    d.FieldByName(u"ATIVO"_s).SetAsString(u"S"_s);
    // inserindo() is true by now, so this call just empties the grid and the box left from the
    // previous seller.
    mostraListasExtras();
    // Shows the defaults written above. The loaded signal then locks the handheld and the
    // integration code, as both of their flags are N.
    binder_->load();
    pgcVendedor->setCurrentWidget(tbsBasicas);
    dbeNome->setFocus();
}

// Turns a positive limit negative: 500 becomes -500, while -500, 0 and null stay as they are. A
// second run therefore changes nothing, which lets gravaRegistro() repeat it.
void TfrmVendedores::dbeLimVbNegExit()
{
    if (!emEdicao())
        return;
    db::Field &f = registros.FieldByName(u"VLR_LIM_NEG_VB"_s);
    // The limit is how far below zero the balance may go.
    if (!f.IsNull() && f.AsFloat() > 0) {
        f.SetValue(-f.AsFloat());
        binder_->load();
    }
}

// The handheld is chosen only for a seller who uses one, the integration code only for a
// counter seller.
void TfrmVendedores::travaPdaEIntegracao()
{
    // With no current row there are no flags to read, so both fields are locked. Otherwise a value
    // other than S locks the field: HAB_PDA S with BALCAO N opens the handheld and locks the
    // integration code.
    const bool lido = registros.Active() && !registros.IsEmpty();
    binder_->setLocked(u"ID_PDA"_s, !lido || texto(u"HAB_PDA"_s) != u"S");
    binder_->setLocked(u"COD_VEND_INTEGRACAO"_s, !lido || texto(u"BALCAO"_s) != u"S");
}

// Unticking also clears the chosen handheld, since its field is about to be locked and the user
// could no longer empty it.
void TfrmVendedores::dbchkHabPdaClick()
{
    if (!emEdicao())
        return;
    if (texto(u"HAB_PDA"_s) != u"S") {
        registros.FieldByName(u"ID_PDA"_s).Clear();
        binder_->load();
    }
    // When the box has just been ticked nothing was loaded above, so the locks must be refreshed
    // here to open the handheld field.
    travaPdaEIntegracao();
}

// The lock is refreshed before the focus moves, so the integration code is already open for typing
// when the cursor arrives.
void TfrmVendedores::chkBalcaoClick()
{
    travaPdaEIntegracao();
    if (emEdicao() && texto(u"BALCAO"_s) == u"S")
        dbeCodIntegracao->setFocus();
}

void TfrmVendedores::bbtnPesquisarCEPClick()
{
    PesquisaCEP();
}

void TfrmVendedores::dbcepExit()
{
    SaidaCEP();
}

// The commission's customer (receivable deductions) or supplier (the seller as a payee).
void TfrmVendedores::escolheParte(int tipo, const QString &campo)
{
    // tipo is 1 for the customer and 2 for the supplier, as the two callers below pass it; campo
    // is the column that receives the chosen code.
    if (!emEdicao())
        return;
    TfrmPesqClienteOuFornecedor pesquisa(database(), empresa(), tipo, this);
    pesquisa.exec();
    // If the dialog closes without a choice, the field keeps its earlier value.
    if (const auto escolhido = pesquisa.Escolhido()) {
        registros.FieldByName(campo).SetAsInteger(escolhido->codigo);
        binder_->load();
    }
}

void TfrmVendedores::btnPesquisarCliClick()
{
    escolheParte(1, u"COD_CLI_PGTO_COM"_s);
}

void TfrmVendedores::btnPesquisarFornClick()
{
    escolheParte(2, u"COD_FORN_PGTO_COM"_s);
}

// Links the list chosen in the combo box to the current seller. During an insert there is no
// seller code to pass, so cod is empty and AdicionaListaVendedor() is left to decide what to do
// about it.
void TfrmVendedores::actAddVendLstPrcExecute()
{
    if (!emEdicao())
        return;
    const std::optional<int> cod =
        inserindo() ? std::nullopt
                    : std::optional<int>(registros.FieldByName(u"COD_VEND"_s).AsInteger());
    // An Error is shown as a message here instead of going on to guarded(). Returning early skips
    // the refresh, so the entry picked in the box stays selected.
    try {
        AdicionaListaVendedor(database(), empresa(), cod, cbListaExtra->currentData().toString(),
                              autor());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        return;
    }
    mostraListasExtras();
}

void TfrmVendedores::actExcluirVendLstPrcExecute()
{
    // currentRow() is -1 when no row is current, and the check below must come before item() is
    // used.
    const int l = grdListas->currentRow();
    if (!emEdicao() || inserindo() || l < 0)
        return;
    // The code is copied out of the cell now, because the refresh at the end destroys the grid's
    // items.
    const QString lista = grdListas->item(l, 0)->text();
    if (!ConfirmacaoSistema(u"Confirma a exclusão do vínculo da lista "_s + lista +
                                u" com o vendedor "_s + texto(u"NOME"_s) + u"?"_s,
                            u"N"_s))
        return;
    RemoveListaVendedor(database(), empresa(), registros.FieldByName(u"COD_VEND"_s).AsInteger(),
                        lista, autor());
    // After the refresh the removed list leaves the grid and is offered again in the combo box.
    mostraListasExtras();
}

// Takes its values from the row, not from the widgets, so it sees what the binder or the handlers
// have already written there. During an insert codVend keeps its default value.
CadastroVendedor TfrmVendedores::cadastro() const
{
    const db::Dataset &d = registros;
    CadastroVendedor v;
    if (!inserindo())
        v.codVend = d.FieldByName(u"COD_VEND"_s).AsInteger();
    const auto t = [this](const char16_t *c) { return texto(QString::fromUtf16(c)); };
    const auto n = [&d](const char16_t *c) {
        return d.FieldByName(QString::fromUtf16(c)).AsFloat();
    };
    // Percentages travel as text so that an empty one stays distinct from zero: null gives an
    // empty string, 0 gives "0,00" and 12.5 gives "12,50", with a decimal comma.
    const auto perc = [&d](const char16_t *c) {
        const db::Field &f = d.FieldByName(QString::fromUtf16(c));
        return f.IsNull() ? QString() : QString::number(f.AsFloat(), 'f', 2).replace(u'.', u',');
    };
    v.nome = t(u"NOME");
    v.com1 = n(u"COM1");
    v.email = t(u"EMAIL");
    v.codSupVda = codigo(d.FieldByName(u"COD_SUP_VDA"_s));
    v.obs = t(u"OBS");
    v.habPda = t(u"HAB_PDA");
    v.idPda = t(u"ID_PDA");
    v.habVerbaComercial = t(u"HAB_VERBACOMERCIAL");
    v.vlrLimNegVb = n(u"VLR_LIM_NEG_VB");
    v.percEmpresa = perc(u"PERC_RETORNO_EMPRESA");
    v.percVendedor = perc(u"PERC_RETORNO_VENDEDOR");
    v.percVendas = perc(u"PERC_RETORNO_VENDAS");
    v.percInadimpl = perc(u"PERC_RETORNO_INADIMPL");
    v.balcao = t(u"BALCAO");
    v.codVendIntegracao = t(u"COD_VEND_INTEGRACAO");
    v.codLstPrc = t(u"COD_LSTPRC");
    v.lstPrcExclusivaAfv = t(u"LSTPRC_EXCLUSIVA_AFV");
    v.ativo = t(u"ATIVO");
    v.cpf = t(u"CPF");
    v.rg = t(u"RG");
    v.cnh = t(u"CNH");
    v.endereco = t(u"ENDERECO");
    v.numero = t(u"NUMERO");
    v.complemento = t(u"COMPLEMENTO");
    v.bairro = t(u"BAIRRO");
    v.cidade = codigo(d.FieldByName(u"CIDADE"_s));
    v.uf = t(u"UF");
    v.cep = t(u"CEP");
    v.telefones = t(u"TELEFONES");
    v.celular = t(u"CELULAR");
    v.obsVendedor = t(u"OBS_VENDEDOR");
    // SPREAD has no editor on this form; its value is carried along from the row.
    v.spread = t(u"SPREAD");
    v.codCliPgtoCom = codigo(d.FieldByName(u"COD_CLI_PGTO_COM"_s));
    v.fpgBaixaCr = codigo(d.FieldByName(u"FPG_BAIXA_CR"_s));
    v.codFornPgtoCom = codigo(d.FieldByName(u"COD_FORN_PGTO_COM"_s));
    v.codDivPadCp = codigo(d.FieldByName(u"COD_DIV_PAD_CP"_s));
    v.tipoTitCp = t(u"TIPO_TIT_CP");
    v.serieTitCp = t(u"SERIE_TIT_CP");
    v.especieTitCp = t(u"ESPECIE_TIT_CP");
    v.fpgLanctoCp = codigo(d.FieldByName(u"FPG_LANCTO_CP"_s));
    v.fpgBaixaCp = codigo(d.FieldByName(u"FPG_BAIXA_CP"_s));
    return v;
}

// Normalises the limit, collects the row and validates it before anything is written. A refusal
// shows its message, leads the user to the field and returns an invalid QVariant; otherwise the
// result is whatever GravaVendedor() returns.
QVariant TfrmVendedores::gravaRegistro()
{
    dbeLimVbNegExit();
    const CadastroVendedor v = cadastro();
    if (const RecusaVendedor r = ValidaVendedor(v); r.recusado()) {
        MensagemSistema(r.mensagem, u"I"_s);
        // The page is found by its tab title, so the text in r.pagina must equal the title given
        // to addTab(), dots included. Changing a title on one side alone would leave the current
        // page in front.
        for (int i = 0; i < pgcVendedor->count(); ++i)
            if (pgcVendedor->tabText(i) == r.pagina)
                pgcVendedor->setCurrentIndex(i);
        // The page is brought forward first, because an editor on a hidden tab can't usefully take
        // the focus. The test covers a refusal that names no bound field.
        if (QWidget *w = binder_->editor(r.campo))
            w->setFocus();
        return {};
    }
    return GravaVendedor(database(), v, empresa(), autor(), IdInstalacaoNumeracaoBalcao());
}

// Deletes by company and code of the current row; the rules for refusing a deletion belong to
// ExcluiVendedor().
void TfrmVendedores::excluiRegistro()
{
    ExcluiVendedor(database(), empresa(), registros.FieldByName(u"COD_VEND"_s).AsInteger(),
                   autor());
}

} // namespace tarvo::admin::ui
