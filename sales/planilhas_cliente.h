#pragma once

// The customer register's spreadsheet exports, "Clientes - Contatos" and "Clientes -
// Endereços": rows 1 and 2 the customer's code and name (legal name when the user's display
// type is not 0, else trade name), row 4 the bold headers, one row per contact or address from
// row 5.

#include "framework/core/xlsx_writer.h"
#include "sales/cadastro_cliente.h"

#include <QHash>

namespace tarvo::sales {

struct ClientePlanilha {
    int codigo = 0;
    QString razaoSocial;
    QString nomeFantasia;
    int tipoExibicao = 0; // TUSUARIOS.TIPO_EXIBICAO of the user exporting
};

XlsxWriter PlanilhaContatosCliente(const ClientePlanilha &cliente,
                                   const QList<ContatoCliente> &contatos);
// `cidades`: city descriptions by code.
XlsxWriter PlanilhaEnderecosCliente(const ClientePlanilha &cliente,
                                    const QList<EnderecoCliente> &enderecos,
                                    const QHash<int, QString> &cidades);

} // namespace tarvo::sales
