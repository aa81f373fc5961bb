#include "sales/central_cliente.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"

#include <QHash>
#include <QSqlQuery>
#include <QTime>

#include <algorithm>
#include <map>
#include <vector>

namespace tarvo::sales {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

struct Visita {
    int pedido = 0;
    QVariant data;
    QString cpg;
    QString tipoMovto;
};

template <class Args> FiltroCentralCliente filtroDe(const Args &args, int tipoMovto)
{
    FiltroCentralCliente f;
    f.empresa = args.PCOD_EMP;
    f.filial = args.PCOD_DIV;
    f.cliente = args.PCOD_CLI;
    f.dataBase = QDate::fromString(args.PDATA_BASE.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!f.dataBase.isValid())
        throw Error(text("Data base inválida: ") + args.PDATA_BASE);
    f.qtdFrequencia = std::max(0, args.PQTD_FREQ);
    f.tipoMovto = tipoMovto;
    return f;
}

// The visits of the period, in date order.
std::vector<Visita> visitas(db::Database &db, const FiltroCentralCliente &f, int tipo,
                            bool porTipoMovto)
{
    std::vector<Visita> out;
    if (f.qtdFrequencia <= 0)
        return out;
    QString sql = text("SELECT P.COD_PED, P.DATA, C.DESCRICAO, T.APELIDO FROM PV_PEDIDO P"
                       " LEFT JOIN TCPG C ON C.COD_EMP = P.COD_EMP AND C.COD_PAGTO = P.COD_PAGTO"
                       " LEFT JOIN VD_TIPOMOVTO T ON T.COD_EMP = P.COD_EMP"
                       " AND T.COD_TIPO_OP = P.TIPO_MOVTO"
                       " WHERE P.COD_EMP = ? AND P.COD_CLI = ? AND P.SITUACAO = 'F'");
    QVariantList params{f.empresa, f.cliente};
    if (f.filial != 0) {
        sql += text(" AND P.COD_DIV = ?");
        params << f.filial;
    }
    if (porTipoMovto && f.tipoMovto != 0) {
        sql += text(" AND P.TIPO_MOVTO = ?");
        params << f.tipoMovto;
    }
    // Midnight of the base date: an order of that day belongs to the visits after it.
    params << QDateTime(f.dataBase, QTime(0, 0));
    sql += tipo == 0 ? text(" AND P.DATA < ? ORDER BY P.DATA DESC, P.COD_PED DESC LIMIT ?")
                     : text(" AND P.DATA >= ? ORDER BY P.DATA, P.COD_PED LIMIT ?");
    params << f.qtdFrequencia;
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        out.push_back(
            {q.value(0).toInt(), q.value(1), q.value(2).toString(), q.value(3).toString()});
    if (tipo == 0)
        std::reverse(out.begin(), out.end());
    return out;
}

struct Item {
    int pedido = 0;
    QString produto;
    QString descricao;
    double qtd = 0.0;
    double valor = 0.0;
    double peso = 0.0;
};

// The items that count of these orders, with the product's description and gross weight.
std::vector<Item> itens(db::Database &db, int empresa, const std::vector<Visita> &pedidos)
{
    std::vector<Item> out;
    if (pedidos.empty())
        return out;
    QStringList marcas;
    QVariantList params{empresa};
    for (const Visita &v : pedidos) {
        marcas << QStringLiteral("?");
        params << v.pedido;
    }
    // COD_PROD of an item is the keyed text: the product is reached by the code it holds.
    QSqlQuery q = db.exec(
        text("SELECT I.COD_PED, I.COD_PROD, P.DESCRICAO, I.QTD, I.VR_TOTAL, P.PESO_BRUTO"
             " FROM PV_PED_ITEM I LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP"
             " AND P.COD_PROD = ") +
            db.dialect().integerCode(text("I.COD_PROD")) +
            text(" WHERE I.COD_EMP = ? AND COALESCE(I.CANCELADO, 'N') <> 'S' AND I.COD_PED IN (") +
            marcas.join(QLatin1Char(',')) + text(") ORDER BY I.COD_PED, I.ITEM"),
        params);
    while (q.next()) {
        Item it;
        it.pedido = q.value(0).toInt();
        it.produto = q.value(1).toString().trimmed();
        it.descricao = q.value(2).toString();
        it.qtd = q.value(3).toDouble();
        it.valor = q.value(4).toDouble();
        it.peso = q.value(5).toDouble() * it.qtd;
        out.push_back(it);
    }
    return out;
}

// Product codes are whole numbers; one that is not keeps its text.
QVariant codigoProduto(const QString &codigo)
{
    bool ok = false;
    const int n = codigo.toInt(&ok);
    return ok ? QVariant(n) : QVariant(codigo);
}

} // namespace

db::RowSet SP_ERP_CURVA_ABC_CENTRALCLIENTE(db::Database &db,
                                           const SP_ERP_CURVA_ABC_CENTRALCLIENTE_Args &args)
{
    const FiltroCentralCliente f = filtroDe(args, 0);
    const int tipo = args.PTIPO;
    const std::vector<Item> lista = itens(db, f.empresa, visitas(db, f, tipo, false));
    struct Soma {
        QString descricao;
        double qtd = 0.0, valor = 0.0, peso = 0.0;
    };
    QHash<QString, Soma> somas;
    QStringList ordem;
    for (const Item &it : lista) {
        if (!somas.contains(it.produto))
            ordem << it.produto;
        Soma &s = somas[it.produto];
        s.descricao = it.descricao;
        s.qtd += it.qtd;
        s.valor += it.valor;
        s.peso += it.peso;
    }
    db::RowSet rows;
    rows.columns = {text("COD_PROD"),  text("DESCRICAO"),  text("PRECO_MEDIO"),
                    text("TOTAL_QTD"), text("TOTAL_PESO"), text("TOTAL_MONETARIO")};
    for (const QString &produto : ordem) {
        const Soma &s = somas[produto];
        const double valor = ArredondaValor(s.valor, 2);
        const double qtd = ArredondaValor(s.qtd, 3);
        const double medio = qtd != 0.0 ? ArredondaValor(valor / qtd, 2) : 0.0;
        rows.rows.append(
            {codigoProduto(produto), s.descricao, medio, qtd, ArredondaValor(s.peso, 3), valor});
    }
    // Highest value first; equal values by product code.
    std::stable_sort(rows.rows.begin(), rows.rows.end(),
                     [](const QVariantList &a, const QVariantList &b) {
                         const double va = a[5].toDouble(), vb = b[5].toDouble();
                         if (va != vb)
                             return va > vb;
                         return a[0].toString() < b[0].toString();
                     });
    return rows;
}

db::RowSet SP_ERP_COMPRA_TOTAL_CENTRALCLIENTE(db::Database &db,
                                              const SP_ERP_COMPRA_TOTAL_CENTRALCLIENTE_Args &args)
{
    const FiltroCentralCliente f = filtroDe(args, args.PTIPO_MOVTO);
    const int tipo = args.PTIPO;
    const std::vector<Visita> pedidos = visitas(db, f, tipo, true);
    std::map<int, std::pair<double, double>> somas; // order → value, weight
    for (const Item &it : itens(db, f.empresa, pedidos)) {
        auto &s = somas[it.pedido];
        s.first += it.valor;
        s.second += it.peso;
    }
    db::RowSet rows;
    rows.columns = {text("TOTAL_PESO"), text("TOTAL_MONETARIO"),   text("DATA"), text("COD_PED"),
                    text("CPG"),        text("APELIDO_TIPO_MOVTO")};
    for (const Visita &v : pedidos) {
        const auto s = somas[v.pedido];
        rows.rows.append({ArredondaValor(s.second, 3), ArredondaValor(s.first, 2),
                          db::toDateTime(v.data), v.pedido, v.cpg, v.tipoMovto});
    }
    return rows;
}

namespace {

double percentual(double depois, double antes)
{
    return ArredondaValor(depois / antes * 100.0 - 100.0, 2);
}

} // namespace

int QuantidadeFrequencia(const QString &texto)
{
    const int n = texto.trimmed().toInt();
    return n <= 0 ? 3 : std::clamp(n, 3, 15);
}

db::RowSet AbreCurvaABC(db::Database &db, const FiltroCentralCliente &filtro,
                        PeriodoCentral periodo)
{
    return SP_ERP_CURVA_ABC_CENTRALCLIENTE(
        db, {.PCOD_EMP = filtro.empresa,
             .PCOD_DIV = filtro.filial,
             .PCOD_CLI = filtro.cliente,
             .PDATA_BASE = filtro.dataBase.toString(QStringLiteral("yyyy-MM-dd")),
             .PTIPO = static_cast<int>(periodo),
             .PQTD_FREQ = filtro.qtdFrequencia});
}

db::RowSet AbreCompraTotal(db::Database &db, const FiltroCentralCliente &filtro,
                           PeriodoCentral periodo)
{
    return SP_ERP_COMPRA_TOTAL_CENTRALCLIENTE(
        db, {.PCOD_EMP = filtro.empresa,
             .PCOD_DIV = filtro.filial,
             .PCOD_CLI = filtro.cliente,
             .PDATA_BASE = filtro.dataBase.toString(QStringLiteral("yyyy-MM-dd")),
             .PTIPO = static_cast<int>(periodo),
             .PQTD_FREQ = filtro.qtdFrequencia,
             .PTIPO_MOVTO = filtro.tipoMovto});
}

void CalculaVariacoes(const db::RowSet &antes, db::RowSet &depois)
{
    const qsizetype codigo = antes.columnIndex(text("COD_PROD"));
    const qsizetype valor = antes.columnIndex(text("TOTAL_MONETARIO"));
    const qsizetype qtd = antes.columnIndex(text("TOTAL_QTD"));
    QHash<QString, std::pair<double, double>> anteriores;
    for (const QVariantList &row : antes.rows)
        anteriores.insert(row.value(codigo).toString(),
                          {row.value(valor).toDouble(), row.value(qtd).toDouble()});

    for (const char *coluna : {"VAR_TOTAL_MONETARIO", "VAR_TOTAL_QTD"}) {
        if (depois.columnIndex(text(coluna)) < 0)
            depois.columns << text(coluna);
    }
    const qsizetype varValor = depois.columnIndex(text("VAR_TOTAL_MONETARIO"));
    const qsizetype varQtd = depois.columnIndex(text("VAR_TOTAL_QTD"));
    const qsizetype codigoDepois = depois.columnIndex(text("COD_PROD"));
    const qsizetype valorDepois = depois.columnIndex(text("TOTAL_MONETARIO"));
    const qsizetype qtdDepois = depois.columnIndex(text("TOTAL_QTD"));
    for (QVariantList &row : depois.rows) {
        while (row.size() < depois.columns.size())
            row.append(QVariant());
        double vValor = 100.0;
        double vQtd = 100.0;
        const auto it = anteriores.constFind(row.value(codigoDepois).toString());
        // A zero total before the base date has no ratio: it counts as not bought before.
        if (it != anteriores.cend()) {
            if (it->first != 0.0)
                vValor = percentual(row.value(valorDepois).toDouble(), it->first);
            if (it->second != 0.0)
                vQtd = percentual(row.value(qtdDepois).toDouble(), it->second);
        }
        row[varValor] = vValor;
        row[varQtd] = vQtd;
    }
}

double MediaComprasPorPedido(const db::RowSet &compras)
{
    if (compras.isEmpty())
        return 0.0;
    const qsizetype valor = compras.columnIndex(text("TOTAL_MONETARIO"));
    double soma = 0.0;
    for (const QVariantList &row : compras.rows)
        soma += row.value(valor).toDouble();
    return ArredondaValor(soma / static_cast<double>(compras.size()), 2);
}

ComparacaoMedias ComparaMedias(double mediaAntes, double mediaDepois)
{
    ComparacaoMedias c;
    c.variacao = mediaAntes > 0.0 ? percentual(mediaDepois, mediaAntes) : 0.0;
    c.palavra = mediaDepois >= mediaAntes ? text(" Acréscimo") : text("Decréscimo");
    return c;
}

int PaginasGrafico(int pontos)
{
    return pontos <= 0 ? 1 : (pontos + PontosPorPaginaGrafico - 1) / PontosPorPaginaGrafico;
}

} // namespace tarvo::sales
