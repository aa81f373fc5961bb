// The sales plan's reads of the sales history under the statement-plan guard: a catalogue of
// 20,000 products, three years of finalised orders and another company's rows in every large
// table. The suggestion of a plan's products reads them in one grouped statement, by the order
// dates, and the orders in portfolio with their items read no large table whole.

#include "production/plano_vendas.h"

#include "producao_fixture.h"

#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

constexpr int kProdutos = 20000;
constexpr int kPedidosMes = 100;
constexpr int kMeses = 36;
constexpr int kProdutosPlano = 60;

TEST(GuardaPlanosPlanoVendas, TheSuggestionReadsTheHistoryOnceByDate)
{
    ProducaoFixture f;
    tarvo::testing::FillAnotherCompany(f.db);
    {
        db::Transaction tx(f.db);
        const QString n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE"
                          " X < %1) "_s;
        f.db.exec(n.arg(kProdutos) + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                                     " TIPO_ITEM) SELECT 1, X + 100, 'PRODUTO', 'UN', '04' FROM N"_s);
        for (int mes = 0; mes < kMeses; ++mes) {
            const int primeiro = mes * kPedidosMes;
            f.db.exec(n.arg(kPedidosMes) +
                          u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA,"
                          " SITUACAO, COD_LOTE) SELECT 1, X + ?, 1 + X % 2, 7, ?, 'F', 0 FROM N"_s,
                      {primeiro, QDateTime(kHoje.addMonths(-mes), QTime(9, 0))});
        }
        for (int item = 1; item <= 5; ++item)
            f.db.exec(n.arg(kMeses * kPedidosMes) +
                          u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD,"
                          " CANCELADO) SELECT 1, X, ?, CAST((X * 397 + ?) % 20000 + 101 AS"
                          " VARCHAR(25)), 2, 'N' FROM N"_s,
                      {item, item * 31});
        tx.commit();
    }
    QList<int> produtos;
    for (int i = 0; i < kProdutosPlano; ++i)
        produtos << 101 + (i * 397) % kProdutos;

    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const QHash<int, double> media = SugestaoQuantidades(f.db, 1, 1, 2, {}, {}, 12, produtos);
    const QHash<int, double> base = SugestaoQuantidades(f.db, 1, 1, 1, kHoje.addYears(-3), kHoje,
                                                        0, produtos);
    f.db.setStatementRecorder(nullptr);
    EXPECT_FALSE(base.isEmpty());
    EXPECT_LE(media.size(), base.size());
    const std::vector<db::RecordedStatement> sugestao = gravador.statements();
    ASSERT_EQ(sugestao.size(), 1u); // one statement, run once a suggestion
    EXPECT_EQ(sugestao.front().runs, 2);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(f.db, sugestao), "suggestion");
    tarvo::testing::ReportScans(tarvo::testing::ScansPerRowWhenFresh(f.db, sugestao), "suggestion");
    EXPECT_TRUE(tarvo::testing::StatementsRunPerRow(sugestao, kProdutosPlano).empty());

    gravador.clear();
    f.db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, QTD)"
              " VALUES (1, 1, 1, 101, 1)"_s);
    f.db.exec(u"INSERT INTO PCP_PROD_POSTO_TRAB (COD_EMP, COD_DIV, COD_PROD, COD_POSTO) VALUES"
              " (1, 1, 101, 1)"_s);
    f.db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'A', COD_LOTE = 5 WHERE COD_EMP = 1 AND COD_PED"
              " <= 40"_s);
    f.db.setStatementRecorder(&gravador);
    FiltroPedidosCarteira filtro;
    filtro.empresa = 1;
    filtro.filial = 1;
    filtro.codLote = 5;
    const db::RowSet pedidos = PedidosEmCarteira(f.db, filtro);
    QList<int> codigos;
    for (qsizetype i = 0; i < pedidos.size(); ++i)
        codigos << pedidos.value(i, u"COD_PED"_s).toInt();
    ItensPedidosEmCarteira(f.db, 1, 1, codigos);
    f.db.setStatementRecorder(nullptr);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(f.db, gravador.statements()),
                                "orders in portfolio");
}

} // namespace
