#pragma once

// The goods types of the inventory count filter in a check combo: the fixed table of keys
// ('TT', then the item types of the SPED Fiscal product register, '00' to '10' and '99'), in
// that order, each shown with its text. 'TT' is one more key here; what it means is decided
// where the filter is used.

#include <QList>
#include <QString>
#include <QStringList>

#include "inventory/tipos_mercadoria.h"

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::inventory {

class TRyCustomComboTipoMercadoria {
public:
    using TipoMercadoria = inventory::TipoMercadoria;
    // The 13 goods types in table order.
    static const QList<TipoMercadoria> &Tipos();

    // Clears the combo, adds the 13 goods types and ticks only '00'.
    static void Preenche(TRyCheckCombo &combo);
    // The keys of the ticked items, in table order (empty when none is ticked).
    static QStringList RetornaSelecionados(const TRyCheckCombo &combo);
    // Each key's position in the table; -1 for a key not in it.
    static QList<int> RetornaIndices(const QStringList &chaves);
    // The key's position in the table (case counts); -1 when it is not there.
    static int RetornaIndice(const QString &chave);
};

// The same operations for a combo whose checkedChanged must not fire while the program fills
// or ticks it.
class TRyComboTipoMercadoria {
public:
    static void Preenche(TRyCheckCombo &combo);
    static QStringList RetornaSelecionados(TRyCheckCombo &combo);
    // Unticks every item, then ticks the items of the keys found (unknown keys are skipped).
    static void Seleciona(TRyCheckCombo &combo, const QStringList &chaves);
};

} // namespace tarvo::inventory
