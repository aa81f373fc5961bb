#pragma once

// The fiscal laws of each branch (NF_LEIS_FISCAIS, one decree per branch) and the fiscal
// incentives of a product in a branch under a treatment (NF_INCENTIVO_FISCAL_PROD, one row per
// branch, product and treatment): the checks, the saves with their codes and audit rows, and
// the refusal to delete a law a customer holds.

#include "invoicing/trat_fisc_register.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

const TabelaRegistro &TabelaLeisFiscais();
const TabelaRegistro &TabelaIncentivoFiscal();

// "Informe o decreto!" or "Decreto já existe para a filial selecionada!"; empty when it may go.
RecusaRegistro ValidaLeiFiscal(db::Database &db, int company, const QVariantMap &linha);
// Saves the law of the company: a row without COD_LEI is new and gets the table's next code,
// with its creation user and time, an alteration its own; the audit row ("SALVAR") follows the
// commit. Returns the code. Throws the check's message.
int GravaLeiFiscal(db::Database &db, int company, QVariantMap linha, const QString &user);
// "Não é possível efetuar a exclusão da lei …" when a customer of the company holds it.
QString RecusaExclusaoLeiFiscal(db::Database &db, int company, int code);
void ExcluiLeiFiscal(db::Database &db, int company, int code, const QString &user);

// The checks of an incentive, in the window's order. `antes` is the stored row of an
// alteration (empty for a new one): the uniqueness is checked only when its key changes.
RecusaRegistro ValidaIncentivoFiscal(db::Database &db, int company, const QVariantMap &linha,
                                     const QVariantMap &antes);
// Saves the incentive (empty percentages as 0); an alteration writes its audit row.
void GravaIncentivoFiscal(db::Database &db, int company, QVariantMap linha,
                          const QVariantMap &antes, const QString &user);
// Deletes the company's incentive of the row's branch, product and treatment and writes its
// audit row ("EXCLUIR").
void ExcluiIncentivoFiscal(db::Database &db, int company, const QVariantMap &linha,
                           const QString &user);

} // namespace tarvo::invoicing
