#include "inventory/ui/frm_planilha_modelo_inventario.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "stock/inventory_model_sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvo::inventory {

TfrmPlanilhaModeloInventario::TfrmPlanilhaModeloInventario(db::Database &db, int company,
                                                           QWidget *parent)
    : QDialog(parent), db_(db), company_(company)
{
    setObjectName(QStringLiteral("frmPlanilhaModeloInventario"));
    setWindowTitle(QStringLiteral("Planilha Modelo"));
    chkAddProducts = new QCheckBox(QStringLiteral("Incluir os produtos na planilha"), this);
    chkAddProducts->setObjectName(QStringLiteral("chkAddProducts"));
    chkAddPriceColumn = new QCheckBox(QStringLiteral("Incluir a coluna \"Valor de Custo\""), this);
    chkAddPriceColumn->setObjectName(QStringLiteral("chkAddPriceColumn"));
    cbxFilial = new QComboBox(this);
    cbxFilial->setObjectName(QStringLiteral("cbxFilial"));
    auto *situation = new QGroupBox(this);
    rdbTodos = new QRadioButton(QStringLiteral("Todos os produtos"), situation);
    rdbTodos->setObjectName(QStringLiteral("rdbTodos"));
    rdbAtivos = new QRadioButton(QStringLiteral("Produtos ativos"), situation);
    rdbAtivos->setObjectName(QStringLiteral("rdbAtivos"));
    rdbInativos = new QRadioButton(QStringLiteral("Produtos inativos"), situation);
    rdbInativos->setObjectName(QStringLiteral("rdbInativos"));
    auto *situationLayout = new QHBoxLayout(situation);
    for (QRadioButton *r : {rdbTodos, rdbAtivos, rdbInativos})
        situationLayout->addWidget(r);
    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton *b : {btnOk, btnCancelar})
        b->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chkAddProducts);
    auto *branch = new QHBoxLayout;
    branch->addWidget(new QLabel(QStringLiteral("Filial"), this));
    branch->addWidget(cbxFilial, 1);
    layout->addLayout(branch);
    layout->addWidget(situation);
    layout->addWidget(chkAddPriceColumn);
    layout->addWidget(pbProgresso);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancelar);
    layout->addLayout(buttons);

    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db_, app::lookupScope(db_, company_, user.userCode), true, cbxFilial);
    chkAddProducts->setChecked(true);
    chkAddPriceColumn->setChecked(true);
    rdbAtivos->setChecked(true);
    connect(chkAddProducts, &QCheckBox::toggled, this, [this] { chkAddProductsClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnOkClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPlanilhaModeloInventario::Executa(db::Database &db, int company, QWidget *parent)
{
    TfrmPlanilhaModeloInventario window(db, company, parent);
    window.exec();
}

void TfrmPlanilhaModeloInventario::chkAddProductsClick()
{
    const bool on = chkAddProducts->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{cbxFilial, rdbTodos, rdbAtivos, rdbInativos})
        w->setEnabled(on);
}

int TfrmPlanilhaModeloInventario::filialEscolhida() const
{
    bool ok = false;
    const int branch = cbxFilial->currentText().section(QLatin1Char('-'), 0, 0).trimmed().toInt(&ok);
    return ok ? branch : 0;
}

bool TfrmPlanilhaModeloInventario::GeraPlanilha(const QString &file, QString &message)
{
    stock::TRyExportModeloPlanilhaInventario exporter(db_, company_);
    exporter.setProgressHandler([this](int minimum, int maximum, const QString &, int position) {
        pbProgresso->setRange(minimum, maximum);
        pbProgresso->setValue(position);
    });
    exporter.setNomeArquivo(QFileInfo(file).fileName());
    const quint8 situation = rdbTodos->isChecked() ? 0 : rdbAtivos->isChecked() ? 1 : 2;
    db::TRyFileExporterValidate validate;
    exporter.ConfiguraParametros(chkAddPriceColumn->isChecked(), chkAddProducts->isChecked(),
                                 filialEscolhida(), situation, validate);
    if (!validate.success) {
        message = validate.message;
        return false;
    }
    const db::TRyFileExporterValidate result = exporter.GeraPlanilha(QFileInfo(file).absolutePath());
    message = result.message;
    return result.success;
}

void TfrmPlanilhaModeloInventario::btnOkClick()
{
    ui::PedidoArquivo pedido;
    pedido.tipo = ui::PedidoArquivo::Tipo::Salvar;
    pedido.titulo = QStringLiteral("Planilha Modelo");
    pedido.inicio = QDir::home().filePath(QStringLiteral("Planilha Modelo.csv"));
    pedido.filtro = QStringLiteral("Planilha CSV (*.csv);;Todos os arquivos (*)");
    pedido.sufixoPadrao = QStringLiteral("csv");
    const QString file = ui::EscolheArquivo(pedido);
    if (file.isEmpty())
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{chkAddProducts, chkAddPriceColumn, cbxFilial,
                                                       rdbTodos, rdbAtivos, rdbInativos, btnOk,
                                                       btnCancelar})
        w->setEnabled(false);
    QString message;
    bool written = false;
    try {
        written = GeraPlanilha(file, message);
    } catch (const std::exception &e) {
        message = errorMessage(e);
    }
    if (written)
        MensagemSistema(QStringLiteral("Planilha Modelo criada com sucesso!"), QStringLiteral("I"));
    else
        MensagemSistema(message, QStringLiteral("E"));
    accept();
}

} // namespace tarvo::inventory
