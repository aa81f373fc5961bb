/*
 * Checks how single properties and whole component trees are captured from live controls,
 * converted from text and numbers, and carried through JSON. A property built on a control writes
 * accepted values straight through to it, so the tests read the control's own fields as well as
 * the property. One built from JSON has no control and is judged by its values alone. The
 * component test at the end shows which changes count for a tree.
 */
#include "layout/ry_focus_rtti_component.h"
#include "layout/tests/layout_fixture.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace tarvo::layout;
using namespace tarvo::layout::testing;

namespace {

// Each property() call captures afresh, so the state it later counts as unchanged is the control's
// state at that call.
struct Fixture {
    FakeControl control{QStringLiteral("edtNome")};
    FakeAccess access;
    TRyFocusRTTIProperty property(const char *name)
    {
        return TRyFocusRTTIProperty(&control, QLatin1String(name), access);
    }
};

} // namespace

TEST(RyFocusRttiProperty, CapturesKindsAndTypeKindsFromTheControl)
{
    Fixture f;
    // The kinds follow the file's vocabulary and not Qt's: a bool is an enumeration called
    // Boolean, and two QString properties get different type names, TCaption and string, according
    // to the property.
    struct Case {
        const char *name;
        ValueKind kind;
        int typeKind;
        const char *typeName;
    } const cases[] = {
        {"Caption", ValueKind::Text, type_kind::LongString, "TCaption"},
        {"Hint", ValueKind::Text, type_kind::LongString, "string"},
        {"Visible", ValueKind::Enumeration, type_kind::Enumeration, "Boolean"},
        {"Top", ValueKind::Integer, type_kind::Integer, "int"},
        {"Ratio", ValueKind::Float, type_kind::Float, "double"},
        {"Align", ValueKind::Enumeration, type_kind::Enumeration, "TAlign"},
        {"Anchors", ValueKind::Set, type_kind::Set, "Anchors"},
    };
    for (const Case &c : cases) {
        TRyFocusRTTIProperty p = f.property(c.name);
        EXPECT_EQ(p.kind(), c.kind) << c.name;
        EXPECT_EQ(p.typeKind(), c.typeKind) << c.name;
        EXPECT_EQ(p.typeName(), QLatin1String(c.typeName)) << c.name;
        EXPECT_FALSE(p.changed()) << c.name;
    }
    EXPECT_EQ(f.property("Visible").displayText(), QStringLiteral("True"));
    EXPECT_EQ(f.property("Anchors").displayText(), QStringLiteral("akLeft,akTop"));
}

TEST(RyFocusRttiProperty, TextsAndNumbersConvertAsTheInspectorTypesThem)
{
    Fixture f;
    TRyFocusRTTIProperty top = f.property("Top");
    // A text that is not wholly a number is refused and the old value kept; "12a" does not become
    // 12.
    top.SetAsText(QStringLiteral("12a"));
    EXPECT_EQ(f.control.top, 0);
    top.SetAsText(QStringLiteral("37"));
    EXPECT_EQ(f.control.top, 37);
    EXPECT_TRUE(top.changed());
    // The fraction is cut off, not rounded: 7.9 gives 7.
    top.SetAsFloat(7.9);
    EXPECT_EQ(f.control.top, 7);

    TRyFocusRTTIProperty align = f.property("Align");
    // Enumeration names are matched without regard to case but shown in the declared spelling. An
    // unknown name, as below, leaves the value as it was.
    align.SetAsText(QStringLiteral("altop"));
    EXPECT_EQ(align.displayText(), QStringLiteral("alTop"));
    EXPECT_EQ(f.control.align, FakeControl::alTop);
    align.SetAsText(QStringLiteral("alNowhere"));
    EXPECT_EQ(f.control.align, FakeControl::alTop);

    TRyFocusRTTIProperty anchors = f.property("Anchors");
    // One unknown name refuses the whole set, so akLeft is not taken on its own and the default
    // akLeft,akTop stays. An accepted text replaces the set rather than adding to it: the next one
    // leaves 4 + 8 = 12.
    anchors.SetAsText(QStringLiteral("akLeft,akMiddle"));
    EXPECT_EQ(anchors.displayText(), QStringLiteral("akLeft,akTop"));
    anchors.SetAsText(QStringLiteral("akRight,akBottom"));
    EXPECT_EQ(f.control.anchors, FakeControl::Anchors(FakeControl::akRight | FakeControl::akBottom));

    TRyFocusRTTIProperty ratio = f.property("Ratio");
    // The decimal comma is used both for typing and for display.
    ratio.SetAsText(QStringLiteral("1,5"));
    EXPECT_DOUBLE_EQ(f.control.ratio, 1.5);
    EXPECT_EQ(ratio.displayText(), QStringLiteral("1,5"));
    // Unlike an integer, a float given unreadable text becomes 0 instead of keeping its 1.5.
    ratio.SetAsText(QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(f.control.ratio, 0);
}

TEST(RyFocusRttiProperty, AnEmptyNameShowsAPointAndUndoPutsTheFirstTextBack)
{
    FakeControl unnamed{QString()};
    FakeAccess access;
    EXPECT_EQ(TRyFocusRTTIProperty(&unnamed, QStringLiteral("Name"), access).displayText(),
              QStringLiteral("."));
    unnamed.text = QStringLiteral("Antes");
    TRyFocusRTTIProperty caption(&unnamed, QStringLiteral("Caption"), access);
    caption.SetAsText(QStringLiteral("Depois"));
    // Undo returns to the text found when the property was built, so "Antes" has to be set before
    // that.
    caption.Undo();
    EXPECT_EQ(unnamed.text, QStringLiteral("Antes"));
}

TEST(RyFocusRttiProperty, AFloatDesignValueIsWrittenAsPointTextAndReadBack)
{
    Fixture f;
    f.control.ratio = 1.5;
    TRyFocusRTTIProperty ratio = f.property("Ratio");
    const QJsonObject json = ratio.ToJSON();
    // The file uses a decimal point where the display uses a comma, and both values are written as
    // strings.
    EXPECT_EQ(json.value(QStringLiteral("design_value")).toString(), QStringLiteral("1.5"));
    EXPECT_EQ(json.value(QStringLiteral("value")).toString(), QStringLiteral("1.5"));
    const auto back = TRyFocusRTTIProperty::CreateFromJSON(json);
    EXPECT_DOUBLE_EQ(back->designValue().number, 1.5);
    EXPECT_DOUBLE_EQ(back->asFloat(), 1.5);
    QJsonObject number = json;
    // A plain JSON number is accepted as well as the string form.
    number.insert(QStringLiteral("value"), 2.25);
    EXPECT_DOUBLE_EQ(TRyFocusRTTIProperty::CreateFromJSON(number)->asFloat(), 2.25);
}

TEST(RyFocusRttiProperty, EventObjectAndInterfaceValuesAreReadAsNoValue)
{
    // The raw string needs its own delimiter because the text contains a closing parenthesis
    // followed by a quote, which would end a plain one.
    const QByteArray crafted = R"j({"name":"OnClick","type_kind":8,"value_type":3,
        "type_name":"TNotifyEvent","value":{"name":"OnClick","owner_object":"",
        "full_name":"frmTeste.OnClick(Sender: TObject)","kind":0,"parameters":[],
        "address":{"code":4198400,"data":4198500}},"design_value":{}})j";
    const auto event = TRyFocusRTTIProperty::CreateFromJSON(QJsonDocument::fromJson(crafted).object());
    EXPECT_EQ(event->kind(), ValueKind::Event);
    EXPECT_TRUE(event->readOnly());
    EXPECT_TRUE(event->displayText().isEmpty());
    // The addresses in the input are dropped on reading, so writing the property again gives no
    // value key at all.
    EXPECT_FALSE(event->ToJSON().contains(QStringLiteral("value")));
    EXPECT_FALSE(isEditableName(event->name()));
}

TEST(RyFocusRttiProperty, RefusesAPropertyObjectWithoutItsKeysOrAnUnknownCustomName)
{
    // The first four each lack one key: name, type_kind, type_name and value_type. The fifth has
    // every key but a custom name that is not known. The message check below picks it by index 4,
    // so keep it in that place.
    const char *const refused[] = {
        R"({"type_kind":1,"value_type":7,"type_name":"Integer","value":1})",
        R"({"name":"Top","value_type":7,"type_name":"Integer","value":1})",
        R"({"name":"Top","type_kind":1,"value_type":7,"value":1})",
        R"({"name":"Top","type_kind":1,"type_name":"Integer"})",
        R"j({"name":"Columns(RY)","type_kind":0,"value_type":9,"type_name":"x","value":[]})j",
    };
    for (const char *text : refused)
        EXPECT_THROW(TRyFocusRTTIProperty::CreateFromJSON(
                         QJsonDocument::fromJson(QByteArray(text)).object()),
                     tarvo::Error)
            << text;
    // The loop above has already required the throw; this block looks at the start of the message.
    try {
        TRyFocusRTTIProperty::CreateFromJSON(QJsonDocument::fromJson(QByteArray(refused[4])).object());
    } catch (const tarvo::Error &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QStringLiteral("[2]Não foi possível")));
    }
}

TEST(RyFocusRttiComponent, TreeCapturesChildrenAndCountsOnlyEditableChanges)
{
    FakeWindow w;
    FakeAccess access;
    TRyFocusRTTIComponent tree(w.window, access);
    ASSERT_EQ(tree.children().size(), 2u);
    EXPECT_EQ(tree.FindByComponent(*w.button)->name(), QStringLiteral("btnNovo"));
    EXPECT_EQ(tree.FindByComponent(*w.button)->className(), QStringLiteral("FakeToolButton"));
    EXPECT_FALSE(tree.HasChanges());
    // Ratio really changes here, from 0 to 3, but it is not among the editable names, so the tree
    // still reports no changes. The caption does count.
    tree.children()[0]->properties().find(QStringLiteral("Ratio"))->SetAsFloat(3);
    EXPECT_FALSE(tree.HasChanges());
    tree.children()[0]->properties().SetValueText(QStringLiteral("Caption"), QStringLiteral("X"));
    EXPECT_TRUE(tree.HasChanges());
    // A name made of blanks is refused just as an empty one would be useless for finding the
    // component again.
    EXPECT_THROW(TRyFocusRTTIComponent(QStringLiteral(" "), QStringLiteral("TLabel")), tarvo::Error);
}

