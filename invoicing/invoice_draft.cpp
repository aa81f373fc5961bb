/*
 * Turns invoice records, held as column-to-value maps, into INSERT statements checked against the
 * declared schema. A whole draft is saved by GravaRascunhoNf, which builds every row first and
 * then writes them grouped in one transaction. The typed row writers instead gather their
 * arguments in Colunas and pass through insereLinhaDaTabela and InsereRegistroNf, one row at a
 * time. Both paths meet in linha(), which refuses unknown columns, drops nulls and rounds numbers
 * to the column's scale. The tables kNfLanc and kNfLancItem serve both directions: arguments to
 * columns when writing, and a loose column map to arguments in ArgumentosCabecalhoNf and
 * ArgumentosItemNf.
 */
#include "invoicing/invoice_draft.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "framework/db/value_slices.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

namespace tarvo::invoicing {

// Stores under the upper-case name, so "vr_nf" and "VR_NF" are one entry and the later call wins.
// The name is not checked here: a wrong one surfaces when linha() builds the row. Returning the
// record lets calls be chained.
RegistroNf &RegistroNf::set(const QString &column, const QVariant &value)
{
    valores_.insert(column.toUpper(), value);
    return *this;
}

// A stored value is returned as it is, a null included, without looking at the schema. Only a miss
// goes through confere(), so a misspelt column throws while a real column nobody set reads as a
// null QVariant.
QVariant RegistroNf::value(const QString &column) const
{
    const QString name = column.toUpper();
    const auto it = valores_.constFind(name);
    if (it != valores_.constEnd())
        return *it;
    confere(name);
    return {};
}

// False both for a column never set and for one set to null, so a caller cannot tell these apart
// here. As in value(), a miss on a name the table does not have throws instead of answering false.
bool RegistroNf::has(const QString &column) const
{
    const auto it = valores_.constFind(column.toUpper());
    if (it == valores_.constEnd())
        confere(column.toUpper());
    return it != valores_.constEnd() && !it->isNull();
}

// Guards reads only, and only for a record that knows its table; one built without a table name
// accepts whatever column is asked for.
void RegistroNf::confere(const QString &column) const
{
    if (tabela_.isEmpty())
        return;
    // A process that registered no schema (a unit test of a computation) has nothing to check
    // against; the program always has one.
    const db::TableDef *t = db::findTable(tabela_);
    if (t && !t->column(column))
        throw Error(QStringLiteral("Campo '%1' não encontrado na tabela %2.").arg(column, tabela_));
}

namespace {

// One row ready to be written. The map sorts by column name, and the insert routines rely on that:
// names and bound values are both taken in map order, so they line up without a separate list.
struct Linha {
    QString table;
    QVariantMap values; // keys first, then the record's columns
};

// The table's definition or an exception. Unlike confere(), which lets an unregistered table pass,
// the write path cannot go on without one, because names, keys and scales come from it.
const db::TableDef &declared(const QString &table)
{
    const db::TableDef *t = db::findTable(table);
    if (!t)
        throw Error(QStringLiteral("Tabela %1 não declarada no esquema.").arg(table));
    return *t;
}

// The record's non-null values over the keys the draft gives.
Linha linha(const QString &table, const QVariantMap &keys, const RegistroNf &record)
{
    // The row carries the schema's spelling of the table name, not the caller's, and agrupadas()
    // builds its group key from that name.
    const db::TableDef &t = declared(table);
    Linha out{t.name, {}};
    for (auto it = record.valores().constBegin(); it != record.valores().constEnd(); ++it) {
        // The column is looked up before the null test, so an unknown name is refused even when
        // its value is null.
        const db::ColumnDef *c = t.column(it.key());
        if (!c)
            throw Error(QStringLiteral("Coluna %1 não existe em %2.").arg(it.key(), t.name));
        // A key given by the caller wins over the same column in the record: a header that still
        // carries an old COD_LANC is written with the number in `keys`. Leaving nulls out of the
        // statement hands the column to the database's own default.
        if (it->isNull() || keys.contains(c->name))
            continue;
        // Rounding happens at this single point for both write paths, so a value computed with
        // more places is stored at the column's scale: 12.3456 in a column of scale 2 goes in as
        // 12.35. A numeric column with a negative scale takes the value unrounded.
        if (c->kind == db::ColumnKind::Numeric && c->scale >= 0)
            out.values.insert(c->name, ArredondaValor(it->toDouble(), c->scale));
        else
            out.values.insert(c->name, *it);
    }
    // Keys are added last and as they come: not rounded, not looked up in the schema, and kept
    // even when null, so a missing key reaches the database as an explicit NULL instead of being
    // silently left out.
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
        out.values.insert(it.key(), *it);
    return out;
}

// Writes a single row. The marks and values are collected in the same map order in which keys()
// lists the columns, so the nth mark binds the nth column.
void insere(db::Database &db, const Linha &l)
{
    QStringList marks;
    QVariantList params;
    for (auto it = l.values.constBegin(); it != l.values.constEnd(); ++it) {
        marks << QStringLiteral("?");
        params << *it;
    }
    // Table and column names come from the declared schema, never from outside input.
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(l.table, QStringList(l.values.keys()).join(QStringLiteral(", ")),
                     marks.join(QStringLiteral(", "))),
            params);
}

// The rows of one table with the same columns, in one INSERT of several VALUES rows each as
// many as kValuesPerStatement bound values allow.
void insereJuntas(db::Database &db, const std::vector<const Linha *> &linhas)
{
    // Needs at least one row, and every row with the table and columns of the first, since the
    // first alone supplies the column list. agrupadas() guarantees both; a row with other columns
    // would shift the values bound after it.
    const Linha &primeira = *linhas.front();
    const QStringList colunas = primeira.values.keys();
    const QString tupla =
        QLatin1Char('(') + db::placeholderList(colunas.size()) + QLatin1Char(')');
    // Rows per statement is the value limit divided by the columns, rounded down: if the limit
    // were 900, rows of 40 columns would go 22 at a time, binding 880 values. The floor of 1 keeps
    // the loop advancing when a row alone has more columns than the limit. The division needs at
    // least one column, which the keys of each draft row provide.
    const size_t porComando =
        std::max<size_t>(1, size_t(db::kValuesPerStatement) / size_t(colunas.size()));
    for (size_t inicio = 0; inicio < linhas.size(); inicio += porComando) {
        // The last slice is cut to the rows that remain: 50 rows at 22 per statement go as 22, 22
        // and 6.
        const size_t fim = std::min(linhas.size(), inicio + porComando);
        QStringList tuplas;
        QVariantList params;
        for (size_t n = inicio; n < fim; ++n) {
            tuplas << tupla;
            // Values are appended row after row, each in sorted column order, which is the order
            // of both `colunas` and the marks in each tuple.
            for (auto it = linhas[n]->values.constBegin(); it != linhas[n]->values.constEnd(); ++it)
                params << *it;
        }
        // Table and column names come from the declared schema, never from outside input.
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                    .arg(primeira.table, colunas.join(QStringLiteral(", ")),
                         tuplas.join(QStringLiteral(", "))),
                params);
    }
}

// The rows grouped by table and columns, in the order each group first appears: an invoice's
// items (and its instalments) go in one statement, not one each.
std::vector<std::vector<const Linha *>> agrupadas(const std::vector<Linha> &linhas)
{
    // The groups hold pointers into `linhas`, not copies, so the caller's vector must outlive the
    // result and must not grow or be reordered meanwhile.
    std::vector<std::vector<const Linha *>> grupos;
    QHash<QString, size_t> porColunas;
    for (const Linha &l : linhas) {
        // Since linha() leaves nulls out, rows of one table can differ in columns. If items 1 and
        // 3 carry VR_IPI and item 2 does not, the result is two groups, {1, 3} and {2}, hence two
        // statements.
        const QString chave =
            l.table + QLatin1Char(' ') + QStringList(l.values.keys()).join(QLatin1Char(','));
        const auto it = porColunas.constFind(chave);
        if (it == porColunas.constEnd()) {
            // The size is read before the push, so it is the index the new group is about to take.
            // The hash keeps indexes rather than pointers because `grupos` may reallocate as it
            // grows.
            porColunas.insert(chave, grupos.size());
            grupos.push_back({&l});
        } else {
            grupos[*it].push_back(&l);
        }
    }
    return grupos;
}

} // namespace

// Writes one record under the given keys. It opens no transaction of its own, so a caller that
// needs several rows to stand or fall together has to hold one around the calls.
void InsereRegistroNf(db::Database &db, const QString &tabela, const QVariantMap &chaves,
                      const RegistroNf &registro)
{
    // Built outside the try block: a schema mismatch leaves as a plain Error with its own message,
    // and only a failure of the statement itself becomes FalhaGravacaoNf with the table's name.
    const Linha l = linha(tabela, chaves, registro);
    try {
        insere(db, l);
    } catch (const db::DbError &e) {
        throw FalhaGravacaoNf(l.table, e.originalMessage(), QStringLiteral("DbError"));
    }
}

// Saves the draft and returns its number. A `codLancMantido` above 0 is used as the invoice's
// number; 0 or less asks for a new one. The routine only inserts, so nothing here removes rows
// already stored under a kept number.
int GravaRascunhoNf(db::Database &db, RascunhoNf &r, int codLancMantido)
{
    // Every row is checked against its table before the first statement runs.
    const auto invoiceKeys = [&r](int codLanc) {
        return QVariantMap{{QStringLiteral("COD_EMP"), r.codEmp},
                           {QStringLiteral("COD_DIV"), r.codDiv},
                           {QStringLiteral("COD_LANC"), codLanc}};
    };
    // An item's key is the invoice's key plus ITEM. The item's lots, law and destination-state
    // rows reuse it, which ties them to the item whatever their own records say.
    const auto itemKeys = [&](int codLanc, int item) {
        QVariantMap k = invoiceKeys(codLanc);
        k.insert(QStringLiteral("ITEM"), item);
        return k;
    };
    // Builds every row of the draft for a given number without touching the database, which is why
    // it can run once as a trial and again with the real number. The header is pushed first, and
    // since groups keep the order of first appearance, NF_LANC is the first table written.
    const auto rows = [&](int codLanc) {
        std::vector<Linha> out;
        out.push_back(linha(QStringLiteral("NF_LANC"), invoiceKeys(codLanc), r.cabecalho));
        for (const ItemRascunhoNf &item : r.itens) {
            out.push_back(
                linha(QStringLiteral("NF_LANC_ITEM"), itemKeys(codLanc, item.item), item.campos));
            // Counts the lots of this item from 1. It advances for each lot, also for one that
            // brings its own SEQ: three lots where only the second has a SEQ, say 7, are written
            // as 1, 7 and 3.
            int seq = 0;
            for (const RegistroNf &lote : item.lotes) {
                ++seq;
                QVariantMap k = itemKeys(codLanc, item.item);
                // SEQ is placed among the keys even when the lot has its own, so linha() takes it
                // from there and skips the record's copy.
                k.insert(QStringLiteral("SEQ"), lote.has(QStringLiteral("SEQ"))
                                                    ? lote.value(QStringLiteral("SEQ")).toInt()
                                                    : seq);
                out.push_back(linha(QStringLiteral("NF_LANC_ITEM_LOTE_MED"), k, lote));
            }
            // These two rows exist only when the item has the optional record; an empty optional
            // writes nothing, not an empty row.
            if (item.lei)
                out.push_back(linha(QStringLiteral("NF_LANC_ITEM_LEIS"),
                                    itemKeys(codLanc, item.item), *item.lei));
            if (item.partilhaUfDest)
                out.push_back(linha(QStringLiteral("NF_LANC_ITEM_ICMS_UF_DEST"),
                                    itemKeys(codLanc, item.item), *item.partilhaUfDest));
        }
        for (const RegistroNf &p : r.pedidos)
            out.push_back(linha(QStringLiteral("NF_PEDIDO"), invoiceKeys(codLanc), p));
        // This table names the invoice's division COD_DIV_NF, so invoiceKeys(), which gives
        // COD_DIV, does not fit and the keys are spelled out.
        for (const RegistroNf &s : r.segregacoes)
            out.push_back(linha(QStringLiteral("NF_SEGREGACAO"),
                                {{QStringLiteral("COD_EMP"), r.codEmp},
                                 {QStringLiteral("COD_DIV_NF"), r.codDiv},
                                 {QStringLiteral("COD_LANC"), codLanc}},
                                s));
        for (const RegistroNf &p : r.parcelas)
            out.push_back(linha(QStringLiteral("NF_FATURA"), invoiceKeys(codLanc), p));
        return out;
    };
    // The result is dropped on purpose. With 0 as a stand-by number all checks in linha() run, so
    // a bad draft throws before the transaction opens and before a number is taken.
    rows(0); // refuses an unknown column before anything is reserved or written

    db::Transaction tx(db);
    // The number is asked for inside the transaction that also writes the rows, and only when none
    // is kept.
    const int codLanc =
        codLancMantido > 0
            ? codLancMantido
            : app::ProximoCodigo(db, QStringLiteral("COD_LANC"), QStringLiteral("NF_LANC"));
    // Must stay a named variable: the groups in the loop below point into it.
    const std::vector<Linha> linhas = rows(codLanc);
    for (const std::vector<const Linha *> &grupo : agrupadas(linhas)) {
        // Each group is one table, so its first row is enough to name the table in the error. The
        // exception leaves before commit() is reached.
        try {
            insereJuntas(db, grupo);
        } catch (const db::DbError &e) {
            throw FalhaGravacaoNf(grupo.front()->table, e.originalMessage(),
                                  QStringLiteral("DbError"));
        }
    }
    tx.commit();
    // The draft learns its number only after the commit, so a failed save leaves `r.codLanc` as it
    // was.
    r.codLanc = codLanc;
    return codLanc;
}

namespace {

// A row writer's record: its keys go as given (null included), its other columns only when
// not null.
void insereLinhaDaTabela(db::Database &db, const RegistroNf &colunas, int *codLanc = nullptr)
{
    // The record must have been created with its table's name, because the definition and the list
    // of key columns come from it.
    const db::TableDef &def = declared(colunas.tabela());
    RegistroNf record(def.name);
    QVariantMap keyValues;
    // Every primary key column starts as null, so one the record lacks still appears in the INSERT
    // as NULL and the database decides on it.
    for (const QString &k : def.primaryKey)
        keyValues.insert(k, QVariant());
    // Splits the record into keys and the rest. Null columns outside the key are dropped here,
    // before linha() sees them, so on this path an unknown name is refused only when it carries a
    // value.
    for (auto it = colunas.valores().constBegin(); it != colunas.valores().constEnd(); ++it) {
        if (keyValues.contains(it.key()))
            keyValues.insert(it.key(), *it);
        else if (!it->isNull())
            record.set(it.key(), *it);
    }
    // A non-null `codLanc` asks for numbering: a COD_LANC that is null, zero or negative is
    // replaced by the next number, a positive one is kept, and the caller gets the number used
    // either way. Without the pointer COD_LANC is written as given.
    if (codLanc) {
        int codigo = keyValues.value(QStringLiteral("COD_LANC")).toInt();
        if (codigo <= 0)
            codigo = app::ProximoCodigo(db, QStringLiteral("COD_LANC"), def.name);
        keyValues.insert(QStringLiteral("COD_LANC"), codigo);
        *codLanc = codigo;
    }
    InsereRegistroNf(db, def.name, keyValues, record);
}

} // namespace

// Goes through set() so that the initial names are upper-cased like later ones. Null values are
// kept as entries.
RegistroNf::RegistroNf(QString tabela, const QVariantMap &valores) : tabela_(std::move(tabela))
{
    for (auto it = valores.constBegin(); it != valores.constEnd(); ++it)
        set(it.key(), *it);
}

namespace {

// The common test for "no value": null or, for text only, nothing but blanks. A numeric 0 counts
// as a value.
bool semValor(const QVariant &valor)
{
    return valor.isNull() ||
           (valor.typeId() == QMetaType::QString && valor.toString().trimmed().isEmpty());
}

// Both number readers and the date reader end here, so a bad value is reported with its column and
// its original text. Being noreturn, it needs no return after the call.
[[noreturn]] void recusaValor(const QVariant &valor, const QString &coluna)
{
    throw Error(QStringLiteral("Valor inválido para %1: \"%2\".").arg(coluna, valor.toString()));
}

} // namespace

// A whole number, or nothing when there is no value; text such as "abc" throws instead of becoming
// 0. Text is trimmed and read in the C locale, so " 12 " gives 12 while "3,0" is refused.
std::optional<int> InteiroOuNulo(const QVariant &valor, const QString &coluna)
{
    if (semValor(valor))
        return std::nullopt;
    bool ok = false;
    // "3.0" or 3.0 is a whole number; 3.7 is none.
    const double d = valor.typeId() == QMetaType::QString ? valor.toString().trimmed().toDouble(&ok)
                                                          : valor.toDouble(&ok);
    // The three tests cover different cases: unreadable text, a fraction or NaN (NaN differs from
    // itself), and a magnitude above 2147483647, infinity included. The range test must come
    // before the cast, since converting an out-of-range double to int is undefined.
    if (!ok || d != std::trunc(d) || std::abs(d) > double(std::numeric_limits<int>::max()))
        recusaValor(valor, coluna);
    return int(d);
}

// As InteiroOuNulo but keeping fractions. It does not round; that is left to linha() when the row
// is written.
std::optional<double> NumeroOuNulo(const QVariant &valor, const QString &coluna)
{
    if (semValor(valor))
        return std::nullopt;
    bool ok = false;
    const double n = valor.typeId() == QMetaType::QString ? valor.toString().trimmed().toDouble(&ok)
                                                          : valor.toDouble(&ok);
    if (!ok || !std::isfinite(n))
        recusaValor(valor, coluna);
    return n;
}

namespace {

// A typed writer's columns as the record its table's writer reads: a column without a value
// (an unset optional, a null text, an invalid date) is left out, as a null one was.
class Colunas {
public:
    // The table name given here is what insereLinhaDaTabela later uses to find the definition and
    // the keys.
    explicit Colunas(const char *tabela) : registro_(QLatin1String(tabela)) {}
    // A plain int has no "unset" state, so it is always written, 0 included. An argument that may
    // be absent has to be an optional.
    Colunas &operator()(const char *coluna, int v) { return poe(coluna, v); }
    Colunas &operator()(const char *coluna, const std::optional<int> &v)
    {
        return v ? poe(coluna, *v) : *this;
    }
    Colunas &operator()(const char *coluna, const std::optional<double> &v)
    {
        return v ? poe(coluna, *v) : *this;
    }
    // Tests for a null text, not an empty one: QString() leaves the column out, while QString("")
    // is passed on as an empty text.
    Colunas &operator()(const char *coluna, const QString &v)
    {
        return v.isNull() ? *this : poe(coluna, v);
    }
    Colunas &operator()(const char *coluna, const QDateTime &v)
    {
        return v.isValid() ? poe(coluna, v) : *this;
    }
    const RegistroNf &registro() const { return registro_; }

private:
    // The private step shared by all overloads; it returns the object so that columns can be
    // listed as a chain of calls.
    Colunas &poe(const char *coluna, const QVariant &v)
    {
        registro_.set(QLatin1String(coluna), v);
        return *this;
    }
    RegistroNf registro_;
};

// Passes no `codLanc` pointer, so the writers that use it never have a number assigned: COD_LANC
// has to come in their arguments.
void insereColunas(db::Database &db, const Colunas &c)
{
    insereLinhaDaTabela(db, c.registro());
}

} // namespace

// Column names are matched with the schema only at run time, here and in the writers below: a
// misspelt name compiles and throws when its argument carries a value.
void PRC_ERP_INSERE_NF_LANC_ITEM_LEIS(db::Database &db,
                                      const PRC_ERP_INSERE_NF_LANC_ITEM_LEIS_Args &a)
{
    insereColunas(
        db,
        Colunas("NF_LANC_ITEM_LEIS")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
            "COD_LANC", a.PCOD_LANC)("ITEM", a.PITEM)("COD_PROD", a.PCOD_PROD)(
            "COD_LEI", a.PCOD_LEI)("DECRETO", a.PDECRETO)("COD_FISCAL_UTIL", a.PCOD_FISCAL_UTIL)(
            "COD_FISCAL_ORIG", a.PCOD_FISCAL_ORIG)("ALIQ_ICMS_UTIL", a.PALIQ_ICMS_UTIL)(
            "ALIQ_ICMS_ORIG", a.PALIQ_ICMS_ORIG)("RED_BC_ICMS_UTIL", a.PRED_BC_ICMS_UTIL)(
            "RED_BC_ICMS_ORIG", a.PRED_BC_ICMS_ORIG)("ALIQ_MVA_UTIL", a.PALIQ_MVA_UTIL)(
            "ALIQ_MVA_ORIG", a.PALIQ_MVA_ORIG)("ALIQ_ICMS_ST_UTIL", a.PALIQ_ICMS_ST_UTIL)(
            "ALIQ_ICMS_ST_ORIG", a.PALIQ_ICMS_ST_ORIG)("RED_BC_ICMS_ST_UTIL",
                                                       a.PRED_BC_ICMS_ST_UTIL)(
            "RED_BC_ICMS_ST_ORIG", a.PRED_BC_ICMS_ST_ORIG)("CFOP_AUX_UTIL", a.PCFOP_AUX_UTIL)(
            "CFOP_AUX_ORIG", a.PCFOP_AUX_ORIG)("CST_UTIL", a.PCST_UTIL)("CST_ORIG", a.PCST_ORIG));
}

void PRC_ERP_INSERE_NF_LANC_ITEM_ICMS_UF_DEST(
    db::Database &db, const PRC_ERP_INSERE_NF_LANC_ITEM_ICMS_UF_DEST_Args &a)
{
    insereColunas(
        db, Colunas("NF_LANC_ITEM_ICMS_UF_DEST")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
                "COD_LANC", a.PCOD_LANC)("ITEM", a.PITEM)("COD_PROD", a.PCOD_PROD)(
                "VL_BC", a.PVL_BC)("ALIQ_FCP", a.PALIQ_FCP)(
                "ALIQ_ICMS_UF_DEST", a.PALIQ_ICMS_UF_DEST)("ALIQ_ICMS_INTER", a.PALIQ_ICMS_INTER)(
                "ALIQ_ICMS_INTER_PART", a.PALIQ_ICMS_INTER_PART)("VL_FCP", a.PVL_FCP)(
                "VL_ICMS_UF_DEST", a.PVL_ICMS_UF_DEST)("VL_ICMS_UF_REMET", a.PVL_ICMS_UF_REMET)(
                "BC_FCP_ST", a.PBC_FCP_ST)("VL_FCP_ST", a.PVL_FCP_ST)("BC_FCP", a.PBC_FCP));
}

void SP_ERP_INSERE_NF_PEDIDO(db::Database &db, const SP_ERP_INSERE_NF_PEDIDO_Args &a)
{
    insereColunas(db, Colunas("NF_PEDIDO")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
                          "COD_LANC", a.PCOD_LANC)("COD_PED", a.PCOD_PED)("PED_DESC", a.PPED_DESC));
}

void PRC_ERP_INSERE_NF_DEV_TOTAL_PEDNF(db::Database &db,
                                       const PRC_ERP_INSERE_NF_DEV_TOTAL_PEDNF_Args &a)
{
    insereColunas(db, Colunas("NF_DEV_TOTAL_PEDNF")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
                          "COD_LANC", a.PCOD_LANC)("COD_PED", a.PCOD_PED));
}

// The invoice's division goes to COD_DIV_NF and the order's to COD_DIV_PED; they are separate
// arguments and must not be swapped.
void PRC_ERP_INSERE_NF_SEGREGACAO(db::Database &db, const PRC_ERP_INSERE_NF_SEGREGACAO_Args &a)
{
    insereColunas(db, Colunas("NF_SEGREGACAO")("COD_EMP", a.PCOD_EMP)("COD_DIV_NF", a.PCOD_DIV_NF)(
                          "COD_LANC", a.PCOD_LANC)("COD_DIV_PED", a.PCOD_DIV_PED)(
                          "COD_PED", a.PCOD_PED)("USUARIO", a.PUSUARIO)("DATAHORA", a.PDATAHORA)(
                          "VR_NF", a.PVR_NF)("VR_PEDIDO", a.PVR_PEDIDO)("COD_VEND", a.PCOD_VEND)(
                          "BC_COMISSAO", a.PBC_COMISSAO)("VR_COMISSAO", a.PVR_COMISSAO));
}

void PRC_ERP_INSERE_NF_LANC_CUPOM_REF(db::Database &db,
                                      const PRC_ERP_INSERE_NF_LANC_CUPOM_REF_Args &a)
{
    insereColunas(db, Colunas("NF_LANC_CUPOM_REF")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
                          "COD_LANC", a.PCOD_LANC)("COD_ECF", a.PCOD_ECF)(
                          "NUM_CUPOM", a.PNUM_CUPOM)("DATA", a.PDATA)("MODELO", a.PMODELO));
}

void PRC_ERP_INSERE_NF_LANC_ITEM_DI(db::Database &db, const PRC_ERP_INSERE_NF_LANC_ITEM_DI_Args &a)
{
    insereColunas(
        db, Colunas("NF_LANC_ITEM_DI")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
                "COD_LANC", a.PCOD_LANC)("ITEM", a.PITEM)("NUM_DI", a.PNUM_DI)(
                "DATA_DI", a.PDATA_DI)("TIPO_DOC_DI", a.PTIPO_DOC_DI)(
                "VLR_PAGO_PIS", a.PVLR_PAGO_PIS)("VLR_PAGO_COFINS", a.PVLR_PAGO_COFINS)(
                "NUM_ATO_DRAWBACK", a.PNUM_ATO_DRAWBACK)("TIPO_INTERMEDIO", a.PTIPO_INTERMEDIO)(
                "CNPJ_ADQUIRENTE", a.PCNPJ_ADQUIRENTE)("UF_ADQUIRENTE", a.PUF_ADQUIRENTE)(
                "DATA_DESEMB", a.PDATA_DESEMB)("LOCAL_DESEMB", a.PLOCAL_DESEMB)(
                "UF_DESEMB", a.PUF_DESEMB)("COD_EXPORTADOR", a.PCOD_EXPORTADOR)(
                "VIA_TRANSP", a.PVIA_TRANSP)("VR_AFRMM", a.PVR_AFRMM));
}

void PRC_ERP_INSERE_NF_LANC_ITEM_DI_ADI(db::Database &db,
                                        const PRC_ERP_INSERE_NF_LANC_ITEM_DI_ADI_Args &a)
{
    insereColunas(db, Colunas("NF_LANC_ITEM_DI_ADI")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
                          "COD_LANC", a.PCOD_LANC)("ITEM", a.PITEM)("NUM_DI", a.PNUM_DI)(
                          "NUM_ADICAO", a.PNUM_ADICAO)("NUM_ADICAO_SEQ", a.PNUM_ADICAO_SEQ)(
                          "COD_FABRIC", a.PCOD_FABRIC)("VLR_DESC_DI", a.PVLR_DESC_DI)(
                          "NUM_ATO_DRAWBACK", a.PNUM_ATO_DRAWBACK));
}

void PRC_ERP_INSERE_NF_LANC_EXPORTACAO(db::Database &db,
                                       const PRC_ERP_INSERE_NF_LANC_EXPORTACAO_Args &a)
{
    insereColunas(
        db, Colunas("NF_LANC_EXPORTACAO")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
                "COD_LANC", a.PCOD_LANC)("UF_SAIDA_PAIS", a.PUF_SAIDA_PAIS)(
                "LOCAL_EXPORTACAO", a.PLOCAL_EXPORTACAO)("LOCAL_DESPACHO", a.PLOCAL_DESPACHO));
}

void PRC_ERP_INSERE_NF_LANC_ITEM_EXPORTACAO(db::Database &db,
                                            const PRC_ERP_INSERE_NF_LANC_ITEM_EXPORTACAO_Args &a)
{
    insereColunas(db,
                  Colunas("NF_LANC_ITEM_EXPORTACAO")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
                      "COD_LANC", a.PCOD_LANC)("ITEM", a.PITEM)("SEQ", a.PSEQ)(
                      "NUM_DRAWBACK", a.PNUM_DRAWBACK)("REG_EXPORTACAO", a.PREG_EXPORTACAO)(
                      "CHAVE_ACESSO_NFE", a.PCHAVE_ACESSO_NFE)("QTD_EXPORTADA", a.PQTD_EXPORTADA));
}

void PRC_ERP_INSERE_NF_LANC_DEVOL_REF(db::Database &db,
                                      const PRC_ERP_INSERE_NF_LANC_DEVOL_REF_Args &a)
{
    insereColunas(
        db, Colunas("NF_LANC_DEVOL_REF")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
                "COD_LANC", a.PCOD_LANC)("TIPO_REF", a.PTIPO_REF)("COD_DIV_REF", a.PCOD_DIV_REF)(
                "COD_LANC_REF", a.PCOD_LANC_REF)("NF_REF", a.PNF_REF)(
                "NFE_CHAVEACESSO_REF", a.PNFE_CHAVEACESSO_REF)("GER_ASS_DEV", a.PGER_ASS_DEV));
}

// SEQ is taken from the arguments as it stands. The numbering of lots by position belongs to
// GravaRascunhoNf and does not happen here.
void SP_ERP_INSERE_NF_LANC_ITEM_LOTE_MED(db::Database &db,
                                         const SP_ERP_INSERE_NF_LANC_ITEM_LOTE_MED_Args &a)
{
    insereColunas(
        db, Colunas("NF_LANC_ITEM_LOTE_MED")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
                "COD_LANC", a.PCOD_LANC)("ITEM", a.PITEM)("SEQ", a.PSEQ)("COD_PROD", a.PCOD_PROD)(
                "LOTE", a.PLOTE)("QTD", a.PQTD)("DT_FABRIC", a.PDT_FABRIC)(
                "DT_VALIDADE", a.PDT_VALIDADE)("VR_PMC", a.PVR_PMC));
}

namespace {

// A whole-row writer's member and the column it fills, in the table's order.
template <class Args> struct CampoNf {
    // Used as the key when reading a record and as the column name when writing, so it must be the
    // upper-case name from the schema.
    const char *coluna;
    // The member pointer's type selects the rule for the value. Each alternative needs a matching
    // Colunas overload and a matching le() overload, or the std::visit calls below do not compile.
    std::variant<int Args::*, std::optional<int> Args::*, std::optional<double> Args::*,
                 QDateTime Args::*, QString Args::*>
        membro;
};

using Lanc = SP_ERP_INSERE_NF_LANC_Args;
// A column missing from this list is never written from the arguments, and ArgumentosCabecalhoNf
// refuses it as an unknown parameter. A new header argument therefore needs its line here. The
// order does not affect the INSERT, whose columns are sorted by name.
const CampoNf<Lanc> kNfLanc[] = {
    {"COD_EMP", &Lanc::PCOD_EMP},
    {"COD_DIV", &Lanc::PCOD_DIV},
    {"COD_LANC", &Lanc::PCOD_LANC},
    {"DATA", &Lanc::PDATA},
    {"NF", &Lanc::PNF},
    {"COD_CLI", &Lanc::PCOD_CLI},
    {"DT_EMISSAO", &Lanc::PDT_EMISSAO},
    {"DT_SAIDA", &Lanc::PDT_SAIDA},
    {"HR_SAIDA", &Lanc::PHR_SAIDA},
    {"CFOP", &Lanc::PCFOP},
    {"CPG", &Lanc::PCPG},
    {"BASE_ICMS", &Lanc::PBASE_ICMS},
    {"VR_ICMS", &Lanc::PVR_ICMS},
    {"B_ICMS_SUB", &Lanc::PB_ICMS_SUB},
    {"VR_ICMS_SUB", &Lanc::PVR_ICMS_SUB},
    {"VR_PRODUTOS", &Lanc::PVR_PRODUTOS},
    {"VR_FRETE", &Lanc::PVR_FRETE},
    {"VR_SEGURO", &Lanc::PVR_SEGURO},
    {"DESP_ACESSOR", &Lanc::PDESP_ACESSOR},
    {"VR_IPI", &Lanc::PVR_IPI},
    {"VR_NF", &Lanc::PVR_NF},
    {"QTD", &Lanc::PQTD},
    {"ESPECIE", &Lanc::PESPECIE},
    {"MARCA", &Lanc::PMARCA},
    {"NUMERO", &Lanc::PNUMERO},
    {"PESO_BRUTO", &Lanc::PPESO_BRUTO},
    {"PESO_LIQ", &Lanc::PPESO_LIQ},
    {"OBS", &Lanc::POBS},
    {"RECEBER", &Lanc::PRECEBER},
    {"FLAG", &Lanc::PFLAG},
    {"FRETE_CONTA", &Lanc::PFRETE_CONTA},
    {"COD_TRANSP", &Lanc::PCOD_TRANSP},
    {"VR_TOT_IPI", &Lanc::PVR_TOT_IPI},
    {"COD_TRAT_FISC", &Lanc::PCOD_TRAT_FISC},
    {"OBS_CORPONF", &Lanc::POBS_CORPONF},
    {"SERIE", &Lanc::PSERIE},
    {"COD_FIL_DEST", &Lanc::PCOD_FIL_DEST},
    {"ESPECIE_NF", &Lanc::PESPECIE_NF},
    {"COD_LSTPRC", &Lanc::PCOD_LSTPRC},
    {"VR_LV_CONTABIL", &Lanc::PVR_LV_CONTABIL},
    {"VR_LV_BASE_CALC_ICMS", &Lanc::PVR_LV_BASE_CALC_ICMS},
    {"VR_LV_OUTRAS", &Lanc::PVR_LV_OUTRAS},
    {"VR_LV_ISENTAS", &Lanc::PVR_LV_ISENTAS},
    {"VR_LV_ICMS", &Lanc::PVR_LV_ICMS},
    {"NFE_SITUACAO", &Lanc::PNFE_SITUACAO},
    {"NFE_STATUS", &Lanc::PNFE_STATUS},
    {"NFE_CHAVEACESSO", &Lanc::PNFE_CHAVEACESSO},
    {"NFE_ID_LOTE", &Lanc::PNFE_ID_LOTE},
    {"NFE_TIPO_ENTSAI", &Lanc::PNFE_TIPO_ENTSAI},
    {"NFE_CHAVEACESSO_NFCOMP", &Lanc::PNFE_CHAVEACESSO_NFCOMP},
    {"NFE_TIPOEMISSAO", &Lanc::PNFE_TIPOEMISSAO},
    {"NFE_FINALIDADE_EMISSAO", &Lanc::PNFE_FINALIDADE_EMISSAO},
    {"NFE_DIGEST_VALUE", &Lanc::PNFE_DIGEST_VALUE},
    {"NFE_STATUS_RET", &Lanc::PNFE_STATUS_RET},
    {"NFE_MOTIVO_RET", &Lanc::PNFE_MOTIVO_RET},
    {"NFE_STATUS_RET_CANC", &Lanc::PNFE_STATUS_RET_CANC},
    {"NFE_MOTIVO_RET_CANC", &Lanc::PNFE_MOTIVO_RET_CANC},
    {"NFE_PROTOCOLO_NFE", &Lanc::PNFE_PROTOCOLO_NFE},
    {"NFE_DATA_PROTOCOLO_NFE", &Lanc::PNFE_DATA_PROTOCOLO_NFE},
    {"NFE_VERSAO_LAYOUT", &Lanc::PNFE_VERSAO_LAYOUT},
    {"NFE_TIPOIMPRESSAODANFE", &Lanc::PNFE_TIPOIMPRESSAODANFE},
    {"NFE_DIV", &Lanc::PNFE_DIV},
    {"NFE_TIPOAMBIENTE", &Lanc::PNFE_TIPOAMBIENTE},
    {"NFE_CNF", &Lanc::PNFE_CNF},
    {"NFE_JUSTIFIC_CANCEL", &Lanc::PNFE_JUSTIFIC_CANCEL},
    {"NFE_DANFE_IMPRESSO", &Lanc::PNFE_DANFE_IMPRESSO},
    {"NFE_DADOSADICIONAIS", &Lanc::PNFE_DADOSADICIONAIS},
    {"NFE_DADOSFATURA", &Lanc::PNFE_DADOSFATURA},
    {"ALIQ_ICMS_ME", &Lanc::PALIQ_ICMS_ME},
    {"VR_ICMS_ME", &Lanc::PVR_ICMS_ME},
    {"GNRE_ST", &Lanc::PGNRE_ST},
    {"DATA_GERACAO_GNRE_ST", &Lanc::PDATA_GERACAO_GNRE_ST},
    {"USER_CAD", &Lanc::PUSER_CAD},
    {"DT_CAD", &Lanc::PDT_CAD},
    {"USER_CANC", &Lanc::PUSER_CANC},
    {"DT_CANC", &Lanc::PDT_CANC},
    {"HR_CAD", &Lanc::PHR_CAD},
    {"HR_CANC", &Lanc::PHR_CANC},
    {"NFE_CODBARRA_CONT", &Lanc::PNFE_CODBARRA_CONT},
    {"NFE_DH_CONTINGENCIA", &Lanc::PNFE_DH_CONTINGENCIA},
    {"NFE_JUSTIF_CONTINGENCIA", &Lanc::PNFE_JUSTIF_CONTINGENCIA},
    {"NFE_PRE_VALIDACAO", &Lanc::PNFE_PRE_VALIDACAO},
    {"VR_LV_BASE_ICMS_ST", &Lanc::PVR_LV_BASE_ICMS_ST},
    {"VR_LV_VR_ICMS_ST", &Lanc::PVR_LV_VR_ICMS_ST},
    {"NFE_NUM_RECIBO_LOTE", &Lanc::PNFE_NUM_RECIBO_LOTE},
    {"NFE_FLAG_DISTRIB", &Lanc::PNFE_FLAG_DISTRIB},
    {"NFE_USER_ULTDISTRIB", &Lanc::PNFE_USER_ULTDISTRIB},
    {"NFE_DT_ULTDISTRIB", &Lanc::PNFE_DT_ULTDISTRIB},
    {"NFE_EMAIL_ULTDISTRIB", &Lanc::PNFE_EMAIL_ULTDISTRIB},
    {"VR_PIS", &Lanc::PVR_PIS},
    {"VR_COFINS", &Lanc::PVR_COFINS},
    {"NFE_PROTOCOLO_NFE_CANC", &Lanc::PNFE_PROTOCOLO_NFE_CANC},
    {"NFE_DATA_PROTOCOLO_NFE_CANC", &Lanc::PNFE_DATA_PROTOCOLO_NFE_CANC},
    {"VR_DESCONTO", &Lanc::PVR_DESCONTO},
    {"DENEGADA_ESTORNO", &Lanc::PDENEGADA_ESTORNO},
    {"DENEGADA_USUARIO", &Lanc::PDENEGADA_USUARIO},
    {"DENEGADA_DATA", &Lanc::PDENEGADA_DATA},
    {"CAMPO_INT", &Lanc::PCAMPO_INT},
    {"DOC_RELACIONADO", &Lanc::PDOC_RELACIONADO},
    {"NFE_HR_SAIDA", &Lanc::PNFE_HR_SAIDA},
    {"CAMPO_NUMERIC", &Lanc::PCAMPO_NUMERIC},
    {"CAMPO_DATETIME", &Lanc::PCAMPO_DATETIME},
    {"TOT_TRIB_LEI_TRANSP", &Lanc::PTOT_TRIB_LEI_TRANSP},
    {"VR_II", &Lanc::PVR_II},
    {"VLR_INCENTIVO_FISCAL", &Lanc::PVLR_INCENTIVO_FISCAL},
    {"INTEGRADO_STORE", &Lanc::PINTEGRADO_STORE},
    {"DT_HR_EMISSAO", &Lanc::PDT_HR_EMISSAO},
    {"IND_FINAL", &Lanc::PIND_FINAL},
    {"IND_PRES", &Lanc::PIND_PRES},
    {"NFE_CHAVEACESSO_NFDEVOL", &Lanc::PNFE_CHAVEACESSO_NFDEVOL},
    {"VL_FCP", &Lanc::PVL_FCP},
    {"VL_ICMS_UF_DEST", &Lanc::PVL_ICMS_UF_DEST},
    {"VL_ICMS_UF_REMET", &Lanc::PVL_ICMS_UF_REMET},
    {"PEDIDO", &Lanc::PPEDIDO},
    {"VL_FCP_ST", &Lanc::PVL_FCP_ST},
    {"IPI_DEVOL", &Lanc::PIPI_DEVOL},
    {"BC_IPI", &Lanc::PBC_IPI},
    {"TIPO_CALC_FRETE", &Lanc::PTIPO_CALC_FRETE},
    {"VR_ICMS_DESONERADO", &Lanc::PVR_ICMS_DESONERADO},
};

using Item = SP_ERP_INSERE_NF_LANC_ITEM_Args;
// The item's counterpart of kNfLanc, under the same rule: an argument without a line here is
// neither written nor accepted by ArgumentosItemNf.
const CampoNf<Item> kNfLancItem[] = {
    {"COD_EMP", &Item::PCOD_EMP},
    {"COD_DIV", &Item::PCOD_DIV},
    {"COD_LANC", &Item::PCOD_LANC},
    {"ITEM", &Item::PITEM},
    {"PRODUTO", &Item::PPRODUTO},
    {"SIT_TRIB", &Item::PSIT_TRIB},
    {"QTD", &Item::PQTD},
    {"VR_TOTAL", &Item::PVR_TOTAL},
    {"ICMS", &Item::PICMS},
    {"PEDIDO", &Item::PPEDIDO},
    {"RED_BASE_ICMS", &Item::PRED_BASE_ICMS},
    {"PERC_IPI", &Item::PPERC_IPI},
    {"VR_IPI", &Item::PVR_IPI},
    {"TOT_AUXILIAR", &Item::PTOT_AUXILIAR},
    {"COD_FISCAL", &Item::PCOD_FISCAL},
    {"ST_PERC_MVA", &Item::PST_PERC_MVA},
    {"ST_ALIQ_ICMS_INTERNA", &Item::PST_ALIQ_ICMS_INTERNA},
    {"CFOP_NFS", &Item::PCFOP_NFS},
    {"ST_RED_BC_ICMS_INTERNA", &Item::PST_RED_BC_ICMS_INTERNA},
    {"VR_LV_CONTABIL", &Item::PVR_LV_CONTABIL},
    {"VR_LV_BASE_CALC_ICMS", &Item::PVR_LV_BASE_CALC_ICMS},
    {"VR_LV_OUTRAS", &Item::PVR_LV_OUTRAS},
    {"VR_LV_ISENTAS", &Item::PVR_LV_ISENTAS},
    {"VR_LV_ICMS", &Item::PVR_LV_ICMS},
    {"CST_PIS", &Item::PCST_PIS},
    {"CST_COFINS", &Item::PCST_COFINS},
    {"ALIQ_PIS", &Item::PALIQ_PIS},
    {"ALIQ_COFINS", &Item::PALIQ_COFINS},
    {"VR_PIS", &Item::PVR_PIS},
    {"VR_COFINS", &Item::PVR_COFINS},
    {"BC_ICMS_ST", &Item::PBC_ICMS_ST},
    {"VR_ICMS_ST", &Item::PVR_ICMS_ST},
    {"BC_IPI", &Item::PBC_IPI},
    {"CST_IPI", &Item::PCST_IPI},
    {"COD_ENQUAD_IPI", &Item::PCOD_ENQUAD_IPI},
    {"BC_PIS", &Item::PBC_PIS},
    {"BC_COFINS", &Item::PBC_COFINS},
    {"VR_FRETE", &Item::PVR_FRETE},
    {"VR_SEGURO", &Item::PVR_SEGURO},
    {"VR_DESCONTO", &Item::PVR_DESCONTO},
    {"VR_DESPACESS", &Item::PVR_DESPACESS},
    {"PERC_PMC", &Item::PPERC_PMC},
    {"TRIB_LEI_TRANSP", &Item::PTRIB_LEI_TRANSP},
    {"NUMERO_FCI", &Item::PNUMERO_FCI},
    {"EX_TIPI", &Item::PEX_TIPI},
    {"QTD_TRIB", &Item::PQTD_TRIB},
    {"VR_BC_II", &Item::PVR_BC_II},
    {"VR_DESP_ADU_II", &Item::PVR_DESP_ADU_II},
    {"VR_IOF_II", &Item::PVR_IOF_II},
    {"VR_II", &Item::PVR_II},
    {"DESC_PROD_CRED_ICMS", &Item::PDESC_PROD_CRED_ICMS},
    {"VLR_PAUTA_IPI", &Item::PVLR_PAUTA_IPI},
    {"UNID_TRIB", &Item::PUNID_TRIB},
    {"FATOR_QTD_TRIB", &Item::PFATOR_QTD_TRIB},
    {"MOD_BC_ICMS", &Item::PMOD_BC_ICMS},
    {"MOD_BC_ICMS_ST", &Item::PMOD_BC_ICMS_ST},
    {"PROCODBAR_TRIB", &Item::PPROCODBAR_TRIB},
    {"VLR_INCENTIVO_FISCAL", &Item::PVLR_INCENTIVO_FISCAL},
    {"VLR_UNIT_TRIB", &Item::PVLR_UNIT_TRIB},
    {"NUM_PED_COMPRA", &Item::PNUM_PED_COMPRA},
    {"NUM_ITEM_PED_COMPRA", &Item::PNUM_ITEM_PED_COMPRA},
    {"PERC_DIFER_ICMS", &Item::PPERC_DIFER_ICMS},
    {"VR_ICMS_DIFERIDO", &Item::PVR_ICMS_DIFERIDO},
    {"VR_PAUTA_ICMS_INTERNA", &Item::PVR_PAUTA_ICMS_INTERNA},
    {"VR_PAUTA_ICMS_ST", &Item::PVR_PAUTA_ICMS_ST},
    {"COD_CONTA_CONTABIL", &Item::PCOD_CONTA_CONTABIL},
    {"ALIQ_FCP", &Item::PALIQ_FCP},
    {"BC_FCP", &Item::PBC_FCP},
    {"VL_FCP", &Item::PVL_FCP},
    {"BC_FCP_ST", &Item::PBC_FCP_ST},
    {"VL_FCP_ST", &Item::PVL_FCP_ST},
    {"IPI_DEVOL", &Item::PIPI_DEVOL},
    {"PERC_DEVOL", &Item::PPERC_DEVOL},
    {"ALIQ_ICMS_EFETIVO", &Item::PALIQ_ICMS_EFETIVO},
    {"RED_BC_ICMS_EFETIVO", &Item::PRED_BC_ICMS_EFETIVO},
    {"BC_ICMS_EFETIVO", &Item::PBC_ICMS_EFETIVO},
    {"VR_ICMS_EFETIVO", &Item::PVR_ICMS_EFETIVO},
    {"VR_UNIT", &Item::PVR_UNIT},
    {"BC_ICMS_ST_RET", &Item::PBC_ICMS_ST_RET},
    {"VR_ICMS_ST_RET", &Item::PVR_ICMS_ST_RET},
    {"CARGA_MEDIA_ST", &Item::PCARGA_MEDIA_ST},
    {"VR_ICMS_SUBSTITUTO", &Item::PVR_ICMS_SUBSTITUTO},
    {"ALIQ_ICMS_DESONERADO", &Item::PALIQ_ICMS_DESONERADO},
    {"VR_ICMS_DESONERADO", &Item::PVR_ICMS_DESONERADO},
    {"MOTIVO_ICMS_DESONERADO", &Item::PMOTIVO_ICMS_DESONERADO},
    {"TIPO_CALCULO_ST", &Item::PTIPO_CALCULO_ST},
    {"ITEM_DOC_RELACIONAL", &Item::PITEM_DOC_RELACIONAL},
    {"VR_ICMS_ME", &Item::PVR_ICMS_ME},
    {"BC_ICMS", &Item::PBC_ICMS},
    {"VR_ICMS", &Item::PVR_ICMS},
};

// Copies the arguments into a column record by walking the table. The array is taken by reference
// so that its length N is deduced and no count has to be passed.
template <class Args, size_t N>
Colunas colunasDosArgumentos(const char *tabela, const CampoNf<Args> (&campos)[N], const Args &a)
{
    Colunas c(tabela);
    // The visitor is generic, so the member's own type picks the Colunas overload: an unset
    // optional or an invalid date is skipped, while an int is written even when it is 0.
    for (const CampoNf<Args> &campo : campos)
        std::visit([&](auto membro) { c(campo.coluna, a.*membro); }, campo.membro);
    return c;
}

// A record's value read by its column's rule.
void le(int &destino, const QVariant &valor, const db::ColumnDef &coluna)
{
    // An int member cannot stay empty, so no value becomes 0. For a header's COD_LANC that 0 is
    // later what makes insereLinhaDaTabela assign a number.
    destino = InteiroOuNulo(valor, coluna.name).value_or(0);
}

void le(std::optional<int> &destino, const QVariant &valor, const db::ColumnDef &coluna)
{
    // Here the absence survives: an empty result leaves the column out when the arguments are
    // written.
    destino = InteiroOuNulo(valor, coluna.name);
}

void le(std::optional<double> &destino, const QVariant &valor, const db::ColumnDef &coluna)
{
    destino = NumeroOuNulo(valor, coluna.name);
}

void le(QDateTime &destino, const QVariant &valor, const db::ColumnDef &coluna)
{
    // Whether there is a value is settled before converting, which separates the two ways to an
    // invalid date: an absent value yields an empty QDateTime that is not written, a present but
    // unreadable one throws.
    const bool dado = !semValor(valor);
    destino = dado ? db::toDateTime(valor) : QDateTime();
    if (dado && !destino.isValid())
        recusaValor(valor, coluna.name);
}

void le(QString &destino, const QVariant &valor, const db::ColumnDef &coluna)
{
    // A null variant gives a null text, which Colunas then leaves out. The length is counted in
    // UTF-16 units, so a character outside the basic plane counts as two; a column with length 0
    // is not checked.
    destino = valor.toString();
    // Refused whole rather than cut, and on both engines (SQLite would keep it longer).
    if (coluna.length > 0 && destino.size() > coluna.length)
        throw Error(
            QStringLiteral("Valor longo demais para a coluna %1: %2 caracteres, o máximo é %3.")
                .arg(coluna.name)
                .arg(destino.size())
                .arg(coluna.length));
}

// The arguments from a record; a key the record leaves null would be written as 0, so it is
// refused, as is a name the writer does not take.
template <class Args, size_t N>
Args argumentosDoRegistro(const CampoNf<Args> (&campos)[N], const QVariantMap &registro,
                          const char *rotina, const char *tabela,
                          std::initializer_list<const char *> chaves)
{
    // Built once per instantiation, on the first call, and then reused. It points into `campos`,
    // so the array must live as long as the program, and one argument type must not be used with
    // two different arrays of the same length, or the second would get the first one's index.
    static const QHash<QString, const CampoNf<Args> *> porColuna = [&] {
        QHash<QString, const CampoNf<Args> *> h;
        for (const CampoNf<Args> &c : campos)
            h.insert(QLatin1String(c.coluna), &c);
        return h;
    }();
    const db::TableDef &def = declared(QLatin1String(tabela));
    // First pass: names are upper-cased and checked, even those whose value is null. If the map
    // holds a name in two spellings, the one later in map order wins.
    QVariantMap porNome;
    for (auto it = registro.cbegin(); it != registro.cend(); ++it) {
        if (!porColuna.contains(it.key().toUpper()))
            throw Error(QStringLiteral("Parâmetro %1 não existe no procedimento %2.")
                            .arg(it.key(), QLatin1String(rotina)));
        porNome.insert(it.key().toUpper(), it.value());
    }
    // Keys are tested after the names are normalised, so a key given in lower case counts. A
    // missing key and a blank one are treated alike, because value() returns null for an absent
    // entry.
    for (const char *chave : chaves)
        if (semValor(porNome.value(QLatin1String(chave))))
            throw Error(QStringLiteral("Chave incompleta para incluir %1.").arg(def.name));
    Args a;
    // Second pass, over the given columns only: an argument the record does not mention keeps the
    // default of its Args member.
    for (auto it = porNome.cbegin(); it != porNome.cend(); ++it) {
        const CampoNf<Args> &campo = *porColuna.value(it.key());
        // The name is known to the writer by now, but the rules in le() need the schema's
        // definition, so a column the table lacks is still refused.
        const db::ColumnDef *coluna = def.column(it.key());
        if (!coluna)
            throw Error(QStringLiteral("Coluna %1 não existe em %2.").arg(it.key(), def.name));
        // The type of the member, not that of the variant, chooses the le() overload, so the text
        // "3.0" is accepted for an int member and becomes 3.
        std::visit([&](auto membro) { le(a.*membro, it.value(), *coluna); }, campo.membro);
    }
    return a;
}

} // namespace

SP_ERP_INSERE_NF_LANC_Result SP_ERP_INSERE_NF_LANC(db::Database &db,
                                                   const SP_ERP_INSERE_NF_LANC_Args &a)
{
    // The transaction covers both taking the number and writing the row. Should the insert throw,
    // commit() is not reached and no result is returned.
    db::Transaction tx(db);
    SP_ERP_INSERE_NF_LANC_Result r;
    // The number used comes back through PCOD_LANC, whether it was assigned now or already given
    // in the arguments.
    insereLinhaDaTabela(db, colunasDosArgumentos("NF_LANC", kNfLanc, a).registro(), &r.PCOD_LANC);
    tx.commit();
    return r;
}

// Unlike the header writer it assigns no number and opens no transaction; the invoice's COD_LANC
// must already be known.
void SP_ERP_INSERE_NF_LANC_ITEM(db::Database &db, const SP_ERP_INSERE_NF_LANC_ITEM_Args &a)
{
    insereColunas(db, colunasDosArgumentos("NF_LANC_ITEM", kNfLancItem, a));
}

// COD_LANC is not among the required keys because the header's writer can assign it. Without it
// the argument keeps its default or reads as 0 from a null.
SP_ERP_INSERE_NF_LANC_Args ArgumentosCabecalhoNf(const QVariantMap &colunas)
{
    return argumentosDoRegistro(kNfLanc, colunas, "SP_ERP_INSERE_NF_LANC", "NF_LANC",
                                {"COD_EMP", "COD_DIV"});
}

// Here all four keys are required, since nothing later fills in an item's COD_LANC or ITEM.
SP_ERP_INSERE_NF_LANC_ITEM_Args ArgumentosItemNf(const QVariantMap &colunas)
{
    return argumentosDoRegistro(kNfLancItem, colunas, "SP_ERP_INSERE_NF_LANC_ITEM", "NF_LANC_ITEM",
                                {"COD_EMP", "COD_DIV", "COD_LANC", "ITEM"});
}

} // namespace tarvo::invoicing
