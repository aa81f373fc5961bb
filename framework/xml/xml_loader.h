#pragma once

// The one way into the program for XML that comes from outside (authority answers, suppliers'
// documents, files the user picks): no DTD read, no entity expanded, no network reached, a DOCTYPE
// refused and the size capped. The document keeps the bytes it was read from.

#include "framework/xml/xml_document.h"

#include <QByteArray>
#include <QString>

namespace tarvo::xml {

// Largest XML accepted, in bytes. A processed NF-e with hundreds of items stays well under 1 MB;
// a distribution batch of many documents fits; anything bigger is refused before parsing.
inline constexpr qint64 kMaxXmlBytes = 16 * 1024 * 1024;

// Most attributes one element may carry. No fiscal document, answer or signature has more than a
// handful on an element (namespace declarations included); libxml2 checks each attribute of a
// tag against all those before it, so a tag with 200,000 of them takes minutes to parse. Counted
// in one pass over the bytes before parsing.
inline constexpr int kMaxXmlAttributesPerElement = 256;

// XmlTooLarge (beyond `maxBytes`), XmlTooManyAttributes, XmlDoctypeRefused or XmlMalformed when
// refused.
XmlDocument loadXml(const QByteArray &bytes, qint64 maxBytes = kMaxXmlBytes);
// The same from a file; XmlLoadError when the file cannot be read.
XmlDocument loadXmlFile(const QString &path, qint64 maxBytes = kMaxXmlBytes);

} // namespace tarvo::xml
