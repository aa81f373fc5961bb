#include "salesforce/ui/frm_capturar_gps.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/rich_text_log.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

db::TRyApplicationContextUserData usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

db::Database &conexao()
{
    return db::TRyApplicationContext::ADOConnection();
}

} // namespace

TfrmCapturarGPS::TfrmCapturarGPS(QWidget *parent)
    : TfrmModeloFormPadrao(parent), transporte(std::make_unique<TransporteGpsVazio>())
{
    setObjectName(u"frmCapturarGPS"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    stbPainel1->setText(u"UF_frmCapturarGPS"_s);
    montaControles();
}

TfrmCapturarGPS::~TfrmCapturarGPS() = default;

QString TfrmCapturarGPS::Caption()
{
    return u":: Capturar ::"_s;
}

void TfrmCapturarGPS::montaControles()
{
    auto *grade = new QGridLayout(body());
    actCapturar = new QAction(u"&Capturar"_s, this);
    actCapturar->setObjectName(u"actCapturar"_s);
    btnCapturar = new QPushButton(actCapturar->text(), body());
    btnCapturar->setObjectName(u"btnCapturar"_s);
    chkCapturaAuto = new QCheckBox(u"Habilita Captura Automática"_s, body());
    chkCapturaAuto->setObjectName(u"chkCapturaAuto"_s);
    grade->addWidget(btnCapturar, 0, 0);
    grade->addWidget(chkCapturaAuto, 0, 1);
    grade->addWidget(new QLabel(u"Status Captura GPS"_s, body()), 1, 0, 1, 3);
    auto *salvar = new QAction(u"Salvar Log"_s, this);
    mmoStatus = ui::CriaLogEtapa(body(), u"mmoStatus"_s, salvar);
    mmoStatus->setMinimumSize(760, 360);
    connect(salvar, &QAction::triggered, this, [this] { ui::SalvaLogComo(this, mmoStatus); });
    grade->addWidget(mmoStatus, 2, 0, 1, 3);
    prgBar = new QProgressBar(body());
    prgBar->setObjectName(u"prgBar"_s);
    grade->addWidget(prgBar, 3, 0, 1, 3);
    grade->setColumnStretch(2, 1);
    Timer1 = new QTimer(this);

    auto *fechar = new QAction(u"&Fechar"_s, this);
    fechar->setObjectName(u"actFechar"_s);
    fechar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(fechar, &QAction::triggered, this, &QWidget::close);
    auto *ajuda = new QAction(u"Ajuda"_s, this);
    ajuda->setObjectName(u"actAjuda"_s);
    ajuda->setShortcut(QKeySequence(Qt::Key_F1));
    connect(ajuda, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    addActions({fechar, ajuda, actCapturar});
    connect(actCapturar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actCapturarExecute(); }); });
    connect(btnCapturar, &QPushButton::clicked, actCapturar, &QAction::trigger);
    connect(chkCapturaAuto, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { chkCapturaAutoClick(); }); });
    connect(Timer1, &QTimer::timeout, this,
            [this] { ui::guarded([this] { actCapturarExecute(); }); });
}

void TfrmCapturarGPS::actCapturarExecute()
{
    const auto user = usuarioAtual();
    mmoStatus->clear();
    const OpcoesCapturaGps o{.empresa = user.companyCode,
                             .codUsuario = user.userCode,
                             .usuario = user.name,
                             .automatica = chkCapturaAuto->isChecked(),
                             .quando = QDateTime()};
    ultimoResultado = ExecutaCapturaGps(conexao(), o, *transporte);
    for (const LinhaLogGps &l : ultimoResultado.linhas)
        ui::AdicionaLinhaLog(mmoStatus, l.texto, l.tipo);
    prgBar->setMaximum(qMax(1, ultimoResultado.maximoProgresso));
    prgBar->setValue(0);
    stbPainel0->clear();
    if (!ultimoResultado.mensagem.isEmpty())
        MensagemSistema(ultimoResultado.mensagem, ultimoResultado.erro ? u"E"_s : u"I"_s);
}

void TfrmCapturarGPS::chkCapturaAutoClick()
{
    if (!chkCapturaAuto->isChecked()) {
        Timer1->stop();
        return;
    }
    const int minutos =
        conexao()
            .scalar(u"SELECT INTERVALO_CAP_GPSTRACKER FROM PDAS_CONFIG WHERE COD_EMP = ?"_s,
                    {usuarioAtual().companyCode})
            .toInt();
    // Without an interval the capture runs once and never repeats.
    if (minutos > 0) {
        Timer1->setInterval(MinutosParaMilissegundos(minutos));
        Timer1->start();
    }
    actCapturarExecute();
}

} // namespace tarvo::salesforce
