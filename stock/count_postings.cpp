#include "stock/stock_rules.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/dialect.h"
#include "framework/db/row_lock.h"
#include "framework/db/row_set.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "stock/movement_texts.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tarvo::stock {

namespace {
namespace contagens_lote {

// Products per read and counts per write: a few hundred keys per statement keeps the bound
// values within both engines' limits (17 per history row).
constexpr qsizetype kProdutosPorLeitura = 500;
constexpr qsizetype kContagensPorEscrita = 500;

QString marcas(qsizetype n)
{
    return QStringLiteral("?") + QStringLiteral(", ?").repeated(n - 1);
}

// `n` copies of a VALUES row, comma separated: made at once rather than appended row by row.
QString linhas(const QString &row, qsizetype n)
{
    return n <= 0 ? QString() : row + (QStringLiteral(", ") + row).repeated(n - 1);
}

// The insert of `n` history rows, 17 values each.
QString historicoInsert(qsizetype n)
{
    return QStringLiteral("INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, "
                          "SEQ_MOVIMENTO, COD_PROD_ORIGEM, DT_MOVIMENTO, DT_LANCAMENTO, "
                          "TIPO_MOVTO, TIPO_BAIXA, UNID, QTD_MOVTO, QTD_FISICO, QTD_FISCAL, "
                          "CUSTO_PRODUTO, HISTORICO, USUARIO, LANC_RETROATIVO) VALUES ") +
           linhas(QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), n);
}

Error produtoAusente(int product, int company)
{
    return Error(
        QStringLiteral("Produto %1 não encontrado na empresa %2.").arg(product).arg(company));
}

// The key of a branch balance: branch and the product whose stock it is.
qint64 chave(int branch, int stocked)
{
    return (qint64(branch) << 32) | quint32(stocked);
}

struct SaldoFilial {
    double fisico = 0;
    double fiscal = 0;
    qint64 sequencia = 0;
};

// A count once measured against the balance before it.
struct Lancamento {
    int branch = 0;
    int stocked = 0;
    int product = 0;
    qint64 sequencia = 0;
    double quantidade = 0;
    double fisico = 0;
    double fiscal = 0;
};

template <typename Each>
void emFatias(const QList<int> &codes, qsizetype size, const Each &each)
{
    for (qsizetype first = 0; first < codes.size(); first += size)
        each(codes.mid(first, std::min(size, codes.size() - first)));
}

// The number of codes a statement of `n` takes: the next of a few sizes. A commit names any
// number of products, and a text of many codes costs more to prepare than to run: padded to
// these sizes, a later commit's statements are texts the connection keeps prepared.
qsizetype codigosPorTexto(qsizetype n)
{
    for (const qsizetype size : {1, 2, 4, 8, 16, 32, 64, 128, 256})
        if (n <= size)
            return size;
    return std::max(n, kProdutosPorLeitura);
}

// The codes padded to codigosPorTexto with the last of them: a code named again reads or
// changes no other row.
template <typename T> QList<T> completados(QList<T> codes)
{
    const qsizetype size = codigosPorTexto(codes.size());
    if (!codes.isEmpty())
        while (codes.size() < size)
            codes.append(T(codes.constLast()));
    return codes;
}

// The company's products of a slice as whole keys: beside the company, an IN list of codes is
// read on a database never analysed as the company's rows whole through any index it leads.
db::CompanyKeys porChaves(const db::Database &db, int company, const QList<int> &slice)
{
    const QList<int> codes = completados(slice);
    return db::companyKeys(db, QStringLiteral("COD_EMP"), company, QStringLiteral("COD_PROD"),
                           QVariantList(codes.cbegin(), codes.cend()));
}

QList<int> ordenados(QList<int> codes)
{
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

// Locks the company rows of the named products, in code order, and returns the product whose
// stock each of them moves (its master when it names one). The rows with a null total go to
// `nulos`.
QHash<int, int> travaProdutos(db::Database &db, int company, const QList<int> &named,
                              QSet<int> &nulos)
{
    QHash<int, int> stocked;
    // A run's transaction locked and read some of them already: only the others are read.
    TotaisAdiados *const held = TotaisAdiados::de(db);
    QList<int> unread;
    for (const int p : named) {
        const TotaisAdiados::ProdutoTravado *t = held ? held->travado(company, p) : nullptr;
        if (!t) {
            unread << p;
            continue;
        }
        stocked.insert(p, t->estoqueDe);
        if (t->nulo)
            nulos.insert(p);
    }
    emFatias(unread, kProdutosPorLeitura, [&](const QList<int> &slice) {
        const db::CompanyKeys k = porChaves(db, company, slice);
        const db::RowSet rows = db::lockedRows(
            db,
            QStringLiteral("SELECT COD_PROD, PROD_MESTRE, ESTOQUE, EST_FISCAL FROM CE_PRODUTOS "
                           "WHERE ") +
                k.condition + QStringLiteral(" ORDER BY COD_PROD"),
            k.values);
        for (const QVariantList &r : rows.rows) {
            const int product = db::toInt(r[0]);
            const int master = db::toInt(r[1]);
            const TotaisAdiados::ProdutoTravado t{master > 0 ? master : product,
                                                  r[2].isNull() || r[3].isNull(), r[2], r[3]};
            stocked.insert(product, t.estoqueDe);
            if (t.nulo)
                nulos.insert(product);
            if (held)
                held->notaTravado(company, product, t);
        }
    });
    return stocked;
}

// Locks the company rows of the stocked products, in code order, and returns those found; the
// rows with a null total go to `nulos`.
QSet<int> travaTotais(db::Database &db, int company, const QList<int> &stocked, QSet<int> &nulos)
{
    QSet<int> found;
    emFatias(stocked, kProdutosPorLeitura, [&](const QList<int> &slice) {
        const db::CompanyKeys k = porChaves(db, company, slice);
        const db::RowSet rows = db::lockedRows(
            db,
            QStringLiteral("SELECT COD_PROD, ESTOQUE, EST_FISCAL FROM CE_PRODUTOS WHERE ") +
                k.condition + QStringLiteral(" ORDER BY COD_PROD"),
            k.values);
        for (const QVariantList &r : rows.rows) {
            found.insert(db::toInt(r[0]));
            if (r[1].isNull() || r[2].isNull())
                nulos.insert(db::toInt(r[0]));
        }
    });
    return found;
}

// Locks and reads the branch rows of the stocked products in the branches counted.
QHash<qint64, SaldoFilial> travaSaldos(db::Database &db, int company, const QList<int> &stocked,
                                       const QList<int> &branches)
{
    QHash<qint64, SaldoFilial> held;
    emFatias(stocked, kProdutosPorLeitura, [&](const QList<int> &slice) {
        const db::CompanyKeys k = porChaves(db, company, slice);
        QVariantList values = k.values;
        for (int b : branches)
            values << b;
        const db::RowSet rows = db::lockedRows(
            db,
            QStringLiteral("SELECT COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL, SEQ_MOVIMENTO FROM "
                           "CE_ESTOQUEFILIAL WHERE ") +
                k.condition + QStringLiteral(" AND COD_FIL IN (") + marcas(branches.size()) +
                QStringLiteral(") ORDER BY COD_PROD, COD_FIL"),
            values);
        for (const QVariantList &r : rows.rows)
            held.insert(chave(r[0].toInt(), r[1].toInt()),
                        {r[2].toDouble(), r[3].toDouble(), r[4].toLongLong()});
    });
    return held;
}

// What a branch row already there takes from a batch's row of changes.
QString branchRowsAdded()
{
    return QStringLiteral(" ON CONFLICT (COD_EMP, COD_FIL, COD_PROD) DO UPDATE SET "
                          "ESTOQUE = COALESCE(CE_ESTOQUEFILIAL.ESTOQUE, 0) + "
                          "EXCLUDED.ESTOQUE, EST_FISCAL = "
                          "COALESCE(CE_ESTOQUEFILIAL.EST_FISCAL, 0) + EXCLUDED.EST_FISCAL, "
                          "SEQ_MOVIMENTO = COALESCE(CE_ESTOQUEFILIAL.SEQ_MOVIMENTO, 0) + "
                          "EXCLUDED.SEQ_MOVIMENTO, DT_ALTERACAO = EXCLUDED.DT_ALTERACAO");
}

// The branch rows changed by a slice of counts: made on their first movement, else added to.
void gravaSaldos(db::Database &db, int company, const QVariant &now,
                 const std::map<std::pair<int, int>, Lancamento> &somas)
{
    QVariantList values;
    for (const auto &[key, s] : somas)
        values << company << key.first << key.second << ArredondaValor(s.fisico, 3)
               << ArredondaValor(s.fiscal, 3) << s.sequencia << now;
    QString rows;
    for (qsizetype i = 0; i < qsizetype(somas.size()); ++i)
        rows += (i ? QStringLiteral(", ") : QString()) + QStringLiteral("(?, ?, ?, ?, ?, 0, ?, ?)");
    db.write(QStringLiteral("INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, "
                            "EST_FISCAL, QTD_EMPENHO, SEQ_MOVIMENTO, DT_ALTERACAO) VALUES ") +
                 rows + branchRowsAdded(),
             values);
}

// The last purchase date the totals' statement also writes: into the rows of `proprios` (named
// products that are their own stock row) it rewrites anyway, so that such a row is rewritten once
// for both. The products dated go to `compra.datados`.
struct CompraNosTotais {
    UltimaCompraLote &compra;
    QSet<int> proprios;
};

// A few rows on SQLite: each row's changes picked by its code from the statement itself. Joined
// to a list of values, SQLite gathers the rows first and seeks each again to rewrite it; by its
// key each row is rewritten where it is found. A long slice keeps the join, as a pick walks the
// codes one by one.
constexpr qsizetype kTotaisPorCodigo = 32;

struct TotalEscrito {
    int stocked;
    double fisico;
    double fiscal;
    bool dated;
};

int gravaTotaisPorCodigo(db::Database &db, int company, const QList<TotalEscrito> &rows,
                         const QVariant &date)
{
    const qsizetype n = rows.size();
    const QString pick = QStringLiteral("CASE COD_PROD") +
                         QStringLiteral(" WHEN ? THEN CAST(? AS NUMERIC(15,3))").repeated(n) +
                         QStringLiteral(" END");
    QVariantList values;
    values.reserve(5 * n + 4);
    for (const TotalEscrito &r : rows)
        values << r.stocked << r.fisico;
    for (const TotalEscrito &r : rows)
        values << r.stocked << r.fiscal;
    QString dates;
    if (date.isValid()) {
        QList<int> dated;
        for (const TotalEscrito &r : rows)
            if (r.dated)
                dated << r.stocked;
        if (!dated.isEmpty()) {
            const bool all = dated.size() == n;
            dates = QStringLiteral(", DT_COMPRA = CASE WHEN ") +
                    (all ? QString()
                         : QStringLiteral("COD_PROD IN (") + marcas(dated.size()) +
                               QStringLiteral(") AND ")) +
                    QStringLiteral("(DT_COMPRA IS NULL OR DT_COMPRA < ?) THEN ? ELSE DT_COMPRA END");
            if (!all)
                for (const int p : dated)
                    values << p;
            values << date << date;
        }
    }
    values << company;
    for (const TotalEscrito &r : rows)
        values << r.stocked;
    return db.write(QStringLiteral("UPDATE CE_PRODUTOS SET ESTOQUE = COALESCE(ESTOQUE, 0) + ") +
                        pick + QStringLiteral(", EST_FISCAL = COALESCE(EST_FISCAL, 0) + ") + pick +
                        dates + QStringLiteral(" WHERE COD_EMP = ? AND COD_PROD IN (") + marcas(n) +
                        QStringLiteral(")"),
                    values);
}

// Totals held back, written as they end: each row's pair picked by its code, a few rows per
// statement.
struct TotalFinal {
    int product;
    double fisico;
    double fiscal;
    std::optional<TotaisAdiados::DataRetida> data = {}; // the purchase date held for the row
    std::optional<TotaisAdiados::Medias> medias = {};   // the averages held for the row
};

// A row's purchase date as held (null for none): the bound values of dataFinal() after the
// "set" flag.
QVariant dataDe(const std::optional<TotaisAdiados::DataRetida> &d)
{
    return d && d->data.isValid() ? QVariant(d->data) : QVariant();
}

// The date a row ends with, from a flag that it was set, then the held date twice: the date set,
// or the later of it and the stored one.
QString dataFinal()
{
    return QStringLiteral("CASE WHEN ? = 1 OR DT_COMPRA IS NULL OR DT_COMPRA < ? THEN ? ELSE"
                          " DT_COMPRA END");
}

// `n` picks by code of the statement's rows, "CASE COD_PROD WHEN ? THEN CAST(? AS …) … END".
QString escolhaPorCodigo(qsizetype n, const char *type)
{
    return QStringLiteral("CASE COD_PROD") +
           (QStringLiteral(" WHEN ? THEN CAST(? AS ") + QLatin1String(type) + QStringLiteral(")"))
               .repeated(n) +
           QStringLiteral(" END");
}

// The averages of a statement's rows, which all hold some or none: each picked by its code.
QString mediasNosTotais(const QList<TotalFinal> &rows, QVariantList &values)
{
    if (rows.isEmpty() || !rows.front().medias)
        return QString();
    for (double TotaisAdiados::Medias::*column :
         {&TotaisAdiados::Medias::base, &TotaisAdiados::Medias::st, &TotaisAdiados::Medias::icms})
        for (const TotalFinal &r : rows)
            values << r.product << (*r.medias).*column;
    const qsizetype n = rows.size();
    return QStringLiteral(", VR_MEDIO_BASE_ST = ") + escolhaPorCodigo(n, "NUMERIC(15,2)") +
           QStringLiteral(", VR_MEDIO_ST = ") + escolhaPorCodigo(n, "NUMERIC(9,2)") +
           QStringLiteral(", VR_MEDIO_ICMS = ") + escolhaPorCodigo(n, "NUMERIC(12,2)");
}

// Rows that all hold averages or none do.
void gravaTotaisDe(db::Database &db, int company, const QList<TotalFinal> &allRows)
{
    for (qsizetype first = 0; first < allRows.size(); first += kTotaisPorCodigo) {
        const qsizetype changed = std::min(kTotaisPorCodigo, allRows.size() - first);
        // The last row again picks and changes what it did (codigosPorTexto).
        const QList<TotalFinal> rows = completados(allRows.mid(first, changed));
        const qsizetype n = rows.size();
        const QString pick = escolhaPorCodigo(n, "NUMERIC(15,3)");
        QVariantList values;
        values.reserve(14 * n + 1);
        for (const TotalFinal &r : rows)
            values << r.product << r.fisico;
        for (const TotalFinal &r : rows)
            values << r.product << r.fiscal;
        // Each row's date never moved back unless it was set; a row held no date for compares
        // with null and keeps its own.
        const bool dated = std::any_of(rows.begin(), rows.end(),
                                       [](const TotalFinal &r) { return r.data.has_value(); });
        if (dated)
            for (const TotalFinal &r : rows)
                values << r.product << (r.data && r.data->definida ? 1 : 0) << dataDe(r.data)
                       << dataDe(r.data);
        const QString medias = mediasNosTotais(rows, values);
        values << company;
        for (const TotalFinal &r : rows)
            values << r.product;
        if (db.write(QStringLiteral("UPDATE CE_PRODUTOS SET ESTOQUE = ") + pick +
                         QStringLiteral(", EST_FISCAL = ") + pick +
                         (dated ? QStringLiteral(", DT_COMPRA = CASE COD_PROD") +
                                      (QStringLiteral(" WHEN ? THEN ") + dataFinal()).repeated(n) +
                                      QStringLiteral(" ELSE DT_COMPRA END")
                                : QString()) +
                         medias + QStringLiteral(" WHERE COD_EMP = ? AND COD_PROD IN (") +
                         marcas(n) + QStringLiteral(")"),
                     values) != changed)
            throw Error(QStringLiteral("Estoque da empresa %1 não atualizado.").arg(company));
    }
}

// The rows without averages held, then those with them: every row is rewritten once, and no
// average is written over by another read of it.
void gravaTotaisFinais(db::Database &db, int company, const QList<TotalFinal> &allRows)
{
    QList<TotalFinal> without;
    QList<TotalFinal> with;
    for (const TotalFinal &r : allRows)
        (r.medias ? with : without) << r;
    gravaTotaisDe(db, company, without);
    gravaTotaisDe(db, company, with);
}

// Averages held for rows whose totals were not held (a product whose stock is its master's, a
// product named by another's bar code): each row once, in code order, with its purchase date
// held when it has one, never moved back; those dates leave `dates`.
void gravaMediasAParte(db::Database &db, const QHash<qint64, TotaisAdiados::Medias> &medias,
                       QHash<qint64, TotaisAdiados::DataRetida> &dates)
{
    std::map<qint64, TotaisAdiados::Medias> inOrder;
    for (auto it = medias.cbegin(); it != medias.cend(); ++it)
        inOrder.emplace(it.key(), it.value());
    for (const auto &[key, m] : inOrder) {
        QVariantList values{m.base, m.st, m.icms};
        const auto date = dates.constFind(key);
        const bool dated = date != dates.constEnd();
        if (dated)
            values << (date->definida ? 1 : 0) << dataDe(*date) << dataDe(*date);
        values << int(key >> 32) << int(quint32(key));
        db.write(QStringLiteral("UPDATE CE_PRODUTOS SET VR_MEDIO_BASE_ST = ?, VR_MEDIO_ST = ?,"
                                " VR_MEDIO_ICMS = ?") +
                     (dated ? QStringLiteral(", DT_COMPRA = ") + dataFinal() : QString()) +
                     QStringLiteral(" WHERE COD_EMP = ? AND COD_PROD = ?"),
                 values);
        if (dated)
            dates.remove(key);
    }
}

// A total as the additions one after another leave it: each written as a change is
// (COALESCE(total, 0) + change, kept at the column's scale), not their sum added once.
template <typename Column>
double dobra(const QVariant &stored, const std::vector<Column> &changes, double Column::*column,
             int scale)
{
    double total = stored.isNull() ? 0.0 : db::toDouble(stored);
    for (const Column &c : changes)
        total = db::roundToScale(total + c.*column, scale);
    return total;
}

// The scale a write keeps a total at: on SQLite the larger of the declared one and the one the
// database file was made with, as the write statements take it.
int escalaDaColuna(db::Database &db, const QString &column,
                   const QString &table = QStringLiteral("CE_PRODUTOS"))
{
    return db.writeScale(table, column).value_or(3);
}

thread_local QHash<const db::Database *, TotaisAdiados *> totaisAdiados;

// The company totals changed by a slice of counts. A change of 0 leaves a total as it is, but
// still turns a null one into 0, as a single movement does.
void gravaTotais(db::Database &db, int company,
                 const std::map<int, std::pair<double, double>> &somas, const QSet<int> &nulos,
                 CompraNosTotais *compra = nullptr)
{
    // The rows a run keeps read by bar code carry the totals as stored.
    if (TotaisAdiados *held = TotaisAdiados::de(db))
        held->esqueceProdutos();
    const bool dates = compra && compra->compra.data.isValid();
    if (db.engine() == db::Engine::Sqlite && qsizetype(somas.size()) <= kTotaisPorCodigo) {
        QList<TotalEscrito> rows;
        for (const auto &[stocked, change] : somas)
            if (ArredondaValor(change.first, 3) != 0 || ArredondaValor(change.second, 3) != 0 ||
                nulos.contains(stocked))
                rows.append({stocked, ArredondaValor(change.first, 3),
                             ArredondaValor(change.second, 3),
                             dates && compra->proprios.contains(stocked)});
        if (rows.isEmpty())
            return;
        if (gravaTotaisPorCodigo(db, company, rows,
                                 dates ? QVariant(compra->compra.data) : QVariant()) !=
            rows.size())
            throw Error(QStringLiteral("Estoque da empresa %1 não atualizado.").arg(company));
        for (const TotalEscrito &r : rows)
            if (r.dated)
                compra->compra.datados.insert(r.stocked);
        return;
    }
    QVariantList values;
    values.reserve(2 + qsizetype(somas.size()) * 5);
    if (dates)
        values << compra->compra.data << compra->compra.data;
    int written = 0;
    QList<int> dated;
    for (const auto &[stocked, change] : somas) {
        if (ArredondaValor(change.first, 3) == 0 && ArredondaValor(change.second, 3) == 0 &&
            !nulos.contains(stocked))
            continue;
        ++written;
        values << stocked << ArredondaValor(change.first, 3) << ArredondaValor(change.second, 3);
        if (dates) {
            const bool own = compra->proprios.contains(stocked);
            values << (own ? 1 : 0);
            if (own)
                dated << stocked;
        }
        values << company;
    }
    if (written == 0)
        return;
    const QString rows =
        linhas(dates ? QStringLiteral("(CAST(? AS INTEGER), CAST(? AS NUMERIC(15,3)), "
                                      "CAST(? AS NUMERIC(15,3)), CAST(? AS INTEGER), "
                                      "CAST(? AS INTEGER))")
                     : QStringLiteral("(CAST(? AS INTEGER), CAST(? AS NUMERIC(15,3)), "
                                      "CAST(? AS NUMERIC(15,3)), CAST(? AS INTEGER))"),
               written);
    const int changed = db.write(
        QStringLiteral("UPDATE CE_PRODUTOS SET ESTOQUE = COALESCE(CE_PRODUTOS.ESTOQUE, 0) + "
                       "V.column2, EST_FISCAL = COALESCE(CE_PRODUTOS.EST_FISCAL, 0) + V.column3") +
            (dates ? QStringLiteral(", DT_COMPRA = CASE WHEN V.column4 = 1 AND "
                                    "(CE_PRODUTOS.DT_COMPRA IS NULL OR CE_PRODUTOS.DT_COMPRA < ?)"
                                    " THEN ? ELSE CE_PRODUTOS.DT_COMPRA END")
                   : QString()) +
            QStringLiteral(" FROM (VALUES ") + rows +
            // The company comes with each row: bound once beside the codes, PostgreSQL on a
            // database never analysed reads the company's products whole to join them.
            QStringLiteral(") AS V WHERE CE_PRODUTOS.COD_EMP = V.column%1 AND "
                           "CE_PRODUTOS.COD_PROD = V.column1")
                .arg(dates ? 5 : 4),
        values);
    if (changed != written)
        throw Error(QStringLiteral("Estoque da empresa %1 não atualizado.").arg(company));
    for (const int p : dated)
        compra->compra.datados.insert(p);
}

// The changes gravaTotais would write, held instead: the same rounding, the same rows skipped.
void retem(TotaisAdiados &adiados, int company,
           const std::map<int, std::pair<double, double>> &somas, const QSet<int> &nulos)
{
    for (const auto &[stocked, change] : somas) {
        const double fisico = ArredondaValor(change.first, 3);
        const double fiscal = ArredondaValor(change.second, 3);
        if (fisico != 0 || fiscal != 0 || nulos.contains(stocked))
            adiados.adiciona(company, stocked, fisico, fiscal);
    }
}

// The rows a batch moves, locked: the product whose stock each named product moves, the
// company rows with a null total and the branch rows held.
struct Travados {
    QHash<int, int> stockedOf;
    QSet<int> nulos;
    QHash<qint64, SaldoFilial> held;
};

// The named products' rows are locked with their masters read; the masters not named among
// them next; then the branch rows. Movements of one product queue on its company row, as a
// single movement's do. Throws for the first product (in the order given) the company lacks.
Travados trava(db::Database &db, int company, const QList<int> &products,
               const QList<int> &branchesNamed, bool readsBranches = true)
{
    Travados t;
    t.stockedOf = travaProdutos(db, company, ordenados(products), t.nulos);
    QList<int> stocked, masters;
    for (const int p : products) {
        const auto s = t.stockedOf.constFind(p);
        if (s == t.stockedOf.constEnd())
            throw produtoAusente(p, company);
        stocked << *s;
        if (!t.stockedOf.contains(*s))
            masters << *s;
    }
    const QSet<int> locked = travaTotais(db, company, ordenados(masters), t.nulos);
    for (const int p : products) {
        const int s = t.stockedOf.value(p);
        if (!t.stockedOf.contains(s) && !locked.contains(s))
            throw produtoAusente(p, company);
    }
    if (readsBranches)
        t.held = travaSaldos(db, company, ordenados(stocked), ordenados(branchesNamed));
    return t;
}

// One slice of postings written: the branch rows, the company totals and the history rows,
// whose values after COD_EMP, COD_PROD, COD_FIL and SEQ_MOVIMENTO `tail` gives (13 of them).
template <typename Tail>
void gravaFatia(db::Database &db, int company, const QVariant &now, const QSet<int> &nulos,
                const QList<Lancamento> &postings, qsizetype first, qsizetype last,
                const Tail &tail)
{
    std::map<std::pair<int, int>, Lancamento> branchSums;
    std::map<int, std::pair<double, double>> companySums;
    QVariantList history;
    QString rows;
    for (qsizetype i = first; i < last; ++i) {
        const Lancamento &l = postings[i];
        Lancamento &b = branchSums[{l.branch, l.stocked}];
        b.fisico += l.fisico;
        b.fiscal += l.fiscal;
        ++b.sequencia;
        auto &t = companySums[l.stocked];
        t.first += l.fisico;
        t.second += l.fiscal;
        history << company << l.stocked << l.branch << l.sequencia;
        history += tail(i, l);
        rows += (i > first ? QStringLiteral(", ") : QString()) +
                QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    }
    gravaSaldos(db, company, now, branchSums);
    gravaTotais(db, company, companySums, nulos);
    db.write(QStringLiteral("INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, "
                            "SEQ_MOVIMENTO, COD_PROD_ORIGEM, DT_MOVIMENTO, DT_LANCAMENTO, "
                            "TIPO_MOVTO, TIPO_BAIXA, UNID, QTD_MOVTO, QTD_FISICO, "
                            "QTD_FISCAL, CUSTO_PRODUTO, HISTORICO, USUARIO, "
                            "LANC_RETROATIVO) VALUES ") +
                 rows,
             history);
}

// The branch rows a slice of entries or exits changes, made on their first movement, else
// added to; gives back each row's last movement number, from the write itself (one statement
// for the slice rather than a read of each row after it).
QHash<qint64, qint64> gravaSaldosNumerados(db::Database &db, int company, const QVariant &now,
                                           const std::map<std::pair<int, int>, Lancamento> &somas)
{
    QHash<qint64, qint64> last;
    QVariantList values;
    values.reserve(qsizetype(somas.size()) * 7);
    for (const auto &[key, s] : somas)
        values << company << key.first << key.second << ArredondaValor(s.fisico, 3)
               << ArredondaValor(s.fiscal, 3) << s.sequencia << now;
    const QString rows = linhas(QStringLiteral("(?, ?, ?, ?, ?, 0, ?, ?)"), qsizetype(somas.size()));
    const db::RowSet written = db.writeReturning(
        QStringLiteral("INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, "
                       "EST_FISCAL, QTD_EMPENHO, SEQ_MOVIMENTO, DT_ALTERACAO) VALUES ") +
            rows + branchRowsAdded() +
            QStringLiteral(" RETURNING COD_FIL, COD_PROD, SEQ_MOVIMENTO"),
        values);
    for (const QVariantList &row : written.rows)
        last.insert(chave(db::toInt(row[0]), db::toInt(row[1])), row[2].toLongLong());
    return last;
}

// The branch rows a slice changes, held: each row's stored movement number read the first
// time the run meets it, and the slice's changes held; gives back each row's last movement
// number as gravaSaldosNumerados would have written it.
QHash<qint64, qint64> numeraRetidos(db::Database &db, int company, const QVariant &now,
                                    const std::map<std::pair<int, int>, Lancamento> &somas,
                                    TotaisAdiados &adiados)
{
    QList<int> stocked, branches;
    for (const auto &[key, s] : somas)
        if (!adiados.saldoConhecido(company, key.first, key.second)) {
            stocked << key.second;
            branches << key.first;
        }
    if (!stocked.isEmpty()) {
        const QHash<qint64, SaldoFilial> read =
            travaSaldos(db, company, ordenados(stocked), ordenados(branches));
        for (const auto &[key, s] : somas)
            if (!adiados.saldoConhecido(company, key.first, key.second)) {
                const SaldoFilial r = read.value(chave(key.first, key.second));
                adiados.notaSaldo(company, key.first, key.second, r.fisico, r.fiscal, r.sequencia);
            }
    }
    QHash<qint64, qint64> last;
    for (const auto &[key, s] : somas) {
        adiados.adicionaFilial(company, key.first, key.second, ArredondaValor(s.fisico, 3),
                               ArredondaValor(s.fiscal, 3), s.sequencia, now);
        last.insert(chave(key.first, key.second),
                    adiados.sequenciaFilial(company, key.first, key.second));
    }
    return last;
}

// Branch rows held back, written as they end: made when missing, else set.
struct SaldoFinal {
    int branch;
    int stocked;
    double fisico;
    double fiscal;
    qint64 sequencia;
    QVariant quando;
};

// Rows a statement of the final branch rows or held history rows writes. Their number changes
// from one write to the next, and a statement of many rows costs more to prepare than to run:
// every statement but the last of a write has this many, one text prepared once.
constexpr qsizetype kLinhasPorTexto = 100;

// The row counts of the statements that write `n` rows: as many of kLinhasPorTexto as fit, the
// rest in a few fixed sizes, so that every count is a text the connection keeps prepared.
QList<qsizetype> partes(qsizetype n)
{
    QList<qsizetype> sizes;
    for (const qsizetype size :
         {kLinhasPorTexto, qsizetype(64), qsizetype(16), qsizetype(4), qsizetype(1)})
        for (; n >= size; n -= size)
            sizes << size;
    return sizes;
}

void gravaSaldosFinais(db::Database &db, int company, const QList<SaldoFinal> &rows)
{
    for (qsizetype first = 0; first < rows.size(); first += kContagensPorEscrita) {
        const qsizetype n = std::min(kContagensPorEscrita, rows.size() - first);
        qsizetype written = 0;
        qsizetype part = first;
        for (const qsizetype m : partes(n)) {
            QVariantList values;
            values.reserve(7 * m);
            for (qsizetype i = part; i < part + m; ++i)
                values << company << rows[i].branch << rows[i].stocked << rows[i].fisico
                       << rows[i].fiscal << rows[i].sequencia << rows[i].quando;
            written += db.write(
                QStringLiteral("INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, "
                               "ESTOQUE, EST_FISCAL, QTD_EMPENHO, SEQ_MOVIMENTO, "
                               "DT_ALTERACAO) VALUES ") +
                    linhas(QStringLiteral("(?, ?, ?, ?, ?, 0, ?, ?)"), m) +
                    QStringLiteral(" ON CONFLICT (COD_EMP, COD_FIL, COD_PROD) DO UPDATE SET "
                                   "ESTOQUE = EXCLUDED.ESTOQUE, EST_FISCAL = "
                                   "EXCLUDED.EST_FISCAL, SEQ_MOVIMENTO = "
                                   "EXCLUDED.SEQ_MOVIMENTO, DT_ALTERACAO = "
                                   "EXCLUDED.DT_ALTERACAO"),
                values);
            part += m;
        }
        if (written != n)
            throw Error(QStringLiteral("Estoque da filial %1 não atualizado.")
                            .arg(rows[first].branch));
    }
}

// Held history rows, in the order held, kLinhasPorTexto a statement and the rest by partes():
// fewer rows a statement would each keep an undo of the pages they touch, as a document's rows
// in a statement of their own did.
void gravaHistoricoRetido(db::Database &db, const std::vector<const QVariantList *> &lotes)
{
    constexpr qsizetype kColunas = 17;
    qsizetype total = 0;
    for (const QVariantList *lote : lotes)
        total += lote->size();
    // Each statement's values taken from the batches where they are held, not from a copy of
    // them all.
    auto lote = lotes.begin();
    qsizetype at = 0;
    QVariantList values;
    for (const qsizetype rows : partes(total / kColunas)) {
        values.clear();
        values.reserve(rows * kColunas);
        while (values.size() < rows * kColunas) {
            const qsizetype n = std::min((*lote)->size() - at, rows * kColunas - values.size());
            for (const qsizetype end = at + n; at < end; ++at)
                values.append((*lote)->at(at));
            if (at == (*lote)->size()) {
                ++lote;
                at = 0;
            }
        }
        db.write(historicoInsert(rows), values);
    }
}

// Purchase dates held for rows whose totals are not held: each date's rows in one statement,
// never moved back (unless set), as each entry's own write did.
void gravaDatasSemTotais(db::Database &db, const QHash<qint64, TotaisAdiados::DataRetida> &dates)
{
    std::map<std::tuple<int, bool, QDate>, QList<int>> byDate;
    for (auto it = dates.cbegin(); it != dates.cend(); ++it)
        byDate[{int(it.key() >> 32), it->definida, it->data}] << int(quint32(it.key()));
    for (auto &byKey : byDate) {
        const int company = std::get<0>(byKey.first);
        const bool set = std::get<1>(byKey.first);
        const QDate date = std::get<2>(byKey.first);
        QList<int> &codes = byKey.second;
        std::sort(codes.begin(), codes.end());
        emFatias(codes, kProdutosPorLeitura, [&](const QList<int> &named) {
            const QList<int> slice = completados(named);
            QVariantList params{date.isValid() ? QVariant(date) : QVariant(), company};
            for (const int p : slice)
                params << p;
            if (!set)
                params << date;
            db.write(QStringLiteral("UPDATE CE_PRODUTOS SET DT_COMPRA = ? WHERE COD_EMP = ? AND "
                                    "COD_PROD IN (") +
                         marcas(slice.size()) +
                         (set ? QStringLiteral(")")
                              : QStringLiteral(") AND (DT_COMPRA IS NULL OR DT_COMPRA < ?)")),
                     params);
        });
    }
}

QString tipoBaixaValido(const QString &tipoBaixa)
{
    const QString kind = tipoBaixa.trimmed();
    if (kind != QLatin1String("0") && kind != QLatin1String("1") && kind != QLatin1String("2"))
        throw Error(QStringLiteral("Tipo de baixa de estoque inválido: \"%1\".").arg(kind));
    return kind;
}

} // namespace contagens_lote
} // namespace

TotaisAdiados::TotaisAdiados(db::Database &db) : db_(db)
{
    if (contagens_lote::totaisAdiados.contains(&db))
        throw Error(QStringLiteral("Os totais de estoque já estão retidos nesta conexão."));
    contagens_lote::totaisAdiados.insert(&db, this);
}

TotaisAdiados::~TotaisAdiados()
{
    contagens_lote::totaisAdiados.remove(&db_);
}

TotaisAdiados *TotaisAdiados::de(const db::Database &db)
{
    return contagens_lote::totaisAdiados.value(&db, nullptr);
}

void TotaisAdiados::gravaSeHouver(db::Database &db)
{
    if (TotaisAdiados *held = de(db))
        held->grava();
}

void TotaisAdiados::desfaz(qsizetype marca, qsizetype gravadosNaMarca)
{
    esqueceDatasCompra();
    esqueceProdutos();
    if (gravadosNaMarca < gravados()) {
        // The rows written since the mark went back with the savepoint, and with them the
        // changes held at the mark that the write took: those are held again, the rest dropped.
        const qsizetype taken = std::min(marca, gravados() - gravadosNaMarca);
        const std::vector<Retido> again(escritos_.begin() + gravadosNaMarca,
                                        escritos_.begin() + gravadosNaMarca + taken);
        escritos_.resize(size_t(gravadosNaMarca));
        ordem_.clear();
        porProduto_.clear();
        porFilial_.clear();
        porMedias_.clear();
        saldosLidos_.clear();
        for (const Retido &r : again)
            segura(r);
        return;
    }
    while (qsizetype(ordem_.size()) > marca) {
        const Retido &r = ordem_.back();
        if (r.filial) {
            const auto it = porFilial_.find(*r.filial);
            it->second.pop_back();
            if (it->second.empty())
                porFilial_.erase(it);
        } else if (r.medias) {
            const auto it = porMedias_.find(r.produto);
            it->pop_back();
            if (it->empty())
                porMedias_.erase(it);
        } else if (r.ehTotal()) { // history rows and dates are held in the order alone
            const auto it = porProduto_.find(r.produto);
            it->pop_back();
            if (it->empty())
                porProduto_.erase(it);
        }
        ordem_.pop_back();
    }
}

void TotaisAdiados::segura(const Retido &r)
{
    if (r.filial)
        porFilial_[*r.filial].push_back(r.saldo);
    else if (r.medias)
        porMedias_[r.produto].push_back(*r.medias);
    else if (r.ehTotal())
        porProduto_[r.produto].push_back(r.total);
    ordem_.push_back(r);
}

void TotaisAdiados::adiciona(int company, int product, double fisico, double fiscal)
{
    segura({contagens_lote::chave(company, product), std::nullopt, {fisico, fiscal}, {}});
}

bool TotaisAdiados::saldoConhecido(int company, int branch, int stocked) const
{
    return saldosLidos_.count({company, stocked, branch}) > 0;
}

void TotaisAdiados::notaSaldo(int company, int branch, int stocked, double fisico, double fiscal,
                              qint64 sequencia)
{
    saldosLidos_[{company, stocked, branch}] = {fisico, fiscal, sequencia};
}

qint64 TotaisAdiados::sequenciaFilial(int company, int branch, int stocked) const
{
    const ChaveFilial key{company, stocked, branch};
    const auto stored = saldosLidos_.find(key);
    qint64 sequence = stored == saldosLidos_.end() ? 0 : stored->second.sequencia;
    if (const auto held = porFilial_.find(key); held != porFilial_.end())
        for (const MudancaFilial &m : held->second)
            sequence += m.movimentos;
    return sequence;
}

void TotaisAdiados::adicionaFilial(int company, int branch, int stocked, double fisico,
                                   double fiscal, qint64 movimentos, const QVariant &quando)
{
    segura({0, ChaveFilial{company, stocked, branch}, {}, {fisico, fiscal, movimentos, quando}});
}

void TotaisAdiados::adicionaHistorico(const QVariantList &linhas)
{
    if (!linhas.isEmpty())
        segura({0, std::nullopt, {}, {}, linhas});
}

const std::pair<int, int> &TotaisAdiados::escalasFilial() const
{
    if (!escalasFilial_) {
        const QString table = QStringLiteral("CE_ESTOQUEFILIAL");
        escalasFilial_ = {contagens_lote::escalaDaColuna(db_, QStringLiteral("ESTOQUE"), table),
                          contagens_lote::escalaDaColuna(db_, QStringLiteral("EST_FISCAL"), table)};
    }
    return *escalasFilial_;
}

std::pair<int, int> TotaisAdiados::escalas() const
{
    if (!escalas_)
        escalas_ = {contagens_lote::escalaDaColuna(db_, QStringLiteral("ESTOQUE")),
                    contagens_lote::escalaDaColuna(db_, QStringLiteral("EST_FISCAL"))};
    return *escalas_;
}

double TotaisAdiados::totalFisico(int company, int product, const QVariant &stored) const
{
    const auto it = porProduto_.constFind(contagens_lote::chave(company, product));
    if (it == porProduto_.constEnd())
        return db::toDouble(stored);
    return contagens_lote::dobra(stored, *it, &Mudanca::fisico, escalas().first);
}

void TotaisAdiados::retemDataCompra(int company, const QList<int> &products, const QDate &date)
{
    if (!date.isValid())
        return;
    for (const int p : products)
        segura({contagens_lote::chave(company, p), std::nullopt, {}, {}, {}, date});
}

void TotaisAdiados::retemMedias(int company, int product, const Medias &medias)
{
    segura({contagens_lote::chave(company, product), std::nullopt, {}, {}, {}, {}, false, medias});
}

const TotaisAdiados::Medias *TotaisAdiados::mediasRetidas(int company, int product) const
{
    const auto it = porMedias_.constFind(contagens_lote::chave(company, product));
    return it == porMedias_.constEnd() ? nullptr : &it->back();
}

void TotaisAdiados::esqueceDatasRetidas(int company, const QList<int> &products)
{
    for (const int p : products)
        segura({contagens_lote::chave(company, p), std::nullopt, {}, {}, {}, {}, true});
}

void TotaisAdiados::defineDataCompra(int company, const QList<int> &products, const QDate &date)
{
    for (const int p : products)
        segura({contagens_lote::chave(company, p), std::nullopt, {}, {}, {},
                date.isValid() ? date : QDate(), false, {}, true});
}

QHash<qint64, TotaisAdiados::DataRetida> TotaisAdiados::datasRetidas() const
{
    QHash<qint64, DataRetida> dates;
    for (const Retido &r : ordem_)
        if (r.esqueceData) {
            dates.remove(r.produto);
        } else if (r.defineData) {
            dates.insert(r.produto, {r.data, true});
        } else if (r.data.isValid()) {
            // A null date set before is earlier than any.
            const auto it = dates.find(r.produto);
            if (it == dates.end())
                dates.insert(r.produto, {r.data, false});
            else if (!it->data.isValid() || it->data < r.data)
                it->data = r.data;
        }
    return dates;
}

bool TotaisAdiados::dataCompraAlcancada(int company, int product, const QDate &date) const
{
    const QDate reached = datasCompra_.value(contagens_lote::chave(company, product));
    return reached.isValid() && date.isValid() && date <= reached;
}

void TotaisAdiados::notaDataCompra(int company, const QList<int> &products, const QDate &date)
{
    // Dates bound as ISO text order as the texts do only within years of four digits.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return;
    for (const int p : products) {
        QDate &reached = datasCompra_[contagens_lote::chave(company, p)];
        if (!reached.isValid() || reached < date)
            reached = date;
    }
}

const QList<QVariantList> *TotaisAdiados::produtosDoCodigo(int company, const QString &code) const
{
    const auto it = porCodigo_.constFind({company, code});
    return it == porCodigo_.constEnd() ? nullptr : &*it;
}

void TotaisAdiados::notaProdutosDoCodigo(int company, const QString &code,
                                         const QList<QVariantList> &rows)
{
    porCodigo_.insert({company, code}, rows);
    for (const QVariantList &r : rows)
        codigoDoProduto_.insert(contagens_lote::chave(company, r[0].toInt()), {company, code});
}

void TotaisAdiados::notaMedias(int company, int product, const QVariant &base, const QVariant &st,
                               const QVariant &icms)
{
    const auto code = codigoDoProduto_.constFind(contagens_lote::chave(company, product));
    if (code == codigoDoProduto_.constEnd())
        return;
    const auto rows = porCodigo_.find(*code);
    if (rows == porCodigo_.end())
        return;
    for (QVariantList &r : *rows)
        if (r[0].toInt() == product) {
            r[2] = base;
            r[3] = st;
            r[4] = icms;
        }
}

const TotaisAdiados::ProdutoTravado *TotaisAdiados::travado(int company, int product) const
{
    const auto it = travados_.constFind(contagens_lote::chave(company, product));
    return it == travados_.constEnd() ? nullptr : &*it;
}

void TotaisAdiados::notaTravado(int company, int product, const ProdutoTravado &travado)
{
    travados_.insert(contagens_lote::chave(company, product), travado);
}

void TotaisAdiados::esqueceProdutos()
{
    porCodigo_.clear();
    codigoDoProduto_.clear();
    travados_.clear();
}

void TotaisAdiados::grava()
{
    using namespace contagens_lote;
    // The rows the transaction's batches locked hold the totals as stored since.
    const QHash<qint64, ProdutoTravado> travados = travados_;
    esqueceDatasCompra();
    esqueceProdutos();
    if (ordem_.empty())
        return;
    const std::pair<int, int> scales = escalas();
    const QHash<qint64, std::vector<Mudanca>> held = std::exchange(porProduto_, {});
    const std::map<ChaveFilial, std::vector<MudancaFilial>> branches = std::exchange(porFilial_, {});
    const std::map<ChaveFilial, SaldoLido> read = std::exchange(saldosLidos_, {});
    QHash<qint64, DataRetida> dates = datasRetidas();
    // Each row's last averages held; those no totals' write takes are written apart.
    QHash<qint64, Medias> averages;
    for (auto it = porMedias_.cbegin(); it != porMedias_.cend(); ++it)
        averages.insert(it.key(), it->back());
    porMedias_.clear();
    // Before anything is written: a savepoint rolled back over a failed write holds them again.
    const size_t firstWritten = escritos_.size();
    escritos_.insert(escritos_.end(), std::make_move_iterator(ordem_.begin()),
                     std::make_move_iterator(ordem_.end()));
    ordem_.clear();
    std::vector<const QVariantList *> history;
    for (size_t i = firstWritten; i < escritos_.size(); ++i)
        if (!escritos_[i].historico.isEmpty())
            history.push_back(&escritos_[i].historico);
    std::map<int, QList<int>> byCompany;
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        byCompany[int(it.key() >> 32)] << int(quint32(it.key()));
    for (auto &byCode : byCompany) {
        const int company = byCode.first;
        QList<int> &codes = byCode.second;
        std::sort(codes.begin(), codes.end());
        emFatias(codes, kProdutosPorLeitura, [&](const QList<int> &slice) {
            const bool locked = std::all_of(slice.begin(), slice.end(), [&](int p) {
                return travados.contains(chave(company, p));
            });
            db::RowSet rows;
            if (locked) {
                for (const int p : slice) {
                    const ProdutoTravado &t = *travados.constFind(chave(company, p));
                    rows.rows.append(QVariantList{p, t.estoque, t.estFiscal});
                }
            } else {
                const db::CompanyKeys k = porChaves(db_, company, slice);
                rows = db::lockedRows(db_,
                                      QStringLiteral("SELECT COD_PROD, ESTOQUE, EST_FISCAL FROM"
                                                     " CE_PRODUTOS WHERE ") +
                                          k.condition + QStringLiteral(" ORDER BY COD_PROD"),
                                      k.values);
            }
            QList<TotalFinal> totals;
            totals.reserve(rows.rows.size());
            for (const QVariantList &r : rows.rows) {
                const auto changes = held.constFind(chave(company, r[0].toInt()));
                if (changes == held.constEnd())
                    continue;
                totals.append(
                    {r[0].toInt(), dobra(r[1], *changes, &Mudanca::fisico, scales.first),
                     dobra(r[2], *changes, &Mudanca::fiscal, scales.second)});
                if (dates.contains(changes.key()))
                    totals.back().data = dates.take(changes.key());
                if (averages.contains(changes.key()))
                    totals.back().medias = averages.take(changes.key());
            }
            if (totals.size() != slice.size())
                throw Error(QStringLiteral("Estoque da empresa %1 não atualizado.").arg(company));
            gravaTotaisFinais(db_, company, totals);
        });
    }
    gravaMediasAParte(db_, averages, dates);
    gravaDatasSemTotais(db_, dates);
    gravaFiliais(branches, read);
    gravaHistoricoRetido(db_, history);
}

void TotaisAdiados::gravaFiliais(const std::map<ChaveFilial, std::vector<MudancaFilial>> &held,
                                 const std::map<ChaveFilial, SaldoLido> &lidos)
{
    using namespace contagens_lote;
    if (held.empty())
        return;
    const std::pair<int, int> &scales = escalasFilial();
    // A branch row takes each change as the upsert did: COALESCE(balance, 0) + change, each
    // kept at the column's scale; the movement number adds the movements, DT_ALTERACAO the last.
    const auto fold = [](double total, const std::vector<MudancaFilial> &changes,
                         double MudancaFilial::*column, int scale) {
        for (const MudancaFilial &c : changes)
            total = db::roundToScale(total + db::roundToScale(c.*column, scale), scale);
        return total;
    };
    for (auto first = held.begin(); first != held.end();) {
        const int company = std::get<0>(first->first);
        auto last = first;
        // Only the rows not read since the last write are read (and locked) here.
        QList<int> stocked, branches;
        qsizetype count = 0;
        while (last != held.end() && std::get<0>(last->first) == company) {
            if (!lidos.count(last->first)) {
                stocked << std::get<1>(last->first);
                branches << std::get<2>(last->first);
            }
            ++count;
            ++last;
        }
        const QHash<qint64, SaldoFilial> stored =
            stocked.isEmpty() ? QHash<qint64, SaldoFilial>()
                              : travaSaldos(db_, company, ordenados(stocked), ordenados(branches));
        QList<SaldoFinal> rows;
        rows.reserve(count);
        for (auto it = first; it != last; ++it) {
            const auto &[c, product, branch] = it->first;
            const auto known = lidos.find(it->first);
            const SaldoFilial before =
                known != lidos.end()
                    ? SaldoFilial{known->second.fisico, known->second.fiscal,
                                  known->second.sequencia}
                    : stored.value(chave(branch, product));
            SaldoFinal r{branch, product,
                         fold(before.fisico, it->second, &MudancaFilial::fisico, scales.first),
                         fold(before.fiscal, it->second, &MudancaFilial::fiscal, scales.second),
                         before.sequencia, it->second.back().quando};
            for (const MudancaFilial &m : it->second)
                r.sequencia += m.movimentos;
            rows << r;
        }
        gravaSaldosFinais(db_, company, rows);
        first = last;
    }
}

void MovimentaContagens(db::Database &db, int company, const QList<ContagemEstoque> &contagens,
                        const QString &user, const QString &tipoBaixa,
                        const std::function<void(qsizetype posted)> &aCadaFatia)
{
    using namespace contagens_lote;
    if (company <= 0)
        throw Error(QStringLiteral("Informe a empresa."));
    const QString kind = tipoBaixaValido(tipoBaixa);
    if (contagens.isEmpty())
        return;
    textoDaColunaMovimento(user, "USUARIO", 30);
    for (const ContagemEstoque &c : contagens) {
        textoDaColunaMovimento(c.unit, "UNID", 5);
        textoDaColunaMovimento(c.history, "HISTORICO", 100);
    }
    const bool physical = kind != QLatin1String("1");
    const bool fiscal = kind != QLatin1String("0");

    db::Transaction tx(db);
    TotaisAdiados::gravaSeHouver(db);
    // The moment as the engine stores it, converted once for every row that carries it.
    const QVariant now = db.dialect().toDbValue(db.serverDateTime());

    QList<int> named, branches;
    for (const ContagemEstoque &c : contagens) {
        named << c.product;
        branches << c.branch;
    }
    Travados t = trava(db, company, named, branches);

    // Each count against the balance the ones before it left, as one movement after another.
    QList<Lancamento> postings;
    postings.reserve(contagens.size());
    for (const ContagemEstoque &c : contagens) {
        Lancamento l;
        l.branch = c.branch;
        l.product = c.product;
        l.stocked = t.stockedOf.value(c.product);
        l.quantidade = ArredondaValor(c.quantity, 3);
        SaldoFilial &s = t.held[chave(l.branch, l.stocked)];
        l.sequencia = ++s.sequencia;
        l.fisico = physical ? ArredondaValor(l.quantidade - s.fisico, 3) : 0;
        l.fiscal = fiscal ? ArredondaValor(l.quantidade - s.fiscal, 3) : 0;
        s.fisico = ArredondaValor(s.fisico + l.fisico, 3);
        s.fiscal = ArredondaValor(s.fiscal + l.fiscal, 3);
        postings << l;
    }

    for (qsizetype first = 0; first < postings.size(); first += kContagensPorEscrita) {
        const qsizetype last = std::min(first + kContagensPorEscrita, postings.size());
        gravaFatia(db, company, now, t.nulos, postings, first, last,
                   [&](qsizetype i, const Lancamento &l) {
                       const ContagemEstoque &c = contagens[i];
                       return QVariantList{l.product,           now,       now,
                                           QStringLiteral("F"), kind,      c.unit,
                                           l.quantidade,        l.fisico,  l.fiscal,
                                           QVariant(),          c.history, user,
                                           QStringLiteral("N")};
                   });
        if (aCadaFatia)
            aCadaFatia(last);
    }
    tx.commit();
}

void MovimentaEstoqueLote(db::Database &db, int company, const QList<MovimentoEstoque> &movimentos,
                          const QString &tipoMovto, const QString &user, const QString &tipoBaixa,
                          UltimaCompraLote *ultimaCompra, TotaisAdiados *adiados)
{
    using namespace contagens_lote;
    if (company <= 0)
        throw Error(QStringLiteral("Informe a empresa."));
    const QString type = tipoMovto.trimmed().toUpper();
    if (type != QLatin1String("E") && type != QLatin1String("S"))
        throw Error(QStringLiteral("Tipo de movimento de estoque inválido: \"%1\".").arg(type));
    const QString batchKind = tipoBaixaValido(tipoBaixa);
    if (movimentos.isEmpty())
        return;
    textoDaColunaMovimento(user, "USUARIO", 30);
    QStringList kinds;
    kinds.reserve(movimentos.size());
    for (const MovimentoEstoque &m : movimentos) {
        kinds << (m.tipoBaixa.trimmed().isEmpty() ? batchKind : tipoBaixaValido(m.tipoBaixa));
        textoDaColunaMovimento(m.unit, "UNID", 5);
        textoDaColunaMovimento(m.history, "HISTORICO", 100);
    }
    const double sign = type == QLatin1String("E") ? 1 : -1;

    db::Transaction tx(db);
    if (!adiados)
        TotaisAdiados::gravaSeHouver(db);
    const QVariant now = db.dialect().toDbValue(db.serverDateTime());
    QList<int> named, branches;
    for (const MovimentoEstoque &m : movimentos) {
        named << m.product;
        branches << m.branch;
    }
    const Travados t = trava(db, company, named, branches, false);
    std::optional<CompraNosTotais> compra;
    // Held totals are written later, so no row is dated with them: the caller dates every one.
    if (ultimaCompra && !adiados) {
        compra.emplace(CompraNosTotais{*ultimaCompra, {}});
        for (const int p : named)
            if (p > 0 && t.stockedOf.value(p) == p)
                compra->proprios.insert(p);
    }

    for (qsizetype first = 0; first < movimentos.size(); first += kContagensPorEscrita) {
        const qsizetype last = std::min(first + kContagensPorEscrita, movimentos.size());
        QList<Lancamento> postings;
        postings.reserve(last - first);
        std::map<std::pair<int, int>, Lancamento> branchSums;
        std::map<int, std::pair<double, double>> companySums;
        for (qsizetype i = first; i < last; ++i) {
            const MovimentoEstoque &m = movimentos[i];
            Lancamento l;
            l.branch = m.branch;
            l.product = m.product;
            l.stocked = t.stockedOf.value(m.product);
            l.quantidade = ArredondaValor(m.quantity, 3);
            l.fisico = kinds[i] != QLatin1String("1") ? sign * l.quantidade : 0;
            l.fiscal = kinds[i] != QLatin1String("0") ? sign * l.quantidade : 0;
            Lancamento &b = branchSums[{l.branch, l.stocked}];
            b.fisico += l.fisico;
            b.fiscal += l.fiscal;
            // The movement's place among the slice's movements of its branch row.
            l.sequencia = ++b.sequencia;
            auto &c = companySums[l.stocked];
            c.first += l.fisico;
            c.second += l.fiscal;
            postings << l;
        }
        const QHash<qint64, qint64> numbers =
            adiados ? numeraRetidos(db, company, now, branchSums, *adiados)
                    : gravaSaldosNumerados(db, company, now, branchSums);
        if (numbers.size() != qsizetype(branchSums.size()))
            throw Error(QStringLiteral("Estoque da filial %1 não atualizado.")
                            .arg(branchSums.begin()->first.first));
        if (adiados)
            retem(*adiados, company, companySums, t.nulos);
        else
            gravaTotais(db, company, companySums, t.nulos, compra ? &*compra : nullptr);
        QVariantList history;
        history.reserve((last - first) * 17);
        for (qsizetype i = first; i < last; ++i) {
            const Lancamento &l = postings[i - first];
            const MovimentoEstoque &m = movimentos[i];
            const qint64 key = chave(l.branch, l.stocked);
            const qint64 sequence =
                numbers.value(key) - branchSums.at({l.branch, l.stocked}).sequencia + l.sequencia;
            const QVariant cost =
                m.cost.isNull() ? QVariant() : QVariant(ArredondaValor(m.cost.toDouble(), 4));
            history << company << l.stocked << l.branch << sequence << l.product << now << now
                    << type << kinds[i] << m.unit << l.quantidade << l.fisico << l.fiscal << cost
                    << m.history << user << QStringLiteral("N");
        }
        if (adiados)
            adiados->adicionaHistorico(history);
        else
            db.write(historicoInsert(last - first), history);
    }
    tx.commit();
}

} // namespace tarvo::stock
