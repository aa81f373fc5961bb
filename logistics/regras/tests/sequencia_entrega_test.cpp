// The customers' delivery order per itinerary: the list in its order modes and search kinds,
// swaps, numbering and renumbering as one locked transaction each, adding and moving customers,
// the delivery hours and the map of the list.

#include "logistics/regras/sequencia_entrega.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/map_page.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "logistics/regras/mapa_composicao3.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

constexpr auto Prim = ItinerarioCliente::Primario;
constexpr auto Sec = ItinerarioCliente::Secundario;

// Company 1 (and 2, to show it is never touched) with itineraries 7 "NORTE" and 8 "SUL", cities
// 10 "CAMPINAS" and 20 "AMPARO", seller 3 "RUI".
struct Fixture {
    // Declared before db, which refers into it: members are initialised in the order of their
    // declaration.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();

    // The calls that take no company code have only this context to name the company. It is static
    // and outlives the fixture, hence the reset in the destructor.
    Fixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        // Both companies get the same codes, so a statement that forgets COD_EMP meets a row of
        // company 2 as well and can be caught.
        for (int emp : {1, 2}) {
            db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                    " (?, 10, 'CAMPINAS', 'SP'), (?, 20, 'AMPARO', 'SP')"_s,
                    {emp, emp});
            db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (?, 3, 'RUI')"_s,
                    {emp});
            db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES"
                    " (?, 7, 'NORTE'), (?, 8, 'SUL')"_s,
                    {emp, emp});
        }
    }
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }

    // An empty QVariant for itn or seq stores NULL, which is how a test makes a customer without
    // itinerary or not yet placed. Only the primary columns are filled; the secondary ones stay
    // NULL until a test updates them or calls the code that does.
    void cliente(int cod, const QVariant &itn, const QVariant &seq, int cidade = 10,
                 const QString &cep = u"13000000"_s, const QString &bairro = u"CENTRO"_s,
                 const QString &ativo = u"S"_s, int emp = 1)
    {
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, ENDERECO,"
                " NUMERO, CEP, BAIRRO, CIDADE, UF, VENDEDOR, ITNCOD, SEQ_ENTREGA, ATIVO)"
                " VALUES (?, ?, ?, ?, 'RUA A', '10', ?, ?, ?, 'SP', 3, ?, ?, ?)"_s,
                {emp, cod, u"RAZAO %1"_s.arg(cod), u"FANTASIA %1"_s.arg(cod), cep, bairro, cidade,
                 itn, seq, ativo});
    }
    // The column name is put into the text because a placeholder can bind a value but not an
    // identifier, so pass only names written in the tests.
    QVariant col(int cod, const QString &coluna, int emp = 1)
    {
        return db.scalar(
            u"SELECT %1 FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s.arg(coluna),
            {emp, cod});
    }
    // "cod:seq" of the itinerary in delivery order.
    QStringList ordem(int itn, ItinerarioCliente tipo = Prim, int tipoOrder = 0)
    {
        // With ativos false inactive customers are listed too, so no one on the itinerary goes
        // unnoticed. A NULL place prints as nothing after the colon: "4:" is customer 4 unplaced,
        // while "1:999" carries the marker.
        ParametrosAjuSeqItn p;
        p.codEmp = 1;
        p.itnCod = itn;
        p.tipoOrder = tipoOrder;
        p.tipoItn = tipo;
        p.ativos = false;
        const db::RowSet r = ConsultaAjuSeqItn(db, p);
        QStringList out;
        for (qsizetype i = 0; i < r.rows.size(); ++i) {
            const QVariant seq = r.value(i, u"SEQ_ENTREGA"_s);
            out << u"%1:%2"_s.arg(r.value(i, u"COD_CLI"_s).toString(),
                                  seq.isNull() ? QString() : seq.toString());
        }
        return out;
    }
    // Fails any write that gives customer `cod` the place `seq`.
    void falhaAoGravar(int cod, int seq)
    {
        // PostgreSQL needs a function for the trigger to call, while SQLite takes the body inline.
        // Both fire on UPDATE alone, so cliente() can still insert, and both get their numbers
        // through arg() because a trigger definition takes no bound values.
        if (db.engine() == db::Engine::Postgres) {
            db.exec(u"CREATE FUNCTION FALHA_SEQ() RETURNS trigger AS $$ BEGIN"
                    " IF NEW.COD_CLI = %1 AND NEW.SEQ_ENTREGA = %2 THEN"
                    " RAISE EXCEPTION 'falha forcada'; END IF; RETURN NEW; END $$"
                    " LANGUAGE plpgsql"_s.arg(cod)
                        .arg(seq));
            db.exec(u"CREATE TRIGGER TG_FALHA_SEQ BEFORE UPDATE ON TCLIENTES"
                    " FOR EACH ROW EXECUTE FUNCTION FALHA_SEQ()"_s);
        } else {
            // ABORT undoes just the failing statement and leaves the transaction open, so on
            // SQLite the earlier writes go away only if the code under test rolls back.
            db.exec(u"CREATE TRIGGER TG_FALHA_SEQ BEFORE UPDATE ON TCLIENTES WHEN NEW.COD_CLI = %1"
                    " AND NEW.SEQ_ENTREGA = %2 BEGIN SELECT RAISE(ABORT, 'falha forcada'); END"_s
                        .arg(cod)
                        .arg(seq));
        }
    }
};

// The four customers are chosen so that the five modes give five different orders, and no mode can
// pass for another. Customer 4 has a NULL place, which SQLite by default sorts first and
// PostgreSQL last, so its position at the end in mode 0 cannot be left to the engine.
TEST(SequenciaEntrega, OrderModesPutTheUnplacedLast)
{
    Fixture f;
    f.cliente(1, 7, 999, 10, u"13000300"_s, u"VILA"_s);
    f.cliente(2, 7, 2, 20, u"13900000"_s, u"CENTRO"_s);
    f.cliente(3, 7, 1, 10, u"13000100"_s, u"JARDIM"_s);
    f.cliente(4, 7, QVariant(), 10, u"13000200"_s, u"ALTO"_s);
    f.cliente(5, 8, 1);
    // Mode 3 agrees with the postal code alone: 13000100, 13000200, 13000300 and then 13900000,
    // which puts AMPARO last although modes 1, 2 and 4 start with it.
    const struct {
        int modo;
        QStringList esperado;
    } casos[] = {
        {0, {u"3:1"_s, u"2:2"_s, u"1:999"_s, u"4:"_s}},
        {1, {u"2:2"_s, u"3:1"_s, u"4:"_s, u"1:999"_s}}, // AMPARO, then CAMPINAS by CEP
        {2, {u"2:2"_s, u"4:"_s, u"3:1"_s, u"1:999"_s}}, // then by district
        {3, {u"3:1"_s, u"4:"_s, u"1:999"_s, u"2:2"_s}},
        {4, {u"2:2"_s, u"3:1"_s, u"1:999"_s, u"4:"_s}}, // CAMPINAS ties by place, unplaced last
    };
    for (const auto &c : casos)
        EXPECT_EQ(f.ordem(7, Prim, c.modo), c.esperado) << "modo " << c.modo;

    // One past the last mode is refused with an Error; it does not fall back to a default order.
    ParametrosAjuSeqItn p;
    p.codEmp = 1;
    p.itnCod = 7;
    p.tipoOrder = 5;
    EXPECT_THROW(ConsultaAjuSeqItn(f.db, p), Error);
}

TEST(SequenciaEntrega, SearchKindsAndActiveCustomers)
{
    Fixture f;
    f.cliente(1, 7, 1);
    f.cliente(2, QVariant(), QVariant());
    f.cliente(3, QVariant(), QVariant(), 10, u"1"_s, u"B"_s, u"N"_s);
    f.cliente(4, 8, 1);
    f.cliente(5, 8, 2, 10, u"1"_s, u"B"_s, u"N"_s);
    // Without itinerary like customer 2, but of company 2: it would turn up under search kind 1 if
    // the company were not a condition.
    f.cliente(6, QVariant(), QVariant(), 10, u"1"_s, u"B"_s, u"S"_s, 2);
    // Kind 0 gives the customers on itinerary 7, kind 1 those with no itinerary and kind 2 those
    // on another one. The ativos flag drops the inactive, so kind 1 goes from 2 and 3 down to 2
    // alone.
    const struct {
        int pesq;
        bool ativos;
        QList<int> esperado;
    } casos[] = {
        {0, true, {1}}, {1, true, {2}}, {1, false, {2, 3}}, {2, true, {4}}, {2, false, {4, 5}},
    };
    for (const auto &c : casos) {
        ParametrosAjuSeqItn p;
        p.codEmp = 1;
        p.itnCod = 7;
        p.tipoPesq = c.pesq;
        p.ativos = c.ativos;
        const db::RowSet r = ConsultaAjuSeqItn(f.db, p);
        QList<int> codigos;
        for (qsizetype i = 0; i < r.rows.size(); ++i)
            codigos << r.value(i, u"COD_CLI"_s).toInt();
        EXPECT_EQ(codigos, c.esperado) << c.pesq << " " << c.ativos;
    }
    // Kind 2 returns customer 4 and then 5, so row 0 is the active one and row 1 the inactive one.
    // The list shows names where the table holds codes, and SIM or NÃO where it holds S or N.
    ParametrosAjuSeqItn p;
    p.codEmp = 1;
    p.itnCod = 7;
    p.tipoPesq = 2;
    p.ativos = false;
    const db::RowSet r = ConsultaAjuSeqItn(f.db, p);
    EXPECT_EQ(r.value(0, u"ITNDES"_s).toString(), u"SUL"_s);
    EXPECT_EQ(r.value(0, u"CIDADE"_s).toString(), u"CAMPINAS"_s);
    EXPECT_EQ(r.value(0, u"VENDEDOR1"_s).toString(), u"RUI"_s);
    EXPECT_EQ(r.value(0, u"ATIVO"_s).toString(), u"SIM"_s);
    EXPECT_EQ(r.value(1, u"ATIVO"_s).toString(), u"NÃO"_s);
}

TEST(SequenciaEntrega, UnplacedCustomersAreMarkedOnlyOnTheirItinerary)
{
    Fixture f;
    f.cliente(1, 7, QVariant());
    f.cliente(2, 8, QVariant());
    f.cliente(1, 7, QVariant(), 10, u"1"_s, u"B"_s, u"S"_s, 2);
    // The result is the number of customers marked. Customer 2 differs by itinerary and the second
    // customer 1 by company, so the count of 1 and the two NULLs below cover both conditions.
    EXPECT_EQ(MarcaClientesSemSequencia(f.db, 7, Prim), 1);
    EXPECT_EQ(f.col(1, u"SEQ_ENTREGA"_s).toInt(), 999);
    EXPECT_TRUE(f.col(2, u"SEQ_ENTREGA"_s).isNull());
    EXPECT_TRUE(f.col(1, u"SEQ_ENTREGA"_s, 2).isNull());
}

// The three ways of writing places differ in what they do with 999 and with gaps, so the steps run
// on the same customers and each starts from the places the one before left.
TEST(SequenciaEntrega, SwapNumberAndRenumber)
{
    Fixture f;
    f.cliente(1, 7, 1);
    f.cliente(2, 7, 2);
    f.cliente(3, 7, 999);
    f.cliente(4, 7, 5);
    f.cliente(9, 8, 1);
    // A swap exchanges two places and nothing else: customer 4 stays at 5 and the gap before it
    // remains.
    EXPECT_TRUE(TrocaSequenciaClientes(f.db, 7, 1, 2, Prim));
    EXPECT_EQ(f.ordem(7), (QStringList{u"2:1"_s, u"1:2"_s, u"4:5"_s, u"3:999"_s}));
    // A neighbour that is no longer on the itinerary changes nothing.
    EXPECT_FALSE(TrocaSequenciaClientes(f.db, 7, 1, 9, Prim));
    EXPECT_EQ(f.col(1, u"SEQ_ENTREGA"_s).toInt(), 2);

    // Renumbering follows the order of the list but passes over a customer at 999 without using up
    // a number: 2 gets 1, 1 gets 2, 3 is skipped and 4 gets 3.
    RenumeraClientes(f.db, 7, {2, 1, 3, 4}, Prim);
    EXPECT_EQ(f.ordem(7), (QStringList{u"2:1"_s, u"1:2"_s, u"4:3"_s, u"3:999"_s}));

    // Numbering, unlike renumbering, places the customer at 999 too, so 3 gets 1. Customer 9 is on
    // itinerary 8 and keeps its place there, though the list names it.
    SequenciaClientes(f.db, 7, {3, 4, 1, 2, 9}, Prim);
    EXPECT_EQ(f.ordem(7), (QStringList{u"3:1"_s, u"4:2"_s, u"1:3"_s, u"2:4"_s}));
    EXPECT_EQ(f.col(9, u"SEQ_ENTREGA"_s).toInt(), 1);
}

TEST(SequenciaEntrega, MovingPlaceTwoClosesTheGap)
{
    Fixture f;
    f.cliente(1, 7, 1);
    f.cliente(2, 7, 2);
    f.cliente(3, 7, 3);
    f.cliente(4, 7, 999);
    f.cliente(5, 8, 1);
    // Customer 3 moves up from 2's old place plus one to 2, while 4 stays at 999. On itinerary 8
    // the newcomer waits at 999 and does not bring its old place along, so customer 5 is
    // undisturbed.
    ASSERT_TRUE(MoveClienteItinerario(f.db, 2, 7, 8, Prim));
    EXPECT_EQ(f.ordem(7), (QStringList{u"1:1"_s, u"3:2"_s, u"4:999"_s}));
    EXPECT_EQ(f.ordem(8), (QStringList{u"5:1"_s, u"2:999"_s}));
    // Not on the origin: nothing moves.
    EXPECT_FALSE(MoveClienteItinerario(f.db, 2, 7, 8, Prim));
    // Onto its own itinerary: it waits at 999 and the others are numbered 1..n.
    ASSERT_TRUE(MoveClienteItinerario(f.db, 1, 7, 7, Prim));
    EXPECT_EQ(f.ordem(7), (QStringList{u"3:1"_s, u"1:999"_s, u"4:999"_s}));
}

TEST(SequenciaEntrega, AFailureMidRenumberingLeavesTheOldPlaces)
{
    Fixture f;
    for (int c = 1; c <= 4; ++c)
        f.cliente(c, 7, c);
    f.cliente(5, 7, 999);
    // Customer 4 starts at place 4, so the trigger stays quiet until a renumbering tries to give
    // it 3.
    f.falhaAoGravar(4, 3);
    const QStringList antes = f.ordem(7);
    // Taking customer 1 out turns 2, 3 and 4 into places 1, 2 and 3, and the last of these writes
    // fails. Both the places and customer 1's itinerary must be as before, so the move and the
    // renumbering have to share one transaction.
    EXPECT_ANY_THROW(MoveClienteItinerario(f.db, 1, 7, 8, Prim));
    EXPECT_EQ(f.ordem(7), antes);
    EXPECT_EQ(f.col(1, u"ITNCOD"_s).toInt(), 7);
    // Here the third write fails: 5 gets 1, 1 gets 2 and then 4 is due 3. The first two must be
    // undone as well.
    EXPECT_ANY_THROW(SequenciaClientes(f.db, 7, {5, 1, 4, 2, 3}, Prim));
    EXPECT_EQ(f.ordem(7), antes);
}

TEST(SequenciaEntrega, AddingACustomer)
{
    Fixture f;
    f.cliente(1, 7, 1);
    f.cliente(2, 7, 999);
    f.cliente(3, QVariant(), QVariant());
    f.cliente(4, 8, 1);
    f.cliente(5, QVariant(), QVariant());

    // The new place is one above the highest on the itinerary, and the marker counts as a place:
    // with 1 and 999 present the customer gets 1000.
    ResultadoAdicaoItinerario r = AdicionaClienteItinerario(f.db, 7, 3, Prim);
    EXPECT_TRUE(r.adicionado);
    EXPECT_EQ(r.sequencia, 1000);
    EXPECT_EQ(f.col(3, u"SEQ_ENTREGA"_s).toInt(), 1000);

    // A refusal comes back as adicionado false with a message for the user, not as an exception.
    // jaNoItinerario sets this case apart from a customer who belongs to another itinerary.
    r = AdicionaClienteItinerario(f.db, 7, 1, Prim);
    EXPECT_FALSE(r.adicionado);
    EXPECT_TRUE(r.jaNoItinerario);
    EXPECT_EQ(r.mensagem, u"Cliente \"FANTASIA 1\" já está relacionado com este itinerário"_s);

    r = AdicionaClienteItinerario(f.db, 7, 4, Prim);
    EXPECT_FALSE(r.adicionado);
    EXPECT_EQ(r.mensagem, u"Cliente já possui itinerário primário!"_s);
    EXPECT_EQ(f.col(4, u"ITNCOD"_s).toInt(), 8);

    // From another itinerary, when the list of customers outside this one allows it.
    r = AdicionaClienteItinerario(f.db, 7, 4, Prim, false);
    EXPECT_TRUE(r.adicionado);
    EXPECT_EQ(f.col(4, u"ITNCOD"_s).toInt(), 7);

    f.db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 9, 'LESTE')"_s);
    // An itinerary with no customers starts at 1. An unknown customer, 77 below, is an Error and
    // not a refusal with a message.
    r = AdicionaClienteItinerario(f.db, 9, 5, Prim);
    EXPECT_EQ(r.sequencia, 1);
    EXPECT_THROW(AdicionaClienteItinerario(f.db, 9, 77, Prim), Error);
}

TEST(SequenciaEntrega, SecondaryAddingWritesOnlyItsTwoColumnsOfTheCurrentCompany)
{
    Fixture f;
    f.cliente(1, 8, 4);
    f.cliente(1, 8, 4, 10, u"1"_s, u"B"_s, u"S"_s, 2);
    f.cliente(2, QVariant(), QVariant());
    // Gives secondary itinerary 7 a highest place of 999, which is why customer 1 gets 1000 below.
    // No company condition is needed, as customer 2 exists in company 1 alone.
    f.db.exec(u"UPDATE TCLIENTES SET ITNCOD_SEC = 7, SEQ_ENTREGA_SEC = 999 WHERE COD_CLI = 2"_s);

    // Customer 1 already has primary itinerary 8, and this does not stand in the way: the
    // secondary check looks at the secondary columns only. The primary pair must still read 8 and
    // 4 afterwards, and the same code in company 2 must stay NULL.
    const ResultadoAdicaoItinerario r = AdicionaClienteItinerario(f.db, 7, 1, Sec);
    ASSERT_TRUE(r.adicionado);
    EXPECT_EQ(f.col(1, u"ITNCOD_SEC"_s).toInt(), 7);
    EXPECT_EQ(f.col(1, u"SEQ_ENTREGA_SEC"_s).toInt(), 1000);
    EXPECT_EQ(f.col(1, u"ITNCOD"_s).toInt(), 8);
    EXPECT_EQ(f.col(1, u"SEQ_ENTREGA"_s).toInt(), 4);
    EXPECT_TRUE(f.col(1, u"ITNCOD_SEC"_s, 2).isNull());
    EXPECT_TRUE(f.col(1, u"SEQ_ENTREGA_SEC"_s, 2).isNull());
    // Itinerary 8 is this customer's primary one, yet the refusal is about the secondary itinerary
    // 7 it has just been given.
    EXPECT_EQ(AdicionaClienteItinerario(f.db, 8, 1, Sec).mensagem,
              u"Cliente já possui itinerário secundário!"_s);

    // The secondary list leaves out a customer whose city is unknown; a typed place is kept.
    f.db.exec(u"UPDATE TCLIENTES SET CIDADE = 99 WHERE COD_EMP = 1 AND COD_CLI = 2"_s);
    const db::RowSet lista = ConsultaClientesItinerarioSecundario(f.db, 7);
    ASSERT_EQ(lista.rows.size(), 1);
    EXPECT_EQ(lista.value(0, u"COD_CLI"_s).toInt(), 1);
    EXPECT_EQ(lista.value(0, u"CIDADE"_s).toString(), u"CAMPINAS"_s);
    // The place is written as given, even though customer 1 already holds 1000 on this itinerary;
    // text that is not a number is an Error.
    GravaSequenciaSecundaria(f.db, 2, 7, 1000);
    EXPECT_EQ(f.col(2, u"SEQ_ENTREGA_SEC"_s).toInt(), 1000);
    EXPECT_THROW(GravaSequenciaSecundaria(f.db, 2, 7, u"abc"_s), Error);

    // Only 999 itself marks a customer as waiting: customer 1 stood at 1000 and is renumbered to 1
    // when customer 2 leaves, while 2 arrives at 999. The move leaves the primary itinerary alone,
    // still NULL.
    ASSERT_TRUE(MoveClienteItinerario(f.db, 2, 7, 8, Sec));
    EXPECT_EQ(f.col(2, u"ITNCOD_SEC"_s).toInt(), 8);
    EXPECT_EQ(f.col(2, u"SEQ_ENTREGA_SEC"_s).toInt(), 999);
    EXPECT_EQ(f.col(1, u"SEQ_ENTREGA_SEC"_s).toInt(), 1);
    EXPECT_TRUE(f.col(2, u"ITNCOD"_s).isNull());
}

TEST(SequenciaEntrega, DeliveryHoursAreCheckedTogether)
{
    const QString invalido = u"Horário de Entrega Inválido"_s;
    // The four hours are two from-to pairs, each checked by itself. A pair may be equal or have
    // one end missing, but may not run backwards, and an hour needs two digits, so "8:00" is
    // refused. A mask with no digits counts as no hour. An empty result means all four are
    // accepted.
    const struct {
        std::array<QVariant, 4> horas;
        QString erro;
    } casos[] = {
        {{u"25:00"_s, QVariant(), QVariant(), QVariant()}, invalido},
        {{u"10:60"_s, QVariant(), QVariant(), QVariant()}, invalido},
        {{u"09:00"_s, u"08:00"_s, QVariant(), QVariant()}, invalido},
        {{QVariant(), QVariant(), u"12:00"_s, u"11:59"_s}, invalido},
        {{u"8:00"_s, QVariant(), QVariant(), QVariant()}, invalido},
        {{u"a8:00"_s, QVariant(), QVariant(), QVariant()}, invalido},
        {{u"08:00"_s, u"08:00"_s, QVariant(), QVariant()}, QString()},
        {{QVariant(), QVariant(), u"13:00"_s, QVariant()}, QString()},
        {{u"  :  "_s, u"23:59"_s, u":"_s, u""_s}, QString()},
    };
    for (const auto &c : casos) {
        // The call rewrites the array it is given and the cases are const, so each one runs on a
        // copy.
        std::array<QVariant, 4> h = c.horas;
        EXPECT_EQ(NormalizaHorariosEntrega(h), c.erro) << c.horas[0].toString().toStdString();
    }
    // Blank masks become NULL in place and a valid hour is left as typed, so the array can be
    // stored as it stands after the call.
    std::array<QVariant, 4> h{u"  :  "_s, u"23:59"_s, u":"_s, u""_s};
    NormalizaHorariosEntrega(h);
    EXPECT_TRUE(h[0].isNull());
    EXPECT_EQ(h[1].toString(), u"23:59"_s);
    EXPECT_TRUE(h[2].isNull());
    EXPECT_TRUE(h[3].isNull());
}

TEST(SequenciaEntrega, DeliveryDataWritesCheckAllHours)
{
    Fixture f;
    f.cliente(1, 7, 1);
    // The delivery text is stored in capitals, accented letters included. An hour that is only a
    // mask is stored as NULL.
    GravaDadosEntregaCliente(f.db, 1, {u"08:00"_s, u"08:00"_s, u":"_s, {}}, u"portão azul"_s);
    EXPECT_EQ(f.col(1, u"HORARIO_ENTREGA_1"_s).toString(), u"08:00"_s);
    EXPECT_EQ(f.col(1, u"HORARIO_ENTREGA_2"_s).toString(), u"08:00"_s);
    EXPECT_TRUE(f.col(1, u"HORARIO_ENTREGA_3"_s).isNull());
    EXPECT_EQ(f.col(1, u"DADOS_ENTREGA"_s).toString(), u"PORTÃO AZUL"_s);
    // The first pair is valid and the third hour is not, so the write must be refused as a whole.
    // ADD_FAILURE catches the case where nothing is thrown; try and catch are used because the
    // message is compared too.
    try {
        GravaDadosEntregaCliente(f.db, 1, {u"08:00"_s, u"08:00"_s, u"25:00"_s, {}}, QVariant());
        ADD_FAILURE();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Horário de Entrega Inválido"_s);
    }
    // A text of 26 characters is refused, not cut. The old text must survive both refusals: the
    // first call passed no text and would have cleared it.
    EXPECT_THROW(GravaDadosEntregaCliente(f.db, 1, {}, QString(26, u'X')), Error);
    EXPECT_EQ(f.col(1, u"DADOS_ENTREGA"_s).toString(), u"PORTÃO AZUL"_s);
}

TEST(SequenciaEntrega, Totals)
{
    Fixture f;
    f.cliente(1, 7, 1);
    f.cliente(2, 7, 2, 10, u"1"_s, u"B"_s, u"N"_s);
    f.cliente(3, 8, 1);
    f.cliente(4, QVariant(), QVariant());
    f.cliente(5, QVariant(), QVariant(), 10, u"1"_s, u"B"_s, u"N"_s);
    // Customers 1, 3 and 4 are the active ones, so the share is 2 / 3 = 66.666..., shown with two
    // decimals and a comma.
    const TotaisItinerario t = ConsultaTotaisItinerario(f.db, 7);
    EXPECT_EQ(t.roteirizados, 2);
    EXPECT_EQ(t.ativos, 1);
    EXPECT_EQ(t.inativos, 1);
    EXPECT_EQ(t.percentual, u"66,67%"_s); // 2 of 3 active customers
    // With no active customer there is nothing to divide by, and a dash stands in for the
    // percentage.
    f.db.exec(u"UPDATE TCLIENTES SET ATIVO = 'N'"_s);
    EXPECT_EQ(ConsultaTotaisItinerario(f.db, 7).percentual, u"-"_s);
}

// Builds the list by hand, without a database. Each input row must hold five values: code, trade
// name, place, latitude and longitude. The rest is fixed, and the values have to keep the order of
// the column names, since they are matched by position.
db::RowSet listaMapa(const QList<QVariantList> &linhas)
{
    db::RowSet r;
    r.columns = QStringList{u"COD_CLI"_s,  u"RAZAO_SOCIAL"_s, u"NOME_FANTASIA"_s, u"SEQ_ENTREGA"_s,
                            u"ENDERECO"_s, u"NUMERO"_s,       u"CEP"_s,           u"BAIRRO"_s,
                            u"CIDADE"_s,   u"UF"_s,           u"LATITUDE_AUX"_s,  u"LONGITUDE_AUX"_s};
    for (const QVariantList &l : linhas)
        r.rows << QVariantList{l[0],          u"RAZAO"_s,  l[1],          l[2],    u"RUA A"_s, u"10"_s,
                               u"13000000"_s, u"CENTRO"_s, u"CAMPINAS"_s, u"SP"_s, l[3],       l[4]};
    return r;
}

// The delivery order's list drawn as the map draws it.
QStringList chamadasDaLista(const db::RowSet &lista, int tipoExibicao)
{
    // The centre is taken from the same points that are drawn. When there is none, the default
    // CentroMapa is used, and the map call expected for that case has 0 and 0.
    const QList<PedidoMapaCompo3> clientes = PontosMapaDaLista(lista, false);
    return ChamadasMapaCompo3(clientes, CentroDosPedidos(clientes).value_or(CentroMapa{}),
                              QString::number(tipoExibicao), u"img.gif"_s);
}

TEST(SequenciaEntrega, MapCentreAndPoints)
{
    // Two points give the middle between them, (-10 - 20) / 2 = -15, and the second case crosses
    // the equator, (2 - 4) / 2 = -1. In the third the latitude is missing, so the longitude of -40
    // is not used either.
    const struct {
        QList<QVariantList> linhas;
        QString lat;
        QString lng;
    } casos[] = {
        {{{1, u"A"_s, 1, -10.0, -40.0}, {2, u"B"_s, 2, -20.0, -50.0}}, u"-15"_s, u"-45"_s},
        {{{1, u"A"_s, 1, 2.0, 10.0}, {2, u"B"_s, 2, -4.0, 20.0}}, u"-1"_s, u"15"_s},
        {{{1, u"A"_s, 1, QVariant(), -40.0}}, u"0"_s, u"0"_s},
    };
    for (const auto &c : casos) {
        const QStringList chamadas = chamadasDaLista(listaMapa(c.linhas), 0);
        ASSERT_FALSE(chamadas.isEmpty());
        EXPECT_EQ(chamadas.first(), ChamadaFuncaoMapa(u"CriaMapa"_s, {c.lat, c.lng, 8}));
    }
    // Customer 2 lacks the latitude and customer 3 the longitude; either gap leaves a customer
    // without coordinates. It gets no point call, so the two calls expected are the one that
    // creates the map and the one for customer 1.
    const db::RowSet lista = listaMapa({{1, u"BAR \"DO\" <ZE>"_s, 3, -22.9056, -47.06},
                                        {2, u"B"_s, 4, QVariant(), 1.0},
                                        {3, u"C"_s, 5, -22.0, QVariant()}});
    QStringList semCoordenada;
    for (const PedidoMapaCompo3 &c : PontosMapaDaLista(lista, false))
        if (!c.temCoordenadas())
            semCoordenada << QString::number(c.codCli);
    EXPECT_EQ(semCoordenada, (QStringList{u"2"_s, u"3"_s}));
    const QStringList chamadas = chamadasDaLista(lista, 0);
    ASSERT_EQ(chamadas.size(), 2);
    // The text is shown as HTML, with <br> between its lines, so quotes and angle brackets in a
    // customer's name have to arrive escaped or they would be read as markup.
    EXPECT_EQ(chamadas[1],
              ChamadaFuncaoMapa(u"InserePontosMapa"_s,
                                {u"-22.9056"_s, u"-47.06"_s, u"img.gif"_s, u"Sequência: 3"_s,
                                 u"Cliente: BAR &quot;DO&quot; &lt;ZE&gt;<br>RUA A, 10<br>13000000,"
                                 " CENTRO, CAMPINAS<br>"_s}));
    // The legal name when the user's display setting asks for it.
    EXPECT_TRUE(chamadasDaLista(listaMapa({{1, u"A"_s, 1, -1.0, -1.0}}), 1)[1].contains(
        u"Cliente: RAZAO"_s));
}

// Two desks adding customers to one itinerary at once get distinct places.
TEST(SequenciaEntrega, TwoWorkstationsAddingToOneItinerary)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; row locks decide on PostgreSQL";
    Fixture f;
    for (int c = 1; c <= 12; ++c)
        f.cliente(c, QVariant(), QVariant());
    // Desk 0 adds customers 1, 3, 5 to 11 and desk 1 adds 2, 4, 6 to 12. They never share a
    // customer, so the one thing they compete for is the next place on the itinerary.
    tarvo::testing::onTwoWorkstations(f.t, u"sequencia"_s, [&](int ws, db::Database &db) {
        for (int i = 0; i < 6; ++i)
            AdicionaClienteItinerario(db, 7, 1 + ws + 2 * i, Prim);
    });
    QSet<int> lugares;
    for (int c = 1; c <= 12; ++c)
        lugares.insert(f.col(c, u"SEQ_ENTREGA"_s).toInt());
    // Two desks reading the same highest place would give a duplicate and a smaller set. A
    // customer who was not added reads as 0 and brings the maximum below 12.
    EXPECT_EQ(lugares.size(), 12);
    EXPECT_EQ(*std::max_element(lugares.begin(), lugares.end()), 12);
}

} // namespace

namespace {

// Two desks moving customers out of one itinerary at once leave it numbered 1..n.
TEST(SequenciaEntrega, TwoWorkstationsMovingOutOfOneItinerary)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; row locks decide on PostgreSQL";
    Fixture f;
    f.db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 9, 'LESTE')"_s);
    for (int c = 1; c <= 12; ++c)
        f.cliente(c, 7, c);
    // Desk 0 moves 1, 3, 5 and 7 to itinerary 8, and desk 1 moves 2, 4, 6 and 8 to itinerary 9.
    // With separate destinations they meet only on itinerary 7, which each move renumbers.
    tarvo::testing::onTwoWorkstations(f.t, u"sequencia"_s, [&](int ws, db::Database &db) {
        for (int i = 0; i < 4; ++i)
            MoveClienteItinerario(db, 1 + ws + 2 * i, 7, ws == 0 ? 8 : 9, Prim);
    });
    // Customers 9 to 12 remain and must close up to 1 to 4. A renumbering based on places read
    // before the other desk's move could leave a gap or a duplicate.
    EXPECT_EQ(f.ordem(7), (QStringList{u"9:1"_s, u"10:2"_s, u"11:3"_s, u"12:4"_s}));
    EXPECT_EQ(f.ordem(8).size(), 4);
    EXPECT_EQ(f.ordem(9).size(), 4);
}

} // namespace
