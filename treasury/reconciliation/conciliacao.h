#pragma once

// Reconciliation batches: entries of a holder and lines of its bank statement recorded as one
// CX_CONCILIACAO row whose number marks each of them as reconciled.

#include "framework/app/job_runner.h"

#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

struct LoteConciliacao {
    int codEmp = 0;
    int codFil = 0;
    int codPort = 0;
    QList<qint64> lancamentos; // CX_MOVIMENTO.SEQ of the holder
    QList<qint64> transacoes;  // CX_EXTRATO.SEQ_EXT of the holder
    QString usuario;           // NOME of the current user
};

// Records the batch and gives its number, from the counter "CX_CONCILIACAO" (never below the
// table's numbers). Every entry and line is locked and checked first: one that is not the
// holder's or is already reconciled refuses the whole batch (tarvo::Error naming it). All in one
// transaction, joining the caller's when one is open.
qint64 GravaConciliacao(db::Database &db, const LoteConciliacao &lote);

// The signed totals of the ticked rows, in ten-thousandths so that ticking and unticking come
// back to exactly 0.
struct TotaisSelecionados {
    std::int64_t lancamentos = 0;
    std::int64_t transacoes = 0;
    void marcaLancamento(std::int64_t valor, bool marcado)
    {
        lancamentos += marcado ? valor : -valor;
    }
    void marcaTransacao(std::int64_t valor, bool marcado)
    {
        transacoes += marcado ? valor : -valor;
    }
    // The group "Total selecionado: " is shown unless both are 0.
    bool visivel() const { return lancamentos != 0 || transacoes != 0; }
};

// The search of the entries window the automatic pairing works on.
struct FiltroConciliacao {
    int codEmp = 0;
    int codFil = 0;
    int codPort = 0;
    QString codCta; // the event of the search, empty for all
};

// A pending statement line and a pending entry of its amount, direction and date.
struct ParConciliacao {
    qint64 seqExt = 0;
    QString idTrans;
    int seq = 0;
    QString tipoMovto;
    QString debCred;
    std::int64_t valor = 0; // ten-thousandths, unsigned
};

// Every candidate pair, by amount, identifier and entry (lines dated on or before the holder's
// last closing are left out).
QList<ParConciliacao> CandidatosConciliacaoAutomatica(db::Database &db,
                                                      const FiltroConciliacao &f);

// The pairs one automatic run records: each line at its first candidate, skipped when that
// candidate's entry is the one taken just before; an entry is never taken twice in a run.
QList<ParConciliacao> ParesConciliacaoAutomatica(const QList<ParConciliacao> &candidatos);

// Records each pair as a batch of its own, as a job (progress, cancel). Pairs recorded before a
// failure or a cancel stay recorded; `gravados` counts them.
jobs::JobOutcome GravaParesConciliacao(db::Database &db, const FiltroConciliacao &f,
                                       const QList<ParConciliacao> &pares, const QString &usuario,
                                       int &gravados);

} // namespace tarvo::treasury
