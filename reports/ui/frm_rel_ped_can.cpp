/*
 * Collects a branch, sellers, a date kind and a period, then runs two queries over the same
 * filters, one for the listed rows and one for the totals, and previews both as a single report.
 * FormShow fills the lists after the base class has done its part. actImprimirExecute wraps
 * imprime and finishes the status whatever came of it. A filter added to one query belongs in the
 * other as well, or the totals stop matching the rows.
 */
#include "reports/ui/frm_rel_ped_can.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "reports/cancelled_orders.h"
#include "reports/report_forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

TfrmRelPedCan::TfrmRelPedCan(QWidget *parent)
    : TfrmRelPedCan(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmRelPedCan::TfrmRelPedCan(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"frmRelPedCan"_s, Caption(), u"UfrmRelPedCan"_s, parent)
{
    auto *form = new QFormLayout(body());
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(260);
    cxckhbxVendedor = new TRyCheckCombo(body());
    cxckhbxVendedor->setObjectName(u"cxckhbxVendedor"_s);
    cxckhbxVendedor->setMinimumWidth(260);
    form->addRow(u"Filial"_s, cbbFilial);
    form->addRow(u"Vendedor"_s, cxckhbxVendedor);
    auto *tipoData = new QGroupBox(u"Ordenação"_s, body());
    tipoData->setObjectName(u"wwrdgTipoData"_s);
    auto *linha = new QHBoxLayout(tipoData);
    rbPedido = new QRadioButton(u"Pedido"_s, tipoData);
    rbEntrega = new QRadioButton(u"Entrega"_s, tipoData);
    rbCancelamento = new QRadioButton(u"Cancelamento"_s, tipoData);
    for (QRadioButton *b : {rbPedido, rbEntrega, rbCancelamento})
        linha->addWidget(b);
    // The three buttons share a parent, which makes them exclusive in Qt. With Pedido on from the
    // start, exactly one is on whenever imprime reads them.
    rbPedido->setChecked(true);
    form->addRow(tipoData);
    // grpPeriodo and its two date fields belong to the base class, whose constructor has already
    // run; here the group just gets its place in the layout.
    form->addRow(grpPeriodo);
}

QString TfrmRelPedCan::Caption()
{
    return u":: Pedidos Cancelados ::"_s;
}

void TfrmRelPedCan::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), user.userCode);
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    // An empty list gets index -1, which imprime checks before it reads a code from the text.
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    PreencheCheckComboVendedores(db_, scope, u"S"_s, u"A"_s, true, true, cxckhbxVendedor);
    if (cxckhbxVendedor->itemCount() > 0)
        cxckhbxVendedor->setChecked(0, true);
}

bool TfrmRelPedCan::actImprimirExecute()
{
    bool impresso = false;
    // impresso changes when imprime returns normally, so a run cut short by an exception that
    // ui::guarded absorbs still reports false.
    ui::guarded([&] { impresso = imprime(); });
    FinalizaStatus();
    return impresso;
}

bool TfrmRelPedCan::imprime()
{
    // Equal dates pass, giving a period of one day. The check comes before any database call.
    if (wwdtpFim->date() < wwdtpIni->date()) {
        MensagemSistema(u"A data inicial é maior que a data final"_s, u"I"_s);
        wwdtpIni->setFocus();
        return false;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int empresa = db::currentCompany();
    const app::LookupScope scope = app::lookupScope(db_, empresa, user.userCode);
    // Codes for the date the period applies to: 1 Entrega, 2 Cancelamento, and 0 for Pedido as the
    // remaining case. Both queries receive the same number.
    const int tipoData = rbEntrega->isChecked() ? 1 : rbCancelamento->isChecked() ? 2 : 0;
    const int filial = cbbFilial->currentIndex() < 0 ? 0 : CodigoItem(cbbFilial->currentText());
    // The ticked sellers travel in two forms: the row query takes them through
    // MontaFiltroVendedores, the totals query and the printed heading take this plain text.
    const QString vendedores = cxckhbxVendedor->text();
    const ParametrosPedidosCancelados p{.COD_EMP = empresa,
                                        .COD_FIL = filial,
                                        .vendedores = app::MontaFiltroVendedores(vendedores),
                                        .tipoData = tipoData,
                                        .dtIni = wwdtpIni->date(),
                                        .dtFim = wwdtpFim->date(),
                                        .HABVISSUPER = scope.habVisSuper,
                                        .COD_USER = user.userCode};
    const db::RowSet linhas = ConsultaPedidosCancelados(db_, p);
    const db::RowSet totais = SP_ERP_CONSTOTALPEDCAN(
        db_, {.PCOD_EMP = empresa, .PCOD_FIL = filial, .PDT_INI = p.dtIni, .PDT_FIM = p.dtFim,
              .PCOD_VEND = vendedores, .PTIPO_DATA = tipoData, .PHAB_VIS_SUP = p.HABVISSUPER,
              .PCOD_USER = user.userCode});
    // The totals may come in several rows, so they are added up; with no row at all both stay 0
    // and print as zero amounts.
    double liquido = 0;
    double bruto = 0;
    for (qsizetype i = 0; i < totais.size(); ++i) {
        liquido += totais.value(i, u"TOTAL_LIQ"_s).toDouble();
        bruto += totais.value(i, u"TOTAL_BRUTO"_s).toDouble();
    }
    // mid(4) drops the first four characters of the branch text, so one such as "001-Centro"
    // prints as "Centro". It counts characters and does not look for the hyphen, so it depends on
    // a code of three digits.
    const ParametrosRelPedCan rel{cbbFilial->currentText().mid(4),
                                  vendedores,
                                  wwdtpIni->text(),
                                  wwdtpFim->text(),
                                  formatFloat(u"#,###,##0.00"_s, liquido),
                                  formatFloat(u"#,###,##0.00"_s, bruto)};
    // An empty result still opens the preview and counts as printed.
    report::ShowPreview(DesenhaPedidosCancelados(linhas, rel), Caption(), this);
    return true;
}

} // namespace tarvo::reports
