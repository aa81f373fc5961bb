/*
 * Works out an order's total discount either from a percentage or from a net value, and puts the
 * accepted percentage into the order's header dataset. Both calculations check their input before
 * touching any member, so a refused entry leaves the earlier figures as they were.
 */
#include "sales/desconto_total_pedido.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/dataset.h"

namespace tarvo::sales {

QString DescontoTotalPedido::AplicaPercentual(double bruto, double percentual)
{
    if (percentual >= 100)
        return QStringLiteral("Desconto não pode ser igual ou maior que 100%!");
    percentual_ = percentual;
    // The net is taken from the rounded amount, so the two add up to the gross: 99.99 at 10% gives
    // 10.00 and 89.99.
    desconto_ = ArredondaValor(bruto * percentual / 100, 2);
    liquido_ = ArredondaValor(bruto - desconto_, 2);
    return {};
}

QString DescontoTotalPedido::AplicaLiquido(double bruto, std::optional<double> liquido)
{
    if (!liquido)
        return QStringLiteral("Informe o valor líquido ou o percentual de desconto!");
    if (*liquido == 0)
        return QStringLiteral("Valor líquido não pode ser igual a zero!");
    // A net value above the gross would be a negative discount, which nothing downstream
    // expects; an order without value has nothing to discount.
    if (*liquido > bruto)
        return QStringLiteral("Valor líquido não pode ser maior que o valor bruto!");
    // With gross 200 and net 150, 150 / 200 - 1 is -0.25, which becomes 25. The test on the gross
    // avoids a division by zero.
    percentual_ = bruto > 0 ? -ArredondaValor((*liquido / bruto - 1) * 100, 4) : 0;
    if (percentual_ == 0)
        percentual_ = 0; // no "-0"
    liquido_ = *liquido;
    desconto_ = ArredondaValor(bruto - liquido_, 2);
    return {};
}

void GravaDescontoTotalPedido(db::Dataset &pedido, double percentual, int tipo,
                              const QString &nomeUsuario)
{
    // A dataset already in edit or insert keeps its state. The record is left unposted here.
    if (pedido.State() == db::DatasetState::Browse)
        pedido.Edit();
    pedido.FieldByName(QStringLiteral("PERC_DESC_TOTAL")).SetValue(percentual);
    if (percentual > 0) {
        pedido.FieldByName(QStringLiteral("USUARIO_PERC_DESC_TOTAL")).SetValue(nomeUsuario);
        pedido.FieldByName(QStringLiteral("TIPO_PERC_DESC_TOTAL")).SetValue(tipo);
    } else {
        pedido.FieldByName(QStringLiteral("USUARIO_PERC_DESC_TOTAL")).Clear();
        pedido.FieldByName(QStringLiteral("TIPO_PERC_DESC_TOTAL")).Clear();
    }
}

QString TextoValorDesconto(double value)
{
    return formatFloat(QStringLiteral("0.00"), value);
}

} // namespace tarvo::sales
