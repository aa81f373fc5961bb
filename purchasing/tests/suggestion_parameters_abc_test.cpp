/*
 * Tests three parts of purchasing against a real database: the parameters of the purchase
 * suggestion, the ABC classification of products by sales, and the layout of the purchase order.
 * Parameters and Layout each hold an open dataset; a test appends or edits a row in it, sets
 * fields and hands it to the save routine, which refuses it or writes it. Abc seeds products and
 * sales, runs the classification and reads the groups back. The fixtures are local objects, so
 * each test starts from fresh data. Many checks read the tables directly, to show what was stored
 * and not just what was returned.
 */
#include "purchasing/analise_abc_compras.h"
#include "purchasing/layout_pedido_compra.h"
#include "purchasing/parametros_sugestao_compras.h"
#include "purchasing/tests/purchasing_fixture.h"

#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/db/row_set.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "sales/sales_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// The suggestion parameters of company 1 as the window holds them.
struct Parameters : tarvo::purchasing::testing::PurchasingFixture {
    // Built on db, which belongs to the base class and therefore exists before this member.
    db::Dataset rows{db};

    // Company 1 starts with a row for branch 1 and company 2 with one for branch 3. They are
    // inserted before Open(), so the dataset loads the first; its query leaves out the second.
    Parameters()
    {
        db.exec(
            u"INSERT INTO CC_PARAM_SUGESTAO_COMPRAS (COD_EMP, COD_DIV, TIPO_SUG_QTD, "
            "DATAHORA_CAD) VALUES (1, 1, 0, ?), (2, 3, 0, ?)"_s,
            {QDateTime(QDate(2026, 1, 1), QTime(8, 0)), QDateTime(QDate(2026, 1, 1), QTime(8, 0))});
        rows.setSql(
            u"SELECT * FROM CC_PARAM_SUGESTAO_COMPRAS WHERE COD_EMP = ? ORDER BY COD_DIV"_s);
        rows.setParams({1});
        rows.setUpdateTable(u"CC_PARAM_SUGESTAO_COMPRAS"_s);
        rows.Open();
    }

    // A new row with the window's defaults.
    void novo(int filial)
    {
        // The row stays pending until grava() writes it. The defaults below pass the checks as
        // they stand, so a test sets only the field it is about. COD_EMP is not among them: the
        // save routine gets the company as an argument, and the row is found under it afterwards.
        rows.Append();
        const QList<QPair<const char *, QVariant>> padrao{
            {"COD_DIV", filial},           {"SITUACAO_PRODUTOS", 0},
            {"ORDENACAO_PRODUTOS", 0},     {"DESTAQUE_QTD", 0},
            {"GRUPO_ABC", u"T"_s},         {"EXIBE_PROD_SEM_ESTOQUE_CD", u"S"_s},
            {"QTD_EST_VS_PONTO_PED", 0},   {"QTD_EST_VS_EST_MIN", 2},
            {"TIPO_CALC_PONTO_PEDIDO", 0}, {"TIPO_PED_COMPRA_ABE", 0},
            {"PERIODO_COMPRAS", 0},        {"EXIBE_ULT_COMPRA", u"S"_s},
            {"PERIODO_VENDAS", 0},         {"TIPO_SUG_QTD", 0},
            {"TIPO_SUG_VALOR", 0},         {"UTILIZA_FATOR", u"N"_s}};
        for (const auto &[campo, valor] : padrao)
            rows.FieldByName(QLatin1String(campo)).SetValue(valor);
    }

    // Writes to the current row, so the dataset must be inserting or editing: novo() or
    // rows.Edit() comes first.
    void campo(const char *nome, const QVariant &valor)
    {
        rows.FieldByName(QLatin1String(nome)).SetValue(valor);
    }

    // The result converts to bool and is true when the save was refused, so
    // EXPECT_FALSE(f.grava()) means the row was saved. margem is the "yes" to the question about
    // the missing lead time margin.
    RecusaParamSugestao grava(bool margem = false)
    {
        return GravaParamSugestaoCompras(db, rows, 1, u"ANA SOUZA"_s, margem);
    }
};

TEST(PurchaseSuggestionParameters, ASecondRowForABranchIsRefused)
{
    Parameters f;
    f.novo(1);
    const RecusaParamSugestao r = f.grava();
    EXPECT_EQ(r.mensagem,
              u"Filial informada já possui cadastro de parâmetros! Impossível continuar..."_s);
    EXPECT_EQ(r.tipo, u"E"_s);
    // A refusal keeps the insert open, so the same row can be corrected and saved below without
    // another Append().
    EXPECT_EQ(f.rows.State(), db::DatasetState::Insert);
    // Another branch is accepted, stamped with the user and the server's time.
    f.campo("COD_DIV", 2);
    EXPECT_FALSE(f.grava());
    // The row from the constructor and the new one for branch 2.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PARAM_SUGESTAO_COMPRAS WHERE COD_EMP = 1"_s), 2);
    QSqlQuery q = f.db.exec(u"SELECT USUARIO_CAD, DATAHORA_CAD FROM CC_PARAM_SUGESTAO_COMPRAS "
                            "WHERE COD_EMP = 1 AND COD_DIV = 2"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"ANA SOUZA"_s);
    EXPECT_EQ(db::toDateTime(q.value(1)), QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    // Ends the active select before the next save uses the same connection.
    q.finish();
    // Branch 3 of company 2 does not count for company 1.
    f.novo(3);
    EXPECT_FALSE(f.grava());
}

// The check for a taken branch must not count the edited row against itself, yet must still find
// the other rows. Branch 2 is saved first so that there is a taken branch to move to.
TEST(PurchaseSuggestionParameters, TheEditedRowIsKnownByItsKey)
{
    Parameters f;
    f.novo(2);
    ASSERT_FALSE(f.grava());
    // Branch 1's row edited and saved as it is.
    ASSERT_TRUE(f.rows.Locate(u"COD_DIV"_s, 1));
    f.rows.Edit();
    f.campo("GRUPO_ABC", u"A"_s);
    EXPECT_FALSE(f.grava());
    // An edit is stamped in USUARIO_ALT, not in the USUARIO_CAD of a new row.
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_ALT FROM CC_PARAM_SUGESTAO_COMPRAS WHERE COD_EMP = 1 "
                          "AND COD_DIV = 1"_s)
                  .toString(),
              u"ANA SOUZA"_s);
    // Moved to branch 2, which has a row of its own (same creation time or not).
    f.rows.Edit();
    f.campo("COD_DIV", 2);
    EXPECT_TRUE(f.grava().mensagem.startsWith(u"Filial informada já possui"_s));
    // Moved to a free branch.
    f.campo("COD_DIV", 4);
    // No new Edit() is needed, since the refused save left the row in edit mode.
    EXPECT_FALSE(f.grava());
    // Branch 2 keeps its own row and the edited one now stands at branch 4.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PARAM_SUGESTAO_COMPRAS WHERE COD_EMP = 1 AND "
                      "COD_DIV IN (2, 4)"_s),
              2);
}

// Each case changes only the listed fields on top of the defaults. An empty message means the row
// is saved; otherwise aba names the tab the message belongs to.
TEST(PurchaseSuggestionParameters, ValueChecksInOrder)
{
    struct Caso {
        QList<QPair<const char *, QVariant>> valores;
        QString mensagem, aba;
    };
    // A companion value is asked for only when the chosen option needs it. Option 1 of
    // QTD_EST_VS_PONTO_PED is refused without a percentage and accepted with 5. PERIODO_COMPRAS 2
    // asks for months when TIPO_PED_COMPRA_ABE is 1, but not when it is 0. TIPO_SUG_QTD 1 and 6
    // ask for days and 3 for a percentage, while 7 needs nothing; VAR_SUG_QTD 15 satisfies option
    // 6.
    const Caso casos[] = {
        {{{"QTD_EST_VS_PONTO_PED", 1}},
         u"Informe o percentual para ser adicionado ao Ponto de Pedido!"_s,
         u"Estoque"_s},
        {{{"QTD_EST_VS_PONTO_PED", 1}, {"PERC_EST_VS_PONTO_PED", 5}}, QString(), QString()},
        {{{"QTD_EST_VS_EST_MIN", 1}},
         u"Informe o percentual para ser adicionado ao Estoque Mínimo"_s,
         u"Estoque"_s},
        {{{"TIPO_PED_COMPRA_ABE", 1}, {"PERIODO_COMPRAS", 2}},
         u"Informe a quantidade de meses para o período de análise de Compras em Aberto!"_s,
         u"Compras"_s},
        {{{"TIPO_PED_COMPRA_ABE", 0}, {"PERIODO_COMPRAS", 2}}, QString(), QString()},
        {{{"PERIODO_VENDAS", 1}},
         u"Informe a quantidade de dias para o período de Faturamento!"_s,
         u"Faturamento"_s},
        {{{"TIPO_SUG_QTD", 1}},
         u"Informe a quantidade de dias para faturamento para compor a sugestão de quantidade!"_s,
         u"Sugestão"_s},
        {{{"TIPO_SUG_QTD", 3}},
         u"Informe o percentual para ser adicionado ao estoque mínimo na sugestão de quantidade!"_s,
         u"Sugestão"_s},
        {{{"TIPO_SUG_QTD", 6}},
         u"Informe a quantidade de dias para faturamento para compor a sugestão de quantidade!"_s,
         u"Sugestão"_s},
        {{{"TIPO_SUG_QTD", 6}, {"VAR_SUG_QTD", 15}}, QString(), QString()},
        {{{"TIPO_SUG_QTD", 7}}, QString(), QString()},
        {{{"TIPO_SUG_VALOR", 3}},
         u"Informe a lista de preço para sugestão de valor unitário!"_s,
         u"Sugestão"_s},
    };
    for (const Caso &c : casos) {
        // A new database for each case: branch 5 saved by an accepted case would otherwise make
        // the following ones fail as duplicates.
        Parameters f;
        f.novo(5);
        for (const auto &[campo, valor] : c.valores)
            f.campo(campo, valor);
        const RecusaParamSugestao r = f.grava();
        // The field name is added to the failure text, to tell which case broke.
        EXPECT_EQ(r.mensagem, c.mensagem) << c.valores.front().first;
        EXPECT_EQ(r.aba, c.aba) << c.valores.front().first;
        // A refused row must not reach the table, so the count is 0 then and 1 after a save.
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PARAM_SUGESTAO_COMPRAS WHERE COD_DIV = 5"_s),
                  c.mensagem.isEmpty() ? 1 : 0);
    }
}

// A missing margin is a question, not a refusal: pergunta is set and nothing is saved yet. Calling
// again with margem true saves the same pending row.
TEST(PurchaseSuggestionParameters, AMissingMarginIsAskedAndYesSaves)
{
    Parameters f;
    f.novo(5);
    f.campo("TIPO_CALC_PONTO_PEDIDO", 1);
    const RecusaParamSugestao r = f.grava();
    EXPECT_TRUE(r.pergunta);
    EXPECT_EQ(r.mensagem,
              u"Margem para ser adicionada ao Lead Time não foi informada. Deseja continuar?"_s);
    EXPECT_FALSE(f.grava(true));
    // The margin stays NULL after the "yes"; it is not replaced by 0.
    EXPECT_TRUE(f.db.scalar(u"SELECT MARGEM_LEAD_TIME FROM CC_PARAM_SUGESTAO_COMPRAS WHERE "
                            "COD_EMP = 1 AND COD_DIV = 5"_s)
                    .isNull());
}

// The insert goes round the save routine and its message, so the table itself has to refuse a
// second row for company 1 and branch 1, which the constructor has already added.
TEST(PurchaseSuggestionParameters, OneRowPerCompanyAndBranchInTheSchema)
{
    Parameters f;
    EXPECT_THROW(f.db.exec(u"INSERT INTO CC_PARAM_SUGESTAO_COMPRAS (COD_EMP, COD_DIV) "
                           "VALUES (1, 1)"_s),
                 std::exception);
}

// --- The ABC classification.

struct Abc {
    // Abc builds its own database because it also needs the sales schema for orders and their
    // items. t is declared before db, which refers into it.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, pricing::registerPricingSchema,
                                    sales::registerSalesSchema,
                                    purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();
    // Numbers the orders, so each sale gets an order of its own.
    int pedido = 0;

    Abc()
    {
        // The products start in group X, which is none of A, B and C, so an X left after the run
        // shows that the row was not touched.
        for (int p = 1; p <= 6; ++p)
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, INC_ICM, GRUPO, "
                    "GRUPO_ABC) VALUES (?, ?, ?, 'S', 1, 'X')"_s,
                    {1, p, u"PRODUTO %1"_s.arg(p)});
        // Has no group at all and must still have none after company 1 is classified.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, INC_ICM, GRUPO) "
                "VALUES (2, 1, 'OUTRA EMPRESA', 'S', 1)"_s);
        // Product 3 has a row for branch 1, product 4 for branch 2 only.
        db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, GRUPO_ABC) "
                "VALUES (1, 1, 3, 'X'), (1, 2, 4, 'X')"_s);
        // Ten days of sales on branch 1: 700, 150, 100, 40, 10; product 6 none.
        venda(1, u"1"_s, 700);
        venda(1, u"2"_s, 150);
        venda(1, u"3"_s, 100);
        venda(1, u"4"_s, 40);
        venda(1, u"5"_s, 10);
        // Not counted: another branch, an open order, a cancelled item, outside the period.
        venda(2, u"6"_s, 5000);
        // Each sale to be ignored is 5000, five times the 1000 that count, and goes to product 6.
        // If one slipped in, product 6 would lead the ranking and leave group C.
        venda(1, u"6"_s, 5000, 'A');
        // Like the other sales it is stamped 23:30, so it lies half an hour before the period
        // begins.
        venda(1, u"6"_s, 5000, 'F', QDate(2026, 11, 30));
        venda(1, u"6"_s, 5000, 'F', QDate(2026, 12, 5), u"S"_s);
    }

    // Writes one order with one item of quantity 1. The defaults describe a sale that counts:
    // situation F, inside the period and not cancelled.
    void venda(int filial, const QString &prod, double valor, char situacao = 'F',
               const QDate &data = QDate(2026, 12, 5), const QString &cancelado = u"N"_s)
    {
        ++pedido;
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, DATA, SITUACAO, TIPO_MOVTO) "
                "VALUES (1, ?, ?, ?, ?, 1)"_s,
                {pedido, filial, QDateTime(data, QTime(23, 30)), QString(QLatin1Char(situacao))});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL, "
                "CANCELADO) VALUES (1, ?, 1, ?, 1, ?, ?)"_s,
                {pedido, prod, valor, cancelado});
    }

    // filial 0 reads the company's product row, another number the row of that branch. NULL and a
    // missing row both come back as an empty string, so the check for company 2 asks for NULL
    // directly.
    QString grupo(int prod, int filial = 0)
    {
        return filial == 0
                   ? db.scalar(u"SELECT GRUPO_ABC FROM CE_PRODUTOS WHERE COD_EMP = 1 AND "
                               "COD_PROD = ?"_s,
                               {prod})
                         .toString()
                   : db.scalar(u"SELECT GRUPO_ABC FROM CE_PRODUTOS_FILIAL WHERE COD_EMP = 1 AND "
                               "COD_FIL = ? AND COD_PROD = ?"_s,
                               {filial, prod})
                         .toString();
    }
};

TEST(PurchasingAbc, CumulativeSharesOfTheAverageDailySales)
{
    Abc f;
    // The sales add up to 1000 in ten days, 100 a day, so the products hold 70, 15, 10, 4 and 1 %.
    // The group depends on the share reached before the product, not including its own.
    PRC_ERP_PROCESSA_GRUPO_ABC(f.db, 1, 1, QDate(2026, 12, 1), QDate(2026, 12, 10));
    // 70 % before nothing: A; 70 % before product 2: A; 85 % before 3: B; 95 % before 4: C.
    EXPECT_EQ(f.grupo(1), u"A"_s);
    EXPECT_EQ(f.grupo(2), u"A"_s);
    EXPECT_EQ(f.grupo(3, 1), u"B"_s);
    EXPECT_EQ(f.grupo(3), u"X"_s); // its branch row takes it
    EXPECT_EQ(f.grupo(4), u"C"_s);
    EXPECT_EQ(f.grupo(4, 2), u"X"_s); // another branch's row is left alone
    // 99 % is reached before product 5. Product 6 has no counted sales and still gets a group, the
    // last one.
    EXPECT_EQ(f.grupo(5), u"C"_s);
    EXPECT_EQ(f.grupo(6), u"C"_s);
    // 700 over ten days. Both end dates count; nine days would give about 77.78.
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT FATURAMENTO_MEDIO FROM CE_PRODUTOS WHERE COD_EMP = 1 "
                                 "AND COD_PROD = 1"_s)
                         .toDouble(),
                     70);
    // The average goes to the same row as the group, here the row of branch 1: 100 / 10 = 10.
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT FATURAMENTO_MEDIO FROM CE_PRODUTOS_FILIAL WHERE "
                                 "COD_EMP = 1 AND COD_FIL = 1 AND COD_PROD = 3"_s)
                         .toDouble(),
                     10);
    EXPECT_TRUE(f.db.scalar(u"SELECT GRUPO_ABC FROM CE_PRODUTOS WHERE COD_EMP = 2"_s).isNull());

    // Lists the products of one group as the given branch sees them. Within group A the larger
    // seller comes first.
    const db::RowSet a = ProdutosGrupoABC(f.db, 1, 1, u"A"_s);
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a.value(0, u"COD_PROD"_s).toString(), u"1"_s);
    EXPECT_EQ(a.value(1, u"COD_PROD"_s).toString(), u"2"_s);
    const db::RowSet b = ProdutosGrupoABC(f.db, 1, 1, u"B"_s);
    ASSERT_EQ(b.size(), 1);
    // The description comes from the company's product row, the group and the average from the
    // branch row.
    EXPECT_EQ(b.value(0, u"DESCRICAO"_s).toString(), u"PRODUTO 3"_s);
    EXPECT_DOUBLE_EQ(b.value(0, u"FATURAMENTO_MEDIO"_s).toDouble(), 10);
    // Products 4, 5 and 6. Product 4 has a row for branch 2 only, so on branch 1 its company group
    // is the one that counts.
    EXPECT_EQ(ProdutosGrupoABC(f.db, 1, 1, u"C"_s).size(), 3);
}

// The classification is not run here. The groups are set by hand so that the two rows of product 3
// disagree, A for the company and C for branch 1, while the other products stay in X and cannot
// affect the counts.
TEST(PurchasingAbc, ABranchRowIsListedByItsOwnGroup)
{
    Abc f;
    f.db.exec(u"UPDATE CE_PRODUTOS SET GRUPO_ABC = 'A' WHERE COD_EMP = 1 AND COD_PROD = 3"_s);
    f.db.exec(
        u"UPDATE CE_PRODUTOS_FILIAL SET GRUPO_ABC = 'C' WHERE COD_FIL = 1 AND COD_PROD = 3"_s);
    const db::RowSet a = ProdutosGrupoABC(f.db, 1, 1, u"A"_s);
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(ProdutosGrupoABC(f.db, 1, 1, u"C"_s).size(), 1);
    // On branch 2, product 3 has no row: its company group counts.
    EXPECT_EQ(ProdutosGrupoABC(f.db, 1, 2, u"A"_s).size(), 1);
}

// --- The company's order layout.

struct Layout : tarvo::purchasing::testing::PurchasingFixture {
    db::Dataset rows{db};

    // No layout is added here, so company 1 starts without one and each test creates its own.
    Layout()
    {
        rows.setSql(u"SELECT * FROM CC_LAYOUT_PEDIDOS WHERE COD_EMP = ?"_s);
        rows.setParams({1});
        rows.setUpdateTable(u"CC_LAYOUT_PEDIDOS"_s);
        rows.Open();
    }

    // An order of supplier 10 with a single item, 2 x 15 = 30, which the preview prints as
    // "30,00".
    void pedido(int numero, const QString &situacao)
    {
        db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, COD_FORN, COD_COMPRADOR, "
                "COD_CPG, SITUACAO) VALUES (1, ?, ?, 30, 10, 1, 3, ?)"_s,
                {numero, QDateTime(QDate(2026, 12, 1), QTime(9, 0)), situacao});
        db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, UNID, "
                "QTD, VR_UNIT, VR_TOTAL) VALUES (1, ?, 1, '7', 'ARROZ', 'UN', 2, 15, 30)"_s,
                {numero});
    }
};

// A description made only of spaces counts as missing. The save fills in the code, company, user
// and time, none of which the test sets.
TEST(PurchaseOrderLayout, OneLayoutPerCompanyWithItsStamps)
{
    Layout f;
    f.rows.Append();
    f.rows.FieldByName(u"DESCRICAO"_s).SetValue(u"   "_s);
    EXPECT_THROW(
        {
            try {
                // The inner catch checks the message and throws again, because EXPECT_THROW sees
                // only the type.
                GravaLayoutPedidoCompra(f.db, f.rows, 1, u"ANA"_s);
            } catch (const ErroLayoutPedidoCompra &e) {
                EXPECT_EQ(e.message(), u"Informe uma descrição para o layout!"_s);
                throw;
            }
        },
        ErroLayoutPedidoCompra);
    // The refused row is still pending, so correcting the description is enough.
    f.rows.FieldByName(u"DESCRICAO"_s).SetValue(u"MEU PEDIDO"_s);
    GravaLayoutPedidoCompra(f.db, f.rows, 1, u"ANA"_s);
    EXPECT_EQ(QuantidadeLayoutsPedidoCompra(f.db, 1), 1);
    EXPECT_EQ(QuantidadeLayoutsPedidoCompra(f.db, 2), 0);
    QSqlQuery q = f.db.exec(u"SELECT CODIGO, COD_EMP, USUARIO_CAD, DATA_CAD FROM "
                            "CC_LAYOUT_PEDIDOS"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toString(), u"ANA"_s);
    EXPECT_EQ(db::toDateTime(q.value(3)), QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    q.finish();
    // A second one of the company is refused.
    f.rows.Append();
    f.rows.FieldByName(u"DESCRICAO"_s).SetValue(u"OUTRO"_s);
    // Refused for being the second layout, as its description is valid; the count after it stays
    // at 1.
    EXPECT_THROW(GravaLayoutPedidoCompra(f.db, f.rows, 1, u"ANA"_s), ErroLayoutPedidoCompra);
    EXPECT_EQ(QuantidadeLayoutsPedidoCompra(f.db, 1), 1);
}

TEST(PurchaseOrderLayout, PreviewOfTheStoredTemplateOverTheSampleOrder)
{
    Layout f;
    // Inserted directly, so the layout has a row and a name but no template.
    f.db.exec(u"INSERT INTO CC_LAYOUT_PEDIDOS (CODIGO, COD_EMP, DESCRICAO) VALUES (1, 1, 'P')"_s);
    try {
        PreviewLayoutPedidoCompra(f.db, 1, u"P"_s);
        // Reached only if no exception comes; without it the test would pass in silence.
        ADD_FAILURE() << "no template yet";
    } catch (const ErroLayoutPedidoCompra &e) {
        EXPECT_EQ(e.message(), u"É necessário a criação do layout antes de seu preview!"_s);
    }
    // With no order to show, the sample number falls back to 1 instead of raising an error.
    EXPECT_EQ(PedidoAmostraLayout(f.db, 1), 1); // no orders
    f.pedido(4, u"F"_s);
    f.pedido(9, u"C"_s);
    // Order 9 has the higher number but is cancelled, so 4 is taken.
    EXPECT_EQ(PedidoAmostraLayout(f.db, 1), 4); // a cancelled order is never the sample

    // The template is stored under the company and the description of the layout, and both are
    // needed to read it back.
    GravaTemplateLayoutPedidoCompra(f.db, 1, u"P"_s, LayoutPadraoPedidoCompra());
    const std::optional<report::ReportTemplate> lido = TemplateLayoutPedidoCompra(f.db, 1, u"P"_s);
    ASSERT_TRUE(lido.has_value());
    // Both sides are compared as text, which shows that storing and reading lose nothing that the
    // text form holds.
    EXPECT_EQ(report::templateToText(*lido), report::templateToText(LayoutPadraoPedidoCompra()));
    const QStringList textos =
        tarvo::testing::dumpTexts(report::dumpPages(PreviewLayoutPedidoCompra(f.db, 1, u"P"_s)));
    // These are whole printed texts: the number, item, supplier and total of sample order 4.
    EXPECT_TRUE(textos.contains(u"4"_s));
    EXPECT_TRUE(textos.contains(u"ARROZ"_s));
    EXPECT_TRUE(textos.contains(u"FORNECEDOR"_s));
    EXPECT_TRUE(textos.contains(u"30,00"_s));
    // Another company's row of the same name is not this one's.
    EXPECT_FALSE(TemplateLayoutPedidoCompra(f.db, 2, u"P"_s).has_value());
}

} // namespace
