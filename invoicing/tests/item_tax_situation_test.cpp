#include "invoicing/item_tax_situation.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/routines.h"
#include "invoicing/tax_calculator.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using F = tarvo::invoicing::testing::FiscalFixture;

namespace {

const QString kProcedure = u"SP_ERP_GETSITUACAOTRIBPORPRODUTO"_s;

struct Pedido {
    int cfop = 5102;
    int product = F::kProduto;
    int branch = F::kFilialSP;
    int treatment = F::kTratVendaEstado;
    const char *state = "SP";
    const char *redBcFe = "N";
    const char *decree = "";
};

void executa(db::StoredProc &prc, const Pedido &p)
{
    invoicing::ExecutaSitTribPorProduto(
        prc, F::kEmpresa, p.cfop, p.product, p.branch, p.treatment, QString::fromLatin1(p.state),
        QString::fromLatin1(p.redBcFe), u"N"_s, QString::fromLatin1(p.decree), u"C"_s);
}

QVariant out(const db::StoredProc &prc, const char *name)
{
    return prc.param(QLatin1String(name));
}

TEST(SituacaoTributaria, TheTaxLineWithTheOriginBeforeTheFiscalTextsCst)
{
    FiscalDatabase f;
    db::StoredProc prc(f.db(), kProcedure);
    executa(prc, {});
    EXPECT_EQ(out(prc, "@PSIT_TRIB").toString(), u"000"_s);
    EXPECT_DOUBLE_EQ(out(prc, "@PALIQ_ICMS").toDouble(), 18);
    EXPECT_EQ(out(prc, "@PCOD_FISCAL").toInt(), 1);
    EXPECT_TRUE(out(prc, "@PCFOP_AUX").isNull());
    EXPECT_EQ(out(prc, "@PUNID_TRIB").toString(), u"UN"_s);
    EXPECT_DOUBLE_EQ(out(prc, "@PFATOR_QTD_TRIB").toDouble(), 1);
    EXPECT_EQ(out(prc, "@PMOD_BC_ICMS").toString(), u"3"_s);
    // Without a law the values "without the law" are the ones applied.
    EXPECT_TRUE(out(prc, "@PCOD_LEI").isNull());
    EXPECT_EQ(out(prc, "@PSIT_TRIB_ORIG").toString(), u"000"_s);
    EXPECT_EQ(out(prc, "@PCOD_FISCAL_ORIG").toInt(), 1);
    EXPECT_DOUBLE_EQ(out(prc, "@PALIQ_ICMS_ORIG").toDouble(), 18);
}

TEST(SituacaoTributaria, OutsideTheStateTheReductionNeedsTheTreatmentsFlag)
{
    FiscalDatabase f;
    db::StoredProc prc(f.db(), kProcedure);
    Pedido p{.cfop = 6102, .treatment = F::kTratVendaFora, .state = "MG"};
    executa(prc, p);
    EXPECT_EQ(out(prc, "@PSIT_TRIB").toString(), u"010"_s);
    EXPECT_EQ(out(prc, "@PCFOP_AUX").toString(), u"5405"_s);
    EXPECT_DOUBLE_EQ(out(prc, "@PRED_BC_ICMS").toDouble(), 0);
    EXPECT_DOUBLE_EQ(out(prc, "@PST_ALIQ_ICMS_INTERNA").toDouble(), 18);
    EXPECT_DOUBLE_EQ(out(prc, "@PST_PERC_MVA").toDouble(), 40);
    EXPECT_EQ(out(prc, "@PTIPO_CALC_BASE_ST").toString(), u"D"_s);
    EXPECT_DOUBLE_EQ(out(prc, "@PPERC_FCP").toDouble(), 2);
    p.redBcFe = "S";
    executa(prc, p);
    EXPECT_DOUBLE_EQ(out(prc, "@PRED_BC_ICMS").toDouble(), 10);
}

TEST(SituacaoTributaria, NoTaxLineLeavesEveryOutputNullEvenAfterAnotherCall)
{
    FiscalDatabase f;
    db::StoredProc prc(f.db(), kProcedure);
    executa(prc, {});
    ASSERT_FALSE(out(prc, "@PSIT_TRIB").isNull());
    executa(prc, {.product = F::kProdutoSimples});
    for (const char *name : {"@PSIT_TRIB", "@PALIQ_ICMS", "@PCOD_FISCAL", "@PUNID_TRIB",
                             "@PSIT_TRIB_ORIG", "@PTIPO_CALC_BASE_ST"})
        EXPECT_TRUE(out(prc, name).isNull()) << name;
}

// A received item reads the same line: the exit's CST, rate and auxiliary CFOP, its base
// reduction kept; no line leaves every output null.
TEST(SituacaoFiscalEntrada, TheSameLineAsTheExitsWithItsReductionKept)
{
    FiscalDatabase f;
    db::StoredProc saida(f.db(), kProcedure);
    executa(saida, {.cfop = 6102, .treatment = F::kTratVendaFora, .state = "MG"});
    db::StoredProc entrada(f.db(), u"SP_ERP_GETSITFISCENTRPROD"_s);
    const auto roda = [&](int produto) {
        entrada.setParam(u"@PCOD_EMP"_s, F::kEmpresa);
        entrada.setParam(u"@PCFOP"_s, u"6102"_s);
        entrada.setParam(u"@PCOD_PROD"_s, produto);
        entrada.setParam(u"@PESTADO"_s, u"MG"_s);
        entrada.ExecProc();
    };
    roda(F::kProduto);
    EXPECT_EQ(out(entrada, "@PCST").toString(), out(saida, "@PSIT_TRIB").toString());
    EXPECT_EQ(out(entrada, "@PCST").toString(), u"010"_s);
    EXPECT_EQ(out(entrada, "@PCFOP_AUX").toString(), u"5405"_s);
    EXPECT_DOUBLE_EQ(out(entrada, "@PICMS").toDouble(), out(saida, "@PALIQ_ICMS").toDouble());
    EXPECT_DOUBLE_EQ(out(entrada, "@PRED_BC_ICMS").toDouble(), 10);
    EXPECT_DOUBLE_EQ(out(entrada, "@PALIQ_FCP").toDouble(), 2);
    roda(F::kProdutoSimples);
    for (const char *name : {"@PCST", "@PICMS", "@PRED_BC_ICMS", "@PCFOP_AUX", "@PALIQ_FCP"})
        EXPECT_TRUE(out(entrada, name).isNull()) << name;
}

// The tax lines read before the items give every output the procedure gives, item by item: in
// the branch's state, outside it with and without the reduction's flag, and without a line.
TEST(SituacaoTributaria, TheLinesReadAheadGiveTheProceduresOutputs)
{
    FiscalDatabase f;
    const Pedido casos[] = {
        {},
        {.product = F::kProdutoSimples},
        {.cfop = 6102, .treatment = F::kTratVendaFora, .state = "MG"},
        {.cfop = 6102, .treatment = F::kTratVendaFora, .state = "MG", .redBcFe = "S"},
    };
    for (const Pedido &c : casos) {
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.product) + " " + c.redBcFe);
        db::StoredProc sozinho(f.db(), kProcedure);
        executa(sozinho, c);
        const invoicing::LinhasSituacaoTributaria linhas = invoicing::LinhasSituacaoTributaria::le(
            f.db(), F::kEmpresa, c.branch, c.cfop, QString::fromLatin1(c.state),
            {F::kProduto, F::kProdutoSimples});
        ASSERT_TRUE(linhas.cobre(F::kEmpresa, c.branch, c.cfop, QString::fromLatin1(c.state),
                                 c.product));
        db::StoredProc lido(f.db(), kProcedure);
        // What a previous item left goes too.
        executa(lido, {});
        invoicing::ExecutaSitTribPorProduto(lido, linhas, F::kEmpresa, c.cfop, c.product,
                                            c.branch, c.treatment, QString::fromLatin1(c.state),
                                            QString::fromLatin1(c.redBcFe), u"N"_s, QString(),
                                            u"C"_s);
        for (const QString &nome : sozinho.parameterNames()) {
            SCOPED_TRACE(nome.toStdString());
            const QVariant a = sozinho.param(nome), b = lido.param(nome);
            EXPECT_EQ(a.isNull(), b.isNull());
            EXPECT_EQ(a.toString(), b.toString());
        }
    }
}

// A received item on the lines read ahead gets the entry procedure's outputs; an item they do
// not cover (another state) runs the procedure.
TEST(SituacaoFiscalEntrada, TheLinesReadAheadGiveTheProceduresOutputs)
{
    FiscalDatabase f;
    const invoicing::LinhasSituacaoTributaria linhas = invoicing::LinhasSituacaoTributaria::le(
        f.db(), F::kEmpresa, 0, 6102, u"MG"_s, {F::kProduto, F::kProdutoSimples});
    const std::pair<int, QString> casos[] = {
        {F::kProduto, u"MG"_s}, {F::kProdutoSimples, u"MG"_s}, {F::kProduto, u"SP"_s}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::to_string(caso.first) + " " + caso.second.toStdString());
        db::StoredProc sozinho(f.db(), u"SP_ERP_GETSITFISCENTRPROD"_s);
        sozinho.setParam(u"@PCOD_EMP"_s, F::kEmpresa);
        sozinho.setParam(u"@PCFOP"_s, u"6102"_s);
        sozinho.setParam(u"@PCOD_PROD"_s, caso.first);
        sozinho.setParam(u"@PESTADO"_s, caso.second);
        sozinho.ExecProc();
        db::StoredProc lido(f.db(), u"SP_ERP_GETSITFISCENTRPROD"_s);
        invoicing::ExecutaSitFiscEntrProd(lido, linhas, F::kEmpresa, u"6102"_s, caso.first,
                                          caso.second);
        for (const QString &nome : sozinho.parameterNames()) {
            SCOPED_TRACE(nome.toStdString());
            const QVariant a = sozinho.param(nome), b = lido.param(nome);
            EXPECT_EQ(a.isNull(), b.isNull());
            EXPECT_EQ(a.toString(), b.toString());
        }
    }
}

TEST(SituacaoTributaria, TheDecreesLawChangesTheApplicationAndKeepsTheValuesWithoutIt)
{
    FiscalDatabase f;
    db::StoredProc prc(f.db(), kProcedure);
    executa(prc, {.branch = F::kFilialMG, .state = "MG", .decree = "46.728"});
    EXPECT_EQ(out(prc, "@PCOD_LEI").toInt(), F::kLeiDecretoMG);
    EXPECT_EQ(out(prc, "@PCOD_FISCAL").toInt(), 4);
    EXPECT_EQ(out(prc, "@PSIT_TRIB").toString(), u"020"_s);
    EXPECT_DOUBLE_EQ(out(prc, "@PRED_BC_ICMS").toDouble(), 33.33);
    EXPECT_EQ(out(prc, "@PCOD_FISCAL_ORIG").toInt(), 3);
    EXPECT_EQ(out(prc, "@PSIT_TRIB_ORIG").toString(), u"051"_s);
    EXPECT_TRUE(out(prc, "@PRED_BC_ICMS_ORIG").isNull());

    // Another decree finds no law of this product: the line stands.
    executa(prc, {.branch = F::kFilialMG, .state = "MG", .decree = "12.345"});
    EXPECT_TRUE(out(prc, "@PCOD_LEI").isNull());
    EXPECT_EQ(out(prc, "@PSIT_TRIB").toString(), u"051"_s);
}

// The tax calculator reads the same line: the rates and whether the CST carries ST agree.
TEST(SituacaoTributaria, AgreesWithTheTaxCalculator)
{
    FiscalDatabase f;
    db::StoredProc prc(f.db(), kProcedure);
    executa(prc, {.cfop = 6102, .treatment = F::kTratVendaFora, .state = "MG"});
    double bcSt = 0, vrSubst = 0, vrTotal = 0, bcIcms = 0, vrIcms = 0, vrPis = 0, vrCofins = 0,
           bcIpi = 0, vrIpi = 0, vrFcpSt = 0, aliqIcms = 0, aliqSt = 0, aliqIpi = 0, aliqPis = 0,
           aliqCofins = 0, aliqFcp = 0;
    ASSERT_TRUE(invoicing::CalculaSTCalculadoraImp(
        f.db(), F::kEmpresa, F::kFilialSP, F::kProduto, F::kTratVendaFora, 1, 0, u"6102"_s, u"MG"_s,
        100, 1, bcSt, vrSubst, vrTotal, bcIcms, vrIcms, vrPis, vrCofins, bcIpi, vrIpi, vrFcpSt,
        aliqIcms, aliqSt, aliqIpi, aliqPis, aliqCofins, aliqFcp, 100));
    EXPECT_DOUBLE_EQ(out(prc, "@PALIQ_ICMS").toDouble(), aliqIcms);
    EXPECT_DOUBLE_EQ(out(prc, "@PST_ALIQ_ICMS_INTERNA").toDouble(), aliqSt);
    EXPECT_DOUBLE_EQ(out(prc, "@PPERC_FCP").toDouble(), aliqFcp);
    EXPECT_TRUE(invoicing::CSTComSubstituicaoTributaria(out(prc, "@PSIT_TRIB").toString().mid(1)));
    EXPECT_GT(vrSubst, 0);
}

// An invoice header, an item being inserted and its law lines, in memory.
struct ItemNF {
    db::Dataset header, item, laws;
    explicit ItemNF(db::Database &db) : header(db), item(db), laws(db)
    {
        header.addFieldDef(u"COD_EMP"_s, db::FieldType::Integer);
        header.addFieldDef(u"COD_DIV"_s, db::FieldType::Integer);
        header.addFieldDef(u"COD_LANC"_s, db::FieldType::Integer);
        header.CreateDataSet();
        header.Append();
        header.FieldByName(u"COD_EMP"_s).SetValue(F::kEmpresa);
        header.FieldByName(u"COD_DIV"_s).SetValue(F::kFilialMG);
        header.FieldByName(u"COD_LANC"_s).SetValue(41);
        header.Post();
        item.setSql(u"SELECT * FROM NF_LANC_ITEM WHERE COD_LANC = 0"_s);
        item.Open();
        item.Append();
        item.FieldByName(u"ITEM"_s).SetValue(1);
        item.FieldByName(u"PRODUTO"_s).SetValue(u"100"_s);
        laws.setSql(u"SELECT * FROM NF_LANC_ITEM_LEIS WHERE COD_LANC = 0"_s);
        laws.setUpdateTable(u"NF_LANC_ITEM_LEIS"_s);
        laws.setKeyFields(u"COD_EMP;COD_DIV;COD_LANC;ITEM"_s);
        laws.Open();
    }
    QVariant operator[](const char *name) const
    {
        return item.FieldByName(QLatin1String(name)).Value();
    }
};

TEST(AplicaSitTribItemNF, DeferralOfZeroIsStoredAsTheWholeIcms)
{
    FiscalDatabase f;
    db::StoredProc prc(f.db(), kProcedure);
    executa(prc, {.branch = F::kFilialMG, .state = "MG"});
    ItemNF nf(f.db());
    invoicing::AplicaSitTribItemNF(prc, nf.header, nf.item, nf.laws, QString());
    EXPECT_EQ(nf["SIT_TRIB"].toString().trimmed(), u"051"_s);
    EXPECT_DOUBLE_EQ(nf["PERC_DIFER_ICMS"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(nf["ICMS"].toDouble(), 18);
    EXPECT_EQ(nf["COD_FISCAL"].toInt(), 3);
    // Missing outputs: zero where the item needs a number, null where it keeps a code.
    EXPECT_DOUBLE_EQ(nf["ST_ALIQ_ICMS_INTERNA"].toDouble(), 0);
    EXPECT_FALSE(nf["ST_ALIQ_ICMS_INTERNA"].isNull());
    EXPECT_TRUE(nf["CFOP_NFS"].isNull());
    EXPECT_TRUE(nf["FATOR_QTD_TRIB"].isNull());
    EXPECT_TRUE(nf["ALIQ_FCP"].isNull());
    EXPECT_EQ(nf["TIPO_CALCULO_ST"].toString().trimmed(), u"F"_s);
    EXPECT_TRUE(nf.laws.IsEmpty());
}

TEST(AplicaSitTribItemNF, OnlyTheDecree46728AddsALawLine)
{
    struct Case {
        const char *decree;
        bool line;
    } cases[] = {{"46.728", true}, {"12.345", false}, {"", false}};
    for (const Case &c : cases) {
        FiscalDatabase f;
        db::StoredProc prc(f.db(), kProcedure);
        executa(prc, {.branch = F::kFilialMG, .state = "MG", .decree = "46.728"});
        ItemNF nf(f.db());
        invoicing::AplicaSitTribItemNF(prc, nf.header, nf.item, nf.laws,
                                       QString::fromLatin1(c.decree));
        ASSERT_EQ(nf.laws.RecordCount(), c.line ? 1 : 0) << c.decree;
        if (!c.line)
            continue;
        const auto law = [&](const char *name) {
            return nf.laws.FieldByName(QLatin1String(name)).Value();
        };
        EXPECT_EQ(law("COD_LANC").toInt(), 41);
        EXPECT_EQ(law("COD_DIV").toInt(), F::kFilialMG);
        EXPECT_EQ(law("ITEM").toInt(), 1);
        EXPECT_EQ(law("COD_PROD").toInt(), F::kProduto);
        EXPECT_EQ(law("COD_LEI").toInt(), F::kLeiDecretoMG);
        EXPECT_EQ(law("DECRETO").toString(), u"46.728"_s);
        EXPECT_EQ(law("CST_UTIL").toString(), u"020"_s);
        EXPECT_EQ(law("CST_ORIG").toString(), u"051"_s);
        EXPECT_EQ(law("COD_FISCAL_UTIL").toInt(), 4);
        EXPECT_EQ(law("COD_FISCAL_ORIG").toInt(), 3);
        EXPECT_DOUBLE_EQ(law("RED_BC_ICMS_UTIL").toDouble(), 33.33);
        EXPECT_DOUBLE_EQ(law("RED_BC_ICMS_ORIG").toDouble(), 0);
        EXPECT_TRUE(law("CFOP_AUX_ORIG").isNull());
        // Posted: the line is in the table.
        EXPECT_EQ(f.db()
                      .scalar(u"SELECT CST_ORIG FROM NF_LANC_ITEM_LEIS WHERE COD_LANC = 41"_s)
                      .toString(),
                  u"051"_s);
    }
}

TEST(AplicaSitTribItemPedido, TheOrderItemTakesTheStRateAndNoDeferral)
{
    FiscalDatabase f;
    db::StoredProc prc(f.db(), kProcedure);
    executa(prc, {.cfop = 6102, .treatment = F::kTratVendaFora, .state = "MG", .redBcFe = "S"});
    db::Dataset tax(f.db());
    tax.setSql(u"SELECT * FROM PV_PED_ITEM_IMPOSTO WHERE COD_PED = 0"_s);
    tax.Open();
    tax.Append();
    tax.FieldByName(u"FATOR_QTD_TRIB"_s).SetValue(3.0);
    invoicing::AplicaSitTribItemPedido(prc, tax);
    const auto v = [&](const char *name) { return tax.FieldByName(QLatin1String(name)).Value(); };
    EXPECT_EQ(v("SIT_TRIB").toString(), u"010"_s);
    EXPECT_DOUBLE_EQ(v("ALIQ_ICMS").toDouble(), 12);
    EXPECT_DOUBLE_EQ(v("RED_BASE_ICMS").toDouble(), 10);
    EXPECT_DOUBLE_EQ(v("ALIQ_ICMS_ST").toDouble(), 18);
    EXPECT_DOUBLE_EQ(v("ST_PERC_MVA").toDouble(), 40);
    EXPECT_EQ(v("CFOP_AUX").toString(), u"5405"_s);
    EXPECT_EQ(v("MOD_BC_ICMS_ST").toString(), u"4"_s);
    EXPECT_TRUE(v("FATOR_QTD_TRIB").isNull()); // no factor on the line
    EXPECT_DOUBLE_EQ(v("VR_PAUTA_ICMS_ST").toDouble(), 0);
}

struct Decreto {
    const char *name;
    int customer;
    int branch;
    int treatment;
    const char *expected;
};

class RetornaDecretoIncentivoFiscal : public ::testing::TestWithParam<Decreto> {};

TEST_P(RetornaDecretoIncentivoFiscal, OnlyForSmallCompaniesInMinasGerais)
{
    const Decreto &c = GetParam();
    FiscalDatabase f;
    EXPECT_EQ(invoicing::RetornaDecretoIncentivoFiscal(f.db(), F::kEmpresa, c.branch, c.treatment,
                                                       c.customer, F::kProduto),
              QString::fromLatin1(c.expected))
        << c.name;
    // Read for many products at once, the product has the same decree; one without an
    // incentive has none.
    const QHash<int, QString> decretos = invoicing::RetornaDecretosIncentivoFiscal(
        f.db(), F::kEmpresa, c.branch, c.treatment, c.customer,
        {F::kProdutoSimples, F::kProduto});
    EXPECT_EQ(decretos.value(F::kProduto), QString::fromLatin1(c.expected)) << c.name;
    EXPECT_FALSE(decretos.contains(F::kProdutoSimples)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RetornaDecretoIncentivoFiscal,
    ::testing::Values(Decreto{"small company in MG", F::kClienteEppMG, F::kFilialMG,
                              F::kTratVendaEstado, "46.728"},
                      Decreto{"company in MG not small", F::kClientePjMG, F::kFilialMG,
                              F::kTratVendaEstado, ""},
                      Decreto{"small company outside MG", F::kClienteEppSPComLei, F::kFilialSP,
                              F::kTratVendaEstado, ""},
                      Decreto{"no incentive under the treatment", F::kClienteEppMG, F::kFilialMG,
                              F::kTratVendaFora, ""},
                      Decreto{"customer without the law", F::kClienteEppIsento, F::kFilialMG,
                              F::kTratVendaEstado, ""}));

TEST(RetornaDecretoIncentivoFiscal, AnInactiveIncentiveGivesNoDecree)
{
    FiscalDatabase f;
    f.db().exec(u"UPDATE NF_INCENTIVO_FISCAL_PROD SET ATIVO = 'N'"_s);
    EXPECT_EQ(invoicing::RetornaDecretoIncentivoFiscal(f.db(), F::kEmpresa, F::kFilialMG,
                                                       F::kTratVendaEstado, F::kClienteEppMG,
                                                       F::kProduto),
              QString());
}

TEST(ContaContabil, TheTaxLinesAccountOrNoRow)
{
    FiscalDatabase f;
    db::StoredProc prc(f.db(), u"PRC_ERP_RETORNA_CONTA_CONTABIL"_s);
    prc.setParam(u"@PCOD_EMP"_s, F::kEmpresa);
    prc.setParam(u"@PCOD_PROD"_s, F::kProduto);
    prc.setParam(u"@PCFOP"_s, u"5102"_s);
    prc.setParam(u"@PUF"_s, u"SP"_s);
    const db::RowSet rows = prc.Open();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"CONTA_CONTABIL"_s).toString(), u"3.1.01.001"_s);
    prc.setParam(u"@PCFOP"_s, u"6102"_s);
    prc.setParam(u"@PUF"_s, u"MG"_s);
    EXPECT_TRUE(prc.Open().isEmpty());
}

} // namespace
