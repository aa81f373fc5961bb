/*
 * Checks the query that derives supplier and product pairs from a branch's purchase orders, the
 * merge that stores those pairs in CC_REL_PROD_FORN, and the insert and save of a single relation
 * in the same table. Each test builds its own Relation, whose constructor writes the orders at and
 * just past the edges of December 2026. The query's row set goes straight into the merge, which
 * returns how many relations it added. A refused insert arrives as an Error, so the tests catch it
 * and then count the rows again.
 */
#include "purchasing/relacionamento_prod_forn.h"
#include "purchasing/tests/purchasing_fixture.h"

#include "framework/core/errors.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Orders of branch 1 of company 1 in December: 20 (supplier 10: products 5 and 7), 21
// (supplier 11: product 5), 22 cancelled (supplier 11: product 7), 23 in January; one of
// company 2 with the same numbers of branch, supplier and product.
struct Relation : tarvo::purchasing::testing::PurchasingFixture {
    Relation()
    {
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL) "
                "VALUES (1, 11, 'OUTRO LTDA')"_s);
        // Product 5 has a display code and product 7 has none, so the product filter is tested
        // both on a text code and on the fallback to the number.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, COD_PROD_STRING) "
                "VALUES (1, 5, 'ARROZ', 'ARZ-5'), (1, 7, 'FEIJAO', NULL)"_s);
        pedido(1, 20, 10, QDate(2026, 12, 1), u"A"_s, {5, 7});
        pedido(1, 21, 11, QDate(2026, 12, 31), u"P"_s, {5});
        // Orders 22 and 23 each carry the pair 11:7, found in no other order, so letting in the
        // cancelled situation or 1 January would show up as that extra pair.
        pedido(1, 22, 11, QDate(2026, 12, 10), u"C"_s, {7});
        pedido(1, 23, 11, QDate(2027, 1, 1), u"A"_s, {7});
        pedido(2, 24, 10, QDate(2026, 12, 5), u"A"_s, {9});
    }

    void pedido(int empresa, int numero, int fornecedor, const QDate &data, const QString &situacao,
                const QList<int> &produtos)
    {
        // The order is stamped 17:45, not midnight: order 21 of 31 December is found only if the
        // period takes in the whole of its last day.
        db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, COD_FORN, COD_DIV, "
                "SITUACAO) VALUES (?, ?, ?, 100, ?, 1, ?)"_s,
                {empresa, numero, QDateTime(data, QTime(17, 45)), fornecedor, situacao});
        // Items are numbered from 1 and the product code is stored as text: {5, 7} gives item 1
        // with '5' and item 2 with '7'.
        for (int i = 0; i < produtos.size(); ++i)
            db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) "
                    "VALUES (?, ?, ?, ?, 1)"_s,
                    {empresa, numero, i + 1, QString::number(produtos.at(i))});
    }

    // Reads December for branch 1 of company 1 and gives "supplier:product" strings in the order
    // of the rows, so comparing the lists checks the sorting too. Supplier 0 and product "0" mean
    // no filter.
    QStringList pares(int fornecedor, const QString &produto)
    {
        const db::RowSet rs = SP_ERP_CONS_RELACIONAMENTO_PRODXFORN(
            db, 1, 1, QDate(2026, 12, 1), QDate(2026, 12, 31), fornecedor, produto);
        QStringList out;
        for (qsizetype i = 0; i < rs.size(); ++i)
            out << u"%1:%2"_s.arg(rs.value(i, u"COD_FORN"_s).toInt())
                       .arg(rs.value(i, u"COD_PROD"_s).toString());
        return out;
    }
};

TEST(ProductSupplierRelation, PairsOfTheBranchPeriodAndCompany)
{
    Relation f;
    EXPECT_EQ(f.pares(0, u"0"_s), (QStringList{u"10:5"_s, u"10:7"_s, u"11:5"_s}));
    EXPECT_EQ(f.pares(11, u"0"_s), (QStringList{u"11:5"_s}));
    // The filter takes the display code, while the rows still carry the plain code 5.
    EXPECT_EQ(f.pares(0, u"ARZ-5"_s), (QStringList{u"10:5"_s, u"11:5"_s}));
    EXPECT_EQ(f.pares(0, u"7"_s), (QStringList{u"10:7"_s}));
    EXPECT_TRUE(f.pares(0, u"5"_s).isEmpty()); // 5 shows as ARZ-5
    EXPECT_TRUE(f.pares(99, u"0"_s).isEmpty());
    // The fixture's orders are all of branch 1, so branch 2 has no pairs.
    EXPECT_TRUE(SP_ERP_CONS_RELACIONAMENTO_PRODXFORN(f.db, 1, 2, QDate(2026, 12, 1),
                                                     QDate(2026, 12, 31), 0, u"0"_s)
                    .isEmpty());
}

// Under the statement-plan guard, with another company's years of orders: the pairs read the
// branch's orders of the period by their date and their lines by the orders' keys, with and
// without a product, also on a database never analysed.
TEST(ProductSupplierRelation, PairsReadTheOrdersAndTheirLinesByKey)
{
    Relation f;
    tarvo::testing::FillAnotherCompany(f.db);
    for (const auto &[produto, esperados] :
         {std::pair{u"0"_s, QStringList{u"10:5"_s, u"10:7"_s, u"11:5"_s}},
          std::pair{u"ARZ-5"_s, QStringList{u"10:5"_s, u"11:5"_s}}}) {
        SCOPED_TRACE(produto.toStdString());
        db::StatementRecorder gravador;
        // Recording covers the read alone, and is switched off before the plan checks use the
        // database and before the recorder goes out of scope.
        f.db.setStatementRecorder(&gravador);
        const QStringList pares = f.pares(0, produto);
        f.db.setStatementRecorder(nullptr);
        EXPECT_EQ(pares, esperados);
        for (const auto &scans :
             {tarvo::testing::ScansOfBigTables(f.db, gravador.statements()),
              tarvo::testing::ScansPerRowWhenFresh(f.db, gravador.statements())})
            for (const tarvo::testing::PlanScan &s : scans)
                ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                              << s.planLine.toStdString() << ")\n  "
                              << tarvo::testing::OneLine(s.sql, 4000).toStdString();
    }
}

TEST(ProductSupplierRelation, ProcessingTwiceInsertsNothingTheSecondTime)
{
    Relation f;
    // This relation already covers the pair 10:5, and its descriptive columns must survive the
    // merge.
    f.db.exec(u"INSERT INTO CC_REL_PROD_FORN (COD_EMP, COD_DIV, COD_PROD, COD_FORN, "
              "COD_PROD_FORN, UNID_FORN, UNID_PROD) VALUES (1, 1, 5, 10, 'F-55', 'CX', 'UN')"_s);
    const db::RowSet rs = SP_ERP_CONS_RELACIONAMENTO_PRODXFORN(f.db, 1, 1, QDate(2026, 12, 1),
                                                               QDate(2026, 12, 31), 0, u"0"_s);
    // The query gives 10:5, 10:7 and 11:5; the first is already registered, so two are added and
    // the table ends with three.
    EXPECT_EQ(MesclaRelacionamentos(f.db, rs), 2);
    EXPECT_EQ(MesclaRelacionamentos(f.db, rs), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REL_PROD_FORN"_s), 3);
    EXPECT_EQ(f.db.scalar(u"SELECT COD_PROD_FORN || UNID_FORN || UNID_PROD FROM "
                          "CC_REL_PROD_FORN WHERE COD_PROD = 5 AND COD_FORN = 10"_s)
                  .toString(),
              u"F-55CXUN"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REL_PROD_FORN WHERE COD_PROD = 7 AND "
                      "COD_FORN = 10 AND COD_PROD_FORN IS NULL"_s),
              1);
}

TEST(ProductSupplierRelation, RegisterRefusesASecondRelationOfOneBranchProductAndSupplier)
{
    Relation f;
    RelacionamentoProdForn r{1, 1, 5, 10, u"F-55"_s, u"CX"_s, u"UN"_s};
    InsereRelacionamento(f.db, r);
    try {
        InsereRelacionamento(f.db, r);
        // FAIL leaves the test at once, whereas ADD_FAILURE in the loop below lets the next case
        // run.
        FAIL() << "a duplicate was inserted";
    } catch (const Error &e) {
        EXPECT_EQ(errorMessage(e), u"Relacionamento já existe!"_s);
    }
    r.filial = 2;
    InsereRelacionamento(f.db, r); // another branch is another relation
    r.empresa = 2;
    r.filial = 1;
    InsereRelacionamento(f.db, r); // and so is another company
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REL_PROD_FORN"_s), 3);

    struct Caso {
        int fornecedor, produto;
        QString mensagem;
    };
    for (const Caso &c : {Caso{0, 5, u"Informe o fornecedor para o relacionamento!"_s},
                          Caso{10, 0, u"Informe o produto para o relacionamento!"_s}}) {
        // Branch 3 has no relations yet, so a refusal here cannot come from a duplicate. The
        // struct takes the product before the supplier, the reverse of Caso; both are ints, so a
        // swap would compile.
        RelacionamentoProdForn v{1, 3, c.produto, c.fornecedor, {}, {}, {}};
        try {
            InsereRelacionamento(f.db, v);
            ADD_FAILURE() << c.mensagem.toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(errorMessage(e), c.mensagem);
        }
    }
    // Still the three relations inserted above: the refused ones left no row.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REL_PROD_FORN"_s), 3);
}

TEST(ProductSupplierRelation, TheRegistersSaveInsertsThenAltersOnlyTheDescriptiveColumns)
{
    Relation f;
    RelacionamentoProdForn r{1, 1, 5, 10, u"F-55"_s, u"CX"_s, u"UN"_s};
    // The last argument chooses the path: true inserts, false alters the row found by company,
    // branch, product and supplier.
    GravaRelacionamento(f.db, r, true);
    r.codProdForn = u"F-56"_s;
    r.unidForn = u"FD"_s;
    GravaRelacionamento(f.db, r, false);
    EXPECT_EQ(f.db.scalar(u"SELECT COD_PROD_FORN || '/' || UNID_FORN || '/' || UNID_PROD FROM"
                       " CC_REL_PROD_FORN WHERE COD_EMP = 1 AND COD_DIV = 1 AND COD_PROD = 5"
                       " AND COD_FORN = 10"_s)
                  .toString(),
              u"F-56/FD/UN"_s);
    // Saving as new over an existing key must throw rather than overwrite or add a second row.
    EXPECT_THROW(GravaRelacionamento(f.db, r, true), Error);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REL_PROD_FORN"_s), 1);
}

} // namespace
