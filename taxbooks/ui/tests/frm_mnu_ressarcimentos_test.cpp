// The refunds menu: its seeded rows, the entries a user holds, and its fit on a clerk's screen.

#include "framework/app/usage_log.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/window_opener.h"
#include "taxbooks/ressarcimento_st_menu.h"
#include "taxbooks/tests/efd_processing_fixture.h"
#include "taxbooks/ui/frm_mnu_ressarcimentos.h"
#include "taxbooks/ui/frm_processar_ricms.h"
#include "taxbooks/ui/taxbooks_windows.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace tarvo::taxbooks {
namespace {

// Takes UTF-16 literals, so accented captions such as "Manutenção de Movimentos" reach the
// comparison as they are written. The text must end in a null character, which is where fromUtf16
// stops.
QString s(const char16_t *t)
{
    return QString::fromUtf16(t);
}

// The message and opener members belong to this struct while the database comes from the base.
// They are therefore destroyed before the database, and the destructor body still runs with all of
// them alive.
struct MenuRessarcimentos : testing::EfdFixture {
    tarvo::testing::ScriptedMessages boxes;
    ui::WindowOpener opener;

    // Company 1 and user 1 set here are the same keys that concede writes into TUSUARIOS_MENU;
    // change one side and the menu no longer matches the grants. The menu rows have to be seeded
    // before any grant, because concede copies them from TMENU.
    MenuRessarcimentos()
    {
        app::registerUsageLogRoutines();
        registerTaxbooksWindows();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = s(u"MARIA SILVA");
        user.nickname = s(u"MARIA");
        db::TRyApplicationContext::SetUserData(user);
        seedRessarcimentosMenu(db);
        ui::installWindowOpener(&opener);
    }
    // No event loop runs between tests, so the deferred deletions are delivered by hand. This
    // happens before the opener is uninstalled and the context reset, so closed windows don't
    // outlive what they were opened with.
    ~MenuRessarcimentos() override
    {
        for (const QString &name : ClassesMenuRessarcimentos())
            opener.closeAll(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::installWindowOpener(nullptr);
        db::TRyApplicationContext::ResetForTesting();
    }
    // Grants by copying: each TMENU row that meets the condition becomes a full-rights row for
    // user 1. The condition is pasted into the SQL as text, and one that matches no row grants
    // nothing without failing.
    void concede(const char *condicao)
    {
        db.exec(s(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 1, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                  " FROM TMENU WHERE ") +
                QString::fromLatin1(condicao));
    }
    // The search goes down through all levels of the tree, so 0 means the entry is absent, 1 that
    // it is listed once, and 2 or more that it is repeated.
    static int achados(TfrmMnuRessarcimentos &menu, const QString &caption)
    {
        return int(menu.menu()->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive).size());
    }
};

TEST_F(MenuRessarcimentos, TheMenuListsTheRoutinesTheUserHoldsAndFitsTheScreen)
{
    EXPECT_EQ(db.scalar(s(u"SELECT COUNT(*) FROM TMENU WHERE SISTEMA = 'Ressarcimentos'")).toInt(),
              5);
    concede("SISTEMA = 'Ressarcimentos'");
    auto menu = std::make_unique<TfrmMnuRessarcimentos>();
    EXPECT_EQ(menu->windowTitle(), s(u":: Ressarcimentos ::"));
    for (const app::LinhaMenuModulo &row : TabelaMenuRessarcimentos())
        EXPECT_EQ(achados(*menu, row.caption), 1) << row.caption.toStdString();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | ").toStdString();
    menu->show();
    for (const QString &falta :
         tarvo::testing::problemasNaTela(menu.get(), tarvo::testing::kTela1280))
        ADD_FAILURE() << falta.toStdString();
}

TEST_F(MenuRessarcimentos, AUserHoldingOnlyTheMaintenanceSeesOnlyIt)
{
    concede("SISTEMA = 'Ressarcimentos' AND ITEM IN (0, 2)");
    auto menu = std::make_unique<TfrmMnuRessarcimentos>();
    EXPECT_EQ(achados(*menu, s(u"Manutenção de Movimentos")), 1);
    EXPECT_EQ(achados(*menu, s(u"Processar Movimento")), 0);
    EXPECT_EQ(achados(*menu, s(u"Produtos Excluidos")), 0);
}

// The processing window: letters never reach the month, the checks stop at the first empty
// field, and an existing movement answered No is left as it was.
TEST_F(MenuRessarcimentos, TheProcessingWindowChecksItsFieldsAndAsksBeforeReplacing)
{
    // This row belongs to branch 1, whereas branch 3 is chosen further down. The question about an
    // existing movement is expected all the same.
    db.exec(s(u"INSERT INTO NF_RESS_271_2000 (COD_EMP, COD_FIL, NF, DT_EMISSAO, CLI_UF)"
              " VALUES (1, 1, 1, ?, 'SP')"),
            {QDateTime(testing::dia(15), QTime(9, 0))});
    db.exec(s(u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO) VALUES ('SP', 'São Paulo'),"
              " ('MG', 'Minas Gerais')"));
    auto w = std::make_unique<TfrmProcessarRICMS>(db);
    w->show();
    for (const QString &falta : tarvo::testing::problemasNaTela(w.get(), tarvo::testing::kTela1280))
        ADD_FAILURE() << falta.toStdString();
    // Real key events are needed here, since setText would skip the handling of typed keys. Of
    // "a3x" just the 3 stays.
    QTest::keyClicks(w->edtMes, s(u"a3x"));
    EXPECT_EQ(w->edtMes->text(), s(u"3"));
    w->actProcessarExecute();
    EXPECT_EQ(boxes.texts(), QStringList{s(u"Filial deve ser informada!")});
    boxes.clear();
    // findText gives -1 when the entry is missing, which would clear the combo, so the assertion
    // below stops the test before later checks mislead.
    w->dblckFilial->setCurrentIndex(w->dblckFilial->findText(s(u"-Filial 3"), Qt::MatchEndsWith));
    ASSERT_GE(w->dblckFilial->currentIndex(), 0);
    EXPECT_EQ(w->movimento().filial, 3);
    w->dblckUF->setCurrentIndex(w->dblckUF->findText(s(u"SP"), Qt::MatchStartsWith));
    ASSERT_GE(w->dblckUF->currentIndex(), 0);
    EXPECT_EQ(w->movimento().uf, s(u"SP"));
    QTest::keyClicks(w->edtAno, s(u"2026"));
    // The answer is queued first because the question is asked and answered inside
    // actProcessarExecute.
    boxes.answerNo();
    w->actProcessarExecute();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().at(0).startsWith(s(u"Já existe movimento para este Mês/Ano e a UF.")))
        << boxes.texts().at(0).toStdString();
    EXPECT_EQ(db.scalar(s(u"SELECT COUNT(*) FROM NF_RESS_271_2000")).toInt(), 1);
}

} // namespace
} // namespace tarvo::taxbooks
