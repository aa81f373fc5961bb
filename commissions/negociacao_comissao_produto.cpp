/*
 * Answers calls to SP_ERP_CONSNEGOCCMS_VDRPRO with one parameterised query; the registration ties
 * the routine's parameter list to the function that reads the inputs and fills the output.
 */
#include "commissions/negociacao_comissao_produto.h"

#include "framework/db/database.h"
#include "framework/db/routines.h"

namespace tarvo::commissions {

namespace {

void consultaNegociacao(db::RoutineContext &call)
{
    const QVariant valor = call.db().scalar(
        QStringLiteral("SELECT VR_CMSPORUND FROM VD_NEGOCCMS_VDRPRO WHERE COD_EMP = ? AND"
                       " COD_VEND = ? AND COD_PROD = ? AND ATIVO = 'S'"),
        {call.param(QStringLiteral("@PCOD_EMP")).toInt(),
         call.param(QStringLiteral("@PCOD_VEND")).toInt(),
         call.param(QStringLiteral("@PCOD_PROD")).toInt()});
    // Null stays apart from 0: a stored 0 comes back as 0.0, while a missing row or a null
    // VR_CMSPORUND gives null.
    call.setOutput(QStringLiteral("@PVR_CMSPROUND"),
                   valor.isNull() ? QVariant() : QVariant(valor.toDouble()));
}

} // namespace

void registerNegociacaoComissaoProdutoRoutines()
{
    // These names must match the ones consultaNegociacao reads and sets, including the output's
    // spelling, which differs from the column's.
    db::registerRoutine({QStringLiteral("SP_ERP_CONSNEGOCCMS_VDRPRO"),
                         {{QStringLiteral("@PCOD_EMP"), QMetaType::Int},
                          {QStringLiteral("@PCOD_VEND"), QMetaType::Int},
                          {QStringLiteral("@PCOD_PROD"), QMetaType::Int},
                          {QStringLiteral("@PVR_CMSPROUND"), QMetaType::Double, true}},
                         consultaNegociacao});
}

} // namespace tarvo::commissions
