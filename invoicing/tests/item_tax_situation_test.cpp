/*
 * Checks how the tax situation of a product is found and then carried into an invoice or order
 * item. A request goes through ExecutaSitTribPorProduto, or its counterpart for received goods,
 * and the outputs come back as optionals, which the AplicaSitTrib functions copy into datasets.
 * The same outputs can be computed from tax lines read ahead for many products, and the tests hold
 * both ways to identical answers. The tax incentive decree is looked up separately; given to the
 * request, it can replace the values of the line by those of a law, with the replaced ones kept
 * beside them.
 */
#include "invoicing/item_tax_situation.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "invoicing/tax_calculator.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using F = tarvo::invoicing::testing::FiscalFixture;

namespace {

using Situacao = invoicing::SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result;
using Entrada = invoicing::SP_ERP_GETSITFISCENTRPROD_Result;

// The defaults describe a sale inside SP with neither reduction flag nor decree, and each test
// names only what differs. The tests use designated initializers, which must follow the order of
// declaration, so moving a field here can stop them from compiling.
struct Pedido {
    int cfop = 5102;
    int product = F::kProduto;
    int branch = F::kFilialSP;
    int treatment = F::kTratVendaEstado;
    const char *state = "SP";
    const char *redBcFe = "N";
    const char *decree = "";
};

// Runs the request through the database, without lines read ahead. Tests of the other way use its
// result as the reference.
Situacao executa(db::Database &db, const Pedido &p)
{
    return invoicing::ExecutaSitTribPorProduto(
        db, F::kEmpresa, p.cfop, p.product, p.branch, p.treatment, QString::fromLatin1(p.state),
        QString::fromLatin1(p.redBcFe), u"N"_s, QString::fromLatin1(p.decree), u"C"_s);
}

// An empty optional becomes an invalid QVariant, whose isNull() is true. This keeps a missing
// output distinct from one that holds 0 or an empty text.
template <class V> QVariant v(const std::optional<V> &o)
{
    return o ? QVariant::fromValue(*o) : QVariant();
}

// Every output by its name, to compare two answers whole.
QVariantMap saidas(const Situacao &s)
{
    // comparaSaidas sees only what is listed here, so an output left out of the map would never be
    // compared.
    return {
        {u"PSIT_TRIB"_s, v(s.PSIT_TRIB)},
        {u"PMOD_BC_ICMS"_s, v(s.PMOD_BC_ICMS)},
        {u"PMOD_BC_ICMS_ST"_s, v(s.PMOD_BC_ICMS_ST)},
        {u"PCFOP_AUX"_s, v(s.PCFOP_AUX)},
        {u"PCFOP_AUX_ORIG"_s, v(s.PCFOP_AUX_ORIG)},
        {u"PSIT_TRIB_ORIG"_s, v(s.PSIT_TRIB_ORIG)},
        {u"PUNID_TRIB"_s, v(s.PUNID_TRIB)},
        {u"PPROCODBAR_TRIB"_s, v(s.PPROCODBAR_TRIB)},
        {u"PTIPO_CALC_BASE_ST"_s, v(s.PTIPO_CALC_BASE_ST)},
        {u"PCOD_FISCAL"_s, v(s.PCOD_FISCAL)},
        {u"PCOD_LEI"_s, v(s.PCOD_LEI)},
        {u"PCOD_FISCAL_ORIG"_s, v(s.PCOD_FISCAL_ORIG)},
        {u"PMOTIVO_DESONERACAO"_s, v(s.PMOTIVO_DESONERACAO)},
        {u"PALIQ_ICMS"_s, v(s.PALIQ_ICMS)},
        {u"PRED_BC_ICMS"_s, v(s.PRED_BC_ICMS)},
        {u"PPERC_DIFER_ICMS"_s, v(s.PPERC_DIFER_ICMS)},
        {u"PST_PERC_MVA"_s, v(s.PST_PERC_MVA)},
        {u"PST_ALIQ_ICMS_INTERNA"_s, v(s.PST_ALIQ_ICMS_INTERNA)},
        {u"PST_RED_BC_ICMS_INTERNA"_s, v(s.PST_RED_BC_ICMS_INTERNA)},
        {u"PALIQ_ICMS_ORIG"_s, v(s.PALIQ_ICMS_ORIG)},
        {u"PRED_BC_ICMS_ORIG"_s, v(s.PRED_BC_ICMS_ORIG)},
        {u"PALIQ_MVA_ORIG"_s, v(s.PALIQ_MVA_ORIG)},
        {u"PALIQ_ICMS_ST_ORIG"_s, v(s.PALIQ_ICMS_ST_ORIG)},
        {u"PRED_BC_ICMS_ST_ORIG"_s, v(s.PRED_BC_ICMS_ST_ORIG)},
        {u"PVLR_PAUTA_ICMS_INTERNA"_s, v(s.PVLR_PAUTA_ICMS_INTERNA)},
        {u"PVLR_PAUTA_ICMS_ST"_s, v(s.PVLR_PAUTA_ICMS_ST)},
        {u"PFATOR_QTD_TRIB"_s, v(s.PFATOR_QTD_TRIB)},
        {u"PPERC_FCP"_s, v(s.PPERC_FCP)},
        {u"PALIQ_ICMS_EFETIVO"_s, v(s.PALIQ_ICMS_EFETIVO)},
        {u"PRED_BC_ICMS_EFETIVO"_s, v(s.PRED_BC_ICMS_EFETIVO)},
        {u"PCARGA_MEDIA_ST"_s, v(s.PCARGA_MEDIA_ST)},
        {u"PALIQ_ICMS_DESONERADO"_s, v(s.PALIQ_ICMS_DESONERADO)},
    };
}
// The overload for received goods, which lets out() and comparaSaidas serve both kinds of result.
QVariantMap saidas(const Entrada &s)
{
    return {
        {u"PRED_BC_ICMS"_s, v(s.PRED_BC_ICMS)},
        {u"PICMS"_s, v(s.PICMS)},
        {u"PST_PERC_MVA"_s, v(s.PST_PERC_MVA)},
        {u"PST_ALIQ_ICMS_INTERNA"_s, v(s.PST_ALIQ_ICMS_INTERNA)},
        {u"PRED_BC_ICMS_PROD"_s, v(s.PRED_BC_ICMS_PROD)},
        {u"PALIQ_FCP"_s, v(s.PALIQ_FCP)},
        {u"PCFOP_AUX"_s, v(s.PCFOP_AUX)},
        {u"PCST"_s, v(s.PCST)},
    };
}

// Looks an output up by name. A misspelt name would come back as a null QVariant and satisfy a
// check for null, so the name itself is checked first.
template <class R> QVariant out(const R &r, const char *name)
{
    const QVariantMap todas = saidas(r);
    EXPECT_TRUE(todas.contains(QLatin1String(name))) << name;
    return todas.value(QLatin1String(name));
}

// Compares two sets of outputs. It returns void because the ASSERT macros require that, and a
// fatal failure here leaves only this function, not the test that called it.
void comparaSaidas(const QVariantMap &a, const QVariantMap &b)
{
    ASSERT_EQ(a.keys(), b.keys());
    for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // Null is compared apart from the text, as a null output and an empty one both turn into
        // an empty string.
        EXPECT_EQ(it->isNull(), b.value(it.key()).isNull());
        EXPECT_EQ(it->toString(), b.value(it.key()).toString());
    }
}

TEST(SituacaoTributaria, TheTaxLineWithTheOriginBeforeTheFiscalTextsCst)
{
    FiscalDatabase f;
    Situacao prc = executa(f.db(), {});
    // The first digit is the origin of the goods and the other two are the CST, so 000 is origin 0
    // with CST 00.
    EXPECT_EQ(out(prc, "PSIT_TRIB").toString(), u"000"_s);
    EXPECT_DOUBLE_EQ(out(prc, "PALIQ_ICMS").toDouble(), 18);
    EXPECT_EQ(out(prc, "PCOD_FISCAL").toInt(), 1);
    EXPECT_TRUE(out(prc, "PCFOP_AUX").isNull());
    EXPECT_EQ(out(prc, "PUNID_TRIB").toString(), u"UN"_s);
    EXPECT_DOUBLE_EQ(out(prc, "PFATOR_QTD_TRIB").toDouble(), 1);
    EXPECT_EQ(out(prc, "PMOD_BC_ICMS").toString(), u"3"_s);
    // Without a law the values "without the law" are the ones applied.
    EXPECT_TRUE(out(prc, "PCOD_LEI").isNull());
    // The outputs ending in ORIG are filled even when no law applies, so a reader can use them
    // without testing PCOD_LEI first.
    EXPECT_EQ(out(prc, "PSIT_TRIB_ORIG").toString(), u"000"_s);
    EXPECT_EQ(out(prc, "PCOD_FISCAL_ORIG").toInt(), 1);
    EXPECT_DOUBLE_EQ(out(prc, "PALIQ_ICMS_ORIG").toDouble(), 18);
}

TEST(SituacaoTributaria, OutsideTheStateTheReductionNeedsTheTreatmentsFlag)
{
    FiscalDatabase f;
    Pedido p{.cfop = 6102, .treatment = F::kTratVendaFora, .state = "MG"};
    Situacao prc = executa(f.db(), p);
    EXPECT_EQ(out(prc, "PSIT_TRIB").toString(), u"010"_s);
    EXPECT_EQ(out(prc, "PCFOP_AUX").toString(), u"5405"_s);
    // The line has a reduction of 10, but it is withheld while the flag is N. The second request
    // changes nothing except the flag and gets the 10.
    EXPECT_DOUBLE_EQ(out(prc, "PRED_BC_ICMS").toDouble(), 0);
    EXPECT_DOUBLE_EQ(out(prc, "PST_ALIQ_ICMS_INTERNA").toDouble(), 18);
    EXPECT_DOUBLE_EQ(out(prc, "PST_PERC_MVA").toDouble(), 40);
    EXPECT_EQ(out(prc, "PTIPO_CALC_BASE_ST").toString(), u"D"_s);
    EXPECT_DOUBLE_EQ(out(prc, "PPERC_FCP").toDouble(), 2);
    p.redBcFe = "S";
    prc = executa(f.db(), p);
    EXPECT_DOUBLE_EQ(out(prc, "PRED_BC_ICMS").toDouble(), 10);
}

TEST(SituacaoTributaria, NoTaxLineLeavesEveryOutputNullEvenAfterAnotherCall)
{
    FiscalDatabase f;
    Situacao prc = executa(f.db(), {});
    ASSERT_FALSE(out(prc, "PSIT_TRIB").isNull());
    // The result replaces a filled one, so a value surviving from the first product would show up
    // in the loop below.
    prc = executa(f.db(), {.product = F::kProdutoSimples});
    const QVariantMap todas = saidas(prc);
    for (auto it = todas.constBegin(); it != todas.constEnd(); ++it)
        EXPECT_TRUE(it->isNull()) << it.key().toStdString();
}

// A received item reads the same line: the exit's CST, rate and auxiliary CFOP, its base
// reduction kept; no line leaves every output null.
TEST(SituacaoFiscalEntrada, TheSameLineAsTheExitsWithItsReductionKept)
{
    FiscalDatabase f;
    Situacao saida = executa(f.db(), {.cfop = 6102, .treatment = F::kTratVendaFora, .state = "MG"});
    const auto roda = [&](int produto) {
        return invoicing::SP_ERP_GETSITFISCENTRPROD(f.db(), F::kEmpresa, u"6102"_s, produto,
                                                    u"MG"_s);
    };
    Entrada entrada = roda(F::kProduto);
    EXPECT_EQ(out(entrada, "PCST").toString(), out(saida, "PSIT_TRIB").toString());
    EXPECT_EQ(out(entrada, "PCST").toString(), u"010"_s);
    EXPECT_EQ(out(entrada, "PCFOP_AUX").toString(), u"5405"_s);
    EXPECT_DOUBLE_EQ(out(entrada, "PICMS").toDouble(), out(saida, "PALIQ_ICMS").toDouble());
    // The exit above was requested with the flag at N and so has no reduction, while the entry
    // takes no such flag and returns the 10 of the line.
    EXPECT_DOUBLE_EQ(out(entrada, "PRED_BC_ICMS").toDouble(), 10);
    EXPECT_DOUBLE_EQ(out(entrada, "PALIQ_FCP").toDouble(), 2);
    entrada = roda(F::kProdutoSimples);
    const QVariantMap todas = saidas(entrada);
    for (auto it = todas.constBegin(); it != todas.constEnd(); ++it)
        EXPECT_TRUE(it->isNull()) << it.key().toStdString();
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
        Situacao sozinho = executa(f.db(), c);
        // Both products are asked for in each pass, although one of them has no line, so the read
        // has to cope with a missing one.
        const invoicing::LinhasSituacaoTributaria linhas = invoicing::LinhasSituacaoTributaria::le(
            f.db(), F::kEmpresa, c.branch, c.cfop, QString::fromLatin1(c.state),
            {F::kProduto, F::kProdutoSimples});
        // Covered means that the product was part of the read, not that a line was found: it must
        // hold for the product without a line too. Otherwise its empty answer couldn't be told
        // from one that was never read.
        ASSERT_TRUE(linhas.cobre(F::kEmpresa, c.branch, c.cfop, QString::fromLatin1(c.state),
                                 c.product));
        const Situacao lido = invoicing::ExecutaSitTribPorProduto(
            f.db(), linhas, F::kEmpresa, c.cfop, c.product, c.branch, c.treatment,
            QString::fromLatin1(c.state), QString::fromLatin1(c.redBcFe), u"N"_s, QString(),
            u"C"_s);
        // Compares every output, nulls included, so the two ways can't drift apart in a field no
        // other test looks at.
        comparaSaidas(saidas(sozinho), saidas(lido));
    }
}

// A company with a tax line for each of 2,000 products, never analysed: the lines of an
// order's twenty products are each looked up by the key, not found among all the company's
// lines.
TEST(SituacaoTributaria, TheLinesReadAheadOfTwentyProductsGoByTheKey)
{
    FiscalDatabase f;
    f.db().exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 2000)"
                " INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS)"
                " SELECT ?, 500000 + X, '5102', 'SP', 18 FROM N"_s,
                {F::kEmpresa});
    QList<int> produtos{F::kProduto};
    // The nineteen products run from 500097 to 501843 in steps of 97, all within the 2,000
    // inserted and spread over them. With the fixture's own product that makes twenty.
    for (int i = 1; i < 20; ++i)
        produtos << 500000 + 97 * i;
    db::StatementRecorder gravador;
    // The recorder is attached for this read alone, so the inserts above aren't among its
    // statements. It is detached again because it is destroyed before the database, which would be
    // left with a dangling pointer.
    f.db().setStatementRecorder(&gravador);
    // The state is given with a blank in front, and the lines stored under SP must be found
    // nevertheless.
    const invoicing::LinhasSituacaoTributaria linhas = invoicing::LinhasSituacaoTributaria::le(
        f.db(), F::kEmpresa, F::kFilialSP, 5102, u" SP"_s, produtos);
    f.db().setStatementRecorder(nullptr);
    EXPECT_EQ(linhas.linhas.size(), 20);
    // The first value of a line is the ICMS rate, 18 for the inserted products. Code that reads
    // the lines by position depends on this order.
    EXPECT_DOUBLE_EQ(linhas.linhas.value(500000 + 97).value(0).toDouble(), 18);
    EXPECT_EQ(linhas.ufFilial, u"SP"_s);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFresh(f.db(), gravador.statements(), {u"CE_PRODUTOS_TRIB"_s}));
}

// A received item on the lines read ahead gets the entry procedure's outputs; an item they do
// not cover (another state) runs the procedure.
TEST(SituacaoFiscalEntrada, TheLinesReadAheadGiveTheProceduresOutputs)
{
    FiscalDatabase f;
    // Branch 0 will do here, since the procedure for received goods takes no branch.
    const invoicing::LinhasSituacaoTributaria linhas = invoicing::LinhasSituacaoTributaria::le(
        f.db(), F::kEmpresa, 0, 6102, u"MG"_s, {F::kProduto, F::kProdutoSimples});
    // The last pair asks for SP while the lines were read for MG, so it is the one that isn't
    // covered.
    const std::pair<int, QString> casos[] = {
        {F::kProduto, u"MG"_s}, {F::kProdutoSimples, u"MG"_s}, {F::kProduto, u"SP"_s}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::to_string(caso.first) + " " + caso.second.toStdString());
        const Entrada sozinho = invoicing::SP_ERP_GETSITFISCENTRPROD(f.db(), F::kEmpresa, u"6102"_s,
                                                                     caso.first, caso.second);
        const Entrada lido = invoicing::ExecutaSitFiscEntrProd(f.db(), linhas, F::kEmpresa,
                                                               u"6102"_s, caso.first, caso.second);
        comparaSaidas(saidas(sozinho), saidas(lido));
    }
}

TEST(SituacaoTributaria, TheDecreesLawChangesTheApplicationAndKeepsTheValuesWithoutIt)
{
    FiscalDatabase f;
    // The law found through the decree turns fiscal text 3 with CST 051 into text 4 with CST 020
    // and a reduction of 33.33. The ORIG outputs keep 3 and 051, and their reduction stays null
    // because the line has none.
    Situacao prc = executa(f.db(), {.branch = F::kFilialMG, .state = "MG", .decree = "46.728"});
    EXPECT_EQ(out(prc, "PCOD_LEI").toInt(), F::kLeiDecretoMG);
    EXPECT_EQ(out(prc, "PCOD_FISCAL").toInt(), 4);
    EXPECT_EQ(out(prc, "PSIT_TRIB").toString(), u"020"_s);
    EXPECT_DOUBLE_EQ(out(prc, "PRED_BC_ICMS").toDouble(), 33.33);
    EXPECT_EQ(out(prc, "PCOD_FISCAL_ORIG").toInt(), 3);
    EXPECT_EQ(out(prc, "PSIT_TRIB_ORIG").toString(), u"051"_s);
    EXPECT_TRUE(out(prc, "PRED_BC_ICMS_ORIG").isNull());

    // Another decree finds no law of this product: the line stands.
    prc = executa(f.db(), {.branch = F::kFilialMG, .state = "MG", .decree = "12.345"});
    EXPECT_TRUE(out(prc, "PCOD_LEI").isNull());
    EXPECT_EQ(out(prc, "PSIT_TRIB").toString(), u"051"_s);
}

// The tax calculator reads the same line: the rates and whether the CST carries ST agree.
TEST(SituacaoTributaria, AgreesWithTheTaxCalculator)
{
    FiscalDatabase f;
    Situacao prc = executa(f.db(), {.cfop = 6102, .treatment = F::kTratVendaFora, .state = "MG"});
    // All of these are passed by reference and filled by the calculator. They start at 0, so a
    // rate that isn't written would differ from the line's 12, 18 or 2.
    double bcSt = 0, vrSubst = 0, vrTotal = 0, bcIcms = 0, vrIcms = 0, vrPis = 0, vrCofins = 0,
           bcIpi = 0, vrIpi = 0, vrFcpSt = 0, aliqIcms = 0, aliqSt = 0, aliqIpi = 0, aliqPis = 0,
           aliqCofins = 0, aliqFcp = 0;
    ASSERT_TRUE(invoicing::CalculaSTCalculadoraImp(
        f.db(), F::kEmpresa, F::kFilialSP, F::kProduto, F::kTratVendaFora, 1, 0, u"6102"_s, u"MG"_s,
        100, 1, bcSt, vrSubst, vrTotal, bcIcms, vrIcms, vrPis, vrCofins, bcIpi, vrIpi, vrFcpSt,
        aliqIcms, aliqSt, aliqIpi, aliqPis, aliqCofins, aliqFcp, 100));
    EXPECT_DOUBLE_EQ(out(prc, "PALIQ_ICMS").toDouble(), aliqIcms);
    EXPECT_DOUBLE_EQ(out(prc, "PST_ALIQ_ICMS_INTERNA").toDouble(), aliqSt);
    EXPECT_DOUBLE_EQ(out(prc, "PPERC_FCP").toDouble(), aliqFcp);
    // mid(1) drops the origin digit: 010 becomes 10, the bare CST that the function expects.
    EXPECT_TRUE(invoicing::CSTComSubstituicaoTributaria(out(prc, "PSIT_TRIB").toString().mid(1)));
    EXPECT_GT(vrSubst, 0);
}

// An invoice header, an item being inserted and its law lines, in memory.
struct ItemNF {
    db::Dataset header, item, laws;
    // Leaves the three datasets as the functions under test expect them: a posted header, an item
    // still in insertion and an open, empty set of laws.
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
        // No invoice has the number 0, so the query brings the columns of the table and no rows.
        // The item is appended and never posted, hence nothing of it reaches the table.
        item.setSql(u"SELECT * FROM NF_LANC_ITEM WHERE COD_LANC = 0"_s);
        item.Open();
        item.Append();
        item.FieldByName(u"ITEM"_s).SetValue(1);
        item.FieldByName(u"PRODUTO"_s).SetValue(u"100"_s);
        laws.setSql(u"SELECT * FROM NF_LANC_ITEM_LEIS WHERE COD_LANC = 0"_s);
        // Unlike the item, a law line is posted by the code under test. The table and the key
        // fields tell the dataset where that row is to be written.
        laws.setUpdateTable(u"NF_LANC_ITEM_LEIS"_s);
        laws.setKeyFields(u"COD_EMP;COD_DIV;COD_LANC;ITEM"_s);
        laws.Open();
    }
    // Reads a field of the item being inserted, not of the header or of the laws.
    QVariant operator[](const char *name) const
    {
        return item.FieldByName(QLatin1String(name)).Value();
    }
};

TEST(AplicaSitTribItemNF, DeferralOfZeroIsStoredAsTheWholeIcms)
{
    FiscalDatabase f;
    Situacao prc = executa(f.db(), {.branch = F::kFilialMG, .state = "MG"});
    ItemNF nf(f.db());
    // The decree is passed empty, so no law line may appear, which the last check of this test
    // confirms.
    invoicing::AplicaSitTribItemNF(prc, nf.header, nf.item, nf.laws, QString());
    EXPECT_EQ(nf["SIT_TRIB"].toString().trimmed(), u"051"_s);
    // CST 051 defers the tax, and a percentage of 0 is taken as all of it. Whoever reads the
    // stored item finds 100 and needn't know this rule.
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
        // A new database for each case, as the law line is really written and would otherwise be
        // found again by the next one.
        FiscalDatabase f;
        // The outputs carry the law in all three cases. What varies is the decree handed to
        // AplicaSitTribItemNF, so the line depends on that argument and not on PCOD_LEI alone.
        Situacao prc = executa(f.db(), {.branch = F::kFilialMG, .state = "MG", .decree = "46.728"});
        ItemNF nf(f.db());
        invoicing::AplicaSitTribItemNF(prc, nf.header, nf.item, nf.laws,
                                       QString::fromLatin1(c.decree));
        ASSERT_EQ(nf.laws.RecordCount(), c.line ? 1 : 0) << c.decree;
        if (!c.line)
            continue;
        // Reads the law line just added, which is the only row and therefore the current one.
        const auto law = [&](const char *name) {
            return nf.laws.FieldByName(QLatin1String(name)).Value();
        };
        // The invoice's key comes from the header and the item number from the item. The product
        // is the item's text 100 stored as a number.
        EXPECT_EQ(law("COD_LANC").toInt(), 41);
        EXPECT_EQ(law("COD_DIV").toInt(), F::kFilialMG);
        EXPECT_EQ(law("ITEM").toInt(), 1);
        EXPECT_EQ(law("COD_PROD").toInt(), F::kProduto);
        EXPECT_EQ(law("COD_LEI").toInt(), F::kLeiDecretoMG);
        EXPECT_EQ(law("DECRETO").toString(), u"46.728"_s);
        // UTIL holds what is applied under the law and ORIG what the line would have given without
        // it.
        EXPECT_EQ(law("CST_UTIL").toString(), u"020"_s);
        EXPECT_EQ(law("CST_ORIG").toString(), u"051"_s);
        EXPECT_EQ(law("COD_FISCAL_UTIL").toInt(), 4);
        EXPECT_EQ(law("COD_FISCAL_ORIG").toInt(), 3);
        EXPECT_DOUBLE_EQ(law("RED_BC_ICMS_UTIL").toDouble(), 33.33);
        // The output is null and is stored as 0, because this column needs a number. The auxiliary
        // CFOP is a code and stays null.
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
    Situacao prc = executa(
        f.db(), {.cfop = 6102, .treatment = F::kTratVendaFora, .state = "MG", .redBcFe = "S"});
    db::Dataset tax(f.db());
    tax.setSql(u"SELECT * FROM PV_PED_ITEM_IMPOSTO WHERE COD_PED = 0"_s);
    tax.Open();
    tax.Append();
    // A value from before the call, so that the check for null below proves that the missing
    // factor clears the field instead of leaving 3 in it.
    tax.FieldByName(u"FATOR_QTD_TRIB"_s).SetValue(3.0);
    invoicing::AplicaSitTribItemPedido(prc, tax);
    const auto v = [&](const char *name) { return tax.FieldByName(QLatin1String(name)).Value(); };
    EXPECT_EQ(v("SIT_TRIB").toString(), u"010"_s);
    EXPECT_DOUBLE_EQ(v("ALIQ_ICMS").toDouble(), 12);
    EXPECT_DOUBLE_EQ(v("RED_BASE_ICMS").toDouble(), 10);
    // The internal ST rate of the line goes under another name here: PST_ALIQ_ICMS_INTERNA fills
    // ALIQ_ICMS_ST.
    EXPECT_DOUBLE_EQ(v("ALIQ_ICMS_ST").toDouble(), 18);
    EXPECT_DOUBLE_EQ(v("ST_PERC_MVA").toDouble(), 40);
    EXPECT_EQ(v("CFOP_AUX").toString(), u"5405"_s);
    EXPECT_EQ(v("MOD_BC_ICMS_ST").toString(), u"4"_s);
    EXPECT_TRUE(v("FATOR_QTD_TRIB").isNull()); // no factor on the line
    // A missing list value is stored as 0, whereas the missing factor above becomes null.
    EXPECT_DOUBLE_EQ(v("VR_PAUTA_ICMS_ST").toDouble(), 0);
}

// One combination of buyer, branch and treatment. An empty expected text means that no decree
// applies.
struct Decreto {
    const char *name;
    int customer;
    int branch;
    int treatment;
    const char *expected;
};

// Carries no state of its own: each case opens its own database in the test body.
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
    // value() gives an empty text for a product that isn't in the hash, so this holds for the
    // cases without a decree whether or not the product has an entry.
    EXPECT_EQ(decretos.value(F::kProduto), QString::fromLatin1(c.expected)) << c.name;
    EXPECT_FALSE(decretos.contains(F::kProdutoSimples)) << c.name;
}

// The first case meets every condition and gets the decree. Each of the others lacks one of them:
// the size of the company, the state, the incentive under the treatment, or the customer's law.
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
    // The request below is the one that gives 46.728 in the first case above, so the empty answer
    // can only come from this flag.
    f.db().exec(u"UPDATE NF_INCENTIVO_FISCAL_PROD SET ATIVO = 'N'"_s);
    EXPECT_EQ(invoicing::RetornaDecretoIncentivoFiscal(f.db(), F::kEmpresa, F::kFilialMG,
                                                       F::kTratVendaEstado, F::kClienteEppMG,
                                                       F::kProduto),
              QString());
}

TEST(ContaContabil, TheTaxLinesAccountOrNoRow)
{
    FiscalDatabase f;
    const db::RowSet rows = invoicing::PRC_ERP_RETORNA_CONTA_CONTABIL(
        f.db(), F::kEmpresa, F::kProduto, u"5102"_s, u"SP"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"CONTA_CONTABIL"_s).toString(), u"3.1.01.001"_s);
    // The MG line exists, but without an account it yields no row at all instead of a row with a
    // null, so a caller has to test for an empty set before reading row 0.
    EXPECT_TRUE(invoicing::PRC_ERP_RETORNA_CONTA_CONTABIL(f.db(), F::kEmpresa, F::kProduto,
                                                          u"6102"_s, u"MG"_s)
                    .isEmpty());
}

} // namespace
