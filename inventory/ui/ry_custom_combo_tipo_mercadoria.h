#pragma once

// The goods types of the inventory count filter in a check combo: the fixed table of keys
// ('TT' all, then the item types of the SPED Fiscal product register, '00' to '10' and '99'),
// in that order, each shown with its text.

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::inventory {

class TRyCustomComboTipoMercadoria {
public:
    struct TipoMercadoria {
        QString chave;
        QString texto;
    };
    // The 13 goods types in table order.
    static const QList<TipoMercadoria> &Tipos();

    // Clears the combo, adds the 13 goods types and ticks them all.
    static void Preenche(TRyCheckCombo &combo);
    // The keys of the ticked items, in table order (empty when none is ticked).
    static QStringList RetornaSelecionados(const TRyCheckCombo &combo);
    // Each key's position in the table; -1 for a key not in it.
    static QList<int> RetornaIndices(const QStringList &chaves);
};

} // namespace tarvo::inventory
