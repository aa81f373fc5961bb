/*
 * Previews the logistics occurrences of a period, grouped by salesperson, driver, vehicle or
 * itinerary. The constructor builds two independent sets of radio buttons, one for the grouping
 * and one for the date the period applies to. btnImprimirClick turns them into query arguments,
 * reads totals and detail rows for the same company, period and date type, and hands both to one
 * report.
 */
#include "logistics/ui/frm_rel_ger_oco_log.h"

#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

TfrmRelGerOcoLog::TfrmRelGerOcoLog(QWidget *parent)
    : TfrmRelGerOcoLog(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmRelGerOcoLog::TfrmRelGerOcoLog(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmRelGerOcoLog"_s);
    setWindowTitle(u":: Gerenc.Ocorrencias de Logística ::"_s);
    auto *layout = new QVBoxLayout(this);
    auto *periodo = new QGroupBox(u"Período"_s, this);
    auto *datas = new QHBoxLayout(periodo);
    dtpDe = new QDateEdit(QDate::currentDate(), periodo);
    dtpDe->setObjectName(u"dtpDe"_s);
    dtpAte = new QDateEdit(QDate::currentDate(), periodo);
    dtpAte->setObjectName(u"dtpAte"_s);
    datas->addWidget(new QLabel(u"De"_s, periodo));
    datas->addWidget(dtpDe);
    datas->addWidget(new QLabel(u"Até"_s, periodo));
    datas->addWidget(dtpAte);
    datas->addStretch();
    for (QDateEdit *d : {dtpDe, dtpAte}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
    }
    layout->addWidget(periodo);
    // Builds one group box of radio buttons and stores each button through the address of its
    // member pointer. The shared parent makes the buttons of a group exclude each other without
    // touching the other group. The first entry ends up checked, so b must not be empty.
    const auto grupo = [this, layout](const QString &titulo,
                                      std::initializer_list<std::pair<QRadioButton **, QString>> b) {
        auto *g = new QGroupBox(titulo, this);
        auto *h = new QHBoxLayout(g);
        for (const auto &par : b) {
            *par.first = new QRadioButton(par.second, g);
            h->addWidget(*par.first);
        }
        h->addStretch();
        layout->addWidget(g);
        (*b.begin()->first)->setChecked(true);
    };
    // Vendedor comes first and so starts checked, which agrees with the fallback in quebra().
    grupo(u"Quebra"_s, {{&rbVendedor, u"Vendedor"_s},
                        {&rbMotorista, u"Motorista"_s},
                        {&rbVeiculo, u"Veiculo"_s},
                        {&rbItinerario, u"Itinerario"_s}});
    grupo(u"Tipo Data"_s,
          {{&rbDataComposicao, u"Data Composição"_s}, {&rbDataRecebimento, u"Data Recebimento"_s}});
    auto *botoes = new QHBoxLayout;
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(u"lblStatus"_s);
    btnImprimir = new QPushButton(u"Imprimir"_s, this);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addWidget(lblStatus, 1);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    layout->addStretch();
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnImprimirClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

// Escape closes the window, which QWidget does not do by itself.
void TfrmRelGerOcoLog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Only one button of the group is checked at a time, so the order of the tests does not matter;
// Vendedor is what remains when none of the other three is.
QuebraOcorrencia TfrmRelGerOcoLog::quebra() const
{
    if (rbMotorista->isChecked())
        return QuebraOcorrencia::Motorista;
    if (rbVeiculo->isChecked())
        return QuebraOcorrencia::Veiculo;
    if (rbItinerario->isChecked())
        return QuebraOcorrencia::Itinerario;
    return QuebraOcorrencia::Vendedor;
}

void TfrmRelGerOcoLog::btnImprimirClick()
{
    // Equal dates pass and give a one-day period.
    if (dtpAte->date() < dtpDe->date()) {
        MensagemSistema(u"Data inicial maior que a final!"_s, u"I"_s);
        dtpAte->setFocus();
        return;
    }
    lblStatus->setText(u"Aguarde Pesquisando..."_s);
    // Clears the waiting text when the method ends, also when a query throws. It lives until
    // ShowPreview has returned.
    const struct Limpa {
        QLabel *l;
        ~Limpa() { l->clear(); }
    } limpa{lblStatus};
    const int company = db::currentCompany();
    // Data Recebimento gives 1 and Data Composição 0. Both queries must get the same value, or the
    // totals would not match the rows.
    const int tipoData = rbDataRecebimento->isChecked() ? 1 : 0;
    const db::RowSet totais =
        ConsultaOcorrenciasTotal(db_, company, dtpDe->date(), dtpAte->date(), tipoData);
    const db::RowSet linhas =
        ConsultaOcorrenciasPorQuebra(db_, company, quebra(), dtpDe->date(), dtpAte->date(), tipoData);
    report::ShowPreview(RelatorioOcorrenciasI(quebra(), linhas, totais, db::DataHoraServidor(db_)),
                        windowTitle(), this);
}

} // namespace tarvo::logistics
