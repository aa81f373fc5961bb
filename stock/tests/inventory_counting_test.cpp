#include "stock/conferencia_inventario.h"
#include "stock/counting_rules.h"
#include "stock/inventory_count_routines.h"

#include "framework/core/errors.h"
#include "framework/core/process_loader.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "framework/db/transaction.h"
#include "framework/testing/two_workstations.h"
#include "stock/manual_transaction.h"
#include "stock/tests/counting_app_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <atomic>
#include <thread>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using counting_test::CountingFixture;
using counting_test::Inventario;
using tarvo::testing::TestDatabase;

namespace {

double itemQuantity(db::Database &db, int number, int item)
{
    return db
        .scalar(u"SELECT QTD FROM CE_TRANSACAO_AVULSA_ITEM WHERE COD_EMP = 1 AND COD_LANC = ?"
                " AND ITEM = ?"_s,
                {number, item})
        .toDouble();
}

TEST(InventoryCounting, NewCountIsAPlainCountOrAnInventoryRunByTheParameter)
{
    CountingFixture f;
    QVariantMap header = NovaContagem(f.db());
    EXPECT_EQ(header.value(u"FILTRO_TIPO_MERCADORIA"_s).toString(), u";1"_s);
    EXPECT_EQ(header.value(u"TIPO"_s).toString(), u"C"_s);
    EXPECT_EQ(header.value(u"TIPO_ESTOQUE"_s).toString(), u"2"_s);
    EXPECT_EQ(header.value(u"IMPORTACAO_PLANILHA"_s).toString(), u"N"_s);
    EXPECT_EQ(header.value(u"K280"_s).toString(), u"N"_s);
    EXPECT_EQ(header.value(u"MODO_OPER_INVENTARIO_APP_CONF"_s).toString(), u"D"_s);
    EXPECT_EQ(header.value(u"CICLO_CONTAGEM_APP_CONF"_s).toInt(), 1);
    EXPECT_EQ(header.value(u"CONTAGEM_INVENTARIO_ENCERRADA"_s).toString(), u"N"_s);

    f.db().exec(u"UPDATE CE_PARAMETRO SET CONT_INVENT_USA_CONFERENCIA = 'n'"_s);
    header = NovaContagem(f.db());
    EXPECT_EQ(header.value(u"FILTRO_TIPO_MERCADORIA"_s).toString(), u";1"_s);
    EXPECT_TRUE(header.value(u"TIPO_CONTAGEM_COLETOR"_s).isNull());
    EXPECT_TRUE(header.value(u"MODO_OPER_INVENTARIO_APP_CONF"_s).isNull());
    EXPECT_TRUE(header.value(u"CICLO_CONTAGEM_APP_CONF"_s).isNull());
}

TEST(InventoryCounting, CostParameterOutsideZeroToOneIsThePurchaseValue)
{
    CountingFixture f;
    for (const auto &[stored, kind] : {std::pair{0, 0}, {1, 1}, {2, 0}, {-1, 0}}) {
        f.db().exec(u"UPDATE CE_PARAMETRO SET CUSTO_PROD_TRN_AVULSA_CONTAGEM = ?"_s, {stored});
        EXPECT_EQ(TRyConferenciaInventario::TipoCustoContagem(f.db()), kind) << stored;
    }
    EXPECT_EQ(TRyConferenciaInventario::DescricaoModoOperacao(u"D"_s), u"Inventário Detalhado"_s);
    EXPECT_EQ(TRyConferenciaInventario::DescricaoModoOperacao(u"X"_s), u"Inventário Simples"_s);
}

TEST(InventoryCounting, EntryDateIsLimitedByThePostingDateAndTheRetroactiveRight)
{
    struct Case {
        const char *right;
        QDate posting;
        QDate entry;
        QDate limited;
    };
    const Case cases[] = {
        {"N", QDate(2026, 3, 15), QDate(2026, 3, 10), QDate(2026, 3, 15)},
        {"N", QDate(2026, 3, 15), QDate(2026, 2, 10), QDate(2026, 2, 28)},
        {"N", QDate(2024, 3, 15), QDate(2024, 2, 10), QDate(2024, 2, 29)},
        {"N", QDate(2026, 3, 15), QDate(2026, 4, 2), QDate(2026, 3, 15)},
        {"S", QDate(2026, 3, 15), QDate(2026, 3, 20), QDate(2026, 3, 15)},
        {"S", QDate(2026, 3, 15), QDate(2026, 2, 10), QDate(2026, 2, 10)},
        {"", QDate(2026, 3, 15), QDate(2026, 3, 10), QDate(2026, 3, 10)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LimitaDataEntrada(c.entry, c.posting, QString::fromLatin1(c.right)), c.limited)
            << c.right << " " << c.entry.toString().toStdString();

    CountingFixture f;
    f.db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, APELIDO,"
                " HAB_CONT_RETRO_MES_ATUAL) VALUES (1, 7, 'MARIA', 'n')"_s);
    EXPECT_EQ(HabContRetroMesAtual(f.db(), 1, 7), u"N"_s);
}

TEST(InventoryCounting, K280PeriodMustFollowTheCountMonth)
{
    struct Case {
        QDate entry;
        int month;
        int year;
        const char *refusal; // nullptr: accepted
    };
    const Case cases[] = {
        {QDate(2024, 3, 31), 3, 2024, "O PERÍODO de escrituração do registro K280 não pode ser "
                                      "IGUAL ao da contagem do estoque!"},
        {QDate(2024, 3, 31), 2, 2024, "O MÊS de escrituração do registro K280 não pode ser MENOR "
                                      "ao da contagem do estoque!"},
        {QDate(2024, 3, 31), 5, 2023, "O ANO de escrituração do registro K280 não pode ser MENOR "
                                      "ao da contagem do estoque!"},
        {QDate(2024, 12, 31), 1, 2025, nullptr},
        {QDate(2024, 3, 31), 4, 2024, nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValidaPeriodoK280(c.entry, c.month, c.year),
                  c.refusal ? QString::fromUtf8(c.refusal) : QString())
            << c.month << "/" << c.year;
}

TEST(InventoryCounting, AdvancingMovesTheCycleAndClosesAtTheThird)
{
    CountingFixture f;
    f.stock(1, 10, 5);
    f.inventario({.number = 1, .cycle = 2}, {10});
    f.inventario({.number = 2, .cycle = 3}, {10});
    f.inventario({.number = 3, .cycle = 4}, {10});
    QString error;
    ASSERT_TRUE(TRyConferenciaInventario::AvancaCicloContagem(f.db(), f.id(1, 2), 7, error))
        << error.toStdString();
    EXPECT_EQ(f.header(1, "CICLO_CONTAGEM_APP_CONF").toInt(), 3);
    EXPECT_EQ(f.header(1, "CONTAGEM_INVENTARIO_ENCERRADA").toString(), u"N"_s);

    ASSERT_TRUE(TRyConferenciaInventario::AvancaCicloContagem(f.db(), f.id(2, 3), 7, error))
        << error.toStdString();
    EXPECT_EQ(f.header(2, "CICLO_CONTAGEM_APP_CONF").toInt(), 3);
    EXPECT_EQ(f.header(2, "CONTAGEM_INVENTARIO_ENCERRADA").toString(), u"S"_s);

    EXPECT_FALSE(TRyConferenciaInventario::AvancaCicloContagem(f.db(), f.id(3, 4), 7, error));
    EXPECT_EQ(error, u"O inventário já está no último ciclo de contagem, não é possível avançar."_s);
    EXPECT_EQ(f.header(3, "CICLO_CONTAGEM_APP_CONF").toInt(), 4);
    EXPECT_EQ(f.rows("CE_TRANSACAO_AVULSA_ITEM_CONTAGEM", 3), 0);

    // A stale id (another workstation advanced already) is refused and writes nothing.
    EXPECT_FALSE(TRyConferenciaInventario::AvancaCicloContagem(f.db(), f.id(1, 2), 7, error));
    EXPECT_EQ(f.header(1, "CICLO_CONTAGEM_APP_CONF").toInt(), 3);
}

TEST(InventoryCounting, UncountedItemGetsAZeroCountByTheAdvancingUser)
{
    CountingFixture f;
    f.stock(1, 10, 5);
    f.stock(1, 11, 8);
    f.stock(1, 12, 3);
    f.inventario({.number = 1, .cycle = 1}, {10, 11, 12});
    f.appCount(1, 1, 1, 5);  // agrees with the stock: taken
    f.appCount(1, 2, 1, 6);  // diverges: counted again in cycle 2
    QString error;
    ASSERT_TRUE(TRyConferenciaInventario::AvancaCicloContagem(f.db(), f.id(1, 1), 7, error))
        << error.toStdString();
    QSqlQuery q = f.db().exec(u"SELECT QTD, COD_USER, ORDEM FROM CE_TRANSACAO_AVULSA_ITEM_CONTAGEM"
                              " WHERE COD_EMP = 1 AND COD_LANC = 1 AND ITEM = 3"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 0);
    EXPECT_EQ(q.value(1).toInt(), 7);
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_FALSE(q.next());
    EXPECT_DOUBLE_EQ(itemQuantity(f.db(), 1, 1), 5);
    EXPECT_DOUBLE_EQ(itemQuantity(f.db(), 1, 2), 0);

    // Cycle 2: the settled item is left out; the same divergent count again is taken.
    const db::RowSet rows = TRyConferenciaInventario::AbreItensInventario(f.db(), f.id(1, 2));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value(0, u"ITEM"_s).toInt(), 2);
    f.appCount(1, 2, 2, 6);
    f.appCount(1, 3, 2, 3);
    ASSERT_TRUE(TRyConferenciaInventario::AvancaCicloContagem(f.db(), f.id(1, 2), 7, error));
    EXPECT_DOUBLE_EQ(itemQuantity(f.db(), 1, 2), 6);
    EXPECT_DOUBLE_EQ(itemQuantity(f.db(), 1, 3), 3);
    const TRyInventStatus status =
        TRyConferenciaInventario::ObtemStatus(f.db(), f.id(1, 3), {});
    EXPECT_EQ(status.itemsCounted, 3);
    EXPECT_EQ(status.statusText, u"Contagem concluida"_s);
    EXPECT_EQ(status.situation, 2);
}

TEST(InventoryCounting, TotalInventoryTakesTheBranchProductsAsItemsOnAdvance)
{
    CountingFixture f;
    f.stock(1, 10, 5);
    f.stock(1, 11, 8);
    f.stock(2, 12, 3); // another branch
    f.inventario({.number = 1, .cycle = 1, .type = "T"}, {});
    TRyInventId id = f.id(1, 1);
    id.inventoryType = u"T"_s;
    TRyInventStatus status = TRyConferenciaInventario::ObtemStatus(f.db(), id, {});
    EXPECT_EQ(status.totalItems, 2);
    EXPECT_EQ(status.statusText, u"Contagem não iniciada"_s);
    QString error;
    ASSERT_TRUE(TRyConferenciaInventario::AvancaCicloContagem(f.db(), id, 7, error))
        << error.toStdString();
    QSqlQuery q = f.db().exec(u"SELECT ITEM, COD_PROD, DESCRICAO FROM CE_TRANSACAO_AVULSA_ITEM"
                              " WHERE COD_EMP = 1 AND COD_LANC = 1 ORDER BY ITEM"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 10);
    EXPECT_EQ(q.value(2).toString(), u"ARROZ"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toInt(), 11);
    EXPECT_FALSE(q.next());
    EXPECT_EQ(f.rows("CE_TRANSACAO_AVULSA_ITEM_CONTAGEM", 1), 2);
}

TEST(InventoryCounting, SummaryOfUnsavedEmptyAndRunningInventories)
{
    CountingFixture f;
    TRyInventId unsaved = f.id(0);
    TRyInventStatus status = TRyConferenciaInventario::ObtemStatus(f.db(), unsaved, {10, 11});
    EXPECT_EQ(status.mode, u"D"_s);
    EXPECT_EQ(status.cycle, 1);
    EXPECT_EQ(status.totalItems, 2);
    EXPECT_EQ(status.itemsNotCounted, 2);
    EXPECT_EQ(status.statusText, u"Contagem não iniciada"_s);
    EXPECT_EQ(status.maximumCycles, 3);

    f.inventario({.number = 1, .cycle = 1}, {});
    status = TRyConferenciaInventario::ObtemStatus(f.db(), f.id(1), {});
    EXPECT_EQ(status.totalItems, 0);
    EXPECT_EQ(status.statusText, u"Contagem não iniciada"_s);

    f.inventario({.number = 2, .cycle = 1}, {10, 11, 12});
    f.appCount(2, 1, 1, 4);
    f.appReading(2, 2, 1, 3);
    f.appReading(2, 2, 1, 1, 2);
    status = TRyConferenciaInventario::ObtemStatus(f.db(), f.id(2), {});
    EXPECT_EQ(status.itemsCounted, 1);
    EXPECT_EQ(status.itemsInCounting, 1);
    EXPECT_EQ(status.itemsNotCounted, 1);
    EXPECT_EQ(status.statusText, u"Contagem em andamento"_s);
    EXPECT_EQ(status.colour, QColor(0xC1, 0xC1, 0x00));
    EXPECT_EQ(status.situation, 1);
    // The readings' IDs come from the database.
    QSqlQuery ids = f.db().exec(u"SELECT ID FROM CE_TRANSACAO_AVULSA_ITEM_CONTAGEM_USUARIO"
                                " ORDER BY ID"_s);
    ASSERT_TRUE(ids.next());
    const int first = ids.value(0).toInt();
    ASSERT_TRUE(ids.next());
    EXPECT_EQ(ids.value(0).toInt(), first + 1);
}

TEST(InventoryCounting, DetailedInventoryIsProcessedOnlyClosedAtFullCount)
{
    CountingFixture f;
    f.stock(1, 10, 1);
    QList<int> products(200, 10);
    f.inventario({.number = 1, .cycle = 3}, products);
    for (int item = 1; item <= 200; ++item)
        f.appCount(1, item, 3, 1);
    TRyInventStatus status = TRyConferenciaInventario::ObtemStatus(f.db(), f.id(1, 3), {});
    EXPECT_DOUBLE_EQ(status.percentCounted, 100);
    EXPECT_EQ(RecusaProcessamentoDetalhado(status, false),
              u"Para processar o Inventário é necessário antes Encerrar a Contagem do "
              "inventário."_s);
    EXPECT_TRUE(RecusaProcessamentoDetalhado(status, true).isEmpty());

    f.db().exec(u"DELETE FROM CE_TRANSACAO_AVULSA_ITEM_CONTAGEM WHERE ITEM = 200"_s);
    status = TRyConferenciaInventario::ObtemStatus(f.db(), f.id(1, 3, true), {});
    EXPECT_DOUBLE_EQ(status.percentCounted, 99.5);
    EXPECT_EQ(RecusaProcessamentoDetalhado(status, true),
              u"Não é possível processar o Inventário, o percentual de contagem do Inventário "
              "ainda não chegou em 100%"_s);
}

TEST(InventoryCounting, AnotherOpenTotalInventoryOfTheBranch)
{
    CountingFixture f;
    f.inventario({.number = 4, .type = "T"}, {});
    f.inventario({.number = 5, .branch = 2, .type = "T"}, {});
    EXPECT_EQ(TRyConferenciaInventario::InventarioTotalAtivo(f.db(), f.id(0)), 4);
    EXPECT_EQ(TRyConferenciaInventario::InventarioTotalAtivo(f.db(), f.id(4)), -1);
    f.db().exec(u"UPDATE CE_TRANSACAO_AVULSA SET CE_STATUS = '1' WHERE COD_LANC = 4"_s);
    EXPECT_EQ(TRyConferenciaInventario::InventarioTotalAtivo(f.db(), f.id(0)), -1);
}

TEST(InventoryCounting, AverageCostClosingsAreMatchedByYearAndMonth)
{
    CountingFixture f;
    f.db().exec(u"UPDATE CE_PARAMETRO SET CUSTO_PROD_TRN_AVULSA_CONTAGEM = 1"_s);
    const auto closing = [&f](int month, int year) {
        f.db().exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO,"
                    " STATUS_FECHADO) VALUES (1, 1, ?, ?, 'Aberto')"_s,
                    {month, year});
    };
    QString text;
    closing(3, 2026);
    EXPECT_FALSE(TRyConferenciaInventario::VerificaFechamentoCustoMedio(f.db(), 1, 1, text,
                                                                        QDate(2026, 3, 10)));
    EXPECT_EQ(text, u"\r\n- O Mês anterior ao selecionado (02/2026) não possui fechamento do "
                    "Custo Médio"_s);
    // The same months of an earlier year are other months.
    closing(2, 2025);
    closing(3, 2025);
    EXPECT_FALSE(TRyConferenciaInventario::VerificaFechamentoCustoMedio(f.db(), 1, 1, text,
                                                                        QDate(2025, 4, 10)));
    EXPECT_FALSE(TRyConferenciaInventario::VerificaFechamentoCustoMedio(f.db(), 1, 1, text,
                                                                        QDate(2026, 3, 1)));
    // No average cost, no cost: the reason stops the add instead of a cost of 0.
    try {
        TRyConferenciaInventario::CustoProduto(f.db(), 1, 1, QDate(2026, 3, 10), 10);
        ADD_FAILURE() << "a cost without the closings";
    } catch (const Error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u"02/2026"_s));
    }
    closing(2, 2026);
    EXPECT_TRUE(TRyConferenciaInventario::VerificaFechamentoCustoMedio(f.db(), 1, 1, text,
                                                                       QDate(2026, 3, 10)));
    EXPECT_TRUE(text.isEmpty());

    f.db().exec(u"UPDATE CE_PARAMETRO SET CUSTO_PROD_TRN_AVULSA_CONTAGEM = 0"_s);
    f.db().exec(u"UPDATE CE_PRODUTOS SET VR_COMPRA = 4.25 WHERE COD_EMP = 1 AND COD_PROD = 10"_s);
    EXPECT_DOUBLE_EQ(TRyConferenciaInventario::CustoProduto(f.db(), 1, 1, QDate(2026, 3, 10), 10),
                     4.25);
    EXPECT_DOUBLE_EQ(TRyConferenciaInventario::CustoProduto(f.db(), 1, 1, QDate(2026, 3, 10), 99),
                     0);
}

TEST(InventoryCounting, DeletingACountTakesEverythingTheCountingApplicationWrote)
{
    CountingFixture f;
    f.inventario({.number = 1}, {10, 11});
    f.inventario({.number = 2}, {10});
    for (int number : {1, 2}) {
        f.appCount(number, 1, 1, 3);
        f.appReading(number, 1, 1, 3);
        f.db().exec(u"INSERT INTO CE_TRANSACAO_AVULSA_LOCAIS_INVENTARIO (COD_EMP, COD_LANC,"
                    " NOME_LOCAL) VALUES (1, ?, 'Depósito')"_s,
                    {number});
    }
    QString error;
    ASSERT_TRUE(ExcluiContagem(f.db(), 1, 1, error)) << error.toStdString();
    for (const char *table :
         {"CE_TRANSACAO_AVULSA", "CE_TRANSACAO_AVULSA_ITEM", "CE_TRANSACAO_AVULSA_ITEM_CONTAGEM",
          "CE_TRANSACAO_AVULSA_ITEM_CONTAGEM_USUARIO", "CE_TRANSACAO_AVULSA_LOCAIS_INVENTARIO"}) {
        EXPECT_EQ(f.rows(table, 1), 0) << table;
        EXPECT_EQ(f.rows(table, 2), 1) << table;
    }
    f.db().exec(u"UPDATE CE_TRANSACAO_AVULSA SET CE_STATUS = '1' WHERE COD_LANC = 2"_s);
    EXPECT_FALSE(ExcluiContagem(f.db(), 1, 2, error));
    EXPECT_EQ(f.rows("CE_TRANSACAO_AVULSA_ITEM", 2), 1);
}

// Scripted answers to the processing questions; any question not scripted fails the test.
struct Answers : PerguntasProcessamentoContagem {
    std::optional<int> closing;
    std::optional<bool> changeToday;
    std::optional<bool> proceed;
    QStringList asked;
    int aplicacaoFechamento() override
    {
        asked << u"fechamento"_s;
        EXPECT_TRUE(closing.has_value());
        return closing.value_or(0);
    }
    bool contabilizaSaldoAtual() override
    {
        asked << u"saldo atual"_s;
        EXPECT_TRUE(changeToday.has_value());
        return changeToday.value_or(false);
    }
    bool confirma(const QString &text) override
    {
        asked << text;
        EXPECT_TRUE(proceed.has_value());
        return proceed.value_or(false);
    }
};

TEST(InventoryCounting, ChangingTodaysBalanceDeclinedCancelsAndKeepsTheCountSaved)
{
    CountingFixture f;
    f.post(1, 10, "E", 4, "2", QDate(2026, 2, 1));
    f.count(1, 1, QDate(2026, 2, 20), {{10, 9}});
    Answers answers;
    answers.changeToday = true;
    answers.proceed = false;
    auto lanc = f.lanc();
    const ResultadoProcessamentoContagem result =
        ProcessaEstoqueContagem(*lanc, 1, 1, 1, u"Maria Souza"_s, answers);
    EXPECT_FALSE(result.processado);
    EXPECT_FALSE(result.erro);
    EXPECT_EQ(result.mensagem, u"OPERAÇÃO CANCELADA!"_s);
    ASSERT_EQ(answers.asked.size(), 2);
    EXPECT_EQ(answers.asked.at(1),
              u"Maria Souza, a contagem atual alterará o saldo atual dos produtos contidos nela."
              "\r\rDeseja prosseguir com a operação?"_s);
    EXPECT_EQ(f.header(1, "CE_STATUS").toString(), u"0"_s);
    EXPECT_EQ(f.branchBalance(1, 10).first, 4);
}

TEST(InventoryCounting, ProcessingAsksOnlyWhatTheDatesCallFor)
{
    CountingFixture f;
    f.post(1, 10, "E", 4, "2", QDate(2026, 1, 2));
    // Today's month: no question at all.
    f.count(1, 1, QDate(2026, 3, 10), {{10, 6}});
    Answers none;
    auto lanc = f.lanc();
    ResultadoProcessamentoContagem result = ProcessaEstoqueContagem(*lanc, 1, 1, 1, u"M"_s, none);
    EXPECT_TRUE(result.processado) << result.mensagem.toStdString();
    EXPECT_TRUE(none.asked.isEmpty());
    EXPECT_EQ(f.header(1, "CE_STATUS").toString(), u"1"_s);

    // Dated 30/01: the balance question only ("NÃO" keeps today's balance).
    f.count(20, 1, QDate(2026, 1, 30), {{10, 9}});
    Answers keep;
    keep.changeToday = false;
    lanc = f.lanc();
    result = ProcessaEstoqueContagem(*lanc, 1, 1, 20, u"M"_s, keep);
    EXPECT_TRUE(result.processado) << result.mensagem.toStdString();
    EXPECT_EQ(keep.asked, QStringList{u"saldo atual"_s});
    EXPECT_EQ(f.branchBalance(1, 10).first, 6);

    // Dated 31/01, fiscal: the closing question first.
    f.count(30, 1, QDate(2026, 1, 31), {{10, 2}}, "1");
    Answers closing;
    closing.closing = 2;
    closing.changeToday = false;
    lanc = f.lanc();
    result = ProcessaEstoqueContagem(*lanc, 1, 1, 30, u"M"_s, closing);
    EXPECT_TRUE(result.processado) << result.mensagem.toStdString();
    EXPECT_EQ(closing.asked, (QStringList{u"fechamento"_s, u"saldo atual"_s}));
    EXPECT_EQ(f.header(30, "TIPO_FECHTO").toInt(), 1);
}

TEST(InventoryCounting, FailedK280StepLowersTheProcessAfterSaveMark)
{
    ProcessamentoAposGravar mark;
    QString message;
    const auto noBalance = [] {};
    EXPECT_FALSE(mark.inicia(true, QDate(2024, 3, 31), 3, 2024, noBalance, message));
    EXPECT_FALSE(mark.elevado());
    EXPECT_FALSE(mark.consome()); // a later plain save processes nothing
    EXPECT_FALSE(mark.inicia(true, QDate(2024, 12, 31), 1, 2025,
                             [] { throw Error(u"ERRO ao obter saldo"_s); }, message));
    EXPECT_EQ(message, u"ERRO ao obter saldo"_s);
    EXPECT_FALSE(mark.elevado());
    EXPECT_TRUE(mark.inicia(true, QDate(2024, 12, 31), 1, 2025, noBalance, message));
    EXPECT_TRUE(mark.consome());
    EXPECT_FALSE(mark.elevado());
    EXPECT_TRUE(mark.inicia(false, QDate(2024, 3, 31), 0, 0, noBalance, message));
}

TEST(InventoryCounting, FiscalBalancesOfTheClosingMonthForK280)
{
    CountingFixture f;
    f.db().exec(u"INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, SALDO_QTD)"
                " VALUES (1, 1, 10, '03/2026', 7.5), (1, 1, 11, '02/2026', 3), (1, 2, 12,"
                " '03/2026', 9)"_s);
    const QHash<int, double> balances =
        SaldosAnterioresFiscais(f.db(), 1, 1, QDate(2026, 3, 31), {10, 11, 12});
    EXPECT_DOUBLE_EQ(balances.value(10), 7.5);
    EXPECT_DOUBLE_EQ(balances.value(11), 0);
    EXPECT_DOUBLE_EQ(balances.value(12), 0);
    EXPECT_EQ(balances.size(), 3);
}

TEST(InventoryCounting, TwoWorkstationsAdvancingOneCycleOneIsRefused)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    CountingFixture f;
    tarvo::installProcessLoaderPresenter(nullptr);
    f.stock(1, 10, 5);
    f.stock(1, 11, 5);
    f.inventario({.number = 1, .cycle = 1}, {10, 11});
    std::atomic<int> advanced{0};
    QString errors[2];
    const TRyInventId id = f.id(1, 1);
    tarvo::testing::onTwoWorkstations(f.t, u"ciclo"_s, [&](int desk, db::Database &db) {
        if (TRyConferenciaInventario::AvancaCicloContagem(db, id, 7 + desk, errors[desk]))
            ++advanced;
    });
    EXPECT_EQ(advanced.load(), 1);
    EXPECT_TRUE(errors[0].contains(u"outra estação"_s) || errors[1].contains(u"outra estação"_s))
        << errors[0].toStdString() << " | " << errors[1].toStdString();
    EXPECT_EQ(f.header(1, "CICLO_CONTAGEM_APP_CONF").toInt(), 2);
    EXPECT_EQ(f.rows("CE_TRANSACAO_AVULSA_ITEM_CONTAGEM", 1), 2);
}

TEST(InventoryCounting, TwoWorkstationsProcessingOneCountOneIsRefused)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    CountingFixture f;
    tarvo::installProcessLoaderPresenter(nullptr);
    f.post(1, 10, "E", 4, "2", QDate(2026, 3, 1));
    f.post(1, 11, "E", 5, "2", QDate(2026, 3, 1));
    f.count(1, 1, manual_tx_test::kNow.date(), {{10, 6}, {11, 2}});
    const db::ConnectionSettings settings = f.t.settings();
    std::atomic<int> processed{0};
    QString errors[2];
    const auto worker = [&](int desk) {
        try {
            auto connection = db::Database::open(settings, u"processa %1"_s.arg(desk));
            connection->setFixedClock(manual_tx_test::kNow);
            TRyTransAvulsaEstoqueLanc lanc(std::move(connection));
            if (!lanc.Carregar(1, 1, 1)) {
                errors[desk] = lanc.lastError;
                return;
            }
            if (lanc.ProcessarEstoque(1))
                ++processed;
            else
                errors[desk] = lanc.lastError;
        } catch (const std::exception &e) {
            errors[desk] = QString::fromUtf8(e.what());
        }
    };
    std::thread first(worker, 0);
    std::thread second(worker, 1);
    first.join();
    second.join();
    EXPECT_EQ(processed.load(), 1) << errors[0].toStdString() << " | " << errors[1].toStdString();
    // Refused under the lock, or at loading when the other one had already finished.
    const QString refusal = errors[0].isEmpty() ? errors[1] : errors[0];
    EXPECT_TRUE(refusal.contains(u"já foi processada"_s) ||
                refusal.contains(u"diferente de Cadastrado"_s))
        << refusal.toStdString();
    EXPECT_EQ(f.branchBalance(1, 10).first, 6);
    EXPECT_EQ(f.branchBalance(1, 11).first, 2);
    EXPECT_EQ(f.header(1, "CE_STATUS").toString(), u"1"_s);
}

} // namespace

namespace {

// The panel's reads of a partial inventory reach the products and their stock rows by their
// keys, with 20,000 products in the company.
TEST(InventoryCounting, PanelReadsOfAPartialInventoryReadNoBigTableWhole)
{
    CountingFixture f;
    {
        db::Transaction tx(f.db());
        QSqlQuery product = f.db().prepare(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD,"
                                           " DESCRICAO, UNID) VALUES (1, ?, 'P', 'UN')"_s);
        QSqlQuery stock = f.db().prepare(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL,"
                                         " COD_PROD, ESTOQUE, EST_FISCAL) VALUES (1, 1, ?, 3, 3)"_s);
        for (int p = 100; p < 20100; ++p) {
            f.db().execPrepared(product, {p});
            f.db().execPrepared(stock, {p});
        }
        tx.commit();
    }
    f.inventario({.number = 1, .cycle = 2}, {100, 101, 102});
    f.appCount(1, 1, 1, 3);
    f.appCount(1, 2, 2, 1);
    db::StatementRecorder recorder;
    f.db().setStatementRecorder(&recorder);
    const TRyInventStatus status = TRyConferenciaInventario::ObtemStatus(f.db(), f.id(1, 2), {});
    const db::RowSet rows = TRyConferenciaInventario::AbreItensInventario(f.db(), f.id(1, 2));
    f.db().setStatementRecorder(nullptr);
    EXPECT_EQ(status.totalItems, 3);
    EXPECT_EQ(status.itemsCounted, 2);
    EXPECT_EQ(rows.size(), 2); // item 1 was settled in cycle 1
    for (const auto &scan : tarvo::testing::ScansOfBigTables(f.db(), recorder.statements()))
        ADD_FAILURE() << scan.planLine.toStdString() << "\n" << scan.sql.toStdString();
}

// A new company's total inventory: 400 products with stock, 200 of them items already, the
// tables a few pages and never analysed. Reading it, planned also as the plan PostgreSQL keeps
// for a prepared statement after its fifth run, looks each item's stock row and each pending
// product up by its key, not the branch's stock rows or the company's products again for each
// row.
TEST(InventoryCounting, ASmallCompanysTotalInventoryReadsItsStockAndProductsByTheirKeys)
{
    CountingFixture f;
    const QString numeros = u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N"
                            " WHERE I < %1) "_s;
    f.db().exec(numeros.arg(410) + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                                   " TIPO_ITEM, VR_COMPRA) SELECT 1, 1000 + I, 'P' || I, 'UN',"
                                   " '00', 2.5 FROM N"_s);
    // Products 1401 to 1410 have no stock; product 1411's stock row has no product.
    f.db().exec(numeros.arg(411) + u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD,"
                                   " ESTOQUE, EST_FISCAL) SELECT 1, 1, 1000 + I, CASE WHEN I"
                                   " BETWEEN 401 AND 410 THEN 0 ELSE 20 END, 20 FROM N"_s);
    QList<int> contados;
    for (int p = 2; p <= 400; p += 2)
        contados << 1000 + p;
    f.inventario({.number = 1, .type = "T"}, contados);
    db::StatementRecorder recorder;
    f.db().setStatementRecorder(&recorder);
    const db::RowSet rows = FN_ERP_GET_ITENS_INVENTARIO(f.db(), 1, 1);
    f.db().setStatementRecorder(nullptr);
    ASSERT_EQ(rows.size(), 400);
    EXPECT_EQ(rows.value(199, u"COD_PROD"_s).toInt(), 1400);
    EXPECT_TRUE(rows.value(200, u"ITEM"_s).isNull());
    EXPECT_EQ(rows.value(200, u"COD_PROD"_s).toInt(), 1001);
    EXPECT_EQ(rows.value(399, u"COD_PROD"_s).toInt(), 1399);
    // SQLite reports any read bounded by the company and branch alone, as the read of the
    // branch's stock rows is: there the products are the table read for each row.
    const QStringList big = TestDatabase::onPostgres()
                                ? QStringList{u"CE_ESTOQUEFILIAL"_s, u"CE_PRODUTOS"_s}
                                : QStringList{u"CE_PRODUTOS"_s};
    tarvo::testing::ReportScans(
        tarvo::testing::ScansPerRowWhenFresh(f.db(), recorder.statements(), big),
        "per row when fresh");
}

} // namespace
