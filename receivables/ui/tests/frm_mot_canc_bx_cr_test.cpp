#include "receivables/ui/frm_mot_canc_bx_cr.h"

#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

TEST(FrmMotCancBxCR, JustificationOfFifteenToEightyCharacters)
{
    struct Case {
        QString texto;
        QString recusa;
    };
    const Case cases[] = {
        {QString(15, u'a'), QString()},
        {u"  "_s + QString(80, u'b') + u"  "_s, QString()},
        {QString(14, u'c'),
         u"Justificativa da exclusão do título deve ter no mínimo 15 caracteres!"_s},
        {QString(81, u'd'),
         u"Justificativa da exclusão do título deve ter no máximo 80 caracteres!"_s},
        {u"   "_s, u"Informe a justificativa da exclusão do título!"_s},
    };
    db::TRyApplicationContextUserData user;
    user.name = u" Ana Souza "_s;
    db::TRyApplicationContext::SetUserData(user);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.texto.size());
        tarvo::testing::ScriptedMessages boxes;
        TfrmMotCancBxCR dialogo;
        EXPECT_EQ(dialogo.windowTitle(), u"::Justificativa Cancelamento Baixa (CR)::"_s);
        dialogo.mmoJustificativa->setPlainText(c.texto);
        dialogo.actSalvarExecute();
        if (c.recusa.isEmpty()) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(dialogo.JustificativaCancBaixa(), c.texto.trimmed());
            EXPECT_EQ(dialogo.UsuarioCancBaixa(), u"Ana Souza"_s);
            EXPECT_EQ(dialogo.result(), QDialog::Accepted);
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{c.recusa});
            EXPECT_EQ(boxes.last().buttons, QList<MessageButton>{MessageButton::Ok});
            EXPECT_TRUE(dialogo.JustificativaCancBaixa().isEmpty());
        }
    }
}

TEST(FrmMotCancBxCR, ClosedWithoutSalvarLeavesNoJustification)
{
    TfrmMotCancBxCR dialogo;
    dialogo.mmoJustificativa->setPlainText(QString(20, u'x'));
    dialogo.reject();
    EXPECT_TRUE(dialogo.JustificativaCancBaixa().isEmpty());
    EXPECT_FALSE(dialogo.actFechar->isEnabled());
    tarvo::testing::expectFitsClerkScreens(&dialogo);
}

} // namespace
