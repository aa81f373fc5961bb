#pragma once

// The carriers register (NF_TRANSP): the check of the CNPJ or CPF typed, the other carrier of
// the same number, the address of a CEP, the checks and the save (a new carrier's code reserved
// from the whole table), and the refusal to delete a carrier an invoice names.

#include "invoicing/trat_fisc_register.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

const TabelaRegistro &TabelaTransp();

struct DocumentoTransportadora {
    QString digitos;   // the number without its punctuation
    QString pessoaFJ;  // "F" or "J" when valid
    QString mensagem;  // "CNPJ ou CPF inválido", "CNPJ inválido", "CPF inválido"; empty: valid
};
// Judges the digits of the text typed in "C.N.P.J./C.P.F.".
DocumentoTransportadora ValidaDocumentoTransportadora(const QString &texto);

// "Encontrado Transportadora com o mesmo CNPJ - Verifique: …" when another carrier of the
// company has the number (never for the zero numbers); empty otherwise.
QString AvisoTransportadoraMesmoCNPJ(db::Database &db, int company, const QString &digitos,
                                     int code);

// The address of the CEP from the postal-code service: street, district, state and the city's
// description (empty when the company has no such city). False when the lookup failed.
bool EnderecoPorCEPTransportadora(db::Database &db, int company, const QString &cep,
                                  QVariantMap &linha);

bool TransportadoraDestinatario(const QVariantMap &linha);

// The checks of the save in the window's order; a named "DESTINATÁRIO" needs only its name.
RecusaRegistro ValidaTransportadora(const QVariantMap &linha);
// Whether the company already has a "DESTINATÁRIO" (either spelling) other than this one.
bool ExisteTransportadoraDestinatario(db::Database &db, int company, int code);

// Saves the carrier of the company: one without COD_TRANSP is new and gets the next code.
int GravaTransportadora(db::Database &db, int company, QVariantMap linha);

// "Não é possível excluir uma transportadora que possui lançamentos relacionados!" when an
// invoice of the company names it.
QString RecusaExclusaoTransportadora(db::Database &db, int company, int code);
// Deletes the carrier after that refusal (thrown).
void ExcluiTransportadora(db::Database &db, int company, int code);

enum class OpcaoPesquisaTransp { Codigo, RazaoSocial };
ConsultaRegistro PesquisaTransportadoras(int company, OpcaoPesquisaTransp opcao,
                                         const QString &texto, bool semelhanca, bool todos);

} // namespace tarvo::invoicing
