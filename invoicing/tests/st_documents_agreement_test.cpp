#include "framework/db/database.h"
#include "framework/testing/scripted_messages.h"
#include "invoicing/invoice_fiscal_values.h"
#include "invoicing/order_item_taxes.h"
#include "invoicing/tax_calculator.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

// 500,00 of product 100 under CST 70: ICMS 18 % on a base reduced by 61,11 %, ST 18 % with MVA
// 40, the treatment reducing the ST base and the parameter reducing it by the own reduction.
// The product has no registered sale price.
class StComBaseReduzida : public ::testing::Test {
protected:
    void SetUp() override
    {
        db().exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, TRIB_ICMS)"
                  " VALUES (1, 5, 'REDUCAO COM ST', '70')"_s);
        db().exec(
            u"UPDATE CE_PRODUTOS_TRIB SET COD_FISCAL = 5, ALIQ_ICMS = 18, RED_BC_ICMS = 61.11,"
            " ST_PERC_MVA = 40, ST_ALIQ_ICMS_INTERNA = 18, ALIQ_PIS = 0, ALIQ_COFINS = 0"
            " WHERE COD_PROD = 100 AND CFOP = '5102' AND UF = 'SP'"_s);
        db().exec(u"UPDATE NF_TRAT_FISC SET OCULTA_ICMS = 'N', ST_RED_BCICMS = 'S',"
                  " ICMS_ST_VR_COMPRA = 'N', DESC_BASE_ICMS_ST = 'S', TRIB_IPI = 'N'"
                  " WHERE COD_TRAT_FISC = 1"_s);
        db().exec(u"UPDATE NF_PARAMETROS SET RED_ICMS_ST = 'S'"_s);
        db().exec(u"UPDATE CE_PRODUTOS SET VR_VENDA = NULL WHERE COD_PROD = 100"_s);
    }
    db::Database &db() { return f.db(); }

    double calculadora(double &bcSt)
    {
        double vrSt = 0, total = 0, bcIcms = 0, vrIcms = 0, pis = 0, cofins = 0, bcIpi = 0, ipi = 0,
               fcpSt = 0, aIcms = 0, aSt = 0, aIpi = 0, aPis = 0, aCofins = 0, aFcp = 0;
        tarvo::testing::ScriptedMessages caixas;
        EXPECT_TRUE(CalculaSTCalculadoraImp(
            db(), F::kEmpresa, F::kFilialSP, F::kProduto, F::kTratVendaEstado, 1, 0, u"5102"_s,
            u"SP"_s, 500, 1, bcSt, vrSt, total, bcIcms, vrIcms, pis, cofins, bcIpi, ipi, fcpSt,
            aIcms, aSt, aIpi, aPis, aCofins, aFcp, 500));
        EXPECT_TRUE(caixas.empty());
        return vrSt;
    }

    RegistroNf notaFiscal(double frete, double despesas)
    {
        RascunhoNf nf;
        nf.codEmp = F::kEmpresa;
        nf.codDiv = F::kFilialSP;
        nf.cabecalho.set(u"COD_TRAT_FISC"_s, F::kTratVendaEstado)
            .set(u"CFOP"_s, u"5102"_s)
            .set(u"COD_CLI"_s, F::kClientePJ)
            .set(u"DESP_ACESSOR"_s, despesas);
        ItemRascunhoNf i;
        i.item = 1;
        i.campos.set(u"PRODUTO"_s, u"100"_s)
            .set(u"SIT_TRIB"_s, u"070"_s)
            .set(u"QTD"_s, 1.0)
            .set(u"VR_TOTAL"_s, 500.0)
            .set(u"VR_FRETE"_s, frete)
            .set(u"ICMS"_s, 18.0)
            .set(u"RED_BASE_ICMS"_s, 61.11)
            .set(u"ST_ALIQ_ICMS_INTERNA"_s, 18.0)
            .set(u"ST_PERC_MVA"_s, 40.0);
        nf.itens.push_back(i);
        CalculaValoresFiscaisNF(db(), nf, {.filialNF = F::kFilialSP});
        return nf.itens.front().campos;
    }

    RegistroNf pedido()
    {
        RegistroNf imposto(u"PV_PED_ITEM_IMPOSTO"_s);
        imposto.set(u"SIT_TRIB"_s, u"070"_s)
            .set(u"ALIQ_ICMS"_s, 18.0)
            .set(u"RED_BASE_ICMS"_s, 61.11)
            .set(u"ALIQ_ICMS_ST"_s, 18.0)
            .set(u"ST_PERC_MVA"_s, 40.0);
        RegrasItemPedido regras;
        regras.tribIpi = u"N"_s;
        regras.stRedBcIcms = u"S"_s;
        regras.descBaseIcmsSt = u"S"_s;
        regras.redIcmsSt = u"S"_s;
        const ValoresItemPedido item{500, 0, 500, 1};
        CalculaIPIItemPedido(imposto, item, regras);
        CalculaICMSItemPedido(imposto, item, regras, 0);
        CalculaICMSSTItemPedido(imposto, item, regras, 0);
        return imposto;
    }

    FiscalDatabase f;
};

double num(const RegistroNf &r, const char *coluna)
{
    return r.value(QLatin1String(coluna)).toDouble();
}

// The three documents deduct the own ICMS (35,00) from the reduced ST base's 49,00: 14,00 each.
// Only what the invoice adds to the operation parts them: its freight and expense shares join
// the ST base and the own operation both, 32,14 of them giving the invoice 0,90 more.
TEST_F(StComBaseReduzida, CalculatorOrderAndInvoiceAgree)
{
    const struct {
        const char *caso;
        double frete, despesas;
        double stNota, bcStNota;
    } casos[] = {
        {"the same operation", 0, 0, 14.00, 272.23},
        {"freight on the invoice", 32.14, 0, 14.90, 289.73},
        {"freight and expenses on the invoice", 22.14, 10.00, 14.90, 289.73},
    };
    double bcStCalculadora = 0;
    const double stCalculadora = calculadora(bcStCalculadora);
    const RegistroNf p = pedido();
    EXPECT_DOUBLE_EQ(stCalculadora, 14.00);
    EXPECT_DOUBLE_EQ(bcStCalculadora, 272.23);
    EXPECT_DOUBLE_EQ(num(p, "VR_ICMS_ST"), 14.00);
    EXPECT_DOUBLE_EQ(num(p, "BC_ICMS_ST"), 272.23);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const RegistroNf it = notaFiscal(c.frete, c.despesas);
        EXPECT_DOUBLE_EQ(num(it, "VR_ICMS_ST"), c.stNota);
        EXPECT_DOUBLE_EQ(num(it, "BC_ICMS_ST"), c.bcStNota);
        EXPECT_EQ(it.value(u"MOD_BC_ICMS_ST"_s).toString(), u"4"_s);
        if (c.frete + c.despesas == 0) {
            EXPECT_DOUBLE_EQ(num(it, "VR_ICMS_ST"), stCalculadora);
        }
    }
}

} // namespace
