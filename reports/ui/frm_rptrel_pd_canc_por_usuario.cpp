/*
 * Runs the report of cancelled orders by user: branch, period, user and sort order are read from
 * the controls, sent to the query, and the rows are drawn and shown in a preview. The user list is
 * loaded only on request and depends on the branch and the period, so a change to either one
 * resets it through reiniciaUsuarios(). FormShow() fills the branches and leaves the user list
 * empty.
 */
#include "reports/ui/frm_rptrel_pd_canc_por_usuario.h"

#include "framework/app/lookup_lists.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "reports/cancelled_orders.h"
#include "reports/report_forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

TfrmrptrelPDCancPorUsuario::TfrmrptrelPDCancPorUsuario(QWidget *parent)
    : TfrmrptrelPDCancPorUsuario(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmrptrelPDCancPorUsuario::TfrmrptrelPDCancPorUsuario(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"frmrptrelPDCancPorUsuario"_s, Caption(),
                          u"UfrmrptrelPDCancPorUsuario"_s, parent)
{
    auto *form = new QFormLayout(body());
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(260);
    form->addRow(u"Filial"_s, cbbFilial);
    // grpPeriodo comes from the base constructor; this row gives it its place in the form.
    form->addRow(grpPeriodo);
    cbbUsuarioCanc = new QComboBox(body());
    cbbUsuarioCanc->setObjectName(u"cbbUsuarioCanc"_s);
    cbbUsuarioCanc->setMinimumWidth(200);
    cbbUsuarioCanc->setEnabled(false);
    bbProcUsuario = new QPushButton(u"Pesquisar Usuários"_s, body());
    bbProcUsuario->setObjectName(u"bbProcUsuario"_s);
    auto *usuarios = new QHBoxLayout;
    usuarios->addWidget(cbbUsuarioCanc);
    usuarios->addWidget(bbProcUsuario);
    form->addRow(u"Usuário de Cancelamento"_s, usuarios);
    auto *ordem = new QGroupBox(u"Ordenado por"_s, body());
    auto *linha = new QHBoxLayout(ordem);
    rdbUsuarioCanc = new QRadioButton(u"Usuário"_s, ordem);
    rdbUsuarioCanc->setObjectName(u"rdbUsuarioCanc"_s);
    rdbDtCanc = new QRadioButton(u"Data de Cancelamento"_s, ordem);
    rdbDtCanc->setObjectName(u"rdbDtCanc"_s);
    // Radio buttons with the same parent exclude each other, so exactly one order is chosen from
    // here on and imprime() needs to test only rdbDtCanc.
    rdbUsuarioCanc->setChecked(true);
    linha->addWidget(rdbUsuarioCanc);
    linha->addWidget(rdbDtCanc);
    form->addRow(ordem);
    // Connected after all the controls exist, because the handlers use several of them.
    connect(bbProcUsuario, &QPushButton::clicked, this, [this] { bbProcUsuarioClick(); });
    connect(cbbFilial, &QComboBox::currentIndexChanged, this, [this] { reiniciaUsuarios(); });
    connect(wwdtpIni, &QDateEdit::dateChanged, this, [this] { reiniciaUsuarios(); });
    connect(wwdtpFim, &QDateEdit::dateChanged, this, [this] { reiniciaUsuarios(); });
}

QString TfrmrptrelPDCancPorUsuario::Caption()
{
    return u" :: Pedidos Cancelados P/ Usuário"_s;
}

void TfrmrptrelPDCancPorUsuario::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), user.userCode), true,
                         cbbFilial);
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    // Empty and disabled until the users are searched.
    cbbUsuarioCanc->clear();
    cbbUsuarioCanc->setEnabled(false);
}

void TfrmrptrelPDCancPorUsuario::changeEvent(QEvent *event)
{
    TfrmRelatorioVendas::changeEvent(event);
    // On each activation the branch goes back to the first item. The combo signals only a real
    // change of index, so with the first branch already chosen the loaded users stay; otherwise
    // reiniciaUsuarios() drops them. Before FormShow() has filled the list there is nothing to
    // select.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && cbbFilial->count() > 0)
        cbbFilial->setCurrentIndex(0);
}

void TfrmrptrelPDCancPorUsuario::reiniciaUsuarios()
{
    // isVisible() is also false while the window itself is hidden, so changes made before the show
    // leave the list alone.
    if (!cbbUsuarioCanc->isVisible())
        return;
    cbbUsuarioCanc->clear();
    cbbUsuarioCanc->addItem(u"TODOS"_s);
    cbbUsuarioCanc->setCurrentIndex(0);
    cbbUsuarioCanc->setEnabled(false);
}

void TfrmrptrelPDCancPorUsuario::bbProcUsuarioClick()
{
    // Equal dates pass, which allows a search of a single day.
    if (wwdtpFim->date() < wwdtpIni->date())
        return;
    ui::guarded([&] {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        // With no branch chosen the code sent is 0; otherwise it is taken from the item's text.
        const int filial =
            cbbFilial->currentIndex() < 0 ? 0 : CodigoItem(cbbFilial->currentText());
        PreencheComboUsuariosCancelamento(
            db_, app::lookupScope(db_, db::currentCompany(), user.userCode), filial, true,
            wwdtpIni->date().toString(Qt::ISODate), wwdtpFim->date().toString(Qt::ISODate),
            cbbUsuarioCanc);
        cbbUsuarioCanc->setEnabled(true);
        cbbUsuarioCanc->setFocus();
    });
}

bool TfrmrptrelPDCancPorUsuario::actImprimirExecute()
{
    // Starts as false, so true is returned only if imprime() ran to its end.
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    stbPainel0->setText(u"Impressão Concluída!"_s);
    return impresso;
}

bool TfrmrptrelPDCancPorUsuario::imprime()
{
    // The template's own print step comes first and can stop the run before anything is queried.
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    const int filial = cbbFilial->currentIndex() < 0 ? 0 : CodigoItem(cbbFilial->currentText());
    const bool porData = rdbDtCanc->isChecked();
    // Sent as they stand: no period check here.
    const db::RowSet rows = SP_ERP_CONS_PD_CANC_POR_USUARIO(
        db_, {.PCOD_EMP = db::currentCompany(), .PCOD_DIV = filial, .PDT_INI = wwdtpIni->date(),
              .PDT_FIM = wwdtpFim->date(), .PUSUARIO = cbbUsuarioCanc->currentText(),
              .PORDEM = porData ? 2 : 1});
    const QString usuario = cbbUsuarioCanc->currentText();
    const CabecalhoCanceladosPorUsuario cab{cbbFilial->currentText(), usuario, wwdtpIni->text(),
                                            wwdtpFim->text(),
                                            !usuario.isEmpty() && usuario != u"TODOS"_s};
    report::ShowPreview(DesenhaCanceladosPorUsuario(rows, cab, porData), Caption(), this);
    return true;
}

} // namespace tarvo::reports
