#include "receipt/entrada/pedido_estorno_movimento.h"

#include "commissions/comissao_diferenciada.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/value_slices.h"
#include "sales/regras_pedido.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>

#include <algorithm>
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

// A row of a source order as the reversal reads it.
struct ItemPedidoOrigem {
    int item = 0;
    QString codProd; // COD_PROD as stored
    double custo = 0;
    QVariant comissao;
    double comissaoFaixa = 0;  // COMISSAODIFVDRDESC
    double qtdBonificacao = 0; // QTD_BONIFICACAO_INTDUAL
};

// What the reversal reads for all its items at once, in keyed slices rather than per item: the
// products, the source orders' rows and the seller's commission.
struct LeiturasEstorno {
    QHash<int, Produto> produtos;
    QHash<int, QList<ItemPedidoOrigem>> pedidos; // by COD_PED, in ITEM order
    double comissaoVendedor = 0;                 // COM1
    QHash<int, double> porUnidade;               // the negotiated amount per unit, by product
};

// Values per statement: the driver finds each bound value by its name, in a time that grows
// with the square of the values of one statement.
constexpr qsizetype kPorComando = 100;

template <typename Ler> void emFatias(QList<int> codigos, const Ler &ler)
{
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
    for (qsizetype de = 0; de < codigos.size(); de += kPorComando) {
        QVariantList fatia;
        for (const int c : codigos.mid(de, kPorComando))
            fatia << c;
        ler(db::placeholderList(fatia.size()), fatia);
    }
}

QHash<int, QList<ItemPedidoOrigem>> lePedidosOrigem(db::Database &db, int empresa,
                                                    const QList<int> &pedidos)
{
    QHash<int, QList<ItemPedidoOrigem>> lidos;
    emFatias(pedidos, [&](const QString &marcas, const QVariantList &fatia) {
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT COD_PED, ITEM, COD_PROD, COALESCE(VR_CUSTO, 0), COMISSAO,"
                           " COMISSAODIFVDRDESC, QTD_BONIFICACAO_INTDUAL FROM PV_PED_ITEM"
                           " WHERE COD_EMP = ? AND COD_PED IN (%1) ORDER BY COD_PED, ITEM")
                .arg(marcas),
            QVariantList{empresa} + fatia);
        while (q.next()) {
            ItemPedidoOrigem i;
            i.item = q.value(1).toInt();
            i.codProd = q.value(2).toString();
            i.custo = q.value(3).toDouble();
            i.comissao = q.value(4);
            i.comissaoFaixa = q.value(5).toDouble();
            i.qtdBonificacao = q.value(6).toDouble();
            lidos[q.value(0).toInt()].append(i);
        }
    });
    return lidos;
}

LeiturasEstorno leDados(db::Database &db, int empresa, int vendedor, const Parametros &par,
                        const QList<ItemEstorno> &itens)
{
    LeiturasEstorno l;
    if (itens.isEmpty())
        return l;
    QList<int> produtos, pedidos;
    for (const ItemEstorno &i : itens) {
        produtos << i.produto;
        if (i.pedido >= 1)
            pedidos << i.pedido;
    }
    emFatias(produtos, [&](const QString &marcas, const QVariantList &fatia) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PROD, UNID, COMISSAO FROM CE_PRODUTOS"
                                             " WHERE COD_EMP = ? AND COD_PROD IN (%1)")
                                  .arg(marcas),
                              QVariantList{empresa} + fatia);
        while (q.next())
            l.produtos.insert(q.value(0).toInt(),
                              {q.value(1).toString().trimmed(), q.value(2).toDouble()});
    });
    // The source orders' rows also carry the discount band's commission.
    if (!par.porProduto && par.porDesconto)
        passo("Erro ao realizar comissão diferenciada faixa de desconto cod(39.1) Msg.Original: ",
              [&] { l.pedidos = lePedidosOrigem(db, empresa, pedidos); });
    else
        l.pedidos = lePedidosOrigem(db, empresa, pedidos);
    if (par.tipoComissao == QLatin1String("V"))
        l.comissaoVendedor = db.scalar(QStringLiteral("SELECT COM1 FROM VD_VENDEDOR WHERE"
                                                      " COD_EMP = ? AND COD_VEND = ?"),
                                       {empresa, vendedor})
                                 .toDouble();
    if (par.porProduto)
        passo("Erro ao realizar comissão diferenciada cod(39) Msg.Original: ", [&] {
            l.porUnidade = commissions::SP_ERP_CONSNEGOCCMS_VDRPRO(db, empresa, vendedor, produtos);
        });
    return l;
}

// The source order's row of the item; null when the item names none or it is not there.
const ItemPedidoOrigem *itemDoPedido(const LeiturasEstorno &l, const ItemEstorno &i)
{
    if (!i.temItemPedido())
        return nullptr;
    // Into the register itself: a copy taken by value would be gone on return.
    const auto pedido = l.pedidos.constFind(i.pedido);
    if (pedido == l.pedidos.cend())
        return nullptr;
    for (const ItemPedidoOrigem &p : *pedido)
        if (p.item == i.itemPedido)
            return &p;
    return nullptr;
}

// The product's cost on the source order (its first row of the product); a cost that rounds
// below one unit counts as none.
double custoPedido(const LeiturasEstorno &l, const ItemEstorno &i)
{
    if (i.pedido < 1)
        return 0;
    const QString codigo = QString::number(i.produto);
    const auto it = l.pedidos.constFind(i.pedido);
    if (it == l.pedidos.cend())
        return 0;
    for (const ItemPedidoOrigem &p : *it) {
        if (p.codProd != codigo)
            continue;
        const double custo = ArredondaValor(p.custo, 2);
        return std::round(custo) > 0 ? custo : 0;
    }
    return 0;
}

struct Comissao {
    double percentual = 0;
    double porUnidade = 0; // the negotiated amount per unit
};

// The item's commission: product's or seller's, then the source order item's, then by discount
// band; the negotiated amount per unit when seller-and-product commissions are on.
Comissao comissaoItem(const Parametros &par, const LeiturasEstorno &l, const ItemEstorno &i)
{
    Comissao c;
    if (par.tipoComissao == QLatin1String("P"))
        c.percentual = l.produtos.value(i.produto).comissao;
    else if (par.tipoComissao == QLatin1String("V"))
        c.percentual = l.comissaoVendedor;
    const ItemPedidoOrigem *origem = itemDoPedido(l, i);
    if (i.temItemPedido())
        c.percentual = origem ? origem->comissao.toDouble() : 0;
    if (!par.porProduto && par.porDesconto && origem) {
        const double comissao = origem->comissao.toDouble();
        if (origem->qtdBonificacao > 0 && comissao == 7)
            c.percentual = 7;
        else
            c.percentual = comissao > 0 ? comissao : origem->comissaoFaixa;
    }
    if (par.porProduto)
        c.porUnidade = l.porUnidade.value(i.produto);
    return c;
}

} // namespace

PedidoEstornoMovimento GeraPedidoEstornoMovimento(db::Database &db, const MovimentoTitulo &m,
                                                  int tipoMovto)
{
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
    const QList<ItemEstorno> itens = leItens(db, m.empresa, m.lanc);
    const LeiturasEstorno lidos = leDados(db, m.empresa, r.vendedor, par, itens);
    double comissao = 0;
    int sequencia = 0;
    for (const ItemEstorno &i : itens) {
        const Produto produto = lidos.produtos.value(i.produto);
        const double custo = custoPedido(lidos, i);
        const Comissao c = comissaoItem(par, lidos, i);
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
