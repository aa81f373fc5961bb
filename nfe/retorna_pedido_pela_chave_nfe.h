#pragma once

// The sales order of an NF-e, found by the invoice's access key.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

// COD_PED of the order linked through NF_PEDIDO to the NF_LANC row whose NFE_CHAVEACESSO is the
// key (the lowest when several are); 0 when there is none. A database failure shows
// "Ocorreu um erro ao Consultar o Código do Pedido pela Chave de Acesso!…" (kind "E") and
// gives 0.
int RetornaPedidoPelaChaveNFe(db::Database &db, const QString &chave);

} // namespace tarvo::nfe
