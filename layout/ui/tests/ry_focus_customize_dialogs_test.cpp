/*
 * Drives two customising dialogs, one for grid columns and one for item labels, with their message
 * boxes answered from a script. Each test builds a dialog from a value, edits it through its
 * widgets or methods, ends it with done() and reads the result and the edited value. An answer has
 * to be queued before done(), because the question is asked inside that call.
 */
#include "layout/ui/ry_focus_customize_dialogs.h"

#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTableWidget>

using namespace tarvo;
using namespace tarvo::layout;
using namespace tarvo::layout::ui;
using tarvo::testing::ScriptedMessages;

namespace {

GridColumnsValue threeColumns()
{
    GridColumnsValue value;
    // Two visible columns and one hidden: inverting gives hidden, hidden, visible, which neither
    // showing nor hiding the whole list could produce.
    value.entries = {{QStringLiteral("COD_PROD"), QStringLiteral("Código"), 60, true},
                     {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 200, true},
                     {QStringLiteral("UNID"), QStringLiteral("Unidade"), 40, false}};
    return value;
}

} // namespace

TEST(TRyFocusCustomizeGridColumns, HidingColumnsAndConfirmingKeepsWidthsAndOrder)
{
    ScriptedMessages boxes;
    TRyFocusCustomizeGridColumns dialog(threeColumns());
    dialog.show();
    tarvo::testing::expectFitsClerkScreens(&dialog, QStringLiteral("colunas_grid"));
    tarvo::testing::salvaFoto(dialog.grab().toImage(), QStringLiteral("colunas_grid"));
    dialog.InverterSelecao();
    dialog.grid()->item(0, 1)->setText(QStringLiteral("Cód."));
    boxes.answerYes();
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Deseja salvar as alterações?"));
    const QList<GridColumnEntry> &entries = dialog.edited().entries;
    // Hidden columns stay in the value, so the size is still 3 and the indexes below are valid.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].title, QStringLiteral("Cód."));
    EXPECT_FALSE(entries[0].visible);
    EXPECT_FALSE(entries[1].visible);
    EXPECT_TRUE(entries[2].visible);
    EXPECT_EQ(entries[1].width, 200);
}

TEST(TRyFocusCustomizeGridColumns, OkWithoutChangesClosesWithoutSavingAndCancelAsksFirst)
{
    ScriptedMessages boxes;
    {
        TRyFocusCustomizeGridColumns dialog(threeColumns());
        dialog.done(QDialog::Accepted);
        // Accepting an unedited dialog ends as Rejected, so a caller that tests for Accepted does
        // not save.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(boxes.empty());
    }
    TRyFocusCustomizeGridColumns dialog(threeColumns());
    dialog.show();
    // UNID starts hidden, so marking everything is a real change and cancelling has something to
    // lose.
    dialog.MarcarTodos();
    boxes.answerNo();
    dialog.done(QDialog::Rejected);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Suas alterações serão perdidas.\n\nConfirma o cancelamento?"));
}

TEST(TRyFocusCustomizeItemLabels, ATrailingEmptyLineIsAChange)
{
    ScriptedMessages boxes;
    ItemLabelsValue value;
    value.lines = {QStringLiteral("Revenda"), QStringLiteral("Consumo")};
    TRyFocusCustomizeItemLabels dialog(value);
    dialog.show();
    tarvo::testing::expectFitsClerkScreens(&dialog, QStringLiteral("itens"));
    tarvo::testing::salvaFoto(dialog.grab().toImage(), QStringLiteral("itens"));
    dialog.memo()->setPlainText(QStringLiteral("Revenda\nUso próprio\n"));
    boxes.answerYes();
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The final line break leaves an empty third line, which is kept as an entry.
    EXPECT_EQ(dialog.edited().lines,
              (QStringList{QStringLiteral("Revenda"), QStringLiteral("Uso próprio"), QString()}));
}
