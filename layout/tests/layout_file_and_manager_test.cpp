/*
 * Drives the layout file and the configuration manager together, from a fake window to JSON on
 * disk and back. A test usually customises a window through a manager, which saves to one file in
 * a temporary folder, then checks the raw text, the parsed array or the state of another window
 * given a manager on that file. Building a manager is the step that puts a saved layout on a
 * window, so window fields that stand for the design are set before it.
 */
#include "layout/ry_focus_config_manager.h"
#include "layout/ry_focus_layout_file.h"
#include "layout/tests/layout_fixture.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tarvo::layout;
using namespace tarvo::layout::testing;

namespace {

// The folder is declared before the path because members are initialised in that order and the
// path is built from the folder. The file itself does not exist until a save or write().
struct Fixture {
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("layout_tela.json"));
    FakeAccess access;

    // A file that cannot be opened gives the same empty bytes as an empty file.
    QByteArray text() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QByteArray &bytes) const
    {
        QFile f(file);
        // ASSERT_TRUE returns from this helper alone, which must therefore return void; the
        // calling test runs on after a failure.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The window customised in the editor's way: a value typed, then saved.
    void customise(FakeWindow &w, const QString &labelCaption)
    {
        TRyFocusConfigManager manager(w.window, false, access, file);
        // Child 0 is the label, because FakeWindow creates it before the button and the tree
        // follows that order.
        manager.current().children()[0]->properties().SetValueText(QStringLiteral("Caption"),
                                                                    labelCaption);
        manager.Save();
    }
};

// An object without a name adds an empty string rather than being skipped, so the version object
// shows up as the first, empty name and positions match the array.
QStringList windowNames(const QJsonArray &array)
{
    QStringList names;
    for (const QJsonValue &v : array)
        names.append(v.toObject().value(QStringLiteral("component_name")).toString());
    return names;
}

} // namespace

TEST(RyFocusLayoutFile, FirstSaveSecondWindowAndResaveKeepTheOrder)
{
    Fixture f;
    FakeWindow one;
    f.customise(one, QStringLiteral("Nome do cliente:"));
    // QJsonObject keeps its keys sorted, which is why the class name comes before the component
    // name in the expected text.
    EXPECT_TRUE(f.text().startsWith(R"([{"version_file":1},{"component_class_name":"FakeControl")"));
    EXPECT_TRUE(f.text().endsWith("}]\n"));

    FakeWindow two;
    two.window.setObjectName(QStringLiteral("frmOutra"));
    f.customise(two, QStringLiteral("Outro:"));
    // Saving the first window again after the second must replace its entry where it stands. An
    // entry removed and appended would give frmOutra, frmTeste and fail the comparison below.
    f.customise(one, QStringLiteral("Razão social:"));
    const QJsonArray array = *TRyFocusLayoutFile::ReadArray(f.file);
    EXPECT_EQ(windowNames(array),
              (QStringList{QString(), QStringLiteral("frmTeste"), QStringLiteral("frmOutra")}));
    // Written as ASCII, the accent escaped, and read back whole.
    EXPECT_TRUE(f.text().contains("Raz\\u00e3o social:"));
    // The window's name is matched without regard to case: FRMTESTE finds the entry saved as
    // frmTeste.
    const auto saved = TRyFocusLayoutFile::LoadComponent(f.file, QStringLiteral("FRMTESTE"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->children()[0]->properties().find(QStringLiteral("Caption"))->displayText(),
              QStringLiteral("Razão social:"));
}

TEST(RyFocusLayoutFile, MissingEmptyVersionOnlyAndOldCodePageFiles)
{
    Fixture f;
    // Having nothing saved is a normal result and not an error: a missing file, a blank one and
    // one holding just the version object give an empty result without throwing.
    EXPECT_FALSE(TRyFocusLayoutFile::LoadComponent(f.file, QStringLiteral("frmTeste")));
    f.write("  \n");
    EXPECT_FALSE(TRyFocusLayoutFile::ReadArray(f.file));
    f.write(R"([{"version_file":1}])");
    EXPECT_FALSE(TRyFocusLayoutFile::LoadComponent(f.file, QStringLiteral("frmTeste")));
    // In this code page the accented letters of "Descrição" are the single bytes E7 and E3, which
    // do not form valid UTF-8, so the text comes back right only if the reader falls back to the
    // code page.
    f.write(tarvo::toCp1252(QStringLiteral(
        R"([{"version_file":1},{"component_name":"frmTeste","component_class_name":"FakeControl",)"
        R"("properties":[{"name":"Caption","type_kind":10,"value_type":6,"type_name":"TCaption",)"
        R"("value":"Descrição","design_value":"Nome"}],"components":[]}])")));
    const auto saved = TRyFocusLayoutFile::LoadComponent(f.file, QStringLiteral("frmteste"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->properties().item(0)->displayText(), QStringLiteral("Descrição"));
}

TEST(RyFocusLayoutFile, MalformedFilesAreRefused)
{
    Fixture f;
    // In order: broken JSON, an object where the array belongs, a number among the entries, an
    // entry without its components, and a number among the properties. Unlike an absent file,
    // these must throw, so damage is not taken for "nothing saved".
    const char *const refused[] = {
        "{",
        R"({"component_name":"frmTeste"})",
        R"([1,{"component_name":"frmTeste"}])",
        R"([{"component_name":"frmTeste","component_class_name":"X","properties":[]}])",
        R"([{"component_name":"frmTeste","component_class_name":"X","properties":[3],"components":[]}])",
    };
    for (const char *text : refused) {
        f.write(text);
        EXPECT_THROW(TRyFocusLayoutFile::LoadComponent(f.file, QStringLiteral("frmTeste")),
                     tarvo::Error)
            << text;
    }
}

TEST(RyFocusLayoutFile, AFailedWriteLeavesTheOldFileWhole)
{
    Fixture f;
    FakeWindow w;
    f.customise(w, QStringLiteral("Primeiro:"));
    const QByteArray before = f.text();
    // A directory now holds the name of the temporary file, so the second save cannot create it
    // and must throw. A save that wrote straight into the layout file would not notice the
    // directory, and the old bytes would be lost.
    ASSERT_TRUE(QDir(f.folder.path()).mkdir(QStringLiteral("layout_tela.json.tmp")));
    EXPECT_THROW(f.customise(w, QStringLiteral("Segundo:")), tarvo::Error);
    EXPECT_EQ(f.text(), before);
}

TEST(RyFocusConfigManager, SavedLayoutAppliesToControlsNeverToTheWindowsOwnCaption)
{
    Fixture f;
    // The design values equal the fixture's own captions, "Cadastro" and "Nome:", so no conflict
    // arises. The event entry has to be accepted without disturbing the properties beside it.
    f.write(R"([{"version_file":1},{"component_name":"frmTeste","component_class_name":"FakeControl",)"
            R"("properties":[{"name":"Caption","type_kind":10,"value_type":6,"type_name":"TCaption",)"
            R"("value":"Outro título","design_value":"Cadastro"}],"components":[)"
            R"({"component_name":"lblNome","component_class_name":"FakeControl","properties":[)"
            R"({"name":"Caption","type_kind":10,"value_type":6,"type_name":"TCaption",)"
            R"("value":"Cliente:","design_value":"Nome:"},)"
            R"({"name":"OnClick","type_kind":8,"value_type":3,"type_name":"TNotifyEvent",)"
            R"("value":{"name":"OnClick","address":{"code":1,"data":2}}}],"components":[]}]}])");
    FakeWindow w;
    TRyFocusConfigManager manager(w.window, false, f.access, f.file);
    // The file holds "Outro título" for the window itself, yet its caption stays as designed,
    // while the label in the same entry takes its saved text.
    EXPECT_EQ(w.window.text, QStringLiteral("Cadastro"));
    EXPECT_EQ(w.label->text, QStringLiteral("Cliente:"));
    EXPECT_TRUE(manager.conflicts().isEmpty());
    manager.RestoreDesign();
    EXPECT_EQ(w.label->text, QStringLiteral("Nome:"));
}

TEST(RyFocusConfigManager, ConflictsAreDesignChangesOfSavedProperties)
{
    Fixture f;
    {
        FakeWindow w;
        TRyFocusConfigManager manager(w.window, false, f.access, f.file);
        // Saved against the design: button Top 4 to 20, button Left 10 to 30, label Top 80 to 90.
        auto &button = *manager.current().children()[1];
        button.properties().find(QStringLiteral("Top"))->SetAsInteger(20);
        button.properties().find(QStringLiteral("Left"))->SetAsInteger(30);
        manager.current().children()[0]->properties().find(QStringLiteral("Top"))->SetAsInteger(90);
        manager.Save();
    }
    // Each case is a later design of the window. A conflict needs a saved property whose design
    // value has since moved: Top 8 against the recorded 4 is one. The tool button's Left is the
    // exception, as 55 against 10 reports nothing.
    struct Case {
        const char *what;
        int buttonTop, buttonLeft, labelTop;
        QStringList conflicts;
    } const cases[] = {
        {"unchanged design", 4, 10, 80, {}},
        {"button Left moved", 4, 55, 80, {}},
        {"button Top moved", 8, 10, 80, {QStringLiteral("btnNovo.Top")}},
        {"label Top moved", 4, 10, 70, {QStringLiteral("lblNome.Top")}},
    };
    for (const Case &c : cases) {
        // A new window for each case, since the manager of the case before has already put the
        // saved layout on its own.
        FakeWindow w;
        w.button->top = c.buttonTop;
        w.button->left = c.buttonLeft;
        w.label->top = c.labelTop;
        TRyFocusConfigManager manager(w.window, false, f.access, f.file);
        EXPECT_EQ(manager.conflicts(), c.conflicts) << c.what;
    }
}

TEST(RyFocusConfigManager, SavingTheDesignAgainRemovesTheEntry)
{
    Fixture f;
    FakeWindow w;
    f.customise(w, QStringLiteral("Cliente:"));
    FakeWindow other;
    other.window.setObjectName(QStringLiteral("frmOutra"));
    f.customise(other, QStringLiteral("Outro:"));
    {
        TRyFocusConfigManager manager(w.window, false, f.access, f.file);
        EXPECT_EQ(w.label->text, QStringLiteral("Cliente:"));
        // Back at the design text the window differs in nothing, so saving drops its whole entry
        // instead of storing an empty one. The version object and the other window's entry stay.
        manager.current().children()[0]->properties().SetValueText(QStringLiteral("Caption"),
                                                                    QStringLiteral("Nome:"));
        manager.Save();
    }
    EXPECT_EQ(windowNames(*TRyFocusLayoutFile::ReadArray(f.file)),
              (QStringList{QString(), QStringLiteral("frmOutra")}));
}

TEST(RyFocusConfigManager, TheEditorCopyTakesTheLiveStateAndGivesBackOnlyChanges)
{
    Fixture f;
    FakeWindow live;
    f.customise(live, QStringLiteral("Cliente:"));
    TRyFocusConfigManager liveManager(live.window, false, f.access, f.file);
    FakeWindow copy;
    copy.window.setObjectName(QStringLiteral("frmTeste_1"));
    TRyFocusConfigManager copyManager(copy.window, true, f.access, f.file);
    // The copy starts from the design even though a layout is saved for frmTeste; the live state
    // reaches it through the merge that follows.
    EXPECT_EQ(copy.label->text, QStringLiteral("Nome:"));
    copyManager.MergeFrom(liveManager, false);
    EXPECT_EQ(copy.label->text, QStringLiteral("Cliente:"));

    copyManager.current().children()[1]->properties().SetValueText(QStringLiteral("Hint"),
                                                                    QStringLiteral("Novo registro"));
    // The way back carries the changed hint and leaves the live label's earlier customisation
    // alone.
    liveManager.MergeFrom(copyManager, true);
    EXPECT_EQ(live.button->toolTip, QStringLiteral("Novo registro"));
    EXPECT_EQ(live.label->text, QStringLiteral("Cliente:"));
    liveManager.Save();
    liveManager.Reload();
    const auto saved = TRyFocusLayoutFile::LoadComponent(f.file, QStringLiteral("frmTeste"));
    ASSERT_TRUE(saved);
    // After the save both controls are in the entry: the label customised at the start and the
    // button changed in the copy.
    EXPECT_EQ(saved->children().size(), 2u);
}
