#include "invoicing/ui/frm_nf_desbloq_item.h"

#include "framework/app/app_schema.h"
#include "framework/app/usage_log.h"
#include "framework/core/password_hash.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "invoicing/senha_item_saldo_negativo.h"
#include "invoicing/ui/invoicing_windows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

class DesbloqItemTest : public ::testing::Test {
protected:
    DesbloqItemTest() : t({app::registerAppSchema, invoicing::registerInvoicingSchema})
    {
        app::registerUsageLogRoutines();
        setPasswordHashLimits(minimumPasswordHashLimits());
        invoicing::SenhaFatItemSaldoNegativo::instancia().esqueceRecusas();
        invoicing::SenhaFatItemSaldoNegativo::instancia().defineRelogio([this] { return now; });
        invoicing::DefineSenhaFatItemSaldoNegativo(t.db(), 1, u"Sup3rvisor"_s);
        t.db().exec(u"UPDATE NF_PARAMETROS SET HABFATITESLDNEG = 'S' WHERE COD_EMP = 1"_s);
    }
    ~DesbloqItemTest() override
    {
        invoicing::SenhaFatItemSaldoNegativo::instancia().defineRelogio({});
        invoicing::SenhaFatItemSaldoNegativo::instancia().esqueceRecusas();
        invoicing::DefinePedidoLiberacaoItemNegativo({});
    }

    TestDatabase t;
    qint64 now = 1000;
};

TEST_F(DesbloqItemTest, ShowsItsTextAndRefusesAWrongPasswordThenWaits)
{
    invoicing::TfrmNF_DesbloqItem form(t.db(), 1);
    form.show();
    EXPECT_EQ(form.windowTitle(), u":: Desbloquear Fat. de item negativo::"_s);
    EXPECT_EQ(form.lblMensagem->text(),
              u"Informe a senha para faturar o item negativo ou zerado."_s);

    ScriptedMessages boxes;
    form.btnConfirmar->click();
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe a senha"_s});

    boxes.clear();
    form.edtSenha->setText(u"errada"_s);
    form.btnConfirmar->click();
    EXPECT_EQ(boxes.texts(), QStringList{u"Senha inválida"_s});
    EXPECT_TRUE(form.edtSenha->text().isEmpty());
    EXPECT_FALSE(form.Liberado());

    // The right password inside the wait after a refusal is not even checked.
    boxes.clear();
    form.edtSenha->setText(u"Sup3rvisor"_s);
    form.btnConfirmar->click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(form.Liberado());
    EXPECT_TRUE(form.isVisible());

    now += passwordFailureDelayMs(1);
    form.btnConfirmar->click();
    EXPECT_TRUE(form.Liberado());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DesbloqItemTest, CancelClearsTheRelease)
{
    invoicing::TfrmNF_DesbloqItem form(t.db(), 1);
    form.show();
    form.edtSenha->setText(u"Sup3rvisor"_s);
    form.btnConfirmar->click();
    ASSERT_TRUE(form.Liberado());
    form.show(); // shown again: the flag starts cleared
    EXPECT_FALSE(form.Liberado());
    form.btnCancelar->click();
    EXPECT_FALSE(form.Liberado());
}

// The prompt the windows library installs: a scripted supervisor types a wrong password and
// gives up; the release is refused with "Senha inválida".
TEST_F(DesbloqItemTest, ScriptedReleaseThroughTheInstalledPromptIsRefused)
{
    invoicing::registerInvoicingWindows();
    ScriptedMessages boxes;
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *form = qobject_cast<invoicing::TfrmNF_DesbloqItem *>(w);
                form && form->isVisible()) {
                form->edtSenha->setText(u"chute"_s);
                form->btnConfirmar->click();
                form->btnCancelar->click();
            }
        }
    });
    EXPECT_FALSE(invoicing::PedeLiberacaoItemNegativo(t.db(), 1));
    EXPECT_EQ(boxes.texts(), QStringList{u"Senha inválida"_s});
}

TEST(LiberacaoItemNegativo, WithoutAPromptNothingIsReleased)
{
    TestDatabase t({app::registerAppSchema, invoicing::registerInvoicingSchema});
    invoicing::DefinePedidoLiberacaoItemNegativo({});
    EXPECT_FALSE(invoicing::PedeLiberacaoItemNegativo(t.db(), 1));
}

} // namespace
