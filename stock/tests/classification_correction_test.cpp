/*
 * Exercises how a correction of a classification control is loaded, validated, saved, changed and
 * deleted, against a test database. Every test builds its own Fixture, which fixes the clock and
 * seeds the products and the control's rows, so no test depends on rows left by another. The usual
 * path is CarregaCorrecao, then edits in memory, then SalvaCorrecao, then a second load or a row
 * count to see what reached the tables. Refusals arrive in two ways: ValidaCorrecao returns a text
 * with the field concerned, while the item checks and the save throw Error, whose text message()
 * captures.
 */
#include "stock/classification_correction.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <functional>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Timestamps are compared for equality with this value, so it has to be the clock's fixed time and
// not the real one.
const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 0));

// Company 1, branch 1: control 5 took a side of beef (10) out and put steak (11) and mince (12)
// in; product 13 is not in the control. Company 2 has a control 5 of its own.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    registerStockSchema}};
    Fixture()
    {
        // Must run before a save, because dataHoraCad is expected to equal kNow exactly.
        db().setFixedClock(kNow);
        // The spaces around TRASEIRO BOI are deliberate: the reload test expects the description
        // without them, which shows that loading trims it.
        db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                  " (1, 10, ' TRASEIRO BOI ', 'KG'), (1, 11, 'PICANHA', 'UN'),"
                  " (1, 12, 'CARNE MOIDA', 'KG'), (1, 13, 'ALCATRA', 'KG')"_s);
        // Company 2 reuses control number 5 with product 13. A lookup that forgot to filter by
        // company would return 10 and 13 for company 1, and the product tests would fail.
        db().exec(u"INSERT INTO CE_CONTROLE_CLASS_NEGATIVA (COD_EMP, COD_CONTROLE, ITEM, COD_PROD,"
                  " COD_DIV, QTD) VALUES (1, 5, 1, 10, 1, 100), (2, 5, 1, 13, 1, 1)"_s);
        db().exec(u"INSERT INTO CE_CONTROLE_CLASS_POSITIVA (COD_EMP, COD_CONTROLE, ITEM, COD_PROD,"
                  " COD_DIV, QTD) VALUES (1, 5, 1, 11, 1, 40), (1, 5, 2, 12, 1, 60)"_s);
    }
    db::Database &db() { return t.db(); }

    // A complete correction of control 5 ready to save.
    CorrecaoClassificacao completa()
    {
        // Starts from a load, so the result is a new correction only while none is stored for the
        // control. After a save, the same call would append these items to the stored ones.
        CorrecaoClassificacao c = CarregaCorrecao(db(), 1, 1, 5);
        c.mes = 2;
        c.ano = 2026;
        c.negativos << ItemCorrecao{10, -5000, 0, {}, {}};
        c.positivos << NovoItemDestino(c, 10, 11);
        c.positivos.last().qtdCorrigida = 12.5;
        return c;
    }
    int count(const QString &table)
    {
        // The table name is concatenated into the SQL, so pass only fixed names. The count covers
        // all companies and corrections in the table.
        return db().scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
    }
};

// Returns the text of the Error thrown by the action, or an empty string if it finishes normally.
// Exceptions of other types pass through and fail the test.
QString message(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(ClassificationCorrection, ANewCorrectionStartsEmptyForTheControl)
{
    Fixture f;
    const CorrecaoClassificacao c = CarregaCorrecao(f.db(), 1, 1, 5);
    EXPECT_TRUE(c.nova());
    EXPECT_EQ(c.codEmp, 1);
    EXPECT_EQ(c.codDiv, 1);
    EXPECT_EQ(c.codControle, 5);
    EXPECT_FALSE(c.mes.has_value());
    EXPECT_TRUE(c.negativos.isEmpty());
    EXPECT_TRUE(c.positivos.isEmpty());
}

TEST(ClassificationCorrection, PeriodChecks)
{
    Fixture f;
    const QString mesVazio = u"Informe o MÊS para ser escriturada a correção!"_s;
    const QString mesInvalido = u"Informe um MÊS válido!"_s;
    const QString anoVazio = u"Informe o ANO para ser escriturada a correção!"_s;
    const QString anoInvalido = u"Informe um ANO válido!"_s;
    struct Case {
        std::optional<int> mes;
        std::optional<int> ano;
        // An empty text selects the branch that expects no refusal, so campo is not compared for
        // those rows.
        QString expected; // empty: accepted
        CampoCorrecao campo;
    };
    const QList<Case> cases{
        {std::nullopt, 2026, mesVazio, CampoCorrecao::Mes},
        {0, 2026, mesInvalido, CampoCorrecao::Mes},
        {13, 2026, mesInvalido, CampoCorrecao::Mes},
        {1, 2026, {}, CampoCorrecao::Nenhum},
        {12, 2026, {}, CampoCorrecao::Nenhum},
        {12, std::nullopt, anoVazio, CampoCorrecao::Ano},
        {12, 2010, anoInvalido, CampoCorrecao::Ano},
        {12, 2011, {}, CampoCorrecao::Nenhum},
        {12, 2027, {}, CampoCorrecao::Nenhum}, // the server's year plus one
        {12, 2028, anoInvalido, CampoCorrecao::Ano},
    };
    for (const Case &k : cases) {
        CorrecaoClassificacao c = f.completa();
        c.mes = k.mes;
        c.ano = k.ano;
        // The current year is an argument, so the accepted range here is 2011 to 2027 whatever the
        // clock says.
        const auto refused = ValidaCorrecao(c, 2026);
        // Packs the case into one number for the failure output: month 12 with year 2028 gives
        // 122028, and month 12 without a year gives 119999.
        SCOPED_TRACE(k.mes.value_or(-1) * 10000 + k.ano.value_or(-1));
        if (k.expected.isEmpty()) {
            EXPECT_FALSE(refused.has_value());
        } else {
            // ASSERT rather than EXPECT, since the next lines dereference the optional. A failure
            // here ends the whole test, not just this case.
            ASSERT_TRUE(refused.has_value());
            EXPECT_EQ(refused->texto, k.expected);
            EXPECT_EQ(refused->campo, k.campo);
        }
    }
    // Month 13 through the save: refused, nothing written.
    CorrecaoClassificacao c = f.completa();
    c.mes = 13;
    EXPECT_EQ(message([&] { SalvaCorrecao(f.db(), c, u"JOSE DA SILVA"_s); }), mesInvalido);
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASSIFICACAO_CORRECAO"_s), 0);
    EXPECT_TRUE(c.nova());
}

TEST(ClassificationCorrection, QuantityAnyValueButZero)
{
    // There are three outcomes: true keeps the row, false drops it, and a product with quantity
    // zero throws. The product is looked at first, which is why a row with neither product nor
    // quantity returns false instead of throwing.
    EXPECT_TRUE(ValidaItemCorrecao(ItemCorrecao{10, -5000, 0, {}, {}}));
    EXPECT_TRUE(ValidaItemCorrecao(ItemCorrecao{10, 0.001, 0, {}, {}}));
    EXPECT_FALSE(ValidaItemCorrecao(ItemCorrecao{0, 0, 0, {}, {}})); // dropped silently
    EXPECT_EQ(message([] {
                  ValidaItemCorrecao(ItemCorrecao{10, 0, 0, {}, {}});
              }),
              u"Informe a quantidade corrigida!"_s);

    Fixture f;
    CorrecaoClassificacao c = f.completa();
    c.positivos.last().qtdCorrigida = 0;
    // The same zero quantity that throws in the item check comes back here as a returned refusal,
    // with campo naming the list that holds the row.
    const auto refused = ValidaCorrecao(c, 2026);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->texto, u"Informe a quantidade corrigida!"_s);
    EXPECT_EQ(refused->campo, CampoCorrecao::ItensPositivos);

    // Rows without product go; the lists must then still hold one row each.
    c = f.completa();
    // ValidaCorrecao edits the correction it is given: the list goes in with two rows and comes
    // out with one.
    c.negativos.prepend(ItemCorrecao{});
    EXPECT_FALSE(ValidaCorrecao(c, 2026).has_value());
    EXPECT_EQ(c.negativos.size(), 1);
    // The only row is blank, so it is dropped first and the emptied list is then refused.
    c.negativos = {ItemCorrecao{}};
    EXPECT_EQ(ValidaCorrecao(c, 2026)->texto, u"Informe ao menos um ITEM de ORIGEM/NEGATIVADO!"_s);
    c = f.completa();
    c.positivos.clear();
    EXPECT_EQ(ValidaCorrecao(c, 2026)->texto, u"Informe ao menos um ITEM de DESTINO/POSITIVADO!"_s);
}

TEST(ClassificationCorrection, ProductsMustBelongToTheControl)
{
    Fixture f;
    const QList<int> neg = ProdutosNegativosControle(f.db(), 1, 5);
    const QList<int> pos = ProdutosPositivosControle(f.db(), 1, 5);
    EXPECT_EQ(neg, QList<int>{10});
    EXPECT_NO_THROW(VerificaProdutoOrigem(neg, 10));
    EXPECT_EQ(message([&] { VerificaProdutoOrigem(neg, 13); }),
              u"Produto selecionado (13) não relacionado a esta Movimentação (PRODUTO "
              "NEGATIVADO), impossível continuar."_s);
    EXPECT_NO_THROW(VerificaProdutoDestino(pos, 12));
    EXPECT_EQ(message([&] { VerificaProdutoDestino(pos, 10); }),
              u"Produto selecionado (10) não relacionado a esta Movimentação (PRODUTO "
              "POSITIVADO), impossível continuar."_s);

    // No destination before an origin; a destination records the origin current then.
    CorrecaoClassificacao c = CarregaCorrecao(f.db(), 1, 1, 5);
    // Origin 0 stands for no origin chosen.
    EXPECT_EQ(message([&] { NovoItemDestino(c, 0, 11); }),
              u"Necessário informar o item negativado (origem) do item positivado (destino)!"_s);
    c.negativos << ItemCorrecao{10, 1, 0, {}, {}};
    EXPECT_EQ(NovoItemDestino(c, 10, 11).codProdNeg, 10);

    // The save checks them too: a product of another company's control is refused.
    c = f.completa();
    c.negativos << ItemCorrecao{13, 1, 0, {}, {}};
    EXPECT_TRUE(message([&] {
                    SalvaCorrecao(f.db(), c, u"JOSE"_s);
                }).startsWith(u"Produto selecionado (13)"_s));
    c = f.completa();
    // The destination product 11 is valid for the control, but its origin 13 is not among the
    // origins, so the message names the destination item.
    c.positivos.last().codProdNeg = 13;
    EXPECT_TRUE(message([&] {
                    SalvaCorrecao(f.db(), c, u"JOSE"_s);
                }).startsWith(u"Item positivado (destino) 11"_s));
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASSIFICACAO_CORRECAO"_s), 0);
}

TEST(ClassificationCorrection, SaveThenReloadThenChange)
{
    Fixture f;
    CorrecaoClassificacao c = f.completa();
    SalvaCorrecao(f.db(), c, u"JOSE DA SILVA"_s);
    // The save writes the generated code, the user and the time back into the object passed in.
    ASSERT_GT(c.codCorrecao, 0);
    EXPECT_EQ(c.usuarioCad, u"JOSE DA SILVA"_s);
    EXPECT_EQ(c.dataHoraCad, kNow);

    CorrecaoClassificacao r = CarregaCorrecao(f.db(), 1, 1, 5);
    EXPECT_EQ(r.codCorrecao, c.codCorrecao);
    EXPECT_EQ(r.mes, 2);
    EXPECT_EQ(r.ano, 2026);
    EXPECT_EQ(r.usuarioCad, u"JOSE DA SILVA"_s);
    EXPECT_EQ(r.dataHoraCad, kNow);
    EXPECT_TRUE(r.usuarioAlt.isEmpty());
    ASSERT_EQ(r.negativos.size(), 1);
    EXPECT_EQ(r.negativos[0].codProd, 10);
    EXPECT_DOUBLE_EQ(r.negativos[0].qtdCorrigida, -5000);
    EXPECT_EQ(r.negativos[0].descricao, u"TRASEIRO BOI"_s);
    EXPECT_EQ(r.negativos[0].unid, u"KG"_s);
    ASSERT_EQ(r.positivos.size(), 1);
    EXPECT_EQ(r.positivos[0].codProd, 11);
    EXPECT_EQ(r.positivos[0].codProdNeg, 10);
    EXPECT_DOUBLE_EQ(r.positivos[0].qtdCorrigida, 12.5);

    // A change stamps the changing user and replaces the items.
    const QDateTime later = kNow.addSecs(3600);
    // Moving the clock an hour on lets the change stamp be told apart from the creation stamp.
    f.db().setFixedClock(later);
    r.mes = 3;
    r.positivos << NovoItemDestino(r, 10, 12);
    r.positivos.last().qtdCorrigida = 7;
    SalvaCorrecao(f.db(), r, u"MARIA"_s);
    const CorrecaoClassificacao again = CarregaCorrecao(f.db(), 1, 1, 5);
    EXPECT_EQ(again.codCorrecao, c.codCorrecao);
    EXPECT_EQ(again.mes, 3);
    EXPECT_EQ(again.usuarioCad, u"JOSE DA SILVA"_s);
    EXPECT_EQ(again.usuarioAlt, u"MARIA"_s);
    EXPECT_EQ(again.dataHoraAlt, later);
    EXPECT_EQ(again.positivos.size(), 2);
    // One row, not two, shows that the second save replaced the stored origin instead of adding it
    // again.
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASS_NEGATIVA_CORRECAO"_s), 1);
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASSIFICACAO_CORRECAO"_s), 1);
}

TEST(ClassificationCorrection, DeleteRemovesItemsAndANewCorrectionStartsEmpty)
{
    Fixture f;
    CorrecaoClassificacao c = f.completa();
    SalvaCorrecao(f.db(), c, u"JOSE"_s);
    // Left over by an older version: rows of a correction that no longer exists.
    f.db().exec(
        u"INSERT INTO CE_CONTROLE_CLASS_NEGATIVA_CORRECAO (COD_EMP, COD_DIV,"
        " COD_CONTROLE, COD_CORRECAO, COD_PROD, QTD_CORRIGIDA) VALUES (1, 1, 5, 0, 10, 3)"_s);

    ExcluiCorrecao(f.db(), c);
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASSIFICACAO_CORRECAO"_s), 0);
    // Filters by code because the leftover row has code 0, so a plain count of the table could
    // still include it.
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM CE_CONTROLE_CLASS_NEGATIVA_CORRECAO WHERE"
                          " COD_CORRECAO = ?"_s,
                          {c.codCorrecao})
                  .toInt(),
              0);
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASS_POSITIVA_CORRECAO"_s), 0);

    // The leftover row shares company, division and control with this load, yet must not show up
    // as an item of the new correction.
    const CorrecaoClassificacao fresh = CarregaCorrecao(f.db(), 1, 1, 5);
    EXPECT_TRUE(fresh.nova());
    EXPECT_TRUE(fresh.negativos.isEmpty());
    EXPECT_TRUE(fresh.positivos.isEmpty());
}

TEST(ClassificationCorrection, AFailedSaveWritesNothing)
{
    Fixture f;
    // Another workstation saved a correction of the control in the meantime.
    CorrecaoClassificacao first = f.completa();
    // Both copies have to be built before the first save. Built afterwards, the second would load
    // the stored correction and its save would be a change, not a competing insert.
    CorrecaoClassificacao second = f.completa();
    SalvaCorrecao(f.db(), first, u"JOSE"_s);

    const QString refused = message([&] { SalvaCorrecao(f.db(), second, u"MARIA"_s); });
    EXPECT_TRUE(refused.startsWith(u"ERRO ao salvar dados MESTRE da correção!!\nMsg.Original: "_s))
        << refused.toStdString();
    // The refused object stays as it was before the attempt, with neither code nor user filled in.
    EXPECT_TRUE(second.nova());
    EXPECT_TRUE(second.usuarioCad.isEmpty());
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASSIFICACAO_CORRECAO"_s), 1);
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASS_NEGATIVA_CORRECAO"_s), 1);
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASS_POSITIVA_CORRECAO"_s), 1);
    // The failed save must also close its transaction, or later work on this connection would run
    // inside it.
    EXPECT_FALSE(f.db().inTransaction());
}
