#include "receivables/tdm_crp.h"

#include "framework/db/database.h"

#include <QDate>

namespace tarvo::receivables {

Tdm_crp::Tdm_crp(db::Database &connection) : adodts_CRParametros(connection), db_(&connection)
{
    adodts_CRParametros.setName(QStringLiteral("adodts_CRParametros"));
    adodts_CRParametros.setSql(QStringLiteral("select * from cr_parametros"));
}

void Tdm_crp::DataModuleCreate()
{
    adodts_CRParametros.Close();
    adodts_CRParametros.Open();
}

QString MontaMensagemBoleto(const QString &templateText, const QString &amountText,
                            const QString &dueDateText)
{
    QString amount = amountText.trimmed();
    amount.remove(QLatin1Char(','));
    amount.replace(QLatin1Char('.'), QLatin1Char(','));

    const QString dueText = dueDateText.trimmed();
    const QDate due = QDate::fromString(dueText, QStringLiteral("MM/dd/yyyy"));
    const QString dueShown = due.isValid() ? due.toString(QStringLiteral("dd/MM/yyyy")) : dueText;

    QString message = templateText;
    message.replace(QStringLiteral("#VALOR"), amount);
    message.replace(QStringLiteral("#DATA"), dueShown);
    return message;
}

QString MontaMensagemBoleto(Tdm_crp &dm, const QString &amountText, const QString &dueDateText)
{
    db::Dataset &param = dm.adodts_CRParametros;
    if (!param.Active())
        param.Open();
    const QString templateText =
        param.IsEmpty() ? QString()
                        : param.FieldByName(QStringLiteral("MSG_INST_CAIXA_DESC_TOTAL")).AsString();
    return MontaMensagemBoleto(templateText, amountText, dueDateText);
}

} // namespace tarvo::receivables
