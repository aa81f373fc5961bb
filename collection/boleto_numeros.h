#pragma once

// The boleto's numbers: how the nosso número (the bank's number of a boleto) is composed and
// checked, the check digit of a bank code, the engines' names of bank types and title kinds,
// the refusal of a duplicate boleto number, the wallets that print the title number, and the
// title number of a test boleto.

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// "1": the number followed by "00000"; any other flag: the number as it is.
QString FormataNossoNumeroCobreBem(const QString &numero, const QString &formato);

// The prefix, zeros and the number, `tamanho` characters in all; false after a message (kind
// "I") when the number alone fills the size or the prefix does not fit.
bool MontaNossoNumero(qint64 numero, qint64 prefixo, int tamanho, QString &nossoNumero);
// The same without the message: false with its text in `recusa`, for a caller that must end
// its transaction before showing it.
bool MontaNossoNumero(qint64 numero, qint64 prefixo, int tamanho, QString &nossoNumero,
                      QString &recusa);

// Sicredi's generation code of a nosso número by its length without leading zeros ("2" up to
// five digits ... "7" for ten). The text must be a 32-bit integer: anything else throws
// ConversionError, as the bank's file allows no more.
QString RetornaCodigoTamanhoNossoNumero(const QString &numero);

// The check digit of a three-digit bank code ("001" 9, "341" 7 …); 0 for any other text.
int RetornaDigitoBanco(const QString &codigoBanco);

// Ordinals of the engines' enumerations for the names kept in the wallet (exact names; 0 for
// any other).
int RetornaTipoCobrancaACBr(const QString &nome);
int RetornaTipoCobrancaRyBoleto(const QString &nome);
int RetornaCaracTituloACBr(const QString &nome);
int RetornaCaracTituloRyBoleto(const QString &nome);
int RetornaTipoCarteiraACBr(const QString &nome);
int RetornaTipoCarteiraRyBoleto(const QString &nome);

// True when the company's wallet of that bank prints the title number as the boleto's
// document number (NUM_TIT_BOLETO 'S'). A database error is logged and thrown.
bool UsaNumeroTituloBoleto(db::Database &db, int empresa, const QString &banco,
                           const QString &carteira);

// True (refused, message kind "E" shown) when the company already has a boleto of that nosso
// número. modoRomaneio "S": a delivery load's run, with `gerados` boletos made so far.
bool VerificaBoletoExistente(db::Database &db, int empresa, qint64 nossoNumero, int gerados,
                             const QString &modoRomaneio);
// The same refusal returned (kind "E"), for a caller inside a transaction that shows it after
// the rollback; nothing when the number is free.
std::optional<QString> RecusaBoletoExistente(db::Database &db, int empresa, qint64 nossoNumero,
                                             int gerados, const QString &modoRomaneio);

// The next title number of the company's test boletos (type 'BT') from an atomic counter that
// starts above the greatest one stored, inside the caller's transaction when one is open; 0
// after a message when the database fails.
int ObtemProximoTituloBoletoTeste(db::Database &db, int empresa);

} // namespace tarvo::receivables
