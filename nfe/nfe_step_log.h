#pragma once

// Where the NF-e steps report: the step windows' logs, a line at a time with its colour, their
// progress bars, status panels and counters. Windows implement these and keep themselves
// painted; tests record the lines.

#include <QString>
#include <Qt>

namespace tarvo::nfe {

// The generation step.
class LogEtapaNFe {
public:
    virtual ~LogEtapaNFe() = default;
    virtual void AdicionaLog(const QString &texto, Qt::GlobalColor cor = Qt::black) = 0;
    // Position of the step's progress bar (0 back to empty).
    virtual void Progresso(int posicao, int maximo) { (void)posicao, (void)maximo; }
};

// The sending step: the signing log, the sending log, the first status panel ("Assinando NFe",
// empty at the end of a pass) and the validated/failed counts of the validation pass.
class LogEnvioNFe {
public:
    virtual ~LogEnvioNFe() = default;
    virtual void AdicionaLogAssinatura(const QString &texto, Qt::GlobalColor cor = Qt::black) = 0;
    virtual void AdicionaLogEnvio(const QString &texto, Qt::GlobalColor cor = Qt::black) = 0;
    virtual void Progresso(int posicao, int maximo) { (void)posicao, (void)maximo; }
    virtual void Situacao(const QString &texto) { (void)texto; }
    virtual void ContagemValidacao(int validadas, int erros) { (void)validadas, (void)erros; }
};

// The batch result step.
class LogResultadoNFe {
public:
    virtual ~LogResultadoNFe() = default;
    virtual void AdicionaLinhaResultado(const QString &texto, Qt::GlobalColor cor = Qt::black) = 0;
};

} // namespace tarvo::nfe
