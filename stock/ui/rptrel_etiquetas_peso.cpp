#include "stock/ui/rptrel_etiquetas_peso.h"

#include "framework/core/messages.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_printer.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

TrptrelEtiquetasPeso::LabelPrinter &labelPrinter()
{
    static TrptrelEtiquetasPeso::LabelPrinter printer;
    return printer;
}

TrptrelEtiquetasPeso::PrinterNames &printerNames()
{
    static TrptrelEtiquetasPeso::PrinterNames names;
    return names;
}

QStringList systemPrinters()
{
    QStringList out;
    for (const QString &name : QPrinterInfo::availablePrinterNames())
        if (!name.isEmpty())
            out << name;
    return out;
}

} // namespace

void TrptrelEtiquetasPeso::setLabelPrinter(LabelPrinter printer)
{
    labelPrinter() = std::move(printer);
}

void TrptrelEtiquetasPeso::setPrinterNames(PrinterNames names)
{
    printerNames() = std::move(names);
}

TrptrelEtiquetasPeso *TrptrelEtiquetasPeso::instance()
{
    return ui::instanciaUnica<TrptrelEtiquetasPeso>(QStringLiteral("TrptrelEtiquetasPeso"));
}

QString TrptrelEtiquetasPeso::Caption()
{
    return QStringLiteral(":: Etiquetas por Peso ::");
}

TrptrelEtiquetasPeso::TrptrelEtiquetasPeso(db::Database &db, db::Dataset *tbProd, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), tbProd_(tbProd)
{
    ui::registraInstanciaUnica(QStringLiteral("TrptrelEtiquetasPeso"), this);
    setObjectName(QStringLiteral("rptrelEtiquetasPeso"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);

    cdsdtsEtiquetasPeso.setName(QStringLiteral("cdsdtsEtiquetasPeso"));
    cdsdtsEtiquetasPeso.addField(QStringLiteral("Peso"), db::FieldType::Float)
        .SetDisplayLabel(QStringLiteral("Peso"));
    cdsdtsEtiquetasPeso.FieldByName(QStringLiteral("Peso"))
        .SetDisplayFormat(QStringLiteral("#,###0.000"));
    cdsdtsEtiquetasPeso.addField(QStringLiteral("QtdEtiqueta"), db::FieldType::Integer)
        .SetDisplayLabel(QStringLiteral("Qtd. Etiquetas"));
    cdsdtsEtiquetasPeso.CreateDataSet();

    auto *produto = new QGroupBox(QStringLiteral("Produto"), body());
    edtCodProd = new QLineEdit(produto);
    edtCodProd->setObjectName(QStringLiteral("edtCodProd"));
    // Digits only (backspace still edits).
    edtCodProd->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtCodProd));
    edtCodProd->setMaximumWidth(90);
    btnPesquisar = new QToolButton(produto);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setDefaultAction(actPesquisar);
    edtProd = new QLineEdit(produto);
    edtProd->setObjectName(QStringLiteral("edtProd"));
    edtProd->setReadOnly(true);
    auto *produtoLayout = new QHBoxLayout(produto);
    produtoLayout->addWidget(edtCodProd);
    produtoLayout->addWidget(btnPesquisar);
    produtoLayout->addWidget(edtProd, 1);

    cbbNomeImpressora = new QComboBox(body());
    cbbNomeImpressora->setObjectName(QStringLiteral("cbbNomeImpressora"));
    auto *impressora = new QFormLayout;
    impressora->addRow(QStringLiteral("Impressora"), cbbNomeImpressora);

    wwdbgrdValoresEtiquetas = new QTableView(body());
    wwdbgrdValoresEtiquetas->setObjectName(QStringLiteral("wwdbgrdValoresEtiquetas"));
    model_ = new db::DatasetModel(&cdsdtsEtiquetasPeso, this);
    wwdbgrdValoresEtiquetas->setModel(model_);
    wwdbgrdValoresEtiquetas->verticalHeader()->hide();
    connect(model_, &db::DatasetModel::editFailed, this,
            [](const QString &message) { MensagemSistema(message, QStringLiteral("E")); });

    auto *layout = new QVBoxLayout(body());
    layout->addWidget(produto);
    layout->addLayout(impressora);
    layout->addWidget(wwdbgrdValoresEtiquetas, 1);

    ActImprimir = new QAction(QStringLiteral("Imprimir"), this);
    ActImprimir->setObjectName(QStringLiteral("ActImprimir"));
    ActImprimir->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    ActImprimir->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(ActImprimir);
    tlbButton->addAction(ActImprimir);

    connect(ActImprimir, &QAction::triggered, this, &TrptrelEtiquetasPeso::ActImprimirExecute);
    connect(actPesquisar, &QAction::triggered, this, &TrptrelEtiquetasPeso::actPesquisarExecute);
    connect(edtCodProd, &QLineEdit::editingFinished, this, &TrptrelEtiquetasPeso::edtCodProdExit);
    resize(520, 360);
}

TrptrelEtiquetasPeso::~TrptrelEtiquetasPeso()
{
    ui::retiraInstanciaUnica(QStringLiteral("TrptrelEtiquetasPeso"), this);
}

void TrptrelEtiquetasPeso::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    FormShow();
}

bool TrptrelEtiquetasPeso::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return TfrmTempNewForm::event(event);
}

void TrptrelEtiquetasPeso::FormShow()
{
    cdsdtsEtiquetasPeso.EmptyDataSet();
    cbbNomeImpressora->clear();
    cbbNomeImpressora->addItems(printerNames() ? printerNames()() : systemPrinters());
    if (cbbNomeImpressora->count() > 0)
        cbbNomeImpressora->setCurrentIndex(0);
}

void TrptrelEtiquetasPeso::edtCodProdExit()
{
    const QString code = edtCodProd->text().trimmed();
    if (code.isEmpty())
        return;
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    try {
        const auto descricao = DescricaoProdutoEtiqueta(db_, company.companyCode, code);
        if (!descricao) {
            MensagemSistema(QStringLiteral("Produto não cadastrado"), QStringLiteral("I"));
            return;
        }
        edtProd->setText(*descricao);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), QStringLiteral("E"));
    }
}

void TrptrelEtiquetasPeso::actPesquisarExecute()
{
    if (abrePesquisaProduto) {
        abrePesquisaProduto();
        return;
    }
    QWidget *lookup = CriaFormPorNome(QStringLiteral("TF_tabProd"));
    if (!lookup) {
        MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
        return;
    }
    produtoEscolhido = false;
    connect(lookup, SIGNAL(ProdutoSelecionado(int)), this, SLOT(produtoEscolhidoNaPesquisa(int)));
    lookup->setAttribute(Qt::WA_DeleteOnClose);
    lookup->move(10, 0);
    lookup->show();
}

void TrptrelEtiquetasPeso::produtoEscolhidoNaPesquisa(int)
{
    produtoEscolhido = true;
    // In the MDI area the window is not always told it became active again.
    FormActivate();
}

void TrptrelEtiquetasPeso::FormActivate()
{
    if (!produtoEscolhido || !tbProd_ || !tbProd_->Active() || tbProd_->IsEmpty())
        return;
    produtoEscolhido = false;
    edtCodProd->setText(tbProd_->FieldByName(QStringLiteral("COD_PROD")).AsString());
    edtProd->setText(tbProd_->FieldByName(QStringLiteral("DESCRICAO")).AsString());
}

QList<PesoEtiqueta> TrptrelEtiquetasPeso::pesos()
{
    QList<PesoEtiqueta> out;
    db::Dataset &d = cdsdtsEtiquetasPeso;
    d.CheckBrowseMode();
    d.DisableControls();
    for (d.First(); !d.Eof(); d.Next())
        out << PesoEtiqueta{d.FieldByName(QStringLiteral("Peso")).AsFloat(),
                            d.FieldByName(QStringLiteral("QtdEtiqueta")).AsInteger()};
    d.First();
    d.EnableControls();
    return out;
}

void TrptrelEtiquetasPeso::ActImprimirExecute()
{
    const QString code = edtCodProd->text().trimmed();
    const QString printer = cbbNomeImpressora->currentText();
    const QList<PesoEtiqueta> rows = pesos();
    if (const auto failure = ValidaEtiquetasPeso(code, printer, rows)) {
        MensagemSistema(failure->mensagem, QStringLiteral("I"));
        switch (failure->foco) {
        case FalhaEtiquetasPeso::Foco::Produto:
            edtCodProd->setFocus();
            break;
        case FalhaEtiquetasPeso::Foco::Impressora:
            cbbNomeImpressora->setFocus();
            break;
        case FalhaEtiquetasPeso::Foco::Grade:
            if (failure->linha >= 0)
                cdsdtsEtiquetasPeso.SetRecNo(failure->linha + 1);
            wwdbgrdValoresEtiquetas->setFocus();
            break;
        }
        return;
    }
    if (!ConfirmacaoSistema(QStringLiteral("Confirma impressão das etiquetas?"),
                            QStringLiteral("N")))
        return;

    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    try {
        for (const PesoEtiqueta &row : rows) {
            const report::Document label =
                MontaEtiquetaPeso({company.tradeName, code, edtProd->text(), row.peso});
            if (labelPrinter())
                labelPrinter()(label, printer, row.quantidade);
            else
                report::printDocument(label, printer, row.quantidade);
        }
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Erro ao realizar impressão de etiquetas. Msg: Original: ") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
    }
}

} // namespace tarvo::stock
