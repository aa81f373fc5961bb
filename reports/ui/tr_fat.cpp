/*
 * Previews the invoicing of a period for the chosen branch and seller, arranged by order, seller
 * or customer. The constructor lays the fields out, FormShow fills both lists for the current
 * company and user, and printing goes through actImprimirExecute, which runs imprime under
 * ui::guarded and then calls FinalizaStatus. Branch and seller travel as codes read from the
 * selected texts.
 */
#include "reports/ui/tr_fat.h"

#include "framework/app/lookup_lists.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "reports/invoicing_report.h"
#include "reports/report_forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

TR_fat::TR_fat(QWidget *parent) : TR_fat(db::TRyApplicationContext::ADOConnection(), parent) {}

TR_fat::TR_fat(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"R_fat"_s, Caption(), u"UR_fat"_s, parent)
{
    auto *form = new QFormLayout(body());
    cbdiv = new QComboBox(body());
    cbdiv->setObjectName(u"cbdiv"_s);
    cbbVendedor = new QComboBox(body());
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    auto *tipo = new QGroupBox(u"Tipo"_s, body());
    tipo->setObjectName(u"grpTipo"_s);
    auto *linha = new QHBoxLayout(tipo);
    // Names the button and adds it to the row. Sharing the group box as parent makes the three
    // exclude one another.
    const auto escolha = [&](const QString &nome, const QString &texto) {
        auto *r = new QRadioButton(texto, tipo);
        r->setObjectName(nome);
        linha->addWidget(r);
        return r;
    };
    rbpedido = escolha(u"rbpedido"_s, u"Pedido"_s);
    rbvendedor = escolha(u"rbvendedor"_s, u"Vendedor"_s);
    rbcliente = escolha(u"rbcliente"_s, u"Cliente"_s);
    rbpedido->setChecked(true);
    form->addRow(u"Filial"_s, cbdiv);
    form->addRow(u"Vendedor"_s, cbbVendedor);
    form->addRow(grpPeriodo);
    form->addRow(tipo);
}

QString TR_fat::Caption()
{
    return u":: Faturamento ::"_s;
}

void TR_fat::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), user.userCode);
    PreencheComboFiliais(db_, scope, true, cbdiv);
    PreencheComboVendedores(db_, scope, true, cbbVendedor);
    // Selects the first entry, or none when the list came back empty; imprime turns that -1 into
    // code 0.
    for (QComboBox *c : {cbdiv, cbbVendedor})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

bool TR_fat::actImprimirExecute()
{
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    FinalizaStatus();
    return impresso;
}

bool TR_fat::imprime()
{
    // The base step runs first and the period is checked just if it succeeds. The qualified name
    // avoids calling this class's own override, which would lead back here.
    if (!TfrmTempRel::actImprimirExecute() || !ValidaPeriodo())
        return false;
    ParametrosRelFaturamento p;
    p.COD_EMP = db::currentCompany();
    p.COD_DIV = cbdiv->currentIndex() < 0 ? 0 : CodigoItem(cbdiv->currentText());
    p.COD_VEND = cbbVendedor->currentIndex() < 0 ? 0 : CodigoItem(cbbVendedor->currentText());
    p.dtIni = wwdtpIni->date();
    p.dtFim = wwdtpFim->date();
    // Pedido is the fallback, so it needs no test of rbpedido.
    p.tipo = rbvendedor->isChecked()  ? TipoFaturamento::Vendedor
             : rbcliente->isChecked() ? TipoFaturamento::Cliente
                                      : TipoFaturamento::Pedido;
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    const CabecalhoFaturamento cab{cbdiv->currentText(), empresa.tradeName, p.dtIni, p.dtFim};
    // The query result goes straight to the drawing; no test for an empty one comes first.
    report::ShowPreview(DesenhaFaturamento(p.tipo, ConsultaFaturamento(db_, p), cab), Caption(),
                        this);
    return true;
}

} // namespace tarvo::reports
