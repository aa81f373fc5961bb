#include "nfe/ret_cons_stat_serv.h"

#include "framework/core/errors.h"

namespace tarvo::nfe {

namespace {
const QString kNamespace = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
}

TXMLRetConsStatServ GetRetConsStatServBinding(const QDomDocument &document)
{
    const QDomElement root = document.documentElement();
    if (root.localName() != QLatin1String("retConsStatServ") || root.namespaceURI() != kNamespace)
        throw Error(
            QStringLiteral("Documento não é um retorno de status do serviço (retConsStatServ)."));
    return TXMLRetConsStatServ(root);
}

QString TXMLRetConsStatServ::texto(const char *tag) const
{
    return root_.firstChildElement(QLatin1String(tag)).text();
}

QString TXMLRetConsStatServ::dhRecbto() const
{
    return texto("dhRecbto");
}

QString TXMLRetConsStatServ::xMotivo() const
{
    return texto("xMotivo");
}

int TXMLRetConsStatServ::tMed() const
{
    const QString t = texto("tMed").trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'") + t +
                              QStringLiteral("' não é um valor inteiro válido"));
    return v;
}

} // namespace tarvo::nfe
