#include "sales/minimo_promocao_pedido.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"

namespace tarvo::sales {

double MinimoPromocao(const PromocaoQuantidade &promocao)
{
    const double r = ArredondaValor(promocao.PERC_DESCONTO / 100, 4);
    return r > 0 ? ArredondaValor(promocao.VLR_VENDA * (1 - r), 2) : promocao.VLR_VENDA;
}

QString VerificaMinimoPromocao(const QList<PromocaoQuantidade> &promocoes, double qtd,
                               double vrUnit)
{
    for (const PromocaoQuantidade &p : promocoes) {
        if (qtd < p.QTD_MIN || qtd > p.QTD_MAX)
            continue;
        const double minimo = MinimoPromocao(p);
        if (ArredondaValor(vrUnit, 4) < minimo) {
            const QString mascara = QStringLiteral("#,##0.00");
            return QStringLiteral("Valor praticado(R$ ") + formatFloat(mascara, vrUnit) +
                   QStringLiteral(") menor que o valor mínimo da promoção (R$ ") +
                   formatFloat(mascara, minimo) + QStringLiteral(") selecionada.");
        }
        return {};
    }
    return {};
}

} // namespace tarvo::sales
