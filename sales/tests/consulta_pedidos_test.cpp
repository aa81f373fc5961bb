// The order list's query: filters as bound values, the order clause, the current company only,
// the refresh that keeps the cursor on its order, the salesperson combo and the lookups.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/consulta_pedidos.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// Both companies are seeded with the same codes, so a join or filter that forgets the company
// still finds rows, only the wrong ones. pedido() then adds the orders a test needs, and lista()
// returns the numbers company 1 sees.
class ConsultaPedidosTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         sales::registerSalesSchema, pricing::registerPricingSchema,
         receivables::registerReceivablesSchema, logistics::registerLogisticsSchema}};
    // Refers to the database owned by t. Members are built in declaration order, so t has to stay
    // above this line.
    db::Database &db = t.db();
    // Collects the texts of the message boxes raised during a test, so that a test can check both
    // a silent success and the exact message of a failed lookup.
    tarvo::testing::ScriptedMessages boxes;

    ConsultaPedidosTest()
    {
        // The context is static and outlives a single test, so it is reset before this test's
        // connection and company go in.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        // The same instant that the credit test passes in its filter as agora.
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        // Both companies have the same codes: what differs is only the company.
        for (int emp : {1, 2}) {
            db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (?, 1, 'CURITIBA'),"
                    " (?, 2, 'LONDRINA')"_s,
                    {emp, emp});
            // The name of salesperson 3 differs between the companies, which makes a join without
            // the company visible in NOME_VEND. Salesperson 5 is inactive and must stay out of the
            // combo.
            db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                    " (?, 3, ?, 'S'), (?, 4, 'BRUNO', 'S'), (?, 5, 'INATIVO', 'N')"_s,
                    {emp, emp == 1 ? u"CARLA"_s : u"CARLA DOIS"_s, emp, emp});
            db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO)"
                    " VALUES (?, 1, 'VENDA', 'S', 'S')"_s,
                    {emp});
            // The doubled apostrophe is SQL's escape: the stored name is BAR D'OITO ME, which the
            // search by name looks for. The two customers differ in city, district and itinerary,
            // so sorting and filtering can tell them apart.
            db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA,"
                    " CIDADE, BAIRRO, ITNCOD, CPG) VALUES (?, 7, 'MERCADO SETE LTDA',"
                    " 'MERCADO SETE', 1, 'CENTRO', 1, 10), (?, 8, 'BAR D''OITO ME', 'BAR OITO',"
                    " 2, 'VILA', 2, 20)"_s,
                    {emp, emp});
            // The 'S' on sector 1 is what makes its products count as box or pallet. Product 100
            // belongs to that sector and product 200 to sector 2, which has 'N'.
            db.exec(
                u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO,"
                " CONS_SEPARACAOCXAPAL) VALUES (?, 1, 'PALETES', 'S'), (?, 2, 'MIUDEZAS', 'N')"_s,
                {emp, emp});
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, COD_SET,"
                    " PESO_BRUTO, PESO_LIQ) VALUES (?, 100, 'ARROZ 5KG', 'UN', 1, 5.2, 5),"
                    " (?, 200, 'BALA', 'UN', 2, 0.1, 0.08)"_s,
                    {emp, emp});
        }
    }
    ~ConsultaPedidosTest() override
    {
        // A destructor's body runs before the members are destroyed, so the static context lets go
        // of the connection while t still exists.
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::ResetForTesting();
    }

    // An order with its delivery address; items as (product, cancelled).
    void pedido(int emp, int numero, const QList<std::pair<int, bool>> &itens,
                const QString &situacao = u"A"_s, int cliente = 7, int lote = 0, int seq = 0)
    {
        // A lote or seq of 0 is stored as NULL, meaning that the order is on no lot. Salesperson 3
        // and the value of 100 are fixed; the credit test relies on that value.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, SITUACAO,"
                " STATUS_PED, TIPO_MOVTO, VR_PEDIDO, COD_LOTE, SEQ_ENTREGA, DATA, DT_ENTREGA)"
                " VALUES (?, ?, 1, ?, 3, ?, 'D', 1, 100, ?, ?, ?, ?)"_s,
                {emp, numero, cliente, situacao, lote ? QVariant(lote) : QVariant(),
                 seq ? QVariant(seq) : QVariant(), QDateTime(QDate(2026, 12, 17), QTime(9, 0)),
                 QDateTime(QDate(2026, 12, 20), QTime(0, 0))});
        // The delivery city follows the customer: 1 for customer 7 and 2 for any other, which
        // agrees with the cities seeded for customers 7 and 8.
        db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, CIDADE) VALUES (?, ?, ?)"_s,
                {emp, numero, cliente == 7 ? 1 : 2});
        int item = 0;
        // Items are numbered from 1 in list order and have a quantity of 2, so an order's weight
        // is twice the sum of its products' unit weights.
        for (const auto &[produto, cancelado] : itens)
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
                    " VALUES (?, ?, ?, ?, 2, ?)"_s,
                    {emp, numero, ++item, QString::number(produto), cancelado ? u"S"_s : u"N"_s});
    }

    // The query is always built for company 1. The numbers come back in cursor order, so comparing
    // the list checks the sorting as well as the selection. Each call opens its own dataset and
    // inherits no cursor position from an earlier one.
    QList<int> lista(const FiltroPedidos &f, const QString &ordem = QString())
    {
        db::Dataset d(db);
        ReabreListaPedidos(d, MontaConsultaPedidos(db.dialect(), 1, f, ordem, false));
        QList<int> numeros;
        for (d.First(); !d.Eof(); d.Next())
            numeros << d.FieldByName(u"COD_PED"_s).AsInteger();
        return numeros;
    }
};

} // namespace

// The two filters are joined by AND, but each may be met by a different item: order 102 qualifies
// through product 100 for the box and through the cancelled product 200 for the other.
TEST_F(ConsultaPedidosTest, BoxOrPalletWithCancelledItemsListsOnlyOrdersMeetingBoth)
{
    pedido(1, 100, {{100, false}});              // box or pallet only
    pedido(1, 101, {{200, true}});               // a cancelled item only
    pedido(1, 102, {{100, false}, {200, true}}); // both
    pedido(1, 103, {{200, false}});              // neither
    pedido(2, 102, {{100, true}});               // both, in the other company
    pedido(2, 104, {{100, true}});
    struct Caso {
        bool cxaPal;
        bool cancelados;
        QList<int> pedidos;
    };
    // Covers the four on and off combinations. With both filters off, the four orders of company 1
    // come back, and orders 102 and 104 of company 2 appear in none of the cases.
    for (const Caso &c : {Caso{false, false, {100, 101, 102, 103}}, Caso{true, false, {100, 102}},
                          Caso{false, true, {101, 102}}, Caso{true, true, {102}}}) {
        SCOPED_TRACE(c.pedidos.size());
        FiltroPedidos f;
        f.cxaPal = c.cxaPal;
        f.itensCancelados = c.cancelados;
        EXPECT_EQ(lista(f), c.pedidos);
    }
}

TEST_F(ConsultaPedidosTest, AnotherCompanysOrderWithTheSameNumberNeverAppears)
{
    pedido(1, 50, {{100, false}});
    // Has the same number as company 1's order but one item more. Weights summed by order number
    // alone would therefore come out higher than those expected below.
    pedido(2, 50, {{100, false}, {200, false}});
    pedido(2, 51, {{100, false}});
    db::Dataset d(db);
    ReabreListaPedidos(d, MontaConsultaPedidos(db.dialect(), 1, {}, QString(), false));
    // Stops the test here if the count is wrong, because the field checks below read the current
    // row.
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldByName(u"COD_PED"_s).AsInteger(), 50);
    // Its own items' weights, its own salesperson's and city's names.
    EXPECT_DOUBLE_EQ(d.FieldByName(u"PESO_BRUTO_TOT"_s).AsFloat(), 10.4);
    // Two units of product 100: 2 x 5 = 10.0 net, and 2 x 5.2 = 10.4 gross on the line above.
    EXPECT_DOUBLE_EQ(d.FieldByName(u"PESO_LIQ_TOT"_s).AsFloat(), 10.0);
    EXPECT_EQ(d.FieldByName(u"NOME_VEND"_s).AsString(), u"CARLA"_s);
    EXPECT_EQ(d.FieldByName(u"CIDADE"_s).AsString(), u"CURITIBA"_s);
    EXPECT_EQ(d.FieldByName(u"DESC_SIT"_s).AsString(), u"ABERTO"_s);
    EXPECT_EQ(d.FieldByName(u"PED_INFRACOMMERCE"_s).AsString(), u"N"_s);
    // A filter by product or customer code finds nothing of the other company either.
    FiltroPedidos f;
    // Product 200 is only on company 2's order 50. An item search that matched the order number
    // without the company would wrongly return company 1's order 50.
    f.produto = 200;
    EXPECT_TRUE(lista(f).isEmpty());
}

TEST_F(ConsultaPedidosTest, ALotWithoutSortColumnOrdersByDeliverySequence)
{
    // The delivery sequences run against the order numbers, so the two possible sortings give
    // different lists. Order 13 is on another lot, and order 14 is on lot 5 but finalised.
    pedido(1, 10, {}, u"A"_s, 7, 5, 3);
    pedido(1, 11, {}, u"S"_s, 7, 5, 1);
    pedido(1, 12, {}, u"P"_s, 8, 5, 2);
    pedido(1, 13, {}, u"A"_s, 7, 6, 1);
    pedido(1, 14, {}, u"F"_s, 7, 5, 4);
    FiltroPedidos f;
    f.lote = 5;
    // Sequences 1, 2 and 3 belong to orders 11, 12 and 10. Order 14 has sequence 4 but is missing
    // because its situation is 'F'.
    EXPECT_EQ(lista(f), (QList<int>{11, 12, 10}));
    // COD_PED is not one of the sort columns the clause knows, so the lot's sequence still
    // applies.
    EXPECT_EQ(lista(f, u"COD_PED"_s), (QList<int>{11, 12, 10}));
    // An explicit sort column wins over the lot's sequence.
    EXPECT_EQ(lista(f, u"CIDADE"_s), (QList<int>{10, 11, 12}));
    f.lote = 0; // cleared: by order number again
    // A lot of 0 means no lot filter, so order 13 of lot 6 joins the list. Finalised order 14
    // stays out.
    EXPECT_EQ(lista(f), (QList<int>{10, 11, 12, 13}));
    // A print asking for one situation.
    f.situacaoUnica = u"S"_s;
    EXPECT_EQ(lista(f), QList<int>{11});
}

TEST_F(ConsultaPedidosTest, OrderClauseBySortColumn)
{
    // The column name is trimmed but compared with its case: " NOME_CLI " sorts by name, while
    // "nome_vend" falls back to the default. An unknown column such as SITUACAO counts as no
    // column, so a lot then sorts by sequence. Sorting by a name adds company and number to give
    // ties a fixed order. The unary plus in the default clause leaves the value unchanged; in
    // SQLite it keeps that term from being served by an index.
    const struct {
        const char *coluna;
        int lote;
        const char *ordem;
    } casos[] = {
        {"NOME_VEND", 0, " ORDER BY VND.NOME, PED.COD_EMP, PED.COD_PED"},
        {"APELIDO_TIPO_MOVTO", 5, " ORDER BY MOV.APELIDO, PED.COD_EMP, PED.COD_PED"},
        {" NOME_CLI ", 0, " ORDER BY CLI.NOME_FANTASIA, PED.COD_EMP, PED.COD_PED"},
        {"BAIRRO", 0, " ORDER BY CLI.BAIRRO, PED.COD_EMP, PED.COD_PED"},
        {"CIDADE", 0, " ORDER BY CID.DESCRICAO, PED.COD_EMP, PED.COD_PED"},
        {"SITUACAO", 5, " ORDER BY PED.SEQ_ENTREGA"},
        {"", 5, " ORDER BY PED.SEQ_ENTREGA"},
        {"nome_vend", 0, " ORDER BY PED.COD_EMP, +PED.COD_PED"},
        {"", 0, " ORDER BY PED.COD_EMP, +PED.COD_PED"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ClausulaOrdemPedidos(QString::fromLatin1(c.coluna), c.lote),
                  QString::fromLatin1(c.ordem))
            << c.coluna;
    // The names sort in the engine's text order; the keys do not.
    EXPECT_EQ(ClausulaOrdemPedidos(u"NOME_CLI"_s, 0, u" COLLATE PTBR"_s),
              u" ORDER BY CLI.NOME_FANTASIA COLLATE PTBR, PED.COD_EMP, PED.COD_PED"_s);
    EXPECT_EQ(ClausulaOrdemPedidos(QString(), 0, u" COLLATE PTBR"_s),
              u" ORDER BY PED.COD_EMP, +PED.COD_PED"_s);
}

TEST_F(ConsultaPedidosTest, EveryListEntryAndTypedNameIsABoundValue)
{
    FiltroPedidos f;
    f.cidades = {1, 2, 3};
    f.itinerarios = {9};
    f.vendedorCombo = 3;
    f.cliente = 7;
    CondicoesSql c;
    // Fills the SQL text and the list of values together. The placeholders are positional, so the
    // two must stay in step.
    FiltrosInsSQL(db.dialect(), f, c);
    EXPECT_TRUE(c.sql.contains(u"ENDE.CIDADE IN (?, ?, ?)"_s)) << c.sql.toStdString();
    EXPECT_TRUE(c.sql.contains(u"CLI.ITNCOD IN (?)"_s));
    // The values follow the order of the placeholders in the SQL, not that of the assignments
    // above: salesperson 3, itinerary 9, cities 1 to 3, customer 7. Moving a condition without its
    // value would bind a code to the wrong column.
    EXPECT_EQ(c.valores, (QVariantList{3, 9, 1, 2, 3, 7}));
    // Without a quote in the text, no string literal can have been pasted into the SQL.
    EXPECT_FALSE(c.sql.contains(u'\''));

    pedido(1, 20, {}, u"A"_s, 8);
    pedido(1, 21, {}, u"A"_s, 7);
    FiltroPedidos porCidade;
    // The city filter looks at the delivery address. Order 20 belongs to customer 8, so pedido()
    // gave it city 2.
    porCidade.cidades = {2};
    EXPECT_EQ(lista(porCidade), QList<int>{20});
    // A name with an apostrophe is searched as typed.
    const auto achado = BuscaPorNome(db, BuscaFiltro::ClienteRazao, u"D'OITO"_s);
    ASSERT_TRUE(achado.has_value());
    EXPECT_EQ(achado->codigo, 8);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    // An unknown code gives an empty result and one message. The next line compares the whole list
    // of texts, so it also proves that the search by name added none.
    EXPECT_FALSE(BuscaPorCodigo(db, BuscaFiltro::Cidade, 99).has_value());
    EXPECT_EQ(boxes.texts(), QStringList{u"Cidade não encontrada."_s});
}

TEST_F(ConsultaPedidosTest, ASalespersonUserGetsOnlyHisOwnEntry)
{
    const auto textos = [](const QList<ItemVendedor> &itens) {
        QStringList t;
        for (const ItemVendedor &i : itens)
            t << i.texto;
        return t;
    };
    EXPECT_EQ(textos(ItensComboVendedores(db, 1, 0)),
              (QStringList{u"TODOS"_s, u"4    -BRUNO"_s, u"3    -CARLA"_s}));
    const QList<ItemVendedor> dele = ItensComboVendedores(db, 1, 3);
    EXPECT_EQ(textos(dele), QStringList{u"3    -CARLA"_s});
    // Ends the test on an empty list, because first() needs at least one element.
    ASSERT_EQ(dele.size(), 1);
    EXPECT_EQ(dele.first().codigo, 3);
}

TEST_F(ConsultaPedidosTest, TheCreditRuleFilterListsRefusedCustomersOnly)
{
    pedido(1, 30, {}, u"A"_s, 7);
    pedido(1, 31, {{100, false}, {200, false}}, u"A"_s, 8);
    pedido(1, 32, {}, u"S"_s, 8);
    // Customer 8 is refused above 150,00; each order is worth 100,00 against 100,00 open.
    db.exec(u"UPDATE TCLIENTES SET FLAG = 'S', CLIVLRLIMCRD = 150 WHERE COD_CLI = 8"_s);
    // Customer 7's title belongs to company 2 and must not count against that customer in company
    // 1.
    db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, SITUACAO)"
            " VALUES (1, 1, 1, 'DUP', '1', 8, 'A'), (2, 1, 1, 'DUP', '1', 7, 'A')"_s);
    // The instalments fall due in January 2027, after the filter's agora, so nothing is overdue
    // and the refusal comes from the limit alone: 100 open + 100 ordered = 200, above 150.
    db.exec(
        u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_VECTO,"
        " VR_PAR) VALUES (1, 1, 1, 'DUP', '1', 1, ?, 100), (2, 1, 1, 'DUP', '1', 1, ?, 900)"_s,
        {QDateTime(QDate(2027, 1, 10), QTime(0, 0)), QDateTime(QDate(2027, 1, 10), QTime(0, 0))});
    FiltroPedidos f;
    f.bloqueadoCredito = true;
    f.agora = QDateTime(QDate(2026, 12, 18), QTime(10, 30));
    // Order 30 is left out because customer 7 was given no limit here. Order 32 shows that
    // situation 'S' is checked as well as 'A'.
    EXPECT_EQ(lista(f), (QList<int>{31, 32}));
    // The weights of the orders the rule keeps, read order by order.
    db::Dataset d(db);
    ReabreListaPedidos(d, MontaConsultaPedidos(db.dialect(), 1, f, QString(), false));
    // Puts the cursor on order 31, since the fields below are read from the current row.
    ASSERT_TRUE(d.Locate(u"COD_PED"_s, 31));
    // Two units of each product: 2 x 5.2 + 2 x 0.1 = 10.6 gross, and 2 x 5 + 2 x 0.08 = 10.16 net.
    EXPECT_DOUBLE_EQ(d.FieldByName(u"PESO_BRUTO_TOT"_s).AsFloat(), 10.6);
    EXPECT_DOUBLE_EQ(d.FieldByName(u"PESO_LIQ_TOT"_s).AsFloat(), 10.16);
}

// A refresh after another workstation saved an order keeps the cursor on the same order, not
// on the same row number.
TEST_F(ConsultaPedidosTest, ARefreshAfterAnotherInsertKeepsTheCursorOnItsOrder)
{
    // The gaps between the numbers leave room for order 61 to arrive ahead of the cursor.
    pedido(1, 60, {});
    pedido(1, 62, {});
    pedido(1, 64, {});
    db::Dataset d(db);
    // Built once and used for the three openings, so only the data changes between them.
    const ConsultaSql consulta = MontaConsultaPedidos(db.dialect(), 1, {}, QString(), false);
    ReabreListaPedidos(d, consulta);
    ASSERT_TRUE(d.Locate(u"COD_PED"_s, 62));
    ASSERT_EQ(d.RecNo(), 2);

    std::unique_ptr<db::Database> outra = t.openAnother(u"outra estação"_s);
    // Order 61 sorts before 62 and pushes it from the second row to the third.
    outra->exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, SITUACAO,"
                " STATUS_PED, TIPO_MOVTO) VALUES (1, 61, 1, 7, 3, 'A', 'D', 1)"_s);
    outra->exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, CIDADE) VALUES (1, 61, 1)"_s);
    ReabreListaPedidos(d, consulta);
    EXPECT_EQ(d.RecordCount(), 4);
    EXPECT_EQ(d.FieldByName(u"COD_PED"_s).AsInteger(), 62);
    // The list is now 60, 61, 62, 64. A cursor restored by row number would be on row 2, order 61.
    EXPECT_EQ(d.RecNo(), 3);

    // The order left the list (finalised elsewhere) and another came: the same row number.
    outra->exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_EMP = 1 AND COD_PED = 62"_s);
    outra->exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, SITUACAO,"
                " STATUS_PED, TIPO_MOVTO) VALUES (1, 65, 1, 7, 3, 'A', 'D', 1)"_s);
    outra->exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, CIDADE) VALUES (1, 65, 1)"_s);
    ReabreListaPedidos(d, consulta);
    // The list is now 60, 61, 64, 65. Order 62 can no longer be found, so the cursor falls back to
    // its old row number, the third, where 64 now stands.
    EXPECT_EQ(d.RecNo(), 3);
    EXPECT_EQ(d.FieldByName(u"COD_PED"_s).AsInteger(), 64);
}
