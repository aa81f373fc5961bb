/*
 * Builds and runs the INSERT and UPDATE statements for the CE_MOVIM header rows and their
 * CE_MOVIM_ITEM rows. Callers come in two ways: with loose column names and values, which go
 * through insertRow or updateRow and the statements cached by escrita, or with typed argument
 * structs, which tables of member pointers tie to column names. Both ways convert each bound value
 * with asColumnStores, following the declared schema, so the tables must be declared before the
 * first write. Statements and column positions are cached per thread and checked against the
 * current declaration on each use. The Argumentos functions go the other way and turn a loose
 * record into one of those structs.
 */
#include "stock/entrada_estoque.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/schema.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace tarvo::stock {

namespace {

// Spaces alone count as blank, and so does an empty text, but a number 0 does not. The number and
// date branches of asColumnStores turn a blank into null; its Text branch does not ask this and
// keeps an empty text as a text.
bool blank(const QVariant &value)
{
    return value.isNull() ||
           (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

// The value as the column keeps it on both engines.
QVariant asColumnStores(const db::ColumnDef &column, const QVariant &value)
{
    // A value that does not fit its column throws ConversionError here, before any SQL runs. Blob
    // values pass through untouched; the other kinds come out either null or in the column's own
    // type.
    switch (column.kind) {
    case db::ColumnKind::Integer: {
        if (blank(value))
            return QVariant();
        bool ok = false;
        // Reading through text refuses a fraction instead of cutting it: " 12 " gives 12, while
        // "12.5" leaves ok false and throws. The result has 64 bits; the narrower range of int is
        // checked later, in atribui.
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw ConversionError(QStringLiteral("Valor inválido para a coluna %1: \"%2\".")
                                      .arg(column.name, value.toString()));
        return number;
    }
    case db::ColumnKind::Numeric:
    case db::ColumnKind::Float: {
        if (blank(value))
            return QVariant();
        // A text that is no number is refused, never stored as 0.
        bool ok = false;
        // The conversion expects a point as decimal mark whatever the user's locale, so a text
        // "1.5" is read and "1,5" is refused.
        const double number = value.toDouble(&ok);
        if (!ok)
            throw ConversionError(QStringLiteral("Valor inválido para a coluna %1: \"%2\".")
                                      .arg(column.name, value.toString()));
        // A scale of 0 or more rounds the number before it is bound, so that the rounding is done
        // here and not left to the engine. A negative scale means no rounding at all.
        return column.scale >= 0 ? ArredondaValor(number, column.scale) : number;
    }
    case db::ColumnKind::Date:
    case db::ColumnKind::Timestamp: {
        if (blank(value))
            return QVariant();
        // Date and Timestamp columns share this path and both hand on a QDateTime; nothing in this
        // branch drops the time of day for a Date column.
        const QDateTime when = db::toDateTime(value);
        if (!when.isValid())
            throw ConversionError(QStringLiteral("Data inválida para a coluna %1: \"%2\".")
                                      .arg(column.name, value.toString()));
        return when;
    }
    case db::ColumnKind::Text:
        // Null and empty stay apart for text: a null value is bound as NULL, an empty one as an
        // empty text. Spaces are kept too, since nothing is trimmed here.
        if (value.isNull())
            return QVariant();
        // A long text is refused, not cut. With a length of 10, ten characters pass and eleven
        // throw; a length of 0 or less sets no limit. QString::size counts UTF-16 units, so a
        // character outside the basic plane counts as two.
        if (column.length > 0 && value.toString().size() > column.length)
            throw ConversionError(
                QStringLiteral("Valor longo demais para a coluna %1: %2 caracteres, o máximo é %3.")
                    .arg(column.name)
                    .arg(value.toString().size())
                    .arg(column.length));
        return value.toString();
    case db::ColumnKind::Blob:
        return value;
    }
    return value;
}

// The statement of one map of columns (its keys in their order) over a declared table, made
// once per thread: a save writes its hundreds of items with the same columns each time.
struct EscritaPreparada {
    // Borrowed from the schema, not owned. A cached pointer may be out of date, so serve compares
    // it with a fresh look-up before the entry is used.
    const db::TableDef *tabela = nullptr;
    QStringList chave; // empty for an insert
    QStringList nomes; // the map's keys, as given
    // Runs parallel to nomes: the value for nomes[i] is converted by the rules of column
    // colunas[i]. The position is kept instead of a ColumnDef pointer, so that it can be checked
    // against the table's present size and names.
    QList<qsizetype> colunas; // their place in the table's columns
    QStringList nomesColunas; // and their names then
    // Stays empty when the names cannot form an UPDATE, either because a key column is missing or
    // because there is nothing to set. updateRow throws or returns in those cases before it would
    // use the text.
    QString sql;
};

// Whether the statement was made from this table's declaration of these columns: a schema
// registered again may move or change them.
bool serve(const EscritaPreparada &e, const db::TableDef *def, const QStringList &chave,
           const QStringList &nomes)
{
    // Comparing the table pointer first means that an entry for another table is dropped without
    // reading anything through its old pointer. The same names in another order, or in another
    // letter case, do not match and get a statement of their own.
    if (e.tabela != def || e.chave != chave || e.nomes.size() != nomes.size())
        return false;
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        // The bound is tested before the column is read, because a table declared again with fewer
        // columns would put this position past the end. A changed scale or length needs no test
        // here, as callers read those from the table at each write.
        const qsizetype c = e.colunas.at(i);
        if (nomes.at(i) != e.nomes.at(i) || c >= def->columns.size() ||
            def->columns.at(c).name != e.nomesColunas.at(i))
            return false;
    }
    return true;
}

// Finds or builds the statement for these names. The reference points into this thread's cache and
// holds until the next call that builds a new entry, so a caller must finish with it before asking
// for another. Key names must be spelled as the schema declares them, while nomes may come in any
// letter case.
const EscritaPreparada &escrita(const QString &table, const QStringList &nomes,
                                const QStringList &key)
{
    const db::TableDef *def = db::findTable(table);
    if (!def)
        throw Error(QStringLiteral("Tabela %1 não declarada.").arg(table));
    // One cache per thread needs no lock, and a linear search is enough because the list holds
    // eight entries at most.
    thread_local std::vector<EscritaPreparada> feitas;
    for (const EscritaPreparada &e : feitas)
        if (serve(e, def, key, nomes))
            return e;
    EscritaPreparada e;
    e.tabela = def;
    e.chave = key;
    QStringList names;
    QStringList sets;
    QStringList where;
    for (const QString &nome : nomes) {
        // The look-up is in upper case, so "lanc" finds LANC. An unknown name throws before the
        // entry joins the cache, which keeps half-built entries out of it.
        const db::ColumnDef *column = def->column(nome.toUpper());
        if (!column)
            throw Error(QStringLiteral("Coluna %1 não declarada em %2.").arg(nome, table));
        e.nomes << nome;
        // The position comes from pointer distance, which relies on column() returning a pointer
        // into this same columns list.
        e.colunas << qsizetype(column - def->columns.constData());
        e.nomesColunas << column->name;
        names << column->name;
        // Key columns go to the WHERE and the others to the SET, each in the order of nomes. For
        // COD_EMP, LANC, OBS, TIPO with the key COD_EMP, LANC the text is "UPDATE CE_MOVIM SET OBS
        // = ?, TIPO = ? WHERE COD_EMP = ? AND LANC = ?". updateRow must bind in that same order.
        // For an insert the key is empty, so every column lands in sets, which the INSERT does not
        // use.
        if (key.contains(column->name))
            where << column->name + QStringLiteral(" = ?");
        else
            sets << column->name + QStringLiteral(" = ?");
    }
    // The names come from the declared schema only.
    if (key.isEmpty())
        e.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, names.join(QStringLiteral(", ")),
                         QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    else if (where.size() == key.size() && !sets.isEmpty())
        e.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                    .arg(table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
    // A few shapes a thread writes, kept the last used first.
    constexpr size_t kFeitas = 8;
    // Dropping the last entry before inserting keeps the count at eight or below. It also ends the
    // life of any reference handed out earlier.
    if (feitas.size() >= kFeitas)
        feitas.pop_back();
    // New entries enter at the front, and a hit in the search above does not move its entry. The
    // one dropped is therefore the oldest built, and it is built again if its shape comes back.
    feitas.insert(feitas.begin(), std::move(e));
    return feitas.front();
}

// Writes just the columns the map holds; the others are left out of the statement and take
// whatever the database gives them by default.
void insertRow(db::Database &db, const QString &table, const QVariantMap &columns)
{
    // QMap returns keys() in the same sorted order in which the loop below walks the entries. That
    // is what lets the counter i pair each value with its column and its placeholder.
    const EscritaPreparada &e = escrita(table, columns.keys(), {});
    QVariantList values;
    values.reserve(columns.size());
    qsizetype i = 0;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it, ++i)
        values << asColumnStores(e.tabela->columns.at(e.colunas.at(i)), it.value());
    db.write(e.sql, values);
}

// Takes the columns in the caller's order instead of sorted order, value i belonging to name i. A
// caller that keeps one order reuses one cached statement, while a changed order builds another.
void insertRow(db::Database &db, const QString &table, const QStringList &names,
               const QVariantList &given)
{
    // Checked first because the loop runs over the values and indexes the statement's columns by
    // the same counter; more values than names would read past the end.
    if (names.size() != given.size())
        throw Error(QStringLiteral("Colunas e valores em número diferente para %1.").arg(table));
    const EscritaPreparada &e = escrita(table, names, {});
    QVariantList values;
    values.reserve(given.size());
    for (qsizetype i = 0; i < given.size(); ++i)
        values << asColumnStores(e.tabela->columns.at(e.colunas.at(i)), given.at(i));
    db.write(e.sql, values);
}

// UPDATE by the key columns, which the map must hold; 0 rows is a fault of the caller.
void updateRow(db::Database &db, const QString &table, const QVariantMap &columns,
               const QStringList &key)
{
    const EscritaPreparada &e = escrita(table, columns.keys(), key);
    QVariantList values;
    QVariantList keyValues;
    qsizetype i = 0;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it, ++i) {
        // Sorted into two lists by the same test that escrita uses to split SET from WHERE, so
        // both sides agree on which placeholder a value belongs to.
        const db::ColumnDef &column = e.tabela->columns.at(e.colunas.at(i));
        (key.contains(column.name) ? keyValues : values) << asColumnStores(column, it.value());
    }
    // Must come before the write: with a key column missing, escrita left the SQL empty. It also
    // keeps an UPDATE from running with a shorter WHERE that would reach other rows.
    if (keyValues.size() != key.size())
        throw Error(QStringLiteral("Chave incompleta para alterar %1.").arg(table));
    // A map with nothing but its key asks for no change, so the call ends without touching the
    // database. The row's existence is not checked in that case.
    if (values.isEmpty())
        return;
    // The SET values are bound before the key values because the SET placeholders come first in
    // the text.
    if (db.write(e.sql, values + keyValues) == 0)
        throw Error(QStringLiteral("Registro de %1 não encontrado para alteração.").arg(table));
}

} // namespace

// Asks for the next LANC of one company and writes no CE_MOVIM row itself; the caller has to place
// the number in the rows it then saves.
int ProximoLancamentoEntrada(db::Database &db, int empresa)
{
    return app::ProximoCodigoEmpresa(db, QStringLiteral("LANC"), QStringLiteral("CE_MOVIM"),
                                     empresa);
}

// The map must hold COD_EMP and LANC, which pick the row and are not changed; every other entry is
// set. It throws when the key is incomplete or when values are given and no row matches.
void AtualizaCabecalhoEntrada(db::Database &db, const QVariantMap &colunas)
{
    updateRow(db, QStringLiteral("CE_MOVIM"), colunas,
              {QStringLiteral("COD_EMP"), QStringLiteral("LANC")});
}

// An item needs ITEM in its key as well. Leaving it out throws instead of altering all the items
// of the same LANC.
void AtualizaItemEntrada(db::Database &db, const QVariantMap &colunas)
{
    updateRow(db, QStringLiteral("CE_MOVIM_ITEM"), colunas,
              {QStringLiteral("COD_EMP"), QStringLiteral("LANC"), QStringLiteral("ITEM")});
}

// Suits a row with few columns, since the statement names just what the map holds.
// SP_ERP_INSERT_CE_MOVIM, in contrast, names every column in its table of fields.
void GravaCabecalhoEntrada(db::Database &db, const QVariantMap &colunas)
{
    insertRow(db, QStringLiteral("CE_MOVIM"), colunas);
}

// For callers that write many rows with one fixed list of names: no map is built, and the names
// and values are matched by position.
void GravaCabecalhoEntrada(db::Database &db, const QStringList &nomes, const QVariantList &valores)
{
    insertRow(db, QStringLiteral("CE_MOVIM"), nomes, valores);
}

// The same route as the header's map version, with the rules of the CE_MOVIM_ITEM columns. No key
// is demanded here: a missing COD_EMP, LANC or ITEM is simply absent from the INSERT.
void GravaItemEntrada(db::Database &db, const QVariantMap &colunas)
{
    insertRow(db, QStringLiteral("CE_MOVIM_ITEM"), colunas);
}

// Reads MOV_ESTOQUE for the company and the trimmed code, then leaves the decision to the overload
// below. A caller that already has the value can call that one and save the query.
QString SaldoMovidoEntrada(db::Database &db, int empresa, const QString &cfop, bool usoConsumo,
                           bool apenasEstoqueNF, bool fiscal)
{
    // Tested before the query because the answer is then a null text whatever TCFO holds.
    if (usoConsumo)
        return QString();
    const db::RowSet cfo = db.rows(QStringLiteral("SELECT MOV_ESTOQUE FROM TCFO WHERE COD_EMP = ?"
                                                  " AND COD_FISCAL = ?"),
                                   {empresa, cfop.trimmed()});
    // An empty optional stands for "no such row", which is different from a row whose MOV_ESTOQUE
    // is null. If several rows match, the first one decides.
    return SaldoMovidoEntrada(
        cfo.rows.isEmpty() ? std::optional<QVariant>() : std::optional<QVariant>(cfo.rows.front().value(0)),
        usoConsumo, apenasEstoqueNF, fiscal);
}

// Decides in a fixed order, where the first rule that applies wins: usoConsumo or an "N" gives a
// null text, then apenasEstoqueNF gives "1", then fiscal gives "2", and the rest "0". With
// apenasEstoqueNF and fiscal both true the result is thus "1".
QString SaldoMovidoEntrada(const std::optional<QVariant> &movEstoque, bool usoConsumo,
                           bool apenasEstoqueNF, bool fiscal)
{
    if (usoConsumo)
        return QString();
    // Only an exact "N" after trimming stops the movement. A missing row, a null, a blank or a
    // lower-case "n" all count as moving.
    const bool movimenta =
        !movEstoque || movEstoque->toString().trimmed() != QLatin1String("N");
    if (!movimenta)
        return QString();
    if (apenasEstoqueNF)
        return QStringLiteral("1");
    return fiscal ? QStringLiteral("2") : QStringLiteral("0");
}

} // namespace tarvo::stock

namespace tarvo::stock {

namespace {

// The identity wrapper: Simples<int> is int itself. It lets CampoEscrita describe creation structs
// with the same template that uses std::optional for alterations.
template <class T> using Simples = T;

// A writer's parameter and the column it fills: W is the plain value for a creation and
// std::optional (given or not) for an alteration.
template <class Args, template <class> class W> struct CampoEscrita {
    using Argumentos = Args;
    // Wrapping int in W leaves it unchanged for Simples but not for std::optional, so this tells
    // the two kinds apart at compile time. The helpers below branch on it with if constexpr.
    static constexpr bool alteracao = !std::is_same_v<W<int>, int>;
    QString coluna;
    // The member pointer's type selects the alternative, so a struct field of any other type does
    // not compile in these tables. A new field type needs an alternative here plus matching
    // overloads of valor and atribui. For an alteration a nullable field is doubly optional: the
    // outer level says whether it was given, the inner one whether it is null.
    std::variant<W<int> Args::*, W<std::optional<int>> Args::*, W<std::optional<double>> Args::*,
                 W<QDateTime> Args::*, W<QString> Args::*>
        membro;
};

// Ties each CE_MOVIM column to its field for creations. The names must be in upper case and
// spelled as declared, since later look-ups compare them exactly. This order is the one
// ColunasCabecalhoEntrada returns; the INSERT itself sorts by name.
const CampoEscrita<SP_ERP_INSERT_CE_MOVIM_Args, Simples> kInsertCeMovim[] = {
    {u"COD_EMP"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PCOD_EMP},
    {u"LANC"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PLANC},
    {u"DATA"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PDATA},
    {u"COD_DIV"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PCOD_DIV},
    {u"COD_FORN"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PCOD_FORN},
    {u"DOC"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PDOC},
    {u"DT_EMISSAO"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PDT_EMISSAO},
    {u"DT_SAIDA"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PDT_SAIDA},
    {u"CFOP"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PCFOP},
    {u"CPG"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PCPG},
    {u"LOTE"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PLOTE},
    {u"TIPO"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PTIPO},
    {u"COD_PEDIDO"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PCOD_PEDIDO},
    {u"COBRANCA"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PCOBRANCA},
    {u"FISCAL"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PFISCAL},
    {u"VR_PRODUTOS"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PVR_PRODUTOS},
    {u"VR_ICMS"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PVR_ICMS},
    {u"OBS"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::POBS},
    {u"FLAG"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PFLAG},
    {u"BC_ICMS"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PBC_ICMS},
    {u"MODELO"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PMODELO},
    {u"SERIE"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PSERIE},
    {u"EMITENTE"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PEMITENTE},
    {u"VLR_TOT_IPI"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PVLR_TOT_IPI},
    {u"VLR_TOT_PRODUTOS"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PVLR_TOT_PRODUTOS},
    {u"COD_FIL_DEST"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PCOD_FIL_DEST},
    {u"ESPECIE"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PESPECIE},
    {u"ST_BASE_ICMS"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PST_BASE_ICMS},
    {u"ST_VR_ICMS"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PST_VR_ICMS},
    {u"ST_ICMS_ANTECIP"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PST_ICMS_ANTECIP},
    {u"VR_LV_CONTABIL"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PVR_LV_CONTABIL},
    {u"VR_LV_BASE_CALC_ICMS"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PVR_LV_BASE_CALC_ICMS},
    {u"VR_LV_OUTRAS"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PVR_LV_OUTRAS},
    {u"VR_LV_ISENTAS"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PVR_LV_ISENTAS},
    {u"VR_LV_ICMS"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PVR_LV_ICMS},
    {u"ESTOQUE_NF"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PESTOQUE_NF},
    {u"NF_USOCONSUMO"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PNF_USOCONSUMO},
    {u"CHAVE_FISCAL_ELETRONICA"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PCHAVE_FISCAL_ELETRONICA},
    {u"NOME_ARQ_XML_NFE_ENTRADA"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PNOME_ARQ_XML_NFE_ENTRADA},
    {u"USUARIO_INC"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PUSUARIO_INC},
    {u"USUARIO_ALT"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PUSUARIO_ALT},
    {u"DATA_INC"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PDATA_INC},
    {u"DATA_ALT"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PDATA_ALT},
    {u"COD_LANC_ORIG"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PCOD_LANC_ORIG},
    {u"VR_PIS"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PVR_PIS},
    {u"VR_COFINS"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PVR_COFINS},
    {u"VR_FRETE"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PVR_FRETE},
    {u"VR_SEGURO"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PVR_SEGURO},
    {u"VR_DESP_ACESSORIAS"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PVR_DESP_ACESSORIAS},
    {u"VR_DESCONTO"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PVR_DESCONTO},
    {u"TIPO_MOVTO_DEVOL"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PTIPO_MOVTO_DEVOL},
    {u"NF_COMPLEMENTAR"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PNF_COMPLEMENTAR},
    {u"LANC_COMPLEMENTO"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PLANC_COMPLEMENTO},
    {u"INTEGRADO_STORE"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PINTEGRADO_STORE},
    {u"INTEGRA_STORE"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PINTEGRA_STORE},
    {u"CHAVE_FISCAL_ELETRONICA_REF"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PCHAVE_FISCAL_ELETRONICA_REF},
    {u"COD_BARRAS"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PCOD_BARRAS},
    {u"VLR_TOT_FCP_ST"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PVLR_TOT_FCP_ST},
    {u"VLR_TOT_FCP"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PVLR_TOT_FCP},
    {u"TIPO_CTE"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PTIPO_CTE},
    {u"TIPO_FRETE"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PTIPO_FRETE},
    {u"IND_NAT_FRT"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PIND_NAT_FRT},
    {u"COD_MUN_ORIG"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PCOD_MUN_ORIG},
    {u"COD_MUN_DEST"_qs, &SP_ERP_INSERT_CE_MOVIM_Args::PCOD_MUN_DEST},
};
// Holds the same columns as kInsertCeMovim, so a column added to one usually belongs in the other.
// COD_EMP and LANC are listed as well because updateRow takes the key from the same map as the
// values.
const CampoEscrita<SP_ERP_UPDATE_CE_MOVIM_Args, std::optional> kUpdateCeMovim[] = {
    {u"COD_EMP"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PCOD_EMP},
    {u"LANC"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PLANC},
    {u"DATA"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PDATA},
    {u"COD_DIV"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PCOD_DIV},
    {u"COD_FORN"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PCOD_FORN},
    {u"DOC"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PDOC},
    {u"DT_EMISSAO"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PDT_EMISSAO},
    {u"DT_SAIDA"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PDT_SAIDA},
    {u"CFOP"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PCFOP},
    {u"CPG"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PCPG},
    {u"LOTE"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PLOTE},
    {u"TIPO"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PTIPO},
    {u"COD_PEDIDO"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PCOD_PEDIDO},
    {u"COBRANCA"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PCOBRANCA},
    {u"FISCAL"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PFISCAL},
    {u"VR_PRODUTOS"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PVR_PRODUTOS},
    {u"VR_ICMS"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PVR_ICMS},
    {u"OBS"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::POBS},
    {u"FLAG"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PFLAG},
    {u"BC_ICMS"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PBC_ICMS},
    {u"MODELO"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PMODELO},
    {u"SERIE"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PSERIE},
    {u"EMITENTE"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PEMITENTE},
    {u"VLR_TOT_IPI"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PVLR_TOT_IPI},
    {u"VLR_TOT_PRODUTOS"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PVLR_TOT_PRODUTOS},
    {u"COD_FIL_DEST"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PCOD_FIL_DEST},
    {u"ESPECIE"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PESPECIE},
    {u"ST_BASE_ICMS"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PST_BASE_ICMS},
    {u"ST_VR_ICMS"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PST_VR_ICMS},
    {u"ST_ICMS_ANTECIP"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PST_ICMS_ANTECIP},
    {u"VR_LV_CONTABIL"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PVR_LV_CONTABIL},
    {u"VR_LV_BASE_CALC_ICMS"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PVR_LV_BASE_CALC_ICMS},
    {u"VR_LV_OUTRAS"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PVR_LV_OUTRAS},
    {u"VR_LV_ISENTAS"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PVR_LV_ISENTAS},
    {u"VR_LV_ICMS"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PVR_LV_ICMS},
    {u"ESTOQUE_NF"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PESTOQUE_NF},
    {u"NF_USOCONSUMO"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PNF_USOCONSUMO},
    {u"CHAVE_FISCAL_ELETRONICA"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PCHAVE_FISCAL_ELETRONICA},
    {u"NOME_ARQ_XML_NFE_ENTRADA"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PNOME_ARQ_XML_NFE_ENTRADA},
    {u"USUARIO_INC"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PUSUARIO_INC},
    {u"USUARIO_ALT"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PUSUARIO_ALT},
    {u"DATA_INC"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PDATA_INC},
    {u"DATA_ALT"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PDATA_ALT},
    {u"COD_LANC_ORIG"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PCOD_LANC_ORIG},
    {u"VR_PIS"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PVR_PIS},
    {u"VR_COFINS"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PVR_COFINS},
    {u"VR_FRETE"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PVR_FRETE},
    {u"VR_SEGURO"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PVR_SEGURO},
    {u"VR_DESP_ACESSORIAS"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PVR_DESP_ACESSORIAS},
    {u"VR_DESCONTO"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PVR_DESCONTO},
    {u"TIPO_MOVTO_DEVOL"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PTIPO_MOVTO_DEVOL},
    {u"NF_COMPLEMENTAR"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PNF_COMPLEMENTAR},
    {u"LANC_COMPLEMENTO"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PLANC_COMPLEMENTO},
    {u"INTEGRADO_STORE"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PINTEGRADO_STORE},
    {u"INTEGRA_STORE"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PINTEGRA_STORE},
    {u"CHAVE_FISCAL_ELETRONICA_REF"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PCHAVE_FISCAL_ELETRONICA_REF},
    {u"COD_BARRAS"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PCOD_BARRAS},
    {u"VLR_TOT_FCP_ST"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PVLR_TOT_FCP_ST},
    {u"VLR_TOT_FCP"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PVLR_TOT_FCP},
    {u"TIPO_CTE"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PTIPO_CTE},
    {u"TIPO_FRETE"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PTIPO_FRETE},
    {u"IND_NAT_FRT"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PIND_NAT_FRT},
    {u"COD_MUN_ORIG"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PCOD_MUN_ORIG},
    {u"COD_MUN_DEST"_qs, &SP_ERP_UPDATE_CE_MOVIM_Args::PCOD_MUN_DEST},
};
// The item's counterpart of kInsertCeMovim, and the source of ColunasItemEntrada. Every entry is
// named in each item INSERT, so an entry whose column is not declared makes all such inserts
// throw.
const CampoEscrita<SP_ERP_INSERT_CE_MOVIM_ITEM_Args, Simples> kInsertCeMovimItem[] = {
    {u"COD_EMP"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PCOD_EMP},
    {u"LANC"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PLANC},
    {u"ITEM"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PITEM},
    {u"PRODUTO"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PPRODUTO},
    {u"QTD"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PQTD},
    {u"VRUNIT"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVRUNIT},
    {u"DT_VAL"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PDT_VAL},
    {u"SALDO"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PSALDO},
    {u"FLAG"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PFLAG},
    {u"VR_VENDA"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVR_VENDA},
    {u"VR_VENDA_ORIG"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVR_VENDA_ORIG},
    {u"COD_FIL_PEDVDA"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PCOD_FIL_PEDVDA},
    {u"COD_PEDVDA"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PCOD_PEDVDA},
    {u"ITEM_PEDVDA"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PITEM_PEDVDA},
    {u"ICMS"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PICMS},
    {u"RED_BASE_ICMS"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PRED_BASE_ICMS},
    {u"PERC_IPI"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PPERC_IPI},
    {u"VLR_IPI"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVLR_IPI},
    {u"COD_FIL_EST_FISICO"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PCOD_FIL_EST_FISICO},
    {u"ST_PERC_MVA"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PST_PERC_MVA},
    {u"ST_ALIQ_ICMS_INTERNA"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PST_ALIQ_ICMS_INTERNA},
    {u"CFOP_NFE"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PCFOP_NFE},
    {u"CST"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PCST},
    {u"ST_RED_BC_OPER_PROP"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PST_RED_BC_OPER_PROP},
    {u"VR_LV_CONTABIL"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVR_LV_CONTABIL},
    {u"VR_LV_BASE_CALC_ICMS"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVR_LV_BASE_CALC_ICMS},
    {u"VR_LV_OUTRAS"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVR_LV_OUTRAS},
    {u"VR_LV_ISENTAS"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVR_LV_ISENTAS},
    {u"VR_LV_ICMS"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVR_LV_ICMS},
    {u"VR_TOTAL"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVR_TOTAL},
    {u"DT_PRECIFICACAO"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PDT_PRECIFICACAO},
    {u"USUARIO_PRECIFICACAO"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PUSUARIO_PRECIFICACAO},
    {u"CST_PIS"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PCST_PIS},
    {u"CST_COFINS"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PCST_COFINS},
    {u"ALIQ_PIS"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PALIQ_PIS},
    {u"ALIQ_COFINS"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PALIQ_COFINS},
    {u"VR_PIS"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVR_PIS},
    {u"VR_COFINS"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVR_COFINS},
    {u"ORIG_MERC"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PORIG_MERC},
    {u"BC_ICMS_ST"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PBC_ICMS_ST},
    {u"VR_ICMS_ST"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVR_ICMS_ST},
    {u"BC_IPI"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PBC_IPI},
    {u"CST_IPI"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PCST_IPI},
    {u"COD_ENQUAD_IPI"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PCOD_ENQUAD_IPI},
    {u"BC_PIS"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PBC_PIS},
    {u"BC_COFINS"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PBC_COFINS},
    {u"VR_FRETE"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVR_FRETE},
    {u"VR_SEGURO"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVR_SEGURO},
    {u"VR_DESCONTO"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVR_DESCONTO},
    {u"VR_DESPACESS"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVR_DESPACESS},
    {u"QTD_ORIG"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PQTD_ORIG},
    {u"VRUNIT_ORIG"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVRUNIT_ORIG},
    {u"UNID_ORIG"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PUNID_ORIG},
    {u"CST_ICMS_ENFDECLARANTE"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PCST_ICMS_ENFDECLARANTE},
    {u"CST_IPI_ENFDECLARANTE"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PCST_IPI_ENFDECLARANTE},
    {u"VLR_PAUTA_IPI"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVLR_PAUTA_IPI},
    {u"VLR_UNIT_TRIB"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVLR_UNIT_TRIB},
    {u"UNID_TRIB"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PUNID_TRIB},
    {u"FATOR_QTD_TRIB"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PFATOR_QTD_TRIB},
    {u"QTD_TRIB"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PQTD_TRIB},
    {u"COD_CONTA_CONTABIL"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PCOD_CONTA_CONTABIL},
    {u"VLR_BC_FCP_ST"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVLR_BC_FCP_ST},
    {u"PERC_FCP_ST"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PPERC_FCP_ST},
    {u"VLR_FCP_ST"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVLR_FCP_ST},
    {u"VLR_BC_FCP"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVLR_BC_FCP},
    {u"PERC_FCP"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PPERC_FCP},
    {u"VLR_FCP"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVLR_FCP},
    {u"VR_ICMS_ORIGINAL"_qs, &SP_ERP_INSERT_CE_MOVIM_ITEM_Args::PVR_ICMS_ORIGINAL},
};
// Matches kInsertCeMovimItem column by column. The three key columns COD_EMP, LANC and ITEM must
// be given in the arguments for an update to find its row.
const CampoEscrita<SP_ERP_UPDATE_CE_MOVIM_ITEM_Args, std::optional> kUpdateCeMovimItem[] = {
        {u"COD_EMP"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PCOD_EMP},
        {u"LANC"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PLANC},
        {u"ITEM"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PITEM},
        {u"PRODUTO"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PPRODUTO},
        {u"QTD"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PQTD},
        {u"VRUNIT"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVRUNIT},
        {u"DT_VAL"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PDT_VAL},
        {u"SALDO"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PSALDO},
        {u"FLAG"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PFLAG},
        {u"VR_VENDA"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVR_VENDA},
        {u"VR_VENDA_ORIG"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVR_VENDA_ORIG},
        {u"COD_FIL_PEDVDA"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PCOD_FIL_PEDVDA},
        {u"COD_PEDVDA"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PCOD_PEDVDA},
        {u"ITEM_PEDVDA"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PITEM_PEDVDA},
        {u"ICMS"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PICMS},
        {u"RED_BASE_ICMS"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PRED_BASE_ICMS},
        {u"PERC_IPI"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PPERC_IPI},
        {u"VLR_IPI"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVLR_IPI},
        {u"COD_FIL_EST_FISICO"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PCOD_FIL_EST_FISICO},
        {u"ST_PERC_MVA"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PST_PERC_MVA},
        {u"ST_ALIQ_ICMS_INTERNA"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PST_ALIQ_ICMS_INTERNA},
        {u"CFOP_NFE"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PCFOP_NFE},
        {u"CST"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PCST},
        {u"ST_RED_BC_OPER_PROP"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PST_RED_BC_OPER_PROP},
        {u"VR_LV_CONTABIL"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVR_LV_CONTABIL},
        {u"VR_LV_BASE_CALC_ICMS"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVR_LV_BASE_CALC_ICMS},
        {u"VR_LV_OUTRAS"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVR_LV_OUTRAS},
        {u"VR_LV_ISENTAS"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVR_LV_ISENTAS},
        {u"VR_LV_ICMS"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVR_LV_ICMS},
        {u"VR_TOTAL"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVR_TOTAL},
        {u"DT_PRECIFICACAO"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PDT_PRECIFICACAO},
        {u"USUARIO_PRECIFICACAO"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PUSUARIO_PRECIFICACAO},
        {u"CST_PIS"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PCST_PIS},
        {u"CST_COFINS"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PCST_COFINS},
        {u"ALIQ_PIS"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PALIQ_PIS},
        {u"ALIQ_COFINS"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PALIQ_COFINS},
        {u"VR_PIS"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVR_PIS},
        {u"VR_COFINS"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVR_COFINS},
        {u"ORIG_MERC"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PORIG_MERC},
        {u"BC_ICMS_ST"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PBC_ICMS_ST},
        {u"VR_ICMS_ST"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVR_ICMS_ST},
        {u"BC_IPI"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PBC_IPI},
        {u"CST_IPI"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PCST_IPI},
        {u"COD_ENQUAD_IPI"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PCOD_ENQUAD_IPI},
        {u"BC_PIS"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PBC_PIS},
        {u"BC_COFINS"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PBC_COFINS},
        {u"VR_FRETE"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVR_FRETE},
        {u"VR_SEGURO"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVR_SEGURO},
        {u"VR_DESCONTO"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVR_DESCONTO},
        {u"VR_DESPACESS"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVR_DESPACESS},
        {u"QTD_ORIG"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PQTD_ORIG},
        {u"VRUNIT_ORIG"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVRUNIT_ORIG},
        {u"UNID_ORIG"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PUNID_ORIG},
        {u"CST_ICMS_ENFDECLARANTE"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PCST_ICMS_ENFDECLARANTE},
        {u"CST_IPI_ENFDECLARANTE"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PCST_IPI_ENFDECLARANTE},
        {u"VLR_PAUTA_IPI"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVLR_PAUTA_IPI},
        {u"VLR_UNIT_TRIB"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVLR_UNIT_TRIB},
        {u"UNID_TRIB"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PUNID_TRIB},
        {u"FATOR_QTD_TRIB"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PFATOR_QTD_TRIB},
        {u"QTD_TRIB"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PQTD_TRIB},
        {u"COD_CONTA_CONTABIL"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PCOD_CONTA_CONTABIL},
        {u"VLR_BC_FCP_ST"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVLR_BC_FCP_ST},
        {u"PERC_FCP_ST"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PPERC_FCP_ST},
        {u"VLR_FCP_ST"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVLR_FCP_ST},
        {u"VLR_BC_FCP"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVLR_BC_FCP},
        {u"PERC_FCP"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PPERC_FCP},
        {u"VLR_FCP"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVLR_FCP},
        {u"VR_ICMS_ORIGINAL"_qs, &SP_ERP_UPDATE_CE_MOVIM_ITEM_Args::PVR_ICMS_ORIGINAL},
};

// Taking the array by reference lets N be deduced and keeps the table's own order, unsorted.
template <class Campo, size_t N> QStringList nomesDosCampos(const Campo (&campos)[N])
{
    QStringList lista;
    for (const Campo &c : campos)
        lista << c.coluna;
    return lista;
}

// A parameter's value as the writer binds it.
QVariant valor(int v)
{
    // A plain int cannot say "absent", so 0 is bound as 0 and never as NULL.
    return v;
}

QVariant valor(const std::optional<int> &v)
{
    // An empty optional becomes a null QVariant, which is bound as NULL; a stored 0 stays 0.
    return v ? QVariant(*v) : QVariant();
}

QVariant valor(const std::optional<double> &v)
{
    return v ? QVariant(*v) : QVariant();
}

QVariant valor(const QDateTime &v)
{
    // An invalid QDateTime is this code's way of saying "no date". It has to become a null
    // QVariant here, as asColumnStores would otherwise be handed a non-null value with no usable
    // date in it.
    return v.isValid() ? QVariant(v) : QVariant();
}

QVariant valor(const QString &v)
{
    // In Qt 6 a QVariant that wraps a null QString is not null itself, so without this test a null
    // text would be stored as an empty one. An empty but non-null text passes on as it is.
    return v.isNull() ? QVariant() : QVariant(v);
}

// The columns the arguments hold: every one, or only those given.
template <class Campo, size_t N, class Args>
QVariantMap colunasDosArgumentos(const Campo (&campos)[N], const Args &args)
{
    // With PCOD_EMP 1, PLANC 50 and POBS given as a null QString, the map is COD_EMP 1, LANC 50,
    // OBS null, and updateRow then sets OBS to NULL and leaves all other columns alone.
    QVariantMap c;
    for (const Campo &campo : campos)
        std::visit(
            [&](auto membro) {
                const auto &v = args.*membro;
                if constexpr (Campo::alteracao) {
                    // The outer optional alone decides whether the column takes part. A field
                    // given as null still enters the map, which is how an alteration clears a
                    // column.
                    if (v)
                        c.insert(campo.coluna, valor(*v));
                } else {
                    c.insert(campo.coluna, valor(v));
                }
            },
            campo.membro);
    return c;
}

// A creation's row written straight from its arguments, as insertRow writes the map
// colunasDosArgumentos gives: the same columns in the map's order (by name), the same values
// and the same statement. Building that map for each of a save's hundreds of items cost more
// than the item's own write.
template <class Campo, size_t N, class Args>
void insereDosArgumentos(db::Database &db, const QString &tabela, const Campo (&campos)[N],
                         const Args &args)
{
    static_assert(!Campo::alteracao);
    // Sorts the positions and leaves the table as it is: in kInsertCeMovim, BC_ICMS at position 19
    // comes first and CFOP at position 8 second. The result is computed once per template
    // instantiation, not once per array, so a given field type and size must always come with the
    // same campos.
    static const std::array<size_t, N> ordem = [&] {
        std::array<size_t, N> o;
        for (size_t i = 0; i < N; ++i)
            o[i] = i;
        std::sort(o.begin(), o.end(),
                  [&](size_t a, size_t b) { return campos[a].coluna < campos[b].coluna; });
        return o;
    }();
    const db::TableDef *def = db::findTable(tabela);
    if (!def)
        throw Error(QStringLiteral("Tabela %1 não declarada.").arg(tabela));
    // The statement and each field's column, made again when the table's declaration changes.
    thread_local const db::TableDef *feitaPara = nullptr;
    // Indexed by sorted place k, like the values below, and not by the position in campos;
    // campos[ordem[k]] is the field that belongs to colunas[k].
    thread_local std::array<qsizetype, N> colunas{};
    thread_local QString sql;
    // A matching pointer is not enough, because a table may be declared again at the same address.
    // Each position is therefore checked for range and name before it is used. On a thread's first
    // call feitaPara is null, which forces the build.
    bool serve = feitaPara == def;
    for (size_t k = 0; serve && k < N; ++k)
        serve = colunas[k] < def->columns.size() &&
                def->columns.at(colunas[k]).name == campos[ordem[k]].coluna;
    if (!serve) {
        QStringList nomes;
        for (size_t k = 0; k < N; ++k) {
            const QString &nome = campos[ordem[k]].coluna;
            const db::ColumnDef *coluna = def->column(nome);
            if (!coluna)
                throw Error(QStringLiteral("Coluna %1 não declarada em %2.").arg(nome, tabela));
            // Kept for the conversion rules, not for the SQL, which names its columns. A wrong
            // position would round or measure a value by another column's scale or length.
            colunas[k] = qsizetype(coluna - def->columns.constData());
            nomes << coluna->name;
        }
        // The names come from the declared schema only.
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(tabela, nomes.join(QStringLiteral(", ")),
                       QStringList(nomes.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        // Set last, so a throw on an undeclared column during a first build leaves the cache
        // unmarked and the next call builds it again.
        feitaPara = def;
    }
    QVariantList valores;
    valores.reserve(qsizetype(N));
    // Every field is bound, one value per placeholder, in the same k order in which the names were
    // joined. A nullable field left empty is still sent, as NULL.
    for (size_t k = 0; k < N; ++k)
        std::visit(
            [&](auto membro) {
                // The column is read from the table at each write, so a scale or length changed by
                // a new declaration applies even when the cached statement is reused.
                valores << asColumnStores(def->columns.at(colunas[k]), valor(args.*membro));
            },
            campos[ordem[k]].membro);
    db.write(sql, valores);
}

// A record's value, already as its column keeps it, into its parameter.
void atribui(std::optional<int> &destino, const QVariant &guardado, const db::ColumnDef &coluna)
{
    if (guardado.isNull()) {
        destino.reset();
        return;
    }
    const qint64 n = guardado.toLongLong();
    // The stored form has 64 bits while the parameter is an int. 2147483647 passes and 2147483648
    // is refused; a bare cast would turn 4294967297 into 1 without a word.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw ConversionError(QStringLiteral("Valor inválido para a coluna %1: \"%2\".")
                                  .arg(coluna.name, guardado.toString()));
    destino = int(n);
}

// Borrows the optional overload for its range check, then reads null as 0 because a plain int has
// no other way to hold it. This is why creations call exigeChaves for their keys first.
void atribui(int &destino, const QVariant &guardado, const db::ColumnDef &coluna)
{
    std::optional<int> v;
    atribui(v, guardado, coluna);
    destino = v.value_or(0);
}

// The column is not needed here, as asColumnStores has already refused bad text and applied the
// scale. The unnamed parameter keeps the signature equal to the others, so that one generic call
// serves all types.
void atribui(std::optional<double> &destino, const QVariant &guardado, const db::ColumnDef &)
{
    destino = guardado.isNull() ? std::optional<double>() : guardado.toDouble();
}

// Null becomes an invalid QDateTime, which valor turns back into null when the struct is written.
void atribui(QDateTime &destino, const QVariant &guardado, const db::ColumnDef &)
{
    destino = guardado.isNull() ? QDateTime() : guardado.toDateTime();
}

// Null becomes a null QString and an empty text stays empty, so the difference survives the way
// through the struct and back through valor.
void atribui(QString &destino, const QVariant &guardado, const db::ColumnDef &)
{
    destino = guardado.isNull() ? QString() : guardado.toString();
}

// The arguments from a record; a column the writer does not take is refused, as a fault of
// the caller, and each value is read by the column's own rules.
template <class Campo, size_t N>
typename Campo::Argumentos argumentosDoRegistro(const Campo (&campos)[N], const QVariantMap &registro,
                                                const char *rotina, const QString &tabela)
{
    // Built once per template instantiation from the first campos passed in, and shared by all
    // threads afterwards. As with ordem, one field type and size must always go with one table of
    // fields.
    static const QHash<QString, size_t> porNome = [&] {
        QHash<QString, size_t> h;
        for (size_t i = 0; i < N; ++i)
            h.insert(campos[i].coluna, i);
        return h;
    }();
    // Each field's place among the table's columns, kept while the declaration holds it: a
    // look-up by name of every field of every item cost more than the item's own write.
    thread_local std::array<qsizetype, N> lugares = [] {
        std::array<qsizetype, N> l;
        // -1 marks a place not yet looked up, since 0 is a real column position.
        l.fill(-1);
        return l;
    }();
    const db::TableDef *def = nullptr;
    // Fields with no entry in the record keep the struct's starting value. For an alteration that
    // is an empty optional unless the struct says otherwise, so such columns stay out of the
    // UPDATE.
    typename Campo::Argumentos a;
    for (auto it = registro.cbegin(); it != registro.cend(); ++it) {
        // The callers' names are mostly upper case already.
        auto i = porNome.constFind(it.key());
        if (i == porNome.constEnd())
            i = porNome.constFind(it.key().toUpper());
        if (i == porNome.constEnd())
            throw Error(QStringLiteral("Parâmetro %1 não existe no procedimento %2.")
                            .arg(it.key(), QLatin1String(rotina)));
        // Looked up at the first known name and kept for the rest of the record. An empty record
        // therefore returns without needing the table to be declared.
        if (!def && !(def = db::findTable(tabela)))
            throw Error(QStringLiteral("Tabela %1 não declarada.").arg(tabela));
        const Campo &campo = campos[*i];
        // A reference, so that the new place found below is stored for the next record on this
        // thread.
        qsizetype &lugar = lugares[*i];
        const db::ColumnDef *coluna = nullptr;
        // A remembered place counts only while it is in range and still carries the field's name;
        // otherwise the column is searched by name once more. A column that is gone resets the
        // place to -1 before the throw.
        if (lugar >= 0 && lugar < def->columns.size() &&
            def->columns.at(lugar).name == campo.coluna) {
            coluna = &def->columns.at(lugar);
        } else {
            coluna = def->column(campo.coluna);
            lugar = coluna ? qsizetype(coluna - def->columns.constData()) : -1;
        }
        if (!coluna)
            throw Error(QStringLiteral("Coluna %1 não declarada em %2.").arg(campo.coluna, tabela));
        // Conversion happens here as well as at the write, so the struct already holds rounded
        // numbers and checked texts, and a bad value throws before the caller has a struct to
        // save.
        const QVariant guardado = asColumnStores(*coluna, it.value());
        std::visit(
            [&](auto membro) {
                auto &destino = a.*membro;
                if constexpr (Campo::alteracao) {
                    // The value goes through the inner type because a plain int field of an
                    // alteration is itself an optional<int>, which would otherwise pick the
                    // overload meant for nullable fields. Assigning v afterwards always marks the
                    // field as given, so a null text in the record clears the column, while one
                    // left out does not touch it.
                    typename std::remove_reference_t<decltype(destino)>::value_type v{};
                    atribui(v, guardado, *coluna);
                    destino = std::move(v);
                } else {
                    atribui(destino, guardado, *coluna);
                }
            },
            campo.membro);
    }
    return a;
}

} // namespace

// The list is built on the first call and lives until the program ends, so the reference may be
// kept. Values passed with it to GravaCabecalhoEntrada must follow this order, which is not
// alphabetical.
const QStringList &ColunasCabecalhoEntrada()
{
    static const QStringList lista = nomesDosCampos(kInsertCeMovim);
    return lista;
}

// Follows the order of kInsertCeMovimItem and, like the header's list, is built once and shared.
const QStringList &ColunasItemEntrada()
{
    static const QStringList lista = nomesDosCampos(kInsertCeMovimItem);
    return lista;
}

// Names all the columns of kInsertCeMovim, so a nullable field left unset is written as an
// explicit NULL and a default declared in the database does not apply. Use GravaCabecalhoEntrada
// where leaving a column out matters.
void SP_ERP_INSERT_CE_MOVIM(db::Database &db, const SP_ERP_INSERT_CE_MOVIM_Args &args)
{
    insereDosArgumentos(db, QStringLiteral("CE_MOVIM"), kInsertCeMovim, args);
}

// Sets the fields that were given and nothing else. PCOD_EMP and PLANC must be among them, or
// updateRow throws for an incomplete key; with those two alone, nothing is written.
void SP_ERP_UPDATE_CE_MOVIM(db::Database &db, const SP_ERP_UPDATE_CE_MOVIM_Args &args)
{
    AtualizaCabecalhoEntrada(db, colunasDosArgumentos(kUpdateCeMovim, args));
}

// The path for the many items of one save: after a thread's first item, the statement and column
// positions are reused and just the values are built anew.
void SP_ERP_INSERT_CE_MOVIM_ITEM(db::Database &db, const SP_ERP_INSERT_CE_MOVIM_ITEM_Args &args)
{
    insereDosArgumentos(db, QStringLiteral("CE_MOVIM_ITEM"), kInsertCeMovimItem, args);
}

// Needs PCOD_EMP, PLANC and PITEM given, and throws when other fields are given but no such item
// exists.
void SP_ERP_UPDATE_CE_MOVIM_ITEM(db::Database &db, const SP_ERP_UPDATE_CE_MOVIM_ITEM_Args &args)
{
    AtualizaItemEntrada(db, colunasDosArgumentos(kUpdateCeMovimItem, args));
}

namespace {

// A new row's keys come in the record: a key left out would be written as 0, not refused.
void exigeChaves(const QVariantMap &colunas, std::initializer_list<const char *> chaves,
                 const QString &tabela)
{
    // A key left out and a key given as null look the same here, since value() returns a null
    // QVariant for a missing name. The names are compared exactly, so the record must spell its
    // keys in upper case even though argumentosDoRegistro accepts other cases for the remaining
    // columns.
    for (const char *c : chaves)
        if (colunas.value(QString::fromLatin1(c)).isNull())
            throw Error(QStringLiteral("Chave incompleta para incluir %1.").arg(tabela));
}

} // namespace

// Checks the keys first, because the conversion reads a null int as 0 and the gap could not be
// seen in the finished struct. The routine name passed along serves just for the error message.
SP_ERP_INSERT_CE_MOVIM_Args ArgumentosCabecalhoEntrada(const QVariantMap &colunas)
{
    exigeChaves(colunas, {"COD_EMP", "LANC"}, QStringLiteral("CE_MOVIM"));
    return argumentosDoRegistro(kInsertCeMovim, colunas, "SP_ERP_INSERT_CE_MOVIM",
                                QStringLiteral("CE_MOVIM"));
}

// Makes no key check of its own: a key left out of the record stays "not given", is then missing
// from the map of columns, and updateRow refuses it at the write.
SP_ERP_UPDATE_CE_MOVIM_Args ArgumentosAlteracaoCabecalhoEntrada(const QVariantMap &colunas)
{
    return argumentosDoRegistro(kUpdateCeMovim, colunas, "SP_ERP_UPDATE_CE_MOVIM",
                                QStringLiteral("CE_MOVIM"));
}

// ITEM is demanded along with COD_EMP and LANC, as an omitted one would otherwise end up as item
// 0.
SP_ERP_INSERT_CE_MOVIM_ITEM_Args ArgumentosItemEntrada(const QVariantMap &colunas)
{
    exigeChaves(colunas, {"COD_EMP", "LANC", "ITEM"}, QStringLiteral("CE_MOVIM_ITEM"));
    return argumentosDoRegistro(kInsertCeMovimItem, colunas, "SP_ERP_INSERT_CE_MOVIM_ITEM",
                                QStringLiteral("CE_MOVIM_ITEM"));
}

// Absent and null differ in the record: an absent column keeps its stored value, while a null in a
// nullable column clears it when SP_ERP_UPDATE_CE_MOVIM_ITEM runs.
SP_ERP_UPDATE_CE_MOVIM_ITEM_Args ArgumentosAlteracaoItemEntrada(const QVariantMap &colunas)
{
    return argumentosDoRegistro(kUpdateCeMovimItem, colunas, "SP_ERP_UPDATE_CE_MOVIM_ITEM",
                                QStringLiteral("CE_MOVIM_ITEM"));
}

} // namespace tarvo::stock
