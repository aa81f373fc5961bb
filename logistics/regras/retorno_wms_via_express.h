#pragma once

// The WMS Via Express returns: what the warehouse processed of the incoming invoices and the
// outgoing orders it was sent, read from its own database (schema integraitec), and their
// release in the system. An incoming return logs its invoice as confirmed or refused; an
// outgoing return cuts its order down to what was shipped, recomputes the header, may make the
// complementary order of the rest and logs the order. The return is then marked applied
// (sis_status 2) in the warehouse, so it is never listed or applied again.
//
// Each document is applied on its own: its mark in the warehouse is written first (only while
// the return is not marked yet, so a second workstation releasing the same return waits and
// then finds it taken), the system's changes commit, and then the mark. A failure part-way
// rolls back the document on both sides and stops the run; the documents before it stay
// applied and marked. Should the mark's commit fail after the system's, the return stays listed
// and its next release repeats harmless steps: the items take the same quantities, the log is
// written again and no second complementary order is made.
//
// Every failure comes back as its message (kind "E") for the caller to show once both
// transactions are gone; only the complementary order's own failure is shown by its routine.
// Each document commits itself, so the release refuses to run inside a transaction already
// open on either connection.

#include "framework/app/job_runner.h"
#include "framework/db/row_set.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// Origins the order procedures record for the cuts and the header.
inline constexpr const char *OrigemItensRetornoWMS = "CANCELADO PELO WMS-VIAEXPRESS";
inline constexpr const char *OrigemMestreRetornoWMS = "RETORNO DO PEDIDO WMS-VIAEXPRESS";

// The text of an occurrence type (tipo_ocorr): "OK", "CNPJ_OU_CPF_INVALIDO", …; empty for a
// value outside the list.
QString TextoOcorrenciaWMS(const QVariant &tipoOcorr);

// One item of a return as the tab shows it.
struct ItemRetornoWMS {
    QString COD_PROD; // the warehouse's partnumber
    QString DESCRICAO;
    double QTD_ORIGINAL = 0;
    double QTD_PROCESSADA = 0;
    double VR_UNIT = 0;
    QString RETORNO;
    qint64 ID_MESTRE = 0; // the return master's id
};

// One tab's returns not yet applied: the masters in numnota order and their items. A master
// row has ID_RETORNO (the return's id), ID_INTEGRACAO (the sent row's id), the return's own
// columns in upper case, OCORRENCIA (the occurrence text) and the sent row's LIVRE01_ENVIO and
// LIVRE04_ENVIO.
struct RetornosWMS {
    db::RowSet mestres;
    QList<ItemRetornoWMS> itens;
    QList<ItemRetornoWMS> itensDe(qint64 idMestre) const;
};

// Reads the incoming (outgoing) returns into `lista`. On a failing query the message to show
// ("Erro ao pesquisar informações aos registros (MESTRE) das Entradas carregadas no WMS. …")
// comes back and `lista` stays as it was; empty on success.
QString CarregaRetornoEntradas(db::Database &wms, RetornosWMS &lista);
QString CarregaRetornoSaidas(db::Database &wms, RetornosWMS &lista);

struct ContextoRetornoWMS {
    db::Database &erp; // the system's database
    db::Database &wms; // the warehouse's, already open
    int empresa = 0;
    QString usuario; // the current user's name, for the logs and the order procedures
    // After each document, outside any transaction: the documents done and the total.
    std::function<void(int feitos, int total)> progresso;
};

struct ResultadoRetornoWMS {
    bool ok = true;
    QString erro;        // the message of the failure that stopped the run
    int aplicados = 0;   // documents applied by this run
    int jaAplicados = 0; // documents found marked by another workstation meanwhile
};

// Applies every listed incoming (outgoing) return, in list order, until the first failure.
ResultadoRetornoWMS ProcessaRetornoEntradas(ContextoRetornoWMS &ctx, const RetornosWMS &lista);
ResultadoRetornoWMS ProcessaRetornoSaidas(ContextoRetornoWMS &ctx, const RetornosWMS &lista);

// Either run as a job on the caller's thread, where the warehouse connection lives: a step per
// document, ctx.progresso still called. A cancel is answered after a document was applied (or
// failed) on both sides, so what was applied stays and the rest stays listed for the next run;
// `processados` tells how many documents were done. `resultado` is the run's when it ends.
jobs::Job JobRetornoWMS(ContextoRetornoWMS &ctx, const RetornosWMS &lista, bool entradas,
                        ResultadoRetornoWMS &resultado, int &processados);

} // namespace tarvo::logistics
