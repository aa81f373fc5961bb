/*
 * Turns accessor names into reads and writes on the libxml2 tree. A typed call first finds its
 * entry in the node type's table, then the entry's kind selects attribute, leaf, child or list
 * handling, and a kind that does not fit raises XmlError. Elements are found or made through
 * childElement, and boundType decides which node type the resulting view carries. ItemSet works on
 * the children of one host and shares the last walk through the document's LastItems, so its
 * changes to the children call domChanged before they touch the tree. Views own nothing: nodes
 * belong to the document until they are unlinked and freed here.
 */
#include "framework/xml/xml_node.h"

#include "framework/xml/xml_document.h"
#include "framework/xml/xml_dom.h"

#include <cstring>
#include <limits>
#include <memory>

namespace tarvo::xml {

namespace {

bool isElement(const xmlNode *node)
{
    return node->type == XML_ELEMENT_NODE;
}

// Drops a prefix from an accessor name: "a:b" gives "b", and a name without a colon comes back
// whole. The prefix written out comes from the namespace the element is linked to.
QByteArray localPart(const char *name)
{
    const char *colon = std::strchr(name, ':');
    return QByteArray(colon ? colon + 1 : name);
}

// The first match in document order wins; later children of the same name are reached only through
// a list.
xmlNode *findChild(const xmlNode *parent, const char *name, const QByteArray &ns)
{
    for (xmlNode *c = parent->children; c; c = c->next) {
        if (isElement(c) && hasName(c, name) && inNamespace(c, ns))
            return c;
    }
    return nullptr;
}

// A new element, not yet placed, that will be a child of `parent` in namespace `ns`.
xmlNode *newElement(xmlNode *parent, const char *name, const QByteArray &ns)
{
    // The element is made without a namespace and without content, and it has no parent yet. The
    // caller must link it into the tree, or nothing will free it.
    xmlNode *element =
        xmlNewDocNode(parent->doc, nullptr, BAD_CAST localPart(name).constData(), nullptr);
    if (ns.isEmpty())
        return element;
    // The parent's own declaration is preferred, since the same URI may be in scope under several
    // prefixes and a search could pick another one. The new child thus gets the same prefix as its
    // parent.
    xmlNs *declared = parent->ns && namespaceOf(parent) == ns
                          ? parent->ns
                          : xmlSearchNsByHref(parent->doc, parent, BAD_CAST ns.constData());
    // With no usable declaration in scope, the element declares the URI itself as its default
    // namespace, so it is written without a prefix.
    if (!declared)
        declared = xmlNewNs(element, BAD_CAST ns.constData(), nullptr);
    xmlSetNs(element, declared);
    return element;
}

// The child element, made at the end of the children when missing and auto-create is on (or
// when `alwaysCreate`).
xmlNode *childElement(xmlNode *parent, const char *name, const QByteArray &ns, bool alwaysCreate)
{
    if (xmlNode *found = findChild(parent, name, ns))
        return found;
    if (!alwaysCreate && !autoCreateOn(parent))
        throw XmlNodeNotFound(QString::fromUtf8(name));
    domChanged(parent);
    return xmlAddChild(parent, newElement(parent, name, ns));
}

// Any attribute whose qualified or local name matches is accepted, whatever its namespace; the
// first in document order wins.
xmlAttr *findAttribute(const xmlNode *node, const char *name)
{
    for (xmlAttr *a = node->properties; a; a = a->next) {
        if (hasName(a, name))
            return a;
    }
    return nullptr;
}

// Looks only at declarations made on this element. An inherited default namespace is not reported,
// so a null result does not mean that the element has no namespace.
xmlNs *ownDefaultNamespace(const xmlNode *node)
{
    for (xmlNs *ns = node->nsDef; ns; ns = ns->next) {
        if (!ns->prefix)
            return ns;
    }
    return nullptr;
}

// A leaf holds one text node or nothing.
QString leafText(const xmlNode *element)
{
    const xmlNode *content = element->children;
    if (!content)
        return QString();
    // A comment, an entity reference or a child element as first node fails, and so does text
    // followed by anything else, such as a CDATA section. No part of a mixed content is returned
    // as if it were the whole.
    const bool text = content->type == XML_TEXT_NODE || content->type == XML_CDATA_SECTION_NODE;
    if (!text || content->next)
        throw XmlSingleTextNodeError(QString::fromUtf8(qualifiedName(element)));
    return fromXml(content->content);
}

void setLeafText(xmlNode *element, const QString &value)
{
    // The result is dropped; the call is made for its exception, which comes before anything is
    // freed, so an element with child elements keeps its content.
    leafText(element); // the same rule as reading
    domChanged(element);
    xmlNode *old = element->children;
    if (old) {
        // Unlinking must come first: xmlFreeNode does not detach the node, and the element would
        // keep a pointer to freed memory.
        xmlUnlinkNode(old);
        xmlFreeNode(old);
    }
    // A text node is stored as given and escaped when written out: no markup enters the DOM.
    xmlAddChild(element, xmlNewDocText(element->doc, BAD_CAST value.toUtf8().constData()));
}

// Accepts an optional sign followed by ASCII digits and nothing else: spaces, separators and
// decimals are refused. Leading zeros pass, so "007" gives 7.
int toInt32(const QString &text, const char *name)
{
    if (text.isEmpty())
        throw XmlConversionError(QStringLiteral("\"%1\" está vazio e não tem valor inteiro.")
                                     .arg(QString::fromUtf8(name)));
    qsizetype i = 0;
    const bool negative = text.at(0) == u'-';
    if (negative || text.at(0) == u'+')
        ++i;
    qint64 value = 0;
    // The negative limit is one larger than the positive one: "-2147483648" is accepted, while
    // "2147483648" fails at its last digit. Checking after each digit also keeps the 64-bit value
    // far from overflow on long input.
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min())
                                  : qint64(std::numeric_limits<int>::max());
    // A sign alone leaves no digit to read (i is 1 and the size is 1), so it fails here instead of
    // giving 0.
    bool ok = i < text.size();
    for (; ok && i < text.size(); ++i) {
        const QChar c = text.at(i);
        ok = c >= u'0' && c <= u'9';
        if (ok) {
            value = value * 10 + (c.unicode() - u'0');
            ok = value <= limit;
        }
    }
    if (!ok)
        throw XmlConversionError(QStringLiteral("\"%1\" não é um número inteiro válido em \"%2\".")
                                     .arg(text, QString::fromUtf8(name)));
    return int(negative ? -value : value);
}

// Called only after declared() has succeeded, which requires a node type, so `type` is not null
// here.
QString kindMismatch(const char *name, const NodeType *type)
{
    return QStringLiteral("O acessor \"%1\" de %2 não é desse tipo.")
        .arg(QString::fromUtf8(name), QString::fromUtf8(type->className));
}

} // namespace

const Accessor *NodeType::accessor(const char *name) const
{
    for (const Accessor &a : accessors) {
        if (std::strcmp(a.name, name) == 0)
            return &a;
    }
    return nullptr;
}

// Decides by name and namespace which node type an element gets. Child and List entries are tried
// in table order and the first match wins; the collection's item element comes last. Null is a
// normal result and makes the element a plain node, which still has the generic operations but
// fails as<T>().
const NodeType *boundType(const NodeType *parentType, const xmlNode *parent, const xmlNode *element)
{
    if (!parentType)
        return nullptr;
    const QByteArray elementNs = namespaceOf(element);
    for (const Accessor &a : parentType->accessors) {
        if (a.kind != Kind::Child && a.kind != Kind::List)
            continue;
        // An entry without a namespace of its own expects the parent's, so an element of the right
        // name in a foreign namespace stays unbound.
        const QByteArray ns = a.ns ? QByteArray(a.ns) : namespaceOf(parent);
        if (hasName(element, a.name) && elementNs == ns)
            return a.type;
    }
    if (parentType->itemElement && hasName(element, parentType->itemElement) &&
        elementNs == namespaceOf(parent))
        return parentType->itemType;
    return nullptr;
}

// Generic operations

QString Node::nodeName() const
{
    return QString::fromUtf8(qualifiedName(node_));
}

QString Node::localName() const
{
    return fromXml(node_->name);
}

QString Node::namespaceUri() const
{
    return QString::fromUtf8(namespaceOf(node_));
}

QString Node::text() const
{
    return leafText(node_);
}

// Dumped from a copy in a document of its own, so that the namespaces the element inherits are
// declared on it and the text stands alone.
QByteArray Node::xml() const
{
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> alone(xmlNewDoc(BAD_CAST "1.0"), &xmlFreeDoc);
    xmlNode *copy = xmlDocCopyNode(node_, alone.get(), 1);
    // From here the temporary document owns the copy and frees it with itself.
    xmlDocSetRootElement(alone.get(), copy);
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), &xmlBufferFree);
    // Level 0 and format 0: no indentation or line breaks are added, so the text content comes out
    // as it is in the tree.
    xmlNodeDump(buffer.get(), alone.get(), copy, 0, 0);
    return QByteArray(reinterpret_cast<const char *>(xmlBufferContent(buffer.get())),
                      xmlBufferLength(buffer.get()));
}

// Text, comments and processing instructions are left out, so positions here can differ from
// positions among the DOM children.
std::vector<Node> Node::childNodes() const
{
    std::vector<Node> out;
    for (xmlNode *c = node_->children; c; c = c->next) {
        if (isElement(c))
            out.emplace_back(c, boundType(type_, node_, c));
    }
    return out;
}

QStringList Node::attributeNames() const
{
    QStringList out;
    // Namespace declarations are not in this chain, so xmlns does not appear among the names.
    for (xmlAttr *a = node_->properties; a; a = a->next)
        out << QString::fromUtf8(qualifiedName(a));
    return out;
}

void Node::requireType(const NodeType &type) const
{
    // Types are compared by address: each nodeType object is an identity, and an equal table
    // elsewhere would not match. A plain node has a null type and therefore fails for every T.
    if (type_ != &type)
        throw XmlInterfaceError(nodeName(), QString::fromUtf8(type.className));
}

// Typed accessors

const Accessor &Node::declared(const char *name) const
{
    // A plain node has no table, so every typed accessor on it ends in the exception below. The
    // readers and writers call this first and can then rely on type_ being set.
    const Accessor *a = type_ ? type_->accessor(name) : nullptr;
    if (!a)
        throw XmlError(QStringLiteral("O acessor \"%1\" não está declarado em %2.")
                           .arg(QString::fromUtf8(name),
                                QString::fromUtf8(type_ ? type_->className : "nó simples")));
    return *a;
}

QString Node::readText(const char *name) const
{
    const Accessor &a = declared(name);
    switch (a.kind) {
    case Kind::AttributeText: {
        // xmlns is the element's own namespace declaration, which libxml2 keeps apart from the
        // attributes; a missing one is not made, since an empty declaration would move the
        // element out of its namespace.
        if (std::strcmp(name, "xmlns") == 0) {
            if (const xmlNs *ns = ownDefaultNamespace(node_))
                return fromXml(ns->href);
            if (!autoCreateOn(node_))
                throw XmlNodeNotFound(QString::fromUtf8(name));
            return QString();
        }
        if (const xmlAttr *attribute = findAttribute(node_, name)) {
            // xmlNodeGetContent returns an allocated string that the caller must release; fromXml
            // copies it before xmlFree.
            xmlChar *value = xmlNodeGetContent(reinterpret_cast<const xmlNode *>(attribute));
            const QString out = fromXml(value);
            xmlFree(value);
            return out;
        }
        if (!autoCreateOn(node_))
            throw XmlNodeNotFound(QString::fromUtf8(name));
        xmlSetProp(node_, BAD_CAST name, BAD_CAST "");
        return QString();
    }
    case Kind::LeafText:
        return leafText(childElement(node_, name, namespaceOf(node_), false));
    case Kind::LeafTextFromValue: {
        // With auto-create on, a missing element is appended first and then fails the check below
        // as empty, just like one that was there without text.
        const QString text = leafText(childElement(node_, name, namespaceOf(node_), false));
        if (text.isEmpty())
            throw XmlConversionError(
                QStringLiteral("\"%1\" está vazio e não tem valor.").arg(QString::fromUtf8(name)));
        return text;
    }
    default:
        throw XmlError(kindMismatch(name, type_));
    }
}

int Node::readInteger(const char *name) const
{
    const Accessor &a = declared(name);
    if (a.kind == Kind::LeafInteger)
        return toInt32(leafText(childElement(node_, name, namespaceOf(node_), false)), name);
    if (a.kind != Kind::AttributeInteger)
        throw XmlError(kindMismatch(name, type_));
    const xmlAttr *attribute = findAttribute(node_, name);
    if (!attribute) {
        if (!autoCreateOn(node_))
            throw XmlNodeNotFound(QString::fromUtf8(name));
        // The missing attribute is added empty, and toInt32 then refuses the empty text, so this
        // path ends in XmlConversionError and not in 0.
        xmlSetProp(node_, BAD_CAST name, BAD_CAST "");
        return toInt32(QString(), name);
    }
    xmlChar *value = xmlNodeGetContent(reinterpret_cast<const xmlNode *>(attribute));
    const QString text = fromXml(value);
    xmlFree(value);
    return toInt32(text, name);
}

void Node::write(const char *name, const QString &value) const
{
    const Accessor &a = declared(name);
    const QByteArray utf8 = value.toUtf8();
    // A new xmlns moves the children that share the declaration to another namespace.
    domChanged(node_);
    switch (a.kind) {
    case Kind::AttributeText:
        if (std::strcmp(name, "xmlns") == 0) {
            if (xmlNs *ns = ownDefaultNamespace(node_)) {
                // The URI is swapped inside the existing declaration, so every element linked to
                // it changes namespace without being relinked. The tree releases href later, hence
                // the xmlStrdup copy.
                xmlFree(const_cast<xmlChar *>(ns->href));
                ns->href = xmlStrdup(BAD_CAST utf8.constData());
            } else {
                xmlNs *ns2 = xmlNewNs(node_, BAD_CAST utf8.constData(), nullptr);
                // An element with a prefix stays in its own namespace and merely gains the default
                // declaration; one without a prefix moves to the new namespace.
                if (!node_->ns || !node_->ns->prefix)
                    xmlSetNs(node_, ns2);
            }
            return;
        }
        // Passing the found attribute's own namespace and local name overwrites it in place.
        // Setting it by the accessor name alone could add a second attribute beside a prefixed
        // one.
        if (const xmlAttr *attribute = findAttribute(node_, name))
            xmlSetNsProp(node_, attribute->ns, attribute->name, BAD_CAST utf8.constData());
        else
            xmlSetProp(node_, BAD_CAST name, BAD_CAST utf8.constData());
        return;
    case Kind::LeafText:
    case Kind::LeafTextFromValue:
        // The true flag makes the leaf even when auto-create is off, unlike the reads.
        setLeafText(childElement(node_, name, namespaceOf(node_), true), value);
        return;
    default:
        throw XmlError(kindMismatch(name, type_));
    }
}

void Node::write(const char *name, int value) const
{
    const Accessor &a = declared(name);
    // Plain decimal text with a minus sign where needed, the form toInt32 reads back: -5 is stored
    // as "-5".
    const QByteArray text = QByteArray::number(value);
    if (a.kind == Kind::LeafInteger) {
        setLeafText(childElement(node_, name, namespaceOf(node_), true), QString::number(value));
    } else if (a.kind == Kind::AttributeInteger) {
        if (const xmlAttr *attribute = findAttribute(node_, name))
            xmlSetNsProp(node_, attribute->ns, attribute->name, BAD_CAST text.constData());
        else
            xmlSetProp(node_, BAD_CAST name, BAD_CAST text.constData());
    } else {
        throw XmlError(kindMismatch(name, type_));
    }
}

Node Node::childNode(const char *name) const
{
    const Accessor &a = declared(name);
    if (a.kind != Kind::Child)
        throw XmlError(kindMismatch(name, type_));
    const QByteArray ns = a.ns ? QByteArray(a.ns) : namespaceOf(node_);
    xmlNode *element = childElement(node_, name, ns, false);
    // The view gets the type found by boundType, not a.type directly; child<T>() then checks it
    // against T.
    return Node(element, boundType(type_, node_, element));
}

ItemSet Node::listItems(const char *name) const
{
    const Accessor &a = declared(name);
    if (a.kind != Kind::List)
        throw XmlError(kindMismatch(name, type_));
    const QByteArray ns = a.ns ? QByteArray(a.ns) : namespaceOf(node_);
    // Nothing is searched or created here: a name without any items gives an empty set, whatever
    // the auto-create setting. The host's type goes along so that each item can be bound later.
    return ItemSet(node_, QString::fromUtf8(name), QString::fromUtf8(ns), type_);
}

ItemSet Node::collectionItems() const
{
    if (!type_ || !type_->itemElement)
        throw XmlError(QStringLiteral("O nó \"%1\" não é uma coleção.").arg(nodeName()));
    // The node is its own host, and its items are expected in its own namespace.
    return ItemSet(node_, QString::fromUtf8(type_->itemElement),
                   QString::fromUtf8(namespaceOf(node_)), type_);
}

// Lists and collections

const std::vector<xmlNode *> &ItemSet::items() const
{
    const QByteArray name = item_.toUtf8();
    const QByteArray ns = ns_.toUtf8();
    LastItems *last = LastItems::ofDocumentOf(host_);
    // The kept walk is reused only for the same host, end children, name and namespace. An item
    // inserted in the middle changes none of these, so this test alone cannot notice it; code that
    // alters the children must call domChanged first.
    if (last && last->host == host_ && last->first == host_->children &&
        last->last == host_->last && last->name == name && last->ns == ns)
        return last->items;
    // The returned reference may point to a vector shared by the whole document. The next items()
    // call for another host or name refills it, so callers use it at once or copy it.
    std::vector<xmlNode *> &out = last ? last->items : walked_;
    out.clear();
    for (xmlNode *c = host_->children; c; c = c->next) {
        if (isElement(c) && hasName(c, name.constData()) && inNamespace(c, ns))
            out.push_back(c);
    }
    if (last) {
        last->host = host_;
        last->first = host_->children;
        last->last = host_->last;
        last->name = name;
        last->ns = ns;
    }
    return out;
}

xmlNode *ItemSet::newItem() const
{
    // The element is not linked yet; add() and insert() place it.
    return newElement(host_, item_.toUtf8().constData(), ns_.toUtf8());
}

int ItemSet::count() const
{
    return int(items().size());
}

std::vector<Node> ItemSet::nodes() const
{
    const std::vector<xmlNode *> &all = items();
    std::vector<Node> out;
    out.reserve(all.size());
    for (xmlNode *element : all)
        out.emplace_back(element, boundType(hostType_, host_, element));
    return out;
}

// With three items, 0 to 2 are valid; -1 and 3 throw.
Node ItemSet::node(int index) const
{
    const std::vector<xmlNode *> &all = items();
    if (index < 0 || index >= int(all.size()))
        throw XmlIndexError(index);
    return Node(all[size_t(index)], boundType(hostType_, host_, all[size_t(index)]));
}

// A new item goes right after the last item, so the items stay together; the first one goes at
// the end of the host's children.
Node ItemSet::add() const
{
    // Copied on purpose: the shared vector may change once the tree does, and the old item
    // pointers are still needed to place the new element.
    const std::vector<xmlNode *> all = items();
    domChanged(host_);
    xmlNode *element = newItem();
    if (all.empty())
        xmlAddChild(host_, element);
    else
        xmlAddNextSibling(all.back(), element);
    return Node(element, boundType(hostType_, host_, element));
}

// With three items, index 1 puts the new one directly before the second, index 3 appends through
// add(), and -1 or 4 throws. Whitespace ahead of the second item stays ahead of the new one.
Node ItemSet::insert(int index) const
{
    const std::vector<xmlNode *> all = items();
    if (index < 0 || index > int(all.size()))
        throw XmlIndexError(index);
    if (index == int(all.size()))
        return add();
    domChanged(host_);
    xmlNode *element = newItem();
    xmlAddPrevSibling(all[size_t(index)], element);
    return Node(element, boundType(hostType_, host_, element));
}

void ItemSet::clear() const
{
    // The copy lets the loop free nodes without depending on the shared vector. Only the items go;
    // text and children of other names remain in the host.
    const std::vector<xmlNode *> all = items();
    domChanged(host_);
    for (xmlNode *element : all) {
        xmlUnlinkNode(element);
        xmlFreeNode(element);
    }
}

void ItemSet::deleteAt(int index) const
{
    const std::vector<xmlNode *> all = items();
    if (index < 0 || index >= int(all.size()))
        throw XmlIndexError(index);
    domChanged(host_);
    // Unlinking joins the neighbours before the memory is released. Views of this element are
    // invalid afterwards.
    xmlUnlinkNode(all[size_t(index)]);
    xmlFreeNode(all[size_t(index)]);
}

// Matches the very element, not equal content: a view of a similar item elsewhere, or a null node,
// gives -1 and changes nothing. After a successful call `item` must no longer be used, since its
// element is freed.
int ItemSet::remove(const Node &item) const
{
    const std::vector<xmlNode *> all = items();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == item.handle()) {
            deleteAt(int(i));
            return int(i);
        }
    }
    return -1;
}

} // namespace tarvo::xml
