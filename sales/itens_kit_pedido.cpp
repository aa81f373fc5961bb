#include "sales/itens_kit_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "sales/atendimento_cliente_pedido.h"

#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

std::optional<double> CustoItemKit(db::Database &db, int company, int branch, int product,
                                   bool porFilial)
{
    QSqlQuery q =
        porFilial
            ? db.exec(u"SELECT COALESCE(VR_COMPRA, 0) FROM CE_PRODUTOS_FILIAL WHERE COD_EMP = ?"
                      " AND COD_FIL = ? AND COD_PROD = ?"_s,
                      {company, branch, product})
            : db.exec(u"SELECT COALESCE(VR_COMPRA, 0) FROM CE_PRODUTOS WHERE COD_EMP = ?"
                      " AND COD_PROD = ?"_s,
                      {company, product});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toDouble();
}

double PrecoListaItemKit(db::Database &db, int company, int product, const QString &priceList)
{
    QSqlQuery q = db.exec(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = ?"
                          " AND COD_PROD = ? AND COD_LSTPRC = ?"_s,
                          {company, product, priceList.trimmed()});
    return q.next() ? q.value(0).toDouble() : 0.0;
}

void CompletaItemKit(db::Database &db, const ContextoItensKit &c, const ItemKitPedido &kit,
                     const ItemComposicaoKit &origem, ItemPedido &item, EmbalagemItem &caixas,
                     const std::function<void(const QString &, const QString &)> &aviso)
{
    const int company = c.pedido.empresa;
    item.COD_LSTPRC = c.priceList.trimmed();
    item.QTD = kit.QTD;
    // Only the commission: a negotiated price of the list never replaces the kit price.
    ItemPedido comissao = item;
    comissao.COD_PROD = kit.COD_PROD;
    if (AplicaComissaoListaPreco(db, c.pedido, comissao)) {
        item.COMISSAO = comissao.COMISSAO;
        item.COMISSAODIFVDRPRD = comissao.COMISSAODIFVDRPRD;
    }
    if (!kit.UNID.isEmpty())
        item.UNID = kit.UNID;
    item.QTD_SOLIC = kit.QTD;
    item.CANCELADO = u"N"_s;
    double custo = 0;
    try {
        const std::optional<double> lido =
            CustoItemKit(db, company, c.pedido.filial, kit.COD_PROD, c.custoPorFilial);
        if (lido)
            custo = *lido;
        else if (aviso)
            aviso(u"Não foi possível localizar o valor de custo do produto "_s +
                      QString::number(kit.COD_PROD) + u" !"_s,
                  u"I"_s);
    } catch (const std::exception &e) {
        if (aviso)
            aviso(u"ERRO ao pesquisar o valor de custo do produto!\rMsg.Original: "_s +
                      errorMessage(e),
                  u"E"_s);
    }
    item.VR_CUSTO = custo;
    item.VR_UNIT = kit.VR_UNIT;
    item.VR_VENDA_ORIG = PrecoListaItemKit(db, company, kit.COD_PROD, c.priceList);
    item.TIPO_OPER = u"VDA"_s;

    OrderItemProducts::Product embalagem;
    embalagem.COD_PROD = kit.COD_PROD;
    embalagem.FATOR = origem.FATOR;
    embalagem.FATORUN = origem.FATORUN;
    embalagem.PE_QTD = origem.PE_QTD;
    embalagem.PE_UNID = origem.PE_UNID;
    embalagem.PERC_TOLERANCIA_FC = origem.PERC_TOLERANCIA_FC;
    CalculaEmbalagensAtendimento(caixas, item.QTD, embalagem, c.calculaPeFatorPedVenda, c.param);
}

} // namespace tarvo::sales
