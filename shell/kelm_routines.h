#pragma once

// The server routines of the main data module whose tables this program declares.
//
// Not here: SP_ERP_GETPROXNUMPEDVENDA (the sales area numbers its orders, see
// sales/numeracao_pedido.h); SP_ERP_AUDITORIA_USUARIOS, PRC_ERP_INSERE_LOG_CADASTRO and the
// rights routines PRC_ERP_ADMINISTRA_ACESSO_USUARIO, SP_ERP_COPIAACESSOUSUARIO and
// SP_ERP_ACESSO_TOTAL_USUARIO (framework/app/rights.h, where the administration windows reach
// them); SP_ERP_CONSDADFCHCADASTRAL, SP_ERP_LOG_VERSAO and SP_ERP_INSERE_PV_PEDIDO_AUDITORIA
// (their tables belong to the customer register, the version log and the order audit);
// SP_ERP_BACKUP_DATABASE, which would write a file on the server at a path the caller names: it
// waits for the administration routines, where it can be limited to the administrator and a fixed
// folder.

#include "framework/db/row_set.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

// The company's TEMPRESA row.
db::RowSet SP_ERP_CONS_EMPRESA(db::Database &db, int PCOD_EMP);
// The branch's TDIVISAO row.
db::RowSet SP_ERP_CONS_FILIAL(db::Database &db, int PCOD_EMP, int PCOD_DIV);

} // namespace tarvo::shell
