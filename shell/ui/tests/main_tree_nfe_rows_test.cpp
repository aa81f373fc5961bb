/*
 * Clicks rows of the main tree in a signed-in demo program and checks what they lead to: the NF-e
 * rows to their own modal windows, the status row to an answer in the header bar. A fake authority
 * on this machine replies and keeps the requests, so the tests can count status queries as well as
 * look at the screen. Login comes first, then the authority's addresses, and only then are Qt
 * warnings recorded. A modal row blocks the click until its window closes, so a timer started
 * beforehand examines and closes it.
 */
#include "demo_program_fixture.h"
#include "framework/testing/warning_guard.h"

#include "nfe/tests/support/fake_authority.h"
#include "nfe/ui/frm_carta_correcao.h"
#include "nfe/ui/frm_gerar_nfe.h"
#include "nfe/ui/frm_impressao_danfe.h"
#include "shell/demo_sefaz_settings.h"
#include "shell/ui/placeholders.h"
#include "shell/ui/sefaz_status.h"

#include <QLabel>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace tarvo::shell::testing {
namespace {

// The demo company pointed at the stand-in authority on this machine, as tools/run-tarvo
// --demo-sefaz leaves it.
class MainTreeNfeRowsTest : public DemoProgramTest {
protected:
    // A member of the fixture, which is built anew for each test, so the exact query counts start
    // from nothing.
    nfe::testing::FakeAuthority autoridade;

    void SetUp() override
    {
        // A fatal failure here makes the test body be skipped, so no test runs without a login.
        ASSERT_TRUE(login()) << boxes.texts().join(u"\n"_s).toStdString();
        // Passes on the authority's CA and client certificate, and a function that gives the
        // address for each pair of authoriser and service.
        ApontaAutoridadeDemonstracao(autoridade.caPem(), autoridade.certificadoCliente(),
                                     [this](const QString &autorizador, const QString &servico) {
                                         return autoridade.url(autorizador, servico);
                                     });
        // Installed only now, so warnings from the login do not count against a row.
        qInstallMessageHandler(recordWarning);
        warnings().clear();
    }
    // Takes the recording handler out again; it runs even when SetUp() has failed.
    void TearDown() override { tarvo::testing::installUnknownFieldGuard(); }

    // A row of the main tree under its header, chosen as a click on it does.
    void clickRow(const QString &header, const QString &caption)
    {
        QTreeWidget *tree = window->menuTree();
        // The search covers every level of the tree, so the parent's text decides: the same
        // caption under another header, or as a header itself, is passed over.
        for (QTreeWidgetItem *item :
             tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive))
            if (item->parent() && item->parent()->text(0) == header) {
                // Selecting the row is not enough; the click signal is emitted by hand, and for a
                // modal row the emit returns only after the window has closed.
                tree->setCurrentItem(item);
                Q_EMIT tree->itemClicked(item, 0);
                return;
            }
        // Not fatal: the caller goes on, and its own checks then fail too.
        ADD_FAILURE() << "no row " << header.toStdString() << " > " << caption.toStdString();
    }

    // Counts only the requests for the status service; the authority's list may hold others as
    // well.
    int statusQueries() const
    {
        int n = 0;
        for (const nfe::testing::RequisicaoAutoridade &r : autoridade.requisicoes())
            n += r.servico == QLatin1String(nfe::testing::kStatusServico) ? 1 : 0;
        return n;
    }
};

// "NF-e" → "Gerar NFe", "DANFE" and "Carta de Correção" open, modally, the windows the Nota
// Fiscal menu opens; none opens the placeholder or says a word.
TEST_F(MainTreeNfeRowsTest, NfeRowsOpenTheNfeWindows)
{
    const struct {
        const char16_t *caption;
        // Looks for the form among the children, because these rows show it inside a dialog of its
        // own and the active modal widget is that dialog.
        std::function<bool(QWidget *)> isItsWindow;
    } cases[] = {
        {u"Gerar NFe", [](QWidget *w) { return w->findChild<nfe::TfrmGerarNFe *>() != nullptr; }},
        {u"DANFE", [](QWidget *w) { return w->findChild<nfe::TfrmImpressaoDANFE *>() != nullptr; }},
        {u"Carta de Correção",
         [](QWidget *w) { return w->findChild<nfe::TfrmCartaCorrecao *>() != nullptr; }},
    };
    for (const auto &c : cases) {
        const QString caption = QString::fromUtf16(c.caption);
        SCOPED_TRACE(caption.toStdString());
        closeRoutineWindows();
        boxes.clear();
        QStringList shown;
        QTimer modal;
        modal.setInterval(50);
        // Runs inside the modal window's own event loop. It notes one entry for each window met,
        // with the class name when it is the wrong one so that the failure says what appeared, and
        // then closes it to let the click return.
        QObject::connect(&modal, &QTimer::timeout, [&shown, &c] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            shown << (c.isItsWindow(w) ? u"its window"_s
                                       : QString::fromLatin1(w->metaObject()->className()));
            w->close();
        });
        // Has to be running before the click, which does not come back while the window is open.
        modal.start();
        clickRow(u"NF-e"_s, caption);
        modal.stop();
        QCoreApplication::processEvents();
        // An empty list means that no modal window came up; more than one entry means that another
        // followed the first.
        EXPECT_EQ(shown, QStringList{u"its window"_s});
        for (QWidget *w : routineWindows())
            EXPECT_EQ(qobject_cast<TfrmRotinaIndisponivel *>(w), nullptr)
                << "the placeholder " << w->windowTitle().toStdString();
        EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u" | "_s).toStdString();
    }
    // The generation asked the authority's status before its window opened.
    EXPECT_GE(statusQueries(), 1);
}

// "Sistema" → "Status da SEFAZ" asks the authority and shows its answer in the header bar,
// the same the status icon shows; the operation stays normal.
TEST_F(MainTreeNfeRowsTest, StatusRowShowsTheAnswerTheStatusIconShows)
{
    SefazStatusPanel *panel = sefazStatusPanel(*window);
    ASSERT_NE(panel, nullptr);
    // isVisibleTo() answers for the label relative to the window, whether or not the window itself
    // is on screen.
    EXPECT_FALSE(panel->lblStatusSefaz()->isVisibleTo(window.get()));
    clickRow(u"Sistema"_s, u"Status da SEFAZ"_s);
    QCoreApplication::processEvents();
    // Exactly one: a single click must not query twice.
    EXPECT_EQ(statusQueries(), 1);
    EXPECT_TRUE(routineWindows().isEmpty());
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(panel->lblStatusSefaz()->isVisibleTo(window.get()));
    const QString status = panel->lblStatusSefaz()->text();
    const QString message = panel->lblMsgStatus()->text();
    EXPECT_EQ(status, u"Status de Operação NFe :          \n           Normal"_s);
    EXPECT_TRUE(message.contains(u"Servico em Operacao"_s)) << message.toStdString();
    EXPECT_EQ(db().scalar(u"SELECT TIPO_OPERACAO FROM NFE_STATUS"_s).toString().trimmed(), u"1"_s);

    // The count going from 1 to 2 shows that the icon asks the authority anew, and the unchanged
    // texts show that both ways end in the same answer.
    panel->imgStatusSEFAZ()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(statusQueries(), 2);
    EXPECT_EQ(panel->lblStatusSefaz()->text(), status);
    EXPECT_EQ(panel->lblMsgStatus()->text(), message);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u" | "_s).toStdString();
}

} // namespace
} // namespace tarvo::shell::testing
