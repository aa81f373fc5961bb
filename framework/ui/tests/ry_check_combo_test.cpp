#include "framework/ui/ry_check_combo.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

void fillThree(TRyCheckCombo &combo)
{
    combo.addCheckItem(u"001-MATRIZ"_s, 1);
    combo.addCheckItem(u"007-CENTRO"_s, 7);
    combo.addCheckItem(u"012-NORTE"_s, 12);
}

} // namespace

TEST(CheckCombo, TextIsTheTickedItemsJoined)
{
    TRyCheckCombo combo;
    fillThree(combo);
    EXPECT_EQ(combo.itemCount(), 3);
    EXPECT_TRUE(combo.text().isEmpty());
    combo.setChecked(0, true);
    combo.setChecked(2, true);
    EXPECT_EQ(combo.text(), u"001-MATRIZ,012-NORTE"_s);
    EXPECT_EQ(combo.checkedData(), (QVariantList{1, 12}));
    combo.setDelimiter(u";"_s);
    EXPECT_EQ(combo.text(), u"001-MATRIZ;012-NORTE"_s);
}

TEST(CheckCombo, SelectAndUnselectAll)
{
    TRyCheckCombo combo;
    fillThree(combo);
    QSignalSpy changed(&combo, &TRyCheckCombo::checkedChanged);
    combo.selectAll();
    EXPECT_EQ(combo.checkedTexts(),
              (QStringList{u"001-MATRIZ"_s, u"007-CENTRO"_s, u"012-NORTE"_s}));
    EXPECT_EQ(changed.count(), 1);
    combo.unselectAll();
    EXPECT_TRUE(combo.checkedTexts().isEmpty());
    EXPECT_EQ(changed.count(), 2);
    combo.setChecked(1, true);
    EXPECT_EQ(changed.count(), 3);
}

TEST(CheckCombo, ClearingRemovesEveryItem)
{
    TRyCheckCombo combo;
    fillThree(combo);
    combo.setChecked(1, true);
    combo.clearItems();
    EXPECT_EQ(combo.itemCount(), 0);
    EXPECT_TRUE(combo.text().isEmpty());
    combo.addCheckItem(u"TODOS"_s);
    EXPECT_FALSE(combo.isChecked(0));
}

TEST(CheckCombo, ClickingAnItemTicksItAndKeepsTheListOpen)
{
    TRyCheckCombo combo;
    fillThree(combo);
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    combo.showPopup();
    QAbstractItemView *view = combo.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));

    const QPoint second = view->visualRect(view->model()->index(1, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(combo.text(), u"007-CENTRO"_s);
    EXPECT_TRUE(view->isVisible());

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
    EXPECT_TRUE(combo.text().isEmpty());

    view->setCurrentIndex(view->model()->index(2, 0));
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(combo.text(), u"012-NORTE"_s);
    combo.hidePopup();
}
