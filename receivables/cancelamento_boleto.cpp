#include "receivables/cancelamento_boleto.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

int nossoNumeroDe(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok || n <= 0)
        throw Error(u"Nosso número inválido: %1."_s.arg(texto));
    return n;
}

} // namespace

void SP_ERP_CANCELAOCOREG(db::Database &db, int NossoNumero, int Empresa)
{
    if (NossoNumero <= 0)
        throw Error(u"Nosso número inválido: %1."_s.arg(NossoNumero));
    const int nosso = NossoNumero;
    db::Transaction tx(db);
    const QVariant empresa = Empresa;
    db.write(u"UPDATE CB_BOLETOCOBRANCA SET OCO_REG = NULL WHERE COD_EMP = ? AND"
             " NOSSONUMERO = ?"_s,
             {empresa, nosso});
    db.write(u"UPDATE CR_PARCELAS SET OCO_REG = NULL, DT_OCO_REG = NULL WHERE COD_EMP = ? AND"
             " BOLID = ?"_s,
             {empresa, nosso});
    tx.commit();
}

void SP_ERP_CANCELARBOLETO(db::Database &db, const SP_ERP_CANCELARBOLETO_Args &args)
{
    const int nosso = nossoNumeroDe(args.PNOSSONUMERO);
    const int empresa = args.PCOD_EMP ? *args.PCOD_EMP : db::currentCompany();
    db::Transaction tx(db);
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
             {args.PDATA_CANCEL, args.PUSUARIO_CANCEL.left(30),
              args.PMOTIVO_CANCEL.trimmed().left(40), empresa, nosso});
    db.write(u"UPDATE CR_PARCELAS SET BOLID = NULL WHERE COD_EMP = ? AND BOLID = ?"_s,
             {empresa, nosso});
    tx.commit();
}

} // namespace tarvo::receivables
