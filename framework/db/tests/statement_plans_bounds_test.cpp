#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

#include <algorithm>

// How far an index condition bounds a read: the guard tells a walk of the index by a key from
// the company's rows read and checked one by one.

using namespace tarvo;
using tarvo::testing::TestDatabase;

namespace {

const char *const schema = R"(
CREATE TABLE PARCELAS (
  COD_EMP INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  DT_PAGTO DATE,
  DT_VENCTO DATE,
  PRIMARY KEY (COD_EMP, CODIGO)
);
CREATE INDEX PARCELAS_PAGAS ON PARCELAS (COD_EMP, DT_PAGTO, DT_VENCTO);
CREATE INDEX PARCELAS_VENCTO ON PARCELAS (DT_VENCTO, COD_EMP);
CREATE TABLE MOVIMENTOS (
  COD_EMP INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  COD_PROD INTEGER NOT NULL,
  COD_OPER INTEGER NOT NULL,
  DT_MOV DATE NOT NULL,
  QTD NUMERIC(15, 3),
  PRIMARY KEY (COD_EMP, CODIGO)
);
CREATE INDEX MOVIMENTOS_SALDO ON MOVIMENTOS (COD_EMP, COD_PROD, COD_FIL, DT_MOV);
CREATE INDEX MOVIMENTOS_PERIODO ON MOVIMENTOS (COD_EMP, COD_FIL, DT_MOV);
CREATE TABLE TITULOS (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  TITULO INTEGER NOT NULL,
  DATA DATE NOT NULL,
  COD_CLI INTEGER NOT NULL,
  SITUACAO CHAR(1),
  PRIMARY KEY (COD_EMP, COD_DIV, TITULO)
);
CREATE INDEX TITULOS_DATA_CLI ON TITULOS (COD_EMP, DATA, COD_CLI);
)";

// A small company never analysed: 300 instalments, two in three paid, due over two months; 300
// movements of 50 products over three months.
void preenche(db::Database &db)
{
    db.exec(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N"
                           " WHERE I < 300) INSERT INTO PARCELAS (COD_EMP, CODIGO, DT_PAGTO,"
                           " DT_VENCTO) SELECT 1, I, ?, ? FROM N"),
            {QDate(2026, 1, 5), QDate(2026, 1, 1)});
    db.exec(QStringLiteral("UPDATE PARCELAS SET DT_PAGTO = NULL WHERE CODIGO % 3 = 0"));
    for (int dia = 0; dia < 60; ++dia)
        db.exec(QStringLiteral("UPDATE PARCELAS SET DT_VENCTO = ? WHERE CODIGO % 60 = ?"),
                {QDate(2026, 1, 1).addDays(dia), dia});
    db.exec(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N"
                           " WHERE I < 300) INSERT INTO MOVIMENTOS (COD_EMP, CODIGO, COD_FIL,"
                           " COD_PROD, COD_OPER, DT_MOV, QTD) SELECT 1, I, 1, I % 50, I % 7, ?, 1"
                           " FROM N"),
            {QDate(2026, 1, 1)});
    for (int mes = 1; mes < 3; ++mes)
        db.exec(QStringLiteral("UPDATE MOVIMENTOS SET DT_MOV = ? WHERE CODIGO % 3 = ?"),
                {QDate(2026, 1 + mes, 1), mes});
    // 300 titles of 100 customers over ten days.
    db.exec(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N"
                           " WHERE I < 300) INSERT INTO TITULOS (COD_EMP, COD_DIV, TITULO, DATA,"
                           " COD_CLI, SITUACAO) SELECT 1, 1, I, ?, I % 100, 'A' FROM N"),
            {QDate(2026, 1, 1)});
    for (int dia = 1; dia < 10; ++dia)
        db.exec(QStringLiteral("UPDATE TITULOS SET DATA = ? WHERE TITULO % 10 = ?"),
                {QDate(2026, 1, 1).addDays(dia), dia});
}

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// "?, ?, …": the placeholders of an IN list of `n` values.
QString marcas(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << s("?");
    return m.join(s(", "));
}

// A statement, its values, and the index through which each engine's plans read the
// company's rows (none: the guard reports nothing; "A|B": through either).
struct Caso {
    QString sql;
    QVariantList valores;
    const char *daEmpresaNoSqlite;
    const char *daEmpresaNoPostgres;
};

using Check = std::vector<tarvo::testing::PlanScan> (*)(db::Database &,
                                                        const std::vector<db::RecordedStatement> &,
                                                        const QStringList &,
                                                        tarvo::testing::PlanRuns);

// Each case under the guard that reads the plans as they are and the one that reads them as
// over a real table never analysed, first run and generic plan. The planner takes the wrong
// index under one of them or the other, as the sizes it believes fall; a fair statement is
// reported under neither.
void confere(TestDatabase &t, const std::vector<Caso> &casos, const QString &tabela)
{
    const Check checks[] = {&tarvo::testing::ScansOfBigTables, &tarvo::testing::ScansWhenFresh,
                            &tarvo::testing::ScansWhenFreshAtAnySize};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        const char *indice = t.onPostgres() ? c.daEmpresaNoPostgres : c.daEmpresaNoSqlite;
        const std::vector<db::RecordedStatement> comandos{{c.sql, c.valores, 1}};
        std::vector<tarvo::testing::PlanScan> scans;
        for (const Check check : checks) {
            const auto found =
                check(t.db(), comandos, {tabela}, tarvo::testing::PlanRuns::AlsoGeneric);
            scans.insert(scans.end(), found.begin(), found.end());
        }
        EXPECT_EQ(!scans.empty(), indice != nullptr);
        const QStringList indices = QString::fromUtf8(indice ? indice : "").split(u'|');
        for (const tarvo::testing::PlanScan &scan : scans)
            EXPECT_TRUE(indice && scan.table == tabela &&
                        std::any_of(indices.begin(), indices.end(),
                                    [&](const QString &i) {
                                        return scan.planLine.contains(i, Qt::CaseInsensitive);
                                    }))
                << scan.planLine.toStdString();
    }
}

} // namespace

// A test for IS NOT NULL on a middle column of an index is a range over it: the due dates after
// it are checked on every paid instalment of the company, not walked. IS NULL is one key, so the
// due dates after it still bound the walk. SQLite takes the same index, but its plan line shows
// the test as "DT_PAGTO>?", which it cannot tell from a range of payment dates.
TEST(StatementPlansBounds, ANotNullTestEndsTheWalkOfTheIndex)
{
    TestDatabase t(s(schema));
    preenche(t.db());
    const QDate de(2026, 1, 1);
    const QDate ate(2026, 1, 3);
    const std::vector<Caso> casos{
        {s("SELECT P.DT_VENCTO, P.DT_PAGTO FROM PARCELAS P WHERE P.COD_EMP = ? AND"
           " P.DT_PAGTO IS NOT NULL AND P.DT_VENCTO >= ? AND P.DT_VENCTO < ?"),
         {1, de, ate},
         nullptr,
         "parcelas_pagas"},
        {s("SELECT DT_PAGTO, COUNT(*) FROM PARCELAS WHERE COD_EMP = ? AND DT_PAGTO IS NOT NULL"
           " AND DT_VENCTO >= ? AND DT_VENCTO < ? GROUP BY DT_PAGTO"),
         {1, de, ate},
         nullptr,
         "parcelas_pagas"},
        {s("SELECT DT_VENCTO, DT_PAGTO FROM PARCELAS WHERE COD_EMP = ? AND DT_PAGTO IS NULL"
           " AND DT_VENCTO >= ? AND DT_VENCTO < ?"),
         {1, de, ate},
         nullptr,
         nullptr},
        {s("SELECT DT_VENCTO, DT_PAGTO FROM PARCELAS WHERE COD_EMP = ? AND DT_PAGTO >= ?"
           " AND DT_PAGTO < ? AND DT_VENCTO >= ?"),
         {1, QDate(2026, 1, 5), QDate(2026, 1, 6), de},
         nullptr,
         nullptr},
    };
    confere(t, casos, s("PARCELAS"));
}

// A list of product codes that the plan leaves to its filter, "= ANY (ARRAY[$4, …])", beside a
// read of the branch's history before a date: every movement of the company read and tested
// against the list, where the balance index walks each code. Beside a period, or a list of a
// column no index leads, the read is as bounded as it can be; but over the few pages of a small
// company PostgreSQL takes the history's and the period's reads through the balance index too,
// the product left free before the branch and the dates, and walks the company's movements.
TEST(StatementPlansBounds, AListLeftToTheFilterOfAHistoryIsNoKey)
{
    TestDatabase t(s(schema));
    preenche(t.db());
    const QDate ate(2026, 3, 1);
    QVariantList codigos;
    QVariantList operacoes{1, 1, ate};
    for (int i = 1; i <= 8; ++i) {
        codigos << i;
        operacoes << i % 7;
    }
    const QString lista = marcas(8);
    const QVariantList produtos = QVariantList{1, 1, ate} + codigos;
    const QVariantList periodo = QVariantList{1, 1, QDate(2026, 2, 1), ate} + codigos;
    const std::vector<Caso> casos{
        {s("SELECT M.COD_PROD, SUM(M.QTD) FROM MOVIMENTOS M WHERE M.COD_EMP = ? AND"
           " M.COD_FIL = ? AND M.DT_MOV < ? AND M.COD_PROD IN (%1) GROUP BY M.COD_PROD")
             .arg(lista),
         produtos, nullptr, "movimentos_periodo|movimentos_saldo"},
        {s("SELECT COD_PROD, SUM(QTD) FROM MOVIMENTOS WHERE COD_EMP = ? AND COD_FIL = ? AND"
           " DT_MOV >= ? AND DT_MOV < ? AND COD_PROD IN (%1) GROUP BY COD_PROD")
             .arg(lista),
         periodo, nullptr, "movimentos_saldo"},
        {s("SELECT COD_OPER, SUM(QTD) FROM MOVIMENTOS WHERE COD_EMP = ? AND COD_FIL = ? AND"
           " DT_MOV < ? AND COD_OPER IN (%1) GROUP BY COD_OPER")
             .arg(lista),
         operacoes, nullptr, nullptr},
        {s("SELECT COD_PROD, SUM(QTD) FROM MOVIMENTOS WHERE COD_EMP = ? AND COD_PROD IN (%1)"
           " GROUP BY COD_PROD")
             .arg(lista),
         QVariantList{1} + codigos, nullptr, nullptr},
    };
    confere(t, casos, s("MOVIMENTOS"));
}

// An index condition that gives the company's keys and a later column but leaves free the column
// between them walks all the company's entries and checks the later one on each: the customer's
// titles through an index of (company, date, customer) are the company's titles read whole.
// Every check reports it, the ones that leave alone a once-run read by more than the company
// too. Given the date, or read by the primary key, the walk is bounded by the key.
TEST(StatementPlansBounds, AColumnLeftFreeAfterTheCompanyEndsTheWalkOfTheIndex)
{
    TestDatabase t(s(schema));
    preenche(t.db());
    const Check checks[] = {&tarvo::testing::ScansOfBigTables, &tarvo::testing::ScansWhenFresh,
                            &tarvo::testing::ScansWhenFreshAtAnySize,
                            &tarvo::testing::WholeReadsWhenFresh};
    const std::vector<Caso> casos{
        {s("SELECT SITUACAO FROM TITULOS WHERE COD_EMP = ? AND COD_CLI = ?"),
         {1, 7},
         "(COD_EMP=?)",
         "titulos_data_cli"},
        {s("SELECT SITUACAO FROM TITULOS WHERE COD_EMP = ? AND DATA = ? AND COD_CLI = ?"),
         {1, QDate(2026, 1, 8), 7},
         nullptr,
         nullptr},
        {s("SELECT SITUACAO FROM TITULOS WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ?"),
         {1, 1, 7},
         nullptr,
         nullptr},
    };
    for (const Caso &c : casos)
        for (const Check check : checks) {
            SCOPED_TRACE(c.sql.toStdString());
            const char *indice = t.onPostgres() ? c.daEmpresaNoPostgres : c.daEmpresaNoSqlite;
            const auto scans = check(t.db(), {{c.sql, c.valores, 1}}, {s("TITULOS")},
                                     tarvo::testing::PlanRuns::AlsoGeneric);
            EXPECT_EQ(!scans.empty(), indice != nullptr);
            for (const tarvo::testing::PlanScan &scan : scans)
                EXPECT_TRUE(indice && scan.planLine.contains(s(indice), Qt::CaseInsensitive))
                    << scan.planLine.toStdString();
        }
}
