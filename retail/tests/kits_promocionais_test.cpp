/*
 * Checks promotional kits from validation to storage. ValidaItemKit and ValidaKit run on plain
 * structs with no database, while saving, loading, deleting and searching go through Kits, a
 * seeded database that each such test builds for itself. Kits::kit supplies a kit that already
 * passes validation, so a test changes just the part it is about. What SalvaKit stored is read
 * back through CarregaKit, which means a mistake in either function shows up here.
 */
#include "retail/kits_promocionais.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "retail/retail_schema.h"
#include "stock/stock_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 with branches 1 to 3; user 7 sees every branch, user 8 only 1 and 2.
struct Kits {
    // Must stay declared above db: members are initialised in declaration order, and the reference
    // below is taken from t.
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerRetailSchema}};
    db::Database &db = t.db();

    // HABVISFIL 'S' turns the branch restriction on, and the rows in TUSUARIOS_VISFILIAL then list
    // what user 8 may see. User 7 has 'N' and needs no rows. Company 2 has a branch 1 as well, so
    // a query that left out the company would pick it up.
    Kits()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'LOJA 2'), (1, 3, 'LOJA 3'), (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HABVISFIL) VALUES"
                " (1, 7, 'ANA', 'N'), (1, 8, 'BETO', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES"
                " (1, 8, 1), (1, 8, 2)"_s);
    }

    // Static so that the validation tests can use it without opening a database. Product 10 stands
    // in both lists on purpose: a product may be promotional and bonus in the same kit, and a
    // repeat is refused only inside one list.
    static KitPromocional kit(QList<int> filiais, QDate de = QDate(2024, 1, 1),
                              QDate ate = QDate(2024, 12, 31))
    {
        KitPromocional k;
        k.COD_EMP = 1;
        k.DESCRICAO = u"LEVE 3 PAGUE 2"_s;
        k.DT_INI_VIG = de;
        k.DT_FIM_VIG = ate;
        k.filiais = std::move(filiais);
        k.promocionais = {{.COD_PROD = 10, .DESCRICAO = u"ARROZ"_s, .QTD = 3}};
        k.bonificados = {{.COD_PROD = 10, .DESCRICAO = u"ARROZ"_s, .QTD = 1}};
        return k;
    }
    // Goes through CarregaKit instead of querying the branch table, and the results are compared
    // as ordered lists, so the order of the loaded branches counts too.
    QList<int> filiais(int codigo)
    {
        return CarregaKit(db, 1, codigo).filiais;
    }
};

} // namespace

TEST(KitsPromocionais, ProductRowChecks)
{
    // Two rows are enough to tell "matches itself" from "matches another row". With product 10 at
    // index 0, editing row 0 may keep product 10, but editing row 1 to product 10 collides with
    // row 0.
    const QList<ItemKitPromocional> lista{{.COD_PROD = 10, .QTD = 1}, {.COD_PROD = 11, .QTD = 2}};
    const struct {
        ItemKitPromocional item;
        // Index in lista of the row being edited, or -1 when the item is a new row and has to
        // differ from all the others.
        int editado;
        QString erro;
    } casos[] = {
        {{.COD_PROD = 10, .QTD = 1}, -1, u"Produto já informado!"_s},
        {{.COD_PROD = 10, .QTD = 5}, 0, QString()}, // the row being edited matches itself
        {{.COD_PROD = 10, .QTD = 5}, 1, u"Produto já informado!"_s},
        {{.COD_PROD = 0, .QTD = 1}, -1, u"Informe o produto!"_s},
        {{.COD_PROD = 12, .QTD = 0}, -1, u"Informe a quantidade!"_s},
        {{.COD_PROD = 12, .QTD = 0.5}, -1, QString()},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValidaItemKit(lista, c.item, c.editado), c.erro) << c.item.COD_PROD;
}

TEST(KitsPromocionais, SaveChecks)
{
    const struct {
        // Receives a valid kit and spoils one thing in it. The first case changes nothing and
        // proves the starting kit valid; the second makes start and end the same day, which is
        // still an acceptable validity.
        std::function<void(KitPromocional &)> muda;
        QString erro;
    } casos[] = {
        {[](KitPromocional &) {}, QString()},
        {[](KitPromocional &k) { k.DT_FIM_VIG = k.DT_INI_VIG; }, QString()},
        {[](KitPromocional &k) { k.DESCRICAO = u"  "_s; }, u"Informe a descrição do KIT!"_s},
        {[](KitPromocional &k) { k.DT_INI_VIG = {}; }, u"Informe a data inicial!"_s},
        {[](KitPromocional &k) { k.DT_INI_VIG = QDate(2025, 1, 1); },
         u"Data inicial de vigência não pode ser maior que a data final!"_s},
        {[](KitPromocional &k) { k.filiais.clear(); }, u"Informe ao menos uma filial!"_s},
        {[](KitPromocional &k) { k.bonificados.clear(); },
         u"Informe ao menos um produto bonificado!"_s},
        {[](KitPromocional &k) { k.promocionais.append(k.promocionais.first()); },
         u"Produto já informado!"_s},
    };
    for (const auto &c : casos) {
        // Built anew for each case, otherwise the damage done by one case would carry over and an
        // earlier message would hide the one expected.
        KitPromocional k = Kits::kit({1});
        c.muda(k);
        EXPECT_EQ(ValidaKit(k), c.erro);
    }
}

// A save replaces only the branches visible to the user who saves. User 8 sees 1 and 2 and sends
// {1}: branch 2 goes, branch 1 stays, and branch 3, which he can't see, survives, giving {1, 3}.
TEST(KitsPromocionais, RestrictedUserReplacesOnlyTheBranchesHeSees)
{
    Kits f;
    KitPromocional k = Kits::kit({1, 2, 3});
    const int codigo = SalvaKit(f.db, k, 7, u"ANA"_s);
    EXPECT_EQ(codigo, 1);
    EXPECT_EQ(f.filiais(codigo), (QList<int>{1, 2, 3}));

    EXPECT_EQ(FiliaisKit(f.db, 1, 8),
              (QList<std::pair<int, QString>>{{1, u"001-MATRIZ"_s}, {2, u"002-LOJA 2"_s}}));
    // Starting from a loaded kit keeps its code, so the second save changes this kit instead of
    // creating another.
    KitPromocional alterado = CarregaKit(f.db, 1, codigo);
    alterado.filiais = {1};
    SalvaKit(f.db, alterado, 8, u"BETO"_s);
    EXPECT_EQ(f.filiais(codigo), (QList<int>{1, 3}));
    const KitPromocional lido = CarregaKit(f.db, 1, codigo);
    // An update leaves the creator alone and records the second user separately. The product row
    // keeps its creator as well, although its list was saved again.
    EXPECT_EQ(lido.USUARIO_CAD, u"ANA"_s);
    EXPECT_EQ(lido.USUARIO_ALT, u"BETO"_s);
    EXPECT_EQ(lido.promocionais.first().USUARIO_CAD, u"ANA"_s);

    ExcluiKit(f.db, 1, codigo);
    // The delete has to clear the three dependent tables along with the header, so each one is
    // counted on its own.
    for (const char *tabela : {"VD_KIT_PROMOCIONAL", "VD_KIT_PROMOCIONAL_FILIAL",
                               "VD_KIT_PROMOCIONAL_PROD_PROMO", "VD_KIT_PROMOCIONAL_PROD_BONIF"})
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM "_s + QLatin1String(tabela)).toInt(), 0)
            << tabela << " keeps rows of the deleted kit";
}

// Kit codes are numbered per company: company 2 already holds code 9, yet the first kit of company
// 1 gets 1 and not 10.
TEST(KitsPromocionais, CodesFollowTheCompanyAndAFailedListWritesNothing)
{
    Kits f;
    f.db.exec(u"INSERT INTO VD_KIT_PROMOCIONAL (COD_EMP, COD_KIT, DESCRICAO) VALUES"
              " (2, 9, 'OUTRA EMPRESA')"_s);
    {
        // Makes writes to the bonus product table fail, and only within this block, so that the
        // save at the end of the test can succeed.
        tarvo::testing::FalhaAoGravar falha(f.db, u"VD_KIT_PROMOCIONAL_PROD_BONIF"_s, u"disco cheio"_s);
        KitPromocional k = Kits::kit({1});
        try {
            SalvaKit(f.db, k, 7, u"ANA"_s);
            FAIL() << "saved";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(u"ERRO ao salvar produtos BONIFICADOS!\n"_s));
        }
    }
    // Header, branches and promotional products must all be gone after the failure, which shows
    // that the save is one unit. The company filter leaves out the row seeded for company 2.
    for (const char *tabela : {"VD_KIT_PROMOCIONAL", "VD_KIT_PROMOCIONAL_FILIAL",
                               "VD_KIT_PROMOCIONAL_PROD_PROMO"})
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM "_s + QLatin1String(tabela) +
                              u" WHERE COD_EMP = 1"_s)
                      .toInt(),
                  0)
            << tabela;
    KitPromocional k = Kits::kit({1});
    // Still 1: the failed attempt did not use up a code.
    EXPECT_EQ(SalvaKit(f.db, k, 7, u"ANA"_s), 1);
}

// A read that fails names its part of the kit.
TEST(KitsPromocionais, AFailedReadNamesTheListItCameFrom)
{
    const struct {
        const char *tabela;
        // The newline is part of the expected prefix; the database's own text follows it after
        // "Msg.Original: ".
        const char16_t *mensagem;
    } casos[] = {
        {"VD_KIT_PROMOCIONAL_FILIAL", u"ERRO ao carregar FILIAIS dos Kits Promocionais!\n"},
        {"VD_KIT_PROMOCIONAL_PROD_PROMO",
         u"ERRO ao carregar PRODUTOS PROMOCIONAIS dos Kits Promocionais!\n"},
        {"VD_KIT_PROMOCIONAL_PROD_BONIF",
         u"ERRO ao carregar PRODUTOS BONIFICADOS dos Kits Promocionais!\n"},
        {"VD_KIT_PROMOCIONAL", u"ERRO ao carregar Kits Promocionais!\n"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tabela);
        // A new database for each case, because the case drops one of its tables. The kit is saved
        // before the drop, since saving needs all four.
        Kits f;
        KitPromocional k = Kits::kit({1});
        const int codigo = SalvaKit(f.db, k, 7, u"ANA"_s);
        f.db.exec(u"DROP TABLE "_s + QLatin1String(c.tabela));
        try {
            CarregaKit(f.db, 1, codigo);
            // Records the failure and lets the loop go on to the remaining tables, where FAIL
            // would leave the test.
            ADD_FAILURE() << "read";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf16(c.mensagem)))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u"Msg.Original: "_s));
        }
    }
}

TEST(KitsPromocionais, SearchByValidityCodeAndDescription)
{
    Kits f;
    // Saved in this order into an empty table, the kits get codes 1 to 4, which the expected lists
    // below rely on.
    const struct {
        QDate de, ate;
    } kits[] = {{{2024, 1, 1}, {2024, 12, 31}},
                {{2023, 12, 31}, {2025, 1, 1}},
                {{2024, 3, 1}, {2024, 6, 30}},
                {{2024, 6, 1}, {2025, 3, 1}}};
    for (const auto &v : kits) {
        KitPromocional k = Kits::kit({1}, v.de, v.ate);
        SalvaKit(f.db, k, 7, u"ANA"_s);
    }
    auto codigos = [&](const PesquisaKit &p) {
        QList<int> out;
        for (const QVariantList &r : PesquisaKits(f.db, 1, p).rows)
            out.append(r.value(0).toInt());
        return out;
    };
    using Por = PesquisaKit::Por;
    // The expected codes fit a start on or after .de together with an end on or after .ate. Kit 2
    // starts on 31/12/2023, one day too early, and kit 3 ends on 30/06/2024, before .ate. Kit 4
    // qualifies although it runs on into 2025.
    EXPECT_EQ(codigos({.por = Por::Vigencia, .de = {2024, 1, 1}, .ate = {2024, 12, 31}}),
              (QList<int>{1, 4}));
    EXPECT_EQ(codigos({.por = Por::Codigo, .texto = u"3"_s}), QList<int>{3});
    // Text that is not a number finds nothing and raises no error.
    EXPECT_EQ(codigos({.por = Por::Codigo, .texto = u"x"_s}), QList<int>{});
    // With semelhanca the text may stand anywhere in "LEVE 3 PAGUE 2"; without it, the same word
    // in the middle finds nothing.
    EXPECT_EQ(codigos({.por = Por::Descricao, .texto = u"PAGUE"_s, .semelhanca = true}).size(), 4);
    EXPECT_EQ(codigos({.por = Por::Descricao, .texto = u"PAGUE"_s}), QList<int>{});
    EXPECT_EQ(codigos({.todos = true}).size(), 4);
}
