/*
 * Writes one instalment row through the connection of the given data module, working out the
 * discount and boleto message first and leaving the transaction to the caller.
 */
#include "receivables/insere_parcela_receber.h"

#include "framework/db/database.h"
#include "receivables/tdm_crp.h"

namespace tarvo::receivables {

void InsereParcelaReceber(Tdm_crp &dm, int company, int title, const QString &titleType,
                          int instalment, double value, const QDate &dueDate,
                          const QString &situation, int branch, double commission,
                          const QVariant &orderDiscount, const QString &series)
{
    // A discount of 0 is neither null nor blank, so it counts as present and still produces a
    // message.
    const bool hasDiscount =
        !orderDiscount.isNull() && !orderDiscount.toString().trimmed().isEmpty();
    // Default QVariants are null and are bound as NULL when there is no discount.
    QVariant discount;
    QVariant message;
    if (hasDiscount) {
        const double amount = orderDiscount.toDouble();
        discount = amount;
        // The message gets text, not numbers: 12.5 due on 5 March 2024 is passed as "12.50" and
        // "03/05/2024", month first.
        message = MontaMensagemBoleto(dm, QString::number(amount, 'f', 2),
                                      dueDate.toString(QStringLiteral("MM/dd/yyyy")));
    }
    const QDateTime due(dueDate, QTime(0, 0));
    dm.Connection().exec(
        QStringLiteral("INSERT INTO CR_PARCELAS (COD_EMP, TITULO, TIPO, SERIE, PARCELA, VR_PAR,"
                       " DT_VECTO, DT_VECTO_ORIG, SITUACAO, COD_DIV, VR_COMISSAO,"
                       " VR_DESC_ORIG_PEDIDO, MSG_BOLETO)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {company, title, titleType, series.isEmpty() ? QStringLiteral("") : series, instalment,
         value, due, due, situation, branch, commission, discount, message});
}

} // namespace tarvo::receivables
