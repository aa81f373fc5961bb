#include "catalogue/ui/r_produtos.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSqlQuery>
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

const QString kDinheiro = QStringLiteral("#,0.00;-#,0.00");
const QString kQuantidade = QStringLiteral("#,0.000;-#,0.000");

// Columns in mm from the left margin (A4 landscape, 277 mm wide).
struct Coluna {
    double x;
    double largura;
};
constexpr Coluna kCodigo{0, 22};
constexpr Coluna kDescricao{24, 90};
constexpr Coluna kUnid{116, 18};
constexpr Coluna kQtd{135, 22};
constexpr Coluna kVrCusto{158, 20};
constexpr Coluna kTotCusto{179, 22};
constexpr Coluna kMarg{202, 14};
constexpr Coluna kVrVenda{217, 20};
constexpr Coluna kTotVenda{238, 26};
constexpr Coluna kAtivo{266, 11};

QButtonGroup *radios(QWidget *owner, QGroupBox *box, const QStringList &captions)
{
    auto *group = new QButtonGroup(owner);
    auto *layout = new QHBoxLayout(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(captions.at(i), box);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    group->button(0)->setChecked(true);
    return group;
}

} // namespace

QString RelProdutosTitulo()
{
    return u8("Relatório de Produtos I");
}

report::Document ImprimeRelProdutos(const db::RowSet &rows, AgrupamentoRelProdutos agrupamento,
                                    const RelProdutosLabels &labels)
{
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    const double largura = 277;
    const Font titulos = report::reportFont(8, true);
    const Font valores = report::reportFont(8);

    r.pageHeader()
        .height(25)
        .text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), report::reportFont(9, true))
        .text(160, 0,
              QStringLiteral("Emissão : ") +
                  labels.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
              report::reportFont(8), Align::Right, 80)
        .pageNumber(240, 0, 37, report::pageOfPagesPattern(), Align::Right, report::reportFont(8))
        .text(0, 5, RelProdutosTitulo(), report::reportFont(11, true), Align::Center, largura)
        .text(0, 11, QStringLiteral("Filial:"), titulos)
        .text(14, 11, labels.filial, valores)
        .text(140, 11, QStringLiteral("Quantidade:"), titulos)
        .text(160, 11, labels.quantidade, valores)
        .line(0, 16, largura, 16)
        .text(kCodigo.x, 18, QStringLiteral("Código"), titulos)
        .text(kDescricao.x, 18, QStringLiteral("Descrição"), titulos)
        .text(kUnid.x, 18, QStringLiteral("Unid."), titulos)
        .text(kQtd.x, 18, QStringLiteral("Qtd"), titulos, Align::Right, kQtd.largura)
        .text(kVrCusto.x, 18, QStringLiteral("Vr.Custo"), titulos, Align::Right, kVrCusto.largura)
        .text(kTotCusto.x, 18, QStringLiteral("Tot.Custo"), titulos, Align::Right,
              kTotCusto.largura)
        .text(kMarg.x, 18, QStringLiteral("Marg."), titulos, Align::Right, kMarg.largura)
        .text(kVrVenda.x, 18, QStringLiteral("Vr.Venda"), titulos, Align::Right, kVrVenda.largura)
        .text(kTotVenda.x, 18, QStringLiteral("Tot.Venda"), titulos, Align::Right,
              kTotVenda.largura)
        .text(kAtivo.x, 18, QStringLiteral("Ativo"), titulos)
        .line(0, 23, largura, 23);

    if (agrupamento == AgrupamentoRelProdutos::Fabricante) {
        r.setGroup(QStringLiteral("FABRICANTE"));
        r.groupHeader()
            .height(6)
            .text(0, 1, QStringLiteral("Fabricante:"), titulos)
            .field(20, 1, 150, QStringLiteral("DFABRICANTE"), QString(), Align::Left, titulos);
    } else if (agrupamento == AgrupamentoRelProdutos::Classe) {
        r.setGroup(QStringLiteral("CLASSE"));
        r.groupHeader()
            .height(6)
            .text(0, 1, QStringLiteral("Classe:"), titulos)
            .field(14, 1, 150, QStringLiteral("DCLASSE"), QString(), Align::Left, titulos);
    }

    r.detail()
        .height(4.5)
        .field(kCodigo.x, 0.5, kCodigo.largura, QStringLiteral("COD_PROD"), QString(), Align::Left,
               valores)
        .field(kDescricao.x, 0.5, kDescricao.largura, QStringLiteral("DESCRICAO"), QString(),
               Align::Left, valores)
        .field(kUnid.x, 0.5, kUnid.largura, QStringLiteral("UNID"), QString(), Align::Left, valores)
        .field(kQtd.x, 0.5, kQtd.largura, QStringLiteral("ESTOQUE"), kQuantidade, Align::Right,
               valores)
        .field(kVrCusto.x, 0.5, kVrCusto.largura, QStringLiteral("VR_COMPRA"), kDinheiro,
               Align::Right, valores)
        .field(kTotCusto.x, 0.5, kTotCusto.largura, QStringLiteral("TOTAL_CUSTO"), kDinheiro,
               Align::Right, valores)
        .field(kMarg.x, 0.5, kMarg.largura, QStringLiteral("LUCRO"), kDinheiro, Align::Right,
               valores)
        .field(kVrVenda.x, 0.5, kVrVenda.largura, QStringLiteral("VR_VENDA"), kDinheiro,
               Align::Right, valores)
        .field(kTotVenda.x, 0.5, kTotVenda.largura, QStringLiteral("TOTAL_VENDA"), kDinheiro,
               Align::Right, valores)
        .field(kAtivo.x, 0.5, kAtivo.largura, QStringLiteral("INC_ICM"), QString(), Align::Left,
               valores);

    r.summary()
        .height(8)
        .line(0, 1, largura, 1)
        .text(kVrCusto.x - 20, 2.5, QStringLiteral("Total: "), titulos)
        .sum(kTotCusto.x, 2.5, kTotCusto.largura, QStringLiteral("TOTAL_CUSTO"), kDinheiro, titulos,
             report::TextSource::ReportSum)
        .sum(kTotVenda.x, 2.5, kTotVenda.largura, QStringLiteral("TOTAL_VENDA"), kDinheiro, titulos,
             report::TextSource::ReportSum);

    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c), rows.rows.at(i).value(c));
        run.addRow(row);
    }
    return run.finish();
}

// --- The window

TR_produtos::TR_produtos(QWidget *parent)
    : TR_produtos(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TR_produtos::TR_produtos(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("R_produtos"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);

    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));

    auto *ordenacao = new QGroupBox(u8("Ordenação"), this);
    rbproduto = new QRadioButton(QStringLiteral("Por produto"), ordenacao);
    rbfabric = new QRadioButton(QStringLiteral("Por fabricante"), ordenacao);
    rbclasse = new QRadioButton(QStringLiteral("Por classe"), ordenacao);
    rbproduto->setChecked(true);
    lcbfabric = new QComboBox(ordenacao);
    lcbfabric->setObjectName(QStringLiteral("lcbfabric"));
    lcbclasse = new QComboBox(ordenacao);
    lcbclasse->setObjectName(QStringLiteral("lcbclasse"));
    lcbfabric->setEnabled(false);
    lcbclasse->setEnabled(false);
    auto *ordenacaoLayout = new QFormLayout(ordenacao);
    ordenacaoLayout->addRow(rbproduto);
    ordenacaoLayout->addRow(rbfabric, lcbfabric);
    ordenacaoLayout->addRow(rbclasse, lcbclasse);
    connect(rbproduto, &QRadioButton::clicked, this,
            [this] { guarded([this] { rbprodutoClick(); }); });
    connect(rbfabric, &QRadioButton::clicked, this,
            [this] { guarded([this] { rbfabricClick(); }); });
    connect(rbclasse, &QRadioButton::clicked, this,
            [this] { guarded([this] { rbclasseClick(); }); });

    auto *quantidade = new QGroupBox(QStringLiteral("Quantidade"), this);
    wwrdgQtd = radios(this, quantidade,
                      {u8("Unid. Padrão"), QStringLiteral("Fator Conv."), QStringLiteral("P.E")});
    auto *situacao = new QGroupBox(u8("Situação"), this);
    wwrgpTabela =
        radios(this, situacao,
               {QStringLiteral("Ativo"), QStringLiteral("Inativo"), QStringLiteral("Ambos")});
    auto *ordem = new QGroupBox(QStringLiteral("Ordem"), this);
    wwrgpOrdem = radios(this, ordem, {u8("Descrição"), u8("Código")});

    BitBtn1 = new QPushButton(QStringLiteral("&Imprimir"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setShortcut(QKeySequence(Qt::Key_Escape));
    btnAjuda = new QPushButton(QStringLiteral("Ajuda"), this);
    btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnAjuda, &QPushButton::clicked, this,
            [this] { guarded([this] { btnAjudaClick(); }); });
    auto *help = new QAction(this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(help, &QAction::triggered, this, [this] { guarded([this] { btnAjudaClick(); }); });
    addAction(help);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Filial"), cbbFilial);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(btnFechar);
    buttons->addWidget(btnAjuda);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ordenacao);
    layout->addWidget(quantidade);
    layout->addWidget(situacao);
    layout->addWidget(ordem);
    layout->addLayout(buttons);
}

TR_produtos::~TR_produtos() = default;

QString TR_produtos::Caption()
{
    return u8(":: Relatório de Produtos I ::");
}

void TR_produtos::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void TR_produtos::carregaLista(QComboBox *combo, const QString &sql)
{
    combo->clear();
    combo->addItem(QString(), QVariant());
    QSqlQuery q = db_.exec(sql, {db::currentCompany()});
    while (q.next())
        combo->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
}

void TR_produtos::FormShow()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), user.userCode), true,
                         cbbFilial);
    if (cbbFilial->count() == 0 || cbbFilial->itemText(0) != QStringLiteral("000-TODAS"))
        cbbFilial->insertItem(0, QStringLiteral("000-TODAS"));
    cbbFilial->setCurrentIndex(0);
    carregaLista(lcbclasse, QStringLiteral("SELECT COD_CLASSES, DESCRICAO FROM CE_CLASSES"
                                           " WHERE COD_EMP = ? ORDER BY DESCRICAO") +
                                db::textCollationClause(db_.engine()));
    carregaLista(lcbfabric, QStringLiteral("SELECT COD_FABRIC, DESCRICAO FROM CE_FABRICANTE"
                                           " WHERE COD_EMP = ? ORDER BY DESCRICAO") +
                                db::textCollationClause(db_.engine()));
    lcbfabric->setEnabled(false);
    lcbclasse->setEnabled(false);
}

void TR_produtos::rbprodutoClick()
{
    lcbfabric->setEnabled(false);
    lcbfabric->setCurrentIndex(0);
    lcbclasse->setEnabled(false);
    lcbclasse->setCurrentIndex(0);
}

void TR_produtos::rbfabricClick()
{
    lcbfabric->setEnabled(true);
    lcbclasse->setEnabled(false);
    lcbclasse->setCurrentIndex(0);
}

void TR_produtos::rbclasseClick()
{
    FormShow();
    lcbclasse->setEnabled(true);
    lcbfabric->setEnabled(false);
    lcbfabric->setCurrentIndex(0);
}

FiltroRelProdutos TR_produtos::filtro() const
{
    FiltroRelProdutos f;
    f.company = db::currentCompany();
    f.filial = cbbFilial->currentText().section(QLatin1Char('-'), 0, 0).trimmed().toInt();
    if (rbfabric->isChecked()) {
        f.agrupamento = AgrupamentoRelProdutos::Fabricante;
        f.fabricante = lcbfabric->currentData();
    } else if (rbclasse->isChecked()) {
        f.agrupamento = AgrupamentoRelProdutos::Classe;
        f.classe = lcbclasse->currentData();
    }
    f.quantidade = static_cast<QuantidadeRelProdutos>(wwrdgQtd->checkedId());
    f.situacao = wwrgpTabela->checkedId();
    f.ordem = wwrgpOrdem->checkedId();
    return f;
}

void TR_produtos::BitBtn1Click()
{
    const FiltroRelProdutos f = filtro();
    const db::RowSet rows = consultaRelProdutos(db_, f);
    if (rows.isEmpty()) {
        MensagemSistema(u8("Não existem dados a serem impressos de acordo com os parâmetros"
                           " estabelecidos"),
                        QStringLiteral("I"));
        return;
    }
    RelProdutosLabels labels;
    labels.filial = cbbFilial->currentText();
    labels.quantidade = wwrdgQtd->checkedButton() ? wwrdgQtd->checkedButton()->text() : QString();
    labels.emissao = QDateTime::currentDateTime();
    report::ShowPreview(ImprimeRelProdutos(rows, f.agrupamento, labels), RelProdutosTitulo(), this);
}

void TR_produtos::btnAjudaClick()
{
    TfrmTemplateAjuda::ShowHelp(this);
}

} // namespace tarvo::catalogue
