/*
 * Pairs an event that was sent with the element of the answer that reports on it. The answer's
 * retEvento elements are collected first, then each is compared with the event; the comparison
 * yields text for the clerk, and an empty text is what counts as a match. The nodes handed back
 * belong to the caller's document and live only as long as it does.
 */
#include "nfe/ret_evento_nfe.h"

#include "nfe/nfe_xml_document.h"

#include <QStringList>

namespace tarvo::nfe {

// Looks at direct children only and compares the local name, whatever the namespace. A null root
// gives an empty list.
QList<xmlNode *> RetEventosDaResposta(xmlNode *raiz)
{
    QList<xmlNode *> eventos;
    for (xmlNode *n = raiz ? raiz->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST "retEvento"))
            eventos << n;
    return eventos;
}

xmlNode *RetEventoDoEvento(const QList<xmlNode *> &retEventos, const EventoEnviadoNFe &evento,
                           bool (*registra)(int cStat))
{
    for (xmlNode *e : retEventos)
        if (DivergenciaRetEvento(e, evento).isEmpty())
            return e;
    // With several entries and no match, nothing tells which one is meant, so only a lone entry
    // goes on to the refusal test.
    if (retEventos.size() != 1)
        return nullptr;
    xmlNode *info = PrimeiroElementoXml(retEventos.first(), "infEvento");
    if (!info || PrimeiroElementoXml(info, "chNFe") || PrimeiroElementoXml(info, "tpEvento"))
        return nullptr;
    bool ok = false;
    const int cStat = TextoFilhoXml(info, "cStat").trimmed().toInt(&ok);
    // A cStat that is missing or not a number leaves ok false and gives null, so an unreadable
    // status is not taken for a refusal.
    return ok && !registra(cStat) ? retEventos.first() : nullptr;
}

QString DivergenciaRetEvento(xmlNode *retEvento, const EventoEnviadoNFe &evento)
{
    xmlNode *info = retEvento ? PrimeiroElementoXml(retEvento, "infEvento") : nullptr;
    if (!info)
        return QStringLiteral("resposta sem infEvento");
    const auto nada = [](const QString &t) { return t.isEmpty() ? QStringLiteral("nenhuma") : t; };
    QStringList partes;
    const QString chave = TextoFilhoXml(info, "chNFe").trimmed();
    if (chave != evento.chave.trimmed())
        partes << QStringLiteral("chave de acesso %1 em vez de %2")
                      .arg(nada(chave), evento.chave.trimmed());
    const QString tipo = TextoFilhoXml(info, "tpEvento").trimmed();
    // Only the answer's text is trimmed, so evento.tpEvento has to come without surrounding
    // spaces.
    if (tipo != evento.tpEvento)
        partes << QStringLiteral("evento %1 em vez de %2").arg(nada(tipo), evento.tpEvento);
    if (evento.nSeqEvento > 0) {
        const QString sequencia = TextoFilhoXml(info, "nSeqEvento").trimmed();
        bool ok = false;
        // Compared as numbers: an answer of "01" matches a sent sequence of 1.
        if (sequencia.toInt(&ok) != evento.nSeqEvento || !ok)
            partes << QStringLiteral("sequência %1 em vez de %2")
                          .arg(nada(sequencia))
                          .arg(evento.nSeqEvento);
    }
    return partes.join(QStringLiteral(", "));
}

} // namespace tarvo::nfe
