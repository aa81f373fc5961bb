#pragma once

#include <QString>

namespace tarvo::stock {

// A text of a stock movement's history row (unit, history, user, flags) as its column takes
// it: one longer than the column is refused naming the column, never cut.
QString textoDaColunaMovimento(const QString &texto, const char *coluna, int tamanho);

} // namespace tarvo::stock
