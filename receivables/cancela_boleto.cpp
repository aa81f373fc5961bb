#include "receivables/cancela_boleto.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"

#include <QSqlQuery>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

int nossoNumeroDe(const db::RoutineContext &call, const QString &name)
{
    bool ok = false;
    const int n = call.param(name).toString().trimmed().toInt(&ok);
    if (!ok || n <= 0)
        throw Error(u"Nosso número inválido: %1."_s.arg(call.param(name).toString()));
    return n;
}

void cancelaOcorrenciaRegistro(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const int nosso = nossoNumeroDe(call, u"@NOSSONUMERO"_s);
    const QVariant empresa = call.param(u"@EMPRESA"_s);
    db.write(u"UPDATE CB_BOLETOCOBRANCA SET OCO_REG = NULL WHERE COD_EMP = ? AND"
             " NOSSONUMERO = ?"_s,
             {empresa, nosso});
    db.write(u"UPDATE CR_PARCELAS SET OCO_REG = NULL, DT_OCO_REG = NULL WHERE COD_EMP = ? AND"
             " BOLID = ?"_s,
             {empresa, nosso});
}

void cancelaBoleto(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const int nosso = nossoNumeroDe(call, u"@PNOSSONUMERO"_s);
    const QVariant e = call.param(u"@PCOD_EMP"_s);
    const int empresa = e.isNull() ? db::currentCompany() : e.toInt();
    QSqlQuery q = db::lockRows(
        db, u"SELECT FLAG FROM CB_BOLETOCOBRANCA WHERE COD_EMP = ? AND NOSSONUMERO = ?"_s,
        {empresa, nosso});
    if (!q.next())
        throw Error(u"Boleto nº %1 não encontrado."_s.arg(nosso));
    if (q.value(0).toString().trimmed() == u"1"_s)
        throw Error(u"Boleto nº %1 está liquidado."_s.arg(nosso));
    q.finish();
    db.write(u"UPDATE CB_BOLETOCOBRANCA SET FLAG = '2', DATA_CANCEL = ?, USUARIO_CANCEL = ?,"
             " MOTIVO_CANCEL = ? WHERE COD_EMP = ? AND NOSSONUMERO = ?"_s,
             {db::toDateTime(call.param(u"@PDATA_CANCEL"_s)),
              call.param(u"@PUSUARIO_CANCEL"_s).toString().left(30),
              call.param(u"@PMOTIVO_CANCEL"_s).toString().trimmed().left(40), empresa, nosso});
    db.write(u"UPDATE CR_PARCELAS SET BOLID = NULL WHERE COD_EMP = ? AND BOLID = ?"_s,
             {empresa, nosso});
}

} // namespace

void registerCancelaBoletoRoutines()
{
    db::registerRoutine({u"SP_ERP_CANCELAOCOREG"_s,
                         {{u"@NossoNumero"_s, QMetaType::Int}, {u"@Empresa"_s, QMetaType::Int}},
                         cancelaOcorrenciaRegistro});
    db::registerRoutine({u"SP_ERP_CANCELARBOLETO"_s,
                         {{u"@PCOD_EMP"_s, QMetaType::Int},
                          {u"@PNOSSONUMERO"_s, QMetaType::QString},
                          {u"@PDATA_CANCEL"_s, QMetaType::QDateTime},
                          {u"@PUSUARIO_CANCEL"_s, QMetaType::QString},
                          {u"@PMOTIVO_CANCEL"_s, QMetaType::QString}},
                         cancelaBoleto});
}

} // namespace tarvo::receivables
