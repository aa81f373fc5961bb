#pragma once

// The status answer retConsStatServ read through its typed node: the root of a loaded document
// in the NF-e namespace, and the leaves the status query reads.

#include <QDomDocument>
#include <QDomElement>
#include <QString>

namespace tarvo::nfe {

class TXMLRetConsStatServ {
public:
    explicit TXMLRetConsStatServ(QDomElement root) : root_(std::move(root)) {}
    QString dhRecbto() const;
    QString xMotivo() const;
    // A missing, empty or non-numeric tMed throws ConversionError.
    int tMed() const;

private:
    QString texto(const char *tag) const;
    QDomElement root_;
};

// The document's root retConsStatServ; throws Error when the document has another root.
TXMLRetConsStatServ GetRetConsStatServBinding(const QDomDocument &document);

} // namespace tarvo::nfe
