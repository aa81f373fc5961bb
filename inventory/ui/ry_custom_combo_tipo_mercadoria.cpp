#include "inventory/ui/ry_custom_combo_tipo_mercadoria.h"

#include "framework/ui/ry_check_combo.h"
#include "inventory/tipos_mercadoria.h"

#include <QSignalBlocker>

namespace tarvo::inventory {

const QList<TRyCustomComboTipoMercadoria::TipoMercadoria> &TRyCustomComboTipoMercadoria::Tipos()
{
    return TiposMercadoria();
}

void TRyCustomComboTipoMercadoria::Preenche(TRyCheckCombo &combo)
{
    combo.clearItems();
    for (const TipoMercadoria &tipo : Tipos())
        combo.addCheckItem(tipo.texto, tipo.chave);
    combo.setChecked(1, true);
}

QStringList TRyCustomComboTipoMercadoria::RetornaSelecionados(const TRyCheckCombo &combo)
{
    QStringList chaves;
    for (int i = 0; i < combo.itemCount(); ++i)
        if (combo.isChecked(i))
            chaves << combo.itemData(i).toString();
    return chaves;
}

int TRyCustomComboTipoMercadoria::RetornaIndice(const QString &chave)
{
    return PosicaoTipoMercadoria(chave);
}

QList<int> TRyCustomComboTipoMercadoria::RetornaIndices(const QStringList &chaves)
{
    QList<int> indices;
    for (const QString &chave : chaves)
        indices << RetornaIndice(chave);
    return indices;
}

namespace {

// Runs the operation with the combo's change signal held back; the block is lifted on any
// exit, a throw included.
template <typename Operation>
auto semEventoDeMudanca(TRyCheckCombo &combo, Operation operation)
{
    const QSignalBlocker blocker(combo);
    return operation();
}

} // namespace

void TRyComboTipoMercadoria::Preenche(TRyCheckCombo &combo)
{
    semEventoDeMudanca(combo, [&combo] { TRyCustomComboTipoMercadoria::Preenche(combo); });
}

QStringList TRyComboTipoMercadoria::RetornaSelecionados(TRyCheckCombo &combo)
{
    return semEventoDeMudanca(
        combo, [&combo] { return TRyCustomComboTipoMercadoria::RetornaSelecionados(combo); });
}

void TRyComboTipoMercadoria::Seleciona(TRyCheckCombo &combo, const QStringList &chaves)
{
    semEventoDeMudanca(combo, [&combo, &chaves] {
        const QList<int> indices = TRyCustomComboTipoMercadoria::RetornaIndices(chaves);
        combo.unselectAll();
        for (int index : indices)
            if (index >= 0)
                combo.setChecked(index, true);
    });
}

} // namespace tarvo::inventory
