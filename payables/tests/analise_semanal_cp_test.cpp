/*
 * Checks the weekly payables analysis: the last day of its span, the title and cheque lists, the
 * daily averages and the sums by day, branch and kind. Each test that reads data builds its own
 * Semana, whose rows lie on both sides of the company, date, type and situation filters. The
 * procedures get their arguments from semana(), and linhas() turns the rows into texts, so one
 * comparison covers values, row count and order.
 */
#include "payables/analise_semanal_cp.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::payables;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branches 1 MATRIZ and 2 FILIAL, span 12/06/2024 to 18/06/2024. Supplier 12 ACME
// LTDA's NF title 40 (branch 1): 100 due 12/06 open, 100 due 14/06 paid. Expense account 7
// ENERGIA's DP title 41 (branch 2): 60 due 12/06. Never listed: the CH title 42, title 43 due
// 19/06, company 2's title 44. Issued cheques: 900 (branch 1, bank 001, 300 on 13/06 at 10:00,
// not cleared), 901 (branch 2, bank 237, 50 on 13/06, cleared); 902 was received, 903 is good
// for 19/06 and 904 for 11/06 at 23:00.
struct Semana {
    // The supplier table is created here by hand, with just the columns these tests fill, next to
    // the tables of the three registered schemas.
    TestDatabase t{
        {app::registerAppSchema, treasury::registerTreasurySchema, registerPayablesSchema},
        u"CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER NOT"
        " NULL, RAZAO_SOCIAL VARCHAR(60), FANTASIA VARCHAR(40),"
        " PRIMARY KEY (COD_EMP, COD_FORN))"_s};
    // Refers into t, so it must stay declared after it.
    db::Database &db = t.db();

    Semana()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR VALUES (1, 12, 'ACME LTDA', 'ACME')"_s);
        db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES"
                " (1, 7, 'ENERGIA')"_s);
        // With FLAG 'D' COD_FORN holds an expense account: the 7 of title 41 is ENERGIA, not a
        // supplier.
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                " DT_EMISSAO, VR_TOTAL, FLAG) VALUES (1, 12, 40, 'NF', 1, '2024-06-01', 200, 'F'),"
                " (1, 7, 41, 'DP', 2, '2024-06-01', 60, 'D'),"
                " (1, 12, 42, 'CH', 1, '2024-06-01', 500, 'F'),"
                " (1, 12, 43, 'NF', 1, '2024-06-01', 70, 'F'),"
                " (2, 12, 44, 'NF', 1, '2024-06-01', 80, 'F')"_s);
        // Only instalment 2 of title 40 has a payment date and a paid amount; the others leave
        // both NULL and so count as open. Titles 42 and 44 fall due inside the span, which leaves
        // their type and company as the reason they are not listed.
        db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                " VR_PARCELA, DT_VENCTO, DT_PAGTO, VR_PAGO) VALUES"
                " (1, 12, 40, 'NF', 1, 100, '2024-06-12', NULL, NULL),"
                " (1, 12, 40, 'NF', 2, 100, '2024-06-14', '2024-06-14', 100),"
                " (1, 7, 41, 'DP', 1, 60, '2024-06-12', NULL, NULL),"
                " (1, 12, 42, 'CH', 1, 500, '2024-06-12', NULL, NULL),"
                " (1, 12, 43, 'NF', 1, 70, '2024-06-19', NULL, NULL),"
                " (2, 12, 44, 'NF', 1, 80, '2024-06-12', NULL, NULL)"_s);
        // Timestamps bound as the treasury writes them.
        const auto dia = [](int d, int h = 0) { return QDateTime(QDate(2024, 6, d), QTime(h, 0)); };
        // Six values for five cheques, because 901 takes two: its payment date and its clearing
        // date. Cheque 904 at 23:00 on the 11th lies one hour before the span and 903 one day
        // after it.
        db.exec(u"INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, COD_FIL, EMITIDO, COD_BAN,"
                " DATA_PAGTO, VALOR_CHEQ, NOME_CHEQUE, DT_BAIXA) VALUES"
                " (900, 1, 1, 'S', '001', ?, 300, 'ACME LTDA', NULL),"
                " (901, 1, 2, 'S', '237', ?, 50, 'LUZ SA', ?),"
                " (902, 1, 1, 'N', '001', ?, 20, 'CLIENTE', NULL),"
                " (903, 1, 1, 'S', '001', ?, 40, 'ACME LTDA', NULL),"
                " (904, 1, 1, 'S', '001', ?, 30, 'ACME LTDA', NULL)"_s,
                {dia(13, 10), dia(13), dia(13), dia(13), dia(19), dia(11, 23)});
    }
};

// The defaults ask for open items of every branch: "(000)" stands for all of them, and the
// situation is 0 for open, 1 for paid or cleared and 2 for both. The span counts both ends, seven
// days.
PRC_ERP_REL_ANALISE_SEM_TIT_CP_Args semana(const QString &filiais = u"(000)"_s, int situacao = 0)
{
    return {.PCOD_EMP = 1,
            .PCOD_DIV = filiais,
            .PDT_INI = QDate(2024, 6, 12),
            .PDT_FIM = QDate(2024, 6, 18),
            .PSITUACAO = situacao};
}

// The rows' values of those columns, joined by " ".
QStringList linhas(const db::RowSet &r, const QStringList &colunas)
{
    QStringList out;
    for (qsizetype i = 0; i < r.size(); ++i) {
        QStringList v;
        for (const QString &c : colunas) {
            const QVariant x = r.value(i, c);
            // Only a plain date is shortened to day and month. A timestamp would come out in full
            // and fail the comparison, so the tests also hold DIA to a date without a time.
            v << (x.typeId() == QMetaType::QDate ? x.toDate().toString(u"dd/MM"_s) : x.toString());
        }
        out << v.join(u' ');
    }
    return out;
}

} // namespace

TEST(AnaliseSemanalCP, TheSpanEndsByTheWeekdayAndTheColumns)
{
    struct Caso {
        QDate base;
        int colunas;
        QDate fim;
    };
    // The end day is inclusive. With five columns the span is six days from Monday, five from
    // Tuesday, and seven from Wednesday or Sunday; counts of 0 and 6 give the same end as 5.
    const std::vector<Caso> casos{
        {QDate(2024, 6, 12), 5, QDate(2024, 6, 18)}, // Wednesday to the next Tuesday
        {QDate(2024, 6, 10), 3, QDate(2024, 6, 13)}, // Monday, 5 − 2 days on
        {QDate(2024, 6, 11), 1, QDate(2024, 6, 11)}, // Tuesday, one column: that day
        {QDate(2024, 6, 10), 5, QDate(2024, 6, 15)}, // Monday to Saturday
        {QDate(2024, 6, 11), 5, QDate(2024, 6, 15)}, // Tuesday to that Saturday
        {QDate(2024, 6, 16), 5, QDate(2024, 6, 22)}, // Sunday to the next Saturday
        {QDate(2024, 6, 10), 1, QDate(2024, 6, 11)}, // Monday, one column: Tuesday
        {QDate(2024, 6, 14), 1, QDate(2024, 6, 16)}, // Friday, one column: two days on
        {QDate(2024, 6, 12), 0, QDate(2024, 6, 18)}, // out of range counts as five
        {QDate(2024, 6, 12), 6, QDate(2024, 6, 18)},
    };
    // The start day and column count are printed on failure, since the loop would not otherwise
    // show which case broke.
    for (const Caso &c : casos)
        EXPECT_EQ(FimAnaliseSemanal(c.base, c.colunas), c.fim)
            << c.base.toString().toStdString() << " " << c.colunas;
}

TEST(AnaliseSemanalCP, TitlesAndChequesOfTheSpanByBranchAndSituation)
{
    Semana s;
    const QStringList colunas{u"DIA"_s, u"FILIAL"_s, u"RAZAO_SOCIAL"_s, u"DOC"_s, u"VR_PARCELA"_s};
    struct Caso {
        QString filiais;
        int situacao;
        QStringList esperado;
    };
    // "(2)" and "(001,002)" show that branch numbers work with or without leading zeros, and "()"
    // selects no branch at all. DOC joins type, number and instalment, so "NF 40/2" is the paid
    // second instalment. Rows come by day, then by branch.
    const std::vector<Caso> casos{
        {u"(000)"_s,
         0,
         {u"12/06 001 - MATRIZ ACME LTDA NF 40/1 100"_s,
          u"12/06 002 - FILIAL ENERGIA DP 41/1 60"_s}},
        {u"(000)"_s, 1, {u"14/06 001 - MATRIZ ACME LTDA NF 40/2 100"_s}},
        {u"(2)"_s, 2, {u"12/06 002 - FILIAL ENERGIA DP 41/1 60"_s}},
        {u"(001,002)"_s,
         2,
         {u"12/06 001 - MATRIZ ACME LTDA NF 40/1 100"_s, u"12/06 002 - FILIAL ENERGIA DP 41/1 60"_s,
          u"14/06 001 - MATRIZ ACME LTDA NF 40/2 100"_s}},
        {u"()"_s, 2, {}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(
            linhas(PRC_ERP_REL_ANALISE_SEM_TIT_CP(s.db, semana(c.filiais, c.situacao)), colunas),
            c.esperado)
            << c.filiais.toStdString() << " " << c.situacao;
    // A branch text that goes on after its closing bracket raises an Error, unlike "()", which
    // gives an empty list.
    EXPECT_THROW(PRC_ERP_REL_ANALISE_SEM_TIT_CP(s.db, semana(u"(1) OR 1=1"_s)), Error);

    const QStringList cheques{u"DIA"_s,       u"BANCO"_s,      u"FILIAL"_s,
                              u"CHEQUE_ID"_s, u"VALOR_CHEQ"_s, u"RAZAO_SOCIAL"_s};
    // For cheques the situation follows the clearing date: 900 has none and appears under 0, 901
    // has one and appears under 1, and 2 lists both. Cheque 902 is absent although its day is in
    // the span, because it was received and not issued.
    EXPECT_EQ(linhas(PRC_ERP_REL_ANALISE_SEM_CHQ_CP(s.db, semana(u"(000)"_s, 2)), cheques),
              (QStringList{u"13/06 BANCO 001 001 - MATRIZ 900 300 ACME LTDA"_s,
                           u"13/06 BANCO 237 002 - FILIAL 901 50 LUZ SA"_s}));
    EXPECT_EQ(linhas(PRC_ERP_REL_ANALISE_SEM_CHQ_CP(s.db, semana(u"(000)"_s, 0)), cheques),
              (QStringList{u"13/06 BANCO 001 001 - MATRIZ 900 300 ACME LTDA"_s}));
    EXPECT_EQ(linhas(PRC_ERP_REL_ANALISE_SEM_CHQ_CP(s.db, semana(u"(2)"_s, 1)), cheques),
              (QStringList{u"13/06 BANCO 237 002 - FILIAL 901 50 LUZ SA"_s}));
}

TEST(AnaliseSemanalCP, DailyAveragesAndTheSyntheticSums)
{
    Semana s;
    // Both situations: suppliers 200, expenses 60, over seven days.
    const db::RowSet medias = PRC_ERP_REL_ANALISE_SEM_AVG_DESPFORN(s.db, semana(u"(000)"_s, 2));
    // The two instalments of title 40 make 200, divided by all seven days of the span and not by
    // the two days that have titles: about 28.57. The 60 of title 41 gives about 8.57. Sevenths
    // have no exact binary form, hence the tolerance.
    EXPECT_NEAR(medias.value(0, u"MEDIA_FORN"_s).toDouble(), 200.0 / 7, 1e-6);
    EXPECT_NEAR(medias.value(0, u"MEDIA_DESP"_s).toDouble(), 60.0 / 7, 1e-6);
    // Titles and cheques become separate kinds within a day and branch, each cheque on its payment
    // day. Days without either, such as 15/06, give no row.
    EXPECT_EQ(linhas(PRC_ERP_REL_ANALISE_SEM_SINT_CP(s.db, semana(u"(000)"_s, 2)),
                     {u"DIA"_s, u"FILIAL"_s, u"TIPO"_s, u"VALOR"_s}),
              (QStringList{u"12/06 001 - MATRIZ Boletos/Duplicatas 100"_s,
                           u"12/06 002 - FILIAL Boletos/Duplicatas 60"_s,
                           u"13/06 001 - MATRIZ Cheques 300"_s, u"13/06 002 - FILIAL Cheques 50"_s,
                           u"14/06 001 - MATRIZ Boletos/Duplicatas 100"_s}));
}
