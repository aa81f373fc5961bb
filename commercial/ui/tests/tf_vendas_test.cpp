#include "commercial/commercial_schema.h"
#include "commercial/sales_menu_catalogue.h"
#include "commercial/ui/commercial_windows.h"
#include "commercial/ui/tf_vendas.h"
#include "commercial/ui/tests/page_image.h"
#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/usage_log.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// A routine window standing in for the one the menu opens, named after its class.
QWidget *janelaFalsa(const QString &classe)
{
    auto *w = new QWidget;
    w->setObjectName(classe);
    if (classe == u"TF_orcamentos"_s) {
        auto *pages = new QTabWidget(w);
        auto *pedido = new QWidget;
        pedido->setObjectName(u"tbsPedido"_s);
        auto *atendimento = new QWidget;
        atendimento->setObjectName(u"tbsAtendCli"_s);
        pages->addTab(pedido, u"Pedidos"_s);
        pages->addTab(atendimento, u"Atendimento"_s);
        (new QPushButton(u"Títulos"_s, w))->setObjectName(u"tbTitulosCli"_s);
        (new QLineEdit(atendimento))->setObjectName(u"Ecli"_s);
    }
    return w;
}

// User 7 (ANA) of company 1, the sales catalogue seeded, and the routine windows faked.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, registerCommercialSchema},
                   u"CREATE TABLE VD_PARAMETRO (QTDVIASIMPGRAFPED INTEGER);"_s};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    ui::WindowOpener opener;

    Fixture()
    {
        static const bool routines = [] {
            app::registerUsageLogRoutines();
            return true;
        }();
        (void)routines;
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        app::seedMenuCatalogue(db);
        seedSalesMenu(db);
        for (const QString &classe :
             {u"TfrmTipoMovVenda"_s, u"TF_orcamentos"_s, u"TfrmFeriados"_s,
              u"TfrmImpGraficaPedVenda"_s, u"TfrmImpGraficaPedVenda2"_s, u"TfrmCancelECF"_s})
            registerFormClass(classe, [classe] { return janelaFalsa(classe); });
        ui::installWindowOpener(&opener);
    }
    ~Fixture()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::installWindowOpener(nullptr);
    }

    void grant(int menu, int item)
    {
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Vendas', ?, ?, 'S', 'S', 'S')"_s,
                {menu, item});
    }

    int usageRows(const QString &routine)
    {
        return db
            .scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS WHERE ROTINA = ?"
                    " AND USUARIO = 'ANA' AND COD_EMP = 1"_s,
                    {routine})
            .toInt();
    }

    static int windows(const QString &classe)
    {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == classe && w->isVisible())
                ++n;
        return n;
    }
};

QTreeWidgetItem *node(TF_vendas &w, const QString &caption)
{
    const auto found = w.menu()->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void escolhe(TF_vendas &w, const QString &caption)
{
    QTreeWidgetItem *item = node(w, caption);
    ASSERT_NE(item, nullptr) << caption.toStdString();
    // Selecting a hidden routine expands its group; that expansion is no user's.
    const QSignalBlocker quiet(w.menu());
    w.menu()->setCurrentItem(item);
    w.menuClick();
}

QPoint centro(TF_vendas &w, QTreeWidgetItem *item)
{
    return w.menu()->visualItemRect(item).center();
}

} // namespace

TEST(TF_vendas, AUserWithNoSalesRoutineGetsTheMessageAndAnEmptyTree)
{
    Fixture f;
    TF_vendas w;
    EXPECT_EQ(w.windowTitle(), u":: Vendas ::"_s);
    EXPECT_EQ(w.menu()->topLevelItemCount(), 0);
    ASSERT_EQ(f.boxes.texts(),
              QStringList{u"Não há itens disponíveis para este menu e usuário!"_s});
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
}

TEST(TF_vendas, ADoubleClickOnARoutineOpensOneWindow)
{
    Fixture f;
    f.grant(1, 0);
    f.grant(1, 12);
    f.grant(1, 10);
    TF_vendas w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(f.boxes.empty());
    ASSERT_EQ(w.menu()->topLevelItemCount(), 1);

    // A click on the group opens nothing.
    QTreeWidgetItem *group = w.menu()->topLevelItem(0);
    QTest::mouseClick(w.menu()->viewport(), Qt::LeftButton, {}, centro(w, group));
    {
        const QSignalBlocker quiet(w.menu());
        group->setExpanded(true);
    }
    EXPECT_FALSE(w.skip());

    // What the system delivers for a double click: a click, then the double click.
    QTreeWidgetItem *tipos = node(w, u"Tipos de Movimento"_s);
    QTest::mouseClick(w.menu()->viewport(), Qt::LeftButton, {}, centro(w, tipos));
    QTest::mouseDClick(w.menu()->viewport(), Qt::LeftButton, {}, centro(w, tipos));
    EXPECT_EQ(Fixture::windows(u"TfrmTipoMovVenda"_s), 1);
    EXPECT_EQ(f.usageRows(u"Tipos de Movimento"_s), 1);

    // A plain click opens another: the row opens a new window every time.
    QTest::mouseClick(w.menu()->viewport(), Qt::LeftButton, {}, centro(w, tipos));
    EXPECT_EQ(Fixture::windows(u"TfrmTipoMovVenda"_s), 2);
    EXPECT_TRUE(f.opener.isOpen(u"TfrmTipoMovVenda"_s));
    EXPECT_TRUE(f.boxes.empty());
}

TEST(TF_vendas, TheRightIsCheckedAgainWhenARoutineIsChosen)
{
    Fixture f;
    f.grant(1, 0);
    f.grant(1, 12);
    TF_vendas w;
    ASSERT_NE(node(w, u"Tipos de Movimento"_s), nullptr);
    f.db.exec(u"DELETE FROM TUSUARIOS_MENU WHERE MENU = 1 AND ITEM = 12"_s);

    escolhe(w, u"Tipos de Movimento"_s);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Usuário sem acesso à rotina Tipos de Movimento."_s});
    EXPECT_EQ(Fixture::windows(u"TfrmTipoMovVenda"_s), 0);
    EXPECT_EQ(f.usageRows(u"Tipos de Movimento"_s), 0);

    // A group caption, or one the table lacks, opens nothing and writes nothing.
    f.boxes.clear();
    escolhe(w, u"Cadastros"_s);
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS"_s).toInt(), 0);
}

TEST(TF_vendas, ArrowKeysSwallowTheNextClickButNotEnter)
{
    Fixture f;
    f.grant(1, 0);
    f.grant(1, 12);
    QPointer<TF_vendas> owned = new TF_vendas; // Esc frees it
    TF_vendas &w = *owned;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTreeWidgetItem *tipos = node(w, u"Tipos de Movimento"_s);
    w.menu()->setCurrentItem(tipos);

    QTest::keyClick(w.menu(), Qt::Key_Right);
    EXPECT_TRUE(w.skip());
    QTest::mouseClick(w.menu()->viewport(), Qt::LeftButton, {}, centro(w, tipos));
    EXPECT_EQ(Fixture::windows(u"TfrmTipoMovVenda"_s), 0);
    EXPECT_FALSE(w.skip());

    QTest::keyClick(w.menu(), Qt::Key_Left);
    w.menu()->setCurrentItem(tipos);
    QTest::keyClick(w.menu(), Qt::Key_Return);
    EXPECT_EQ(Fixture::windows(u"TfrmTipoMovVenda"_s), 1);
    EXPECT_EQ(f.usageRows(u"Tipos de Movimento"_s), 1);

    QTest::keyClick(w.menu(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(owned.isNull());
    EXPECT_EQ(Fixture::windows(u"TfrmTipoMovVenda"_s), 1); // the routine outlives the menu
}

TEST(TF_vendas, SpecialRows)
{
    Fixture f;
    f.grant(2, 0);
    for (int item : {1, 4, 15})
        f.grant(2, item);
    f.grant(6, 0);
    f.grant(6, 3);
    TF_vendas w;

    // "Pedidos" always yields a fresh order list on its orders page.
    escolhe(w, u"Pedidos"_s);
    QWidget *first = f.opener.instance(u"TF_orcamentos"_s);
    ASSERT_NE(first, nullptr);
    // The row's width, within the screen.
    const int tela = QGuiApplication::primaryScreen()->availableGeometry().width();
    EXPECT_EQ(first->width(), std::min(860, tela));
    EXPECT_EQ(first->findChild<QTabWidget *>()->currentWidget()->objectName(), u"tbsPedido"_s);
    EXPECT_TRUE(first->findChild<QWidget *>(u"tbTitulosCli"_s)->isHidden());
    escolhe(w, u"Pedidos"_s);
    QWidget *second = f.opener.instance(u"TF_orcamentos"_s);
    EXPECT_NE(second, first);
    EXPECT_EQ(Fixture::windows(u"TF_orcamentos"_s), 1);

    // "Atendimento - Cliente" reuses it and only switches its page.
    escolhe(w, u"Atendimento - Cliente"_s);
    EXPECT_EQ(f.opener.instance(u"TF_orcamentos"_s), second);
    EXPECT_EQ(second->width(), std::min(1067, tela));
    EXPECT_EQ(second->findChild<QTabWidget *>()->currentWidget()->objectName(), u"tbsAtendCli"_s);
    EXPECT_FALSE(second->findChild<QWidget *>(u"tbTitulosCli"_s)->isHidden());

    // The print window follows the parameter; another value writes the usage row only.
    f.db.exec(u"INSERT INTO VD_PARAMETRO (QTDVIASIMPGRAFPED) VALUES (3)"_s);
    escolhe(w, u"Imp. Gráfica Ped.Vendas"_s);
    EXPECT_EQ(f.usageRows(u"Imp. Gráfica Ped.Vendas"_s), 1);
    EXPECT_FALSE(f.opener.isOpen(u"TfrmImpGraficaPedVenda"_s));
    EXPECT_FALSE(f.opener.isOpen(u"TfrmImpGraficaPedVenda2"_s));
    f.db.exec(u"UPDATE VD_PARAMETRO SET QTDVIASIMPGRAFPED = 2"_s);
    escolhe(w, u"Imp. Gráfica Ped.Vendas"_s);
    ASSERT_TRUE(f.opener.isOpen(u"TfrmImpGraficaPedVenda2"_s));
    EXPECT_EQ(f.opener.instance(u"TfrmImpGraficaPedVenda2"_s)->pos(), QPoint(20, 40));
    EXPECT_FALSE(f.opener.isOpen(u"TfrmImpGraficaPedVenda"_s));

    // "Cancelamento Captura" leaves an open one alone.
    escolhe(w, u"Cancelamento Captura"_s);
    QWidget *captura = f.opener.instance(u"TfrmCancelECF"_s);
    ASSERT_NE(captura, nullptr);
    captura->move(300, 200);
    escolhe(w, u"Cancelamento Captura"_s);
    EXPECT_EQ(captura->pos(), QPoint(300, 200));
    EXPECT_EQ(Fixture::windows(u"TfrmCancelECF"_s), 1);
    EXPECT_TRUE(f.boxes.empty());
}

TEST(TF_vendas, RegisteredForTheMainTree)
{
    Fixture f;
    registerCommercialWindows();
    std::unique_ptr<QWidget> w(CriaFormPorNome(u"TF_vendas"_s));
    ASSERT_NE(qobject_cast<TF_vendas *>(w.get()), nullptr);
}

TEST(TF_vendas, Picture)
{
    Fixture f;
    for (int menu : {1, 2, 3, 7, 10})
        f.grant(menu, 0);
    for (int item : {8, 9, 10, 11, 12, 13, 14})
        f.grant(1, item);
    for (int item : {1, 2, 15})
        f.grant(2, item);
    for (int item : {1, 2, 3})
        f.grant(3, item);
    for (int item : {1, 2, 3})
        f.grant(7, item);
    f.grant(10, 1);
    QMdiArea area;
    area.resize(1280, 720);
    auto *w = new TF_vendas;
    QMdiSubWindow *sub = area.addSubWindow(w);
    w->menu()->expandAll();
    area.show();
    sub->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QCoreApplication::processEvents();
    tarvo::testing::confereJanela(w, u"tf_vendas"_s);
}
