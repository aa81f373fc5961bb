/*
 * Checks how a user's menu rights become a tree, a tool bar and a search completer, and how a
 * chosen entry leads to a window, a web address or a message. The fixture writes routines to TMENU
 * and rights to TUSUARIOS_MENU, which CarregaMenuUsuario reads to fill the widgets.
 * RoutineDispatcher takes a key of system, menu and item, whether passed directly or reached
 * through a click, Enter or the search box. The results are then read from the sub-windows, the
 * recorded addresses, the message boxes and the usage rows.
 */
#include "shell/ui/menu_tree_builder.h"
#include "shell/ui/routine_dispatcher.h"

#include "framework/app/app_schema.h"
#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"

#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QSettings>
#include <QSqlQuery>
#include <QToolBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::shell;
using namespace Qt::StringLiterals;

namespace {

// An empty window registered under the class names the menu uses. It has no Q_OBJECT, so tests
// recognise it with dynamic_cast and not qobject_cast.
class FormTeste : public QWidget {
public:
    explicit FormTeste(QWidget *parent = nullptr) : QWidget(parent) {}
};

// Menu 1 "Cadastros" with "Clientes" (fixed table) and "Grupos" (registered class), a routine
// of an unregistered class and two addresses; user 1 holds all but "Proibida", user 2 only
// "Cadastros" and "Clientes" of company 2.
class DispatchWindow : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    // Declared before the dispatcher, which is given its address and is therefore destroyed first.
    QMdiArea area;
    QList<QUrl> opened;
    std::unique_ptr<RoutineDispatcher> dispatcher;

    DispatchWindow()
    {
        app::registerUsageLogRoutines();
        registerFormClass<FormTeste>(u"TfrmTesteGrupos"_s);
        registerFormClass<FormTeste>(u"TfrmCliente"_s);
        // The context outlives a single test, so it is cleared before company 1 is set and again
        // in the destructor.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        const QString menu = u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, FORMUL, BPL,"
                             " ROTINA_VISIVEL, USO_ERP, PRODUTO)"
                             " VALUES ('Principal', 1, ?, ?, ?, ?, 'S', 'S', 1)"_s;
        // An invalid QVariant is bound as NULL. Rows without a class name are those the dispatcher
        // has to know by other means than the form registry.
        const QVariant no;
        db.exec(menu, {0, u"Cadastros"_s, no, no});
        db.exec(menu, {1, u"Clientes"_s, no, no});
        db.exec(menu, {2, u"Grupos"_s, u"TfrmTesteGrupos"_s, u"cad"_s});
        db.exec(menu, {3, u"Sem classe"_s, u"TfrmInexistente"_s, u"cad"_s});
        db.exec(menu, {4, u"Proibida"_s, no, no});
        db.exec(menu, {5, u"Supervisor de Vendas"_s, no, no});
        db.exec(menu, {6, u"Base de Conhecimento"_s, no, no});
        for (int item : {0, 1, 2, 3, 5, 6})
            grant(1, 1, item);
        // The first argument is the company: these two rows give user 2 rights in company 2 and
        // none in company 1.
        grant(2, 2, 0);
        grant(2, 2, 1);
        dispatcher =
            std::make_unique<RoutineDispatcher>(&area, db, ContextoAbertura{1, 1, u"ANA"_s, {}});
        // Records the address and reports success, so no browser is started and the tests can see
        // what would have been opened.
        dispatcher->setOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    ~DispatchWindow() override { db::TRyApplicationContext::ResetForTesting(); }

    void grant(int company, int user, int item)
    {
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, "
                "INCLUIR, ALTERAR, EXCLUIR) VALUES (?, ?, 'Principal', 1, ?, 'S', 'S', 'S')"_s,
                {company, user, item});
    }
    // The query has no ORDER BY, so the order of several rows is not fixed. The tests here expect
    // one row at most.
    QStringList usage()
    {
        QStringList out;
        QSqlQuery q = db.exec(u"SELECT USUARIO, ROTINA FROM TAUDITORIA_USUARIOS"_s);
        while (q.next())
            out << q.value(0).toString() + u" "_s + q.value(1).toString();
        return out;
    }
    // The QSettings object is local, and its destructor writes the value to the file, so the
    // address is on disk before the next dispatch.
    void setAddress(const QString &key, const QString &url)
    {
        QSettings ini(db::TRyConnectionConfig::IniFilePath(), QSettings::IniFormat);
        ini.setValue(u"Enderecos/"_s + key, url);
    }
    static ChaveRotina key(int item) { return {u"Principal"_s, 1, item}; }
    // Sends a full press and release straight to the widget. The buttons argument is the state
    // after the event: left held on the press, none on the release. For an item view, the widget
    // must be the viewport, with the point in its coordinates.
    static void click(QWidget *w, QPoint at)
    {
        const QPointF global = w->mapToGlobal(QPointF(at));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
    static void enter(QWidget *w)
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &key);
    }
};

} // namespace

TEST_F(DispatchWindow, TreeAndBarFromTheUsersRights)
{
    QTreeWidget tree;
    QToolBox bar;
    QLineEdit search;
    CarregaMenuUsuario(db, 1, 1, &tree, &bar, &search);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    const QTreeWidgetItem *cadastros = tree.topLevelItem(0);
    EXPECT_EQ(cadastros->text(0), u"Cadastros"_s);
    QStringList routines;
    for (int i = 0; i < cadastros->childCount(); ++i)
        routines << cadastros->child(i)->text(0);
    // "Proibida" is missing because user 1 has no rights row for item 4.
    EXPECT_EQ(routines, (QStringList{u"Clientes"_s, u"Grupos"_s, u"Sem classe"_s,
                                     u"Supervisor de Vendas"_s, u"Base de Conhecimento"_s}));
    // The key comes from the menu row and not from the position: the child at index 1 carries item
    // 2.
    EXPECT_EQ(ChaveDoItem(cadastros->child(1)), key(2));
    ASSERT_EQ(bar.count(), 1);
    EXPECT_EQ(bar.itemText(0), u"Cadastros"_s);
    EXPECT_EQ(qobject_cast<QListWidget *>(bar.widget(0))->count(), 5);
    ASSERT_NE(search.completer(), nullptr);

    // Without rows: empty tree and bar; another company's rows are not this one's.
    CarregaMenuUsuario(db, 1, 2, &tree, &bar, &search);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_EQ(bar.count(), 0);
    // Loading into widgets already used replaces their content. The search box is optional and may
    // be null.
    CarregaMenuUsuario(db, 2, 2, &tree, &bar, nullptr);
    EXPECT_EQ(tree.topLevelItemCount(), 1);
}

TEST_F(DispatchWindow, RegisteredClassOpensInASubWindowWithoutUsageRow)
{
    ASSERT_TRUE(dispatcher->dispatch(key(2)));
    ASSERT_EQ(area.subWindowList().size(), 1);
    QMdiSubWindow *sub = area.subWindowList().first();
    EXPECT_NE(dynamic_cast<FormTeste *>(sub->widget()), nullptr);
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    EXPECT_TRUE(usage().isEmpty());
    EXPECT_TRUE(boxes.texts().isEmpty());
    // Each choice opens a new window; closing one frees it.
    ASSERT_TRUE(dispatcher->dispatch(key(2)));
    EXPECT_EQ(area.subWindowList().size(), 2);
    // The QPointer turns null when the sub-window is destroyed, which shows that closing frees it
    // and does not merely hide it.
    QPointer<QMdiSubWindow> watched = sub;
    sub->close();
    // No event loop runs in the test, so the deferred deletion is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(area.subWindowList().size(), 1);
}

TEST_F(DispatchWindow, FixedTableCaptionWritesTheUsageRowAndKeepsOneWindow)
{
    ASSERT_TRUE(dispatcher->dispatch(key(1)));
    // Read after the first dispatch, when exactly one row is expected: the user's name from the
    // context and the routine's caption.
    EXPECT_EQ(usage(), QStringList{u"ANA Clientes"_s});
    QWidget *form = dispatcher->openWindow(u"TfrmCliente"_s);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(dispatcher->dispatch(key(1)));
    // Unlike the registered class in the test above, this form is kept single: a second dispatch
    // and a second openWindow lead to the same widget.
    EXPECT_EQ(dispatcher->openWindow(u"TfrmCliente"_s), form);
    EXPECT_EQ(area.subWindowList().size(), 1);
}

TEST_F(DispatchWindow, UnregisteredClassSaysSo)
{
    EXPECT_FALSE(dispatcher->dispatch(key(3)));
    // The message names the routine's caption, not the class that was not found.
    EXPECT_EQ(boxes.texts(), QStringList{u"Sem classe não encontrado"_s});
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(DispatchWindow, RoutineTheUserLacksIsRefused)
{
    EXPECT_FALSE(dispatcher->dispatch(key(4)));
    EXPECT_EQ(boxes.texts(), QStringList{u"Usuário sem acesso à rotina Proibida."_s});
    // A user of another company holding the same row there is refused here too.
    RoutineDispatcher other(&area, db, ContextoAbertura{1, 2, u"BRUNO"_s, {}});
    // User 2 holds "Clientes" in company 2, but this dispatcher's context is company 1. Rights are
    // matched on both, so the user alone is not enough.
    EXPECT_FALSE(other.dispatch(key(1)));
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_TRUE(usage().isEmpty());
}

TEST_F(DispatchWindow, AddressesOpenOnlyWithHttpOrHttps)
{
    struct Case {
        const char *url;
        bool opens;
    };
    for (const Case &c :
         {Case{"https://supervisor.example/app", true}, Case{"http://supervisor.example", true},
          Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false}}) {
        // Both records are emptied per address, because the counts below are for one dispatch.
        opened.clear();
        boxes.clear();
        setAddress(u"APP_SUPERVISOR"_s, QString::fromUtf8(c.url));
        // An accepted address is passed on once without a message. A refused one returns false,
        // never reaches the opener and gives one message.
        EXPECT_EQ(dispatcher->dispatch(key(5)), c.opens) << c.url;
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << c.url;
        EXPECT_EQ(boxes.texts().size(), c.opens ? 0 : 1) << c.url;
    }
}

TEST_F(DispatchWindow, FailureWhileOpeningIsReportedAndTheWindowStaysUsable)
{
    // The hook throws in place of a real failure during opening. dispatch must catch it and turn
    // it into a message with the error's text and class.
    dispatcher->setBeforeDispatch([] { throw Error(u"conexão perdida"_s); });
    EXPECT_FALSE(dispatcher->dispatch(key(2)));
    EXPECT_EQ(
        boxes.texts(),
        QStringList{u"Módulo não encontrado : \r\nMsg: conexão perdida\r\nClasse: tarvo::Error"_s});
    // An empty function removes the hook, and the same dispatcher then opens the routine normally.
    dispatcher->setBeforeDispatch({});
    EXPECT_TRUE(dispatcher->dispatch(key(2)));
}

TEST_F(DispatchWindow, TreeClickAndEnterDispatch)
{
    QTreeWidget tree;
    CarregaMenuUsuario(db, 1, 1, &tree, nullptr, nullptr);
    dispatcher->connectTree(&tree);
    // The branch is expanded and the tree shown before the click, since visualItemRect gives no
    // usable rectangle for an item under a collapsed parent.
    tree.expandAll();
    tree.show();
    QTreeWidgetItem *grupos = tree.topLevelItem(0)->child(1);
    click(tree.viewport(), tree.visualItemRect(grupos).center());
    EXPECT_EQ(area.subWindowList().size(), 1);
    // Enter acts on the current item, so it is set explicitly. "Grupos" opens anew with each
    // choice, hence the second sub-window.
    tree.setCurrentItem(grupos);
    enter(&tree);
    EXPECT_EQ(area.subWindowList().size(), 2);
    // The header node is not in the fixed table: nothing opens.
    tree.setCurrentItem(tree.topLevelItem(0));
    enter(&tree);
    EXPECT_EQ(area.subWindowList().size(), 2);
}

TEST(QuickSearch, ChosenCaptionDispatchesItsRow)
{
    // Stands outside the fixture with its own database and just two menu rows: the header and one
    // routine with a registered class.
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    db::Database &db = t.db();
    registerFormClass<FormTeste>(u"TfrmTesteGrupos"_s);
    db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, FORMUL, BPL, ROTINA_VISIVEL,"
            " USO_ERP, PRODUTO) VALUES ('Principal', 1, 0, 'Cadastros', NULL, NULL, 'S', 'S', 1),"
            " ('Principal', 1, 2, 'Grupos', 'TfrmTesteGrupos', 'x', 'S', 'S', 1)"_s);
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES"
            " (1, 1, 'Principal', 1, 0), (1, 1, 'Principal', 1, 2)"_s);
    QMdiArea area;
    QLineEdit search;
    RoutineDispatcher dispatcher(&area, db, ContextoAbertura{1, 1, u"ANA"_s, {}});
    // Tree and bar are null, so only the search box is filled. The returned rows go to
    // connectQuickSearch, which needs them to get from a typed caption back to its routine.
    const QList<NoMenu> menu = CarregaMenuUsuario(db, 1, 1, nullptr, nullptr, &search);
    dispatcher.connectQuickSearch(&search, menu);
    search.setText(u"Grupo"_s);
    Q_EMIT search.returnPressed(); // not a caption: nothing
    EXPECT_TRUE(area.subWindowList().isEmpty());
    search.setText(u"Grupos"_s);
    Q_EMIT search.returnPressed();
    EXPECT_EQ(area.subWindowList().size(), 1);
    // The box is emptied once its caption has opened a routine, ready for the next search.
    EXPECT_TRUE(search.text().isEmpty());
}
