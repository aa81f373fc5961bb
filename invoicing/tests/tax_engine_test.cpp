#include "invoicing/tax_engine.h"
#include "framework/core/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>

using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;

namespace {

struct Figuras {
    double bcIcms = 0, vrIcms = 0, bcSt = 0, vrSt = 0;
    double vrIpi = 0, vrPis = 0, vrCofins = 0, vlFcp = 0, vlFcpSt = 0;
    bool zeraAliqIcms = false;
};

// One line through the three documents: `todos` holds unless the order's or the calculator's
// own figures are given, each an agreed difference of that document.
struct Caso {
    const char *nome;
    std::function<void(LinhaFiscal &)> monta;
    Figuras todos;
    std::optional<Figuras> pedido, calculadora, entrada;
};

// 100,00 of goods between contributors, ICMS 18 %, no ST, no IPI.
LinhaFiscal linhaBase()
{
    LinhaFiscal l;
    l.cst = u"00"_s;
    l.valor = l.valorBruto = l.valorSt = l.mercadoriaSt = 100.00;
    l.aliqIcms = 18;
    l.foraEstado = u"N"_s;
    return l;
}

void comSt(LinhaFiscal &l, double mva = 40)
{
    l.cst = u"10"_s;
    l.aliqSt = 18;
    l.mva = mva;
}

void comIpi(LinhaFiscal &l)
{
    l.tribIpi = true;
    l.aliqIpi = 10;
}

const Caso casos[] = {
    {"CST 00 a 18 %", [](LinhaFiscal &) {}, {.bcIcms = 100.00, .vrIcms = 18.00}, {}, {}},
    {"CST 10 com MVA 40 e IPI 10 % entre contribuintes",
     [](LinhaFiscal &l) {
         comSt(l);
         comIpi(l);
     },
     {.bcIcms = 100.00, .vrIcms = 18.00, .bcSt = 154.00, .vrSt = 9.72, .vrIpi = 10.00},
     {},
     {}},
    {"interestadual a 12 % com MVA 40 e IPI 10 %",
     [](LinhaFiscal &l) {
         comSt(l);
         comIpi(l);
         l.aliqIcms = 12;
     },
     {.bcIcms = 100.00, .vrIcms = 12.00, .bcSt = 154.00, .vrSt = 15.72, .vrIpi = 10.00},
     {},
     {}},
    {"consumidor final: o IPI entra na base do ICMS",
     [](LinhaFiscal &l) {
         comIpi(l);
         l.consumidorFinal = true;
     },
     {.bcIcms = 110.00, .vrIcms = 19.80, .vrIpi = 10.00},
     {},
     {}},
    // 10,12 reduced by 33,33 % is 6,747004: the order rounds 1,2144607, the others 6,75 × 18 %.
    {"base reduzida de 33,33 %",
     [](LinhaFiscal &l) {
         l.cst = u"20"_s;
         l.valor = l.valorBruto = 10.12;
         l.redBcIcms = 33.33;
     },
     {.bcIcms = 6.75, .vrIcms = 1.22},
     Figuras{.bcIcms = 6.75, .vrIcms = 1.21},
     {}},
    {"ICMS próprio acima do ST devido não deixa ST negativo",
     [](LinhaFiscal &l) {
         comSt(l, 0);
         l.aliqIcms = 25;
     },
     {.bcIcms = 100.00, .vrIcms = 25.00, .bcSt = 100.00, .vrSt = 0},
     {},
     {}},
    {"pauta de ST acima do valor",
     [](LinhaFiscal &l) {
         comSt(l);
         l.basePautaSt = 150.00;
     },
     {.bcIcms = 100.00, .vrIcms = 18.00, .bcSt = 150.00, .vrSt = 9.00},
     {},
     {}},
    // The calculator takes off the own ICMS it worked out; the documents the value's.
    {"pauta de ICMS com ST sem redução",
     [](LinhaFiscal &l) {
         comSt(l);
         l.basePautaIcms = 120.00;
     },
     {.bcIcms = 120.00, .vrIcms = 21.60, .bcSt = 140.00, .vrSt = 7.20},
     {},
     Figuras{.bcIcms = 120.00, .vrIcms = 21.60, .bcSt = 140.00, .vrSt = 3.60}},
    {"desconto: o pedido prevê o ICMS sobre o valor bruto",
     [](LinhaFiscal &l) { l.valor = 90.00; },
     {.bcIcms = 90.00, .vrIcms = 16.20},
     Figuras{.bcIcms = 100.00, .vrIcms = 18.00},
     {}},
    {"carga média de ST",
     [](LinhaFiscal &l) {
         comSt(l);
         l.cargaMediaSt = 10;
     },
     {.bcIcms = 100.00, .vrIcms = 18.00, .bcSt = 155.56, .vrSt = 10.00},
     {},
     {}},
    // The calculator deducts the own ICMS of step 5, which the simplified regime leaves at 0.
    {"Simples Nacional com ST e crédito de 7 %",
     [](LinhaFiscal &l) {
         comSt(l);
         l.cst = u"201"_s;
         l.aliqIcms = 7;
         l.simples = true;
     },
     {.bcSt = 140.00, .vrSt = 18.20, .zeraAliqIcms = true},
     {},
     Figuras{.bcSt = 140.00, .vrSt = 25.20, .zeraAliqIcms = true}},
    // The parameter reduces the ST base too, and every document deducts the own ICMS.
    {"redução do ICMS também na base do ST",
     [](LinhaFiscal &l) {
         comSt(l);
         l.cst = u"70"_s;
         l.redBcIcms = 50;
         l.stRedBcIcms = l.redIcmsSt = true;
     },
     {.bcIcms = 50.00, .vrIcms = 9.00, .bcSt = 70.00, .vrSt = 3.60},
     {},
     {}},
    {"redução de 61,11 % também na base do ST",
     [](LinhaFiscal &l) {
         comSt(l);
         l.cst = u"70"_s;
         l.valor = l.valorBruto = l.valorSt = l.mercadoriaSt = 500.00;
         l.redBcIcms = 61.11;
         l.stRedBcIcms = l.redIcmsSt = true;
     },
     {.bcIcms = 194.45, .vrIcms = 35.00, .bcSt = 272.23, .vrSt = 14.00},
     {},
     {}},
    {"redução própria do ST",
     [](LinhaFiscal &l) {
         comSt(l);
         l.cst = u"70"_s;
         l.stRedBcIcms = true;
         l.redBcSt = 20;
     },
     {.bcIcms = 100.00, .vrIcms = 18.00, .bcSt = 112.00, .vrSt = 5.76},
     {},
     {}},
    // Type D grosses up the own ICMS base (50,00); the order grosses up the line value.
    {"ST tipo D com base reduzida",
     [](LinhaFiscal &l) {
         comSt(l);
         l.redBcIcms = 50;
         l.tipoCalculoStD = true;
     },
     {.bcIcms = 50.00, .vrIcms = 9.00, .bcSt = 50.00, .vrSt = 0},
     Figuras{.bcIcms = 50.00, .vrIcms = 9.00, .bcSt = 100.00, .vrSt = 9.00},
     {}},
    {"PIS 0 % e COFINS 7,6 %",
     [](LinhaFiscal &l) { l.aliqCofins = 7.6; },
     {.bcIcms = 100.00, .vrIcms = 18.00, .vrCofins = 7.60},
     {},
     {}},
    {"PIS e COFINS sem o ICMS na base",
     [](LinhaFiscal &l) {
         l.aliqPis = 1.65;
         l.aliqCofins = 7.6;
         l.subtraiIcmsPisCofins = true;
     },
     {.bcIcms = 100.00, .vrIcms = 18.00, .vrPis = 1.35, .vrCofins = 6.23},
     {},
     {}},
    {"FCP de 2 % e FCP-ST sem o próprio",
     [](LinhaFiscal &l) {
         comSt(l);
         l.aliqFcp = 2;
         l.subtraiFcpProprio = true;
     },
     {.bcIcms = 100.00,
      .vrIcms = 18.00,
      .bcSt = 140.00,
      .vrSt = 7.20,
      .vlFcp = 2.00,
      .vlFcpSt = 0.80},
     {},
     {}},
    {"IPI por pauta",
     [](LinhaFiscal &l) {
         l.tribIpi = true;
         l.pautaIpi = 0.5;
         l.qtdTribIpi = 12;
     },
     {.bcIcms = 100.00, .vrIcms = 18.00, .vrIpi = 6.00},
     {},
     {}},
    // A receipt keeps the per-unit IPI its document states over a rate, and the stated base.
    {"IPI por pauta e por alíquota",
     [](LinhaFiscal &l) {
         comIpi(l);
         l.pautaIpi = 0.5;
         l.qtdTribIpi = 10;
     },
     {.bcIcms = 100.00, .vrIcms = 18.00, .vrIpi = 10.00},
     {},
     {},
     Figuras{.bcIcms = 100.00, .vrIcms = 18.00, .vrIpi = 5.00}},
    {"IPI 10 % sobre a base informada 500",
     [](LinhaFiscal &l) {
         comIpi(l);
         l.baseIpiInformada = 500;
     },
     {.bcIcms = 100.00, .vrIcms = 18.00, .vrIpi = 10.00},
     {},
     {},
     Figuras{.bcIcms = 100.00, .vrIcms = 18.00, .vrIpi = 50.00}},
    // The insurance is part of the ICMS base as the freight is.
    {"IPI 10 % com seguro; PIS sobre o IPI",
     [](LinhaFiscal &l) {
         comIpi(l);
         l.seguro = 20;
         l.aliqPis = 1;
         l.ipiNaBasePisCofins = true;
     },
     {.bcIcms = 120.00, .vrIcms = 21.60, .vrIpi = 10.00, .vrPis = 1.30},
     {},
     {},
     Figuras{.bcIcms = 120.00, .vrIcms = 21.60, .vrIpi = 12.00, .vrPis = 1.32}},
};

struct Documento {
    const char *nome;
    const PerfilTributos &perfil;
    std::optional<Figuras> Caso::*proprias;
};

TEST(MotorTributos, EveryCaseThroughEveryDocument)
{
    const Documento documentos[] = {{"pedido", PerfilPedidoVenda, &Caso::pedido},
                                    {"nota fiscal", PerfilNotaFiscal, nullptr},
                                    {"calculadora", PerfilCalculadora, &Caso::calculadora},
                                    {"entrada", PerfilEntrada, &Caso::entrada}};
    for (const Caso &c : casos) {
        for (const Documento &d : documentos) {
            SCOPED_TRACE(std::string(c.nome) + " / " + d.nome);
            LinhaFiscal l = linhaBase();
            c.monta(l);
            const Figuras e = d.proprias && (c.*d.proprias) ? *(c.*d.proprias) : c.todos;
            const TributosLinha t = CalculaTributosLinha(l, d.perfil);
            EXPECT_NEAR(t.bcIcms, e.bcIcms, 1e-9);
            EXPECT_NEAR(t.vrIcms, e.vrIcms, 1e-9);
            EXPECT_NEAR(t.bcSt, e.bcSt, 1e-9);
            EXPECT_NEAR(t.vrSt, e.vrSt, 1e-9);
            EXPECT_NEAR(t.vrIpi, e.vrIpi, 1e-9);
            EXPECT_NEAR(t.vrPis, e.vrPis, 1e-9);
            EXPECT_NEAR(t.vrCofins, e.vrCofins, 1e-9);
            EXPECT_NEAR(t.vlFcp, e.vlFcp, 1e-9);
            EXPECT_NEAR(t.vlFcpSt, e.vlFcpSt, 1e-9);
            EXPECT_EQ(t.zeraAliqIcms, e.zeraAliqIcms);
        }
    }
}

TEST(MotorTributos, TheIcmsBaseAStatedValueImplies)
{
    EXPECT_NEAR(*BaseICMSDoValor(12.00, 12), 100.00, 1e-9);
    EXPECT_FALSE(BaseICMSDoValor(12.00, 0).has_value());
}

// Under the treatment that takes ST on the purchase price, a negative ST stays as one cent.
TEST(MotorTributos, StOnThePurchasePriceKeepsOneCent)
{
    LinhaFiscal l = linhaBase();
    comSt(l, 0);
    l.aliqIcms = 25;
    l.stSobreCompra = true;
    EXPECT_DOUBLE_EQ(CalculaTributosLinha(l, PerfilNotaFiscal).vrSt, 0.01);
}

// modBCST names how the base was found, and only a base the MVA made is called "4".
TEST(MotorTributos, TheStBaseModalityFollowsHowTheBaseWasFound)
{
    const struct {
        const char *nome;
        std::function<void(LinhaFiscal &)> monta;
        const char *modalidade;
    } casos[] = {
        {"sem ST", [](LinhaFiscal &) {}, ""},
        {"MVA", [](LinhaFiscal &l) { comSt(l); }, "4"},
        {"MVA com a pauta configurada mas abaixo do valor",
         [](LinhaFiscal &l) {
             comSt(l);
             l.modBcStConfigurada = u"5"_s;
         },
         "4"},
        {"pauta",
         [](LinhaFiscal &l) {
             comSt(l);
             l.basePautaSt = 150.00;
         },
         "5"},
        {"preço tabelado",
         [](LinhaFiscal &l) {
             comSt(l);
             l.basePautaSt = 150.00;
             l.modBcStConfigurada = u"0"_s;
         },
         "0"},
        {"tipo D",
         [](LinhaFiscal &l) {
             comSt(l);
             l.tipoCalculoStD = true;
         },
         "6"},
        {"tipo D sobre uma pauta",
         [](LinhaFiscal &l) {
             comSt(l);
             l.basePautaSt = 150.00;
             l.tipoCalculoStD = true;
         },
         "6"},
        {"carga média",
         [](LinhaFiscal &l) {
             comSt(l);
             l.cargaMediaSt = 10;
         },
         "6"},
    };
    for (const auto &c : casos) {
        for (const PerfilTributos *perfil :
             {&PerfilPedidoVenda, &PerfilNotaFiscal, &PerfilCalculadora}) {
            SCOPED_TRACE(c.nome);
            LinhaFiscal l = linhaBase();
            c.monta(l);
            EXPECT_EQ(CalculaTributosLinha(l, *perfil).modBcSt, QLatin1String(c.modalidade));
        }
    }
}

// The calculator's and the documents' list values follow one rule: the own ICMS one when not
// below the value, the ST one only above it.
TEST(MotorTributos, ListValuesStandForTheLineByOneRule)
{
    EXPECT_DOUBLE_EQ(QuantidadeTributavelLinha(3, 0), 3);
    EXPECT_DOUBLE_EQ(QuantidadeTributavelLinha(3, 0.3333), 1.0);
    EXPECT_TRUE(PautaIcmsAplicavel(25, 4, 100));
    EXPECT_FALSE(PautaIcmsAplicavel(24.99, 4, 100));
    EXPECT_FALSE(PautaStAplicavel(25, 4, 100));
    EXPECT_TRUE(PautaStAplicavel(25.01, 4, 100));
    EXPECT_DOUBLE_EQ(BasePautaLinha(0, 4), 0);
    EXPECT_DOUBLE_EQ(BasePautaLinha(25.5, 4), 102);
}

// The simplified regime's credit is the rate over value, freight, insurance and expenses.
TEST(MotorTributos, SimplesCreditOnTheWholeOperation)
{
    LinhaFiscal l;
    l.valor = 100.00;
    l.frete = 10.00;
    l.seguro = 2.50;
    l.despesas = 1.05;
    EXPECT_DOUBLE_EQ(CalculaCreditoSimplesLinha(l, 2.56), 2.91);
    EXPECT_DOUBLE_EQ(CalculaCreditoSimplesLinha(l, 0), 0);
}

TEST(MotorTributos, CofinsHasItsOwnBase)
{
    LinhaFiscal l = linhaBase();
    l.aliqCofins = 7.6;
    l.frete = 10.00;
    const TributosLinha t = CalculaTributosLinha(l, PerfilNotaFiscal);
    EXPECT_DOUBLE_EQ(t.bcPis, 0);
    EXPECT_DOUBLE_EQ(t.bcCofins, 110.00);
    EXPECT_DOUBLE_EQ(t.vrCofins, 8.36);
}

TEST(MotorTributos, TheStBaseReductionADocumentImplies)
{
    struct Caso {
        bool icms10;
        double pST, pICMS, vBCST, vICMSST, vProd;
        std::optional<double> reducao;
    };
    const Caso casos[] = {
        {true, 18, 12, 0, 0, 0, 33.33},
        {true, 18, 18, 0, 0, 0, std::nullopt}, // the document's own reduction stands
        {false, 0, 0, 100, 18, 100, std::nullopt},
        // ST of 18 % over a base of 100 with 9,00 of ST against 100 of goods: half the base.
        {false, 18, 0, 100, 9, 100, 50},
        {false, 18, 0, 100, 0.09, 100, std::nullopt}, // 0,5 %: none
        {false, 18, 0, 100, 9, 0, std::nullopt},
    };
    for (const Caso &c : casos) {
        const std::optional<double> r =
            ReducaoBaseSTImplicita(c.icms10, c.pST, c.pICMS, c.vBCST, c.vICMSST, c.vProd);
        ASSERT_EQ(r.has_value(), c.reducao.has_value()) << c.pST << " " << c.vICMSST;
        if (r) {
            EXPECT_DOUBLE_EQ(*r, *c.reducao);
        }
    }
}

} // namespace

// The ST recalculation of a received document's items: the item's own base, then one of four
// cases over the MVA, with the IPI the document states.
TEST(MotorTributos, EntryStRecalculationCases)
{
    struct Item {
        const char *nome;
        double v, ipi, r, redBase, p, mva, interna;
        const char *cst;
        double bcIcms, vrIcms, bcSt, vrSt;
    };
    const Item itens[] = {
        {"own rate, no reduction", 100, 0, 12, 0, 0, 40, 18, "10", 100, 12, 140, 13.20},
        {"own base reduced by 20", 100, 0, 12, 20, 0, 40, 18, "10", 80, 9.60, 140, 15.60},
        {"own rate and P: the own base", 100, 10, 12, 20, 10, 40, 18, "70", 80, 9.60, 126, 11.88},
        {"P without own rate, CST 060", 100, 0, 0, 0, 10, 40, 18, "060", 0, 0, 126, 6.48},
        {"P without own rate, CST ' 10'", 100, 0, 0, 0, 10, 40, 18, " 10", 0, 0, 140, 9.00},
        {"IPI enters V + I", 100, 5, 12, 0, 0, 40, 18, "10", 100, 12, 147, 14.46},
        {"reduced base without a rate", 100, 0, 0, 20, 0, 40, 18, "10", 80, 0, 140, 10.80},
        {"no MVA, no ST", 100, 0, 12, 0, 0, 0, 18, "10", 100, 12, 0, 0},
        {"own ICMS above the ST", 100, 0, 18, 0, 0, 1, 12, "10", 100, 18, 101, 0},
    };
    for (const Item &i : itens) {
        SCOPED_TRACE(i.nome);
        LinhaFiscal l;
        l.cst = QString::fromLatin1(i.cst);
        l.valor = l.valorBruto = i.v;
        l.aliqIcms = i.r;
        l.redBcIcms = i.redBase;
        l.redBcOperacaoPropria = i.p;
        l.mva = i.mva;
        l.aliqSt = i.interna;
        TributosLinha t;
        t.vrIpi = i.ipi;
        CalculaICMSProprioLinha(l, PerfilRecalculoSTEntrada, t);
        CalculaICMSSTLinha(l, PerfilRecalculoSTEntrada, t);
        EXPECT_DOUBLE_EQ(t.bcIcms, i.bcIcms);
        EXPECT_DOUBLE_EQ(t.vrIcms, i.vrIcms);
        EXPECT_DOUBLE_EQ(t.bcSt, i.bcSt);
        EXPECT_DOUBLE_EQ(t.vrSt, i.vrSt);
    }
}

// The DIFAL gross-up divides by 1 − rate / 100: a rate of 100 or more is refused, never
// turned into a base of the opposite sign.
TEST(MotorTributos, TheDestinationGrossUpRefusesRatesFrom100)
{
    const struct {
        double aliquota;
        std::optional<double> base;
    } casos[] = {
        {0, 100.00}, {18, 121.95}, {99, 10000.00}, {100, std::nullopt}, {100.5, std::nullopt},
        {120, std::nullopt},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.aliquota);
        if (c.base) {
            EXPECT_DOUBLE_EQ(BaseDuplaICMSUFDestino(100.00, c.aliquota), *c.base);
        } else {
            EXPECT_THROW(DivisorICMSUFDestino(c.aliquota), tarvo::Error);
            EXPECT_THROW(BaseDuplaICMSUFDestino(100.00, c.aliquota), tarvo::Error);
        }
    }
}

// The incentive grosses the reduced base up by its base factor and adds its accessory amount
// and the ICMS it moves into the expenses; without a base factor nothing changes.
TEST(MotorTributos, AFiscalIncentiveOnTheOwnIcms)
{
    const struct {
        const char *nome;
        double reduzida, aliq, red, percBase, percDespesas, y;
        bool aplicado;
        double base, vrIcms, incentivo, despesas, icmsDespesas;
    } casos[] = {
        {"80 % of the base, 10 % of expenses", 100, 18, 0, 80, 10, 100, true, 125.00, 22.50,
         25.00, 12.50, 22.50},
        {"a reduced base", 80, 18, 20, 80, 0, 100, true, 100.00, 18.00, 20.00, 0, 18.00},
        {"a factor of 100 % grants nothing", 100, 18, 0, 100, 10, 100, true, 100.00, 18.00, 0,
         10.00, 0},
        {"no base factor", 100, 18, 0, 0, 10, 100, false, 100.00, 0, 0, 0, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const IncentivoFiscalLinha i = CalculaIncentivoFiscalLinha(c.reduzida, c.aliq, c.red,
                                                                   c.percBase, c.percDespesas, c.y);
        EXPECT_EQ(i.aplicado, c.aplicado);
        EXPECT_DOUBLE_EQ(i.base, c.base);
        EXPECT_DOUBLE_EQ(i.vrIcms, c.vrIcms);
        EXPECT_DOUBLE_EQ(i.incentivo, c.incentivo);
        EXPECT_DOUBLE_EQ(i.despesas, c.despesas);
        EXPECT_DOUBLE_EQ(i.icmsDespesas, c.icmsDespesas);
    }
}

// A GNRE without an ST agreement: 18 % over 100.00 with a 40 % MVA is 25.20, less the 12.00 of
// own ICMS the invoice states; no MVA leaves the plain internal rate.
TEST(MotorTributos, TheGnreStIsTheInternalRateOverTheMvaLessTheStatedIcms)
{
    struct Caso {
        double valor, mva, aliqSt, icms, st;
    };
    for (const Caso &c : {Caso{100.00, 40, 18, 12.00, 13.20}, Caso{100.00, 0, 18, 12.00, 6.00},
                          Caso{33.33, 35, 17, 4.00, 3.65}}) {
        LinhaFiscal l;
        l.valor = c.valor;
        l.mva = c.mva;
        l.aliqSt = c.aliqSt;
        l.vrIcmsInformado = c.icms;
        TributosLinha t;
        CalculaICMSSTLinha(l, PerfilGnreSemConvenio, t);
        EXPECT_NEAR(t.vrSt, c.st, 1e-9) << c.valor << " " << c.mva;
    }
}

// The fiscal printer truncates each rate's ICMS: 10.05 at 18 % is 1.809, stated as 1.80 where an
// invoice rounds it to 1.81.
TEST(MotorTributos, TheReductionZTruncatesTheIcmsOfEachRate)
{
    struct Caso {
        double base, aliq, truncado, arredondado;
    };
    for (const Caso &c : {Caso{10.05, 18, 1.80, 1.81}, Caso{100.00, 12, 12.00, 12.00},
                          Caso{33.33, 7, 2.33, 2.33}, Caso{0, 25, 0, 0}}) {
        LinhaFiscal l;
        l.valor = c.base;
        l.aliqIcms = c.aliq;
        TributosLinha z, nf;
        CalculaICMSProprioLinha(l, PerfilReducaoZ, z);
        CalculaICMSProprioLinha(l, PerfilNotaFiscal, nf);
        EXPECT_NEAR(z.vrIcms, c.truncado, 1e-9) << c.base;
        EXPECT_NEAR(nf.vrIcms, c.arredondado, 1e-9) << c.base;
    }
}

// SINTEGRA's item record names the MVA base it added the ST over, reduced when the internal
// rate is.
TEST(MotorTributos, TheSintegraStGivesItsMvaBase)
{
    LinhaFiscal l;
    l.valor = 100;
    l.mva = 40;
    l.aliqSt = 18;
    l.aliqIcms = 12;
    TributosLinha t;
    CalculaICMSSTLinha(l, PerfilSintegra54, t);
    EXPECT_NEAR(t.bcSt, 140.00, 1e-9);
    EXPECT_NEAR(t.vrSt, 13.20, 1e-9);
    l.redBcSt = 10;
    CalculaICMSSTLinha(l, PerfilSintegra54, t);
    EXPECT_NEAR(t.bcSt, 126.00, 1e-9);
}

// An import's own ICMS is charged by dentro over the goods, expenses and declared taxes; the
// divisor leaves nothing at 100 %, which is refused.
TEST(MotorTributos, TheImportIcmsIsGrossedUpByItsRate)
{
    struct Caso {
        double valor, despesas, ii, ipi, pis, cofins, aliq, bc, icms;
    };
    for (const Caso &c : {Caso{1000.00, 0, 0, 0, 0, 0, 18, 1219.51, 219.51},
                          Caso{1000.00, 10, 100, 50, 16.5, 76, 18, 1527.44, 274.94},
                          Caso{500.00, 0, 0, 0, 0, 0, 0, 0, 0}}) {
        LinhaFiscal l;
        l.valor = c.valor;
        l.despesas = c.despesas;
        l.vrIiImportacao = c.ii;
        l.vrIpiImportacao = c.ipi;
        l.vrPisImportacao = c.pis;
        l.vrCofinsImportacao = c.cofins;
        l.aliqIcms = c.aliq;
        TributosLinha t;
        CalculaICMSProprioLinha(l, PerfilImportacao, t);
        EXPECT_NEAR(t.bcIcms, c.bc, 1e-9) << c.valor << " " << c.aliq;
        EXPECT_NEAR(t.vrIcms, c.icms, 1e-9) << c.valor << " " << c.aliq;
    }
    LinhaFiscal cem;
    cem.valor = 100;
    cem.aliqIcms = 100;
    TributosLinha t;
    EXPECT_THROW(CalculaICMSProprioLinha(cem, PerfilImportacao, t), tarvo::Error);
}

// A keyed stock movement's item: 100.00 at 18 % with an internal rate of 18 % and a 40 % MVA.
// The own base takes insurance and the taxed expenses, and the ST follows four cases over the
// own operation's reduction P; B and C move the own base.
TEST(MotorTributos, AKeyedStockMovementsIcmsAndStCases)
{
    struct Caso {
        const char *nome;
        std::function<void(LinhaFiscal &)> monta;
        double bcIcms, vrIcms, bcSt, vrSt;
    };
    const Caso casos[] = {
        {"D: no P", [](LinhaFiscal &) {}, 100.00, 18.00, 140.00, 7.20},
        {"A: own rate and P 20", [](LinhaFiscal &l) { l.redBcOperacaoPropria = 20; }, 100.00,
         18.00, 112.00, 5.76},
        {"B: P 20 without own rate, CST 00",
         [](LinhaFiscal &l) {
             l.cst = u"00"_s;
             l.aliqIcms = 0;
             l.redBcOperacaoPropria = 20;
         },
         80.00, 0, 112.00, 5.76},
        {"C: P 20 without own rate, CST 10",
         [](LinhaFiscal &l) {
             l.aliqIcms = 0;
             l.redBcOperacaoPropria = 20;
         },
         100.00, 0, 140.00, 10.80},
        {"C: P 20 without own rate, CST 202",
         [](LinhaFiscal &l) {
             l.cst = u"202"_s;
             l.aliqIcms = 0;
             l.redBcOperacaoPropria = 20;
         },
         100.00, 0, 140.00, 10.80},
        {"the discount added back into the ST gross value",
         [](LinhaFiscal &l) {
             l.valor = 90.00;
             l.descontoSt = 10.00;
         },
         90.00, 16.20, 140.00, 9.00},
        {"insurance and taxed expenses in the own base",
         [](LinhaFiscal &l) {
             l.seguro = 5.00;
             l.despesas = 5.00;
             l.despesasNaBaseIcmsReduzida = true;
         },
         110.00, 19.80, 154.00, 7.92},
        {"untaxed expenses out of the own base, in the ST gross",
         [](LinhaFiscal &l) { l.despesas = 10.00; }, 100.00, 18.00, 154.00, 9.72},
        {"a reduction of 41.67 without a rate", [](LinhaFiscal &l) {
             l.aliqIcms = 0;
             l.redBcIcms = 41.67;
             l.mva = 0;
         },
         58.33, 0, 0, 0},
        {"no rate, no reduction, no MVA",
         [](LinhaFiscal &l) {
             l.aliqIcms = 0;
             l.mva = 0;
         },
         0, 0, 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        LinhaFiscal l = linhaBase();
        comSt(l);
        c.monta(l);
        TributosLinha t;
        CalculaICMSProprioLinha(l, PerfilMovimentoEntrada, t);
        CalculaICMSSTLinha(l, PerfilMovimentoEntrada, t);
        EXPECT_NEAR(t.bcIcms, c.bcIcms, 1e-9);
        EXPECT_NEAR(t.vrIcms, c.vrIcms, 1e-9);
        EXPECT_NEAR(t.bcSt, c.bcSt, 1e-9);
        EXPECT_NEAR(t.vrSt, c.vrSt, 1e-9);
    }
}

// The keyed movement's IPI takes the rate before a per-unit value (a receipt the per-unit
// value); its FCP needs a base and the FCP rate, the FCP-ST at its own rate.
TEST(MotorTributos, AKeyedStockMovementsIpiAndFcp)
{
    LinhaFiscal l = linhaBase();
    comIpi(l);
    l.pautaIpi = 0.5;
    l.qtdTribIpi = 10;
    l.seguro = 20;
    TributosLinha t;
    CalculaIPILinha(l, PerfilMovimentoEntrada, t);
    EXPECT_NEAR(t.vrIpi, 12.00, 1e-9);
    EXPECT_NEAR(t.bcIpi, 120.00, 1e-9);
    CalculaIPILinha(l, PerfilEntrada, t);
    EXPECT_NEAR(t.vrIpi, 5.00, 1e-9);

    const struct {
        double aliqFcp, aliqFcpSt, base, baseSt, vlFcp, vlFcpSt;
    } fcps[] = {{2, 1, 100, 140, 2.00, 1.40},
                {0, 1, 100, 140, 0, 0},
                {2, 1, 0, 140, 0, 1.40},
                {2, 1, 100, 0, 2.00, 0}};
    for (const auto &c : fcps) {
        SCOPED_TRACE(c.aliqFcp);
        LinhaFiscal f;
        f.aliqFcp = c.aliqFcp;
        f.aliqFcpSt = c.aliqFcpSt;
        f.cst = u"60"_s; // no CST bars a movement's FCP
        TributosLinha r;
        CalculaFCPLinha(f, PerfilMovimentoEntrada, r, c.base, c.baseSt);
        EXPECT_NEAR(r.vlFcp, c.vlFcp, 1e-9);
        EXPECT_NEAR(r.bcFcp, c.vlFcp > 0 ? c.base : 0, 1e-9);
        EXPECT_NEAR(r.vlFcpSt, c.vlFcpSt, 1e-9);
        EXPECT_NEAR(r.bcFcpSt, c.vlFcpSt > 0 ? c.baseSt : 0, 1e-9);
    }
}

// A reduced base that falls exactly on half a cent rounds away from zero: 100 − 97.84 in doubles
// is 2.1599999999999966, and 4106.25 kept at 2.16 % (88.695) came out 88.69. Each row holds the
// figures the engine gives and, beside them, the ones it gave with the noisy kept share.
TEST(MotorTributos, AReducedBaseOnHalfACentRoundsAwayFromZero)
{
    struct Caso {
        const char *nome;
        const PerfilTributos &perfil;
        std::function<void(LinhaFiscal &)> monta;
        Figuras certo, antes;
    };
    const auto linha = [](LinhaFiscal &l, const char *cst, double valor, double aliq) {
        l.cst = QString::fromLatin1(cst);
        l.valor = l.valorBruto = l.valorSt = l.mercadoriaSt = valor;
        l.aliqIcms = aliq;
    };
    const auto st = [](LinhaFiscal &l, double mva) {
        l.aliqSt = 18;
        l.mva = mva;
        l.stRedBcIcms = true;
    };
    const Caso casos[] = {
        {"CST 20: 4106,25 reduzidos de 97,84 %", PerfilNotaFiscal,
         [&](LinhaFiscal &l) {
             linha(l, "20", 4106.25, 12);
             l.redBcIcms = 97.84;
         },
         {.bcIcms = 88.70, .vrIcms = 10.64}, {.bcIcms = 88.69, .vrIcms = 10.64}},
        {"CST 20 a 18 %: 4737,50 reduzidos de 99,48 %", PerfilNotaFiscal,
         [&](LinhaFiscal &l) {
             linha(l, "20", 4737.50, 18);
             l.redBcIcms = 99.48;
         },
         {.bcIcms = 24.64, .vrIcms = 4.44}, {.bcIcms = 24.63, .vrIcms = 4.43}},
        {"CST 70 sem ST: 8325,00 reduzidos de 92,18 %", PerfilNotaFiscal,
         [&](LinhaFiscal &l) {
             linha(l, "70", 8325.00, 12);
             l.redBcIcms = 92.18;
         },
         {.bcIcms = 651.02, .vrIcms = 78.12}, {.bcIcms = 651.01, .vrIcms = 78.12}},
        {"pedido: 1837,50 reduzidos de 98,68 %", PerfilPedidoVenda,
         [&](LinhaFiscal &l) {
             linha(l, "20", 1837.50, 18);
             l.redBcIcms = 98.68;
         },
         {.bcIcms = 24.26, .vrIcms = 4.37}, {.bcIcms = 24.25, .vrIcms = 4.37}},
        {"ST caso B: redução própria de 91,43 % com MVA 40", PerfilNotaFiscal,
         [&](LinhaFiscal &l) {
             linha(l, "70", 7750.00, 12);
             st(l, 40);
             l.redBcSt = 91.43;
         },
         {.bcIcms = 7750.00, .vrIcms = 930.00, .bcSt = 929.85, .vrSt = 47.82},
         {.bcIcms = 7750.00, .vrIcms = 930.00, .bcSt = 929.84, .vrSt = 47.82}},
        {"ST caso B: o ST deduz 3,4 % de 9475,00 a 18 %", PerfilNotaFiscal,
         [&](LinhaFiscal &l) {
             linha(l, "70", 9475.00, 7);
             st(l, 35);
             l.redBcSt = 96.6;
         },
         {.bcIcms = 9475.00, .vrIcms = 663.25, .bcSt = 434.90, .vrSt = 20.30},
         {.bcIcms = 9475.00, .vrIcms = 663.25, .bcSt = 434.90, .vrSt = 20.29}},
        {"ST caso D: 14425,00 reduzidos de 97,90 % nas duas bases", PerfilNotaFiscal,
         [&](LinhaFiscal &l) {
             linha(l, "70", 14425.00, 12);
             st(l, 0);
             l.redBcIcms = 97.9;
             l.redIcmsSt = true;
         },
         {.bcIcms = 302.93, .vrIcms = 36.35, .bcSt = 302.93, .vrSt = 18.18},
         {.bcIcms = 302.92, .vrIcms = 36.35, .bcSt = 302.92, .vrSt = 18.17}},
        {"ST caso D com MVA 40: 7750,00 reduzidos de 91,43 %", PerfilNotaFiscal,
         [&](LinhaFiscal &l) {
             linha(l, "70", 7750.00, 12);
             st(l, 40);
             l.redBcIcms = 91.43;
             l.redIcmsSt = true;
         },
         {.bcIcms = 664.18, .vrIcms = 79.70, .bcSt = 929.85, .vrSt = 87.67},
         {.bcIcms = 664.17, .vrIcms = 79.70, .bcSt = 929.84, .vrSt = 87.67}},
        {"movimento digitado: base própria de 4106,25 reduzida de 97,84 %",
         PerfilMovimentoEntrada,
         [&](LinhaFiscal &l) {
             linha(l, "20", 4106.25, 12);
             l.redBcIcms = 97.84;
         },
         {.bcIcms = 88.70, .vrIcms = 10.64}, {.bcIcms = 88.69, .vrIcms = 10.64}},
        {"recálculo do ST da entrada: V reduzido de 97,84 % pela operação própria",
         PerfilRecalculoSTEntrada,
         [&](LinhaFiscal &l) {
             linha(l, "00", 4106.25, 0);
             l.aliqSt = 18;
             l.mva = 40;
             l.redBcOperacaoPropria = 97.84;
         },
         {.bcSt = 124.18, .vrSt = 6.34}, {.bcSt = 124.17, .vrSt = 6.34}},
        // The SINTEGRA's ST stays unrounded: 18 % of 88,695 less 12,77.
        {"ST do SINTEGRA: base de MVA 4106,25 reduzida de 97,84 %", PerfilSintegra54,
         [&](LinhaFiscal &l) {
             linha(l, "70", 3285.00, 12);
             l.aliqSt = 18;
             l.mva = 25;
             l.redBcSt = 97.84;
         },
         {.bcIcms = 3285.00, .vrIcms = 394.20, .bcSt = 88.70, .vrSt = 3.1951},
         {.bcIcms = 3285.00, .vrIcms = 394.20, .bcSt = 88.69, .vrSt = 3.1951}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        LinhaFiscal l;
        l.foraEstado = u"N"_s;
        c.monta(l);
        const TributosLinha t = CalculaTributosLinha(l, c.perfil);
        EXPECT_NEAR(t.bcIcms, c.certo.bcIcms, 1e-9);
        EXPECT_NEAR(t.vrIcms, c.certo.vrIcms, 1e-9);
        EXPECT_NEAR(t.bcSt, c.certo.bcSt, 1e-9);
        EXPECT_NEAR(t.vrSt, c.certo.vrSt, 1e-9);
        const double certo[] = {c.certo.bcIcms, c.certo.vrIcms, c.certo.bcSt, c.certo.vrSt};
        const double antes[] = {c.antes.bcIcms, c.antes.vrIcms, c.antes.bcSt, c.antes.vrSt};
        EXPECT_FALSE(std::equal(std::begin(certo), std::end(certo), std::begin(antes)))
            << "the row must show the cent that was missed";
    }
}

// The same on the engine's other reduced figures: the effective ICMS (7487,40 less 97,5 %
// keeps 187,185, was 187,18), the incentive's expenses (4,6 % of 9050,00 over 0,8 is 520,375,
// was 520,37, whose 12 % was 62,44) and the ST reduction a document implies (16 against 15,98
// is 0,125 %, was 0,12).
TEST(MotorTributos, TheOtherReducedFiguresOnHalfACentRoundAwayFromZero)
{
    const ICMSEfetivoLinha e = CalculaICMSEfetivoLinha(0, 7487.40, 97.5, 12);
    EXPECT_DOUBLE_EQ(e.bc, 187.19);
    EXPECT_DOUBLE_EQ(e.vr, 22.46);
    const IncentivoFiscalLinha i = CalculaIncentivoFiscalLinha(100, 12, 95.4, 80, 0, 9050);
    EXPECT_TRUE(i.aplicado);
    EXPECT_DOUBLE_EQ(i.icmsDespesas, 62.45);
    const std::optional<double> r = ReducaoBaseSTImplicita(true, 16, 15.98, 0, 0, 0);
    ASSERT_TRUE(r.has_value());
    EXPECT_DOUBLE_EQ(*r, 0.13);
}
