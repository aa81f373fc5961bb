/*
 * Runs the steps that compose an invoice's fiscal texts against a test database and checks what
 * they return and store. The database tests build a Fixture, which holds invoice 500 both as table
 * rows and as the in-memory NotaEmLiberacao that the steps receive. They add items or change
 * settings first, then call a step through run(), which commits, and finally read the result with
 * header() and items(). Because the same data exists twice, a test can let the two copies differ
 * to show which one a step uses.
 */
#include "nfe/liberacao_nf_textos.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/liberacao_nf.h"
#include "nfe/liberacao_nf_observacao.h"
#include "nfe/nfe_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Credit text for a base of 500.00 at 2.50 %: 500 × 2.5 / 100 = 12.5. The space at the end
// separates it from the text that follows, so it belongs to the expected value.
const QString kCreditoTextosNF =
    u"Permite o aproveitamento do credito do ICMS no valor de R$ 12,5 correspondente a aliquota"
    " de 2,50 % nos termos do art.23 da LC 123/06. "_s;

// Company 1, branch 2 in Simples Nacional (CRT 1, MICRO_EMP 'S', credit rate 2.50 %, fixed
// texts "T1", "T2", "T3"); invoice 500 with fiscal treatment 3 (no IPI, no fixed texts) and the
// stored observation "Obs gravada".
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    catalogue::registerCatalogueSchema, stock::registerStockSchema,
                    sales::registerSalesSchema, receivables::registerReceivablesSchema,
                    invoicing::registerInvoicingSchema, registerNfeSchema}};
    // Its db pointer refers to the database held by t, so it is usable only while this fixture
    // lives.
    NotaEmLiberacao nota;

    // The credit rate and fixed texts are set only in nota.configuracao, while the treatment's IPI
    // and TEXTO_COMP exist only in NF_TRAT_FISC. A test has to vary each setting in the place
    // where it is kept.
    Fixture()
    {
        db::Database &db = t.db();
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, COD_TRAT_FISC, OBS)"
                " VALUES (1, 2, 500, 3, 'Obs gravada')"_s);
        db.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, IPI, TEXTO_COMP)"
                " VALUES (1, 3, 'N', 'N')"_s);
        nota.db = &db;
        nota.empresa = 1;
        nota.filial = 2;
        nota.crtFilial = 1;
        nota.codLanc = 500;
        nota.numero = 123;
        nota.lancamento = {{u"COD_EMP"_s, 1},
                           {u"COD_DIV"_s, 2},
                           {u"COD_LANC"_s, 500},
                           {u"COD_TRAT_FISC"_s, 3},
                           {u"OBS"_s, u"Obs gravada"_s}};
        nota.configuracao = {{u"MICRO_EMP"_s, u"S"_s},
                             {u"ALIQ_ICMS_ME"_s, 2.5},
                             {u"TXT_1"_s, u"T1"_s},
                             {u"TXT_2"_s, u"T2"_s},
                             {u"TXT_3"_s, u"T3"_s}};
    }

    // Adds one item to invoice 500. When codFiscal is left out the column becomes NULL, and
    // produto is a bar code that is matched with CE_PRODUTOS.CODBARRAS, not a product code.
    void item(int item, const char *sitTrib, double total, double frete = 0, double seguro = 0,
              double despesas = 0, QVariant codFiscal = {}, const char *produto = "")
    {
        t.db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, SIT_TRIB,"
                    " VR_TOTAL, VR_FRETE, VR_SEGURO, VR_DESPACESS, COD_FISCAL, PRODUTO)"
                    " VALUES (1, 2, 500, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {item, QString::fromLatin1(sitTrib), total, frete, seguro, despesas, codFiscal,
                     QString::fromLatin1(produto)});
    }

    // Accepts a free function or a lambda taking a NotaEmLiberacao&. The step works on the member
    // nota itself, so its changes to the maps can be checked afterwards. An exception from the
    // step skips the commit.
    template <typename Step> void run(Step step)
    {
        db::Transaction tx(t.db());
        step(nota);
        tx.commit();
    }

    // The column name is placed in the statement text because an identifier cannot be bound as a
    // parameter.
    QVariant header(const char *column)
    {
        return t.db().scalar(u"SELECT %1 FROM NF_LANC WHERE COD_EMP = 1 AND COD_DIV = 2 AND"
                             " COD_LANC = 500"_s.arg(QString::fromLatin1(column)));
    }
    // Returns the values in ITEM order, so with items numbered from 1, index i belongs to item i +
    // 1. NULL stays a null QVariant.
    QVariantList items(const char *column)
    {
        QSqlQuery q = t.db().exec(u"SELECT %1 FROM NF_LANC_ITEM WHERE COD_LANC = 500 ORDER BY"
                                  " ITEM"_s.arg(QString::fromLatin1(column)));
        QVariantList out;
        while (q.next())
            out.append(q.value(0));
        return out;
    }
};

// The two numbers are written differently: the amount drops trailing zeros and has no thousands
// separator (1234.56 gives 1234,56), while the rate keeps two decimals and groups thousands (1234
// gives 1.234,00).
TEST(LiberacaoNFTextos, CreditTextWritesTheTotalWithoutTrailingZeros)
{
    const struct {
        double total, rate;
        const char *amount, *rateText;
    } cases[] = {
        {12.50, 2.5, "12,5", "2,50"},
        {1234.56, 1.25, "1234,56", "1,25"},
        {12, 2.5, "12", "2,50"},
        {0.1, 1234, "0,1", "1.234,00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextoCreditoSimplesNacional(c.total, c.rate),
                  u"Permite o aproveitamento do credito do ICMS no valor de R$ %1 correspondente"
                  " a aliquota de %2 % nos termos do art.23 da LC 123/06. "_s.arg(
                      QString::fromLatin1(c.amount), QString::fromLatin1(c.rateText)))
            << c.amount;
}

// The first digit of SIT_TRIB is the origin of the goods and the rest is the CST or CSOSN. So 041
// and 141 are both CST 41 and must be treated alike, whereas 0102 and 0500 earn no credit.
TEST(LiberacaoNFTextos, ItemsWithCstOrCsosnOfCreditGetIt)
{
    Fixture f;
    // Base 120 (total, freight, insurance and other costs) at 2.5 %: 3.00 each.
    const char *sitTrib[] = {"0101", "0201", "000", "041", "0102", "0500", "141"};
    for (int i = 0; i < 7; ++i)
        f.item(i + 1, sitTrib[i], 100, 10, 5, 5);
    // Item 5 is the 0102 one. Its value must survive, which shows that the step leaves items
    // without credit untouched instead of writing zero to them.
    f.t.db().exec(u"UPDATE NF_LANC_ITEM SET VR_ICMS_ME = 9.99 WHERE ITEM = 5"_s);
    double total = 0;
    f.run([&](NotaEmLiberacao &n) { total = CalculaICMSSimplesNacional(n); });

    EXPECT_DOUBLE_EQ(total, 15); // 0101, 0201, 000, 041 and 141
    const QVariantList credit = f.items("VR_ICMS_ME");
    ASSERT_EQ(credit.size(), 7);
    const QVariant expected[] = {3.0, 3.0, 3.0, 3.0, 9.99, QVariant(), 3.0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(credit.at(i).isNull(), expected[i].isNull()) << sitTrib[i];
        EXPECT_DOUBLE_EQ(ArredondaValor(credit.at(i).toDouble(), 2), expected[i].toDouble())
            << sitTrib[i];
    }
}

// The credit text appears only with MICRO_EMP 'S', CRT 1, a treatment without IPI and an item that
// earns credit. The credit columns of the header depend on less: MICRO_EMP 'S' and a rate are
// enough in these cases.
TEST(LiberacaoNFTextos, ObservationGetsTheCreditAndFixedTextsInFront)
{
    const struct {
        const char *name;
        const char *microEmp;
        double rate;
        const char *ipi;
        int crt;
        const char *textoComp;
        const char *sitTrib; // of the one item, 500.00
        const char *stored;
        // The fixed texts are joined by spaces, but nothing is put between them and the stored
        // text, hence T1 T2 T3Obs. The result is trimmed at both ends.
        QString obs;
        bool headerCredit; // ALIQ_ICMS_ME and VR_ICMS_ME written on the invoice
    } cases[] = {
        {"credit", "S", 2.5, "N", 1, "N", "0101", "Obs gravada",
         kCreditoTextosNF + u"Obs gravada"_s, true},
        {"credit and fixed", "S", 2.5, "N", 1, "S", "0101", "Obs gravada",
         kCreditoTextosNF + u"T1 T2 T3Obs gravada"_s, true},
        {"credit alone is trimmed", "S", 2.5, "N", 1, "N", "0101", "", kCreditoTextosNF.trimmed(),
         true},
        {"not Simples", "S", 2.5, "N", 3, "S", "0101", "Obs gravada", u"T1 T2 T3Obs gravada"_s,
         true},
        {"not micro", " N", 2.5, "N", 1, "S", "0101", "Obs", u"T1 T2 T3Obs"_s, false},
        {"no rate", "S", 0, "N", 1, "N", "0101", "  Obs  ", u"Obs"_s, false},
        {"treatment with IPI", "S", 2.5, "S", 1, "N", "0101", "Obs", u"Obs"_s, true},
        {"no credit item", "S", 2.5, "N", 1, "N", "0102", "Obs", u"Obs"_s, true},
    };
    for (const auto &c : cases) {
        Fixture f;
        db::Database &db = f.t.db();
        // Only the table is changed here. nota.lancamento still holds "Obs gravada", so the cases
        // with another stored text also show that the step reads the row.
        db.exec(u"UPDATE NF_LANC SET OBS = ?"_s, {QString::fromLatin1(c.stored)});
        db.exec(u"UPDATE NF_TRAT_FISC SET IPI = ?, TEXTO_COMP = ?"_s,
                {QString::fromLatin1(c.ipi), QString::fromLatin1(c.textoComp)});
        f.nota.configuracao[u"MICRO_EMP"_s] = QString::fromLatin1(c.microEmp);
        f.nota.configuracao[u"ALIQ_ICMS_ME"_s] = c.rate;
        f.nota.crtFilial = c.crt;
        f.item(1, c.sitTrib, 500);
        f.run(GravaObservacaoFiscalNF);

        EXPECT_EQ(f.header("OBS").toString(), c.obs) << c.name;
        // The in-memory row must end up equal to the stored one, or code reading nota after this
        // step would see the old text.
        EXPECT_EQ(f.nota.lancamento.value(u"OBS"_s).toString(), c.obs) << c.name;
        EXPECT_EQ(f.header("ALIQ_ICMS_ME").isNull(), !c.headerCredit) << c.name;
        if (c.headerCredit) {
            // An item without credit still gets the header written, with the rate 2.5 and the
            // amount 0. With 0101 the amount is 500 × 2.5 % = 12.5.
            const bool credited = QString::fromLatin1(c.sitTrib) == QLatin1String("0101");
            EXPECT_DOUBLE_EQ(ArredondaValor(f.header("ALIQ_ICMS_ME").toDouble(), 2), 2.5) << c.name;
            EXPECT_DOUBLE_EQ(ArredondaValor(f.header("VR_ICMS_ME").toDouble(), 2),
                             credited ? 12.5 : 0)
                << c.name;
        }
    }
}

// The observation is read from the invoice row, whole, inside the run's transaction: a long
// one is not cut, and what an earlier step stored is not lost.
TEST(LiberacaoNFTextos, ObservationIsComposedOnTheWholeStoredText)
{
    Fixture f;
    // The different ending makes a cut visible, as a shortened run of x alone could be overlooked.
    const QString longa = QString(5000, u'x') + u"fim"_s;
    f.t.db().exec(u"UPDATE NF_LANC SET OBS = ?"_s, {longa});
    // A stale copy in memory: if the step composed on it, this text would replace longa in the
    // result.
    f.nota.lancamento[u"OBS"_s] = u"copia antiga"_s;
    f.item(1, "0101", 500);
    f.run(GravaObservacaoFiscalNF);
    EXPECT_EQ(f.header("OBS").toString(), kCreditoTextosNF + longa);
}

// Either order of the two texts is accepted. What must not happen is that one workstation reads
// OBS before the other commits and then overwrites it, leaving only one of A and B.
TEST(LiberacaoNFTextos, TwoWorkstationsComposingTheObservationKeepBothTexts)
{
    Fixture f;
    tarvo::testing::onTwoWorkstations(f.t, u"observacao"_s, [&](int workstation, db::Database &db) {
        // Each workstation needs its own copy, pointed at its own connection; with f.nota both
        // would change the same maps.
        NotaEmLiberacao nota = f.nota;
        nota.db = &db;
        db::Transaction tx(db);
        AtualizaObservacaoNF(nota, workstation == 0 ? u"A "_s : u"B "_s, 0);
        tx.commit();
    });
    const QString obs = f.header("OBS").toString();
    EXPECT_TRUE(obs == u"A B Obs gravada"_s || obs == u"B A Obs gravada"_s) << qPrintable(obs);
}

// An item counts when its COD_FISCAL has TOT_AUXILIAR 'S' and its PRODUTO is a registered bar
// code. Items 1 to 3 do: 1000.00 + 250.50 + 0.50 = 1251.00. Items 4 and 5 fail on the flag, NULL
// and empty, and item 6 on the bar code.
TEST(LiberacaoNFTextos, AuxiliaryTotalOfTheItemsWhoseFiscalTextHasOne)
{
    Fixture f;
    db::Database &db = f.t.db();
    db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, TOT_AUXILIAR) VALUES (1, 10, 'S'),"
            " (1, 11, NULL), (1, 12, '')"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS) VALUES (1, 1, '7891'),"
            " (1, 2, '7892'), (1, 3, '7893'), (1, 4, '7894')"_s);
    f.item(1, "000", 1000.00, 0, 0, 0, 10, "7891");
    f.item(2, "000", 250.50, 0, 0, 0, 10, "7892");
    f.item(3, "000", 0.50, 0, 0, 0, 10, "7893");
    f.item(4, "000", 300, 0, 0, 0, 11, "7894");
    f.item(5, "000", 400, 0, 0, 0, 12, "7894");
    f.item(6, "000", 500, 0, 0, 0, 10, "9999"); // no product of that bar code
    QString text;
    f.run([&](NotaEmLiberacao &n) { text = RetornaTextoTotalAuxiliar(n); });

    // The leading space is part of the returned text. Unlike the amount in the credit text, this
    // one groups thousands and keeps both decimals.
    EXPECT_EQ(text, u" Lei 11.196/5 R$ 1.251,00"_s);
    const QVariantList marks = f.items("TOT_AUXILIAR");
    ASSERT_EQ(marks.size(), 6);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(marks.at(i).toString().trimmed(), u"S"_s) << i;
    // The mark is written only on items that entered the total.
    for (int i = 3; i < 6; ++i)
        EXPECT_TRUE(marks.at(i).isNull()) << i;
}

TEST(LiberacaoNFTextos, NoAuxiliaryTextWithoutAQualifyingItem)
{
    Fixture f;
    f.t.db().exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, TOT_AUXILIAR) VALUES"
                  " (1, 11, NULL)"_s);
    f.t.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS) VALUES"
                  " (1, 1, '7891')"_s);
    // The product is registered, so the NULL flag of fiscal code 11 is the only reason this item
    // does not count.
    f.item(1, "000", 1000, 0, 0, 0, 11, "7891");
    // Starts non-empty, so the check below proves that the step returned an empty text.
    QString text = u"x"_s;
    f.run([&](NotaEmLiberacao &n) { text = RetornaTextoTotalAuxiliar(n); });
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(f.items("TOT_AUXILIAR").value(0).isNull());
}

} // namespace
