#include "collection/valor_pago_retorno.h"

#include "framework/core/rounding.h"
#include "framework/db/dataset.h"

namespace tarvo::collection {

namespace {

bool flag(const db::Dataset &carteira, const char *coluna, bool padrao)
{
    const db::Field *f = carteira.FindField(QString::fromLatin1(coluna));
    if (!f || f->IsNull() || f->AsString().trimmed().isEmpty())
        return padrao;
    return f->AsString().trimmed() == QLatin1String("S");
}

} // namespace

ComposicaoValorPago ComposicaoDaCarteira(const db::Dataset &carteira)
{
    const ComposicaoValorPago d;
    ComposicaoValorPago c;
    c.recebido = flag(carteira, "VR_RECEBIDO", d.recebido);
    c.despesaCobranca = flag(carteira, "VR_DESPESA_COBRANCA", d.despesaCobranca);
    c.negativaDespesaCobranca =
        flag(carteira, "NEGATIV_VR_DESP_COB", d.negativaDespesaCobranca);
    c.iof = flag(carteira, "VR_IOF", d.iof);
    c.desconto = flag(carteira, "VR_DESCONTO", d.desconto);
    c.moraJuros = flag(carteira, "VR_MORA_JUROS", d.moraJuros);
    c.outrosCreditos = flag(carteira, "VR_OUTROS_CREDITOS", d.outrosCreditos);
    return c;
}

double ValorPagoRetorno(const ComposicaoValorPago &c, const ValoresRetorno &v)
{
    double total = 0.0;
    if (c.recebido)
        total += v.recebido;
    if (c.despesaCobranca)
        total += v.despesaCobranca;
    if (c.iof)
        total -= v.iof;
    if (c.desconto)
        total -= v.desconto;
    if (c.moraJuros)
        total += v.moraJuros;
    if (c.outrosCreditos)
        total += v.outrosCreditos;
    if (c.negativaDespesaCobranca)
        total -= v.despesaCobranca;
    return ArredondaValor(total, 2);
}

} // namespace tarvo::collection
