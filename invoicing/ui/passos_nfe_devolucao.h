#pragma once

// The NF-e steps the return wizard docks in its page "Efetivar": generation, batch sending, the
// authority's answer and the DANFE. Their windows belong to the NF-e area, whose windows the
// invoicing windows do not link; the program installs the area's steps when it starts.

#include <QString>

class QWidget;

namespace tarvo::invoicing {

enum class PassoNFeDevolucao { Gerar, EnviarLote, ConsultarRetorno, ImprimirDANFE };

// The wizard's step routines, which the step windows' "&Avançar" call back.
class AssistenteDevolucaoNFe {
public:
    virtual ~AssistenteDevolucaoNFe() = default;
    virtual void EnviaLote() = 0;
    virtual void ConsultaRetorno() = 0;
    virtual void ImpDANFE() = 0;
};

class PassosNFeDevolucao {
public:
    virtual ~PassosNFeDevolucao() = default;
    // While set, the step windows' "&Avançar" call the wizard back; nullptr when it closes.
    virtual void DefineAssistente(AssistenteDevolucaoNFe *assistente) = 0;
    virtual AssistenteDevolucaoNFe *Assistente() const = 0;
    // The step flag the four windows share: empty, "E", "R" or "I".
    virtual QString EtapaFluxoNFe() const = 0;
    // Makes a new window of the step (in place of one still open), docks it in `pagina` and
    // shows it; the DANFE window searches the server's day. A failure throws, the window freed.
    virtual void Acopla(PassoNFeDevolucao passo, QWidget *pagina) = 0;
    // The step's window while it is open, else nullptr.
    virtual QWidget *Janela(PassoNFeDevolucao passo) const = 0;
    // Closes each step window that is open.
    virtual void FechaEtapas() = 0;
};

// Not owned; nullptr takes them away (the page then docks nothing).
void instalaPassosNFeDevolucao(PassosNFeDevolucao *passos);
PassosNFeDevolucao *passosNFeDevolucao();

} // namespace tarvo::invoicing
