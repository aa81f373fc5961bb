#include "logistics/ui/rastreios_recebimento_vendas.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "sales/pedidos_ecommerce.h"
#include "sales/tdm_integradores.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {
constexpr int kEntregue = 4;
}

RastreiosRecebimentoVendas::RastreiosRecebimentoVendas(db::Database &db) : db_(db) {}

void RastreiosRecebimentoVendas::Prepara(int company, int romId)
{
    integradores_.clear();
    QSqlQuery q = db_.exec(u"SELECT DISTINCT V.PEDIDO FROM VW_ERP_IMPROMANEIO V"
                           " JOIN LG_OCORRENCIAROMANEIO O ON O.COD_EMP = V.COD_EMP"
                           " AND O.COD_ORM = V.COD_ORM"
                           " WHERE V.COD_EMP = ? AND V.ROMID = ? AND V.PEDIDO > 0"
                           " AND O.ENTREGUE = 'S'"_s,
                           {company, romId});
    QList<int> pedidos;
    while (q.next())
        pedidos << q.value(0).toInt();
    q.finish();
    sales::Tdm_integradores integradores(db_);
    for (int pedido : pedidos) {
        Integrador i;
        QString flag;
        // Tells the clerk itself when the read fails; the order then has no integrator.
        sales::PedidoPossuiIntegrador(db_, company, pedido, flag);
        if (flag.trimmed() == u"S"_s) {
            try {
                int codigo = 0;
                if (integradores.VerificaSolicitacaoTracking(company, pedido, codigo))
                    i.codigo = codigo;
            } catch (const std::exception &e) {
                i.falha = errorMessage(e);
            }
        }
        integradores_.insert(pedido, i);
    }
}

bool RastreiosRecebimentoVendas::ecommerceAtivo(int company)
{
    return sales::IntegracaoUnileverAtiva(db_, company);
}

int RastreiosRecebimentoVendas::ocorrenciaTracking(int company)
{
    return sales::RetornaOcorrenciaTrackingRomaneio(db_, company);
}

void RastreiosRecebimentoVendas::ecommerce(int company, int order)
{
    sales::GravaPedidoTracking(db_, company, order, kEntregue);
}

void RastreiosRecebimentoVendas::integrador(int company, int order)
{
    const Integrador i = integradores_.value(order);
    if (!i.falha.isEmpty())
        throw Error(i.falha);
    if (i.codigo == 0)
        return;
    sales::Tdm_integradores(db_).GravaTrackingIntegrador(company, order, i.codigo, kEntregue);
}

} // namespace tarvo::logistics
