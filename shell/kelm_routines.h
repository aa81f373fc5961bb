#pragma once

// The server routines of the main data module whose tables this program declares:
//
// - SP_ERP_CONS_EMPRESA (@PCOD_EMP): the company's TEMPRESA row.
// - SP_ERP_CONS_FILIAL (@PCOD_EMP, @PCOD_DIV): the branch's TDIVISAO row.
// - SP_ERP_COPIAACESSOUSUARIO (@PCOD_EMP, @PCOD_USER_DEST, @PCOD_USER_ORIG, @PCOD_USER_ACAO):
//   the destination user's rights in the company become the origin user's.
// - SP_ERP_ACESSO_TOTAL_USUARIO (@PCOD_EMP, @PCOD_USER, @PCOD_USER_ACAO): the user holds every
//   routine of the catalogue in the company, with the three actions, except the administrator
//   right, which is only ever granted on its own.
//
// Both rights routines change what users may do, so the acting user (@PCOD_USER_ACAO) must
// hold the administrator right in the company.
//
// Not registered here: SP_ERP_GETPROXNUMPEDVENDA (the sales area numbers its orders, see
// sales/numeracao_pedido.h); SP_ERP_AUDITORIA_USUARIOS, PRC_ERP_INSERE_LOG_CADASTRO and
// PRC_ERP_ADMINISTRA_ACESSO_USUARIO (framework/app registers them); SP_ERP_CONSDADFCHCADASTRAL,
// SP_ERP_LOG_VERSAO and SP_ERP_INSERE_PV_PEDIDO_AUDITORIA (their tables belong to the customer
// register, the version log and the order audit, which declare them); SP_ERP_BACKUP_DATABASE,
// which would write a file on the server at a path the caller names: it waits for the
// administration routines, where it can be limited to the administrator and a fixed folder.

namespace tarvo::shell {

// Registers the routines above (again: replaces them).
void registerKelmRoutines();

} // namespace tarvo::shell
