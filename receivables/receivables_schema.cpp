#include "receivables/receivables_schema.h"

#include "framework/db/schema.h"
#include "receivables/baixa_receber.h"
#include "receivables/baixa_titulo_receber.h"
#include "receivables/composicao_romaneio_cobranca.h"
#include "receivables/cancela_baixa_receber.h"
#include "receivables/conciliacao.h"
#include "receivables/contadores_receber.h"
#include "receivables/historico_receber.h"
#include "receivables/integracao_recebimentos.h"
#include "receivables/limite_credito.h"
#include "receivables/razonete_cliente.h"
#include "receivables/relatorio_boletos.h"
#include "receivables/relatorios_credito.h"
#include "receivables/relatorios_debitos.h"
#include "receivables/serasa_reciprocidade.h"
#include "receivables/tdm_crp.h"
#include "receivables/titulo_pedido.h"
#include "receivables/titulos_abertos.h"

namespace tarvo::embedded {
const char *receivables_schema_sql();
}

namespace tarvo::receivables {

void registerReceivablesSchema()
{
    db::registerSchema(QStringLiteral("receivables"),
                       QString::fromUtf8(embedded::receivables_schema_sql()));
    // Last: the data module's routines not written yet fail when called.
    registerCrpRoutines();
}

} // namespace tarvo::receivables
