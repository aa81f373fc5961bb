/*
 * Captures a control tree into models, turns such trees into JSON and back, and tells whether any
 * node carries an edit that counts. A component owns its property list and its child models, and
 * capture, loading, search, change check and saving all recurse through the children. Captured
 * models keep a pointer to the PropertyAccess they were given, so it must outlive them. Loading
 * throws Error on malformed input, and the part of the tree already built is freed on the way out.
 */
#include "layout/ry_focus_rtti_component.h"

#include "framework/core/errors.h"

namespace tarvo::layout {

namespace {

// Nesting deeper than any window is a crafted file.
constexpr int kMaxDepth = 64;

QString missingParameter(const char *parameter, const char *className)
{
    return QStringLiteral("O parâmetro \"%1\" não foi corretamento informado ao método \"Create\" "
                          "da classe \"%2\"")
        .arg(QLatin1String(parameter), QLatin1String(className));
}

} // namespace

const QStringList &EditablePropertyNames()
{
    // Built once, on the first call. Entries must be upper case because isEditableName upper-cases
    // its argument before an exact lookup, which is why the two custom names go through toUpper.
    static const QStringList names = {
        QStringLiteral("ALIGN"),      QStringLiteral("ALIGNMENT"),   QStringLiteral("ANCHORS"),
        QStringLiteral("AUTOSELECT"), QStringLiteral("AUTOSIZE"),    QStringLiteral("BORDERSTYLE"),
        QStringLiteral("CAPTION"),    QStringLiteral("COLOR"),       QStringLiteral("CTL3D"),
        QStringLiteral("ENABLED"),    QStringLiteral("HEIGHT"),      QStringLiteral("HINT"),
        QStringLiteral("INFOPOWER"),  QStringLiteral("LEFT"),        QStringLiteral("POSITION"),
        QStringLiteral("READONLY"),   QStringLiteral("SHOWHINT"),    QStringLiteral("TABORDER"),
        QStringLiteral("TOP"),        QStringLiteral("VISIBLE"),     QStringLiteral("WIDTH"),
        QStringLiteral("WORDWRAP"),   kGridColumns.toUpper(),        kItems.toUpper(),
    };
    return names;
}

bool isEditableName(const QString &name)
{
    // For example, " Caption " becomes "CAPTION" and is found.
    return EditablePropertyNames().contains(name.trimmed().toUpper());
}

TRyFocusRTTIPropertyList::TRyFocusRTTIPropertyList(QObject &control, const PropertyAccess &access,
                                                   bool ofWindow)
{
    // Published names come first, so if a custom name repeated one of them, indexOf would return
    // the published property.
    QStringList names;
    for (const QString &name : access.propertyNames(control))
        if (name.compare(QLatin1String("Highlighted"), Qt::CaseInsensitive) != 0)
            names.append(name);
    names += access.customNames(control);
    for (const QString &name : names)
        items_.push_back(std::make_unique<TRyFocusRTTIProperty>(&control, name, access, ofWindow));
}

TRyFocusRTTIPropertyList TRyFocusRTTIPropertyList::FromJSON(const QJsonArray &array)
{
    TRyFocusRTTIPropertyList list;
    for (const QJsonValue &item : array) {
        // One bad entry rejects the whole array. Names are not checked against the editable ones
        // here; HasChanges does that filtering itself.
        if (!item.isObject())
            throw Error(QStringLiteral("Arquivo de layout inválido: propriedade que não é objeto."));
        list.add(TRyFocusRTTIProperty::CreateFromJSON(item.toObject()));
    }
    return list;
}

TRyFocusRTTIProperty *TRyFocusRTTIPropertyList::item(int index) const
{
    // Null outside 0..count()-1, which lets find pass on the -1 of indexOf without a check of its
    // own.
    return index >= 0 && index < count() ? items_[size_t(index)].get() : nullptr;
}

int TRyFocusRTTIPropertyList::indexOf(const QString &name) const
{
    // The comparison is case-sensitive, unlike isEditableName: "caption" does not find "Caption".
    for (int i = 0; i < count(); ++i)
        if (items_[size_t(i)]->name() == name)
            return i;
    return -1;
}

TRyFocusRTTIProperty *TRyFocusRTTIPropertyList::find(const QString &name) const
{
    return item(indexOf(name));
}

void TRyFocusRTTIPropertyList::SetValueText(const QString &name, const QString &text)
{
    // An unknown name is ignored without an error.
    if (TRyFocusRTTIProperty *property = find(name))
        property->SetAsText(text);
}

bool TRyFocusRTTIPropertyList::HasChanges() const
{
    return std::any_of(items_.begin(), items_.end(), [](const auto &property) {
        return property->changed() && isEditableName(property->name());
    });
}

void TRyFocusRTTIPropertyList::add(std::unique_ptr<TRyFocusRTTIProperty> property)
{
    // The pointer must not be null: ToJSON, HasChanges and indexOf dereference the entries
    // unchecked.
    items_.push_back(std::move(property));
}

QJsonArray TRyFocusRTTIPropertyList::ToJSON() const
{
    QJsonArray array;
    for (const auto &property : items_)
        array.append(property->ToJSON());
    return array;
}

TRyFocusRTTIComponent::TRyFocusRTTIComponent(QObject &control, const PropertyAccess &access,
                                             bool isWindow)
    : control_(&control), bound_(true), window_(isWindow), access_(&access),
      name_(control.objectName()), className_(access.className(control)),
      properties_(control, access, isWindow)
{
    // Children are captured with isWindow false, so a window flag given to the root stays at the
    // root.
    for (QObject *child : access.children(control))
        children_.push_back(std::make_unique<TRyFocusRTTIComponent>(*child, access, false));
}

TRyFocusRTTIComponent::TRyFocusRTTIComponent(const QString &name, const QString &className)
    : name_(name), className_(className)
{
    // Blankness is tested on the trimmed text, but the name is stored as given, outer blanks
    // included.
    if (name.trimmed().isEmpty())
        throw Error(missingParameter("pComponentName", "TRyFocusRTTIComponent"));
    if (className.trimmed().isEmpty())
        throw Error(missingParameter("pComponentClassName", "TRyFocusRTTIComponent"));
}

std::unique_ptr<TRyFocusRTTIComponent> TRyFocusRTTIComponent::CreateFromJSON(
    const QJsonObject &object, int depth)
{
    // The root has depth 0, so depths 0 to 64 pass and 65 throws. Testing before going deeper
    // bounds the stack that a nested file can use.
    if (depth > kMaxDepth)
        throw Error(QStringLiteral("Arquivo de layout inválido: componentes aninhados demais."));
    const QJsonValue name = object.value(QStringLiteral("component_name"));
    const QJsonValue className = object.value(QStringLiteral("component_class_name"));
    const QJsonValue properties = object.value(QStringLiteral("properties"));
    const QJsonValue components = object.value(QStringLiteral("components"));
    // A missing key yields an undefined value, which fails these type tests just as a wrong type
    // does. Empty strings and empty arrays pass.
    if (!name.isString() || !className.isString() || !properties.isArray() ||
        !components.isArray())
        throw Error(QStringLiteral("Arquivo de layout inválido: componente sem uma das chaves "
                                   "\"component_name\", \"component_class_name\", "
                                   "\"properties\" ou \"components\"."));
    // The default constructor is private, so make_unique cannot reach it.
    std::unique_ptr<TRyFocusRTTIComponent> model(new TRyFocusRTTIComponent());
    model->name_ = name.toString();
    model->className_ = className.toString();
    model->properties_ = TRyFocusRTTIPropertyList::FromJSON(properties.toArray());
    for (const QJsonValue &child : components.toArray()) {
        if (!child.isObject())
            throw Error(QStringLiteral("Arquivo de layout inválido: componente que não é objeto."));
        model->children_.push_back(CreateFromJSON(child.toObject(), depth + 1));
    }
    return model;
}

std::unique_ptr<TRyFocusRTTIComponent> TRyFocusRTTIComponent::Clone() const
{
    // A bound model whose control is alive is captured afresh: the control's current values become
    // the design values and no changed marks carry over. Otherwise the result is an unbound model
    // with the name and class name, but no properties or children.
    if (bound_ && control_)
        return std::make_unique<TRyFocusRTTIComponent>(*control_, *access_, window_);
    std::unique_ptr<TRyFocusRTTIComponent> copy(new TRyFocusRTTIComponent());
    copy->name_ = name_;
    copy->className_ = className_;
    return copy;
}

const TRyFocusRTTIComponent *TRyFocusRTTIComponent::FindByComponent(const QObject &control) const
{
    // Matching goes by name and class name, not by pointer, so a model loaded from the file can be
    // searched with a live control. Without an access the class name comes from plainClassName.
    // The search is depth first, and the first match wins when several nodes share both names.
    const QString className = access_ ? access_->className(control) : plainClassName(control);
    if (name_ == control.objectName() && className_ == className)
        return this;
    for (const auto &child : children_)
        if (const TRyFocusRTTIComponent *found = child->FindByComponent(control))
            return found;
    return nullptr;
}

bool TRyFocusRTTIComponent::HasChanges() const
{
    return properties_.HasChanges() ||
           std::any_of(children_.begin(), children_.end(),
                       [](const auto &child) { return child->HasChanges(); });
}

QJsonObject TRyFocusRTTIComponent::ToJSON() const
{
    QJsonArray components;
    for (const auto &child : children_)
        components.append(child->ToJSON());
    // All four keys are written even when the arrays are empty, because CreateFromJSON rejects a
    // component that lacks one.
    QJsonObject object;
    object.insert(QStringLiteral("component_name"), name_);
    object.insert(QStringLiteral("component_class_name"), className_);
    object.insert(QStringLiteral("properties"), properties_.ToJSON());
    object.insert(QStringLiteral("components"), components);
    return object;
}

void TRyFocusRTTIComponent::addChild(std::unique_ptr<TRyFocusRTTIComponent> child)
{
    // Takes ownership. The child must not be null, since the recursive methods dereference
    // children unchecked.
    children_.push_back(std::move(child));
}

} // namespace tarvo::layout
