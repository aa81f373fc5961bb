#pragma once

// Where an NF-e step reports each document: the step window's log, a line at a time with its
// colour. Windows implement it and keep themselves painted; tests record the lines.

#include <QString>
#include <Qt>

namespace tarvo::nfe {

class LogEtapaNFe {
public:
    virtual ~LogEtapaNFe() = default;
    virtual void AdicionaLog(const QString &texto, Qt::GlobalColor cor = Qt::black) = 0;
    // Position of the step's progress bar (0 back to empty).
    virtual void Progresso(int posicao, int maximo) { (void)posicao, (void)maximo; }
};

} // namespace tarvo::nfe
