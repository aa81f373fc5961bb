#include "sales/pedidos_ecommerce.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "integrations/tracking_routines.h"

#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

void mostraFalha(const QString &texto, const std::exception &e)
{
    MensagemSistema(texto + u"\rMsg.Original: "_s + errorMessage(e), u"E"_s);
}

// Runs `read`; a failure shows `texto` with the error and gives `fallback`.
template <typename T, typename Read> T leitura(const QString &texto, T fallback, Read read)
{
    try {
        return read();
    } catch (const std::exception &e) {
        mostraFalha(texto, e);
        return fallback;
    }
}

const QString kErroPedido = u"Erro ao pesquisar pedido Infracommerce!"_s;

} // namespace

bool ExistePedidoInfracommerce(db::Database &db, int company, int order)
{
    return leitura(kErroPedido, false, [&] {
        return !db.scalar(u"SELECT 1 FROM INFRACOMMERCE_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s,
                          {company, order})
                    .isNull();
    });
}

bool PedidoInfracommercePagtoAprovado(db::Database &db, int company, int order)
{
    return leitura(kErroPedido, false, [&] {
        QSqlQuery q = db.exec(u"SELECT TIPO_PGTO, STATUSPGTO FROM INFRACOMMERCE_PEDIDO"
                              " WHERE COD_EMP = ? AND COD_PED = ?"_s,
                              {company, order});
        if (!q.next())
            return false;
        return !q.value(0).toString().contains(u"CRL"_s) &&
               q.value(1).toString().trimmed() == QLatin1String("AP");
    });
}

void GravaPedidoTracking(db::Database &db, int company, int order, int trackingCode)
{
    integrations::PRC_ERP_GRAVA_PED_TRACKING(db, company, order, trackingCode);
}

int RetornaOcorrenciaTrackingRomaneio(db::Database &db, int company)
{
    return leitura(u"Erro ao consultar ocorrência de Tracking de Entrega!"_s, 0, [&] {
        return db.scalar(u"SELECT TRACK_COD_OCO_ROMA FROM INFRACOMMERCE_PARAM_UNILEVER"
                         " WHERE COD_EMP = ?"_s,
                         {company})
            .toInt();
    });
}

bool IntegracaoUnileverAtiva(db::Database &db, int company)
{
    return leitura(u"Erro ao pesquisar Status de Integração Unilever!"_s, false, [&] {
        return db.scalar(u"SELECT INTEGRACAO_ATIVA FROM INFRACOMMERCE_PARAM_UNILEVER"
                         " WHERE COD_EMP = ?"_s,
                         {company})
                   .toString()
                   .trimmed() == QLatin1String("S");
    });
}

void PedidoPossuiIntegrador(db::Database &db, int company, int order, QString &flag)
{
    try {
        QSqlQuery q = db.exec(
            u"SELECT PEDIDO_INTEGRADOR FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s,
            {company, order});
        if (q.next())
            flag = q.value(0).toString();
    } catch (const std::exception &e) {
        mostraFalha(u"Erro ao consultar se o pedido possuí solicitação de integrador!"_s, e);
    }
}

bool PedidoWebPermiteCancelamento(db::Database &db, int company, int order)
{
    // The link is read within the company: an order number of another company never decides.
    return leitura(u"Erro ao verificar se pedido pode ser cancelado!"_s, false, [&] {
        return db.scalar(u"SELECT WEB.PERMITE_CANCELAMENTO FROM PV_PEDIDO_VINC_WEBP VIN"
                         " INNER JOIN WEB_PEDIDO WEB ON WEB.COD_EMP = VIN.COD_EMP AND"
                         " WEB.COD_PEDWEB = VIN.COD_PEDWEB AND"
                         " WEB.ORIGEM_PEDIDO = VIN.ORIGEM_PEDIDO"
                         " WHERE VIN.COD_EMP = ? AND VIN.COD_PED = ?"_s,
                         {company, order})
                   .toString()
                   .trimmed() == QLatin1String("S");
    });
}

bool UtilizaReferenciaClientePrestaShop(db::Database &db, int company)
{
    return leitura(
        u"Erro ao verificar existência de uso de Conta de E-mail em Loja PrestaShop!"_s, false,
        [&] {
            return !db.scalar(u"SELECT 1 FROM B2B_PRESTASHOP_PARAMETROS WHERE COD_EMP = ? AND"
                              " UTILIZA_REFERENCIA_CLIENTE = 'S' AND ATIVO = 'S'"_s,
                              {company})
                        .isNull();
        });
}

bool VerificaContaRepetidaPrestaShop(db::Database &db, int company, int customer, int reference,
                                     int store, QString &clientes)
{
    clientes.clear();
    return leitura(u"Erro ao verificar Conta Repetida de Referência com PrestaShop!"_s, true, [&] {
        QSqlQuery q = db.exec(u"SELECT COD_CLI FROM TCLIENTES_CONTATOS_ADICIONAIS"
                              " WHERE COD_EMP = ? AND ID_REF = ? AND ID_LOJA = ? AND"
                              " COD_CLI <> ? AND LOGIN_PRESTASHOP = 'S' ORDER BY COD_CLI"_s,
                              {company, reference, store, customer});
        bool livre = true;
        while (q.next()) {
            clientes += u"\rCliente "_s + QString::number(q.value(0).toInt());
            livre = false;
        }
        return livre;
    });
}

} // namespace tarvo::sales
