/*
 * Exercises the rules behind the product window: list search, defaults for new and altered
 * records, the assembled description and the fiscal auto-fill. Tests that need data build their
 * own Fixture, so rows and pending edits do not pass from one test to another. The rule functions
 * work on a dataset handed to them, and the tests read its fields back from the current record.
 * Whether that dataset is browsing, editing or inserting is part of the input, as some rules must
 * refuse to act outside editing. Questions to the user go through ScriptedMessages, whose answer
 * is queued before the call that asks.
 */
#include "catalogue/product_window_rules.h"

#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: 10 "ARROZ BRANCO 5KG" (EAN 7891000000017, auxiliary 17891000000014 and
// 27891000000011, both containing "789100000001"), 20 "AÇÚCAR CRISTAL 1KG" (EAN 7892000000016,
// display code "ACU-1"), 30 "FEIJAO 1KG" without EAN. Company 2: 40 "ARROZ BRANCO 5KG" with EAN
// 7891000000017 and the auxiliary 7899999000011. Goods group 5 of company 1 carries tax data.
struct Fixture {
    // Member order matters: members are initialised in declaration order, so the database exists
    // before the reference to it and the dataset built on it, and they are destroyed in reverse.
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema}};
    db::Database &db = t.db();
    db::Dataset produtos{db};

    Fixture()
    {
        // TIPO_INF_FISC decides where the auto-fill writes: product 10 with '0' gets the values in
        // its own columns, product 20 with '1' in its fiscal line. Product 30 has neither bar code
        // nor group, which serves the cases where something is absent.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PROCODBAR,"
                " COD_PROD_STRING, GRUPO, TIPO_INF_FISC) VALUES"
                " (1, 10, 'ARROZ BRANCO 5KG', '7891000000017', NULL, 5, '0'),"
                " (1, 20, 'AÇÚCAR CRISTAL 1KG', '7892000000016', 'ACU-1', 5, '1'),"
                " (1, 30, 'FEIJAO 1KG', NULL, NULL, NULL, '0'),"
                " (2, 40, 'ARROZ BRANCO 5KG', '7891000000017', NULL, NULL, '0')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS_COD_BARRAS (COD_EMP, COD_PROD, COD_BARRAS, FATOR, UNID)"
                " VALUES (1, 10, '17891000000014', 12, 'CX'), (1, 10, '27891000000011', 6, 'FD'),"
                " (2, 40, '7899999000011', 1, 'UN')"_s);
        // Both companies use group number 5 with different figures, so a lookup that ignored the
        // company could return 1 where 33.33 or 18 is expected.
        db.exec(u"INSERT INTO CE_GRUPOS (COD_EMP, COD_GRUPO, DESCRICAO, BASEICMS, ICMS,"
                " COD_FISCAL, IPI, IVA_ST) VALUES (1, 5, 'CEREAIS', 33.33, 18, 7, 5, 40),"
                " (2, 5, 'OUTRA EMPRESA', 1, 1, 1, 1, 1)"_s);
    }

    // Keeps the order and any repeats of the result set, so callers can check sorting and
    // duplicates. It leaves the cursor at the end.
    QList<int> codes()
    {
        QList<int> result;
        for (produtos.First(); !produtos.Eof(); produtos.Next())
            result << produtos.FieldByName(u"COD_PROD"_s).AsInteger();
        return result;
    }

    // The product opened and put into editing, as Alter leaves it.
    void edit(int code)
    {
        // Closing first lets one test call this repeatedly on the same dataset. The query filters
        // by product code alone, which is enough because the seeded codes do not repeat between
        // companies.
        produtos.Close();
        produtos.setSql(u"SELECT * FROM CE_PRODUTOS WHERE COD_PROD = ?"_s);
        produtos.setParams({code});
        produtos.Open();
        produtos.Edit();
    }

    // Reads the current record, including values not yet posted; the tests here check what a rule
    // wrote without posting it.
    QVariant value(const char *name)
    {
        return produtos.FieldByName(QString::fromUtf8(name)).Value();
    }
};

// One row of the search table. With ordered false the result is sorted before the comparison, so
// expected must then be in ascending order.
struct SearchCase {
    const char *name;
    OpcaoPesquisaProduto opcao;
    bool semelhanca;
    QString texto;
    QList<int> expected; // sorted when the search has no order
    bool ordered;
};

TEST(ProductWindowRules, ListSearchByCodeDescriptionAndBarCode)
{
    using O = OpcaoPesquisaProduto;
    // Likeness on "0" finds "10" and "30" but not product 20, whose display code "ACU-1" has no
    // zero. "789100000001" occurs in the main code and both auxiliary codes of product 10, so a
    // search that returned one row per matching code would give 10 three times.
    const QList<SearchCase> cases = {
        {"display code equal", O::Codigo, false, u"10"_s, {10}, true},
        {"alphanumeric display code", O::Codigo, false, u"acu-1"_s, {20}, true},
        {"internal code hidden behind the alphanumeric one", O::Codigo, false, u"20"_s, {}, true},
        {"code by likeness", O::Codigo, true, u"0"_s, {10, 30}, true},
        {"description equal, other company left out",
         O::Descricao,
         false,
         u"ARROZ BRANCO 5KG"_s,
         {10},
         true},
        {"description equal needs the whole text", O::Descricao, false, u"ARROZ"_s, {}, true},
        {"description by likeness, ordered", O::Descricao, true, u"1kg"_s, {20, 30}, true},
        {"description ignores case and accents", O::Descricao, true, u"acucar"_s, {20}, true},
        {"main bar code", O::CodigoBarras, false, u"7892000000016"_s, {20}, false},
        {"auxiliary bar code", O::CodigoBarras, false, u"27891000000011"_s, {10}, false},
        {"main and two auxiliary codes match: listed once",
         O::CodigoBarras,
         true,
         u"789100000001"_s,
         {10},
         false},
        {"another company's auxiliary code", O::CodigoBarras, false, u"7899999000011"_s, {}, false},
        {"bar code equal needs the whole code", O::CodigoBarras, false, u"789100"_s, {}, false},
        {"quote in the text is only a value", O::Descricao, true, u"' OR '1'='1"_s, {}, true},
    };
    Fixture f;
    for (const SearchCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The leading false asks for a filtered search and the final 1 is the company. All cases
        // share one dataset, so each call must fully replace the query of the case before it.
        ExecutaPesquisaProdutos(f.produtos, {false, c.opcao, c.semelhanca, c.texto, 1});
        QList<int> got = f.codes();
        // Sorting does not remove repeats, so a product listed twice still fails the comparison.
        if (!c.ordered)
            std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected);
    }
}

TEST(ProductWindowRules, AllProductsListsTheCurrentCompanyOnly)
{
    Fixture f;
    // No code in the seed contains "x"; getting all three products shows that the first flag
    // overrides the option and the text. Product 40 stays out because it belongs to company 2.
    ExecutaPesquisaProdutos(f.produtos, {true, OpcaoPesquisaProduto::Codigo, false, u"x"_s, 1});
    EXPECT_EQ(f.codes(), (QList<int>{10, 20, 30}));
}

TEST(ProductWindowRules, NewProductDefaults)
{
    Fixture f;
    // The condition is never true, so the query yields the columns without a row, and Append then
    // starts a blank record.
    f.produtos.setSql(u"SELECT * FROM CE_PRODUTOS WHERE 1 = 0"_s);
    f.produtos.Open();
    f.produtos.Append();
    // These two values are set beforehand to tell clearing from keeping: the deactivation date
    // must go, while the price must survive as long as prices per branch are off.
    f.produtos.FieldByName(u"DT_DESATIVACAO"_s).SetValue(QDateTime(QDate(2024, 1, 2), QTime(8, 0)));
    f.produtos.FieldByName(u"VR_VENDA"_s).SetValue(9.5);
    AplicaPadroesNovoProduto(f.produtos, 3, false, false);

    const QList<std::pair<const char *, QVariant>> expected = {
        {"INTEGRADO_ECOMM", u"N"_s},
        {"COD_EMP", 3},
        {"COD_PROD", 0},
        {"TIPO", u"P"_s},
        {"INC_ICM", u"S"_s},
        {"ESTOQUE", 0},
        {"EST_MAX", 0},
        {"EST_MIN", 0},
        {"SITTRIBUT", u"00"_s},
        {"ICMS", 0},
        {"BASEICMS", 0},
        {"TIPO_INF_FISC", u"1"_s},
        {"FAT_OBRGMULTUNDSAUX", u"N"_s},
        {"TIPO_ITEM", u"00"_s},
        {"PERC_TOLERANCIA_MAX", 0},
        {"TIPO_LOTE_DANFE", 0},
        {"OBG_LOTE_VALIDADE_MANUAL", u"S"_s},
        {"FATOR_PCUBADO", 300},
        {"TIPO_UN_PCUBADO", 0},
        {"FRANQUIA_ENVIA", u"N"_s},
        {"FRANQUIA_ALTERA_PRECO", u"N"_s},
    };
    for (const auto &[name, value] : expected) {
        SCOPED_TRACE(name);
        // Both sides are compared as text, so one table can hold numbers and strings whatever the
        // column type.
        EXPECT_EQ(f.produtos.FieldByName(QString::fromUtf8(name)).AsString(), value.toString());
    }
    EXPECT_TRUE(f.value("DT_DESATIVACAO").isNull());
    EXPECT_DOUBLE_EQ(f.value("VR_VENDA").toDouble(), 9.5); // prices per branch off: kept

    // Prices per branch: purchase value, margin and sale value start at 0.
    AplicaPadroesNovoProduto(f.produtos, 3, false, true);
    for (const char *name : {"VR_COMPRA", "LUCRO", "VR_VENDA"})
        EXPECT_EQ(f.value(name).toDouble(), 0.0) << name;
}

TEST(ProductWindowRules, NewCopyKeepsTheCopiedValues)
{
    Fixture f;
    f.produtos.setSql(u"SELECT * FROM CE_PRODUTOS WHERE 1 = 0"_s);
    f.produtos.Open();
    f.produtos.Append();
    f.produtos.FieldByName(u"COD_EMP"_s).SetValue(1);
    f.produtos.FieldByName(u"TIPO_INF_FISC"_s).SetValue(u"0"_s);
    f.produtos.FieldByName(u"INTEGRADO_ECOMM"_s).SetValue(u"S"_s);
    // The third argument marks a copy. Company 3 is passed although the record holds 1, so an
    // overwritten company would show. Only the e-commerce flag is expected to change here, from
    // "S" to "N"; FATOR_PCUBADO stays null instead of taking the default 300.
    AplicaPadroesNovoProduto(f.produtos, 3, true, false);
    EXPECT_EQ(f.value("INTEGRADO_ECOMM").toString(), u"N"_s);
    EXPECT_EQ(f.value("COD_EMP").toInt(), 1);
    EXPECT_EQ(f.value("TIPO_INF_FISC").toString().trimmed(), u"0"_s);
    EXPECT_TRUE(f.value("FATOR_PCUBADO").isNull());
}

TEST(ProductWindowRules, AlterStampsDateUserAndTaxSituation)
{
    Fixture f;
    f.edit(10);
    // Starts from "60" so that the expected "00" can only come from the rule.
    f.produtos.FieldByName(u"SITTRIBUT"_s).SetValue(u"60"_s);
    // The time is passed in rather than read from the clock, which allows an exact comparison.
    const QDateTime now(QDate(2025, 3, 4), QTime(10, 11, 12));
    AplicaPadroesAlteracaoProduto(f.produtos, now, u"MARIA"_s);
    EXPECT_EQ(f.produtos.FieldByName(u"DT_ALTERA"_s).AsDateTime(), now);
    EXPECT_EQ(f.value("USUARIO").toString().trimmed(), u"MARIA"_s);
    EXPECT_EQ(f.value("SITTRIBUT").toString(), u"00"_s);
}

TEST(ProductWindowRules, BuiltDescription)
{
    struct Case {
        const char *name;
        QString grupo, tipo, embalagem, marca, expected;
    };
    // The left part always fills 37 characters and the brand follows, cut to 15. "GRAOS PCT 5KG"
    // has 13 characters, so 24 blanks are added. In the third case 30 letters plus " TIPO " make
    // 36, leaving room for just the "E" of the packaging.
    const QList<Case> cases = {
        {"no type: padded to 37, brand cut to 15", u"GRAOS"_s, QString(), u"PCT 5KG"_s,
         u"MARCA COM VINTE E DOIS"_s,
         u"GRAOS PCT 5KG"_s + QString(24, QLatin1Char(' ')) + u"MARCA COM VINTE"_s},
        {"type between group and packaging, texts trimmed", u" GRAOS "_s, u" TIPO1 "_s, u"CX"_s,
         u"BOA"_s, u"GRAOS TIPO1 CX"_s.leftJustified(37, QLatin1Char(' ')) + u"BOA"_s},
        {"left part cut to 37", QString(30, QLatin1Char('G')), u"TIPO"_s, u"EMBALAGEM"_s, u"M"_s,
         QString(30, QLatin1Char('G')) + u" TIPO "_s + u"E"_s + u"M"_s},
        {"no packaging: trailing blank trimmed then padded", u"GRAOS"_s, QString(), QString(),
         QString(), u"GRAOS"_s.leftJustified(37, QLatin1Char(' '))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MontaDescricaoProduto(c.grupo, c.tipo, c.embalagem, c.marca), c.expected);
    }
    // 37 for the left part plus 15 for the brand gives the longest possible result.
    EXPECT_EQ(
        MontaDescricaoProduto(u"GRAOS"_s, QString(), u"PCT 5KG"_s, u"MARCA COM VINTE E DOIS"_s)
            .size(),
        52);
}

TEST(ProductWindowRules, BuiltDescriptionOnlyWhenNotTypedAndEditing)
{
    Fixture f;
    f.produtos.setSql(u"SELECT * FROM CE_PRODUTOS WHERE COD_PROD = 10"_s);
    f.produtos.Open();
    // Each refusal fails on one condition only: here the flag "N" would allow the change but the
    // dataset is browsing, and after Edit the flag "S" blocks it. The description is checked
    // before the successful call, since that call replaces it.
    EXPECT_FALSE(AtualizaDescricaoMontada(f.produtos, u"N"_s, u"G"_s, {}, u"E"_s, u"M"_s));
    f.produtos.Edit();
    EXPECT_FALSE(AtualizaDescricaoMontada(f.produtos, u"S"_s, u"G"_s, {}, u"E"_s, u"M"_s));
    EXPECT_EQ(f.value("DESCRICAO").toString(), u"ARROZ BRANCO 5KG"_s);
    EXPECT_TRUE(AtualizaDescricaoMontada(f.produtos, u"N"_s, u"G"_s, {}, u"E"_s, u"M"_s));
    EXPECT_EQ(f.value("DESCRICAO").toString(),
              u"G E"_s.leftJustified(37, QLatin1Char(' ')) + u"M"_s);
}

// Compared in full, including the carriage return and the literal percent signs, so any change of
// wording in the question must be repeated here.
const QString kPergunta =
    u"Confirma preenchimento automático das informações fiscais: \r% ICMS, % Red. ICMS, Texto "
    u"Fiscal e IPI, tendo como base as informações do cadastro de mercadorias?"_s;

TEST(ProductWindowRules, AutoFillSummaryModelTakesTheGroupTaxData)
{
    Fixture f;
    ScriptedMessages boxes;
    // Has no SQL and is never opened: for a product with TIPO_INF_FISC '0' the auto-fill must
    // manage without the fiscal lines.
    db::Dataset linhas{f.db};
    f.edit(10);
    boxes.answerYes();
    EXPECT_EQ(PreenchimentoAutomaticoFiscal(f.db, f.produtos, linhas, 1),
              ResultadoPreenchimento::Preenchido);
    // Comparing the whole list also proves that the question was the only message shown.
    EXPECT_EQ(boxes.texts(), QStringList{kPergunta});
    EXPECT_DOUBLE_EQ(f.value("BASEICMS").toDouble(), 33.33);
    EXPECT_DOUBLE_EQ(f.value("ICMS").toDouble(), 18);
    EXPECT_EQ(f.value("COD_FISCAL").toInt(), 7);
    EXPECT_DOUBLE_EQ(f.value("IPI").toDouble(), 5);
    EXPECT_DOUBLE_EQ(f.value("IVA_ST").toDouble(), 40);
    EXPECT_FALSE(linhas.Active());
}

TEST(ProductWindowRules, AutoFillDetailedModelFillsTheCurrentFiscalLine)
{
    Fixture f;
    f.db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS)"
              " VALUES (1, 20, '5102', 'SP', 12)"_s);
    db::Dataset linhas{f.db};
    linhas.setSql(u"SELECT * FROM CE_PRODUTOS_TRIB WHERE COD_EMP = 1 AND COD_PROD = 20"_s);
    // The line is left browsing on purpose; the auto-fill has to put it into editing itself and
    // leaves the change pending.
    linhas.Open();
    ScriptedMessages boxes;
    f.edit(20);
    boxes.answerYes();
    EXPECT_EQ(PreenchimentoAutomaticoFiscal(f.db, f.produtos, linhas, 1),
              ResultadoPreenchimento::Preenchido);
    EXPECT_EQ(linhas.State(), db::DatasetState::Edit);
    const auto line = [&](const char *name) {
        return linhas.FieldByName(QString::fromUtf8(name)).Value();
    };
    // The group's columns go to differently named ones here: BASEICMS to RED_BC_ICMS, ICMS to
    // ALIQ_ICMS and IPI to ALIQ_IPI. The rate of 12 inserted above must give way to the group's
    // 18.
    EXPECT_DOUBLE_EQ(line("RED_BC_ICMS").toDouble(), 33.33);
    EXPECT_DOUBLE_EQ(line("ALIQ_ICMS").toDouble(), 18);
    EXPECT_EQ(line("COD_FISCAL").toInt(), 7);
    EXPECT_DOUBLE_EQ(line("ALIQ_IPI").toDouble(), 5);
    EXPECT_DOUBLE_EQ(line("IVA_ST").toDouble(), 40);
    EXPECT_TRUE(f.value("ICMS").isNull()); // the product's own columns untouched
}

TEST(ProductWindowRules, AutoFillRefusedOrWithoutGroupChangesNothing)
{
    Fixture f;
    db::Dataset linhas{f.db};
    ScriptedMessages boxes;

    f.edit(10);
    boxes.answerNo();
    EXPECT_EQ(PreenchimentoAutomaticoFiscal(f.db, f.produtos, linhas, 1),
              ResultadoPreenchimento::NaoConfirmado);
    // No has to be the default button, since agreeing overwrites tax data. The ICMS column is null
    // in the seed, so finding it null afterwards shows that nothing was written.
    EXPECT_EQ(boxes.last().defaultButton, MessageButton::No);
    EXPECT_TRUE(f.value("ICMS").isNull());

    f.edit(30); // no goods group
    boxes.answerYes();
    EXPECT_EQ(PreenchimentoAutomaticoFiscal(f.db, f.produtos, linhas, 1),
              ResultadoPreenchimento::SemMercadoria);
    EXPECT_EQ(boxes.last().text, u"Mercadoria não selecionada para este produto !"_s);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_TRUE(f.value("ICMS").isNull());

    f.edit(10); // group 5 looked up in another company: none
    boxes.answerYes();
    // Group 5 exists for companies 1 and 2 only, so company 9 ends in the same result as a product
    // without a group.
    EXPECT_EQ(PreenchimentoAutomaticoFiscal(f.db, f.produtos, linhas, 9),
              ResultadoPreenchimento::SemMercadoria);

    f.produtos.Cancel(); // browsing: no question at all
    // The messages pile up over the whole test, so the count before the call is the reference for
    // showing that no further one appeared.
    const auto asked = boxes.texts().size();
    EXPECT_EQ(PreenchimentoAutomaticoFiscal(f.db, f.produtos, linhas, 1),
              ResultadoPreenchimento::ForaDeEdicao);
    EXPECT_EQ(boxes.texts().size(), asked);
}

} // namespace
