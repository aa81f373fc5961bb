#include "logistics/ui/rpt_rel_entregas_por_motorista.h"

#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/regras/entregas_motorista.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

TrptrelEntregasPorMotorista::TrptrelEntregasPorMotorista(QWidget *parent)
    : TrptrelEntregasPorMotorista(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TrptrelEntregasPorMotorista::TrptrelEntregasPorMotorista(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(u"rptrelEntregasPorMotorista"_s);
    setWindowTitle(u":: Entregas por Motorista ::"_s);
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    auto *layout = new QVBoxLayout(body());
    auto *form = new QFormLayout;
    cbbMotorista = new QComboBox(body());
    cbbMotorista->setObjectName(u"cbbMotorista"_s);
    cbbMotorista->setMinimumWidth(300);
    form->addRow(u"Motorista"_s, cbbMotorista);
    layout->addLayout(form);
    auto *periodo = new QGroupBox(u"Período"_s, body());
    periodo->setObjectName(u"gbPeriodo"_s);
    auto *datas = new QHBoxLayout(periodo);
    dtpDe = new QDateEdit(periodo);
    dtpDe->setObjectName(u"dtpDe"_s);
    dtpAte = new QDateEdit(periodo);
    dtpAte->setObjectName(u"dtpAte"_s);
    datas->addWidget(new QLabel(u"De"_s, periodo));
    datas->addWidget(dtpDe);
    datas->addWidget(new QLabel(u"Até"_s, periodo));
    datas->addWidget(dtpAte);
    for (QDateEdit *d : {dtpDe, dtpAte}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
    }
    datas->addStretch();
    layout->addWidget(periodo);
    layout->addStretch();
}

void TrptrelEntregasPorMotorista::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

void TrptrelEntregasPorMotorista::FormShow()
{
    cbbMotorista->clear();
    for (const MotoristaEntregas &m : MotoristasEntregas(db_, db::currentCompany()))
        cbbMotorista->addItem(m.nome, m.codMot);
    cbbMotorista->setCurrentIndex(-1);
    dtpDe->setDate(QDate::currentDate());
    dtpAte->setDate(QDate::currentDate());
}

bool TrptrelEntregasPorMotorista::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    if (dtpAte->date() < dtpDe->date()) {
        MensagemSistema(u"Data inicial maior que a final!"_s, u"I"_s);
        dtpAte->setFocus();
        return false;
    }
    if (cbbMotorista->currentIndex() < 0) {
        MensagemSistema(u"Informe o motorista!"_s, u"I"_s);
        cbbMotorista->setFocus();
        return false;
    }
    bool feito = false;
    ui::guarded([this, &feito] {
        const db::RowSet linhas =
            ConsultaEntregasPorMotorista(db_, db::currentCompany(),
                                         cbbMotorista->currentData().toInt(), dtpDe->date(),
                                         dtpAte->date());
        if (linhas.isEmpty()) {
            MensagemSistema(u"Nenhum resultado encontrado para a pesquisa informada!"_s, u"I"_s);
            return;
        }
        report::ShowPreview(RelatorioEntregasPorMotorista(linhas, cbbMotorista->currentText(),
                                                          dtpDe->date(), dtpAte->date(),
                                                          db::DataHoraServidor(db_)),
                            windowTitle(), this);
        feito = true;
    });
    return feito;
}

} // namespace tarvo::logistics
