/*
 * Names the large tables and fills them with rows of a company other than the test's own. The
 * table list drives everything: IsLargeTable looks names up in it, and FillAnotherCompany checks
 * it against kRows, the insert statements kept for each table. A fill validates its input first,
 * then runs the inserts chosen in one transaction, skipping tables the database does not have.
 * Each insert reads its keys from a recursive query that is put in front of it.
 */
#include "framework/testing/large_tables.h"

#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

namespace tarvo::testing {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// A table added here needs an entry in kRows as well; without one, every call of
// FillAnotherCompany throws.
const QStringList &LargeTables()
{
    // Catalogue and customers; orders with their items; invoices with their items and orders;
    // the receivable titles of the invoices, their instalments and boletos; stock entries with
    // their items and the stock movement history; loads with their documents.
    static const QStringList tables{
        QStringLiteral("CE_PRODUTOS"),      QStringLiteral("CE_ESTOQUEFILIAL"),
        QStringLiteral("TCLIENTES"),        QStringLiteral("PV_PEDIDO"),
        QStringLiteral("PV_PED_ITEM"),      QStringLiteral("NF_LANC"),
        QStringLiteral("NF_LANC_ITEM"),     QStringLiteral("NF_PEDIDO"),
        QStringLiteral("CR_TITULO"),        QStringLiteral("CR_PARCELAS"),
        QStringLiteral("CB_BOLETOCOBRANCA"), QStringLiteral("CE_MOVIM"),
        QStringLiteral("CE_MOVIM_ITEM"),    QStringLiteral("CE_MOVIMENTO_ESTOQUE"),
        QStringLiteral("LG_ROMANEIO"),      QStringLiteral("LG_ROMANEIO_ITENS"),
        // The payables of the entries.
        QStringLiteral("CP_TITULOS"),       QStringLiteral("CP_PARCELAS"),
        // The settlement batches' instalments: one row for each instalment paid.
        QStringLiteral("CR_RECEBIMENTO_PARCELAS"),
        // Years of purchase orders with their items.
        QStringLiteral("CC_PEDIDO"),        QStringLiteral("CC_PED_ITEM"),
        // The catalogue's tax lines: a product's line for each operation and state.
        QStringLiteral("CE_PRODUTOS_TRIB")};
    return tables;
}

// Ignores case, so a name taken from a statement or from a catalogue in lower case is found too.
bool IsLargeTable(const QString &table)
{
    return LargeTables().contains(table, Qt::CaseInsensitive);
}

// Does not check that the table is a large one: any name other than CP_PARCELAS gives COD_EMP.
QString CompanyColumn(const QString &table)
{
    return table.compare(QStringLiteral("CP_PARCELAS"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("COD_EMPR")
               : QStringLiteral("COD_EMP");
}

namespace {

// PostgreSQL folds unquoted names to lower case, so the lower-cased name matches pg_class
// directly; SQLite keeps a name as it was created, hence the LOWER there. Only tables count, not
// views.
bool hasTable(db::Database &db, const QString &table)
{
    const QString sql =
        db.engine() == db::Engine::Postgres
            ? QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relkind = 'r' AND relname = ?")
            : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"
                             " AND LOWER(name) = ?");
    return db.scalar(sql, {table.toLower()}).toInt() > 0;
}

// Each large table's insert of the rows numbered X, the company bound as its one value.
struct AnotherCompanysRows {
    // Must be spelled exactly as in LargeTables(), because the completeness check compares with
    // case.
    const char *table;
    // Goes after the query that defines N, so it may select from N; its single placeholder takes
    // the company.
    const char *insert;
};

// X serves as the key throughout, so the rows of different tables belong together: order 900001 is
// for customer 900001, its one item is product "900001", and invoice 900001 points back to that
// order. Item tables get the product code as text, hence the CAST. Other columns hold constants,
// the same in each row. The inserts run in the order of this array, whatever the order of the
// caller's list.
const AnotherCompanysRows kRows[] = {
    {"CE_PRODUTOS", "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) SELECT ?, X,"
                    " 'PRODUTO DE OUTRA EMPRESA', 'UN' FROM N"},
    {"CE_ESTOQUEFILIAL", "INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE,"
                         " EST_FISCAL, SEQ_MOVIMENTO) SELECT ?, 1, X, 100, 100, 1 FROM N"},
    {"TCLIENTES", "INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, UF)"
                  " SELECT ?, X, 'J', 'CLIENTE DE OUTRA EMPRESA', 'SP' FROM N"},
    {"PV_PEDIDO", "INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO,"
                  " VR_PEDIDO) SELECT ?, X, 1, X, 'F', 10 FROM N"},
    {"PV_PED_ITEM", "INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                    " VR_TOTAL) SELECT ?, X, 1, CAST(X AS VARCHAR(25)), 1, 10, 10 FROM N"},
    {"NF_LANC", "INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI, VR_NF, FLAG,"
                " NFE_SITUACAO) SELECT ?, 1, X, X, '1', X, 10, 'I', '7' FROM N"},
    {"NF_LANC_ITEM", "INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                     " VR_UNIT, VR_TOTAL) SELECT ?, 1, X, 1, CAST(X AS VARCHAR(25)), 1, 10, 10"
                     " FROM N"},
    {"NF_PEDIDO", "INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) SELECT ?, 1, X, X"
                  " FROM N"},
    {"CR_TITULO", "INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, VALOR,"
                  " SITUACAO, NF) SELECT ?, 1, X, 'NF', '1', X, 10, 'A', X FROM N"},
    {"CR_PARCELAS", "INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                    " VR_PAR, SITUACAO, BOLID) SELECT ?, 1, X, 'NF', '1', 1, 10, 'A', X FROM N"},
    {"CB_BOLETOCOBRANCA", "INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, COD_DIV, TITULO,"
                          " TIPO, SERIE, PARCELA, BOLID, VLR_BOLETO) SELECT ?, X, 1, X, 'NF',"
                          " '1', 1, X, 10 FROM N"},
    {"CE_MOVIM", "INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, SERIE, DATA,"
                 " DT_EMISSAO, CFOP, FLAG) SELECT ?, X, 1, X, X, '1', '2025-01-02',"
                 " '2025-01-02', '1102', 'S' FROM N"},
    {"CE_MOVIM_ITEM", "INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT,"
                      " VR_TOTAL, COD_FIL_EST_FISICO) SELECT ?, X, 1, CAST(X AS VARCHAR(25)), 1,"
                      " 10, 10, 1 FROM N"},
    {"CE_MOVIMENTO_ESTOQUE",
     "INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO, DT_MOVIMENTO,"
     " DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO, QTD_FISCAL) SELECT ?, X, 1,"
     " 1, '2025-01-02', '2025-01-02', 'E', '2', 100, 100, 100 FROM N"},
    {"LG_ROMANEIO", "INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, SITUACAO) SELECT ?, X,"
                    " '2025-01-02', '2' FROM N"},
    {"LG_ROMANEIO_ITENS", "INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO,"
                          " SERIE, COD_FIL, TIPO, SEQ) SELECT ?, X, X, 'PD', '0', 1, '0', 1"
                          " FROM N"},
    {"CP_TITULOS", "INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                   " VR_TOTAL, SITUACAO, FLAG) SELECT ?, X, X, 'NF', 1, 10, 'A', 'F' FROM N"},
    {"CP_PARCELAS", "INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                    " VR_PARCELA, SITUACAO) SELECT ?, X, X, 'NF', 1, 10, 'A' FROM N"},
    {"CR_RECEBIMENTO_PARCELAS", "INSERT INTO CR_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO,"
                                " TIPO, SERIE, PARCELA, LOTE, TIPOLIQ, VR_SALDO) SELECT ?, 1, X,"
                                " 'NF', '1', 1, X, 'LIQ.TOT', 0 FROM N"},
    {"CC_PEDIDO", "INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, COD_FORN, COD_DIV,"
                  " SITUACAO) SELECT ?, X, '2025-01-02', 10, X, 1, 'F' FROM N"},
    {"CC_PED_ITEM", "INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                    " VR_TOTAL, SITUACAO) SELECT ?, X, 1, CAST(X AS VARCHAR(25)), 1, 10, 10,"
                    " 'FIN' FROM N"},
    {"CE_PRODUTOS_TRIB", "INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS)"
                         " SELECT ?, X, '5102', 'SP', 18 FROM N"},
};

} // namespace

void FillAnotherCompany(db::Database &db)
{
    FillAnotherCompany(db, LargeTables());
}

void FillAnotherCompany(db::Database &db, const QStringList &tables)
{
    // Counts from the first key to 900001 + 1999 = 902000, both included, which makes 2,000 rows.
    // The recursion ends by itself: the row with X = 902000 fails the WHERE and produces no
    // successor. PostgreSQL and SQLite both accept a WITH clause before an INSERT.
    const QString rows = QStringLiteral("WITH RECURSIVE N (X) AS (SELECT %1 UNION ALL SELECT X + 1"
                                        " FROM N WHERE X < %2) ")
                             .arg(kAnotherCompanysFirstKey)
                             .arg(kAnotherCompanysFirstKey + 1999);
    // Checks the whole list, not only the tables asked for, so a table added to LargeTables()
    // without its insert shows up at the next fill of any kind. Both checks come before the
    // transaction, and a failure leaves the database untouched.
    for (const QString &table : LargeTables())
        if (std::none_of(std::begin(kRows), std::end(kRows), [&](const AnotherCompanysRows &r) {
                return table == QLatin1String(r.table);
            }))
            throw std::logic_error("no rows of another company for " + table.toStdString());
    // A misspelt or small table is an error here; without this check the loop below would pass
    // over it in silence and the test would run against an empty table.
    for (const QString &table : tables)
        if (!IsLargeTable(table))
            throw std::logic_error("not a large table: " + table.toStdString());
    // The commit is reached only when all the chosen inserts have succeeded, since an exception
    // leaves the function before it.
    db::Transaction tx(db);
    // A table is filled when the caller asked for it and the database has it; one that is absent
    // is skipped without an error. The keys are the same on every call, so a second fill of the
    // same table would insert the same company and keys again.
    for (const AnotherCompanysRows &r : kRows)
        if (tables.contains(QLatin1String(r.table), Qt::CaseInsensitive) &&
            hasTable(db, QString::fromLatin1(r.table)))
            db.exec(rows + QString::fromLatin1(r.insert), {kAnotherCompany});
    tx.commit();
}

} // namespace tarvo::testing
