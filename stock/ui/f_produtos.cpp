/*
 * Lets the user browse, enter, change and delete a company's products and their fiscal rows per
 * operation and state. Each box is registered in campos_ with its column and kind, and that list
 * drives filling, reading and enabling them. registro_ holds the product's row: mostraRegistro
 * copies it to the boxes, and registro() lays the boxes' contents back over it. estado_ says
 * whether the window is browsing, inserting or editing, and most handlers consult it before
 * acting. Saving validates, writes through GravarProduto and then reloads the product, which
 * resets the values and row count that the next edit is compared with.
 */
#include "stock/ui/f_produtos.h"
#include "framework/db/text_collation.h"
#include "stock/ui/stock_windows.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/window_frame.h"
#include "stock/product_helpers.h"
#include "stock/tdm_est.h"
#include "stock/ui/frm_empenho.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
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
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

// For texts with accents, whose bytes are read as UTF-8.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// A column's place in this list is its index in the grid, and other code counts on it: the first
// two are text, the last holds a button, and AbreTributacaoProduto and autoPreenche address cells
// by number. A change of order has to be carried into titulosFiscais, the SELECT and those
// numbers.
const QStringList &colunasFiscais()
{
    static const QStringList columns{QStringLiteral("CFOP"),
                                     QStringLiteral("UF"),
                                     QStringLiteral("ALIQ_ICMS"),
                                     QStringLiteral("RED_BC_ICMS"),
                                     QStringLiteral("COD_FISCAL"),
                                     QStringLiteral("TEXTO_FISCAL"),
                                     QStringLiteral("ST_PERC_MVA"),
                                     QStringLiteral("ST_ALIQ_ICMS_INTERNA"),
                                     QStringLiteral("IVA_ST"),
                                     QStringLiteral("PRE_AUTO")};
    return columns;
}

// The grid's titles, column by column as above.
const QStringList &titulosFiscais()
{
    static const QStringList titles{QStringLiteral("CFOP"),
                                    QStringLiteral("UF"),
                                    QStringLiteral("Aliq ICMS"),
                                    QStringLiteral("Red BC ICMS"),
                                    S("Código"),
                                    QStringLiteral("Texto Fiscal"),
                                    QStringLiteral("% MVA"),
                                    QStringLiteral("Aliq ICMS ST"),
                                    QStringLiteral("IVA ST"),
                                    QStringLiteral("Auto")};
    return titles;
}

// The fiscal text's column: a look-up of the code beside it, never typed nor written.
constexpr int colunaCodFiscal = 4;
constexpr int colunaTextoFiscal = 5;

// A number typed with a decimal comma (or point); nullopt when blank or unreadable.
std::optional<double> leNumero(const QString &text)
{
    return ValorDigitado(text);
}

// Null or blank shows as an empty box and not as zero, so that reading the box gives null again.
QString mostraNumero(const QVariant &value, int casas)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return QString();
    return formatFloat(value.toDouble(), casas, false);
}

// Decimals a numeric box shows, taken from the table's definition. A column declared with scale 3
// shows 3; one that is unknown, or has scale 0, shows 2.
int escala(const QString &column)
{
    const std::optional<int> scale = db::columnScale(QStringLiteral("CE_PRODUTOS"), column);
    return scale && *scale > 0 ? *scale : 2;
}

// Read once, by the constructor, into empresa_; the window's queries then use that stored company.
int empresaAtual()
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

db::TRyApplicationContextUserData usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

} // namespace

QString TF_Produtos::Caption()
{
    return QStringLiteral(":: Produtos ::");
}

// The order matters: montaTela registers the combos that carregaLookups fills, and defineEstado
// and mostraRegistro need all the boxes and the parameters in place. registro_ is still empty
// here, so the window opens blank and in browsing.
TF_Produtos::TF_Produtos(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("F_Produtos"));
    setWindowTitle(Caption());
    // Closing destroys the window, so it has to be created with new and pointers to it must not be
    // used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    empresa_ = empresaAtual();
    parametros_ = lerParametrosCadastroProduto(db_);
    montaTela();
    carregaLookups();

    // FormCreate
    DBEdit3->setEnabled(parametros_.digitaDescricao);
    // The LUCRO box holds a different quantity depending on the calculation type, so its caption
    // follows it: a markup for 1, a fixed amount for 2, and a percentage otherwise.
    switch (parametros_.tipoCalculo) {
    case 1:
        lblLucro->setText(QStringLiteral("MarkUp D"));
        break;
    case 2:
        lblLucro->setText(QStringLiteral("R$ Fixo"));
        break;
    default:
        lblLucro->setText(QStringLiteral("Lucro %"));
        break;
    }
    defineEstado(Estado::Navegacao);
    mostraRegistro();
}

TF_Produtos::~TF_Produtos()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// Builds the toolbar and the three pages, and ends with ligaSaidas, which connects boxes that the
// page builders have to create first.
void TF_Produtos::montaTela()
{
    auto *layout = new QVBoxLayout(this);
    tlbAcoes = new QToolBar(this);
    tlbAcoes->setObjectName(QStringLiteral("tlbAcoes"));
    // salvarExecute gives the focus to the toolbar in order to end the edit in progress, so the
    // toolbar accepts focus.
    tlbAcoes->setFocusPolicy(Qt::StrongFocus);
    // The action is added to the window as well as to the toolbar, because its shortcut is limited
    // to the widget it belongs to and that widget's children. The keys then answer wherever the
    // focus is inside this window, and do not clash with another open window that uses the same
    // ones.
    const auto acao = [this](const char *name, const QString &text, const QKeySequence &keys) {
        auto *a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        tlbAcoes->addAction(a);
        addAction(a);
        return a;
    };
    novo = acao("novo", QStringLiteral("Novo"), QKeySequence(Qt::CTRL | Qt::Key_N));
    alterar = acao("alterar", QStringLiteral("Alterar"), QKeySequence(Qt::CTRL | Qt::Key_A));
    salvar = acao("salvar", QStringLiteral("Salvar"), QKeySequence(Qt::CTRL | Qt::Key_S));
    Cancelar = acao("Cancelar", QStringLiteral("Cancelar"), QKeySequence(Qt::CTRL | Qt::Key_C));
    excluir = acao("excluir", QStringLiteral("Excluir"), QKeySequence(Qt::CTRL | Qt::Key_E));
    Pesquisa = acao("Pesquisa", QStringLiteral("Pesquisa"), QKeySequence(Qt::CTRL | Qt::Key_P));
    Imprimir = acao("Imprimir", QStringLiteral("Imprimir"), QKeySequence(Qt::CTRL | Qt::Key_I));
    // The checked button shows the mode. A click ticks it before the handler runs, so a handler
    // that declines has to untick it, as alterarExecute does.
    novo->setCheckable(true);
    alterar->setCheckable(true);
    connect(novo, &QAction::triggered, this, [this] { novoExecute(); });
    connect(alterar, &QAction::triggered, this, [this] { alterarExecute(); });
    connect(salvar, &QAction::triggered, this, [this] { salvarExecute(); });
    connect(Cancelar, &QAction::triggered, this, [this] { CancelarExecute(); });
    connect(excluir, &QAction::triggered, this, [this] { excluirExecute(); });
    connect(Pesquisa, &QAction::triggered, this, [this] { PesquisaExecute(); });
    connect(Imprimir, &QAction::triggered, this, [this] { ImprimirExecute(); });
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    auto *top = new QHBoxLayout;
    top->addWidget(tlbAcoes, 1);
    top->addWidget(btnFechar);
    layout->addLayout(top);

    pgcProdutos = new QTabWidget(this);
    pgcProdutos->setObjectName(QStringLiteral("pgcProdutos"));
    layout->addWidget(pgcProdutos, 1);
    // Boxes as wide as what they hold, their captions in one left-aligned column.
    const auto pagina = [](const char *name) {
        auto *page = new QWidget;
        page->setObjectName(QLatin1String(name));
        // edit, lookup and marca cast the page's layout to QFormLayout without a check, so a page
        // handed to them must have this kind of layout.
        auto *form = new QFormLayout(page);
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return page;
    };
    auto *dados = pagina("tbsDadosCadastrais");
    auto *comercial = pagina("tbsComercial");
    auto *fiscal = pagina("tbsFiscal");
    // The pages are longer than a 720-line screen: they scroll under the window's buttons.
    pgcProdutos->addTab(ui::scrolled(dados), paginaDadosCadastrais());
    pgcProdutos->addTab(ui::scrolled(comercial), paginaComercial());
    pgcProdutos->addTab(ui::scrolled(fiscal), paginaFiscal());
    montaDadosCadastrais(dados);
    montaComercial(comercial);
    montaFiscal(fiscal);
    ligaSaidas();
}

// Members are kept just for the boxes that other methods name directly; the rest are reached by
// column through campo(). The order of the calls is the order of the rows on the page.
void TF_Produtos::montaDadosCadastrais(QWidget *dados)
{
    // "Dados Cadastrais"
    DBEdit1 = edit(dados, QStringLiteral("DBEdit1"), QStringLiteral("COD_PROD"), S("Código"),
                   Tipo::Inteiro);
    edit(dados, QStringLiteral("dbeProCodBar"), QStringLiteral("PROCODBAR"), S("Código de Barras"));
    DBEdit3 = edit(dados, QStringLiteral("DBEdit3"), QStringLiteral("DESCRICAO"), S("Descrição"));
    lcbgrupo = lookup(dados, QStringLiteral("lcbgrupo"), QStringLiteral("GRUPO"),
                      legenda(dados, QStringLiteral("Label5"), QStringLiteral("Mercadoria"),
                              QStringLiteral("TF_grupos")),
                      QStringLiteral("CE_GRUPOS"));
    lookup(dados, QStringLiteral("lcbfabricante"), QStringLiteral("FABRICANTE"),
           legenda(dados, QStringLiteral("Label6"), QStringLiteral("Fabricante"),
                   QStringLiteral("TF_fabricante")),
           QStringLiteral("CE_FABRICANTE"));
    lcbmarca = lookup(dados, QStringLiteral("lcbmarca"), QStringLiteral("MARCA"),
                      legenda(dados, QStringLiteral("Label7"), QStringLiteral("Marca"),
                              QStringLiteral("TF_marcas")),
                      QStringLiteral("CE_MARCAS"));
    lookup(dados, QStringLiteral("lcbclasse"), QStringLiteral("CLASSE"),
           legenda(dados, QStringLiteral("Label8"), QStringLiteral("Classe"),
                   QStringLiteral("TF_classes")),
           QStringLiteral("CE_CLASSES"));
    // The last argument makes the combo list the unit's code instead of its description.
    lookup(dados, QStringLiteral("lcbunid"), QStringLiteral("UNID"),
           legenda(dados, QStringLiteral("Label9"), QStringLiteral("Unid.Venda"),
                   QStringLiteral("TF_unidades")),
           QStringLiteral("CE_UNIDADES"), true);
    lcbtipo = lookup(dados, QStringLiteral("lcbtipo"), QStringLiteral("COD_TIPO"),
                     legenda(dados, QStringLiteral("Label42"), QStringLiteral("Tipo"),
                             QStringLiteral("TF_tipos")),
                     QStringLiteral("CE_TIPOS"));
    lcbembalagem = lookup(dados, QStringLiteral("lcbembalagem"), QStringLiteral("COD_EMB"),
                          legenda(dados, QStringLiteral("Label16"), QStringLiteral("Embalagem"),
                                  QStringLiteral("TF_Embalagem")),
                          QStringLiteral("CE_EMBALAGEM"));
    lookup(
        dados, QStringLiteral("lcblocaliza"), QStringLiteral("LOCALIZA"),
        legenda(dados, QStringLiteral("Label10"), S("Setor Balança"), QStringLiteral("TF_local")),
        QStringLiteral("CE_LOCAL"));
    lookup(dados, QStringLiteral("lcbsetor"), QStringLiteral("COD_SET"),
           legenda(dados, QStringLiteral("Label12"), QStringLiteral("Setor Estoque"),
                   QStringLiteral("TF_SetorEstoque")),
           QStringLiteral("CE_SETORESTOQUE"));
    // The stock balance is shown but not typed. It is still registered like the other boxes, so
    // registro() includes it.
    edit(dados, QStringLiteral("dbeEstoque"), QStringLiteral("ESTOQUE"), QStringLiteral("Estoque"),
         Tipo::Numero)
        ->setReadOnly(true);
    edit(dados, QStringLiteral("dbeEstMin"), QStringLiteral("EST_MIN"), S("Estoque Mínimo"),
         Tipo::Numero);
    edit(dados, QStringLiteral("dbeEstMax"), QStringLiteral("EST_MAX"), S("Estoque Máximo"),
         Tipo::Numero);
    edit(dados, QStringLiteral("dbePesoLiq"), QStringLiteral("PESO_LIQ"), S("Peso Líquido"),
         Tipo::Numero);
    edit(dados, QStringLiteral("dbePesoBruto"), QStringLiteral("PESO_BRUTO"), S("Peso Bruto"),
         Tipo::Numero);
    edit(dados, QStringLiteral("dbeFator"), QStringLiteral("FATOR"), S("Fator de Conversão"),
         Tipo::Numero);
    lookup(dados, QStringLiteral("lcbFatorUn"), QStringLiteral("FATORUN"),
           new QLabel(S("Unidade do Fator")), QStringLiteral("CE_UNIDADES"), true);
    edit(dados, QStringLiteral("dbeProdMestre"), QStringLiteral("PROD_MESTRE"),
         QStringLiteral("Produto Mestre"), Tipo::Inteiro);
    edit(dados, QStringLiteral("dbeFilProdMestre"), QStringLiteral("COD_FIL_PRODMESTRE"),
         QStringLiteral("Filial do Mestre"), Tipo::Inteiro);
    edit(dados, QStringLiteral("dbeTmpVida"), QStringLiteral("TMP_VIDA"),
         QStringLiteral("Tempo de Vida (dias)"), Tipo::Inteiro);
    QLineEdit *abrev = edit(dados, QStringLiteral("dbeAbrev"), QStringLiteral("ABREV"),
                            QStringLiteral("Abreviatura"));
    // Lets eventFilter see the focus entering this box, which it handles like the entry into the
    // description.
    abrev->installEventFilter(this);
}

void TF_Produtos::montaComercial(QWidget *comercial)
{
    // "Comercial"
    DBEdit22 = edit(comercial, QStringLiteral("DBEdit22"), QStringLiteral("VR_COMPRA"),
                    QStringLiteral("Valor Compra"), Tipo::Numero);
    DBEdit24 = edit(comercial, QStringLiteral("DBEdit24"), QStringLiteral("LUCRO"),
                    QStringLiteral("Lucro %"), Tipo::Numero);
    // addRow created this label from the caption text, so it has to be fetched from the layout
    // before the constructor can reword it.
    lblLucro = qobject_cast<QLabel *>(
        static_cast<QFormLayout *>(comercial->layout())->labelForField(DBEdit24));
    lblLucro->setObjectName(QStringLiteral("lblLucro"));
    DBEdit25 = edit(comercial, QStringLiteral("DBEdit25"), QStringLiteral("VR_VENDA"),
                    QStringLiteral("Valor de Venda"), Tipo::Numero);
    DBEdit26 = edit(comercial, QStringLiteral("DBEdit26"), QStringLiteral("DESC1AV"),
                    S("Desconto à Vista %"), Tipo::Numero);
    DBEdit27 = edit(comercial, QStringLiteral("DBEdit27"), QStringLiteral("DESC2AV"),
                    S("Desconto à Vista R$"), Tipo::Numero);
    marca(comercial, QStringLiteral("chkDescontarAV"), QStringLiteral("DESCONTARAV"),
          QStringLiteral("Desconto Ativo"));
    edit(comercial, QStringLiteral("dbeComissao"), QStringLiteral("COMISSAO"), S("% Comissão"),
         Tipo::Numero);
    edit(comercial, QStringLiteral("dbeObs"), QStringLiteral("OBS"), S("Observação"));
    lookup(comercial, QStringLiteral("lcbPeUnid"), QStringLiteral("PE_UNID"),
           new QLabel(S("Unid. Padrão Encaixotamento")), QStringLiteral("CE_UNIDADES"), true);
    edit(comercial, QStringLiteral("dbePeQtd"), QStringLiteral("PE_QTD"),
         S("Qtd. Padrão Encaixotamento"), Tipo::Numero);
    // This box is stored in INC_ICM, whatever that column's name suggests: "S" when the product is
    // active and "N" when not. DBCheckBox2Click keeps the deactivation date in step with it.
    DBCheckBox2 = marca(comercial, QStringLiteral("DBCheckBox2"), QStringLiteral("INC_ICM"),
                        QStringLiteral("Produto Ativo"));
    marca(comercial, QStringLiteral("chkFatObrgMult"), QStringLiteral("FAT_OBRGMULTUNDSAUX"),
          S("Faturar múltiplos do fator e do padrão"));
    edit(comercial, QStringLiteral("dbePercTolerancia"), QStringLiteral("PERC_TOLERANCIA_FC"),
         S("% Tolerância"), Tipo::Numero);
    edit(comercial, QStringLiteral("dbeProCodBarPe"), QStringLiteral("PROCODBARPE"),
         S("Código de Barras do Padrão"));
    edit(comercial, QStringLiteral("dbeCodAux"), QStringLiteral("COD_AUX"), S("Código Auxiliar"));
    edit(comercial, QStringLiteral("dbeCodAuxRed"), QStringLiteral("COD_AUX_RED"),
         S("Código Auxiliar Reduzido"));
    lookup(comercial, QStringLiteral("lcbUnidPda"), QStringLiteral("UNID_PDR_PDA"),
           new QLabel(S("Unidade Padrão PDA")), QStringLiteral("CE_UNIDADES"), true);
    edit(comercial, QStringLiteral("dbeNBM"), QStringLiteral("NBM"), QStringLiteral("NCM"));
    edit(comercial, QStringLiteral("dbeTipoMercSt"), QStringLiteral("TIPO_MERC_ST"),
         S("Tipo Mercadoria ST"));
    spbEstoq = new QPushButton(QStringLiteral("Empenho VDA"), comercial);
    spbEstoq->setObjectName(QStringLiteral("spbEstoq"));
    spbEstoq->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Buttons are not entered in campos_, so defineEstado leaves this one alone and it also works
    // while browsing.
    static_cast<QFormLayout *>(comercial->layout())->addRow(spbEstoq);
    connect(spbEstoq, &QPushButton::clicked, this, [this] { spbEstoqClick(); });
}

// Holds the fiscal data in two forms: boxes that apply to the product as a whole, and a grid with
// a row per operation and state. The radio buttons choose which of them can be edited, through
// HabilitaCamposFiscaisResumidos.
void TF_Produtos::montaFiscal(QWidget *fiscal)
{
    // "Fiscal"
    auto *fiscalForm = static_cast<QFormLayout *>(fiscal->layout());
    dbrdgTipoInfoFisc = new QGroupBox(S("Tipo Informação Fiscal"), fiscal);
    dbrdgTipoInfoFisc->setObjectName(QStringLiteral("dbrdgTipoInfoFisc"));
    auto *radios = new QHBoxLayout(dbrdgTipoInfoFisc);
    rbResumido = new QRadioButton(QStringLiteral("Resumido"), dbrdgTipoInfoFisc);
    rbResumido->setObjectName(QStringLiteral("rbResumido"));
    rbDetalhado = new QRadioButton(QStringLiteral("Detalhado"), dbrdgTipoInfoFisc);
    rbDetalhado->setObjectName(QStringLiteral("rbDetalhado"));
    radios->addWidget(rbResumido);
    radios->addWidget(rbDetalhado);
    fiscalForm->addRow(dbrdgTipoInfoFisc);
    // Registered as text although the widget is a group box. defineCampo and registro() therefore
    // test for this widget before they cast a text entry to QLineEdit; without that test the cast
    // would be to the wrong class.
    campos_.append({QStringLiteral("TIPO_INF_FISC"), Tipo::Texto, dbrdgTipoInfoFisc, 0});
    // The two radio buttons share a parent and exclude each other, so this one toggles at each
    // switch in either direction. Connecting the second as well would run the handler twice.
    connect(rbResumido, &QRadioButton::toggled, this, [this] { dbrdgTipoInfoFiscChange(); });
    edit(fiscal, QStringLiteral("dbeICMS"), QStringLiteral("ICMS"), QStringLiteral("% ICMS"),
         Tipo::Numero);
    edit(fiscal, QStringLiteral("dbeBaseICMS"), QStringLiteral("BASEICMS"), S("Redução Base ICMS"),
         Tipo::Numero);
    edit(fiscal, QStringLiteral("dbeIPI"), QStringLiteral("IPI"), QStringLiteral("% IPI"),
         Tipo::Numero);
    dbeCodFiscal = edit(fiscal, QStringLiteral("dbeCodFiscal"), QStringLiteral("COD_FISCAL"),
                        S("Código Fiscal"), Tipo::Inteiro);
    edit(fiscal, QStringLiteral("dbeOrigMerc"), QStringLiteral("ORIG_MERC"),
         QStringLiteral("Origem da Mercadoria"));
    btnHelp = new QPushButton(QStringLiteral("?"), fiscal);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setFixedWidth(btnHelp->fontMetrics().height() * 2);
    {
        // The origin's help stands beside its box.
        QWidget *origem = fiscal->findChild<QLineEdit *>(QStringLiteral("dbeOrigMerc"));
        int row = -1;
        QFormLayout::ItemRole role;
        // The row is looked up while the box is still in the form, since the position is lost once
        // it is removed.
        fiscalForm->getWidgetPosition(origem, &row, &role);
        // The form does not accept a layout in an occupied cell, so the box leaves its cell first
        // and returns inside the horizontal layout, next to the button. Its entry in campos_ still
        // points to the same widget.
        fiscalForm->removeWidget(origem);
        auto *box = new QHBoxLayout;
        box->addWidget(origem);
        box->addWidget(btnHelp);
        box->addStretch(1);
        fiscalForm->setLayout(row, QFormLayout::FieldRole, box);
    }
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    edit(fiscal, QStringLiteral("dbeSitTribut"), QStringLiteral("SITTRIBUT"),
         S("Tributação do ICMS"));
    edit(fiscal, QStringLiteral("dbeIvaSt"), QStringLiteral("IVA_ST"), QStringLiteral("IVA ST"),
         Tipo::Numero);
    edit(fiscal, QStringLiteral("dbeAliqPis"), QStringLiteral("ALIQ_PIS"), QStringLiteral("% PIS"),
         Tipo::Numero);
    edit(fiscal, QStringLiteral("dbeAliqCofins"), QStringLiteral("ALIQ_COFINS"),
         QStringLiteral("% COFINS"), Tipo::Numero);
    edit(fiscal, QStringLiteral("dbeCstPis"), QStringLiteral("CST_PIS"), QStringLiteral("CST PIS"));
    edit(fiscal, QStringLiteral("dbeCstCofins"), QStringLiteral("CST_COFINS"),
         QStringLiteral("CST COFINS"));
    edit(fiscal, QStringLiteral("dbeVrMedioSt"), QStringLiteral("VR_MEDIO_ST"), S("Valor Médio ST"),
         Tipo::Numero);
    btnAutPre = new QPushButton(QStringLiteral("Auto Preenchimento"), fiscal);
    btnAutPre->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    btnAutPre->setObjectName(QStringLiteral("btnAutPre"));
    fiscalForm->addRow(btnAutPre);
    connect(btnAutPre, &QPushButton::clicked, this, [this] { btnAutPreClick(); });
    dbgFiscal = new QTableWidget(0, int(colunasFiscais().size()), fiscal);
    dbgFiscal->setObjectName(QStringLiteral("dbgFiscal"));
    dbgFiscal->setHorizontalHeaderLabels(titulosFiscais());
    dbgFiscal->installEventFilter(this);
    fiscalForm->addRow(dbgFiscal);
    // setText makes itemChanged fire again from inside the handler. The second pass finds the text
    // already in capitals and sets nothing, which ends the chain: "sp" becomes "SP" and the repeat
    // stops there.
    connect(dbgFiscal, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // Operation and state are kept in capitals.
        if (item->column() <= 1 && item->text() != item->text().toUpper())
            item->setText(item->text().toUpper());
        // Also reached when autoPreenche puts a code in the cell, so the description follows a
        // filled code as well as a typed one.
        if (item->column() == colunaCodFiscal)
            mostraTextoFiscal(item->row());
    });
}

// Connects with editingFinished, which fires on Return or when the focus leaves, and not on
// setText. The handlers can thus write into each other's boxes without setting each other off.
void TF_Produtos::ligaSaidas()
{
    // Exit handlers.
    connect(DBEdit22, &QLineEdit::editingFinished, this, [this] { DBEdit22Exit(); });
    connect(DBEdit24, &QLineEdit::editingFinished, this, [this] { DBEdit24Exit(); });
    connect(DBEdit25, &QLineEdit::editingFinished, this, [this] { DBEdit25Exit(); });
    connect(DBEdit26, &QLineEdit::editingFinished, this, [this] { DBEdit26Exit(); });
    connect(DBEdit27, &QLineEdit::editingFinished, this, [this] { DBEdit27Exit(); });
    connect(DBEdit1, &QLineEdit::editingFinished, this, [this] { DBEdit1Exit(); });
    // activated reports the user's choices alone. Showing a record changes the combos through
    // setCurrentIndex, and that must not recompose the description that was loaded.
    for (QComboBox *combo : {lcbgrupo, lcbtipo, lcbembalagem, lcbmarca})
        connect(combo, &QComboBox::activated, this, [this] { ComporDescricaoExit(); });
    // clicked, for the same reason: setChecked from defineCampo does not alter the deactivation
    // date.
    connect(DBCheckBox2, &QCheckBox::clicked, this, [this] { DBCheckBox2Click(); });
    DBEdit3->installEventFilter(this);
}

// Creates the box, puts it in the page's form and registers it in campos_. The registration is
// what makes it take part in showing, reading and enabling, and column must be the name under
// which registro_ holds the value.
QLineEdit *TF_Produtos::edit(QWidget *page, const QString &objectName, const QString &column,
                             const QString &caption, Tipo tipo)
{
    auto *e = new QLineEdit(page);
    e->setObjectName(objectName);
    // Codes and numbers take a dozen digits, descriptions and notes a line of text.
    const bool longo = column == QLatin1String("DESCRICAO") || column == QLatin1String("OBS");
    const int letras = tipo == Tipo::Texto ? (longo ? 60 : 24) : 14;
    // With an average character of 7 pixels, a code box is 14 * 7 + 12 = 110 wide, a short text
    // 180 and a long one 432.
    e->setFixedWidth(e->fontMetrics().averageCharWidth() * letras + 12);
    if (tipo != Tipo::Texto)
        e->setAlignment(Qt::AlignRight);
    static_cast<QFormLayout *>(page->layout())->addRow(caption, e);
    campos_.append({column, tipo, e, tipo == Tipo::Numero ? escala(column) : 0});
    return e;
}

// The combo stays empty here; its table is noted in tabelasLookup_, and carregaLookups fills it
// later. showCode selects what is displayed, while the value kept per entry is the key in both
// cases.
QComboBox *TF_Produtos::lookup(QWidget *page, const QString &objectName, const QString &column,
                               QWidget *caption, const QString &table, bool showCode)
{
    auto *c = new QComboBox(page);
    c->setObjectName(objectName);
    c->setMinimumWidth(c->fontMetrics().averageCharWidth() * 40);
    static_cast<QFormLayout *>(page->layout())->addRow(caption, c);
    campos_.append({column, Tipo::Lookup, c, 0});
    tabelasLookup_.insert(c, table);
    lookupMostraCodigo_.insert(c, showCode);
    return c;
}

QCheckBox *TF_Produtos::marca(QWidget *page, const QString &objectName, const QString &column,
                              const QString &caption)
{
    auto *c = new QCheckBox(caption, page);
    c->setObjectName(objectName);
    static_cast<QFormLayout *>(page->layout())->addRow(c);
    campos_.append({column, Tipo::Marca, c, 0});
    return c;
}

// A caption that can be clicked: it looks like a label and opens the register where the combo's
// entries are kept, by the window's class name.
QPushButton *TF_Produtos::legenda(QWidget *page, const QString &objectName, const QString &caption,
                                  const QString &className)
{
    auto *b = new QPushButton(caption, page);
    b->setObjectName(objectName);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // Read as a caption in the column of captions.
    b->setStyleSheet(QStringLiteral("text-align: left; padding: 0px;"));
    connect(b, &QPushButton::clicked, this, [this, className] { AbreJanela(className, 100, 100); });
    return b;
}

// Fills each registered combo from its table. The first entry is blank with null data and stands
// for "none"; defineCampo, textoCombo and registro() rely on it being at index 0.
void TF_Produtos::carregaLookups()
{
    for (auto it = tabelasLookup_.cbegin(); it != tabelasLookup_.cend(); ++it) {
        QComboBox *combo = it.key();
        combo->clear();
        combo->addItem(QString(), QVariant());
        const db::TableDef *table = db::findTable(it.value());
        if (!table)
            continue; // its register is not built yet
        // The key is the primary key's column other than COD_EMP, the last one if there are
        // several. With a key of COD_EMP and COD_GRUPO it is COD_GRUPO.
        QString key;
        for (const QString &column : table->primaryKey)
            if (column != u"COD_EMP")
                key = column;
        // A table without such a key or without DESCRICAO cannot feed the combo, which then keeps
        // just its blank entry.
        if (key.isEmpty() || !table->column(QStringLiteral("DESCRICAO")))
            continue;
        // Tables that have a company column are limited to the window's company; the others are
        // listed whole. The placeholder and its bound value have to appear or be left out
        // together.
        const bool porEmpresa = table->column(QStringLiteral("COD_EMP")) != nullptr;
        QSqlQuery q =
            db_.exec(QStringLiteral("SELECT %1, DESCRICAO FROM %2%3 ORDER BY DESCRICAO%4")
                         .arg(key, table->name,
                              porEmpresa ? QStringLiteral(" WHERE COD_EMP = ?") : QString(),
                              db::textCollationClause(db_.engine())),
                     porEmpresa ? QVariantList{empresa_} : QVariantList{});
        while (q.next())
            combo->addItem(lookupMostraCodigo_.value(combo) ? q.value(0).toString().trimmed()
                                                            : q.value(1).toString(),
                           q.value(0));
    }
}

// Returns null for a column without a box. The fiscal grid's columns are not searched: COD_FISCAL
// here means the product's own box.
QWidget *TF_Produtos::campo(const QString &column) const
{
    for (const Campo &c : campos_)
        if (c.column == column)
            return c.widget;
    return nullptr;
}

// Shows a value in the column's box in the form its kind asks for. A column without a box is
// passed over silently.
void TF_Produtos::defineCampo(const QString &column, const QVariant &value)
{
    for (const Campo &c : campos_) {
        if (c.column != column)
            continue;
        switch (c.tipo) {
        case Tipo::Texto:
            if (c.widget == dbrdgTipoInfoFisc) {
                // "1" selects the detailed form; null or any other value selects the summary one.
                const bool detalhado = value.toString() == u"1";
                rbDetalhado->setChecked(detalhado);
                rbResumido->setChecked(!detalhado);
            } else {
                static_cast<QLineEdit *>(c.widget)->setText(value.isNull() ? QString()
                                                                           : value.toString());
            }
            break;
        case Tipo::Numero:
            static_cast<QLineEdit *>(c.widget)->setText(mostraNumero(value, c.casas));
            break;
        case Tipo::Inteiro:
            static_cast<QLineEdit *>(c.widget)->setText(
                value.isNull() ? QString() : QString::number(value.toLongLong()));
            break;
        case Tipo::Lookup: {
            auto *combo = static_cast<QComboBox *>(c.widget);
            // Starts at the blank entry and stays there when the value is null or is not in the
            // list. Keys are compared as trimmed text, so one padded with blanks still matches,
            // and a number matches its text.
            int index = 0;
            if (!value.isNull())
                for (int i = 1; i < combo->count(); ++i)
                    if (combo->itemData(i).toString().trimmed() == value.toString().trimmed())
                        index = i;
            combo->setCurrentIndex(index);
            break;
        }
        case Tipo::Marca:
            static_cast<QCheckBox *>(c.widget)->setChecked(value.toString() == u"S");
            break;
        }
    }
}

// Starts from registro_, so columns without a box, such as COD_EMP or DT_CADASTRO, are carried
// along, and then puts each box's value over it. A blank box gives null. registro_ itself is not
// changed; a caller that wants to keep the result has to store it.
QVariantMap TF_Produtos::registro() const
{
    QVariantMap r = registro_;
    for (const Campo &c : campos_) {
        QVariant value;
        switch (c.tipo) {
        case Tipo::Texto:
            if (c.widget == dbrdgTipoInfoFisc)
                value = rbDetalhado->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
            else if (!static_cast<QLineEdit *>(c.widget)->text().isEmpty())
                value = static_cast<QLineEdit *>(c.widget)->text();
            break;
        case Tipo::Numero:
        case Tipo::Inteiro: {
            // Text that cannot be read as a number gives null, the same as a blank box. In an
            // integer box the decimals are cut: 12,7 gives 12.
            const auto n = leNumero(static_cast<QLineEdit *>(c.widget)->text());
            if (n)
                value = c.tipo == Tipo::Inteiro ? QVariant(qint64(*n)) : QVariant(*n);
            break;
        }
        case Tipo::Lookup:
            value = static_cast<QComboBox *>(c.widget)->currentData();
            break;
        case Tipo::Marca:
            value = static_cast<QCheckBox *>(c.widget)->isChecked() ? QStringLiteral("S")
                                                                    : QStringLiteral("N");
            break;
        }
        r.insert(c.column, value);
    }
    return r;
}

// A column missing from registro_ reads as null, so an empty registro_ blanks the boxes.
void TF_Produtos::mostraRegistro()
{
    for (const Campo &c : campos_)
        defineCampo(c.column, registro_.value(c.column));
}

// The blank entry at index 0 and a combo with nothing selected both give an empty string.
QString TF_Produtos::textoCombo(QComboBox *combo) const
{
    return combo->currentIndex() > 0 ? combo->currentText() : QString();
}

// For calculations: a blank or unreadable number counts as 0, and so does a column whose box is
// not a line edit.
double TF_Produtos::numero(const QString &column) const
{
    auto *e = qobject_cast<QLineEdit *>(campo(column));
    return e ? leNumero(e->text()).value_or(0) : 0;
}

void TF_Produtos::defineNumero(const QString &column, double value)
{
    defineCampo(column, value);
}

// The one place where estado_ changes for good, together with what the user may touch. The
// buttons, boxes and grid follow from the state and the parameters, so a new widget that depends
// on the mode belongs here.
void TF_Produtos::defineEstado(Estado estado)
{
    estado_ = estado;
    const bool editando = estado != Estado::Navegacao;
    // The product's code is left out because it has a stricter rule, given after the loop. The
    // description opens for editing only where the parameters let it be typed and not composed.
    for (const Campo &c : campos_)
        if (c.widget != DBEdit1)
            c.widget->setEnabled(editando && (c.widget != DBEdit3 || parametros_.digitaDescricao));
    // The code can be typed only in a new product, and only when the parameters do not leave it to
    // the program.
    DBEdit1->setEnabled(estado == Estado::Insercao && parametros_.digitaCodigo);
    DBEdit1->setReadOnly(!DBEdit1->isEnabled());
    dbgFiscal->setEditTriggers(editando ? QAbstractItemView::AllEditTriggers
                                        : QAbstractItemView::NoEditTriggers);
    novo->setChecked(estado == Estado::Insercao);
    alterar->setChecked(estado == Estado::Edicao);
    salvar->setEnabled(editando);
    Cancelar->setEnabled(editando);
    btnAutPre->setEnabled(editando);
    btnHelp->setEnabled(editando);
    // Comes after the loop, which has just enabled all the fiscal boxes; this closes those that do
    // not belong to the chosen form.
    if (editando)
        HabilitaCamposFiscaisResumidos(!rbDetalhado->isChecked());
}

// True selects the summary form: the product's own rates are open and the grid is closed; false is
// the reverse. The five columns named must have boxes, since the result of campo() is used without
// a test.
void TF_Produtos::HabilitaCamposFiscaisResumidos(bool enable)
{
    const bool editando = estado_ != Estado::Navegacao;
    for (const char *column : {"ICMS", "BASEICMS", "IPI", "COD_FISCAL", "SITTRIBUT"})
        campo(QString::fromLatin1(column))->setEnabled(enable && editando);
    btnAutPre->setEnabled(enable && editando);
    // Does not look at the state: while browsing, it is the edit triggers and dbgFiscalKeyPress
    // that keep the grid from being changed.
    dbgFiscal->setEnabled(!enable);
}

// Qt sends a show event each time the window reappears, and the flag keeps the first-time setup
// from returning the user to the first page and applying the rights again.
void TF_Produtos::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

void TF_Produtos::FormShow()
{
    pgcProdutos->setCurrentIndex(0);
    spbEstoq->setVisible(parametros_.empenho);
    // Hands the three actions to the rights check for this user, company and routine.
    ui::AplicaPermissoesPorRotina(db_, usuarioAtual().userCode, empresa_,
                                  QStringLiteral("Estoques"), QStringLiteral("Produtos"), novo,
                                  alterar, excluir);
    DBEdit1->setEnabled(false);
    DBEdit1->setReadOnly(true);
    btnAutPre->setEnabled(false);
    btnHelp->setEnabled(false);
}

void TF_Produtos::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Catches what the widgets have no signal for: the focus entering a box, and the keys pressed in
// the grid.
bool TF_Produtos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn &&
        (watched == DBEdit3 || watched->objectName() == u"dbeAbrev"))
        DBEdit3Enter();
    // The meaning is inverted here: dbgFiscalKeyPress answers true when the grid may have the key,
    // while a filter returns true to stop it.
    if (watched == dbgFiscal && event->type() == QEvent::KeyPress)
        return !dbgFiscalKeyPress(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

// The grid's keys: nothing while the product is not being edited; Ctrl+Delete removes the
// row, Insert adds one; the auto-fill column takes no typing.
bool TF_Produtos::dbgFiscalKeyPress(QKeyEvent *event)
{
    if (estado_ == Estado::Navegacao)
        return false;
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        if (dbgFiscal->currentRow() >= 0)
            dbgFiscal->removeRow(dbgFiscal->currentRow());
        return false;
    }
    if (event->key() == Qt::Key_Insert) {
        adicionaLinhaFiscal();
        return false;
    }
    // The last column holds a button. Keys that produce text are stopped there, but the arrows
    // carry no text and still move the selection.
    if (dbgFiscal->currentColumn() == int(colunasFiscais().size()) - 1 && !event->text().isEmpty())
        return false;
    return true;
}

// Used both by the Insert key and by the loading of saved rows. It does nothing while browsing,
// which is why AbreTributacaoProduto changes the state around it.
void TF_Produtos::adicionaLinhaFiscal()
{
    if (estado_ == Estado::Navegacao)
        return;
    const int row = dbgFiscal->rowCount();
    dbgFiscal->insertRow(row);
    auto *button = new QPushButton(QStringLiteral("Auto"), dbgFiscal);
    button->setObjectName(QStringLiteral("PRE_AUTO_%1").arg(row));
    // The row is searched for at the click and not fixed at creation, because removing a row
    // shifts those below it. Of rows 0, 1 and 2, once row 0 is removed, the button made for row 2
    // stands in row 1.
    connect(button, &QPushButton::clicked, this, [this, button] {
        for (int r = 0; r < dbgFiscal->rowCount(); ++r)
            if (dbgFiscal->cellWidget(r, int(colunasFiscais().size()) - 1) == button)
                dbgFiscalEditButtonClick(r);
    });
    dbgFiscal->setCellWidget(row, int(colunasFiscais().size()) - 1, button);
    dbgFiscal->setCurrentCell(row, 0);
}

// Gives each row as a map holding just the cells that were filled in: operation and state as text,
// the others as numbers. CFOP "5102" with "18,00" in ALIQ_ICMS gives the text 5102 and the number
// 18. The looked-up description and the button column are left out.
QList<QVariantMap> TF_Produtos::linhasFiscais() const
{
    QList<QVariantMap> rows;
    for (int r = 0; r < dbgFiscal->rowCount(); ++r) {
        QVariantMap row;
        for (int c = 0; c < int(colunasFiscais().size()) - 1; ++c) {
            if (c == colunaTextoFiscal)
                continue;
            const QTableWidgetItem *item = dbgFiscal->item(r, c);
            const QString text = item ? item->text().trimmed() : QString();
            if (text.isEmpty())
                continue;
            // A number that cannot be read is left out, like a blank cell.
            if (c <= 1)
                row.insert(colunasFiscais().at(c), text);
            else if (const auto n = leNumero(text))
                row.insert(colunasFiscais().at(c), *n);
        }
        // A row left wholly blank still enters as an empty map, so the list is as long as the
        // grid; ValidarCamposObrigatorios compares that length with linhasCarregadas_.
        rows.append(row);
    }
    return rows;
}

// Replaces the grid's contents with the saved rows of the product in registro_. It has to run
// after registro_ changes; with no code there it asks for product 0.
void TF_Produtos::AbreTributacaoProduto()
{
    dbgFiscal->setRowCount(0);
    const Estado estado = estado_;
    estado_ = Estado::Edicao; // rows are added through the same path as typed ones
    QSqlQuery q =
        db_.exec(QStringLiteral("SELECT CFOP, UF, ALIQ_ICMS, RED_BC_ICMS, COD_FISCAL, ST_PERC_MVA,"
                                " ST_ALIQ_ICMS_INTERNA, IVA_ST FROM CE_PRODUTOS_TRIB"
                                " WHERE COD_EMP = ? AND COD_PROD = ? ORDER BY CFOP"),
                 {empresa_, registro_.value(QStringLiteral("COD_PROD"), 0).toInt()});
    // Without this, itemChanged would run for each cell being loaded, so the description is asked
    // for once per row, below. mostraTextoFiscal uses a blocker of its own, which on leaving
    // restores the blocked state it found.
    const QSignalBlocker block(dbgFiscal);
    while (q.next()) {
        adicionaLinhaFiscal();
        const int row = dbgFiscal->rowCount() - 1;
        for (int c = 0; c < 8; ++c) {
            const QVariant v = q.value(c);
            QString text;
            if (!v.isNull())
                text = c <= 1                 ? v.toString().trimmed()
                       : c == colunaCodFiscal ? QString::number(v.toLongLong())
                                              : mostraNumero(v, 2);
            // The query has no description column, so from the sixth value on the cell lies one
            // further right: ST_PERC_MVA, number 5 in the query, goes to column 6, and IVA_ST,
            // number 7, to column 8.
            dbgFiscal->setItem(row, c < colunaTextoFiscal ? c : c + 1, new QTableWidgetItem(text));
        }
        mostraTextoFiscal(row);
    }
    estado_ = estado;
    // The mark that separates saved rows from one added by the user; validation depends on it.
    linhasCarregadas_ = dbgFiscal->rowCount();
}

void TF_Produtos::liberaBotoes()
{
    novo->setChecked(false);
    alterar->setChecked(false);
}

// Starts a product that exists only in memory until salvarExecute writes it. Its code stays 0 for
// now, and the dates come from the database server and not from this machine's clock.
void TF_Produtos::novoExecute()
{
    pgcProdutos->setCurrentIndex(0);
    const QDate hoje = db_.serverDateTime().date();
    registro_ = QVariantMap{{QStringLiteral("COD_EMP"), empresa_},
                            {QStringLiteral("COD_PROD"), 0},
                            {QStringLiteral("TIPO"), QStringLiteral("P")},
                            {QStringLiteral("DT_CADASTRO"), hoje},
                            {QStringLiteral("DT_ALTERA"), hoje},
                            {QStringLiteral("INC_ICM"), QStringLiteral("N")},
                            {QStringLiteral("ESTOQUE"), 0.0},
                            {QStringLiteral("EST_MAX"), 0.0},
                            {QStringLiteral("EST_MIN"), 0.0},
                            {QStringLiteral("ICMS"), 0.0},
                            {QStringLiteral("BASEICMS"), 0.0},
                            {QStringLiteral("SITTRIBUT"), QStringLiteral("00")},
                            {QStringLiteral("USUARIO"), usuarioAtual().nickname},
                            {QStringLiteral("TIPO_INF_FISC"), QStringLiteral("0")}};
    // A new product has no earlier prices, so those of the product shown before must not go along
    // with it.
    carregados_.clear();
    // Shown before the state changes, because defineEstado looks at the radio buttons to decide
    // which fiscal boxes to open.
    mostraRegistro();
    defineEstado(Estado::Insercao);
    AbreTributacaoProduto();
    // The focus is given last, since a box that is still disabled cannot receive it.
    if (parametros_.digitaCodigo)
        DBEdit1->setFocus();
    else
        campo(QStringLiteral("PROCODBAR"))->setFocus();
}

void TF_Produtos::alterarExecute()
{
    // With no product on screen there is nothing to edit; the click has already ticked the button,
    // so it is unticked.
    if (registro_.value(QStringLiteral("COD_PROD")).toInt() == 0) {
        alterar->setChecked(false);
        return;
    }
    pgcProdutos->setCurrentIndex(0);
    // The change date and user are set on registro_ directly, having no boxes; registro() carries
    // them into the saved record.
    registro_ = registro();
    registro_.insert(QStringLiteral("DT_ALTERA"), db_.serverDateTime().date());
    registro_.insert(QStringLiteral("USUARIO"), usuarioAtual().nickname);
    registro_.insert(QStringLiteral("SITTRIBUT"), QStringLiteral("00"));
    mostraRegistro();
    defineEstado(Estado::Edicao);
    campo(QStringLiteral("PROCODBAR"))->setFocus();
}

// Undoing an edit means reading the product again from the database, which overwrites the boxes
// and the fiscal rows. An abandoned new product has nothing to return to, so the window is left
// blank.
void TF_Produtos::CancelarExecute()
{
    pgcProdutos->setCurrentIndex(0);
    const int codigo = registro_.value(QStringLiteral("COD_PROD")).toInt();
    if (estado_ == Estado::Edicao && codigo != 0) {
        defineEstado(Estado::Navegacao);
        PosicionarProduto(empresa_, codigo);
    } else {
        registro_.clear();
        carregados_.clear();
        defineEstado(Estado::Navegacao);
        mostraRegistro();
        AbreTributacaoProduto();
    }
    liberaBotoes();
}

// Gathers what the shared check needs and, if it fails, shows the message and leads the user to
// the page and box it names. True means that saving can go on.
bool TF_Produtos::ValidarCamposObrigatorios()
{
    DadosValidacao d;
    d.produto = registro();
    d.setorObrigatorio = parametros_.setorObrigatorio;
    // The factor and the packing quantity go as typed text, besides their values in the record:
    // there, an unreadable entry has already become null and looks the same as a blank one.
    d.textoFator = static_cast<QLineEdit *>(campo(QStringLiteral("FATOR")))->text();
    d.textoUnidFator = textoCombo(static_cast<QComboBox *>(campo(QStringLiteral("FATORUN"))));
    d.textoPeQtd = static_cast<QLineEdit *>(campo(QStringLiteral("PE_QTD")))->text();
    d.textoPeUnid = textoCombo(static_cast<QComboBox *>(campo(QStringLiteral("PE_UNID"))));
    // Rows loaded from the database count as saved; a row added after them is being typed.
    const QList<QVariantMap> rows = linhasFiscais();
    // With 3 rows loaded and 4 in the grid, 3 count as saved and the fourth is checked as the one
    // being typed. With 3 or fewer, all count as saved.
    if (rows.size() > linhasCarregadas_) {
        d.linhasFiscaisGravadas = int(rows.size()) - 1;
        d.linhaFiscalEmEdicao = rows.last();
    } else {
        d.linhasFiscaisGravadas = int(rows.size());
    }
    // The namespace is needed: inside this class the bare name would find the method itself.
    const std::optional<FalhaValidacao> falha = stock::ValidarCamposObrigatorios(d);
    if (!falha)
        return true;
    MensagemSistema(falha->mensagem, QStringLiteral("I"));
    // The page is found by its title, so the failure must carry exactly the text used for the tab.
    // The page is changed before the focus is given, since a box on a hidden page could not show
    // it.
    for (int i = 0; i < pgcProdutos->count(); ++i)
        if (pgcProdutos->tabText(i) == falha->pagina)
            pgcProdutos->setCurrentIndex(i);
    if (!falha->campo.isEmpty())
        if (QWidget *w = campo(falha->campo))
            w->setFocus();
    return false;
}

// Text that is not a whole number answers false without a query.
bool TF_Produtos::ExisteCodigoProduto(const QString &codigo)
{
    bool ok = false;
    const qint64 code = codigo.trimmed().toLongLong(&ok);
    return ok && stock::ExisteCodigoProduto(db_, code);
}

// Validates, writes and reloads. On a failed check, an error or a refusal it returns with the
// state unchanged, so the user can correct the entry and save again.
void TF_Produtos::salvarExecute()
{
    if (estado_ == Estado::Navegacao)
        return;
    // A shortcut does not move the focus by itself. Taking it from the current box fires its
    // editingFinished, so that prices and discounts are recalculated before the boxes are read.
    tlbAcoes->setFocus(); // posts the edit in progress
    if (!ValidarCamposObrigatorios())
        return;
    pgcProdutos->setCurrentIndex(0);

    // Both the typed record and the three values noted at loading are handed over, so the writing
    // can tell them apart.
    GravacaoProduto g;
    g.novo = estado_ == Estado::Insercao;
    g.produto = registro();
    g.codigoDigitado = DBEdit1->text();
    g.valoresCarregados = carregados_;
    g.linhasFiscais = linhasFiscais();
    ResultadoGravacao r;
    try {
        r = GravarProduto(db_, parametros_, g);
    } catch (const Error &e) {
        // Nothing was written: the window keeps the user's values and its state.
        MensagemSistema(QString::fromUtf8(e.what()), QStringLiteral("E"));
        return;
    }
    // A refusal comes back as a result and not as an exception; the focus goes to the code box.
    if (!r.gravado) {
        MensagemSistema(r.mensagem, QStringLiteral("I"));
        DBEdit1->setFocus();
        return;
    }
    if (r.arvorePreservada)
        MensagemSistema(avisoArvoreProdutos(), QStringLiteral("I"));
    defineEstado(Estado::Navegacao);
    // The code is taken from the result, because registro_ still holds 0 for a new product.
    // Reading the row back also renews carregados_ and linhasCarregadas_.
    PosicionarProduto(empresa_, r.codigo);
    liberaBotoes();
    DBEdit1->setEnabled(false);
    DBEdit1->setReadOnly(true);
    btnAutPre->setEnabled(false);
    btnHelp->setEnabled(false);
}

// Acts only while browsing and with a product loaded, and asks first. ExcluirProduto answers with
// the reason for a refusal; an empty answer means that the product is gone and the window can be
// blanked.
void TF_Produtos::excluirExecute()
{
    pgcProdutos->setCurrentIndex(0);
    const int codigo = registro_.value(QStringLiteral("COD_PROD")).toInt();
    if (estado_ != Estado::Navegacao || codigo == 0)
        return;
    if (!ConfirmacaoSistema(QStringLiteral("Deseja excluir este produto ?"), QStringLiteral("N")))
        return;
    const QString recusa = ExcluirProduto(db_, empresa_, codigo);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, QStringLiteral("I"));
        return;
    }
    registro_.clear();
    carregados_.clear();
    mostraRegistro();
    liberaBotoes();
    AbreTributacaoProduto();
}

// Loads a product into the window: its row, its boxes and its fiscal rows. When the product is not
// found registro_ stays empty, the boxes are blank, and editing and deleting do nothing because
// the code reads as 0.
void TF_Produtos::PosicionarProduto(int empresa, int codigo)
{
    QSqlQuery q =
        db_.exec(QStringLiteral("SELECT * FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                 {empresa, codigo});
    registro_.clear();
    if (q.next()) {
        const QSqlRecord rec = q.record();
        // Database drivers differ in the case of the column names they return, while campos_ and
        // the lookups here use capitals.
        for (int i = 0; i < rec.count(); ++i)
            registro_.insert(rec.fieldName(i).toUpper(), q.value(i));
    }
    // Keeps cost, price and profit as they were loaded; salvarExecute passes them on beside the
    // edited values.
    carregados_.clear();
    for (const char *column : {"VR_COMPRA", "VR_VENDA", "LUCRO"})
        carregados_.insert(QString::fromLatin1(column),
                           registro_.value(QString::fromLatin1(column)));
    mostraRegistro();
    AbreTributacaoProduto();
}

// Opens a window by class name, so this code need not know its type; an unknown name gives a
// message. The window deletes itself on closing, since nobody here keeps the pointer.
void TF_Produtos::AbreJanela(const QString &className, int left, int top)
{
    QWidget *w = CriaFormPorNome(className);
    if (!w) {
        MensagemSistema(S("Rotina ainda não disponível"), QStringLiteral("I"));
        return;
    }
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->move(left, top);
    w->show();
}

void TF_Produtos::PesquisaExecute()
{
    AbreJanela(QStringLiteral("TF_consProd"), 10, 0);
    pgcProdutos->setCurrentIndex(0);
}

void TF_Produtos::ImprimirExecute()
{
    AbreJanela(QStringLiteral("TR_produtos"), 100, 100);
}

void TF_Produtos::spbEstoqClick()
{
    const int codigo = registro_.value(QStringLiteral("COD_PROD")).toInt();
    if (codigo == 0)
        return;
    // Prefers the program's shared stock module. When there is none, the window makes its own at
    // the first use and keeps it in est_ for later clicks.
    Tdm_est *est = programStockModule();
    if (!est) {
        if (!est_)
            est_ = std::make_unique<Tdm_est>(db_);
        est = est_.get();
    }
    // Modal: the click handler goes on only after the dialog closes, so it can live on the stack
    // and borrow the module.
    TfrmEmpenho empenho(*est, this);
    empenho.CodEmpresa = empresa_;
    empenho.CodProduto = codigo;
    empenho.exec();
}

// After a change of cost, works out the sale price from cost and profit. When the calculation
// gives no value, the price stays as it is.
void TF_Produtos::DBEdit22Exit()
{
    if (estado_ == Estado::Navegacao)
        return;
    if (const auto v =
            precoVendaCalculado(parametros_.tipoCalculo, numero(QStringLiteral("VR_COMPRA")),
                                numero(QStringLiteral("LUCRO"))))
        defineNumero(QStringLiteral("VR_VENDA"), *v);
}

// The profit enters the same calculation, so a change to it also gives a new sale price.
void TF_Produtos::DBEdit24Exit()
{
    DBEdit22Exit();
}

// The opposite direction: a typed sale price is kept, and it is the profit that adjusts to it.
void TF_Produtos::DBEdit25Exit()
{
    if (estado_ == Estado::Navegacao)
        return;
    if (const auto v =
            percentualLucroCalculado(parametros_.tipoCalculo, numero(QStringLiteral("VR_VENDA")),
                                     numero(QStringLiteral("VR_COMPRA"))))
        defineNumero(QStringLiteral("LUCRO"), *v);
}

// Turns the cash discount's percentage into an amount: 5% on a price of 200 gives 10. A blank or
// zero percentage leaves the amount untouched.
void TF_Produtos::DBEdit26Exit()
{
    const double percentual = numero(QStringLiteral("DESC1AV"));
    if (percentual > 0)
        defineNumero(QStringLiteral("DESC2AV"),
                     percentual * numero(QStringLiteral("VR_VENDA")) / 100);
}

// The reverse of the percentage's handler: an amount of 10 on a price of 200 gives 5%. The test on
// the price avoids a division by zero.
void TF_Produtos::DBEdit27Exit()
{
    const double valor = numero(QStringLiteral("DESC2AV"));
    const double venda = numero(QStringLiteral("VR_VENDA"));
    if (valor > 0 && venda != 0)
        defineNumero(QStringLiteral("DESC1AV"), valor / venda * 100);
}

// Builds the description from the texts of the four combos, passing an empty text for each one
// left blank. It does nothing when the user types descriptions, which would otherwise be
// overwritten.
void TF_Produtos::ComporDescricaoExit()
{
    if (parametros_.digitaDescricao || estado_ == Estado::Navegacao)
        return;
    DBEdit3->setText(ComporDescricao(textoCombo(lcbgrupo), textoCombo(lcbtipo),
                                     textoCombo(lcbembalagem), textoCombo(lcbmarca)));
}

void TF_Produtos::DBEdit3Enter()
{
    if (estado_ == Estado::Insercao && !parametros_.digitaDescricao)
        DBEdit3->clear();
}

// The date has no box, so it is put straight into registro_, and registro() picks it up at saving.
// Unticking records the server's date at that moment.
void TF_Produtos::DBCheckBox2Click()
{
    if (estado_ == Estado::Navegacao)
        return;
    // An active product has no deactivation date.
    registro_.insert(QStringLiteral("DT_DESATIVACAO"),
                     DBCheckBox2->isChecked() ? QVariant() : QVariant(db_.serverDateTime().date()));
}

// Checks a typed code as soon as the user leaves the box, and sends the focus back if it is
// missing or taken.
void TF_Produtos::DBEdit1Exit()
{
    if (!parametros_.digitaCodigo || estado_ != Estado::Insercao)
        return;
    const QString codigo = DBEdit1->text().trimmed();
    // "0" counts as not filled in, because it is what the box shows when a new product starts.
    if (codigo.isEmpty() || codigo == u"0") {
        MensagemSistema(S("Favor fornecer o código do produto"), QStringLiteral("I"));
        DBEdit1->setFocus();
    } else if (ExisteCodigoProduto(codigo)) {
        MensagemSistema(S("Este código de produto já existe, favor fornecer outro."),
                        QStringLiteral("I"));
        DBEdit1->setFocus();
    }
}

void TF_Produtos::btnHelpClick()
{
    MensagemSistema(S("Origem da Mercadoria\n0-Nacional\n1-Estrangeira - Importação Direta\n"
                      "2-Estrangeira - Adquirida no Mercado Interno"),
                    QStringLiteral("I"));
}

// A negative row stands for the product's own boxes rather than a line of the grid.
void TF_Produtos::btnAutPreClick()
{
    autoPreenche(-1);
}

void TF_Produtos::dbgFiscalEditButtonClick(int row)
{
    if (estado_ == Estado::Navegacao)
        return;
    dbgFiscal->setCurrentCell(row, 0);
    autoPreenche(row);
}

// Copies the fiscal defaults of the selected merchandise group, after a confirmation, either into
// the product's boxes or into one row of the grid. What was there before is replaced, also by
// blanks where the group has none.
void TF_Produtos::autoPreenche(int fiscalRow)
{
    if (!ConfirmacaoSistema(S("Confirma preenchimento automática das informações fiscais\n"
                              "Origem: Cadastro de Mercadorias\n"
                              "Campos: ICMS, IPI, Redução e Texto Fiscal\n?"),
                            QStringLiteral("N")))
        return;
    QSqlQuery q;
    const QVariant grupo = lcbgrupo->currentData();
    if (!grupo.isNull())
        q = db_.exec(QStringLiteral("SELECT BASEICMS, ICMS, COD_FISCAL, IPI, IVA_ST FROM CE_GRUPOS"
                                    " WHERE COD_EMP = ? AND COD_GRUPO = ?"),
                     {empresa_, grupo});
    // The order of the tests matters: with no group chosen the query was not run, and next() must
    // not be asked of it. A group missing from the table gives the same message.
    if (grupo.isNull() || !q.next()) {
        MensagemSistema(S("Mercadoria não selecionada para este produto !"), QStringLiteral("E"));
        return;
    }
    if (fiscalRow < 0) {
        defineCampo(QStringLiteral("BASEICMS"), q.value(0));
        defineCampo(QStringLiteral("ICMS"), q.value(1));
        defineCampo(QStringLiteral("COD_FISCAL"), q.value(2));
        defineCampo(QStringLiteral("IPI"), q.value(3));
        defineCampo(QStringLiteral("IVA_ST"), q.value(4));
        return;
    }
    const auto celula = [this, fiscalRow](int column, const QString &text) {
        dbgFiscal->setItem(fiscalRow, column, new QTableWidgetItem(text));
    };
    // These numbers are positions in colunasFiscais: 3 is the base reduction, 2 the rate and 8 the
    // IVA_ST. The group's IPI has no column in the grid, so it is not copied to a row.
    celula(3, mostraNumero(q.value(0), 2));
    celula(2, mostraNumero(q.value(1), 2));
    // Signals are not blocked here on purpose of use: the change of this cell triggers
    // mostraTextoFiscal, which fills in the description beside it.
    celula(colunaCodFiscal,
           q.value(2).isNull() ? QString() : QString::number(q.value(2).toLongLong()));
    celula(8, mostraNumero(q.value(4), 2));
}

// Looks up the description of the row's code. A cell without a code, or a code that is not in the
// table, leaves the description blank, so an old text does not stay beside a new code.
void TF_Produtos::mostraTextoFiscal(int row)
{
    const QTableWidgetItem *codigo = dbgFiscal->item(row, colunaCodFiscal);
    QString texto;
    if (codigo && !codigo->text().trimmed().isEmpty())
        texto = db_.scalar(QStringLiteral("SELECT DESCRICAO FROM CE_FISCAL WHERE COD_EMP = ? AND"
                                          " COD_FISCAL = ?"),
                           {empresa_, codigo->text().trimmed().toLongLong()})
                    .toString()
                    .trimmed();
    auto *item = new QTableWidgetItem(texto);
    // A new item is editable by default; this takes the permission away, so the description
    // follows the code alone.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    // Keeps the grid's change handler from running for a cell that the program fills.
    const QSignalBlocker block(dbgFiscal);
    dbgFiscal->setItem(row, colunaTextoFiscal, item);
}

// While browsing, showing a record also toggles the buttons, and that must not open any boxes. The
// choice is applied when defineEstado enters an editing state.
void TF_Produtos::dbrdgTipoInfoFiscChange()
{
    if (estado_ != Estado::Navegacao)
        HabilitaCamposFiscaisResumidos(rbResumido->isChecked());
}

} // namespace tarvo::stock
