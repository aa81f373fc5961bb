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

// Whether `name` is the node's qualified or local name.
template <class N> bool hasName(const N *node, const char *name)
{
    return xmlStrEqual(node->name, BAD_CAST name) || qualifiedName(node) == name;
}

} // namespace tarvo::xml
