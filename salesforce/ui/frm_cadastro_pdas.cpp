/*
 * Builds the handheld registration window and moves records between a CadastroPdas value and its
 * widgets. The constructor picks the data module, opens the lookups, builds three tabs and then
 * connects the signals. The field builders register most controls in campos under their column
 * name, and mostra and doFormulario walk that map to load and read a record. atual_ holds the
 * record on display; mostraListas draws the grids from it, and doFormulario starts from a copy of
 * it. editando_ decides whether opening the record tab reloads the record and whether a change of
 * level rebuilds the list of superiors.
 */
#include "salesforce/ui/frm_cadastro_pdas.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/registry_store.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/grid_layout_store.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/estrutura_pdas.h"
#include "salesforce/pdas_config.h"
#include "salesforce/tdm_pda.h"
#include "salesforce/ui/busca_codigo_nome.h"
#include "salesforce/ui/frm_pdas_config.h"
#include "salesforce/ui/grade_servicos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// A lookup of (key, text) rows with an empty first choice; a table this database lacks leaves
// it empty.
QComboBox *opcoes(std::initializer_list<std::pair<const char16_t *, const char16_t *>> itens)
{
    auto *c = new QComboBox;
    for (const auto &[valor, texto] : itens)
        c->addItem(QString::fromUtf16(texto), QString::fromUtf16(valor));
    return c;
}

// The tick box carries its own pair of stored values as properties, so poeValor and leValor need
// no table of columns. With the defaults it reads and writes S or N; the flags stored as numbers
// pass "1" and "0" instead.
QCheckBox *marca(const QString &texto, const char *sim = "S", const char *nao = "N")
{
    auto *c = new QCheckBox(texto);
    c->setProperty("sim", QString::fromLatin1(sim));
    c->setProperty("nao", QString::fromLatin1(nao));
    return c;
}

// The validator accepts whole numbers from 0 to maximo, and the field may still be left blank,
// which leValor turns into null. The value travels as text, not as an int.
QLineEdit *numero(int maximo = 999999)
{
    auto *e = new QLineEdit;
    e->setValidator(new QIntValidator(0, maximo, e));
    e->setMaximumWidth(120);
    return e;
}

// QLineEdit cuts text longer than tamanho even when it is set by code. A limit shorter than a
// stored value would therefore show it cut, and doFormulario would hand the cut text back.
QLineEdit *texto(int tamanho)
{
    auto *e = new QLineEdit;
    e->setMaxLength(tamanho);
    return e;
}

// Loads one column into whatever kind of control holds it, after trimming, so a padded "S " still
// ticks its box. A tick box is on only for its exact "sim" value. A combo whose list lacks the
// value falls back to row 0 rather than to no selection, so a value that must survive has to be in
// the list first. Other widget types and a null pointer are ignored.
void poeValor(QWidget *w, const QVariant &v)
{
    const QString s = v.toString().trimmed();
    if (auto *c = qobject_cast<QCheckBox *>(w))
        c->setChecked(s == c->property("sim").toString());
    else if (auto *c = qobject_cast<QComboBox *>(w))
        c->setCurrentIndex(std::max(0, c->findData(s)));
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(s);
    else if (auto *n = qobject_cast<QSpinBox *>(w))
        n->setValue(v.toInt());
    else if (auto *t = qobject_cast<QTimeEdit *>(w))
        t->setTime(QTime::fromString(s, u"HH:mm"_s));
}

// The reverse of poeValor. A blank line edit and a combo row with empty data both give an invalid
// QVariant, meaning null, while the key "0" stays "0". Tick boxes, spin boxes and time edits have
// no blank state, so they give a value every time; a column that was null comes back from an
// unticked box as its "nao" value.
QVariant leValor(const QWidget *w)
{
    if (auto *c = qobject_cast<const QCheckBox *>(w))
        return c->property(c->isChecked() ? "sim" : "nao");
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentData().toString().isEmpty() ? QVariant() : c->currentData();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text().trimmed().isEmpty() ? QVariant() : QVariant(e->text().trimmed());
    if (auto *n = qobject_cast<const QSpinBox *>(w))
        return n->value();
    if (auto *t = qobject_cast<const QTimeEdit *>(w))
        return t->time().toString(u"HH:mm"_s);
    return {};
}

// A row with an empty label lets its control span both columns, which suits tick boxes that carry
// their own caption.
QWidget *formulario(std::initializer_list<std::pair<QString, QWidget *>> linhas)
{
    auto *p = new QWidget;
    auto *f = new QFormLayout(p);
    for (const auto &[rotulo, campo] : linhas)
        rotulo.isEmpty() ? f->addRow(campo) : f->addRow(rotulo, campo);
    return p;
}

// Anything other than S, null included, reads as "Não". doFormulario turns the branch grid's text
// back by comparing it with "Sim", so the two wordings must stay in step.
QString simNao(const QString &v)
{
    return v.trimmed() == u"S"_s ? u"Sim"_s : u"Não"_s;
}

} // namespace

TfrmCadastroPdas::TfrmCadastroPdas(QWidget *parent, db::Database *db)
    : TfrmTempNewForm(parent), db_(db ? *db : db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"frmCadastroPdas"_s);
    setWindowTitle(u":: Cadastro de PDAs ::"_s);
    dm_ = TfrmPdasConfig::ModuloPda() ? TfrmPdasConfig::ModuloPda()() : nullptr;
    // A module borrowed from TfrmPdasConfig is used only if it works on this very connection
    // object, since the test compares addresses. Otherwise the form creates its own and keeps it
    // in moduloProprio_. dm_ is a plain pointer in both cases, so a borrowed module has to outlive
    // its use here.
    if (!dm_ || &dm_->Connection() != &db_) {
        moduloProprio_ = std::make_unique<TdmPda>(db_);
        dm_ = moduloProprio_.get();
    }
    dm_->ReabreConfiguracao();
    // The list is closed, given the current company and opened again, because a borrowed module
    // may hold it open with another parameter. This has to come before montaRegistro, whose
    // parameters page builds the price-list combo from this dataset.
    dm_->adodtslckListaPrecos.Close();
    dm_->adodtslckListaPrecos.ParamByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    try {
        dm_->adodtslckListaPrecos.Open();
    } catch (const Error &) {
        // Without the price-list table (a database of the sales force only) the list stays empty.
    }
    // Created before the pages because montaPesquisa attaches it to the grid.
    modelo_ = new QStandardItemModel(this);
    estrutura_ = EstruturaCadastrada(db_);
    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->addTab(montaPesquisa(), u"....&Pesquisa...."_s);
    pgcPrincipal->addTab(montaRegistro(), u"...&Registro..."_s);
    pgcPrincipal->addTab(montaOrganograma(), u"...Organograma..."_s);
    auto *l = new QVBoxLayout(body());
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(pgcPrincipal);
    actCopiar = new QAction(u"Copiar"_s, this);
    actCopiar->setToolTip(u"Copiar PDA"_s);
    actCopiar->setShortcut(QKeySequence(u"Ctrl+Alt+C"_s));
    tlbButton->insertActions(actAjuda, {actNovo, actAlterar, actSalvar, actCancelar, actExcluir,
                                        actPesquisar, actCopiar});
    // The array is local to the constructor, so each connection below captures its own copy of the
    // function. An action that is null is skipped.
    const std::pair<QAction *, std::function<void()>> acoes[] = {
        {actNovo, [this] { Novo(); }},       {actAlterar, [this] { Altera(); }},
        {actSalvar, [this] { Salva(); }},    {actCancelar, [this] { Cancela(); }},
        {actExcluir, [this] { Exclui(); }},  {actCopiar, [this] { Copia(); }},
        {actPesquisar, [this] {
             // From the search tab this goes to the record; from the record or the organogram it
             // goes back to the search.
             pgcPrincipal->setCurrentIndex(pgcPrincipal->currentIndex() == 0 ? 1 : 0);
         }}};
    for (const auto &[acao, funcao] : acoes)
        if (acao)
            connect(acao, &QAction::triggered, this, [f = funcao] { ui::guarded(f); });
    // Connected after the tabs are added, because QTabWidget also emits currentChanged when its
    // first tab arrives. Entering the record tab outside an edit loads the record through
    // AbreRegistro, and a false result sends the user back to the search; that emits the signal
    // again with page 0, which does nothing. During an edit the tab is shown as it stands, so
    // typed values are not reloaded.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int pagina) {
        ui::guarded([this, pagina] {
            if (pagina == 1 && !editando_ && !AbreRegistro())
                pgcPrincipal->setCurrentIndex(0);
            if (pagina == 2)
                AtualizaOrganograma();
        });
    });
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    ui::AplicaPermissoesPorItemMenu(db_, u.userCode, db::currentCompany(), SistemaAdmAfv(), 1, 1,
                                    actNovo, actAlterar, actExcluir);
    // Copying also makes a new handheld, so it follows the right to create one. The check needs
    // the permissions applied just above.
    if (ui::acaoRetirada(actNovo))
        ui::retiraAcao(actCopiar);
    // These controls are found through campos, so montaRegistro must have run. The column names
    // here have to match the ones given to liga.
    connect(qobject_cast<QComboBox *>(campos.value(u"TIPO_SO"_s)), &QComboBox::currentIndexChanged,
            this, [this] { aplicaDependencias(); });
    connect(qobject_cast<QCheckBox *>(campos.value(u"HAB_PRONTA_ENTREGA"_s)), &QCheckBox::toggled,
            this, [this] { aplicaDependencias(); });
    carregaLookups();
    if (estrutura_)
        AtualizaArvoreEstrutura(db_);
    for (const char16_t *c : {u"ID_ESTRUTURA", u"COD_SUPERIOR_ESTREMP", u"PREPOSTO"})
        mostraLinhaForm(campos.value(QString::fromUtf16(c)), estrutura_);
    PesquisaPdas();
    CarregaLayoutGrade(grdPdas, u"frmCadastroPdas.grdPdas"_s);
    auto *unidade = new QLabel(u"UF_frmCadastroPdas"_s, stbPrincipal);
    unidade->setObjectName(u"stbUnidade"_s);
    stbPrincipal->addPermanentWidget(unidade);
    // Starts the form on a fresh record, so that atual_ and the widgets agree before the user
    // opens one. It comes last because mostra writes to the controls of all the pages.
    mostra(NovoCadastroPdas());
    aplicaEstado();
}

// Defaulted here, where tdm_pda.h is included, so that moduloProprio_ destroys a complete type.
TfrmCadastroPdas::~TfrmCadastroPdas() = default;

QString TfrmCadastroPdas::Classe()
{
    return u"TfrmCadastroPdas"_s;
}

QString TfrmCadastroPdas::ChaveClienteOpcoesWeb()
{
    return u"ClienteOpcoesWebAfv"_s;
}

QWidget *TfrmCadastroPdas::montaPesquisa()
{
    auto *w = new QWidget;
    edtPesquisa = new QLineEdit(w);
    rbCodigo = new QRadioButton(u"Código"_s, w);
    rbDescricao = new QRadioButton(u"Descrição"_s, w);
    rbVendedor = new QRadioButton(u"Cód. Vendedor"_s, w);
    rbCodigo->setChecked(true);
    ckbSemelhanca = new QCheckBox(u"Por Semelhança"_s, w);
    ckbSemelhanca->setChecked(true);
    ckbTodos = new QCheckBox(u"Todos os registros"_s, w);
    grdPdas = criaGradeLeitura(w, u"grdPdas"_s);
    grdPdas->setModel(modelo_);
    // The handhelds' many columns scroll: the window stays beside the main tree.
    ui::scrollsInsteadOfGrowing(grdPdas);
    // Only the search by code is limited to digits; the other two choices remove the validator.
    // QLineEdit does not own its validator, so the field is made its parent. Each switch of radio
    // button calls the lambda twice, once for the button going off and once for the one going on,
    // with the same outcome.
    auto *digitos = new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edtPesquisa);
    auto validador = [this, digitos] { edtPesquisa->setValidator(rbCodigo->isChecked() ? digitos : nullptr); };
    validador();
    for (QRadioButton *r : {rbCodigo, rbDescricao, rbVendedor})
        connect(r, &QRadioButton::toggled, this, validador);
    // textEdited fires for typing but not for setText, so code can fill the field without starting
    // a search. Emptying the field keeps the last result on screen.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this] {
        if (!edtPesquisa->text().isEmpty())
            ui::guarded([this] { PesquisaPdas(); });
    });
    connect(ckbTodos, &QCheckBox::toggled, this, [this](bool todos) {
        edtPesquisa->setEnabled(!todos);
        ckbSemelhanca->setEnabled(!todos);
        ui::guarded([this] { PesquisaPdas(); });
    });
    connect(grdPdas->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        ui::guarded([this, coluna] { OrdenaPorColuna(coluna); });
    });
    // Changing the tab is enough: the currentChanged handler in the constructor opens the record.
    connect(grdPdas, &QTableView::doubleClicked, this,
            [this] { pgcPrincipal->setCurrentIndex(1); });
    auto *opcoesBusca = new QHBoxLayout;
    for (QWidget *c : std::initializer_list<QWidget *>{rbCodigo, rbDescricao, rbVendedor,
                                                       ckbSemelhanca, ckbTodos})
        opcoesBusca->addWidget(c);
    opcoesBusca->addStretch(1);
    auto *exportacao = new QHBoxLayout;
    const QString rotulos[] = {u"Microsoft Excel"_s, u"HTML (Internet)"_s, u"Arquivo Texto CSV"_s,
                               u"Arquivo Texto Colunado"_s};
    // The position in rotulos is what ExportaGrade receives as the format, so the captions cannot
    // be reordered on their own.
    for (int i = 0; i < 4; ++i) {
        auto *b = new QPushButton(rotulos[i], w);
        connect(b, &QPushButton::clicked, this, [this, i] { ui::guarded([this, i] { ExportaGrade(i); }); });
        exportacao->addWidget(b);
    }
    auto *layout = new QPushButton(u"Salvar Layout Personalizado"_s, w);
    connect(layout, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            if (editando_)
                return;
            GravaLayoutGrade(grdPdas, u"frmCadastroPdas.grdPdas"_s);
        });
    });
    exportacao->addStretch(1);
    exportacao->addWidget(layout);
    auto *v = new QVBoxLayout(w);
    v->addWidget(edtPesquisa);
    v->addLayout(opcoesBusca);
    v->addWidget(grdPdas, 1);
    v->addLayout(exportacao);
    return w;
}

// The key given here is the column that mostra reads and doFormulario writes, so a new plain field
// needs only this call. Keys must be unique, as a second control under the same key replaces the
// first in the map. Keys starting with REL_ are left out of both loops and handled by name.
QWidget *TfrmCadastroPdas::liga(const QString &coluna, QWidget *controle)
{
    controle->setObjectName(coluna);
    campos.insert(coluna, controle);
    return controle;
}

QWidget *TfrmCadastroPdas::montaRegistro()
{
    auto *w = new QWidget;
    auto *topo = new QGridLayout;
    topo->addWidget(new QLabel(u"Código"_s), 0, 0);
    topo->addWidget(liga(u"ID_PDA"_s, numero(99999)), 0, 1);
    topo->addWidget(new QLabel(u"Descrição"_s), 0, 2);
    topo->addWidget(liga(u"MODELO"_s, texto(40)), 0, 3);
    topo->addWidget(new QLabel(u"Diretório Sincronização"_s), 1, 0);
    topo->addWidget(liga(u"FTP_SINCRON"_s, texto(40)), 1, 1, 1, 3);
    topo->addWidget(liga(u"ATIVO"_s, marca(u"Ativo"_s)), 0, 4);
    topo->setColumnStretch(3, 1);
    pgcConfig = new QTabWidget(w);
    pgcConfig->addTab(paginaDistribuicao(), u"Config. de &Distribuição"_s);
    pgcConfig->addTab(paginaParametros(), u"Parâme&tros"_s);
    pgcConfig->addTab(paginaSincronizacao(), u"&Sinc. Programada"_s);
    pgcConfig->addTab(paginaProntaEntrega(), u"Pronta &Entrega"_s);
    paginaGerente(); // not shown: its rows are still copied and deleted with the handheld
    pgcConfig->addTab(paginaFiliais(), u"Múltiplos C&Ds (Filiais)"_s);
    pgcConfig->addTab(paginaRelatorios(), u"Relatórios &AFV"_s);
    pgcConfig->addTab(paginaSupervisor(), u"Supervisor"_s);
    auto *v = new QVBoxLayout(w);
    v->addLayout(topo);
    v->addWidget(pgcConfig, 1);
    return w;
}

QWidget *TfrmCadastroPdas::paginaDistribuicao()
{
    // Kept out of liga on purpose of the loops' rule: a registered field would be filled with the
    // stored value by mostra. This one is cleared there and read separately by doFormulario.
    edtSenha = texto(15);
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setObjectName(u"SENHA_PDA"_s);
    cbxEstrutura = new QComboBox;
    cbxSuperior = new QComboBox;
    BuscaPorCodigoOuNome(cbxSuperior);
    auto *historico = new QHBoxLayout;
    auto *qtd = new QSpinBox;
    qtd->setRange(0, 8);
    historico->addWidget(liga(u"TIPO_HISTORICO_VENDAS"_s,
                              opcoes({{u"0", u"Qtd. Ped. Faturados"}, {u"1", u"Mês Anterior e Atual "}})));
    historico->addWidget(new QLabel(u"Qtde. Ped. Fat."_s));
    historico->addWidget(liga(u"QTDPEDFAT"_s, qtd));
    historico->addStretch(1);
    auto *hist = new QWidget;
    hist->setLayout(historico);
    // Read-only, and doFormulario skips its column, so the value in atual_ passes through
    // unchanged.
    auto *versao = texto(20);
    versao->setReadOnly(true);
    QWidget *esquerda = formulario({
        {u"Tipo SO"_s, liga(u"TIPO_SO"_s, opcoes({{u"P", u"Palm OS"}, {u"W", u"Win Mobile / Android"}}))},
        {u"Usuário PDA"_s, liga(u"USUARIO_PDA"_s, texto(15))},
        {u"Senha PDA"_s, edtSenha},
        {u"Service Name"_s, liga(u"SERVICENAME"_s, texto(50))},
        {u"Diretório Temporário de download XML"_s, liga(u"DIRTEMPDOWNLOADPDB"_s, texto(100))},
        {u"Time Out"_s, liga(u"TIME_OUT"_s, numero())},
        {u"Delay"_s, liga(u"DELAY_FTP"_s, numero())},
        {u"Tam. do Bloco"_s, liga(u"TAMANHO_BLOCO"_s, numero())},
    });
    QWidget *direita = formulario({
        {QString(), liga(u"ZAVODIVADAZ"_s, marca(u"ZavOdivadaz"_s))},
        {u"Estrutura"_s, liga(u"ID_ESTRUTURA"_s, cbxEstrutura)},
        {u"PDA Superior"_s, liga(u"COD_SUPERIOR_ESTREMP"_s, cbxSuperior)},
        {QString(), liga(u"PREPOSTO"_s, marca(u"Preposto"_s))},
        {u"Versão Atual AFV"_s, liga(u"VERSAO_AFV"_s, versao)},
        {u"Email"_s, liga(u"EMAIL"_s, texto(80))},
        {u"Histórico de Vendas"_s, hist},
        {QString(), liga(u"HAB_WEB_SOMENTE_CONSULTA"_s, marca(u"Habilita Somente Consulta"_s))},
        {QString(), liga(u"HAB_WEB_INCORPORAR_CLIENTE"_s, marca(u"Habilita Incorporar Cliente"_s))},
    });
    // The list is rebuilt only during an edit. When mostra sets the level outside one, the handler
    // returns at once and no query runs; mostra then adds the record's superior itself if the list
    // lacks it. During an edit, a new level drops the former choice and starts on the empty row,
    // and a blank level leaves only that row.
    connect(cbxEstrutura, &QComboBox::currentIndexChanged, this, [this] {
        if (!editando_)
            return;
        // The superior is one of the level just above.
        const QVariant nivel = leValor(cbxEstrutura);
        ui::guarded([this, nivel] {
            cbxSuperior->clear();
            cbxSuperior->addItem(QString(), QString());
            if (nivel.isValid())
                for (const PdaSuperior &s : SuperioresDoNivel(db_, nivel.toInt()))
                    cbxSuperior->addItem(s.ID_PDA + u" - "_s + s.MODELO, s.ID_PDA);
        });
    });
    auto *p = new QWidget;
    auto *h = new QHBoxLayout(p);
    h->addWidget(esquerda, 1);
    h->addWidget(direita, 1);
    return p;
}

QWidget *TfrmCadastroPdas::paginaParametros()
{
    auto *paginas = new QTabWidget;
    paginas->addTab(formulario({
        {u"1. Tipo Validação Créd. Cliente"_s,
         liga(u"HAB_VER_CRED_CLI"_s, opcoes({{u"", u""}, {u"0", u"Bloqueia"}, {u"1", u"Não Bloqueia"},
                                              {u"2", u"Não Bloqueia mas informa"}}))},
        {u"2. Tipo de Pesquisa do Cliente"_s,
         liga(u"TIPO_PESQ_CLIENTE"_s, opcoes({{u"", u""}, {u"2", u"Código"}, {u"3", u"Nome "},
                                               {u"4", u"Razão Social"}}))},
        {u"3. Tipo de Pesquisa do Produto"_s,
         liga(u"TIPO_PESQ_PRODUTO"_s, opcoes({{u"0", u"Código"}, {u"1", u"Descrição"}, {u"2", u"Classe"}}))},
        {u"4. Modelo de Captação do Pedido"_s,
         liga(u"MODELO_CAPTA_PD"_s,
              opcoes({{u"0", u"Simples - Pedido Sem Fechamento"}, {u"1", u"Por Fechamento - Apenas PD Fechados"},
                      {u"2", u"Por Fechamento - Com Negociação"}, {u"3", u"SAP"}}))},
        {QString(), liga(u"HAB_SINC_AUTO_PD_FECHTO"_s,
                         marca(u"5. Sincronização automática do Pedido após fechamento (Somente ZavOdivadaz)"_s))},
    }), u"..Pág. 1.."_s);
    // Column, caption and whether the flag is stored as 1 or 0 instead of S or N. The third value
    // must match what the column holds, because a box that expects "1" stays unticked for "S".
    static const std::tuple<const char16_t *, const char16_t *, bool> flags[] = {
        {u"ALTCONDPAGTO", u"10. Altera Condição de Pagamento", false},
        {u"ALTVLRVENDA", u"11. Altera Valor de Venda", false},
        {u"ALT_LSTPRC", u"12. Altera Lista de Preço", false},
        {u"HABLISTAPRECOPROD", u"13. Habilita Lista Preço", false},
        {u"HAB_VLR_PADRAO_PROD", u"14. Habilita Valor Padrão do Produto", false},
        {u"HAB_CX_VDR", u"15. Habilita Caixa Vendedor", false},
        {u"BLOQ_UNID_PROD", u"16. Bloqueia alteração da Unid.Venda", false},
        {u"HAB_ALT_PERC_COMISSAO_ITEMVDA", u"18. Habilita Alt. % comissão no item da venda", true},
        {u"BLOQ_QTD_VDA_SUP_SALDO_EST", u"19. Bloq. Qtd Vda Superior ao Saldo em Estoque", true},
        {u"HAB_BLOQ_MARGEM_MIN_LUCRO", u"20. Hab. Bloq. Margem Mínima Lucro", false},
        {u"HAB_CONFVLRVENDANEGOC", u"21. Confere valor de venda x valor de negociação", false},
        {u"HAB_BLOQ_PRECOMAXIMO", u"22. Hab. Bloq. Preço Máximo de Venda", false},
        {u"HAB_PERC_VERBA", u"23. Considera apenas % Verba para Saldo da Verba", false},
        {u"HAB_PROD_EXCLUSIVO", u"24. Habilita Pedido Sugerido Danone", false},
        {u"PROD_VINCLSTPRECO", u"25. Somente produto vinculado a lista de  preço", false},
        {u"HAB_METAS_VENDEDOR", u"26. Habilita Metas", false},
        {u"HAB_CORTE_DT_ENTREGA", u"27. Habilita Corte Dt. Entrega após às", false},
        {u"HAB_ENVIO_PD_EMAIL", u"28. Habilita Envio Pedido por E-Mail", false},
        {u"HAB_ALT_PERC_DESC_ITEMVDA", u"29. Habilita Alt. % desconto no item da venda", true},
        {u"CPG_INTERVALO", u"30. Definição Cond.Pagto com mesmo intervalo da definida para o cliente"
                           u" (Fechamento com Negociação)", false},
        {u"HAB_HIERARQ_CPG", u"31. Habilita Hierarquia CPGs (Exclusivo Kestrin)", false},
        {u"HAB_VIS_ULT_COMPRAS", u"32. Habilita Visualização Últimas Compras", false},
        {u"HAB_VIS_PRODS_POSITIV", u"33. Habilita Visualização Produtos Positivados", false},
        {u"HAB_LSTPRC_PDR_MESTREPD", u"34. Habilita Lista de Preços Padrão (Mestre Pedido)", false},
        {u"HAB_DESCONTO_PDR_MESTREPD", u"35. Habilita Desconto Padrão (Mestre Pedido)", false},
        {u"HAB_BLOQ_ITN_CLIENTE", u"36. Bloqueia Dt. Entrega pelo Itinerário Principal do Cliente", false},
    };
    auto *p2 = new QWidget;
    auto *g = new QGridLayout(p2);
    int i = 0;
    for (const auto &[coluna, rotulo, inteiro] : flags) {
        QCheckBox *c = inteiro ? marca(QString::fromUtf16(rotulo), "1", "0")
                               : marca(QString::fromUtf16(rotulo));
        // Fills 14 rows downwards and then moves two grid columns to the right. Index 13 lands on
        // row 13, column 0, and index 16 on row 2, column 2.
        g->addWidget(liga(QString::fromUtf16(coluna), c), i % 14, (i / 14) * 2);
        ++i;
    }
    auto *listaPrecos = listaDoModulo(dm_->adodtslckListaPrecos, u"COD_LSTPRC"_s, u"DESCRICAO"_s);
    auto *corte = new QTimeEdit;
    corte->setDisplayFormat(u"HH:mm"_s);
    auto *extras = formulario({{u"17. Habilita Lista de Preços Referência"_s, liga(u"COD_LSTPRC"_s, listaPrecos)},
                               {u"Perc. máximo (22.)"_s, liga(u"PERC_MAX_VLRVENDA"_s, texto(12))},
                               {u"Horário de corte (27.)"_s, liga(u"HORARIO_CORTE_DT_ENTREGA"_s, corte)}});
    // The 26 flags take 14 rows on the left and rows 0 to 11 on the right, so this block fits
    // exactly in rows 12 and 13. A 27th flag, index 26, would fall on row 12, column 2, on top of
    // it.
    g->addWidget(extras, 12, 2, 2, 2);
    auto *rolagem = new QScrollArea;
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(p2);
    paginas->addTab(rolagem, u"..Pág. 2.."_s);
    // Connected once the combo has its items, so filling it does not call aplicaDependencias while
    // later pages are still to be built.
    connect(qobject_cast<QComboBox *>(campos.value(u"MODELO_CAPTA_PD"_s)),
            &QComboBox::currentIndexChanged, this, [this] { aplicaDependencias(); });
    return paginas;
}

// Gives access to a single control under the same rules doFormulario uses, so blank text is null
// and a tick box gives its own pair of values.
QVariant TfrmCadastroPdas::valorDoCampo(const QWidget *campo)
{
    return leValor(campo);
}

// Puts a record on screen and makes it the current one. atual_ is set first because mostraListas
// reads it rather than the argument.
void TfrmCadastroPdas::mostra(const CadastroPdas &c)
{
    atual_ = c;
    for (auto it = campos.cbegin(); it != campos.cend(); ++it)
        if (!it.key().startsWith(u"REL_"_s))
            poeValor(it.value(), c.pda.value(it.key()));
    // The loop may have run while the list lacked this superior, which leaves row 0 selected.
    // Adding the code, as both text and key, and setting the value again keeps the link; otherwise
    // the next doFormulario would read the empty row and lose it.
    const QString superior = c.texto(u"COD_SUPERIOR_ESTREMP"_s);
    if (!superior.isEmpty() && cbxSuperior->findData(superior) < 0)
        cbxSuperior->addItem(superior, superior);
    poeValor(cbxSuperior, superior);
    // Matched separately because the branch key is compared as text here and read back as a number
    // in doFormulario. An unknown branch falls to row 0.
    const int estoque = cbxFilialEstoque->findData(c.pda.value(u"COD_FIL_ESTOQ"_s).toString());
    cbxFilialEstoque->setCurrentIndex(std::max(0, estoque));
    edtSenha->clear();
    // The report options live in their own optional part of the record, not in pda, so the loop
    // above skips them. A record without that part shows the defaults of RelatoriosPda.
    const RelatoriosPda rel = c.relatorios.value_or(RelatoriosPda{});
    poeValor(campos.value(u"REL_CLISEMVENDAS"_s), rel.REL_CLISEMVENDAS);
    poeValor(campos.value(u"REL_CURVAABC_VENDAS"_s), rel.REL_CURVAABC_VENDAS);
    poeValor(campos.value(u"REL_POSICAOFINANCEIRA"_s), rel.REL_POSICAOFINANCEIRA);
    poeValor(campos.value(u"REL_PRONTAENTREGA"_s), rel.REL_PRONTAENTREGA);
    mostraListas();
    // Setting the combos may already have called this halfway through the loop, with some fields
    // still holding the previous record. Qt also sends no signal when a value does not change, so
    // the final state needs this call.
    aplicaDependencias();
}

// Rebuilds the grids and the seller list from atual_ alone. Rows that exist only in a grid are
// lost, so a change to a list has to reach atual_ before this is called. The column positions are
// the ones doFormulario reads back.
void TfrmCadastroPdas::mostraListas()
{
    grdHorarios->setRowCount(0);
    for (const QString &h : atual_.horarios) {
        grdHorarios->insertRow(grdHorarios->rowCount());
        grdHorarios->setItem(grdHorarios->rowCount() - 1, 0, new QTableWidgetItem(h));
    }
    grdFiliais->setRowCount(0);
    for (const FilialAtendPda &f : atual_.filiais) {
        const int r = grdFiliais->rowCount();
        grdFiliais->insertRow(r);
        const QString valores[] = {f.COD_FIL.toString(), f.ORDEM.trimmed(), f.NOME_EXIBICAO,
                                   simNao(f.HAB_PRONTAENTREGA)};
        for (int i = 0; i < 4; ++i)
            grdFiliais->setItem(r, i, new QTableWidgetItem(valores[i]));
    }
    grdSupervisor->setRowCount(0);
    for (const TipoMovtoSupervisor &t : atual_.tiposSupervisor) {
        const int r = grdSupervisor->rowCount();
        grdSupervisor->insertRow(r);
        grdSupervisor->setItem(r, 0, new QTableWidgetItem(QString::number(t.COD_TIPO_OP)));
        grdSupervisor->setItem(r, 1, new QTableWidgetItem(t.APELIDO));
        const QString opcoesTipo[] = {t.HAB_VENDA, t.HAB_DEVOL, t.HAB_BONIF};
        for (int i = 0; i < 3; ++i) {
            auto *item = new QTableWidgetItem(simNao(opcoesTipo[i]));
            // doFormulario takes the option from this check state, not from the Sim or Não text
            // beside it.
            item->setCheckState(opcoesTipo[i].trimmed() == u"S"_s ? Qt::Checked : Qt::Unchecked);
            grdSupervisor->setItem(r, 2 + i, item);
        }
    }
    lstGerentes->clear();
    for (int v : atual_.vendedoresGerente)
        lstGerentes->addItem(QString::number(v));
}

// Builds the record from the screen without touching atual_. Starting from a copy keeps what has
// no control in the loops, such as columns without a field, the version and the sellers in
// vendedoresGerente, which are not read back from lstGerentes.
CadastroPdas TfrmCadastroPdas::doFormulario() const
{
    CadastroPdas c = atual_;
    for (auto it = campos.cbegin(); it != campos.cend(); ++it)
        if (!it.key().startsWith(u"REL_"_s) && it.key() != u"VERSAO_AFV"_s)
            c.pda[it.key()] = leValor(it.value());
    // Stored as an int, so a row without a numeric key gives 0 rather than null.
    c.pda[u"COD_FIL_ESTOQ"_s] = cbxFilialEstoque->currentData().toInt();
    // An option switched off takes its value with it.
    if (!c.marcado(u"HAB_BLOQ_PRECOMAXIMO"_s))
        c.pda[u"PERC_MAX_VLRVENDA"_s] = QVariant();
    // The time edit has no blank state and would otherwise send a time even with the option off.
    if (!c.marcado(u"HAB_CORTE_DT_ENTREGA"_s))
        c.pda[u"HORARIO_CORTE_DT_ENTREGA"_s] = QVariant();
    // Replaces the value copied from atual_ in every case. Since mostra clears the box, an
    // untouched password arrives here as an empty string, not as the stored one.
    c.pda[u"SENHA_PDA"_s] = edtSenha->text();
    // The optional part is filled in every time, even if the record shown had none.
    c.relatorios = RelatoriosPda{leValor(campos.value(u"REL_CLISEMVENDAS"_s)).toString(),
                                 leValor(campos.value(u"REL_CURVAABC_VENDAS"_s)).toString(),
                                 leValor(campos.value(u"REL_POSICAOFINANCEIRA"_s)).toString(),
                                 leValor(campos.value(u"REL_PRONTAENTREGA"_s)).toString()};
    c.horarios.clear();
    for (int r = 0; r < grdHorarios->rowCount(); ++r)
        c.horarios << grdHorarios->item(r, 0)->text();
    c.filiais.clear();
    for (int r = 0; r < grdFiliais->rowCount(); ++r) {
        auto celula = [&](int i) {
            const QTableWidgetItem *item = grdFiliais->item(r, i);
            return item ? item->text().trimmed() : QString();
        };
        // An empty branch cell becomes null, which reverses the toString in mostraListas; a filled
        // one comes back as text. The braces follow the member order of FilialAtendPda, so the
        // order of the cells matters.
        c.filiais.append({celula(0).isEmpty() ? QVariant() : QVariant(celula(0)), celula(1),
                          celula(2), celula(3) == u"Sim"_s ? u"S"_s : u"N"_s});
    }
    c.tiposSupervisor.clear();
    for (int r = 0; r < grdSupervisor->rowCount(); ++r) {
        auto marcado = [&](int i) {
            // Uses the cell without a null test, so each row added to this grid must have items in
            // all five columns, as mostraListas provides.
            return grdSupervisor->item(r, i)->checkState() == Qt::Checked ? u"S"_s : u"N"_s;
        };
        c.tiposSupervisor.append({grdSupervisor->item(r, 0)->text().toInt(),
                                  grdSupervisor->item(r, 1)->text(), marcado(2), marcado(3),
                                  marcado(4)});
    }
    return c;
}

} // namespace tarvo::salesforce
