#include "stock/entries_book.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "stock/tests/parceiros_da_empresa.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

QDateTime day(int month, int d)
{
    return QDateTime(QDate(2026, month, d), QTime(9, 0));
}

// Notes of company 1, period March 2026, branch 1:
//   1 not in the book, emitted in March (supplier 50): products 10 (2) and 11 (3)
//   2 not in the book, own use, emitted in March: product 10 (5)
//   3 in the book, an exit operation, entered in March (customer 50): product 10 (1)
//   4 not in the book, emitted in February but entered in March: product 10 (7)
//   5 in the book, emitted in March but entered in April: product 10 (9)
//   6 not in the book, branch 2
struct Book {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, payables::registerPayablesSchema,
                    inventory::registerInventorySchema, registerStockSchema}};
    LivroEntradasFiltro march{1, 1, QDate(2026, 3, 1), QDate(2026, 3, 31)};

    Book()
    {
        db::Database &db = t.db();
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST) VALUES"
                " (1, 1, '1102', 'COMPRA PARA COMERCIALIZACAO', 'E'),"
                " (1, 2, '5202', 'DEVOLUCAO DE COMPRA', 'S')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA) VALUES"
                " (1, 50, 'FORNECEDOR A')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES"
                " (1, 50, 'CLIENTE A')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                " (1, 10, 'ARROZ', 'UN'), (1, 11, 'FEIJAO', 'KG')"_s);
        note(1, 1, u"N"_s, u"F"_s, u"1102"_s, day(3, 5), day(3, 6), u"N"_s, 100, 12, 90);
        note(2, 1, u"N"_s, u"F"_s, u"1102"_s, day(3, 10), day(3, 11), u"S"_s, 50, 0, 0);
        note(3, 1, u"S"_s, u"C"_s, u"5202"_s, day(2, 20), day(3, 2), u"N"_s, 30, 3.6, 30);
        note(4, 1, u"N"_s, u"F"_s, u"1102"_s, day(2, 25), day(3, 3), u"N"_s, 70, 0, 0);
        note(5, 1, u"S"_s, u"F"_s, u"1102"_s, day(3, 10), day(4, 2), u"N"_s, 90, 10.8, 90);
        note(6, 2, u"N"_s, u"F"_s, u"1102"_s, day(3, 10), day(3, 10), u"N"_s, 10, 0, 0);
        item(1, 1, u"10"_s, 2);
        item(1, 2, u"11"_s, 3);
        item(2, 1, u"10"_s, 5);
        item(3, 1, u"10"_s, 1);
        item(4, 1, u"10"_s, 7);
        item(5, 1, u"10"_s, 9);
        item(6, 1, u"10"_s, 4);
    }
    void note(int lanc, int branch, const QString &fiscal, const QString &flag, const QString &cfop,
              const QDateTime &emission, const QDateTime &entry, const QString &ownUse,
              double value, double icms, double base)
    {
        t.db().exec(
            u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, TIPO, FISCAL,"
            " FLAG, CFOP, DT_EMISSAO, DATA, NF_USOCONSUMO, ESTOQUE_NF, VR_PRODUTOS,"
            " VR_ICMS, BC_ICMS) VALUES (1, ?, ?, 50, ?, '1', ?, ?, ?, ?, ?, ?, 'N', ?, ?, ?)"_s,
            {lanc, branch, 500 + lanc, fiscal, flag, cfop, emission, entry, ownUse, value, icms,
             base});
    }
    void item(int lanc, int number, const QString &product, double quantity)
    {
        t.db().exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD,"
                    " COD_FIL_EST_FISICO) VALUES (1, ?, ?, ?, ?, 1)"_s,
                    {lanc, number, product, quantity});
    }
    // The note's title for supplier 50 with two instalments, the second paid when asked.
    void payable(int lanc, bool secondPaid)
    {
        db::Database &db = t.db();
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                " VR_TOTAL, FLAG, DOC) VALUES (1, 50, ?, 'NF', 1, 100, 'F', ?)"_s,
                {lanc, 500 + lanc});
        db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                " VR_PARCELA, DT_VENCTO, DT_PAGTO) VALUES (1, 50, ?, 'NF', 1, 50, ?, NULL),"
                " (1, 50, ?, 'NF', 2, 50, ?, ?)"_s,
                {lanc, QDate(2026, 4, 5), lanc, QDate(2026, 5, 5),
                 secondPaid ? QVariant(QDate(2026, 4, 1)) : QVariant()});
    }

    QString flag(int lanc)
    {
        return t.db()
            .scalar(u"SELECT FISCAL FROM CE_MOVIM WHERE COD_EMP = 1 AND LANC = ?"_s, {lanc})
            .toString();
    }
    int count(const QString &sql) { return t.db().scalar(sql).toInt(); }
    double fiscal(int product)
    {
        return t.db()
            .scalar(u"SELECT EST_FISCAL FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = 1"
                    " AND COD_PROD = ?"_s,
                    {product})
            .toDouble();
    }
    // "type|kind|quantity|history" of each stock movement, in the order made.
    QStringList movements()
    {
        QSqlQuery q =
            t.db().exec(u"SELECT TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, HISTORICO, COD_PROD FROM"
                        " CE_MOVIMENTO_ESTOQUE ORDER BY DT_LANCAMENTO, COD_PROD, SEQ_MOVIMENTO"_s);
        QStringList rows;
        while (q.next())
            rows << u"%1|%2|%3|%4|%5"_s.arg(q.value(0).toString(), q.value(1).toString())
                        .arg(q.value(2).toDouble())
                        .arg(q.value(3).toString())
                        .arg(q.value(4).toInt());
        return rows;
    }
    QList<int> lancs(const QString &fiscalFlag)
    {
        db::Dataset list(t.db());
        AbreListaNotasLivro(list, march, fiscalFlag);
        QList<int> result;
        for (list.First(); !list.Eof(); list.Next())
            result << list.FieldByName(u"LANC"_s).AsInteger();
        return result;
    }
};

} // namespace

TEST(EntriesBook, ListsShowTheBranchNotesByTheirPeriodDateWithTradeNames)
{
    Book b;
    EXPECT_EQ(b.lancs(u"N"_s), (QList<int>{1, 2}));
    EXPECT_EQ(b.lancs(u"S"_s), (QList<int>{3}));

    db::Dataset list(b.t.db());
    AbreListaNotasLivro(list, b.march, u"N"_s);
    EXPECT_EQ(list.FieldByName(u"FANTASIA"_s).AsString().trimmed(), u"FORNECEDOR A"_s);
    EXPECT_EQ(list.FieldByName(u"DESCRICAO"_s).AsString(), u"COMPRA PARA COMERCIALIZACAO"_s);
    EXPECT_EQ(list.FieldByName(u"DOC"_s).AsInteger(), 501);
    AbreListaNotasLivro(list, b.march, u"S"_s);
    EXPECT_EQ(list.FieldByName(u"FANTASIA"_s).AsString().trimmed(), u"CLIENTE A"_s);

    const TotaisLivro totals = AtualizaTotaisLivro(b.t.db(), b.march);
    EXPECT_DOUBLE_EQ(totals.contabil, 30);
    EXPECT_DOUBLE_EQ(totals.icms, 3.6);
    EXPECT_DOUBLE_EQ(totals.bcIcms, 30);
}

TEST(EntriesBook, ANoteMovesInAndOutWithItsFiscalStock)
{
    Book b;
    db::Database &db = b.t.db();
    ASSERT_TRUE(MoveNotaParaLivro(db, 1, 1, 1, u"MARIA"_s));
    EXPECT_EQ(b.flag(1), u"S"_s);
    EXPECT_DOUBLE_EQ(b.fiscal(10), 2);
    EXPECT_DOUBLE_EQ(b.fiscal(11), 3);
    EXPECT_EQ(b.movements(),
              (QStringList{u"E|1|2|Entrada de produto pelo lançamento 1 filial 1|10"_s,
                           u"E|1|3|Entrada de produto pelo lançamento 1 filial 1|11"_s}));
    // Already there: nothing more happens.
    EXPECT_FALSE(MoveNotaParaLivro(db, 1, 1, 1, u"MARIA"_s));
    EXPECT_EQ(b.movements().size(), 2);

    ASSERT_TRUE(MoveNotaForaLivro(db, 1, 1, 1, u"MARIA"_s, false, u"MARIA DA SILVA"_s));
    EXPECT_EQ(b.flag(1), u"N"_s);
    EXPECT_DOUBLE_EQ(b.fiscal(10), 0);
    EXPECT_DOUBLE_EQ(b.fiscal(11), 0);
    const QStringList all = b.movements();
    ASSERT_EQ(all.size(), 4);
    EXPECT_TRUE(all.contains(u"S|1|2|Estorno de produto pelo lançamento 1 filial 1|10"_s));
    EXPECT_TRUE(all.contains(u"S|1|3|Estorno de produto pelo lançamento 1 filial 1|11"_s));
}

TEST(EntriesBook, AnExitOperationLeavingTheBookPutsItsStockBack)
{
    Book b;
    ASSERT_TRUE(MoveNotaForaLivro(b.t.db(), 1, 1, 3, u"MARIA"_s, false, u"MARIA"_s));
    EXPECT_EQ(b.movements(),
              (QStringList{u"E|1|1|Estorno de produto pelo lançamento 3 filial 1|10"_s}));
}

TEST(EntriesBook, AnOwnUseNoteChangesItsFlagAndMovesNoStock)
{
    Book b;
    ASSERT_TRUE(MoveNotaParaLivro(b.t.db(), 1, 1, 2, u"MARIA"_s));
    EXPECT_EQ(b.flag(2), u"S"_s);
    EXPECT_TRUE(b.movements().isEmpty());
}

TEST(EntriesBook, PayableCancelDeletesTitleAndInstalmentsAndLogsBoth)
{
    Book b;
    db::Database &db = b.t.db();
    b.payable(3, false);
    const FinanceiroNota payable = ConsultaFinanceiroNota(db, 1, 3);
    EXPECT_TRUE(payable.exists);
    EXPECT_EQ(payable.supplier, 50);
    EXPECT_FALSE(payable.paid);

    ASSERT_TRUE(MoveNotaForaLivro(db, 1, 1, 3, u"MARIA"_s, true, u"MARIA DA SILVA"_s));
    EXPECT_EQ(b.flag(3), u"N"_s);
    EXPECT_EQ(b.count(u"SELECT COUNT(*) FROM CP_TITULOS"_s), 0);
    EXPECT_EQ(b.count(u"SELECT COUNT(*) FROM CP_PARCELAS"_s), 0);
    QSqlQuery log = db.exec(u"SELECT SEQ, COD_FORN, TITULO, TRIM(TIPO_TITULO), COD_DIV_EXC,"
                            " USUARIO_EXC, MOTIVO_EXC, DOC FROM CP_TITULOS_EXC"_s);
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.value(0).toInt(), 1);
    EXPECT_EQ(log.value(1).toInt(), 50);
    EXPECT_EQ(log.value(2).toInt(), 3);
    EXPECT_EQ(log.value(3).toString(), u"NF"_s);
    EXPECT_EQ(log.value(4).toInt(), 1);
    EXPECT_EQ(log.value(5).toString(), u"MARIA DA SILVA"_s);
    EXPECT_EQ(log.value(6).toString(), u"Cancelamento do registro no livro de entradas"_s);
    EXPECT_EQ(log.value(7).toInt(), 503);
    EXPECT_FALSE(log.next());
    EXPECT_EQ(b.count(u"SELECT COUNT(*) FROM CP_PARCELAS_EXC WHERE SEQ = 1 AND COD_TITULO = 3"_s),
              2);
}

TEST(EntriesBook, APaidInstalmentShowsInThePayableState)
{
    Book b;
    b.payable(3, true);
    const FinanceiroNota payable = ConsultaFinanceiroNota(b.t.db(), 1, 3);
    EXPECT_TRUE(payable.exists);
    EXPECT_TRUE(payable.paid);
    EXPECT_FALSE(ConsultaFinanceiroNota(b.t.db(), 1, 1).exists);
}

TEST(EntriesBook, AFailedPayableLogLeavesTheWholeMoveUndone)
{
    Book b;
    db::Database &db = b.t.db();
    b.payable(3, false);
    {
        tarvo::testing::FalhaAoGravar falha(db, u"CP_PARCELAS_EXC"_s, u"sem espaço"_s);
        try {
            MoveNotaForaLivro(db, 1, 1, 3, u"MARIA"_s, true, u"MARIA"_s);
            FAIL() << "no failure";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(u"Falha na inserção da(s) parcela(s) do título 503"
                                               " do log parcelas excluídos!\n"_s))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u"sem espaço"_s)) << e.message().toStdString();
        }
    }
    EXPECT_EQ(b.flag(3), u"S"_s);
    EXPECT_TRUE(b.movements().isEmpty());
    EXPECT_EQ(b.count(u"SELECT COUNT(*) FROM CP_TITULOS"_s), 1);
    EXPECT_EQ(b.count(u"SELECT COUNT(*) FROM CP_PARCELAS"_s), 2);
    EXPECT_EQ(b.count(u"SELECT COUNT(*) FROM CP_TITULOS_EXC"_s), 0);
}

TEST(EntriesBook, BulkMovesChangeAndMoveExactlyTheListedNotes)
{
    Book b;
    db::Database &db = b.t.db();
    // Down: the upper list's notes (1 and 2); note 4, entered in March but emitted in
    // February, stays out of the book, and so does branch 2's note.
    EXPECT_EQ(MoveTodasParaLivro(db, b.march, u"MARIA"_s), (QList<int>{1, 2}));
    EXPECT_EQ(b.flag(1), u"S"_s);
    EXPECT_EQ(b.flag(2), u"S"_s);
    EXPECT_EQ(b.flag(4), u"N"_s);
    EXPECT_EQ(b.flag(6), u"N"_s);
    EXPECT_EQ(b.movements().size(), 2); // note 1's two items; note 2 is own use
    EXPECT_DOUBLE_EQ(b.fiscal(10), 2);

    // Up: the lower list's notes (entered in March: 1, 2 and 3); note 5, entered in April,
    // keeps its flag and its stock.
    EXPECT_EQ(MoveTodasForaLivro(db, b.march, u"MARIA"_s), (QList<int>{1, 2, 3}));
    for (int lanc : {1, 2, 3})
        EXPECT_EQ(b.flag(lanc), u"N"_s) << lanc;
    EXPECT_EQ(b.flag(5), u"S"_s);
    const QStringList all = b.movements();
    EXPECT_EQ(all.size(), 5);
    for (const QString &row : all)
        EXPECT_FALSE(row.contains(u"lançamento 5 "_s)) << row.toStdString();
    EXPECT_DOUBLE_EQ(b.fiscal(10), 1); // note 3's exit operation put its unit back
}

// With the company's 3,000 suppliers and 3,000 customers (parceirosDaEmpresa): both lists read
// each note's supplier or customer by its code, never analysed, in the first run's plan and the
// reused one, and analysed; by the company alone the cities' or sellers' index was read whole
// for each note.
TEST(EntriesBook, EachNotesPartnerIsReadByItsCode)
{
    Book b;
    db::Database &db = b.t.db();
    stock::testing::parceirosDaEmpresa(db, true);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    db::Dataset list(db);
    AbreListaNotasLivro(list, b.march, u"N"_s);
    const QString fornecedor = list.FieldByName(u"FANTASIA"_s).AsString().trimmed();
    AbreListaNotasLivro(list, b.march, u"S"_s);
    const QString cliente = list.FieldByName(u"FANTASIA"_s).AsString().trimmed();
    list.Close();
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(fornecedor, u"FORNECEDOR A"_s);
    EXPECT_EQ(cliente, u"CLIENTE A"_s);
    const QStringList cadastros{u"TFORNECEDOR"_s, u"TCLIENTES"_s};
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(db, gravador.statements(), cadastros), "partner");
    db::updateStatistics(db);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansOfBigTables(db, gravador.statements(), cadastros),
        "partner, analysed");
}
