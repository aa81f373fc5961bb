#include "logistics/itinerario_cliente.h"

#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/server_clock.h"

#include <QSqlQuery>

namespace tarvo::logistics {

int RetornaFilialItinerarioCliente(db::Database &db, int company, int customer, QString &erro)
{
    erro.clear();
    try {
        const QVariant branch =
            db.scalar(QStringLiteral("SELECT I.COD_DIV FROM LG_ITINERARIO I INNER JOIN TCLIENTES C "
                                     "ON C.COD_EMP = I.COD_EMP AND C.ITNCOD = I.ITNCOD "
                                     "WHERE C.COD_EMP = ? AND C.COD_CLI = ?"),
                      {company, customer});
        return branch.isNull() ? 0 : branch.toInt();
    } catch (const std::exception &e) {
        erro = QStringLiteral("ERRO ao pesquisar filial atribuída ao itinerário do cliente! "
                              "Msg. Original: ") +
               db::originalMessage(e);
        return 0;
    }
}

QDate RetornaDataEntregaItinerarioCliente(db::Database &db, int company, int customer)
{
    const QDate hoje = db::DataServidor(db).date();
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT I.SEGUNDA, I.TERCA, I.QUARTA, I.QUINTA, I.SEXTA, I.SABADO, "
                               "I.DOMINGO FROM LG_ITINERARIO I INNER JOIN TCLIENTES C "
                               "ON C.COD_EMP = I.COD_EMP AND C.ITNCOD = I.ITNCOD "
                               "WHERE C.COD_EMP = ? AND C.COD_CLI = ?"),
                {company, customer});
    if (q.next()) {
        for (int dias = 1; dias <= 7; ++dias) {
            const QDate d = hoje.addDays(dias);
            // Qt: 1 Monday … 7 Sunday, the order of the columns.
            if (q.value(d.dayOfWeek() - 1).toString().trimmed() == QLatin1String("S"))
                return d;
        }
    }
    return hoje.addDays(1);
}

} // namespace tarvo::logistics
