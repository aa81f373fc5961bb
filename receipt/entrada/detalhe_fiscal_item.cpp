#include "receipt/entrada/detalhe_fiscal_item.h"

#include "framework/core/rounding.h"
#include "invoicing/tax_engine.h"
#include "stock/product_helpers.h"

#include <QtMath>

namespace tarvo::receipt {

namespace {

using invoicing::LinhaFiscal;
using invoicing::TributosLinha;

const QString kIPI = QStringLiteral("IPI");
const QString kPisCofins = QStringLiteral("PIS/COFINS");

// PIS or COFINS of one rate over a base: a stated base is kept, an empty one is the item's
// total with freight, insurance, expenses and (by the treatment) its IPI.
TributosLinha contribuicao(const ItemFiscalDetalhe &i, double aliquota, double baseInformada)
{
    LinhaFiscal l;
    if (baseInformada > 0) {
        l.valor = baseInformada;
    } else {
        l.valor = i.vrTotal;
        l.frete = i.vrFrete;
        l.seguro = i.vrSeguro;
        l.despesas = i.vrDespAcess;
        l.ipiNaBasePisCofins = i.ipiNaBasePisCofins;
    }
    l.aliqPis = aliquota;
    TributosLinha t;
    t.vrIpi = i.vlrIpi;
    invoicing::CalculaPisCofinsLinha(l, t);
    return t;
}

void calculaContribuicao(const ItemFiscalDetalhe &i, double &aliq, double &base, double &valor,
                         bool baseDaSaida)
{
    if (!(aliq > 0) || (baseDaSaida && !(base > 0))) {
        aliq = base = valor = 0;
        return;
    }
    const TributosLinha t = contribuicao(i, aliq, base);
    base = t.bcPis;
    valor = t.vrPis;
}

// The IPI rate over the base the item states (or its gross value) through the engine.
void ipiPorAliquota(ItemFiscalDetalhe &i)
{
    LinhaFiscal l;
    l.tribIpi = true;
    l.aliqIpi = i.percIpi;
    l.baseIpiInformada = i.bcIpi;
    l.valor = i.vrTotal;
    l.valorBruto = i.vrTotal + i.vrDesconto;
    l.descontoNaBaseIpi = true;
    l.despesas = i.vrDespAcess;
    l.seguro = i.vrSeguro;
    TributosLinha t;
    invoicing::CalculaIPILinha(l, invoicing::PerfilMovimentoEntrada, t);
    i.bcIpi = t.bcIpi;
    if (!IPIDigitado(i.cstIpi))
        i.vlrIpi = t.vrIpi;
}

bool codigoVazio(const QString &c, const char *indefinido)
{
    const QString t = c.trimmed();
    return t.isEmpty() || t == QLatin1String(indefinido);
}

} // namespace

bool IPIDigitado(const QString &cstIpi)
{
    const QString c = cstIpi.trimmed();
    return c == QLatin1String("49") || c == QLatin1String("99");
}

void CalculaIPIDetalhe(ItemFiscalDetalhe &i)
{
    if (i.percIpi > 0) {
        ipiPorAliquota(i);
    } else if (i.vlrPautaIpi > 0) {
        LinhaFiscal l;
        l.tribIpi = true;
        l.pautaIpi = i.vlrPautaIpi;
        l.qtdTribIpi = invoicing::QuantidadeTributavelLinha(i.qtd, i.fatorQtdTrib);
        TributosLinha t;
        invoicing::CalculaIPILinha(l, invoicing::PerfilMovimentoEntrada, t);
        i.bcIpi = 0;
        i.qtdTrib = l.qtdTribIpi;
        // A taxable quantity of 0 has no unit value rather than a division by zero.
        i.vlrUnitTrib = i.qtdTrib != 0 ? i.vrTotal / i.qtdTrib : 0;
        i.vlrIpi = t.vrIpi;
    } else {
        i.bcIpi = i.percIpi = i.vlrIpi = 0;
    }
}

void CalculaBaseIPIDetalhe(ItemFiscalDetalhe &i)
{
    if (i.bcIpi > 0)
        ipiPorAliquota(i);
    else
        i.bcIpi = i.percIpi = i.vlrIpi = 0;
}

void CalculaPISDetalhe(ItemFiscalDetalhe &i)
{
    calculaContribuicao(i, i.aliqPis, i.bcPis, i.vrPis, false);
}

void CalculaCOFINSDetalhe(ItemFiscalDetalhe &i)
{
    calculaContribuicao(i, i.aliqCofins, i.bcCofins, i.vrCofins, false);
}

void CalculaBasePISDetalhe(ItemFiscalDetalhe &i)
{
    calculaContribuicao(i, i.aliqPis, i.bcPis, i.vrPis, true);
}

void CalculaBaseCOFINSDetalhe(ItemFiscalDetalhe &i)
{
    calculaContribuicao(i, i.aliqCofins, i.bcCofins, i.vrCofins, true);
}

void CalculaFCPDetalhe(ItemFiscalDetalhe &i)
{
    if (i.icms > 0 && i.vlrBcFcp > 0)
        i.vlrFcp = invoicing::CalculaValorFCP(i.percFcp, i.vlrBcFcp);
}

void CalculaFCPSTDetalhe(ItemFiscalDetalhe &i)
{
    if (i.stAliqIcmsInterna > 0 && i.vlrBcFcpSt > 0)
        i.vlrFcpSt = invoicing::CalculaValorFCP(i.percFcpSt, i.vlrBcFcpSt);
}

bool AjusteFiscalConfere(double base, double aliquota, double valorIcms)
{
    // In cents, so that a difference of exactly 0,50 is accepted on either engine's figures.
    const qint64 calculado = EmCentavos(ArredondaValor(base * aliquota / 100, 2));
    return qAbs(calculado - EmCentavos(valorIcms)) <= 50;
}

std::optional<RecusaDetalhe> ConfereDetalheFiscal(db::Database &db, ItemFiscalDetalhe &i,
                                                  const QString &cfopItem,
                                                  const QString &cfopCabecalho)
{
    const QString item = cfopItem.trimmed();
    if (!item.isEmpty() && item.left(1) != cfopCabecalho.trimmed().left(1))
        return RecusaDetalhe{QStringLiteral("Primeiro dígito do CFOP do item deve ser igual ao "
                                            "do mestre da NF!"),
                             QStringLiteral("CFOP_NFE")};
    CalculaIPIDetalhe(i);
    if (codigoVazio(i.cstIpi, "XX"))
        return RecusaDetalhe{QStringLiteral("Informe uma CST de IPI válida!"),
                             QStringLiteral("CST_IPI")};
    if (i.cstIpi.trimmed().toInt() > 49) {
        i.cstIpi = stock::RetornaCSTPara(db, kIPI, i.cstIpi.trimmed());
        i.cstIpiDeclarante = i.cstIpi;
    }
    if (i.fatorQtdTrib > 0) {
        if (!stock::ValidaImpostoCSTPara(db, kIPI, i.cstIpi, i.vlrPautaIpi))
            return RecusaDetalhe{QStringLiteral("Situação Tributária do IPI não condiz com a "
                                                "pauta, reveja o lançamento do item antes de "
                                                "continuar!"),
                                 QStringLiteral("VLR_PAUTA_IPI")};
    } else if (!stock::ValidaImpostoCSTPara(db, kIPI, i.cstIpi, i.percIpi)) {
        return RecusaDetalhe{QStringLiteral("Situação Tributária do IPI não condiz com a "
                                            "alíquota, reveja o lançamento do item antes de "
                                            "continuar!"),
                             QStringLiteral("PERC_IPI")};
    }
    struct Contribuicao {
        QString *cst;
        double aliq;
        const char *nome, *foco;
    };
    CalculaPISDetalhe(i);
    CalculaCOFINSDetalhe(i);
    const Contribuicao contribuicoes[] = {{&i.cstPis, i.aliqPis, "PIS", "ALIQ_PIS"},
                                          {&i.cstCofins, i.aliqCofins, "COFINS", "ALIQ_COFINS"}};
    for (const Contribuicao &c : contribuicoes) {
        const QString nome = QString::fromLatin1(c.nome);
        if (codigoVazio(*c.cst, "00"))
            return RecusaDetalhe{QStringLiteral("Informe uma CST de %1 válida!").arg(nome),
                                 QStringLiteral("CST_%1").arg(nome)};
        *c.cst = stock::RetornaCSTPara(db, kPisCofins, c.cst->trimmed());
        if (!stock::ValidaImpostoCSTPara(db, kPisCofins, *c.cst, c.aliq))
            return RecusaDetalhe{QStringLiteral("Situação Tributária do %1 não condiz com a "
                                                "alíquota, reveja o lançamento do item antes de "
                                                "continuar!")
                                     .arg(nome),
                                 QString::fromLatin1(c.foco)};
    }
    if (i.cstPis != i.cstCofins)
        return RecusaDetalhe{QStringLiteral("CST do PIS e COFINS devem ser iguais!"),
                             QStringLiteral("CST_PIS")};
    if (i.cst.trimmed().isEmpty())
        return RecusaDetalhe{QStringLiteral("Informe uma CST para o ICMS!"),
                             QStringLiteral("CST"), QStringLiteral("E")};
    return std::nullopt;
}

} // namespace tarvo::receipt
