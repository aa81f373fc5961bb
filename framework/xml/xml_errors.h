#pragma once

// The failures of the XML documents and their typed views. None is caught inside the framework:
// each reaches the routine that loaded or read the document.

#include "framework/core/errors.h"

namespace tarvo::xml {

class XmlError : public Error {
public:
    using Error::Error;
};

// A child element or attribute that is missing while auto-create is off.
class XmlNodeNotFound : public XmlError {
public:
    explicit XmlNodeNotFound(const QString &name);
};

// A leaf element that holds child elements or more than one node.
class XmlSingleTextNodeError : public XmlError {
public:
    explicit XmlSingleTextNodeError(const QString &name);
};

// An item index outside 0 to count - 1 (or 0 to count for an insert).
class XmlIndexError : public XmlError {
public:
    explicit XmlIndexError(int index);
};

// A node asked for a typed interface it is not bound to.
class XmlInterfaceError : public XmlError {
public:
    XmlInterfaceError(const QString &element, const QString &nodeType);
};

// A leaf or attribute whose text is not the value its accessor reads. Derives from the
// framework's conversion error so that callers treat it like any other unreadable number.
class XmlConversionError : public ConversionError {
public:
    using ConversionError::ConversionError;
};

// Bytes or a file the loader refuses.
class XmlLoadError : public XmlError {
public:
    using XmlError::XmlError;
};

class XmlTooLarge : public XmlLoadError {
public:
    explicit XmlTooLarge(qint64 limit);
};

// An element with more attributes than any real document carries.
class XmlTooManyAttributes : public XmlLoadError {
public:
    XmlTooManyAttributes(int limit, int line);
};

class XmlDoctypeRefused : public XmlLoadError {
public:
    XmlDoctypeRefused();
};

class XmlMalformed : public XmlLoadError {
public:
    using XmlLoadError::XmlLoadError;
};

} // namespace tarvo::xml
