/*
 * Checks the batch lookup that fontesDanfe builds on a database, using a small table of its own.
 * Rows go in, the lookup is called with an item's row, and textoLotesDanfe turns the answer into
 * the printed text.
 */
#include "nfe/danfe_fontes.h"

#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo::nfe;
using tarvo::testing::TestDatabase;

namespace {

const QString kLotes =
    u"CREATE TABLE NF_LANC_ITEM_LOTE_MED (COD_EMP INTEGER NOT NULL, COD_DIV INTEGER NOT NULL,"
    " COD_LANC INTEGER NOT NULL, ITEM INTEGER NOT NULL, SEQ INTEGER NOT NULL, COD_PROD INTEGER,"
    " LOTE VARCHAR(20), QTD NUMERIC(11,3), DT_FABRIC TIMESTAMP, DT_VALIDADE TIMESTAMP,"
    " VR_PMC NUMERIC(15,2), PRIMARY KEY (COD_EMP, COD_DIV, COD_LANC, ITEM, SEQ))"_s;

} // namespace

// Batches of the item alone (company, launch and item), in their sequence, whatever branch.
TEST(DanfeFontes, BatchesOfTheItemInSequenceBecomeDesignSevensText)
{
    TestDatabase t{kLotes};
    const QString ins = u"INSERT INTO NF_LANC_ITEM_LOTE_MED (COD_EMP, COD_DIV, COD_LANC, ITEM, SEQ,"
                        " LOTE, DT_VALIDADE) VALUES (?, ?, ?, ?, ?, ?, ?)"_s;
    struct Linha {
        int emp, div, lanc, item, seq;
        const char16_t *lote;
        QDate validade;
    };
    // Sequence 2 is inserted before sequence 1, so insertion order would give the wrong text, and
    // "B2 " must lose its trailing blank. The other three rows each differ from the wanted key in
    // one part: item, company or launch.
    const Linha linhas[] = {{1, 1, 900, 2, 2, u"B2 ", QDate(2028, 1, 2)},
                            {1, 1, 900, 2, 1, u"A1", QDate(2027, 5, 31)},
                            {1, 1, 900, 1, 1, u"OUTRO", QDate(2027, 1, 1)},
                            {2, 1, 900, 2, 1, u"EMP2", QDate(2027, 1, 1)},
                            {1, 1, 901, 2, 1, u"LANC", QDate(2027, 1, 1)}};
    for (const Linha &l : linhas)
        t.db().exec(ins, {l.emp, l.div, l.lanc, l.item, l.seq, QString::fromUtf16(l.lote),
                          QDateTime(l.validade, QTime(0, 0))});
    const DanfeFontes f = fontesDanfe(t.db(), 1);
    ASSERT_TRUE(f.lotesDoItem);
    // The company was fixed when the lookup was built. Launch and item come from the row, which
    // needs no other column.
    const auto lotes = f.lotesDoItem({{u"COD_LANC"_s, 900}, {u"ITEM"_s, 2}});
    EXPECT_EQ(textoLotesDanfe(lotes), u"LT:A1 VAL:31/05/2027 LT:B2 VAL:02/01/2028"_s);
    EXPECT_TRUE(lotesItemDanfe(t.db(), 1, 900, 3).empty());
}
