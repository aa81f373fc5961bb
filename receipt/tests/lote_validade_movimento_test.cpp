/*
 * Checks the batches of a stock movement, from the panel's rules to the save. The first tests call
 * the rule functions on rows built in memory by linha, with no database and a fixed current date.
 * The later ones work on CE_LOTEVALIDADE through MovimentoEstoqueFixture and compare the rows that
 * are loaded or stored. Two of them run two workstations against the same tables and are skipped
 * unless the database is PostgreSQL. The last one records the statements of the load and the save,
 * and fails if a guarded table is read whole.
 */
#include "receipt/entrada/lote_validade_movimento.h"

#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/two_workstations.h"
#include "receipt/tests/movimento_estoque_fixture.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;
using tarvo::receipt::teste::MovimentoEstoqueFixture;
using tarvo::testing::TestDatabase;

namespace {

// A fixed day, so that no result depends on the clock. Used as a validity date it gives the batch
// number 10122026.
const QDate kHoje(2026, 12, 10);

// Leaves id, provisorio, saidas and the other fields at the type's defaults; a test sets the ones
// it depends on. An empty optional stands for a balance not filled in, a null QDate for a missing
// date.
LoteMovimento linha(std::optional<double> inicial, QDate fabricacao, QDate validade)
{
    LoteMovimento l;
    l.sldInicial = inicial;
    l.dtFabricacao = fabricacao;
    l.dtValidade = validade;
    return l;
}

} // namespace

// Each refused case breaks one rule and keeps the other fields valid, so the message tells which
// rule fired. The balance is judged after rounding to a whole number: 0.4 and 0.5 become 0 and are
// refused, 0.6 becomes 1 and passes. Today itself is still a valid expiry date.
TEST(LoteValidadeMovimento, ARowIsCheckedInThePanelsOrder)
{
    const QDate ontem = kHoje.addDays(-1), amanha = kHoje.addDays(1);
    const struct {
        const char *caso;
        LoteMovimento l;
        const char *mensagem; // null: accepted
    } casos[] = {
        {"initial 0,4", linha(0.4, ontem, amanha), "Saldo Inicial deve ser maior que zero! "},
        {"initial 0,5 rounds to even", linha(0.5, ontem, amanha),
         "Saldo Inicial deve ser maior que zero! "},
        {"initial 0,6", linha(0.6, ontem, amanha), nullptr},
        {"initial empty", linha(std::nullopt, ontem, amanha),
         "Saldo Inicial deve ser maior que zero! "},
        {"no manufacturing date", linha(5, QDate(), amanha),
         "Por favor, preencha a data de fabricação da linha inserida! "},
        {"made tomorrow", linha(5, amanha, amanha.addDays(9)),
         "Data de Fabricação maior que data atual! "},
        {"valid until yesterday", linha(5, ontem.addDays(-9), ontem),
         "Data de Validade menor que data atual! "},
        {"valid until today", linha(5, ontem, kHoje), nullptr},
    };
    for (const auto &c : casos) {
        const std::optional<QString> r = RecusaLote(c.l, kHoje);
        // A null message means the row must be accepted. In the other branch value_or turns an
        // unexpected acceptance into a readable mismatch instead of reading an empty optional.
        if (c.mensagem)
            EXPECT_EQ(r.value_or(u"aceito"_s), QString::fromUtf8(c.mensagem)) << c.caso;
        else
            EXPECT_FALSE(r) << c.caso << ": " << r->toStdString();
    }
}

TEST(LoteValidadeMovimento, ThePanelClosesOnlyWhenTheBatchesAddUpToTheItem)
{
    // The dates are the same in each row because the sum looks at the initial balances.
    const auto grade = [](std::initializer_list<double> iniciais) {
        QList<LoteMovimento> g;
        for (double i : iniciais)
            g << linha(i, kHoje, kHoje);
        return g;
    };
    EXPECT_TRUE(SomaFechaItem(grade({6, 4}), 10));
    EXPECT_FALSE(SomaFechaItem(grade({6, 3}), 10));
    // Binary fractions need not add up to exactly 10, so the comparison has to round first; 3.333
    // + 3.333 + 3.334 gives 10.000.
    EXPECT_TRUE(SomaFechaItem(grade({3.333, 3.333, 3.334}), 10)); // at three decimals
    EXPECT_TRUE(SomaFechaItem({}, 10));                            // no batches: closes
}

TEST(LoteValidadeMovimento, TheBatchNumberIsTheValidityDigitsDayFirst)
{
    // The day loses its leading zero because the number is an integer: 5 January 2026 is 05012026
    // read as 5012026.
    EXPECT_EQ(NumeroLote(QDate(2026, 1, 5)), 5012026);
    EXPECT_EQ(NumeroLote(QDate(2026, 1, 15)), 15012026);
    // Days 1 to 9 therefore give seven digits and the later days eight, so code that splits the
    // number back into a date cannot count on a fixed width.
    EXPECT_EQ(QString::number(NumeroLote(QDate(2026, 1, 5))).size() + 1,
              QString::number(NumeroLote(QDate(2026, 1, 15))).size());
}

TEST(LoteValidadeMovimento, ANegativeBatchRetypedSettlesItsOutputs)
{
    // Read with -5 initial and -5 outputs, retyped to an initial balance of 10.
    LoteMovimento l = linha(10, kHoje, kHoje);
    l.saidas = -5;
    // The second argument is the initial balance as it was read, before the retyping. Since it was
    // negative, the outputs change sign from -5 to 5, the final balance becomes 10 - 5 = 5 and the
    // automatic note is written.
    ConfirmaLote(l, -5);
    EXPECT_DOUBLE_EQ(l.saidas, 5);
    EXPECT_DOUBLE_EQ(l.sldFinal, 5);
    EXPECT_EQ(l.obs, u"ESTE LOTE FOI CRIADO AUTOMATICAMENTE PELO SISTEMA"_s);
    EXPECT_EQ(l.numLote, 10122026);

    // A plain row: final balance and no note.
    LoteMovimento p = linha(8, kHoje, kHoje);
    p.saidas = 2;
    p.obs = u"velha"_s;
    // With no negative balance before, the outputs keep their sign and the final balance is 8 - 2
    // = 6. An old note is cleared, not kept.
    ConfirmaLote(p, 0);
    EXPECT_DOUBLE_EQ(p.sldFinal, 6);
    EXPECT_TRUE(p.obs.isEmpty());
}

TEST(LoteValidadeMovimento, ClosingReplacesAKeptBatchAndAppendsTheNewOnes)
{
    QList<LoteMovimento> mantidos;
    LoteMovimento velho = linha(3, kHoje, kHoje);
    velho.id = 50;
    LoteMovimento novo = linha(7, kHoje, kHoje);
    novo.provisorio = 1;
    mantidos << velho << novo;
    // The edited rows are copies, so the kept list still holds 3 and 7 when the transfer runs and
    // a change there can come from the transfer alone.
    LoteMovimento velhoEditado = velho, novoEditado = novo, outro = linha(1, kHoje, kHoje);
    velhoEditado.sldInicial = 4;
    novoEditado.sldInicial = 6;
    outro.provisorio = 2;
    // A stored batch finds its counterpart by id (50), a new one by its provisorio number (1). The
    // row with provisorio 2 matches neither and is appended, which makes three rows and not five.
    TransfereLotesTemporarios({velhoEditado, novoEditado, outro}, mantidos);
    ASSERT_EQ(mantidos.size(), 3);
    EXPECT_DOUBLE_EQ(*mantidos[0].sldInicial, 4);
    EXPECT_DOUBLE_EQ(*mantidos[1].sldInicial, 6);
    EXPECT_EQ(mantidos[2].provisorio, 2);
}

TEST(LoteValidadeMovimento, TheProductsOpenBatchesOfTheMovementOrOfNone)
{
    MovimentoEstoqueFixture f;
    // Each row that must stay out differs in one respect, so a dropped condition in the query
    // shows up as an extra id.
    f.db.exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD, LANC,"
              " SLD_INICIAL, SAIDAS, SLD_FINAL) VALUES"
              " (1, 1, 1, 10, 7, 5, 0, 5),"     // another movement's
              " (2, 1, 1, 10, NULL, -3, 0, -3)," // negative, of no movement
              " (3, 1, 1, 10, NULL, 4, 4, 0),"   // used up
              " (4, 1, 1, 20, NULL, 4, 0, 4),"   // another product
              " (5, 2, 1, 10, NULL, 4, 0, 4)"_s); // another company
    const auto ids = [&](int lanc) {
        QList<int> l;
        for (const LoteMovimento &b : CarregaLotesProduto(f.db, 1, 10, lanc))
            l << b.id;
        return l;
    };
    // A movement number of 0 selects the batches whose LANC is NULL. With 7 the batches of no
    // movement stay out, so the negative batch 2 does not come back there.
    EXPECT_EQ(ids(0), QList<int>{2});
    EXPECT_EQ(ids(7), QList<int>{1});
    const QList<LoteMovimento> negativo = CarregaLotesProduto(f.db, 1, 10, 0);
    ASSERT_EQ(negativo.size(), 1);
    EXPECT_DOUBLE_EQ(*negativo.first().sldInicial, -3);
}

// Batches keyed in the window get their numbers at the save, above the highest there is; a
// negative batch of no movement shown in the panel and kept is taken over under the movement.
TEST(LoteValidadeMovimento, TheSaveNumbersNewBatchesAndTakesOverAKeptNegativeOne)
{
    MovimentoEstoqueFixture f;
    // Id 50 is the highest in the table, so the two new batches must become 51 and 52. It belongs
    // to no movement yet.
    f.db.exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD,"
              " NUM_LOTE, LANC, SLD_INICIAL, SAIDAS, SLD_FINAL, TIPO_INCLUSAO) VALUES"
              " (50, 1, 1, 20, 0, NULL, -3, 0, -3, 0)"_s);
    MovimentoSalvar m = MovimentoEstoqueFixture::compra();
    m.lotes << MovimentoEstoqueFixture::lote(10, 2.5, QDate(2027, 1, 5), 1)
            << MovimentoEstoqueFixture::lote(10, 1.5, QDate(2027, 1, 15), 2);
    // Loaded the way the panel loads it, so the save receives the row with its stored id, which is
    // how it can tell it from a new batch.
    LoteMovimento negativo = CarregaLotesProduto(f.db, 1, 20, 0).value(0);
    ASSERT_EQ(negativo.id, 50);
    m.lotes << negativo;
    const int lanc = f.salva(m);

    QSqlQuery q = f.db.exec(u"SELECT ID_LOTEVALIDADE, LANC, NUM_LOTE, SLD_INICIAL, SLD_FINAL,"
                            " TIPO_INCLUSAO, USR_CADASTRO, USR_ALTERACAO FROM CE_LOTEVALIDADE"
                            " ORDER BY ID_LOTEVALIDADE"_s);
    // The batch taken over keeps its number 0 and its balance of -3 and records the user as the
    // one who altered it. The new ones record the user as creator and take their number from the
    // validity date.
    const struct {
        int id, numLote;
        double inicial;
        const char *cadastro, *alteracao;
    } esperados[] = {{50, 0, -3, nullptr, "ANA"},
                     {51, 5012027, 2.5, "ANA", ""},
                     {52, 15012027, 1.5, "ANA", ""}};
    for (const auto &e : esperados) {
        ASSERT_TRUE(q.next()) << e.id;
        EXPECT_EQ(q.value(0).toInt(), e.id);
        EXPECT_EQ(q.value(1).toInt(), lanc) << e.id;
        EXPECT_EQ(q.value(2).toInt(), e.numLote) << e.id;
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), e.inicial) << e.id;
        EXPECT_EQ(q.value(5).toInt(), 1) << e.id;
        // QString treats null and empty as equal, so this passes for a NULL column as well as for
        // an empty one.
        EXPECT_EQ(q.value(6).toString(), e.cadastro ? QString::fromLatin1(e.cadastro) : QString())
            << e.id;
        EXPECT_EQ(q.value(7).toString(), QString::fromLatin1(e.alteracao)) << e.id;
    }
    // A fourth row would mean that the negative batch was inserted again instead of updated in
    // place.
    EXPECT_FALSE(q.next());
}

// An alteration that removed an item deletes its batches at the save; a batch that already
// has outputs keeps every batch of its product.
TEST(LoteValidadeMovimento, AnItemRemovedInAnAlterationTakesItsBatchesUnlessOneHasOutputs)
{
    MovimentoEstoqueFixture f;
    MovimentoSalvar m = MovimentoEstoqueFixture::compra();
    m.lotes << MovimentoEstoqueFixture::lote(10, 4, QDate(2027, 1, 5), 1)
            << MovimentoEstoqueFixture::lote(20, 3, QDate(2027, 1, 5), 2)
            << MovimentoEstoqueFixture::lote(20, 3, QDate(2027, 2, 5), 3);
    const int lanc = f.salva(m);
    // Gives an output to one of the two batches of product 20, the one valid until 5 February
    // 2027. Product 10 has none.
    f.db.exec(u"UPDATE CE_LOTEVALIDADE SET SAIDAS = 1 WHERE COD_PROD = 20 AND NUM_LOTE ="
              " 5022027"_s);
    EXPECT_EQ(LotesComSaidas(f.db, 1, lanc, 20).value_or(QString()),
              u"Lote 5022027 código 3 já possui saídas. Verifique manualmente este lote."_s);

    // The alteration starts from the header as stored, with the DATA_ALT it was loaded with, and
    // names the products taken out of the item list.
    MovimentoSalvar alterado = MovimentoEstoqueFixture::compra();
    alterado.insercao = false;
    alterado.cabecalho = f.cabecalhoGravado(lanc);
    alterado.dataAltCarregada = db::toDateTime(alterado.cabecalho.value(u"DATA_ALT"_s));
    alterado.itens = {};
    alterado.produtosRemovidos = {u"10"_s, u"20"_s};
    f.salva(alterado);
    const QString sql = u"SELECT COUNT(*) FROM CE_LOTEVALIDADE WHERE COD_PROD = ?"_s;
    EXPECT_EQ(f.conta(sql, {10}), 0);
    // Both batches survive although just one of them has an output: the decision is made for the
    // product, not batch by batch.
    EXPECT_EQ(f.conta(sql, {20}), 2);
}

// An output registered while an alteration removes the item: either the output finds its
// batch gone, or the alteration finds the output and keeps the product's batches.
TEST(LoteValidadeMovimento, AnOutputAgainstTheRemovalOfItsItemOneWins)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    // Round 0 lets the alteration (desk 0) go first, round 1 the output (desk 1), so both orders
    // are exercised.
    for (int rodada = 0; rodada < 2; ++rodada) {
        MovimentoEstoqueFixture f;
        MovimentoSalvar m = MovimentoEstoqueFixture::compra();
        m.lotes << MovimentoEstoqueFixture::lote(20, 3, QDate(2027, 1, 5), 1)
                << MovimentoEstoqueFixture::lote(20, 3, QDate(2027, 2, 5), 2);
        const int lanc = f.salva(m);
        MovimentoSalvar alterado = MovimentoEstoqueFixture::compra();
        alterado.insercao = false;
        alterado.cabecalho = f.cabecalhoGravado(lanc);
        alterado.dataAltCarregada = db::toDateTime(alterado.cabecalho.value(u"DATA_ALT"_s));
        alterado.itens = {};
        alterado.produtosRemovidos = {u"20"_s};
        // Atomic because the two workstations write them while running side by side.
        std::atomic<bool> gravado = false;
        std::atomic<int> saidas = 0;
        tarvo::testing::onTwoWorkstations(f.t, u"lotes"_s, [&](int desk, db::Database &db) {
            // Each round lets the other workstation start first.
            if (desk != rodada)
                QThread::msleep(150);
            if (desk == 0) {
                gravado = SalvaMovimentoEntrada(db, alterado).gravado;
                return;
            }
            db::Transaction tx(db);
            QSqlQuery q = db.exec(u"UPDATE CE_LOTEVALIDADE SET SAIDAS = 1 WHERE COD_EMP = 1 AND"
                                  " LANC = ? AND COD_PROD = 20 AND NUM_LOTE = 5022027"_s,
                                  {lanc});
            // Zero rows means the alteration had already deleted the batch; one row means the
            // output got there first.
            saidas = q.numRowsAffected();
            // Keeps the row lock for 300 ms, longer than the 150 ms head start, so in round 1 the
            // alteration meets an output that is not committed yet.
            QThread::msleep(300);
            tx.commit();
        });
        EXPECT_TRUE(gravado.load()) << rodada;
        // Either both batches remain or neither does; a single one left would mean that the check
        // and the deletion saw different states.
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CE_LOTEVALIDADE WHERE COD_PROD = 20"_s),
                  saidas.load() == 1 ? 2 : 0)
            << rodada;
    }
}

TEST(LoteValidadeMovimento, TwoDesksNumberTheirNewBatchesApart)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    MovimentoEstoqueFixture f;
    std::atomic<int> gravados = 0;
    tarvo::testing::onTwoWorkstations(f.t, u"lotes"_s, [&](int, db::Database &db) {
        MovimentoSalvar m = MovimentoEstoqueFixture::compra();
        m.lotes << MovimentoEstoqueFixture::lote(10, 4, QDate(2027, 1, 5), 1);
        if (SalvaMovimentoEntrada(db, m).gravado)
            ++gravados;
    });
    EXPECT_EQ(gravados.load(), 2);
    // Each desk saves one batch, so an id given out twice would bring the distinct count down to
    // 1.
    EXPECT_EQ(f.conta(u"SELECT COUNT(DISTINCT ID_LOTEVALIDADE) FROM CE_LOTEVALIDADE"_s), 2);
    EXPECT_EQ(f.conta(u"SELECT COUNT(DISTINCT LANC) FROM CE_LOTEVALIDADE"_s), 2);
}

// The statement-plan guard: the panel's load and the save's batch step reach their batches by
// product and movement, or by id.
TEST(GuardaPlanosLoteValidadeMovimento, ThePanelAndTheSaveReadNoBatchTableWhole)
{
    MovimentoEstoqueFixture f;
    f.db.exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD, LANC,"
              " SLD_INICIAL, SAIDAS, SLD_FINAL) VALUES (1, 1, 1, 10, 7, 5, 0, 5),"
              " (2, 1, 1, 10, NULL, -3, 0, -3), (3, 1, 1, 20, NULL, 4, 0, 4)"_s);
    // Attached after the seeding, so the INSERT above is not among the statements judged.
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    CarregaLotesProduto(f.db, 1, 10, 0);
    CarregaLotesProduto(f.db, 1, 10, 7);
    MovimentoSalvar m = MovimentoEstoqueFixture::compra();
    m.lotes << MovimentoEstoqueFixture::lote(10, 4, QDate(2027, 1, 5), 1)
            << CarregaLotesProduto(f.db, 1, 20, 0).value(0);
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, m);
    // Detached before the tables are filled, so the filling is not recorded. The recorder is also
    // destroyed before the fixture, and the database must not keep a pointer to it.
    f.db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    // The purchase orders the save reopens have a size to plan by.
    tarvo::testing::FillAnotherCompany(f.db, {u"CC_PEDIDO"_s, u"CC_PED_ITEM"_s});
    // CE_LOTEVALIDADE is added to the shared list of large tables so that a whole read of it
    // counts too. Each scan found is a separate failure showing its SQL.
    for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansOfBigTables(
             f.db, gravador.statements(),
             tarvo::testing::LargeTables() + QStringList{u"CE_LOTEVALIDADE"_s}))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
}
