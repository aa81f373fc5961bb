#include "sales/lotes_medicamento_pedido.h"

#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"

namespace tarvo::sales {

namespace {

bool cancelado(const ItemPedido &item)
{
    return item.CANCELADO.trimmed() == QLatin1String("S");
}

} // namespace

double CalculaPMCLote(double vrUnit, double percPmc)
{
    return ArredondaValor(vrUnit * (1 + percPmc / 100), 2);
}

QString VerificaNovoLote(const ItemPedido &item)
{
    if (!(item.PERC_PMC > 0))
        return QStringLiteral("Permitido adicionar lote apenas se o produto possuir\n"
                              "percentual de preço máximo ao consumidor(PMC)!");
    if (!(item.VR_UNIT > 0))
        return QStringLiteral("Só é possível adicionar um lote, caso exista Valor Unitário\n"
                              "para o produto!");
    return {};
}

NovoLoteMedicamento NovoLoteItem(const ItemPedido &item, int order, int lotesGravados)
{
    return {db::currentCompany(),
            order,
            item.ITEM,
            item.COD_PROD,
            lotesGravados + 1,
            CalculaPMCLote(item.VR_UNIT, item.PERC_PMC)};
}

bool ValidaLotesItem(const ItemPedido &item, int lotes)
{
    if (cancelado(item) || !(item.PERC_PMC > 0) || lotes > 0)
        return true;
    MensagemSistema(QStringLiteral("Informe ao menos um lote!"), QStringLiteral("I"));
    return false;
}

bool ValidaLotesPedido(const QList<ItemPedido> &itens, const std::function<int(int item)> &lotes)
{
    for (const ItemPedido &item : itens) {
        if (cancelado(item) || !(item.PERC_PMC > 0) || lotes(item.ITEM) > 0)
            continue;
        MensagemSistema(QStringLiteral("Existe um ou mais itens do pedido que possuem PMC, porém\n"
                                       "sem apontamento de lote de medicamento. Operação "
                                       "Cancelada!"),
                        QStringLiteral("I"));
        return false;
    }
    return true;
}

void ExcluiLotesItem(db::Database &db, int company, int order, int item)
{
    db::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM PV_PED_ITEM_LOTE_MED WHERE COD_EMP = ? AND COD_PED = ?"
                           " AND ITEM = ?"),
            {company, order, item});
    tx.commit();
}

} // namespace tarvo::sales
