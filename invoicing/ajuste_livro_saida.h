#pragma once

// Corrections of an issued invoice's exit-book values: per item the accounting value, ICMS rate,
// base and value, exempt and other values and book CFOP; per invoice the species and series.
// The invoice's book totals are the sums of its items. The invoice and its items are written in
// one transaction: either the whole correction is stored or none of it.

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

struct ItemAjusteLivroSaida {
    int item = 0; // NF_LANC_ITEM.ITEM
    double contabil = 0;
    double aliqIcms = 0;
    double base = 0;
    double icms = 0;
    double isentas = 0;
    double outras = 0;
    QString cfop; // CFOP_NFS; blank is stored as null
};

struct TotaisLivroSaida {
    double contabil = 0;
    double base = 0;
    double icms = 0;
    double isentas = 0;
    double outras = 0;
};

// Whether base + exempt + other equals the accounting value, both sides rounded to 2 places.
bool ValidaTotaisItemLivro(const ItemAjusteLivroSaida &item);

// The invoice's totals, the items' values added unrounded. An item that fails
// ValidaTotaisItemLivro throws Error "Somatória de Base de Cálculo, Isentas e Outras diferente do
// Valor Contábil!".
TotaisLivroSaida TotalizaItens(const QList<ItemAjusteLivroSaida> &itens);

struct AjusteLivroSaida {
    int codEmp = 0;
    int codDiv = 0;
    int codLanc = 0;
    QString especie;
    QString serie;
    QList<ItemAjusteLivroSaida> itens; // every item of the invoice
};

// Totals the items (refusing as TotalizaItens does, before anything is written), then writes the
// invoice's species, series and totals and every item by its key (COD_EMP, COD_DIV, COD_LANC,
// ITEM) in one transaction. An item or invoice that is no longer there throws Error and rolls
// the whole correction back.
TotaisLivroSaida GravaAjusteLivroSaida(db::Database &db, const AjusteLivroSaida &ajuste);

} // namespace tarvo::invoicing
