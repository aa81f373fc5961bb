#pragma once

// The "&Consultar" action of the batch result window (TfrmConsultarRetorno) without the window:
// what the window, the return wizard and tests run.

#include "framework/db/row_set.h"

#include <QList>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::nfe {

class LogResultadoNFe;
class ResultadoLoteNFe;
class TdmNFe;
class TUdm_CancelamentoNFe;
struct AmbienteDistribuicao;
struct ValoresNFe;

// Loads the branch's NF-e parameters and runs the batch result for it; then the step flag is
// "I". A failure is shown (kind "E") and leaves the flag as it was, so the next step does not
// follow. Returns whether the run ended.
bool ConsultaRetornoNFe(TdmNFe &dm, ValoresNFe &valores, ResultadoLoteNFe &resultado, int empresa,
                        int filial);

// Empties dm.cdsTempLotePend and fills it with the batch files still waiting for an answer
// ("LOTENV*.*" in PATHXML_LOTE_NFE of the loaded parameters): NOME and DATA_HORA, the file's
// modification time as "dd/MM/yy hh:mm". A folder parameter left empty lists nothing.
void ListaLotesPendentes(TdmNFe &dm);

// The batch numbers of the log in its order, a number taken again only when it differs from
// the previous row's. The log's filter is ignored.
QList<int> LotesDoLog(db::Dataset &log);

// The company's notes of these batches that the authority denied (NFE_STATUS_RET 110, 205, 301,
// 302, situation 8, status 2) and whose denial was not reversed yet.
db::RowSet NotasDenegadas(db::Database &db, int empresa, const QList<int> &lotes);

// Reverses the denied notes of the log's batches (ValidaCancelamentoFinanceiro, then
// ProcessaCancelamentoNF, each in its own transaction). A note that fails is told through
// `falha` with its NF, series and branch, and the walk goes on. Returns how many were reversed.
int EstornaNotasDenegadas(TdmNFe &dm, TUdm_CancelamentoNFe &cancelamento, int empresa,
                          const std::function<void(const QString &)> &falha);

// E-mails the branch's notes of the server's day not distributed yet, as the batch-return
// query does after each run when ENVIA_XML_AUTOMATICO is "S". Returns the run's failure text
// (empty when it ran through or found nothing to send).
QString DistribuiXMLAutomatico(TdmNFe &dm, int empresa, int filial,
                               const AmbienteDistribuicao &ambiente);

} // namespace tarvo::nfe
