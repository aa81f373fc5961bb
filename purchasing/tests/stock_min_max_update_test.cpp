/*
 * Tests the update of minimum and maximum stock from the exits of a period: the parameter checks,
 * the calculation, and the same pass run as a cancellable job. The parameters go first to a
 * product selection and then to the pass, which works product by product and keeps those already
 * done when it's stopped or fails. MinMaxDb seeds one product with exits and one with stored
 * limits but no movement, so computed, zeroed and untouched values can be told apart.
 */
#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "purchasing/atualizacao_estoque_min_max.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

namespace tarvo::purchasing {
namespace {

using namespace Qt::StringLiterals;

// Days are text, as typed, so blanks can reach the checks. No branch is set, which the pass takes
// as every branch; tests that want one set it themselves.
ParametrosEstoqueMinMax ambos(const QString &min, const QString &max)
{
    ParametrosEstoqueMinMax p;
    p.processaMinimo = p.processaMaximo = true;
    p.diasMinimo = min;
    p.diasMaximo = max;
    p.inicio = QDate(2026, 1, 1);
    p.fim = QDate(2026, 1, 31);
    return p;
}

TEST(StockMinMaxUpdate, ChecksComeInOrder)
{
    struct Case {
        ParametrosEstoqueMinMax p;
        QString mensagem;
    };
    // The days are valid here and in the next case, so only the period or the missing choice can
    // be refused.
    ParametrosEstoqueMinMax invertido = ambos(u"10"_s, u"20"_s);
    invertido.fim = QDate(2025, 12, 31);
    ParametrosEstoqueMinMax nenhum = ambos(u"10"_s, u"20"_s);
    nenhum.processaMinimo = nenhum.processaMaximo = false;
    const QList<Case> cases{
        {invertido, u"A data inicial não pode ser maior que a final!"_s},
        {nenhum, u"Informe ao menos um estoque a ser processado (mínimo ou máximo)!"_s},
        {ambos(u""_s, u"20"_s), u"Informe os Dias de Estoque Mínimo"_s},
        {ambos(u"10"_s, u" "_s), u"Informe os Dias de Estoque Máximo"_s},
        {ambos(u"30"_s, u"15"_s), u"A quantidade de dias para estoque mínimo não pode ser maior "
                                  "que a quantidade de dias para o estoque máximo!"_s},
    };
    for (const Case &c : cases) {
        const auto r = ValidaEstoqueMinMax(c.p);
        // An assertion rather than an expectation, because the next line dereferences the result
        // and an empty optional there would be undefined behaviour.
        ASSERT_TRUE(r.has_value()) << c.mensagem.toStdString();
        EXPECT_EQ(r->mensagem, c.mensagem);
    }
    EXPECT_FALSE(ValidaEstoqueMinMax(ambos(u"15"_s, u"30"_s)).has_value());
    ParametrosEstoqueMinMax todas = ambos(u"15"_s, u"30"_s);
    // The carriage return is part of the expected text, so the line break of the message is
    // checked too.
    EXPECT_EQ(confirmacaoEstoqueMinMax(todas),
              u"Esta operação atualizará os estoques mínimo e máximo de todos\r"
              "os produtos em todas as filiais. Deseja continuar?"_s);
}

// A plain struct instead of a Google Test fixture, so a test can build a fresh database for each
// round of a loop.
struct MinMaxDb {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                                    purchasing::registerPurchasingSchema}};
    // Refers to the database owned by t and therefore has to be declared after it, since members
    // are initialised in declaration order.
    db::Database &db = t.db();
    MinMaxDb()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'A'), "
                "(1, 2, 'B')"_s);
        // Products 1 and 2 are of class 1 and product 3 of class 9, which lets the selection by
        // class leave one out.
        for (int p : {1, 2, 3})
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, CLASSE) "
                    "VALUES (1, ?, 'P', ?)"_s,
                    {p, p == 3 ? 9 : 1});
        // Product 1 left branch 1 by 65 units in January (and 1,000 in February, outside).
        saida(1, 1, 1, QDate(2026, 1, 10), 40);
        saida(1, 1, 2, QDate(2026, 1, 20), 25);
        saida(1, 1, 3, QDate(2026, 2, 10), 1000);
        // Product 2 has limits but no exits: 7 and 9 show whether the pass zeroed the row or left
        // it alone. Product 1 has no row yet, so the pass must create it.
        db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, EST_MIN, EST_MAX) "
                "VALUES (1, 1, 2, 7, 9)"_s);
    }
    void saida(int prod, int fil, int seq, const QDate &d, double qtd)
    {
        db.exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO, "
                "DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO, "
                "QTD_FISCAL) VALUES (1, ?, ?, ?, ?, ?, 'S', '1', ?, ?, ?)"_s,
                {prod, fil, seq, QDateTime(d, QTime(9, 0)), QDateTime(d, QTime(9, 0)), qtd, -qtd,
                 -qtd});
    }
    // The column name is put into the SQL text because a name can't be bound as a parameter;
    // branch and product are bound.
    double valor(const char *col, int fil, int prod)
    {
        return db.scalar(u"SELECT %1 FROM CE_PRODUTOS_FILIAL WHERE COD_EMP = 1 AND COD_FIL = ? "
                         "AND COD_PROD = ?"_s.arg(QLatin1String(col)),
                         {fil, prod})
            .toDouble();
    }
};

TEST(StockMinMaxUpdate, ComputesFromThePeriodsExitsAndZeroesProductsWithoutMovement)
{
    MinMaxDb f;
    ParametrosEstoqueMinMax p = ambos(u"10"_s, u"20"_s);
    p.filial = 1;
    int passos = 0;
    // The callback runs once per product, including those without movement, hence 3 steps for 3
    // products.
    ProcessaEstoquesMinMax(f.db, 1, p, ProdutosEstoqueMinMax(f.db, 1, p), [&] { ++passos; });
    EXPECT_EQ(passos, 3);
    // 65 over 30 days: 2.1667 a day; whole numbers: 21 and 43.
    EXPECT_DOUBLE_EQ(f.valor("EST_MIN", 1, 1), 21);
    // Fractions are cut, not rounded: 2.1667 x 10 = 21.67 gives 21 where rounding would give 22,
    // and 2.1667 x 20 = 43.33 gives 43. January 1 to 31 counts as 30 days, the difference between
    // the dates.
    EXPECT_DOUBLE_EQ(f.valor("EST_MAX", 1, 1), 43);
    EXPECT_DOUBLE_EQ(f.valor("EST_MIN", 1, 2), 0); // no movement: zeroed
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS_FILIAL WHERE COD_FIL = 2"_s).toInt(),
              0);
}

TEST(StockMinMaxUpdate, OnlyTheMaximumKeepsTheMinimumAndAllBranchesTakeEveryBranch)
{
    MinMaxDb f;
    // The minimum's days may stay blank because the minimum is switched off on the next line.
    ParametrosEstoqueMinMax p = ambos(u""_s, u"30"_s);
    p.processaMinimo = false;
    p.zeraSemMovimento = false;
    p.valorInteiro = false;
    p.selecao = SelecaoProdutos::Classe;
    p.codigoGrupo = 1;
    const QList<int> produtos = ProdutosEstoqueMinMax(f.db, 1, p);
    EXPECT_EQ(produtos, (QList<int>{1, 2}));
    ProcessaEstoquesMinMax(f.db, 1, p, produtos);
    // 65 over 30 days times 30 days of stock is 65 again; February's 1,000 would show here if the
    // period were ignored.
    EXPECT_DOUBLE_EQ(f.valor("EST_MAX", 1, 1), 65);
    EXPECT_DOUBLE_EQ(f.valor("EST_MIN", 1, 2), 7); // untouched: no movement, no zeroing
    EXPECT_DOUBLE_EQ(f.valor("EST_MAX", 1, 2), 9);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS_FILIAL WHERE COD_FIL = 2"_s).toInt(),
              0); // branch 2 had no exits either
}

// Shows the pass as the progress dialog would and asks to stop once `paraEm` products are done.
struct PresenterQuePara : jobs::JobPresenter, jobs::JobObserver {
    // Zero means never asking to stop. The -1 in the next two fields would show that no progress
    // was ever reported.
    int paraEm = 0;
    int maximo = -1;
    int posicao = -1;
    QString status;
    // Runs the job inside this call, with the presenter itself as observer, so the outcome is
    // ready when it returns and no thread is involved in the test's values.
    jobs::JobOutcome present(const jobs::Job &job) override
    {
        jobs::JobControl controle(this);
        return jobs::runJobHere(job, controle);
    }
    void jobChanged(jobs::JobControl &controle) override
    {
        maximo = controle.maximum();
        posicao = controle.position();
        status = controle.status();
        // The request is made from within the progress notice, after the product counted has been
        // done; the job acts on it before starting another one. Asked at position 3 of 3, it finds
        // nothing left to stop, so the job ends as completed.
        if (paraEm > 0 && posicao >= paraEm)
            controle.requestCancel();
    }
};

// A cancel after the first product keeps it done and leaves the others as they were; one asked
// during the last product leaves the pass whole. The progress moves a step a product.
TEST(StockMinMaxUpdate, AJobCancelledBetweenProductsStopsThereAndSaysSo)
{
    struct Case {
        int paraEm;
        bool cancelado;
        double minimoProduto2; // 7 untouched, 0 zeroed by the pass
        int passos;
    };
    for (const Case c : {Case{1, true, 7, 1}, Case{3, false, 0, 3}}) {
        SCOPED_TRACE(c.paraEm);
        MinMaxDb f;
        ParametrosEstoqueMinMax p = ambos(u"10"_s, u"20"_s);
        p.filial = 1;
        PresenterQuePara presenter;
        presenter.paraEm = c.paraEm;
        jobs::installJobPresenter(&presenter);
        int passos = 0;
        const jobs::JobOutcome fim =
            ExecutaEstoquesMinMax(f.db, 1, p, ProdutosEstoqueMinMax(f.db, 1, p), [&] { ++passos; });
        // The installed pointer refers to a local of this round, so it has to be withdrawn before
        // that object is destroyed.
        jobs::installJobPresenter(nullptr);
        EXPECT_EQ(fim.cancelado(), c.cancelado);
        EXPECT_EQ(fim.concluido(), !c.cancelado);
        EXPECT_EQ(passos, c.passos);
        EXPECT_EQ(presenter.maximo, 3);
        EXPECT_EQ(presenter.posicao, c.passos);
        EXPECT_EQ(presenter.status, u"Processando estoque(s)..."_s);
        EXPECT_FALSE(f.db.inTransaction());
        // 21 in both rounds: the first product is finished before the earliest cancel is asked.
        EXPECT_DOUBLE_EQ(f.valor("EST_MIN", 1, 1), 21);
        EXPECT_DOUBLE_EQ(f.valor("EST_MIN", 1, 2), c.minimoProduto2);
    }
}

// A failing product ends the job as failed with the pass's own message.
TEST(StockMinMaxUpdate, AJobWhoseProductFailsReportsTheFailure)
{
    MinMaxDb f;
    ParametrosEstoqueMinMax p = ambos(u"10"_s, u"20"_s);
    p.filial = 1;
    // Makes writes to the table fail for product 2 only. Both inserts and updates are covered, so
    // the failure doesn't depend on whether the pass creates the row or changes the seeded one.
    tarvo::testing::FalhaAoGravar falha(f.db, u"CE_PRODUTOS_FILIAL"_s, u"disco cheio"_s,
                                        tarvo::testing::FalhaAoGravar::Insere |
                                            tarvo::testing::FalhaAoGravar::Altera,
                                        u"NEW.COD_PROD = 2"_s);
    const jobs::JobOutcome fim = ExecutaEstoquesMinMax(f.db, 1, p, {1, 2, 3});
    EXPECT_TRUE(fim.falhou());
    EXPECT_TRUE(fim.mensagem.startsWith(
        u"Erro ao processar os estoques mínimo e máximo do produto 2!\r Msg.Original: "_s))
        << fim.mensagem.toStdString();
    EXPECT_TRUE(fim.mensagem.contains(u"disco cheio"_s)) << fim.mensagem.toStdString();
    EXPECT_FALSE(f.db.inTransaction());
    EXPECT_DOUBLE_EQ(f.valor("EST_MIN", 1, 1), 21); // done before the failure
    // The failed product keeps its earlier value, while product 1's result above stays saved: a
    // failure undoes only the product it hit.
    EXPECT_DOUBLE_EQ(f.valor("EST_MIN", 1, 2), 7);
}

} // namespace
} // namespace tarvo::purchasing
