#include "payables/payables_routines.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"

namespace tarvo::payables {

namespace {

using T = QMetaType::Type;

int requiredInteger(db::RoutineContext &call, const QString &parameter)
{
    bool ok = false;
    const int value = call.param(parameter).toString().trimmed().toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("Parâmetro %1 inválido.").arg(parameter));
    return value;
}

QString requiredType(db::RoutineContext &call)
{
    const QString type = call.param(QStringLiteral("@PTIPO")).toString().trimmed();
    if (type.isEmpty())
        throw Error(QStringLiteral("Parâmetro @PTIPO inválido."));
    return type;
}

void insertCancelledTitle(db::RoutineContext &call)
{
    const int company = requiredInteger(call, QStringLiteral("@PCOD_EMP"));
    const int branch = requiredInteger(call, QStringLiteral("@PCOD_DIV"));
    const int title = requiredInteger(call, QStringLiteral("@PTITULO"));
    const int seq = requiredInteger(call, QStringLiteral("@PSEQ"));
    const QString type = requiredType(call);
    const QString user = call.param(QStringLiteral("@PUSUARIO")).toString().left(20);
    const QString reason = call.param(QStringLiteral("@PMOTIVO")).toString().left(80);
    db::Database &db = call.db();
    const QSqlQuery q = db.exec(
        QStringLiteral(
            "INSERT INTO CP_TITULOS_EXC (COD_EMP, SEQ, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
            " DT_EMISSAO, VR_TOTAL, OBS, FLAG, DOC, ESPECIE, SERIE, COD_DIV_EXC, USUARIO_EXC,"
            " MOTIVO_EXC, DT_EXC)"
            " SELECT COD_EMP, ?, COD_FORN, TITULO, TIPO_TITULO, COD_DIV, DT_EMISSAO, VR_TOTAL,"
            " OBS, FLAG, DOC, ESPECIE, SERIE, ?, ?, ?, ?"
            " FROM CP_TITULOS WHERE COD_EMP = ? AND TITULO = ? AND TIPO_TITULO = ?"),
        {seq, branch, user, reason, db.serverDateTime(), company, title, type});
    if (q.numRowsAffected() <= 0)
        throw Error(QStringLiteral("Título %1 (%2) não encontrado.").arg(title).arg(type));
}

void insertCancelledInstalments(db::RoutineContext &call)
{
    const int company = requiredInteger(call, QStringLiteral("@PCOD_EMP"));
    const int title = requiredInteger(call, QStringLiteral("@PTITULO"));
    const int seq = requiredInteger(call, QStringLiteral("@PSEQ"));
    const QString type = requiredType(call);
    call.db().exec(
        QStringLiteral(
            "INSERT INTO CP_PARCELAS_EXC (COD_EMPR, SEQ, COD_FORN, COD_TITULO, TIPO, PARCELA,"
            " VR_PARCELA, DT_VENCTO, DT_PAGTO, VR_PAGO)"
            " SELECT P.COD_EMPR, ?, P.COD_FORN, P.COD_TITULO, P.TIPO, P.PARCELA, P.VR_PARCELA,"
            " P.DT_VENCTO, P.DT_PAGTO, P.VR_PAGO"
            " FROM CP_PARCELAS P"
            " WHERE P.COD_EMPR = ? AND P.COD_TITULO = ? AND P.TIPO = ?"
            " AND P.COD_FORN IN (SELECT E.COD_FORN FROM CP_TITULOS_EXC E"
            " WHERE E.COD_EMP = ? AND E.SEQ = ? AND E.TITULO = ?)"),
        {seq, company, title, type, company, seq, title});
}

} // namespace

void registerPayablesRoutines()
{
    db::registerRoutine({QStringLiteral("SP_ERP_INSERE_TITULO_EXC_CP"),
                         {{QStringLiteral("@PCOD_EMP"), T::Int},
                          {QStringLiteral("@PCOD_DIV"), T::Int},
                          {QStringLiteral("@PTITULO"), T::Int},
                          {QStringLiteral("@PSEQ"), T::Int},
                          {QStringLiteral("@PTIPO"), T::QString},
                          {QStringLiteral("@PUSUARIO"), T::QString},
                          {QStringLiteral("@PMOTIVO"), T::QString}},
                         insertCancelledTitle});
    db::registerRoutine({QStringLiteral("SP_ERP_INSERE_PARCELA_EXC_CP"),
                         {{QStringLiteral("@PCOD_EMP"), T::Int},
                          {QStringLiteral("@PTITULO"), T::Int},
                          {QStringLiteral("@PSEQ"), T::Int},
                          {QStringLiteral("@PTIPO"), T::QString}},
                         insertCancelledInstalments});
}

} // namespace tarvo::payables
