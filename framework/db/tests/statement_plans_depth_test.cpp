#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

// At real size an index led by the company whose next keys repeat (a day's invoices) holds each
// key once and is a level shallower than the number's own index; never analysed, both seem to
// give one row and the shallower wins. A test's few rows leave both trees as deep.

using namespace tarvo;
using tarvo::testing::TestDatabase;

namespace {

const char *const schema = R"(
CREATE TABLE NOTAS (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  SERIE VARCHAR(3),
  NUMERO INTEGER,
  SAIDA DATE,
  OBS VARCHAR(200),
  PRIMARY KEY (COD_EMP, COD_DIV, CODIGO)
);
CREATE INDEX NOTAS_EMP_SAIDA ON NOTAS (COD_EMP, SAIDA);
CREATE UNIQUE INDEX NOTAS_NUMERO ON NOTAS (NUMERO, SERIE, COD_DIV, COD_EMP) WHERE NUMERO > 0;
)";

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A switch of the environment set while it lives (unset for none), given back after:
// TARVO_PLANOS_QUALQUER_CHAVE "0" starts the checks from the unique keys alone, unset from every
// index of an entry a key (the default).
class Ambiente {
public:
    Ambiente(const char *nome, const char *valor) : nome_(nome), antes_(qgetenv(nome))
    {
        if (valor)
            qputenv(nome_, valor);
        else
            qunsetenv(nome_);
    }
    ~Ambiente()
    {
        if (antes_.isNull())
            qunsetenv(nome_);
        else
            qputenv(nome_, antes_);
    }
    Ambiente(const Ambiente &) = delete;
    Ambiente &operator=(const Ambiente &) = delete;

private:
    const char *nome_;
    QByteArray antes_;
};

const char *const kQualquerChave = "TARVO_PLANOS_QUALQUER_CHAVE";

// 300 invoices of one day in company 1's branch, and 2,000 of another company's day: every
// index of the table one level deep, never analysed.
void preenche(db::Database &db)
{
    db.exec(s("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 300)"
              " INSERT INTO NOTAS (COD_EMP, COD_DIV, CODIGO, SERIE, NUMERO, SAIDA)"
              " SELECT 1, 1, I, '1', 1000 + I, '2026-12-11' FROM N"));
    db.exec(s("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2000)"
              " INSERT INTO NOTAS (COD_EMP, COD_DIV, CODIGO, SERIE, NUMERO, SAIDA)"
              " SELECT 9, 1, 900000 + I, '1', 900000 + I, '2025-01-02' FROM N"));
}

} // namespace

// The invoice by its whole number beside the company's column walks the company's day through
// the shallower index at real size; the company as an expression leaves only the number's index.
TEST(StatementPlansDepth, AKeyReadThatTiesWithTheCompanysIndexIsReportedNeverAnalysed)
{
    TestDatabase t(s(schema));
    preenche(t.db());
    if (!t.onPostgres())
        GTEST_SKIP() << "SQLite plans without the trees' depth";
    struct Caso {
        const char *sql;
        bool reportado;
    };
    const Caso casos[] = {
        {"SELECT CODIGO FROM NOTAS WHERE COD_EMP = ? AND COD_DIV = ? AND SERIE = ?"
         " AND NUMERO = ? AND NUMERO > 0",
         true},
        {"SELECT CODIGO FROM NOTAS WHERE COD_EMP + 0 = ? AND COD_DIV = ? AND SERIE = ?"
         " AND NUMERO = ? AND NUMERO > 0",
         false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        const QVariantList valores{1, 1, s("1"), 1007};
        ASSERT_EQ(t.db().scalar(s(c.sql), valores).toInt(), 7);
        const std::vector<tarvo::testing::PlanScan> scans =
            tarvo::testing::ScansWhenFreshAtAnySize(t.db(), {{s(c.sql), valores, 1}}, {s("NOTAS")});
        EXPECT_EQ(!scans.empty(), c.reportado);
        for (const tarvo::testing::PlanScan &scan : scans)
            EXPECT_TRUE(scan.planLine.contains(s("notas_emp_saida")))
                << scan.planLine.toStdString();
    }
    // The indexes taken away lived in the check's own transaction.
    EXPECT_EQ(t.db().scalar(s("SELECT COUNT(*) FROM pg_indexes WHERE tablename = 'notas'")).toInt(),
              3);
}

namespace {

// Invoices by their whole key, beside indexes that hold an entry a key too (the number beside
// the company's and branch's, the code alone) and one of the branch's days, whose keys repeat.
// Wide rows, as an invoice's: counted from its pages the table holds a few, and the code's own
// index is the cheapest read of one.
const char *const schemaChave = R"(
CREATE TABLE LANCAMENTOS (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  NUMERO INTEGER,
  DIA INTEGER,
  OBS VARCHAR(2000),
  PRIMARY KEY (COD_EMP, COD_DIV, CODIGO)
);
CREATE INDEX LANCAMENTOS_EMP_DIV_NUMERO ON LANCAMENTOS (COD_EMP, COD_DIV, NUMERO, CODIGO);
CREATE INDEX LANCAMENTOS_EMP_DIV_DIA ON LANCAMENTOS (COD_EMP, COD_DIV, DIA);
CREATE INDEX LANCAMENTOS_CODIGO ON LANCAMENTOS (CODIGO);
)";

// Two invoices of a day: every tree is its root alone, and the planner breaks the ties by the
// indexes' conditions, the key's first, the number's index next.
void preencheLancamentos(db::Database &db)
{
    db.exec(s("INSERT INTO LANCAMENTOS (COD_EMP, COD_DIV, CODIGO, NUMERO, DIA)"
              " VALUES (1, 1, 7, 1007, 1), (1, 1, 8, 1008, 1)"));
}

} // namespace

// Past the key's own index the planner takes another that holds an entry a key, as deep at real
// size; past that one too, the branch's days, a level shallower. The company as an
// expression leaves only the code's own index.
TEST(StatementPlansDepth, AKeyReadIsReportedPastEveryIndexOfAnEntryAKey)
{
    TestDatabase t(s(schemaChave));
    preencheLancamentos(t.db());
    if (!t.onPostgres())
        GTEST_SKIP() << "SQLite plans without the trees' depth";
    struct Caso {
        const char *sql;
        bool reportado;
    };
    const Caso casos[] = {
        {"SELECT NUMERO FROM LANCAMENTOS WHERE COD_EMP = ? AND COD_DIV = ? AND CODIGO = ?", true},
        {"UPDATE LANCAMENTOS SET NUMERO = NUMERO WHERE COD_EMP = ? AND COD_DIV = ?"
         " AND CODIGO = ?",
         true},
        {"SELECT NUMERO FROM LANCAMENTOS WHERE COD_EMP + 0 = ? AND COD_DIV = ? AND CODIGO = ?",
         false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        const std::vector<db::RecordedStatement> st{{s(c.sql), {1, 1, 7}, 1}};
        std::vector<tarvo::testing::PlanScan> scans;
        {
            const Ambiente unicas(kQualquerChave, "0");
            scans = tarvo::testing::ScansWhenFreshAtAnySize(t.db(), st, {s("LANCAMENTOS")});
        }
        EXPECT_EQ(!scans.empty(), c.reportado);
        for (const tarvo::testing::PlanScan &scan : scans)
            EXPECT_TRUE(scan.planLine.contains(s("lancamentos_emp_div_dia")) &&
                        scan.planLine.contains(s("lancamentos_emp_div_numero a level deeper")))
                << scan.planLine.toStdString();
        // By default the chain starts from the code's own index too, and finds the same days.
        const Ambiente padrao(kQualquerChave, nullptr);
        const std::vector<tarvo::testing::PlanScan> todas =
            tarvo::testing::ScansWhenFreshAtAnySize(t.db(), st, {s("LANCAMENTOS")});
        EXPECT_EQ(!todas.empty(), c.reportado);
        for (const tarvo::testing::PlanScan &scan : todas)
            EXPECT_TRUE(scan.planLine.contains(s("lancamentos_emp_div_dia")) &&
                        scan.planLine.contains(s(" a level deeper")))
                << scan.planLine.toStdString();
    }
    EXPECT_EQ(
        t.db().scalar(s("SELECT NUMERO FROM LANCAMENTOS WHERE COD_EMP = 1 AND CODIGO = 7")).toInt(),
        1007);
    EXPECT_EQ(
        t.db().scalar(s("SELECT COUNT(*) FROM pg_indexes WHERE tablename = 'lancamentos'")).toInt(),
        4);
}

namespace {

// Instalments by their title and number beside the company, through an index of the title
// that is not unique (a title's number is given over the whole table, so it holds an entry a
// key), beside the company's payment days, whose keys repeat, and the boletos not yet sent, a
// partial index of a few rows. The title's index is the newest: never analysed the planner keeps
// it where the costs tie.
const char *const schemaParcelas = R"(
CREATE TABLE PARCELAS (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  TITULO INTEGER NOT NULL,
  PARCELA INTEGER NOT NULL,
  PAGTO DATE,
  BOLETO INTEGER,
  REMESSA DATE,
  OBS VARCHAR(2000),
  PRIMARY KEY (COD_EMP, COD_DIV, TITULO, PARCELA)
);
CREATE INDEX PARCELAS_EMP_PAGTO ON PARCELAS (COD_EMP, PAGTO);
CREATE INDEX PARCELAS_A_ENVIAR ON PARCELAS (COD_EMP, BOLETO) WHERE REMESSA IS NULL;
CREATE INDEX PARCELAS_TITULO ON PARCELAS (TITULO, PARCELA);
)";

void preencheParcelas(db::Database &db)
{
    db.exec(s("INSERT INTO PARCELAS (COD_EMP, COD_DIV, TITULO, PARCELA, BOLETO) VALUES"
              " (1, 1, 7, 1, 70), (1, 1, 8, 1, 80)"));
}

} // namespace

// The wider check starts also from an index that is not unique but holds an entry a key: past
// it, the company's payment days. A partial index starts none (the boletos to send are few,
// their tree the shallowest), and the company as an expression leaves only the title's index.
TEST(StatementPlansDepth, FromAnyKeyAReadPastAnIndexOfAnEntryAKeyIsReported)
{
    TestDatabase t(s(schemaParcelas));
    preencheParcelas(t.db());
    if (!t.onPostgres())
        GTEST_SKIP() << "SQLite plans without the trees' depth";
    struct Caso {
        const char *sql;
        QVariantList valores;
        bool qualquerChave; // reported by the wider check; the unique keys' alone report none
    };
    const Caso casos[] = {
        {"SELECT PAGTO FROM PARCELAS WHERE COD_EMP = ? AND TITULO = ? AND PARCELA = ?",
         {1, 8, 1},
         true},
        {"UPDATE PARCELAS SET PAGTO = PAGTO WHERE COD_EMP = ? AND TITULO = ? AND PARCELA = ?",
         {1, 8, 1},
         true},
        {"SELECT PAGTO FROM PARCELAS WHERE COD_EMP + 0 = ? AND TITULO = ? AND PARCELA = ?",
         {1, 8, 1},
         false},
        {"SELECT TITULO FROM PARCELAS WHERE COD_EMP = ? AND BOLETO = ? AND REMESSA IS NULL",
         {1, 80},
         false},
    };
    const QStringList tabelas{s("PARCELAS")};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        const std::vector<db::RecordedStatement> st{{s(c.sql), c.valores, 1}};
        {
            const Ambiente unicas(kQualquerChave, "0");
            EXPECT_TRUE(tarvo::testing::ScansWhenFreshAtAnySize(t.db(), st, tabelas).empty());
            EXPECT_EQ(tarvo::testing::ScansWhenFreshFromAnyKey(t.db(), st, tabelas).empty(),
                      !c.qualquerChave);
        }
        // By default every check starts from such an index too.
        const Ambiente padrao(kQualquerChave, nullptr);
        EXPECT_EQ(tarvo::testing::ScansWhenFreshAtAnySize(t.db(), st, tabelas).empty(),
                  !c.qualquerChave);
        const std::vector<tarvo::testing::PlanScan> scans =
            tarvo::testing::ScansWhenFreshFromAnyKey(t.db(), st, tabelas);
        EXPECT_EQ(!scans.empty(), c.qualquerChave);
        for (const tarvo::testing::PlanScan &scan : scans)
            EXPECT_TRUE(scan.planLine.contains(s("parcelas_emp_pagto")) &&
                        scan.planLine.contains(s("with parcelas_titulo a level deeper")))
                << scan.planLine.toStdString();
    }
    EXPECT_EQ(
        t.db().scalar(s("SELECT COUNT(*) FROM pg_indexes WHERE tablename = 'parcelas'")).toInt(),
        4);
}
