/*
 * Settles instalments through a real SessaoBaixaPagar and then reverses them with
 * CancelaBaixaPagar, checking what is restored, what is kept as a cancellation record and what is
 * refused. Estorno holds the session on top of the shared fixture, and paga() and pedido() build
 * the two halves of a test. rastro() takes a count of the affected tables before and after, so a
 * refusal or a failure must leave the same list. The reversal works on the batch: naming one
 * instalment undoes everything settled with it.
 */
#include "payables/baixa_cancela_pagar.h"

#include "framework/core/errors.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/two_workstations.h"
#include "payables/tests/baixa_fixture_pagar.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>

using namespace tarvo;
using namespace tarvo::payables;
using namespace Qt::StringLiterals;
using tarvo::payables::testing::BaixaPagarFixture;

namespace {

// 32 characters, inside the accepted range of 15 to 80, so that tests about other rules are not
// refused for their justification.
const QString kMotivo = u"PAGAMENTO LANCADO EM DUPLICIDADE"_s;

// Adds a data module and a settlement session to the fixture. The order of the members matters:
// the session is built from dm, and both from the database that the base has already opened.
struct Estorno : BaixaPagarFixture {
    Tdm_pagar dm{db};
    SessaoBaixaPagar s{db, dm, usuario, kUser};

    // Runs a whole settlement in the order the session needs: instalments, payment, cash link,
    // then Grava, whose batch number it returns. The session can be used again afterwards, as the
    // test of the paid remainder does. With portador 0 no holder is named.
    int paga(int titulo, QList<int> parcelas, double valor, int cheque = 0, int portador = 0,
             const QString &tipo = u"NF"_s, const QString &flag = u"F"_s)
    {
        adiciona(s, titulo, tipo, parcelas, flag);
        s.IncluiPagamento(pagamento(valor, cheque));
        s.DefineVinculo({.portador = portador, .conta = u"201"_s, .historico = u"PAGTO"_s});
        return s.Grava().lote;
    }

    // The request identifies one instalment by title, type, number and creditor. The creditor and
    // type defaults fit supplier 77's NF titles, so an expense title must pass its own, such as 31
    // and DP.
    CancelamentoBaixaPagar pedido(int titulo, int parcela, const QString &motivo = kMotivo,
                                  int credor = 77, const QString &tipo = u"NF"_s)
    {
        return {.company = 1,
                .user = kUser,
                .usuario = u"ANA"_s,
                .justificativa = motivo,
                .titulo = titulo,
                .tipo = tipo,
                .parcela = parcela,
                .codForn = credor};
    }

    // Returns the refusal's text, or an empty string when the reversal went through, in which case
    // the data has already changed. Exceptions other than Error are not caught and fail the test.
    QString recusa(const CancelamentoBaixaPagar &c)
    {
        try {
            CancelaBaixaPagar(db, c);
        } catch (const Error &e) {
            return errorMessage(e);
        }
        return {};
    }

    // Every table a reversal touches, counted.
    QList<int> rastro()
    {
        // Positions matter to the callers: index 9, the last, is the table of cancelled titles,
        // which a successful reversal raises by one per title.
        return {conta(u"CP_RECEBIMENTO_PAGTO"_s),
                conta(u"CP_RECEBIMENTO_PARCELAS"_s),
                conta(u"TS_CHEQUE_TITULO_CP"_s),
                conta(u"TS_CHEQUE"_s, u"STATUS = '1'"_s),
                conta(u"CP_PARCELAS"_s, u"DT_PAGTO IS NOT NULL"_s),
                conta(u"CP_PARCELAS"_s),
                conta(u"CP_TITULOS"_s, u"SITUACAO = 'F'"_s),
                conta(u"CP_TITULOS"_s),
                conta(u"CX_MOVIMENTO"_s),
                conta(u"CP_TITULOS_CANC_BX"_s)};
    }
};

} // namespace

TEST(CancelaBaixaPagar, JustificationsOutside15To80AreRefused)
{
    struct Caso {
        int tamanho;
        bool aceita;
    };
    // Both limits are tried from each side, each on a new database, because an accepted reversal
    // uses up the settlement.
    for (const Caso c : {Caso{14, false}, Caso{15, true}, Caso{80, true}, Caso{81, false}}) {
        Estorno f;
        f.paga(600, {1}, 100);
        const QString erro = f.recusa(f.pedido(600, 1, QString(c.tamanho, u'X')));
        EXPECT_EQ(erro.isEmpty(), c.aceita) << c.tamanho << " " << erro.toStdString();
        // The payment row disappears with an accepted reversal and stays after a refused one.
        EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PAGTO"_s), c.aceita ? 0 : 1);
    }
    EXPECT_EQ(RecusaJustificativaCancelamentoCP(u"  curta  "_s),
              u"Justificativa da exclusão do título deve ter no mínimo 15 caracteres!"_s);
}

TEST(CancelaBaixaPagar, ACashSettlementWithAChequeIsUndoneWhole)
{
    Estorno f;
    const QList<int> antes = f.rastro();
    const int lote = f.paga(500, {1, 2}, 200, 8, 3);
    ASSERT_EQ(f.conta(u"TS_CHEQUE_TITULO_CP"_s), 2);
    ASSERT_EQ(f.conta(u"CX_MOVIMENTO"_s), 1);
    // Names instalment 2 alone, yet instalment 1 must be undone too, because both were settled in
    // the same batch.
    const ResultadoCancelamentoPagar r = CancelaBaixaPagar(f.db, f.pedido(500, 2));
    EXPECT_EQ(r.lote, lote);
    QList<int> esperado = antes;
    esperado[9] = 1; // the title's cancellation record
    EXPECT_EQ(f.rastro(), esperado);
    // The cheque is free to be used again.
    EXPECT_EQ(f.valor(u"SELECT STATUS FROM TS_CHEQUE WHERE CHEQUE_ID = 8"_s).toString(), u"0"_s);
    // The copies keep the 100 that was paid, while the live instalments go back to 0 further down.
    EXPECT_EQ(f.conta(u"CP_PARCELAS_CANC_BX"_s, u"ID_CANC_BX = %1 AND VR_PAGO = 100"_s.arg(r.idCanc)),
              2);
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PARCELAS_CANC_BX"_s), 2);
    // The payment's copy still holds the number of the cash entry, although the entry itself has
    // been deleted.
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PAGTO_CANC_BX"_s, u"SEQ_LANCTO_CXABCO > 0"_s), 1);
    EXPECT_EQ(f.conta(u"CP_PARCELAS"_s, u"COD_TITULO = 500 AND PARCELA IN (1, 2) AND SITUACAO = 'A'"
                                        " AND VR_PAGO = 0 AND TIPOLIQ IS NULL AND VR_SALDO IS NULL"_s),
              2);
}

TEST(CancelaBaixaPagar, APartialSettlementsUnpaidRemainderIsDeleted)
{
    Estorno f;
    f.adiciona(f.s, 600, u"NF"_s, {1});
    // The session's instalments sit in this dataset of the data module, so the partial payment is
    // entered by editing the row, as a grid would. DefineTipoLiq acts on the row being edited and
    // therefore comes between Edit and Post.
    db::Dataset &t = f.dm.cds_TabTemp;
    f.dm.janelaBaixaAberta = true;
    t.First();
    t.Edit();
    t.FieldByName(u"ValorPago"_s).SetValue(60.0);
    f.dm.DefineTipoLiq(u"LIQ.PAR-"_s);
    t.Post();
    f.s.IncluiPagamento(BaixaPagarFixture::pagamento(60));
    f.s.Grava();
    // The test never states a balance: the new instalment 2 of 40 follows from 100 owed and 60
    // paid.
    ASSERT_EQ(f.valor(u"SELECT VR_PARCELA FROM CP_PARCELAS WHERE COD_TITULO = 600 AND"
                      " PARCELA = 2"_s)
                  .toDouble(),
              40);
    CancelaBaixaPagar(f.db, f.pedido(600, 1));
    // Instalment 2 is gone, and instalment 1 stands alone again.
    EXPECT_EQ(f.conta(u"CP_PARCELAS"_s, u"COD_TITULO = 600"_s), 1);
    QSqlQuery q = f.db.exec(u"SELECT SITUACAO, TIPOLIQ, VR_SALDO, DT_VENCTO_TRANSP, DT_PAGTO FROM"
                            " CP_PARCELAS WHERE COD_TITULO = 600"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"A"_s);
    // Settlement type, balance, the balance's due date and the payment date are all cleared to
    // null, not to zero or empty text.
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(q.value(i).isNull()) << i;
}

TEST(CancelaBaixaPagar, APaidRemainderRefusesTheReversalNamingIt)
{
    Estorno f;
    f.adiciona(f.s, 600, u"NF"_s, {1});
    db::Dataset &t = f.dm.cds_TabTemp;
    f.dm.janelaBaixaAberta = true;
    t.First();
    t.Edit();
    t.FieldByName(u"ValorPago"_s).SetValue(60.0);
    f.dm.DefineTipoLiq(u"LIQ.PAR-"_s);
    t.Post();
    f.s.IncluiPagamento(BaixaPagarFixture::pagamento(60));
    f.s.Grava();
    // Pays the remainder of 40, which the first settlement created as instalment 2. Undoing the
    // first batch would now delete a paid instalment, so the later batch has to be reversed before
    // it.
    f.paga(600, {2}, 40);
    const QList<int> antes = f.rastro();
    EXPECT_EQ(f.recusa(f.pedido(600, 1)),
              u"Não é possível cancelar a baixa pois desta parcela foi gerada uma baixa parcial e"
              " a mesma está paga. Estorne primeiro a parcela 2 do título 600!"_s);
    EXPECT_EQ(f.rastro(), antes);
}

TEST(CancelaBaixaPagar, EveryInstalmentsInterestTitleIsReversed)
{
    Estorno f;
    // 330 paid on 300 owed leaves 30 of interest, spread over the three instalments. Each share
    // becomes its own JR title on expense account 900.
    f.paga(500, {1, 2, 3}, 330);
    ASSERT_EQ(f.conta(u"CP_TITULOS"_s, u"COD_FORN = 900 AND TIPO_TITULO = 'JR'"_s), 3);
    CancelaBaixaPagar(f.db, f.pedido(500, 1));
    // All three generated titles must go, not just that of the instalment named in the request.
    EXPECT_EQ(f.conta(u"CP_TITULOS"_s, u"COD_FORN = 900"_s), 0);
    EXPECT_EQ(f.conta(u"CP_PARCELAS"_s, u"COD_FORN = 900"_s), 0);
}

TEST(CancelaBaixaPagar, AMixedBatchReopensEachTitleWithItsOwnFlag)
{
    Estorno f;
    f.adiciona(f.s, 600, u"NF"_s, {1});
    f.adiciona(f.s, 700, u"DP"_s, {1}, u"D"_s);
    // 100 of the supplier's title plus 80 of the expense title, in a single batch.
    f.s.IncluiPagamento(BaixaPagarFixture::pagamento(180));
    f.s.Grava();
    ASSERT_EQ(f.conta(u"CP_TITULOS"_s, u"SITUACAO = 'F' AND TITULO IN (600, 700)"_s), 2);
    // The request names the expense title; the supplier's title is reopened with it, each found by
    // its own flag.
    CancelaBaixaPagar(f.db, f.pedido(700, 1, kMotivo, 31, u"DP"_s));
    EXPECT_EQ(f.conta(u"CP_TITULOS"_s, u"SITUACAO = 'A' AND (TITULO = 600 AND FLAG = 'F' OR"
                                       " TITULO = 700 AND FLAG = 'D')"_s),
              2);
    EXPECT_EQ(f.conta(u"CP_TITULOS_CANC_BX"_s), 2);
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PARCELAS_CANC_BX"_s), 2);
    EXPECT_EQ(f.conta(u"CP_PARCELAS"_s, u"DT_PAGTO IS NOT NULL"_s), 0);
}

TEST(CancelaBaixaPagar, RefusalsWriteNothing)
{
    // preparo runs after the settlement and before the reversal, so it sets the obstacle. A null
    // mensagem means that some refusal is required without fixing its text.
    struct Caso {
        const char *preparo;
        int titulo; // the instalment asked for
        int user;
        const char16_t *mensagem;
    };
    // The first case closes holder 3 on the very day of the payment, 10 December. The second marks
    // an instalment as paid with no batch behind it. The third changes nothing and relies on user
    // 8 lacking the reversal right.
    const Caso casos[] = {
        {"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES (1, 1, 3,"
         " '2026-12-10', 0)",
         600, BaixaPagarFixture::kUser,
         u"Fechamento Caixa e Bancos já efetuado ! Impossível cancelar (estornar) títulos !"},
        {"UPDATE CP_PARCELAS SET DT_PAGTO = '2026-12-05' WHERE COD_TITULO = 510", 510,
         BaixaPagarFixture::kUser,
         u"Lote de baixa da parcela 1 do título 510 não encontrado. Nada foi alterado."},
        {"SELECT 1", 600, 8, nullptr},
    };
    for (const Caso &c : casos) {
        Estorno f;
        f.paga(600, {1}, 100, 0, 3);
        f.db.exec(QString::fromLatin1(c.preparo));
        // Taken after preparo, whose own changes would otherwise count as traces of the reversal.
        const QList<int> antes = f.rastro();
        const int pagas = f.conta(u"CP_PARCELAS"_s, u"DT_PAGTO IS NOT NULL"_s);
        CancelamentoBaixaPagar p = f.pedido(c.titulo, 1);
        p.user = c.user;
        const QString erro = f.recusa(p);
        if (c.mensagem)
            EXPECT_EQ(erro, QString::fromUtf16(c.mensagem));
        else
            EXPECT_FALSE(erro.isEmpty());
        EXPECT_EQ(f.rastro(), antes) << c.preparo;
        EXPECT_EQ(f.conta(u"CP_PARCELAS"_s, u"DT_PAGTO IS NOT NULL"_s), pagas);
    }
}

TEST(CancelaBaixaPagar, AnExistingCashEntryLinkedToTheBatchIsCheckedToo)
{
    Estorno f;
    // The cash entry is dated 5 December and the payment 10 December. The closing on the 6th,
    // added below, covers the entry but not the payment, so a check of the payment date alone
    // would let the reversal through.
    f.db.exec(u"INSERT INTO CX_MOVIMENTO (COD_EMP, SEQ, COD_FIL, COD_PORT, COD_CTA, DATA,"
              " VR_MOVIM, DEB_CRED, TIPO_MOVTO) VALUES (1, 4711, 1, 3, '201', '2026-12-05', 100,"
              " 'D', 'N')"_s);
    f.adiciona(f.s, 600, u"NF"_s, {1});
    f.s.IncluiPagamento(BaixaPagarFixture::pagamento(100));
    // Mode "2" links the settlement to a cash entry that already exists, instead of writing a new
    // one.
    f.s.DefineVinculo({.portador = 3, .conta = u"201"_s, .modo = u"2"_s,
                       .seqLancamentoCaixa = 4711});
    f.s.Grava();
    f.db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES (1, 1,"
              " 3, '2026-12-06', 0)"_s);
    const QList<int> antes = f.rastro();
    EXPECT_EQ(f.recusa(f.pedido(600, 1)),
              u"Fechamento Caixa e Bancos já efetuado ! Impossível cancelar (estornar) títulos !"_s);
    EXPECT_EQ(f.rastro(), antes);
    // The cash window's own entry is not the settlement's to delete.
    f.db.exec(u"DELETE FROM CX_FECHAMENTO WHERE DATA = '2026-12-06'"_s);
    CancelaBaixaPagar(f.db, f.pedido(600, 1));
    EXPECT_EQ(f.conta(u"CX_MOVIMENTO"_s, u"SEQ = 4711"_s), 1);
}

TEST(CancelaBaixaPagar, AFailureInTheThirdStepLeavesEverythingAsItWas)
{
    Estorno f;
    f.paga(500, {1, 2}, 200, 8, 3);
    const QList<int> antes = f.rastro();
    // Makes inserts into this one table fail, so the reversal breaks off after earlier steps have
    // written their copies.
    tarvo::testing::FalhaAoGravar falha(f.db, u"CP_RECEBIMENTO_PARCELAS_CANC_BX"_s,
                                        u"disco cheio"_s, tarvo::testing::FalhaAoGravar::Insere);
    EXPECT_TRUE(f.recusa(f.pedido(500, 1)).contains(u"disco cheio"_s));
    EXPECT_EQ(f.rastro(), antes);
    // rastro() does not count this table, so its rollback is checked separately, as is the
    // cheque's status below.
    EXPECT_EQ(f.conta(u"CP_PARCELAS_CANC_BX"_s), 0);
    EXPECT_EQ(f.valor(u"SELECT STATUS FROM TS_CHEQUE WHERE CHEQUE_ID = 8"_s).toString(), u"1"_s);
}

TEST(CancelaBaixaPagar, TwoClerksReversingOneBatchReverseItOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Estorno f;
    f.paga(500, {1, 2}, 200, 8, 3);
    std::atomic<int> feitos{0};
    // One slot for each workstation, so the two threads never write to the same string.
    QString recusas[2];
    tarvo::testing::onTwoWorkstations(f.t, u"estorno a pagar"_s, [&](int mesa, db::Database &db) {
        try {
            // The two clerks name different instalments, 1 and 2, of one batch. Locking just the
            // instalment asked for would let both through.
            CancelaBaixaPagar(db, f.pedido(500, 1 + mesa));
            ++feitos;
        } catch (const Error &e) {
            recusas[mesa] = errorMessage(e);
        }
    });
    EXPECT_EQ(feitos.load(), 1);
    // The loser waits, then finds no batch left to reverse. The winner's slot is empty, so the
    // joined text is the one refusal.
    EXPECT_TRUE((recusas[0] + recusas[1]).startsWith(u"Lote de baixa da parcela"_s))
        << (recusas[0] + recusas[1]).toStdString();
    EXPECT_EQ(f.conta(u"CP_TITULOS_CANC_BX"_s), 1);
    EXPECT_EQ(f.conta(u"CP_PARCELAS_CANC_BX"_s), 2);
    EXPECT_EQ(f.conta(u"CP_PARCELAS"_s, u"DT_PAGTO IS NOT NULL"_s), 0);
    EXPECT_EQ(f.conta(u"CX_MOVIMENTO"_s), 0);
}
