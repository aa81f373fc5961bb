/*
 * Asks for a branch, a seller, a price list and a period, and previews the comparison of sales
 * with that list. FormShow fills the combos, and printing goes through actImprimirExecute to
 * imprime(), which checks the choices, queries, draws and opens the preview. The printing code
 * relies on how FormShow builds the items: the list's code is in the item data, the other two
 * codes are in the text.
 */
#include "reports/ui/frm_dif_venda_lista.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/lookup_lists_check.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "reports/price_difference.h"
#include "reports/report_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

// Refers to the form constructed last.
QPointer<TfrmDifVendaLista> frmDifVendaLista;

TfrmDifVendaLista::TfrmDifVendaLista(QWidget *parent)
    : TfrmDifVendaLista(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmDifVendaLista::TfrmDifVendaLista(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"frmDifVendaLista"_s, Caption(), u"UfrmDifVendaLista"_s, parent)
{
    frmDifVendaLista = this;
    auto *form = new QFormLayout(body());
    const auto combo = [&](const QString &nome) {
        auto *c = new QComboBox(body());
        c->setObjectName(nome);
        c->setMinimumWidth(300);
        return c;
    };
    dblckFilial = combo(u"dblckFilial"_s);
    dblckVendedor = combo(u"dblckVendedor"_s);
    dblckLista = combo(u"dblckLista"_s);
    form->addRow(u"Filial"_s, dblckFilial);
    form->addRow(u"Vendedor"_s, dblckVendedor);
    form->addRow(u"Lista"_s, dblckLista);
    ckbCodLstPrcItem = new QCheckBox(u"Considera lista faturada no item"_s, body());
    ckbCodLstPrcItem->setObjectName(u"ckbCodLstPrcItem"_s);
    form->addRow(ckbCodLstPrcItem);
    grpPeriodo->setTitle(u"Período de Vendas"_s);
    form->addRow(grpPeriodo);
}

TfrmDifVendaLista::~TfrmDifVendaLista()
{
    // A later form may have taken over the pointer, so it is cleared only while it still refers to
    // this one.
    if (frmDifVendaLista == this)
        frmDifVendaLista = nullptr;
}

QString TfrmDifVendaLista::Caption()
{
    return u":: Diferença Vendas x Lista ::"_s;
}

// The user's visible branches, the first chosen; no seller and no list chosen.
void TfrmDifVendaLista::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    const app::LookupScope scope = EscopoUsuario();
    PreencheFiliaisVisiveis(dblckFilial, false);
    PreencheComboVendedoresAtivos(db_, scope, false, dblckVendedor);
    // Cleared after filling, because a combo box selects the first item added to it when empty.
    dblckVendedor->setCurrentIndex(-1);
    dblckLista->clear();
    // The text starts with the code and one separator, both cut off here: a code of 2 characters
    // drops the first 3. The code is kept as item data for imprime().
    for (const app::LookupItem &l : app::CheckComboListasPreco(db_, scope, u"D"_s, false))
        dblckLista->addItem(l.text.mid(l.code.toString().size() + 1), l.code);
    dblckLista->setCurrentIndex(-1);
    dblckFilial->setFocus();
}

// The result stays false unless imprime() reaches its end, and FinalizaStatus runs after a refusal
// as well as after a preview.
bool TfrmDifVendaLista::actImprimirExecute()
{
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    FinalizaStatus();
    return impresso;
}

bool TfrmDifVendaLista::imprime()
{
    if (!TfrmTempRel::actImprimirExecute() || !ValidaPeriodo())
        return false;
    // Checked in this order, and the first combo without a choice gets the message and stops the
    // printing.
    const std::pair<QComboBox *, QString> exigidos[] = {
        {dblckFilial, u"Informe a filial!"_s},
        {dblckVendedor, u"Informe o vendedor!"_s},
        {dblckLista, u"Informe a lista!"_s}};
    for (const auto &[combo, mensagem] : exigidos)
        if (combo->currentIndex() < 0) {
            MensagemSistema(mensagem, u"I"_s);
            return false;
        }
    // Branch and seller codes are taken from the displayed text, but the list's comes from the
    // item data because its text no longer holds it.
    const ParametrosDiferencaVendaLista p{
        .COD_EMP = db::currentCompany(),
        .COD_DIV = CodigoItem(dblckFilial->currentText()),
        .COD_VEND = CodigoItem(dblckVendedor->currentText()),
        .COD_LSTPRC = dblckLista->currentData().toString(),
        .listaFaturadaNoItem = ckbCodLstPrcItem->isChecked(),
        .dtIni = wwdtpIni->date(),
        .dtFim = wwdtpFim->date()};
    // section drops what comes before the first dash and keeps later ones: "7-ANA-LIA" gives
    // "ANA-LIA". A text without a dash would give an empty name.
    const CabecalhoDiferencaVendaLista cab{
        u"Vendedor: "_s + dblckVendedor->currentText().section(u'-', 1),
        u"Lista: "_s + dblckLista->currentText(),
        u"Período: "_s + wwdtpIni->text() + u" a "_s + wwdtpFim->text()};
    report::ShowPreview(DesenhaDiferencaVendaLista(ConsultaDiferencaVendaLista(db_, p), cab),
                        Caption(), this);
    return true;
}

} // namespace tarvo::reports
