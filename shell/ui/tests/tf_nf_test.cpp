/*
 * Drives the invoice menu window TF_nf the way a clerk would and checks what each choice leaves
 * behind. Every test builds a Fixture before the menu, so the database, the user's rights, the
 * seeded menu rows and the registered classes are in place when the window is made. A row is
 * picked by caption through select and choose, and the result is read from three traces: visible
 * top-level windows, rows of TAUDITORIA_USUARIOS, and the scripted message boxes. The update
 * counter and the NFe status reach TF_nf through static hooks, which the Fixture sets and clears
 * again.
 */
#include "framework/app/app_schema.h"
#include "framework/app/current_module.h"
#include "framework/app/usage_log.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "nfe/status_sefaz.h"
#include "nfe/tdm_nfe.h"
#include "shell/invoice_menu.h"
#include "shell/shell_schemas.h"
#include "shell/ui/tf_nf.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// Carries the class name as its object name, which is what Fixture::open counts by; the real
// windows are not built.
class Stand : public QWidget {
public:
    explicit Stand(const QString &name) { setObjectName(name); }
};

// Read from the menu's own table, so a row added there is registered and cleaned up here without
// touching the tests.
QStringList classesDoMenu()
{
    QStringList classes;
    for (const purchasing::LinhaMenuModulo &l : shell::TabelaMenuNotaFiscal())
        classes << l.classe;
    return classes;
}

// The invoice menu's catalogue granted to user 1 of company 1, every class a stand-in.
struct Fixture {
    // Declared first and so destroyed last: the boxes and the opener go while the database still
    // exists.
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    tarvo::testing::ScriptedMessages boxes;
    ui::WindowOpener opener;
    // Read by the hook at the time of the call, so a test can change it after the menu has been
    // built.
    int pendentes = 0;

    // The order matters: the connection and user 1 of company 1 come first, then the menu rows,
    // then the rights copied from those rows, and last the classes and the opener that open them.
    Fixture()
    {
        app::registerUsageLogRoutines();
        db::TRyApplicationContext::SetConnections(&t.db());
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ADMINISTRADOR"_s;
        db::TRyApplicationContext::SetUserData(user);
        shell::seedInvoiceMenu(t.db());
        // Grants all three rights on each row found in TMENU; run before the seeding it would copy
        // no rows and leave the user without rights.
        t.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 1, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                    " FROM TMENU"_s);
        for (const QString &name : classesDoMenu())
            registerFormClass(name, [name] { return new Stand(name); });
        ui::installWindowOpener(&opener);
        // Captures this, so the hook has to be cleared before the fixture is gone; the destructor
        // does that.
        shell::TF_nf::setContaAtualizacoesIBPTAX([this] { return pendentes; });
        shell::TF_nf::setStatusNFe([] { return nullptr; });
    }
    // Undoes the global state while the members are still alive, since the hooks, the installed
    // opener and the connection pointer all refer to them.
    ~Fixture()
    {
        for (const QString &name : classesDoMenu())
            opener.closeAll(name);
        // No event loop runs between tests, so windows waiting on deleteLater are destroyed here
        // instead of lingering into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::TF_nf::setContaAtualizacoesIBPTAX(nullptr);
        shell::TF_nf::setStatusNFe(nullptr);
        ui::installWindowOpener(nullptr);
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    // Counts the log rows whose ROTINA is the caption, which is how a test tells a routine that
    // was really started from a click that came to nothing.
    int usageRows(const QString &caption)
    {
        return t.db()
            .scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS WHERE ROTINA = ?"_s, {caption})
            .toInt();
    }
    // Hidden and closed windows do not count, so one window reused by two choices gives 1 and two
    // separate windows give 2.
    int open(const QString &classe)
    {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == classe && w->isVisible())
                ++n;
        return n;
    }
};

// Searches recursively because the routines sit below group items. A caption that is missing or
// appears twice gives false, which the callers turn into a failed assertion instead of a wrong row
// being opened.
bool select(shell::TF_nf &menu, const QString &caption)
{
    const auto found = menu.menu()->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.size() != 1)
        return false;
    menu.menu()->setCurrentItem(found.first());
    return true;
}

// Makes the row current and calls the click handler directly, with no mouse event involved.
bool choose(shell::TF_nf &menu, const QString &caption)
{
    if (!select(menu, caption))
        return false;
    menu.menuClick();
    return true;
}

} // namespace

TEST(TF_nfTest, EveryRoutineSitsUnderAGroup)
{
    Fixture f;
    shell::TF_nf menu;
    EXPECT_EQ(menu.windowTitle(), u":: Notas Fiscais ::"_s);
    for (const purchasing::LinhaMenuModulo &l : shell::TabelaMenuNotaFiscal()) {
        const auto found = menu.menu()->findItems(l.caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << l.caption.toStdString();
        // A top-level item has a null parent, so a parent of any kind shows the routine lies
        // inside a group.
        EXPECT_NE(found.first()->parent(), nullptr) << l.caption.toStdString();
    }
    // The right to alter an issued invoice is no routine of the tree.
    EXPECT_TRUE(menu.menu()
                    ->findItems(u"Alterar NF emitida"_s, Qt::MatchExactly | Qt::MatchRecursive)
                    .isEmpty());
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
}

// Right arrow then a click: the click is swallowed and the next one opens.
TEST(TF_nfTest, ARightArrowSwallowsTheNextClick)
{
    Fixture f;
    shell::TF_nf menu;
    ASSERT_TRUE(select(menu, u"Tratamento Fiscal"_s));
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // sendEvent delivers the key at once, so the menu has handled it before the first click below.
    QCoreApplication::sendEvent(menu.menu(), &right);
    menu.menuClick();
    EXPECT_EQ(f.open(u"TfrmTratFiscal"_s), 0);
    EXPECT_EQ(f.usageRows(u"Tratamento Fiscal"_s), 0);
    menu.menuClick();
    EXPECT_EQ(f.open(u"TfrmTratFiscal"_s), 1);
    EXPECT_EQ(f.usageRows(u"Tratamento Fiscal"_s), 1);
}

// Each routine is chosen twice. The first keeps one window but logs both uses, the second opens
// two windows and logs both, and the third opens two windows and logs nothing.
TEST(TF_nfTest, ReusedRowsBringTheirWindowBackAndNewRowsOpenAnother)
{
    Fixture f;
    shell::TF_nf menu;
    const struct {
        const char16_t *caption;
        const char16_t *classe;
        int windows;
        int usage;
    } cases[] = {
        {u"Digitação de NF", u"TF_digita_nf", 1, 2},
        {u"Transportadoras", u"TfrmTransportadora", 2, 2},
        {u"Impressão de NF II", u"TR_nfII", 2, 0},
    };
    for (const auto &c : cases) {
        const QString caption = QString::fromUtf16(c.caption);
        ASSERT_TRUE(choose(menu, caption));
        ASSERT_TRUE(choose(menu, caption));
        EXPECT_EQ(f.open(QString::fromUtf16(c.classe)), c.windows) << caption.toStdString();
        EXPECT_EQ(f.usageRows(caption), c.usage) << caption.toStdString();
    }
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
}

// The same menu is tried with one pending update and then with none. The refusal must show its
// message without logging a use or opening a window, and the second try must add no further box,
// so the count stays at 1.
TEST(TF_nfTest, IbptaxStaysClosedWhileAnUpdateRuns)
{
    Fixture f;
    shell::TF_nf menu;
    f.pendentes = 1;
    ASSERT_TRUE(choose(menu, u"IBPTAX"_s));
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().text, shell::MensagemAtualizacaoIBPTAXEmProcesso());
    EXPECT_TRUE(f.boxes.last().text.startsWith(u"Há uma atualização do IBPTAX em processo"_s));
    EXPECT_EQ(f.usageRows(u"IBPTAX"_s), 0);
    EXPECT_EQ(f.open(u"TfrmIBPTAX"_s), 0);

    f.pendentes = 0;
    ASSERT_TRUE(choose(menu, u"IBPTAX"_s));
    EXPECT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.usageRows(u"IBPTAX"_s), 1);
    EXPECT_EQ(f.open(u"TfrmIBPTAX"_s), 1);
}

// The branch-transfer parameters take the invoice module's rights, whatever the stock menu
// left.
TEST(TF_nfTest, TheTransferParametersClearTheMenuOriginFlag)
{
    Fixture f;
    shell::TF_nf menu;
    // Set beforehand, so that the false expected below can come only from the choice itself.
    app::setFlagOrigemMenu(true);
    ASSERT_TRUE(choose(menu, u"Parâmetros - Transf. entre Filiais"_s));
    EXPECT_FALSE(app::FlagOrigemMenu());
    EXPECT_EQ(f.open(u"TfrmParamTransfFiliais"_s), 1);
}

// A step window that closes asking for the next step hands over to the main window's chain.
TEST(TF_nfTest, TheNfeStepWindowsChainOnTheirFlag)
{
    Fixture f;
    tarvo::testing::TestDatabase nfeDb{{app::registerAppSchema, shell::registerAreaSchemas}};
    nfe::TdmNFe dm{nfeDb.db()};
    nfe::StatusSefaz status(dm, nullptr);
    QStringList abertas;
    QString marca;
    // Plays the modal step window: it notes the class and leaves the case's marker as the next
    // step. Only the first window of a case leaves one; the second clears it, which ends the
    // chain. With "E" after Gerar NFe, the list becomes TfrmGerarNFe, TfrmEnviarLote and stops
    // there.
    status.AbreJanelaModal = [&](const QString &classe) {
        abertas << classe;
        status.valores.EtapaNFe = abertas.size() == 1 ? marca : QString();
    };
    // Replaces the null status the Fixture installed.
    shell::TF_nf::setStatusNFe([&status] { return &status; });
    shell::TF_nf menu;
    // The marker is read together with the window that left it: "R" ends the chain after Gerar NFe
    // but leads to TfrmConsultarRetorno after Enviar Lote.
    const struct {
        const char16_t *caption;
        const char16_t *marca;
        QStringList esperadas;
    } cases[] = {
        {u"Gerar NFe", u"E", {u"TfrmGerarNFe"_s, u"TfrmEnviarLote"_s}},
        {u"Gerar NFe", u"R", {u"TfrmGerarNFe"_s}},
        {u"Enviar Lote", u"R", {u"TfrmEnviarLote"_s, u"TfrmConsultarRetorno"_s}},
        {u"Consultar Retorno", u"I", {u"TfrmConsultarRetorno"_s, u"TfrmImpressaoDANFE"_s}},
        {u"Consultar Retorno", u"", {u"TfrmConsultarRetorno"_s}},
    };
    for (const auto &c : cases) {
        abertas.clear();
        marca = QString::fromUtf16(c.marca);
        ASSERT_TRUE(choose(menu, QString::fromUtf16(c.caption)));
        EXPECT_EQ(abertas, c.esperadas) << QString::fromUtf16(c.caption).toStdString();
    }
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
}
