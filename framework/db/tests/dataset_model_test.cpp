/*
 * Exercises the Qt item model that stands between a Dataset and a grid: which fields become
 * columns, how stored values turn into display texts, and how edits, scrolling, sorting and resets
 * pass from one side to the other. data() without a role gives the formatted text, while
 * Qt::EditRole gives the typed value, and several tests compare the two. Products supplies a
 * database query, and the tables of formats run on in-memory Client datasets. Signals counts what
 * a view would be told, so a test can check the number of notifications as well as the result.
 */
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/testing/test_database.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;

namespace {

// Decodes explicitly as UTF-8, since the labels, data and expected texts contain accented letters.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

const char *const schema = R"(
CREATE TABLE DM_PRODUTO (
  COD_PROD INTEGER NOT NULL,
  DESCRICAO VARCHAR(40),
  PRECO NUMERIC(15,2),
  CADASTRO DATE,
  INTERNO VARCHAR(10),
  PRIMARY KEY (COD_PROD)
);
)";

// Three products behind an open, writable query. Row 3 has neither price nor date, and INTERNO
// stays null in all rows, so null display and hidden columns can be tested without further data.
struct Products {
    TestDatabase t{s(schema)};
    Database &db = t.db();
    Dataset q{db};
    Products()
    {
        db.exec(s("INSERT INTO DM_PRODUTO (COD_PROD, DESCRICAO, PRECO, CADASTRO) VALUES "
                  "(1, 'Arroz', 1234.5, '2024-01-31'), (2, 'Feijão', 7, '2024-02-29'), "
                  "(3, 'Óleo', NULL, NULL)"));
        q.setSql(s("SELECT COD_PROD, DESCRICAO, PRECO, CADASTRO, INTERNO FROM DM_PRODUTO "
                   "ORDER BY COD_PROD"));
        q.setUpdateTable(s("DM_PRODUTO"));
        // PRECO and INTERNO are declared before Open, which has to keep their format and
        // visibility when it matches them to the query's columns. The other fields are made by
        // Open, so their labels are set after it.
        q.addField(s("PRECO"), FieldType::Numeric, FieldKind::Data, 15, 2)
            .SetDisplayFormat(s("#,##0.00"));
        q.addField(s("INTERNO"), FieldType::String, FieldKind::Data, 10).SetVisible(false);
        q.Open();
        q.FieldByName(s("COD_PROD")).SetDisplayLabel(s("Código"));
        q.FieldByName(s("DESCRICAO")).SetDisplayLabel(s("Descrição"));
    }
};

// Counts the model's structural signals.
struct Signals {
    int resets = 0;
    int inserted = 0;
    int removed = 0;
    int changed = 0;
    QList<int> currentRows;
    QStringList failures;
    // The connections have no receiver object and last as long as the model, while the lambdas
    // point at this Signals. It must therefore not be copied or moved, and the model must not
    // signal once it is gone.
    explicit Signals(DatasetModel &m)
    {
        QObject::connect(&m, &QAbstractItemModel::modelReset, [this] { ++resets; });
        QObject::connect(&m, &QAbstractItemModel::rowsInserted, [this] { ++inserted; });
        QObject::connect(&m, &QAbstractItemModel::rowsRemoved, [this] { ++removed; });
        QObject::connect(&m, &QAbstractItemModel::dataChanged, [this] { ++changed; });
        QObject::connect(&m, &DatasetModel::currentRowChanged,
                         [this](int row) { currentRows << row; });
        QObject::connect(&m, &DatasetModel::editFailed,
                         [this](const QString &text) { failures << text; });
    }
};

} // namespace

TEST(DatasetModel, ShowsVisibleFieldsWithLabelsAndFormattedTexts)
{
    Products p;
    DatasetModel model(&p.q);
    // Five fields are selected and INTERNO is hidden, which leaves columns 0 to 3.
    ASSERT_EQ(model.columnCount(), 4);
    ASSERT_EQ(model.rowCount(), 3);
    QStringList headers;
    for (int c = 0; c < model.columnCount(); ++c)
        headers << model.headerData(c, Qt::Horizontal).toString();
    // PRECO and CADASTRO were given no label, so their headers fall back to the field names.
    EXPECT_EQ(headers, (QStringList{s("Código"), s("Descrição"), s("PRECO"), s("CADASTRO")}));
    // A hidden field has no column, and -1 says so.
    EXPECT_EQ(model.columnOf(s("interno")), -1);

    struct Case {
        int row;
        int column;
        QString text;
    };
    // PRECO follows its mask, with a dot for thousands and a comma for decimals, and dates put the
    // day first. The nulls of row 2 show as empty text, not as 0,00.
    const Case cases[] = {
        {0, 0, s("1")},      {0, 1, s("Arroz")}, {0, 2, s("1.234,50")}, {0, 3, s("31/01/2024")},
        {1, 1, s("Feijão")}, {1, 2, s("7,00")},  {2, 2, QString()},     {2, 3, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(model.data(model.index(c.row, c.column)).toString(), c.text)
            << c.row << "," << c.column;
    EXPECT_EQ(model.data(model.index(0, 2), Qt::EditRole), QVariant(1234.5));
    EXPECT_EQ(model.data(model.index(0, 3), Qt::EditRole), QVariant(QDate(2024, 1, 31)));
    EXPECT_TRUE(model.data(model.index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignRight);
}

TEST(DatasetModel, EditsGoThroughEditAndPost)
{
    Products p;
    DatasetModel model(&p.q);
    Signals sig(model);
    QStringList events;
    p.q.BeforeEdit = [&](Dataset &) { events << s("BeforeEdit"); };
    p.q.BeforePost = [&](Dataset &) { events << s("BeforePost"); };

    // Outside an edit the model does the whole round itself: it moves the dataset to the row,
    // calls Edit, converts the typed text with its decimal comma, and posts.
    EXPECT_TRUE(model.setData(model.index(1, 2), s("8,25")));
    EXPECT_EQ(events, (QStringList{s("BeforeEdit"), s("BeforePost")}));
    EXPECT_EQ(p.q.State(), DatasetState::Browse);
    EXPECT_EQ(p.q.RecNo(), 2); // the edit moved the dataset to the row
    EXPECT_DOUBLE_EQ(p.db.scalar(s("SELECT PRECO FROM DM_PRODUTO WHERE COD_PROD = 2")).toDouble(),
                     8.25);
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), s("8,25"));
    EXPECT_GE(sig.changed, 1);

    // A value the field refuses: the record is left as it was and the window is told.
    EXPECT_FALSE(model.setData(model.index(1, 3), s("31/02/2024")));
    EXPECT_EQ(sig.failures, (QStringList{s("'31/02/2024' não é uma data válida.")}));
    EXPECT_EQ(p.q.State(), DatasetState::Browse);
    EXPECT_EQ(model.data(model.index(1, 3)).toString(), s("29/02/2024"));

    // An aborted post says nothing.
    p.q.BeforePost = [](Dataset &) { Abort(); };
    EXPECT_FALSE(model.setData(model.index(0, 1), s("Arroz Tipo 1")));
    // Still the one failure from the date above: an abort makes setData return false and drops the
    // edit, but emits no editFailed.
    EXPECT_EQ(sig.failures.size(), 1);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), s("Arroz"));

    // Inside an edit the window started, the model only sets the field.
    p.q.BeforePost = nullptr;
    p.q.Edit();
    EXPECT_TRUE(model.setData(model.index(0, 1), s("Arroz Tipo 1")));
    // Had the model posted here, it would have ended an edit it did not begin; the write waits for
    // the Post below.
    EXPECT_EQ(p.q.State(), DatasetState::Edit);
    p.q.Post();
    EXPECT_EQ(p.db.scalar(s("SELECT DESCRICAO FROM DM_PRODUTO WHERE COD_PROD = 1")).toString(),
              s("Arroz Tipo 1"));

    model.setReadOnly(true);
    // Read-only is enforced twice: the flags keep a view from opening an editor, and setData
    // refuses a direct call.
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 1), s("x")));
}

TEST(DatasetModel, FollowsTheCurrentRecordAndTheDatasetsRows)
{
    Products p;
    DatasetModel model(&p.q);
    Signals sig(model);
    EXPECT_EQ(model.currentRow(), 0);
    p.q.Last();
    // Model rows count from 0 and RecNo from 1, so the third record is reported as row 2, and
    // setCurrentRow(1) below lands on RecNo 2.
    EXPECT_EQ(sig.currentRows, (QList<int>{2}));
    EXPECT_TRUE(model.setCurrentRow(1));
    EXPECT_EQ(p.q.RecNo(), 2);

    p.q.Insert(); // before the current record
    EXPECT_EQ(sig.inserted, 1);
    EXPECT_EQ(model.rowCount(), 4);
    // The new record takes row 1 and pushes Feijão down to row 2.
    EXPECT_EQ(model.currentRow(), 1);
    p.q.FieldByName(s("COD_PROD")).SetAsInteger(9);
    // A value set on the field shows in the grid before it is posted.
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), s("9"));
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), s("Feijão"));
    p.q.Cancel();
    EXPECT_EQ(sig.removed, 1);
    EXPECT_EQ(model.rowCount(), 3);
    p.q.Delete();
    // One removal came from the cancelled insert and one from this delete; two of the three
    // products remain.
    EXPECT_EQ(sig.removed, 2);
    EXPECT_EQ(model.rowCount(), 2);

    sig.resets = 0;
    p.q.Refresh();
    p.q.Close();
    EXPECT_EQ(model.rowCount(), 0);
    p.q.Open();
    // Refresh, Close and Open reset the model once each, because all the rows change at the same
    // time.
    EXPECT_EQ(sig.resets, 3);
    EXPECT_EQ(model.rowCount(), 2);

    // Nothing reaches the model while controls are disabled; one reset when enabled.
    Signals quiet(model);
    p.q.DisableControls();
    p.q.Edit();
    p.q.FieldByName(s("DESCRICAO")).SetAsString(s("x"));
    p.q.Post();
    p.q.Append();
    p.q.FieldByName(s("COD_PROD")).SetAsInteger(10);
    p.q.Post();
    // An edit and an append went by without a signal, so a view would still be showing the old
    // rows at this point.
    EXPECT_EQ(quiet.resets + quiet.inserted + quiet.changed, 0);
    p.q.EnableControls();
    EXPECT_EQ(quiet.resets, 1);
    EXPECT_EQ(model.rowCount(), 3);
}

TEST(DatasetModel, ColumnsSetUpWithControlsDisabledResetTheGridOnce)
{
    Products p;
    DatasetModel model(&p.q);
    const auto showOnly = [&](const char *name) {
        p.q.DisableControls();
        // EnableControls runs on each way out of the lambda, the exception included. Without the
        // guard an unknown name would leave the controls disabled and the grid no longer following
        // the dataset.
        const auto oneReset = qScopeGuard([&] { p.q.EnableControls(); });
        for (int i = 0; i < p.q.FieldCount(); ++i)
            p.q.Fields(i).SetVisible(false);
        // The other fields are already hidden by now, so when this lookup throws no column is left
        // visible; the second call below ends with columnCount 0 for that reason.
        p.q.FieldByName(QString::fromLatin1(name)).SetVisible(true); // throws for an unknown one
    };
    Signals sig(model);
    showOnly("DESCRICAO");
    // Five fields hidden and one shown are six changes, gathered into a single reset.
    EXPECT_EQ(sig.resets, 1);
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_FALSE(p.q.ControlsDisabled());

    // Left by an exception: the controls are enabled again and the grid follows the fields.
    EXPECT_THROW(showOnly("NAO_EXISTE"), Error);
    EXPECT_FALSE(p.q.ControlsDisabled());
    EXPECT_EQ(sig.resets, 2);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST(DatasetModel, SortsTheDatasetOnRequest)
{
    Products p;
    DatasetModel model(&p.q);
    // The model does not order rows itself. It turns column and direction into the dataset's
    // IndexFieldNames, so the dataset's own navigation follows the same order.
    model.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(p.q.IndexFieldNames(), s("DESCRICAO DESC"));
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r)
        texts << model.data(model.index(r, 1)).toString();
    EXPECT_EQ(texts, (QStringList{s("Óleo"), s("Feijão"), s("Arroz")}));
    // The prices are null, 7 and 1234.5 and are compared as numbers; compared as text, 1.234,50
    // would come before 7,00.
    model.sort(2);
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QString()); // null first
    EXPECT_EQ(model.data(model.index(2, 2)).toString(), s("1.234,50"));
}

TEST(DatasetModel, ForgetsADatasetThatGoesAway)
{
    auto d = std::make_unique<Dataset>(nullptr, Dataset::Kind::Client);
    d->addFieldDef(s("A"), FieldType::Integer);
    d->CreateDataSet();
    DatasetModel model(d.get());
    EXPECT_EQ(model.columnCount(), 1);
    // The model outlives its dataset here. It has to let go of the pointer when the dataset is
    // destroyed, otherwise the calls below would read a dead object.
    d.reset();
    EXPECT_EQ(model.dataset(), nullptr);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST(DatasetModel, ShowsNumbersAtTheColumnsScaleWithThousandsGrouped)
{
    struct Case {
        FieldType type;
        int scale;
        double value;
        const char *mask;
        const char *text;
    };
    // With no mask a Numeric shows exactly its scale in decimals, so 125.31375 at scale 2 gives
    // 125,31. A Float of scale -1 shows two to four: 19.9 gives 19,90 and 125.31375 gives
    // 125,3138. Integers are not grouped, since 2700 stays 2700, but a Numeric of scale 0 is and
    // becomes 2.700.
    const Case cases[] = {
        {FieldType::Numeric, 2, 19.9, "", "19,90"},
        {FieldType::Numeric, 2, 125.31375, "", "125,31"},
        {FieldType::Numeric, 2, 2700, "", "2.700,00"},
        {FieldType::Numeric, 2, 7.1, "", "7,10"},
        {FieldType::Numeric, 3, 9.23, "", "9,230"},
        {FieldType::Numeric, 4, -1234567.5, "", "-1.234.567,5000"},
        {FieldType::Numeric, 0, 2700, "", "2.700"},
        {FieldType::Float, -1, 125.31375, "", "125,3138"},
        {FieldType::Float, -1, 19.9, "", "19,90"},
        // A mask the window sets wins over the column's scale.
        {FieldType::Numeric, 2, 7.1, "0.0000", "7,1000"},
        {FieldType::Integer, -1, 2700, "", "2700"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Dataset d(nullptr, Dataset::Kind::Client);
        d.addFieldDef(s("VALOR"), c.type, 15, false, c.scale);
        d.CreateDataSet();
        Field &f = d.FieldByName(s("VALOR"));
        // An empty mask counts as no mask and leaves the text to the column's type and scale.
        f.SetDisplayFormat(s(c.mask));
        d.Append();
        f.SetValue(c.value);
        d.Post();
        DatasetModel model(&d);
        EXPECT_EQ(model.data(model.index(0, 0)).toString(), s(c.text));
        EXPECT_TRUE(model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                    Qt::AlignRight);
    }
}

TEST(DatasetModel, ChosenColumnsAndTitlesOutliveAReopening)
{
    Products p;
    DatasetModel model(&p.q);
    // The list decides order and titles, whatever the query's order or the fields' labels.
    // SEM_CAMPO names no field of the query and is passed over without leaving an empty column.
    model.setColumns(
        {{s("PRECO"), s("Preço")}, {s("DESCRICAO"), s("Produto")}, {s("SEM_CAMPO"), s("Ausente")}});
    // Joins each header with the first row's text, as in Preço=1.234,50, so one comparison covers
    // order, titles and values.
    const auto shown = [&] {
        QStringList out;
        for (int c = 0; c < model.columnCount(); ++c)
            out << model.headerData(c, Qt::Horizontal).toString() + u'=' +
                       model.data(model.index(0, c)).toString();
        return out;
    };
    const QStringList expected{s("Preço=1.234,50"), s("Produto=Arroz")};
    EXPECT_EQ(shown(), expected);
    p.q.Close();
    p.q.Open();
    EXPECT_EQ(shown(), expected);
    // COD_PROD is visible in the dataset but was not chosen, so it has no column either.
    EXPECT_EQ(model.columnOf(s("COD_PROD")), -1);
}

// What a clerk reads in a grid: "Sim"/"Não" for one-letter S/N flags (never for codes whose S
// or N means something else), CNPJ, CPF and CEP masked when stored bare, money and quantities
// at their column's scale, right-aligned. The stored value stays as the database keeps it.
TEST(DatasetModel, ShowsFlagsDocumentsAndNumbersTheWayAClerkReadsThem)
{
    struct Case {
        const char *field;
        FieldType type;
        int size;
        int scale;
        QVariantList stored;
        QStringList shown;
    };
    const QVariant null;
    // Flags need the letters S and N in a column of size 1, or of no stated size, and a name that
    // does not mark a code: ATIVO becomes Sim and Não, TIPO_MOVTO stays S. A single A in CORTE
    // keeps the whole column as stored. Document masks need both the name and the right length: 14
    // digits for CNPJ, 11 for CPF, 8 for CEP. Hence 123, a CEP of seven digits, text already
    // masked and the digits in DESCRICAO pass unchanged.
    const Case cases[] = {
        {"ATIVO", FieldType::String, 1, -1, {s("S"), s("N"), null}, {s("Sim"), s("Não"), {}}},
        {"FLAG", FieldType::String, 0, -1, {s("N"), s("S")}, {s("Não"), s("Sim")}},
        // A one-letter code: S is a movement's "saída", N a situation's "normal".
        {"TIPO_MOVTO", FieldType::String, 1, -1, {s("S"), s("S")}, {s("S"), s("S")}},
        {"NFE_SITUACAO", FieldType::String, 1, -1, {s("N")}, {s("N")}},
        // Other values in the column: it holds codes, shown as stored.
        {"CORTE", FieldType::String, 1, -1, {s("S"), s("A"), s("N")}, {s("S"), s("A"), s("N")}},
        {"OBSERVACAO", FieldType::String, 40, -1, {s("S")}, {s("S")}},
        {"PAGO", FieldType::Boolean, 0, -1, {true, false}, {s("Sim"), s("Não")}},
        {"CNPJ_CPF",
         FieldType::String,
         14,
         -1,
         {s("11222333000181"), s("52998224725"), s("11.222.333/0001-81"), s(""), s("123")},
         {s("11.222.333/0001-81"), s("529.982.247-25"), s("11.222.333/0001-81"), s(""), s("123")}},
        {"CGC", FieldType::String, 14, -1, {s("11222333000181")}, {s("11.222.333/0001-81")}},
        {"CLI_CNPJCPF", FieldType::String, 14, -1, {s("52998224725")}, {s("529.982.247-25")}},
        {"CEP_E",
         FieldType::String,
         8,
         -1,
         {s("01310100"), s("0131010")},
         {s("01310-100"), s("0131010")}},
        {"DESCRICAO", FieldType::String, 40, -1, {s("11222333000181")}, {s("11222333000181")}},
        {"VR_TOTAL", FieldType::Numeric, 15, 2, {1234.56, 0.5}, {s("1.234,56"), s("0,50")}},
        {"QTDE", FieldType::Numeric, 15, 3, {2.5, 1234.5}, {s("2,500"), s("1.234,500")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        Dataset d(nullptr, Dataset::Kind::Client);
        d.addFieldDef(s(c.field), c.type, c.size, false, c.scale);
        d.CreateDataSet();
        // The records are all posted before the model is built, because whether a column holds
        // flags depends on its values together.
        for (const QVariant &value : c.stored) {
            d.Append();
            d.Fields(0).SetValue(value);
            d.Post();
        }
        DatasetModel model(&d);
        ASSERT_EQ(model.rowCount(), c.stored.size());
        for (int r = 0; r < model.rowCount(); ++r) {
            const QModelIndex i = model.index(r, 0);
            EXPECT_EQ(model.data(i).toString(), c.shown.value(r)) << r;
            // coerce converts the expected value as the field does when it is set, so this
            // compares stored types and not just texts.
            EXPECT_EQ(model.data(i, Qt::EditRole), d.Fields(0).coerce(c.stored.value(r))) << r;
            EXPECT_EQ(
                bool(model.data(i, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight),
                c.type == FieldType::Numeric)
                << r;
        }
    }
}

// Editing a flag column keeps S and N; a value that is not a flag turns the column back to its
// stored values.
TEST(DatasetModel, FlagsAreEditedAndKeptAsSAndN)
{
    Dataset d(nullptr, Dataset::Kind::Client);
    d.addFieldDef(s("ATIVO"), FieldType::String, 1);
    d.CreateDataSet();
    for (const char *value : {"S", "N"}) {
        d.Append();
        d.Fields(0).SetValue(s(value));
        d.Post();
    }
    DatasetModel model(&d);
    ASSERT_EQ(model.data(model.index(0, 0)).toString(), s("Sim"));
    // What is written is the stored letter N, not the word Não that the grid shows.
    ASSERT_TRUE(model.setData(model.index(0, 0), s("N")));
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), s("Não"));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::EditRole).toString(), s("N"));
    d.First();
    EXPECT_EQ(d.Fields(0).AsString(), s("N"));

    int changed = 0;
    // Counts just the signals that span rows 0 to 1, which is the complete column here.
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex &first, const QModelIndex &last) {
                         if (first.row() == 0 && last.row() == 1)
                             ++changed;
                     });
    ASSERT_TRUE(model.setData(model.index(1, 0), s("X")));
    EXPECT_EQ(changed, 1) << "the whole column is shown again";
    // X in row 1 means the column no longer holds flags, so row 0 changes from Não to N although
    // its value was not touched. Redrawing the edited cell alone would leave a stale Não.
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), s("N"));
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), s("X"));
}

namespace {

// ATIVO and TIPO are both declared CHAR(1), so size alone cannot tell the flag from the code.
const char *const customerSchema = R"(
CREATE TABLE DM_CLIENTE (
  COD_CLI INTEGER NOT NULL,
  ATIVO CHAR(1),
  TIPO CHAR(1),
  CNPJ_CPF VARCHAR(14),
  CEP VARCHAR(8),
  LIMITE NUMERIC(15,2),
  PRIMARY KEY (COD_CLI)
);
)";

} // namespace

// The same through a query on both engines: the columns' declared sizes tell the flags
// (PostgreSQL pads CHAR(1) and SQLite does not).
TEST(DatasetModel, ShowsAQuerysFlagsAndDocumentsAlikeOnBothEngines)
{
    TestDatabase t{s(customerSchema)};
    Database &db = t.db();
    db.exec(s("INSERT INTO DM_CLIENTE (COD_CLI, ATIVO, TIPO, CNPJ_CPF, CEP, LIMITE) VALUES "
              "(1, 'S', 'S', '11222333000181', '01310100', 2500), "
              "(2, 'N', 'S', '52998224725', NULL, 0.5)"));
    Dataset q{db};
    q.setSql(s("SELECT COD_CLI, ATIVO, TIPO, CNPJ_CPF, CEP, LIMITE FROM DM_CLIENTE "
               "ORDER BY COD_CLI"));
    q.Open();
    DatasetModel model(&q);
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList texts;
        for (int c = 0; c < model.columnCount(); ++c)
            texts << model.data(model.index(r, c)).toString();
        rows << texts.join(u'|');
    }
    // TIPO keeps its S beside the ATIVO shown as Sim, and the null CEP of the second customer
    // leaves nothing between its bars.
    EXPECT_EQ(rows, (QStringList{s("1|Sim|S|11.222.333/0001-81|01310-100|2.500,00"),
                                 s("2|Não|S|529.982.247-25||0,50")}));
    // The edit value is a bare S with no padding on either engine.
    EXPECT_EQ(model.data(model.index(0, 1), Qt::EditRole).toString(), s("S"));
}
