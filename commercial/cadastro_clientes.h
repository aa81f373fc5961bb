#pragma once

// Rules of the compact customer register (TF_Clientes): the document checks, the
// delivery-sequence rule, the credit right, the hand-off of a saved customer to its seller's
// handheld and the registration sheet's data.
//
// Server routines (registerCadastroClientesRoutines):
// - SP_ERP_CONSDADFCHCADASTRAL (@COD_CLI; @COD_EMP, the context's current company when null):
//   one row of the customer of that company with NOME_FANTASIA, RAZAO_SOCIAL, ENDERECO
//   (street and number), INSCR/RG, CNPJ/CPF, CIDADE (the city's name), BAIRRO, TELEFONE, INICIO
//   (registration date), CODCLIENTE, VENDEDOR (code), SETOR, PRAZO (payment condition),
//   SEGUIMENTO (activity), CONTATO and CEP; no row for a customer of another company.
// - SP_ERP_INCPDA_CLIENTE (@PCOD_EMP, @PCOD_CLI, @PDATA, @PGERADO_XML, @PID_PDA, @PALT_VEND):
//   registers the customer for a handheld. The sales-force handheld module does not exist
//   yet and SP_ERP_VALIDAPERMISSAOACESSOMODPDA answers it off, so nothing is ever handed; the
//   routine checks its parameters and writes nothing.

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

// The new customer's code is ProximoCodigoCliente (commercial/pre_cadastro.h), shared with the
// approval of pre-registrations: one numbering for every path that creates a customer.

// "F" for fewer than 12 characters, otherwise "J".
QString DefinirTipoPessoa(const QString &documento);

// Checks the document's digits: more than 11 characters as a CNPJ, otherwise as a CPF. Empty
// when valid (or empty), otherwise "CNPJ invalido" or "CPF invalido".
QString ValidaDocumentoCliente(const QString &documento);

// The edit mask of a valid document: "00.000.000/0000-00;0;_" or "000.000.000-00;0;_".
QString MascaraDocumento(const QString &documento);

// Another customer of the company with the same document; never for "00000000000" or
// "00000000000000" (documents of customers without one).
struct ClienteMesmoDocumento {
    int codigo = 0;
    QString nomeFantasia;
};
std::optional<ClienteMesmoDocumento> ClienteComMesmoDocumento(db::Database &db, int company,
                                                              const QString &documento,
                                                              int codigoProprio);
// "Encontrado cliente com o mesmo CNPJ - Verifique: ", a carriage return, "Cliente :" code,
// a blank and the trade name.
QString MensagemDocumentoDuplicado(const ClienteMesmoDocumento &outro);

// The delivery sequence after an itinerary is chosen: the remembered sequence when the chosen
// itinerary is the one the customer had when editing started and that sequence is above 0,
// otherwise 999 (the end of the new itinerary's delivery order).
int SequenciaEntregaItinerario(const QVariant &itinerarioLembrado,
                               const QVariant &sequenciaLembrada,
                               const QVariant &itinerarioEscolhido);

// Whether the user may reach the customer's credit settings: a right of "Principal", menu 5,
// item 5 in the company.
bool PodeAcessarCreditoCliente(db::Database &db, int company, int user);

// "CFOP deve ser preenchido quando selecionado geração automática de NF !" when the sale type
// is '0' (automatic invoicing) without a CFOP; empty otherwise.
QString ValidaTipoVendaCfop(const QVariant &tipoVenda, const QVariant &cfop);

// Hands a saved customer to its seller's handheld (only after a new or changed customer). With
// a previous seller other than the current one, the previous seller's handheld first gets the
// customer with @PALT_VEND 1; then the current seller's with @PALT_VEND 0. Each call only when
// SP_ERP_VALIDAPERMISSAOACESSOMODPDA answers both flags "S" for that seller. Seller 0 or less
// is none.
void EnviaClientePDA(db::Database &db, int company, int customer, int seller, int previousSeller,
                     const QDate &today);

// The registration sheet's data for the customer of the company, from
// SP_ERP_CONSDADFCHCADASTRAL, in the sheet's field names (commercial/ficha_cadastral.h) with
// the company's address and logo; nothing when the customer is not of the company.
std::optional<QVariantMap> DadosFichaCadastralCliente(db::Database &db, int company, int customer);

// Registers the routines above (again: replaces them).
void registerCadastroClientesRoutines();

} // namespace tarvo::commercial
