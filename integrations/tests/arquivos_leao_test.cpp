/*
 * Checks the Leão text files, from single numbers up to a file on disk. The Leao struct fills a
 * database with a small set of companies, branches, products, orders, one invoice and stock, in
 * which several rows exist to be left out by exactly one filter. Its registros() asks for one kind
 * of file with company, branch, manufacturer and dates held fixed, and the tests compare the
 * records with text put together by campo(). The last test goes through GeraArquivoLeao, which
 * writes the file and reports the outcome.
 */
#include "integrations/arquivos_leao.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "integrations/integrations_schema.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

using T = TipoArquivoLeao;

// Company 1, branches 1 and 2; manufacturer 7 with products 10 and 11, product 12 of another;
// company 2 has a product of its own manufacturer 7. Customer 100 ordered products 10 and 11 at
// branch 1 and product 10 at branch 2; customer 101 ordered product 12 only; customer 102 ordered
// product 10 at branch 2 only. Invoice NF 321 of branch 1: 3 of product 10 for 7,5 to customer
// 100, seller 2 ANA, type 1 VENDA.
struct Leao {
    // Must stay above db: members are initialised in the order they are declared, and db refers to
    // the database inside t.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema,
                                    registerIntegrationsSchema}};
    db::Database &db = t.db();

    Leao()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 1, 'DISTRIBUIDORA', '11222333000181'), (1, 2, 'FILIAL 2', '1')"_s);
        // Company 2 repeats product code 10 and manufacturer 7, so a selection that forgot the
        // company would give three products where the test expects two.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, FABRICANTE,"
                " PROCODBAR, PROCODBARPE) VALUES (1, 10, 'MATE', 'CX', 7, '7891', '17891'),"
                " (1, 11, 'CHA', 'UN', 7, '7892', '17892'), (1, 12, 'OUTRO', 'UN', 8, '7893',"
                " '17893'), (2, 10, 'DE OUTRA', 'UN', 7, '9999', '19999')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CNPJ, CEP, UF) VALUES"
                " (1, 100, 'MERCADO A', '01234567000190', '01310100', 'SP'),"
                " (1, 101, 'MERCADO B', '09876543000110', '04000000', 'SP'),"
                " (1, 102, 'MERCADO C', '05555555000155', '04000000', 'SP')"_s);
        // BRUNO has no order or invoice and is still expected in the sellers file, which therefore
        // isn't limited to those who sold.
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 2, 'ANA'),"
                " (1, 3, 'BRUNO')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO) VALUES"
                " (1, 1, 'VENDA')"_s);
        // One moment inside the March period for all orders and the invoice, so no row is left out
        // because of its date.
        const QDateTime dia(QDate(2026, 3, 10), QTime(9, 0));
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                " TIPO_MOVTO) VALUES (1, 500, 1, 100, 2, ?, 1), (1, 501, 2, 100, 2, ?, 1),"
                " (1, 502, 1, 101, 2, ?, 1), (1, 503, 2, 102, 2, ?, 1)"_s,
                {dia, dia, dia, dia});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD) VALUES"
                " (1, 500, 1, '10'), (1, 500, 2, '11'), (1, 501, 1, '10'), (1, 502, 1, '12'),"
                " (1, 503, 1, '10')"_s);
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, COD_CLI, DT_EMISSAO,"
                " FLAG) VALUES (1, 1, 1000, 321, 100, ?, 'I')"_s,
                {dia});
        // The total is 3 times 2.5. The movement record is checked for 300 and 750, so it carries
        // the quantity and the total, not the unit price.
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                " VR_UNIT, VR_TOTAL, PEDIDO) VALUES (1, 1, 1000, 1, '10', 3, 2.5, 7.5, 500)"_s);
        // Of the three rows the first alone fits branch 1 and manufacturer 7: the second is a
        // product of manufacturer 8, the third lies at branch 2.
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, 1, 10, 12), (1, 1, 12, 4), (1, 2, 11, 9)"_s);
    }
    // Today's date is part of the request instead of coming from the clock, which keeps the
    // expected dates the same on any day the tests run.
    QList<QByteArray> registros(T tipo) const
    {
        return RegistrosArquivoLeao(db, {.tipo = tipo,
                                         .empresa = 1,
                                         .filial = 1,
                                         .fabricante = 7,
                                         .distribuidor = u"123456"_s,
                                         .inicio = QDate(2026, 3, 1),
                                         .fim = QDate(2026, 3, 31),
                                         .hoje = QDate(2026, 3, 31)});
    }
};

// One expected field: the value filled with spaces to its width, then the semicolon, so a field
// takes its width plus one. A longer value is not cut by leftJustified and would make the expected
// record longer.
QByteArray campo(const char *valor, int largura)
{
    return QByteArray(valor).leftJustified(largura, ' ') + ';';
}

} // namespace

// Numbers are their digits of two decimals, unsigned.
TEST(ArquivosLeao, NumbersAreTheirDigitsWithTwoDecimals)
{
    // 1234.5 is taken as 1234.50 and loses its point: 123450. The sign is dropped, zero still
    // gives three digits, and 0.125, an exact tie in binary, rounds up to 013.
    const struct {
        double valor;
        const char *digitos;
    } casos[] = {{12, "1200"}, {-5, "500"}, {1234.5, "123450"}, {0, "000"}, {0.125, "013"}};
    for (const auto &c : casos)
        EXPECT_EQ(DigitosLeao(c.valor), QString::fromLatin1(c.digitos)) << c.valor;
}

TEST(ArquivosLeao, EachFileHasItsFieldsFollowedBySemicolons)
{
    Leao l;
    const QList<QByteArray> saldos = l.registros(T::Saldos);
    // Branch 1's stock of the manufacturer's products: product 10 only.
    ASSERT_EQ(saldos.size(), 1);
    EXPECT_EQ(saldos[0], campo("17891", 15) + campo("CX", 2) + campo("20260331", 8) +
                             campo("1200", 19));
    // Widths 15 + 2 + 8 + 19 and four semicolons.
    EXPECT_EQ(saldos[0].size(), 48);
    // Numbers too are aligned to the left and filled with spaces on the right.
    EXPECT_TRUE(saldos[0].endsWith(QByteArray("1200") + QByteArray(15, ' ') + ";"));

    const QList<QByteArray> distribuidor = l.registros(T::Distribuidor);
    ASSERT_EQ(distribuidor.size(), 1);
    EXPECT_EQ(distribuidor[0], campo("123456", 6) + campo("DISTRIBUIDORA", 200));

    const QList<QByteArray> movimento = l.registros(T::Movimento);
    ASSERT_EQ(movimento.size(), 1);
    EXPECT_EQ(movimento[0], campo("01234567000190", 14) + campo("7891", 15) +
                                campo("17891", 15) + campo("CX", 2) + campo("2", 10) +
                                campo("ANA", 50) + campo("20260310", 8) + campo("1", 10) +
                                campo("VENDA", 50) + campo("300", 19) + campo("750", 19));
    // The eleven widths add up to 212, and eleven semicolons make 223.
    EXPECT_EQ(movimento[0].size(), 223);

    const QList<QByteArray> vendedores = l.registros(T::Vendedores);
    ASSERT_EQ(vendedores.size(), 2);
    EXPECT_EQ(vendedores[0].size(), 212);
}

// The customers who bought the manufacturer's products at the chosen branch, each once; the
// products of the current company only.
TEST(ArquivosLeao, CustomersOfTheBranchOnceAndProductsOfTheCurrentCompany)
{
    Leao l;
    const QList<QByteArray> clientes = l.registros(T::Clientes);
    // Customer 100 ordered two of the manufacturer's products at this branch and must come out
    // once. Customer 101 fails on the manufacturer and customer 102 on the branch.
    ASSERT_EQ(clientes.size(), 1);
    // Columns the fixture leaves unset are written as blanks in their full width, so later fields
    // keep their place: 174 characters and seven semicolons make 181.
    EXPECT_EQ(clientes[0], campo("01234567000190", 14) + campo("MERCADO A", 50) +
                               campo("", 50) + campo("", 20) + campo("01310100", 8) +
                               campo("", 30) + campo("SP", 2));
    EXPECT_EQ(clientes[0].size(), 181);
    const QList<QByteArray> produtos = l.registros(T::Produtos);
    ASSERT_EQ(produtos.size(), 2);
    EXPECT_EQ(produtos[0], campo("7891", 15) + campo("17891", 15) + campo("MATE", 50) +
                               campo("CX", 2));
    EXPECT_EQ(produtos[1].left(4), QByteArray("7892"));
}

// Written whole under the chosen name; an empty result gives an empty file.
TEST(ArquivosLeao, GeneratesTheFileThroughTheJob)
{
    Leao l;
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(u"SALDOS.TXT"_s);
    // Branch 2 has stock of product 11 alone, which belongs to manufacturer 7, so asking for
    // manufacturer 8 selects nothing.
    const PedidoArquivoLeao p{.tipo = T::Saldos,
                              .empresa = 1,
                              .filial = 2,
                              .fabricante = 8,
                              .distribuidor = u"1"_s,
                              .inicio = QDate(2026, 3, 1),
                              .fim = QDate(2026, 3, 31),
                              .hoje = QDate(2026, 3, 31)};
    // An empty selection counts as completed, not as a failure, and the file must exist for the
    // open below to succeed.
    ASSERT_TRUE(GeraArquivoLeao(l.db, p, caminho).concluido());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().isEmpty());
    // The proposed name has no extension.
    EXPECT_EQ(NomeArquivoLeao(T::Movimento), u"MOVIMENT"_s);
}
