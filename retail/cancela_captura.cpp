/*
 * Lists a company's registers and runs the checks that must pass before a register's day may be
 * cancelled, returning the first refusal met. The text tests come before the query on the closed
 * month, so an incomplete form costs no database access.
 */
#include "retail/cancela_captura.h"

#include "framework/db/database.h"
#include "stock/average_cost_period.h"

#include <QSqlQuery>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

QList<CaixaCancelamento> CaixasCancelamento(db::Database &db, int empresa)
{
    QList<CaixaCancelamento> caixas;
    // COD_CAIXA breaks ties, so registers with equal descriptions keep a steady order.
    QSqlQuery q = db.exec(u"SELECT COD_CAIXA, COD_DIV, DESCRICAO, MODIMPECF FROM PV_CAIXAS "
                          "WHERE COD_EMP = ? ORDER BY DESCRICAO, COD_CAIXA"_s,
                          {empresa});
    while (q.next())
        caixas.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed(),
                       q.value(3).toString().trimmed()});
    return caixas;
}

std::optional<RecusaCancelamentoCaptura>
VerificaCancelamentoCaptura(db::Database &db, int empresa, const QString &dataTexto,
                            const std::optional<CaixaCancelamento> &caixa, const QString &apelido,
                            QDate &dia)
{
    // Without its slashes an untouched date mask is blank, and gets the request for a date instead
    // of the invalid date message.
    QString digitos = dataTexto;
    digitos.remove(u'/');
    if (digitos.trimmed().isEmpty())
        return RecusaCancelamentoCaptura{u"Favor preencher a Data do Movimento"_s, u"I"_s,
                                         u"Data"_s};
    dia = QDate::fromString(dataTexto.trimmed(), u"dd/MM/yyyy"_s);
    if (!dia.isValid())
        return RecusaCancelamentoCaptura{u"'%1' não é uma data válida."_s.arg(dataTexto.trimmed()),
                                         u"E"_s, u"Data"_s};
    if (!caixa)
        return RecusaCancelamentoCaptura{u"Informe o caixa"_s, u"I"_s, u"Caixa"_s};
    // Needs both a valid date and a chosen register, since the closing is looked up for that
    // register's branch.
    if (stock::PeriodoFechadoCustoMedio(db, empresa, caixa->filial, dia.year(), dia.month()))
        return RecusaCancelamentoCaptura{apelido + u", período da captura com status FECHADO!\r"_s +
                                             u"Cancelamento não permitido."_s,
                                         u"E"_s, u"Data"_s};
    return std::nullopt;
}

} // namespace tarvo::retail
