/*
 * Reads an inventory count with its items, branch stock and cycle counts, works out how far each
 * item has been counted, and returns the results as row sets. The reading routines go through
 * loadInventory, which takes the header first for the branch, mode and cycle, then the items, then
 * the counts, and classifies last; the routines after it only shape rows from the loaded
 * Inventory. A total inventory also carries products with stock that are not items yet, recognised
 * by their null item number. The two routines that insert an item or a count each run in a
 * transaction of their own.
 */
#include "stock/inventory_count_routines.h"

#include "framework/core/errors.h"
#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "inventory/tipos_mercadoria.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarvo::stock {

namespace {

// Counts are kept to three decimals: closer than half a thousandth is the same quantity.
bool sameQuantity(double a, double b)
{
    // 10.0004 and 10 are the same quantity, 10.001 and 10 are not. Plain equality would let binary
    // noise turn an agreeing count into a divergence.
    return std::fabs(a - b) < 0.0005;
}

// One row of the count as the routines below see it. The optionals separate "no row" from a
// quantity of 0, and the three status fields stay 0 until classify sets them.
struct CountedItem {
    QVariant item; // null: a product of a total inventory that is not an item yet
    int product = 0;
    QString description;
    QString ean;
    double cost = 0;
    QString unit;
    std::optional<double> stock; // the branch's stock row, when it has one
    // The cycle number is the index, so place 0 is never filled.
    std::optional<double> counts[4]; // by cycle 1..3
    bool readingsInCycle = false;
    bool anyReading = false;
    // 2 when a count of a cycle before the current one was already taken as the quantity, else 0;
    // set only in detailed mode.
    int status = 0;
    // 0 without a count in the current cycle, 2 when that count equals the stock, 1 when it
    // differs or there is no stock row.
    int cycleStatus = 0;
    // 2 when the current cycle's count would be taken on advancing, else 0; set only in detailed
    // mode.
    int advanceStatus = 0;
};

struct Inventory {
    int company = 0;
    int number = 0;
    bool detailed = false;
    QString mode;
    // Stays 1 unless the mode is detailed, and is kept within 1 to 3, because it indexes `counts`
    // directly.
    int cycle = 1;
    QList<CountedItem> items;
};

// The branch's stock of each of the products that has a stock row, read by their whole keys:
// joined to the rows that name them, PostgreSQL on a database never analysed reads the branch's
// stock rows again for each row, the product a mere filter.
QHash<int, double> branchStock(db::Database &db, int company, int branch, const QList<int> &products)
{
    // A product without a stock row is absent from the result, while a row whose ESTOQUE is null
    // reads as 0.
    QHash<int, double> stock;
    db::forEachCompanyKeySlice(
        db, {QStringLiteral("COD_EMP"), QStringLiteral("COD_FIL")}, {company, branch},
        QStringLiteral("COD_PROD"), products, [&](const db::CompanyKeys &k) {
            QSqlQuery q = db.exec(
                QStringLiteral("SELECT COD_PROD, ESTOQUE FROM CE_ESTOQUEFILIAL WHERE ") + k.condition,
                k.values);
            while (q.next())
                stock.insert(q.value(0).toInt(), q.value(1).toDouble());
        });
    return stock;
}

// All the branch's stock rows, for a total inventory, which takes every one with stock: the
// stock of each product, and the products with stock other than 0 in code order.
struct BranchRows {
    QHash<int, double> stock;
    QList<QPair<int, double>> withStock;
};

BranchRows wholeBranch(db::Database &db, int company, int branch)
{
    BranchRows rows;
    QSqlQuery e = db.exec(QStringLiteral("SELECT COD_PROD, ESTOQUE FROM CE_ESTOQUEFILIAL WHERE "
                                         "COD_EMP = ? AND COD_FIL = ? ORDER BY COD_PROD"),
                          {company, branch});
    while (e.next()) {
        const int product = e.value(0).toInt();
        const double stock = e.value(1).toDouble();
        rows.stock.insert(product, stock);
        // Negative stock counts as stock and is kept; null and 0 are left out here but stay in
        // `stock`, where an item's product may still need them.
        if (!e.value(1).isNull() && stock != 0)
            rows.withStock.append({product, stock});
    }
    return rows;
}

// The count's items, each with its branch stock row's stock when it has one: from `branchRows`
// when the whole branch was read, else by the items' products' keys.
void readItems(db::Database &db, Inventory &inv, int branch, QHash<int, int> &byItem,
               const BranchRows *branchRows)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ITEM, COD_PROD, DESCRICAO, EAN, VAL_CUSTO, UNID FROM "
                       "CE_TRANSACAO_AVULSA_ITEM WHERE COD_EMP = ? AND COD_LANC = ? ORDER BY ITEM"),
        {inv.company, inv.number});
    // A set, as several items may name one product and its stock needs reading only once.
    QSet<int> products;
    while (q.next()) {
        CountedItem item;
        item.item = q.value(0).toInt();
        item.product = q.value(1).toInt();
        item.description = q.value(2).toString();
        item.ean = q.value(3).toString();
        item.cost = q.value(4).toDouble();
        item.unit = q.value(5).toString().trimmed();
        products.insert(item.product);
        // Records the position the item is about to take; readCounts uses it to bring counts,
        // which carry only the item number, back to their item.
        byItem.insert(item.item.toInt(), int(inv.items.size()));
        inv.items << item;
    }
    QHash<int, double> keyed;
    if (!branchRows) {
        // The set has no order of its own, so the codes are sorted before they are cut into key
        // slices.
        QList<int> codes(products.cbegin(), products.cend());
        std::sort(codes.begin(), codes.end());
        keyed = branchStock(db, inv.company, branch, codes);
    }
    const QHash<int, double> &stock = branchRows ? branchRows->stock : keyed;
    for (CountedItem &item : inv.items) {
        const auto it = stock.constFind(item.product);
        // Without a stock row the stock stays empty instead of 0: a count of 0 agrees with a stock
        // of 0, but not with a missing one.
        if (it != stock.constEnd())
            item.stock = *it;
    }
}

// The branch's products with stock of the chosen goods types ('TT' or no choice: all; a
// product without a type counts as '00'). The stock rows first, then their products by their
// whole keys: joined, PostgreSQL on a database never analysed reads the company's products
// again for each stock row.
void readPendingProducts(db::Database &db, Inventory &inv, const BranchRows &branchRows,
                         const QString &filter)
{
    // Products that already are items must not appear a second time as pending ones.
    QSet<int> present;
    for (const CountedItem &item : inv.items)
        present.insert(item.product);
    const QStringList keys = inventory::ChavesDoFiltroTipoMercadoria(filter);
    const bool allTypes = keys.isEmpty() || keys.contains(QStringLiteral("TT"));
    QList<int> codes;
    QList<double> stocks;
    // `codes` and `stocks` are filled in step, so one index serves both in the last loop.
    for (const auto &[product, stock] : branchRows.withStock) {
        if (present.contains(product))
            continue;
        codes << product;
        stocks << stock;
    }
    QHash<int, CountedItem> found;
    db::forEachCompanyKeySlice(
        db, QStringLiteral("COD_EMP"), inv.company, QStringLiteral("COD_PROD"), codes,
        [&](const db::CompanyKeys &k) {
            QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PROD, DESCRICAO, PROCODBAR, VR_COMPRA, "
                                                 "UNID, TIPO_ITEM FROM CE_PRODUTOS WHERE ") +
                                      k.condition,
                                  k.values);
            while (q.next()) {
                QString type = q.value(5).toString().trimmed();
                if (type.isEmpty())
                    type = QStringLiteral("00");
                if (!allTypes && !keys.contains(type))
                    continue;
                // `item.item` is left null, which marks the product as not yet an item for all the
                // routines that follow.
                CountedItem item;
                item.product = q.value(0).toInt();
                item.description = q.value(1).toString();
                item.ean = q.value(2).toString();
                item.cost = q.value(3).toDouble();
                item.unit = q.value(4).toString().trimmed();
                found.insert(item.product, item);
            }
        });
    // Walking `codes` instead of the hash keeps the pending products in code order. A code missing
    // from `found` has no product row or is of a goods type that was not chosen.
    for (int i = 0; i < codes.size(); ++i) {
        const auto it = found.constFind(codes.at(i));
        if (it == found.constEnd())
            continue;
        inv.items << *it;
        inv.items.last().stock = stocks.at(i);
    }
}

// Needs `byItem` filled and `inv.cycle` set. Pending products have no item number, so they never
// receive a count or a reading.
void readCounts(db::Database &db, Inventory &inv, const QHash<int, int> &byItem)
{
    QSqlQuery counts = db.exec(
        QStringLiteral("SELECT ITEM, ORDEM, QTD FROM CE_TRANSACAO_AVULSA_ITEM_CONTAGEM WHERE "
                       "COD_EMP = ? AND COD_LANC = ?"),
        {inv.company, inv.number});
    while (counts.next()) {
        const auto it = byItem.constFind(counts.value(0).toInt());
        const int cycle = counts.value(1).toInt();
        // `counts` has places for cycles 1 to 3 only, so a row with another ORDEM is passed over
        // instead of written outside the array.
        if (it != byItem.constEnd() && cycle >= 1 && cycle <= 3)
            inv.items[*it].counts[cycle] = counts.value(2).toDouble();
    }
    QSqlQuery readings = db.exec(
        QStringLiteral("SELECT DISTINCT ITEM, ORDEM FROM CE_TRANSACAO_AVULSA_ITEM_CONTAGEM_USUARIO "
                       "WHERE COD_EMP = ? AND COD_LANC = ?"),
        {inv.company, inv.number});
    while (readings.next()) {
        const auto it = byItem.constFind(readings.value(0).toInt());
        if (it == byItem.constEnd())
            continue;
        // A reading of any cycle sets this, while `readingsInCycle` asks for the current one: the
        // first decides the counted and uncounted lists, the second the summary's "in counting"
        // figure.
        inv.items[*it].anyReading = true;
        if (readings.value(1).toInt() == inv.cycle)
            inv.items[*it].readingsInCycle = true;
    }
}

// With stock 10 and a previous count of 8, both 10 and 8 pass and 9 does not. With neither a stock
// row nor a previous count nothing passes.
bool agreesOrRepeats(double count, const std::optional<double> &stock,
                     const std::optional<double> &previous)
{
    return (stock && sameQuantity(count, *stock)) || (previous && sameQuantity(count, *previous));
}

// Only the cycle just before is looked at: cycle 3 compares with cycle 2, never with cycle 1. If
// that cycle has no count, there is nothing to repeat.
std::optional<double> previousCount(const CountedItem &item, int cycle)
{
    return cycle > 1 ? item.counts[cycle - 1] : std::nullopt;
}

// Whether the cycle's count was taken as the item's quantity (see conferencia_inventario.h).
bool takenInCycle(const CountedItem &item, int cycle)
{
    return item.counts[cycle] &&
           agreesOrRepeats(*item.counts[cycle], item.stock, previousCount(item, cycle));
}

// Runs after stock, counts and cycle are all in place, since it reads the three. Pending products
// are skipped and keep zeros.
void classify(Inventory &inv)
{
    for (CountedItem &item : inv.items) {
        if (item.item.isNull())
            continue;
        // Stops before the current cycle, whose result goes to `advanceStatus`. With stock 10 and
        // a first count of 10, the item has status 2 in cycles 2 and 3, whatever is counted later.
        if (inv.detailed)
            for (int earlier = 1; earlier < inv.cycle; ++earlier)
                if (takenInCycle(item, earlier))
                    item.status = 2;
        const std::optional<double> &count = item.counts[inv.cycle];
        if (count)
            item.cycleStatus = item.stock && sameQuantity(*count, *item.stock) ? 2 : 1;
        // Differs from `cycleStatus`: with stock 10 and counts of 9 in cycles 1 and 2, cycle 2 has
        // `cycleStatus` 1, as 9 is not the stock, but `advanceStatus` 2, as the count repeats.
        if (inv.detailed && count &&
            ContagemTomadaNoAvanco(*count, item.stock, previousCount(item, inv.cycle), inv.cycle))
            item.advanceStatus = 2;
    }
}

// The order of the steps matters: the branch and cycle come from the header, readItems fills
// `byItem` for readCounts, and classify needs everything before it.
Inventory loadInventory(db::Database &db, int company, int number)
{
    Inventory inv;
    inv.company = company;
    inv.number = number;
    QSqlQuery h = db.exec(
        QStringLiteral("SELECT COD_DIV, TIPO_CONTAGEM_COLETOR, MODO_OPER_INVENTARIO_APP_CONF, "
                       "CICLO_CONTAGEM_APP_CONF, FILTRO_TIPO_MERCADORIA FROM CE_TRANSACAO_AVULSA "
                       "WHERE COD_EMP = ? AND COD_LANC = ? AND TIPO = 'C'"),
        {company, number});
    // An unknown number, or a transaction whose TIPO is not 'C', gives an Inventory without items
    // and raises no error, so the callers return empty or zero results.
    if (!h.next())
        return inv;
    const int branch = h.value(0).toInt();
    const QString type = h.value(1).toString().trimmed().toUpper();
    inv.mode = h.value(2).toString().trimmed().toUpper();
    inv.detailed = inv.mode == QLatin1String("D");
    // A null or 0 cycle becomes 1 and anything above 3 becomes 3, so the later indexing of
    // `counts` stays in range.
    if (inv.detailed)
        inv.cycle = qBound(1, h.value(3).toInt(), 3);
    QHash<int, int> byItem;
    const bool total = type == QLatin1String("T");
    // Read once for a total inventory and used twice: for the stock of the items and for finding
    // the pending products.
    const std::optional<BranchRows> branchRows =
        total ? std::optional(wholeBranch(db, company, branch)) : std::nullopt;
    readItems(db, inv, branch, byItem, branchRows ? &*branchRows : nullptr);
    // Must follow readItems, whose products it leaves out. It only appends, so the positions kept
    // in `byItem` stay valid.
    if (total)
        readPendingProducts(db, inv, *branchRows, h.value(4).toString());
    readCounts(db, inv, byItem);
    classify(inv);
    return inv;
}

} // namespace

// Puts each row in exactly one of three groups, so the three figures add up to the total. An
// inventory that was not found still returns one row, with an empty mode and zeros.
db::RowSet FN_ERP_INVENTARIO_GET_RESUMO_INVENTARIO(db::Database &db, int PCOD_EMP, int PCOD_LANC)
{
    const Inventory inv = loadInventory(db, PCOD_EMP, PCOD_LANC);
    int notCounted = 0;
    int inCounting = 0;
    int counted = 0;
    for (const CountedItem &item : inv.items) {
        // An item settled in an earlier cycle is counted even without a count in this one. A
        // pending product has neither status, count nor reading, so it ends up among those not
        // counted.
        if (item.status == 2 || (!item.item.isNull() && item.counts[inv.cycle]))
            ++counted;
        else if (item.readingsInCycle)
            ++inCounting;
        else
            ++notCounted;
    }
    const int total = int(inv.items.size());
    // Without items the division is skipped and the share is 0; 3 of 8 gives 37.5.
    const auto percent = [total](int part) { return total == 0 ? 0.0 : part * 100.0 / total; };
    db::RowSet rows;
    rows.columns = QStringList{QStringLiteral("MODOOPERACAO"), QStringLiteral("QTDTOTALITENS"),
                               QStringLiteral("QTDITENSNAOCONTADOS"),
                               QStringLiteral("QTDITENSEMCONTAGEM"),
                               QStringLiteral("QTDITENSJACONTADOS"),
                               QStringLiteral("CICLOCONTAGEM"),
                               QStringLiteral("PCTITENSJACONTADOS"),
                               QStringLiteral("PCTITENSEMCONTAGEM")};
    // The cycle is reported as 0 outside detailed mode, although cycle 1 is the one used
    // internally.
    rows.rows << QVariantList{inv.mode,     total,   notCounted,
                              inCounting,   counted, inv.detailed ? inv.cycle : 0,
                              percent(counted), percent(inCounting)};
    return rows;
}

namespace {

// Pending products of a total inventory come after the items, with a null ITEM.
db::RowSet itemRows(const Inventory &inv)
{
    db::RowSet rows;
    rows.columns = QStringList{QStringLiteral("COD_EMP"),  QStringLiteral("COD_LANC"),
                               QStringLiteral("ITEM"),     QStringLiteral("COD_PROD"),
                               QStringLiteral("DESCRICAO"), QStringLiteral("EAN"),
                               QStringLiteral("VAL_CUSTO"), QStringLiteral("UNID")};
    for (const CountedItem &item : inv.items)
        rows.rows << QVariantList{inv.company, inv.number,   item.item, item.product,
                                  item.description, item.ean, item.cost, item.unit};
    return rows;
}

} // namespace

db::RowSet FN_ERP_GET_ITENS_INVENTARIO(db::Database &db, int PCOD_EMP, int PCOD_LANC)
{
    return itemRows(loadInventory(db, PCOD_EMP, PCOD_LANC));
}

namespace {

// Pending products get no row here, so these rows must be matched to those of itemRows by ITEM and
// not by position.
db::RowSet statusRows(const Inventory &inv)
{
    db::RowSet rows;
    rows.columns = QStringList{QStringLiteral("ITEM"), QStringLiteral("STATUS"),
                               QStringLiteral("STATUS_CICLO"), QStringLiteral("STATUS_AVANCO")};
    for (const CountedItem &item : inv.items)
        if (!item.item.isNull())
            rows.rows << QVariantList{item.item, item.status, item.cycleStatus,
                                      item.advanceStatus};
    return rows;
}

} // namespace

db::RowSet FN_ERP_STATUS_ITENS_INVENTARIO(db::Database &db, int PCOD_EMP, int PCOD_LANC)
{
    return statusRows(loadInventory(db, PCOD_EMP, PCOD_LANC));
}

namespace {

// Looks at every cycle, not just the current one, and a single user's reading is enough even
// before a cycle count exists.
bool hasAnyCount(const CountedItem &item)
{
    return item.anyReading || item.counts[1] || item.counts[2] || item.counts[3];
}

// The rows of the item status window: counted (any cycle count or reading) or not.
db::RowSet itemsByCounting(db::Database &db, int company, int number, bool counted)
{
    const Inventory inv = loadInventory(db, company, number);
    db::RowSet rows;
    rows.columns = QStringList{QStringLiteral("ITEM"),        QStringLiteral("COD_PROD"),
                               QStringLiteral("DESCRICAO"),   QStringLiteral("EAN"),
                               QStringLiteral("ESTOQUE"),     QStringLiteral("COD_UNID_ESTOQUE"),
                               QStringLiteral("STATUS"),      QStringLiteral("STATUS_CICLO"),
                               QStringLiteral("QTD"),         QStringLiteral("VAL_CUSTO"),
                               QStringLiteral("COD_UNID")};
    for (const CountedItem &item : inv.items) {
        // Pending products are never counted, so they belong to the uncounted list; each row falls
        // in exactly one of the two lists.
        const bool any = !item.item.isNull() && hasAnyCount(item);
        if (any != counted)
            continue;
        // The quantity shown is the current cycle's. An item counted only in an earlier cycle is
        // still in the counted list, but with QTD and COD_UNID null. A missing stock row shows as
        // 0 here.
        const std::optional<double> &count = item.counts[inv.cycle];
        rows.rows << QVariantList{item.item,
                                  item.product,
                                  item.description,
                                  item.ean,
                                  item.stock.value_or(0),
                                  item.unit,
                                  item.status,
                                  item.cycleStatus,
                                  count ? QVariant(*count) : QVariant(),
                                  item.cost,
                                  count ? QVariant(item.unit) : QVariant()};
    }
    return rows;
}

} // namespace

db::RowSet PRC_ERP_INVENTARIO_ITENS_COM_CONTAGEM(db::Database &db, int PCOD_EMP, int PCOD_LANC)
{
    return itemsByCounting(db, PCOD_EMP, PCOD_LANC, true);
}

db::RowSet PRC_ERP_INVENTARIO_ITENS_SEM_CONTAGEM(db::Database &db, int PCOD_EMP, int PCOD_LANC)
{
    return itemsByCounting(db, PCOD_EMP, PCOD_LANC, false);
}

// Without items MAX gives null, which reads as 0, so the first number is 1. Gaps are not filled:
// items 1, 2 and 5 give 6.
db::RowSet PRC_ERP_INVENTARIO_GET_NEW_ITEM_NUM(db::Database &db, int PCOD_EMP, int PCOD_LANC)
{
    const QVariant last = db.scalar(
        QStringLiteral("SELECT MAX(ITEM) FROM CE_TRANSACAO_AVULSA_ITEM WHERE COD_EMP = ? AND "
                       "COD_LANC = ?"),
        {PCOD_EMP, PCOD_LANC});
    db::RowSet rows;
    rows.columns = QStringList{QStringLiteral("NUMERO")};
    rows.rows << QVariantList{last.toInt() + 1};
    return rows;
}

void PRC_ERP_INVENTARIO_ADD_NEW_ITEM(db::Database &db, int PCOD_EMP, int PCOD_LANC, int PNUM_ITEM,
                                     int PCOD_PRODUTO)
{
    db::Transaction tx(db);
    // The statement inserts from a SELECT on the product, so an unknown code inserts no row and
    // raises no database error; the row count is what reveals it. The company is passed twice,
    // first as the value stored and then as the key of the product.
    if (db.write(SqlIncluiItemInventario(),
                 {PCOD_EMP, PCOD_LANC, PNUM_ITEM, PCOD_EMP, PCOD_PRODUTO}) != 1)
        throw Error(QStringLiteral("O Produto %1 não está cadastrado.").arg(PCOD_PRODUTO));
    tx.commit();
}

void PRC_ERP_INVENTARIOS_INCLUIR_CONFERENCIA(db::Database &db,
                                             const PRC_ERP_INVENTARIOS_INCLUIR_CONFERENCIA_Args &args)
{
    db::Transaction tx(db);
    const int cycle = args.PCICLO_CONTAGEM;
    const int maximum = args.PMAX_CONTAGENS;
    // Checked before anything is written. With a maximum of 3, cycles 0 and 4 are refused; a
    // maximum of 0 refuses every cycle.
    if (cycle < 1 || cycle > maximum)
        throw Error(QStringLiteral("Ciclo de contagem %1 fora do limite de %2 contagens.")
                        .arg(cycle)
                        .arg(maximum));
    // The values follow the column order of the statement, with the cycle going to ORDEM, where
    // readCounts looks for it. The time is taken from the server, so counts from several
    // workstations share one clock.
    db.write(SqlIncluiConferenciaInventario(),
             {args.PCOD_EMP, args.PCOD_LANC, args.PITEM, cycle, args.PQTD, args.PCOD_UNID,
              args.PCOD_USER, db.serverDateTime()});
    tx.commit();
}

// The third cycle settles the item whatever its count. With stock 10 and a previous count of 8, a
// count of 7 is not taken in cycle 2 but is taken in cycle 3.
bool ContagemTomadaNoAvanco(double count, const std::optional<double> &stock,
                            const std::optional<double> &previous, int cycle)
{
    return cycle >= 3 || agreesOrRepeats(count, stock, previous);
}

// Markers in order: company, inventory and item number to store, then company and code of the
// product to copy from. Description, bar code, units and cost are copied at the insert, and QTD
// starts at 0. The string is static, so the returned reference stays valid.
const QString &SqlIncluiItemInventario()
{
    static const QString sql = QStringLiteral(
        "INSERT INTO CE_TRANSACAO_AVULSA_ITEM (COD_EMP, COD_LANC, ITEM, COD_PROD, DESCRICAO, EAN, "
        "QTD, UNID, UNID_FATOR, FATOR, UNID_PE, FATOR_PE, VAL_CUSTO) SELECT ?, ?, ?, COD_PROD, "
        "DESCRICAO, PROCODBAR, 0, UNID, FATORUN, FATOR, PE_UNID, PE_QTD, VR_COMPRA FROM "
        "CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?");
    return sql;
}

// Eight markers in column order; a caller binding them itself must keep that order.
const QString &SqlIncluiConferenciaInventario()
{
    static const QString sql = QStringLiteral(
        "INSERT INTO CE_TRANSACAO_AVULSA_ITEM_CONTAGEM (COD_EMP, COD_LANC, ITEM, ORDEM, QTD, "
        "COD_UNID, COD_USER, DT_CONTAGEM) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    return sql;
}

// All four results come from a single load, so the rows, statuses, stocks and counts agree with
// each other, which separate calls could not promise if a count arrived in between.
ItensEStatusInventario LeItensEStatusInventario(db::Database &db, int company, int number)
{
    const Inventory inv = loadInventory(db, company, number);
    ItensEStatusInventario read{itemRows(inv), statusRows(inv), {}, {}};
    for (const CountedItem &item : inv.items) {
        // Keyed by product and including pending ones; a product without a stock row is absent
        // instead of 0. The counts below are keyed by item number, so pending products cannot
        // appear there.
        if (item.stock)
            read.estoque.insert(item.product, *item.stock);
        if (!item.item.isNull() && item.counts[inv.cycle])
            read.contagemCiclo.insert(item.item.toInt(), *item.counts[inv.cycle]);
    }
    return read;
}

} // namespace tarvo::stock
