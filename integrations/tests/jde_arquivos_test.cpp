/*
 * Checks the text files built for the JDE integration: amount formatting, the sales, customer and
 * stock layouts with their separators and summary lines, and the query that selects stock rows.
 * The file builders return bytes and are compared exactly, including the \r\n endings. The job
 * that writes to disk runs against a temporary folder, so what it leaves behind can be inspected.
 */
#include "integrations/jde_arquivos.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "integrations/integrations_schema.h"
#include "stock/stock_schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// TARVO_TEST_DATA must be a macro that expands to a string literal, because it is joined to "/" at
// compile time.
QString golden(const char *nome)
{
    return QStringLiteral(TARVO_TEST_DATA "/") + QLatin1String(nome);
}

// A sale in which only the total varies. The negative ICMS puts a signed amount in each line, and
// the March invoice date differs from the April generation date used for file names.
VendaJde venda(double total)
{
    VendaJde v;
    v.FILIAL_DISTRIBUIDOR = u"11222333000181"_s;
    v.DATA_FATURAMENTO = QDate(2025, 3, 31);
    v.CNPJ = u"12345678901"_s;
    v.EAN = u"7891234567895"_s;
    v.UNIDADE_VENDA = u"UN"_s;
    v.QTD = 2;
    v.VR_TOTAL = total;
    v.ICMS_TOTAL = -12.5;
    v.CFOP = u"5102"_s;
    return v;
}

} // namespace

TEST(ArquivosJde, AmountsAreWrittenSignFirstAndNeverCut)
{
    // The field is ten characters wide: seven integer digits, a point and two decimals. A minus
    // sign uses up one of the digit places, so -12.5 becomes -000012.50.
    EXPECT_EQ(ValorJde(1234.5), u"0001234.50"_s);
    EXPECT_EQ(ValorJde(0), u"0000000.00"_s);
    EXPECT_EQ(ValorJde(-12.5), u"-000012.50"_s);
    EXPECT_EQ(ValorJde(9999999.99), u"9999999.99"_s);
    // Each of these needs eleven characters. The second has only seven integer digits, which fit
    // without a sign but not with one.
    EXPECT_THROW(ValorJde(12345678.95), Error);
    EXPECT_THROW(ValorJde(-1234567.5), Error);
}

TEST(ArquivosJde, TheClosingSalesFileIsNamedForTheMonthOfGenerationAndCountsItsOwnLines)
{
    // The CNPJ is trimmed, the month comes from the date passed in, and the flag chooses between
    // FECHAMENTO and PREVIA.
    EXPECT_EQ(NomeArquivoVendasJde(u" 11222333000181 "_s, QDate(2025, 4, 2), true),
              u"VENDA_11222333000181_202504_FECHAMENTO.txt"_s);
    EXPECT_EQ(NomeArquivoVendasJde(u"1"_s, QDate(2025, 4, 2), false), u"VENDA_1_202504_PREVIA.txt"_s);
    const records::DelimitedFile arquivo = ArquivoVendasJde({venda(1234.5), venda(0.25)});
    tarvo::testing::expectBytesMatchGolden(arquivo.bytes(), golden("jde_vendas.txt"));
    // The count in the summary covers the sales lines and leaves out the summary line itself.
    EXPECT_EQ(ArquivoVendasJde({venda(1)}).bytes().count("RESUMO;1;"), 1);
    // Below one the total has no integer digit, with or without its sign.
    EXPECT_TRUE(ArquivoVendasJde({venda(0.25)}).bytes().endsWith("RESUMO;1;.25\r\n"));
    EXPECT_TRUE(ArquivoVendasJde({venda(-0.25)}).bytes().endsWith("RESUMO;1;-.25\r\n"));
}

TEST(ArquivosJde, AnAmountTooWideIsTheRowsErrorAndNoFileIsLeft)
{
    QTemporaryDir pasta;
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema}};
    PedidoArquivoJde p;
    p.empresa = 1;
    p.pasta = pasta.path() + u"/"_s;
    p.hoje = QDate(2025, 4, 2);
    p.fechamento = true;
    // The first sale is fine and the second is too wide, so the failure appears with a good row
    // already given. The job must turn the thrown error into a failed outcome and leave the folder
    // empty.
    p.vendas = {venda(10), venda(12345678.95)};
    const jobs::JobOutcome r = GeraArquivoJde(t.db(), p);
    ASSERT_TRUE(r.falhou());
    EXPECT_TRUE(r.mensagem.startsWith(u"Erro na geração do arquivo. Msg Org: "_s))
        << r.mensagem.toStdString();
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
    // No sales is answered with a message, and not even an empty file is created.
    p.vendas = {};
    EXPECT_EQ(GeraArquivoJde(t.db(), p).mensagem, u"Não há dados para geração!"_s);
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
    p.vendas = {venda(10)};
    ASSERT_TRUE(GeraArquivoJde(t.db(), p).concluido());
    EXPECT_TRUE(QFile::exists(pasta.filePath(u"VENDA_11222333000181_202504_FECHAMENTO.txt"_s)));
    // The sale is still valid here, so the message is due to the blank folder alone.
    p.pasta.clear();
    EXPECT_EQ(GeraArquivoJde(t.db(), p).mensagem,
              u"Necessário selecionar um diretório para a geração do arquivo, nos parâmetros da"
              " Integração JDE."_s);
}

TEST(ArquivosJde, CustomerSemicolonsBecomeCommasExceptInTheActivity)
{
    ClienteJde c;
    c.CNPJ_DISTRIBUIDOR = u"11222333000181"_s;
    c.CNPJ = u"12345678901"_s;
    c.RAZAO_SOCIAL = u"MERCADO; BOM"_s;
    c.ATIVIDADE = u"VAREJO;ATACADO"_s;
    c.CEP = u"12345678"_s;
    c.NUMERO = u"12"_s;
    c.ATIVO = u"S"_s;
    // The customer's CNPJ is padded with zeros to fourteen digits, so 12345678901 becomes
    // 00012345678901. Fields not set stay as empty places between separators, and this file has no
    // summary line.
    EXPECT_EQ(ArquivoClientesJde({c}).bytes(),
              "11222333000181;00012345678901;MERCADO, BOM;VAREJO;ATACADO;;12345678;;12;;;;S\r\n");
}

TEST(ArquivosJde, StockFileWritesEachDayOfEachProductWithItsBalance)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema}};
    db::Database &db = t.db();
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PROD_MESTRE) VALUES"
            " (1, 7, 'SAL', 0), (1, 8, 'ACUCAR', 0)"_s);
    const QDateTime dia1(QDate(2025, 3, 1), QTime(9, 0));
    // QTD_MOVTO is unsigned while QTD_FISICO and QTD_FISCAL carry the sign: 5 comes in on the
    // first day and 2 goes out on the second, so the balances are 5 and then 3.
    db.exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
            " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO,"
            " QTD_FISCAL) VALUES (1, 7, 1, 1, ?, ?, 'E', '2', 5, 5, 5),"
            " (1, 7, 1, 2, ?, ?, 'S', '2', 2, -2, -2)"_s,
            {dia1, dia1, dia1.addDays(1), dia1.addDays(1)});
    // Product 8 has no movements at all. It still gets a line for each day, with the quantity left
    // blank instead of 0.
    const QList<EstoqueJde> linhas{{u"11222333000181"_s, u"789"_s, 7, u"UN"_s, 1},
                                   {u"11222333000181"_s, u"790"_s, 8, u"CX"_s, 1}};
    // Lines run product by product, then day by day. The summary gives 4 lines and the sum of the
    // written balances, 5 + 3 = 8.
    EXPECT_EQ(ArquivoEstoqueJde(db, 1, linhas, QDate(2025, 3, 1), QDate(2025, 3, 2)).bytes(),
              "11222333000181;2025-03-01;789;UN;5\r\n"
              "11222333000181;2025-03-02;789;UN;3\r\n"
              "11222333000181;2025-03-01;790;CX;\r\n"
              "11222333000181;2025-03-02;790;CX;\r\n"
              "RESUMO;4;8\r\n");
}

TEST(ArquivosJde, StockSelectionIsTheCompanysMakerProductsInTheBoundBranches)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema}};
    db::Database &db = t.db();
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES"
            " (1, 1, 'MATRIZ', '11222333000181'), (1, 2, 'FILIAL', '11222333000262'),"
            " (2, 1, 'OUTRA', '99')"_s);
    // One row for each reason to be left out: product 8 is deactivated, 9 has another maker, and
    // the last belongs to company 2.
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, FABRICANTE, PROCODBAR, UNID,"
            " DT_DESATIVACAO) VALUES (1, 7, 'SAL', 3, '789', 'UN', NULL),"
            " (1, 8, 'VELHO', 3, '790', 'CX', '2024-01-01 00:00:00'),"
            " (1, 9, 'OUTRO', 4, '791', 'UN', NULL), (2, 7, 'SAL', 3, '792', 'UN', NULL)"_s);
    // No branches bound means no rows, not every branch.
    EXPECT_TRUE(PRC_ERP_CONS_ESTOQUES_JDE(db, 1, {}, false, 3).isEmpty());
    const auto todos = PRC_ERP_CONS_ESTOQUES_JDE(db, 1, {2, 1}, false, 3);
    // Products 7 and 8 in two branches make four rows. They come ordered by branch and then
    // product, although the branches were passed as 2, 1.
    ASSERT_EQ(todos.size(), 4);
    EXPECT_EQ(todos[0].CNPJ_DISTRIBUIDOR, u"11222333000181"_s);
    EXPECT_EQ(todos[1].CODIGO_INTERNO, 8);
    EXPECT_EQ(todos[3].COD_FIL, 2);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    // With the flag set, the deactivated product 8 drops out and only product 7 of branch 1
    // remains. The recorder covers just this call, so the plan check below concerns this query
    // alone.
    const auto ativos = PRC_ERP_CONS_ESTOQUES_JDE(db, 1, {1}, true, 3);
    db.setStatementRecorder(nullptr);
    for (const auto &s : tarvo::testing::ScansOfBigTables(db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole: "
                      << s.planLine.toStdString();
    ASSERT_EQ(ativos.size(), 1);
    EXPECT_EQ(ativos[0].EAN, u"789"_s);
}
