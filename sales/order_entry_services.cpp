#include "sales/order_entry_services.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "sales/tdm_venda.h"

#include <cmath>

namespace tarvo::sales {

QString FormataQtdImpressaoPedido(double value, const SalesParameters &param)
{
    if (param.TIPO_IMP_FATPDRE_PED3 != 0)
        return floatToText(ArredondaValor(value, 1));
    return QString::number(static_cast<qint64>(std::trunc(value)));
}

double CalculaQtdPadraoEmbalagem(double quantity, double /*tolerance*/, double factor,
                                 const SalesParameters &param)
{
    return ArredondaValor(quantity / factor, param.TIPO_IMP_FATPDRE_PED3 != 0 ? 2 : 1);
}

double CalculaQtdEncaixotada(double quantity, double /*tolerance*/, double boxingQuantity,
                             const SalesParameters &param)
{
    const double quotient = quantity / boxingQuantity;
    if (param.TIPO_IMP_FATPDRE_PED3 != 0)
        return ArredondaValor(quotient, 2);
    if (param.CALC_PE_CONVEXATA == QLatin1String("S")) {
        const QString cents = formatFloat(QStringLiteral("#,##0.00"), ArredondaValor(quotient, 2));
        return cents.endsWith(QLatin1String(",00")) ? ArredondaValor(quotient, 1) : 0.0;
    }
    return ArredondaValor(quotient, 1);
}

double CalculaMargemLucro(double price, double cost)
{
    return (price - cost) / (price <= 0 ? 1.0 : price) * 100.0;
}

bool ValidaItemComposicao(Tdm_venda &dm)
{
    db::Dataset &kits = dm.cdsComposicoesPed;
    db::Dataset &kitItems = dm.cdsItensComposicoesPed;
    if (!kits.Active() || !kitItems.Active() || !dm.tbPed_item.Active())
        return false;
    const QVariant item = dm.tbPed_item.FieldByName(QStringLiteral("ITEM")).Value();
    if (item.isNull())
        return false;
    const auto holdsItem = [&] {
        return !kitItems
                    .Lookup(QStringLiteral("ITEM"), QVariantList{item}, QStringLiteral("NUM_COMP"))
                    .isNull();
    };
    bool found = false;
    if (!kitItems.MasterSource()) {
        found = holdsItem();
    } else {
        // A detail shows the current composition's items only: visit each composition (with
        // controls enabled, so that the items follow) and come back to where the user was.
        const db::Bookmark here = kits.GetBookmark();
        try {
            for (kits.First(); !kits.Eof() && !found; kits.Next())
                found = holdsItem();
        } catch (...) {
            if (kits.BookmarkValid(here))
                kits.GotoBookmark(here);
            throw;
        }
        if (kits.BookmarkValid(here))
            kits.GotoBookmark(here);
    }
    if (found)
        MensagemSistema(
            QStringLiteral("Impossível alterar ou excluir item pertencente à Composição!"),
            QStringLiteral("I"));
    return found;
}

void ConsultaParcelasPedido(Tdm_venda &dm, int company, int order)
{
    dm.tbpedido_parc.Close();
    dm.tbpedido_parc.ParamByName(QStringLiteral("COD_EMP")).SetValue(company);
    dm.tbpedido_parc.ParamByName(QStringLiteral("COD_PED")).SetValue(order);
    dm.tbpedido_parc.Open();
}

} // namespace tarvo::sales
