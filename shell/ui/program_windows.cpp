#include "shell/ui/program_windows.h"
#include "admin/ui/admin_windows.h"

#include "barcode/ui/barcode_windows.h"
#include "catalogue/ui/catalogue_windows.h"
#include "collection/ui/cobrebem_windows.h"
#include "collection/ui/collection_windows.h"
#include "collection/ui/frm_carteira_cobranca.h"
#include "collection/ui/roma_cob_windows.h"
#include "commercial/ui/commercial_windows.h"
#include "commissions/ui/commissions_windows.h"
#include "commercial/ui/tf_clientes.h"
#include "framework/ui/form_registry.h"
#include "inventory/ui/inventory_windows.h"
#include "invoicing/ui/invoicing_windows.h"
#include "integrations/ui/integrations_windows.h"
#include "hr/ui/hr_windows.h"
#include "commissions/ui/metas_windows.h"
#include "logistics/ui/logistics_windows.h"
#include "nfe/tdm_cancelamento_nfe.h"
#include "nfe/ui/nfe_windows.h"
#include "pricing/ui/pricing_windows.h"
#include "purchasing/ui/purchasing_windows.h"
#include "purchasing/ui/tf_cadforn.h"
#include "receipt/ui/frm_nfe_entrada.h"
#include "payables/ui/payables_windows.h"
#include "receivables/ui/receivables_windows.h"
#include "reports/ui/reports_windows.h"
#include "retail/ui/retail_windows.h"
#include "treasury/ui/treasury_windows.h"
#include "sales/ui/f_orcamentos.h"
#include "sales/ui/sales_windows.h"
#include "salesforce/tdm_pda.h"
#include "salesforce/ui/frm_agendamentos.h"
#include "salesforce/ui/frm_pdas_config.h"
#include "salesforce/ui/salesforce_windows.h"
#include "shell/main_menu_catalogue.h"
#include "shell/tdm_kelm.h"
#include "shell/ui/frm_mnu_itinerario.h"
#include "shell/ui/placeholders.h"
#include "production/ui/production_windows.h"
#include "shell/ui/routine_dispatcher.h"
#include "shell/ui/sefaz_status.h"
#include "shell/ui/tf_kelm.h"
#include "shell/ui/tf_nf.h"
#include "stock/ui/f_side_register.h"
#include "stock/ui/stock_windows.h"
#include "taxbooks/ui/taxbooks_windows.h"

#include <QPointer>

namespace tarvo::shell {

namespace {

// The window's NF-e data modules and status panel, looked up when a window or an action needs
// them: the panel is made after the login.
std::function<nfe::AmbienteNFe()> ambienteNFe(TF_kelm &mainWindow)
{
    const QPointer<TF_kelm> janela(&mainWindow);
    return [janela] {
        if (!janela)
            return nfe::AmbienteNFe{};
        SefazStatusPanel *panel = sefazStatusPanel(*janela);
        return nfe::AmbienteNFe{dmNFe(*janela), panel ? &panel->status() : nullptr,
                                nfe::dmCancelamentoNFe(*janela)};
    };
}

} // namespace

void registerProgramWindows(TF_kelm &mainWindow)
{
    // The hooks outlive a main window that is closed and made again (the tests make several).
    const QPointer<TF_kelm> janela(&mainWindow);
    // The stock windows work on the main data module's current supplier record.
    stock::registerStockWindows([janela]() -> db::Dataset * {
        return janela && janela->dm() ? &janela->dm()->tbForn : nullptr;
    });
    stock::setProgramStockModule(
        [janela]() -> stock::Tdm_est * { return janela ? janela->dmEstoque() : nullptr; });
    catalogue::registerCatalogueWindows();
    inventory::registerInventoryWindows();
    pricing::registerPricingWindows();
    sales::registerSalesWindows();
    taxbooks::registerTaxbooksWindows();
    commercial::registerCommercialWindows();
    // The customer register works on the main data module's customer record set.
    commercial::setProgramCustomerDatasets([janela] {
        Tdm_kelm *dm = janela ? janela->dm() : nullptr;
        return dm ? commercial::DadosProgramaClientes{&dm->tbCliente, &dm->tb_TitVcd,
                                                      &dm->tb_TitAbe}
                  : commercial::DadosProgramaClientes{};
    });
    nfe::registerNfeWindows(ambienteNFe(mainWindow));
    purchasing::registerPurchasingWindows();
    // The older suppliers register works on the main data module's supplier records.
    purchasing::setProgramSupplierRecords([janela]() -> db::Dataset * {
        return janela && janela->dm() ? &janela->dm()->tbForn : nullptr;
    });
    // The incoming NF-e's supplier lookup searches the main data module's supplier records.
    receipt::registerReceiptWindows([janela]() -> db::Dataset * {
        return janela && janela->dm() ? &janela->dm()->tbForn : nullptr;
    });
    receivables::registerReceivablesWindows();
    treasury::registerTreasuryWindows();
    collection::registerCobreBemWindows();
    collection::registerRomaCobWindows();
    collection::registerCollectionWindows();
    collection::registerCarteiraCobrancaWindows();
    registerFormClass<TfrmMnuItinerario>(QStringLiteral("TfrmMnuItinerario"));
    registerFormClass<TF_nf>(QStringLiteral("TF_nf"));
    invoicing::registerInvoicingWindows();
    logistics::registerLogisticsWindows();
    salesforce::registerSalesforceWindows();
    barcode::registerBarcodeWindows();
    // The configuration's movement-type list is the program's handheld module's.
    salesforce::TfrmPdasConfig::ModuloPda() = [janela]() -> salesforce::TdmPda * {
        return janela ? salesforce::dmPda(*janela) : nullptr;
    };
    logistics::registerLogisticsMdfeWindows([nfeDoPrograma = ambienteNFe(mainWindow)] {
        const nfe::AmbienteNFe a = nfeDoPrograma();
        return logistics::AmbienteMDFeLogistica{a.dm, a.status};
    });
    // The van-sales parameters' supplier search moves through the main module's suppliers.
    retail::registerRetailWindows([janela]() -> db::Dataset * {
        return janela && janela->dm() ? &janela->dm()->tbForn : nullptr;
    });
    production::registerProductionWindows();
    // The sales menu's report windows.
    reports::registerReportsWindows();
    // Users, their rights and passwords, and the companies.
    admin::ui::registerAdminWindows();
    // The payables lookups and the title deletion justification.
    payables::registerPayablesWindows();
    // The retail networks and economic groups registers.
    integrations::registerIntegrationsWindows();
    // The personnel registers, the department personnel and their two menus.
    hr::registerHrWindows();
    // The commission reports and registers of the sales menu.
    commissions::ui::registerCommissionsWindows();
    // The sales goals' registers, copy and processing.
    commissions::registerMetasWindows();
    // Every area registered its windows: the menus' other rows open the placeholder.
    registerPlaceholderWindows(ClassesDosMenus());
    // Opened by the customer register's "Limite Crédito ", not by a menu row.
    registerPlaceholderWindows({QStringLiteral("TfrmrptrelAtulContCredito")});
    // The schedule register the schedules window opens.
    registerPlaceholderWindows({salesforce::TfrmAgendamentos::ClasseCadastro()});
    stock::setStockSectorsChangedHook([janela] {
        if (janela && janela->dm()) {
            db::Dataset &sectors = janela->dm()->adodtsLckSetEst;
            sectors.Close();
            sectors.Open();
        }
    });
    // The order list opens the main data module's cities and payment terms with itself.
    sales::setProgramOrderListDatasets([janela] {
        Tdm_kelm *dm = janela ? janela->dm() : nullptr;
        return dm ? sales::DadosKelmListaPedidos{&dm->tbCida, &dm->tb_cpg, &dm->tb_cpg_it}
                  : sales::DadosKelmListaPedidos{};
    });
}

void installProgramActions(TF_kelm &mainWindow, RoutineDispatcher &dispatcher)
{
    nfe::registerNfeActions(ambienteNFe(mainWindow),
                            [&dispatcher](const QString &nome, std::function<bool()> acao) {
                                dispatcher.setAction(nome, std::move(acao));
                            });
}

} // namespace tarvo::shell
