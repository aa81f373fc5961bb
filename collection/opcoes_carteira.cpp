#include "collection/opcoes_carteira.h"

#include "framework/db/dataset.h"

namespace tarvo::collection {

OpcoesCarteira OpcoesCarteira::DoDataset(db::Dataset &opcoes)
{
    QStringList linhas;
    if (!opcoes.Active())
        return OpcoesCarteira();
    for (opcoes.First(); !opcoes.Eof(); opcoes.Next())
        linhas << opcoes.FieldByName(QStringLiteral("DADO_CONFIG")).AsString();
    opcoes.First();
    return OpcoesCarteira(std::move(linhas));
}

std::optional<QString> OpcoesCarteira::ComPrefixo(const QString &prefixo) const
{
    for (const QString &linha : linhas_)
        if (linha.startsWith(prefixo))
            return linha.mid(prefixo.size());
    return std::nullopt;
}

QStringList OpcoesCarteira::TodasComPrefixo(const QString &prefixo) const
{
    QStringList out;
    for (const QString &linha : linhas_)
        if (linha.startsWith(prefixo))
            out << linha;
    return out;
}

std::optional<int> OpcoesCarteira::NumeroApos(const QString &prefixo) const
{
    const std::optional<QString> resto = ComPrefixo(prefixo);
    if (!resto)
        return std::nullopt;
    bool ok = false;
    const int n = resto->trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace tarvo::collection
