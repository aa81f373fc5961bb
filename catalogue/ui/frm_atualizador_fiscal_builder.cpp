/*
 * Builds the widgets of the first two pages of the fiscal updater window and wires their signals
 * to the window's handlers. Small helpers at the top produce uniform fields (numeric, digits only,
 * combo, clear button), and the page builders arrange them in boxes and keep those that other code
 * needs in members of the window. Step 2 is built by five methods that append to one vertical
 * layout, so their order is the order on screen. The last of them fills combos that earlier ones
 * created and cannot run before them. The model lines live in dados_.linhasTrabalho; the grid
 * shows them and its check boxes write the selection back there.
 */
#include "catalogue/ui/frm_atualizador_fiscal.h"

#include "catalogue/fiscal_updater_run.h"
#include "catalogue/ui/fiscal_updater_selection_page.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/grid_modal_helpers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::catalogue {

namespace {

// The pattern takes an optional minus, digits and dots, then at most one comma with digits after
// it: "-1.234,56" can be typed, "1,2,3" cannot. It does not check where the dots stand, and it
// lets an empty field or a lone "-" through, so whoever reads the text must still handle those.
QLineEdit *numero(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // The edit does not take ownership of a validator set on it, so the edit is also made its
    // parent and the two are destroyed together.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9.]*,?[0-9]*")), edit));
    // As wide as a rate or a value needs, right-aligned as numbers are everywhere.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0.000.000,0000")) +
                          16);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// Keeps the value as text, so leading zeros survive: "007" stays "007". A max of 0 means no limit
// of its own, and QLineEdit's default length applies.
QLineEdit *digitos(QWidget *parent, const char *name, int max = 0)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    // Passing 0 on to setMaxLength would make a field that accepts nothing, hence the test.
    if (max > 0)
        edit->setMaxLength(max);
    return edit;
}

QComboBox *caixa(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Sizes the box by the 14 characters set below instead of by its longest item, so long
    // descriptions loaded later do not stretch the row.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(14);
    return box;
}

// Only makes the button; clearing is up to the caller, which must connect clicked, since each
// button empties a different set of fields.
QPushButton *limpar(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(QStringLiteral("X"), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedWidth(24);
    button->setToolTip(QStringLiteral("Limpar"));
    return button;
}

// Shows texto and stores codigo as the item's data, so the chosen code is read with currentData()
// and not from the visible text. Clearing first lets the same box be filled again without
// duplicate items.
void preencheCaixa(QComboBox *box, const QList<OpcaoCodigo> &opcoes)
{
    box->clear();
    for (const OpcaoCodigo &o : opcoes)
        box->addItem(o.texto, o.codigo);
    // Qt selects the first item when an empty combo receives items. Going back to -1 keeps
    // "nothing chosen" distinct from the first code in the list.
    box->setCurrentIndex(-1);
}

QLabel *rotulo(const QString &texto, QWidget *parent)
{
    return new QLabel(texto, parent);
}

// PIS and COFINS take the same group: a rate, a CST and a button that clears both, named after
// the tax (grpPIS, edtAliqPIS, wwdbcbbSitTribPIS, btnLimparPIS).
QGroupBox *grupoContribuicao(QWidget *page, const QString &tributo, QObject *filtroCst,
                             QLineEdit *&aliquota, QComboBox *&cst)
{
    // The helpers take a const char *, so the tax name is needed as bytes. The temporary
    // QByteArray built in each call lives until that call returns, and the helper has by then
    // copied the name into a QString.
    const QByteArray nome = tributo.toLatin1();
    auto *grupo = new QGroupBox(tributo, page);
    grupo->setObjectName(QStringLiteral("grp") + tributo);
    auto *g = new QGridLayout(grupo);
    // aliquota and cst are references to the caller's pointers: the assignments here are what set
    // the window's members, which hold nothing usable until this function has run.
    aliquota = numero(grupo, QByteArray("edtAliq" + nome).constData());
    cst = caixa(grupo, QByteArray("wwdbcbbSitTrib" + nome).constData());
    cst->installEventFilter(filtroCst);
    auto *botao = limpar(grupo, QByteArray("btnLimpar" + nome).constData());
    g->addWidget(rotulo(QStringLiteral("Aliq."), grupo), 0, 0);
    g->addWidget(aliquota, 0, 1);
    g->addWidget(rotulo(QStringLiteral("CST"), grupo), 1, 0);
    g->addWidget(cst, 1, 1);
    g->addWidget(botao, 1, 2);
    // The lambda holds copies of the two pointers, with grupo as context, so the connection ends
    // with the box. setCurrentIndex(-1) does not emit activated, so clearing does not run the
    // handlers that montaPasso2Impostos connects to that signal.
    QObject::connect(botao, &QPushButton::clicked, grupo, [edit = aliquota, box = cst] {
        box->setCurrentIndex(-1);
        edit->clear();
    });
    return grupo;
}

} // namespace

// Builds one radio button per operation with its explanation underneath, and the button that moves
// on to the next step.
void TfrmAtualizadorFiscalProd::montaPasso1(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    auto *grupo = new QGroupBox(QStringLiteral("Selecione a operação"), page);
    grupo->setObjectName(QStringLiteral("cxrdgTipoOper"));
    auto *grade = new QVBoxLayout(grupo);
    // The group belongs to the window, not to the page, and is exclusive by default, so checking
    // one radio releases the others even with labels between them.
    cxrdgTipoOper = new QButtonGroup(this);
    // The loop counter is cast straight to OperacaoFiscal, so the operations offered must be the
    // values 0 to 3 without a gap. A new operation needs both a value next in line and a higher
    // limit here.
    for (int i = 0; i <= 3; ++i) {
        const auto op = static_cast<OperacaoFiscal>(i);
        auto *radio = new QRadioButton(legendaOperacaoFiscal(op), grupo);
        radio->setObjectName(QStringLiteral("rdbOperacao%1").arg(i));
        // The button's id is the operation's number, so checkedId() can be cast back to
        // OperacaoFiscal: id 2 is the operation whose value is 2.
        cxrdgTipoOper->addButton(radio, i);
        grade->addWidget(radio);
        for (const QString &linha : explicacaoOperacao(op)) {
            auto *explicacao = new QLabel(linha, grupo);
            // The indent sets the explanation in under the caption of its radio button, so that it
            // reads as belonging to it.
            explicacao->setIndent(24);
            grade->addWidget(explicacao);
        }
    }
    // Gives the group a valid choice from the start, so checkedId() does not return -1. Checking
    // from code does not emit idClicked, so cxrdgTipoOperClick does not run while the page is
    // still being built.
    cxrdgTipoOper->button(0)->setChecked(true);
    connect(cxrdgTipoOper, &QButtonGroup::idClicked, this, [this](int) { cxrdgTipoOperClick(); });
    layout->addWidget(grupo);
    layout->addStretch(1);
    btnAvancarOperacao = new QPushButton(QStringLiteral("&Avançar"), page);
    btnAvancarOperacao->setObjectName(QStringLiteral("btnAvancarOperacao"));
    connect(btnAvancarOperacao, &QPushButton::clicked, this, [this] { btnAvancarOperacaoClick(); });
    auto *botoes = new QHBoxLayout();
    botoes->addStretch(1);
    botoes->addWidget(btnAvancarOperacao);
    layout->addLayout(botoes);
}

// montaPasso2Linhas has to stay last: it fills wwdbcbbOrigem, the two base modality combos and the
// three CST combos, which are created by the calls before it.
void TfrmAtualizadorFiscalProd::montaPasso2(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    montaPasso2Modelo(page, layout);
    montaPasso2CfopUf(page, layout);
    montaPasso2Icms(page, layout);
    montaPasso2Impostos(page, layout);
    montaPasso2Linhas(page, layout);
}

// Step 2, the model choice and the model product with its line filters.
void TfrmAtualizadorFiscalProd::montaPasso2Modelo(QWidget *page, QVBoxLayout *layout)
{
    auto *modelo = new QHBoxLayout();
    QLabel *passo = rotulo(QStringLiteral("Passo 1: Definir se utilizaremos um produto como "
                                          "modelo para atualização ou criação da nova linha "
                                          "tributária"),
                           page);
    passo->setWordWrap(true);
    modelo->addWidget(passo);
    // Id 0 stands for using a model product and id 1 for going without one; cxrdgModeloClick runs
    // when the user clicks either of them.
    cxrdgModelo = new QButtonGroup(this);
    rdbUtilizarModelo = new QRadioButton(QStringLiteral("Utilizar modelo"), page);
    rdbUtilizarModelo->setObjectName(QStringLiteral("rdbUtilizarModelo"));
    rdbNaoUtilizarModelo = new QRadioButton(QStringLiteral("NÃO utilizar modelo"), page);
    rdbNaoUtilizarModelo->setObjectName(QStringLiteral("rdbNaoUtilizarModelo"));
    cxrdgModelo->addButton(rdbUtilizarModelo, 0);
    cxrdgModelo->addButton(rdbNaoUtilizarModelo, 1);
    // The default is set before the connection and by code, so the handler does not run here; the
    // widgets below do not exist yet at this point.
    rdbUtilizarModelo->setChecked(true);
    connect(cxrdgModelo, &QButtonGroup::idClicked, this, [this](int) { cxrdgModeloClick(); });
    modelo->addWidget(rdbUtilizarModelo);
    modelo->addWidget(rdbNaoUtilizarModelo);
    layout->addLayout(modelo);

    auto *produto = new QHBoxLayout();
    produto->addWidget(rotulo(QStringLiteral("Produto Modelo"), page));
    edtCodProd = digitos(page, "edtCodProd");
    // Key presses and other events of this field pass through the window's eventFilter before the
    // field sees them. The same goes for the combos that install the filter further down.
    edtCodProd->installEventFilter(this);
    produto->addWidget(edtCodProd);
    // The search is one action with two ways in, Ctrl+P and the "..." button, so both end in
    // actPesquisarExecute. Enabling or disabling the action governs the shortcut and the effect of
    // the button alike.
    actPesquisarModelo = new QAction(QStringLiteral("Pesquisar"), this);
    actPesquisarModelo->setObjectName(QStringLiteral("actPesquisar"));
    actPesquisarModelo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // The action sits in no menu or toolbar; adding it to the window is what makes its shortcut
    // work.
    addAction(actPesquisarModelo);
    connect(actPesquisarModelo, &QAction::triggered, this, [this] { actPesquisarExecute(); });
    btnPesquisar = new QPushButton(QStringLiteral("..."), page);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    connect(btnPesquisar, &QPushButton::clicked, actPesquisarModelo, &QAction::trigger);
    produto->addWidget(btnPesquisar);
    edtDescProd = new QLineEdit(page);
    edtDescProd->setObjectName(QStringLiteral("edtDescProd"));
    // The description is for display and cannot be typed over; the product is entered through its
    // code or the search.
    edtDescProd->setReadOnly(true);
    produto->addWidget(edtDescProd, 1);
    btnLimparProdFiltro = limpar(page, "btnLimparProdFiltro");
    connect(btnLimparProdFiltro, &QPushButton::clicked, this,
            [this] { btnLimparProdFiltroClick(); });
    produto->addWidget(btnLimparProdFiltro);
    lblCFOPFiltro = rotulo(QStringLiteral("CFOP"), page);
    dblckCFOPFiltro = caixa(page, "dblckCFOPFiltro");
    btnLimparCFOPFiltro = limpar(page, "btnLimparCFOPFiltro");
    connect(btnLimparCFOPFiltro, &QPushButton::clicked, this,
            [this] { btnLimparCFOPFiltroClick(); });
    lblUFFiltro = rotulo(QStringLiteral("UF"), page);
    dblckEstadosFiltro = caixa(page, "dblckEstadosFiltro");
    dblckEstadosFiltro->installEventFilter(this);
    btnLimparUFFiltro = limpar(page, "btnLimparUFFiltro");
    connect(btnLimparUFFiltro, &QPushButton::clicked, this, [this] { btnLimparUFFiltroClick(); });
    // Labels, combos and buttons are different types, so each pointer is cast to QWidget *;
    // without the casts the braced list has no single element type to loop over.
    for (QWidget *w :
         {static_cast<QWidget *>(lblCFOPFiltro), static_cast<QWidget *>(dblckCFOPFiltro),
          static_cast<QWidget *>(btnLimparCFOPFiltro), static_cast<QWidget *>(lblUFFiltro),
          static_cast<QWidget *>(dblckEstadosFiltro), static_cast<QWidget *>(btnLimparUFFiltro)})
        produto->addWidget(w);
    layout->addLayout(produto);

    lblObsModelo = rotulo(
        QStringLiteral("(mesmo selecionando um produto modelo é possível a alteração dos dados)"),
        page);
    lblObsModelo->setObjectName(QStringLiteral("lblObsModelo"));
    layout->addWidget(lblObsModelo);
    // Created empty and hidden, so it takes no room in the layout until some code gives it a text
    // and shows it.
    lblDica = rotulo(QString(), page);
    lblDica->setObjectName(QStringLiteral("lblDica"));
    lblDica->hide();
    layout->addWidget(lblDica);
}

// Step 2, the CFOP, UF and fiscal text box.
void TfrmAtualizadorFiscalProd::montaPasso2CfopUf(QWidget *page, QVBoxLayout *layout)
{
    // The grid has seven columns: label, code, description and clear button on the left, then
    // label, combo and clear button on the right. Texto Fiscal and CFOP use the code and
    // description pair; Origem and UF have a single combo.
    grpCFOPUF = new QGroupBox(page);
    grpCFOPUF->setObjectName(QStringLiteral("grpCFOPUF"));
    auto *g1 = new QGridLayout(grpCFOPUF);
    dblckCodTextoFiscal = caixa(grpCFOPUF, "dblckCodTextoFiscal");
    dblckTextoFiscal = caixa(grpCFOPUF, "dblckTextoFiscal");
    // The clear buttons held in local variables are needed only for layout and wiring here;
    // grpCFOPUF is their parent and deletes them.
    auto *btnLimparTexto = limpar(grpCFOPUF, "btnLimparTextoFiscal");
    wwdbcbbOrigem = caixa(grpCFOPUF, "wwdbcbbOrigem");
    auto *btnLimparOrigem = limpar(grpCFOPUF, "btnLimparOrigem");
    lblCFOP = rotulo(QStringLiteral("CFOP"), grpCFOPUF);
    dblckCodCFOP = caixa(grpCFOPUF, "dblckCodCFOP");
    dblckCFOP = caixa(grpCFOPUF, "dblckCFOP");
    btnLimparCFOP = limpar(grpCFOPUF, "btnLimparCFOP");
    lblUF = rotulo(QStringLiteral("UF"), grpCFOPUF);
    dblckEstados = caixa(grpCFOPUF, "dblckEstados");
    btnLimparUF = limpar(grpCFOPUF, "btnLimparUF");
    lblCEST = rotulo(QStringLiteral("CEST"), grpCFOPUF);
    edtCEST = digitos(grpCFOPUF, "edtCEST");
    g1->addWidget(rotulo(QStringLiteral("Texto Fiscal"), grpCFOPUF), 0, 0);
    g1->addWidget(dblckCodTextoFiscal, 0, 1);
    g1->addWidget(dblckTextoFiscal, 0, 2);
    g1->addWidget(btnLimparTexto, 0, 3);
    g1->addWidget(rotulo(QStringLiteral("Origem Merc"), grpCFOPUF), 0, 4);
    g1->addWidget(wwdbcbbOrigem, 0, 5);
    g1->addWidget(btnLimparOrigem, 0, 6);
    g1->addWidget(lblCFOP, 1, 0);
    g1->addWidget(dblckCodCFOP, 1, 1);
    g1->addWidget(dblckCFOP, 1, 2);
    g1->addWidget(btnLimparCFOP, 1, 3);
    g1->addWidget(lblUF, 1, 4);
    g1->addWidget(dblckEstados, 1, 5);
    g1->addWidget(btnLimparUF, 1, 6);
    g1->addWidget(lblCEST, 2, 0);
    g1->addWidget(edtCEST, 2, 1);
    // The CEST label and field are hidden together, so row 2 stays collapsed until both are shown.
    lblCEST->hide();
    edtCEST->hide();
    layout->addWidget(grpCFOPUF);
    // Code and description boxes of one list stay in step.
    auto emPar = [](QComboBox *a, QComboBox *b) {
        // Only the row number is copied, so both boxes must hold the same items in the same order:
        // picking row 4 of the codes selects row 4 of the descriptions. The activated signal comes
        // from the user's choice and not from setCurrentIndex, so the two connections do not set
        // each other off in turn.
        QObject::connect(a, &QComboBox::activated, b,
                         [a, b] { b->setCurrentIndex(a->currentIndex()); });
        QObject::connect(b, &QComboBox::activated, a,
                         [a, b] { a->setCurrentIndex(b->currentIndex()); });
    };
    emPar(dblckCodTextoFiscal, dblckTextoFiscal);
    emPar(dblckCodCFOP, dblckCFOP);
    // Both boxes are reset explicitly because a change made from code does not emit activated, and
    // the pairing above would leave the other box on its old item.
    connect(btnLimparTexto, &QPushButton::clicked, this, [this] {
        dblckCodTextoFiscal->setCurrentIndex(-1);
        dblckTextoFiscal->setCurrentIndex(-1);
    });
    connect(btnLimparOrigem, &QPushButton::clicked, this,
            [this] { wwdbcbbOrigem->setCurrentIndex(-1); });
    // As with the fiscal text, the code and the description have to be emptied one by one.
    connect(btnLimparCFOP, &QPushButton::clicked, this, [this] {
        dblckCodCFOP->setCurrentIndex(-1);
        dblckCFOP->setCurrentIndex(-1);
    });
    connect(btnLimparUF, &QPushButton::clicked, this,
            [this] { dblckEstados->setCurrentIndex(-1); });
    dblckEstados->installEventFilter(this);
}

// Step 2, the ICMS box.
void TfrmAtualizadorFiscalProd::montaPasso2Icms(QWidget *page, QVBoxLayout *layout)
{
    grpICMS = new QGroupBox(QStringLiteral("ICMS"), page);
    grpICMS->setObjectName(QStringLiteral("grpICMS"));
    auto *g2 = new QGridLayout(grpICMS);
    edtICMS = numero(grpICMS, "edtICMS");
    edtRedBC = numero(grpICMS, "edtRedBC");
    edtSTMVA = numero(grpICMS, "edtSTMVA");
    edtSTAliq = numero(grpICMS, "edtSTAliq");
    edtIVAST = numero(grpICMS, "edtIVAST");
    edtRedBCST = numero(grpICMS, "edtRedBCST");
    wwdbcbbModBC = caixa(grpICMS, "wwdbcbbModBC");
    wwdbcbbModBCST = caixa(grpICMS, "wwdbcbbModBCST");
    edtAliqInterna = numero(grpICMS, "edtAliqInterna");
    edtFCP = numero(grpICMS, "edtFCP");
    edtCargaMediaST = numero(grpICMS, "edtCargaMediaST");
    edtPautaICMS = numero(grpICMS, "edtPautaICMS");
    edtPautaICMSST = numero(grpICMS, "edtPautaICMSST");
    auto *btnLimparModBC = limpar(grpICMS, "btnLimparModBC");
    auto *btnLimparModBCST = limpar(grpICMS, "btnLimparModBCST");
    connect(btnLimparModBC, &QPushButton::clicked, this,
            [this] { wwdbcbbModBC->setCurrentIndex(-1); });
    connect(btnLimparModBCST, &QPushButton::clicked, this,
            [this] { wwdbcbbModBCST->setCurrentIndex(-1); });
    // The order of this table is the order on screen, left to right and then down, and the tab
    // order follows the creation order above. A new rate needs its field created first and then a
    // pair here.
    const std::pair<const char *, QWidget *> icms[] = {{"Alíq.", edtICMS},
                                                       {"Red.BC", edtRedBC},
                                                       {"ST MVA", edtSTMVA},
                                                       {"ST Alíq.", edtSTAliq},
                                                       {"IVA ST", edtIVAST},
                                                       {"Red.BC.ST", edtRedBCST},
                                                       {"Alíq. Interna UF Destino", edtAliqInterna},
                                                       {"% Fundo Combate à Pobreza", edtFCP},
                                                       {"Carga Média ST", edtCargaMediaST},
                                                       {"Vr Pauta ICMS", edtPautaICMS},
                                                       {"Vr Pauta ICMS ST", edtPautaICMSST}};
    int coluna = 0;
    int linha = 0;
    // Each pair takes two grid columns, so twelve columns hold six pairs. The sixth pair brings
    // coluna to 12, which wraps to row 1; the eleven pairs fill row 0 and five places of row 1.
    // One more pair still fits, but a thirteenth would land on row 2, where the modality combos
    // are.
    for (const auto &[texto, w] : icms) {
        // The labels are plain char literals with accents, so they must be decoded as UTF-8 to
        // show correctly.
        g2->addWidget(rotulo(QString::fromUtf8(texto), grpICMS), linha, coluna);
        g2->addWidget(w, linha, coluna + 1);
        coluna += 2;
        if (coluna >= 12) {
            coluna = 0;
            ++linha;
        }
    }
    // The row is fixed at 2, and the spans add up to the same twelve columns: label 0-1, combo
    // 2-4, button 5, then the ST set in 6-7, 8-10 and 11.
    g2->addWidget(rotulo(QStringLiteral("Modalidade Base de Cálculo"), grpICMS), 2, 0, 1, 2);
    g2->addWidget(wwdbcbbModBC, 2, 2, 1, 3);
    g2->addWidget(btnLimparModBC, 2, 5);
    g2->addWidget(rotulo(QStringLiteral("Modalidade Base de Cálculo ST"), grpICMS), 2, 6, 1, 2);
    g2->addWidget(wwdbcbbModBCST, 2, 8, 1, 3);
    g2->addWidget(btnLimparModBCST, 2, 11);
    layout->addWidget(grpICMS);
}

// Step 2, PIS, COFINS, IPI, taxable fields, effective and relieved ICMS.
void TfrmAtualizadorFiscalProd::montaPasso2Impostos(QWidget *page, QVBoxLayout *layout)
{
    auto *impostos = new QHBoxLayout();
    // These two calls fill edtAliqPIS, wwdbcbbSitTribPIS and their COFINS counterparts through
    // reference parameters, so the connections below must come after them.
    grpPIS = grupoContribuicao(page, QStringLiteral("PIS"), this, edtAliqPIS, wwdbcbbSitTribPIS);
    grpCOFINS = grupoContribuicao(page, QStringLiteral("COFINS"), this, edtAliqCOFINS,
                                  wwdbcbbSitTribCOFINS);
    // The handlers follow a choice made by the user; filling the combo or clearing it from code
    // does not reach them.
    connect(wwdbcbbSitTribPIS, &QComboBox::activated, this, [this] { wwdbcbbSitTribPISChange(); });
    connect(wwdbcbbSitTribCOFINS, &QComboBox::activated, this,
            [this] { wwdbcbbSitTribCOFINSChange(); });

    grpIPI = new QGroupBox(QStringLiteral("IPI"), page);
    grpIPI->setObjectName(QStringLiteral("grpIPI"));
    auto *gi = new QGridLayout(grpIPI);
    wwdbcbbSitTribIPI = caixa(grpIPI, "wwdbcbbSitTribIPI");
    wwdbcbbSitTribIPI->installEventFilter(this);
    auto *btnLimparIPI = limpar(grpIPI, "btnLimparIPI");
    rdbAliq = new QRadioButton(QStringLiteral("Alíquota"), grpIPI);
    rdbAliq->setObjectName(QStringLiteral("rdbAliq"));
    rdbPauta = new QRadioButton(QStringLiteral("Vlr.Pauta"), grpIPI);
    rdbPauta->setObjectName(QStringLiteral("rdbPauta"));
    // The two radios exclude each other because they share the parent grpIPI; there is no button
    // group. Moving one into another container would let both be checked.
    rdbAliq->setChecked(true);
    edtIPI = numero(grpIPI, "edtIPI");
    edtPautaIPI = numero(grpIPI, "edtPautaIPI");
    // Matches the initial choice of the rate. It has to be set by hand because setChecked does not
    // emit clicked, so rdbAliqClick has not run.
    edtPautaIPI->setEnabled(false);
    edtCodEnquad = digitos(grpIPI, "edtCodEnquad", 3);
    gi->addWidget(rotulo(QStringLiteral("CST"), grpIPI), 0, 0);
    gi->addWidget(wwdbcbbSitTribIPI, 0, 1);
    gi->addWidget(btnLimparIPI, 0, 2);
    gi->addWidget(rdbAliq, 1, 0);
    gi->addWidget(edtIPI, 1, 1);
    gi->addWidget(rdbPauta, 2, 0);
    gi->addWidget(edtPautaIPI, 2, 1);
    gi->addWidget(rotulo(QStringLiteral("Cod Enquad Legal"), grpIPI), 3, 0);
    gi->addWidget(edtCodEnquad, 3, 1);
    connect(rdbAliq, &QRadioButton::clicked, this, [this] { rdbAliqClick(); });
    connect(rdbPauta, &QRadioButton::clicked, this, [this] { rdbPautaClick(); });
    // Empties the CST and both amounts, including the disabled one, but leaves the choice between
    // rate and pauta and the enquadramento code as they are.
    connect(btnLimparIPI, &QPushButton::clicked, this, [this] {
        wwdbcbbSitTribIPI->setCurrentIndex(-1);
        edtIPI->clear();
        edtPautaIPI->clear();
    });

    grpCamposTrib = new QGroupBox(QStringLiteral("Campos tributáveis"), page);
    grpCamposTrib->setObjectName(QStringLiteral("grpCamposTrib"));
    auto *gt = new QGridLayout(grpCamposTrib);
    edtFatorQtdTrib = numero(grpCamposTrib, "edtFatorQtdTrib");
    dblckUnidTrib = caixa(grpCamposTrib, "dblckUnidTrib");
    auto *btnLimparUnid = limpar(grpCamposTrib, "btnLimparUnidTrib");
    connect(btnLimparUnid, &QPushButton::clicked, this,
            [this] { dblckUnidTrib->setCurrentIndex(-1); });
    gt->addWidget(rotulo(QStringLiteral("Fator Qtd.Trib."), grpCamposTrib), 0, 0);
    gt->addWidget(edtFatorQtdTrib, 0, 1);
    gt->addWidget(rotulo(QStringLiteral("Unidade Tributável"), grpCamposTrib), 1, 0);
    gt->addWidget(dblckUnidTrib, 1, 1);
    gt->addWidget(btnLimparUnid, 1, 2);

    grpICMSEfetivo = new QGroupBox(QStringLiteral("ICMS Efetivo"), page);
    grpICMSEfetivo->setObjectName(QStringLiteral("grpICMSEfetivo"));
    auto *ge = new QGridLayout(grpICMSEfetivo);
    edtRedBCEfetivo = numero(grpICMSEfetivo, "edtRedBCEfetivo");
    edtAliqEfetivo = numero(grpICMSEfetivo, "edtAliqEfetivo");
    ge->addWidget(rotulo(QStringLiteral("% Red BC"), grpICMSEfetivo), 0, 0);
    ge->addWidget(edtRedBCEfetivo, 0, 1);
    ge->addWidget(rotulo(QStringLiteral("Alíq ICMS "), grpICMSEfetivo), 1, 0);
    ge->addWidget(edtAliqEfetivo, 1, 1);

    grpICMSDesonerado = new QGroupBox(QStringLiteral("ICMS Desonerado"), page);
    grpICMSDesonerado->setObjectName(QStringLiteral("grpICMSDesonerado"));
    auto *gd = new QGridLayout(grpICMSDesonerado);
    // A code and not an amount, so it takes digits only, without sign or separators.
    edtMotivoDesoneracao = digitos(grpICMSDesonerado, "edtMotivoDesoneracao");
    edtAliqDesonerado = numero(grpICMSDesonerado, "edtAliqDesonerado");
    gd->addWidget(rotulo(QStringLiteral("Código do Motivo"), grpICMSDesonerado), 0, 0);
    gd->addWidget(edtMotivoDesoneracao, 0, 1);
    gd->addWidget(rotulo(QStringLiteral("Alíq ICMS "), grpICMSDesonerado), 1, 0);
    gd->addWidget(edtAliqDesonerado, 1, 1);

    // Puts the six boxes side by side in this order, whatever order they were created in.
    for (QGroupBox *g :
         {grpPIS, grpCOFINS, grpIPI, grpCamposTrib, grpICMSEfetivo, grpICMSDesonerado})
        impostos->addWidget(g);
    layout->addLayout(impostos);
}

// Step 2, the model lines with their selection, the step's buttons and the fixed lists.
void TfrmAtualizadorFiscalProd::montaPasso2Linhas(QWidget *page, QVBoxLayout *layout)
{
    wwchkSelecionaTodos = new QCheckBox(QStringLiteral("Seleciona todos"), page);
    wwchkSelecionaTodos->setObjectName(QStringLiteral("wwchkSelecionaTodos"));
    wwchkSelecionaTodos->hide();
    // Uses clicked, not toggled, so that code can change the check mark without overwriting the
    // selection of each line. The lines are changed first and the grid is then redrawn from them,
    // which keeps dados_.linhasTrabalho as the one source of the selection.
    connect(wwchkSelecionaTodos, &QCheckBox::clicked, this, [this](bool marcado) {
        for (LinhaAtualizador &l : dados_.linhasTrabalho)
            l.insert(QStringLiteral("SELECIONA"),
                     marcado ? QStringLiteral("S") : QStringLiteral("N"));
        preencheGradeLinhas();
    });
    grdLinhasModelo = new QTableView(page);
    grdLinhasModelo->setObjectName(QStringLiteral("grdLinhasModelo"));
    // The window owns the model, because a view does not take ownership of the model it is given.
    modeloLinhas_ = new QStandardItemModel(this);
    grdLinhasModelo->setModel(modeloLinhas_);
    grdLinhasModelo->hide();
    connect(modeloLinhas_, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        // Skips changes made while preenchendo_ is set, changes outside the check box column, and
        // rows beyond the working list.
        if (preenchendo_ || item->column() != 0 || item->row() >= dados_.linhasTrabalho.size())
            return;
        // Row n of the grid is taken to be line n of linhasTrabalho. Sorting or filtering the
        // model on its own would mark the wrong line, so both must keep the same order.
        dados_.linhasTrabalho[item->row()].insert(
            QStringLiteral("SELECIONA"),
            item->checkState() == Qt::Checked ? QStringLiteral("S") : QStringLiteral("N"));
    });
    layout->addWidget(wwchkSelecionaTodos);
    // The stretch of 1 gives the grid the spare height of the page when it is visible.
    layout->addWidget(grdLinhasModelo, 1);

    layout->addStretch(0);
    auto *botoes = new QHBoxLayout();
    botoes->addStretch(1);
    btnRetornarDadosTrib = new QPushButton(QStringLiteral("&Retornar"), page);
    btnRetornarDadosTrib->setObjectName(QStringLiteral("btnRetornarDadosTrib"));
    btnAvancarDadosTrib = new QPushButton(QStringLiteral("&Avançar"), page);
    btnAvancarDadosTrib->setObjectName(QStringLiteral("btnAvancarDadosTrib"));
    connect(btnRetornarDadosTrib, &QPushButton::clicked, this,
            [this] { btnRetornarDadosTribClick(); });
    connect(btnAvancarDadosTrib, &QPushButton::clicked, this,
            [this] { btnAvancarDadosTribClick(); });
    botoes->addWidget(btnRetornarDadosTrib);
    botoes->addWidget(btnAvancarDadosTrib);
    layout->addLayout(botoes);

    // The fixed code lists are loaded once, when all their combos exist, and each is left with
    // nothing selected. PIS and COFINS draw on the same list of codes.
    preencheCaixa(wwdbcbbModBC, modalidadesBcIcms());
    preencheCaixa(wwdbcbbModBCST, modalidadesBcIcmsSt());
    preencheCaixa(wwdbcbbOrigem, origensMercadoria());
    preencheCaixa(wwdbcbbSitTribIPI, cstsIpi());
    preencheCaixa(wwdbcbbSitTribPIS, cstsPisCofins());
    preencheCaixa(wwdbcbbSitTribCOFINS, cstsPisCofins());
    // Sets the starting state of the line filters, and so must come after their widgets and the
    // rest of the page have been built.
    ExibeFiltroLinhaModelo(false);
}

// --- Lists.

} // namespace tarvo::catalogue
