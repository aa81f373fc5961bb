#pragma once

// The server routines of the main data module whose tables this program declares. Both rights
// routines change what users may do, so the acting user (PCOD_USER_ACAO, required) must hold the
// administrator right in the company; company and user 0 are refused.
//
// Not here: SP_ERP_GETPROXNUMPEDVENDA (the sales area numbers its orders, see
// sales/numeracao_pedido.h); SP_ERP_AUDITORIA_USUARIOS, PRC_ERP_INSERE_LOG_CADASTRO and
// PRC_ERP_ADMINISTRA_ACESSO_USUARIO (framework/app); SP_ERP_CONSDADFCHCADASTRAL,
// SP_ERP_LOG_VERSAO and SP_ERP_INSERE_PV_PEDIDO_AUDITORIA (their tables belong to the customer
// register, the version log and the order audit); SP_ERP_BACKUP_DATABASE, which would write a
// file on the server at a path the caller names: it waits for the administration routines,
// where it can be limited to the administrator and a fixed folder.

#include "framework/db/row_set.h"

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

// The company's TEMPRESA row.
db::RowSet SP_ERP_CONS_EMPRESA(db::Database &db, int PCOD_EMP);
// The branch's TDIVISAO row.
db::RowSet SP_ERP_CONS_FILIAL(db::Database &db, int PCOD_EMP, int PCOD_DIV);
// The destination user's rights in the company become the origin user's.
void SP_ERP_COPIAACESSOUSUARIO(db::Database &db, int PCOD_EMP, int PCOD_USER_DEST,
                               int PCOD_USER_ORIG, std::optional<int> PCOD_USER_ACAO);
// The user holds every routine of the catalogue in the company, with the three actions, except
// the administrator right, which is only ever granted on its own.
void SP_ERP_ACESSO_TOTAL_USUARIO(db::Database &db, int PCOD_EMP, int PCOD_USER,
                                 std::optional<int> PCOD_USER_ACAO);

} // namespace tarvo::shell
