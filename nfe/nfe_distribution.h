#pragma once

// The distribution file of an NF-e: the processed document nfeProc that the issuer keeps and
// hands on, "DISTR_NFE_" + key + ".xml" in PATHXML_DISTRIBUICAONFE. It joins the signed document
// exactly as it went into the batch ("NFEL" + batch + "_" + key + ".xml", its bytes untouched)
// with the authority's protocol for it, read from the batch answer ("RETLOTPRO" + batch + "_" +
// receipt + ".xml"). Written once: an existing file is final. After writing it, in SVC
// contingency the run of the batch return window puts the contingency note in front of the
// invoice's additional data, and with the Velnora portal active the document is posted there.

#include <QByteArray>
#include <QString>

#include <functional>

namespace tarvo::nfe {

class TdmNFe;

struct OpcoesDistribuicaoNFe {
    // The call comes from a run of the batch return window (TfrmConsultarRetorno): only then,
    // in operation mode '3', is the contingency note written.
    bool janelaRetorno = false;
    // The session's ValoresNFe::DataHoraContingenciaNFe: in mode '3' the SVC's answer time
    // ("2024-05-02T14:03:55-03:00"), which the note's date and time are cut from.
    QString dataHoraContingencia;
    // The protocol (its infProt element, nProt and xMotivo) when the authorisation came from
    // the protocol query of the key instead of the batch answer, which holds only the
    // duplicate's rejection for it: taken instead of the answer's.
    QByteArray infProtConsulta;
    QString nProtConsulta, xMotivoConsulta;
};

enum class DistribuicaoNFe {
    Gravada,     // the file was written
    Existente,   // the file was already there: nothing done
    SemProtocolo // no protocol for the key in the batch answer: nothing written (reported)
};

// Writes the distribution file of the key (branch: the COD_DIV whose NF-e parameters apply;
// batch: NFE_ID_LOTE, with or without its leading zeros; receipt: NFE_NUM_RECIBO_LOTE;
// situation: "0" authorised, "2" denied, handed to the portal posting).
//
// When the batch answer is missing, unreadable, not processed (cStat other than 104) or has no
// protocol for the key, no file is written: a file with an empty protocol would stay forever
// and be invalid. The user is told, and a later call (the distribution window) writes it.
//
// Throws Error when a folder parameter is not set, the signed document cannot be read, the
// file cannot be written, or the written file cannot be loaded again for the portal posting.
// A failing contingency note is logged to the Velnora log; a failing posting is shown (kind
// "I") and the routine ends normally.
DistribuicaoNFe GeraDistribuicaoNFe(TdmNFe &dm, int filial, const QString &chave,
                                    const QString &lote, const QString &recibo,
                                    const QString &situacao,
                                    const OpcoesDistribuicaoNFe &opcoes = {});

// The nfeProc of a signed NF-e (its XML declaration dropped, its bytes otherwise untouched) and
// the authority's infProt element for it, with the UTF-8 declaration.
QByteArray MontaNFeProc(QByteArray assinado, const QByteArray &infProt);

// The Velnora log (message, invoice number, key, file name) for the distribution's failures
// around the posting: GravaLogVelnora unless another is installed.
using LogVelnoraDistribuicaoFn = std::function<void(const QString &mensagem, const QString &nf,
                                                    const QString &chave, const QString &arquivo)>;
// Replaces the log (tests record it); empty puts GravaLogVelnora back.
void instalaLogVelnoraDistribuicao(LogVelnoraDistribuicaoFn log);

// The note put in front of NFE_DADOSADICIONAIS: the date and time cut by position from the
// SVC answer time ("yyyy-mm-ddThh:nn:ss…"), the justification, and two blanks.
QString NotaContingenciaDistribuicao(const QString &dataHoraContingencia,
                                     const QString &justificativa);

} // namespace tarvo::nfe
