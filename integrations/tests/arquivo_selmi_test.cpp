/*
 * Tests the Selmi export against a small database that the fixture fills from scratch for each
 * test. The first test compares the bytes of a whole file, the second covers number formatting and
 * the movement type lists, and the third walks through the refusals before a successful run. The
 * fixture creates the parameter row but leaves its lists empty, so a test must call listas()
 * before it expects orders.
 */
#include "integrations/arquivo_selmi.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/test_database.h"
#include "integrations/integrations_schema.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

QString golden(const char *nome)
{
    return QStringLiteral(TARVO_TEST_DATA "/") + QLatin1String(nome);
}

// Returns the message of the Error thrown by `f`, or an empty string when nothing is thrown.
// Exceptions of other types pass through and fail the test.
QString falhaDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

// Company 1, branch 1; maker 7 enabled for Selmi with products 10 and 11 (bar codes), product
// 12 of maker 8. Order 1234567890 of type 1 (sale) on 10/03/2026 with 5.75 of product 10 for
// 1234.50 and one of product 12; order 501 of type 5 (bonus) without items of the maker; order
// 502 of type 9 (not in the lists); order 503 cancelled. Product 11's balance is -2.4.
struct Selmi {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema,
                                    registerIntegrationsSchema}};
    // Declared after `t`, since members are initialised in order and this reference comes from it.
    db::Database &db = t.db();
    // The time of day matters: a period ending on 10/03/2026 must still include an order made at
    // 09:05.
    const QDateTime dia{QDate(2026, 3, 10), QTime(9, 5)};

    Selmi()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 1, 'DISTRIBUIDORA', '11222333000181')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO, HAB_INT_SELMI)"
                " VALUES (1, 7, 'SELMI', 'S'), (1, 8, 'OUTRO', 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, FABRICANTE, PROCODBAR)"
                " VALUES (1, 10, 'MASSA', 7, '7891000000010'), (1, 11, 'BOLO', 7,"
                " '7891000000011'), (1, 12, 'OUTRO', 8, '7891000000012')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CNPJ, CEP, UF,"
                " TELEFONES, COD_CLASS) VALUES (1, 100, 'MERCADO A', '01234567000190',"
                " '04000000', 'SP', '(11) 5555-1234', 'A1')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 2, 'ANA')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                " TIPO_MOVTO, SITUACAO) VALUES (1, 1234567890, 1, 100, 2, ?, 1, 'F'),"
                " (1, 501, 1, 100, 2, ?, 5, 'F'), (1, 502, 1, 100, 2, ?, 9, 'F'),"
                " (1, 503, 1, 100, 2, ?, 1, 'C')"_s,
                {dia, dia, dia, dia});
        // Product 12 belongs to the maker that is not enabled. It stands beside product 10 in the
        // first order and alone in order 501, which covers both a mixed order and one with nothing
        // of the maker.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL)"
                " VALUES (1, 1234567890, 1, '10', 5.75, 1234.50), (1, 1234567890, 2, '12', 1, 1),"
                " (1, 501, 1, '12', 1, 1), (1, 502, 1, '10', 1, 1), (1, 503, 1, '10', 1, 1)"_s);
        db.exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
                " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO,"
                " QTD_FISCAL) VALUES (1, 11, 1, 1, ?, ?, 'S', 'N', 2.4, -2.4, -2.4)"_s,
                {dia, dia});
        GaranteParametrosSelmi(db, 1);
    }
    // Saves the sale and bonus lists and leaves both return lists empty.
    void listas(const QString &venda, const QString &bonif)
    {
        GravaParametrosSelmi(db, 1, ParametrosSelmi{venda, bonif, QString(), QString()});
    }
};

} // namespace

TEST(ArquivoSelmi, OneDayFileGoldenWithTheCounts)
{
    Selmi f;
    f.listas(u"1"_s, u"5"_s);
    const PedidoArquivoSelmi p{1, 1, QDate(2026, 3, 10), QDate(2026, 3, 10)};
    const auto pedidos = PRC_ERP_GERACAO_SELMI_NFS(f.db, 1, 1, p.inicio, p.fim,
                                                   LeParametrosSelmi(f.db, 1)->listas());
    // The sale and the bonus order remain, the latter even without items of the maker. Order 502
    // falls out by its type and 503 by its cancelled status, although its type is in the sale
    // list.
    ASSERT_EQ(pedidos.size(), 2);
    tarvo::testing::expectBytesMatchGolden(ArquivoSelmi(f.db, p, pedidos).bytes(),
                                           golden("selmi.txt"));
}

TEST(ArquivoSelmi, NumbersAndLists)
{
    // The decimal sign is a comma, the trailing zero goes and no thousands separator appears; a
    // whole number has no decimal part.
    EXPECT_EQ(ValorSelmi(1234.50), u"1234,5"_s);
    EXPECT_EQ(ValorSelmi(3), u"3"_s);
    Selmi f;
    f.listas(u"1"_s, QString());
    const app::ListasTiposMovimento l = LeParametrosSelmi(f.db, 1)->listas();
    EXPECT_EQ(l.todos, QList<int>{1});
    EXPECT_TRUE(l.bonificacao.isEmpty() && l.devolucao.isEmpty() && l.transferencia.isEmpty());
    // One filled list of four still counts as incomplete.
    EXPECT_TRUE(LeParametrosSelmi(f.db, 1)->incompleto());
    // With the bonus list empty, order 501 drops out and just the sale is left.
    EXPECT_EQ(PRC_ERP_GERACAO_SELMI_NFS(f.db, 1, 1, QDate(2026, 3, 1), QDate(2026, 3, 31), l)
                  .size(),
              1);

    // A list not of codes and commas is refused naming it, and nothing of the four is stored.
    const struct {
        // Each case breaks one list and keeps the other three valid, so the message has to name
        // the right one. They cover a wrong separator, a trailing comma, a letter and a blank
        // between codes.
        ParametrosSelmi listas;
        const char *nome;
    } recusas[] = {{{u"1;2"_s, u"5"_s, u"7"_s, u"8"_s}, "Venda"},
                   {{u"1"_s, u"5,"_s, u"7"_s, u"8"_s}, "Bonificação"},
                   {{u"1"_s, u"5"_s, u"A"_s, u"8"_s}, "Devolução de Venda"},
                   {{u"1"_s, u"5"_s, u"7"_s, u"8 9"_s}, "Devolução de Bonificação"}};
    for (const auto &r : recusas) {
        SCOPED_TRACE(r.nome);
        EXPECT_EQ(falhaDe([&] { GravaParametrosSelmi(f.db, 1, r.listas); }),
                  u"Tipos de Movimento para "_s + QString::fromUtf8(r.nome) +
                      u": informe os códigos separados por vírgula, ex: 1,4,6"_s);
        const ParametrosSelmi gravados = *LeParametrosSelmi(f.db, 1);
        EXPECT_EQ(gravados.TIPO_MOVTO_VENDA, u"1"_s);
        // Three of the four cases carry a valid "5" for this list. Finding it still empty shows
        // that the valid lists are not stored when another is refused.
        EXPECT_EQ(gravados.TIPO_MOVTO_BONIFICACAO, QString());
        EXPECT_EQ(gravados.TIPO_MOVTO_DEVOL_VENDA, QString());
        EXPECT_EQ(gravados.TIPO_MOVTO_DEVOL_BONIF, QString());
    }
}

// The steps share one database and one path, and each removes the obstacle met by the step before,
// so their order cannot be changed freely.
TEST(ArquivoSelmi, ChecksAndAFailedRunLeavesNoFile)
{
    Selmi f;
    QTemporaryDir dir;
    const QString caminho = dir.filePath(u"V.TXT"_s);
    PedidoArquivoSelmi p{1, 1, QDate(2026, 3, 31), QDate(2026, 3, 1)};
    EXPECT_EQ(GeraArquivoSelmi(f.db, p, caminho).mensagem,
              u"Data inicial não pode ser maior que a data final!"_s);
    p.inicio = QDate(2026, 3, 1);
    p.fim = QDate(2026, 3, 31);
    // The dates are now valid, but the fixture has saved no movement types yet, so this refusal
    // comes next.
    EXPECT_TRUE(GeraArquivoSelmi(f.db, p, caminho).mensagem.startsWith(u"Vincule ao menos"_s));
    f.listas(u"1"_s, QString());
    // A copy with a day before any order of the fixture; `p` keeps March for the runs that follow.
    PedidoArquivoSelmi vazio = p;
    vazio.inicio = vazio.fim = QDate(2025, 1, 1);
    EXPECT_EQ(GeraArquivoSelmi(f.db, vazio, caminho).mensagem,
              u"Não há dados a serem gerados no período selecionado!"_s);
    // A "|" in the customer's name makes the run fail after orders have been found, and the
    // message must begin with the order concerned.
    f.db.exec(u"UPDATE TCLIENTES SET RAZAO_SOCIAL = 'A|B' WHERE COD_CLI = 100"_s);
    const jobs::JobOutcome r = GeraArquivoSelmi(f.db, p, caminho);
    EXPECT_TRUE(r.falhou());
    EXPECT_TRUE(r.mensagem.startsWith(u"Pedido 1234567890: "_s)) << r.mensagem.toStdString();
    // Counts all files in the directory, not just the target, so a partial file under another name
    // would also be noticed. It covers the earlier refusals as well.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
    // Restoring the name shows that the same request succeeds once the data is corrected.
    f.db.exec(u"UPDATE TCLIENTES SET RAZAO_SOCIAL = 'MERCADO A' WHERE COD_CLI = 100"_s);
    EXPECT_TRUE(GeraArquivoSelmi(f.db, p, caminho).concluido());
    EXPECT_TRUE(QFile::exists(caminho));
    // After the "V" come the first 12 of the 14 digits of the branch's CNPJ, 11222333000181; the
    // rest of the name is not checked.
    EXPECT_TRUE(NomeArquivoSelmi(f.db, p).startsWith(u"V112223330001"_s));
}
