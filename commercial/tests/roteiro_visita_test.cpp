/*
 * Exercises the visit route of a seller: numbering the positions of a day, adding, moving,
 * swapping and removing customers, the checked list for editing, and the printed report. Each test
 * builds its own database with a few customers, writes route rows directly and then reads back
 * what the route functions left in TROTEIRO_VISITA. A row is identified by company, seller,
 * customer and day, and its position matters only inside one seller's day. Two tests open a second
 * connection to the same database, to show that stale positions are refused and that two
 * simultaneous additions do not receive the same number.
 */
#include "commercial/roteiro_visita.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "framework/report/page_dump.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QThread>

#include <optional>
#include <thread>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The days are written as stored, in upper case. Tests that pass another spelling do so on
// purpose, to check that it is matched to this one.
const QString segunda = u"SEGUNDA-FEIRA"_s;
const QString terca = u"TERÇA-FEIRA"_s;

// Company 1: seller 3 is the first seller of customers 10 and 11 and the second of 12;
// customer 13 belongs to seller 4. Company 2 holds a customer 10 of seller 3 as well.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema}};
    // Refers into t, which therefore has to be declared, and so constructed, first.
    db::Database &db = t.db();

    Fixture()
    {
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 7, 'MACEIÓ')"_s);
        cliente(1, 10, u"MERCADO A"_s, 3, 0, 7);
        cliente(1, 11, u"MERCADO B"_s, 3, 0, 0);
        cliente(1, 12, u"PADARIA C"_s, 5, 3, 7);
        cliente(1, 13, u"BAR D"_s, 4, 0, 7);
        cliente(2, 10, u"OUTRA EMPRESA"_s, 3, 0, 0);
    }
    // A v2 of 0 is stored as NULL, meaning no second seller, while a cidade of 0 is stored as it
    // is and simply matches no city row.
    void cliente(int emp, int cod, const QString &nome, int v1, int v2, int cidade)
    {
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, ENDERECO, NUMERO,"
                " VENDEDOR, VENDEDOR2, CIDADE, ATIVO, UF) VALUES (?, ?, ?, 'RUA UM', '12', ?, ?,"
                " ?, 'S', 'AL')"_s,
                {emp, cod, nome, v1, v2 ? QVariant(v2) : QVariant(), cidade});
    }
    // Inserts without going through AdicionaClienteRoteiro: no ownership check, no numbering and
    // no upper-casing of the day. This lets a test create gaps, lower-case days or rows of a
    // second seller at will.
    void rota(int cli, const QString &dia, int seq, int vend = 3, int emp = 1)
    {
        db.exec(u"INSERT INTO TROTEIRO_VISITA (COD_EMP, COD_VEND, COD_CLI, VISITA, SEQ_ATEND,"
                " TIPO_VISITA) VALUES (?, ?, ?, ?, ?, 0)"_s,
                {emp, vend, cli, dia, seq});
    }
    // Gives a null variant when there is no such row, which the tests use to tell a removed row
    // from one with a position. The day is compared exactly as given.
    QVariant seq(int cli, const QString &dia, int vend = 3)
    {
        return db.scalar(u"SELECT SEQ_ATEND FROM TROTEIRO_VISITA WHERE COD_EMP = 1 AND"
                         " COD_VEND = ? AND COD_CLI = ? AND VISITA = ?"_s,
                         {vend, cli, dia});
    }
    // Counts the rows of every seller of company 1 on that day, not just those of seller 3.
    int rows(const QString &dia)
    {
        return db
            .scalar(u"SELECT COUNT(*) FROM TROTEIRO_VISITA WHERE COD_EMP = 1 AND VISITA = ?"_s,
                    {dia})
            .toInt();
    }
};

} // namespace

TEST(RoteiroVisita, NextPositionFollowsTheHighestOfTheDay)
{
    Fixture f;
    // The numbering is asked for inside an open transaction, as its result only holds while nobody
    // else can add to the same day.
    db::Transaction tx(f.db);
    EXPECT_EQ(ProximaSeqAtend(f.db, 1, 3, segunda), 1);
    // Gaps below the highest position do not matter.
    f.rota(10, segunda, 2);
    f.rota(11, segunda, 7);
    f.rota(12, terca, 20);
    // Position 30 belongs to seller 4 and must not influence seller 3, just as the 20 on Tuesday
    // must not influence Monday: the answer is 7 + 1 = 8.
    f.rota(13, segunda, 30, 4);
    EXPECT_EQ(ProximaSeqAtend(f.db, 1, 3, segunda), 8);
    // The day is compared without regard to case.
    EXPECT_EQ(ProximaSeqAtend(f.db, 1, 3, u"segunda-feira"_s), 8);
    // The Ç has to be folded along with the plain letters for this to find the 20 and give 21.
    EXPECT_EQ(ProximaSeqAtend(f.db, 1, 3, u"terça-feira"_s), 21);
    // Company 2 has no route rows, so its numbering starts again at 1.
    EXPECT_EQ(ProximaSeqAtend(f.db, 2, 3, segunda), 1);
}

TEST(RoteiroVisita, AddingChecksTheSellerAndTheDay)
{
    Fixture f;
    f.rota(11, segunda, 7);
    struct Case {
        int empresa;
        int cliente;
        ResultadoAdicao esperado;
    };
    const Case cases[] = {
        {1, 10, ResultadoAdicao::Adicionado},   // first seller
        {1, 12, ResultadoAdicao::Adicionado},   // second seller slot
        {1, 13, ResultadoAdicao::NaoPertence},  // another seller's customer
        {1, 99, ResultadoAdicao::NaoPertence},  // no such customer
        {1, 11, ResultadoAdicao::JaAdicionado}, // already in the day
    };
    // The cases share one database and their order matters: customer 10 is added after position 7
    // and gets 8, then customer 12 gets 9. The refused cases in between must not use up a number.
    for (const Case &c : cases)
        EXPECT_EQ(AdicionaClienteRoteiro(f.db, c.empresa, 3, c.cliente, segunda), c.esperado)
            << c.cliente;
    EXPECT_EQ(f.seq(10, segunda).toInt(), 8);
    EXPECT_EQ(f.seq(12, segunda).toInt(), 9);
    // Customer 11 from the setup plus the two accepted ones; a refused addition leaves no row
    // behind.
    EXPECT_EQ(f.rows(segunda), 3);
    // The first customer of an empty day gets 1; VISITA is written in upper case.
    EXPECT_EQ(AdicionaClienteRoteiro(f.db, 1, 3, 10, u"Sábado"_s), ResultadoAdicao::Adicionado);
    EXPECT_EQ(f.seq(10, u"SÁBADO"_s).toInt(), 1);
}

TEST(RoteiroVisita, TheSaveCheckFollowsTheKindOfVisit)
{
    // The first three values are typed into the list; the last two are what the table must hold
    // after a successful save.
    struct Case {
        int tipo;
        QVariant semana;
        QVariant parImpar;
        const char *mensagem; // empty: saved
        QVariant semanaGravada;
        QVariant parImparGravado;
    };
    const QVariant nulo;
    // Saving clears what the kind of visit does not use: kind 0 drops both week fields, kind 1
    // keeps only SEMANA_PAR_IMPAR and kind 2 only SEMANA. For kind 1 a 0 is a valid answer and
    // only null is missing, whereas for kind 2 a week of 0 counts as missing. Week 6 is the last
    // one accepted, 7 the first refused.
    const Case cases[] = {
        {0, 3, 1, "", nulo, nulo},
        {1, 3, 1, "", nulo, 1},
        {1, 3, 0, "", nulo, 0},
        {1, 3, nulo, "Informe em quais semanas a visita quinzenal ocorrerá!", nulo, nulo},
        {2, 6, 1, "", 6, nulo},
        {2, 7, nulo, "A semana não pode ser maior que 6!", nulo, nulo},
        {2, 0, nulo, "Informe a semana da visita antes de prosseguir!", nulo, nulo},
        {2, nulo, nulo, "Informe a semana da visita antes de prosseguir!", nulo, nulo},
    };
    for (const Case &c : cases) {
        // A new database for each case, so the unfiltered queries on TROTEIRO_VISITA below can
        // only find the row of that case.
        Fixture f;
        // Has to exist before Post, so that a refusal's message is captured here and can be
        // compared.
        ScriptedMessages boxes;
        f.rota(10, segunda, 1);
        db::Dataset lista(f.db);
        // The preparation comes before the opening; the save check tested here is in force once
        // both have run.
        PreparaListaRoteiro(lista);
        AbreListaRoteiro(lista, 1, 3, segunda);
        ASSERT_EQ(lista.RecordCount(), 1);
        lista.Edit();
        lista.FieldByName(u"TIPO_VISITA"_s).SetValue(c.tipo);
        lista.FieldByName(u"SEMANA"_s).SetValue(c.semana);
        lista.FieldByName(u"SEMANA_PAR_IMPAR"_s).SetValue(c.parImpar);
        const QString mensagem = QString::fromUtf8(c.mensagem);
        if (mensagem.isEmpty()) {
            lista.Post();
            EXPECT_TRUE(boxes.empty());
            QSqlQuery q = f.db.exec(u"SELECT TIPO_VISITA, SEMANA, SEMANA_PAR_IMPAR FROM"
                                    " TROTEIRO_VISITA"_s);
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toInt(), c.tipo);
            // Null is compared separately because toInt() gives 0 for a null too, and for
            // SEMANA_PAR_IMPAR 0 and null are different answers.
            EXPECT_EQ(q.value(1).isNull(), c.semanaGravada.isNull()) << c.tipo;
            EXPECT_EQ(q.value(1).toInt(), c.semanaGravada.toInt());
            EXPECT_EQ(q.value(2).isNull(), c.parImparGravado.isNull()) << c.tipo;
            EXPECT_EQ(q.value(2).toInt(), c.parImparGravado.toInt());
        } else {
            // The refusal shows its message and aborts the post, so the table still holds the kind
            // 0 that rota wrote.
            EXPECT_THROW(lista.Post(), db::AbortError);
            EXPECT_EQ(boxes.texts(), QStringList{mensagem});
            EXPECT_EQ(f.db.scalar(u"SELECT TIPO_VISITA FROM TROTEIRO_VISITA"_s).toInt(), 0);
            // Leaves the edit state that the aborted post keeps, before the dataset goes out of
            // scope.
            lista.Cancel();
        }
    }
}

TEST(RoteiroVisita, TheListShowsTheDayInOrderWithOnlyRouteColumnsEditable)
{
    Fixture f;
    f.rota(11, segunda, 5);
    // Stored in lower case on purpose: the list must find it when asked for the upper-case day,
    // and order it by position 2 before customer 11 at 5.
    f.rota(10, u"segunda-feira"_s, 2);
    f.rota(12, terca, 1);
    db::Dataset lista(f.db);
    PreparaListaRoteiro(lista);
    AbreListaRoteiro(lista, 1, 3, segunda);
    ASSERT_EQ(lista.RecordCount(), 2);
    EXPECT_EQ(lista.FieldByName(u"COD_CLI"_s).AsInteger(), 10);
    EXPECT_EQ(lista.FieldByName(u"CIDADE"_s).AsString(), u"MACEIÓ"_s);
    lista.Next();
    EXPECT_EQ(lista.FieldByName(u"COD_CLI"_s).AsInteger(), 11);
    // Customer 11 has city 0, which is not in TCIDADES. The row must still be listed, with an
    // empty city.
    EXPECT_TRUE(lista.FieldByName(u"CIDADE"_s).IsNull());
    for (const char *campo : {"ATIVO", "NOME_FANTASIA", "COD_CLI", "VISITA"})
        EXPECT_TRUE(lista.FieldByName(QString::fromUtf8(campo)).ReadOnly()) << campo;
    for (const char *campo : {"SEQ_ATEND", "TIPO_VISITA", "SEMANA", "SEMANA_PAR_IMPAR"})
        EXPECT_FALSE(lista.FieldByName(QString::fromUtf8(campo)).ReadOnly()) << campo;
}

TEST(RoteiroVisita, SwapChangesBothRowsOrNeither)
{
    Fixture f;
    f.rota(10, segunda, 1);
    f.rota(11, segunda, 4);
    // Each pair is a customer and the position the caller last read for it. The swap goes through
    // only while both are still current.
    TrocaSeqAtend(f.db, 1, 3, segunda, {10, 1}, {11, 4});
    EXPECT_EQ(f.seq(10, segunda).toInt(), 4);
    EXPECT_EQ(f.seq(11, segunda).toInt(), 1);
    // Positions read before another change are refused, and the first row is not left moved.
    EXPECT_THROW(TrocaSeqAtend(f.db, 1, 3, segunda, {10, 4}, {11, 4}), Error);
    // In the refused call customer 10 really was at 4 but customer 11 was at 1, not 4. So the
    // first half could have been written, and it must be undone when the second fails.
    EXPECT_EQ(f.seq(10, segunda).toInt(), 4);
    EXPECT_EQ(f.seq(11, segunda).toInt(), 1);
}

TEST(RoteiroVisita, TwoWorkstationsSwappingTheSameRows)
{
    Fixture f;
    f.rota(10, segunda, 1);
    f.rota(11, segunda, 2);
    f.rota(12, segunda, 3);
    // A second connection to the same database, standing for another user.
    auto outra = f.t.openAnother(u"estação 2"_s);
    // Both read 1 and 2; the other workstation moves the second row down first.
    TrocaSeqAtend(*outra, 1, 3, segunda, {11, 2}, {12, 3});
    EXPECT_THROW(TrocaSeqAtend(f.db, 1, 3, segunda, {10, 1}, {11, 2}), Error);
    // The other workstation exchanged 11 and 12, leaving 11 at 3. The swap that still expects 11
    // at 2 must fail without touching customer 10.
    EXPECT_EQ(f.seq(10, segunda).toInt(), 1);
    EXPECT_EQ(f.seq(11, segunda).toInt(), 3);
    EXPECT_EQ(f.seq(12, segunda).toInt(), 2);
}

TEST(RoteiroVisita, TwoWorkstationsAddingToTheSameDayTakeDifferentPositions)
{
    Fixture f;
    f.rota(11, segunda, 7);
    // The first workstation adds inside a transaction still open, holding position 8.
    std::optional<db::Transaction> tx(std::in_place, f.db);
    ASSERT_EQ(AdicionaClienteRoteiro(f.db, 1, 3, 10, segunda), ResultadoAdicao::Adicionado);
    // Starts with a result the test does not expect, so it cannot pass unless the thread really
    // stores its own.
    ResultadoAdicao outra = ResultadoAdicao::NaoPertence;
    // The thread opens its own connection because a Qt SQL connection may only be used from the
    // thread that created it.
    std::thread estacao2([&f, &outra] {
        auto db2 = f.t.openAnother(u"estação 2"_s);
        outra = AdicionaClienteRoteiro(*db2, 1, 3, 12, segunda);
    });
    // Gives the second workstation time to reach the numbering; it must wait for the commit.
    QThread::msleep(300);
    tx->commit();
    // Joining comes before reading outra, which the thread writes without any lock.
    estacao2.join();
    EXPECT_EQ(outra, ResultadoAdicao::Adicionado);
    EXPECT_EQ(f.seq(10, segunda).toInt(), 8);
    EXPECT_EQ(f.seq(12, segunda).toInt(), 9);
}

TEST(RoteiroVisita, MovingGoesToTheEndOfTheNewDay)
{
    Fixture f;
    f.rota(10, segunda, 1);
    f.rota(11, segunda, 2);
    f.rota(12, segunda, 3);
    f.rota(12, terca, 5);
    f.rota(11, terca, 9);
    // The target day is trimmed and compared without regard to case, so this spelling is
    // recognised as the day the row is already in.
    EXPECT_EQ(MoveAtendimento(f.db, 1, 3, 10, segunda, u" segunda-feira "_s),
              ResultadoMovimento::MesmoDia);
    // Customer 12 already has a Tuesday row at 5, and the move must not create a second one or
    // overwrite it.
    EXPECT_EQ(MoveAtendimento(f.db, 1, 3, 12, segunda, terca), ResultadoMovimento::JaExiste);
    EXPECT_EQ(MoveAtendimento(f.db, 1, 3, 10, segunda, terca), ResultadoMovimento::Movido);
    // Tuesday's highest position is 9, so the moved row gets 10, whatever position it had on
    // Monday.
    EXPECT_EQ(f.seq(10, terca).toInt(), 10);
    EXPECT_TRUE(f.seq(10, segunda).isNull());
    // The rows left behind keep their positions.
    EXPECT_EQ(f.seq(11, segunda).toInt(), 2);
    EXPECT_EQ(f.seq(12, segunda).toInt(), 3);
    RemoveRoteiro(f.db, 1, 3, 11, u"segunda-feira"_s);
    // Of the three Monday rows, customer 10 was moved and 11 removed, leaving only customer 12.
    EXPECT_EQ(f.rows(segunda), 1);
}

TEST(RoteiroVisita, ThePrintListsRoutesOrCustomersWithoutOne)
{
    Fixture f;
    f.rota(11, segunda, 2);
    f.rota(10, segunda, 1);
    f.rota(12, segunda, 3); // of the second seller slot: not printed
    // A route of company 2 for its own customer 10, which must not appear in company 1's print.
    f.rota(10, terca, 1, 3, 2);
    db::RowSet com = RoteiroImpressao(f.db, 1, 3, true, segunda);
    ASSERT_EQ(com.size(), 2);
    EXPECT_EQ(com.value(0, u"COD_CLI"_s).toInt(), 10);
    EXPECT_EQ(com.value(0, u"CIDADE"_s).toString(), u"MACEIÓ"_s);
    EXPECT_EQ(com.value(1, u"COD_CLI"_s).toInt(), 11);

    // Without a route: the company's customers of the first seller slot with no route row.
    f.db.exec(u"DELETE FROM TROTEIRO_VISITA WHERE COD_EMP = 1 AND COD_CLI = 11"_s);
    // City 99 does not exist, so this customer also checks that a missing city does not drop the
    // row.
    f.cliente(1, 14, u"SEM CIDADE"_s, 3, 0, 99);
    db::RowSet sem = RoteiroImpressao(f.db, 1, 3, false, QString());
    // Customer 11 has just lost its route and 14 never had one. Customer 10 still has its Monday
    // row, 12 has seller 3 only in the second slot and 13 belongs to seller 4.
    ASSERT_EQ(sem.size(), 2);
    EXPECT_EQ(sem.value(0, u"COD_CLI"_s).toInt(), 11);
    EXPECT_EQ(sem.value(1, u"COD_CLI"_s).toInt(), 14);
    EXPECT_TRUE(sem.value(1, u"CIDADE"_s).isNull());

    // Uses the rows read before the deletion, so the report is built from the RowSet alone. The
    // empty time makes Qt take midnight, hence the 00:00 expected below.
    const report::Document doc = MontaRoteiroVisitas(
        com, u"003-JOSÉ"_s, u"Atendimento: SEGUNDA-FEIRA"_s, QDateTime(QDate(2026, 3, 2), {}));
    const QString dump = report::dumpPages(doc);
    for (const QString &t :
         {u"[ Roteiro de Visitas ]"_s, u"Vendedor: 003-JOSÉ"_s, u"Atendimento: SEGUNDA-FEIRA"_s,
          u"Emissão: 02/03/2026 00:00"_s, u"10 - MERCADO A"_s, u"RUA UM 12"_s, u"Contato"_s})
        EXPECT_TRUE(dump.contains(t)) << t.toStdString();
}
