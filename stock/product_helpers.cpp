#include "stock/product_helpers.h"

#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/server_functions.h"
#include "framework/db/transaction.h"
#include "stock/product_price_formation.h"
#include "stock/tdm_est.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <sqlite3.h>

namespace tarvo::stock {

namespace {

// The display code of a product row, the same expression on both engines.
const QString kDisplayCode =
    QStringLiteral("COALESCE(NULLIF(TRIM(COD_PROD_STRING), ''), CAST(COD_PROD AS TEXT))");

// One value read by a SQLite function body from the connection it runs on; null when the
// statement returns no row.
QVariant sqliteScalar(const QByteArray &sql, const QVariantList &params)
{
    sqlite3 *handle = db::currentSqliteConnection();
    if (!handle)
        throw std::runtime_error("função de produto fora de uma consulta");
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(handle));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params[i];
        if (v.isNull()) {
            sqlite3_bind_null(stmt, i + 1);
        } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
            sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
        } else {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
    QVariant result;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(stmt, 0)) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            result = qlonglong(sqlite3_column_int64(stmt, 0));
            break;
        default:
            result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)),
                                       sqlite3_column_bytes(stmt, 0));
        }
    }
    const QByteArray error =
        rc == SQLITE_ROW || rc == SQLITE_DONE ? QByteArray() : QByteArray(sqlite3_errmsg(handle));
    sqlite3_finalize(stmt);
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
    return result;
}

// An integer argument of a function, or nullopt when it is null or not a whole number.
std::optional<qlonglong> integerArgument(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const qlonglong n = value.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

QVariant cstLookup(db::Database &db, const QString &column, const QString &byColumn,
                   const QString &imposto, const QString &code)
{
    // Column names come from the fixed set the callers below pass.
    return db.scalar(QStringLiteral("SELECT %1 FROM CE_DE_PARA_CST WHERE IMPOSTO = ? AND %2 = ?")
                         .arg(column, byColumn),
                     {imposto, code});
}

bool validaImposto(db::Database &db, const QString &byColumn, const QString &imposto,
                   const QString &code, double valorImposto)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT TRIBUTADA FROM CE_DE_PARA_CST WHERE IMPOSTO = ? AND %1 = ?")
                    .arg(byColumn),
                {imposto, code});
    if (!q.next())
        return true;
    const QString tributada = q.value(0).toString().trimmed();
    if (tributada == QLatin1String("S") && valorImposto == 0.0)
        return false;
    if (tributada == QLatin1String("N") && valorImposto > 0.0)
        return false;
    return true;
}

db::Dataset &productDataset(Tdm_est &est, bool adoProdutos)
{
    return adoProdutos ? est.adodtsProdutos : est.tbProd;
}

} // namespace

QString FormatoCustoReposicao(db::Database &db)
{
    const QVariant decimals =
        db.scalar(QStringLiteral("SELECT QTD_CASAS_DECIM_CUST_REPOS FROM CE_PARAMETRO"));
    switch (decimals.isNull() ? 0 : decimals.toInt()) {
    case 2:
        return QStringLiteral("#,##0.00");
    case 3:
        return QStringLiteral("#,###0.000");
    case 4:
        return QStringLiteral("#,####0.0000");
    default:
        return QStringLiteral("#,#0.0");
    }
}

void registerProductFunctions()
{
    db::ServerFunction display;
    display.name = QStringLiteral("fn_codigo_produto");
    display.argumentCount = 2;
    display.deterministic = false; // reads the product table
    display.sqliteBody = [](const QVariantList &args) -> QVariant {
        const auto company = integerArgument(args.value(0));
        const auto product = integerArgument(args.value(1));
        if (!company || !product)
            return QVariant();
        return sqliteScalar((QStringLiteral("SELECT ") + kDisplayCode +
                             QStringLiteral(" FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"))
                                .toUtf8(),
                            {*company, *product});
    };
    display.postgresDefinition =
        QStringLiteral("CREATE OR REPLACE FUNCTION fn_codigo_produto(p_emp INTEGER, p_prod "
                       "INTEGER) RETURNS TEXT AS $$ SELECT ") +
        kDisplayCode +
        QStringLiteral(" FROM CE_PRODUTOS WHERE COD_EMP = p_emp AND COD_PROD = p_prod "
                       "$$ LANGUAGE SQL STABLE");
    db::registerServerFunction(display);

    db::ServerFunction internal;
    internal.name = QStringLiteral("fn_codigo_produto_string");
    internal.argumentCount = 2;
    internal.deterministic = false;
    internal.sqliteBody = [](const QVariantList &args) -> QVariant {
        const auto company = integerArgument(args.value(0));
        if (!company || args.value(1).isNull())
            return QVariant();
        return sqliteScalar((QStringLiteral("SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ? "
                                            "AND ") +
                             kDisplayCode + QStringLiteral(" = TRIM(?) ORDER BY COD_PROD LIMIT 1"))
                                .toUtf8(),
                            {*company, args.value(1).toString()});
    };
    internal.postgresDefinition =
        QStringLiteral("CREATE OR REPLACE FUNCTION fn_codigo_produto_string(p_emp INTEGER, "
                       "p_codigo TEXT) RETURNS INTEGER AS $$ SELECT COD_PROD FROM CE_PRODUTOS "
                       "WHERE COD_EMP = p_emp AND ") +
        kDisplayCode +
        QStringLiteral(" = TRIM(p_codigo) ORDER BY COD_PROD LIMIT 1 $$ LANGUAGE SQL STABLE");
    db::registerServerFunction(internal);
}

QString RetornaCSTPara(db::Database &db, const QString &imposto, const QString &cstDe)
{
    const QVariant v =
        cstLookup(db, QStringLiteral("CST_PARA"), QStringLiteral("CST_DE"), imposto, cstDe);
    return v.isNull() ? cstDe : v.toString();
}

QString RetornaCSTDe(db::Database &db, const QString &imposto, const QString &cstPara)
{
    const QVariant v =
        cstLookup(db, QStringLiteral("CST_DE"), QStringLiteral("CST_PARA"), imposto, cstPara);
    return v.isNull() ? cstPara : v.toString();
}

bool ValidaImpostoCSTPara(db::Database &db, const QString &imposto, const QString &cstPara,
                          double valorImposto)
{
    return validaImposto(db, QStringLiteral("CST_PARA"), imposto, cstPara, valorImposto);
}

bool ValidaImpostoCSTDe(db::Database &db, const QString &imposto, const QString &cstDe,
                        double valorImposto)
{
    return validaImposto(db, QStringLiteral("CST_DE"), imposto, cstDe, valorImposto);
}

QString RetornaCodigoProdutoExibicao(db::Database &db, int company, int product)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT FN_CODIGO_PRODUTO(?, ?) AS CODIGO_PRODUTO"),
                          {company, product});
    if (!q.next() || q.value(0).isNull())
        return QString::number(product);
    return q.value(0).toString();
}

int RetornaCodigoProdutoInterno(db::Database &db, int company, const QString &displayCode)
{
    if (displayCode.isEmpty())
        return 0;
    QSqlQuery q = db.exec(QStringLiteral("SELECT FN_CODIGO_PRODUTO_STRING(?, ?) AS CODIGO_PRODUTO"),
                          {company, displayCode});
    if (!q.next())
        return 0;
    if (q.value(0).isNull()) {
        bool ok = false;
        const int n = displayCode.trimmed().toInt(&ok);
        return ok ? n : 0;
    }
    return q.value(0).toInt();
}

QString MontaListaProdutosSQL(db::Database &db, int company, const QString &checkList)
{
    // Items split at ';' and line breaks, except inside quotes.
    QStringList items;
    QString current;
    bool quoted = false;
    for (const QChar c : checkList) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted &&
            (c == QLatin1Char(';') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))) {
            items << current;
            current.clear();
            continue;
        }
        current += c;
    }
    items << current;

    QString list = QStringLiteral("(");
    for (QString item : items) {
        while (!item.isEmpty() && item.front().isSpace())
            item.remove(0, 1);
        if (item.isEmpty())
            continue;
        if (list.size() > 1)
            list += QLatin1Char(',');
        const QString code = item.section(QLatin1Char('-'), 0, 0);
        if (item == QLatin1String("000-TODOS"))
            list += QStringLiteral("000");
        else
            list += QString::number(RetornaCodigoProdutoInterno(db, company, code));
    }
    return list + QLatin1Char(')');
}

// One rule for every window that forms a price.
std::optional<double> precoVendaCalculado(int tipo, double vrCompra, double lucro)
{
    return precoVendaProduto(tipo, vrCompra, lucro);
}

std::optional<double> percentualLucroCalculado(int tipo, double vrVenda, double vrCompra)
{
    return percentualLucroProduto(tipo, vrVenda, vrCompra);
}

int tipoCalculoVrVenda(db::Database &db)
{
    return db.scalar(QStringLiteral("SELECT TIPO_CALC_VR_VENDA FROM CE_PARAMETRO")).toInt();
}

void CalculaPrecoVenda(db::Dataset &produto, int tipo)
{
    const auto venda =
        precoVendaCalculado(tipo, produto.FieldByName(QStringLiteral("VR_COMPRA")).AsFloat(),
                            produto.FieldByName(QStringLiteral("LUCRO")).AsFloat());
    if (venda)
        produto.FieldByName(QStringLiteral("VR_VENDA")).SetAsFloat(*venda);
}

void CalculaPercentualLucro(db::Dataset &produto, int tipo)
{
    const auto lucro =
        percentualLucroCalculado(tipo, produto.FieldByName(QStringLiteral("VR_VENDA")).AsFloat(),
                                 produto.FieldByName(QStringLiteral("VR_COMPRA")).AsFloat());
    if (lucro)
        produto.FieldByName(QStringLiteral("LUCRO")).SetAsFloat(*lucro);
}

void CalculaPrecoVenda(Tdm_est &est, bool adoProdutos)
{
    CalculaPrecoVenda(productDataset(est, adoProdutos), tipoCalculoVrVenda(est.Connection()));
}

void CalculaPercentualLucro(Tdm_est &est, bool adoProdutos)
{
    CalculaPercentualLucro(productDataset(est, adoProdutos), tipoCalculoVrVenda(est.Connection()));
}

bool ProdutoPossuiArvore(db::Database &db, int company, int product)
{
    if (product == 0)
        return false;
    return !db.scalar(QStringLiteral("SELECT COD_PROD FROM CE_ARVOREPRODUTOS WHERE COD_EMP = ? "
                                     "AND COD_PROD = ?"),
                      {company, product})
                .isNull();
}

bool DocumentoIntegradoWMS(db::Database &db, const QString &integrationId, const QString &exitFlag)
{
    QString falha;
    const bool integrado = DocumentoIntegradoWMS(db, integrationId, exitFlag, falha);
    if (!falha.isEmpty())
        MensagemSistema(falha, QStringLiteral("E"));
    return integrado;
}

bool DocumentoIntegradoWMS(db::Database &db, const QString &integrationId, const QString &exitFlag,
                           QString &falha)
{
    falha.clear();
    const QString table = exitFlag == QLatin1String("S")
                              ? QStringLiteral("LG_PARCEIROS_WMS_SAIDA")
                              : QStringLiteral("LG_PARCEIROS_WMS_ENTRADA");
    try {
        // A failed read must not spoil the caller's transaction on PostgreSQL.
        std::optional<db::Savepoint> savepoint;
        if (db.inTransaction())
            savepoint.emplace(db);
        QSqlQuery q = db.exec(QStringLiteral("SELECT ID_INTEGRACAO FROM %1 WHERE INTEGRADO = 'S' "
                                             "AND ID_INTEGRACAO = ?")
                                  .arg(table),
                              {integrationId});
        const bool found = q.next();
        if (savepoint)
            savepoint->release();
        return found;
    } catch (const db::DbError &e) {
        falha = QStringLiteral("ERRO ao realizar consulta de retorno WMS do documento de "
                               "ID nº %1, tabela %2\nMsg.Original: %3")
                    .arg(integrationId, table, e.originalMessage());
        return false;
    }
}

} // namespace tarvo::stock
