#include "framework/app/usage_log.h"

#include "framework/core/environment.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/db/ry_application_context.h"

#include <QTime>

namespace tarvo::app {

void SP_ERP_AUDITORIA_USUARIOS(db::Database &db, const SP_ERP_AUDITORIA_USUARIOS_Args &args)
{
    db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO TAUDITORIA_USUARIOS"
                           " (COD_EMP, USUARIO, DATA, HORA, ROTINA, ESTACAO)"
                           " VALUES (?, ?, ?, ?, ?, ?)"),
            {args.PCOD_EMP, args.PUSUARIO.left(30), db.serverDateTime(), args.PHORA.left(8),
             args.PROTINA.left(200), args.PESTACAO.left(30)});
    tx.commit();
}

void GravaAuditoriaRotina(const QString &user, const QString &routine)
{
    GravaAuditoriaRotina(db::TRyApplicationContext::ADOConnection(), user, routine);
}

void GravaAuditoriaRotina(db::Database &db, const QString &user, const QString &routine)
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    SP_ERP_AUDITORIA_USUARIOS(
        db, {.PCOD_EMP = company.companyCode,
             .PUSUARIO = user,
             .PHORA = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
             .PROTINA = routine,
             .PESTACAO = NomeComputador()});
}

} // namespace tarvo::app
