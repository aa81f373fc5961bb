/*
 * Drives the treasury menu and the bank account window and checks the outcome in database rows,
 * visible widgets and recorded message boxes. A fixture seeds and grants the menu, fills the
 * process-wide application context and installs a window opener; a pick in the tree then leads to
 * a window built by a factory registered under its class name. The fixture must be created before
 * the window under test, so that it is destroyed after it: context and opener both point into the
 * fixture.
 */
#include "treasury/ui/frm_cad_cc.h"
#include "treasury/ui/frm_mnu_tesouraria.h"

#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/usage_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "treasury/contas_correntes.h"
#include "treasury/menu_tesouraria.h"
#include "treasury/treasury_schema.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

class Stand : public QWidget {
public:
    // The class name becomes the object name, the key by which MenuFixture::open recognises the
    // window.
    explicit Stand(const QString &name) { setObjectName(name); }
};

// The treasury catalogue granted to user 1 of company 1 (user 2 holds nothing), every class a
// stand-in.
struct MenuFixture {
    // Declared first and therefore destroyed last, so the database outlives the message recorder
    // and the opener.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    purchasing::registerPurchasingSchema,
                                    receivables::registerReceivablesSchema,
                                    payables::registerPayablesSchema, registerTreasurySchema,
                                    collection::registerCollectionSchema}};
    tarvo::testing::ScriptedMessages boxes;
    ui::WindowOpener opener;

    // The user argument chooses who is logged in, not who holds the grants. Pass false for stands
    // when a test builds the real window itself.
    explicit MenuFixture(int user = 1, bool stands = true)
    {
        app::registerUsageLogRoutines();
        db::TRyApplicationContext::SetConnections(&t.db());
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData data;
        data.companyCode = 1;
        data.userCode = user;
        data.name = u"CAIXA"_s;
        db::TRyApplicationContext::SetUserData(data);
        seedMenuTesouraria(t.db());
        // The grant copies TMENU, so the seeding above has to come first. Company and user are
        // fixed at 1 here, which leaves MenuFixture(2) logged in without rows.
        t.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 1, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                    " FROM TMENU"_s);
        // The name is captured by value because the factory runs after the loop's row reference
        // has gone out of scope.
        if (stands)
            for (const app::LinhaMenuModulo &row : TabelaMenuTesouraria())
                registerFormClass(row.classe, [name = row.classe] { return new Stand(name); });
        ui::installWindowOpener(&opener);
    }
    ~MenuFixture()
    {
        for (const app::LinhaMenuModulo &row : TabelaMenuTesouraria())
            opener.closeAll(row.classe);
        // Widgets released with deleteLater wait for an event loop, and none runs here. Flushing
        // the deletions now destroys them while the context and database still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The opener is a member of this fixture, so the installed pointer would dangle once the
        // destructor ends.
        ui::installWindowOpener(nullptr);
        db::TRyApplicationContext::ResetForTesting();
    }
    int usageRows(const QString &caption)
    {
        return t.db()
            .scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS WHERE ROTINA = ?"_s, {caption})
            .toInt();
    }
    // Counts visible windows, since topLevelWidgets also returns hidden ones that would inflate
    // the result.
    int open(const QString &classe)
    {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == classe && w->isVisible())
                ++n;
        return n;
    }
};

// Walks the tree at all depths and picks the first row with this caption; false means no such row,
// which the callers turn into a test failure.
bool choose(ui::ModuleMenuWindow &menu, const QString &caption)
{
    for (QTreeWidgetItemIterator it(menu.menu()); *it; ++it)
        if ((*it)->text(0) == caption) {
            // menuClick takes no argument, so the row must be made current before the call.
            menu.menu()->setCurrentItem(*it);
            menu.menuClick();
            return true;
        }
    return false;
}

} // namespace

// Every row of the table once, under a group; a group opens nothing.
TEST(TfrmMnuTesouraria, TableAndCatalogueAgree)
{
    MenuFixture f;
    TfrmMnuTesouraria menu;
    EXPECT_EQ(menu.windowTitle(), u":: Tesouraria ::"_s);
    EXPECT_EQ(TabelaMenuTesouraria().size(), 18);
    for (const app::LinhaMenuModulo &row : TabelaMenuTesouraria()) {
        const auto found =
            menu.menu()->findItems(row.caption, Qt::MatchExactly | Qt::MatchRecursive);
        // An ASSERT rather than an EXPECT, because first() on the next line needs a non-empty
        // list.
        ASSERT_EQ(found.size(), 1) << row.caption.toStdString();
        EXPECT_NE(found.first()->parent(), nullptr) << row.caption.toStdString();
    }
    EXPECT_EQ(f.t.db()
                  .scalar(u"SELECT DESCRICAO FROM TMENU WHERE SISTEMA = 'Tesouraria' AND MENU = ?"
                          " AND ITEM = ?"_s,
                          {kMenuCadastrosTesouraria, kItemContaCorrente})
                  .toString(),
              u"Conta Corrente"_s);
    // choose returns true for a group as well, so the proof that nothing was opened is the missing
    // usage row.
    ASSERT_TRUE(choose(menu, u"Cadastros"_s));
    EXPECT_EQ(f.usageRows(u"Cadastros"_s), 0);
    tarvo::testing::expectFitsClerkScreens(&menu, u"frm_mnu_tesouraria"_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
}

// "Contas de Resultado" twice: two windows; "Demonstração de Resultados" twice: the open one.
// Each pick writes one usage row.
TEST(TfrmMnuTesouraria, RowsOpenTheWayTheTableSays)
{
    // janelas is the number of windows expected after two picks of the same row: 2 when each pick
    // opens another, 1 when the second pick reuses the first.
    const struct {
        const char *caption;
        const char *classe;
        int janelas;
    } casos[] = {{"Contas de Resultado", "TfrmPlanoContas", 2},
                 {"Demonstração de Resultados", "TfrmRelDemoResult", 1},
                 {"Manutenção de Cheques", "TfrmTs_Manutencao_Cheque", 1}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caption);
        // Fixture and menu are rebuilt for each case, so windows left open by one case are closed
        // before the next is counted.
        MenuFixture f;
        TfrmMnuTesouraria menu;
        const QString caption = QString::fromUtf8(c.caption);
        ASSERT_TRUE(choose(menu, caption));
        ASSERT_TRUE(choose(menu, caption));
        EXPECT_EQ(f.open(QString::fromUtf8(c.classe)), c.janelas);
        EXPECT_EQ(f.usageRows(caption), 2);
    }
}

TEST(TfrmMnuTesouraria, AUserWithoutRowsIsToldSo)
{
    MenuFixture f(2);
    TfrmMnuTesouraria menu;
    EXPECT_EQ(menu.menu()->topLevelItemCount(), 0);
    // The message appears while the menu is being constructed; no pick is needed. The ASSERT
    // protects the last() calls below.
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().text, u"Não há itens disponíveis para este menu e usuário!"_s);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
}

// The company's accounts only; a new one in an empty table gets code 1; digits only in the
// search; an account used by cheques or daily balances is not deleted.
TEST(TfrmCadCC, CompanysAccountsCodesAndDeleteChecks)
{
    MenuFixture f(1, false);
    db::Database &db = f.t.db();
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ')"_s);
    db.exec(u"INSERT INTO CB_BANCOB (COD_EMP, COD_BAN, NOME) VALUES (1, '001', 'BRASIL')"_s);
    // The second field is the account code, and 0 asks for a new one. Numbering runs across
    // companies: company 1 gets 1, company 2 gets 2, then company 1 gets 3.
    EXPECT_EQ(GravaContaCorrente(db, {1, 0, 1, u"1"_s, u"1234"_s, u"5678"_s}), 1);
    EXPECT_EQ(GravaContaCorrente(db, {2, 0, 1, u"237"_s, u"10"_s, u"20"_s}), 2);
    EXPECT_EQ(GravaContaCorrente(db, {1, 0, 1, u"341"_s, u"77"_s, u"88"_s}), 3);
    // The bank was passed as "1" and is stored padded to three digits, matching the '001' row in
    // CB_BANCOB.
    EXPECT_EQ(db.scalar(u"SELECT COD_BAN FROM TS_CONTACORRENTE WHERE COD_CC = 1"_s).toString(),
              u"001"_s);
    TfrmCadCC w(db);
    w.show();
    QCoreApplication::processEvents();
    // Three accounts exist, but code 2 belongs to company 2, so the window for company 1 lists
    // codes 1 and 3.
    EXPECT_EQ(w.ADODataSet1.RecordCount(), 2);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_cad_cc"_s);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"frm_cad_cc"_s);
    QTest::keyClicks(w.edtTxtPesquisa, u"1a2"_s);
    EXPECT_EQ(w.edtTxtPesquisa->text(), u"12"_s);

    // Account 1 is now tied to a cheque through DEP_COD_CC and account 3 to a daily balance, one
    // for each refusal below.
    db.exec(u"INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, STATUS, DEP_COD_CC) VALUES"
            " (1, 1, '2', 1)"_s);
    db.exec(u"INSERT INTO TS_SALDOBANCARIO (COD_EMP, COD_FIL, COD_CC, DT_SALDO, SLD_DISPON)"
            " VALUES (1, 1, 3, ?, 10)"_s,
            {QDate(2026, 3, 1).startOfDay()});
    // Returns the refusal text, or an empty string when the deletion went through. Exceptions
    // other than Error escape and fail the test.
    const auto recusa = [&](int cc) {
        try {
            ExcluiContaCorrente(db, 1, cc);
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(recusa(1), u"Conta corrente utilizada em cheques. Exclusão não permitida!"_s);
    EXPECT_EQ(recusa(3), u"Conta corrente possui saldo diário. Exclusão não permitida!"_s);
    // Account 2 exists, but under company 2; a deletion asked for by company 1 must not reach it.
    EXPECT_EQ(recusa(2), u"Conta corrente não encontrada."_s);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TS_CONTACORRENTE"_s).toInt(), 3);
    db.exec(u"DELETE FROM TS_SALDOBANCARIO"_s);
    // With its balance row gone, account 3 can be deleted, leaving codes 1 and 2.
    EXPECT_EQ(recusa(3), QString());
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TS_CONTACORRENTE"_s).toInt(), 2);
}

TEST(TfrmCadCC, SaveChecksInOrder)
{
    MenuFixture f(1, false);
    const auto recusa = [&](const ContaCorrenteRegistro &c) {
        try {
            GravaContaCorrente(f.t.db(), c);
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    };
    // Each record breaks a single field and fills the others, so the message shows which check
    // fired. Here the branch is 0.
    EXPECT_EQ(recusa({1, 0, 0, u"1"_s, u"1"_s, u"1"_s}), u"Informe a Filial"_s);
    EXPECT_EQ(recusa({1, 0, 1, u""_s, u"1"_s, u"1"_s}), u"Informe o Banco"_s);
    // A lone blank counts as a missing agency, just as an empty string does for bank and account.
    EXPECT_EQ(recusa({1, 0, 1, u"1"_s, u" "_s, u"1"_s}), u"Informe a Agência"_s);
    EXPECT_EQ(recusa({1, 0, 1, u"1"_s, u"1"_s, u""_s}), u"Informe a Conta Corrente"_s);
    // 26 digits is one over the limit of 25, the shortest value that must be refused.
    EXPECT_EQ(recusa({1, 0, 1, u"1"_s, u"1"_s, QString(26, u'9')}),
              u"O campo Conta Corrente aceita no máximo 25 caracteres."_s);
}
