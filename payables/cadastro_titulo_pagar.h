#pragma once

// The save of the payable title being entered or altered in the payables data module
// (TB_TITULOS with its TB_PARCELAS): the checks first, each refusal naming the control it
// concerns, then the stored title and its instalments replaced in one transaction. A number 0
// (or below 1) of a new title takes the flag's next number inside that transaction.

#include "framework/core/errors.h"

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

class Tdm_pagar;

// The control a refused save sends the cursor back to.
enum class CampoTitulo {
    Titulo,
    Emissao,
    Tipo,
    Total,
    Parcelas,
    CentroCusto,
    ContaResultado,
    Documento,
    Rateio,
};

class ErroTitulo : public Error {
public:
    ErroTitulo(CampoTitulo campo, const QString &tipo, const QString &mensagem)
        : Error(mensagem), campo_(campo), tipo_(tipo)
    {
    }
    CampoTitulo campo() const { return campo_; }
    const QString &tipo() const { return tipo_; } // the message kind, "E" or "I"

private:
    CampoTitulo campo_;
    QString tipo_;
};

struct GravacaoTituloPagar {
    int empresa = 0;
    int usuario = 0;
    QString nomeUsuario;
    bool despesa = false; // expense account (FLAG 'D'), else supplier ('F')
    bool novo = false;
};

// The checks of the save, in order, reading only: the required fields, the cost centre and
// result account the parameters require, the number of a new title (any company, any flag) and
// the duplicate document. Sets FLAG, and clears the apportionment codes of the other kinds.
// Throws ErroTitulo. Returns the question to ask when the instalments do not add up to the total
// ("Valor das parcelas difere do titulo 99,99 <> 100,00"), empty when they do.
QString VerificaTituloPagar(db::Database &db, Tdm_pagar &dm, const GravacaoTituloPagar &g);

// Replaces the stored title and its instalments by the module's rows in one transaction: the
// number taken for a new title below 1, the user and server time of inclusion or alteration,
// the unpaid instalments renumbered 1, 2, 3… by position (paid ones as they are). With
// `somasConferem` a document 0 and blank species or series are stored empty. The right of the
// routine "Titulos" is checked again. A failure rolls everything back and the module's title
// keeps the number it had.
void GravaTituloPagar(db::Database &db, Tdm_pagar &dm, const GravacaoTituloPagar &g,
                      bool somasConferem);

// "&Recalcular": the title's instalments, none of them paid, replaced in memory by the
// payment term's items, each R2(total × share / 100) with no remainder rule (the save asks about
// a difference), due by the term's rule from the issue date. Written by the save.
// Without a term: "Informe a condição de pagamento!".
void RecalculaParcelasTitulo(Tdm_pagar &dm, int empresa, int condicao);

// The entry window's quick search by typed digits over the company's cost centres: the first
// code (by code) that begins with them, the first of all for no digits; nothing found, or a
// text other than digits: nullopt. Result accounts and histories: contas_despesas.h.
std::optional<int> CentroCustoPorDigitos(db::Database &db, int empresa, const QString &digitos);

// The boleto number must hold 44 characters once trimmed; otherwise the user's name and
// ", a quantidade de caracteres é inválida para a Linha Digitável do boleto!", a line break and
// "Por favor, digite um código válido.".
bool LinhaDigitavelValida(const QString &numero);
QString MensagemLinhaDigitavelInvalida(const QString &nomeUsuario);

} // namespace tarvo::payables
