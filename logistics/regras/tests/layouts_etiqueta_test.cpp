// Label layouts: the one item-weight layout of a branch (also between two desks), numbering
// over every company, the stamps, and the split of auxiliary texts.

#include "logistics/regras/layouts_etiqueta.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "logistics/logistics_schema.h"
#include "pricing/hist_alt_prc.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Sets company 1 and user ANA as the context, which the saved layouts take their company and
// stamps from. The only layout present at the start belongs to company 2 and has code 7, so the
// first code given out shows whether numbering looks beyond the current company.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // Company 2 already holds layout 7.
        db.exec(u"INSERT INTO VD_LAYOUT_ETIQUETAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
                " TIPO_ETIQUETA) VALUES (2, 1, 7, 'OUTRA', 0)"_s);
    }
    // Clears the static context so that it does not leak into the next test.
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }
};

// Builds an unsaved layout, with no code assigned. The branch is a QVariant so that a case can
// leave it null.
LayoutEtiqueta layout(const QVariant &filial, const QString &nome, int tipo)
{
    LayoutEtiqueta l;
    l.codDiv = filial;
    l.nome = nome;
    l.tipo = tipo;
    return l;
}

} // namespace

TEST(LayoutsEtiqueta, OneItemWeightLayoutPerBranch)
{
    Fixture f;
    LayoutEtiqueta peso = layout(1, u"peso filial 1"_s, 0);
    // Saving writes the new code back into its argument. The later save of the same object depends
    // on that to update layout 8 instead of creating another.
    ASSERT_TRUE(GravaLayoutEtiqueta(f.db, peso).aceita());
    EXPECT_EQ(peso.codLayout, 8) << "above every company's codes";
    // The name was given in lower case and is stored in capitals.
    EXPECT_EQ(f.db.scalar(u"SELECT NOME_LAYOUT FROM VD_LAYOUT_ETIQUETAS WHERE COD_LAYOUT = 8"_s)
                  .toString(),
              u"PESO FILIAL 1"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_CAD FROM VD_LAYOUT_ETIQUETAS WHERE COD_LAYOUT = 8"_s)
                  .toString(),
              u"ANA"_s);
    // The cases run in order on the same database, where branch 1 already has its weight layout.
    // Only type 0 is limited to one per branch, so two type 3 layouts pass. A refusal names the
    // field at fault; an accepted save leaves both message and field empty. A name made of blanks
    // counts as missing.
    const struct {
        const char *what;
        LayoutEtiqueta layout;
        QString expected;
        QString campo;
    } cases[] = {
        {"second weight layout of branch 1", layout(1, u"OUTRO"_s, 0),
         u"Já existe um layout criado para esta filial!"_s, u"TIPO_ETIQUETA"_s},
        {"weight layout of branch 2", layout(2, u"PESO 2"_s, 0), {}, {}},
        {"two shelf layouts", layout(1, u"GONDOLA A"_s, 3), {}, {}},
        {"two shelf layouts", layout(1, u"GONDOLA B"_s, 3), {}, {}},
        {"no branch", layout(QVariant(), u"X"_s, 2), u"Informe a filial!"_s, u"COD_DIV"_s},
        {"no name", layout(1, u"  "_s, 2), u"Informe o nome do layout!"_s, u"NOME_LAYOUT"_s},
    };
    for (const auto &c : cases) {
        // A copy, because the table is const and saving changes the layout it is given.
        LayoutEtiqueta l = c.layout;
        const commercial::Recusa r = GravaLayoutEtiqueta(f.db, l);
        EXPECT_EQ(r.mensagem, c.expected) << c.what;
        EXPECT_EQ(r.campo, c.campo) << c.what;
    }
    // Saving the branch's weight layout again is no repeat; a change is stamped.
    peso.nome = u"PESO"_s;
    EXPECT_TRUE(GravaLayoutEtiqueta(f.db, peso).aceita());
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_ALT FROM VD_LAYOUT_ETIQUETAS WHERE COD_LAYOUT = 8"_s)
                  .toString(),
              u"ANA"_s);
    // The four are the weight layouts of branches 1 and 2 and the two shelf layouts. The refused
    // cases left no row, and saving layout 8 twice did not add one.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM VD_LAYOUT_ETIQUETAS WHERE COD_EMP = 1"_s).toInt(),
              4);
    GravaDesignLayoutEtiqueta(f.db, 8, u"<modelo/>"_s);
    EXPECT_EQ(DesignLayoutEtiqueta(f.db, 8), u"<modelo/>"_s);
    // Only layout 8 was given a design; asking for another code gives an empty text instead of an
    // error.
    EXPECT_TRUE(DesignLayoutEtiqueta(f.db, 9).isEmpty());
}

TEST(LayoutsEtiqueta, TwoDesksSavingTheBranchsWeightLayoutAtOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the unique index decides on PostgreSQL";
    Fixture f;
    // Each round uses a branch that has no layout yet, so the race is run four times from the same
    // starting point.
    for (int filial = 1; filial <= 4; ++filial) {
        std::mutex m;
        QStringList recusas;
        tarvo::testing::onTwoWorkstations(f.t, u"layouts"_s, [&](int ws, db::Database &db) {
            LayoutEtiqueta l = layout(filial, u"PESO %1"_s.arg(ws), 0);
            const commercial::Recusa r = GravaLayoutEtiqueta(db, l);
            // Taken after the save, so that the two saves can overlap; it protects only the shared
            // list of refusals. Locking earlier would make the desks take turns and remove the
            // race.
            const std::lock_guard<std::mutex> lock(m);
            if (!r.aceita())
                recusas << r.mensagem;
        });
        // Exactly one desk is refused, with the same message as in the sequential case, so losing
        // the race does not surface as a database error.
        EXPECT_EQ(recusas, QStringList{u"Já existe um layout criado para esta filial!"_s});
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM VD_LAYOUT_ETIQUETAS WHERE COD_EMP = 1"
                              " AND COD_DIV = ?"_s,
                              {filial})
                      .toInt(),
                  1);
    }
}

TEST(LayoutsEtiqueta, TextsSplitAtTheSeparatorAndTheShelfPromotionLine)
{
    // The same splitting rules as in SQL, called directly here with the separator as an argument.
    const struct {
        const char *texto;
        int parte;
        const char *expected;
    } cases[] = {
        {"A|B|C", 1, "A"}, {"A|B|C", 3, "C"}, {"A|B|C", 4, ""},
        {"A||C", 2, ""},   {"", 1, ""},       {"A|B", 0, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FN_ERP_SEPARADOR(QString::fromUtf8(c.texto), u"|"_s, c.parte),
                  QString::fromUtf8(c.expected))
            << c.texto << " " << c.parte;
    // The pricing function must give a sentence identical to the one the shelf label prints for 12
    // units at 9.9, and nothing for a quantity of zero.
    EXPECT_EQ(pricing::LinhaPromocaoEtiqueta(12, 9.9),
              u"Na compra de 12,00 unidades, pague R$9,90 cada!"_s);
    EXPECT_TRUE(pricing::LinhaPromocaoEtiqueta(0, 9.9).isEmpty());
}
