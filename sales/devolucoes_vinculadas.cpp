/*
 * Offers a customer's open credits for an order and stores the ones ticked. The query joins free
 * credits with those already linked, the loader copies them to an in-memory table where the
 * Vincula column carries the tick, and the save replaces the order's links with the ticked rows.
 * Amounts stay negative throughout, so the totals are negative too. The table has to be loaded
 * before saving, because the save takes company, branch and title from its rows.
 */
#include "sales/devolucoes_vinculadas.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"

#include <set>
#include <tuple>

namespace tarvo::sales {

using db::FieldType;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// One half of the query: free credits (`linked` false) or those linked to the order. A link
// counts for the credit's own company and branch; links are made for 'PD' credits only.
QString half(bool linked)
{
    // Both halves return the same columns in the same order, as the UNION needs. The linked half
    // has one more parameter, the order number, placed between customer and branch.
    return text("SELECT TIT.COD_EMP, TIT.COD_DIV, PAR.TITULO, PAR.TIPO, PAR.PARCELA,"
                " PAR.VR_PAR, TIT.DATA, ") +
           (linked ? text("'S'") : text("'N'")) +
           text(" AS VINCULA FROM CR_PARCELAS PAR INNER JOIN CR_TITULO TIT ON (TIT.COD_EMP ="
                " PAR.COD_EMP AND TIT.COD_DIV = PAR.COD_DIV AND TIT.TITULO = PAR.TITULO AND"
                " TIT.TIPO = PAR.TIPO AND TIT.SERIE = PAR.SERIE) WHERE PAR.VR_PAR < 0 AND"
                " PAR.COD_EMP = ? AND TIT.COD_CLI = ? AND ") +
           (linked ? text("EXISTS") : text("NOT EXISTS")) +
           text(" (SELECT 1 FROM PV_PED_DESCTO PED WHERE PED.COD_EMP = TIT.COD_EMP AND"
                " PED.COD_FIL = TIT.COD_DIV AND PED.COD_PED_DEV = TIT.TITULO") +
           (linked ? text(" AND PED.COD_PED = ?)") : text(")")) +
           text(" AND TIT.COD_DIV = ? AND PAR.TIPO = 'PD' AND PAR.DT_PAGTO IS NULL AND"
                " PAR.VR_PAGO IS NULL");
}

void ensureTable(db::Dataset &table)
{
    // An open table is taken to have its structure already.
    if (table.Active())
        return;
    // A field the table already defines is kept as it is; just the absent ones are added before
    // the dataset is created.
    const auto ensure = [&table](const char *name, FieldType type, int size = 0, int scale = -1) {
        if (!table.FindField(text(name)))
            table.addField(text(name), type, db::FieldKind::Data, size, scale);
    };
    ensure("COD_EMP", FieldType::Integer);
    ensure("COD_FIL", FieldType::Integer);
    ensure("TITULO", FieldType::Integer);
    ensure("TIPO", FieldType::String, 4);
    ensure("PARCELA", FieldType::Integer);
    ensure("VALOR", FieldType::Numeric, 0, 2);
    ensure("DATA", FieldType::DateTime);
    ensure("Vincula", FieldType::String, 1);
    table.CreateDataSet();
}

} // namespace

void ConsultaDevolucoesVinculaveis(db::Dataset &query, int company, int branch, int customer,
                                   int order)
{
    query.Close();
    // The sort uses column positions, 3 for TITULO and 5 for PARCELA.
    query.setSql(half(false) + text(" UNION ") + half(true) + text(" ORDER BY 3, 5"));
    // Positional values: the first three belong to the free half, the other four to the linked
    // half. Changing a placeholder in half() means changing this list.
    query.setParams({company, customer, branch, company, customer, order, branch});
    query.Open();
}

void CarregaDevolucoesVinculaveis(db::Dataset &table, db::Dataset &query, double &total)
{
    ensureTable(table);
    // Rows from an earlier load go away, ticks included, before the new ones are copied.
    table.EmptyDataSet();
    // There is no First() here, so a query that was already read to its end adds nothing.
    for (; !query.Eof(); query.Next()) {
        const auto value = [&query](const char *name) {
            return query.FieldByName(text(name)).Value();
        };
        const double amount = ArredondaValor(query.FieldByName(text("VR_PAR")).AsFloat(), 2);
        const QString linked = query.FieldByName(text("VINCULA")).AsString().trimmed();
        table.Append();
        table.FieldByName(text("COD_EMP")).SetValue(value("COD_EMP"));
        table.FieldByName(text("COD_FIL")).SetValue(value("COD_DIV"));
        table.FieldByName(text("TITULO")).SetValue(value("TITULO"));
        table.FieldByName(text("TIPO")).SetValue(value("TIPO"));
        table.FieldByName(text("PARCELA")).SetValue(value("PARCELA"));
        table.FieldByName(text("VALOR")).SetValue(amount);
        table.FieldByName(text("DATA")).SetValue(value("DATA"));
        table.FieldByName(text("Vincula")).SetValue(linked);
        table.Post();
        // Rounding at each step keeps the running total in exact cents.
        if (linked == QLatin1String("S"))
            total = ArredondaValor(total + amount, 2);
    }
}

void RemoveDevolucoesVinculadasPedido(db::Database &db, db::Dataset &table, int order)
{
    // The company comes from the session and the branch from the table's current row, so the table
    // must be positioned on a row before the call.
    db.exec(text("DELETE FROM PV_PED_DESCTO WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PED = ?"),
            {db::currentCompany(), table.FieldByName(text("COD_FIL")).Value(), order});
}

double GravaDevolucoesVinculadasPedido(int order, db::Dataset &table, db::Dataset &links)
{
    // A closed or empty table returns before the delete, so existing links stay. A table with rows
    // but no ticks goes on: the old links are removed and the result is 0.
    if (!table.Active())
        return 0.0;
    // Also places the table on a row, whose branch RemoveDevolucoesVinculadasPedido reads.
    table.First();
    if (table.IsEmpty())
        return 0.0;
    if (!links.database())
        throw Error(text("Consulta sem conexão."));
    db::Database &db = *links.database();
    db::Transaction tx(db);
    // The old links go first; otherwise a credit that stays ticked would be inserted a second
    // time.
    RemoveDevolucoesVinculadasPedido(db, table, order);
    links.Close();
    // The condition is never true, so the dataset opens with the table's columns and no rows,
    // ready for appending.
    links.setSql(text("SELECT * FROM PV_PED_DESCTO WHERE 1 = 0"));
    links.setUpdateTable(text("PV_PED_DESCTO"));
    links.SetCachedUpdates(false); // each link is written as it is posted, in this transaction
    links.Open();
    double total = 0.0;
    // One link per credit title, however many of its instalments were ticked.
    std::set<std::tuple<int, int, int>> written;
    for (table.First(); !table.Eof(); table.Next()) {
        if (table.FieldByName(text("Vincula")).AsString().trimmed() != QLatin1String("S"))
            continue;
        // Added before the duplicate check on purpose of the sum: two ticked instalments of -50
        // and -30 of one title total -80 but write one link.
        total = ArredondaValor(total + table.FieldByName(text("VALOR")).AsFloat(), 2);
        const int company = table.FieldByName(text("COD_EMP")).AsInteger();
        const int branch = table.FieldByName(text("COD_FIL")).AsInteger();
        const int title = table.FieldByName(text("TITULO")).AsInteger();
        // insert() reports false when the title was already written in this run.
        if (!written.insert({company, branch, title}).second)
            continue;
        links.Append();
        links.FieldByName(text("COD_EMP")).SetValue(company);
        links.FieldByName(text("COD_FIL")).SetValue(branch);
        links.FieldByName(text("COD_PED_DEV")).SetValue(title);
        links.FieldByName(text("COD_PED")).SetValue(order);
        links.Post();
    }
    tx.commit();
    return total;
}

} // namespace tarvo::sales
