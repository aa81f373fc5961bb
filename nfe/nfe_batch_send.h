#pragma once

// The last passes of the sending step: the validated documents of a branch ("NFEVALI_" + key +
// ".xml" in PATHXML_NFE) are packed into asynchronous enviNFe 4.00 batches ("LOTPEND_" + batch4 +
// ".xml" in PATHXML_LOTE_NFE, the documents renamed "NFEL" + batch4 + "_" + key + ".xml",
// situation '4'), and every pending batch is sent to the state's authoriser. A received batch
// (103) becomes "LOTENV" + batch + "_" + receipt + ".xml" beside its answer "RETLOT" + batch +
// "_" + receipt + ".xml"; a refused or failed one stays pending for the next run.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

class LogEnvioNFe;
class TdmNFe;

struct ResultadoEnvioLoteNFe {
    QList<QPair<QString, QString>> recebidos; // batch (4 characters) and receipt nRec
    QStringList pendentes;                    // batches left "LOTPEND_" (refused or failed)
};

struct ResultadoGeracaoLoteNFe {
    QList<int> lotes;          // numbers of the batches built, in order
    int documentos = 0;        // documents packed, the re-batched ones included
    int reagrupados = 0;       // documents of an interrupted earlier build packed again
    bool contingencia = false; // built but not sent (TIPO_OPERACAO neither "1" nor "3")
    ResultadoEnvioLoteNFe envio;
};

// Largest batch the authorities accept.
inline constexpr int kMaximoNFeLote = 50;

// The next batch number of the branch: ID_ULT_LOTE + 1 by one update inside a transaction (the
// row stays locked until the commit, so two workstations never get the same number), taken
// again while a batch file of that number is pending ("LOTPEND_") or unanswered ("LOTENV").
int ProximoLoteNFe(db::Database &db, int filial, const QString &pastaLote);

// Builds the batches of the branch, then sends every pending batch (EnviaLoteNFe) unless the
// installation is in contingency, which is logged in red. A batch holds QTD_NF_LOTE documents
// (at most 50; 50 when QTD_NF_LOTE is 0 or less) and takes its number from the branch's
// ID_ULT_LOTE by one atomic update, skipping numbers whose batch is still pending or unanswered.
// A batch file is written whole when closed. Documents left in situation '4' under "NFEL"
// names by an interrupted build, whose batch file does not exist, are packed again first. A
// failure while building (a file, the database) throws Error and reaches the window; documents
// already packed into an unwritten batch are packed again by the next run.
ResultadoGeracaoLoteNFe GeraLoteNFe(TdmNFe &dm, LogEnvioNFe &log, int empresa, int filial);

// Sends every "LOTPEND_*.*" batch of the branch, older ones included, one component call each,
// off the window's thread (ExecutaServicoNFe). A call that raises or fails to reach the
// authoriser (5001-5017) logs both red blocks; any other result but 103 the second; a 103
// whose answer is not 103 logs the answer's cStat and reason. Throws Error when the answer of a
// received batch cannot be written or read.
ResultadoEnvioLoteNFe EnviaLoteNFe(TdmNFe &dm, LogEnvioNFe &log, int empresa, int filial);

} // namespace tarvo::nfe
