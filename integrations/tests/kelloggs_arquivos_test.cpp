/*
 * Checks the files made for the partner at three levels: single values such as decimals and file
 * names, whole files held in memory as bytes, and a file written to a folder. The stock tests run
 * on a test database, because the quantity of a day depends on the movements recorded there. One
 * test hands the stock rows in ready made and another selects them from the tables, so building
 * the file and choosing its rows are checked apart.
 */
#include "integrations/kelloggs_arquivos.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

QStringList linhas(const records::DelimitedFile &f)
{
    QStringList l = QString::fromLatin1(f.bytes()).split(u"\r\n"_s);
    // Splitting on CRLF leaves an empty piece after the last line end. Dropping it makes the size
    // equal the number of lines, header included.
    l.removeLast();
    return l;
}

} // namespace

TEST(ArquivosKelloggs, NumbersCepAndNameAreWrittenAsThePartnerReadsThem)
{
    // Below one the zero before the comma is left out, while two decimals are kept: 0.5 gives
    // ",50" and 0 gives ",00".
    EXPECT_EQ(DecimalKelloggs(0.5), u",50"_s);
    EXPECT_EQ(DecimalKelloggs(0), u",00"_s);
    EXPECT_EQ(DecimalKelloggs(1234.5), u"1234,50"_s);
    // A value this large must raise an error; it is not cut or written in another form.
    EXPECT_THROW(DecimalKelloggs(1e15), Error);
    EXPECT_EQ(CepKelloggs(u"12345678"_s), u"12345-678"_s);
    // With no digits the hyphen is still written.
    EXPECT_EQ(CepKelloggs(QString()), u"-"_s);
    EXPECT_EQ(NomeArquivoKelloggs(u"SELLOUT_V1_"_s, QDateTime(QDate(2025, 3, 3), QTime(14, 5))),
              u"SELLOUT_V1_202503031405.txt"_s);
}

TEST(ArquivosKelloggs, SalesLinesCutTextsToTheirFieldsAndKeepTheCnpjAsGiven)
{
    VendaKelloggs v;
    v.FILIAL_DISTRIBUIDOR = u"12345678901"_s;
    v.DT_EMISSAO = QDate(2025, 3, 3);
    // Longer than its field on purpose: of the 300 letters, 255 must remain in campos[7].
    v.NOME_PRODUTO = QString(300, u'A');
    v.VENDA_VALOR_BRUTA = 1234.5;
    v.PRECO_SKU_NF = 0.5;
    v.CEP = u"12345678"_s;
    const QStringList l = linhas(ArquivoVendasKelloggs({v}));
    ASSERT_EQ(l.size(), 2);
    EXPECT_TRUE(l[0].endsWith(u"|Numero|"_s));
    const QStringList campos = l[1].split(u'|');
    // The header ends with a separator, but the count here is of the sale's own line, split at
    // each bar.
    ASSERT_EQ(campos.size(), 27);
    EXPECT_EQ(campos[0], u"12345678901"_s);
    EXPECT_EQ(campos[2], u"20250303"_s);
    EXPECT_EQ(campos[7].size(), 255);
    EXPECT_EQ(campos[12], u"1234,50"_s);
    EXPECT_EQ(campos[15], u",50"_s);
    EXPECT_EQ(campos[24], u"12345-678"_s);
}

TEST(ArquivosKelloggs, StockFileHasEachProductsDaysInOrderAndNoFileWithoutRows)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema}};
    db::Database &db = t.db();
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PROD_MESTRE) VALUES"
            " (1, 7, 'SAL', 0), (1, 8, 'ACUCAR', 0)"_s);
    // The only movement falls on the middle day of the period, so product 8 must show 0 on 1 March
    // and 2,5 from it on the 2nd.
    const QDateTime dia(QDate(2025, 3, 2), QTime(9, 0));
    db.exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
            " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO,"
            " QTD_FISCAL) VALUES (1, 8, 1, 1, ?, ?, 'E', '2', 2.5, 2.5, 2.5)"_s,
            {dia, dia});
    EstoqueKelloggs a;
    a.CODIGO_INTERNO = 7;
    a.COD_FIL = 1;
    a.ESTOQUE_RESERVADO = 12.5;
    EstoqueKelloggs b = a;
    b.CODIGO_INTERNO = 8;
    const QStringList l =
        linhas(ArquivoEstoqueKelloggs(db, 1, {a, b}, QDate(2025, 3, 1), QDate(2025, 3, 3)));
    // One header plus two products times three days: 1 + 2 * 3 = 7.
    ASSERT_EQ(l.size(), 7);
    const auto campo = [&](int linha, int c) { return l[linha].split(u'|')[c]; };
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(campo(i, 2), u"2025030%1"_s.arg((i - 1) % 3 + 1));
    EXPECT_EQ(campo(1, 5), u"7"_s);
    EXPECT_EQ(campo(4, 5), u"8"_s);
    EXPECT_EQ(campo(4, 11), u"0"_s);
    EXPECT_EQ(campo(5, 11), u"2,5"_s);
    EXPECT_EQ(campo(6, 15), u"12,5"_s);

    QTemporaryDir pasta;
    PedidoArquivoKelloggs p;
    p.empresa = 1;
    p.pasta = pasta.path();
    p.tipo = TipoArquivoKelloggs::Estoque;
    p.inicio = QDate(2025, 3, 1);
    p.fim = QDate(2025, 3, 3);
    // The clock is passed in, which makes the file name below predictable to the minute.
    p.agora = QDateTime(QDate(2025, 3, 3), QTime(14, 5));
    // The folder is valid but p.estoques is still empty, so the answer is a message and not even
    // an empty file may appear.
    EXPECT_EQ(GeraArquivoKelloggs(db, p).mensagem, u"Não há dados para geração!"_s);
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
    p.estoques = {a, b};
    ASSERT_TRUE(GeraArquivoKelloggs(db, p).concluido());
    EXPECT_TRUE(QFile::exists(pasta.filePath(u"ESTOQUE_V1_202503031405.txt"_s)));
    // Only spaces count as no folder chosen. The rows stay filled in, so the refusal can come from
    // the folder alone.
    p.pasta = u"  "_s;
    EXPECT_EQ(GeraArquivoKelloggs(db, p).mensagem,
              u"Necessário selecionar um diretório para a geração do arquivo, nos parâmetros da"
              " Integração Kelloggs."_s);
}

TEST(ArquivosKelloggs, StockSelectionIsTheCompanysMakerProductsInTheBoundBranches)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema}};
    db::Database &db = t.db();
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES"
            " (1, 1, 'MATRIZ', '11222333000181'), (1, 3, 'FILIAL', '11222333000343')"_s);
    db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO, CNPJ) VALUES"
            " (1, 3, 'KELLOGGS', '50955707000120')"_s);
    // Product 7 is deactivated and has no PE_QTD, and product 9 belongs to maker 4, so each filter
    // has a row to leave out.
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, FABRICANTE, PROCODBAR, UNID,"
            " PE_QTD, DT_DESATIVACAO) VALUES (1, 8, 'SUCRILHOS', 3, '789', 'CX', 12, NULL),"
            " (1, 7, 'VELHO', 3, '790', 'UN', NULL, '2024-01-01 00:00:00'),"
            " (1, 9, 'OUTRO', 4, '791', 'UN', NULL, NULL)"_s);
    // An empty branch list selects nothing; it does not mean all branches.
    EXPECT_TRUE(PRC_ERP_CONS_ESTOQUES_KELLOGGS(db, 1, {}, false, 3).isEmpty());
    const auto todos = PRC_ERP_CONS_ESTOQUES_KELLOGGS(db, 1, {1, 3}, false, 3);
    // Products 7 and 8 in branches 1 and 3 make 2 * 2 = 4 rows.
    ASSERT_EQ(todos.size(), 4);
    EXPECT_EQ(todos[0].CODIGO_INTERNO, 7);
    // A null PE_QTD becomes the factor 1.
    EXPECT_DOUBLE_EQ(todos[0].FATOR_PARA_PACOTE, 1.0);
    EXPECT_EQ(todos[1].CNPJ_INDUSTRIA, u"50955707000120"_s);
    EXPECT_EQ(todos[3].CNPJ_DISTRIBUIDOR, u"11222333000343"_s);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const auto ativos = PRC_ERP_CONS_ESTOQUES_KELLOGGS(db, 1, {1}, true, 3);
    // Detached before the plans are examined, so the recorder holds just the statements of this
    // one selection.
    db.setStatementRecorder(nullptr);
    // Asking for active products drops 7, and one branch leaves a single row for 8.
    ASSERT_EQ(ativos.size(), 1);
    EXPECT_EQ(ativos[0].NOME_PRODUTO, u"SUCRILHOS"_s);
    for (const auto &s : tarvo::testing::ScansOfBigTables(db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole: "
                      << s.planLine.toStdString();
}
