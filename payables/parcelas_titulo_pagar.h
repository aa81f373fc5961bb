#pragma once

// The instalments of the payable title being entered, made in the payables data module's
// TB_PARCELAS (nothing reaches the database before the title's save): one at a time, from the
// title's payment term, or as equal instalments a number of days apart. A refused request
// raises tarvo::Error with the text to show; the rows already there stay.

#include <QDate>
#include <QString>

namespace tarvo::payables {

class Tdm_pagar;

// The title as the entry window holds it.
struct TituloEmEntrada {
    int empresa = 0;
    int fornecedor = 0;
    int titulo = 0;
    QString tipo;
    double vrTotal = 0;
    QDate emissao;
    int condicao = 0; // payment term (COD_PAGTO); 0 none chosen
};

// Appends an instalment row of the title numbered after the rows there, left in insert for
// its value, due date and observation.
void NovaParcelaIndividual(Tdm_pagar &dm, const TituloEmEntrada &t);
// Posts that row: a value and a due date are required ("Informe o valor da parcela!", "Informe
// a data de vencimento!"); its original due date is its due date.
void GravaParcelaIndividual(Tdm_pagar &dm);

// Replaces every instalment row by the term's: each but the last R2(total × share / 100), the
// last the rest, due by the term's rule from the issue date. Nothing happens unless TB_TITULOS
// is being entered or altered. Without a term: "Informe a condição de pagamento!". A paid row
// stops the replacement (the module refuses to delete it).
void GeraParcelasCondicao(Tdm_pagar &dm, const TituloEmEntrada &t);

// Replaces every instalment row by `parcelas` instalments of R2(total / parcelas) each (their sum
// may miss the total by some cents, which the save then asks about), due `intervaloDias`
// calendar days apart from the issue date. A count below 1: "Informe o Nº de parcelas!"; an
// interval below 0: "Informe o Intervalo de dias".
void GeraParcelasIguais(Tdm_pagar &dm, const TituloEmEntrada &t, int parcelas, int intervaloDias);

} // namespace tarvo::payables
