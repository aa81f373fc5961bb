#include "invoicing/tax_engine.h"

#include "framework/core/errors.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "invoicing/invoice_lookups.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tarvo::invoicing {

const PerfilTributos PerfilPedidoVenda{.icmsSobreValorBruto = true,
                                       .icmsDaBaseReduzidaExata = true,
                                       .tipoDSobreValor = true};
const PerfilTributos PerfilNotaFiscal{};
const PerfilTributos PerfilCalculadora{
    .simplesComIcms900 = true, .stDeduzIcmsCalculado = true, .fcpSoComIcms = true};
const PerfilTributos PerfilDevolucaoCupom{.icmsSobreValorBruto = true,
                                          .icmsDaBaseReduzidaExata = true};
const PerfilTributos PerfilEntrada{.ipiPorUnidadePrimeiro = true,
                                   .ipiMantemBaseInformada = true,
                                   .seguroNaBaseIpi = true};
const PerfilTributos PerfilMovimentoEntrada{.ipiMantemBaseInformada = true,
                                            .seguroNaBaseIpi = true,
                                            .icmsMovimentoEntrada = true,
                                            .stMovimentoEntrada = true,
                                            .fcpMovimentoEntrada = true};
const PerfilTributos PerfilRecalculoSTEntrada{.stRecalculoEntrada = true};
const PerfilTributos PerfilSintegra54{.stValorSintegra = true};
const PerfilTributos PerfilGnreSemConvenio{.stGnre = true};
const PerfilTributos PerfilReducaoZ{.icmsTruncadoEcf = true};
const PerfilTributos PerfilInventarioST{.stEstoqueInventario = true};
const PerfilTributos PerfilImportacao{.icmsImportacao = true};

namespace {

double r2(double v)
{
    return ArredondaValor(v, 2);
}

// The decimals a rate or amount shows in its 15 significant digits (at most 15): 97.84 → 2,
// 12 → 0.
int casasDecimais(double v)
{
    if (v == 0 || !std::isfinite(v))
        return 0;
    // d.dddddddddddddde±x: the digits after the point, less trailing zeros, and the exponent.
    char buf[40];
    const char *inicio = buf;
    const char *fim =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14).ptr;
    const char *e = std::find(inicio, fim, 'e');
    const char *digitos = e;
    while (digitos > buf + 2 && digitos[-1] == '0')
        --digitos;
    const int significativos = digitos > buf + 2 ? int(digitos - buf) - 1 : 1;
    int expoente = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), fim, expoente);
    return std::clamp(significativos - 1 - expoente, 0, 15);
}

// a − b exact to the decimals of its terms: 100 − 97.84 in doubles is 2.1599999999999966, and
// the digits lost in the cancellation tip a base on half a cent (4106.25 keeps 88.695, 88.70).
double diferencaExata(double a, double b)
{
    return ArredondaValor(a - b, std::max(casasDecimais(a), casasDecimais(b)));
}

// The share of 100 % a reduction (or a rate) leaves, exact to its decimals.
double parteMantida(double percentual)
{
    return diferencaExata(100, percentual);
}

// The NF-e's modBCST of a base found from a list value: the list the tax line names (0 price
// list, 1 to 3 the medicine lists), else the list value's own code.
QString modalidadePauta(const QString &configurada)
{
    static const QStringList listas{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                    QStringLiteral("3"), QStringLiteral("5")};
    const QString c = configurada.trimmed();
    return listas.contains(c) ? c : QStringLiteral("5");
}

// The entry recalculation's ST: F = 1 + MVA; the own rate a (the item's, else the internal
// one) less its reduction (P, else the own base's R); the base from the own base (rate and P),
// V + I (no P), V + I reduced by P, or V + I whole under CST 10, which also deducts over it.
// B = R2(V x (1 + MVA)), A the internal rate; with the internal reduction R the own ICMS
// deducted is A over V x R. The products stay unrounded: only the item value is rounded.
void calculaSTValorSintegra(const LinhaFiscal &l, TributosLinha &t)
{
    if (l.mva == 0)
        return;
    const double b = r2(l.valor * (l.mva / 100 + 1));
    const double a = l.aliqSt / 100;
    double st = 0;
    t.bcSt = b;
    if (l.redBcSt == 0) {
        st = a * b - r2(l.valor * l.aliqIcms / 100);
    } else {
        const double r = parteMantida(l.redBcSt) / 100;
        t.bcSt = r2(b * r);
        st = a * (b * r) - r2(a * (l.valor * r));
    }
    t.vrSt = std::max(0.0, st);
}

void calculaSTRecalculoEntrada(const LinhaFiscal &l, TributosLinha &t)
{
    if (!(l.mva > 0))
        return;
    const double v = l.valor, ipi = t.vrIpi, r = l.aliqIcms, p = l.redBcOperacaoPropria;
    const double a = r != 0 ? r : l.aliqSt;
    const double q = p != 0 ? p : l.redBcIcms;
    const double u = diferencaExata(a, r2(a * q / 100));
    const double f = 1 + l.mva / 100;
    double base = v + ipi;
    double deduzSobre = v;
    if (r > 0 && p > 0)
        base = ipi + t.bcIcms;
    else if (p != 0 && l.cst.trimmed() != QLatin1String("10"))
        base = r2((v + ipi) * parteMantida(p) / 100);
    else if (p != 0)
        deduzSobre = base;
    t.bcSt = r2(base * f);
    t.vrSt = std::max(0.0, r2(diferencaExata(base * f * l.aliqSt / 100, deduzSobre * u / 100)));
    t.modBcSt = QStringLiteral("4");
}

// The keyed movement's ST: aliq = the own rate, else the internal one, less its reduction (P,
// else the own base's); gross G = V + shares + IPI (+ the discount added back); own base O =
// V + freight + insurance (+ expenses when taxed). A and B: R2(G × (100 − P) / 100 × F); C
// and D: R2(G × F); B's own base becomes R2((V + all shares) × (100 − P) / 100), C's O.
void calculaSTMovimentoEntrada(const LinhaFiscal &l, TributosLinha &t)
{
    if (!(l.mva > 0))
        return;
    const double r = l.aliqIcms, p = l.redBcOperacaoPropria;
    const double a = r != 0 ? r : l.aliqSt;
    const double q = diferencaExata(a, r2(a * (p != 0 ? p : l.redBcIcms) / 100)) / 100;
    const double bruto = l.valor + l.frete + l.seguro + l.despesas + t.vrIpi + l.descontoSt;
    const double proprio =
        l.valor + l.frete + l.seguro + (l.despesasNaBaseIcmsReduzida ? l.despesas : 0);
    const double f = 1 + l.mva / 100;
    const QString cst = l.cst.trimmed();
    const bool cst10 = cst == QLatin1String("10") || cst == QLatin1String("202");
    bool moveBase = false;
    if (r > 0 && p > 0) {
        t.bcSt = r2(bruto * parteMantida(p) / 100 * f);
    } else if (p != 0 && !cst10) {
        t.bcSt = r2(bruto * parteMantida(p) / 100 * f);
        t.bcIcms = r2((l.valor + l.frete + l.seguro + l.despesas) * parteMantida(p) / 100);
        moveBase = true;
    } else if (p != 0) {
        t.bcSt = r2(bruto * f);
        t.bcIcms = proprio;
        moveBase = true;
    } else {
        t.bcSt = r2(bruto * f);
    }
    if (moveBase)
        t.vrIcms = r2(t.bcIcms * r / 100);
    t.vrSt = std::max(0.0, r2(diferencaExata(t.bcSt * l.aliqSt / 100, q * proprio)));
    t.modBcSt = QStringLiteral("4");
}

// The keyed movement's own base: V + freight + insurance (+ expenses when taxed), reduced and
// rounded when there is a reduction, whole with a rate, none otherwise.
void calculaICMSMovimentoEntrada(const LinhaFiscal &l, TributosLinha &t)
{
    const double s = l.valor + l.frete + l.seguro + (l.despesasNaBaseIcmsReduzida ? l.despesas : 0);
    if (l.redBcIcms > 0)
        t.bcIcms = r2(s * parteMantida(l.redBcIcms) / 100);
    else if (l.aliqIcms > 0)
        t.bcIcms = s;
    else
        return;
    t.baseCheiaIcms = s;
    t.vrIcms = r2(t.bcIcms * l.aliqIcms / 100);
}

} // namespace

bool CSTComSubstituicaoTributaria(const QString &cst)
{
    static const QStringList comSt{
        QStringLiteral("10"),  QStringLiteral("30"),  QStringLiteral("70"),
        QStringLiteral("90"),  QStringLiteral("201"), QStringLiteral("202"),
        QStringLiteral("203"), QStringLiteral("500"), QStringLiteral("900")};
    return comSt.contains(cst.trimmed());
}

void CalculaIPILinha(const LinhaFiscal &l, TributosLinha &t)
{
    CalculaIPILinha(l, PerfilNotaFiscal, t);
}

void CalculaIPILinha(const LinhaFiscal &l, const PerfilTributos &p, TributosLinha &t)
{
    t.bcIpi = t.vrIpi = 0;
    t.ipiPorPauta = false;
    if (!l.tribIpi)
        return;
    if (p.ipiPorUnidadePrimeiro && l.pautaIpi > 0) {
        t.ipiPorPauta = true;
        t.vrIpi = r2(l.qtdTribIpi * l.pautaIpi);
    } else if (l.aliqIpi > 0) {
        if (p.ipiMantemBaseInformada && l.baseIpiInformada > 0)
            t.bcIpi = l.baseIpiInformada;
        else
            t.bcIpi = (l.descontoNaBaseIpi ? l.valorBruto : l.valor) + l.despesas +
                      (l.freteNaBaseIpi ? l.frete : 0) + (p.seguroNaBaseIpi ? l.seguro : 0);
        t.vrIpi = r2(t.bcIpi * l.aliqIpi / 100);
    } else if (l.pautaIpi > 0) {
        t.ipiPorPauta = true;
        t.vrIpi = r2(l.qtdTribIpi * l.pautaIpi);
    }
}

namespace {

// Base = (goods + expenses + II + IPI + PIS + COFINS) / (100 − rate) × 100.
void calculaICMSImportacao(const LinhaFiscal &l, TributosLinha &t)
{
    if (l.aliqIcms >= 100 - 1e-9)
        throw Error(QStringLiteral("Alíquota de ICMS de 100% ou mais não permite totalizar a base"
                                   " de cálculo do ICMS da importação."));
    const double s = l.valor + l.despesas + l.vrIiImportacao + l.vrIpiImportacao +
                     l.vrPisImportacao + l.vrCofinsImportacao;
    t.baseCheiaIcms = s;
    t.bcIcms = r2(s / parteMantida(l.aliqIcms) * 100);
    t.vrIcms = r2(l.aliqIcms * t.bcIcms / 100);
}

} // namespace

void CalculaICMSProprioLinha(const LinhaFiscal &l, const PerfilTributos &p, TributosLinha &t)
{
    t.bcIcms = t.vrIcms = t.baseCheiaIcms = 0;
    if (p.icmsMovimentoEntrada) {
        calculaICMSMovimentoEntrada(l, t);
        return;
    }
    const bool simplesSemIcms =
        l.simples && !(p.simplesComIcms900 && l.cst.trimmed() == QLatin1String("900"));
    // An entry's recalculation keeps a reduced own base even without a rate (the document's
    // ICMS base counts it).
    const bool semAliquota = !(l.aliqIcms > 0) && !(p.stRecalculoEntrada && l.redBcIcms > 0);
    if (simplesSemIcms || l.ocultaIcms || semAliquota)
        return;
    if (p.icmsImportacao) {
        calculaICMSImportacao(l, t);
        return;
    }
    const double mercadoria =
        l.basePautaIcms > 0 ? l.basePautaIcms : (p.icmsSobreValorBruto ? l.valorBruto : l.valor);
    // Between contributors for resale the IPI stays out of the base; for a final consumer it
    // is part of the price the ICMS is charged on.
    const double ipi = l.consumidorFinal ? t.vrIpi : 0;
    const double z = l.fatorIncentivo;
    // Freight, insurance and the other charges the buyer pays are part of the base (LC 87/96,
    // art. 13, § 1, II).
    if (l.redBcIcms > 0) {
        const double s =
            mercadoria + l.frete + l.seguro + ipi + (l.despesasNaBaseIcmsReduzida ? l.despesas : 0);
        const double reduzida = s * parteMantida(l.redBcIcms) / 100;
        t.baseCheiaIcms = s;
        t.bcIcms = r2(reduzida);
        if (z > 0)
            t.bcIcms = r2(t.bcIcms / z);
        t.vrIcms = r2((p.icmsDaBaseReduzidaExata && !(z > 0) ? reduzida : t.bcIcms) * l.aliqIcms /
                      100);
    } else {
        const double s = mercadoria + l.frete + l.seguro + ipi + l.despesas;
        t.baseCheiaIcms = s;
        t.bcIcms = z > 0 ? r2(s / z) : s;
        t.vrIcms = p.icmsTruncadoEcf ? TruncaDecimais(t.bcIcms * l.aliqIcms / 100, 2)
                                     : r2(t.bcIcms * l.aliqIcms / 100);
    }
}

void CalculaICMSSTLinha(const LinhaFiscal &l, const PerfilTributos &p, TributosLinha &t)
{
    t.bcSt = t.vrSt = 0;
    t.modBcSt.clear();
    t.zeraAliqIcms = false;
    if (p.stRecalculoEntrada) {
        calculaSTRecalculoEntrada(l, t);
        return;
    }
    if (p.stMovimentoEntrada) {
        calculaSTMovimentoEntrada(l, t);
        return;
    }
    if (p.stValorSintegra) {
        calculaSTValorSintegra(l, t);
        return;
    }
    if (p.stEstoqueInventario) {
        const double st = l.valor * l.aliqSt / 100;
        t.vrSt = st + st * l.mva / 100;
        return;
    }
    if (p.stGnre) {
        t.vrSt = r2(l.valor * (1 + l.mva / 100) * l.aliqSt / 100) - l.vrIcmsInformado;
        return;
    }
    if (!(l.aliqSt > 0) || !CSTComSubstituicaoTributaria(l.cst))
        return;
    const double s = l.aliqSt;
    const double a = l.aliqIcms;
    if (l.cargaMediaSt > 0) {
        t.vrSt = r2(l.cargaMediaSt * (l.valorSt + t.vrIpi) / 100);
        t.bcSt = r2((r2(a * l.valorSt / 100) + t.vrSt) / (s / 100));
        t.modBcSt = QStringLiteral("6");
        return;
    }
    // The ST base's reduction factor f and the own operation's reduction r: A without the
    // treatment's ST reduction, B with the line's internal ST reduction, C and D with the own
    // reduction, D when the parameter reduces the ST base by it as well.
    enum class Caso { A, B, C, D };
    const Caso caso = !l.stRedBcIcms  ? Caso::A
                      : l.redBcSt > 0 ? Caso::B
                      : !l.redIcmsSt  ? Caso::C
                                      : Caso::D;
    double f = 1, r = l.redBcIcms;
    if (caso == Caso::B) {
        f = parteMantida(l.redBcSt) / 100;
        r = l.redBcSt;
    } else if (caso == Caso::D) {
        f = parteMantida(l.redBcIcms) / 100;
    }
    const double acrescimos = t.vrIpi + l.despesas + l.frete + l.seguro + l.descontoSt;
    if (l.basePautaSt > 0) {
        t.bcSt = r2(f * (l.basePautaSt + acrescimos));
        t.modBcSt = modalidadePauta(l.modBcStConfigurada);
    } else {
        t.bcSt = r2((100 + l.mva) / 100 * f * (l.mercadoriaSt + acrescimos));
        t.modBcSt = QStringLiteral("4");
    }
    // Type D: the base is the operation's value with the taxes inside it, not the MVA's.
    if (l.tipoCalculoStD) {
        t.bcSt = CalculaValorComTributosInclusos(p.tipoDSobreValor ? l.valor : t.bcIcms, a, s,
                                                 l.aliqFcp);
        t.modBcSt = QStringLiteral("6");
    }

    // The own operation's ICMS taken off: its rate, or the ST rate where the issuer has none
    // of its own (case B, or a simplified-regime issuer without a rate).
    double aliqProprio = caso == Caso::B ? s : a;
    if (l.simples) {
        aliqProprio = a > 0 ? a : s;
        t.zeraAliqIcms = a > 0;
    }
    double deducao =
        parteMantida(r) / 100 * (l.valorSt + l.despesas + l.frete + l.seguro) * aliqProprio / 100;
    // The calculator's simplified-regime issuer has no own ICMS to deduct without reduction,
    // and deducts its rate over the reference value with it.
    if (p.stDeduzIcmsCalculado && (caso == Caso::A || (caso == Caso::D && !l.simples)))
        deducao = a / 100 * t.bcIcms;
    t.vrSt = r2(diferencaExata(s / 100 * t.bcSt, deducao));
    if (l.stSobreCompra && t.vrSt < 0)
        t.vrSt = 0.01;
    // An own ICMS above the ST owed leaves no ST to retain, never a negative one.
    if (t.vrSt < 0)
        t.vrSt = 0;
}

void CalculaFCPLinha(const LinhaFiscal &l, const PerfilTributos &p, TributosLinha &t,
                     double baseFcp, double baseFcpSt)
{
    t.calculaFcp = t.calculaFcpSt = false;
    t.bcFcp = t.vlFcp = t.bcFcpSt = t.vlFcpSt = 0;
    if (p.fcpMovimentoEntrada) {
        t.calculaFcp = baseFcp > 0 && l.aliqFcp > 0;
        t.calculaFcpSt = baseFcpSt > 0 && l.aliqFcp > 0;
        if (t.calculaFcp) {
            t.bcFcp = baseFcp;
            t.vlFcp = r2(l.aliqFcp * baseFcp / 100);
        }
        if (t.calculaFcpSt) {
            t.bcFcpSt = baseFcpSt;
            t.vlFcpSt = r2(l.aliqFcpSt * baseFcpSt / 100);
        }
        return;
    }
    if (!(l.aliqFcp > 0) || (p.fcpSoComIcms && !(l.aliqIcms > 0)))
        return;
    // The own FCP is barred on the CSTs whose ICMS is all ST; the FCP-ST on those without ST.
    static const QStringList soProprio{QStringLiteral("00"),  QStringLiteral("20"),
                                       QStringLiteral("40"),  QStringLiteral("51"),
                                       QStringLiteral("101"), QStringLiteral("102")};
    static const QStringList soSt{QStringLiteral("30"),  QStringLiteral("40"),
                                  QStringLiteral("60"),  QStringLiteral("101"),
                                  QStringLiteral("102"), QStringLiteral("201"),
                                  QStringLiteral("202"), QStringLiteral("500"),
                                  QStringLiteral("900")};
    const QString codigo = l.cst.trimmed().left(l.simples ? 3 : 2);
    const bool proprioVedado = soSt.contains(codigo);
    const bool stVedado = soProprio.contains(codigo);
    const QString fora = l.foraEstado.trimmed();
    if (l.aliqIcms > 0 && ((fora == QLatin1String("N") && !proprioVedado) ||
                           (fora == QLatin1String("S") && l.aliqSt == 0))) {
        t.calculaFcp = true;
        t.bcFcp = baseFcp;
        t.vlFcp = r2(l.aliqFcp * baseFcp / 100);
    }
    if (l.aliqSt > 0 && !stVedado) {
        t.calculaFcpSt = true;
        t.bcFcpSt = baseFcpSt;
        t.vlFcpSt = r2(l.aliqFcp * baseFcpSt / 100);
        if (l.subtraiFcpProprio) {
            t.vlFcpSt = r2(t.vlFcpSt - t.vlFcp);
            if (l.stSobreCompra && t.vlFcpSt < 0)
                t.vlFcpSt = 0.01;
        }
    }
}

void CalculaPisCofinsLinha(const LinhaFiscal &l, TributosLinha &t)
{
    // Each contribution has its own base: a PIS rate of 0 leaves the COFINS as it is.
    const double base = l.valor + (l.despesasNaBasePisCofins ? l.despesas : 0) + l.frete +
                        l.seguro - (l.subtraiIcmsPisCofins ? t.vrIcms : 0) +
                        (l.ipiNaBasePisCofins ? t.vrIpi : 0);
    t.bcPis = l.aliqPis > 0 ? base : 0;
    t.bcCofins = l.aliqCofins > 0 ? base : 0;
    t.vrPis = r2(t.bcPis * l.aliqPis / 100);
    t.vrCofins = r2(t.bcCofins * l.aliqCofins / 100);
}

TributosLinha CalculaTributosLinha(const LinhaFiscal &l, const PerfilTributos &p)
{
    TributosLinha t;
    CalculaIPILinha(l, p, t);
    CalculaICMSProprioLinha(l, p, t);
    CalculaICMSSTLinha(l, p, t);
    CalculaFCPLinha(l, p, t, t.bcIcms, t.bcSt);
    CalculaPisCofinsLinha(l, t);
    return t;
}

double QuantidadeTributavelLinha(double quantidade, double fator)
{
    return fator > 0 ? ArredondaValor(quantidade * fator, 3) : quantidade;
}

bool PautaIcmsAplicavel(double pauta, double qtdTrib, double referencia)
{
    return !(pauta * qtdTrib < referencia);
}

bool PautaStAplicavel(double pauta, double qtdTrib, double referencia)
{
    return pauta * qtdTrib > referencia;
}

double BasePautaLinha(double pauta, double qtdTrib)
{
    return pauta > 0 ? qtdTrib * pauta : 0;
}

double CalculaICMSDiferidoLinha(double vrIcms, double percDiferimento)
{
    return r2(percDiferimento * vrIcms / 100);
}

double CalculaValorICMSDesonerado(const QString &cst, bool dentroDoPreco, double valor,
                                  double reducao, double aliquota)
{
    const QString c = cst.trimmed().mid(1, 2);
    const double r = aliquota / 100;
    const bool semReducao = c == QLatin1String("30") || c == QLatin1String("40") ||
                            (c == QLatin1String("90") && reducao == 0);
    const bool comReducao = c == QLatin1String("20") || c == QLatin1String("70") ||
                            (c == QLatin1String("90") && reducao > 0);
    // A rate of 100 % inside the price leaves nothing to gross up by.
    if ((semReducao || comReducao) && dentroDoPreco && std::abs(1 - r) < 1e-12)
        return 0;
    const double foraDoPreco = diferencaExata(1, r);
    const double mantida = parteMantida(reducao) / 100;
    if (semReducao)
        return dentroDoPreco ? r2(valor / foraDoPreco * r) : r2(r * valor);
    if (comReducao)
        return dentroDoPreco ? r2(valor * diferencaExata(1, mantida * r) / foraDoPreco - valor)
                             : r2(r * (mantida * valor));
    return 0;
}

ICMSEfetivoLinha CalculaICMSEfetivoLinha(double base, double valor, double reducao, double aliquota)
{
    ICMSEfetivoLinha e;
    e.bc = base > 0 ? base : valor;
    if (reducao > 0)
        e.bc = r2(diferencaExata(e.bc, reducao * e.bc / 100));
    e.vr = r2(aliquota / 100 * e.bc);
    return e;
}

double DivisorICMSUFDestino(double d)
{
    // Above 100 the divisor turns negative and the grossed-up base with it.
    if (d >= 100 - 1e-9)
        throw Error(QStringLiteral("Alíquota interna da UF de destino de 100% ou mais não permite o "
                                   "cálculo do ICMS Difal (Emenda Constitucional 87/15)."));
    return parteMantida(d) / 100;
}

double BaseDuplaICMSUFDestino(double vrTotal, double aliqInterna)
{
    return r2(vrTotal / DivisorICMSUFDestino(aliqInterna));
}

double DiferencaICMSUFDestino(int calcDifal, double base, double vrTotal, bool baseDupla, double d,
                              double i, double &vlBc)
{
    const double iDest = r2(base * d / 100);
    const double iInt = r2((baseDupla ? vrTotal : base) * i / 100);
    double g = 0;
    switch (calcDifal) {
    case 1:
    case 3:
        g = iDest - iInt;
        break;
    case 2:
        g = r2((base - iInt) / DivisorICMSUFDestino(d));
        g = r2(g * d / 100);
        g = r2(g - iInt);
        if (g < 0)
            g = 0;
        break;
    case 4: {
        const double v = r2(vrTotal * 0.88);
        g = r2(v / DivisorICMSUFDestino(d));
        vlBc = g;
        g = r2(g * d / 100);
        g = r2(g - r2(vrTotal * i / 100));
        // The poverty fund is owed once, as the record's VL_FCP: it stays out of the
        // difference that the two states share.
        break;
    }
    default:
        g = 0;
    }
    return g;
}

PartilhaUFDestinoLinha CalculaPartilhaUFDestinoLinha(int calcDifal, bool baseDupla, double base,
                                                     double baseSt, double vrTotal,
                                                     double aliqInterna, double aliqInterestadual,
                                                     double aliqFcp, double partilha)
{
    PartilhaUFDestinoLinha p;
    p.vlBc = base;
    if (aliqFcp > 0) {
        p.bcFcp = base;
        p.bcFcpSt = baseSt;
    }
    p.vlFcp = r2(p.bcFcp * aliqFcp / 100);
    p.vlFcpSt = r2(p.bcFcpSt * aliqFcp / 100);
    if (aliqInterna > 0) {
        const double g = DiferencaICMSUFDestino(calcDifal, base, vrTotal, baseDupla, aliqInterna,
                                                aliqInterestadual, p.vlBc);
        p.vlIcmsUfDest = r2(g * partilha / 100);
        p.vlIcmsUfRemet = g - p.vlIcmsUfDest;
    } else {
        // Without a destination rate there is no difference; the own fund alone stays.
        p.bcFcp = p.bcFcpSt = p.vlFcpSt = 0;
    }
    return p;
}

double CalculaCreditoSimplesLinha(const LinhaFiscal &l, double aliquota)
{
    return r2((l.valor + l.frete + l.seguro + l.despesas) * aliquota / 100);
}

double CalculaValorFCP(double aliquota, double base)
{
    return r2(aliquota * base / 100);
}

std::optional<double> BaseICMSDoValor(double vrIcms, double aliquota)
{
    if (!(aliquota > 0))
        return std::nullopt;
    return r2(vrIcms / aliquota * 100);
}

std::optional<double> ReducaoBaseSTImplicita(bool icms10, double pST, double pICMS, double vBCST,
                                             double vICMSST, double vProd)
{
    if (icms10) {
        if (pST > pICMS)
            return r2(diferencaExata(pST, pICMS) / pST * 100);
        return std::nullopt;
    }
    if (pST <= 0)
        return std::nullopt;
    const double st = r2(pST / 100 * vBCST);
    const double proprio = st - vICMSST;
    const double cheio = r2(pST / 100 * vProd);
    if (cheio == 0)
        return std::nullopt;
    const double reducao = r2((1 - proprio / cheio) * 100);
    if (reducao > 1)
        return reducao;
    return std::nullopt;
}

IncentivoFiscalLinha CalculaIncentivoFiscalLinha(double baseReduzida, double aliqIcms,
                                                 double redBcIcms, double percBase,
                                                 double percDespesas, double y)
{
    IncentivoFiscalLinha i;
    i.base = baseReduzida;
    const double j = ArredondaValor(percBase / 100, 4);
    if (!(j > 0))
        return i;
    const double k = ArredondaValor(percDespesas / 100, 3);
    i.aplicado = true;
    i.base = r2(baseReduzida / j);
    i.incentivo = r2(i.base - baseReduzida);
    i.vrIcms = r2(aliqIcms * i.base / 100);
    if (k > 0)
        i.despesas = r2(i.base * k);
    if (i.incentivo > 0)
        i.icmsDespesas = r2(aliqIcms * r2(parteMantida(redBcIcms) / 100 * y / j) / 100);
    return i;
}

} // namespace tarvo::invoicing
