#pragma once

// The branch-transfer parameters register (CE_PARAM_TRANSF_FILIAL, one row per company, origin
// and destination branch) behind TfrmParamTransfFiliais: the checks before a save, the save with
// its user stamps and audit row, the deletion with its audit row in one transaction, the names
// the list shows and its search. Rows are column → value maps.

#include "invoicing/register_rows.h"
#include "invoicing/trat_fisc_register.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

const invoicing::TabelaRegistro &TabelaParamTransfFilial();

// The values of a new row: TIPO_ESTQ and HAB_EDC_VR_UNIT "N".
QVariantMap NovoParametroTransferencia(int company);

// The checks of a save, in the window's order. `antes` is the stored row of an alteration
// (empty for a new one): the pair is checked for a duplicate unless the alteration keeps it.
invoicing::RecusaRegistro ValidaParametroTransferencia(db::Database &db, int company,
                                                       const QVariantMap &linha,
                                                       const QVariantMap &antes);

// Saves the row in one transaction, stamped with the user and the server's time; an
// alteration that moves the pair replaces the stored row. Throws the check's message. The
// audit row ("SALVAR") follows the commit: its failure is returned ("Erro ao salvar log de
// alterações! Msg.Original: …"), the row staying saved.
QString GravaParametroTransferencia(db::Database &db, int company, QVariantMap linha,
                                    const QVariantMap &antes, const QString &user);

// Deletes the pair's row and writes its audit row ("EXCLUIR") in one transaction; a failing
// audit row undoes the deletion and throws "Erro ao gravar log de exclusão dos Parâmetros da
// Transferência entre filiais! Msg.Original: …".
void ExcluiParametroTransferencia(db::Database &db, int company, int origem, int destino,
                                  const QString &user);

// The names the list shows: the customer's NOME_FANTASIA and the supplier's FANTASIA; empty for
// a code of 0 or one that does not exist (the list never stops on a message while drawn).
QString NomeClienteTransferencia(db::Database &db, int company, int cliente);
QString NomeFornecedorTransferencia(db::Database &db, int company, int fornecedor);

enum class OpcaoPesquisaTransf { FilialOrigem, Cliente, Fornecedor };

// The list's query: the company's rows, filtered by the option's column equal to the text or
// containing it ("Por Semelhança"), ordered by that column; `todos` drops the filter.
invoicing::ConsultaRegistro PesquisaParametrosTransferencia(int company, OpcaoPesquisaTransf opcao,
                                                            const QString &texto, bool semelhanca,
                                                            bool todos);

} // namespace tarvo::sales
