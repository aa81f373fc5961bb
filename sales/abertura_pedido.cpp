#include "sales/abertura_pedido.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/index_lead.h"
#include "sales/tdm_venda.h"

#include <QScopeGuard>
#include <QSqlQuery>

namespace tarvo::sales {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

bool AbrePedido(Tdm_venda &dm, int company, int order, int vendedor)
{
    db::Dataset &pedido = dm.tbPedido;
    pedido.Close();
    // By the order's number: on PostgreSQL the company as an expression leads no index that
    // would read the company's orders on a database never analysed.
    QString sql = text("SELECT * FROM PV_PEDIDO WHERE ") +
                  db::columnLeadingNoIndex(dm.Connection(), text("COD_EMP")) +
                  text(" = :COD_EMP AND COD_PED = :COD_PED");
    if (vendedor != 0)
        sql += text(" AND COD_VEND = :COD_VEND");
    pedido.setSql(sql);
    pedido.ParamByName(text("COD_EMP")).SetValue(company);
    pedido.ParamByName(text("COD_PED")).SetValue(order);
    if (vendedor != 0)
        pedido.ParamByName(text("COD_VEND")).SetValue(vendedor);
    pedido.Open();
    return !pedido.IsEmpty();
}

void AbreVolumesPedido(Tdm_venda &dm, int company, int order)
{
    db::Dataset &volumes = dm.tbVolumes2;
    if (!volumes.Active())
        volumes.CreateDataSet();
    // The stored boxes are the items' own: their weights are in QTD already.
    const db::Dataset::Handler somaPeso = volumes.AfterPost;
    volumes.AfterPost = nullptr;
    volumes.DisableControls();
    const auto restaura = qScopeGuard([&] {
        volumes.AfterPost = somaPeso;
        volumes.EnableControls();
    });
    volumes.EmptyDataSet();
    QSqlQuery q = dm.Connection().exec(
        text("SELECT COD_EMP, COD_PED, ITEM, NUM_CAIXA, COD_PROD, PESO_CX FROM "
             "PV_PED_ITEM_VOLUMES WHERE COD_EMP = ? AND COD_PED = ? ORDER BY ITEM, NUM_CAIXA"),
        {company, order});
    while (q.next()) {
        volumes.Append();
        for (const char *nome : {"COD_EMP", "COD_PED", "ITEM", "NUM_CAIXA", "COD_PROD", "PESO_CX"})
            volumes.FieldByName(text(nome)).SetValue(q.value(text(nome)));
        volumes.Post();
    }
}

} // namespace tarvo::sales
