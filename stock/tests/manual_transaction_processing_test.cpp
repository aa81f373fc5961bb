#include "stock/manual_transaction.h"

#include "framework/core/errors.h"
#include "framework/testing/failing_table.h"
#include "stock/stock_balance_routines.h"
#include "stock/tests/manual_transaction_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using manual_tx_test::Fixture;
using manual_tx_test::kNow;

namespace {

const QDate kToday = kNow.date();

struct ItemRow {
    QString physicalType;
    double physicalQuantity = 0;
    QString fiscalType;
    double fiscalQuantity = 0;
};

ItemRow itemRow(db::Database &db, int number, int item)
{
    QSqlQuery q = db.exec(u"SELECT TIPO_MOVIM_FISICO, QTD_MOVIM_FISICO, TIPO_MOVIM, QTD_MOVIM"
                          " FROM CE_TRANSACAO_AVULSA_ITEM WHERE COD_EMP = 1 AND COD_LANC = ?"
                          " AND ITEM = ?"_s,
                          {number, item});
    ItemRow row;
    if (q.next())
        row = {q.value(0).toString(), q.value(1).toDouble(), q.value(2).toString(),
               q.value(3).toDouble()};
    return row;
}

QString statusOf(db::Database &db, int number)
{
    return db
        .scalar(u"SELECT CE_STATUS FROM CE_TRANSACAO_AVULSA WHERE COD_EMP = 1 AND"
                " COD_LANC = ?"_s,
                {number})
        .toString();
}

} // namespace

// --- A count of today through both phases, with each closing application.

struct ClosingCase {
    int option;
    int storedTipoFechto;
    bool keepsOtherProducts;
    bool touchesCountedRows;
};

class ManualTransactionCount : public ::testing::TestWithParam<ClosingCase> {};

TEST_P(ManualTransactionCount, ReachesTheCountedQuantitiesAndAppliesTheClosing)
{
    const ClosingCase c = GetParam();
    Fixture f;
    f.post(1, 10, "E", 10, "2", QDate(2026, 2, 1), 2);
    f.post(1, 11, "E", 4, "0", kToday);
    f.count(1, 1, kToday, {{10, 7}, {11, 4}, {12, 5}});
    f.db().exec(u"INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, SALDO_QTD,"
                " CUSTO_MEDIO, SALDO_VALOR, TOTAL_ENTRADAS_QTD, TOTAL_ENTRADAS_VALOR,"
                " TOTAL_SAIDAS_QTD, TOTAL_SAIDAS_VALOR) VALUES"
                " (1, 1, 10, '03/2026', 99, 1, 99, 1, 1, 1, 1),"
                " (1, 1, 99, '03/2026', 5, 1, 5, 0, 0, 0, 0)"_s);

    auto lanc = f.lanc();
    ASSERT_TRUE(lanc->Carregar(1, 1, 1));
    ASSERT_TRUE(lanc->ProcessarEstoque(c.option)) << lanc->lastError.toStdString();

    // Phase one stored the movements: 10 was 10 → 7 (exit 3); 11 held 4 physical, 0 fiscal;
    // 12 had nothing. A quantity equal to the balance is an entry of 0.
    const ItemRow arroz = itemRow(f.db(), 1, 1);
    EXPECT_EQ(arroz.physicalType, u"S"_s);
    EXPECT_DOUBLE_EQ(arroz.physicalQuantity, 3);
    EXPECT_EQ(arroz.fiscalType, u"S"_s);
    const ItemRow feijao = itemRow(f.db(), 1, 2);
    EXPECT_EQ(feijao.physicalType, u"E"_s);
    EXPECT_DOUBLE_EQ(feijao.physicalQuantity, 0);
    EXPECT_EQ(feijao.fiscalType, u"E"_s);
    EXPECT_DOUBLE_EQ(feijao.fiscalQuantity, 4);

    // Phase two posted them: every balance is the count, the zero entry included.
    for (const auto &[product, counted] : {std::pair{10, 7.0}, {11, 4.0}, {12, 5.0}}) {
        const auto [physical, fiscal] = f.branchBalance(1, product);
        EXPECT_DOUBLE_EQ(physical, counted) << product;
        EXPECT_DOUBLE_EQ(fiscal, counted) << product;
    }
    EXPECT_EQ(f.historyRows(), 2 + 6);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE HISTORICO ="
                          " 'Transação Contagem: 1 ' AND USUARIO = 'MARIA' AND"
                          " LANC_RETROATIVO = 'N'"_s)
                  .toInt(),
              6);

    QSqlQuery h = f.db().exec(u"SELECT CE_STATUS, RESPONSAVEL, TIPO_FECHTO, DT_PROCESSO FROM"
                              " CE_TRANSACAO_AVULSA WHERE COD_EMP = 1 AND COD_LANC = 1"_s);
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toString(), u"1"_s);
    EXPECT_EQ(h.value(1).toString(), u"MARIA"_s);
    EXPECT_EQ(h.value(2).toInt(), c.storedTipoFechto);
    EXPECT_EQ(db::toDateTime(h.value(3)), kNow);
    EXPECT_EQ(lanc->status, StatusTransAvulsa::Processado); // the header was read again
    EXPECT_EQ(lanc->closingApplication, c.option);
    // Not retroactive: no counter-transaction.
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA"_s).toInt(), 1);

    EXPECT_EQ(
        f.db().scalar(u"SELECT COUNT(*) FROM NF_FECHTO_ESTOQUE WHERE COD_PROD = 99"_s).toInt(),
        c.keepsOtherProducts ? 1 : 0);
    QSqlQuery closing = f.db().exec(u"SELECT SALDO_QTD, CUSTO_MEDIO, SALDO_VALOR,"
                                    " TOTAL_SAIDAS_QTD, TOTAL_SAIDAS_VALOR FROM NF_FECHTO_ESTOQUE"
                                    " WHERE COD_PROD = 10 AND MES_ANO = '03/2026'"_s);
    ASSERT_TRUE(closing.next());
    if (c.touchesCountedRows) {
        EXPECT_DOUBLE_EQ(closing.value(0).toDouble(), 7);
        EXPECT_DOUBLE_EQ(closing.value(1).toDouble(), 2.5);
        EXPECT_DOUBLE_EQ(closing.value(2).toDouble(), 17.5);
        EXPECT_DOUBLE_EQ(closing.value(3).toDouble(), 1 + 3);
        EXPECT_DOUBLE_EQ(closing.value(4).toDouble(), 1 + 7.5);
        // Products new to the closing got their row from the average-cost routine, then the
        // count: 12 entered 5 at 2.5 (counted once, not again from the history).
        QSqlQuery added = f.db().exec(u"SELECT SALDO_QTD, TOTAL_ENTRADAS_QTD, TOTAL_ENTRADAS_VALOR"
                                      " FROM NF_FECHTO_ESTOQUE WHERE COD_PROD = 12 AND"
                                      " MES_ANO = '03/2026'"_s);
        ASSERT_TRUE(added.next());
        EXPECT_DOUBLE_EQ(added.value(0).toDouble(), 5);
        EXPECT_DOUBLE_EQ(added.value(1).toDouble(), 5);
        EXPECT_DOUBLE_EQ(added.value(2).toDouble(), 12.5);
    } else {
        EXPECT_DOUBLE_EQ(closing.value(0).toDouble(), 99);
        EXPECT_DOUBLE_EQ(closing.value(3).toDouble(), 1);
        EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM NF_FECHTO_ESTOQUE"_s).toInt(), 2);
    }

    // The wait window: both phases step through every item and it is gone at the end.
    EXPECT_EQ(f.loader.calls, (QStringList{u"show Calculando movimentação dos itens 2"_s,
                                           u"show Processando movimentação dos itens 2"_s,
                                           u"show Processando controles da transação 0"_s}));
    EXPECT_EQ(f.loader.steps, 6);
    EXPECT_FALSE(f.loader.visible);
}

INSTANTIATE_TEST_SUITE_P(EveryOption, ManualTransactionCount,
                         ::testing::Values(ClosingCase{1, 0, true, false},
                                           ClosingCase{2, 1, true, true},
                                           ClosingCase{3, 2, false, true}));

TEST(ManualTransactionProcessing, AQuestionLeftWithoutAnswerCancelsEverything)
{
    Fixture f;
    f.post(1, 10, "E", 10, "2", kToday);
    f.count(1, 1, kToday, {{10, 7}});
    auto lanc = f.lanc();
    ASSERT_TRUE(lanc->Carregar(1, 1, 1));
    EXPECT_FALSE(lanc->ProcessarEstoque(0));
    EXPECT_EQ(lanc->lastError, u"Processamento cancelado: a aplicação no Fechamento do Custo Médio"
                               " não foi escolhida."_s);
    EXPECT_EQ(f.historyRows(), 1);
    EXPECT_TRUE(itemRow(f.db(), 1, 1).physicalType.isEmpty());
    EXPECT_EQ(statusOf(f.db(), 1), u"0"_s);
    EXPECT_TRUE(f.db().scalar(u"SELECT TIPO_FECHTO FROM CE_TRANSACAO_AVULSA"_s).isNull());
    EXPECT_TRUE(f.loader.calls.isEmpty());
}

TEST(ManualTransactionProcessing, AProcessedTransactionIsNeverProcessedAgain)
{
    Fixture f;
    f.count(1, 1, kToday, {{10, 7}});
    f.db().exec(u"UPDATE CE_TRANSACAO_AVULSA SET CE_STATUS = '1'"_s);
    auto lanc = f.lanc();
    ASSERT_TRUE(lanc->Carregar(1, 1, 1));
    EXPECT_FALSE(lanc->ProcessarEstoque(2));
    EXPECT_EQ(lanc->lastError, u"Não é possível processar estoque, o Status do Lançamento é"
                               " diferente de Cadastrado"_s);
    EXPECT_EQ(f.historyRows(), 0);
    EXPECT_TRUE(itemRow(f.db(), 1, 1).physicalType.isEmpty());
}

TEST(ManualTransactionProcessing, AProductWithoutBalanceStopsTheCalculationWithAMessage)
{
    Fixture f;
    f.count(1, 1, kToday, {{10, 7}, {999, 1}});
    auto lanc = f.lanc();
    ASSERT_TRUE(lanc->Carregar(1, 1, 1));
    EXPECT_FALSE(lanc->ProcessarEstoque(1));
    EXPECT_EQ(lanc->lastError,
              u"Erro durante o cálculo das quantidades de movimentação\r\n\r\nErro:Erro ao executar"
              " o método \"TRyTransAvulsaEstoqueLancItem.CalcularMovimentoFisico\"\r\n\r\nErro:"
              " Não foi encontrado o saldo de estoque do produto 999 na filial 1."_s);
    // Nothing stored: not even the first item's movements.
    EXPECT_TRUE(itemRow(f.db(), 1, 1).physicalType.isEmpty());
    EXPECT_EQ(f.historyRows(), 0);
    EXPECT_EQ(statusOf(f.db(), 1), u"0"_s);
    EXPECT_FALSE(f.loader.visible);
}

TEST(ManualTransactionProcessing, AnUndefinedStockTypeCannotBeCalculated)
{
    Fixture f;
    f.count(1, 1, kToday, {{10, 7}}, "9");
    auto lanc = f.lanc();
    ASSERT_TRUE(lanc->Carregar(1, 1, 1));
    EXPECT_FALSE(lanc->ProcessarEstoque(1));
    EXPECT_EQ(lanc->lastError, u"Erro durante o cálculo das quantidades de movimentação\r\n\r\n"
                               "Erro:O Tipo de Estoque do Lançamento não está definido"_s);
}

// --- Past counts.

TEST(ManualTransactionProcessing, APastCountKeepingTodaysBalanceAddsTheCounterTransaction)
{
    Fixture f;
    f.post(1, 10, "E", 10, "2", QDate(2026, 2, 1), 2);
    f.post(1, 10, "E", 5, "2", QDate(2026, 3, 10), 2);
    f.count(20, 1, QDate(2026, 2, 20), {{10, 12}});
    f.db().exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO)"
                " VALUES (1, 1, 2, 2026, 'Aberto'), (1, 1, 3, 2026, 'Aberto')"_s);

    auto lanc = f.lanc();
    ASSERT_TRUE(lanc->Carregar(1, 1, 20));
    ASSERT_TRUE(lanc->retroactive());
    ASSERT_FALSE(lanc->currentMonth());
    ASSERT_TRUE(lanc->keepCurrentBalance);
    ASSERT_TRUE(lanc->ProcessarEstoque(1)) << lanc->lastError.toStdString();

    // Measured against the balance of 20/02 (10): an entry of 2, dated that night.
    EXPECT_EQ(itemRow(f.db(), 20, 1).physicalType, u"E"_s);
    EXPECT_DOUBLE_EQ(itemRow(f.db(), 20, 1).physicalQuantity, 2);
    const auto balanceAt = [&](const QDate &day) {
        return SaldosMovimentacoesProdutos(f.db(), 1, 1, {10}, day).value(10);
    };
    EXPECT_DOUBLE_EQ(balanceAt(QDate(2026, 2, 20)).fisico, 12);
    EXPECT_DOUBLE_EQ(balanceAt(QDate(2026, 2, 20)).fiscal, 12);
    EXPECT_DOUBLE_EQ(balanceAt(QDate(2026, 2, 21)).fisico, 10);
    // Today's balance is what it was.
    EXPECT_EQ(f.branchBalance(1, 10), (std::pair{15.0, 15.0}));
    EXPECT_DOUBLE_EQ(balanceAt(kToday).fisico, 15);

    QSqlQuery moves = f.db().exec(u"SELECT DT_MOVIMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO,"
                                  " LANC_RETROATIVO, HISTORICO FROM CE_MOVIMENTO_ESTOQUE"
                                  " WHERE HISTORICO LIKE 'Transação Contagem%'"
                                  " ORDER BY SEQ_MOVIMENTO"_s);
    const QStringList expected{u"2026-02-20T23:59:59 E 0 2 S Transação Contagem: 20 "_s,
                               u"2026-02-20T23:59:59 E 1 2 S Transação Contagem: 20 "_s,
                               u"2026-02-21T00:00:00 S 0 2 S Transação Contagem: 21 "_s,
                               u"2026-02-21T00:00:00 S 1 2 S Transação Contagem: 21 "_s};
    QStringList got;
    while (moves.next())
        got << u"%1 %2 %3 %4 %5 %6"_s.arg(db::toDateTime(moves.value(0)).toString(Qt::ISODate),
                                          moves.value(1).toString(), moves.value(2).toString(),
                                          QString::number(moves.value(3).toDouble()),
                                          moves.value(4).toString(), moves.value(5).toString());
    EXPECT_EQ(got, expected);

    // The counter-transaction: numbered next for the company, dated the next day, processed.
    QSqlQuery counter = f.db().exec(u"SELECT COD_DIV, TIPO, DATA, OBSERVACAO, CE_STATUS,"
                                    " TIPO_FECHTO, TIPO_ESTOQUE, USU_CRIACAO FROM"
                                    " CE_TRANSACAO_AVULSA WHERE COD_EMP = 1 AND COD_LANC = 21"_s);
    ASSERT_TRUE(counter.next());
    EXPECT_EQ(counter.value(0).toInt(), 1);
    EXPECT_EQ(counter.value(1).toString(), u"C"_s);
    EXPECT_EQ(db::toDateTime(counter.value(2)), QDateTime(QDate(2026, 2, 21), QTime(0, 0)));
    EXPECT_EQ(counter.value(3).toString(), u"[Automática] Contrapartida à Transação 20"_s);
    EXPECT_EQ(counter.value(4).toString(), u"1"_s);
    EXPECT_EQ(counter.value(5).toInt(), 0);
    EXPECT_EQ(counter.value(6).toString(), u"2"_s);
    EXPECT_EQ(counter.value(7).toString(), u"JOAO"_s);
    const ItemRow swapped = itemRow(f.db(), 21, 1);
    EXPECT_EQ(swapped.physicalType, u"S"_s);
    EXPECT_EQ(swapped.fiscalType, u"S"_s);
    EXPECT_DOUBLE_EQ(swapped.fiscalQuantity, 2);

    EXPECT_EQ(statusOf(f.db(), 20), u"1"_s);
    // The count's month is closed for the average cost; the next one is not.
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT STATUS_FECHADO FROM NF_FECHTO_CUSTOMEDIO WHERE MES = 2"_s)
                  .toString(),
              u"Fechado"_s);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT STATUS_FECHADO FROM NF_FECHTO_CUSTOMEDIO WHERE MES = 3"_s)
                  .toString(),
              u"Aberto"_s);
    EXPECT_TRUE(f.loader.calls.contains(
        u"show Processando movimentação dos itens (Transação inversa). 0"_s));
}

TEST(ManualTransactionProcessing, AYesterdaysCountLetsTodaysBalanceFollowTheHistory)
{
    Fixture f;
    f.post(1, 10, "E", 10, "0", QDate(2026, 3, 1));
    f.post(1, 10, "E", 5, "0", kToday);
    f.count(30, 1, kToday.addDays(-1), {{10, 8}}, "0");
    // A balance that went astray is set from the history.
    f.db().exec(u"UPDATE CE_ESTOQUEFILIAL SET ESTOQUE = 100"_s);
    f.db().exec(u"UPDATE CE_PRODUTOS SET ESTOQUE = 100, EST_FISCAL = 50 WHERE COD_PROD = 10"_s);

    auto lanc = f.lanc();
    ASSERT_TRUE(lanc->Carregar(1, 1, 30));
    lanc->keepCurrentBalance = false;
    ASSERT_TRUE(lanc->ProcessarEstoque(1)) << lanc->lastError.toStdString();

    // 10 on 14/03 counted as 8: an exit of 2, physical only.
    const ItemRow row = itemRow(f.db(), 30, 1);
    EXPECT_EQ(row.physicalType, u"S"_s);
    EXPECT_DOUBLE_EQ(row.physicalQuantity, 2);
    EXPECT_TRUE(row.fiscalType.isEmpty());
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE HISTORICO LIKE"
                          " 'Transação Contagem%' AND TIPO_BAIXA = '0' AND"
                          " LANC_RETROATIVO = 'N'"_s)
                  .toInt(),
              1);
    EXPECT_EQ(f.historyRows(), 3);
    EXPECT_DOUBLE_EQ(f.branchBalance(1, 10).first, 13);
    EXPECT_DOUBLE_EQ(
        f.db()
            .scalar(u"SELECT ESTOQUE FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 10"_s)
            .toDouble(),
        13);
    // The fiscal total is not the stock type's.
    EXPECT_DOUBLE_EQ(
        f.db()
            .scalar(u"SELECT EST_FISCAL FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 10"_s)
            .toDouble(),
        50);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA"_s).toInt(), 1);
}

// --- Failures in phase two.

struct FailureCase {
    const char *name;
    QDate date;
    const char *failWhen; // the stock movement the database refuses
    const char *startsWith;
};

class ManualTransactionFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ManualTransactionFailure, RollsBackPhaseTwoEntirelyAndKeepsPhaseOne)
{
    const FailureCase c = GetParam();
    Fixture f;
    f.post(1, 10, "E", 10, "0", QDate(2026, 2, 1));
    f.post(1, 11, "E", 10, "0", QDate(2026, 2, 1));
    f.post(1, 12, "E", 10, "0", QDate(2026, 2, 1));
    f.count(40, 1, c.date, {{10, 7}, {11, 8}, {12, 9}}, "0");
    const int historyBefore = f.historyRows();

    auto lanc = f.lanc();
    ASSERT_TRUE(lanc->Carregar(1, 1, 40));
    {
        tarvo::testing::FalhaAoGravar failing(
            lanc->connection(), u"CE_MOVIMENTO_ESTOQUE"_s, u"falha simulada"_s,
            tarvo::testing::FalhaAoGravar::Insere, QString::fromUtf8(c.failWhen));
        EXPECT_FALSE(lanc->ProcessarEstoque(1));
    }
    EXPECT_TRUE(lanc->lastError.startsWith(QString::fromUtf8(c.startsWith)))
        << lanc->lastError.toStdString();
    EXPECT_TRUE(lanc->lastError.contains(u"falha simulada"_s)) << lanc->lastError.toStdString();

    // Nothing moved, no counter-transaction, still registered; the movements of phase one stay.
    EXPECT_EQ(f.historyRows(), historyBefore);
    for (int product : {10, 11, 12})
        EXPECT_DOUBLE_EQ(f.branchBalance(1, product).first, 10) << product;
    EXPECT_EQ(statusOf(f.db(), 40), u"0"_s);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA"_s).toInt(), 1);
    EXPECT_EQ(itemRow(f.db(), 40, 3).physicalType, u"S"_s);
    EXPECT_DOUBLE_EQ(itemRow(f.db(), 40, 3).physicalQuantity, 1);
    EXPECT_EQ(lanc->status, StatusTransAvulsa::Cadastrado);
    EXPECT_FALSE(f.loader.visible);

    // It can be processed again.
    ASSERT_TRUE(lanc->ProcessarEstoque(1)) << lanc->lastError.toStdString();
    EXPECT_EQ(statusOf(f.db(), 40), u"1"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ManualTransactionFailure,
    ::testing::Values(
        FailureCase{"ThirdItem", kToday, "NEW.COD_PROD = 12",
                    "Erro ao processar o estoque do lançamento: 40:\r\n\r\nErro ao processar o "
                    "estoque do item:\r\n12-PRODUTO 12\r\nMensagem: [Movimento Fisico]"},
        // The counter-transaction's movements carry its own number in their history.
        FailureCase{"CounterTransaction", QDate(2026, 2, 20),
                    "NEW.HISTORICO NOT LIKE 'Transação Contagem: 40%'",
                    "Erro ao processar o estoque do lançamento: 40:\r\n\r\nErro ao executar o "
                    "método \"TRyTransAvulsaEstoqueLanc.CriarTransacaoInversa\""}),
    [](const auto &info) { return std::string(info.param.name); });

// --- The server routines.

TEST(StockBalanceRoutines, TheBalanceFunctionSumsTheHistoryUpToTheEndOfTheDate)
{
    Fixture f;
    f.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PROD_MESTRE)"
                " VALUES (1, 13, 'ARROZ FARDO', 'FD', 10)"_s);
    f.post(1, 10, "E", 10, "2", QDate(2026, 3, 1));
    f.post(2, 10, "E", 4, "0", QDate(2026, 3, 1));
    f.post(1, 10, "S", 3, "1", QDate(2026, 3, 5));

    const auto call = [&](std::optional<int> branch, int product, const QDate &day) {
        return FN_GET_SALDO_MOVIMENTACOES_PRODUTO(f.db(), 1, branch, product, day).rows;
    };
    db::RowSet rows = call(1, 10, QDate(2026, 3, 1));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows.value(0, u"ESTOQUE_FISICO"_s).toDouble(), 10);
    EXPECT_DOUBLE_EQ(rows.value(0, u"ESTOQUE_FISCAL"_s).toDouble(), 10);
    rows = call(1, 10, QDate());
    EXPECT_DOUBLE_EQ(rows.value(0, u"ESTOQUE_FISCAL"_s).toDouble(), 7);
    rows = call(std::nullopt, 13, QDate(2026, 3, 4)); // every branch, through the master product
    EXPECT_DOUBLE_EQ(rows.value(0, u"ESTOQUE_FISICO"_s).toDouble(), 14);
    EXPECT_DOUBLE_EQ(rows.value(0, u"ESTOQUE_FISCAL"_s).toDouble(), 10);
    rows = call(1, 11, QDate(2026, 3, 4)); // no movement yet
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows.value(0, u"ESTOQUE_FISICO"_s).toDouble(), 0);
    EXPECT_TRUE(call(1, 999, QDate()).isEmpty()); // no such product
}

struct AverageCostCase {
    const char *name;
    bool previousClosing;
};

class StockAverageCost : public ::testing::TestWithParam<AverageCostCase> {};

TEST_P(StockAverageCost, AveragesTheOpeningAndTheMonthsEntries)
{
    Fixture f;
    f.post(1, 10, "E", 10, "1", QDate(2026, 1, 20), 2);
    if (GetParam().previousClosing)
        f.db().exec(u"INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO,"
                    " SALDO_QTD, SALDO_VALOR) VALUES (1, 1, 10, '02/2026', 10, 20)"_s);
    f.post(1, 10, "E", 10, "1", QDate(2026, 3, 5), 4);
    f.post(1, 10, "S", 5, "1", QDate(2026, 3, 10), 9);
    f.post(1, 10, "E", 100, "0", QDate(2026, 3, 11), 50); // physical only: not in the closing

    const SP_ERP_PROCESSACUSTOMEDIOPRODUTOS_Result result =
        SP_ERP_PROCESSACUSTOMEDIOPRODUTOS(f.db(), {.PCOD_EMP = 1,
                                                   .PCOD_FIL = 1,
                                                   .PCOD_PROD = 10,
                                                   .PMESANOULTFECHTO = u"02/2026"_s,
                                                   .PDT_INICIAL = QDate(2026, 3, 1),
                                                   .PDT_FINAL = QDate(2026, 3, 31),
                                                   .PMESANOFECHTOATUAL = u"03/2026"_s,
                                                   .PUSUARIO = u"MARIA"_s});
    EXPECT_TRUE(result.PMSG_ERRO.isEmpty());

    QSqlQuery q = f.db().exec(u"SELECT SALDO_QTD, CUSTO_MEDIO, SALDO_VALOR, TOTAL_ENTRADAS_QTD,"
                              " TOTAL_ENTRADAS_VALOR, TOTAL_SAIDAS_QTD, TOTAL_SAIDAS_VALOR FROM"
                              " NF_FECHTO_ESTOQUE WHERE MES_ANO = '03/2026'"_s);
    ASSERT_TRUE(q.next());
    // (10 × 2 + 10 × 4) / 20 = 3.
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 15);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 3);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 45);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 10);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 40);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 5);
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 15);
}

INSTANTIATE_TEST_SUITE_P(Cases, StockAverageCost,
                         ::testing::Values(AverageCostCase{"FromThePreviousClosing", true},
                                           AverageCostCase{"FromTheHistory", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StockAverageCost, AnInvalidPeriodComesBackAsTheMessage)
{
    Fixture f;
    const SP_ERP_PROCESSACUSTOMEDIOPRODUTOS_Result result =
        SP_ERP_PROCESSACUSTOMEDIOPRODUTOS(f.db(), {.PCOD_EMP = 1,
                                                   .PCOD_FIL = 1,
                                                   .PCOD_PROD = 10,
                                                   .PDT_INICIAL = QDate(2026, 3, 1),
                                                   .PDT_FINAL = QDate(2026, 3, 31),
                                                   .PMESANOFECHTOATUAL = u"13/2026"_s});
    EXPECT_EQ(result.PMSG_ERRO, u"Período do fechamento inválido."_s);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM NF_FECHTO_ESTOQUE"_s).toInt(), 0);
}
