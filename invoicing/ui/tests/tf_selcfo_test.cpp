/*
 * Checks the CFO picker: typing moves to a matching row, Enter takes it, and leaving by reject()
 * chooses nothing.
 */
#include "invoicing/ui/tf_selcfo.h"

#include "framework/db/database.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

TEST(TF_selcfo, TypingPositionsEnterConfirmsCancelLeavesNothingChosen)
{
    FiscalDatabase f;
    invoicing::TF_selcfo w(f.db(), 1);
    w.show();
    ASSERT_EQ(w.grdCfo->rowCount(), 3);
    EXPECT_EQ(w.grdCfo->item(0, 0)->text(), u"OUTRA SAIDA"_s);
    // Lower case on purpose: the field turns it into "VENDA F", and the current row moves to the
    // entry with fiscal code 6102.
    QTest::keyClicks(w.edtDescricao, u"venda f"_s);
    EXPECT_EQ(w.edtDescricao->text(), u"VENDA F"_s);
    EXPECT_EQ(w.grdCfo->item(w.grdCfo->currentRow(), 1)->text(), u"6102"_s);
    QTest::keyClick(w.edtDescricao, Qt::Key_Return);
    EXPECT_TRUE(w.CFOSelecionado);
    EXPECT_EQ(w.codFiscal(), u"6102"_s);
    EXPECT_EQ(w.foraEstado(), u"S"_s);

    invoicing::TF_selcfo cancelada(f.db(), 1);
    cancelada.show();
    // codFiscal() must stay empty here, so a caller can test CFOSelecionado first.
    cancelada.reject();
    EXPECT_FALSE(cancelada.CFOSelecionado);
    EXPECT_TRUE(cancelada.codFiscal().isEmpty());
}

} // namespace
