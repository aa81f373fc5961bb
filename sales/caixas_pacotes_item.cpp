#include "sales/caixas_pacotes_item.h"

#include "framework/core/format_float.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "sales/order_entry_services.h"

namespace tarvo::sales {

namespace {

bool isS(const QString &value)
{
    return value.trimmed() == QLatin1String("S");
}

// Quantities are kept to 3 decimals; comparing at that scale keeps binary noise (120 × 1,1
// = 132,00000000000003) from deciding a bound.
double atQuantityScale(double value)
{
    return ArredondaValor(value, 3);
}

// A count of 0 leaves the item as it was; a written count gives an empty unit the product's.
void escreveContagem(double &count, QString &unit, double computed, const QString &productUnit)
{
    if (computed == 0)
        return;
    if (unit.trimmed().isEmpty())
        unit = productUnit;
    count = computed;
}

} // namespace

QStringList TiposLiberacaoPedido()
{
    return {QStringLiteral("ML"), QStringLiteral("ND"), QStringLiteral("PM")};
}

double RetornaPrecoCliente(db::Database &db, int customer, int product)
{
    const QVariant price = db.scalar(QStringLiteral("SELECT VALOR_VENDA FROM VD_CLIENTEPRECO "
                                                    "WHERE COD_EMP = ? AND COD_CLI = ? AND "
                                                    "COD_PROD = ?"),
                                     {db::currentCompany(), customer, product});
    return price.isNull() ? 0.0 : ArredondaValor(price.toDouble(), 2);
}

double CaixasDaQuantidade(double qtd, double fator, const SalesParameters &param)
{
    return TextoParaValor(
        FormataQtdImpressaoPedido(CalculaQtdPadraoEmbalagem(qtd, 0, fator, param), param));
}

double PacotesDaQuantidade(double qtd, double peQtd, const SalesParameters &param)
{
    return TextoParaValor(
        FormataQtdImpressaoPedido(CalculaQtdEncaixotada(qtd, 0, peQtd, param), param));
}

void CalculaEmbalagensQuantidade(EmbalagemItem &item, double qtd, const ProdutoEmbalagem &produto,
                                 const QString &calculaPeFatorPedVenda,
                                 const SalesParameters &param)
{
    const bool always = isS(calculaPeFatorPedVenda);
    if ((item.FATOR_QTD == 0 || always) && produto.FATOR != 0)
        escreveContagem(item.FATOR_QTD, item.FATOR_UND,
                        CaixasDaQuantidade(qtd, produto.FATOR, param), produto.FATORUN);
    if ((item.PE_QTD == 0 || always) && produto.PE_QTD != 0)
        escreveContagem(item.PE_QTD, item.PE_UND, PacotesDaQuantidade(qtd, produto.PE_QTD, param),
                        produto.PE_UNID);
}

std::optional<double> QuantidadeDasCaixas(double fatorQtd, double fator)
{
    if (fatorQtd == 0 || fator == 0)
        return std::nullopt;
    return atQuantityScale(fatorQtd * fator);
}

bool QuantidadeForaTolerancia(double qtd, double fatorQtd, double fator, double tolerancia)
{
    if (fatorQtd == 0 || tolerancia == 0)
        return false;
    const double expected = fatorQtd * fator;
    const double lowest = atQuantityScale(expected - expected * tolerancia / 100.0);
    const double highest = atQuantityScale(expected * (1.0 + tolerancia / 100.0));
    const double typed = atQuantityScale(qtd);
    return typed < lowest || typed > highest;
}

void CalculaPacotesDasCaixas(EmbalagemItem &item, const ProdutoEmbalagem &produto,
                             const SalesParameters &param)
{
    if (produto.PE_UNID.trimmed().isEmpty() || !(produto.PE_QTD > 0))
        return;
    const double total = item.FATOR_QTD * produto.FATOR;
    // Whether there is any pack at all; the whole-pack rule is this step's own decision below,
    // so a broken count clears the packs instead of leaving an earlier count standing.
    SalesParameters anyPack = param;
    anyPack.CALC_PE_CONVEXATA.clear();
    if (PacotesDaQuantidade(total, produto.PE_QTD, anyPack) == 0)
        return;
    const double quotient = total / produto.PE_QTD;
    const bool whole = formatFloat(QStringLiteral("#,##0.00"), ArredondaValor(quotient, 2))
                           .endsWith(QLatin1String(",00"));
    if (isS(param.CALC_PE_CONVEXATA) && !whole) {
        item.PE_QTD = 0;
        item.PE_UND.clear();
        return;
    }
    item.PE_QTD = ArredondaValor(quotient, 1);
    item.PE_UND = produto.PE_UNID;
}

PrecoCaixaItem AplicaPrecoCaixaCliente(PrecoCaixaItem item, double fator)
{
    if (!(item.VR_UNIT_REF_CONV > 0) || !(fator > 0)) {
        item.VR_UNIT_REF_CONV = 0;
        return item;
    }
    const double boxPrice = item.VR_UNIT_REF_CONV;
    double unit = ArredondaValor(boxPrice / fator, 2);
    // The difference is whole cents times the factor; rounding drops the binary noise that
    // would otherwise turn an exact split into a tiny discount.
    const double diff = ArredondaValor(fator * unit - boxPrice, 6);
    if (diff > 0) {
        item.DESCONTO = ArredondaValor(diff / fator, 4);
    } else if (diff < 0) {
        unit = ArredondaValor(unit + 0.01, 2);
        item.DESCONTO = ArredondaValor((fator * unit - boxPrice) / fator, 4);
    }
    item.VR_UNIT = unit;
    return item;
}

bool PerguntaPrecoAutorizado(const QString &habPrcAutorizadoPorVbComercial,
                             const QString &vrUnitTexto, const QString &vrVendaOrigTexto)
{
    return isS(habPrcAutorizadoPorVbComercial) && vrUnitTexto != vrVendaOrigTexto;
}

bool ExigeVeiculoPedido(const QString &bloqueiaMotoristaPed4, const QString &veiculo)
{
    return isS(bloqueiaMotoristaPed4) && veiculo.trimmed().isEmpty();
}

} // namespace tarvo::sales
