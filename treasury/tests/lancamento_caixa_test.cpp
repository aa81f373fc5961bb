/*
 * Exercises manual cash entries end to end: writing, changing, deleting and listing them, and
 * picking out bank statement lines. Each test builds its own Entradas, takes a valid entry from
 * debito() or transferencia(), alters a field or two and hands it to GravaLancamentoManual.
 * Refusals arrive as Error exceptions, which recusa() turns into text, so an empty string stands
 * for acceptance. The stored effects are mostly read back with plain SQL from CX_MOVIMENTO and
 * TLOG_CADASTRO. Steps within a test build on each other: rows written earlier stay and count in
 * the later checks.
 */
#include "treasury/lancamento_caixa.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

// Company 1: the cash box 3 of branch 1 closed on 31/01/2024 with 150,00, the bank 4 of branch 2
// closed on 31/01/2024 with 1.000,00, the box 5 never initialised. Events "1.01" credit and
// "2.01" debit in both branches; company 2's box 3 and its event "9.99".
struct Entradas {
    // Members are initialised in declaration order, so t has to stay above db, which is bound to
    // the database that t owns.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerTreasurySchema}};
    db::Database &db = t.db();

    Entradas()
    {
        db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES"
                " (1, 1, 3, 'CAIXA'), (1, 2, 4, 'BANCO'), (1, 1, 5, 'NOVO'), (2, 1, 3, 'OUTRA')"_s);
        db.exec(u"INSERT INTO CX_GRUPO (COD_EMP, COD_FIL, COD_GRUPO, DESCRICAO, TIPO) VALUES"
                " (1, 1, 1, 'OPERACIONAL', 0), (1, 2, 1, 'OPERACIONAL', 0)"_s);
        // The statement inserts two rows with one placeholder each, hence the branch bound twice.
        // Two passes give four events, so the same codes exist in both branches and a transfer can
        // find its counterpart event in branch 2.
        for (int fil : {1, 2})
            db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, COD_GRUPO, DESCRICAO,"
                    " DEB_CRED) VALUES (1, ?, '1.01', 1, 'VENDAS', 'C'), (1, ?, '2.01', 1,"
                    " 'DESPESAS', 'D')"_s,
                    {fil, fil});
        db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, COD_GRUPO, DESCRICAO,"
                " DEB_CRED) VALUES (2, 1, '9.99', 1, 'OUTRA', 'C')"_s);
        db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES"
                " (1, 1, 3, ?, 150), (1, 2, 4, ?, 1000)"_s,
                {QDate(2024, 1, 31), QDate(2024, 1, 31)});
    }

    // The default date lies after holder 3's closing of 31/01, so the entry is valid as it stands
    // and a test breaks just the field it is about. No direction is set: it has to come from event
    // 2.01, which is a debit.
    static LancamentoManual debito(const QDate &data = QDate(2024, 2, 5))
    {
        LancamentoManual l;
        l.codFil = 1;
        l.codPort = 3;
        l.codCta = u"2.01"_s;
        l.data = data;
        l.vrMovim = 100;
        l.historico = u"DEPOSITO"_s;
        return l;
    }
    // Holder 4 belongs to branch 2 while the entry itself is in branch 1. The counterpart's branch
    // is not given here, so the writer must find it from the holder.
    static LancamentoManual transferencia()
    {
        LancamentoManual l = debito();
        l.codPortCp = 4;
        l.codCtaCp = u"1.01"_s;
        return l;
    }

    int conta(const QString &sql) { return db.scalar(sql).toInt(); }
};

// Just Error is caught. An exception of another type passes through and fails the test instead of
// being taken for a refusal.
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

// A debit with a counterpart holder writes the credit there on the counterpart event, each row
// pointing at the other; a failure on the mirror leaves neither row.
TEST(LancamentoCaixa, TransferMirrorsIntoTheCounterpart)
{
    Entradas f;
    {
        // The condition spares the row of holder 3 and hits the mirror alone, so the count of 0
        // below proves that both rows stand or fall together. The inner block ends the forced
        // failure, because the same transfer must succeed right after it.
        tarvo::testing::FalhaAoGravar falha(f.db, u"CX_MOVIMENTO"_s, u"falha forçada"_s,
                                            tarvo::testing::FalhaAoGravar::Insere,
                                            u"NEW.COD_PORT = 4"_s);
        EXPECT_FALSE(recusa([&] {
                         GravaLancamentoManual(f.db, 1, Entradas::transferencia(), std::nullopt,
                                               true, u"ANA"_s);
                     }).isEmpty());
    }
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 0);
    const int seq =
        GravaLancamentoManual(f.db, 1, Entradas::transferencia(), std::nullopt, true, u"ANA"_s);
    // The table holds just the pair at this point, so excluding the entry's own SEQ leaves the
    // mirror as the one row.
    QSqlQuery q = f.db.exec(u"SELECT SEQ, COD_FIL, COD_PORT, COD_CTA, DEB_CRED, VR_MOVIM,"
                            " SEQ_LANC_CONTPART FROM CX_MOVIMENTO WHERE SEQ <> ?"_s,
                            {seq});
    ASSERT_TRUE(q.next());
    const int espelho = q.value(0).toInt();
    EXPECT_EQ(q.value(1).toInt(), 2);
    EXPECT_EQ(q.value(2).toInt(), 4);
    EXPECT_EQ(q.value(3).toString(), u"1.01"_s);
    EXPECT_EQ(q.value(4).toString(), u"C"_s);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 100);
    EXPECT_EQ(q.value(6).toInt(), seq);
    // Releases the open result before further statements run on the same connection.
    q.finish();
    EXPECT_EQ(f.db.scalar(u"SELECT SEQ_LANC_CONTPART FROM CX_MOVIMENTO WHERE SEQ = ?"_s, {seq})
                  .toInt(),
              espelho);
    // A change of either is refused; deleting the mirror, in another branch, takes both.
    LancamentoManual l = Entradas::transferencia();
    // The entry is passed with the values it already has, so the link to the counterpart is enough
    // to refuse the change.
    EXPECT_EQ(recusa([&] { GravaLancamentoManual(f.db, 1, l, seq, true, u"ANA"_s); }),
              u"Alteração do lançamento não permitida!\nPortador(Contra-Partida) vinculado no"
              " lançamento!"_s);
    ExcluiLancamentoManual(f.db, 1, espelho, u"ANA"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 0);
    // Two rows went away but the deletion is logged once, as one action on the pair.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ROTINA = 'UF_frmCXLancamentos'"
                      " AND ACAO = 'EXCLUIR'"_s),
              1);
}

// The checks before any closing is read, in their order, then the date rule.
TEST(LancamentoCaixa, RefusalsAndTheDateRule)
{
    Entradas f;
    // Each variant starts from a valid entry and spoils one thing, so the message can be traced to
    // that field.
    LancamentoManual semPortador = Entradas::debito();
    semPortador.codPort = 0;
    LancamentoManual semValor = Entradas::debito();
    semValor.vrMovim = 0;
    LancamentoManual soConta = Entradas::debito();
    soConta.codCtaCp = u"1.01"_s;
    LancamentoManual soPortador = Entradas::transferencia();
    soPortador.codCtaCp.clear();
    soPortador.codPort = 5; // never initialised: refused before its closing is read
    LancamentoManual outraEmpresa = Entradas::debito();
    // Event 9.99 exists, but in company 2. A lookup by code alone would find it, so the refusal
    // shows that the company is part of the search.
    outraEmpresa.codCta = u"9.99"_s;
    LancamentoManual contaCp = Entradas::transferencia();
    contaCp.codCtaCp = u"9.99"_s;
    // The member l is a reference. The named variants outlive the array, and the temporary built
    // in the last row is kept alive as long as the array because it is bound inside braces.
    const struct {
        const LancamentoManual &l;
        const char *esperado;
    } casos[] = {
        {semPortador, "Favor selecionar o portador!"},
        {semValor, "Favor preencher o valor do lançamento!"},
        {soConta, "Favor selecionar o portador (Contra-Partida)"},
        {soPortador, "Favor selecionar a conta referente ao portador (Contra-Partida)"},
        {outraEmpresa, "Conta não disponível para a filial ou não selecionada!"},
        {contaCp, "Conta não disponível para a filial selecionada!"},
        {Entradas::debito(QDate(2024, 1, 31)),
         "A data do movimento deve ser maior que a data do último fechamento!"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(recusa([&] { GravaLancamentoManual(f.db, 1, c.l, std::nullopt, true, u"ANA"_s); }),
                  QString::fromUtf8(c.esperado));
    // None of the refused cases may leave a row behind.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 0);
    LancamentoManual novo = Entradas::debito(QDate(2024, 1, 31));
    // Holder 5 has no row in CX_FECHAMENTO, so there is no date to compare with and the refusal
    // names the missing initialisation instead.
    novo.codPort = 5;
    EXPECT_EQ(recusa([&] { GravaLancamentoManual(f.db, 1, novo, std::nullopt, false, u"ANA"_s); }),
              u"Inicialização do portador não encontrada!"_s);
    LancamentoManual paraNovo = Entradas::transferencia();
    paraNovo.codPortCp = 5;
    EXPECT_EQ(recusa([&] { GravaLancamentoManual(f.db, 1, paraNovo, std::nullopt, true, u"ANA"_s); }),
              u"Inicialização do portador de contra-partida não encontrada!"_s);
    // The first day after the closing is accepted while 31/01 itself was refused above, which
    // fixes the rule as strictly later.
    EXPECT_TRUE(recusa([&] {
                    GravaLancamentoManual(f.db, 1, Entradas::debito(QDate(2024, 2, 1)),
                                          std::nullopt, false, u"ANA"_s);
                }).isEmpty());
}

// A changed event gives its direction also with double entry on; a reconciled entry refuses the
// change; the change is in the audit trail.
TEST(LancamentoCaixa, ChangeCopiesTheEventsDirection)
{
    Entradas f;
    const int seq =
        GravaLancamentoManual(f.db, 1, Entradas::debito(), std::nullopt, true, u"ANA"_s);
    LancamentoManual l = Entradas::debito();
    // The entry was stored as a debit on 2.01; moving it to the credit event 1.01 must turn
    // DEB_CRED from D to C.
    l.codCta = u"1.01"_s;
    GravaLancamentoManual(f.db, 1, l, seq, true, u"ANA"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT DEB_CRED FROM CX_MOVIMENTO WHERE SEQ = ?"_s, {seq}).toString(),
              u"C"_s);
    // Two saves have run by now, the insert and the change, and just one SALVAR row is expected.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ROTINA = 'UF_frmCXLancamentos'"
                      " AND ACAO = 'SALVAR'"_s),
              1);
    // The flag is set directly in the table. The same change was accepted a moment ago, so the
    // flag alone causes the refusal.
    f.db.exec(u"UPDATE CX_MOVIMENTO SET FLAG_CONCILIACAO = 'S' WHERE SEQ = ?"_s, {seq});
    EXPECT_EQ(recusa([&] { GravaLancamentoManual(f.db, 1, l, seq, true, u"ANA"_s); }),
              u"Movimento já conciliado, impossível a alteração do lançamento!"_s);
}

// The list runs from the last closing with the running balance; an empty list shows the closing's
// balance; a statement line on the closing day is left out, the next day's listed.
TEST(LancamentoCaixa, ListAndStatementLines)
{
    Entradas f;
    LancamentosCaixa vazio = ListaLancamentosCaixa(f.db, 1, 1, 3);
    EXPECT_TRUE(vazio.saldo.linhas.isEmpty());
    EXPECT_DOUBLE_EQ(vazio.saldo.saldoFim, 150);
    EXPECT_EQ(vazio.dtUltFechto, QDate(2024, 1, 31));
    GravaLancamentoManual(f.db, 1, Entradas::debito(), std::nullopt, false, u"ANA"_s);
    LancamentoManual credito = Entradas::debito(QDate(2024, 2, 6));
    credito.codCta = u"1.01"_s;
    credito.vrMovim = 30;
    GravaLancamentoManual(f.db, 1, credito, std::nullopt, false, u"ANA"_s);
    const LancamentosCaixa lista = ListaLancamentosCaixa(f.db, 1, 1, 3);
    ASSERT_EQ(lista.saldo.linhas.size(), 2);
    // The balance opens at the closing's 150: 150 - 100 = 50 after the debit of 05/02, then 50 +
    // 30 = 80 after the credit of 06/02.
    EXPECT_DOUBLE_EQ(lista.saldo.linhas[0].saldo, 50);
    EXPECT_DOUBLE_EQ(lista.saldo.linhas[1].saldo, 80);
    EXPECT_EQ(ListaLancamentosCaixa(f.db, 1, 1, 3, u"1.01"_s).saldo.linhas.size(), 1);

    // Line A carries 15:00 on the closing day. Compared as a moment with midnight of 31/01 it
    // would count as later, so the filter has to work on whole days. Line B, at the first moment
    // of 01/02, must stay.
    f.db.exec(u"INSERT INTO CX_EXTRATO (COD_EMP, COD_FIL, COD_PORT, ID_TRANS, VALOR_TRANS,"
              " DEB_CRED, DT_TRANSACAO) VALUES (1, 1, 3, 'A', '10', 'C', ?),"
              " (1, 1, 3, 'B', '20', 'D', ?)"_s,
              {QDateTime(QDate(2024, 1, 31), QTime(15, 0)), QDate(2024, 2, 1).startOfDay()});
    const QList<LinhaExtratoCaixa> linhas = LinhasExtratoCaixa(f.db, 1, 1, 3);
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].idTrans, u"B"_s);
}
