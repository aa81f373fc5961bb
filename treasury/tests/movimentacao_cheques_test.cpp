/*
 * Exercises two treasury operations against a test database: moving received cheques between
 * situations in a marked batch, and writing off issued cheques by date. Each test builds a fixture
 * that seeds holders, closings, events and cheques, calls the functions under test, then reads
 * TS_CHEQUE and CX_MOVIMENTO back with plain SQL. A batch goes through a fixed order: marks are
 * written to the cheques, the marked ones are listed, and that list is applied, with a cash entry
 * when a holder is given. Refusals, induced write failures and two workstations competing for the
 * same cheques must each leave no partial result.
 */
#include "treasury/movimentacao_cheques.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "treasury/alineas.h"
#include "treasury/baixa_emitidos.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <atomic>
#include <functional>
#include <mutex>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// One day after holder 4's closing of 04/03/2026, so an entry dated today is the earliest that
// holder accepts.
const QDate kHoje(2026, 3, 5);

// Company 1 on 05/03/2026: cheques 1–3 of branch 1 available (10,00, 20,00 and 30,10), cheque 4
// of branch 2; company 2's cheque 1. The bank 4 closed on 04/03/2026 and the box 3 on
// 28/02/2026; the holder 5 never initialised. Event "1.01" (credit) and "2.01" (debit); current
// account 1; return reason 11.
struct Movimentacao {
    // Declared before db, because members are initialised in declaration order and db refers to
    // the database that t owns.
    TestDatabase t{{app::registerAppSchema, registerTreasurySchema}};
    db::Database &db = t.db();

    Movimentacao()
    {
        // Pins the clock that operations read when they take the date themselves instead of from
        // the caller, as a move to Disponível does.
        db.setFixedClock(QDateTime(kHoje, QTime(9, 0)));
        db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES"
                " (1, 1, 3, 'CAIXA'), (1, 1, 4, 'BANCO'), (1, 1, 5, 'NOVO')"_s);
        db.exec(u"INSERT INTO CX_GRUPO (COD_EMP, COD_FIL, COD_GRUPO, DESCRICAO, TIPO) VALUES"
                " (1, 1, 1, 'OPERACIONAL', 0)"_s);
        db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, COD_GRUPO, DESCRICAO,"
                " DEB_CRED) VALUES (1, 1, '1.01', 1, 'VENDAS', 'C'),"
                " (1, 1, '2.01', 1, 'DEPOSITOS', 'D')"_s);
        // An entry must be dated after its holder's last closing: for holder 4 05/03 passes and
        // 04/03 does not. Holder 5 gets no row here, which is what makes it count as never
        // initialised.
        db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES"
                " (1, 1, 4, ?, 0), (1, 1, 3, ?, 0)"_s,
                {QDate(2026, 3, 4).startOfDay(), QDate(2026, 2, 28).startOfDay()});
        db.exec(u"INSERT INTO TS_CONTACORRENTE (COD_EMP, COD_CC, COD_FIL, COD_BAN, AGENCIA,"
                " CONTACORRENTE) VALUES (1, 1, 1, '001', '1234', '5678')"_s);
        GravaAlinea(db, {11, u"SEM FUNDOS"_s}, true);
        cheque(1, 1, 1, 10.0);
        cheque(1, 2, 1, 20.0);
        cheque(1, 3, 1, 30.1);
        cheque(1, 4, 2, 40.0);
        // Repeats id 1 under another company, so a statement that filters on CHEQUE_ID alone would
        // touch this row too and be noticed.
        cheque(2, 1, 1, 50.0);
    }

    // Inserts a received cheque (EMITIDO 'N') with STATUS '0', bank 237. The id also serves as the
    // day of March in DATA_PAGTO, so it must lie between 1 and 31: cheque 2 is payable on
    // 02/03/2026 and gets number 102.
    void cheque(int emp, int id, int fil, double valor)
    {
        db.exec(u"INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, COD_FIL, COD_BAN, AGENCIA,"
                " CONTA_CORRENTE, NUM_CHEQ, VALOR_CHEQ, DATA_PAGTO, DATA_MOVTO, STATUS, EMITIDO)"
                " VALUES (?, ?, ?, '237', '20', '777', ?, ?, ?, ?, '0', 'N')"_s,
                {id, emp, fil, QString::number(100 + id), valor,
                 QDate(2026, 3, id).startOfDay(), QDate(2026, 3, 1).startOfDay()});
    }

    // Ids repeat between companies, so the company is part of the key. It defaults to 1, the
    // company most checks are about.
    QString status(int id, int emp = 1)
    {
        return db.scalar(u"SELECT STATUS FROM TS_CHEQUE WHERE COD_EMP = ? AND CHEQUE_ID = ?"_s,
                         {emp, id})
            .toString();
    }

    // Counts entries over all companies and branches. The fixtures insert none, so the result is
    // exactly what the operations under test have written.
    int entradas() { return db.scalar(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s).toInt(); }

    // Keeps the order of the list, so comparing the result with a literal checks the sort order as
    // well as the membership.
    QList<int> ids(const QList<ChequeMovimentacao> &l)
    {
        QList<int> out;
        for (const ChequeMovimentacao &c : l)
            out << c.chequeId;
        return out;
    }

    // Cheques 1–3 in the batch, from Disponível.
    MovimentacaoCheques deposito(const QDate &data)
    {
        // The marks must be written before ChequesSelecionados runs below, since it lists the
        // cheques that are marked in the database. The returned batch is a snapshot: it keeps
        // naming these cheques after their status has changed. Its caixa stays empty, so no cash
        // entry is written unless the test sets one.
        MarcaCheques(db, 1, SituacaoCheque::Disponivel, {1, 2, 3});
        MovimentacaoCheques m;
        m.company = 1;
        m.codFil = 1;
        m.origem = SituacaoCheque::Disponivel;
        m.destino = SituacaoCheque::Depositado;
        m.data = data;
        m.codCc = 1;
        m.usuario = u"ANA"_s;
        m.selecionados = ChequesSelecionados(db, 1);
        return m;
    }
};

// Runs f and returns the message of the Error it threw. When nothing is thrown the result is a
// null string, which cannot equal an expected message, so an operation that wrongly succeeds fails
// the comparison. Exceptions of other types pass through to the test.
QString recusa(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// The origin list is the company's branch's cheques of that situation; marks move them into the
// batch, and back either to the chosen origin or to where each came from.
TEST(MovimentacaoCheques, MarksMoveChequesIntoTheBatchAndBack)
{
    Movimentacao f;
    const FiltroOrigemCheques origem{.company = 1, .codFil = 1};
    // Cheque 4 is left out by its branch and company 2's cheque 1 by its company.
    EXPECT_EQ(f.ids(ChequesOrigem(f.db, origem)), (QList<int>{1, 2, 3}));
    FiltroOrigemCheques porData = origem;
    // Matches cheque 2 alone, because the fixture makes the day of DATA_PAGTO equal to the id.
    porData.dataPagto = QDate(2026, 3, 2);
    EXPECT_EQ(f.ids(ChequesOrigem(f.db, porData)), QList<int>{2});
    FiltroOrigemCheques porBanco = origem;
    porBanco.banco = u" 341 "_s;
    EXPECT_TRUE(ChequesOrigem(f.db, porBanco).isEmpty());

    // The result is the number of cheques that took the mark. Marked cheques leave the origin
    // list, so cheque 2 remains there while 1 and 3 make up the batch, 10,00 + 30,10 = 40,10.
    EXPECT_EQ(MarcaCheques(f.db, 1, SituacaoCheque::Disponivel, {1, 3}), 2);
    EXPECT_EQ(f.ids(ChequesOrigem(f.db, origem)), QList<int>{2});
    const QList<ChequeMovimentacao> lote = ChequesSelecionados(f.db, 1);
    EXPECT_EQ(f.ids(lote), (QList<int>{1, 3}));
    EXPECT_DOUBLE_EQ(TotalCheques(lote), 40.1);
    EXPECT_EQ(f.status(1, 2), u"0"_s) << "another company's cheque of the same id";
    // A cheque no longer in the origin's situation takes no mark.
    EXPECT_EQ(MarcaCheques(f.db, 1, SituacaoCheque::Depositado, {2}), 0);
    EXPECT_EQ(f.status(2), u"0"_s);

    // With no origin chosen each goes back where its mark says, never to a blank status.
    f.db.exec(u"UPDATE TS_CHEQUE SET STATUS = '9' WHERE COD_EMP = 1 AND CHEQUE_ID = 3"_s);
    EXPECT_EQ(DesmarcaCheques(f.db, 1, std::nullopt, {1, 3}), 2);
    EXPECT_EQ(f.status(1), u"0"_s);
    EXPECT_EQ(f.status(3), u"4"_s);
    // With an origin chosen, to that origin.
    MarcaCheques(f.db, 1, SituacaoCheque::Disponivel, {1});
    // Cheque 2 carries no mark, so the count is 1 and its status stays '0', although it was named
    // in the call.
    EXPECT_EQ(DesmarcaCheques(f.db, 1, SituacaoCheque::Programado, {1, 2}), 1);
    EXPECT_EQ(f.status(1), u"3"_s);
    EXPECT_EQ(f.status(2), u"0"_s);
}

// What is refused before the question, and writes nothing.
TEST(MovimentacaoCheques, RefusalsWriteNothing)
{
    // One refusal: muda spoils a batch that is otherwise valid, and mensagem is the exact text
    // expected from it. nome only labels the failure output.
    struct Caso {
        const char *nome;
        std::function<void(MovimentacaoCheques &)> muda;
        QString mensagem;
    };
    const QList<Caso> casos{
        {"return without a reason",
         [](MovimentacaoCheques &m) { m.destino = SituacaoCheque::Devolvido; },
         u"Alínea da Devolução não selecionada!"_s},
        {"deposit without a date", [](MovimentacaoCheques &m) { m.data = QDate(); },
         u"Data para depósito não foi selecionada!"_s},
        {"scheduled without an account",
         [](MovimentacaoCheques &m) {
             m.destino = SituacaoCheque::Programado;
             m.codCc = 0;
         },
         u"Conta Corrente para Depósito Programado não selecionada!"_s},
        {"empty batch", [](MovimentacaoCheques &m) { m.selecionados.clear(); },
         u"Não há nenhum cheque selecionado para depósito!"_s},
        {"holder never initialised",
         [](MovimentacaoCheques &m) { m.caixa = LancamentoCheques{5, u"2.01"_s, 0, {}}; },
         u"Inicialização do portador não encontrada!"_s},
        {"dated on the holder's last closing",
         [](MovimentacaoCheques &m) {
             // Equal to holder 4's closing date, the boundary case: the date has to be later, not
             // merely the same.
             m.data = QDate(2026, 3, 4);
             m.caixa = LancamentoCheques{4, u"2.01"_s, 0, {}};
         },
         u"A data do movimento deve ser maior que a data do último fechamento!"_s},
        {"Disponível takes the server's date, after the closing: no account",
         [](MovimentacaoCheques &m) {
             m.destino = SituacaoCheque::Disponivel;
             // This date lies before holder 4's closing, yet the refusal expected is the one for
             // the missing account. The date checked is the clock's 05/03/2026, and an account of
             // blanks counts as not filled in.
             m.data = QDate(2020, 1, 1);
             m.caixa = LancamentoCheques{4, u" "_s, 0, {}};
         },
         u"Conta de integração Caixa e Bancos deve ser preenchida !"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh database for each case, so the marks and entries of one cannot influence the
        // next.
        Movimentacao f;
        MovimentacaoCheques m = f.deposito(QDate(2026, 3, 5));
        c.muda(m);
        // The check made ahead of the question and the operation itself must give the same
        // message, so a caller that skips the first is still refused. Afterwards cheque 1 still
        // holds its mark '6': a refusal does not undo the selection.
        EXPECT_EQ(RecusaMovimentacao(f.db, m), c.mensagem);
        EXPECT_EQ(recusa([&] { AplicaMovimentacaoCheques(f.db, m); }), c.mensagem);
        EXPECT_EQ(f.entradas(), 0);
        EXPECT_EQ(f.status(1), u"6"_s);
    }
}

// A deposit a day after the bank's closing with a counterpart: two entries pointing at each
// other, opposite directions, integration 2, the batch's total; the cheques deposited.
TEST(MovimentacaoCheques, DepositWritesThePairAndTheCheques)
{
    Movimentacao f;
    MovimentacaoCheques m = f.deposito(QDate(2026, 3, 5));
    // Holder 4, debit event "2.01", counterpart holder 3 and the history text. A counterpart of 0
    // gives a single entry instead of a pair.
    m.caixa = LancamentoCheques{4, u"2.01"_s, 3, u"DEPOSITO"_s};
    const ResultadoMovimentacao r = AplicaMovimentacaoCheques(f.db, m);
    EXPECT_EQ(r.cheques, 3);
    EXPECT_DOUBLE_EQ(r.total, 60.1);
    // Stops the test here if either optional is empty, because both are dereferenced further down.
    ASSERT_TRUE(r.lancamento && r.lancamento->seqContrapartida);
    // Sorting by holder in descending order makes the bank's entry (4) the first row and the box's
    // (3) the second. The bank's carries the event's own direction, D, and the counterpart gets
    // the opposite, C.
    QSqlQuery q = f.db.exec(u"SELECT SEQ, COD_PORT, DEB_CRED, VR_MOVIM, TIPO_INTEGRACAO,"
                            " SEQ_LANC_CONTPART, COD_PORT_CONTPART, DATA, HISTORICO, TIPO_MOVTO"
                            " FROM CX_MOVIMENTO ORDER BY COD_PORT DESC"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toInt(), 4);
    EXPECT_EQ(q.value(2).toString(), u"D"_s);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 60.1);
    EXPECT_EQ(q.value(4).toInt(), 2);
    // Each row holds the other's SEQ, checked against the numbers returned by the operation, so
    // the link is verified from both sides.
    EXPECT_EQ(q.value(5).toInt(), *r.lancamento->seqContrapartida);
    EXPECT_EQ(q.value(6).toInt(), 3);
    EXPECT_EQ(q.value(7).toDateTime().date(), QDate(2026, 3, 5));
    EXPECT_EQ(q.value(8).toString(), u"DEPOSITO"_s);
    EXPECT_EQ(q.value(9).toString(), u"A"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toInt(), 3);
    EXPECT_EQ(q.value(2).toString(), u"C"_s);
    EXPECT_EQ(q.value(4).toInt(), 2);
    EXPECT_EQ(q.value(5).toInt(), r.lancamento->seq);
    EXPECT_FALSE(q.next());
    QSqlQuery c = f.db.exec(u"SELECT STATUS, DEP_DATA, DEP_COD_CC, DEP_USUARIO FROM TS_CHEQUE"
                            " WHERE COD_EMP = 1 AND CHEQUE_ID = 2"_s);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(0).toString(), u"2"_s);
    EXPECT_EQ(c.value(1).toDateTime().date(), QDate(2026, 3, 5));
    EXPECT_EQ(c.value(2).toInt(), 1);
    EXPECT_EQ(c.value(3).toString(), u"ANA"_s);
    // Only one row was fetched, so the query is still active. It is closed before the same
    // connection goes on to write.
    c.finish();

    // Back to Disponível without a holder: no entry, the deposit's columns kept.
    MarcaCheques(f.db, 1, SituacaoCheque::Depositado, {2});
    // Carries no date, account or user, and is accepted all the same, since a move to Disponível
    // does not ask for them.
    MovimentacaoCheques volta;
    volta.company = 1;
    volta.codFil = 1;
    volta.origem = SituacaoCheque::Depositado;
    volta.destino = SituacaoCheque::Disponivel;
    volta.selecionados = ChequesSelecionados(f.db, 1);
    EXPECT_EQ(AplicaMovimentacaoCheques(f.db, volta).cheques, 1);
    // Still the two entries of the deposit: without a holder the cheques move and the cash side is
    // untouched.
    EXPECT_EQ(f.entradas(), 2);
    QSqlQuery d = f.db.exec(u"SELECT STATUS, DEP_DATA, DEP_COD_CC FROM TS_CHEQUE WHERE"
                            " COD_EMP = 1 AND CHEQUE_ID = 2"_s);
    ASSERT_TRUE(d.next());
    EXPECT_EQ(d.value(0).toString(), u"0"_s);
    EXPECT_EQ(d.value(1).toDateTime().date(), QDate(2026, 3, 5));
    EXPECT_EQ(d.value(2).toInt(), 1);
}

// A return stamps the reason; a failure on the third cheque leaves the batch marked, no entry.
TEST(MovimentacaoCheques, OneTransactionForTheWholeBatch)
{
    Movimentacao f;
    MovimentacaoCheques m = f.deposito(QDate(2026, 3, 5));
    m.destino = SituacaoCheque::Devolvido;
    m.codAlinea = 11;
    m.caixa = LancamentoCheques{4, u"2.01"_s, 0, {}};
    {
        // Makes the update of cheque 3 fail while this object lives. The inner block ends it, so
        // the same batch can be applied normally afterwards.
        tarvo::testing::FalhaAoGravar falha(f.db, u"TS_CHEQUE"_s, u"disco cheio"_s,
                                            tarvo::testing::FalhaAoGravar::Altera,
                                            u"NEW.CHEQUE_ID = 3"_s);
        EXPECT_THROW(AplicaMovimentacaoCheques(f.db, m), std::exception);
    }
    EXPECT_EQ(f.entradas(), 0);
    // Cheques 1 and 2 must be back to '6' as well, not just the one whose update failed. With the
    // marks intact, the unchanged batch can be retried, as the next call does.
    for (int id : {1, 2, 3})
        EXPECT_EQ(f.status(id), u"6"_s) << id;
    EXPECT_EQ(AplicaMovimentacaoCheques(f.db, m).cheques, 3);
    EXPECT_EQ(f.entradas(), 1);
    EXPECT_EQ(f.db.scalar(u"SELECT DEV_ALINEA FROM TS_CHEQUE WHERE COD_EMP = 1 AND"
                          " CHEQUE_ID = 1"_s)
                  .toInt(),
              11);
    // Applying the same batch again, as another desk still listing it would.
    EXPECT_EQ(recusa([&] { AplicaMovimentacaoCheques(f.db, m); }),
              u"Um ou mais cheques da seleção foram movimentados por outro usuário. Nada foi"
              " gravado."_s);
    EXPECT_EQ(f.entradas(), 1);
}

// Two workstations applying one listed batch: the cheques move once, one entry is written, the
// other desk is told.
TEST(MovimentacaoCheques, TwoWorkstationsApplyingOneBatch)
{
    Movimentacao f;
    MovimentacaoCheques m = f.deposito(QDate(2026, 3, 5));
    m.caixa = LancamentoCheques{4, u"2.01"_s, 0, {}};
    std::atomic<int> aplicados{0};
    std::mutex mx;
    QStringList recusas;
    // Both desks apply the same batch, listed before either started, so the one that comes second
    // holds a list that is already out of date.
    tarvo::testing::onTwoWorkstations(f.t, u"movimentacao"_s, [&](int, db::Database &db) {
        // Each workstation works through its own Database object, so the clock fixed on the
        // fixture's connection has to be set again here.
        db.setFixedClock(QDateTime(kHoje, QTime(9, 0)));
        try {
            AplicaMovimentacaoCheques(db, m);
            ++aplicados;
        } catch (const Error &e) {
            // The callback may run on both workstations at once and QStringList is not
            // thread-safe, hence the lock. The success counter is atomic for the same reason.
            std::lock_guard<std::mutex> l(mx);
            recusas << e.message();
        }
    });
    EXPECT_EQ(aplicados.load(), 1);
    // Comparing the whole list proves that exactly one desk was refused and that it got this
    // message, not a database error.
    EXPECT_EQ(recusas, QStringList{u"Um ou mais cheques da seleção foram movimentados por outro"
                                   " usuário. Nada foi gravado."_s});
    EXPECT_EQ(f.entradas(), 1);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TS_CHEQUE WHERE STATUS = '2'"_s).toInt(), 3);
}

namespace {

// Branch 2 of company 1 with its bank holder 6 closed on 28/02/2026 and its debit event "2.02";
// cheques 10–12 issued from its account 341/0001/999, 13 from another account, 14 written off.
struct Emitidos : Movimentacao {
    Emitidos()
    {
        db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES"
                " (1, 2, 6, 'BANCO 2')"_s);
        db.exec(u"INSERT INTO CX_GRUPO (COD_EMP, COD_FIL, COD_GRUPO, DESCRICAO, TIPO) VALUES"
                " (1, 2, 1, 'OPERACIONAL', 0)"_s);
        db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, COD_GRUPO, DESCRICAO,"
                " DEB_CRED) VALUES (1, 2, '2.02', 1, 'CHEQUES EMITIDOS', 'D')"_s);
        db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES"
                " (1, 2, 6, ?, 0)"_s,
                {QDate(2026, 2, 28).startOfDay()});
        // Amounts derive from the id, id × 1,5, so each entry can be traced to its cheque: 10
        // gives 15,00 and 12 gives 18,00. Cheque 13 gets account 888 and so falls outside the
        // account listed by abertos().
        for (int id : {10, 11, 12, 13, 14})
            db.exec(u"INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, COD_FIL, COD_BAN, AGENCIA,"
                    " CONTA_CORRENTE, NUM_CHEQ, VALOR_CHEQ, DATA_PAGTO, STATUS, EMITIDO)"
                    " VALUES (?, 1, 2, '341', '0001', ?, ?, ?, ?, '1', 'S')"_s,
                    {id, id == 13 ? u"888"_s : u"999"_s, QString::number(id), id * 1.5,
                     QDate(2026, 3, 1).startOfDay()});
        db.exec(u"UPDATE TS_CHEQUE SET DT_BAIXA = ? WHERE CHEQUE_ID = 14"_s,
                {QDate(2026, 3, 2).startOfDay()});
    }

    // Lists what is still open for account 341/0001/999. Cheque 13 is excluded by its account and
    // 14 by its DT_BAIXA, so the untouched fixture gives 10, 11 and 12.
    QList<int> abertos()
    {
        QList<int> out;
        for (const ChequeEmitido &c :
             ChequesEmitidosAbertos(db, 1, 2, u"341"_s, u"0001"_s, u"999"_s))
            out << c.chequeId;
        return out;
    }

    // Writes off cheques 10 and 12 on different days, both after holder 6's closing of 28/02/2026,
    // and leaves 11 open as the control. An empty caixa means that only the dates are recorded.
    BaixaEmitidos baixa(std::optional<LancamentoCheques> caixa)
    {
        return {.company = 1,
                .codFil = 2,
                .usuario = u"ANA"_s,
                .nomeUsuario = u"ANA MARIA"_s,
                .baixas = {{10, QDate(2026, 3, 3)}, {12, QDate(2026, 3, 4)}},
                .caixa = caixa};
    }
};

} // namespace

// Three open cheques, two given a date: two entries in the chosen branch, each with its
// cheque's amount and date; the third stays listed.
TEST(BaixaEmitidos, EachDatedChequeGetsItsEntryInTheChosenBranch)
{
    Emitidos f;
    EXPECT_EQ(f.abertos(), (QList<int>{10, 11, 12}));
    EXPECT_EQ(BaixaChequesEmitidos(f.db, f.baixa(LancamentoCheques{6, u"2.02"_s, 0, u"BAIXA"_s})),
              2);
    // Sorted by date to line up with esperados. There is one entry per cheque here, unlike the
    // batch deposit, which posts a single total.
    QSqlQuery q = f.db.exec(u"SELECT COD_FIL, COD_PORT, VR_MOVIM, DATA, TIPO_INTEGRACAO,"
                            " DEB_CRED, USUARIO_CAD FROM CX_MOVIMENTO ORDER BY DATA"_s);
    const QList<std::pair<double, QDate>> esperados{{15.0, QDate(2026, 3, 3)},
                                                    {18.0, QDate(2026, 3, 4)}};
    for (const auto &[valor, data] : esperados) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 2);
        EXPECT_EQ(q.value(1).toInt(), 6);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), valor);
        EXPECT_EQ(q.value(3).toDateTime().date(), data);
        // Integration 3 marks entries that come from a write-off, where the batch movements use 2.
        EXPECT_EQ(q.value(4).toInt(), 3);
        EXPECT_EQ(q.value(5).toString(), u"D"_s);
        EXPECT_EQ(q.value(6).toString(), u"ANA MARIA"_s);
    }
    EXPECT_FALSE(q.next());
    EXPECT_EQ(f.abertos(), QList<int>{11});
    // The cheque stores the login, usuario, while the cash entry above stores the full name,
    // nomeUsuario.
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_BAIXA FROM TS_CHEQUE WHERE CHEQUE_ID = 12"_s).toString(),
              u"ANA"_s);
    // The same run again, as a second desk would send it: refused whole.
    EXPECT_EQ(recusa([&] { BaixaChequesEmitidos(f.db, f.baixa(std::nullopt)); }),
              u"Um ou mais cheques já foram baixados por outro usuário. Nada foi gravado."_s);
}

// Without a holder the dates alone; a date on the holder's closing refuses the whole run.
TEST(BaixaEmitidos, WithoutAHolderOnlyTheDatesAndClosedDatesRefused)
{
    Emitidos f;
    BaixaEmitidos fechada = f.baixa(LancamentoCheques{6, u"2.02"_s, 0, {}});
    // Only the second date falls on the closing. Cheque 10 with its valid 03/03 must stay open
    // too, which shows that the run is refused as a unit.
    fechada.baixas[1].dtBaixa = QDate(2026, 2, 28);
    EXPECT_EQ(recusa([&] { BaixaChequesEmitidos(f.db, fechada); }),
              u"A data do movimento deve ser maior que a data do último fechamento!"_s);
    EXPECT_EQ(f.abertos(), (QList<int>{10, 11, 12}));
    EXPECT_EQ(BaixaChequesEmitidos(f.db, f.baixa(std::nullopt)), 2);
    EXPECT_EQ(f.entradas(), 0);
    EXPECT_EQ(f.abertos(), QList<int>{11});
    // A failure on the second cheque leaves every cheque open and no entry.
    Emitidos g;
    // Uses a second fixture because cheques 10 and 12 are already written off in the first. The
    // failure is tied to cheque 12, the last of the run, so any date or entry written earlier for
    // cheque 10 has to be rolled back.
    tarvo::testing::FalhaAoGravar falha(g.db, u"TS_CHEQUE"_s, u"disco cheio"_s,
                                        tarvo::testing::FalhaAoGravar::Altera,
                                        u"NEW.CHEQUE_ID = 12"_s);
    EXPECT_THROW(BaixaChequesEmitidos(g.db, g.baixa(LancamentoCheques{6, u"2.02"_s, 0, {}})),
                 std::exception);
    falha.encerra();
    EXPECT_EQ(g.entradas(), 0);
    EXPECT_EQ(g.abertos(), (QList<int>{10, 11, 12}));
}

// Two workstations writing off the same cheques: the dates and entries are written once, the
// other desk is told.
TEST(BaixaEmitidos, TwoWorkstationsWritingOffTheSameCheques)
{
    Emitidos f;
    const BaixaEmitidos b = f.baixa(LancamentoCheques{6, u"2.02"_s, 0, {}});
    std::atomic<int> baixas{0};
    std::mutex mx;
    QStringList recusas;
    // Both desks send the same run for cheques 10 and 12. One succeeds and writes two entries, one
    // per cheque; a second success would show up as four.
    tarvo::testing::onTwoWorkstations(f.t, u"baixa emitidos"_s, [&](int, db::Database &db) {
        db.setFixedClock(QDateTime(kHoje, QTime(9, 0)));
        try {
            BaixaChequesEmitidos(db, b);
            ++baixas;
        } catch (const Error &e) {
            std::lock_guard<std::mutex> l(mx);
            recusas << e.message();
        }
    });
    EXPECT_EQ(baixas.load(), 1);
    EXPECT_EQ(recusas, QStringList{u"Um ou mais cheques já foram baixados por outro usuário. Nada"
                                   " foi gravado."_s});
    EXPECT_EQ(f.entradas(), 2);
    // Cheque 11 was in neither desk's run and stays open.
    EXPECT_EQ(f.abertos(), QList<int>{11});
}
