#include "pricing/pricing_prints.h"

// Temporary stand-in until the prints helper's file is merged.
namespace tarvo::pricing {

ImpressaoPrecificacao EtiquetasPrecificacao(db::Database &, int, const EscolhasImpressaoPrecificacao &)
{
    return {};
}

ImpressaoPrecificacao RelatorioAlteracoesPrecificacao(db::Database &, int,
                                                      const EscolhasImpressaoPrecificacao &)
{
    return {};
}

} // namespace tarvo::pricing
