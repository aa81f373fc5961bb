#include "sales/pedidos_gestao.h"

#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/routines.h"
#include "framework/db/row_set.h"

#include <QSqlQuery>

namespace tarvo::sales {

namespace {

using namespace Qt::StringLiterals;

QVariant dateOrNull(const QVariant &v)
{
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return QVariant();
    return QVariant(db::toDate(v));
}

void consultaPedidosGestao(db::RoutineContext &call)
{
    db::Database &db = call.db();
    QString sql = u"SELECT P.COD_DIV, P.COD_PED, P.COD_CLI, C.NOME_FANTASIA, C.RAZAO_SOCIAL,"
                  " P.DATA, P.DT_ENTREGA FROM PV_PEDIDO P"
                  " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
                  " WHERE P.COD_EMP = ?"_s;
    QVariantList params{call.param(u"@PCOD_EMP"_s).toInt()};
    const QVariant cliente = call.param(u"@PCOD_CLI"_s);
    if (!cliente.isNull() && !cliente.toString().trimmed().isEmpty()) {
        sql += u" AND P.COD_CLI = ?"_s;
        params << cliente.toString().trimmed().toInt();
    }
    const QVariant produto = call.param(u"@PCOD_PROD"_s);
    if (!produto.isNull()) {
        sql += u" AND EXISTS (SELECT 1 FROM PV_PED_ITEM I WHERE I.COD_EMP = P.COD_EMP AND"
               " I.COD_PED = P.COD_PED AND I.COD_PROD = ?)"_s;
        params << QString::number(produto.toInt());
    }
    // The end date takes its whole day.
    const auto periodo = [&](const char *column, const QString &ini, const QString &fim) {
        const QVariant de = dateOrNull(call.param(ini));
        const QVariant ate = dateOrNull(call.param(fim));
        if (!de.isNull()) {
            sql += u" AND P.%1 >= ?"_s.arg(QLatin1String(column));
            params << QDateTime(de.toDate(), QTime(0, 0));
        }
        if (!ate.isNull()) {
            sql += u" AND P.%1 < ?"_s.arg(QLatin1String(column));
            params << QDateTime(ate.toDate().addDays(1), QTime(0, 0));
        }
    };
    periodo("DATA", u"@PDT_EMI_INI"_s, u"@PDT_EMI_FIM"_s);
    periodo("DT_ENTREGA", u"@PDT_ENT_INI"_s, u"@PDT_ENT_FIM"_s);
    const QVariant vendedor = call.param(u"@PCOD_VEND"_s);
    if (!vendedor.isNull() && vendedor.toInt() != 0) {
        sql += u" AND P.COD_VEND = ?"_s;
        params << vendedor.toInt();
    }
    sql += u" ORDER BY P.DATA DESC, P.COD_PED DESC"_s;
    QSqlQuery q = db.exec(sql, params);
    call.addResultSet(db::RowSet::fromQuery(q));
}

} // namespace

void registerPedidosGestaoRoutines()
{
    using T = QMetaType::Type;
    db::registerRoutine({u"SP_ERP_CONS_PEDIDOS_GESTAO"_s,
                         {{u"@PCOD_EMP"_s, T::Int},
                          {u"@PCOD_CLI"_s, T::QString},
                          {u"@PCOD_PROD"_s, T::Int},
                          {u"@PDT_EMI_INI"_s, T::QString},
                          {u"@PDT_EMI_FIM"_s, T::QString},
                          {u"@PDT_ENT_INI"_s, T::QString},
                          {u"@PDT_ENT_FIM"_s, T::QString},
                          {u"@PCOD_VEND"_s, T::Int}},
                         consultaPedidosGestao});
}

db::RowSet ConsultaPedidosGestao(db::Database &db, int company, const FiltroPedidosGestao &f)
{
    db::StoredProc sp(db, u"SP_ERP_CONS_PEDIDOS_GESTAO"_s);
    sp.setParam(u"@PCOD_EMP"_s, company);
    sp.setParam(u"@PCOD_CLI"_s,
                f.codCli.trimmed().isEmpty() ? QVariant() : QVariant(f.codCli.trimmed()));
    sp.setParam(u"@PCOD_PROD"_s, f.codProd);
    const QVariant ini = f.inicio.toString(u"yyyy-MM-dd"_s);
    const QVariant fim = f.fim.toString(u"yyyy-MM-dd"_s);
    sp.setParam(u"@PDT_EMI_INI"_s, f.porEmissao ? ini : QVariant());
    sp.setParam(u"@PDT_EMI_FIM"_s, f.porEmissao ? fim : QVariant());
    sp.setParam(u"@PDT_ENT_INI"_s, f.porEmissao ? QVariant() : ini);
    sp.setParam(u"@PDT_ENT_FIM"_s, f.porEmissao ? QVariant() : fim);
    sp.setParam(u"@PCOD_VEND"_s, f.codVend != 0 ? QVariant(f.codVend) : QVariant());
    return sp.Open();
}

std::optional<ClienteEncontrado> BuscaCliente(db::Database &db, int company, int codVend,
                                              const QString &codigo, const QString &fantasia,
                                              const QString &razao)
{
    QString sql = u"SELECT C.COD_CLI, C.NOME_FANTASIA, C.RAZAO_SOCIAL FROM TCLIENTES C"
                  " WHERE C.COD_EMP = ?"_s;
    QVariantList params{company};
    if (!codigo.trimmed().isEmpty()) {
        sql += u" AND C.COD_CLI = ?"_s;
        params << codigo.trimmed().toInt();
    } else {
        if (!fantasia.trimmed().isEmpty()) {
            sql += u" AND UPPER(C.NOME_FANTASIA)"_s + db::likeOperator();
            params << db::likeContains(fantasia.trimmed().toUpper());
        }
        if (!razao.trimmed().isEmpty()) {
            sql += u" AND UPPER(C.RAZAO_SOCIAL)"_s + db::likeOperator();
            params << db::likeContains(razao.trimmed().toUpper());
        }
    }
    if (codVend != 0) {
        sql += u" AND EXISTS (SELECT 1 FROM PV_PEDIDO P WHERE P.COD_EMP = C.COD_EMP AND"
               " P.COD_CLI = C.COD_CLI AND P.COD_VEND = ?)"_s;
        params << codVend;
    }
    sql += u" ORDER BY C.COD_CLI"_s;
    QSqlQuery q = db.exec(sql, params);
    if (!q.next())
        return std::nullopt;
    return ClienteEncontrado{q.value(0).toInt(), q.value(1).toString().trimmed(),
                             q.value(2).toString().trimmed()};
}

std::optional<ProdutoEncontrado> BuscaProduto(db::Database &db, int company,
                                              const QString &codigo, const QString &descricao)
{
    QString sql = u"SELECT FN_CODIGO_PRODUTO(COD_EMP, COD_PROD) AS COD_PROD_EXIBE, DESCRICAO"
                  " FROM CE_PRODUTOS WHERE COD_EMP = ?"_s;
    QVariantList params{company};
    if (!codigo.trimmed().isEmpty()) {
        sql += u" AND FN_CODIGO_PRODUTO(COD_EMP, COD_PROD) = ?"_s;
        params << codigo.trimmed();
    } else {
        sql += u" AND UPPER(DESCRICAO)"_s + db::likeOperator();
        params << db::likeContains(descricao.trimmed().toUpper());
    }
    sql += u" ORDER BY COD_PROD"_s;
    QSqlQuery q = db.exec(sql, params);
    if (!q.next())
        return std::nullopt;
    return ProdutoEncontrado{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
}

} // namespace tarvo::sales
