#include "inventory/ui/ry_custom_combo_tipo_mercadoria.h"

#include "framework/ui/ry_check_combo.h"

namespace tarvo::inventory {

const QList<TRyCustomComboTipoMercadoria::TipoMercadoria> &TRyCustomComboTipoMercadoria::Tipos()
{
    static const QList<TipoMercadoria> tipos{
        {QStringLiteral("TT"), QStringLiteral("TT - Todos")},
        {QStringLiteral("00"), QStringLiteral("00 - Mercadoria para Revenda")},
        {QStringLiteral("01"), QStringLiteral("01 - Matéria-Prima")},
        {QStringLiteral("02"), QStringLiteral("02 - Embalagem")},
        {QStringLiteral("03"), QStringLiteral("03 - Produto em Processo")},
        {QStringLiteral("04"), QStringLiteral("04 - Produto Acabado")},
        {QStringLiteral("05"), QStringLiteral("05 - Subproduto")},
        {QStringLiteral("06"), QStringLiteral("06 - Produto Intermediário")},
        {QStringLiteral("07"), QStringLiteral("07 - Material de Uso e Consumo")},
        {QStringLiteral("08"), QStringLiteral("08 - Ativo Imobilizado")},
        {QStringLiteral("09"), QStringLiteral("09 - Serviços")},
        {QStringLiteral("10"), QStringLiteral("10 - Outros Insumos")},
        {QStringLiteral("99"), QStringLiteral("99 - Outras")},
    };
    return tipos;
}

void TRyCustomComboTipoMercadoria::Preenche(TRyCheckCombo &combo)
{
    combo.clearItems();
    for (const TipoMercadoria &tipo : Tipos())
        combo.addCheckItem(tipo.texto, tipo.chave);
    combo.selectAll();
}

QStringList TRyCustomComboTipoMercadoria::RetornaSelecionados(const TRyCheckCombo &combo)
{
    QStringList chaves;
    for (int i = 0; i < combo.itemCount(); ++i)
        if (combo.isChecked(i))
            chaves << combo.itemData(i).toString();
    return chaves;
}

QList<int> TRyCustomComboTipoMercadoria::RetornaIndices(const QStringList &chaves)
{
    QList<int> indices;
    for (const QString &chave : chaves) {
        int found = -1;
        for (int i = 0; i < Tipos().size(); ++i)
            if (Tipos().at(i).chave == chave) {
                found = i;
                break;
            }
        indices << found;
    }
    return indices;
}

} // namespace tarvo::inventory
