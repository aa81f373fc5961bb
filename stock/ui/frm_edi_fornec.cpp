#include "stock/ui/frm_edi_fornec.h"

#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "stock/edi_import.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

using db::currentCompany;

using ui::guarded;

// The hourglass while the import runs.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

TfrmEDIFornec::TfrmEDIFornec(db::Database &db, QWidget *parent) : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("frmEDIFornec"));
    setWindowTitle(QStringLiteral(":: EDI Fornecedor ::"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (!TfrmEDIFornec::instance())
        ui::registraInstanciaUnica(QStringLiteral("TfrmEDIFornec"), this);

    actProcessar = new QAction(QStringLiteral("Processar"), this);
    actProcessar->setObjectName(QStringLiteral("actProcessar"));
    tlbButton->insertAction(actAjuda, actProcessar);
    btnProcessar = qobject_cast<QToolButton *>(tlbButton->widgetForAction(actProcessar));
    btnProcessar->setObjectName(QStringLiteral("btnProcessar"));
    connect(actProcessar, &QAction::triggered, this,
            [this] { guarded([this] { btnProcessarClick(); }); });

    edtPathArqInt = new QLineEdit(body());
    edtPathArqInt->setObjectName(QStringLiteral("edtPathArqInt"));
    btnPathArqInt = new QToolButton(body());
    btnPathArqInt->setObjectName(QStringLiteral("btnPathArqInt"));
    btnPathArqInt->setText(QStringLiteral("..."));
    connect(btnPathArqInt, &QToolButton::clicked, this,
            [this] { guarded([this] { EscolheArquivo(); }); });

    rdbLayout = new QGroupBox(QStringLiteral("LayOut de Integração"), body());
    rdbLayout->setObjectName(QStringLiteral("rdbLayout"));
    rdbLayout1 = new QRadioButton(
        QStringLiteral("Layout 1 (delimitado por vírgula -> Mestre + Itens + Fatura)"), rdbLayout);
    rdbLayout1->setObjectName(QStringLiteral("rdbLayout1"));
    rdbLayout2 = new QRadioButton(QStringLiteral("Layout 2"), rdbLayout);
    rdbLayout2->setObjectName(QStringLiteral("rdbLayout2"));
    rdbLayout1->setChecked(true);
    auto *layoutBox = new QVBoxLayout(rdbLayout);
    layoutBox->addWidget(rdbLayout1);
    layoutBox->addWidget(rdbLayout2);

    grbSobrescrever = new QGroupBox(
        QStringLiteral("Sobrescrever/Atribuir valores do arquivo de Integração"), body());
    grbSobrescrever->setObjectName(QStringLiteral("grbSobrescrever"));
    ckbTipoLancto = new QCheckBox(QStringLiteral("Tipo de Lançamento"), grbSobrescrever);
    ckbTipoLancto->setObjectName(QStringLiteral("ckbTipoLancto"));
    cbbTipoDocto = new QComboBox(grbSobrescrever);
    cbbTipoDocto->setObjectName(QStringLiteral("cbbTipoDocto"));
    cbbTipoDocto->addItems({QStringLiteral("PD"), QStringLiteral("NF")});
    cbbTipoDocto->setCurrentIndex(-1);
    ckbCFOP = new QCheckBox(QStringLiteral("C.F.O.P."), grbSobrescrever);
    ckbCFOP->setObjectName(QStringLiteral("ckbCFOP"));
    dblckCfop = new QComboBox(grbSobrescrever);
    dblckCfop->setObjectName(QStringLiteral("dblckCfop"));
    dbedtCFOP = new QLineEdit(grbSobrescrever);
    dbedtCFOP->setObjectName(QStringLiteral("dbedtCFOP"));
    dbedtCFOP->setReadOnly(true);
    connect(ckbTipoLancto, &QCheckBox::clicked, this, [this] { ckbTipoLanctoClick(); });
    connect(ckbCFOP, &QCheckBox::clicked, this, [this] { ckbCFOPClick(); });
    connect(dblckCfop, &QComboBox::currentIndexChanged, this, [this] { MostraDescricaoCfop(); });
    auto *overrides = new QGridLayout(grbSobrescrever);
    overrides->addWidget(ckbTipoLancto, 0, 0);
    overrides->addWidget(cbbTipoDocto, 0, 1);
    overrides->addWidget(ckbCFOP, 1, 0);
    overrides->addWidget(dblckCfop, 1, 1);
    overrides->addWidget(dbedtCFOP, 1, 2);
    overrides->setColumnStretch(2, 1);

    mmResultado = new QPlainTextEdit(body());
    mmResultado->setObjectName(QStringLiteral("mmResultado"));
    mmResultado->setReadOnly(true);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("Arquivo"), body()));
    pathRow->addWidget(edtPathArqInt, 1);
    pathRow->addWidget(btnPathArqInt);
    auto *options = new QHBoxLayout;
    options->addWidget(rdbLayout);
    options->addWidget(grbSobrescrever, 1);
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(pathRow);
    layout->addLayout(options);
    layout->addWidget(mmResultado, 1);
    move(20, 20);
}

TfrmEDIFornec::~TfrmEDIFornec()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmEDIFornec"), this);
}

TfrmEDIFornec *TfrmEDIFornec::instance()
{
    return ui::instanciaUnica<TfrmEDIFornec>(QStringLiteral("TfrmEDIFornec"));
}

int TfrmEDIFornec::LayoutIndex() const
{
    return rdbLayout2->isChecked() ? 1 : 0;
}

void TfrmEDIFornec::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (!event->spontaneous() && !shown_) {
        shown_ = true;
        guarded([this] { FormShow(); });
    }
}

void TfrmEDIFornec::FormShow()
{
    dblckCfop->setEnabled(false);
    cbbTipoDocto->setEnabled(false);
    dbedtCFOP->setVisible(ckbCFOP->isChecked());
    CarregaCfops();
}

void TfrmEDIFornec::CarregaCfops()
{
    const QSignalBlocker quiet(dblckCfop);
    dblckCfop->clear();
    for (const auto &[code, description] : ediCfopChoices(db_, currentCompany()))
        dblckCfop->addItem(code, description);
    dblckCfop->setCurrentIndex(-1);
}

void TfrmEDIFornec::MostraDescricaoCfop()
{
    dbedtCFOP->setText(dblckCfop->currentData().toString());
}

void TfrmEDIFornec::ckbTipoLanctoClick()
{
    cbbTipoDocto->setEnabled(ckbTipoLancto->isChecked());
}

void TfrmEDIFornec::ckbCFOPClick()
{
    if (ckbCFOP->isChecked()) {
        dbedtCFOP->clear();
        dblckCfop->setEnabled(true);
        dbedtCFOP->setVisible(true);
    } else {
        dblckCfop->setEnabled(false);
        dbedtCFOP->setVisible(false);
        dblckCfop->setCurrentIndex(-1);
    }
}

void TfrmEDIFornec::EscolheArquivo()
{
    const QString path =
        ui::EscolheArquivo({ui::PedidoArquivo::Tipo::Abrir, QString(), edtPathArqInt->text(),
                            QStringLiteral("Arquivo Texto (*.txt *.TXT)"), QStringLiteral("TXT")});
    if (!path.isEmpty())
        edtPathArqInt->setText(path);
}

void TfrmEDIFornec::btnProcessarClick()
{
    if (LayoutIndex() == 1) {
        mmResultado->appendPlainText(QString());
        return;
    }
    const QString path = edtPathArqInt->text().trimmed();
    if (path.isEmpty()) {
        MensagemSistema(QStringLiteral("Caminho do arquivo deve ser informado !"),
                        QStringLiteral("E"));
        return;
    }
    if (!QFileInfo(path).isFile()) {
        MensagemSistema(QStringLiteral("Arquivo não encontrado!"), QStringLiteral("I"));
        return;
    }
    if (!ckbTipoLancto->isChecked() || cbbTipoDocto->currentIndex() < 0) {
        MensagemSistema(
            QStringLiteral("Tipo de lançamento deve ser especificado para este tipo de layout"),
            QStringLiteral("I"));
        return;
    }
    const QString cfop = ckbCFOP->isChecked() && dblckCfop->currentIndex() >= 0
                             ? dblckCfop->currentText()
                             : QString();
    stbPainel0->setText(QStringLiteral("Aguarde ..."));
    EdiImportResult result;
    {
        WaitCursor wait;
        result = ImportarArquivoEDI(
            db_, currentCompany(), path, cbbTipoDocto->currentText(), cfop,
            [this](const QString &line) { mmResultado->appendPlainText(line); });
    }
    if (!result.message.isEmpty())
        MensagemSistema(result.message, QStringLiteral("I"));
    stbPainel0->clear();
    mmResultado->appendPlainText(QString());
}

} // namespace tarvo::stock
