#include "catalogue/ui/frm_calculadora_impostos.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "invoicing/memoria_calculo.h"
#include "invoicing/tax_calculator.h"
#include "stock/product_helpers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QEventLoop>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <iterator>

namespace tarvo::catalogue {

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

const QString formatoValor = QStringLiteral("#,##0.00");
const QString formatoQuantidade = QStringLiteral("#,###0.000");
constexpr int papelExtra = Qt::UserRole + 1;

QString originalText(const std::exception &e)
{
    if (const auto *dbe = dynamic_cast<const db::DbError *>(&e))
        return dbe->originalMessage();
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromLocal8Bit(e.what());
}

// A number as this window writes it ("1.234,56") or as typed ("1234,56"); empty reads as 0.
double valor(const QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    return text.isEmpty() ? 0.0 : TextoParaValor(text);
}

// Runs a user's handler: a text that is not a number shows the conversion error, anything
// else goes to the application's handler (an exception must not cross Qt's event dispatch).
template <typename F> void guarded(F &&handler)
{
    try {
        handler();
    } catch (const ConversionError &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    } catch (...) {
        ui::TarvoApplication::handleEscapedException(std::current_exception());
    }
}

QLineEdit *campo(QWidget *parent, const char *name, bool readOnly = false)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(readOnly);
    return edit;
}

QGroupBox *grupoRadios(QWidget *parent, const char *name, const QString &caption,
                       const QStringList &items, int checked, QButtonGroup *&group)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    auto *layout = new QHBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items[i], box);
        group->addButton(radio, i);
        layout->addWidget(radio);
        radio->setChecked(i == checked);
    }
    return box;
}

// The code before the first "-" of a combo text ("001-MATRIZ" → 1; "000-TODAS" → 0).
int codigoAntesDoHifen(const QString &text)
{
    return text.section(QLatin1Char('-'), 0, 0).trimmed().toInt();
}

struct Coluna {
    const char *titulo;
    const char *campo;
};

const Coluna colunasMemoria[] = {
    {"Código", "COD_PROD"},
    {"Produto", "DESC_PRODUTO"},
    {"Data", "DATA_HORA"},
    {"CFOP", "CFOP"},
    {"Descrição CFOP", "DESC_CFOP"},
    {"Cód. Tratamento", "COD_TRAT_FISC"},
    {"Desc. Tratamento", "TRATAMENTO"},
    {"Lista", "COD_LSTPRC"},
    {"Descrição Lista", "DESC_LISTA"},
    {"Unidade", "UNIDADE"},
    {"Quantidade", "QTD"},
    {"Vl. Compra", "VR_COMPRA"},
    {"Vl. Venda", "VR_VENDA"},
    {"Vl. Total Venda", "VR_TOT_VENDA"},
    {"Aliq. ICMS", "ALIQ_ICMS"},
    {"BC. ICMS", "BC_ICMS"},
    {"Vl. ICMS", "VR_ICMS"},
    {"Aliq. ST", "ALIQ_ST"},
    {"BC. ST", "BC_ST"},
    {"Vl. ST", "VR_SUBST"},
    {"Aliq. IPI", "ALIQ_IPI"},
    {"BC. IPI", "BC_IPI"},
    {"Vl. IPI", "VR_IPI"},
    {"Aliq. COFINS", "ALIQ_COFINS"},
    {"Vl. Cofins", "VR_COFINS"},
    {"Aliq. PIS", "ALIQ_PIS"},
    {"Vl. PIS", "VR_PIS"},
    {"Aliq. FCP", "ALIQ_FCP"},
    {"FCP ST.", "VR_FCPST"},
    {"Valor Total", "VR_TOTAL"},
    {"Usuário", "USUARIO"},
};

QString textoMemoria(const QString &campo, const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (campo == QLatin1String("DATA_HORA"))
        return db::toDateTime(value).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (campo == QLatin1String("QTD"))
        return formatFloat(QStringLiteral("#,##0.000"), value.toDouble());
    if (campo.startsWith(QLatin1String("VR_")) || campo.startsWith(QLatin1String("BC_")) ||
        campo.startsWith(QLatin1String("ALIQ_")))
        return formatFloat(formatoValor, value.toDouble());
    return value.toString().trimmed();
}

} // namespace

TfrmCalculadoraImpostos::TfrmCalculadoraImpostos(QWidget *parent)
    : TfrmCalculadoraImpostos(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCalculadoraImpostos::TfrmCalculadoraImpostos(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("frmCalculadoraImpostos"));
    setWindowTitle(QStringLiteral(":: Calculadora de Impostos ::"));
    setAttribute(Qt::WA_DeleteOnClose);
    stbPainel1->setText(QStringLiteral("UF_CalculadoraImpostos"));

    auto *layout = new QVBoxLayout(body());
    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    layout->addWidget(pgcPrincipal);
    auto *calculo = new QWidget(pgcPrincipal);
    calculo->setObjectName(QStringLiteral("tbsCalculo"));
    auto *memoria = new QWidget(pgcPrincipal);
    memoria->setObjectName(QStringLiteral("tbsMemoria"));
    pgcPrincipal->addTab(calculo, u8("...Cálculo do Imposto..."));
    pgcPrincipal->addTab(memoria, u8("...Memória de Cálculo..."));
    buildCalculo(calculo);
    buildMemoria(memoria);

    if (!ui::instanciaUnica(QStringLiteral("TfrmCalculadoraImpostos")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmCalculadoraImpostos"), this);
    FormShow();
}

TfrmCalculadoraImpostos::~TfrmCalculadoraImpostos()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmCalculadoraImpostos"), this);
}

void TfrmCalculadoraImpostos::buildCalculo(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    int row = 0;

    cbbFilial = new QComboBox(page);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    grid->addWidget(new QLabel(QStringLiteral("Filial"), page), row, 0);
    grid->addWidget(cbbFilial, row++, 1, 1, 3);

    edtCodProd = campo(page, "edtCodProd");
    btnPesquisar = new QPushButton(QStringLiteral("..."), page);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    edtProd = campo(page, "edtProd", true);
    grid->addWidget(new QLabel(QStringLiteral("Produto"), page), row, 0);
    grid->addWidget(edtCodProd, row, 1);
    grid->addWidget(btnPesquisar, row, 2);
    grid->addWidget(edtProd, row++, 3);

    lblValorCompra = new QLabel(QStringLiteral("Valor Compra"), page);
    lblValorCompra->setObjectName(QStringLiteral("lblValorCompra"));
    edtValorCompra = campo(page, "edtValorCompra");
    lblValorVenda = new QLabel(u8("Valor Venda Padrão"), page);
    lblValorVenda->setObjectName(QStringLiteral("lblValorVenda"));
    edtValorVenda = campo(page, "edtValorVenda");
    grid->addWidget(lblValorCompra, row, 0);
    grid->addWidget(edtValorCompra, row, 1);
    grid->addWidget(lblValorVenda, row, 2);
    grid->addWidget(edtValorVenda, row++, 3);

    cbbUnidade = new QComboBox(page);
    cbbUnidade->setObjectName(QStringLiteral("cbbUnidade"));
    cbbUnidade->addItems({u8("Padrão"), u8("Conversão"), u8("Encaixotamento")});
    edtQuantidade = campo(page, "edtQuantidade");
    edtQuantidade->setText(QStringLiteral("1"));
    grid->addWidget(new QLabel(QStringLiteral("Unidade"), page), row, 0);
    grid->addWidget(cbbUnidade, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Quantidade"), page), row, 2);
    grid->addWidget(edtQuantidade, row++, 3);

    chkLista = new QCheckBox(u8("Lista de Preço"), page);
    chkLista->setObjectName(QStringLiteral("chkLista"));
    grid->addWidget(chkLista, row++, 0, 1, 2);
    wwlckListaPreco = new QComboBox(page);
    wwlckListaPreco->setObjectName(QStringLiteral("wwlckListaPreco"));
    dblckPromoQtdCrit = new QComboBox(page);
    dblckPromoQtdCrit->setObjectName(QStringLiteral("dblckPromoQtdCrit"));
    wwlckListaPreco->setEnabled(false);
    dblckPromoQtdCrit->setEnabled(false);
    grid->addWidget(new QLabel(u8("Lista de Preço do Produto"), page), row, 0);
    grid->addWidget(wwlckListaPreco, row, 1);
    grid->addWidget(new QLabel(u8("Promoção"), page), row, 2);
    grid->addWidget(dblckPromoQtdCrit, row++, 3);

    rgPessoa = grupoRadios(page, "rgPessoa", QStringLiteral("Cliente"),
                           {u8("Pessoa Física"), u8("Pessoa Jurídica")}, 1, rgPessoaItens);
    rgContribuinte = grupoRadios(page, "rgContribuinte", QStringLiteral("Contribuinte ICMS"),
                                 {QStringLiteral("Sim"), u8("Não")}, 0, rgContribuinteItens);
    grid->addWidget(rgPessoa, row, 0, 1, 2);
    grid->addWidget(rgContribuinte, row++, 2, 1, 2);

    wwlckCfop = new QComboBox(page);
    wwlckCfop->setObjectName(QStringLiteral("wwlckCfop"));
    wwlckTratFiscal = new QComboBox(page);
    wwlckTratFiscal->setObjectName(QStringLiteral("wwlckTratFiscal"));
    grid->addWidget(new QLabel(QStringLiteral("CFOP do Produto"), page), row, 0);
    grid->addWidget(wwlckCfop, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tratamento Fiscal"), page), row, 2);
    grid->addWidget(wwlckTratFiscal, row++, 3);

    btnCalcular = new QPushButton(QStringLiteral("Calcular Imposto"), page);
    btnCalcular->setObjectName(QStringLiteral("btnCalcular"));
    cxbtnAjudaGS1 = new QPushButton(QStringLiteral("?"), page);
    cxbtnAjudaGS1->setObjectName(QStringLiteral("cxbtnAjudaGS1"));
    grid->addWidget(btnCalcular, row, 0, 1, 2);
    grid->addWidget(cxbtnAjudaGS1, row++, 2);

    auto *resultado = new QGroupBox(QStringLiteral("Resultado: "), page);
    resultado->setObjectName(QStringLiteral("grpResultado"));
    auto *form = new QGridLayout(resultado);
    const auto resultadoCampo = [&](QLineEdit *&edit, const char *name, const char *caption, int r,
                                    int c, bool bold = false) {
        edit = campo(resultado, name, true);
        auto *label = new QLabel(u8(caption), resultado);
        if (bold) {
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
            edit->setFont(f);
        }
        form->addWidget(label, r, c * 2);
        form->addWidget(edit, r, c * 2 + 1);
    };
    resultadoCampo(edtBcIcms, "edtBcIcms", "BC ICMS", 0, 0);
    resultadoCampo(edtVrIcms, "edtVrIcms", "Valor ICMS", 0, 1);
    resultadoCampo(edtBcSt, "edtBcSt", "BC ST", 1, 0);
    resultadoCampo(edtVrSt, "edtVrSt", "Valor ST", 1, 1);
    resultadoCampo(edtFcpSt, "edtFcpSt", "FCP ST", 2, 0);
    resultadoCampo(edtVrBaseSt, "edtVrBaseSt", "Valor base para cálculo de ST", 2, 1, true);
    resultadoCampo(edtBcIpi, "edtBcIpi", "BC IPI", 3, 0);
    resultadoCampo(edtVrIpi, "edtVrIpi", "Valor IPI", 3, 1);
    resultadoCampo(edtVrCofins, "edtVrCofins", "Valor COFINS", 4, 0);
    resultadoCampo(edtVrPis, "edtVrPis", "Valor PIS", 4, 1);
    resultadoCampo(edtVrTotal, "edtVrTotal", "Vr Total + IPI + ST + FCP", 5, 1, true);
    // The note beside the total rather than on a line of its own: the page fits a 720 px screen.
    auto *nota =
        new QLabel(u8("*Valor da Base de Cálculo utilizado para calcular o imposto."), resultado);
    nota->setWordWrap(true);
    form->addWidget(nota, 5, 0, 1, 2);
    grid->addWidget(resultado, row++, 0, 1, 4);
    grid->setRowStretch(row, 1);

    const auto filtra = [this](QWidget *w) { w->installEventFilter(this); };
    for (QWidget *w :
         {static_cast<QWidget *>(edtCodProd), static_cast<QWidget *>(edtValorVenda),
          static_cast<QWidget *>(edtValorCompra), static_cast<QWidget *>(edtQuantidade),
          static_cast<QWidget *>(wwlckListaPreco), static_cast<QWidget *>(dblckPromoQtdCrit),
          static_cast<QWidget *>(btnPesquisar), static_cast<QWidget *>(wwlckCfop)})
        filtra(w);

    connect(btnPesquisar, &QPushButton::clicked, this, [this] { actPesquisarExecute(); });
    connect(actPesquisar, &QAction::triggered, this, [this] { actPesquisarExecute(); });
    connect(edtCodProd, &QLineEdit::returnPressed, this, [this] { edtCodProdExit(); });
    connect(cbbUnidade, &QComboBox::activated, this, [this] { cbbUnidadeChange(); });
    connect(chkLista, &QCheckBox::clicked, this, [this] { chkListaClick(); });
    connect(wwlckListaPreco, &QComboBox::activated, this, [this] { wwlckListaPrecoChange(); });
    connect(dblckPromoQtdCrit, &QComboBox::activated, this, [this] { dblckPromoQtdCritChange(); });
    connect(wwlckCfop, &QComboBox::activated, this, [this] { wwlckCfopChange(); });
    connect(btnCalcular, &QPushButton::clicked, this, [this] { btnCalcularClick(); });
    connect(cxbtnAjudaGS1, &QPushButton::clicked, this, [this] { cxbtnAjudaGS1Click(); });
}

void TfrmCalculadoraImpostos::buildMemoria(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    auto *filtros = new QHBoxLayout;
    auto *produto = new QGroupBox(QStringLiteral("Produto"), page);
    produto->setObjectName(QStringLiteral("grpProduto"));
    auto *produtoLayout = new QHBoxLayout(produto);
    edtProduto = campo(produto, "edtProduto");
    edtProduto->setPlaceholderText(u8("Código"));
    edtDescProduto = campo(produto, "edtDescProduto", true);
    edtDescProduto->setPlaceholderText(u8("Descrição"));
    btnPesquisaProd = new QPushButton(QStringLiteral("..."), produto);
    btnPesquisaProd->setObjectName(QStringLiteral("btnPesquisaProd"));
    btnClearFilial = new QPushButton(QStringLiteral("Limpar"), produto);
    btnClearFilial->setObjectName(QStringLiteral("btnClearFilial"));
    produtoLayout->addWidget(edtProduto);
    produtoLayout->addWidget(btnPesquisaProd);
    produtoLayout->addWidget(edtDescProduto, 1);
    produtoLayout->addWidget(btnClearFilial);

    grpFiltrosPedido = new QGroupBox(u8("Período de cálculo"), page);
    grpFiltrosPedido->setObjectName(QStringLiteral("grpFiltrosPedido"));
    auto *periodo = new QFormLayout(grpFiltrosPedido);
    dtpInicial = new QDateEdit(grpFiltrosPedido);
    dtpInicial->setObjectName(QStringLiteral("dtpInicial"));
    dtpFinal = new QDateEdit(grpFiltrosPedido);
    dtpFinal->setObjectName(QStringLiteral("dtpFinal"));
    for (QDateEdit *d : {dtpInicial, dtpFinal}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->installEventFilter(this);
    }
    periodo->addRow(QStringLiteral("Data Inicial:"), dtpInicial);
    periodo->addRow(QStringLiteral("Data Final:"), dtpFinal);
    btnBuscar = new QPushButton(QStringLiteral("Pesquisar"), page);
    btnBuscar->setObjectName(QStringLiteral("btnBuscar"));
    filtros->addWidget(produto, 1);
    filtros->addWidget(grpFiltrosPedido);
    filtros->addWidget(btnBuscar);
    layout->addLayout(filtros);

    memoria_ = new QStandardItemModel(0, int(std::size(colunasMemoria)), this);
    for (int c = 0; c < int(std::size(colunasMemoria)); ++c)
        memoria_->setHeaderData(c, Qt::Horizontal, u8(colunasMemoria[c].titulo));
    grdMemoria = new QTableView(page);
    grdMemoria->setObjectName(QStringLiteral("grdMemoria"));
    grdMemoria->setModel(memoria_);
    grdMemoria->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMemoria->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grdMemoria, 1);

    edtProduto->installEventFilter(this);
    connect(edtProduto, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text != text.toUpper()) {
            const int pos = edtProduto->cursorPosition();
            edtProduto->setText(text.toUpper());
            edtProduto->setCursorPosition(pos);
        }
    });
    connect(btnPesquisaProd, &QPushButton::clicked, this, [this] { btnPesquisaProdClick(); });
    connect(btnClearFilial, &QPushButton::clicked, this, [this] { btnClearFilialClick(); });
    connect(btnBuscar, &QPushButton::clicked, this, [this] { btnBuscarClick(); });
}

int TfrmCalculadoraImpostos::empresa() const
{
    return db::currentCompany();
}

void TfrmCalculadoraImpostos::FormShow()
{
    guarded([this] {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        PreencheComboFiliais(db_, app::lookupScope(db_, empresa(), user.userCode), true, cbbFilial);
        cbbFilial->setCurrentIndex(cbbFilial->count() > 1 ? 1 : cbbFilial->count() - 1);
    });
    pgcPrincipal->setCurrentIndex(0);
    dtpInicial->setDate(QDate::currentDate());
    dtpFinal->setDate(QDate::currentDate());
}

TfrmCalculadoraImpostos *TfrmCalculadoraImpostos::Cria(int codProduto, QWidget *parent)
{
    TfrmCalculadoraImpostos *form =
        ui::instanciaUnica<TfrmCalculadoraImpostos>(QStringLiteral("TfrmCalculadoraImpostos"));
    if (!form)
        form = new TfrmCalculadoraImpostos(parent);
    form->DefineProduto(codProduto);
    return form;
}

void TfrmCalculadoraImpostos::DefineProduto(int codProduto)
{
    if (codProduto <= 0)
        return;
    guarded([&] {
        edtCodProd->setText(stock::RetornaCodigoProdutoExibicao(db_, empresa(), codProduto));
    });
    edtCodProdExit();
}

void TfrmCalculadoraImpostos::Abre(int codProduto, QWidget *parent)
{
    QPointer<TfrmCalculadoraImpostos> form = Cria(codProduto, parent);
    // A normal window, centred on the screen and shown modally.
    form->setParent(nullptr);
    form->setWindowFlag(Qt::Window);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        form->move(screen->availableGeometry().center() - form->rect().center());
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    loop.exec();
}

void TfrmCalculadoraImpostos::closeEvent(QCloseEvent *event)
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmCalculadoraImpostos"), this);
    TfrmTempNewForm::closeEvent(event);
}

// --- Product

void TfrmCalculadoraImpostos::edtCodProdExit()
{
    guarded([this] {
        const QString code = edtCodProd->text().trimmed();
        if (!code.isEmpty()) {
            QSqlQuery q = db_.exec(
                QStringLiteral("SELECT COD_PROD, DESCRICAO, UNID, VR_COMPRA, VR_VENDA, COD_EMP,"
                               " FATOR, PE_QTD FROM CE_PRODUTOS"
                               " WHERE COD_EMP = ? AND FN_CODIGO_PRODUTO(COD_EMP, COD_PROD) = ?"),
                {empresa(), code});
            if (q.next()) {
                QVariantList row;
                for (int i = 0; i < 8; ++i)
                    row << q.value(i);
                q.finish();
                carregaProduto(row);
            } else {
                q.finish();
                MensagemSistema(QStringLiteral("Produto não cadastrado"), QStringLiteral("I"));
                edtCodProd->clear();
            }
        }
        if (edtCodProd->text().trimmed().isEmpty()) {
            edtProd->clear();
            edtValorCompra->clear();
            edtValorVenda->clear();
        }
    });
}

void TfrmCalculadoraImpostos::actPesquisarExecute()
{
    guarded([this] {
        const int filial = codigoAntesDoHifen(cbbFilial->currentText());
        const int code = pesquisaProduto ? pesquisaProduto(filial) : pesquisaPadrao(filial);
        if (code <= 0)
            return;
        edtCodProd->setText(stock::RetornaCodigoProdutoExibicao(db_, empresa(), code));
        QSqlQuery q = db_.exec(QStringLiteral("SELECT COD_PROD, DESCRICAO, UNID, VR_COMPRA,"
                                              " VR_VENDA, COD_EMP, FATOR, PE_QTD FROM CE_PRODUTOS"
                                              " WHERE COD_EMP = ? AND COD_PROD = ?"),
                               {empresa(), code});
        if (!q.next())
            return;
        QVariantList row;
        for (int i = 0; i < 8; ++i)
            row << q.value(i);
        q.finish();
        carregaProduto(row);
    });
}

void TfrmCalculadoraImpostos::produtoEscolhidoNaPesquisa(int codProd)
{
    escolhidoNaPesquisa_ = codProd;
}

int TfrmCalculadoraImpostos::pesquisaPadrao(int filial)
{
    QWidget *lookup = CriaFormPorNome(QStringLiteral("TF_tabProd"));
    if (!lookup) {
        MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
        return 0;
    }
    escolhidoNaPesquisa_ = 0;
    lookup->setProperty("Filial", filial);
    connect(lookup, SIGNAL(ProdutoSelecionado(int)), this, SLOT(produtoEscolhidoNaPesquisa(int)));
    lookup->setParent(nullptr);
    lookup->hide();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        lookup->move(screen->availableGeometry().center() - lookup->rect().center());
    lookup->setAttribute(Qt::WA_DeleteOnClose);
    lookup->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(lookup, &QObject::destroyed, &loop, &QEventLoop::quit);
    lookup->show();
    loop.exec();
    return escolhidoNaPesquisa_;
}

// Row: COD_PROD, DESCRICAO, UNID, VR_COMPRA, VR_VENDA, COD_EMP, FATOR, PE_QTD.
void TfrmCalculadoraImpostos::carregaProduto(const QVariantList &row)
{
    valorBaseUnitario_ = 0;
    precoVenda_ = 0;
    edtProd->setText(row.value(1).toString().trimmed());
    limpaResultados();
    cbbUnidade->setCurrentIndex(0);
    edtQuantidade->setText(QStringLiteral("1"));
    const double compra = row.value(3).toDouble();
    const double venda = row.value(4).toDouble();
    edtValorCompra->setText(formatFloat(formatoValor, compra));
    edtValorVenda->setText(formatFloat(formatoValor, venda));
    fator_ = row.value(6).toDouble();
    peQtd_ = row.value(7).toDouble();
    precoVenda_ = venda;

    carregaCfops();
    wwlckCfop->setCurrentIndex(-1);
    carregaTratamentos(wwlckCfop->count() > 0 ? wwlckCfop->itemData(0).toString() : QString());
    coloreLegendas();
    valorBaseUnitario_ = flagTratamento() == QLatin1String("S") ? compra : venda;
}

void TfrmCalculadoraImpostos::carregaCfops()
{
    wwlckCfop->clear();
    try {
        const int product =
            stock::RetornaCodigoProdutoInterno(db_, empresa(), edtCodProd->text().trimmed());
        QSqlQuery q = db_.exec(
            QStringLiteral("SELECT P.CFOP, (SELECT MIN(C.DESCRICAO) FROM TCFO C"
                           " WHERE C.COD_EMP = P.COD_EMP AND TRIM(C.COD_FISCAL) = TRIM(P.CFOP)),"
                           " P.UF FROM CE_PRODUTOS_TRIB P WHERE P.COD_EMP = ? AND P.COD_PROD = ?"
                           " ORDER BY P.CFOP, P.UF"),
            {empresa(), product});
        while (q.next()) {
            const QString cfop = q.value(0).toString().trimmed();
            const QString uf = q.value(2).toString().trimmed();
            wwlckCfop->addItem(cfop + QStringLiteral(" - ") + q.value(1).toString().trimmed() +
                                   QStringLiteral(" - ") + uf,
                               cfop);
            wwlckCfop->setItemData(wwlckCfop->count() - 1, uf, papelExtra);
        }
    } catch (const std::exception &e) {
        wwlckCfop->clear();
        MensagemSistema(QStringLiteral("Erro ao carregar CFOP do Produto. Msg Orig.: ") +
                            originalText(e),
                        QStringLiteral("E"));
    }
    wwlckCfop->setCurrentIndex(-1);
}

void TfrmCalculadoraImpostos::carregaTratamentos(const QString &cfop)
{
    wwlckTratFiscal->clear();
    try {
        QSqlQuery q = db_.exec(QStringLiteral("SELECT COD_TRAT_FISC, DESCRICAO, ICMS_ST_VR_COMPRA"
                                              " FROM NF_TRAT_FISC WHERE ATIVO = 'S'"
                                              " AND COD_EMP = ? AND TRIM(COD_FISCAL) = ?"
                                              " ORDER BY COD_TRAT_FISC"),
                               {empresa(), cfop.trimmed()});
        while (q.next()) {
            wwlckTratFiscal->addItem(q.value(0).toString() + QStringLiteral(" - ") +
                                         q.value(1).toString().trimmed(),
                                     q.value(0).toInt());
            wwlckTratFiscal->setItemData(wwlckTratFiscal->count() - 1,
                                         q.value(2).toString().trimmed(), papelExtra);
        }
    } catch (const std::exception &e) {
        wwlckTratFiscal->clear();
        MensagemSistema(QStringLiteral("Erro ao carregar Tratamento Fiscal. Msg Orig.: ") +
                            originalText(e),
                        QStringLiteral("E"));
    }
    wwlckTratFiscal->setCurrentIndex(-1);
}

// The flag of the chosen treatment, or of the first one listed when none is chosen yet.
QString TfrmCalculadoraImpostos::flagTratamento() const
{
    const int index = wwlckTratFiscal->currentIndex() >= 0 ? wwlckTratFiscal->currentIndex() : 0;
    return wwlckTratFiscal->count() > 0 ? wwlckTratFiscal->itemData(index, papelExtra).toString()
                                        : QString();
}

// The value the treatment works on is captioned red and bold.
void TfrmCalculadoraImpostos::coloreLegendas()
{
    const bool compra = flagTratamento() == QLatin1String("S");
    const auto marca = [](QLabel *label, bool destaque) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, destaque
                                             ? QColor(Qt::red)
                                             : QApplication::palette().color(QPalette::WindowText));
        label->setPalette(p);
        QFont f = label->font();
        f.setBold(destaque);
        label->setFont(f);
    };
    marca(lblValorCompra, compra);
    marca(lblValorVenda, !compra);
}

void TfrmCalculadoraImpostos::limpaResultados()
{
    for (QLineEdit *e : {edtBcIcms, edtVrIcms, edtBcSt, edtVrSt, edtFcpSt, edtVrBaseSt, edtBcIpi,
                         edtVrIpi, edtVrCofins, edtVrPis, edtVrTotal})
        e->clear();
}

// --- Unit, quantity, values

void TfrmCalculadoraImpostos::cbbUnidadeChange()
{
    const double quantidade = cbbUnidade->currentIndex() == 1   ? fator_
                              : cbbUnidade->currentIndex() == 2 ? peQtd_
                                                                : 1;
    edtQuantidade->setText(formatFloat(formatoQuantidade, quantidade));
}

void TfrmCalculadoraImpostos::edtQuantidadeExit()
{
    guarded([this] {
        if (edtQuantidade->text().trimmed().isEmpty())
            return;
        if (valor(edtQuantidade) == 0) {
            MensagemSistema(QStringLiteral("Necessário informar uma quantidade válida."),
                            QStringLiteral("I"));
            edtQuantidade->setFocus();
        }
    });
}

void TfrmCalculadoraImpostos::edtValorVendaExit()
{
    guarded([this] {
        if (edtValorVenda->text().trimmed().isEmpty())
            edtValorVenda->setText(QStringLiteral("0"));
        if (wwlckTratFiscal->currentIndex() >= 0 && flagTratamento() == QLatin1String("N"))
            valorBaseUnitario_ = valor(edtValorVenda);
    });
}

void TfrmCalculadoraImpostos::edtValorCompraExit()
{
    guarded([this] {
        if (edtValorCompra->text().trimmed().isEmpty())
            edtValorCompra->setText(QStringLiteral("0"));
        if (wwlckTratFiscal->currentIndex() >= 0 && flagTratamento() == QLatin1String("S"))
            valorBaseUnitario_ = valor(edtValorCompra);
    });
}

void TfrmCalculadoraImpostos::cxbtnAjudaGS1Click()
{
    MensagemSistema(u8("Valor utilizado no cálculo em vermelho, conforme parâmetro \"Utiliza "
                       "Valor de Compra para obter Base de Cálculo Programa DOVOZI\"."),
                    QStringLiteral("I"));
}

// --- Price list and promotion

void TfrmCalculadoraImpostos::chkListaClick()
{
    if (chkLista->isChecked()) {
        if (edtCodProd->text().trimmed().isEmpty()) {
            MensagemSistema(QStringLiteral("Necessário selecionar um produto!"),
                            QStringLiteral("I"));
            edtCodProd->setFocus();
            chkLista->setChecked(false);
            return;
        }
        vendaAntesDaLista_ = edtValorVenda->text();
        wwlckListaPreco->setEnabled(true);
        dblckPromoQtdCrit->setEnabled(true);
        carregaListas();
        lblValorVenda->setText(QStringLiteral("Valor Venda Lista"));
        edtValorVenda->setText(QStringLiteral("0,00"));
        return;
    }
    wwlckListaPreco->setEnabled(false);
    dblckPromoQtdCrit->setEnabled(false);
    lblValorVenda->setText(u8("Valor Venda Padrão"));
    // The sale value shown before the list was chosen comes back.
    edtValorVenda->setText(vendaAntesDaLista_);
}

void TfrmCalculadoraImpostos::carregaListas()
{
    wwlckListaPreco->clear();
    dblckPromoQtdCrit->clear();
    try {
        const int product =
            stock::RetornaCodigoProdutoInterno(db_, empresa(), edtCodProd->text().trimmed());
        QSqlQuery q = db_.exec(
            QStringLiteral("SELECT I.COD_LSTPRC, L.DESCRICAO, I.VR_VENDA FROM VD_LISTAPRECO_ITEM I"
                           " INNER JOIN VD_LISTAPRECO L ON (L.COD_EMP = I.COD_EMP"
                           " AND L.COD_LSTPRC = I.COD_LSTPRC)"
                           " WHERE I.COD_EMP = ? AND I.COD_PROD = ? AND L.ATIVO = 'S'"
                           " ORDER BY I.COD_LSTPRC"),
            {empresa(), product});
        while (q.next()) {
            const double preco = q.value(2).toDouble();
            wwlckListaPreco->addItem(q.value(0).toString().trimmed() + QStringLiteral(" - ") +
                                         q.value(1).toString().trimmed() + QStringLiteral(" - ") +
                                         formatFloat(formatoValor, preco),
                                     q.value(0).toString().trimmed());
            wwlckListaPreco->setItemData(wwlckListaPreco->count() - 1, preco, papelExtra);
        }
    } catch (const std::exception &e) {
        wwlckListaPreco->clear();
        MensagemSistema(QStringLiteral("Erro ao carregar listas de preço. Msg Orig.: ") +
                            originalText(e),
                        QStringLiteral("E"));
    }
    wwlckListaPreco->setCurrentIndex(-1);
}

void TfrmCalculadoraImpostos::wwlckListaPrecoChange()
{
    lblValorVenda->setText(QStringLiteral("Valor Venda Lista"));
    if (wwlckListaPreco->currentIndex() >= 0)
        edtValorVenda->setText(
            formatFloat(formatoValor, wwlckListaPreco->currentData(papelExtra).toDouble()));
}

void TfrmCalculadoraImpostos::wwlckListaPrecoExit()
{
    carregaPromocoes();
}

void TfrmCalculadoraImpostos::dblckPromoQtdCritEnter()
{
    carregaPromocoes();
}

void TfrmCalculadoraImpostos::carregaPromocoes()
{
    dblckPromoQtdCrit->clear();
    if (wwlckListaPreco->currentIndex() < 0)
        return;
    try {
        const int product =
            stock::RetornaCodigoProdutoInterno(db_, empresa(), edtCodProd->text().trimmed());
        const double quantidade = valor(edtQuantidade);
        QSqlQuery q =
            db_.exec(QStringLiteral("SELECT SEQ, VLR_VENDA, QTD_MIN, QTD_MAX, PERC_DESCONTO"
                                    " FROM VD_LISTAPRECO_ITEMQTD"
                                    " WHERE COD_EMP = ? AND COD_LSTPRC = ? AND COD_PROD = ?"
                                    " AND COALESCE(QTD_MIN, 99999.00) <= ?"
                                    " AND COALESCE(QTD_MAX, 99999.00) >= ?"
                                    " ORDER BY VLR_VENDA DESC"),
                     {empresa(), wwlckListaPreco->currentData().toString(), product, quantidade,
                      quantidade});
        while (q.next()) {
            const double preco = q.value(1).toDouble();
            const QString maximo = q.value(3).isNull() ? QStringLiteral("9999.99")
                                                       : formatFloat(QStringLiteral("#,##0.000"),
                                                                     q.value(3).toDouble());
            dblckPromoQtdCrit->addItem(
                formatFloat(formatoValor, preco) + QStringLiteral(" (") +
                    formatFloat(QStringLiteral("#,##0.000"), q.value(2).toDouble()) +
                    QStringLiteral(" a ") + maximo + QLatin1Char(')'),
                preco);
            dblckPromoQtdCrit->setItemData(dblckPromoQtdCrit->count() - 1, q.value(0), papelExtra);
        }
    } catch (const std::exception &e) {
        dblckPromoQtdCrit->clear();
        MensagemSistema(
            QStringLiteral("Erro ao pesquisar Promoção da Lista de Preço. Msg Orig.: ") +
                originalText(e),
            QStringLiteral("E"));
    }
    dblckPromoQtdCrit->setCurrentIndex(-1);
}

void TfrmCalculadoraImpostos::dblckPromoQtdCritChange()
{
    if (dblckPromoQtdCrit->currentIndex() < 0)
        return;
    const double preco = dblckPromoQtdCrit->currentData().toDouble();
    if (preco > 0)
        edtValorVenda->setText(formatFloat(formatoValor, preco));
}

// --- Fiscal line and treatment

void TfrmCalculadoraImpostos::wwlckCfopChange()
{
    carregaTratamentos(wwlckCfop->currentIndex() >= 0 ? wwlckCfop->currentData().toString()
                                                      : QString());
    coloreLegendas();
}

// --- Calculation

bool TfrmCalculadoraImpostos::validaCalculo()
{
    const auto recusa = [](const char *text, QWidget *focus) {
        MensagemSistema(u8(text), QStringLiteral("I"));
        if (focus)
            focus->setFocus();
        return false;
    };
    if (cbbFilial->currentIndex() < 0)
        return recusa("Necessário selecionar uma Filial.", cbbFilial);
    if (edtCodProd->text().trimmed().isEmpty())
        return recusa("Necessário selecionar um Produto.", edtCodProd);
    if (wwlckCfop->currentIndex() < 0)
        return recusa("Necessário selecionar CFOP do produto.", wwlckCfop);
    if (wwlckTratFiscal->currentIndex() < 0)
        return recusa("Necessário selecionar o Tratamento Fiscal.", wwlckTratFiscal);
    if (flagTratamento() == QLatin1String("S")) {
        if (valor(edtValorCompra) == 0)
            return recusa("Valor de Compra não pode ser 0.", nullptr);
    } else if (valor(edtValorVenda) == 0) {
        return recusa("Valor de Venda não pode ser 0.", nullptr);
    }
    return true;
}

void TfrmCalculadoraImpostos::btnCalcularClick()
{
    guarded([this] {
        if (!validaCalculo())
            return;
        const double q = valor(edtQuantidade);
        const double v = valor(edtValorVenda);
        const bool compra = flagTratamento() == QLatin1String("S");
        const double b = compra ? valor(edtValorCompra) : v;
        const QString unidade = cbbUnidade->currentIndex() == 1   ? QStringLiteral("C")
                                : cbbUnidade->currentIndex() == 2 ? QStringLiteral("E")
                                                                  : QStringLiteral("P");
        double totalBase = b * q;
        double totalVenda = v * q;
        QString lista;
        if (chkLista->isChecked()) {
            const double promocao = dblckPromoQtdCrit->currentIndex() >= 0
                                        ? dblckPromoQtdCrit->currentData().toDouble()
                                        : 0.0;
            const double precoLista = wwlckListaPreco->currentIndex() >= 0
                                          ? wwlckListaPreco->currentData(papelExtra).toDouble()
                                          : 0.0;
            const double p = promocao > 0 ? promocao : precoLista > 0 ? precoLista : 0.0;
            // Neither the promotion nor the list is priced: there is no sale value to work on.
            if (!(p > 0)) {
                MensagemSistema(u8("Valor de Venda não pode ser 0."), QStringLiteral("I"));
                return;
            }
            lista = wwlckListaPreco->currentIndex() >= 0 ? wwlckListaPreco->currentData().toString()
                                                         : QString();
            totalVenda = p * q;
            totalBase = compra && !edtValorCompra->text().trimmed().isEmpty()
                            ? valor(edtValorCompra) * q
                            : p * q;
        }

        const int filial = codigoAntesDoHifen(cbbFilial->currentText());
        const int produto =
            stock::RetornaCodigoProdutoInterno(db_, empresa(), edtCodProd->text().trimmed());
        const int tratamento = wwlckTratFiscal->currentData().toInt();
        const QString cfop = wwlckCfop->currentData().toString().trimmed();
        const QString uf = wwlckCfop->currentData(papelExtra).toString().trimmed();
        double bcSt = 0, vrSubst = 0, vrTotal = 0, bcIcms = 0, vrIcms = 0, vrPis = 0, vrCofins = 0,
               bcIpi = 0, vrIpi = 0, vrFcpSt = 0, aliqIcms = 0, aliqSt = 0, aliqIpi = 0,
               aliqPis = 0, aliqCofins = 0, aliqFcp = 0;
        const bool calculou = invoicing::CalculaSTCalculadoraImp(
            db_, empresa(), filial, produto, tratamento, rgPessoaItens->checkedId(),
            rgContribuinteItens->checkedId(), cfop, uf, totalBase, q, bcSt, vrSubst, vrTotal,
            bcIcms, vrIcms, vrPis, vrCofins, bcIpi, vrIpi, vrFcpSt, aliqIcms, aliqSt, aliqIpi,
            aliqPis, aliqCofins, aliqFcp, totalVenda);
        // A failed computation has shown its message: no results and nothing kept.
        if (!calculou) {
            limpaResultados();
            return;
        }
        const auto mostra = [](QLineEdit *e, double value) {
            e->setText(formatFloat(formatoValor, value));
        };
        mostra(edtBcIcms, bcIcms);
        mostra(edtVrIcms, vrIcms);
        mostra(edtVrCofins, vrCofins);
        mostra(edtVrPis, vrPis);
        mostra(edtBcIpi, bcIpi);
        mostra(edtVrIpi, vrIpi);
        mostra(edtVrBaseSt, totalBase);
        mostra(edtBcSt, bcSt);
        mostra(edtVrSt, vrSubst);
        mostra(edtFcpSt, vrFcpSt);
        mostra(edtVrTotal, vrTotal);

        if (!invoicing::InsereMemoriaCalculo(
                db_, empresa(), produto, tratamento, lista, cfop, unidade, q, valor(edtValorCompra),
                v, totalBase, vrSubst, vrTotal, valor(edtBcIcms), valor(edtVrIcms), valor(edtBcSt),
                valor(edtBcIpi), valor(edtVrIpi), valor(edtVrCofins), valor(edtVrPis),
                valor(edtFcpSt), aliqIcms, aliqSt, aliqIpi, aliqPis, aliqCofins, aliqFcp))
            MensagemSistema(u8("ERRO ao incluir a memória de cálculo."), QStringLiteral("E"));
    });
}

// --- History

void TfrmCalculadoraImpostos::edtProdutoExit()
{
    const QString code = edtProduto->text().trimmed();
    if (code.isEmpty())
        return;
    try {
        QSqlQuery q = db_.exec(QStringLiteral("SELECT FN_CODIGO_PRODUTO(COD_EMP, COD_PROD),"
                                              " DESCRICAO FROM CE_PRODUTOS"
                                              " WHERE COD_EMP = ? AND FN_CODIGO_PRODUTO(COD_EMP,"
                                              " COD_PROD) = ?"),
                               {empresa(), code});
        if (q.next()) {
            edtProduto->setText(q.value(0).toString().trimmed());
            edtDescProduto->setText(q.value(1).toString().trimmed());
        } else {
            MensagemSistema(QStringLiteral("Produto não encontrado."), QStringLiteral("I"));
        }
    } catch (const std::exception &e) {
        MensagemSistema(
            QStringLiteral("Erro ao realizar busca pelo produto selecionado! Msg. Original: ") +
                originalText(e),
            QStringLiteral("E"));
    }
}

void TfrmCalculadoraImpostos::btnPesquisaProdClick()
{
    guarded([this] {
        const int code = pesquisaProduto ? pesquisaProduto(0) : pesquisaPadrao(0);
        if (code <= 0)
            return;
        edtProduto->setText(stock::RetornaCodigoProdutoExibicao(db_, empresa(), code));
        edtDescProduto->setText(
            app::DescricaoProduto(db_, empresa(), code).value_or(QString()).trimmed());
    });
}

void TfrmCalculadoraImpostos::btnClearFilialClick()
{
    edtProduto->clear();
    edtDescProduto->clear();
}

void TfrmCalculadoraImpostos::grpFiltrosPedidoExit()
{
    if (dtpFinal->date() < dtpInicial->date()) {
        MensagemSistema(QStringLiteral("Data inicial não pode ser maior que data final."),
                        QStringLiteral("I"));
        dtpInicial->setFocus();
    }
}

void TfrmCalculadoraImpostos::btnBuscarClick()
{
    memoria_->removeRows(0, memoria_->rowCount());
    try {
        const QString code = edtProduto->text().trimmed();
        const db::RowSet rows = invoicing::SP_ERP_CONS_MEMORIA_CALCULO_IMPOSTOS(
            db_, empresa(),
            code.isEmpty()
                ? std::nullopt
                : std::optional<int>(stock::RetornaCodigoProdutoInterno(db_, empresa(), code)),
            dtpInicial->date(), dtpFinal->date());
        for (qsizetype r = 0; r < rows.size(); ++r) {
            QList<QStandardItem *> items;
            for (const Coluna &c : colunasMemoria) {
                const QString field = QLatin1String(c.campo);
                auto *item = new QStandardItem(textoMemoria(field, rows.value(r, field)));
                if (field != QLatin1String("DESC_PRODUTO") && field != QLatin1String("USUARIO") &&
                    !field.startsWith(QLatin1String("DESC")) &&
                    field != QLatin1String("TRATAMENTO"))
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                items << item;
            }
            memoria_->appendRow(items);
        }
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Erro ao pesquisar a memória de cálculo! Msg Orig.: ") +
                            originalText(e),
                        QStringLiteral("E"));
    }
}

// --- Events

bool TfrmCalculadoraImpostos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        (watched == edtValorCompra || watched == edtValorVenda || watched == edtQuantidade)) {
        // Only digits, the comma and backspace are typed into the numbers.
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit() &&
            text != QLatin1String(","))
            return true;
    }
    // Leaving a field for a message box or another window is no exit.
    const auto saida = [event] {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    };
    // The keyboard flow goes from the lookup button to the CFOP and on to the treatment.
    const auto tabulacao = [event] {
        return static_cast<QFocusEvent *>(event)->reason() == Qt::TabFocusReason;
    };
    if (event->type() == QEvent::FocusOut && saida()) {
        if (watched == edtCodProd)
            edtCodProdExit();
        else if (watched == edtValorVenda)
            edtValorVendaExit();
        else if (watched == edtValorCompra)
            edtValorCompraExit();
        else if (watched == edtQuantidade)
            edtQuantidadeExit();
        else if (watched == wwlckListaPreco)
            wwlckListaPrecoExit();
        else if (watched == edtProduto)
            edtProdutoExit();
        else if (watched == btnPesquisar && tabulacao())
            wwlckCfop->setFocus();
        else if (watched == wwlckCfop && tabulacao())
            wwlckTratFiscal->setFocus();
        else if ((watched == dtpInicial || watched == dtpFinal) &&
                 !grpFiltrosPedido->isAncestorOf(QApplication::focusWidget()))
            grpFiltrosPedidoExit();
    }
    if (event->type() == QEvent::FocusIn && watched == dblckPromoQtdCrit)
        dblckPromoQtdCritEnter();
    return TfrmTempNewForm::eventFilter(watched, event);
}

void registerTaxCalculatorWindow()
{
    registerFormClass(
        QStringLiteral("TfrmCalculadoraImpostos"),
        ui::fabricaInstanciaUnica(QStringLiteral("TfrmCalculadoraImpostos"),
                                  []() -> QWidget * { return new TfrmCalculadoraImpostos(); }));
}

} // namespace tarvo::catalogue
