/*
 * Checks the ICMS computations of an invoice item against amounts worked out by hand, nearly all
 * on a value of 100.00 or 1000.00. The sharing of the tax between two states needs a database, for
 * the rates, the yearly shares and the date of a referenced invoice, and leaves its result in the
 * draft item as an optional record. The other functions work on their arguments alone: some return
 * a value, others write into a RegistroNf, where a field that is absent means something different
 * from a field holding zero. That is why several tests ask for has() before they read a number.
 */
#include "invoicing/item_icms_computations.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/testing/scripted_messages.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::testing::ScriptedMessages;

namespace {

// Reads a column as a number. An absent or null column comes back as 0 here, so a test that cares
// about the difference must call has() itself.
double num(const RegistroNf &r, const char *coluna)
{
    return r.value(QLatin1String(coluna)).toDouble();
}

// The SP branch sells to the small company in MG: internal rate 18, interstate 12, no FCP.
class Partilha : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The company comes before the seeding, whose shares are stored under COD_EMP 1.
        db().exec(u"INSERT INTO TEMPRESA (COD_EMP) VALUES (1)"_s);
        seedPercPartilhaIcms(db());
        db().exec(u"INSERT INTO NF_ALIQ_INTERESTADUAL (COD_EMP, COD_DIV, ESTADO,"
                  " ALIQ_ICMS_INTERNA, ALIQ_ICMS_INTERESTADUAL, ALIQ_FCP) VALUES"
                  " (1, 1, 'MG', 18, 12, 0)"_s);
        // The two invoices lie on either side of the seeded years 2016 to 2019, and their access
        // keys are what the tests use to refer to them.
        db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, DATA, NFE_CHAVEACESSO)"
                  " VALUES (1, 1, 900, ?, 'NFE2015'), (1, 1, 901, ?, 'NFE2021')"_s,
                  {QDateTime(QDate(2015, 6, 1), QTime(10, 0)),
                   QDateTime(QDate(2021, 3, 1), QTime(10, 0))});
        nf.codEmp = F::kEmpresa;
        nf.codDiv = F::kFilialSP;
        nf.cabecalho.set(u"COD_CLI"_s, F::kClienteEppMG);
        item.item = 1;
        item.campos.set(u"PRODUTO"_s, u"100"_s).set(u"VR_TOTAL"_s, 1000.00);
    }
    db::Database &db() { return f.db(); }

    FiscalDatabase f;
    RascunhoNf nf;
    ItemRascunhoNf item;
};

// The access key of the referenced invoice, empty for none, and the percentage expected for the
// state of destination.
struct CasoAno {
    const char *chave;
    double partilha;
};

TEST_F(Partilha, Model2SendsTheDifferenceByTheYearOfTheReferencedInvoice)
{
    // 2015 lies before the first seeded year and takes the 40 of 2016; 2021 lies after the last
    // one and takes the 100 of 2019.
    const CasoAno casos[] = {{"", 100}, {"NFE2015", 40}, {"NFE2021", 100}};
    for (const CasoAno &c : casos) {
        SCOPED_TRACE(c.chave);
        nf.cabecalho.set(u"NFE_CHAVEACESSO_NFCOMP"_s, QLatin1String(c.chave));
        ASSERT_TRUE(CalculaICMSPartilhaUFDestino(db(), nf, item, 2, u"6102"_s, false, 1000.00, 0));
        // The assertion above guards this: the record is an optional, and it stays empty when the
        // function returns false.
        const RegistroNf &r = *item.partilhaUfDest;
        EXPECT_DOUBLE_EQ(num(r, "ALIQ_ICMS_INTER_PART"), c.partilha);
        // The difference is 1000.00 × (18 − 12) % = 60.00, divided by 1 − 0.18, which gives 73.17.
        // At 40 % the destination gets 29.27 and the sender the other 43.90, so the rounding loses
        // no cent of the sum.
        EXPECT_DOUBLE_EQ(num(r, "VL_ICMS_UF_DEST"), ArredondaValor(73.17 * c.partilha / 100, 2));
        EXPECT_NEAR(num(r, "VL_ICMS_UF_DEST") + num(r, "VL_ICMS_UF_REMET"), 73.17, 1e-9);
        EXPECT_DOUBLE_EQ(num(r, "VL_BC"), 1000.00);
    }
}

// Model 4 with a 2 % poverty fund: the fund is owed once, as VL_FCP on the base; the
// difference the states share is 193,17 − 120,00 alone.
TEST_F(Partilha, Model4OwesTheFundOnceOutsideTheDifference)
{
    db().exec(u"UPDATE NF_ALIQ_INTERESTADUAL SET ALIQ_FCP = 2"_s);
    ASSERT_TRUE(CalculaICMSPartilhaUFDestino(db(), nf, item, 4, u"6102"_s, false, 1000.00, 0));
    const RegistroNf &r = *item.partilhaUfDest;
    // The fund is 1000.00 × 2 % = 20.00. It stays out of the divisor: the base is 880.00 / 0.82 =
    // 1073.17, where a divisor of 0.80 would have given 1100.00.
    EXPECT_DOUBLE_EQ(num(r, "VL_FCP"), 20.00);
    EXPECT_DOUBLE_EQ(num(r, "VL_BC"), 1073.17);
    EXPECT_NEAR(num(r, "VL_ICMS_UF_DEST") + num(r, "VL_ICMS_UF_REMET"), 73.17, 1e-9);
}

TEST_F(Partilha, TheSeededSharesAreThoseOf2016To2019)
{
    QSqlQuery q = db().exec(u"SELECT ANO, PERCENTUAL FROM NF_PERC_PARTILHA_ICMS WHERE COD_EMP = 1"
                            " ORDER BY ANO"_s);
    QStringList anos;
    while (q.next())
        anos << q.value(0).toString() + u"="_s + QString::number(q.value(1).toDouble());
    // One share per year for company 1, compared as text so that a missing, extra or misplaced
    // year shows up at once.
    EXPECT_EQ(anos, (QStringList{u"2016=40"_s, u"2017=60"_s, u"2018=80"_s, u"2019=100"_s}));
    // Seeding again leaves a share the customer changed as it is.
    db().exec(u"UPDATE NF_PERC_PARTILHA_ICMS SET PERCENTUAL = 55 WHERE ANO = '2017'"_s);
    seedPercPartilhaIcms(db());
    EXPECT_DOUBLE_EQ(db().scalar(u"SELECT PERCENTUAL FROM NF_PERC_PARTILHA_ICMS WHERE"
                                 " ANO = '2017'"_s)
                         .toDouble(),
                     55);
}

TEST_F(Partilha, NoRatesWriteNoRecordAndARateOf100IsRefused)
{
    nf.cabecalho.set(u"COD_CLI"_s, F::kClientePF); // SP: no interstate row
    EXPECT_FALSE(CalculaICMSPartilhaUFDestino(db(), nf, item, 2, u"5102"_s, false, 1000.00, 0));
    EXPECT_FALSE(item.partilhaUfDest.has_value());

    // An internal rate of 100 makes the divisor 1 − 100/100 zero, so the models that divide by it
    // must refuse the rate instead of computing with it.
    db().exec(u"UPDATE NF_ALIQ_INTERESTADUAL SET ALIQ_ICMS_INTERNA = 100"_s);
    nf.cabecalho.set(u"COD_CLI"_s, F::kClienteEppMG);
    for (int modelo : {2, 4}) {
        SCOPED_TRACE(modelo);
        EXPECT_THROW(
            CalculaICMSPartilhaUFDestino(db(), nf, item, modelo, u"6102"_s, false, 1000.00, 0),
            Error);
    }
}

// The year of the referenced invoice cannot be read: stop, rather than take 2016's share.
TEST_F(Partilha, AFailingReadOfTheReferencedInvoiceStopsSilently)
{
    // The entry book is a view over the entries; PostgreSQL keeps a viewed table.
    db().exec(u"DROP VIEW IF EXISTS VW_ERP_LIVRO_ENTRADA"_s);
    // With this table gone the search for the referenced invoice fails, and the key set below
    // makes that search necessary.
    db().exec(u"DROP TABLE CE_MOVIM"_s);
    nf.cabecalho.set(u"NFE_CHAVEACESSO_NFCOMP"_s, u"NFE2021"_s);
    ScriptedMessages boxes;
    EXPECT_THROW(CalculaICMSPartilhaUFDestino(db(), nf, item, 2, u"6102"_s, false, 1000.00, 0),
                 db::AbortError);
    ASSERT_EQ(boxes.count(), 1);
    // Only the beginning is compared, because the rest of the text is the message of the database
    // itself.
    EXPECT_TRUE(boxes.last().text.startsWith(
        u"ERRO ao pesquisar ano de emissão da NFe Referenciada para cálculo do ICMS Difal!\r"
        "Msg.Original: "_s));
    EXPECT_FALSE(item.partilhaUfDest.has_value());
}

// base is the tax base handed in and vlBc the one expected back, as the function may replace it.
struct CasoDifal {
    int modelo;
    bool baseDupla;
    double base, vrTotal;
    double diferenca, vlBc;
};

TEST(DiferencaICMSUFDestino, ByModel)
{
    // Model 1 takes 6 % of 1000.00. Model 3 takes 18 % of the larger base, 219.51, less 12 % of
    // the item's 1000.00, which leaves 99.51. Model 9 stands for a number with no rule: it gives a
    // difference of 0 and leaves the base alone.
    const CasoDifal casos[] = {
        {1, false, 1000.00, 1000.00, 60.00, 1000.00},
        {3, true, 1219.51, 1000.00, 99.51, 1219.51},
        {2, false, 1000.00, 1000.00, 73.17, 1000.00},
        // V = 880.00, G = 1073.17, 193.17 − 120.00.
        {4, false, 1000.00, 1000.00, 73.17, 1073.17},
        {9, false, 1000.00, 1000.00, 0, 1000.00},
    };
    for (const CasoDifal &c : casos) {
        SCOPED_TRACE(c.modelo);
        // Passed by reference, so it starts as the base and is checked after the call. Model 4 is
        // the one row that raises it, to 1073.17.
        double vlBc = c.base;
        EXPECT_NEAR(
            DiferencaICMSUFDestino(c.modelo, c.base, c.vrTotal, c.baseDupla, 18, 12, vlBc),
            c.diferenca, 1e-9);
        EXPECT_DOUBLE_EQ(vlBc, c.vlBc);
    }
}

// proprio and st tell whether the fund on the item's own ICMS and the one on the ST are to be
// written at all.
struct CasoFcp {
    const char *sitTrib;
    bool simples;
    bool proprio, st;
};

TEST(CalculaFCPItemNF, TheBarredCodes)
{
    // 040, 0101 and 0102 bar both funds, while 030, 060, 0201, 0500 and 0900 bar the item's own
    // and keep the ST one. 010 carries both.
    const CasoFcp casos[] = {
        {"000", false, true, false},  {"020", false, true, false},  {"051", false, true, false},
        {"040", false, false, false}, {"0101", true, false, false}, {"0102", true, false, false},
        {"030", false, false, true},  {"060", false, false, true},  {"060", true, false, true},
        {"0201", true, false, true},  {"0500", true, false, true},  {"0900", true, false, true},
        {"010", false, true, true},
    };
    for (const CasoFcp &c : casos) {
        SCOPED_TRACE(std::string(c.sitTrib) + (c.simples ? " Simples" : ""));
        // A new record for each code, since a field left from the code before would make has()
        // true.
        RegistroNf it;
        it.set(u"SIT_TRIB"_s, QLatin1String(c.sitTrib))
            .set(u"ALIQ_FCP"_s, 2.0)
            .set(u"ICMS"_s, 18.0)
            .set(u"ST_ALIQ_ICMS_INTERNA"_s, 18.0);
        CalculaFCPItemNF(it, c.simples, u"N"_s, u"N"_s, u"N"_s, 100.00, 150.00);
        // A barred fund must be absent from the record, not present with 0. Those that are written
        // come to 100.00 × 2 % and 150.00 × 2 %.
        EXPECT_EQ(it.has(u"VL_FCP"_s), c.proprio);
        EXPECT_EQ(it.has(u"VL_FCP_ST"_s), c.st);
        if (c.proprio) {
            EXPECT_DOUBLE_EQ(num(it, "VL_FCP"), 2.00);
        }
        if (c.st) {
            EXPECT_DOUBLE_EQ(num(it, "VL_FCP_ST"), 3.00);
        }
    }
}

TEST(CalculaFCPItemNF, ANegativeStFundBecomesOneCentOnlyForPurchasePriceTreatments)
{
    for (const char *compra : {"N", "S"}) {
        SCOPED_TRACE(compra);
        RegistroNf it;
        it.set(u"SIT_TRIB"_s, u"010"_s)
            .set(u"ALIQ_FCP"_s, 2.0)
            .set(u"ICMS"_s, 18.0)
            .set(u"ST_ALIQ_ICMS_INTERNA"_s, 18.0);
        // With the second flag at S the item's own fund is taken off the ST one: 50.00 × 2 % −
        // 200.00 × 2 % = −3.00. The third flag decides whether that negative value stands or
        // becomes 0.01.
        CalculaFCPItemNF(it, false, u"N"_s, u"S"_s, QLatin1String(compra), 200.00, 50.00);
        EXPECT_DOUBLE_EQ(num(it, "VL_FCP_ST"), compra[0] == 'S' ? 0.01 : -3.00);
    }
}

struct CasoDesonerado {
    const char *cst;
    bool dentro;
    double reducao;
    double esperado;
};

TEST(CalculaValorICMSDesonerado, ByCstReductionAndPlace)
{
    // Outside, 100.00 × 18 % gives 18.00, and a reduction of 10 makes it 16.20. Inside, the value
    // is first divided by 0.82, so the same 18 % gives 21.95. CST 041 gives 0 with or without a
    // reduction.
    const CasoDesonerado casos[] = {
        {"040", false, 0, 18.00},  {"040", true, 0, 21.95}, {"090", false, 0, 18.00},
        {"090", false, 10, 16.20}, {"090", true, 10, 2.20}, {"020", false, 10, 16.20},
        {"041", false, 0, 0},      {"041", true, 10, 0},
    };
    for (const CasoDesonerado &c : casos) {
        SCOPED_TRACE(std::string(c.cst) + (c.dentro ? " inside" : " outside"));
        EXPECT_DOUBLE_EQ(
            CalculaValorICMSDesonerado(QLatin1String(c.cst), c.dentro, 100.00, c.reducao, 18),
            c.esperado);
    }
}

TEST(CalculaBasesPautaItem, ListValuesCheckedAgainstTheItemValue)
{
    struct Caso {
        const char *nome;
        double pautaIcms, pautaSt;
        bool ajusta;
        double baseIcms, baseSt;
        bool modoIcmsLimpo;
    };
    // List values are per unit and the quantity is 10, so 9.00 stands for 90.00 against an item
    // value of 100.00. A base below the item value is dropped, an equal one stays, and with ajusta
    // off nothing is dropped.
    const Caso casos[] = {
        {"ICMS list value equal to the value stays", 10.00, 0, true, 100.00, 0, false},
        {"smaller ICMS list value goes", 9.00, 0, true, 0, 0, true},
        {"unchecked while inserting", 9.00, 0, false, 90.00, 0, false},
        {"ST list value above the value keeps it and drops the MVA", 0, 12.00, true, 0, 120.00,
         false},
        {"ST list value below the value clears both", 0, 9.00, true, 0, 0, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        RegistroNf it;
        // The factor of 0 counts as 1 here: the bases expected above are the list value times the
        // plain quantity of 10.
        it.set(u"QTD"_s, 10.0)
            .set(u"FATOR_QTD_TRIB"_s, 0.0)
            .set(u"VR_TOTAL"_s, 100.00)
            .set(u"VR_DESCONTO"_s, 0.0)
            .set(u"VR_PAUTA_ICMS_INTERNA"_s, c.pautaIcms)
            .set(u"VR_PAUTA_ICMS_ST"_s, c.pautaSt)
            .set(u"VLR_PAUTA_IPI"_s, 0.0)
            .set(u"MOD_BC_ICMS"_s, u"1"_s)
            .set(u"MOD_BC_ICMS_ST"_s, u"5"_s)
            .set(u"ST_PERC_MVA"_s, 40.0);
        // The call returns the bases and also edits the record, so both have to be checked.
        const BasesPauta b = CalculaBasesPautaItem(it, u"S"_s, c.ajusta);
        EXPECT_DOUBLE_EQ(b.icms, c.baseIcms);
        EXPECT_DOUBLE_EQ(b.st, c.baseSt);
        // With no list value left the taxable quantity goes as well.
        EXPECT_EQ(it.has(u"QTD_TRIB"_s), !c.modoIcmsLimpo);
        EXPECT_EQ(it.has(u"MOD_BC_ICMS"_s), !c.modoIcmsLimpo);
        // This picks the ST row whose list value was kept: its base of 120.00 already stands for
        // the final price, so the margin of 40 must go to 0.
        if (c.pautaSt > 0 && !c.modoIcmsLimpo) {
            EXPECT_DOUBLE_EQ(num(it, "ST_PERC_MVA"), 0);
        }
    }
}

} // namespace
