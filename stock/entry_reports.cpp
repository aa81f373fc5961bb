/*
 * Runs three stock queries (a sector's stock by branch, goods received in a period, entered
 * products of which little went out) and lays out the result of each as an A4 banded report. A
 * query function checks its arguments, reads the database, finishes the figures in memory and
 * returns a status of 0 with a RowSet. The printing functions never query: they take such a RowSet
 * and find its values by column name, so the names set by a query and those used in its layout
 * must change together. Row order matters too, since rows are printed in the order in which the
 * query left them.
 */
#include "stock/entry_reports.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/statistics.h"
#include "framework/db/text_collation.h"
#include "framework/report/band_report.h"
#include "stock/receipts_report.h"
#include "stock/routine_params.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <map>

namespace tarvo::stock {

namespace {

using report::Align;
using report::Font;

// Throws and never returns, so a caller needs no return value after it. The offending value goes
// into the message as text, whatever its type.
[[noreturn]] void refuse(const QString &parameter, const QVariant &value)
{
    // Both arguments are replaced in one pass, so a value that itself contains "%1" is shown as
    // typed and not expanded again.
    throw Error(QStringLiteral("Valor inválido em @%1: \"%2\".").arg(parameter, value.toString()));
}

// --- Routines.

SP_ERP_CONSPRODSETOREST_Result productsBySector(db::Database &db, int company, int sector,
                                                int branch)
{
    // The stock rows lead: one whose product is not registered is dropped by the inner join, while
    // a branch without a TDIVISAO row stays with an empty name. A product whose own text code is
    // null or blank shows its numeric code: with COD_PROD_STRING = '  ' and COD_PROD = 15 the code
    // printed is "15".
    QString sql = QStringLiteral(
        "SELECT COALESCE(NULLIF(TRIM(P.COD_PROD_STRING), ''), CAST(P.COD_PROD AS TEXT)),"
        " P.DESCRICAO, E.ESTOQUE, P.UNID, E.COD_FIL, D.RAZAO_SOCIAL"
        " FROM CE_ESTOQUEFILIAL E"
        " INNER JOIN CE_PRODUTOS P ON (P.COD_EMP = E.COD_EMP AND P.COD_PROD = E.COD_PROD)"
        " LEFT JOIN TDIVISAO D ON (D.COD_EMP = E.COD_EMP AND D.COD_DIV = E.COD_FIL)"
        " WHERE E.COD_EMP = ? AND P.COD_SET = ?");
    QVariantList values{company, sector};
    // Branch 0 stands for all branches. Placeholders are positional, so the condition and its
    // value have to be appended together and after the first two.
    if (branch != 0) {
        sql += QStringLiteral(" AND E.COD_FIL = ?");
        values << branch;
    }
    // The branch comes first because the printed report groups on it and takes the rows as they
    // come; the product code last settles products of equal description.
    sql += QStringLiteral(" ORDER BY E.COD_FIL, P.DESCRICAO") +
           db::textCollationClause(db.engine()) + QStringLiteral(", P.COD_PROD");
    QSqlQuery q = db.exec(sql, values);
    db::RowSet rows;
    // The names match the values appended below by position. The stock's COD_FIL is published as
    // COD_DIV, the name the report groups on.
    rows.columns = {QStringLiteral("COD_PROD"), QStringLiteral("DESCRICAO"),
                    QStringLiteral("ESTOQUE"),  QStringLiteral("UNID"),
                    QStringLiteral("COD_DIV"),  QStringLiteral("RAZAO_SOCIAL")};
    while (q.next())
        rows.rows.append({q.value(0).toString().left(30), q.value(1).toString().trimmed(),
                          ArredondaValor(q.value(2).toDouble(), 3), q.value(3).toString().trimmed(),
                          q.value(4).toInt(), q.value(5).toString().trimmed()});
    return {0, std::move(rows)};
}

// One line of the receipts result: an instalment of an entry, or the entry itself when it has no
// instalment.
struct Receipt {
    int lanc = 0;
    // Kept as a variant so that a missing document number stays null instead of turning into 0.
    QVariant doc;
    QDate date;
    QString supplier;
    double value = 0;
    // Stays invalid for an entry without instalments, and the days then stay 0.
    QDate due;
    int days = 0;
    QString obs;
};

// Reads entries joined to their instalments, reduces them to one row per instalment (or one per
// entry that has none), works out the total and the average term over what remains, and only then
// sorts for display. The reduction depends on the order of the SQL and the totals on the
// reduction, so the steps cannot be swapped.
SP_ERP_CONSRECEBIMENTOS_Result receipts(db::Database &db, const SP_ERP_CONSRECEBIMENTOS_Args &args)
{
    const int company = args.PCOD_EMP;
    const int branch = args.PCOD_DIV;
    const QDate first = receiptsPeriodDate(args.PDT_INICIAL, QStringLiteral("PDT_INICIAL"));
    const QDate last = receiptsPeriodDate(args.PDT_FINAL, QStringLiteral("PDT_FINAL"));
    const int order = OpcaoParametro(args.PORDEM, QStringLiteral("PORDEM"), 0, 1);
    const int nameKind = OpcaoParametro(args.PTIPONOME, QStringLiteral("PTIPONOME"), 0, 1);
    const int dateKind = OpcaoParametro(args.PTIPODATA, QStringLiteral("PTIPODATA"), 0, 1);
    // The column name goes into the SQL text, which is possible because it is one of two literals
    // chosen here. The same column is both filtered on and returned as the row's date.
    const QString dateColumn =
        dateKind == 0 ? QStringLiteral("M.DATA") : QStringLiteral("M.DT_EMISSAO");

    // A receipt is a supplier's entry under an entry CFOP; its instalments are those of the
    // payable title the entry generated (a title of flag 'F' numbered by the entry). The supplier
    // by its code's index, the company an expression on both sides: never analysed, the
    // register's indexes led by the company tie with its key and the cities' was read whole for
    // each entry; and with the entry's side plain, the bound company reached the supplier as a
    // filter of its own, which analysed is costed at a row in 200, and the register was read
    // once and walked for each entry.
    QString sql =
        QStringLiteral(
            "SELECT M.LANC, M.DOC, %1, M.OBS, COALESCE(M.VR_LV_CONTABIL, M.VR_PRODUTOS, 0),"
            " F.FANTASIA, F.RAZAO_SOCIAL, P.VR_PARCELA, P.DT_VENCTO"
            " FROM CE_MOVIM M"
            " LEFT JOIN TFORNECEDOR F ON (%2 = %3 AND F.COD_FORN = M.COD_FORN)"
            " LEFT JOIN CP_TITULOS T ON (T.COD_EMP = M.COD_EMP AND T.COD_FORN = M.COD_FORN"
            " AND T.TITULO = M.LANC AND T.FLAG = 'F')"
            " LEFT JOIN CP_PARCELAS P ON (P.COD_EMPR = T.COD_EMP AND P.COD_FORN = T.COD_FORN"
            " AND P.COD_TITULO = T.TITULO AND P.TIPO = T.TIPO_TITULO)"
            " WHERE M.COD_EMP = ? AND M.FLAG = 'F' AND SUBSTR(M.CFOP, 1, 1) IN ('1', '2', '3')"
            " AND %1 >= ? AND %1 < ?")
            .arg(dateColumn, db::columnLeadingNoIndex(db, QStringLiteral("F.COD_EMP")),
                 db::columnLeadingNoIndex(db, QStringLiteral("M.COD_EMP")));
    // The period is half-open so that its last day counts in full: for 01/03 to 31/03 the test is
    // >= 01/03 and < 01/04, which takes in an entry stamped 31/03 18:00.
    QVariantList values{company, first, last.addDays(1)};
    if (branch != 0) {
        sql += QStringLiteral(" AND M.COD_DIV = ?");
        values << branch;
    }
    // Brings the rows of one entry together with its instalments in sequence. The later sort is
    // stable and never compares instalments, so this is the order they keep within an entry.
    sql += QStringLiteral(" ORDER BY M.LANC, T.TIPO_TITULO, P.PARCELA");
    QSqlQuery q = db.exec(sql, values);

    std::vector<Receipt> list;
    // Entries already given a row of their own value (no instalment read so far).
    std::map<int, std::size_t> withoutInstalment;
    // Entries for which at least one instalment was read; looking up an unknown entry gives false.
    QHash<int, bool> hasInstalment;
    while (q.next()) {
        Receipt r;
        r.lanc = q.value(0).toInt();
        r.doc = q.value(1).isNull() ? QVariant() : QVariant(q.value(1).toInt());
        r.date = db::toDate(q.value(2));
        r.obs = q.value(3).toString().trimmed().left(80);
        const QString tradeName = q.value(5).toString().trimmed();
        const QString companyName = q.value(6).toString().trimmed();
        // The supplier is cut to 40 characters here, before sorting, so the order by name compares
        // the text that is shown. An entry whose supplier was not found gets an empty name.
        r.supplier = (nameKind == 0 ? tradeName : companyName).left(40);
        // The left joins give a null here when the entry has no title or its title has no
        // instalments. An entry with several such titles returns several of these rows, and one is
        // enough.
        if (q.value(7).isNull()) {
            // No instalment: the entry once, with its own value.
            if (hasInstalment.value(r.lanc) || withoutInstalment.count(r.lanc))
                continue;
            r.value = ArredondaValor(q.value(4).toDouble(), 2);
            // Remembers the position in the list, not just the entry, so that this very row can be
            // taken out later if an instalment turns up.
            withoutInstalment[r.lanc] = list.size();
            list.push_back(r);
            continue;
        }
        r.value = ArredondaValor(q.value(7).toDouble(), 2);
        r.due = db::toDate(q.value(8));
        // Term in days from the entry's date to the due date: 10/03 to 09/04 gives 30. It is
        // negative when the due date comes first, and 0 when either date is missing.
        r.days = r.date.isValid() && r.due.isValid() ? int(r.date.daysTo(r.due)) : 0;
        hasInstalment[r.lanc] = true;
        list.push_back(r);
    }
    q.finish();
    // An entry read first without and then with instalments keeps only the instalments.
    std::vector<Receipt> kept;
    kept.reserve(list.size());
    // Drops an entry's own row once its instalments are known, or its value would be counted
    // twice. If entry 7 gave a row without instalment at position 0 and instalments at 1 and 2,
    // only position 0 goes; the index has to be compared because all three carry the same entry
    // number.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto own = withoutInstalment.find(list[i].lanc);
        if (own != withoutInstalment.end() && own->second == i && hasInstalment.value(list[i].lanc))
            continue;
        kept.push_back(list[i]);
    }

    // The average term is weighted by value: 100.00 at 30 days and 300.00 at 60 days give (3000 +
    // 18000) / 400 = 52.5 days. Entries without instalments take part with 0 days and so pull the
    // average down.
    double total = 0;
    double weighted = 0;
    for (const Receipt &r : kept) {
        total += r.value;
        weighted += r.value * r.days;
    }
    // A total of zero, as with no rows at all, would divide by zero; the average is then 0. The
    // division uses the total before it is rounded on the next line.
    const double averageTerm = total != 0 ? ArredondaValor(weighted / total, 4) : 0.0;
    total = ArredondaValor(total, 2);

    // Order 1 sorts by supplier, ignoring case, then by date and entry; order 0 starts at the
    // date. Instalments of one entry compare as equal, so a plain sort could shuffle them.
    std::stable_sort(kept.begin(), kept.end(), [order](const Receipt &a, const Receipt &b) {
        if (order == 1) {
            const int byName = a.supplier.compare(b.supplier, Qt::CaseInsensitive);
            if (byName != 0)
                return byName < 0;
        }
        if (a.date != b.date)
            return a.date < b.date;
        return a.lanc < b.lanc;
    });

    db::RowSet rows;
    rows.columns = {QStringLiteral("DATA"),       QStringLiteral("DOC"),
                    QStringLiteral("LANC"),       QStringLiteral("FORNECEDOR"),
                    QStringLiteral("VALOR"),      QStringLiteral("VENCIMENTO"),
                    QStringLiteral("INTDIAS"),    QStringLiteral("TOTVALOR"),
                    QStringLiteral("PRAZOMEDIO"), QStringLiteral("OBS")};
    // The total and the average term are repeated on each row, which is how they reach
    // totaisRecebimentos. An invalid due date is passed on as null and is printed as blank.
    for (const Receipt &r : kept)
        rows.rows.append({r.date, r.doc, r.lanc, r.supplier, r.value,
                          r.due.isValid() ? QVariant(r.due) : QVariant(), r.days, total,
                          averageTerm, r.obs});
    return {0, std::move(rows)};
}

// Quantity and value added up for one product; starting from zero lets it be filled with += on
// first use.
struct Moved {
    double quantity = 0;
    double value = 0;
};

// PostgreSQL plans a catalogue it never analysed (a restore, an import) as a few hundred rows
// and reads it whole for the entered products: its statistics first, outside any transaction
// so that no one waits on ANALYZE's lock; once gathered, only the catalogue is asked. Plans
// without them are slower, not wrong: a failure is only logged.
void gatherCatalogueStatistics(db::Database &db)
{
    if (db.inTransaction())
        return;
    try {
        db::gatherMissingStatistics(db, {QStringLiteral("CE_PRODUTOS")});
    } catch (const std::exception &e) {
        qWarning("Estatísticas do cadastro de produtos não atualizadas: %s",
                 qUtf8Printable(errorMessage(e)));
    }
}

// Sums of quantity and value per product code (as the items keep it, trimmed).
QHash<QString, Moved> movedByProduct(db::Database &db, const QString &sql,
                                     const QVariantList &values)
{
    // The statement has to return code, quantity and value in that order.
    QHash<QString, Moved> out;
    QSqlQuery q = db.exec(sql, values);
    while (q.next()) {
        // Rows are added to the entry and not assigned, since trimming here removes tabs and line
        // breaks as well, and two groups the database kept apart can fall on the same key.
        Moved &m = out[q.value(0).toString().trimmed()];
        m.quantity += q.value(1).toDouble();
        m.value += q.value(2).toDouble();
    }
    return out;
}

// One product of the result, already rounded. The percentage is the quantity out over the quantity
// in, times 100.
struct SlowProduct {
    int code = 0;
    QString display, description, unit;
    double quantityIn = 0, weight = 0, unitIn = 0, quantityOut = 0, unitOut = 0, percentOut = 0;
};

// Sums entries and exits by product over the same period, merges the text codes into numeric ones,
// reads the catalogue for just the entered products, and keeps those whose share gone out is
// within the limit. A product that only went out never appears.
SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO_Result
entriesWithoutMovement(db::Database &db, const SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO_Args &args)
{
    const int company = args.PCOD_EMP;
    const int branch = args.PCOD_DIV;
    const QDate first = receiptsPeriodDate(args.PDATA_INI, QStringLiteral("PDATA_INI"));
    const QDate last = receiptsPeriodDate(args.PDATA_FIM, QStringLiteral("PDATA_FIM"));
    // For this and the next three filters, 0 means no restriction. The product filter is applied
    // to the summed codes, the others after the catalogue has been read.
    const int maker = args.PFABRIC;
    const int productClass = args.PCLASSE;
    const int sector = args.PSETOR;
    const int product = args.PCOD_PROD;
    // Throws on a negative limit, before anything is read.
    const double limit = reportPercentage(args.PERC_VDA, QStringLiteral("PERC_VDA"));
    const int order = OpcaoParametro(args.PORDEM, QStringLiteral("PORDEM"), 0, 3);

    // Entries under a CFOP enabled for pricing that is no transfer.
    QString inSql =
        QStringLiteral("SELECT TRIM(I.PRODUTO), SUM(I.QTD), SUM(I.VR_TOTAL) FROM CE_MOVIM M"
                       " INNER JOIN CE_MOVIM_ITEM I ON (I.COD_EMP = M.COD_EMP AND I.LANC = M.LANC)"
                       " WHERE M.COD_EMP = ? AND M.DATA >= ? AND M.DATA < ?"
                       " AND SUBSTR(M.CFOP, 1, 1) IN ('1', '2', '3')"
                       " AND EXISTS (SELECT 1 FROM TCFO C WHERE C.COD_EMP = M.COD_EMP"
                       " AND TRIM(C.COD_FISCAL) = TRIM(M.CFOP) AND C.HAB_PRECIFICACAO = 'S'"
                       " AND COALESCE(C.TRANSFERENCIA, 'N') <> 'S')");
    // The CFOP is tested with EXISTS in the statement above and not joined: two TCFO rows equal
    // after trimming would otherwise count each item twice in the sums. The end of the period is
    // the day after the last, exclusive.
    QVariantList inValues{company, first, last.addDays(1)};
    // What went out: the items of the branch's exit invoices of the same period, cancelled ones
    // aside (the company's own entry invoices are in the same table).
    QString outSql = QStringLiteral(
        "SELECT TRIM(L.PRODUTO), SUM(L.QTD), SUM(L.VR_TOTAL) FROM NF_LANC N"
        " INNER JOIN NF_LANC_ITEM L ON (L.COD_EMP = N.COD_EMP AND L.COD_DIV = N.COD_DIV"
        " AND L.COD_LANC = N.COD_LANC)"
        " WHERE N.COD_EMP = ? AND N.DT_EMISSAO >= ? AND N.DT_EMISSAO < ? AND N.DT_CANC IS NULL"
        " AND SUBSTR(N.CFOP, 1, 1) IN ('5', '6', '7')");
    // The same bounds as for the entries, so that the percentage compares like with like; here
    // they apply to the invoice's issue date.
    QVariantList outValues{company, first, last.addDays(1)};
    // The branch has to restrict both statements, or one branch's entries would be measured
    // against the exits of all.
    if (branch != 0) {
        inSql += QStringLiteral(" AND M.COD_DIV = ?");
        inValues << branch;
        outSql += QStringLiteral(" AND N.COD_DIV = ?");
        outValues << branch;
    }
    // Grouping is appended last because the optional branch condition still belongs to the WHERE
    // clause.
    inSql += QStringLiteral(" GROUP BY TRIM(I.PRODUTO)");
    outSql += QStringLiteral(" GROUP BY TRIM(L.PRODUTO)");
    const QHash<QString, Moved> entries = movedByProduct(db, inSql, inValues);
    const QHash<QString, Moved> exits = movedByProduct(db, outSql, outValues);

    // Codes are kept as text by the items: each product is read once by its key.
    std::map<int, Moved> entered;
    // Different spellings of one code meet here: "007" and "7" both become 7 and their sums are
    // added. Texts that are not whole numbers, and codes of zero or below, are skipped.
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        bool numeric = false;
        const int code = it.key().toInt(&numeric);
        if (!numeric || code <= 0 || (product != 0 && code != product))
            continue;
        Moved &m = entered[code];
        m.quantity += it->quantity;
        m.value += it->value;
    }
    // Exits are kept just for products that had entries. The product filter needs no repeating,
    // since the entered map has already been through it.
    QHash<int, Moved> left;
    for (auto it = exits.cbegin(); it != exits.cend(); ++it) {
        bool numeric = false;
        const int code = it.key().toInt(&numeric);
        if (numeric && entered.count(code)) {
            left[code].quantity += it->quantity;
            left[code].value += it->value;
        }
    }

    // The entered products' registers by slices of their keys: a year's entries name thousands.
    struct Register {
        QString display, description, unit;
        // A null weight in the catalogue reads as 0, which makes the product's entered weight 0 as
        // well.
        double grossWeight = 0;
        int maker = 0, productClass = 0, sector = 0;
    };
    // A product whose entries add up to zero or less is not looked up, since no percentage can be
    // worked out on it.
    QList<int> codes;
    for (const auto &[code, in] : entered)
        if (in.quantity > 0)
            codes << code;
    if (!codes.isEmpty())
        gatherCatalogueStatistics(db);
    QHash<int, Register> registers;
    // Called once for each slice of codes, with the condition to append and the values that go
    // with it; the rows of the slices gather in one hash by product code.
    db::forEachCompanyKeySlice(
        db, QStringLiteral("COD_EMP"), company, QStringLiteral("COD_PROD"), codes,
        [&](const db::CompanyKeys &k) {
            QSqlQuery read = db.exec(
                QStringLiteral("SELECT COD_PROD, COALESCE(NULLIF(TRIM(COD_PROD_STRING), ''),"
                               " CAST(COD_PROD AS TEXT)), DESCRICAO, UNID, PESO_BRUTO, FABRICANTE,"
                               " CLASSE, COD_SET FROM CE_PRODUTOS WHERE ") +
                    k.condition,
                k.values);
            while (read.next())
                registers.insert(read.value(0).toInt(),
                                 {read.value(1).toString().left(30),
                                  read.value(2).toString().trimmed(),
                                  read.value(3).toString().trimmed(), read.value(4).toDouble(),
                                  read.value(5).toInt(), read.value(6).toInt(),
                                  read.value(7).toInt()});
        });
    std::vector<SlowProduct> list;
    // Walks the products in ascending code. The quantity test repeats the one that built the list
    // of codes and protects the divisions by the quantity in further down.
    for (const auto &[code, in] : entered) {
        if (in.quantity <= 0)
            continue;
        // A code found in the items but not in the catalogue has no register and leaves the
        // report.
        const auto r = registers.constFind(code);
        if (r == registers.constEnd())
            continue;
        const bool fits = (maker == 0 || r->maker == maker) &&
                          (productClass == 0 || r->productClass == productClass) &&
                          (sector == 0 || r->sector == sector);
        if (!fits)
            continue;
        SlowProduct p;
        p.code = code;
        p.display = r->display;
        p.description = r->description;
        p.unit = r->unit;
        const double grossWeight = r->grossWeight;
        // Yields zeros when nothing went out. Such a product has 0% and is always listed, as the
        // limit cannot be negative.
        const Moved o = left.value(code);
        p.quantityIn = ArredondaValor(in.quantity, 3);
        p.weight = ArredondaValor(in.quantity * grossWeight, 3);
        // Averages are total value over total quantity, hence weighted: 10 units for 50.00 and 30
        // units for 210.00 give 260 / 40 = 6.5, not the mean of 5 and 7. They use the sums before
        // rounding.
        p.unitIn = ArredondaValor(in.value / in.quantity, 4);
        p.quantityOut = ArredondaValor(o.quantity, 3);
        p.unitOut = o.quantity != 0 ? ArredondaValor(o.value / o.quantity, 4) : 0.0;
        // With 40 in and 15 out the result is 37.5: kept under a limit of 50, left out under 30.
        // It can pass 100 when more went out than came in during the period.
        p.percentOut = ArredondaValor(o.quantity / in.quantity * 100.0, 2);
        // The comparison uses the rounded percentage, so 50.004 counts as 50.00 and still meets a
        // limit of 50. The limit itself is included.
        if (p.percentOut > limit)
            continue;
        list.push_back(p);
    }

    // Order 0 puts the lowest percentage first, 1 the largest quantity in, 2 the largest quantity
    // out, and 3 goes straight to the description. Ties fall to the description, ignoring case,
    // and then to the code, which is unique in the list.
    std::stable_sort(list.begin(), list.end(), [order](const SlowProduct &a, const SlowProduct &b) {
        switch (order) {
        case 0:
            if (a.percentOut != b.percentOut)
                return a.percentOut < b.percentOut;
            break;
        case 1:
            if (a.quantityIn != b.quantityIn)
                return a.quantityIn > b.quantityIn;
            break;
        case 2:
            if (a.quantityOut != b.quantityOut)
                return a.quantityOut > b.quantityOut;
            break;
        default:
            break;
        }
        const int byName = a.description.compare(b.description, Qt::CaseInsensitive);
        if (byName != 0)
            return byName < 0;
        return a.code < b.code;
    });

    db::RowSet rows;
    // COD_PROD carries the numeric key and COD_PROD_EXIBE the code as shown, the one the layout
    // prints.
    rows.columns = {QStringLiteral("COD_PROD"),
                    QStringLiteral("COD_PROD_EXIBE"),
                    QStringLiteral("DESCRICAO"),
                    QStringLiteral("UNID"),
                    QStringLiteral("QTD_TOT_ENTRADA"),
                    QStringLiteral("PESO_ENT"),
                    QStringLiteral("VR_UNIT_MEDIO_ENT"),
                    QStringLiteral("QTD_TOT_SAIDA"),
                    QStringLiteral("VR_UNIT_MEDIO_SAIDA"),
                    QStringLiteral("PERC_SAIDA")};
    for (const SlowProduct &p : list)
        rows.rows.append({p.code, p.display, p.description, p.unit, p.quantityIn, p.weight,
                          p.unitIn, p.quantityOut, p.unitOut, p.percentOut});
    return {0, std::move(rows)};
}

// --- Layouts.

Font font(double size, bool bold = false)
{
    // Sets size and weight; whatever else the font holds keeps its default.
    Font f;
    f.pointSize = size;
    f.bold = bold;
    return f;
}

// The part after the semicolon is for negative numbers. Three decimals match the rounding of
// quantities in the queries; kValor has two, so unit averages kept at four are shorter on paper
// than in the RowSet.
const QString kQuantidade = QStringLiteral("#,0.000;-#,0.000");
const QString kValor = QStringLiteral("#,0.00;-#,0.00");
const QString kContagem = QStringLiteral("#,##0");

// The common page header: system, issue moment, page and the title, over `width` mm.
report::Band &commonHeader(report::BandReport &r, const QString &title, const QDateTime &emissao)
{
    // Uses the top of the band down to the title at 8 mm. The band is returned so that the caller
    // can go on chaining: it sets the height and places its own lines from 14 mm down.
    const double width = r.setup().contentWidthMm();
    // Without a valid issue moment the current time is printed.
    const QDateTime when = emissao.isValid() ? emissao : QDateTime::currentDateTime();
    return r.pageHeader()
        .text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), font(9, true))
        .text(0, 0,
              QStringLiteral("Emissão : ") + when.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
              font(8), Align::Right, width)
        .pageNumber(0, 4, width, QStringLiteral("Página : %1"), Align::Right, font(8))
        .text(0, 8, title, font(11, true), Align::Center, width);
}

// Turns one positional row into one addressed by column name, the form the bands' fields ask for.
report::Row rowOf(const db::RowSet &rows, qsizetype i)
{
    report::Row row;
    for (qsizetype c = 0; c < rows.columns.size(); ++c)
        row.insert(rows.columns.at(c), rows.rows.at(i).value(c));
    // A constant 1 on each row lets a summary count records by summing this column: three rows
    // give 3.
    row.insert(QStringLiteral("UM"), 1);
    return row;
}

// The separator brings its own spaces, as in "01/03/2024 à 31/03/2024". An invalid date leaves its
// side empty.
QString periodo(const QDate &a, const QDate &b, const QString &between)
{
    return a.toString(QStringLiteral("dd/MM/yyyy")) + between +
           b.toString(QStringLiteral("dd/MM/yyyy"));
}

// Gives an empty text for a null or invalid date, so the cell stays blank. The two-digit year, as
// in 05/04/24, suits the narrow date columns.
QString shortDate(const QVariant &value)
{
    if (value.isNull())
        return QString();
    const QDate d = db::toDate(value);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

} // namespace

// Zero is accepted and there is no upper bound, since the share gone out may itself exceed 100.
double reportPercentage(double value, const QString &parameter)
{
    if (value < 0)
        refuse(parameter, value);
    return value;
}

// Takes the number before the first hyphen: "12 - Tintas" gives 12, and so does "12". An empty
// text or one that does not start with a number gives 0, which the queries here read as no filter
// for branch, maker, class, sector and product.
int codigoItemCombo(const QString &text)
{
    return text.section(QLatin1Char('-'), 0, 0).trimmed().toInt();
}

// The sector comes before the branch. Both are plain integers, so swapping them would compile and
// quietly read something else.
SP_ERP_CONSPRODSETOREST_Result SP_ERP_CONSPRODSETOREST(db::Database &db, int PCOD_EMP,
                                                       int PCOD_SET, int PCOD_DIV)
{
    return productsBySector(db, PCOD_EMP, PCOD_SET, PCOD_DIV);
}

// This and the next function are the outside entrances to routines kept in the unnamed namespace;
// arguments are checked there.
SP_ERP_CONSRECEBIMENTOS_Result SP_ERP_CONSRECEBIMENTOS(db::Database &db,
                                                       const SP_ERP_CONSRECEBIMENTOS_Args &args)
{
    return receipts(db, args);
}

SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO_Result
SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO(db::Database &db,
                                   const SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO_Args &args)
{
    return entriesWithoutMovement(db, args);
}

// Expects the rows in branch order, as productsBySector returns them, because they are added to
// the run one after another under a group by COD_DIV.
report::Document ImprimeProdSetEst(const db::RowSet &rows, const ProdSetEstLabels &labels)
{
    report::BandReport r(report::PageSetup::a4());
    const double width = r.setup().contentWidthMm();
    commonHeader(r, QStringLiteral("Produtos por Setor de Estoque"), labels.emissao)
        .height(21)
        .text(0, 14, QStringLiteral("Setor de Estoque: ") + labels.setor, font(9, true))
        .line(0, 20, width, 20);
    // The group follows the branch code, while its header prints FILIAL, a column the query does
    // not supply and the loop below adds to each row.
    r.setGroup(QStringLiteral("COD_DIV"));
    r.groupHeader()
        .height(12)
        .text(0, 1, QStringLiteral("Filial:"), font(9, true))
        .field(14, 1, 150, QStringLiteral("FILIAL"), QString(), Align::Left, font(9, true))
        .text(0, 6.5, QStringLiteral("Produto"), font(8, true))
        .text(130, 6.5, QStringLiteral("Saldo"), font(8, true), Align::Right, 30)
        .text(165, 6.5, QStringLiteral("Unid."), font(8, true))
        .line(0, 11, width, 11);
    r.detail()
        .height(4.5)
        .field(0, 0.5, 25, QStringLiteral("COD_PROD"), QString(), Align::Left, font(8))
        .field(27, 0.5, 100, QStringLiteral("DESCRICAO"), QString(), Align::Left, font(8))
        .field(130, 0.5, 30, QStringLiteral("ESTOQUE"), kQuantidade, Align::Right, font(8))
        .field(165, 0.5, 20, QStringLiteral("UNID"), QString(), Align::Left, font(8));
    r.summary()
        .height(8)
        .line(0, 1, width, 1)
        .text(0, 2.5, QStringLiteral("Total Registros:"), font(9, true))
        .sum(30, 2.5, 20, QStringLiteral("UM"), kContagem, font(9, true));

    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row = rowOf(rows, i);
        // Joins code and name, as in "3-Centro"; a branch without a name shows as "3-".
        row.insert(QStringLiteral("FILIAL"),
                   row.value(QStringLiteral("COD_DIV")).toString() + QLatin1Char('-') +
                       row.value(QStringLiteral("RAZAO_SOCIAL")).toString());
        run.addRow(row);
    }
    return run.finish();
}

// Reads the totals from the first row, as receipts writes the same ones on each. It adds nothing
// up, so a RowSet cut down afterwards would still show the totals of the full query.
TotaisRecebimentos totaisRecebimentos(const db::RowSet &rows)
{
    TotaisRecebimentos t;
    if (rows.isEmpty())
        return t;
    t.totalGeral = ArredondaValor(rows.value(0, QStringLiteral("TOTVALOR")).toDouble(), 2);
    // Brings the average from four decimals to the two that are printed.
    t.prazoMedio = ArredondaValor(rows.value(0, QStringLiteral("PRAZOMEDIO")).toDouble(), 2);
    // Built from the rounded average so that it agrees with the two figures printed above it:
    // 33.3333 days become 33.33, and over 300.00 that gives 9999.00.
    t.totalAcumulado = ArredondaValor(t.prazoMedio * t.totalGeral, 2);
    return t;
}

report::Document ImprimeRecebimentos(const db::RowSet &rows, const RecebimentosLabels &labels)
{
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    const double width = r.setup().contentWidthMm();
    const Font title = font(8, true);
    // The rows do not say which date they hold. labels.dataEmissao picks the caption and has to
    // agree with the PTIPODATA used in the query, where 1 is the issue date.
    commonHeader(r, QStringLiteral("Relatório de Recebimento de Mercadorias"), labels.emissao)
        .height(36)
        .text(0, 14, QStringLiteral("Filial  : ") + labels.filial, font(9))
        .text(0, 19,
              QStringLiteral("Período : ") +
                  periodo(labels.inicial, labels.final_, QStringLiteral(" à ")),
              font(9))
        .line(0, 24, width, 24)
        .text(0, 25.5, QStringLiteral("Lançamento"), title, Align::Right, 20)
        .text(24, 25.5, QStringLiteral("Documento"), title, Align::Right, 20)
        .text(48, 25.5,
              labels.dataEmissao ? QStringLiteral("Dt. Emissão") : QStringLiteral("Dt. Entrada"),
              title)
        .text(68, 25.5, QStringLiteral("Fornecedor"), title)
        .text(160, 25.5, QStringLiteral("Valor"), title, Align::Right, 30)
        .text(195, 25.5, QStringLiteral("Vencto"), title)
        .text(215, 25.5, QStringLiteral("Dias"), title, Align::Right, 15)
        .text(24, 30, QStringLiteral("Observação"), title)
        .line(0, 35, width, 35);
    // Each receipt takes two lines: the figures at 0.5 mm and the note at 4.5 mm, hence twice the
    // usual height. The two _TXT columns are added to the rows by the loop below.
    r.detail()
        .height(9)
        .field(0, 0.5, 20, QStringLiteral("LANC"), QString(), Align::Right, font(8))
        .field(24, 0.5, 20, QStringLiteral("DOC"), QString(), Align::Right, font(8))
        .field(48, 0.5, 18, QStringLiteral("DATA_TXT"), QString(), Align::Left, font(8))
        .field(68, 0.5, 90, QStringLiteral("FORNECEDOR"), QString(), Align::Left, font(8))
        .field(160, 0.5, 30, QStringLiteral("VALOR"), kValor, Align::Right, font(8))
        .field(195, 0.5, 18, QStringLiteral("VENCIMENTO_TXT"), QString(), Align::Left, font(8))
        .field(215, 0.5, 15, QStringLiteral("INTDIAS"), QString(), Align::Right, font(8))
        .field(24, 4.5, 200, QStringLiteral("OBS"), QString(), Align::Left, font(8));
    // The totals go into the summary as finished text, because an average term cannot be had by
    // summing a column; they are therefore needed before the run starts.
    const TotaisRecebimentos t = totaisRecebimentos(rows);
    r.summary()
        .height(18)
        .line(0, 1, width, 1)
        .text(0, 2.5,
              QStringLiteral("Total Geral: ") +
                  formatFloat(QStringLiteral("#,##0.00"), t.totalGeral),
              font(9, true))
        .text(0, 7.5, QStringLiteral("Prazo Médio de Compras: ") + floatToText(t.prazoMedio),
              font(9, true))
        .text(0, 12.5,
              QStringLiteral("Total Acumulado: ") +
                  formatFloat(QStringLiteral("#,##0.00"), t.totalAcumulado),
              font(9, true));

    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row = rowOf(rows, i);
        // Dates are turned into text under new names, leaving the original columns in the row
        // untouched.
        row.insert(QStringLiteral("DATA_TXT"), shortDate(row.value(QStringLiteral("DATA"))));
        row.insert(QStringLiteral("VENCIMENTO_TXT"),
                   shortDate(row.value(QStringLiteral("VENCIMENTO"))));
        run.addRow(row);
    }
    return run.finish();
}

// Takes the filters as ready-made labels and prints them as given; they have to describe the query
// that produced the rows.
report::Document ImprimeEntProdSMovto(const db::RowSet &rows, const EntProdSMovtoLabels &labels)
{
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    const double width = r.setup().contentWidthMm();
    const Font label = font(8);
    const Font title = font(7.5, true);
    // The filters stand in two blocks, from 0 and from 140 mm, above the column captions. The
    // height of 42 mm must cover the closing line at 38.
    commonHeader(r, QStringLiteral("[ Entradas X Produtos Sem Movimentação ]"), labels.emissao)
        .height(42)
        .text(0, 14, QStringLiteral("Ordem           :") + labels.ordem, label)
        .text(0, 18,
              QStringLiteral("Período         :") +
                  periodo(labels.inicial, labels.final_, QStringLiteral(" à ")),
              label)
        .text(0, 22,
              QStringLiteral("Perc Venda até  :") +
                  formatFloat(QStringLiteral("#,##0.00"), labels.percVenda) + QStringLiteral(" %"),
              label)
        .text(140, 14, QStringLiteral("Filial     :") + labels.filial, label)
        .text(140, 18, QStringLiteral("Classe     :") + labels.classe, label)
        .text(140, 22, QStringLiteral("Fabricante :") + labels.fabricante, label)
        .text(140, 26, QStringLiteral("Setor      :") + labels.setor, label)
        .line(0, 31, width, 31)
        .text(0, 33, QStringLiteral("Produto"), title)
        .text(104, 33, QStringLiteral("Unid."), title)
        .text(117, 33, QStringLiteral("Qtd. Entrada"), title, Align::Right, 24)
        // The gross weight ends short of its 24 mm so that the entries' average caption, wider
        // than its column, keeps clear of it.
        .text(142, 33, QStringLiteral("Peso Bruto"), title, Align::Right, 21)
        .text(167, 33, QStringLiteral("Vr.Unit.Médio Ent(R$)"), title, Align::Right, 30)
        .text(198, 33, QStringLiteral("Perc. Saída"), title, Align::Right, 18)
        .text(217, 33, QStringLiteral("Qtd. Saída"), title, Align::Right, 22)
        .text(240, 33, QStringLiteral("Vr.Unit.Médio Saída(R$)"), title, Align::Right, 37)
        .line(0, 38, width, 38);
    // Positions and widths repeat those of the captions in the page header, so a column has to be
    // moved in both places. The widths add up across the landscape page, the last column ending at
    // 277 mm.
    r.detail()
        .height(4.5)
        .field(0, 0.5, 22, QStringLiteral("COD_PROD_EXIBE"), QString(), Align::Left, label)
        .field(23, 0.5, 80, QStringLiteral("DESCRICAO"), QString(), Align::Left, label)
        .field(104, 0.5, 12, QStringLiteral("UNID"), QString(), Align::Left, label)
        .field(117, 0.5, 24, QStringLiteral("QTD_TOT_ENTRADA"), kQuantidade, Align::Right, label)
        .field(142, 0.5, 21, QStringLiteral("PESO_ENT"), kQuantidade, Align::Right, label)
        .field(167, 0.5, 30, QStringLiteral("VR_UNIT_MEDIO_ENT"), kValor, Align::Right, label)
        .field(198, 0.5, 18, QStringLiteral("PERC_SAIDA"), kValor, Align::Right, label)
        .field(217, 0.5, 22, QStringLiteral("QTD_TOT_SAIDA"), kQuantidade, Align::Right, label)
        .field(240, 0.5, 37, QStringLiteral("VR_UNIT_MEDIO_SAIDA"), kValor, Align::Right, label);
    const Font total = font(8, true);
    // Only quantities and weight are summed. Unit averages and percentages are left out, as adding
    // them up across products would mean nothing; quantities are added whatever their unit.
    r.summary()
        .height(14)
        .line(0, 1, width, 1)
        .text(0, 2.5, QStringLiteral("Qtd. Produtos :"), total)
        .sum(30, 2.5, 20, QStringLiteral("UM"), kContagem, total)
        .text(0, 7.5, QStringLiteral("Qtd. Total Entrada :"), total)
        .sum(30, 7.5, 30, QStringLiteral("QTD_TOT_ENTRADA"), kQuantidade, total)
        .text(90, 7.5, QStringLiteral("Total Peso Bruto :"), total)
        .sum(120, 7.5, 30, QStringLiteral("PESO_ENT"), kQuantidade, total)
        .text(180, 7.5, QStringLiteral("Qtd. Total Saída :"), total)
        .sum(210, 7.5, 30, QStringLiteral("QTD_TOT_SAIDA"), kQuantidade, total);

    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i)
        run.addRow(rowOf(rows, i));
    return run.finish();
}

// Help text for the user, in Portuguese. It states the rules that entriesWithoutMovement applies
// (pricing enabled on the CFOP, no transfers, from 0% up to the limit given), so a change to those
// rules has to be carried over here.
QString FuncionalidadeEntProdSMovto()
{
    const QStringList lines{
        QStringLiteral("Relatório de Entradas X Prod. S/ Movto"),
        QStringLiteral("                                      "),
        QStringLiteral("        Gerado à partir dos filtros de filial, fabricante, classe, "),
        QStringLiteral("setor de estoque, produto e período de entrada; "),
        QStringLiteral("junto à informação do percentual de vendas "),
        QStringLiteral("(consideração de 0% até o percentual indicado). "),
        QStringLiteral("        O relatório retorna produtos, com os seguintes campos: "),
        QStringLiteral("código de produto e descrição, unidade,"),
        QStringLiteral("quantidade da entrada no período, peso bruto, "),
        QStringLiteral("valor unitário médio de entrada, o percentual de saída,"),
        QStringLiteral("quantidade de saída e valor unitário médio de saída."),
        QStringLiteral("        Para a porcentagem de venda, exemplo: "),
        QStringLiteral("informando o valor de 50%, o relatório retorna, "),
        QStringLiteral("dentro do período e filtros destacados,"),
        QStringLiteral("campos acima citados, que obtiveram quantidade vendida, "),
        QStringLiteral("de zero até 50% da quantidade comprada."),
        QStringLiteral("        Critérios internos: relatório considera entradas, "),
        QStringLiteral("baseado no CFOP, que esteja habilitada a precificação "),
        QStringLiteral("e desabilitada a função de transferência.")};
    // Lines are separated by a carriage return alone, with no line feed.
    return lines.join(QLatin1Char('\r'));
}

} // namespace tarvo::stock
