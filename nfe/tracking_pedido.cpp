/*
 * Looks up whether a sales order takes part in an e-commerce integration and stores its tracking
 * code through stored procedures. The plain SELECT lookups catch their own errors and show a
 * message, while the functions that run procedures let exceptions reach the caller. The integrator
 * found by VerificaSolicitacaoTracking is the value GravaTrackingIntegrador takes. Nothing is kept
 * between calls; results leave by return value or reference parameter.
 */
#include "nfe/tracking_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/schema.h"

namespace tarvo::nfe {

namespace {

void mostraFalha(const char *texto, const std::exception &e)
{
    MensagemSistema(QString::fromUtf8(texto) + QStringLiteral("\rMsg.Original: ") + errorMessage(e),
                    QStringLiteral("E"));
}

} // namespace

bool IntegracaoUnileverAtiva(db::Database &db, int empresa)
{
    // This test comes before the query, so an undeclared table gives a quiet false instead of an
    // error message.
    if (!db::findTable(QStringLiteral("INFRACOMMERCE_PARAM_UNILEVER")))
        return false;
    try {
        const QVariant ativa = db.scalar(QStringLiteral("SELECT INTEGRACAO_ATIVA FROM "
                                                        "INFRACOMMERCE_PARAM_UNILEVER "
                                                        "WHERE COD_EMP = ?"),
                                         {empresa});
        // The comparison is exact after trimming: "S " counts as active, while "s" and a null
        // value, which becomes an empty string, do not.
        return ativa.toString().trimmed() == QLatin1String("S");
    } catch (const std::exception &e) {
        mostraFalha("Erro ao pesquisar Status de Integração Unilever!", e);
        return false;
    }
}

bool ExistePedidoInfracommerce(db::Database &db, int empresa, int pedido)
{
    if (!db::findTable(QStringLiteral("INFRACOMMERCE_PEDIDO")))
        return false;
    try {
        // The query selects the constant 1, so a null result can only mean that no row matched.
        return !db.scalar(QStringLiteral("SELECT 1 FROM INFRACOMMERCE_PEDIDO "
                                         "WHERE COD_EMP = ? AND COD_PED = ?"),
                          {empresa, pedido})
                    .isNull();
    } catch (const std::exception &e) {
        mostraFalha("Erro ao pesquisar pedido Infracommerce!", e);
        return false;
    }
}

void GravaPedidoTracking(db::Database &db, int empresa, int pedido, int codTracking)
{
    db::StoredProc proc(db, QStringLiteral("PRC_ERP_GRAVA_PED_TRACKING"));
    proc.setParam(QStringLiteral("@PCOD_EMP"), empresa);
    proc.setParam(QStringLiteral("@PCOD_PED"), pedido);
    proc.setParam(QStringLiteral("@PCOD_TRACKING"), codTracking);
    proc.ExecProc();
}

void PedidoPossuiIntegrador(db::Database &db, int empresa, int pedido, QString &flag)
{
    try {
        // The assignment happens after the query succeeds, so on failure the caller's `flag` keeps
        // its earlier value.
        flag = db.scalar(QStringLiteral("SELECT PEDIDO_INTEGRADOR FROM PV_PEDIDO "
                                        "WHERE COD_EMP = ? AND COD_PED = ?"),
                         {empresa, pedido})
                   .toString()
                   .trimmed();
    } catch (const std::exception &e) {
        mostraFalha("Erro ao consultar se o pedido possuí solicitação de integrador!", e);
    }
}

bool VerificaSolicitacaoTracking(db::Database &db, int empresa, int pedido, QString &integrador)
{
    if (!db::findRoutine(QStringLiteral("PRC_INTEGRADORES_SOLICITA_TRCK")))
        return false;
    db::StoredProc proc(db, QStringLiteral("PRC_INTEGRADORES_SOLICITA_TRCK"));
    proc.setParam(QStringLiteral("@PCOD_EMP"), empresa);
    proc.setParam(QStringLiteral("@PCOD_PED"), pedido);
    const db::RowSet rows = proc.Open();
    if (rows.isEmpty())
        return false;
    // The first row alone is read, and `integrador` is filled whatever the answer: a row with "X "
    // and "N" leaves "X" in it and returns false. With no rows it is left unchanged.
    integrador = rows.value(0, QStringLiteral("Integrador")).toString().trimmed();
    return rows.value(0, QStringLiteral("SolicitaTrck")).toString().trimmed() == QLatin1String("S");
}

void GravaTrackingIntegrador(db::Database &db, int empresa, int pedido, const QString &integrador,
                             int codTracking)
{
    db::StoredProc proc(db, QStringLiteral("PRC_INTEGRADORES_GRAVA_TRCK"));
    proc.setParam(QStringLiteral("@PCOD_EMP"), empresa);
    proc.setParam(QStringLiteral("@PCOD_PED"), pedido);
    proc.setParam(QStringLiteral("@PCOD_TRACKING"), codTracking);
    // This state and the type below are fixed for each call; the caller chooses only the order,
    // the integrator and the code.
    proc.setParam(QStringLiteral("@PINTEGRADO"), QStringLiteral("N"));
    proc.setParam(QStringLiteral("@PCOD_INTEGRADOR"), integrador);
    proc.setParam(QStringLiteral("@PTIPO"), QStringLiteral("I"));
    proc.ExecProc();
}

} // namespace tarvo::nfe
