/*
 * Checks the cash book itself: the running balance, the writer of entries with its mirror rows,
 * the monthly closing and reopening, holder passwords and posting parameters. Each test works on a
 * LivroCaixa, where lanca() puts rows straight into the table and movimento() builds input for the
 * real writer. One thread runs through the tests: the newest row in CX_FECHAMENTO supplies the
 * opening balance and the day that new entries must lie beyond. A holder's oldest row is its
 * initialisation. Refusals are compared by their exact message, and row counts then show that
 * nothing was left behind.
 */
#include "treasury/livro_caixa.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "treasury/registros_caixa.h"
#include "treasury/tdm_caixa_e_bancos.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <functional>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branch 1: the cash box 3 initialised on 31/12/2023 with 100,00 and closed on
// 31/01/2024 with 150,00; the bank 4 never closed. Events "1.01" (credit), "2.01" (debit) and
// "3.01" of a transfer group.
struct LivroCaixa {
    // The reference db is taken from t, so t has to be declared, and thus built, before it.
    TestDatabase t{{app::registerAppSchema, registerTreasurySchema}};
    db::Database &db = t.db();

    LivroCaixa()
    {
        db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES"
                " (1, 1, 3, 'CAIXA'), (1, 1, 4, 'BANCO')"_s);
        // TIPO 1 marks the group of transfers. Event 3.01 belongs to it, and this is what makes
        // the writer store an entry as "T".
        db.exec(u"INSERT INTO CX_GRUPO (COD_EMP, COD_FIL, COD_GRUPO, DESCRICAO, TIPO) VALUES"
                " (1, 1, 1, 'OPERACIONAL', 0), (1, 1, 2, 'TRANSFERENCIAS', 1)"_s);
        db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, COD_GRUPO, DESCRICAO,"
                " DEB_CRED) VALUES (1, 1, '1.01', 1, 'VENDAS', 'C'),"
                " (1, 1, '2.01', 1, 'DESPESAS', 'D'), (1, 1, '3.01', 2, 'TRANSFERENCIA', 'D')"_s);
        db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES"
                " (1, 1, 3, ?, 100), (1, 1, 3, ?, 150)"_s,
                {QDate(2023, 12, 31), QDate(2024, 1, 31)});
    }

    // Inserts without going through the writer and its checks, so tests can create rows that the
    // writer would refuse, such as one on a day already closed.
    int lanca(int port, const QString &cta, const QDate &data, double valor, const QString &dc,
              const QString &tipo = u"N"_s)
    {
        // The counter is shared by all fixtures of the process, so the numbers depend on which
        // tests ran before. Use the returned SEQ and never a fixed one; within a test, later calls
        // get higher numbers.
        static int seq = 0;
        ++seq;
        db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA,"
                " VR_MOVIM, DEB_CRED, TIPO_MOVTO, HISTORICO) VALUES (?, 1, 1, ?, ?, ?, ?, ?, ?,"
                " 'H')"_s,
                {1000 + seq, port, cta, data.startOfDay(), valor, dc, tipo});
        return 1000 + seq;
    }

    // The box's February: an entry on the closing day (closed), two on 01/02 in SEQ order, one
    // "F" left out and a debit on 10/02; the bank's one credit.
    void fevereiro()
    {
        // These 50 are already part of the closing: 100 at the initialisation plus 50 gives the
        // 150 stored for 31/01. Counting them again would open February at 200.
        lanca(3, u"1.01"_s, QDate(2024, 1, 31), 50, u"C"_s);
        lanca(3, u"1.01"_s, QDate(2024, 2, 1), 30, u"C"_s);
        lanca(3, u"2.01"_s, QDate(2024, 2, 1), 10, u"D"_s);
        // The amount is far larger than the others, so a balance that wrongly took in this entry
        // would stand out at once.
        lanca(3, u"1.01"_s, QDate(2024, 2, 5), 999, u"C"_s, u"F"_s);
        lanca(3, u"2.01"_s, QDate(2024, 2, 10), 20, u"D"_s);
        lanca(4, u"1.01"_s, QDate(2024, 2, 2), 10, u"C"_s);
    }

    // An invalid QDate becomes an invalid date-time here, which is how a test asks for a balance
    // without a start or end. The default filter "%" lets every event through.
    db::RowSet saldo(int tipo, const QDate &ini, const QDate &fim, int port = 3,
                     const QString &filtro = u"%"_s)
    {
        return SP_ERP_CONSCXMOVIMSALDO(db, {.PCOD_EMP = 1,
                                            .PCOD_FIL = 1,
                                            .PCOD_PORT = port,
                                            .PDT_INI = ini.startOfDay(),
                                            .PDT_FIM = fim.startOfDay(),
                                            .PFILTRO = filtro,
                                            .PTIPO = tipo});
    }

    int movimentos() { return db.scalar(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s).toInt(); }

    // Gives an entry typed by hand, "N", in company 1 and branch 1. The closing date, event group
    // and counterpart are for the writer to check, so nothing is looked up here.
    static MovimentoCaixa movimento(int port, const QString &cta, const QDate &data, double valor,
                                    const QString &dc)
    {
        MovimentoCaixa m;
        m.codEmp = 1;
        m.codFil = 1;
        m.codPort = port;
        m.codCta = cta;
        m.data = data.startOfDay();
        m.vrMovim = valor;
        m.debCred = dc;
        m.tipoMovto = u"N"_s;
        m.usuarioCad = u"ANA"_s;
        return m;
    }
};

// Keeps the row order and the number of rows, so comparing the list also checks sorting and
// catches extra rows. The doubles are compared exactly, which works because the fixture's amounts
// are whole numbers.
QList<double> coluna(const db::RowSet &r, const QString &nome)
{
    QList<double> out;
    for (qsizetype i = 0; i < r.size(); ++i)
        out << r.value(i, nome).toDouble();
    return out;
}

// 2024 is a leap year, so the end of February is the 29th.
const QDate kFev1(2024, 2, 1);
const QDate kFev29(2024, 2, 29);

} // namespace

// Every type of the balance on one fixture.
TEST(LivroCaixaSaldo, TypesZeroToFiveFollowOneWalk)
{
    LivroCaixa f;
    // All cases share these entries. One more entry here changes the expected list of nearly every
    // case.
    f.fevereiro();
    struct Caso {
        const char *nome;
        int tipo;
        QDate ini, fim;
        QString filtro;
        const char *col;
        QList<double> esperado;
    };
    // From the opening 150 the walk gives 150 + 30 = 180, - 10 = 170 and - 20 = 150. Starting on
    // 15/01 it opens at the initialisation's 100 instead, and the 50 of 31/01 becomes the first
    // row, 150. Type 1 gives one row per day, so 01/02 shows just its final 170. With the filter
    // 2.01 the credit is skipped also in the balance: 150 - 10 = 140, then 120.
    const QList<Caso> casos{
        {"type 0: closed entry out, F out, SEQ order", 0, kFev1, kFev29, u"%"_s, "VR_SALDO",
         {180, 170, 150}},
        {"type 0 before the last closing opens at the initialisation", 0, QDate(2024, 1, 15),
         kFev29, u"%"_s, "VR_SALDO", {150, 180, 170, 150}},
        {"type 1: end-of-day balances", 1, kFev1, kFev29, u"%"_s, "VR_SALDO", {170, 150}},
        {"type 1: day credits", 1, kFev1, kFev29, u"%"_s, "VR_ENTRADA", {30, 0}},
        {"type 1: day debits", 1, kFev1, kFev29, u"%"_s, "VR_SAIDA", {10, 20}},
        {"type 2: the day's entries", 2, QDate(2024, 2, 10), QDate(2024, 2, 10), u"%"_s,
         "VR_SALDO", {150}},
        {"type 3", 3, QDate(), QDate(), QString(), "VR_SALDOFIM", {150}},
        {"type 4: signed values", 4, kFev1, kFev29, u"%"_s, "VALOR", {30, -10, -20}},
        {"type 5 with every event", 5, kFev1, kFev29, u"%"_s, "VR_SALDO", {180, 170, 150}},
        {"type 5 with one event", 5, kFev1, kFev29, u"2.01"_s, "VR_SALDO", {140, 120}},
        {"no end date: up to the latest entry", 0, kFev1, QDate(), u"%"_s, "VR_SALDO",
         {180, 170, 150}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(coluna(f.saldo(c.tipo, c.ini, c.fim, 3, c.filtro), QString::fromLatin1(c.col)),
                  c.esperado);
    }
    const db::RowSet ult = f.saldo(3, QDate(), QDate());
    EXPECT_EQ(ult.value(0, u"DT_ULTFECHTO"_s).toDate(), QDate(2024, 1, 31));
    EXPECT_DOUBLE_EQ(ult.value(0, u"VR_SALDOINI"_s).toDouble(), 150);
    // The second row is 10/02, since days without entries give no row. The bank's credit of 02/02
    // does not appear because it belongs to another holder.
    const db::RowSet dias = f.saldo(1, kFev1, kFev29);
    EXPECT_EQ(dias.value(1, u"DATA"_s).toDate(), QDate(2024, 2, 10));
    const db::RowSet zero = f.saldo(0, kFev1, kFev29);
    // Opening and final balance are repeated on the rows, so the first row already has both. They
    // are equal here because 30 - 10 - 20 adds up to 0.
    EXPECT_DOUBLE_EQ(zero.value(0, u"VR_SALDOINI"_s).toDouble(), 150);
    EXPECT_DOUBLE_EQ(zero.value(0, u"VR_SALDOFIM"_s).toDouble(), 150);
}

// The entry list (type 5) hands each entry's own columns on as stored, an empty one as null,
// an event's description and the codes trimmed.
TEST(LivroCaixaSaldo, EntryListCarriesEachEntrysColumns)
{
    LivroCaixa f;
    // The first entry keeps the optional columns unset and the second has them all filled, so each
    // column is seen once empty and once with a value.
    const int vazio = f.lanca(3, u"1.01"_s, kFev1, 30.5, u"C"_s);
    const int cheio = f.lanca(3, u"2.01"_s, QDate(2024, 2, 3), 12.25, u"D"_s);
    const QDateTime cadastro(QDate(2024, 2, 3), QTime(9, 15, 30));
    f.db.exec(u"UPDATE CX_MOVIMENTO SET ID_EXTRATO = 7, USUARIO_CAD = 'ANA', DT_HORA_CAD = ?,"
              " USUARIO_ALT = 'BIA', DT_HORA_ALT = ?, FLAG_CONCILIACAO = 'S', ID_CONC = 9,"
              " COD_BAIXA = 'BX1', HISTORICO = 'PAGTO LUZ' WHERE SEQ = ?"_s,
              {cadastro, cadastro.addDays(1), cheio});
    const db::RowSet r = f.saldo(5, kFev1, kFev29);
    ASSERT_EQ(r.size(), 2);
    struct Caso {
        const char *coluna;
        QVariant primeiro, segundo; // null: the column is null
    };
    // The balance starts from the closing's 150: 150 + 30.5 = 180.5, then 180.5 - 12.25 = 168.25.
    // VR_MOVIM stays positive for a debit, while VALOR carries the sign.
    const QList<Caso> casos{
        {"SEQ", vazio, cheio},
        {"COD_CTA", u"1.01"_s, u"2.01"_s},
        {"DESCCONTA", u"VENDAS"_s, u"DESPESAS"_s},
        {"HISTORICO", u"H"_s, u"PAGTO LUZ"_s},
        {"VR_MOVIM", 30.5, 12.25},
        {"VALOR", 30.5, -12.25},
        {"VR_SALDO", 180.5, 168.25},
        {"DEB_CRED", u"C"_s, u"D"_s},
        {"TIPO_MOVTO", u"N"_s, u"N"_s},
        {"ID_EXTRATO", QVariant(), 7},
        {"USUARIO_CAD", u""_s, u"ANA"_s},
        {"USUARIO_ALT", QVariant(), u"BIA"_s},
        {"FLAG_CONCILIACAO", u"N"_s, u"S"_s},
        {"ID_CONC", QVariant(), 9},
        {"COD_BAIXA", QVariant(), u"BX1"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.coluna);
        const QString coluna = QString::fromLatin1(c.coluna);
        for (int i = 0; i < 2; ++i) {
            const QVariant esperado = i == 0 ? c.primeiro : c.segundo;
            const QVariant lido = r.value(i, coluna);
            // Validity is tested first because an invalid expected value means the column must be
            // null. An expected empty string goes to the text comparison instead, where a null
            // reads as empty too.
            if (!esperado.isValid())
                EXPECT_TRUE(lido.isNull()) << i;
            else if (esperado.typeId() == QMetaType::Double)
                EXPECT_DOUBLE_EQ(lido.toDouble(), esperado.toDouble()) << i;
            else
                EXPECT_EQ(lido.toString(), esperado.toString()) << i;
        }
    }
    // Date columns are compared as date-times, apart from the table above, so the result does not
    // hang on how a driver writes a date as text.
    EXPECT_EQ(db::toDateTime(r.value(0, u"DATA"_s)), kFev1.startOfDay());
    EXPECT_TRUE(r.value(0, u"DT_HORA_CAD"_s).isNull());
    EXPECT_EQ(db::toDateTime(r.value(1, u"DT_HORA_CAD"_s)), cadastro);
    EXPECT_EQ(db::toDateTime(r.value(1, u"DT_HORA_ALT"_s)), cadastro.addDays(1));
}

// A holder never closed opens at 0 and every entry up to the end counts.
TEST(LivroCaixaSaldo, HolderWithoutClosingOpensAtZero)
{
    LivroCaixa f;
    f.fevereiro();
    const db::RowSet r = f.saldo(0, kFev1, kFev29, 4);
    EXPECT_EQ(coluna(r, u"VR_SALDO"_s), QList<double>{10});
    EXPECT_DOUBLE_EQ(r.value(0, u"VR_SALDOINI"_s).toDouble(), 0);
    // Without any closing the date is null, not some early day, and the final balance is still
    // worked out from the entries alone: 0 + 10.
    EXPECT_TRUE(f.saldo(3, QDate(), QDate(), 4).value(0, u"DT_ULTFECHTO"_s).isNull());
    EXPECT_DOUBLE_EQ(f.saldo(3, QDate(), QDate(), 4).value(0, u"VR_SALDOFIM"_s).toDouble(), 10);
}

// The writer refuses the last closing's day, in the holder and in the counterpart.
TEST(LivroCaixaLancamento, DateRuleInHolderAndCounterpart)
{
    LivroCaixa f;
    // The bank closes on 28/02 while the box is closed only to 31/01. An entry of 15/02 is
    // therefore fine for the box, and the refusal further down can come from the counterpart
    // alone.
    f.db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES"
              " (1, 1, 4, ?, 0)"_s,
              {QDate(2024, 2, 28)});
    try {
        GravaLancamentoCaixa(f.db, LivroCaixa::movimento(3, u"1.01"_s, QDate(2024, 1, 31), 5,
                                                         u"C"_s));
        // Reached only if the writer raised nothing. Without it an accepted entry would pass the
        // test unnoticed.
        ADD_FAILURE() << "accepted";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"A data do movimento deve ser maior que a data do último fechamento!"_s);
    }
    try {
        GravaLancamentoCaixa(f.db,
                             LivroCaixa::movimento(3, u"2.01"_s, QDate(2024, 2, 15), 5, u"D"_s),
                             ContrapartidaCaixa{4, u"1.01"_s});
        ADD_FAILURE() << "accepted";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"A data do movimento deve ser maior que a data do último fechamento"
                               " no portador de contra-partida!"_s);
    }
    EXPECT_EQ(f.movimentos(), 0);
    // The day after the closing is the earliest one allowed, and the returned number must be a
    // real SEQ.
    EXPECT_GT(GravaLancamentoCaixa(f.db, LivroCaixa::movimento(3, u"1.01"_s, kFev1, 5, u"C"_s)).seq,
              0);
    EXPECT_EQ(f.movimentos(), 1);
}

// Entry and mirror point at each other, opposite directions; a transfer event makes "T".
TEST(LivroCaixaLancamento, MirrorEntryAndBackPointers)
{
    LivroCaixa f;
    const LancamentoGravado g = GravaLancamentoCaixa(
        f.db, LivroCaixa::movimento(3, u"3.01"_s, kFev1, 40, u"D"_s),
        ContrapartidaCaixa{4, u"1.01"_s});
    ASSERT_TRUE(g.seqContrapartida.has_value());
    // Ordering by SEQ puts the entry before its mirror, since the first row read is expected to be
    // the entry itself.
    QSqlQuery q = f.db.exec(u"SELECT SEQ, COD_PORT, DEB_CRED, COD_CTA, TIPO_MOVTO,"
                            " COD_PORT_CONTPART, SEQ_LANC_CONTPART, COD_CTA_CP FROM CX_MOVIMENTO"
                            " ORDER BY SEQ"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), g.seq);
    EXPECT_EQ(q.value(2).toString(), u"D"_s);
    EXPECT_EQ(q.value(4).toString(), u"T"_s);
    EXPECT_EQ(q.value(5).toInt(), 4);
    EXPECT_EQ(q.value(6).toInt(), *g.seqContrapartida);
    // The codes are trimmed before comparing, so padding in the stored column does not matter.
    EXPECT_EQ(q.value(7).toString().trimmed(), u"1.01"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toInt(), 4);
    EXPECT_EQ(q.value(2).toString(), u"C"_s);
    EXPECT_EQ(q.value(3).toString().trimmed(), u"1.01"_s);
    EXPECT_EQ(q.value(5).toInt(), 3);
    EXPECT_EQ(q.value(6).toInt(), g.seq);
    EXPECT_FALSE(q.next());
    // A keyed entry on an ordinary event stays "N"; an integration's "A" is kept.
    GravaLancamentoCaixa(f.db, LivroCaixa::movimento(3, u"2.01"_s, kFev1, 1, u"D"_s));
    MovimentoCaixa a = LivroCaixa::movimento(3, u"3.01"_s, kFev1, 1, u"D"_s);
    a.tipoMovto = u"A"_s;
    GravaLancamentoCaixa(f.db, a);
    // Four rows exist by now. Just one being "N" also shows that the mirror was not stored as an
    // ordinary entry, although its own event 1.01 is in the ordinary group.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CX_MOVIMENTO WHERE TIPO_MOVTO = 'N'"_s).toInt(), 1);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CX_MOVIMENTO WHERE TIPO_MOVTO = 'A'"_s).toInt(), 1);
}

// A mirror refused by the database leaves neither row.
TEST(LivroCaixaLancamento, FailedMirrorLeavesNeitherRow)
{
    LivroCaixa f;
    {
        // The row in holder 3 does not meet the condition, so the failure strikes the mirror alone
        // and the count at the end shows whether the entry was undone with it.
        tarvo::testing::FalhaAoGravar falha(f.db, u"CX_MOVIMENTO"_s, u"disco cheio"_s,
                                     tarvo::testing::FalhaAoGravar::Insere, u"NEW.COD_PORT = 4"_s);
        EXPECT_ANY_THROW(GravaLancamentoCaixa(f.db,
                                              LivroCaixa::movimento(3, u"2.01"_s, kFev1, 5, u"D"_s),
                                              ContrapartidaCaixa{4, QString()}));
    }
    EXPECT_EQ(f.movimentos(), 0);
}

// While one workstation closes February, the other's entry of 15/02 waits, then is refused.
TEST(LivroCaixaLancamento, NoEntryLandsInAMonthBeingClosed)
{
    LivroCaixa f;
    // The flag is set by one workstation's thread and polled by the other's, so it has to be
    // atomic. The message in recusa is written by one of them and read after both have finished.
    std::atomic<bool> fechando{false};
    QString recusa;
    tarvo::testing::onTwoWorkstations(f.t, u"livro caixa"_s, [&](int w, db::Database &db) {
        if (w == 0) {
            // A month can be closed only from its last day on, so the clock of this connection is
            // set to 29/02.
            db.setFixedClock(QDateTime(kFev29, QTime(8, 0)));
            db::Transaction tx(db);
            FechaMesCaixa(db, 1, 1, 3, kFev29, 150, u"ANA"_s);
            // Raised after the closing is written but before the commit. Raised earlier, the other
            // workstation could get its entry in before the closing began. The pause then keeps
            // the transaction open long enough for the entry to run into it.
            fechando = true;
            QThread::msleep(400);
            tx.commit();
            return;
        }
        while (!fechando)
            QThread::msleep(5);
        try {
            // Against the closing of 31/01, the newest one committed so far, 15/02 would be a
            // valid date. The refusal therefore proves that the writer waited and read the new
            // closing.
            GravaLancamentoCaixa(db, LivroCaixa::movimento(3, u"1.01"_s, QDate(2024, 2, 15), 5,
                                                           u"C"_s));
        } catch (const Error &e) {
            recusa = e.message();
        }
    });
    EXPECT_EQ(recusa, u"A data do movimento deve ser maior que a data do último fechamento!"_s);
    EXPECT_EQ(f.movimentos(), 0);
    EXPECT_EQ(FechamentoPortador(f.db, 1, 1, 3)->data, kFev29);
}

namespace {

QString recusa(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

// The count includes the initialisation, so holder 3 starts with 2 and holder 4 with 0.
int fechamentos(LivroCaixa &f, int port)
{
    return f.db.scalar(u"SELECT COUNT(*) FROM CX_FECHAMENTO WHERE COD_PORT = ?"_s, {port}).toInt();
}

} // namespace

// The proposal: the month after the last closing, its end balance, or the balance carried.
TEST(LivroCaixaFechamento, ProposesTheNextMonthEnd)
{
    LivroCaixa f;
    f.fevereiro();
    // Moves the month's end balance away from the opening one: 150 + 30 - 10 - 20 + 5 = 155.
    // Without it both would be 150 and a mix-up would not show.
    f.lanca(3, u"1.01"_s, QDate(2024, 2, 20), 5, u"C"_s);
    const PropostaFechamento p = PropoeFechamentoCaixa(f.db, 1, 1, 3);
    EXPECT_EQ(p.d0, QDate(2024, 1, 31));
    EXPECT_DOUBLE_EQ(p.saldoUltimo, 150);
    EXPECT_EQ(p.d1, kFev29);
    EXPECT_DOUBLE_EQ(p.saldo, 155);
    // Initialised on 15/03, the bank is next closed at the end of April, not of March. Its credit
    // of 10 from 02/02 lies before the initialisation and must not be added to the 70.
    InicializaPortadorCaixa(f.db, 1, 1, 4, QDate(2024, 3, 15), 70, u"ANA"_s, QDate(2024, 3, 15));
    const PropostaFechamento vazio = PropoeFechamentoCaixa(f.db, 1, 1, 4);
    EXPECT_EQ(vazio.d1, QDate(2024, 4, 30));
    EXPECT_DOUBLE_EQ(vazio.saldo, 70);
    // The month without entries closes with the balance carried.
    f.db.setFixedClock(QDateTime(QDate(2024, 4, 30), QTime(9, 0)));
    FechaMesCaixa(f.db, 1, 1, 4, vazio.d1, vazio.saldo, u"ANA"_s);
    EXPECT_EQ(FechamentoPortador(f.db, 1, 1, 4)->data, QDate(2024, 4, 30));
    EXPECT_DOUBLE_EQ(FechamentoPortador(f.db, 1, 1, 4)->saldo, 70);
    // With its closings removed the bank counts as not initialised, and there is no month to
    // propose even though its credit of February is still stored.
    f.db.exec(u"DELETE FROM CX_FECHAMENTO WHERE COD_PORT = 4"_s);
    EXPECT_EQ(recusa([&] { PropoeFechamentoCaixa(f.db, 1, 1, 4); }),
              u"Nenhum lançamento encontrado!"_s);
}

// The checks of a closing's save, each on its own fixture.
TEST(LivroCaixaFechamento, SaveChecks)
{
    // The carriage return belongs to the message and is compared literally.
    const QString pendentes = u"Há lançamentos no Caixa e Bancos para este portador ainda não"
                              " Conciliados!\rPor favor, realize a Conciliação de todos os"
                              " lançamentos para finalizar o Fechamento do Exercício."_s;
    struct Caso {
        const char *nome;
        QDateTime relogio;
        int port;
        QDate data;
        QDate lancamento; // an entry not reconciled, when valid
        QString esperado;
    };
    const QDateTime dia29(kFev29, QTime(8, 0));
    // An unreconciled entry blocks the closing only if it lies after the last closing and not
    // after the new one: 10/02 blocks, while 31/01 and 01/03 do not. The first case stops one hour
    // before the closing day begins.
    const QList<Caso> casos{
        {"before the closing day", QDateTime(QDate(2024, 2, 28), QTime(23, 0)), 3, kFev29, {},
         u"Este fechamento só poderá ocorrer após 29/02/2024"_s},
        {"from the day's first moment on", dia29, 3, kFev29, {}, QString()},
        {"not after the last closing", dia29, 3, QDate(2024, 1, 31), {},
         u"A data do fechamento deve ser maior que a do último fechamento, dia 31/01/2024 !"_s},
        {"never initialised", dia29, 4, kFev29, {},
         u"Inicialização do portador não encontrada!"_s},
        {"an entry not reconciled", dia29, 3, kFev29, QDate(2024, 2, 10), pendentes},
        {"an entry on the last closing does not block", dia29, 3, kFev29, QDate(2024, 1, 31),
         QString()},
        {"an entry after the closing does not block", dia29, 3, kFev29, QDate(2024, 3, 1),
         QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh fixture per case, because an accepted closing adds a row that would change the
        // date rule for the cases after it.
        LivroCaixa f;
        f.db.setFixedClock(c.relogio);
        if (c.lancamento.isValid())
            f.lanca(c.port, u"1.01"_s, c.lancamento, 5, u"C"_s);
        const int antes = fechamentos(f, c.port);
        // The balance is stored as given: 12.5 is accepted although the book stands at 150, so
        // getting the figure right is up to the caller.
        EXPECT_EQ(recusa([&] { FechaMesCaixa(f.db, 1, 1, c.port, c.data, 12.5, u"ANA"_s); }),
                  c.esperado);
        // An accepted closing adds exactly one row and a refused one adds none.
        EXPECT_EQ(fechamentos(f, c.port), antes + (c.esperado.isEmpty() ? 1 : 0));
    }
}

// Reopening takes the newest row back, never the initialisation.
TEST(LivroCaixaFechamento, ReopeningAndInitialisation)
{
    LivroCaixa f;
    f.db.setFixedClock(QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    FechaMesCaixa(f.db, 1, 1, 3, kFev29, 150, u"ANA"_s);
    // The initialisation, the closing of January and the one just made. The steps below take them
    // back one at a time, so the starting number must be right.
    ASSERT_EQ(fechamentos(f, 3), 3);
    // The date returned is that of the closing now in force, not of the one removed.
    EXPECT_EQ(ReabreMesCaixa(f.db, 1, 1, 3), QDate(2024, 1, 31));
    EXPECT_EQ(fechamentos(f, 3), 2);
    EXPECT_EQ(FechamentoPortador(f.db, 1, 1, 3)->data, QDate(2024, 1, 31));
    // This takes back 31/01 and leaves just the initialisation of 31/12/2023, which the next call
    // must refuse to touch.
    ReabreMesCaixa(f.db, 1, 1, 3);
    EXPECT_EQ(recusa([&] { ReabreMesCaixa(f.db, 1, 1, 3); }),
              u"O primeiro fechamento não pode ser aberto!"_s);
    EXPECT_EQ(fechamentos(f, 3), 1);

    // Today is passed in as an argument. The fixed clock still says 01/03, yet 15/03 is accepted,
    // so the rule goes by the argument. Today itself is allowed and tomorrow is not.
    const QDate hoje(2024, 3, 15);
    EXPECT_EQ(recusa([&] {
                  InicializaPortadorCaixa(f.db, 1, 1, 4, hoje.addDays(1), 10, u"ANA"_s, hoje);
              }),
              u"A data não pode ser maior do que a data de hoje"_s);
    EXPECT_EQ(recusa([&] { InicializaPortadorCaixa(f.db, 1, 1, 4, hoje, 10, u"ANA"_s, hoje); }),
              QString());
    // The same call as the one just accepted: a holder can be initialised once, and the second try
    // must not add a row.
    EXPECT_EQ(recusa([&] { InicializaPortadorCaixa(f.db, 1, 1, 4, hoje, 10, u"ANA"_s, hoje); }),
              u"O portador selecionado já possui saldo inicial!"_s);
    EXPECT_EQ(fechamentos(f, 4), 1);
}

// The holder's password is stored as a hash of at most 8 characters; nothing typed keeps it.
TEST(LivroCaixaSenha, StoredAsHashOfAtMostEightCharacters)
{
    const PasswordHashLimits limites = passwordHashLimits();
    // The limits are global to the process and are lowered to the minimum so that hashing takes
    // little time. They have to be put back at the end, or later tests would run with them.
    setPasswordHashLimits(minimumPasswordHashLimits());
    const QString hash = SenhaPortadorParaGravar(u"abcd1234"_s, QString());
    EXPECT_NE(hash, u"abcd1234"_s);
    EXPECT_TRUE(verifyPassword(hash, u"abcd1234"_s));
    // The second argument is the hash stored so far. With nothing typed it comes back unchanged
    // rather than being hashed again.
    EXPECT_EQ(SenhaPortadorParaGravar(QString(), hash), hash);
    EXPECT_EQ(recusa([] { SenhaPortadorParaGravar(u"abcd12345"_s, QString()); }),
              u"O campo senha deve ter no máximo 8 caracteres!"_s);
    // A failed EXPECT does not leave the function, so the limits are restored even when a check
    // above fails.
    setPasswordHashLimits(limites);
}

// The statement lists and the closing read a holder's entries and closings by its key and dates,
// never the tables whole.
TEST(LivroCaixaSaldo, PlansReadTheHolderByItsKey)
{
    LivroCaixa f;
    f.fevereiro();
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    // Types 0, 5 and 3 are recorded and then type 0 without an end date, since that variant also
    // has to find the latest entry.
    for (int tipo : {0, 5, 3})
        f.saldo(tipo, kFev1, kFev29);
    f.saldo(0, kFev1, QDate());
    // The recorder is detached before the plans are examined, so the statements of the examination
    // itself are not added to the list.
    f.db.setStatementRecorder(nullptr);
    // The two cash tables are named in addition to the general list of large ones, so a full read
    // of either is reported too. Each one found gives its own failure with the table, plan line
    // and statement.
    for (const tarvo::testing::PlanScan &p : tarvo::testing::ScansOfBigTables(
             f.db, gravador.statements(),
             tarvo::testing::LargeTables() + QStringList{u"CX_MOVIMENTO"_s, u"CX_FECHAMENTO"_s}))
        ADD_FAILURE() << "reads " << p.table.toStdString() << " whole ("
                      << p.planLine.toStdString() << ")\n  " << p.sql.toStdString();
}

// The quick entries' wording: the closing's day named, and a holder never initialised refused.
TEST(LivroCaixaLancamento, QuickEntryDateRule)
{
    LivroCaixa f;
    // Runs one entry under the quick-entry rule and returns the refusal, or an empty string when
    // it was written. There is no counterpart, so only the holder's own closing counts.
    const auto rapido = [&](int port, const QDate &data) {
        return recusa([&] {
            GravaLancamentoCaixa(f.db, LivroCaixa::movimento(port, u"1.01"_s, data, 5, u"C"_s),
                                 std::nullopt, RegraDataLancamento::LancamentoRapido);
        });
    };
    EXPECT_EQ(rapido(3, QDate(2024, 1, 31)),
              u"A data do movimento deve ser maior que a data do último fechamento, dia 31/01/24 !"_s);
    // The quick rule insists on an initialised holder. Under the default rule the same bank takes
    // a mirror without any closing, as MirrorEntryAndBackPointers shows.
    EXPECT_EQ(rapido(4, kFev1), u"Inicialização do portador não encontrada!"_s);
    EXPECT_EQ(f.movimentos(), 0);
    EXPECT_EQ(rapido(3, kFev1), QString());
    EXPECT_EQ(f.movimentos(), 1);
}

// Changes and deletes refuse what the entry windows refuse, in the writer itself.
TEST(LivroCaixaLancamento, ChangeAndDeleteRefusals)
{
    LivroCaixa f;
    // Written with lanca() because the writer itself would refuse an entry on the closing day.
    const int fechado = f.lanca(3, u"1.01"_s, QDate(2024, 1, 31), 5, u"C"_s);
    const int integrado = f.lanca(3, u"1.01"_s, kFev1, 5, u"C"_s, u"A"_s);
    const int conciliado = f.lanca(3, u"1.01"_s, kFev1, 5, u"C"_s);
    f.db.exec(u"UPDATE CX_MOVIMENTO SET FLAG_CONCILIACAO = 'S' WHERE SEQ = ?"_s, {conciliado});
    // Differs from the reconciled entry only in the flag, so its accepted change further down
    // shows that the flag was the reason for the refusal.
    const int livre = f.lanca(3, u"1.01"_s, kFev1, 5, u"C"_s);
    const LancamentoGravado par = GravaLancamentoCaixa(
        f.db, LivroCaixa::movimento(3, u"2.01"_s, QDate(2024, 2, 20), 7, u"D"_s),
        ContrapartidaCaixa{4, u"1.01"_s});
    // The new values are valid in themselves, with a date after the closing. A refusal must
    // therefore come from the row already stored, such as the closed one dated 31/01.
    const MovimentoCaixa novo = LivroCaixa::movimento(3, u"2.01"_s, QDate(2024, 2, 3), 9, u"D"_s);
    struct Caso {
        const char *nome;
        int seq;
        QString alteracao, exclusao;
    };
    const QString fechadoMsg = u"A data do movimento deve ser maior que a data do último fechamento!"_s;
    const QList<Caso> casos{
        {"closed", fechado, fechadoMsg, fechadoMsg},
        {"integrated", integrado,
         u"Movimento integrado automaticamente, impossível a alteração do lançamento!\nProvidencie"
         " o cancelamento (estorno) da baixa CP ou CR"_s,
         u"Movimento integrado automaticamente, impossível a exclusão do lançamento !\nProvidencie"
         " o cancelamento (estorno) da baixa CP ou CR"_s},
        {"reconciled", conciliado,
         u"Movimento já conciliado, impossível a alteração do lançamento!"_s,
         u"Movimento já conciliado, impossível realizar a exclusão do lançamento!"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A refused change leaves the row as it was, so the deletion can be tried on the same SEQ.
        EXPECT_EQ(recusa([&] { AlteraLancamentoCaixa(f.db, 1, c.seq, novo); }), c.alteracao);
        EXPECT_EQ(recusa([&] { ExcluiLancamentoCaixa(f.db, 1, c.seq); }), c.exclusao);
    }
    EXPECT_EQ(recusa([&] { AlteraLancamentoCaixa(f.db, 1, par.seq, novo); }),
              u"Alteração do lançamento não permitida!\nPortador(Contra-Partida) vinculado no"
              " lançamento!"_s);
    EXPECT_EQ(recusa([&] { AlteraLancamentoCaixa(f.db, 1, livre, novo); }), QString());
    EXPECT_DOUBLE_EQ(
        f.db.scalar(u"SELECT VR_MOVIM FROM CX_MOVIMENTO WHERE SEQ = ?"_s, {livre}).toDouble(), 9);
    // A pair whose counterpart closed on its date stays whole; once open, both rows go.
    f.db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES"
              " (1, 1, 4, ?, 0)"_s,
              {QDate(2024, 2, 25)});
    // The box is closed only to 31/01, but the bank now to 25/02, after the pair's 20/02. The
    // deletion starts from the box's row and must still look at the counterpart's closing.
    EXPECT_EQ(recusa([&] { ExcluiLancamentoCaixa(f.db, 1, par.seq); }),
              u"Portador de contra-partida com fechamento executado.Impossível exclusão !\n"
              "Portador de contra-partida fechado !"_s);
    // Four rows from lanca() and two from the pair: nothing has been deleted yet.
    EXPECT_EQ(f.movimentos(), 6);
    f.db.exec(u"DELETE FROM CX_FECHAMENTO WHERE COD_PORT = 4"_s);
    // Deleting from the mirror's side removes the partner as well: 6 - 2 = 4.
    ExcluiLancamentoCaixa(f.db, 1, *par.seqContrapartida);
    EXPECT_EQ(f.movimentos(), 4);
}

// A posting parameter is unique per company, branch, document type and payment form.
TEST(LivroCaixaParametros, PostingParameterIsUnique)
{
    LivroCaixa f;
    // No codParam is given, so a save creates a parameter and returns its number. Setting it later
    // turns the same call into a change.
    ParametroLancamentoCaixa p{.codEmp = 1, .codFil = 1, .tipoDocto = u"NF"_s, .codFpg = 1,
                               .codPort = 3, .descricao = u"VENDAS"_s};
    const int primeiro = GravaParametroLancamentoCaixa(f.db, p, u"ANA"_s);
    p.tipoDocto = u"DP"_s;
    const int segundo = GravaParametroLancamentoCaixa(f.db, p, u"ANA"_s);
    EXPECT_EQ(segundo, primeiro + 1);
    p.tipoDocto = u"NF"_s;
    const QString duplicado = u"Já existe uma parametrização de lançamento para este tipo de"
                              " documento, filial e forma de pagamento. Operação cancelada"_s;
    EXPECT_EQ(recusa([&] { GravaParametroLancamentoCaixa(f.db, p, u"ANA"_s); }), duplicado);
    // Now the second parameter, stored for DP, is changed to NF and would collide with the first.
    // The check has to cover changes as well as new rows.
    p.codParam = segundo;
    EXPECT_EQ(recusa([&] { GravaParametroLancamentoCaixa(f.db, p, u"ANA"_s); }), duplicado);
    f.db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES"
              " (1, 2, 5, 'CAIXA 2')"_s);
    p.codFil = 2;
    // In branch 2 the key is free, so the uniqueness rule no longer applies and what is refused is
    // holder 3, which belongs to branch 1.
    EXPECT_EQ(recusa([&] { GravaParametroLancamentoCaixa(f.db, p, u"ANA"_s); }),
              u"O portador 3 não pertence à filial 2!"_s);
    p.codPort = 5;
    // The number returned is that of the parameter changed, and the total of 2 confirms that no
    // third row was added.
    EXPECT_EQ(GravaParametroLancamentoCaixa(f.db, p, u"ANA"_s), segundo);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CX_PARAMLANCTO"_s).toInt(), 2);
    // The key holds in the database itself.
    EXPECT_ANY_THROW(f.db.exec(u"INSERT INTO CX_PARAMLANCTO (COD_EMP, COD_PARAM, COD_FIL,"
                               " TIPO_DOCTO, COD_FPG, COD_PORT) VALUES (1, 9, 1, 'NF', 1, 3)"_s));
}
