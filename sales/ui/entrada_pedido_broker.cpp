/*
 * Keys an order into an open entry window by calling its enter, exit and click handlers around the
 * values it sets. IniciaPedidoParaCliente must come first, then AdicionaItemPedido and
 * SalvaItemPedido for each item. Whether the window accepted a step is read mostly from the state
 * of its datasets.
 */
#include "sales/ui/entrada_pedido_broker.h"

#include "framework/db/dataset.h"
#include "sales/pedido_estado.h"
#include "sales/tdm_venda.h"
#include "sales/ui/f_pedido.h"

#include <QLineEdit>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

void define(db::Dataset &d, const QString &campo, const QVariant &valor)
{
    // A field the dataset does not carry is a fault of the caller's list, not a value to drop.
    d.FieldByName(campo).SetValue(valor);
}

bool emEdicao(const db::Dataset &d)
{
    return d.State() == db::DatasetState::Insert || d.State() == db::DatasetState::Edit;
}

} // namespace

void IniciaPedidoParaCliente(TF_pedido &form, const CabecalhoPedidoDigitado &c)
{
    // Set before any handler runs, so that the customer handlers below already see the mode.
    form.Estado().OperacaoBrokerAtiva = true;
    db::Dataset &pedido = form.Dados().tbPedido;
    if (!emEdicao(pedido))
        pedido.Edit();
    define(pedido, u"COD_EMP"_s, c.COD_EMP);
    define(pedido, u"DATA"_s, c.DATA);
    // A valid delivery date is stored as midnight of that day; without one the order's own DATA is
    // used.
    define(pedido, u"DT_ENTREGA"_s,
           c.DT_ENTREGA.isValid() ? QDateTime(c.DT_ENTREGA, QTime(0, 0)) : c.DATA);
    define(pedido, u"OBS"_s, c.OBS);
    define(pedido, u"USUARIO_CADASTRO"_s, c.USUARIO_CADASTRO);
    define(pedido, u"DATA_HORA_CADASTRO"_s, c.DATA_HORA_CADASTRO);
    define(pedido, u"FLAG"_s, u"N"_s);
    // Enter, value, exit is the order of a user at the keyboard. The code goes to both the field
    // and the edit before the exit handler runs.
    form.dbcod_cliEnter();
    define(pedido, u"COD_CLI"_s, c.COD_CLI);
    form.dbcod_cli->setText(QString::number(c.COD_CLI));
    form.dbcod_cliExit();
}

bool AdicionaItemPedido(TF_pedido &form, const ItemPedidoDigitado &i)
{
    db::Dataset &itens = form.Dados().tbPed_item;
    if (!form.DBEdit3Enter())
        return false;
    form.DBEdit3->setText(i.COD_PROD);
    form.DBEdit3Exit();
    // The product was taken only if an item is still being edited and holds the code asked for.
    // Just the dataset's side is trimmed, so i.COD_PROD must come without outer spaces.
    if (!emEdicao(itens) || itens.FieldByName(u"COD_PROD"_s).AsString().trimmed() != i.COD_PROD)
        return false;
    // The document's figures, not the price list's; the description stays the product's own
    // (a looked-up field).
    define(itens, u"ITEM"_s, i.ITEM);
    define(itens, u"QTD"_s, i.QTD);
    define(itens, u"UNID"_s, i.UNID);
    define(itens, u"QTD_SOLIC"_s, i.QTD_SOLIC);
    define(itens, u"VR_CUSTO"_s, i.VR_CUSTO);
    define(itens, u"VR_UNIT"_s, i.VR_UNIT);
    define(itens, u"FATOR_QTD"_s, i.FATOR_QTD);
    define(itens, u"FATOR_UND"_s, i.FATOR_UND);
    define(itens, u"PE_QTD"_s, i.PE_QTD);
    define(itens, u"PE_UND"_s, i.PE_UND);
    define(itens, u"VR_TOTAL"_s, i.VR_TOTAL);
    define(itens, u"SIT_TRIB"_s, u"00"_s);
    define(itens, u"CANCELADO"_s, u"N"_s);
    define(itens, u"TIPO_OPER"_s, u"VDA"_s);
    return true;
}

bool SalvaItemPedido(TF_pedido &form)
{
    form.BitBtn1Click();
    // An item still in insert or edit state after the click was not saved.
    return !emEdicao(form.Dados().tbPed_item);
}

} // namespace tarvo::sales
