#pragma once

// Check digits and layouts of Brazilian documents and codes: CPF/CNPJ, state registration (IE),
// state abbreviations, CEP, e-mail addresses, the cheque magnetic line (CMC7) and GTIN.
// All functions are stateless and may be called from any thread, except those that show
// messages (FormataCEP, ValidaEmail, ValidaCMC7), which belong on the main thread.

#include <QString>

namespace tarvo {

// "F" when the 11 characters are a CPF with both check digits right, "J" when the 14 are a
// CNPJ with both check digits right, otherwise a single space. Throws ConversionError when a
// character that must be a digit (or, for the CNPJ base, a digit or letter) is not one.
QString ValidaCPFCNPJ(const QString &number);

// 11 characters as xxx.xxx.xxx-xx, 14 as xx.xxx.xxx/xxxx-xx, anything else as 18 spaces.
QString FormataCPFCNPJ(const QString &number);

// How a document number is shown on screen and in prints: a CPF of 11 digits as
// 999.999.999-99, a CNPJ of 14 characters (the base digits or capital letters, the check
// digits digits) as 99.999.999/9999-99, a CEP of eight digits as 99999-999, punctuated or not.
// Any other text comes back trimmed. Never shows messages.
QString MascaraCPFCNPJ(const QString &number);
QString MascaraCEP(const QString &text);

// Two characters naming a state (any case) or EX for abroad.
bool ValidaUF(const QString &uf);

// Only the digits of the text count; they must be exactly 8, else shows "CEP inválido." and
// returns an empty text. With point: xx.xxx-xxx, without: xxxxx-xxx.
QString FormataCEP(bool comPonto, const QString &text);

// One or more addresses separated by ","; shows the first failure as an error message.
bool ValidaEmail(const QString &addresses);
// The message ValidaEmail would show for one address, or an empty text when it is valid.
// Shows nothing.
QString MotivoEmailInvalido(const QString &address);

// An empty line is valid (the field is optional); otherwise its three blocks must be numbers.
// Shows what is wrong as an information message.
bool ValidaCMC7(const QString &line);

// Splits a CMC7 line into its parts; parts missing from a short line come back empty.
void SeparaCMC7(const QString &line, QString &bank, QString &agency, QString &account,
                QString &accountDigit, QString &chequeNumber);

// GS1 check digit of a code without it (GTIN-8, -12, -13 or -14). Throws ConversionError when
// the code is not a number.
QString DigitoGTIN(const QString &code);

// The last character is the GS1 check digit of the ones before it. Throws ConversionError when
// those are not a number.
bool ValidaGTIN(const QString &code);

// State registration of the given state. Empty or exempt ("ISENT...") is valid; an unknown
// state (EX included) is not. Never shows messages.
bool ValidaInscricaoEstadual(const QString &ie, const QString &uf);

// The two checks older windows call on the database-control form; they use no state.
class TF_controlbd {
public:
    TF_controlbd() = delete;

    // 11 digits whose last two are the CPF check digits of the first nine. A text of any other
    // length is false; a non-digit throws ConversionError.
    static bool cpf(const QString &number);
    // 14 characters whose last two are the CNPJ check digits of the first twelve. A text of
    // any other length is false; a character out of place throws ConversionError.
    static bool cgc(const QString &number);
};

} // namespace tarvo
