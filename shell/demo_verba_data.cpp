/*
 * Posts the demo company's commercial allowance in three stages: the basic registration, the
 * movement of its finalised orders that have a salesperson, and one manual credit dated on the
 * server's day. The registration runs first, and the credit's event is read from the allowance
 * parameters afterwards.
 */
#include "shell/demo_verba_data.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "payables/despesa_pedido.h"
#include "payables/verba_comercial.h"
#include "shell/demo_data.h"

#include <QSqlQuery>

namespace tarvo::shell {

using namespace Qt::StringLiterals;

void PreencheVerbaDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    payables::CadastraVerbaBasica(db, who.company);
    // The orders are copied to a list before any posting, so the query has been read to its end
    // when the transactions start writing on the same connection.
    QList<QPair<int, int>> pedidos;
    QSqlQuery q = db.exec(u"SELECT COD_DIV, COD_PED FROM PV_PEDIDO WHERE COD_EMP = ? AND"
                          " COD_VEND IS NOT NULL AND SITUACAO = 'F' ORDER BY COD_PED"_s,
                          {who.company});
    while (q.next())
        pedidos.append({q.value(0).toInt(), q.value(1).toInt()});
    for (const auto &[filial, pedido] : pedidos) {
        // One transaction per order: its two postings are committed together, and orders already
        // committed stay if a later one throws.
        db::Transaction tx(db);
        payables::SP_ERP_INCVBEXTRATO_PEDVDA(db, who.company, filial, pedido);
        payables::SP_ERP_EXCVBEXTRATO_DEDTPMOVPEDVDA(db, who.company, filial, pedido);
        tx.commit();
    }
    const QVariant vendedor =
        db.scalar(u"SELECT MIN(COD_VEND) FROM VD_VENDEDOR WHERE COD_EMP = ? AND ATIVO = 'S'"_s,
                  {who.company});
    // Tested before toInt, which would turn the NULL of an empty result into salesperson 0.
    if (vendedor.isNull())
        throw Error(u"A demonstração não tem vendedor ativo para a verba comercial."_s);
    const payables::ParametrosVerba p = payables::LeParametrosVerba(db, who.company);
    payables::GravaLancamentoManualVerba(
        db, who.company, who.user, who.name,
        {.evento = p.COD_EVTO_COMP_PEDVDA.toInt(),
         .vendedor = vendedor.toInt(),
         .data = db.serverDateTime().date(),
         .valor = DemoCreditoVerba,
         .obs = QString::fromUtf16(DemoObsCreditoVerba)});
}

} // namespace tarvo::shell
