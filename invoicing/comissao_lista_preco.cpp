#include "invoicing/comissao_lista_preco.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"

#include <QSqlQuery>

namespace tarvo::invoicing {

namespace {

double bandCommission(double unit, double listPrice, double minimum, double low, double high)
{
    if (unit >= listPrice)
        return high;
    if (unit <= minimum)
        return low;
    // minimum < unit < listPrice, so the span is positive.
    return ArredondaValor(low + (high - low) * (unit - minimum) / (listPrice - minimum), 2);
}

} // namespace

db::RowSet PRC_ERP_CONS_COMISSAO_FAIXA_VALOR(db::Database &db, std::optional<int> PCOD_EMP,
                                             int PCOD_PROD, const QString &PCOD_LISTA,
                                             double PVR_UNIT)
{
    const QString list = PCOD_LISTA.trimmed();
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT I.VR_VENDA, I.VLR_MIN, I.COMISSAO_MIN, I.COMISSAO_MAX,"
                       " L.COMISSAO_MIN, L.COMISSAO_MAX FROM VD_LISTAPRECO L INNER JOIN"
                       " VD_LISTAPRECO_ITEM I ON (I.COD_EMP = L.COD_EMP AND"
                       " I.COD_LSTPRC = L.COD_LSTPRC) WHERE L.COD_EMP = ? AND"
                       " L.COD_LSTPRC = ? AND I.COD_PROD = ? AND L.TIPO_COMISSAO = 1"),
        {PCOD_EMP ? *PCOD_EMP : db::currentCompany(), list, PCOD_PROD});
    db::RowSet result;
    result.columns << QStringLiteral("COMISSAO");
    if (q.next()) {
        const double listPrice = ArredondaValor(q.value(0).toDouble(), 4);
        const double minimum =
            q.value(1).isNull() ? listPrice : ArredondaValor(q.value(1).toDouble(), 4);
        const auto commission = [&q](int own, int ofList) {
            return ArredondaValor(
                (q.value(own).isNull() ? q.value(ofList) : q.value(own)).toDouble(), 2);
        };
        const double unit = ArredondaValor(PVR_UNIT, 4);
        result.rows << QVariantList{
            bandCommission(unit, listPrice, minimum, commission(2, 4), commission(3, 5))};
    }
    return result;
}

SP_ERP_GETCOMSOBREVENDAS_Result SP_ERP_GETCOMSOBREVENDAS(db::Database &db,
                                                         const SP_ERP_GETCOMSOBREVENDAS_Args &args)
{
    const int company = args.PCOD_EMP ? *args.PCOD_EMP : db::currentCompany();
    const int product = args.PCOD_PROD;
    const QString list = args.PCOD_LSTPRC.trimmed();
    SP_ERP_GETCOMSOBREVENDAS_Result result;
    if (!list.isEmpty()) {
        const QVariant c = db.scalar(
            QStringLiteral("SELECT I.PER_COMISSAO FROM VD_LISTAPRECO L INNER JOIN"
                           " VD_LISTAPRECO_ITEM I ON (I.COD_EMP = L.COD_EMP AND"
                           " I.COD_LSTPRC = L.COD_LSTPRC) WHERE L.COD_EMP = ? AND"
                           " L.COD_LSTPRC = ? AND I.COD_PROD = ? AND"
                           " COALESCE(L.TIPO_COMISSAO, 0) = 0"),
            {company, list, product});
        if (!c.isNull())
            result.PVLRCOM = ArredondaValor(c.toDouble(), 2);
    }
    if (args.PVALIDA_COMNEGOCESPEC.trimmed() == QLatin1String("S")) {
        const QDate hoje = db::DataServidor(db).date();
        const QVariant n = db.scalar(
            QStringLiteral("SELECT VLR_NEGOC FROM VD_NEGOCPRECO WHERE COD_EMP = ? AND"
                           " COD_CLI = ? AND COD_PROD = ? AND STATUS = 'A' AND"
                           " VLR_NEGOC IS NOT NULL AND (DT_VAL_INI IS NULL OR DT_VAL_INI <= ?)"
                           " AND (DT_VAL_FIM IS NULL OR DT_VAL_FIM >= ?)"
                           " ORDER BY SEQUENCIA DESC LIMIT 1"),
            {company, args.PCOD_CLI, product, hoje, hoje});
        if (!n.isNull())
            result.PVLRUNINEGOC = ArredondaValor(n.toDouble(), 2);
    }
    return result;
}

} // namespace tarvo::invoicing
