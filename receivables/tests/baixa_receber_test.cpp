/*
 * Settles receivable instalments with GravaBaixaReceber, and once with the route batch writer,
 * then checks every table the settlement reaches. The options decide the path: manual entry brings
 * its own payments, trip mode takes them from the load's receipt batches, and cash entry mode
 * marks the payments without writing a movement. A holder brings a cash movement, a counterpart a
 * second one, and cheques, interest, discount and a balance add rows of their own. It all happens
 * as one unit: an error undoes even the batch number. Fixture amounts are 100 per instalment,
 * which the sums in the tests rely on.
 */
#include "receivables/baixa_receber.h"

#include "framework/core/errors.h"
#include "framework/db/transaction.h"
#include "settlement_fixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <utility>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::receivables::testing::SettlementFixture;

namespace {

// Options of a manual settlement. Holder 0 means no cash movement and counterpart 0 means no
// second one; the mode keeps its default, and tests of other modes set it afterwards.
OpcoesBaixa manual(int portador = 0, int contrapartida = 0)
{
    OpcoesBaixa o;
    o.portador = portador;
    o.contrapartida = contrapartida;
    o.conta = u"101"_s;
    o.historico = u"RECEBIMENTO"_s;
    return o;
}

TEST(GravaBaixaReceber, WithoutHolderSettlesAndWritesNoCashMovement)
{
    SettlementFixture f;
    const ResultadoBaixa r =
        GravaBaixaReceber(f.db, f.usuario, {f.parcela(10)}, {f.pagamento(1, 100)}, manual());
    // The batch counter LOTE_CR starts at 100, so the first batch taken is 101.
    ASSERT_EQ(r.lotes, QList<int>{101});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 0);
    // INT_CX stays null because nothing went to the cash book; with a holder it becomes 'S'.
    EXPECT_TRUE(f.scalar(u"SELECT INT_CX FROM CR_RECEBIMENTO_PAGTO WHERE LOTE = 101"_s).isNull());
    EXPECT_EQ(f.scalar(u"SELECT VR_PAGO FROM CR_PARCELAS WHERE TITULO = 10"_s).toDouble(), 100);
    EXPECT_FALSE(f.scalar(u"SELECT DT_PAGTO FROM CR_PARCELAS WHERE TITULO = 10"_s).isNull());
    // A manual settlement belongs to no trip, so both trip columns have to be null and not 0 or
    // empty.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS WHERE LOTE = 101 AND"
                      " TITULO = 10 AND ROMID IS NULL AND ROMORIG IS NULL"_s),
              1);
    EXPECT_EQ(f.scalar(u"SELECT USUARIO FROM CR_RECEBIMENTO_PAGTO WHERE LOTE = 101 AND"
                       " SEQ = 1"_s)
                  .toString(),
              u"ANA"_s);
}

TEST(GravaBaixaReceber, CounterpartHolderGivesADebitAndACreditLinkedBothWays)
{
    SettlementFixture f;
    const ResultadoBaixa r =
        GravaBaixaReceber(f.db, f.usuario, {f.parcela(10), f.parcela(11, 0, 50)},
                          {f.pagamento(1, 100), f.pagamento(1, 50)}, manual(5, 6));
    ASSERT_GT(r.seqMovimento, 0);
    ASSERT_GT(r.seqContrapartida, 0);
    EXPECT_EQ(r.codBaixa, u"BXI11"_s);
    QSqlQuery q = f.db.exec(u"SELECT SEQ, COD_FIL, COD_PORT, VR_MOVIM, DEB_CRED,"
                            " COD_PORT_CONTPART, SEQ_LANC_CONTPART, COD_BAIXA, LOTE_INTEGRACAO,"
                            " TIPO_INTEGRACAO, TIPO_MOVTO, USUARIO_CAD, DATA FROM CX_MOVIMENTO"
                            " ORDER BY SEQ"_s);
    // The first row is the credit on holder 5. Its SEQ_LANC_CONTPART holds the number of the
    // debit, which is known only once both numbers are taken.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), r.seqMovimento);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 5);
    EXPECT_EQ(q.value(3).toDouble(), 150);
    EXPECT_EQ(q.value(4).toString(), u"C"_s);
    EXPECT_EQ(q.value(5).toInt(), 6);
    EXPECT_EQ(q.value(6).toInt(), r.seqContrapartida);
    EXPECT_EQ(q.value(7).toString(), u"BXI11"_s);
    EXPECT_EQ(q.value(8).toInt(), 101);
    EXPECT_EQ(q.value(9).toInt(), 1);
    EXPECT_EQ(q.value(10).toString(), u"A"_s);
    EXPECT_EQ(q.value(11).toString(), u"Ana Souza"_s);
    // DT_INTEGRACAO 0: the movement date of the last payment.
    EXPECT_EQ(db::toDate(q.value(12)), QDate(2026, 12, 2));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), r.seqContrapartida);
    // The debit is booked in branch 2 while the credit is in branch 1, so the two sides of a pair
    // may belong to different branches.
    EXPECT_EQ(q.value(1).toInt(), 2);
    EXPECT_EQ(q.value(2).toInt(), 6);
    EXPECT_EQ(q.value(3).toDouble(), 150);
    EXPECT_EQ(q.value(4).toString(), u"D"_s);
    EXPECT_EQ(q.value(5).toInt(), 5);
    // The link back to the credit, which closes the pair.
    EXPECT_EQ(q.value(6).toInt(), r.seqMovimento);
    EXPECT_FALSE(q.next());
    // Both payments point to the credit's number, not the counterpart's, and share its code.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO WHERE LOTE = 101 AND"
                      " INT_CX = 'S' AND SEQ_LANCTO_CXABCO = ? AND COD_BAIXA = 'BXI11'"_s,
                      {r.seqMovimento}),
              2);
}

TEST(GravaBaixaReceber, PaymentDatesDateTheMovementWhenTheParameterAsks)
{
    SettlementFixture f;
    // With 1 the movement takes the payment date, 1 December; with 0, in the test above, it took
    // the movement date, 2 December.
    f.db.exec(u"UPDATE CX_PARAMETROS SET DT_INTEGRACAO = 1"_s);
    GravaBaixaReceber(f.db, f.usuario, {f.parcela(10)}, {f.pagamento(1, 100)}, manual(5));
    EXPECT_EQ(db::toDate(f.scalar(u"SELECT DATA FROM CX_MOVIMENTO"_s)), QDate(2026, 12, 1));
}

// A load's receipt batches 7, 7 and 9: a cheque and money in 7, money in 9.
struct TripFixture : SettlementFixture {
    // Batch 7 adds up to 150 + 50 = 200 for its two instalments and batch 9 to 100 for its one.
    // The cheque's CMC7 holds dots, so its data come from the separate bank, branch, account and
    // number columns.
    TripFixture()
    {
        db.exec(u"INSERT INTO LG_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO,"
                " DATA_PAGTO, DATA_MOVTO, USUARIO, CMC7, COD_BAN, AGENCIA, CONTA_CORRENTE,"
                " NUM_CHEQ, NOME_CHEQ, CNPJCPF_CHEQ) VALUES"
                " (1, 7, 1, 2, 150, '2026-12-01', '2026-12-01', 'JOSE', '1.2.3.4', 1, '0001',"
                " '998877', '000123', 'FULANO', '12345678901'),"
                " (1, 7, 2, 1, 50, '2026-12-01', '2026-12-01', 'JOSE', NULL, NULL, NULL, NULL,"
                " NULL, NULL, NULL),"
                " (1, 9, 1, 1, 100, '2026-12-02', '2026-12-02', 'JOSE', NULL, NULL, NULL, NULL,"
                " NULL, NULL, NULL)"_s);
    }
    // Options for settling load 44 in trip mode. Origin '0' is what ends up in ROMORIG, and no
    // holder is set, so this call is not asked for a cash movement.
    OpcoesBaixa viagem()
    {
        OpcoesBaixa o;
        o.modo = u"2"_s;
        o.romId = 44;
        o.origem = u"0"_s;
        o.dataMovto = QDate(2026, 12, 5);
        return o;
    }
};

TEST(GravaBaixaReceber, TripModeTakesOneBatchPerReceiptBatch)
{
    TripFixture f;
    // The payment list is empty because trip mode reads the payments from LG_RECEBIMENTO_PAGTO.
    // The second argument of parcela is the receipt batch that ties an instalment to them.
    const ResultadoBaixa r = GravaBaixaReceber(
        f.db, f.usuario, {f.parcela(10, 7), f.parcela(11, 7), f.parcela(12, 9)}, {}, f.viagem());
    // Receipt batches 7, 7, 9 become new batches 101 and 102: one per distinct receipt batch, not
    // one per instalment.
    ASSERT_EQ(r.lotes, (QList<int>{101, 102}));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS WHERE LOTE = 101 AND"
                      " ROMID = 44 AND ROMORIG = '0'"_s),
              2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS WHERE LOTE = 102"_s), 1);
    // The copied payments take the settling user and the date in the options, 5 December, in place
    // of JOSE and the dates of the receipt.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO WHERE LOTE = 101 AND"
                      " ROMID = 44 AND ROMORIG = '0' AND USUARIO = 'ANA' AND"
                      " DATA_MOVTO = '2026-12-05'"_s),
              2);
    EXPECT_EQ(
        f.scalar(u"SELECT VALOR_PAGO FROM CR_RECEBIMENTO_PAGTO WHERE LOTE = 102"_s).toDouble(),
        100);
    // One cheque, in batch 7, linked to batch 7's two instalments only.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TS_CHEQUE"_s), 1);
    QSqlQuery q = f.db.exec(u"SELECT TITULO_CR FROM TS_CHEQUE_TITULO_CR WHERE CHEQUE_ID = 501"
                            " ORDER BY TITULO_CR"_s);
    QList<int> titulos;
    while (q.next())
        titulos << q.value(0).toInt();
    EXPECT_EQ(titulos, (QList<int>{10, 11}));
}

TEST(GravaBaixaReceber, ChequesComeFromTheCmc7LineUnlessItHoldsADot)
{
    SettlementFixture f;
    // A typed cheque: the dots in its CMC7 mean that the line was not read by a machine, so the
    // fields below are used.
    PagamentoBaixa digitado = f.pagamento(2, 40);
    digitado.cmc7 = u"1.2.3.4"_s;
    digitado.codBan = 1;
    digitado.agencia = u"0001"_s;
    digitado.contaCorrente = u"998877"_s;
    digitado.numCheq = u"000123"_s;
    digitado.nomeCheque = u"FULANO"_s;
    PagamentoBaixa lido = f.pagamento(2, 50);
    // A line that was read, without dots, is taken apart by position. From 34101234 come bank 341
    // and branch 0123; from 0010000459, after the first three digits, comes cheque number 000045.
    // No separate fields are filled in here.
    lido.cmc7 = u"<34101234<0010000459>600000123456"_s;
    const PagamentoBaixa dinheiro = f.pagamento(1, 10);
    GravaBaixaReceber(f.db, f.usuario, {f.parcela(10)}, {digitado, lido, dinheiro}, manual());
    QSqlQuery q = f.db.exec(u"SELECT COD_BAN, AGENCIA, CONTA_CORRENTE, NUM_CHEQ, VALOR_CHEQ,"
                            " NOME_CHEQUE, STATUS, COD_FIL FROM TS_CHEQUE ORDER BY CHEQUE_ID"_s);
    ASSERT_TRUE(q.next());
    // The bank number 1 is stored padded to three characters.
    EXPECT_EQ(q.value(0).toString(), u"001"_s);
    EXPECT_EQ(q.value(1).toString(), u"0001"_s);
    EXPECT_EQ(q.value(2).toString(), u"998877"_s);
    EXPECT_EQ(q.value(3).toString(), u"000123"_s);
    EXPECT_EQ(q.value(4).toDouble(), 40);
    EXPECT_EQ(q.value(5).toString(), u"FULANO"_s);
    EXPECT_EQ(q.value(6).toString(), u"0"_s);
    EXPECT_EQ(q.value(7).toInt(), 1);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"341"_s);
    EXPECT_EQ(q.value(1).toString(), u"0123"_s);
    EXPECT_EQ(q.value(3).toString(), u"000045"_s);
    EXPECT_EQ(q.value(4).toDouble(), 50);
    EXPECT_FALSE(q.next()); // the money payment is no cheque
    // Both cheques are linked to the one instalment they pay.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TS_CHEQUE_TITULO_CR WHERE TITULO_CR = 10"_s), 2);
}

TEST(GravaBaixaReceber, CallerWithoutChequesRegistersNone)
{
    SettlementFixture f;
    OpcoesBaixa o = manual();
    // The payment form is still a cheque (2), so the flag alone keeps TS_CHEQUE empty. The payment
    // row itself is written as usual.
    o.registraCheques = false;
    GravaBaixaReceber(f.db, f.usuario, {f.parcela(10)}, {f.pagamento(2, 100)}, o);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TS_CHEQUE"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s), 1);
}

TEST(GravaBaixaReceber, InterestAndDiscountBookPayables)
{
    struct Case {
        const char *name;
        int despesasExtras;
        double juros;
        double desconto;
        int payables;
        const char *obs;
        double total;
    };
    // Interest is booked as a negative payable (-5.00) and a discount as a positive one (3.50).
    // With no expense supplier in the parameters, neither is booked and the settlement still goes
    // through.
    const Case cases[] = {
        {"interest", 900, 5.00, 0, 1, "REF. A JUROS COBRADOS AO TIT.: 10-SÉRIE: 1-TIPO: NF", -5.00},
        {"discount", 900, 0, 3.50, 1, "REF. A DESCONTO CONCEDIDO AO TIT.: 10-SÉRIE: 1-TIPO: NF",
         3.50},
        {"no expense supplier", 0, 5.00, 0, 0, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettlementFixture f;
        f.db.exec(u"UPDATE TPARAMETROS SET DESPESAS_EXTRAS = ?"_s, {c.despesasExtras});
        // The amount paid has to agree with the rest: 100 + 5 = 105 with interest, 100 - 3.50 =
        // 96.50 with the discount.
        GravaBaixaReceber(f.db, f.usuario,
                          {f.parcela(10, 0, 100 + c.juros - c.desconto, c.juros, c.desconto)},
                          {f.pagamento(1, 100 + c.juros - c.desconto)}, manual());
        ASSERT_EQ(f.count(u"SELECT COUNT(*) FROM CP_TITULOS"_s), c.payables);
        if (!c.payables)
            continue;
        QSqlQuery q = f.db.exec(
            u"SELECT T.TIPO_TITULO, T.VR_TOTAL, T.COD_FORN, T.TITULO, T.CONTA_RESULTADO_RED,"
            " T.OBS, P.VR_PARCELA, P.DT_VENCTO, T.FLAG, T.SITUACAO, T.DOC, T.ESPECIE, T.SERIE,"
            " T.USUARIO_INC, P.PARCELA, P.DT_PAGTO, P.DT_VENCTO_ORIG, T.DT_EMISSAO"
            " FROM CP_TITULOS T JOIN CP_PARCELAS P ON P.COD_EMPR = T.COD_EMP"
            " AND P.COD_FORN = T.COD_FORN AND P.COD_TITULO = T.TITULO AND"
            " P.TIPO = T.TIPO_TITULO"_s);
        ASSERT_TRUE(q.next());
        // The kind's type parameter, not the kind.
        EXPECT_EQ(q.value(0).toString().trimmed(), u"DP"_s);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), c.total);
        EXPECT_EQ(q.value(2).toInt(), 900);
        // A number of its own, not the receivable's: the first generated title.
        EXPECT_EQ(q.value(3).toInt(), 1);
        // Interest and discount go to different result accounts, 31 and 32.
        EXPECT_EQ(q.value(4).toInt(), c.juros > 0 ? 31 : 32);
        EXPECT_EQ(q.value(5).toString(), QString::fromUtf8(c.obs));
        EXPECT_DOUBLE_EQ(q.value(6).toDouble(), c.total);
        EXPECT_EQ(db::toDate(q.value(7)), QDate(2026, 12, 1));
        EXPECT_EQ(q.value(8).toString(), u"D"_s);
        EXPECT_EQ(q.value(9).toString(), u"F"_s);
        // DOC keeps the receivable's number, 10, and is the link back to it, since TITULO is the
        // payable's own number.
        EXPECT_EQ(q.value(10).toInt(), 10);
        EXPECT_EQ(q.value(11).toString(), u"NF"_s);
        EXPECT_EQ(q.value(12).toString(), u"1"_s);
        EXPECT_EQ(q.value(13).toString(), u"Ana Souza"_s);
        EXPECT_EQ(q.value(14).toInt(), 1);
        // The payable is born settled: payment, due, original due and issue dates are all the day
        // of the receipt.
        EXPECT_EQ(db::toDate(q.value(15)), QDate(2026, 12, 1));
        EXPECT_EQ(db::toDate(q.value(16)), QDate(2026, 12, 1));
        EXPECT_EQ(db::toDate(q.value(17)), QDate(2026, 12, 1));
    }
}

TEST(GravaBaixaReceber, InterestOnTwoInstalmentsOfATitleMakesTwoPayables)
{
    SettlementFixture f;
    // Title 10 gets a second instalment in the database; without it the settlement would stop at
    // an instalment that is not found.
    f.db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, VR_PAR)"
              " VALUES (1, 1, 10, 'NF', '1', 2, 100)"_s);
    ParcelaBaixa segunda = f.parcela(10, 0, 102, 2);
    segunda.parcela = 2;
    // 105 + 102 = 207 paid, of which 5 + 2 = 7 is interest.
    GravaBaixaReceber(f.db, f.usuario, {f.parcela(10, 0, 105, 5), segunda}, {f.pagamento(1, 207)},
                      manual());
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_TITULOS WHERE DOC = 10 AND SITUACAO = 'F'"_s), 2);
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT SUM(VR_TOTAL) FROM CP_TITULOS"_s).toDouble(), -7);
    // The payables are numbered 1 and 2 in the order of the instalments, so number 2 carries the
    // interest of 2.
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT VR_TOTAL FROM CP_TITULOS WHERE TITULO = 2"_s).toDouble(),
                     -2);
    // PARCELA is 1 on both: it counts within the payable and does not repeat the receivable's
    // instalment number.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_PARCELAS WHERE PARCELA = 1 AND TIPO = 'DP' AND"
                      " DT_PAGTO IS NOT NULL"_s),
              2);
}

TEST(GravaBaixaReceber, PartialSettlementCarriesTheBalanceWithItsCommission)
{
    SettlementFixture f;
    // 60 paid of 100 leaves 40, to be carried to a new instalment 2 due on 10 January.
    ParcelaBaixa p = f.parcela(10, 0, 60);
    p.tipoLiq = u"LIQ.PAR-"_s;
    p.vrSaldo = 40;
    p.dtVenctoTransp = QDate(2027, 1, 10);
    p.parcTransp = 2;
    GravaBaixaReceber(f.db, f.usuario, {p}, {f.pagamento(1, 60)}, manual());
    QSqlQuery q = f.db.exec(u"SELECT PARCELA, VR_PAR, DT_VECTO, DT_PAGTO, VR_PAGO, VR_COMISSAO,"
                            " TIPOLIQ, VR_SALDO, PARC_TRANSP FROM CR_PARCELAS WHERE TITULO = 10"
                            " ORDER BY PARCELA"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(4).toDouble(), 60);
    // The commission is divided in the ratio 60 to 40: 3 stays with the part paid and 2 goes with
    // the balance.
    EXPECT_EQ(q.value(5).toDouble(), 3);
    EXPECT_EQ(q.value(6).toString(), u"LIQ.PAR-"_s);
    EXPECT_EQ(q.value(7).toDouble(), 40);
    EXPECT_EQ(q.value(8).toInt(), 2);
    ASSERT_TRUE(q.next());
    // The new instalment takes its number from parcTransp, its value from vrSaldo and its due date
    // from dtVenctoTransp, and is open.
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toDouble(), 40);
    EXPECT_EQ(db::toDate(q.value(2)), QDate(2027, 1, 10));
    EXPECT_TRUE(q.value(3).isNull());
    EXPECT_EQ(q.value(5).toDouble(), 2);
}

TEST(GravaBaixaReceber, AFailingStepLeavesNothingWritten)
{
    SettlementFixture f;
    // Title 11 is settled beforehand and comes second in the list, so the error arises after title
    // 10 has had its turn.
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = '2026-11-30 00:00:00' WHERE TITULO = 11"_s);
    try {
        GravaBaixaReceber(f.db, f.usuario, {f.parcela(10), f.parcela(11)}, {f.pagamento(1, 200)},
                          manual(5));
        FAIL() << "a settled instalment must stop the settlement";
    } catch (const Error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            u"Erro ao Baixar o Título no Contas a Receber ! \nMensagem Original :"_s));
    }
    EXPECT_TRUE(f.scalar(u"SELECT DT_PAGTO FROM CR_PARCELAS WHERE TITULO = 10"_s).isNull());
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS"_s), 0);
    // The counter is back at 100, so the batch number is taken inside the same transaction and a
    // failed settlement leaves no gap.
    EXPECT_EQ(f.scalar(u"SELECT LOTE_CR FROM TPARAMETROS"_s).toInt(), 100);
}

// An instalment settled already and one the title does not have stop the settlement, each with
// its own message.
TEST(GravaBaixaReceber, APaidInstalmentIsToldFromAMissingOne)
{
    struct Caso {
        int titulo;
        const char *mensagem;
    };
    // Title 11 exists but is paid, and 99 does not exist. The update below runs in both cases and
    // does not touch the second.
    for (const Caso &c : {Caso{11, "Parcela 1 do título 11 já liquidada."},
                          Caso{99, "Parcela 1/NF do título 99 não encontrada."}}) {
        SCOPED_TRACE(c.titulo);
        SettlementFixture f;
        f.db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = '2026-11-30 00:00:00' WHERE TITULO = 11"_s);
        try {
            GravaBaixaReceber(f.db, f.usuario, {f.parcela(c.titulo)}, {f.pagamento(1, 100)},
                              manual());
            FAIL() << "the settlement must stop";
        } catch (const Error &e) {
            // Looked for inside the text, since the settlement puts its own prefix before the
            // cause.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.mensagem)))
                << e.what();
        }
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS"_s), 0);
    }
}

// The holder keeps its bank as three characters; the payment's column takes its number.
TEST(GravaBaixaReceber, CashEntryModeStampsThePaymentsWithTheHoldersBank)
{
    // Pairs of stored text and expected number: "033" loses its zero and becomes 33, and a holder
    // without a bank leaves the column null, not 0.
    for (const auto &[guardado, pagamento] :
         {std::pair{u"341"_s, QVariant(341)}, {u"033"_s, QVariant(33)}, {QString(), QVariant()}}) {
        SettlementFixture f;
        f.db.exec(u"UPDATE CX_PORTADOR SET COD_BAN = ? WHERE COD_PORT = 6"_s,
                  {guardado.isNull() ? QVariant(QMetaType::fromType<QString>()) : guardado});
        OpcoesBaixa o = manual(6);
        o.modo = u"3"_s;
        const ResultadoBaixa r =
            GravaBaixaReceber(f.db, f.usuario, {f.parcela(10)}, {f.pagamento(1, 100)}, o);
        EXPECT_EQ(r.codBaixa, u"BXI11"_s);
        // This mode writes no movement although a holder is given, yet the payments below are
        // marked 'S' and carry a settlement code.
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 0);
        QSqlQuery q = f.db.exec(u"SELECT INT_CX, COD_BAN, AGENCIA, CONTA_CORRENTE, COD_BAIXA FROM"
                                " CR_RECEBIMENTO_PAGTO"_s);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), u"S"_s);
        // toInt() gives 0 for a null, which would hide the difference between no bank and bank 0,
        // so null is sorted out first.
        EXPECT_EQ(q.value(1).isNull() ? QVariant() : QVariant(q.value(1).toInt()), pagamento)
            << guardado.toStdString();
        EXPECT_EQ(q.value(2).toString(), u"0123"_s);
        EXPECT_EQ(q.value(3).toString(), u"45678"_s);
        EXPECT_EQ(q.value(4).toString(), u"BXI11"_s);
    }
}

TEST(GravaBaixaLoteRomaneioCobranca, TotalSettlementWritesNoBalanceInstalment)
{
    SettlementFixture f;
    RecebimentoParcela r;
    r.codEmp = 1;
    r.codFil = 1;
    r.titulo = 10;
    r.tipo = u"NF"_s;
    r.serie = u"1"_s;
    r.parcela = 1;
    r.valorPago = 100;
    r.dataPagto = QDate(2026, 12, 1);
    // A next instalment number is set although there is no balance and no settlement type. The
    // writer has to drop it, which the null PARC_TRANSP below confirms.
    r.parcTransp = 2;
    QList<RecebimentoParcela> rows{r};
    PagamentoRecebimento p;
    p.codFpg = 1;
    p.valorPago = 100;
    p.dataPagto = QDate(2026, 12, 1);
    const int lote = GravaBaixaLoteRomaneioCobranca(f.db, rows, {p}, 55);
    // The route's receipt batches have a count of their own, starting at 1, apart from the 101 of
    // GravaBaixaReceber.
    EXPECT_EQ(lote, 1);
    EXPECT_TRUE(
        f.scalar(u"SELECT PARC_TRANSP FROM CR_ROMANEIO_PARCELAS WHERE ROMID = 55"_s).isNull());
    EXPECT_EQ(
        f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PAGTO WHERE COD_EMP = 1 AND LOTE = ?"_s, {lote}),
        1);
}

} // namespace
