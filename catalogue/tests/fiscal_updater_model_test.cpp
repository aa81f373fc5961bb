/*
 * Exercises the loading and checking half of the fiscal updater, from reading a model product to
 * building the rows that a run will write. Tests that need tables build their own Fixture, so data
 * changed in one test does not reach another. Model rows come from carregaModelo; for a total copy
 * they pass on through carregaLinhasModelo, while the other operations turn the typed fields into
 * one work row in avancaPasso2. The CST checks rewrite the fields they are given, so the tests
 * look at the fields after the call as well as at the returned failure.
 */
#include "catalogue/fiscal_updater_model.h"

#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: product 10 of the summary model; product 20 of the detailed model with lines
// 5102/SP (no PIS/COFINS of its own: the product's 06 applies) and 6102/RJ (IPI by pauta).
// Company 2 also has a product 20 with a line 5405/MG, and a product 30 only it owns. Fiscal
// texts 1001 and 100 belong to company 1, 7 to company 2. The CST map sends the issuer's PIS
// 01 to the own 50 (taxed) and 06 to 73 (untaxed); IPI 50 to 00 (taxed), 53 to 03 (untaxed).
struct Fixture {
    // Must stay declared before db: members are initialised in declaration order, and db binds to
    // what t.db() returns.
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        // Product 20 exists in both companies under the same code, so a lookup by COD_PROD without
        // COD_EMP would mix their data and break the row counts below.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, TIPO_INF_FISC, ICMS,"
                " BASEICMS, IVA_ST, COD_FISCAL, ORIG_MERC, CST_PIS, ALIQ_PIS, CST_COFINS,"
                " ALIQ_COFINS, CST_IPI, IPI, ALIQ_ICMS_INTERNA, PERC_FCP, COD_ENQUAD_IPI) VALUES"
                " (1, 10, 'ARROZ', '0', 18, 10, 35, 1001, '0', '01', 1.65, '01', 7.6, '50', 5,"
                "  17, 2, '999'),"
                " (1, 20, 'FEIJAO', '1', 0, 0, 0, 1001, '1', '06', 0, '06', 0, '53', 0, 12, 1,"
                "  '301'),"
                " (2, 20, 'OUTRA EMPRESA', '1', 0, 0, 0, 7, '0', '01', 1, '01', 1, '50', 1, 0,"
                "  0, '999'),"
                " (2, 30, 'SO DA EMPRESA 2', '0', 7, 0, 0, 7, '0', '01', 1, '01', 1, '50', 1, 0,"
                "  0, '999')"_s);
        // The 5102/SP line mixes both situations: its PIS and COFINS are NULL, but its IPI is its
        // own 50 at 10, against 53 at 0 on the product. One row therefore shows fall-back and
        // override together.
        db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS,"
                " RED_BC_ICMS, COD_FISCAL, CST_PIS, ALIQ_PIS, CST_COFINS, ALIQ_COFINS, CST_IPI,"
                " ALIQ_IPI, VLR_PAUTA_IPI, UNID_TRIB, FATOR_QTD_TRIB, ORIGEM_MERC, MOD_BC_ICMS)"
                " VALUES"
                " (1, 20, '5102', 'SP', 12, 0, 1001, NULL, NULL, NULL, NULL, '50', 10, 0, NULL,"
                "  NULL, '0', '3'),"
                " (1, 20, '6102', 'RJ', 7, 0, 100, '01', 1.65, '01', 7.6, '50', 0, 1.5, 'CX',"
                "  12, '0', '3'),"
                " (2, 20, '5405', 'MG', 18, 0, 7, '01', 1, '01', 1, '50', 1, 0, NULL, NULL, '0',"
                "  '3')"_s);
        // Code 100 is the beginning of 1001, so a lookup that matched part of the code could
        // return the wrong text.
        db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO) VALUES"
                " (1, 1001, 'TRIBUTADO INTEGRALMENTE'), (1, 100, 'CEM'), (2, 7, 'OUTRA')"_s);
        // The map is used in both directions: 01 becomes 50 on an entry, and 50 goes back to 01 on
        // an exit. TRIBUTADA decides whether a rate must be present or absent.
        db.exec(u"INSERT INTO CE_DE_PARA_CST (IMPOSTO, CST_DE, CST_PARA, TRIBUTADA) VALUES"
                " ('PIS/COFINS', '01', '50', 'S'), ('PIS/COFINS', '06', '73', 'N'),"
                " ('IPI', '50', '00', 'S'), ('IPI', '53', '03', 'N')"_s);
    }

    // Loads as company 1. Without cfop and uf the detailed product 20 gives both of its lines;
    // with 6102 and RJ it gives that single line.
    QList<LinhaAtualizador> modelo(OperacaoFiscal op, const QString &codigo,
                                   const QString &cfop = QString(), const QString &uf = QString())
    {
        ModeloAtualizador m;
        m.codigo = codigo;
        return carregaModelo(db, 1, op, m, cfop, uf);
    }
};

// Fields that pass every step-2 check of operations 0 and 1.
CamposPasso2 camposValidos()
{
    // Values are text as typed, with a decimal comma. Fields not set here, such as cest, pautaIpi,
    // fatorQtdTrib and unidTrib, stay as a new CamposPasso2 has them, and the cases below fill
    // them where they matter.
    CamposPasso2 c;
    c.cfop = u"5102"_s;
    c.uf = u"SP"_s;
    c.codFiscal = u"1001"_s;
    c.icms = u"18,00"_s;
    c.cstPis = u"01"_s;
    c.aliqPis = u"1,65"_s;
    c.cstCofins = u"01"_s;
    c.aliqCofins = u"7,60"_s;
    c.cstIpi = u"50"_s;
    c.ipi = u"5,00"_s;
    return c;
}

// Takes the typed code and the numeric code from the same text. A test that later changes
// modelo.codigo leaves codProdModelo as it was, so a "missing model" failure then comes from the
// text alone.
ContextoPasso2 contexto(OperacaoFiscal op, const QString &codigo = u"10"_s)
{
    ContextoPasso2 c;
    c.operacao = op;
    c.modelo.codigo = codigo;
    c.codProdModelo = codigo.toInt();
    // With "0" the context describes a summary model; the UF validity case has to switch this to
    // "1" to get its message.
    c.tipoInfFiscModelo = u"0"_s;
    return c;
}

} // namespace

TEST(FiscalUpdaterModel, SummaryModelGivesTheProductsOwnData)
{
    Fixture f;
    const auto rows = f.modelo(OperacaoFiscal::CriarNova, u"10"_s);
    ASSERT_EQ(rows.size(), 1);
    const LinhaAtualizador &r = rows.first();
    EXPECT_EQ(r.value(u"DESCRICAO"_s).toString(), u"ARROZ"_s);
    // A summary model has no fiscal line behind it, so there is no CFOP to report and the value
    // reads as empty.
    EXPECT_EQ(r.value(u"CFOP"_s).toString(), QString());
    EXPECT_DOUBLE_EQ(r.value(u"ICMS"_s).toDouble(), 18.0);
    EXPECT_DOUBLE_EQ(r.value(u"ST_PERC_MVA"_s).toDouble(), 35.0); // the product's IVA_ST
    // The product's 35 travels under ST_PERC_MVA, the name the work rows use, and IVA_ST itself
    // comes back as 0. Reading the margin from IVA_ST would lose it.
    EXPECT_DOUBLE_EQ(r.value(u"IVA_ST"_s).toDouble(), 0.0);
    EXPECT_EQ(r.value(u"CST_IPI"_s).toString(), u"50"_s);
    EXPECT_EQ(r.value(u"COD_ENQUAD_IPI"_s).toString(), u"999"_s);
    EXPECT_EQ(r.value(u"TIPO_INF_FISC"_s).toString(), u"0"_s);
    EXPECT_EQ(r.value(u"COD_FISCAL"_s).toInt(), 1001);
}

TEST(FiscalUpdaterModel, DetailedModelReadsOnlyTheCompanysLinesWithFallBack)
{
    Fixture f;
    const auto rows = f.modelo(OperacaoFiscal::Copiar, u"20"_s);
    ASSERT_EQ(rows.size(), 2); // company 2's 5405/MG is not a model line
    EXPECT_EQ(rows[0].value(u"CFOP"_s).toString(), u"5102"_s);
    EXPECT_EQ(rows[0].value(u"UF"_s).toString(), u"SP"_s);
    EXPECT_EQ(rows[0].value(u"CST_PIS"_s).toString(), u"06"_s); // the product's
    // The line's own 10 wins over the product's 0, since fall-back applies where the line has no
    // value.
    EXPECT_DOUBLE_EQ(rows[0].value(u"IPI"_s).toDouble(), 10.0);
    // The seeded line gives no COD_ENQUAD_IPI, so the product's 301 is taken.
    EXPECT_EQ(rows[0].value(u"COD_ENQUAD_IPI"_s).toString(), u"301"_s);
    EXPECT_EQ(rows[0].value(u"TIPO_INF_FISC"_s).toString(), u"1"_s);
    EXPECT_EQ(rows[1].value(u"CFOP"_s).toString(), u"6102"_s);
    EXPECT_DOUBLE_EQ(rows[1].value(u"VLR_PAUTA_IPI"_s).toDouble(), 1.5);
    EXPECT_EQ(rows[1].value(u"UNID_TRIB"_s).toString(), u"CX"_s);

    const auto filtered = f.modelo(OperacaoFiscal::CriarNova, u"20"_s, u"6102"_s, u"RJ"_s);
    ASSERT_EQ(filtered.size(), 1);
    // 100 is the line's own fiscal text; the product itself carries 1001, so the line takes
    // precedence here too.
    EXPECT_EQ(filtered[0].value(u"COD_FISCAL"_s).toInt(), 100);
    // A 5405/MG line does exist for product 20, but in company 2, so company 1 must get an empty
    // list.
    EXPECT_TRUE(f.modelo(OperacaoFiscal::CriarNova, u"20"_s, u"5405"_s, u"MG"_s).isEmpty());
}

TEST(FiscalUpdaterModel, TotalCopyTakesTheLinesOwnColumnsInCfopOrder)
{
    Fixture f;
    const auto rows = f.modelo(OperacaoFiscal::CopiaTotal, u"20"_s);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(u"CFOP"_s).toString(), u"5102"_s);
    // The line's PIS CST is NULL and stays empty, where Copiar gave the product's 06 for the same
    // line. Comparing with QString() accepts null and empty alike, because Qt treats them as
    // equal.
    EXPECT_EQ(rows[0].value(u"CST_PIS"_s).toString(), QString()); // no fall-back
    EXPECT_EQ(rows[0].value(u"COD_ENQUAD_IPI"_s).toString(), QString());
}

TEST(FiscalUpdaterModel, AnotherCompanysProductIsNoModel)
{
    Fixture f;
    EXPECT_TRUE(produtoDaEmpresa(f.db, 1, 10));
    // Product 30 is in the table, so the answer has to depend on the company and not merely on the
    // product's existence.
    EXPECT_FALSE(produtoDaEmpresa(f.db, 1, 30));
    EXPECT_TRUE(f.modelo(OperacaoFiscal::Copiar, u"30"_s).isEmpty());
}

TEST(FiscalUpdaterModel, FiscalTextComparesTheWholeCode)
{
    Fixture f;
    EXPECT_EQ(DescricaoTextoFiscal(f.db, 1, 1001), u"1001 - TRIBUTADO INTEGRALMENTE"_s);
    EXPECT_EQ(DescricaoTextoFiscal(f.db, 1, 100), u"100 - CEM"_s);
    EXPECT_EQ(DescricaoTextoFiscal(f.db, 1, 7), QString()); // company 2's
    // 1000 has no row but shares digits with both 100 and 1001; an unknown code gives an empty
    // text, without the "code - " part.
    EXPECT_EQ(DescricaoTextoFiscal(f.db, 1, 1000), QString());
}

TEST(FiscalUpdaterModel, PisCstIsTranslatedByTheCfopsDirection)
{
    Fixture f;
    struct Case {
        bool visiveis;
        QString est;
        QString cst;
        QString aliq;
        QString esperado;
    };
    const Case cases[] = {
        {true, u"S"_s, u"50"_s, u"1,65"_s, u"01"_s}, // exit: back to the issuer's code
        {true, u""_s, u"50"_s, u"1,65"_s, u"01"_s},  // no CFOP chosen counts as exit
        {true, u"E"_s, u"01"_s, u"1,65"_s, u"50"_s}, // entry: forward to the own code
        {true, u"S"_s, u"49"_s, u"0"_s, u"49"_s},    // no map row: kept
        {false, u"S"_s, u"50"_s, u"1,65"_s, u"50"_s}, // CFOP/UF hidden: not translated
    };
    for (const Case &c : cases) {
        // The fields are built anew for each case because verificaCstPis writes the translated CST
        // back into them.
        CamposPasso2 campos;
        campos.cstPis = c.cst;
        campos.aliqPis = c.aliq;
        ContextoPasso2 ctx = contexto(OperacaoFiscal::CriarNova);
        ctx.cfopUfVisiveis = c.visiveis;
        ctx.estCfop = c.est;
        // No case may fail, so a changed CST is seen to come from translation. For 50 with 1,65 on
        // an exit, the code becomes 01, which is taxed, and the non-zero rate then fits it.
        EXPECT_FALSE(verificaCstPis(f.db, campos, ctx).has_value()) << c.cst.toStdString();
        EXPECT_EQ(campos.cstPis, c.esperado) << c.cst.toStdString();
    }
}

TEST(FiscalUpdaterModel, CstChecksAgainstTheRate)
{
    Fixture f;
    struct Case {
        QString cst;
        QString aliq;
        QString mensagem; // empty: passes
        CampoPasso2 foco;
    };
    // The map decides what fits: 01 is a taxed code, so an empty rate, read as zero, fails on the
    // exit message. 73 is the untaxed counterpart of 06, so 1,00 fails on the entry message while
    // an empty rate passes.
    const Case cases[] = {
        {u""_s, u"1"_s, u"Informe uma CST de PIS válida!"_s, CampoPasso2::CstPis},
        {u"00"_s, u"1"_s, u"Informe uma CST de PIS válida!"_s, CampoPasso2::CstPis},
        {u"01"_s, u""_s,
         u"Situação Tributária de Saída do PIS não condiz com a alíquota, reveja o lançamento "
         "do item antes de continuar!"_s,
         CampoPasso2::AliqPis},
        {u"73"_s, u"1,00"_s,
         u"Situação Tributária de Entrada do PIS não condiz com a alíquota, reveja o "
         "lançamento do item antes de continuar!"_s,
         CampoPasso2::AliqPis},
        {u"73"_s, u""_s, QString(), CampoPasso2::Nenhum},
        {u"01"_s, u"1,65"_s, QString(), CampoPasso2::Nenhum},
    };
    for (const Case &c : cases) {
        CamposPasso2 campos;
        campos.cstPis = c.cst;
        campos.aliqPis = c.aliq;
        const auto falha = verificaCstPis(f.db, campos, contexto(OperacaoFiscal::CriarNova));
        EXPECT_EQ(falha ? falha->mensagem : QString(), c.mensagem) << c.cst.toStdString();
        // The focus is compared on failure alone; in the passing rows Nenhum merely fills the
        // column.
        if (falha) {
            EXPECT_EQ(falha->foco, c.foco);
        }
        // The rate is normalised even when the check fails, including the failure on an empty CST,
        // so the caller's field never stays blank after this call.
        EXPECT_FALSE(campos.aliqPis.isEmpty()); // an empty rate becomes "0,00"
    }

    CamposPasso2 cofins;
    // COFINS shares the map rows of PIS, so 01 is taxed here as well and a rate of "0" fails, with
    // the message naming COFINS.
    cofins.cstCofins = u"01"_s;
    cofins.aliqCofins = u"0"_s;
    const auto fc = verificaCstCofins(f.db, cofins, contexto(OperacaoFiscal::CriarNova));
    ASSERT_TRUE(fc);
    EXPECT_EQ(fc->mensagem, u"Situação Tributária de Saída do COFINS não condiz com a alíquota, "
                            "reveja o lançamento do item antes de continuar!"_s);
}

TEST(FiscalUpdaterModel, IpiCheckUsesTheRateOrThePauta)
{
    Fixture f;
    CamposPasso2 c;
    c.cstIpi = u"XX"_s;
    auto falha = verificaCstIpi(f.db, c, contexto(OperacaoFiscal::CriarNova));
    // Must be an assertion that stops the test: the next line dereferences the optional, which is
    // undefined when it is empty.
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->mensagem, u"Informe uma CST de IPI válida!"_s);
    // Both amounts are filled with zero although the unknown code XX already makes the check fail.
    EXPECT_EQ(c.ipi, u"0,00"_s);
    EXPECT_EQ(c.pautaIpi, u"0,00"_s);

    // Taxed exit code 50 with a rate of 0 fails; by pauta the pauta is what counts.
    c.cstIpi = u"50"_s;
    c.ipi = u""_s;
    // A pauta is present but ipiPorPauta is false, so the check looks at the empty rate, reads
    // zero and fails. Flipping the flag further down, with the same amounts, makes the check pass.
    c.pautaIpi = u"1,5000"_s;
    c.ipiPorPauta = false;
    falha = verificaCstIpi(f.db, c, contexto(OperacaoFiscal::CriarNova));
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->mensagem, u"Situação Tributária de Saída do IPI não condiz com a alíquota, "
                               "reveja o lançamento do item antes de continuar!"_s);
    EXPECT_EQ(falha->foco, CampoPasso2::Ipi);
    c.ipiPorPauta = true;
    EXPECT_FALSE(verificaCstIpi(f.db, c, contexto(OperacaoFiscal::CriarNova)));

    // Untaxed entry code 03 with a value fails on the entry message, focus on the pauta.
    c.cstIpi = u"03"_s;
    // The flag and the pauta of 1,5 carry over from the step above. Code 03 is untaxed, so the
    // amount that made 50 pass now makes the check fail.
    falha = verificaCstIpi(f.db, c, contexto(OperacaoFiscal::CriarNova));
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->mensagem, u"Situação Tributária de Entrada do IPI não condiz com a "
                               "alíquota, reveja o lançamento do item antes de continuar!"_s);
    EXPECT_EQ(falha->foco, CampoPasso2::PautaIpi);
}

TEST(FiscalUpdaterModel, StepTwoChecksInOrder)
{
    Fixture f;
    using Ajuste = std::function<void(CamposPasso2 &, ContextoPasso2 &)>;
    struct Case {
        const char *nome;
        Ajuste ajuste;
        QString mensagem; // empty: passes
        CampoPasso2 foco;
    };
    const QString semCampo = u"Informe pelo menos um campo a ser atualizado!"_s;
    // Each row starts from the valid fields and a CriarNova context, and its ajuste makes the one
    // deviation under test. Where several checks could apply, the expected message fixes their
    // order: with the COFINS CST cleared, the answer is that PIS and COFINS must be equal, not
    // that the COFINS CST is invalid.
    const Case cases[] = {
        {"valid", [](CamposPasso2 &, ContextoPasso2 &) {}, QString(), CampoPasso2::Nenhum},
        {"no model", [](CamposPasso2 &, ContextoPasso2 &x) { x.modelo.codigo = u" "_s; },
         u"Informe o produto modelo!"_s, CampoPasso2::CodModelo},
        {"no model needed",
         [](CamposPasso2 &, ContextoPasso2 &x) {
             x.modelo.codigo.clear();
             // An empty code is accepted once no model is to be used; the same pair of settings
             // under Copiar in the next row is refused.
             x.modelo.utilizaModelo = false;
         },
         QString(), CampoPasso2::Nenhum},
        {"copy always needs a model",
         [](CamposPasso2 &, ContextoPasso2 &x) {
             x.operacao = OperacaoFiscal::Copiar;
             x.modelo.codigo.clear();
             x.modelo.utilizaModelo = false;
         },
         u"Informe o produto modelo!"_s, CampoPasso2::CodModelo},
        {"no CFOP", [](CamposPasso2 &c, ContextoPasso2 &) { c.cfop.clear(); },
         u"Informe o CFOP!"_s, CampoPasso2::Cfop},
        {"no UF", [](CamposPasso2 &c, ContextoPasso2 &) { c.uf.clear(); }, u"Informe a UF!"_s,
         CampoPasso2::Uf},
        {"copy needs no CFOP",
         [](CamposPasso2 &c, ContextoPasso2 &x) {
             x.operacao = OperacaoFiscal::Copiar;
             c.cfop.clear();
             c.uf.clear();
         },
         QString(), CampoPasso2::Nenhum},
        {"PIS differs from COFINS", [](CamposPasso2 &c, ContextoPasso2 &) { c.cstCofins.clear(); },
         u"CST do PIS e COFINS devem ser iguais!"_s, CampoPasso2::CstPis},
        {"no fiscal text", [](CamposPasso2 &c, ContextoPasso2 &) { c.codFiscal.clear(); },
         u"Informe um texto fiscal!"_s, CampoPasso2::TextoFiscal},
        {"update with nothing",
         [](CamposPasso2 &c, ContextoPasso2 &x) {
             x.operacao = OperacaoFiscal::Atualizar;
             c = CamposPasso2();
             // Blanks do not count as a filled field, so this still ends in the request for at
             // least one field.
             c.ipi = u"  "_s;
         },
         semCampo, CampoPasso2::Nenhum},
        {"update with only PIS/COFINS CST",
         [](CamposPasso2 &c, ContextoPasso2 &x) {
             x.operacao = OperacaoFiscal::Atualizar;
             c = CamposPasso2();
             // CFOP, UF and fiscal text are empty and no rate is given. An update accepts that,
             // since 06 is untaxed and agrees with a zero rate.
             c.cstPis = u"06"_s;
             c.cstCofins = u"06"_s;
         },
         QString(), CampoPasso2::Nenhum},
        {"update with a short CEST",
         [](CamposPasso2 &c, ContextoPasso2 &x) {
             x.operacao = OperacaoFiscal::Atualizar;
             c = CamposPasso2();
             // Refused whether or not the blanks are counted: the text is 8 characters long with
             // them and 6 without.
             c.cest = u" 123456 "_s;
         },
         u"O código CEST deve possuir 7 caracteres!"_s, CampoPasso2::Cest},
        {"update checks only a chosen IPI CST",
         [](CamposPasso2 &c, ContextoPasso2 &x) {
             x.operacao = OperacaoFiscal::Atualizar;
             c = CamposPasso2();
             // PIS and COFINS CST are empty here and raise no message, whereas a new line must
             // have them. The chosen IPI 50 is taxed and has no rate, so that is what fails.
             c.cstIpi = u"50"_s;
         },
         u"Situação Tributária de Saída do IPI não condiz com a alíquota, reveja o lançamento "
         "do item antes de continuar!"_s,
         CampoPasso2::Ipi},
        {"pauta with factor 0",
         [](CamposPasso2 &c, ContextoPasso2 &) {
             c.ipiPorPauta = true;
             c.pautaIpi = u"1,5"_s;
             c.fatorQtdTrib = u"0"_s;
             // The unit is filled so that the factor is the sole obstacle. The valid 5,00 rate is
             // still present, yet with ipiPorPauta set it does not trigger the message about using
             // both forms.
             c.unidTrib = u"CX"_s;
         },
         u"Fator de quantidade tributável deve ser maior que zero quando IPI calculado por "
         "pauta!"_s,
         CampoPasso2::FatorQtdTrib},
        {"pauta with a negative factor",
         [](CamposPasso2 &c, ContextoPasso2 &) {
             c.ipiPorPauta = true;
             c.pautaIpi = u"1,5"_s;
             // The rule is greater than zero, so a factor of -1 must be refused like 0 and not
             // accepted as merely non-zero.
             c.fatorQtdTrib = u"-1,000"_s;
             c.unidTrib = u"CX"_s;
         },
         u"Fator de quantidade tributável deve ser maior que zero quando IPI calculado por "
         "pauta!"_s,
         CampoPasso2::FatorQtdTrib},
        {"pauta without unit",
         [](CamposPasso2 &c, ContextoPasso2 &) {
             c.ipiPorPauta = true;
             c.pautaIpi = u"1,5"_s;
             // A factor of 12 passes, which lets the check reach the unit left empty here.
             c.fatorQtdTrib = u"12,000"_s;
         },
         u"Unidade tributável deve ser informada quando IPI calculado por pauta!"_s,
         CampoPasso2::UnidTrib},
        {"both IPI forms",
         [](CamposPasso2 &c, ContextoPasso2 &) { c.pautaIpi = u"1,5"_s; },
         u"Utilize apenas uma forma de cálculo do IPI, preenchendo\rou a alíquota ou o valor de "
         "pauta!"_s,
         CampoPasso2::PautaIpi},
        {"invalid UF of a detailed model",
         [](CamposPasso2 &c, ContextoPasso2 &x) {
             // The UF is checked against valid states for a detailed model; the failure points at
             // no field, hence Nenhum.
             x.tipoInfFiscModelo = u"1"_s;
             c.uf = u"ZZ"_s;
         },
         u"Estado (UF) inválido"_s, CampoPasso2::Nenhum},
    };
    for (const Case &c : cases) {
        CamposPasso2 campos = camposValidos();
        ContextoPasso2 ctx = contexto(OperacaoFiscal::CriarNova);
        c.ajuste(campos, ctx);
        QList<LinhaAtualizador> linhas;
        // On success linhas receives the one work row built from the fields; on failure it must
        // stay empty, so the caller cannot go on with a half-checked row.
        const auto falha = avancaPasso2(f.db, campos, ctx, linhas);
        EXPECT_EQ(falha ? falha->mensagem : QString(), c.mensagem) << c.nome;
        if (falha) {
            EXPECT_EQ(falha->foco, c.foco) << c.nome;
            EXPECT_TRUE(linhas.isEmpty()) << c.nome;
        } else {
            EXPECT_EQ(linhas.size(), 1) << c.nome;
        }
    }
}

TEST(FiscalUpdaterModel, TotalCopyNeedsOneSelectedLine)
{
    Fixture f;
    // The fields stay empty on purpose of the case: a total copy takes its data from the model
    // lines, so none of the step's field checks may fire.
    CamposPasso2 campos;
    ContextoPasso2 ctx = contexto(OperacaoFiscal::CopiaTotal, u"20"_s);
    QList<LinhaAtualizador> linhas = {{{u"SELECIONA"_s, u"N"_s}}};
    auto falha = avancaPasso2(f.db, campos, ctx, linhas);
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->mensagem, u"Selecione ao menos uma linha de tributação para prosseguir!"_s);
    EXPECT_EQ(falha->foco, CampoPasso2::LinhasModelo);
    // The first row is still "N"; one selected row among the unselected ones is enough to go on.
    linhas.append({{u"SELECIONA"_s, u"S"_s}});
    EXPECT_FALSE(avancaPasso2(f.db, campos, ctx, linhas));
    EXPECT_EQ(linhas.size(), 2); // operation 3 keeps its model lines
}

TEST(FiscalUpdaterModel, WorkRowFromTheFields)
{
    CamposPasso2 c = camposValidos();
    // The surrounding blanks must be gone in the row, leaving the 7 characters that the CEST rule
    // asks for.
    c.cest = u" 1234567 "_s;
    c.motivoDesoneracao = u"9"_s;
    c.pautaIcms = u"1,2345"_s;
    LinhaAtualizador l = montaLinhaAtualizacao(c, 10);
    EXPECT_EQ(l.value(u"COD_PROD"_s).toInt(), 10);
    EXPECT_EQ(l.value(u"CFOP"_s).toString(), u"5102"_s);
    EXPECT_EQ(l.value(u"COD_FISCAL"_s).toInt(), 1001);
    EXPECT_DOUBLE_EQ(l.value(u"ALIQ_PIS"_s).toDouble(), 1.65);
    EXPECT_DOUBLE_EQ(l.value(u"VLR_PAUTA_ICMS_INTERNA"_s).toDouble(), 1.2345);
    EXPECT_DOUBLE_EQ(l.value(u"BASEICMS"_s).toDouble(), 0.0); // empty field
    EXPECT_EQ(l.value(u"CEST"_s).toString(), u"1234567"_s);
    EXPECT_EQ(l.value(u"MOTIVO_DESONERACAO"_s).toInt(), 9);
    EXPECT_FALSE(verificaLinhaTrabalho(l, OperacaoFiscal::CriarNova, u"0"_s));
    // An empty IPI pauta is stored as null, unlike the empty BASEICMS, which becomes 0. Null is
    // how the row says that IPI is not calculated by pauta.
    EXPECT_TRUE(l.value(u"VLR_PAUTA_IPI"_s).isNull()); // no pauta: null
    // value() also returns a null for a missing key, so contains() is needed to tell an empty
    // column from an absent one. The two names left out are filled by carregaLinhasModelo.
    for (const QString &campo : camposLinhaTrabalho())
        if (campo != u"TEXTO_FISCAL"_s && campo != u"SELECIONA"_s) {
            EXPECT_TRUE(l.contains(campo)) << campo.toStdString();
        }

    // camposPreenchidos returns work-row column names, not the names of the form fields. An update
    // uses this set to decide which columns to overwrite, so an untouched field must not appear in
    // it.
    CamposPasso2 u;
    u.icms = u"12"_s;
    u.cstPis = u"06"_s;
    EXPECT_EQ(camposPreenchidos(u), (QSet<QString>{u"ICMS"_s, u"CST_PIS"_s}));
}

TEST(FiscalUpdaterModel, TotalCopyLinesAreAllSelectedWithTheirText)
{
    Fixture f;
    QList<LinhaAtualizador> linhas;
    EXPECT_FALSE(carregaLinhasModelo(f.db, 1, f.modelo(OperacaoFiscal::CopiaTotal, u"20"_s), linhas));
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].value(u"SELECIONA"_s).toString(), u"S"_s);
    EXPECT_EQ(linhas[0].value(u"TEXTO_FISCAL"_s).toString(), u"1001 - TRIBUTADO INTEGRALMENTE"_s);
    EXPECT_EQ(linhas[1].value(u"TEXTO_FISCAL"_s).toString(), u"100 - CEM"_s);
    EXPECT_EQ(linhas[0].value(u"CEST"_s).toString(), QString());
    // The table holds 0 for this line's pauta and the loaded row holds null, the same convention
    // as in a row built from the fields; the 1.5 of the other line is kept.
    EXPECT_TRUE(linhas[0].value(u"VLR_PAUTA_IPI"_s).isNull());
    EXPECT_DOUBLE_EQ(linhas[1].value(u"VLR_PAUTA_IPI"_s).toDouble(), 1.5);

    // A line whose pauta has no unit stops the load there.
    f.db.exec(u"UPDATE CE_PRODUTOS_TRIB SET UNID_TRIB = NULL WHERE COD_EMP = 1 AND CFOP = '6102'"_s);
    const auto falha =
        carregaLinhasModelo(f.db, 1, f.modelo(OperacaoFiscal::CopiaTotal, u"20"_s), linhas);
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->mensagem, u"Informe a unidade de Tributação!"_s);
    // The list held two rows from the first load and now holds one: it is rebuilt, 5102/SP is
    // added first because of the CFOP order, and the failing 6102/RJ is not added.
    EXPECT_EQ(linhas.size(), 1);
}

TEST(FiscalUpdaterModel, ModelLineFilterChecks)
{
    bool recarrega = false;
    auto f = validaLinhaModelo(u"1"_s, QString(), QString(), u"SP"_s, recarrega);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->mensagem, u"Obrigatório informar o CFOP"_s);
    EXPECT_EQ(f->tipo, u"E"_s);
    EXPECT_TRUE(recarrega);
    f = validaLinhaModelo(u"1"_s, u"5102"_s, QString(), u"SP"_s, recarrega);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->mensagem, u"Obrigatório informar a UF"_s);
    EXPECT_TRUE(recarrega);
    // CFOP and UF are both filled, so the check gets as far as the ZZ in the fourth argument. This
    // failure leaves recarrega false, unlike the two for a missing value.
    f = validaLinhaModelo(u"1"_s, u"5102"_s, u"SP"_s, u"ZZ"_s, recarrega);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->mensagem, u"Estado (UF) inválido"_s);
    EXPECT_FALSE(recarrega);
    // A summary model needs neither CFOP nor UF. recarrega is false from the previous call, so the
    // true seen afterwards was set by this one.
    EXPECT_FALSE(validaLinhaModelo(u"0"_s, QString(), QString(), QString(), recarrega));
    EXPECT_TRUE(recarrega);
}

TEST(FiscalUpdaterModel, CodeLists)
{
    EXPECT_EQ(cstsPisCofins().size(), 33);
    // The index counts from zero and pins the order as well as the text: an entry inserted ahead
    // of 52 would break this line and the size check above it.
    EXPECT_EQ(cstsPisCofins()[12].texto, u"52-Operação com Direito a Crédito"_s);
    EXPECT_EQ(cstsIpi().size(), 14);
    EXPECT_EQ(origensMercadoria().size(), 9);
    EXPECT_EQ(modalidadesBcIcmsSt()[5].texto, u"Pauta (Valor)"_s);
}
