/*
 * Prices waiting purchase items against a freshly seeded database and checks what each stage
 * leaves in the tables. A test builds its own fixture, and the staging object then reserves a
 * product, stages its price lists, recomputes them from the edited cost and price, and opens the
 * quantity ranges. The save writes the cost and flags the entry item and staged rows; the
 * finalisation then moves the flagged rows to the live lists, ranges, products and history. The
 * steps depend on that order, because the finalisation picks up just what a save has marked. Most
 * outcomes are read back with plain SQL, and a second connection stands in for another
 * workstation.
 */
#include "pricing/estagio_precos.h"
#include "pricing/precificacao.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/named_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_routines.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::db::Dataset;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: ARROZ (10, cost 10.00, price 12.00, master of 11 and 12), FEIJÃO (20); lists
// L1 (on the standard price, readjustment 10) and L2 (on the cost, readjustment 20), both
// active and in force, L3 expired; company 2 has its own list L1. Entry 1 (an invoice under
// CFOP 1102, enabled for pricing) brings 40 of ARROZ and 10 of FEIJÃO; entry 2 (CFOP 1949, a
// reversal) 5 of ARROZ.
struct PrecificacaoDb {
    // The database must be declared before the reference below: members are initialised in
    // declaration order and db is taken from t.
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    inventory::registerInventorySchema, purchasing::registerPurchasingSchema,
                    invoicing::registerInvoicingSchema, pricing::registerPricingSchema}};
    db::Database &db = t.db();
    // The day from which the validity periods and entry dates are counted. The constructor also
    // sets the database clock to it, so no result depends on the machine's date.
    const QDate hoje{2026, 12, 17};

    // tipoCalc chooses how a readjustment and a margin are computed: in the tests below 1 gives
    // markup and 2 gives amounts. porFilial "S" moves costs and prices to the branch rows.
    explicit PrecificacaoDb(int tipoCalc = 0, const char *porFilial = "N")
    {
        // The time of day matters too: TakingAnItemOut compares the stored pricing time with
        // exactly 10:00 of this day.
        db.setFixedClock(QDateTime(hoje, QTime(10, 0)));
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_CUSTOPORFILIAL,"
                " QTD_CASAS_DECIM_CUST_REPOS) VALUES (?, ?, 2)"_s,
                {tipoCalc, QString::fromLatin1(porFilial)});
        // PROD_MESTRE ties 11 and 12 to ARROZ, so a finalised price of ARROZ reprices them as
        // well. Their costs and margins (8 at 25, 4 at 50) are the inputs of the 32.00 and 8.00
        // expected there. FEIJÃO has no master.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID,"
                " VR_COMPRA, LUCRO, VR_VENDA, ESTOQUE, PROD_MESTRE) VALUES"
                " (1, 10, '10', 'ARROZ', 'UN', 10, 20, 12, 50, 10),"
                " (1, 11, '11', 'ARROZ 5KG', 'FD', 8, 25, 10, 0, 10),"
                " (1, 12, '12', 'ARROZ 1KG', 'PC', 4, 50, 6, 0, 10),"
                " (1, 20, '20', 'FEIJÃO', 'KG', 6, 0, 7, 10, NULL)"_s);
        // FEIJÃO has no branch row on purpose: SavePerBranchWithoutBranchRowFails needs a product
        // whose branch cost cannot be updated.
        db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA, LUCRO,"
                " VR_VENDA) VALUES (1, 1, 10, 9, 10, 11), (1, 1, 11, 8, 25, 10)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, 1, 10, 45)"_s);
        // The eight dates bind in pairs, start then end. L1 ends today and L2 begins today, so
        // both stand on the edge of their validity, while L3 ended yesterday. L1 belongs to branch
        // 1 and L2 to branch 2, which the per-branch tests rely on.
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, ATIVO, PERCREAJUSTEPADRAO,"
                " PERCDESCONTOMAXIMO, PERCCOMISSAO, TIPO_ALTERACAO, TIPO_COMISSAO, COD_FIL_PDR,"
                " DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL) VALUES"
                " (1, 'L1', 'S', 10, 5, 2, 0, 0, 1, ?, ?),"
                " (1, 'L2', 'S', 20, 0, 0, 1, 1, 2, ?, ?),"
                " (1, 'L3', 'S', 30, 0, 0, 0, 0, 1, ?, ?),"
                " (2, 'L1', 'S', 10, 0, 0, 0, 0, 1, ?, ?)"_s,
                {hoje.addDays(-10), hoje, hoje, hoje.addDays(5), hoje.addDays(-30),
                 hoje.addDays(-1), hoje.addDays(-10), hoje.addDays(10)});
        // Both CFOPs are enabled for pricing, so ESTORNO is what keeps the item of entry 2 off the
        // waiting list.
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, HAB_PRECIFICACAO,"
                " ESTORNO, EST, CONTAS) VALUES (1, 1, '1102', 'COMPRA', 'S', 'N', 'S', 'S'),"
                " (1, 2, '1949', 'ESTORNO', 'S', 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
                " (1, 5, 'CEREAIS LTDA', 'CEREAIS')"_s);
        // Entry 1 is dated yesterday and entry 2 today. The saves of entry 1 that fill in
        // dataMovimento pass yesterday's date to match.
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, DATA, COD_DIV, COD_FORN, DOC, CFOP, TIPO)"
                " VALUES (1, 1, ?, 1, 5, 900, '1102', '1'), (1, 2, ?, 1, 5, 901, '1949', '1')"_s,
                {QDateTime(hoje.addDays(-1), QTime()), QDateTime(hoje, QTime())});
        // PRODUTO is text, and the second item stores its code padded as '  20', so matching it to
        // product 20 has to work on the numeric key. The first item's 460, 20, 40 and 40 units
        // give the unit values checked in the waiting-list test.
        db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, FLAG, VRUNIT,"
                " VR_TOTAL, VR_LV_CONTABIL, VR_ICMS_ST, VR_LV_ICMS, BC_ICMS_ST, VR_ICMS_ORIGINAL,"
                " COD_FIL_EST_FISICO)"
                " VALUES (1, 1, 1, '10', 40, 'A', 11, 440, 460, 20, 40, 100, 30, 1),"
                " (1, 1, 2, '  20', 10, 'A', 6.5, 65, 70, 0, 7, 0, 0, 1),"
                " (1, 2, 1, '10', 5, 'A', 11, 55, 55, 0, 0, 0, 0, 1)"_s);
    }

    // The mode and the cost-by-branch setting are read back from the parameter row, so the staging
    // works under the same rules as the fixture's constructor asked for. The branch is fixed at 1;
    // a test for another branch changes the returned copy before reserving.
    ContextoEstagio contexto(int empresa = 1) const
    {
        ContextoEstagio c;
        c.empresa = empresa;
        c.filial = 1;
        c.tipoCalcVrVenda = LeParametrosPrecificacao(db).tipoCalcVrVenda;
        c.custoPorFilial = LeParametrosPrecificacao(db).custoPorFilial;
        c.usuario = u"ANA"_s;
        return c;
    }

    // Reads one value straight from the tables, so a check sees what was stored and not what a
    // dataset still holds in memory.
    QVariant valor(const QString &sql, const QVariantList &p = {}) { return db.scalar(sql, p); }
};

// For fields that carry their number as padded text, such as "       11.00"; the text is turned
// into a number before it is compared.
double numeroTexto(const Dataset &d, const char *campo)
{
    return ValorTexto(d.FieldByName(QString::fromLatin1(campo)).Value());
}

} // namespace

// Checks the pure calculations without a database. The list price takes mode, readjustment and
// base; the average cost takes the old cost, the stock before the entry, the new cost, the
// quantity entered and the stock after it.
TEST(Precificacao, FormulasAndGuards)
{
    // The results are computed while the array is initialised, so the average cost is dereferenced
    // there and must have a value: (10 × 5.00 + 30 × 6.00) / 40 = 5.75. The three margin types on
    // 12.50 over 10.00 are 2.50 / 10.00 = 25 %, 100 / 1.25 = 80 and the plain difference 2.50.
    struct Caso {
        const char *nome;
        double obtido, esperado;
    } casos[] = {
        {"mode 0, base 10.00, readjustment 15", CalculaPrecoLista(0, 15, 10), 11.50},
        {"mode 1 as mode 0", CalculaPrecoLista(1, 15, 10), 11.50},
        {"mode 2, base 10.00 plus 1.50", CalculaPrecoLista(2, 1.50, 10), 11.50},
        {"readjustment 0 keeps the base", CalculaPrecoLista(0, 0, 10.1234), 10.1234},
        {"base 0", CalculaPrecoLista(0, 15, 0), 0},
        {"average cost 10 at 5.00 + 30 at 6.00, stock 40", *CalculaCustoMedio(5, 10, 6, 30, 40),
         5.75},
        {"margin type 0 of 12.50 over 10.00", LucroArmazenado(0, 12.5, 10), 25},
        {"markup of 12.50 over 10.00", LucroArmazenado(1, 12.5, 10), 80},
        {"amount of 12.50 over 10.00", LucroArmazenado(2, 12.5, 10), 2.5},
        {"a zero cost gives margin 0", LucroArmazenado(0, 12.5, 0), 0},
    };
    // The comparisons do not stop at a failure, so one run reports all the wrong cases by name.
    for (const Caso &c : casos)
        EXPECT_DOUBLE_EQ(c.obtido, c.esperado) << c.nome;
    // A stock of 29 after an entry of 30 means -1 before it. The function then returns an empty
    // result instead of an average weighted by a negative quantity.
    EXPECT_FALSE(CalculaCustoMedio(5, -1, 6, 30, 29)) << "negative stock before the entry";
    EXPECT_FALSE(CalculaCustoMedio(5, 10, 6, 30, 0)) << "no division by a zero stock";
    EXPECT_TRUE(MensagemCustoMedioNegativo().startsWith(
        u"Não é possível realizar o cálculo da precificação por custo médio com estoque "
        "negativo!"_s));
    // An equal price counts as not exceeding the cost; one cent more is enough to pass.
    EXPECT_TRUE(VendaNaoSuperaCusto(10, 10));
    EXPECT_FALSE(VendaNaoSuperaCusto(10.01, 10));
    EXPECT_EQ(LegendaMargem(1), u"MarkUp"_s);
}

// Follows the seeded items through the query that offers them for pricing: which are left out, how
// line totals become unit values, and how the text product code finds its product.
TEST(Precificacao, WaitingItemsAreComputedPerUnitAndReadByProductKey)
{
    PrecificacaoDb f;
    Dataset itens(&f.db, Dataset::Kind::Client);
    AbreItensPrecificacao(f.db, itens, 1, LeParametrosPrecificacao(f.db));
    // The reversal's item is left out; the newest entry first.
    ASSERT_EQ(itens.RecordCount(), 2);
    // Positions the dataset on ARROZ; the field checks below and NovoCustoItem all read the
    // current row.
    ASSERT_TRUE(itens.Locate(u"PRODUTO"_s, u"10"_s));
    EXPECT_EQ(itens.FieldByName(u"TIPO"_s).AsString(), u"NF"_s);
    // The value is right-aligned text, so the leading spaces are part of the comparison.
    EXPECT_EQ(itens.FieldByName(u"VR"_s).AsString(), u"       11.00"_s); // (460 - 20) / 40
    // 460 / 40 = 11.50 a unit, less the ICMS credit of 40 / 40 = 1.00, gives 10.50.
    EXPECT_DOUBLE_EQ(numeroTexto(itens, "VR_CMV"), 10.50);               // 460/40 - 40/40
    // The full book value a unit, 460 / 40, with the tax substitution of 20 left in. VR above
    // takes it out, hence 11.00 there.
    EXPECT_DOUBLE_EQ(numeroTexto(itens, "VR_ST"), 11.50);
    EXPECT_DOUBLE_EQ(itens.FieldByName(u"VR_ST_TXT"_s).AsFloat(), 11.50);
    // The stock shown is the one before the entry: the product's 50 already includes the 40 that
    // came in.
    EXPECT_DOUBLE_EQ(itens.FieldByName(u"ATUAL"_s).AsFloat(), 10); // 50 - 40
    EXPECT_EQ(itens.FieldByName(u"FANTASIA"_s).AsString(), u"CEREAIS"_s);
    EXPECT_EQ(itens.FieldByName(u"CFOP"_s).AsString(), u"COMPRA"_s);
    // The cost proposed for this row is 11.50, the unit value with the tax substitution included.
    EXPECT_DOUBLE_EQ(NovoCustoItem(itens), 11.50);
    // A padded product code is the same product.
    ASSERT_TRUE(itens.Locate(u"COD_PROD"_s, 20));
    // The description comes from the product table, so finding it proves that '  20' was joined to
    // product 20.
    EXPECT_EQ(itens.FieldByName(u"DESCRICAO"_s).AsString(), u"FEIJÃO"_s);

    // With CONS_VRCOMPRA_IGUAL an item at the product's current cost is not offered.
    f.db.exec(u"UPDATE CE_PARAMETRO SET CONS_VRCOMPRA_IGUAL = 'S'"_s);
    // 7.00 equals the item's own unit cost of 70 / 10, so FEIJÃO drops out, while ARROZ stays
    // because 11.50 differs from its current 10.00.
    f.db.exec(u"UPDATE CE_PRODUTOS SET VR_COMPRA = 7 WHERE COD_PROD = 20"_s); // 70 / 10
    // The parameters are read again after the UPDATE; the values read earlier would still carry
    // the old setting.
    AbreItensPrecificacao(f.db, itens, 1, LeParametrosPrecificacao(f.db));
    EXPECT_EQ(itens.RecordCount(), 1);
}

// Estagia has two routes, and its return value tells them apart: true when it entered the lists in
// force for a product without live rows, false when it copied the live rows.
TEST(Precificacao, StagingCopiesTheLiveRowsOrEntersEveryListInForce)
{
    PrecificacaoDb f;
    EstagioListasPreco e(f.db);
    // The reservation comes first in all these tests: it supplies the context (company, branch,
    // mode, user) and claims the product for this session.
    e.Reserva(f.contexto(), 20);
    // No live item: every active list in force today (L3 expired), at the new cost.
    EXPECT_TRUE(e.Estagia(20, 6.5, f.hoje));
    // L1 and L2 are entered. L3 expired yesterday, and company 2's own L1 must not slip in.
    EXPECT_EQ(e.listas.RecordCount(), 2);
    // Until the lists are recomputed, a new row carries the bare cost as its price. The
    // readjustment is already the list's default, 10 for L1.
    EXPECT_DOUBLE_EQ(e.listas.FieldByName(u"VR_VENDA"_s).AsFloat(), 6.5);
    EXPECT_DOUBLE_EQ(e.listas.FieldByName(u"PERC_LUCRO"_s).AsFloat(), 10);

    // Live items and ranges are copied, each range remembering the live one.
    f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA,"
              " PERC_LUCRO, OBS, ATIVO) VALUES (1, 'L1', 10, 13.2, 10, '', 'S')"_s);
    // The live number 70 is what the staged copy must keep in SEQ_ORIGINAL, so that a later
    // finalisation updates this range and does not insert a second one.
    f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN,"
              " QTD_MAX, PERC_REAJUSTE, VLR_VENDA) VALUES (70, 1, 'L1', 10, 10, 20, 5, 12.6)"_s);
    e.Reserva(f.contexto(), 10);
    // ARROZ has a live row in L1 alone, so one row is staged even though L2 is in force too: live
    // rows take precedence over the lists on offer.
    EXPECT_FALSE(e.Estagia(10, 11.5, f.hoje));
    ASSERT_EQ(e.listas.RecordCount(), 1);
    EXPECT_TRUE(e.listas.FieldByName(u"OBS"_s).IsNull()) << "empty texts are kept as null";
    EXPECT_EQ(f.valor(u"SELECT SEQ_ORIGINAL FROM VD_LISTAPRECO_ITEMQTD_ALTPRECO WHERE"
                      " COD_PROD = 10"_s)
                  .toInt(),
              70);
    // The user comes from the context given to Reserva, not from an argument of Estagia.
    EXPECT_EQ(f.valor(u"SELECT USUARIO FROM VD_LISTAPRECO_ITEM_ALTPRECO WHERE COD_PROD = 10"_s)
                  .toString(),
              u"ANA"_s);
}

// With cost by branch on, the context's branch 1 matches L1's branch and not L2's, so one of the
// two lists in force is staged and offered.
TEST(Precificacao, StagingPerBranchTakesOnlyTheBranchLists)
{
    PrecificacaoDb f(0, "S");
    EstagioListasPreco e(f.db);
    e.Reserva(f.contexto(), 20);
    EXPECT_TRUE(e.Estagia(20, 6.5, f.hoje));
    ASSERT_EQ(e.listas.RecordCount(), 1);
    EXPECT_EQ(e.listas.FieldByName(u"COD_LSTPRC"_s).AsString(), u"L1"_s);
    EXPECT_EQ(e.ListasOferecidas(), QStringList{u"L1"_s});
}

// Validity counts whole days, so a list beginning or ending today is in force today on both
// engines, with its bounds kept as the register keeps them (the day at midnight) or as bare
// dates.
TEST(Precificacao, StagingTakesTheListsInForceTodayByWholeDays)
{
    // The offsets are added to the fixture's day; both ends are inclusive, so 0 to 0 is a valid
    // period of one day.
    const struct {
        const char *name;
        int inicio, fim; // days from today
        bool vigente;
    } casos[] = {
        {"begins today", 0, 5, true},        {"ends today", -5, 0, true},
        {"only today", 0, 0, true},          {"begins tomorrow", 1, 5, false},
        {"ended yesterday", -5, -1, false},
    };
    for (const bool meiaNoite : {true, false}) {
        // Binds the same day either as a date-time at midnight or as a bare date. A comparison
        // that took the time of day into account would drop a list ending today, since the clock
        // stands at 10:00.
        const auto limite = [meiaNoite](const QDate &d) {
            return meiaNoite ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(d);
        };
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(c.name) + (meiaNoite ? ", at midnight" : ", bare dates"));
            // A new database for each case, so a row staged by an earlier case cannot be counted
            // in this one.
            PrecificacaoDb f;
            // L1 is left as the company's one list, so its dates alone decide the count below.
            // Company 2's L1 stays in force throughout and is kept out by the COD_EMP condition.
            f.db.exec(u"DELETE FROM VD_LISTAPRECO WHERE COD_EMP = 1 AND COD_LSTPRC <> 'L1'"_s);
            f.db.exec(u"UPDATE VD_LISTAPRECO SET DT_VIGENCIA_INICIO = ?, DT_VIGENCIA_FINAL = ?"
                      " WHERE COD_EMP = 1"_s,
                      {limite(f.hoje.addDays(c.inicio)), limite(f.hoje.addDays(c.fim))});
            EstagioListasPreco e(f.db);
            e.Reserva(f.contexto(), 20);
            // FEIJÃO has no live rows, which sends the staging down the route that looks at
            // validity. The result is read from the table, as 1 or 0 rows.
            e.Estagia(20, 6.5, f.hoje);
            EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM_ALTPRECO WHERE"
                              " COD_EMP = 1 AND COD_LSTPRC = 'L1' AND COD_PROD = 20"_s)
                          .toInt(),
                      c.vigente ? 1 : 0);
        }
    }
}

// Walks one list row and one range through the edits a user makes: new base values, a typed price,
// a typed range price and a typed minimum. Each typed value must be followed by the call that
// recomputes the fields depending on it.
TEST(Precificacao, ListRulesFollowTheEditedValues)
{
    PrecificacaoDb f;
    EstagioListasPreco e(f.db);
    e.Reserva(f.contexto(), 20);
    e.Estagia(20, 10, f.hoje);
    // The arguments are the edited cost, the edited sale price and the unit. The unit reaches new
    // ranges, as the KG check further down shows.
    e.DefineValoresEditados(10, 10, u"KG"_s);
    // Until this call the staged rows still hold the price they were entered with; here they are
    // recomputed from the edited values.
    e.RecalculaListas();
    // L1 on the standard price: 10.00 + 10 % = 11.00, minimum with 5 % off 10.45.
    ASSERT_TRUE(e.listas.Locate(u"COD_LSTPRC"_s, u"L1"_s));
    EXPECT_DOUBLE_EQ(e.listas.FieldByName(u"VR_VENDA"_s).AsFloat(), 11.00);
    EXPECT_DOUBLE_EQ(e.listas.FieldByName(u"VLR_MIN"_s).AsFloat(), 10.45);
    EXPECT_EQ(e.listas.FieldByName(u"BASE_REAJUSTE"_s).AsString(), u"Vlr Venda Padrão"_s);
    // The margin of the list price over the edited cost: 11.00 over 10.00 is 10 %.
    EXPECT_DOUBLE_EQ(e.listas.FieldByName(u"LUCRO_CALC"_s).AsFloat(), 10);

    // A price typed on the row gives the readjustment to the cent; the minimum follows.
    e.listas.Edit();
    // The row has to be in edit mode before a field is set, and the recalculation writes to that
    // same open row before Post stores it.
    e.listas.FieldByName(u"VR_VENDA"_s).SetAsFloat(10.57);
    e.CalculaReajustePorPreco();
    // (10.57 / 10.00 - 1) × 100 = 5.70: the readjustment is worked back from the price, over the
    // edited sale price and not the previous list price.
    EXPECT_DOUBLE_EQ(e.listas.FieldByName(u"PERC_LUCRO"_s).AsFloat(), 5.70);
    e.listas.Post();

    // A range typed as 10.57 on 10.00 gives 5.70.
    e.AbreFaixas();
    // The ranges opened are those of the current list row, so the range added here belongs to L1,
    // on which the dataset was positioned above.
    e.faixas.Append();
    e.faixas.FieldByName(u"QTD_MIN"_s).SetAsFloat(10);
    e.faixas.FieldByName(u"VLR_VENDA"_s).SetAsFloat(10.57);
    e.FaixaVendaInformada();
    EXPECT_DOUBLE_EQ(e.faixas.FieldByName(u"PERC_REAJUSTE"_s).AsFloat(), 5.70);
    // The typed minimum is passed as an argument and turned into a discount on the range's own
    // price: (10.57 - 9.51) / 10.57 = 10.03 %.
    e.FaixaMinimoInformado(9.51);
    EXPECT_DOUBLE_EQ(e.faixas.FieldByName(u"PERC_DESCONTO"_s).AsFloat(), 10.03);
    e.faixas.Post();
    EXPECT_EQ(e.faixas.FieldByName(u"UNID"_s).AsString(), u"KG"_s);

    // Commission columns by the list's commission type.
    EXPECT_TRUE(e.RecusaTeclaComissao(u"COMISSAO_MIN"_s)
                    .startsWith(u"Lista de Preço está "
                                "configurada para COMISSÃO "
                                "FIXA!"_s));
    // An empty text means that the key is accepted. L1 has a fixed commission, so its percentage
    // column may be typed in while the minimum one is refused with a message.
    EXPECT_TRUE(e.RecusaTeclaComissao(u"PER_COMISSAO"_s).isEmpty());
}

// In mode 2 the readjustment and the maximum discount are money, not percentages: 10.00 + 1.50 =
// 11.50, and 11.50 - 0.50 = 11.00 as the minimum. As a percentage, the same 1.50 would give 10.15.
TEST(Precificacao, AmountModeAddsTheReadjustment)
{
    PrecificacaoDb f(2);
    EstagioListasPreco e(f.db);
    e.Reserva(f.contexto(), 20);
    e.Estagia(20, 10, f.hoje);
    e.DefineValoresEditados(10, 10, {});
    ASSERT_TRUE(e.listas.Locate(u"COD_LSTPRC"_s, u"L1"_s));
    e.listas.Edit();
    e.listas.FieldByName(u"PERC_LUCRO"_s).SetAsFloat(1.50);
    e.listas.FieldByName(u"DESCONTO_MAXIMO"_s).SetAsFloat(0.50);
    // Goes the opposite way to CalculaReajustePorPreco: from the readjustment on the open row to
    // the price, and on to the minimum.
    e.CalculaPrecoPorReajuste();
    EXPECT_DOUBLE_EQ(e.listas.FieldByName(u"VR_VENDA"_s).AsFloat(), 11.50);
    EXPECT_DOUBLE_EQ(e.listas.FieldByName(u"VLR_MIN"_s).AsFloat(), 11.00);
    e.listas.Post();
}

// Deleting a staged list row has side effects on its ranges, and the last row of a product cannot
// be deleted. Both ranges belong to L1, so L2 has none to record.
TEST(Precificacao, DeletingRowsRecordsTheLiveRangesAndKeepsTheLastRow)
{
    PrecificacaoDb f;
    f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA) VALUES"
              " (1, 'L1', 10, 13.2), (1, 'L2', 10, 12)"_s);
    f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN)"
              " VALUES (70, 1, 'L1', 10, 10), (71, 1, 'L1', 10, 20)"_s);
    EstagioListasPreco e(f.db);
    e.Reserva(f.contexto(), 10);
    e.Estagia(10, 11, f.hoje);
    ASSERT_TRUE(e.listas.Locate(u"COD_LSTPRC"_s, u"L1"_s));
    e.listas.Delete();
    // The two live ranges are noted as deletions to carry out at the finalisation, and their
    // staged copies disappear with the row.
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD_ALTPRECO_EXC"_s).toInt(), 2);
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD_ALTPRECO"_s).toInt(), 0);
    try {
        // The L2 row is the one left, so this delete must throw. FAIL below returns from the test
        // and throws nothing itself, so the catch block cannot mistake it for the expected error.
        e.listas.Delete();
        FAIL() << "the last list row was deleted";
    } catch (const Error &err) {
        EXPECT_EQ(err.message(),
                  u"Obrigatório utilização de ao menos uma lista de preço para o produto!!"_s);
    }
    // The refusal has to come before the row is removed, so the dataset still holds it afterwards.
    EXPECT_EQ(e.listas.RecordCount(), 1);
}

// The reservation is held per product and across connections. It is refused with an error while
// another session has the product, leaves other products free, and ends with Libera.
TEST(Precificacao, ASecondSessionCannotPriceTheSameProduct)
{
    PrecificacaoDb f;
    // A second connection to the same database, playing the other workstation.
    auto outra = f.t.openAnother();
    EstagioListasPreco minha(f.db);
    EstagioListasPreco dela(*outra);
    minha.Reserva(f.contexto(), 10);
    try {
        dela.Reserva(f.contexto(), 10);
        FAIL() << "two sessions priced one product";
    } catch (const Error &err) {
        EXPECT_TRUE(err.message().contains(u"está sendo precificado em outra estação"_s));
    }
    EXPECT_NO_THROW(dela.Reserva(f.contexto(), 20)) << "another product is free";
    // Once the holder lets go, the session refused before can reserve the product.
    minha.Libera();
    EXPECT_NO_THROW(dela.Reserva(f.contexto(), 10));
}

// A save changes the entry item, the product's cost and the staged rows together. The first half
// checks that all of them are written, the second that a refused save writes none of them.
TEST(Precificacao, SaveIsOneTransaction)
{
    PrecificacaoDb f;
    const auto param = LeParametrosPrecificacao(f.db);
    EstagioListasPreco e(f.db);
    e.Reserva(f.contexto(), 10);
    // ARROZ has no live list rows here, so L1 and L2 are both staged; those are the two rows
    // expected with FLAG 'S' after the save.
    e.Estagia(10, 11.5, f.hoje);
    GravacaoPrecificacao g;
    g.empresa = 1;
    g.lanc = 1;
    g.item = 1;
    g.produto = 10;
    g.filial = 1;
    g.dataMovimento = f.hoje.addDays(-1);
    // Three decimals on purpose: the cost is rounded when it is stored, and 11.456 must read back
    // as 11.46.
    g.custo = 11.456;
    g.lucro = 20;
    g.venda = 13.8;
    GravaPrecificacao(f.db, param, g);
    // The item moves from 'A' (waiting) to 'I' (priced, awaiting the finalisation). The value is
    // trimmed in these checks because a fixed-width column may return it padded.
    EXPECT_EQ(f.valor(u"SELECT FLAG FROM CE_MOVIM_ITEM WHERE LANC = 1 AND ITEM = 1"_s)
                  .toString()
                  .trimmed(),
              u"I"_s);
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_VENDA FROM CE_MOVIM_ITEM WHERE LANC = 1 AND"
                             " ITEM = 1"_s)
                         .toDouble(),
                     13.8);
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = 1 AND"
                             " COD_PROD = 10"_s)
                         .toDouble(),
                     11.46);
    EXPECT_EQ(
        f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM_ALTPRECO WHERE FLAG = 'S'"_s).toInt(), 2);
    // The product's price waits for the finalisation.
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_VENDA FROM CE_PRODUTOS WHERE COD_EMP = 1 AND"
                             " COD_PROD = 10"_s)
                         .toDouble(),
                     12);

    // The same item again (priced meanwhile elsewhere): refused, nothing written.
    f.db.exec(u"UPDATE VD_LISTAPRECO_ITEM_ALTPRECO SET FLAG = NULL"_s);
    // A cost that can be told from the first one: if the refused save got as far as the product,
    // 99 would show instead of 11.46.
    g.custo = 99;
    try {
        GravaPrecificacao(f.db, param, g);
        FAIL() << "an item not waiting was saved";
    } catch (const Error &err) {
        EXPECT_EQ(err.message(), u"Item não mudou situação!"_s);
    }
    // The marks were cleared just before, so any row with 'S' here would have been written by the
    // refused save.
    EXPECT_EQ(
        f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM_ALTPRECO WHERE FLAG = 'S'"_s).toInt(), 0);
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = 1 AND"
                             " COD_PROD = 10"_s)
                         .toDouble(),
                     11.46);
}

// With cost by branch on, the cost goes to the product's branch row, and FEIJÃO has none. An
// update that reaches no row must raise an error, since otherwise the item would be marked as
// priced with its cost stored nowhere.
TEST(Precificacao, SavePerBranchWithoutBranchRowFails)
{
    PrecificacaoDb f(0, "S");
    GravacaoPrecificacao g;
    g.empresa = 1;
    g.lanc = 1;
    g.item = 2;
    g.produto = 20; // no branch row
    g.filial = 1;
    g.custo = 7;
    g.venda = 8;
    try {
        GravaPrecificacao(f.db, LeParametrosPrecificacao(f.db), g);
        FAIL();
    } catch (const Error &err) {
        EXPECT_EQ(err.message(), u"Não atualizou dados da compra!"_s);
    }
    // The item is still waiting, so the whole save was undone and can be repeated.
    EXPECT_EQ(f.valor(u"SELECT FLAG FROM CE_MOVIM_ITEM WHERE LANC = 1 AND ITEM = 2"_s)
                  .toString()
                  .trimmed(),
              u"A"_s);
}

// Both sessions saw the item as waiting, but just one save may win. The item's state is checked at
// the moment of saving, not when the list was opened.
TEST(Precificacao, TwoConnectionsSavingOneItem)
{
    PrecificacaoDb f;
    auto outra = f.t.openAnother();
    const auto param = LeParametrosPrecificacao(f.db);
    GravacaoPrecificacao g;
    g.empresa = 1;
    g.lanc = 1;
    g.item = 2;
    g.produto = 20;
    g.custo = 7;
    g.venda = 8;
    GravaPrecificacao(*outra, param, g); // the other workstation saves first
    // Different figures for the second attempt, so the final 7 and 8 show that the first save
    // stood.
    g.custo = 9;
    g.venda = 10;
    try {
        GravaPrecificacao(f.db, param, g);
        FAIL() << "one item was saved twice";
    } catch (const Error &err) {
        EXPECT_EQ(err.message(), u"Item não mudou situação!"_s);
    }
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = 1 AND"
                             " COD_PROD = 20"_s)
                         .toDouble(),
                     7);
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_VENDA FROM CE_MOVIM_ITEM WHERE LANC = 1 AND"
                             " ITEM = 2"_s)
                         .toDouble(),
                     8);
}

// Taking an item out of pricing keeps the product's cost and price but recomputes its margin under
// the mode in use, here markup.
TEST(Precificacao, TakingAnItemOut)
{
    PrecificacaoDb f(1);
    RetiraItemPrecificacao(f.db, LeParametrosPrecificacao(f.db), 1, 1, 1, 10, f.hoje.addDays(-1));
    QSqlQuery q = f.db.exec(u"SELECT FLAG, USUARIO_PRECIFICACAO, DT_PRECIFICACAO FROM"
                            " CE_MOVIM_ITEM WHERE LANC = 1 AND ITEM = 1"_s);
    ASSERT_TRUE(q.next());
    // The item is neither waiting nor priced any more: its flag is blank.
    EXPECT_TRUE(q.value(0).toString().trimmed().isEmpty());
    // The user column holds this fixed text in place of a user's name, which tells such an item
    // apart from one that was priced.
    EXPECT_EQ(q.value(1).toString(), u"ALTERAR CUSTO - NAO"_s);
    EXPECT_EQ(db::toDateTime(q.value(2)), QDateTime(f.hoje, QTime(10, 0)));
    // Markup of 12.00 over 10.00: 100 / 1.2 = 83.33.
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT LUCRO FROM CE_PRODUTOS WHERE COD_EMP = 1 AND"
                             " COD_PROD = 10"_s)
                         .toDouble(),
                     83.33);
}

namespace {

// Prices ARROZ (item 1 of entry 1) at 13.80 with its lists staged and saved.
void precificaArroz(PrecificacaoDb &f, EstagioListasPreco &e,
                    const QList<SimilarGravacao> &similares = {})
{
    // ARROZ is live in L1 and in the expired L3. Live rows are copied whatever their validity, so
    // L3 is staged too and there is a row to delete below.
    f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA,"
              " PERC_LUCRO) VALUES (1, 'L1', 10, 13.2, 10), (1, 'L3', 10, 15, 30)"_s);
    f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN,"
              " PERC_REAJUSTE, VLR_VENDA) VALUES (70, 1, 'L1', 10, 10, 5, 12.6),"
              " (71, 1, 'L1', 10, 50, 3, 12)"_s);
    // The usual sequence: reserve, stage, set the edited cost and price, recompute. L1 ends up at
    // 13.80 + 10 % = 15.18.
    e.Reserva(f.contexto(), 10);
    e.Estagia(10, 11.5, f.hoje);
    e.DefineValoresEditados(11.5, 13.8, {});
    e.RecalculaListas();
    ASSERT_TRUE(e.listas.Locate(u"COD_LSTPRC"_s, u"L3"_s));
    e.listas.Delete(); // L3 leaves the product; nothing of L3 has ranges
    ASSERT_TRUE(e.listas.Locate(u"COD_LSTPRC"_s, u"L1"_s));
    e.AbreFaixas();
    // A staged range is found through the live number it was copied from. The ASSERT macros return
    // from this helper alone, so on a failure here the calling test goes on.
    ASSERT_TRUE(e.faixas.Locate(u"SEQ_ORIGINAL"_s, 71));
    e.faixas.Delete(); // the 50-unit range goes
    e.faixas.Append();
    e.faixas.FieldByName(u"QTD_MIN"_s).SetAsFloat(100);
    // 13.80 + 1 % = 13.938, stored as 13.94. The price is filled in by the call below, which has
    // to run before Post. This range has no live counterpart, so the finalisation must insert it.
    e.faixas.FieldByName(u"PERC_REAJUSTE"_s).SetAsFloat(1);
    e.FaixaReajusteInformado();
    e.faixas.Post();
    GravacaoPrecificacao g;
    g.empresa = 1;
    g.lanc = 1;
    g.item = 1;
    g.produto = 10;
    g.filial = 1;
    g.dataMovimento = f.hoje.addDays(-1);
    g.custo = 11.5;
    g.lucro = 20;
    g.venda = 13.8;
    g.usuario = u"ANA"_s;
    // Empty unless the test prices similar products along with ARROZ.
    g.similares = similares;
    // An error from the save passes through to the calling test, which is how the refusal on a
    // reserved similar product is observed.
    GravaPrecificacao(f.db, LeParametrosPrecificacao(f.db), g);
    e.Libera();
}

} // namespace

// Runs the finalisation over one saved pricing and follows it into each table: product, child
// products, lists, ranges, staging, entry items and history. Rows not saved, or of another
// company, must stay as they were.
TEST(PrecificacaoFinalizacao, AppliesTheSavedPricingsOfTheCompanyInOneUnit)
{
    PrecificacaoDb f(1); // markup
    EstagioListasPreco e(f.db);
    precificaArroz(f, e);
    // Left alone: an unsaved staged row, and a saved one of another company.
    f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM_ALTPRECO (COD_EMP, COD_LSTPRC, COD_PROD,"
              " VR_VENDA) VALUES (1, 'L1', 20, 99)"_s);
    f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM_ALTPRECO (COD_EMP, COD_LSTPRC, COD_PROD,"
              " VR_VENDA, FLAG) VALUES (2, 'L1', 10, 77, 'S')"_s);

    // The result reports success in concluida and the reason for a failure in mensagem, so the
    // message is printed when the assertion fails.
    const auto r = FinalizaPrecificacao(f.db, LeParametrosPrecificacao(f.db), 1, u"ANA"_s, {});
    ASSERT_TRUE(r.concluida) << r.mensagem.toStdString();

    // The product: price from the item, markup margin 100 / round3(13.80 / 11.50) = 83.33.
    QSqlQuery p = f.db.exec(u"SELECT VR_VENDA, LUCRO FROM CE_PRODUTOS WHERE COD_EMP = 1 AND"
                            " COD_PROD = 10"_s);
    ASSERT_TRUE(p.next());
    EXPECT_DOUBLE_EQ(p.value(0).toDouble(), 13.8);
    EXPECT_DOUBLE_EQ(p.value(1).toDouble(), 83.33);
    // The children by the markup rule: 8.00 × round3(100 / 25) = 32.00 and 4.00 × 2 = 8.00.
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_VENDA FROM CE_PRODUTOS WHERE COD_PROD = 11"_s).toDouble(),
                     32.00);
    // A markup of 50 gives the factor 100 / 50 = 2, applied to the child's own cost of 4.00, not
    // to the price of ARROZ.
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_VENDA FROM CE_PRODUTOS WHERE COD_PROD = 12"_s).toDouble(),
                     8.00);
    // The lists: L1 kept at its recomputed price, L3 gone.
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1 AND"
                      " COD_PROD = 10"_s)
                  .toInt(),
              1);
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1 AND"
                             " COD_LSTPRC = 'L1' AND COD_PROD = 10"_s)
                         .toDouble(),
                     15.18); // 13.80 + 10 %
    // The ranges: 70 updated to 13.80 + 5 %, 71 deleted, the new one inserted.
    EXPECT_DOUBLE_EQ(
        f.valor(u"SELECT VLR_VENDA FROM VD_LISTAPRECO_ITEMQTD WHERE SEQ = 70"_s).toDouble(), 14.49);
    // The range deleted in the staging is removed from the live table at this point; until the
    // finalisation it was merely recorded for deletion.
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD WHERE SEQ = 71"_s).toInt(), 0);
    EXPECT_DOUBLE_EQ(
        f.valor(u"SELECT VLR_VENDA FROM VD_LISTAPRECO_ITEMQTD WHERE QTD_MIN = 100"_s).toDouble(),
        13.94);
    // The staging keeps only what was not applied.
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM_ALTPRECO"_s).toInt(), 2);
    // Both range tables must be empty afterwards, or the next finalisation would apply the same
    // changes again.
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD_ALTPRECO"_s).toInt(), 0);
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD_ALTPRECO_EXC"_s).toInt(), 0);
    // The item leaves pricing, and so does the other waiting item of the product.
    QSqlQuery i = f.db.exec(u"SELECT LANC, FLAG, USUARIO_PRECIFICACAO, DT_PRECIFICACAO FROM"
                            " CE_MOVIM_ITEM WHERE PRODUTO = '10' ORDER BY LANC"_s);
    // Ordered by entry: first the item that was priced, then the one of entry 2, which nobody
    // priced. The second gets a blank flag and a date but no user.
    ASSERT_TRUE(i.next());
    EXPECT_TRUE(i.value(1).toString().trimmed().isEmpty());
    EXPECT_EQ(i.value(2).toString(), u"ANA"_s);
    ASSERT_TRUE(i.next());
    EXPECT_TRUE(i.value(1).toString().trimmed().isEmpty());
    EXPECT_TRUE(i.value(2).isNull());
    EXPECT_FALSE(i.value(3).isNull());
    // FEIJÃO still waits.
    EXPECT_EQ(f.valor(u"SELECT FLAG FROM CE_MOVIM_ITEM WHERE LANC = 1 AND ITEM = 2"_s)
                  .toString()
                  .trimmed(),
              u"A"_s);
    // The history: the two lists, before and after.
    QSqlQuery h = f.db.exec(u"SELECT COD_LSTPRC, VR_VENDA_ANTERIOR, VR_VENDA_NOVO, VR_VENDA_ATUAL,"
                            " ATUALIZADO, USUARIO_PRECIFIC FROM VD_LISTAPRECO_ITEM_HIST_ALTPRC"
                            " ORDER BY COD_LSTPRC"_s);
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toString().trimmed(), u"L1"_s);
    // Before and after: 13.20 was the live price when the finalisation began and 15.18 is the
    // recomputed one.
    EXPECT_DOUBLE_EQ(h.value(1).toDouble(), 13.2);
    EXPECT_DOUBLE_EQ(h.value(2).toDouble(), 15.18);
    EXPECT_DOUBLE_EQ(h.value(3).toDouble(), 15.18);
    EXPECT_EQ(h.value(4).toString().trimmed(), u"S"_s);
    EXPECT_EQ(h.value(5).toString(), u"ANA"_s);
    EXPECT_FALSE(h.next()) << "L3 left the product; nothing else was staged";
}

// Breaks the finalisation half way and checks that the steps done before the failure are undone
// with it. The pricing stays saved, so it can be finalised again once the cause is gone.
TEST(PrecificacaoFinalizacao, AFailureInTheRangesChangesNothing)
{
    PrecificacaoDb f;
    EstagioListasPreco e(f.db);
    precificaArroz(f, e);
    // The save has already been made, so removing this table makes the step for the quantity
    // ranges fail and nothing earlier.
    f.db.exec(u"DROP TABLE VD_LISTAPRECO_ITEMQTD_ALTPRECO_EXC"_s);
    const auto r = FinalizaPrecificacao(f.db, LeParametrosPrecificacao(f.db), 1, u"ANA"_s, {});
    EXPECT_FALSE(r.concluida);
    EXPECT_TRUE(r.mensagem.startsWith(
        u"Problemas durante a alteração das promoções critério por quantidade,"_s));
    // No transaction may stay open on the connection, or later statements would run inside the
    // failed one.
    EXPECT_FALSE(f.db.inTransaction());
    EXPECT_EQ(f.valor(u"SELECT FLAG FROM CE_MOVIM_ITEM WHERE LANC = 1 AND ITEM = 1"_s)
                  .toString()
                  .trimmed(),
              u"I"_s);
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_VENDA FROM CE_PRODUTOS WHERE COD_PROD = 10"_s).toDouble(),
                     12);
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_LSTPRC = 'L1'"
                             " AND COD_PROD = 10"_s)
                         .toDouble(),
                     13.2);
    // One row, L1, because the helper deleted L3 from the staging. It keeps its 'S' mark and so
    // remains ready for a new attempt.
    EXPECT_EQ(
        f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM_ALTPRECO WHERE FLAG = 'S'"_s).toInt(), 1);
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM_HIST_ALTPRC"_s).toInt(), 0);

    // The price change III window reports the step and the database's own text.
    EscolhasImpressaoPrecificacao terceira;
    // This choice selects the other window's wording: the number of the step that failed, followed
    // by the database's own message. The failure is the same, and the second attempt gets as far
    // because the first changed nothing.
    terceira.similares = true;
    const auto r3 =
        FinalizaPrecificacao(f.db, LeParametrosPrecificacao(f.db), 1, u"ANA"_s, terceira);
    EXPECT_FALSE(r3.concluida);
    EXPECT_TRUE(r3.mensagem.startsWith(u"Ocorreram problemas durante a Impressão / Finalização do"
                                       " processo de alteração de preços! Cód.Erro(7).\nMsg."
                                       " Orig.: "_s))
        << r3.mensagem.toStdString();
    EXPECT_FALSE(f.db.inTransaction());
}

// A lock named after the company keeps two workstations from finalising its pricings together. The
// one that comes second is told so in the result and changes nothing.
TEST(PrecificacaoFinalizacao, TwoConnectionsNeverFinaliseTheSameCompanyAtOnce)
{
    PrecificacaoDb f;
    EstagioListasPreco e(f.db);
    precificaArroz(f, e);
    auto outra = f.t.openAnother();
    {
        // Another workstation is finalising the company's pricings.
        const auto trava = db::NamedLock::tryAcquire(*outra, u"FINALIZA_PRECIFICACAO/1"_s);
        // The lock lives as long as this object, so the closing brace of the block is what lets
        // the later calls through.
        ASSERT_TRUE(trava);
        const auto r = FinalizaPrecificacao(f.db, LeParametrosPrecificacao(f.db), 1, u"ANA"_s, {});
        EXPECT_FALSE(r.concluida);
        EXPECT_TRUE(r.mensagem.startsWith(u"Outra estação está finalizando"_s));
        EXPECT_EQ(f.valor(u"SELECT FLAG FROM CE_MOVIM_ITEM WHERE LANC = 1 AND ITEM = 1"_s)
                      .toString()
                      .trimmed(),
                  u"I"_s);
    }
    // Once it is done, the saved pricing is applied exactly once.
    const auto r = FinalizaPrecificacao(*outra, LeParametrosPrecificacao(*outra), 1, u"BIA"_s, {});
    ASSERT_TRUE(r.concluida) << r.mensagem.toStdString();
    // Nothing is left to apply, which counts as success. BIA stays as the item's user and the
    // history still has one row, so the second call did not apply the pricing again.
    const auto segunda =
        FinalizaPrecificacao(f.db, LeParametrosPrecificacao(f.db), 1, u"ANA"_s, {});
    EXPECT_TRUE(segunda.concluida);
    EXPECT_EQ(f.valor(u"SELECT USUARIO_PRECIFICACAO FROM CE_MOVIM_ITEM WHERE LANC = 1 AND"
                      " ITEM = 1"_s)
                  .toString(),
              u"BIA"_s);
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM_HIST_ALTPRC"_s).toInt(), 1);
}

// --- Similar products (price change III) -------------------------------------------------------

namespace {

// ARROZ (10) and FEIJÃO (20) are priced together (group 7, TIPO '0'); group 8 is of another
// kind and ignored.
void agrupaSimilares(PrecificacaoDb &f)
{
    // Gives FEIJÃO a bar code unlike its CODBARRAS '20', so the test can tell which of the two
    // columns the similar product shows.
    f.db.exec(u"UPDATE CE_PRODUTOS SET PROCODBAR = '7891000000206' WHERE COD_PROD = 20"_s);
    f.db.exec(u"INSERT INTO CE_SIMILARIDADE_MESTRE (COD_EMP, COD_SIMIL, DESCRICAO, TIPO) VALUES"
              " (1, 7, 'GRAOS', '0'), (1, 8, 'EMBALAGENS', '1')"_s);
    // ARROZ is in both groups. Product 11 shares just the group of the other kind, so it must not
    // come out as similar to ARROZ.
    f.db.exec(u"INSERT INTO CE_SIMILARIDADE_ITEM (COD_EMP, COD_SIMIL, COD_PROD) VALUES"
              " (1, 7, 10), (1, 7, 20), (1, 8, 10), (1, 8, 11)"_s);
}

} // namespace

// First checks which products count as similar and how their waiting entries are described, then
// the filters that the selection adds to the waiting list.
TEST(PrecificacaoSimilares, TheGroupAndItsWaitingEntries)
{
    PrecificacaoDb f;
    agrupaSimilares(f);
    const auto param = LeParametrosPrecificacao(f.db);
    const QList<ProdutoSimilar> similares = SimilaresPrecificacao(f.db, param, 1, 10);
    // One result: the product asked about is not listed as similar to itself.
    ASSERT_EQ(similares.size(), 1);
    EXPECT_EQ(similares[0].produto, 20);
    EXPECT_EQ(similares[0].grupo, 7);
    EXPECT_EQ(similares[0].codBarras, u"7891000000206"_s);
    EXPECT_EQ(SituacaoSimilar(similares[0]), u"C/Entrada - Movim: 1"_s);
    // A default-built product has no waiting entry and takes the other wording.
    EXPECT_EQ(SituacaoSimilar({}), u"S/Entrada"_s);
    EXPECT_TRUE(SimilaresPrecificacao(f.db, param, 1, 12).isEmpty());

    // An item priced before and waiting again is listed only where asked for.
    f.db.exec(u"UPDATE CE_MOVIM_ITEM SET DT_PRECIFICACAO = ?, USUARIO_PRECIFICACAO = 'BIA'"
              " WHERE LANC = 1 AND ITEM = 2"_s,
              {QDateTime(f.hoje.addDays(-3), QTime(9, 30))});
    Dataset itens(&f.db, Dataset::Kind::Client);
    AbreItensPrecificacao(f.db, itens, 1, param);
    // FEIJÃO now carries a pricing date, so the default list drops it although its flag is still
    // 'A'.
    EXPECT_EQ(itens.RecordCount(), 1);
    SelecaoItensPrecificacao selecao;
    selecao.incluiPrecificados = true;
    AbreItensPrecificacao(f.db, itens, 1, param, 2, selecao);
    EXPECT_EQ(itens.RecordCount(), 2);
    f.db.exec(u"INSERT INTO CE_SIMILARIDADE_MESTRE (COD_EMP, COD_SIMIL, TIPO) VALUES"
              " (1, 9, '0')"_s);
    f.db.exec(u"INSERT INTO CE_SIMILARIDADE_ITEM (COD_EMP, COD_SIMIL, COD_PROD) VALUES"
              " (1, 9, 10), (1, 9, 11)"_s);
    // The new group 9 holds 10 and 11. The filter keeps just the waiting items of its members, so
    // FEIJÃO goes even though items priced before are still included.
    selecao.similaridade = 9; // ARROZ and ARROZ 5KG: only ARROZ waits
    AbreItensPrecificacao(f.db, itens, 1, param, 2, selecao);
    ASSERT_EQ(itens.RecordCount(), 1);
    EXPECT_EQ(itens.FieldByName(u"COD_PROD"_s).AsInteger(), 10);
}

// Saving ARROZ with FEIJÃO marked for copying replaces FEIJÃO's staged lists and ranges, gives it
// the same cost and margin, links it to the entry item and closes its own waiting item.
TEST(PrecificacaoSimilares, SaveCarriesThePricingToTheSimilarProduct)
{
    PrecificacaoDb f;
    agrupaSimilares(f);
    EstagioListasPreco e(f.db);
    // FEIJÃO's leftovers of a pricing never saved go.
    f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM_ALTPRECO (COD_EMP, COD_LSTPRC, COD_PROD,"
              " VR_VENDA) VALUES (1, 'L3', 20, 99)"_s);
    // The pair is the similar product and whether ARROZ's lists are copied to it.
    precificaArroz(f, e, {{20, true}});

    QSqlQuery l = f.db.exec(u"SELECT COD_LSTPRC, VR_VENDA, FLAG FROM VD_LISTAPRECO_ITEM_ALTPRECO"
                            " WHERE COD_EMP = 1 AND COD_PROD = 20 ORDER BY COD_LSTPRC"_s);
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.value(0).toString().trimmed(), u"L1"_s);
    EXPECT_DOUBLE_EQ(l.value(1).toDouble(), 15.18);
    EXPECT_EQ(l.value(2).toString().trimmed(), u"S"_s);
    // L1 is the one row left: the unsaved L3 row at 99 was cleared before the copy.
    EXPECT_FALSE(l.next());
    QSqlQuery r = f.db.exec(u"SELECT QTD_MIN, SEQ_ORIGINAL, FLAG_SIMILAR FROM"
                            " VD_LISTAPRECO_ITEMQTD_ALTPRECO WHERE COD_PROD = 20 ORDER BY"
                            " QTD_MIN"_s);
    int faixas = 0;
    while (r.next()) {
        ++faixas;
        // A copied range has no number of a live range, since 70 belongs to ARROZ. FLAG_SIMILAR
        // marks it as a copy, and the finalisation pairs it with FEIJÃO's own ranges by quantity.
        EXPECT_TRUE(r.value(1).isNull());
        EXPECT_EQ(r.value(2).toString().trimmed(), u"S"_s);
    }
    // The ranges from 10 and from 100 units; the one from 50 was deleted before the save. Counting
    // them keeps the loop's checks from passing on an empty result.
    EXPECT_EQ(faixas, 2);
    // The same cost and margin, the link to the entry item, and its own entry priced by it.
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_COMPRA FROM CE_PRODUTOS WHERE COD_PROD = 20"_s).toDouble(),
                     11.5);
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT LUCRO FROM CE_PRODUTOS WHERE COD_PROD = 20"_s).toDouble(),
                     20);
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM_SIMILARIDADE WHERE COD_EMP = 1 AND"
                      " COD_LANC = 1 AND ITEM_LANC = 1 AND COD_DIV_LANC = 1 AND COD_PROD_MOV = 10"
                      " AND COD_PROD_SIMIL = 20"_s)
                  .toInt(),
              1);
    QSqlQuery i = f.db.exec(u"SELECT FLAG, USUARIO_PRECIFICACAO, DT_PRECIFICACAO FROM"
                            " CE_MOVIM_ITEM WHERE LANC = 1 AND ITEM = 2"_s);
    // FEIJÃO's own item in entry 1 leaves the waiting list under the same user, so it is not
    // offered for pricing a second time.
    ASSERT_TRUE(i.next());
    EXPECT_TRUE(i.value(0).toString().trimmed().isEmpty());
    EXPECT_EQ(i.value(1).toString(), u"ANA"_s);
    EXPECT_FALSE(i.value(2).isNull());
    // The labels of a finalisation from this window also cover the similar product.
    EXPECT_EQ(ProdutosItensPrecificados(f.db, 1), QList<int>{10});
    // The extra argument adds the products linked by the save; without it the entry item's own
    // product is the one returned.
    EXPECT_EQ(ProdutosItensPrecificados(f.db, 1, true), (QList<int>{10, 20}));
}

// With false in the pair, the lists FEIJÃO already has saved are kept and nothing is copied over
// them. The cost and the link to the entry item are still written.
TEST(PrecificacaoSimilares, KeepingTheSimilarsOwnSavedPricingCopiesNothing)
{
    PrecificacaoDb f;
    agrupaSimilares(f);
    f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM_ALTPRECO (COD_EMP, COD_LSTPRC, COD_PROD,"
              " VR_VENDA, FLAG) VALUES (1, 'L3', 20, 9.9, 'S')"_s);
    EstagioListasPreco e(f.db);
    precificaArroz(f, e, {{20, false}});

    QSqlQuery l = f.db.exec(u"SELECT COD_LSTPRC, VR_VENDA FROM VD_LISTAPRECO_ITEM_ALTPRECO WHERE"
                            " COD_PROD = 20"_s);
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.value(0).toString().trimmed(), u"L3"_s);
    EXPECT_DOUBLE_EQ(l.value(1).toDouble(), 9.9);
    EXPECT_FALSE(l.next()) << "no duplicate of ARROZ's rows";
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD_ALTPRECO WHERE COD_PROD = 20"_s)
                  .toInt(),
              0);
    // The cost of the entry is carried over either way; the choice concerns the lists and ranges.
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_COMPRA FROM CE_PRODUTOS WHERE COD_PROD = 20"_s).toDouble(),
                     11.5);
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM_SIMILARIDADE"_s).toInt(), 1);
}

// The save needs the similar product as well, and another session has it reserved. The error must
// undo the whole save, including what concerns ARROZ itself.
TEST(PrecificacaoSimilares, ASimilarPricedInAnotherSessionRefusesTheSave)
{
    PrecificacaoDb f;
    agrupaSimilares(f);
    auto outra = f.t.openAnother();
    EstagioListasPreco dela(*outra);
    dela.Reserva(f.contexto(), 20);
    EstagioListasPreco e(f.db);
    try {
        // The helper reserves ARROZ without trouble; the refusal comes from the save, when it
        // reaches product 20.
        precificaArroz(f, e, {{20, true}});
        FAIL() << "a similar product priced elsewhere was overwritten";
    } catch (const Error &err) {
        EXPECT_TRUE(err.message().startsWith(u"O produto 20 está sendo precificado"_s));
    }
    EXPECT_FALSE(f.db.inTransaction());
    EXPECT_EQ(f.valor(u"SELECT FLAG FROM CE_MOVIM_ITEM WHERE LANC = 1 AND ITEM = 1"_s)
                  .toString()
                  .trimmed(),
              u"A"_s);
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM_SIMILARIDADE"_s).toInt(), 0);
    // Still the seeded cost of 6, not the 11.5 that the save would have carried over.
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_COMPRA FROM CE_PRODUTOS WHERE COD_PROD = 20"_s).toDouble(),
                     6);
}

// The copied ranges carry no live number, so the finalisation matches them to FEIJÃO's live ranges
// by list and minimum quantity: a match is updated in place, a live range without a copy is
// deleted, and a copy without a live range is inserted.
TEST(PrecificacaoSimilares, FinalisationPricesTheSimilarAndMatchesItsRangesByQuantity)
{
    PrecificacaoDb f;
    agrupaSimilares(f);
    // FEIJÃO's live L1 row and ranges: 10 units (kept and repriced), 50 units (the range ARROZ
    // deletes), 30 units (no copy: deleted); its L2 range is not touched.
    f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA) VALUES"
              " (1, 'L1', 20, 8), (1, 'L2', 20, 9)"_s);
    f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN,"
              " PERC_REAJUSTE, VLR_VENDA) VALUES (80, 1, 'L1', 20, 10, 2, 7.5),"
              " (81, 1, 'L1', 20, 50, 3, 7), (82, 1, 'L1', 20, 30, 4, 7.2),"
              " (83, 1, 'L2', 20, 10, 1, 8)"_s);
    EstagioListasPreco e(f.db);
    precificaArroz(f, e, {{20, true}});

    const auto r = FinalizaPrecificacao(f.db, LeParametrosPrecificacao(f.db), 1, u"ANA"_s, {});
    ASSERT_TRUE(r.concluida) << r.mensagem.toStdString();
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_VENDA FROM CE_PRODUTOS WHERE COD_PROD = 20"_s).toDouble(),
                     13.8);
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_LSTPRC = 'L1'"
                             " AND COD_PROD = 20"_s)
                         .toDouble(),
                     15.18);
    // The live L2 row goes too, because ARROZ has no staged row in L2 to copy.
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM WHERE COD_PROD = 20"_s).toInt(), 1)
        << "its live rows are replaced by the copy";
    QSqlQuery q = f.db.exec(u"SELECT SEQ, QTD_MIN, PERC_REAJUSTE, VLR_VENDA FROM"
                            " VD_LISTAPRECO_ITEMQTD WHERE COD_PROD = 20 ORDER BY COD_LSTPRC,"
                            " QTD_MIN"_s);
    struct Faixa {
        int seq;
        double qtdMin, reajuste, venda;
    };
    QList<Faixa> faixas;
    while (q.next())
        faixas.append({q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble(),
                       q.value(3).toDouble()});
    // What remains is 80, the new range from 100 units, and 83; 81 and 82 are gone.
    ASSERT_EQ(faixas.size(), 3);
    // The number is kept, so the row was updated and not replaced. Its readjustment went from 2 to
    // ARROZ's 5, and its price to 13.80 + 5 % = 14.49.
    EXPECT_EQ(faixas[0].seq, 80);
    EXPECT_DOUBLE_EQ(faixas[0].reajuste, 5);
    EXPECT_DOUBLE_EQ(faixas[0].venda, 14.49);
    EXPECT_DOUBLE_EQ(faixas[1].qtdMin, 100);
    EXPECT_DOUBLE_EQ(faixas[1].venda, 13.94);
    // Sorted last because the query orders by list first. The L2 range survives although the
    // product's L2 row was removed.
    EXPECT_EQ(faixas[2].seq, 83);
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD_ALTPRECO"_s).toInt(), 0);
}

// Here the save of ARROZ names no similar product; FEIJÃO has a saved pricing of its own in the
// same list. The deletion of ARROZ's 50-unit range still reaches it, but just where quantity and
// readjustment both match.
TEST(PrecificacaoSimilares, ARangeDeletedFromAProductGoesFromItsSimilarsPricedWithIt)
{
    PrecificacaoDb f;
    agrupaSimilares(f);
    // FEIJÃO priced on its own in L1, without ranges of its own in the staging; its live
    // 50-unit range matches the one ARROZ deletes.
    f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN,"
              " PERC_REAJUSTE, VLR_VENDA) VALUES (90, 1, 'L1', 20, 50, 3, 7),"
              " (91, 1, 'L1', 20, 50, 4, 7)"_s);
    f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM_ALTPRECO (COD_EMP, COD_LSTPRC, COD_PROD,"
              " VR_VENDA, FLAG) VALUES (1, 'L1', 20, 8, 'S')"_s);
    EstagioListasPreco e(f.db);
    // The helper deletes range 71, from 50 units at 3 %. Range 90 has those same values, while 91
    // differs in its 4 %.
    precificaArroz(f, e);
    const auto r = FinalizaPrecificacao(f.db, LeParametrosPrecificacao(f.db), 1, u"ANA"_s, {});
    ASSERT_TRUE(r.concluida) << r.mensagem.toStdString();
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD WHERE SEQ = 90"_s).toInt(), 0);
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD WHERE SEQ = 91"_s).toInt(), 1)
        << "another readjustment is another range";
}

// ARROZ gets a cost, stock and a waiting entry in branch 2. Pricing that entry may change branch
// 2's row and the list of branch 2, and nothing of branch 1 or of the company-wide product.
TEST(PrecificacaoFinalizacao, PerBranchTouchesOnlyTheBranchOfTheEntry)
{
    PrecificacaoDb f(0, "S");
    f.db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA, LUCRO,"
              " VR_VENDA) VALUES (1, 2, 10, 9.5, 10, 11.5)"_s);
    f.db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
              " (1, 2, 10, 20)"_s);
    f.db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, DATA, COD_DIV, COD_FORN, DOC, CFOP, TIPO)"
              " VALUES (1, 3, ?, 2, 5, 902, '1102', '1')"_s,
              {QDateTime(f.hoje, QTime())});
    // The branch of the physical stock is 2, as is the entry's division, so this item belongs to
    // the other branch than the seeded ones.
    f.db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, FLAG, VRUNIT,"
              " VR_TOTAL, VR_LV_CONTABIL, COD_FIL_EST_FISICO) VALUES"
              " (1, 3, 1, '10', 10, 'A', 10, 100, 100, 2)"_s);
    f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA,"
              " PERC_LUCRO) VALUES (1, 'L1', 10, 13.2, 10), (1, 'L2', 10, 12, 20)"_s);
    EstagioListasPreco e(f.db);
    ContextoEstagio ctx = f.contexto();
    // Reserving with branch 2 ties the staging to that branch's list, L2. The save further down
    // must be given the same branch.
    ctx.filial = 2;
    e.Reserva(ctx, 10);
    e.Estagia(10, 10, f.hoje);
    // Cost and price differ, so the base used by a list can be told from its result: L2 works on
    // the cost, and 20 % on 13.00 would give 15.60, not 12.00.
    e.DefineValoresEditados(10, 13, {});
    e.RecalculaListas();
    GravacaoPrecificacao g;
    g.empresa = 1;
    g.lanc = 3;
    g.item = 1;
    g.produto = 10;
    g.filial = 2;
    g.dataMovimento = f.hoje;
    g.custo = 10;
    g.lucro = 30;
    g.venda = 13;
    GravaPrecificacao(f.db, LeParametrosPrecificacao(f.db), g);
    e.Libera();

    const auto r = FinalizaPrecificacao(f.db, LeParametrosPrecificacao(f.db), 1, u"ANA"_s, {});
    ASSERT_TRUE(r.concluida) << r.mensagem.toStdString();
    // L1 belongs to branch 1 and keeps its old price.
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_LSTPRC = 'L1'"
                             " AND COD_PROD = 10"_s)
                         .toDouble(),
                     13.2);
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_LSTPRC = 'L2'"
                             " AND COD_PROD = 10"_s)
                         .toDouble(),
                     12); // on the cost: 10.00 + 20 %
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_VENDA FROM CE_PRODUTOS_FILIAL WHERE COD_FIL = 2 AND"
                             " COD_PROD = 10"_s)
                         .toDouble(),
                     13);
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_VENDA FROM CE_PRODUTOS_FILIAL WHERE COD_FIL = 1 AND"
                             " COD_PROD = 10"_s)
                         .toDouble(),
                     11);
    // With cost by branch on, the price goes to the branch row, and the product's general price
    // stays at 12.
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_VENDA FROM CE_PRODUTOS WHERE COD_PROD = 10"_s).toDouble(),
                     12);
}

// Checks both directions between the minimum price and the maximum discount on a list row, then a
// range price whose readjustment is not a whole percentage.
TEST(Precificacao, ListAndRangeValuesFromTypedPrices)
{
    PrecificacaoDb f;
    EstagioListasPreco e(f.db);
    e.Reserva(f.contexto(), 20);
    e.Estagia(20, 10, f.hoje);
    e.DefineValoresEditados(10, 100, u"KG"_s);
    ASSERT_TRUE(e.listas.Locate(u"COD_LSTPRC"_s, u"L1"_s));
    e.listas.Edit();
    e.listas.FieldByName(u"VR_VENDA"_s).SetAsFloat(100);
    e.listas.FieldByName(u"DESCONTO_MAXIMO"_s).SetAsFloat(5);
    // 100.00 less 5 % is 95.00. The call reads the price and discount from the open row, so both
    // must be set first.
    e.CalculaValorMinimo();
    EXPECT_DOUBLE_EQ(e.listas.FieldByName(u"VLR_MIN"_s).AsFloat(), 95.00);
    e.listas.FieldByName(u"VLR_MIN"_s).SetAsFloat(90);
    // The reverse: a minimum of 90.00 on 100.00 gives a discount of 10 %, which replaces the 5
    // typed before.
    e.CalculaDescontoMaximo();
    EXPECT_DOUBLE_EQ(e.listas.FieldByName(u"DESCONTO_MAXIMO"_s).AsFloat(), 10.00);
    e.listas.Post();
    // A range typed at 11.55 on a base of 10.00: 15.50 %, not a whole percentage.
    e.DefineValoresEditados(10, 10, u"KG"_s);
    e.AbreFaixas();
    e.faixas.Append();
    e.faixas.FieldByName(u"QTD_MIN"_s).SetAsFloat(5);
    e.faixas.FieldByName(u"VLR_VENDA"_s).SetAsFloat(11.55);
    e.FaixaVendaInformada();
    // (11.55 / 10.00 - 1) × 100 = 15.50. The base is the sale price set again just above, not the
    // 100 used for the list row.
    EXPECT_DOUBLE_EQ(e.faixas.FieldByName(u"PERC_REAJUSTE"_s).AsFloat(), 15.50);
    e.faixas.Post();
}
