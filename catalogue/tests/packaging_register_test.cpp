#include "catalogue/packaging_register.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/tdm_est2.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

struct Fixture {
    TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, catalogue::registerCatalogueSchema}};
    db::Database &db = t.db();

    void packaging(int company, int code, const QVariant &min, const QVariant &max,
                   const QVariant &product)
    {
        db.exec(u"INSERT INTO CE_EMBALAGEM (COD_EMP, COD_EMB, DESCRICAO, PESO_MIN, PESO_MAX,"
                " COD_PROD) VALUES (?, ?, 'CAIXA', ?, ?, ?)"_s,
                {company, code, min, max, product});
    }

    QString check(const QVariant &code, const QVariant &min, const QVariant &max,
                  const QVariant &product)
    {
        return VerificaFaixaEmbalagem(db, 1, code, min, max, product).mensagem;
    }
};

const QString conflict = u"Não é possível gravar embalagem em duplicidade!"_s;

} // namespace

TEST(PackagingRegister, RangeConflicts)
{
    struct Case {
        const char *name;
        QVariant min, max, product;
        bool conflicts;
    };
    // Stored: packaging 1, 1.000–5.000 for product 10; packaging 2, 2.000–3.000 for product
    // 20; packaging 3 without weights for product 10; packaging 4, 1–5 with no product.
    const Case cases[] = {
        {"meeting ends are inside (bounds included)", 5.0, 9.0, 10, true},
        {"start inside", 4.0, 8.0, 10, true},
        {"end inside", 0.5, 1.0, 10, true},
        {"after the range", 5.001, 9.0, 10, false},
        {"other product", 1.0, 5.0, 30, false},
        {"wider range enclosing another is not a conflict", 1.0, 10.0, 20, false},
        {"narrower range inside a wider one", 2.5, 2.8, 20, true},
        {"no product meets no product", 5.0, 9.0, QVariant(), true},
        {"no weights are tested as 0", QVariant(), QVariant(), 30, false},
    };
    Fixture f;
    f.packaging(1, 1, 1.0, 5.0, 10);
    f.packaging(1, 2, 2.0, 3.0, 20);
    f.packaging(1, 3, QVariant(), QVariant(), 10);
    f.packaging(1, 4, 1.0, 5.0, QVariant());
    f.packaging(2, 5, 0.0, 100.0, 30); // another company's
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.check(QVariant(), c.min, c.max, c.product), c.conflicts ? conflict : QString());
    }
}

TEST(PackagingRegister, AlteringWithoutChangingTheRangeNeverConflictsWithItself)
{
    Fixture f;
    f.packaging(1, 1, 1.0, 5.0, 10);
    EXPECT_TRUE(f.check(1, 1.0, 5.0, 10).isEmpty());
    EXPECT_EQ(f.check(2, 1.0, 5.0, 10), conflict);
}

TEST(PackagingRegister, MinimumAboveMaximumIsRefusedFirst)
{
    Fixture f;
    f.packaging(1, 1, 1.0, 5.0, 10);
    const Recusa r = VerificaFaixaEmbalagem(f.db, 1, QVariant(), 3.0, 2.0, 10);
    EXPECT_EQ(r.mensagem, u"Peso mínimo não pode ser maior que peso máximo!"_s);
    EXPECT_EQ(r.tipo, u"I"_s);
    // An empty maximum counts as 0.
    EXPECT_FALSE(VerificaFaixaEmbalagem(f.db, 1, QVariant(), 1.0, QVariant(), 10).aceita());
}

// Through the register's save: 1–5 then 5–9 for one product is refused, the row kept.
TEST(PackagingRegister, SaveRefusesAConflictingRangeAndKeepsTheRowBeingInserted)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
              " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Estoques', 1, 11, 'S', 'S', 'S')"_s);
    f.db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
              " PRODUTO) VALUES ('Estoques', 1, 11, 'Embalagem', 'S', 'S', 1)"_s);
    Tdm_est2 dm(f.db);
    db::Dataset &d = dm.adodtsEmbalagem;
    const auto save = [&](double min, double max) {
        AbreTodosCadastro(d, Cadastro::Embalagem, 1);
        d.Append();
        NovoRegistroCadastro(d, Cadastro::Embalagem, 1);
        d.FieldByName(u"DESCRICAO"_s).SetValue(u"CAIXA"_s);
        d.FieldByName(u"PESO_MIN"_s).SetValue(min);
        d.FieldByName(u"PESO_MAX"_s).SetValue(max);
        d.FieldByName(u"COD_PROD"_s).SetValue(10);
        return SalvaCadastro(d, Cadastro::Embalagem, 1, 5, u"ANA"_s, u"ANA"_s);
    };
    ASSERT_TRUE(save(1.0, 5.0).aceita());
    EXPECT_EQ(save(5.0, 9.0).mensagem, conflict);
    EXPECT_EQ(d.State(), db::DatasetState::Insert);
    EXPECT_EQ(d.FieldByName(u"COD_EMB"_s).AsInteger(), 2); // the code stays in the row
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_EMBALAGEM"_s).toInt(), 1);
}

TEST(PackagingRegister, LinkedProductDescription)
{
    Fixture f;
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, 10, 'ARROZ'),"
              " (2, 11, 'FEIJAO')"_s);
    bool found = false;
    EXPECT_EQ(descricaoProdutoEmbalagem(f.db, 1, 10, found), u"ARROZ"_s);
    EXPECT_TRUE(found);
    EXPECT_TRUE(descricaoProdutoEmbalagem(f.db, 1, 11, found).isEmpty());
    EXPECT_FALSE(found);
}
