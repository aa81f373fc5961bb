/*
 * Follows a stock classification, which takes products out of stock on a negative side and puts
 * others in on a positive side, from adding rows through checking, saving and processing to
 * deletion. The pure checks work on structs alone; the other tests each build a Fixture with a
 * seeded database and a fixed clock, so stamped dates can be compared exactly. Refusals and failed
 * steps are caught by two small helpers that turn an exception into a value to compare. After a
 * failure the tests look at both the struct in memory and the stored rows, because neither may
 * keep a half-done change.
 */
#include "stock/classification.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branches 1 and 2: a box of milk (10, CX) with a factor to units (UN, 1/12), milk
// by the unit (11, UN), cheese (12, UN), a product tied to a master (13), salt in KG (14) with
// no factor. Stock in branch 1: 50 boxes; branch 2: 5 boxes.
struct Fixture {
    // The schemas are registered by their own areas; the SQL text after them adds the two tables
    // that have no registration here. Tests may drop or fill tables freely, since the database
    // belongs to this one Fixture.
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    registerStockSchema},
                   // Owned by the fiscal-books and catalogue areas, which stock cannot link.
                   u"CREATE TABLE NF_PARAM_EFDPISCOFINS (COD_EMP INTEGER NOT NULL,"
                   " CONSIDERA_CLASS_MANIP_BLOCO_K VARCHAR(1));"
                   "CREATE TABLE CE_ESTOQUE_FILIAL_FISCAL (COD_EMP INTEGER NOT NULL,"
                   " COD_FIL INTEGER NOT NULL, COD_PROD INTEGER NOT NULL, ESTOQUE NUMERIC(15,3),"
                   " PRIMARY KEY (COD_EMP, COD_FIL, COD_PROD));"_s};
    Fixture()
    {
        // The date matters as well as the time: saving and processing stamp it, and the
        // closed-period test closes March 2026 to match it.
        db().setFixedClock(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                  " (1, 2, 'FILIAL')"_s);
        // The 55 boxes of product 10 are the 50 and 5 of the two branches. PROD_MESTRE is 0 for
        // some products and NULL for the cheese; both mean that no master is tied, and only the 10
        // on product 13 causes a refusal.
        db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA,"
                  " ESTOQUE, EST_FISCAL, PROD_MESTRE) VALUES"
                  " (1, 10, 'LEITE CAIXA', 'CX', 48, 55, 0, 0),"
                  " (1, 11, 'LEITE UNIDADE', 'UN', 4, 0, 0, 0),"
                  " (1, 12, 'QUEIJO', 'UN', 30, 0, 0, NULL),"
                  " (1, 13, 'LEITE FILHO', 'UN', 4, 0, 0, 10),"
                  " (1, 14, 'SAL', 'KG', 2, 0, 0, 0)"_s);
        // Only product 10 has branch rows. Products 11 and 12 start with none, so processing has
        // to cope with an entry for a product that has no stock row yet.
        db().exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
                  " VALUES (1, 1, 10, 50, 0), (1, 2, 10, 5, 0)"_s);
        // Fiscal stock is 3 here while EST_FISCAL is 0 in the branch row, so a reading of 3 can
        // come only from this table.
        db().exec(u"INSERT INTO CE_ESTOQUE_FILIAL_FISCAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE)"
                  " VALUES (1, 1, 10, 3)"_s);
        // The UN factor sits on the code '10', the product number as text. The KG factor sits on
        // another bar code of the same product, so it must not be found when converting to KG.
        db().exec(u"INSERT INTO CE_PRODUTOS_COD_BARRAS (COD_EMP, COD_PROD, COD_BARRAS, FATOR,"
                  " UNID) VALUES (1, 10, '10', 0.0833333333, 'UN'),"
                  " (1, 10, '7890000000001', 0.5, 'KG')"_s);
        db().exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO, TIPOMOV_CLASSMANIP)"
                  " VALUES (0, 'N', 0)"_s);
    }
    db::Database &db() { return t.db(); }

    // Builds a row without reading the catalogue. Its description is "PRODUTO 10", not the stored
    // "LEITE CAIXA", so a text in a message or a loaded row shows which of the two it came from. A
    // row without a factor counts one to one in the balance.
    static ItemClassificacao item(int n, int product, int branch, double qty,
                                  std::optional<double> factor = std::nullopt)
    {
        ItemClassificacao i;
        i.item = n;
        i.codProd = product;
        i.codDiv = branch;
        i.qtd = qty;
        i.unid = product == 10 ? u"CX"_s : u"UN"_s;
        i.fator = factor;
        i.descricao = u"PRODUTO %1"_s.arg(product);
        return i;
    }

    // Two boxes out of branch 1, 24 units in.
    static ControleClassificacao caixaEmUnidades(const QString &blocoK = u"N"_s)
    {
        // The factor is a truncated 1/12: 24 × 0.0833333333 = 1.9999999992, so the balance is
        // 0.0000000008 and becomes 0 only once rounded. Tests start from this valid control and
        // change one thing at a time.
        ControleClassificacao c;
        c.codDiv = 1;
        c.blocoK = blocoK;
        c.negativos << item(1, 10, 1, 2);
        c.positivos << item(1, 11, 1, 24, 0.0833333333);
        return c;
    }

    // SUM with COALESCE turns a missing row into 0, so a product that never had stock in the
    // branch can be compared like any other.
    double branchStock(int product, int branch = 1)
    {
        return db()
            .scalar(u"SELECT COALESCE(SUM(ESTOQUE), 0) FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1"
                    " AND COD_FIL = ? AND COD_PROD = ?"_s,
                    {branch, product})
            .toDouble();
    }
    // The table name is joined into the SQL because an identifier cannot be bound as a parameter;
    // pass only literal table names.
    int count(const QString &table)
    {
        return db().scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
    }
    // Reads the stored status, not the struct's, so a test can show that the two agree or that
    // both were left alone. The number alone finds the row, as control numbers run over the whole
    // table.
    QString status(int control)
    {
        return db()
            .scalar(u"SELECT STATUS_MOV FROM CE_CONTROLE_CLASSIFICACAO WHERE COD_CONTROLE = ?"_s,
                    {control})
            .toString();
    }
};

// Runs f and returns the refusal it throws (an empty message when it throws none).
template <typename F> ClassificacaoRecusada recusa(F &&f)
{
    // Only refusals are caught. Another exception type leaves the helper and fails the test, so a
    // database error cannot pass for a refusal.
    try {
        f();
    } catch (const ClassificacaoRecusada &e) {
        return e;
    }
    // An empty message is the sign of success, and the focus Nenhum goes with it, so a table of
    // cases can hold accepted and refused inputs with the same comparisons.
    return ClassificacaoRecusada(QString(), FocoClassificacao::Nenhum, QString());
}

// The counterpart for failures of a step: it catches the framework's Error and keeps just the
// message. An empty text means that nothing was thrown, so a comparison with an expected message
// then fails.
template <typename F> QString falha(F &&f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

// Only the product and the bar code vary; the lot, weight and expiry date are fixed values that
// the loading test compares after a round trip through the database.
EtiquetaClassificacao etiqueta(int product, const QString &code)
{
    EtiquetaClassificacao e;
    e.codDiv = 1;
    e.codProd = product;
    e.codLote = u"000000123"_s;
    e.item = 1;
    e.unid = u"CX"_s;
    e.qtd = 2;
    e.peso = 20.5;
    e.dtValidade = QDateTime(QDate(2026, 6, 1), QTime(0, 0));
    e.tipoEtiqueta = u"UF"_s;
    e.codBarras = code;
    return e;
}

} // namespace

// The balance is the sum of the negative quantities minus each positive quantity times its factor.
// With 36 units against 1 box, 1 − 36 × 0.0833333333 = −1.9999999988, which rounds to −2.000 and
// is shown in red. The text uses a decimal comma and no thousands separator, as 1234,500 shows.
TEST(Classification, BalanceRoundsHalfAwayFromZeroToThreeDecimalsWithItsTextAndColour)
{
    struct Case {
        double neg;
        double pos;
        std::optional<double> factor;
        double balance;
        const char *text;
        CorSaldo colour;
    };
    const Case cases[] = {
        // 24 × 0.0833333333 is a hair below 2: still a balance of 0.
        {2, 24, 0.0833333333, 0, "0,000", CorSaldo::Padrao},
        {1.001, 1, std::nullopt, 0.001, "0,001", CorSaldo::Verde},
        {1, 1.001, std::nullopt, -0.001, "-0,001", CorSaldo::Vermelho},
        {2, 12, 0.0833333333, 1, "1,000", CorSaldo::Verde},
        {1, 36, 0.0833333333, -2, "-2,000", CorSaldo::Vermelho},
        {1234.5, 0, std::nullopt, 1234.5, "1234,500", CorSaldo::Verde},
        // Half away from zero at the fourth decimal.
        {0.0005, 0, std::nullopt, 0.001, "0,001", CorSaldo::Verde},
        {0, 0.0005, std::nullopt, -0.001, "-0,001", CorSaldo::Vermelho},
    };
    for (const Case &c : cases) {
        ControleClassificacao ctl;
        ctl.negativos << Fixture::item(1, 10, 1, c.neg);
        // A quantity of 0 leaves the positive side empty, so these cases also cover a control with
        // negative rows alone.
        if (c.pos != 0)
            ctl.positivos << Fixture::item(1, 11, 1, c.pos, c.factor);
        const double balance = CalculaSaldo(ctl);
        // The comparison allows only a few units in the last place, so the number itself must be
        // rounded, not just its text; 0.0000000008 would fail against 0.
        EXPECT_DOUBLE_EQ(balance, c.balance) << c.text;
        EXPECT_EQ(TextoSaldo(balance), QString::fromUtf8(c.text));
        EXPECT_EQ(CorDoSaldo(balance), c.colour) << c.text;
    }
    // With both sides empty the sums are 0, so the balance still has a text to show.
    EXPECT_EQ(TextoSaldo(CalculaSaldo(ControleClassificacao())), u"0,000"_s);
}

TEST(Classification, SettingsMasterProductFactorAndBranchStockAreRead)
{
    Fixture f;
    // No EFD row: free mode.
    EXPECT_EQ(ConsideraClassManipBlocoK(f.db(), 1), u"N"_s);
    // Company 2 has a row with NULL in the setting, which must read as 'N' just like a company
    // with no row.
    f.db().exec(u"INSERT INTO NF_PARAM_EFDPISCOFINS VALUES (1, 'S'), (2, NULL)"_s);
    EXPECT_EQ(ConsideraClassManipBlocoK(f.db(), 1), u"S"_s);
    EXPECT_EQ(ConsideraClassManipBlocoK(f.db(), 2), u"N"_s);
    EXPECT_EQ(TipoMovClassManip(f.db()), 0);
    f.db().exec(u"UPDATE CE_PARAMETRO SET TIPOMOV_CLASSMANIP = 1"_s);
    EXPECT_EQ(TipoMovClassManip(f.db()), 1);

    EXPECT_EQ(recusa([&] { ValidaProdutoMestre(f.db(), 1, 13); }).message(),
              u"Não é possível classificar este produto, o mesmo possui produto mestre"
              " vinculado!"_s);
    // Product 12 holds NULL as its master, which has to pass like 0.
    EXPECT_TRUE(recusa([&] { ValidaProdutoMestre(f.db(), 1, 12); }).message().isEmpty());

    // The factor of the product's own code (its number as text) for the unit; none otherwise.
    ASSERT_TRUE(RetornaFatorConversao(f.db(), 1, 10, u"UN"_s).has_value());
    EXPECT_DOUBLE_EQ(*RetornaFatorConversao(f.db(), 1, 10, u"UN"_s), 0.0833333333);
    // A KG factor exists for this product, but under its other bar code, so the lookup gives no
    // value.
    EXPECT_FALSE(RetornaFatorConversao(f.db(), 1, 10, u"KG"_s).has_value());
    EXPECT_FALSE(RetornaFatorConversao(f.db(), 2, 10, u"UN"_s).has_value());

    // Physical stock for kinds 0 and 2, fiscal for 1; 0 without a row.
    EXPECT_DOUBLE_EQ(EstoqueFilial(f.db(), 1, 1, 10, 0), 50);
    EXPECT_DOUBLE_EQ(EstoqueFilial(f.db(), 1, 1, 10, 2), 50);
    EXPECT_DOUBLE_EQ(EstoqueFilial(f.db(), 1, 1, 10, 1), 3);
    // Branch 2 holds 5 physical boxes but has no fiscal row: the answer is 0, with no fallback to
    // the physical figure.
    EXPECT_DOUBLE_EQ(EstoqueFilial(f.db(), 1, 2, 10, 1), 0);
    EXPECT_DOUBLE_EQ(EstoqueFilial(f.db(), 1, 1, 11, 0), 0);
}

// A product may appear once per branch, counting both sides together. A row is left out of its own
// check only when both side and item number match, because each side numbers its rows from 1: item
// 1 exists on both.
TEST(Classification, DuplicatesAllowOneProductPerBranchOverBothSides)
{
    ControleClassificacao c;
    c.negativos << Fixture::item(1, 10, 1, 2) << Fixture::item(2, 10, 2, 1);
    c.positivos << Fixture::item(1, 11, 1, 24);
    struct Case {
        int product, branch, item;
        LadoClassificacao side;
        const char *message;
    };
    // Short names for the two sides, so each case fits on a line. The message names the side where
    // the product already stands, not the side being checked: product 10 checked as positive in
    // branch 1 still says NEGATIVAR.
    const auto N = LadoClassificacao::Negativo;
    const auto P = LadoClassificacao::Positivo;
    const Case cases[] = {
        // The same product out of two branches, each item against itself: fine.
        {10, 1, 1, N, ""},
        {10, 2, 2, N, ""},
        {11, 1, 1, P, ""},
        // A second negative row of the same product and branch.
        {10, 1, 3, N,
         "Produto 10 em duplicidade! Já inserido na filial 1 para NEGATIVAR o estoque!"},
        // Taken out and put in within one branch.
        {10, 1, 2, P,
         "Produto 10 em duplicidade! Já inserido na filial 1 para NEGATIVAR o estoque!"},
        {11, 1, 5, N,
         "Produto 11 em duplicidade! Já inserido na filial 1 para POSITIVAR o estoque!"},
        {11, 1, 2, P,
         "Produto 11 em duplicidade! Já inserido na filial 1 para POSITIVAR o estoque!"},
        {11, 2, 2, P, ""},
    };
    for (const Case &k : cases) {
        const ClassificacaoRecusada r =
            recusa([&] { ValidaDuplicidade(c, k.product, k.branch, k.item, k.side); });
        EXPECT_EQ(r.message(), QString::fromUtf8(k.message)) << k.product << " " << k.item;
        if (!r.message().isEmpty()) {
            // The focus goes to the grid of the row under check, which can be the opposite of the
            // side named in the message.
            EXPECT_EQ(r.foco(), k.side == N ? FocoClassificacao::GradeNegativa
                                            : FocoClassificacao::GradePositiva);
        }
    }
}

// Each case takes a valid control and breaks one rule, then compares message and focus. Mode "S"
// saves and is lenient, accepting an empty positive side or a quantity of 0; mode "P" processes
// and refuses both. Block K adds rules of its own: one branch for the whole control, one negative
// product, and no product on both sides.
TEST(Classification, ValidaDadosRefusesTheFirstFaultInOrder)
{
    using F = FocoClassificacao;
    const auto livre = [] { return Fixture::caixaEmUnidades(); };
    const auto blocoK = [] { return Fixture::caixaEmUnidades(u"S"_s); };
    struct Case {
        const char *name;
        // A function rather than a ready struct, so each case builds and alters a fresh control of
        // its own.
        std::function<ControleClassificacao()> make;
        const char *mode;
        const char *message;
        F focus;
    };
    const Case cases[] = {
        {"valid free", livre, "P", "", F::Nenhum},
        {"valid block K", blocoK, "P", "", F::Nenhum},
        {"no negative",
         [] {
             // The positive row is valid, so the empty negative side is the one thing left to
             // refuse, even when only saving.
             ControleClassificacao c;
             c.positivos << Fixture::item(1, 11, 1, 1);
             return c;
         },
         "S", "Informe pelo menos um produto para negativar o estoque!", F::GradeNegativa},
        {"no positive: saved",
         [] {
             ControleClassificacao c = Fixture::caixaEmUnidades();
             c.positivos.clear();
             return c;
         },
         "S", "", F::Nenhum},
        {"no positive: not processed",
         [] {
             ControleClassificacao c = Fixture::caixaEmUnidades();
             c.positivos.clear();
             return c;
         },
         "P", "Informe pelo menos um produto para positivar o estoque!", F::GradePositiva},
        {"negative without branch",
         [] {
             ControleClassificacao c = Fixture::caixaEmUnidades();
             c.negativos[0].codDiv = 0;
             return c;
         },
         "S", "Informe a filial ou remova o produto PRODUTO 10 antes de continuar!",
         F::GradeNegativa},
        {"positive with an empty branch",
         [] {
             ControleClassificacao c = Fixture::caixaEmUnidades();
             c.positivos[0].codDiv = {};
             return c;
         },
         "S", "Informe a filial ou remova o produto PRODUTO 11 antes de continuar!",
         F::GradePositiva},
        {"quantity 0: saved",
         [] {
             ControleClassificacao c = Fixture::caixaEmUnidades();
             c.negativos[0].qtd = 0;
             return c;
         },
         "S", "", F::Nenhum},
        {"quantity 0: not processed",
         [] {
             ControleClassificacao c = Fixture::caixaEmUnidades();
             // The quantity is cleared on the positive side here and on the negative side in the
             // saving case, and the message names the product of the row at fault.
             c.positivos[0].qtd = 0;
             return c;
         },
         "P",
         "Informe a quantidade a ser movimentada ou remova o produto PRODUTO 11 antes de "
         "continuar!",
         F::GradePositiva},
        {"free: duplicate",
         [] {
             ControleClassificacao c = Fixture::caixaEmUnidades();
             // Product 10 now leaves and enters branch 1. The negative grid gets the focus and the
             // message says POSITIVAR, so the negative row is checked first and finds its twin on
             // the other side.
             c.positivos << Fixture::item(2, 10, 1, 1);
             return c;
         },
         "S", "Produto 10 em duplicidade! Já inserido na filial 1 para POSITIVAR o estoque!",
         F::GradeNegativa},
        {"block K: no branch",
         [] {
             ControleClassificacao c = Fixture::caixaEmUnidades(u"S"_s);
             // The rows still have branch 1; it is the control's own branch that is missing, so
             // the focus goes to the branch field and not to a grid.
             c.codDiv = 0;
             return c;
         },
         "S", "Informe a filial!", F::Filial},
        {"block K: negative elsewhere",
         [] {
             ControleClassificacao c = Fixture::caixaEmUnidades(u"S"_s);
             // The control stays in branch 1 while the row moves to 2. In free mode rows may name
             // different branches; in Block K they must match the control.
             c.negativos[0].codDiv = 2;
             return c;
         },
         "S", "A filial do produto a ser negativado deve ser igual a filial mestre do movimento!",
         F::GradeNegativa},
        {"block K: positive elsewhere",
         [] {
             ControleClassificacao c = Fixture::caixaEmUnidades(u"S"_s);
             c.positivos[0].codDiv = 2;
             return c;
         },
         "S", "A filial do produto a ser positivado deve ser igual a filial mestre do movimento!",
         F::GradePositiva},
        {"block K: two negatives",
         [] {
             ControleClassificacao c = Fixture::caixaEmUnidades(u"S"_s);
             // Product 12 is in the right branch and is no duplicate, so only the limit of one
             // negative product can refuse it.
             c.negativos << Fixture::item(2, 12, 1, 1);
             return c;
         },
         "S",
         "Só é possível negativar um produto por vez para que a Classificação/Manipulação seja "
         "considerada no Bloco K - SPED Fiscal",
         F::GradeNegativa},
        {"block K: same product both sides",
         [] {
             ControleClassificacao c = Fixture::caixaEmUnidades(u"S"_s);
             // The same extra row as in the free duplicate case, but in Block K it gets that
             // mode's own message and the focus goes to the positive grid.
             c.positivos << Fixture::item(2, 10, 1, 1);
             return c;
         },
         "S",
         "Os produtos a negativar e a positivar não podem ser iguais para que a "
         "Classificação/Manipulação seja considerada no Bloco K - SPED Fiscal",
         F::GradePositiva},
    };
    for (const Case &c : cases) {
        const ControleClassificacao ctl = c.make();
        const ClassificacaoRecusada r =
            recusa([&] { ValidaDados(ctl, QString::fromLatin1(c.mode)); });
        EXPECT_EQ(r.message(), QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(r.foco(), c.focus) << c.name;
        if (!r.message().isEmpty()) {
            // Faults in what was typed carry kind "I"; the refusals over balance, stock and closed
            // periods checked in other tests carry "E".
            EXPECT_EQ(r.tipo(), u"I"_s) << c.name;
        }
    }
}

// The check compares each negative quantity with the stock of its branch, and which stock is read
// depends on whether the control is new. A missing balance and an insufficient one give different
// messages.
TEST(Classification, StockCheckUsesTheStockKindOfTheControl)
{
    Fixture f;
    ControleClassificacao c = Fixture::caixaEmUnidades();
    EXPECT_TRUE(recusa([&] { ValidaEstoque(f.db(), 1, c); }).message().isEmpty());
    // One thousandth above the 50 boxes in branch 1, the smallest excess at three decimals.
    c.negativos[0].qtd = 50.001;
    ClassificacaoRecusada r = recusa([&] { ValidaEstoque(f.db(), 1, c); });
    EXPECT_EQ(r.message(), u"Quantidade a ser movimentada do produto PRODUTO 10 está maior que seu"
                           " estoque, impossível continuar!"_s);
    EXPECT_EQ(r.tipo(), u"E"_s);
    EXPECT_EQ(r.foco(), FocoClassificacao::GradeNegativa);
    // The cheese has no stock row at all, so the message speaks of no balance instead of a
    // quantity that is too large.
    c.negativos[0].codProd = 12;
    c.negativos[0].descricao = u"QUEIJO"_s;
    EXPECT_EQ(recusa([&] { ValidaEstoque(f.db(), 1, c); }).message(),
              u"Produto QUEIJO não possui saldo em estoque, impossível continuar!"_s);

    // A new control reads the stock kind of the parameters (fiscal: 3 boxes), a stored one
    // keeps its own.
    f.db().exec(u"UPDATE CE_PARAMETRO SET TIPOMOV_CLASSMANIP = 1"_s);
    // The number is still 0, which marks the control as new, so the kind in the parameters
    // applies: 4 boxes against a fiscal stock of 3 are refused.
    ControleClassificacao novo = Fixture::caixaEmUnidades();
    novo.negativos[0].qtd = 4;
    EXPECT_FALSE(recusa([&] { ValidaEstoque(f.db(), 1, novo); }).message().isEmpty());
    // With a number set, the struct's own kind 0 wins over the parameter: 4 boxes against 50
    // physical ones pass. No control 7 is stored, so the struct alone decides.
    novo.codControle = 7;
    novo.tipoMov = 0;
    EXPECT_TRUE(recusa([&] { ValidaEstoque(f.db(), 1, novo); }).message().isEmpty());
}

// Adding a product checks it against the rows already there, fills unit, price and description
// from the catalogue, and appends the row to its side. The rules depend on the mode: free mode
// leaves the branch to be chosen later and takes any unit, while Block K fixes the branch and
// needs a conversion factor.
TEST(Classification, AddingAProductChecksTheSideAndFillsTheRow)
{
    Fixture f;
    using L = LadoClassificacao;
    const QString umPorVez =
        u"Só é possível negativar um produto por vez para que a "
        "Classificação/Manipulação seja considerada no Bloco K - SPED Fiscal"_s;
    const QString iguais = u"Os produtos a negativar e a positivar não podem ser iguais para que a "
                           "Classificação/Manipulação seja considerada no Bloco K - SPED Fiscal"_s;

    // Free mode: the positive side waits for a negative item; rows are numbered per side.
    ControleClassificacao livre;
    ClassificacaoRecusada r =
        recusa([&] { AdicionaProduto(f.db(), 1, livre, L::Positivo, 11, false); });
    EXPECT_EQ(
        r.message(),
        u"Adicionar Produto(s) a Negativar antes de adicionar o(s) Produto(s) a Positivar!"_s);
    EXPECT_EQ(r.foco(), FocoClassificacao::AdicionarNegativa);
    // The call both appends the row to the control and returns it, so the sizes checked further
    // down come from these same calls.
    const ItemClassificacao first = AdicionaProduto(f.db(), 1, livre, L::Negativo, 10, false);
    EXPECT_EQ(first.item, 1);
    EXPECT_EQ(first.codDiv, 0); // chosen in the grid
    EXPECT_EQ(first.unid, u"CX"_s);
    EXPECT_DOUBLE_EQ(first.vrUnit, 48);
    EXPECT_EQ(first.descricao, u"LEITE CAIXA"_s);
    EXPECT_FALSE(first.fator.has_value());
    // Product 10 goes in a second time without a refusal, as its branch is not chosen yet;
    // duplicates per branch are left to the later validation.
    EXPECT_EQ(AdicionaProduto(f.db(), 1, livre, L::Negativo, 10, false).item, 2);
    const ItemClassificacao pos = AdicionaProduto(f.db(), 1, livre, L::Positivo, 14, false);
    ASSERT_TRUE(pos.fator.has_value());
    EXPECT_DOUBLE_EQ(*pos.fator, 1); // free mode takes any unit, factor 1
    EXPECT_EQ(livre.negativos.size(), 2);
    EXPECT_EQ(livre.positivos.size(), 1);
    EXPECT_EQ(recusa([&] { AdicionaProduto(f.db(), 1, livre, L::Positivo, 13, false); }).message(),
              u"Não é possível classificar este produto, o mesmo possui produto mestre"
              " vinculado!"_s);

    // Block K mode.
    ControleClassificacao k;
    k.blocoK = u"S"_s;
    // Block K rows take the control's branch, so it has to be set before the first product is
    // added.
    r = recusa([&] { AdicionaProduto(f.db(), 1, k, L::Negativo, 10, false); });
    EXPECT_EQ(r.message(), u"Informe a filial antes de informar os produtos!"_s);
    EXPECT_EQ(r.foco(), FocoClassificacao::Filial);
    k.codDiv = 1;
    EXPECT_EQ(AdicionaProduto(f.db(), 1, k, L::Negativo, 10, false).codDiv, 1);
    EXPECT_EQ(recusa([&] { AdicionaProduto(f.db(), 1, k, L::Negativo, 12, false); }).message(),
              umPorVez);
    EXPECT_EQ(recusa([&] { AdicionaProduto(f.db(), 1, k, L::Positivo, 10, false); }).message(),
              iguais);
    // Salt is sold in KG, and the box has its KG factor only under another bar code, so no
    // conversion is found. Free mode accepted the same product with factor 1.
    EXPECT_EQ(recusa([&] { AdicionaProduto(f.db(), 1, k, L::Positivo, 14, false); }).message(),
              u"A unidade do produto a negativar não pode ser convertida para a unidade do"
              " produto selecionado para ser positivado!"_s);
    const ItemClassificacao unidade = AdicionaProduto(f.db(), 1, k, L::Positivo, 11, false);
    EXPECT_EQ(unidade.codDiv, 1);
    ASSERT_TRUE(unidade.fator.has_value());
    EXPECT_DOUBLE_EQ(*unidade.fator, 0.0833333333);
    // With labels read, as many positive items as negative ones.
    k.etiquetasNegativas << etiqueta(10, u"A"_s);
    EXPECT_EQ(recusa([&] { AdicionaProduto(f.db(), 1, k, L::Positivo, 12, true); }).message(),
              u"Adicionar a quantidade de produtos a positivar igual a quantidade dos produtos a"
              " negativas!"_s);
    EXPECT_EQ(AdicionaProduto(f.db(), 1, k, L::Positivo, 12, false).item, 2);
    // A negative product equal to a positive one (after the negative side was emptied).
    k.negativos.clear();
    EXPECT_EQ(recusa([&] { AdicionaProduto(f.db(), 1, k, L::Negativo, 12, false); }).message(),
              iguais);
}

// Saves a control, loads it and compares field by field, then saves the loaded copy with changes.
// The first save gives the number and the creation stamps; a later one keeps them, adds the change
// stamps and replaces the rows.
TEST(Classification, SaveStoresTheControlItemsAndLabelsAndLoadsThemBack)
{
    Fixture f;
    f.db().exec(u"UPDATE CE_PARAMETRO SET TIPOMOV_CLASSMANIP = 2"_s);
    // Numbers are table-wide, after another company's control.
    f.db().exec(u"INSERT INTO CE_CONTROLE_CLASSIFICACAO (COD_EMP, COD_CONTROLE, STATUS_MOV)"
                " VALUES (2, 40, 'N')"_s);
    ControleClassificacao c = Fixture::caixaEmUnidades(u"S"_s);
    c.etiquetasNegativas << etiqueta(10, u"1100000012300010001000001000200260601"_s);
    // The highest number is 40, in company 2, so this control of company 1 gets 41. The struct
    // passed in is filled too: company, stock kind, user and date are read from it below without
    // loading.
    EXPECT_EQ(SalvaControle(f.db(), 1, c, u"MARIA"_s), 41);
    EXPECT_EQ(c.codEmp, 1);
    EXPECT_EQ(c.tipoMov, 2);
    EXPECT_EQ(c.usuarioCad, u"MARIA"_s);
    EXPECT_EQ(c.dataCad, QDateTime(QDate(2026, 3, 15), QTime(10, 30)));

    std::optional<ControleClassificacao> back = CarregaControle(f.db(), 1, 41);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->statusMov, u"N"_s);
    EXPECT_EQ(back->blocoK, u"S"_s);
    EXPECT_EQ(back->tipoMov, 2);
    EXPECT_EQ(back->codDiv, 1);
    EXPECT_EQ(back->usuarioCad, u"MARIA"_s);
    ASSERT_EQ(back->negativos.size(), 1);
    // The saved row was called "PRODUTO 10"; the loaded one has the catalogue's name, so
    // descriptions are looked up on loading.
    EXPECT_EQ(back->negativos[0].descricao, u"LEITE CAIXA"_s);
    EXPECT_DOUBLE_EQ(back->negativos[0].qtd, 2);
    // A row without a factor comes back without one, not with 0, which would wipe out its quantity
    // in the balance.
    EXPECT_FALSE(back->negativos[0].fator.has_value());
    ASSERT_EQ(back->positivos.size(), 1);
    ASSERT_TRUE(back->positivos[0].fator.has_value());
    EXPECT_DOUBLE_EQ(*back->positivos[0].fator, 0.0833333333);
    ASSERT_EQ(back->etiquetasNegativas.size(), 1);
    EXPECT_EQ(back->etiquetasNegativas[0].codBarras, u"1100000012300010001000001000200260601"_s);
    EXPECT_EQ(back->etiquetasNegativas[0].codLote, u"000000123"_s);
    EXPECT_DOUBLE_EQ(back->etiquetasNegativas[0].peso, 20.5);
    EXPECT_EQ(back->etiquetasNegativas[0].dtValidade, QDateTime(QDate(2026, 6, 1), QTime(0, 0)));
    EXPECT_TRUE(back->etiquetasPositivas.isEmpty());
    // A number is found only together with its company, even though numbers are unique over the
    // whole table.
    EXPECT_FALSE(CarregaControle(f.db(), 2, 41).has_value());

    // Altering replaces the items and stamps the change.
    f.db().setFixedClock(QDateTime(QDate(2026, 3, 16), QTime(8, 0)));
    // A quantity of 0 is accepted because this is only a save, and it leaves the balance at 0.
    back->positivos << Fixture::item(2, 12, 1, 0);
    back->etiquetasNegativas.clear();
    EXPECT_EQ(SalvaControle(f.db(), 1, *back, u"JOAO"_s), 41);
    const std::optional<ControleClassificacao> again = CarregaControle(f.db(), 1, 41);
    EXPECT_EQ(again->usuarioAlt, u"JOAO"_s);
    EXPECT_EQ(again->dataAlt, QDateTime(QDate(2026, 3, 16), QTime(8, 0)));
    EXPECT_EQ(again->usuarioCad, u"MARIA"_s);
    EXPECT_EQ(again->positivos.size(), 2);
    EXPECT_TRUE(again->etiquetasNegativas.isEmpty());
    // Two rows, not three: the earlier positive row was removed before the new set was written.
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASS_POSITIVA"_s), 2);
}

// A save must be whole or leave no trace, both in the tables and in the struct. A negative balance
// is refused before that; a positive one is accepted, since the control may still be completed.
TEST(Classification, SaveRefusesANegativeBalanceAndLeavesNothingOnFailure)
{
    Fixture f;
    ControleClassificacao c = Fixture::caixaEmUnidades();
    // 36 units are 3 boxes against 2 taken out, so the balance is −1.
    c.positivos[0].qtd = 36;
    const ClassificacaoRecusada r = recusa([&] { SalvaControle(f.db(), 1, c, u"MARIA"_s); });
    EXPECT_EQ(r.message(), u"Saldo a movimentar está negativo, impossível continuar!"_s);
    EXPECT_EQ(r.tipo(), u"E"_s);
    EXPECT_EQ(r.foco(), FocoClassificacao::GradePositiva);
    // A positive balance and no positive item at all are the window's question, not a refusal.
    c.positivos.clear();
    // Two boxes out and nothing in leave a balance of 2, and the control is stored. It is the one
    // row the counts at the end expect to find.
    EXPECT_GT(SalvaControle(f.db(), 1, c, u"MARIA"_s), 0);

    // A failing label step (its table gone) rolls the whole save back; the struct stays new.
    ControleClassificacao novo = Fixture::caixaEmUnidades();
    novo.etiquetasPositivas << etiqueta(11, u"X"_s);
    // With the table gone, the failure comes after the control and its rows were written, so the
    // rollback has real work to undo.
    f.db().exec(u"DROP TABLE CE_CONTROLE_CLASS_ETIQUETA_POSITIVA"_s);
    const QString message = falha([&] { SalvaControle(f.db(), 1, novo, u"MARIA"_s); });
    EXPECT_TRUE(
        message.startsWith(u"Erro ao salvar etiquetas a serem positivadas! Msg.Original: "_s))
        << message.toStdString();
    // Back to 0, so a later attempt would again count as a first save and not as a change to a
    // control that was never stored.
    EXPECT_EQ(novo.codControle, 0);
    EXPECT_TRUE(novo.usuarioCad.isEmpty());
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASSIFICACAO"_s), 1);
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASS_NEGATIVA"_s), 1);
}

// Processing a saved control writes one exit per negative row and one entry per positive row,
// moves the branch stock and marks the control, in the struct as well as in the table.
TEST(Classification, ProcessingBooksOneExitAndTheEntriesAndMarksTheControlInOneTransaction)
{
    Fixture f;
    ControleClassificacao c = Fixture::caixaEmUnidades();
    // Cheese is counted in the same unit as the balance, without a factor: 18 × 0.0833333333 + 0.5
    // = 1.9999999994, which rounds to the 2 boxes taken out.
    c.positivos << Fixture::item(2, 12, 1, 0.5);
    c.positivos[0].qtd = 18; // 18 / 12 + 0.5 = 2
    ASSERT_DOUBLE_EQ(CalculaSaldo(c), 0);
    const int number = SalvaControle(f.db(), 1, c, u"MARIA"_s);

    bool insideTransaction = false;
    // The last argument is the label exchange. It would set the flag if it ran, so a flag that
    // stays false shows that a control without labels skips it.
    const int processed =
        ProcessaControle(f.db(), 1, c, u"JOAO"_s, [&](db::Database &db, ControleClassificacao &) {
            insideTransaction = db.inTransaction();
        });
    // The control already has a number, so processing keeps it and does not create a second one.
    EXPECT_EQ(processed, number);
    // No labels read: no exchange.
    EXPECT_FALSE(insideTransaction);
    EXPECT_EQ(c.statusMov, u"P"_s);
    EXPECT_EQ(c.dataProcessamento, QDate(2026, 3, 15));
    EXPECT_EQ(c.usuarioProcessamento, u"JOAO"_s);
    EXPECT_EQ(f.status(number), u"P"_s);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT USUARIO_PROCESSAMENTO FROM CE_CONTROLE_CLASSIFICACAO WHERE"
                          " COD_CONTROLE = ?"_s,
                          {number})
                  .toString(),
              u"JOAO"_s);
    // Each side in its own unit: the factor never enters the quantity booked.
    EXPECT_DOUBLE_EQ(f.branchStock(10), 48);
    EXPECT_DOUBLE_EQ(f.branchStock(11), 18);
    EXPECT_DOUBLE_EQ(f.branchStock(12), 0.5);
    // Descending order puts the exit (S) before the entries (E), and the product code orders the
    // entries, so the list is the same on each run.
    QSqlQuery q = f.db().exec(u"SELECT TIPO_MOVTO, COD_PROD, UNID, QTD_MOVTO, HISTORICO FROM"
                              " CE_MOVIMENTO_ESTOQUE ORDER BY TIPO_MOVTO DESC, COD_PROD"_s);
    QStringList rows;
    while (q.next())
        rows << u"%1 %2 %3 %4 %5"_s.arg(
            q.value(0).toString(), q.value(1).toString(), q.value(2).toString().trimmed(),
            QString::number(q.value(3).toDouble()), q.value(4).toString());
    const QString n = QString::number(number);
    EXPECT_EQ(rows,
              QStringList({u"S 10 CX 2 Saída pelo processo de classificação de produtos, nº de"
                           " controle "_s +
                               n + u", filial 1"_s,
                           u"E 11 UN 18 Entrada pelo processo de classificação de produtos, nº de"
                           " controle "_s +
                               n + u", filial 1"_s,
                           u"E 12 UN 0.5 Entrada pelo processo de classificação de produtos, nº"
                           " de controle "_s +
                               n + u", filial 1"_s}));
}

// Processing accepts a control that was never saved: it stores the control first, numbering it and
// stamping its creation, and then books it. The same user therefore appears as creator and
// processor.
TEST(Classification, ANewControlIsSavedAndProcessedAtOnce)
{
    Fixture f;
    ControleClassificacao c = Fixture::caixaEmUnidades();
    const int number = ProcessaControle(f.db(), 1, c, u"MARIA"_s);
    EXPECT_GT(number, 0);
    const std::optional<ControleClassificacao> back = CarregaControle(f.db(), 1, number);
    ASSERT_TRUE(back.has_value());
    // Loaded from the database, so it is the stored status that says processed, not just the
    // struct.
    EXPECT_TRUE(back->processado());
    EXPECT_EQ(back->usuarioCad, u"MARIA"_s);
    EXPECT_EQ(back->dataProcessamento, QDate(2026, 3, 15));
    EXPECT_EQ(back->negativos.size(), 1);
    EXPECT_EQ(back->positivos.size(), 1);
    EXPECT_DOUBLE_EQ(f.branchStock(10), 48);
}

// The exchange runs inside the transaction that also books the stock, so an error thrown there
// must undo everything, including what the callback itself changed. The second half processes the
// same struct again, which works only if it was put back exactly as it was.
TEST(Classification, AFailingLabelExchangeLeavesStockLabelsAndControlUnchanged)
{
    Fixture f;
    ControleClassificacao c = Fixture::caixaEmUnidades(u"S"_s);
    // A label that was read is what makes processing call the exchange.
    c.etiquetasNegativas << etiqueta(10, u"CODIGO-LIDO"_s);
    const int number = SalvaControle(f.db(), 1, c, u"MARIA"_s);
    // Taken before the attempt, so the later comparison shows that no movement was kept.
    const int movements = f.count(u"CE_MOVIMENTO_ESTOQUE"_s);

    int calls = 0;
    const QString message = falha([&] {
        ProcessaControle(f.db(), 1, c, u"MARIA"_s, [&](db::Database &db, ControleClassificacao &k) {
            ++calls;
            EXPECT_TRUE(db.inTransaction());
            // Half done: a new label appended and a label row written, then the failure.
            k.etiquetasPositivas << etiqueta(11, u"CODIGO-NOVO"_s);
            // Sets every branch row to 0 through the connection passed in; the 50 boxes read
            // afterwards are there only if this write was rolled back too.
            db.exec(u"UPDATE CE_ESTOQUEFILIAL SET ESTOQUE = 0"_s);
            throw Error(u"Erro ao cancelar Etiqueta(s) Negativas(s)! Msg.Original: falhou"_s);
        });
    });
    // The exchange runs exactly once; a failure does not lead to another try.
    EXPECT_EQ(calls, 1);
    // The step's own message, not wrapped again.
    EXPECT_EQ(message, u"Erro ao cancelar Etiqueta(s) Negativas(s)! Msg.Original: falhou"_s);
    EXPECT_EQ(c.statusMov, u"N"_s);
    EXPECT_EQ(c.codControle, number);
    // The callback had appended this label to the control it was handed, so the caller's struct
    // has to be put back as well as the tables.
    EXPECT_TRUE(c.etiquetasPositivas.isEmpty());
    EXPECT_FALSE(c.dataProcessamento.isValid());
    EXPECT_TRUE(c.usuarioProcessamento.isEmpty());
    EXPECT_EQ(f.status(number), u"N"_s);
    EXPECT_DOUBLE_EQ(f.branchStock(10), 50);
    EXPECT_DOUBLE_EQ(f.branchStock(11), 0);
    EXPECT_EQ(f.count(u"CE_MOVIMENTO_ESTOQUE"_s), movements);
    // The label saved earlier, before processing began, is not part of what is undone.
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASS_ETIQUETA_NEGATIVA"_s), 1);
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASS_ETIQUETA_POSITIVA"_s), 0);
    EXPECT_TRUE(f.db()
                    .scalar(u"SELECT DATA_PROCESSAMENTO FROM CE_CONTROLE_CLASSIFICACAO WHERE"
                            " COD_CONTROLE = ?"_s,
                            {number})
                    .isNull());

    // Once the exchange works, its labels are stored with the control.
    ProcessaControle(f.db(), 1, c, u"MARIA"_s, [](db::Database &, ControleClassificacao &k) {
        // The callback only appends to the struct; loading the control afterwards shows that
        // processing then writes the new labels to their table.
        k.etiquetasPositivas << etiqueta(11, u"CODIGO-NOVO"_s);
    });
    EXPECT_EQ(f.status(number), u"P"_s);
    const std::optional<ControleClassificacao> back = CarregaControle(f.db(), 1, number);
    ASSERT_EQ(back->etiquetasPositivas.size(), 1);
    EXPECT_EQ(back->etiquetasPositivas[0].codBarras, u"CODIGO-NOVO"_s);
}

// Without the movement table the first booking fails. Exits come before entries, so the message is
// the one for the negative side, with the database's own text after it.
TEST(Classification, AFailedMovementRollsBackWithItsStepMessage)
{
    Fixture f;
    ControleClassificacao c = Fixture::caixaEmUnidades();
    const int number = SalvaControle(f.db(), 1, c, u"MARIA"_s);
    f.db().exec(u"DROP TABLE CE_MOVIMENTO_ESTOQUE"_s);
    const QString message = falha([&] { ProcessaControle(f.db(), 1, c, u"MARIA"_s); });
    EXPECT_TRUE(message.startsWith(u"Erro ao negativar produtos! Msg.Original: "_s))
        << message.toStdString();
    // The struct must not say processed when the transaction was undone, or the screen would
    // disagree with the table.
    EXPECT_EQ(c.statusMov, u"N"_s);
    EXPECT_EQ(f.status(number), u"N"_s);
    EXPECT_DOUBLE_EQ(f.branchStock(10), 50);
}

// A control may be booked only once. The status in the struct cannot decide that, since another
// copy may be older than the table, so the stored status has to be checked as well.
TEST(Classification, ASecondProcessingIsRefusedEvenWithAStaleControlOrFromAnotherConnection)
{
    Fixture f;
    ControleClassificacao c = Fixture::caixaEmUnidades();
    SalvaControle(f.db(), 1, c, u"MARIA"_s);
    // Copied after the save, so it has the real number but keeps status 'N' once the original has
    // been processed.
    const ControleClassificacao stale = c; // what another workstation still shows: 'N'

    ProcessaControle(f.db(), 1, c, u"MARIA"_s);
    const QString done = u"Controle de classificação já processado, impossível processar"
                         " novamente!"_s;
    // Here the struct itself already says 'P'; the copies below say 'N' and must get the same
    // answer.
    EXPECT_EQ(recusa([&] { ProcessaControle(f.db(), 1, c, u"MARIA"_s); }).message(), done);

    ControleClassificacao copy = stale;
    EXPECT_EQ(recusa([&] { ProcessaControle(f.db(), 1, copy, u"JOAO"_s); }).message(), done);
    EXPECT_EQ(copy.statusMov, u"N"_s);

    // A second connection to the same database stands for another workstation. Its clock is set
    // separately, because the fixed time belongs to each connection.
    std::unique_ptr<db::Database> other = f.t.openAnother();
    other->setFixedClock(QDateTime(QDate(2026, 3, 15), QTime(11, 0)));
    ControleClassificacao third = stale;
    EXPECT_EQ(recusa([&] { ProcessaControle(*other, 1, third, u"JOAO"_s); }).message(), done);
    // Booked once.
    EXPECT_DOUBLE_EQ(f.branchStock(10), 48);
    EXPECT_DOUBLE_EQ(f.branchStock(11), 24);
    // Nor may it be saved or deleted any more.
    ControleClassificacao save = stale;
    EXPECT_EQ(recusa([&] { SalvaControle(f.db(), 1, save, u"JOAO"_s); }).message(),
              u"Não é possível alterar um movimento já processado!"_s);
    EXPECT_EQ(recusa([&] { ExcluiControle(f.db(), 1, c.codControle); }).message(),
              u"Não é possível excluir um movimento já processado!"_s);
}

// Processing demands more than saving: a balance of exactly 0 after rounding, enough stock, and an
// open month. Each refusal must leave the control unprocessed and book nothing.
TEST(Classification, ProcessingRefusesBalanceStockAndAClosedMonth)
{
    Fixture f;
    // The balance: both signs refused.
    ControleClassificacao c = Fixture::caixaEmUnidades();
    // 23.99 units are 1.99917 boxes, so the balance is 0.00083 and rounds to 0.001: one hundredth
    // of a unit is enough to refuse.
    c.positivos[0].qtd = 23.99;
    ClassificacaoRecusada r = recusa([&] { ProcessaControle(f.db(), 1, c, u"MARIA"_s); });
    EXPECT_EQ(r.message(), u"Saldo a movimentar está positivo, impossível continuar!"_s);
    EXPECT_EQ(r.foco(), FocoClassificacao::GradePositiva);
    // 24.02 units are 2.00167 boxes, so the balance rounds to −0.002. Saving refuses a negative
    // balance with the focus on the positive grid; processing puts it on the negative one.
    c.positivos[0].qtd = 24.02;
    r = recusa([&] { ProcessaControle(f.db(), 1, c, u"MARIA"_s); });
    EXPECT_EQ(r.message(), u"Saldo a movimentar está negativo, impossível continuar!"_s);
    EXPECT_EQ(r.foco(), FocoClassificacao::GradeNegativa);

    // Only negative items: saved, never processed.
    ControleClassificacao soNegativos = Fixture::caixaEmUnidades();
    soNegativos.positivos.clear();
    EXPECT_EQ(recusa([&] { ProcessaControle(f.db(), 1, soNegativos, u"MARIA"_s); }).message(),
              u"Informe pelo menos um produto para positivar o estoque!"_s);

    // Stock: 5 boxes in branch 2.
    ControleClassificacao filial2 = Fixture::caixaEmUnidades();
    // 72 units equal the 6 boxes, so the balance is 0 and only the 5 boxes in stock can refuse.
    // Branch 1 holds 50, so the check must use the row's own branch.
    filial2.codDiv = 2;
    filial2.negativos[0].codDiv = 2;
    filial2.negativos[0].qtd = 6;
    filial2.positivos[0].codDiv = 2;
    filial2.positivos[0].qtd = 72;
    EXPECT_EQ(recusa([&] { ProcessaControle(f.db(), 1, filial2, u"MARIA"_s); }).message(),
              u"Quantidade a ser movimentada do produto PRODUTO 10 está maior que seu estoque,"
              " impossível continuar!"_s);

    // A closed month of a branch whose stock moves.
    f.db().exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO)"
                " VALUES (1, 1, 3, 2026, 'Fechado'), (1, 2, 3, 2026, 'Aberto')"_s);
    ControleClassificacao fechado = Fixture::caixaEmUnidades();
    // Saving is allowed while the month is closed, because it moves no stock; only processing is
    // refused.
    const int number = SalvaControle(f.db(), 1, fechado, u"MARIA"_s);
    r = recusa([&] { ProcessaControle(f.db(), 1, fechado, u"MARIA"_s); });
    EXPECT_EQ(r.message(),
              u"MARIA, período para processar com status FECHADO!\rProcessamento não permitido."_s);
    EXPECT_EQ(r.tipo(), u"E"_s);
    // The processing stamps must still be empty after the refusal, ready for a later attempt.
    EXPECT_FALSE(fechado.dataProcessamento.isValid());
    EXPECT_TRUE(fechado.usuarioProcessamento.isEmpty());
    EXPECT_EQ(f.status(number), u"N"_s);
    // None of the attempts in this test may have booked anything, so the count covers the earlier
    // refusals too.
    EXPECT_EQ(f.count(u"CE_MOVIMENTO_ESTOQUE"_s), 0);

    // A failed closed-period query refuses with its own message.
    f.db().exec(u"DROP TABLE NF_FECHTO_CUSTOMEDIO"_s);
    // If the closed period cannot be looked up, processing stops: a failed query is not taken as
    // an open month.
    const QString message = falha([&] { ProcessaControle(f.db(), 1, fechado, u"MARIA"_s); });
    EXPECT_TRUE(message.startsWith(u"Erro na pesquisa referente a data de entrada!"_s))
        << message.toStdString();
    EXPECT_EQ(f.status(number), u"N"_s);
}

// When a transaction is already open, processing works inside it and leaves the commit to the
// caller. A commit of its own would make the rows survive the rollback checked here.
TEST(Classification, ProcessingJoinsTheCallersTransaction)
{
    Fixture f;
    ControleClassificacao c = Fixture::caixaEmUnidades();
    {
        // Leaving the scope without a commit rolls back, so the inner block marks where the
        // caller's transaction ends.
        db::Transaction outer(f.db());
        ProcessaControle(f.db(), 1, c, u"MARIA"_s);
        // Left without commit: the caller's rollback takes everything back.
    }
    // The control was new, so its own row goes away together with the movements and the stock
    // change.
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASSIFICACAO"_s), 0);
    EXPECT_EQ(f.count(u"CE_MOVIMENTO_ESTOQUE"_s), 0);
    EXPECT_DOUBLE_EQ(f.branchStock(10), 50);
}

// Deleting takes the rows and labels of both sides along with the control and touches no other
// control. It needs the right company, and a number that is not found is refused rather than
// ignored.
TEST(Classification, DeleteRemovesTheControlWithItsItemsAndLabels)
{
    Fixture f;
    ControleClassificacao c = Fixture::caixaEmUnidades(u"S"_s);
    c.etiquetasNegativas << etiqueta(10, u"A"_s);
    c.etiquetasPositivas << etiqueta(11, u"B"_s);
    const int number = SalvaControle(f.db(), 1, c, u"MARIA"_s);
    // A second control with one row on each side and no labels: the counts after the deletion must
    // be 1 for the rows and 0 for the labels.
    ControleClassificacao other = Fixture::caixaEmUnidades();
    SalvaControle(f.db(), 1, other, u"MARIA"_s);

    ExcluiControle(f.db(), 1, number);
    EXPECT_FALSE(CarregaControle(f.db(), 1, number).has_value());
    for (const QString &table : {u"CE_CONTROLE_CLASS_NEGATIVA"_s, u"CE_CONTROLE_CLASS_POSITIVA"_s})
        EXPECT_EQ(f.count(table), 1) << table.toStdString(); // the other control's
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASS_ETIQUETA_NEGATIVA"_s), 0);
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASS_ETIQUETA_POSITIVA"_s), 0);
    // Deleting the same number again finds nothing, and the caller is told so.
    EXPECT_EQ(recusa([&] { ExcluiControle(f.db(), 1, number); }).message(),
              u"Controle de classificação não encontrado na empresa atual!"_s);
    // Another company's number is not this company's.
    EXPECT_FALSE(recusa([&] { ExcluiControle(f.db(), 2, other.codControle); }).message().isEmpty());
    // The attempt from company 2 removed nothing: the second control is still there.
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASSIFICACAO"_s), 1);
}
