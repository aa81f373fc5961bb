#include "logistics/ui/listas_logistica.h"

#include "framework/app/lookup_lists.h"
#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

ItensLista lista(db::Database &db, const QString &sql, const QVariantList &valores)
{
    ItensLista itens;
    QSqlQuery q = db.exec(sql, valores);
    while (q.next())
        itens.append({q.value(0), q.value(1).toString()});
    return itens;
}

} // namespace

ItensLista ListaFiliais(db::Database &db, int company)
{
    ItensLista itens = lista(
        db, u"SELECT COD_DIV, NOME_FANTASIA FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s,
        {company});
    // Three digits, as every branch list shows them ("012-", never "0012-").
    for (auto &[valor, textoItem] : itens)
        textoItem = u"%1-"_s.arg(valor.toInt(), 3, 10, QLatin1Char('0')) + textoItem;
    return itens;
}

ItensLista ListaFiliaisDoUsuario(db::Database &db, int company, int user)
{
    ItensLista itens;
    for (const app::LookupItem &item :
         app::ComboFiliais(db, app::lookupScope(db, company, user), false))
        itens.append({item.code.toInt(), item.text});
    return itens;
}

ItensLista ListaMotoristas(db::Database &db, int company)
{
    return lista(db, u"SELECT COD_MOT, NOME FROM LG_MOTORISTA WHERE COD_EMP = ? ORDER BY NOME"_s,
                 {company});
}

ItensLista ListaCidades(db::Database &db, int company)
{
    return lista(db,
                 u"SELECT COD_CID, DESCRICAO FROM TCIDADES WHERE COD_EMP = ? ORDER BY DESCRICAO"_s,
                 {company});
}

ItensLista ListaEstados(db::Database &db)
{
    return lista(db, u"SELECT SIGLA, SIGLA FROM T_ESTADOS ORDER BY SIGLA"_s, {});
}

ItensLista ListaRedes(db::Database &db, int company)
{
    return lista(db,
                 u"SELECT CODIGO, DESCRICAO FROM TREDES WHERE COD_EMP = ? ORDER BY DESCRICAO"_s,
                 {company});
}

ItensLista ListaVeiculos(db::Database &db, int company)
{
    return lista(db,
                 u"SELECT COD_VEI, MODELO FROM LG_VEICULO WHERE COD_EMP = ? ORDER BY MODELO"_s,
                 {company});
}

ItensLista ListaEventos(db::Database &db, int company, int codFil)
{
    return lista(db,
                 u"SELECT COD_EVTO, DESCRICAO FROM LG_EVENTO_VEICULO WHERE COD_EMP = ?"
                 " AND (? = 0 OR COD_FIL = ?) ORDER BY DESCRICAO"_s,
                 {company, codFil, codFil});
}

} // namespace tarvo::logistics
