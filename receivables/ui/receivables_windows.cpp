#include "receivables/ui/receivables_windows.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "receivables/ui/frm_baixa_auto.h"
#include "receivables/ui/frm_canc_boleto.h"
#include "receivables/ui/frm_emi_boleto.h"
#include "receivables/ui/frm_rel_bol_can.h"
#include "receivables/ui/frm_rel_bol_vct.h"
#include "receivables/ui/frm_titulo_aberto_cliente.h"
#include "receivables/ui/tf_bxcrp.h"
#include "receivables/ui/tf_receber.h"

#include <QTimer>

namespace tarvo::receivables {

void registerReceivablesWindows()
{
    registerFormClass<TF_receber>(QStringLiteral("TF_receber"));
    // From the menu the simplified settlement starts by choosing the customer, once it shows.
    registerFormClass(QStringLiteral("TF_bxcrp"), [] {
        auto *w = new TF_bxcrp();
        QTimer::singleShot(0, w, [w] {
            ui::guarded([w] {
                if (w->Tag == 0 && BaixaSimplificada(db::TRyApplicationContext::ADOConnection()))
                    w->btnTit_Aberto_ClienteClick();
            });
        });
        return static_cast<QWidget *>(w);
    });
    registerFormClass(QStringLiteral("TfrmBaixaAuto"),
                      ui::fabricaInstanciaUnica(QStringLiteral("TfrmBaixaAuto"),
                                                [] { return new TfrmBaixaAuto(); }));
    // The menu opens a new one; the settlement checks take the open one (it registers itself).
    registerFormClass<TfrmCancBoleto>(QStringLiteral("TfrmCancBoleto"));
    registerFormClass<TfrmTitulo_Aberto_Cliente>(QStringLiteral("TfrmTitulo_Aberto_Cliente"));
    registerFormClass<TfrmEmiBoleto>(QStringLiteral("TfrmEmiBoleto"));
    registerFormClass<TfrmRelBolVct>(QStringLiteral("TfrmRelBolVct"));
    registerFormClass<TfrmRelBolCan>(QStringLiteral("TfrmRelBolCan"));
}

} // namespace tarvo::receivables
