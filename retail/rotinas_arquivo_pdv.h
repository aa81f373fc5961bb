#pragma once

// The record kinds of a register's data file, one routine each, in the order a file takes
// them. Each declares its result columns (kind, length, precision) so the "U" lines size their
// fields by the declaration. The products kind carries the columns the "C" and "A" lines and
// the product filter read by name: PROCODINT, PROCOD, PRODES, PROUND, PROALI, PROVEN,
// PROVRCUSTO, DESCR_IMP, PRONCM, PROORIGEM_MERC, ESTOQUE. No tax is computed: the rates are
// the product's.

#include "framework/db/declared_columns.h"
#include "retail/layouts_arquivo_pdv.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

// The company's products marked for the registers (INC_ICM 'S'), with the price of the
// register's list (only listed products unless the register's PROD_LST_PRC is 'N'), the branch
// stock and the bar code (the product code when it has none).
db::DeclaredRowSet PRC_GERA_PRODUTOS_PDV(db::Database &db, int PCOD_EMP, int PCOD_CAIXA,
                                         int PTIPO_PESQ = 0);
// The same rows handed to `cada` as they are read, each value as the file's lines take it;
// returns the columns without rows.
db::DeclaredRowSet PRC_GERA_PRODUTOS_PDV(db::Database &db, int PCOD_EMP, int PCOD_CAIXA,
                                         int PTIPO_PESQ, const LinhaProdutoPdvSink &cada);
// The quantity price ranges of the register's list, when it integrates them.
db::DeclaredRowSet PRC_GERA_PROMO_CRIT_QTD_PDV(db::Database &db, int PCOD_EMP, int PCOD_CAIXA);
// The company's product kits sent to the registers.
db::DeclaredRowSet PRC_GERA_KIT_VENDA_PDV(db::Database &db, int PCOD_EMP);
// The active sellers, when the register asks for the seller.
db::DeclaredRowSet PRC_GERA_VENDEDOR_PDV(db::Database &db, int PCOD_EMP, int PCOD_CAIXA);
// Card forms (mode 6) of the active acquirers of the register's branch, and exchange vouchers
// (mode 7).
db::DeclaredRowSet PRC_GERA_FORMA_PAGTO_PDV(db::Database &db, int PCOD_EMP, int PCOD_CAIXA);
// The active operators of the register's branch, passwords as stored (hashes).
db::DeclaredRowSet PRC_GERA_USUARIOS_PDV(db::Database &db, int PCOD_EMP, int PCOD_CAIXA);
// The active withdrawal rule of the register's branch.
db::DeclaredRowSet PRC_GERA_CONTROLE_SANGRIA_PDV(db::Database &db, int PCOD_EMP, int PCOD_CAIXA,
                                                 int PTIPO_PESQ = 0);
// Promotional kits: none until their register exists (no rows, the columns declared).
db::DeclaredRowSet PRC_GERA_KIT_PROMOCIONAL_PDV(db::Database &db, int PCOD_EMP, int PCOD_CAIXA);
// The register's own settings (never its passwords).
db::DeclaredRowSet PRC_GERA_PARAMETROS_CAIXA(db::Database &db, int PCOD_EMP, int PCOD_CAIXA);

} // namespace tarvo::retail
