#pragma once

// The MDF-e services of a branch: writing the manifests of the queued delivery loads (keys and
// documents), the status service with the contingency it drives, sending, the closing and
// cancellation events and the situation query, all through the MDF-e service component
// (mdfe_util.h). Outcomes go to LG_ROMANEIO and to the result lists of TdmNFe; the running status
// values live in ValoresNFe. The caller has loaded the branch's NF-e parameters
// (CarregaParametrosNFe) unless said otherwise.

#include "nfe/mdfe_document.h"

#include <QString>
#include <Qt>

#include <functional>

namespace tarvo::nfe {

class TdmNFe;
struct ValoresNFe;

// Where the MDF-e runs report: the window's status-bar panel and progress bar, and the log of
// the cancellation window. Windows implement it; tests record it.
class PainelMDFe {
public:
    virtual ~PainelMDFe() = default;
    virtual void Situacao(const QString &texto) { (void)texto; }
    virtual void Progresso(int posicao, int maximo) { (void)posicao, (void)maximo; }
    virtual void AdicionaLog(const QString &texto, Qt::GlobalColor cor = Qt::black)
    {
        (void)texto, (void)cor;
    }
    // The pause that gives the authority time after a sending (windows keep painting in it).
    virtual void Aguarda(int milissegundos) { (void)milissegundos; }
};

// What a status query gives back; `erro` is empty when the service is in operation.
struct StatusMDFe {
    QString dhRecbto;
    QString motivo;
    QString tMed;
    QString erro;
};

// The main window's MDF-e status labels after VerificaStatusMDFe.
struct RotulosStatusMDFe {
    QString ultimaExecucao;
    QString mensagem;
    QString status;
    bool contingencia = false;
};

class ServicosMDFe {
public:
    ServicosMDFe(TdmNFe &dm, ValoresNFe &valores, PainelMDFe &painel);

    // --- Documents.
    // Keys, then documents, for the rows of PRC_NFE_CONSROMPARAXMLMDFE of the company and
    // branch. A database failure storing a key throws the error that ends the run.
    void GeraXMLMDFe(int empresa, int filial);
    // The key of one source row; false when the component refused it.
    bool GeraChaveAcessoMDFe(const LinhaMDFe &linha);

    // The registration run of a branch, holding its step lock (Error when another workstation
    // runs it): the status check, the documents, and in normal operation the sending followed by
    // the pause for the authority. The contingency notice is shown; returns whether it sent.
    bool RegistraMDFes(int empresa, int filial);

    // --- Service operations.
    StatusMDFe ConsultaStatusServicoMDFe(int filial);
    // The status query (the default branch when 0 or less), the labels and the contingency
    // question; the labels go to AoMostrarStatus.
    void VerificaStatusMDFe(int filial);
    std::function<void(const RotulosStatusMDFe &)> AoMostrarStatus;

    // Sends every pending file of the branch's MDF-e folder; false when the step stopped on a
    // failure (already reported).
    bool EnviaMDFe();
    // The closing event of every load of the closing list of the company and branch.
    void EncerraMDFe(int empresa, int filial);
    // The authority's code as text ("135"), empty when it stopped before asking.
    QString CancelaMDFe(const QString &chave, const QString &protocolo,
                        const QString &justificativa, const QString &uf);
    void ConsultaSituacaoMDFe(const QString &chave, int &codigo, QString &motivo);

    static QString DescricaoFalhaWSMDFe(int codigo);

    // --- Result lists.
    void AdicionaResultadoMDFe(const QString &mensagem, const QString &chave, int numero);
    void AtualizaResultadoMDFe(const QString &chave, const QString &mensagem);
    void AtualizaResultadoEncerramentoMDFe(const QString &chave, const QString &texto);

private:
    QString parametro(const char *column) const;
    int ambiente() const;
    QString usuario() const;
    bool certificado(class MDFe_Util_Interface &util, QString &cert, const QString &acao);
    void geraDocumento(const LinhaMDFe &linha, int ambienteAtual);
    bool enviaArquivo(MDFe_Util_Interface &util, const QString &cert, const QString &arquivo);
    void gravaRetornoEnvio(const QString &chave, int codigo, const QString &motivo,
                           const QString &protocolo, const QString &dataHora);
    bool encerraUm(MDFe_Util_Interface &util, const QString &cert, const LinhaMDFe &linha);

    TdmNFe &dm_;
    ValoresNFe &valores_;
    PainelMDFe &painel_;
};

// The logged-in user's name (NOME of the user table), trimmed.
QString NomeUsuarioMDFe(TdmNFe &dm);

// The base address of the authoriser's MDF-e QR-code page: [MDFE] QRCODE_HOST of KELM.INI
// (default the national portal of the RS authoriser) followed by "/mdfe/qrCode".
QString EnderecoQrCodeMDFe();

// "yyyy-MM-dd hh:mm:ss" of the component's "yyyy-MM-ddThh:mm:ss…" answers (the first ten
// characters, a blank and the eight from position 12) as a date-time; invalid when it is none.
QDateTime DataHoraRetornoMDFe(const QString &texto);

} // namespace tarvo::nfe
