#include "sales/pedidos_gestao.h"

#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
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

} // namespace

db::RowSet SP_ERP_CONS_PEDIDOS_GESTAO(db::Database &db, const SP_ERP_CONS_PEDIDOS_GESTAO_Args &args)
{
    QString sql = u"SELECT P.COD_DIV, P.COD_PED, P.COD_CLI, C.NOME_FANTASIA, C.RAZAO_SOCIAL,"
                  " P.DATA, P.DT_ENTREGA FROM PV_PEDIDO P"
                  " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
                  " WHERE P.COD_EMP = ?"_s;
    QVariantList params{args.PCOD_EMP};
    if (!args.PCOD_CLI.trimmed().isEmpty()) {
        sql += u" AND P.COD_CLI = ?"_s;
        params << args.PCOD_CLI.trimmed().toInt();
    }
    if (args.PCOD_PROD) {
        sql += u" AND EXISTS (SELECT 1 FROM PV_PED_ITEM I WHERE I.COD_EMP = P.COD_EMP AND"
               " I.COD_PED = P.COD_PED AND I.COD_PROD = ?)"_s;
        params << QString::number(*args.PCOD_PROD);
    }
    // The end date takes its whole day.
    const auto periodo = [&](const char *column, const QString &ini, const QString &fim) {
        const QVariant de = dateOrNull(ini);
        const QVariant ate = dateOrNull(fim);
        if (!de.isNull()) {
            sql += u" AND P.%1 >= ?"_s.arg(QLatin1String(column));
            params << QDateTime(de.toDate(), QTime(0, 0));
        }
        if (!ate.isNull()) {
            sql += u" AND P.%1 < ?"_s.arg(QLatin1String(column));
            params << QDateTime(ate.toDate().addDays(1), QTime(0, 0));
        }
    };
    periodo("DATA", args.PDT_EMI_INI, args.PDT_EMI_FIM);
    periodo("DT_ENTREGA", args.PDT_ENT_INI, args.PDT_ENT_FIM);
    if (args.PCOD_VEND != 0) {
        sql += u" AND P.COD_VEND = ?"_s;
        params << args.PCOD_VEND;
    }
    sql += u" ORDER BY P.DATA DESC, P.COD_PED DESC"_s;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

db::RowSet ConsultaPedidosGestao(db::Database &db, int company, const FiltroPedidosGestao &f)
{
    SP_ERP_CONS_PEDIDOS_GESTAO_Args args;
    args.PCOD_EMP = company;
    args.PCOD_CLI = f.codCli.trimmed();
    if (!f.codProd.isNull())
        args.PCOD_PROD = f.codProd.toInt();
    const QString ini = f.inicio.toString(u"yyyy-MM-dd"_s);
    const QString fim = f.fim.toString(u"yyyy-MM-dd"_s);
    args.PDT_EMI_INI = f.porEmissao ? ini : QString();
    args.PDT_EMI_FIM = f.porEmissao ? fim : QString();
    args.PDT_ENT_INI = f.porEmissao ? QString() : ini;
    args.PDT_ENT_FIM = f.porEmissao ? QString() : fim;
    args.PCOD_VEND = f.codVend;
    return SP_ERP_CONS_PEDIDOS_GESTAO(db, args);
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
