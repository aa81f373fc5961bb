#include "purchasing/historico_compras_produto.h"

#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/value_slices.h"
#include "purchasing/leitura_por_chaves.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;

// The columns after the order's.
constexpr qsizetype kColunasAposPedido = 5;

struct Pedido {
    QVariantList valores; // the order's columns
    int numero = 0;
    QDateTime data;
    std::optional<int> comprador, fornecedor, condicao;
};

struct Linha {
    int item = 0;
    QVariant valorUnitario, quantidade;
};

std::optional<int> codigo(const QVariant &valor)
{
    return valor.isNull() ? std::nullopt : std::optional<int>(valor.toInt());
}

// The orders a query reads ("SELECT P.*"), each with its columns in the order of `colunas`.
void LePedidos(QSqlQuery &q, const QList<db::AssembledColumn> &colunas, QList<Pedido> &pedidos)
{
    const QSqlRecord registro = q.record();
    QList<int> indices;
    for (const db::AssembledColumn &c : colunas)
        indices << db::requireColumn(registro, c.name);
    const int numero = db::requireColumn(registro, u"COD_PED"_s);
    const int data = db::requireColumn(registro, u"DATA"_s);
    const int comprador = db::requireColumn(registro, u"COD_COMPRADOR"_s);
    const int fornecedor = db::requireColumn(registro, u"COD_FORN"_s);
    const int condicao = db::requireColumn(registro, u"COD_CPG"_s);
    while (q.next()) {
        Pedido p;
        p.valores.reserve(colunas.size() + kColunasAposPedido);
        for (const int c : std::as_const(indices))
            p.valores << q.value(c);
        p.numero = q.value(numero).toInt();
        p.data = db::toDateTime(q.value(data));
        p.comprador = codigo(q.value(comprador));
        p.fornecedor = codigo(q.value(fornecedor));
        p.condicao = codigo(q.value(condicao));
        pedidos << std::move(p);
    }
}

// The period's orders by the company's date index, newest first.
QList<Pedido> PedidosDoPeriodo(db::Database &db, const FiltroHistoricoProduto &filtro,
                               const QList<db::AssembledColumn> &colunas)
{
    QSqlQuery q = db.exec(u"SELECT P.* FROM CC_PEDIDO P WHERE P.COD_EMP = ? AND P.DATA >= ? "
                          "AND P.DATA < ? ORDER BY P.DATA DESC, P.COD_PED DESC"_s,
                          {filtro.empresa, filtro.inicio, filtro.fim});
    QList<Pedido> pedidos;
    LePedidos(q, colunas, pedidos);
    return pedidos;
}

// The orders `numeros` of the period by their keys, newest first.
QList<Pedido> PedidosDasLinhas(db::Database &db, const FiltroHistoricoProduto &filtro,
                               const QList<db::AssembledColumn> &colunas, QList<int> numeros)
{
    std::sort(numeros.begin(), numeros.end());
    QList<Pedido> pedidos;
    db::forEachSlice(numeros, [&](const QString &marcas, const QVariantList &chaves) {
        QSqlQuery q = db.exec(
            u"SELECT P.* FROM CC_PEDIDO P WHERE P.COD_EMP = ? AND P.COD_PED IN ("_s + marcas +
                u") AND P.DATA >= ? AND P.DATA < ?"_s,
            QVariantList{filtro.empresa} + chaves + QVariantList{filtro.inicio, filtro.fim});
        LePedidos(q, colunas, pedidos);
    });
    std::sort(pedidos.begin(), pedidos.end(), [](const Pedido &a, const Pedido &b) {
        return a.data != b.data ? a.data > b.data : a.numero > b.numero;
    });
    return pedidos;
}

// The lines of the orders `numeros`, by order.
QHash<int, QList<Linha>> LinhasDosPedidos(db::Database &db, int empresa, const QList<int> &numeros)
{
    QHash<int, QList<Linha>> linhas;
    LeItensDosPedidos(
        db, empresa, u"SELECT I.COD_PED, I.ITEM, I.VR_UNIT, I.QTD FROM CC_PED_ITEM I"_s, numeros,
        [&](const QSqlQuery &q) {
            linhas[q.value(0).toInt()].append({q.value(1).toInt(), q.value(2), q.value(3)});
        });
    return linhas;
}

// The product's lines of every order, by its index, by order.
QHash<int, QList<Linha>> LinhasDoProduto(db::Database &db, const FiltroHistoricoProduto &filtro)
{
    QHash<int, QList<Linha>> linhas;
    QSqlQuery q = db.exec(u"SELECT I.COD_PED, I.ITEM, I.VR_UNIT, I.QTD FROM CC_PED_ITEM I "
                          "WHERE I.COD_EMP = ? AND I.COD_PROD = ?"_s,
                          {filtro.empresa, filtro.produto});
    while (q.next())
        linhas[q.value(0).toInt()].append({q.value(1).toInt(), q.value(2), q.value(3)});
    return linhas;
}

// The buyers', suppliers' and terms' table, key, value and each listed order's code of them.
struct Nomes {
    QString tabela, coluna, campo;
    std::optional<int> Pedido::*chave;
    QHash<int, QVariant> valores; // by code
};

// The company's buyers', suppliers' and terms' values that the orders listed name, each by its
// key: one statement for the three tables (a SELECT of each, in UNION ALL) per slice of their
// codes, as the fixed cost of a statement is most of each of them.
void LeNomes(db::Database &db, int empresa, const QList<const Pedido *> &pedidos,
             std::array<Nomes, 3> &nomes)
{
    std::array<QList<int>, 3> codigos;
    qsizetype fatias = 0;
    for (std::size_t t = 0; t < nomes.size(); ++t) {
        for (const Pedido *p : pedidos)
            if (const std::optional<int> c = p->*nomes[t].chave)
                codigos[t] << *c;
        std::sort(codigos[t].begin(), codigos[t].end());
        codigos[t].erase(std::unique(codigos[t].begin(), codigos[t].end()), codigos[t].end());
        fatias = std::max(fatias, (codigos[t].size() + db::kValuesPerStatement - 1) /
                                      db::kValuesPerStatement);
    }
    for (qsizetype f = 0; f < fatias; ++f) {
        QStringList partes;
        QVariantList valores;
        for (std::size_t t = 0; t < nomes.size(); ++t) {
            QVariantList fatia;
            for (const int c : codigos[t].mid(f * db::kValuesPerStatement, db::kValuesPerStatement))
                fatia << c;
            if (fatia.isEmpty())
                continue;
            const Nomes &n = nomes[t];
            const db::CompanyKeys k =
                db::companyKeys(db, u"COD_EMP"_s, empresa, n.coluna, fatia, u"X."_s);
            partes << u"SELECT %1 AS QUAL, X.%2, X.%3 FROM %4 X WHERE "_s.arg(t).arg(
                          n.coluna, n.campo, n.tabela) +
                          k.condition;
            valores += k.values;
        }
        QSqlQuery q = db.exec(partes.join(u" UNION ALL "_s), valores);
        while (q.next())
            nomes[std::size_t(q.value(0).toInt())].valores.insert(q.value(1).toInt(), q.value(2));
    }
}

// The value of `chave` among `valores`, when the order names one that is there.
std::optional<QVariant> Achado(const QHash<int, QVariant> &valores, std::optional<int> chave)
{
    const auto v = chave ? valores.constFind(*chave) : valores.constEnd();
    return v == valores.constEnd() ? std::nullopt : std::optional<QVariant>(*v);
}

} // namespace

db::AssembledRows ColunasHistoricoProduto()
{
    db::AssembledRows colunas;
    colunas.columns = db::declaredColumnsOf(u"CC_PEDIDO"_s);
    colunas.columns << db::AssembledColumn{u"NOME"_s, u"CC_COMPRADOR"_s, u"NOME"_s}
                    << db::AssembledColumn{u"FORNECEDOR"_s, u"TFORNECEDOR"_s, u"FANTASIA"_s}
                    << db::AssembledColumn{u"DESC_CPG"_s, u"TCPG"_s, u"DESCRICAO"_s}
                    << db::AssembledColumn{u"VR_UNIT"_s, u"CC_PED_ITEM"_s, u"VR_UNIT"_s}
                    << db::AssembledColumn{u"QTD"_s, u"CC_PED_ITEM"_s, u"QTD"_s};
    return colunas;
}

db::AssembledRows LinhasHistoricoProduto(db::Database &db, const FiltroHistoricoProduto &filtro)
{
    db::AssembledRows resultado = ColunasHistoricoProduto();
    const QList<db::AssembledColumn> colunas =
        resultado.columns.first(resultado.columns.size() - kColunasAposPedido);
    // Without a product the period's orders, then their lines; with one, the product's lines
    // (a product is bought a few times a month, a company's orders are many), then their
    // orders of the period.
    QHash<int, QList<Linha>> linhas;
    QList<Pedido> pedidos;
    if (filtro.produto.isEmpty()) {
        pedidos = PedidosDoPeriodo(db, filtro, colunas);
        QList<int> numeros;
        for (const Pedido &p : std::as_const(pedidos))
            numeros << p.numero;
        linhas = LinhasDosPedidos(db, filtro.empresa, numeros);
    } else {
        linhas = LinhasDoProduto(db, filtro);
        pedidos = PedidosDasLinhas(db, filtro, colunas, linhas.keys());
    }
    for (QList<Linha> &doPedido : linhas)
        std::sort(doPedido.begin(), doPedido.end(),
                  [](const Linha &a, const Linha &b) { return a.item < b.item; });
    // Only the orders with lines name the buyers, suppliers and terms to read.
    QList<const Pedido *> listados;
    for (const Pedido &p : pedidos)
        if (linhas.contains(p.numero))
            listados << &p;
    std::array<Nomes, 3> nomes{
        Nomes{u"CC_COMPRADOR"_s, u"COD_COMPRADOR"_s, u"NOME"_s, &Pedido::comprador, {}},
        Nomes{u"TFORNECEDOR"_s, u"COD_FORN"_s, u"FANTASIA"_s, &Pedido::fornecedor, {}},
        Nomes{u"TCPG"_s, u"COD_PAGTO"_s, u"DESCRICAO"_s, &Pedido::condicao, {}}};
    LeNomes(db, filtro.empresa, listados, nomes);
    for (const Pedido *p : std::as_const(listados)) {
        const std::optional<QVariant> nome = Achado(nomes[0].valores, p->comprador);
        const std::optional<QVariant> fantasia = Achado(nomes[1].valores, p->fornecedor);
        std::optional<QVariant> descricao = Achado(nomes[2].valores, p->condicao);
        // With a product an order without its term lists too, with no term's description.
        if (!descricao && !filtro.produto.isEmpty())
            descricao = QVariant();
        if (!nome || !fantasia || !descricao)
            continue;
        for (const Linha &l : linhas.value(p->numero))
            resultado.rows << (p->valores + QVariantList{*nome, *fantasia, *descricao,
                                                         l.valorUnitario, l.quantidade});
    }
    return resultado;
}

} // namespace tarvo::purchasing
