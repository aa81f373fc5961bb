#include "receipt/entrada/detalhe_fiscal_item.h"

#include "framework/core/rounding.h"
#include "framework/db/dataset.h"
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

namespace {

double numero(const db::Dataset &d, const char *campo)
{
    return d.FieldByName(QString::fromLatin1(campo)).AsFloat();
}

QString texto(const db::Dataset &d, const char *campo)
{
    return d.FieldByName(QString::fromLatin1(campo)).AsString().trimmed();
}

void gravaNumero(db::Dataset &d, const char *campo, double valor)
{
    db::Field &f = d.FieldByName(QString::fromLatin1(campo));
    if (f.IsNull() ? valor != 0 : f.AsFloat() != valor)
        f.SetValue(valor);
}

void gravaTexto(db::Dataset &d, const char *campo, const QString &valor)
{
    db::Field &f = d.FieldByName(QString::fromLatin1(campo));
    if (f.AsString().trimmed() == valor.trimmed())
        return;
    if (valor.trimmed().isEmpty())
        f.Clear();
    else
        f.SetValue(valor.trimmed());
}

} // namespace

ItemFiscalDetalhe LeDetalheFiscal(const db::Dataset &d, bool ipiNaBasePisCofins)
{
    ItemFiscalDetalhe i;
    i.qtd = numero(d, "QTD");
    i.vrTotal = numero(d, "VR_TOTAL");
    i.vrDesconto = numero(d, "VR_DESCONTO");
    i.vrFrete = numero(d, "VR_FRETE");
    i.vrSeguro = numero(d, "VR_SEGURO");
    i.vrDespAcess = numero(d, "VR_DESPACESS");
    i.percIpi = numero(d, "PERC_IPI");
    i.vlrPautaIpi = numero(d, "VLR_PAUTA_IPI");
    i.bcIpi = numero(d, "BC_IPI");
    i.vlrIpi = numero(d, "VLR_IPI");
    i.fatorQtdTrib = numero(d, "FATOR_QTD_TRIB");
    i.qtdTrib = numero(d, "QTD_TRIB");
    i.vlrUnitTrib = numero(d, "VLR_UNIT_TRIB");
    i.cstIpi = texto(d, "CST_IPI");
    i.cstIpiDeclarante = texto(d, "CST_IPI_ENFDECLARANTE");
    i.aliqPis = numero(d, "ALIQ_PIS");
    i.bcPis = numero(d, "BC_PIS");
    i.vrPis = numero(d, "VR_PIS");
    i.aliqCofins = numero(d, "ALIQ_COFINS");
    i.bcCofins = numero(d, "BC_COFINS");
    i.vrCofins = numero(d, "VR_COFINS");
    i.cstPis = texto(d, "CST_PIS");
    i.cstCofins = texto(d, "CST_COFINS");
    i.cst = texto(d, "CST");
    i.icms = numero(d, "ICMS");
    i.vlrBcFcp = numero(d, "VLR_BC_FCP");
    i.percFcp = numero(d, "PERC_FCP");
    i.vlrFcp = numero(d, "VLR_FCP");
    i.stAliqIcmsInterna = numero(d, "ST_ALIQ_ICMS_INTERNA");
    i.vlrBcFcpSt = numero(d, "VLR_BC_FCP_ST");
    i.percFcpSt = numero(d, "PERC_FCP_ST");
    i.vlrFcpSt = numero(d, "VLR_FCP_ST");
    i.ipiNaBasePisCofins = ipiNaBasePisCofins;
    return i;
}

void GravaDetalheFiscal(const ItemFiscalDetalhe &i, db::Dataset &d)
{
    const struct {
        const char *campo;
        double valor;
    } numeros[] = {{"PERC_IPI", i.percIpi},     {"VLR_PAUTA_IPI", i.vlrPautaIpi},
                   {"BC_IPI", i.bcIpi},         {"VLR_IPI", i.vlrIpi},
                   {"QTD_TRIB", i.qtdTrib},     {"VLR_UNIT_TRIB", i.vlrUnitTrib},
                   {"ALIQ_PIS", i.aliqPis},     {"BC_PIS", i.bcPis},
                   {"VR_PIS", i.vrPis},         {"ALIQ_COFINS", i.aliqCofins},
                   {"BC_COFINS", i.bcCofins},   {"VR_COFINS", i.vrCofins},
                   {"VLR_BC_FCP", i.vlrBcFcp},  {"VLR_FCP", i.vlrFcp},
                   {"VLR_BC_FCP_ST", i.vlrBcFcpSt}, {"VLR_FCP_ST", i.vlrFcpSt}};
    for (const auto &n : numeros)
        gravaNumero(d, n.campo, n.valor);
    gravaTexto(d, "CST_IPI", i.cstIpi);
    gravaTexto(d, "CST_IPI_ENFDECLARANTE", i.cstIpiDeclarante);
    gravaTexto(d, "CST_PIS", i.cstPis);
    gravaTexto(d, "CST_COFINS", i.cstCofins);
}

double ICMSOriginalItem(double vrTotal, double reducaoBase, double aliquota)
{
    invoicing::LinhaFiscal l;
    l.valor = vrTotal;
    l.redBcIcms = reducaoBase;
    l.aliqIcms = aliquota;
    invoicing::TributosLinha t;
    invoicing::CalculaICMSProprioLinha(l, invoicing::PerfilMovimentoEntrada, t);
    return t.vrIcms;
}

ValoresSTObservacao CalculaObsFiscaisST(const STObservacao &i)
{
    ValoresSTObservacao v;
    const QString digitado = i.habDigIcmsStEntrada.trimmed();
    if (i.stPercMva > 0 && digitado == QLatin1String("N")) {
        LinhaFiscal l;
        l.cst = i.cst.trimmed();
        l.valor = i.vrTotal;
        l.aliqIcms = i.icms;
        l.redBcIcms = i.redBaseIcms;
        l.aliqSt = i.stAliqIcmsInterna;
        l.mva = i.stPercMva;
        l.redBcOperacaoPropria = i.stRedBcOperProp;
        TributosLinha t;
        t.vrIpi = i.vlrIpi;
        invoicing::CalculaICMSSTLinha(l, invoicing::PerfilMovimentoEntrada, t);
        v.bcSt = t.bcSt;
        v.vlSt = t.vrSt;
    } else if (digitado == QLatin1String("S")) {
        v.bcSt = i.bcIcmsStDigitado;
        v.vlSt = i.vrIcmsStDigitado;
    }
    return v;
}

bool AjustesFiscaisAplicaveis(const QString &habCreditoIcmsSN, const QString &ufFilial)
{
    return habCreditoIcmsSN.trimmed() == QLatin1String("S") &&
           ufFilial.trimmed().toUpper() == QLatin1String("MG");
}

bool ExibeAjustesFiscais(const QString &cst, double icms)
{
    return cst.trimmed().toInt() > 100 && icms == 0;
}

bool AjusteFiscalConfere(double base, double aliquota, double valorIcms)
{
    // In cents, so that a difference of exactly 0,50 is accepted on either engine's figures.
    const qint64 calculado = EmCentavos(ArredondaValor(base * aliquota / 100, 2));
    return qAbs(calculado - EmCentavos(valorIcms)) <= 50;
}

namespace {

// The PIS or COFINS code mapped to its entry code and checked against the rate.
std::optional<RecusaDetalhe> confereCodigoContribuicao(db::Database &db, ItemFiscalDetalhe &i,
                                                       bool cofins)
{
    QString &cst = cofins ? i.cstCofins : i.cstPis;
    const double aliq = cofins ? i.aliqCofins : i.aliqPis;
    const QString nome = cofins ? QStringLiteral("COFINS") : QStringLiteral("PIS");
    if (codigoVazio(cst, "00"))
        return RecusaDetalhe{QStringLiteral("Informe uma CST de %1 válida!").arg(nome),
                             QStringLiteral("CST_%1").arg(nome)};
    cst = stock::RetornaCSTPara(db, kPisCofins, cst.trimmed());
    if (!stock::ValidaImpostoCSTPara(db, kPisCofins, cst, aliq))
        return RecusaDetalhe{QStringLiteral("Situação Tributária do %1 não condiz com a "
                                            "alíquota, reveja o lançamento do item antes de "
                                            "continuar!")
                                 .arg(nome),
                             cofins ? QStringLiteral("ALIQ_COFINS") : QStringLiteral("ALIQ_PIS")};
    return std::nullopt;
}

} // namespace

std::optional<RecusaDetalhe> ConfereIPIDetalhe(db::Database &db, ItemFiscalDetalhe &i)
{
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
    return std::nullopt;
}

std::optional<RecusaDetalhe> ConferePISDetalhe(db::Database &db, ItemFiscalDetalhe &i)
{
    CalculaPISDetalhe(i);
    return confereCodigoContribuicao(db, i, false);
}

std::optional<RecusaDetalhe> ConfereCOFINSDetalhe(db::Database &db, ItemFiscalDetalhe &i)
{
    CalculaCOFINSDetalhe(i);
    return confereCodigoContribuicao(db, i, true);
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
    if (auto r = ConfereIPIDetalhe(db, i))
        return r;
    CalculaPISDetalhe(i);
    CalculaCOFINSDetalhe(i);
    for (const bool cofins : {false, true})
        if (auto r = confereCodigoContribuicao(db, i, cofins))
            return r;
    if (i.cstPis != i.cstCofins)
        return RecusaDetalhe{QStringLiteral("CST do PIS e COFINS devem ser iguais!"),
                             QStringLiteral("CST_PIS")};
    if (i.cst.trimmed().isEmpty())
        return RecusaDetalhe{QStringLiteral("Informe uma CST para o ICMS!"),
                             QStringLiteral("CST"), QStringLiteral("E")};
    return std::nullopt;
}

} // namespace tarvo::receipt
