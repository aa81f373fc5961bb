#pragma once

// An XML document over libxml2, read by the loader (xml_loader.h) or made empty, and the root of
// its typed views. A loaded document keeps the bytes it was read from: a document that is or
// will be signed is stored, signed and sent as those bytes, never as the DOM serialised again
// (reading through the views may append auto-created elements to the DOM).

#include "framework/xml/xml_node.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace tarvo::xml {

class XmlDocument {
public:
    // An empty document, without root element.
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument &&) noexcept;
    XmlDocument &operator=(XmlDocument &&) noexcept;

    // Takes a parsed document; `bytes` are what it was parsed from.
    XmlDocument(xmlDoc *doc, QByteArray bytes);

    // The bytes the document was loaded from, unchanged; empty for a document made here.
    const QByteArray &originalBytes() const;
    // The DOM as it is now, as UTF-8 with declaration.
    QByteArray serialize() const;

    // On by default: a read of a missing element or attribute appends an empty one.
    bool doNodeAutoCreate() const;
    void setDoNodeAutoCreate(bool on);

    bool hasRoot() const;
    // The root element as a plain node (null when there is none).
    Node rootNode() const;
    // The document function of a binding: registers the binding of the root element named
    // `T::nodeType.element` in `ns` to T, adds that root when the document has none, and gives
    // the root as T (XmlInterfaceError when the root is another element).
    template <class T> T bindRoot(const char *ns)
    {
        return bindRootNode(T::nodeType, ns).template as<T>();
    }

    xmlDoc *handle() const;

private:
    friend bool autoCreateOn(const xmlNode *node);
    friend struct LastItems;
    friend void domChanged(const xmlNode *node);
    Node bindRootNode(const NodeType &type, const char *ns);

    struct State;
    std::unique_ptr<State> state_;
};

// Whether reads under this DOM node create what is missing (on for a document not made here).
bool autoCreateOn(const xmlNode *node);

// The items of the list read last in the node's document, kept so that reading a list by index
// walks the host's children once, not once per item. Any change the views make to the DOM drops
// them; so does a change of the host's first or last child. Null for a node of a document not
// made here.
struct LastItems {
    const xmlNode *host = nullptr;
    QByteArray name, ns;
    const xmlNode *first = nullptr, *last = nullptr;
    std::vector<xmlNode *> items;

    static LastItems *ofDocumentOf(const xmlNode *node);
};

// Called by the views after every change they make to the DOM under `node`; code that inserts or
// frees children through a raw handle between other children calls it too.
void domChanged(const xmlNode *node);

} // namespace tarvo::xml
