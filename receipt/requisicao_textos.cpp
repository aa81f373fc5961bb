#include "receipt/requisicao_textos.h"

#include <QStringList>

namespace tarvo::receipt {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

QString TextoStatusRequisicao(int status)
{
    return QStringList{S("AGUARDANDO APROVAÇÃO"),
                       S("EM APROVAÇÃO"),
                       S("EM NÃO APROVAÇÃO"),
                       S("NÃO APROVADA"),
                       S("APROVADA"),
                       S("EM CANCELAMENTO"),
                       S("CANCELADA")}
        .value(status);
}

QString TextoStatusCotacao(int status)
{
    return QStringList{S("SEM LOTE DE COTAÇÃO"),    S("EM CRIAÇÃO DE LOTE"),
                       S("LOTE DE COTAÇÃO CRIADO"), S("LOTE COTADO"),
                       S("FORNECEDOR ESCOLHIDO"),   S("PEDIDO DE COMPRA CRIADO"),
                       S("ITEM COMPRADO")}
        .value(status);
}

QString TextoPrioridade(const QString &codigo)
{
    return QStringList{S("Normal"), S("Urgente"), S("Urgentíssima")}.value(codigo.toInt() - 1);
}

QString TextoFinalidade(const QString &codigo)
{
    return QStringList{S("Estoque"), S("Revenda"), S("Uso/Consumo"), S("Produção")}.value(
        codigo.toInt() - 1);
}

QString TextoSimNao(const QString &codigo)
{
    return codigo == QLatin1String("S") ? S("Sim") : S("Não");
}

QString TextoTipoRequisicao(const QString &autoManual)
{
    if (autoManual == QLatin1String("M"))
        return S("MANUAL");
    if (autoManual == QLatin1String("A"))
        return S("AUTOMÁTICA");
    return QString();
}

QString TextoStatusLote(int status)
{
    return QStringList{S("AGUARDANDO COTAÇÃO"), S("LOTE COTADO"), S("FORNECEDOR ESCOLHIDO"),
                       S("LOTE COMPRADO")}
        .value(status);
}

} // namespace tarvo::receipt
