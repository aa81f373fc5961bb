/*
 * Tests the layout customiser end to end on small windows defined here, with message boxes
 * answered from a script. Registering a window applies the layout saved in a file; an
 * administrator can also open an editor, which works on a copy until Finish(true) carries the
 * changes to the live window and the file. Some tests write that file through the editor or a
 * manager, others as literal JSON, and then register a fresh window. Answers are queued before the
 * call that asks. Fixture is declared ahead of the windows, so its cleanup runs after they are
 * gone.
 */
#include "layout/ui/ry_focus.h"
#include "layout/ui/ry_focus_component_selection.h"
#include "layout/ui/ry_focus_layout_editor.h"
#include "layout/ui/ry_focus_object_inspector.h"

#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "layout/custom_values.h"
#include "layout/ry_focus_layout_file.h"
#include "layout/ui/widget_property_access.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace tarvo;
using namespace tarvo::layout;
using namespace tarvo::layout::ui;
using tarvo::testing::ScriptedMessages;

namespace tarvo::layout::ui::testing {

// A products window as the customiser sees it: a label over two edits placed by hand, a
// button, a combo box, a grid of five fields and a status bar.
class TfrmProdutos : public QWidget {
    Q_OBJECT

public:
    // The order of construction matters to the tests: models are reached by index, with 0 the
    // label and 5 the grid, and the tab order starts out the same way.
    explicit TfrmProdutos(QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("frmProdutos"));
        setWindowTitle(QStringLiteral("Cadastro de Produtos"));
        resize(800, 560);
        label = make<QLabel>("lblDescricao", 10, 80);
        label->setText(QStringLiteral("Descrição:"));
        descricao = make<QLineEdit>("edtDescricao", 100, 100);
        descricao->resize(300, 24);
        // This edit is built second and sits 8 pixels lower than edtDescricao (108 against 100)
        // but further left. Reading order takes the two as one row and puts edtCodigo first, while
        // tab order puts edtDescricao first.
        codigo = make<QLineEdit>("edtCodigo", 10, 108);
        codigo->resize(80, 24);
        gravar = make<QPushButton>("btnGravar", 10, 140);
        gravar->setText(QStringLiteral("Gravar"));
        // Counts the clicks that reach the handler, so a test can tell a working button (1) from
        // an inert one on the editor's copy (0).
        connect(gravar, &QPushButton::clicked, this, [this] { ++cliques; });
        tipo = make<QComboBox>("cmbTipo", 10, 170);
        tipo->addItems({QStringLiteral("Revenda"), QStringLiteral("Consumo")});
        grid = make<QTableView>("dbGridMain", 10, 200);
        grid->resize(700, 260);
        // The view does not own its model; the model is a member and lives as long as the window
        // object.
        grid->setModel(&model);
        fill();
        auto *bar = make<QStatusBar>("stbStatus", 0, 540);
        bar->resize(800, 19);
    }
    void fill()
    {
        // clear() drops the columns as well as the rows, so a refill passes through a moment with
        // no columns before the labels bring back five. Tests call fill() again to imitate a
        // dataset refresh.
        model.clear();
        model.setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"),
                                         QStringLiteral("Unidade"), QStringLiteral("Preço"),
                                         QStringLiteral("Estoque")});
        model.appendRow({new QStandardItem(QStringLiteral("10")),
                         new QStandardItem(QStringLiteral("ARROZ"))});
    }

    QLabel *label;
    QLineEdit *descricao;
    QLineEdit *codigo;
    QPushButton *gravar;
    QComboBox *tipo;
    QTableView *grid;
    QStandardItemModel model;
    int cliques = 0;

private:
    // The new control is a child of the window, which owns and deletes it. The object name is what
    // saved layouts and findChild() go by, so it must stay unique within the window.
    template <typename W> W *make(const char *name, int left, int top)
    {
        auto *widget = new W(this);
        widget->setObjectName(QLatin1String(name));
        widget->move(left, top);
        return widget;
    }
};

// Has the same controls as its base but a class name of its own, which Q_OBJECT provides; without
// the macro the meta-object would still report TfrmProdutos.
class TfrmOutra : public TfrmProdutos {
    Q_OBJECT

public:
    using TfrmProdutos::TfrmProdutos;
};

// A payment terms window with no status bar of its own.
class TfrmCPG : public QWidget {
    Q_OBJECT

public:
    TfrmCPG()
    {
        setObjectName(QStringLiteral("frmCPG"));
        // The status bar test counts on this height: 300 plus a bar of 19 gives 319.
        resize(400, 300);
    }
};

} // namespace tarvo::layout::ui::testing

using tarvo::layout::ui::testing::TfrmCPG;
using tarvo::layout::ui::testing::TfrmOutra;
using tarvo::layout::ui::testing::TfrmProdutos;

namespace {

// Declare it first in a test. Its boxes member is built before the constructor body and destroyed
// after the destructor body, so messages are still scripted during Clear().
struct Fixture {
    ScriptedMessages boxes;
    QString file = TRyFocusLayoutFile::DefaultFileName();

    Fixture()
    {
        tarvo::registerFormClass<TfrmProdutos>(QStringLiteral("TfrmProdutos"));
        // Removed at the start too, because a run that aborted would skip the destructor and leave
        // a layout for the next test to load.
        QFile::remove(file);
    }
    ~Fixture()
    {
        TRyFocus::Clear();
        QFile::remove(file);
    }
    // A products window opened as the template opens it: built, then registered.
    std::unique_ptr<TfrmProdutos> open(bool administrator)
    {
        // Registering is the step that applies a saved layout, so a test must write its file
        // before calling this.
        auto window = std::make_unique<TfrmProdutos>();
        TRyFocus::RegisterForm(*window, administrator);
        return window;
    }
    // The layout saved the editor's way: the label's caption typed and confirmed.
    void saveCaption(const QString &caption)
    {
        auto window = open(true);
        TRyFocusLayoutEditor &editor = TRyFocus::Find(*window)->editor();
        // Mode 1 is the one whose list is translation(), where captions are edited; mode 0 works
        // with editable().
        editor.Begin(1);
        editor.copyManager()->current().FindByComponent(*editor.copy()->findChild<QLabel *>());
        // Index 0 is the label because it is the first control the window builds.
        editor.copyManager()->current().children()[0]->properties().SetValueText(
            QStringLiteral("Caption"), caption);
        editor.Finish(true);
        // Unregistered while the window still exists; it is destroyed when this function returns.
        TRyFocus::UnregisterForm(*window);
    }
};

// The row of a property in one of the inspector's lists; -1 when it is not there.
int rowOf(const QTableWidget &list, const QString &name)
{
    // Column 0 holds the property names. A cell without an item gives a null pointer, hence the
    // check before text(). The result -1 passed to item() gives null as well, so a caller has to
    // know that the row is there.
    for (int row = 0; row < list.rowCount(); ++row)
        if (list.item(row, 0) && list.item(row, 0)->text() == name)
            return row;
    return -1;
}

QStringList childNames(const QList<const TRyFocusRTTIComponent *> &models)
{
    QStringList names;
    for (const TRyFocusRTTIComponent *model : models)
        names.append(model->name());
    return names;
}

} // namespace

TEST(TRyFocus, OnlyTheNineClassesRegisterAndASecondInstanceIsLeftAlone)
{
    Fixture f;
    TfrmOutra other;
    TRyFocus::RegisterForm(other, true);
    // Deriving from a class that registers is not enough: the window's own class decides.
    EXPECT_FALSE(TRyFocus::Find(other));
    auto first = f.open(false);
    ASSERT_TRUE(TRyFocus::Find(*first));
    TfrmProdutos second;
    // The second window bears the first one's name with _1 added, the same name the editor gives
    // its copy. It is refused although it asks as administrator and the first was opened by an
    // ordinary user.
    second.setObjectName(QStringLiteral("frmProdutos_1"));
    TRyFocus::RegisterForm(second, true);
    EXPECT_FALSE(TRyFocus::Find(second));
}

TEST(TRyFocus, AnOrdinaryUserGetsTheLayoutAndNoFocusItem)
{
    Fixture f;
    f.saveCaption(QStringLiteral("Produto:"));
    auto window = f.open(false);
    EXPECT_EQ(window->label->text(), QStringLiteral("Produto:"));
    TRyFocusForm *form = TRyFocus::Find(*window);
    ASSERT_TRUE(form && form->popupMenu());
    EXPECT_EQ(form->popupMenu()->objectName(), QStringLiteral("FocusPopupMenu_frmProdutos"));
    // The item exists for an ordinary user too and is merely hidden, so code may use focusItem()
    // without checking the role. An action's visibility does not depend on its window, which is
    // never shown here.
    EXPECT_FALSE(form->focusItem()->isVisible());
    auto admin = std::make_unique<TfrmProdutos>();
    admin->setObjectName(QStringLiteral("frmProdutosAdm"));
    admin->setProperty("dummy", 1);
    // The first window gives up its registration before another of the same class takes its turn.
    TRyFocus::UnregisterForm(*window);
    TRyFocus::RegisterForm(*admin, true);
    EXPECT_TRUE(TRyFocus::Find(*admin)->focusItem()->isVisible());
    EXPECT_EQ(TRyFocus::Find(*admin)->focusItem()->menu()->actions().size(), 2);
}

TEST(TRyFocus, AConflictShowsTheErrorAndClosesTheWindow)
{
    Fixture f;
    f.saveCaption(QStringLiteral("Produto:"));
    {
        // The label's Top is saved too, as it was at design time (80).
        auto window = f.open(true);
        TRyFocusForm &form = *TRyFocus::Find(*window);
        // Saves the value 90 against the design value 80. The next window is built with its label
        // at 70, so the recorded design value no longer matches and the property is in conflict.
        form.manager().current().children()[0]->properties().SetValueText(QStringLiteral("Top"),
                                                                           QStringLiteral("90"));
        form.manager().Save();
        TRyFocus::UnregisterForm(*window);
    }
    auto window = std::make_unique<TfrmProdutos>();
    window->label->move(10, 70); // the design moved since
    // Shown before registering, so that being invisible at the end can only come from a close.
    window->show();
    TRyFocus::RegisterForm(*window, false);
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    // The name follows the heading directly and ends the text, so Top is the single conflict. The
    // caption was saved as well, but its design value has not changed and it is not listed.
    EXPECT_TRUE(f.boxes.last().text.endsWith(QStringLiteral("CONFLITOS:\n\nlblDescricao.Top")))
        << f.boxes.last().text.toStdString();
    // Runs what was posted during registration, so that a close left in the event queue has taken
    // place before the check.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(window->isVisible());
}

TEST(TRyFocus, TheAdministratorAnsweringNoToTheConflictQuestionClosesTheWindow)
{
    Fixture f;
    {
        auto window = f.open(true);
        TRyFocusForm &form = *TRyFocus::Find(*window);
        form.manager().current().children()[0]->properties().SetValueText(QStringLiteral("Top"),
                                                                           QStringLiteral("90"));
        form.manager().Save();
        TRyFocus::UnregisterForm(*window);
    }
    auto window = std::make_unique<TfrmProdutos>();
    window->label->move(10, 70);
    window->show();
    // Queued ahead of RegisterForm(), which asks the question before it returns.
    f.boxes.answerNo();
    TRyFocus::RegisterForm(*window, true);
    EXPECT_TRUE(f.boxes.last().text.endsWith(
        QStringLiteral("Deseja abrir o editor para realizar o ajuste?")));
    // Refusing to adjust the layout leaves no editing session behind, and the window closes as it
    // does for an ordinary user.
    EXPECT_FALSE(TRyFocus::editing());
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(window->isVisible());
}

TEST(TRyFocus, AMalformedFileIsReportedAndTheWindowStaysOpen)
{
    Fixture f;
    QFile out(f.file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The second entry has a component name but no class name, properties or child components,
    // which the well-formed layouts in the other tests do have.
    out.write(R"j([{"version_file":1},{"component_name":"frmProdutos"}])j");
    // Closing flushes the buffered text to disk; registration reads the file through another
    // handle.
    out.close();
    auto window = std::make_unique<TfrmProdutos>();
    window->show();
    TRyFocus::RegisterForm(*window, false);
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.last().text.startsWith(
        QStringLiteral("Houve um erro no carregamento da biblioteca RyFocus.\n\nErro: ")));
    // Gives a posted close the chance to run. Unlike a conflict, an unreadable layout must not
    // cost the user the window.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(window->isVisible());
}

TEST(TRyFocus, AWindowWithoutStatusBarGetsOneNineteenPixelsHigh)
{
    Fixture f;
    TfrmCPG window;
    TRyFocus::RegisterForm(window, true);
    auto *bar = window.findChild<QStatusBar *>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->height(), 19);
    // The window grows by the height of the bar: 300 + 19 = 319. The bar starts at 300, just below
    // the old client area, so it covers none of the designed controls.
    EXPECT_EQ(window.height(), 319);
    EXPECT_EQ(bar->y(), 300);
    EXPECT_TRUE(TRyFocus::Find(window)->focusItem()->isVisible());
}

TEST(TRyFocus, SavedGridColumnsHideTheFieldsNotNamedAlsoAfterARefresh)
{
    Fixture f;
    QFile out(f.file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(R"j([{"version_file":1},{"component_name":"frmProdutos","component_class_name":"TfrmProdutos",)j"
              R"j("properties":[],"components":[{"component_name":"dbGridMain","component_class_name":"QTableView",)j"
              R"j("properties":[{"name":"GridColumns(RY)","type_kind":0,"value_type":9,"type_name":"GridColumns(RY)",)j"
              R"j("value":[{"FieldName":"C\u00f3digo","Title":"C\u00f3d.","Width":60,"Visible":true},)j"
              R"j({"FieldName":"Descri\u00e7\u00e3o","Title":"Produto","Width":220,"Visible":true}],"design_value":{}}],)j"
              R"j("components":[]}]}])j");
    out.close();
    auto window = f.open(false);
    // Reads the live grid at each call, so the same check serves before and after the refresh.
    const auto hidden = [&] {
        QList<bool> result;
        for (int column = 0; column < 5; ++column)
            result.append(window->grid->isColumnHidden(column));
        return result;
    };
    EXPECT_EQ(hidden(), (QList<bool>{false, false, true, true, true}));
    // The saved title replaces the header text in the model itself, so from here on the header no
    // longer equals the field name.
    EXPECT_EQ(window->model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Cód."));
    // The grid is the sixth control built, hence index 5.
    TRyFocusRTTIProperty *columns = TRyFocus::Find(*window)->manager().current().children()[5]
                                        ->properties().find(kGridColumns);
    ASSERT_TRUE(columns);
    // The refresh puts the original headers back and rebuilds the columns, which loses the hidden
    // state. The layout has to be applied again, and processEvents() leaves room for that to
    // happen after the model's signals.
    window->fill();
    QCoreApplication::processEvents();
    EXPECT_EQ(hidden(), (QList<bool>{false, false, true, true, true}));
    // A model built afresh from the live grid, independent of the one the manager holds.
    const TRyFocusRTTIComponent component(*window->grid, widgetPropertyAccess());
    const auto *captured = dynamic_cast<const GridColumnsValue *>(
        component.properties().find(kGridColumns)->customValue());
    ASSERT_TRUE(captured);
    ASSERT_EQ(captured->entries.size(), 5);
    // Hidden columns are captured as entries marked not visible instead of being left out: five
    // entries, two named in the file, so three hidden.
    EXPECT_EQ(std::count_if(captured->entries.begin(), captured->entries.end(),
                            [](const GridColumnEntry &e) { return !e.visible; }),
              3);
}

TEST(TRyFocus, ACraftedEventValueLeavesTheHandlersAlone)
{
    Fixture f;
    QFile out(f.file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(R"j([{"version_file":1},{"component_name":"frmProdutos","component_class_name":"TfrmProdutos",)j"
              R"j("properties":[],"components":[{"component_name":"btnGravar","component_class_name":"QPushButton",)j"
              R"j("properties":[{"name":"OnClick","type_kind":8,"value_type":3,"type_name":"TNotifyEvent",)j"
              R"j("value":{"name":"OnClick","owner_object":"","full_name":"x","kind":0,"parameters":[],)j"
              R"j("address":{"code":4198400,"data":0}},"design_value":{}}],"components":[]}]}])j");
    out.close();
    auto window = f.open(false);
    // The entry for the event is accepted without a message. The click below must still run the
    // window's own connection exactly once: 0 would mean it was cut, 2 that another was added.
    EXPECT_TRUE(f.boxes.empty());
    window->gravar->click();
    EXPECT_EQ(window->cliques, 1);
}

TEST(TRyFocusLayoutEditor, YesShowsTheCaptionOnTheLiveWindowAndSavesItNoSavesNothing)
{
    Fixture f;
    auto window = f.open(true);
    TRyFocusLayoutEditor &editor = TRyFocus::Find(*window)->editor();

    editor.Begin(1);
    auto *copyLabel = editor.copy()->findChild<QLabel *>(QStringLiteral("lblDescricao"));
    editor.selection()->Select(copyLabel);
    QTableWidget *translation = editor.inspector()->translation();
    const int caption = rowOf(*translation, QStringLiteral("Caption"));
    ASSERT_GE(caption, 0);
    // Column 1 holds the value. Changing the item's text is enough to write the property to the
    // copy, while the live window keeps its own caption.
    translation->item(caption, 1)->setText(QStringLiteral("Nada:"));
    EXPECT_EQ(copyLabel->text(), QStringLiteral("Nada:"));
    f.boxes.answerNo();
    // CloseQuery() reports the answer and Finish() acts on it. Comparing with an optional that
    // holds false makes an empty result fail, where a plain truth test would confuse the two.
    ASSERT_EQ(editor.CloseQuery(), std::optional<bool>(false));
    editor.Finish(false);
    EXPECT_EQ(window->label->text(), QStringLiteral("Descrição:"));
    EXPECT_FALSE(QFile::exists(f.file));

    editor.Begin(1);
    // Finish() ended the first session, so the label and the list are fetched again instead of
    // reusing the earlier pointers.
    editor.selection()->Select(editor.copy()->findChild<QLabel *>(QStringLiteral("lblDescricao")));
    translation = editor.inspector()->translation();
    translation->item(rowOf(*translation, QStringLiteral("Caption")), 1)
        ->setText(QStringLiteral("Produto:"));
    f.boxes.answerYes();
    ASSERT_EQ(editor.CloseQuery(), std::optional<bool>(true));
    editor.Finish(true);
    EXPECT_EQ(window->label->text(), QStringLiteral("Produto:"));
    const auto saved = TRyFocusLayoutFile::LoadComponent(f.file, QStringLiteral("frmProdutos"));
    ASSERT_TRUE(saved);
    // The window has seven named controls, and the one that differs from its design is written.
    EXPECT_EQ(saved->children().size(), 1u);
}

TEST(TRyFocusLayoutEditor, TheCopyIsInertAndListsControlsInReadingOrder)
{
    Fixture f;
    auto window = f.open(true);
    TRyFocusLayoutEditor &editor = TRyFocus::Find(*window)->editor();
    editor.Begin(0);
    EXPECT_EQ(editor.copy()->objectName(), QStringLiteral("frmProdutos_1"));
    EXPECT_TRUE(TRyFocus::editing());
    // The copy is a real TfrmProdutos, which this cast relies on, so its own click counter can be
    // read.
    auto *copy = static_cast<TfrmProdutos *>(editor.copy());
    copy->gravar->click();
    EXPECT_EQ(copy->cliques, 0);
    // By top edge: the label at 80, then the row of the two edits at 100 and 108 read from left to
    // right, then the button at 140. Comparing four names leaves the rest of the list free.
    EXPECT_EQ(childNames(TRyFocusObjectInspector::ReadingOrder(editor.copyManager()->current()))
                  .mid(0, 4),
              (QStringList{QStringLiteral("lblDescricao"), QStringLiteral("edtCodigo"),
                           QStringLiteral("edtDescricao"), QStringLiteral("btnGravar")}));
    editor.dialog()->show();
    tarvo::testing::expectFitsClerkScreens(editor.dialog(), QStringLiteral("editor_layout"));
    tarvo::testing::salvaFoto(editor.dialog()->grab().toImage(), QStringLiteral("editor_layout"));
    // The inspector: a tool window of its own beside the dialog; closing it closes the editor,
    // which asks first.
    TRyFocusObjectInspector &inspector = *editor.inspector();
    EXPECT_TRUE(inspector.isWindow());
    EXPECT_TRUE(inspector.isVisible());
    // The mask strips the window hints, so the comparison looks at the window type alone.
    EXPECT_EQ(inspector.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(inspector.windowTitle(), QStringLiteral("Propriedades"));
    EXPECT_EQ(inspector.minimumSize(), QSize(250, 100));
    EXPECT_EQ(inspector.frameGeometry().width(), 270);
    f.boxes.answerNo();
    // close() returns false when the close event is ignored, which is how the answer No shows up
    // here.
    EXPECT_FALSE(inspector.close());
    EXPECT_EQ(f.boxes.last().text, QStringLiteral("Confirma o fechamento do editor?"));
    EXPECT_TRUE(inspector.isVisible());
    EXPECT_TRUE(editor.dialog()->isVisible());
    editor.Finish(false);
    EXPECT_FALSE(TRyFocus::editing());
}

TEST(TRyFocusObjectInspector, AnEnumerationIsChosenFromItsNamesAndWritesTheCopy)
{
    Fixture f;
    auto window = f.open(true);
    TRyFocusLayoutEditor &editor = TRyFocus::Find(*window)->editor();
    editor.Begin(0);
    auto *copyLabel = editor.copy()->findChild<QLabel *>(QStringLiteral("lblDescricao"));
    editor.selection()->Select(copyLabel);
    // The dialog has not been shown, so isVisible() would be false whatever the overlay does.
    // isVisibleTo() asks whether it would appear if the copy did.
    EXPECT_TRUE(editor.selection()->overlay()->isVisibleTo(editor.copy()));
    // The combo box for a property is named cmbValor_ followed by the property's name.
    auto *pick = editor.inspector()->editable()->findChild<QComboBox *>(QStringLiteral("cmbValor_Visible"));
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->currentText(), QStringLiteral("True"));
    pick->setCurrentText(QStringLiteral("False"));
    // isHidden() reads the explicit hide flag, so it also works on widgets that were never on
    // screen.
    EXPECT_TRUE(copyLabel->isHidden());
    EXPECT_FALSE(window->label->isHidden());

    // "=" steps to the next name, Ctrl+Z goes back to the first one.
    QTableWidget *list = editor.inspector()->editable();
    for (int row = 0; row < list->rowCount(); ++row)
        if (list->item(row, 0)->text() == QStringLiteral("Visible"))
            list->setCurrentCell(row, 0);
    QKeyEvent equals(QEvent::KeyPress, Qt::Key_Equal, Qt::NoModifier, QStringLiteral("="));
    // Sent straight to the list, so neither keyboard focus nor a visible window is needed. The row
    // made current above tells the inspector which property to step.
    QCoreApplication::sendEvent(list, &equals);
    EXPECT_FALSE(copyLabel->isHidden());
    EXPECT_EQ(pick->currentText(), QStringLiteral("True"));
    pick->setCurrentText(QStringLiteral("False"));
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::sendEvent(list, &undo);
    EXPECT_FALSE(copyLabel->isHidden());

    // A letter typed into "Width" is refused, the digits are taken.
    const int width = rowOf(*list, QStringLiteral("Width"));
    ASSERT_GE(width, 0);
    editor.dialog()->show();
    list->editItem(list->item(width, 1));
    // The cell editor is created as a child of the list's viewport, so it is looked for there.
    auto *cell = list->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(cell);
    // Emptied first, or the digits typed would be added to the present width.
    cell->clear();
    // Typed key by key because input checks apply to typing; setText() on a line edit would bypass
    // a validator.
    QTest::keyClicks(cell, QStringLiteral("1a2"));
    EXPECT_EQ(cell->text(), QStringLiteral("12"));
    editor.Finish(false);
}

TEST(TRyFocusObjectInspector, EnterGoesFromTheTreeToTheListOfTheModeAndBack)
{
    Fixture f;
    auto window = f.open(true);
    TRyFocusLayoutEditor &editor = TRyFocus::Find(*window)->editor();
    for (int mode : {0, 1}) {
        editor.Begin(mode);
        editor.dialog()->show();
        TRyFocusObjectInspector &inspector = *editor.inspector();
        QTableWidget *list = mode == 0 ? inspector.editable() : inspector.translation();
        inspector.tree()->setFocus();
        QTest::keyClick(inspector.tree(), Qt::Key_Return);
        EXPECT_TRUE(list->isVisible()) << mode;
        // Asks the inspector for its own focus child. Unlike the application's focus widget, this
        // does not require the window to be active, which a test run cannot count on.
        EXPECT_EQ(inspector.focusWidget(), list) << mode;
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(inspector.focusWidget(), inspector.tree()) << mode;
        editor.Finish(false);
    }
}

TEST(WidgetPropertyAccess, TabOrderMovesTheEditAmongItsSiblings)
{
    TfrmProdutos window;
    const WidgetPropertyAccess &access = widgetPropertyAccess();
    const int codigo = access.read(*window.codigo, QStringLiteral("TabOrder")).toInt();
    const int descricao = access.read(*window.descricao, QStringLiteral("TabOrder")).toInt();
    ASSERT_LT(descricao, codigo); // built first
    // With edtDescricao at n and edtCodigo at n + 1, writing n to edtCodigo pushes edtDescricao to
    // n + 1. The write inserts and shifts; it does not leave two siblings with the same number.
    ASSERT_TRUE(access.write(*window.codigo, QStringLiteral("TabOrder"), descricao));
    EXPECT_EQ(access.read(*window.codigo, QStringLiteral("TabOrder")).toInt(), descricao);
    EXPECT_EQ(access.read(*window.descricao, QStringLiteral("TabOrder")).toInt(), descricao + 1);
    // A label takes no keyboard focus by default, so the property is not offered for it.
    EXPECT_FALSE(access.propertyNames(*window.label).contains(QStringLiteral("TabOrder")));
}

TEST(TRyFocusComponentSelection, InMouseModeTheControlUnderTheMouseIsHighlightedAndAClickSelectsIt)
{
    Fixture f;
    auto window = f.open(true);
    TRyFocusLayoutEditor &editor = TRyFocus::Find(*window)->editor();
    editor.Begin(0);
    editor.dialog()->show();
    auto *copy = static_cast<TfrmProdutos *>(editor.copy());
    TRyFocusComponentSelection &selection = *editor.selection();
    TRyFocusObjectInspector &inspector = *editor.inspector();
    inspector.mouseButton()->click();
    ASSERT_TRUE(selection.mouseMode());
    EXPECT_TRUE(inspector.mouseButton()->isChecked());

    // Moves the real cursor to the middle of a control and calls Tick() by hand, so the test need
    // not wait for the selection to look at the mouse. Returns the point in the copy's
    // coordinates.
    const auto pointAt = [&](QWidget *control) {
        const QPoint inCopy = control->mapTo(copy, control->rect().center());
        QCursor::setPos(copy->mapToGlobal(inCopy));
        selection.Tick();
        return inCopy;
    };
    pointAt(copy->codigo);
    EXPECT_EQ(selection.hovered(), copy->codigo);
    EXPECT_TRUE(selection.hoverOverlay()->isVisibleTo(copy));
    // A grid's inner viewport is the grid; the bare window is nothing.
    pointAt(copy->grid->viewport());
    EXPECT_EQ(selection.hovered(), copy->grid);
    // The point lies above the highest control, whose top is 80, so nothing but the window is
    // there.
    EXPECT_EQ(selection.ControlAt(QPoint(700, 30)), nullptr);

    // A click selects and shows the control; the copy's button runs nothing.
    const QPoint on = pointAt(copy->gravar);
    QWidget *top = copy->childAt(on);
    ASSERT_TRUE(top);
    // The click goes to whichever widget is topmost at that point, as a real one would, with the
    // position converted to that widget's coordinates. Sending it to the button directly would
    // bypass anything laid over it.
    QTest::mouseClick(top, Qt::LeftButton, {}, top->mapFrom(copy, on));
    EXPECT_EQ(selection.selected(), copy->gravar);
    ASSERT_TRUE(inspector.shown());
    EXPECT_EQ(inspector.shown()->control(), copy->gravar);
    EXPECT_EQ(copy->cliques, 0);

    // The popup menu's mouse item follows the mode; its styles shade or frame the selection over
    // the whole copy.
    QMenu *menu = selection.menu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), QStringLiteral("FocusPopupMenu_GenericPopup"));
    auto *mouseItem = menu->findChild<QAction *>(QStringLiteral("MOUSE"));
    ASSERT_TRUE(mouseItem);
    EXPECT_TRUE(mouseItem->isChecked());
    EXPECT_EQ(selection.style(), TRyFocusComponentSelection::Style::Shadow);
    auto *rect = menu->findChild<QAction *>(QStringLiteral("RECT"));
    ASSERT_TRUE(rect);
    rect->trigger();
    EXPECT_EQ(selection.style(), TRyFocusComponentSelection::Style::Rect);
    // The styles exclude one another: choosing RECT must clear the mark on SHADOW.
    EXPECT_FALSE(menu->findChild<QAction *>(QStringLiteral("SHADOW"))->isChecked());
    // The overlay spans the copy, not just the selected control, because the shadow styles darken
    // what lies beside the control.
    EXPECT_EQ(selection.overlay()->geometry(), copy->rect());
    EXPECT_TRUE(selection.overlay()->isVisibleTo(copy));

    inspector.mouseButton()->click();
    EXPECT_FALSE(selection.mouseMode());
    EXPECT_FALSE(mouseItem->isChecked());
    EXPECT_FALSE(selection.hoverOverlay()->isVisibleTo(copy));
    // childAt() skips widgets that let the mouse through. Getting the button itself means that
    // nothing left over the copy catches clicks once the mode is off.
    EXPECT_EQ(copy->childAt(on), copy->gravar);

    // "Fechar o editor" asks the close question; No keeps the editor open.
    f.boxes.answerNo();
    inspector.closeButton()->click();
    EXPECT_EQ(f.boxes.last().text, QStringLiteral("Confirma o fechamento do editor?"));
    EXPECT_TRUE(editor.dialog()->isVisible());
    editor.Finish(false);
}

TEST(TRyFocusComponentSelection, EachHighlightModeAndStyleDrawsTheSelectionItsOwnWay)
{
    using Mode = TRyFocusComponentSelection::Mode;
    using Style = TRyFocusComponentSelection::Style;
    // Beside the selected control: darkened or as it was (-1 not looked at). On it: clear
    // (CANVAS) or lightened by the shape (SHAPE). Its left edge: red with a solid pen.
    struct Case {
        Mode mode;
        Style style;
        int besideDarkened;
        bool onItClear;
        bool framedRed;
    };
    // For example, the second row expects the surroundings as they were, the control's pixels
    // unchanged and a red edge: a bare frame with no shading.
    const Case cases[] = {
        {Mode::Canvas, Style::Shadow, 1, true, false},
        {Mode::Canvas, Style::Rect, 0, true, true},
        {Mode::Canvas, Style::ShadowRect, 1, true, true},
        {Mode::Shape, Style::Shadow, 1, false, false},
        {Mode::Shape, Style::Rect, -1, false, true},
        {Mode::Shape, Style::ShadowRect, 1, false, true},
    };
    Fixture f;
    auto window = f.open(true);
    TRyFocusLayoutEditor &editor = TRyFocus::Find(*window)->editor();
    editor.Begin(0);
    editor.dialog()->show();
    auto *copy = static_cast<TfrmProdutos *>(editor.copy());
    TRyFocusComponentSelection &selection = *editor.selection();
    EXPECT_EQ(selection.mode(), Mode::Shape);
    selection.Select(copy->label);
    // Hidden for the reference picture, so that plain shows the copy without a highlight. Choosing
    // the mode and style in the loop has to bring the overlay back.
    selection.overlay()->hide();
    const QImage plain = copy->grab().toImage();
    const QRect on(copy->label->mapTo(copy, QPoint(0, 0)), copy->label->size());
    const QPoint beside(700, 30);
    const QPoint inside = on.center();
    // On the left border at half height, where a frame passes but a shadow alone leaves no red.
    const QPoint edge(on.left(), on.center().y());
    const auto grey = [](QRgb c) { return qGray(c); };
    for (const Case &c : cases) {
        const char *item = c.mode == Mode::Canvas ? "CANVAS" : "SHAPE";
        // Consecutive rows trigger the same item again, and it is expected to be checked each
        // time, so a repeated choice must not switch it off.
        selection.menu()->findChild<QAction *>(QLatin1String(item))->trigger();
        selection.ApplyStyle(c.style);
        const QImage drawn = copy->grab().toImage();
        const QString name = QStringLiteral("destaque_%1_%2").arg(QLatin1String(item)).arg(int(c.style));
        SCOPED_TRACE(name.toStdString());
        tarvo::testing::salvaFoto(drawn, name);
        EXPECT_EQ(selection.mode(), c.mode);
        EXPECT_TRUE(selection.menu()->findChild<QAction *>(QLatin1String(item))->isChecked());
        if (c.besideDarkened >= 0) {
            // Darker has to mean by more than 20 grey levels: a pixel of 240 must fall below 220.
            // Smaller differences count as unchanged.
            EXPECT_EQ(grey(drawn.pixel(beside)) < grey(plain.pixel(beside)) - 20,
                      c.besideDarkened == 1);
        }
        if (c.onItClear)
            EXPECT_EQ(drawn.pixel(inside), plain.pixel(inside));
        else
            EXPECT_GT(grey(drawn.pixel(inside)), grey(plain.pixel(inside)));
        // A grey pixel has equal red and green, a difference of 0, while pure red gives 255. The
        // limit of 40 still recognises a red that is blended with what lies beneath.
        const QColor frame(drawn.pixel(edge));
        EXPECT_EQ(frame.red() - frame.green() > 40, c.framedRed);
    }
    editor.Finish(false);
}

TEST(TRyFocusComponentSelection, InMouseModeASelectionIsIgnoredWhileTheMouseMovesOverTheCopy)
{
    Fixture f;
    auto window = f.open(true);
    TRyFocusLayoutEditor &editor = TRyFocus::Find(*window)->editor();
    editor.Begin(0);
    editor.dialog()->show();
    auto *copy = static_cast<TfrmProdutos *>(editor.copy());
    TRyFocusComponentSelection &selection = *editor.selection();
    selection.ToggleMouseMode();
    const auto mouseAt = [&](QWidget *control) {
        QCursor::setPos(copy->mapToGlobal(control->mapTo(copy, control->rect().center())));
    };
    mouseAt(copy->codigo);
    selection.Tick();
    mouseAt(copy->gravar); // moved, not yet looked at
    // The last Tick() saw the cursor over edtCodigo and it is now over btnGravar. The selection
    // takes this as a mouse on the move and refuses the request.
    selection.Select(copy->label);
    EXPECT_NE(selection.selected(), copy->label);
    // Brings the remembered position up to date; the cursor then stays put and the same request is
    // accepted.
    selection.Tick();
    selection.Select(copy->label);
    EXPECT_EQ(selection.selected(), copy->label);
    // A control not of the copy is never selected.
    selection.Select(window->descricao);
    // The refused request leaves the previous selection in place instead of clearing it.
    EXPECT_EQ(selection.selected(), copy->label);
    // Out of mouse mode the tree's requests are taken whatever the mouse does.
    selection.ToggleMouseMode();
    mouseAt(copy->codigo);
    selection.Select(copy->descricao);
    EXPECT_EQ(selection.selected(), copy->descricao);
    editor.Finish(false);
}

TEST(TRyFocus, AGridWithoutColumnsAtRegistrationTakesItsDesignColumnsWhenItFirstFills)
{
    Fixture f;
    auto window = std::make_unique<TfrmProdutos>();
    // Emptied before registering, as with a dataset not opened yet: there are no columns to record
    // as the design.
    window->model.clear();
    TRyFocus::RegisterForm(*window, true);
    window->fill();
    // The design columns are taken after the model has filled, so pending events must run before
    // the manager is asked.
    QCoreApplication::processEvents();
    TRyFocusConfigManager &manager = TRyFocus::Find(*window)->manager();
    const TRyFocusRTTIComponent *grid = manager.design().FindByComponent(*window->grid);
    ASSERT_TRUE(grid);
    // Looks at the value recorded as the design, not the current one. The cast gives null when
    // there is no such value, which the assertion below catches.
    const auto *design = dynamic_cast<const GridColumnsValue *>(
        grid->properties().find(kGridColumns)->designCustomValue());
    ASSERT_TRUE(design);
    ASSERT_EQ(design->entries.size(), 5);
    EXPECT_EQ(design->entries[1].title, QStringLiteral("Descrição"));
    // The window as it came: saving keeps nothing of the grid.
    manager.Reload();
    manager.Save();
    // The late columns count as design and not as a change, so no entry for the window is written
    // and loading it finds nothing.
    EXPECT_FALSE(TRyFocusLayoutFile::LoadComponent(f.file, QStringLiteral("frmProdutos")));
    TRyFocus::UnregisterForm(*window);
}

TEST(TRyFocusObjectInspector, AConflictItemSelectsItsControlAndItsPropertysRow)
{
    Fixture f;
    auto window = f.open(true);
    TRyFocusLayoutEditor &editor = TRyFocus::Find(*window)->editor();
    editor.Begin(0);
    TRyFocusObjectInspector &inspector = *editor.inspector();
    auto *button = inspector.findChild<QPushButton *>(QStringLiteral("btnConflict"));
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isEnabled());
    // A conflict is given as control name, dot, property name, the form the conflict message uses.
    // Each entry becomes one item in the button's menu.
    inspector.SetConflicts({QStringLiteral("lblDescricao.Caption")});
    EXPECT_TRUE(button->isEnabled());
    ASSERT_TRUE(button->menu());
    ASSERT_EQ(button->menu()->actions().size(), 1);
    button->menu()->actions()[0]->trigger();
    ASSERT_TRUE(inspector.shown());
    EXPECT_EQ(inspector.shown()->name(), QStringLiteral("lblDescricao"));
    // The editor was begun in mode 0, so the row is looked for in the editable list.
    QTableWidget *list = inspector.editable();
    ASSERT_GE(list->currentRow(), 0);
    EXPECT_EQ(list->item(list->currentRow(), 0)->text(), QStringLiteral("Caption"));
    // An empty list takes the conflicts away again and the button with them.
    inspector.SetConflicts({});
    EXPECT_FALSE(button->isEnabled());
    editor.Finish(false);
}

#include "ry_focus_test.moc"
