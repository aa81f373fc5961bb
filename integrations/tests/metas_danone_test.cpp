/*
 * Covers the sales goals kept per seller and class: the checks on the fields, the refusal of
 * duplicates, the rights of the user, and the search over the stored goals. The saving function
 * reports a problem with the typed data as a returned refusal, with a message and the field
 * concerned, while a missing right is thrown as an Error. The tests therefore look at both the
 * answer and the rows left in the table.
 */
#include "integrations/metas_danone.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "integrations/integrations_schema.h"
#include "stock/stock_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// User 5 of company 1 may insert and change goals; user 6 may only look.
struct MetasDanone : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, integrations::registerIntegrationsSchema}};
    db::Database &db = t.db();

    MetasDanone()
    {
        // The rights rows below refer to this entry by system, menu and item, so the three values
        // must agree in both inserts.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Vendas', 13, 7, 'Objetivos por Vendedor', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Vendas', 13, 7, 'S', 'S', 'N'),"
                " (1, 6, 'Vendas', 13, 7, 'N', 'N', 'N')"_s);
    }

    // Without a previous key the goal is inserted; with one, the row holding that key is changed.
    // An empty result means it was saved.
    std::optional<RecusaMetaDanone> grava(const MetaVendaDanone &meta,
                                          const std::optional<ChaveMetaDanone> &anterior = {},
                                          int usuario = 5)
    {
        return GravaMetaVendaDanone(db, 1, usuario, meta, anterior);
    }

    QStringList linhas()
    {
        // A row becomes "seller|class|quantity|value". Numbers take their shortest form, so 10.0
        // reads as 10 and 7.5 stays 7.5. The ordering by key lets whole lists be compared.
        QStringList l;
        QSqlQuery q = db.exec(u"SELECT COD_VEND, COD_CLASSE, META_QTD, META_VLR FROM"
                              " VD_METAS_DANONE ORDER BY COD_VEND, COD_CLASSE"_s);
        while (q.next())
            l << u"%1|%2|%3|%4"_s.arg(q.value(0).toInt())
                     .arg(q.value(1).toInt())
                     .arg(q.value(2).toDouble())
                     .arg(q.value(3).toDouble());
        return l;
    }
};

} // namespace

TEST_F(MetasDanone, RefusesEachMissingOrNonPositiveFieldNamingIt)
{
    // The goal's values stand in the order seller, class, quantity, value, with one of them wrong
    // in each case. 0.004 is refused as not above zero, since it is 0.00 at two decimals, and
    // 10000000.0 is one cent above the largest value accepted.
    const struct {
        MetaVendaDanone meta;
        const char *mensagem;
        const char *campo;
    } casos[] = {
        {{0, 3, 10.0, 100.0}, "Informe o Vendedor", "Vendedor"},
        {{2, 0, 10.0, 100.0}, "Informe a Classe", "Classe"},
        {{2, 3, std::nullopt, 100.0}, "Informe a Meta(Qtd)", "Qtd"},
        {{2, 3, 0.0, 100.0}, "A Meta(Qtd) deve ser maior que zero.", "Qtd"},
        {{2, 3, 0.004, 100.0}, "A Meta(Qtd) deve ser maior que zero.", "Qtd"},
        {{2, 3, 10.0, std::nullopt}, "Informe a Meta(Valor)", "Valor"},
        {{2, 3, 10.0, -1.0}, "A Meta(Valor) deve ser maior que zero.", "Valor"},
        {{2, 3, 10.0, 10000000.0}, "A Meta(Valor) não cabe no campo (até 9.999.999,99).",
         "Valor"},
    };
    for (const auto &c : casos) {
        const auto r = grava(c.meta);
        // Stops the test here when nothing was refused, as the next lines read through r.
        ASSERT_TRUE(r.has_value()) << c.mensagem;
        EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r->campo, QString::fromUtf8(c.campo));
    }
    // None of the refused goals may have reached the table.
    EXPECT_TRUE(linhas().isEmpty());
}

// The same seller and class twice is refused when inserting and when changing a row to them.
TEST_F(MetasDanone, TheSameSellerAndClassTwiceIsRefusedOnInsertAndOnChange)
{
    ASSERT_FALSE(grava({2, 3, 10.0, 100.0}));
    ASSERT_FALSE(grava({2, 4, 5.0, 50.0}));
    // The numbers differ from the stored row; the key alone makes it a duplicate.
    const auto duplicado = grava({2, 3, 1.0, 1.0});
    ASSERT_TRUE(duplicado);
    EXPECT_EQ(duplicado->mensagem, u"Registro Duplicado!"_s);
    // Tries to move the row 2/4 onto 2/3, which is taken. Both rows must stay as they were.
    const auto mudado = grava({2, 3, 5.0, 50.0}, ChaveMetaDanone{2, 4});
    ASSERT_TRUE(mudado);
    EXPECT_EQ(mudado->mensagem, u"Registro Duplicado!"_s);
    // Its own key kept, the goals change.
    EXPECT_FALSE(grava({2, 4, 7.5, 75.555}, ChaveMetaDanone{2, 4}));
    // 75.555 is stored with two decimals as 75.56, and the row 2/3 still has its first goals.
    EXPECT_EQ(linhas(), (QStringList{u"2|3|10|100"_s, u"2|4|7.5|75.56"_s}));
}

TEST_F(MetasDanone, AUserWithoutTheRightWritesNothing)
{
    // User 6 has the menu entry, but with INCLUIR and ALTERAR at 'N', so seeing the screen does
    // not allow writing.
    EXPECT_THROW(grava({2, 3, 10.0, 100.0}, {}, 6), Error);
    // Saved by user 5, to give the refused change and the refused deletion a row to act on.
    ASSERT_FALSE(grava({2, 3, 10.0, 100.0}));
    EXPECT_THROW(grava({2, 3, 20.0, 200.0}, ChaveMetaDanone{2, 3}, 6), Error);
    // User 5 may insert and change but not delete.
    EXPECT_THROW(ExcluiMetaVendaDanone(db, 1, 5, {2, 3}), Error);
    // The first goals are intact, so neither the change to 20 and 200 nor the deletion took
    // effect.
    EXPECT_EQ(linhas(), QStringList{u"2|3|10|100"_s});
}

// The search text is data: LIKE's own characters match only themselves, and quotes, ";" and
// "--" neither break the statement nor widen the search.
TEST(MetasDanoneLista, TheSearchTakesTheTypedTextLiterally)
{
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, integrations::registerIntegrationsSchema}};
    db::Database &db = t.db();
    // The names come in pairs that only a wildcard would join: "_" would also match the X of
    // ANAXB, and "50%" would also find JOSE 50X. The doubled apostrophe is SQL's way to store a
    // single one.
    db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 1, 'ANA_B'),"
            " (1, 2, 'ANAXB'), (1, 3, 'D''ARC; -- 50%'), (1, 4, 'JOSE 50X')"_s);
    db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 9, 'FRIOS')"_s);
    db.exec(u"INSERT INTO VD_METAS_DANONE (COD_EMP, COD_VEND, COD_CLASSE, META_QTD, META_VLR)"
            " VALUES (1, 1, 9, 1, 1), (1, 2, 9, 1, 1), (1, 3, 9, 1, 1), (1, 4, 9, 1, 1)"_s);
    // With semelhanca on, the text may lie anywhere in the name, as "; --" does for seller 3. With
    // it off, the whole name is given. The texts with OR must find nobody, where a text joined
    // into the statement could have matched all four.
    const struct {
        QString texto;
        bool semelhanca;
        QList<int> vendedores;
    } casos[] = {
        {u"ANA_"_s, true, {1}},      {u"_"_s, true, {1}},
        {u"50%"_s, true, {3}},       {u"D'ARC"_s, true, {3}},
        {u"; --"_s, true, {3}},      {u"' OR '1' = '1"_s, true, {}},
        {u"D'ARC; -- 50%"_s, false, {3}}, {u"' OR '1' = '1"_s, false, {}},
    };
    for (const auto &c : casos) {
        const ConsultaMetasDanone consulta = PesquisaMetasDanone(1, true, c.texto, c.semelhanca);
        QSqlQuery q = db.exec(consulta.sql, consulta.params);
        QList<int> achados;
        // The seller's code is the second column of the result.
        while (q.next())
            achados << q.value(1).toInt();
        // Sorted here so that the test does not depend on the order the search returns.
        std::sort(achados.begin(), achados.end());
        EXPECT_EQ(achados, c.vendedores) << c.texto.toStdString();
    }
}
