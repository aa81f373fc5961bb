// The tax calculator report: the listed price lists' products with a fiscal line for the CFOP
// and state, each row's taxes equal to the calculator's for the same product, CFOP, state and
// treatment, ST on the purchase value where the treatment says so, each product's tax data
// read once, and the printed lists.
#include "catalogue/catalogue_schema.h"
#include "framework/db/statement_recorder.h"
#include "framework/report/page_dump.h"
#include "invoicing/invoicing_schema.h"
#include "invoicing/tax_calculator.h"
#include "pricing/pricing_schema.h"
#include "reports/tax_calculator_report.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// ARROZ (1, bought at 50) and FEIJAO (2, at 8) with ST lines for 5405 to SP (ICMS 18, MVA 40,
// IPI 10); lists 1 ATACADO (ARROZ 100, FEIJAO 10), 2 VAREJO (ARROZ 120) and 3, inactive.
// Treatment 1 bases ST on the sale, 2 on the purchase.
struct RelCalculadora : ::testing::Test, reports::testing::VendasFixture {
    // Passing registrars replaces the base fixture's default schema list, so the schemas it would
    // have registered are repeated here beside catalogue, pricing and invoicing.
    RelCalculadora()
        : VendasFixture({app::registerAppSchema, commercial::registerCommercialSchema,
                         stock::registerStockSchema, catalogue::registerCatalogueSchema,
                         sales::registerSalesSchema, purchasing::registerPurchasingSchema,
                         pricing::registerPricingSchema, invoicing::registerInvoicingSchema,
                         reports::registerReportsSchema})
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA) VALUES"
                " (1, 1, 'ARROZ', 'FD', 50), (1, 2, 'FEIJAO', 'KG', 8)"_s);
        db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, TRIB_ICMS) VALUES (1, 1, '10')"_s);
        // Both products get the same rates, so their taxes differ through their prices alone.
        for (int p : {1, 2})
            db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS,"
                    " COD_FISCAL, ST_PERC_MVA, ST_ALIQ_ICMS_INTERNA, ALIQ_IPI, ALIQ_PIS,"
                    " ALIQ_COFINS) VALUES (1, ?, '5405', 'SP', 18, 1, 40, 18, 10, 1.65, 7.6)"_s,
                    {p});
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO) VALUES"
                " (1, 1, '5405', 'VENDA ST')"_s);
        db.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO, ATIVO,"
                " ICMS_ST_VR_COMPRA, TRIB_IPI) VALUES (1, 1, '5405', 'ST VENDA', 'S', 'N', 'S'),"
                " (1, 2, '5405', 'ST COMPRA', 'S', 'S', 'S'), (1, 3, '5102', 'OUTRA', 'S', 'N', 'N')"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO) VALUES"
                " (1, '1', 'ATACADO', 'S'), (1, '2', 'VAREJO', 'S'), (1, '3', 'ANTIGA', 'N')"_s);
        // List 3 has an active item, so it is the list's own ATIVO = 'N' that keeps FEIJAO at 9
        // out. The active lists give three rows: two of ATACADO and one of VAREJO.
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, ATIVO)"
                " VALUES (1, '1', 1, 100, 'S'), (1, '1', 2, 10, 'S'), (1, '2', 1, 120, 'S'),"
                " (1, '3', 2, 9, 'S')"_s);
    }
    // listas is a parenthesised set of quoted codes such as ('2'); the empty pair () asks for the
    // active lists without restriction.
    static PRC_ERP_RELATORIO_CALCULADORA_IMPOSTOS_Args args(const QString &listas, int trat = 1)
    {
        return {.PCOD_EMP = 1,
                .PCOD_DIV = u"1"_s,
                .PCOD_LSTPRC = listas,
                .PCOD_TRAT_FISC = QString::number(trat),
                .PCFOP = u"5405"_s,
                .PUF = u"SP"_s};
    }
    // The calculator window's figures for one sale of a unit.
    QList<double> calculadora(int produto, int trat, double base, double venda)
    {
        // The calculator returns sixteen figures through o. The first ten must stand in the same
        // order as the columns read by tributos(), since the tests compare the two lists position
        // by position; the other six are dropped. base is the purchase value when the treatment
        // asks for it and the list price otherwise.
        double o[16] = {};
        EXPECT_TRUE(invoicing::CalculaSTCalculadoraImp(
            db, 1, 1, produto, trat, 1, 0, u"5405"_s, u"SP"_s, base, 1, o[0], o[1], o[2], o[3],
            o[4], o[5], o[6], o[7], o[8], o[9], o[10], o[11], o[12], o[13], o[14], o[15], venda));
        return QList<double>(o, o + 10);
    }
};

QList<double> tributos(const db::RowSet &r, qsizetype i)
{
    QList<double> out;
    for (const char *c : {"VR_BCST", "VR_ST", "VR_TOTAL", "VR_BCICMS", "VR_ICMS", "VR_PIS",
                          "VR_COFINS", "VR_BCIPI", "VR_IPI", "VR_FCP"})
        out << r.value(i, QString::fromLatin1(c)).toDouble();
    return out;
}

} // namespace

TEST_F(RelCalculadora, TheListedListsProductsWithTheCalculatorsTaxes)
{
    db::RowSet r = PRC_ERP_RELATORIO_CALCULADORA_IMPOSTOS(db, args(u"()"_s));
    ASSERT_EQ(r.size(), 3) << "every active list";
    EXPECT_EQ(r.value(0, u"DESCRICAO_LISTA"_s).toString(), u"ATACADO"_s);
    EXPECT_EQ(r.value(2, u"COD_LSTPRC"_s).toString(), u"2"_s);
    EXPECT_EQ(PRC_ERP_RELATORIO_CALCULADORA_IMPOSTOS(db, args(u"('2')"_s)).size(), 1);
    // Fills the tax columns of r in place, so it has to run before tributos() reads them. Row 0 is
    // ARROZ at 100 in list 1 and row 2 is ARROZ at 120 in list 2.
    PreencheTributosCalculadora(db, r, 1, 1, 0);
    EXPECT_EQ(tributos(r, 0), calculadora(1, 1, 100, 100));
    EXPECT_EQ(tributos(r, 2), calculadora(1, 1, 120, 120));
    // Two lists of zeros would also compare equal, so these checks prove that tax was worked out.
    EXPECT_GT(r.value(0, u"VR_ST"_s).toDouble(), 0);
    EXPECT_GT(r.value(0, u"VR_IPI"_s).toDouble(), 0);
}

TEST_F(RelCalculadora, AnStOnThePurchaseTreatmentBasesOnTheProductsPurchase)
{
    db::RowSet r = PRC_ERP_RELATORIO_CALCULADORA_IMPOSTOS(db, args(u"('1')"_s, 2));
    ASSERT_EQ(r.value(0, u"ICMS_ST_VR_COMPRA"_s).toString(), u"S"_s);
    PreencheTributosCalculadora(db, r, 1, 1, 0);
    // Treatment 2 takes the purchase value of 50 as base while the sale stays at 100.
    EXPECT_EQ(tributos(r, 0), calculadora(1, 2, 50, 100));
    // With 100 as base the calculator's figures differ, so the match above cannot have come from
    // the list price.
    EXPECT_NE(tributos(r, 0), calculadora(1, 2, 100, 100));
    EXPECT_DOUBLE_EQ(r.value(0, u"VR_VENDA"_s).toDouble(), 100) << "the list price prints";
}

TEST_F(RelCalculadora, AProductsTaxDataIsReadOnce)
{
    db::RowSet r = PRC_ERP_RELATORIO_CALCULADORA_IMPOSTOS(db, args(u"()"_s));
    db::StatementRecorder gravador;
    // Recording starts after the report's own query, so just the statements of the filling step
    // are kept. It is switched off again because gravador is local to the test and db outlives it.
    db.setStatementRecorder(&gravador);
    PreencheTributosCalculadora(db, r, 1, 1, 0);
    db.setStatementRecorder(nullptr);
    // runs holds how often a statement was executed, so repeated runs of the same SQL are added
    // up. ARROZ is in two lists, at 100 and at 120, yet its tax data is read once.
    int leituras = 0;
    for (const db::RecordedStatement &s : gravador.statements())
        if (s.sql.contains(u"FROM CE_PRODUTOS_TRIB P"_s))
            leituras += s.runs;
    EXPECT_EQ(leituras, 2) << "two products in three rows";
}

TEST_F(RelCalculadora, TheListsPrintTheirProductsAndTaxes)
{
    const QList<CfopCalculadora> cfops = CfopsCalculadora(db, 1);
    ASSERT_EQ(cfops.size(), 1);
    EXPECT_EQ(cfops[0].descricao, u"VENDA ST"_s);
    // Treatments 1 and 2 belong to 5405; treatment 3 is for 5102 and stays out.
    EXPECT_EQ(TratamentosCalculadora(db, 1, u"5405"_s).size(), 2);
    db::RowSet r = PRC_ERP_RELATORIO_CALCULADORA_IMPOSTOS(db, args(u"()"_s));
    PreencheTributosCalculadora(db, r, 1, 1, 0);
    const QString dump = report::dumpPages(DesenhaCalculadoraImpostos(
        r, {.filial = u"1-MATRIZ"_s, .cliente = u"Pessoa Jurídica"_s, .tratamento = u"1-ST VENDA"_s,
            .contribuinte = u"Sim"_s, .cfop = u"5405"_s,
            .emissao = QDateTime(QDate(2024, 3, 25), QTime(9, 30))}));
    // The prefix before and the line break after make an entry match a whole printed text, so
    // 100,00 is not met by a longer figure such as 1.100,00.
    for (const QString &t : {u":: Calculadora de Impostos ::"_s, u"Lista de Preços 1-ATACADO"_s,
                             u"Lista de Preços 2-VAREJO"_s, u"Valor ST."_s, u"Valor FCP"_s,
                             u"Cliente: Pessoa Jurídica"_s, u"100,00"_s, u"120,00"_s})
        EXPECT_TRUE(dump.contains(u"text "_s + t + u"\n"_s)) << t.toStdString() << dump.toStdString();
}
