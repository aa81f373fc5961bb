#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "framework/ui/menu_items_tree.h"
#include "framework/ui/rights_actions.h"

#include <QAction>
#include <QKeySequence>
#include <QPoint>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A stock menu with a header, two registers and a hidden routine; user 5 of company 1.
struct RightsUiDb {
    TestDatabase t{app::registerAppSchema};
    db::Database &db = t.db();

    RightsUiDb()
    {
        app::seedMenuCatalogue(db);
        const QString menu = s("INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL,"
                               " USO_ERP, PRODUTO) VALUES (?, ?, ?, ?, ?, ?, 1)");
        db.exec(menu, {s("Estoques"), 1, 0, s("Cadastros"), s("S"), s("S")});
        db.exec(menu, {s("Estoques"), 1, 1, s("Tipos"), s("S"), s("S")});
        db.exec(menu, {s("Estoques"), 1, 2, s("Embalagem"), s("S"), s("S")});
        db.exec(menu, {s("Estoques"), 2, 0, s("Movimentos"), s("S"), s("S")});
        db.exec(menu, {s("Estoques"), 2, 1, s("Entradas"), s("S"), s("S")});
        db.exec(menu, {s("Estoques"), 2, 2, s("Só na web"), s("S"), s("N")});
        db.exec(menu, {s("Estoques"), 3, 1, s("Sem cabeçalho"), s("S"), s("S")});
    }

    void grant(int company, int user, int menu, int item, const QVariant &incluir = s("S"),
               const QVariant &alterar = s("S"), const QVariant &excluir = s("S"))
    {
        db.exec(s("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (?, ?, 'Estoques', ?, ?, ?, ?, ?)"),
                {company, user, menu, item, incluir, alterar, excluir});
    }
};

// The three record actions of a routine window, each with a button and a shortcut.
struct Window {
    QWidget widget;
    QAction *insert = addAction(s("actNovo"), Qt::Key_F2);
    QAction *alter = addAction(s("actAlterar"), Qt::Key_F3);
    QAction *remove = addAction(s("actExcluir"), Qt::Key_F4);
    int runs = 0;

    QAction *addAction(const QString &name, Qt::Key key)
    {
        auto *action = new QAction(name, &widget);
        action->setObjectName(name);
        action->setShortcut(QKeySequence(key));
        widget.addAction(action);
        auto *button = new QToolButton(&widget);
        button->setDefaultAction(action);
        QObject::connect(action, &QAction::triggered, &widget, [this] { ++runs; });
        return action;
    }

    // Whether the action can still run: shown, enabled, with its shortcut, and a click runs it.
    bool usable(QAction *action)
    {
        const int before = runs;
        action->trigger();
        return action->isVisible() && action->isEnabled() && !action->shortcut().isEmpty() &&
               runs == before + 1;
    }
};

} // namespace

TEST(RightsActions, ByCaptionAndByMenuItem)
{
    struct Case {
        const char *name;
        int grantCompany;
        QVariant incluir, alterar, excluir;
        bool insert, alter, remove;
    };
    const Case cases[] = {
        {"allowed", 1, s("S"), s("S"), s("S"), true, true, true},
        {"denied", 1, s("N"), s("N"), s("N"), false, false, false},
        {"insert denied, delete empty", 1, s("N"), s("S"), s(""), false, true, false},
        {"no row", 0, {}, {}, {}, false, false, false},
        {"other company's row ignored", 2, s("S"), s("S"), s("S"), false, false, false},
    };
    // One user per case.
    RightsUiDb f;
    int user = 10;
    for (const Case &c : cases) {
        ++user;
        if (c.grantCompany)
            f.grant(c.grantCompany, user, 1, 1, c.incluir, c.alterar, c.excluir);
        for (bool byCaption : {true, false}) {
            Window w;
            if (byCaption)
                ui::AplicaPermissoesPorRotina(f.db, user, 1, s("Estoques"), s("Tipos"), w.insert,
                                              w.alter, w.remove);
            else
                ui::AplicaPermissoesPorItemMenu(f.db, user, 1, s("Estoques"), 1, 1, w.insert,
                                                w.alter, w.remove);
            const std::string label = std::string(c.name) + (byCaption ? " (caption)" : " (item)");
            EXPECT_EQ(w.usable(w.insert), c.insert) << label;
            EXPECT_EQ(w.usable(w.alter), c.alter) << label;
            EXPECT_EQ(w.usable(w.remove), c.remove) << label;
            EXPECT_EQ(ui::acaoRetirada(w.insert), !c.insert) << label;
        }
    }
}

TEST(RightsActions, CompanyZeroMatchesNoCompany)
{
    RightsUiDb f;
    f.grant(1, 5, 1, 1);
    Window w;
    ui::AplicaPermissoesPorRotina(f.db, 5, 0, s("Estoques"), s("Tipos"), w.insert, w.alter,
                                  w.remove);
    EXPECT_FALSE(w.usable(w.insert));
    EXPECT_FALSE(w.usable(w.alter));
    EXPECT_FALSE(w.usable(w.remove));
}

TEST(RightsActions, AWithdrawnActionStaysWithdrawn)
{
    RightsUiDb f;
    f.grant(1, 5, 1, 1, s("S"), s("S"), s("N"));
    Window w;
    w.remove->setVisible(false); // a window may hide an action before the rights come
    ui::AplicaPermissoesPorItemMenu(f.db, 5, 1, s("Estoques"), 1, 1, w.insert, w.alter, w.remove);
    EXPECT_TRUE(w.insert->isVisible());
    // The window's own mode changes enable and show its actions again.
    for (QAction *a : {w.insert, w.alter, w.remove}) {
        a->setVisible(true);
        a->setEnabled(true);
    }
    w.remove->setShortcut(QKeySequence(Qt::Key_Delete));
    EXPECT_TRUE(w.usable(w.insert));
    EXPECT_FALSE(w.usable(w.remove));
    EXPECT_FALSE(w.remove->isVisible());
    EXPECT_TRUE(w.remove->shortcuts().isEmpty());
    // Missing actions are ignored.
    EXPECT_NO_THROW(ui::AplicaPermissoesPorItemMenu(f.db, 5, 1, s("Estoques"), 1, 1, nullptr,
                                                    nullptr, nullptr));
}

namespace {

// The tree of the logged-in user (company 1, user 5) and what it shows.
struct MenuTree {
    RightsUiDb f;
    QTreeWidget tree;
    QString message = s("mensagem anterior");

    MenuTree()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        db::TRyApplicationContext::SetUserData(user);
        new QTreeWidgetItem(&tree, QStringList{s("nó anterior")});
    }
    ~MenuTree() { db::TRyApplicationContext::ResetForTesting(); }

    QStringList shown() const
    {
        QStringList lines;
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            const QTreeWidgetItem *top = tree.topLevelItem(i);
            lines << top->text(0);
            for (int j = 0; j < top->childCount(); ++j)
                lines << s("  ") + top->child(j)->text(0);
        }
        return lines;
    }
};

} // namespace

TEST(RightsMenuTree, HeadersAndTheirRoutinesInMenuOrder)
{
    MenuTree m;
    m.f.grant(1, 5, 2, 1);
    m.f.grant(1, 5, 1, 2);
    m.f.grant(1, 5, 1, 0);
    m.f.grant(1, 5, 2, 0);
    m.f.grant(1, 5, 2, 2); // not a routine of this program
    m.f.grant(2, 5, 1, 1); // another company
    ui::PreencheArvoreItensMenu(m.f.db, s("Estoques"), &m.tree, m.message);
    EXPECT_TRUE(m.message.isEmpty());
    EXPECT_EQ(m.shown(),
              QStringList({s("Cadastros"), s("  Embalagem"), s("Movimentos"), s("  Entradas")}));
    EXPECT_EQ(m.tree.topLevelItem(1)->child(0)->data(0, Qt::UserRole).toPoint(), QPoint(2, 1));
}

TEST(RightsMenuTree, ARoutineBeforeAnyHeaderGoesToTheTopLevel)
{
    MenuTree m;
    m.f.grant(1, 5, 3, 1);
    ui::PreencheArvoreItensMenu(m.f.db, s("Estoques"), &m.tree, m.message);
    EXPECT_EQ(m.shown(), QStringList({s("Sem cabeçalho")}));
}

TEST(RightsMenuTree, NoItemsAndFailuresGiveTheMessage)
{
    MenuTree m;
    ui::PreencheArvoreItensMenu(m.f.db, s("Estoques"), &m.tree, m.message);
    EXPECT_EQ(m.tree.topLevelItemCount(), 0);
    EXPECT_EQ(m.message, s("Não há itens disponíveis para este menu e usuário!"));

    m.f.db.exec(s("DROP TABLE TUSUARIOS_MENU"));
    ui::PreencheArvoreItensMenu(m.f.db, s("Estoques"), &m.tree, m.message);
    EXPECT_EQ(m.tree.topLevelItemCount(), 0);
    EXPECT_TRUE(m.message.startsWith(s("ERRO ao pesquisar itens do menu Estoques !\r"
                                       "Msg.Original: ")))
        << m.message.toStdString();
    EXPECT_GT(m.message.size(), 60);
}
