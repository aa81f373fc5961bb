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

    // The keys the remittance and set-up of the escritural centre read.
    // "AddNomeBancoBo=": characters 16 to 40; "Nenhum Nome Definido" without the entry.
    QString NomeBancoBoleto() const;
    // "AddBancoBo=237-2": characters 12 to 14 and 16; both 0 without the entry.
    struct BancoBoleto {
        int numero = 0;
        int digito = 0;
    };
    BancoBoleto NumeroBancoBoleto() const;
    std::optional<int> TamanhoMaximoNossoNum() const;
    // "FaixaInicialNossoNumero=90.6": prefix "90", zero-filled to 6 digits.
    struct FaixaNossoNumero {
        QString prefixo;
        int digitos = 0;
    };
    std::optional<FaixaNossoNumero> FaixaInicialNossoNumero() const;
    // Only the whole entry "Sofisa".
    bool Sofisa() const { return Tem(QStringLiteral("Sofisa")); }
    // Days after the due date: "DataLimiteDesconto" alone is 0.
    std::optional<int> DiasLimiteDesconto() const;
    std::optional<int> DiasJurosMora() const;
    std::optional<int> DiasMulta() const;
    bool EnviarNumParcela() const;
    // "Msg=2" + separator + text: characters 7 to 56 as the one line; any other digit no line;
    // nothing without the entry (the standard lines).
    std::optional<QStringList> LinhasMensagem() const;
    bool RetiraAcentosArqRemessa() const;

private:
    QStringList linhas_;
};

} // namespace tarvo::collection
