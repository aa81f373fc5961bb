/*
 * Drives the order-cancellation dialog through its confirm and close actions and reads the outcome
 * from Dados(), while ScriptedMessages collects the message texts. Data is handed over only after
 * confirming with a non-blank reason.
 */
#include "sales/ui/frm_pedido_cancel_usuar.h"

#include "framework/testing/scripted_messages.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

TEST(TfrmPedidoCancelUsuar, TheReasonIsRequiredAndKeptInCapitals)
{
    struct Case {
        const char *typed;
        bool confirmed;
        QString reason;
    };
    // Three blanks must be refused like an empty field, so a bare isEmpty() test on the raw text
    // would fail the first case.
    const QList<Case> cases{
        {"   ", false, QString()},
        {"", false, QString()},
        {"cliente desistiu", true, u"CLIENTE DESISTIU"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedMessages boxes;
        TfrmPedidoCancelUsuar w(u"ANA"_s);
        w.show();
        EXPECT_EQ(w.windowTitle(), u":: Cancelamento de Pedido ::"_s);
        EXPECT_FALSE(w.edtDatHora->text().isEmpty());
        // Sent as key strokes because the capitals are expected in the field itself.
        QTest::keyClicks(w.edtMotivo, QString::fromLatin1(c.typed));
        w.actConfirmarExecute();
        EXPECT_EQ(w.Dados().confirmado(), c.confirmed);
        EXPECT_EQ(w.Dados().motivo, c.reason);
        EXPECT_EQ(boxes.texts(), c.confirmed ? QStringList{}
                                             : QStringList{u"Informe o Motivo do cancelamento"_s});
        if (c.confirmed) {
            EXPECT_EQ(w.edtMotivo->text(), c.reason); // typed in capitals
            EXPECT_EQ(w.Dados().usuario, u"ANA"_s);
            // Only the length is compared, so the result does not depend on when the test runs.
            EXPECT_EQ(w.Dados().dataHora.size(), 19);
        }
    }
}

TEST(TfrmPedidoCancelUsuar, ClosingWithoutConfirmingLeavesNothing)
{
    ScriptedMessages boxes;
    TfrmPedidoCancelUsuar w(u"ANA"_s);
    w.show();
    // A reason is present, so the empty motivo below shows that closing discards it.
    w.edtMotivo->setText(u"ERRO DE DIGITACAO"_s);
    w.actFecharExecute();
    EXPECT_FALSE(w.Dados().confirmado());
    EXPECT_TRUE(w.Dados().motivo.isEmpty());
    EXPECT_TRUE(w.Dados().usuario.isEmpty());
}

} // namespace
