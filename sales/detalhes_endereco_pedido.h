#pragma once

// The delivery address of an order as the address details dialog shows it, and the instalments
// defined when the order was issued.

#include "framework/db/row_set.h"

#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::sales {

struct EnderecoPedido {
    QString apelido;
    QString endereco;
    QString numero;
    QString complemento;
    QString bairro;
    QString cep;
    QString cidade;
    QString uf;
};

// The memo's lines, an empty line after each; "Complemento: " only when there is one.
QString TextoDetalhesEndereco(const EnderecoPedido &e);

// An e-commerce order's own address (PV_PEDIDO_ENDERECO with its city), headed "PEDIDO
// ORIGINADO PELO E-COMMERCE"; empty when the order has none.
QString DetalhesEnderecoEcommerce(db::Database &db, int company, int order);

// PV_PEDIDO_PARCELAS of the order with who defined each (PARCELA, DT_VENCTO, NOME, DATA).
db::RowSet ParcelasDefinidasPedido(db::Database &db, int company, int order);

} // namespace tarvo::sales
