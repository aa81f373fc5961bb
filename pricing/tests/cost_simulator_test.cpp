#include "pricing/cost_simulator.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;

namespace {

// Company 1 in MG. ARROZ (10): purchase 100.00, PIS 1.65, COFINS 7.60, own ICMS 12, fiscal
// lines on 5102/SP (counted), 6102/RJ (counted), 5949/SP (not counted) and company 2's 5102/BA.
// FEIJAO (11): TIPO_INF_FISC "0", own ICMS 7. CT_PARAM: profit 20, expenses 5 (first row).
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                                    invoicing::registerInvoicingSchema,
                                    pricing::registerPricingSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        db.setFixedClock(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, UF) VALUES (1, 'UM', 'MG'),"
                " (2, 'DOIS', 'BA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA,"
                " ALIQ_PIS, ALIQ_COFINS, TIPO_INF_FISC, ICMS) VALUES"
                " (1, 10, 'ARROZ', 'UN', 100, 1.65, 7.6, '1', 12),"
                " (1, 11, 'FEIJAO', 'KG', 50, 1, 3, '0', 7),"
                " (2, 12, 'ARROZ DOIS', 'UN', 80, 0, 0, '1', 0)"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, CONTAS) VALUES"
                " (1, 1, '5102', 'VENDA', 'S', 'S'), (1, 2, '6102', 'VENDA FORA', 'S', 'S'),"
                " (1, 3, '5949', 'OUTRA', 'S', 'N'), (2, 1, '5102', 'VENDA', 'S', 'S')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS, ALIQ_PIS,"
                " ALIQ_COFINS) VALUES (1, 10, '6102', 'RJ', 12, 1.65, 7.6),"
                " (1, 10, '5102', 'SP', 18, 1.65, 7.6), (1, 10, '5949', 'SP', 18, 0, 0),"
                " (2, 10, '5102', 'BA', 17, 0, 0)"_s);
        db.exec(u"INSERT INTO CT_PARAM (LUCROS, DESPESAS) VALUES (20, 5)"_s);
    }
};

struct CasoCmv {
    const char *nome;
    double vrCompraNf, icms, pis, cofins, frete, ipi, custosFinanceiros, vrSt;
    TipoCalculoSt tipo;
    double fator, cmv;
};

void PrintTo(const CasoCmv &c, std::ostream *os)
{
    *os << c.nome;
}

class CmvCases : public ::testing::TestWithParam<CasoCmv> {};

// CMV = purchase x (100 - ICMS - PIS - COFINS) / 100 + freight + IPI + financial costs, plus the
// ST value "Por Fora" only; to the cent, half away from zero.
TEST_P(CmvCases, CalculaCMV)
{
    const CasoCmv &c = GetParam();
    SimulacaoCmv row;
    row.vrCompraNf = c.vrCompraNf;
    row.icms = c.icms;
    row.pis = c.pis;
    row.cofins = c.cofins;
    row.frete = c.frete;
    row.ipi = c.ipi;
    row.custosFinanceiros = c.custosFinanceiros;
    row.vrSt = c.vrSt;
    EXPECT_DOUBLE_EQ(CalculaFatorCreditos(row), c.fator);
    EXPECT_DOUBLE_EQ(CalculaCMV(row, c.tipo), c.cmv);
}

INSTANTIATE_TEST_SUITE_P(
    CostSimulator, CmvCases,
    ::testing::Values(
        CasoCmv{"credits_only", 100, 18, 1.65, 7.6, 0, 0, 0, 0, TipoCalculoSt::PorDentro, 0.7275,
                72.75},
        CasoCmv{"added_costs", 100, 18, 1.65, 7.6, 5, 10, 2, 0, TipoCalculoSt::PorDentro, 0.7275,
                89.75},
        CasoCmv{"st_inside_ignored", 100, 18, 1.65, 7.6, 0, 0, 0, 12.345, TipoCalculoSt::PorDentro,
                0.7275, 72.75},
        CasoCmv{"st_outside_added", 100, 18, 1.65, 7.6, 0, 0, 0, 12.345, TipoCalculoSt::PorFora,
                0.7275, 85.10},
        CasoCmv{"half_cent_up", 10.01, 0, 0, 50, 0, 0, 0, 0, TipoCalculoSt::PorDentro, 0.5, 5.01},
        CasoCmv{"no_purchase", 0, 18, 0, 0, 3.5, 0, 0, 0, TipoCalculoSt::PorDentro, 0.82, 3.5},
        CasoCmv{"taxes_take_all", 250, 80, 10, 10, 1, 0, 0, 0, TipoCalculoSt::PorDentro, 0, 1}),
    [](const ::testing::TestParamInfo<CasoCmv> &info) { return std::string(info.param.nome); });

TEST(CostSimulator, IcmsCompraReadsTheMaskedText)
{
    EXPECT_EQ(LeIcmsCompra(u"18,00"_s), 18.0);
    EXPECT_EQ(LeIcmsCompra(u"07,5"_s), 7.5);
    EXPECT_EQ(LeIcmsCompra(u" 7, 5"_s), 7.5);
    EXPECT_EQ(LeIcmsCompra(u"00,00"_s), 0.0);
    for (const QString &bad : {u""_s, u","_s, u"  ,  "_s, u"__,__"_s, u"ab"_s, u"-1"_s})
        EXPECT_FALSE(LeIcmsCompra(bad).has_value()) << bad.toStdString();
}

TEST(CostSimulator, RefreshBuildsTheCmvRowFromTheProduct)
{
    Fixture f;
    SimuladorCustos s(f.db, 1);
    s.CarregaProduto(10);
    ASSERT_TRUE(s.produto().has_value());
    EXPECT_EQ(s.produto()->descricao, u"ARROZ"_s);
    EXPECT_EQ(s.produto()->tipoInfFisc, u"1"_s);
    s.GeraCMV(u"18,00"_s);
    ASSERT_TRUE(s.temCmv());
    const SimulacaoCmv &row = s.cmv();
    EXPECT_EQ(row.codProd, 10);
    EXPECT_EQ(row.ufCompra, u"MG"_s);
    EXPECT_EQ(row.dataSimul, QDate(2026, 12, 17));
    EXPECT_DOUBLE_EQ(row.aliqIcms, 18);
    EXPECT_DOUBLE_EQ(row.icms, 18);
    EXPECT_DOUBLE_EQ(row.pis, 1.65);
    EXPECT_DOUBLE_EQ(row.cofins, 7.6);
    EXPECT_DOUBLE_EQ(row.vrCompraNf, 100);
    EXPECT_DOUBLE_EQ(row.frete + row.ipi + row.custosFinanceiros + row.vrSt, 0);
    EXPECT_DOUBLE_EQ(row.cmv, 72.75);
    EXPECT_TRUE(s.margemPendente());

    // A posted edit recomputes CMV; the keys of the refresh stay.
    SimulacaoCmv edited = row;
    edited.frete = 4.444;
    edited.codProd = 99;
    s.GravaCmv(edited);
    EXPECT_DOUBLE_EQ(s.cmv().frete, 4.44);
    EXPECT_DOUBLE_EQ(s.cmv().cmv, 77.19);
    EXPECT_EQ(s.cmv().codProd, 10);
}

TEST(CostSimulator, RefreshIsRefusedWithoutProductOrReadableIcms)
{
    Fixture f;
    SimuladorCustos s(f.db, 1);
    try {
        s.GeraCMV(u"18,00"_s);
        FAIL() << "refresh without a product";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), mensagemSemProduto());
    }
    EXPECT_FALSE(s.temCmv());

    // Another company's product is not loaded.
    SimuladorCustos outra(f.db, 1);
    outra.CarregaProduto(12);
    EXPECT_FALSE(outra.produto().has_value());

    s.CarregaProduto(10);
    s.GeraCMV(u"12,00"_s);
    const double antes = s.cmv().cmv;
    for (const QString &bad : {u"  ,  "_s, u"x"_s}) {
        try {
            s.GeraCMV(bad);
            FAIL() << "refresh with ICMS " << bad.toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), mensagemIcmsCompraInvalido());
        }
    }
    // The previous simulation is left as it was.
    EXPECT_DOUBLE_EQ(s.cmv().icms, 12);
    EXPECT_DOUBLE_EQ(s.cmv().cmv, antes);
}

TEST(CostSimulator, MarginRowsFollowTheCountedFiscalLines)
{
    Fixture f;
    SimuladorCustos s(f.db, 1);
    s.CarregaProduto(10);
    s.GeraCMV(u"12,00"_s);
    s.GeraMargemBruta();
    EXPECT_FALSE(s.margemPendente());
    ASSERT_EQ(s.margens().size(), 2u);
    const MargemBruta &sp = s.margens()[0];
    EXPECT_EQ(sp.cfop, u"5102"_s);
    EXPECT_EQ(sp.estado, u"SP"_s);
    EXPECT_DOUBLE_EQ(sp.icms, 18);
    EXPECT_DOUBLE_EQ(sp.pis, 1.65);
    EXPECT_DOUBLE_EQ(sp.cofins, 7.6);
    EXPECT_DOUBLE_EQ(sp.ir + sp.cssl + sp.outros + sp.outrosCustos, 0);
    EXPECT_DOUBLE_EQ(sp.despesas, 5);
    EXPECT_DOUBLE_EQ(sp.lucro, 20);
    EXPECT_DOUBLE_EQ(sp.impostos, 27.25);
    EXPECT_DOUBLE_EQ(sp.mb, 52.25);
    EXPECT_DOUBLE_EQ(sp.aliqIcms, 12);
    EXPECT_EQ(sp.codProd, 10);
    EXPECT_EQ(sp.dataSimul, QDate(2026, 12, 17));
    EXPECT_EQ(s.margens()[1].cfop, u"6102"_s);
    EXPECT_EQ(s.margens()[1].estado, u"RJ"_s);

    // An edited row gets its taxes and margin summed again.
    MargemBruta edited = sp;
    edited.ir = 1.2;
    edited.cssl = 1.08;
    edited.outrosCustos = 2;
    edited.lucro = 10;
    edited.mb = 0;
    s.GravaMargem(0, edited);
    EXPECT_DOUBLE_EQ(s.margens()[0].impostos, 29.53);
    EXPECT_DOUBLE_EQ(s.margens()[0].mb, 46.53);
}

TEST(CostSimulator, ProductWithoutFiscalLinesGivesOneRowCfop5000)
{
    Fixture f;
    f.db.exec(u"DELETE FROM CT_PARAM"_s);
    SimuladorCustos s(f.db, 1);
    s.CarregaProduto(11);
    s.GeraCMV(u"12,00"_s);
    s.GeraMargemBruta();
    ASSERT_EQ(s.margens().size(), 1u);
    const MargemBruta &row = s.margens()[0];
    EXPECT_EQ(row.cfop, u"5000"_s);
    EXPECT_EQ(row.estado, QString());
    EXPECT_DOUBLE_EQ(row.icms, 7);
    EXPECT_DOUBLE_EQ(row.pis, 1);
    EXPECT_DOUBLE_EQ(row.cofins, 3);
    // Without CT_PARAM the defaults are 0.
    EXPECT_DOUBLE_EQ(row.despesas + row.lucro, 0);
    EXPECT_DOUBLE_EQ(row.mb, 11);
}

TEST(CostSimulator, StOutsideIsInCmvAndAddedAgainToThePrice)
{
    Fixture f;
    SimuladorCustos s(f.db, 1);
    s.CarregaProduto(11);
    s.GeraCMV(u"12,00"_s);
    s.DefineTipoSt(TipoCalculoSt::PorFora);
    SimulacaoCmv row = s.cmv();
    row.vrCompraNf = 1000;
    row.custosFinanceiros = 1.5;
    row.vrSt = 12.345;
    s.GravaCmv(row);
    // 1000 x 0.84 + 1.50 + 12.345
    EXPECT_DOUBLE_EQ(s.cmv().cmv, 853.85);

    // Prices shown before the margin tab still follow the product's situations.
    s.GeraPVC();
    ASSERT_EQ(s.precos().size(), 1u);
    const PrecoConsumidor &p = s.precos()[0];
    EXPECT_EQ(p.cfop, u"5000"_s);
    EXPECT_DOUBLE_EQ(p.cmv, 853.85);
    EXPECT_DOUBLE_EQ(p.mb, 36); // 11 of taxes + 5 + 20
    // 853.85 x 1.36 = 1161.236, + 12.345
    EXPECT_DOUBLE_EQ(p.pvc, 1173.58);
    EXPECT_EQ(p.memCalculo, u"(CMV 853,85 + CF 1,50 + LUCRO 20,00 ) = 1.173,58 / MB 36,00"
                            " + Valor ST.: 12,35"_s);
    EXPECT_TRUE(p.memCalculo.endsWith(u" + Valor ST.: 12,35"_s));

    // Back inside: no ST anywhere.
    s.DefineTipoSt(TipoCalculoSt::PorDentro);
    EXPECT_DOUBLE_EQ(s.cmv().cmv, 841.5);
    s.GeraPVC();
    EXPECT_DOUBLE_EQ(s.precos()[0].pvc, 1144.44);
    EXPECT_FALSE(s.precos()[0].memCalculo.contains(u"Valor ST"_s));
}

TEST(CostSimulator, ZeroMarginGivesThePriceEqualToCmv)
{
    Fixture f;
    SimuladorCustos s(f.db, 1);
    s.CarregaProduto(10);
    s.GeraCMV(u"18,00"_s);
    s.GeraMargemBruta();
    for (std::size_t i = 0; i < s.margens().size(); ++i) {
        MargemBruta zero = s.margens()[i];
        zero.icms = zero.pis = zero.cofins = zero.despesas = zero.lucro = 0;
        s.GravaMargem(i, zero);
    }
    s.GeraPVC();
    ASSERT_EQ(s.precos().size(), 2u);
    for (const PrecoConsumidor &p : s.precos()) {
        EXPECT_DOUBLE_EQ(p.mb, 0);
        EXPECT_DOUBLE_EQ(p.pvc, p.cmv);
        EXPECT_DOUBLE_EQ(p.pvc, 72.75);
    }
    EXPECT_DOUBLE_EQ(CalculaPVC(72.75, 0, TipoCalculoSt::PorDentro, 9), 72.75);
    EXPECT_DOUBLE_EQ(CalculaPVC(72.75, 0, TipoCalculoSt::PorFora, 9), 81.75);
}

TEST(CostSimulator, RefreshDropsMarginsAndPrices)
{
    Fixture f;
    SimuladorCustos s(f.db, 1);
    s.CarregaProduto(10);
    s.GeraCMV(u"18,00"_s);
    s.GeraPVC();
    EXPECT_EQ(s.margens().size(), 2u);
    EXPECT_EQ(s.precos().size(), 2u);
    s.CarregaProduto(11);
    s.GeraCMV(u"18,00"_s);
    EXPECT_TRUE(s.margens().empty());
    EXPECT_TRUE(s.precos().empty());
    EXPECT_TRUE(s.margemPendente());
    s.GeraMargemBruta();
    EXPECT_EQ(s.margens().size(), 1u);
}

TEST(CostSimulator, MemoryUsesBrazilianThousands)
{
    SimulacaoCmv cmv;
    cmv.cmv = 1234.5;
    cmv.custosFinanceiros = 0;
    MargemBruta margem;
    margem.lucro = 10;
    margem.mb = 21.5;
    EXPECT_EQ(MemoriaCalculo(cmv, margem, 1499.92, TipoCalculoSt::PorDentro),
              u"(CMV 1.234,50 + CF 0,00 + LUCRO 10,00 ) = 1.499,92 / MB 21,50"_s);
}

} // namespace
