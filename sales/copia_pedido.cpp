#include "sales/copia_pedido.h"

#include "framework/core/rounding.h"
#include "framework/db/dataset.h"
#include "sales/tdm_venda.h"

namespace tarvo::sales {

using namespace Qt::StringLiterals;

DadosCopiaPedido LeDadosCopiaPedido(Tdm_venda &dm)
{
    DadosCopiaPedido d;
    db::Dataset &p = dm.tbPedido;
    const auto inteiro = [](db::Dataset &ds, const QString &campo) {
        return ds.FieldByName(campo).AsInteger();
    };
    d.principal.COD_PED = inteiro(p, u"COD_PED"_s);
    d.principal.COD_DIV = inteiro(p, u"COD_DIV"_s);
    d.principal.COD_CLI = inteiro(p, u"COD_CLI"_s);
    d.principal.COD_ENDERECO = inteiro(p, u"COD_ENDERECO"_s);
    d.principal.COD_VEND = inteiro(p, u"COD_VEND"_s);
    d.principal.TIPO_MOVTO = inteiro(p, u"TIPO_MOVTO"_s);
    d.principal.NOME_CLI = p.FieldByName(u"NOME_CLI"_s).AsString();
    d.principal.RAZAO_SOCIAL = p.FieldByName(u"RAZAO_SOCIAL"_s).AsString();
    db::Dataset &itens = dm.tbPed_item;
    if (!itens.Active())
        itens.Open();
    for (itens.First(); !itens.Eof(); itens.Next())
        d.itens.append({inteiro(itens, u"COD_PED"_s), inteiro(itens, u"ITEM"_s),
                        ArredondaValor(itens.FieldByName(u"QTD"_s).AsFloat(), 4),
                        ArredondaValor(itens.FieldByName(u"VR_UNIT"_s).AsFloat(), 4),
                        itens.FieldByName(u"COD_PROD"_s).AsString().trimmed().toInt(),
                        itens.FieldByName(u"COD_LSTPRC"_s).AsString().trimmed()});
    return d;
}

DadosCopiaPedido &CopiaPedidoEntregue()
{
    static DadosCopiaPedido dados;
    return dados;
}

} // namespace tarvo::sales
