#pragma once

// A complementary invoice ("NF Complementar") adds value or tax to an earlier movement without
// items; the movement it complements must be of the same partner and not dated after it.

#include <QDate>
#include <QString>
#include <QStringList>

namespace tarvo::receipt {

struct LancamentoComplementado {
    int lanc = 0;
    int codForn = 0;
    QDate data;
};

// The refusal of taking `escolhido` as the movement that the movement of `codForn` dated
// `data` complements; empty when it may be taken. Days are compared, not times.
QString ValidaLancamentoComplementado(const LancamentoComplementado &escolhido, int codForn,
                                      const QDate &data);

// The header amounts a complementary invoice starts at 0 when its items are removed.
QStringList TotaisZeradosComplementar();

} // namespace tarvo::receipt
