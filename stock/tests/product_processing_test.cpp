/*
 * Runs stock processings, in which a quantity of one product leaves stock and quantities of others
 * come in, against a test database. The database tests each build a Fixture of their own, and most
 * save a processing with GravaProcessamento and then process, alter, delete, list or reload it by
 * its number. Results are read back through the module's functions and by plain SQL, so stored
 * rows are checked as well as returned values. Saving moves no stock; ProcessaMovimento books the
 * movements, after which the processing can no longer be changed. The loss, its percentage, the
 * status text and the item checks are tested without a database.
 */
#include "stock/product_processing.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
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

// Company 1, branch 1: a side of beef (10) cut into steak (11) and mince (12), all in stock
// units other than KG; company 2 has a processing of its own.
struct Fixture {
    // The database and its schemas are built before the constructor body runs, so the inserts
    // there find their tables.
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    registerStockSchema}};
    Fixture()
    {
        db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                  " (2, 1, 'OUTRA')"_s);
        // Product 10 exists in both companies under different descriptions, so a lookup or join
        // that left out COD_EMP would show the wrong text or an extra row.
        db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA,"
                  " ESTOQUE, EST_FISCAL) VALUES (1, 10, 'TRASEIRO BOI', 'PC', 20, 200, 0),"
                  " (1, 11, 'PICANHA', 'UN', 50, 0, 0), (1, 12, 'CARNE MOIDA', 'UN', 15, 0, 0),"
                  " (2, 10, 'OUTRA EMPRESA', 'UN', 1, 0, 0)"_s);
        // Only product 10 has a branch row. Products 11 and 12 have none, so processing has to
        // book their entries with no branch balance to start from.
        db().exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
                  " VALUES (1, 1, 10, 200, 0)"_s);
        db().exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        // The number 40 matters: the first processing a test saves gets 41, and several checks use
        // both numbers as literals.
        db().exec(u"INSERT INTO CE_PROCESSAMENTO (COD_EMP, COD_FIL, COD_LANC, COD_PROD_SAI,"
                  " QTD_SAI, SITUACAO) VALUES (2, 1, 40, 10, 5, '0')"_s);
    }
    db::Database &db() { return t.db(); }

    // Builds a processing in memory only. The number and the loss are left unset, because
    // GravaProcessamento supplies both.
    Processamento novo(double exit, std::initializer_list<std::pair<int, double>> entries)
    {
        Processamento p;
        p.codEmp = 1;
        p.codFil = 1;
        p.data = QDate(2026, 3, 15);
        p.codProdSai = 10;
        p.qtdSai = exit;
        p.vrCustoSaida = 20;
        p.usuario = u"MARIA"_s;
        p.dataHoraManip = QDateTime(QDate(2026, 3, 15), QTime(9, 0));
        // Each pair is a product and its quantity; the other item fields are the same for all
        // entries.
        for (const auto &[product, quantity] : entries)
            p.itens << ItemProcessamento{product, quantity, 10, u"MARIA"_s, QDate(2026, 3, 15)};
        return p;
    }

    // SUM over no rows gives NULL, which COALESCE turns into 0, so a product without a branch row
    // reads as an empty balance.
    double branchStock(int product)
    {
        return db()
            .scalar(u"SELECT COALESCE(SUM(ESTOQUE), 0) FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1"
                    " AND COD_FIL = 1 AND COD_PROD = ?"_s,
                    {product})
            .toDouble();
    }
    // Counts the whole table, which is enough because the fixture inserts no movements.
    int movements() { return db().scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s).toInt(); }
    // The number alone finds the row, whatever its company, so a test can also look at company 2's
    // processing 40.
    QString situacao(int codLanc)
    {
        return db()
            .scalar(u"SELECT SITUACAO FROM CE_PROCESSAMENTO WHERE COD_LANC = ?"_s, {codLanc})
            .toString();
    }
};

} // namespace

TEST(ProductProcessing, LossIsTheExitLessTheEntriesAndItsPercentageOfTheExit)
{
    // The entries sum to 60 + 35 = 95, so an exit of 100 loses 5, which is 5 percent of it.
    const QList<ItemProcessamento> items{{11, 60, 0, {}, {}}, {12, 35, 0, {}, {}}};
    EXPECT_DOUBLE_EQ(CalculaQuebra(100, items), 5);
    // The assertion ends the test here if there is no value, since the next check dereferences the
    // optional.
    ASSERT_TRUE(PorcentagemQuebra(100, 5).has_value());
    EXPECT_DOUBLE_EQ(*PorcentagemQuebra(100, 5), 5.0);
    // Entries summing to the exit: no loss, no percentage; no exit quantity: nothing to divide.
    EXPECT_DOUBLE_EQ(CalculaQuebra(95, items), 0);
    EXPECT_FALSE(PorcentagemQuebra(95, 0).has_value());
    EXPECT_FALSE(PorcentagemQuebra(0, -3).has_value());
    EXPECT_EQ(DescricaoSituacao(u"1"_s), u"PROCESSADO"_s);
    EXPECT_EQ(DescricaoSituacao(u"0"_s), u"NÃO PROCESSADO"_s);
    // A null status gets the same text as '0'.
    EXPECT_EQ(DescricaoSituacao(QString()), u"NÃO PROCESSADO"_s);
}

TEST(ProductProcessing, ItemChecksRefuseTheFirstBlankFieldInOrder)
{
    struct Case {
        const char *code, *unit, *qty, *value;
        CampoItemProcessamento field;
        const char *message;
    };
    // The second row leaves unit, quantity and value all blank and expects the unit to be named,
    // which fixes the order of the checks. Its unit is a single space, so blanks count as empty.
    // The last row has nothing missing and expects Nenhum with no message.
    const Case cases[] = {
        {"", "KG", "1", "2", CampoItemProcessamento::Produto, "Informe o código do produto"},
        {"11", " ", "", "", CampoItemProcessamento::Unidade, "Informe a unidade do produto"},
        {"11", "KG", "", "", CampoItemProcessamento::Quantidade, "Informe a quantidade do produto"},
        {"11", "KG", "1", "", CampoItemProcessamento::ValorUnitario,
         "Informe o valor unitário do produto"},
        {"11", "KG", "1", "2", CampoItemProcessamento::Nenhum, ""},
    };
    for (const Case &c : cases) {
        // Declared inside the loop so that no message from an earlier case is carried into the
        // next.
        QString message;
        EXPECT_EQ(ValidaItem(QString::fromUtf8(c.code), QString::fromUtf8(c.unit),
                             QString::fromUtf8(c.qty), QString::fromUtf8(c.value), &message),
                  c.field)
            << c.message;
        EXPECT_EQ(message, QString::fromUtf8(c.message));
    }
}

TEST(ProductProcessing, SaveKeepsTheProcessingAndItsItemsWithTheLossAndNextNumber)
{
    Fixture f;
    Processamento p = f.novo(100, {{11, 60}, {12, 35}});
    EXPECT_EQ(GravaProcessamento(f.db(), p), 41); // after company 2's 40: numbers are table-wide
    // The save also writes the computed loss, 100 - 95, back into the caller's object.
    EXPECT_DOUBLE_EQ(p.qtdQuebra, 5);

    const std::optional<Processamento> back = CarregaProcessamento(f.db(), 1, 41);
    ASSERT_TRUE(back.has_value());
    EXPECT_DOUBLE_EQ(back->qtdQuebra, 5);
    EXPECT_EQ(back->situacao, u"0"_s);
    ASSERT_EQ(back->itens.size(), 2);
    EXPECT_EQ(back->itens[0].codProdEnt, 11);
    EXPECT_DOUBLE_EQ(back->itens[1].qtdEnt, 35);
    // The items built by novo carry no company, branch or number, so finding both under this key
    // shows that the save gave them those of the processing.
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM CE_PROCESSAMENTO_ITENS WHERE COD_LANC = 41"
                          " AND COD_EMP = 1 AND COD_FIL = 1"_s)
                  .toInt(),
              2);

    // Altering replaces the items and recomputes the loss.
    Processamento altered = *back;
    // Without product 12 only 60 comes in, so the loss becomes 100 - 60 = 40. The loaded copy
    // carries its number, so the save alters processing 41.
    altered.itens.removeLast();
    GravaProcessamento(f.db(), altered);
    EXPECT_DOUBLE_EQ(
        f.db().scalar(u"SELECT QTD_QUEBRA FROM CE_PROCESSAMENTO WHERE COD_LANC = 41"_s).toDouble(),
        40);
    EXPECT_EQ(
        f.db().scalar(u"SELECT COUNT(*) FROM CE_PROCESSAMENTO_ITENS WHERE COD_LANC = 41"_s).toInt(),
        1);
}

TEST(ProductProcessing, SaveRefusesNoItemsAndAnExitQuantityThatIsNotAboveZero)
{
    Fixture f;
    struct Case {
        Processamento p;
        QString message;
    };
    // Each case breaks one rule only, so the message tells which check refused it.
    const Case cases[] = {
        {f.novo(100, {}), u"Não é possível gravar um processamento sem nenhum item!"_s},
        {f.novo(0, {{11, 1}}), u"Informe a quantidade de saída maior que zero!"_s},
        {f.novo(-2, {{11, 1}}), u"Informe a quantidade de saída maior que zero!"_s},
    };
    for (const Case &c : cases) {
        // The save modifies its argument, so it needs a copy of the const case.
        Processamento p = c.p;
        try {
            GravaProcessamento(f.db(), p);
            // Reached only if nothing was thrown; the failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "saved";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // The one row left is company 2's processing from the fixture.
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CE_PROCESSAMENTO"_s).toInt(), 1);
}

TEST(ProductProcessing, ProcessingBooksOneExitAndTheEntriesInKgAndIsDoneOnce)
{
    Fixture f;
    Processamento p = f.novo(100, {{11, 60}, {12, 35}});
    const int number = GravaProcessamento(f.db(), p);

    ProcessaMovimento(f.db(), 1, number, u"MARIA"_s);
    EXPECT_EQ(f.situacao(number), u"1"_s);
    // The branch held 200 and the exit takes 100. The loss of 5 gets no movement of its own.
    EXPECT_DOUBLE_EQ(f.branchStock(10), 100);
    EXPECT_DOUBLE_EQ(f.branchStock(11), 60);
    EXPECT_DOUBLE_EQ(f.branchStock(12), 35);
    // 'S' sorts after 'E', so descending order puts the exit first, followed by the entries by
    // product.
    QSqlQuery q = f.db().exec(u"SELECT TIPO_MOVTO, UNID, HISTORICO, COD_PROD FROM"
                              " CE_MOVIMENTO_ESTOQUE ORDER BY TIPO_MOVTO DESC, COD_PROD"_s);
    QStringList rows;
    while (q.next())
        rows << u"%1 %2 %3 %4"_s.arg(q.value(0).toString(), q.value(1).toString(),
                                     q.value(2).toString(), q.value(3).toString());
    EXPECT_EQ(
        rows,
        QStringList({u"S KG Saída de produto pelo processamento %1 filial 1 10"_s.arg(number),
                     u"E KG Entrada de produto pelo processamento %1 filial 1 11"_s.arg(number),
                     u"E KG Entrada de produto pelo processamento %1 filial 1 12"_s.arg(number)}));

    // A second processing, and any change, is refused and books nothing more.
    try {
        ProcessaMovimento(f.db(), 1, number, u"MARIA"_s);
        ADD_FAILURE() << "processed twice";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  u"Movimento já processado no estoque, impossível re-processamento !"_s);
    }
    // Still the one exit and two entries of the first run.
    EXPECT_EQ(f.movements(), 3);
    // The first attempt saves again and the second deletes; both must be refused with the same
    // message, which differs from the one for processing twice.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0) {
                Processamento again = *CarregaProcessamento(f.db(), 1, number);
                GravaProcessamento(f.db(), again);
            } else {
                ExcluiProcessamento(f.db(), 1, number);
            }
            ADD_FAILURE() << "changed a processed processing";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(),
                      u"Movimento já processado no estoque, impossível a alteração !"_s);
        }
    }
}

TEST(ProductProcessing, AFailureAtAnEntryLeavesNoMovementAndTheProcessingNotProcessed)
{
    Fixture f;
    Processamento p = f.novo(100, {{11, 60}, {12, 35}});
    const int number = GravaProcessamento(f.db(), p);
    // An entry product that no longer exists makes the stock routine refuse.
    f.db().exec(u"DELETE FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 12"_s);
    try {
        ProcessaMovimento(f.db(), 1, number, u"MARIA"_s);
        ADD_FAILURE() << "processed";
    } catch (const Error &e) {
        // Only the opening of the message is fixed here; whatever follows it is left open.
        EXPECT_TRUE(e.message().startsWith(u"Erro no processamento do movimento. "_s))
            << e.message().toStdString();
    }
    // The exit and the entry of product 11 are valid by themselves, so these checks hold only if
    // the movements and the status change succeed or fail together. The balance must be the seeded
    // 200, not 100.
    EXPECT_EQ(f.situacao(number), u"0"_s);
    EXPECT_EQ(f.movements(), 0);
    EXPECT_DOUBLE_EQ(f.branchStock(10), 200);
}

TEST(ProductProcessing, AnotherCompanysProcessingIsNeitherListedNorProcessed)
{
    Fixture f;
    Processamento p = f.novo(100, {{11, 60}});
    GravaProcessamento(f.db(), p);

    db::Dataset list(f.db());
    AbreProcessamentos(list, 1);
    // Two processings are stored by now, and only company 1's may be listed.
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.FieldByName(u"COD_LANC"_s).AsInteger(), 41);
    // Both companies have a product 10, so the description must be joined by company as well as by
    // code.
    EXPECT_EQ(list.FieldByName(u"DESCRICAO"_s).AsString(), u"TRASEIRO BOI"_s);
    EXPECT_EQ(list.FieldByName(u"DESCR_SITUACAO"_s).AsString(), u"NÃO PROCESSADO"_s);

    // Processing and deleting number 40 from company 1 are tried in turn; both must answer as if
    // it did not exist.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0)
                ProcessaMovimento(f.db(), 1, 40, u"MARIA"_s);
            else
                ExcluiProcessamento(f.db(), 1, 40);
            ADD_FAILURE() << "reached company 2";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), u"Processamento não encontrado na empresa atual!"_s);
        }
    }
    EXPECT_EQ(f.situacao(40), u"0"_s);
    EXPECT_FALSE(CarregaProcessamento(f.db(), 1, 40).has_value());
}

TEST(ProductProcessing, SearchByExitDescriptionEqualOrContainingIgnoringCase)
{
    Fixture f;
    Processamento p = f.novo(100, {{11, 60}});
    GravaProcessamento(f.db(), p);
    db::Dataset list(f.db());
    AbreProcessamentos(list, 1, u"traseiro boi"_s, false, false);
    EXPECT_EQ(list.RecordCount(), 1);
    // "SEIRO" is only part of "TRASEIRO BOI", so it finds nothing while the first flag is false
    // and the description must be equal. The same letters match once that flag is true.
    AbreProcessamentos(list, 1, u"SEIRO"_s, false, false);
    EXPECT_EQ(list.RecordCount(), 0);
    AbreProcessamentos(list, 1, u"seiro"_s, true, false);
    EXPECT_EQ(list.RecordCount(), 1);
}

TEST(ProductProcessing, DeletingRemovesTheItemsToo)
{
    Fixture f;
    Processamento p = f.novo(100, {{11, 60}, {12, 35}});
    const int number = GravaProcessamento(f.db(), p);
    ExcluiProcessamento(f.db(), 1, number);
    // The whole table can be counted, because company 2's processing was seeded without items.
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CE_PROCESSAMENTO_ITENS"_s).toInt(), 0);
    EXPECT_FALSE(CarregaProcessamento(f.db(), 1, number).has_value());
}

TEST(ProductProcessing, ProductLookupIsTheCompanys)
{
    Fixture f;
    const auto beef = ConsultaProduto(f.db(), 1, 10);
    ASSERT_TRUE(beef.has_value());
    EXPECT_EQ(beef->unid, u"PC"_s);
    EXPECT_DOUBLE_EQ(beef->vrCompra, 20);
    EXPECT_FALSE(ConsultaProduto(f.db(), 1, 99).has_value());
    // The same code 10 gives another product when the company changes.
    EXPECT_EQ(ConsultaProduto(f.db(), 2, 10)->descricao, u"OUTRA EMPRESA"_s);
}
