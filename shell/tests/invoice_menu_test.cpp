#include "framework/app/app_schema.h"
#include "framework/testing/test_database.h"
#include "shell/invoice_menu.h"
#include "shell/main_menu_catalogue.h"
#include "shell/shell_schemas.h"

#include <QSet>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

QVariant itemOf(db::Database &db, const QString &caption)
{
    return db.scalar(u"SELECT MENU * 100 + ITEM FROM TMENU WHERE SISTEMA = 'Nota Fiscal'"
                     " AND DESCRICAO = ?"_s,
                     {caption});
}

bool holds(db::Database &db, int user, int menu, int item)
{
    return db
               .scalar(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_EMPRESA = 1"
                       " AND COD_USER = ? AND SISTEMA = 'Nota Fiscal' AND MENU = ? AND ITEM = ?"_s,
                       {user, menu, item})
               .toInt() == 1;
}

} // namespace

// Every routine of the table sits in the catalogue once, under a group, and the catalogue
// holds no routine the table does not open but the invisible right to alter issued invoices.
TEST(InvoiceMenu, TableAndCatalogueAgree)
{
    const QList<purchasing::LinhaMenuModulo> &tabela = shell::TabelaMenuNotaFiscal();
    EXPECT_EQ(tabela.size(), 66); // the 65 of the menu and the access-key maintenance
    QSet<QString> grupos, rotinas;
    for (const app::LinhaCatalogoMenu &l : shell::LinhasCatalogoNotaFiscal()) {
        if (l.item == 0) {
            grupos.insert(l.descricao);
            EXPECT_EQ(purchasing::LinhaPorCaption(tabela, l.descricao), nullptr)
                << l.descricao.toStdString();
            continue;
        }
        EXPECT_FALSE(rotinas.contains(l.descricao)) << l.descricao.toStdString();
        rotinas.insert(l.descricao);
        const bool direito = l.menu == 1 && l.item == 11;
        EXPECT_EQ(l.visivel, !direito);
        if (!direito) {
            EXPECT_NE(purchasing::LinhaPorCaption(tabela, l.descricao), nullptr)
                << l.descricao.toStdString();
        }
    }
    for (const purchasing::LinhaMenuModulo &l : tabela)
        EXPECT_TRUE(rotinas.contains(l.caption)) << l.caption.toStdString();
    EXPECT_EQ(grupos.size(), 6);
}

// The items the routine windows read their rights from.
TEST(InvoiceMenu, RightsKeepTheirItems)
{
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    shell::seedInvoiceMenu(t.db());
    const struct {
        const char16_t *caption;
        int item;
    } fixos[] = {
        {u"Transportadoras", 101},
        {u"Aliq. ICMS Estado", 105},
        {u"Tratamento Fiscal", 107},
        {u"ECF/Redução Z", 110},
        {u"Manipulação de NF", 114},
        {u"Incentivo Fiscal por Produto", 115},
        {u"IBPTAX", 116},
        {u"Leis Fiscais", 117},
        {u"Carta de Correção", 120},
        {u"Cancela NF", 121},
        {u"Registro de Exportação", 122},
        {u"Destaque comercial de produtos", 123},
    };
    for (const auto &f : fixos)
        EXPECT_EQ(itemOf(t.db(), QString::fromUtf16(f.caption)).toInt(), f.item)
            << QString::fromUtf16(f.caption).toStdString();
    EXPECT_EQ(t.db()
                  .scalar(u"SELECT ROTINA_VISIVEL FROM TMENU WHERE SISTEMA = 'Nota Fiscal'"
                          " AND MENU = 1 AND ITEM = 11"_s)
                  .toString(),
              u"N"_s);
}

// A database seeded when the rows were numbered by position: each row moves to its place with
// the rights users hold on it, and a place a row left goes to whoever the new rows go to, not
// to the holders of the row that was there.
TEST(InvoiceMenu, AnOlderDatabasesRowsMoveWithTheirRights)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, shell::registerAreaSchemas}};
    db::Database &db = t.db();
    const struct {
        int item;
        const char16_t *caption;
    } antigas[] = {{1, u"Geração Automática"},
                   {2, u"Fechamento Estoque Fiscal"},
                   {3, u"Saídas"},
                   {7, u"Chave de Acesso - Manutenção"},
                   {8, u"Transferência entre Filiais"},
                   {20, u"Carta de Correção"},
                   {21, u"Cancela NF"}};
    for (const auto &a : antigas)
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL)"
                " VALUES ('Nota Fiscal', 1, ?, ?, 'S')"_s,
                {a.item, QString::fromUtf16(a.caption)});
    // User 5 holds the automatic generation (then 1/1) and the access-key maintenance (1/7).
    for (int item : {1, 7, 21})
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Nota Fiscal', 1, ?, 'S', 'N', 'S')"_s,
                {item});

    shell::seedMenuCatalogues(db);

    EXPECT_EQ(itemOf(db, u"Geração Automática"_s).toInt(), 112);
    EXPECT_EQ(itemOf(db, u"Transportadoras"_s).toInt(), 101);
    EXPECT_EQ(itemOf(db, u"Chave de Acesso - Manutenção"_s).toInt(), 213);
    EXPECT_EQ(itemOf(db, u"Tratamento Fiscal"_s).toInt(), 107);
    EXPECT_TRUE(holds(db, 5, 1, 12));
    EXPECT_TRUE(holds(db, 5, 2, 13));
    EXPECT_TRUE(holds(db, 5, 1, 21));
    EXPECT_FALSE(holds(db, 5, 1, 1));  // not the carriers
    EXPECT_FALSE(holds(db, 5, 1, 7));  // not the treatments
    EXPECT_EQ(db.scalar(u"SELECT ALTERAR FROM TUSUARIOS_MENU WHERE COD_USER = 5"
                        " AND SISTEMA = 'Nota Fiscal' AND MENU = 1 AND ITEM = 12"_s)
                  .toString(),
              u"N"_s);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TMENU WHERE SISTEMA = 'Nota Fiscal'"
                        " AND DESCRICAO = 'Geração Automática'"_s)
                  .toInt(),
              1);
    // Seeding again moves nothing more.
    shell::seedMenuCatalogues(db);
    EXPECT_TRUE(holds(db, 5, 1, 12));
}
