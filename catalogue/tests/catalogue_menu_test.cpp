/*
 * Checks the rows seedCatalogueMenu adds to TMENU by comparing text snapshots of the whole table.
 * The program's own menu is seeded first, so what remains after taking its rows away is what the
 * catalogue added. A second seeding must then leave the table exactly as the first did.
 */
#include "catalogue/catalogue_menu.h"

#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Turns each row into one line in key order, so two snapshots compare as lists. NULL becomes "-",
// which keeps it apart from an empty text: item 17 without a form reads "Estoques|1|17|Reiniciar
// Estoque / Situação|-|N|S|1".
QStringList catalogue(db::Database &db)
{
    QStringList rows;
    QSqlQuery q = db.exec(u"SELECT SISTEMA, MENU, ITEM, DESCRICAO, FORMUL, ROTINA_VISIVEL, USO_ERP,"
                          " PRODUTO FROM TMENU ORDER BY SISTEMA, MENU, ITEM"_s);
    while (q.next()) {
        QStringList values;
        // The bound must match the eight selected columns; a column added to the query alone would
        // go unchecked.
        for (int i = 0; i < 8; ++i)
            values << (q.value(i).isNull() ? u"-"_s : q.value(i).toString());
        rows << values.join(u'|');
    }
    return rows;
}

TEST(CatalogueMenu, SeedsTheRightsOfTheRegistersOnce)
{
    TestDatabase t{app::registerAppSchema};
    app::seedMenuCatalogue(t.db());
    const QStringList program = catalogue(t.db());
    seedCatalogueMenu(t.db());
    const QStringList seeded = catalogue(t.db());

    const QStringList expected{
        u"Compras|1|5|Seção - Compras|TfrmSecao|S|S|1"_s,
        u"Compras|1|6|Categoria/Local - Compras|TfrmLocal|S|S|1"_s,
        u"Compras|1|7|Sub-Categoria|TfrmSubCategoria|S|S|1"_s,
        u"Estoques|1|1|Mercadoria|TfrmMercadoria|S|S|1"_s,
        u"Estoques|1|2|Marcas|TfrmMarcas|S|S|1"_s,
        u"Estoques|1|3|Classes|TfrmClasses|S|S|1"_s,
        u"Estoques|1|5|Seção|TfrmSecao|S|S|1"_s,
        u"Estoques|1|6|Categoria/Local|TfrmLocal|S|S|1"_s,
        u"Estoques|1|7|Sub-Categoria - Estoques|TfrmSubCategoria|S|S|1"_s,
        u"Estoques|1|8|Unidades|TfrmUnidades|S|S|1"_s,
        u"Estoques|1|9|Fabricantes|TfrmFabricantes|S|S|1"_s,
        u"Estoques|1|10|Tipos|TfrmTipos|S|S|1"_s,
        u"Estoques|1|11|Embalagem|TfrmEmbalagem|S|S|1"_s,
        u"Estoques|1|12|Setor Balança|TfrmSetorBalanca|S|S|1"_s,
        u"Estoques|1|14|Textos fiscais|TfrmTextosFiscais|S|S|1"_s,
        u"Estoques|1|15|Produto|TfrmProdutos|S|S|1"_s,
        u"Estoques|1|16|Kits para venda|TfrmArvoreProdutos|S|S|1"_s,
        u"Estoques|1|17|Reiniciar Estoque / Situação|-|N|S|1"_s,
        u"Estoques|1|20|Alterar Situação do Produto|-|N|S|1"_s,
        u"Estoques|2|6|Classificação/Manipulação|TfrmClassifManipProd|S|S|1"_s,
        u"Estoques|2|7|Alteração de preços|TF_alterapreco|S|S|1"_s,
        u"Estoques|8|1|Ajuste Manual|TfrmAjusteManualValidade|S|S|1"_s,
    };
    // A program row altered by the seeding would not be found by removeOne, so its new text would
    // stay in the list and fail the comparison.
    QStringList added = seeded;
    for (const QString &row : program)
        added.removeOne(row);
    EXPECT_EQ(added, expected);
    // Catches a program row that the seeding deleted, which removeOne passes over silently.
    EXPECT_EQ(seeded.size(), program.size() + expected.size());

    // Seeding again changes nothing; a row changed by hand is brought back.
    t.db().exec(u"UPDATE TMENU SET DESCRICAO = 'Outra', FORMUL = NULL WHERE SISTEMA = 'Estoques'"
                " AND MENU = 1 AND ITEM = 14"_s);
    // Item 14 must get its description and form back in place; comparing the full snapshot also
    // rules out a second row for it.
    seedCatalogueMenu(t.db());
    EXPECT_EQ(catalogue(t.db()), seeded);
}

} // namespace
