#pragma once

// Which retEvento of the authoriser's answer to an event batch (retEnvEvento) is the outcome of
// the event sent: the one that names its access key, its event type and its sequence. An
// answer about another key, event or sequence never registers this one (the cancellation and
// the correction letter read their outcome through it).

#include <QList>
#include <QString>

#include <libxml/tree.h>

namespace tarvo::nfe {

struct EventoEnviadoNFe {
    QString chave;
    QString tpEvento;   // "110110" correction letter, "110111" cancellation
    int nSeqEvento = 0; // 0: any sequence
};

// The retEvento elements right under the answer's root.
QList<xmlNode *> RetEventosDaResposta(xmlNode *raiz);

// The retEvento that answers `evento`, or null. A lone retEvento that names neither a key nor a
// type is taken only as a refusal (`registra` false for its cStat): a registered event always
// names them.
xmlNode *RetEventoDoEvento(const QList<xmlNode *> &retEventos, const EventoEnviadoNFe &evento,
                           bool (*registra)(int cStat));

// What the retEvento names otherwise than `evento`, in words for the clerk ("chave de acesso
// 3524... em vez de 3524..., evento 110111 em vez de 110110"); empty when it names the same.
QString DivergenciaRetEvento(xmlNode *retEvento, const EventoEnviadoNFe &evento);

} // namespace tarvo::nfe
