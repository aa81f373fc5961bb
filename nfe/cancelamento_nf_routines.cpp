#include "nfe/cancelamento_nf_routines.h"

#include "framework/db/database.h"
#include "framework/db/routines.h"

#include <QDateTime>
#include <QSqlQuery>

namespace tarvo::nfe {

namespace {

void cancelNF(db::RoutineContext &c)
{
    db::Database &db = c.db();
    const QVariantList chave{c.param(QStringLiteral("@PCOD_EMP")),
                             c.param(QStringLiteral("@PCOD_FIL")), c.param(QStringLiteral("@PNF")),
                             c.param(QStringLiteral("@PSERIE")).toString().trimmed()};
    db.exec(QStringLiteral("UPDATE NF_LANC SET FLAG = 'C', USER_CANC = ?, DT_CANC = ?,"
                           " HR_CANC = ? WHERE COD_EMP = ? AND COD_DIV = ? AND NF = ? AND"
                           " TRIM(SERIE) = ?"),
            QVariantList{c.param(QStringLiteral("@PUSER_CANC")).toString().left(30),
                         c.param(QStringLiteral("@DT_CANC")),
                         c.param(QStringLiteral("@HR_CANC")).toString().left(5)} +
                chave);
    c.setOutput(QStringLiteral("@RCOD_LANC"),
                db.scalar(QStringLiteral("SELECT COD_LANC FROM NF_LANC WHERE COD_EMP = ? AND"
                                         " COD_DIV = ? AND NF = ? AND TRIM(SERIE) = ?"),
                          chave)
                    .toInt());
}

void pedidosDaNota(db::RoutineContext &c)
{
    QSqlQuery q =
        c.db().exec(QStringLiteral("SELECT COD_PED FROM NF_PEDIDO WHERE COD_EMP = ? AND"
                                   " COD_DIV = ? AND COD_LANC = ? ORDER BY COD_PED"),
                    {c.param(QStringLiteral("@PCOD_EMP")), c.param(QStringLiteral("@PCOD_DIV")),
                     c.param(QStringLiteral("@PCOD_LANC"))});
    c.addResultSet(db::RowSet::fromQuery(q));
}

void estornoDenegada(db::RoutineContext &c)
{
    c.db().exec(QStringLiteral("UPDATE NF_LANC SET DENEGADA_ESTORNO = 'S', DENEGADA_USUARIO = ?,"
                               " DENEGADA_DATA = ? WHERE COD_EMP = ? AND COD_DIV = ? AND"
                               " COD_LANC = ?"),
                {c.param(QStringLiteral("@PUSUARIO")).toString().left(30),
                 c.param(QStringLiteral("@PDATA")), c.param(QStringLiteral("@PCOD_EMP")),
                 c.param(QStringLiteral("@PCOD_DIV")), c.param(QStringLiteral("@PCOD_LANC"))});
}

} // namespace

void registerCancelamentoNFRoutines()
{
    using P = db::RoutineParameter;
    db::registerRoutine(
        {QStringLiteral("SP_ERP_CancelNF"),
         {P{QStringLiteral("@pCOD_FIL"), QMetaType::Int},
          P{QStringLiteral("@pCOD_EMP"), QMetaType::Int}, P{QStringLiteral("@pNF"), QMetaType::Int},
          P{QStringLiteral("@pSERIE"), QMetaType::QString},
          P{QStringLiteral("@PUSER_CANC"), QMetaType::QString},
          P{QStringLiteral("@HR_CANC"), QMetaType::QString},
          P{QStringLiteral("@DT_CANC"), QMetaType::QDateTime},
          P{QStringLiteral("@rCOD_LANC"), QMetaType::Int, true}},
         cancelNF});
    db::registerRoutine({QStringLiteral("SP_ERP_CONSNFPEDIDOCANCEL"),
                         {P{QStringLiteral("@PCOD_EMP"), QMetaType::Int},
                          P{QStringLiteral("@PCOD_LANC"), QMetaType::Int},
                          P{QStringLiteral("@PCOD_DIV"), QMetaType::Int}},
                         pedidosDaNota});
    db::registerRoutine({QStringLiteral("SP_ERP_ESTORNO_NFE_DENEGADA"),
                         {P{QStringLiteral("@PCOD_EMP"), QMetaType::Int},
                          P{QStringLiteral("@PCOD_DIV"), QMetaType::Int},
                          P{QStringLiteral("@PCOD_LANC"), QMetaType::Int},
                          P{QStringLiteral("@PUSUARIO"), QMetaType::QString},
                          P{QStringLiteral("@PDATA"), QMetaType::QDateTime}},
                         estornoDenegada});
}

} // namespace tarvo::nfe
