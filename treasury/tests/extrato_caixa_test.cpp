/*
 * Checks the cash statement, analytic and reconciliation queries against a small database whose
 * expected figures can be worked out by hand. A test builds its own Extrato, which registers the
 * schema and inserts one closing, four entries and four statement lines, and then calls the
 * routines on that connection. The tests share the seeding code but no rows, so the reconciliation
 * test can mark an entry without disturbing the totals. A change to a seeded amount or date has to
 * be carried into the expected numbers of the tests that read it.
 */
#include "treasury/extrato_caixa.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace tarvo::testing;
using namespace Qt::StringLiterals;

namespace {

// The box 3 closed on 31/01/2024 with 150,00; entries 05/02 +50, 10/02 -20, 10/02 an "F" of 999
// and 20/02 +30; statement lines of the box: credits "100.50" and "20,25", a debit "-40".
struct Extrato {
    // The reference below is bound to the database this member owns, so t has to be declared, and
    // therefore built, first.
    TestDatabase t{{app::registerAppSchema, registerTreasurySchema}};
    db::Database &db = t.db();

    Extrato()
    {
        db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES"
                " (1, 1, 3, ?, 150)"_s,
                {QDate(2024, 1, 31)});
        // Values are stored positive and the direction sits in DEB_CRED; the minus sign seen in
        // the results, such as -20 for entry 2, is put there by the queries.
        const struct {
            int seq;
            QDate data;
            double valor;
            const char16_t *dc;
            const char16_t *tipo;
        } entradas[] = {{1, {2024, 2, 5}, 50, u"C", u"N"},
                        {2, {2024, 2, 10}, 20, u"D", u"A"},
                        {3, {2024, 2, 10}, 999, u"C", u"F"},
                        {4, {2024, 2, 20}, 30, u"C", u"N"}};
        for (const auto &e : entradas)
            db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA,"
                    " VR_MOVIM, DEB_CRED, TIPO_MOVTO, HISTORICO) VALUES (?, 1, 1, 3, '1.01', ?, ?,"
                    " ?, ?, 'H')"_s,
                    {e.seq, e.data.startOfDay(), e.valor, QString::fromUtf16(e.dc),
                     QString::fromUtf16(e.tipo)});
        // The texts mix a decimal point, a decimal comma and a sign, so the totals depend on all
        // three forms being parsed. Box 4's credit of 7 is there to be left out: counted by
        // mistake, it would turn 120.75 into 127.75.
        db.exec(u"INSERT INTO CX_EXTRATO (COD_EMP, COD_FIL, COD_PORT, ID_TRANS, VALOR_TRANS,"
                " DEB_CRED) VALUES (1, 1, 3, 'A', '100.50', 'C'), (1, 1, 3, 'B', '20,25', 'C'),"
                " (1, 1, 3, 'C', '-40', 'D'), (1, 1, 4, 'D', '7', 'C')"_s);
    }
};

} // namespace

// Statement lines and entries total by direction; an "F" entry and another holder's lines stay
// out.
TEST(ExtratoCaixa, Totals)
{
    Extrato f;
    // Types 1 and 2 total the statement lines: 100.50 + 20.25 = 120.75 of credit, less 40 of
    // debit, gives 80.75. Type 3 totals the entries: 50 + 30 = 80, less 20, gives 60. The
    // closing's 150 is in neither, and the debit comes back positive.
    const struct {
        int tipo;
        double saldo, cred, deb;
    } casos[] = {{1, 80.75, 120.75, 40}, {2, 80.75, 120.75, 40}, {3, 60, 80, 20}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        const db::RowSet r = SP_ERP_CONSCXEXTRATO(f.db, 1, 1, 3, c.tipo);
        ASSERT_EQ(r.size(), 1);
        EXPECT_DOUBLE_EQ(r.value(0, u"VR_SALDOFIM"_s).toDouble(), c.saldo);
        EXPECT_DOUBLE_EQ(r.value(0, u"VR_CRED"_s).toDouble(), c.cred);
        EXPECT_DOUBLE_EQ(r.value(0, u"VR_DEB"_s).toDouble(), c.deb);
    }
    // A type outside the three above gives no row at all, rather than a row of zeros.
    EXPECT_TRUE(SP_ERP_CONSCXEXTRATO(f.db, 1, 1, 3, 9).isEmpty());
}

// The analytic statement of 10/02-29/02 opens with the balance after 05/02 and runs the one
// balance rule; a period with no entry carries the opening balance.
TEST(ExtratoCaixa, AnalyticStatement)
{
    Extrato f;
    // The opening balance is the closing of 150 plus the 50 of 05/02, so 200. The "F" entry of
    // 10/02 lies inside the period but gives no row and moves no balance: 200 - 20 = 180, then 180
    // + 30 = 210.
    const db::RowSet r = PRC_ERP_CONSCXMOV_ANALITICOIII(
        f.db, {.PCOD_EMP = 1, .PCOD_FIL = 1, .PCOD_PORT = 3,
               .PDT_INI = QDate(2024, 2, 10).startOfDay(),
               .PDT_FIM = QDate(2024, 2, 29).startOfDay(), .PTIPO_NOME = 1});
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.value(0, u"SEQ"_s).toInt(), 2);
    EXPECT_DOUBLE_EQ(r.value(0, u"VALOR"_s).toDouble(), -20);
    EXPECT_DOUBLE_EQ(r.value(0, u"VR_SALDO"_s).toDouble(), 180);
    EXPECT_DOUBLE_EQ(r.value(1, u"VR_SALDO"_s).toDouble(), 210);
    EXPECT_DOUBLE_EQ(r.value(1, u"VR_ENTRADA"_s).toDouble(), 30);
    // The opening and final balances belong to the period, so they repeat on both rows, while
    // VR_SALDO runs from row to row.
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(r.value(i, u"VR_SALDOINI"_s).toDouble(), 200);
        EXPECT_DOUBLE_EQ(r.value(i, u"VR_SALDOFIM"_s).toDouble(), 210);
    }
    // The last entry is of 20/02, so this period has none, and the result is expected without
    // rows.
    const db::RowSet vazio = PRC_ERP_CONSCXMOV_ANALITICOIII(
        f.db, {.PCOD_EMP = 1, .PCOD_FIL = 1, .PCOD_PORT = 3,
               .PDT_INI = QDate(2024, 2, 21).startOfDay(),
               .PDT_FIM = QDate(2024, 2, 29).startOfDay()});
    EXPECT_TRUE(vazio.isEmpty());
}

// The reconciliation routines split the holder's entries of the period: the reconciled ones with
// their batch's user, the others by date; both carry the last closing and signed values.
TEST(ExtratoCaixa, PendingAndReconciledEntries)
{
    Extrato f;
    // The account's description has to exist for the CONTA column to read "1.01 - VENDAS".
    f.db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, COD_GRUPO, DESCRICAO,"
              " DEB_CRED) VALUES (1, 1, '1.01', 1, 'VENDAS', 'C')"_s);
    f.db.exec(u"INSERT INTO CX_CONCILIACAO (ID_CONC, USUARIO_CONC) VALUES (8, 'BIA')"_s);
    // Moves entry 2 from the pending side to the reconciled side; its batch 8 is what leads to the
    // user BIA.
    f.db.exec(u"UPDATE CX_MOVIMENTO SET FLAG_CONCILIACAO = 'S', ID_CONC = 8 WHERE SEQ = 2"_s);
    // Branch 0 still finds the entries of branch 1, whereas branch 2 at the end of the test finds
    // none. The last day counts as part of the period: entries 2 and 3 are both of 10/02.
    const SP_ERP_CONSCXCONCPEND_Args fevereiro{.PCOD_EMP = 1,
                                               .PCOD_FIL = 0,
                                               .PCOD_PORT = 3,
                                               .PDT_INI = QDate(2024, 2, 1),
                                               .PDT_FIM = QDate(2024, 2, 10)};
    const db::RowSet pend = SP_ERP_CONSCXCONCPEND(f.db, fevereiro);
    EXPECT_EQ(pend.columns, (QStringList{u"DT_ULTFECHTO"_s, u"SEQ"_s, u"DATA"_s, u"CONTA"_s,
                                         u"HISTORICO"_s, u"VALOR"_s}));
    ASSERT_EQ(pend.rows.size(), 2); // the 20/02 entry is after the period
    EXPECT_EQ(pend.value(0, u"SEQ"_s).toInt(), 1);
    // Unlike the totals and the analytic statement, the pending list does include the "F" entry.
    EXPECT_EQ(pend.value(1, u"SEQ"_s).toInt(), 3);
    EXPECT_EQ(pend.value(0, u"CONTA"_s).toString(), u"1.01 - VENDAS"_s);
    EXPECT_EQ(pend.value(0, u"DT_ULTFECHTO"_s).toDate(), QDate(2024, 1, 31));
    const db::RowSet usu = SP_ERP_CONSCXCONCUSU(f.db, fevereiro);
    ASSERT_EQ(usu.rows.size(), 1);
    EXPECT_EQ(usu.value(0, u"SEQ"_s).toInt(), 2);
    EXPECT_DOUBLE_EQ(usu.value(0, u"VALOR"_s).toDouble(), -20);
    EXPECT_EQ(usu.value(0, u"USUARIO"_s).toString(), u"BIA"_s);
    EXPECT_TRUE(SP_ERP_CONSCXCONCPEND(f.db, {.PCOD_EMP = 1, .PCOD_FIL = 2, .PCOD_PORT = 3,
                                             .PDT_INI = QDate(2024, 2, 1),
                                             .PDT_FIM = QDate(2024, 2, 29)})
                    .rows.isEmpty());
}
