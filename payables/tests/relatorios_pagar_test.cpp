/*
 * Checks what the payables reports return: open, overdue and paid instalments, the lists by due
 * and by issue date, the settled instalment's slip and the average payment term. Apart from the
 * last, which is fed a row set built by hand, the tests run against one small set of titles
 * created afresh each time, with the clock fixed on 20/12/2026. Rows are flattened into short
 * strings and compared as ordered lists, so a wrong row, value or order fails alike. The expected
 * lists all lean on that shared data, and a title added to it can change many of them.
 */
#include "payables/relatorios_pagar.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 on 20/12/2026: supplier 12 ACME's NF title 40 (branch 1, issued 01/12) with
// instalments due 10/12 (open), 20/12 (paid) and 10/01 (open); expense account 7 ENERGIA's CH
// title 41 (branch 2, issued 05/12, cost centre 5, result account 9), one instalment due 15/12.
// Company 2's title 42 is due 10/12 and never listed.
struct Relatorios {
    // The registered schemas are joined by two lookup tables created here: the suppliers' names
    // and the payment methods. PV_FPG stays empty until the slip test fills it.
    TestDatabase t{{app::registerAppSchema, payables::registerPayablesSchema},
                   u"CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER NOT"
                   " NULL, FANTASIA VARCHAR(40), PRIMARY KEY (COD_EMP, COD_FORN));"
                   " CREATE TABLE PV_FPG (COD_EMP INTEGER NOT NULL, COD_FPG INTEGER NOT NULL,"
                   " DESCRICAO VARCHAR(40), PRIMARY KEY (COD_EMP, COD_FPG))"_s};
    db::Database &db = t.db();

    Relatorios()
    {
        // The open lists count DIAS_ATRASO up to this date, so the expected days hold only while
        // it stays 20/12/2026.
        db.setFixedClock(QDateTime(QDate(2026, 12, 20), QTime(9, 0)));
        // Supplier 7 shares its number with expense account 7 on purpose. A name looked up by
        // number alone, without regard to the title's FLAG, would bring out 'NAO E A DESPESA'.
        db.exec(u"INSERT INTO TFORNECEDOR VALUES (1, 12, 'ACME'), (2, 12, 'ACME'),"
                " (1, 7, 'NAO E A DESPESA')"_s);
        db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES"
                " (1, 7, 'ENERGIA')"_s);
        // FLAG tells what COD_FORN means: a supplier under 'F', an expense account under 'D'.
        // Title 45 is for the paid lists; its one instalment is inserted further down, already
        // settled.
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                " DT_EMISSAO, VR_TOTAL, FLAG, OBS, COD_CUSTOS, CONTA_RESULTADO_RED) VALUES"
                " (1, 12, 40, 'NF', 1, '2026-12-01', 300, 'F', 'TIT 40', NULL, NULL),"
                " (1, 7, 41, 'CH', 2, '2026-12-05', 80, 'D', 'TIT 41', 5, 9),"
                " (2, 12, 42, 'NF', 1, '2026-12-01', 100, 'F', NULL, NULL, NULL),"
                " (1, 12, 45, 'NF', 2, '2026-11-01', 50, 'F', NULL, NULL, NULL)"_s);
        db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                " VR_PARCELA, DT_VENCTO, DT_PAGTO, OBS) VALUES"
                " (1, 12, 40, 'NF', 1, 100, '2026-12-10', NULL, 'PAR 1'),"
                " (1, 12, 40, 'NF', 2, 100, '2026-12-20', '2026-12-20', NULL),"
                " (1, 12, 40, 'NF', 3, 100, '2027-01-10', NULL, NULL),"
                " (1, 7, 41, 'CH', 1, 80, '2026-12-15', NULL, NULL),"
                " (2, 12, 42, 'NF', 1, 100, '2026-12-10', NULL, NULL)"_s);
        // Paid: 40/2 on 20/12 with interest, 41/2 on 18/12 with discount, 45/1 on 19/12.
        db.exec(u"UPDATE CP_PARCELAS SET VR_PAGO = 102, JUROS = 2, DESCONTOS = 0"
                " WHERE COD_TITULO = 40 AND PARCELA = 2"_s);
        // The amounts paid agree with their parts: 80 + 0 - 1 = 79 for 41/2 here, and 100 + 2 - 0
        // = 102 for 40/2 in the update above.
        db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                " VR_PARCELA, DT_VENCTO, DT_PAGTO, VR_PAGO, JUROS, DESCONTOS) VALUES"
                " (1, 7, 41, 'CH', 2, 80, '2026-12-18', '2026-12-18', 79, 0, 1),"
                " (1, 12, 45, 'NF', 1, 50, '2026-12-19', '2026-12-19', 50, 0, 0)"_s);
    }

    // "title/instalment" of each row, in the routine's order.
    static QStringList parcelas(const db::RowSet &r, const char *parcela = "PARCELA")
    {
        // The rows are not sorted here, so comparing the result also checks the order the routine
        // gave them.
        QStringList out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"TITULO"_s).toString() + u"/"_s +
                       r.value(i, QString::fromLatin1(parcela)).toString();
        return out;
    }
};

// The period runs to 31/01/2027 despite the name, so that 40/3, due on 10/01, is in it. Fields
// left out keep their defaults, which filter nothing; each case then changes only what it tests.
payables::SP_ERP_CONS_TIT_PG_ABERTOS_Args dezembro()
{
    return {.PCOD_EMP = 1,
            .PDT_INI = QDate(2026, 12, 1),
            .PDT_FINAL = QDate(2027, 1, 31),
            .PTIPO_DATA = 1};
}

} // namespace

TEST(RelatoriosPagar, OpenInstalmentsFollowEveryFilterAndZeroSwitchesOneOff)
{
    Relatorios r;
    using Args = payables::SP_ERP_CONS_TIT_PG_ABERTOS_Args;
    // `filtro` changes a fresh copy of the base arguments, so no case inherits another's filter.
    struct Caso {
        const char *nome;
        std::function<void(Args &)> filtro;
        QStringList esperadas;
    };
    const Caso casos[] = {
        {"every open one of the company, by creditor name",
         [](Args &) {},
         {u"40/1"_s, u"40/3"_s, u"41/1"_s}},
        {"issued in the period",
         [](Args &a) {
             // Title 40 was issued on 01/12, so starting a day later leaves only title 41, of
             // 05/12. Its second instalment is paid and stays out.
             a.PTIPO_DATA = 0;
             a.PDT_INI = QDate(2026, 12, 2);
         },
         {u"41/1"_s}},
        {"due on the one day, both ends included",
         [](Args &a) { a.PDT_INI = a.PDT_FINAL = QDate(2026, 12, 10); },
         {u"40/1"_s}},
        {"an unknown date kind", [](Args &a) { a.PTIPO_DATA = 2; }, {}},
        {"branch 2", [](Args &a) { a.PCOD_DIV = 2; }, {u"41/1"_s}},
        {"suppliers", [](Args &a) { a.PTIPO = 1; }, {u"40/1"_s, u"40/3"_s}},
        {"expense accounts", [](Args &a) { a.PTIPO = 2; }, {u"41/1"_s}},
        {"supplier 7 is not expense account 7",
         [](Args &a) {
             // Title 41 does carry the number 7, but as an expense account. Supplier 7 has no
             // titles, so the result must be empty.
             a.PTIPO = 1;
             a.PCOD_FILTRO = 7;
         },
         {}},
        {"expense account 7",
         [](Args &a) {
             // The same number 7 with the other kind finds title 41, which shows that the filter
             // goes by kind and number together.
             a.PTIPO = 2;
             a.PCOD_FILTRO = 7;
         },
         {u"41/1"_s}},
        {"cheques", [](Args &a) { a.PTIPO_TIT = 1; }, {u"41/1"_s}},
        {"invoices", [](Args &a) { a.PTIPO_TIT = 3; }, {u"40/1"_s, u"40/3"_s}},
        {"cost centre 5", [](Args &a) { a.PCOD_CUSTOS = 5; }, {u"41/1"_s}},
        {"result account 9", [](Args &a) { a.PCONTA_RESULTADO_RED = 9; }, {u"41/1"_s}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // With no filter, 40/1 and 40/3 come before 41/1 because ACME sorts before ENERGIA.
        Args a = dezembro();
        c.filtro(a);
        EXPECT_EQ(r.parcelas(payables::SP_ERP_CONS_TIT_PG_ABERTOS(r.db, a)), c.esperadas);
    }
    const db::RowSet todas = payables::SP_ERP_CONS_TIT_PG_ABERTOS(r.db, dezembro());
    QStringList vistas;
    // FANTASIA and DESCRICAO are joined with nothing between them: one holds the name and the
    // other must be empty, so a row filling both would show two names run together. A null note
    // reads as an empty string, which leaves "TIT 40/" with nothing after the slash.
    for (qsizetype i = 0; i < todas.size(); ++i)
        vistas << todas.value(i, u"DIAS_ATRASO"_s).toString() + u" "_s +
                      todas.value(i, u"FANTASIA"_s).toString() +
                      todas.value(i, u"DESCRICAO"_s).toString() + u" "_s +
                      todas.value(i, u"TIT_OBS"_s).toString() + u"/"_s +
                      todas.value(i, u"PAR_OBS"_s).toString();
    // Days late up to 20/12: 10 for the one due on 10/12 and 5 for the one due on 15/12.
    // Instalment 40/3, due only on 10/01, gives 0 and not a negative number.
    EXPECT_EQ(vistas, (QStringList{u"10 ACME TIT 40/PAR 1"_s, u"0 ACME TIT 40/"_s,
                                   u"5 ENERGIA TIT 41/"_s}));
}

TEST(RelatoriosPagar, TheGeneralListGroupsSuppliersThenExpenseAccountsUnderTheirBreakText)
{
    Relatorios r;
    const db::RowSet g = payables::SP_ERP_CONS_TIT_PG_ABERTOS_GERAL(r.db, dezembro());
    EXPECT_EQ(r.parcelas(g), (QStringList{u"40/1"_s, u"40/3"_s, u"41/1"_s}));
    // The break text repeats on each row of its group, so ACME's two instalments carry the same
    // one, made of the kind, the number and the name.
    QStringList quebras;
    for (qsizetype i = 0; i < g.size(); ++i)
        quebras << g.value(i, u"QUEBRA"_s).toString();
    EXPECT_EQ(quebras, (QStringList{u"FORNECEDOR: 12 - ACME"_s, u"FORNECEDOR: 12 - ACME"_s,
                                    u"DESPESA: 7 - ENERGIA"_s}));
    // The general list has no column for the supplier's name; here it is read from QUEBRA alone.
    EXPECT_EQ(g.columnIndex(u"FANTASIA"_s), -1);
    // Row 2 is 41/1, due on 15/12 and so five days late on the fixed date.
    EXPECT_EQ(g.value(2, u"DIAS_ATRASO"_s).toInt(), 5);
}

TEST(RelatoriosPagar, OverdueInstalmentsAreTheOpenOnesDueBeforeTheBaseDate)
{
    Relatorios r;
    struct Caso {
        const char *nome;
        payables::SP_ERP_CONS_TIT_PG_ATRASO_Args args;
        QStringList esperadas; // "title/instalment days name"
    };
    // Days are counted from PDT_BASE and not from the clock: with base 16/12, 40/1 is 6 days late
    // and 41/1 is 1. The comparison is strict, so base 10/12 lists nothing, the earliest open
    // instalment being due that very day. With base 11/01/2027, 40/1 reaches 21 + 11 = 32 days,
    // and 40/2 stays out because it is paid.
    const Caso casos[] = {
        {"base 16/12",
         {.PCOD_EMP = 1, .PDT_BASE = QDate(2026, 12, 16)},
         {u"40/1 6 ACME"_s, u"41/1 1 ENERGIA"_s}},
        {"due on the base date is not overdue",
         {.PCOD_EMP = 1, .PDT_BASE = QDate(2026, 12, 10)},
         {}},
        {"suppliers only",
         {.PCOD_EMP = 1, .PDT_BASE = QDate(2026, 12, 16), .PORIGEM = 1, .PCOD_FORN = 12},
         {u"40/1 6 ACME"_s}},
        {"a paid instalment never",
         {.PCOD_EMP = 1, .PDT_BASE = QDate(2027, 1, 11), .PTIPO_TIT = 3},
         {u"40/1 32 ACME"_s, u"40/3 1 ACME"_s}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const db::RowSet a = payables::SP_ERP_CONS_TIT_PG_ATRASO(r.db, c.args);
        QStringList vistas;
        // Here DESCRICAO holds the creditor's name for suppliers and expense accounts alike,
        // unlike the open list, which spreads it over two columns.
        for (qsizetype i = 0; i < a.size(); ++i)
            vistas << a.value(i, u"TITULO"_s).toString() + u"/"_s +
                          a.value(i, u"PARCELA"_s).toString() + u" "_s +
                          a.value(i, u"DIAS_ATRASO"_s).toString() + u" "_s +
                          a.value(i, u"DESCRICAO"_s).toString();
        EXPECT_EQ(vistas, c.esperadas);
    }
}

TEST(RelatoriosPagar, PaidInstalmentsOneByOneAndSummedPerCreditorAndBranch)
{
    Relatorios r;
    using Args = payables::SP_ERP_CONSRELTIT_PG_PAGTO_ANALIT_Args;
    // Turns each row into creditor, name and the chosen columns joined by slashes. Going through a
    // double drops trailing zeros, so an amount prints as 102 however many decimals the database
    // returns.
    const auto linhas = [](const db::RowSet &rs, const QStringList &colunas) {
        QStringList out;
        for (qsizetype i = 0; i < rs.size(); ++i) {
            QStringList v;
            for (const QString &c : colunas)
                v << QString::number(rs.value(i, c).toDouble());
            out << rs.value(i, u"COD_FORN_FLAG"_s).toString() + u" "_s +
                       rs.value(i, u"NOME"_s).toString() + u" "_s + v.join(u'/');
        }
        return out;
    };
    struct Caso {
        const char *nome;
        Args args;
        // `analitico` shows title/branch/amount paid, so "45/2/50" is title 45 of branch 2, not
        // its instalment 2. `sintetico` shows branch/instalment value/paid/interest/discount.
        QStringList analitico, sintetico;
    };
    // "G" takes both kinds of creditor and "D" only expense accounts. One by one, ACME's payments
    // come in payment order, 45 on 19/12 and then 40 on 20/12. Summed, ACME still has two rows,
    // because its titles belong to branches 1 and 2. The single-day case has both ends on 20/12,
    // so both ends count.
    const Caso casos[] = {
        {"December, both kinds",
         {.PCOD_EMP = 1,
          .PDT_PAGTO_INI = QDate(2026, 12, 1),
          .PDT_PAGTO_FIM = QDate(2026, 12, 31),
          .PFLAG = u"G"_s},
         {u"12-F ACME 45/2/50"_s, u"12-F ACME 40/1/102"_s, u"7-D ENERGIA 41/2/79"_s},
         {u"12-F ACME 1/100/102/2/0"_s, u"12-F ACME 2/50/50/0/0"_s, u"7-D ENERGIA 2/80/79/0/1"_s}},
        {"expense accounts",
         {.PCOD_EMP = 1,
          .PDT_PAGTO_INI = QDate(2026, 12, 1),
          .PDT_PAGTO_FIM = QDate(2026, 12, 31),
          .PFLAG = u"D"_s},
         {u"7-D ENERGIA 41/2/79"_s},
         {u"7-D ENERGIA 2/80/79/0/1"_s}},
        {"the one day",
         {.PCOD_EMP = 1,
          .PDT_PAGTO_INI = QDate(2026, 12, 20),
          .PDT_PAGTO_FIM = QDate(2026, 12, 20),
          .PFLAG = u"G"_s},
         {u"12-F ACME 40/1/102"_s},
         {u"12-F ACME 1/100/102/2/0"_s}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The same arguments go to both routines, so the detailed and the summed report are
        // checked over the same payments.
        EXPECT_EQ(linhas(payables::SP_ERP_CONSRELTIT_PG_PAGTO_ANALIT(r.db, c.args),
                         {u"TITULO"_s, u"COD_DIV"_s, u"VR_PAGO"_s}),
                  c.analitico);
        EXPECT_EQ(linhas(payables::SP_ERP_CONSRELTIT_PG_PAGTO_SINT(r.db, c.args),
                         {u"COD_DIV"_s, u"VR_PARCELA"_s, u"VR_PAGO"_s, u"JUROS"_s, u"DESCONTOS"_s}),
                  c.sintetico);
    }
}

TEST(RelatoriosPagar, ByDueDateAndByIssueFollowTheSituationThePositionDateAndTheBoleto)
{
    Relatorios r;
    // Only 40/1 is marked 'S'; the other instalments keep whatever the column holds by default,
    // and the cases below count them as having no boleto.
    r.db.exec(u"UPDATE CP_PARCELAS SET BOLETO = 'S' WHERE COD_TITULO = 40 AND PARCELA = 1"_s);
    // "title/instalment value printed"
    const auto vistas = [](const db::RowSet &rs, const char *valor) {
        // The column to print is passed in because the amount is VR_PAGO in the list by due date
        // and VR_PAGO_TIT in the one by issue date.
        QStringList out;
        for (qsizetype i = 0; i < rs.size(); ++i)
            out << rs.value(i, u"TITULO"_s).toString() + u"/"_s +
                       rs.value(i, u"PARCELA"_s).toString() + u" "_s +
                       QString::number(rs.value(i, QString::fromLatin1(valor)).toDouble());
        return out;
    };
    using Venc = payables::SP_ERP_CONSRELTIT_PG_VENCTO_Args;
    // Hides the function of the same name above, and its period ends on 31/12, so 40/3, due in
    // January, is in none of these lists. Situation "0" is open, "1" paid and "2" both.
    const auto dezembro = [](const char *sit) {
        return Venc{.PCOD_EMP = 1,
                    .PDT_VECTO_INI = QDate(2026, 12, 1),
                    .PDT_VECTO_FIM = QDate(2026, 12, 31),
                    .PSIT_TIT = QString::fromLatin1(sit)};
    };
    struct Caso {
        const char *nome;
        Venc args;
        QStringList esperadas;
    };
    // Position at 18/12: 41/2, paid that day, counts as settled, while 45/1 and 40/2, paid on
    // 19/12 and 20/12, are still owed. They therefore print the instalment's value, 50 and 100,
    // and not the 102 later paid for 40/2.
    Venc naPosicao = dezembro("0");
    naPosicao.PDATA_BASE = QDate(2026, 12, 18);
    // PBOL_EMI 1 keeps the instalments with a boleto and 2 those without one; left out, it does
    // not filter. Asking for both situations here shows that the boleto alone narrows the list to
    // 40/1.
    Venc comBoleto = dezembro("2");
    comBoleto.PBOL_EMI = 1;
    Venc semBoleto = dezembro("0");
    semBoleto.PBOL_EMI = 2;
    // Rows come by due date: 10/12, 15/12, 18/12, 19/12 and 20/12. An open instalment prints its
    // value and a paid one the amount paid. An unknown situation gives no rows rather than all of
    // them.
    const Caso casos[] = {
        {"open", dezembro("0"), {u"40/1 100"_s, u"41/1 80"_s}},
        {"paid, the amount paid", dezembro("1"), {u"41/2 79"_s, u"45/1 50"_s, u"40/2 102"_s}},
        {"both",
         dezembro("2"),
         {u"40/1 100"_s, u"41/1 80"_s, u"41/2 79"_s, u"45/1 50"_s, u"40/2 102"_s}},
        {"open as at 18/12: paid on it no, paid later still owed",
         naPosicao,
         {u"40/1 100"_s, u"41/1 80"_s, u"45/1 50"_s, u"40/2 100"_s}},
        {"an unknown situation", dezembro("9"), {}},
        {"with a boleto", comBoleto, {u"40/1 100"_s}},
        {"open without a boleto", semBoleto, {u"41/1 80"_s}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(vistas(payables::SP_ERP_CONSRELTIT_PG_VENCTO(r.db, c.args), "VR_PAGO"),
                  c.esperadas);
    }
    const db::RowSet v = payables::SP_ERP_CONSRELTIT_PG_VENCTO(r.db, dezembro("0"));
    EXPECT_EQ(v.value(0, u"NOME_DESC"_s).toString(), u"ACME"_s);
    EXPECT_EQ(v.value(1, u"NOME_DESC"_s).toString(), u"ENERGIA"_s);
    // COD_CONTA is the title's result account, 9, not the expense account 7 that stands as its
    // creditor.
    EXPECT_EQ(v.value(1, u"COD_CONTA"_s).toInt(), 9);
    EXPECT_TRUE(v.value(0, u"COD_BAN"_s).isNull());

    using Emis = payables::SP_ERP_CONSRELTIT_PG_EMISSAO_Args;
    // The period starts on the very day title 45 was issued, 01/11, so its presence in the paid
    // list shows that the first day is included. Here the situation is a number, not text.
    const auto emitidos = [](int sit) {
        return Emis{.PCOD_EMP = 1,
                    .PDT_EMISSAO_INI = QDate(2026, 11, 1),
                    .PDT_EMISSAO_FIM = QDate(2026, 12, 31),
                    .PSIT_TIT = sit};
    };
    // Only the issue date is limited, so 40/3 appears although it falls due after the period.
    EXPECT_EQ(vistas(payables::SP_ERP_CONSRELTIT_PG_EMISSAO(r.db, emitidos(0)), "VR_PAGO_TIT"),
              (QStringList{u"40/1 100"_s, u"40/3 100"_s, u"41/1 80"_s}));
    // The order follows the issue date, not the payment date: title 45 of 01/11, 40 of 01/12, then
    // 41 of 05/12, although 41/2 was the first to be paid.
    EXPECT_EQ(vistas(payables::SP_ERP_CONSRELTIT_PG_EMISSAO(r.db, emitidos(1)), "VR_PAGO_TIT"),
              (QStringList{u"45/1 50"_s, u"40/2 102"_s, u"41/2 79"_s}));
    // Situation 2 with flag "D" lists the open and the paid instalment of title 41 together, each
    // with its own amount: 80 owed and 79 paid.
    Emis despesas = emitidos(2);
    despesas.PFLAG = u"D"_s;
    EXPECT_EQ(vistas(payables::SP_ERP_CONSRELTIT_PG_EMISSAO(r.db, despesas), "VR_PAGO_TIT"),
              (QStringList{u"41/1 80"_s, u"41/2 79"_s}));
}

TEST(RelatoriosPagar, TheSettledInstalmentsSlipReadsItsLatestBatchAndThatBatchsPayments)
{
    Relatorios r;
    r.db.exec(u"INSERT INTO PV_FPG VALUES (1, 1, 'DINHEIRO'), (1, 2, 'CHEQUE')"_s);
    // Instalment 40/2 was in batch 7 (cancelled, its rows kept) and is in batch 9; batch 8
    // settled 41/2.
    r.db.exec(u"INSERT INTO CP_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO, PARCELA,"
              " COD_FORN, LOTE, FLAG) VALUES (1, 1, 40, 'NF', 2, 12, 7, 'F'),"
              " (1, 1, 40, 'NF', 2, 12, 9, 'F'), (1, 2, 41, 'CH', 2, 7, 8, 'D')"_s);
    // Batch 7 holds a single payment of 102 in cash. Batch 9 splits the same 102 into 60 by cheque
    // and 42 in cash, so a payment taken from the wrong batch is plain to see.
    r.db.exec(u"INSERT INTO CP_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO,"
              " DATA_PAGTO, CMC7) VALUES (1, 7, 1, 1, 102, '2026-12-19', NULL),"
              " (1, 9, 1, 2, 60, '2026-12-20', '<123>'), (1, 9, 2, 1, 42, '2026-12-20', NULL),"
              " (1, 8, 1, 1, 79, '2026-12-18', NULL)"_s);
    // The slip is found by these seven fields together, and both slip routines take the same
    // arguments, so the heading and its payments are read for the same instalment.
    const payables::SP_ERP_IMPTITULOCPBAIXADO_Args instalment{.PCODEMP = 1,
                                                              .PCOD_DIV = 1,
                                                              .PTITULO = 40,
                                                              .PTIPO = u"NF"_s,
                                                              .PPARCELA = 2,
                                                              .PFLAG = u"F"_s,
                                                              .PCOD_FORN = 12};
    const db::RowSet slip = payables::SP_ERP_IMPTITULOCPBAIXADO(r.db, instalment);
    // An ASSERT, since the checks below read row 0. Two batches name this instalment, yet it must
    // give one row, that of batch 9.
    ASSERT_EQ(slip.size(), 1);
    EXPECT_EQ(slip.value(0, u"LOTE"_s).toInt(), 9);
    EXPECT_EQ(slip.value(0, u"NOME_FANTASIA"_s).toString(), u"ACME"_s);
    EXPECT_EQ(slip.value(0, u"VR_PAGO"_s).toDouble(), 102);
    EXPECT_EQ(slip.value(0, u"JUROS"_s).toDouble(), 2);
    QStringList pagamentos;
    const db::RowSet fpg = payables::SP_ERP_IMPTITULOCPBAIXADOFPG(r.db, instalment);
    // CMC7 is null for cash, so that line ends in a space after the amount. Batch 7's cash payment
    // of 102 must not show up.
    for (qsizetype i = 0; i < fpg.size(); ++i)
        pagamentos << fpg.value(i, u"DESCRICAO"_s).toString() + u" "_s +
                          QString::number(fpg.value(i, u"VALOR_PAGO"_s).toDouble()) + u" "_s +
                          fpg.value(i, u"CMC7"_s).toString();
    EXPECT_EQ(pagamentos, (QStringList{u"CHEQUE 60 <123>"_s, u"DINHEIRO 42 "_s}));

    payables::SP_ERP_IMPTITULOCPBAIXADO_Args aberta = instalment;
    // 40/1 is in no batch, so both routines give an empty result rather than an error, and the
    // payments must not come from another instalment of the title.
    aberta.PPARCELA = 1; // never settled
    EXPECT_TRUE(payables::SP_ERP_IMPTITULOCPBAIXADO(r.db, aberta).isEmpty());
    EXPECT_TRUE(payables::SP_ERP_IMPTITULOCPBAIXADOFPG(r.db, aberta).isEmpty());
    payables::SP_ERP_IMPTITULOCPBAIXADO_Args despesa = instalment;
    despesa.PFLAG = u"D"_s; // the same number under the other flag is another instalment
    EXPECT_TRUE(payables::SP_ERP_IMPTITULOCPBAIXADO(r.db, despesa).isEmpty());
}

TEST(RelatoriosPagar, AveragePaymentTermHalvesATitlesSummedTermsAndAveragesOverTitles)
{
    struct Caso {
        const char *nome;
        // Each pair is one instalment, so a title number that repeats makes one title of several
        // instalments.
        QList<std::pair<int, int>> linhas; // title, days from issue to due date
        double prazo;
    };
    // With 30, 60 and 90 days the terms add up to 180 and half of that is 90: the sum is halved,
    // not divided by the three instalments. A title with a single instalment keeps its term whole,
    // so 10 and 20 average 15. In the mixed case title 1 gives (10 + 30) / 2 = 20 and title 2
    // gives 40, averaging 30 over the two titles. No rows gives 0, with no division by zero
    // titles.
    const std::vector<Caso> casos{
        {"30, 60 and 90 days of one title", {{1, 30}, {1, 60}, {1, 90}}, 90.0},
        {"two one-instalment titles", {{1, 10}, {2, 20}}, 15.0},
        {"one of two and one of one", {{1, 10}, {1, 30}, {2, 40}}, 30.0},
        {"no rows", {}, 0.0},
    };
    for (const Caso &c : casos) {
        // The row set is built by hand, so no database is needed. The values appended to each row
        // must follow the order of these column names.
        db::RowSet r;
        r.columns = {u"TITULO"_s, u"DT_EMISSAO"_s, u"DT_VENCTO"_s};
        // Every title has the same issue date; only the days from it to the due date count towards
        // the result.
        const QDate emissao(2026, 12, 1);
        for (const auto &[titulo, dias] : c.linhas)
            r.rows.append({titulo, emissao, emissao.addDays(dias)});
        EXPECT_DOUBLE_EQ(payables::PrazoMedioPagamento(r), c.prazo) << c.nome;
    }
}
