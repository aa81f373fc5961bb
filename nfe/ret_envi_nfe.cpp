#include "nfe/ret_envi_nfe.h"

#include "framework/core/errors.h"

#include <QFile>

namespace tarvo::nfe {

QString NFeNamespace()
{
    return QStringLiteral("http://www.portalfiscal.inf.br/nfe");
}

QDomElement TXMLNFeNode::child(const QString &name) const
{
    for (QDomElement e = element_.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString local = e.localName().isEmpty() ? e.tagName() : e.localName();
        if (local == name)
            return e;
    }
    return {};
}

QDomElement TXMLNFeNode::ensureChild(const QString &name)
{
    QDomElement e = child(name);
    if (e.isNull() && !element_.isNull()) {
        e = element_.ownerDocument().createElementNS(NFeNamespace(), name);
        element_.appendChild(e);
    }
    return e;
}

QString TXMLNFeNode::leafText(const QString &name) const
{
    return child(name).text();
}

int TXMLNFeNode::leafInteger(const QString &name) const
{
    return leafText(name).trimmed().toInt();
}

void TXMLNFeNode::setLeafText(const QString &name, const QString &value)
{
    QDomElement e = ensureChild(name);
    if (e.isNull())
        return;
    while (e.hasChildNodes())
        e.removeChild(e.firstChild());
    e.appendChild(e.ownerDocument().createTextNode(value));
}

void TXMLNFeNode::setLeafInteger(const QString &name, int value)
{
    setLeafText(name, QString::number(value));
}

QString TXMLRetEnviNFeType::Getxmlns() const
{
    // A namespace-aware parse keeps the declaration out of the attributes: it is the element's
    // namespace.
    const QDomElement e = DOMElement();
    return e.hasAttribute(QStringLiteral("xmlns")) ? e.attribute(QStringLiteral("xmlns"))
                                                   : e.namespaceURI();
}

void TXMLRetEnviNFeType::Setxmlns(const QString &value)
{
    DOMElement().setAttribute(QStringLiteral("xmlns"), value);
}

QString TXMLRetEnviNFeType::Getversao() const
{
    return DOMElement().attribute(QStringLiteral("versao"));
}

void TXMLRetEnviNFeType::Setversao(const QString &value)
{
    DOMElement().setAttribute(QStringLiteral("versao"), value);
}

TXMLInfRecType TXMLRetEnviNFeType::GetinfRec()
{
    return TXMLInfRecType(child(QStringLiteral("infRec")));
}

TXMLRetEnviNFeType GetretEnviNFe(QDomDocument &document)
{
    QDomElement root = document.documentElement();
    if (root.isNull()) {
        root = document.createElementNS(NFeNamespace(), QStringLiteral("retEnviNFe"));
        document.appendChild(root);
    }
    const QString local = root.localName().isEmpty() ? root.tagName() : root.localName();
    const QString ns = root.namespaceURI().isEmpty() ? root.attribute(QStringLiteral("xmlns"))
                                                     : root.namespaceURI();
    if (local != QLatin1String("retEnviNFe") || (!ns.isEmpty() && ns != NFeNamespace()))
        throw Error(QStringLiteral("O documento não é um retorno de envio de lote da NF-e "
                                   "(retEnviNFe)."));
    return TXMLRetEnviNFeType(root);
}

void LoadNFeXml(QDomDocument &document, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo ") + path);
    QString message;
    if (!document.setContent(file.readAll(), true, &message))
        throw Error(QStringLiteral("Arquivo XML inválido: ") + path + QStringLiteral(" (") +
                    message + QLatin1Char(')'));
}

} // namespace tarvo::nfe
