#pragma once

// The Cuca Fresca register (INT_CAD_CUCAFRESCA): per company and branch, the current account's
// history codes for payments and receipts, with the creation and change stamps.

#include <QString>
#include <QVariantList>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

struct CadastroCucaFresca {
    int empresa = 0;
    int filial = 0;
    int codPagto = 0;
    int codReceb = 0;
};

// The refusal of a save, in the window's order; the field to focus names the control.
struct RecusaCucaFresca {
    QString mensagem; // empty: the row may be saved
    QString campo;    // "COD_DIV", "COD_PAGTO", "COD_RECEB"
};
RecusaCucaFresca ValidaCamposCucaFresca(const CadastroCucaFresca &linha, const QString &apelido);

bool FilialJaCadastradaCucaFresca(db::Database &db, int empresa, int filial);

// Saves a new row (refused with "Cadastro já criado para esta filial!" when the company's branch
// has one) or changes an existing one (keyed by `filialOriginal`), stamped with the user's short
// name and the server clock. Returns the refusal; nothing is written then.
RecusaCucaFresca SalvaCucaFresca(db::Database &db, const CadastroCucaFresca &linha, bool novo,
                                 int filialOriginal, const QString &apelido);

void ExcluiCucaFresca(db::Database &db, int empresa, int filial);

// The list's statement: the company's rows, all of them or those whose branch code holds the
// typed digits (likeness) or equals them, ordered by branch; values appended to params.
QString SelectCucaFresca(bool comFiltro, bool porSemelhanca, const QString &texto,
                         int empresa, QVariantList &params);

} // namespace tarvo::taxbooks
