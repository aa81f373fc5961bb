#pragma once

// Typed views over the elements of a libxml2 document. A node type is a table of accessors plus
// a thin class whose methods call the engine by name; the table also says which complex children
// (and collection items) the node binds to which node type. Views hold no data: every accessor
// reads or writes the DOM when it is called, and two views of one element see the same values.
//
// A binding declares, per element type:
//
//   class TXMLEmitType : public xml::Node {
//   public:
//       static const xml::NodeType nodeType;
//       using Node::Node;
//       QString CNPJ() const { return readText("CNPJ"); }
//       TXMLEnderEmitType enderEmit() const { return child<TXMLEnderEmitType>("enderEmit"); }
//       void setCNPJ(const QString &v) const { write("CNPJ", v); }
//   };
//   constexpr xml::Accessor kEmit[] = {{"CNPJ", xml::Kind::LeafText},
//       {"enderEmit", xml::Kind::Child, &TXMLEnderEmitType::nodeType}};
//   const xml::NodeType TXMLEmitType::nodeType{"TXMLEmitType", "emit", kEmit};
//
// Reads of a missing element or attribute append an empty one while the document's
// doNodeAutoCreate is on (the default) and fail with XmlNodeNotFound when it is off; writes make
// what is missing either way. An element matches a name by its qualified or local name, in the
// parent's namespace (or the accessor's own, for a child declared in another namespace).
//
// Views wrap raw DOM nodes: they stay valid while the document lives and the element is not
// deleted through a list or collection.

#include "framework/xml/xml_errors.h"

#include <QString>
#include <QStringList>

#include <libxml/tree.h>

#include <span>
#include <vector>

namespace tarvo::xml {

struct NodeType;

enum class Kind {
    AttributeText,
    AttributeInteger,
    LeafText,
    LeafInteger,
    LeafTextFromValue, // a text leaf whose empty element has no value and fails
    Child,
    List, // items hosted by the node: its children of the accessor's name
};

struct Accessor {
    const char *name;
    Kind kind;
    // The node type of a child, or of a list's items.
    const NodeType *type = nullptr;
    // A complex child in another namespace than its parent's (the XML signature in a fiscal
    // document); null means the parent's namespace.
    const char *ns = nullptr;
};

struct NodeType {
    const char *className;
    const char *element;
    std::span<const Accessor> accessors;
    // For a collection node type, whose element is itself the list of its items.
    const char *itemElement = nullptr;
    const NodeType *itemType = nullptr;

    const Accessor *accessor(const char *name) const;
};

class Node;
template <class T> class List;

// The items of a list or collection: the element children of `host` named `item` in `ns`.
class ItemSet {
public:
    ItemSet(xmlNode *host, QString item, QString ns, const NodeType *hostType)
        : host_(host), item_(std::move(item)), ns_(std::move(ns)), hostType_(hostType)
    {
    }

    int count() const;
    Node node(int index) const;
    // Every item in one walk of the host's children: a loop over count() and node(i) walks
    // them once per turn.
    std::vector<Node> nodes() const;
    Node add() const;
    // The index counts items; count() inserts at the end.
    Node insert(int index) const;
    void clear() const;
    void deleteAt(int index) const;
    // The item's former index, or -1 when the node is not an item here.
    int remove(const Node &item) const;

private:
    // The document's kept items when they still hold, else one walk of the host's children.
    const std::vector<xmlNode *> &items() const;
    xmlNode *newItem() const;

    xmlNode *host_;
    QString item_;
    QString ns_;
    const NodeType *hostType_;
    // The walk of a host outside the documents made here, which keep none.
    mutable std::vector<xmlNode *> walked_;
};

class Node {
public:
    Node() = default;
    // Wraps `element` as `type` (null: a plain node).
    Node(xmlNode *element, const NodeType *type) : node_(element), type_(type) {}

    bool isNull() const { return node_ == nullptr; }
    xmlNode *handle() const { return node_; }
    const NodeType *nodeType() const { return type_; }

    // Generic operations, whatever the node's type.
    QString nodeName() const;
    QString localName() const;
    QString namespaceUri() const;
    // The element's text under the single-text-node rule.
    QString text() const;
    // The element and its content as UTF-8, without declaration. Never use it to reproduce a
    // signed document: keep that document's bytes.
    QByteArray xml() const;
    // Element children, each wrapped as the node type this node binds it to.
    std::vector<Node> childNodes() const;
    QStringList attributeNames() const;

    // The typed interface of this node; XmlInterfaceError when it is bound to another type.
    template <class T> T as() const
    {
        requireType(T::nodeType);
        return T(node_, type_);
    }

    bool operator==(const Node &other) const { return node_ == other.node_; }

protected:
    // Accessors by name, as the node type's table declares them (a name missing from the table,
    // or read with another kind, is a fault of the binding: XmlError).
    QString readText(const char *name) const;
    int readInteger(const char *name) const;
    void write(const char *name, const QString &value) const;
    void write(const char *name, int value) const;
    template <class T> T child(const char *name) const { return childNode(name).as<T>(); }
    ItemSet listItems(const char *name) const;
    template <class T> List<T> list(const char *name) const;
    // For a collection node type: its own items.
    ItemSet collectionItems() const;

private:
    friend class ItemSet;
    const Accessor &declared(const char *name) const;
    Node childNode(const char *name) const;
    void requireType(const NodeType &type) const;

    xmlNode *node_ = nullptr;
    const NodeType *type_ = nullptr;
};

// The node type bound by `parentType` to an element of this name and namespace; null when none.
const NodeType *boundType(const NodeType *parentType, const xmlNode *parent,
                          const xmlNode *element);

template <class T> std::vector<T> typed(const std::vector<Node> &nodes)
{
    std::vector<T> out;
    out.reserve(nodes.size());
    for (const Node &n : nodes)
        out.push_back(n.template as<T>());
    return out;
}

// A list hosted by a node (its children of one name), with typed items.
template <class T> class List {
public:
    explicit List(ItemSet items) : items_(std::move(items)) {}

    T add() const { return items_.add().template as<T>(); }
    T insert(int index) const { return items_.insert(index).template as<T>(); }
    T item(int index) const { return items_.node(index).template as<T>(); }

    int count() const { return items_.count(); }
    Node node(int index) const { return items_.node(index); }
    // All items in document order, found in one walk.
    std::vector<T> items() const { return typed<T>(items_.nodes()); }
    void clear() const { items_.clear(); }
    void deleteAt(int index) const { items_.deleteAt(index); }
    int remove(const Node &item) const { return items_.remove(item); }

private:
    ItemSet items_;
};

template <class T> List<T> Node::list(const char *name) const
{
    return List<T>(listItems(name));
}

// A node type whose element is the list of its items.
template <class T> class Collection : public Node {
public:
    using Node::Node;

    T item(int index) const { return collectionItems().node(index).template as<T>(); }
    T add() const { return collectionItems().add().template as<T>(); }
    T insert(int index) const { return collectionItems().insert(index).template as<T>(); }

    int count() const { return collectionItems().count(); }
    Node node(int index) const { return collectionItems().node(index); }
    // All items in document order, found in one walk.
    std::vector<T> items() const { return typed<T>(collectionItems().nodes()); }
    void clear() const { collectionItems().clear(); }
    void deleteAt(int index) const { collectionItems().deleteAt(index); }
    int remove(const Node &item) const { return collectionItems().remove(item); }
};

} // namespace tarvo::xml
