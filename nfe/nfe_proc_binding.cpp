#include "nfe/nfe_proc_binding.h"

#include "framework/core/errors.h"

namespace tarvo::nfe::distribuicao {

namespace {

QString localName(const QDomElement &e)
{
    return e.localName().isEmpty() ? e.tagName() : e.localName();
}

} // namespace

int TXMLNode::leafInteiro(const QString &name) const
{
    const QString t = leafText(name).trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'") + t +
                              QStringLiteral("' não é um valor inteiro válido"));
    return v;
}

TXMLInfNFeType TXMLInfNFeTypeList::Items(int index) const
{
    if (index < 0 || index >= items_.size())
        throw Error(QStringLiteral("Índice da lista fora dos limites (%1)").arg(index));
    return TXMLInfNFeType(items_.at(index));
}

TXMLInfNFeTypeList TXMLNFeType::infNFe() const
{
    QList<QDomElement> items;
    for (QDomElement e = DOMElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (localName(e) == QLatin1String("infNFe"))
            items << e;
    return TXMLInfNFeTypeList(items);
}

TXMLNfeProcType GetNfeProcDistribuicaoBinding(const QDomDocument &document)
{
    const QDomElement root = document.documentElement();
    if (root.isNull() || localName(root) != QLatin1String("nfeProc") ||
        root.namespaceURI() != NFeNamespace())
        throw Error(QStringLiteral("O documento não é uma NF-e processada (nfeProc)."));
    return TXMLNfeProcType(root);
}

} // namespace tarvo::nfe::distribuicao
