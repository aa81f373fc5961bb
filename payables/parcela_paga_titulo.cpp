/*
 * Answers from the instalment table whether a title has a payment, with one query that both
 * functions share.
 */
#include "payables/parcela_paga_titulo.h"

#include "framework/db/database.h"

namespace tarvo::payables {

bool TituloSemParcelaPaga(db::Database &db, int company, int title, int supplier,
                          const QString &type)
{
    // One paid row settles the answer, hence LIMIT 1; a null scalar means that no row matched. The
    // type is trimmed before it is compared.
    return db.scalar(QStringLiteral("SELECT 1 FROM CP_PARCELAS WHERE COD_EMPR = ? AND"
                                    " COD_TITULO = ? AND COD_FORN = ? AND TIPO = ? AND"
                                    " DT_PAGTO IS NOT NULL LIMIT 1"),
                     {company, title, supplier, type.trimmed()})
        .isNull();
}

bool ExisteParcelaPagaTitulo(db::Database &db, int company, int title, int supplier,
                             const QString &type)
{
    return !TituloSemParcelaPaga(db, company, title, supplier, type);
}

} // namespace tarvo::payables
