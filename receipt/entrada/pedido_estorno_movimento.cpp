#include "receipt/entrada/pedido_estorno_movimento.h"

#include "commissions/comissao_diferenciada.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/routines.h"
#include "sales/numeracao_pedido.h"
#include "sales/regras_pedido.h"

#include <QList>
#include <QSqlQuery>

#include <cmath>

namespace tarvo::receipt {

namespace {

template <typename Passo> void passo(const char *prefixo, Passo &&corpo)
{
    try {
        corpo();
    } catch (const std::exception &e) {
        throw Error(QString::fromUtf8(prefixo) + db::originalMessage(e));
    }
}

struct ItemEstorno {
    int produto = 0;
    QString codigo; // PRODUTO as stored
    double qtd = 0;
    double vrUnit = 0;
    int pedido = 0;     // COD_PEDVDA (0 none)
    int itemPedido = 0; // ITEM_PEDVDA (0 none)
    bool temItemPedido() const { return pedido > 0 && itemPedido > 0; }
};

QList<ItemEstorno> leItens(db::Database &db, int empresa, int lanc)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT PRODUTO, QTD, VRUNIT, COD_PEDVDA, ITEM_PEDVDA"
                                         " FROM CE_MOVIM_ITEM WHERE COD_EMP = ? AND LANC = ?"
                                         " ORDER BY ITEM"),
                          {empresa, lanc});
    QList<ItemEstorno> itens;
    while (q.next()) {
        ItemEstorno i;
        i.codigo = q.value(0).toString().trimmed();
        i.produto = i.codigo.toInt();
        i.qtd = ArredondaValor(q.value(1).toDouble(), 3);
        i.vrUnit = ArredondaValor(q.value(2).toDouble(), 5);
        i.pedido = q.value(3).isNull() ? 0 : q.value(3).toInt();
        i.itemPedido = q.value(4).isNull() ? 0 : q.value(4).toInt();
        itens << i;
    }
    return itens;
}

struct Parametros {
    QString tipoComissao;     // TIPOCOMISSAO
    bool porProduto = false;  // HAB_NEGOCCMS_VDRPRO
    bool porDesconto = false; // HAB_NEGOCCMS_VDRDESC
};

Parametros leParametros(db::Database &db)
{
    Parametros p;
    QSqlQuery q = db.exec(QStringLiteral("SELECT TIPOCOMISSAO, HAB_NEGOCCMS_VDRPRO,"
                                         " HAB_NEGOCCMS_VDRDESC FROM VD_PARAMETRO LIMIT 1"));
    if (q.next()) {
        p.tipoComissao = q.value(0).toString().trimmed();
        p.porProduto = q.value(1).toString().trimmed() == QLatin1String("S");
        p.porDesconto = q.value(2).toString().trimmed() == QLatin1String("S");
    }
    return p;
}

struct Produto {
    QString unid;
    double comissao = 0;
};

Produto leProduto(db::Database &db, int empresa, int produto)
{
    Produto p;
    QSqlQuery q = db.exec(QStringLiteral("SELECT UNID, COMISSAO FROM CE_PRODUTOS WHERE COD_EMP ="
                                         " ? AND COD_PROD = ?"),
                          {empresa, produto});
    if (q.next()) {
        p.unid = q.value(0).toString().trimmed();
        p.comissao = q.value(1).toDouble();
    }
    return p;
}

// The product's cost on the source order; a cost that rounds below one unit counts as none.
double custoPedido(db::Database &db, int empresa, const ItemEstorno &i)
{
    if (i.pedido < 1)
        return 0;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COALESCE(VR_CUSTO, 0) FROM PV_PED_ITEM WHERE"
                                         " COD_EMP = ? AND COD_PED = ? AND COD_PROD = ? ORDER BY"
                                         " ITEM LIMIT 1"),
                          {empresa, i.pedido, QString::number(i.produto)});
    const double custo = q.next() ? ArredondaValor(q.value(0).toDouble(), 2) : 0;
    return std::round(custo) > 0 ? custo : 0;
}

struct Comissao {
    double percentual = 0;
    double porUnidade = 0; // the negotiated amount per unit
};

// The item's commission: product's or seller's, then the source order item's, then by discount
// band; the negotiated amount per unit when seller-and-product commissions are on.
Comissao comissaoItem(db::Database &db, int empresa, int vendedor, const Parametros &par,
                      const Produto &produto, const ItemEstorno &i)
{
    Comissao c;
    if (par.tipoComissao == QLatin1String("P"))
        c.percentual = produto.comissao;
    else if (par.tipoComissao == QLatin1String("V"))
        c.percentual = db.scalar(QStringLiteral("SELECT COM1 FROM VD_VENDEDOR WHERE COD_EMP = ?"
                                                " AND COD_VEND = ?"),
                                 {empresa, vendedor})
                           .toDouble();
    if (i.temItemPedido())
        c.percentual = db.scalar(QStringLiteral("SELECT COALESCE(MIN(COMISSAO), 0) FROM"
                                                " PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"
                                                " AND ITEM = ?"),
                                 {empresa, i.pedido, i.itemPedido})
                           .toDouble();
    if (!par.porProduto && par.porDesconto && i.temItemPedido())
        passo("Erro ao realizar comissão diferenciada faixa de desconto cod(39.1) Msg.Original: ",
              [&] {
                  QSqlQuery q = db.exec(
                      QStringLiteral("SELECT COMISSAODIFVDRDESC, QTD_BONIFICACAO_INTDUAL,"
                                     " COMISSAO FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED"
                                     " = ? AND ITEM = ?"),
                      {empresa, i.pedido, i.itemPedido});
                  if (!q.next())
                      return;
                  const double comissao = q.value(2).toDouble();
                  if (q.value(1).toDouble() > 0 && comissao == 7)
                      c.percentual = 7;
                  else
                      c.percentual = comissao > 0 ? comissao : q.value(0).toDouble();
              });
    if (par.porProduto)
        passo("Erro ao realizar comissão diferenciada cod(39) Msg.Original: ", [&] {
            const db::RoutineResult r =
                db::callRoutine(db, QStringLiteral("SP_ERP_CONSNEGOCCMS_VDRPRO"),
                                {{QStringLiteral("@PCOD_EMP"), empresa},
                                 {QStringLiteral("@PCOD_VEND"), vendedor},
                                 {QStringLiteral("@PCOD_PROD"), i.produto}});
            const QVariant d = r.parameters.value(QStringLiteral("@PVR_CMSPROUND"));
            if (!d.isNull() && d.toDouble() != 0)
                c.porUnidade = d.toDouble();
        });
    return c;
}

void registraRotinas()
{
    if (!db::findRoutine(QStringLiteral("SP_ERP_CONSNEGOCCMS_VDRPRO")))
        commissions::registerComissaoDiferenciadaRoutines();
    if (!db::findRoutine(QStringLiteral("SP_ERP_GETPROXNUMPEDVENDA")))
        sales::registerNumeracaoPedidoRoutines();
}

} // namespace

PedidoEstornoMovimento GeraPedidoEstornoMovimento(db::Database &db, const MovimentoTitulo &m,
                                                  int tipoMovto)
{
    registraRotinas();
    const char *msgPedido = "Erro ao inserir pedido de venda cod(38) Msg.Original: ";
    PedidoEstornoMovimento r;
    const double total = ArredondaValor(m.vrProdutos, 2);
    r.numero = sales::GeraNumeroPedidoVenda(db, m.empresa);
    // Without a number the order and its title would be written as number 0.
    if (r.numero < 1)
        throw Error(QString::fromUtf8(msgPedido) +
                    QStringLiteral("Número do pedido de venda não gerado."));
    passo(msgPedido, [&] {
        r.vendedor = db.scalar(QStringLiteral("SELECT VENDEDOR FROM TCLIENTES WHERE COD_EMP = ?"
                                              " AND COD_CLI = ?"),
                               {m.empresa, m.parceiro})
                         .toInt();
        const QDateTime data(m.data, QTime(0, 0));
        db.exec(QStringLiteral("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA,"
                               " VR_CUSTO, VR_PEDIDO, VR_COMISSAO, DT_VECTO, DT_ENTREGA,"
                               " COD_VEND, USUARIO, SITUACAO, OBS, TIPO_MOVTO,"
                               " LANC_MOVIM_ENTRADA) VALUES (?, ?, ?, ?, ?, 0, ?, 0, ?, ?, ?, ?,"
                               " 'F', ?, ?, ?)"),
                {m.empresa, r.numero, m.filial, m.parceiro, data, m.estorno ? -total : total, data,
                 data, r.vendedor > 0 ? QVariant(r.vendedor) : QVariant(), m.apelido,
                 QStringLiteral(" MOVIM ENTRADA LANC %1").arg(m.lanc),
                 tipoMovto > 0 ? tipoMovto : 2, m.lanc});
    });
    const Parametros par = leParametros(db);
    double comissao = 0;
    int sequencia = 0;
    for (const ItemEstorno &i : leItens(db, m.empresa, m.lanc)) {
        const Produto produto = leProduto(db, m.empresa, i.produto);
        const double custo = custoPedido(db, m.empresa, i);
        const Comissao c = comissaoItem(db, m.empresa, r.vendedor, par, produto, i);
        const double qtd = -i.qtd;
        passo("Erro ao inserir item(ns) do pedido de venda cod(40) Msg.Original: ", [&] {
            db.exec(QStringLiteral("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD,"
                                   " UNID, QTD, VR_CUSTO, VR_UNIT, DESCONTO, VR_TOTAL, CANCELADO,"
                                   " COMISSAO, COMISSAODIFVDRPRD, TIPO_OPER) VALUES (?, ?, ?, ?,"
                                   " ?, ?, ?, ?, 0, ?, 'N', ?, ?, 'DEV')"),
                    {m.empresa, r.numero, ++sequencia, i.codigo, produto.unid, qtd, custo,
                     ArredondaValor(i.vrUnit, 2), ArredondaValor(i.vrUnit * qtd, 2),
                     ArredondaValor(c.percentual, 2), ArredondaValor(c.porUnidade, 2)});
        });
        comissao += c.porUnidade != 0 ? qtd * c.porUnidade : i.vrUnit * qtd * c.percentual / 100;
    }
    // The order's cost is the sum over its items; once, after the last one is written.
    passo("Erro ao atualizar valor de custo no pedido de venda cod(40.1) Msg.Original: ", [&] {
        db.exec(QStringLiteral("UPDATE PV_PEDIDO SET VR_CUSTO = (SELECT SUM(I.QTD *"
                               " COALESCE(I.VR_CUSTO, 0)) FROM PV_PED_ITEM I WHERE I.COD_EMP ="
                               " PV_PEDIDO.COD_EMP AND I.COD_PED = PV_PEDIDO.COD_PED) WHERE"
                               " COD_EMP = ? AND COD_PED = ?"),
                {m.empresa, r.numero});
    });
    r.comissao = ArredondaValor(comissao, 2);
    passo("Erro ao atualizar o total da comissão cod(41) Msg.Original: ", [&] {
        db.exec(QStringLiteral("UPDATE PV_PEDIDO SET VR_COMISSAO = ? WHERE COD_PED = ? AND"
                               " COD_EMP = ?"),
                {r.comissao, r.numero, m.empresa});
    });
    return r;
}

} // namespace tarvo::receipt
