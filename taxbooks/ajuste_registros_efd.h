#pragma once

// The record adjustment before the tax files: the saved commands of AP_SPED, run read-only by
// their friendly name, whose result may be edited row by row when it reads one table with its
// key; and the ICMS-ST recalculation of the fiscal entries of one branch and period whose items
// have an MVA but no ST yet, through the tax engine's entry-recalculation profile.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tarvo::db {
class Database;
}
namespace tarvo::jobs {
class JobControl;
}

namespace tarvo::taxbooks {

// Who adjusts: the rights and the audit trail name him.
struct OperadorAjuste {
    int empresa = 0;
    int usuario = 0;
    QString nomeUsuario;
};

// --- Saved commands.

// The friendly names, in order.
QStringList NomesComandosAjuste(db::Database &db);

struct ComandoAjuste {
    db::RowSet linhas;
    // The one table the result reads with its whole key, and that key; empty when the result
    // is read-only (joins, expressions, several tables, a key left out).
    QString tabela;
    QStringList chave;
    bool editavel() const { return !tabela.isEmpty(); }
};

// Runs the command of that name read-only (db::runStoredSelect). Throws Error when there is
// none or it is refused.
ComandoAjuste ExecutaComandoAjuste(db::Database &db, const QString &nome);

// Writes one row of an editable result by its key, in one transaction with its audit record:
// `antes` empty inserts `depois` (right to include), else updates the columns that changed
// (right to alter). ExcluiLinhaAjuste deletes the row (right to delete). Throws Error.
void GravaLinhaAjuste(db::Database &db, const OperadorAjuste &operador,
                      const ComandoAjuste &comando, const QVariantList &antes,
                      const QVariantList &depois);
void ExcluiLinhaAjuste(db::Database &db, const OperadorAjuste &operador,
                       const ComandoAjuste &comando, const QVariantList &linha);

// --- ICMS-ST recalculation.

// The further conditions of the document search, as typed: "AND <column> <op> <value>" over
// fixed columns of CE_MOVIM (=, <>, <, >, <=, >=, LIKE, IN (…)), each value bound.
struct ClausulasRecalculo {
    QString sql; // " AND M.DOC = ?" …
    QVariantList valores;
};
// Throws Error with the reason for anything else.
ClausulasRecalculo LeClausulasRecalculo(const QString &texto);
// "Erro executar instrução SQL, favor conferir as cláusulas inseridas! Msg Org: " + reason.
QString MensagemErroClausulas(const QString &motivo);

// The entries (CE_MOVIM.LANC) the recalculation takes: the company's, of the branch, dated in
// the period, fiscal, type 1, with an item of MVA above 0 and no ST value, and the clauses.
QList<qint64> DocumentosRecalculoST(db::Database &db, int empresa, int filial, const QDate &inicio,
                                    const QDate &fim, const ClausulasRecalculo &clausulas);

// Recalculates one entry's items and totals in one transaction.
void RecalculaDocumentoST(db::Database &db, int empresa, qint64 lanc);

struct ResultadoRecalculoST {
    int documentos = 0;
};

// The whole run: the alter right of "Ajuste de Registros", the clauses (refused with
// MensagemErroClausulas before anything changes), then each document on its own, the control
// told between documents (a cancel keeps the documents already done). Throws Error.
ResultadoRecalculoST RecalculaST(db::Database &db, const OperadorAjuste &operador, int filial,
                                 const QDate &inicio, const QDate &fim, const QString &clausulas,
                                 jobs::JobControl &controle);

} // namespace tarvo::taxbooks
