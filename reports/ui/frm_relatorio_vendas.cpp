/*
 * Builds what the sales report windows share: the period pickers, the first-show hook, the period
 * check and helpers that fill or reset the filter lists for the session's user. The constructor
 * only creates widgets; the first real show then calls the virtual FormShow(), by which time a
 * derived form has made its own filters. grpPeriodo is put into no layout here, which is left to
 * the derived form.
 */
#include "reports/ui/frm_relatorio_vendas.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "reports/report_forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QStatusBar>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

TfrmRelatorioVendas::TfrmRelatorioVendas(db::Database &db, const QString &objectName,
                                         const QString &caption, const QString &unit,
                                         QWidget *parent)
    : TfrmTempRel(parent), db_(db), unit_(unit)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // The window is freed when it closes, so it must be created with new and no plain pointer to
    // it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    grpPeriodo = new QGroupBox(u"Período"_s, body());
    grpPeriodo->setObjectName(u"grpPeriodo"_s);
    auto *linha = new QHBoxLayout(grpPeriodo);
    const auto data = [this](const QString &nome) {
        auto *edit = new QDateEdit(grpPeriodo);
        edit->setObjectName(nome);
        edit->setDisplayFormat(u"dd/MM/yyyy"_s);
        edit->setCalendarPopup(true);
        return edit;
    };
    wwdtpIni = data(u"wwdtpIni"_s);
    wwdtpFim = data(u"wwdtpFim"_s);
    linha->addWidget(new QLabel(u"De"_s, grpPeriodo));
    linha->addWidget(wwdtpIni);
    linha->addWidget(new QLabel(u"Até"_s, grpPeriodo));
    linha->addWidget(wwdtpFim);
    linha->addStretch(1);
}

void TfrmRelatorioVendas::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(unit_);
    // A spontaneous show comes from the window system, for example on a restore from minimised,
    // and must not reset the filters. shown_ is set before the call, so a FormShow() that fails is
    // not run again by a later show.
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TfrmRelatorioVendas::FormShow()
{
    const QDate hoje = db::DataServidor(db_).date();
    wwdtpIni->setDate(hoje);
    wwdtpFim->setDate(hoje);
}

bool TfrmRelatorioVendas::ValidaPeriodo(const QString &mensagem)
{
    // An empty text means the period is accepted; any other text is the refusal to display.
    const QString recusa = ConferePeriodo(wwdtpIni->date(), wwdtpFim->date(), mensagem);
    if (recusa.isEmpty())
        return true;
    MensagemSistema(recusa, u"I"_s);
    wwdtpFim->setFocus();
    return false;
}

bool TfrmRelatorioVendas::ValidaPeriodo()
{
    return ValidaPeriodo(kDataInicialMaior);
}

void TfrmRelatorioVendas::FinalizaStatus()
{
    stbPainel0->clear();
    // Repaints at once instead of waiting for the event loop.
    stbPrincipal->repaint();
}

app::LookupScope TfrmRelatorioVendas::EscopoUsuario() const
{
    // Asked for at each call and not kept, so the scope follows the session's current user and
    // company.
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return app::lookupScope(db_, db::currentCompany(), user.userCode);
}

void TfrmRelatorioVendas::PreencheFiliaisVisiveis(QComboBox *combo, bool todas) const
{
    PreencheComboFiliais(db_, EscopoUsuario(), todas, combo);
    // With an empty list, -1 leaves no branch chosen.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void TfrmRelatorioVendas::MarcaSoPrimeiro(TRyCheckCombo *combo)
{
    for (int i = 0; i < combo->itemCount(); ++i)
        combo->setChecked(i, i == 0);
}

} // namespace tarvo::reports
