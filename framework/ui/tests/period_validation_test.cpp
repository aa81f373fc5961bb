/*
 * Runs ValidaPeriodo over a table of date pairs and checks its result, the message shown and the
 * field that gets the focus.
 */
#include "framework/testing/scripted_messages.h"
#include "framework/ui/period_validation.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::testing::ScriptedMessages;

namespace {
QString s(const char *utf8) { return QString::fromUtf8(utf8); }

struct Edits {
    // Declared first, because both edits are created with it as parent; it also deletes them.
    QWidget window;
    QLineEdit *initial = new QLineEdit(&window);
    QLineEdit *final = new QLineEdit(&window);
    Edits(const char *a, const char *b)
    {
        initial->setText(s(a));
        final->setText(s(b));
        window.show();
    }
};
}

TEST(ValidaPeriodo, Cases)
{
    // The required text is S or N; focus is 0 for none, 1 for the initial edit and 2 for the final
    // one.
    struct Case { const char *from, *to, *required; bool ok; const char *message; int focus; };
    // A blank date passes with N but not with S. A reversed or impossible period is refused even
    // with N, while equal dates pass.
    const Case cases[] = {
        {"01/05/2024", "  /  /  ", "N", true, nullptr, 0},
        {"01/05/2024", "  /  /  ", "S", false, "Informe a data Final", 2},
        {"  /  /  ", "01/05/2024", "S", false, "Informe a data Inicial", 1},
        {"10/05/24", "09/05/24", "N", false, "A data inicial é maior que a data final", 1},
        {"31/02/2024", "01/03/2024", "S", false, "Data 31/02/2024 é uma data inválida", 1},
        {"01/03/2024", "99/03/2024", "N", false, "Data 99/03/2024 é uma data inválida", 2},
        {"01/03/2024", "01/03/2024", "S", true, nullptr, 0},
    };
    for (const Case &c : cases) {
        ScriptedMessages boxes;
        Edits e(c.from, c.to);
        EXPECT_EQ(ValidaPeriodo(e.initial, e.final, s(c.required)), c.ok) << c.from << " " << c.to;
        if (c.message) {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, s(c.message));
            EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
            // In a window that is not active hasFocus() is false; focusWidget() still names the
            // edit that was given the focus.
            EXPECT_TRUE((c.focus == 1 ? e.initial : e.final)->hasFocus() ||
                        e.window.focusWidget() == (c.focus == 1 ? e.initial : e.final));
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}
