/*
 * Brings the schema registrations of the program together in one fixed sequence. The framework,
 * application and help schemas come first, then control passes to the list of business areas. No
 * registration passes a result to the next, so the sequence of calls is the only thing that this
 * code decides.
 */
#include "shell/shell_schemas.h"
#include "admin/admin_schema.h"

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/help_schema.h"
#include "framework/db/framework_schema.h"
#include "hr/hr_schema.h"
#include "integrations/integrations_schema.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "nfe/nfe_schema.h"
#include "payables/payables_schema.h"
#include "production/production_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "reports/reports_schema.h"
#include "retail/retail_schema.h"
#include "sales/sales_schema.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"
#include "taxbooks/taxbooks_schema.h"
#include "treasury/treasury_schema.h"

namespace tarvo::shell {

void registerSchemas()
{
    db::registerFrameworkSchema();
    app::registerAppSchema();
    app::registerHelpSchema();
    // Comes last, because the area list counts on the framework and application schemas being
    // there already. A caller that uses registerAreaSchemas directly has to register those itself.
    registerAreaSchemas();
}

void registerAreaSchemas()
{
    // A new area needs its own call in this list. Its place matters: a schema that builds on
    // another area's tables, such as indexes over them, goes below that area.
    commercial::registerCommercialSchema();
    purchasing::registerPurchasingSchema();
    invoicing::registerInvoicingSchema();
    nfe::registerNfeSchema();
    receivables::registerReceivablesSchema();
    collection::registerCollectionSchema();
    sales::registerSalesSchema();
    inventory::registerInventorySchema();
    receipt::registerReceiptSchema();
    barcode::registerBarcodeSchema();
    stock::registerStockSchema();
    catalogue::registerCatalogueSchema();
    logistics::registerLogisticsSchema();
    retail::registerRetailSchema();
    commissions::registerCommissionsSchema();
    salesforce::registerSalesforceSchema();
    pricing::registerPricingSchema();
    treasury::registerTreasurySchema();
    payables::registerPayablesSchema();
    // A second treasury registration, kept apart from the first and placed after payables.
    treasury::registerInterfaceCaixaSchema();
    taxbooks::registerTaxbooksSchema();
    integrations::registerIntegrationsSchema();
    production::registerProductionSchema();
    // After the sales area: the sales reports' indexes are over its orders.
    reports::registerReportsSchema();
    admin::registerAdminSchema();
    hr::registerHrSchema();
}

} // namespace tarvo::shell
