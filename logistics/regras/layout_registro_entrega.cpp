#include "logistics/regras/layout_registro_entrega.h"

#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

LayoutRegistroEntrega LeLayoutRegistroEntrega(db::Database &db, int company, int divisao,
                                              int codigo)
{
    QSqlQuery q = db.exec(u"SELECT NOME_LAYOUT, TEMPLATE, DESCRICAO1, DESCRICAO2, DESCRICAO3"
                          " FROM LG_LAYOUT_REG_ENTREGAS"
                          " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LAYOUT = ?"_s,
                          {company, divisao, codigo});
    LayoutRegistroEntrega l;
    if (!q.next())
        return l;
    l.company = company;
    l.divisao = divisao;
    l.codigo = codigo;
    l.nome = q.value(0).toString();
    l.modelo = q.value(1).toByteArray();
    l.titulo1 = q.value(2).toString();
    l.titulo2 = q.value(3).toString();
    l.titulo3 = q.value(4).toString();
    return l;
}

LayoutRegistroEntrega CopiaLayoutRegistroEntrega(const LayoutRegistroEntrega &origem)
{
    LayoutRegistroEntrega copia = origem;
    copia.divisao = 0;
    copia.codigo = 0;
    copia.nome = u"CÓPIA DE FILIAL %1 LAYOUT %2"_s.arg(origem.divisao).arg(origem.codigo);
    return copia;
}

void ExcluiLayoutRegistroEntrega(db::Database &db, int company, int divisao, int codigo)
{
    db::Transaction tx(db);
    const QVariantList chave{company, divisao, codigo};
    db.exec(u"DELETE FROM LG_LAYOUT_REG_ENTREGAS_ITENS"
            " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LAYOUT = ?"_s,
            chave);
    db.exec(u"DELETE FROM LG_LAYOUT_REG_ENTREGAS"
            " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LAYOUT = ?"_s,
            chave);
    tx.commit();
}

} // namespace tarvo::logistics
