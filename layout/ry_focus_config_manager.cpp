/*
 * Keeps two models of one window, its design as first found and its current state, and moves
 * values between them and the layout file. Two tree walks do the work: BuildDifference collects
 * the properties that differ, and ApplyTree copies matching ones into a target. Both pair nodes by
 * normalised name, and properties by name, kind and type. Save stores only what differs from the
 * design, and RestoreDesign applies the design over the current model. The design must therefore
 * be captured before any saved value is applied.
 */
#include "layout/ry_focus_config_manager.h"

#include "layout/ry_focus_layout_file.h"

namespace tarvo::layout {

namespace {

// A window's own caption, style, position and visibility belong to the program.
bool isWindowOwnName(const QString &upperName)
{
    // The names are in capitals, so the caller must pass the name already converted to upper case.
    static const QStringList names = {QStringLiteral("CAPTION"), QStringLiteral("FORMSTYLE"),
                                      QStringLiteral("POSITION"), QStringLiteral("VISIBLE"),
                                      QStringLiteral("TOP"), QStringLiteral("LEFT")};
    return names.contains(upperName);
}

// Only the member that the kind uses is compared, and FindMatchingProperty has already made sure
// both kinds are equal. Kinds not listed, such as Custom, count as equal and so never raise a
// conflict.
bool sameDesignValue(const TRyFocusRTTIProperty &p, const TRyFocusRTTIProperty &q)
{
    const PropertyValue &a = p.designValue();
    const PropertyValue &b = q.designValue();
    switch (q.kind()) {
    case ValueKind::Class:
        return a.object == b.object;
    case ValueKind::Event:
        return a.method.fullName == b.method.fullName;
    case ValueKind::Enumeration:
        return a.enumeration.value == b.enumeration.value;
    case ValueKind::Set:
        return a.set.value == b.set.value;
    case ValueKind::Text:
        return a.text == b.text;
    case ValueKind::Integer:
        return a.integer == b.integer;
    case ValueKind::Float:
        return a.number == b.number;
    default:
        return true;
    }
}

} // namespace

// The address of access is kept, so the object must outlive the manager. An empty fileName selects
// the default file.
TRyFocusConfigManager::TRyFocusConfigManager(QObject &window, bool editorCopy,
                                             const PropertyAccess &access, QString fileName)
    : window_(&window), editorCopy_(editorCopy), access_(&access),
      fileName_(fileName.isEmpty() ? TRyFocusLayoutFile::DefaultFileName() : std::move(fileName))
{
    // This has to come before Reload: built afterwards, the design model would take the customised
    // values for the design.
    design_ = std::make_unique<TRyFocusRTTIComponent>(window, access);
    Reload();
    if (!editorCopy_) {
        conflicts_.clear();
        if (auto saved = TRyFocusLayoutFile::LoadComponent(fileName_, window.objectName()))
            CheckConflicts(*design_, *saved, conflicts_);
    }
}

TRyFocusConfigManager::~TRyFocusConfigManager()
{
    // The window may be reused: its controls go back to their design values.
    try {
        // An exception leaving a destructor would end the program, so none may pass this point.
        RestoreDesign();
    } catch (...) {
        // A control refusing its design value is left as it is.
    }
}

// Starts from the window as it stands, not from the design, so a value the file does not hold
// keeps its present state. The old model is destroyed here: references obtained from current() are
// no longer valid. Call it only while the window exists.
void TRyFocusConfigManager::Reload()
{
    current_ = std::make_unique<TRyFocusRTTIComponent>(*window_, *access_);
    if (auto saved = TRyFocusLayoutFile::LoadComponent(fileName_, window_->objectName()))
        ApplyTree(*saved, *current_, false);
}

void TRyFocusConfigManager::MergeFrom(const TRyFocusConfigManager &other, bool changedOnly)
{
    MergeComponent(*other.current_, changedOnly);
}

void TRyFocusConfigManager::MergeComponent(const TRyFocusRTTIComponent &source, bool changedOnly)
{
    // The difference carries the source's values, and the source itself is not altered. When the
    // two roots do not match in SameComponent there is no difference, so another window's model
    // changes nothing.
    if (auto difference = BuildDifference(*current_, source, changedOnly))
        ApplyTree(*difference, *current_, changedOnly);
}

void TRyFocusConfigManager::Save()
{
    // Values are compared here, not change flags, so a property altered and then set back to its
    // design value is not stored.
    auto difference = BuildDifference(*design_, *current_, false);
    if (!difference) {
        // Back to the design: the old entry would otherwise come back at the next opening.
        TRyFocusLayoutFile::RemoveComponent(fileName_, window_->objectName());
        return;
    }
    // Stores with each value the design value it replaced. CheckConflicts later compares that
    // record with the window's design, so it must be filled in before the file is written.
    CopyDesignValues(*design_, *difference);
    TRyFocusLayoutFile::SaveComponent(fileName_, *difference);
}

void TRyFocusConfigManager::RestoreDesign()
{
    // The QPointer becomes null when the window is destroyed first, and then there is nothing left
    // to restore. An editor copy is never restored.
    if (!editorCopy_ && window_ && current_)
        ApplyTree(*design_, *current_, false);
}

// Returns the entry of the list that may exchange values with the property, or nullptr. Because
// the tree walks all ask here, a name missing from EditablePropertyNames is left out of applying,
// saving and conflict checks alike.
TRyFocusRTTIProperty *TRyFocusConfigManager::FindMatchingProperty(
    const TRyFocusRTTIProperty &property, const TRyFocusRTTIPropertyList &list)
{
    const QString name = property.name().trimmed().toUpper();
    if (!EditablePropertyNames().contains(name))
        return nullptr;
    // Only the first argument is tested for belonging to the window, so the order of arguments
    // matters. CheckConflicts passes the saved property first and therefore repeats this test on
    // the design's property.
    if (property.isBound() && property.ofWindow() && isWindowOwnName(name))
        return nullptr;
    for (int i = 0; i < list.count(); ++i) {
        TRyFocusRTTIProperty *candidate = list.item(i);
        if (candidate->name().trimmed().toUpper() == name && candidate->kind() == property.kind() &&
            candidate->typeName() == property.typeName())
            return candidate;
    }
    return nullptr;
}

// Lets a bound control named "edtNome_1" match "edtNome": both give "EDTNOME". The cut is at the
// first "_1" wherever it stands, so "pnl_12" gives "PNL". An unbound model keeps its whole name.
QString TRyFocusConfigManager::NormalisedName(const TRyFocusRTTIComponent &model)
{
    QString name = model.name();
    if (model.isBound() && model.control()) {
        name = model.control()->objectName();
        const qsizetype cut = name.indexOf(QLatin1String("_1"));
        if (cut >= 0)
            name = name.left(cut);
    }
    return name.trimmed().toUpper();
}

// Looks at direct children only, and the first match wins. A child without a name matches nothing,
// so the tree walks do not descend into it.
const TRyFocusRTTIComponent *TRyFocusConfigManager::FindMatchingComponent(
    const TRyFocusRTTIComponent &model, const TRyFocusRTTIComponent &parent)
{
    const QString name = NormalisedName(model);
    if (name.isEmpty())
        return nullptr;
    for (const auto &child : parent.children())
        if (NormalisedName(*child) == name)
            return child.get();
    return nullptr;
}

bool TRyFocusConfigManager::SameComponent(const TRyFocusRTTIComponent &a,
                                          const TRyFocusRTTIComponent &b)
{
    if (NormalisedName(a) != NormalisedName(b))
        return false;
    // The classes must be exactly the same, a subclass does not match. They are compared only when
    // both models have a control; otherwise the name alone decides.
    if (a.isBound() && b.isBound() && a.control() && b.control())
        return a.control()->metaObject() == b.control()->metaObject();
    return true;
}

bool TRyFocusConfigManager::NeedsUpdate(const TRyFocusRTTIProperty &a,
                                        const TRyFocusRTTIProperty &b, bool changedOnly)
{
    // The flags alone decide in this mode, and the values are not compared.
    if (changedOnly)
        return a.changed() || b.changed();
    const PropertyValue &x = a.value();
    const PropertyValue &y = b.value();
    switch (a.kind()) {
    case ValueKind::Enumeration:
        return x.enumeration.value != y.enumeration.value;
    case ValueKind::Set:
        return x.set.value != y.set.value;
    case ValueKind::Text:
        return x.text != y.text;
    case ValueKind::Integer:
        return x.integer != y.integer;
    case ValueKind::Float:
        return x.number != y.number;
    case ValueKind::Custom:
        // Without both values there is nothing to compare: two missing ones need no update, one
        // missing does.
        if (!a.customValue() || !b.customValue())
            return a.customValue() != b.customValue();
        return !a.customValue()->sameAs(*b.customValue());
    default:
        // Objects, interfaces and handlers are never carried between controls.
        return false;
    }
}

// Driven by the target: source entries without a counterpart are ignored and no control is
// created. The two roots are taken as a pair without a check, so the caller must pass models of
// the same window.
void TRyFocusConfigManager::ApplyTree(const TRyFocusRTTIComponent &source,
                                      TRyFocusRTTIComponent &target, bool changedOnly)
{
    TRyFocusRTTIPropertyList &properties = target.properties();
    for (int i = 0; i < properties.count(); ++i) {
        TRyFocusRTTIProperty &p = *properties.item(i);
        const TRyFocusRTTIProperty *q = FindMatchingProperty(p, source.properties());
        if (q && NeedsUpdate(p, *q, changedOnly)) {
            p.CopyFrom(*q);
            // An applied value is not a user's change; with the flag left set, the next
            // changedOnly pass would pick it up again.
            p.clearChanged();
        }
    }
    for (const auto &child : target.children())
        if (const TRyFocusRTTIComponent *match = FindMatchingComponent(*child, source))
            ApplyTree(*match, *child, changedOnly);
}

// The result has the names of a and the values of b. If the caption is "OK" in a and "Confirmar"
// in b, it holds "Confirmar".
std::unique_ptr<TRyFocusRTTIComponent> TRyFocusConfigManager::BuildDifference(
    const TRyFocusRTTIComponent &a, const TRyFocusRTTIComponent &b, bool changedOnly)
{
    if (!SameComponent(a, b) || a.name().trimmed().isEmpty() || a.className().trimmed().isEmpty())
        return nullptr;
    auto difference = std::make_unique<TRyFocusRTTIComponent>(a.name(), a.className());
    const TRyFocusRTTIPropertyList &properties = a.properties();
    for (int i = 0; i < properties.count(); ++i) {
        const TRyFocusRTTIProperty &p = *properties.item(i);
        const TRyFocusRTTIProperty *q = FindMatchingProperty(p, b.properties());
        if (q && NeedsUpdate(p, *q, changedOnly)) {
            auto taken = std::make_unique<TRyFocusRTTIProperty>(p.name());
            taken->CopyFrom(*q);
            difference->properties().add(std::move(taken));
        }
    }
    for (const auto &child : a.children())
        if (const TRyFocusRTTIComponent *match = FindMatchingComponent(*child, b))
            if (auto sub = BuildDifference(*child, *match, changedOnly))
                difference->addChild(std::move(sub));
    // A node without differences of its own stays when a child has some, since it is the path to
    // that child. Empty branches vanish, and nullptr at the root means no difference at all.
    if (difference->properties().count() == 0 && difference->children().empty())
        return nullptr;
    return difference;
}

// A conflict means the design has changed since the layout was saved, not that the saved value
// differs from it. If a width was 100 in the design at saving time and is 120 now, "edtNome.Width"
// is listed.
void TRyFocusConfigManager::CheckConflicts(const TRyFocusRTTIComponent &design,
                                           const TRyFocusRTTIComponent &saved,
                                           QStringList &conflicts)
{
    const TRyFocusRTTIPropertyList &properties = saved.properties();
    for (int i = 0; i < properties.count(); ++i) {
        const TRyFocusRTTIProperty &p = *properties.item(i);
        if (p.kind() == ValueKind::Custom)
            continue;
        const TRyFocusRTTIProperty *q = FindMatchingProperty(p, design.properties());
        if (!q)
            continue;
        const QString name = q->name().toUpper();
        if (q->instance() && design.access() && design.access()->isToolBarOrButton(*q->instance()) &&
            (name == QLatin1String("LEFT") || name == QLatin1String("WIDTH")))
            continue;
        if (q->ofWindow() && isWindowOwnName(name))
            continue; // never applied, so never in conflict
        if (!sameDesignValue(p, *q))
            conflicts.append((q->instance() ? q->instance()->objectName() : design.name()) +
                             u'.' + q->name());
    }
    for (const auto &child : saved.children())
        if (const TRyFocusRTTIComponent *match = FindMatchingComponent(*child, design))
            CheckConflicts(*match, *child, conflicts);
}

void TRyFocusConfigManager::CopyDesignValues(const TRyFocusRTTIComponent &design,
                                             TRyFocusRTTIComponent &difference)
{
    TRyFocusRTTIPropertyList &properties = difference.properties();
    for (int i = 0; i < properties.count(); ++i) {
        TRyFocusRTTIProperty &p = *properties.item(i);
        if (const TRyFocusRTTIProperty *q = FindMatchingProperty(p, design.properties()))
            p.CopyDesignFrom(*q);
    }
    // Follows the difference, so only the stored properties receive a design value.
    for (const auto &child : difference.children())
        if (const TRyFocusRTTIComponent *match = FindMatchingComponent(*child, design))
            CopyDesignValues(*match, *child);
}

} // namespace tarvo::layout
