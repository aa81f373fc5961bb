#pragma once

// Rows of a big table read by the whole keys of rows read before (the orders of a period, then
// their items; the items, then their products). Joined in one statement, PostgreSQL on a
// database never analysed takes each table for a handful of rows, looks the inner one up by
// the company alone through whichever index it leads, and so reads the company's items or
// products again for each outer row; by the keys' list each row is one descent of the key.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QSqlQuery;

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::purchasing {

// Runs `select` ("SELECT ... FROM TABELA X", its columns named through `prefixo`, "X.") with
// " WHERE " and the condition of the company's `codigos` in `coluna` appended, in slices, and
// calls `linha` for each row read. Repeated codes are read once; no codes, no statement.
void LePorChaves(db::Database &db, int empresa, const QString &select, const QString &coluna,
                 const QList<int> &codigos, const std::function<void(const QSqlQuery &)> &linha,
                 const QString &prefixo = QString());

// Runs `select` ("SELECT I.COD_PED, ... FROM CC_PED_ITEM I": the order's number first) for the
// company's lines of the orders `pedidos`, with `condicao` (" AND ...", its `valores`) after
// the orders', and calls `linha` for each line of an order asked for; read by ranges of the
// lines' key (db::forEachRowByKeyRanges), the lines of other orders inside a range left out.
void LeItensDosPedidos(db::Database &db, int empresa, const QString &select,
                       const QList<int> &pedidos,
                       const std::function<void(const QSqlQuery &)> &linha,
                       const QString &condicao = QString(), const QVariantList &valores = {});

// The columns `colunas` ("P.DESCRICAO, P.PESO_LIQ", alias P) of the products the items name,
// by code: an item keeps its product as text, and a text that is no code as the database
// writes one names none (as the items' joins on the product's key read them).
QHash<int, QVariantList> ProdutosDosItens(db::Database &db, int empresa, const QString &colunas,
                                          const QStringList &produtosDosItens,
                                          const QString &juncoes = QString());

// The condition that joins the supplier register, alias F, to the row `linha` (an alias) by the
// row's company and supplier's code. Both companies are expressions on PostgreSQL
// (db::columnLeadingNoIndex): never analysed, the register's indexes led by the company tie with
// its key, and the shallowest was read whole for each row; with the row's company plain, the
// company the statement binds reached the register as a filter of its own, which analysed is
// costed at a row in 200, and the register then drove the join, the rows looked up once per
// supplier. SQLite plans the plain columns by the key.
QString FornecedorDaLinha(const db::Database &db, const QString &linha);

} // namespace tarvo::purchasing
