/*
 * Lets the user pick a customer and optionally one of that customer's baskets, then queries the
 * linked products and opens a preview. FormShow loads the customers, choosing one loads the
 * baskets, and printing reads both boxes. An index of -1 means no choice in either box: without a
 * customer nothing is printed, while without a basket the query is not narrowed to one.
 */
#include "reports/ui/rpt_prod_vinc_cli.h"

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "reports/linked_products.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QShortcut>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

QPointer<TrptProdVincCli> rptProdVincCli;

TrptProdVincCli::TrptProdVincCli(QWidget *parent)
    : TrptProdVincCli(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TrptProdVincCli::TrptProdVincCli(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"rptProdVincCli"_s, Caption(), u"UrptProdVincCli"_s, parent)
{
    // The global follows the window built last.
    rptProdVincCli = this;
    auto *form = new QFormLayout(body());
    dblckCliente = new QComboBox(body());
    dblckCliente->setObjectName(u"dblckCliente"_s);
    dblckCliente->setMinimumWidth(320);
    dblckCliente->installEventFilter(this);
    form->addRow(u"Cliente"_s, dblckCliente);
    dblckCesta = new QComboBox(body());
    dblckCesta->setObjectName(u"dblckCesta"_s);
    dblckCesta->setMinimumWidth(320);
    form->addRow(u"Cesta"_s, dblckCesta);
    auto *limpa = new QShortcut(QKeySequence(u"Ctrl+Del"_s), dblckCesta);
    // Limits Ctrl+Del to when the basket box itself has the focus. It removes the choice but keeps
    // the list.
    limpa->setContext(Qt::WidgetShortcut);
    connect(limpa, &QShortcut::activated, this, [this] { dblckCesta->setCurrentIndex(-1); });
    chkExibeValores = new QCheckBox(u"Exibir Valores Detalhados"_s, body());
    chkExibeValores->setObjectName(u"chkExibeValores"_s);
    form->addRow(chkExibeValores);
    grpPeriodo->hide();
    // activated is emitted for user choices, not for setCurrentIndex(), so resetting the box in
    // FormShow does not start a basket query.
    connect(dblckCliente, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dblckClienteExit(); }); });
}

TrptProdVincCli::~TrptProdVincCli()
{
    // With two windows built, the global points to the second; destroying the first must not clear
    // it.
    if (rptProdVincCli == this)
        rptProdVincCli = nullptr;
}

QString TrptProdVincCli::Caption()
{
    return u" :: Relatório Prod. Vinc. Cliente ::"_s;
}

void TrptProdVincCli::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    dblckCliente->clear();
    for (const app::LookupItem &c : ClientesComCesta(db_, db::currentCompany()))
        dblckCliente->addItem(c.text, c.code);
    // A combo box selects its first item when filled from empty, so the index is put back to -1 to
    // make the user choose.
    dblckCliente->setCurrentIndex(-1);
    dblckCesta->clear();
}

void TrptProdVincCli::dblckClienteExit()
{
    dblckCesta->clear();
    if (dblckCliente->currentIndex() < 0)
        return;
    for (const app::LookupItem &c :
         CestasDoCliente(db_, db::currentCompany(), dblckCliente->currentData().toInt()))
        dblckCesta->addItem(c.text, c.code);
    // Without this reset the first basket would be selected by itself and would narrow the report.
    dblckCesta->setCurrentIndex(-1);
}

// Entering the customer box while a basket is shown drops the basket.
bool TrptProdVincCli::eventFilter(QObject *watched, QEvent *event)
{
    // clear() empties the whole list, not just the choice. Picking a customer, even the same one,
    // emits activated and loads it again.
    if (watched == dblckCliente && event->type() == QEvent::FocusIn &&
        dblckCesta->currentIndex() >= 0)
        dblckCesta->clear();
    return TfrmRelatorioVendas::eventFilter(watched, event);
}

bool TrptProdVincCli::actImprimirExecute()
{
    bool impresso = false;
    // impresso starts false and is set only when imprime() returns, so a run that does not get
    // that far is not reported as printed.
    ui::guarded([&] { impresso = imprime(); });
    FinalizaStatus();
    return impresso;
}

bool TrptProdVincCli::imprime()
{
    // The customer is checked first, so the base action does not run without one. The qualified
    // call bypasses virtual dispatch; an unqualified one would re-enter the override that called
    // this method.
    if (dblckCliente->currentIndex() < 0 || !TfrmTempRel::actImprimirExecute())
        return false;
    // No basket chosen is passed as 0, which asks for every basket of the customer.
    const int cesta = dblckCesta->currentIndex() < 0 ? 0 : dblckCesta->currentData().toInt();
    const db::RowSet rows =
        ConsultaCestaCliente(db_, db::currentCompany(), dblckCliente->currentData().toInt(), cesta);
    const CabecalhoCestaCliente cab{dblckCliente->currentText(), chkExibeValores->isChecked(),
                                    db::DataHoraServidor(db_)};
    report::ShowPreview(DesenhaProdutosVinculados(rows, cab), Caption(), this);
    return true;
}

} // namespace tarvo::reports
