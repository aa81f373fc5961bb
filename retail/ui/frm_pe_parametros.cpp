/*
 * Runs a step-by-step wizard that edits one company's van delivery parameters: document data,
 * checking rules, vehicles and user rights. The constructor builds the pages, hangs validation and
 * saving on page changes, and then abre loads the stored values into the controls. From then on
 * the controls themselves hold the edits: Parametros, Veiculos and Acessos read them back when a
 * page is validated and when everything is saved. The save happens on entering the end page, in
 * one call to GravaParametrosProntaEntrega, so leaving earlier writes none of the edits. The page
 * ids set in monta must exist before the hooks and the button layouts that use them.
 */
#include "retail/ui/frm_pe_parametros.h"

#include "framework/app/address_lookups.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_ajuda.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::retail {

namespace {

// The texts carry accents, so the bytes are read explicitly as UTF-8; QStringLiteral is kept for
// plain ASCII names and codes.
QString lit(const char *text)
{
    return QString::fromUtf8(text);
}

// A drop-down list of the choices, an empty choice first (code unset).
void preenche(QComboBox *combo, const QList<OpcaoPE> &opcoes, bool descricao)
{
    combo->clear();
    // The invalid QVariant is the mark of "nothing chosen": codigoDe hands it on, and the readers
    // turn it into nullopt, 0 or an empty text depending on the field.
    combo->addItem(QString(), QVariant());
    for (const OpcaoPE &o : opcoes)
        combo->addItem(descricao ? o.descricao : o.texto, o.codigo);
}

// Codes are compared as trimmed text, so a number and a padded string can meet: 7 finds an item
// whose code is "7 ". A code that no item has falls back to index 0, the blank choice, so a stored
// value missing from the list shows as unset.
void seleciona(QComboBox *combo, const QVariant &codigo)
{
    int indice = 0;
    // Starts at 1 because index 0 is the blank choice added by preenche, which is already the
    // fallback.
    for (int i = 1; i < combo->count(); ++i) {
        if (combo->itemData(i).toString().trimmed() == codigo.toString().trimmed()) {
            indice = i;
            break;
        }
    }
    combo->setCurrentIndex(indice);
}

// Gives an invalid QVariant for the blank choice and also when the list has no current item.
QVariant codigoDe(const QComboBox *combo)
{
    return combo->currentData();
}

// Two lists of one column (by code and by description) showing the same choice.
void emPar(QComboBox *a, QComboBox *b)
{
    // The two signals do not chase each other forever: setCurrentIndex emits nothing when the
    // index is already the current one, so the echo stops at the first list. Positions are copied,
    // not codes, so both lists must be filled from the same options in the same order.
    QObject::connect(a, &QComboBox::currentIndexChanged, b, &QComboBox::setCurrentIndex);
    QObject::connect(b, &QComboBox::currentIndexChanged, a, &QComboBox::setCurrentIndex);
}

QLabel *nota(const QString &texto, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    QFont f = l->font();
    f.setItalic(true);
    l->setFont(f);
    return l;
}

// The width follows a minimum of characters instead of the longest item, so long descriptions do
// not stretch the page.
QComboBox *lista(QWidget *parent, const QString &nome)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nome);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    return c;
}

// The user can neither type in nor tab to the field; its text changes only from code. A largura of
// 0 leaves the width to the layout.
QLineEdit *somenteLeitura(QWidget *parent, const QString &nome, int largura = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    if (largura > 0)
        e->setFixedWidth(largura);
    return e;
}

// Unset becomes 0, the value this form uses for "no code" in the integer fields.
int inteiro(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

// Column positions of grdAcessos, in the order of its header labels. The three rights must stay
// consecutive and in this order, since mostraAcessos reaches them as ColCarregamento plus 0, 1 or
// 2.
enum ColunaAcesso { ColCodigo, ColNome, ColCarregamento, ColEncerramento, ColParametros };

} // namespace

// Hands out a reference to one function shared by all instances of the wizard, so assigning to the
// result installs the customer search. It starts empty, and actPesqCliExecute tests for that
// before calling it.
std::function<int(QWidget *)> &TfrmPEParametros::PesquisaCliente()
{
    static std::function<int(QWidget *)> pesquisa;
    return pesquisa;
}

// The supplier's counterpart of PesquisaCliente, with its own separate function.
std::function<int(QWidget *)> &TfrmPEParametros::PesquisaFornecedor()
{
    static std::function<int(QWidget *)> pesquisa;
    return pesquisa;
}

QString TfrmPEParametros::Caption()
{
    return lit(":: Parâmetros - Pronta Entrega ::");
}

TfrmPEParametros::TfrmPEParametros(QWidget *parent)
    : TfrmPEParametros(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Keeps a reference to the connection, which must therefore outlive the wizard. The order of the
// calls matters: monta creates the controls and page ids, defineHooks and montaAjuda use those
// ids, and abre fills the controls.
TfrmPEParametros::TfrmPEParametros(db::Database &db, QWidget *parent) : ui::Wizard(parent), db_(db)
{
    setObjectName(QStringLiteral("TfrmPEParametros"));
    setWindowTitle(Caption());
    // The window deletes itself when closed, so it has to be created with new and not kept on the
    // stack.
    setAttribute(Qt::WA_DeleteOnClose);
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    empresa_ = db::currentCompany();
    usuario_ = usuario.userCode;
    nomeUsuario_ = usuario.name.trimmed();
    setDefaultNextCaption(lit("Próximo"));
    setBackCaption(lit("Anterior"));
    setFinishCaption(lit("Concluir"));
    setCancelCaption(lit("Fechar"));
    monta();
    defineHooks();
    montaAjuda();
    resize(980, 540);
    // With a failed load the user has already had the message and no page is started, so default
    // values can't be mistaken for the stored ones and saved over them.
    if (abre())
        start(pgInicio);
}

TfrmPEParametros::~TfrmPEParametros() = default;

// Adds the pages in the order they are walked and keeps the id of each one; the hooks, the button
// layouts and confirmaSaida compare against these ids.
void TfrmPEParametros::monta()
{
    pgInicio = addStep(lit("Início"), lit("Início"), QString(), montaInicio());
    pgDocumentos = addStep(lit("Documentos"), lit("Documentos"),
                           lit("Dados para a emissão dos documentos de saída/entrada"),
                           montaDocumentos());
    pgConferencia = addStep(lit("Conferência"), lit("Conferência"),
                            lit("Defina parâmetros para a conferência dos produtos"),
                            montaConferencia());
    pgVeiculos = addStep(lit("Veículos "), lit("Veículos"),
                         lit("Vincule as filiais e transportadoras aos veículos utilizados na "
                             "Pronta Entrega"),
                         montaVeiculos());
    pgAcessos = addStep(lit("Acessos"), lit("Acessos"),
                        lit("Defina quais usuários terão acesso as rotinas da Pronta Entrega"),
                        montaAcessos());
    pgFim = addStep(lit("Fim!"), lit("Fim!"), QString(), montaFim());
    // Finishing is possible on the end page alone, because that is the page whose entry does the
    // saving.
    for (int id : {pgInicio, pgDocumentos, pgConferencia, pgVeiculos, pgAcessos})
        setFinishEnabled(id, false);
    // Once past the welcome page there is no way back to it; confirmaSaida relies on this when it
    // asks the shorter question there.
    setBackEnabled(pgDocumentos, false);
    // After the save has run the user can't step back and enter the page again, which would run
    // the save a second time.
    setBackEnabled(pgFim, false);
    setNextEnabled(pgFim, false);
}

QWidget *TfrmPEParametros::montaInicio()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->addWidget(new QLabel(lit("Neste assistente você poderá configurar:"), w));
    for (const char *item :
         {"Dados para a emissão dos documentos;", "Tipo de conferência;",
          "Veículos para embarque;", "Definição de acessos para os usuários;"})
        l->addWidget(new QLabel(lit("    • ") + lit(item), w));
    l->addStretch();
    return w;
}

// Puts the Filial CD list above the tabs because it serves both directions, then lets montaDirecao
// fill one tab for emb and one for ret. The tab order is a contract: direcaoAtual and
// validaDocumentos take index 0 as emb and index 1 as ret.
QWidget *TfrmPEParametros::montaDocumentos()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    auto *linhaCd = new QHBoxLayout;
    auto *lblCd = new QLabel(lit("Filial CD"), w);
    cbFilialCD = lista(w, QStringLiteral("cbFilialCD"));
    lblCd->setBuddy(cbFilialCD);
    linhaCd->addWidget(lblCd);
    linhaCd->addWidget(cbFilialCD, 1);
    l->addLayout(linhaCd);
    pgcDocumentos = new QTabWidget(w);
    pgcDocumentos->setObjectName(QStringLiteral("pgcDocumentos"));
    auto *abaEmb = new QWidget;
    auto *abaRet = new QWidget;
    pgcDocumentos->addTab(abaEmb, lit("Carregamento"));
    pgcDocumentos->addTab(abaRet, lit("Encerramento"));
    montaDirecao(emb, abaEmb, lit("(CD -> PE)"), lit("(NFe CD -> PE)"));
    montaDirecao(ret, abaRet, lit("(PE -> CD)"),
                 lit("(NFe CD -> PE) -> Utilizar CFOP de ENTRADA"));
    emb.cbTipoMovto->setObjectName(QStringLiteral("cbTipoMovtoEmb"));
    ret.cbTipoMovto->setObjectName(QStringLiteral("cbTipoMovtoRet"));
    l->addWidget(pgcDocumentos, 1);
    // Marks shown follow the tab: only visible controls carry them.
    connect(pgcDocumentos, &QTabWidget::currentChanged, this, [this] {
        if (marcasVisiveis_)
            markMandatoryFields(pgDocumentos);
    });
    Wizard::setMandatory(cbFilialCD, true);
    // Of each code and description pair only the wider control is registered as mandatory, so a
    // missing value is marked once and not twice.
    for (Direcao *d : {&emb, &ret}) {
        for (QWidget *c : {static_cast<QWidget *>(d->cbTipoMovto),
                           static_cast<QWidget *>(d->edtNomeCli),
                           static_cast<QWidget *>(d->edtNomeForn),
                           static_cast<QWidget *>(d->cbTratFiscalDesc),
                           static_cast<QWidget *>(d->cbCfopDesc)})
            Wizard::setMandatory(c, true);
    }
    return w;
}

// Builds the five rows of one direction and stores the new controls in d. The suffix keeps the
// object names of the two tabs apart, for example edtCodCliEmb and edtCodCliRet.
void TfrmPEParametros::montaDirecao(Direcao &d, QWidget *aba, const QString &direcao,
                                    const QString &notaTrat)
{
    // The direction is told by address, so d must be one of the two members themselves; a copy of
    // emb would be built as the return direction.
    const bool carga = &d == &emb;
    const QString sufixo = carga ? QStringLiteral("Emb") : QStringLiteral("Ret");
    auto *g = new QGridLayout(aba);
    int linha = 0;
    // Places the label in the current row without advancing it. The row moves on with the linha++
    // of the last widget placed, so rotulo has to be called before that one.
    const auto rotulo = [&](const QString &texto, QWidget *campo) {
        auto *l = new QLabel(texto, aba);
        l->setBuddy(campo);
        g->addWidget(l, linha, 0);
    };
    d.cbTipoMovto = lista(aba, QStringLiteral("cbTipoMovto") + sufixo);
    rotulo(lit("Tipo de Movimento "), d.cbTipoMovto);
    g->addWidget(d.cbTipoMovto, linha, 1, 1, 3);
    g->addWidget(nota(direcao, aba), linha++, 4);

    const QString notaEntrada = carga ? lit("(Lançamento de entrada na filial PE)")
                                      : lit("(Lançamento de entrada na filial CD)");
    // The pointers are taken by reference because this is where the fields of Direcao get their
    // values; the connects below need the buttons already created.
    const auto parceiro = [&](const QString &texto, QLineEdit *&codigo, QLineEdit *&nome,
                              QToolButton *&botao, const QString &nomeBase, const QString &obs) {
        codigo = somenteLeitura(aba, QStringLiteral("edtCod") + nomeBase + sufixo, 80);
        nome = somenteLeitura(aba, QStringLiteral("edtNome") + nomeBase + sufixo);
        nome->setMinimumWidth(210);
        botao = new QToolButton(aba);
        botao->setObjectName(QStringLiteral("btnPesq") + nomeBase + sufixo);
        botao->setText(lit("..."));
        botao->setToolTip(lit("Pesquisar"));
        rotulo(texto, codigo);
        g->addWidget(codigo, linha, 1);
        g->addWidget(nome, linha, 2);
        g->addWidget(botao, linha, 3);
        g->addWidget(nota(obs, aba), linha++, 4);
    };
    parceiro(lit("Cliente "), d.edtCodCli, d.edtNomeCli, d.btnPesqCli, QStringLiteral("Cli"),
             direcao);
    parceiro(lit("Fornecedor "), d.edtCodForn, d.edtNomeForn, d.btnPesqForn,
             QStringLiteral("Forn"), notaEntrada);
    // Both tabs share the same two slots, which find out through direcaoAtual which direction the
    // click belongs to.
    connect(d.btnPesqCli, &QToolButton::clicked, this, &TfrmPEParametros::actPesqCliExecute);
    connect(d.btnPesqForn, &QToolButton::clicked, this, &TfrmPEParametros::actPesqFornExecute);

    const auto parDeListas = [&](const QString &texto, QComboBox *&codigo, QComboBox *&descricao,
                                 const QString &nomeBase, const QString &obs) {
        codigo = lista(aba, QStringLiteral("cb") + nomeBase + sufixo);
        codigo->setFixedWidth(80);
        descricao = lista(aba, QStringLiteral("cb") + nomeBase + QStringLiteral("Desc") + sufixo);
        descricao->setMinimumWidth(240);
        // From here on choosing in one list moves the other, so mostraParametros sets and
        // Parametros reads only the code list.
        emPar(codigo, descricao);
        rotulo(texto, codigo);
        g->addWidget(codigo, linha, 1);
        g->addWidget(descricao, linha, 2, 1, 2);
        g->addWidget(nota(obs, aba), linha++, 4);
    };
    parDeListas(lit("Tratamento Fiscal "), d.cbTratFiscal, d.cbTratFiscalDesc,
                QStringLiteral("TratFiscal"), notaTrat);
    parDeListas(lit("CFOP "), d.cbCfop, d.cbCfopDesc, QStringLiteral("Cfop"), notaEntrada);
    g->setColumnStretch(2, 1);
    // After rows 0 to 4 linha is 5, an empty row that takes the spare height and keeps the fields
    // together at the top.
    g->setRowStretch(linha, 1);
}

// The radio buttons exclude each other through their parent, so each pair needs its own group box;
// with a common parent, choosing "Sim" would clear the type of check.
QWidget *TfrmPEParametros::montaConferencia()
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    auto *tipo = new QGroupBox(w);
    tipo->setObjectName(QStringLiteral("wwrdgTipoConfPreVenda"));
    auto *lt = new QVBoxLayout(tipo);
    rbPorLote = new QRadioButton(lit("Por Lote"), tipo);
    rbPorPedido = new QRadioButton(lit("Por Pedido"), tipo);
    rbPorLote->setObjectName(QStringLiteral("rbPorLote"));
    rbPorPedido->setObjectName(QStringLiteral("rbPorPedido"));
    lt->addWidget(rbPorLote);
    lt->addWidget(rbPorPedido);
    imgTipoConf = new QLabel(w);
    imgTipoConf->setObjectName(QStringLiteral("imgTipoConf"));
    imgTipoConf->setFixedSize(56, 56);
    // One connection is enough: with two exclusive buttons, any switch between them also toggles
    // rbPorLote.
    connect(rbPorLote, &QRadioButton::toggled, this, [this] { mostraTipoConferencia(); });
    auto *barras = new QGroupBox(w);
    barras->setObjectName(QStringLiteral("wwrdgConfCodBarras"));
    auto *lb = new QVBoxLayout(barras);
    rbCodBarrasSim = new QRadioButton(lit("Sim"), barras);
    rbCodBarrasNao = new QRadioButton(lit("Não"), barras);
    rbCodBarrasSim->setObjectName(QStringLiteral("rbCodBarrasSim"));
    rbCodBarrasNao->setObjectName(QStringLiteral("rbCodBarrasNao"));
    lb->addWidget(rbCodBarrasSim);
    lb->addWidget(rbCodBarrasNao);
    auto *coluna = new QVBoxLayout;
    // The groups' captions take two lines, which a group box title does not.
    auto *lblTipo = new QLabel(lit("Tipo da Conferência\nPré-Venda"), w);
    lblTipo->setObjectName(QStringLiteral("lblTipoConfPreVenda"));
    coluna->addWidget(lblTipo);
    auto *linhaTipo = new QHBoxLayout;
    linhaTipo->addWidget(tipo);
    linhaTipo->addWidget(imgTipoConf);
    linhaTipo->addStretch();
    coluna->addLayout(linhaTipo);
    coluna->addSpacing(12);
    auto *lblBarras = new QLabel(
        lit("Habilita digitação de quantidade quando\nconferência via Código de Barras"), w);
    lblBarras->setObjectName(QStringLiteral("lblConfCodBarras"));
    coluna->addWidget(lblBarras);
    auto *linhaBarras = new QHBoxLayout;
    linhaBarras->addWidget(barras);
    linhaBarras->addStretch();
    coluna->addLayout(linhaBarras);
    coluna->addStretch();
    l->addLayout(coluna);
    return w;
}

// The grid starts without rows; adicionaVeiculo puts a list into each cell, so the cells hold
// widgets and not table items.
QWidget *TfrmPEParametros::montaVeiculos()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    grdVeiculos = new QTableWidget(0, 3, w);
    grdVeiculos->setObjectName(QStringLiteral("grdVeiculos"));
    grdVeiculos->setHorizontalHeaderLabels({lit("Filial"), lit("Veículo"), lit("Transportadora")});
    grdVeiculos->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdVeiculos->verticalHeader()->hide();
    grdVeiculos->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->addWidget(grdVeiculos, 1);
    auto *botoes = new QHBoxLayout;
    btnAdicionarVeiculo = new QPushButton(lit("Adicionar"), w);
    btnAdicionarVeiculo->setObjectName(QStringLiteral("btnAdicionarVeiculo"));
    btnRemoverVeiculo = new QPushButton(lit("Remover"), w);
    btnRemoverVeiculo->setObjectName(QStringLiteral("btnRemoverVeiculo"));
    connect(btnAdicionarVeiculo, &QPushButton::clicked, this,
            &TfrmPEParametros::actAdicionarVeiculoExecute);
    connect(btnRemoverVeiculo, &QPushButton::clicked, this,
            &TfrmPEParametros::actRemoverVeiculoExecute);
    botoes->addWidget(btnAdicionarVeiculo);
    botoes->addWidget(btnRemoverVeiculo);
    botoes->addStretch();
    l->addLayout(botoes);
    return w;
}

// Only the structure is made here. The rows come from mostraAcessos, with the name column taking
// the width that the others leave.
QWidget *TfrmPEParametros::montaAcessos()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    grdAcessos = new QTableWidget(0, 5, w);
    grdAcessos->setObjectName(QStringLiteral("grdAcessos"));
    grdAcessos->setHorizontalHeaderLabels({lit("Código"), lit("Usuário"), lit("Carregamento"),
                                           lit("Encerramento"), lit("Parâmetros")});
    grdAcessos->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdAcessos->horizontalHeader()->setSectionResizeMode(ColNome, QHeaderView::Stretch);
    grdAcessos->verticalHeader()->hide();
    l->addWidget(grdAcessos, 1);
    return w;
}

// Icon and text stay empty until grava fills them with the outcome of the save.
QWidget *TfrmPEParametros::montaFim()
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    imgResultado = new QLabel(w);
    imgResultado->setObjectName(QStringLiteral("imgResultado"));
    imgResultado->setFixedSize(56, 56);
    lblResultado = new QLabel(w);
    lblResultado->setObjectName(QStringLiteral("lblResultado"));
    lblResultado->setWordWrap(true);
    l->addWidget(imgResultado, 0, Qt::AlignTop);
    l->addWidget(lblResultado, 1, Qt::AlignTop);
    return w;
}

// Needs pgInicio and pgFim already set, so it runs after monta. The help opens from the button and
// from F1 with the same call.
void TfrmPEParametros::montaAjuda()
{
    setOption(QWizard::HaveHelpButton, true);
    setButtonText(QWizard::HelpButton, lit("Ajuda"));
    // The end page offers only "Concluir" and the help; the others Back, Next and "Fechar".
    const auto botoes = [this](int pagina) {
        setButtonLayout(pagina == pgFim
                            ? QList<QWizard::WizardButton>{QWizard::HelpButton, QWizard::Stretch,
                                                           QWizard::CustomButton3}
                            : QList<QWizard::WizardButton>{
                                  QWizard::HelpButton, QWizard::Stretch, QWizard::CustomButton1,
                                  QWizard::CustomButton2, QWizard::CustomButton3,
                                  QWizard::CancelButton});
    };
    // Lays the buttons out for the first page up front; from then on every page change chooses the
    // layout again, and the end page drops Back, Next and Cancel.
    botoes(pgInicio);
    connect(this, &QWizard::currentIdChanged, this, botoes);
    connect(this, &QWizard::helpRequested, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
}

// Ties validation and saving to the page changes. A leave hook that returns false keeps the user
// on the page, and an enter hook prepares the page being shown.
void TfrmPEParametros::defineHooks()
{
    // Only moving forward is validated; in any other direction the page may be left with fields
    // still missing.
    setLeaveHook(pgDocumentos, [this](Direction dir) {
        return dir != Direction::Next || validaDocumentos();
    });
    setEnterHook(pgDocumentos, [this](Direction) { pgcDocumentos->setCurrentIndex(0); });
    setEnterHook(pgConferencia, [this](Direction) { mostraTipoConferencia(); });
    setLeaveHook(pgVeiculos, [this](Direction dir) {
        return dir != Direction::Next || validaVeiculos();
    });
    // The save is the act of arriving here, that is, Next on the access page. "Concluir" comes
    // after it and writes nothing itself.
    setEnterHook(pgFim, [this](Direction) { grava(); });
    onCancel = [this] { return confirmaSaida(); };
}

// Reads the stored data in three guarded stages, each with its own message, and returns false at
// the first that fails. Parameters and vehicles wait in local variables until the option lists are
// loaded, because a control can only show a code that its list already contains.
bool TfrmPEParametros::abre()
{
    ParametrosProntaEntrega parametros;
    QList<VeiculoEmbarque> veiculos;
    try {
        // Comes before the read and shares its try, so a failure of either call gives the same
        // message.
        GaranteParametrosProntaEntrega(db_, empresa_);
        parametros = LeParametrosProntaEntrega(db_, empresa_);
    } catch (const std::exception &) {
        MensagemSistema(lit("Erro ao carregar parâmetros de dados para os documentos da pronta "
                            "entrega!"),
                        QStringLiteral("I"));
        return false;
    }
    try {
        veiculos = LeVeiculosEmbarque(db_, empresa_);
    } catch (const std::exception &) {
        MensagemSistema(lit("Erro ao carregar veículos de embarque da pronta entrega!"),
                        QStringLiteral("I"));
        return false;
    }
    try {
        // The access grid needs no option list, so it can be filled straight from the read.
        mostraAcessos(LeAcessosProntaEntrega(db_, empresa_));
    } catch (const std::exception &e) {
        MensagemSistema(lit("Erro ao carregar o acesso dos usuários! Msg.Original: ") +
                            errorMessage(e),
                        QStringLiteral("E"));
        return false;
    }
    listas_ = LeListasProntaEntrega(db_, empresa_);
    preenche(cbFilialCD, listas_.filiais, false);
    // Each pair gets the same list twice, once by code and once by description, which keeps the
    // positions equal as emPar requires.
    for (Direcao *d : {&emb, &ret}) {
        preenche(d->cbTipoMovto, listas_.tiposMovimento, false);
        preenche(d->cbTratFiscal, listas_.tratamentos, false);
        preenche(d->cbTratFiscalDesc, listas_.tratamentos, true);
        preenche(d->cbCfop, listas_.cfops, false);
        preenche(d->cbCfopDesc, listas_.cfops, true);
    }
    // Has to follow the filling above: seleciona looks the codes up among the items, and with
    // empty lists every field would come out blank. The vehicle rows likewise take their choices
    // from listas_.
    mostraParametros(parametros);
    for (const VeiculoEmbarque &v : veiculos)
        adicionaVeiculo(v);
    setStepSubtitle(pgInicio, app::RetornaSaudacao(nomeUsuario_, db_) +
                                  lit(", seja bem vindo a tela de Parâmetros da Pronta Entrega!"));
    return true;
}

// The inverse of Parametros. Selecting the code list is enough for fiscal treatment and CFOP, as
// the description follows through emPar. Two fields have a default side: any TIPO_CONF_PRE_VENDA
// other than 1 checks "Por Lote", and any CONF_COD_BARRAS other than "S" checks "Não".
void TfrmPEParametros::mostraParametros(const ParametrosProntaEntrega &p)
{
    seleciona(cbFilialCD, p.COD_DIV_CD);
    const auto mostra = [this](Direcao &d, const std::optional<int> &tipo, int cliente,
                               int fornecedor, int tratamento, const QString &cfop) {
        // An absent type selects the blank choice, while a stored 0 is looked up as a real code;
        // Parametros keeps the same distinction when reading.
        seleciona(d.cbTipoMovto, tipo ? QVariant(*tipo) : QVariant());
        mostraParceiro(d.edtCodCli, d.edtNomeCli, cliente, true);
        mostraParceiro(d.edtCodForn, d.edtNomeForn, fornecedor, false);
        seleciona(d.cbTratFiscal, tratamento);
        seleciona(d.cbCfop, cfop);
    };
    mostra(emb, p.TIPO_MOVTO_EMB, p.CLIENTE_EMB, p.FORNECEDOR_EMB, p.TRAT_FISCAL_NFE_EMB,
           p.CFOP_ENTRADA_EMB);
    mostra(ret, p.TIPO_MOVTO_RET, p.CLIENTE_RET, p.FORNECEDOR_RET, p.TRAT_FISCAL_NFE_RET,
           p.CFOP_ENTRADA_RET);
    (p.TIPO_CONF_PRE_VENDA == 1 ? rbPorPedido : rbPorLote)->setChecked(true);
    (p.CONF_COD_BARRAS == QLatin1String("S") ? rbCodBarrasSim : rbCodBarrasNao)->setChecked(true);
}

// Zero or less means no partner and empties both fields. With a positive code whose name isn't
// found, the code stays and only the name is blank; the code is what Parametros reads.
void TfrmPEParametros::mostraParceiro(QLineEdit *codigo, QLineEdit *nome, int valor, bool cliente)
{
    if (valor <= 0) {
        codigo->clear();
        nome->clear();
        return;
    }
    codigo->setText(QString::number(valor));
    const std::optional<QString> razao = cliente
                                             ? app::RazaoSocialCliente(db_, empresa_, valor)
                                             : app::RazaoSocialFornecedor(db_, empresa_, valor);
    nome->setText(razao ? razao->trimmed() : QString());
}

// Collects the controls into one record without changing anything, so it serves both the
// validation of the documents page and the save.
ParametrosProntaEntrega TfrmPEParametros::Parametros() const
{
    ParametrosProntaEntrega p;
    p.COD_DIV_CD = inteiro(codigoDe(cbFilialCD));
    const auto le = [](const Direcao &d, std::optional<int> &tipo, int &cliente, int &fornecedor,
                       int &tratamento, QString &cfop) {
        const QVariant t = codigoDe(d.cbTipoMovto);
        // The type stays optional, so that 0 can be a type of its own; the other integer fields
        // use 0 for unset.
        tipo = t.isNull() ? std::nullopt : std::optional<int>(t.toInt());
        // An empty field converts to 0, matching the way mostraParceiro clears a partner.
        cliente = d.edtCodCli->text().toInt();
        fornecedor = d.edtCodForn->text().toInt();
        tratamento = inteiro(codigoDe(d.cbTratFiscal));
        cfop = codigoDe(d.cbCfop).toString().trimmed();
    };
    le(emb, p.TIPO_MOVTO_EMB, p.CLIENTE_EMB, p.FORNECEDOR_EMB, p.TRAT_FISCAL_NFE_EMB,
       p.CFOP_ENTRADA_EMB);
    le(ret, p.TIPO_MOVTO_RET, p.CLIENTE_RET, p.FORNECEDOR_RET, p.TRAT_FISCAL_NFE_RET,
       p.CFOP_ENTRADA_RET);
    p.TIPO_CONF_PRE_VENDA = rbPorPedido->isChecked() ? 1 : 0;
    p.CONF_COD_BARRAS = rbCodBarrasSim->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    return p;
}

// Any tab other than index 1 counts as the loading direction.
const TfrmPEParametros::Direcao &TfrmPEParametros::direcaoAtual() const
{
    return pgcDocumentos->currentIndex() == 1 ? ret : emb;
}

// Works on the visible tab. A result of 0, which is also what an uninstalled search gives, empties
// the customer fields through mostraParceiro. Direcao holds pointers, so the const reference still
// lets the fields be changed.
void TfrmPEParametros::actPesqCliExecute()
{
    const Direcao &d = direcaoAtual();
    const int codigo = PesquisaCliente() ? PesquisaCliente()(this) : 0;
    mostraParceiro(d.edtCodCli, d.edtNomeCli, codigo, true);
}

// Same course as actPesqCliExecute, with the supplier's fields and name lookup.
void TfrmPEParametros::actPesqFornExecute()
{
    const Direcao &d = direcaoAtual();
    const int codigo = PesquisaFornecedor() ? PesquisaFornecedor()(this) : 0;
    mostraParceiro(d.edtCodForn, d.edtNomeForn, codigo, false);
}

// PrimeiroDocumentoFaltando answers with a field name, or empty when nothing is missing. The end
// of the name picks the tab and its beginning the control: "CLIENTE_RET" opens tab 1 and focuses
// ret.btnPesqCli. Partners focus the search button because their fields accept no focus.
bool TfrmPEParametros::validaDocumentos()
{
    const QString falta = PrimeiroDocumentoFaltando(Parametros());
    if (falta.isEmpty()) {
        // Lowered along with the marks; otherwise the next tab change would bring them back on a
        // page that is complete.
        marcasVisiveis_ = false;
        clearMandatoryMarks(pgDocumentos);
        return true;
    }
    const bool retorno = falta.endsWith(QLatin1String("_RET"));
    // Filial CD lies above the tabs, so the tab the user is on is left alone.
    if (falta != QLatin1String("COD_DIV_CD"))
        pgcDocumentos->setCurrentIndex(retorno ? 1 : 0);
    const Direcao &d = retorno ? ret : emb;
    QWidget *campo = cbFilialCD;
    if (falta.startsWith(QLatin1String("TIPO_MOVTO")))
        campo = d.cbTipoMovto;
    else if (falta.startsWith(QLatin1String("CLIENTE")))
        campo = d.btnPesqCli;
    else if (falta.startsWith(QLatin1String("FORNECEDOR")))
        campo = d.btnPesqForn;
    else if (falta.startsWith(QLatin1String("TRAT_FISCAL")))
        campo = d.cbTratFiscalDesc;
    else if (falta.startsWith(QLatin1String("CFOP")))
        campo = d.cbCfopDesc;
    campo->setFocus();
    // Remembers that marks are showing, so that changing tabs marks the controls that have just
    // become visible. The marking itself comes after the tab has been switched, for the same
    // reason.
    marcasVisiveis_ = true;
    markMandatoryFields(pgDocumentos);
    return false;
}

// The picture depends on rbPorPedido alone. It is refreshed on each toggle and again on entering
// the page.
void TfrmPEParametros::mostraTipoConferencia()
{
    const QStyle::StandardPixmap figura = rbPorPedido->isChecked()
                                              ? QStyle::SP_FileDialogDetailedView
                                              : QStyle::SP_FileDialogListView;
    imgTipoConf->setPixmap(style()->standardIcon(figura).pixmap(48, 48));
}

// Appends a row with three lists, each positioned on the code from v. A code absent from its list,
// as in an empty record where there is no option 0, shows the blank choice. The grid takes
// ownership of the lists, so they go away with their row.
void TfrmPEParametros::adicionaVeiculo(const VeiculoEmbarque &v)
{
    const int linha = grdVeiculos->rowCount();
    grdVeiculos->insertRow(linha);
    // One entry per column, in the order of the headers; Veiculos reads the columns back by the
    // same positions.
    const struct {
        const QList<OpcaoPE> *opcoes;
        bool descricao;
        int codigo;
        const char *nome;
    } colunas[] = {{&listas_.filiais, false, v.COD_DIV, "cbFilial"},
                   {&listas_.veiculos, true, v.COD_VEI, "cbVeiculo"},
                   {&listas_.transportadoras, true, v.COD_TRANSP, "cbTransportadora"}};
    for (int c = 0; c < 3; ++c) {
        auto *combo = new QComboBox;
        combo->setObjectName(lit(colunas[c].nome) + QString::number(linha));
        preenche(combo, *colunas[c].opcoes, colunas[c].descricao);
        seleciona(combo, colunas[c].codigo);
        grdVeiculos->setCellWidget(linha, c, combo);
    }
}

// Returns one record per row in grid order, rows left blank included, with 0 for each blank
// choice; judging them is left to validaVeiculos. Every row must have its three lists, since the
// cast result is used without a test.
QList<VeiculoEmbarque> TfrmPEParametros::Veiculos() const
{
    QList<VeiculoEmbarque> veiculos;
    const auto codigo = [this](int linha, int coluna) {
        return inteiro(codigoDe(qobject_cast<QComboBox *>(grdVeiculos->cellWidget(linha, coluna))));
    };
    for (int i = 0; i < grdVeiculos->rowCount(); ++i)
        veiculos.append({codigo(i, 0), codigo(i, 1), codigo(i, 2)});
    return veiculos;
}

// The new row becomes the current one, so the user can fill it in, or remove it again, straight
// away.
void TfrmPEParametros::actAdicionarVeiculoExecute()
{
    adicionaVeiculo({});
    grdVeiculos->setCurrentCell(grdVeiculos->rowCount() - 1, 0);
    grdVeiculos->setFocus();
}

// Does nothing without a current row. The row leaves only the grid; the stored vehicles are not
// touched until grava passes the remaining rows on.
void TfrmPEParametros::actRemoverVeiculoExecute()
{
    const int linha = grdVeiculos->currentRow();
    if (linha < 0)
        return;
    if (ConfirmacaoSistema(nomeUsuario_ + lit(", tem certeza que deseja remover este registro?"),
                           QStringLiteral("N")))
        grdVeiculos->removeRow(linha);
}

// The check also needs the Filial CD chosen on the documents page, so it reads that list as it
// stands now. An empty text means the rows are accepted; otherwise the text is the message shown
// and the page is not left.
bool TfrmPEParametros::validaVeiculos()
{
    const QString falha = ValidaVeiculosEmbarque(inteiro(codigoDe(cbFilialCD)), Veiculos());
    if (falha.isEmpty())
        return true;
    MensagemSistema(falha, QStringLiteral("I"));
    grdVeiculos->setFocus();
    return false;
}

// Empties the grid first, so a second call would replace the rows instead of adding to them. Code
// and name can't be edited; only the three check boxes respond to the user.
void TfrmPEParametros::mostraAcessos(const QList<AcessoProntaEntrega> &acessos)
{
    grdAcessos->setRowCount(0);
    for (const AcessoProntaEntrega &a : acessos) {
        const int linha = grdAcessos->rowCount();
        grdAcessos->insertRow(linha);
        auto *codigo = new QTableWidgetItem(QString::number(a.COD_USER));
        codigo->setFlags(Qt::ItemIsEnabled);
        codigo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdAcessos->setItem(linha, ColCodigo, codigo);
        auto *nome = new QTableWidgetItem(a.NOME);
        nome->setFlags(Qt::ItemIsEnabled);
        grdAcessos->setItem(linha, ColNome, nome);
        // Same order as the enum: index 0 lands in ColCarregamento, 1 in ColEncerramento and 2 in
        // ColParametros.
        const bool direitos[] = {a.carregamento, a.encerramento, a.parametros};
        for (int c = 0; c < 3; ++c) {
            auto *marca = new QTableWidgetItem;
            marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            marca->setCheckState(direitos[c] ? Qt::Checked : Qt::Unchecked);
            grdAcessos->setItem(linha, ColCarregamento + c, marca);
        }
    }
}

// Rebuilds the list from the grid, the user code being parsed back from its text. Each cell must
// have an item, which mostraAcessos guarantees by filling all five columns of every row.
QList<AcessoProntaEntrega> TfrmPEParametros::Acessos() const
{
    QList<AcessoProntaEntrega> acessos;
    const auto marcado = [this](int linha, int coluna) {
        return grdAcessos->item(linha, coluna)->checkState() == Qt::Checked;
    };
    for (int i = 0; i < grdAcessos->rowCount(); ++i)
        acessos.append({grdAcessos->item(i, ColCodigo)->text().toInt(),
                        grdAcessos->item(i, ColNome)->text(), marcado(i, ColCarregamento),
                        marcado(i, ColEncerramento), marcado(i, ColParametros)});
    return acessos;
}

// Sends the current state of all pages in a single call. An empty result means success; otherwise
// it carries the text for the user. Either way the wizard is already on the end page, which shows
// the outcome.
void TfrmPEParametros::grava()
{
    const std::optional<FalhaGravacaoPE> falha =
        GravaParametrosProntaEntrega(db_, empresa_, usuario_, Parametros(), Veiculos(), Acessos());
    const QStyle::StandardPixmap figura =
        falha ? QStyle::SP_MessageBoxCritical : QStyle::SP_DialogApplyButton;
    // Icon and text are set before the message appears, so the page behind it already shows the
    // failure.
    imgResultado->setPixmap(style()->standardIcon(figura).pixmap(48, 48));
    if (!falha) {
        lblResultado->setText(lit("Parâmetros definidos com sucesso!"));
        return;
    }
    // The transaction is over: the message never waits with rows locked.
    lblResultado->setText(falha->mensagem);
    MensagemSistema(falha->mensagem, QStringLiteral("E"));
}

void TfrmPEParametros::closeEvent(QCloseEvent *event)
{
    // While the flag is up confirmaSaida returns true at once, so closing the window itself brings
    // no question. It is lowered afterwards in case the window stays open, so that a later
    // "Fechar" asks again. The deletion on close comes after this handler, so the member can still
    // be written.
    fechandoJanela_ = true;
    ui::Wizard::closeEvent(event);
    fechandoJanela_ = false;
}

// Returning true lets the wizard close. On the end page there is nothing left to lose, so it does
// not ask. The first page asks briefly, since it has no fields and can't be returned to; the pages
// between warn that the changes will be lost.
bool TfrmPEParametros::confirmaSaida()
{
    if (currentId() == pgFim || fechandoJanela_)
        return true;
    const QString pergunta = currentId() == pgInicio
                                 ? nomeUsuario_ + lit(", deseja sair?")
                                 : nomeUsuario_ + lit(", deseja sair? Todas as alterações feitas "
                                                      "serão perdidas.");
    // Nothing was written: leaving discards the pages' changes.
    return ConfirmacaoSistema(pergunta, QStringLiteral("N"));
}

} // namespace tarvo::retail
