/*
 * Builds two steps of the fiscal updater: step 3, where the user picks products by filters, and
 * step 4, which sums up the change and asks for confirmation. Both pages work on a shared
 * AtualizacaoFiscal record. The selection page owns the product dataset: a changed filter leads to
 * MontaFiltroProdutos, which reads the controls, reruns the query and announces the count. On
 * advancing, the choices are validated and copied to the record. The confirmation page shows a
 * product dataset handed to it and the record's work lines. Moving between steps and saving are
 * left to whoever receives the pages' signals.
 */
#include "catalogue/ui/fiscal_updater_selection_page.h"

#include "catalogue/fiscal_updater_model.h"
#include "catalogue/fiscal_updater_selection.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/text_collation.h"
#include "framework/ui/tarvo_application.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::catalogue {

namespace {

QPushButton *botaoLimpar(const char *nome, QWidget *parent)
{
    auto *botao = new QPushButton(QStringLiteral("X"), parent);
    botao->setObjectName(QString::fromLatin1(nome));
    botao->setFixedWidth(24);
    return botao;
}

// Index -1 means no choice, which chave turns into an empty key. Adding items to an empty box
// selects the first one, so code that fills it has to set the index again.
QComboBox *caixa(const char *nome, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(nome));
    box->setCurrentIndex(-1);
    return box;
}

QTableView *grade(const char *nome, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(nome));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    return view;
}

// The chosen key of a box, empty when none is chosen.
QString chave(const QComboBox *box)
{
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

// Puts `box` on the item with the same key as `origem`.
void acompanha(QComboBox *box, const QComboBox *origem)
{
    // With signals blocked the box moves without starting a rebuild of its own. A key that the box
    // lacks gives -1 from findData, that is, no choice.
    const QSignalBlocker bloqueio(box);
    box->setCurrentIndex(origem->currentIndex() < 0 ? -1 : box->findData(origem->currentData()));
}

// Clears the choice silently, so a caller that wants the product list to follow has to rebuild it.
void limpa(QComboBox *box)
{
    const QSignalBlocker bloqueio(box);
    box->setCurrentIndex(-1);
}

// Fills a box from a query: the first column is the key, the second the text shown.
void preenche(QComboBox *box, QSqlQuery query)
{
    // Emptying and filling move the current index along the way; blocked signals keep listeners
    // from acting on those passing states.
    const QSignalBlocker bloqueio(box);
    // The chosen key survives the refill: with 10 chosen, the box returns to 10 if the query still
    // brings it and to no choice if it does not.
    const QVariant atual = chave(box);
    box->clear();
    while (query.next())
        box->addItem(query.value(1).toString().trimmed(), query.value(0).toString().trimmed());
    box->setCurrentIndex(atual.toString().isEmpty() ? -1 : box->findData(atual));
}

bool operacaoEhCopiaTotal(const AtualizacaoFiscal &dados)
{
    return dados.operacao == OperacaoFiscal::CopiaTotal;
}

} // namespace

// --- Step 3 ---------------------------------------------------------------------------------

FiscalUpdaterSelectionPage::FiscalUpdaterSelectionPage(db::Database &db, int empresa,
                                                       AtualizacaoFiscal &dados, QWidget *parent)
    : QWidget(parent), db_(db), empresa_(empresa), dados_(dados), adodtsFiltros_(db)
{
    // The connections come after the widgets have their initial values, so nothing set in here
    // runs a query; the first list waits for the step's activation or a handler.
    setObjectName(QStringLiteral("dockpnlFiltro"));
    adodtsFiltros_.setName(QStringLiteral("adodtsFiltros"));
    auto *layout = new QVBoxLayout(this);

    cxrdgTipoProduto = new QGroupBox(
        QStringLiteral("Passo 3: Definir em quais produtos serão aplicados esta ação"), this);
    cxrdgTipoProduto->setObjectName(QStringLiteral("cxrdgTipoProduto"));
    auto *escolha = new QHBoxLayout(cxrdgTipoProduto);
    // Radio buttons exclude each other among the children of one parent. This pair and the CFOP
    // pair sit in separate group boxes, so a choice in one leaves the other alone.
    rdbTodos = new QRadioButton(QStringLiteral("TODOS"), cxrdgTipoProduto);
    rdbTodos->setObjectName(QStringLiteral("rdbTodos"));
    rdbFiltrar = new QRadioButton(QStringLiteral("Filtrar"), cxrdgTipoProduto);
    rdbFiltrar->setObjectName(QStringLiteral("rdbFiltrar"));
    escolha->addWidget(rdbTodos);
    escolha->addWidget(rdbFiltrar);
    escolha->addStretch();
    layout->addWidget(cxrdgTipoProduto);

    auto *filtros = new QGridLayout();
    layout->addLayout(filtros);
    int linha = 0;

    auto *gbNcm = new QGroupBox(QStringLiteral("NCM"), this);
    auto *ncm = new QHBoxLayout(gbNcm);
    ncm->addWidget(new QLabel(QStringLiteral("NBM/SH"), gbNcm));
    txtNBM = new QLineEdit(gbNcm);
    txtNBM->setObjectName(QStringLiteral("txtNBM"));
    // Up to eight digits, and fewer are accepted too, so a partial NBM/SH can be typed.
    txtNBM->setMaxLength(8);
    txtNBM->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), txtNBM));
    ncm->addWidget(txtNBM);
    ncm->addWidget(new QLabel(QStringLiteral("Classe"), gbNcm));
    dblckClasse = caixa("dblckClasse", gbNcm);
    ncm->addWidget(dblckClasse, 1);
    btnLimparClasse = botaoLimpar("btnLimparClasse", gbNcm);
    ncm->addWidget(btnLimparClasse);
    filtros->addWidget(gbNcm, linha++, 0, 1, 2);

    auto *gbProduto = new QGroupBox(QStringLiteral("Produto"), this);
    auto *produto = new QHBoxLayout(gbProduto);
    produto->addWidget(new QLabel(QStringLiteral("Código"), gbProduto));
    cxtxtCodProd = new QLineEdit(gbProduto);
    cxtxtCodProd->setObjectName(QStringLiteral("cxtxtCodProd"));
    cxtxtCodProd->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), cxtxtCodProd));
    produto->addWidget(cxtxtCodProd);
    produto->addWidget(new QLabel(QStringLiteral("Descrição"), gbProduto));
    edtDescricaoProd = new QLineEdit(gbProduto);
    edtDescricaoProd->setObjectName(QStringLiteral("edtDescricaoProd"));
    produto->addWidget(edtDescricaoProd, 1);
    ckbPorSemelhanca = new QCheckBox(QStringLiteral("Por Semelhança"), gbProduto);
    ckbPorSemelhanca->setObjectName(QStringLiteral("ckbPorSemelhanca"));
    // LimpaFiltros returns to this same starting state: likeness on, the option of existing
    // records chosen, boxes empty. A default changed here has to change there too.
    ckbPorSemelhanca->setChecked(true);
    produto->addWidget(ckbPorSemelhanca);
    filtros->addWidget(gbProduto, linha++, 0, 1, 2);

    cxrdgCFOP = new QGroupBox(QStringLiteral("CFOP"), this);
    cxrdgCFOP->setObjectName(QStringLiteral("cxrdgCFOP"));
    auto *cfop = new QGridLayout(cxrdgCFOP);
    rdbCFOPExiste = new QRadioButton(QStringLiteral("Que exista registro com os dados"), cxrdgCFOP);
    rdbCFOPExiste->setObjectName(QStringLiteral("rdbCFOPExiste"));
    rdbCFOPExiste->setChecked(true);
    rdbCFOPNaoExiste =
        new QRadioButton(QStringLiteral("Que NÃO exista registro com os dados"), cxrdgCFOP);
    rdbCFOPNaoExiste->setObjectName(QStringLiteral("rdbCFOPNaoExiste"));
    cfop->addWidget(rdbCFOPExiste, 0, 0, 1, 2);
    cfop->addWidget(rdbCFOPNaoExiste, 0, 2, 1, 3);
    dblckCodCFOPRegra = caixa("dblckCodCFOPRegra", cxrdgCFOP);
    dblckCFOPRegra = caixa("dblckCFOPRegra", cxrdgCFOP);
    btnLimparCFOPRegra = botaoLimpar("btnLimparCFOPRegra", cxrdgCFOP);
    dblckEstadosRegra = caixa("dblckEstadosRegra", cxrdgCFOP);
    btnLimparUFRegra = botaoLimpar("btnLimparUFRegra", cxrdgCFOP);
    cfop->addWidget(dblckCodCFOPRegra, 1, 0);
    cfop->addWidget(dblckCFOPRegra, 1, 1, 1, 2);
    cfop->addWidget(btnLimparCFOPRegra, 1, 3);
    cfop->addWidget(new QLabel(QStringLiteral("UF"), cxrdgCFOP), 1, 4);
    cfop->addWidget(dblckEstadosRegra, 1, 5);
    cfop->addWidget(btnLimparUFRegra, 1, 6);
    chkbxIncluiResumido =
        new QCheckBox(QStringLiteral("Inclui produtos com modelo fiscal resumido"), cxrdgCFOP);
    chkbxIncluiResumido->setObjectName(QStringLiteral("chkbxIncluiResumido"));
    cfop->addWidget(chkbxIncluiResumido, 2, 0, 1, 7);
    // linha is not advanced here: the CFOP group and the group of origin and fiscal text share
    // this row, one column each.
    filtros->addWidget(cxrdgCFOP, linha, 0);

    auto *gbOutros = new QGroupBox(this);
    auto *outros = new QGridLayout(gbOutros);
    outros->addWidget(new QLabel(QStringLiteral("Origem Merc"), gbOutros), 0, 0);
    wwdbcbbOrigMerc = caixa("wwdbcbbOrigMerc", gbOutros);
    for (const OpcaoCodigo &opcao : origensMercadoria())
        wwdbcbbOrigMerc->addItem(opcao.texto, opcao.codigo);
    // The first item added became the current one; without this the filter would start with an
    // origin nobody chose.
    wwdbcbbOrigMerc->setCurrentIndex(-1);
    outros->addWidget(wwdbcbbOrigMerc, 0, 1, 1, 2);
    btnLimparOrigMerc = botaoLimpar("btnLimparOrigMerc", gbOutros);
    outros->addWidget(btnLimparOrigMerc, 0, 3);
    outros->addWidget(new QLabel(QStringLiteral("Texto Fiscal"), gbOutros), 1, 0);
    dblckCodTextoFiscal = caixa("dblckCodTextoFiscal", gbOutros);
    dblckTextoFiscal = caixa("dblckTextoFiscal", gbOutros);
    btnLimparTextoFiscal = botaoLimpar("btnLimparTextoFiscal", gbOutros);
    outros->addWidget(dblckCodTextoFiscal, 1, 1);
    outros->addWidget(dblckTextoFiscal, 1, 2);
    outros->addWidget(btnLimparTextoFiscal, 1, 3);
    filtros->addWidget(gbOutros, linha, 1);

    grdProdutos = grade("grdProdutosFiltro", this);
    modelo_ = new db::DatasetModel(&adodtsFiltros_, this);
    modelo_->setReadOnly(true);
    grdProdutos->setModel(modelo_);
    layout->addWidget(grdProdutos, 1);

    auto *rodape = new QHBoxLayout();
    lblObsCriarNova = new QLabel(
        QStringLiteral("Operação Criar nova tributação: produtos que já possuam o detalhamento "
                       "com o CFOP e a UF escolhidos para a nova tributação não aparecerão nos "
                       "filtros."),
        this);
    lblObsCriarNova->setObjectName(QStringLiteral("lblObsCriarNova"));
    lblObsCriarNova->setWordWrap(true);
    rodape->addWidget(lblObsCriarNova, 1);
    btnRetornarFiltro = new QPushButton(QStringLiteral("&Retornar"), this);
    btnRetornarFiltro->setObjectName(QStringLiteral("btnRetornarFiltro"));
    btnAvancarFiltro = new QPushButton(QStringLiteral("&Avançar"), this);
    btnAvancarFiltro->setObjectName(QStringLiteral("btnAvancarFiltro"));
    rodape->addWidget(btnRetornarFiltro);
    rodape->addWidget(btnAvancarFiltro);
    layout->addLayout(rodape);

    // Ties a signal to a handler of the page and runs it inside ui::guarded. The lambda takes no
    // arguments, so what a signal carries, such as the index of activated, is dropped and the
    // handlers read the controls instead. A control connected in another way would run outside the
    // guard.
    const auto liga = [this](auto *emissor, auto sinal,
                             void (FiscalUpdaterSelectionPage::*slot)()) {
        connect(emissor, sinal, this,
                [this, slot] { ui::guarded([this, slot] { (this->*slot)(); }); });
    };
    // clicked and activated are not emitted by setChecked or setCurrentIndex. Code that changes
    // these controls must therefore call the handler, or adjust the page, by itself.
    liga(rdbTodos, &QRadioButton::clicked, &FiscalUpdaterSelectionPage::cxrdgTipoProdutoClick);
    liga(rdbFiltrar, &QRadioButton::clicked, &FiscalUpdaterSelectionPage::cxrdgTipoProdutoClick);
    liga(dblckClasse, &QComboBox::activated, &FiscalUpdaterSelectionPage::dblckClasseClick);
    liga(btnLimparClasse, &QPushButton::clicked, &FiscalUpdaterSelectionPage::btnLimparClasseClick);
    // The NBM waits for the end of editing, by Enter or loss of focus, while product code and
    // description rebuild the list on each change typed. Calling clear() from code triggers none
    // of the three.
    liga(txtNBM, &QLineEdit::editingFinished, &FiscalUpdaterSelectionPage::txtNBMExit);
    liga(cxtxtCodProd, &QLineEdit::textEdited, &FiscalUpdaterSelectionPage::cxtxtCodProdKeyUp);
    liga(edtDescricaoProd, &QLineEdit::textEdited,
         &FiscalUpdaterSelectionPage::edtDescricaoProdKeyUp);
    liga(ckbPorSemelhanca, &QCheckBox::clicked, &FiscalUpdaterSelectionPage::ckbPorSemelhancaClick);
    liga(rdbCFOPExiste, &QRadioButton::clicked, &FiscalUpdaterSelectionPage::cxrdgCFOPClick);
    liga(rdbCFOPNaoExiste, &QRadioButton::clicked, &FiscalUpdaterSelectionPage::cxrdgCFOPClick);
    liga(dblckCodCFOPRegra, &QComboBox::activated,
         &FiscalUpdaterSelectionPage::dblckCodCFOPRegraClick);
    liga(dblckCFOPRegra, &QComboBox::activated, &FiscalUpdaterSelectionPage::dblckCFOPRegraClick);
    liga(dblckEstadosRegra, &QComboBox::activated,
         &FiscalUpdaterSelectionPage::dblckEstadosRegraClick);
    liga(btnLimparCFOPRegra, &QPushButton::clicked,
         &FiscalUpdaterSelectionPage::btnLimparCFOPRegraClick);
    liga(btnLimparUFRegra, &QPushButton::clicked,
         &FiscalUpdaterSelectionPage::btnLimparUFRegraClick);
    liga(chkbxIncluiResumido, &QCheckBox::clicked,
         &FiscalUpdaterSelectionPage::chkbxIncluiResumidoClick);
    // currentIndexChanged also answers to changes made by code, unlike the activated signal used
    // for the other boxes; btnLimparOrigMercClick relies on that.
    liga(wwdbcbbOrigMerc, &QComboBox::currentIndexChanged,
         &FiscalUpdaterSelectionPage::wwdbcbbOrigMercChange);
    liga(btnLimparOrigMerc, &QPushButton::clicked,
         &FiscalUpdaterSelectionPage::btnLimparOrigMercClick);
    liga(dblckCodTextoFiscal, &QComboBox::activated,
         &FiscalUpdaterSelectionPage::dblckCodTextoFiscalClick);
    liga(dblckTextoFiscal, &QComboBox::activated,
         &FiscalUpdaterSelectionPage::dblckTextoFiscalClick);
    liga(btnLimparTextoFiscal, &QPushButton::clicked,
         &FiscalUpdaterSelectionPage::btnLimparTextoFiscalClick);
    liga(btnAvancarFiltro, &QPushButton::clicked,
         &FiscalUpdaterSelectionPage::btnAvancarFiltroClick);
    liga(btnRetornarFiltro, &QPushButton::clicked,
         &FiscalUpdaterSelectionPage::btnRetornarFiltroClick);

    rdbTodos->setChecked(true);
    HabilitaFiltros(false);
}

FiscalUpdaterSelectionPage::~FiscalUpdaterSelectionPage()
{
    // The model is a child of this widget and is deleted by the base destructor, when the member
    // dataset is already gone. Detaching it here keeps it from reaching a destroyed dataset in
    // between.
    modelo_->setDataset(nullptr);
}

int FiscalUpdaterSelectionPage::passo() const
{
    // The passoAtivo callback tells which step is showing. While none is set, the page takes
    // itself to be on step 3, so the filter handlers still rebuild the list.
    return passoAtivo ? passoAtivo() : 3;
}

// Takes a snapshot of the controls without validating or storing it. A box with no choice gives an
// empty text, not a null or a default code.
FiltroAtualizador FiscalUpdaterSelectionPage::filtroAtual() const
{
    FiltroAtualizador filtro;
    filtro.filtrar = rdbFiltrar->isChecked();
    filtro.ncm = txtNBM->text();
    filtro.classe = chave(dblckClasse);
    filtro.codProd = cxtxtCodProd->text();
    filtro.descricao = edtDescricaoProd->text();
    filtro.porSemelhanca = ckbPorSemelhanca->isChecked();
    // 1 asks for products without a record matching the CFOP data, 0 for products that have one.
    filtro.opcaoRegraCfop = rdbCFOPNaoExiste->isChecked() ? 1 : 0;
    // Reading the description box is enough: the code box holds the same key, because each one's
    // handler moves the other and both are cleared together. The same holds for the fiscal text
    // below.
    filtro.cfopRegra = chave(dblckCFOPRegra);
    filtro.ufRegra = chave(dblckEstadosRegra);
    // Hidden for operation 0, the box does not count there.
    filtro.incluiResumido =
        chkbxIncluiResumido->isChecked() && dados_.operacao != OperacaoFiscal::CriarNova;
    filtro.origem = chave(wwdbcbbOrigMerc);
    filtro.origemTexto =
        wwdbcbbOrigMerc->currentIndex() < 0 ? QString() : wwdbcbbOrigMerc->currentText();
    filtro.textoFiscal = chave(dblckTextoFiscal);
    return filtro;
}

// May be called again to refresh the lists, since preenche puts each box back on its former key
// where that still exists.
void FiscalUpdaterSelectionPage::CarregaListas()
{
    preenche(dblckClasse, db_.exec(QStringLiteral("SELECT COD_CLASSES, DESCRICAO FROM CE_CLASSES"
                                                  " WHERE COD_EMP = ? ORDER BY DESCRICAO") +
                                       db::textCollationClause(db_.engine()),
                                   {empresa_}));
    // %1 takes a fixed column name, while the company goes as a parameter. The two boxes filled
    // from this query hold the same keys in the same order, one showing codes and the other
    // descriptions, which is what lets acompanha match them.
    const QString textos = QStringLiteral(
        "SELECT COD_FISCAL, %1 FROM CE_FISCAL WHERE COD_EMP = ? ORDER BY COD_FISCAL");
    preenche(dblckCodTextoFiscal, db_.exec(textos.arg(QStringLiteral("COD_FISCAL")), {empresa_}));
    preenche(dblckTextoFiscal, db_.exec(textos.arg(QStringLiteral("DESCRICAO")), {empresa_}));
    const QString cfops =
        QStringLiteral("SELECT COD_FISCAL, %1 FROM TCFO WHERE COD_EMP = ? ORDER BY COD_FISCAL");
    preenche(dblckCodCFOPRegra, db_.exec(cfops.arg(QStringLiteral("COD_FISCAL")), {empresa_}));
    preenche(dblckCFOPRegra, db_.exec(cfops.arg(QStringLiteral("DESCRICAO")), {empresa_}));
    // The state's abbreviation serves as key and as text, hence the column twice.
    preenche(dblckEstadosRegra,
             db_.exec(QStringLiteral("SELECT SIGLA, SIGLA FROM T_ESTADOS ORDER BY SIGLA")));
}

void FiscalUpdaterSelectionPage::escolheFiltrar()
{
    // setChecked does not run the click handler, so the filters are enabled by hand. The list is
    // not built here; the step's activation or the next filter change does that.
    rdbFiltrar->setChecked(true);
    HabilitaFiltros(true);
}

void FiscalUpdaterSelectionPage::LimpaFiltros()
{
    // carregando_ holds back montaSeAtivo while the controls are reset. The earlier value is put
    // back at the end, rather than false, so a caller that had already set it keeps its hold.
    const bool antes = carregando_;
    carregando_ = true;
    txtNBM->clear();
    limpa(dblckClasse);
    cxtxtCodProd->clear();
    edtDescricaoProd->clear();
    ckbPorSemelhanca->setChecked(true);
    rdbCFOPExiste->setChecked(true);
    limpa(dblckCodCFOPRegra);
    limpa(dblckCFOPRegra);
    limpa(dblckEstadosRegra);
    chkbxIncluiResumido->setChecked(false);
    limpa(wwdbcbbOrigMerc);
    limpa(dblckCodTextoFiscal);
    limpa(dblckTextoFiscal);
    rdbTodos->setChecked(true);
    HabilitaFiltros(false);
    // The record has to agree with the closed list: listaProdutosAberta left true, or old products
    // left in dados_, would describe a selection that no longer exists.
    adodtsFiltros_.Close();
    dados_.listaProdutosAberta = false;
    dados_.produtos.clear();
    passado_ = false;
    carregando_ = antes;
}

void FiscalUpdaterSelectionPage::HabilitaFiltros(bool habilita)
{
    // The casts give the braces one element type; a list of different widget pointers would not
    // deduce. Disabling leaves the values in the controls.
    for (QWidget *campo :
         {static_cast<QWidget *>(txtNBM), static_cast<QWidget *>(dblckClasse),
          static_cast<QWidget *>(btnLimparClasse), static_cast<QWidget *>(edtDescricaoProd),
          static_cast<QWidget *>(cxtxtCodProd), static_cast<QWidget *>(wwdbcbbOrigMerc),
          static_cast<QWidget *>(btnLimparOrigMerc), static_cast<QWidget *>(dblckCodTextoFiscal),
          static_cast<QWidget *>(dblckTextoFiscal), static_cast<QWidget *>(btnLimparTextoFiscal),
          static_cast<QWidget *>(ckbPorSemelhanca)})
        campo->setEnabled(habilita);
    // For CopiaTotal the CFOP controls keep the state they had; dockpnlFiltroActivate disables
    // their whole group box for that operation.
    if (operacaoEhCopiaTotal(dados_))
        return;
    for (QWidget *campo :
         {static_cast<QWidget *>(rdbCFOPExiste), static_cast<QWidget *>(rdbCFOPNaoExiste),
          static_cast<QWidget *>(chkbxIncluiResumido), static_cast<QWidget *>(dblckCodCFOPRegra),
          static_cast<QWidget *>(dblckCFOPRegra), static_cast<QWidget *>(btnLimparCFOPRegra),
          static_cast<QWidget *>(dblckEstadosRegra), static_cast<QWidget *>(btnLimparUFRegra)})
        campo->setEnabled(habilita);
}

void FiscalUpdaterSelectionPage::MontaFiltroProdutos()
{
    // One reading of the controls serves both the query and the record, so dados_.filtro describes
    // the rows that are on screen.
    const FiltroAtualizador filtro = filtroAtual();
    // The catalogue:: prefix is needed: inside the class the plain name means this member, which
    // takes no arguments. The last argument of the context tells whether step 2 is the one showing
    // while the list is built.
    catalogue::MontaFiltroProdutos(adodtsFiltros_, filtro,
                                   contextoSelecao(dados_, empresa_, passo() == 2));
    dados_.filtro = filtro;
    dados_.listaProdutosAberta = true;
    grdProdutos->resizeColumnsToContents();
    // The count comes from the rows just loaded and goes out with its ready text, so a receiver
    // can show it without another query.
    const int quantidade = adodtsFiltros_.RecordCount();
    Q_EMIT quantidadeProdutos(textoQuantidadeProdutos(quantidade), quantidade);
}

void FiscalUpdaterSelectionPage::montaSeAtivo()
{
    // Gate of the filter handlers. An edit can finish because the focus leaves as the step
    // changes, and a reset can move the origin box; neither should rerun the query.
    if (!carregando_ && passo() == 3)
        MontaFiltroProdutos();
}

void FiscalUpdaterSelectionPage::dockpnlFiltroActivate()
{
    // The lists are loaded on the first entry and kept while the state box or the CFOP box has
    // items. With both of them empty, each entry asks the database again.
    if (dblckEstadosRegra->count() == 0 && dblckCodCFOPRegra->count() == 0)
        CarregaListas();
    const bool criarNova = dados_.operacao == OperacaoFiscal::CriarNova;
    // Creating a new taxation hides this option and shows the note instead. A tick left in the
    // hidden box has no effect, because filtroAtual drops it for that operation.
    chkbxIncluiResumido->setVisible(!criarNova);
    lblObsCriarNova->setVisible(criarNova);
    cxrdgCFOP->setEnabled(!operacaoEhCopiaTotal(dados_));
    cxrdgTipoProduto->setEnabled(!operacaoEhCopiaTotal(dados_));
    cxrdgTipoProdutoClick();
    passado_ = false;
    // The step container's activation comes with the step's: the list follows what step 2
    // set (the new line's CFOP and UF, the operation) each time the step is entered.
    if (rdbFiltrar->isChecked())
        dxTabContainerDockSite2Activate();
}

void FiscalUpdaterSelectionPage::dxTabContainerDockSite2Activate()
{
    MontaFiltroProdutos();
}

void FiscalUpdaterSelectionPage::cxrdgTipoProdutoClick()
{
    if (rdbFiltrar->isChecked()) {
        HabilitaFiltros(true);
    } else if (rdbTodos->isChecked()) {
        HabilitaFiltros(false);
        MontaFiltroProdutos();
    }
}

void FiscalUpdaterSelectionPage::btnAvancarFiltroClick()
{
    // Validation has two stages, first the choices and then the list they produced. Either failure
    // shows its message and returns before dados_ changes or the signal goes out.
    const FiltroAtualizador filtro = filtroAtual();
    if (const auto falha =
            ValidaRegraAplicacao(rdbTodos->isChecked() || rdbFiltrar->isChecked(), filtro)) {
        MensagemSistema(falha->texto, falha->tipo);
        // The focus goes to the state box when the failure names it; other failures lead to the
        // Filtrar option.
        if (falha->campo == FalhaRegraAplicacao::Campo::UfRegra)
            dblckEstadosRegra->setFocus();
        else
            rdbFiltrar->setFocus();
        return;
    }
    // A list that is closed counts as zero products, and an inactive dataset is not asked for its
    // count.
    const int quantidade = adodtsFiltros_.Active() ? adodtsFiltros_.RecordCount() : 0;
    if (const auto falha = ValidaListaProdutos(filtro, quantidade, dados_.operacao)) {
        MensagemSistema(falha->texto, falha->tipo);
        return;
    }
    dados_.filtro = filtro;
    // The products are collected here and not while filtering, so the record holds the list the
    // user accepted. passado_ is set before the signal, because directly connected receivers run
    // inside the emit and may already look at it.
    dados_.produtos = linhasListaProdutos(adodtsFiltros_);
    passado_ = true;
    Q_EMIT avancar();
}

void FiscalUpdaterSelectionPage::btnRetornarFiltroClick()
{
    Q_EMIT retornar();
}

void FiscalUpdaterSelectionPage::dblckClasseClick()
{
    montaSeAtivo();
}

void FiscalUpdaterSelectionPage::txtNBMExit()
{
    montaSeAtivo();
}

void FiscalUpdaterSelectionPage::cxtxtCodProdKeyUp()
{
    montaSeAtivo();
}

void FiscalUpdaterSelectionPage::edtDescricaoProdKeyUp()
{
    montaSeAtivo();
}

void FiscalUpdaterSelectionPage::ckbPorSemelhancaClick()
{
    montaSeAtivo();
}

void FiscalUpdaterSelectionPage::wwdbcbbOrigMercChange()
{
    montaSeAtivo();
}

void FiscalUpdaterSelectionPage::dblckCodTextoFiscalClick()
{
    // The other box must follow before the list is built: filtroAtual reads the description box
    // and would otherwise still find the former key.
    acompanha(dblckTextoFiscal, dblckCodTextoFiscal);
    montaSeAtivo();
}

void FiscalUpdaterSelectionPage::dblckTextoFiscalClick()
{
    acompanha(dblckCodTextoFiscal, dblckTextoFiscal);
    montaSeAtivo();
}

void FiscalUpdaterSelectionPage::dblckCodCFOPRegraClick()
{
    acompanha(dblckCFOPRegra, dblckCodCFOPRegra);
    montaSeAtivo();
}

void FiscalUpdaterSelectionPage::dblckCFOPRegraClick()
{
    // Here the code box follows for display; the filter already reads the box that was changed.
    acompanha(dblckCodCFOPRegra, dblckCFOPRegra);
    montaSeAtivo();
}

void FiscalUpdaterSelectionPage::dblckEstadosRegraClick()
{
    montaSeAtivo();
}

void FiscalUpdaterSelectionPage::cxrdgCFOPClick()
{
    // Rebuilds without asking carregando_ or the step, unlike the handlers that pass through
    // montaSeAtivo. Most clear buttons below do the same.
    MontaFiltroProdutos();
}

void FiscalUpdaterSelectionPage::chkbxIncluiResumidoClick()
{
    montaSeAtivo();
}

void FiscalUpdaterSelectionPage::btnLimparClasseClick()
{
    // limpa blocks the box's signals, so the new list has to be asked for explicitly.
    limpa(dblckClasse);
    MontaFiltroProdutos();
}

void FiscalUpdaterSelectionPage::btnLimparCFOPRegraClick()
{
    // Code and description go together: the filter reads just the description box, and a code left
    // in the other would show a rule that no longer applies.
    limpa(dblckCodCFOPRegra);
    limpa(dblckCFOPRegra);
    MontaFiltroProdutos();
}

void FiscalUpdaterSelectionPage::btnLimparUFRegraClick()
{
    limpa(dblckEstadosRegra);
    MontaFiltroProdutos();
}

// Works through the signal and not through limpa, which would silence it. With no origin chosen
// the index does not change, so the list is not rebuilt; otherwise the rebuild passes through
// montaSeAtivo and its checks.
void FiscalUpdaterSelectionPage::btnLimparOrigMercClick()
{
    // The change of the origin rebuilds the list.
    wwdbcbbOrigMerc->setCurrentIndex(-1);
}

void FiscalUpdaterSelectionPage::btnLimparTextoFiscalClick()
{
    limpa(dblckCodTextoFiscal);
    limpa(dblckTextoFiscal);
    MontaFiltroProdutos();
}

// --- Step 4 ---------------------------------------------------------------------------------

FiscalUpdaterConfirmationPage::FiscalUpdaterConfirmationPage(db::Database &db, int empresa,
                                                             AtualizacaoFiscal &dados,
                                                             db::Dataset &adodtsFiltros,
                                                             QWidget *parent)
    : QWidget(parent), db_(db), empresa_(empresa), dados_(dados), adodtsFiltros_(adodtsFiltros)
{
    setObjectName(QStringLiteral("dockpnlConfirmacao"));
    // The widest children end at x = 892 (4 + 888), so 896 leaves the same four pixels at the
    // right edge as at the left.
    setMinimumSize(896, 470);

    // Fixed positions: the grids change size and place with the operation.
    gbResumo = new QGroupBox(QStringLiteral("Passo 4: Resumo da atualização e confirmação"), this);
    gbResumo->setObjectName(QStringLiteral("gbResumo"));
    gbResumo->setGeometry(4, 0, 888, 24);
    lblQuantidade = new QLabel(textoConfirmacaoQuantidade(0), this);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    lblQuantidade->setGeometry(8, 24, 880, 16);
    lblProdutos_ = new QLabel(QStringLiteral("Abaixo seguem produtos que serão atualizados"), this);
    lblProdutos_->setGeometry(8, 40, 880, 14);
    grdProdutos = grade("grdProdutosConfirmacao", this);
    // The model looks at a dataset this page merely refers to: rows reloaded elsewhere show up
    // here, and the dataset has to outlive its use by this grid.
    modeloProdutos_ = new db::DatasetModel(&adodtsFiltros_, this);
    modeloProdutos_->setReadOnly(true);
    grdProdutos->setModel(modeloProdutos_);
    lblDadosAtualizados = new QLabel(
        QStringLiteral("Abaixo seguem dados que serão atualizados nos produtos acima"), this);
    lblDadosAtualizados->setObjectName(QStringLiteral("lblDadosAtualizados"));
    chkSubstitui =
        new QCheckBox(QStringLiteral("Substitui tributação já existente no produto"), this);
    chkSubstitui->setObjectName(QStringLiteral("chkSubstitui"));
    chkSubstitui->setChecked(false);
    grdLinhas = grade("grdLinhasConfirmacao", this);
    modeloLinhas_ = new QStandardItemModel(this);
    grdLinhas->setModel(modeloLinhas_);
    lblAviso1_ = new QLabel(QStringLiteral("*** Ao confirmar a execução deste processo o sistema "
                                           "irá atualizar os produtos conforme os critérios "
                                           "definidos"),
                            this);
    lblAviso2_ = new QLabel(QStringLiteral("e os dados anteriores não poderão ser recuperados. "
                                           "Confira com atenção antes de prosseguir."),
                            this);
    btnRetornarConfirmacao = new QPushButton(QStringLiteral("&Retornar"), this);
    btnRetornarConfirmacao->setObjectName(QStringLiteral("btnRetornarConfirmacao"));
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));

    // toggled also follows changes made by code, so Limpa resets dados_.substitui through this
    // connection, with no assignment of its own. The box is unticked before the connection, so
    // building the page leaves the record as it was.
    connect(chkSubstitui, &QCheckBox::toggled, this,
            [this](bool marcado) { dados_.substitui = marcado; });
    connect(btnRetornarConfirmacao, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnRetornarConfirmacaoClick(); }); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { Q_EMIT salvar(); });
    AjustaConfirmacao();
}

FiscalUpdaterConfirmationPage::~FiscalUpdaterConfirmationPage()
{
    // The page does not own the dataset, so the model lets go of it here, before being deleted
    // with the base widget.
    modeloProdutos_->setDataset(nullptr);
}

void FiscalUpdaterConfirmationPage::AjustaConfirmacao()
{
    // The measures for the operation come from the free function, named with catalogue:: because
    // this member hides it. They are applied at construction and again on each activation, since
    // the operation may have changed in between.
    const GeometriaConfirmacao g = catalogue::AjustaConfirmacao(dados_.operacao);
    grdProdutos->setGeometry(8, 56, 880, g.alturaProdutos);
    // The label and the check end where the lines grid starts, never under it.
    lblDadosAtualizados->setGeometry(8, g.topoRotulo, 420,
                                     std::min(16, g.topoLinhas - g.topoRotulo));
    // The check starts two pixels above the label, hence the + 2. With topoRotulo 300 and
    // topoLinhas 310, the label is 10 high and the check runs from 298 with height 12; both end at
    // 310.
    chkSubstitui->setGeometry(440, g.topoRotulo - 2, 440,
                              std::min(18, g.topoLinhas - g.topoRotulo + 2));
    chkSubstitui->setVisible(g.exibeSubstitui);
    grdLinhas->setGeometry(8, g.topoLinhas, 880, g.alturaLinhas);
    // Warnings and buttons hang from the bottom of the lines grid. With topoLinhas 310 and
    // alturaLinhas 80 this is 396: the warnings go at 396 and 412, the buttons from 434 to 460.
    const int abaixo = g.topoLinhas + g.alturaLinhas + 6;
    lblAviso1_->setGeometry(8, abaixo, 880, 16);
    lblAviso2_->setGeometry(8, abaixo + 16, 880, 16);
    btnRetornarConfirmacao->setGeometry(700, abaixo + 38, 90, 26);
    btnSalvar->setGeometry(796, abaixo + 38, 90, 26);

    // A closed dataset is skipped. Visibility is set on each field, both ways, so a column hidden
    // for one operation comes back for another. The setting lives in the dataset's fields and not
    // in this grid, so it reaches whatever else shows them by it.
    if (adodtsFiltros_.Active()) {
        const QStringList ocultas = colunasOcultasListaProdutos(dados_.operacao);
        for (int i = 0; i < adodtsFiltros_.FieldCount(); ++i) {
            db::Field &campo = adodtsFiltros_.Fields(i);
            campo.SetVisible(!ocultas.contains(campo.FieldName(), Qt::CaseInsensitive));
        }
    }
}

void FiscalUpdaterConfirmationPage::atualizaQuantidade(int quantidade)
{
    lblQuantidade->setText(textoConfirmacaoQuantidade(quantidade));
}

void FiscalUpdaterConfirmationPage::Limpa()
{
    // Unticking a ticked box also sets dados_.substitui to false, by way of the toggled
    // connection.
    chkSubstitui->setChecked(false);
    modeloLinhas_->clear();
}

void FiscalUpdaterConfirmationPage::dockpnlConfirmacaoActivate()
{
    // The lines are filled anew on each entry, so what earlier steps changed in the record shows
    // here.
    AjustaConfirmacao();
    preencheLinhas();
    // Without work lines there is no first row to select.
    if (modeloLinhas_->rowCount() > 0)
        grdLinhas->setCurrentIndex(modeloLinhas_->index(0, 0));
}

void FiscalUpdaterConfirmationPage::btnRetornarConfirmacaoClick()
{
    Q_EMIT retornar();
}

void FiscalUpdaterConfirmationPage::preencheLinhas()
{
    const QStringList &colunas = colunasGradeConfirmacao();
    // clear() drops the headers and columns along with the rows, so the column count and captions
    // are set again each time.
    modeloLinhas_->clear();
    modeloLinhas_->setColumnCount(int(colunas.size()));
    for (int c = 0; c < colunas.size(); ++c)
        modeloLinhas_->setHeaderData(c, Qt::Horizontal, legendaColunaConfirmacao(colunas[c]));

    // These two lists pick the format by column name: four decimals for the first, plain text for
    // the second. A numeric column named in neither falls to the two decimals at the end of the
    // chain, so a new text column has to be added here or it would be shown as a number.
    static const QStringList quatroCasas = {
        QStringLiteral("VLR_PAUTA_IPI"), QStringLiteral("VLR_PAUTA_ICMS_INTERNA"),
        QStringLiteral("VLR_PAUTA_ICMS_ST"), QStringLiteral("ALIQ_ICMS_EFETIVO"),
        QStringLiteral("RED_BC_ICMS_EFETIVO")};
    static const QStringList textos = {QStringLiteral("UF"), QStringLiteral("CFOP"),
                                       QStringLiteral("CEST"), QStringLiteral("COD_ENQUAD_IPI"),
                                       QStringLiteral("MOTIVO_DESONERACAO")};
    for (const LinhaAtualizador &linha : dados_.linhasTrabalho) {
        QList<QStandardItem *> itens;
        for (const QString &coluna : colunas) {
            const QVariant valor = linha.value(coluna);
            auto *item = new QStandardItem();
            item->setEditable(false);
            // The mark shows the line's S as a tick. setCheckable lets the user change it, so that
            // flag is removed again afterwards; the check state stays and the box is still drawn,
            // but a click no longer alters it.
            if (coluna == QLatin1String("SELECIONA")) {
                item->setCheckable(true);
                item->setCheckState(valor.toString() == QLatin1String("S") ? Qt::Checked
                                                                           : Qt::Unchecked);
                item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            } else if (coluna == QLatin1String("COD_FISCAL")) {
                // Fiscal text and unit are shown by description, looked up with the company. These
                // branches and the one for coded columns stand before the null test, so the
                // functions they call also receive null or empty values.
                item->setText(descricaoTextoFiscal(db_, empresa_, valor));
            } else if (coluna == QLatin1String("UNID_TRIB")) {
                item->setText(descricaoUnidade(db_, empresa_, valor.toString()));
            } else if (coluna.startsWith(QLatin1String("CST_")) ||
                       coluna.startsWith(QLatin1String("MOD_BC")) ||
                       coluna == QLatin1String("ORIGEM_MERC")) {
                item->setText(textoCodigoConfirmacao(coluna, valor.toString()));
            } else if (textos.contains(coluna) || valor.isNull()) {
                item->setText(valor.toString().trimmed());
            } else if (coluna == QLatin1String("FATOR_QTD_TRIB")) {
                item->setText(formatFloat(QStringLiteral("#,###0.000"), valor.toDouble()));
            } else if (quatroCasas.contains(coluna)) {
                item->setText(formatFloat(QStringLiteral("#,####0.0000"), valor.toDouble()));
            } else {
                // What remains is treated as a number with two decimals; text that does not
                // convert would come out as zero.
                item->setText(formatFloat(QStringLiteral("#,##0.00"), valor.toDouble()));
            }
            // Cells are appended in the order of colunas, since the same index serves the header,
            // the cell and the hiding of the column.
            itens.append(item);
        }
        // The model takes ownership of the items, and the next clear() deletes them.
        modeloLinhas_->appendRow(itens);
    }
    // Runs once the columns exist, and sets each one to hidden or shown, so a column hidden for an
    // earlier operation reappears when it is needed.
    const QStringList ocultas = colunasOcultasGradeConfirmacao(dados_);
    for (int c = 0; c < colunas.size(); ++c)
        grdLinhas->setColumnHidden(c, ocultas.contains(colunas[c]));
}

} // namespace tarvo::catalogue
