/*
 * Checks the stock count made on a product list with one column per branch. ListaProdutos reads
 * the list, a test edits the counted quantities in memory, and FechaInventario turns the list into
 * count movements, new branch balances and a user and time stamp on the products.
 * QuantidadeFechamento decides per branch whether a movement is due and with what quantity. The
 * later tests record the statements of a closing and check their number or their query plans,
 * because a closing covers many products at once.
 */
#include "stock/inventario_por_lista.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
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

// Company 1 with branches 12 and 1 (listed 1 then 12): ARROZ (10) holds 5 in branch 1 and 7 in
// branch 12; FEIJAO (11) holds 2 in branch 12 only; SAL (12) is inactive; company 2 has a
// product of its own.
void seed(db::Database &db)
{
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 12, 'LOJA'),"
            " (1, 1, 'MATRIZ'), (2, 1, 'OUTRA')"_s);
    db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO, SETOR_ABREV) VALUES"
            " (1, 1, 'MERCEARIA', 'MER'), (1, 2, 'ATACADO', 'ATA')"_s);
    // The run of blanks in the ARROZ description must come out as a single blank in the list. SAL
    // is the only product here with INC_ICM 'N'.
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, EST_FISCAL,"
            " INC_ICM, COD_SET, CLASSE) VALUES (1, 10, 'ARROZ   TIPO 1', 'UN', 12, 12, 'S', 1, 3),"
            " (1, 11, 'FEIJAO', 'KG', 2, 2, 'S', 2, 4), (1, 12, 'SAL', 'UN', 0, 0, 'N', 1, 3),"
            " (2, 10, 'OUTRA', 'UN', 9, 9, 'S', 1, 3)"_s);
    // FEIJAO has no row for branch 1 and SAL has none at all, so closings here also meet balances
    // that do not exist yet.
    db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
            " VALUES (1, 1, 10, 5, 5), (1, 12, 10, 7, 7), (1, 12, 11, 2, 2), (2, 1, 10, 9, 9)"_s);
    db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
}

struct Fixture {
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    registerStockSchema}};
    Fixture() { seed(t.db()); }
    db::Database &db() { return t.db(); }
    // The closing time has 50 seconds on purpose: the products are expected to be stamped 14:35,
    // with the seconds dropped.
    ResultadoFechamento close(const ListaInventario &l, TipoFechamento tipo, bool zerar = false)
    {
        return FechaInventario(db(), 1, l, tipo, zerar, u"MARIA"_s,
                               QDateTime(QDate(2026, 3, 2), QTime(14, 35, 50)));
    }
    // "branch:product=quantity" of every count movement, in order.
    QString movements()
    {
        // The query has no company filter, so a movement posted to company 2 by mistake would
        // appear too. A count of 4 for product 10 in branch 12 reads "12:10=4".
        QStringList out;
        QSqlQuery q = db().exec(u"SELECT COD_FIL, COD_PROD, QTD_MOVTO FROM CE_MOVIMENTO_ESTOQUE"
                                " WHERE TIPO_MOVTO = 'F' ORDER BY COD_PROD, COD_FIL"_s);
        while (q.next())
            out << u"%1:%2=%3"_s.arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(
                       q.value(2).toDouble());
        return out.join(u' ');
    }
    double branchStock(int branch, int product)
    {
        return db()
            .scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = ?"
                    " AND COD_PROD = ?"_s,
                    {branch, product})
            .toDouble();
    }
};

// Situation T lists active and inactive products, while a filter left at its defaults lists the
// active ones only.
FiltroInventario todos()
{
    FiltroInventario f;
    f.situacao = u"T"_s;
    return f;
}

} // namespace

// The seed inserts branch 12 before branch 1, yet the columns must come back as 1, 12. A branch's
// position in filiais is its index in listado and contado, so index 1 means branch 12.
TEST(InventarioPorLista, ListsBranchColumnsInOrderFromOnePivotedQuery)
{
    Fixture f;
    const ListaInventario l = ListaProdutos(f.db(), 1, FiltroInventario{});
    EXPECT_EQ(l.filiais, (QList<int>{1, 12}));
    ASSERT_EQ(l.linhas.size(), 2); // active products only
    EXPECT_EQ(l.linhas[0].descricao, u"ARROZ TIPO 1"_s);
    EXPECT_EQ(l.linhas[0].listado, (QList<double>{5, 7}));
    EXPECT_EQ(l.linhas[0].setor, u"MER"_s);
    // FEIJAO has no balance row in branch 1; the gap is listed as 0 so that the columns stay
    // aligned.
    EXPECT_EQ(l.linhas[1].listado, (QList<double>{0, 2}));

    // An empty sector and a class of 0 do not restrict the list. The sector is matched by its full
    // name, ATACADO, although the rows show the abbreviation, as in MER.
    struct Case {
        FiltroInventario filtro;
        QList<int> produtos;
    } cases[] = {{todos(), {10, 11, 12}},
                 {{u"ATACADO"_s, 0, 0, u"A"_s}, {11}},
                 {{{}, 3, 0, u"T"_s}, {10, 12}},
                 {{{}, 0, 0, u"I"_s}, {12}}};
    for (const Case &c : cases) {
        QList<int> got;
        for (const LinhaInventario &r : ListaProdutos(f.db(), 1, c.filtro).linhas)
            got << r.produto;
        EXPECT_EQ(got, c.produtos) << c.filtro.setor.toStdString() << c.filtro.classe;
    }
}

// No value means that no movement is posted, which differs from 0.0, a movement that empties the
// branch. The alterada flag decides, not a comparison of the numbers: the unchanged cases also
// pass 8 as the count and still give 5, 0 or nothing.
TEST(InventarioPorLista, ClosingKindDecidesEachBranchMovement)
{
    using T = TipoFechamento;
    struct Case {
        T tipo;
        bool zerar;
        bool alterada;
        std::optional<double> quantidade; // listed 5, counted 8
    } cases[] = {{T::SomenteDivergentes, false, true, 8.0},
                 {T::SomenteDivergentes, false, false, std::nullopt},
                 {T::ProdutosFiltrados, false, true, 8.0},
                 {T::ProdutosFiltrados, false, false, 5.0},
                 {T::TodosDivergentesEIdenticos, true, true, 8.0},
                 {T::TodosDivergentesEIdenticos, true, false, 0.0},
                 {T::TodosDivergentesEIdenticos, false, false, 5.0}};
    for (const Case &c : cases)
        EXPECT_EQ(QuantidadeFechamento(c.tipo, c.zerar, c.alterada, 5, 8), c.quantidade)
            << int(c.tipo) << c.zerar << c.alterada;
}

TEST(InventarioPorLista, BranchTwelveTakesItsOwnColumnAndProductsAreStamped)
{
    Fixture f;
    ListaInventario l = ListaProdutos(f.db(), 1, FiltroInventario{});
    l.linhas[0].contado[1] = 4; // "Estoq.Fil 12"
    // The row total does not follow an edit by itself; it has to be recalculated after contado
    // changes, here to 5 + 4 = 9.
    l.linhas[0].recalculaEstoque();
    EXPECT_DOUBLE_EQ(l.linhas[0].estoque, 9);
    // A changed sector alone posts no movement, but the product is still saved and stamped, as the
    // query on product 11 shows.
    l.linhas[1].codSet = 1; // sector only
    l.linhas[1].setorAlterado = true;
    const ResultadoFechamento r = f.close(l, TipoFechamento::SomenteDivergentes);
    EXPECT_EQ(r.movimentos, 1);
    EXPECT_EQ(f.movements(), u"12:10=4"_s);
    EXPECT_DOUBLE_EQ(f.branchStock(12, 10), 4);
    EXPECT_DOUBLE_EQ(f.branchStock(1, 10), 5);
    QSqlQuery p = f.db().exec(u"SELECT COD_SET, USUARIO_ULT_INV, DATA_ULT_INV FROM CE_PRODUTOS"
                              " WHERE COD_EMP = 1 AND COD_PROD = 11"_s);
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toInt(), 1);
    EXPECT_EQ(p.value(1).toString(), u"MARIA"_s);
    EXPECT_EQ(p.value(2).toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(14, 35)));
    // The previous balance in the text is that of branch 12, which is 7, and not the product's
    // total of 12.
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT HISTORICO FROM CE_MOVIMENTO_ESTOQUE WHERE COD_FIL = 12"_s)
                  .toString(),
              u"Fechamento por Inventário (Saldo Anterior ao Fechto : 7,000)"_s);
}

TEST(InventarioPorLista, NothingEditedPostsNothingAndZeroingTakesEveryUnchangedBranch)
{
    Fixture f;
    const ListaInventario l = ListaProdutos(f.db(), 1, FiltroInventario{});
    EXPECT_EQ(f.close(l, TipoFechamento::SomenteDivergentes).produtos, 0);
    EXPECT_EQ(f.movements(), QString());
    EXPECT_TRUE(f.db()
                    .scalar(u"SELECT USUARIO_ULT_INV FROM CE_PRODUTOS WHERE COD_PROD = 10"_s)
                    .isNull());

    // Three products in two branches give six movements. The edited cell keeps its count of 6 and
    // the other five go to 0, including those of SAL, which has no balance rows.
    ListaInventario all = ListaProdutos(f.db(), 1, todos());
    all.linhas[0].contado[0] = 6;
    EXPECT_EQ(f.close(all, TipoFechamento::TodosDivergentesEIdenticos, true).movimentos, 6);
    EXPECT_EQ(f.movements(), u"1:10=6 12:10=0 1:11=0 12:11=0 1:12=0 12:12=0"_s);
}

TEST(InventarioPorLista, AFailureMidwayOrACancelPostsNothing)
{
    Fixture f;
    ListaInventario l = ListaProdutos(f.db(), 1, FiltroInventario{});
    LinhaInventario gone = l.linhas[0];
    // The unknown product stands between two valid ones, so the closing has good rows before and
    // after the failure. ProdutosFiltrados is needed here: with SomenteDivergentes the unedited
    // rows would ask for no movement.
    gone.produto = 999; // removed since the listing
    l.linhas.insert(1, gone);
    EXPECT_THROW(f.close(l, TipoFechamento::ProdutosFiltrados), Error);
    EXPECT_EQ(f.movements(), QString());

    l.linhas.removeAt(1);
    // Asks for the cancel only once the job reports progress, so the closing has already begun
    // when it stops. The observer is declared before the control that points to it and therefore
    // outlives it.
    struct CancelAfterFirst : jobs::JobObserver {
        void jobChanged(jobs::JobControl &c) override
        {
            if (c.position() >= 1)
                c.requestCancel();
        }
    } observer;
    jobs::JobControl control(&observer);
    EXPECT_THROW(FechaInventario(f.db(), 1, l, TipoFechamento::ProdutosFiltrados, false,
                                 u"MARIA"_s, QDateTime::currentDateTime(), &control),
                 jobs::JobCancelled);
    EXPECT_EQ(f.movements(), QString());

    // The same list closes normally after the failure and the cancel, so neither left anything
    // behind that blocks a new attempt. Unedited cells post their listed quantity, including the 0
    // of FEIJAO in branch 1.
    ResultadoFechamento r;
    const jobs::JobOutcome out = jobs::runJobHere(JobFechamentoInventario(
        f.db(), 1, l, TipoFechamento::ProdutosFiltrados, false, u"MARIA"_s,
        QDateTime::currentDateTime(), r));
    EXPECT_TRUE(out.concluido()) << out.mensagem.toStdString();
    EXPECT_EQ(r.movimentos, 4);
    EXPECT_EQ(f.movements(), u"1:10=5 12:10=7 1:11=0 12:11=2"_s);
}

// The closing reads and writes a few hundred products per statement, by key.
TEST(InventarioPorLista, ClosingRunsFewStatementsAndReadsNoBigTableWhole)
{
    Fixture f;
    {
        // One transaction holds all 3,600 inserts: 1,200 products and a balance for each in two
        // branches. Numbers from 100 up stay clear of the seeded 10 to 12.
        db::Transaction tx(f.db());
        QSqlQuery product = f.db().prepare(
            u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, EST_FISCAL,"
            " INC_ICM) VALUES (1, ?, 'ITEM', 'UN', 4, 4, 'S')"_s);
        QSqlQuery balance = f.db().prepare(
            u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
            " VALUES (1, ?, ?, 2, 2)"_s);
        for (int p = 100; p < 1300; ++p) {
            f.db().execPrepared(product, {p});
            for (int b : {1, 12})
                f.db().execPrepared(balance, {b, p});
        }
        tx.commit();
    }
    ListaInventario l = ListaProdutos(f.db(), 1, todos());
    l.linhas[5].contado[1] = 9;
    // The recorder is set after the listing and removed before the checks, so only the closing's
    // own statements are counted. Removing it also keeps the database, which outlives it, from
    // holding a dangling pointer.
    db::StatementRecorder recorder;
    f.db().setStatementRecorder(&recorder);
    const ResultadoFechamento r = f.close(l, TipoFechamento::TodosDivergentesEIdenticos, true);
    f.db().setStatementRecorder(nullptr);
    // The 1,200 products added here and the 3 seeded ones make 1,203, each with a movement in both
    // branches.
    EXPECT_EQ(r.movimentos, 2 * 1203);
    EXPECT_TRUE(tarvo::testing::StatementsRunPerRow(recorder.statements(), 20).empty());
    // Adds up the runs and not the entries, since a prepared statement run many times would
    // otherwise count once. With 2,406 movements, a statement per movement would go far beyond the
    // limit.
    int statements = 0;
    for (const db::RecordedStatement &st : recorder.statements())
        statements += st.runs;
    EXPECT_LT(statements, 40);
    for (const auto &scan : tarvo::testing::ScansOfBigTables(f.db(), recorder.statements()))
        ADD_FAILURE() << scan.table.toStdString() << ": " << scan.planLine.toStdString() << "\n"
                      << tarvo::testing::OneLine(scan.sql).toStdString();
    EXPECT_DOUBLE_EQ(f.branchStock(12, l.linhas[5].produto), 9);
    // Counts movements of every type, so the closing must not write other kinds beside the counts.
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s).toInt(), 2 * 1203);
}

// A new company: 300 products in two branches, the tables a few pages and never analysed.
// Closing its list, planned also as the plan PostgreSQL keeps for a prepared statement after
// its fifth run, reads and stamps the products and their branch rows by their keys, not the
// company's rows whole.
TEST(InventarioPorLista, ClosingTheListOfASmallCompanyGoesByTheKeys)
{
    Fixture f;
    // Generates the numbers 1 to 300 inside the database. The text ends with a blank because each
    // INSERT is appended directly to it.
    const QString numeros =
        u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 300) "_s;
    f.db().exec(numeros + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE,"
                          " EST_FISCAL, INC_ICM) SELECT 1, 100 + I, 'ITEM', 'UN', 4, 4, 'S'"
                          " FROM N"_s);
    // Pairs every number with branches 1 and 12, which gives 600 balance rows for products 101 to
    // 400.
    f.db().exec(numeros + u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE,"
                          " EST_FISCAL) SELECT 1, B.COD_FIL, 100 + I, 2, 2 FROM N, (SELECT 1 AS"
                          " COD_FIL UNION ALL SELECT 12) B"_s);
    ListaInventario l = ListaProdutos(f.db(), 1, todos());
    l.linhas[5].contado[1] = 9;
    db::StatementRecorder recorder;
    f.db().setStatementRecorder(&recorder);
    const ResultadoFechamento r = f.close(l, TipoFechamento::TodosDivergentesEIdenticos, true);
    f.db().setStatementRecorder(nullptr);
    EXPECT_EQ(r.movimentos, 2 * 303);
    EXPECT_DOUBLE_EQ(f.branchStock(12, l.linhas[5].produto), 9);
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(f.db(), recorder.statements()),
                                "when fresh");
}

// The same small company's stamps, asked also with its products counted from their few pages as
// a database never analysed counts them: a slice of a few hundred products is stamped by their
// keys, not by reading every product of the table against the slice's list.
TEST(InventarioPorLista, TheStampsOfASmallCompanyGoByTheKeysWhateverItsPages)
{
    Fixture f;
    const QString numeros =
        u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 600) "_s;
    f.db().exec(numeros + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE,"
                          " EST_FISCAL, INC_ICM) SELECT 1, 100 + I, 'ITEM', 'UN', 4, 4, 'S'"
                          " FROM N"_s);
    f.db().exec(numeros + u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE,"
                          " EST_FISCAL) SELECT 1, 1, 100 + I, 2, 2 FROM N"_s);
    ListaInventario l = ListaProdutos(f.db(), 1, todos());
    l.linhas[5].contado[1] = 9;
    db::StatementRecorder recorder;
    f.db().setStatementRecorder(&recorder);
    f.close(l, TipoFechamento::TodosDivergentesEIdenticos, true);
    f.db().setStatementRecorder(nullptr);
    // All 600 new products and the 3 seeded ones must carry the stamp, inactive SAL included,
    // though only one cell was edited.
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS WHERE COD_EMP = 1 AND"
                          " USUARIO_ULT_INV = 'MARIA' AND DATA_ULT_INV = ?"_s,
                          {QDateTime(QDate(2026, 3, 2), QTime(14, 35))})
                  .toInt(),
              603);
    // Keeps only the statements that name USUARIO_ULT_INV, so the plan check looks at the stamps
    // and not at the rest of the closing.
    std::vector<db::RecordedStatement> carimbos;
    for (const db::RecordedStatement &st : recorder.statements())
        if (st.sql.contains(u"USUARIO_ULT_INV"_s))
            carimbos.push_back(st);
    // Without this check, a stamp that no longer matched the text search would leave an empty
    // list, and the plan check would pass with nothing to examine.
    ASSERT_FALSE(carimbos.empty());
    tarvo::testing::ReportScans(
        tarvo::testing::WholeReadsWhenFresh(f.db(), carimbos, tarvo::testing::LargeTables()),
        "when fresh");
}
