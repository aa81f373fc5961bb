#include "sales/consultas_impressao_pedido.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace tarvo::sales {

logistics::PesosPedido ConsultaPesoPedidoOuNF(db::Database &db, int company, int branch,
                                              const QString &serie, const QString &especie,
                                              int numero)
{
    return logistics::ConsultaPesoLiqEBrutoPorPedidoOuNF(db, company, branch, numero, especie,
                                                         serie.trimmed().toInt());
}

QList<ParcelaTitulo> ConsultaParcelasTitulo(db::Database &db, int company, int branch, bool todas,
                                            const QString &serie, const QString &tipo, int titulo)
{
    QSqlQuery q = db.exec(
        u"SELECT PAR.DT_VECTO, PAR.VR_PAR, PAR.PARCELA FROM CR_TITULO TIT"
        " INNER JOIN CR_PARCELAS PAR ON (PAR.COD_EMP = TIT.COD_EMP AND PAR.COD_DIV = TIT.COD_DIV"
        " AND PAR.TITULO = TIT.TITULO AND PAR.TIPO = TIT.TIPO AND PAR.SERIE = TIT.SERIE)"
        " WHERE TIT.COD_EMP = ? AND TIT.COD_DIV = ? AND TIT.TITULO = ? AND TIT.TIPO = ?"
        " AND TIT.SERIE = ? ORDER BY PAR.DT_VECTO, PAR.PARCELA"_s +
            (todas ? QString() : u" LIMIT 3"_s),
        {company, branch, titulo, tipo.trimmed(), serie.trimmed()});
    QList<ParcelaTitulo> parcelas;
    while (q.next())
        parcelas.append({q.value(0).toDate(), ArredondaValor(q.value(1).toDouble(), 2),
                         q.value(2).toInt()});
    return parcelas;
}

} // namespace tarvo::sales
