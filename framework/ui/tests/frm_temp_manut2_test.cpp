/*
 * Exercises the period search window through a subclass that counts searches instead of running
 * them. The tests put dates in the two fields, fire the search action and compare the count with
 * the message boxes that ScriptedMessages recorded. A refused period has to show up in both
 * places, as one message and a count of 0.
 */
#include "framework/testing/scripted_messages.h"
#include "framework/ui/frm_temp_manut2.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

class TfrmDemoPeriodo : public ui::TfrmTempManut2 {
public:
    int searches = 0;

protected:
    void PesquisaParametros() override { ++searches; }
};

} // namespace

TEST(TfrmTempManut2, TheParameterSearchIsCtrlLAndTheSearchButtonKeepsNone)
{
    TfrmDemoPeriodo w;
    EXPECT_EQ(w.actPesqParam->objectName(), u"actPesqParam"_s);
    EXPECT_EQ(w.actPesqParam->text(), u"Pesquisar"_s);
    EXPECT_EQ(w.actPesqParam->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_TRUE(w.actPesquisar->shortcut().isEmpty());
    EXPECT_EQ(w.findChild<QLineEdit *>(u"mskDtIni"_s), w.mskDtIni);
}

TEST(TfrmTempManut2, ThePeriodIsCheckedBeforeTheSearch)
{
    struct Case {
        const char *from;
        const char *to;
        bool required;
        bool searched;
        QStringList messages;
    };
    // "  /  /  " is what a masked date field holds when nothing is typed. Two blank dates pass as
    // long as the period is not required; when it is, a missing end date is asked for by name.
    const QList<Case> cases = {
        {"01/05/24", "31/05/24", false, true, {}},
        {"10/05/24", "09/05/24", false, false, {u"A data inicial é maior que a data final"_s}},
        {"01/05/24", "  /  /  ", true, false, {u"Informe a data Final"_s}},
        {"  /  /  ", "  /  /  ", false, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        ScriptedMessages boxes;
        TfrmDemoPeriodo w;
        w.mskDtIni->setText(QString::fromUtf8(c.from));
        w.mskDtFim->setText(QString::fromUtf8(c.to));
        w.ckbSYSPerObrigatorio->setChecked(c.required);
        EXPECT_EQ(w.actPesqParamExecute(), c.searched);
        EXPECT_EQ(w.searches, c.searched ? 1 : 0);
        EXPECT_EQ(boxes.texts(), c.messages);
    }
}

TEST(TfrmTempManut2, AHiddenPeriodIsNotChecked)
{
    ScriptedMessages boxes;
    TfrmDemoPeriodo w;
    w.mskDtIni->setText(u"10/05/24"_s);
    w.mskDtFim->setText(u"09/05/24"_s);
    // No test here calls show(), yet the same two dates are refused in the table above, so it is
    // this explicit hide() that switches the check off.
    w.mskDtFim->hide();
    w.actPesqParam->trigger();
    EXPECT_EQ(w.searches, 1);
    EXPECT_TRUE(boxes.empty());
}
