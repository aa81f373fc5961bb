/*
 * Owns a libxml2 document together with the bytes it came from, the auto-create switch, the root
 * bindings and the items of the list read last. This state hangs from the document's _private
 * pointer, so the free functions at the end can reach it from any node. Binding a root records the
 * type, adds the root if there is none, and then looks it up like any other read.
 */
#include "framework/xml/xml_document.h"

#include "framework/xml/xml_dom.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

namespace tarvo::xml {

namespace {

struct RootBinding {
    // Held by pointer and compared by address, so the NodeType must outlive the document, as the
    // bindings' static members do.
    const NodeType *type;
    QByteArray ns;
};

} // namespace

struct XmlDocument::State {
    struct Free {
        void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
    };
    std::unique_ptr<xmlDoc, Free> doc;
    QByteArray bytes;
    bool autoCreate = true;
    std::vector<RootBinding> roots;
    LastItems lastItems;

    // Points at the State, not at the XmlDocument. The State stays at its heap address when the
    // document is moved, so the pointer remains valid.
    void attach() { doc->_private = this; }
};

XmlDocument::XmlDocument() : state_(std::make_unique<State>())
{
    iniciaLibXml();
    state_->doc.reset(xmlNewDoc(BAD_CAST "1.0"));
    state_->attach();
}

XmlDocument::XmlDocument(xmlDoc *doc, QByteArray bytes) : state_(std::make_unique<State>())
{
    // Takes ownership: the tree is freed with the State. `doc` must not be null, since attach()
    // writes to it.
    state_->doc.reset(doc);
    state_->bytes = std::move(bytes);
    state_->attach();
}

// Defaulted here because destroying or moving the unique_ptr member needs the complete State,
// which the header only declares.
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument &&) noexcept = default;
XmlDocument &XmlDocument::operator=(XmlDocument &&) noexcept = default;

const QByteArray &XmlDocument::originalBytes() const
{
    return state_->bytes;
}

QByteArray XmlDocument::serialize() const
{
    xmlChar *out = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(state_->doc.get(), &out, &size, "UTF-8");
    QByteArray bytes(reinterpret_cast<const char *>(out), size);
    xmlFree(out);
    return bytes;
}

bool XmlDocument::doNodeAutoCreate() const
{
    return state_->autoCreate;
}

void XmlDocument::setDoNodeAutoCreate(bool on)
{
    state_->autoCreate = on;
}

bool XmlDocument::hasRoot() const
{
    return xmlDocGetRootElement(state_->doc.get()) != nullptr;
}

Node XmlDocument::rootNode() const
{
    xmlNode *root = xmlDocGetRootElement(state_->doc.get());
    if (!root)
        return {};
    // The latest registration wins, so that a second binding of the same root can be used.
    for (auto it = state_->roots.rbegin(); it != state_->roots.rend(); ++it) {
        const RootBinding &binding = *it;
        if (hasName(root, binding.type->element) && namespaceOf(root) == binding.ns)
            return Node(root, binding.type);
    }
    return Node(root, nullptr);
}

xmlDoc *XmlDocument::handle() const
{
    return state_->doc.get();
}

Node XmlDocument::bindRootNode(const NodeType &type, const char *ns)
{
    const QByteArray href(ns ? ns : "");
    // Binding the same type and namespace again moves its entry to the end, so the list doesn't
    // grow with repeated calls and the newest call wins in rootNode().
    std::erase_if(state_->roots,
                  [&](const RootBinding &b) { return b.type == &type && b.ns == href; });
    state_->roots.push_back({&type, href});
    if (!hasRoot()) {
        xmlNode *root = xmlNewDocNode(state_->doc.get(), nullptr, BAD_CAST type.element, nullptr);
        // A null prefix makes this the default namespace, so the root is written as <pedido
        // xmlns="...">.
        if (!href.isEmpty())
            xmlSetNs(root, xmlNewNs(root, BAD_CAST href.constData(), nullptr));
        xmlDocSetRootElement(state_->doc.get(), root);
    }
    state_->lastItems = LastItems();
    return rootNode();
}

bool autoCreateOn(const xmlNode *node)
{
    // Without a State the answer is on. A non-null _private is cast unchecked, so it must have
    // been set by attach().
    if (!node || !node->doc || !node->doc->_private)
        return true;
    return static_cast<const XmlDocument::State *>(node->doc->_private)->autoCreate;
}

LastItems *LastItems::ofDocumentOf(const xmlNode *node)
{
    if (!node || !node->doc || !node->doc->_private)
        return nullptr;
    return &static_cast<XmlDocument::State *>(node->doc->_private)->lastItems;
}

void domChanged(const xmlNode *node)
{
    if (LastItems *lastItems = LastItems::ofDocumentOf(node))
        *lastItems = LastItems();
}

} // namespace tarvo::xml
