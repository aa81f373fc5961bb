/*
 * Checks that the CFOP of an invoice item points to the same destination as the CFOP of the
 * document, which both show in their first digit. For a single item, CFOPItemNoDestino returns the
 * code to use, exchanging the first digit for the document's when the company has the resulting
 * code in TCFO, and throws Error when it can't. For a stored invoice, RecusaCFOPItensNF converts
 * nothing and returns the text of the refusal, empty when the invoice may go on. It can also hand
 * back the items it read, so that the caller needn't read them again.
 */
#include "invoicing/item_tax_situation.h"
#include "invoicing/nfe_step_check.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::testing::ScriptedMessages;

namespace {

// The fixture's TCFO holds 5102, 6102 and 5949; each case adds the codes it names.
TEST(CFOPItemNoDestino, TheItemFollowsTheFirstDigitOfTheDocument)
{
    struct Caso {
        const char *documento;
        const char *item;
        QStringList cadastrados;
        QString esperado; // empty with a refusal
        bool recusa = false;
    };
    // With equal first digits the item keeps its code, registered or not: 5405 under 5102 passes
    // with nothing added. With different digits the new code must be in TCFO, so 5405 under 6102
    // becomes 6405 in the second row and is refused in the third, where 6405 is missing.
    const std::vector<Caso> casos{
        {"5102", "5405", {}, u"5405"_s},
        {"6102", "5405", {u"6405"_s}, u"6405"_s},
        {"6102", "5405", {}, {}, true},
        {"5102", "6102", {}, u"5102"_s},
        {"2102", "1403", {u"2403"_s}, u"2403"_s},
        {"6102", "6405", {}, u"6405"_s},
        // No twin abroad, nor between an entry and an exit.
        {"7101", "5101", {u"7101"_s}, {}, true},
        {"5102", "7101", {u"7101"_s}, {}, true},
        {"1202", "5202", {u"1202"_s}, {}, true},
        // Nothing of its own, or not a code: the document's decides.
        {"6102", "", {}, QString()},
        {"6102", "5.405", {}, u"5.405"_s},
    };
    FiscalDatabase f;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.documento) + " " + c.item);
        db::Transaction tx(f.db());
        // The added codes are numbered from 11 in each case, which works because the rollback
        // removes those of the case before.
        int codigo = 10;
        for (const QString &cfop : c.cadastrados)
            f.db().exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, EST) VALUES (1, ?, ?,"
                        " 'S')"_s,
                        {++codigo, cfop});
        const QString documento = QLatin1String(c.documento), item = QLatin1String(c.item);
        if (c.recusa) {
            try {
                invoicing::CFOPItemNoDestino(f.db(), F::kEmpresa, documento, item, u"1"_s);
                ADD_FAILURE() << "not refused";
            } catch (const Error &e) {
                // The text quotes the item's code as it was passed, not the twin that was looked
                // for, and the item number is the last argument of the call.
                EXPECT_EQ(e.message(), u"O CFOP "_s + item +
                                           u" do item 1 não corresponde ao destino da nota fiscal"
                                           " (CFOP "_s +
                                           documento + u")."_s);
            }
        } else {
            EXPECT_EQ(invoicing::CFOPItemNoDestino(f.db(), F::kEmpresa, documento, item, u"1"_s),
                      c.esperado);
        }
        // Without the rollback the 6405 of the second case would still be registered in the third,
        // which expects a refusal for the same pair of codes.
        tx.rollback();
    }
}

// Another company's 6405 does not count.
TEST(CFOPItemNoDestino, TheTwinMustBeTheCompanysOwn)
{
    FiscalDatabase f;
    f.db().exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, EST) VALUES (2, 1, '6405',"
                " 'S')"_s);
    EXPECT_THROW(invoicing::CFOPItemNoDestino(f.db(), F::kEmpresa, u"6102"_s, u"5405"_s, u"1"_s),
                 Error);
}

// At the release an item of the other destination stops the invoice, twin or not.
TEST(RecusaCFOPItensNF, TheFirstItemOfAnotherDestinationStopsTheRelease)
{
    FiscalDatabase f;
    ScriptedMessages boxes;
    db::Database &db = f.db();
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, FLAG, CFOP, COD_CLI)"
            " VALUES (1, 1, 7, 0, '1', 'A', '6102', 7)"_s);
    db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, CFOP_NFS)"
            " VALUES (1, 1, 7, 1, '200', NULL), (1, 1, 7, 2, '100', '6405')"_s);
    // Item 1 has no CFOP of its own and item 2 starts with 6 like the document's 6102, so neither
    // stops the invoice.
    EXPECT_TRUE(invoicing::RecusaCFOPItensNF(db, F::kEmpresa, F::kFilialSP, 7).isEmpty());

    db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, CFOP_NFS)"
            " VALUES (1, 1, 7, 3, '100', '5405'), (1, 1, 7, 4, '200', '5102')"_s);
    // Items 3 and 4 both start with 5, but the text names item 3 alone: the first one found ends
    // the check.
    EXPECT_EQ(invoicing::RecusaCFOPItensNF(db, F::kEmpresa, F::kFilialSP, 7),
              u"O CFOP 5405 do item 3 (produto 100) não corresponde ao destino da nota fiscal"
              " (CFOP 6102)."_s);
    // The refusal is the caller's to show.
    EXPECT_TRUE(boxes.empty());
}

// A caller holding the invoice's row hands its CFOP: the items alone are read, with the same
// refusal and the same items; without the invoice there is nothing to refuse.
TEST(RecusaCFOPItensNF, TheInvoicesCfopHandedOverGivesTheSameRefusalAndItems)
{
    FiscalDatabase f;
    db::Database &db = f.db();
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, FLAG, CFOP, COD_CLI)"
            " VALUES (1, 1, 7, 0, '1', 'A', '6102 ', 7)"_s);
    // The rows go in as 2, 1, 3, so the reads below must sort them by ITEM. Item 3 is the one to
    // be refused.
    db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, CFOP_NFS,"
            " SIT_TRIB, VR_TOTAL, VR_FRETE) VALUES (1, 1, 7, 2, '100', '6405', '010', 10, 1.5),"
            " (1, 1, 7, 1, '200', NULL, '000', 20, NULL), (1, 1, 7, 3, '100', '5405', '000', 5,"
            " 0)"_s);
    QList<invoicing::ItemLidoNF> lidos, entregues;
    const QString lida = invoicing::RecusaCFOPItensNF(db, F::kEmpresa, F::kFilialSP, 7, &lidos);
    const QString entregue =
        invoicing::RecusaCFOPItensNF(db, F::kEmpresa, F::kFilialSP, 7, u"6102 "_s, &entregues);
    EXPECT_EQ(lida, u"O CFOP 5405 do item 3 (produto 100) não corresponde ao destino da nota"
                    " fiscal (CFOP 6102)."_s);
    EXPECT_EQ(entregue, lida);
    // A refusal doesn't cut the list short: the refused item is in it as well.
    ASSERT_EQ(lidos.size(), 3);
    ASSERT_EQ(entregues.size(), 3);
    for (qsizetype i = 0; i < lidos.size(); ++i) {
        EXPECT_EQ(lidos[i].item, int(i) + 1);
        EXPECT_EQ(entregues[i].item, lidos[i].item);
        EXPECT_EQ(entregues[i].produto, lidos[i].produto);
        EXPECT_EQ(entregues[i].sitTrib, lidos[i].sitTrib);
        EXPECT_DOUBLE_EQ(entregues[i].vrTotal, lidos[i].vrTotal);
        EXPECT_DOUBLE_EQ(entregues[i].vrFrete, lidos[i].vrFrete);
    }
    EXPECT_DOUBLE_EQ(lidos[1].vrFrete, 1.5);
    EXPECT_DOUBLE_EQ(lidos[0].vrFrete, 0); // null read as 0
    QList<invoicing::ItemLidoNF> nenhum;
    // Branch 2 has no invoice 7, so the text is empty and the list stays empty too.
    EXPECT_TRUE(invoicing::RecusaCFOPItensNF(db, F::kEmpresa, 2, 7, &nenhum).isEmpty());
    EXPECT_TRUE(nenhum.isEmpty());
}

} // namespace
