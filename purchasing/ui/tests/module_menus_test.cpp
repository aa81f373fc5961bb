#include "framework/app/app_schema.h"
#include "framework/app/current_module.h"
#include "framework/app/usage_log.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "purchasing/module_menus.h"
#include "purchasing/ui/tf_compras.h"
#include "purchasing/ui/tf_estoques.h"
#include "stock/stock_schema.h"

#include <QApplication>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// A window standing for any class the menus open, named after it.
class Stand : public QWidget {
public:
    explicit Stand(const QString &name) { setObjectName(name); }
};

// The catalogue of both menus granted to user 1 of company 1, every class registered.
struct MenuFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema}};
    tarvo::testing::ScriptedMessages boxes;
    ui::WindowOpener opener;

    MenuFixture()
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
        purchasing::seedModuleMenus(t.db());
        t.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 1, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                    " FROM TMENU"_s);
        for (const QString &name : purchasing::ClassesMenusModulos())
            registerFormClass(name, [name] { return new Stand(name); });
        ui::installWindowOpener(&opener);
    }
    ~MenuFixture()
    {
        for (const QString &name : purchasing::ClassesMenusModulos())
            opener.closeAll(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::installWindowOpener(nullptr);
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    int usageRows(const QString &caption)
    {
        return t.db()
            .scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS WHERE ROTINA = ?"_s, {caption})
            .toInt();
    }
};

// Selects the node of that caption and clicks it; false when the tree has no such node.
bool choose(ui::ModuleMenuWindow &menu, const QString &caption)
{
    const auto found = menu.menu()->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.size() != 1)
        return false;
    menu.menu()->setCurrentItem(found.first());
    menu.menuClick();
    return true;
}

} // namespace

// Every routine of both tables is in the tree once, under a group, and every caption of the
// catalogue that is no group is in the table.
TEST(ModuleMenus, TablesAndCatalogueAgree)
{
    MenuFixture f;
    EXPECT_EQ(purchasing::TabelaMenuCompras().size(), 37);
    EXPECT_EQ(purchasing::TabelaMenuEstoques().size(), 72);
    const struct {
        std::unique_ptr<ui::ModuleMenuWindow> menu;
        const QList<purchasing::LinhaMenuModulo> *table;
    } menus[] = {{std::make_unique<purchasing::Tf_compras>(), &purchasing::TabelaMenuCompras()},
                 {std::make_unique<purchasing::TF_estoques>(), &purchasing::TabelaMenuEstoques()}};
    for (const auto &m : menus) {
        for (const purchasing::LinhaMenuModulo &row : *m.table) {
            const auto found =
                m.menu->menu()->findItems(row.caption, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(found.size(), 1) << row.caption.toStdString();
            EXPECT_NE(found.first()->parent(), nullptr) << row.caption.toStdString();
        }
        for (int i = 0; i < m.menu->menu()->topLevelItemCount(); ++i)
            EXPECT_EQ(
                purchasing::LinhaPorCaption(*m.table, m.menu->menu()->topLevelItem(i)->text(0)),
                nullptr);
    }
    EXPECT_EQ(menus[0].menu->windowTitle(), u":: Compras ::"_s);
    EXPECT_EQ(menus[1].menu->windowTitle(), u":: Estoques ::"_s);
    EXPECT_TRUE(f.boxes.empty());
}

// How each kind of row opens: one instance brought back, a new one each time, an open one left
// alone, modal ones, and the two rows that write no usage row.
TEST(ModuleMenus, RowsOpenTheWayTheirTableSays)
{
    const struct {
        bool stock;
        const char *caption;
        const char *classe;
        int windowsAfterTwoChoices;
        int usageRows;
        bool modal;
    } cases[] = {
        {true, "Produto", "TfrmProdutos", 1, 2, false},
        {true, "Movimentação Estoque", "TF_movim_est", 2, 2, false},
        {true, "Estoque Valorizado", "TfrmrptRelEstValorizado", 1, 2, false},
        {true, "Fechamento Custo Médio - Estoques", "TfrmFechtoEstCustoMedio", 2, 2, true},
        {true, "Classificação/Manipulação", "TfrmClassifManipProd", 1, 2, true},
        {false, "Emissão do Pedido", "TfrmPed_Compra", 1, 2, false},
        {false, "Rel. cotações", "TR_sit_cot", 1, 0, false},
        {false, "Pedidos em aberto", "TR_pedaberto", 1, 0, false},
        {false, "Impressão Pedido de Compra", "TfrmImpGraficaPedCompra", 2, 2, true},
    };
    for (const auto &c : cases) {
        MenuFixture f;
        std::unique_ptr<ui::ModuleMenuWindow> menu;
        if (c.stock)
            menu = std::make_unique<purchasing::TF_estoques>();
        else
            menu = std::make_unique<purchasing::Tf_compras>();
        const QString caption = QString::fromUtf8(c.caption);
        ASSERT_TRUE(choose(*menu, caption)) << c.caption;
        ASSERT_TRUE(choose(*menu, caption)) << c.caption;
        int open = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(c.classe) && w->isVisible()) {
                ++open;
                EXPECT_EQ(w->isModal(), c.modal) << c.caption;
            }
        EXPECT_EQ(open, c.windowsAfterTwoChoices) << c.caption;
        EXPECT_EQ(f.usageRows(caption), c.usageRows) << c.caption;
        EXPECT_TRUE(f.boxes.empty()) << c.caption;
    }
}

// The purchase follow-up report opens at the top of the main window, 240 pixels from the left.
TEST(ModuleMenus, FollowUpReportOpensAtTheTopBesideTheMenu)
{
    MenuFixture f;
    purchasing::Tf_compras menu;
    // Small enough that the test screen never pushes it back inside.
    registerFormClass(u"TrptrelAcompCompras"_s, [] {
        auto *w = new Stand(u"TrptrelAcompCompras"_s);
        w->resize(300, 200);
        return w;
    });
    ASSERT_TRUE(choose(menu, u"Acompanhamento para Compras"_s));
    QWidget *w = f.opener.instance(u"TrptrelAcompCompras"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pos(), QPoint(240, 0));
}

// With HAB_EMPENHO 'N' the two commitment rows are refused with their message, open nothing
// and still leave the usage row of the attempt; with 'S' they open.
TEST(ModuleMenus, CommitmentRowsFollowTheStockParameter)
{
    const struct {
        const char *habEmpenho;
        const char *caption;
        const char *classe;
        const char *message; // empty: it opens
    } cases[] = {
        {"N", "Estoque Empenhado", "TrptRelEstoqEmpenho",
         "O parâmetro Habilita Empenho de Pedidos não está habilitado"},
        {"N", "Empenho por Filial", "TfrmEmpenhoFilial",
         "O parâmetro de Empenho de Pedidos não está habilitado"},
        {"S", "Estoque Empenhado", "TrptRelEstoqEmpenho", ""},
        {"S", "Empenho por Filial", "TfrmEmpenhoFilial", ""},
    };
    for (const auto &c : cases) {
        MenuFixture f;
        f.t.db().exec(u"INSERT INTO CE_PARAMETRO (HAB_EMPENHO) VALUES (?)"_s,
                      {QString::fromUtf8(c.habEmpenho)});
        purchasing::TF_estoques menu;
        ASSERT_TRUE(choose(menu, QString::fromUtf8(c.caption)));
        const bool refused = *c.message != 0;
        EXPECT_EQ(f.opener.isOpen(QString::fromUtf8(c.classe)), !refused) << c.caption;
        EXPECT_EQ(f.usageRows(QString::fromUtf8(c.caption)), 1) << c.caption;
        if (refused) {
            ASSERT_EQ(f.boxes.count(), 1) << c.caption;
            EXPECT_EQ(f.boxes.last().text, QString::fromUtf8(c.message));
            EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);
        } else {
            EXPECT_TRUE(f.boxes.empty()) << c.caption;
        }
    }
}

// The shared registers take their rights system from the menu that opened them, and the
// branch-transfer parameters learn that the stock menu opened them.
TEST(ModuleMenus, SharedRegistersLearnTheMenuThatOpenedThem)
{
    MenuFixture f;
    app::setFlagOrigemMenu(false);
    purchasing::TF_estoques estoques;
    purchasing::Tf_compras compras;
    ASSERT_TRUE(choose(compras, u"Seção - Compras"_s));
    EXPECT_EQ(app::ModuloAtual(), u"Compras"_s);
    ASSERT_TRUE(choose(estoques, u"Seção"_s));
    EXPECT_EQ(app::ModuloAtual(), u"Estoques"_s);
    EXPECT_FALSE(app::FlagOrigemMenu());
    ASSERT_TRUE(choose(estoques, u"Parâmetros - Transf. entre Filiais"_s));
    EXPECT_TRUE(app::FlagOrigemMenu());
    app::setFlagOrigemMenu(false);
    app::setModuloAtual(QString());
}

// Groups, and captions that differ only in case, open nothing and log nothing; a click right
// after a keyboard expansion is swallowed.
TEST(ModuleMenus, GroupsAndNearCaptionsOpenNothing)
{
    MenuFixture f;
    purchasing::TF_estoques menu;
    ASSERT_TRUE(choose(menu, u"Cadastros"_s));
    auto *node =
        menu.menu()->findItems(u"Textos fiscais"_s, Qt::MatchExactly | Qt::MatchRecursive).first();
    node->setText(0, u"Textos Fiscais"_s);
    ASSERT_TRUE(choose(menu, u"Textos Fiscais"_s));
    EXPECT_FALSE(f.opener.isOpen(u"TfrmTextosFiscais"_s));
    EXPECT_EQ(f.t.db().scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS"_s).toInt(), 0);

    menu.menu()->collapseAll();
    menu.menu()->setCurrentItem(menu.menu()->topLevelItem(0));
    menu.menu()->expandItem(menu.menu()->topLevelItem(0)); // as the Right key does
    ASSERT_TRUE(menu.skip());
    ASSERT_TRUE(choose(menu, u"Marcas"_s));
    EXPECT_FALSE(f.opener.isOpen(u"TfrmMarcas"_s));
    ASSERT_TRUE(choose(menu, u"Marcas"_s));
    EXPECT_TRUE(f.opener.isOpen(u"TfrmMarcas"_s));
    EXPECT_TRUE(f.boxes.empty());
}

// A user without any stock item is told so, and the menu opens empty.
TEST(ModuleMenus, UserWithoutItemsIsTold)
{
    MenuFixture f;
    f.t.db().exec(u"DELETE FROM TUSUARIOS_MENU WHERE SISTEMA = 'Estoques'"_s);
    purchasing::TF_estoques menu;
    EXPECT_EQ(menu.menu()->topLevelItemCount(), 0);
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().text, u"Não há itens disponíveis para este menu e usuário!"_s);
}
