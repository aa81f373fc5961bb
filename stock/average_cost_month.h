#pragma once

// One product's month in an average-cost closing. The month's average is weighted over the
// opening balance and the month's entries; the exits leave at it. An entry that carries no
// cost of its own (a count that raises the balance, a return, a transfer) joins at the running
// average of what came before it, so it never dilutes the average. The value is carried to
// the cent and the average derived from it, never the other way round.

#include <QVariant>

namespace tarvo::stock {

class AverageCostMonth {
public:
    // `fallbackCost` values a costless entry while nothing is in stock: the last cost known.
    AverageCostMonth(double openingQuantity, double openingValue, double fallbackCost);

    // One movement of the month, in posting order: the signed change of the balance and the
    // unit cost it carries (null when it has none). Exits leave at the month's average.
    void add(double quantity, const QVariant &unitCost);

    double quantity() const;        // the balance at the month's end, in thousandths
    double value() const;           // its value, in cents
    double averageCost() const;     // value / quantity, to 4 decimals
    double entriesQuantity() const; // in thousandths
    double entriesValue() const;    // in cents
    double exitsQuantity() const;   // in thousandths
    double exitsValue() const;      // in cents: opening + entries - exits = value

private:
    double runningAverage() const;

    double openingQuantity_;
    double openingValue_;
    double fallbackCost_;
    double entriesQuantity_ = 0;
    double entriesValue_ = 0;
    double exitsQuantity_ = 0;
};

} // namespace tarvo::stock
