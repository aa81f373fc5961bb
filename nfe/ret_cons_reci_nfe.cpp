#include "nfe/ret_cons_reci_nfe.h"

#include "framework/core/errors.h"

#include <QTextStream>

namespace tarvo::nfe {

namespace {

QString localName(const QDomElement &e)
{
    return e.localName().isEmpty() ? e.tagName() : e.localName();
}

int inteiroEstrito(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'") + t +
                              QStringLiteral("' não é um valor inteiro válido"));
    return v;
}

} // namespace

int TXMLInfProtType::cStat() const
{
    return inteiroEstrito(leafText(QStringLiteral("cStat")));
}

QString TXMLInfProtType::XML() const
{
    QString text;
    QTextStream out(&text);
    DOMElement().save(out, -1);
    return text;
}

TXMLProtNFeType TXMLProtNFeTypeList::Items(int index) const
{
    if (index < 0 || index >= items_.size())
        throw Error(QStringLiteral("Índice da lista fora dos limites (%1)").arg(index));
    return TXMLProtNFeType(items_.at(index));
}

int TXMLRetConsReciNFe::cStat() const
{
    return inteiroEstrito(leafText(QStringLiteral("cStat")));
}

TXMLProtNFeTypeList TXMLRetConsReciNFe::ProtNFe() const
{
    QList<QDomElement> items;
    for (QDomElement e = DOMElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (localName(e) == QLatin1String("protNFe"))
            items << e;
    return TXMLProtNFeTypeList(items);
}

TXMLRetConsReciNFe GetRetConsReciNFeBinding(const QDomDocument &document)
{
    const QDomElement root = document.documentElement();
    if (root.isNull() || localName(root) != QLatin1String("retConsReciNFe") ||
        root.namespaceURI() != NFeNamespace())
        throw Error(QStringLiteral("O documento não é um retorno de consulta de recibo de lote da "
                                   "NF-e (retConsReciNFe)."));
    return TXMLRetConsReciNFe(root);
}

} // namespace tarvo::nfe
