/*
 * Holds the goods types in one static list whose order is itself data: a stored filter names types
 * by position, so a row inserted or moved would change the meaning of filters already stored. The
 * two lookups go from a key to its position and from stored positions back to keys.
 */
#include "inventory/tipos_mercadoria.h"

namespace tarvo::inventory {

const QList<TipoMercadoria> &TiposMercadoria()
{
    static const QList<TipoMercadoria> tipos{
        {QStringLiteral("TT"), QStringLiteral("Todos os Tipo de Mercadoria")},
        {QStringLiteral("00"), QStringLiteral("00-Mercadoria para Revenda")},
        {QStringLiteral("01"), QStringLiteral("01-Matéria-Prima")},
        {QStringLiteral("02"), QStringLiteral("02-Embalagem")},
        {QStringLiteral("03"), QStringLiteral("03-Produto em Processo")},
        {QStringLiteral("04"), QStringLiteral("04-Produto Acabado")},
        {QStringLiteral("05"), QStringLiteral("05-Subproduto")},
        {QStringLiteral("06"), QStringLiteral("06-Produto Intermediário")},
        {QStringLiteral("07"), QStringLiteral("07-Material de Uso e Consumo")},
        {QStringLiteral("08"), QStringLiteral("08-Ativo Imobilizado")},
        {QStringLiteral("09"), QStringLiteral("09-Serviços")},
        {QStringLiteral("10"), QStringLiteral("10-Outros insumos")},
        {QStringLiteral("99"), QStringLiteral("99-Outras")},
    };
    return tipos;
}

int PosicaoTipoMercadoria(const QString &chave)
{
    for (int i = 0; i < TiposMercadoria().size(); ++i)
        if (TiposMercadoria().at(i).chave == chave)
            return i;
    return -1;
}

QStringList ChavesDoFiltroTipoMercadoria(const QString &filtro)
{
    QStringList chaves;
    // A stored ";1,3" loses its semicolon, splits into 1 and 3 and gives the keys "00" and "02",
    // since position 0 is "TT".
    QString posicoes = filtro.trimmed();
    if (posicoes.startsWith(QLatin1Char(';')))
        posicoes.remove(0, 1);
    for (const QString &parte : posicoes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int posicao = parte.trimmed().toInt(&ok);
        // Position 12, the key "99", is the last one taken; 13, a negative number or a part that
        // is no number adds nothing.
        if (ok && posicao >= 0 && posicao < TiposMercadoria().size())
            chaves << TiposMercadoria().at(posicao).chave;
    }
    return chaves;
}

} // namespace tarvo::inventory
