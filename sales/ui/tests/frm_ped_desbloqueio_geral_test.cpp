// The release-password dialog: blanks refused, letters upper-cased, Enter moves on, Esc hands
// back nothing.

#include "sales/ui/frm_ped_desbloqueio_geral.h"

#include "framework/testing/scripted_messages.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

// Two dialogs are used, one confirmed and one left with Esc, because RetiraSenha is read after
// closing and must not show a value from the other path.
TEST(TfrmPedDesbloqueioGeral, BlanksAreRefusedLettersUpperCasedAndEscGivesNothing)
{
    tarvo::testing::ScriptedMessages caixas;
    TfrmPedDesbloqueioGeral d;
    d.show();
    d.activateWindow();
    // Keyboard focus exists only in an active window, and the focusWidget check below would fail
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(d.windowTitle(), u":: Desbloquear ::"_s);
    EXPECT_EQ(d.lblMotivo->text(), u"Motivo do Bloqueio"_s);
    EXPECT_EQ(d.edtSenha->maxLength(), 30);
    EXPECT_EQ(d.edtSenha->echoMode(), QLineEdit::Password);
    d.edtSenha->setFocus();
    QTest::keyClicks(d.edtSenha, u"   "_s);
    d.btnConfirmarClick();
    EXPECT_EQ(caixas.texts(), QStringList{u"Informe a senha!"_s});
    EXPECT_TRUE(d.isVisible());
    // The refused spaces are still in the box and would otherwise precede the password.
    d.edtSenha->clear();
    QTest::keyClicks(d.edtSenha, u"libera1"_s);
    EXPECT_EQ(d.edtSenha->text(), u"LIBERA1"_s);
    // Enter in the box moves to "C&onfirmar"; Enter there confirms.
    QTest::keyClick(d.edtSenha, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), d.btnConfirmar);
    QTest::keyClick(d.btnConfirmar, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.RetiraSenha(), u"LIBERA1"_s);

    TfrmPedDesbloqueioGeral e;
    e.show();
    // These keys go straight to the widget, so this dialog need not be active. Text has to be
    // present before Esc, or an empty result would prove nothing.
    QTest::keyClicks(e.edtSenha, u"abc"_s);
    QTest::keyClick(e.edtSenha, Qt::Key_Escape);
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(e.RetiraSenha(), QString());
}
