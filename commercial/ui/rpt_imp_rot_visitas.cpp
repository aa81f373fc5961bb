#include "commercial/ui/rpt_imp_rot_visitas.h"

#include "commercial/roteiro_visita.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

TrptImpRotVisitas::TrptImpRotVisitas(QWidget *parent)
    : TrptImpRotVisitas(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TrptImpRotVisitas::TrptImpRotVisitas(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(text("TrptImpRotVisitas"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    // No period: the route has none.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim),
                       static_cast<QWidget *>(ckbSYSPerObrigatorio)})
        w->hide();
    // The criteria keep their own width at the top left.
    auto *criterios = new QWidget(body());
    criterios->setMaximumWidth(560);
    auto *corpo = new QVBoxLayout(body());
    corpo->addWidget(criterios, 0, Qt::AlignLeft);
    corpo->addStretch(1);
    auto *form = new QFormLayout(criterios);
    dblckVendedor = new QComboBox(criterios);
    dblckVendedor->setObjectName(text("dblckVendedor"));
    dblckVendedor->setMinimumWidth(280);
    form->addRow(text("Vendedor"), dblckVendedor);
    cmbAtendimento = new QComboBox(criterios);
    cmbAtendimento->setObjectName(text("cmbAtendimento"));
    cmbAtendimento->addItems(DiasRoteiro());
    form->addRow(text("Atendimento"), cmbAtendimento);
    auto *tipo = new QGroupBox(text("Tipo"), criterios);
    tipo->setObjectName(text("rdgTipo"));
    auto *tipoLayout = new QHBoxLayout(tipo);
    rdbComRota = new QRadioButton(text("Com rota"), tipo);
    rdbComRota->setObjectName(text("rdbComRota"));
    rdbSemRota = new QRadioButton(text("Sem rota"), tipo);
    rdbSemRota->setObjectName(text("rdbSemRota"));
    rdbComRota->setChecked(true);
    tipoLayout->addWidget(rdbComRota);
    tipoLayout->addWidget(rdbSemRota);
    form->addRow(tipo);
    connect(rdbSemRota, &QRadioButton::toggled, this, [this](bool sem) {
        cmbAtendimento->setEnabled(!sem);
        cmbAtendimento->setCurrentIndex(sem ? -1 : 0);
    });
}

QString TrptImpRotVisitas::Caption()
{
    return text(":: Impressão do Roteiro de Visitas ::");
}

void TrptImpRotVisitas::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    if (!event->spontaneous() && !mostrada_) {
        mostrada_ = true;
        try {
            FormShow();
        } catch (const std::exception &e) {
            MensagemSistema(errorMessage(e), text("E"));
        }
    }
}

void TrptImpRotVisitas::FormShow()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    dblckVendedor->clear();
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), u.userCode);
    for (const app::LookupItem &item : app::ComboVendedoresAtivos(db_, scope, false))
        dblckVendedor->addItem(item.text, item.code);
    // The seller with code 1, when there is one.
    dblckVendedor->setCurrentIndex(dblckVendedor->findData(1));
    cmbAtendimento->setCurrentIndex(rdbSemRota->isChecked() ? -1 : 0);
}

bool TrptImpRotVisitas::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    if (dblckVendedor->currentIndex() < 0) {
        stbPainel0->clear();
        MensagemSistema(text("Favor selecionar um vendedor"), text("I"));
        return false;
    }
    const bool comRota = rdbComRota->isChecked();
    if (comRota && cmbAtendimento->currentIndex() < 0) {
        stbPainel0->clear();
        MensagemSistema(text("Favor selecionar um Atendimento"), text("I"));
        return false;
    }
    try {
        const QString dia = comRota ? cmbAtendimento->currentText() : QString();
        const db::RowSet rows = RoteiroImpressao(
            db_, db::currentCompany(), dblckVendedor->currentData().toInt(), comRota, dia);
        const QString vendedor =
            dblckVendedor->currentText().section(QLatin1Char('-'), 1).trimmed();
        const report::Document doc = MontaRoteiroVisitas(
            rows, vendedor, text("Atendimento: ") + (comRota ? dia : text("Nenhum")),
            db_.serverDateTime());
        stbPainel0->clear();
        report::ShowPreview(doc, Caption(), this);
    } catch (const std::exception &e) {
        stbPainel0->clear();
        MensagemSistema(errorMessage(e), text("E"));
        return false;
    }
    return true;
}

} // namespace tarvo::commercial
