#pragma once

// A wallet's additional options (DADO_CONFIG of CB_CONFIG_ADIC), read once from the option
// dataset: some are keys that must match exactly ("DATAPROTESTO"), others a prefix followed by
// a value ("AddDataMulta.2").

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo::db {
class Dataset;
}

namespace tarvo::collection {

class OpcoesCarteira {
public:
    OpcoesCarteira() = default;
    explicit OpcoesCarteira(QStringList linhas) : linhas_(std::move(linhas)) {}
    // Every row of the dataset (opened, any position; left on its first row).
    static OpcoesCarteira DoDataset(db::Dataset &opcoes);

    bool Tem(const QString &chave) const { return linhas_.contains(chave); }
    bool TemNenhuma() const { return linhas_.isEmpty(); }
    // What follows the prefix in the first row that begins with it.
    std::optional<QString> ComPrefixo(const QString &prefixo) const;
    // Every row that begins with the prefix, whole.
    QStringList TodasComPrefixo(const QString &prefixo) const;
    // The whole number after the prefix; nothing when the option is absent or not a number.
    std::optional<int> NumeroApos(const QString &prefixo) const;

private:
    QStringList linhas_;
};

} // namespace tarvo::collection
