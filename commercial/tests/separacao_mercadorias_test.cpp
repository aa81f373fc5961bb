/*
 * Tests the picking list of one stock sector: which items are selected for a delivery period, the
 * bytes sent to the printer, and the marks left on the order items. The database is filled with
 * orders, and in one test invoices; a print then goes to a file in a temporary folder in place of
 * the printer, and the file and the marks are read back. A first print takes unmarked items and
 * marks them, while a reprint takes only marked ones. The page layout is tested without a
 * database, from a list of items built by hand.
 */
#include "commercial/separacao_mercadorias.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/report/raw_print.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Used as both ends of the period, so every selection covers a single day.
const QDate kDia(2026, 3, 10);

// Reads an expected print from the test data folder. A file that cannot be opened gives an empty
// array, and the comparison with the real print then fails.
QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(TARVO_TEST_DATA "/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Sector 2 MERCEARIA holds ARROZ (101) and FEIJÃO (102); SABÃO (103) is in sector 3. Orders
// delivered on 10/03/2026: 500 (MERCADO ALFA: 12 ARROZ, 3,5 FEIJÃO, 1 SABÃO) and 501 (PADARIA
// BETA: 2 FEIJÃO); 499 is delivered the day after.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    payables::registerPayablesSchema, receivables::registerReceivablesSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    invoicing::registerInvoicingSchema}};
    db::Database &db = t.db();
    // The folder and the printed file are deleted together with the fixture, so no test sees
    // another's print.
    QTemporaryDir dir;

    Fixture()
    {
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES"
                " (1, 2, 'MERCEARIA'), (1, 3, 'LIMPEZA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, COD_SET) VALUES"
                " (1, 101, 'ARROZ TIPO 1 5KG', 'FD', 2), (1, 102, 'FEIJÃO CARIOCA 1KG', 'PC', 2),"
                " (1, 103, 'SABÃO EM PÓ 1KG', 'CX', 3)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 10, 'ALFA LTDA', 'MERCADO ALFA'), (1, 11, 'BETA LTDA', 'PADARIA BETA')"_s);
        pedido(500, 10, QDateTime(kDia, QTime(8, 0)));
        // Delivered at 15:00 while the period ends on the same date: the last day has to count in
        // full, not just until midnight at its start.
        pedido(501, 11, QDateTime(kDia, QTime(15, 0)));
        pedido(499, 11, QDateTime(kDia.addDays(1), QTime(8, 0)));
        item(500, 1, u"101"_s, 12);
        item(500, 2, u"102"_s, 3.5);
        item(500, 3, u"103"_s, 1);
        item(501, 1, u"102"_s, 2);
        item(499, 1, u"101"_s, 1);
    }

    // An nf of 0 stands for an order not yet invoiced; with a number, the order is linked to the
    // invoice that carries it.
    void pedido(int codPed, int cliente, const QDateTime &entrega, int nf = 0)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DT_ENTREGA, "
                "SITUACAO, NF) VALUES (1, ?, 1, ?, ?, 'A', ?)"_s,
                {codPed, cliente, entrega, nf});
    }
    // Leaves COD_SET_SEP out, so a new item starts unmarked and is available to the first print.
    void item(int codPed, int seq, const QString &produto, double qtd)
    {
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES"
                " (1, ?, ?, ?, ?)"_s,
                {codPed, seq, produto, qtd});
    }
    // A numbered invoice with one item, for customer 10.
    void notaFiscal(int lanc, int nf, const QString &produto, double qtd)
    {
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, COD_CLI, DT_EMISSAO, "
                "FLAG) VALUES (1, 1, ?, ?, 10, ?, 'I')"_s,
                {lanc, nf, QDateTime(kDia, QTime(7, 0))});
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD) "
                "VALUES (1, 1, ?, 1, ?, ?)"_s,
                {lanc, produto, qtd});
    }

    QString impressora() const { return dir.filePath(u"LPT1.txt"_s); }
    // Prints sector 2 of company 1 and returns the number of items printed. An empty caminho means
    // the usual file of the fixture.
    qsizetype imprime(ModoSeparacao modo, const QString &caminho = QString())
    {
        return ImprimeSeparacao(
            db, 1, 2, kDia, kDia, modo,
            report::RawDestination::file(caminho.isEmpty() ? impressora() : caminho));
    }
    // Also empty when nothing was printed, as the file then does not exist.
    QByteArray impresso() const
    {
        QFile f(impressora());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // "order/item" of every marked item.
    QStringList marcados()
    {
        QStringList out;
        QSqlQuery q = db.exec(u"SELECT COD_PED, ITEM FROM PV_PED_ITEM WHERE COD_EMP = 1 AND "
                              "COD_SET_SEP = '1' ORDER BY COD_PED, ITEM"_s);
        while (q.next())
            out << q.value(0).toString() + u'/' + q.value(1).toString();
        return out;
    }
};

} // namespace

TEST(SeparacaoMercadorias, TwoOrdersPrintAsTheirFixtureAndMarkTheirItems)
{
    Fixture f;
    QStringList progresso;
    EXPECT_EQ(ImprimeSeparacao(f.db, 1, 2, kDia, kDia, ModoSeparacao::Impressao,
                               report::RawDestination::file(f.impressora()),
                               [&](const QString &doc) { progresso << doc; }),
              3);
    const QByteArray bytes = f.impresso();
    EXPECT_EQ(bytes, fixture("separacao_dois_pedidos.txt"));
    // Accented letters go out in Windows-1252; one form feed, at the end.
    EXPECT_TRUE(bytes.contains("FEIJ\xc3O"));
    // Both orders share one page, so a form feed between them would be counted here.
    EXPECT_EQ(bytes.count('\x0c'), 1);
    EXPECT_TRUE(bytes.endsWith("\r\n\x0c"));
    // Progress is reported once per item with the number of its document, which is why 500 comes
    // twice.
    EXPECT_EQ(progresso, (QStringList{u"500"_s, u"500"_s, u"501"_s}));
    EXPECT_EQ(f.marcados(), (QStringList{u"500/1"_s, u"500/2"_s, u"501/1"_s}));
}

TEST(SeparacaoMercadorias, SecondPrintFindsNothingAndTheReprintListsTheItemsAgain)
{
    Fixture f;
    ASSERT_EQ(f.imprime(ModoSeparacao::Impressao), 3);
    // The first print is removed so that the check below shows an empty selection writes no file,
    // instead of finding the old one.
    QFile::remove(f.impressora());
    EXPECT_EQ(f.imprime(ModoSeparacao::Impressao), 0);
    EXPECT_FALSE(QFile::exists(f.impressora()));
    EXPECT_EQ(f.imprime(ModoSeparacao::Reimpressao), 3);
    // A reprint must give the very same bytes as the first print, and it leaves the marks as they
    // were.
    EXPECT_EQ(f.impresso(), fixture("separacao_dois_pedidos.txt"));
    EXPECT_EQ(f.marcados(), (QStringList{u"500/1"_s, u"500/2"_s, u"501/1"_s}));
}

TEST(SeparacaoMercadorias, ReprintOfAnUnprintedPeriodFindsNothing)
{
    Fixture f;
    // Only items already marked can be reprinted, so a period never printed gives 0 and must not
    // mark anything either.
    EXPECT_EQ(f.imprime(ModoSeparacao::Reimpressao), 0);
    EXPECT_TRUE(f.marcados().isEmpty());
}

TEST(SeparacaoMercadorias, PrinterFailureLeavesNothingMarked)
{
    Fixture f;
    // The folders in this path do not exist, so the output cannot be written. Marks kept after
    // such a failure would hide the items from the next print.
    EXPECT_THROW(f.imprime(ModoSeparacao::Impressao, f.dir.filePath(u"sem/pasta/LPT1.txt"_s)),
                 Error);
    EXPECT_TRUE(f.marcados().isEmpty());
    // All three items are still available once the printer works again.
    EXPECT_EQ(f.imprime(ModoSeparacao::Impressao), 3);
}

TEST(SeparacaoMercadorias, InvoiceRowsMarkTheItemOfTheOrderCarryingTheirNumber)
{
    Fixture f;
    // Order 502 was invoiced as NF 900: it is printed from the invoice, not as an order.
    f.pedido(502, 10, QDateTime(kDia, QTime(9, 0)), 900);
    // The order has rice and beans but the invoice below carries only beans. Only 502/2 may be
    // marked, and the rice stays unmarked.
    f.item(502, 1, u"101"_s, 4);
    f.item(502, 2, u"102"_s, 6);
    f.notaFiscal(1, 900, u"102"_s, 6);
    // NF 901 matches no order: printed, nothing marked.
    f.notaFiscal(2, 901, u"101"_s, 7);
    const QList<ItemSeparacao> itens =
        SelecionaSeparacao(f.db, 1, 2, kDia, kDia, ModoSeparacao::Impressao);
    QStringList docs;
    for (const ItemSeparacao &i : itens)
        docs << i.tipo + u' ' + i.codPed;
    // Invoices come before orders. Order 502 does not appear as PD, because its goods are already
    // listed through NF 900.
    EXPECT_EQ(docs, (QStringList{u"NF 900"_s, u"NF 901"_s, u"PD 500"_s, u"PD 500"_s, u"PD 501"_s}));
    // Two invoice rows and the three order items.
    ASSERT_EQ(f.imprime(ModoSeparacao::Impressao), 5);
    EXPECT_TRUE(f.impresso().contains("NF    901        MERCADO ALFA"));
    EXPECT_EQ(f.marcados(), (QStringList{u"500/1"_s, u"500/2"_s, u"501/1"_s, u"502/2"_s}));
    // The unmatched invoice stays out of the reprint and in the next print.
    const QList<ItemSeparacao> reimpressao =
        SelecionaSeparacao(f.db, 1, 2, kDia, kDia, ModoSeparacao::Reimpressao);
    // The five printed rows less NF 901: with no order item to carry its mark, it cannot be
    // recognised as printed.
    EXPECT_EQ(reimpressao.size(), 4);
    const QList<ItemSeparacao> denovo =
        SelecionaSeparacao(f.db, 1, 2, kDia, kDia, ModoSeparacao::Impressao);
    ASSERT_EQ(denovo.size(), 1);
    EXPECT_EQ(denovo[0].codPed, u"901"_s);
}

TEST(SeparacaoMercadorias, PagesHold58LinesAndRepeatTheDocumentLine)
{
    QList<ItemSeparacao> itens;
    // With 53 items one document overflows the first page by a single item, the smallest case in
    // which its line has to be repeated.
    for (int i = 1; i <= 53; ++i)
        itens.append(
            {u"PD"_s, u"77"_s, u"CLIENTE"_s, u"1"_s, u"ITEM %1"_s.arg(i), u"UN"_s, double(i)});
    itens.append({u"PD"_s, u"78"_s, u"OUTRO"_s, u"1"_s, u"ULTIMO"_s, u"UN"_s, 1});
    // Splitting at the line feed leaves the carriage return at the end of each entry, so a blank
    // line appears as "\r". Indexes start at 0: entry 57 is the 58th line.
    const QList<QByteArray> linhas = Rel_Analitico(itens).split('\n');
    // Page 1: four header lines, a blank, the document line and 52 items.
    EXPECT_TRUE(linhas[57].startsWith("ITEM 52 "));
    // The form feed is joined to the first header line of the new page and takes no line of its
    // own.
    EXPECT_TRUE(linhas[58].startsWith("\x0cSEPARACAO DE MERCADORIA"));
    EXPECT_TRUE(linhas[58].contains("PAGINA: 2         \r"));
    EXPECT_EQ(linhas[62], "\r");
    // Page 2 has its header at 58 to 61 and a blank at 62. The document line then comes again, so
    // that item 53 is not left without its customer.
    EXPECT_TRUE(linhas[63].startsWith("PD    77         CLIENTE "));
    EXPECT_TRUE(linhas[64].startsWith("ITEM 53 "));
    // A rule closes document 77 before 78 begins on the same page; a new document does not start a
    // new page.
    EXPECT_TRUE(linhas[65].startsWith(QByteArray(79, '-')));
    EXPECT_TRUE(linhas[67].startsWith("PD    78 "));
}
