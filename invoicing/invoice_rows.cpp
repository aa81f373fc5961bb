/*
 * Writes two kinds of rows that hang off an invoice, both keyed by company, branch and invoice
 * number: the per-item commercial data and the invoice's address. The item row goes through an
 * upsert built by the database dialect. The address is copied inside the database by INSERT ...
 * SELECT, from the order's own address or else from the customer's record, in one transaction with
 * the removal of the previous one.
 */
#include "invoicing/invoice_rows.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace tarvo::invoicing {

// One row per item, replaced when written again.
void PRC_ERP_INSERE_NF_LANC_ITEM_INF_COM(db::Database &db,
                                         const PRC_ERP_INSERE_NF_LANC_ITEM_INF_COM_Args &a)
{
    const QStringList keys = {QStringLiteral("COD_EMP"), QStringLiteral("COD_DIV"),
                              QStringLiteral("COD_LANC"), QStringLiteral("ITEM")};
    // Trimmed before the width check, so surrounding blanks neither count against the column nor
    // get stored.
    const QString unid = a.PUNID.trimmed();
    db::requireFitsColumn(QStringLiteral("NF_LANC_ITEM_INF_COM"), QStringLiteral("UNID"), unid,
                          QStringLiteral("Unidade"));
    // The values below are bound by position: the four keys first, then these columns in this
    // order. Unset optionals are bound as NULL, not 0; a quantity of 1.23456 is rounded to 3
    // decimals.
    const QStringList columns =
        keys + QStringList{QStringLiteral("COD_PROD"), QStringLiteral("UNID"),
                           QStringLiteral("VR_UNIT"), QStringLiteral("QTD")};
    db.exec(db.dialect().upsertSql(QStringLiteral("NF_LANC_ITEM_INF_COM"), keys, columns),
            {a.PCOD_EMP, a.PCOD_DIV, a.PCOD_LANC, a.PITEM,
             a.PCOD_PROD ? QVariant(*a.PCOD_PROD) : QVariant(), unid,
             a.PVR_UNIT ? QVariant(ArredondaValor(*a.PVR_UNIT, 10)) : QVariant(),
             a.PQTD ? QVariant(ArredondaValor(*a.PQTD, 3)) : QVariant()});
}

void PRC_ERP_INSERE_ENDERECO_NF(db::Database &db, const PRC_ERP_INSERE_ENDERECO_NF_Args &a)
{
    const QString kind = a.PTIPO_END.trimmed().toUpper();
    db::Transaction tx(db);
    // A new invoice skips the delete; for an existing one it keeps the insert below from adding a
    // second address.
    if (!a.PLANC_NOVO)
        db.exec(QStringLiteral("DELETE FROM NF_LANC_ENDERECO WHERE COD_EMP = ? AND COD_DIV = ? AND "
                               "COD_LANC = ?"),
                {a.PCOD_EMP, a.PCOD_DIV, a.PCOD_LANC});
    const QString insert = QStringLiteral(
        "INSERT INTO NF_LANC_ENDERECO (COD_EMP, COD_DIV, COD_LANC, ENDERECO, NUMERO, "
        "COMPLEMENTO, BAIRRO, CIDADE, CEP, UF) ");
    bool done = false;
    if (kind == QLatin1String("P") && a.PCOD_PED > 0 &&
        db::findTable(QStringLiteral("PV_PEDIDO_ENDERECO"))) {
        QSqlQuery q = db.exec(
            insert + QStringLiteral("SELECT ?, ?, ?, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, "
                                    "CIDADE, CEP, UF FROM PV_PEDIDO_ENDERECO WHERE COD_EMP = ? "
                                    "AND COD_PED = ?"),
            {a.PCOD_EMP, a.PCOD_DIV, a.PCOD_LANC, a.PCOD_EMP, a.PCOD_PED});
        // An order without an address row inserts nothing, which leads to the customer's address
        // below.
        done = q.numRowsAffected() > 0;
    }
    // Kind "P" arriving here takes the unsuffixed columns, as does any kind other than "E" or "C".
    // If no source yields a row, the invoice is left without an address and no error is raised.
    if (!done && a.PCOD_CLI > 0 && db::findTable(QStringLiteral("TCLIENTES"))) {
        const char *columns = "ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CIDADE, CEP, UF";
        if (kind == QLatin1String("E"))
            columns = "ENDERECO_E, NUMERO_E, COMPLEMENTO_E, BAIRRO_E, CIDADE, CEP_E, UF";
        else if (kind == QLatin1String("C"))
            columns = "ENDERECO_C, NUMERO_C, COMPLEMENTO_C, BAIRRO_C, CIDADE, CEP_C, UF";
        db.exec(insert + QStringLiteral("SELECT ?, ?, ?, ") + QLatin1String(columns) +
                    QStringLiteral(" FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
                {a.PCOD_EMP, a.PCOD_DIV, a.PCOD_LANC, a.PCOD_EMP, a.PCOD_CLI});
    }
    tx.commit();
}

} // namespace tarvo::invoicing
