#include "stock/average_cost_month.h"

#include "framework/core/rounding.h"

namespace tarvo::stock {

AverageCostMonth::AverageCostMonth(double openingQuantity, double openingValue, double fallbackCost)
    : openingQuantity_(ArredondaValor(openingQuantity, 3)),
      openingValue_(ArredondaValor(openingValue, 2)), fallbackCost_(fallbackCost)
{
}

double AverageCostMonth::runningAverage() const
{
    const double quantity = openingQuantity_ + entriesQuantity_;
    return quantity > 0 ? (openingValue_ + entriesValue_) / quantity : fallbackCost_;
}

void AverageCostMonth::add(double quantity, const QVariant &unitCost)
{
    quantity = ArredondaValor(quantity, 3);
    if (quantity < 0) {
        exitsQuantity_ += -quantity;
        return;
    }
    if (quantity == 0)
        return;
    const double cost = unitCost.isNull() ? runningAverage() : unitCost.toDouble();
    entriesQuantity_ += quantity;
    entriesValue_ += quantity * cost;
    if (!unitCost.isNull())
        fallbackCost_ = cost;
}

double AverageCostMonth::quantity() const
{
    return ArredondaValor(openingQuantity_ + entriesQuantity_ - exitsQuantity_, 3);
}

double AverageCostMonth::value() const
{
    const double balance = quantity();
    if (balance == 0)
        return 0;
    if (balance < 0)
        return ArredondaValor(balance * runningAverage(), 2);
    return ArredondaValor(openingValue_ + entriesValue() - exitsValue(), 2);
}

double AverageCostMonth::averageCost() const
{
    const double balance = quantity();
    return ArredondaValor(balance > 0 ? value() / balance : runningAverage(), 4);
}

double AverageCostMonth::entriesQuantity() const
{
    return ArredondaValor(entriesQuantity_, 3);
}

double AverageCostMonth::entriesValue() const
{
    return ArredondaValor(entriesValue_, 2);
}

double AverageCostMonth::exitsQuantity() const
{
    return ArredondaValor(exitsQuantity_, 3);
}

double AverageCostMonth::exitsValue() const
{
    const double balance = quantity();
    // Everything in stock went out, or more: the exits carry the whole value.
    if (balance <= 0)
        return ArredondaValor(openingValue_ + entriesValue() - value(), 2);
    return ArredondaValor(exitsQuantity_ * runningAverage(), 2);
}

} // namespace tarvo::stock
