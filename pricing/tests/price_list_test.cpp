/*
 * Checks price lists from the bare formulas up to the saved tables. ListaDb seeds two companies
 * and a sales data module whose header, item and range datasets hold edits in a cache. The rule
 * functions change the current row of those datasets, and GravaListaPreco then writes them
 * together with the list's weight in one transaction, or writes nothing and keeps the edits
 * pending. Tests therefore open a list with abre, edit, save, and read back with separate SQL. The
 * application context is process-wide state, so the fixture resets it at both ends.
 */
#include "pricing/price_list.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/product_helpers.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QSqlQuery>

#include <memory>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::db::Dataset;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

// --- The formulas, one table.

struct CasoFormula {
    const char *nome;
    // Computed while the table is being built, so a row that dereferences an empty optional would
    // break the test before the loop names it.
    double obtido;
    double esperado;
};

TEST(PriceFormation, ListRules)
{
    const ModoLista P = ModoLista::Percentual;
    const ModoLista V = ModoLista::Valor;
    // Percent mode multiplies and amount mode adds: 50 with 10 gives 55.00 or 60.00, and a
    // discount of 10 on 55 leaves 49.50 or 45.00. The last argument of vendaLista turns rounding
    // to the cent on; without it 10.005 + 1 stays 11.005. For products, type 0 is a markup on the
    // cost (10 × 1.25), type 1 a margin on the sale price (10 / 0.80) and type 2 a plain sum (10 +
    // 3).
    const CasoFormula casos[] = {
        {"percent, base 50, readjustment 10", vendaLista(P, 50, 10, true), 55.00},
        {"amount, base 50, readjustment 10", vendaLista(V, 50, 10, true), 60.00},
        {"readjustment 0", vendaLista(P, 50, 0, true), 50.00},
        {"amount on the cost keeps the cents", vendaLista(V, 10.005, 1, false), 11.005},
        {"discount 10 on 55.00 (percent)", valorMinimo(P, 55, 10), 49.50},
        {"discount 10 on 55.00 (amount)", valorMinimo(V, 55, 10), 45.00},
        // the kept share on half a cent: 100 − 98.76 and 1 − 0.9784 carry noise in doubles
        {"discount 98.76 on 5362.50 keeps 66.495", valorMinimo(P, 5362.50, 98.76), 66.50},
        {"discount 97.84 on 1531.25 keeps 33.075", valorMinimo(P, 1531.25, 97.84), 33.08},
        {"discount 94.20 on 7792.50 keeps 451.965", valorMinimo(P, 7792.50, 94.2), 451.97},
        {"discount 5 on 5362.50 keeps 5094.375", valorMinimo(P, 5362.50, 5), 5094.38},
        {"55.55 typed on 50.00", *reajustePorPreco(P, 55.55, 50), 11.10},
        {"55.55 typed on 50.00 (amount)", *reajustePorPreco(V, 55.55, 50), 5.55},
        {"range 10.56 on 10.00", *reajusteFaixa(10.56, 10), 5.60},
        {"range 5.60 on 10.00 gives 10.56 back", vendaFaixa(10, 5.60), 10.56},
        {"range minimum 9.05 on 10.00", *descontoPorMinimo(10, 9.05), 9.50},
        {"product type 0: 10.00 at 25", *precoVendaProduto(0, 10, 25), 12.50},
        {"product type 1: 10.00 at 80", *precoVendaProduto(1, 10, 80), 12.50},
        {"product type 2: 10.00 and 3", *precoVendaProduto(2, 10, 3), 13.00},
        {"product margin type 0", *percentualLucroProduto(0, 13, 10), 30.00},
        {"product margin type 1", *percentualLucroProduto(1, 12.5, 10), 80.00},
    };
    for (const CasoFormula &c : casos)
        EXPECT_DOUBLE_EQ(c.obtido, c.esperado) << c.nome;
    // Every division by a value that may be zero is guarded.
    EXPECT_FALSE(reajustePorPreco(P, 10, 0));
    // Empty means that no percentage exists, which lets a caller leave its field as it was instead
    // of storing an infinity.
    EXPECT_FALSE(reajusteFaixa(10, 0));
    EXPECT_FALSE(descontoPorMinimo(0, 5));
    EXPECT_FALSE(margemSobreCusto(10, 0));
    // Type 1 divides by the percentage itself, so here a percentage of zero is the dangerous
    // input, not the cost.
    EXPECT_FALSE(precoVendaProduto(1, 10, 0));
    // The stock helpers are the same rule.
    EXPECT_EQ(stock::precoVendaCalculado(1, 10, 30), precoVendaProduto(1, 10, 30));
    // EXPECT_EQ allows no tolerance, so the stock helpers must give exactly the same result as the
    // functions here, not just one equal to the cent.
    EXPECT_EQ(stock::percentualLucroCalculado(0, 13, 10), percentualLucroProduto(0, 13, 10));
}

TEST(PriceFormation, CommissionBands)
{
    // The minimum comes first. A zero counts as missing only when the other bound is filled in,
    // which is why 0 and 0 together are valid at the end.
    EXPECT_EQ(verificaFaixaComissao(5, 0), FaixaComissao::InformeMaxima);
    EXPECT_EQ(verificaFaixaComissao(0, 5), FaixaComissao::InformeMinima);
    EXPECT_EQ(verificaFaixaComissao(6, 5), FaixaComissao::MinimaMaiorQueMaxima);
    EXPECT_EQ(verificaFaixaComissao(5, 6), FaixaComissao::Valida);
    EXPECT_EQ(verificaFaixaComissao(0, 0), FaixaComissao::Valida);
}

namespace {

// Company 1: products 1 ARROZ (sale 20.00, cost 15.00, class 1), 2 FEIJAO (sale 10.00, cost
// 8.00, class 2) and 3 SAL (inactive); list "L1" with ARROZ at 50.00 (+10 %) and one range.
// Company 2 has a seller on "L2" and its own list "L2".
struct ListaDb {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    payables::registerPayablesSchema, pricing::registerPricingSchema}};
    // Held by pointer because it is created only after the context and the seed rows are in place,
    // and is destroyed before the context is reset.
    std::unique_ptr<sales::Tdm_venda> dm;
    tarvo::testing::ScriptedMessages boxes;

    // The argument goes into TIPO_CALC_VR_VENDA, which decides how a list reads its numbers: with
    // 0 the tests expect percentages, with 2 amounts.
    explicit ListaDb(int tipoCalc = 0)
    {
        // Whatever an earlier test left in this static context would otherwise leak into this one.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::Database &db = t.db();
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_CUSTOPORFILIAL) VALUES"
                " (?, 'N')"_s,
                {tipoCalc});
        // SAL shares class 1 with ARROZ and differs in INC_ICM 'N', so a selection by class 1 that
        // returns ARROZ alone also proves the filter on active products.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA,"
                " VR_VENDA, INC_ICM, CLASSE) VALUES (1, 1, 'ARROZ', 'FD', 15, 20, 'S', 1),"
                " (1, 2, 'FEIJAO', 'KG', 8, 10, 'S', 2), (1, 3, 'SAL', 'UN', 1, 2, 'N', 1)"_s);
        // Both lists carry a validity period because the audit line prints it. L2 belongs to
        // company 2, so company 1's queries should never count it.
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO,"
                " HAB_INC_AUTPROD, TIPO_ALTERACAO, TIPO_COMISSAO, DT_VIGENCIA_INICIO,"
                " DT_VIGENCIA_FINAL) VALUES (1, 'L1', 'LISTA UM', 'S', 'N', 0, 0, ?, ?),"
                " (2, 'L2', 'OUTRA', 'S', 'N', 0, 0, ?, ?)"_s,
                {QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2026, 12, 31), QTime()),
                 QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2026, 12, 31), QTime())});
        // The item has a standard value of its own, 50, while the product sells at 20. Tests that
        // edit L1 compute from 50, those that create items compute from 20. With no discount the
        // minimum equals the price, 55.
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_CUSTO_ATUAL,"
                " PERC_LUCRO, VR_VENDA, VLR_MIN, DESCONTO_MAXIMO) VALUES"
                " (1, 'L1', 1, 50, 10, 55, 55, 0)"_s);
        // SEQ 7 is given explicitly so that the number handed out by a later save can be
        // predicted: 8.
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN,"
                " QTD_MAX, PERC_REAJUSTE, VLR_VENDA, PERC_DESCONTO) VALUES"
                " (7, 1, 'L1', 1, 10, 20, 5, 52.5, 1)"_s);
        // This seller is what makes the code L2 undeletable in the deletion test, even for company
        // 1.
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, COD_LSTPRC) VALUES"
                " (2, 1, 'JOAO', 'L2')"_s);
        // Comes last, when the context and the rows that the module may read are complete.
        dm = std::make_unique<sales::Tdm_venda>(db);
    }
    ~ListaDb()
    {
        // The module goes first, while its context still exists; the database t outlives both
        // because members are destroyed after this body.
        dm.reset();
        db::TRyApplicationContext::ResetForTesting();
    }

    db::Database &db() { return t.db(); }
    QVariant valor(const QString &sql, const QVariantList &params = {})
    {
        return db().scalar(sql, params);
    }
    // Opens the list's header and all its items and ranges, as Alterar does.
    void abre(const QString &codigo)
    {
        Dataset &cab = dm->adodtsListaPreco;
        // The header set is opened by company alone, so it can hold several lists and Locate has
        // to choose the row that contexto reads. The parameter must be set before Open.
        cab.ParamByName(u"COD_EMP"_s).SetValue(1);
        cab.Open();
        cab.Locate(u"COD_LSTPRC"_s, codigo);
        dm->AbreItensListaPreco(codigo, 0, {});
    }
    // Reads the parameters and the current header row at the moment of the call, so call it after
    // abre or after the header fields are set.
    ContextoLista contexto() { return LeContextoLista(db(), 1, dm->adodtsListaPreco); }
};

double num(const Dataset &d, const char *name)
{
    return d.FieldByName(QString::fromLatin1(name)).AsFloat();
}

} // namespace

// The item rules on the window's item set: the flags decide, a zero standard value is safe.
TEST(PriceListRules, ItemRowRules)
{
    ListaDb f;
    f.abre(u"L1"_s);
    Dataset &itens = f.dm->adodtsListaPrecoItem;
    ContextoLista ctx = f.contexto();
    // The rules write to the current row only while it is being edited; the end of this test shows
    // that they do nothing otherwise.
    itens.Edit();
    itens.FieldByName(u"VR_VENDA"_s).SetAsFloat(55.55);
    // Works backwards from the typed price: (55.55 − 50) / 50 = 11.10 %.
    RegraReajustePorPreco(itens, ctx, OpcoesReajuste());
    EXPECT_DOUBLE_EQ(num(itens, "PERC_LUCRO"), 11.10);

    itens.FieldByName(u"DESCONTO_MAXIMO"_s).SetAsFloat(10);
    itens.FieldByName(u"PERC_LUCRO"_s).SetAsFloat(10);
    // One call sets both the price and the minimum that depends on it: 50 plus 10 % is 55.00, and
    // 55.00 less 10 % is 49.50.
    RegraPrecoVenda(itens, ctx, OpcoesReajuste());
    EXPECT_DOUBLE_EQ(num(itens, "VR_VENDA"), 55.00);
    EXPECT_DOUBLE_EQ(num(itens, "VLR_MIN"), 49.50);

    // With the readjustment and discount options off the price stays and the minimum is it.
    OpcoesReajuste desligadas;
    desligadas.reajuste = false;
    desligadas.descontoMaximo = false;
    // With the option on, 20 % would give 60.00, so a price still at 55.00 proves that the flag
    // was respected.
    itens.FieldByName(u"PERC_LUCRO"_s).SetAsFloat(20);
    RegraPrecoVenda(itens, ctx, desligadas);
    EXPECT_DOUBLE_EQ(num(itens, "VR_VENDA"), 55.00);
    // The row still holds a discount of 10, but with that option off it is ignored and the minimum
    // is the full price.
    RegraValorMinimo(itens, ctx, desligadas);
    EXPECT_DOUBLE_EQ(num(itens, "VLR_MIN"), 55.00);

    // A zero standard value leaves the readjustment as it was.
    itens.FieldByName(u"VR_CUSTO_ATUAL"_s).SetAsFloat(0);
    itens.FieldByName(u"PERC_LUCRO"_s).SetAsFloat(7);
    // The stored percentage 7 matches neither 12 nor 0, so any attempt to recalculate it would be
    // visible.
    itens.FieldByName(u"VR_VENDA"_s).SetAsFloat(12);
    RegraReajustePorPreco(itens, ctx, OpcoesReajuste());
    EXPECT_DOUBLE_EQ(num(itens, "PERC_LUCRO"), 7.0);
    // Returns the row to its stored values and leaves the edit state, which the last check needs.
    itens.Cancel();
    // Nothing happens in browse state.
    RegraPrecoVenda(itens, ctx, OpcoesReajuste());
    EXPECT_DOUBLE_EQ(num(itens, "VR_VENDA"), 55.00);
}

TEST(PriceListRules, AmountModeItemRules)
{
    // Type 2 makes the same seed row mean something else: its 10 is now an amount, so 50 + 10 =
    // 60.00, less a discount of 10 leaves 50.00, and 55.55 typed gives back 5.55.
    ListaDb f(2);
    f.abre(u"L1"_s);
    Dataset &itens = f.dm->adodtsListaPrecoItem;
    const ContextoLista ctx = f.contexto();
    itens.Edit();
    itens.FieldByName(u"DESCONTO_MAXIMO"_s).SetAsFloat(10);
    RegraPrecoVenda(itens, ctx, OpcoesReajuste());
    EXPECT_DOUBLE_EQ(num(itens, "VR_VENDA"), 60.00);
    EXPECT_DOUBLE_EQ(num(itens, "VLR_MIN"), 50.00);
    itens.FieldByName(u"VR_VENDA"_s).SetAsFloat(55.55);
    RegraReajustePorPreco(itens, ctx, OpcoesReajuste());
    EXPECT_DOUBLE_EQ(num(itens, "PERC_LUCRO"), 5.55);
}

// A typed range price keeps its value through the next recalculation.
TEST(PriceListRules, RangeTypedPriceIsKept)
{
    ListaDb f;
    f.abre(u"L1"_s);
    Dataset &faixas = f.dm->adodtsLstPrcItmQtd;
    // The steps below edit the current range row, so exactly one must have been loaded.
    ASSERT_EQ(faixas.RecordCount(), 1);
    // The range was inserted without a unit; this one is the product's.
    EXPECT_EQ(faixas.FieldByName(u"UNID"_s).AsString(), u"FD"_s);
    faixas.Edit();
    faixas.FieldByName(u"VLR_VENDA"_s).SetAsFloat(10.56);
    // The standard value, 10, is passed in by the caller. (10.56 − 10) / 10 gives 5.60 %, and
    // applying 5.60 % to 10 gives 10.56 again, so the two handlers can follow each other without
    // moving the typed price.
    FaixaVendaInformada(faixas, 10);
    EXPECT_DOUBLE_EQ(num(faixas, "PERC_REAJUSTE"), 5.60);
    FaixaReajusteInformado(faixas, 10);
    EXPECT_DOUBLE_EQ(num(faixas, "VLR_VENDA"), 10.56);
    FaixaMinimoInformado(faixas, 9.05);
    EXPECT_DOUBLE_EQ(num(faixas, "PERC_DESCONTO"), 14.30); // 9.05 of 10.56 is 85.70 %
    FaixaVendaInformada(faixas, 0);                        // no standard value: unchanged
    EXPECT_DOUBLE_EQ(num(faixas, "PERC_REAJUSTE"), 5.60);
    faixas.Cancel();
}

TEST(PriceListRules, HeaderChecks)
{
    ListaDb f;
    Dataset &cab = f.dm->adodtsListaPreco;
    cab.ParamByName(u"COD_EMP"_s).SetValue(1);
    cab.Open();
    // A new row with nothing typed is the starting point: the first case prepares nothing and is
    // refused for the missing code.
    cab.Append();
    struct Caso {
        // Changes the shared header row just before the check, and its changes stay for the cases
        // that follow.
        std::function<void()> prepara;
        // Passed on as the sign of a new list. It matters for the code length: the five characters
        // of NOVA1 are refused with true and let through with false.
        bool nova;
        const char *mensagem;
        const char *tipo;
    };
    const auto set = [&cab](const char *campo, const QVariant &v) {
        cab.FieldByName(QString::fromLatin1(campo)).SetValue(v);
    };
    const QDateTime jan(QDate(2026, 1, 1), QTime());
    const QDateTime dez(QDate(2026, 12, 31), QTime());
    // The cases build on each other, so their order counts: each one mends what the previous one
    // was refused for and exposes the next check. The code is too long from the second case on,
    // yet that refusal appears only once dates and automatic inclusion are in order, so the length
    // is checked after them. Setting PERCREAJUSTEPADRAO alone is enough to satisfy the automatic
    // inclusion.
    const Caso casos[] = {
        {[] {}, true, "Informe o código da Lista de Preço", "I"},
        {[&] { set("COD_LSTPRC", u"NOVA1"_s); }, true, "Informe a descrição da Lista de Preço",
         "I"},
        {[&] {
             set("DESCRICAO", u"NOVA"_s);
             set("DT_VIGENCIA_INICIO", dez);
             set("DT_VIGENCIA_FINAL", jan);
         },
         true, "Data inicial é maior que a Data final", "I"},
        {[&] { set("DT_VIGENCIA_INICIO", QVariant()); }, true, "Informe a data inicial da vigência",
         "I"},
        {[&] {
             set("DT_VIGENCIA_INICIO", jan);
             set("DT_VIGENCIA_FINAL", QVariant());
         },
         true, "Informe a data final da vigência", "I"},
        {[&] {
             set("DT_VIGENCIA_FINAL", dez);
             set("HAB_INC_AUTPROD", u"S"_s);
         },
         true, "Informe os dados da inclusão automática de produtos!", "I"},
        {[&] { set("PERCREAJUSTEPADRAO", 5); }, true,
         "Não é permitido salvar lista de preço com código contendo mais do que 4 caracteres!",
         "E"},
        {[&] {
             set("TIPO_COMISSAO", 1);
             set("COMISSAO_MIN", 5);
             set("COMISSAO_MAX", 0);
         },
         false, "Informe a comissão máxima!", "I"},
        {[&] {
             set("COMISSAO_MIN", 6);
             set("COMISSAO_MAX", 5);
         },
         false, "A comissão mínima não pode ser maior que a comissão máxima!", "I"},
        {[&] { set("COMISSAO_MAX", 6); }, false, "", "I"},
    };
    for (const Caso &c : casos) {
        c.prepara();
        const RecusaLista r = ValidaCabecalhoLista(cab, c.nova);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        // An accepted header has an empty message, and its type is then not compared.
        if (r.recusado()) {
            EXPECT_EQ(r.tipo, QString::fromLatin1(c.tipo)) << c.mensagem;
        }
    }
    cab.Cancel();
}

TEST(PriceListRules, CreationFillsTheNewListFromTheActiveProducts)
{
    struct Caso {
        int tipoCalc;
        double reajuste, desconto;
        double venda, minimo;
    };
    // Both start from ARROZ's sale price of 20.00. In percent mode, 20 plus 5 % is 21.00 and 10 %
    // off leaves 18.90; in amount mode, 20 + 5 = 25.00 and 25 − 2 = 23.00.
    for (const Caso c : {Caso{0, 5, 10, 21.00, 18.90}, Caso{2, 5, 2, 25.00, 23.00}}) {
        // A new database for each case, because the mode comes from a parameter row that is
        // written when the fixture is built.
        ListaDb f(c.tipoCalc);
        Dataset &cab = f.dm->adodtsListaPreco;
        cab.ParamByName(u"COD_EMP"_s).SetValue(1);
        cab.Open();
        cab.Append();
        cab.FieldByName(u"COD_LSTPRC"_s).SetValue(u"N1"_s);
        cab.FieldByName(u"TIPO_ALTERACAO"_s).SetValue(0);
        cab.FieldByName(u"TIPO_COMISSAO"_s).SetValue(0);
        // N1 has no stored items, so this opens an empty item set for CriaItensLista to fill.
        f.dm->AbreItensListaPreco(u"N1"_s, 0, {});
        const ContextoLista ctx = f.contexto();
        FiltroProdutos filtro;
        filtro.classe = 1;
        const QList<ProdutoSelecionado> produtos = SelecionaProdutosCriacao(f.db(), ctx, filtro);
        ASSERT_EQ(produtos.size(), 1); // ARROZ; SAL is inactive, FEIJAO of another class
        ValoresOpcao v;
        v.reajuste = c.reajuste;
        v.descontoMaximo = c.desconto;
        v.comissao = 3;
        Dataset &itens = f.dm->adodtsListaPrecoItem;
        // Returns the number of items created and leaves the set on the new row, which the lines
        // below read without moving.
        EXPECT_EQ(CriaItensLista(itens, u"N1"_s, ctx, produtos, v), 1);
        // The standard value comes from the product's sale price, not from its cost of 15.00.
        EXPECT_DOUBLE_EQ(num(itens, "VR_CUSTO_ATUAL"), 20.00);
        EXPECT_DOUBLE_EQ(num(itens, "VR_VENDA"), c.venda);
        EXPECT_DOUBLE_EQ(num(itens, "VLR_MIN"), c.minimo);
        EXPECT_DOUBLE_EQ(num(itens, "PER_COMISSAO"), 3.0);
        EXPECT_EQ(itens.FieldByName(u"ATIVO"_s).AsString(), u"S"_s);
        EXPECT_EQ(itens.FieldByName(u"DESTAQUE"_s).AsString(), u"N"_s);
        // Nothing is written before the save.
        EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM"_s).toInt(), 1);
        filtro.classe = 99;
        EXPECT_TRUE(SelecionaProdutosCriacao(f.db(), ctx, filtro).isEmpty());
    }
}

TEST(PriceListRules, ReadjustingOnlyTheDiscountKeepsThePrices)
{
    ListaDb f;
    f.abre(u"L1"_s);
    OpcoesReajuste op;
    // descontoMaximo is the one option of this group left on, so the only figures that may move
    // are the discount and the minimum that follows from it.
    op.reajuste = op.comissao = op.comissaoMin = op.comissaoMax = false;
    ValoresOpcao v;
    v.descontoMaximo = 3;
    v.reajuste = 99; // unchecked: ignored
    Dataset &itens = f.dm->adodtsListaPrecoItem;
    // The price stays at 55.00, and 3 % off gives a minimum of 53.35.
    ReajustaItensLista(f.db(), itens, f.dm->adodtsLstPrcItmQtd, f.contexto(), op, v);
    itens.First();
    EXPECT_DOUBLE_EQ(num(itens, "PERC_LUCRO"), 10.0);
    EXPECT_DOUBLE_EQ(num(itens, "VR_VENDA"), 55.0);
    EXPECT_DOUBLE_EQ(num(itens, "DESCONTO_MAXIMO"), 3.0);
    EXPECT_DOUBLE_EQ(num(itens, "VLR_MIN"), 53.35);
}

TEST(PriceListRules, UpdateOffersOnlyProductsOutsideTheList)
{
    ListaDb f;
    f.abre(u"L1"_s);
    const ContextoLista ctx = f.contexto();
    Dataset &itens = f.dm->adodtsListaPrecoItem;
    // Takes the item set as well as the database, because products added in the window are not
    // stored yet. Of the three products ARROZ is in the list and SAL is inactive, which leaves
    // FEIJAO.
    QList<ProdutoSelecionado> fora = SelecionaProdutosForaLista(f.db(), ctx, u"L1"_s, itens, {});
    ASSERT_EQ(fora.size(), 1);
    EXPECT_EQ(fora.first().codigo, 2);
    ValoresOpcao v;
    v.reajuste = 10;
    // FEIJAO sells at 10.00, so 10 % more gives 11.00; without a discount the minimum is the same.
    EXPECT_EQ(AdicionaProdutosLista(itens, u"L1"_s, ctx, fora, v), 1);
    EXPECT_DOUBLE_EQ(num(itens, "VR_VENDA"), 11.0);
    EXPECT_DOUBLE_EQ(num(itens, "VLR_MIN"), 11.0);
    // The cached item counts as held.
    EXPECT_TRUE(SelecionaProdutosForaLista(f.db(), ctx, u"L1"_s, itens, {}).isEmpty());
}

// Salvar writes header, items, ranges and weight together.
TEST(PriceListSave, WritesEverythingInOneTransaction)
{
    ListaDb f;
    f.abre(u"L1"_s);
    Dataset &cab = f.dm->adodtsListaPreco;
    Dataset &itens = f.dm->adodtsListaPrecoItem;
    Dataset &faixas = f.dm->adodtsLstPrcItmQtd;
    // The save checks this user's rights on the menu entry and throws when the row is missing, as
    // a later test shows.
    f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Vendas', 10, 1, 'S', 'S', 'S')"_s);
    cab.Edit();
    cab.FieldByName(u"DESCRICAO"_s).SetValue(u"LISTA ALTERADA"_s);
    // The product is written out by hand with FEIJAO's code, sale price and cost, instead of going
    // through the selection.
    AdicionaProdutosLista(itens, u"L1"_s, f.contexto(), {ProdutoSelecionado{2, {}, {}, 10, 8}},
                          ValoresOpcao{});
    // Neither SEQ, company nor list code is filled in: the save has to supply them, and the query
    // below reads all three back.
    faixas.Append();
    faixas.FieldByName(u"COD_PROD"_s).SetValue(2);
    faixas.FieldByName(u"QTD_MIN"_s).SetAsFloat(1);
    faixas.FieldByName(u"VLR_VENDA"_s).SetAsFloat(9.5);
    faixas.Post();
    // The item removed in the window takes its ranges at the save, not before.
    itens.Locate(u"COD_PROD"_s, 1);
    itens.Delete();
    // Like the Delete before it, this touches only cached rows; the stored range 7 is still
    // counted on the next line.
    ExcluiFaixasDoItem(faixas, 1);
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD WHERE SEQ = 7"_s).toInt(), 1);

    // The last value is the list's weight, which no dataset carries; it has a table of its own.
    GravaListaPreco(f.db(), {cab, itens, faixas, 1, 1, 2.5});
    EXPECT_EQ(f.valor(u"SELECT DESCRICAO FROM VD_LISTAPRECO WHERE COD_LSTPRC = 'L1'"_s).toString(),
              u"LISTA ALTERADA"_s);
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1"_s).toInt(), 1);
    EXPECT_EQ(f.valor(u"SELECT COD_PROD FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1"_s).toInt(), 2);
    QSqlQuery q = f.db().exec(u"SELECT SEQ, COD_EMP, COD_LSTPRC, COD_PROD FROM"
                              " VD_LISTAPRECO_ITEMQTD"_s);
    ASSERT_TRUE(q.next());
    // The new range gets 8, the number after the seeded 7, although range 7 is deleted by the same
    // save.
    EXPECT_EQ(q.value(0).toInt(), 8);
    EXPECT_EQ(q.value(1).toInt(), 1);
    // Trimmed so that a code that comes back padded with blanks still compares equal.
    EXPECT_EQ(q.value(2).toString().trimmed(), u"L1"_s);
    EXPECT_EQ(q.value(3).toInt(), 2);
    EXPECT_FALSE(q.next());
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT PESO FROM VD_LISTAPRECO_BLOQ_PESO"_s).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(PesoLista(f.db(), 1, u"L1"_s), 2.5);

    // A zero weight removes the row at the next save.
    cab.Edit();
    GravaListaPreco(f.db(), {cab, itens, faixas, 1, 1, 0});
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_BLOQ_PESO"_s).toInt(), 0);
}

// A failure writing the ranges leaves header and items as they were in the database and every
// change pending in the datasets, so that the save can run again.
TEST(PriceListSave, FailureWritingTheRangesKeepsEverything)
{
    ListaDb f;
    f.abre(u"L1"_s);
    f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Vendas', 10, 1, 'S', 'S', 'S')"_s);
    // Occupies number 50 in another company's list. SEQ must be unique in the whole table, not
    // within a list, so the range added below collides with it.
    f.db().exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD) VALUES"
                " (50, 2, 'L2', 1)"_s);
    Dataset &cab = f.dm->adodtsListaPreco;
    Dataset &itens = f.dm->adodtsListaPrecoItem;
    Dataset &faixas = f.dm->adodtsLstPrcItmQtd;
    cab.Edit();
    cab.FieldByName(u"DESCRICAO"_s).SetValue(u"NAO GRAVA"_s);
    itens.Edit();
    // A valid item change, so that the rollback also has to cover a part that could have been
    // saved on its own.
    itens.FieldByName(u"VR_VENDA"_s).SetAsFloat(77);
    itens.Post();
    faixas.Append();
    faixas.FieldByName(u"SEQ"_s).SetValue(50); // taken by another list's range
    faixas.FieldByName(u"COD_PROD"_s).SetValue(1);
    faixas.Post();

    try {
        GravaListaPreco(f.db(), {cab, itens, faixas, 1, 1, 0});
        FAIL() << "the save should fail";
    } catch (const Error &e) {
        // Only the prefix is compared: it names the part of the save that failed, and the text
        // after it comes from the underlying error.
        EXPECT_TRUE(e.message().startsWith(
            u"Erro ao salvar quantidade de itens da lista de preço. Msg Org: "_s))
            << e.what();
    }
    EXPECT_EQ(f.valor(u"SELECT DESCRICAO FROM VD_LISTAPRECO WHERE COD_EMP = 1"_s).toString(),
              u"LISTA UM"_s);
    EXPECT_DOUBLE_EQ(
        f.valor(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1"_s).toDouble(), 55.0);
    // The header must still be in edit state with the typed text, otherwise a second attempt would
    // have nothing to write.
    EXPECT_EQ(cab.State(), db::DatasetState::Edit);
    EXPECT_EQ(cab.FieldByName(u"DESCRICAO"_s).AsString(), u"NAO GRAVA"_s);
    EXPECT_TRUE(itens.UpdatesPending());
    EXPECT_TRUE(faixas.UpdatesPending());

    // Mended, the same save goes through.
    faixas.Locate(u"SEQ"_s, 50);
    faixas.Edit();
    // An empty SEQ asks the save for a free number, as for any new range.
    faixas.FieldByName(u"SEQ"_s).Clear();
    faixas.Post();
    // Nothing was typed again for the header or the item, so the values read below prove that the
    // failed attempt lost no change.
    GravaListaPreco(f.db(), {cab, itens, faixas, 1, 1, 0});
    EXPECT_EQ(f.valor(u"SELECT DESCRICAO FROM VD_LISTAPRECO WHERE COD_EMP = 1"_s).toString(),
              u"NAO GRAVA"_s);
    EXPECT_DOUBLE_EQ(
        f.valor(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1"_s).toDouble(), 77.0);
}

namespace {

// L1 with three items; the user holds the list's rights.
void tresItens(ListaDb &f)
{
    // Without this right the saves in the tests that use this helper would throw before any price
    // was written.
    f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Vendas', 10, 1, 'S', 'S', 'S')"_s);
    // Company 2's item has the same product code as the first item of L1, so an UPDATE without the
    // company in its condition would change it too.
    f.db().exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_CUSTO_ATUAL,"
                " PERC_LUCRO, VR_VENDA, VLR_MIN, DESCONTO_MAXIMO) VALUES"
                " (1, 'L1', 2, 10, 10, 11, 11, 0), (1, 'L1', 3, 2, 10, 2.2, 2.2, 0),"
                " (2, 'L2', 1, 50, 10, 55, 55, 0)"_s);
}

// Reopens L1 as Alterar does and edits every item's prices in the cache, as the grid does:
// the i-th item gets base + i + 0.1234 and its minimum base + i.
void editaPrecos(ListaDb &f, double base)
{
    Dataset &cab = f.dm->adodtsListaPreco;
    Dataset &itens = f.dm->adodtsListaPrecoItem;
    // The header may still be open from the round before; closing it makes abre read the stored
    // rows again.
    cab.Close();
    f.abre(u"L1"_s);
    int i = 0;
    for (itens.First(); !itens.Eof(); itens.Next(), ++i) {
        itens.Edit();
        // Four decimals, so that a save that cut prices to the cent would be noticed. With base 20
        // the items get 20.1234, 21.1234 and 22.1234.
        itens.FieldByName(u"VR_VENDA"_s).SetAsFloat(base + i + 0.1234);
        itens.FieldByName(u"VLR_MIN"_s).SetAsFloat(base + i);
        itens.Post();
    }
    // Leaves the header in the edit state in which the save is called.
    cab.Edit();
}

// Adds up runs, not statements, because one recorded statement can stand for several executions.
// The blank that ends the prefix keeps VD_LISTAPRECO_ITEMQTD out of the count.
int atualizacoesDeItens(const db::StatementRecorder &gravador)
{
    int runs = 0;
    for (const db::RecordedStatement &s : gravador.statements())
        if (s.sql.startsWith(u"UPDATE VD_LISTAPRECO_ITEM "_s))
            runs += s.runs;
    return runs;
}

} // namespace

// Every item's price edited in the cache reaches the table at the save, read back by a query
// of its own; edits that leave a round's values as they were write nothing.
TEST(PriceListSave, EditedPricesOfEveryItemAreWritten)
{
    ListaDb f;
    tresItens(f);
    struct Rodada {
        double base;
        int pendentes; // items the edits changed, one UPDATE each
    };
    // The third round types the values of the second again. The rows are edited and posted, yet
    // they equal what was read, so neither a pending change nor an UPDATE may result.
    for (const Rodada r : {Rodada{20, 3}, Rodada{21, 3}, Rodada{21, 0}}) {
        editaPrecos(f, r.base);
        Dataset &itens = f.dm->adodtsListaPrecoItem;
        EXPECT_EQ(itens.ChangeCount(), r.pendentes) << r.base;
        db::StatementRecorder gravador;
        // Attached only around the save, so the statements that reopened the list are not
        // recorded. The recorder is a local of this loop and must be detached before it goes out
        // of scope.
        f.db().setStatementRecorder(&gravador);
        GravaListaPreco(f.db(), {f.dm->adodtsListaPreco, itens, f.dm->adodtsLstPrcItmQtd, 1, 1, 0});
        f.db().setStatementRecorder(nullptr);
        EXPECT_EQ(atualizacoesDeItens(gravador), r.pendentes) << r.base;
        EXPECT_FALSE(itens.UpdatesPending());

        QSqlQuery q = f.db().exec(u"SELECT COD_PROD, VR_VENDA, VLR_MIN FROM VD_LISTAPRECO_ITEM"
                                  " WHERE COD_EMP = 1 AND COD_LSTPRC = 'L1' ORDER BY COD_PROD"_s);
        for (int produto = 1; produto <= 3; ++produto) {
            ASSERT_TRUE(q.next()) << r.base;
            EXPECT_EQ(q.value(0).toInt(), produto);
            // Assumes that the item set was walked in product order: product 1 got base + 0,
            // product 3 got base + 2.
            EXPECT_DOUBLE_EQ(q.value(1).toDouble(), r.base + produto - 1 + 0.1234) << r.base;
            EXPECT_DOUBLE_EQ(q.value(2).toDouble(), r.base + produto - 1) << r.base;
        }
        EXPECT_FALSE(q.next());
    }
    // Another company's item of the same product is left alone.
    EXPECT_DOUBLE_EQ(
        f.valor(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 2"_s).toDouble(), 55.0);
}

// An edited item that another user removed before the save matches no row: the save fails,
// writes none of the other prices and keeps every change pending.
TEST(PriceListSave, AnEditedItemRemovedMeanwhileFailsTheSave)
{
    ListaDb f;
    tresItens(f);
    // The edits come before the deletion, so the cache still holds product 2 when its row
    // disappears from the table.
    editaPrecos(f, 30);
    f.db().exec(u"DELETE FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1 AND COD_LSTPRC = 'L1' AND"
                " COD_PROD = 2"_s);
    Dataset &itens = f.dm->adodtsListaPrecoItem;
    try {
        GravaListaPreco(f.db(), {f.dm->adodtsListaPreco, itens, f.dm->adodtsLstPrcItmQtd, 1, 1, 0});
        FAIL() << "the save should fail";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(u"Erro ao salvar itens da lista de preço. Msg Org: O"
                                           " registro não foi encontrado na tabela"
                                           " VD_LISTAPRECO_ITEM"_s))
            << e.what();
    }
    // All three stay pending, including any whose UPDATE had already run when the missing row was
    // met.
    EXPECT_EQ(itens.ChangeCount(), 3);
    // 55.0 and 2.2 are the seeded prices: product 1 comes before the missing row and product 3
    // after it, and neither may keep a new price.
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1 AND"
                             " COD_PROD = 1"_s)
                         .toDouble(),
                     55.0);
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1 AND"
                             " COD_PROD = 3"_s)
                         .toDouble(),
                     2.2);
}

// Two users saving new ranges at once, each on a connection of their own, never receive the
// same range number: both saves go through and every range keeps a number of its own.
TEST(PriceListSave, TwoConnectionsSavingRangesNeverShareASeq)
{
    ListaDb f;
    f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Vendas', 10, 1, 'S', 'S', 'S')"_s);
    // A second list lets each user save a header of its own, so the range numbers are what the two
    // compete for.
    f.db().exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO,"
                " HAB_INC_AUTPROD, TIPO_ALTERACAO, TIPO_COMISSAO) VALUES"
                " (1, 'L3', 'LISTA TRES', 'S', 'N', 0, 0)"_s);
    constexpr int savesPerUser = 8;
    const QString lists[2] = {u"L1"_s, u"L3"_s};
    onTwoWorkstations(f.t, u"user"_s, [&](int index, db::Database &db) {
        // Each workstation builds its own data module on its own connection; f.dm belongs to the
        // fixture's connection and is not touched here.
        sales::Tdm_venda dm(db);
        Dataset &cab = dm.adodtsListaPreco;
        Dataset &faixas = dm.adodtsLstPrcItmQtd;
        cab.ParamByName(u"COD_EMP"_s).SetValue(1);
        for (int i = 0; i < savesPerUser; ++i) {
            // Reads the header again in each round, so that every save starts from the stored
            // state and not from the cache of the previous one.
            cab.Close();
            cab.Open();
            cab.Locate(u"COD_LSTPRC"_s, lists[index]);
            dm.AbreItensListaPreco(lists[index], 0, {});
            cab.Edit();
            // SEQ is left empty on purpose: the number has to be given out inside the save, where
            // the two connections meet.
            faixas.Append();
            faixas.FieldByName(u"COD_PROD"_s).SetValue(2);
            faixas.FieldByName(u"QTD_MIN"_s).SetAsFloat(100 + i);
            faixas.Post();
            GravaListaPreco(db, {cab, dm.adodtsListaPrecoItem, faixas, 1, 1, 0});
        }
    });

    QSet<int> seqs;
    QSqlQuery q = f.db().exec(u"SELECT SEQ FROM VD_LISTAPRECO_ITEMQTD"_s);
    int rows = 0;
    while (q.next()) {
        seqs.insert(q.value(0).toInt());
        ++rows;
    }
    // The seeded range plus eight from each user, 17 in all.
    EXPECT_EQ(rows, 1 + 2 * savesPerUser);
    // The set drops duplicates, so two ranges with the same number would make it smaller than the
    // row count.
    EXPECT_EQ(seqs.size(), rows);
    // Product 2 leaves out the seeded range, which belongs to product 1.
    for (const QString &lista : lists)
        EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD WHERE COD_EMP = 1 AND"
                          " COD_LSTPRC = ? AND COD_PROD = 2"_s,
                          {lista})
                      .toInt(),
                  savesPerUser);
}

TEST(PriceListSave, WithoutTheRightNothingIsWritten)
{
    ListaDb f;
    f.abre(u"L1"_s);
    Dataset &cab = f.dm->adodtsListaPreco;
    cab.Edit();
    cab.FieldByName(u"DESCRICAO"_s).SetValue(u"SEM DIREITO"_s);
    // The fixture grants no menu right by itself, so the save must throw, and the description read
    // afterwards must be the seeded one.
    EXPECT_THROW(GravaListaPreco(
                     f.db(), {cab, f.dm->adodtsListaPrecoItem, f.dm->adodtsLstPrcItmQtd, 1, 1, 0}),
                 Error);
    EXPECT_EQ(f.valor(u"SELECT DESCRICAO FROM VD_LISTAPRECO WHERE COD_EMP = 1"_s).toString(),
              u"LISTA UM"_s);
}

TEST(PriceListDelete, AListInUseIsNotDeleted)
{
    ListaDb f;
    // A seller of company 2 names L2: company 1's own L2 is refused too (matched by code).
    f.db().exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO) VALUES"
                " (1, 'L2', 'DUAS')"_s);
    // The check returns a message and a type instead of throwing. A link to a seller gives type E,
    // the link from the movement parameters further down gives type I.
    RecusaLista r = VerificaVinculosLista(f.db(), 1, u"L2"_s);
    EXPECT_EQ(r.mensagem,
              u"Não é possível excluir a lista de preços L2 pois está vinculada à um ou mais"
              " vendedores!"_s);
    EXPECT_EQ(r.tipo, u"E"_s);
    f.db().exec(u"INSERT INTO VD_PARAM_VERBAXTPMOVTO (COD_VERBAXTPMOVTO, COD_EMP,"
                " COD_LSTPRC_AFV) VALUES (1, 1, 'L1')"_s);
    r = VerificaVinculosLista(f.db(), 1, u"L1"_s);
    EXPECT_TRUE(r.mensagem.startsWith(u"Não é possível excluir a lista de preços L1, pois ela"_s));
    EXPECT_EQ(r.tipo, u"I"_s);
    f.db().exec(u"DELETE FROM VD_PARAM_VERBAXTPMOVTO"_s);
    // With the parameter row gone nothing blocks L1, although it still has an item and a range: a
    // list's own rows are no obstacle.
    EXPECT_FALSE(VerificaVinculosLista(f.db(), 1, u"L1"_s).recusado());
}

// The deletion joins an open transaction and leaves its end to the one that began it.
TEST(PriceListDelete, DeletionNeverCommitsAnOuterTransaction)
{
    ListaDb f;
    f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Vendas', 10, 1, 'S', 'S', 'S')"_s);
    // Gives the weight table a row too, so that the final count of zero means something for all
    // four tables.
    f.db().exec(u"INSERT INTO VD_LISTAPRECO_BLOQ_PESO (COD_EMP, COD_LSTPRC, PESO) VALUES"
                " (1, 'L1', 3)"_s);
    {
        db::Transaction outer(f.db());
        ExcluiListaPreco(f.db(), 1, 1, u"L1"_s);
        // Seen from inside the open transaction the list is already gone, so the deletion did run.
        EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO WHERE COD_EMP = 1"_s).toInt(), 0);
        // If the deletion had committed by itself, this rollback could not bring the list back and
        // the next count would be 0.
        outer.rollback();
    }
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO WHERE COD_EMP = 1"_s).toInt(), 1);
    // This time no transaction is open around the call, so it has to complete the deletion by
    // itself.
    ExcluiListaPreco(f.db(), 1, 1, u"L1"_s);
    for (const QString &tabela : {u"VD_LISTAPRECO"_s, u"VD_LISTAPRECO_ITEM"_s,
                                  u"VD_LISTAPRECO_ITEMQTD"_s, u"VD_LISTAPRECO_BLOQ_PESO"_s})
        EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM "_s + tabela + u" WHERE COD_EMP = 1"_s).toInt(), 0)
            << tabela.toStdString();
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO WHERE COD_EMP = 2"_s).toInt(), 1);
}

TEST(PriceListAudit, LinesOfTheOperations)
{
    ListaDb f;
    f.abre(u"L1"_s);
    // The figures arrive as formatted text and are placed in the line as they are. The part about
    // the PDAs stays empty because the seed leaves that column unset, and the two empty arguments
    // at the end add nothing to the line.
    const QString criar = LinhaAuditoriaLista(u"Criar"_s, f.dm->adodtsListaPreco, u"5,00"_s,
                                              u"10,00"_s, u"3,00"_s, QString(), QString());
    EXPECT_EQ(criar, u"Cad. Lista Preço - Criar; Código: L1; Dt.Vig.: 01/01/2026 - 31/12/2026;"
                     " Inc.aut.prod.: N; Ativo: S; Hab.Lista p/ todos PDAs: ; Reaj.Padrão (%):"
                     " 5,00; Desc.Máx.: (%)10,00; Tipo de Comissão: Comissão Fixa; Comissão:"
                     " (%)3,00"_s);
    // The label also depends on the operation: Dt.Vigência here, Dt.Vig. when creating.
    EXPECT_TRUE(LinhaAuditoriaLista(u"Atualizar"_s, f.dm->adodtsListaPreco, {}, {}, {}, {}, {})
                    .startsWith(u"Cad. Lista Preço - Atualizar; Código: L1; Dt.Vigência: "_s));
}

// Franchise mode needs one branch that is both head office and franchise.
TEST(PriceListRules, FranchiseModeNeedsAHeadOfficeFranchise)
{
    struct Caso {
        const char *divisoes;
        bool franquia;
    };
    // In the second row the two marks sit on different branches, which is not enough. In the
    // third, one branch of company 2 has both, and that counts although the current user is in
    // company 1.
    const Caso casos[] = {
        {"", false},
        {"(1, 1, 'S', 'N'), (1, 2, 'N', 'S')", false},
        {"(1, 1, 'N', 'N'), (2, 1, 'S', 'S')", true},
    };
    for (const Caso &c : casos) {
        ListaDb f;
        // With an empty text there are no rows to insert, and VALUES with nothing after it would
        // not be valid SQL.
        if (*c.divisoes)
            f.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, MATRIZ, FRANQUIA) VALUES "_s +
                        QString::fromLatin1(c.divisoes));
        EXPECT_EQ(ModoFranquia(f.db()), c.franquia) << c.divisoes;
    }
}

// Opening a list of a dozen items, the company's values or a branch's, with or without a
// product filter, and showing every row's product: no statement reads a large table whole
// (SQLite's plan, PostgreSQL's without statistics) nor runs once per item.
TEST(PriceListOpening, ReadsNoLargeTableWholeAndNothingPerItem)
{
    ListaDb f;
    // Large enough for a statement that runs once per item to stand out: twelve runs against one.
    constexpr int itens = 12;
    for (int p = 0; p < itens; ++p) {
        const int cod = 100 + p;
        f.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA,"
                    " VR_VENDA, INC_ICM, CLASSE) VALUES (1, ?, ?, 'UN', 3, 4, 'S', 1)"_s,
                    {cod, u"PRODUTO %1"_s.arg(cod)});
        f.db().exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA,"
                    " VR_VENDA) VALUES (1, 1, ?, 3, 4)"_s,
                    {cod});
        f.db().exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA,"
                    " VLR_MIN, DESCONTO_MAXIMO) VALUES (1, 'L1', ?, 5, 5, 0)"_s,
                    {cod});
    }
    struct Caso {
        int filial;
        QVariant classe;
    };
    // The company's values, branch 1's values, and the company's values filtered by class 1, which
    // includes all the listed products.
    for (const Caso &c : {Caso{0, {}}, Caso{1, {}}, Caso{0, 1}}) {
        db::StatementRecorder gravador;
        f.db().setStatementRecorder(&gravador);
        sales::Tdm_venda::FiltroProdutosLista filtro;
        filtro.classe = c.classe;
        f.dm->AbreItensListaPreco(u"L1"_s, c.filial, filtro);
        Dataset &items = f.dm->adodtsListaPrecoItem;
        const db::Field &descricao = items.FieldByName(u"DESCRICAO_PROD"_s);
        int mostrados = 0;
        // Reads the description of every row as the grid would while painting. The recorder is
        // still attached, so a lookup made per row is caught as well.
        for (int row = 0; row < items.viewRowCount(); ++row)
            mostrados += items.valueAt(row, descricao).toString().isEmpty() ? 0 : 1;
        // Detached before the plans are examined, so that the statements used for that do not join
        // the recorded ones.
        f.db().setStatementRecorder(nullptr);
        // The twelve items plus the seeded ARROZ. Without this count an empty or nameless list
        // would pass the checks on statements.
        EXPECT_EQ(mostrados, itens + 1) << "filial " << c.filial;
        for (const tarvo::testing::PlanScan &scan :
             tarvo::testing::ScansOfBigTables(f.db(), gravador.statements()))
            ADD_FAILURE() << "filial " << c.filial << ": reads " << scan.table.toStdString()
                          << " whole (" << scan.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(scan.sql).toStdString();
        for (const db::RecordedStatement &r :
             tarvo::testing::StatementsRunPerRow(gravador.statements(), itens))
            ADD_FAILURE() << "runs " << r.runs << " times\n  "
                          << tarvo::testing::OneLine(r.sql).toStdString();
    }
}

// What the grid shows of each item's product, from the list's read or from the read of one
// product met later, with the company's or a branch's values, inside or outside a filter.
TEST(PriceListOpening, EachItemCarriesItsProductValues)
{
    ListaDb f;
    db::Database &db = f.db();
    // Each product brings awkward values: blanks around code and unit, quotes and a tab in the
    // description, NULL in nearly every column, an empty text beside a NULL, and a negative price
    // that must not be cut to zero.
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_PROD_STRING, DESCRICAO, UNID,"
            " FRANQUIA_ALTERA_PRECO, VR_COMPRA, VR_VENDA, INC_ICM, CLASSE) VALUES"
            " (1, 10, ' X-10 ', 'ÁGUA ''COM'' GÁS\tLITRO', ' CX ', 'N', 1.2345, 2.5, 'S', 1),"
            " (1, 11, '', NULL, NULL, NULL, NULL, NULL, 'S', 2),"
            " (1, 12, NULL, '', 'KG', 'S', 0, -0.125, 'S', NULL),"
            " (1, 13, 'FORA', 'FORA DA LISTA', 'PC', 'N', 7, 8, 'S', 1)"_s);
    // Only products 10 and 13 have values for branch 1, and they differ from the company's, so a
    // read from the wrong table shows.
    db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA, VR_VENDA)"
            " VALUES (1, 1, 10, 3.5, 4.25), (1, 1, 13, 9, 9.5)"_s);
    // Product 13 is left out of the list, so its values can only come from the later read of a
    // single product.
    for (const int cod : {10, 11, 12})
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA,"
                " VLR_MIN, DESCONTO_MAXIMO) VALUES (1, 'L1', ?, 5, 5, 0)"_s,
                {cod});
    struct Esperado {
        int produto;
        // The code shown is the trimmed COD_PROD_STRING; when that is empty or NULL, the numeric
        // code takes its place, as for products 11 and 12.
        QString codigo, descricao, unidade;
        // Only an 'N' forbids the change: product 10 gives false, while the NULL of product 11 and
        // the 'S' of product 12 both give true.
        bool franquiaAltera;
        double venda, compra;
    };
    struct Caso {
        const char *nome;
        int filial;
        QVariant classe;
        QList<Esperado> produtos;
    };
    const QString agua = u"ÁGUA 'COM' GÁS\tLITRO"_s;
    // Under the class filter, product 12 is a list item that the filter leaves out: its text is
    // still found but its prices read 0, not −0.125. Product 13 is in class 1 but not in the list,
    // and it keeps its prices.
    const QList<Caso> casos{
        {"company",
         0,
         {},
         {{10, u"X-10"_s, agua, u"CX"_s, false, 2.5, 1.2345},
          {11, u"11"_s, QString(), QString(), true, 0, 0},
          {12, u"12"_s, QString(), u"KG"_s, true, -0.125, 0},
          {13, u"FORA"_s, u"FORA DA LISTA"_s, u"PC"_s, false, 8, 7}}},
        {"branch",
         1,
         {},
         {{10, u"X-10"_s, agua, u"CX"_s, false, 4.25, 3.5},
          {11, u"11"_s, QString(), QString(), true, 0, 0},
          {13, u"FORA"_s, u"FORA DA LISTA"_s, u"PC"_s, false, 9.5, 9}}},
        {"class 1",
         0,
         1,
         {{10, u"X-10"_s, agua, u"CX"_s, false, 2.5, 1.2345},
          {11, u"11"_s, QString(), QString(), true, 0, 0},
          {12, u"12"_s, QString(), u"KG"_s, true, 0, 0}, // outside the filter
          {13, u"FORA"_s, u"FORA DA LISTA"_s, u"PC"_s, false, 8, 7}}},
    };
    for (const Caso &c : casos) {
        sales::Tdm_venda::FiltroProdutosLista filtro;
        filtro.classe = c.classe;
        f.dm->AbreItensListaPreco(u"L1"_s, c.filial, filtro);
        for (const Esperado &e : c.produtos) {
            const sales::Tdm_venda::ProdutoLista &p = f.dm->ProdutoDaLista(e.produto);
            SCOPED_TRACE(std::string(c.nome) + ", product " + std::to_string(e.produto));
            EXPECT_TRUE(p.existe);
            EXPECT_EQ(p.codigoExibicao, e.codigo);
            EXPECT_EQ(p.descricao, e.descricao);
            EXPECT_EQ(p.unidade, e.unidade);
            EXPECT_EQ(p.franquiaAlteraPreco, e.franquiaAltera);
            EXPECT_DOUBLE_EQ(p.vrVenda, e.venda);
            EXPECT_DOUBLE_EQ(p.vrCompra, e.compra);
        }
        // An unknown code gives an entry with existe false, not an exception.
        EXPECT_FALSE(f.dm->ProdutoDaLista(999).existe) << c.nome;
    }
    // The empty description stays a text, an absent one stays null, as the grid shows them.
    f.dm->AbreItensListaPreco(u"L1"_s, 0, {});
    // The table above cannot tell these two apart, because a null QString compares equal to an
    // empty one; only isNull shows the difference.
    EXPECT_TRUE(f.dm->ProdutoDaLista(11).descricao.isNull());
    EXPECT_FALSE(f.dm->ProdutoDaLista(12).descricao.isNull());
}
