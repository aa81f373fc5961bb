/*
 * Fills a combo box with the payment forms of company 1 and checks its items, the selected one and
 * the result for an empty table.
 */
#include "receivables/ui/formas_pagamento.h"

#include "framework/db/ry_application_context.h"
#include "receivables/tests/settlement_fixture.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

TEST(CarregaFormasPagamento, BlankItemThenTheCompanysFormsTheBlankOneSelected)
{
    tarvo::receivables::testing::SettlementFixture f;
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    QComboBox combo;
    EXPECT_EQ(receivables::CarregaFormasPagamento(f.db, &combo), &combo);
    QStringList itens;
    for (int i = 0; i < combo.count(); ++i)
        itens << combo.itemText(i);
    // Sorting keeps the order of the forms out of the comparison; the blank item comes first
    // because a space sorts before digits.
    itens.sort();
    EXPECT_EQ(itens, (QStringList{u" "_s, u"001-DINHEIRO"_s, u"002-CHEQUE"_s}));
    EXPECT_EQ(combo.currentIndex(), 0);

    // With no forms left, the blank item must still be there and be current.
    f.db.exec(u"DELETE FROM PV_FPG"_s);
    QComboBox vazio;
    receivables::CarregaFormasPagamento(f.db, &vazio);
    EXPECT_EQ(vazio.count(), 1);
    EXPECT_EQ(vazio.currentText(), u" "_s);
}

} // namespace
