#pragma once

// Code lists kept in a parameter row as typed ("1,4,5,7": CFOP register codes, movement
// types). They are checked when saved and read into integers that the routines bind: a list
// never reaches a statement as text.
//
//     if (!ListaCodigosValida(par.COD_CFOP_BONIF))
//         throw RuleError(u"…"_s);
//     const QList<int> cfops = CodigosListaGravada(par.COD_CFOP_BONIF);

#include <QList>
#include <QString>

namespace tarvo::app {

// Whole numbers separated by single commas ("1,4,5,7", "12"), or nothing at all (blanks
// around the whole text ignored); anything else ("1,,2", "1;2", "1, 2", "a") is not.
bool ListaCodigosValida(const QString &lista);

// The codes of a stored list, in order, through db::parseListParameter (its bare form); an
// empty text gives none. A list that is not valid throws Error.
QList<int> CodigosListaGravada(const QString &lista);

// The movement types of a manufacturer's parameters: four named stored lists, their union
// ("all", in order, without repeats) and each one; an empty list means none, not "every type".
struct ListasTiposMovimento {
    QList<int> todos;
    QList<int> venda;
    QList<int> bonificacao;
    QList<int> devolucao;
    QList<int> transferencia;
};
ListasTiposMovimento MontaListasTiposMovimento(const QString &venda, const QString &bonificacao,
                                               const QString &devolucao,
                                               const QString &transferencia);

} // namespace tarvo::app
