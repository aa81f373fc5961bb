/*
 * Drives the Wizard through its calls and through simulated clicks and keys, then checks the page
 * reached, the button states, the route list and the hooks' answers. Most tests build FourPages,
 * whose enter hooks write to one shared log, and then set captions, skips, targets or hooks before
 * starting the wizard. The last two build their own pages, because they need text boxes to mark or
 * to move the focus between.
 */
#include "framework/ui/wizard.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo::ui;
using namespace Qt::StringLiterals;

namespace {

// Four pages: start, search, composition and summary, in that order.
struct FourPages {
    Wizard w;
    // One entry for each page entered: its name, then ">" when reached by Next, "<" by Back and
    // "*" otherwise, as on start.
    QStringList log;
    FourPages()
    {
        const QStringList names{u"Início"_s, u"Busca"_s, u"Composição"_s, u"Resumo"_s};
        for (const QString &n : names) {
            // The tests rely on the ids running from 0 in the order added, so "Início" is 0 and
            // "Resumo" is 3.
            const int id = w.addStep(n, n, u"Sub "_s + n, new QLabel(n));
            // The name is copied because the list dies with the constructor. The hook also holds
            // this, so the fixture must stay where it was built.
            w.setEnterHook(id, [this, n](Wizard::Direction d) {
                log << n + (d == Wizard::Direction::Next   ? u">"_s
                            : d == Wizard::Direction::Back ? u"<"_s
                                                           : u"*"_s);
            });
        }
    }
    QStringList visibleRoute() const
    {
        QStringList out;
        // Skipped pages keep a hidden row, so they are filtered here rather than missing from the
        // list. Trimming drops the padding, but the "►" of the current page stays in the text.
        for (int i = 0; i < w.routeList()->count(); ++i)
            if (!w.routeList()->item(i)->isHidden())
                out << w.routeList()->item(i)->text().trimmed();
        return out;
    }
};

} // namespace

TEST(Wizard, PagesInOrderWithTitlesSubtitlesAndNextCaptions)
{
    FourPages f;
    f.w.setNextCaption(1, u"Compor >"_s);
    // Set after page 1's own caption, which must survive it: only pages without a caption take the
    // default.
    f.w.setDefaultNextCaption(u"Próximo >"_s);
    f.w.start();
    f.w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.w));
    EXPECT_EQ(f.w.currentId(), 0);
    EXPECT_EQ(f.w.currentPage()->title(), u"Início"_s);
    EXPECT_EQ(f.w.stepSubtitle(0), u"Sub Início"_s);
    EXPECT_EQ(f.w.nextButton()->text(), u"Próximo >"_s);
    EXPECT_FALSE(f.w.backButton()->isEnabled());

    struct Case {
        int page;
        QString caption;
        bool back;
        bool next;
    };
    // One row per click on Next. The last page keeps the default caption and loses only the
    // button's enabled state.
    const QList<Case> cases{{1, u"Compor >"_s, true, true},
                            {2, u"Próximo >"_s, true, true},
                            {3, u"Próximo >"_s, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        QTest::mouseClick(f.w.nextButton(), Qt::LeftButton);
        EXPECT_EQ(f.w.currentId(), c.page);
        EXPECT_EQ(f.w.nextButton()->text(), c.caption);
        EXPECT_EQ(f.w.backButton()->isEnabled(), c.back);
        EXPECT_EQ(f.w.nextButton()->isEnabled(), c.next);
    }
    EXPECT_FALSE(f.w.goNext()); // no page after the last
    // Start gives the "*" entry and the three clicks give the ">" ones. The refused goNext adds
    // nothing, since no page was entered.
    EXPECT_EQ((QStringList{u"Início*"_s, u"Busca>"_s, u"Composição>"_s, u"Resumo>"_s}), f.log);
    // The route marks the current page only.
    EXPECT_TRUE(f.w.routeList()->item(3)->font().bold());
    EXPECT_FALSE(f.w.routeList()->item(0)->font().bold());
}

TEST(Wizard, SkippedPagesLeaveTheRouteAndAreSteppedOver)
{
    FourPages f;
    f.w.setSkipped(1, true);
    f.w.start();
    EXPECT_EQ((QStringList{u"► Início"_s, u"Composição"_s, u"Resumo"_s}), f.visibleRoute());
    // From page 0, Next passes the skipped 1 and lands on 2; Back passes it again on the way to 0.
    EXPECT_TRUE(f.w.goNext());
    EXPECT_EQ(f.w.currentId(), 2);
    EXPECT_TRUE(f.w.goBack());
    EXPECT_EQ(f.w.currentId(), 0);
    f.w.setSkipped(0, true);
    // A skip set on the current page is checked by starting again: 0 and 1 are both skipped now,
    // so 2 comes first.
    f.w.start();
    EXPECT_EQ(f.w.currentId(), 2); // the first page not skipped
}

TEST(Wizard, LeaveHookKeepsThePageAndTargetsRouteNonLinearly)
{
    FourPages f;
    bool allow = false;
    QList<Wizard::Direction> asked;
    // The hook reads allow by reference, so each later change of the flag changes its answer
    // without setting it again.
    f.w.setLeaveHook(2, [&](Wizard::Direction d) {
        asked << d;
        return allow;
    });
    // Start goes to the summary; the search comes from there; composition returns to it.
    f.w.setNextTarget(0, [] { return 3; });
    f.w.setBackEnabled(3, false);
    f.w.setNextTarget(2, [] { return 3; });
    f.w.setBackTarget(2, [] { return 3; });
    f.w.setBackTarget(1, [] { return 3; });
    f.w.start();
    ASSERT_TRUE(f.w.goNext());
    EXPECT_EQ(f.w.currentId(), 3);
    EXPECT_FALSE(f.w.backButton()->isEnabled());
    // Page 0 was visited just before, yet goBack is refused: disabling Back on a page stops the
    // call as well as the button.
    EXPECT_FALSE(f.w.goBack());

    // Round trips through the summary revisit pages any number of times.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(f.w.goTo(1));
        // Page 1 has only a back target, so its Next falls back to page order and reaches 2.
        ASSERT_TRUE(f.w.goNext());
        EXPECT_EQ(f.w.currentId(), 2);
        allow = false;
        EXPECT_FALSE(f.w.goNext());
        EXPECT_FALSE(f.w.goBack());
        EXPECT_EQ(f.w.currentId(), 2);
        allow = true;
        // Rounds 0 and 2 leave by Next and round 1 by Back. Both targets are 3, so each round ends
        // on the summary whichever way it went.
        ASSERT_TRUE(round % 2 ? f.w.goBack() : f.w.goNext());
        EXPECT_EQ(f.w.currentId(), 3);
    }
    // Each round asks three times, two refused and one allowed, so three rounds make 9. A refused
    // move counts too, because the hook records before it answers.
    EXPECT_EQ(asked.size(), 9);
    EXPECT_EQ(asked.at(0), Wizard::Direction::Next);
    EXPECT_EQ(asked.at(1), Wizard::Direction::Back);
    // A jump that skips the hook is not asked.
    ASSERT_TRUE(f.w.goTo(2));
    // With the hook set to refuse, the jump can succeed only if it is never asked; the count
    // staying at 9 confirms it.
    allow = false;
    EXPECT_TRUE(f.w.goTo(3, false));
    EXPECT_EQ(asked.size(), 9);
}

TEST(Wizard, FinishAndCancelAskTheirHooks)
{
    struct Case {
        bool finishing;
        bool answer;
        bool closes;
    };
    for (const Case c : {Case{true, false, false}, Case{true, true, true},
                         Case{false, false, false}, Case{false, true, true}}) {
        // Names the failing case in the output: 10 is a refused finish, 11 an accepted one, 0 a
        // refused cancel and 1 an accepted one.
        SCOPED_TRACE(c.finishing * 10 + c.answer);
        FourPages f;
        int asked = 0;
        auto hook = [&] {
            ++asked;
            return c.answer;
        };
        if (c.finishing)
            f.w.onFinish = hook;
        else
            f.w.onCancel = hook;
        f.w.start();
        f.w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.w));
        if (c.finishing)
            QTest::mouseClick(f.w.finishButton(), Qt::LeftButton);
        else
            QTest::keyClick(&f.w, Qt::Key_Escape);
        // One click or one Escape must ask exactly once; a second question would show the user the
        // same prompt twice.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(f.w.isVisible(), !c.closes);
        // The dialog's result is checked only when it closed, as a refused one has not ended yet.
        if (c.closes) {
            EXPECT_EQ(f.w.result(), c.finishing ? QDialog::Accepted : QDialog::Rejected);
        }
    }
}

TEST(Wizard, FinishOfferedOnlyWhereThePageSays)
{
    FourPages f;
    // Pages 0 to 2 lose Finish; page 3 is left alone and so shows that it is offered by default.
    for (int i = 0; i < 3; ++i)
        f.w.setFinishEnabled(i, false);
    int finished = 0;
    f.w.onFinish = [&] {
        ++finished;
        return false;
    };
    f.w.start();
    EXPECT_FALSE(f.w.finishButton()->isEnabled());
    // The refusal comes before the hook is asked, which is why the count at the end is 1 and not
    // 2.
    EXPECT_FALSE(f.w.finish());
    f.w.goTo(3);
    EXPECT_TRUE(f.w.finishButton()->isEnabled());
    f.w.finish();
    EXPECT_EQ(finished, 1);
}

namespace {

TEST(Wizard, MandatoryMarksShowOnVisibleMarkedControlsOfThePageOnly)
{
    Wizard w;
    auto *pagina = new QWidget;
    // Each box tests one condition: codigo is marked and visible, oculto is marked but hidden,
    // livre is visible but unmarked, and outra is marked on another page.
    auto *codigo = new QLineEdit(pagina);
    auto *oculto = new QLineEdit(pagina);
    auto *livre = new QLineEdit(pagina);
    codigo->setStyleSheet(u"color: blue;"_s);
    oculto->hide();
    const int id = w.addStep(u"Dados"_s, u"Dados"_s, QString(), pagina);
    auto *outra = new QLineEdit;
    const int id2 = w.addStep(u"Outra"_s, u"Outra"_s, QString(), outra);
    for (QLineEdit *e : {codigo, oculto, outra})
        Wizard::setMandatory(e, true);
    w.start();
    w.show();

    w.markMandatoryFields(id);
    EXPECT_TRUE(Wizard::showsErrorIndicator(codigo));
    EXPECT_EQ(codigo->toolTip(), u"Campo obrigatório ou inconsistente"_s);
    EXPECT_EQ(Wizard::mandatoryHint(), u"Campo obrigatório ou inconsistente"_s);
    EXPECT_FALSE(Wizard::showsErrorIndicator(oculto));
    EXPECT_FALSE(Wizard::showsErrorIndicator(livre));
    EXPECT_FALSE(Wizard::showsErrorIndicator(outra)) << "another page's control";
    QWidget *legenda = w.mandatoryLegend(id);
    ASSERT_TRUE(legenda);
    EXPECT_TRUE(legenda->isVisible());
    EXPECT_EQ(legenda->findChild<QLabel *>(u"lblLegendaObrigatorios"_s)->text(),
              u"Campos obrigatórios ou inconsistentes"_s);

    w.clearMandatoryMarks(id);
    EXPECT_FALSE(Wizard::showsErrorIndicator(codigo));
    EXPECT_EQ(codigo->styleSheet(), u"color: blue;"_s) << "its own style comes back";
    EXPECT_TRUE(codigo->toolTip().isEmpty());
    EXPECT_FALSE(legenda->isVisible());

    // Taking the mark away clears a shown indicator.
    w.markMandatoryFields(id);
    // No clearMandatoryMarks call here: dropping the mandatory flag must remove the indicator by
    // itself.
    Wizard::setMandatory(codigo, false);
    EXPECT_FALSE(Wizard::showsErrorIndicator(codigo));
    EXPECT_EQ(w.mandatoryLegend(id2)->isVisible(), false);
}

} // namespace

namespace {

TEST(WizardEnterTest, EnterMovesLikeTabWhenAsked)
{
    Wizard w;
    auto *page = new QWidget;
    auto *a = new QLineEdit(page);
    auto *b = new QLineEdit(page);
    a->setObjectName(u"a"_s);
    b->setObjectName(u"b"_s);
    // Fixes where Enter should lead, from a to b, and back again with Shift.
    QWidget::setTabOrder(a, b);
    w.addStep(u"Um"_s, u"Um"_s, QString(), page);
    w.start();
    w.show();
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    // Asks the window for its own focus child, which holds even if the window is not the active
    // one.
    EXPECT_EQ(w.focusWidget(), a) << "off by default";
    w.setEnterMovesFocus(true);
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), b);
    QTest::keyClick(b, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(w.focusWidget(), a);
}

} // namespace
