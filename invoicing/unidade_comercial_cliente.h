#pragma once

// The customers whose NF-e states products in their own commercial units: one header per
// company and customer (TCLIENTES_COM_NFE) and its products (TCLIENTES_PROD_COM_NFE: unit,
// factor and whether it multiplies or divides), with their checks and the save of both levels
// in one transaction. The invoices apply the product rows through GravaUnidadeComercialItemNF.

#include "invoicing/trat_fisc_register.h"

#include <QDateTime>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

struct ClienteUnidadeComercial {
    QVariantMap cabecalho;             // TCLIENTES_COM_NFE; ID 0 until saved
    std::vector<QVariantMap> produtos; // TCLIENTES_PROD_COM_NFE
};

// The header of that ID in the company, with the customer's product rows; nullopt without it.
std::optional<ClienteUnidadeComercial> CarregaClienteUniCom(db::Database &db, int empresa, int id);

// The product rows of the company's customer (CarregaProdutosCliente).
std::vector<QVariantMap> CarregaProdutosCliente(db::Database &db, int empresa, int cliente);

// "Adicionar": the company's product, not yet listed, with factor 1, its own unit and "D".
std::optional<QString> AdicionaProdutoUniCom(db::Database &db, int empresa,
                                             ClienteUnidadeComercial &c, int codProd, int usuario,
                                             const QDateTime &agora);

// A product row's changes are kept only with a factor above 0 and a unit.
std::optional<QString> ValidaProdutoUniCom(const QVariantMap &produto);

// The checks before the save (ValidaClienteUniCom), in their order.
std::optional<QString> ValidaClienteUniCom(db::Database &db, int empresa,
                                           const ClienteUnidadeComercial &c);

// Saves the header (its creation or alteration pair) and replaces the customer's product rows,
// in one transaction. Throws the check's message; returns the header's ID.
int GravaClienteUniCom(db::Database &db, int empresa, ClienteUnidadeComercial &c, int usuario);

// Deletes the header only: the customer's product rows stay, and invoices still apply them.
void ExcluiClienteUniCom(db::Database &db, int empresa, int id);

} // namespace tarvo::invoicing
