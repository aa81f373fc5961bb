#include "stock/ui/frm_movto_devol_por_codigo.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "receipt/entrada/movimento_entrada.h"
#include "stock/tdm_est.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::stock {

TfrmMovtoDevolPorCodigo::TfrmMovtoDevolPorCodigo(Tdm_est &est, const QString &produto,
                                                 QWidget *parent)
    : TfrmTempNewForm(parent), est_(est), produto_(produto.trimmed())
{
    setObjectName(QStringLiteral("frmMovtoDevolPorCodigo"));
    setWindowTitle(QStringLiteral(":: Devolução de Venda ::"));
    for (QAction *a : {actNovo, actAlterar, actCancelar, actExcluir, actPesquisar, actGrid})
        a->setVisible(false);
    tlbButton->addAction(actSalvar);
    connect(actSalvar, &QAction::triggered, this, [this] { actSalvarExecute(); });
    connect(actLocalizar, &QAction::triggered, this, [this] { actLocalizarExecute(); });

    auto *v = new QVBoxLayout(body());
    auto *filtro = new QHBoxLayout;
    auto *tipo = new QGroupBox(QStringLiteral("Tipo"), body());
    tipo->setObjectName(QStringLiteral("rgTipo"));
    auto *tl = new QHBoxLayout(tipo);
    rbPedido = new QRadioButton(QStringLiteral("Pedido"), tipo);
    rbPedido->setObjectName(QStringLiteral("rbPedido"));
    rbPedido->setChecked(true);
    rbNF = new QRadioButton(QStringLiteral("NF"), tipo);
    rbNF->setObjectName(QStringLiteral("rbNF"));
    tl->addWidget(rbPedido);
    tl->addWidget(rbNF);
    filtro->addWidget(tipo);

    auto *campos = new QGridLayout;
    edtNumDocto = new QLineEdit(body());
    edtNumDocto->setObjectName(QStringLiteral("edtNumDocto"));
    edtNumDocto->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtNumDocto));
    dblckFilial = new QComboBox(body());
    dblckFilial->setObjectName(QStringLiteral("dblckFilial"));
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const app::LookupScope scope =
        app::lookupScope(est_.Connection(), db::currentCompany(), usuario.userCode);
    for (const receipt::FilialEntrada &f : receipt::ListaFiliaisMovimento(est_.Connection(), scope))
        dblckFilial->addItem(f.Filial, f.COD_DIV);
    auto *localizar = new QToolButton(body());
    localizar->setObjectName(QStringLiteral("spbLocalizar"));
    localizar->setDefaultAction(actLocalizar);
    campos->addWidget(new QLabel(QStringLiteral("Num. Docto"), body()), 0, 0);
    campos->addWidget(new QLabel(QStringLiteral("Filial"), body()), 0, 1);
    campos->addWidget(edtNumDocto, 1, 0);
    campos->addWidget(dblckFilial, 1, 1);
    campos->addWidget(localizar, 1, 2);
    filtro->addLayout(campos, 1);
    v->addLayout(filtro);

    dbgItens = new QTableView(body());
    dbgItens->setObjectName(QStringLiteral("dbgItens"));
    dbgItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(dbgItens, 1);
    PreparaDatasetsDevolucao(est_);
    model_ = new db::DatasetModel(&est_.cdsItensDevol, this);
    model_->setColumns({{QStringLiteral("Item"), QStringLiteral("Item")},
                        {QStringLiteral("Cod_Prod"), QStringLiteral("Cód. Prod.")},
                        {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                        {QStringLiteral("Qtd"), QStringLiteral("Qtd")}});
    model_->setReadOnly(true);
    dbgItens->setModel(model_);
    resize(640, 400);
}

TfrmMovtoDevolPorCodigo::~TfrmMovtoDevolPorCodigo()
{
    model_->setDataset(nullptr);
}

void TfrmMovtoDevolPorCodigo::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    PreparaDatasetsDevolucao(est_);
    resultado_ = {};
    dblckFilial->setCurrentIndex(qMax(0, dblckFilial->findData(1)));
    edtNumDocto->setFocus();
}

bool TfrmMovtoDevolPorCodigo::ValidaCampos()
{
    if (dblckFilial->currentText().trimmed().isEmpty()) {
        MensagemSistema(QStringLiteral("Informe a Filial"), QStringLiteral("I"));
        dblckFilial->setFocus();
        return false;
    }
    if (edtNumDocto->text().trimmed().isEmpty()) {
        MensagemSistema(QStringLiteral("Informe o número do documento"), QStringLiteral("I"));
        edtNumDocto->setFocus();
        return false;
    }
    return true;
}

void TfrmMovtoDevolPorCodigo::actLocalizarExecute()
{
    PreparaDatasetsDevolucao(est_);
    if (!ValidaCampos())
        return;
    FiltroDocumentoDevolucao f;
    f.empresa = db::currentCompany();
    f.filial = dblckFilial->currentData().toInt();
    f.porNF = rbNF->isChecked();
    f.numero = edtNumDocto->text().trimmed().toInt();
    f.produto = produto_;
    if (ConsultaItensDocumento(est_, f) == 0)
        MensagemSistema(QStringLiteral("Número do Documento inválido"), QStringLiteral("I"));
}

void TfrmMovtoDevolPorCodigo::actSalvarExecute()
{
    const ResultadoDevolucao r = DevolucaoPorDocumento(est_);
    if (!r.confirmada())
        return;
    resultado_ = r;
    close();
}

void TfrmMovtoDevolPorCodigo::closeEvent(QCloseEvent *event)
{
    // Closed without "Salvar": nothing is left for the movement window.
    if (!resultado_.confirmada())
        PreparaDatasetsDevolucao(est_);
    TfrmTempNewForm::closeEvent(event);
}

void TfrmMovtoDevolPorCodigo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TfrmTempNewForm::keyPressEvent(event);
}

} // namespace tarvo::stock
