#pragma once

// The program-wide view of the tax authority's status and the NF-e action chain, without
// widgets: the main window shows PainelStatusSefaz (icon, three labels) and wires the actions.
//
// The status query asks the authority through the installed status transport (nullptr: the
// NF-e services are not installed, and the query stops with a message), sets the operation type
// in NFE_STATUS (asking about contingency when the service could not be reached) and then checks
// the A1 certificate's validity. The NF-e windows of the chain (generation, lot send, return
// query, DANFE, correction letter) open through AbreJanelaModal; they set the step flag
// valores.EtapaNFe to ask for the next step.

#include "nfe/nfe_session.h"
#include "nfe/status_servico.h"

#include <QString>

#include <functional>

namespace tarvo::nfe {

class TdmNFe;
struct RotulosStatusMDFe;

// Colour of the status label: the user's header-bar font colour, or red.
enum class CorStatusSefaz { FonteBarra, Vermelho };

struct PainelStatusSefaz {
    bool visivel = false;
    int tamanhoFonte = 10;
    CorStatusSefaz cor = CorStatusSefaz::FonteBarra;
    QString status;
    QString ultimaExecucao;
    QString mensagem;
};

class StatusSefaz {
public:
    // servico: the status transport (not owned); nullptr when the NF-e services are missing.
    StatusSefaz(TdmNFe &dm, NfeStatusServico *servico);

    // Called whenever the panel changed (the window repaints it at once).
    std::function<void()> AoMudarPainel;
    // Shows an NF-e window modally, centred (by class name: "TfrmGerarNFe"...). Unset: nothing
    // opens.
    std::function<void(const QString &formClass)> AbreJanelaModal;

    const PainelStatusSefaz &Painel() const { return painel_; }
    // The four texts the last status query filled.
    const ResultadoStatusServico &UltimoStatus() const { return ultimo_; }

    void actStatusExecute();
    // Runs the status query of the branch into the shared values, shows its answer on the panel,
    // asks whether to enter contingency when the query failed, and records the operation mode.
    void AtualizaPainelStatusNFe(int filial);
    void actStatusMDFeExecute();
    // The MDF-e status labels a status check of the MDF-e windows left (VerificaStatusMDFe).
    void MostraStatusMDFe(const RotulosStatusMDFe &rotulos);
    void AtualizaTipoOperacaoNFe(const QString &type);
    void AtualizaTipoOperacaoMDFe(const QString &type);
    // Once per database-refresh tick: hides the panel 29 ticks after an NF-e query.
    void ControlaStatusSEFAZ();
    bool VerificaArquivosNFe();
    bool VerificaArquivosMDFe();
    void VerificaValidadeCertificado();
    void ReiniciaLoteNFe();

    void actGerarExecute();
    void actEnviarExecute();
    void actConsRetornoExecute();
    void actImpressaoDANFEExecute();
    void actCartaCorrecaoExecute();

    int FContadorStatus = 0;
    // The values the NF-e services share while the program runs, the step flag among them.
    ValoresNFe valores;

private:
    void changed();
    // Runs the NF-e status query of the branch into the shared values and the last answer.
    void consultaStatusNFe(int filial);
    void MostraResultadoStatus(const QString &documento, const QString &quebra,
                               void (StatusSefaz::*grava)(const QString &));
    int reabreStatus(QString &operacao);
    QString apelido() const;
    void abre(const QString &formClass, const QString &nextMark, void (StatusSefaz::*next)());

    TdmNFe &dm_;
    NfeStatusServico *servico_;
    PainelStatusSefaz painel_;
    ResultadoStatusServico ultimo_;
};

} // namespace tarvo::nfe
