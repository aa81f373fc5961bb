/*
 * Asks for a due-date period and an order status, runs the purchase forecast query for the current
 * company and turns its rows into a report document. Showing the window sets both dates to the
 * server's day, and the status starts on "Ambos". The print action goes through Imprime, which
 * checks the period, queries, builds the document and previews it on request, so a caller can also
 * take the document without a preview.
 */
#include "purchasing/ui/frm_prev_financeira.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/previsao_conferencia_compras.h"
#include "purchasing/ui/consultas_compras.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

TfrmPrevFinanceira::TfrmPrevFinanceira(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(u"frmPrevFinanceira"_s);
    setWindowTitle(Caption());
    // The template's own period is not this report's.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();

    auto *filtro = new QGroupBox(u"Filtro"_s, body());
    filtro->setObjectName(u"rdgFiltro"_s);
    auto *linhaFiltro = new QHBoxLayout(filtro);
    // Sharing one parent makes the three radios mutually exclusive, which FiltroEscolhido relies
    // on when it tests only two of them.
    rdbAmbos = new QRadioButton(u"Ambos"_s, filtro);
    rdbAbertos = new QRadioButton(u"Abertos"_s, filtro);
    rdbAprovados = new QRadioButton(u"Aprovados"_s, filtro);
    for (QRadioButton *b : {rdbAmbos, rdbAbertos, rdbAprovados})
        linhaFiltro->addWidget(b);
    rdbAmbos->setChecked(true);

    auto *periodo = new QGroupBox(u"Período"_s, body());
    periodo->setObjectName(u"grbPeriodo"_s);
    auto *linhaPeriodo = new QHBoxLayout(periodo);
    const auto data = [periodo](const QString &nome) {
        auto *e = new QDateEdit(periodo);
        e->setObjectName(nome);
        e->setCalendarPopup(true);
        e->setDisplayFormat(u"dd/MM/yyyy"_s);
        return e;
    };
    dtpDataInicial = data(u"dtpDataInicial"_s);
    dtpDataFinal = data(u"dtpDataFinal"_s);
    linhaPeriodo->addWidget(new QLabel(u"Data Inicial"_s, periodo));
    linhaPeriodo->addWidget(dtpDataInicial);
    linhaPeriodo->addWidget(new QLabel(u"Data Final"_s, periodo));
    linhaPeriodo->addWidget(dtpDataFinal);
    linhaPeriodo->addStretch(1);

    auto *layout = new QVBoxLayout(body());
    layout->addWidget(filtro);
    layout->addWidget(periodo);
    layout->addStretch(1);
}

QString TfrmPrevFinanceira::Caption()
{
    return u":: Previsão Financeira ::"_s;
}

void TfrmPrevFinanceira::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(u"UR_rptrelPrevFinanceira"_s);
    // A spontaneous show comes from the window system, such as restoring a minimised window.
    // Skipping it keeps the dates the user has entered.
    if (!event->spontaneous())
        FormShow();
}

void TfrmPrevFinanceira::FormShow()
{
    const QDate hoje = db_.serverDateTime().date();
    dtpDataInicial->setDate(hoje);
    dtpDataFinal->setDate(hoje);
}

int TfrmPrevFinanceira::FiltroEscolhido() const
{
    if (rdbAbertos->isChecked())
        return static_cast<int>(FiltroPrevisao::Abertos);
    if (rdbAprovados->isChecked())
        return static_cast<int>(FiltroPrevisao::Aprovados);
    return static_cast<int>(FiltroPrevisao::Ambos);
}

bool TfrmPrevFinanceira::actImprimirExecute()
{
    bool impresso = false;
    // impresso starts false, so a refused period, which yields no document, is reported as not
    // printed.
    ui::guarded([this, &impresso] { impresso = Imprime(true).has_value(); });
    return impresso;
}

std::optional<report::Document> TfrmPrevFinanceira::Imprime(bool preview)
{
    // The qualified call runs the base step. An unqualified one would dispatch to the override
    // above, which calls Imprime again without end.
    if (!TfrmTempRel::actImprimirExecute())
        return std::nullopt;
    const EsperaRelatorio espera(stbPainel0);
    const QDate inicial = dtpDataInicial->date();
    const QDate final = dtpDataFinal->date();
    // Only a reversed period is refused; equal dates pass, so a single day can be printed.
    if (final < inicial) {
        MensagemSistema(u"Data inicial maior que a final!"_s, u"I"_s);
        dtpDataFinal->setFocus();
        return std::nullopt;
    }
    const db::RowSet rows = SP_ERP_PREVISAO_FINANCEIRA_COMPRAS(db_, db::currentCompany(), inicial,
                                                               final, FiltroEscolhido());
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    // Tests the radios in the same order as FiltroEscolhido, so the label on the page names the
    // filter that was queried.
    const QString filtro = rdbAbertos->isChecked()     ? rdbAbertos->text()
                           : rdbAprovados->isChecked() ? rdbAprovados->text()
                                                       : rdbAmbos->text();
    report::Document documento = ImprimePrevisaoFinanceira(
        rows, {empresa.corporateName, dtpDataInicial->text() + u" à "_s + dtpDataFinal->text(),
               filtro, db_.serverDateTime()});
    // The document is returned either way; preview only decides whether it is shown first.
    if (preview)
        report::ShowPreview(documento, Caption(), this);
    return documento;
}

} // namespace tarvo::purchasing
