#pragma once

// The NF-e generation run of one company and branch: every invoice pending NF-e generation
// gets its identification and one unsigned NF-e 4.00 document, "NFEPENDE_" + access key +
// ".xml" in the branch's NF-e folder, for the signing step to take up. A page of invoices is
// recorded in one transaction; its documents are written hidden, synced, and named only after
// the commit, and a run stopped between those steps is settled by the next run, so that an
// invoice is generated exactly when its document is there.

#include "nfe/nfe_item_writer.h"
#include "nfe/nfe_source_routines.h"

#include <QStringList>

#include <functional>

namespace tarvo::nfe {

class LogEtapaNFe;
class TdmNFe;
struct ValoresNFe;

struct ResultadoGeracaoNFe {
    int geradas = 0;
    int semSucesso = 0; // invoices whose document failed while being written
    int naoGeradas = 0; // invoices refused by the pre-generation checks
    QStringList falhas; // "NF 123: reason" for each invoice without a document
};

using FonteNotasNFe =
    std::function<db::RowSet(db::Database &, const SP_NFE_CONSNFPARAXML_Args &)>;

class GeracaoNFe {
public:
    GeracaoNFe(TdmNFe &dm, ValoresNFe &valores, LogEtapaNFe &log);

    // The item writer; the run writes one det per source row through it.
    EscritorItemNFe escritorItem = &MontaDet;
    // Pending invoices read at a time: what the run holds does not grow with how many wait.
    int notasPorPagina = 100;
    // Called after each step of a page ("nota montada", "documentos gravados", "notas
    // gravadas", "documento renomeado"); the crash tests stop the run there.
    std::function<void(const QString &etapa)> aposEtapa;
    // The pending invoices' source rows, a page at a time.
    FonteNotasNFe fonteNotas = &SP_NFE_CONSNFPARAXML;

    // The run. Reports into the log and through MensagemSistema; throws Error when the
    // identification fails (no document is written then), when another workstation is working
    // on the branch, or when the run stops for a reason outside one invoice.
    ResultadoGeracaoNFe GeraArquivosNFe(int empresa, int filial);

private:
    TdmNFe &dm_;
    ValoresNFe &valores_;
    LogEtapaNFe &log_;
};

} // namespace tarvo::nfe
