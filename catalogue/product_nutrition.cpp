/*
 * Keeps a product's nutrition rows in a cached dataset in which the user types and the product
 * save writes. abreTabelaNutricional loads the rows, incluiLinhaNutricional numbers and posts new
 * ones, and fechaTabelaNutricional drops a row left blank. Changes stay in the cache until
 * gravaTabelaNutricional stamps the keys and applies them or descartaTabelaNutricional throws them
 * away; preparaTabelaNutricional must come first, as it turns the cache on.
 */
#include "catalogue/product_nutrition.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"

#include <algorithm>

namespace tarvo::catalogue {

namespace {

bool typing(const db::Dataset &rows)
{
    return rows.State() == db::DatasetState::Insert || rows.State() == db::DatasetState::Edit;
}

} // namespace

QString tabelaNutricional()
{
    return QStringLiteral("CE_PRODUTOS_NUTR");
}

void preparaTabelaNutricional(db::Database &db, db::Dataset &rows)
{
    rows.setDatabase(&db);
    rows.setUpdateTable(tabelaNutricional());
    rows.SetCachedUpdates(true);
    // The labels and flags are set after each open, when the fields of the query are there to be
    // found by name.
    rows.AfterOpen = [](db::Dataset &opened) {
        opened.FieldByName(QStringLiteral("COD_EMP")).SetVisible(false);
        opened.FieldByName(QStringLiteral("COD_PROD")).SetVisible(false);
        db::Field &number = opened.FieldByName(QStringLiteral("ID_NUTR"));
        number.SetDisplayLabel(QString::fromUtf8("Código"));
        number.SetReadOnly(true);
        opened.FieldByName(QStringLiteral("DESCRICAO"))
            .SetDisplayLabel(QString::fromUtf8("Descrição"));
        opened.FieldByName(QStringLiteral("VALOR")).SetDisplayLabel(QStringLiteral("Valor"));
    };
}

void abreTabelaNutricional(db::Dataset &rows, int product)
{
    const QVariantList params{product};
    // Already open on this product: reopening would lose the rows added or changed in the cache.
    if (rows.Active() && rows.params() == params)
        return;
    rows.Close();
    rows.setSql(QStringLiteral("SELECT COD_EMP, COD_PROD, ID_NUTR, DESCRICAO, VALOR FROM "
                               "CE_PRODUTOS_NUTR WHERE COD_PROD = ? ORDER BY ID_NUTR"));
    rows.setParams(params);
    rows.Open();
}

int incluiLinhaNutricional(db::Dataset &rows, int company, int product)
{
    const bool inserting = rows.State() == db::DatasetState::Insert;
    if (!inserting) {
        // Reopening may return at once with an edit still open, so that edit is settled before the
        // rows are counted and a new one is appended.
        abreTabelaNutricional(rows, product);
        rows.CheckBrowseMode();
    }
    // The rows are in number order, so the largest number is the last row's.
    const db::Field &numberField = rows.FieldByName(QStringLiteral("ID_NUTR"));
    // A row already being inserted is reused instead of appending another, and is left out of the
    // search so that its own number does not count.
    const int current = inserting ? rows.currentViewRow() : -1;
    int last = 0;
    for (int row = 0; row < rows.viewRowCount(); ++row) {
        if (row != current)
            last = std::max(last, rows.valueAt(row, numberField).toInt());
    }
    // Numbers 1, 2 and 5 give 6, as gaps are not filled; with no rows the first number is 1.
    const int number = last + 1;
    if (!inserting)
        rows.Append();
    rows.FieldByName(QStringLiteral("COD_EMP")).SetValue(company);
    rows.FieldByName(QStringLiteral("COD_PROD")).SetValue(product);
    // The number is read-only for the user only.
    db::Field &numberOut = rows.FieldByName(QStringLiteral("ID_NUTR"));
    const bool readOnly = numberOut.ReadOnly();
    numberOut.SetReadOnly(false);
    numberOut.SetValue(number);
    numberOut.SetReadOnly(readOnly);
    rows.Post();
    return number;
}

void excluiLinhaNutricional(db::Dataset &rows)
{
    if (!rows.Active())
        return;
    // A row not yet posted is simply abandoned; there is nothing stored to delete.
    if (rows.State() == db::DatasetState::Insert) {
        rows.Cancel();
        return;
    }
    if (!rows.IsEmpty())
        rows.Delete();
}

void fechaTabelaNutricional(db::Dataset &rows)
{
    if (!rows.Active() || !typing(rows))
        return;
    // Any text, even blanks, keeps the row open for the save to settle. In an existing row with
    // both fields cleared, Cancel brings the old values back.
    if (rows.FieldByName(QStringLiteral("DESCRICAO")).AsString().isEmpty() &&
        rows.FieldByName(QStringLiteral("VALOR")).AsString().isEmpty())
        rows.Cancel();
}

void gravaTabelaNutricional(db::Dataset &rows, int company, int product)
{
    if (!rows.Active())
        return;
    rows.CheckBrowseMode();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // Rows that already have the right keys are skipped, so the save does not mark unchanged
        // rows as modified.
        if (rows.FieldByName(QStringLiteral("COD_EMP")).AsInteger() == company &&
            rows.FieldByName(QStringLiteral("COD_PROD")).AsInteger() == product)
            continue;
        rows.Edit();
        rows.FieldByName(QStringLiteral("COD_EMP")).SetValue(company);
        rows.FieldByName(QStringLiteral("COD_PROD")).SetValue(product);
        rows.Post();
    }
    rows.ApplyUpdates();
}

void descartaTabelaNutricional(db::Dataset &rows)
{
    if (!rows.Active())
        return;
    // The row being typed is not in the cache yet, so it is cancelled separately before the posted
    // changes are dropped.
    if (typing(rows))
        rows.Cancel();
    rows.CancelUpdates();
}

} // namespace tarvo::catalogue
