#pragma once

// List-valued routine parameters. Windows hand the report routines their check-list filters as
// text, as the filter builders write them: "(1,2,3)" for codes, "('A','B')" for letters, "'XX'"
// for one state, "'F'" for a person kind. The routines never splice that text: it is read here
// into typed values and bound one "?" each.
//
//     const ListParameter sellers = parseListParameter(args.PCOD_VEND,
//                                                      ListKind::Integers);
//     if (!sellers.isEmpty())
//         sql += u" AND T.COD_VEND IN "_s + sellers.sql, params += sellers.values;

#include <QList>
#include <QString>
#include <QVariantList>

namespace tarvo::db {

enum class ListKind {
    Integers, // "(1,2,3)", "(7)", a bare "7" or a stored bare list "1,4,5,7"
    Texts,    // "('A','B')", "'XX'" or "('XX')": each item between apostrophes
};

struct ListParameter {
    QString sql;         // "(?,?,?)"; "()" for an empty list
    QVariantList values; // one per "?", typed (qlonglong or QString)
    bool isEmpty() const { return values.isEmpty(); }
    // Whether the list holds the "all" code (0 or "0"), that the filters add for every item.
    bool holdsAll() const;
    // The codes of an integer list as the filters use them: none when it holds the "all" code.
    // Throws Error for a code beyond the range of int.
    QList<int> codes() const;
};

// Reads the text into a list; blank text or "()" gives an empty list. Anything else (a
// non-numeric code, an unclosed quote, text after the closing parenthesis) throws Error with
// "Parâmetro de lista inválido: " and the text.
ListParameter parseListParameter(const QString &text, ListKind kind);

} // namespace tarvo::db
