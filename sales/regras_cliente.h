#pragma once

// Customer rules shared by the two customer registers (the compact TF_Clientes and the full
// TfrmCliente), and by every path that creates a customer: the document checks, the code rule,
// the duplicate-document check, the delivery-sequence rule, the credit right and the hand-off of
// a saved customer to its sellers' handhelds.

#include "sales/acesso_modulo_pda.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// The next customer code: the largest COD_CLI of TCLIENTES (all companies) apart from the
// reserved 999998 and 999999, plus one. Requires an open transaction: it takes the numbering
// lock of TCLIENTES.COD_CLI, held until that transaction ends, so that two workstations never
// draw the same code.
int ProximoCodigoCliente(db::Database &db);

// "F" for fewer than 12 characters, otherwise "J".
QString DefinirTipoPessoa(const QString &documento);

// The document as the full register checks it: 11 digits a CPF, 14 a CNPJ, any other length
// refused; the check digits must hold. "00000000000" and "00000000000000" (customers without a
// document) are valid.
enum class SituacaoDocumento { Vazio, Valido, TamanhoInvalido, CPFInvalido, CNPJInvalido };
SituacaoDocumento ConfereCNPJCPF(const QString &digitos);
// "CNPJ ou CPF inválido", "CPF inválido", "CNPJ inválido"; empty for Vazio and Valido.
QString MensagemDocumento(SituacaoDocumento situacao);

// The compact register's check: more than 11 characters as a CNPJ, otherwise as a CPF. Empty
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
// Whether the user may change them: that right with ALTERAR "S".
bool PodeAlterarCreditoCliente(db::Database &db, int company, int user);

// "CFOP deve ser preenchido quando selecionado geração automática de NF !" when the sale type
// is '0' (automatic invoicing) without a CFOP; empty otherwise.
QString ValidaTipoVendaCfop(const QVariant &tipoVenda, const QVariant &cfop);

// The handheld module a hand-off asks: the real routines unless a test gives its own.
struct ModuloHandheld {
    std::function<SP_ERP_VALIDAPERMISSAOACESSOMODPDA_Result(db::Database &, int, int)> permissao =
        SP_ERP_VALIDAPERMISSAOACESSOMODPDA;
    std::function<void(db::Database &, const SP_ERP_INCPDA_CLIENTE_Args &)> inclui =
        SP_ERP_INCPDA_CLIENTE;
};

// Hands a saved customer to its seller's handheld (only after a new or changed customer). With
// a previous seller other than the current one, the previous seller's handheld first gets the
// customer with PALT_VEND 1; then the current seller's with PALT_VEND 0. Each call only when
// SP_ERP_VALIDAPERMISSAOACESSOMODPDA answers both flags "S" for that seller. Seller 0 or less
// is none.
void EnviaClientePDA(db::Database &db, int company, int customer, int seller, int previousSeller,
                     const QDate &today, const ModuloHandheld &modulo = {});

} // namespace tarvo::sales
