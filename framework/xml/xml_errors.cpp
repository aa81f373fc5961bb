/*
 * Builds the Portuguese message of each failure and hands it to the base class, so a caller gets
 * finished text and needs no fields of its own to describe the error.
 */
#include "framework/xml/xml_errors.h"

namespace tarvo::xml {

XmlNodeNotFound::XmlNodeNotFound(const QString &name)
    : XmlError(QStringLiteral("Nó \"%1\" não encontrado.").arg(name))
{
}

XmlSingleTextNodeError::XmlSingleTextNodeError(const QString &name)
    : XmlError(QStringLiteral("O elemento \"%1\" não contém um único nó de texto.").arg(name))
{
}

XmlIndexError::XmlIndexError(int index)
    : XmlError(QStringLiteral("Índice da lista fora dos limites (%1).").arg(index))
{
}

// Both texts go in with one arg() call: a "%2" that happens to be in the element name is then not
// taken for a placeholder.
XmlInterfaceError::XmlInterfaceError(const QString &element, const QString &nodeType)
    : XmlError(QStringLiteral("Interface não suportada: o elemento \"%1\" não é um %2.")
                   .arg(element, nodeType))
{
}

XmlTooLarge::XmlTooLarge(qint64 limit)
    : XmlLoadError(
          QStringLiteral("O documento XML excede o tamanho máximo de %1 bytes.").arg(limit))
{
}

XmlTooManyAttributes::XmlTooManyAttributes(int limit, int line)
    : XmlLoadError(QStringLiteral("O documento XML tem na linha %1 um elemento com mais de %2 "
                                  "atributos e não é aceito.")
                       .arg(line)
                       .arg(limit))
{
}

XmlDoctypeRefused::XmlDoctypeRefused()
    : XmlLoadError(QStringLiteral("Documento XML com DOCTYPE não é aceito."))
{
}

} // namespace tarvo::xml
