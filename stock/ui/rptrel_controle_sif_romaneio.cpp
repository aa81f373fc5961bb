#include "stock/ui/rptrel_controle_sif_romaneio.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "stock/sif_load_sheet.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::stock {

TrptrelControleSIFRomaneio::TrptrelControleSIFRomaneio(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(QStringLiteral("rptrelControleSIFRomaneio"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();

    cmbMotorista = new QComboBox(body());
    cmbMotorista->setObjectName(QStringLiteral("cmbMotorista"));
    wwrdgFiltro = new QGroupBox(QStringLiteral("Filtro"), body());
    wwrdgFiltro->setObjectName(QStringLiteral("wwrdgFiltro"));
    rdbPeriodo = new QRadioButton(QStringLiteral("Período"), wwrdgFiltro);
    rdbPeriodo->setObjectName(QStringLiteral("rdbPeriodo"));
    rdbRomaneio = new QRadioButton(QStringLiteral("Romaneio"), wwrdgFiltro);
    rdbRomaneio->setObjectName(QStringLiteral("rdbRomaneio"));
    rdbPeriodo->setChecked(true);
    auto *filtro = new QHBoxLayout(wwrdgFiltro);
    filtro->addWidget(rdbPeriodo);
    filtro->addWidget(rdbRomaneio);
    connect(rdbPeriodo, &QRadioButton::toggled, this,
            [this] { ui::guarded([this] { wwrdgFiltroChange(); }); });

    wwdtpIni = new QDateEdit(body());
    wwdtpIni->setObjectName(QStringLiteral("wwdtpIni"));
    wwdtpFim = new QDateEdit(body());
    wwdtpFim->setObjectName(QStringLiteral("wwdtpFim"));
    for (QDateEdit *date : {wwdtpIni, wwdtpFim}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        date->setDate(QDate::currentDate());
    }
    cxEdtRomIni = new QLineEdit(body());
    cxEdtRomIni->setObjectName(QStringLiteral("cxEdtRomIni"));
    cxEdtRomFim = new QLineEdit(body());
    cxEdtRomFim->setObjectName(QStringLiteral("cxEdtRomFim"));
    // Digits only.
    for (QLineEdit *edit : {cxEdtRomIni, cxEdtRomFim})
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), edit));
    lblA = new QLabel(QStringLiteral("à"), body());
    lblA->setObjectName(QStringLiteral("lblA"));

    auto *faixa = new QHBoxLayout;
    faixa->addWidget(wwdtpIni);
    faixa->addWidget(cxEdtRomIni);
    faixa->addWidget(lblA);
    faixa->addWidget(wwdtpFim);
    faixa->addWidget(cxEdtRomFim);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Motorista"), cmbMotorista);
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(form);
    layout->addWidget(wwrdgFiltro);
    layout->addLayout(faixa);
    wwrdgFiltroChange();
    ui::registraInstanciaUnica(QStringLiteral("TrptrelControleSIFRomaneio"), this);
}

TrptrelControleSIFRomaneio::~TrptrelControleSIFRomaneio()
{
    ui::retiraInstanciaUnica(QStringLiteral("TrptrelControleSIFRomaneio"), this);
}

QString TrptrelControleSIFRomaneio::Caption()
{
    return QStringLiteral(":: Controle por Romaneio ::");
}

TrptrelControleSIFRomaneio *TrptrelControleSIFRomaneio::instance()
{
    return ui::instanciaUnica<TrptrelControleSIFRomaneio>(
        QStringLiteral("TrptrelControleSIFRomaneio"));
}

void TrptrelControleSIFRomaneio::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(QStringLiteral("UR_rptrelControleSIFRomaneio"));
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

void TrptrelControleSIFRomaneio::FormShow()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboMotoristas(db_, app::lookupScope(db_, db::currentCompany(), user.userCode), true,
                            cmbMotorista);
    cmbMotorista->setCurrentIndex(cmbMotorista->count() > 0 ? 0 : -1);
    wwdtpIni->setDate(QDate::currentDate());
    wwdtpFim->setDate(QDate::currentDate());
    cmbMotorista->setFocus();
}

void TrptrelControleSIFRomaneio::wwrdgFiltroChange()
{
    const bool periodo = rdbPeriodo->isChecked();
    wwdtpIni->setVisible(periodo);
    wwdtpFim->setVisible(periodo);
    cxEdtRomIni->setVisible(!periodo);
    cxEdtRomFim->setVisible(!periodo);
    lblA->setText(periodo ? QStringLiteral("à") : QStringLiteral("ao "));
    if (periodo)
        wwdtpIni->setFocus();
    else
        cxEdtRomIni->setFocus();
}

bool TrptrelControleSIFRomaneio::actImprimirExecute()
{
    if (rdbPeriodo->isChecked()) {
        if (wwdtpIni->date() > wwdtpFim->date()) {
            MensagemSistema(QStringLiteral("Data final menor que inicial!"), QStringLiteral("I"));
            return false;
        }
    } else {
        if (cxEdtRomIni->text().trimmed().isEmpty()) {
            MensagemSistema(QStringLiteral("Informe Romaneio Inicial!"), QStringLiteral("I"));
            cxEdtRomIni->setFocus();
            return false;
        }
        if (cxEdtRomFim->text().trimmed().isEmpty()) {
            MensagemSistema(QStringLiteral("Informe Romaneio Final!"), QStringLiteral("I"));
            cxEdtRomFim->setFocus();
            return false;
        }
        // As numbers: 9 to 10 is a range, 10 to 9 is not.
        if (cxEdtRomFim->text().trimmed().toLongLong() <
            cxEdtRomIni->text().trimmed().toLongLong()) {
            MensagemSistema(QStringLiteral("Romaneio final menor que o inicial!"),
                            QStringLiteral("I"));
            cxEdtRomFim->setFocus();
            return false;
        }
    }
    bool done = false;
    ui::guarded([&] {
        struct Restore {
            TrptrelControleSIFRomaneio *w;
            ~Restore()
            {
                w->unsetCursor();
                w->stbPainel0->clear();
                w->repaint();
            }
        } restore{this};
        imprime();
        done = true;
    });
    return done;
}

void TrptrelControleSIFRomaneio::imprime()
{
    const bool porRomaneio = rdbRomaneio->isChecked();
    const db::RowSet rows = consulta(
        db_, {.PCOD_EMP = db::currentCompany(),
              .PDATA_INI = wwdtpIni->date().toString(QStringLiteral("yyyy-MM-dd")),
              .PDATA_FIM = wwdtpFim->date().toString(QStringLiteral("yyyy-MM-dd")),
              .PROM_INI = cxEdtRomIni->text().trimmed().toInt(),
              .PROM_FIM = cxEdtRomFim->text().trimmed().toInt(),
              .PMOTORISTA = cmbMotorista->currentText().section(QLatin1Char('-'), 0, 0).toInt(),
              .PTIPO = porRomaneio ? 1 : 0});

    SifLoadSheetLabels labels;
    labels.motorista = cmbMotorista->currentText();
    labels.porRomaneio = porRomaneio;
    labels.de = wwdtpIni->date();
    labels.ate = wwdtpFim->date();
    labels.romaneioIni = cxEdtRomIni->text().trimmed();
    labels.romaneioFim = cxEdtRomFim->text().trimmed();
    labels.emissao = QDateTime::currentDateTime();
    stbPainel0->setText(QStringLiteral("Aguarde pesquisando ..."));
    stbPrincipal->repaint();
    report::ShowPreview(ImprimeControleSIFRomaneio(rows, labels), Caption(), this);
}

} // namespace tarvo::stock
