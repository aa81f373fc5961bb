#include "collection/parametros_boleto.h"

#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::collection {

namespace {

using namespace Qt::StringLiterals;

ItensLookup itens(db::Database &db, const QString &sql, const QVariantList &params)
{
    ItensLookup out;
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        out.append({q.value(0), q.value(1).toString()});
    return out;
}

} // namespace

bool ExisteParametroBoleto(db::Database &db, int company, const ChaveParametroBoleto &chave,
                           const std::optional<ChaveParametroBoleto> &propria)
{
    QString sql = u"SELECT COUNT(*) FROM TCPG_COBRANCA WHERE COD_EMP = ? AND COD_FIL = ?"
                  " AND COD_PAGTO = ? AND TIPO = ?"_s;
    QVariantList params{company, chave.codFil, chave.codPagto, chave.tipo};
    if (propria) {
        sql += u" AND NOT (COD_FIL = ? AND COD_PAGTO = ? AND TIPO = ?)"_s;
        params << propria->codFil << propria->codPagto << propria->tipo;
    }
    return db.scalar(sql, params).toInt() > 0;
}

ItensLookup CondicoesPagtoParametro(db::Database &db, int company)
{
    return itens(db,
                 u"SELECT COD_PAGTO, DESCRICAO FROM TCPG WHERE COD_EMP = ?"
                 " ORDER BY DESCRICAO, COD_PAGTO"_s,
                 {company});
}

ItensLookup FiliaisParametro(db::Database &db, int company)
{
    ItensLookup out = itens(db,
                            u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                            " ORDER BY COD_DIV"_s,
                            {company});
    for (auto &[codigo, nome] : out)
        nome = u"%1 - %2"_s.arg(codigo.toInt(), 3, 10, QChar(u'0')).arg(nome);
    return out;
}

ItensLookup BancosParametro(db::Database &db, int company, const QString &comCarteira)
{
    if (comCarteira.trimmed().isEmpty())
        return itens(db,
                     u"SELECT COD_BAN, NOME FROM CB_BANCOB WHERE COD_EMP = ?"
                     " ORDER BY NOME, COD_BAN"_s,
                     {company});
    return itens(db,
                 u"SELECT B.COD_BAN, B.NOME FROM CB_BANCOB B WHERE B.COD_EMP = ? AND EXISTS"
                 " (SELECT 1 FROM CB_CARCOB W WHERE W.COD_EMP = B.COD_EMP"
                 " AND W.COD_BAN = B.COD_BAN AND W.COD_CAR = ?) ORDER BY B.NOME, B.COD_BAN"_s,
                 {company, comCarteira.trimmed()});
}

ItensLookup CarteirasParametro(db::Database &db, int company, const QString &doBanco)
{
    const QString select =
        u"SELECT W.COD_CAR, W.DESCRICAO || ' - ' || COALESCE(B.NOME, '') FROM CB_CARCOB W"
        " LEFT JOIN CB_BANCOB B ON B.COD_EMP = W.COD_EMP AND B.COD_BAN = W.COD_BAN"
        " WHERE W.COD_EMP = ?"_s;
    const QString ordem = u" ORDER BY W.DESCRICAO, W.COD_CAR"_s;
    if (doBanco.trimmed().isEmpty())
        return itens(db, select + ordem, {company});
    return itens(db, select + u" AND W.COD_BAN = ?"_s + ordem, {company, doBanco.trimmed()});
}

} // namespace tarvo::collection
