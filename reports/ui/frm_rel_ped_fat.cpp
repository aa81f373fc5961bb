/*
 * Previews the orders of one branch with their items, filtered by seller, movement type, date kind
 * and period. FormShow fills the three combos and presets their first entries; actImprimirExecute
 * runs imprime under ui::guarded and finishes the status afterwards. imprime makes its checks
 * before it touches the database: the base class first, then the period, the branch and the
 * seller.
 */
#include "reports/ui/frm_rel_ped_fat.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "reports/invoiced_orders.h"
#include "reports/report_forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

TfrmRelPedFat::TfrmRelPedFat(QWidget *parent)
    : TfrmRelPedFat(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmRelPedFat::TfrmRelPedFat(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"frmRelPedFat"_s, Caption(), u"UfrmRelPedFat"_s, parent)
{
    auto *form = new QFormLayout(body());
    // Creates a combo owned by body(), so the form deletes it with its other children.
    const auto combo = [&](const QString &nome) {
        auto *c = new QComboBox(body());
        c->setObjectName(nome);
        c->setMinimumWidth(260);
        return c;
    };
    dblckFilial = combo(u"dblckFilial"_s);
    cmbVend = combo(u"cmbVend"_s);
    cbbTipoMovto = combo(u"cbbTipoMovto"_s);
    form->addRow(u"Filial:"_s, dblckFilial);
    form->addRow(u"Vendedor:"_s, cmbVend);
    form->addRow(u"Tipo de Movimento"_s, cbbTipoMovto);
    auto *tipoData = new QGroupBox(u"Tipo de Data"_s, body());
    tipoData->setObjectName(u"wwrdgTipoData"_s);
    auto *linha = new QHBoxLayout(tipoData);
    rbPedido = new QRadioButton(u"Pedido"_s, tipoData);
    rbPedido->setObjectName(u"rbPedido"_s);
    rbEntrega = new QRadioButton(u"Entrega"_s, tipoData);
    rbEntrega->setObjectName(u"rbEntrega"_s);
    rbPedido->setChecked(true);
    linha->addWidget(rbPedido);
    linha->addWidget(rbEntrega);
    form->addRow(tipoData);
    form->addRow(grpPeriodo);
}

QString TfrmRelPedFat::Caption()
{
    return u" :: Pedidos Faturados ::"_s;
}

void TfrmRelPedFat::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), user.userCode);
    PreencheComboFiliais(db_, scope, false, dblckFilial);
    PreencheComboVendedoresAtivos(db_, scope, true, cmbVend);
    // Narrows the movement types by tipo and ativo; the other fields of the filter keep their
    // defaults.
    app::TiposMovimentoFiltro saidas;
    saidas.tipo = u"S"_s;
    saidas.ativo = u"S"_s;
    PreencheComboTiposMovimento(db_, scope, saidas, true, true, cbbTipoMovto);
    // A combo whose list came back empty gets -1 and therefore an empty text, which imprime
    // refuses for branch and seller.
    for (QComboBox *c : {dblckFilial, cmbVend, cbbTipoMovto})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

bool TfrmRelPedFat::actImprimirExecute()
{
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    FinalizaStatus();
    return impresso;
}

bool TfrmRelPedFat::imprime()
{
    // The qualified name calls the base version directly; an unqualified call would enter the
    // override above again and recurse without end. When the base refuses, || skips ValidaPeriodo,
    // so its message does not follow.
    if (!TfrmTempRel::actImprimirExecute() || !ValidaPeriodo(u"Data inicial maior que a final!"_s))
        return false;
    // An empty text covers an empty list and a cleared selection alike, so CodigoItem below gets a
    // real item.
    if (dblckFilial->currentText().trimmed().isEmpty()) {
        MensagemSistema(u"Favor informar a filial!"_s, u"I"_s);
        return false;
    }
    if (cmbVend->currentText().trimmed().isEmpty()) {
        MensagemSistema(u"Favor informar o vendedor!"_s, u"I"_s);
        return false;
    }
    ParametrosPedidosFaturados p;
    p.COD_EMP = db::currentCompany();
    p.COD_DIV = CodigoItem(dblckFilial->currentText());
    p.COD_VEND = CodigoItem(cmbVend->currentText());
    // The movement type is not compulsory: no selection sends 0 and raises no message.
    p.TIPO_MOVTO = cbbTipoMovto->currentIndex() < 0 ? 0 : CodigoItem(cbbTipoMovto->currentText());
    p.tipoData = rbEntrega->isChecked() ? 1 : 0;
    p.dtIni = wwdtpIni->date();
    p.dtFim = wwdtpFim->date();
    // The heading repeats the filters as text, read from the same widgets as p. section('-', 1)
    // keeps what follows the first hyphen, so "012-Loja-Sul" gives "Loja-Sul", and a text without
    // a hyphen gives nothing.
    const CabecalhoPedidosFaturados cab{
        u"Filial: "_s + dblckFilial->currentText(),
        u"Período : "_s + wwdtpIni->text() + u" a "_s + wwdtpFim->text(),
        u"Vendedor: "_s + cmbVend->currentText().section(u'-', 1),
        u"Tipo de Movimento: "_s + cbbTipoMovto->currentText()};
    stbPainel0->clear();
    // Query and drawing run while the arguments are built, so an exception in either leaves before
    // a preview opens.
    report::ShowPreview(DesenhaPedidosFaturados(ConsultaPedidosFaturados(db_, p), cab), Caption(),
                        this);
    return true;
}

} // namespace tarvo::reports
