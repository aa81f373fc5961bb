#include "purchasing/purchasing_schema.h"

#include "framework/db/schema.h"
#include "purchasing/acompanhamento_compras.h"
#include "purchasing/analise_produtos_dados.h"
#include "purchasing/analises_produtos.h"
#include "purchasing/analise_abc_compras.h"
#include "purchasing/balizamento_compras.h"
#include "purchasing/controle_saldo_sif.h"
#include "purchasing/cotacao.h"
#include "purchasing/giro_estoque.h"
#include "purchasing/lote_cotacao.h"
#include "purchasing/movimentacao_produtos.h"
#include "purchasing/produtos_ii.h"
#include "purchasing/relatorio_pedido_compra.h"
#include "purchasing/transacao_avulsa_report.h"

namespace tarvo::embedded {
const char *purchasing_schema_sql();
}

namespace tarvo::purchasing {

void registerPurchasingSchema()
{
    db::registerSchema(QStringLiteral("purchasing"),
                       QString::fromUtf8(embedded::purchasing_schema_sql()));
    // Purchase-order report and ABC classification.
    // Saved product analyses of the analyses centre.
    // Stock reports: turnover, SIF/SISP balance, manual transactions.
}

} // namespace tarvo::purchasing
