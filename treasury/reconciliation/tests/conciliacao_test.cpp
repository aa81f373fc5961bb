#include "treasury/reconciliation/conciliacao.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "treasury/leitor_ofx.h"
#include "treasury/treasury_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <mutex>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace tarvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Holder 5 of company 1, branch 1: entries 1 and 2 (100,00 credit each, 3 already reconciled
// in batch 7) and statement lines 11 and 12, both identified "T1", and 13 of holder 6.
struct Lotes {
    TestDatabase t{{app::registerAppSchema, registerTreasurySchema}};
    db::Database &db = t.db();

    Lotes()
    {
        for (int seq : {1, 2, 3})
            db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA,"
                    " VR_MOVIM, DEB_CRED, TIPO_MOVTO, HISTORICO, FLAG_CONCILIACAO, ID_CONC)"
                    " VALUES (?, 1, 1, 5, '1.01', ?, 100, 'C', 'N', 'H', ?, ?)"_s,
                    {seq, QDate(2024, 3, 4).startOfDay(), seq == 3 ? u"S"_s : u"N"_s,
                     seq == 3 ? QVariant(7) : QVariant()});
        db.exec(u"INSERT INTO CX_CONCILIACAO (ID_CONC, USUARIO_CONC) VALUES (7, 'ANA')"_s);
        db.exec(u"INSERT INTO CX_EXTRATO (SEQ_EXT, COD_EMP, COD_FIL, COD_PORT, ID_TRANS,"
                " VALOR_TRANS, DEB_CRED) VALUES (11, 1, 1, 5, 'T1', '100.00', 'C'),"
                " (12, 1, 1, 5, 'T1', '100.00', 'C'), (13, 1, 1, 6, 'T9', '5', 'C')"_s);
    }

    LoteConciliacao lote(QList<qint64> lancamentos, QList<qint64> transacoes)
    {
        return {1, 1, 5, std::move(lancamentos), std::move(transacoes), u"BRUNO"_s};
    }

    // "flag/id" of the rows of `tabela` in key order.
    QStringList marcas(const QString &tabela, const QString &chave, const QString &flag)
    {
        QStringList r;
        QSqlQuery q = db.exec(
            u"SELECT COALESCE(%1, 'N'), ID_CONC FROM %2 ORDER BY %3"_s.arg(flag, tabela, chave));
        while (q.next())
            r << q.value(0).toString() + u'/' +
                     (q.value(1).isNull() ? QString() : q.value(1).toString());
        return r;
    }
    QStringList lancamentos() { return marcas(u"CX_MOVIMENTO"_s, u"SEQ"_s, u"FLAG_CONCILIACAO"_s); }
    QStringList linhas() { return marcas(u"CX_EXTRATO"_s, u"SEQ_EXT"_s, u"FLAG"_s); }
    int lotes() { return db.scalar(u"SELECT COUNT(*) FROM CX_CONCILIACAO"_s).toInt(); }
};

QString recusa(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

} // namespace

// A batch of two entries and one line: numbered above the table's numbers, with its user and
// time; each row marked by its own key, so the other line of the same identifier stays open.
TEST(GravaConciliacao, MarksEachRowByItsKey)
{
    Lotes f;
    const qint64 id = GravaConciliacao(f.db, f.lote({2, 1}, {11}));
    EXPECT_EQ(id, 8);
    EXPECT_EQ(f.lancamentos(), (QStringList{u"S/8"_s, u"S/8"_s, u"S/7"_s}));
    EXPECT_EQ(f.linhas(), (QStringList{u"S/8"_s, u"N/"_s, u"N/"_s}));
    QSqlQuery q =
        f.db.exec(u"SELECT USUARIO_CONC, DT_HR_CONC FROM CX_CONCILIACAO WHERE ID_CONC = 8"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"BRUNO"_s);
    EXPECT_TRUE(q.value(1).toDateTime().isValid());
    q.finish();
    EXPECT_EQ(GravaConciliacao(f.db, f.lote({}, {12})), 9);
    EXPECT_EQ(f.linhas(), (QStringList{u"S/8"_s, u"S/9"_s, u"N/"_s}));
}

// Every row is checked before anything is written: a reconciled entry, another holder's line or
// an empty batch records nothing.
TEST(GravaConciliacao, ARefusedBatchWritesNothing)
{
    Lotes f;
    const struct {
        QList<qint64> lancamentos, transacoes;
        QString mensagem;
    } casos[] = {
        {{1, 3}, {11}, u"O lançamento 3 já está conciliado!"_s},
        {{1}, {11, 13}, u"A transação 13 do extrato não pertence ao portador 5!"_s},
        {{9}, {}, u"O lançamento 9 não pertence ao portador 5!"_s},
        {{}, {}, u"Nenhum lançamento ou transação selecionado para conciliar!"_s},
    };
    for (const auto &c : casos)
        EXPECT_EQ(recusa([&] { GravaConciliacao(f.db, f.lote(c.lancamentos, c.transacoes)); }),
                  c.mensagem);
    EXPECT_EQ(f.lotes(), 1);
    EXPECT_EQ(f.lancamentos(), (QStringList{u"N/"_s, u"N/"_s, u"S/7"_s}));
    EXPECT_EQ(f.linhas(), (QStringList{u"N/"_s, u"N/"_s, u"N/"_s}));
    GravaConciliacao(f.db, f.lote({}, {12}));
    EXPECT_EQ(recusa([&] { GravaConciliacao(f.db, f.lote({1}, {12})); }),
              u"A transação T1 do extrato já está conciliada!"_s);
}

// Two workstations recording batches at once get two numbers; one of two batches of the same
// line is refused.
TEST(GravaConciliacao, TwoConnectionsGetTwoNumbers)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Lotes f;
    std::mutex trava;
    QList<qint64> numeros;
    onTwoWorkstations(f.t, u"conciliacao"_s, [&](int estacao, db::Database &db) {
        const qint64 id = GravaConciliacao(db, f.lote({estacao + 1}, {estacao + 11}));
        std::lock_guard g(trava);
        numeros << id;
    });
    std::sort(numeros.begin(), numeros.end());
    EXPECT_EQ(numeros, (QList<qint64>{8, 9}));

    Lotes g;
    QStringList recusas;
    onTwoWorkstations(g.t, u"conciliacao"_s, [&](int estacao, db::Database &db) {
        const QString m = recusa([&] { GravaConciliacao(db, g.lote({estacao + 1}, {11})); });
        std::lock_guard l(trava);
        recusas << m;
    });
    recusas.sort();
    EXPECT_EQ(recusas,
              (QStringList{QString(), u"A transação T1 do extrato já está conciliada!"_s}));
    EXPECT_EQ(g.lotes(), 2);
}

// Ticked totals: a debit entry of 200 (listed -200) and its line "-200.00" both total -200;
// unticking both hides the group again, exactly.
TEST(TotaisSelecionados, TickAndUntick)
{
    std::int64_t linha = 0;
    ASSERT_TRUE(ValorOFX(u"-200.00"_s, linha));
    TotaisSelecionados t;
    EXPECT_FALSE(t.visivel());
    t.marcaLancamento(-2000000, true);
    t.marcaTransacao(linha, true);
    EXPECT_EQ(t.lancamentos, -2000000);
    EXPECT_EQ(t.transacoes, -2000000);
    EXPECT_TRUE(t.visivel());
    t.marcaLancamento(-2000000, false);
    EXPECT_TRUE(t.visivel());
    t.marcaTransacao(linha, false);
    EXPECT_FALSE(t.visivel());
}

namespace {

// Holder 5 closed on 29/02/2024: two credit entries (21, 22) and two lines (31, 32) of 100,00
// on 04/03, an entry of 100,00 a day later (24), and a debit pair of 50,00 on the closing day.
struct Automatica {
    TestDatabase t{{app::registerAppSchema, registerTreasurySchema}};
    db::Database &db = t.db();
    const FiltroConciliacao filtro{1, 1, 5, QString()};

    Automatica()
    {
        const QDateTime dia = QDate(2024, 3, 4).startOfDay();
        const QDateTime fechamento = QDate(2024, 2, 29).startOfDay();
        db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES"
                " (1, 1, 5, ?, 0)"_s,
                {QDate(2024, 2, 29)});
        db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA,"
                " VR_MOVIM, DEB_CRED, TIPO_MOVTO, HISTORICO, FLAG_CONCILIACAO) VALUES"
                " (21, 1, 1, 5, '1.01', ?, 100, 'C', 'A', 'H', 'N'),"
                " (22, 1, 1, 5, '1.01', ?, 100, 'C', 'A', 'H', 'N'),"
                " (24, 1, 1, 5, '1.01', ?, 100, 'C', 'A', 'H', 'N'),"
                " (23, 1, 1, 5, '2.01', ?, 50, 'D', 'A', 'H', 'N')"_s,
                {dia, dia, dia.addDays(1), fechamento});
        db.exec(u"INSERT INTO CX_EXTRATO (SEQ_EXT, COD_EMP, COD_FIL, COD_PORT, ID_TRANS,"
                " VALOR_TRANS, VR_TRANS, DEB_CRED, DT_TRANSACAO, FLAG) VALUES"
                " (31, 1, 1, 5, 'A1', '100.00', 100, 'C', ?, 'N'),"
                " (32, 1, 1, 5, 'A2', '100,00', 100, 'C', ?, 'N'),"
                " (33, 1, 1, 5, 'A0', '-50.00', -50, 'D', ?, 'N')"_s,
                {dia, dia, fechamento});
    }

    QStringList pares()
    {
        QStringList r;
        for (const ParConciliacao &p :
             ParesConciliacaoAutomatica(CandidatosConciliacaoAutomatica(db, filtro)))
            r << u"%1-%2"_s.arg(p.seqExt).arg(p.seq);
        return r;
    }
};

} // namespace

// Two lines and two entries of one amount, direction and day: one pair per run; the line of
// the closing day and the entry of another day are never paired.
TEST(ConciliacaoAutomatica, OnePairPerRunNothingOnTheClosingDay)
{
    Automatica f;
    // By the amount as the bank wrote it: "100,00" comes before "100.00".
    const QStringList esperado[] = {{u"32-21"_s}, {u"31-22"_s}, {}};
    for (const QStringList &e : esperado) {
        const QList<ParConciliacao> pares =
            ParesConciliacaoAutomatica(CandidatosConciliacaoAutomatica(f.db, f.filtro));
        EXPECT_EQ(f.pares(), e);
        int gravados = -1;
        EXPECT_TRUE(GravaParesConciliacao(f.db, f.filtro, pares, u"ANA"_s, gravados).concluido());
        EXPECT_EQ(gravados, pares.size());
    }
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CX_CONCILIACAO"_s).toInt(), 2);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CX_MOVIMENTO WHERE FLAG_CONCILIACAO = 'S'"_s)
                  .toInt(),
              2);
    EXPECT_EQ(f.db.scalar(u"SELECT FLAG_CONCILIACAO FROM CX_MOVIMENTO WHERE SEQ = 24"_s)
                  .toString(),
              u"N"_s);
}

// A line whose first candidate is the entry taken just before waits; an entry is never taken
// twice in one run (its second batch would be refused and stop the run).
TEST(ConciliacaoAutomatica, PairsOfOneRun)
{
    const auto par = [](qint64 linha, int seq) {
        ParConciliacao p;
        p.seqExt = linha;
        p.seq = seq;
        return p;
    };
    const struct {
        QList<ParConciliacao> candidatos;
        QStringList pares;
    } casos[] = {
        {{par(1, 10), par(1, 11), par(2, 10), par(2, 11)}, {u"1-10"_s}},
        {{par(1, 10), par(2, 11), par(3, 10)}, {u"1-10"_s, u"2-11"_s}},
        {{par(1, 10), par(2, 11), par(3, 12)}, {u"1-10"_s, u"2-11"_s, u"3-12"_s}},
    };
    for (const auto &c : casos) {
        QStringList r;
        for (const ParConciliacao &p : ParesConciliacaoAutomatica(c.candidatos))
            r << u"%1-%2"_s.arg(p.seqExt).arg(p.seq);
        EXPECT_EQ(r, c.pares);
    }
}
