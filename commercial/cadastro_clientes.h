#pragma once

// Rules of the compact customer register (TF_Clientes): the document checks, the
// delivery-sequence rule, the credit right, the hand-off of a saved customer to its seller's
// handheld and the registration sheet's data.
//
// Server routines:
// - SP_ERP_CONSDADFCHCADASTRAL (COD_CLI; COD_EMP, the context's current company when not given):
//   one row of the customer of that company with NOME_FANTASIA, RAZAO_SOCIAL, ENDERECO
//   (street and number), INSCR/RG, CNPJ/CPF, CIDADE (the city's name), BAIRRO, TELEFONE, INICIO
//   (registration date), CODCLIENTE, VENDEDOR (code), SETOR, PRAZO (payment condition),
//   SEGUIMENTO (activity), CONTATO and CEP; no row for a customer of another company.
// The hand-off to the handhelds (SP_ERP_INCPDA_CLIENTE) lives with the other handheld checks in
// sales/acesso_modulo_pda.h.

#include "framework/db/row_set.h"
#include "sales/regras_cliente.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

// The customer rules both registers share live in sales (sales/regras_cliente.h): one set of
// checks, one numbering and one hand-off to the handhelds for every window.
using sales::ClienteComMesmoDocumento;
using sales::ClienteMesmoDocumento;
using sales::DefinirTipoPessoa;
using sales::EnviaClientePDA;
using sales::MascaraDocumento;
using sales::MensagemDocumentoDuplicado;
using sales::PodeAcessarCreditoCliente;
using sales::SequenciaEntregaItinerario;
using sales::ValidaDocumentoCliente;
using sales::ValidaTipoVendaCfop;

// The registration sheet's data for the customer of the company, from
// SP_ERP_CONSDADFCHCADASTRAL, in the sheet's field names (commercial/ficha_cadastral.h) with
// the company's address and logo; nothing when the customer is not of the company.
std::optional<QVariantMap> DadosFichaCadastralCliente(db::Database &db, int company, int customer);

// The registration sheet's row; refuses a call without the customer.
db::RowSet SP_ERP_CONSDADFCHCADASTRAL(db::Database &db, std::optional<int> COD_CLI,
                                      std::optional<int> COD_EMP = std::nullopt);

} // namespace tarvo::commercial
