#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/testing/test_database.h"
#include "purchasing/module_menus.h"
#include "shell/main_menu_catalogue.h"
#include "shell/menu_dispatch.h"
#include "shell/shell_schemas.h"

#include <QSet>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

int rights(db::Database &db, int user, const QString &system, int menu, int item)
{
    return db
        .scalar(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_EMPRESA = 1 AND COD_USER = ?"
                " AND SISTEMA = ? AND MENU = ? AND ITEM = ?"_s,
                {user, system, menu, item})
        .toInt();
}

int count(db::Database &db, const QString &sql)
{
    return db.scalar(sql).toInt();
}

} // namespace

// The main tree's headers and routines: every caption of the fixed table sits in the catalogue
// once (the payment terms under their own caption, opened by class), and the area headers that
// open a menu window by class name name it.
TEST(MainMenuCatalogue, FixedTableCaptionsAndAreaHeadersAreInTheCatalogue)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, shell::registerAreaSchemas}};
    shell::seedMenuCatalogues(t.db());
    for (const shell::RotinaFixa &row : shell::TabelaRotinasFixas()) {
        if (row.descricao == u"Cond. Pagto"_s)
            continue; // "Condição de Pagamento" (1, 1) opens the same register by class
        EXPECT_EQ(t.db()
                      .scalar(u"SELECT COUNT(*) FROM TMENU WHERE SISTEMA = 'Principal'"
                              " AND DESCRICAO = ? AND ROTINA_VISIVEL = 'S'"_s,
                              {row.descricao})
                      .toInt(),
                  1)
            << row.descricao.toStdString();
    }
    const struct {
        int menu;
        const char *formul;
    } headers[] = {{3, "TF_estoques"}, {4, "Tf_compras"}};
    for (const auto &h : headers) {
        QSqlQuery q = t.db().exec(
            u"SELECT FORMUL, BPL FROM TMENU WHERE SISTEMA = 'Principal' AND MENU = ? AND ITEM = 0"_s,
            {h.menu});
        ASSERT_TRUE(q.next()) << h.formul;
        EXPECT_EQ(q.value(0).toString(), QString::fromUtf8(h.formul));
        EXPECT_FALSE(q.value(1).isNull());
    }
    // Every routine of the two module menus has its catalogue row, and nothing else does.
    for (const auto &[system, table] :
         {std::pair{purchasing::SistemaCompras(), &purchasing::TabelaMenuCompras()},
          std::pair{purchasing::SistemaEstoques(), &purchasing::TabelaMenuEstoques()}}) {
        QSet<QString> captions;
        QSqlQuery q = t.db().exec(u"SELECT DESCRICAO FROM TMENU WHERE SISTEMA = ? AND ITEM <> 0"
                                  " AND ROTINA_VISIVEL = 'S'"_s,
                                  {system});
        while (q.next())
            captions.insert(q.value(0).toString());
        EXPECT_EQ(captions.size(), table->size()) << system.toStdString();
        for (const purchasing::LinhaMenuModulo &row : *table)
            EXPECT_TRUE(captions.contains(row.caption)) << row.caption.toStdString();
    }
    EXPECT_TRUE(shell::ClassesDosMenus().contains(u"TfrmProdutos"_s));
    EXPECT_TRUE(shell::ClassesDosMenus().contains(u"TF_estoques"_s));
}

// A second start adds no catalogue row, keeps a right taken away from the administrator taken
// away, and grants a row new to the catalogue to the holders of the administrator right only.
TEST(MainMenuCatalogue, ASecondStartKeepsRightsAndGrantsOnlyNewRowsToAdministrators)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, shell::registerAreaSchemas}};
    db::Database &db = t.db();
    shell::seedMenuCatalogues(db);
    const int rows = count(db, u"SELECT COUNT(*) FROM TMENU"_s);
    // User 1 administers (every row, as the first start grants), user 2 holds two routines.
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) SELECT 1, 1, SISTEMA, MENU, ITEM, 'S', 'S', 'S' FROM TMENU"_s);
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 2, 'Estoques', 1, 15, 'S', 'N', 'N'),"
            " (1, 2, 'Compras', 4, 1, 'S', 'S', 'N')"_s);
    db.exec(u"DELETE FROM TUSUARIOS_MENU WHERE COD_USER = 1 AND SISTEMA = 'Estoques'"
            " AND MENU = 1 AND ITEM = 15"_s);
    // A row that a newer version of the program brings.
    db.exec(u"DELETE FROM TUSUARIOS_MENU WHERE SISTEMA = 'Compras' AND MENU = 6"_s);
    db.exec(u"DELETE FROM TMENU WHERE SISTEMA = 'Compras' AND MENU = 6"_s);
    const int adminRights = count(db, u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_USER = 1"_s);

    shell::seedMenuCatalogues(db);
    shell::seedMenuCatalogues(db);

    EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM TMENU"_s), rows);
    EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM (SELECT SISTEMA, MENU, ITEM FROM TMENU"
                        " GROUP BY SISTEMA, MENU, ITEM HAVING COUNT(*) > 1) D"_s),
              0);
    EXPECT_EQ(rights(db, 1, u"Estoques"_s, 1, 15), 0) << "a withdrawn right stays withdrawn";
    EXPECT_EQ(rights(db, 1, u"Compras"_s, 6, 0), 1);
    EXPECT_EQ(rights(db, 1, u"Compras"_s, 6, 1), 1);
    EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_USER = 1"_s),
              adminRights + 2);
    EXPECT_EQ(rights(db, 2, u"Compras"_s, 6, 1), 0);
    EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_USER = 2"_s), 2);
    QSqlQuery kept = db.exec(u"SELECT ALTERAR FROM TUSUARIOS_MENU WHERE COD_USER = 2"
                             " AND SISTEMA = 'Estoques' AND MENU = 1 AND ITEM = 15"_s);
    ASSERT_TRUE(kept.next());
    EXPECT_EQ(kept.value(0).toString(), u"N"_s);
}

// A caption the program renames reaches a database seeded by an older version at the next start:
// rights are held by menu and item, so the user who held the row keeps it, and the row still
// opens its window through the fixed table.
TEST(MainMenuCatalogue, ARenamedCaptionKeepsItsRightsAndItsWindow)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, shell::registerAreaSchemas}};
    db::Database &db = t.db();
    shell::seedMenuCatalogues(db);
    db.exec(u"UPDATE TMENU SET DESCRICAO = 'Corvane - Query' WHERE SISTEMA = 'Principal'"
            " AND MENU = 13 AND ITEM = 9"_s);
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 2, 'Principal', 13, 9, 'S', 'N', 'N')"_s);

    shell::seedMenuCatalogues(db);

    EXPECT_EQ(db.scalar(u"SELECT DESCRICAO FROM TMENU WHERE SISTEMA = 'Principal'"
                        " AND MENU = 13 AND ITEM = 9"_s)
                  .toString(),
              u"Tarvo - Query"_s);
    EXPECT_EQ(rights(db, 2, u"Principal"_s, 13, 9), 1);
    const shell::PlanoAbertura plan =
        shell::PlanejaAbertura(db, {1, 2, u"BRUNO"_s, {}}, {u"Principal"_s, 13, 9});
    ASSERT_TRUE(plan.permitida);
    ASSERT_EQ(plan.passos.size(), 1);
    EXPECT_EQ(plan.passos[0].tipo, shell::PassoAbertura::Tipo::Fixa);
    EXPECT_EQ(plan.passos[0].fixa.alvo, u"TfrmRyQuery"_s);
}

// An older database held the networks and economic groups at items 8 and 9: they move to 13
// and 14, the register's rights, with the rights users held on them.
TEST(MainMenuCatalogue, TheCustomerGroupRegistersMoveToTheirRightsItems)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, shell::registerAreaSchemas}};
    db::Database &db = t.db();
    shell::seedMenuCatalogues(db);
    db.exec(u"UPDATE TMENU SET ITEM = ITEM - 5 WHERE SISTEMA = 'Principal' AND MENU = 1"
            " AND ITEM IN (13, 14)"_s);
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 2, 'Principal', 1, 8, 'S', 'N', 'N'), (1, 2,"
            " 'Principal', 1, 9, 'S', 'S', 'N')"_s);

    shell::seedMenuCatalogues(db);

    for (const auto &[item, descricao] :
         {std::pair{13, u"Redes"_s}, std::pair{14, u"Grupo Econômico"_s}}) {
        EXPECT_EQ(db.scalar(u"SELECT DESCRICAO FROM TMENU WHERE SISTEMA = 'Principal'"
                            " AND MENU = 1 AND ITEM = ?"_s,
                            {item})
                      .toString(),
                  descricao);
        EXPECT_EQ(rights(db, 2, u"Principal"_s, 1, item), 1) << item;
    }
    EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM TMENU WHERE SISTEMA = 'Principal' AND MENU = 1"
                        " AND ITEM IN (8, 9)"_s),
              0);
    EXPECT_EQ(rights(db, 2, u"Principal"_s, 1, 8) + rights(db, 2, u"Principal"_s, 1, 9), 0);
}
