#include "catalogue/ui/rptrel_consistencia_fiscal.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/band_report.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_frame.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::catalogue {

namespace {

using report::Align;
using report::Band;
using report::Font;
using ui::guarded;

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

const QString kMascara = QStringLiteral("#,0.00;-#,0.00");
const QColor kCinza(234, 234, 234);

Font fonte(double size, bool negrito = false)
{
    Font f;
    f.pointSize = size;
    f.bold = negrito;
    return f;
}

QVariant campo(const db::RowSet &rows, qsizetype i, const char *name)
{
    return rows.value(i, QLatin1String(name));
}

QString texto(const db::RowSet &rows, qsizetype i, const char *name)
{
    return campo(rows, i, name).toString().trimmed();
}

QString numero(const db::RowSet &rows, qsizetype i, const char *name)
{
    const QVariant v = campo(rows, i, name);
    return v.isNull() ? QString() : formatFloat(kMascara, v.toDouble());
}

// A criticism prints its own line breaks.
QString critica(const db::RowSet &rows, qsizetype i, const char *name)
{
    QString text = texto(rows, i, name);
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The fifteen column places of a tax group's rows (A4 landscape, 277 mm wide); the ICMS group
// fills them all, IPI and PIS/COFINS the first three and then from the fifth.
struct Lugar {
    double x;
    double largura;
};
constexpr Lugar kLugares[15] = {{0, 20},   {21, 12},  {34, 8},   {43, 57},  {101, 14},
                                {116, 16}, {133, 17}, {151, 15}, {167, 17}, {185, 15},
                                {201, 14}, {216, 14}, {231, 15}, {247, 15}, {263, 14}};

QString titulo(int i)
{
    return QStringLiteral("H%1").arg(i + 1);
}

QString valor(int i)
{
    return QStringLiteral("V%1").arg(i + 1);
}

// The column titles and values of a row by its tax group.
void colunasDoImposto(const db::RowSet &rows, qsizetype i, report::Row &row)
{
    const QString imposto = texto(rows, i, "IMPOSTO");
    QList<QPair<int, QPair<QString, QString>>> colunas;
    const auto col = [&](int lugar, const QString &cabecalho, const QString &conteudo) {
        colunas.append({lugar, {cabecalho, conteudo}});
    };
    const bool comColunas =
        imposto == impostoIcms() || imposto == impostoIpi() || imposto == impostoPisCofins();
    if (comColunas) {
        row.insert(QStringLiteral("TITULO"), QStringLiteral("Tributação - ") + imposto);
        col(0, QStringLiteral("Registro"), texto(rows, i, "TIPO"));
        col(1, QStringLiteral("CFOP"), texto(rows, i, "CFOP"));
        col(2, QStringLiteral("UF"), texto(rows, i, "UF"));
    } else {
        row.insert(QStringLiteral("TITULO"), imposto);
    }
    if (imposto == impostoIcms()) {
        const QString codigo = texto(rows, i, "COD_FISCAL");
        const QString descricao = texto(rows, i, "DESCRICAO_FIS");
        col(3, QStringLiteral("Texto Fiscal"),
            codigo.isEmpty() ? descricao : codigo + QStringLiteral(" - ") + descricao);
        col(4, QStringLiteral("CST ICMS"), texto(rows, i, "CST_ICMS"));
        col(5, u8("Alíq. ICMS"), numero(rows, i, "ALIQ_ICMS"));
        col(6, QStringLiteral("Red. Base ICMS"), numero(rows, i, "RED_BASE_ICMS"));
        col(7, QStringLiteral("   MVA   "), numero(rows, i, "MVA"));
        col(8, u8("Alíq. ICMS ST"), numero(rows, i, "ALIQ_ICMS_ST"));
        col(9, QStringLiteral("% Diferim."), numero(rows, i, "PERC_DIFERIMENTO"));
        col(10, QStringLiteral("CFOP Aux."), texto(rows, i, "CFOP_AUX"));
        col(11, QStringLiteral("Mod BC ICMS"), texto(rows, i, "MOD_BC_ICMS"));
        col(12, QStringLiteral("Mod BC ICMS ST"), texto(rows, i, "MOD_BC_ICMS_ST"));
        col(13, QStringLiteral("Vlr. Pauta ICMS"), numero(rows, i, "VLR_PAUTA_ICMS_INTERNA"));
        col(14, QStringLiteral("Vlr. Pauta ICMS ST"), numero(rows, i, "VLR_PAUTA_ICMS_ST"));
        row.insert(QStringLiteral("CRITICA"), critica(rows, i, "CRITICA_ICMS"));
    } else if (imposto == impostoIpi()) {
        col(4, QStringLiteral("CST IPI"), texto(rows, i, "CST_IPI"));
        col(5, u8("Alíq. IPI"), numero(rows, i, "ALIQ_IPI"));
        col(6, QStringLiteral("IPI p/ pauta"), numero(rows, i, "VR_PAUTA"));
        col(7, QStringLiteral("Qtd. Trib."), numero(rows, i, "QTD_TRIB"));
        col(8, QStringLiteral("Unid. Trib."), texto(rows, i, "UNID_TRIB"));
        row.insert(QStringLiteral("CRITICA"), critica(rows, i, "CRITICA_IPI"));
    } else if (imposto == impostoPisCofins()) {
        col(4, QStringLiteral("CST COFINS"), texto(rows, i, "CST_COFINS"));
        col(5, u8("Alíq. COFINS"), numero(rows, i, "ALIQ_COFINS"));
        col(6, QStringLiteral("CST PIS"), texto(rows, i, "CST_PIS"));
        col(7, u8("Alíq. PIS"), numero(rows, i, "ALIQ_PIS"));
        row.insert(QStringLiteral("CRITICA"), critica(rows, i, "CRITICA_PIS_COFINS"));
    } else if (imposto == impostoNcm()) {
        row.insert(QStringLiteral("CRITICA"), critica(rows, i, "CRITICA_NCM"));
    } else {
        row.insert(QStringLiteral("CRITICA"), critica(rows, i, "CRITICA_INVENTARIO"));
    }
    for (const auto &[lugar, textos] : colunas) {
        row.insert(titulo(lugar), textos.first);
        row.insert(valor(lugar), textos.second);
    }
}

// The lines of the header below the titles: caption at x, value after it.
void rotulo(Band &band, double x, double y, const QString &caption, const QString &value)
{
    band.text(x, y, caption, fonte(8, true)).text(x + 22, y, value, fonte(8));
}

report::Row linhaDoRelatorio(const db::RowSet &rows, qsizetype i)
{
    report::Row row;
    for (qsizetype c = 0; c < rows.columns.size(); ++c)
        row.insert(rows.columns.at(c), rows.rows.at(i).value(c));
    return row;
}

} // namespace

QString ConsistenciaFiscalTitulo()
{
    return u8(":: Consistência de Tributação dos Produtos ::");
}

QString ConsistenciaCodigoBarrasTitulo()
{
    return u8(":: Consistência de Código de Barras ::");
}

report::Document ImprimeConsistenciaFiscal(const db::RowSet &rows,
                                           const ConsistenciaFiscalLabels &labels)
{
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    const double largura = 277;
    const Font titulos = fonte(7, true);
    const Font valores = fonte(7);

    Band &cabecalho = r.pageHeader();
    cabecalho.height(27)
        .text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), fonte(9, true))
        .pageNumber(200, 0, 77, QStringLiteral("Página     : %1"), Align::Right, fonte(8))
        .text(0, 5, ConsistenciaFiscalTitulo(), fonte(11, true), Align::Center, largura)
        .text(200, 5,
              QStringLiteral("Emissão    : ") +
                  labels.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
              fonte(8), Align::Right, 77);
    rotulo(cabecalho, 0, 11, QStringLiteral("Usuário    :"), labels.usuario);
    rotulo(cabecalho, 140, 11, QStringLiteral("Situação   :"), labels.situacao);
    rotulo(cabecalho, 0, 15, QStringLiteral("Classe    :"), labels.classe);
    rotulo(cabecalho, 140, 15, QStringLiteral("NCM       :"), labels.ncm);
    rotulo(cabecalho, 0, 19, QStringLiteral("Imposto   :"), labels.imposto);
    rotulo(cabecalho, 140, 19, QStringLiteral("Outras     :"), labels.outras);
    cabecalho.line(0, 25, largura, 25);

    // A product, kept together on a page.
    r.setGroup(QStringLiteral("COD_PROD")).keepTogether = true;
    r.groupHeader()
        .height(10)
        .text(0, 1, QStringLiteral("Código"), titulos)
        .text(18, 1, QStringLiteral("Descrição"), titulos)
        .text(100, 1, QStringLiteral("Unid."), titulos)
        .text(112, 1, QStringLiteral("NCM"), titulos)
        .text(135, 1, QStringLiteral("Cód. de Barras"), titulos)
        .text(170, 1, QStringLiteral("Tipo do Item"), titulos)
        .text(225, 1, QStringLiteral("C.C. Inventário"), titulos)
        .field(0, 5, 17, QStringLiteral("COD_PROD"), QString(), Align::Left, fonte(8, true))
        .field(18, 5, 81, QStringLiteral("DESCRICAO"), QString(), Align::Left, fonte(8, true))
        .field(100, 5, 11, QStringLiteral("UNID"), QString(), Align::Left, valores)
        .field(112, 5, 22, QStringLiteral("NBM"), QString(), Align::Left, valores)
        .field(135, 5, 34, QStringLiteral("COD_BARRAS"), QString(), Align::Left, valores)
        .field(170, 5, 54, QStringLiteral("TIPO_ITEM_TEXTO"), QString(), Align::Left, valores)
        .field(225, 5, 52, QStringLiteral("INVENTARIO"), QString(), Align::Left, valores);

    // A tax inside it: its own titles.
    report::GroupLevel &imposto = r.addGroup(QStringLiteral("IMPOSTO"));
    imposto.header.height(9).field(0, 0.5, 100, QStringLiteral("TITULO"), QString(), Align::Left,
                                   fonte(8, true));
    for (int i = 0; i < 15; ++i)
        imposto.header.field(kLugares[i].x, 4.5, kLugares[i].largura, titulo(i), QString(),
                             Align::Left, titulos);

    Band &detalhe = r.detail();
    detalhe.height(8.5).shade(0, 0, largura, 8.5, true, kCinza);
    for (int i = 0; i < 15; ++i)
        detalhe.field(kLugares[i].x, 0.3, kLugares[i].largura, valor(i), QString(), Align::Left,
                      valores);
    detalhe.memo(0, 4.3, largura, QStringLiteral("CRITICA"), valores);

    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row = linhaDoRelatorio(rows, i);
        row.insert(QStringLiteral("TIPO_ITEM_TEXTO"), textoTipoItem(texto(rows, i, "TIPO_ITEM")));
        colunasDoImposto(rows, i, row);
        run.addRow(row);
    }
    return run.finish();
}

report::Document ImprimeConsistenciaCodigoBarras(const db::RowSet &rows,
                                                 const ConsistenciaFiscalLabels &labels)
{
    report::BandReport r(report::PageSetup::a4());
    const double largura = 190;
    const Font titulos = fonte(8, true);
    const Font valores = fonte(8);

    Band &cabecalho = r.pageHeader();
    cabecalho.height(23)
        .text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), fonte(9, true))
        .pageNumber(120, 0, 70, QStringLiteral("Página     : %1"), Align::Right, fonte(8))
        .text(0, 5, ConsistenciaCodigoBarrasTitulo(), fonte(11, true), Align::Center, largura)
        .text(120, 5,
              QStringLiteral("Emissão    : ") +
                  labels.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
              fonte(8), Align::Right, 70);
    rotulo(cabecalho, 0, 11, QStringLiteral("NCM       :"), labels.ncm);
    rotulo(cabecalho, 100, 11, QStringLiteral("Usuário    :"), labels.usuario);
    rotulo(cabecalho, 0, 15, QStringLiteral("Classe    :"), labels.classe);
    rotulo(cabecalho, 100, 15, QStringLiteral("Situação   :"), labels.situacao);
    cabecalho.line(0, 21, largura, 21);

    r.setGroup(QStringLiteral("SETOR_ESTOQUE"));
    r.groupHeader()
        .height(11)
        .text(0, 1, QStringLiteral("Setor de Estoque:"), titulos)
        .field(28, 1, 120, QStringLiteral("DESC_SETEST"), QString(), Align::Left, titulos)
        .text(0, 6, QStringLiteral("Produto"), titulos)
        .text(110, 6, QStringLiteral("Unid."), titulos)
        .text(125, 6, QStringLiteral("NCM"), titulos)
        .text(150, 6, QStringLiteral("Cód. de Barras"), titulos)
        .line(0, 10.5, largura, 10.5);

    r.detail()
        .height(4.5)
        .shade(0, 0, largura, 4.5, true, kCinza)
        .field(0, 0.5, 15, QStringLiteral("COD_PROD"), QString(), Align::Right, valores)
        .field(17, 0.5, 92, QStringLiteral("DESCRICAO"), QString(), Align::Left, valores)
        .field(110, 0.5, 14, QStringLiteral("UNID"), QString(), Align::Left, valores)
        .field(125, 0.5, 24, QStringLiteral("NBM"), QString(), Align::Left, valores)
        .field(150, 0.5, 40, QStringLiteral("CODBARRAS"), QString(), Align::Left, valores);

    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i)
        run.addRow(linhaDoRelatorio(rows, i));
    return run.finish();
}

// --- The window

namespace {

QButtonGroup *radios(QWidget *owner, QGroupBox *box, const QStringList &captions, int checked)
{
    auto *group = new QButtonGroup(owner);
    auto *layout = new QHBoxLayout(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(captions.at(i), box);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    group->button(checked)->setChecked(true);
    return group;
}

} // namespace

TrptrelConsistenciaFiscal::TrptrelConsistenciaFiscal(QWidget *parent)
    : TrptrelConsistenciaFiscal(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TrptrelConsistenciaFiscal::TrptrelConsistenciaFiscal(db::Database &db, QWidget *parent)
    : QDialog(parent), db_(db)
{
    consistencia = [this](const PRC_ERP_CONSISTENCIA_TRIB_Args &args) {
        return PRC_ERP_CONSISTENCIA_TRIB(db_, args);
    };
    validaGtin = [this](const PRC_ERP_VALIDA_GTIN_Args &args) {
        return PRC_ERP_VALIDA_GTIN(db_, args);
    };
    setObjectName(QStringLiteral("rptrelConsistenciaFiscal"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);

    auto *boxSit = new QGroupBox(u8("Situação"), this);
    wwrdgSit =
        radios(this, boxSit,
               {QStringLiteral("Ativos"), QStringLiteral("Inativos"), QStringLiteral("Ambos")}, 0);
    auto *boxClasse = new QGroupBox(QStringLiteral("Filtrar por classe"), this);
    wwrdgFiltrarClasse = radios(this, boxClasse, {QStringLiteral("Sim"), u8("Não")}, 1);
    cbbClasse = new QComboBox(this);
    cbbClasse->setObjectName(QStringLiteral("cbbClasse"));
    auto *boxNcm = new QGroupBox(QStringLiteral("Filtrar por NCM"), this);
    wwrdgFiltrarNCM = radios(this, boxNcm, {QStringLiteral("Sim"), u8("Não")}, 1);
    dbNCM = new QLineEdit(this);
    dbNCM->setObjectName(QStringLiteral("dbNCM"));
    dbNCM->setMaxLength(8);
    dbNCM->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), dbNCM));
    auto *boxTipo = new QGroupBox(u8("Consistência"), this);
    wwrdgTipoValidacao =
        radios(this, boxTipo, {u8("Código de barras"), QStringLiteral("Fiscal")}, 1);

    auto *boxValidacoes = new QGroupBox(u8("Validações"), this);
    auto *boxImposto = new QGroupBox(QStringLiteral("Imposto"), boxValidacoes);
    auto *boxOutras = new QGroupBox(QStringLiteral("Outras"), boxValidacoes);
    chkImpostoICMS = new QCheckBox(QStringLiteral(" ICMS"), boxImposto);
    chkImpostoIPI = new QCheckBox(QStringLiteral(" IPI"), boxImposto);
    chkImpostoPISCOFINS = new QCheckBox(QStringLiteral(" PIS/COFINS"), boxImposto);
    chkNCM = new QCheckBox(QStringLiteral("NCM"), boxOutras);
    chkInventario = new QCheckBox(u8("C.C. Inventário"), boxOutras);
    auto *impostoLayout = new QVBoxLayout(boxImposto);
    for (QCheckBox *box : {chkImpostoICMS, chkImpostoIPI, chkImpostoPISCOFINS}) {
        box->setChecked(true);
        impostoLayout->addWidget(box);
    }
    auto *outrasLayout = new QVBoxLayout(boxOutras);
    for (QCheckBox *box : {chkNCM, chkInventario}) {
        box->setChecked(true);
        outrasLayout->addWidget(box);
    }
    auto *validacoesLayout = new QHBoxLayout(boxValidacoes);
    validacoesLayout->addWidget(boxImposto);
    validacoesLayout->addWidget(boxOutras);

    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnAjuda = new QPushButton(QStringLiteral("Ajuda"), this);
    btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { guarded([this] { actImprimirExecute(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnAjuda, &QPushButton::clicked, this, [this] { guarded([this] { Ajuda(); }); });
    auto *help = new QAction(this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(help, &QAction::triggered, this, [this] { guarded([this] { Ajuda(); }); });
    addAction(help);

    connect(wwrdgFiltrarClasse, &QButtonGroup::idClicked, this,
            [this] { wwrdgFiltrarClasseClick(); });
    connect(wwrdgFiltrarNCM, &QButtonGroup::idClicked, this, [this] { wwrdgFiltrarNCMClick(); });
    connect(wwrdgTipoValidacao, &QButtonGroup::idClicked, this,
            [this] { wwrdgTipoValidacaoClick(); });

    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setSizeGripEnabled(false);
    stbPainel0 = new QLabel(this);
    stbPrincipal->addWidget(stbPainel0, 1);
    auto *unit = new QLabel(QStringLiteral("UR_rptrelConsistenciaFiscal"), this);
    stbPrincipal->addPermanentWidget(unit);
    ui::hideInternalNamePanel(unit);
    ui::addUserPanel(stbPrincipal);

    auto *grid = new QGridLayout;
    grid->addWidget(boxSit, 0, 0, 1, 2);
    grid->addWidget(boxClasse, 1, 0);
    grid->addWidget(cbbClasse, 1, 1);
    grid->addWidget(boxNcm, 2, 0);
    grid->addWidget(dbNCM, 2, 1);
    grid->addWidget(boxTipo, 3, 0, 1, 2);
    grid->addWidget(boxValidacoes, 4, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // The frame's order: the window's own buttons, then Ajuda, then Fechar.
    buttons->addWidget(btnImprimir);
    buttons->addWidget(btnAjuda);
    buttons->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    ui::applyStandardIcons(this);
    layout->addWidget(stbPrincipal);
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
}

TrptrelConsistenciaFiscal::~TrptrelConsistenciaFiscal() = default;

QString TrptrelConsistenciaFiscal::Caption()
{
    return u8(":: Relatório de Consistência Fiscal ::");
}

void TrptrelConsistenciaFiscal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void TrptrelConsistenciaFiscal::FormShow()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), user.userCode);
    PreencheComboClasses(db_, scope, true, cbbClasse);
    if (cbbClasse->count() == 0 || cbbClasse->itemText(0) != QStringLiteral("000-TODAS"))
        cbbClasse->insertItem(0, QStringLiteral("000-TODAS"));
    cbbClasse->setCurrentIndex(0);
    cbbClasse->setEnabled(false);
    dbNCM->setEnabled(false);
}

void TrptrelConsistenciaFiscal::wwrdgFiltrarClasseClick()
{
    const bool sim = wwrdgFiltrarClasse->checkedId() == 0;
    cbbClasse->setEnabled(sim);
    if (!sim && cbbClasse->count() > 0)
        cbbClasse->setCurrentIndex(0);
}

void TrptrelConsistenciaFiscal::wwrdgFiltrarNCMClick()
{
    dbNCM->setEnabled(wwrdgFiltrarNCM->checkedId() == 0);
    dbNCM->clear();
}

void TrptrelConsistenciaFiscal::wwrdgTipoValidacaoClick()
{
    const bool fiscal = wwrdgTipoValidacao->checkedId() == 1;
    for (QCheckBox *box :
         {chkImpostoICMS, chkImpostoIPI, chkImpostoPISCOFINS, chkNCM, chkInventario})
        box->setEnabled(fiscal);
}

FiltroConsistencia TrptrelConsistenciaFiscal::filtro() const
{
    FiltroConsistencia f;
    f.company = db::currentCompany();
    f.situacao = wwrdgSit->checkedId();
    // The number before the first hyphen of the class item ("000-TODAS": 0).
    f.classe = cbbClasse->currentText().section(QLatin1Char('-'), 0, 0).trimmed().toInt();
    f.ncm = dbNCM->text().trimmed();
    f.icms = chkImpostoICMS->isChecked();
    f.ipi = chkImpostoIPI->isChecked();
    f.pisCofins = chkImpostoPISCOFINS->isChecked();
    f.ncmIbptax = chkNCM->isChecked();
    f.inventario = chkInventario->isChecked();
    return f;
}

void TrptrelConsistenciaFiscal::actImprimirExecute()
{
    if (wwrdgFiltrarNCM->checkedId() == 0 && dbNCM->text().trimmed().size() != 8) {
        MensagemSistema(QStringLiteral("O NCM deve ter oito caracteres"), QStringLiteral("I"));
        return;
    }
    const FiltroConsistencia f = filtro();
    if (!f.icms && !f.ipi && !f.pisCofins && !f.ncmIbptax && !f.inventario) {
        MensagemSistema(u8("Informe pelo menos uma validação a ser realizada!"),
                        QStringLiteral("I"));
        return;
    }

    const bool fiscal = wwrdgTipoValidacao->checkedId() == 1;
    stbPainel0->setText(QStringLiteral("Aguarde pesquisando..."));
    db::RowSet rows;
    try {
        rows = fiscal ? consistencia(parametrosConsistenciaTrib(f))
                      : validaGtin(parametrosValidaGtin(f));
    } catch (const std::exception &e) {
        stbPainel0->clear();
        MensagemSistema(u8("Erro ao gerar o relatório! Msg. Original: ") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
        return;
    }
    if (rows.isEmpty()) {
        MensagemSistema(u8("Não há dados a serem impressos!"), QStringLiteral("I"));
        stbPainel0->clear();
        return;
    }

    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    ConsistenciaFiscalLabels labels;
    labels.usuario = user.name;
    labels.classe = cbbClasse->currentText();
    labels.situacao = wwrdgSit->checkedButton() ? wwrdgSit->checkedButton()->text() : QString();
    labels.ncm = f.ncm.isEmpty() ? QStringLiteral("Todos") : f.ncm;
    labels.emissao = QDateTime::currentDateTime();
    stbPainel0->clear();
    if (fiscal) {
        labels.imposto = descricaoImpostos(f.icms, f.pisCofins, f.ipi);
        labels.outras = descricaoOutras(f.inventario, f.ncmIbptax);
        report::ShowPreview(ImprimeConsistenciaFiscal(rows, labels), ConsistenciaFiscalTitulo(),
                            this);
    } else {
        report::ShowPreview(ImprimeConsistenciaCodigoBarras(rows, labels),
                            ConsistenciaCodigoBarrasTitulo(), this);
    }
}

void TrptrelConsistenciaFiscal::Ajuda()
{
    TfrmTemplateAjuda::ShowHelp(this);
}

} // namespace tarvo::catalogue
