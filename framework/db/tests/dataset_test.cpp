/*
 * Tests Dataset against database tables and in memory: opening, navigation, editing, cached
 * updates, master and detail, sorting, filtering, calculated and lookup fields, and the SQL
 * scanning helpers. Orders creates a database with four orders, and its orders() hands out an open
 * query on company 1 that writes back to DS_PEDIDO. Many tests compare what the dataset shows with
 * what the table holds, read through o.column or o.count. EventLog records handlers as they fire,
 * and its take() empties the list so that each step is checked by itself. A second connection from
 * openAnother stands for another workstation.
 */
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_sql.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;

namespace {

// Accented text appears in the data and in the expected messages, so literals are decoded
// explicitly as UTF-8.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The keys nest: an item's key is its order's two columns plus ITEM. The master-detail tests link
// on that pair, and the editing tests need both columns to find a row.
const char *const schema = R"(
CREATE TABLE DS_PEDIDO (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  COD_CLI INTEGER,
  UF CHAR(2),
  VALOR NUMERIC(15,2),
  EMISSAO DATE,
  ALTERADO TIMESTAMP,
  OBS VARCHAR(60),
  PRIMARY KEY (COD_EMP, COD_PED)
);
CREATE TABLE DS_ITEM (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  ITEM INTEGER NOT NULL,
  PRODUTO VARCHAR(20),
  QTD NUMERIC(15,3),
  PRECO NUMERIC(15,2),
  PRIMARY KEY (COD_EMP, COD_PED, ITEM)
);
CREATE TABLE DS_CLIENTE (
  COD_CLI INTEGER NOT NULL,
  NOME VARCHAR(60),
  PRIMARY KEY (COD_CLI)
);
)";

// Three orders of company 1 and one of company 2.
struct Orders {
    TestDatabase t{s(schema)};
    Database &db = t.db();
    Orders()
    {
        // Later tests lean on details of these rows: order 2 has a VALOR of 0.1 + 0.2 and no OBS,
        // order 3 has a single letter in a CHAR(2) column, and company 2 has an order numbered 1
        // as well, so a write keyed by COD_PED alone would hit two rows.
        const QString insert = s("INSERT INTO DS_PEDIDO (COD_EMP, COD_PED, COD_CLI, UF, VALOR, "
                                 "EMISSAO, ALTERADO, OBS) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        db.exec(insert, {1, 1, 10, s("SP"), 100.5, QDate(2024, 1, 31),
                         QDateTime(QDate(2024, 1, 31), QTime(8, 30)), s("primeiro")});
        db.exec(insert, {1, 2, 20, s("MG"), 0.1 + 0.2, QDate(2024, 2, 29),
                         QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)), QVariant()});
        db.exec(insert, {1, 3, 10, s("S"), 7, QDate(2024, 3, 1), QVariant(), s("terceiro")});
        db.exec(insert, {2, 1, 30, s("RJ"), 1, QDate(2024, 4, 1), QVariant(), QVariant()});
        db.exec(s("INSERT INTO DS_CLIENTE (COD_CLI, NOME) VALUES (?, ?), (?, ?), (?, ?)"),
                {10, s("Açúcar União"), 20, s("Zé Mineiro"), 30, s("Rio Ltda")});
    }
    // An open query on company 1's orders, written back to DS_PEDIDO.
    std::unique_ptr<Dataset> orders(const char *extra = "")
    {
        auto q = std::make_unique<Dataset>(db);
        q->setSql(s("SELECT * FROM DS_PEDIDO WHERE COD_EMP = :COD_EMP ") + s(extra) +
                  s(" ORDER BY COD_PED"));
        // The parameter is found whatever the case of its name, and it needs its value before Open
        // runs the query.
        q->ParamByName(s("cod_emp")).SetValue(1);
        q->setUpdateTable(s("DS_PEDIDO"));
        q->Open();
        return q;
    }
    // Reads through the database and past any dataset, so a change that is merely cached does not
    // show here.
    QVariant column(const char *sql, const QVariantList &params = {})
    {
        return db.scalar(s(sql), params);
    }
    // Counts the rows of both companies: 4 in DS_PEDIDO at the start, although orders() shows 3.
    int count(const char *table)
    {
        return db.scalar(s("SELECT COUNT(*) FROM ") + s(table)).toInt();
    }
};

// Records the name of every event a dataset fires.
struct EventLog {
    QStringList names;
    // Replaces whatever handlers the dataset had, so a test that wants its own assigns it after
    // attach. The handlers hold this log's address, which means the log cannot be copied or moved
    // afterwards.
    void attach(Dataset &d)
    {
        // A lambda that makes handlers: the outer one takes the event's name, and the inner one
        // keeps it and appends it when the event fires.
        auto log = [this](const char *name) {
            return [this, name](Dataset &) { names << s(name); };
        };
        d.BeforeOpen = log("BeforeOpen");
        d.AfterOpen = log("AfterOpen");
        d.BeforeClose = log("BeforeClose");
        d.AfterClose = log("AfterClose");
        d.BeforeInsert = log("BeforeInsert");
        d.AfterInsert = log("AfterInsert");
        d.BeforeEdit = log("BeforeEdit");
        d.AfterEdit = log("AfterEdit");
        d.BeforePost = log("BeforePost");
        d.AfterPost = log("AfterPost");
        d.BeforeCancel = log("BeforeCancel");
        d.AfterCancel = log("AfterCancel");
        d.BeforeDelete = log("BeforeDelete");
        d.AfterDelete = log("AfterDelete");
        d.BeforeRefresh = log("BeforeRefresh");
        d.AfterRefresh = log("AfterRefresh");
        d.BeforeScroll = log("BeforeScroll");
        d.AfterScroll = log("AfterScroll");
        d.OnNewRecord = log("OnNewRecord");
    }
    // Hands over the names and leaves the list empty, so the next call returns just what fired in
    // between.
    QStringList take() { return std::exchange(names, {}); }
};

// Moves the dataset and leaves it at the end; codes() below is the variant that returns to the
// record it started from.
QStringList column(Dataset &d, const char *field)
{
    QStringList out;
    for (d.First(); !d.Eof(); d.Next())
        out << d.FieldByName(s(field)).AsString();
    return out;
}

QStringList codes(Dataset &d, const char *field = "COD_PED")
{
    QStringList out;
    // The walk would lose the caller's position, so it is marked first. The mark is checked before
    // use because GotoBookmark throws for an invalid one.
    const Bookmark mark = d.GetBookmark();
    for (d.First(); !d.Eof(); d.Next())
        out << d.FieldByName(s(field)).AsString();
    if (d.BookmarkValid(mark))
        d.GotoBookmark(mark);
    return out;
}

} // namespace

TEST(DatasetOpen, ReadsEveryRowTypedAlikeOnBothEngines)
{
    Orders o;
    EventLog log;
    Dataset q(o.db);
    log.attach(q);
    q.setSql(s("SELECT * FROM DS_PEDIDO WHERE COD_EMP = ? ORDER BY COD_PED"));
    q.setParams({1});
    q.Open();
    // Opening places the dataset on its first record and reports that with AfterScroll, but there
    // is no BeforeScroll, as no record was being left.
    EXPECT_EQ(log.take(), (QStringList{s("BeforeOpen"), s("AfterOpen"), s("AfterScroll")}));
    ASSERT_EQ(q.RecordCount(), 3);
    // Fields are found whatever the case of the name: emissao, Alterado and VALOR are written
    // three ways on purpose-built columns that are all declared in upper case.
    EXPECT_EQ(q.FieldByName(s("emissao")).DataType(), FieldType::Date);
    EXPECT_EQ(q.FieldByName(s("Alterado")).DataType(), FieldType::DateTime);
    EXPECT_EQ(q.FieldByName(s("VALOR")).DataType(), FieldType::Numeric);
    EXPECT_EQ(q.FieldByName(s("VALOR")).Scale(), 2);
    EXPECT_EQ(q.FieldByName(s("OBS")).Size(), 60);

    // A Field reference follows the current record. valor is fetched once and read again after
    // each Next, giving 100.5, then 0.3, then 7.
    Field &valor = q.FieldByName(s("VALOR"));
    Field &emissao = q.FieldByName(s("EMISSAO"));
    EXPECT_EQ(emissao.Value().typeId(), QMetaType::QDate);
    EXPECT_EQ(emissao.AsDate(), QDate(2024, 1, 31));
    EXPECT_EQ(q.FieldByName(s("ALTERADO")).Value().typeId(), QMetaType::QDateTime);
    EXPECT_EQ(q.FieldByName(s("ALTERADO")).AsDateTime(),
              QDateTime(QDate(2024, 1, 31), QTime(8, 30)));
    EXPECT_EQ(valor.Value().typeId(), QMetaType::Double);
    EXPECT_EQ(valor.AsFloat(), 100.5);
    q.Next();
    // SQLite keeps 0.1 + 0.2 as binary 0.30000000000000004; both read back 0.3.
    EXPECT_EQ(valor.AsFloat(), 0.3);
    EXPECT_EQ(q.FieldByName(s("ALTERADO")).AsDateTime(),
              QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
    EXPECT_TRUE(q.FieldByName(s("OBS")).IsNull());
    q.Next();
    // A whole NUMERIC value comes back as a double too, and CHAR(2) without padding.
    EXPECT_EQ(valor.Value().typeId(), QMetaType::Double);
    EXPECT_EQ(valor.AsFloat(), 7.0);
    EXPECT_EQ(q.FieldByName(s("UF")).AsString(), s("S"));
    EXPECT_TRUE(q.FieldByName(s("ALTERADO")).IsNull());
    EXPECT_EQ(q.FieldByName(s("COD_PED")).Value().typeId(), QMetaType::Int);

    // A column name repeated by a join gets a numbered suffix.
    Dataset joined(o.db);
    joined.setSql(s("SELECT P.COD_CLI, C.COD_CLI, C.NOME FROM DS_PEDIDO P "
                    "JOIN DS_CLIENTE C ON C.COD_CLI = P.COD_CLI WHERE P.COD_EMP = 2"));
    joined.Open();
    EXPECT_EQ(joined.fieldNames(), (QStringList{s("COD_CLI"), s("COD_CLI_1"), s("NOME")}));
    EXPECT_EQ(joined.FieldByName(s("COD_CLI_1")).AsInteger(), 30);
    EXPECT_EQ(joined.FieldByName(s("NOME")).AsString(), s("Rio Ltda"));
}

// Numbers of every declared scale read alike on both engines, whatever way the driver hands
// them over: the nearest double of the stored decimal, rounded to the column's scale.
TEST(DatasetOpen, NumbersOfEveryScaleReadAsTheirStoredDecimals)
{
    TestDatabase t{s("CREATE TABLE DS_NUMEROS (ID INTEGER NOT NULL, DINHEIRO NUMERIC(15,2),"
                     " QTD NUMERIC(15,3), POSICAO NUMERIC(25,15), CODIGO NUMERIC(14,0),"
                     " PRIMARY KEY (ID))")};
    Database &db = t.db();
    // Row 1 needs rounding: 0.1 + 0.2 goes into two places and 1.0005 into three. Row 2 has large
    // and negative values, and row 3 is null throughout apart from its ID. The 14 digits of CODIGO
    // do not fit in 32 bits, hence AsLargeInt below.
    const struct {
        int id;
        QVariant dinheiro, qtd, posicao, codigo;
    } casos[] = {
        {1, 0.1 + 0.2, 1.0005, -22.9056, 12345678901234LL},
        {2, -1234567890123.45, -0.001, -47.0608, 0},
        {3, QVariant(), QVariant(), QVariant(), QVariant()},
    };
    for (const auto &c : casos)
        db.exec(s("INSERT INTO DS_NUMEROS VALUES (?, ?, ?, ?, ?)"),
                {c.id, c.dinheiro, c.qtd, c.posicao, c.codigo});
    Dataset q(db);
    q.setSql(s("SELECT ID, DINHEIRO, QTD, POSICAO, CODIGO, DINHEIRO * 3 AS TRIPLO FROM DS_NUMEROS"
               " ORDER BY ID"));
    q.Open();
    // Exact equality is meant: the value must be the very double that the literal 0.3 gives, not
    // one close to it.
    EXPECT_EQ(q.FieldByName(s("DINHEIRO")).AsFloat(), 0.3);
    EXPECT_EQ(q.FieldByName(s("QTD")).AsFloat(), 1.001); // stored rounded to 3 places
    EXPECT_EQ(q.FieldByName(s("POSICAO")).AsFloat(), -22.9056);
    EXPECT_EQ(q.FieldByName(s("CODIGO")).AsLargeInt(), 12345678901234LL);
    // With no scale there is nothing to round to, so this check allows the small error of binary
    // multiplication.
    EXPECT_DOUBLE_EQ(q.FieldByName(s("TRIPLO")).AsFloat(), 0.9); // an expression has no scale
    q.Next();
    EXPECT_EQ(q.FieldByName(s("DINHEIRO")).AsFloat(), -1234567890123.45);
    EXPECT_EQ(q.FieldByName(s("QTD")).AsFloat(), -0.001);
    EXPECT_EQ(q.FieldByName(s("POSICAO")).AsFloat(), -47.0608);
    EXPECT_EQ(q.FieldByName(s("CODIGO")).AsLargeInt(), 0);
    q.Next();
    EXPECT_TRUE(q.FieldByName(s("DINHEIRO")).IsNull());
    EXPECT_TRUE(q.FieldByName(s("POSICAO")).IsNull());
    EXPECT_TRUE(q.FieldByName(s("CODIGO")).IsNull());
}

// Columns null in runs, now and then or never, over more rows than one chunk of the store
// holds (its first chunk growing from a small one), read again into the same dataset with fewer
// rows and with other columns: every value is the row's own, none is left over from an earlier
// reading.
TEST(DatasetOpen, ReadsAgainSparseColumnsWithNoValueOfAnEarlierReading)
{
    TestDatabase t{s("CREATE TABLE DS_ESPARSO (ID INTEGER NOT NULL, CODIGO CHAR(4),"
                     " NOME VARCHAR(20), VALOR NUMERIC(15,2), DIA DATE, PRIMARY KEY (ID))")};
    Database &db = t.db();
    constexpr int rows = 5000;
    // The four lambdas compute a column's value from the ID alone and serve both for inserting and
    // for checking. CODIGO is null on even IDs, NOME on each third, VALOR through 2500, and DIA
    // has a value just on multiples of 1000, 5 rows out of 5000.
    const auto codigo = [](int id) { return id % 2 ? QVariant(s("A")) : QVariant(); };
    const auto nome = [](int id) {
        return id % 3 == 0 ? QVariant() : QVariant(QStringLiteral("nome %1").arg(id));
    };
    const auto valor = [](int id) { return id <= rows / 2 ? QVariant() : QVariant(id / 100.0); };
    const auto dia = [](int id) {
        return id % 1000 == 0 ? QVariant(QDate(2024, 1, 1).addDays(id)) : QVariant();
    };
    {
        // One transaction holds all the inserts; leaving the block without the commit would roll
        // them back.
        Transaction tx(db);
        for (int id = 1; id <= rows; ++id)
            db.exec(s("INSERT INTO DS_ESPARSO VALUES (?, ?, ?, ?, ?)"),
                    {id, codigo(id), nome(id), valor(id), dia(id)});
        tx.commit();
    }
    // The sizes run 10, 5000, 1000, 10, 17, 5000. Going from many rows to few is where a value
    // kept from the earlier reading would surface, and going back up shows that the storage grows
    // again correctly.
    const struct {
        const char *where;
        int first, count;
    } readings[] = {{" WHERE ID <= 10", 1, 10},       {"", 1, rows},
                    {" WHERE ID > 4000", 4001, 1000}, {" WHERE ID <= 10", 1, 10},
                    {" WHERE ID <= 17", 1, 17},       {"", 1, rows}};
    Dataset q(db);
    for (const auto &r : readings) {
        SCOPED_TRACE(r.where);
        // SQL is changed on a closed dataset. In the first round it was never open, and Close
        // accepts that.
        q.Close();
        q.setSql(s("SELECT ID, CODIGO, NOME, VALOR, DIA FROM DS_ESPARSO") + s(r.where) +
                 s(" ORDER BY ID"));
        q.Open();
        ASSERT_EQ(q.RecordCount(), r.count);
        int id = r.first;
        // The IDs have no gaps, so the expected ID starts at the reading's first one and advances
        // with the cursor.
        for (q.First(); !q.Eof(); q.Next(), ++id) {
            ASSERT_EQ(q.FieldByName(s("ID")).AsInteger(), id);
            const QVariant values[] = {codigo(id), nome(id), valor(id), dia(id)};
            const char *const names[] = {"CODIGO", "NOME", "VALOR", "DIA"};
            for (int c = 0; c < 4; ++c) {
                const Field &f = q.FieldByName(s(names[c]));
                // Null is compared first, as a leftover value would show as a field that is not
                // null where the row has none; values are then compared only where there is one.
                ASSERT_EQ(f.IsNull(), values[c].isNull()) << names[c] << " of " << id;
                if (!values[c].isNull()) {
                    ASSERT_EQ(f.Value(), values[c]) << names[c] << " of " << id;
                }
            }
        }
    }
    // The same positions holding other types.
    q.Close();
    q.setSql(
        s("SELECT NOME, DIA, ID, CODIGO FROM DS_ESPARSO WHERE ID IN (2000, 2001) ORDER BY ID"));
    q.Open();
    // Worked from the rules above: 2000 is even, a multiple of 1000 and not of 3, so it has a name
    // and a day but no code. 2001 is odd and 3 times 667, so it has a code but neither name nor
    // day.
    EXPECT_EQ(q.FieldByName(s("NOME")).AsString(), s("nome 2000"));
    EXPECT_EQ(q.FieldByName(s("DIA")).AsDate(), QDate(2024, 1, 1).addDays(2000));
    EXPECT_EQ(q.FieldByName(s("ID")).AsInteger(), 2000);
    EXPECT_TRUE(q.FieldByName(s("CODIGO")).IsNull());
    q.Next();
    EXPECT_TRUE(q.FieldByName(s("NOME")).IsNull());
    EXPECT_TRUE(q.FieldByName(s("DIA")).IsNull());
    EXPECT_EQ(q.FieldByName(s("CODIGO")).AsString(), s("A"));
}

TEST(DatasetOpen, NavigatesLikeTheCursorItReplaces)
{
    Orders o;
    auto q = o.orders();
    // A freshly opened dataset is at its beginning, so Bof is true without any move.
    EXPECT_TRUE(q->Bof());
    EXPECT_FALSE(q->Eof());
    EXPECT_EQ(q->RecNo(), 1);
    q->Next();
    q->Next();
    EXPECT_EQ(q->RecNo(), 3);
    EXPECT_FALSE(q->Eof()); // on the last record, not past it
    q->Next();
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(q->FieldByName(s("COD_PED")).AsInteger(), 3);
    // The result is the number of steps really made: from record 3 only two are possible, so -5
    // gives -2 and leaves Bof set.
    EXPECT_EQ(q->MoveBy(-5), -2);
    EXPECT_TRUE(q->Bof());
    q->Last();
    // Last sets Eof at once, whereas reaching the last record with Next does not.
    EXPECT_TRUE(q->Eof());
    q->SetRecNo(2);
    EXPECT_EQ(q->FieldByName(s("COD_PED")).AsInteger(), 2);
    EXPECT_EQ(codes(*q), (QStringList{s("1"), s("2"), s("3")}));
    // codes() walked the whole dataset and came back by bookmark.
    EXPECT_EQ(q->RecNo(), 2);
    // FieldByName throws for an unknown name and FindField returns null, which suits callers that
    // treat a field as optional.
    EXPECT_THROW(q->FieldByName(s("NAO_EXISTE")), Error);
    EXPECT_EQ(q->FindField(s("nao_existe")), nullptr);

    q->ParamByName(s("COD_EMP")).SetValue(99);
    // The query runs again with the new parameter value. Company 99 has no orders, so the dataset
    // stays open but empty.
    q->Refresh();
    EXPECT_TRUE(q->IsEmpty());
    EXPECT_TRUE(q->Bof() && q->Eof());
    // With no current record a field reads as null instead of throwing.
    EXPECT_TRUE(q->FieldByName(s("COD_PED")).IsNull());
    q->Close();
    EXPECT_FALSE(q->Active());
    EXPECT_THROW(q->First(), Error);
}

TEST(DatasetOpen, RefreshRunsAgainAndStaysOnTheSameRecord)
{
    Orders o;
    auto q = o.orders();
    // The starting point is order 2 at position 2. The order numbered 0 inserted below sorts
    // before it, so going back by position would land on order 1.
    q->SetRecNo(2);
    EventLog log;
    log.attach(*q);
    auto other = o.t.openAnother();
    other->exec(s("INSERT INTO DS_PEDIDO (COD_EMP, COD_PED, OBS) VALUES (1, 0, 'novo')"));
    other->exec(s("UPDATE DS_PEDIDO SET OBS = 'de outro' WHERE COD_EMP = 1 AND COD_PED = 2"));
    q->Refresh();
    // The dataset stays on its record, so no scroll events are fired.
    EXPECT_EQ(log.take(), (QStringList{s("BeforeRefresh"), s("AfterRefresh")}));
    EXPECT_EQ(q->RecordCount(), 4);
    EXPECT_EQ(q->FieldByName(s("COD_PED")).AsInteger(), 2); // by key, now the third record
    EXPECT_EQ(q->RecNo(), 3);
    EXPECT_EQ(q->FieldByName(s("OBS")).AsString(), s("de outro"));
}

// Rows assembled from two reads (the orders, then their customers by code) open as the joined
// query's: the same fields, typed from the declared columns, and the same values converted as
// read; calculated fields are computed, Refresh assembles again, and a row out of step with the
// columns refuses the open.
TEST(DatasetAssembled, OpensAsTheJoinedQueryWould)
{
    Orders o;
    int montagens = 0;
    // A row source: Refresh and Open call it to get columns and rows together. Each column names
    // its table and column, from which the field's type is taken, and each row must have one value
    // per column, in the same order.
    const auto monta = [&] {
        ++montagens;
        AssembledRows a;
        a.columns = declaredColumnsOf(s("DS_PEDIDO"));
        a.columns << AssembledColumn{s("NOME"), s("DS_CLIENTE"), s("NOME")};
        QHash<int, QVariant> nomes;
        QSqlQuery c = o.db.exec(s("SELECT COD_CLI, NOME FROM DS_CLIENTE"));
        while (c.next())
            nomes.insert(c.value(0).toInt(), c.value(1));
        QSqlQuery p = o.db.exec(s("SELECT * FROM DS_PEDIDO WHERE COD_EMP = 1 ORDER BY COD_PED"));
        while (p.next()) {
            QVariantList linha;
            // The last column, NOME, is not in this query, so the loop stops one short and the
            // name is added from the map. as_const keeps the list from being detached while it is
            // read.
            for (const AssembledColumn &col : std::as_const(a.columns).first(a.columns.size() - 1))
                linha << p.value(col.name);
            a.rows << (linha << nomes.value(p.value(s("COD_CLI")).toInt()));
        }
        return a;
    };
    Dataset junto(o.db);
    junto.setSql(s("SELECT P.*, C.NOME FROM DS_PEDIDO P JOIN DS_CLIENTE C ON C.COD_CLI = "
                   "P.COD_CLI WHERE P.COD_EMP = 1 ORDER BY P.COD_PED"));
    junto.Open();
    Dataset montado(o.db);
    montado.addCalculatedText("ROTULO", 20);
    montado.OnCalcFields = [](Dataset &d) {
        d.FieldByName(s("ROTULO"))
            .SetValue(d.FieldByName(s("UF")).AsString() + s("-") +
                      d.FieldByName(s("NOME")).AsString());
    };
    montado.setRowSource(monta);
    montado.Open();
    // The calculated field comes after the columns that were read.
    EXPECT_EQ(montado.fieldNames(), junto.fieldNames() << s("ROTULO"));
    ASSERT_EQ(montado.RecordCount(), 3);
    for (const QString &nome : junto.fieldNames()) {
        const Field &a = montado.FieldByName(nome);
        const Field &b = junto.FieldByName(nome);
        EXPECT_EQ(std::tuple(a.DataType(), a.Scale(), a.Size()),
                  std::tuple(b.DataType(), b.Scale(), b.Size()))
            << nome.toStdString();
    }
    // Both datasets advance together, so a difference is reported with the field's name and the
    // record number.
    for (montado.First(), junto.First(); !junto.Eof(); montado.Next(), junto.Next())
        for (const QString &nome : junto.fieldNames())
            EXPECT_EQ(montado.FieldByName(nome).Value(), junto.FieldByName(nome).Value())
                << nome.toStdString() << " " << junto.RecNo();
    montado.SetRecNo(2);
    // The source hands over 0.1 + 0.2 unrounded on an engine that keeps it in binary; reading 0.3
    // shows the conversion to the column's scale is applied to assembled rows too.
    EXPECT_EQ(montado.FieldByName(s("VALOR")).AsFloat(), 0.3);
    EXPECT_EQ(montado.FieldByName(s("ROTULO")).AsString(), s("MG-Zé Mineiro"));
    EXPECT_EQ(montado.FieldByName(s("EMISSAO")).Value().typeId(), QMetaType::QDate);
    o.db.exec(s("INSERT INTO DS_PEDIDO (COD_EMP, COD_PED, COD_CLI, UF) VALUES (1, 0, 30, 'RJ')"));
    montado.Refresh();
    // One assembly for Open and one for Refresh; reading and scrolling call for none.
    EXPECT_EQ(montagens, 2);
    EXPECT_EQ(montado.RecordCount(), 4);
    // No key to go back by: the same record number.
    EXPECT_EQ(montado.RecNo(), 2);
    // Rows of several tables have no table to be written to.
    montado.Edit();
    montado.FieldByName(s("OBS")).SetValue(s("alterado"));
    // The edit itself is accepted and the refusal comes at Post. The record is then still being
    // edited, so Cancel has to end that before Close.
    EXPECT_THROW(montado.Post(), Error);
    montado.Cancel();

    montado.Close();
    montado.setRowSource([&] {
        AssembledRows a = monta();
        // The last row is now one value short of the columns, and a refused open must leave the
        // dataset closed.
        a.rows.last().removeLast();
        return a;
    });
    EXPECT_THROW(montado.Open(), Error);
    EXPECT_FALSE(montado.Active());
    montado.setRowSource([] {
        // A column that its table does not declare has no type to take, so the open is refused
        // even with no rows at all.
        return AssembledRows{{AssembledColumn{s("X"), s("DS_PEDIDO"), s("SEM_COLUNA")}}, {}};
    });
    EXPECT_THROW(montado.Open(), Error);
    // Without a source the dataset reads its SQL text again.
    montado.OnCalcFields = nullptr;
    // With the handler cleared above, nothing asks for UF or NOME, which the query below does not
    // select; FieldByName would throw for them.
    montado.setRowSource(nullptr);
    montado.setSql(s("SELECT COD_PED FROM DS_PEDIDO WHERE COD_EMP = 2"));
    montado.Open();
    EXPECT_EQ(montado.RecordCount(), 1);
}

TEST(DatasetLocate, FindsByFieldsWithTheAskedOptions)
{
    // The two options are, in order, ignoring case and accepting a match on the beginning of the
    // text.
    struct Case {
        const char *fields;
        QVariantList values;
        LocateOptions options;
        int found; // COD_PED, 0: not found
    };
    // TERCEIRO finds terceiro only when case is ignored, and prim finds primeiro only as a partial
    // key. With two fields both must match: SP is order 1 and customer 20 is order 2, so that pair
    // finds nothing. The text 100,50 is converted to the field's number, and a null value finds
    // the null OBS of order 2.
    const Case cases[] = {
        {"COD_PED", {2}, {}, 2},
        {"OBS", {s("TERCEIRO")}, {}, 0},
        {"OBS", {s("TERCEIRO")}, {true, false}, 3},
        {"OBS", {s("prim")}, {false, true}, 1},
        {"UF;COD_CLI", {s("S"), 10}, {}, 3},
        {"UF;COD_CLI", {s("SP"), 20}, {}, 0},
        {"EMISSAO", {QDate(2024, 2, 29)}, {}, 2},
        {"VALOR", {s("100,50")}, {}, 1},
        {"OBS", {QVariant()}, {}, 2},
    };
    Orders o;
    auto q = o.orders();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fields);
        // Each case starts on order 2, which is also where a failed search must leave the dataset.
        // The handler is attached after this move so that it does not count.
        q->SetRecNo(2);
        int scrolls = 0;
        q->AfterScroll = [&](Dataset &) { ++scrolls; };
        const bool found = q->Locate(s(c.fields), c.values, c.options);
        q->AfterScroll = nullptr;
        EXPECT_EQ(found, c.found != 0);
        EXPECT_EQ(q->FieldByName(s("COD_PED")).AsInteger(), c.found ? c.found : 2);
        // A match counts as one scroll even when it is the record already current, as in the cases
        // that find order 2; a miss fires nothing.
        EXPECT_EQ(scrolls, c.found ? 1 : 0);
    }
}

TEST(DatasetLocate, BookmarksReturnToARecordUntilTheRowsAreReadAgain)
{
    Orders o;
    auto q = o.orders();
    q->Last();
    // The mark belongs to the record, not to the moment: going to the first record and back keeps
    // it valid.
    const Bookmark mark = q->GetBookmark();
    q->First();
    ASSERT_TRUE(q->BookmarkValid(mark));
    q->GotoBookmark(mark);
    EXPECT_EQ(q->FieldByName(s("COD_PED")).AsInteger(), 3);
    EXPECT_EQ(q->Lookup(s("COD_PED"), {2}, s("UF")), QVariant(s("MG")));
    EXPECT_EQ(q->RecNo(), 3); // Lookup does not move
    q->Refresh();
    // Refresh replaces the rows, so an old mark is refused with an exception instead of leading to
    // some other record.
    EXPECT_FALSE(q->BookmarkValid(mark));
    EXPECT_THROW(q->GotoBookmark(mark), Error);
}

TEST(DatasetEditing, EditPostCancelDeleteWriteByKeyInEventOrder)
{
    Orders o;
    auto q = o.orders();
    q->SetRecNo(2);
    EventLog log;
    log.attach(*q);
    q->Edit();
    EXPECT_EQ(q->State(), DatasetState::Edit);
    q->FieldByName(s("OBS")).SetAsString(s("alterado"));
    // The column has two decimals, so 12.345 is stored as 12.35, and the field must show that same
    // value after Post without a new read.
    q->FieldByName(s("VALOR")).SetAsFloat(12.345);
    EXPECT_TRUE(q->Modified());
    q->Post();
    EXPECT_EQ(log.take(),
              (QStringList{s("BeforeEdit"), s("AfterEdit"), s("BeforePost"), s("AfterPost")}));
    EXPECT_EQ(q->State(), DatasetState::Browse);
    EXPECT_EQ(o.column("SELECT OBS FROM DS_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 2").toString(),
              s("alterado"));
    EXPECT_DOUBLE_EQ(
        o.column("SELECT VALOR FROM DS_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 2").toDouble(),
        12.35);
    EXPECT_EQ(q->FieldByName(s("VALOR")).AsFloat(), 12.35);

    q->Edit();
    q->FieldByName(s("OBS")).SetAsString(s("descartado"));
    // During an edit the value from before it stays available; here it is the one posted by the
    // previous edit, not the one first read.
    EXPECT_EQ(q->FieldByName(s("OBS")).OldValue(), QVariant(s("alterado")));
    q->Cancel();
    EXPECT_EQ(log.take(),
              (QStringList{s("BeforeEdit"), s("AfterEdit"), s("BeforeCancel"), s("AfterCancel")}));
    EXPECT_EQ(q->FieldByName(s("OBS")).AsString(), s("alterado"));

    // A changed key is written by the key the row had.
    q->Edit();
    // The UPDATE has to look for COD_PED 2 and write 20. Looking for the new key would find no
    // row.
    q->FieldByName(s("COD_PED")).SetAsInteger(20);
    q->Post();
    log.take();
    EXPECT_EQ(o.column("SELECT COUNT(*) FROM DS_PEDIDO WHERE COD_PED = 20").toInt(), 1);
    EXPECT_EQ(o.column("SELECT COUNT(*) FROM DS_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 2").toInt(),
              0);

    q->Delete();
    // The scroll events surround the removal itself: BeforeScroll comes after BeforeDelete, and
    // AfterScroll comes last, when the next record is already current.
    EXPECT_EQ(log.take(), (QStringList{s("BeforeDelete"), s("BeforeScroll"), s("AfterDelete"),
                                       s("AfterScroll")}));
    // Four orders less one leaves 3 in the table, while the dataset, limited to company 1, shows
    // 2.
    EXPECT_EQ(o.count("DS_PEDIDO"), 3);
    EXPECT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(q->FieldByName(s("COD_PED")).AsInteger(), 3); // the next record is current
}

TEST(DatasetEditing, InsertRunsOnNewRecordAndWritesOnlyTheUpdateTable)
{
    Orders o;
    Dataset q(o.db);
    EventLog log;
    q.setSql(s("SELECT P.COD_EMP, P.COD_PED, P.COD_CLI, P.VALOR, P.EMISSAO, C.NOME "
               "FROM DS_PEDIDO P LEFT JOIN DS_CLIENTE C ON C.COD_CLI = P.COD_CLI "
               "WHERE P.COD_EMP = 1 ORDER BY P.COD_PED"));
    // A joined query has columns of two tables; this names the one that Post and Delete write to.
    q.setUpdateTable(s("DS_PEDIDO"));
    q.Open();
    EXPECT_EQ(q.FieldByName(s("NOME")).AsString(), s("Açúcar União"));
    log.attach(q);
    // Takes the place of the handler set by attach, so it logs its own name to keep the recorded
    // order complete.
    q.OnNewRecord = [&](Dataset &d) {
        log.names << s("OnNewRecord");
        d.FieldByName(s("COD_EMP")).SetAsInteger(1);
        d.FieldByName(s("EMISSAO")).SetAsDate(QDate(2024, 5, 2));
    };
    q.Last();
    // Discards the scroll events of Last, so the next check sees those of Append alone.
    log.take();
    q.Append();
    EXPECT_EQ(log.take(), (QStringList{s("BeforeInsert"), s("BeforeScroll"), s("OnNewRecord"),
                                       s("AfterInsert"), s("AfterScroll")}));
    EXPECT_FALSE(q.Modified()); // defaults alone
    // A new record has no number until it is posted; then it becomes 4, after the three existing
    // orders.
    EXPECT_EQ(q.RecNo(), -1);
    q.FieldByName(s("COD_PED")).SetAsInteger(4);
    q.FieldByName(s("NOME")).SetAsString(s("ignorado")); // another table's column
    // Text is read in Brazilian notation, with a dot for thousands and a comma for decimals,
    // giving 1234.5.
    q.FieldByName(s("VALOR")).SetAsString(s("1.234,5"));
    q.Post();
    EXPECT_EQ(log.take(), (QStringList{s("BeforePost"), s("AfterPost")}));
    EXPECT_EQ(q.RecNo(), 4);
    // Keeps the ten characters of the date, whatever time part the driver's text may add.
    EXPECT_EQ(o.column("SELECT EMISSAO FROM DS_PEDIDO WHERE COD_PED = 4").toString().left(10),
              s("2024-05-02"));
    EXPECT_DOUBLE_EQ(o.column("SELECT VALOR FROM DS_PEDIDO WHERE COD_PED = 4").toDouble(), 1234.5);
    // The name typed into the joined column reached neither table, and it did not make the insert
    // fail.
    EXPECT_EQ(o.column("SELECT COUNT(*) FROM DS_CLIENTE WHERE NOME = ?", {s("ignorado")}).toInt(),
              0);

    // Deleting a row of the joined query deletes only the update table's row.
    q.First();
    q.Delete();
    EXPECT_EQ(o.column("SELECT COUNT(*) FROM DS_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 1").toInt(),
              0);
    // All three customers are still there, the deleted order's customer included.
    EXPECT_EQ(o.count("DS_CLIENTE"), 3);
}

TEST(DatasetEditing, AnAbortingBeforeEventLeavesDatasetAndDatabaseAlone)
{
    struct Case {
        const char *name;
        // A pointer to the member that holds the handler, so the table can say which event aborts;
        // the loop applies it to the dataset with the .* operator.
        Dataset::Handler Dataset::*event;
        std::function<void(Dataset &)> action;
        // Post and cancel begin with a successful Edit, so aborting them leaves the dataset
        // editing. The other actions abort before any change of state and stay in Browse.
        DatasetState state; // after the aborted action
        int recNo;
    };
    const Case cases[] = {
        {"post", &Dataset::BeforePost,
         [](Dataset &d) {
             d.Edit();
             d.FieldByName(s("OBS")).SetAsString(s("x"));
             d.Post();
         },
         DatasetState::Edit, 2},
        {"edit", &Dataset::BeforeEdit, [](Dataset &d) { d.Edit(); }, DatasetState::Browse, 2},
        {"insert", &Dataset::BeforeInsert, [](Dataset &d) { d.Insert(); }, DatasetState::Browse, 2},
        {"delete", &Dataset::BeforeDelete, [](Dataset &d) { d.Delete(); }, DatasetState::Browse, 2},
        {"scroll", &Dataset::BeforeScroll, [](Dataset &d) { d.Next(); }, DatasetState::Browse, 2},
        {"cancel", &Dataset::BeforeCancel,
         [](Dataset &d) {
             d.Edit();
             d.Cancel();
         },
         DatasetState::Edit, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new database for each case, so that nothing one action did can carry over to the next.
        Orders o;
        auto q = o.orders();
        q->SetRecNo(2);
        (*q).*(c.event) = [](Dataset &) { Abort(); };
        // The dataset restores itself but lets AbortError through, so the caller learns that the
        // action did not happen.
        EXPECT_THROW(c.action(*q), AbortError);
        EXPECT_EQ(q->State(), c.state);
        EXPECT_EQ(q->RecNo(), c.recNo);
        EXPECT_EQ(q->RecordCount(), 3);
        EXPECT_EQ(o.count("DS_PEDIDO"), 4);
        // OBS of order 2 starts as null, so the x set in the post case would show up here if it
        // had been written.
        EXPECT_TRUE(
            o.column("SELECT OBS FROM DS_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 2").isNull());
    }
}

TEST(DatasetEditing, RefusesWhatTheRecordOrFieldDoesNotAllow)
{
    Orders o;
    auto q = o.orders();
    // EXPECT_THROW cannot look at the message, so the exception is caught by hand and FAIL marks
    // the path where nothing was thrown.
    try {
        q->FieldByName(s("OBS")).SetAsString(s("x"));
        FAIL() << "set outside edit";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), s("O conjunto de dados não está em modo de edição ou inserção."));
    }
    Field &obs = q->FieldByName(s("OBS"));
    // OBS is nullable in the table; the rule is the field's own, checked by Post before anything
    // is written, and the message uses the display label instead of the column name.
    obs.SetRequired(true);
    obs.SetDisplayLabel(s("Observação"));
    q->Insert();
    q->FieldByName(s("COD_EMP")).SetAsInteger(1);
    q->FieldByName(s("COD_PED")).SetAsInteger(9);
    try {
        q->Post();
        FAIL() << "required field empty";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), s("Campo 'Observação' deve ter um valor."));
    }
    // A refused Post keeps the new record, so the user can fill in what is missing.
    EXPECT_EQ(q->State(), DatasetState::Insert);
    obs.SetReadOnly(true);
    // Read-only on the field wins even though the dataset is in Insert.
    EXPECT_THROW(obs.SetAsString(s("x")), Error);
    // Text that does not convert is refused when it is set and not left for Post: February has no
    // 31st, and dez is not digits.
    EXPECT_THROW(q->FieldByName(s("EMISSAO")).SetAsString(s("31/02/2024")), ConversionError);
    EXPECT_THROW(q->FieldByName(s("COD_CLI")).SetAsString(s("dez")), ConversionError);
    q->Cancel();
    // Cancel drops the new record and returns to the one that was current before Insert.
    EXPECT_EQ(q->RecNo(), 1);

    // A query without an update table has nowhere to write.
    Dataset readOnly(o.db);
    readOnly.setSql(s("SELECT * FROM DS_PEDIDO"));
    readOnly.Open();
    // Without an update table Edit is still allowed and the error waits for Post; with ReadOnly
    // set, Edit itself refuses.
    readOnly.Edit();
    readOnly.FieldByName(s("OBS")).SetAsString(s("x"));
    EXPECT_THROW(readOnly.Post(), Error);
    readOnly.Cancel();
    readOnly.SetReadOnly(true);
    EXPECT_THROW(readOnly.Edit(), Error);
}

TEST(DatasetEditing, AFailedPostKeepsTheRecordBeingEdited)
{
    Orders o;
    auto q = o.orders();
    q->Append();
    q->FieldByName(s("COD_EMP")).SetAsInteger(1);
    q->FieldByName(s("COD_PED")).SetAsInteger(2); // exists
    // The pair 1 and 2 is already a key, so the refusal comes from the database as a DbError.
    EXPECT_THROW(q->Post(), DbError);
    EXPECT_EQ(q->State(), DatasetState::Insert);
    // The values typed are still there, so correcting the key is enough to post, giving 5 rows.
    q->FieldByName(s("COD_PED")).SetAsInteger(5);
    q->Post();
    EXPECT_EQ(o.count("DS_PEDIDO"), 5);

    // The row changed under us: the update finds nothing by its key.
    auto other = o.t.openAnother();
    other->exec(s("DELETE FROM DS_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 1"));
    q->First();
    q->Edit();
    q->FieldByName(s("OBS")).SetAsString(s("x"));
    // For the database an UPDATE that matches no row is a success, so the dataset has to check the
    // number of rows written and raise the error itself.
    EXPECT_THROW(q->Post(), Error);
    EXPECT_EQ(q->State(), DatasetState::Edit);
}

TEST(DatasetEditing, WritesJoinTheCallersTransaction)
{
    Orders o;
    auto q = o.orders();
    {
        // Left without a commit, so the end of the block rolls back. That undoes both writes only
        // if Post and Delete do not commit by themselves inside an open transaction.
        Transaction tx(o.db);
        q->Edit();
        q->FieldByName(s("OBS")).SetAsString(s("na transação"));
        q->Post();
        q->Last();
        q->Delete();
    } // rolled back
    EXPECT_EQ(o.count("DS_PEDIDO"), 4);
    EXPECT_EQ(o.column("SELECT OBS FROM DS_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 1").toString(),
              s("primeiro"));
}

TEST(DatasetEditing, MovingPostsAChangedRecordAndDropsAnUntouchedNewOne)
{
    Orders o;
    auto q = o.orders();
    q->Edit();
    q->FieldByName(s("OBS")).SetAsString(s("ao rolar"));
    // Next posts the pending change before it moves; without that the edit would be lost silently.
    q->Next();
    EXPECT_EQ(o.column("SELECT OBS FROM DS_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 1").toString(),
              s("ao rolar"));
    // Values set here do not count as changes, so the record inserted below is still untouched
    // when First is called and is dropped instead of posted. With COD_PED null, a post would have
    // failed.
    q->OnNewRecord = [](Dataset &d) { d.FieldByName(s("COD_EMP")).SetAsInteger(1); };
    q->Insert();
    q->First();
    EXPECT_EQ(q->RecordCount(), 3);
    EXPECT_EQ(o.count("DS_PEDIDO"), 4);
}

TEST(DatasetCalcFields, CalculatedLookupAndInternalFields)
{
    Orders o;
    o.db.exec(s("INSERT INTO DS_ITEM (COD_EMP, COD_PED, ITEM, PRODUTO, QTD, PRECO) VALUES "
                "(1, 1, 1, 'A', 2, 10.5), (1, 1, 2, 'B', 3, 1.25)"));
    // Declared before itens because the lookup field refers to it, so it must be destroyed after
    // itens.
    Dataset produtos(nullptr, Dataset::Kind::Client);
    produtos.addFieldDef(s("CODIGO"), FieldType::String, 20);
    produtos.addFieldDef(s("DESCRICAO"), FieldType::String, 40);
    produtos.CreateDataSet();
    for (const auto &[code, text] : {std::pair{"A", "Arroz"}, std::pair{"B", "Feijão"}}) {
        produtos.Append();
        produtos.FieldByName(s("CODIGO")).SetAsString(s(code));
        produtos.FieldByName(s("DESCRICAO")).SetAsString(s(text));
        produtos.Post();
    }

    Dataset itens(o.db);
    itens.setSql(s("SELECT * FROM DS_ITEM ORDER BY ITEM"));
    itens.setUpdateTable(s("DS_ITEM"));
    itens.addField(s("TOTAL"), FieldType::Float, FieldKind::Calculated);
    // Takes the value of PRODUTO in the current item, searches for it in CODIGO of produtos and
    // shows DESCRICAO of the record found.
    itens.addLookupField(s("DESCRICAO"), FieldType::String, 40, s("PRODUTO"), produtos, s("CODIGO"),
                         s("DESCRICAO"));
    itens.addField(s("PRECO_ORIGINAL"), FieldType::Float, FieldKind::InternalCalc);
    int calculations = 0;
    itens.OnCalcFields = [&](Dataset &d) {
        ++calculations;
        // Calculated fields can be set while the dataset is in this state; the same assignment
        // from outside is refused further down.
        EXPECT_EQ(d.State(), DatasetState::CalcFields);
        d.FieldByName(s("TOTAL"))
            .SetAsFloat(d.FieldByName(s("QTD")).AsFloat() * d.FieldByName(s("PRECO")).AsFloat());
        // Kept with the record: set the first time only.
        Field &original = d.FieldByName(s("PRECO_ORIGINAL"));
        if (original.IsNull())
            original.SetAsFloat(d.FieldByName(s("PRECO")).AsFloat());
    };
    itens.Open();
    // Opening calculates the current record alone, although two were read; the second is
    // calculated when Next reaches it.
    EXPECT_EQ(calculations, 1);
    // 2 times 10.5; the second item gives 3 times 1.25, or 3.75.
    EXPECT_EQ(itens.FieldByName(s("TOTAL")).AsFloat(), 21.0);
    EXPECT_EQ(itens.FieldByName(s("DESCRICAO")).AsString(), s("Arroz"));
    itens.Next();
    EXPECT_EQ(calculations, 2);
    EXPECT_EQ(itens.FieldByName(s("TOTAL")).AsFloat(), 3.75);
    EXPECT_EQ(itens.FieldByName(s("DESCRICAO")).AsString(), s("Feijão"));

    itens.Edit();
    itens.FieldByName(s("QTD")).SetAsFloat(4);
    // 4 times 1.25, read before any Post.
    EXPECT_EQ(itens.FieldByName(s("TOTAL")).AsFloat(), 5.0); // recalculated on change
    itens.FieldByName(s("PRECO")).SetAsFloat(2);
    itens.FieldByName(s("PRODUTO")).SetAsString(s("A"));
    // The lookup follows its key field at once, without waiting for Post.
    EXPECT_EQ(itens.FieldByName(s("DESCRICAO")).AsString(), s("Arroz"));
    EXPECT_THROW(itens.FieldByName(s("TOTAL")).SetAsFloat(1), Error);
    itens.Post();
    // Leaving the record and coming back makes it calculate again, so the values below do not come
    // from the edit.
    itens.First();
    itens.Last();
    // 4 times 2. The original price remains 1.25: unlike TOTAL it is kept with the record, so the
    // handler finds it filled and does not overwrite it.
    EXPECT_EQ(itens.FieldByName(s("TOTAL")).AsFloat(), 8.0);
    EXPECT_EQ(itens.FieldByName(s("PRECO_ORIGINAL")).AsFloat(), 1.25);
    EXPECT_DOUBLE_EQ(o.column("SELECT QTD FROM DS_ITEM WHERE ITEM = 2").toDouble(), 4.0);
}

TEST(DatasetCalcFields, ALookupIntoTheSameDataset)
{
    Dataset groups(nullptr, Dataset::Kind::Client);
    groups.addFieldDef(s("COD"), FieldType::Integer);
    groups.addFieldDef(s("PAI"), FieldType::Integer);
    groups.addFieldDef(s("NOME"), FieldType::String, 20);
    // The dataset searched is the one being read, so the search must leave its current record
    // alone; otherwise the walk in column() would lose its place.
    groups.addLookupField(s("NOME_PAI"), FieldType::String, 20, s("PAI"), groups, s("COD"),
                          s("NOME"));
    groups.CreateDataSet();
    const std::tuple<int, QVariant, const char *> rows[] = {
        {1, QVariant(), "Bebidas"}, {2, 1, "Sucos"}, {3, 2, "Uva"}};
    for (const auto &[cod, pai, nome] : rows) {
        groups.Append();
        groups.FieldByName(s("COD")).SetAsInteger(cod);
        groups.FieldByName(s("PAI")).SetValue(pai);
        groups.FieldByName(s("NOME")).SetAsString(s(nome));
        groups.Post();
    }
    // Bebidas has no parent and gives empty text, Sucos has parent 1, and Uva has parent 2, itself
    // a child.
    EXPECT_EQ(column(groups, "NOME_PAI"), (QStringList{QString(), s("Bebidas"), s("Sucos")}));
}

TEST(DatasetCachedUpdates, ApplyWritesEveryChangeAndCancelRestores)
{
    Orders o;
    auto q = o.orders();
    q->SetCachedUpdates(true);
    q->Edit();
    q->FieldByName(s("OBS")).SetAsString(s("cache"));
    q->Post();
    q->Last();
    q->Delete();
    q->Append();
    q->FieldByName(s("COD_EMP")).SetAsInteger(1);
    // The new row reuses the key of the deleted one, so applying must send the DELETE before the
    // INSERT; the other way round the primary key would refuse it.
    q->FieldByName(s("COD_PED")).SetAsInteger(3); // the key just deleted
    q->Post();
    // One edit, one delete and one insert; the next line shows that none of them has reached the
    // table.
    EXPECT_EQ(q->ChangeCount(), 3);
    EXPECT_EQ(o.column("SELECT COUNT(*) FROM DS_PEDIDO WHERE OBS = 'cache'").toInt(), 0);
    q->ApplyUpdates();
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_EQ(o.column("SELECT COUNT(*) FROM DS_PEDIDO WHERE OBS = 'cache'").toInt(), 1);
    // The old order 3 had terceiro in OBS and the new one has nothing, so a null proves that the
    // row was replaced.
    EXPECT_TRUE(o.column("SELECT OBS FROM DS_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 3").isNull());

    q->First();
    q->Edit();
    q->FieldByName(s("OBS")).SetAsString(s("desfeito"));
    q->Post();
    q->Next();
    q->Delete();
    q->Append();
    q->FieldByName(s("COD_EMP")).SetAsInteger(1);
    q->FieldByName(s("COD_PED")).SetAsInteger(7);
    q->Post();
    // Undoes a second round of edit, delete and insert that was never applied.
    q->CancelUpdates();
    EXPECT_EQ(codes(*q), (QStringList{s("1"), s("2"), s("3")}));
    q->First();
    // Back to the state of the last ApplyUpdates, not of the first read, which had primeiro here.
    EXPECT_EQ(q->FieldByName(s("OBS")).AsString(), s("cache"));
    EXPECT_EQ(o.count("DS_PEDIDO"), 4);
}

TEST(DatasetCachedUpdates, AnApplyFailingMidwayChangesNothing)
{
    Orders o;
    auto q = o.orders();
    q->SetCachedUpdates(true);
    q->Edit();
    q->FieldByName(s("OBS")).SetAsString(s("antes da falha"));
    q->Post();
    q->Next();
    q->Delete();
    q->Append();
    q->FieldByName(s("COD_EMP")).SetAsInteger(1);
    q->FieldByName(s("COD_PED")).SetAsInteger(8);
    q->Post();
    // Another workstation takes the key meanwhile.
    o.t.openAnother()->exec(s("INSERT INTO DS_PEDIDO (COD_EMP, COD_PED) VALUES (1, 8)"));
    // The edit and the delete succeed on their own and the insert meets the taken key. The whole
    // apply runs as one transaction, so the first two have to be undone as well.
    EXPECT_THROW(q->ApplyUpdates(), DbError);
    EXPECT_TRUE(q->UpdatesPending());
    // All three changes remain cached, so the caller can correct the key and apply again or
    // cancel.
    EXPECT_EQ(q->ChangeCount(), 3);
    // A transaction left open by the failure would swallow whatever the program writes next.
    EXPECT_FALSE(o.db.inTransaction());
    EXPECT_TRUE(
        o.column("SELECT OBS FROM DS_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 1").toString() ==
        s("primeiro"));
    EXPECT_EQ(o.column("SELECT COUNT(*) FROM DS_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 2").toInt(),
              1);
    EXPECT_THROW(q->Refresh(), Error); // pending changes would be lost
}

// Rows of the same columns are written by one statement run again: each row still gets its
// own values, a row another workstation removed still fails the whole apply, and the next
// apply after that failure writes normally.
TEST(DatasetCachedUpdates, RowsOfTheSameColumnsKeepTheirOwnValuesAndChecks)
{
    Orders o;
    auto q = o.orders();
    q->SetCachedUpdates(true);
    for (q->First(); !q->Eof(); q->Next()) {
        q->Edit();
        // Each row gets a text built from its own code, so a statement run again with the previous
        // row's values would be noticed.
        q->FieldByName(s("OBS")).SetAsString(s("linha ") + q->FieldByName(s("COD_PED")).AsString());
        q->Post();
    }
    q->Last();
    q->Edit();
    // Order 3 now has two changed columns against one for the others, so it needs a statement of
    // its own between or after theirs.
    q->FieldByName(s("UF")).SetAsString(s("PR")); // another column set
    q->Post();
    q->ApplyUpdates();
    EXPECT_EQ(o.column("SELECT OBS FROM DS_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 1").toString(),
              s("linha 1"));
    EXPECT_EQ(o.column("SELECT OBS FROM DS_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 2").toString(),
              s("linha 2"));
    // Both edits of order 3 arrive in a single apply: linha 3 followed by PR.
    EXPECT_EQ(
        o.column("SELECT OBS || UF FROM DS_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 3").toString(),
        s("linha 3PR"));
    EXPECT_TRUE(o.column("SELECT OBS FROM DS_PEDIDO WHERE COD_EMP = 2").isNull());

    for (q->First(); !q->Eof(); q->Next()) {
        q->Edit();
        q->FieldByName(s("OBS")).SetAsString(s("segunda"));
        q->Post();
    }
    o.t.openAnother()->exec(s("DELETE FROM DS_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 3"));
    // Orders 1 and 2 can still be written, but order 3 no longer exists, and one row not found
    // fails the apply.
    EXPECT_THROW(q->ApplyUpdates(), Error);
    EXPECT_FALSE(o.db.inTransaction());
    EXPECT_EQ(q->ChangeCount(), 3);
    // Not even the rows that could be written keep the new text.
    EXPECT_EQ(o.column("SELECT COUNT(*) FROM DS_PEDIDO WHERE OBS = 'segunda'").toInt(), 0);

    // Clears the three failed changes, the one to the vanished order included, so that the next
    // apply has a single row to write.
    q->CancelUpdates();
    q->First();
    q->Edit();
    q->FieldByName(s("OBS")).SetAsString(s("depois"));
    q->Post();
    q->ApplyUpdates();
    EXPECT_EQ(o.column("SELECT OBS FROM DS_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 1").toString(),
              s("depois"));
}

TEST(DatasetMasterDetail, AQueryDetailRunsAgainOnMasterScroll)
{
    Orders o;
    o.db.exec(s("INSERT INTO DS_ITEM (COD_EMP, COD_PED, ITEM) VALUES (1, 1, 1), (1, 1, 2), "
                "(1, 2, 1), (2, 1, 1)"));
    auto master = o.orders();
    Dataset detail(o.db);
    detail.setSql(s("SELECT * FROM DS_ITEM WHERE COD_EMP = :COD_EMP AND COD_PED = :COD_PED "
                    "ORDER BY ITEM"));
    detail.setUpdateTable(s("DS_ITEM"));
    // The detail takes :COD_EMP and :COD_PED from the master's current record, so it can be opened
    // without setting parameters. The master has to stay alive while it is linked.
    detail.SetMasterSource(master.get(), s("COD_EMP;COD_PED"));
    detail.Open();
    // Order 1 has two items, order 2 has one and order 3 none; these counts tell which order the
    // detail is showing.
    EXPECT_EQ(detail.RecordCount(), 2);
    int detailScrolls = 0;
    detail.AfterScroll = [&](Dataset &) { ++detailScrolls; };
    master->Next();
    EXPECT_EQ(detail.RecordCount(), 1);
    // One move of the master runs the detail once and reports one scroll.
    EXPECT_EQ(detailScrolls, 1);
    master->Next();
    EXPECT_TRUE(detail.IsEmpty());
    // New detail records take the master's key.
    detail.Append();
    detail.FieldByName(s("ITEM")).SetAsInteger(1);
    detail.Post();
    EXPECT_EQ(o.column("SELECT COUNT(*) FROM DS_ITEM WHERE COD_EMP = 1 AND COD_PED = 3").toInt(),
              1);

    // While the master's controls are disabled, the detail stays; it follows on enable.
    master->DisableControls();
    master->First();
    // Still the item just added to order 3, although the master is already on order 1.
    EXPECT_EQ(detail.RecordCount(), 1);
    master->EnableControls();
    EXPECT_EQ(detail.RecordCount(), 2);

    // Pending detail changes must be settled before the master moves.
    detail.SetCachedUpdates(true);
    detail.Delete();
    // Running the detail again would throw away its cached delete, so the master's move is refused
    // and it stays where it was.
    EXPECT_THROW(master->Next(), Error);
    EXPECT_EQ(master->RecNo(), 1);
    // With nothing pending the master may move again, and order 2 shows its single item.
    detail.CancelUpdates();
    master->Next();
    EXPECT_EQ(detail.RecordCount(), 1);
}

TEST(DatasetMasterDetail, AnInMemoryDetailShowsTheMastersRecords)
{
    Dataset master(nullptr, Dataset::Kind::Client);
    master.addFieldDef(s("COD"), FieldType::Integer);
    master.CreateDataSet();
    Dataset detail(nullptr, Dataset::Kind::Client);
    detail.addFieldDef(s("COD_MESTRE"), FieldType::Integer);
    detail.addFieldDef(s("LINHA"), FieldType::String, 10);
    detail.CreateDataSet();
    // There is no query to run again in memory, so the link works by showing just the records
    // whose COD_MESTRE equals the master's COD. The names differ, hence the third argument.
    detail.SetMasterSource(&master, s("COD"), s("COD_MESTRE"));
    for (int cod : {1, 2}) {
        master.Append();
        master.FieldByName(s("COD")).SetAsInteger(cod);
        master.Post();
        // Master 1 receives one line and master 2 two. COD_MESTRE is never set here; the link
        // fills it in on Append.
        for (int line = 0; line < cod; ++line) {
            detail.Append();
            detail.FieldByName(s("LINHA")).SetAsString(QString::number(line));
            detail.Post();
        }
    }
    EXPECT_EQ(detail.RecordCount(), 2); // master on COD 2
    EXPECT_EQ(detail.FieldByName(s("COD_MESTRE")).AsInteger(), 2);
    master.First();
    EXPECT_EQ(detail.RecordCount(), 1);
    // Without a master the restriction is gone and all 1 + 2 lines show.
    detail.SetMasterSource(nullptr, QString());
    EXPECT_EQ(detail.RecordCount(), 3);
}

TEST(DatasetOrder, SortsByIndexFieldNamesDescendingAndKeepsTheRecord)
{
    Orders o;
    o.db.exec(s("INSERT INTO DS_PEDIDO (COD_EMP, COD_PED, UF, VALOR, OBS) VALUES "
                "(1, 4, 'MG', 50, 'ana'), (1, 5, 'SP', 100.5, 'Zé')"));
    auto q = o.orders();
    q->Locate(s("COD_PED"), 2);
    q->SetIndexFieldNames(s("UF;VALOR DESC"));
    // MG holds orders 4 (50) and 2 (0.3), the larger value first; S comes next, then SP, where
    // orders 1 and 5 tie at 100.5 and keep the order they were read in.
    EXPECT_EQ(codes(*q), (QStringList{s("4"), s("2"), s("3"), s("1"), s("5")}));
    // Sorting moves the rows but not the user: order 2 is still current, now in second place by
    // value within MG.
    EXPECT_EQ(q->FieldByName(s("COD_PED")).AsInteger(), 2);
    q->SetIndexFieldNames(s("OBS"));
    // Null comes first, and Zé comes after the lower-case words, so the comparison is not by
    // character code, which would place a capital Z before them.
    EXPECT_EQ(codes(*q, "OBS"),
              (QStringList{QString(), s("ana"), s("primeiro"), s("terceiro"), s("Zé")}));
    q->SetIndexFieldNames(s("VALOR desc"));
    q->Append();
    q->FieldByName(s("COD_EMP")).SetAsInteger(1);
    q->FieldByName(s("COD_PED")).SetAsInteger(6);
    q->FieldByName(s("VALOR")).SetAsFloat(60);
    q->Post();
    // The record was appended at the end and went to its sorted place when posted: 100.5, 100.5,
    // 60, 50, 7, 0.3.
    EXPECT_EQ(q->RecNo(), 3); // after 100.5 and 100.5
    EXPECT_THROW(q->SetIndexFieldNames(s("NAO_EXISTE")), Error);
}

TEST(DatasetFilter, ShowsOnlyTheAcceptedRecords)
{
    Orders o;
    auto q = o.orders();
    q->SetFilter(s("COD_CLI = 10"));
    // The filter text has no effect until filtering is switched on.
    q->SetFiltered(true);
    EXPECT_EQ(codes(*q), (QStringList{s("1"), s("3")}));
    q->OnFilterRecord = [](Dataset &d) { return d.FieldByName(s("VALOR")).AsFloat() > 10; };
    // Assigning the handler does not by itself filter again, so the dataset is told to. Text and
    // handler must both accept a record: order 3 passes COD_CLI = 10 but has a VALOR of 7.
    q->Refilter();
    EXPECT_EQ(codes(*q), (QStringList{s("1")}));
    q->SetFilter(s("UF = 'MG'"));
    // Order 2 is the one in MG and its 0.3 is refused by the handler, which is still in force; a
    // new filter text takes effect without Refilter.
    EXPECT_TRUE(q->IsEmpty());
    q->SetFiltered(false);
    EXPECT_EQ(q->RecordCount(), 3);
}

TEST(DatasetClient, InMemoryRecordsAndControls)
{
    Dataset d(nullptr, Dataset::Kind::Client);
    EXPECT_THROW(d.CreateDataSet(), Error); // no structure
    d.addFieldDef(s("COD"), FieldType::Integer, 0, true);
    d.addFieldDef(s("VALOR"), FieldType::Numeric, 15, false, 2);
    d.CreateDataSet();
    EXPECT_TRUE(d.Active());
    EXPECT_TRUE(d.IsEmpty());
    d.Append();
    d.FieldByName(s("COD")).SetAsInteger(1);
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67. Getting 2.68 means the rounding goes by the decimal digits.
    d.FieldByName(s("VALOR")).SetAsFloat(2.675);
    d.Post();
    EXPECT_EQ(d.FieldByName(s("VALOR")).AsFloat(), 2.68);
    d.Edit();
    d.FieldByName(s("VALOR")).Clear();
    d.Post();
    EXPECT_TRUE(d.FieldByName(s("VALOR")).IsNull());
    // Removes the records but leaves the dataset open with its structure.
    d.EmptyDataSet();
    EXPECT_TRUE(d.IsEmpty());

    d.DisableControls();
    // Disabling is counted: after two calls the first EnableControls still leaves the controls
    // disabled, so nested callers do not switch each other's on.
    d.DisableControls();
    d.EnableControls();
    EXPECT_TRUE(d.ControlsDisabled());
    d.EnableControls();
    EXPECT_FALSE(d.ControlsDisabled());
    d.SetTag(15);
    EXPECT_EQ(d.Tag(), 15);
    d.Close();
    EXPECT_THROW(d.FieldByName(s("COD")), Error); // fields made at creation go with it
}

TEST(DatasetFields, DisplayTextsFollowTheFormats)
{
    struct Case {
        FieldType type;
        QVariant value;
        const char *format;
        const char *text;
    };
    // Masks are written with a dot for decimals and a comma for thousands, while the result uses
    // the Brazilian signs. In 0.00## two decimals are required and two optional, so 0.125 gives
    // 0,125. In dates mm is the month and nn the minutes. Without a mask a Numeric shows 1234,5,
    // neither grouped nor filled to its scale; that is added by the grid's model. Null gives empty
    // text under any mask listed.
    const Case cases[] = {
        {FieldType::Numeric, 1234.5, "#,##0.00", "1.234,50"},
        {FieldType::Numeric, 1234.5, "", "1234,5"},
        {FieldType::Float, 0.125, "0.00##", "0,125"},
        {FieldType::Integer, 7, "000", "007"},
        {FieldType::Integer, 7, "", "7"},
        {FieldType::Date, QDate(2024, 12, 31), "", "31/12/2024"},
        {FieldType::Date, QDate(2024, 12, 31), "mm/yyyy", "12/2024"},
        {FieldType::DateTime, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), "",
         "02/01/2024 03:04:05"},
        {FieldType::DateTime, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), "dd/mm hh:nn",
         "02/01 03:04"},
        {FieldType::String, s("texto"), "", "texto"},
        {FieldType::Numeric, QVariant(), "#,##0.00", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Dataset d(nullptr, Dataset::Kind::Client);
        d.addFieldDef(s("F"), c.type, 10, false, c.type == FieldType::Numeric ? 2 : -1);
        d.CreateDataSet();
        Field &f = d.FieldByName(s("F"));
        f.SetDisplayFormat(s(c.format));
        d.Append();
        f.SetValue(c.value);
        d.Post();
        EXPECT_EQ(f.DisplayText(), s(c.text));
    }
}

TEST(DatasetSql, FindsTheMarksAndTablesOutsideLiteralsAndComments)
{
    // Four marks are real. The double colon of the cast, the quoted ':nao' and '?', and what
    // stands in either kind of comment must come through unchanged.
    const SqlMarks m =
        parseSqlMarks(s("SELECT CAST(x AS TEXT)::varchar, ':nao', '?' FROM T -- :comentario ?\n"
                        "WHERE A = :Cod AND B = ? AND C = :COD /* :x */ AND D = :outro"));
    EXPECT_EQ(m.sql, s("SELECT CAST(x AS TEXT)::varchar, ':nao', '?' FROM T -- :comentario ?\n"
                       "WHERE A = ? AND B = ? AND C = ? /* :x */ AND D = ?"));
    // A name used twice is listed once, in its first spelling, while each mark below carries the
    // name in upper case so that both uses get the same value.
    EXPECT_EQ(m.names, (QStringList{s("Cod"), s("outro")}));
    ASSERT_EQ(m.marks.size(), 4);
    EXPECT_EQ(m.marks[0].name, s("COD"));
    // Plain question marks are numbered from 0, separately from the named ones, so this second
    // mark is positional number 0.
    EXPECT_EQ(m.marks[1].positional, 0);
    EXPECT_EQ(m.marks[2].name, s("COD"));

    // Names come back in upper case, without schema prefix or alias, and the FROM inside the
    // literal is ignored. The order is not that of the text: DS_ITEM, listed after a comma, comes
    // after the joined DS_CLIENTE.
    EXPECT_EQ(tablesOfQuery(s("SELECT * FROM ds_pedido p, dbo.DS_ITEM i LEFT JOIN DS_CLIENTE c "
                              "ON 1 = 1 WHERE x = 'FROM falsa'")),
              (QStringList{s("DS_PEDIDO"), s("DS_CLIENTE"), s("DS_ITEM")}));
}
