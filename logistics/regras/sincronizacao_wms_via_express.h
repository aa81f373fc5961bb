#pragma once

// "Pesquisar" and "Sincronizar com WMS" of the WMS Via Express exchange, without a window.
//
// The lists are the six selection routines' rows (rotinas_wms_via_express.h). Synchronising
// sends them in four steps (products, parties, incoming invoices, outgoing orders), each row in
// a warehouse transaction of its own, and records each result through the log routines on the
// system's connection, outside any warehouse transaction:
//
// - a product or party in state 'P' has its warehouse status read back (`SIS_STATUS` 2 → 'S',
//   3 → 'N', else 'P', with `SIS_ERRO`); one whose warehouse row is gone stays as it is. 'S' is
//   left alone. Empty or 'N' is sent again: its warehouse rows deleted and inserted (a product
//   with its bar code and default package), then logged 'P';
// - a document is inserted with its items (a "REENVIO" first deletes what was sent before) and
//   logged 'P'.
//
// The log 'P' is written only after the warehouse transaction committed, so a row whose
// warehouse write failed keeps its state and is sent again. A value longer than its warehouse
// column is refused with the column's name, never cut. The first failure stops the run: the
// open warehouse transaction is rolled back and its message (kind "E") comes back; what earlier
// rows committed stays on both sides.

#include "framework/app/job_runner.h"
#include "framework/db/row_set.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class ConexaoWMSViaExpress;

struct ListasWMSViaExpress {
    db::RowSet produtos, entidades, entradas, itensEntradas, saidas, itensSaidas;
};

// Runs the six selection routines for the company and branch, in the window's order, each after
// its status text went to `status`. A failing one leaves its list empty and its message (kind
// "E") in `erros`; the others still run.
ListasWMSViaExpress PesquisaListasWMS(db::Database &erp, int empresa, int filial,
                                      QStringList *erros,
                                      const std::function<void(const QString &)> &status = {});

enum class EtapaWMS { Produtos, Entidades, Entradas, Saidas };

// After each row of a step: the step, the rows done and the step's row count.
using AvancoWMS = std::function<void(EtapaWMS etapa, int feitas, int total)>;

// Sends the lists over the connection (conecta() done). Nothing on success; else the message.
// A jobs::JobCancelled thrown by `avanco` (after a row is committed and logged) stops the run
// there and goes on up.
std::optional<QString> SincronizaWMSViaExpress(ConexaoWMSViaExpress &conexao, int empresa,
                                               const ListasWMSViaExpress &listas,
                                               const AvancoWMS &avanco = {});

// "Pesquisar" as a job on a connection of its own, a step per selection routine: `listas` and
// `erros` are replaced after the last, so a cancel leaves them as they were.
jobs::Job JobPesquisaListasWMS(db::Database &erp, int empresa, int filial,
                               ListasWMSViaExpress &listas, QStringList &erros);

// Where a synchronisation stopped: the step and its rows done.
struct AndamentoWMS {
    EtapaWMS etapa = EtapaWMS::Produtos;
    int feitas = 0;
    int total = 0;
};

// "Sincronizar com WMS" as a job. It runs on the caller's thread, where the warehouse
// connection lives; its progress counts each step's rows and `avanco` (the window's tabs) sees
// each row too. A cancel is answered after a row was committed on both sides: what was sent
// stays sent and logged, the rest waits for the next run, and `andamento` tells how far it
// got. A failure is the job's message.
jobs::Job JobSincronizaWMS(ConexaoWMSViaExpress &conexao, int empresa,
                           const ListasWMSViaExpress &listas, AndamentoWMS &andamento,
                           const AvancoWMS &avanco = {});

// "Produtos", "Entidades", "Entradas", "Saídas".
QString nomeEtapaWMS(EtapaWMS etapa);

} // namespace tarvo::logistics
