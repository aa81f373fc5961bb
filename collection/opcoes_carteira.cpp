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

QString OpcoesCarteira::NomeBancoBoleto() const
{
    const QString chave = QStringLiteral("AddNomeBancoBo=");
    for (const QString &linha : linhas_)
        if (linha.startsWith(chave))
            return linha.mid(15, 25);
    return QStringLiteral("Nenhum Nome Definido");
}

OpcoesCarteira::BancoBoleto OpcoesCarteira::NumeroBancoBoleto() const
{
    const QString chave = QStringLiteral("AddBancoBo=");
    for (const QString &linha : linhas_)
        if (linha.startsWith(chave))
            return {linha.mid(11, 3).toInt(), linha.mid(15, 1).toInt()};
    return {};
}

std::optional<int> OpcoesCarteira::TamanhoMaximoNossoNum() const
{
    return NumeroApos(QStringLiteral("TamanhoMaximoNossoNum."));
}

std::optional<OpcoesCarteira::FaixaNossoNumero> OpcoesCarteira::FaixaInicialNossoNumero() const
{
    const std::optional<QString> valor = ComPrefixo(QStringLiteral("FaixaInicialNossoNumero="));
    if (!valor)
        return std::nullopt;
    const qsizetype ponto = valor->indexOf(u'.');
    if (ponto < 0)
        return FaixaNossoNumero{valor->trimmed(), 0};
    return FaixaNossoNumero{valor->left(ponto).trimmed(), valor->mid(ponto + 1).trimmed().toInt()};
}

std::optional<int> OpcoesCarteira::DiasLimiteDesconto() const
{
    const std::optional<QString> resto = ComPrefixo(QStringLiteral("DataLimiteDesconto"));
    if (!resto)
        return std::nullopt;
    return resto->startsWith(u'.') ? resto->mid(1).trimmed().toInt() : 0;
}

std::optional<int> OpcoesCarteira::DiasJurosMora() const
{
    return NumeroApos(QStringLiteral("AddDataJurosMora."));
}

std::optional<int> OpcoesCarteira::DiasMulta() const
{
    return NumeroApos(QStringLiteral("AddDataMulta."));
}

bool OpcoesCarteira::EnviarNumParcela() const
{
    return ComPrefixo(QStringLiteral("EnviarNumParcela")).has_value();
}

std::optional<QStringList> OpcoesCarteira::LinhasMensagem() const
{
    const QString chave = QStringLiteral("Msg=");
    for (const QString &linha : linhas_)
        if (linha.startsWith(chave))
            return linha.mid(4, 1) == u"2" ? QStringList{linha.mid(6, 50)} : QStringList();
    return std::nullopt;
}

bool OpcoesCarteira::RetiraAcentosArqRemessa() const
{
    return ComPrefixo(QStringLiteral("RetiraAcentosArqRemessa")).has_value();
}

} // namespace tarvo::collection
