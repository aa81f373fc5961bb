/*
 * Tests GravaBaixaPagar, which writes a settlement as one unit: payment lines, instalments, cheque
 * links, generated titles and cash movements. It also covers the check that precedes it and the
 * records a cancellation keeps. Pagar prepares the data and supplies ready-made instalments and
 * payments, which the tests hand over directly without a session. rastro() counts what a
 * settlement leaves behind, and after a refusal it must equal the earlier list. Further tests
 * cover two clerks at once, a transaction opened by the caller and the query plans.
 */
#include "payables/baixa_pagar.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "payables/cancela_baixa_pagar.h"
#include "payables/payables_schema.h"
#include "treasury/treasury_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>

using namespace tarvo;
using namespace tarvo::payables;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Supplier 77 owes title 500 "NF" (three instalments of 100.00) and title 600 "NF" (one);
// holders 3 (branch 1) and 5 (branch 2), cash account "201" a debit; expense account 900 books
// interest and discounts.
struct Pagar {
    TestDatabase t{{app::registerAppSchema, treasury::registerTreasurySchema,
                    payables::registerPayablesSchema}};
    db::Database &db = t.db();
    UsuarioBaixaPagar usuario{.company = 1, .apelido = u"ANA"_s, .nome = u"Ana Souza"_s};

    Pagar()
    {
        // The current company is set once for the code that takes no company argument, such as
        // RetornaVenctoParcelaCP.
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        for (const char *sql : {
                 "INSERT INTO TPARAMETROS (COD_EMP, COD_BAIXA_CB, DESPESAS_EXTRAS) VALUES (1, 56,"
                 " 900)",
                 "INSERT INTO CP_PARAMETROS (COD_EMP, CONTA_RESULTADO_JUROS_PAGOS,"
                 " CONTA_RESULTADO_JUROS_PAGOS_TIPO, CONTA_RESULTADO_DESC_OBTIDOS,"
                 " CONTA_RESULTADO_DESC_OBTIDOS_TIPO) VALUES (1, 41, 'JR', 42, 'DS')",
                 "INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES (1, 1, 3,"
                 " 'CAIXA')",
                 "INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES (1, 2, 5,"
                 " 'BANCO')",
                 "INSERT INTO CX_GRUPO (COD_EMP, COD_FIL, COD_GRUPO, DESCRICAO) VALUES (1, 1, 1,"
                 " 'DESPESAS')",
                 "INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, COD_GRUPO, DESCRICAO, DEB_CRED)"
                 " VALUES (1, 1, '201', 1, 'PAGAMENTOS', 'D')",
                 "INSERT INTO CX_PARAMETROS (COD_EMP, COD_FIL, HAB_LANCPARTIDADOBRADA, DT_INTEGRACAO)"
                 " VALUES (1, 1, 'N', 0)",
                 "INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, STATUS, VALOR_CHEQ) VALUES (8, 1,"
                 " '0', 300)",
             })
            db.exec(QString::fromLatin1(sql));
        // Four instalments in all, the figure that stands fifth in rastro() as long as no
        // remainder has been created.
        titulo(500, 3);
        titulo(600, 1);
    }

    // Every instalment is worth 100 and falls due on its own number in December 2026, so the total
    // is 100 times the count.
    void titulo(int numero, int parcelas)
    {
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                " DT_EMISSAO, VR_TOTAL, SITUACAO, FLAG) VALUES (1, 77, ?, 'NF', 1, ?, ?, 'A',"
                " 'F')"_s,
                {numero, QDate(2026, 11, 1), 100.0 * parcelas});
        for (int n = 1; n <= parcelas; ++n)
            db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                    " VR_PARCELA, DT_VENCTO, DT_VENCTO_ORIG, SITUACAO) VALUES (1, 77, ?, 'NF', ?,"
                    " 100, ?, ?, 'A')"_s,
                    {numero, n, QDate(2026, 12, n), QDate(2026, 12, n)});
    }

    // Describes an instalment as the caller would hand it over, without reading the database. The
    // document value is fixed at 100, so a pago other than 100 means a partial payment, interest
    // or a discount, which the test must state in the other fields.
    static ParcelaBaixaPagar parcela(int titulo, int numero, double pago = 100)
    {
        ParcelaBaixaPagar p;
        p.codEmp = 1;
        p.codFil = 1;
        p.titulo = titulo;
        p.tipo = u"NF"_s;
        p.parcela = numero;
        p.codForn = 77;
        p.fornDesp = u"F"_s;
        p.valorDocto = 100;
        p.valorPago = pago;
        p.dataPagto = QDate(2026, 12, 10);
        return p;
    }

    // The movement date is one day after the payment date, so a test can tell which of the two
    // reached the cash entry.
    static PagamentoBaixaPagar pagamento(double valor, int cheque = 0)
    {
        return {.codFpg = cheque ? 2 : 1,
                .valorPago = valor,
                .dtPagto = QDate(2026, 12, 10),
                .dtMovto = QDate(2026, 12, 11),
                .cmc7 = cheque ? u"<34100123<0000001>000456789012:"_s : QString(),
                .chequeId = cheque};
    }

    QVariant valor(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params);
    }
    int conta(const QString &tabela, const QString &onde = u"1 = 1"_s)
    {
        return valor(u"SELECT COUNT(*) FROM "_s + tabela + u" WHERE "_s + onde).toInt();
    }
    // What a settlement leaves behind, counted table by table.
    QList<int> rastro()
    {
        // In order: payment lines, settled instalments, cheque links, paid instalments, all
        // instalments, cash movements, used cheques. An untouched database gives 0, 0, 0, 0, 4, 0,
        // 0.
        return {conta(u"CP_RECEBIMENTO_PAGTO"_s), conta(u"CP_RECEBIMENTO_PARCELAS"_s),
                conta(u"TS_CHEQUE_TITULO_CP"_s),  conta(u"CP_PARCELAS"_s, u"DT_PAGTO IS NOT NULL"_s),
                conta(u"CP_PARCELAS"_s),          conta(u"CX_MOVIMENTO"_s),
                conta(u"TS_CHEQUE"_s, u"STATUS = '1'"_s)};
    }
};

// Options for a settlement that goes through cash. Holder 0 means no cash entry even though
// account and history are filled in; a contrapartida other than 0 asks for a second movement on
// that holder.
OpcoesBaixaPagar caixa(int portador, int contrapartida = 0)
{
    OpcoesBaixaPagar o;
    o.portador = portador;
    o.contrapartida = contrapartida;
    o.conta = u"201"_s;
    o.historico = u"PAGAMENTO FORNECEDOR"_s;
    return o;
}

} // namespace

TEST(GravaBaixaPagar, WithoutAPaymentLineWritesNothing)
{
    Pagar f;
    try {
        GravaBaixaPagar(f.db, f.usuario, {Pagar::parcela(500, 1)}, {}, {});
        // Reached only if the call returned, since a refusal jumps to the handler.
        FAIL() << "no payment line was accepted";
    } catch (const Error &e) {
        EXPECT_EQ(errorMessage(e), u"Não há forma de pagamento para efetuar baixa do documento"_s);
    }
    EXPECT_EQ(f.rastro(), (QList<int>{0, 0, 0, 0, 4, 0, 0}));
}

TEST(GravaBaixaPagar, OneChequeOverThreeInstalmentsLinksEachAndClosesTheTitle)
{
    Pagar f;
    // One payment line of 300 covers three instalments of 100, and the empty options name no
    // holder.
    const ResultadoBaixaPagar r = GravaBaixaPagar(
        f.db, f.usuario,
        {Pagar::parcela(500, 1), Pagar::parcela(500, 2), Pagar::parcela(500, 3)},
        {Pagar::pagamento(300, 8)}, {});
    ASSERT_GT(r.lote, 0);
    // The BXI code belongs to the cash link, so without a holder there is none.
    EXPECT_TRUE(r.codBaixa.isEmpty());
    // One payment line, three settled instalments, three cheque links, three paid out of four, no
    // cash movement and one used cheque.
    EXPECT_EQ(f.rastro(), (QList<int>{1, 3, 3, 3, 4, 0, 1}));
    EXPECT_EQ(f.conta(u"TS_CHEQUE_TITULO_CP"_s, u"CHEQUE_ID = 8 AND TITULO_CP = 500 AND FLAG = 'F'"
                                                " AND COD_FORN = 77"_s),
              3);
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PAGTO"_s,
                      u"LOTE = %1 AND SEQ = 1 AND COD_FPG = 2 AND VALOR_PAGO = 300 AND USUARIO ="
                      " 'ANA' AND INT_CX IS NULL"_s.arg(r.lote)),
              1);
    // The test left the settlement type and the balance unset; a full payment is stored as LIQ.TOT
    // with balance 0.
    EXPECT_EQ(f.conta(u"CP_PARCELAS"_s, u"COD_TITULO = 500 AND SITUACAO = 'F' AND VR_PAGO = 100"
                                        " AND TIPOLIQ = 'LIQ.TOT' AND VR_SALDO = 0 AND"
                                        " DT_VENCTO_TRANSP IS NULL"_s),
              3);
    // The title closes because its last open instalment was paid. Title 600 is the control and
    // must stay open.
    EXPECT_EQ(f.valor(u"SELECT SITUACAO FROM CP_TITULOS WHERE TITULO = 500"_s).toString(), u"F"_s);
    EXPECT_EQ(f.valor(u"SELECT SITUACAO FROM CP_TITULOS WHERE TITULO = 600"_s).toString(), u"A"_s);
}

TEST(GravaBaixaPagar, PartialLessLeavesTheRemainderAsANewInstalmentAfterTheHighest)
{
    Pagar f;
    // 60 of 100 is paid now, and the remaining 40 moves to 15 January 2027.
    ParcelaBaixaPagar p = Pagar::parcela(500, 1, 60);
    p.tipoLiq = u"LIQ.PAR-"_s;
    p.vrSaldo = 40;
    p.dtVenctoTransp = QDate(2027, 1, 15);
    // Makes sure the input is valid first; an empty result means no objection.
    ASSERT_FALSE(ValidaBaixaPagar({p}));
    GravaBaixaPagar(f.db, f.usuario, {p}, {Pagar::pagamento(60)}, {});
    // The highest instalment was 3, so the remainder becomes number 4. Reading 1 and 4 in order
    // gives the paid row first and the new one second.
    QSqlQuery q = f.db.exec(u"SELECT PARCELA, VR_PARCELA, VR_PAGO, VR_SALDO, DT_VENCTO,"
                            " DT_VENCTO_ORIG, SITUACAO, DT_PAGTO FROM CP_PARCELAS WHERE"
                            " COD_TITULO = 500 AND PARCELA IN (1, 4) ORDER BY PARCELA"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(2).toDouble(), 60);
    EXPECT_EQ(q.value(3).toDouble(), 40);
    EXPECT_EQ(q.value(6).toString(), u"F"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 4);
    EXPECT_EQ(q.value(1).toDouble(), 40);
    // Both the due date and the original due date of the new instalment take the date given for
    // the balance, not that of instalment 1.
    EXPECT_EQ(db::toDate(q.value(4)), QDate(2027, 1, 15));
    EXPECT_EQ(db::toDate(q.value(5)), QDate(2027, 1, 15));
    EXPECT_EQ(q.value(6).toString(), u"A"_s);
    EXPECT_TRUE(q.value(7).isNull());
    // Instalments 2, 3 and 4 are unpaid, so the title stays open.
    EXPECT_EQ(f.valor(u"SELECT SITUACAO FROM CP_TITULOS WHERE TITULO = 500"_s).toString(), u"A"_s);
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PARCELAS"_s, u"TIPOLIQ = 'LIQ.PAR-' AND VR_SALDO = 40"_s),
              1);
}

TEST(GravaBaixaPagar, InterestAndDiscountBecomeGeneratedTitlesOfTheirKinds)
{
    struct Caso {
        const char *tipoDesconto;
        double juros, desconto;
        QList<double> titulos; // VR_TOTAL of the generated titles, by type JR then DS
    };
    // In the first case 101.50 is paid: 100 plus 2.50 of interest less 1.00 of discount. It gives
    // a JR title of 2.50 and a DS title of -1.00, the discount being booked as a negative amount.
    const Caso casos[] = {
        {"DS", 2.50, 1.00, {2.50, -1.00}},
        {"", 2.50, 1.00, {2.50}},     // no type for discounts obtained: no "DO" title
        {"DS", 0.004, 0.004, {}},     // below a cent books nothing
    };
    for (const Caso &c : casos) {
        Pagar f;
        f.db.exec(u"UPDATE CP_PARAMETROS SET CONTA_RESULTADO_DESC_OBTIDOS_TIPO = ?"_s,
                  {QString::fromLatin1(c.tipoDesconto)});
        // The amount paid follows from interest and discount, so the instalment is fully settled
        // in every case.
        ParcelaBaixaPagar p = Pagar::parcela(600, 1, 100 + c.juros - c.desconto);
        p.juros = c.juros;
        p.desconto = c.desconto;
        GravaBaixaPagar(f.db, f.usuario, {p}, {Pagar::pagamento(p.valorPago)}, {});
        QList<double> totais;
        // Descending type order puts JR before DS, the order in which the expected totals are
        // written.
        QSqlQuery q = f.db.exec(u"SELECT VR_TOTAL, OBS FROM CP_TITULOS WHERE COD_FORN = 900 AND"
                                " FLAG = 'D' ORDER BY TIPO_TITULO DESC"_s);
        while (q.next())
            totais << q.value(0).toDouble();
        EXPECT_EQ(totais, c.titulos) << c.tipoDesconto << " " << c.juros;
        // The interest title's note names the title and type it came from, which ties it to its
        // origin for the reader.
        if (!c.titulos.isEmpty()) {
            EXPECT_EQ(f.conta(u"CP_TITULOS"_s, u"TIPO_TITULO = 'JR' AND OBS = 'REF. A JUROS PAGOS"
                                               " AO TIT.: 600-TIPO: NF'"_s),
                      1);
        }
    }
}

TEST(GravaBaixaPagar, HolderWithCounterpartGivesTwoLinkedMovementsAndTheCode)
{
    Pagar f;
    const ResultadoBaixaPagar r =
        GravaBaixaPagar(f.db, f.usuario, {Pagar::parcela(500, 1), Pagar::parcela(500, 2)},
                        {Pagar::pagamento(120), Pagar::pagamento(80)}, caixa(3, 5));
    EXPECT_EQ(r.codBaixa, u"BXI57"_s);
    // The counter stood at 56. The settlement advances it to 57 and builds its code, BXI57, from
    // the new value.
    EXPECT_EQ(f.valor(u"SELECT COD_BAIXA_CB FROM TPARAMETROS WHERE COD_EMP = 1"_s).toInt(), 57);
    QSqlQuery q = f.db.exec(u"SELECT SEQ, COD_FIL, COD_PORT, VR_MOVIM, DEB_CRED, COD_PORT_CONTPART,"
                            " SEQ_LANC_CONTPART, COD_BAIXA, LOTE_INTEGRACAO, TIPO_INTEGRACAO, DATA"
                            " FROM CX_MOVIMENTO ORDER BY SEQ"_s);
    // The first movement debits holder 3 in branch 1, and the second credits holder 5 in branch 2
    // with the same amount. Each names the other's holder and sequence, so either one leads to its
    // partner.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), r.seqMovimento);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 3);
    EXPECT_EQ(q.value(3).toDouble(), 200);
    EXPECT_EQ(q.value(4).toString(), u"D"_s);
    EXPECT_EQ(q.value(5).toInt(), 5);
    EXPECT_EQ(q.value(6).toInt(), r.seqContrapartida);
    EXPECT_EQ(q.value(7).toString(), u"BXI57"_s);
    EXPECT_EQ(q.value(8).toInt(), r.lote);
    EXPECT_EQ(q.value(9).toInt(), 0);
    EXPECT_EQ(db::toDate(q.value(10)), QDate(2026, 12, 11)); // DT_INTEGRACAO 0: movement date
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), r.seqContrapartida);
    EXPECT_EQ(q.value(1).toInt(), 2);
    EXPECT_EQ(q.value(2).toInt(), 5);
    EXPECT_EQ(q.value(3).toDouble(), 200);
    EXPECT_EQ(q.value(4).toString(), u"C"_s);
    EXPECT_EQ(q.value(5).toInt(), 3);
    EXPECT_EQ(q.value(6).toInt(), r.seqMovimento);
    EXPECT_FALSE(q.next());
    // Both payment lines carry the same code and point to the main movement, not to the
    // counterpart.
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PAGTO"_s, u"INT_CX = 'S' AND COD_BAIXA = 'BXI57' AND"
                                                 " SEQ_LANCTO_CXABCO = %1"_s.arg(r.seqMovimento)),
              2);
}

TEST(GravaBaixaPagar, WithoutHolderNoMovementAndTheCodeCounterStays)
{
    Pagar f;
    const ResultadoBaixaPagar r =
        GravaBaixaPagar(f.db, f.usuario, {Pagar::parcela(600, 1)}, {Pagar::pagamento(100)},
                        caixa(0));
    EXPECT_TRUE(r.codBaixa.isEmpty());
    EXPECT_EQ(f.conta(u"CX_MOVIMENTO"_s), 0);
    // Codes are not used up by settlements that do not touch cash.
    EXPECT_EQ(f.valor(u"SELECT COD_BAIXA_CB FROM TPARAMETROS WHERE COD_EMP = 1"_s).toInt(), 56);
}

TEST(GravaBaixaPagar, ExistingCashEntryIsLinkedWithoutANewMovement)
{
    Pagar f;
    // Mode "2" with a sequence number links to an entry instead of writing one. A code is still
    // drawn, as the settlement does touch cash. No entry 4711 exists here, so this shows that the
    // number is stored as given.
    OpcoesBaixaPagar o = caixa(3);
    o.modo = u"2"_s;
    o.seqLancamentoCaixa = 4711;
    const ResultadoBaixaPagar r =
        GravaBaixaPagar(f.db, f.usuario, {Pagar::parcela(600, 1)}, {Pagar::pagamento(100)}, o);
    EXPECT_EQ(r.codBaixa, u"BXI57"_s);
    EXPECT_EQ(f.conta(u"CX_MOVIMENTO"_s), 0);
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PAGTO"_s,
                      u"INT_CX = 'S' AND SEQ_LANCTO_CXABCO = 4711 AND COD_BAIXA = 'BXI57'"_s),
              1);
}

TEST(GravaBaixaPagar, BatchesAreNumberedAboveTheHighestWritten)
{
    Pagar f;
    // The batch already written belongs to company 2, so the numbers run across companies: after
    // 41 come 42 and 43.
    f.db.exec(u"INSERT INTO CP_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, VALOR_PAGO) VALUES (2, 41, 1,"
              " 10)"_s);
    const int primeiro =
        GravaBaixaPagar(f.db, f.usuario, {Pagar::parcela(600, 1)}, {Pagar::pagamento(100)}, {})
            .lote;
    const int segundo =
        GravaBaixaPagar(f.db, f.usuario, {Pagar::parcela(500, 1)}, {Pagar::pagamento(100)}, {})
            .lote;
    EXPECT_EQ(primeiro, 42);
    EXPECT_EQ(segundo, 43);
}

TEST(GravaBaixaPagar, AFailureAtTheThirdInstalmentWritesNothing)
{
    Pagar f;
    // The condition lets instalments 1 and 2 through and fails on the third, when part of the
    // batch has already been written.
    tarvo::testing::FalhaAoGravar falha(f.db, u"CP_RECEBIMENTO_PARCELAS"_s, u"disco cheio"_s,
                                        tarvo::testing::FalhaAoGravar::Insere,
                                        u"NEW.PARCELA = 3"_s);
    try {
        GravaBaixaPagar(f.db, f.usuario,
                        {Pagar::parcela(500, 1), Pagar::parcela(500, 2), Pagar::parcela(500, 3)},
                        {Pagar::pagamento(300, 8)}, caixa(3));
        FAIL() << "the failing instalment was written";
    } catch (const Error &e) {
        // The user sees which step failed, followed by the database's own message, so both parts
        // are checked.
        EXPECT_TRUE(errorMessage(e).startsWith(
            u"Erro ao Incluir os pagamentos das parcelas! \nMensagem Original :"_s))
            << errorMessage(e).toStdString();
        EXPECT_TRUE(errorMessage(e).contains(u"disco cheio"_s));
    }
    EXPECT_EQ(f.rastro(), (QList<int>{0, 0, 0, 0, 4, 0, 0}));
    // The code counter is part of the same unit and must not have moved either.
    EXPECT_EQ(f.valor(u"SELECT COD_BAIXA_CB FROM TPARAMETROS WHERE COD_EMP = 1"_s).toInt(), 56);
}

TEST(GravaBaixaPagar, APaidInstalmentOrAUsedChequeIsRefused)
{
    // preparo spoils one thing before the settlement: the instalment in the first case, the cheque
    // in the second. cheque is 0 where none is handed over.
    struct Caso {
        const char *preparo;
        int cheque;
        const char16_t *mensagem;
    };
    const Caso casos[] = {
        {"UPDATE CP_PARCELAS SET DT_PAGTO = '2026-12-01' WHERE COD_TITULO = 600", 0,
         u"Titulo já baixado"},
        {"UPDATE TS_CHEQUE SET STATUS = '1' WHERE CHEQUE_ID = 8", 8, u"Cheque já utilizado"},
    };
    for (const Caso &c : casos) {
        Pagar f;
        f.db.exec(QString::fromLatin1(c.preparo));
        // Taken after preparo, which itself changes one of the counts.
        const QList<int> antes = f.rastro();
        try {
            GravaBaixaPagar(f.db, f.usuario, {Pagar::parcela(600, 1)},
                            {Pagar::pagamento(100, c.cheque)}, {});
            ADD_FAILURE() << "accepted after: " << c.preparo;
        } catch (const Error &e) {
            EXPECT_EQ(errorMessage(e), QString::fromUtf16(c.mensagem));
        }
        EXPECT_EQ(f.rastro(), antes);
    }
}

TEST(GravaBaixaPagar, InsideTheCallersTransactionItGoesWithTheCaller)
{
    Pagar f;
    {
        // The settlement joins a transaction that is already open, so its commit is left to the
        // caller.
        db::Transaction tx(f.db);
        GravaBaixaPagar(f.db, f.usuario, {Pagar::parcela(600, 1)}, {Pagar::pagamento(100)}, {});
        EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PAGTO"_s), 1);
        // Refused inside, the caller's earlier work stays and its transaction goes on.
        EXPECT_THROW(GravaBaixaPagar(f.db, f.usuario, {Pagar::parcela(600, 1)},
                                     {Pagar::pagamento(100)}, {}),
                     Error);
        EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PAGTO"_s), 1);
    } // not committed
    // Leaving the block without a commit rolls back the settlement that had succeeded, so no trace
    // is left.
    EXPECT_EQ(f.rastro(), (QList<int>{0, 0, 0, 0, 4, 0, 0}));
}

TEST(GravaBaixaPagar, TwoClerksPayingOneInstalmentPayItOnce)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Pagar f;
    // Both threads may add to this, hence the atomic.
    std::atomic<int> gravadas{0};
    QString recusas[2];
    tarvo::testing::onTwoWorkstations(f.t, u"baixa a pagar"_s, [&](int mesa, db::Database &db) {
        try {
            // Both clerks pay the same instalment through their own connection. The one who gets
            // the row second must see it already paid and not rely on what was read before
            // waiting.
            GravaBaixaPagar(db, f.usuario, {Pagar::parcela(600, 1)}, {Pagar::pagamento(100)},
                            caixa(3));
            ++gravadas;
        } catch (const Error &e) {
            recusas[mesa] = errorMessage(e);
        }
    });
    EXPECT_EQ(gravadas.load(), 1);
    // One slot is empty, so the joined text equals exactly one refusal.
    EXPECT_EQ(recusas[0] + recusas[1], u"Titulo já baixado"_s);
    // One payment, one settled instalment and one cash movement: the loser left nothing behind and
    // did not advance the code counter either.
    EXPECT_EQ(f.rastro(), (QList<int>{1, 1, 0, 1, 4, 1, 0}));
    EXPECT_EQ(f.valor(u"SELECT COD_BAIXA_CB FROM TPARAMETROS WHERE COD_EMP = 1"_s).toInt(), 57);
}

TEST(ValidaBaixaPagar, PartialRowsNeedTheirDateSignAndTheOneIdentity)
{
    // saldo is optional because blank and zero differ: LIQ.PAR+ accepts a balance of 0 but refuses
    // a missing one.
    struct Caso {
        const char16_t *tipo;
        std::optional<double> saldo;
        double pago, juros, desconto;
        bool data;
        const char16_t *mensagem; // nullptr: passes
    };
    // For partial rows, the amount paid must equal 100 plus interest less discount less balance.
    // With 2.50 of interest and a balance of 40 that is 62.50; with a balance of -5 it is 105.
    // Paying 61 against a balance of 40 breaks it. The LIQ.TOT row passes with 95, so the rule is
    // not applied to full settlements.
    const Caso casos[] = {
        {u"LIQ.TOT", std::nullopt, 95, 0, 0, false, nullptr},
        {u"LIQ.PAR-", 40, 60, 0, 0, true, nullptr},
        {u"LIQ.PAR-", 40, 62.5, 2.5, 0, true, nullptr},
        {u"LIQ.PAR+", -5, 105, 0, 0, true, nullptr},
        {u"LIQ.PAR+", 0, 100, 0, 0, true, nullptr},
        {u"LIQ.PAR-", 40, 60, 0, 0, false, u"Informe a Vecto do Saldo"},
        {u"LIQ.PAR+", 5, 95, 0, 0, true,
         u"O valor do saldo não pode ser positivo ou está em branco"},
        {u"LIQ.PAR+", std::nullopt, 100, 0, 0, true,
         u"O valor do saldo não pode ser positivo ou está em branco"},
        {u"LIQ.PAR-", -5, 105, 0, 0, true,
         u"O valor do saldo não pode ser negativo ou está em branco"},
        {u"LIQ.PAR-", 40, 61, 0, 0, true, u"Existe diferença entre o Valor Pago."},
        {u"LIQ.PAR-", 40, 60, 2.5, 0, true, u"Existe diferença entre o Valor Pago."},
    };
    for (const Caso &c : casos) {
        ParcelaBaixaPagar p = Pagar::parcela(500, 2, c.pago);
        p.tipoLiq = QString::fromUtf16(c.tipo);
        p.vrSaldo = c.saldo;
        p.juros = c.juros;
        p.desconto = c.desconto;
        if (c.data)
            p.dtVenctoTransp = QDate(2027, 1, 15);
        // A valid row goes first, so the row reported must be 1, counted from zero, and not simply
        // the first one.
        const auto falha = ValidaBaixaPagar({Pagar::parcela(500, 1), p});
        if (!c.mensagem) {
            // The message is read only when the expectation fails, and then falha does hold a
            // value.
            EXPECT_FALSE(falha) << falha->mensagem.toStdString();
            continue;
        }
        ASSERT_TRUE(falha) << QString::fromUtf16(c.tipo).toStdString() << " " << c.pago;
        EXPECT_EQ(falha->linha, 1);
        EXPECT_EQ(falha->mensagem, QString::fromUtf16(c.mensagem));
    }
}

TEST(ParcelasDoTitulo, DueDateAndHighestInstalmentOfTheCurrentCompany)
{
    Pagar f;
    // Instalment 9 belongs to company 2 under the same title, type and creditor. If the company
    // were not part of the search, it would be found by date and would make 9 the highest number
    // instead of 3.
    f.db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA, DT_VENCTO)"
              " VALUES (2, 77, 500, 'NF', 9, '2026-12-30')"_s);
    EXPECT_EQ(RetornaVenctoParcelaCP(f.db, 500, u"NF"_s, 2, 77), QDate(2026, 12, 2));
    // Not found gives an invalid date, which the caller has to test for; the highest number of an
    // unknown title is 0, so adding one still gives 1.
    EXPECT_FALSE(RetornaVenctoParcelaCP(f.db, 500, u"NF"_s, 9, 77).isValid());
    EXPECT_EQ(RetornaUltimaParcelaCP(f.db, 77, 500, u"NF"_s), 3);
    EXPECT_EQ(RetornaUltimaParcelaCP(f.db, 77, 999, u"NF"_s), 0);
}

TEST(CancelamentoBaixaPagar, TheFourRecordsKeepWhatTheSettlementWrote)
{
    Pagar f;
    // The batch mixes a partial payment of 60 with a full one of 100, settled by two payment
    // lines, so the copies have differing values to preserve.
    ParcelaBaixaPagar p = Pagar::parcela(500, 1, 60);
    p.tipoLiq = u"LIQ.PAR-"_s;
    p.vrSaldo = 40;
    p.dtVenctoTransp = QDate(2027, 1, 15);
    const ResultadoBaixaPagar r =
        GravaBaixaPagar(f.db, f.usuario, {p, Pagar::parcela(500, 2)},
                        {Pagar::pagamento(100), Pagar::pagamento(60, 8)}, caixa(3));
    db::Transaction tx(f.db);
    // The number is taken inside the transaction that uses it; the four kinds of record below
    // share it and are tied together by it.
    const int id = ProximoIdCancelamentoBaixaCP(f.db);
    EXPECT_EQ(id, 1);
    // The user's name and the reason are given with spaces around them, and the stored record is
    // expected without them.
    CancelaBaixaTituloCP(f.db, {.PCOD_EMP = 1,
                                .PCOD_DIV = 1,
                                .PCOD_TITULO = 500,
                                .PTITULO_TIPO = u"NF"_s,
                                .PSEQ = id,
                                .PUSUARIO = u"  Ana Souza de Albuquerque Lima  "_s,
                                .PMOTIVO = u"  PAGAMENTO EM DUPLICIDADE  "_s,
                                .PFLAG = u"F"_s,
                                .PCOD_FORN = 77});
    // Instalments are copied one call at a time, whereas the two calls after the loop copy by
    // batch and take all its rows at once.
    for (int parcela : {1, 2})
        CancelaBaixaParcelaCP(f.db, {.PCOD_EMP = 1,
                                     .PCOD_TITULO = 500,
                                     .PTITULO_TIPO = u"NF"_s,
                                     .PSEQ = id,
                                     .PTITULO_PARCELA = parcela,
                                     .PCOD_FORN = 77});
    CancelaRecebimentoParcelasCP(f.db, 1, r.lote, id, u"F"_s);
    CancelaRecebimentoPagtoCP(f.db, 1, r.lote, id);
    tx.commit();
    EXPECT_EQ(f.conta(u"CP_TITULOS_CANC_BX"_s,
                      u"ID_CANC_BX = 1 AND USUARIO = 'Ana Souza de Albuquerque Lima' AND MOTIVO ="
                      " 'PAGAMENTO EM DUPLICIDADE' AND COD_FORN = 77 AND FLAG = 'F'"_s),
              1);
    EXPECT_EQ(f.conta(u"CP_PARCELAS_CANC_BX"_s, u"ID_CANC_BX = 1 AND PARCELA = 1 AND VR_PAGO = 60"
                                                " AND VR_SALDO = 40 AND TIPOLIQ = 'LIQ.PAR-'"_s),
              1);
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PARCELAS_CANC_BX"_s,
                      u"ID_CANC_BX = 1 AND LOTE = %1"_s.arg(r.lote)),
              2);
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PAGTO_CANC_BX"_s,
                      u"ID_CANC_BX = 1 AND COD_BAIXA = 'BXI57' AND INT_CX = 'S'"_s),
              2);
    // With cancellation 1 stored, the next number is 2. The reason used below is 18 characters
    // long with its spaces and 12 without, so the minimum of 15 applies to the trimmed text.
    db::Transaction outra(f.db);
    EXPECT_EQ(ProximoIdCancelamentoBaixaCP(f.db), 2);
    // A justification under 15 characters is no cancellation.
    EXPECT_THROW(CancelaBaixaTituloCP(f.db, {.PCOD_EMP = 1,
                                             .PCOD_TITULO = 600,
                                             .PTITULO_TIPO = u"NF"_s,
                                             .PSEQ = 2,
                                             .PMOTIVO = u"   CURTA DEMAIS   "_s,
                                             .PCOD_FORN = 77}),
                 Error);
}

TEST(GravaBaixaPagar, ReadsTitlesAndInstalmentsByTheirKeysOnly)
{
    if (TestDatabase::onPostgres())
        GTEST_SKIP() << "the query plans checked are SQLite's";
    Pagar f;
    // Thirty more titles of two instalments, so that reading a whole table would show up as a scan
    // of a big one.
    for (int n = 1; n <= 30; ++n)
        f.titulo(1000 + n, 2);
    // A partial and a full instalment, a cheque and a holder with counterpart together make the
    // settlement run most of its kinds of statement in one call.
    ParcelaBaixaPagar parcial = Pagar::parcela(500, 1, 60);
    parcial.tipoLiq = u"LIQ.PAR-"_s;
    parcial.vrSaldo = 40;
    parcial.dtVenctoTransp = QDate(2027, 1, 15);
    parcial.juros = 0;
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    GravaBaixaPagar(f.db, f.usuario, {parcial, Pagar::parcela(600, 1)},
                    {Pagar::pagamento(160, 8)}, caixa(3, 5));
    // Detached before the plans are examined, and before the recorder, a local, is destroyed.
    f.db.setStatementRecorder(nullptr);
    // With nothing recorded the loop below would find no scan and pass, so a minimum number of
    // statements is required.
    ASSERT_GE(gravador.statements().size(), 10u);
    // The payments table is added to the usual large ones because the next batch number is looked
    // up there, and that must not read the whole table.
    for (const auto &scan : tarvo::testing::ScansOfBigTables(
             f.db, gravador.statements(),
             tarvo::testing::LargeTables() + QStringList{u"CP_RECEBIMENTO_PAGTO"_s})) {
        ADD_FAILURE() << scan.table.toStdString() << ": " << scan.sql.toStdString() << "\n  "
                      << scan.planLine.toStdString();
    }
}
