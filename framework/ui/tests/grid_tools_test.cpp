/*
 * Exercises title ordering, check-column selection, column removal and the colour and image
 * helpers over a four-record dataset shown in a real window. GridFixture builds the dataset,
 * model, grid and labels; the tests attach a controller, send mouse and key events through Qt, and
 * read the outcome back from the dataset with values() and from the header with indicator().
 * Controllers act on the dataset, so its cursor, order and disabled-controls state are shared by
 * everything in a test. Configuration problems in the selection controller are reported in a
 * message box, whereas the ordering tools throw.
 */
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/ry_graphic_tools.h"
#include "framework/ui/ry_grid_tools.h"
#include "framework/ui/ry_visual_components_container.h"

#include <QEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace tarvo;
using db::Dataset;
using db::DatasetModel;
using db::FieldKind;
using db::FieldType;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A window that counts the keys its children leave to it.
class Window : public QWidget {
public:
    // Key codes in order of arrival. A key the focused child accepts does not propagate here, so
    // an absent code means the grid consumed it.
    QList<int> keysSeen;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        keysSeen << e->key();
        QWidget::keyPressEvent(e);
    }
};

// Four records: COD, NOME, SITUACAO, VALOR, the check columns SELECIONADO ("S"/"N") and MARCA
// (Boolean), and the calculated DOBRO; a grid over them and three labels.
struct GridFixture {
    // The dataset is declared first because the model takes its address, and it is therefore
    // destroyed last. The grid and the labels are children of window, which deletes them.
    Dataset ds;
    Window window;
    QTableView *grid = new QTableView(&window);
    DatasetModel model{&ds};
    QLabel *all = new QLabel(&window);
    QLabel *invert = new QLabel(&window);
    QLabel *none = new QLabel(&window);

    // Both kinds hold the same in-memory records with no database, so a test can run the same
    // steps on a Client and a Query dataset.
    explicit GridFixture(Dataset::Kind kind = Dataset::Kind::Client) : ds(nullptr, kind)
    {
        ds.addFieldDef(s("COD"), FieldType::Integer);
        ds.addFieldDef(s("NOME"), FieldType::String, 20);
        ds.addFieldDef(s("SITUACAO"), FieldType::String, 1);
        ds.addFieldDef(s("VALOR"), FieldType::Float);
        ds.addFieldDef(s("SELECIONADO"), FieldType::String, 1);
        ds.addFieldDef(s("MARCA"), FieldType::Boolean);
        ds.addField(s("DOBRO"), FieldType::Float, FieldKind::Calculated);
        // DOBRO is derived from VALOR and not stored by the rows below: a VALOR of 10 gives 20.
        ds.OnCalcFields = [](Dataset &d) {
            d.FieldByName(s("DOBRO")).SetAsFloat(2 * d.FieldByName(s("VALOR")).AsFloat());
        };
        ds.CreateDataSet();
        struct Row {
            int cod;
            const char *nome, *situacao;
            double valor;
            const char *sel;
            bool marca;
        };
        // The orders are all distinct: by COD 1, 2, 3, 4; by NOME 2, 3, 1, 4; by VALOR 4, 1, 3, 2.
        // Record 3 starts marked and record 2 has MARCA set, so marking, clearing and inverting
        // give different results.
        const Row rows[] = {{1, "Carlos", "A", 10, "N", false},
                            {2, "Ana", "F", 30, "N", true},
                            {3, "Bruno", "C", 20, "S", false},
                            {4, "Diana", "A", 5, "N", false}};
        for (const Row &r : rows) {
            ds.Append();
            ds.FieldByName(s("COD")).SetAsInteger(r.cod);
            ds.FieldByName(s("NOME")).SetAsString(s(r.nome));
            ds.FieldByName(s("SITUACAO")).SetAsString(s(r.situacao));
            ds.FieldByName(s("VALOR")).SetAsFloat(r.valor);
            ds.FieldByName(s("SELECIONADO")).SetAsString(s(r.sel));
            ds.FieldByName(s("MARCA")).SetAsBoolean(r.marca);
            ds.Post();
        }
        // Appending leaves the cursor on the last record; the tests start from the first.
        ds.First();
        // The name is quoted in the selection controller's error box.
        grid->setObjectName(s("grdPedidos"));
        grid->setModel(&model);
        grid->setGeometry(0, 0, 760, 300);
        all->setGeometry(10, 320, 60, 20);
        invert->setGeometry(120, 320, 60, 20);
        none->setGeometry(240, 320, 60, 20);
        window.resize(800, 400);
        window.show();
    }

    // Gives -1 for a field without a column, which the removal test relies on.
    int column(const char *field) const { return model.columnOf(s(field)); }

    void clickTitle(const char *field)
    {
        QHeaderView *header = grid->horizontalHeader();
        const int section = column(field);
        // Aims at the middle of the title, away from the section edges where a press would start a
        // resize. The position is in viewport coordinates, and the viewport is the widget that
        // receives the mouse.
        const QPoint pos(header->sectionViewportPosition(section) +
                             header->sectionSize(section) / 2,
                         header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, pos);
    }

    // Values of a field from the first record to the last, in the dataset's order.
    QStringList values(const char *field)
    {
        QStringList texts;
        // The walk moves the dataset's cursor, so the record number is kept and restored;
        // otherwise checking values would disturb later RecNo checks. The number is a position, so
        // the order must not change in between.
        const int recNo = ds.RecNo();
        for (ds.First(); !ds.Eof(); ds.Next())
            texts << ds.FieldByName(s(field)).AsString();
        ds.SetRecNo(recNo);
        return texts;
    }

    // The header's arrow: the column shown and the direction, or -1.
    std::pair<int, Qt::SortOrder> indicator() const
    {
        const QHeaderView *header = grid->horizontalHeader();
        return {header->sortIndicatorSection(), header->sortIndicatorOrder()};
    }
};

} // namespace

TEST(TRyGridTitleOrder, ClicksOrderAscendingDescendingAndAscendingAgain)
{
    // The client dataset's descending index and the query's "DESC" order look alike here.
    for (const Dataset::Kind kind : {Dataset::Kind::Client, Dataset::Kind::Query}) {
        // A new fixture for each kind, so no order or handler carries over from the previous one.
        GridFixture f(kind);
        TRyGridTools tools(f.grid);
        TRyGridTitleOrderController &order = tools.titleOrderController();
        QStringList handled;
        order.OnTitleButtonClick = [&](QTableView &grid, const QString &field) {
            EXPECT_EQ(&grid, f.grid);
            // Recording the index together with the field proves the timing: NOME=NOME DESC can
            // only appear if the new order was already set when the handler ran.
            handled << field + QLatin1Char('=') + f.ds.IndexFieldNames();
        };
        // titleImage is an index into the arrow images: 0 ascending, 1 descending, and -1 when the
        // title carries no order.
        EXPECT_EQ(order.titleImage(s("NOME")), -1);
        EXPECT_EQ(f.indicator().first, -1);

        f.clickTitle("NOME");
        EXPECT_EQ(f.ds.IndexFieldNames(), s("NOME"));
        EXPECT_EQ(f.values("NOME"), (QStringList{s("Ana"), s("Bruno"), s("Carlos"), s("Diana")}));
        EXPECT_EQ(order.titleImage(s("NOME")), 0);
        EXPECT_EQ(f.indicator(), std::pair(f.column("NOME"), Qt::AscendingOrder));

        f.clickTitle("NOME");
        EXPECT_EQ(f.ds.IndexFieldNames(), s("NOME DESC"));
        EXPECT_EQ(f.values("NOME"), (QStringList{s("Diana"), s("Carlos"), s("Bruno"), s("Ana")}));
        EXPECT_EQ(order.titleImage(s("NOME")), 1);
        EXPECT_EQ(f.indicator(), std::pair(f.column("NOME"), Qt::DescendingOrder));

        // The third click returns to ascending; repeated clicks alternate and do not pass through
        // an unordered state.
        f.clickTitle("NOME");
        EXPECT_EQ(f.ds.IndexFieldNames(), s("NOME"));
        EXPECT_EQ(order.titleImage(s("NOME")), 0);
        EXPECT_EQ(f.indicator(), std::pair(f.column("NOME"), Qt::AscendingOrder));

        // Another title starts ascending whatever the direction of the previous one, and the old
        // title loses its arrow.
        f.clickTitle("VALOR");
        EXPECT_EQ(f.ds.IndexFieldNames(), s("VALOR"));
        // The order is numeric: 5, 10, 20, 30 are records 4, 1, 3, 2. Compared as text, 5 would
        // come last.
        EXPECT_EQ(f.values("COD"), (QStringList{s("4"), s("1"), s("3"), s("2")}));
        EXPECT_EQ(order.titleImage(s("VALOR")), 0);
        EXPECT_EQ(order.titleImage(s("NOME")), -1);
        EXPECT_EQ(f.indicator(), std::pair(f.column("VALOR"), Qt::AscendingOrder));

        // The window's own handler runs after each ordering.
        EXPECT_EQ(handled, (QStringList{s("NOME=NOME"), s("NOME=NOME DESC"), s("NOME=NOME"),
                                        s("VALOR=VALOR")}));
    }
}

TEST(TRyGridTitleOrder, ClientDatasetOrdersDescendingThroughItsInvertedIndex)
{
    GridFixture f(Dataset::Kind::Client);
    TRyGridTools tools(f.grid);
    TRyGridTitleOrderController &order = tools.titleOrderController();
    f.clickTitle("NOME");
    // The second click makes the order descending, which is the state the assignments below must
    // replace.
    f.clickTitle("NOME");
    EXPECT_EQ(order.titleImage(s("NOME")), 1);
    // An order set by other code replaces the inverted index.
    f.ds.SetIndexFieldNames(s("NOME"));
    EXPECT_EQ(order.titleImage(s("NOME")), 0);
    EXPECT_EQ(f.indicator(), std::pair(f.column("NOME"), Qt::AscendingOrder));
    // On a Client dataset a DESC suffix assigned directly is not shown as a descending order: no
    // image and no arrow. The Query dataset in the next test does recognise it.
    f.ds.SetIndexFieldNames(s("VALOR DESC"));
    EXPECT_EQ(order.titleImage(s("VALOR")), -1);
    EXPECT_EQ(f.indicator().first, -1);
}

TEST(TRyGridTitleOrder, QueryIndicatorFollowsAnOrderSetElsewhere)
{
    GridFixture f(Dataset::Kind::Query);
    TRyGridTools tools(f.grid);
    // The order is set without a click, so the arrow has to follow the dataset and not the
    // controller's memory of past clicks.
    f.ds.SetIndexFieldNames(s("VALOR DESC"));
    EXPECT_EQ(tools.titleOrderController().titleImage(s("VALOR")), 1);
    EXPECT_EQ(f.indicator(), std::pair(f.column("VALOR"), Qt::DescendingOrder));
}

TEST(TRyGridTitleOrder, IgnoredAndCalculatedTitlesDoNothing)
{
    GridFixture f;
    TRyGridTools tools(f.grid);
    TRyGridTitleOrderController &order = tools.titleOrderController();
    int handled = 0;
    order.OnTitleButtonClick = [&](QTableView &, const QString &) { ++handled; };
    // Names are merged without regard to case and the first spelling is kept, so the second call
    // adds just SITUACAO. OBS is not a field of this dataset and is still accepted.
    order.AddIgnoredFields({s("nome"), s("OBS")});
    order.AddIgnoredFields({s("NOME"), s("OBS"), s("SITUACAO")});
    EXPECT_EQ(order.ignoredFields(), (QStringList{s("nome"), s("OBS"), s("SITUACAO")}));

    f.clickTitle("NOME");
    // DOBRO is not in the ignored list; it is refused because it is calculated.
    f.clickTitle("DOBRO");
    EXPECT_EQ(f.ds.IndexFieldNames(), QString());
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(f.indicator().first, -1); // the header's own flip is undone

    // A plain field still orders, which shows that the silence above came from the two titles and
    // not from a dead controller.
    f.clickTitle("COD");
    EXPECT_EQ(handled, 1);
}

TEST(TRyGridTitleOrder, ClearOrderGoesBackToTheNaturalOrder)
{
    for (const Dataset::Kind kind : {Dataset::Kind::Client, Dataset::Kind::Query}) {
        GridFixture f(kind);
        TRyGridTools tools(f.grid);
        // Two clicks leave a descending order, so clearing is tested from the state that differs
        // most between the two kinds.
        f.clickTitle("NOME");
        f.clickTitle("NOME");
        tools.ClearOrder();
        EXPECT_EQ(f.ds.IndexFieldNames(), QString());
        EXPECT_EQ(tools.titleOrderController().titleImage(s("NOME")), -1);
        EXPECT_EQ(f.indicator().first, -1);
        EXPECT_EQ(f.values("COD"), (QStringList{s("1"), s("2"), s("3"), s("4")}));
        // After clearing, the next click is a first click again.
        f.clickTitle("NOME");
        EXPECT_EQ(f.ds.IndexFieldNames(), s("NOME"));
    }
}

TEST(TRyGridTitleOrder, AGridOverAnotherModelIsRefused)
{
    QTableView grid;
    QStandardItemModel model;
    grid.setModel(&model);
    try {
        // The check happens in the constructor, and the message names the class of the model
        // found. FAIL is reached only if nothing was thrown.
        TRyGridTools tools(&grid);
        FAIL() << "accepted";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  s("DataSet da classe \"QStandardItemModel\" não é compatível com RyGridTools"));
    }
    // A grid with no model at all is refused as well.
    QTableView empty;
    EXPECT_THROW(TRyGridTitleOrderController{&empty}, Error);
}

TEST(TRyGridTools, RemoveColumnsByFieldNameInAnyCase)
{
    GridFixture f;
    TRyGridTools tools(f.grid);
    // The count is taken beforehand so the check does not depend on how many columns the fixture
    // has.
    const int columns = f.model.columnCount();
    // Two of the names match in another case and the third matches nothing, which is passed over
    // without an error.
    tools.RemoveColumns({s("valor"), s("Marca"), s("NAO_EXISTE")});
    EXPECT_EQ(f.model.columnCount(), columns - 2);
    EXPECT_EQ(f.column("VALOR"), -1);
    EXPECT_EQ(f.column("MARCA"), -1);
    // NOME keeps index 1 because both removed columns stood to its right.
    EXPECT_EQ(f.column("NOME"), 1);
    EXPECT_FALSE(f.ds.ControlsDisabled());
}

TEST(TRyGridSelection, ShortcutsMarkAllButTheIgnoredRecordsAndKeepTheCurrentOne)
{
    GridFixture f;
    TRyGridTools tools(f.grid);
    // The ignore list is an operator followed by FIELD=value conditions separated by semicolons.
    // With OR, records 2 (F) and 3 (C) are skipped and keep their own N and S through all the
    // shortcuts below.
    tools.CreateSelectionController(s("SELECIONADO"), f.all, f.invert, f.none,
                                    {s("OR"), s("SITUACAO=F;SITUACAO=C")});
    // Starts away from both ends so that a cursor left at the first or last record would be
    // noticed.
    f.ds.SetRecNo(3);
    QTest::keyClick(f.grid, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(f.values("SELECIONADO"), (QStringList{s("S"), s("N"), s("S"), s("S")}));
    EXPECT_EQ(f.ds.RecNo(), 3);
    EXPECT_FALSE(f.ds.ControlsDisabled());

    QTest::keyClick(f.grid, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(f.values("SELECIONADO"), (QStringList{s("N"), s("N"), s("S"), s("N")}));
    // Shift held with Ctrl does not stop the shortcut. Inverting N, N, S, N gives S, N, S, S
    // because records 2 and 3 are still skipped.
    QTest::keyClick(f.grid, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.values("SELECIONADO"), (QStringList{s("S"), s("N"), s("S"), s("S")}));
    QTest::keyClick(f.grid, Qt::Key_D); // no Ctrl: not a shortcut
    EXPECT_EQ(f.values("SELECIONADO"), (QStringList{s("S"), s("N"), s("S"), s("S")}));
    EXPECT_EQ(f.ds.RecNo(), 3);
}

TEST(TRyGridSelection, IgnoreConditionsAndOperator)
{
    struct Case {
        QStringList conditions;
        QStringList expected;
    };
    // Each list shows SELECIONADO after marking all, starting from N, N, S, N. A skipped record
    // keeps its start value: SITUACAO=A with NOME=Diana under AND matches only record 4, giving S,
    // S, S, N. The operator is read in any case, and may be blank with a single condition:
    // SITUACAO=A then skips records 1 and 4.
    const Case cases[] = {
        {{}, {s("S"), s("S"), s("S"), s("S")}},
        {{s("or"), s("SITUACAO=F;SITUACAO=C")}, {s("S"), s("N"), s("S"), s("S")}},
        // every condition must hold: no record is both F and C
        {{s("AND"), s("SITUACAO=F;SITUACAO=C")}, {s("S"), s("S"), s("S"), s("S")}},
        {{s("AND"), s("SITUACAO=A;NOME=Diana")}, {s("S"), s("S"), s("S"), s("N")}},
        {{QString(), s("SITUACAO=A")}, {s("N"), s("S"), s("S"), s("N")}},
        {{s("OR"), s("NOME=diana")}, {s("S"), s("S"), s("S"), s("S")}}, // values match exactly
    };
    for (const Case &c : cases) {
        GridFixture f;
        TRyGridSelectionController selection(f.grid, s("SELECIONADO"), f.all, f.invert, f.none,
                                             c.conditions);
        // Called directly, so the outcome depends on the conditions alone and not on key or label
        // handling.
        selection.SelectAll();
        EXPECT_EQ(f.values("SELECIONADO"), c.expected) << c.conditions.join(u'|').toStdString();
    }
}

TEST(TRyGridSelection, BooleanColumnThroughTheLabels)
{
    GridFixture f;
    TRyGridSelectionController selection(f.grid, s("MARCA"), f.all, f.invert, f.none, {});
    const auto click = [](QLabel *label) { QTest::mouseClick(label, Qt::LeftButton); };
    // MARCA starts False, True, False, False, so inverting gives True, False, True, True. Boolean
    // fields read back as the texts True and False.
    click(f.invert);
    EXPECT_EQ(f.values("MARCA"), (QStringList{s("True"), s("False"), s("True"), s("True")}));
    click(f.none);
    EXPECT_EQ(f.values("MARCA"), (QStringList{s("False"), s("False"), s("False"), s("False")}));
    click(f.all);
    EXPECT_EQ(f.values("MARCA"), (QStringList{s("True"), s("True"), s("True"), s("True")}));
}

TEST(TRyGridSelection, TheGridHandlesItsKeysFirstAndOnce)
{
    GridFixture f;
    TRyGridSelectionController selection(f.grid, s("SELECIONADO"), f.all, f.invert, f.none, {});
    // Gives the grid a current cell, so that Down has a row to move from.
    f.grid->setCurrentIndex(f.model.index(0, 0));
    QTest::keyClick(f.grid, Qt::Key_Down);
    EXPECT_EQ(f.grid->currentIndex().row(), 1);
    // The grid used the key for navigation, so it must not travel on to the window as well.
    EXPECT_FALSE(f.window.keysSeen.contains(Qt::Key_Down));
    // The grid leaves Ctrl+M to its window, which sees it once; the shortcut still runs.
    QTest::keyClick(f.grid, Qt::Key_M, Qt::ControlModifier);
    // A count of one shows that the controller neither swallows the key nor causes it to be
    // delivered twice.
    EXPECT_EQ(f.window.keysSeen.count(Qt::Key_M), 1);
    EXPECT_EQ(f.values("SELECIONADO"), (QStringList{s("S"), s("S"), s("S"), s("S")}));
}

TEST(TRyGridSelection, LabelsAreSetUpAndArrangedOnTheLeftmostLine)
{
    GridFixture f;
    // Each label starts on a different line, with all rightmost and invert leftmost, so both the
    // shared line and the left-to-right order have to be worked out from these positions.
    f.all->setGeometry(300, 10, 40, 20);
    f.invert->setGeometry(10, 40, 40, 20);
    f.none->setGeometry(150, 70, 40, 20);
    TRyGridSelectionController selection(f.grid, s("SELECIONADO"), f.all, f.invert, f.none, {});

    EXPECT_EQ(f.all->text(), s("Marcar Todos"));
    EXPECT_EQ(f.invert->text(), s("Inverter Seleção"));
    EXPECT_EQ(f.none->text(), s("Desmarcar Todos"));
    EXPECT_EQ(f.all->toolTip(), s("Atalho: CTRL+M "));
    EXPECT_EQ(f.invert->toolTip(), s("Atalho: CTRL+I "));
    EXPECT_EQ(f.none->toolTip(), s("Atalho: CTRL+D "));
    for (QLabel *label : {f.all, f.invert, f.none}) {
        EXPECT_TRUE(label->font().bold());
        // The captions look like links, and the colour is compared with each label's own palette
        // so the check holds under any theme.
        EXPECT_EQ(label->palette().color(QPalette::WindowText),
                  label->palette().color(QPalette::Link));
        EXPECT_EQ(label->y(), 40);
    }
    // Left to right as they were: invert (stays), none, all.
    EXPECT_EQ(f.invert->pos(), QPoint(10, 40));
    // Neighbours are placed 5 pixels apart, measured from the new width of the label before them.
    EXPECT_EQ(f.none->x(), f.invert->x() + f.invert->width() + 5);
    EXPECT_EQ(f.all->x(), f.none->x() + f.none->width() + 5);
    EXPECT_GE(f.none->width(), f.none->sizeHint().width()); // sized to the caption

    // The event is sent straight to the label, so the test does not depend on where the real mouse
    // pointer is.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(f.all, &enter);
    EXPECT_TRUE(f.all->font().underline());
    EXPECT_TRUE(f.all->font().bold());
    EXPECT_EQ(f.all->cursor().shape(), Qt::PointingHandCursor);
    // Leaving must take off the underline and the hand cursor but keep the bold set at
    // construction.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f.all, &leave);
    EXPECT_FALSE(f.all->font().underline());
    EXPECT_TRUE(f.all->font().bold());
    EXPECT_EQ(f.all->cursor().shape(), Qt::ArrowCursor);
}

TEST(TRyGridSelection, DisabledControllerIgnoresLabelsAndShortcuts)
{
    GridFixture f;
    TRyGridSelectionController selection(f.grid, s("SELECIONADO"), f.all, f.invert, f.none, {});
    // Disabling reaches the labels too, and enabling again below restores both them and the
    // shortcuts.
    selection.SetEnabled(false);
    EXPECT_FALSE(f.all->isEnabled());
    QTest::keyClick(f.grid, Qt::Key_M, Qt::ControlModifier);
    f.all->setEnabled(true); // even a label enabled by the window does nothing now
    QTest::mouseClick(f.all, Qt::LeftButton);
    // These are the fixture's starting values, so neither the key nor the click wrote anything.
    EXPECT_EQ(f.values("SELECIONADO"), (QStringList{s("N"), s("N"), s("S"), s("N")}));

    selection.SetEnabled(true);
    EXPECT_TRUE(f.none->isEnabled());
    QTest::keyClick(f.grid, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(f.values("SELECIONADO"), (QStringList{s("S"), s("S"), s("S"), s("S")}));
    QTest::mouseClick(f.none, Qt::LeftButton);
    EXPECT_EQ(f.values("SELECIONADO"), (QStringList{s("N"), s("N"), s("N"), s("N")}));
}

TEST(TRyGridSelection, AFailedPostLeavesTheCurrentRecordAndControlsAsTheyWere)
{
    GridFixture f;
    TRyGridSelectionController selection(f.grid, s("SELECIONADO"), f.all, f.invert, f.none, {});
    // The current record is neither the first nor the one that fails, so its return can be told
    // apart from a cursor left where the walk stopped.
    f.ds.SetRecNo(2);
    // Stops the walk at the third record. That record is already S, so the error also shows that
    // marked records are posted again.
    f.ds.BeforePost = [](Dataset &d) {
        if (d.FieldByName(s("COD")).AsInteger() == 3)
            throw Error(s("Registro bloqueado."));
    };
    EXPECT_THROW(selection.SelectAll(), Error);
    f.ds.BeforePost = nullptr;
    EXPECT_EQ(f.ds.RecNo(), 2);
    // The edit that failed to post must not stay open, or the dataset would be left out of Browse.
    EXPECT_EQ(f.ds.State(), db::DatasetState::Browse);
    EXPECT_FALSE(f.ds.ControlsDisabled());
    // Records posted before the error keep their new value and record 4 is never reached: S, S
    // from the walk, S as it was, N untouched. There is no rollback.
    EXPECT_EQ(f.values("SELECIONADO"), (QStringList{s("S"), s("S"), s("S"), s("N")}));
}

TEST(TRyGridSelection, ValidateParametersReportsEveryProblemInOneBox)
{
    const QString prefix = s("Há problemas de parametrização no Controlador de seleção da grid ");
    const QString noGrid = s(" - A Grid não foi informada adequadamente");
    // This text and the next differ only in the spelling of DataSet, and both are expected for a
    // grid without a dataset. With no grid at all, just the second accompanies the grid message.
    const QString noDataSet = s(" - A Grid não possui um DataSet vinculado a ela");
    const QString noDataset = s(" - A Grid não possui um Dataset vinculado a ela");
    const QString blankColumn = s(" - O nome da coluna de seleção não foi informado adequadamente");
    const QString selectAll =
        s(" - O componente da função \"Selecionar Todos\" não foi informado adequadamente");
    const QString invert =
        s(" - O componente da função \"Inverter seleção\" não foi informado adequadamente");
    const QString unselectAll =
        s(" - O componente da função \"Desmarcar Todos\" não foi informado adequadamente");
    const QString conditions = s(" - As condições para ignorar registros são inválidas");
    // Builds the whole expected text: the quoted grid name, then one problem per line joined with
    // CR LF and no line break at the end.
    const auto box = [&](const QString &grid, const QStringList &lines) {
        return prefix + QLatin1Char('"') + grid + s("\": \r\n") + lines.join(s("\r\n"));
    };

    GridFixture f;
    QTableView unbound;
    unbound.setObjectName(s("grdVazia"));
    // A model with no dataset, so the grid has a model and still counts as unbound.
    DatasetModel noDatasetModel;
    unbound.setModel(&noDatasetModel);
    struct Case {
        QTableView *grid;
        const char *column;
        bool labels;
        QStringList ignore;
        QString text;
    };
    // The ignore list must be empty or hold two entries: an operator alone and an operator with
    // two separate conditions are both reported. An unknown column is reported only when there is
    // a dataset to look it up in; without one, a blank name is the only column problem.
    const Case cases[] = {
        {nullptr,
         "  ",
         false,
         {s("OR")},
         box(s("<não foi possável obter o nome da grid>"),
             {noGrid, blankColumn, selectAll, invert, unselectAll, conditions})},
        {nullptr,
         "SELECIONADO",
         true,
         {},
         box(s("<não foi possável obter o nome da grid>"), {noGrid, noDataset})},
        {&unbound, "SELECIONADO", true, {}, box(s("grdVazia"), {noDataSet, noDataset})},
        {f.grid,
         "INEXISTENTE",
         true,
         {s("OR"), s("A=1"), s("B=2")},
         box(s("grdPedidos"),
             {s(" - O DataSet vinculado a Grid não possui a coluna \"INEXISTENTE\""), conditions})},
    };
    for (const Case &c : cases) {
        // A new recorder for each case, so the count of one shows that all the problems share a
        // single box.
        tarvo::testing::ScriptedMessages boxes;
        TRyGridSelectionController selection(c.grid, s(c.column), c.labels ? f.all : nullptr,
                                             c.labels ? f.invert : nullptr,
                                             c.labels ? f.none : nullptr, c.ignore);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, c.text);
        EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    }

    // A misconfigured controller hooks neither the labels nor the grid.
    tarvo::testing::ScriptedMessages boxes;
    // Invalid only through its ignore list, while the grid, column and labels are good. The empty
    // caption and unchanged values below therefore show that one problem is enough to leave
    // everything unhooked.
    TRyGridSelectionController wrong(f.grid, s("SELECIONADO"), f.all, f.invert, f.none, {s("OR")});
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(f.all->text(), QString());
    QTest::keyClick(f.grid, Qt::Key_M, Qt::ControlModifier);
    QTest::mouseClick(f.all, Qt::LeftButton);
    EXPECT_EQ(f.values("SELECIONADO"), (QStringList{s("N"), s("N"), s("S"), s("N")}));

    // A sound one shows nothing.
    TRyGridSelectionController right(f.grid, s("selecionado"), f.all, f.invert, f.none, {});
    // Still the one box from the wrong controller above. The column name is given in lower case
    // and is accepted.
    EXPECT_EQ(boxes.count(), 1);
}

TEST(TRyGraphicTools, DarkenColorWrapsEachComponent)
{
    struct Case {
        QColor color;
        int level;
        QColor expected;
    };
    // Level 0 subtracts 40 from each component and level 1 subtracts 80, modulo 256: 30 - 40 = -10
    // becomes 246, and 30 - 80 = -50 becomes 206. Other levels, such as 2 and -1, return the
    // colour unchanged.
    const Case cases[] = {
        {QColor(30, 200, 200), 0, QColor(246, 160, 160)},
        {QColor(30, 200, 200), 1, QColor(206, 120, 120)},
        {QColor(30, 200, 200), 2, QColor(30, 200, 200)},
        {QColor(30, 200, 200), -1, QColor(30, 200, 200)},
        {QColor(255, 40, 0), 0, QColor(215, 0, 216)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TRyGraphicTools::DarkenColor(c.color, c.level), c.expected) << c.level;
    // Subtracting 256 is a full turn and changes nothing, and the alpha of 128 is kept. In the
    // next check 0 - 1 wraps to 255 while 1 - 1 gives 0.
    EXPECT_EQ(TRyGraphicTools::SubtractColor(QColor(10, 20, 30, 128), 256),
              QColor(10, 20, 30, 128));
    EXPECT_EQ(TRyGraphicTools::SubtractColor(QColor(0, 0, 1), 1), QColor(255, 255, 0));
}

TEST(TRyGraphicTools, SharedImageLists)
{
    const QList<QImage> &arrows = TRyVisualComponentsContainer::GetOrderedGridImageList();
    // ASSERT and not EXPECT, because the lines below index into the list.
    ASSERT_EQ(arrows.size(), 2);
    EXPECT_FALSE(arrows[0].isNull());
    EXPECT_NE(arrows[0], arrows[1]); // ascending and descending differ
    EXPECT_EQ(&arrows, &TRyVisualComponentsContainer::GetOrderedGridImageList()); // one container

    const QList<QImage> &status = TRyVisualComponentsContainer::GetIBPTAXImageList();
    ASSERT_EQ(status.size(), 6);
    for (const QImage &image : status)
        EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_NE(status[3], status[4]);
    // The last image has the same size as the others but is transparent at its centre, so it must
    // be cleared explicitly: a new QImage has undefined pixels.
    EXPECT_EQ(status[5].pixelColor(16, 16).alpha(), 0); // cleared: blank

    GridFixture f;
    TRyGridTools tools(f.grid);
    // Compares addresses: the controller refers to the shared list and does not hold its own copy.
    EXPECT_EQ(&tools.titleOrderController().imageList(), &arrows);
}
