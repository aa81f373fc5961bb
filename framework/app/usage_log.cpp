#include "framework/app/usage_log.h"

#include "framework/core/environment.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/ry_application_context.h"

#include <QTime>

namespace tarvo::app {

namespace {

void auditoriaUsuarios(db::RoutineContext &call)
{
    const auto text = [&](const char *name, int width) {
        return call.param(QLatin1String(name)).toString().left(width);
    };
    call.db().exec(QStringLiteral("INSERT INTO TAUDITORIA_USUARIOS"
                                  " (COD_EMP, USUARIO, DATA, HORA, ROTINA, ESTACAO)"
                                  " VALUES (?, ?, ?, ?, ?, ?)"),
                   {call.param(QStringLiteral("@PCOD_EMP")), text("@PUSUARIO", 30),
                    call.db().serverDateTime(), text("@PHORA", 8), text("@PROTINA", 200),
                    text("@PESTACAO", 30)});
}

} // namespace

void GravaAuditoriaRotina(const QString &user, const QString &routine)
{
    GravaAuditoriaRotina(db::TRyApplicationContext::ADOConnection(), user, routine);
}

void GravaAuditoriaRotina(db::Database &db, const QString &user, const QString &routine)
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    db::StoredProc proc(db, QStringLiteral("SP_ERP_AUDITORIA_USUARIOS"));
    proc.setParam(QStringLiteral("@PCOD_EMP"), company.companyCode);
    proc.setParam(QStringLiteral("@PUSUARIO"), user);
    proc.setParam(QStringLiteral("@PHORA"),
                  QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    proc.setParam(QStringLiteral("@PROTINA"), routine);
    proc.setParam(QStringLiteral("@PESTACAO"), NomeComputador());
    proc.ExecProc();
}

void registerUsageLogRoutines()
{
    using T = QMetaType;
    db::registerRoutine({QStringLiteral("SP_ERP_AUDITORIA_USUARIOS"),
                         {{QStringLiteral("@PCOD_EMP"), T::Int},
                          {QStringLiteral("@PUSUARIO"), T::QString},
                          {QStringLiteral("@PHORA"), T::QString},
                          {QStringLiteral("@PROTINA"), T::QString},
                          {QStringLiteral("@PESTACAO"), T::QString}},
                         auditoriaUsuarios});
}

} // namespace tarvo::app
