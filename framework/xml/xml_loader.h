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

// XmlTooLarge, XmlDoctypeRefused or XmlMalformed when refused.
XmlDocument loadXml(const QByteArray &bytes);
// The same from a file; XmlLoadError when the file cannot be read.
XmlDocument loadXmlFile(const QString &path);

} // namespace tarvo::xml
