#pragma once

// The first two passes of the sending step over the documents the generation run left in the
// branch's NF-e folder (PATHXML_NFE): signing ("NFEPENDE_" + key + ".xml" → "NFEASSI_…",
// situation '2') and the schema check ("NFEASSI_…" → "NFEVALI_…", situation '3'). A document
// that fails goes back to situation '0' and its file is deleted, so the generation run writes it
// again. Both passes go on after a bad document, report into the sending window and hold the
// branch's step lock.

#include <QString>

namespace tarvo::nfe {

class LogEnvioNFe;
class TdmNFe;

struct ResultadoAssinaturaNFe {
    int assinadas = 0;
    int semSucesso = 0; // failed documents, plus one when a failure stopped the pass
    // The running text: the last signed document's message, followed by the failure lines
    // since then (each "\n" + file + " Erro ao assinar : " + message).
    QString texto;
};

struct ResultadoValidacaoNFe {
    int validadas = 0;
    int erros = 0; // failed documents, plus one when a failure stopped the pass
    // The failures: "\n" + file + "\n Erro ao validar : " + message + "\n" + detail, each.
    QString texto;
};

// Loads the branch's NF-e parameters and signs every pending document with the branch's
// certificate (PATH_CERTIFICADO_DIGITAL; its password reaches the component through the
// installed factory, never through here). Does nothing more unless `grupo` is "infNFe". The
// signed file is written whole before the pending one is deleted. A failure outside one
// document (a database error…) ends the pass; it is logged and counted, and the summary lines
// ("Notas Assinadas com sucesso: n", "Notas Assinadas sem sucesso: n", the latter from one
// failure on) are still written. Throws Error only when the branch's step lock is held elsewhere
// or its parameters cannot be loaded.
ResultadoAssinaturaNFe AssinaArquivosNFe(TdmNFe &dm, LogEnvioNFe &log, int empresa, int filial,
                                         const QString &grupo);

// Checks every signed document of the branch against the NF-e schema (68) after deleting the
// signed leftovers without a key (ExcluiAssinadosInvalidos). Validates only when `modo` is "1".
// cdsLogValidacao is emptied, then gets one row per document (ChaveAcesso, NF, Mensagem, Tipo
// "O"/"E"); the window's counters get the validated and failed counts at the end, also after a
// failure that stopped the pass (logged in the signing log and counted). Throws Error only when
// the branch's step lock is held elsewhere or its parameters cannot be loaded.
ResultadoValidacaoNFe ValidaArquivosNFe(TdmNFe &dm, LogEnvioNFe &log, int empresa, int filial,
                                        const QString &modo);

// Deletes the signed files without a key in their name ("NFEASSI_XML.XML", "NFEASSI_.xml.xml",
// in any letter case) from the loaded parameters' PATHXML_NFE.
void ExcluiAssinadosInvalidos(TdmNFe &dm);

} // namespace tarvo::nfe
