#include "shell/database_upgrade.h"

#include "admin/cadastro_fornecedores.h"
#include "admin/cadastro_geografia.h"
#include "admin/configuracao_usuario.h"
#include "catalogue/catalogue_menu.h"
#include "catalogue/fiscal_texts.h"
#include "catalogue/parametros_codebar.h"
#include "catalogue/tax_reference_tables.h"
#include "collection/carteira_cobranca.h"
#include "commercial/sales_menu_catalogue.h"
#include "framework/app/help_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "invoicing/item_icms_computations.h"
#include "logistics/registro_entrega.h"
#include "payables/payables_schema.h"
#include "purchasing/parametros_compras.h"
#include "receipt/entrada/conhecimento_transporte.h"
#include "salesforce/alertas.h"
#include "salesforce/regras_alertas.h"
#include "salesforce/salesforce_schema.h"
#include "shell/main_menu_catalogue.h"
#include "shell/shell_schemas.h"
#include "treasury/portador_caixa.h"

namespace tarvo::shell {

bool bringDatabaseUpToDate(db::Database &db)
{
    registerSchemas();
    return db::bringSchemaUpToDate(db, [](db::Database &d) {
        seedMenuCatalogues(d);
        catalogue::seedSituacoesIcms(d);
        catalogue::seedTabelasTributarias(d);
        invoicing::seedPercPartilhaIcms(d);
        purchasing::SemeiaParametrosCompras(d);
        collection::SemeiaTiposCobrancaRyEmpresas(d);
        logistics::SemeiaLayoutRegistroEntrega(d);
        salesforce::SemeiaSegmentosReservados(d);
        salesforce::SemeiaPaletaCores(d);
        // Freight bills saved before their municipalities were kept get them from their parties.
        receipt::CompletaMunicipiosConhecimentos(d);
        // The alert features are on in every database this program keeps.
        salesforce::SemeiaVersaoAlertas(d);
        // Scrambled release passwords of the bar-code parameters become hashes, once.
        catalogue::ConverteSenhasCodeBarLegadas(d);
        // The payables: the cancelled titles' date under its new name, the parameters row.
        payables::MigraDataExclusaoTitulos(d);
        payables::SemeiaParametrosPagar(d);
        // Allowance entries typed by their events' kinds.
        payables::MigraExtratoVerba(d);
        // The enhanced menu's styles.
        admin::SemeiaEstilosMenu(d);
        // The countries of the city register.
        admin::SemeiaPaises(d);
        // The right to write posts about a supplier.
        admin::SemeiaDireitoPostsFornecedor(d);
        // The holders' bank codes as three-character text ("001"), no longer integers.
        treasury::MigraBancoPortadorTexto(d);
    });
}

} // namespace tarvo::shell
