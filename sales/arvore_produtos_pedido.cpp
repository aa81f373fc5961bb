#include "sales/arvore_produtos_pedido.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "pricing/vinculo_cliente_produto.h"
#include "sales/tdm_venda.h"

#include <QHash>

#include <QSqlQuery>

namespace tarvo::sales {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

db::RowSet SP_ERP_CONSARVOREPRODUTOS_EXPLOSAO(db::Database &db, int PCOD_EMP, int PCOD_PROD)
{
    QSqlQuery q = db.exec(
        text("SELECT COD_COMPONENTE AS COD_PROD, COALESCE(QTD_COMPONENTE, 0) AS QTD_COMPONENTE,"
             " COALESCE(VR_VENDA, 0) AS VR_VENDA_ARVORE FROM CE_ARVOREPRODUTOS"
             " WHERE COD_EMP = ? AND COD_PROD = ? ORDER BY COD_COMPONENTE"),
        {PCOD_EMP, PCOD_PROD});
    return db::RowSet::fromQuery(q);
}

QList<ComponenteArvorePedido> ComponentesArvorePedido(db::Database &db, int company, int produto,
                                                      double arvores)
{
    const db::RowSet rows = SP_ERP_CONSARVOREPRODUTOS_EXPLOSAO(db, company, produto);
    QList<ComponenteArvorePedido> componentes;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        ComponenteArvorePedido c;
        c.COD_PROD = rows.value(r, text("COD_PROD")).toInt();
        // The columns' scale decides, not the engine's binary value.
        const double porArvore =
            ArredondaValor(rows.value(r, text("QTD_COMPONENTE")).toDouble(), 3);
        c.QTD = ArredondaValor(porArvore * arvores, 3);
        c.VR_UNIT = ArredondaValor(rows.value(r, text("VR_VENDA_ARVORE")).toDouble(), 3);
        componentes << c;
    }
    return componentes;
}

void AjustaValorArvore(QList<ItemPedido> &itens, double valorPedido,
                       const std::function<bool(int produto)> &possuiArvore)
{
    for (ItemPedido &item : itens) {
        if (!possuiArvore(item.COD_PROD))
            continue;
        item.VR_UNIT = item.QTD > 0 ? ArredondaValor(valorPedido / item.QTD, 4) : valorPedido;
        item.VR_TOTAL = valorPedido;
    }
}

void AjustaValorArvore(Tdm_venda &dm)
{
    db::Dataset &itens = dm.tbPed_item;
    if (!itens.Active())
        return;
    db::Database &db = dm.Connection();
    const int company = db::currentCompany();
    QHash<int, bool> arvores;
    const auto possuiArvore = [&](int produto) {
        const auto found = arvores.constFind(produto);
        if (found != arvores.constEnd())
            return *found;
        return arvores[produto] = pricing::ProdutoTemArvore(db, company, produto);
    };
    QList<ItemPedido> lista = ItensDoPedido(itens);
    AjustaValorArvore(lista, dm.tbPedido.FieldByName(text("VR_PEDIDO")).AsFloat(), possuiArvore);
    const db::Bookmark marca = itens.GetBookmark();
    qsizetype i = 0;
    for (itens.First(); !itens.Eof() && i < lista.size(); itens.Next(), ++i) {
        const ItemPedido &item = lista.at(i);
        if (!possuiArvore(item.COD_PROD))
            continue;
        itens.Edit();
        itens.FieldByName(text("VR_UNIT")).SetValue(item.VR_UNIT);
        itens.FieldByName(text("VR_TOTAL")).SetValue(item.VR_TOTAL);
        itens.Post();
    }
    if (itens.BookmarkValid(marca))
        itens.GotoBookmark(marca);
}

} // namespace tarvo::sales
