/*
 * Checks that cancelling a settlement takes back everything the settlement wrote, or refuses and
 * leaves the data as it was. GravaBaixaReceber builds a real batch of instalments, payments,
 * cheques, cash movement and interest titles, and CancelaBaixaReceber then undoes it from the key
 * of one of its instalments. Refusals arrive as exceptions, which recusa turns into text, and
 * counts taken before and after show whether anything was written. Further tests cover the
 * statements' use of keys, two workstations competing for one batch, the reversal of a single
 * interest title and small lookup helpers.
 */
#include "receivables/cancela_baixa_receber.h"

#include "framework/core/errors.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/two_workstations.h"
#include "payables/titulo_juros_desconto.h"
#include "receivables/baixa_receber.h"
#include "settlement_fixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::receivables::testing::SettlementFixture;
using tarvo::testing::TestDatabase;

namespace {

// The orders of the titles, whose commission settlement (DT_BX) can forbid a cancellation.
struct CancelFixture : SettlementFixture {
    // The orders are tied to the titles by invoice number: NF 10 and 11. DT_PG is filled so that a
    // cancellation has something to clear, and DT_BX stays empty so that it does not forbid one
    // until a test sets it.
    CancelFixture()
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_FIL_NF, NF, SERIE, DT_PG) VALUES"
                " (1, 500, 1, 10, '1', '2026-12-01 00:00:00'),"
                " (1, 501, 1, 11, '1', '2026-12-01 00:00:00')"_s);
    }

    // Options of a settlement against holder 5. Tests that do not look at the cash movement pass 0
    // as the holder.
    OpcoesBaixa manual(int portador = 5) const
    {
        OpcoesBaixa o;
        o.portador = portador;
        o.conta = u"101"_s;
        o.historico = u"RECEBIMENTO"_s;
        return o;
    }

    // Titles 10 and 11 with 5.00 interest each, paid 150.00 in money and a 60.00 cheque.
    void liquidaDois()
    {
        // The payments have to cover both instalments: 150 + 60 = 210 = 2 x 105. The cheque's bank
        // data gives the cancellation a cheque row and its link to undo as well.
        PagamentoBaixa cheque = pagamento(2, 60);
        cheque.cmc7 = u"1.2.3.4"_s;
        cheque.codBan = 1;
        cheque.agencia = u"0001"_s;
        cheque.contaCorrente = u"998877"_s;
        cheque.numCheq = u"000123"_s;
        GravaBaixaReceber(db, usuario, {parcela(10, 0, 105, 5), parcela(11, 0, 105, 5)},
                          {pagamento(1, 150), cheque}, manual());
    }

    // A request that passes as it stands, with a reason long enough to be accepted. Tests change
    // single fields of it to reach a refusal.
    CancelamentoBaixa pedido(int titulo = 10) const
    {
        CancelamentoBaixa c;
        c.company = 1;
        c.codFil = 1;
        c.titulo = titulo;
        c.tipo = u"NF"_s;
        c.serie = u"1"_s;
        c.parcela = 1;
        c.usuario = u"Ana Souza"_s;
        c.justificativa = u"Baixa lançada no cliente errado"_s;
        return c;
    }

    // What a cancellation must leave alone when refused.
    struct Retrato {
        // pagas counts instalments with a payment date, so it notices one reopened by an update,
        // which removes no row. copias adds up the four history tables.
        int recebimentos, pagamentos, cheques, ligacoes, movimentos, copias, pagas, payables;
        // The defaulted comparison covers all members, so a count added later takes part without
        // further code.
        bool operator==(const Retrato &) const = default;
    };
    // The values are matched to the members by position, so a new count must go in the same place
    // in both lists.
    Retrato retrato()
    {
        return {count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS"_s),
                count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s),
                count(u"SELECT COUNT(*) FROM TS_CHEQUE"_s),
                count(u"SELECT COUNT(*) FROM TS_CHEQUE_TITULO_CR"_s),
                count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s),
                count(u"SELECT COUNT(*) FROM CR_TITULO_CANC_BX"_s) +
                    count(u"SELECT COUNT(*) FROM CR_PARCELAS_CANC_BX"_s) +
                    count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS_CANC_BX"_s) +
                    count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO_CANC_BX"_s),
                count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL"_s),
                count(u"SELECT COUNT(*) FROM CP_PARCELAS"_s)};
    }
};

// Gives the refusal's message, or a marker in parentheses when the cancellation went through. It
// really runs the cancellation, so after the marker the data has changed. Exceptions other than
// Error pass on and fail the test.
QString recusa(CancelFixture &f, const CancelamentoBaixa &c)
{
    try {
        CancelaBaixaReceber(f.db, c);
    } catch (const Error &e) {
        return e.message();
    }
    return u"(cancelada)"_s;
}

// The request names title 10, yet title 11, its boleto and its order are reset too, because both
// titles share batch 101. The title and instalment copies are looked up for the title asked for,
// while the receipt copies cover both instalments and both payments.
TEST(CancelaBaixaReceber, UndoesTheWholeBatchAndKeepsItsCopies)
{
    CancelFixture f;
    f.liquidaDois();
    // The boleto hangs on title 11, not on the title of the request, so its reset shows that the
    // whole batch is followed.
    f.db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO, FLAG, VLR_PAGO,"
              " DT_CREDITO) VALUES (1, 7001, '11/1', '1', 105, '2026-12-02 00:00:00')"_s);
    f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = 7001 WHERE TITULO = 11"_s);
    // Both instalments carry 5.00 of interest, hence two interest titles in payables before the
    // cancellation and none after it.
    ASSERT_EQ(f.count(u"SELECT COUNT(*) FROM CP_PARCELAS WHERE TIPO = 'DP'"_s), 2);
    ASSERT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 1);

    const ResultadoCancelamento r = CancelaBaixaReceber(f.db, f.pedido());
    EXPECT_EQ(r.lote, 101);
    EXPECT_EQ(r.idCanc, 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL OR"
                      " VR_PAGO <> 0 OR JUROS <> 0"_s),
              0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_TITULO WHERE SITUACAO <> 'A'"_s), 0);
    for (const char *tabela : {"CR_RECEBIMENTO_PARCELAS", "CR_RECEBIMENTO_PAGTO", "TS_CHEQUE",
                               "TS_CHEQUE_TITULO_CR", "CX_MOVIMENTO", "CP_TITULOS",
                               "CP_PARCELAS"}) {
        SCOPED_TRACE(tabela);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(tabela)), 0);
    }
    // Interest on both titles: both payables given back.
    QSqlQuery b = f.db.exec(
        u"SELECT FLAG, VLR_PAGO, DT_CREDITO FROM CB_BOLETOCOBRANCA WHERE NOSSONUMERO = 7001"_s);
    ASSERT_TRUE(b.next());
    EXPECT_EQ(b.value(0).toString(), u"0"_s);
    EXPECT_TRUE(b.value(1).isNull());
    EXPECT_TRUE(b.value(2).isNull());
    // Ends the open SELECT before the test goes on to write to the same database.
    b.finish();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE DT_PG IS NOT NULL"_s), 0);

    QSqlQuery h = f.db.exec(u"SELECT ID_CANC_BX, USU_CANC_BX, MOT_CANC_BX, TITULO, VALOR"
                            " FROM CR_TITULO_CANC_BX"_s);
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), 1);
    EXPECT_EQ(h.value(1).toString(), u"Ana Souza"_s);
    EXPECT_EQ(h.value(2).toString(), u"Baixa lançada no cliente errado"_s);
    EXPECT_EQ(h.value(3).toInt(), 10);
    // One title copy only: title 11 was undone with the batch but gets no row here.
    EXPECT_FALSE(h.next());
    // The copy still shows the 105 paid although the live instalment is back to zero, so it must
    // be taken before the instalment is reset.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS_CANC_BX WHERE ID_CANC_BX = 1 AND"
                      " TITULO = 10 AND VR_PAGO = 105"_s),
              1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS_CANC_BX WHERE"
                      " ID_CANC_BX = 1 AND LOTE = 101"_s),
              2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO_CANC_BX WHERE"
                      " ID_CANC_BX = 1 AND LOTE = 101"_s),
              2);

    // Settled and cancelled again: the next copies take the next id.
    f.liquidaDois();
    EXPECT_EQ(CancelaBaixaReceber(f.db, f.pedido(11)).idCanc, 2);
}

TEST(CancelaBaixaReceber, TheBatchIsUndoneThroughItsKeys)
{
    // The batch of titles 10 and 11 beside hundreds of other titles settled with interest
    // (each with its interest title to pay back on a cancellation), and another company's rows
    // in every big table (the orders' table takes the columns they need).
    CancelFixture f;
    // 300 titles, settled in pairs below. With the two of liquidaDois they make the 302 interest
    // titles counted before the cancellation.
    for (int t = 1000; t < 1300; ++t)
        f.titulo(t);
    const auto liquidaPar = [&f](int t) {
        GravaBaixaReceber(f.db, f.usuario, {f.parcela(t, 0, 105, 5), f.parcela(t + 1, 0, 105, 5)},
                          {f.pagamento(1, 210)}, f.manual());
    };
    // One pair is settled before titles 10 and 11 and the others after, so the batch to cancel is
    // number 102 and lies among other batches.
    liquidaPar(1000);
    f.liquidaDois();
    for (int t = 1002; t < 1300; t += 2)
        liquidaPar(t);
    ASSERT_EQ(f.count(u"SELECT COUNT(*) FROM CP_TITULOS WHERE COD_EMP = 1 AND FLAG = 'D'"_s),
              302);
    // Years of the company's expense titles of other sources.
    f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 6000)"
              " INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV, DOC,"
              " VR_TOTAL, SITUACAO, FLAG) SELECT 1, 900, 10000 + X, 'DP', 1, 50000 + X, 5, 'A',"
              " 'D' FROM N"_s);
    for (const char *coluna :
         {"COD_DIV INTEGER", "COD_CLI INTEGER", "SITUACAO CHAR(1)", "VR_PEDIDO NUMERIC(15,2)"})
        f.db.exec(u"ALTER TABLE PV_PEDIDO ADD COLUMN "_s + QString::fromLatin1(coluna));
    tarvo::testing::FillAnotherCompany(f.db);
    // Records just the statements of the cancellation: it is detached before the counts that
    // follow, which may read whole tables, and before it goes out of scope.
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    EXPECT_EQ(CancelaBaixaReceber(f.db, f.pedido()).lote, 102);
    f.db.setStatementRecorder(nullptr);
    // The 300 other instalments must still be paid; using keys is no help if the wrong batch is
    // undone.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE COD_EMP = 1 AND"
                      " DT_PAGTO IS NOT NULL"_s),
              300);
    // Both helpers examine the plans of the same recorded statements, and a big table read whole
    // fails the test with its name, the plan line and the statement.
    for (const auto &scans : {tarvo::testing::ScansOfBigTables(f.db, gravador.statements()),
                              tarvo::testing::ScansWhenFresh(f.db, gravador.statements())})
        for (const tarvo::testing::PlanScan &scan : scans)
            ADD_FAILURE() << "reads " << scan.table.toStdString() << " whole ("
                          << scan.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(scan.sql).toStdString();
}

TEST(CancelaBaixaReceber, RefusalsWriteNothing)
{
    struct Case {
        // An empty mensagem means that some failure is expected, whatever its text.
        const char *name;
        std::function<void(CancelFixture &)> prepara;
        QString justificativa;
        QString mensagem;
    };
    const QString motivo = u"Baixa lançada no cliente errado"_s;
    // The commission case blocks the order of invoice 11 while the request names title 10, so the
    // check covers the whole batch. The reason of 14 letters has two blanks on both sides, 18
    // characters in all, and is still refused because blanks around it do not count. The last case
    // puts a row with id 1 and batch 101 in the way of the copy, so the failure comes after
    // earlier writes and the rollback is put to the test.
    const Case cases[] = {
        {"cheque deposited",
         [](CancelFixture &f) { f.db.exec(u"UPDATE TS_CHEQUE SET STATUS = '1'"_s); }, motivo,
         u"Cancelamento da Baixa não pode ser efetuada, existem cheques relacionados não"
         " disponíveis !"_s},
        {"cash closed on the movement's day",
         [](CancelFixture &f) {
             f.db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA)"
                       " VALUES (1, 1, 5, '2026-12-02')"_s);
         },
         motivo,
         u"Fechamento Caixa e Bancos já efetuado ! Impossível cancelar (estornar) títulos !"_s},
        {"commission paid on the invoice's order",
         [](CancelFixture &f) {
             f.db.exec(u"UPDATE PV_PEDIDO SET DT_BX = '2026-12-05 00:00:00' WHERE NF = 11"_s);
         },
         motivo, u"Estorno negado.Comissão paga"_s},
        {"reason dialog closed", [](CancelFixture &) {}, QString(), MensagemSemJustificativa()},
        {"reason of 14 characters", [](CancelFixture &) {}, u"  abcdefghijklmn  "_s,
         MensagemSemJustificativa()},
        {"third copy fails",
         [](CancelFixture &f) {
             f.db.exec(u"INSERT INTO CR_RECEBIMENTO_PARCELAS_CANC_BX (ID_CANC_BX, LOTE, PARCELA,"
                       " COD_EMP, TITULO, TIPO, SERIE, COD_FIL) VALUES"
                       " (1, 101, 1, 1, 10, 'NF', '1', 1)"_s);
         },
         motivo, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CancelFixture f;
        f.liquidaDois();
        c.prepara(f);
        // Taken after prepara, so rows the case itself inserted belong to the state that has to
        // survive.
        const auto antes = f.retrato();
        CancelamentoBaixa p = f.pedido();
        p.justificativa = c.justificativa;
        const QString m = recusa(f, p);
        // That failure comes from the database, so it is enough that the cancellation did not go
        // through.
        if (c.mensagem.isEmpty())
            EXPECT_NE(m, u"(cancelada)"_s);
        else
            EXPECT_EQ(m, c.mensagem);
        EXPECT_TRUE(f.retrato() == antes);
    }
}

// The counterpart of the refusal above: the same closing dated 02/12 forbids the cancellation,
// while one dated 01/12 lies before the movement and does not.
TEST(CancelaBaixaReceber, CashClosedTheDayBeforeTheMovementPasses)
{
    CancelFixture f;
    f.liquidaDois();
    f.db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA)"
              " VALUES (1, 1, 5, '2026-12-01')"_s);
    EXPECT_EQ(CancelaBaixaReceber(f.db, f.pedido()).lote, 101);
}

// A partial settlement of 60 creates instalment 2 with the remaining 40. While that instalment is
// open, cancelling removes it and restores the first one. Once it is paid, removing it would lose
// a payment, so the user is told to reverse it first.
TEST(CancelaBaixaReceber, BalanceInstalmentUnpaidGoesWithItsCommissionPaidRefuses)
{
    for (const bool saldoPago : {false, true}) {
        SCOPED_TRACE(saldoPago ? "paid" : "unpaid");
        CancelFixture f;
        ParcelaBaixa p = f.parcela(10, 0, 60);
        p.tipoLiq = u"LIQ.PAR-"_s;
        p.vrSaldo = 40;
        p.dtVenctoTransp = QDate(2026, 12, 1);
        p.parcTransp = 2;
        GravaBaixaReceber(f.db, f.usuario, {p}, {f.pagamento(1, 60)}, f.manual(0));
        // The commission follows the amount settled: 5 on the full 100 becomes 3 on 60, and the
        // cancellation has to bring back the 5.
        ASSERT_EQ(f.scalar(u"SELECT VR_COMISSAO FROM CR_PARCELAS WHERE TITULO = 10 AND"
                           " PARCELA = 1"_s)
                      .toDouble(),
                  3);
        if (saldoPago)
            f.db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = '2026-12-10 00:00:00', VR_PAGO = 40"
                      " WHERE TITULO = 10 AND PARCELA = 2"_s);
        const auto antes = f.retrato();
        const QString m = recusa(f, f.pedido());
        if (saldoPago) {
            EXPECT_EQ(m, u"Não é possível cancelar a baixa pois desta parcela foi gerada uma"
                         " baixa parcial e a mesma está paga. Estorne primeiro a parcela 2 do"
                         " título 10!"_s);
            EXPECT_TRUE(f.retrato() == antes);
            // recusa hands over the text alone, so the same request is made again to read
            // reiniciaEntrada from the exception itself.
            try {
                CancelaBaixaReceber(f.db, f.pedido());
            } catch (const BaixaNaoCancelada &e) {
                EXPECT_TRUE(e.reiniciaEntrada());
            }
            continue;
        }
        EXPECT_EQ(m, u"(cancelada)"_s);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO = 10"_s), 1);
        EXPECT_EQ(f.scalar(u"SELECT VR_COMISSAO FROM CR_PARCELAS WHERE TITULO = 10"_s).toDouble(),
                  5);
    }
}

// An instalment marked as paid with no receipt behind it has no batch to undo. It is simply
// reopened: no reason is asked for, no copies are made, and batch and cancellation id both come
// back as 0.
TEST(CancelaBaixaReceber, OpenInstalmentIsRefusedAndOnePaidWithoutBatchReopens)
{
    CancelFixture f;
    EXPECT_EQ(recusa(f, f.pedido()), u"A parcela 1 do título 10 não está baixada."_s);
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = '2026-12-01 00:00:00', VR_PAGO = 100"
              " WHERE TITULO = 10"_s);
    CancelamentoBaixa semMotivo = f.pedido();
    semMotivo.justificativa.clear();
    const ResultadoCancelamento r = CancelaBaixaReceber(f.db, semMotivo);
    EXPECT_EQ(r.lote, 0);
    EXPECT_EQ(r.idCanc, 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_TITULO_CANC_BX"_s), 0);
}

TEST(CancelaBaixaReceber, TwoWorkstationsCancellingOneSettlementOnlyOneCancels)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    CancelFixture f;
    f.liquidaDois();
    // Atomic because both workstations run at the same time and count into the same variables.
    std::atomic<int> canceladas = 0;
    std::atomic<int> recusadas = 0;
    const CancelamentoBaixa pedido = f.pedido();
    // Both send the same request, each on the connection handed to it. The loser has to end in
    // BaixaNaoCancelada, as any other exception is not counted, and the history must hold a single
    // copy.
    tarvo::testing::onTwoWorkstations(f.t, u"estorno"_s, [&](int, db::Database &db) {
        try {
            CancelaBaixaReceber(db, pedido);
            ++canceladas;
        } catch (const BaixaNaoCancelada &) {
            ++recusadas;
        }
    });
    EXPECT_EQ(canceladas, 1);
    EXPECT_EQ(recusadas, 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_TITULO_CANC_BX"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS"_s), 0);
}

// Two instalments of one receivable settled apart, each with interest, make two titles:
// cancelling one settlement takes back only the title of its amount.
TEST(EstornaTituloJurosDesconto, RemovesOnlyTheTitleOfThatSettlement)
{
    CancelFixture f;
    GravaBaixaReceber(f.db, f.usuario, {f.parcela(10, 0, 105, 5)}, {f.pagamento(1, 105)},
                      f.manual(0));
    ParcelaBaixa segunda = f.parcela(10, 0, 103, 3);
    // Instalment 2 is inserted by hand so that the same title can be settled a second time with
    // another interest amount, 3 instead of 5.
    f.db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, VR_PAR)"
              " VALUES (1, 1, 10, 'NF', '1', 2, 100)"_s);
    segunda.parcela = 2;
    GravaBaixaReceber(f.db, f.usuario, {segunda}, {f.pagamento(1, 103)}, f.manual(0));
    ASSERT_EQ(f.count(u"SELECT COUNT(*) FROM CP_TITULOS WHERE DOC = 10"_s), 2);
    // titulo is the number of the receivable, which payables keeps in DOC, not the payable's own
    // number. The amount tells the two titles apart: it is given as a positive value with negativo
    // set, while the rows hold it as negative, so 5 removes the title of -5 and leaves the one of
    // -3.
    payables::TituloJurosDesconto t;
    t.company = 1;
    t.branch = 1;
    t.fornecedor = 900;
    t.titulo = 10;
    t.serie = u"1"_s;
    t.tipoDocto = u"NF"_s;
    t.natureza = u"JC"_s;
    t.tipo = u"DP"_s;
    t.negativo = true;
    t.valor = 5;
    EXPECT_TRUE(payables::EstornaTituloJurosDesconto(f.db, t));
    EXPECT_EQ(f.scalar(u"SELECT TITULO FROM CP_TITULOS"_s).toInt(), 2);
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT VR_TOTAL FROM CP_TITULOS"_s).toDouble(), -3);
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT VR_PARCELA FROM CP_PARCELAS"_s).toDouble(), -3);
    t.valor = 3;
    EXPECT_TRUE(payables::EstornaTituloJurosDesconto(f.db, t));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_TITULOS"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_PARCELAS"_s), 0);
    // With no title of that amount left, the call reports false instead of failing.
    EXPECT_FALSE(payables::EstornaTituloJurosDesconto(f.db, t));
}

// ObtemBolIdParcela tells two empty results apart: 0 for an instalment without a boleto and -1 for
// an instalment that does not exist. Getting 0 for "NF " therefore also shows that the trailing
// blank did not stop the row from being found.
TEST(HelpersReceber, BolIdCustomerCaptionAndPathSplit)
{
    CancelFixture f;
    f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = 9999 WHERE TITULO = 11"_s);
    EXPECT_EQ(ObtemBolIdParcela(f.db, 1, 10, u"NF "_s, 1, 1, u"1"_s), 0);
    EXPECT_EQ(ObtemBolIdParcela(f.db, 1, 11, u"NF"_s, 1, 1, u"1"_s), 9999);
    EXPECT_EQ(ObtemBolIdParcela(f.db, 1, 77, u"NF"_s, 1, 1, u"1"_s), -1);
    // A BOLID with no boleto row is no boleto for the settlement check.
    EXPECT_FALSE(ConsultaBoletoParcela(f.db, 1, 11, 1, u"NF"_s, u"1"_s, 1).has_value());

    // Makes the company name differ from the short name, so the captions show which one was used:
    // N gives the short name and R the company name. Without S as the first flag, or for an
    // unknown customer, the caption is empty.
    f.db.exec(u"UPDATE TCLIENTES SET RAZAO_SOCIAL = 'CLIENTE DEZ LTDA' WHERE COD_CLI = 10"_s);
    EXPECT_EQ(RetornaDescricaoCliente(f.db, u"S"_s, u"N"_s, 1, 10), u"Cliente : 10-CLIENTE 10 - "_s);
    EXPECT_EQ(RetornaDescricaoCliente(f.db, u"S"_s, u"R"_s, 1, 10),
              u"Cliente : 10-CLIENTE DEZ LTDA - "_s);
    EXPECT_EQ(RetornaDescricaoCliente(f.db, u"N"_s, u"N"_s, 1, 10), QString());
    EXPECT_EQ(RetornaDescricaoCliente(f.db, u"S"_s, u"N"_s, 1, 404), QString());
}

} // namespace
