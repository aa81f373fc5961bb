/*
 * Checks the helpers that build insert, update and delete statements from a dataset record, hand
 * out the next code of a column, swap the order of two rows and open a payment term. Registers
 * gives each test its own database and reads results back by plain SQL, so a helper is never
 * checked by its own output. Its client datasets write nothing themselves, which means that a
 * changed row comes from the helper under test. The numbering tests go further and let two
 * connections compete, because codes must stay unique between workstations.
 */
#include "framework/app/app_schema.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

// The four numeric columns have 2, 3, 4 and 5 decimals, so rounding to the wrong column's scale
// shows up. NOME has a default, which tells a column left out of an insert from one written as
// null. The key takes company and code together, so the same code may occur in two companies.
const QString schema = uR"(
CREATE TABLE T_REGISTRO (
  COD_EMP INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  NOME VARCHAR(20) DEFAULT 'SEM NOME',
  PRECO NUMERIC(9,2),
  CUSTO NUMERIC(12,3),
  FATOR NUMERIC(12,4),
  PERC NUMERIC(15,5),
  ALTERADO TIMESTAMP,
  VENCIMENTO DATE,
  ORDEM INTEGER,
  PRIMARY KEY (COD_EMP, CODIGO)
);
CREATE TABLE TCPG (
  COD_EMP INTEGER NOT NULL,
  COD_PAGTO INTEGER NOT NULL,
  DESCRICAO VARCHAR(40),
  PRIMARY KEY (COD_EMP, COD_PAGTO)
);
CREATE TABLE TCPG_ITENS (
  COD_EMP INTEGER NOT NULL,
  COD_PAGTO INTEGER NOT NULL,
  PARCELA INTEGER NOT NULL,
  PERC_PARCELA NUMERIC(6,2),
  PRIMARY KEY (COD_EMP, COD_PAGTO, PARCELA)
);
)"_s;

// t must stay declared before db, which refers to it. The application schema is created along with
// the tables above.
struct Registers {
    TestDatabase t{{app::registerAppSchema}, schema};
    db::Database &db = t.db();

    // Inserts past the numbering helpers, so their counters know nothing of the row until they
    // look at the table.
    void add(int company, int code, const QVariant &name, int order = 0)
    {
        db.exec(u"INSERT INTO T_REGISTRO (COD_EMP, CODIGO, NOME, ORDEM) VALUES (?, ?, ?, ?)"_s,
                {company, code, name, order});
    }
    // The column name is pasted into the SQL, so pass only fixed names. The result is null for a
    // null column and also for a missing row; the delete test relies on the latter.
    QVariant value(const QString &column, int company, int code)
    {
        return db.scalar(
            u"SELECT %1 FROM T_REGISTRO WHERE COD_EMP = ? AND CODIGO = ?"_s.arg(column),
            {company, code});
    }
    int rows() { return db.scalar(u"SELECT COUNT(*) FROM T_REGISTRO"_s).toInt(); }

    // A register dataset kept in memory, as the client datasets are: the generated statements
    // are the only writes.
    std::unique_ptr<db::Dataset> registers(const QString &where = u"1 = 1"_s)
    {
        auto d = std::make_unique<db::Dataset>(&db, db::Dataset::Kind::Client);
        d->setSql(u"SELECT * FROM T_REGISTRO WHERE "_s + where + u" ORDER BY COD_EMP, CODIGO"_s);
        d->Open();
        return d;
    }
    // A new record, not posted, with the given values.
    std::unique_ptr<db::Dataset> newRecord(int company, int code)
    {
        // A condition that is never true brings the columns but no rows, so the appended record is
        // the only one.
        auto d = registers(u"1 = 0"_s);
        d->Append();
        d->FieldByName(u"COD_EMP"_s).SetValue(company);
        d->FieldByName(u"CODIGO"_s).SetValue(code);
        return d;
    }
};

app::RecordKey keyOf(int company, int code)
{
    return {{u"COD_EMP"_s, company}, {u"CODIGO"_s, code}};
}

} // namespace

// Null fields are left out of the insert. NOME was never set, so it gets 'SEM NOME'; an explicit
// NULL in the statement would have overridden the default. The table name is accepted in lower
// case.
TEST(GeneratedStatements, InsertLeavesNullFieldsToTheColumnDefault)
{
    Registers r;
    auto d = r.newRecord(1, 7);
    d->FieldByName(u"PRECO"_s).SetValue(10.5);
    app::InsereRegistroSQL(*d, r.db, u"t_registro"_s);
    EXPECT_EQ(r.rows(), 1);
    EXPECT_EQ(r.value(u"NOME"_s, 1, 7).toString(), u"SEM NOME"_s);
    EXPECT_DOUBLE_EQ(r.value(u"PRECO"_s, 1, 7).toDouble(), 10.5);
    EXPECT_TRUE(r.value(u"ALTERADO"_s, 1, 7).isNull());
}

TEST(GeneratedStatements, DecimalsKeepTheScaleOfTheirColumn)
{
    struct Case {
        const char16_t *column;
        int scale;
        double written;
        double stored;
    };
    // Rounding happens once, straight to the column's scale: 1.23449 gives 1.234, while going
    // through 1.2345 first would give 1.235. Halves move away from zero on both sides, so
    // -2.000005 becomes -2.00001.
    const Case cases[] = {
        {u"PRECO", 2, 12.346, 12.35},      {u"CUSTO", 3, 1.23449, 1.234},
        {u"CUSTO", 3, 0.0005, 0.001}, // half away from zero
        {u"FATOR", 4, 12.34567, 12.3457},  {u"PERC", 5, 1.234564, 1.23456},
        {u"PERC", 5, -2.000005, -2.00001},
    };
    for (const Case &c : cases) {
        const QString column = QString::fromUtf16(c.column);
        SCOPED_TRACE(column.toStdString() + " " + std::to_string(c.written));
        Registers r;
        auto d = r.newRecord(1, 1);
        d->FieldByName(column).SetValue(c.written);
        app::InsereRegistroSQL(*d, r.db, u"T_REGISTRO"_s);
        EXPECT_DOUBLE_EQ(r.value(column, 1, 1).toDouble(), c.stored);

        // The update rounds the same way.
        d->Post();
        // The record was posted to memory only and is reopened here, so that the same dataset can
        // feed the update.
        d->Edit();
        // Three times the value needs rounding again: 12.346 becomes 37.038, stored as 37.04 in
        // PRECO.
        d->FieldByName(column).SetValue(c.written * 3);
        app::AtualizaRegistroSQL(*d, r.db, u"T_REGISTRO"_s, keyOf(1, 1));
        EXPECT_DOUBLE_EQ(r.value(column, 1, 1).toDouble(),
                         db::roundToScale(c.written * 3, c.scale));
    }
}

TEST(GeneratedStatements, DateTimesAreWrittenToTheWholeSecond)
{
    Registers r;
    auto d = r.newRecord(1, 1);
    // The 700 milliseconds are dropped, not rounded: 14:05:33.700 is stored as 14:05:33 and not as
    // 14:05:34.
    d->FieldByName(u"ALTERADO"_s).SetValue(QDateTime(QDate(2024, 5, 6), QTime(14, 5, 33, 700)));
    d->FieldByName(u"VENCIMENTO"_s).SetValue(QDate(2024, 6, 30));
    app::InsereRegistroSQL(*d, r.db, u"T_REGISTRO"_s);
    EXPECT_EQ(db::toDateTime(r.value(u"ALTERADO"_s, 1, 1)),
              QDateTime(QDate(2024, 5, 6), QTime(14, 5, 33)));
    EXPECT_EQ(db::toDate(r.value(u"VENCIMENTO"_s, 1, 1)), QDate(2024, 6, 30));

    // Midnight is the date alone.
    d->Post();
    d->Edit();
    d->FieldByName(u"ALTERADO"_s).SetValue(QDateTime(QDate(2024, 5, 7), QTime(0, 0)));
    app::AtualizaRegistroSQL(*d, r.db, u"T_REGISTRO"_s, keyOf(1, 1));
    EXPECT_EQ(db::toDateTime(r.value(u"ALTERADO"_s, 1, 1)), QDate(2024, 5, 7).startOfDay());
}

TEST(GeneratedStatements, UpdateWritesNullsAndBlanksOnlyInTheKeyedRow)
{
    Registers r;
    r.add(1, 1, u"PRIMEIRO"_s);
    r.add(1, 2, u"SEGUNDO"_s);
    r.add(2, 1, u"OUTRA EMPRESA"_s);
    // Gives each row a price, so that the cleared one stands out and the untouched rows can be
    // seen to keep theirs.
    r.db.exec(u"UPDATE T_REGISTRO SET PRECO = 5"_s);
    auto d = r.registers(u"COD_EMP = 1 AND CODIGO = 1"_s);
    d->Edit();
    // Three blanks are a value of their own: they must arrive as they are, neither trimmed nor
    // turned into null.
    d->FieldByName(u"NOME"_s).SetValue(u"   "_s);
    // Unlike an insert, an update has to write the null. If it left the column out, the old price
    // of 5 would remain.
    d->FieldByName(u"PRECO"_s).Clear();
    EXPECT_EQ(app::AtualizaRegistroSQL(*d, r.db, u"T_REGISTRO"_s, keyOf(1, 1)), 1);
    EXPECT_EQ(r.value(u"NOME"_s, 1, 1).toString(), u"   "_s);
    EXPECT_TRUE(r.value(u"PRECO"_s, 1, 1).isNull());
    EXPECT_EQ(r.value(u"NOME"_s, 1, 2).toString(), u"SEGUNDO"_s);
    EXPECT_EQ(r.value(u"NOME"_s, 2, 1).toString(), u"OUTRA EMPRESA"_s);
    EXPECT_DOUBLE_EQ(r.value(u"PRECO"_s, 2, 1).toDouble(), 5);
}

// The row (1, 1) shares its company with (1, 2) and its code with (2, 1), so a condition that lost
// either key column would delete a second row.
TEST(GeneratedStatements, DeleteRemovesOnlyTheKeyedRowAndRefusesAnEmptyKey)
{
    Registers r;
    r.add(1, 1, u"A"_s);
    r.add(1, 2, u"B"_s);
    r.add(2, 1, u"C"_s);
    EXPECT_EQ(app::ExcluiRegistroSQL(r.db, u"T_REGISTRO"_s, keyOf(1, 1)), 1);
    EXPECT_EQ(r.rows(), 2);
    EXPECT_TRUE(r.value(u"NOME"_s, 1, 1).isNull());
    // Without key columns there would be no condition and the whole table would go, so an empty
    // key is an error.
    EXPECT_THROW(app::ExcluiRegistroSQL(r.db, u"T_REGISTRO"_s, {}), Error);
    EXPECT_EQ(r.rows(), 2);
}

TEST(GeneratedStatements, TheKeyValuesAreBoundNotWritten)
{
    Registers r;
    r.add(1, 1, u"A"_s);
    // A text key value holding SQL selects nothing and changes nothing.
    EXPECT_EQ(app::ExcluiRegistroSQL(r.db, u"T_REGISTRO"_s, {{u"NOME"_s, u"A' OR '1' = '1"_s}}), 0);
    // Pasted into the statement, the value would close its quote and read NOME = 'A' OR '1' = '1',
    // which is true for this row and would have deleted it.
    EXPECT_EQ(r.rows(), 1);
}

// Table and column names cannot be bound like values, so they are checked against the schema
// before they become part of a statement. The calls try a bad table, key column, code column and
// record field.
TEST(GeneratedStatements, NamesOutsideTheSchemaAreRefusedBeforeAnyStatement)
{
    Registers r;
    r.add(1, 1, u"A"_s);
    auto d = r.registers();
    d->Edit();
    // Passes only if the call throws an Error that names the offending text. A DbError counts as a
    // failure, because it would mean that the bad name had got as far as the database.
    const auto refused = [&](const std::function<void()> &call, const QString &name) {
        try {
            call();
            ADD_FAILURE() << "accepted " << name.toStdString();
        } catch (const db::DbError &e) {
            ADD_FAILURE() << "reached the database: " << e.message().toStdString();
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(name)) << e.message().toStdString();
        }
    };
    refused([&] { app::InsereRegistroSQL(*d, r.db, u"T_NAO_EXISTE"_s); }, u"T_NAO_EXISTE"_s);
    refused(
        [&] { app::AtualizaRegistroSQL(*d, r.db, u"T_REGISTRO; DROP TABLE TMENU"_s, keyOf(1, 1)); },
        u"DROP TABLE"_s);
    refused(
        [&] {
            app::AtualizaRegistroSQL(*d, r.db, u"T_REGISTRO"_s, {{u"CODIGO = 1 OR 1"_s, 1}});
        },
        u"CODIGO = 1 OR 1"_s);
    refused(
        [&] {
            app::ExcluiRegistroSQL(r.db, u"T_REGISTRO"_s, {{u"NAO_EXISTE"_s, 1}});
        },
        u"NAO_EXISTE"_s);
    refused([&] { app::ProximoCodigo(r.db, u"CODIGO) FROM TMENU --"_s, u"T_REGISTRO"_s); },
            u"CODIGO) FROM TMENU --"_s);
    refused([&] { app::ProximoCodigo(r.db, u"CODIGO"_s, u"TMENU_X"_s); }, u"TMENU_X"_s);

    // A field of the record that is not a column of the table.
    db::Dataset joined(&r.db, db::Dataset::Kind::Client);
    // APELIDO exists in the query's result but not in T_REGISTRO, so the record carries a field
    // that the table cannot take.
    joined.setSql(u"SELECT COD_EMP, CODIGO, 'x' AS APELIDO FROM T_REGISTRO"_s);
    joined.Open();
    joined.Edit();
    refused([&] { app::AtualizaRegistroSQL(joined, r.db, u"T_REGISTRO"_s, keyOf(1, 1)); },
            u"APELIDO"_s);
    // After all the refused calls the row is as it was.
    EXPECT_EQ(r.value(u"NOME"_s, 1, 1).toString(), u"A"_s);
}

// The calculated field has no column in T_REGISTRO, and an unknown field is normally refused. The
// insert must therefore pass over it and still succeed.
TEST(GeneratedStatements, CalculatedFieldsAreNeverWritten)
{
    Registers r;
    db::Dataset d(&r.db, db::Dataset::Kind::Client);
    d.setSql(u"SELECT * FROM T_REGISTRO"_s);
    d.addField(u"DESCRICAO_CALC"_s, db::FieldType::String, db::FieldKind::Calculated, 20);
    d.OnCalcFields = [](db::Dataset &ds) {
        // Gives the field a value, so it is its kind that keeps it out of the insert and not a
        // null.
        ds.FieldByName(u"DESCRICAO_CALC"_s).SetValue(u"calculado"_s);
    };
    d.Open();
    d.Append();
    d.FieldByName(u"COD_EMP"_s).SetValue(1);
    d.FieldByName(u"CODIGO"_s).SetValue(3);
    app::InsereRegistroSQL(d, r.db, u"T_REGISTRO"_s);
    EXPECT_EQ(r.rows(), 1);
}

TEST(GeneratedStatements, VariantsOfFieldsAreNullForNullFields)
{
    // No database is involved: the fields are defined by hand and CreateDataSet builds the empty
    // dataset in memory.
    db::Dataset d(nullptr, db::Dataset::Kind::Client);
    d.addFieldDef(u"TEXTO"_s, db::FieldType::String, 30);
    d.addFieldDef(u"INTEIRO"_s, db::FieldType::Integer);
    d.addFieldDef(u"VALOR"_s, db::FieldType::Numeric, 0, false, 4);
    d.addFieldDef(u"QUANDO"_s, db::FieldType::DateTime);
    d.CreateDataSet();
    d.Append();
    const auto field = [&](const char16_t *name) -> db::Field & {
        return d.FieldByName(QString::fromUtf16(name));
    };
    // Nothing has been set in the appended record yet, so each conversion must give a null
    // variant, not an empty text or a zero.
    EXPECT_TRUE(app::VariantDeCampoString(field(u"TEXTO")).isNull());
    EXPECT_TRUE(app::VariantDeCampoMemo(field(u"TEXTO")).isNull());
    EXPECT_TRUE(app::VariantDeCampoInteiro(field(u"INTEIRO")).isNull());
    EXPECT_TRUE(app::VariantDeCampoBCD(field(u"VALOR")).isNull());
    EXPECT_TRUE(app::VariantDeCampoDataHora(field(u"QUANDO")).isNull());

    field(u"TEXTO").SetValue(u"  Av. Brasil, 10  "_s);
    field(u"INTEIRO").SetValue(42);
    field(u"VALOR").SetValue(1.2345);
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 10));
    field(u"QUANDO").SetValue(when);
    // The string version trims the blanks at both ends; the memo version below keeps them.
    EXPECT_EQ(app::VariantDeCampoString(field(u"TEXTO")), QVariant(u"Av. Brasil, 10"_s));
    EXPECT_EQ(app::VariantDeCampoMemo(field(u"TEXTO")), QVariant(u"  Av. Brasil, 10  "_s));
    EXPECT_EQ(app::VariantDeCampoInteiro(field(u"INTEIRO")), QVariant(42));
    // The type is checked separately, because QVariant compares numbers of different types by
    // value and the comparison above would not notice a change.
    EXPECT_EQ(app::VariantDeCampoInteiro(field(u"INTEIRO")).typeId(), QMetaType::Int);
    EXPECT_DOUBLE_EQ(app::VariantDeCampoBCD(field(u"VALOR")).toDouble(), 1.2345);
    EXPECT_EQ(app::VariantDeCampoBCD(field(u"VALOR")).typeId(), QMetaType::Double);
    EXPECT_EQ(app::VariantDeCampoDataHora(field(u"QUANDO")), QVariant(when));
}

// ---------------------------------------------------------------- next codes

TEST(ProximoCodigo, IsOneOnAnEmptyTableAndAfterOnlyNulls)
{
    // The maximum of a column without values is null, both for an empty table and for rows that
    // hold only nulls; numbering starts at 1 in either case.
    Registers r;
    EXPECT_EQ(app::ProximoCodigo(r.db, u"ORDEM"_s, u"T_REGISTRO"_s), 1);
    r.db.exec(u"INSERT INTO T_REGISTRO (COD_EMP, CODIGO) VALUES (1, 1)"_s);
    EXPECT_TRUE(r.value(u"ORDEM"_s, 1, 1).isNull());
    // Asks for another empty column, because the first call has already used up code 1 of ORDEM.
    EXPECT_EQ(app::ProximoCodigo(r.db, u"CUSTO"_s, u"T_REGISTRO"_s), 1);
}

TEST(ProximoCodigo, FollowsTheLargestCodeOfTheWholeTable)
{
    Registers r;
    r.add(1, 41, u"A"_s);
    r.add(2, 7, u"B"_s);
    // The largest code is taken over both companies: 41 belongs to company 1, so the next is 42
    // whatever company it is for.
    EXPECT_EQ(app::ProximoCodigo(r.db, u"CODIGO"_s, u"T_REGISTRO"_s), 42);
    // A code is never handed out twice, even before its row is written.
    EXPECT_EQ(app::ProximoCodigo(r.db, u"codigo"_s, u"t_registro"_s), 43);
    // Rows written past the counter move it on.
    r.add(2, 90, u"C"_s);
    // The counter's row locked, then the largest code read inside its increment: two
    // statements once the row exists.
    db::StatementRecorder gravador;
    r.db.setStatementRecorder(&gravador);
    // The counter stands at 43, but the row just added holds 90; the larger of the two wins, which
    // gives 91.
    EXPECT_EQ(app::ProximoCodigo(r.db, u"CODIGO"_s, u"T_REGISTRO"_s), 91);
    // Detached before gravador goes out of scope, since the database would otherwise be left with
    // a pointer to it.
    r.db.setStatementRecorder(nullptr);
    // Counts executions, not distinct texts, and leaves out the statements that begin and commit
    // the transaction.
    int comandos = 0;
    for (const db::RecordedStatement &st : gravador.statements())
        if (!st.sql.startsWith(u"BEGIN"_s) && !st.sql.startsWith(u"COMMIT"_s))
            comandos += st.runs;
    EXPECT_EQ(comandos, 2);
}

// The helper returns the first code of the block and reserves the ones after it. Asking for 3
// after 41 gives 42 and takes 42 to 44.
TEST(ProximosCodigos, ABlockIsWhatAsManySingleCodesWouldHaveBeen)
{
    Registers r;
    r.add(1, 41, u"A"_s);
    EXPECT_EQ(app::ProximosCodigos(r.db, u"CODIGO"_s, u"T_REGISTRO"_s, 3), 42);
    // 42 to 44 are taken: the next code, single or in a block, follows them.
    EXPECT_EQ(app::ProximoCodigo(r.db, u"CODIGO"_s, u"T_REGISTRO"_s), 45);
    EXPECT_EQ(app::ProximosCodigos(r.db, u"CODIGO"_s, u"T_REGISTRO"_s, 2), 46);
    r.add(2, 90, u"C"_s);
    // Row 90 has overtaken the counter, which stood at 47, so the block of five is 91 to 95 and
    // the next single code is 96.
    EXPECT_EQ(app::ProximosCodigos(r.db, u"CODIGO"_s, u"T_REGISTRO"_s, 5), 91);
    EXPECT_EQ(app::ProximoCodigo(r.db, u"CODIGO"_s, u"T_REGISTRO"_s), 96);
}

// Each company is numbered by itself. Company 2 goes from 7 to 8 and then to 9 although no row was
// written in between, company 1 continues after 41, and company 3, which has no rows, starts at 1.
TEST(ProximoCodigoEmpresa, FollowsTheLargestCodeOfTheCompanyOnly)
{
    Registers r;
    r.add(1, 41, u"A"_s);
    r.add(2, 7, u"B"_s);
    EXPECT_EQ(app::ProximoCodigoEmpresa(r.db, u"CODIGO"_s, u"T_REGISTRO"_s, 2), 8);
    EXPECT_EQ(app::ProximoCodigoEmpresa(r.db, u"CODIGO"_s, u"T_REGISTRO"_s, 2), 9);
    EXPECT_EQ(app::ProximoCodigoEmpresa(r.db, u"CODIGO"_s, u"T_REGISTRO"_s, 1), 42);
    EXPECT_EQ(app::ProximoCodigoEmpresa(r.db, u"CODIGO"_s, u"T_REGISTRO"_s, 3), 1);
    EXPECT_THROW(app::ProximoCodigoEmpresa(r.db, u"CODIGO"_s, u"TMENU_X"_s, 1), Error);
}

// The counter is raised inside the caller's transaction, so undoing a save undoes the number too:
// 42 is handed out again and leaves no gap.
TEST(ProximoCodigo, ARolledBackSaveGivesItsCodeBack)
{
    Registers r;
    r.add(1, 41, u"A"_s);
    {
        db::Transaction tx(r.db);
        EXPECT_EQ(app::ProximoCodigo(r.db, u"CODIGO"_s, u"T_REGISTRO"_s), 42);
        tx.rollback();
    }
    EXPECT_EQ(app::ProximoCodigo(r.db, u"CODIGO"_s, u"T_REGISTRO"_s), 42);
}

// Two connections take codes from the same counter at the same time. Taking the code and inserting
// its row in one transaction is what makes the second connection wait or see the new number.
TEST(ProximoCodigo, TwoConnectionsRacingNeverShareACode)
{
    Registers r;
    r.add(1, 41, u"A"_s);
    constexpr int perWorker = 15;
    QList<int> codes[2];
    onTwoWorkstations(r.t, u"racer"_s, [&](int index, db::Database &db) {
        for (int i = 0; i < perWorker; ++i) {
            // The save of a register: the code and the row in one transaction.
            db::Transaction tx(db);
            const int code = app::ProximoCodigo(db, u"CODIGO"_s, u"T_REGISTRO"_s);
            // The workers write to different companies, so the primary key would accept the same
            // code twice. A shared code shows only in the set built below.
            db.exec(u"INSERT INTO T_REGISTRO (COD_EMP, CODIGO) VALUES (?, ?)"_s, {index + 1, code});
            tx.commit();
            // Noted after the commit, so the list holds only codes that were really saved. Each
            // worker adds to its own list.
            codes[index] << code;
        }
    });
    const QList<int> both = codes[0] + codes[1];
    const QSet<int> all(both.begin(), both.end());
    // A set drops duplicates: the full size of 30 proves that the two lists have no code in
    // common.
    EXPECT_EQ(all.size(), 2 * perWorker);
    EXPECT_EQ(*std::min_element(all.begin(), all.end()), 42);
    EXPECT_EQ(r.rows(), 1 + 2 * perWorker);
}

TEST(ProximoCodigo, NumberingAcrossCompaniesAndPerCompanyNeverShareACodeOfOneCompany)
{
    // One window numbers the table across companies, another per company: racing on company 1,
    // every row still gets a key of its own and nothing fails.
    Registers r;
    // Both ways of numbering start from the same place, because 41 is the largest code of the
    // table as well as of company 1.
    r.add(1, 41, u"A"_s);
    r.add(2, 7, u"B"_s);
    constexpr int perWorker = 12;
    QList<int> codes[2];
    onTwoWorkstations(r.t, u"numbering"_s, [&](int index, db::Database &db) {
        for (int i = 0; i < perWorker; ++i) {
            db::Transaction tx(db);
            // Worker 0 numbers over the whole table and worker 1 within company 1. Both insert
            // into company 1, so a shared code would break the primary key.
            const int code = index == 0
                                 ? app::ProximoCodigo(db, u"CODIGO"_s, u"T_REGISTRO"_s)
                                 : app::ProximoCodigoEmpresa(db, u"CODIGO"_s, u"T_REGISTRO"_s, 1);
            db.exec(u"INSERT INTO T_REGISTRO (COD_EMP, CODIGO) VALUES (1, ?)"_s, {code});
            tx.commit();
            codes[index] << code;
        }
    });
    const QList<int> both = codes[0] + codes[1];
    const QSet<int> all(both.begin(), both.end());
    EXPECT_EQ(all.size(), 2 * perWorker);
    EXPECT_EQ(*std::min_element(all.begin(), all.end()), 42);
    // With 24 different codes between 42 and 65 there is no room for a gap.
    EXPECT_EQ(*std::max_element(all.begin(), all.end()), 41 + 2 * perWorker);
    EXPECT_EQ(r.rows(), 2 + 2 * perWorker);
}

// ---------------------------------------------------------------- row order

namespace {

// Three rows of company 1 in the order 10, 20, 30, read into a dataset written back by key.
struct Ordered : Registers {
    // Unlike the datasets of Registers, this one writes its posts to T_REGISTRO. The rows are
    // added before it opens, and the base class has the database ready by then.
    std::unique_ptr<db::Dataset> list;
    Ordered()
    {
        add(1, 1, u"A"_s, 10);
        add(1, 2, u"B"_s, 20);
        add(1, 3, u"C"_s, 30);
        list = std::make_unique<db::Dataset>(db);
        list->setSql(u"SELECT * FROM T_REGISTRO WHERE COD_EMP = 1 ORDER BY ORDEM"_s);
        list->setUpdateTable(u"T_REGISTRO"_s);
        list->Open();
    }
    // Reads the table by code, not through the dataset, so position shows the record: {10, 30, 20}
    // means A has 10, B has 30 and C has 20.
    QList<int> ordersInDatabase()
    {
        QList<int> out;
        for (int code = 1; code <= 3; ++code)
            out << value(u"ORDEM"_s, 1, code).toInt();
        return out;
    }
    QString currentName() { return list->FieldByName(u"NOME"_s).AsString(); }
    int currentOrder() { return list->FieldByName(u"ORDEM"_s).AsInteger(); }
};

} // namespace

// "B" swaps the current row with the one below and "C" with the one above. The record that was
// moved stays current, so a caller can press on in the same direction.
TEST(GeneratedStatements, RowOrderDownAndUpSwapWithTheNeighbour)
{
    Ordered o;
    o.list->SetRecNo(2); // B, 20
    app::TrocaOrdemRegistro(u"B"_s, u"ORDEM"_s, *o.list);
    EXPECT_EQ(o.currentName(), u"B"_s);
    EXPECT_EQ(o.currentOrder(), 30);
    EXPECT_EQ(o.ordersInDatabase(), (QList<int>{10, 30, 20}));

    o.list->SetRecNo(2); // still B in the dataset's rows, now 30
    // The dataset has not been read again, so the row above B is still A. They swap 30 and 10, and
    // C keeps the 20 it got from the first move.
    app::TrocaOrdemRegistro(u"C"_s, u"ORDEM"_s, *o.list);
    EXPECT_EQ(o.currentName(), u"B"_s);
    EXPECT_EQ(o.currentOrder(), 10);
    EXPECT_EQ(o.ordersInDatabase(), (QList<int>{30, 10, 20}));
}

TEST(GeneratedStatements, RowOrderChangesNothingAtTheEndsOrWithAnotherDirection)
{
    struct Case {
        const char16_t *direction;
        int recNo;
    };
    // The last row cannot go down and the first cannot go up. Other letters do nothing, and the
    // direction is case-sensitive: "b" is not "B".
    const Case cases[] = {{u"B", 3}, {u"C", 1}, {u"X", 2}, {u"b", 2}, {u"", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.direction).toStdString());
        Ordered o;
        o.list->SetRecNo(c.recNo);
        app::TrocaOrdemRegistro(QString::fromUtf16(c.direction), u"ORDEM"_s, *o.list);
        // The current row must stay where it was, even though nothing was moved.
        EXPECT_EQ(o.list->RecNo(), c.recNo);
        EXPECT_EQ(o.ordersInDatabase(), (QList<int>{10, 20, 30}));
    }
}

// A swap takes two posts, and a failure between them would leave two rows with the same order.
// Both therefore belong to one transaction.
TEST(GeneratedStatements, RowOrderRollsBothRowsBackOnFailure)
{
    Ordered o;
    int posts = 0;
    // Lets the first row be posted and fails on the second, so there is something to roll back.
    o.list->BeforePost = [&](db::Dataset &) {
        if (++posts == 2)
            throw Error(u"Falha ao gravar a ordem."_s);
    };
    o.list->SetRecNo(1); // A, 10
    EXPECT_THROW(app::TrocaOrdemRegistro(u"B"_s, u"ORDEM"_s, *o.list), Error);
    EXPECT_EQ(posts, 2);
    EXPECT_FALSE(o.db.inTransaction());
    EXPECT_EQ(o.ordersInDatabase(), (QList<int>{10, 20, 30}));
    // The dataset must be restored as well as the table: A is current again with 10, and the next
    // row still shows B with 20.
    EXPECT_EQ(o.currentName(), u"A"_s);
    EXPECT_EQ(o.currentOrder(), 10);
    o.list->Next();
    EXPECT_EQ(o.currentName(), u"B"_s);
    EXPECT_EQ(o.currentOrder(), 20);
}

TEST(GeneratedStatements, RowOrderRefusesAnUnknownColumn)
{
    Ordered o;
    o.list->SetRecNo(1);
    EXPECT_THROW(app::TrocaOrdemRegistro(u"B"_s, u"NAO_EXISTE"_s, *o.list), Error);
    // The error comes before either row has been touched.
    EXPECT_EQ(o.ordersInDatabase(), (QList<int>{10, 20, 30}));
}

// ---------------------------------------------------------------- payment term

TEST(GeneratedStatements, PaymentTermOpensTheCompanysTermAndItsInstalments)
{
    // Payment term 5 exists in two companies and term 6 in one, so the test notices if company or
    // term is missing from the condition.
    Registers r;
    r.db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 5, '30/60'), "
              "(2, 5, 'OUTRA EMPRESA'), (1, 6, 'A VISTA')"_s);
    r.db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA) VALUES "
              "(1, 5, 1, 50), (1, 5, 2, 50), (2, 5, 1, 100), (1, 6, 1, 100)"_s);
    db::Dataset terms(&r.db, db::Dataset::Kind::Client);
    // The query has no condition, so opening the term has to narrow it to one record.
    terms.setSql(u"SELECT * FROM TCPG"_s);
    db::Dataset instalments(&r.db, db::Dataset::Kind::Client);
    instalments.setSql(
        u"SELECT * FROM TCPG_ITENS WHERE COD_EMP = :COD_EMP AND COD_PAGTO = :COD_PAGTO"_s);
    // The two parameters of the instalment query take their values from the fields of the same
    // name in the current term.
    instalments.SetMasterSource(&terms, u"COD_EMP;COD_PAGTO"_s);

    app::AbreCondicaoPagamento(1, 5, terms, instalments);
    ASSERT_EQ(terms.RecordCount(), 1);
    EXPECT_EQ(terms.FieldByName(u"DESCRICAO"_s).AsString(), u"30/60"_s);
    EXPECT_EQ(instalments.RecordCount(), 2);

    // The datasets are still open on term 5; the second call must move both of them to the new
    // term.
    app::AbreCondicaoPagamento(1, 6, terms, instalments);
    EXPECT_EQ(terms.FieldByName(u"DESCRICAO"_s).AsString(), u"A VISTA"_s);
    EXPECT_EQ(instalments.RecordCount(), 1);
}

// An update that finds no row is an error, not a quiet result of 0, since the user would otherwise
// believe the edit had been saved.
TEST(GeneratedStatements, AnEditOfARowDeletedMeanwhileIsRefused)
{
    Registers r;
    r.add(1, 1, u"PRIMEIRO"_s);
    auto d = r.registers(u"COD_EMP = 1 AND CODIGO = 1"_s);
    // Deleted after the dataset has read the record, so the record in memory no longer has a row
    // behind it.
    r.db.exec(u"DELETE FROM T_REGISTRO WHERE COD_EMP = 1 AND CODIGO = 1"_s);
    d->Edit();
    d->FieldByName(u"NOME"_s).SetValue(u"ALTERADO"_s);
    try {
        app::AtualizaRegistroSQL(*d, r.db, u"T_REGISTRO"_s, keyOf(1, 1));
        FAIL() << "the lost edit was reported as saved";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"não foi encontrado na tabela T_REGISTRO"_s))
            << e.message().toStdString();
    }
    // The refused update must not bring the deleted row back.
    EXPECT_EQ(r.rows(), 0);
}
