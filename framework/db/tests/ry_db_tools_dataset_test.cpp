/*
 * Checks TRyDbTools' dataset helpers: making queries, copying structure and records, cloning, and
 * setting event handlers aside. Except in the event test, the source is the query that Titles
 * opens on a small table, and the copies go into client or query datasets that are then read back.
 * The counters in Titles show which of its handlers ran while a copy was walking the source.
 * Numbers read as text are expected with a decimal comma, so 0.1 comes back as "0,1".
 */
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_db_tools.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The columns give the copies an integer, a text, a scaled numeric, a double and a date to carry
// over. COD_TIT is the one declared NOT NULL.
const char *const schema = R"(
CREATE TABLE RT_TITULO (
  COD_TIT INTEGER NOT NULL,
  CLIENTE VARCHAR(40),
  VALOR NUMERIC(15,2),
  TAXA DOUBLE PRECISION,
  VENCIMENTO DATE,
  PRIMARY KEY (COD_TIT)
);
)";

// An open query of three titles with a calculated field and a hidden column.
struct Titles {
    TestDatabase t{s(schema)};
    // Refers into t, so t has to stay declared above it. Members are destroyed in reverse order,
    // so q also goes before the database it was made on.
    Database &db = t.db();
    std::unique_ptr<Dataset> q = TRyDbTools::NewQuery(db);
    int calculations = 0;
    int afterScrolls = 0;
    Titles()
    {
        db.exec(s("INSERT INTO RT_TITULO (COD_TIT, CLIENTE, VALOR, TAXA, VENCIMENTO) VALUES "
                  "(1, 'Ana', 12.5, 0.5, '2024-01-10'), (2, 'Bia', 100, 1.25, '2024-02-10'), "
                  "(3, 'Caio', 0.1, 2, NULL)"));
        // The order is fixed because tests address rows by number: record 2 is Bia, record 3 is
        // Caio with the null date.
        q->setSql(s("SELECT * FROM RT_TITULO ORDER BY COD_TIT"));
        q->addField(s("DOBRO"), FieldType::Float, FieldKind::Calculated);
        // Both handlers capture this, so they are valid only while this Titles stays at its
        // address. DOBRO is twice VALOR: 12.5 gives 25, 100 gives 200.
        q->OnCalcFields = [this](Dataset &d) {
            ++calculations;
            d.FieldByName(s("DOBRO")).SetAsFloat(d.FieldByName(s("VALOR")).AsFloat() * 2);
        };
        q->AfterScroll = [this](Dataset &) { ++afterScrolls; };
        q->Open();
        // Label, width and visibility are moved off their defaults so that a copy which drops them
        // can be told from one which carries them.
        q->FieldByName(s("CLIENTE")).SetDisplayLabel(s("Cliente"));
        q->FieldByName(s("CLIENTE")).SetDisplayWidth(25);
        q->FieldByName(s("VENCIMENTO")).SetVisible(false);
    }
};

// An in-memory client dataset with text fields.
std::unique_ptr<Dataset> clientTable(std::initializer_list<const char *> fields)
{
    // There is no database behind it, and it comes back with definitions only. A caller may still
    // add fields, and must call CreateDataSet() before appending rows.
    auto d = std::make_unique<Dataset>(nullptr, Dataset::Kind::Client);
    for (const char *f : fields)
        d->addFieldDef(s(f), FieldType::String, 40);
    return d;
}

// Reads one field from every row as text. It moves the cursor and leaves it at the end, so a test
// that cares about the position checks it first. A null QString equals an empty one in Qt, so an
// expected QString() matches either.
QStringList column(Dataset &d, const char *field)
{
    QStringList out;
    for (d.First(); !d.Eof(); d.Next())
        out << d.FieldByName(s(field)).AsString();
    return out;
}

} // namespace

TEST(TRyDbTools, NewQueryIsAClosedQueryOnTheConnection)
{
    Titles t;
    auto q = TRyDbTools::NewQuery(t.db);
    EXPECT_EQ(q->database(), &t.db);
    EXPECT_EQ(q->kind(), Dataset::Kind::Query);
    EXPECT_FALSE(q->Active());
}

TEST(TRyDbTools, ClearDatasetStructureClosesAndForgetsTheFields)
{
    Titles t;
    TRyDbTools::ClearDatasetStructure(*t.q);
    EXPECT_FALSE(t.q->Active());
    EXPECT_EQ(t.q->FieldCount(), 0);
    EXPECT_TRUE(t.q->FieldDefs().isEmpty());
}

TEST(TRyDbTools, CopyDatasetStructureCarriesFieldsAndClientPresentation)
{
    Titles t;
    Dataset client(nullptr, Dataset::Kind::Client);
    // A leftover definition that the copy has to replace: if VELHO survived, the field names would
    // differ from the source's below.
    client.addFieldDef(s("VELHO"), FieldType::Integer);
    ASSERT_TRUE(TRyDbTools::CopyDatasetStructure(*t.q, client, true));
    ASSERT_TRUE(client.Active());
    EXPECT_EQ(client.fieldNames(), t.q->fieldNames());
    const Field &valor = client.FieldByName(s("VALOR"));
    EXPECT_EQ(valor.DataType(), FieldType::Numeric);
    EXPECT_EQ(valor.Scale(), 2);
    EXPECT_EQ(valor.Size(), 15);
    EXPECT_FALSE(valor.Required());
    EXPECT_EQ(valor.DisplayFormat(), s("0.00##"));
    EXPECT_EQ(client.FieldByName(s("TAXA")).DisplayFormat(), s("0.00##"));
    EXPECT_EQ(client.FieldByName(s("DOBRO")).Kind(), FieldKind::Data); // values, not formulas
    EXPECT_EQ(client.FieldByName(s("CLIENTE")).DisplayLabel(), s("Cliente"));
    EXPECT_EQ(client.FieldByName(s("CLIENTE")).DisplayWidth(), 25);
    EXPECT_EQ(client.FieldByName(s("CLIENTE")).Size(), 40);
    EXPECT_FALSE(client.FieldByName(s("VENCIMENTO")).Visible());

    // Only a client dataset is created by the copy.
    Dataset query(nullptr, Dataset::Kind::Query);
    ASSERT_TRUE(TRyDbTools::CopyDatasetStructure(*t.q, query, true));
    EXPECT_FALSE(query.Active());
    // DOBRO counts too, so the closed query holds six definitions: the five table columns and the
    // calculated field.
    EXPECT_EQ(query.FieldDefs().size(), t.q->FieldCount());
}

TEST(TRyDbTools, CopyDatasetRecordsMappedCopiesThePairsBothSidesHave)
{
    Titles t;
    auto destination = clientTable({"NOME", "CODIGO", "OUTRO"});
    Dataset &dest = *destination;
    dest.CreateDataSet();
    // This row must be gone after the copy, which is called with true as its last flag: the names
    // expected are Ana, Bia and Caio, without antigo.
    dest.Append();
    dest.FieldByName(s("NOME")).SetAsString(s("antigo"));
    dest.Post();

    TRyDbToolsFromToFieldList pairs;
    TRyDbTools::AddFromToField(pairs, s("CLIENTE"), s("NOME"));
    TRyDbTools::AddFromToField(pairs, s("COD_TIT"), s("CODIGO"));
    // The list takes any names, as no dataset is involved yet. During the copy this pair is passed
    // over for lack of a source field, OUTRO stays empty, and the result is still true because the
    // other pairs match.
    TRyDbTools::AddFromToField(pairs, s("NAO_EXISTE"), s("OUTRO"));
    ASSERT_EQ(pairs.size(), 3);
    EXPECT_EQ(pairs[0].sourceField, s("CLIENTE"));
    EXPECT_EQ(pairs[0].destinationField, s("NOME"));
    ASSERT_TRUE(TRyDbTools::CopyDatasetRecordsMapped(*t.q, dest, false, false, true, pairs));
    EXPECT_EQ(column(dest, "NOME"), (QStringList{s("Ana"), s("Bia"), s("Caio")}));
    EXPECT_EQ(column(dest, "CODIGO"), (QStringList{s("1"), s("2"), s("3")}));
    EXPECT_EQ(column(dest, "OUTRO"), (QStringList{QString(), QString(), QString()}));

    // Pairs that exist on one side only: false, and the destination is not even emptied.
    TRyDbToolsFromToFieldList oneSided;
    TRyDbTools::AddFromToField(oneSided, s("CLIENTE"), s("NAO_HA"));
    TRyDbTools::AddFromToField(oneSided, s("NAO_HA"), s("NOME"));
    EXPECT_FALSE(TRyDbTools::CopyDatasetRecordsMapped(*t.q, dest, true, true, true, oneSided));
    EXPECT_EQ(dest.RecordCount(), 3);
    EXPECT_FALSE(dest.ControlsDisabled());
    EXPECT_FALSE(t.q->ControlsDisabled());
}

TEST(TRyDbTools, CopyingSuspendsScrollEventsButNotCalculationsAndRestoresEverything)
{
    Titles t;
    t.q->SetRecNo(2);
    // Zeroed after SetRecNo(), so that moving to the starting row is not counted as part of the
    // copy.
    t.afterScrolls = 0;
    t.calculations = 0;
    auto destination = clientTable({"CLIENTE"});
    Dataset &dest = *destination;
    dest.addFieldDef(s("DOBRO"), FieldType::Float);
    dest.CreateDataSet();
    int posts = 0;
    // Runs inside the copy, the one moment when the disabled controls can be observed. It also
    // shows that the destination's own handler still fires while the source's AfterScroll is
    // silent.
    dest.BeforePost = [&](Dataset &) {
        ++posts;
        EXPECT_TRUE(t.q->ControlsDisabled());
        EXPECT_TRUE(dest.ControlsDisabled());
    };
    ASSERT_TRUE(TRyDbTools::CopyDatasetRecords(*t.q, dest, true, true, false));
    EXPECT_EQ(posts, 3);
    EXPECT_EQ(t.afterScrolls, 0);
    // A lower bound: each of the three rows needs its DOBRO, but a row may be calculated more than
    // once.
    EXPECT_GE(t.calculations, 3);
    EXPECT_EQ(column(dest, "DOBRO"), (QStringList{s("25"), s("200"), s("0,2")}));
    EXPECT_FALSE(t.q->ControlsDisabled());
    EXPECT_FALSE(dest.ControlsDisabled());
    EXPECT_EQ(t.q->RecNo(), 2); // back where it was
    t.q->Next();
    EXPECT_EQ(t.afterScrolls, 1); // handlers are back

    // Controls already disabled by the caller stay disabled.
    dest.BeforePost = nullptr;
    // The copy must undo just its own disabling: controls are still off after it, and the single
    // EnableControls() below turns them on again.
    t.q->DisableControls();
    ASSERT_TRUE(TRyDbTools::CopyDatasetRecords(*t.q, dest, false, true, true));
    EXPECT_TRUE(t.q->ControlsDisabled());
    t.q->EnableControls();
    EXPECT_FALSE(t.q->ControlsDisabled());
    // The rows of the first copy were replaced: three, not six.
    EXPECT_EQ(dest.RecordCount(), 3);
}

TEST(TRyDbTools, ACopyFailingMidwayAnswersFalseAndKeepsWhatWasCopied)
{
    Titles t;
    t.q->SetRecNo(3);
    auto destination = clientTable({"CLIENTE"});
    Dataset &dest = *destination;
    dest.CreateDataSet();
    // Ana is posted, then Bia is refused, so one record remains and Caio is never reached.
    dest.BeforePost = [&](Dataset &d) {
        if (d.FieldByName(s("CLIENTE")).AsString() == s("Bia"))
            throw Error(s("recusado"));
    };
    EXPECT_FALSE(TRyDbTools::CopyDatasetRecords(*t.q, dest, true, true, true));
    // Browse means that the row under way when the error came was abandoned, not left half
    // entered. The error itself does not leave the copy, and the source gets its position,
    // controls and handlers back as after a success.
    EXPECT_EQ(dest.State(), DatasetState::Browse);
    EXPECT_EQ(dest.RecordCount(), 1);
    EXPECT_FALSE(dest.ControlsDisabled());
    EXPECT_FALSE(t.q->ControlsDisabled());
    EXPECT_EQ(t.q->RecNo(), 3);
    EXPECT_TRUE(t.q->AfterScroll);
}

TEST(TRyDbTools, ClonesHoldStructureAndRecordsWithTheirOwnFormats)
{
    Titles t;
    t.q->Last();
    auto client = TRyDbTools::CloneToClientDataSet(*t.q, true);
    auto ado = TRyDbTools::CloneToADODataSet(*t.q, false);
    ASSERT_TRUE(client);
    ASSERT_TRUE(ado);
    EXPECT_EQ(t.q->RecNo(), 3);
    EXPECT_EQ(client->kind(), Dataset::Kind::Client);
    EXPECT_EQ(ado->kind(), Dataset::Kind::Query);
    EXPECT_EQ(client->RecordCount(), 3);
    EXPECT_EQ(ado->RecordCount(), 3);
    // Checked before column() below moves the cursor.
    EXPECT_EQ(client->RecNo(), 1);
    EXPECT_EQ(column(*client, "VALOR"), (QStringList{s("12,5"), s("100"), s("0,1")}));

    struct Case {
        int recNo;
        const char *field;
        const char *clientText;
        const char *adoText;
    };
    // The client clone formats numbers with 0.00##, at least two decimals and at most four, so
    // 12.5 shows as 12,50 and 1.25 stays 1,25. The query clone has no such format and shows 12,5.
    // Dates look the same in both.
    const Case cases[] = {
        {1, "VALOR", "12,50", "12,5"}, {2, "VALOR", "100,00", "100"},
        {1, "TAXA", "0,50", "0,5"},    {2, "TAXA", "1,25", "1,25"},
        {1, "DOBRO", "25,00", "25"},   {1, "VENCIMENTO", "10/01/2024", "10/01/2024"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        client->SetRecNo(c.recNo);
        ado->SetRecNo(c.recNo);
        EXPECT_EQ(client->FieldByName(s(c.field)).DisplayText(), s(c.clientText));
        EXPECT_EQ(ado->FieldByName(s(c.field)).DisplayText(), s(c.adoText));
    }
    EXPECT_EQ(client->FieldByName(s("CLIENTE")).DisplayLabel(), s("Cliente"));
    // The query clone takes none of the source's presentation: the label falls back to the field
    // name, and the hidden column is visible.
    EXPECT_EQ(ado->FieldByName(s("CLIENTE")).DisplayLabel(), s("CLIENTE"));
    EXPECT_TRUE(ado->FieldByName(s("VENCIMENTO")).Visible());

    // A closed source has nothing to clone.
    t.q->Close();
    TRyDbTools::ClearDatasetStructure(*t.q);
    EXPECT_EQ(TRyDbTools::CloneToClientDataSet(*t.q, false), nullptr);
    EXPECT_EQ(TRyDbTools::CloneToADODataSet(*t.q, false), nullptr);
}

TEST(TRyDbTools, SuspendAndRestoreDatasetEvents)
{
    auto dataset = clientTable({"A"});
    Dataset &d = *dataset;
    QStringList fired;
    d.BeforePost = [&](Dataset &) { fired << s("BeforePost"); };
    d.AfterScroll = [&](Dataset &) { fired << s("AfterScroll"); };
    d.OnNewRecord = [&](Dataset &) { fired << s("OnNewRecord"); };
    TRyDbToolsDatasetEvents saved;
    TRyDbTools::SuspendDatasetEvents(d, saved);
    EXPECT_FALSE(d.BeforePost);
    EXPECT_FALSE(d.AfterScroll);
    EXPECT_TRUE(saved.BeforePost);
    // With the handlers set aside, creating, appending and posting leave no trace in fired except
    // OnNewRecord, which suspending does not touch.
    d.CreateDataSet();
    d.Append();
    d.Post();
    EXPECT_EQ(fired, (QStringList{s("OnNewRecord")})); // not one of the eighteen
    TRyDbTools::RestoreDatasetEvents(d, saved);
    // The same handlers work again from saved: Post() adds BeforePost, then First() adds
    // AfterScroll, in that order.
    d.Edit();
    d.FieldByName(s("A")).SetAsString(s("x"));
    d.Post();
    d.First();
    EXPECT_EQ(fired, (QStringList{s("OnNewRecord"), s("BeforePost"), s("AfterScroll")}));
}
