#include "receipt/entrada/processamento_nproc_routines.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/row_set.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "payables/despesa_pedido.h"
#include "stock/entrada_estoque.h"
#include "stock/stock_rules.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tarvo::receipt {

namespace {

// One row of a "SELECT *", its values found by column name; the rows of one read share the
// names. Building a map of every column for each row cost more than the engine's read of it.
class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const QHash<QString, qsizetype>> columns, QVariantList values)
        : columns_(std::move(columns)), values_(std::move(values))
    {
    }
    // Null where the row has no such column.
    const QVariant *find(const QString &column) const
    {
        if (!columns_)
            return nullptr;
        const auto it = columns_->constFind(column);
        return it == columns_->constEnd() ? nullptr : &values_[*it];
    }
    // An invalid value where the row has no such column.
    QVariant value(const QString &column) const
    {
        const QVariant *v = find(column);
        return v ? *v : QVariant();
    }

private:
    std::shared_ptr<const QHash<QString, qsizetype>> columns_;
    QVariantList values_;
};

// The names of a read's columns by place, kept for the few column lists the processing reads
// over and over (an entry, its title, its instalments).
std::shared_ptr<const QHash<QString, qsizetype>> columnPlaces(const QStringList &names)
{
    struct Lugares {
        QStringList names;
        std::shared_ptr<const QHash<QString, qsizetype>> places;
    };
    thread_local std::vector<Lugares> kept;
    for (const Lugares &k : kept)
        if (k.names == names)
            return k.places;
    auto places = std::make_shared<QHash<QString, qsizetype>>();
    places->reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        places->insert(names[i], i);
    constexpr size_t kKept = 8;
    if (kept.size() >= kKept)
        kept.pop_back();
    kept.insert(kept.begin(), {names, places});
    return places;
}

std::vector<Row> readAll(db::RowSet set)
{
    const std::shared_ptr<const QHash<QString, qsizetype>> columns = columnPlaces(set.columns);
    std::vector<Row> rows;
    rows.reserve(size_t(set.rows.size()));
    for (QVariantList &values : set.rows)
        rows.emplace_back(columns, std::move(values));
    return rows;
}

QString text(const Row &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString().trimmed();
}

bool blank(const QVariant &value)
{
    if (value.isNull())
        return true;
    // A number is never blank: its text is not made to be looked at.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return false;
    default:
        return value.toString().trimmed().isEmpty();
    }
}

// A table's declared columns in the order of their names, made once per declaration: a row's
// columns follow it, so that the statement written from them is one text for every entry. It
// holds the declaration's columns it was made from, as the items' copy does.
struct ColunasPorNome {
    QList<db::ColumnDef> columns;
    std::vector<qsizetype> byName;
};

const ColunasPorNome &columnsByName(const db::TableDef &def)
{
    thread_local std::vector<ColunasPorNome> made;
    for (const ColunasPorNome &m : made)
        if (m.columns.constData() == def.columns.constData())
            return m;
    ColunasPorNome m{def.columns, {}};
    m.byName.resize(size_t(m.columns.size()));
    for (qsizetype i = 0; i < m.columns.size(); ++i)
        m.byName[size_t(i)] = i;
    // Read through a const list: a write access would copy the declaration's shared columns.
    const QList<db::ColumnDef> &columns = m.columns;
    std::sort(m.byName.begin(), m.byName.end(), [&columns](qsizetype a, qsizetype b) {
        return columns[a].name < columns[b].name;
    });
    constexpr size_t kKept = 4;
    if (made.size() >= kKept)
        made.pop_back();
    made.insert(made.begin(), std::move(m));
    return made.front();
}

// The columns of `target` that the source row also holds, copied as they are.
// A row's columns by name and their values, one for one: an entry's header is written from
// these, with no map built for each entry.
struct Colunas {
    QStringList nomes;
    QVariantList valores;
    // The column's value, replaced when the row has the column already.
    void define(const QString &nome, const QVariant &valor)
    {
        const qsizetype i = nomes.indexOf(nome);
        if (i >= 0) {
            valores[i] = valor;
            return;
        }
        nomes << nome;
        valores << valor;
    }
};

Colunas commonColumns(const QString &target, const Row &source)
{
    Colunas columns;
    const db::TableDef *def = db::findTable(target);
    if (!def)
        throw Error(QStringLiteral("Tabela %1 não declarada.").arg(target));
    const ColunasPorNome &sorted = columnsByName(*def);
    columns.nomes.reserve(qsizetype(sorted.byName.size()) + 8);
    columns.valores.reserve(qsizetype(sorted.byName.size()) + 8);
    for (const qsizetype i : sorted.byName) {
        const db::ColumnDef &column = sorted.columns[i];
        if (const QVariant *value = source.find(column.name)) {
            columns.nomes << column.name;
            columns.valores << *value;
        }
    }
    return columns;
}

// Which balance an entry moves: empty for none, else MovimentaEstoque's tipoBaixa.
QString balanceMoved(db::Database &db, const Row &header, const CfopNProc *cfop)
{
    if (cfop && cfop->cfop == text(header, "CFOP"))
        return stock::SaldoMovidoEntrada(cfop->movEstoque,
                                         text(header, "NF_USOCONSUMO") == QLatin1String("S"),
                                         text(header, "ESTOQUE_NF") == QLatin1String("S"),
                                         text(header, "FISCAL") == QLatin1String("S"));
    return stock::SaldoMovidoEntrada(db, header.value(QStringLiteral("COD_EMP")).toInt(),
                                     text(header, "CFOP"),
                                     text(header, "NF_USOCONSUMO") == QLatin1String("S"),
                                     text(header, "ESTOQUE_NF") == QLatin1String("S"),
                                     text(header, "FISCAL") == QLatin1String("S"));
}

// The entry's row, locked; `held` when an earlier step of the transaction locked it already.
Row lockEntry(db::Database &db, int company, int lanc, const std::optional<db::RowSet> &held)
{
    std::vector<Row> rows = readAll(
        held ? *held
             : db::lockedRows(db,
                              QStringLiteral("SELECT * FROM CE_MOVIM_NPROC WHERE COD_EMP = ? AND"
                                             " LANC = ?"),
                              {company, lanc}));
    if (rows.empty())
        throw Error(QStringLiteral("Lançamento não processado %1 não encontrado.").arg(lanc));
    return rows.front();
}

void markProcessed(db::Database &db, const Row &header, int company, int lanc)
{
    const QString flag = text(header, "FLAG");
    const QString refusal =
        QStringLiteral("Documento %1 já processado!").arg(text(header, "DOC"));
    if (flag != QLatin1String("0") && flag != QLatin1String("2"))
        throw Error(refusal);
    const int changed = db.write(QStringLiteral("UPDATE CE_MOVIM_NPROC SET FLAG = '1' WHERE"
                                                " COD_EMP = ? AND LANC = ? AND FLAG IN ('0', '2')"),
                                 {company, lanc});
    if (changed != 1)
        throw Error(refusal);
}

void writeHeader(db::Database &db, const Row &header, int posted, const QString &user,
                 const QString &balance)
{
    Colunas columns = commonColumns(QStringLiteral("CE_MOVIM"), header);
    const QString party = text(header, "FLAG_CLI_FORN");
    columns.define(QStringLiteral("LANC"), posted);
    columns.define(QStringLiteral("FLAG"), party.isEmpty() ? QStringLiteral("F") : party);
    columns.define(QStringLiteral("CHAVE_FISCAL_ELETRONICA"),
                   header.value(QStringLiteral("CHAVEACESSO")));
    columns.define(QStringLiteral("EMITENTE"), QStringLiteral("T"));
    if (text(header, "ESPECIE").toUpper() == QLatin1String("NFE"))
        columns.define(QStringLiteral("MODELO"), QStringLiteral("55"));
    // The balance moved is recorded as the entry's deletion reverses it.
    if (balance == QLatin1String("1") || balance == QLatin1String("2"))
        columns.define(QStringLiteral("FISCAL"), QStringLiteral("S"));
    columns.define(QStringLiteral("USUARIO_INC"), user);
    columns.define(QStringLiteral("DATA_INC"), db.serverDateTime());
    stock::GravaCabecalhoEntrada(db, columns.nomes, columns.valores);
}

// The cost per unit the movement carries.
QVariant unitCost(const QVariant &quantityValue, const QVariant &unit, const QVariant &book)
{
    const double quantity = db::toDouble(quantityValue);
    if (!blank(book) && quantity > 0)
        return ArredondaValor(db::toDouble(book) / quantity, 4);
    return blank(unit) ? QVariant() : QVariant(ArredondaValor(db::toDouble(unit), 4));
}

// The copy's text as made from two tables' declarations for one engine, with the values it
// binds before the entry's key: the entry's posted number or its branch, in column order. It
// holds the declarations' columns it was made from: while they are the ones declared, the list
// they share is the same, since a changed or new declaration is another list.
struct CopiaDosItens {
    QList<db::ColumnDef> targetColumns;
    QList<db::ColumnDef> sourceColumns;
    db::Engine engine = db::Engine::Sqlite;
    QString sql;
    bool flagBound = false;
    QList<int> bound; // each value bound before the entry's key, one of the below
    enum { kBranch, kPosted, kFlag };
};

// The entry's items copied into the posted entry by one INSERT … SELECT over the posted table's
// columns (NULL where the entry's table has none): a text cut to the posted column, a text code
// read as the integer the posted column holds, the physical-stock branch the entry's when the
// item names none.
CopiaDosItens makeItemsCopy(db::Database &db, const db::TableDef *target,
                            const db::TableDef *source, bool flagBound)
{
    CopiaDosItens copy{target->columns, source->columns, db.engine(), {}, flagBound, {}};
    QStringList names;
    QStringList values;
    // The source's columns by name: looked up once for each of the target's.
    QHash<QString, const db::ColumnDef *> sourceColumns;
    sourceColumns.reserve(source->columns.size());
    for (const db::ColumnDef &column : source->columns)
        sourceColumns.insert(column.name, &column);
    for (const db::ColumnDef &column : target->columns) {
        const db::ColumnDef *from = sourceColumns.value(column.name);
        const QString read = QStringLiteral("I.") + column.name;
        if (column.name == QLatin1String("LANC")) {
            values << QStringLiteral("?");
            copy.bound << CopiaDosItens::kPosted;
        } else if (column.name == QLatin1String("COD_FIL_EST_FISICO")) {
            values << QStringLiteral("COALESCE(I.COD_FIL_EST_FISICO, ?)");
            copy.bound << CopiaDosItens::kBranch;
        } else if (!from && column.definition.contains(QLatin1String("DEFAULT"),
                                                        Qt::CaseInsensitive)) {
            continue;
        } else if (!from) {
            // Written NULL, as leaving it out writes: the columns then go in the table's own
            // order, which SQLite fills without moving each value into place.
            values << QStringLiteral("NULL");
        } else if (flagBound && column.name == QLatin1String("FLAG")) {
            // The mark a run holds for the entry's items, not yet written to them.
            values << QStringLiteral("?");
            copy.bound << CopiaDosItens::kFlag;
        } else if (column.kind == db::ColumnKind::Integer && from->kind == db::ColumnKind::Text) {
            values << db.dialect().integerCode(QStringLiteral("TRIM(") + read + QStringLiteral(")"));
        } else if (column.kind == db::ColumnKind::Text && column.length > 0 &&
                   (from->length < 0 || from->length > column.length)) {
            values << QStringLiteral("SUBSTR(%1, 1, %2)").arg(read).arg(column.length);
        } else if (column.kind == db::ColumnKind::Numeric && column.scale >= 0 &&
                   from->scale > column.scale) {
            values << QStringLiteral("ROUND(%1, %2)").arg(read).arg(column.scale);
        } else {
            values << read;
        }
        names << column.name;
    }
    // Names and expressions come from the declared schema only.
    copy.sql = QStringLiteral("INSERT INTO CE_MOVIM_ITEM (%1) SELECT %2 FROM CE_MOVIM_ITEM_NPROC I"
                              " WHERE I.COD_EMP = ? AND I.LANC = ?")
                   .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    return copy;
}

// The copy's text is made once per declarations and engine: each entry then runs the same text
// object, which finds its kept statement without the text being made and looked up anew.
void copyItems(db::Database &db, int company, int lanc, int posted, int branch,
               const QString *flag)
{
    const db::TableDef *target = db::findTable(QStringLiteral("CE_MOVIM_ITEM"));
    const db::TableDef *source = db::findTable(QStringLiteral("CE_MOVIM_ITEM_NPROC"));
    if (!target || !source)
        throw Error(QStringLiteral("Tabelas dos itens de entrada não declaradas."));
    thread_local std::vector<CopiaDosItens> made;
    auto it = std::find_if(made.begin(), made.end(), [&](const CopiaDosItens &c) {
        return c.targetColumns.constData() == target->columns.constData() &&
               c.sourceColumns.constData() == source->columns.constData() &&
               c.engine == db.engine() && c.flagBound == (flag != nullptr);
    });
    if (it == made.end()) {
        constexpr size_t kKept = 4;
        if (made.size() >= kKept)
            made.pop_back();
        made.insert(made.begin(), makeItemsCopy(db, target, source, flag != nullptr));
        it = made.begin();
    }
    QVariantList params;
    params.reserve(it->bound.size() + 2);
    for (const int kind : std::as_const(it->bound))
        params << (kind == CopiaDosItens::kPosted   ? QVariant(posted)
                   : kind == CopiaDosItens::kBranch ? QVariant(branch)
                                                    : QVariant(*flag));
    params << company << lanc;
    db.write(it->sql, params);
}

// The columns the average taxes read from the posted items, each declared alike in both tables:
// the copy then writes every value as the entry's item holds it.
bool averagesColumnsDeclaredAlike()
{
    static const char *const columns[] = {"QTD", "BC_ICMS_ST", "VR_ICMS_ST", "VR_ICMS_ORIGINAL"};
    for (const char *c : columns) {
        const QString column = QString::fromLatin1(c);
        const std::optional<int> posted = db::columnScale(QStringLiteral("CE_MOVIM_ITEM"), column);
        if (!posted || posted != db::columnScale(QStringLiteral("CE_MOVIM_ITEM_NPROC"), column))
            return false;
    }
    // A code the posted column would cut (copyItems) is not the one the entry holds.
    const std::optional<int> length =
        db::columnLength(QStringLiteral("CE_MOVIM_ITEM"), QStringLiteral("PRODUTO"));
    const std::optional<int> held =
        db::columnLength(QStringLiteral("CE_MOVIM_ITEM_NPROC"), QStringLiteral("PRODUTO"));
    return !length || (held && *held <= *length);
}

// The answer kept for the declarations it was read from, as the items' copy keeps its text.
bool averagesColumnsCopiedAsTheyAre()
{
    const db::TableDef *posted = db::findTable(QStringLiteral("CE_MOVIM_ITEM"));
    const db::TableDef *held = db::findTable(QStringLiteral("CE_MOVIM_ITEM_NPROC"));
    if (!posted || !held)
        return averagesColumnsDeclaredAlike();
    struct Lido {
        QList<db::ColumnDef> posted;
        QList<db::ColumnDef> held;
        bool alike = false;
    };
    thread_local std::optional<Lido> read;
    if (!read || read->posted.constData() != posted->columns.constData() ||
        read->held.constData() != held->columns.constData())
        read = Lido{posted->columns, held->columns, averagesColumnsDeclaredAlike()};
    return read->alike;
}

// The posted items as the average taxes take them, from the entry's items the copy wrote.
std::optional<QList<stock::ItemImpostoMedio>> postedForAverages(const std::vector<ItemNProc> &items)
{
    if (!averagesColumnsCopiedAsTheyAre())
        return std::nullopt;
    QList<stock::ItemImpostoMedio> posted;
    posted.reserve(qsizetype(items.size()));
    for (const ItemNProc &i : items)
        posted.append({i.PRODUTO.toString().trimmed(), db::toDouble(i.QTD),
                       db::toDouble(i.BC_ICMS_ST), db::toDouble(i.VR_ICMS_ST),
                       db::toDouble(i.VR_ICMS_ORIGINAL)});
    return posted;
}

// The products' last purchase date, never moved back by an older one: one statement for all
// but those the movements' write dated already (`dated`) and those a run's transaction has
// already brought to this date or a later one (`held`), which it would leave as they are. A run
// holds the dates with its totals instead.
void updateLastPurchaseDate(db::Database &db, int company, const QList<int> &products,
                            const QDate &date, const QSet<int> &dated, stock::TotaisAdiados *held)
{
    QStringList marks;
    QVariantList params{date, company};
    QList<int> written;
    for (const int product : products) {
        if (product <= 0 || dated.contains(product) ||
            (held && held->dataCompraAlcancada(company, product, date)))
            continue;
        marks << QStringLiteral("?");
        params << product;
        written << product;
    }
    if (marks.isEmpty() || !date.isValid())
        return;
    if (held) {
        // Written with the run's held totals: one rewrite of each product's wide row.
        held->retemDataCompra(company, written, date);
        held->notaDataCompra(company, written, date);
        return;
    }
    params << date;
    db.write(QStringLiteral("UPDATE CE_PRODUTOS SET DT_COMPRA = ? WHERE COD_EMP = ? AND COD_PROD"
                            " IN (") +
                 marks.join(QStringLiteral(", ")) +
                 QStringLiteral(") AND (DT_COMPRA IS NULL OR DT_COMPRA < ?)"),
             params);
    if (held)
        held->notaDataCompra(company, written, date);
}

} // namespace

namespace {

// The code the join below compares for an item's stored code (integerCode(TRIM(…)): TRIM takes
// the spaces at either end); none where the join finds no product.
std::optional<int> itemCode(const QVariant &stored)
{
    if (stored.isNull() || stored.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = stored.toString();
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text[first] == u' ')
        ++first;
    while (end > first && text[end - 1] == u' ')
        --end;
    return db::integerCodeValue(QStringView(text).mid(first, end - first));
}

// The entry's items alone, their products from what the run read: the same values, as long as
// every item's product is there. Empty when one is not (or names none): the join reads them then.
std::optional<std::vector<ItemNProc>> itemsOfHeldProducts(db::Database &db,
                                                          ProdutosLidosNoLote &held, int company,
                                                          int lanc)
{
    const db::RowSet rows =
        db.rows(QStringLiteral("SELECT I.PRODUTO, I.QTD, I.VRUNIT, I.VR_LV_CONTABIL,"
                               " I.COD_FIL_EST_FISICO, I.BC_ICMS_ST, I.VR_ICMS_ST,"
                               " I.VR_ICMS_ORIGINAL, I.COD_PEDVDA FROM CE_MOVIM_ITEM_NPROC I"
                               " WHERE I.COD_EMP = ? AND I.LANC = ? ORDER BY I.ITEM"),
                {company, lanc});
    QList<int> codes;
    codes.reserve(rows.rows.size());
    for (const QVariantList &r : rows.rows) {
        const std::optional<int> code = itemCode(r[0]);
        if (!code)
            return std::nullopt;
        codes << *code;
    }
    held.le(company, codes);
    std::vector<ItemNProc> items;
    items.reserve(size_t(rows.rows.size()));
    for (qsizetype i = 0; i < rows.rows.size(); ++i) {
        const QVariantList *p = held.produto(company, codes[i]);
        if (!p)
            return std::nullopt;
        const QVariantList &r = rows.rows[i];
        items.push_back({r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], (*p)[0], (*p)[1],
                         (*p)[2], r[8]});
    }
    return items;
}

// LeItensNProc's statement; `branch`: with the purchase values of the branch bound first.
// The items kept apart with their product's code (and the branch asked for), so that every
// column of the products' keys is compared to one of theirs: joined to the items themselves,
// PostgreSQL takes the company (and branch) for constants, and a database never analysed
// reads a small catalogue through any index led by them, all of it for each item.
// CE_PRODUTOS names its company as no index's lead: the code's own index is left. SQLite
// plans the key either way, and the items kept apart cost it a table and a sort of them:
// there the items are folded into the join, as a CTE read once is unless told otherwise.
// Appended in place, in one allocation: the text is put together once per entry.
QString itemsWithProductsSql(const db::Database &db, bool branch)
{
    QString sql;
    sql.reserve(1100);
    sql += db.engine() == db::Engine::Postgres ? QLatin1String("WITH I AS MATERIALIZED (")
                                               : QLatin1String("WITH I AS NOT MATERIALIZED (");
    sql += QLatin1String("SELECT COD_EMP, ITEM, PRODUTO, QTD, VRUNIT, VR_LV_CONTABIL,"
                         " COD_FIL_EST_FISICO, BC_ICMS_ST, VR_ICMS_ST, VR_ICMS_ORIGINAL,"
                         " COD_PEDVDA, ");
    if (branch)
        sql += QLatin1String("CAST(? AS INTEGER) AS FILIAL, ");
    sql += db.dialect().integerCode(QStringLiteral("TRIM(PRODUTO)"));
    sql += QLatin1String(" AS CODIGO FROM CE_MOVIM_ITEM_NPROC WHERE COD_EMP = ? AND LANC = ?)"
                         " SELECT I.PRODUTO, I.QTD, I.VRUNIT, I.VR_LV_CONTABIL,"
                         " I.COD_FIL_EST_FISICO, I.BC_ICMS_ST, I.VR_ICMS_ST, I.VR_ICMS_ORIGINAL,"
                         " P.UNID, ");
    sql += branch ? QLatin1String("V.VR_COMPRA") : QLatin1String("P.VR_COMPRA");
    sql += QLatin1String(", COALESCE(NULLIF(P.PROD_MESTRE, 0), P.COD_PROD), I.COD_PEDVDA"
                         " FROM I LEFT JOIN CE_PRODUTOS P ON (");
    sql += db::columnLeadingNoIndex(db, QStringLiteral("P.COD_EMP"));
    sql += QLatin1String(" = I.COD_EMP AND P.COD_PROD = I.CODIGO)");
    if (branch)
        sql += QLatin1String(" LEFT JOIN CE_PRODUTOS_FILIAL V ON (V.COD_EMP = I.COD_EMP AND"
                             " V.COD_FIL = I.FILIAL AND V.COD_PROD = I.CODIGO)");
    sql += QLatin1String(" ORDER BY I.ITEM");
    return sql;
}

} // namespace

std::vector<ItemNProc> LeItensNProc(db::Database &db, int company, int lanc,
                                   std::optional<int> filialCusto)
{
    // A run's read products serve the company's purchase values; a branch's are joined.
    if (ProdutosLidosNoLote *held = ProdutosLidosNoLote::de(db); held && !filialCusto)
        if (std::optional<std::vector<ItemNProc>> items =
                itemsOfHeldProducts(db, *held, company, lanc))
            return std::move(*items);
    QVariantList params;
    if (filialCusto)
        params << *filialCusto;
    params << company << lanc;
    const db::RowSet rows = db.rows(itemsWithProductsSql(db, filialCusto.has_value()), params);
    std::vector<ItemNProc> items;
    items.reserve(size_t(rows.rows.size()));
    for (const QVariantList &r : rows.rows)
        items.push_back(
            {r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11]});
    return items;
}

SP_ERP_INTCE_MOVIM_NPROC_Result SP_ERP_INTCE_MOVIM_NPROC(db::Database &db, int PCOD_EMP,
                                                         int PCOD_LANC, const QString &PUSUARIO,
                                                         const std::vector<ItemNProc> *itens,
                                                         const CfopNProc *cfop)
{
    const int company = PCOD_EMP;
    const int lanc = PCOD_LANC;
    const QString &user = PUSUARIO;
    db::Transaction tx(db);
    const Row header =
        lockEntry(db, company, lanc, cfop ? cfop->entrada : std::optional<db::RowSet>());
    markProcessed(db, header, company, lanc);

    const int posted = stock::ProximoLancamentoEntrada(db, company);
    const QString balance = balanceMoved(db, header, cfop);
    writeHeader(db, header, posted, user, balance);
    const int branch = header.value(QStringLiteral("COD_DIV")).toInt();

    // The items in one statement; then only what the movements need.
    const MarcasItensAdiadas *marks = MarcasItensAdiadas::de(db);
    copyItems(db, company, lanc, posted, branch, marks ? marks->marcaDe(company, lanc) : nullptr);
    const std::vector<ItemNProc> read = itens ? std::vector<ItemNProc>() : LeItensNProc(db, company, lanc);
    const std::vector<ItemNProc> &items = itens ? *itens : read;
    struct Moved {
        int product;
        double quantity;
        QVariant cost;
        int branch;
        QString unit;
    };
    std::vector<Moved> moved;
    QList<int> products;
    QList<int> stockRows; // from the items' read, unless one names its product otherwise
    bool stockRowsRead = true;
    bool ownStockRows = true; // every item's product is its own stock row
    for (const ItemNProc &item : items) {
        bool numeric = false;
        const int product = item.PRODUTO.toString().trimmed().toInt(&numeric);
        if (!numeric || product <= 0)
            continue;
        moved.push_back({product, db::toDouble(item.QTD),
                         unitCost(item.QTD, item.VRUNIT, item.VR_LV_CONTABIL),
                         item.COD_FIL_EST_FISICO.isNull() ? branch
                                                          : db::toInt(item.COD_FIL_EST_FISICO),
                         item.UNID.toString().trimmed()});
        products << product;
        stockRowsRead = stockRowsRead && !item.estoqueDe.isNull();
        stockRows << db::toInt(item.estoqueDe);
        ownStockRows = ownStockRows && stockRows.back() == product;
    }
    QVariant purchaseDate = header.value(QStringLiteral("DT_SAIDA"));
    if (blank(purchaseDate))
        purchaseDate = header.value(QStringLiteral("DATA"));
    stock::UltimaCompraLote lastPurchase{.data = db::toDate(purchaseDate), .datados = {}};
    stock::TotaisAdiados *const held = stock::TotaisAdiados::de(db);
    if (!balance.isEmpty()) {
        // Where each product is its own stock row, the batch's first lock takes the same rows
        // in the same order, so a lock here first would take them twice.
        if (stockRowsRead && !ownStockRows)
            stock::lockStockRowsOf(db, company, stockRows);
        else if (!stockRowsRead)
            stock::lockStockRows(db, company, products);
        const QString history = QStringLiteral("Entrada de produto pelo lançamento %1 filial %2")
                                    .arg(posted)
                                    .arg(branch);
        // The items' movements in a few statements, with the rows one call per item leaves.
        QList<stock::MovimentoEstoque> movements;
        movements.reserve(qsizetype(moved.size()));
        for (const Moved &m : moved)
            movements.append({m.branch, m.product, m.unit, m.quantity, history, m.cost});
        // The products' rows take their purchase date with their totals where they can.
        // A run that shares one transaction holds the company totals until it commits.
        stock::MovimentaEstoqueLote(db, company, movements, QStringLiteral("E"), user, balance,
                                    &lastPurchase, held);
    }
    updateLastPurchaseDate(db, company, products, lastPurchase.data, lastPurchase.datados, held);
    tx.commit();
    return {.PCOD_LANC_OUT = posted, .itensLancados = postedForAverages(items)};
}

namespace {

struct FinancialCall {
    int company = 0;
    int branch = 0;
    int party = 0;
    int entry = 0;
    int title = 0;
    QString kind;
};

template <typename Args> FinancialCall financialCall(const Args &args)
{
    FinancialCall f;
    f.company = args.PCOD_EMP;
    f.branch = args.PCOD_DIV;
    f.party = args.PCOD_FORN;
    f.entry = args.PCOD_TITULO_NPROC;
    f.title = args.PCOD_TITULO;
    f.kind = args.PFINANC_TIPO.trimmed().toUpper();
    if (f.kind != QLatin1String("P") && f.kind != QLatin1String("R"))
        throw Error(QStringLiteral("Tipo de financeiro inválido: \"%1\".").arg(f.kind));
    return f;
}

Row entryTitle(db::Database &db, const FinancialCall &f)
{
    std::vector<Row> rows =
        readAll(db.rows(QStringLiteral("SELECT * FROM NF_TITULOS_NPROC WHERE COD_EMP = ? AND"
                                       " COD_FORN = ? AND TITULO = ? ORDER BY TIPO_TITULO"),
                        {f.company, f.party, f.entry}));
    if (rows.empty())
        throw Error(QStringLiteral("Título do lançamento %1 não encontrado.").arg(f.entry));
    return rows.front();
}

QString titleType(const Row &title)
{
    const QString type = text(title, "TIPO_TITULO");
    return type.isEmpty() ? QStringLiteral("NF") : type;
}

// The title's payable or receivable, from the entry's title `t`.
void insertTitle(db::Database &db, const SP_ERP_INSERE_FINANCEIRO_NPROC_Args &args,
                 const FinancialCall &f, const Row &t)
{
    const QString &user = args.PUSER_INC;
    QVariant inclusion = args.PDT_INC;
    if (!args.PDT_INC.isValid())
        inclusion = db.serverDateTime();
    const QString obs = t.value(QStringLiteral("OBS")).toString();
    if (f.kind == QLatin1String("P")) {
        // The entry's columns as they are: a NULL stays NULL.
        const auto code = [&t](const char *column) {
            const QVariant v = t.value(QString::fromLatin1(column));
            return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
        };
        const auto txt = [&t](const char *column) {
            const QVariant v = t.value(QString::fromLatin1(column));
            return v.isNull() ? QString() : v.toString();
        };
        const QVariant emission = t.value(QStringLiteral("DT_EMISSAO"));
        const QVariant total = t.value(QStringLiteral("VR_TOTAL"));
        payables::PRC_ERP_INSERE_CP_TITULOS(
            db,
            {.PCOD_EMP = f.company,
             .PCOD_FORN = f.party,
             .PTITULO = f.title,
             .PTIPO_TITULO = titleType(t),
             .PCOD_DIV = f.branch,
             .PDT_EMISSAO = emission.isNull() ? QDate() : db::toDate(emission),
             .PVR_TOTAL = total.isNull() ? std::nullopt : std::optional<double>(total.toDouble()),
             .PCENTRO_CUSTOS = code("COD_CUSTOS"),
             .POBS = obs.isNull() ? QString() : obs.left(80),
             .PFPG = code("FPG"),
             .PSITUACAO = QStringLiteral("A"),
             .PFLAG = txt("FLAG"),
             .PDT_INC = db::toDateTime(inclusion),
             .PUSUARIO_INC = user,
             .PDOC = code("DOC"),
             .PESPECIE = txt("ESPECIE"),
             .PSERIE = txt("SERIE"),
             .PCONTA_RESULTADO_RED = code("CONTA_RESULTADO_RED"),
             .PTIPO_INCLUSAO = QStringLiteral("E")});
    } else {
        db.exec(QStringLiteral("INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE,"
                               " COD_CLI, DATA, VALOR, COD_PAGTO, BOLETO, SITUACAO, NF,"
                               " USUARIO_INC, DT_INC, OBS, OPERACAO)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', 'A', ?, ?, ?, ?, ?)"),
                {f.company, f.branch, f.title, titleType(t), text(t, "SERIE"), f.party,
                 db::toDateTime(t.value(QStringLiteral("DT_EMISSAO"))),
                 ArredondaValor(t.value(QStringLiteral("VR_TOTAL")).toDouble(), 2),
                 t.value(QStringLiteral("FPG")), t.value(QStringLiteral("DOC")), user,
                 db::toDateTime(inclusion), obs.isNull() ? QVariant() : QVariant(obs.left(80)),
                 text(t, "OPERACAO").left(1)});
    }
}

std::vector<Row> entryInstalments(db::Database &db, const FinancialCall &f)
{
    return readAll(db.rows(QStringLiteral("SELECT * FROM NF_PARCELAS_NPROC WHERE COD_EMPR = ? AND"
                                          " COD_FORN = ? AND COD_TITULO = ? ORDER BY PARCELA"),
                           {f.company, f.party, f.entry}));
}

// The title's instalments `instalments` (the entry's, in order), from the entry's title `t`.
void insertInstalments(db::Database &db, const FinancialCall &f, const Row &t,
                       const std::vector<Row> &instalments)
{
    if (instalments.empty())
        throw Error(QStringLiteral("Parcelas do lançamento %1 não encontradas.").arg(f.entry));
    std::vector<payables::PRC_ERP_INSERE_CP_PARCELAS_Args> payable;
    for (const Row &p : instalments) {
        const QVariant due = p.value(QStringLiteral("DT_VENCTO"));
        QVariant original = p.value(QStringLiteral("DT_VENCTO_ORIG"));
        if (blank(original))
            original = due;
        if (f.kind == QLatin1String("P")) {
            const QVariant value = p.value(QStringLiteral("VR_PARCELA"));
            const QVariant boleto = p.value(QStringLiteral("BOLETO"));
            payable.push_back(
                {.PCOD_EMP = f.company,
                 .PCOD_FORN = f.party,
                 .PTITULO = f.title,
                 .PTIPO_TITULO = titleType(t),
                 .PPARCELA = p.value(QStringLiteral("PARCELA")).toInt(),
                 .PVR_PARCELA =
                     value.isNull() ? std::nullopt : std::optional<double>(value.toDouble()),
                 .PDT_VENCTO = due.isNull() ? QDate() : db::toDate(due),
                 .PBOLETO = boleto.isNull() ? QString() : boleto.toString(),
                 .PDT_VENCTO_ORIG = original.isNull() ? QDate() : db::toDate(original)});
        } else {
            db.exec(QStringLiteral("INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE,"
                                   " PARCELA, DT_VECTO, DT_VECTO_ORIG, VR_PAR, SITUACAO)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'A')"),
                    {f.company, f.branch, f.title, titleType(t), text(t, "SERIE"),
                     p.value(QStringLiteral("PARCELA")).toInt(), db::toDateTime(due),
                     db::toDateTime(original),
                     ArredondaValor(p.value(QStringLiteral("VR_PARCELA")).toDouble(), 2)});
        }
    }
    payables::InsereCpParcelas(db, payable);
}

} // namespace

void SP_ERP_INSERE_FINANCEIRO_NPROC(db::Database &db,
                                    const SP_ERP_INSERE_FINANCEIRO_NPROC_Args &args)
{
    const FinancialCall f = financialCall(args);
    db::Transaction tx(db);
    insertTitle(db, args, f, entryTitle(db, f));
    tx.commit();
}

void SP_ERP_INSERE_FINANCEIRO_PARCELAS_NPROC(
    db::Database &db, const SP_ERP_INSERE_FINANCEIRO_PARCELAS_NPROC_Args &args)
{
    const FinancialCall f = financialCall(args);
    db::Transaction tx(db);
    const Row t = entryTitle(db, f);
    insertInstalments(db, f, t, entryInstalments(db, f));
    tx.commit();
}

void InsereFinanceiroComParcelasNProc(db::Database &db,
                                      const SP_ERP_INSERE_FINANCEIRO_NPROC_Args &titulo,
                                      const SP_ERP_INSERE_FINANCEIRO_PARCELAS_NPROC_Args &parcelas,
                                      db::RowSet *lidas)
{
    const FinancialCall f = financialCall(titulo);
    const FinancialCall g = financialCall(parcelas);
    db::Transaction tx(db);
    const Row t = entryTitle(db, f);
    insertTitle(db, titulo, f, t);
    const bool sameTitle = g.company == f.company && g.party == f.party && g.entry == f.entry;
    const Row instalmentsTitle = sameTitle ? t : entryTitle(db, g);
    insertInstalments(db, g, instalmentsTitle,
                      lidas ? readAll(std::move(*lidas)) : entryInstalments(db, g));
    tx.commit();
}

namespace {
thread_local QHash<const db::Database *, MarcasItensAdiadas *> marcasAdiadas;
thread_local QHash<const db::Database *, ProdutosLidosNoLote *> produtosLidos;
thread_local QHash<const db::Database *, LeiturasDoLote *> leiturasDoLote;
} // namespace

MarcasItensAdiadas::MarcasItensAdiadas(db::Database &db) : db_(db)
{
    if (marcasAdiadas.contains(&db))
        throw Error(QStringLiteral("As marcas dos itens já estão retidas nesta conexão."));
    marcasAdiadas.insert(&db, this);
}

MarcasItensAdiadas::~MarcasItensAdiadas()
{
    marcasAdiadas.remove(&db_);
}

MarcasItensAdiadas *MarcasItensAdiadas::de(const db::Database &db)
{
    return marcasAdiadas.value(&db, nullptr);
}

void MarcasItensAdiadas::retem(int company, int lanc, const QString &flag)
{
    retidas_[{company, lanc}] = flag;
}

const QString *MarcasItensAdiadas::marcaDe(int company, int lanc) const
{
    const auto it = retidas_.find({company, lanc});
    return it == retidas_.end() ? nullptr : &it->second;
}

void MarcasItensAdiadas::esquece(int company, int lanc)
{
    retidas_.erase({company, lanc});
}

QString marcaMuda(const QString &flag, QVariantList &params)
{
    if (flag.isNull())
        return QStringLiteral(" AND FLAG IS NOT NULL");
    params << flag;
    return QStringLiteral(" AND (FLAG IS NULL OR FLAG <> ?)");
}

void MarcasItensAdiadas::grava()
{
    // The entries of one company and mark a few hundred a statement. A shorter list is filled
    // up to one of a few sizes by repeating its last entry, which marks the same rows: each size
    // is one text the connection keeps prepared from one commit to the next.
    constexpr qsizetype kPorEscrita = 500;
    constexpr std::array<qsizetype, 5> kTamanhos{4, 16, 64, 128, kPorEscrita};
    const std::map<std::pair<int, int>, QString> held = std::exchange(retidas_, {});
    std::map<std::pair<int, QString>, QList<int>> byMark;
    for (const auto &[key, flag] : held)
        byMark[{key.first, flag}] << key.second;
    for (const auto &[mark, entries] : byMark)
        for (qsizetype first = 0; first < entries.size(); first += kPorEscrita) {
            const qsizetype n = std::min(kPorEscrita, entries.size() - first);
            const qsizetype size = *std::lower_bound(kTamanhos.begin(), kTamanhos.end(), n);
            QVariantList params{mark.second, mark.first};
            for (qsizetype i = first; i < first + size; ++i)
                params << entries[std::min(i, first + n - 1)];
            db_.write(QStringLiteral("UPDATE CE_MOVIM_ITEM_NPROC SET FLAG = ? WHERE COD_EMP = ? AND"
                                     " LANC IN (?") +
                          QStringLiteral(", ?").repeated(size - 1) + QStringLiteral(")") +
                          marcaMuda(mark.second, params),
                      params);
        }
}

ProdutosLidosNoLote::ProdutosLidosNoLote(db::Database &db) : db_(db)
{
    if (produtosLidos.contains(&db))
        throw Error(QStringLiteral("Os produtos lidos já estão retidos nesta conexão."));
    produtosLidos.insert(&db, this);
}

ProdutosLidosNoLote::~ProdutosLidosNoLote()
{
    produtosLidos.remove(&db_);
}

ProdutosLidosNoLote *ProdutosLidosNoLote::de(const db::Database &db)
{
    return produtosLidos.value(&db, nullptr);
}

const QVariantList *ProdutosLidosNoLote::produto(int company, int code) const
{
    const auto it = lidos_.find({company, code});
    return it == lidos_.end() ? nullptr : &it->second;
}

void ProdutosLidosNoLote::le(int company, const QList<int> &codes)
{
    QList<int> missing;
    for (const int code : codes)
        if (!produto(company, code))
            missing << code;
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    // A few hundred codes a statement; one with no product is asked again the next time.
    constexpr qsizetype kPorLeitura = 500;
    for (qsizetype first = 0; first < missing.size(); first += kPorLeitura) {
        const qsizetype n = std::min(kPorLeitura, missing.size() - first);
        QVariantList params{company};
        for (qsizetype i = first; i < first + n; ++i)
            params << missing[i];
        // The stock row as the items' join gives it. Where the run holds the stock totals, the
        // read is also the lock its postings take of the rows (in code order), their totals
        // noted for them: each product's row is read once, not again by the posting.
        stock::TotaisAdiados *const totals = stock::TotaisAdiados::de(db_);
        const QString sql =
            QStringLiteral("SELECT COD_PROD, UNID, VR_COMPRA, COALESCE(NULLIF(PROD_MESTRE, 0),"
                           " COD_PROD), PROD_MESTRE, ESTOQUE, EST_FISCAL FROM CE_PRODUTOS WHERE"
                           " COD_EMP = ? AND COD_PROD IN (?") +
            QStringLiteral(", ?").repeated(n - 1) + QStringLiteral(") ORDER BY COD_PROD");
        db::RowSet rows = totals ? db::lockedRows(db_, sql, params) : db_.rows(sql, params);
        for (QVariantList &r : rows.rows) {
            const int code = db::toInt(r[0]);
            if (totals && !totals->travado(company, code)) {
                const int master = db::toInt(r[4]);
                totals->notaTravado(company, code,
                                    {master > 0 ? master : code, r[5].isNull() || r[6].isNull(),
                                     r[5], r[6]});
            }
            r.resize(4);
            r.removeFirst();
            lidos_[{company, code}] = std::move(r);
        }
    }
}

void ProdutosLidosNoLote::esquece(int company, int product)
{
    lidos_.erase({company, product});
}

void ProdutosLidosNoLote::esqueceTodos()
{
    lidos_.clear();
}

LeiturasDoLote::LeiturasDoLote(db::Database &db) : db_(db)
{
    if (leiturasDoLote.contains(&db))
        throw Error(QStringLiteral("As leituras do lote já estão retidas nesta conexão."));
    leiturasDoLote.insert(&db, this);
}

LeiturasDoLote::~LeiturasDoLote()
{
    leiturasDoLote.remove(&db_);
}

LeiturasDoLote *LeiturasDoLote::de(const db::Database &db)
{
    return leiturasDoLote.value(&db, nullptr);
}

const db::RowSet &LeiturasDoLote::rows(const QString &sql, const QVariantList &params)
{
    // Each value with its type: the engine may compare an integer and its text otherwise.
    QString key = sql;
    for (const QVariant &p : params)
        key += QChar(u'\x1f') + QString::number(p.typeId()) + QChar(u':') +
               (p.isNull() ? QStringLiteral("\x1e") : p.toString());
    auto it = lidas_.find(key);
    if (it == lidas_.end())
        it = lidas_.emplace(std::move(key), db_.rows(sql, params)).first;
    return it->second;
}

bool LeiturasDoLote::passou(const QString &key) const
{
    return passaram_.count(key) > 0;
}

void LeiturasDoLote::passa(const QString &key)
{
    passaram_.insert(key);
}

} // namespace tarvo::receipt
