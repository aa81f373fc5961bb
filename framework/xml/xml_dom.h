#pragma once

// Name and namespace tests on libxml2 nodes shared by the document and the views.

#include <QByteArray>
#include <QString>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <mutex>

namespace tarvo::xml {

// libxml2 is set up once, before any thread parses or builds a document.
inline void iniciaLibXml()
{
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

inline QString fromXml(const xmlChar *text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
}

// Elements (xmlNode) and attributes (xmlAttr) alike.
// The namespace URI of an element or attribute; empty when it has none.
template <class N> QByteArray namespaceOf(const N *node)
{
    return node->ns && node->ns->href ? QByteArray(reinterpret_cast<const char *>(node->ns->href))
                                      : QByteArray();
}

template <class N> QByteArray qualifiedName(const N *node)
{
    const QByteArray local(reinterpret_cast<const char *>(node->name));
    if (!node->ns || !node->ns->prefix)
        return local;
    return QByteArray(reinterpret_cast<const char *>(node->ns->prefix)) + ':' + local;
}

// Whether `name` is the node's qualified or local name. Compared in place: a walk over many
// children must not allocate per child.
template <class N> bool hasName(const N *node, const char *name)
{
    if (xmlStrEqual(node->name, BAD_CAST name))
        return true;
    if (!node->ns || !node->ns->prefix)
        return false;
    const int prefix = xmlStrlen(node->ns->prefix);
    return xmlStrncmp(node->ns->prefix, BAD_CAST name, prefix) == 0 && name[prefix] == ':' &&
           xmlStrEqual(node->name, BAD_CAST(name + prefix + 1));
}

// Whether the node's namespace URI is `ns` (empty: no namespace), without copying it.
template <class N> bool inNamespace(const N *node, const QByteArray &ns)
{
    const xmlChar *href = node->ns ? node->ns->href : nullptr;
    if (!href || !*href)
        return ns.isEmpty();
    return xmlStrEqual(href, BAD_CAST ns.constData());
}

} // namespace tarvo::xml
